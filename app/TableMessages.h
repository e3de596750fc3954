#pragma once

class DecisionPopup;
class FullscreenTextMessage;
class GameManager;

// Lets the match controller (and through it the seats) speak through the table's banner and
// yes/no popup, which it cannot include: the screens lie above the table.
class TableMessages {
public:
    // Either may be none: its messages are then not shown.
    static void Wire(GameManager& manager, FullscreenTextMessage* banner, DecisionPopup* popup);
};
