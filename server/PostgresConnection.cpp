/*
 * Wraps libpq so that connections and results free themselves and failures become StoreError.
 * Execute, Prepare and Run each hand their raw result to Check, which takes ownership, tests the
 * status and returns it as a PostgresResult. Values travel as text in both directions, and Integer
 * turns a cell back into a number.
 */
#include "server/PostgresConnection.h"

#include <libpq-fe.h>

#include <charconv>

#include "server/StoreError.h"

namespace server {

PostgresResult::PostgresResult(pg_result* result) : result_(result) {}

PostgresResult::~PostgresResult() {
    PQclear(result_);
}

// Leaves the source with null, which PQclear accepts, so the result is freed once.
PostgresResult::PostgresResult(PostgresResult&& other) noexcept : result_(other.result_) {
    other.result_ = nullptr;
}

int PostgresResult::Rows() const {
    return PQntuples(result_);
}

int PostgresResult::Changed() const {
    const char* text = PQcmdTuples(result_);
    // PQcmdTuples gives an empty string for a command without a row count; from_chars then fails
    // and this 0 stays.
    int changed = 0;
    std::from_chars(text, text + std::char_traits<char>::length(text), changed);
    return changed;
}

std::string PostgresResult::Text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<size_t>(PQgetlength(result_, row, column)));
}

long long PostgresResult::Integer(int row, int column) const {
    const std::string text = Text(row, column);
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12x" stops at the x and throws, and so does an empty cell,
    // which is also how SQL NULL reads here.
    if (ec != std::errc() || end != text.data() + text.size())
        throw StoreError("a stored number cannot be read: " + text);
    return value;
}

PostgresConnection::PostgresConnection(const std::string& conninfo)
    : connection_(PQconnectdb(conninfo.c_str())) {
    if (PQstatus(connection_) != CONNECTION_OK) {
        // Copied before PQfinish frees the message. The destructor does not run when a constructor
        // throws, so the connection is closed here.
        const std::string why = connection_ ? PQerrorMessage(connection_) : "out of memory";
        PQfinish(connection_);
        connection_ = nullptr;
        throw StoreError("cannot connect to PostgreSQL: " + why);
    }
    // Server notices ("relation already exists, skipping") are not ours to print.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

PostgresConnection::~PostgresConnection() {
    PQfinish(connection_);
}

PostgresResult PostgresConnection::Check(pg_result* result, const std::string& what) {
    // Owned before the status is tested, so the throw below frees it too. A null result has a
    // fatal error status and throws as well.
    PostgresResult owned(result);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw StoreError(what + " failed: " + PQerrorMessage(connection_));
    return owned;
}

void PostgresConnection::Execute(const std::string& sql) {
    Check(PQexec(connection_, sql.c_str()), "a statement of the store");
}

void PostgresConnection::Prepare(const std::string& name, const std::string& sql) {
    Check(PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr),
          "preparing the statement " + name);
}

PostgresResult PostgresConnection::Run(const std::string& name,
                                       const std::vector<std::optional<std::string>>& parameters) {
    std::vector<const char*> values;
    values.reserve(parameters.size());
    // The pointers refer into `parameters`, which outlives the call.
    for (const auto& parameter : parameters)
        values.push_back(parameter ? parameter->c_str() : nullptr);
    return Check(PQexecPrepared(connection_, name.c_str(), static_cast<int>(values.size()),
                                values.data(), nullptr, nullptr, 0),
                 "the statement " + name);
}

bool PostgresConnection::Broken() const {
    return PQstatus(connection_) != CONNECTION_OK;
}

}  // namespace server
