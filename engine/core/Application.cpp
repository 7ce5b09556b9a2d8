/*
 * Keeps the most recently constructed application object reachable from anywhere; destroying an
 * object clears the pointer only if it still names that object.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"

namespace engine {
namespace {
Application* current = nullptr;
}

Application::Application() {
    if (current) log("Application: a second application object replaces the first");
    current = this;
}

Application::~Application() {
    if (current == this) current = nullptr;
}

Application* Application::instance() {
    return current;
}

}  // namespace engine
