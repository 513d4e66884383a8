/*
 * Exercises the helpers, singletons, start-up hook and event lists that other game code builds on.
 * Several of them keep static state that outlives a single test, such as the wait map, the loaded
 * settings asset and the event listeners. The tests therefore compare against a count taken
 * beforehand, reset the resources, or remove their listeners before they end. Where objects are
 * needed a test builds its own local Scene, and the component singletons look for their instance
 * there. The second anonymous namespace holds the tests that need the pointer, UI elements, a
 * camera or the game manager.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Startup.h"
#include "game/GameTypes.h"
#include "game/core/BootStrapper.h"
#include "game/core/ComponentSingleton.h"
#include "game/core/EventBus.h"
#include "game/core/Helpers.h"
#include "game/core/PersistentComponentSingleton.h"
#include "game/core/SettingsAssetSingleton.h"

using namespace Engine;
using namespace Project::Scripts::Utils;
using Project::Scripts::Core::EventBus;

namespace {

struct LevelManager : ComponentSingleton<LevelManager> {};
// No test adds one by hand, so asking for the instance has to take the path that creates it.
struct Absent : ComponentSingleton<Absent> {};
struct Keeper : PersistentComponentSingleton<Keeper> {};
struct SSingle : SettingsAssetSingleton<SSingle> {
    int value = 0;
};
struct SCopy : SettingsAsset {
    // The default of 3 tells a freshly made object apart from a copy, which carries 42.
    int value = 3;
    static void Reflect(Fields<SCopy>& f) { f.Field("value", &SCopy::value); }
};

TEST(HelpersTest, GetWaitSharesOneObjectPerDuration) {
    // Durations no other test of this executable uses, since the map lives for the whole run.
    const size_t before = Helpers::WaitCount();
    const WaitForSeconds& a = Helpers::GetWait(0.2513f);
    EXPECT_EQ(&a, &Helpers::GetWait(0.2513f));
    EXPECT_NE(&a, &Helpers::GetWait(0.5027f));
    EXPECT_FLOAT_EQ(Helpers::GetWait(0.5027f).Seconds(), 0.5027f);
    // Four calls with two distinct durations add two entries, so the repeated calls were answered
    // from the map.
    EXPECT_EQ(Helpers::WaitCount(), before + 2);
}

TEST(ComponentSingletonTest, FirstOfSeveralIsTakenAndTheDuplicateLoggedOnce) {
    Scene scene;
    auto& first = scene.CreateObject("a").AddComponent<LevelManager>();
    scene.CreateObject("b").AddComponent<LevelManager>();
    // Capturing starts once both components exist, so the single line counted below comes from the
    // first Instance() call and not from adding the duplicate.
    Log::Capture log;
    EXPECT_EQ(&LevelManager::Instance(), &first);
    EXPECT_EQ(&LevelManager::Instance(), &first);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "There is more than one LevelManager in the scene."));

    // Once its object is gone the scene is searched again.
    scene.Destroy(first.GetSceneObject());
    // The step carries out the requested destruction. With "a" gone, "b" is the only candidate
    // left for the new search.
    scene.Step(0.016f);
    EXPECT_EQ(LevelManager::Instance().GetSceneObject().Name(), "b");
}

TEST(ComponentSingletonTest, AbsenceIsRepairedWithAHiddenUnnamedObject) {
    Scene scene;
    Absent& made = Absent::Instance();
    EXPECT_EQ(made.GetSceneObject().Name(), "");
    EXPECT_TRUE(made.GetSceneObject().Flags() & HideInHierarchy);
    EXPECT_TRUE(made.GetSceneObject().Flags() & DontSave);
    // The repaired instance is kept: a second request returns the same component and makes no
    // further object.
    EXPECT_EQ(&Absent::Instance(), &made);
}

TEST(PersistentComponentSingletonTest, ASecondOneDestroysItsOwnObject) {
    Scene scene;
    auto& first = scene.CreateObject("first").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &first);
    EXPECT_TRUE(first.GetSceneObject().Flags() & DontDestroyOnLoad);
    auto& second = scene.CreateObject("second").AddComponent<Keeper>();
    // The newcomer is marked as soon as its component is added, but its object lives until the
    // next step, so the reference can still be read here. After the step it is looked up by name
    // instead.
    EXPECT_TRUE(second.GetSceneObject().DestroyRequested());
    scene.Step(0.016f);
    EXPECT_EQ(scene.Find("second"), nullptr);
    EXPECT_EQ(Keeper::Instance(), &first);
}

TEST(SettingsAssetSingletonTest, ExactlyOneAssetIsRequired) {
    Resources::Reset();
    // A root that does not exist leaves only the assets added by hand below, so the counts of
    // none, two and one are exact.
    Resources::SetRoot("/nonexistent-cinema-assets");
    try {
        SSingle::Instance();
        // Reached only if Instance() returned without throwing.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "No singleton found");
    }
    auto& one = static_cast<SSingle&>(Resources::Add(std::make_unique<SSingle>()));
    auto& two = static_cast<SSingle&>(Resources::Add(std::make_unique<SSingle>()));
    try {
        // The failed lookup above was not remembered: this call searches again, now meets two
        // assets and fails for the opposite reason.
        SSingle::Instance();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "There is more than one assets");
    }
    Resources::Destroy(two);
    EXPECT_EQ(&SSingle::Instance(), &one);
    // A second asset is added after a successful lookup. A new search would throw as it did above,
    // so getting `one` back shows that the loaded instance is reused.
    Resources::Add(std::make_unique<SSingle>());
    EXPECT_EQ(&SSingle::Instance(), &one) << "not looked up again once loaded";
    Resources::Reset();
}

TEST(HelpersTest, CloneSettingsAsset) {
    Registry::Register<SCopy>("SCopy");
    SCopy source;
    source.name = "Tuning";
    source.value = 42;
    auto copy = Helpers::CloneSettingsAsset(&source);
    EXPECT_EQ(copy->name, "Tuning");
    EXPECT_EQ(copy->value, 42);
    Log::Capture log;
    // The type has to be spelled out because it cannot be deduced from nullptr.
    auto fresh = Helpers::CloneSettingsAsset<SCopy>(nullptr);
    EXPECT_EQ(fresh->value, 3);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The message holds the qualified type name, so moving SCopy out of the unnamed namespace
    // would change the expected text.
    EXPECT_EQ(log.Lines()[0].text, "SettingsAsset was null. Returning default (anonymous namespace)::SCopy object.");
}

TEST(BootStrapperTest, ExecuteIsRegisteredToRunAtStartUp) {
    Project::RegisterGameTypes();
    // Only the registration is checked, by the function's address; Execute itself is not run here.
    EXPECT_TRUE(Engine::Startup::IsRegistered(&BootStrapper::Execute));
}

TEST(BootStrapperTest, CreateObjectOnlyWhenMissing) {
    Scene scene;
    BootStrapper::Execute();
    BootStrapper::CreateObject<LevelManager>();
    // The created object takes the name of its component type, which is how it is found.
    ASSERT_NE(scene.Find("LevelManager"), nullptr);
    BootStrapper::CreateObject<LevelManager>();
    EXPECT_EQ(scene.FindObjectsOfType<LevelManager>().size(), 1u);
}

struct Listener {
    int calls = 0;
    void OnReset() { ++calls; }
};

TEST(EventBusTest, ListenersAddAndRemoveByIdentity) {
    Listener a, b;
    EventBus::OnLevelReset.Add(&a, &Listener::OnReset);
    EventBus::OnLevelReset.Add(&b, &Listener::OnReset);
    EventBus::OnLevelReset.Add(&a, &Listener::OnReset);
    EventBus::OnLevelReset.Invoke();
    // The same listener was added twice and is called twice by one Invoke, so additions are not
    // merged.
    EXPECT_EQ(a.calls, 2);
    EventBus::OnLevelReset.Remove(&a, &Listener::OnReset);
    EventBus::OnLevelReset.Remove(&a, &Listener::OnReset);
    EventBus::OnLevelReset.Remove(&a, &Listener::OnReset); // absent: nothing happens
    EventBus::OnLevelReset.Invoke();
    EXPECT_EQ(a.calls, 2);
    // One call from each Invoke: removing `a` left the entry of `b` in place.
    EXPECT_EQ(b.calls, 2);
    EventBus::OnLevelReset.Remove(&b, &Listener::OnReset);
    // The event is static while the listeners are locals of this test, so an entry left here would
    // point at a dead object on the next Invoke.
    EXPECT_TRUE(EventBus::OnLevelReset.Empty());
    EventBus::OnLevelWin.Invoke(); // no listeners: nothing happens
}

} // namespace

#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "game/managers/GameManager.h"

namespace {

TEST(HelpersTest, IsOverUIRaycastsAtThePointer) {
    Scene scene;
    Screen::SetSize(540, 960);
    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& button = scene.CreateObject("Button", &canvas);
    auto& rect = button.AddComponent<RectTransform>();
    rect.SetAnchorMin({0.5f, 0.5f});
    rect.SetAnchorMax({0.5f, 0.5f});
    rect.SetSizeDelta({200, 100});
    button.AddComponent<Image>();
    // The anchors put the button around the middle of the 540 by 960 screen, which is (270, 480),
    // so this point hits it and (10, 10) below misses.
    Input::PointerMove({270, 480});
    scene.Step(0.016f);
    EXPECT_TRUE(Helpers::IsOverUI());
    Input::PointerMove({10, 10});
    scene.Step(0.016f);
    EXPECT_FALSE(Helpers::IsOverUI());

    // An overlay element's world position is a screen point; through a camera looking straight ahead it
    // lands on the element's own plane.
    auto& cam = scene.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Engine::Camera>();
    // The camera shares the element's x and y and stands 500 units before it, so the ray through
    // the middle of the screen meets the plane z = 0 at (270, 480, 0).
    cam.GetTransform().SetPosition({270, 480, -500});
    const Vec3 w = Helpers::GetWorldPositionOfCanvasElement(rect);
    EXPECT_NEAR(w.x, 270, 0.1);
    EXPECT_NEAR(w.y, 480, 0.1);
    EXPECT_NEAR(w.z, 0, 1e-2);
    cam.GetTransform().SetEulerAngles({0, 180, 0}); // looking away: the conversion fails
    // Failure is reported as the zero vector, not by an exception.
    EXPECT_EQ(Helpers::GetWorldPositionOfCanvasElement(rect), Vec3(0.f));
}

TEST(GameManagerTest, TargetsSixtyFramesPerSecondFromCreation) {
    Scene scene;
    // The rate is static, so this holds only while nothing earlier in the run has set it to 60.
    EXPECT_NE(Time::TargetFrameRate(), 60);
    auto& gm = Project::Scripts::Managers::GameManager::Instance();
    EXPECT_EQ(gm.GetSceneObject().Name(), "T");
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

} // namespace
