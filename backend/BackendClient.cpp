/*
 * Assembles the backend client: one holder object with a child object for each part. Parts that
 * need others get a pointer back to the client and reach them through its fields, so those
 * pointers are set here, before the first frame runs.
 */
#include "backend/BackendClient.h"

#include <utility>

#include "backend/PayManager.h"
#include "backend/PlayerTreasureGameData.h"
#include "backend/RepeatSearchPayInOrder.h"
#include "backend/UserAuthor.h"
#include "backend/UserManager.h"
#include "backend/UtilJsonHttp.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

// Gives the part its own child object under the holder and returns the new component for wiring.
template <typename T>
T* AddPart(engine::Scene& scene, engine::GameObject& holder, const char* name) {
    return scene.CreateGameObject(name, &holder.transform())->AddComponent<T>();
}

}  // namespace

BackendClient* BackendClient::Build(engine::Scene& scene, engine::Transform* parent,
                                    std::string mainDomain,
                                    std::shared_ptr<HttpTransport> transport) {
    engine::GameObject* holder = scene.CreateGameObject("Backend", parent);
    auto* client = holder->AddComponent<BackendClient>();
    client->http = AddPart<UtilJsonHttp>(scene, *holder, "UtilJsonHttp");
    client->http->client = client;
    client->http->mainDomain = std::move(mainDomain);
    // With no transport passed, the HTTP part's own setting is left as it is.
    if (transport) client->http->transport = std::move(transport);
    client->author = AddPart<UserAuthor>(scene, *holder, "UserAuthor");
    client->author->client = client;
    // The one part that gets no pointer back to the client.
    client->session = AddPart<PlayerTreasureGameData>(scene, *holder, "PlayerTreasureGameData");
    client->pay = AddPart<PayManager>(scene, *holder, "PayManager");
    client->pay->client = client;
    client->poller = AddPart<RepeatSearchPayInOrder>(scene, *holder, "RepeatSearchPayInOrder");
    client->poller->client = client;
    // Last, as its first frame asks for the merchant token through the parts above.
    client->users = AddPart<UserManager>(scene, *holder, "UserManager");
    client->users->client = client;
    return client;
}
