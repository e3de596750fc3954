#pragma once

#include <string>
#include <vector>

struct MoveRecord;
struct TableScene;
class Card;

// Writes down a round as the match controller reports it (GameManager::OnMoveCB) and the
// hands as the deal left them, for the sim's JSON line.
class MoveLog {
public:
    // Subscribes to the table's controller and stock; unsubscribes when it goes.
    explicit MoveLog(const TableScene& table);
    ~MoveLog();
    MoveLog(const MoveLog&) = delete;
    MoveLog& operator=(const MoveLog&) = delete;

    // The moves as JSON objects, in the order they took effect; a refill of the stock comes
    // right after the draw of the stock's last card.
    const std::vector<std::string>& moves() const { return moves_; }
    // Each hand's cards in the order they were dealt to it, and the upcard, once the deal is
    // over.
    const std::vector<std::string>& humanDealt() const { return humanDealt_; }
    const std::vector<std::string>& botDealt() const { return botDealt_; }
    const std::string& upcard() const { return upcard_; }
    int draws() const { return draws_; }

private:
    void OnMove(const MoveRecord& move);
    void OnDealEnded();
    std::string SeatName(const MoveRecord& move) const;

    const TableScene& table_;
    std::vector<Card*> dealOrder_;
    std::vector<std::string> moves_;
    std::string pendingRefill_;
    std::vector<std::string> humanDealt_;
    std::vector<std::string> botDealt_;
    std::string upcard_;
    int draws_ = 0;
};
