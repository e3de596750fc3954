#include "app/sim/MeldProbe.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "rules/Card.h"
#include "rules/CardTemplates.h"
#include "rules/Hand.h"

namespace {

// Runs `work` with `scene` current and puts back whichever scene was current before: game
// code reaches its scene through Scene::Current().
template <typename Work>
auto InScene(engine::Scene& scene, Work&& work) {
    engine::Scene* previous = engine::Scene::Current();
    scene.MakeCurrent();
    struct Restore {
        engine::Scene* previous;
        ~Restore() {
            if (previous != nullptr) previous->MakeCurrent();
        }
    } restore{previous};
    return work();
}

}  // namespace

MeldProbe::MeldProbe() {
    engine::Scene* previous = engine::Scene::Current();
    scene_ = std::make_unique<engine::Scene>();
    InScene(*scene_, [this] {
        engine::GameObject* object = scene_->CreateGameObject("ProbeHand");
        hand_ = object->AddComponent<Hand>();
        for (Card* card : CardTemplates::CreateCardObjects(*scene_, &object->transform())) {
            const auto id = static_cast<size_t>(card->cardID());
            if (cards_.size() <= id) cards_.resize(id + 1, nullptr);
            cards_[id] = card;
        }
        return 0;
    });
    // The constructor of a scene makes it current; the caller's scene stays the current one.
    if (previous != nullptr) previous->MakeCurrent();
}

MeldProbe::~MeldProbe() = default;

int MeldProbe::MeldedPoints(const std::vector<Card*>& cards) {
    query_.clear();
    for (const Card* card : cards) {
        const auto id = static_cast<size_t>(card->cardID());
        if (id < cards_.size() && cards_[id] != nullptr) query_.push_back(cards_[id]);
    }
    return InScene(*scene_, [this] {
        const int runsFirst = hand_->FindSequencesByColorFirst(query_);
        const int setsFirst = hand_->FindSequencesByValueFirst(query_);
        return std::max(runsFirst, setsFirst);
    });
}

int MeldProbe::MeldedPointsWith(const std::vector<Card*>& hand, Card* extra) {
    std::vector<Card*> cards = hand;
    if (extra != nullptr) cards.push_back(extra);
    return MeldedPoints(cards);
}
