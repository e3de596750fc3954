#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "services/ICoinLedger.h"
#include "services/LedgerEntry.h"

namespace engine {
class Scene;
}
class StatsGold;

// Where the game's coins change. A guest's balance is the wallet itself, for the session. A
// signed-in player's balance is the backend's ledger: every change is an entry with a key of
// its own, written to `unsentFile` before it is sent and taken out only once the ledger has
// answered, so that a crash in between sends it again after the restart (and the ledger counts
// a key once). The wallet then shows the balance the ledger answered, never a sum of its own.
// An unreachable ledger is asked again every retrySeconds of game time; a refusal is final.
//
// The ledger is polled from this component's per-frame step.
class CoinAccount : public engine::Cloneable<CoinAccount> {
public:
    enum class Outcome { Done, Refused, Unreachable };
    struct Answer {
        Outcome outcome = Outcome::Done;
        int64_t balance = 0;
        // Refused: the ledger's code (LedgerRequest::k...).
        int code = 0;
        std::string error;
    };
    using Reply = std::function<void(const Answer&)>;

    // What the screens are told while the ledger cannot be reached, and when it can again.
    enum class Trouble { None, BalanceNotLoaded, ChangeNotSent };

    static CoinAccount* InScene(const engine::Scene& scene);

    // The backend's ledger, handed in by the app; none: nobody can sign in, guests only.
    std::shared_ptr<ICoinLedger> ledger;
    // Where changes wait for the ledger's answer, across restarts; empty: in memory only.
    std::filesystem::path unsentFile;
    // The wallet; the scene's wallet when none is set.
    StatsGold* wallet = nullptr;
    float retrySeconds = 5;
    // The wallet of a new guest session.
    int64_t guestCoins = 200;

    // Each change of trouble, for a note on screen.
    engine::CallbackList<Trouble> OnTroubleCB;
    // A change of the signed-in player made before this launch (read back from unsentFile) that
    // the ledger has now answered, Done or Refused: nobody of this launch asked for it, so the
    // screens say how it ended.
    engine::CallbackList<const LedgerEntry&, const Answer&> OnEarlierChangeSettledCB;

    // The player whose ledger the wallet shows, from now on: their unsent changes go first,
    // then their balance is read.
    void SignIn(std::string userId);
    // Back to a guest's wallet of guestCoins; changes not yet answered stay in the file.
    void SignOut();
    bool signedIn() const { return user_.has_value(); }
    // Signed in and the ledger has answered at least once since.
    bool balanceLoaded() const { return signedIn() && balanceLoaded_; }
    Trouble trouble() const { return trouble_; }

    // One change of the balance. A guest's is applied to the wallet at once by the ledger's rules
    // (a withdrawal must be covered, free coins only below 100, the stop penalty 50); a signed-in
    // player's is sent as `entry`. `reply` hears the outcome (Done or Refused) once; a signed-in
    // player's change that cannot be sent yet first answers Unreachable, once, and is kept and
    // sent again until the ledger answers, which `reply` then hears as well.
    void Change(const LedgerEntry& entry, Reply reply = {});
    // A balance the backend reported with a paid order: the ledger already holds the deposit.
    void ShowLedgerBalance(int64_t balance);
    // Changes of any player waiting for the ledger's answer.
    size_t unsentCount();

protected:
    void Awake() override;
    void Update() override;

private:
    struct Unsent {
        std::string user;
        LedgerEntry entry;
        Reply reply;
        bool toldUnreachable = false;
        // Read back from unsentFile: made before this launch, so nobody waits for its answer.
        bool fromEarlierLaunch = false;
    };

    StatsGold* Wallet() const;
    void ChangeAsGuest(const LedgerEntry& entry, const Reply& reply);
    void SendNext();
    void TakeAnswer();
    void TakePostAnswer(const LedgerRequest& answer);
    void TakeBalanceAnswer(const LedgerRequest& answer);
    void SetTrouble(Trouble trouble);
    void ShowBalance(int64_t balance);
    void EnsureUnsentLoaded();
    void LoadUnsent();
    void SaveUnsent();
    Unsent* NextForUser();

    std::optional<std::string> user_;
    bool balanceLoaded_ = false;
    Trouble trouble_ = Trouble::None;
    std::vector<Unsent> unsent_;
    bool unsentLoaded_ = false;
    std::shared_ptr<LedgerRequest> inFlight_;
    // The entry key of the post in flight (none for a balance read), and whose it is.
    std::optional<std::string> inFlightKey_;
    std::string inFlightUser_;
    float nextTry_ = 0;
};
