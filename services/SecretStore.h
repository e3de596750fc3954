#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// The protected key-value store for secrets (the backend's access and refresh tokens): a JSON
// file that only the player can read (mode 0600) in the player's data folder. Every change is
// written through at once by atomic replace, from a temporary file with a unique name made
// 0600 before anything is written to it, so the secrets are never readable by others, not
// even for a moment, and a crash never leaves half a file. A file that others could read is
// made private again when it is opened. A damaged file is moved aside (".damaged") with a log
// line, and the store starts empty. Values are never logged.
class SecretStore {
public:
    // <data folder>/gin-rummy/secrets.json (see engine::Settings::DefaultFolder).
    static std::filesystem::path DefaultFile();
    // The store of the running game, opened on DefaultFile() on first use.
    static SecretStore& Instance();
    // Makes the running game's store the one on `file` (tools with a fresh store, tests).
    static SecretStore& OpenInstance(const std::filesystem::path& file);

    explicit SecretStore(std::filesystem::path file);
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    std::optional<std::string> Get(const std::string& key) const;
    // False, with a log line, when the file could not be written; the value stays in memory.
    bool Set(const std::string& key, const std::string& value);
    bool Delete(const std::string& key);

    const std::filesystem::path& file() const { return file_; }

private:
    void Load();
    bool Save();

    std::filesystem::path file_;
    std::map<std::string, std::string> values_;
};
