// The settings screen and the pause on focus loss, in the shipped main scene.
#include <gtest/gtest.h>

#include "engine/audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/input/Haptics.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "game/feel/FocusPause.h"
#include "game/feel/SettingsPanel.h"
#include "game/managers/MainSceneFixture.h"

using namespace Engine;
using namespace Project::Scripts;
using Feel::Preference;

namespace {

// Loads the shipped scene into an empty one and steps it six frames, 0.1 s of play, so that its
// components have started before a test looks at them. The types are registered and the asset root
// is set before the load, which depends on both.
void LoadMain(Scene& scene) {
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    scene.System<Templates>().LoadScene("scenes/main.json");
    for (int i = 0; i < 6; ++i)
        scene.Step(1.f / 60.f);
}

// Finds a row by its preference, so the tests don't depend on the order of the rows. It returns a
// reference and has no null to give, so a missing row throws.
Toggle& Switch(Feel::SettingsPanel& panel, Preference p) {
    for (auto& row : panel.rows)
        if (row.preference == p) return *row.toggle;
    throw std::runtime_error("no switch");
}

TEST(SettingsTest, SwitchesStoreAtOnceApplyAtOnceAndComeBackAfterARestart) {
    // Declared outside both scopes, so the second scene reads what the first one stored.
    SupplyTest::StorageFolder storage;
    {
        Scene scene;
        LoadMain(scene);
        auto* panel = scene.FindObjectOfType<Feel::SettingsPanel>();
        ASSERT_NE(panel, nullptr);
        panel->Open();
        EXPECT_TRUE(panel->IsOpen());
        // Defaults: everything on but reduced motion.
        EXPECT_TRUE(Switch(*panel, Preference::Sound).IsOn());
        EXPECT_FALSE(Switch(*panel, Preference::ReducedMotion).IsOn());
        EXPECT_TRUE(Switch(*panel, Preference::Shadows).IsOn());
        EXPECT_TRUE(Sound::EffectsOn() && Sound::MusicOn() && Haptics::Enabled());
        // One click flips each switch from its default: four go off and reduced motion goes on.
        for (Preference p : {Preference::Sound, Preference::Music, Preference::Vibration,
                             Preference::ReducedMotion, Preference::Shadows})
            Switch(*panel, p).OnPointerClick(nullptr);
        EXPECT_FALSE(Sound::EffectsOn());
        EXPECT_FALSE(Sound::MusicOn());
        EXPECT_FALSE(Haptics::Enabled());
        EXPECT_TRUE(Feel::Preferences::ReducedMotion());
        // The fallback is 1, so a key that was never written would fail here instead of passing as
        // 0.
        EXPECT_EQ(Storage::GetInt("SoundOn", 1), 0);
        EXPECT_EQ(RenderSettings::Shadows(), ShadowQuality::Off) << "the renderer reads the same setting";
        panel->Close();
        EXPECT_FALSE(panel->IsOpen());
    }
    // These settings are static and outlive the first scene. Without putting them back on, the
    // checks after the restart would pass even if nothing were read from the store.
    Sound::SetEffectsOn(true); // as a new process starts
    Sound::SetMusicOn(true);
    Haptics::SetEnabled(true);
    {
        Scene scene;
        LoadMain(scene);
        auto* panel = scene.FindObjectOfType<Feel::SettingsPanel>();
        EXPECT_FALSE(Sound::EffectsOn());
        EXPECT_FALSE(Sound::MusicOn());
        EXPECT_FALSE(Haptics::Enabled());
        panel->Open();
        EXPECT_FALSE(Switch(*panel, Preference::Sound).IsOn());
        EXPECT_TRUE(Switch(*panel, Preference::ReducedMotion).IsOn());
        EXPECT_FALSE(Switch(*panel, Preference::Shadows).IsOn());
        EXPECT_EQ(panel->rows.front().stateText->text, "OFF");
        Switch(*panel, Preference::Shadows).OnPointerClick(nullptr);
        EXPECT_EQ(RenderSettings::Shadows(), ShadowQuality::Low);
    }
    // The static settings would carry over into later tests, so the store is emptied and the
    // defaults are applied again.
    Storage::DeleteAll();
    Feel::Preferences::Apply();
    EXPECT_TRUE(Sound::EffectsOn());
}

TEST(FocusPauseTest, LosingTheWindowStopsGameTimeAndDucksTheMusicUntilItReturns) {
    MainSceneTest::MainScene game;
    game.Run(0.2);
    // Kept because the scene need not run at a scale of 1; the resumed scale is compared with this
    // value.
    const float scale = Time::TimeScale();
    Application::SetFocused(false);
    const double paused = Time::TimeSinceStartPrecise();
    for (int i = 0; i < 60; ++i)
        game.scene.Step(1.f / 60.f);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStartPrecise(), paused);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.f);
    EXPECT_TRUE(Sound::MusicDucked());
    EXPECT_TRUE(game.scene.FindObjectOfType<Feel::FocusPause>()->IsPaused());
    Application::SetFocused(true);
    for (int i = 0; i < 60; ++i)
        game.scene.Step(1.f / 60.f);
    // Sixty frames are one second, so at a scale of 1 the clock gains 1.0. Had the second spent
    // out of focus been counted too, the gain would be 2.0.
    EXPECT_NEAR(Time::TimeSinceStartPrecise() - paused, 1.0 * scale, 1e-3);
    EXPECT_FLOAT_EQ(Time::TimeScale(), scale);
    EXPECT_FALSE(Sound::MusicDucked());
}

} // namespace
