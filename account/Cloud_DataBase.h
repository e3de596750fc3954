#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/Data_To_Save.h"
#include "account/SignedInUser.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "services/CloudPath.h"

namespace engine {
class Scene;
}

class CloudRequest;
class ICloudJsonDatabase;
class StatsGold;

// The signed-in player's record in the cloud JSON database at "Rummy_Data" / user id: loaded
// after sign-in, created with defaults when the account has none, written whole at each
// Save_Data(). The working copy (Current_...) and User_Server_Data are the truth in memory.
//
// A record is never replaced by one that was not loaded: when the load fails (unreadable
// store, a stored text that is no record) nothing is applied and nothing is written, and
// Save_Data() keeps its changes in memory until a load of the signed-in account has succeeded.
// A stored record with values the game cannot take (wrong types, out of range, unknown keys)
// is used with defaults for those, but only after its original text is written to
// "Rummy_Data_Backup" / user id / time, since the next save would not write those values back.
// A guest, or a game with nobody signed in, lives in memory only.
//
// The database is polled from this component's per-frame step.
class Cloud_DataBase : public engine::Cloneable<Cloud_DataBase> {
public:
    // The scene's record keeper: registered by its creation step, none before it and after it went.
    static Cloud_DataBase* InScene(const engine::Scene& scene);

    std::string Current_Player_Name;
    std::string Current_Number;
    std::string Current_Email_ID;
    int32_t Current_Player_DP = 0;
    // The wallet; the scene's wallet when none is set.
    StatsGold* Gold_Script = nullptr;
    Data_To_Save User_Server_Data;
    // A load or save that failed is tried again after this many seconds of game time.
    float retrySeconds = 5;

    // Each finished load of the signed-in account's record: true once it is loaded (or made),
    // false each time it could not be (it is tried again).
    engine::CallbackList<bool> OnRecordLoadCB;
    // Each change of whether the record in memory is waiting to be written: true when a write
    // failed (it is tried again), false once it is written.
    engine::CallbackList<bool> OnSaveTroubleCB;

    static constexpr const char* kDefaultCoins = "200";
    static constexpr const char* kRecordsKey = "Rummy_Data";
    static constexpr const char* kBackupsKey = "Rummy_Data_Backup";

    // The account that the sign-in part reports; none while nobody is signed in. Switching to
    // another account forgets that the record in memory was loaded.
    void SetSignedInUser(SignedInUser user);
    // Nobody signed in, and the record in memory and the working copy back to `guestName` and
    // empty fields, so that the next guest starts clean.
    void ClearSignedInUser(const std::string& guestName = "Guest");
    const std::optional<SignedInUser>& signedInUser() const { return user_; }
    // The record in memory is the signed-in account's, loaded or created.
    bool recordLoaded() const;
    // The store the record is kept in and that this component polls; none before it woke.
    const std::shared_ptr<ICloudJsonDatabase>& database() const { return Database_Reference; }

    // A guest's own name and picture, kept in the local settings from one session to the next;
    // `defaultName` when none is kept.
    void LoadGuestProfile(const std::string& defaultName);
    static constexpr const char* kGuestNameKey = "GuestName";
    static constexpr const char* kGuestPictureKey = "GuestPicture";

    // Starts Load_Data_Async on this component.
    void Load_Data();
    // Reads the signed-in account's record and applies it, or creates it when there is none.
    // Run it on this component (Load_Data), or on one that does not outlive this one.
    engine::Routine Load_Data_Async();
    void Save_Data();

    static CloudPath RecordPath(const std::string& userId);
    // Where the original of a record that was not taken as stored is kept, one key per time.
    static CloudPath BackupPath(const std::string& userId);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    StatsGold* Wallet() const;
    bool AccountChangedFrom(const SignedInUser& user) const;
    void ApplyStoredRecord(const Data_To_Save& record, const SignedInUser& user);
    void CreateDefaultRecord(const SignedInUser& user);
    void ShowName(std::string name);
    void ShowEmail(std::string email);
    void ShowNumber(std::string number);
    std::string DefaultName() const;
    bool IsGuest() const;
    void ReportFinishedWrites();
    void LoadFailed();
    void Write();

    bool loading_ = false;
    // Game time of the next try of a failed load or save; none when nothing waits.
    std::optional<float> retryLoadAt_;
    std::optional<float> retrySaveAt_;
    bool saveTrouble_ = false;

    int32_t Temp_Value = 0;
    std::shared_ptr<ICloudJsonDatabase> Database_Reference;
    std::optional<SignedInUser> user_;
    std::optional<std::string> loadedUserId_;
    std::vector<std::shared_ptr<CloudRequest>> pendingWrites_;
};
