#pragma once

#include <memory>

#include "services/IAuthService.h"

// The game's sign-in service: the one the app (or a test) set. Without one, a service that
// reports itself unavailable, so sign-in stays off and the guest way in still works.
class DefaultAuthService {
public:
    static std::shared_ptr<IAuthService> Get();
    // A service was set: the game offers sign-in.
    static bool IsConfigured();
    // nullptr goes back to the unavailable one.
    static void Set(std::shared_ptr<IAuthService> service);
};
