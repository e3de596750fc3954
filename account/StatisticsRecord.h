#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/FinishedGame.h"
#include "account/PlayerStatistics.h"
#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/Subscription.h"
#include "services/CloudPath.h"

namespace engine {
class Scene;
}

class CloudRequest;
class GameManager;
class ICloudJsonDatabase;

namespace rules {
struct Match;
}

// The statistics of the player in the game, kept beside the player record: a signed-in
// player's in the record keeper's cloud JSON database at "Rummy_Statistics" / user id, a
// guest's in memory for the session. Each round the match scores adds to the game in play, each
// closed game to the statistics, which a signed-in player's are then written whole. The player
// record itself is never read or written here.
//
// It follows the account the record keeper (Cloud_DataBase) has signed in: another account, or
// none, starts from fresh statistics, and that account's are read once its record is loaded
// (its session is good then). Games closed before the statistics were read are kept and added
// to what the read brings. A load or write that failed is tried again after retrySeconds.
// Stored statistics that are damaged (not the object PlayerStatistics reads) are reported in
// the log, kept as they were at "Rummy_Statistics_Backup" / user id / time, and replaced by
// fresh ones. The requests complete with the record keeper's polling of its store.
class StatisticsRecord : public engine::Cloneable<StatisticsRecord> {
public:
    static constexpr const char* kStatisticsKey = "Rummy_Statistics";
    static constexpr const char* kBackupsKey = "Rummy_Statistics_Backup";

    // The scene's statistics: registered by its creation step, none before it and after it went.
    static StatisticsRecord* InScene(const engine::Scene& scene);
    static CloudPath StatisticsPath(const std::string& userId);
    static CloudPath BackupPath(const std::string& userId);

    float retrySeconds = 5;
    // Found when the component starts; its rounds and closed games are counted.
    GameManager* gameManager = nullptr;
    // Raised whenever the statistics in memory changed (a game counted, a load applied, another
    // player).
    engine::CallbackList<> OnChangedCB;

    const PlayerStatistics& statistics() const { return statistics_; }
    // The statistics in memory are the stored ones of the signed-in player (or a guest's).
    bool loaded() const;

    // Counts a closed game: added now, and written when the player's statistics are loaded.
    void Count(const FinishedGame& game);

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The user id the record keeper has signed in; none for a guest.
    std::optional<std::string> SignedInUserId() const;
    bool RecordLoaded() const;
    // The record keeper's store, which it polls.
    std::shared_ptr<ICloudJsonDatabase> Database() const;
    void FollowSignedInPlayer();
    void StartLoad();
    void LoadAnswered();
    // `replacesStored`: written even with no game to add (fresh statistics over damaged ones).
    void TakeStored(const PlayerStatistics& stored, bool replacesStored);
    void KeepDamagedAside(const CloudRequest& read, const std::string& why);
    void BackupAnswered();
    void Write();
    void CheckWrites();
    void RoundScored(const rules::Match& match);
    void GameClosed();
    std::string Where() const;

    PlayerStatistics statistics_;
    // Whose statistics these are; none for a guest (or nobody signed in).
    std::optional<std::string> owner_;
    bool loaded_ = false;
    // Games counted before the owner's statistics were loaded.
    std::vector<FinishedGame> unsaved_;
    // The game in play, from its first scored round.
    std::optional<FinishedGame> inPlay_;
    std::shared_ptr<CloudRequest> load_;
    std::shared_ptr<CloudRequest> backup_;
    std::vector<std::shared_ptr<CloudRequest>> writes_;
    std::optional<float> retryLoadAt_;
    std::optional<float> retryWriteAt_;
    engine::Subscription roundScored_;
    engine::Subscription gameClosed_;
};
