/*
 * Keeps one service for the whole process in a function-local static, which Set() replaces and
 * Get() fills when it is empty.
 */
#include "services/DefaultAuthService.h"

#include <utility>

#include "services/UnconfiguredAuthService.h"

namespace {

std::shared_ptr<IAuthService>& Current() {
    static std::shared_ptr<IAuthService> service;
    return service;
}

}  // namespace

std::shared_ptr<IAuthService> DefaultAuthService::Get() {
    auto& service = Current();
    if (!service) service = std::make_shared<UnconfiguredAuthService>();
    return service;
}

bool DefaultAuthService::IsConfigured() {
    // Get() may have filled the slot itself, so a non-null pointer does not prove that Set() was
    // called.
    return Current() && !dynamic_cast<UnconfiguredAuthService*>(Current().get());
}

void DefaultAuthService::Set(std::shared_ptr<IAuthService> service) {
    Current() = std::move(service);
}
