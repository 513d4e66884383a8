#pragma once
// The two outside reporting services the game starts. The real SDKs are not linked into this build: the
// game talks to them through these interfaces, and AnalyticsLogSdk.h provides stand-ins that only log.
#include <string>

namespace Project::Scripts::Managers {

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;
    // Parameterless start-up; keys and options come from the SDK's own settings.
    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName, float value) = 0;
};

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // The app-activation event of an SDK that is already running.
    virtual void ActivateApp() = 0;
    // Start-up without completion or visibility callbacks and without an authentication response.
    virtual void Init() = 0;
};

} // namespace Project::Scripts::Managers
