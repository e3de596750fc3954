#pragma once

class RoundEndScreen;

// Lets the round end screen reach what lies beyond the table, which it cannot include: the
// wallet (its text is the balance the game keeps), the player record the balance is saved
// with, and the lobby. Each is looked up when it is needed, so a wallet or a lobby made after
// the screen is found too.
class RoundEndLinks {
public:
    static void Wire(RoundEndScreen& screen);
};
