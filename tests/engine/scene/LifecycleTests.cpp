/*
 * Drives a `Scene` one frame at a time with `Step` and checks which component hooks run, in what
 * order, and when objects appear and disappear. `Recorder` components append to the shared log
 * `g_calls`, and the tests compare that log with exact lists, clearing it between phases so that
 * each list covers one phase. `g_nextId` has to be set before a recorder is added, because the id
 * is copied during construction. Other tests check look-ups, transforms, scene loading and fixed
 * steps directly, without the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

std::vector<std::string> g_calls;
// Not reset by the fixture, so code that changes it puts "r" back afterwards; otherwise later
// tests would log under the wrong id.
std::string g_nextId = "r";

struct Recorder : Component {
    // Copied at construction, so the id is already in place when Awake logs, and later changes to
    // `g_nextId` don't rename existing recorders.
    std::string id = g_nextId;
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Creates a recorder in its Update, once.
struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        // Without this guard the second frame would create another recorder, and its Awake,
        // OnEnable and Start would show up in that frame's log.
        if (spawned) return;
        spawned = true;
        g_nextId = "late";
        GetScene().CreateObject("late").AddComponent<Recorder>();
        g_nextId = "r";
    }
};

// The ids of the components whose Update was recorded, in order.
std::vector<std::string> RecordedUpdates() {
    std::vector<std::string> out;
    // The 7 is the length of ".Update", so "130.Update" yields "130". The leading dot keeps
    // "130.FixedUpdate" and "130.LateUpdate" out.
    for (const auto& call : g_calls)
        if (call.ends_with(".Update")) out.push_back(call.substr(0, call.size() - 7));
    return out;
}

struct LifecycleTest : ::testing::Test {
    void SetUp() override { g_calls.clear(); }

    // `count` objects with a recorder each (its id is the object's index) and a T after the recorder on
    // object `at`; after one frame in which every one starts, only the recorders in `running` stay enabled.
    template <class T> T& RecordersAround(int count, int at, const std::vector<int>& running) {
        // `at` must lie in 0..count-1: outside it no T is added and the return line indexes out of
        // range. T is added right after recorder `at`, so it comes between recorders `at` and `at`
        // + 1 in creation order.
        for (int i = 0; i < count; ++i) {
            g_nextId = std::to_string(i);
            objects.push_back(&scene.CreateObject());
            recorders.push_back(&objects.back()->AddComponent<Recorder>());
            if (i == at) objects.back()->AddComponent<T>();
        }
        g_nextId = "r";
        // Runs while everything is still enabled, so the Start calls are over before the test's
        // own frames. This frame and the SetEnabled calls below leave entries in the log, which
        // callers clear.
        scene.Step(0.01f);
        for (int i = 0; i < count; ++i)
            recorders[i]->SetEnabled(std::find(running.begin(), running.end(), i) != running.end());
        return *objects[at]->GetComponent<T>();
    }

    Scene scene;
    // Indexed by creation number and not owning: once an object is destroyed, its entries here and
    // in `objects` dangle and must not be used.
    std::vector<Recorder*> recorders;
    std::vector<SceneObject*> objects;
};

TEST_F(LifecycleTest, FrameOrderOfHooks) {
    auto& r = scene.CreateObject("a").AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    // Physics steps come first in a frame, so a new component's first one is in its second frame.
    scene.Step(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    scene.Step(0.02f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_calls.clear();
    // The fixed step is 0.02 s and the earlier frames used up their time exactly, so 0.01 s is not
    // enough for another step.
    scene.Step(0.01f); // no physics step this frame
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
    (void)r;
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsThisFrameAndUpdatesNextFrame) {
    scene.CreateObject("s").AddComponent<Spawner>();
    scene.Step(0.01f);
    // Awake and OnEnable run at once inside the spawner's Update. Start still happens in this
    // frame, ahead of LateUpdate, but the Update pass doesn't pick up the newcomer.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable", "late.Start", "late.LateUpdate"}));
    g_calls.clear();
    scene.Step(0.01f);
    // Two frames of 0.01 s add up to one fixed step of 0.02 s, which is why FixedUpdate appears
    // here.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.FixedUpdate", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenShown) {
    auto& parent = scene.CreateObject("p");
    // Has to come before the recorder is added: under an active parent, Awake would run
    // immediately and the log would not stay empty.
    parent.SetActive(false);
    auto& child = scene.CreateObject("c", &parent);
    child.AddComponent<Recorder>();
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    scene.Step(0.01f);
    EXPECT_TRUE(g_calls.empty());
    parent.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    parent.SetActive(false);
    // There is no Start in the log because no frame ran between showing and hiding the parent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredAndHandlesTestFalseAfterwards) {
    auto& o = scene.CreateObject("o");
    auto& child = scene.CreateObject("child", &o);
    auto& r = child.AddComponent<Recorder>();
    Ref<SceneObject> obj(&o);
    Ref<Recorder> comp(&r);
    scene.Step(0.01f);
    g_calls.clear();
    // Only marks the object. The hooks and the actual removal wait for the end of the next Step,
    // so both handles still test true here.
    scene.Destroy(o);
    EXPECT_TRUE(obj);
    EXPECT_TRUE(comp);
    EXPECT_TRUE(g_calls.empty());
    // The callback runs inside Step before the removal, so the component gets a full last frame,
    // then OnDisable and OnDestroy. The child goes with its parent although only the parent was
    // passed to Destroy.
    scene.Step(0.01f, [&] { EXPECT_TRUE(comp) << "still usable while rendering the frame"; });
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(comp == nullptr);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(LifecycleTest, LookUpsPassOverObjectsMarkedForDestruction) {
    auto& oldLevel = scene.CreateObject("old");
    auto& inner = scene.CreateObject("manager", &oldLevel);
    auto& old = inner.AddComponent<Recorder>();
    inner.SetTag("Player");
    // The mark on the root also hides its descendants from scene-wide look-ups: the recorder and
    // the tag are both on the child.
    scene.Destroy(oldLevel);
    auto& fresh = scene.CreateObject("new").AddComponent<Recorder>();
    EXPECT_EQ(scene.FindObjectOfType<Recorder>(), &fresh) << "the replaced one is not found any more";
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
    EXPECT_EQ(inner.GetComponent<Recorder>(), &old) << "but it stays usable until the end of the frame";
    scene.Step(0.01f);
    EXPECT_EQ(scene.FindObjectsOfType<Recorder>().size(), 1u);
}

// Destroys what it is given when it is destroyed itself: an object, or one component.
struct Chain : Component {
    Ref<SceneObject> nextObject;
    Ref<Component> nextComponent;
    // Runs while the scene is already removing things, so these requests arrive in the middle of
    // that work and must be handled before the frame ends. A reference that is unset or whose
    // target is gone tests false and is skipped.
    void OnDestroy() override {
        if (nextObject) GetScene().Destroy(*nextObject);
        if (nextComponent) GetScene().Destroy(*nextComponent);
    }
};

// Whatever a destroy hook destroys is gone by the end of the same frame, however long the chain.
TEST_F(LifecycleTest, WhatADestroyHookDestroysIsGoneInTheSameFrame) {
    struct Case {
        const char* name;
        // With 3 links there are objects 0 to 3, and objects 0 to 2 each point at something to
        // destroy.
        int links;          // objects in the chain after the first
        bool lastComponent; // the last link destroys only a component of its object
    } cases[] = {
        {"an object", 1, false},
        {"a component", 1, true},
        {"a chain of objects", 4, false},
        {"a chain ending in a component", 3, true},
    };
    for (const Case& c : cases) {
        std::vector<Ref<SceneObject>> objects;
        std::vector<Chain*> links;
        for (int i = 0; i <= c.links; ++i) {
            SceneObject& o = scene.CreateObject(std::string(c.name) + std::to_string(i));
            links.push_back(&o.AddComponent<Chain>());
            objects.emplace_back(&o);
        }
        Ref<Recorder> lastComponent(&objects.back()->AddComponent<Recorder>());
        for (int i = 0; i < c.links; ++i) {
            // For 3 links ending in a component, object 0 destroys object 1, object 1 destroys
            // object 2, and object 2 destroys just the recorder on object 3.
            if (c.lastComponent && i + 1 == c.links) links[i]->nextComponent = lastComponent.Get();
            else links[i]->nextObject = objects[i + 1];
        }
        scene.Step(0.01f);
        scene.Destroy(*objects.front());
        scene.Step(0.01f);
        for (int i = 0; i <= c.links; ++i) {
            // When the last link targets only the recorder, the object holding it survives; in the
            // other cases the whole chain is gone.
            const bool kept = c.lastComponent && i == c.links;
            EXPECT_EQ(static_cast<bool>(objects[i]), kept) << c.name << ", link " << i;
        }
        EXPECT_FALSE(lastComponent) << c.name;
        EXPECT_EQ(scene.FindObjectsOfType<Recorder>(true).size(), 0u) << c.name;
        // The cases share one scene, so the survivor is removed here to let the next case start
        // from an empty one.
        if (c.lastComponent) scene.Destroy(*objects.back());
        scene.Step(0.01f);
        EXPECT_TRUE(scene.Roots().empty()) << c.name;
    }
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
    auto& o = scene.CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    scene.Destroy(r);
    // Here the component itself is marked, so even its own object stops returning it at once. A
    // component whose object is marked is still returned by that object's GetComponent.
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr) << "a component marked for destruction is not found";
    scene.Step(0.01f);
    EXPECT_EQ(o.Components().size(), 0u);
    EXPECT_EQ(scene.Roots().size(), 1u);
}

TEST_F(LifecycleTest, DisabledComponentSkipsHooksAndStartsWhenEnabled) {
    auto& r = scene.CreateObject("o").AddComponent<Recorder>();
    r.SetEnabled(false);
    g_calls.clear();
    scene.Step(0.01f);
    EXPECT_TRUE(g_calls.empty());
    r.SetEnabled(true);
    scene.Step(0.01f);
    // OnEnable comes from SetEnabled itself, Start from the following frame. That frame includes a
    // fixed step (0.01 + 0.01 s), but the component had not started when it ran, so there is no
    // FixedUpdate.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ParentingKeepsWorldPlacement) {
    auto& parent = scene.CreateObject("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    auto& child = scene.CreateObject("c");
    child.GetTransform().SetPosition({10, 0, 5});
    // Re-parenting recomputes the local values. The child is 5 units along world +z from the
    // parent, which after the 90 degree turn is the parent's local -x; divided by the scale of 2,
    // that gives -2.5.
    child.GetTransform().SetParent(&parent.GetTransform());
    const Vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    const Vec3 local = child.GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, -2.5f, 1e-4) << "forward of the parent points along world +x";
    EXPECT_NEAR(child.GetTransform().LossyScale().x, 1.f, 1e-5);
    child.GetTransform().SetParent(nullptr);
    EXPECT_NEAR(child.GetTransform().Position().z, 5, 1e-4);
    EXPECT_EQ(scene.Roots().size(), 2u);
}

TEST_F(LifecycleTest, DirectionsFollowRotation) {
    auto& o = scene.CreateObject("o");
    o.GetTransform().SetEulerAngles({0, 90, 0});
    const Vec3 f = o.GetTransform().Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    const Vec3 e = o.GetTransform().EulerAngles();
    EXPECT_NEAR(e.y, 90, 1e-3);
    o.GetTransform().SetEulerAngles({-30, 0, 0});
    // Angles are read back in the 0 to 360 range, so -30 returns as 330.
    EXPECT_NEAR(o.GetTransform().EulerAngles().x, 330, 1e-3);
}

struct Marker : Component {};
// Derived from `Marker` so the tests can show that a look-up by base type also finds derived
// components.
struct OtherMarker : Marker {};

TEST_F(LifecycleTest, LookUps) {
    auto& root = scene.CreateObject("root");
    auto& mid = scene.CreateObject("mid", &root);
    auto& leaf = scene.CreateObject("leaf", &mid);
    auto& m1 = root.AddComponent<Marker>();
    auto& m2 = leaf.AddComponent<OtherMarker>();
    leaf.SetTag("Player");
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &m2) << "nearest first";
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &m1);
    EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(), &m2);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), &m1);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 2u);
    EXPECT_EQ(scene.FindWithTag("Player"), &leaf);
    EXPECT_EQ(scene.Find("root/mid/leaf"), &leaf);
    EXPECT_EQ(root.GetTransform().Find("mid/leaf"), &leaf.GetTransform());
    // Hides the leaf as well, since it sits below `mid`. Look-ups then skip it unless they are
    // passed true to include inactive objects.
    mid.SetActive(false);
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(true).size(), 2u);
    EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<OtherMarker>(true), &m2);
}

TEST_F(LifecycleTest, SceneLoadKeepsPersistentObjects) {
    int builds = 0;
    scene.RegisterScene(0, [&](Scene& s) {
        ++builds;
        s.CreateObject("fresh");
    });
    auto& keep = scene.CreateObject("keep");
    keep.SetFlags(DontDestroyOnLoad);
    scene.CreateObject("gone");
    // Only records the request. At the end of the next Step, objects without the flag are removed
    // and the registered builder runs once.
    scene.LoadScene(0);
    EXPECT_EQ(builds, 0) << "loading happens at the end of the frame";
    scene.Step(0.01f);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(scene.Find("keep"), nullptr);
    EXPECT_NE(scene.Find("fresh"), nullptr);
    EXPECT_EQ(scene.Find("gone"), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    struct Counter : Component {
        int steps = 0;
        float dt = 0;
        void FixedUpdate() override {
            ++steps;
            dt = Time::DeltaTime();
        }
    };
    auto& c = scene.CreateObject("o").AddComponent<Counter>();
    for (int i = 0; i < 60; ++i) scene.Step(1.f / 60.f);
    // 60 frames of 1/60 s make one second, which holds 50 steps of 0.02 s. The first frame is too
    // short for a step, so none is missed while the component has yet to start.
    EXPECT_EQ(c.steps, 50);
    // Inside FixedUpdate, DeltaTime gives the fixed step, not the frame's 1/60 s.
    EXPECT_FLOAT_EQ(c.dt, 0.02f);
    Time::SetTimeScale(0.f);
    for (int i = 0; i < 60; ++i) scene.Step(1.f / 60.f);
    EXPECT_EQ(c.steps, 50);
}

// Many idle components around the ones that run, across several words of the per-hook run bits: Update
// follows creation order, a component enabled from an earlier one's Update runs in the same frame when it
// comes later and in the next when it came before, and compaction after destruction keeps the order.
TEST_F(LifecycleTest, UpdatesKeepCreationOrderAmongIdleComponents) {
    struct Enabler : Component {
        std::vector<Component*> targets;
        void Update() override {
            g_calls.push_back("enabler.Update");
            // `exchange` empties the list before the loop, so each request is applied once and
            // later frames don't enable the same components again.
            for (Component* c : std::exchange(targets, {}))
                c->SetEnabled(true);
        }
    };
    auto& enabler = RecordersAround<Enabler>(200, 100, {3, 130, 199});
    const auto& r = recorders;
    g_calls.clear();
    // Recorder 64 comes before the enabler, which follows recorder 100, so its turn has passed and
    // it first runs next frame. Recorder 150 comes later and still runs in this one.
    enabler.targets = {r[64], r[150]};
    scene.Step(0.01f);
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"3", "enabler", "130", "150", "199"}));
    g_calls.clear();
    scene.Step(0.01f);
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"3", "64", "enabler", "130", "150", "199"}));
    // Mixes running and idle recorders on both sides of the enabler, including positions 63 and
    // 64, where one 64-bit word ends and the next begins.
    for (int i : {0, 3, 63, 64, 65, 128, 150})
        scene.Destroy(*objects[i]);
    g_calls.clear();
    scene.Step(0.01f); // they run to the end of this frame
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"3", "64", "enabler", "130", "150", "199"}));
    // Repeats the later and earlier cases on the compacted list. Five of the destroyed recorders
    // came before the enabler, moving it from position 101 to 96, so stale positions would show up
    // as a wrong order or a missing call.
    enabler.targets = {r[198], r[2]};
    g_calls.clear();
    scene.Step(0.01f);
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"enabler", "130", "198", "199"}));
    g_calls.clear();
    scene.Step(0.01f);
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"2", "enabler", "130", "198", "199"}));
}

// A component's Update that stops, destroys at once or re-enables others: the ones it stops later in the
// frame do not run (in its own word of run bits or a later one), a destroyed one is never called, and the
// rest keep running.
TEST_F(LifecycleTest, UpdateThatStopsLaterComponentsSkipsThemThisFrame) {
    struct Stopper : Component {
        std::vector<Component*> disable;
        SceneObject* destroy = nullptr;
        void Update() override {
            g_calls.push_back("stopper.Update");
            for (Component* c : std::exchange(disable, {}))
                c->SetEnabled(false);
            // The pointer is cleared as it is taken, so the next frame doesn't try to destroy an
            // object that no longer exists.
            if (auto* o = std::exchange(destroy, nullptr)) GetScene().DestroyImmediate(*o);
        }
    };
    auto& stopper = RecordersAround<Stopper>(140, 10, {5, 11, 12, 62, 63, 100, 139});
    const auto& r = recorders;
    // Update list: 0..10, the stopper (11), then recorder i at i + 1; 62 is the word's last entry.
    stopper.disable = {r[11], r[62], r[100], r[5]};
    // Recorder 63 is at position 64, the first entry of the second word, and is destroyed before
    // the pass reaches it.
    stopper.destroy = objects[63];
    g_calls.clear();
    scene.Step(0.01f);
    // Recorder 5 is still listed because it ran before the stopper disabled it; it drops out in
    // the next frame.
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"5", "stopper", "12", "139"}));
    // Enabled between frames, so it runs in its usual place, after 12 and before 139.
    r[62]->SetEnabled(true);
    g_calls.clear();
    scene.Step(0.01f);
    EXPECT_EQ(RecordedUpdates(), (std::vector<std::string>{"stopper", "12", "62", "139"}));
}

} // namespace
