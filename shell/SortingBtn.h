#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "rules/Enumerations.h"

namespace engine {
class Text;
}
class Hand;

// The button that cycles the sorting of the human's hand: Values, Colors, None, Values ...
// Its label shows the current method.
class SortingBtn : public engine::Cloneable<SortingBtn> {
public:
    static constexpr int32_t kMethods = 3;

    // The first text among the button's children, taken on creation.
    engine::Text* btnText = nullptr;
    SortingMethod sortingMethod = SortingMethod::Values;
    // The hand on the object tagged "PlayerHand", taken on creation when the scene set none.
    Hand* playerHand = nullptr;
    int32_t currentSortingType = 0;

    // The button's target: the next method, applied to the hand at once.
    void NextSorting();
    void RefreshBtnText();

    // The label of a method: "7777" for by values, "A234" for by suits.
    static const char* LabelOf(SortingMethod method);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
};
