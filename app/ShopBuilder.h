#pragma once

struct MainScene;
class UiFactory;

namespace engine {
class Transform;
}

// The backend client and the deposit flow (the HTTP client pointed at BackendHost's address, the
// token keeper, the merchant token request at start, the pay manager and the status polling),
// and the coin shop popup: a few amounts, each of which creates an order and opens its payment
// page in the browser. The shop opens from the lobby and from the alert of a refused start.
class ShopBuilder {
public:
    // The amounts on offer, in coins.
    static constexpr const char* kAmounts[] = {"100", "500", "1000", "2000"};

    // The backend components beside `canvas`'s other managers; the popup under `screens`,
    // switched off. Needs the lobby built.
    static void Build(const UiFactory& ui, engine::Transform* canvas, engine::Transform* screens,
                      MainScene& main);
};
