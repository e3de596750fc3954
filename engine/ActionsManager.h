#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/CallbackList.h"

namespace engine {

// Runs a callback only when it is set, so callers need no check of their own:
//   ActionsManager::RunAction(OnFinishMoveCB);
//   ActionsManager::RunAction(onPicked, index, card);   // (int, scene object), (int, float), ...
class ActionsManager {
public:
    ActionsManager() = delete;

    template <typename... Parameters, typename... Arguments>
    static void RunAction(const std::function<void(Parameters...)>& action,
                          Arguments&&... arguments) {
        static_assert(sizeof...(Parameters) == sizeof...(Arguments),
                      "RunAction needs one argument per parameter of the callback");
        if (action) action(std::forward<Arguments>(arguments)...);
    }

    // A list of subscribers, run in subscription order. The list is copied first, so a callback
    // may subscribe or unsubscribe while it runs; the arguments are passed to each as lvalues.
    template <typename... Parameters, typename... Arguments>
    static void RunAction(const std::vector<std::function<void(Parameters...)>>& actions,
                          const Arguments&... arguments) {
        static_assert(sizeof...(Parameters) == sizeof...(Arguments),
                      "RunAction needs one argument per parameter of the callbacks");
        const auto subscribers = actions;
        for (const auto& action : subscribers)
            if (action) action(arguments...);
    }

    // The engine's callback lists (the On...CB fields); an empty list does nothing.
    template <typename... Parameters, typename... Arguments>
    static void RunAction(const CallbackList<Parameters...>& actions, Arguments&&... arguments) {
        actions.Invoke(std::forward<Arguments>(arguments)...);
    }
};

}  // namespace engine
