#pragma once

#include <array>
#include <cstdint>

// The numbers of the rules themselves, free of anything the table draws with, so that the rules
// core can use them without the engine. `Constants` takes them over by name.
struct RuleConstants {
    static constexpr int32_t CARD_SETS = 1;
    // The card pictures of the four-colour deck (clubs green, diamonds blue), loaded beside
    // set 0 for the players who choose it.
    static constexpr int32_t FOUR_COLOUR_CARD_SET = 1;
    static constexpr int32_t CARDS_IN_START_HAND = 10;
    static constexpr int32_t MAX_CARDS_ON_HAND = 11;
    static constexpr int32_t SEQUENCE_VERTICAL_OFFSET = 35;
    static constexpr int32_t DEADWOOD_MIN_POINTS = 10;
    static constexpr int32_t MAX_POINTS_PER_CARD = 10;
    static constexpr int32_t MIN_POINTS_PER_CARD = 1;
    static constexpr int32_t POINTS_REQUIRED_TO_KNOCK = 10;
    static constexpr int32_t MAX_CARDS_NUMBER = 11;
    static constexpr int32_t MIN_NUMBER_OF_CARDS_IN_SEQUENCE = 3;
    static constexpr int32_t GIN_SCORE = 25;
    static constexpr int32_t BIG_GIN_SCORE = 50;
    static constexpr int32_t UNDERCUT_SCORE = 25;
    static constexpr int32_t SEED_INCREASE_STEP = 100000;
    static constexpr int32_t MAX_AVATAR_ID = 3;
    static constexpr int32_t BOT_MEDIUM_MAX_SCORE = 3;
    static constexpr int32_t EXP_MULTIPLIER = 6;

    // The whole deck: 4 suits of 13 ranks.
    static constexpr int32_t DECK_SIZE = 52;

    // Marker colour of the i-th meld of a hand as red, green and blue bytes; a hand of 11 cards
    // holds at most 3 melds, so the fourth is only reached by longer lists.
    struct MarkerRgb {
        uint8_t r, g, b;
    };
    static constexpr std::array<MarkerRgb, 4> meldMarkerRgb{{
        {76, 179, 221},
        {84, 176, 85},
        {232, 222, 0},
        {255, 85, 66},
    }};
};
