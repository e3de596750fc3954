#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>

#include "engine/Log.h"
#include "services/SqliteCloudJsonDatabase.h"
#include "tests/account/AccountScene.h"
#include "tests/support/LogLines.h"
#include "tests/services/TempFolder.h"

namespace {

const char* const kStoredRecord =
    R"({"Player_Coins":"350","Player_Name":"Ann","Phone_Number":"+44-1","Player_DP":2,)"
    R"("Total_Game_Played":4,"Total_Deadwood":30,"Best_Deadwood":9.5,"Total_Points":120,)"
    R"("Best_Points":55})";

}  // namespace

TEST(Cloud_DataBase, FirstSignInOfAnEmailAccountCreatesTheRecord) {
    AccountScene s;
    engine::LogCapture log;
    s.SignIn("u1", "Ann", "ann@mail.test");
    s.Load();
    EXPECT_TRUE(log.Contains("No Data Available Calling Default Data"));
    EXPECT_TRUE(log.Contains("All Default"));
    EXPECT_EQ(s.memory().Stored("Rummy_Data/u1"),
              R"({"Player_Coins":"200","Player_Name":"Ann","Phone_Number":"",)"
              R"("Email_ID":"ann@mail.test","Player_DP":0,"Total_Game_Played":0,)"
              R"("Total_Deadwood":0,"Best_Deadwood":0,"Total_Points":0,"Best_Points":0})");
    EXPECT_EQ(s.profile->Player_Name, "Ann");
    // No phone was given: none is shown, not a made-up number.
    EXPECT_EQ(s.profile->Player_Number_Text->text, "");
    EXPECT_EQ(s.profile->displayAvatar->sprite.path, "Avatars/0");
    EXPECT_EQ(s.players->totalDeadwoodText->text, "0.00");
}

TEST(Cloud_DataBase, FirstSignInOfAPhoneAccountMakesUpANameButNoContactData) {
    AccountScene s;
    s.SignIn("p1", std::nullopt, std::nullopt, "+91-5550001");
    s.Load();
    std::smatch name;
    ASSERT_TRUE(
        std::regex_match(s.cloud->Current_Player_Name, name, std::regex("RummyPlayer(\\d+)")))
        << s.cloud->Current_Player_Name;
    EXPECT_LE(std::stoi(name[1]), 9998);
    EXPECT_EQ(s.cloud->Current_Email_ID, "");
    EXPECT_EQ(s.cloud->Current_Number, "+91-5550001");
    EXPECT_TRUE(s.memory().Stored("Rummy_Data/p1").has_value());
}

TEST(Cloud_DataBase, AStoredRecordIsShownAndNotWrittenBack) {
    AccountScene s;
    s.memory().Store("Rummy_Data/u1", kStoredRecord);
    engine::LogCapture log;
    s.SignIn("u1");
    s.Load();
    EXPECT_TRUE(log.Contains("Server Data Found"));
    EXPECT_TRUE(log.Contains("Loading All Save Data"));
    EXPECT_EQ(s.memory().writesStored(), 0);
    EXPECT_EQ(s.profile->Player_Name_Text->text, "Ann");
    EXPECT_EQ(s.profile->Player_Number_Text->text, "+44-1");
    EXPECT_EQ(s.profile->displayAvatar->sprite.path, "Avatars/2");
    EXPECT_EQ(s.players->totalGamesPlayedText->text, "4");
    EXPECT_EQ(s.players->bestDeadwoodText->text, "9.50");
    // No e-mail stored: none is shown.
    EXPECT_EQ(s.profile->Player_Email_Text->text, "");
    EXPECT_FALSE(s.cloud->User_Server_Data.Email_ID.has_value());
}

TEST(Cloud_DataBase, TheLoadCompletesOnALaterFrameNotInTheCall) {
    AccountScene s;
    s.memory().Store("Rummy_Data/u1", kStoredRecord);
    s.SignIn("u1");
    s.cloud->Load_Data();
    EXPECT_EQ(s.profile->Player_Name_Text->text, "");
    s.Frames(1);
    EXPECT_EQ(s.profile->Player_Name_Text->text, "");
    s.Frames(2);
    EXPECT_EQ(s.profile->Player_Name_Text->text, "Ann");
}

// A failed read must never turn into a record made of defaults or of the scene's values.
TEST(Cloud_DataBase, AFailedOrDamagedLoadChangesNothingAndNothingIsWritten) {
    struct Case {
        const char* name;
        const char* stored;   // planted in the store
        const char* failure;  // or the store fails
        const char* logged;
    };
    const Case cases[] = {
        {"store fails", kStoredRecord, "disk on fire", "disk on fire"},
        {"not JSON", R"({"Player_Coins":"350")", nullptr, "damaged"},
        {"not an object", R"(["350"])", nullptr, "not a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AccountScene s;
        s.memory().Store("Rummy_Data/u1", c.stored);
        if (c.failure) s.memory().FailWith(c.failure);
        s.cloud->Current_Player_Name = "Kept";
        std::vector<bool> loads;
        s.cloud->OnRecordLoadCB.Add([&loads](bool loaded) { loads.push_back(loaded); });
        engine::LogCapture log;
        s.SignIn("u1");
        s.Load();
        ASSERT_EQ(log.Count("Loading the player record failed"), 1);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(log.Contains("No Data Available"));
        EXPECT_EQ(s.cloud->Current_Player_Name, "Kept");
        EXPECT_FALSE(s.cloud->recordLoaded());
        EXPECT_EQ(loads, std::vector<bool>{false});

        // Later saves (an avatar choice, a match result) keep to memory until a load succeeds.
        s.memory().Recover();
        s.profile->SelectAvatar(1);
        s.Frames(3);
        EXPECT_TRUE(log.Contains("not loaded, so it is not written"));
        EXPECT_EQ(s.memory().writesStored(), 0);
        EXPECT_EQ(s.memory().Stored("Rummy_Data/u1"), c.stored);

        // The load is tried again: a store that works again loads the record, a damaged record
        // stays a failure.
        s.Frames(static_cast<int>(s.cloud->retrySeconds / AccountScene::kFrame) + 5);
        EXPECT_EQ(s.cloud->recordLoaded(), c.failure != nullptr);
        EXPECT_EQ(loads.back(), c.failure != nullptr);
    }
}

TEST(Cloud_DataBase, GuestsAndSignedOutPlayersStayInMemory) {
    AccountScene s;
    s.cloud->Current_Player_Name = "Nobody";
    s.cloud->Save_Data();  // nobody signed in
    s.SignIn("u1");
    s.Load();
    const int writesAfterLoad = s.memory().writesStored();
    s.players->EnableGuestBool();
    s.cloud->Current_Player_Name = "Guest Ann";
    s.cloud->Save_Data();
    s.Frames(3);
    EXPECT_EQ(s.memory().writesStored(), writesAfterLoad);
    EXPECT_EQ(s.cloud->User_Server_Data.Player_Name, "Guest Ann");
}

TEST(Cloud_DataBase, ALoadForAnAccountThatIsNoLongerSignedInIsDropped) {
    AccountScene s;
    s.memory().Store("Rummy_Data/u2", kStoredRecord);
    s.SignIn("u1");
    s.cloud->Load_Data();  // u1 has no record: its load would create one
    s.SignIn("u2");
    s.Frames(4);
    EXPECT_FALSE(s.memory().Stored("Rummy_Data/u1").has_value());
    EXPECT_EQ(s.memory().Stored("Rummy_Data/u2"), kStoredRecord);
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST(Cloud_DataBase, AUserIdThatIsNoSafeKeyIsRefused) {
    AccountScene s;
    engine::LogCapture log;
    s.SignIn("x/../../other");
    s.Load();
    EXPECT_TRUE(log.Contains("Loading the player record failed"));
    EXPECT_TRUE(log.Contains(R"(bad key "x/../../other" after "Rummy_Data")"));
    EXPECT_EQ(s.memory().writesStored(), 0);
}

TEST(Cloud_DataBase, AFailedWriteIsShownAndWrittenAgainUntilItIsStored) {
    AccountScene s;
    s.SignIn("u1");
    s.Load();
    std::vector<bool> trouble;
    s.cloud->OnSaveTroubleCB.Add([&trouble](bool failing) { trouble.push_back(failing); });
    s.memory().FailWith("quota exceeded");
    engine::LogCapture log;
    s.cloud->Current_Player_Name = "Renamed";
    s.cloud->Save_Data();
    s.Frames(3);
    EXPECT_TRUE(log.Contains("Saving the player record failed: quota exceeded"));
    EXPECT_EQ(trouble, std::vector<bool>{true});
    s.memory().Recover();
    s.Frames(static_cast<int>(s.cloud->retrySeconds / AccountScene::kFrame) + 5);
    EXPECT_NE(s.memory().Stored("Rummy_Data/u1")->find(R"("Player_Name":"Renamed")"),
              std::string::npos);
    EXPECT_EQ(trouble, (std::vector<bool>{true, false}));
}

TEST(Cloud_DataBase, TheRecordRoundTripsThroughTheFileStore) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    auto store = std::make_shared<SqliteCloudJsonDatabase>(file);
    const auto finish = [&](AccountScene& s) {
        for (int i = 0; i < 6; ++i) {
            store->WaitUntilIdle();
            s.Frames(1);
        }
    };
    {
        AccountScene s(store);
        s.SignIn("u1", "Zoë", "zoe@mail.test", "+91-1");
        s.Load();
        finish(s);
        s.players->SaveGameStatsData(7.5f, 40);
        s.cloud->Save_Data();
        finish(s);
    }
    auto read = store->Read(Cloud_DataBase::RecordPath("u1"));
    store->WaitUntilIdle();
    store->Poll();
    store->Poll();
    ASSERT_EQ(read->status(), CloudRequest::Status::Found) << read->error();
    EXPECT_EQ(read->json(),
              R"({"Player_Coins":"200","Player_Name":"Zoë","Phone_Number":"+91-1",)"
              R"("Email_ID":"zoe@mail.test","Player_DP":0,"Total_Game_Played":1,)"
              R"("Total_Deadwood":7.5,"Best_Deadwood":7.5,"Total_Points":40,"Best_Points":40})");

    // The next launch reads it back into the working copy.
    AccountScene next(store);
    next.SignIn("u1");
    next.Load();
    finish(next);
    EXPECT_EQ(next.cloud->Current_Player_Name, "Zoë");
    EXPECT_EQ(next.players->totalPointsText->text, "40.00");
}

// A store file that is there but holds no store is an error, never "no record yet": no record
// of defaults is made over it and the file is left as it was.
TEST(Cloud_DataBase, ADamagedFileStoreIsAFailedLoadAndTheFileIsLeftAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"corrupt header",
         [](const std::filesystem::path& file) {
             {
                 SqliteCloudJsonDatabase db(file);
                 db.Write(Cloud_DataBase::RecordPath("u1"), kStoredRecord);
                 db.WaitUntilIdle();
             }
             std::string bytes = TempFolder::ReadBytes(file);
             bytes.replace(0, 16, std::string(16, '\x7f'));
             TempFolder::WriteBytes(file, bytes);
         },
         "not a database"},
        {"empty file", [](const std::filesystem::path& file) { TempFolder::WriteBytes(file, ""); },
         "empty (0 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "cloud.sqlite";
        c.damage(file);
        const std::string bytes = TempFolder::ReadBytes(file);

        auto store = std::make_shared<SqliteCloudJsonDatabase>(file);
        AccountScene s(store);
        engine::LogCapture log;
        s.SignIn("u1");
        s.cloud->Load_Data();
        for (int i = 0; i < 6; ++i) {
            store->WaitUntilIdle();
            s.Frames(1);
        }
        ASSERT_EQ(log.Count("Loading the player record failed"), 1);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_FALSE(log.Contains("No Data Available"));
        s.cloud->Save_Data();
        store->WaitUntilIdle();
        s.Frames(3);
        EXPECT_EQ(TempFolder::ReadBytes(file), bytes);
        EXPECT_EQ(FirstForgeableLine(log), "");
    }
}

// The next save writes the record whole: values the game cannot take would be lost with it, so
// the original is kept aside first and the log says where.
TEST(Cloud_DataBase, ARecordWithValuesTheGameCannotTakeIsKeptAsideBeforeItIsWritten) {
    const std::string stored =
        R"({"Player_Coins":{"x":1},"Player_Name":"Ann","Phone_Number":"+44-1",)"
        R"("Email_ID":"a@b.test","Player_DP":0,"Total_Game_Played":4,"Total_Deadwood":1e300,)"
        R"("Best_Deadwood":9.5,"Total_Points":120,"Best_Points":55})";
    AccountScene s;
    s.memory().Store("Rummy_Data/u1", stored);
    engine::LogCapture log;
    s.SignIn("u1");
    s.Load(6);
    const std::vector<std::string> backups = s.memory().PathsUnder("Rummy_Data_Backup/u1");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(s.memory().Stored(backups[0]), stored);
    EXPECT_TRUE(log.Contains("\"Player_Coins\" holds a value of the wrong type (object)"));
    EXPECT_TRUE(log.Contains("\"Total_Deadwood\" holds a number out of range"));
    EXPECT_TRUE(log.Contains("kept at \"" + backups[0] + "\""));
    EXPECT_TRUE(s.cloud->recordLoaded());
    EXPECT_FALSE(s.cloud->User_Server_Data.Player_Coins.has_value());
    EXPECT_EQ(s.players->totalGamesPlayedText->text, "4");

    s.cloud->Save_Data();
    s.Frames(3);
    EXPECT_NE(s.memory().Stored("Rummy_Data/u1")->find(R"("Player_Name":"Ann")"),
              std::string::npos);
    EXPECT_EQ(s.memory().Stored(backups[0]), stored);
}

TEST(Cloud_DataBase, WhenTheOriginalCannotBeKeptAsideTheLoadFails) {
    const std::string stored = R"({"Player_Coins":"350","Player_DP":-3})";
    AccountScene s;
    s.memory().Store("Rummy_Data/u1", stored);
    engine::LogCapture log;
    s.SignIn("u1");
    s.memory().FailWritesWith("disk full");
    s.Load(6);
    s.memory().Recover();
    EXPECT_TRUE(log.Contains("its original could not be kept aside"));
    EXPECT_FALSE(s.cloud->recordLoaded());
    s.cloud->Save_Data();
    s.Frames(3);
    EXPECT_EQ(s.memory().Stored("Rummy_Data/u1"), stored);
}

TEST(Cloud_DataBase, MissingFieldsAreNamedAndNeedNoBackup) {
    AccountScene s;
    s.memory().Store("Rummy_Data/u1", "{}");
    engine::LogCapture log;
    s.SignIn("u1");
    s.Load();
    EXPECT_TRUE(log.Contains(R"(has no "Player_Coins", "Player_Name")"));
    EXPECT_TRUE(s.memory().PathsUnder("Rummy_Data_Backup").empty());
    EXPECT_TRUE(s.cloud->recordLoaded());
}

TEST(Cloud_DataBase, StoredTextCannotForgeALogLine) {
    AccountScene s;
    s.memory().Store(
        "Rummy_Data/u1",
        R"({"Player_Coins":"350
[error] Settings: forged line","Player_Name":"A[2J",)"
        R"("Player_DP":"1
[error] again","x
[error] key":1})");
    engine::LogCapture log;
    s.SignIn("u1");
    s.Load(6);
    s.cloud->Save_Data();
    s.Frames(3);
    ASSERT_TRUE(log.Contains("Current Coin Saved : "));
    EXPECT_EQ(FirstForgeableLine(log), "");
}
