#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/Storage.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using Project::Scripts::Core::EventBus;
using Project::Scripts::Managers::LevelCheckpoint;
using Project::Scripts::Managers::LevelManager;
using SupplyTest::LevelScene;

namespace {

const std::string FiveLevels =
    R"([{ "template": "levels/order/l0.json" }, { "template": "levels/order/l1.json" },
    { "template": "levels/order/l2.json" }, { "template": "levels/order/l3.json" },
    { "template": "levels/order/l4.json" }])";

std::string Current(const LevelScene& s) {
    return s.Levels().GetCurrentLevelObject()->Name();
}

// The names of the levels played, starting with the current one, over `count` NextLevel() calls.
std::vector<std::string> Play(LevelScene& s, int count) {
    std::vector<std::string> order{Current(s)};
    for (int i = 0; i < count; ++i) {
        s.Levels().NextLevel();
        // A replaced level lives on until its frame ends, so a frame passes before the next
        // change.
        s.Step();
        order.push_back(Current(s));
    }
    return order;
}

std::vector<std::string> Names(const std::vector<TemplateFile>& levels) {
    std::vector<std::string> names;
    for (const auto& level : levels)
        names.push_back(level.Name());
    return names;
}

// Takes a copy because sorting would disturb the caller's play order. Comparing with exactly four
// names rejects a repeat, a gap and a returning L0 alike.
bool IsPermutationOfTheLaterLevels(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names == std::vector<std::string>{"L1", "L2", "L3", "L4"};
}

TEST(LevelManagerTest, AFreshInstallPlaysTheAuthoredOrderThenReshufflesAllButTheOpeningLevel) {
    Random::Seed(7);
    LevelScene s(FiveLevels);
    EXPECT_FALSE(Storage::HasKey(LevelManager::PrefsLevelKey));
    std::vector<std::string> order = Play(s, 4);
    EXPECT_EQ(order, (std::vector<std::string>{"L0", "L1", "L2", "L3", "L4"}));
    const std::vector<std::string> later = Play(s, 8);
    EXPECT_EQ(Storage::GetInt("Level"), 12);
    // The second Play() starts by naming L4 again, so that entry is dropped: 5 names plus 8 make
    // 13, and indices 5-8 and 9-12 are the two reshuffled passes.
    order.insert(order.end(), later.begin() + 1, later.end());
    EXPECT_TRUE(IsPermutationOfTheLaterLevels({order.begin() + 5, order.begin() + 9}));
    EXPECT_TRUE(IsPermutationOfTheLaterLevels({order.begin() + 9, order.begin() + 13}));
}

TEST(LevelManagerTest, TheStoredCountAfterTheFifthLevelIsFive) {
    LevelScene s(FiveLevels);
    Play(s, 5);
    EXPECT_EQ(Storage::GetInt("Level"), 5);
    EXPECT_NE(Current(s), "L0");
}

TEST(LevelManagerTest, AStoredCountDecidesWherePlayBegins) {
    {
        LevelScene s(FiveLevels, 2);
        EXPECT_EQ(Current(s), "L2");
        EXPECT_EQ(s.Levels().ShuffledLevels().size(), 3u);
    }
    {
        LevelScene s(FiveLevels, 7);
        EXPECT_NE(Current(s), "L0");
        const std::vector<std::string> pass = Names(s.Levels().ShuffledLevels());
        EXPECT_TRUE(IsPermutationOfTheLaterLevels(pass));
        EXPECT_EQ(pass.front(), Current(s));
    }
}

TEST(LevelManagerTest, ALevelChangeBeforeTheFirstFrameLeavesOneLevelCopy) {
    LevelScene s(FiveLevels, -1, false);
    s.Levels().NextLevel();
    s.Step(3);
    size_t copies = 0;
    for (const auto& root : s.scene->Roots()) copies += root->Name().rfind("L", 0) == 0;
    EXPECT_EQ(copies, 1u);
    EXPECT_EQ(Current(s), "L1");
    EXPECT_EQ(Storage::GetInt("Level"), 1);
}

TEST(LevelManagerTest, ReplayMakesAFreshCopyOfTheSameLevelAndKeepsTheCount) {
    LevelScene s(FiveLevels, 1);
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<SceneObject> old(s.Levels().GetCurrentLevelObject());
    s.Levels().ReplayLevel();
    SceneObject* fresh = s.Levels().GetCurrentLevelObject();
    EXPECT_NE(fresh, old.Get());
    EXPECT_EQ(fresh->Name(), "L1");
    EXPECT_TRUE(old); // both copies exist until the end of the frame
    s.Step();
    EXPECT_FALSE(old);
    EXPECT_EQ(Storage::GetInt("Level"), 1);
    EXPECT_EQ(s.scene->Roots().size(), 4u); // templates, managers, navigation, the level
}

TEST(LevelManagerTest, AnOpenedZoneCountsUntilTheNextLevelChangeWhichClearsItBeforeTheReset) {
    LevelScene s(FiveLevels);
    EXPECT_FALSE(s.Levels().IsZoneOpen());
    EventBus::OnZoneOpen.Invoke();
    EXPECT_TRUE(s.Levels().IsZoneOpen());
    bool openDuringReset = true;
    int resets = 0;
    const auto key = CallbackId::Key(&resets);
    EventBus::OnLevelReset.Add(key, [&] {
        ++resets;
        openDuringReset = s.Levels().IsZoneOpen();
    });
    s.Levels().NextLevel();
    // The listener captures locals by reference and the bus outlives this test, so it has to be
    // removed before they go out of scope.
    EventBus::OnLevelReset.Remove(key);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(openDuringReset);
}

TEST(LevelManagerTest, ASingleTemplateIsPlayedAgainAfterItIsCompleted) {
    LevelScene s(R"([{ "template": "levels/order/l3.json" }])");
    const std::vector<std::string> order = Play(s, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"L3", "L3", "L3", "L3"}));
}

// After the campaign every start draws a new order; the level a checkpoint was kept for is then brought to
// the front, so the level in progress is picked up again wherever the draw put it. A checkpoint of no level
// in the pass (the opening level, a name not there, none at all) leaves the drawn order as it is.
TEST(LevelManagerTest, AfterTheCampaignTheLevelOfTheCheckpointComesFirstInTheNewOrder) {
    // Each scene keeps its values in a folder of its own; the count and the checkpoint go in before the
    // manager's first frame.
    const auto start = [](const std::string& kept) {
        Random::Seed(3);
        auto s = std::make_unique<LevelScene>(FiveLevels, 24, false);
        if (!kept.empty())
            Storage::WriteDocument(LevelCheckpoint::DocumentName, nlohmann::json{{"level", kept}}.dump());
        s->Step();
        return s;
    };
    const std::vector<std::string> drawn = Names(start("")->Levels().ShuffledLevels());
    ASSERT_TRUE(IsPermutationOfTheLaterLevels(drawn));
    for (const std::string& kept : drawn) {
        std::vector<std::string> expected = drawn;
        const auto at = std::find(expected.begin(), expected.end(), kept);
        std::rotate(expected.begin(), at, at + 1);
        const auto s = start(kept);
        EXPECT_EQ(Names(s->Levels().ShuffledLevels()), expected) << kept;
        EXPECT_EQ(Current(*s), kept);
        EXPECT_EQ(Storage::GetInt("Level"), 24);
    }
    for (const char* kept : {"L0", "Nowhere"})
        EXPECT_EQ(Names(start(kept)->Levels().ShuffledLevels()), drawn) << kept;
}

// The count of completed levels never wraps round: a negative count plays as none completed, a count at the
// top of its range stays there; each with a warning, and the stored file is not set aside.
TEST(LevelManagerTest, AStoredCountOutsideItsRangeIsClampedWithAWarning) {
    {
        LevelScene s(FiveLevels, -1, false);
        Storage::SetInt("Level", -3);
        Log::Capture log;
        s.Step();
        EXPECT_EQ(Current(s), "L0");
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_NE(log.Lines().at(0).text.find("is -3, below 0"), std::string::npos) << log.Lines().at(0).text;
        EXPECT_EQ(Storage::GetInt("Level"), -3) << "the file is kept as it is";
        s.Levels().NextLevel();
        s.Step();
        EXPECT_EQ(Current(s), "L1");
        EXPECT_EQ(Storage::GetInt("Level"), 1);
    }
    {
        LevelScene s(FiveLevels, 2147483647);
        EXPECT_NE(Current(s), "L0");
        Log::Capture log;
        s.Levels().NextLevel();
        s.Step();
        EXPECT_EQ(Storage::GetInt("Level"), 2147483647);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_NE(Current(s), "L0");
    }
}

// Every file of the level list is read and checked when the scene loads: a broken one refuses the scene,
// naming the file. A level's components are read when it is reached: one that does not build is not
// played, and the error names the file.
TEST(LevelManagerTest, ABrokenLevelFileIsRefusedAtLoadAndOneThatDoesNotBuildWhenReached) {
    for (const char* file : {"levels/broken/truncated.json", "levels/broken/key_twice.json"}) {
        std::string message;
        try {
            LevelScene s(std::string(R"([{ "template": "levels/order/l0.json" }, { "template": ")") + file +
                         "\" }]");
        } catch (const LoadError& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind(file, 0), 0u) << message;
    }

    Log::Capture log;
    LevelScene s(
        R"([{ "template": "levels/order/l0.json" }, { "template": "levels/broken/unknown_type.json" }])");
    EXPECT_EQ(Current(s), "L0");
    EXPECT_EQ(s.Levels().levels[1].Name(), "Unbuildable") << "named from the file before it is built";
    s.Levels().NextLevel();
    s.Step();
    EXPECT_EQ(s.Levels().GetCurrentLevelObject(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "LevelManager: the level is not played: "
                                              "levels/broken/unknown_type.json: /components/0: expected a "
                                              "registered component type, got \"NoSuchComponent\""));
}

} // namespace
