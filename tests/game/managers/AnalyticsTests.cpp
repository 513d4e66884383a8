/*
 * Puts recorders in place of the two SDKs behind Analytics and compares their whole call lists, so
 * an extra, missing or reordered call fails a test. The fixture hands the recorders over before
 * each test and withdraws them afterwards, because they are set on the class and would otherwise
 * outlast their owner. The last test needs no Analytics component: it calls the log-only SDKs
 * directly and reads the captured log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/managers/Analytics.h"
#include "game/managers/AnalyticsLogSdk.h"

using namespace Engine;
using namespace Project::Scripts::Managers;

namespace {

struct RecordingAnalytics : IAnalyticsSdk {
    std::vector<std::string> calls;
    void Initialize() override { calls.push_back("initialize"); }
    void NewDesignEvent(const std::string& name, float value) override {
        // The cast keeps the text short: 1.f is recorded as "design Start 1", and a fraction would
        // be dropped.
        calls.push_back("design " + name + " " + std::to_string(static_cast<int>(value)));
    }
};

struct RecordingSocial : ISocialSdk {
    bool initialized = false;
    std::vector<std::string> calls;
    bool IsInitialized() const override { return initialized; }
    void ActivateApp() override { calls.push_back("activate"); }
    void Init() override {
        // The recorder outlives each scene, so the second start finds this flag set and activates
        // instead of initialising again.
        initialized = true;
        calls.push_back("init");
    }
};

struct AnalyticsTest : ::testing::Test {
    RecordingAnalytics analytics;
    RecordingSocial social;
    void SetUp() override { Analytics::SetSdks(&analytics, &social); }
    void TearDown() override { Analytics::SetSdks(nullptr, nullptr); }
};

TEST_F(AnalyticsTest, ASecondStartInitialisesAnalyticsAgainButOnlyActivatesTheSocialSdk) {
    {
        Scene scene;
        scene.CreateObject("Analytics").AddComponent<Analytics>();
        scene.Step(0.02f);
    }
    {
        Scene reloaded;
        reloaded.CreateObject("Analytics").AddComponent<Analytics>();
        reloaded.Step(0.02f);
    }
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"initialize", "initialize"}));
    EXPECT_EQ(social.calls, (std::vector<std::string>{"init", "activate"}));
}

TEST_F(AnalyticsTest, LevelStartSendsOneStartEventAndLevelCompleteSendsNothing) {
    Scene scene;
    auto& a = scene.CreateObject("Analytics").AddComponent<Analytics>();
    // Drops whatever adding the component recorded, leaving only the level events to compare.
    analytics.calls.clear();
    a.SendLevelStart("Level3");
    a.SendLevelComplete("Level3", 120, true);
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"design Start 1"}));
}

TEST(AnalyticsLogSdkTest, TheStandInsOnlyLogAndTheSocialOneRemembersItsStart) {
    LogAnalyticsSdk analytics;
    LogSocialSdk social;
    Log::Capture log;
    analytics.Initialize();
    analytics.NewDesignEvent("Start", 1.f);
    EXPECT_FALSE(social.IsInitialized());
    social.Init();
    EXPECT_TRUE(social.IsInitialized());
    // One line each for Initialize, NewDesignEvent and Init; asking IsInitialized logs nothing.
    EXPECT_EQ(log.Count(LogLevel::Info), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics SDK (log only): design event \"Start\" value 1"));
}

} // namespace
