/*
 * Owns a scene's objects, runs its frames in a fixed order of stages, and copies, searches and
 * destroys object trees. Destruction has two phases: TearDown tells and unhooks a whole subtree,
 * and only then is its memory released, by Free or by the scene's destructor. Destroy merely
 * queues; FlushDestroyed empties the queues at the end of Step. The current scene is a single
 * process-wide pointer, which Step and the destructor set to this scene while its callbacks run
 * and then put back.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <functional>

#include "engine/CloneMap.h"
#include "engine/input/EventSystem.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {
Scene* currentScene = nullptr;
}

Scene::Scene()
    : tweens_(std::make_unique<TweenManager>(*this)),
      events_(std::make_unique<EventSystem>(*this)),
      previousCurrent_(currentScene) {
    // previousCurrent_ has already taken the old value in the initializer list, so the destructor
    // can go back to it.
    currentScene = this;
}

Scene::~Scene() {
    // Components see OnDisable/OnDestroy while the scene is still whole.
    Scene* outer = currentScene;
    currentScene = this;
    // Nothing is freed before every component has been told: a parent's OnDisable may still
    // touch a child's component, and one root's another root's.
    const auto roots = roots_;
    // Filled by TearDown but not passed to Free, as objects_.clear() releases everything at once.
    std::vector<GameObject*> gone;
    for (Transform* root : roots) TearDown(&root->gameObject(), gone);
    objects_.clear();
    // If this scene was the current one, the scene before it takes over; otherwise the current
    // scene stays as it was. With B made after A, destroying B brings back A.
    currentScene = outer == this ? previousCurrent_ : outer;
}

// Adds an empty slot for a type not seen before. The reference points into a vector, so it must be
// used before another type is registered.
void*& Scene::Registration(std::type_index type) {
    for (auto& [registeredType, object] : registered_)
        if (registeredType == type) return object;
    return registered_.emplace_back(type, nullptr).second;
}

void* Scene::RegisteredAs(std::type_index type) const {
    for (const auto& [registeredType, object] : registered_)
        if (registeredType == type) return object;
    return nullptr;
}

Scene* Scene::Current() {
    return currentScene;
}
void Scene::MakeCurrent() {
    currentScene = this;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* object = owned.get();
    // The index is the object's slot in objects_, taken before the push. Free relies on it to find
    // the slot without a search.
    object->sceneIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ForgetTagLookups();
    object->transform().AttachTo(parent, parent ? parent->childCount() : -1);
    object->RefreshHierarchyFlags();
    return object;
}

void Scene::AddRoot(Transform* root, int index) {
    // Any index out of range means the end: with 3 roots, -1 and 4 both become 3.
    if (index < 0 || index > static_cast<int>(roots_.size()))
        index = static_cast<int>(roots_.size());
    roots_.insert(roots_.begin() + index, root);
    // Roots from the insertion point on have shifted by one. RemoveRoot takes a root's position
    // from its sibling index, so the numbers must match the order in roots_.
    Transform::RenumberSiblings(roots_, static_cast<size_t>(index));
}

void Scene::RemoveRoot(Transform* root) {
    const auto at = static_cast<size_t>(root->GetSiblingIndex());
    roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(at));
    Transform::RenumberSiblings(roots_, at);
}

void Scene::NoteDrawnLast(GameObject* object, bool drawnLast) {
    if (drawnLast)
        drawnLast_.push_back(object);
    else
        std::erase(drawnLast_, object);
}

GameObject* Scene::CopyTree(const GameObject& original, Transform* parent, CloneMap& map) {
    GameObject* copy = CreateGameObject(original.name(), parent);
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    copy->SetDrawnLast(original.drawnLast());
    // Set directly on the field, as activation has to wait until Instantiate has remapped the
    // references.
    copy->activeSelf_ = original.activeSelf();
    const Transform& from = original.transform();
    copy->transform().SetLocalPosition(from.localPosition());
    copy->transform().SetLocalEulerAngles(from.localEulerAngles());
    copy->transform().SetLocalScale(from.localScale());
    map.Add(&original, copy);
    map.Add(&from, &copy->transform());
    for (const auto& component : original.components()) {
        // CreateGameObject has already given the copy its transform, which was mapped above;
        // cloning it would add a second one.
        if (component.get() == &from) continue;
        Component* c = copy->AdoptComponent(component->Clone());
        map.Add(component.get(), c);
    }
    for (Transform* child : from.children()) CopyTree(child->gameObject(), &copy->transform(), map);
    return copy;
}

GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    // Saved rather than reset to false at the end, so that an Instantiate nested in another leaves
    // the flag on for the outer one.
    const bool outer = buildingCopy_;
    buildingCopy_ = true;
    GameObject* copy = CopyTree(original, parent, map);
    std::function<void(GameObject&)> remap = [&](GameObject& obj) {
        for (const auto& c : obj.components()) c->RemapReferences(map);
        for (Transform* child : obj.transform().children()) remap(child->gameObject());
    };
    // A second pass over the finished tree, since a component may refer to an object that is
    // copied after it and is not yet in the map during CopyTree.
    remap(*copy);
    ForgetTagLookups();
    copy->RefreshHierarchyFlags();
    buildingCopy_ = outer;
    // Only the outermost call activates its copy, and only now, when the references in it have
    // been remapped.
    if (!buildingCopy_ && copy->activeInHierarchy()) copy->PropagateActivation(false);
    return copy;
}

void Scene::Destroy(GameObject* object) {
    if (object && !object->isDestroyed()) pendingDestroy_.push_back(object);
}

void Scene::Destroy(Component* component) {
    // A transform is ignored here: it goes only together with its object.
    if (component && component != &component->transform())
        pendingComponentDestroy_.push_back(component);
}

namespace {
// Calls fn for an object before its children. An inactive or destroyed object hides its whole
// subtree, even children that are active themselves.
template <typename Fn>
void VisitActive(Transform* t, Fn&& fn) {
    GameObject& obj = t->gameObject();
    if (!obj.activeSelf() || obj.isDestroyed()) return;
    fn(obj);
    for (Transform* child : t->children()) VisitActive(child, fn);
}
}  // namespace

GameObject* Scene::Find(const std::string& name) const {
    GameObject* found = nullptr;
    for (Transform* root : roots_) {
        VisitActive(root, [&](GameObject& obj) {
            // The walk cannot be cut short inside a root, so the check on found keeps the first
            // match; the break below spares the remaining roots.
            if (!found && obj.name() == name) found = &obj;
        });
        if (found) break;
    }
    return found;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
    for (const auto& [known, found] : tagLookups_)
        if (known == tag) return found;
    auto all = FindGameObjectsWithTag(tag);
    GameObject* found = all.empty() ? nullptr : all.front();
    // A miss is stored too, as nullptr, so asking again for an absent tag costs no walk until
    // ForgetTagLookups.
    tagLookups_.emplace_back(tag, found);
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (Transform* root : roots_)
        VisitActive(root, [&](GameObject& obj) {
            if (obj.CompareTag(tag)) out.push_back(&obj);
        });
    return out;
}

void Scene::Step(float unscaledDelta) {
    Scene* outer = currentScene;
    currentScene = this;
    // The clock goes first, so that delayed calls and routines are judged by this frame's time.
    clock_.Advance(unscaledDelta);
    events_->ProcessFrame();
    frameList_.Run();
    invokes_.RunDue();
    routines_.RunDue();
    tweens_->Step();
    // Comes last, so an object destroyed in any earlier stage still exists for the rest of the
    // frame.
    FlushDestroyed();
    currentScene = outer;
}

void Scene::StopEverythingUnderWay() {
    invokes_.CancelAll();
    routines_.StopAll();
    tweens_->KillAll();
}

void Scene::FlushDestroyed() {
    // OnDestroy may ask for more destruction, so this goes on until both queues are empty.
    while (!pendingComponentDestroy_.empty() || !pendingDestroy_.empty()) {
        // The batch is moved out, so that a Destroy called from a callback adds to the member and
        // not to the list being walked.
        auto components = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : components) {
            GameObject& owner = c->gameObject();
            if (owner.isDestroyed()) continue;
            // The component is told while still attached, then the tweens and the frame list let
            // go of it, and only then does the erase free it.
            c->CallOnDestroy();
            tweens_->OnComponentDestroyed(*c);
            frameList_.Forget(*c);
            std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
            owner.ForgetLookups();
            owner.transform().ForgetWorldPlacement();
        }
        auto objects = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* obj : objects)
            if (!obj->isDestroyed()) DestroyNow(obj);
    }
}

void Scene::DestroyNow(GameObject* object) {
    std::vector<GameObject*> gone;
    TearDown(object, gone);
    Free(gone);
}

// OnDestroy runs before MarkDestroyed, so an object's own components still see it as not
// destroyed. Nothing is freed here, and the pointers in `gone` stay valid until the caller
// releases the objects.
void Scene::TearDown(GameObject* object, std::vector<GameObject*>& gone) {
    // Depth first: children go before their parent, as their parent's components may still
    // be read by the children's OnDestroy.
    const auto children = object->transform().children();
    // Walks a copy of the list, as each child detaches itself from this object during the call.
    for (Transform* child : children) TearDown(&child->gameObject(), gone);
    for (const auto& c : object->components()) c->CallOnDestroy();
    object->MarkDestroyed();
    ForgetTagLookups();
    if (object->drawnLast()) std::erase(drawnLast_, object);
    for (const auto& c : object->components()) frameList_.Forget(*c);
    tweens_->OnObjectDestroyed(*object);
    events_->OnObjectDestroyed(*object);
    object->transform().DetachFromParent();
    gone.push_back(object);
}

void Scene::Free(const std::vector<GameObject*>& gone) {
    for (GameObject* object : gone) {
        // The last object takes the place of the one that goes.
        const size_t index = object->sceneIndex_;
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            // Without the new index a later Free would remove the wrong object. With 5 objects and
            // index 1 going, the object from slot 4 moves to slot 1 and slot 4 is popped.
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
    }
}

}  // namespace engine
