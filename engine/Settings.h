#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace engine {

// The device's key-value store for settings. Values are typed (int, float, text); reading a key
// that is absent or holds another type gives the caller's default.
//
// Every change is written through to the file at once by atomic replace, so a crash never
// leaves a half-written file and nothing set is lost. When the file on disk could not be read,
// the store starts empty and is "held": changes stay in memory and the unreadable file is left
// untouched until the next explicit Save(), so a damaged file is never replaced silently.
class Settings {
public:
    // The file of a store opened without a path: <data folder>/gin-rummy/settings.txt, where the
    // data folder is $XDG_DATA_HOME, else ~/.local/share.
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path DefaultFile();

    // The store of the running game, opened on DefaultFile() on first use.
    static Settings& Instance();
    // Makes the running game's store the one on `file` (app start-up with another folder, and
    // tests, which point it at a temporary folder).
    static Settings& OpenInstance(const std::filesystem::path& file);

    explicit Settings(std::filesystem::path file);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the whole store (also releases the hold on an unreadable file). False, with a log
    // line, when the file could not be written; the values stay in memory.
    bool Save();

    const std::filesystem::path& file() const { return file_; }
    // True while an unreadable file waits for an explicit Save().
    bool held() const { return held_; }

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    // Fills the store from the file's text; the reason when the text is not a valid store.
    const char* Parse(const std::string& text);
    void Changed();
    template <typename T>
    const T* Find(const std::string& key) const;

    std::filesystem::path file_;
    std::map<std::string, Value> values_;
    bool held_ = false;
};

}  // namespace engine
