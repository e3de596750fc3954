// libFuzzer harness for the JSON edge: any bytes are read with the size and nesting limits (with
// and without refusing repeated member names), and whatever is read must write out as text that
// reads back as the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/Json.h"

namespace {

constexpr size_t kMaxBytes = 64 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const JsonParse parsed = ParseJson(text, kMaxBytes);
    // Refusing repeated member names only ever refuses more, and reads the same otherwise.
    const JsonParse strict = ParseJson(text, kMaxBytes, JsonRepeatedKeys::Refused);
    if (strict.ok() && (!parsed.ok() || *strict.value != *parsed.value)) std::abort();
    if (!parsed.ok()) {
        if (parsed.error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    const std::string written = WriteJson(*parsed.value);
    const JsonParse again = ParseJson(written, written.size());
    if (!again.ok() || *again.value != *parsed.value) std::abort();
    if (WriteJson(*again.value) != written) std::abort();
    (void)FindJsonMemberIgnoringCase(*parsed.value, "code");
    return 0;
}
