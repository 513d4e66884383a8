/*
 * Turns each SDK call into one line of the engine log. Only the social side holds state: Init sets
 * the flag that makes the next Analytics::Awake activate the app instead of initialising it again.
 */
#include "game/managers/AnalyticsLogSdk.h"

#include <sstream>

#include "engine/core/Log.h"

namespace Project::Scripts::Managers {

void LogAnalyticsSdk::Initialize() {
    Engine::Log::Info("Analytics SDK (log only): initialize");
}

void LogAnalyticsSdk::NewDesignEvent(const std::string& eventName, float value) {
    std::ostringstream line;
    // The stream's default format drops trailing zeros, so SendLevelStart's 1.f is logged as
    // "value 1".
    line << "Analytics SDK (log only): design event \"" << eventName << "\" value " << value;
    Engine::Log::Info(line.str());
}

void LogSocialSdk::ActivateApp() {
    Engine::Log::Info("Social SDK (log only): activate app");
}

void LogSocialSdk::Init() {
    _initialized = true;
    Engine::Log::Info("Social SDK (log only): init");
}

} // namespace Project::Scripts::Managers
