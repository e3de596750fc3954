#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place in the cloud JSON database, built from the root key by key:
//   CloudPath::Root().Child("Rummy_Data").Child(userId)
// Every key is checked as it is added, because keys come from outside (a user id): a key must be
// 1 to 128 characters of ASCII letters, digits, '-', '_' and '.', and may not contain "..". So a
// key can never name a parent, a sibling tree or a deeper level. A bad key makes the whole path
// invalid; the database refuses invalid paths and the root itself with the path's error.
class CloudPath {
public:
    static constexpr size_t kMaxKeyLength = 128;

    static CloudPath Root() { return CloudPath(); }
    CloudPath Child(std::string_view key) const;

    // Holds at least one key and no bad one.
    bool IsValid() const { return error_.empty() && !keys_.empty(); }
    // Why the path cannot be used; empty for a valid path.
    std::string error() const;
    const std::vector<std::string>& keys() const { return keys_; }
    // The keys joined by '/': "Rummy_Data/abc". Unambiguous, since no key holds a '/'.
    std::string ToString() const;

    // Why `key` may not be a key, or nothing when it may.
    static std::optional<std::string> CheckKey(std::string_view key);

private:
    std::vector<std::string> keys_;
    std::string error_;
};
