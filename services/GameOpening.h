#pragma once

#include <cstdint>
#include <string>

// One game opened on the backend for the signed-in player: the backend picks the game's seed
// and keeps it with the game's id, so that the round entry the game posts at its end is one it
// dealt and can play again. Handed out pending; completes in the opener's Poll().
// Unreachable (no connection, a time-out, a reply that cannot be read) says nothing more;
// Refused is the backend's own no, with its code.
class GameOpening {
public:
    enum class Status { Pending, Opened, Refused, Unreachable };

    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Pending; }
    bool opened() const { return status_ == Status::Opened; }
    // Opened: the game's id, its seed (0 or more) and who plays first.
    const std::string& gameId() const { return gameId_; }
    int32_t seed() const { return seed_; }
    bool playerStarts() const { return playerStarts_; }
    // Refused: the backend's code.
    int code() const { return code_; }
    // Refused or Unreachable: why, for a log line.
    const std::string& error() const { return error_; }

    // For openers: the outcome, set once.
    void Open(std::string gameId, int32_t seed, bool playerStarts) {
        status_ = Status::Opened;
        gameId_ = std::move(gameId);
        seed_ = seed;
        playerStarts_ = playerStarts;
    }
    void Refuse(int code, std::string error) {
        status_ = Status::Refused;
        code_ = code;
        error_ = std::move(error);
    }
    void FailUnreachable(std::string error) {
        status_ = Status::Unreachable;
        error_ = std::move(error);
    }

private:
    Status status_ = Status::Pending;
    std::string gameId_;
    int32_t seed_ = 0;
    bool playerStarts_ = true;
    int code_ = 0;
    std::string error_;
};
