/*
 * Answers two requests of a signed-in player: reading the coin balance and posting one ledger
 * entry. A posted body is first read into a LedgerEntry and, for a round, into a claim about the
 * game it names; problems are kept as Refusal values and not sent yet. One store transaction then
 * finds the caller, checks the game, applies the entry through LedgerBook and marks the game as
 * settled. The lambda leaves its results in outer variables, and the reply is written from them
 * after the transaction. A body that ReadObject turns away is answered at once, before the store
 * is used.
 */
#include "server/LedgerService.h"

#include <limits>
#include <variant>

#include "rules/CoinRules.h"
#include "server/AuthReply.h"
#include "server/JsonReply.h"
#include "server/LedgerBook.h"
#include "server/RoundVerifier.h"
#include "server/ServerRouter.h"

namespace server {

namespace {

using Json = AuthReply::Json;
using Refusal = LedgerBook::Refusal;

constexpr std::size_t kMaxKeyLength = 128;

// For a body of the wrong form; OutOfRange is for a whole number the kind does not allow.
Refusal Invalid(const std::string& message) {
    return {AuthErrorCode::InvalidRequest, message};
}
Refusal OutOfRange(const std::string& message) {
    return {AuthErrorCode::AmountOutOfRange, message};
}

// The allowed characters are all single bytes, so the size in bytes is also the number of
// characters.
bool IsKey(const std::string& key) {
    return !key.empty() && key.size() <= kMaxKeyLength &&
           key.find_first_not_of(
               "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
               "0123456789._:-") == std::string::npos;
}

// Besides catching misspelled names, this ties members to kinds: past this check, "round" appears
// only in a round entry and a top-level "gameId" only in a stop penalty. ReadEntry and PostEntry
// rely on that. An "amount" sent with free coins passes but is not used.
std::optional<Refusal> CheckMembers(const Json& body, LedgerKind kind) {
    for (const auto& [name, value] : body.items()) {
        const bool known = name == "kind" || name == "key" || name == "amount" ||
                           (name == "round" && kind == LedgerKind::Round) ||
                           (name == "gameId" && kind == LedgerKind::StopPenalty);
        if (!known) return Invalid("the member \"" + name + "\" is not one of this kind's");
    }
    return std::nullopt;
}

// The amount as the kind needs it. Free coins take none: the server works theirs out.
std::variant<std::int64_t, Refusal> ReadAmount(const Json& body, LedgerKind kind) {
    // The zero is a placeholder that LedgerBook::Post replaces.
    if (kind == LedgerKind::FreeCoins) return std::int64_t{0};
    const auto amount = body.find("amount");
    // A number written with a point or exponent, such as 5.0, is parsed as floating and refused
    // here, even when its value is whole.
    if (amount == body.end() || !amount->is_number_integer())
        return Invalid("\"amount\" must be a whole number of coins");
    // The parser holds non-negative numbers as unsigned. Without this check 9223372036854775808,
    // one above the largest int64, would turn negative in the conversion below.
    if (amount->is_number_unsigned() &&
        amount->get<std::uint64_t>() >
            static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return OutOfRange("the amount is too large");
    const auto coins = amount->get<std::int64_t>();
    switch (kind) {
        case LedgerKind::Round:
            if (coins < -CoinRules::kMaxRoundCoinChange || coins > CoinRules::kMaxRoundCoinChange)
                return OutOfRange("one round moves at most " +
                                  std::to_string(CoinRules::kMaxRoundCoinChange) + " coins");
            break;
        case LedgerKind::StopPenalty:
            // The penalty is sent with its minus sign and must match exactly; it is stored as
            // sent.
            if (coins != -CoinRules::kStopGamePenalty)
                return OutOfRange("the stop-game penalty is -" +
                                  std::to_string(CoinRules::kStopGamePenalty));
            break;
        case LedgerKind::Withdrawal:
            // Withdrawals are sent positive and turned into debits by LedgerBook::Post, which also
            // holds them against the balance.
            if (coins <= 0) return OutOfRange("a withdrawal is at least 1 coin");
            break;
        // Neither gets this far: ReadEntry refuses deposits, and free coins returned at the top.
        case LedgerKind::Deposit:
        case LedgerKind::FreeCoins:
            break;
    }
    return coins;
}

// What a replay of the round will need, kept as it came; each part that is there has its type.
std::variant<std::string, Refusal> ReadRound(const Json& body) {
    const auto round = body.find("round");
    if (round == body.end()) return std::string();
    if (!round->is_object()) return Invalid("\"round\" must be an object");
    // A missing part passes, a part of the wrong type does not. Members with other names are kept
    // without a check.
    const auto typed = [&](const char* name, bool (Json::*is)() const noexcept) {
        const auto member = round->find(name);
        return member == round->end() || ((*member).*is)();
    };
    if (!typed("gameId", &Json::is_string) || !typed("seed", &Json::is_number_integer) ||
        !typed("gameType", &Json::is_string) || !typed("moves", &Json::is_array))
        return Invalid(
            "\"round\" holds gameId and gameType as text, seed as a whole number, moves as a list");
    // The text is written anew from the parsed value: member order stays, spacing does not.
    return round->dump();
}

// The entry a request asks for, checked in its form; the player and the time come later.
std::variant<LedgerEntry, Refusal> ReadEntry(const Json& body) {
    const auto kindName = body.find("kind");
    const auto kind = kindName != body.end() && kindName->is_string()
                          ? LedgerEntry::KindNamed(kindName->get<std::string>())
                          : std::nullopt;
    // Deposits are a known kind but can't be posted; they are added from paid orders by
    // CreditPaidOrder.
    if (!kind || *kind == LedgerKind::Deposit)
        return Invalid("\"kind\" must be round, stop_penalty, free_coins or withdrawal");
    // The kind has to be known first, as the members and the amount are both judged by it.
    if (auto refusal = CheckMembers(body, *kind)) return *refusal;
    const auto key = body.find("key");
    if (key == body.end() || !key->is_string() || !IsKey(key->get<std::string>()))
        return Invalid("\"key\" must be 1 to 128 of the characters A-Z a-z 0-9 . _ : -");
    LedgerEntry entry;
    entry.kind = *kind;
    entry.key = key->get<std::string>();
    auto amount = ReadAmount(body, *kind);
    if (auto* refusal = std::get_if<Refusal>(&amount)) return *refusal;
    entry.amount = std::get<std::int64_t>(amount);
    auto round = ReadRound(body);
    if (auto* refusal = std::get_if<Refusal>(&round)) return *refusal;
    entry.roundJson = std::get<std::string>(round);
    // Only the form of the id is checked here; the game itself is checked inside the transaction.
    if (const auto game = body.find("gameId"); game != body.end()) {
        if (!game->is_string() || !IssuedGame::IsId(game->get<std::string>()))
            return Invalid("\"gameId\" is the id of a game opened by POST /v1/games");
        entry.gameId = game->get<std::string>();
    }
    return entry;
}

// The game a round entry names, read in full; none for another kind or a round that names no
// game (accepted unverified while the server allows it).
std::variant<std::optional<RoundClaim>, Refusal> ReadClaim(const Json& body,
                                                           const std::variant<LedgerEntry, Refusal>& entry) {
    const auto* read = std::get_if<LedgerEntry>(&entry);
    const auto round = body.find("round");
    // A refused entry gives no claim, so its own refusal is the one reported.
    if (read == nullptr || read->kind != LedgerKind::Round || round == body.end())
        return std::optional<RoundClaim>();
    // Read gets a plain json copy, whose members are sorted. The stored roundJson was dumped from
    // the ordered body and is not affected.
    auto claim = RoundClaim::Read(nlohmann::json(*round));
    if (const auto* refusal = std::get_if<std::string>(&claim)) return Invalid(*refusal);
    return std::get<std::optional<RoundClaim>>(claim);
}

void RefuseNotSignedIn(httplib::Response& res) {
    AuthReply::Refuse(res, AuthErrorCode::InvalidSession,
                      "no live ID token in the Authorization header");
}

}  // namespace

void LedgerService::Mount(ServerRouter& router) {
    // The handlers keep `this`, so the service must live as long as the router can call them.
    router.Get("/v1/ledger", "/v1/ledger",
               [this](const auto& req, auto& res) { ReadBalance(req, res); });
    router.Post("/v1/ledger/entries", "/v1/ledger/entries",
                [this](const auto& req, auto& res) { PostEntry(req, res); });
}

// The user id comes from the Authorization header alone, so a request can reach only the ledger of
// the player who is signed in.
std::optional<std::string> LedgerService::Caller(StoreTransaction& tx,
                                                 const httplib::Request& req) const {
    const auto owner =
        kit_.sessions.Authorize(tx.Auth(), req.get_header_value("Authorization"), context_.NowMs());
    if (!owner) return std::nullopt;
    return owner->userId;
}

void LedgerService::ReadBalance(const httplib::Request& req, httplib::Response& res) {
    // Stays empty when nobody is signed in, which keeps that case apart from a balance of 0.
    std::optional<std::int64_t> balance;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        // Reading can also write: the first use of a ledger adds its opening entry.
        if (const auto player = Caller(tx, req))
            balance = LedgerBook(context_).Balance(tx, *player);
    });
    if (!balance) return RefuseNotSignedIn(res);
    AuthReply::Ok(res, Json{{"balance", *balance}});
}

void LedgerService::PostEntry(const httplib::Request& req, httplib::Response& res) {
    if (!JsonReply::ReadObject(req, res)) return;
    // Read again keeping the members' order: the round is kept as it was sent.
    const Json body = Json::parse(req.body);
    // Both are read before the transaction, so form errors need no ledger work.
    auto entry = ReadEntry(body);
    auto claim = ReadClaim(body, entry);
    bool signedIn = false;
    LedgerBook::Outcome outcome;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        // The caller is looked up even when the body was refused, because a missing sign-in is
        // reported ahead of errors in the body.
        const auto player = Caller(tx, req);
        signedIn = player.has_value();
        auto* wanted = std::get_if<LedgerEntry>(&entry);
        auto* round = std::get_if<std::optional<RoundClaim>>(&claim);
        if (!player || wanted == nullptr || round == nullptr) return;
        wanted->playerId = *player;
        // Three cases: a round that names a game is checked against its claim, a stop penalty that
        // names a game is checked as a leave, and a round without a game passes only if the
        // options allow it. Other entries go straight to Post. A refusal returns before an entry
        // is added.
        if (*round) {
            if ((outcome.refusal = RoundVerifier::Check(tx, *wanted, **round))) return;
        } else if (!wanted->gameId.empty()) {
            if ((outcome.refusal = RoundVerifier::CheckLeave(tx, *wanted))) return;
        } else if (wanted->kind == LedgerKind::Round && !context_.options.acceptUnverifiedRounds) {
            outcome.refusal = Refusal{AuthErrorCode::UnknownGame,
                                      "a round names the game gin-server opened for it"};
            return;
        }
        outcome = LedgerBook(context_).Post(tx, *wanted);
        // Post works on its own copy, so `wanted` still has the amount as it was sent. Settling
        // waits for `applied`, so a repeated key does not settle a game again.
        if (*round && outcome.applied) RoundVerifier::Settle(tx, *wanted, **round);
        if (!wanted->gameId.empty() && outcome.applied)
            tx.Ledger().SettleGame(wanted->gameId, wanted->key);
    });
    // This order matters: with an entry or claim refused the lambda stopped early, and `outcome`
    // still has its default values.
    if (!signedIn) return RefuseNotSignedIn(res);
    if (const auto* refusal = std::get_if<Refusal>(&entry))
        return AuthReply::Refuse(res, refusal->code, refusal->message);
    if (const auto* refusal = std::get_if<Refusal>(&claim))
        return AuthReply::Refuse(res, refusal->code, refusal->message);
    if (outcome.refusal)
        return AuthReply::Refuse(res, outcome.refusal->code, outcome.refusal->message);
    Json reply{{"balance", outcome.balance}, {"applied", outcome.applied}};
    // The entry can't be a refusal at this point, so the pointer is not null. "verified" is false
    // for a round accepted without naming a game.
    if (const auto* wanted = std::get_if<LedgerEntry>(&entry); wanted->kind == LedgerKind::Round)
        reply["verified"] = std::get<std::optional<RoundClaim>>(claim).has_value();
    AuthReply::Ok(res, reply);
}

}  // namespace server
