#pragma once

#include <string>

// The outcome of the sign-in service's start-up test: whether it can be used in this run.
enum class AuthDependencyStatus {
    Available,
    UnavailableNotConfigured,  // no sign-in service was set up for this game
    UnavailableInvalidSettings,
    UnavailableOther,
};

inline std::string ToString(AuthDependencyStatus status) {
    switch (status) {
    case AuthDependencyStatus::Available: return "Available";
    case AuthDependencyStatus::UnavailableNotConfigured: return "UnavailableNotConfigured";
    case AuthDependencyStatus::UnavailableInvalidSettings: return "UnavailableInvalidSettings";
    case AuthDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}
