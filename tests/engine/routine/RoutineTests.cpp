#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Host : Component {
    std::vector<std::string> log;

    Routine Steps() {
        log.push_back("first");
        co_await NextFrame{};
        log.push_back("second");
        co_await NextFrame{};
        log.push_back("third");
    }
    Routine Wait(const WaitForSeconds& wait, std::string tag) {
        co_await wait;
        log.push_back(tag);
    }
    Routine Child() {
        log.push_back("child-begin");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    Routine Parent() {
        log.push_back("parent-begin");
        co_await Child();
        log.push_back("parent-end");
    }
};

struct RoutineTest : ::testing::Test {
    Scene scene;
    Host& host = scene.CreateObject("host").AddComponent<Host>();
    int FramesUntil(const std::string& entry, int maxFrames = 1000) {
        for (int f = 1; f <= maxFrames; ++f) {
            scene.Step(kFrame);
            for (auto& l : host.log)
                if (l == entry) return f;
        }
        return -1;
    }
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrame) {
    host.StartRoutine(host.Steps());
    EXPECT_EQ(host.log, (std::vector<std::string>{"first"}));
    scene.Step(kFrame);
    EXPECT_EQ(host.log.size(), 2u);
    scene.Step(kFrame);
    EXPECT_EQ(host.log.back(), "third");
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, TimedWaitsUseScaledTimeAndLastAtLeastAFrame) {
    const WaitForSeconds zero(0.f), half(0.5f);
    host.StartRoutine(host.Wait(zero, "zero"));
    EXPECT_TRUE(host.log.empty());
    scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"zero"}));
    host.log.clear();
    // One wait object shared by two routines.
    host.StartRoutine(host.Wait(half, "a"));
    host.StartRoutine(host.Wait(half, "b"));
    EXPECT_EQ(FramesUntil("b"), 30);
    EXPECT_EQ(host.log, (std::vector<std::string>{"a", "b"}));
}

// Starts the host's zero-second wait from its per-frame hook, once it is armed.
struct ZeroWaitStarter : Component {
    Host* host = nullptr;
    bool armed = false;
    const WaitForSeconds zero{0.f};
    void Update() override {
        if (std::exchange(armed, false)) host->StartRoutine(host->Wait(zero, "zero"));
    }
    Routine StepThenWait() {
        co_await NextFrame{};
        host->log.push_back("step");
        co_await zero;
        host->log.push_back("zero");
    }
};

// A zero-second wait begun during a frame (its time already counted) resumes in the next frame, never
// later in the same one.
TEST_F(RoutineTest, AZeroWaitBegunInsideAFrameResumesInTheNextFrame) {
    auto& starter = scene.CreateObject("starter").AddComponent<ZeroWaitStarter>();
    starter.host = &host;
    scene.Step(kFrame);
    struct Case {
        const char* name;
        std::function<void()> arm;
        std::vector<std::string> afterFirstFrame;
    } cases[] = {
        {"in a per-frame hook", [&] { starter.armed = true; }, {}},
        {"in a routine's step", [&] { starter.StartRoutine(starter.StepThenWait()); }, {"step"}},
    };
    for (const Case& c : cases) {
        host.log.clear();
        c.arm();
        scene.Step(kFrame);
        EXPECT_EQ(host.log, c.afterFirstFrame) << c.name;
        scene.Step(kFrame);
        ASSERT_FALSE(host.log.empty()) << c.name;
        EXPECT_EQ(host.log.back(), "zero") << c.name;
        EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "zero"), 1) << c.name;
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsTimersButNotFrameWaits) {
    const WaitForSeconds wait(0.1f);
    host.StartRoutine(host.Wait(wait, "timer"));
    host.StartRoutine(host.Steps());
    Time::SetTimeScale(0.f);
    for (int i = 0; i < 100; ++i) scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"first", "second", "third"}));
    Time::SetTimeScale(2.f);
    EXPECT_EQ(FramesUntil("timer"), 3); // 0.1 s at double speed: 3 frames of 1/30 s
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndStopsWithParent) {
    auto handle = host.StartRoutine(host.Parent());
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
    scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin", "child-end", "parent-end"}));
    EXPECT_FALSE(scene.Routines().IsRunning(handle));

    host.log.clear();
    handle = host.StartRoutine(host.Parent());
    host.StopRoutine(handle);
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"parent-begin", "child-begin"}));
}

TEST_F(RoutineTest, DisablingOrDestroyingTheOwnerStopsItsRoutines) {
    host.StartRoutine(host.Steps());
    host.SetEnabled(false);
    scene.Step(kFrame);
    EXPECT_EQ(host.log.size(), 1u);
    host.SetEnabled(true);
    host.log.clear();
    host.StartRoutine(host.Steps());
    host.GetSceneObject().SetActive(false);
    scene.Step(kFrame);
    EXPECT_EQ(host.log.size(), 1u);
    host.GetSceneObject().SetActive(true);
    host.log.clear();
    host.StartRoutine(host.Steps());
    scene.Destroy(host.GetSceneObject());
    scene.Step(kFrame); // resumed once more in the frame of the Destroy call, then gone
    scene.Step(kFrame);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, StartingOnAnInactiveComponentLogsAndDoesNothing) {
    host.SetEnabled(false);
    Log::Capture capture;
    auto handle = host.StartRoutine(host.Steps());
    EXPECT_FALSE(handle.Valid());
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

// A routine run by one component that is a member of another object: it must never resume into that
// object once it is destroyed.
struct Walker : Component {
    int* steps = nullptr;
    Routine Walk() {
        for (;;) {
            ++*steps;
            co_await NextFrame{};
        }
    }
};

TEST_F(RoutineTest, MemberRoutineOfADestroyedObjectNeverResumes) {
    int steps = 0;
    auto& walker = scene.CreateObject("walker").AddComponent<Walker>();
    walker.steps = &steps;
    auto handle = host.StartRoutine(walker.Walk()); // owned by host, runs walker's member
    scene.Step(kFrame);
    EXPECT_EQ(steps, 2);
    scene.Destroy(walker.GetSceneObject());
    scene.Step(kFrame); // still alive during this frame
    EXPECT_EQ(steps, 3);
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(scene.Routines().IsRunning(handle));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds) {
    bool flag = false;
    struct R {
        static Routine Run(bool& flag, std::vector<std::string>& log) {
            co_await WaitUntil([&] { return flag; });
            log.push_back("done");
        }
    };
    host.StartRoutine(R::Run(flag, host.log));
    scene.Step(kFrame);
    EXPECT_TRUE(host.log.empty());
    flag = true;
    scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsCleanly) {
    struct R {
        static Routine Run(Host& h) {
            h.log.push_back("before");
            h.SetEnabled(false); // stops this very routine
            co_await NextFrame{};
            h.log.push_back("after");
        }
    };
    host.StartRoutine(R::Run(host));
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
    struct R {
        static Routine Run() {
            co_await NextFrame{};
            throw std::runtime_error("boom");
        }
    };
    Log::Capture capture;
    host.StartRoutine(R::Run());
    scene.Step(kFrame);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

} // namespace

// Many routines on one component, ending at different times while more start: disabling the owner still
// stops every one that runs, and a handle of an ended one stops nothing.
TEST_F(RoutineTest, DisablingStopsEveryRoutineAmongManyStartedAndEnded) {
    std::vector<RoutineHandle> handles;
    for (int i = 0; i < 300; ++i) {
        handles.push_back(host.StartRoutine(i % 2 ? host.Steps() : host.Child()));
        if (i % 50 == 0) scene.Step(kFrame);
    }
    const size_t running = scene.Routines().RunningCount();
    EXPECT_GT(running, 40u);
    EXPECT_LT(running, 300u) << "some ended meanwhile";
    host.StopRoutine(handles.front()); // long ended
    EXPECT_EQ(scene.Routines().RunningCount(), running);
    host.SetEnabled(false);
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    const size_t logged = host.log.size();
    for (int i = 0; i < 5; ++i) scene.Step(kFrame);
    EXPECT_EQ(host.log.size(), logged);
}

// A routine started during another's step waits from within that step: from the next frame on it runs
// before the one that started it.
TEST_F(RoutineTest, RoutinesResumeInTheOrderTheirWaitsBegan) {
    struct R {
        static Routine Tick(Host& h, std::string name, int steps) {
            for (int i = 0; i < steps; ++i) {
                h.log.push_back(name);
                co_await NextFrame{};
            }
        }
        static Routine Starter(Host& h) {
            h.log.push_back("A");
            co_await NextFrame{};
            h.log.push_back("A");
            h.StartRoutine(Tick(h, "C", 3));
            co_await NextFrame{};
            h.log.push_back("A");
            co_await NextFrame{};
        }
    };
    host.StartRoutine(R::Starter(host));
    host.StartRoutine(R::Tick(host, "B", 3));
    for (int i = 0; i < 4; ++i) scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"A", "B", "A", "C", "B", "C", "A", "B", "C"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
}

// Stopping routines that wait on long timers must not leave their timers piling up.
TEST_F(RoutineTest, StoppedRoutinesLeaveNoTimersBehind) {
    struct R {
        static Routine Note(const WaitForSeconds& wait, std::vector<std::string>& log) {
            co_await wait;
            log.push_back("short");
        }
    };
    const WaitForSeconds longWait(1000.f), shortWait(0.1f);
    auto& other = scene.CreateObject("other").AddComponent<Host>();
    other.StartRoutine(R::Note(shortWait, host.log)); // waits among all the timers dropped below
    for (int round = 0; round < 50; ++round) {
        for (int i = 0; i < 100; ++i) host.StartRoutine(host.Wait(longWait, "never"));
        if (round < 49) host.StopAllRoutines();
    }
    EXPECT_LE(scene.Routines().TimerCount(), 300u);
    EXPECT_EQ(scene.Routines().RunningCount(), 101u);
    EXPECT_EQ(FramesUntil("short"), 6);
    EXPECT_EQ(scene.Routines().RunningCount(), 100u);
}

namespace {

// Starts routines from the Update and LateUpdate hooks in chosen frames.
struct HookStarter : Component {
    std::function<void()> onUpdate, onLateUpdate;
    void Update() override {
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
    void LateUpdate() override {
        if (onLateUpdate) std::exchange(onLateUpdate, nullptr)();
    }
};

struct Order {
    static Routine Each(Host& h, std::string name, int steps, std::function<void(int)> act = nullptr) {
        for (int i = 0; i < steps; ++i) {
            h.log.push_back(name);
            if (act) act(i);
            co_await NextFrame{};
        }
    }
    static Routine AfterTimer(Host& h, const WaitForSeconds& wait, std::string name, int steps) {
        co_await wait;
        co_await Each(h, name, steps);
    }
    static Routine AfterTween(Host& h, Tween tween, std::string name) {
        co_await tween;
        h.log.push_back(name);
    }
};

} // namespace

// Waits are filed in every way a frame offers: in the frame pass after a routine ended (a gap) and with
// none, from a timer's step, by a tween's end, from the Update and LateUpdate hooks, and one routine stops
// another that waits further on. Each frame resumes them in the order their waits began.
TEST_F(RoutineTest, ResumeOrderFollowsTheOrderWaitsBegan) {
    auto& hooks = scene.CreateObject("hooks").AddComponent<HookStarter>();
    auto& mover = scene.CreateObject("mover");
    Tween tween = Tweens::Move(mover.GetTransform(), {1, 0, 0}, 100.f);
    const WaitForSeconds zero(0.f);
    RoutineHandle g;
    host.StartRoutine(Order::Each(host, "A", 5));
    host.StartRoutine(Order::Each(host, "B", 1)); // ends in frame 1
    host.StartRoutine(Order::Each(host, "C", 4, [&](int i) {
        if (i == 1) host.StartRoutine(Order::Each(host, "c", 3));
    }));
    host.StartRoutine(Order::Each(host, "D", 4, [&](int i) {
        if (i == 2) host.StartRoutine(Order::Each(host, "d", 2));
    }));
    host.StartRoutine(Order::Each(host, "E", 3, [&](int i) {
        if (i == 1) host.StopRoutine(g);
    }));
    host.StartRoutine(Order::AfterTween(host, tween, "F"));
    g = host.StartRoutine(Order::Each(host, "G", 5));
    host.StartRoutine(Order::Each(host, "K", 3, [&](int i) {
        if (i == 2) tween.Kill(true);
    }));
    host.StartRoutine(Order::AfterTimer(host, zero, "T", 3));
    hooks.onLateUpdate = [&] { host.StartRoutine(Order::Each(host, "l", 2)); };
    auto frameTwo = [&] { host.StartRoutine(Order::Each(host, "u", 2)); };
    host.log.push_back("|");
    for (int f = 1; f <= 4; ++f) {
        if (f == 2) hooks.onUpdate = frameTwo;
        scene.Step(kFrame);
        host.log.push_back("|");
    }
    std::string order;
    for (const std::string& l : host.log)
        order += l;
    EXPECT_EQ(order, "ABCDEGK|TACcDEKl|uAcCDdEKTl|AcCdDFTu|A|");
}

namespace {

// What a routine started inside another's step does in its own first step.
enum class FirstStep { Ends, WaitsAFrame, WaitsATimer, StopsTheStarter };

struct Started {
    static Routine Run(Host& h, FirstStep first, RoutineHandle& starter, const WaitForSeconds& wait) {
        h.log.push_back("started");
        if (first == FirstStep::Ends) co_return;
        if (first == FirstStep::StopsTheStarter) h.StopRoutine(starter);
        if (first == FirstStep::WaitsATimer)
            co_await wait;
        else
            co_await NextFrame{};
        h.log.push_back("started-again");
    }
    static Routine Starter(Host& h, FirstStep first, RoutineHandle& self, const WaitForSeconds& wait) {
        co_await NextFrame{}; // from here on the step is run by the frame pass
        h.StartRoutine(Run(h, first, self, wait));
        h.log.push_back("starter");
        co_await NextFrame{};
        h.log.push_back("starter-again");
    }
};

} // namespace

// The first step of a routine started inside another's step ends in its own way; the step it ran inside
// goes on and ends on its own wait, unless it was stopped.
TEST_F(RoutineTest, ARoutineStartedInsideAStepLeavesThatStepsWaitAlone) {
    struct Case {
        FirstStep first;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {FirstStep::Ends, {"started", "starter", "starter-again"}},
        {FirstStep::WaitsAFrame, {"started", "starter", "started-again", "starter-again"}},
        {FirstStep::WaitsATimer, {"started", "starter", "starter-again", "started-again"}},
        {FirstStep::StopsTheStarter, {"started", "starter", "started-again"}},
    };
    const WaitForSeconds wait(0.05f);
    for (const Case& c : cases) {
        host.log.clear();
        RoutineHandle starter;
        starter = host.StartRoutine(Started::Starter(host, c.first, starter, wait));
        for (int i = 0; i < 10; ++i)
            scene.Step(kFrame);
        EXPECT_EQ(host.log, c.log) << static_cast<int>(c.first);
        EXPECT_EQ(scene.Routines().RunningCount(), 0u) << static_cast<int>(c.first);
    }
}

namespace {

struct GuardedWalker : Component {
    Host* host = nullptr;
    // Its destructor starts a routine: it runs when the routine is dropped because this object is gone.
    struct Guard {
        Host& h;
        ~Guard() { h.StartRoutine(Order::Each(h, "g", 2)); }
    };
    Routine Walk() {
        Guard guard{*host};
        for (;;) {
            host->log.push_back("W");
            co_await NextFrame{};
        }
    }
};

} // namespace

// A routine dropped during the frame pass (its object is gone) destroys its locals there; a routine they
// start takes the dropped one's place in the order.
TEST_F(RoutineTest, ARoutineStartedWhileADroppedOneIsDestroyedTakesItsPlace) {
    auto& walker = scene.CreateObject("walker").AddComponent<GuardedWalker>();
    walker.host = &host;
    host.StartRoutine(Order::Each(host, "A", 4));
    host.StartRoutine(walker.Walk());
    host.StartRoutine(Order::Each(host, "B", 4));
    scene.Destroy(walker.GetSceneObject());
    host.log.push_back("|");
    for (int f = 1; f <= 3; ++f) {
        scene.Step(kFrame);
        host.log.push_back("|");
    }
    std::string order;
    for (const std::string& l : host.log)
        order += l;
    EXPECT_EQ(order, "AWB|AWB|AgB|AgB|"); // destroyed at the end of the first frame
}

// A step that starts a routine in another scene: each routine's frame wait is filed with its own scene.
TEST_F(RoutineTest, ARoutineStartedInAnotherSceneDuringAStepWaitsThere) {
    Scene other;
    Host& far = other.CreateObject("far").AddComponent<Host>();
    struct R {
        static Routine Starter(Host& h, Host& far) {
            for (int i = 0; i < 2; ++i) { // once inside the start call, once inside the frame pass
                far.StartRoutine(far.Steps());
                h.log.push_back("starter");
                co_await NextFrame{};
            }
            h.log.push_back("starter-end");
        }
    };
    host.StartRoutine(R::Starter(host, far));
    scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"starter", "starter"}));
    EXPECT_EQ(far.log, (std::vector<std::string>{"first", "first"}));
    other.Step(kFrame);
    scene.Step(kFrame);
    EXPECT_EQ(host.log, (std::vector<std::string>{"starter", "starter", "starter-end"}));
    EXPECT_EQ(far.log, (std::vector<std::string>{"first", "first", "second", "second"}));
    EXPECT_EQ(scene.Routines().RunningCount(), 0u);
    EXPECT_EQ(other.Routines().RunningCount(), 2u);
}
