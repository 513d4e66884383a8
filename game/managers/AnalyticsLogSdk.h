#pragma once
// Stand-ins for the analytics and social SDKs: they send nothing anywhere and write what they were asked
// to do to the engine log. The social one remembers for the whole run that it was initialised, as the
// real SDK does.
#include "game/managers/AnalyticsSdk.h"

namespace Project::Scripts::Managers {

class LogAnalyticsSdk final : public IAnalyticsSdk {
public:
    void Initialize() override;
    void NewDesignEvent(const std::string& eventName, float value) override;
};

class LogSocialSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return _initialized; }
    void ActivateApp() override;
    void Init() override;

private:
    bool _initialized = false;
};

} // namespace Project::Scripts::Managers
