#pragma once
// Starts the analytics and social SDKs when created and offers level hooks for reporting. The SDKs are
// process-wide, like the services they stand for; tests may put their own in place with SetSdks.
#include <cstdint>
#include <string>

#include "engine/data/FieldRegistry.h"
#include "game/managers/AnalyticsSdk.h"
#include "toolkit/core/LazyComponentSingleton.h"

namespace Project::Scripts::Managers {

class Analytics : public Toolkit::LazyComponentSingleton<Analytics> {
public:
    void Awake() override;

    // One design event "Start" with the value 1; the level text does not enter the event.
    void SendLevelStart(const std::string& level);
    // Reports nothing.
    void SendLevelComplete(const std::string& level, int32_t score, bool levelComplete);

    static IAnalyticsSdk& AnalyticsSdk();
    static ISocialSdk& SocialSdk();
    // Null restores the logging stand-in. The SDKs must outlive their use.
    static void SetSdks(IAnalyticsSdk* analytics, ISocialSdk* social);

    static void Reflect(Engine::Fields<Analytics>& f) {
        f.Operation("SendLevelStart", &Analytics::SendLevelStart);
    }
};

} // namespace Project::Scripts::Managers
