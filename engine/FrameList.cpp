#include "engine/FrameList.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

void FrameList::Join(Component& component) {
    if (component.inFrameList_) return;
    component.inFrameList_ = true;
    members_.push_back(&component);
    orderStale_ = true;
}

void FrameList::OnEnabled(Component& component) {
    if (!component.NeedsNoFrameCall()) Join(component);
}

void FrameList::OnUpdateWanted(Component& component) {
    if (!component.enabledCalled_ || component.destroyed_) return;  // joins when enabled
    Join(component);
    if (running_) InsertIntoRunningPass(component);
}

void FrameList::InsertIntoRunningPass(Component& component) {
    // Only a component that was active and enabled before this pass began would have been
    // called in it; one switched on during the pass waits for the next frame.
    if (!component.started_ || component.enabledInPass_ >= passCount_ || InOrder(component)) return;
    // The tree may have moved since the order was made; the members' order still holds, their
    // places are read again so that the newcomer is compared with where they are now.
    RefreshKeys();
    const Entry entry = MakeEntry(component);
    const auto at =
        std::upper_bound(order_.begin(), order_.end(), entry,
                         [this](const Entry& a, const Entry& b) { return Before(a, b); });
    const std::ptrdiff_t index = at - order_.begin();
    order_.insert(at, entry);
    if (index <= cursor_) ++cursor_;
}

void FrameList::Forget(Component& component) {
    if (!component.inFrameList_) return;
    component.inFrameList_ = false;
    std::erase(members_, &component);
    for (size_t i = 0; i < order_.size(); ++i) {
        if (order_[i].component != &component) continue;
        order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(i));
        if (static_cast<std::ptrdiff_t>(i) <= cursor_) --cursor_;
        break;
    }
}

void FrameList::OnTreeMove(const Transform& moved) {
    if (orderStale_) return;
    for (const Entry& entry : order_) {
        if (entry.component->transform().IsChildOf(&moved)) {
            orderStale_ = true;
            return;
        }
    }
}

bool FrameList::InOrder(const Component& component) const {
    return std::any_of(order_.begin(), order_.end(),
                       [&component](const Entry& e) { return e.component == &component; });
}

FrameList::Entry FrameList::MakeEntry(Component& component) {
    const size_t begin = keys_.size();
    for (const Transform* t = &component.transform(); t != nullptr; t = t->parent())
        keys_.push_back(t->GetSiblingIndex() + 1);
    std::reverse(keys_.begin() + static_cast<std::ptrdiff_t>(begin), keys_.end());
    keys_.push_back(0);
    const auto& components = component.gameObject().components();
    const auto it = std::find_if(components.begin(), components.end(),
                                 [&component](const auto& c) { return c.get() == &component; });
    keys_.push_back(static_cast<int>(it - components.begin()));
    return {&component, begin, keys_.size() - begin};
}

bool FrameList::Before(const Entry& a, const Entry& b) const {
    const auto aBegin = keys_.begin() + static_cast<std::ptrdiff_t>(a.keyBegin);
    const auto bBegin = keys_.begin() + static_cast<std::ptrdiff_t>(b.keyBegin);
    return std::lexicographical_compare(aBegin, aBegin + static_cast<std::ptrdiff_t>(a.keyLength),
                                        bBegin, bBegin + static_cast<std::ptrdiff_t>(b.keyLength));
}

void FrameList::Prune() {
    prune_ = false;
    auto leaves = [](Component* c) { return !c->isActiveAndEnabled() || c->NeedsNoFrameCall(); };
    std::erase_if(members_, [&leaves](Component* c) {
        const bool leaving = leaves(c);
        if (leaving) c->inFrameList_ = false;
        return leaving;
    });
    std::erase_if(order_, [&leaves](const Entry& e) { return leaves(e.component); });
}

void FrameList::RefreshKeys() {
    keys_.clear();
    for (Entry& entry : order_) entry = MakeEntry(*entry.component);
}

void FrameList::Reorder() {
    orderStale_ = false;
    order_.clear();
    keys_.clear();
    for (Component* c : members_) order_.push_back(MakeEntry(*c));
    std::sort(order_.begin(), order_.end(),
              [this](const Entry& a, const Entry& b) { return Before(a, b); });
}

void FrameList::Run() {
    ++passCount_;
    if (prune_) Prune();
    if (orderStale_) Reorder();
    running_ = true;
    // Index loops: a step may change the tree, which only marks the order for the next frame;
    // a component asking for its Update during the pass is put into place (and moves the
    // cursor when it lands before it).
    for (cursor_ = 0; cursor_ < static_cast<std::ptrdiff_t>(order_.size()); ++cursor_) {
        Component* c = order_[static_cast<size_t>(cursor_)].component;
        if (!c->NeedsNoFrameCall() && c->isActiveAndEnabled()) {
            c->CallStart();
            if (c->NeedsNoFrameCall()) prune_ = true;  // started at rest: leaves the list
        }
    }
    for (cursor_ = 0; cursor_ < static_cast<std::ptrdiff_t>(order_.size()); ++cursor_) {
        Component* c = order_[static_cast<size_t>(cursor_)].component;
        if (!c->NeedsNoFrameCall() && c->isActiveAndEnabled()) {
            c->CallUpdate();
            // Unless the step destroyed its own component (the cursor then moved back).
            const bool stillHere =
                cursor_ >= 0 && order_[static_cast<size_t>(cursor_)].component == c;
            if (stillHere && c->NeedsNoFrameCall()) prune_ = true;
        }
    }
    running_ = false;
}

}  // namespace engine
