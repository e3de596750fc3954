#pragma once

// A headless scene with the backend client pointed at a BackendStub (the HTTP client, the token
// keeper on a fresh protected store, the merchant credentials, the deposits and their poller),
// the wallet, and a recording receiver. Frames run on simulated time; between frames the test waits (with a bounded wall-
// clock deadline) until every request in flight has had its answer, so what a test sees does
// not depend on how fast the machine is.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "account/StatsGold.h"
#include "backend/BackendClient.h"
#include "backend/UserAuthor.h"
#include "backend/UserManager.h"
#include "backend/UtilJsonHttp.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UrlOpener.h"
#include "engine/ui/Text.h"
#include "services/HttpCurlTransport.h"
#include "services/SecretStore.h"
#include "tests/backend/BackendStub.h"
#include "tests/services/TempFolder.h"

// Records which of its three operations was called, and with what.
class RecordingReceiver : public HttpInterface {
public:
    std::vector<std::string> calls;  // "Success", "Fail", "Unanswered" in call order
    std::string result;
    Json failJson;
    std::string error;

    void Success(const std::string& r) override {
        calls.push_back("Success");
        result = r;
    }
    void Fail(const Json& j) override {
        calls.push_back("Fail");
        failJson = j;
    }
    void Unanswered(const std::string& e) override {
        calls.push_back("Unanswered");
        error = e;
    }
};

class BackendScene {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kAppKey = "test-app-key_0123456789";

    TempFolder folder;
    BackendStub backend;
    std::shared_ptr<HttpCurlTransport> transport;
    engine::Scene scene;
    BackendClient* client = nullptr;
    UtilJsonHttp* http = nullptr;
    UserAuthor* author = nullptr;
    UserManager* users = nullptr;
    StatsGold* wallet = nullptr;

    // `withUserManager` false leaves the merchant token request out: the scene then has only
    // the client, with the credentials set on a UserManager that is not yet awake.
    explicit BackendScene(bool withUserManager = false,
                          HttpCurlTransport::Options options = HttpCurlTransport::Options{}) {
        SecretStore::OpenInstance(folder / "secrets.json");
        engine::UrlOpener::ClearOpened();
        transport = std::make_shared<HttpCurlTransport>(options);
        client = BackendClient::Build(scene, nullptr, backend.url(), transport);
        http = client->http;
        author = client->author;
        users = client->users;
        users->gameObject().SetActive(withUserManager);
        users->APP_KEY = kAppKey;
        engine::GameObject* gold = scene.CreateGameObject("Gold");
        balance = scene.CreateGameObject("Amount", &gold->transform())
                      ->AddComponent<engine::Text>();
        wallet = gold->AddComponent<StatsGold>();
        wallet->SetCoinsQuietly(200);
    }
    ~BackendScene() { SecretStore::OpenInstance(SecretStore::DefaultFile()); }

    engine::Text* balance = nullptr;

    // Waits (at most a few seconds of wall time) until no request is in flight.
    void AwaitReplies() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        transport->Poll();
        while (transport->InFlight() > 0 && std::chrono::steady_clock::now() < deadline) {
            transport->WaitForActivity(20);
            transport->Poll();
        }
        ASSERT_EQ(transport->InFlight(), 0u) << "a request to the test backend did not finish";
    }
    // One frame, after every reply that was on its way has arrived.
    void Frame() {
        AwaitReplies();
        scene.Step(kFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Enough frames for a request sent now to be answered and delivered.
    void Settle() { Frames(3); }
    void RunSeconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
};
