// A deposit as a player makes it: the real gin-rummy in a virtual X display with its built-in
// gin-server, driven by the mouse and keyboard through xdotool. A new player registers and signs
// in; the lobby's SHOP and an amount make the game open the payment page with xdg-open; the
// player's browser is Debian's chromium (set up as the handler of http addresses in the test's
// own desktop settings), which loads the page and presses its Pay button; within the game's
// 5-second polling the coins arrive, credited to the player's ledger. The player quits and comes
// back: signed in by itself, the game shows the same balance.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/GameWindow.h"

namespace {

// Design canvas points (origin bottom-left) of the controls pressed.
constexpr DesignPoint kShopButton{1750, 650};
constexpr DesignPoint kFirstAmount{570, 545};  // 100 coins

const std::string kName = "Paying Player";
const std::string kEmail = "paying.player@example.com";
const std::string kPassword = "Pay-me 100 coins";

void WriteExecutable(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    ::chmod(file.c_str(), 0755);
}

// The "browser": chromium loads the page (its DOM kept in page.html), then submits the page's
// Pay form as the button does, with the page's token (the answer kept in paid.html).
std::string BrowserScript(const std::filesystem::path& out) {
    const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
    const std::string chromium =
        "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --virtual-time-budget=5000" +
        sandbox + " --user-data-dir=\"$profile\" --dump-dom";
    return "#!/bin/sh\n"
           "out='" +
           out.string() +
           "'\n"
           "profile=$(mktemp -d)\n"
           "echo \"$1\" >> \"$out/opened.txt\"\n"
           "timeout 60 " +
           chromium +
           " \"$1\" > \"$out/page.html\" 2>/dev/null\n"
           "token=$(sed -n 's/.*name=\"page\" value=\"\\([0-9A-F]*\\)\".*/\\1/p' "
           "\"$out/page.html\" | head -n 1)\n"
           "printf '<!DOCTYPE html><html><body><form method=\"post\" action=\"%s\">"
           "<input type=\"hidden\" name=\"action\" value=\"pay\">"
           "<input type=\"hidden\" name=\"page\" value=\"%s\"></form>"
           "<script>document.forms[0].submit()</script></body></html>' \"$1\" \"$token\" > "
           "\"$profile/press.html\"\n"
           "timeout 60 " +
           chromium +
           " \"file://$profile/press.html\" > \"$out/paid.html\" "
           "2>/dev/null\n"
           "rm -rf \"$profile\"\n";
}

class PaymentWindowTest : public GameWindow {
protected:
    void SetUp() override {
        Launch launch;
        launch.folderSuffix = "-payment";
        launch.tools = {"xdg-open", "chromium"};
        launch.packages = "xvfb, xdotool, xdg-utils, chromium";
        Start(launch, [this] { SetUpDesktop(); });
    }

    // http and https addresses open in the test's browser script.
    void SetUpDesktop() {
        std::filesystem::create_directories(out_ / "data" / "applications");
        WriteExecutable(out_ / "browser.sh", BrowserScript(out_));
        std::ofstream(out_ / "data" / "applications" / "gin-test-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test browser\nExec="
            << (out_ / "browser.sh").string()
            << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
        std::ofstream(out_ / "config" / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/http=gin-test-browser.desktop\n"
               "x-scheme-handler/https=gin-test-browser.desktop\n";
    }
};

}  // namespace

TEST_F(PaymentWindowTest, ThePaidCoinsArriveAndAreStillThereAfterARestart) {
    ASSERT_TRUE(WaitForLog("Success GetauthorizationKey!"));
    WaitForGame(10, 0.5);
    AcceptTheTerms();
    RegisterAndSignIn(kName, kEmail, kPassword);
    ASSERT_TRUE(WaitForLog("Coin balance loaded: 200"));
    Click(kShopButton);
    Click(kFirstAmount);

    ASSERT_TRUE(WaitForText(out_ / "paid.html", "Payment received."));
    const std::string opened = ReadFile(out_ / "opened.txt");
    EXPECT_NE(opened.find("/pay/"), std::string::npos) << opened;
    EXPECT_NE(ReadFile(out_ / "page.html").find("test payment: no money is charged"),
              std::string::npos);
    ASSERT_TRUE(WaitForLog("order success and add amont = \"100\""));
    ASSERT_TRUE(WaitForLog(" credited: 100 coins; balance 300"));
    WaitForGame(5, 0.3);  // the balance shown follows a frame later
    Picture().SavePng(out_ / "credited.png");
    EXPECT_EQ(Log().find("UnknowError"), std::string::npos) << Log();

    Restart();
    ASSERT_TRUE(WaitForLog("Loading All Save Data"));  // signed in by itself, record loaded
    ASSERT_TRUE(WaitForLog("Coin balance loaded: 300"));
    WaitForGame(5, 0.3);
    Picture().SavePng(out_ / "after-restart.png");
}
