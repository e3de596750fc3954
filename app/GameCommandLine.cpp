/*
 * Takes --backend out of the arguments in one pass and hands the others, in their order, to the
 * window's own parser, which judges them last. An error ends the reading at once.
 */
#include "app/GameCommandLine.h"

#include "app/BackendHost.h"
#include "engine/LogQuote.h"

namespace {

constexpr const char* kBackendFlag = "--backend";

}  // namespace

bool GameCommandLine::Read(const std::vector<std::string>& args, std::string& error) {
    const std::string flag = kBackendFlag;
    std::vector<std::string> windowArgs;
    for (size_t i = 0; i < args.size(); ++i) {
        std::optional<std::string> value;
        if (args[i] == flag) {
            if (i + 1 >= args.size()) {
                error = flag + ": needs an address";
                return false;
            }
            // The next argument is the value whatever it looks like, so in "--backend --stats" the
            // address test gets "--stats".
            value = args[++i];
        } else if (args[i].rfind(flag + "=", 0) == 0) {
            value = args[i].substr(flag.size() + 1);
        } else {
            windowArgs.push_back(args[i]);
            continue;
        }
        // Also refuses a backend set before Read was called.
        if (backend) {
            error = flag + ": given twice";
            return false;
        }
        backend = BackendHost::BaseAddress(*value);
        if (!backend) {
            error = flag + ": must be an http or https address, got " + engine::LogQuote(*value);
            return false;
        }
    }
    return window.Parse(windowArgs, error);
}
