/*
 * Holds typed settings in memory and mirrors them to one text file. The constructor loads the
 * file, and a damaged one is rewritten at once through Heal. Each setter ends in Changed, which
 * calls Save unless the store is held because its file could not be read. Instance and
 * OpenInstance share one process-wide store. The program must call UseFileNames before anything
 * that needs the default folder or header, or fileNames throws.
 */
#include "engine/Settings.h"

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "engine/Log.h"
#include "engine/LogQuote.h"

namespace engine {

namespace {

// Problems of a damaged file logged one by one; the rest are counted.
constexpr size_t kMaxProblemLines = 10;

// A function-local static is made on first use, so the store does not depend on the order in which
// other statics are initialized.
std::unique_ptr<Settings>& RunningStore() {
    static std::unique_ptr<Settings> store;
    return store;
}

Settings::FileNames& ProgramFileNames() {
    static Settings::FileNames names;
    return names;
}

}  // namespace

void Settings::UseFileNames(FileNames names) {
    ProgramFileNames() = std::move(names);
}

const Settings::FileNames& Settings::fileNames() {
    const FileNames& names = ProgramFileNames();
    // Saving under a made-up name would hide the players' files from the program.
    if (names.folder.empty() || names.header.empty())
        throw std::logic_error("engine::Settings: the program has not named its files "
                               "(Settings::UseFileNames)");
    return names;
}

std::filesystem::path Settings::DefaultFolder() {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    const std::string& folder = fileNames().folder;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty variable counts as unset. With a folder named "game", XDG_DATA_HOME=/data gives
    // /data/game; the relative value "data" is passed over, and HOME=/home/p gives
    // /home/p/.local/share/game.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / folder;
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / folder;
    // With neither variable usable, the folder is relative to the working directory.
    return std::filesystem::path(folder);
}

std::filesystem::path Settings::DefaultFile() {
    return DefaultFolder() / "settings.txt";
}

Settings& Settings::Instance() {
    auto& store = RunningStore();
    if (!store) store = std::make_unique<Settings>(DefaultFile());
    return *store;
}

Settings& Settings::OpenInstance(const std::filesystem::path& file) {
    auto& store = RunningStore();
    // The new store is fully loaded before the old one is destroyed, so an exception on the way
    // leaves the old one in place. References handed out earlier end with the old store.
    store = std::make_unique<Settings>(file);
    return *store;
}

std::filesystem::path Settings::DamagedCopy(const std::filesystem::path& file) {
    // Appended to the whole name, so settings.txt becomes settings.txt.damaged and keeps its own
    // extension.
    return file.string() + ".damaged";
}

Settings::Settings(std::filesystem::path file) : Settings(std::move(file), fileNames().header) {}

Settings::Settings(std::filesystem::path file, std::string header)
    : file_(std::move(file)), header_(std::move(header)) {
    Load();
}

void Settings::Load() {
    const SettingsFile::ReadResult read = SettingsFile::Read(file_);
    switch (read.status) {
        case SettingsFile::ReadStatus::Missing:
            return;  // first launch: nothing stored yet
        case SettingsFile::ReadStatus::Unreadable:
            // From here on setters change memory only, as writing the empty store would wipe out a
            // file that may be readable later.
            held_ = true;
            Log::Error("Settings: cannot read " + LogQuote(file_.string()) + ": " + read.problem +
                       "; starting with empty settings and leaving the file as it is until the "
                       "next Save");
            return;
        case SettingsFile::ReadStatus::NotAFile:
            // No values have been read at this point, so this writes an empty store.
            Heal(read.problem, {});
            return;
        case SettingsFile::ReadStatus::Read:
            break;
    }
    SettingsFile::Contents contents = SettingsFile::Parse(read.text, header_);
    // Must come before Heal, which counts and saves values_.
    values_ = std::move(contents.values);
    if (contents.problems.empty()) return;
    // A single problem goes into the summary line itself, so no list is passed and it is not
    // logged twice.
    if (contents.problems.size() == 1) {
        Heal(contents.problems.front(), {});
        return;
    }
    Heal(std::to_string(contents.problems.size()) + " lines are damaged", contents.problems);
}

// One line about the file, with `problems` (when there are several) one line each before it.
void Settings::Heal(const std::string& what, const std::vector<std::string>& problems) {
    const std::string file = LogQuote(file_.string());
    for (size_t i = 0; i < problems.size() && i < kMaxProblemLines; ++i)
        Log::Error("Settings: " + file + ": " + problems[i]);
    // With 13 problems, 10 are logged in full and this line reports the other 3.
    if (problems.size() > kMaxProblemLines)
        Log::Error("Settings: " + file + ": and " +
                   std::to_string(problems.size() - kMaxProblemLines) + " more damaged lines");
    const size_t kept = values_.size();
    Log::Error("Settings: " + file + " is damaged (" + what + "); keeping the " +
               std::to_string(kept) + (kept == 1 ? " value" : " values") +
               " that could be read and writing the file anew, the original kept as " +
               LogQuote(DamagedCopy(file_).string()));
    // Set before Save, which then has the original kept aside. If that write fails the flag stays
    // set, and the next Save tries again.
    damagedOnDisk_ = true;
    Save();
}

template <typename T>
const T* Settings::Find(const std::string& key, const char* wanted) const {
    auto it = values_.find(key);
    if (it == values_.end()) return nullptr;
    // The type must match exactly, with no conversion: after SetInt("volume", 1),
    // GetFloat("volume", 0.5f) gives 0.5 and logs the mismatch.
    if (const T* value = std::get_if<T>(&it->second)) return value;
    // insert reports true only for a key not yet in the set, so repeated reads of the same key
    // stay quiet until it is set again or deleted.
    if (reportedKeys_.insert(key).second)
        Log::Error("Settings: " + LogQuote(key) + " holds " + SettingsFile::TypeName(it->second) +
                   ", not " + wanted + "; using the default");
    return nullptr;
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    const int* value = Find<int>(key, "a whole number");
    return value ? *value : defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
    const float* value = Find<float>(key, "a number");
    return value ? *value : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = Find<std::string>(key, "text");
    return value ? *value : defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Stored(key);
}

void Settings::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Stored(key);
}

void Settings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Stored(key);
}

bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Settings::DeleteKey(const std::string& key) {
    // Deleting an absent key changes nothing and so does not write the file.
    if (values_.erase(key) != 0) Stored(key);
}

void Settings::DeleteAll() {
    values_.clear();
    reportedKeys_.clear();
    Changed();
}

void Settings::Stored(const std::string& key) {
    reportedKeys_.erase(key);  // a value of another type set later is reported anew
    Changed();
}

void Settings::Changed() {
    // The result is dropped: after a failed write the value stays in memory, and the next change
    // writes the whole store again.
    if (!held_) Save();
}

bool Settings::Save() {
    const std::string text = SettingsFile::Format(values_, header_);
    const std::string file = LogQuote(file_.string());
    // Checked before the file is touched, so a store that is too large leaves the last saved file
    // as it was.
    if (text.size() > SettingsFile::kMaxBytes) {
        Log::Error("Settings: could not save " + file + ": the settings would take more than " +
                   std::to_string(SettingsFile::kMaxBytes >> 20) + " MiB");
        return false;
    }
    const std::filesystem::path aside = DamagedCopy(file_);
    std::string error;
    if (!SettingsFile::Replace(file_, text, damagedOnDisk_ ? &aside : nullptr, error)) {
        Log::Error("Settings: could not save " + file + ": " + error);
        return false;
    }
    // Both flags are cleared only after a successful write; a failed one keeps the hold and the
    // need to set the original aside.
    held_ = false;
    damagedOnDisk_ = false;
    return true;
}

}  // namespace engine
