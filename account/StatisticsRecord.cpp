/*
 * Counts closed games into the statistics in memory and keeps a signed-in player's in the cloud
 * database. Match callbacks collect the game in play and pass it to Count when it closes, while
 * Update polls the requests and starts the retries. For a signed-in player a load must be
 * answered, and damaged text backed up, before loaded_ is set; until then nothing is written to
 * the statistics path and counted games also wait in unsaved_. A change of account discards the
 * statistics, the waiting games and the requests together.
 */
#include "account/StatisticsRecord.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "account/Cloud_DataBase.h"
#include "engine/CloneMap.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "match/GameManager.h"
#include "services/CloudRequest.h"
#include "services/ICloudJsonDatabase.h"

StatisticsRecord* StatisticsRecord::InScene(const engine::Scene& scene) {
    return scene.Registered<StatisticsRecord>();
}

CloudPath StatisticsRecord::StatisticsPath(const std::string& userId) {
    return CloudPath::Root().Child(kStatisticsKey).Child(userId);
}

// One key per kept original, so that a later one never replaces an earlier one.
CloudPath StatisticsRecord::BackupPath(const std::string& userId) {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    return CloudPath::Root().Child(kBackupsKey).Child(userId).Child(std::to_string(milliseconds));
}

void StatisticsRecord::Awake() {
    scene().Register(*this);
}

void StatisticsRecord::Start() {
    if (!gameManager) gameManager = GameManager::InScene(scene());
    // Only tried when neither the scene's builder nor InScene gave a controller.
    if (!gameManager) gameManager = scene().FindObjectOfType<GameManager>(true);
    if (!gameManager) {
        engine::Log::Error(
            "StatisticsRecord: no match controller in the scene; no game is counted");
        return;
    }
    roundScored_ = gameManager->OnMatchRoundScoredCB.Subscribe(
        [this](const rules::Match& match) { RoundScored(match); });
    gameClosed_ =
        gameManager->OnSaveGameStatsCB.Subscribe([this](float, int32_t) { GameClosed(); });
}

void StatisticsRecord::OnDestroy() {
    // Both callbacks hold this object's pointer, so they must be cancelled before it is gone.
    roundScored_.Cancel();
    gameClosed_.Cancel();
    gameManager = nullptr;
    scene().Unregister(*this);
}

void StatisticsRecord::RemapReferences(const engine::CloneMap& map) {
    gameManager = map.Get(gameManager);
}

void StatisticsRecord::Update() {
    // Comes first, so that a change of account drops the old requests before any answer is
    // handled; the answers below then belong to the current owner.
    FollowSignedInPlayer();
    StartLoad();
    if (load_ && load_->IsDone()) LoadAnswered();
    if (backup_ && backup_->IsDone()) BackupAnswered();
    CheckWrites();
    const float now = static_cast<float>(scene().clock().time());
    if (retryLoadAt_ && now >= *retryLoadAt_) {
        // Must be cleared before the call, because StartLoad does nothing while a retry time is
        // set.
        retryLoadAt_.reset();
        StartLoad();
    }
    if (retryWriteAt_ && now >= *retryWriteAt_) {
        retryWriteAt_.reset();
        Write();
    }
}

std::string StatisticsRecord::Where() const {
    return "\"" + StatisticsPath(owner_.value_or("")).ToString() + "\"";
}

std::optional<std::string> StatisticsRecord::SignedInUserId() const {
    const Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    if (!record || !record->signedInUser()) return std::nullopt;
    return record->signedInUser()->userId;
}

std::shared_ptr<ICloudJsonDatabase> StatisticsRecord::Database() const {
    const Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    return record ? record->database() : nullptr;
}

bool StatisticsRecord::RecordLoaded() const {
    const Cloud_DataBase* record = Cloud_DataBase::InScene(scene());
    return record && record->recordLoaded();
}

bool StatisticsRecord::loaded() const {
    // False from the moment the account changes until Update has followed it, as owner_ is still
    // the earlier one. With nobody signed in there is nothing to load, so a guest's statistics
    // count as loaded.
    return owner_ == SignedInUserId() && (!owner_ || loaded_);
}

// Another account, or none, has other statistics: those in memory are not theirs.
void StatisticsRecord::FollowSignedInPlayer() {
    std::optional<std::string> signedIn = SignedInUserId();
    if (signedIn == owner_) return;
    owner_ = std::move(signedIn);
    statistics_ = PlayerStatistics{};
    loaded_ = false;
    unsaved_.clear();
    // Letting go of the requests means that a late answer for the earlier account is never applied
    // to the new one, and its failed writes are not repeated.
    load_.reset();
    backup_.reset();
    writes_.clear();
    retryLoadAt_.reset();
    retryWriteAt_.reset();
    OnChangedCB.Invoke();
}

void StatisticsRecord::StartLoad() {
    // Runs every frame, so these conditions are what keeps it to one load at a time: none starts
    // while a load or backup is under way, while a retry is waiting, or before the player record
    // is loaded.
    if (!owner_ || loaded_ || load_ || backup_ || retryLoadAt_ || !RecordLoaded()) return;
    if (!Database()) {
        engine::Log::Error(
            "StatisticsRecord: there is no cloud database; the statistics stay in memory");
        return;
    }
    load_ = Database()->Read(StatisticsPath(*owner_));
}

void StatisticsRecord::LoadAnswered() {
    // Moving the request out empties load_, so the answer is handled once and a later load can
    // start. The local pointer keeps the request alive while its value and text are read.
    const std::shared_ptr<CloudRequest> read = std::move(load_);
    if (read->failed()) {
        engine::Log::Error("Loading the statistics at " + Where() + " failed: " + read->error() +
                           ". They are loaded again in a few seconds; the games closed meanwhile "
                           "are kept until then.");
        retryLoadAt_ = static_cast<float>(scene().clock().time()) + retrySeconds;
        return;
    }
    // Nothing is stored for this player yet. The fresh statistics are written only if games were
    // waiting.
    if (read->status() != CloudRequest::Status::Found) {
        TakeStored(PlayerStatistics{}, /*replacesStored=*/false);
        return;
    }
    PlayerStatistics::Reading reading = PlayerStatistics::FromJsonValue(*read->value());
    if (!reading.statistics) {
        // loaded_ stays false here, so no write can replace the damaged text before its copy is
        // stored.
        KeepDamagedAside(*read, reading.error);
        return;
    }
    TakeStored(*reading.statistics, /*replacesStored=*/false);
}

// The games closed before the load are added to what it brought, and written with it.
void StatisticsRecord::TakeStored(const PlayerStatistics& stored, bool replacesStored) {
    statistics_ = stored;
    // With 10 games stored and 2 closed during the load, the result is 12 games and a single
    // write. statistics_ already held those 2, but the assignment above replaced it, hence the
    // separate list.
    for (const FinishedGame& game : unsaved_) statistics_.Add(game);
    const bool changed = replacesStored || !unsaved_.empty();
    unsaved_.clear();
    // Has to be set before Write, which does nothing for a signed-in player until then.
    loaded_ = true;
    if (changed) Write();
    OnChangedCB.Invoke();
}

void StatisticsRecord::KeepDamagedAside(const CloudRequest& read, const std::string& why) {
    const CloudPath backup = BackupPath(*owner_);
    engine::Log::Error("The stored statistics at " + Where() + " are damaged (" + why +
                       "). They start fresh; the stored text is kept at \"" + backup.ToString() +
                       "\" first. The player record is not changed.");
    // Writes the text as it was read, not a parsed form. While backup_ is set, StartLoad does not
    // read again.
    backup_ = Database()->Write(backup, read.json());
}

void StatisticsRecord::BackupAnswered() {
    const std::shared_ptr<CloudRequest> kept = std::move(backup_);
    if (kept->failed()) {
        engine::Log::Error("The damaged statistics at " + Where() + " could not be kept aside (" +
                           kept->error() +
                           "). They are left as they are and read again in a few seconds.");
        // The retry starts over from the read, so text that is still damaged is backed up under a
        // new time key.
        retryLoadAt_ = static_cast<float>(scene().clock().time()) + retrySeconds;
        return;
    }
    // The copy is stored, so the fresh statistics may now replace the damaged ones, even with no
    // game to add.
    TakeStored(PlayerStatistics{}, /*replacesStored=*/true);
}

void StatisticsRecord::Count(const FinishedGame& game) {
    statistics_.Add(game);
    // TakeStored replaces statistics_ when the load arrives, so the game is also kept for adding
    // again. A guest has no load to wait for, and the game goes into statistics_ alone.
    if (owner_ && !loaded_) unsaved_.push_back(game);
    Write();
    OnChangedCB.Invoke();
}

// Only a signed-in player's loaded statistics are written: anything else would replace
// stored figures with ones that lack them.
void StatisticsRecord::Write() {
    if (!owner_ || !loaded_) return;
    if (!Database()) {
        engine::Log::Error(
            "StatisticsRecord: there is no cloud database; the statistics stay in memory");
        return;
    }
    // The text is made now and holds the whole statistics, not just the latest game. A write may
    // start while earlier ones are still open, so all are kept until answered.
    writes_.push_back(Database()->Write(StatisticsPath(*owner_), statistics_.ToJson()));
}

// A write that failed goes out again (the statistics as they are by then) until one is written.
void StatisticsRecord::CheckWrites() {
    bool failed = false;
    // Finished writes leave the list whether they succeeded or failed; a failed one is not resent
    // itself but sets the flag for a new write.
    std::erase_if(writes_, [&failed, this](const std::shared_ptr<CloudRequest>& write) {
        if (!write->IsDone()) return false;
        if (write->failed()) {
            engine::Log::Error("Saving the statistics at " + Where() + " failed: " +
                               write->error() + "; they are written again in a few seconds");
            failed = true;
        }
        return true;
    });
    // Several failures share one retry, and a retry already waiting is not pushed back by later
    // failures.
    if (failed && !retryWriteAt_)
        retryWriteAt_ = static_cast<float>(scene().clock().time()) + retrySeconds;
}

void StatisticsRecord::RoundScored(const rules::Match& match) {
    if (!inPlay_) inPlay_.emplace();
    inPlay_->CountRound(match.roundEnd);
}

// A game the match stopped following (its cards were set by hand) has no result to count.
void StatisticsRecord::GameClosed() {
    // Emptied before the check below, so that the rounds of a game that is not counted do not run
    // into the next one.
    std::optional<FinishedGame> game = std::exchange(inPlay_, std::nullopt);
    if (!gameManager->matchFollowsTable()) {
        engine::Log::Info(
            "The statistics do not count this game: the match did not follow its table");
        return;
    }
    // A game that closed without a scored round still counts, with no round figures collected.
    if (!game) game.emplace();
    game->opponent = gameManager->OpponentLevel();
    game->Close(gameManager->match());
    Count(*game);
}
