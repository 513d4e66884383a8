/*
 * Checks that the pool behind routine frames gets back what it hands out and that its blocks are
 * usable. The first test runs a table of endings, each in a fresh scene, and the second calls
 * Allocate and Free directly. Both compare RoutineFrames::LiveCount() with a value taken
 * beforehand, because the count is shared by the process and need not start at zero.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/routine/RoutineFrames.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Host : Component {
    std::vector<std::string> log;
    // Never finishes by itself, so its frame and its local are released only when something
    // destroys the routine.
    Routine Forever() {
        std::string local = "a local that owns heap memory, so a frame not destroyed shows as a leak too";
        for (;;)
            co_await NextFrame{};
    }
    Routine Child() { co_await NextFrame{}; }
    Routine Parent() {
        co_await Child();
        co_await Forever();
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // The frame keeps only a reference to the wait, so the caller's object must outlive the
    // routine.
    Routine Sleeps(const WaitForSeconds& w) { co_await w; }
};

} // namespace

// Every way a routine ends gives its frames back exactly once (a second return would be a double free,
// reported under AddressSanitizer; a missing one shows here).
TEST(RoutineFrames, EveryEndingReturnsTheFrames) {
    // Static, so it outlives the routines that refer to it and the lambdas can use it without a
    // capture.
    static const WaitForSeconds longWait(1e9f);
    struct Case {
        const char* name;
        std::function<void(Scene&, Host&)> run;
        bool whileTheSceneLives = true; // returned already before the scene is destroyed
    };
    // The first case never hands its routine to the host, so destroying the Routine object itself
    // must release the frame.
    const std::vector<Case> cases = {
        {"never started", [](Scene&, Host& h) { Routine r = h.Forever(); }},
        {"ended",
         [](Scene& s, Host& h) {
             h.StartRoutine(h.Child());
             s.Step(kFrame);
         }},
        {"nested, stopped by handle",
         [](Scene& s, Host& h) {
             const RoutineHandle r = h.StartRoutine(h.Parent());
             s.Step(kFrame);
             // The first step ended Child and went on into Forever, so the stop has to release two
             // frames, the parent's and the nested one.
             s.Step(kFrame);
             h.StopRoutine(r);
         }},
        {"owner disabled",
         [](Scene&, Host& h) {
             h.StartRoutine(h.Parent());
             h.StartRoutine(h.Sleeps(longWait));
             h.SetEnabled(false);
         }},
        {"owner destroyed",
         [](Scene& s, Host& h) {
             h.StartRoutine(h.Forever());
             // Destroy takes effect at the end of a step, so the scene has to advance before the
             // frames can be counted as returned.
             s.Destroy(h.GetSceneObject());
             s.Step(kFrame);
             s.Step(kFrame);
         }},
        {"thrown",
         [](Scene& s, Host& h) {
             Log::Capture capture;
             h.StartRoutine(h.Throws());
             s.Step(kFrame);
         }},
        {"scene gone with routines waiting",
         [](Scene&, Host& h) {
             h.StartRoutine(h.Forever());
             h.StartRoutine(h.Sleeps(longWait));
             Tween t = Tweens::Move(h.GetTransform(), {1, 0, 0}, 10.f);
             // The tween is passed as a parameter because parameters are copied into the frame. A
             // capture would live in the temporary lambda, which is gone after this statement
             // while the routine still waits.
             h.StartRoutine([](Tween tw) -> Routine { co_await tw; }(t));
         },
         false},
    };
    for (const Case& c : cases) {
        const size_t before = RoutineFrames::LiveCount();
        {
            // The inner block ends the scene's life before the last count, which therefore also
            // covers what the scene's destructor releases.
            Scene scene;
            Host& host = scene.CreateObject("host").AddComponent<Host>();
            c.run(scene, host);
            if (c.whileTheSceneLives) {
                EXPECT_EQ(RoutineFrames::LiveCount(), before) << c.name;
            }
        }
        EXPECT_EQ(RoutineFrames::LiveCount(), before) << c.name;
    }
}

// Blocks of one size class never overlap, keep the alignment of operator new, and a returned one is handed
// out again before the pool grows; sizes beyond the classes work too.
TEST(RoutineFrames, BlocksAreDistinctAlignedAndReused) {
    const size_t before = RoutineFrames::LiveCount();
    // 1024 and 1025 lie on either side of the largest size for which reuse is checked below.
    for (size_t size : {1u, 16u, 17u, 96u, 1000u, 1024u, 1025u, 5000u}) {
        std::vector<std::byte*> blocks;
        for (int i = 0; i < 300; ++i) { // more than one slab of the small classes
            auto* p = static_cast<std::byte*>(RoutineFrames::Allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << size;
            // Fills the whole requested size with the block's number modulo 256, so an overlap
            // with a neighbour or a block that is too short shows up as a wrong byte.
            std::memset(p, i & 0xff, size);
            blocks.push_back(p);
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t k = 0; k < size; ++k)
                if (blocks[i][k] != static_cast<std::byte>(i & 0xff)) {
                    ADD_FAILURE() << "block " << i << " of size " << size << " was overwritten";
                    // Leaves only the byte loop: one report per damaged block, and the remaining
                    // blocks are still checked.
                    break;
                }
        EXPECT_EQ(RoutineFrames::LiveCount(), before + blocks.size());
        // Free takes the size as well, and it must be the one the block was allocated with. Up to
        // 1024 bytes the block just returned is the next one handed out; for larger sizes the
        // address may differ.
        RoutineFrames::Free(blocks.back(), size);
        auto* again = static_cast<std::byte*>(RoutineFrames::Allocate(size));
        if (size <= 1024) {
            EXPECT_EQ(again, blocks.back()) << size;
        }
        // The new pointer replaces the freed one, so the loop below returns each live block once
        // even when the address has changed.
        blocks.back() = again;
        for (std::byte* p : blocks)
            RoutineFrames::Free(p, size);
        EXPECT_EQ(RoutineFrames::LiveCount(), before) << size;
    }
}
