#pragma once

// A headless scene with hands and cards made from card codes ("7H 8H 9H"), shared by the card
// and meld tests.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/CardTemplates.h"
#include "table/Hand.h"

class HandTestScene {
public:
    engine::Scene scene;

    static std::vector<std::string> Split(const std::string& codes) {
        std::istringstream in(codes);
        std::vector<std::string> out;
        for (std::string code; in >> code;) out.push_back(code);
        return out;
    }

    // Cards in the order of `codes`, as children of `parent`.
    std::vector<Card*> MakeCards(const std::string& codes, engine::Transform* parent = nullptr) {
        std::vector<Card*> cards;
        for (const std::string& code : Split(codes)) {
            const auto face = CardCode::Parse(code);
            EXPECT_TRUE(face.has_value()) << code;
            if (!face) continue;
            cards.push_back(
                CardTemplates::CreateCardObject(scene, parent, face->value, face->color));
        }
        return cards;
    }

    // A hand holding `codes` in that child order; started unless asked otherwise.
    Hand* MakeHand(const std::string& codes, bool started = true) {
        engine::GameObject* object = scene.CreateGameObject("Hand");
        Hand* hand = object->AddComponent<Hand>();
        MakeCards(codes, &object->transform());
        hand->gameIsStarted = started;
        return hand;
    }

    static std::string Codes(const std::vector<Card*>& cards) { return CardCode::Format(cards); }
    static std::string Order(const Hand& hand) { return Codes(hand.GetCardsFromZone()); }
};
