#pragma once

// A PostgreSQL server of its own for a test: a fresh cluster in a temporary folder, reached
// only through a Unix socket in that folder (no TCP port at all), stopped and removed at the
// end. When PostgreSQL is not installed or cannot start, `SkipReason()` says why.

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "tests/services/TempFolder.h"

class PostgresInstance {
public:
    PostgresInstance() {
        const std::filesystem::path bin = FindBinaries();
        if (bin.empty()) {
            skipReason_ = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
            return;
        }
        // PostgreSQL refuses to run as root; as root the cluster belongs to the postgres user.
        if (geteuid() == 0) {
            const passwd* user = getpwnam("postgres");
            if (user == nullptr) {
                skipReason_ = "running as root and there is no postgres user to run PostgreSQL";
                return;
            }
            if (chown(folder_.path().c_str(), user->pw_uid, user->pw_gid) != 0) {
                skipReason_ = "cannot hand the temporary folder to the postgres user";
                return;
            }
            runAs_ = "runuser -u postgres -- ";
        }
        const std::string data = (folder_ / "data").string();
        const std::string socketDir = folder_.path().string();
        if (!Run((bin / "initdb").string() + " -D " + data +
                 " -A trust -U gin -E UTF8 --no-sync > " + socketDir + "/initdb.log 2>&1")) {
            skipReason_ = "initdb failed (see " + socketDir + "/initdb.log)";
            return;
        }
        start_ = (bin / "pg_ctl").string() + " -D " + data + " -l " + socketDir +
                 "/server.log -w -t 30 -o \"-c listen_addresses='' -k " + socketDir +
                 " -c fsync=off\" start > /dev/null 2>&1";
        if (!Run(start_)) {
            skipReason_ = "PostgreSQL did not start (see " + socketDir + "/server.log)";
            return;
        }
        started_ = true;
        stop_ =
            (bin / "pg_ctl").string() + " -D " + data + " -m immediate -w stop > /dev/null 2>&1";
        conninfo_ = "host=" + socketDir + " port=5432 dbname=postgres user=gin";
    }
    ~PostgresInstance() {
        if (started_) Run(stop_);
    }
    PostgresInstance(const PostgresInstance&) = delete;
    PostgresInstance& operator=(const PostgresInstance&) = delete;

    // Stops the server at once (as a crash would) and starts it again: every connection made
    // before is lost. True when it is serving again.
    bool Restart() { return Stop() && Start(); }
    // The two halves of a restart, for a test that works while the database is down.
    bool Stop() { return Run(stop_); }
    bool Start() { return Run(start_); }

    const std::string& SkipReason() const { return skipReason_; }
    const std::string& Conninfo() const { return conninfo_; }

private:
    static std::filesystem::path FindBinaries() {
        std::filesystem::path best;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
            if (std::filesystem::exists(entry.path() / "bin" / "initdb") && entry.path() > best)
                best = entry.path();
        return best.empty() ? best : best / "bin";
    }
    bool Run(const std::string& command) const {
        return std::system((runAs_ + command).c_str()) == 0;
    }

    TempFolder folder_;
    std::string runAs_;
    std::string skipReason_;
    std::string start_;
    std::string stop_;
    std::string conninfo_;
    bool started_ = false;
};
