// A new player's way in: the real gin-rummy in a virtual X display with its built-in
// gin-server, driven by mouse and keyboard through xdotool. The player registers on the
// sign-in overlay, follows the link of the verification mail the server leaves in its outbox
// folder, and signs in with the new e-mail and password; the game then enters the lobby.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "tests/e2e/GameWindow.h"

namespace {

const std::string kName = "Window Tester";
const std::string kEmail = "window.tester@example.com";
const std::string kPassword = "Tr1cky-pass word";

class SignInWindowTest : public GameWindow {
protected:
    void SetUp() override {
        Launch launch;
        launch.folderSuffix = "-signin";
        Start(launch);
    }
};

}  // namespace

TEST_F(SignInWindowTest, ANewPlayerRegistersFollowsTheMailedLinkAndSignsIntoTheLobby) {
    ASSERT_TRUE(WaitForLog("BackendHost: built-in backend at "));
    AcceptTheTerms();
    Click(kSignInButton);
    Click(kToRegister);
    TypeInto(kRegisterName, kName);
    TypeInto(kRegisterEmail, kEmail);
    TypeInto(kRegisterPassword, kPassword);
    TypeInto(kRegisterConfirm, kPassword);
    Click(kRegisterSubmit);

    const std::string mail = WaitForMail();
    ASSERT_NE(mail.find(kEmail), std::string::npos) << mail;
    std::smatch link;
    ASSERT_TRUE(std::regex_search(
        mail, link,
        std::regex(R"(http://127\.0\.0\.1:(\d+)(/v1/identity/verify-email\?token=\S+))")))
        << mail;
    httplib::Client server("127.0.0.1", std::stoi(link[1].str()));
    server.set_connection_timeout(5);
    server.set_read_timeout(5);
    const httplib::Result verified = server.Get(link[2].str());
    ASSERT_TRUE(verified) << "the verification link did not answer";
    EXPECT_EQ(verified->status, 200) << verified->body;
    const httplib::Result again = server.Get(link[2].str());
    ASSERT_TRUE(again);
    EXPECT_NE(again->status, 200) << "the link works once: " << again->body;

    WaitForGame(10, 0.5);  // the sent-mail message pops up once the answer is in
    Click(kPopupOk);
    Click(kVerifiedButton);
    TypeInto(kLoginEmail, kEmail);
    TypeInto(kLoginPassword, kPassword);
    Click(kLoginSubmit);
    ASSERT_TRUE(WaitForLog("Signed in \""));
    WaitForGame(5, 0.3);
    Picture().SavePng(out_ / "lobby.png");
    EXPECT_EQ(Log().find("Login failed"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Registration failed"), std::string::npos) << Log();
}
