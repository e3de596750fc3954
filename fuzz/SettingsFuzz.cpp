// libFuzzer harness for the settings file: any bytes are read as a settings file. Whatever is
// read must write out as a file that reads back as the same values without a complaint, and
// every complaint must be fit for a log line (no control characters).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/GameIdentity.h"
#include "engine/SettingsFile.h"

namespace {

void AbortOnControlCharacters(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view header = GameIdentity::kSettingsHeader;
    const engine::SettingsFile::Contents read = engine::SettingsFile::Parse(text, header);
    for (const std::string& problem : read.problems) AbortOnControlCharacters(problem);
    for (const auto& [key, value] : read.values)
        if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f)) std::abort();

    const std::string written = engine::SettingsFile::Format(read.values, header);
    const engine::SettingsFile::Contents back = engine::SettingsFile::Parse(written, header);
    if (!back.problems.empty() || back.values != read.values) std::abort();
    if (engine::SettingsFile::Format(back.values, header) != written) std::abort();
    return 0;
}
