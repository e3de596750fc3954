#include "match/Randomizer.h"

#include <algorithm>
#include <ctime>
#include <numeric>

#include "engine/Guid.h"
#include "engine/Random.h"
#include "rules/DealOrder.h"
#include "table/Constants.h"

namespace {

void ReseedSharedGenerator() {
    if (Randomizer::freeDrawsSeeded()) return;
    engine::Random::InitState(static_cast<uint64_t>(engine::Guid::NewGuid().Hash()));
}

// Spreads a 32-bit seed over the generator's 64-bit seed (splitmix64's finaliser), so that
// neighbouring game seeds start far apart.
uint64_t SpreadSeed(int32_t seed) {
    uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Randomizer::SeedFreeDraws(int32_t seed) {
    freeDrawsSeeded_ = true;
    // The name drawn last changes how many draws the next name takes; a seeded run starts
    // without one so that it does not depend on what ran before it.
    lastUsedBotName.reset();
    engine::Random::InitState(SpreadSeed(seed));
}

void Randomizer::UnseedFreeDraws() { freeDrawsSeeded_ = false; }

float Randomizer::GetRandomNumber(float min, float max) {
    ReseedSharedGenerator();
    return engine::Random::Range(min, max);
}

int Randomizer::GetRandomNumber(int min, int max) {
    ReseedSharedGenerator();
    return engine::Random::Range(min, max);
}

int32_t Randomizer::TodayDateNumber() {
    // The seed bound is defined by the calendar date, so this reads the local date directly;
    // nothing of the game's timing depends on it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

int32_t Randomizer::GetRandomSeed() {
    return GetRandomNumber(0, TodayDateNumber());
}

std::vector<int32_t> Randomizer::GetDailyUniqueCardOrder() {
    return GetRandomDeckFromSeed(TodayDateNumber(), 52);
}

std::vector<int32_t> Randomizer::GetRandomDeckFromSeed(int32_t seed, int32_t elementsCount) {
    const size_t count = elementsCount > 0 ? static_cast<size_t>(elementsCount) : 0;
    std::vector<int32_t> order(count);
    std::vector<int32_t> keys(count);
    rules::SeededPermutation(seed, order, keys);
    return order;
}

bool Randomizer::GetRandomDecision() {
    return GetRandomNumber(0, 2) == 0;
}

bool Randomizer::GetRandomDecision(float percentChance) {
    return static_cast<float>(GetRandomNumber(0, 101)) <= percentChance;
}

std::string Randomizer::GetRandomName() {
    const int count = static_cast<int>(Constants::namesArray.size());
    std::string pick;
    do {
        pick = Constants::namesArray[static_cast<size_t>(GetRandomNumber(0, count))];
    } while (lastUsedBotName.has_value() && pick == *lastUsedBotName);
    lastUsedBotName = pick;
    return pick;
}
