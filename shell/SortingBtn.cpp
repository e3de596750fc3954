/*
 * Steps the hand through the sorting methods at each press and keeps the label in line with the
 * choice. The choice is held twice, as sortingMethod and as the number currentSortingType, and
 * both must change together.
 */
#include "shell/SortingBtn.h"

#include "engine/CloneMap.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "table/Hand.h"

void SortingBtn::Awake() {
    btnText = gameObject().GetComponentInChildren<engine::Text>(true);
    if (!playerHand) {
        if (engine::GameObject* handObject = scene().FindWithTag("PlayerHand"))
            playerHand = handObject->GetComponent<Hand>();
    }
    // The number follows the method set in the scene, so the first press moves on from there.
    currentSortingType = static_cast<int32_t>(sortingMethod);
    RefreshBtnText();
}

// The double remainder also brings negative numbers into 0..2: 2 goes to 3 % 3 = 0, while -5 goes
// to -4 % 3 = -1, then -1 + 3 = 2.
void SortingBtn::NextSorting() {
    // Kept in range even when the scene set an odd starting value.
    currentSortingType = ((currentSortingType + 1) % kMethods + kMethods) % kMethods;
    sortingMethod = static_cast<SortingMethod>(currentSortingType);
    if (playerHand) {
        playerHand->ChangeSortingType(sortingMethod);
    } else {
        // Without a hand the method and the label still advance.
        engine::Log::Error("SortingBtn: no hand tagged \"PlayerHand\" to sort");
    }
    RefreshBtnText();
}

const char* SortingBtn::LabelOf(SortingMethod method) {
    switch (method) {
        case SortingMethod::None:
            return "None";
        case SortingMethod::Values:
            return "7777";
        case SortingMethod::Colors:
            return "A234";
    }
    return "";
}

void SortingBtn::RefreshBtnText() {
    if (btnText) btnText->text = LabelOf(sortingMethod);
}

void SortingBtn::RemapReferences(const engine::CloneMap& map) {
    btnText = map.Get(btnText);
    playerHand = map.Get(playerHand);
}
