#pragma once

#include <optional>
#include <string>

// The account the sign-in service reports as signed in: its id keys the player record, and its
// profile values fill a new record. A value the service does not give is none (an empty text
// counts as given).
struct SignedInUser {
    std::string userId;
    std::optional<std::string> displayName;
    std::optional<std::string> email;
    std::optional<std::string> phoneNumber;
};
