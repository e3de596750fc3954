#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/LoadHttp.h"
#include "app/LoadSettings.h"
#include "app/LoadStats.h"
#include "app/LoadStoreCheck.h"
#include "services/Json.h"

// One simulated player of gin-tool load: an account of its own, signed in on one of the
// instances, running the game's flows through the HTTP API and remembering what it was told
// (the record written, the orders paid, the ledger entries applied) so that the store can be
// checked against it at the end. Every outcome it cannot vouch for (a reply lost) is settled by
// asking the store again before the check.
class LoadPlayer {
public:
    LoadPlayer(const LoadSettings& settings, int index, std::uint32_t seed);

    // Registers the account (and verifies it through the outbox when one is set), takes the
    // merchant token and the opening balance. False, with the reason, when the player cannot play.
    bool Join(std::string& problem);
    const std::string& UserId() const { return userId_; }
    // Other players' user ids, for the writes that must be refused; set before Play.
    void SetPeers(const std::vector<std::string>* peers) { peers_ = peers; }

    void Play(std::chrono::steady_clock::time_point until);
    // What the store holds against what this player was told; one line per disagreement,
    // including those seen while playing.
    std::vector<std::string> Check();

    // The requests of Play; those of Join are apart, so that the sign-ups (slow on purpose:
    // Argon2id) do not enter the figures of the flows.
    const LoadStats& Stats() const { return playStats_; }
    // What this player was acknowledged, for a check straight in the store (after Check).
    LoadAcknowledged Acknowledged() const;
    const LoadStats& JoinStats() const { return joinStats_; }
    int PaidOrders() const;
    int AppliedEntries() const;

private:
    struct Answer {
        enum class Kind { Ok, Refused, Failed } kind = Kind::Failed;
        int code = -1;
        Json body;
        std::string page;  // an HTML reply
    };
    struct Order {
        std::string id;
        int amount = 0;
        bool paidAcknowledged = false;
        int paymentsReceived = 0;  // "Payment received." answers
    };
    enum class EntryState { Applied, Refused, Unknown };
    struct Entry {
        std::string kind;
        std::string key;
        int amount = 0;  // as sent (a withdrawal positive)
        EntryState state = EntryState::Unknown;
        int Change() const { return kind == "withdrawal" ? -amount : amount; }
        Json Body() const;
    };
    // Acknowledged entries sent again at the end, whose keys the ledger must know.
    static constexpr int kEntriesResent = 3;
    // Tries of a sign-up refused for the pace of sign-ups or left without a reply.
    static constexpr int kSignUpAttempts = 100;
    using Send = std::function<LoadHttp::Reply(const std::string& base)>;

    Answer Call(const std::string& endpoint, const Send& send, bool html = false);
    void Problem(const std::string& what);
    std::vector<std::string> Bearer() const;

    Answer SendCredentials(const std::string& endpoint);
    bool SignIn(const std::string& endpoint);
    bool Register();
    bool TakeSession(const Answer& answer);
    bool Refresh();
    bool Verify(std::string& problem);
    bool TakeMerchantToken();

    void WriteRecord();
    // False when no answer came.
    bool ReadRecord();
    void ForeignWrite();
    void PlaceOrder(bool forPlayer);
    bool Pay(Order& order);
    // False when no answer came.
    bool CheckStatus(Order& order);
    void Poll();
    void DepositRound();
    enum class Posted { AppliedNow, AlreadyKnown, Refused, NoAnswer };
    void PostEntry(const std::string& kind, int amount);
    Posted SendEntry(const Entry& entry);
    void AfterRefusal(const Answer& answer);

    // The coins the paid orders credited.
    int CheckOrders();
    void CheckLedger(int credited);

    const LoadSettings& settings_;
    int index_;
    size_t backend_;
    std::mt19937 random_;
    LoadHttp http_;
    LoadStats joinStats_;
    LoadStats playStats_;
    LoadStats checkStats_;
    LoadStats* stats_ = &joinStats_;  // where the requests of the current stage count
    const std::vector<std::string>* peers_ = nullptr;

    std::string email_;
    std::string password_;
    std::string userId_;
    std::string idToken_;
    std::string refreshToken_;
    std::string merchantToken_;
    long long openingBalance_ = 0;

    long long recordAcknowledged_ = 0;  // the highest record version the server took
    long long recordSent_ = 0;          // the highest version sent
    std::vector<Order> orders_;
    std::vector<std::string> ordersOfNoPlayer_;  // acknowledged ids of the deposit rounds' orders
    std::optional<long long> expectedBalance_;   // what the check found the entries make
    std::vector<Entry> entries_;
    int entryCounter_ = 0;
    std::vector<std::string> problems_;
    std::string lastOutcome_;  // of the last request that had no usable answer, for messages
};
