// The first-time tutorial with the autopilot at the controls: every hint ends on what the player does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/support/AutopilotGame.h"
#include "engine/ui/Text.h"
#include "game/feel/FloorMarking.h"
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
    bool arrowOverTarget = true, arrowAtCounter = true, hiddenOnlyThere = true;
    int framesThere = 0;
    bool wasThere = false;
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
            if (target && guide->IsShowing() && target == lastTarget &&
                guide->Step() != TutorialStep::CollectMoney) {
                // Over the middle of the place's floor marking, where the character has to stand; gone
                // while the character stands there, so the order badge over a counter stays in sight.
                const Engine::Vec3 d =
                    guide->arrow->GetTransform().Position() - Feel::FloorMarking::MarkedPoint(*target);
                arrowOverTarget =
                    arrowOverTarget && std::abs(d.x) < 1e-3f && std::abs(d.z) < 1e-3f && d.y > 1.f;
                const Engine::SceneObject* character = game.scene.FindWithTag("Player");
                const bool there =
                    character && Feel::FloorMarking::OnMarking(*target, character->GetTransform().Position());
                framesThere += there;
                // The arrow follows where the character stood when the guide looked this frame.
                if (there == wasThere)
                    hiddenOnlyThere = hiddenOnlyThere && guide->arrow->ActiveSelf() == !there;
                wasThere = there;
                // A row's counter stands beside its chairs, and the arrow over the counter.
                if (guide->Step() == TutorialStep::ServeRow) {
                    const Engine::Vec3 off =
                        guide->arrow->GetTransform().Position() - target->GetTransform().Position();
                    arrowAtCounter = arrowAtCounter && std::hypot(off.x, off.z) > 2.f;
                }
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
    EXPECT_TRUE(hiddenOnlyThere);
    EXPECT_GT(framesThere, 0);
    EXPECT_TRUE(arrowAtCounter) << "not over the row's chairs";
    EXPECT_EQ(Engine::Storage::GetInt(guide->storageKey), 1);
    EXPECT_FALSE(guide->arrow->ActiveSelf());
}

} // namespace
