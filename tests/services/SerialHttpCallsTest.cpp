// The one-call-at-a-time queue that the coin ledger and the cloud database share.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "services/HttpCoinLedger.h"
#include "services/HttpTransport.h"
#include "services/SerialHttpCalls.h"

namespace {

// A transport whose transfers end only when the test says so.
class HandTransport : public HttpTransport {
public:
    // Every request in the order it was sent. The pointers are shared with the sender, so when a
    // test calls Complete or Fail on an entry, the queue sees its own request end.
    std::vector<std::shared_ptr<HttpRequest>> sent;

    std::shared_ptr<HttpRequest> Send(HttpRequest::Method method, std::string url,
                                      std::vector<HttpRequest::Header> headers,
                                      std::string body) override {
        sent.push_back(std::make_shared<HttpRequest>(method, std::move(url), std::move(headers),
                                                     std::move(body)));
        return sent.back();
    }
    void Poll() override {}
    void WaitForActivity(int) override {}
    // Counted afresh from the requests at each call: with three sent and one of them done, the
    // result is 2.
    size_t InFlight() const override {
        size_t pending = 0;
        for (const auto& request : sent) pending += request->IsDone() ? 0 : 1;
        return pending;
    }
};

std::string HeaderOf(const HttpRequest& request, const std::string& name) {
    for (const auto& [key, value] : request.headers())
        if (key == name) return value;
    return "<none>";
}

}  // namespace

TEST(SerialHttpCalls, SendsTheNextCallOnlyOnceTheOneBeforeIsAnswered) {
    auto transport = std::make_shared<HandTransport>();
    // The base ends in a slash and the paths begin with one, yet the expected address has a single
    // slash between them.
    SerialHttpCalls calls("http://127.0.0.1:9/", [] { return std::string("id-1"); }, transport);
    std::vector<std::string> heard;
    for (const char* path : {"/a", "/b", "/c"})
        calls.Add(HttpRequest::Method::Post, path, std::string("body") + path,
                  [&heard, path](const HttpRequest& done) {
                      heard.push_back(std::string(path) + ":" + done.responseBody());
                  },
                  [&heard] { heard.push_back("unsent"); });
    EXPECT_TRUE(transport->sent.empty());  // nothing goes out inside Add
    calls.Poll();
    // A second poll while /a is still unanswered must not send /b.
    calls.Poll();
    ASSERT_EQ(transport->sent.size(), 1u);
    const HttpRequest& first = *transport->sent[0];
    EXPECT_EQ(first.url(), "http://127.0.0.1:9/a");
    EXPECT_EQ(first.body(), "body/a");
    EXPECT_EQ(HeaderOf(first, "Authorization"), "Bearer id-1");

    transport->sent[0]->Complete(200, "one");
    // One poll does both: it hands the answer to the callback of /a and sends /b.
    calls.Poll();
    EXPECT_EQ(heard, std::vector<std::string>{"/a:one"});
    ASSERT_EQ(transport->sent.size(), 2u);
    EXPECT_EQ(transport->sent[1]->url(), "http://127.0.0.1:9/b");

    // A failed transfer counts as answered: the first callback runs with an empty body, hence
    // "/b:" and not "unsent", and the queue moves on to /c.
    transport->sent[1]->Fail(0, "no route");
    calls.Poll();
    transport->sent[2]->Complete(200, "three");
    calls.Poll();
    EXPECT_EQ(heard, (std::vector<std::string>{"/a:one", "/b:", "/c:three"}));
    EXPECT_EQ(transport->sent.size(), 3u);
}

// Without a signed-in player a call is not sent and says so; the calls after it still go.
TEST(SerialHttpCalls, ACallWithoutAnIdTokenIsToldUnsentAndTheNextOneGoes) {
    auto transport = std::make_shared<HandTransport>();
    std::string token;
    // The lambda reads token by reference each time it is asked, so a change made between two
    // calls is seen.
    SerialHttpCalls calls("http://127.0.0.1:9", [&token] { return token; }, transport);
    std::vector<std::string> heard;
    calls.Add(HttpRequest::Method::Get, "/a", "", [&heard](const HttpRequest&) { heard.push_back("a"); },
              [&heard, &token] {
                  heard.push_back("a unsent");
                  // Set inside the callback, while the poll is still running. /b can go out in
                  // that same poll only if the token is asked for anew for each call.
                  token = "id-2";  // signed in meanwhile
              });
    calls.Add(HttpRequest::Method::Get, "/b", "", [&heard](const HttpRequest&) { heard.push_back("b"); },
              [&heard] { heard.push_back("b unsent"); });
    calls.Poll();
    // /b has been sent but not answered, so neither of its callbacks has run.
    EXPECT_EQ(heard, std::vector<std::string>{"a unsent"});
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_EQ(transport->sent[0]->url(), "http://127.0.0.1:9/b");
    EXPECT_EQ(transport->sent[0]->method(), HttpRequest::Method::Get);
}

// The ledger's entries leave in the order the game made them, one at a time.
TEST(SerialHttpCalls, TheCoinLedgerSendsItsEntriesOneAtATimeInOrder) {
    auto transport = std::make_shared<HandTransport>();
    HttpCoinLedger ledger("http://127.0.0.1:9", [] { return std::string("id-1"); }, transport);
    auto first = ledger.Post(LedgerEntry{LedgerEntry::kRound, "round-1", 10, std::nullopt});
    // Queued while the first entry is still waiting, so the next poll may send only round-1.
    auto second = ledger.Post(LedgerEntry{LedgerEntry::kRound, "round-2", -5, std::nullopt});
    ledger.Poll();
    ASSERT_EQ(transport->sent.size(), 1u);
    EXPECT_NE(transport->sent[0]->body().find("round-1"), std::string::npos);
    transport->sent[0]->Complete(200, R"({"code":0,"balance":210,"applied":true})");
    // The same poll settles the first entry and sends the second.
    ledger.Poll();
    EXPECT_TRUE(first->succeeded());
    // The balance is the one in the reply, not something worked out from the 10 that was posted.
    EXPECT_EQ(first->balance(), 210);
    // Its transfer has only just started, so the reply to the first entry must not settle it too.
    EXPECT_FALSE(second->IsDone());
    ASSERT_EQ(transport->sent.size(), 2u);
    EXPECT_NE(transport->sent[1]->body().find("round-2"), std::string::npos);
}
