/*
 * Assembles the whole main scene and connects its parts. Build makes the table first, then an
 * inactive "Managers" object with the components that are not screens, then the screens from
 * bottom to top under one "UIManager" object, and only then the click handlers and switches that
 * join them. Everything is passed along in one MainScene struct: a builder fills its entries and
 * later steps read them, so moving a step earlier can hand it null pointers. The managers are
 * switched on at the very end, when their references are set and the screens exist. Player choices
 * go through engine::Settings, and the results of coin and save requests come back as notes in the
 * hint bar.
 */
#include "app/MainSceneBuilder.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "account/AvatarSelectionManager.h"
#include "account/Cloud_DataBase.h"
#include "account/CoinAccount.h"
#include "account/TermsGate.h"
#include "account/WalletRules.h"
#include "account/HintMsg.h"
#include "account/PlayerManager.h"
#include "account/StatisticsRecord.h"
#include "account/StatsGold.h"
#include "app/LobbyBuilder.h"
#include "app/ProfileBadge.h"
#include "app/ProfileScreensBuilder.h"
#include "app/ShopBuilder.h"
#include "app/RoundJournal.h"
#include "app/SignInScreensBuilder.h"
#include "app/TableHints.h"
#include "app/StartScreenBuilder.h"
#include "app/TermsGateBuilder.h"
#include "app/TutorialBuilder.h"
#include "app/WithdrawBuilder.h"
#include "app/UiFactory.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Settings.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "match/GameManager.h"
#include "scoring/PlayerUI.h"
#include "scoring/RoundEndScreen.h"
#include "services/ServiceContext.h"
#include "shell/ClickableBehaviour.h"
#include "shell/DecisionPopup.h"
#include "shell/FullscreenTextMessage.h"
#include "shell/GameArea.h"
#include "shell/GameAreaMainScreen.h"
#include "shell/SortingBtn.h"
#include "shell/SoundManager.h"
#include "table/Card.h"
#include "table/TablePace.h"
#include "shell/StartScreen.h"
#include "shell/Tutorial_Panels.h"
#include "shell/UIManager.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr Vector2 kLeaveButtonPosition{1800, 1030};
constexpr Vector2 kOptionsMenuButtonPosition{1580, 1030};
// The menu hangs just under the two buttons and spans both. At 420 by 370 it covers x 1480 to 1900
// and y 615 to 985; OPTIONS starts at x 1480, LEAVE ends at x 1900, and both have their lower edge
// at y 990. Moving a button means moving the menu too.
constexpr Vector2 kOptionsMenuPosition{1690, 800};

// The player's switches, remembered from one launch to the next (1 on, 0 off): the sounds
// start on, the table's own options off.
constexpr const char* kSoundKey = "Sound";
// These strings are the names under which the choices are stored. Renaming one makes the stored
// choice unreachable, and the switch falls back to its default.
constexpr const char* kMusicKey = "Music";
constexpr const char* kHintsKey = "Hints";
constexpr const char* kFastPaceKey = "FastPace";
constexpr const char* kFourColourKey = "FourColourDeck";
constexpr Vector2 kSortButtonPosition{1760, 95};

constexpr const char* kUnsentCoinsFile = "unsent-coins.json";

// The 200 here and the 100 in the last hint are typed into the text, not built from constants, so
// a change of the free-coin amounts needs these sentences changed as well.
const char* const kCoinsBackHint = "Your balance is back to 200 coins. Good luck!";
const char* const kFreeCoinsUnreachableHint =
    "Could not reach the server: nothing has changed yet. Your free coins are asked for again "
    "when the server is back.";
const char* const kNotSavedHint = "Your profile could not be saved yet; it is tried again.";
const char* const kBalanceNotLoadedHint =
    "Your coins could not be loaded from the server; trying again...";
const char* const kChangeNotSentHint =
    "A change of your coins could not reach the server yet; it is sent again.";
const char* const kSavedHint = "Your profile is saved.";
const char* const kNoFreeCoinsHint =
    "Free coins are there for you when your balance drops below 100.";

// What a change of the player's coins made in an earlier session was, for its note.
std::string EarlierChangeWhat(const LedgerEntry& entry) {
    // The sentences carry the direction in their words, so they use the amount without its sign:
    // -300 becomes "your withdrawal of 300 coins".
    const int64_t coins = entry.amount < 0 ? -entry.amount : entry.amount;
    if (entry.kind == LedgerEntry::kWithdrawal)
        return "your withdrawal of " + std::to_string(coins) + " coins";
    if (entry.kind == LedgerEntry::kFreeCoins) return "your free coins";
    if (entry.kind == LedgerEntry::kStopPenalty)
        return "the " + std::to_string(coins) + " coins for leaving a game";
    // Any kind not matched above is described as a game's result, so a new kind of entry needs its
    // own branch. Here the sign matters and is put back: -25 gives "-25 coins", 40 gives "+40
    // coins", and 0 gives "+0 coins".
    return std::string("a game's result of ") + (entry.amount < 0 ? "-" : "+") +
           std::to_string(coins) + " coins";
}

// The components that are not screens, off while their references are set: they wake when
// the scene switches them on, after the screens have registered.
GameObject* BuildManagers(engine::Scene& scene, Transform* canvas, MainScene& main) {
    GameObject* managers = scene.CreateGameObject("Managers", canvas);
    managers->SetActive(false);

    SoundManager* sound = managers->AddComponent<SoundManager>();
    sound->reverseCardSound = "Sounds/turnover";
    sound->dropCardSound = "Sounds/drop";
    sound->pickCardSound = "Sounds/pick";
    sound->clickSound = "Sounds/click";
    sound->obtainMedalSound = "Sounds/medal";
    sound->music = "Sounds/music";
    main.soundManager = sound;
    // Dereferences the table's card sounds, so the table has to be built before the managers.
    sound->ListenTo(*main.table.cardSounds);

    main.coins = managers->AddComponent<CoinAccount>();
    main.coins->guestCoins = MainSceneBuilder::kGuestCoins;
    // May be null. The coins then have no ledger and no file for unsent changes is named.
    main.coins->ledger = ServiceContext::LedgerOf(scene);
    // Changes wait on disk for the ledger's answer, so that a crash loses none of them.
    if (main.coins->ledger)
        main.coins->unsentFile = engine::Settings::DefaultFolder() / kUnsentCoinsFile;
    // A signed-in player's games are opened on the same backend, which checks their rounds.
    RoundJournal* journal = managers->AddComponent<RoundJournal>();
    journal->gameManager = main.table.gameManager;
    journal->opener = ServiceContext::GameOpenerOf(scene);
    Cloud_DataBase* record = managers->AddComponent<Cloud_DataBase>();
    record->Current_Player_Name = MainSceneBuilder::kGuestName;
    main.record = record;
    main.playerManager = managers->AddComponent<PlayerManager>();
    main.statistics = managers->AddComponent<StatisticsRecord>();
    main.profile = managers->AddComponent<AvatarSelectionManager>();
    main.profile->Player_Name = MainSceneBuilder::kGuestName;
    main.gate = managers->AddComponent<TermsGate>();
    main.walletRules = managers->AddComponent<WalletRules>();
    main.tutorial = managers->AddComponent<Tutorial_Panels>();
    // Still switched off. Build turns it on as its last step, and whatever is added to it before
    // then also waits for that moment.
    return managers;
}

// A small menu at the table with the same two sound switches as the lobby and the table's own
// options; its button opens and closes it.
void BuildOptionsMenu(const UiFactory& ui, Transform* table, MainScene& main) {
    main.optionsMenuButton = ui.Button("OptionsMenuBtn", table, kOptionsMenuButtonPosition,
                                       {200, 80}, "OPTIONS", Style::Secondary, 30);
    GameObject* menu = ui.Rect("OptionsMenu", table, kOptionsMenuPosition, {420, 370});
    ui.Frame(menu, Palette::kWindow);
    Transform* items = &menu->transform();
    // Rows are 67 apart and 56 tall, which leaves 11 between them. Five rows reach 134 + 28 = 162
    // from the middle, inside the frame's 185; a sixth would need a taller menu.
    main.tableSoundToggle = ui.Toggle("SoundToggle", items, {0, 134}, {340, 56}, "Sound", 30);
    main.tableMusicToggle = ui.Toggle("MusicToggle", items, {0, 67}, {340, 56}, "Music", 30);
    main.hintToggle = ui.Toggle("HintToggle", items, {0, 0}, {340, 56}, "Hints", 30);
    main.fastPaceToggle =
        ui.Toggle("FastPaceToggle", items, {0, -67}, {340, 56}, "Fast pace", 30);
    main.fourColourToggle =
        ui.Toggle("FourColourToggle", items, {0, -134}, {340, 56}, "Four colours", 30);
    menu->SetActive(false);
    main.optionsMenu = menu;
    // Flips the menu's own flag, so a menu left open is still open when the table screen is shown
    // again, unless something else closes it.
    main.optionsMenuButton->onClick.Add([menu] { menu->SetActive(!menu->activeSelf()); });
}

// Every switch of `key` shows the stored choice; a change is applied, stored and shown by the
// other switches of the same key.
void WireSwitch(const char* key, bool onByDefault, std::vector<engine::Toggle*> toggles,
                const std::function<void(bool)>& apply) {
    // Any stored number other than 0 counts as on. The switches are set before listeners are
    // attached, and `apply` runs once for the key however many switches share it.
    const bool on = engine::Settings::Instance().GetInt(key, onByDefault ? 1 : 0) != 0;
    for (engine::Toggle* toggle : toggles) toggle->SetIsOnWithoutNotify(on);
    apply(on);
    for (engine::Toggle* toggle : toggles) {
        // The listener copies the list and `apply`, because both parameters are gone once this
        // function returns. `key` is copied only as a pointer, so it must point to text that lives
        // as long as the switches, as the constants above do.
        toggle->onValueChanged.Add([key, toggles, apply, toggle](bool value) {
            engine::Settings::Instance().SetInt(key, value ? 1 : 0);
            // The others are changed without notifying; otherwise each would run its own listener,
            // storing and applying the same value again. Turning the lobby's Sound off stores 0,
            // moves the table's Sound switch and calls `apply(false)` once.
            for (engine::Toggle* other : toggles)
                if (other != toggle) other->SetIsOnWithoutNotify(value);
            apply(value);
        });
    }
}

void WireSwitches(MainScene& main) {
    SoundManager* sound = main.soundManager;
    WireSwitch(kSoundKey, true, {main.soundToggle, main.tableSoundToggle},
               [sound](bool on) { sound->SwitchSoundState(on); });
    WireSwitch(kMusicKey, true, {main.musicToggle, main.tableMusicToggle},
               [sound](bool on) { sound->SwitchMusicState(on); });
    TableHints* hints = main.tableHints;
    WireSwitch(kHintsKey, false, {main.hintToggle}, [hints](bool on) { hints->SetEnabled(on); });
    TablePace* pace = main.tablePace;
    WireSwitch(kFastPaceKey, false, {main.fastPaceToggle}, [pace](bool on) { pace->SetFast(on); });
    // The cards are collected once, here, so the table must already hold its full deck. A card
    // created later would not follow the four-colour switch.
    const std::vector<Card*> cards = main.tableHints->scene().FindObjectsOfType<Card>(true);
    WireSwitch(kFourColourKey, false, {main.fourColourToggle}, [cards](bool on) {
        for (Card* card : cards)
            card->SwitchCardSet(on ? RuleConstants::FOUR_COLOUR_CARD_SET : 0);
    });
}

// The table screen is the table's own "GameArea"; it gains the screen component, a leave
// control and the sorting button of the human's hand.
void AdoptTableScreen(const UiFactory& ui, Transform* screens, MainScene& main) {
    GameObject* area = main.table.gameArea;
    // Moves the finished table out of the canvas and under the common parent, as its lowest child,
    // so that the other screens are drawn over it.
    area->transform().SetParent(screens);
    area->transform().SetAsFirstSibling();
    main.gameArea = area->AddComponent<GameArea>();
    Transform* table = &area->transform();

    main.leaveButton = ui.Button("LeaveBtn", table, kLeaveButtonPosition, {200, 80}, "LEAVE",
                                 Style::Secondary, 34);
    GameManager* manager = main.table.gameManager;
    // Pressing LEAVE costs nothing by itself. The penalty hangs on the game manager's
    // OnLeaveConfirmedCB, which WireLobby connects.
    main.leaveButton->onClick.Add([manager] { manager->OnLeaveGame(); });

    ui.Label("SortCaption", table, kSortButtonPosition + Vector2{0, 66}, {200, 36}, "SORT", 26,
             Palette::kMutedText, Align::MiddleCenter, true);
    engine::Button* sort =
        ui.Button("SortingBtn", table, kSortButtonPosition, {200, 90}, "", Style::Secondary, 38);
    // Off while set up, so that its creation step finds the hand it sorts.
    sort->gameObject().SetActive(false);
    main.sortingButton = sort->gameObject().AddComponent<SortingBtn>();
    main.sortingButton->playerHand = main.table.playerHand;
    SortingBtn* sorting = main.sortingButton;
    sort->onClick.Add([sorting] { sorting->NextSorting(); });
    sort->gameObject().SetActive(true);

    // main.profile is made in BuildManagers, so this function has to run after it.
    main.table.playerUI->avatarSelectionManager = main.profile;
    // The player's own picture and name on the panel, as the profile has them.
    PlayerUI* panel = main.table.playerUI;
    auto* badge = panel->gameObject().AddComponent<ProfileBadge>();
    badge->avatar = panel->playerAvatar;
    badge->name = panel->playerName;
    // WireSwitches later reaches both the hints and the pace through `main`, and finds the scene's
    // cards through the hints component, so these entries must be filled before it runs.
    main.tableHints = area->AddComponent<TableHints>();
    main.tableHints->manager = manager;
    main.tablePace = area->AddComponent<TablePace>();
    BuildOptionsMenu(ui, table, main);
}

// A note along the bottom edge, beneath the lobby's offer; its button closes it.
void BuildHint(const UiFactory& ui, Transform* screens, MainScene& main) {
    GameObject* hint = ui.Rect("HintMsg", screens, {960, 68}, {1160, 112});
    ui.Frame(hint, Palette::kWindow);
    engine::Text* text = ui.Label("Text", &hint->transform(), {-100, 0}, {900, 100}, "", 30,
                                  Palette::kText, Align::MiddleLeft);
    engine::Button* close =
        ui.Button("CloseButton", &hint->transform(), {460, 0}, {180, 80}, "OK", Style::Primary);
    // Only hides the note. The object stays in the scene and serves the next message.
    close->onClick.Add([hint] { hint->SetActive(false); });
    hint->SetActive(false);
    main.hint = hint->AddComponent<HintMsg>();
    main.hint->alterText = text;
}

// The handlers copy single component pointers and never refer to `main`: that struct is a local of
// Build and is returned by value, while the handlers live on with the buttons. Keep to this when
// adding one; the components themselves are owned by the scene.
void WireStartScreen(MainScene& main) {
    PlayerManager* players = main.playerManager;
    AvatarSelectionManager* profile = main.profile;
    GameArea* table = main.gameArea;
    Cloud_DataBase* record = main.record;
    main.guestButton->onClick.Add([players, profile, table, record] {
        players->EnableGuestBool();
        // The guest's own name and picture; nothing of an account signed out before.
        record->LoadGuestProfile(MainSceneBuilder::kGuestName);
        profile->Guest_Start();
        profile->Assign_DP();
        // The table took its first frame beneath the start screen; it is off until a game.
        table->TurnOffScreen();
    });
}

void WireLobby(MainScene& main) {
    PlayerManager* players = main.playerManager;
    AvatarSelectionManager* profile = main.profile;
    GameObject* note = main.guestNote;
    main.profileButton->onClick.Add([players, profile, note] {
        // Decided at each press, not once at build time, since the player may have signed in or
        // out in between. The note and the text fields are brought up to date before the profile
        // opens.
        note->SetActive(players->isGuest);
        profile->UpdateTextFields();
        players->OpenPlayerManager();
    });
    GameObject* stats = main.statsScreen;
    main.statsButton->onClick.Add([players, stats] {
        // Refreshed before the screen is shown, so that it does not open with the figures of an
        // earlier visit.
        players->UpdateStatsDisplay();
        stats->SetActive(true);
    });
    Tutorial_Panels* tutorial = main.tutorial;
    main.tutorialButton->onClick.Add([tutorial] { tutorial->Start_Tutorial(); });

    WalletRules* walletRules = main.walletRules;
    HintMsg* hint = main.hint;
    // One action for both free-coins buttons, the wallet's and the alert's. The note is chosen
    // from the answer and not from the press: Done and Refused are definite, and any other outcome
    // is told as a server that could not be reached, with the request still to be repeated.
    const auto freeCoins = [walletRules, hint] {
        walletRules->GrantFreeCoins([hint](const CoinAccount::Answer& answer) {
            if (answer.outcome == CoinAccount::Outcome::Done)
                hint->showHintText(kCoinsBackHint);
            else if (answer.outcome == CoinAccount::Outcome::Refused)
                hint->showHintText(kNoFreeCoinsHint);
            else
                hint->showHintText(kFreeCoinsUnreachableHint);
        });
    };
    main.freeCoinsButton->onClick.Add(freeCoins);
    main.alertFreeCoinsButton->onClick.Add(freeCoins);

    // After the save itself, which the profile builder wired first; a save that fails says so.
    main.saveProfileButton->onClick.Add([hint] { hint->showHintText(kSavedHint); });
    // Called with true while saving fails and with false once it works again, so the note "could
    // not be saved yet" is followed by "is saved" without another press.
    main.record->OnSaveTroubleCB.Add([hint](bool failing) {
        hint->showHintText(failing ? kNotSavedHint : kSavedHint);
    });
    // Reports a change left over from an earlier launch. A withdrawal of 300 that went through
    // reads "From your last session, your withdrawal of 300 coins reached the server. Your balance
    // is now 500 coins." when the answer carries a balance of 500. Every outcome except Done is
    // worded as a refusal.
    main.coins->OnEarlierChangeSettledCB.Add(
        [hint](const LedgerEntry& entry, const CoinAccount::Answer& answer) {
            const std::string what = EarlierChangeWhat(entry);
            hint->showHintText(
                answer.outcome == CoinAccount::Outcome::Done
                    ? "From your last session, " + what + " reached the server. Your balance is now " +
                          std::to_string(answer.balance) + " coins."
                    : "From your last session, " + what + " was refused by the server; nothing changed.");
        });
    // Only the two troubles named here produce a note; any other value leaves the hint as it is.
    main.coins->OnTroubleCB.Add([hint](CoinAccount::Trouble trouble) {
        if (trouble == CoinAccount::Trouble::BalanceNotLoaded)
            hint->showHintText(kBalanceNotLoadedHint);
        else if (trouble == CoinAccount::Trouble::ChangeNotSent)
            hint->showHintText(kChangeNotSentHint);
    });
    // Leaving a running game costs the stop-game penalty, as its question says.
    main.table.gameManager->OnLeaveConfirmedCB.Add([walletRules] { walletRules->TakeStopPenalty(); });

    // The same component as on the table's player panel, here pointed at the lobby's picture and
    // name, so both places are filled in by the same code.
    auto* badge = main.profileButton->gameObject().AddComponent<ProfileBadge>();
    badge->avatar = main.lobbyAvatar;
    badge->name = main.lobbyName;
}

}  // namespace

void MainSceneBuilder::RegisterAssets() {
    engine::Assets& assets = engine::Assets::Instance();
    // A path that is already registered keeps its sprite and size, so this can run again, or after
    // another builder has registered the same path, without replacing anything.
    const auto registerOnce = [&assets](const std::string& path, Vector2 size) {
        if (!assets.HasSprite(path)) assets.RegisterSprite({path, size});
    };
    // Makes avatar_0 up to avatar_(kAvatarPictures - 1). The numbering must start at 0, because
    // the lobby's badge begins with avatar_0.
    for (int i = 0; i < kAvatarPictures; ++i)
        registerOnce("Avatars/avatar_" + std::to_string(i), {110, 110});
    registerOnce("UI/coin", {64, 64});
    registerOnce("UI/panel", {200, 200});
    registerOnce("UI/button", {240, 90});
    registerOnce("Table/felt", UiFactory::kCanvasSize);
    for (const char* card : {"hearts/hearts_Seven", "hearts/hearts_Eight", "hearts/hearts_Nine",
                             "spades/spades_Queen", "clubs/clubs_Queen", "diamonds/diamonds_Queen"})
        registerOnce(std::string("Cards/0/") + card, {190, 271.25f});
}

MainScene MainSceneBuilder::Build(engine::Scene& scene) {
    MainScene main;
    main.table = TableSceneBuilder::Build(scene);
    // Comes before the screens, whose builders ask for these pictures by path.
    RegisterAssets();
    const UiFactory ui(scene);
    // Must be read now: AdoptTableScreen moves the table under another parent, and afterwards this
    // expression would give the UIManager object instead of the canvas.
    Transform* canvas = main.table.gameArea->transform().parent();
    GameObject* managers = BuildManagers(scene, canvas, main);

    // The parent of every screen, drawn beneath the cards in flight.
    GameObject* uiObject = scene.CreateGameObject("UIManager", canvas);
    // Taking the card holder's place pushes the holder one step up. If the holder is child 3, the
    // screens become child 3 and the holder child 4, so cards in flight are drawn over every
    // screen.
    uiObject->transform().SetSiblingIndex(main.table.cardHolder->transform().GetSiblingIndex());
    Transform* screens = &uiObject->transform();

    // Bottom to top.
    AdoptTableScreen(ui, screens, main);
    main.roundEnd = RoundEndScreenBuilder::Build(scene, screens);
    LobbyBuilder::Build(ui, screens, main);
    StartScreenBuilder::Build(ui, screens, main);
    ProfileScreensBuilder::Build(ui, screens, main);
    TutorialBuilder::Build(ui, screens, main);
    // Made before the shop and the withdrawal form, which show their notes in it ...
    BuildHint(ui, screens, main);
    ShopBuilder::Build(ui, canvas, screens, main);
    WithdrawBuilder::Build(ui, screens, main);
    SignInScreensBuilder::Build(ui, screens, managers, main);
    // ... and drawn over them.
    main.hint->gameObject().transform().SetAsLastSibling();
    // Moved in after the hint was raised, so the banner and the decision popup are drawn over the
    // screens and the note. The terms gate is built after them and covers them in turn.
    main.table.banner->transform().SetParent(screens);
    main.table.decisionPopup->transform().SetParent(screens);
    TermsGateBuilder::Build(ui, screens, main);
    main.gate->roundEndScreen = &main.roundEnd.screen->gameObject();

    // The handlers copy pointers out of `main` at this moment, so all builders have to be done.
    // The profile builder in particular must have wired the save button already, because WireLobby
    // adds the "saved" note behind it.
    WireStartScreen(main);
    WireLobby(main);
    WireSwitches(main);
    // Works on the controls that exist under the UIManager object now. A control added to it later
    // has to be given the behaviour separately.
    ClickableBehaviour::AttachToControls(*uiObject);

    // The start screen is switched on before the UIManager component is added, so that component
    // finds it active from its first step.
    main.startScreen->gameObject().SetActive(true);
    main.uiManager = uiObject->AddComponent<UIManager>();
    // After the screens registered: the gate's panels that it shows stay up.
    managers->SetActive(true);
    return main;
}
