#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct pg_conn;
struct pg_result;

namespace server {

// The rows of one PostgreSQL statement.
class PostgresResult {
public:
    explicit PostgresResult(pg_result* result);
    ~PostgresResult();
    PostgresResult(PostgresResult&& other) noexcept;
    PostgresResult(const PostgresResult&) = delete;
    PostgresResult& operator=(const PostgresResult&) = delete;
    PostgresResult& operator=(PostgresResult&&) = delete;

    int Rows() const;
    // The rows a statement changed (INSERT, UPDATE, DELETE).
    int Changed() const;
    std::string Text(int row, int column) const;
    long long Integer(int row, int column) const;  // throws StoreError for a value not a number

private:
    pg_result* result_;
};

// One connection to PostgreSQL. Values reach SQL only as parameters of prepared statements.
// Not shared between threads without the owner's lock.
class PostgresConnection {
public:
    // Connects with a libpq connection string ("host=... dbname=..."; a password belongs in
    // PGPASSFILE, not here); throws StoreError.
    explicit PostgresConnection(const std::string& conninfo);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection&) = delete;
    PostgresConnection& operator=(const PostgresConnection&) = delete;

    // Statements without parameters (schema, transaction control); throws StoreError.
    void Execute(const std::string& sql);
    void Prepare(const std::string& name, const std::string& sql);
    // Runs a prepared statement with text parameters (nothing: SQL NULL); throws StoreError.
    PostgresResult Run(const std::string& name,
                       const std::vector<std::optional<std::string>>& parameters);
    // True when the connection was lost (the server restarted, the network failed).
    bool Broken() const;

private:
    PostgresResult Check(pg_result* result, const std::string& what);

    pg_conn* connection_ = nullptr;
};

}  // namespace server
