/*
 * Passes start-up and level events to whichever SDKs are in place: those given to SetSdks, or else
 * the logging ones. Every call looks its SDK up again through AnalyticsSdk or SocialSdk, so a
 * replacement takes effect from the next call on.
 */
#include "game/managers/Analytics.h"

#include "game/managers/AnalyticsLogSdk.h"

namespace Project::Scripts::Managers {

namespace {
// Built on first use and kept for the whole process, so the social SDK's initialised flag outlives
// any single Analytics component.
LogAnalyticsSdk& DefaultAnalytics() {
    static LogAnalyticsSdk sdk;
    return sdk;
}
LogSocialSdk& DefaultSocial() {
    static LogSocialSdk sdk;
    return sdk;
}
IAnalyticsSdk* g_analytics = nullptr;
ISocialSdk* g_social = nullptr;
} // namespace

IAnalyticsSdk& Analytics::AnalyticsSdk() {
    return g_analytics ? *g_analytics : DefaultAnalytics();
}
ISocialSdk& Analytics::SocialSdk() {
    return g_social ? *g_social : DefaultSocial();
}

// Both are replaced together, and a null puts that one back to its default. Nothing is initialised
// here: an SDK set after Awake has missed the start-up calls.
void Analytics::SetSdks(IAnalyticsSdk* analytics, ISocialSdk* social) {
    g_analytics = analytics;
    g_social = social;
}

void Analytics::Awake() {
    AnalyticsSdk().Initialize();
    // The social SDK gets one of two calls. With the logging one, the first Awake of a run finds
    // it uninitialised and calls Init; a later Awake calls ActivateApp.
    ISocialSdk& social = SocialSdk();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        social.Init();
}

void Analytics::SendLevelStart(const std::string&) {
    AnalyticsSdk().NewDesignEvent("Start", 1.f);
}

void Analytics::SendLevelComplete(const std::string&, int32_t, bool) {}

} // namespace Project::Scripts::Managers
