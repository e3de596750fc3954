/*
 * Keeps a player's coin balance as the sum of ledger entries and copies it into the player's cloud
 * record. Balance, Post and CreditPaidOrder go through Open first, which locks the ledger and
 * gives a new player an opening entry, so the balance they read holds until the transaction ends.
 * New entries go in through Add, which also rewrites the record, so that both change in the same
 * transaction. The object itself holds just the server context, for the clock and the log.
 */
#include "server/LedgerBook.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "rules/CoinRules.h"
#include "server/StoreError.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// Key of the opening entry, which is stored as free coins. Post opens the ledger before it looks
// for a key, so a free_coins entry sent with this key is found to exist and changes nothing.
constexpr const char* kOpeningKey = "opening";
constexpr const char* kCoinsMember = "Player_Coins";

bool InBalanceRange(long double coins) {
    return coins >= std::numeric_limits<std::int32_t>::min() &&
           coins <= std::numeric_limits<std::int32_t>::max();
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// "-12", "250", "250.5": a decimal number as the wallet wrote it, rounded down.
std::optional<std::int64_t> DecimalCoins(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    // A missing fraction counts as zero, but a point needs digits on both sides: "250." and ".5"
    // give none.
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : text.substr(point + 1);
    // Eleven digits are beyond the range anyway; the limit keeps the reading exact.
    if (!AllDigits(whole) || whole.size() > 11 || !AllDigits(fraction)) return std::nullopt;
    std::int64_t coins = 0;
    std::from_chars(whole.data(), whole.data() + whole.size(), coins);
    const bool hasFraction = fraction.find_first_not_of('0') != std::string_view::npos;
    // Rounding down moves a negative amount away from zero: "-12.5" is read as 12 with a fraction
    // and becomes -12 - 1 = -13, while "-12.0" stays -12. A positive "250.5" just drops its
    // fraction.
    if (negative) coins = -coins - (hasFraction ? 1 : 0);
    if (!InBalanceRange(static_cast<long double>(coins))) return std::nullopt;
    return coins;
}

}  // namespace

std::string LedgerBook::RecordPath(const std::string& playerId) {
    return "Rummy_Data/" + playerId;
}

std::optional<std::int64_t> LedgerBook::LegacyCoins(const nlohmann::json& value) {
    if (value.is_string()) return DecimalCoins(value.get<std::string>());
    if (value.is_number_integer() || value.is_number_float()) {
        // floor takes -12.5 to -13, as the text form does. The range check must come before the
        // cast, because converting a floating value that does not fit the integer type is
        // undefined.
        const long double coins = std::floor(value.get<long double>());
        if (!std::isfinite(coins) || !InBalanceRange(coins)) return std::nullopt;
        return static_cast<std::int64_t>(coins);
    }
    return std::nullopt;
}

std::int64_t LedgerBook::WholeCoins(const std::string& amount) {
    // Without a point find gives npos and the whole text is taken. What follows a point is not
    // looked at.
    const std::string_view whole = std::string_view(amount).substr(0, amount.find('.'));
    std::int64_t coins = 0;
    const auto [end, error] = std::from_chars(whole.data(), whole.data() + whole.size(), coins);
    // The end check catches text after the digits: "12a" stops behind 12 and throws.
    if (error != std::errc() || end != whole.data() + whole.size() || coins < 0)
        throw StoreError("a stored order has an amount that is not a number");
    return coins;
}

void LedgerBook::Open(StoreTransaction& tx, const std::string& playerId) {
    LedgerTable& ledger = tx.Ledger();
    // Locking comes before the look for entries, so that two first requests at once don't both
    // find an empty ledger.
    ledger.LockPlayer(playerId);
    if (ledger.HasEntries(playerId)) return;
    // A player from before the ledger keeps the balance their record shows.
    std::int64_t coins = CoinRules::kFreeCoinsBalance;
    if (const auto stored = tx.CloudRecords().Read(RecordPath(playerId))) {
        const auto record = nlohmann::json::parse(*stored, nullptr, false);
        if (record.is_object() && record.contains(kCoinsMember))
            coins = LegacyCoins(record[kCoinsMember]).value_or(coins);
    }
    // Add also writes the balance back: a record that showed "250.5" opens with 250 coins and then
    // shows "250".
    Add(tx, LedgerEntry{playerId, LedgerKind::FreeCoins, kOpeningKey, coins, context_.NowMs(), ""});
}

std::optional<std::int64_t> LedgerBook::Add(StoreTransaction& tx, const LedgerEntry& entry) {
    // A duplicate leaves here, before the record is touched.
    if (!tx.Ledger().Insert(entry)) return std::nullopt;
    const std::int64_t balance = tx.Ledger().Balance(entry.playerId);
    RewriteRecord(tx, entry.playerId, balance);
    return balance;
}

void LedgerBook::RewriteRecord(StoreTransaction& tx, const std::string& playerId,
                               std::int64_t balance) {
    const std::string path = RecordPath(playerId);
    const auto stored = tx.CloudRecords().Read(path);
    // No record is created here; RecordToStore fills in the balance when a client sends one.
    if (!stored) return;
    Json record = Json::parse(*stored, nullptr, false);
    // A record that is not an object has no place for the balance; it is left as it is.
    if (!record.is_object()) return;
    const std::string coins = std::to_string(balance);
    // The balance is kept as text, so a number 250 is not equal to "250" and is rewritten. An
    // equal value saves the write.
    if (record.value(kCoinsMember, Json()) == coins) return;
    record[kCoinsMember] = coins;
    tx.CloudRecords().Write(path, playerId, record.dump());
}

std::int64_t LedgerBook::Balance(StoreTransaction& tx, const std::string& playerId) {
    Open(tx, playerId);
    return tx.Ledger().Balance(playerId);
}

LedgerBook::Outcome LedgerBook::Post(StoreTransaction& tx, LedgerEntry entry) {
    Open(tx, entry.playerId);
    const std::int64_t balance = tx.Ledger().Balance(entry.playerId);
    // This comes before the balance rules, or a repeat would be judged by the balance it has
    // already changed: after withdrawing 80 of 100, the same request sent again would be refused
    // for exceeding 20. Here it gets balance 20 and applied false.
    if (tx.Ledger().Contains(entry.playerId, entry.kind, entry.key)) return {balance, false, {}};
    switch (entry.kind) {
        case LedgerKind::Withdrawal:
            if (entry.amount > balance)
                return {balance, false,
                        Refusal{AuthErrorCode::InsufficientBalance,
                                "the withdrawal is more than the balance of " +
                                    std::to_string(balance)}};
            // A withdrawal arrives positive and is stored as a debit: 30 taken from 100 stores -30
            // and leaves 70.
            entry.amount = -entry.amount;
            break;
        case LedgerKind::FreeCoins:
            if (balance >= CoinRules::kMinimumBalanceToPlay)
                return {balance, false,
                        Refusal{AuthErrorCode::NotEligible,
                                "free coins are given only below a balance of " +
                                    std::to_string(CoinRules::kMinimumBalanceToPlay)}};
            // Tops the balance up to kFreeCoinsBalance instead of adding a fixed sum, so a balance
            // of -20 gets 20 more than that.
            entry.amount = CoinRules::kFreeCoinsBalance - balance;
            break;
        // These keep the sign they came with and are not held against the balance, so a lost round
        // or a penalty can take it below zero.
        case LedgerKind::Deposit:
        case LedgerKind::Round:
        case LedgerKind::StopPenalty:
            break;
    }
    entry.createdAtMs = context_.NowMs();
    // The player's ledger is locked: the key cannot have come meanwhile.
    const auto after = Add(tx, entry);
    if (!after) throw StoreError("a ledger entry could not be added");
    return {*after, true, {}};
}

std::optional<std::int64_t> LedgerBook::CreditPaidOrder(StoreTransaction& tx,
                                                        const PaymentOrder& order) {
    if (order.status != OrderStatus::Paid) return std::nullopt;
    const auto playerId = tx.Ledger().OrderPlayer(order.id);
    if (!playerId) return std::nullopt;
    Open(tx, *playerId);
    const std::int64_t coins = WholeCoins(order.amount);
    // The order id is the key, so an order seen paid again adds nothing and logs nothing; the
    // current balance is returned either way.
    if (Add(tx, LedgerEntry{*playerId, LedgerKind::Deposit, order.id, coins, context_.NowMs(), ""}))
        context_.log.Line("a paid order of " + order.amount + " was credited as " +
                          std::to_string(coins) + " coins");
    return tx.Ledger().Balance(*playerId);
}

std::string LedgerBook::RecordToStore(StoreTransaction& tx, const std::string& playerId,
                                      Json record) {
    const std::string coins = std::to_string(Balance(tx, playerId));
    const auto sent = record.find(kCoinsMember);
    // Compared as text: a client that sends the number 250 for a balance of "250" counts as
    // different and is logged.
    if (sent != record.end() && *sent != coins)
        context_.log.Line(
            "a client's Player_Coins differs from the ledger's balance and was not"
            " saved; the rest of the record was");
    record[kCoinsMember] = coins;
    return record.dump();
}

}  // namespace server
