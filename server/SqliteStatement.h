#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace server {

class SqliteDatabase;

// A prepared statement, kept for the life of its database. Values only ever reach SQL as bound
// parameters. Each use is an Execution, which leaves the statement ready for the next one.
class SqliteStatement {
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);  // throws StoreError
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    class Execution {
    public:
        explicit Execution(SqliteStatement& statement) : statement_(statement) {}
        ~Execution();
        Execution(const Execution&) = delete;
        Execution& operator=(const Execution&) = delete;

        // Parameters are numbered from 1, as in the SQL text.
        Execution& Bind(int index, std::string_view text);
        Execution& Bind(int index, std::int64_t number);
        // True when a row is ready, false when the statement has finished; throws StoreError.
        bool Step();
        // Steps to the end; throws StoreError.
        void Run();
        // Columns are numbered from 0.
        std::string Text(int column) const;
        std::int64_t Integer(int column) const;

    private:
        SqliteStatement& statement_;
    };

    // The rows changed by the last finished execution.
    int Changes() const;

private:
    [[noreturn]] void Fail(const std::string& what);

    SqliteDatabase& db_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace server
