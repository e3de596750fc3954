// gin-server behind the front the repository documents: Debian's nginx started by the test on
// 127.0.0.1 with deploy/nginx/gin-limits.conf and gin-proxy.conf as they are, before a real
// gin-server on loopback; the slow-client, flood and range cases run through it. Skipped,
// saying why, where nginx is not installed or does not start.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/AuthError.h"
#include "tests/server/IdentityServerKit.h"
#include "tests/server/RawConnection.h"

extern char** environ;

namespace identity_test {

namespace {

using server_kit::RawConnection;
using server_kit::StatusOf;
using Clock = std::chrono::steady_clock;

constexpr const char* kNginx = "/usr/sbin/nginx";

// A port free right now on 127.0.0.1.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

class FrontProxyTest : public IdentityServer {
protected:
    void SetUp() override {
        if (::access(kNginx, X_OK) != 0)
            GTEST_SKIP() << "nginx is not installed (Debian package nginx): the front cannot "
                            "be started";
        IdentityServer::SetUp();
        StartNginx();
    }
    void TearDown() override {
        if (nginx_ > 0) {
            kill(nginx_, SIGTERM);
            waitpid(nginx_, nullptr, 0);
        }
        IdentityServer::TearDown();
    }
    void Configure(server::GinServerOptions& options) override {
        IdentityServer::Configure(options);
        options.trustedProxy = "127.0.0.1";
        options.auth.signUpsPerAddressPerHour = 3;
        options.keepAliveSeconds = 2;
    }

    void StartNginx() {
        const auto root = folder_ / "nginx";
        for (const char* dir : {"", "/body", "/proxy", "/fastcgi", "/uwsgi", "/scgi"})
            std::filesystem::create_directories(root.string() + dir);
        front_ = FreePort();
        const std::string deploy = std::string(GIN_SOURCE_DIR) + "/deploy/nginx/";
        const std::string r = root.string();
        std::ofstream(root / "nginx.conf")
            << "daemon off;\nmaster_process off;\nworker_processes 1;\npid " << r
            << "/nginx.pid;\nerror_log " << r << "/error.log warn;\n"
            << "events { worker_connections 512; }\nhttp {\n  access_log off;\n"
            << "  client_body_temp_path " << r << "/body;\n  proxy_temp_path " << r
            << "/proxy;\n  fastcgi_temp_path " << r << "/fastcgi;\n  uwsgi_temp_path " << r
            << "/uwsgi;\n  scgi_temp_path " << r << "/scgi;\n"
            << "  include " << deploy << "gin-limits.conf;\n"
            << "  upstream gin_server { server 127.0.0.1:" << server_->Port()
            << "; keepalive 16; }\n"
            << "  server { listen 127.0.0.1:" << front_ << "; include " << deploy
            << "gin-proxy.conf; }\n}\n";
        std::vector<std::string> args = {kNginx, "-p", r, "-c", r + "/nginx.conf"};
        std::vector<char*> argv;
        for (auto& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (posix_spawn(&nginx_, kNginx, nullptr, nullptr, argv.data(), environ) != 0) nginx_ = -1;
        // Serving once a request through it is answered.
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < deadline) {
            RawConnection probe(front_);
            if (probe.Connected() && probe.Send("GET /up HTTP/1.1\r\nHost: x\r\n\r\n") &&
                StatusOf(probe.ReceiveHead(1000)) == 404)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const std::string log = ReadFile(root / "error.log");
        GTEST_SKIP() << "nginx did not start: " << log;
    }

    int front_ = 0;
    pid_t nginx_ = -1;
};

TEST_F(FrontProxyTest, FloodsAndOversizedRequestsAreRefusedAtTheFront) {
    struct Case {
        const char* what;
        std::string request;
        int status;
    };
    const std::vector<Case> cases = {
        {"a request line of 100 KB", "GET /" + std::string(100000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"1000 header lines of 1 KB",
         "GET / HTTP/1.1\r\nHost: x\r\n" + [] {
             std::string lines;
             for (int i = 0; i < 1000; ++i) lines += "X-Flood: " + std::string(1000, 'b') + "\r\n";
             return lines;
         }(),
         400},
        {"a chunked body over 64 KiB",
         "POST /v1/identity/sign-in HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n" +
             [] {
                 std::string chunks;
                 for (int i = 0; i < 20; ++i) chunks += "1000\r\n" + std::string(4096, 'c') + "\r\n";
                 return chunks + "0\r\n\r\n";
             }(),
         413},
    };
    for (const Case& c : cases) {
        RawConnection connection(front_);
        connection.Send(c.request);
        const std::string reply = connection.Receive(3000, 1 << 16);
        EXPECT_EQ(StatusOf(reply), c.status) << c.what << ": " << reply.substr(0, 200);
    }
    // Not one of them reached gin-server.
    for (const std::string& line : LogLines())
        EXPECT_EQ(line.find("sign-in"), std::string::npos) << line;
}

TEST_F(FrontProxyTest, RangesAreNotPassedOnAndRepliesComeWhole) {
    std::string ranges = "bytes=0-0";
    for (int i = 0; i < 400; ++i) ranges += ",0-0";
    RawConnection connection(front_);
    connection.Send("GET /nothing HTTP/1.1\r\nHost: x\r\nRange: " + ranges +
                    "\r\nConnection: close\r\n\r\n");
    const std::string reply = connection.Receive(3000);
    EXPECT_EQ(StatusOf(reply), 404) << reply.substr(0, 200);
    EXPECT_EQ(reply.find("multipart/byteranges"), std::string::npos);
    EXPECT_LT(reply.size(), 2000u);
}

TEST_F(FrontProxyTest, TricklingClientsAreCutAtTheHeadTimeAndOthersAreServedMeanwhile) {
    std::vector<std::unique_ptr<RawConnection>> trickling;
    for (int i = 0; i < 40; ++i) {
        trickling.push_back(std::make_unique<RawConnection>(front_));
        trickling.back()->Send("POST /v1/identity/sign-in HTTP/1.1\r\nHost: x\r\nX-A: ");
    }
    const auto start = Clock::now();
    bool cut = false;
    while (!cut && Clock::now() - start < std::chrono::seconds(14)) {
        // Everyone else is served while they trickle.
        RawConnection other(front_);
        other.Send("GET /nothing HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
        const auto asked = Clock::now();
        ASSERT_EQ(StatusOf(other.Receive(2000)), 404);
        EXPECT_LT(Clock::now() - asked, std::chrono::seconds(2));
        for (auto& slow : trickling) slow->Send("b");
        const std::string got = trickling.front()->Receive(500);
        cut = trickling.front()->ClosedByServer() || !got.empty();
    }
    EXPECT_TRUE(cut) << "a trickling head is cut within the 10 s head time";
    EXPECT_GE(Clock::now() - start, std::chrono::seconds(9));
}

TEST_F(FrontProxyTest, GinServerCountsEachClientBehindTheFrontByItsOwnAddress) {
    const auto signUp = [&](const char* from, int i) {
        RawConnection connection(front_, from);
        const std::string body = Json{{"email", "front" + std::to_string(i) + "@mail.test"},
                                      {"password", "tiger-Lily-42"}}
                                     .dump();
        connection.Send("POST /v1/identity/accounts HTTP/1.1\r\nHost: x\r\nContent-Type: "
                        "application/json\r\nContent-Length: " +
                        std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        const auto json = Json::parse(server_kit::BodyOf(connection.Receive(5000)), nullptr, false);
        return json.is_object() ? json.value("code", -1) : -1;
    };
    for (int i = 0; i < 3; ++i) EXPECT_EQ(signUp("127.0.9.1", i), 0);
    EXPECT_EQ(signUp("127.0.9.1", 3), static_cast<int>(AuthErrorCode::TooManyRequests));
    EXPECT_EQ(signUp("127.0.9.2", 4), 0) << "another client behind the same front";
    // A client that reaches gin-server itself cannot name another address.
    RawConnection direct(server_->Port(), "127.0.9.1");
    const std::string body =
        Json{{"email", "front9@mail.test"}, {"password", "tiger-Lily-42"}}.dump();
    direct.Send("POST /v1/identity/accounts HTTP/1.1\r\nX-Real-IP: 127.0.9.7\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\n\r\n" + body);
    const auto json = Json::parse(server_kit::BodyOf(direct.Receive(5000)), nullptr, false);
    EXPECT_EQ(json.value("code", -1), static_cast<int>(AuthErrorCode::TooManyRequests));
}

}  // namespace

}  // namespace identity_test
