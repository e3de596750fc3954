/*
 * Wraps a compiled SQLite statement so that it can run many times with different values. A caller
 * opens an Execution, binds, steps and reads columns; its destructor makes the statement unbound
 * and restartable again, also when an exception passes through. Failures to prepare, bind or step
 * become StoreError with the connection's message.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

#include "server/SqliteDatabase.h"
#include "server/StoreError.h"

namespace server {

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db.Handle(), sql, -1, &statement_, nullptr) != SQLITE_OK)
        throw StoreError("cannot prepare a statement of the store: " + db.LastError());
}

// Has to happen before the connection closes: sqlite3_close refuses while statements are open.
SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

// The count belongs to the connection, so read it before another statement writes.
int SqliteStatement::Changes() const {
    return sqlite3_changes(db_.Handle());
}

void SqliteStatement::Fail(const std::string& what) {
    throw StoreError(what + ": " + db_.LastError());
}

SqliteStatement::Execution::~Execution() {
    sqlite3_reset(statement_.statement_);
    sqlite3_clear_bindings(statement_.statement_);
}

SqliteStatement::Execution& SqliteStatement::Execution::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away before the
    // step.
    if (sqlite3_bind_text(statement_.statement_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        statement_.Fail("cannot bind a value");
    return *this;
}

SqliteStatement::Execution& SqliteStatement::Execution::Bind(int index, std::int64_t number) {
    if (sqlite3_bind_int64(statement_.statement_, index, number) != SQLITE_OK)
        statement_.Fail("cannot bind a value");
    return *this;
}

bool SqliteStatement::Execution::Step() {
    const int result = sqlite3_step(statement_.statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    statement_.Fail("a statement of the store failed");
}

void SqliteStatement::Execution::Run() {
    while (Step()) {
    }
}

std::string SqliteStatement::Execution::Text(int column) const {
    const auto* text = sqlite3_column_text(statement_.statement_, column);
    if (text == nullptr) return {};
    // Asked after the text, whose fetch may convert the value and change its length. The length
    // also preserves embedded zero bytes.
    const int bytes = sqlite3_column_bytes(statement_.statement_, column);
    return std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes));
}

std::int64_t SqliteStatement::Execution::Integer(int column) const {
    return sqlite3_column_int64(statement_.statement_, column);
}

}  // namespace server
