#pragma once

#include <memory>
#include <string>

#include "engine/Component.h"

namespace engine {
class Scene;
class Transform;
}  // namespace engine
class HttpTransport;
class PayManager;
class PlayerTreasureGameData;
class RepeatSearchPayInOrder;
class UserAuthor;
class UserManager;
class UtilJsonHttp;

// The merchant backend's client of one scene: the HTTP JSON client, the token keeper, the
// merchant credentials (which ask for the merchant token on their first frame), the deposits
// and their status polling, and the session's values, each a component on an object of its own
// under the client's object. The app builds it and hands it, or the part needed, to whoever
// needs it; the parts find one another only through it, so two scenes hold two clients that
// know nothing of each other.
class BackendClient : public engine::Cloneable<BackendClient> {
public:
    UtilJsonHttp* http = nullptr;
    UserAuthor* author = nullptr;
    UserManager* users = nullptr;
    PayManager* pay = nullptr;
    RepeatSearchPayInOrder* poller = nullptr;
    PlayerTreasureGameData* session = nullptr;

    // A client on a new object "Backend" under `parent` (at the scene's root when none) for the
    // backend at `mainDomain`; its requests go through `transport` (one of its own, made with
    // the first request, when none).
    static BackendClient* Build(engine::Scene& scene, engine::Transform* parent,
                                std::string mainDomain,
                                std::shared_ptr<HttpTransport> transport = nullptr);
};
