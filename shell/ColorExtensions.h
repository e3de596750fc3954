/*
 * Replaces a colour's alpha on a by-value copy, usable in constant expressions.
 */
#pragma once

#include "engine/Color.h"

class ColorExtensions {
public:
    ColorExtensions() = delete;

    static constexpr engine::Color WithAlpha(engine::Color color, float alpha) {
        color.a = alpha;
        return color;
    }
};
