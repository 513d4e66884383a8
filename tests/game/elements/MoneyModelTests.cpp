// The shipped money templates vanish whole at a level win, whatever renderers their children carry.
#include <gtest/gtest.h>

#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/core/EventBus.h"

using namespace Engine;

namespace {

// Each template gets a scene of its own, which is gone before the next one loads, so a win raised
// for one cannot reach the other.
TEST(MoneyModelTest, ALevelWinHidesEveryRendererOfTheShippedMoneyTemplates) {
    Project::RegisterGameTypes();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    for (const char* path : {"templates/money.json", "templates/money_paid.json"}) {
        Scene scene;
        SceneObject& money = Instantiate(scene.System<Templates>().Load(path));
        // The win comes after a frame, so components that subscribe when they start are already
        // listening.
        scene.Step(1.f / 60.f);
        const auto renderers = money.GetComponentsInChildren<MeshRenderer>();
        ASSERT_GE(renderers.size(), 2u) << path << ": the check needs a renderer on a child";
        Project::Scripts::Core::EventBus::OnLevelWin.Invoke();
        for (const MeshRenderer* r : renderers) EXPECT_FALSE(r->Enabled()) << path << ": " << r->GetSceneObject().Name();
    }
    // The resource root is shared by the process; later tests must not go on reading the shipped
    // assets.
    Resources::Reset();
}

} // namespace
