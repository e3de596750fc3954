/*
 * Points one side's scene references at their counterparts in a cloned scene, leaving out
 * `player`, which the match controller owns.
 */
#include "scoring/PlayerCardsArea.h"

#include "engine/CloneMap.h"

void PlayerCardsArea::RemapReferences(const engine::CloneMap& map) {
    playerAvatar = map.Get(playerAvatar);
    enemyAvatar = map.Get(enemyAvatar);
    playerScore = map.Get(playerScore);
    startAnimPoint = map.Get(startAnimPoint);
    meldArea = map.Get(meldArea);
    deadwoodArea = map.Get(deadwoodArea);
}
