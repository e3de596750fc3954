/*
 * Builds the server's options from defaults, environment variables and the command line, in that
 * order, so a later source overrides an earlier one. Parse walks the arguments once, using small
 * helpers for addresses, counts and the key file, and a table for the plain numeric options. Bad
 * arguments end the walk at once with an error text; conditions that involve several options are
 * checked after it. When the error is set, the options may be only partly filled and are not meant
 * to be used. Usage is a separate, hand-written text.
 */
#include "server/ServerArgs.h"

#include <arpa/inet.h>

#include <charconv>
#include <fstream>
#include <iterator>

#include "engine/LogQuote.h"

namespace server {

namespace {

// Splits at the last colon, because an IPv6 host holds colons itself: "[::1]:8080" gives host
// "::1" and port 8080. The options are written only when everything has parsed, so a failure
// leaves them as they were.
bool ParseListen(const std::string& text, GinServerOptions& options) {
    const std::size_t colon = text.rfind(':');
    // Refuses a text without a colon, one without a host (":8080") and one without a port
    // ("localhost:").
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return false;
    std::string host = text.substr(0, colon);
    if (host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    const std::string port = text.substr(colon + 1);
    int value = -1;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars stops at the first character that is no digit, so the end must be compared to
    // refuse "80x". It does accept a minus sign, which the lower bound catches, and a number too
    // large for int sets ec.
    if (ec != std::errc() || end != port.data() + port.size() || value < 0 || value > 65535)
        return false;
    options.host = host;
    options.port = value;
    return true;
}

// The key is read from a file so that it never shows in the process list; one trailing line
// break is not part of it.
std::optional<std::string> ReadKeyFile(const std::string& path) {
    // Binary mode keeps the key's bytes as they are in the file. None means the file could not be
    // opened; an empty file gives an empty key, which Parse refuses at its end.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string key(std::istreambuf_iterator<char>(in), {});
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    return key;
}

// A whole number from `least` to `most`, written in decimal digits only.
std::optional<int> ParseCount(const std::string& text, int least, int most) {
    int value = 0;
    // An empty text and a number too large for int are reported through ec, and "12x" fails
    // because the end is not reached.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < least || value > most)
        return std::nullopt;
    return value;
}

// The options that take a number: the option, its range and where it goes.
struct CountOption {
    const char* name;
    int least;
    int most;
    // A pointer to member lets one assignment in Parse serve every row. It can only name a direct
    // int member of GinServerOptions, not one inside its auth part.
    int GinServerOptions::*field;
    int scale;  // seconds on the command line, milliseconds in the options
};
// A new row is enough for Parse to accept, range-check and store an option; its line in Usage is
// written separately. A row's largest value times its scale must fit an int, as 3600 * 1000 =
// 3600000 does.
const CountOption kCountOptions[] = {
    {"--threads", 1, 256, &GinServerOptions::threads, 1},
    {"--store-connections", 1, 256, &GinServerOptions::storeConnections, 1},
    {"--max-connections", 1, 1000000, &GinServerOptions::maxConnections, 1},
    {"--max-connections-per-address", 1, 1000000, &GinServerOptions::maxConnectionsPerAddress, 1},
    {"--request-timeout", 1, 3600, &GinServerOptions::requestTimeoutMs, 1000},
    {"--keep-alive", 0, 3600, &GinServerOptions::keepAliveSeconds, 1},
};

// The pointer leads into the static table, so it stays valid; nullptr means the name is not a
// numeric option.
const CountOption* CountOptionNamed(const std::string& name) {
    for (const CountOption& option : kCountOptions)
        if (name == option.name) return &option;
    return nullptr;
}

}  // namespace

ServerArgs::Result ServerArgs::Parse(const std::vector<std::string>& args, const std::string& appId,
                                     const std::string& appKey, const Environment& environment) {
    Result result;
    GinServerOptions& options = result.options;
    options.port = 8080;
    options.keepAliveSeconds = 2;
    options.databasePath = "gin-server.sqlite";
    // The environment wins over the value passed in, and --app-id or --app-key-file further down
    // wins over both.
    options.appId = environment("GIN_APP_ID").value_or(appId);
    options.appKey = environment("GIN_APP_KEY").value_or(appKey);
    options.postgres = environment("GIN_POSTGRES").value_or("");
    // Like the key, the mail password never comes from the command line.
    options.auth.smtpPassword = environment("GIN_SMTP_PASSWORD").value_or("");
    bool dbGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Help ends the parsing here, so later arguments are not looked at, while a mistake
            // before it has already been returned as an error.
            result.help = true;
            return result;
        }
        // Verified rounds only is the default; the option is still taken for scripts that name it.
        if (arg == "--verified-rounds-only") {
            // Both switches write the same flag, so whichever is given last counts.
            options.acceptUnverifiedRounds = false;
            continue;
        }
        if (arg == "--accept-unverified-rounds") {
            options.acceptUnverifiedRounds = true;
            continue;
        }
        // This list decides which options consume the next argument. An option handled below but
        // not named here, or in the count table, would be refused as unknown.
        const bool takesValue = arg == "--listen" || arg == "--db" || arg == "--app-id" ||
                                arg == "--app-key-file" || arg == "--public-url" ||
                                arg == "--postgres" || arg == "--smtp" || arg == "--smtp-user" ||
                                arg == "--mail-from" || arg == "--outbox" ||
                                arg == "--trusted-proxy" ||
                                arg == "--sign-ups-per-address" || arg == "--log-format" ||
                                CountOptionNamed(arg) != nullptr;
        if (!takesValue) {
            result.error = "unknown argument " + engine::LogQuote(arg);
            return result;
        }
        if (i + 1 == args.size()) {
            result.error = arg + " needs a value";
            return result;
        }
        // The next argument is taken whatever it looks like: "--db --help" names a file "--help"
        // and prints no help. Advancing the index keeps the loop from reading the value as an
        // option.
        const std::string& value = args[++i];
        // The tests from here on are separate ifs rather than a chain. The option names differ, so
        // at most one of them acts on a value, and the rest fall through.
        if (arg == "--listen" && !ParseListen(value, options)) {
            result.error = "--listen takes HOST:PORT with a port from 0 to 65535, not " +
                           engine::LogQuote(value);
            return result;
        }
        if (const CountOption* count = CountOptionNamed(arg)) {
            const auto number = ParseCount(value, count->least, count->most);
            if (!number) {
                result.error = arg + " takes a whole number from " +
                               std::to_string(count->least) + " to " +
                               std::to_string(count->most) + ", not " + engine::LogQuote(value);
                return result;
            }
            // The scale turns the unit typed into the unit stored: "--request-timeout 10" stores
            // 10 * 1000 = 10000 milliseconds, while "--keep-alive 10" stores 10.
            options.*(count->field) = *number * count->scale;
        }
        if (arg == "--log-format") {
            if (value != "text" && value != "json") {
                result.error = "--log-format takes text or json, not " + engine::LogQuote(value);
                return result;
            }
            options.jsonLog = value == "json";
        }
        // Handled apart from the count table because its field lies in options.auth, which the
        // table's member pointers cannot reach.
        if (arg == "--sign-ups-per-address") {
            const auto number = ParseCount(value, 1, 1000000);
            if (!number) {
                result.error = arg + " takes a whole number from 1 to 1000000, not " +
                               engine::LogQuote(value);
                return result;
            }
            options.auth.signUpsPerAddressPerHour = *number;
        }
        if (arg == "--db") {
            options.databasePath = value;
            // The path has a default, so it cannot show by itself whether --db was given; the
            // choice of the outbox below needs to know.
            dbGiven = true;
        }
        if (arg == "--outbox") options.outboxPath = value;
        if (arg == "--trusted-proxy") {
            // Only scratch space to see whether the text parses. An in6_addr has 16 bytes, enough
            // for the 4 of an IPv4 address too. What is stored is the text as typed, so two
            // spellings of one IPv6 address stay different strings.
            in6_addr parsed{};
            if (inet_pton(AF_INET, value.c_str(), &parsed) != 1 &&
                inet_pton(AF_INET6, value.c_str(), &parsed) != 1) {
                result.error = "--trusted-proxy takes an IP address, not " + engine::LogQuote(value);
                return result;
            }
            options.trustedProxy = value;
        }
        if (arg == "--app-id") options.appId = value;
        if (arg == "--public-url") options.publicUrl = value;
        if (arg == "--postgres") options.postgres = value;
        if (arg == "--smtp") options.auth.smtpUrl = value;
        if (arg == "--smtp-user") options.auth.smtpUser = value;
        if (arg == "--mail-from") options.auth.mailFrom = value;
        if (arg == "--app-key-file") {
            // A file that cannot be read is an error, not a reason to fall back to the key from
            // the environment or the build.
            auto key = ReadKeyFile(value);
            if (!key) {
                result.error = "cannot read the key file " + engine::LogQuote(value);
                return result;
            }
            options.appKey = *key;
        }
    }
    // From here on the checks need all arguments, which makes the order of the options irrelevant.
    // They do not return, so when several fail the last one sets the message: a bad --smtp
    // together with an empty key reports the key.
    if (options.databasePath.empty() && options.postgres.empty())
        result.error = "--db needs a file name";
    // Mails and text messages go beside the database; a PostgreSQL database has no folder here,
    // and the working directory is no place for them.
    if (!options.postgres.empty() && options.outboxPath.empty()) {
        // With --postgres, an explicit --db still serves to place the outbox: "--db
        // data/gin.sqlite" gives "data/outbox". The default path does not count, as it would mean
        // the working directory.
        if (dbGiven)
            options.outboxPath = options.databasePath.parent_path() / "outbox";
        else
            result.error = "with --postgres, --outbox DIR says where mails and text messages go";
    }
    if (!options.publicUrl.empty() && options.publicUrl.back() == '/') options.publicUrl.pop_back();
    const std::string& smtp = options.auth.smtpUrl;
    if (!smtp.empty() && smtp.rfind("smtp://", 0) != 0 && smtp.rfind("smtps://", 0) != 0)
        result.error = "--smtp takes an smtp:// or smtps:// address, not " + engine::LogQuote(smtp);
    // Tested last because the values may come from the parameters, the environment, --app-id or
    // the key file; an empty one from any of these ends up here.
    if (options.appId.empty() || options.appKey.empty())
        result.error = "the application id and key must not be empty";
    return result;
}

// The defaults and ranges named in this text are typed by hand. Port 8080, gin-server.sqlite and
// the keep-alive of 2 seconds repeat values set at the top of Parse, so a change there must be
// made here too.
std::string ServerArgs::Usage() {
    return "usage: gin-server [--listen HOST:PORT] [--db FILE] [--app-id ID] "
           "[--app-key-file FILE] [--public-url URL] [--postgres CONNINFO] "
           "[--smtp URL [--smtp-user USER]] [--mail-from ADDRESS] [--outbox DIR] "
           "[--sign-ups-per-address N] [--log-format text|json] [--threads N] [--store-connections N] [--max-connections N] [--max-connections-per-address N] "
           "[--request-timeout SECONDS] [--keep-alive SECONDS] [--trusted-proxy ADDRESS] [--accept-unverified-rounds]\n"
           "  --listen HOST:PORT   address to serve on (default 127.0.0.1:8080; port 0 picks a "
           "free one)\n"
           "  --db FILE            SQLite file of tokens and orders (default gin-server.sqlite)\n"
           "  --app-id ID          application id (default: GIN_APP_ID, else the build's)\n"
           "  --app-key-file FILE  file holding the application key (default: GIN_APP_KEY, "
           "else the build's)\n"
           "  --public-url URL     base address of the payment pages in replies (default "
           "http://HOST:PORT)\n"
           "  --postgres CONNINFO  keep tokens and orders in PostgreSQL (libpq connection "
           "string, default: GIN_POSTGRES; the password belongs in PGPASSFILE) instead of --db\n"
           "  --smtp URL           send mail through this SMTP server (smtp://host:587, "
           "smtps://host); password from GIN_SMTP_PASSWORD. Default: mails and text messages "
           "are files in outbox/ beside the database\n"
           "  --smtp-user USER     SMTP user name\n"
           "  --mail-from ADDRESS  sender of the mails (default gin-rummy@localhost)\n"
           "  --outbox DIR         folder of the mails and text messages written as files "
           "(default outbox/ beside the database; needed with --postgres)\n"
           "  --sign-ups-per-address N  new e-mail accounts one address may make in an hour "
           "(default 20; more for a load test from one machine)\n"
           "  --log-format text|json  each log line as text (default) or one JSON object\n"
           "  --threads N          threads running requests (default 8)\n"
           "  --store-connections N  PostgreSQL connections, or SQLite reader connections "
           "beside the one writer (default 8)\n"
           "  --max-connections N  open connections in all (default 4096)\n"
           "  --max-connections-per-address N  open connections from one address, IPv6 by its "
           "/64 (default 1024)\n"
           "  --request-timeout SECONDS  time for a request to arrive whole (default 10)\n"
           "  --keep-alive SECONDS idle time before a connection is closed (default 2; 0 closes "
           "after each reply)\n"
           "  --trusted-proxy ADDRESS  the front proxy's address: its X-Real-IP names the "
           "client\n"
           "  --accept-unverified-rounds  credit round entries that name no game opened by "
           "POST /v1/games unchecked, answered \"verified\":false (default: refused, 123)\n";
}

}  // namespace server
