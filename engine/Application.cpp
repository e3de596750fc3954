/*
 * Builds the shared settings on first use.
 */
#include "engine/Application.h"

namespace engine {

Application& Application::Instance() {
    static Application application;
    return application;
}

void Application::Reset() {
    // Assigns in place; earlier references stay valid.
    Instance() = Application();
}

}  // namespace engine
