/*
 * Runs the game's sign-in, record and coins against a real server in the same process, from
 * registration to a restart and a full disk. A test launches the game with StartGame, acts through
 * its screens and waits in frames until a popup, a status or a log line shows that the answer has
 * come. Some tests also talk to the server directly with Post and Get, to prepare accounts or to
 * see what it really holds. Codes and links are taken from the server's outbox, as a player would
 * take them from a message. Launches within a test share the server's data and the protected
 * store, which is how one can follow on from another.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/SettingsFile.h"
#include "services/LedgerEntry.h"
#include "tests/account/ServerSignInKit.h"
#include "tests/support/FullDisk.h"

namespace {

const std::string kPassword = "tiger-Lily-42";

}  // namespace

TEST_F(ServerSignIn, RegisterVerifyThroughTheOutboxLinkThenLoginLoadsTheRecord) {
    Launch game = StartGame();
    engine::LogCapture log;
    game->Register("Ann", "ann@mail.test", kPassword, kPassword, 0);
    ASSERT_TRUE(PopupSays(*game, "Verification email sent to ann@mail.test")) << game->popup();
    EXPECT_TRUE(game->auth->Email_Verification_Panel->activeSelf());
    // Opening the link is what verifies the address. The login below depends on it: an unverified
    // account is sent back to the verification panel.
    ASSERT_EQ(Get(LatestLinkTarget()).httpStatus, 200);

    game->Login("ann@mail.test", kPassword, 0);
    ASSERT_TRUE(PopupSays(*game, "Ann : You Are Successfully Logged In")) << game->popup();
    // The popup speaks of the login only, and the record is loaded after it. The log line marks
    // the load of a player with nothing stored yet, and Settle then leaves time for the first
    // record to reach the server.
    ASSERT_TRUE(FramesUntil(*game, [&] { return log.Contains("All Default"); }));
    Settle(*game);
    EXPECT_FALSE(game->players->isGuest);
    // 200 is what a new account starts with; the ledger tests further down count from it.
    EXPECT_EQ(game->balanceText->text, "200");
    const std::string record = ServerRecordOf("ann@mail.test", kPassword);
    EXPECT_NE(record.find(R"("Player_Name":"Ann")"), std::string::npos) << record;
    EXPECT_NE(record.find(R"("Email_ID":"ann@mail.test")"), std::string::npos);
    // The capture has run since before the registration, so it covers both calls that were given
    // the password.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kPassword), std::string::npos);
}

TEST_F(ServerSignIn, AnUnverifiedLoginOpensVerificationAndLoadsNothing) {
    Launch game = StartGame();
    game->Register("Bo", "bo@mail.test", kPassword, kPassword, 0);
    ASSERT_TRUE(PopupSays(*game, "Verification email sent to bo@mail.test"));
    // Registration has opened the panel already. Closing it here means that the login must be what
    // opens it again.
    game->auth->Email_Verification_Panel->SetActive(false);
    engine::LogCapture log;
    game->Login("bo@mail.test", kPassword, 0);
    // A link went out moments ago: the service says so instead of sending another.
    ASSERT_TRUE(PopupSays(*game, "Registration link already sent, kindly verify your account"))
        << game->popup();
    // The checks below are about things that must not happen, so they are worth something only
    // after a late answer has had time to arrive.
    Settle(*game);
    EXPECT_TRUE(game->auth->Email_Verification_Panel->activeSelf());
    EXPECT_TRUE(game->players->isGuest);
    // One of these two lines would show that the record had been asked for, whether or not there
    // was one.
    EXPECT_FALSE(log.Contains("Server Data Found"));
    EXPECT_FALSE(log.Contains("No Data Available"));
    EXPECT_EQ(StoredRecordCount(), 0);
}

TEST_F(ServerSignIn, EachRefusalOfTheServerShowsItsMessage) {
    // Made at the server directly, so the game starts without a session and the address is taken
    // from the beginning.
    ASSERT_EQ(RegisterAndSignIn("taken@mail.test", kPassword, "Taken").Code(), 0);
    Launch game = StartGame();
    // Each step waits for its own popup, and no two neighbouring steps expect the same text. A
    // popup left over from the step before can therefore not pass for the new answer.
    game->Login("taken@mail.test", "not-the-password", 0);
    EXPECT_TRUE(PopupSays(*game, "Wrong password")) << game->popup();
    game->Login("taken@mail.test", "", 0);
    EXPECT_TRUE(PopupSays(*game, "Password is missing")) << game->popup();
    game->Login("", kPassword, 0);
    EXPECT_TRUE(PopupSays(*game, "Email is missing")) << game->popup();
    game->Register("X", "taken@mail.test", kPassword, kPassword, 0);
    EXPECT_TRUE(PopupSays(*game, "Mail ID is already registered")) << game->popup();
    game->Register("X", "no-address", kPassword, kPassword, 0);
    EXPECT_TRUE(PopupSays(*game, "Email is invalid")) << game->popup();
    // An address without an account gets the general message, not one that says the account does
    // not exist.
    game->Login("nobody@mail.test", kPassword, 0);
    EXPECT_TRUE(PopupSays(*game, "Authentication failed, Try Again Later")) << game->popup();
    EXPECT_TRUE(game->players->isGuest);
}

TEST_F(ServerSignIn, ALetterCaseDifferenceIsRefusedBeforeAnythingIsSent) {
    Launch game = StartGame();
    const size_t linesBefore = LogLines().size();
    // The two passwords differ only in the case of their first letter.
    game->Register("Ann", "ann@mail.test", "Secret-pass", "secret-pass", 0);
    // No frame has run since the call, so the refusal comes from the game itself and not from an
    // answer.
    EXPECT_EQ(game->popup(), "Registration fields are incorrect");
    Settle(*game);
    EXPECT_EQ(LogLines().size(), linesBefore);  // not one request reached the server
}

TEST_F(ServerSignIn, APhoneCodeFromTheOutboxSignsInWithThePrefixInFront) {
    Launch game = StartGame();
    // No code has been asked for yet, so there is nothing to verify against and the refusal comes
    // at once.
    game->auth->OTP_Input_Field->SetText("123456");
    game->auth->Phone_OTP_Verify();
    EXPECT_EQ(game->status(), "Please enter a valid OTP.");

    game->auth->Mobile_No_Input_Field->SetText("5550001234");
    game->auth->Phone_Sent_OTP();
    // Shown within the call; the success text needs frames, because it waits for the server.
    EXPECT_EQ(game->status(), "Sending OTP...");
    ASSERT_TRUE(StatusSays(*game, "OTP sent successfully!")) << game->status();
    // The player types the number without a country code, and +91 is put in front before it is
    // sent. The account, the greeting and the record then carry the long form.
    EXPECT_NE(OutboxTexts("sms").back().find("To: +915550001234"), std::string::npos);

    game->auth->OTP_Input_Field->SetText(LatestCode());
    game->auth->Phone_OTP_Verify();
    ASSERT_TRUE(PopupSays(*game, "Auto-login Successful\nWelcome: +915550001234"))
        << game->popup();
    EXPECT_EQ(game->status(), "Verification successful!");
    EXPECT_FALSE(game->players->isGuest);
    // The greeting can come before the record, and the number is checked as part of the loaded
    // record.
    ASSERT_TRUE(FramesUntil(*game, [&] { return game->cloud->recordLoaded(); }));
    EXPECT_EQ(game->cloud->Current_Number, "+915550001234");

    // A number the server cannot take comes back with its reason.
    game->auth->Mobile_No_Input_Field->SetText("55 5");
    game->auth->Phone_Sent_OTP();
    ASSERT_TRUE(FramesUntil(*game, [&] {
        // Only the beginning is compared, as the rest is the reason in the server's own words.
        return game->status().rfind("Verification failed: ", 0) == 0;
    })) << game->status();
}

TEST_F(ServerSignIn, TheNextLaunchSignsInByItselfAndARestartKeepsTheRecord) {
    {
        Launch first = StartGame();
        first->Login("ann@mail.test", kPassword, 0);
        // There is no account yet, so the first login fails; the same launch must be able to sign
        // in once the account exists.
        ASSERT_TRUE(PopupSays(*first, "Authentication failed, Try Again Later"));
        // This session belongs to the test, not to the game. Its token is used below to post a
        // round behind the game's back.
        const auto ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
        ASSERT_EQ(ann.Code(), 0);
        first->Login("ann@mail.test", kPassword, 0);
        ASSERT_TRUE(PopupSays(*first, "Ann : You Are Successfully Logged In"));
        // The round is posted only after the load, so the game goes on with a copy from before it:
        // 200 coins, while the server then holds 350.
        ASSERT_TRUE(FramesUntil(*first, [&] { return first->cloud->recordLoaded(); }));
        // The server's ledger owns the balance: a round won moves it, the record follows, and
        // the client's older copy written after it is not taken.
        ASSERT_EQ(Post("/v1/ledger/entries", {{"kind", "round"}, {"key", "r1"}, {"amount", 150}},
                       ann.json["idToken"])
                      .Code(),
                  0);
        // A name edit goes to the record at once.
        first->profile->EditName();
        first->profile->nameInputField->SetText("Ann Renamed");
        first->profile->SaveChanges();
        // The launch ends with this block, so the renamed record needs time to reach the server
        // first.
        Settle(*first);
    }
    // The server comes back over the same folder, so what the second launch sees has been through
    // its database and not just its memory.
    RestartServer();
    Launch second = StartGame();
    // No login is called here: the session comes from the protected store, which outlives the
    // first launch.
    ASSERT_TRUE(PopupSays(*second, "Auto-login Successful\nWelcome: Ann")) << second->popup();
    ASSERT_TRUE(FramesUntil(*second, [&] { return second->cloud->recordLoaded(); }));
    EXPECT_EQ(second->profile->Player_Name_Text->text, "Ann Renamed");
    ASSERT_TRUE(FramesUntil(*second, [&] { return second->coins->balanceLoaded(); }));
    second->Frames(1);  // the wallet's display follows in its next frame
    // 200 at the start and 150 from the round. The old copy of 200, saved along with the new name,
    // has not replaced it.
    EXPECT_EQ(second->balanceText->text, "350");
    EXPECT_FALSE(second->signInRoot->activeSelf());

    // Signed out: the next launch asks again.
    second->auth->SignOut();
    Settle(*second);
    // Starts from the same protected store, so a session left there by the sign-out would sign
    // this launch in.
    Launch third = StartGame();
    Settle(*third);
    EXPECT_EQ(third->auth->user, nullptr);
    EXPECT_TRUE(third->signInRoot->activeSelf());
}

// A phone account has no name to greet with, so the number has to survive with the remembered
// session.
TEST_F(ServerSignIn, APhoneAccountIsGreetedByItsNumberAtTheNextLaunch) {
    {
        Launch first = StartGame();
        first->auth->Mobile_No_Input_Field->SetText("5550009999");
        first->auth->Phone_Sent_OTP();
        ASSERT_TRUE(StatusSays(*first, "OTP sent successfully!"));
        first->auth->OTP_Input_Field->SetText(LatestCode());
        first->auth->Phone_OTP_Verify();
        ASSERT_TRUE(PopupSays(*first, "Auto-login Successful\nWelcome: +915550009999"));
        // Gives the first launch time to finish what the sign-in set off before it is torn down.
        Settle(*first);
    }
    Launch second = StartGame();
    EXPECT_TRUE(PopupSays(*second, "Auto-login Successful\nWelcome: +915550009999"))
        << second->popup();
}

TEST_F(ServerSignIn, OnePlayerCannotReadAnothersRecord) {
    const auto ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    const std::string annPath = "Rummy_Data/" + ann.json["user"]["userId"].get<std::string>();
    // Written with Ann's own token, so there is a record to be refused. Without it, a failed read
    // could not be told from an empty one.
    ASSERT_EQ(PostRaw("/v1/cloud/" + annPath, R"({"Player_Coins":"900"})", ann.json["idToken"])
                  .Code(),
              0);
    const auto bo = RegisterAndSignIn("bo@mail.test", kPassword, "Bo");
    const std::string boToken = bo.json["idToken"];
    // The database signs its requests with Bo's token, while the path below names Ann.
    HttpCloudJsonDatabase database(BaseUrl(), [boToken] { return boToken; });
    auto read = database.Read(CloudPath::Root().Child("Rummy_Data").Child(
        ann.json["user"]["userId"].get<std::string>()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // There is no scene here to run frames, so the test has to poll the database itself for the
    // answer to come in. The deadline keeps a lost answer from hanging the run.
    while (!read->IsDone() && std::chrono::steady_clock::now() < deadline) {
        database.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(read->IsDone());
    EXPECT_EQ(read->status(), CloudRequest::Status::Failed);  // refused, not "nothing there"
    EXPECT_NE(read->error().find("own user id"), std::string::npos) << read->error();
}

// The game stopped after the server took a round's entry but before it heard the answer: the
// entry is still in the game's file of unsent changes, goes out again with the next sign-in, and
// the server counts it once.
TEST_F(ServerSignIn, ARoundTheLedgerTookBeforeTheGameStoppedCountsOnceAfterTheRestart) {
    const auto ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    ASSERT_EQ(ann.Code(), 0);
    const std::string idToken = ann.json["idToken"];
    const LedgerEntry round{LedgerEntry::kRound, "round-7f3a", 40,
                            Json{{"seed", 7},
                                 {"gameType", "Quick"},
                                 {"moves", Json::array()}}};
    // The server has the round from here on, and the game has never heard of it.
    ASSERT_EQ(Post("/v1/ledger/entries", round.ToJson(), idToken).Code(), 0);
    const std::filesystem::path unsent = folder_ / "player" / "unsent-coins.json";
    // Same user and same entry as posted above. The key has to be identical, because it is what
    // lets the server know the entry again.
    const Json left = {{"unsent", Json::array({Json{{"user", ann.json["user"]["userId"]},
                                                    {"entry", round.ToJson()}}})}};
    std::string error;
    ASSERT_TRUE(engine::SettingsFile::Replace(unsent, WriteJson(left), nullptr, error)) << error;

    Launch game = StartGame(unsent);
    game->Login("ann@mail.test", kPassword, 0);
    // The entry leaves the list although the server already had it, so a repeat counts as an
    // answer and not as a failure.
    ASSERT_TRUE(FramesUntil(*game, [&] { return game->coins->unsentCount() == 0; }));
    ASSERT_TRUE(FramesUntil(*game, [&] { return game->coins->balanceLoaded(); }));
    game->Frames(1);
    // 200 + 40. Counted twice, the round would show 280.
    EXPECT_EQ(game->balanceText->text, "240");
    // Asked of the ledger itself, so a correct display cannot hide a wrong balance.
    EXPECT_EQ(Get("/v1/ledger", idToken).json["balance"], 240);
}

namespace {

// Gives "ok" for a sound database, else the first problem SQLite reports. The text "cannot open"
// also stays when the check itself cannot be prepared or run. The file is opened for reading only,
// so looking at it changes nothing.
std::string IntegrityOf(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        // The text belongs to the statement and has been copied into result by now. Finalizing a
        // null statement does nothing, so this also holds when preparing failed.
        sqlite3_finalize(check);
    }
    // Needed after a failed open too, since SQLite usually hands out a handle even then.
    sqlite3_close(db);
    return result;
}

}  // namespace

// The store's disk fills while a signed-in player plays: the round's coins are said not to be
// sent, kept on the player's disk and in memory, and reach the ledger once there is room;
// the store stays whole.
TEST_F(ServerSignIn, AFullDiskUnderTheStoreIsSaidAndTheRoundArrivesOnceThereIsRoom) {
    const auto ann = RegisterAndSignIn("ann@mail.test", kPassword, "Ann");
    ASSERT_EQ(ann.Code(), 0);
    const std::string idToken = ann.json["idToken"];
    const std::filesystem::path unsent = folder_ / "player" / "unsent-coins.json";
    Launch game = StartGame(unsent);
    // Short, so that repeated attempts fall within the 10 seconds FramesUntil allows.
    game->coins->retrySeconds = 0.05f;
    game->Login("ann@mail.test", kPassword, 0);
    // The sign-in and the first balance need a working store, so they have to be through before
    // the disk fills.
    ASSERT_TRUE(FramesUntil(*game, [&] { return game->coins->balanceLoaded(); }));
    game->Frames(1);
    ASSERT_EQ(game->balanceText->text, "200");

    FullDisk full(4096);
    // If the limit did not take hold, the writes below would succeed and the test would prove
    // nothing.
    ASSERT_TRUE(full.limited());
    std::vector<CoinAccount::Outcome> told;
    const LedgerEntry round{LedgerEntry::kRound, "round-full-disk", 40,
                            Json{{"seed", 7}, {"gameType", "Quick"}, {"moves", Json::array()}}};
    // The callback can be told more than once about the same change: first that it could not be
    // sent, later that it is done. Collecting the answers keeps their order.
    game->coins->Change(round, [&told](const CoinAccount::Answer& a) { told.push_back(a.outcome); });
    std::vector<bool> saveTrouble;
    game->cloud->retrySeconds = 0.05f;
    // Hears true when saving starts to fail and false when it works again. The record's trouble is
    // reported separately from that of the coins.
    game->cloud->OnSaveTroubleCB.Add([&saveTrouble](bool failing) { saveTrouble.push_back(failing); });
    game->cloud->Current_Player_Name = "Ann of the full disk";
    game->cloud->Save_Data();
    ASSERT_TRUE(FramesUntil(*game, [&] {
        return game->coins->trouble() == CoinAccount::Trouble::ChangeNotSent;
    })) << "the failed write is not said";
    // Retries go on every 0.05 seconds, but the caller is told of the failure once and not per
    // attempt.
    EXPECT_EQ(told, std::vector<CoinAccount::Outcome>{CoinAccount::Outcome::Unreachable});
    EXPECT_EQ(game->coins->unsentCount(), 1u);
    EXPECT_NE(TempFolder::ReadBytes(unsent).find("round-full-disk"), std::string::npos)
        << "the change is not kept on the player's disk";
    // The server has to log the failed request as well, so the trouble can be found on its side.
    const std::vector<std::string> lines = LogLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("request failed") != std::string::npos;
    }));
    // The 40 coins are not shown as gained while the ledger has not taken them.
    EXPECT_EQ(game->balanceText->text, "200");
    ASSERT_TRUE(FramesUntil(*game, [&] { return !saveTrouble.empty(); }));
    EXPECT_EQ(saveTrouble, std::vector<bool>{true}) << "the record's failed save is not said";

    full.Lift();
    // Nothing is called to send the change again; lifting the limit is enough for the next retry
    // to get through.
    ASSERT_TRUE(FramesUntil(*game, [&] { return game->coins->unsentCount() == 0; }));
    game->Frames(1);
    EXPECT_EQ(told, (std::vector<CoinAccount::Outcome>{CoinAccount::Outcome::Unreachable,
                                                       CoinAccount::Outcome::Done}));
    EXPECT_EQ(game->coins->trouble(), CoinAccount::Trouble::None);
    EXPECT_EQ(game->balanceText->text, "240");
    // 240 and not more: the entry kept its key through the failed attempts, so it is counted once.
    EXPECT_EQ(Get("/v1/ledger", idToken).json["balance"], 240);
    // Two reports in all, true and then false. The record was saved again by itself, and the name
    // set while the disk was full is now on the server.
    ASSERT_TRUE(FramesUntil(*game, [&] { return saveTrouble.size() == 2; }));
    EXPECT_FALSE(saveTrouble.back());
    EXPECT_NE(ServerRecordOf("ann@mail.test", kPassword).find("Ann of the full disk"),
              std::string::npos);
    // Read after the failed and the repeated writes, so it shows that none of them left the
    // database half written.
    EXPECT_EQ(IntegrityOf(folder_ / "server.sqlite"), "ok");
}
