/*
 * Builds the profile window and the statistics window from UiFactory parts and hands the pieces to
 * the components that run them. Build makes the profile screen first, then the statistics screen,
 * and last points the player manager's two profile panels at the finished profile screen. Labels,
 * fields and buttons go three ways: into MainScene, into AvatarSelectionManager, PlayerManager and
 * StatisticsPanel as display references, and into click handlers as captured pointers.
 * main.profile and main.playerManager are used without a check, so both have to be set beforehand.
 */
#include "app/ProfileScreensBuilder.h"

#include <array>
#include <string>
#include <vector>

#include "account/AvatarSelectionManager.h"
#include "account/PlayerManager.h"
#include "account/PlayerStatistics.h"
#include "account/StatisticsPanel.h"
#include "app/MainScene.h"
#include "app/MainSceneBuilder.h"
#include "app/UiFactory.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using Align = engine::Text::Alignment;
using Palette = UiFactory::Palette;
using Style = UiFactory::ButtonStyle;

constexpr Vector2 kProfileWindowSize{1400, 800};
// Below the lobby's top bar.
constexpr float kWindowY = -40;
// Positions are centres counted from the window's centre, y upwards. The picture column spans -600
// to -260 (its 340 wide button), the value wells -210 to 450 and the EDIT buttons 490 to 640,
// inside the half width of 700.
constexpr float kAvatarColumnX = -430;
constexpr float kDetailsX = 130;
constexpr float kDetailsWidth = 640;
constexpr float kEditButtonX = 565;
// The rows stand at 180, 50 and -80. The lowest well ends at -128, which leaves room for the guest
// note (-240 to -196) above the bottom buttons, whose tops are at -267. A fourth row at -210 would
// lie over the note.
constexpr float kFirstRowY = 180;
constexpr float kRowStep = 130;
constexpr float kBottomRowY = -315;
constexpr int kAvatarCount = MainSceneBuilder::kAvatarPictures;

// The statistics window: the figure table on the left, the record's figures on the right, the
// chart of the last games beneath both.
constexpr Vector2 kStatsWindowSize{1720, 980};
constexpr float kStatsWindowY = -20;
constexpr float kStatsHeaderY = 350;
// The table's inset runs from 320 down to 304 - 38 * kRows: ten rows end at -76, clear of the
// chart title's top at -113, while eleven reach -114.
constexpr float kRowStepY = 38;
constexpr float kCaptionX = -560;
constexpr float kCaptionWidth = 500;
// The value columns are centred at -180, -30, 120 and 270. Their right edges, where the figures
// line up, end at 345, and the inset ends at 360.
constexpr float kFirstValueX = -180;
constexpr float kValueStepX = 150;
constexpr float kTableCentreX = -235;
constexpr float kTableWidth = 1190;
constexpr float kRecordColumnX = 605;
// The chart covers -375 to -165 and the CLOSE button's top is at -390, so a taller chart has to
// grow upwards.
constexpr float kChartY = -270;
constexpr float kChartWidth = 1600;
constexpr float kChartHeight = 210;
constexpr float kStatsCloseY = -432;

// Turns a picture's index into its asset path: 2 gives Avatars/avatar_2. The chooser, the loaded
// sprite list and the test for the picture in use all go through it, so they agree on the order.
// The index is not range checked.
std::string AvatarPath(int index) {
    return "Avatars/avatar_" + std::to_string(index);
}

// What a row leaves for its caller to wire. The pointers are borrowed from the scene, so the row
// itself may go away once they have been copied.
struct DetailRow {
    engine::Text* value = nullptr;
    engine::InputField* field = nullptr;
    engine::Button* edit = nullptr;
};

// A caption, the value, and an editor laid over the value while editing.
DetailRow BuildDetailRow(const UiFactory& ui, Transform* window, const std::string& name,
                         const std::string& caption, float y,
                         engine::InputField::ContentType content) {
    DetailRow row;
    // Everything hangs off y: the caption 38 above it, the well, value and field 12 below. At y =
    // 180 the caption is centred at 218 and the well covers 132 to 204.
    ui.Label(name + "Caption", window, {kDetailsX, y + 38}, {kDetailsWidth, 36}, caption, 26,
             Palette::kMutedText, Align::MiddleLeft, true);
    GameObject* well =
        ui.Rect(name + "Well", window, {kDetailsX - 10, y - 12}, {kDetailsWidth + 20, 72});
    ui.Frame(well, Palette::kWindowInset, false);
    row.value = ui.Label(name + "Text", window, {kDetailsX + 8, y - 12}, {kDetailsWidth - 16, 60},
                         "", 36, Palette::kText, Align::MiddleLeft);
    // The field has the well's exact rectangle and is made after the value label, so it covers the
    // value while it is on. It is still on when this function returns; BuildProfile switches it
    // off.
    row.field = ui.Field(name + "InputField", window, {kDetailsX - 10, y - 12},
                         {kDetailsWidth + 20, 72}, caption);
    row.field->contentType = content;
    row.edit = ui.Button(name + "EditButton", window, {kEditButtonX, y - 12}, {150, 72}, "EDIT",
                         Style::Secondary, 30);
    return row;
}

// Laid over the details only: SAVE and CLOSE stay free beneath it.
void BuildAvatarChooser(const UiFactory& ui, Transform* window, MainScene& main) {
    // Reaches from 290 down to -250, just above the bottom buttons at -267. The guest note and the
    // EDIT buttons lie under it while it is open.
    GameObject* chooser = ui.Rect("AvatarSelectionPanel", window, {0, 20}, {1300, 540});
    ui.Frame(chooser, Palette::kWindow);
    ui.Label("Title", &chooser->transform(), {0, 205}, {1200, 60}, "CHOOSE YOUR PICTURE", 42,
             Palette::kGold, Align::MiddleCenter, true);
    AvatarSelectionManager* profile = main.profile;
    constexpr float kStep = 200;
    // Centres the pictures for any count: six at a step of 200 start at -200 * 5 / 2 = -500 and
    // end at 500. The outer ring then reaches 598 of the panel's half width of 650; with a seventh
    // picture it would reach 698, so the step would have to shrink.
    const float first = -kStep * static_cast<float>(kAvatarCount - 1) / 2;
    std::vector<GameObject*> marks;
    for (int i = 0; i < kAvatarCount; ++i) {
        const Vector2 at{first + kStep * static_cast<float>(i), 30};
        // The gold ring around the picture in use, beneath its button.
        GameObject* mark = ui.Rect("Chosen" + std::to_string(i), &chooser->transform(), at,
                                   {196, 196});
        // The button made next covers all but 10 units of the ring on each side (196 against 176).
        ui.Frame(mark, Palette::kGold, false);
        marks.push_back(mark);
        engine::Button* choice = ui.Button("Avatar" + std::to_string(i), &chooser->transform(),
                                           at, {176, 176}, "", Style::Secondary);
        ui.Picture(ui.Rect("Picture", &choice->gameObject().transform(), {}, {150, 150}),
                   AvatarPath(i));
        // The index is captured by value, since the loop variable is gone when the click comes. It
        // counts in the same order in which BuildProfile fills profile->avatars.
        choice->onClick.Add([profile, i] { profile->SelectAvatar(i); });
        main.avatarChoices.push_back(choice);
    }
    engine::Button* back = ui.Button("BackButton", &chooser->transform(), {0, -180}, {260, 90},
                                     "BACK", Style::Secondary, 34);
    // BACK only puts the panel away; it does not undo a choice already handed to SelectAvatar.
    back->onClick.Add([chooser] { chooser->SetActive(false); });
    // The gold rings are all still on at this point; opening the panel sets each of them before it
    // shows.
    chooser->SetActive(false);
    profile->avatarSelectionPanel = chooser;
    main.avatarChosenMarks = marks;
}

// The order counts: the fields must exist before the EDIT handlers capture them, and the chooser
// comes after the window's other parts, so that it covers them, but before the CHANGE PICTURE
// handler, which copies the panel and the rings.
void BuildProfile(const UiFactory& ui, Transform* parent, MainScene& main) {
    GameObject* screen = ui.Screen("ProfileScreen", parent);
    ui.Dimmer(screen);
    GameObject* windowObject =
        ui.Window("Window", &screen->transform(), {0, kWindowY}, kProfileWindowSize, "PROFILE");
    Transform* window = &windowObject->transform();
    main.profileWindow = window;
    AvatarSelectionManager* profile = main.profile;

    GameObject* frame = ui.Rect("AvatarFrame", window, {kAvatarColumnX, 90}, {300, 300});
    ui.Frame(frame, Palette::kWindowInset, false);
    GameObject* avatar = ui.Rect("Avatar", &frame->transform(), {}, {260, 260});
    // Picture 0 is only the starting content; the profile editor holds this image from here on.
    profile->displayAvatar = ui.Picture(avatar, AvatarPath(0));
    main.changeAvatarButton = ui.Button("ChangeAvatarButton", window, {kAvatarColumnX, -130},
                                        {340, 90}, "CHANGE PICTURE", Style::Secondary, 30);

    using Content = engine::InputField::ContentType;
    const DetailRow name = BuildDetailRow(ui, window, "Name", "NAME", kFirstRowY, Content::Name);
    const DetailRow phone =
        BuildDetailRow(ui, window, "Phone", "PHONE", kFirstRowY - kRowStep, Content::Standard);
    const DetailRow email = BuildDetailRow(ui, window, "Email", "E-MAIL", kFirstRowY - 2 * kRowStep,
                                           Content::EmailAddress);
    profile->Player_Name_Text = name.value;
    profile->Player_Number_Text = phone.value;
    profile->Player_Email_Text = email.value;
    profile->nameInputField = name.field;
    profile->phoneInputField = phone.field;
    profile->emailInputField = email.field;
    main.editButtons = {name.edit, phone.edit, email.edit};
    // EDIT opens the field with the caret in it, ready for typing.
    engine::InputField* nameField = name.field;
    engine::InputField* phoneField = phone.field;
    engine::InputField* emailField = email.field;
    // The handlers copy plain pointers, because the rows are locals of this function and are gone
    // when a click comes. The edit step runs before the caret is placed, as the field starts
    // switched off.
    name.edit->onClick.Add([profile, nameField] {
        profile->EditName();
        nameField->ActivateInputField();
    });
    phone.edit->onClick.Add([profile, phoneField] {
        profile->EditPhone();
        phoneField->ActivateInputField();
    });
    email.edit->onClick.Add([profile, emailField] {
        profile->EditEmail();
        emailField->ActivateInputField();
    });
    // Until the first EDIT the value labels show, not the fields lying over them.
    for (engine::InputField* field : {name.field, phone.field, email.field})
        field->gameObject().SetActive(false);

    main.guestNote = &ui.Label("GuestNote", window, {0, -218}, {1240, 44},
                               "Playing as a guest: your coins and statistics last until you close the game",
                               28, Palette::kMutedText)
                          ->gameObject();

    main.saveProfileButton =
        ui.Button("SaveButton", window, {-330, kBottomRowY}, {280, 96}, "SAVE", Style::Primary, 38);
    main.saveProfileButton->onClick.Add([profile] { profile->SaveChanges(); });
    main.profileCloseButton = ui.Button("CloseButton", window, {330, kBottomRowY}, {280, 96},
                                        "CLOSE", Style::Secondary, 38);
    // CLOSE only switches the screen off. Unlike SAVE it calls nothing on the profile editor, so
    // this handler neither stores nor resets text that is still being edited.
    main.profileCloseButton->onClick.Add([screen] { screen->SetActive(false); });

    BuildAvatarChooser(ui, window, main);
    GameObject* chooser = profile->avatarSelectionPanel;
    const std::vector<GameObject*> marks = main.avatarChosenMarks;
    // Marks the picture in use at each opening by comparing asset paths: with Avatars/avatar_3
    // selected only ring 3 is on, and with a path outside the list none is.
    main.changeAvatarButton->onClick.Add([chooser, profile, marks] {
        for (size_t i = 0; i < marks.size(); ++i)
            marks[i]->SetActive(profile->selectedAvatar.path == AvatarPath(static_cast<int>(i)));
        chooser->SetActive(true);
    });

    // The list must match the numbers of the chooser's buttons. It is appended to, not replaced,
    // so an entry already in it would shift the pictures by one.
    for (int i = 0; i < kAvatarCount; ++i)
        profile->avatars.push_back(engine::Assets::Instance().LoadSprite(AvatarPath(i)));
    main.profileScreen = screen;
}

// The record's five figures, beside the statistics.
void BuildRecordColumn(const UiFactory& ui, Transform* window, PlayerManager* players) {
    // Pairs each caption with the address of the PlayerManager member to fill, so that the loop
    // sets the member itself. The caption also becomes the name of the row's object. A sixth
    // figure needs the array's size raised too.
    const std::array<std::pair<const char*, engine::Text**>, 5> rows = {{
        {"Games played", &players->totalGamesPlayedText},
        {"Total deadwood", &players->totalDeadwoodText},
        {"Best deadwood", &players->bestDeadwoodText},
        {"Total points", &players->totalPointsText},
        {"Best points", &players->bestPointsText},
    }};
    // The rows start at 298 and step down by 76, which leaves 12 between boxes 64 high; the fifth
    // sits at -6.
    float y = kStatsHeaderY - 52;
    for (const auto& [caption, text] : rows) {
        GameObject* line = ui.Rect(std::string(caption), window, {kRecordColumnX, y}, {430, 64});
        ui.Frame(line, Palette::kWindowInset, false);
        ui.Label("Caption", &line->transform(), {-60, 0}, {280, 50}, caption, 28,
                 Palette::kMutedText, Align::MiddleLeft);
        *text = ui.Label("Value", &line->transform(), {125, 0}, {150, 50}, "0", 32, Palette::kGold,
                         Align::MiddleRight, true);
        y -= 76;
    }
}

// The figures for all games and each strength: a caption column and four value columns.
void BuildFigureTable(const UiFactory& ui, Transform* window, StatisticsPanel* panel) {
    // The heads follow the order of the panel's columns. The array takes its length from the
    // panel, so a column added there needs a head here: a missing one would be a null pointer
    // turned into text.
    constexpr std::array<const char*, StatisticsPanel::kColumns> kHeads = {"ALL", "EASY", "MEDIUM",
                                                                           "HARD"};
    constexpr float kTableHeight = kRowStepY * StatisticsPanel::kRows + 16;
    // The inset's top stays at 320 whatever the row count. Its 16 spare units fall as 5 above the
    // first row and 11 below the last.
    GameObject* inset =
        ui.Rect("Figures", window, {kTableCentreX, kStatsHeaderY - 30 - kTableHeight / 2},
                {kTableWidth, kTableHeight});
    ui.Frame(inset, Palette::kWindowInset, false);
    for (size_t column = 0; column < kHeads.size(); ++column)
        ui.Label(std::string("Head") + kHeads[column], window,
                 {kFirstValueX + kValueStepX * static_cast<float>(column), kStatsHeaderY},
                 {kValueStepX, 40}, kHeads[column], 26, Palette::kGold, Align::MiddleRight, true);
    for (size_t row = 0; row < StatisticsPanel::kRows; ++row) {
        const float y = kStatsHeaderY - 54 - kRowStepY * static_cast<float>(row);
        // Row numbers serve directly as StatisticsPanel::Row values, so that enum has to run from
        // 0 to kRows - 1 without gaps.
        const auto which = static_cast<StatisticsPanel::Row>(row);
        ui.Label(std::string("Caption") + std::to_string(row), window, {kCaptionX, y},
                 {kCaptionWidth, kRowStepY}, StatisticsPanel::Caption(which), 26,
                 Palette::kMutedText, Align::MiddleLeft);
        // The labels are stored in the panel's cells under the same row and column, which is how
        // later figures reach them. Column 0, ALL, is bold.
        for (size_t column = 0; column < StatisticsPanel::kColumns; ++column)
            panel->cells[row][column] = ui.Label(
                "Value" + std::to_string(row) + "_" + std::to_string(column), window,
                {kFirstValueX + kValueStepX * static_cast<float>(column), y},
                {kValueStepX, kRowStepY}, "0", 28, Palette::kText, Align::MiddleRight, column == 0);
    }
}

// The last games' results as bars over and under one line, the newest on the right.
void BuildResultsChart(const UiFactory& ui, Transform* window, StatisticsPanel* panel) {
    // The number in this title is plain text, while the count of bars comes from
    // PlayerStatistics::kRecentGames; the two have to be changed together.
    ui.Label("ChartTitle", window, {-560, kChartY + kChartHeight / 2 + 30}, {600, 44},
             "LAST 20 GAMES", 28, Palette::kGold, Align::MiddleLeft, true);
    panel->chartNote = ui.Label("ChartNote", window, {400, kChartY + kChartHeight / 2 + 30},
                                {900, 44}, "", 26, Palette::kMutedText, Align::MiddleRight);
    GameObject* chart = ui.Rect("Chart", window, {0, kChartY}, {kChartWidth, kChartHeight});
    ui.Frame(chart, Palette::kWindowInset, false);
    Transform* area = &chart->transform();
    GameObject* line = ui.Rect("Line", area, {}, {kChartWidth - 40, 2});
    line->AddComponent<engine::Image>()->color = Palette::kMutedText;
    constexpr size_t kBars = PlayerStatistics::kRecentGames;
    // The bars share the width less 40 at either end. With twenty of them a step is 1520 / 20 =
    // 76, the first is centred at -722 and the last at 722.
    constexpr float kBarStep = (kChartWidth - 80) / kBars;
    const float first = -kBarStep * static_cast<float>(kBars - 1) / 2;
    for (size_t slot = 0; slot < kBars; ++slot) {
        GameObject* bar = ui.Rect("Bar" + std::to_string(slot), area,
                                  {first + kBarStep * static_cast<float>(slot), 0},
                                  {kBarStep * 0.7f, StatisticsPanel::kShortestBar});
        auto* image = bar->AddComponent<engine::Image>();
        image->raycastTarget = false;
        // Without results the chart shows just its line.
        bar->SetActive(false);
        panel->bars.push_back(bar);
    }
    // The bars are children of the chart, so 0 is its middle, where the line lies. Half the height
    // is 105; taking 14 off leaves 91, which keeps the tallest bar inside the chart's edge.
    panel->barLineY = 0;
    panel->tallestBar = kChartHeight / 2 - 14;
}

// The panel component is made before the table and the chart because both write into it: cells
// from one, bars, note and measures from the other. The record column goes to the player manager
// instead, so two components hold the figures of this window.
void BuildStatistics(const UiFactory& ui, Transform* parent, MainScene& main) {
    GameObject* screen = ui.Screen("StatsScreen", parent);
    ui.Dimmer(screen);
    GameObject* windowObject = ui.Window("Window", &screen->transform(), {0, kStatsWindowY},
                                         kStatsWindowSize, "STATISTICS");
    Transform* window = &windowObject->transform();
    StatisticsPanel* panel = screen->AddComponent<StatisticsPanel>();
    BuildFigureTable(ui, window, panel);
    BuildRecordColumn(ui, window, main.playerManager);
    BuildResultsChart(ui, window, panel);
    main.statsCloseButton = ui.Button("CloseButton", window, {0, kStatsCloseY}, {280, 84}, "CLOSE",
                                      Style::Secondary, 36);
    main.statsCloseButton->onClick.Add([screen] { screen->SetActive(false); });
    main.statsScreen = screen;
    main.statisticsPanel = panel;
}

}  // namespace

// main.profileScreen gets its value at the end of BuildProfile, so the panel references are set
// after it. Both name the same object: switching one panel off switches off the other as well.
void ProfileScreensBuilder::Build(const UiFactory& ui, Transform* parent, MainScene& main) {
    BuildProfile(ui, parent, main);
    BuildStatistics(ui, parent, main);
    PlayerManager* players = main.playerManager;
    players->PlayerProfilePanel = main.profileScreen;
    // One editor for both: a guest sees it with a note, a signed-in player with sign-out.
    players->GuestProfilePanel = main.profileScreen;
}
