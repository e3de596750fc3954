#pragma once

#include "engine/CallbackList.h"

namespace engine {
class GameObject;
}

// The face-down stock as the cards and hands see it: where cards go back to, which container
// turns them face down, and when a deal has ended.
class CardStock {
public:
    virtual ~CardStock() = default;

    // The object the stock's cards are children of.
    virtual engine::GameObject& StockObject() = 0;
    // The number of cards in the stock on its label.
    virtual void RefreshCardsCountText() = 0;
    // Once per finished deal.
    virtual engine::CallbackList<>& CardDealtList() = 0;
};
