#pragma once

// The game's sign-in against a real gin-server: the server in-process on 127.0.0.1 port 0 over
// a fresh folder (database and outbox), and each "launch" of the game as a scene with the
// sign-in component over HttpAuthService and the record over HttpCloudJsonDatabase, with the
// protected store in the same folder so a later launch finds the remembered session.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "server/GinServer.h"
#include "services/HttpAuthService.h"
#include "services/HttpCloudJsonDatabase.h"
#include "services/HttpCoinLedger.h"
#include "services/SecretStore.h"
#include "tests/account/AuthScene.h"
#include "tests/server/IdentityServerKit.h"

class ServerSignIn : public identity_test::IdentityServer {
protected:
    // The rounds these tests post name no game: what they test is the record and the ledger.
    void Configure(server::GinServerOptions& options) override {
        IdentityServer::Configure(options);
        options.acceptUnverifiedRounds = true;
    }
    // One launch of the game: its own services over the same server and protected store.
    struct Launch {
        std::shared_ptr<HttpAuthService> service;
        std::unique_ptr<SignInScene> scene;

        SignInScene& operator*() { return *scene; }
        SignInScene* operator->() { return scene.get(); }
    };

    // `unsentFile`: where the launch keeps its coin changes until the ledger answers.
    Launch StartGame(const std::filesystem::path& unsentFile = {}) {
        Launch launch;
        launch.service = std::make_shared<HttpAuthService>(
            HttpAuthService::Options{BaseUrl(), nullptr, &store_, "signInSession"});
        std::weak_ptr<HttpAuthService> auth = launch.service;
        auto database = std::make_shared<HttpCloudJsonDatabase>(BaseUrl(), [auth] {
            auto service = auth.lock();
            return service ? service->IdToken() : std::string();
        });
        launch.scene = std::make_unique<SignInScene>(launch.service, database);
        launch.scene->coins->unsentFile = unsentFile;
        // The coins are the server's ledger, as in the game.
        launch.scene->coins->ledger = std::make_shared<HttpCoinLedger>(BaseUrl(), [auth] {
            auto service = auth.lock();
            return service ? service->IdToken() : std::string();
        });
        launch.scene->Start(true, 2);
        SignInScene& scene = *launch.scene;
        EXPECT_TRUE(FramesUntil(scene, [&scene] {
            return scene.auth->state() != Auth_Manager::State::NotInitialised;
        }));
        return launch;
    }

    // Runs frames (a thousandth of a second apart in wall time) until `done`, for at most 10 s.
    static bool FramesUntil(SignInScene& scene, const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            scene.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames until the popup says `text`.
    static bool PopupSays(SignInScene& scene, const std::string& text) {
        return FramesUntil(scene, [&] { return scene.popupShown() && scene.popup() == text; });
    }
    static bool StatusSays(SignInScene& scene, const std::string& text) {
        return FramesUntil(scene, [&] { return scene.status() == text; });
    }
    // A little more time for anything else under way (a record load after a popup).
    static void Settle(SignInScene& scene) {
        for (int i = 0; i < 100; ++i) {
            scene.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The record of `userId` as the server keeps it, read with a session of that player.
    std::string ServerRecordOf(const std::string& email, const std::string& password) {
        const auto signedIn = Post("/v1/identity/sign-in", {{"email", email}, {"password", password}});
        const std::string path =
            "/v1/cloud/Rummy_Data/" + signedIn.json["user"]["userId"].get<std::string>();
        const auto read = Get(path, signedIn.json["idToken"]);
        return read.json.value("json", "");
    }

    SecretStore store_{folder_ / "player" / "secrets.json"};
};
