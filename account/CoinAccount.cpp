/*
 * Keeps the wallet in step with a player's coins by two routes. A guest's change is worked out and
 * applied to the wallet on the spot, while a signed-in player's is queued, saved and later sent by
 * the per-frame step, one request at a time. A post that gets through takes its entry off the
 * queue, and the wallet then shows the balance that came back. The queue can hold entries of
 * several players, but only those of the signed-in one are sent, and it is read from its file
 * before it is first used.
 */
#include "account/CoinAccount.h"

#include <algorithm>
#include <utility>

#include "account/StatsGold.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Scene.h"
#include "engine/SettingsFile.h"
#include "rules/CoinRules.h"
#include "services/Json.h"

namespace {

// The ledger's rules, which a guest's wallet follows too.
constexpr int64_t kStopPenalty = -CoinRules::kStopGamePenalty;
constexpr int64_t kFreeCoinsBelow = CoinRules::kMinimumBalanceToPlay;
constexpr int64_t kFreeCoinsTop = CoinRules::kFreeCoinsBalance;
// A file of unsent changes holds a few entries; a bound keeps a wrong file out of memory.
constexpr size_t kMaxUnsentBytes = size_t{4} << 20;

std::string Describe(const LedgerEntry& entry) {
    return entry.kind + " " + engine::LogQuote(entry.key);
}

}  // namespace

CoinAccount* CoinAccount::InScene(const engine::Scene& scene) {
    return scene.Registered<CoinAccount>();
}

void CoinAccount::Awake() { scene().Register(*this); }

// Read on first need, so that a file set after the component was made still counts.
void CoinAccount::EnsureUnsentLoaded() {
    if (unsentLoaded_) return;
    // Set before the read, so a file that cannot be read is tried once and not again on every
    // frame.
    unsentLoaded_ = true;
    LoadUnsent();
}

size_t CoinAccount::unsentCount() {
    EnsureUnsentLoaded();
    return unsent_.size();
}

StatsGold* CoinAccount::Wallet() const { return wallet ? wallet : StatsGold::InScene(scene()); }

void CoinAccount::SignIn(std::string userId) {
    EnsureUnsentLoaded();
    // Signing in the same player again changes nothing: the loaded balance and a running retry
    // wait stay.
    if (user_ && *user_ == userId) return;
    user_ = std::move(userId);
    balanceLoaded_ = false;
    // A retry wait left from the previous player must not hold back this one's first request.
    nextTry_ = 0;
    // Until the ledger answers there is no balance to show; a stand-in would be taken for it.
    if (StatsGold* shown = Wallet()) shown->ShowAmount("...");
}

void CoinAccount::SignOut() {
    user_.reset();
    balanceLoaded_ = false;
    SetTrouble(Trouble::None);
    // The guest starts from guestCoins, whatever the signed-in balance was. The queue is left
    // alone, so the player's entries go out after their next sign-in.
    if (StatsGold* shown = Wallet()) shown->SetCoinsQuietly(guestCoins);
}

void CoinAccount::Change(const LedgerEntry& entry, Reply reply) {
    if (!user_) {
        ChangeAsGuest(entry, reply);
        return;
    }
    // Nothing is queued here, so this Unreachable is the only answer the caller gets and no retry
    // follows.
    if (!ledger) {
        engine::Log::Error("CoinAccount: there is no coin ledger; " + Describe(entry) +
                           " is not made");
        if (reply) reply(Answer{Outcome::Unreachable, 0, 0, "there is no coin ledger"});
        return;
    }
    // The file must be read before the new entry is added, because SaveUnsent writes the whole
    // list and would otherwise replace the older entries with this one.
    EnsureUnsentLoaded();
    unsent_.push_back(Unsent{*user_, entry, std::move(reply), false, false});
    SaveUnsent();
}

void CoinAccount::ChangeAsGuest(const LedgerEntry& entry, const Reply& reply) {
    StatsGold* shown = Wallet();
    const auto refuse = [&reply](int code, std::string why) {
        if (reply) reply(Answer{Outcome::Refused, 0, code, std::move(why)});
    };
    if (!shown) {
        engine::Log::Error("CoinAccount: there is no wallet in the scene");
        refuse(LedgerRequest::kInvalidRequest, "there is no wallet");
        return;
    }
    // Kinds without a rule below use the amount as given, sign included.
    int64_t change = entry.amount;
    if (entry.kind == LedgerEntry::kStopPenalty) {
        change = kStopPenalty;
    } else if (entry.kind == LedgerEntry::kWithdrawal) {
        // A negative amount would turn into a gain when its sign is flipped below. With 200 coins,
        // a withdrawal of 80 becomes a change of -80, and one of 201 is refused.
        if (entry.amount <= 0) return refuse(LedgerRequest::kAmountOutOfRange, "nothing to take");
        if (entry.amount > shown->coins())
            return refuse(LedgerRequest::kInsufficientBalance, "the balance is too low");
        change = -entry.amount;
    } else if (entry.kind == LedgerEntry::kFreeCoins) {
        if (shown->coins() >= kFreeCoinsBelow)
            return refuse(LedgerRequest::kNotEligible, "the balance is not below 100");
        // Fills the wallet up to the free balance instead of adding a fixed sum: a guest with 30
        // coins gets that balance less 30.
        change = kFreeCoinsTop - shown->coins();
    }
    if (!shown->AddCoins(change)) return refuse(LedgerRequest::kAmountOutOfRange, "out of range");
    if (reply) reply(Answer{Outcome::Done, shown->coins(), 0, ""});
}

void CoinAccount::ShowLedgerBalance(int64_t balance) {
    if (!user_) return;
    // Counts as the first answer too, so SendNext does not ask for the balance separately.
    balanceLoaded_ = true;
    ShowBalance(balance);
}

void CoinAccount::ShowBalance(int64_t balance) {
    StatsGold* shown = Wallet();
    if (!shown) return;
    // A first answer replaces the "..." shown; the pulse is for a change.
    if (shown->coins() != balance) {
        shown->SetCoins(balance);
    } else {
        shown->SetCoinsQuietly(balance);
    }
}

void CoinAccount::SetTrouble(Trouble trouble) {
    if (trouble == trouble_) return;
    // Stored before the listeners run, so one that calls trouble() sees the new state.
    trouble_ = trouble;
    OnTroubleCB.Invoke(trouble);
}

CoinAccount::Unsent* CoinAccount::NextForUser() {
    // The first match is the player's oldest entry, so changes go out in the order they were made,
    // and one that cannot be sent holds back those behind it. The pointer is good only until the
    // queue changes.
    for (Unsent& each : unsent_)
        if (user_ && each.user == *user_) return &each;
    return nullptr;
}

void CoinAccount::Update() {
    if (!ledger) return;
    EnsureUnsentLoaded();
    ledger->Poll();
    // While a request is open nothing else is sent. Once its answer is taken, the next one can
    // start in the same step.
    if (inFlight_) {
        if (!inFlight_->IsDone()) return;
        TakeAnswer();
    }
    if (!user_ || static_cast<float>(scene().clock().time()) < nextTry_) return;
    SendNext();
}

void CoinAccount::SendNext() {
    // Remembered apart from user_, because the player may sign out or change before the answer
    // comes.
    inFlightUser_ = *user_;
    if (Unsent* next = NextForUser()) {
        inFlightKey_ = next->entry.key;
        // Changes go before the balance read. A successful post brings a balance with it, so the
        // separate read is needed only when nothing is queued and no balance has come yet.
        inFlight_ = ledger->Post(next->entry);
    } else if (!balanceLoaded_) {
        inFlightKey_.reset();
        inFlight_ = ledger->Balance();
    }
}

void CoinAccount::TakeAnswer() {
    // The local pointer keeps the request alive while the handlers read it, and inFlight_ is
    // already free by then.
    const std::shared_ptr<LedgerRequest> answer = std::move(inFlight_);
    inFlight_.reset();
    if (inFlightKey_) {
        TakePostAnswer(*answer);
    } else {
        TakeBalanceAnswer(*answer);
    }
}

void CoinAccount::TakeBalanceAnswer(const LedgerRequest& answer) {
    // A balance that arrives after its player has left is dropped, or it would appear in someone
    // else's wallet.
    if (!user_ || *user_ != inFlightUser_) return;
    if (!answer.succeeded()) {
        engine::Log::Error("The coin balance could not be loaded: " + answer.error() +
                           "; asked again in " + std::to_string(static_cast<int>(retrySeconds)) +
                           " s");
        // With retrySeconds at 5, a failure at 12 s of game time means nothing is sent before 17
        // s, new changes included.
        nextTry_ = static_cast<float>(scene().clock().time()) + retrySeconds;
        SetTrouble(Trouble::BalanceNotLoaded);
        return;
    }
    balanceLoaded_ = true;
    SetTrouble(Trouble::None);
    engine::Log::Info("Coin balance loaded: " + std::to_string(answer.balance()));
    ShowBalance(answer.balance());
}

void CoinAccount::TakePostAnswer(const LedgerRequest& answer) {
    // Looked up by player and key, since the queue may have grown and moved in memory while the
    // request was open.
    const auto sent = std::find_if(unsent_.begin(), unsent_.end(), [this](const Unsent& each) {
        return each.user == inFlightUser_ && each.entry.key == *inFlightKey_;
    });
    if (sent == unsent_.end()) return;
    const bool current = user_ && *user_ == inFlightUser_;
    // The entry stays queued and goes out again under the same key, so a post that did arrive is
    // not counted twice.
    if (answer.status() == LedgerRequest::Status::Unreachable) {
        engine::Log::Error("Coin change " + Describe(sent->entry) + " not sent: " +
                           answer.error() + "; sent again in " +
                           std::to_string(static_cast<int>(retrySeconds)) + " s");
        nextTry_ = static_cast<float>(scene().clock().time()) + retrySeconds;
        if (current) SetTrouble(Trouble::ChangeNotSent);
        if (!sent->toldUnreachable && sent->reply)
            sent->reply(Answer{Outcome::Unreachable, 0, 0, answer.error()});
        sent->toldUnreachable = true;
        return;
    }
    // Taken out of the queue before any callback runs, so a reply may call Change and add to the
    // queue. After the erase, only `done` may be used.
    Unsent done = std::move(*sent);
    unsent_.erase(sent);
    SaveUnsent();
    Answer told;
    if (answer.succeeded()) {
        engine::Log::Info("Coin change " + Describe(done.entry) +
                          (answer.applied() ? " is in the ledger" : " was in the ledger already") +
                          "; balance " + std::to_string(answer.balance()));
        told = Answer{Outcome::Done, answer.balance(), 0, ""};
        // For a player no longer signed in the entry is still settled and its reply told, but the
        // wallet and the trouble state belong to someone else now.
        if (current) {
            balanceLoaded_ = true;
            SetTrouble(Trouble::None);
            ShowBalance(answer.balance());
        }
    } else {
        engine::Log::Error("Coin change " + Describe(done.entry) + " refused: " + answer.error());
        told = Answer{Outcome::Refused, 0, answer.code(), answer.error()};
    }
    // Told even after "unreachable": the player is to see how a change that waited ended. A
    // change of an earlier launch has no caller left; the screens hear it instead.
    if (done.reply) {
        done.reply(told);
    } else if (done.fromEarlierLaunch && current) {
        OnEarlierChangeSettledCB.Invoke(done.entry, told);
    }
}

void CoinAccount::LoadUnsent() {
    if (unsentFile.empty()) return;
    const engine::SettingsFile::ReadResult read = engine::SettingsFile::Read(unsentFile);
    // No file simply means that nothing is waiting, so it is not logged as an error.
    if (read.status == engine::SettingsFile::ReadStatus::Missing) return;
    const JsonParse parsed = read.status == engine::SettingsFile::ReadStatus::Read
                                 ? ParseJson(read.text, kMaxUnsentBytes)
                                 : JsonParse{std::nullopt, read.problem};
    const Json* entries = parsed.ok() && parsed.value->is_object() && parsed.value->contains("unsent")
                              ? &parsed.value->at("unsent")
                              : nullptr;
    if (!entries || !entries->is_array()) {
        engine::Log::Error("The file of unsent coin changes " + engine::LogQuote(unsentFile.string()) +
                           " cannot be read (" + (parsed.ok() ? "not a list of changes" : parsed.error) +
                           "); it is kept as it is and nothing of it is sent");
        // With the path empty, SaveUnsent does nothing, which keeps the unreadable file from being
        // overwritten. New changes then live in memory for this session.
        unsentFile.clear();
        return;
    }
    for (const Json& each : *entries) {
        const auto user = each.find("user");
        const auto entry = each.contains("entry") ? LedgerEntry::FromJson(each.at("entry")) : std::nullopt;
        if (user == each.end() || !user->is_string() || !entry) {
            engine::Log::Error("An unsent coin change in " + engine::LogQuote(unsentFile.string()) +
                               " is damaged and left out");
            continue;
        }
        // The reply is empty because a callback cannot be stored, and the last flag sends the
        // outcome to OnEarlierChangeSettledCB instead.
        unsent_.push_back(Unsent{user->get<std::string>(), *entry, {}, false, true});
    }
    if (!unsent_.empty())
        engine::Log::Info(std::to_string(unsent_.size()) +
                          " coin changes wait to be sent from the last session");
}

void CoinAccount::SaveUnsent() {
    if (unsentFile.empty()) return;
    Json list = Json::array();
    // Entries of all players are written, not just the current one's, since the file is replaced
    // as a whole.
    for (const Unsent& each : unsent_)
        list.push_back(Json{{"user", each.user}, {"entry", each.entry.ToJson()}});
    std::string error;
    if (!engine::SettingsFile::Replace(unsentFile, WriteJson(Json{{"unsent", list}}), nullptr,
                                       error))
        engine::Log::Error("The unsent coin changes could not be written to " +
                           engine::LogQuote(unsentFile.string()) + ": " + error +
                           "; they are sent from memory");
}
