// The first-time tutorial with the autopilot at the controls: every hint ends on what the player does.
#include <gtest/gtest.h>

#include <vector>

#include "app/support/AutopilotGame.h"
#include "engine/ui/Text.h"
#include "game/feel/TutorialGuide.h"

using namespace Project::Scripts;
using Feel::TutorialStep;

namespace {

TEST(Tutorial, GuidesAFreshInstallThroughTheFirstLevelStepByStepAndIsStoredAsFinished) {
    AppTest::AutopilotGame game;
    auto* guide = game.scene.FindObjectOfType<Feel::TutorialGuide>();
    ASSERT_NE(guide, nullptr);
    std::vector<TutorialStep> seen;
    std::vector<std::string> hints;
    bool arrowOverTarget = true;
    Engine::SceneObject* lastTarget = nullptr;
    ASSERT_TRUE(game.PlayUntil(
        300.0,
        [&] {
            if (seen.empty() || seen.back() != guide->Step()) {
                seen.push_back(guide->Step());
                hints.push_back(guide->hintText->text);
            }
            // Checked on targets that stood still through the frame: money flies, and a zone that opens
            // hands the arrow on to the next one in the next frame.
            Engine::SceneObject* target = guide->Target();
            if (guide->IsShowing() && target == lastTarget && guide->Step() != TutorialStep::CollectMoney) {
                const Engine::Vec3 d =
                    guide->arrow->GetTransform().Position() - target->GetTransform().Position();
                arrowOverTarget = arrowOverTarget && guide->arrow->ActiveSelf() && std::abs(d.x) < 1e-3f &&
                                  std::abs(d.z) < 1e-3f && d.y > 1.f;
            }
            lastTarget = target;
            return game.StoredLevel() >= 1;
        }))
        << "goal: " << game.pilot.Goal();
    const std::vector<TutorialStep> all = {TutorialStep::TakeFilmRolls, TutorialStep::LoadProjector,
                                           TutorialStep::TakePopcorn,   TutorialStep::ServeRow,
                                           TutorialStep::CollectMoney,  TutorialStep::OpenRow,
                                           TutorialStep::PayLevelZone,  TutorialStep::Done};
    EXPECT_EQ(seen, all);
    ASSERT_GE(hints.size(), 2u);
    EXPECT_EQ(hints[0], guide->hints[0]);
    EXPECT_EQ(hints[1], guide->hints[1]);
    EXPECT_TRUE(arrowOverTarget);
    EXPECT_EQ(Engine::Storage::GetInt(guide->storageKey), 1);
    EXPECT_FALSE(guide->arrow->ActiveSelf());
}

} // namespace
