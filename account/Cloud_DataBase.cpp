/*
 * Keeps the player's record in memory and moves it between the cloud, the profile screen and, for
 * a guest, the local settings. The Current_ fields are the working copy; Save_Data gathers them
 * into User_Server_Data, which Write sends out. Load_Data_Async reads the stored record and either
 * applies it, creates a default one or schedules a retry. loadedUserId_ ties both directions
 * together: Write refuses a signed-in account whose record has not been loaded, so defaults cannot
 * replace stored data. Update polls the database, collects finished writes and starts the retries
 * that are due.
 */
#include "account/Cloud_DataBase.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "account/AvatarSelectionManager.h"
#include "account/CoinAccount.h"
#include "account/PlayerManager.h"
#include "account/StatsGold.h"
#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/RoutineScheduler.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/ui/Text.h"
#include "services/CloudRequest.h"
#include "services/ICloudJsonDatabase.h"
#include "services/ServiceContext.h"

namespace {

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string joined;
    for (const std::string& part : parts) {
        if (!joined.empty()) joined += separator;
        joined += part;
    }
    return joined;
}

std::string JoinQuoted(const std::vector<std::string>& names) {
    std::vector<std::string> quoted;
    for (const std::string& name : names) quoted.push_back(engine::LogQuote(name));
    return Join(quoted, ", ");
}

}  // namespace

Cloud_DataBase* Cloud_DataBase::InScene(const engine::Scene& scene) {
    return scene.Registered<Cloud_DataBase>();
}

void Cloud_DataBase::Awake() {
    scene().Register(*this);
    Database_Reference = ServiceContext::CloudOf(scene());
    // Drawn once, so DefaultName gives the same answer for as long as this component lives: 42
    // makes RummyPlayer42 each time.
    Temp_Value = scene().random().Range(0, 9999);
}

void Cloud_DataBase::OnDestroy() {
    scene().Unregister(*this);
}

void Cloud_DataBase::Update() {
    if (Database_Reference) Database_Reference->Poll();
    ReportFinishedWrites();
    const float now = static_cast<float>(scene().clock().time());
    if (retryLoadAt_ && now >= *retryLoadAt_) {
        retryLoadAt_.reset();
        // A retry that has become pointless is simply dropped: the player signed out, the record
        // arrived another way, or another load is still running. If the new load fails, LoadFailed
        // sets the next time.
        if (user_ && !recordLoaded() && !loading_) Load_Data();
    }
    if (retrySaveAt_ && now >= *retrySaveAt_) {
        retrySaveAt_.reset();
        // Calls Write and not Save_Data, so for a signed-in player it sends User_Server_Data as
        // last gathered; edits waiting in the Current_ fields are not picked up here.
        Write();
    }
}

// A write that failed goes out again (the record as it is in memory by then) until one is
// written; meanwhile the screens are told.
void Cloud_DataBase::ReportFinishedWrites() {
    bool failed = false;
    bool written = false;
    std::erase_if(pendingWrites_, [&failed, &written](const std::shared_ptr<CloudRequest>& write) {
        if (!write->IsDone()) return false;
        if (write->failed()) {
            engine::Log::Error("Saving the player record failed: " + write->error() +
                               "; it is written again in a few seconds");
            failed = true;
        } else {
            written = true;
        }
        return true;
    });
    if (failed) {
        // A time already set is kept, so several failed writes lead to one new write and later
        // failures do not push it back.
        if (!retrySaveAt_) retrySaveAt_ = static_cast<float>(scene().clock().time()) + retrySeconds;
        if (!saveTrouble_) {
            saveTrouble_ = true;
            OnSaveTroubleCB.Invoke(true);
        }
    } else if (written && saveTrouble_ && pendingWrites_.empty() && !retrySaveAt_) {
        // Reached when a write succeeded and none failed in this pass, none is pending and no
        // retry is waiting. One success among writes still open does not end the trouble.
        saveTrouble_ = false;
        OnSaveTroubleCB.Invoke(false);
    }
}

CloudPath Cloud_DataBase::RecordPath(const std::string& userId) {
    return CloudPath::Root().Child(kRecordsKey).Child(userId);
}

// One key per kept original, so that a later one never replaces an earlier one.
CloudPath Cloud_DataBase::BackupPath(const std::string& userId) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return CloudPath::Root().Child(kBackupsKey).Child(userId).Child(std::to_string(milliseconds));
}

// The same account keeps its loaded mark and just gets fresh attributes, so Auth_Manager can call
// this twice during one sign-in. Another account loses the mark, which blocks writes until its own
// record is loaded.
void Cloud_DataBase::SetSignedInUser(SignedInUser user) {
    if (!user_ || user_->userId != user.userId) loadedUserId_.reset();
    user_ = std::move(user);
}

void Cloud_DataBase::ClearSignedInUser(const std::string& guestName) {
    user_.reset();
    loadedUserId_.reset();
    retryLoadAt_.reset();
    retrySaveAt_.reset();
    if (saveTrouble_) {
        saveTrouble_ = false;
        OnSaveTroubleCB.Invoke(false);
    }
    // Emptied as a whole because CreateDefaultRecord fills in selected fields; anything left here
    // could carry over into the next account's new record.
    User_Server_Data = Data_To_Save{};
    Current_Player_DP = 0;
    ShowName(guestName);
    ShowEmail("");
    ShowNumber("");
    if (PlayerManager* players = PlayerManager::InScene(scene())) players->UpdateStatsDisplay();
}

bool Cloud_DataBase::recordLoaded() const {
    return user_ && loadedUserId_ && *loadedUserId_ == user_->userId;
}

StatsGold* Cloud_DataBase::Wallet() const {
    return Gold_Script ? Gold_Script : StatsGold::InScene(scene());
}

bool Cloud_DataBase::IsGuest() const {
    const PlayerManager* players = PlayerManager::InScene(scene());
    return players && players->isGuest;
}

std::string Cloud_DataBase::DefaultName() const {
    return "RummyPlayer" + std::to_string(Temp_Value);
}

void Cloud_DataBase::Load_Data() {
    StartCoroutine(Load_Data_Async());
}

// Applying (or, for a new record, saving) another account's result would mix two records.
bool Cloud_DataBase::AccountChangedFrom(const SignedInUser& user) const {
    // A sign-out during the load counts as a change too. Signing in again with the same id does
    // not, as the result still belongs to that account.
    if (user_ && user_->userId == user.userId) return false;
    engine::Log::Info(
        "Load_Data_Async: the signed-in account changed during the load; its result is not "
        "used");
    return true;
}

engine::Routine Cloud_DataBase::Load_Data_Async() {
    if (!user_) {
        engine::Log::Error("Load_Data_Async: nobody is signed in, there is no record to load");
        co_return;
    }
    if (!Database_Reference) {
        engine::Log::Error("Load_Data_Async: there is no cloud database");
        co_return;
    }
    // A copy, because user_ can change or be reset while the routine waits; the checks after each
    // wait compare against this one.
    const SignedInUser user = *user_;
    loading_ = true;
    // The destructor clears loading_ at whichever co_return ends the routine, so no exit can
    // forget it. A flag left set would stop Update from starting retries.
    struct LoadingEnds {
        bool& loading;
        ~LoadingEnds() { loading = false; }
    } ends{loading_};
    std::shared_ptr<CloudRequest> request = Database_Reference->Read(RecordPath(user.userId));
    co_await *request;

    // Comes before the failure test: a failed read for an earlier account must not schedule a
    // retry or raise an alarm for the present one.
    if (AccountChangedFrom(user)) co_return;
    if (request->failed()) {
        engine::Log::Error("Loading the player record failed: " + request->error() +
                           ". The record is left as it is and nothing is saved.");
        LoadFailed();
        co_return;
    }
    // Failures have left the routine by now, so this means the read worked and there is no record.
    // Taking a failed read for a missing record would overwrite the stored one with defaults.
    if (request->status() != CloudRequest::Status::Found) {
        CreateDefaultRecord(user);
        co_return;
    }

    const std::string where = "\"" + RecordPath(user.userId).ToString() + "\"";
    Data_To_Save::Reading reading = Data_To_Save::FromJsonValue(*request->value());
    if (!reading.record) {
        engine::Log::Error("Loading the player record failed: the stored record at " + where +
                           " is damaged (" + reading.error +
                           "). The record is left as it is and nothing is saved.");
        LoadFailed();
        co_return;
    }
    // Missing values lose nothing when the record is written back, so they are logged without a
    // backup; dropped values below do need one.
    if (!reading.missing.empty())
        engine::Log::Info("The stored player record at " + where + " has no " +
                          JoinQuoted(reading.missing) + "; the defaults are used");
    if (!reading.dropped.empty()) {
        // The next save writes the record whole, without these values: the original goes
        // aside first, and the record counts as loaded only once it is safe.
        const CloudPath backup = BackupPath(user.userId);
        engine::Log::Error("The stored player record at " + where +
                           " holds values the game cannot take: " + Join(reading.dropped, "; ") +
                           ". Its original is kept at \"" + backup.ToString() +
                           "\" before anything is written.");
        // Writes the text as it was read, not the parsed record, which has already lost the
        // dropped values.
        std::shared_ptr<CloudRequest> keep = Database_Reference->Write(backup, request->json());
        co_await *keep;
        if (AccountChangedFrom(user)) co_return;
        if (keep->failed()) {
            engine::Log::Error("Loading the player record failed: its original could not be "
                               "kept aside (" +
                               keep->error() + "). The record is left as it is and nothing is saved.");
            LoadFailed();
            co_return;
        }
    }
    ApplyStoredRecord(*reading.record, user);
}

void Cloud_DataBase::LoadFailed() {
    // Update starts the load again once the game clock passes this time. The time is set before
    // the listeners are told.
    retryLoadAt_ = static_cast<float>(scene().clock().time()) + retrySeconds;
    OnRecordLoadCB.Invoke(false);
}

void Cloud_DataBase::ApplyStoredRecord(const Data_To_Save& record, const SignedInUser& user) {
    engine::Log::Info("Server Data Found");
    User_Server_Data = record;
    loadedUserId_ = user.userId;

    // The coins are the ledger's (CoinAccount); the record's Player_Coins only follows them.
    ShowName(User_Server_Data.Player_Name.value_or(DefaultName()));
    // Contact data is what the player gave: none is none, never a made-up address or number.
    ShowEmail(User_Server_Data.Email_ID.value_or(""));
    ShowNumber(User_Server_Data.Phone_Number.value_or(""));
    if (PlayerManager* players = PlayerManager::InScene(scene())) players->UpdateStatsDisplay();
    // Must be set before Assign_DP, which picks the picture by this index. The listeners come last
    // and find the whole record applied.
    Current_Player_DP = User_Server_Data.Player_DP;
    if (AvatarSelectionManager* profile = AvatarSelectionManager::InScene(scene())) profile->Assign_DP();
    engine::Log::Info("Loading All Save Data");
    OnRecordLoadCB.Invoke(true);
}

void Cloud_DataBase::CreateDefaultRecord(const SignedInUser& user) {
    engine::Log::Info("No Data Available Calling Default Data");
    // Has to be set before Save_Data below, since Write turns down an account whose record does
    // not count as loaded.
    loadedUserId_ = user.userId;
    User_Server_Data.Total_Game_Played = 0;
    User_Server_Data.Total_Deadwood = 0;
    User_Server_Data.Best_Deadwood = 0;
    User_Server_Data.Total_Points = 0;
    User_Server_Data.Best_Points = 0;
    User_Server_Data.Player_Coins = kDefaultCoins;
    ShowName(user.displayName.value_or(DefaultName()));
    ShowEmail(user.email.value_or(""));
    ShowNumber(user.phoneNumber.value_or(""));
    if (PlayerManager* players = PlayerManager::InScene(scene())) players->UpdateStatsDisplay();
    Current_Player_DP = 0;
    if (AvatarSelectionManager* profile = AvatarSelectionManager::InScene(scene())) profile->Assign_DP();
    Save_Data();
    engine::Log::Info("All Default");
    OnRecordLoadCB.Invoke(true);
}

void Cloud_DataBase::ShowName(std::string name) {
    Current_Player_Name = std::move(name);
    if (AvatarSelectionManager* profile = AvatarSelectionManager::InScene(scene())) {
        profile->Player_Name = Current_Player_Name;
        if (profile->Player_Name_Text) profile->Player_Name_Text->text = Current_Player_Name;
    }
}

void Cloud_DataBase::ShowEmail(std::string email) {
    Current_Email_ID = std::move(email);
    if (AvatarSelectionManager* profile = AvatarSelectionManager::InScene(scene()))
        if (profile->Player_Email_Text) profile->Player_Email_Text->text = Current_Email_ID;
}

void Cloud_DataBase::ShowNumber(std::string number) {
    Current_Number = std::move(number);
    if (AvatarSelectionManager* profile = AvatarSelectionManager::InScene(scene()))
        if (profile->Player_Number_Text) profile->Player_Number_Text->text = Current_Number;
}

void Cloud_DataBase::Save_Data() {
    // The ledger's balance as last answered; before it answered, the record keeps its own.
    const CoinAccount* coins = CoinAccount::InScene(scene());
    const StatsGold* wallet = Wallet();
    // Needs both the ledger's answer and a wallet to read from. In a new record Player_Coins
    // otherwise stays at kDefaultCoins.
    if (coins && coins->balanceLoaded() && wallet) User_Server_Data.Player_Coins = wallet->AmountTxt();
    engine::Log::Info("Current Coin Saved : " +
                      engine::LogQuote(User_Server_Data.Player_Coins.value_or("")));
    User_Server_Data.Player_Name = Current_Player_Name;
    User_Server_Data.Phone_Number = Current_Number;
    User_Server_Data.Email_ID = Current_Email_ID;
    User_Server_Data.Player_DP = Current_Player_DP;
    Write();
}

void Cloud_DataBase::LoadGuestProfile(const std::string& defaultName) {
    engine::Settings& settings = engine::Settings::Instance();
    ShowName(settings.GetString(kGuestNameKey, defaultName));
    ShowEmail("");
    ShowNumber("");
    Current_Player_DP = settings.GetInt(kGuestPictureKey, 0);
}

void Cloud_DataBase::Write() {
    // Tested first, so a guest's save ends here whatever user_ holds. Just the name and the
    // picture are stored, under the keys LoadGuestProfile reads; phone and e-mail are not.
    if (IsGuest()) {
        engine::Settings& settings = engine::Settings::Instance();
        settings.SetString(kGuestNameKey, Current_Player_Name);
        settings.SetInt(kGuestPictureKey, Current_Player_DP);
        return;
    }
    // Neither a guest nor signed in: there is nowhere to write, and a retry left over from an
    // earlier account ends here quietly.
    if (!user_) return;
    if (!recordLoaded()) {
        engine::Log::Error(
            "Save_Data: the record of the signed-in account is not loaded, so it is "
            "not written (it would replace the stored record); the changes stay "
            "in memory");
        return;
    }
    if (!Database_Reference) {
        engine::Log::Error("Save_Data: there is no cloud database; the changes stay in memory");
        return;
    }
    // The JSON is built now, so later edits do not alter this write. The request is kept for
    // ReportFinishedWrites, which needs it to notice a failure and schedule the next try.
    pendingWrites_.push_back(
        Database_Reference->Write(RecordPath(user_->userId), User_Server_Data.ToJson()));
}
