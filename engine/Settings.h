#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/SettingsFile.h"

namespace engine {

// The device's key-value store for settings. Values are typed (int, float, text); reading a key
// that is absent or holds another type gives the caller's default (the latter logged once).
//
// Every change is written through to the file at once by atomic replace, so a crash never
// leaves a half-written file and nothing set is lost. A damaged file is reported once, the
// values that could be read are kept, and it is written anew at once with the original kept
// aside beside it (DamagedCopy), so one bad line never costs the rest nor returns at every
// launch. Only a file that exists but could not be read at all (permissions, a disk error) is
// "held": the store starts empty, changes stay in memory and the file is left untouched until
// the next explicit Save().
class Settings {
public:
    // The names the program gives its saved files: the folder under the data home that holds
    // them, and the first line of its settings file. The program gives them at start, before
    // anything is read or saved, and keeps them from one version to the next: the players'
    // files are found by them.
    struct FileNames {
        std::string folder;
        std::string header;
    };
    static void UseFileNames(FileNames names);
    // Throws std::logic_error while the program has given none.
    static const FileNames& fileNames();

    // The file of a store opened without a path: <data home>/<folder>/settings.txt, where the
    // data home is $XDG_DATA_HOME, else ~/.local/share.
    static std::filesystem::path DefaultFolder();
    static std::filesystem::path DefaultFile();
    // Where the original of a damaged `file` is kept when it is written anew.
    static std::filesystem::path DamagedCopy(const std::filesystem::path& file);

    // The store of the running game, opened on DefaultFile() on first use.
    static Settings& Instance();
    // Makes the running game's store the one on `file` (app start-up with another folder, and
    // tests, which point it at a temporary folder).
    static Settings& OpenInstance(const std::filesystem::path& file);

    // A store on `file` whose first line is the program's header (fileNames()).
    explicit Settings(std::filesystem::path file);
    Settings(std::filesystem::path file, std::string header);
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
    void Load();
    // Reports a damaged file and writes it anew from what could be read.
    void Heal(const std::string& what, const std::vector<std::string>& problems);
    void Changed();
    // The key's value if it holds a T; `wanted` names T for the log line about another type.
    template <typename T>
    const T* Find(const std::string& key, const char* wanted) const;
    void Stored(const std::string& key);

    std::filesystem::path file_;
    std::string header_;
    SettingsFile::Values values_;
    bool held_ = false;
    // The damaged file is still on disk: the next write keeps it aside first.
    bool damagedOnDisk_ = false;
    // Keys whose value of another type was reported, so each is logged once.
    mutable std::set<std::string> reportedKeys_;
};

}  // namespace engine
