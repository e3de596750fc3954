#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/server/RawConnection.h"
#include "tests/server/ServerProgram.h"
#include "tests/services/TempFolder.h"

namespace {

TEST(GinServerProgramTest, PortZeroPrintsThePortTakenServesAndStopsOnSigterm) {
    TempFolder folder;
    ServerProgram program({"--listen", "127.0.0.1:0", "--db", (folder / "s.sqlite").string()});
    ASSERT_TRUE(program.WaitFor("listening on http://127.0.0.1:")) << program.Output();
    ASSERT_TRUE(program.WaitFor("\n"));
    const std::string& out = program.Output();
    // The searched text is 10 characters long, so this is the position of the port's first digit;
    // stoi stops at the first character that is not a digit.
    const size_t at = out.find("127.0.0.1:") + 10;
    const int port = std::stoi(out.substr(at));
    ASSERT_GT(port, 0);
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(10);
    const auto reply = client.Get("/nothing");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404);
    EXPECT_TRUE(program.WaitFor("GET \"/nothing\" 404 "));
    EXPECT_EQ(program.Finish(SIGTERM), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "s.sqlite"));
}

TEST(GinServerProgramTest, SigtermStopsItWithinSecondsWhileClientsTrickleAndIdle) {
    TempFolder folder;
    ServerProgram program({"--listen", "127.0.0.1:0", "--db", (folder / "s.sqlite").string(),
                           "--keep-alive", "60", "--request-timeout", "60"});
    ASSERT_TRUE(program.WaitFor("listening on http://127.0.0.1:")) << program.Output();
    ASSERT_TRUE(program.WaitFor("\n"));
    const int port = std::stoi(program.Output().substr(program.Output().find("127.0.0.1:") + 10));
    std::vector<std::unique_ptr<server_kit::RawConnection>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<server_kit::RawConnection>(port));
        clients.back()->Send(i % 2 ? "POST /v1/identity/sign-in HTTP/1.1\r\nContent-Length: 9\r\n\r\n{"
                                   : "GET /nothing HTTP/1.1\r\n\r\n");
    }
    clients.back()->ReceiveHead(2000);  // an idle keep-alive connection by now
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(program.Finish(SIGTERM), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST(GinServerProgramTest, BadArgumentsExitWithStatus2AndOneLine) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listen", "nowhere"}, {"--bogus"}, {"--db"}}) {
        ServerProgram program(args);
        EXPECT_EQ(program.Finish(), 2) << args[0];
        // rfind with position 0 matches only at the very start, so nothing may be printed before
        // the prefix.
        EXPECT_EQ(program.Output().rfind("gin-server: ", 0), 0u) << program.Output();
        EXPECT_EQ(std::count(program.Output().begin(), program.Output().end(), '\n'), 1);
    }
}

TEST(GinServerProgramTest, AnAddressThatCannotBeTakenExitsWithStatus1) {
    TempFolder folder;
    // Keeps its port bound until the test ends, so the program cannot take the same one.
    httplib::Server holder;
    const int taken = holder.bind_to_any_port("127.0.0.1");
    ASSERT_GT(taken, 0);
    ServerProgram program(
        {"--listen", "127.0.0.1:" + std::to_string(taken), "--db", (folder / "s.sqlite").string()});
    EXPECT_EQ(program.Finish(), 1);
    EXPECT_NE(program.Output().find("cannot listen on 127.0.0.1:"), std::string::npos)
        << program.Output();
}

}  // namespace
