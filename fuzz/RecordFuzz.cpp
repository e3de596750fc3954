// libFuzzer harness for the player record: any bytes are read as a stored record. A text that
// is a record must save as a text that reads back as the same record, with nothing dropped, and
// every note must be fit for a log line (no control characters).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "account/Data_To_Save.h"

namespace {

void AbortOnControlCharacters(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Data_To_Save::Reading reading = Data_To_Save::FromJson(text);
    AbortOnControlCharacters(reading.error);
    for (const std::string& note : reading.dropped) AbortOnControlCharacters(note);
    if (!reading.record) {
        if (reading.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string saved = reading.record->ToJson();
    const Data_To_Save::Reading back = Data_To_Save::FromJson(saved);
    if (!back.record || !back.dropped.empty() || !back.missing.empty()) std::abort();
    // A text without value is saved as "" and reads back as "": compare what was saved.
    if (back.record->ToJson() != saved) std::abort();
    return 0;
}
