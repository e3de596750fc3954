#pragma once

// Arithmetic on single numbers.
class NumericalExtentions {
public:
    NumericalExtentions() = delete;

    // Maps `value` from one range onto another, linearly and without clamping (values outside
    // the first range land outside the second).
    static constexpr float LinearRemap(float value, float valueRangeMin, float valueRangeMax,
                                       float newRangeMin, float newRangeMax) {
        return (value - valueRangeMin) / (valueRangeMax - valueRangeMin) *
                   (newRangeMax - newRangeMin) +
               newRangeMin;
    }

    // -value with probability `negativeProbability` (a draw of the shared generator), else
    // value.
    static float WithRandomSign(float value, float negativeProbability = 0.5f);
    static int WithRandomSign(int value, float negativeProbability = 0.5f);
};
