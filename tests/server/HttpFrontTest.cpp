// gin-server's connections under clients that do not play by the rules: oversized, trickled,
// flooding and idle ones, against a real server on 127.0.0.1 with short limits.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/IdentityServerKit.h"
#include "tests/server/RawConnection.h"

namespace {

using server_kit::RawConnection;
using server_kit::StatusOf;
using Clock = std::chrono::steady_clock;

constexpr int kRequestTimeoutMs = 600;

class HttpFrontTest : public identity_test::IdentityServer {
protected:
    void Configure(server::GinServerOptions& options) override {
        IdentityServer::Configure(options);
        options.requestTimeoutMs = kRequestTimeoutMs;
        options.writeTimeoutMs = 1000;
        options.keepAliveSeconds = 1;
        options.threads = 2;
        options.maxConnectionsPerAddress = perAddress_;
        options.stopGraceMs = 500;
    }

    // A signed-in player's ID token and the path of their record.
    std::pair<std::string, std::string> SignedInPlayer() {
        const auto reply = Post("/v1/identity/accounts",
                                {{"email", "front@mail.test"}, {"password", "tiger-Lily-42"}});
        const std::string idToken = reply.json.value("idToken", "");
        const std::string userId = reply.json["user"].value("userId", "");
        return {idToken, "/v1/cloud/Rummy_Data/" + userId};
    }

    static std::string Chunked(const std::string& body, std::size_t chunk) {
        std::string out;
        for (std::size_t at = 0; at < body.size(); at += chunk) {
            const std::string piece = body.substr(at, chunk);
            char size[32];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            out += size + piece + "\r\n";
        }
        return out + "0\r\n\r\n";
    }

    int perAddress_ = 1024;
};

TEST_F(HttpFrontTest, AChunkedBodyIsReadWholeAndOneOverTheLimitIsRefusedWhileItIsStillComing) {
    const auto [idToken, path] = SignedInPlayer();
    // A new player's record: its Player_Coins is the ledger's 200, so it is kept as sent.
    const std::string head = "POST " + path + " HTTP/1.1\r\nAuthorization: Bearer " + idToken +
                             "\r\nTransfer-Encoding: chunked\r\n\r\n";
    RawConnection small(server_->Port());
    ASSERT_TRUE(small.Send(head + Chunked(R"({"Player_Coins":"200"})", 5)));
    const std::string stored = small.Receive(2000);
    EXPECT_EQ(StatusOf(stored), 200) << stored;
    EXPECT_NE(stored.find(R"({"code":0})"), std::string::npos) << stored;

    // 64 KiB is the limit: a 10 MB record sent in chunks is refused before it has all come.
    RawConnection large(server_->Port());
    ASSERT_TRUE(large.Send(head));
    const std::string record = "{\"a\":\"" + std::string(10 << 20, 'x') + "\"}";
    std::size_t sent = 0;
    const std::string chunk = Chunked(std::string(16384, 'x'), 16384);
    const std::string oneChunk = chunk.substr(0, chunk.size() - 5);  // without the last chunk
    while (sent < record.size() && large.Send(oneChunk)) sent += 16384;
    EXPECT_LT(sent, record.size()) << "the server read the whole 10 MB";
    const std::string refusal = large.Receive(2000);
    EXPECT_EQ(StatusOf(refusal), 413) << refusal;
    EXPECT_NE(refusal.find("\"code\":413"), std::string::npos);
    const auto kept = Get(path, idToken);
    EXPECT_EQ(kept.json.value("json", ""), R"({"Player_Coins":"200"})") << kept.body;
}

TEST_F(HttpFrontTest, HeadsOutsideTheirLimitsAreRefusedAndTheConnectionClosed) {
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::vector<Case> cases = {
        {"a request line without its line break", "GET /" + std::string(100000, 'a'), 414},
        {"a header block of 1000 lines of 1 KB",
         "GET / HTTP/1.1\r\n" + [] {
             std::string lines;
             for (int i = 0; i < 1000; ++i) lines += "X-Flood: " + std::string(1000, 'b') + "\r\n";
             return lines;
         }(),
         431},
        {"a Content-Length over the limit", "POST /v1/identity/sign-in HTTP/1.1\r\n"
                                            "Content-Length: 500000000\r\n\r\n",
         413},
        {"both Content-Length and chunked",
         "POST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 4\r\n"
         "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
         400},
        {"a transfer coding other than chunked",
         "POST /v1/identity/sign-in HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501},
    };
    for (const Case& c : cases) {
        RawConnection connection(server_->Port());
        connection.Send(c.request);  // the server may refuse before it has taken all
        const std::string reply = connection.Receive(2000);
        EXPECT_EQ(StatusOf(reply), c.status) << c.what << ": " << reply.substr(0, 200);
        EXPECT_NE(reply.find("Connection: close"), std::string::npos) << c.what;
        EXPECT_TRUE(connection.ClosedByServer()) << c.what;
    }
}

TEST_F(HttpFrontTest, RangeIsIgnoredSoNoReplyIsMultipliedIntoParts) {
    const auto [idToken, path] = SignedInPlayer();
    ASSERT_EQ(PostRaw(path, "{\"a\":\"" + std::string(4000, 'x') + "\"}", idToken).Code(), 0);
    std::string ranges = "bytes=0-";
    for (int i = 0; i < 400; ++i) ranges += ",0-";
    RawConnection connection(server_->Port());
    ASSERT_TRUE(connection.Send("GET " + path + " HTTP/1.1\r\nAuthorization: Bearer " + idToken +
                                "\r\nRange: " + ranges + "\r\nConnection: close\r\n\r\n"));
    const std::string reply = connection.Receive(2000);
    EXPECT_EQ(StatusOf(reply), 200) << reply.substr(0, 200);
    EXPECT_LT(reply.size(), 5000u) << "one whole reply, not 400 parts";
    EXPECT_EQ(reply.find("multipart/byteranges"), std::string::npos);
}

TEST_F(HttpFrontTest, ATrickledRequestGets408AtItsDeadlineHoweverSteadilyItSends) {
    RawConnection trickle(server_->Port());
    const std::string request = "POST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 200\r\n\r\n";
    const auto start = Clock::now();
    std::string reply;
    for (std::size_t at = 0; at < request.size() + 200 && reply.empty(); ++at) {
        trickle.Send(at < request.size() ? request.substr(at, 1) : "x");
        reply = trickle.Receive(50);
        if (Clock::now() - start > std::chrono::seconds(5)) break;
    }
    const auto took = Clock::now() - start;
    EXPECT_EQ(StatusOf(reply), 408) << reply;
    EXPECT_GE(took, std::chrono::milliseconds(kRequestTimeoutMs));
    EXPECT_LT(took, std::chrono::milliseconds(kRequestTimeoutMs + 1000));
}

TEST_F(HttpFrontTest, SlowAndIdleClientsDoNotHoldBackAnotherClient) {
    // Two workers, 64 connections trickling their requests and 64 idle keep-alive connections.
    std::vector<std::unique_ptr<RawConnection>> others;
    for (int i = 0; i < 64; ++i) {
        others.push_back(std::make_unique<RawConnection>(server_->Port()));
        others.back()->Send("POST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 50\r\n\r\n{");
    }
    for (int i = 0; i < 64; ++i) {
        others.push_back(std::make_unique<RawConnection>(server_->Port()));
        others.back()->Send("GET /nothing HTTP/1.1\r\n\r\n");
        ASSERT_EQ(StatusOf(others.back()->ReceiveHead(2000)), 404);
    }
    const auto start = Clock::now();
    const auto reply = Get("/nothing");
    EXPECT_EQ(reply.httpStatus, 404);
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(300));
}

TEST_F(HttpFrontTest, KeepAliveServesPipelinedRequestsInOrderAndClosesWhenIdle) {
    RawConnection connection(server_->Port());
    ASSERT_TRUE(connection.Send(
        "GET /first HTTP/1.1\r\n\r\nPOST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 2\r\n"
        "\r\n{}GET /third HTTP/1.1\r\n\r\n"));
    const std::string replies = connection.Receive(500);
    const auto first = replies.find("HTTP/1.1 404");
    const auto second = replies.find("HTTP/1.1 200", first);
    const auto third = replies.find("HTTP/1.1 404", second);
    EXPECT_TRUE(first != std::string::npos && second != std::string::npos &&
                third != std::string::npos)
        << replies;
    EXPECT_FALSE(connection.ClosedByServer());
    const auto idleStart = Clock::now();
    connection.Receive(3000);
    EXPECT_TRUE(connection.ClosedByServer()) << "an idle connection is closed after 1 s";
    EXPECT_LT(Clock::now() - idleStart, std::chrono::milliseconds(2000));
}

TEST_F(HttpFrontTest, ABodyAfter100ContinueIsRead) {
    RawConnection connection(server_->Port());
    ASSERT_TRUE(connection.Send("POST /v1/identity/sign-in HTTP/1.1\r\nExpect: 100-continue\r\n"
                                "Content-Length: 2\r\nConnection: close\r\n\r\n"));
    EXPECT_EQ(connection.ReceiveHead(1000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(connection.Send("{}"));
    const std::string reply = connection.Receive(2000);
    EXPECT_EQ(StatusOf(reply), 200) << reply;
    EXPECT_NE(reply.find("MISSING_EMAIL"), std::string::npos) << reply;
}

class HttpFrontCapTest : public HttpFrontTest {
protected:
    void SetUp() override {
        perAddress_ = 3;
        HttpFrontTest::SetUp();
    }
};

TEST_F(HttpFrontCapTest, AnAddressOverItsConnectionsGets503AndOthersOfItsOwnGoOn) {
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<RawConnection>(server_->Port()));
        held.back()->Send("GET /nothing HTTP/1.1\r\n\r\n");
        ASSERT_EQ(StatusOf(held.back()->ReceiveHead(2000)), 404);
    }
    RawConnection fourth(server_->Port());
    fourth.Send("GET /nothing HTTP/1.1\r\n\r\n");
    EXPECT_EQ(StatusOf(fourth.Receive(2000)), 503);
    held.pop_back();  // one closes: room again
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Get("/nothing").httpStatus, 404);
}

TEST_F(HttpFrontTest, StopEndsWithinItsGraceWhateverTheClientsDo) {
    std::vector<std::unique_ptr<RawConnection>> clients;
    for (int i = 0; i < 20; ++i) {
        clients.push_back(std::make_unique<RawConnection>(server_->Port()));
        clients.back()->Send("POST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 9\r\n\r\n{");
    }
    // One asks for many replies and reads none of them.
    clients.push_back(std::make_unique<RawConnection>(server_->Port()));
    std::string pipelined;
    for (int i = 0; i < 2000; ++i) pipelined += "GET /nothing HTTP/1.1\r\n\r\n";
    clients.back()->Send(pipelined);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto start = Clock::now();
    server_->Stop();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1500));
}

}  // namespace
