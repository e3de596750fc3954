#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Color.h"
#include "engine/Quaternion.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "rules/RuleConstants.h"

// A meld marker colour of the rules as the table draws it, alpha 1.
constexpr engine::Color MarkerColor(RuleConstants::MarkerRgb rgb) {
    return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1.0f};
}

// The fixed numbers of the game, read directly by name. Times are seconds of game time. The
// integer rule numbers come from RuleConstants, which the rules core uses without the engine.
struct Constants : RuleConstants {

    // Decimal constants: seconds, scale factors, design units or degrees.
    static constexpr float MOVE_ANIM_TIME = 0.33f;
    static constexpr float SOUND_LOCK_TIME = 0.075f;
    static constexpr float CARD_GROW_ANIM_SPEED = 0.33f;
    static constexpr float DEAL_ANIM_TIME = 0.3f;
    static constexpr float TIME_BETWEEN_DEAL_CARD = 0.15f;
    static constexpr float PLANE_DISTACE_OF_CANVAS = 100.0f;
    static constexpr float QUICK_ANIM_TIME = 0.25f;
    static constexpr float DRAG_STRENGTH = 0.33f;
    static constexpr float DISCARDPILE_CARD_MAX_ANGLE = 15.0f;
    static constexpr float DRAG_MAX_ANGLE = 18.0f;
    static constexpr float BOT_ACTION_MIN_DELAY = 1.5f;
    static constexpr float BOT_ACTION_MAX_DELAY = 4.0f;
    static constexpr float LOCK_HAND_TIME = 0.5f;
    static constexpr float TIME_PER_TURN = 20.0f;
    static constexpr float AUTOTURN_DELAY = 0.33f;
    static constexpr float CARD_SPACE_GAP = 100.0f;
    static constexpr float SEQUENCED_CARDS_SCALE_FACTOR = 0.95f;
    static constexpr float SEQUENCED_POSITION_FACTOR = 0.7f;
    static constexpr float TOP_BAR_HEIGHT = 180.0f;
    static constexpr float TAP_ZOOM_CARD_SIZE = 1.15f;
    static constexpr float SELECTED_MOVE_CARD_HEIGHT = 50.0f;
    static constexpr float DRAG_CARD_Z_DISTANCE = -150.0f;
    static constexpr float DRAG_CARD_Z_ANIM_TIME = 0.5f;
    static constexpr float TIME_BETWEEN_MEDALS_ANIM = 0.5f;

    // Waits of a fixed duration, in seconds (co_await engine::WaitForSeconds{...}).
    static constexpr float delayBetweenRoundEndCardAnims = 0.1f;
    static constexpr float delayBetweenDeadwoodCardAnim = 0.5f;
    // Pause after the layoff and deadwood animations at round end.
    static constexpr float delayAfterLayoutCardAnim = 1.5f;

    // Vectors and rotations.
    static constexpr engine::Vector2 vectorZero{0.0f, 0.0f};
    static constexpr engine::Vector2 vectorHalf{0.5f, 0.5f};
    static constexpr engine::Vector3 vectorRight{1.0f, 0.0f, 0.0f};
    static constexpr engine::Vector3 vectorForward{0.0f, 0.0f, 1.0f};
    static constexpr engine::Vector3 vectorOne{1.0f, 1.0f, 1.0f};
    // The depth component stays 0: a zoomed card must not change its depth scale.
    static constexpr engine::Vector3 vectorZoom{1.1f, 1.1f, 0.0f};
    static constexpr engine::Vector3 rotationZ180{0.0f, 0.0f, 180.0f};
    static constexpr engine::Vector3 rotationZ0{0.0f, 0.0f, 0.0f};
    static constexpr engine::Vector2 cardSize{190.0f, 271.25f};
    static constexpr engine::Vector3 HAND_CARDS_OFFSET{40.0f, 100.0f, 0.0f};
    static const engine::Quaternion quaternionIdentity;

    // Colours.
    static constexpr engine::Color disabledCardColor{88.0f / 255.0f, 86.0f / 255.0f, 86.0f / 255.0f,
                                                     1.0f};
    // Marker colour of the i-th meld of a hand; a hand holds at most 3 melds.
    static constexpr std::array<engine::Color, 4> sequenceColors{{
        MarkerColor(meldMarkerRgb[0]),
        MarkerColor(meldMarkerRgb[1]),
        MarkerColor(meldMarkerRgb[2]),
        MarkerColor(meldMarkerRgb[3]),
    }};
    // Marker colour of a card in no meld.
    static constexpr engine::Color invisibleColor{0.0f, 0.0f, 0.0f, 0.0f};

    // The built-in opponent nicknames.
    static const std::array<std::string, 61> namesArray;
};
