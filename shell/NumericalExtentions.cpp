/*
 * Negates a number at random, using one draw per call; a probability of 0.25 flips about one in
 * four.
 */
#include "shell/NumericalExtentions.h"

#include "engine/Random.h"

float NumericalExtentions::WithRandomSign(float value, float negativeProbability) {
    return engine::Random::Value() < negativeProbability ? -value : value;
}

int NumericalExtentions::WithRandomSign(int value, float negativeProbability) {
    return engine::Random::Value() < negativeProbability ? -value : value;
}
