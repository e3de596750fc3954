#pragma once

// A small headless table for the card and hand tests: the card holder, a human hand and a
// bot hand (each with its touch group), and cards made from card codes ("7H 8H 9H"). No match
// controller: what needs one is tested on the full table (tests/play).

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "table/BotHand.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardTemplates.h"
#include "table/Hand.h"

class TableTestScene {
public:
    static constexpr float kFrame = 1.0f / 60;
    static constexpr float kHandWidth = 1000.0f;

    engine::Scene scene;
    engine::GameObject* holder = nullptr;

    TableTestScene() {
        // Last root, so that cards in flight lie above everything.
        holder = scene.CreateGameObject("CardHolder");
        holder->SetTag("CardHolder");
    }

    // A hand of `codes` at `position`, melds found and laid out, touches on; a BotHand when
    // `bot`.
    Hand* MakeHand(const std::string& codes, engine::Vector3 position = {200, 300, 0},
                   bool bot = false) {
        engine::GameObject* object = scene.CreateGameObject(bot ? "BotHand" : "PlayerHand");
        object->transform().SetAsFirstSibling();  // under the card holder
        object->transform().SetPosition(position);
        object->AddComponent<engine::RectTransform>(engine::Vector2{kHandWidth, 300});
        object->AddComponent<engine::CanvasGroup>();
        Hand* hand = bot ? object->AddComponent<BotHand>() : object->AddComponent<Hand>();
        hand->isBot = bot;
        // As the deal leaves them: face up and touchable in the human's hand.
        for (Card* card : MakeCards(codes, &object->transform())) {
            card->SetIsReversed(bot);
            card->UnlockCard(!bot);
        }
        Step();  // first enabled: the hand reads its width and resets itself
        hand->gameIsStarted = true;
        hand->UnlockZone();
        hand->AutomaticFindSequences();
        Settle();
        return hand;
    }

    std::vector<Card*> MakeCards(const std::string& codes, engine::Transform* parent) {
        std::vector<Card*> cards;
        for (const std::string& code : Split(codes)) {
            const auto face = CardCode::Parse(code);
            EXPECT_TRUE(face.has_value()) << code;
            if (face)
                cards.push_back(
                    CardTemplates::CreateCardObject(scene, parent, face->value, face->color));
        }
        return cards;
    }

    static std::vector<std::string> Split(const std::string& codes) {
        std::vector<std::string> out;
        std::string code;
        for (char c : codes + " ") {
            if (c != ' ') {
                code += c;
            } else if (!code.empty()) {
                out.push_back(code);
                code.clear();
            }
        }
        return out;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Step(kFrame);
    }
    void StepFor(double seconds) {
        const double until = scene.clock().time() + seconds;
        while (!scene.clock().IsDue(until)) scene.Step(kFrame);
    }
    // Long enough for every layout and flight animation to end.
    void Settle() { StepFor(0.6); }

    // A point where a touch lands on `card` itself, if any part of it is uncovered.
    std::optional<engine::Vector2> TouchPointOf(const Card& card) {
        const auto* rect = card.gameObject().GetComponent<engine::RectTransform>();
        const engine::Vector3 centre = card.transform().position();
        for (float dy = 0; dy <= 120; dy += 20) {
            for (float dx = -90; dx <= 90; dx += 5) {
                const engine::Vector2 point{centre.x + dx, centre.y + dy};
                if (rect != nullptr && scene.events().RaycastWorld(point) == &card.gameObject())
                    return point;
            }
        }
        return std::nullopt;
    }

    // Press on the card and move the finger to `to` in `moves` frames (no release).
    bool PressAndMove(const Card& card, engine::Vector2 to, int moves = 8) {
        const std::optional<engine::Vector2> from = TouchPointOf(card);
        if (!from) return false;
        scene.events().PointerDown(*from);
        Step();
        for (int i = 1; i <= moves; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(moves);
            scene.events().PointerMove(*from + (to - *from) * t);
            Step();
        }
        lastPointer_ = to;
        return true;
    }
    void Release() {
        scene.events().PointerUp(lastPointer_);
        Step();
    }

    static std::string Order(const Hand& hand) { return CardCode::Format(hand.GetCardsFromZone()); }

    // An angle in degrees as -180..180.
    static float Signed(float degrees) {
        float a = std::fmod(degrees, 360.0f);
        if (a > 180.0f) a -= 360.0f;
        if (a < -180.0f) a += 360.0f;
        return a;
    }

private:
    engine::Vector2 lastPointer_{};
};
