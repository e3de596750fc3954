#pragma once

#include <optional>
#include <string>
#include <vector>

// What one simulated player of gin-tool load was acknowledged, after its own check through the
// API has settled every reply that was lost.
struct LoadAcknowledged {
    struct Order {
        std::string id;
        bool paid = false;       // acknowledged paid (and so credited to the player)
        bool forPlayer = false;  // placed with the player's token
    };
    struct Entry {
        std::string kind;
        std::string key;
        long long change = 0;  // what it adds to the balance
    };
    std::string userId;
    std::string recordPath;  // the cloud record's path in the store, "Rummy_Data/<user id>"
    long long recordAcknowledged = 0;
    long long recordSent = 0;
    std::vector<Order> orders;
    std::vector<Entry> entries;  // applied
    std::optional<long long> balance;  // the balance they make, where the server keeps a ledger
};

// gin-tool load's check straight in the store's tables, with SQL of its own (none of the
// server's code): "sqlite:PATH" opens the SQLite file read-only, "postgres:CONNINFO" connects to
// the PostgreSQL database. Every acknowledged order is there (paid where it was paid), each
// paid order of a player is credited once, every applied entry is there with its amount, the
// balance is the sum of the player's entries and equals what the acknowledged entries make,
// and the record is the player's own, of a version between the last acknowledged and the last
// sent.
class LoadStoreCheck {
public:
    // Why `address` names no store this check can open; none when it does.
    static std::optional<std::string> AddressProblem(const std::string& address);
    // One line per disagreement (or one saying why the store could not be read).
    static std::vector<std::string> Run(const std::string& address,
                                        const std::vector<LoadAcknowledged>& players);
};
