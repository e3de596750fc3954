#pragma once

#include <array>
#include <vector>

#include "app/RoundEndScreenBuilder.h"
#include "app/TableSceneBuilder.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class Auth_Manager;
class AvatarSelectionManager;
class BackendClient;
class PayManager;
class PopupShopManager;
class UtilJsonHttp;
class WithdrawPellManager;
class Cloud_DataBase;
class CoinAccount;
class GameArea;
class GameAreaMainScreen;
class TermsGate;
class HintMsg;
class PlayerManager;
class SortingBtn;
class SoundManager;
class StatisticsPanel;
class StatisticsRecord;
class StartScreen;
class StatsGold;
class TableHints;
class TablePace;
class Tutorial_Panels;
class UIManager;
class WalletRules;

// The objects of the built main scene, for the code that drives it (the window, tests). All are
// owned by the scene and stay valid as long as it lives.
struct MainScene {
    TableScene table;
    RoundEndScreenObjects roundEnd;
    UIManager* uiManager = nullptr;
    SoundManager* soundManager = nullptr;

    // The start screen and its way in.
    StartScreen* startScreen = nullptr;
    engine::Button* guestButton = nullptr;

    // The lobby: the wallet in its top bar, the start action and the alert that refuses it.
    GameAreaMainScreen* lobby = nullptr;
    StatsGold* wallet = nullptr;
    engine::Text* balanceText = nullptr;
    engine::Button* freeCoinsButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* profileButton = nullptr;
    engine::Image* lobbyAvatar = nullptr;
    engine::Text* lobbyName = nullptr;
    engine::Button* statsButton = nullptr;
    engine::Button* tutorialButton = nullptr;
    engine::Toggle* soundToggle = nullptr;
    engine::Toggle* musicToggle = nullptr;
    engine::GameObject* alertBox = nullptr;
    engine::Text* alertText = nullptr;
    engine::Button* alertCloseButton = nullptr;
    engine::Button* alertFreeCoinsButton = nullptr;

    // The table screen and the controls the scene adds to it.
    GameArea* gameArea = nullptr;
    engine::Button* leaveButton = nullptr;
    SortingBtn* sortingButton = nullptr;
    // The table's OPTIONS menu: the lobby's two sound switches, in step with them, and the
    // table's own: hints, the fast pace and the four-colour deck, each remembered.
    engine::Button* optionsMenuButton = nullptr;
    engine::GameObject* optionsMenu = nullptr;
    engine::Toggle* tableSoundToggle = nullptr;
    engine::Toggle* tableMusicToggle = nullptr;
    engine::Toggle* hintToggle = nullptr;
    engine::Toggle* fastPaceToggle = nullptr;
    engine::Toggle* fourColourToggle = nullptr;
    // Marks the suggested discard and a pile card worth taking while hints are on.
    TableHints* tableHints = nullptr;
    // The pace the player chose, for the waits of the bots and of the round end.
    TablePace* tablePace = nullptr;

    // Where the coins change: the guest's wallet, or the signed-in player's ledger.
    CoinAccount* coins = nullptr;
    // The free coins and the stop-game penalty.
    WalletRules* walletRules = nullptr;
    // The player record, the profile and the statistics.
    Cloud_DataBase* record = nullptr;
    PlayerManager* playerManager = nullptr;
    AvatarSelectionManager* profile = nullptr;
    engine::GameObject* profileScreen = nullptr;
    engine::Transform* profileWindow = nullptr;
    engine::GameObject* guestNote = nullptr;
    engine::Button* profileCloseButton = nullptr;
    engine::Button* changeAvatarButton = nullptr;
    std::vector<engine::Button*> avatarChoices;
    // One per choice: the ring shown around the picture in use.
    std::vector<engine::GameObject*> avatarChosenMarks;
    std::array<engine::Button*, 3> editButtons{};  // name, phone, e-mail
    engine::Button* saveProfileButton = nullptr;
    engine::GameObject* statsScreen = nullptr;
    engine::Button* statsCloseButton = nullptr;
    // The statistics screen's figures by opponent strength and its chart of the last games.
    StatisticsPanel* statisticsPanel = nullptr;
    StatisticsRecord* statistics = nullptr;

    // The first-launch gate: terms, privacy, disclaimer.
    TermsGate* gate = nullptr;
    std::array<engine::GameObject*, 3> gatePanels{};
    std::array<engine::Toggle*, 3> gateToggles{};
    // One ACCEPT for the three panels, and the hint it gives when pressed too early.
    engine::Button* gateAcceptButton = nullptr;
    engine::Text* gateHint = nullptr;

    // The tutorial opened from the lobby.
    Tutorial_Panels* tutorial = nullptr;
    engine::Button* tutorialNextButton = nullptr;
    engine::Button* tutorialSkipButton = nullptr;
    engine::Button* tutorialBackButton = nullptr;

    HintMsg* hint = nullptr;

    // The backend client, its HTTP client and deposits; the coin shop and the withdrawal form,
    // opened from the lobby (the shop also from the alert of a refused start).
    BackendClient* backend = nullptr;
    UtilJsonHttp* http = nullptr;
    PayManager* pay = nullptr;
    PopupShopManager* shop = nullptr;
    engine::GameObject* shopPopup = nullptr;
    std::vector<engine::Button*> shopAmountButtons;
    engine::Button* shopButton = nullptr;
    engine::Button* shopCloseButton = nullptr;
    engine::Button* alertShopButton = nullptr;
    // The deposit in hand: what was chosen, how it stands, and the way to stop waiting.
    engine::GameObject* paymentNote = nullptr;
    engine::Text* paymentNoteText = nullptr;
    engine::Button* stopWaitingButton = nullptr;
    engine::Button* paymentNoteCloseButton = nullptr;
    WithdrawPellManager* withdraw = nullptr;
    engine::GameObject* withdrawPanel = nullptr;
    std::array<engine::InputField*, 4> withdrawFields{};  // amount, name, branch, account
    engine::Button* withdrawButton = nullptr;
    engine::Button* withdrawSubmitButton = nullptr;
    engine::Button* withdrawCloseButton = nullptr;

    // Sign-in, when the game has a sign-in service (otherwise only signInButton is set, and
    // switched off): the start screen's button, the overlay with its panels, the message popup
    // and the profile's sign-out.
    engine::Button* signInButton = nullptr;
    Auth_Manager* auth = nullptr;
    engine::GameObject* signInOverlay = nullptr;
    engine::Button* loginButton = nullptr;
    engine::Button* toRegisterButton = nullptr;
    engine::Button* toPhoneButton = nullptr;
    engine::Button* signInCloseButton = nullptr;
    engine::Button* registerButton = nullptr;
    engine::Button* registerBackButton = nullptr;
    engine::Button* openMailFolderButton = nullptr;
    engine::Button* resendMailButton = nullptr;
    engine::Button* verifiedButton = nullptr;
    engine::Button* sendCodeButton = nullptr;
    engine::Button* verifyCodeButton = nullptr;
    engine::Button* phoneBackButton = nullptr;
    engine::Button* popupCloseButton = nullptr;
    engine::Button* signOutButton = nullptr;
};
