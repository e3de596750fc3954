#pragma once

#include "engine/CallbackList.h"

// The moments a card makes a sound. The sound player subscribes here; until it exists these
// lists stay empty and the table is silent.
struct CardSounds {
    // A card is picked up: lifted by the finger or dealt.
    static inline engine::CallbackList<> OnPickCardCB;
    // A card is put into a container.
    static inline engine::CallbackList<> OnDropCardCB;
};
