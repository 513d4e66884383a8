// The goal pointer only draws: an autopilot run of the main scene takes the same course with it as
// without it, and its own objects stay out of the state a run compares.
#include <gtest/gtest.h>

#include <vector>

#include "app/replay/StateDigest.h"
#include "app/support/AutopilotGame.h"
#include "game/feel/GoalPointer.h"

using namespace Project::Scripts;

namespace {

struct Course {
    std::vector<uint64_t> digests; // every ten seconds
    int pointedFrames = 0;
};

// On level 8, whose three halls do not fit on the screen at once (and which has no tutorial).
Course Play(bool withPointer) {
    AppTest::AutopilotGame game;
    Engine::Storage::SetInt(Managers::LevelManager::PrefsLevelKey, 7);
    auto* pointer = game.scene.FindObjectOfType<Feel::GoalPointer>();
    EXPECT_NE(pointer, nullptr);
    if (!withPointer && pointer) game.scene.Destroy(pointer->GetSceneObject());
    Course run;
    int frame = 0;
    game.PlayUntil(150.0, [&] {
        if (withPointer && pointer->IsPointing()) ++run.pointedFrames;
        if (++frame % 600 == 0) run.digests.push_back(App::StateDigest(game.scene));
        return false;
    });
    if (withPointer) {
        for (const auto& [path, state] : App::CaptureState(game.scene))
            EXPECT_EQ(path.find("GoalPointer"), std::string::npos) << path;
    }
    return run;
}

TEST(GoalPointerRun, AnAutopilotRunTakesTheSameCourseWithTheGoalPointerAsWithout) {
    const Course with = Play(true);
    const Course without = Play(false);
    EXPECT_GT(with.pointedFrames, 0) << "the pointer never showed: the run proves nothing";
    ASSERT_EQ(with.digests.size(), without.digests.size());
    for (size_t i = 0; i < with.digests.size(); ++i)
        EXPECT_EQ(with.digests[i], without.digests[i]) << "at " << (i + 1) * 10 << " s";
}

} // namespace
