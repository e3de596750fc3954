// The curl transport against a server of the test's own on the loopback: a reply is held in
// memory whole, so one past 1 MiB is refused the moment it passes, as a transport failure.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "services/HttpCurlTransport.h"

TEST(HttpCurlTransportTest, AReplyPastOneMebibyteFailsAsItArrivesAndIsLoggedByItsStart) {
    const engine::LogCapture log;
    constexpr size_t kMax = HttpCurlTransport::kMaxReplyBytes;
    httplib::Server server;
    // The refused reply's writer finds its client gone, and no connection is kept open: the
    // server stops at once.
    server.set_write_timeout(0, 200000);
    server.set_keep_alive_max_count(1);
    server.Get("/most", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::string(kMax, 'a'), "text/plain");
    });
    server.Get("/more", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("\x01" + std::string(kMax, 'b'), "text/plain");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&server] { server.listen_after_bind(); });
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    HttpCurlTransport transport;
    const auto most = transport.Send(HttpRequest::Method::Get, base + "/most", {}, "");
    const auto more = transport.Send(HttpRequest::Method::Get, base + "/more", {}, "");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((!most->IsDone() || !more->IsDone()) && std::chrono::steady_clock::now() < deadline) {
        transport.WaitForActivity(50);
        transport.Poll();
    }
    server.stop();
    serving.join();

    ASSERT_TRUE(most->IsDone() && more->IsDone());
    EXPECT_FALSE(most->failed()) << most->error();
    EXPECT_EQ(most->responseBody().size(), kMax);
    EXPECT_TRUE(more->failed());
    EXPECT_EQ(more->error(), "the reply is larger than 1048576 bytes");
    EXPECT_TRUE(more->responseBody().empty());
    EXPECT_TRUE(log.Contains("refused: more than 1048576 bytes"));
    EXPECT_TRUE(log.Contains("beginning \"\\x01bbbb")) << "the first bytes, escaped";
    EXPECT_FALSE(log.Contains(std::string(100, 'b'))) << "the reply is not logged whole";
}
