/*
 * Checks the parts of the server that need no running server: request signatures, query strings,
 * UTC times and command-line arguments. Signatures and times are compared with fixed literals, so
 * a change in the signed text or in a format shows up as a mismatch. Query cases come from a table
 * that runs one test per row, with refusals in a test of their own. The argument tests go through
 * `ParseArgs`, which replaces the process environment with a map. Parsers report failure through a
 * false result, an empty optional or a non-empty `error`, and the tests check those before relying
 * on the parsed values.
 */
#include <gtest/gtest.h>

#include "server/QueryString.h"
#include "server/RequestSignature.h"
#include "server/ServerArgs.h"
#include "server/UtcTime.h"

namespace server {
namespace {

// The adjacent literals join into one string. The digests expected below were computed with
// exactly this text, so changing one character of it invalidates them.
const std::string kKey =
    "hEEsxwXY7Qb7NUk6uQhp-HgZqfA1P9a1jVpuYV_-RlIYuYT6XFXWrPmQsfA7rB4x3E1uHoXsr-q-_MdtiwePDpqY3CC7"
    "bhuSgnfo8WyP6E0zNDC_zLdqSQ4=";

// Worked by hand with another HMAC implementation: the values in key order, "|", the key.
TEST(RequestSignatureTest, SignsTheNonEmptyValuesInKeyOrderFollowedByTheKey) {
    // Listed with `merchant_order_id` ahead of `amount`, while the digest takes the values in key
    // order: 100, the value of `amount`, is signed first.
    const RequestSignature::Parameters order = {{"merchant_order_id", "202612250000000001234"},
                                                {"amount", "100"},
                                                {"commodity_name", "Game Test"},
                                                {"commodity_desc", "Game Test"},
                                                {"merchant_user_id", "888"},
                                                {"merchant_username", "888"},
                                                {"merchant_user_email", "player@example.com"},
                                                {"merchant_user_addr", "888"},
                                                {"merchant_user_phone", "123456789"},
                                                {"pay_code", "WALLET"}};
    EXPECT_EQ(RequestSignature::Generate(order, kKey),
              "E9BB6FD6D64A2FFD1FD158BDA3827931CA964D51E50DC3DF7D3F8522BA5754FC");
    // `empty` has no value and adds nothing to the signed text: only abc, the separator and the
    // key are hashed.
    const RequestSignature::Parameters status = {{"oid", "abc"}, {"empty", ""}};
    EXPECT_EQ(RequestSignature::Generate(status, kKey),
              "CEDF6F8D7BDEC3C1B25E279A7F0AEF4E93F523F55E63D2F4381B302D6D33BEC4");
    EXPECT_TRUE(RequestSignature::Matches(
        status, kKey, "CEDF6F8D7BDEC3C1B25E279A7F0AEF4E93F523F55E63D2F4381B302D6D33BEC4"));
    // The first eight digits of the right signature: a matching prefix must not be accepted as a
    // match.
    EXPECT_FALSE(RequestSignature::Matches(status, kKey, "CEDF6F8D"));
}

// One row of the table. `name` becomes the suffix of the generated test's name, so it must be
// unique in the table and hold only characters GoogleTest accepts there.
struct QueryCase {
    const char* name;
    const char* target;
    QueryString::Parameters expected;
};

class QueryStringTest : public ::testing::TestWithParam<QueryCase> {};

TEST_P(QueryStringTest, ReadsParametersInOrder) {
    QueryString::Parameters parameters;
    std::string error;
    // ASSERT rather than EXPECT: after a failed parse the comparison below would say nothing
    // useful, while `error` tells the cause.
    ASSERT_TRUE(QueryString::Parse(GetParam().target, parameters, error)) << error;
    EXPECT_EQ(parameters, GetParam().expected);
}

// Pieces are split before escapes are decoded: in `k%20y=a%26b%3Dc%25` the decoded & and = stay
// inside the value, giving `a&b=c%`. Only the first = of a piece separates key from value, so
// `a=b=c` gives a the value `b=c`. Empty pieces are skipped, and a key without = gets an empty
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueryStringTest,
    ::testing::Values(QueryCase{"NoQuery", "/v1/x", {}},
                      QueryCase{"Plain", "/x?oid=abc&sign=DEF", {{"oid", "abc"}, {"sign", "DEF"}}},
                      QueryCase{"Escapes", "/x?k%20y=a%26b%3Dc%25", {{"k y", "a&b=c%"}}},
                      QueryCase{"PlusIsItself", "/x?v=a+b%2Bc", {{"v", "a+b+c"}}},
                      QueryCase{"Utf8", "/x?name=%C3%A9t%C3%A9", {{"name", "\xC3\xA9t\xC3\xA9"}}},
                      QueryCase{"EmptyPiecesAndValues", "/x?&a=&&b&", {{"a", ""}, {"b", ""}}},
                      QueryCase{"ValueWithEquals", "/x?a=b=c", {{"a", "b=c"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryStringRefusalTest, BrokenEscapesAndRepeatedKeysAreRefused) {
    // In order: an escape with no digits, with one digit, with a digit that is not hexadecimal, a
    // broken escape in a key, and a key given twice.
    for (const char* target : {"/x?a=%", "/x?a=%4", "/x?a=%G1", "/x?%zz=1", "/x?a=1&a=2"}) {
        QueryString::Parameters parameters;
        std::string error;
        EXPECT_FALSE(QueryString::Parse(target, parameters, error)) << target;
        EXPECT_FALSE(error.empty());
    }
}

TEST(UtcTimeTest, ReadsAndWritesTheTimeOfAMerchantOrderIdAndWritesIso8601) {
    // Seventeen digits: year, month, day, hour, minute, second and three of milliseconds.
    EXPECT_EQ(UtcTime::FromCompactDigits("20261225000000000"), 1798156800000);
    EXPECT_EQ(UtcTime::FromCompactDigits("20240229235959999"), 1709251199999);
    // February 29 outside a leap year, month 13, hour 24, one digit too few, a letter as the last
    // of seventeen characters, and minute 60.
    for (const char* bad : {"20230229000000000", "20261325000000000", "20261225240000000",
                            "2026122500000000", "2026122500000000x", "20261225006000000"})
        EXPECT_FALSE(UtcTime::FromCompactDigits(bad)) << bad;
    EXPECT_EQ(UtcTime::CompactDigits(1709251199999), "20240229235959999");
    // Seven milliseconds are padded to 007, which keeps the text at seventeen digits.
    EXPECT_EQ(UtcTime::CompactDigits(1798156800007), "20261225000000007");
    EXPECT_EQ(UtcTime::Iso8601(1798156800000), "2026-12-25T00:00:00Z");
    // The 999 milliseconds are dropped, not rounded up to the next second.
    EXPECT_EQ(UtcTime::Iso8601(1709251199999), "2024-02-29T23:59:59Z");
}

// Parses with fixed build credentials and only the variables in `environment`, so the results do
// not depend on the variables set where the tests run.
ServerArgs::Result ParseArgs(const std::vector<std::string>& args,
                             std::map<std::string, std::string> environment = {}) {
    return ServerArgs::Parse(args, "build-id", "build-key",
                             [environment](const std::string& name) -> std::optional<std::string> {
                                 const auto found = environment.find(name);
                                 // An absent variable gives nullopt, which keeps it distinct from
                                 // one set to an empty string.
                                 if (found == environment.end()) return std::nullopt;
                                 return found->second;
                             });
}

TEST(ServerArgsTest, DefaultsToLoopbackAndTheBuildsCredentials) {
    const auto result = ParseArgs({});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.options.host, "127.0.0.1");
    EXPECT_EQ(result.options.port, 8080);
    EXPECT_EQ(result.options.keepAliveSeconds, 2) << "a server for many clients keeps them";
    EXPECT_EQ(result.options.appId, "build-id");
    EXPECT_EQ(result.options.appKey, "build-key");
    // The flag wins over the environment, and the environment over the build: `--app-id` beats
    // `GIN_APP_ID`, while the key, with no flag, comes from `GIN_APP_KEY`. The brackets around an
    // IPv6 host are removed.
    const auto deployed =
        ParseArgs({"--listen", "[::1]:0", "--db", "/tmp/x.sqlite", "--app-id", "mine"},
                  {{"GIN_APP_KEY", "env-key"}, {"GIN_APP_ID", "env-id"}});
    ASSERT_TRUE(deployed.error.empty()) << deployed.error;
    EXPECT_EQ(deployed.options.host, "::1");
    EXPECT_EQ(deployed.options.port, 0);
    EXPECT_EQ(deployed.options.databasePath, "/tmp/x.sqlite");
    EXPECT_EQ(deployed.options.appId, "mine");
    EXPECT_EQ(deployed.options.appKey, "env-key");
}

TEST(ServerArgsTest, RefusesWhatItCannotUse) {
    // Covers a missing value, a missing or empty port, ports out of range or with trailing
    // letters, an unknown option, empty values, an unreadable key file and a stray word.
    const std::vector<std::vector<std::string>> bad = {{"--listen"},
                                                       {"--listen", "8080"},
                                                       {"--listen", "127.0.0.1:"},
                                                       {"--listen", "h:70000"},
                                                       {"--listen", "h:-1"},
                                                       {"--listen", "h:8x"},
                                                       {"--port", "1"},
                                                       {"--db", ""},
                                                       {"--app-key-file", "/no/such/file"},
                                                       {"--app-id", ""},
                                                       {"extra"}};
    for (const auto& args : bad) {
        const auto result = ParseArgs(args);
        EXPECT_FALSE(result.error.empty()) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
    EXPECT_TRUE(ParseArgs({"--help"}).help);
}

TEST(ServerArgsTest, ConnectionLimitsAndTimesAreReadInTheirRanges) {
    const auto result =
        ParseArgs({"--threads", "3", "--max-connections", "100", "--max-connections-per-address",
                   "7", "--request-timeout", "4", "--keep-alive", "0", "--store-connections",
                   "5", "--sign-ups-per-address", "500"});
    ASSERT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.options.threads, 3);
    EXPECT_EQ(result.options.storeConnections, 5);
    EXPECT_EQ(result.options.auth.signUpsPerAddressPerHour, 500);
    EXPECT_EQ(result.options.maxConnections, 100);
    EXPECT_EQ(result.options.maxConnectionsPerAddress, 7);
    // The option is given in seconds and stored in milliseconds: 4 becomes 4000.
    EXPECT_EQ(result.options.requestTimeoutMs, 4000);
    EXPECT_EQ(result.options.keepAliveSeconds, 0);
    EXPECT_EQ(ParseArgs({"--trusted-proxy", "::1"}).options.trustedProxy, "::1");
    // Zero is refused for these counts and for the request timeout, though `--keep-alive` accepts
    // it above. The proxy must be an address, not a name.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--threads", "0"},
                                                                  {"--threads", "2x"},
                                                                  {"--max-connections", "-5"},
                                                                  {"--request-timeout", "0"},
                                                                  {"--store-connections", "0"},
                                                                  {"--sign-ups-per-address", "0"},
                                                                  {"--keep-alive", "1.5"},
                                                                  {"--trusted-proxy", "nginx"}})
        EXPECT_FALSE(ParseArgs(args).error.empty()) << args[0] << " " << args[1];
}

TEST(ServerArgsTest, TheOutboxIsBesideTheDatabaseOrWhereToldNeverTheWorkingDirectory) {
    // With a database file and no `--outbox`, the path is left empty here.
    EXPECT_EQ(ParseArgs({"--db", "/srv/gin/s.sqlite"}).options.outboxPath, "");
    EXPECT_EQ(ParseArgs({"--postgres", "dbname=gin", "--outbox", "/srv/gin/mail"}).options.outboxPath,
              "/srv/gin/mail");
    // `--db` still counts beside `--postgres`: its folder, /srv/gin, gives the outbox its place.
    EXPECT_EQ(ParseArgs({"--postgres", "dbname=gin", "--db", "/srv/gin/s.sqlite"})
                  .options.outboxPath,
              "/srv/gin/outbox");
    // With PostgreSQL and neither `--db` nor `--outbox` there is no folder to derive the outbox
    // from, so parsing fails, whether the database was named by flag or by `GIN_POSTGRES`.
    EXPECT_FALSE(ParseArgs({"--postgres", "dbname=gin"}).error.empty());
    EXPECT_FALSE(ParseArgs({}, {{"GIN_POSTGRES", "dbname=gin"}}).error.empty());
}

}  // namespace
}  // namespace server
