#pragma once

#include <array>
#include <optional>
#include <random>
#include <string>

// Which flows the simulated players of gin-tool load run, and how often: "record=3,order=1"
// (a weight per flow, 0 to 1000; flows not named keep weight 0). Each player picks its next
// flow at random by these weights.
class LoadMix {
public:
    enum class Flow {
        WriteRecord,  // record: write the player's record, sometimes read it back
        ReadRecord,   // read: read the player's record
        ForeignWrite, // foreign: try to write another player's record (refused with 112)
        Order,        // order: a signed order for the player, its page, Pay, the status
        Poll,         // poll: the status of one of the player's orders
        Refresh,      // refresh: a new pair of session tokens
        SignIn,       // signin: e-mail and password again (Argon2id: costly by design)
        Entry,        // entry: a round's coins or a stop penalty on the ledger
        Withdraw,     // withdraw: a withdrawal from the ledger
        DepositRound, // round: merchant token, signed order, status (the benchmark round)
        Count
    };
    static constexpr size_t kFlows = static_cast<size_t>(Flow::Count);

    // The mix the tool runs without --mix: every flow of a player's session but the costly
    // sign-in.
    static LoadMix Default();
    // None (and `error` says why) for a text that is not a mix.
    static std::optional<LoadMix> Parse(const std::string& text, std::string& error);

    static const char* NameOf(Flow flow);
    bool Uses(Flow flow) const { return weights_[static_cast<size_t>(flow)] > 0; }
    Flow Pick(std::mt19937& random) const;
    // Without the ledger the ledger's flows are left out; false when nothing is left.
    bool WithoutLedger();

private:
    std::array<int, kFlows> weights_{};
};
