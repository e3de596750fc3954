/*
 * Compares what the players were acknowledged with the rows actually in the store, read through
 * SQL, and returns one line per disagreement. Run picks an SQLite or PostgreSQL reader by the
 * address prefix, then passes each player through a PlayerCheck that queries this shared reader.
 * The reader keeps one transaction open throughout, so all players are judged on the same state of
 * the data. A reader that cannot open or query throws, which ends the run and becomes the last
 * line of the result.
 */
#include "app/LoadStoreCheck.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <memory>
#include <stdexcept>

namespace {

using Row = std::vector<std::string>;

const char* const kSqlitePrefix = "sqlite:";
const char* const kPostgresPrefix = "postgres:";

// Searching backwards from position 0 can match only at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Queries with numbered text parameters (?1, ?2...) on one snapshot of the store, kept from
// the first query to the end.
class StoreReader {
public:
    virtual ~StoreReader() = default;
    // Values are bound by position, the first to ?1. Every column comes back as text, with NULL as
    // an empty string, and a failed query throws, so an empty result means that no row matched.
    virtual std::vector<Row> Rows(const std::string& sql, const std::vector<std::string>& values) = 0;
};

class SqliteReader : public StoreReader {
public:
    explicit SqliteReader(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            // The message belongs to the handle and must be copied before the close. A failed open
            // can still leave a handle to release, and the destructor does not run when a
            // constructor throws.
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw std::runtime_error("cannot open " + path + ": " + why);
        }
        // Waits up to 5000 ms for a lock held by another connection before a query fails as busy.
        sqlite3_busy_timeout(db_, 5000);
        // A plain BEGIN takes no lock in SQLite; the first SELECT fixes the view of the data,
        // which lasts until the destructor's ROLLBACK.
        Rows("BEGIN", {});
    }
    ~SqliteReader() override {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

    std::vector<Row> Rows(const std::string& sql, const std::vector<std::string>& values) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("the store cannot be read: ") + sqlite3_errmsg(db_));
        // Finalizes the statement on the throwing path too; sqlite3_close refuses to close a
        // connection that still has open statements.
        const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(statement,
                                                                          sqlite3_finalize);
        // SQLite numbers parameters from 1, so values[0] goes to ?1.
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(statement, static_cast<int>(i + 1), values[i].c_str(),
                              static_cast<int>(values[i].size()), SQLITE_TRANSIENT);
        std::vector<Row> rows;
        int step = SQLITE_ROW;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const auto* text = sqlite3_column_text(statement, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(std::move(row));
        }
        // The loop stops on anything but a row, so an error halfway must be told from the normal
        // end; otherwise a partial result would pass for a complete one.
        if (step != SQLITE_DONE)
            throw std::runtime_error(std::string("the store cannot be read: ") + sqlite3_errmsg(db_));
        return rows;
    }

private:
    sqlite3* db_ = nullptr;
};

class PostgresReader : public StoreReader {
public:
    explicit PostgresReader(const std::string& conninfo) : db_(PQconnectdb(conninfo.c_str())) {
        if (PQstatus(db_) != CONNECTION_OK) {
            // The text is owned by the connection, so it is copied before PQfinish frees it.
            const std::string why = PQerrorMessage(db_);
            PQfinish(db_);
            throw std::runtime_error("cannot connect to PostgreSQL: " + why);
        }
        // Under PostgreSQL's default level each statement would see a fresh snapshot; repeatable
        // read keeps the one taken by the first query.
        Rows("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY", {});
    }
    ~PostgresReader() override { PQfinish(db_); }

    std::vector<Row> Rows(const std::string& sql, const std::vector<std::string>& values) override {
        std::string numbered = sql;
        // Turns ?1 into PostgreSQL's $1. Every question mark is replaced, so a query may use it
        // only for parameters.
        for (char& c : numbered)
            if (c == '?') c = '$';
        std::vector<const char*> texts;
        for (const std::string& value : values) texts.push_back(value.c_str());
        // The pointers refer to the strings in `values`, which outlive this call. The null types
        // let the server infer them, and the final 0 asks for results as text.
        PGresult* result = PQexecParams(db_, numbered.c_str(), static_cast<int>(texts.size()),
                                        nullptr, texts.data(), nullptr, nullptr, 0);
        const std::unique_ptr<PGresult, void (*)(PGresult*)> owned(result, PQclear);
        const ExecStatusType status = PQresultStatus(result);
        // A SELECT reports tuples and the constructor's BEGIN reports a plain command; both are
        // successes.
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK)
            throw std::runtime_error(std::string("the store cannot be read: ") +
                                     PQerrorMessage(db_));
        std::vector<Row> rows;
        for (int r = 0; r < PQntuples(result); ++r) {
            Row row;
            for (int c = 0; c < PQnfields(result); ++c) row.emplace_back(PQgetvalue(result, r, c));
            rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    PGconn* db_;
};

// Any address without the SQLite prefix is taken as PostgreSQL, so it should have passed
// AddressProblem first.
std::unique_ptr<StoreReader> OpenStore(const std::string& address) {
    if (StartsWith(address, kSqlitePrefix))
        return std::make_unique<SqliteReader>(address.substr(std::string(kSqlitePrefix).size()));
    return std::make_unique<PostgresReader>(address.substr(std::string(kPostgresPrefix).size()));
}

// The "version" member of the record's JSON text, or -1; the record is the tool's own
// {"owner":...,"version":N,...} with the server's coins member added.
long long VersionIn(const std::string& json) {
    const std::string member = "\"version\":";
    const size_t at = json.find(member);
    if (at == std::string::npos) return -1;
    try {
        // Parsing stops at the first character that is not part of the number: from 12,"coins":3
        // it takes 12.
        return std::stoll(json.substr(at + member.size()));
    } catch (const std::exception&) {
        return -1;
    }
}

// Holds references only, so the reader, the player and the problem list must outlive it; Run uses
// it as a temporary within one statement.
class PlayerCheck {
public:
    PlayerCheck(StoreReader& store, const LoadAcknowledged& player, std::vector<std::string>& problems)
        : store_(store), player_(player), problems_(problems) {}

    void Run() {
        CheckRecord();
        CheckOrders();
        CheckEntries();
    }

private:
    void Problem(const std::string& what) {
        problems_.push_back("store: player " + player_.userId + ": " + what);
    }

    void CheckOrders() {
        for (const LoadAcknowledged::Order& order : player_.orders) {
            const auto rows = store_.Rows("SELECT status FROM payin_orders WHERE id = ?1", {order.id});
            if (rows.empty()) {
                Problem("the acknowledged order " + order.id + " is not in payin_orders");
                continue;
            }
            if (order.paid && rows[0][0] != "1")
                Problem("order " + order.id + " was acknowledged paid and has status " + rows[0][0]);
            // The ledger is searched only for orders that are both placed for the player and
            // acknowledged paid.
            if (!order.forPlayer || !order.paid) continue;
            // The search is by order id without the player, so that a credit given to someone else
            // is found. Exactly one row is right: none is a lost credit, two are a double one.
            const auto credits = store_.Rows(
                "SELECT player_id FROM ledger_entries WHERE kind = 'deposit' AND entry_key = ?1",
                {order.id});
            if (credits.size() != 1)
                Problem("the paid order " + order.id + " is credited " +
                        std::to_string(credits.size()) + " times");
            else if (credits[0][0] != player_.userId)
                Problem("the paid order " + order.id + " is credited to another player");
        }
    }

    void CheckEntries() {
        // Without an expected balance, neither the single entries nor the sum are compared.
        if (!player_.balance) return;
        for (const LoadAcknowledged::Entry& entry : player_.entries) {
            const auto rows = store_.Rows(
                "SELECT amount FROM ledger_entries WHERE player_id = ?1 AND kind = ?2 AND "
                "entry_key = ?3",
                {player_.userId, entry.kind, entry.key});
            if (rows.empty())
                Problem("the applied entry " + entry.key + " is not in ledger_entries");
            else if (rows[0][0] != std::to_string(entry.change))
                Problem("the entry " + entry.key + " holds " + rows[0][0] + ", acknowledged " +
                        std::to_string(entry.change));
        }
        // The sum also reveals entries the loop above never looks up: with 70 expected, a stray 10
        // gives 80. COALESCE is needed because a SUM over no rows is NULL, which would read as
        // empty text and not as 0.
        const auto sum = store_.Rows(
            "SELECT COALESCE(SUM(amount), 0) FROM ledger_entries WHERE player_id = ?1",
            {player_.userId});
        if (sum.empty() || sum[0][0] != std::to_string(*player_.balance))
            Problem("the entries add up to " + (sum.empty() ? std::string("nothing") : sum[0][0]) +
                    ", the acknowledged ones make " + std::to_string(*player_.balance));
    }

    void CheckRecord() {
        if (player_.recordSent == 0) return;
        const auto rows = store_.Rows("SELECT owner_id, json FROM cloud_records WHERE path = ?1",
                                      {player_.recordPath});
        if (rows.empty()) {
            // A record that was sent but never acknowledged may rightly be absent.
            if (player_.recordAcknowledged > 0) Problem("the acknowledged record is not there");
            return;
        }
        if (rows[0][0] != player_.userId) Problem("the record is owned by " + rows[0][0]);
        // The owner column and the owner inside the JSON are checked separately, since the text
        // could be replaced while the column stays the same.
        if (rows[0][1].find("\"owner\":\"" + player_.userId + "\"") == std::string::npos)
            Problem("the record holds another player's writing");
        const long long version = VersionIn(rows[0][1]);
        // A write whose reply was lost may still have landed. With 5 acknowledged and 7 sent,
        // versions 5 to 7 pass, 4 means a lost write and 8 was never sent. An unreadable version
        // is -1 and falls below the range.
        if (version < player_.recordAcknowledged || version > player_.recordSent)
            Problem("the record is version " + std::to_string(version) + ", acknowledged " +
                    std::to_string(player_.recordAcknowledged) + ", sent " +
                    std::to_string(player_.recordSent));
    }

    StoreReader& store_;
    const LoadAcknowledged& player_;
    std::vector<std::string>& problems_;
};

}  // namespace

// Returns nothing when the address is usable. The 7 and 9 are the lengths of the two prefixes, so
// a prefix with nothing after it is refused. The store itself is not opened here.
std::optional<std::string> LoadStoreCheck::AddressProblem(const std::string& address) {
    const bool sqlite = StartsWith(address, kSqlitePrefix) && address.size() > 7;
    const bool postgres = StartsWith(address, kPostgresPrefix) && address.size() > 9;
    if (sqlite || postgres) return std::nullopt;
    return std::string("--check-store takes sqlite:PATH or postgres:CONNINFO");
}

std::vector<std::string> LoadStoreCheck::Run(const std::string& address,
                                             const std::vector<LoadAcknowledged>& players) {
    std::vector<std::string> problems;
    try {
        const std::unique_ptr<StoreReader> store = OpenStore(address);
        for (const LoadAcknowledged& player : players) PlayerCheck(*store, player, problems).Run();
    } catch (const std::exception& e) {
        // Disagreements found before the error are kept, and the players not yet reached stay
        // unchecked.
        problems.push_back(std::string("store: ") + e.what());
    }
    return problems;
}
