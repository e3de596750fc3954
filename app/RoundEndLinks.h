#pragma once

class RoundEndScreen;

// Lets the round end screen reach what lies beyond the table, which it cannot include: the
// wallet (its text is the balance the game keeps) and the player record the balance is saved
// with; and does what the screen reports: the next round or the game's close by the match
// controller, a new game through the lobby, the way back to the lobby. Each is looked up when
// it is needed, so a wallet or a lobby made after the screen is found too.
class RoundEndLinks {
public:
    static void Wire(RoundEndScreen& screen);
};
