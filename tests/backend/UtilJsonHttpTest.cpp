/*
 * Checks how UtilJsonHttp builds its four request forms and how it turns each reply into one call
 * on the caller's receiver: Success, Fail or Unanswered. A test sends through a BackendScene, runs
 * frames with Settle until the replies are handled, then compares what the stub backend recorded
 * with what the receiver got. Where the stub is too polite, a raw loopback socket shows the exact
 * header bytes or stays silent to force a timeout. Several tests capture the log to make sure that
 * tokens, keys and signatures stay out of it. The last test covers FailPubDo, which sorts failure
 * codes into common ones and the rest.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <string>

#include "backend/FailPubDo.h"
#include "engine/Log.h"
#include "services/Hmac.h"
#include "tests/backend/BackendScene.h"

namespace {

using Rule = UtilJsonHttp::ResultRule;
using Parameters = UtilJsonHttp::Parameters;

const char* const kPath = "/api/thing";

// Sends one request of the form that applies `rule` to kPath.
void SendWithRule(BackendScene& s, Rule rule, std::shared_ptr<RecordingReceiver> receiver) {
    // Each rule is reached through the form that applies it: A by the plain GET, B by the plain
    // POST and C by the signed POST. The signed GET is not reached from here, so tests of that
    // form send it themselves.
    switch (rule) {
        case Rule::A:
            s.http->SendGet(kPath, receiver);
            break;
        case Rule::B:
            s.http->SendPost(kPath, {{"x", "1"}}, receiver);
            break;
        case Rule::C:
            s.http->SendSignedPost(kPath, {{"x", "1"}},
                                                                           receiver);
            break;
    }
}

// One reply body under one rule. The field expected holds the name of the receiver operation that
// must be called, as RecordingReceiver writes it into calls.
struct RuleCase {
    const char* name;
    Rule rule;
    const char* body;
    const char* expected;
};

class ResultRules : public ::testing::TestWithParam<RuleCase> {};

}  // namespace

// Success hands over the reply as the raw text that arrived, while Fail hands over the parsed
// JSON, so the two branches compare different members of the receiver.
TEST_P(ResultRules, PickTheReceiversOperationFromTheCode) {
    const RuleCase& c = GetParam();
    BackendScene s;
    s.backend.AnswerJson(kPath, c.body);
    auto receiver = std::make_shared<RecordingReceiver>();
    SendWithRule(s, c.rule, receiver);
    s.Settle();
    // Comparing the whole list also catches a receiver that is called twice or not at all. It is
    // an ASSERT because the checks below mean nothing after a wrong call.
    ASSERT_EQ(receiver->calls, std::vector<std::string>{c.expected}) << c.body;
    if (std::string(c.expected) == "Success") {
        EXPECT_EQ(receiver->result, c.body);
    } else {
        EXPECT_EQ(receiver->failJson, Json::parse(c.body));
    }
}

// Rule A takes 0 or a missing code as success and fails on 200 and on a code that is not a number.
// Rule B succeeds for every body listed, even code 401. Rule C accepts 0, 200 and a missing code,
// and finds the member whatever its case, so "Code":7 fails. The case names become part of the
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Codes, ResultRules,
    ::testing::Values(RuleCase{"A_Code0", Rule::A, R"({"code":0})", "Success"},
                      RuleCase{"A_Code200", Rule::A, R"({"code":200})", "Fail"},
                      RuleCase{"A_Code500", Rule::A, R"({"code":500,"msg":"no"})", "Fail"},
                      RuleCase{"A_NoCode", Rule::A, R"({"data":1})", "Success"},
                      RuleCase{"A_CodeNotANumber", Rule::A, R"({"code":"x"})", "Fail"},
                      RuleCase{"B_Code0", Rule::B, R"({"code":0})", "Success"},
                      RuleCase{"B_Code200", Rule::B, R"({"code":200})", "Success"},
                      RuleCase{"B_Code401", Rule::B, R"({"code":401})", "Success"},
                      RuleCase{"B_NoCode", Rule::B, R"({})", "Success"},
                      RuleCase{"C_Code0", Rule::C, R"({"code":0})", "Success"},
                      RuleCase{"C_Code200", Rule::C, R"({"code":200})", "Success"},
                      RuleCase{"C_Code401", Rule::C, R"({"code":401})", "Fail"},
                      RuleCase{"C_NoCode", Rule::C, R"({"message":"ok"})", "Success"},
                      RuleCase{"C_CodeCaseIgnored", Rule::C, R"({"Code":7})", "Fail"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UtilJsonHttp, AnHttpErrorStatusIsAnUnknownErrorWhateverTheBodySays) {
    for (Rule rule : {Rule::A, Rule::B, Rule::C}) {
        BackendScene s;
        // Code 0 would be a success under all three rules, so only the HTTP status can be the
        // reason for Unanswered.
        s.backend.AnswerJson(kPath, R"({"code":0})", 500);
        auto receiver = std::make_shared<RecordingReceiver>();
        SendWithRule(s, rule, receiver);
        s.Settle();
        ASSERT_EQ(receiver->calls, std::vector<std::string>{"Unanswered"});
        EXPECT_NE(receiver->error.find("500"), std::string::npos) << receiver->error;
    }
}

// A redirect page, an error page or a cut reply still ends the request for its caller.
TEST(UtilJsonHttp, AReplyThatIsNotAJsonObjectIsAnUnknownErrorAndALogLine) {
    // In turn: a page of HTML, valid JSON that is not an object, an empty reply, and an object cut
    // off before its closing brace. Each is tried under each rule in a new scene, so the
    // receiver's list holds one call.
    for (const char* body : {"<html>oops</html>", "[1,2]", "", "{\"code\":0"}) {
        for (Rule rule : {Rule::A, Rule::B, Rule::C}) {
            BackendScene s;
            s.backend.AnswerJson(kPath, body);
            engine::LogCapture log;
            auto receiver = std::make_shared<RecordingReceiver>();
            SendWithRule(s, rule, receiver);
            s.Settle();
            EXPECT_EQ(receiver->calls, std::vector<std::string>{"Unanswered"}) << body;
            EXPECT_TRUE(log.Contains("is not a JSON object")) << body;
        }
    }
}

TEST(UtilJsonHttp, AnUnreachableBackendIsAnUnknownError) {
    BackendScene s;
    {
        // This stub exists only to lend its address. It is destroyed at the end of the block,
        // before the request is sent, so that nobody answers there.
        BackendStub gone;
        s.http->mainDomain = gone.url();
    }
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendGet(kPath, receiver);
    s.Settle();
    ASSERT_EQ(receiver->calls, std::vector<std::string>{"Unanswered"});
    EXPECT_FALSE(receiver->error.empty());
}

// A listening loopback port that answers nothing by itself: connections wait in its backlog.
class LoopbackListener {
public:
    // The port is left at 0 in the zeroed address, so the system picks a free one at bind, and
    // getsockname reads it back for url(). Only the loopback address is bound. Because the socket
    // listens, a client can connect and send its request before anyone calls accept.
    LoopbackListener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 8);
        // getsockname reads this as the room available and writes back the size used, so it must
        // be set before the call.
        socklen_t length = sizeof address;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~LoopbackListener() { ::close(fd_); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Takes one connection, keeps the bytes of its request head and answers {"code":0}.
    std::string AnswerOne() {
        // accept blocks until a client connects, so a caller that also has to run the scene's
        // frames must call this from another thread.
        const int client = ::accept(fd_, nullptr, nullptr);
        std::string head;
        char buffer[4096];
        // One recv may return only part of the head, so bytes are gathered until the blank line
        // that ends it. A result of 0 or less means that the client closed or the read failed.
        while (head.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            head.append(buffer, static_cast<size_t>(n));
        }
        // The Content-Length of 10 is the exact size of {"code":0} and has to change along with
        // the body.
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nConnection: close\r\n\r\n{\"code\":0}";
        ::send(client, reply.data(), reply.size(), 0);
        ::close(client);
        // The line break of the last header is kept and only the blank line is dropped, so every
        // header can be found as a whole line between two line breaks.
        return head.substr(0, head.find("\r\n\r\n") + 2);
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(UtilJsonHttp, ABackendThatNeverAnswersTimesOutAsAnUnknownError) {
    // The transport gets options of its own here, so that a request nobody answers ends by itself
    // within the test.
    BackendScene s(false, HttpCurlTransport::Options{200, 300});
    LoopbackListener silent;
    s.http->mainDomain = silent.url();
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendGet(kPath, receiver);
    s.Settle();
    ASSERT_EQ(receiver->calls, std::vector<std::string>{"Unanswered"});
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(receiver->error.find("imed out"), std::string::npos) << receiver->error;
}

TEST(UtilJsonHttp, RequestsNeverFinishInsideTheFrameThatSentThem) {
    BackendScene s;
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendGet(kPath, receiver);
    // No frame has run since the send, so the receiver must not have been called yet. Callers can
    // therefore finish their own set-up after sending without being interrupted by the reply.
    EXPECT_TRUE(receiver->calls.empty());
    EXPECT_EQ(s.transport->InFlight(), 1u);
    s.Settle();
    EXPECT_EQ(receiver->calls.size(), 1u);
}

TEST(UtilJsonHttp, TheFourFormsBeforeAnyTokenCarryAnEmptyToken) {
    // No token is stored in this scene, so the bearer forms have nothing to put after the word
    // Bearer.
    BackendScene s;
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendGet("/a", receiver);
    s.http->SendPost("/b", {{"app_id", "i"}, {"app_key", "k"}},
                                                       receiver);
    s.http->SendSignedPost("/c", {{"b", "2"}, {"a", "1"}},
                                                                   receiver);
    s.http->SendSignedGet("/d", {{"oid", "V1"}},
                                                                      receiver);
    s.Settle();
    ASSERT_EQ(s.backend.Requests().size(), 4u);

    const auto a = s.backend.RequestsTo("/a").at(0);
    EXPECT_EQ(a.method, "GET");
    EXPECT_EQ(a.target, "/a");
    EXPECT_EQ(a.body, "");
    EXPECT_EQ(a.Header("Content-Type"), "application/json");

    const auto b = s.backend.RequestsTo("/b").at(0);
    EXPECT_EQ(b.method, "POST");
    EXPECT_EQ(b.body, R"({"app_id":"i","app_key":"k"})");
    EXPECT_EQ(b.Header("Content-Type"), "application/json");
    // A server reads "Bearer " without its trailing white space (the wire is checked below).
    EXPECT_EQ(b.Header("Authorization"), "Bearer");

    // The signed text is the value of a, then that of b, then the key, joined by bars: 1|2|key.
    // The parameters were passed with b first, so their order in the call does not decide the
    // order in the signature.
    const std::string signC = HmacSha256UpperHex(BackendScene::kAppKey,
                                                 std::string("1|2|") + BackendScene::kAppKey);
    const auto c = s.backend.RequestsTo("/c").at(0);
    EXPECT_EQ(c.method, "POST");
    // The body, unlike the signed text, keeps the order in which the parameters were given and has
    // sign added at the end.
    EXPECT_EQ(c.body, R"({"b":"2","a":"1","sign":")" + signC + R"("})");
    EXPECT_EQ(c.Header("Authorization"), "Bearer");

    const std::string signD = HmacSha256UpperHex(BackendScene::kAppKey,
                                                 std::string("V1|") + BackendScene::kAppKey);
    const auto d = s.backend.RequestsTo("/d").at(0);
    EXPECT_EQ(d.method, "GET");
    // The signed GET carries its parameters and the signature in the query and leaves the body
    // empty.
    EXPECT_EQ(d.target, "/d?oid=V1&sign=" + signD);
    EXPECT_EQ(d.body, "");
    EXPECT_EQ(d.Header("Content-Type"), "application/json");
    EXPECT_EQ(d.Header("Authorization"), "Bearer");
}

TEST(UtilJsonHttp, OnTheWireTheEmptyTokenIsAnEmptyHeaderOrBearerAndASpace) {
    for (Rule rule : {Rule::A, Rule::B}) {
        BackendScene s;
        // The stub's header reading drops trailing white space, so only the raw bytes can tell an
        // empty value from a Bearer followed by a space.
        LoopbackListener raw;
        s.http->mainDomain = raw.url();
        auto receiver = std::make_shared<RecordingReceiver>();
        // The answer is given on a second thread because accept and recv block, while Settle has
        // to run frames on this one. Calling get() afterwards waits for that thread and hands over
        // the head it read.
        std::future<std::string> answered =
            std::async(std::launch::async, [&raw] { return raw.AnswerOne(); });
        SendWithRule(s, rule, receiver);
        s.Settle();
        const std::string head = answered.get();
        EXPECT_EQ(receiver->calls, std::vector<std::string>{"Success"});
        EXPECT_NE(head.find("\r\nContent-Type: application/json\r\n"), std::string::npos) << head;
        // Rule A stands for SendGet, which sends the bare token and so an empty header. Rule B
        // stands for SendPost, which puts "Bearer " in front and so leaves a space at the end.
        const std::string expected =
            rule == Rule::A ? "\r\nAuthorization:\r\n" : "\r\nAuthorization: Bearer \r\n";
        EXPECT_NE(head.find(expected), std::string::npos) << head;
    }
}

TEST(UtilJsonHttp, AStoredTokenIsCarriedBareByGetAndAsBearerByTheOthers) {
    BackendScene s;
    s.author->SetAuthorizationValue("tok-123");
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendGet("/a", receiver);
    // An empty object is a valid set of parameters for a POST.
    s.http->SendPost("/b", Parameters::object(), receiver);
    s.http->SendSignedGet("/d", {{"oid", "1"}},
                                                                      receiver);
    s.Settle();
    // SendGet sends the token as it is, without the word Bearer that the other forms put before
    // it.
    EXPECT_EQ(s.backend.RequestsTo("/a").at(0).Header("Authorization"), "tok-123");
    EXPECT_EQ(s.backend.RequestsTo("/b").at(0).Header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(s.backend.RequestsTo("/d").at(0).Header("Authorization"), "Bearer tok-123");
}

TEST(UtilJsonHttp, QueryValuesArePercentEncodedAndSignedRaw) {
    BackendScene s;
    // The value mixes a space, characters with a meaning in a query, a two-byte UTF-8 letter and
    // the four marks that need no encoding.
    const std::string raw = "a b&c=d+e%f/\xC3\xBC~._-";
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendSignedGet("/d", {{"oid", raw}},
                                                                      receiver);
    s.Settle();
    // The signature covers the raw value, not its encoded form, so a server that decodes the query
    // first computes the same one.
    const std::string sign =
        HmacSha256UpperHex(BackendScene::kAppKey, raw + "|" + BackendScene::kAppKey);
    const auto d = s.backend.RequestsTo("/d").at(0);
    // The space becomes %20 and not +, the letter becomes %C3%BC byte by byte, and ~._- stay as
    // they are.
    EXPECT_EQ(d.target, "/d?oid=a%20b%26c%3Dd%2Be%25f%2F%C3%BC~._-&sign=" + sign);
}

TEST(UtilJsonHttp, ParametersThatCannotBeSignedAreRefusedBeforeAnythingIsSent) {
    BackendScene s;
    engine::LogCapture log;
    auto receiver = std::make_shared<RecordingReceiver>();
    // A parameter already named sign would clash with the signature that is added under that name.
    s.http->SendSignedPost(
        "/c", {{"a", "1"}, {"sign", "mine"}}, receiver);
    // A null value has no text that could go into the signature.
    s.http->SendSignedGet("/d", {{"oid", nullptr}},
                                                                      receiver);
    s.Settle();
    EXPECT_TRUE(s.backend.Requests().empty());
    // The caller hears it, as of any request that ended.
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Unanswered", "Unanswered"}));
    EXPECT_TRUE(log.Contains("duplicate key"));
    EXPECT_TRUE(log.Contains("cannot be signed"));
}

TEST(UtilJsonHttp, SecretsNeverReachTheLog) {
    BackendScene s;
    s.author->SetAuthorizationValue("tok-SECRET-1");
    s.author->SetRefreshTokenAuthorizationValue("refresh-SECRET-2");
    // A careless backend that echoes what it got.
    s.backend.Answer("/c", [](const BackendStub::Recorded& r) {
        // Dumping the recorded body as a JSON string escapes its quotes, so the echo is still a
        // valid JSON object and reaches the code that logs replies.
        return BackendStub::Reply{200, R"({"code":0,"echo":)" + Json(r.body).dump() +
                                           R"(,"auth":")" + r.Header("Authorization") + "\"}"};
    });
    // The echoed target holds the signature of this request, which must not be logged either.
    s.backend.Answer("/d", [](const BackendStub::Recorded& r) {
        return BackendStub::Reply{200, R"({"code":0,"target":)" +
                                           Json(r.target).dump() + "}"};
    });
    s.backend.AnswerJson("/b", R"({"access_token":"tok-SECRET-1"})");
    engine::LogCapture log;
    auto receiver = std::make_shared<RecordingReceiver>();
    // The key and the refresh token are also sent as plain parameters, so they could leak from the
    // request as well as from the echoed reply.
    s.http->SendSignedPost(
        "/c", {{"key", BackendScene::kAppKey}, {"r", "refresh-SECRET-2"}}, receiver);
    s.http->SendSignedGet("/d", {{"oid", "7"}},
                                                                      receiver);
    s.http->SendPost("/b", Parameters::object(), receiver);
    s.Settle();
    ASSERT_EQ(receiver->calls.size(), 3u);
    // The signature is computed again here because it is not a fixed text: it is searched for in
    // the log like the other secrets.
    const std::string signD = HmacSha256UpperHex(BackendScene::kAppKey,
                                                 std::string("7|") + BackendScene::kAppKey);
    for (const auto& line : log.Lines()) {
        for (const std::string& secret : {std::string("tok-SECRET-1"), std::string("refresh-SECRET-2"),
                                         std::string(BackendScene::kAppKey), signD})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    }
    // Without this check the test would also pass if nothing had been logged at all; it proves
    // that a secret was met and blanked.
    EXPECT_TRUE(log.Contains("[hidden]"));
}

// A reply is logged by its size and first bytes, escaped, so a long or hostile reply can neither
// flood the log nor start a line of its own; the merchant token's reply only by its size.
TEST(UtilJsonHttp, AReplyIsLoggedByItsSizeAndItsFirstBytesEscaped) {
    BackendScene s;
    // A raw line break between members: valid JSON, and it must not break the log line.
    const std::string body = "{\"code\":0,\n\"pad\":\"" + std::string(8000, 'p') + "\"}";
    s.backend.AnswerJson("/a", body);
    s.backend.AnswerJson("/b", R"({"access_token":"merchant-token-abc"})");
    engine::LogCapture log;
    auto receiver = std::make_shared<RecordingReceiver>();
    auto tokenReceiver = std::make_shared<RecordingReceiver>();
    s.http->SendSignedPost("/a", {{"x", "1"}}, receiver);
    s.http->SendPost("/b", Parameters::object(), tokenReceiver);
    s.Settle();
    ASSERT_EQ(receiver->calls, std::vector<std::string>{"Success"});
    ASSERT_EQ(tokenReceiver->calls, std::vector<std::string>{"Success"});
    EXPECT_EQ(receiver->result, body);  // the caller still gets the whole reply
    std::vector<std::string> replied;  // in the order the replies arrived
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
        // The reply holds 8000 of these letters, so a run of 100 in one line would mean that far
        // more than its beginning was logged.
        EXPECT_EQ(line.text.find(std::string(100, 'p')), std::string::npos);
        EXPECT_EQ(line.text.find("merchant-token-abc"), std::string::npos) << line.text;
        if (line.text.find(" replied ") != std::string::npos) replied.push_back(line.text);
    }
    ASSERT_EQ(replied.size(), 2u);
    // Two requests are under way together and may be answered in either order, so the lines are
    // swapped if needed to put the one for /a first.
    if (replied[0].find("\"/b\"") != std::string::npos) std::swap(replied[0], replied[1]);
    // The body has 8020 bytes: 18 before the padding, 8000 letters and 2 at the end. The line
    // break after the first member must appear as a backslash and an n, not as a real break.
    EXPECT_NE(replied[0].find("\"/a\" replied " + std::to_string(body.size()) +
                              " bytes, beginning \"{\\\"code\\\":0,\\n\\\"pad"),
              std::string::npos)
        << replied[0];
    EXPECT_LT(replied[0].size(), 200u);
    // The token reply is 37 bytes long, and its line must stop at the size without showing how the
    // reply begins.
    EXPECT_NE(replied[1].find("\"/b\" replied 37 bytes"), std::string::npos) << replied[1];
    EXPECT_EQ(replied[1].find("beginning"), std::string::npos) << replied[1];
}

// A secret that starts inside the logged bytes and runs past them is still blanked.
TEST(UtilJsonHttp, ASecretAcrossTheEndOfTheLoggedBytesIsBlanked) {
    BackendScene s;
    // The token is long and starts 18 bytes into the reply. If the reply were cut first and
    // searched afterwards, the piece left over would no longer match the whole token and would
    // stay readable.
    const std::string token(120, 'T');
    s.author->SetAuthorizationValue(token);
    s.backend.AnswerJson("/a", "{\"code\":0,\"echo\":\"" + token + "\"}");
    engine::LogCapture log;
    auto receiver = std::make_shared<RecordingReceiver>();
    s.http->SendGet("/a", receiver);
    s.Settle();
    ASSERT_EQ(receiver->calls, std::vector<std::string>{"Success"});
    // Looking for four letters instead of the full token also finds a fragment of it.
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find("TTTT"), std::string::npos) << line.text;
    EXPECT_TRUE(log.Contains("[hidden]"));
}

// One parsed failure and what must come of it. A null logLine means that nothing at all may be
// logged.
struct FailCase {
    const char* body;
    bool common;
    const char* logLine;
};

TEST(FailPubDo, RecognisesTheCommonCodes) {
    // Codes 400, 406 and 1004003000 share one message, and 401 has its own. 407 counts as common
    // but logs nothing, so the result cannot be told from the log alone. 500 and a missing code
    // are left to the caller.
    const FailCase cases[] = {
        {R"({"code":400})", true, "Login name or psd error!"},
        {R"({"code":401})", true, "User notLogin Show Login UI!"},
        {R"({"code":406})", true, "Login name or psd error!"},
        {R"({"code":407})", true, nullptr},
        {R"({"code":1004003000})", true, "Login name or psd error!"},
        {R"({"code":500})", false, nullptr},
        {R"({})", false, nullptr},
    };
    for (const FailCase& c : cases) {
        // The capture is new for each case and starts before the call, so lines of an earlier code
        // cannot satisfy or spoil this one.
        engine::LogCapture log;
        EXPECT_EQ(FailPubDo::IsCommonFailure(Json::parse(c.body)), c.common) << c.body;
        if (c.logLine) {
            EXPECT_TRUE(log.Contains(c.logLine)) << c.body;
        } else {
            EXPECT_TRUE(log.Lines().empty()) << c.body;
        }
    }
}
