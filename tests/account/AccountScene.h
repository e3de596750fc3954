#pragma once

// A headless scene with the account components wired as the main scene wires them: the record
// keeper, the coin account (on an in-memory ledger), the wallet with its balance text, the player manager with its statistics texts and
// panels, and the profile editor with three avatars, texts and editors. The cloud database is
// the one given (an in-memory one by default).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "account/AvatarSelectionManager.h"
#include "account/CoinAccount.h"
#include "account/Cloud_DataBase.h"
#include "account/PlayerManager.h"
#include "account/StatsGold.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "services/InMemoryCoinLedger.h"
#include "services/ServiceContext.h"

class AccountScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    std::shared_ptr<ICloudJsonDatabase> database;
    // The scene's services: the record store given, and whatever a fixture adds before the
    // components that read them are made.
    ServiceContext services;
    engine::Scene scene;
    StatsGold* gold = nullptr;
    engine::Text* balanceText = nullptr;
    PlayerManager* players = nullptr;
    AvatarSelectionManager* profile = nullptr;
    Cloud_DataBase* cloud = nullptr;
    std::shared_ptr<InMemoryCoinLedger> ledger = std::make_shared<InMemoryCoinLedger>();
    CoinAccount* coins = nullptr;

    explicit AccountScene(
        std::shared_ptr<ICloudJsonDatabase> db = std::make_shared<InMemoryCloudJsonDatabase>())
        : database(std::move(db)) {
        services.cloud = database;
        scene.Register(services);
        BuildWallet();
        BuildPlayerManager();
        BuildProfile();
        coins = scene.CreateGameObject("Coins")->AddComponent<CoinAccount>();
        coins->ledger = ledger;
        coins->wallet = gold;
        cloud = scene.CreateGameObject("CloudDataBase")->AddComponent<Cloud_DataBase>();
        cloud->Gold_Script = gold;
    }

    InMemoryCloudJsonDatabase& memory() {
        // The reference cast throws std::bad_cast when the test passed in another kind of
        // database.
        return dynamic_cast<InMemoryCloudJsonDatabase&>(*database);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) scene.Step(kFrame);
    }

    void SignIn(std::string userId, std::optional<std::string> name = std::nullopt,
                std::optional<std::string> email = std::nullopt,
                std::optional<std::string> phone = std::nullopt) {
        coins->SignIn(userId);
        cloud->SetSignedInUser(
            {std::move(userId), std::move(name), std::move(email), std::move(phone)});
        players->isGuest = false;
    }

    // Loads and runs frames until the load routine has had its answer.
    void Load(int frames = 4) {
        // Only starts the load; the frames after it let the routine advance. The default of 4 is
        // 4/60, about 0.067 seconds of scene time.
        cloud->Load_Data();
        Frames(frames);
    }

    engine::Text* Text(const std::string& name, engine::Transform* parent = nullptr) {
        return scene.CreateGameObject(name, parent)->AddComponent<engine::Text>();
    }

private:
    void BuildWallet() {
        engine::GameObject* wallet = scene.CreateGameObject("Gold");
        // The text is made as the wallet's child before StatsGold is added; no field is assigned
        // to connect them here.
        balanceText =
            scene.CreateGameObject("Amount", &wallet->transform())->AddComponent<engine::Text>();
        gold = wallet->AddComponent<StatsGold>();
    }

    void BuildPlayerManager() {
        players = scene.CreateGameObject("PlayerManager")->AddComponent<PlayerManager>();
        players->totalGamesPlayedText = Text("TotalGames");
        players->totalDeadwoodText = Text("TotalDeadwood");
        players->bestDeadwoodText = Text("BestDeadwood");
        players->totalPointsText = Text("TotalPoints");
        players->bestPointsText = Text("BestPoints");
        players->PlayerProfilePanel = scene.CreateGameObject("PlayerProfilePanel");
        players->GuestProfilePanel = scene.CreateGameObject("GuestProfilePanel");
        players->PlayerProfilePanel->SetActive(false);
        players->GuestProfilePanel->SetActive(false);
    }

    void BuildProfile() {
        profile = scene.CreateGameObject("Profile")->AddComponent<AvatarSelectionManager>();
        // Three entries, so valid indices are 0 to 2; the second member of each stays empty.
        profile->avatars = {{"Avatars/0", {}}, {"Avatars/1", {}}, {"Avatars/2", {}}};
        profile->avatarSelectionPanel = scene.CreateGameObject("AvatarPanel");
        profile->displayAvatar = scene.CreateGameObject("Avatar")->AddComponent<engine::Image>();
        profile->Player_Name_Text = Text("Name");
        profile->Player_Number_Text = Text("Number");
        profile->Player_Email_Text = Text("Email");
        profile->nameInputField = Field("NameInput");
        profile->phoneInputField = Field("PhoneInput");
        profile->emailInputField = Field("EmailInput");
    }

    engine::InputField* Field(const std::string& name) {
        engine::GameObject* object = scene.CreateGameObject(name);
        auto* field = object->AddComponent<engine::InputField>();
        // The text sits under its own field's object, so "NameInput" gets a child called
        // "NameInput/Text".
        field->textComponent = Text(name + "/Text", &object->transform());
        return field;
    }
};
