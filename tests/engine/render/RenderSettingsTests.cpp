/*
 * Checks that the shadow setting goes to and from the integer store, that bad stored values read
 * as the default, and that its names parse back. Storage is static state shared by the whole
 * process, so the fixture points it at a fresh temporary directory for each of its tests and away
 * again afterwards. The name test touches no storage and needs no fixture.
 */
#include "engine/render/RenderSettings.h"

#include <filesystem>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::RenderSettings;
using Engine::ShadowQuality;
using Engine::Storage;
namespace fs = std::filesystem;

namespace {

class RenderSettingsTest : public ::testing::Test {
protected:
    RenderSettingsTest() {
        std::random_device rd;
        _root = fs::temp_directory_path() / ("render-settings-" + std::to_string(rd()) + std::to_string(rd()));
        Storage::SetDataDirectory(_root.string());
    }
    ~RenderSettingsTest() override {
        // Storage is redirected before the tree is deleted. The error_code overload reports a
        // failed delete without throwing, since an exception leaving a destructor would end the
        // process.
        Storage::SetDataDirectory((_root / "gone").string());
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    fs::path _root;
};

TEST_F(RenderSettingsTest, ShadowsReadTheStoreAndFallBackToTheDefault) {
    Log::Capture log;
    EXPECT_EQ(RenderSettings::Shadows(), RenderSettings::DefaultShadows);
    RenderSettings::SetShadows(ShadowQuality::High);
    EXPECT_EQ(Storage::GetInt(RenderSettings::ShadowsKey), 2);
    EXPECT_EQ(RenderSettings::Shadows(), ShadowQuality::High);
    // Written past SetShadows, straight into the store, so the next read must not come from a
    // remembered value.
    Storage::SetInt(RenderSettings::ShadowsKey, 0);
    EXPECT_EQ(RenderSettings::Shadows(), ShadowQuality::Off);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RenderSettingsTest, AStoredValueOutOfRangeReadsAsTheDefaultWithOneWarning) {
    Log::Capture log;
    // The values just outside the valid range of 0 to 2, one on each side.
    for (int32_t bad : {3, -1}) {
        Storage::SetInt(RenderSettings::ShadowsKey, bad);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(RenderSettings::Shadows(), RenderSettings::DefaultShadows) << bad;
    }
    // Six reads give two warnings: one for each bad value, not one per read, so a setting read
    // every frame doesn't flood the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stored setting 'Shadows' is 3, expected 0 (off), 1 (low) or 2 "
                                                "(high); using low"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "stored setting 'Shadows' is -1, expected 0 (off), 1 (low) or 2 "
                                                "(high); using low"));
    EXPECT_EQ(Storage::GetInt(RenderSettings::ShadowsKey), -1) << "reading leaves the stored value alone";
}

TEST(RenderSettings, ShadowNamesParseBackAndNothingElseDoes) {
    for (ShadowQuality q : {ShadowQuality::Off, ShadowQuality::Low, ShadowQuality::High})
        EXPECT_EQ(RenderSettings::ParseShadows(RenderSettings::Name(q)), q);
    // Only the exact name parses: other case, a number, a trailing space and the empty string are
    // refused.
    for (const char* bad : {"", "Low", "medium", "1", "high "})
        EXPECT_FALSE(RenderSettings::ParseShadows(bad)) << bad;
}

} // namespace
