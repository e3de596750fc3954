#pragma once

#include "app/sim/HumanDriver.h"

namespace engine {
class GameObject;
}
class Card;
class MeldProbe;
class TableTouch;
struct TableScene;

// A simple player that acts only through touches: it takes the upcard or the discard when
// that raises its hand's melded points (else passes, or draws from the stock), presses the
// knock button whenever it is offered, and otherwise discards its highest unmatched card that
// may be discarded, by dragging it onto the pile, by tapping it twice, or by tapping it and
// then the pile, in turn.
class SmartTouchHuman : public HumanDriver {
public:
    SmartTouchHuman(const TableScene& table, TableTouch& touch, MeldProbe& probe);

    void BeforeFrame() override;

private:
    enum class FollowUp { None, TapCardAgain, TapPile };

    bool MayAct() const;
    void Act();
    void AnswerUpcard();
    void Draw(bool stockOnly);
    void DiscardOrKnock();
    void FinishSelection();
    Card* ChooseDiscard() const;
    bool RaisesMeldedPoints(Card* candidate) const;
    bool TapObject(const engine::GameObject& object);
    double Now() const;
    void Pause(double seconds);

    const TableScene& table_;
    TableTouch& touch_;
    MeldProbe& probe_;
    double nextActionAt_ = 0;
    int discards_ = 0;
    Card* selected_ = nullptr;
    FollowUp followUp_ = FollowUp::None;
};
