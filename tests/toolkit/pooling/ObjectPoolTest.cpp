/*
 * Drives a pool through its own calls and checks where every step leaves the copies. Copies wait
 * in the available list, move to the in-use list when GetObject hands them out and go back through
 * TryPoolObject, so the tests mostly compare the two lists and the current size. Refusals are
 * checked by their return value together with the text captured from the log. Time passes when a
 * test steps the scene, while shrinking is driven by calling Update by hand, so both parts are
 * needed to see an idle copy go.
 */
#include "toolkit/pooling/ObjectPool.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "toolkit/pooling/PoolingFixture.h"
#include "toolkit/pooling/PoolingManager.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::SceneObject;
using Engine::Vec3;
using Toolkit::ObjectPool;
using Toolkit::PoolableObject;
using PoolablePtr = std::shared_ptr<PoolableObject>;

namespace {

class ObjectPoolTest : public PoolingFixture {
protected:
    // The defaults turn off both time-driven behaviours, shrinking and automatic release, so a
    // test that doesn't ask for them sees just the effects of its own calls. The pool's parent is
    // the holder, which gives the tests a known object to compare a copy's parent with.
    std::unique_ptr<ObjectPool> Make(int minSize, int maxSize, bool autoShrink = false,
                                     float delay = ObjectPool::NeverRelease, std::string id = "crates") {
        return std::make_unique<ObjectPool>(std::move(id), &crate, minSize, maxSize, autoShrink, delay,
                                            &holder.GetTransform());
    }
};

TEST_F(ObjectPoolTest, ConstructionRaisesMaxToMinAndMakesInactiveCopiesUnderTheParent) {
    // The minimum of 3 is above the maximum of 1, and the minimum wins: the maximum becomes 3 and
    // three copies are made at once.
    auto pool = Make(3, 1);
    ASSERT_TRUE(pool->Initialized());
    EXPECT_EQ(pool->MaxSize(), 3);
    EXPECT_EQ(pool->CurrentSize(), 3);
    ASSERT_EQ(pool->AvailableObjects().size(), 3u);
    EXPECT_TRUE(pool->InUseObjects().empty());
    for (const PoolablePtr& copy : pool->AvailableObjects()) {
        EXPECT_FALSE(copy->sceneObject->ActiveSelf());
        EXPECT_EQ(copy->sceneObject->Parent(), &holder);
        EXPECT_EQ(copy->PoolId(), "crates");
        EXPECT_TRUE(copy->IsInitialized());
        EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3)) << "the template's local placement";
        // The one child is the crate's lid, so the whole hierarchy is copied and not just the top
        // object.
        EXPECT_EQ(copy->sceneObject->Children().size(), 1u);
    }
    SceneObject* hidden = pool->Template();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->Parent(), &holder);
    EXPECT_FALSE(hidden->ActiveSelf());
    // A component wakes when its object becomes active, so a count of zero shows that the hidden
    // template was inactive from the moment it was made.
    EXPECT_EQ(hidden->GetComponent<PoolPayload>()->awakeCalls, 0) << "the pool's own template never wakes";
    // The copies are inactive and still counted, so this search does include inactive objects. The
    // template would make it five; it must stay out of searches or game code would find an object
    // that nobody placed.
    EXPECT_EQ(scene.FindObjectsOfType<PoolPayload>(true).size(), 4u)
        << "the original and three copies, not the template";
}

TEST_F(ObjectPoolTest, CopiesComeFromTheCloneNotFromTheOriginal) {
    auto pool = Make(1, 5);
    // The change comes after the pool was built. With a minimum of 1 the first copy already exists
    // and the second is made by growth, so the second is the one that shows growth reading the
    // pool's own template: it still gets 7, not 99.
    crate.GetComponent<PoolPayload>()->weight = 99;
    PoolablePtr first = pool->GetObject();
    PoolablePtr grown = pool->GetObject();
    EXPECT_EQ(first->sceneObject->GetComponent<PoolPayload>()->weight, 7);
    EXPECT_EQ(grown->sceneObject->GetComponent<PoolPayload>()->weight, 7);
}

TEST_F(ObjectPoolTest, WithoutATemplateEveryUseLogsAndFails) {
    // The capture has to exist before the pool, because the constructor itself logs the error.
    Log::Capture log;
    ObjectPool pool("none", nullptr, 2, 4, false, ObjectPool::NeverRelease, &holder.GetTransform());
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "You want to create an object pool for an object that is null!!"));
    EXPECT_FALSE(pool.Initialized());
    // Cleared so that the count of 2 below covers one failed get and one failed return, without
    // the constructor's message.
    log.Clear();
    EXPECT_EQ(pool.GetObject(), nullptr);
    auto stray = std::make_shared<PoolableObject>(crate);
    EXPECT_FALSE(pool.TryPoolObject(stray));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "This pool can not be used, it's not initialized properly!"));
}

TEST_F(ObjectPoolTest, HandsOutTheLastMadeOrReturnedCopyActiveThenRaisesOnUse) {
    auto pool = Make(2, 4);
    // The back of the available list is the next copy to be handed out, which lets the test attach
    // its handler before the copy is in use.
    const PoolablePtr last = pool->AvailableObjects().back();
    bool activeAtUse = false;
    // The handle is captured by reference, so the copy's own event doesn't hold a shared pointer
    // to that copy and keep it alive.
    last->OnUseEvent.Add(Engine::CallbackId::Key(this),
                         [&] { activeAtUse = last->sceneObject->ActiveSelf(); });
    // Moves the clock away from the time of construction, so the time checked below must have been
    // set by GetObject.
    scene.Run(0.5f);
    PoolablePtr got = pool->GetObject();
    EXPECT_EQ(got, last);
    EXPECT_TRUE(activeAtUse);
    EXPECT_FLOAT_EQ(pool->LastObjectGetTime(), Engine::Time::TimeSinceStart());
    PoolablePtr other = pool->GetObject();
    ASSERT_TRUE(pool->TryPoolObject(got));
    EXPECT_EQ(pool->GetObject(), got);
    // The list began as got, other. Returning got removed it and the second hand-out added it at
    // the end, so it now counts as the more recent one.
    EXPECT_EQ(pool->InUseObjects(), (std::vector<PoolablePtr>{other, got}));
}

TEST_F(ObjectPoolTest, ReturningACopyReparentsKeepingItsPlaceAndHidesIt) {
    auto pool = Make(1, 1);
    PoolablePtr got = pool->GetObject();
    SceneObject& elsewhere = scene.CreateObject("Elsewhere");
    // The far-off parent separates world from local placement: at world (4, 5, 6) the copy's local
    // position is (-46, 5, 6). A return that kept the local values would put it there under the
    // holder and fail the position check.
    elsewhere.GetTransform().SetPosition(Vec3(50, 0, 0));
    got->GetTransform().SetParent(&elsewhere.GetTransform());
    got->GetTransform().SetPosition(Vec3(4, 5, 6));
    int released = 0;
    got->OnReleasedEvent.Add(Engine::CallbackId::Key(this), [&] { ++released; });
    ASSERT_TRUE(pool->TryPoolObject(got));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(got->sceneObject->Parent(), &holder);
    EXPECT_TRUE(Engine::Math::Equal(got->GetTransform().Position(), Vec3(4, 5, 6)));
    EXPECT_FALSE(got->sceneObject->ActiveSelf());
    EXPECT_TRUE(pool->InUseObjects().empty());
    EXPECT_EQ(pool->AvailableObjects().size(), 1u);
}

TEST_F(ObjectPoolTest, GrowsToItsMaximumThenReusesTheOldestCopyInUse) {
    auto pool = Make(0, 3);
    // The pool starts empty, so each of these gets grows it by one. Declarators separated by
    // commas are initialized from left to right, which makes a the oldest.
    PoolablePtr a = pool->GetObject(), b = pool->GetObject(), c = pool->GetObject();
    EXPECT_EQ(pool->CurrentSize(), 3);
    SceneObject& user = scene.CreateObject("User");
    a->GetTransform().SetParent(&user.GetTransform());
    int released = 0;
    a->OnReleasedEvent.Add(Engine::CallbackId::Key(this), [&] { ++released; });

    EXPECT_EQ(pool->GetObject(), a);
    // From a, b, c the oldest is taken out, the last entry fills its place, and a is added at the
    // end, giving c, b, a. Shifting the rest down would give b, c, a instead.
    EXPECT_EQ(pool->InUseObjects(), (std::vector<PoolablePtr>{c, b, a}));
    EXPECT_EQ(pool->CurrentSize(), 3) << "never beyond the maximum";
    EXPECT_EQ(released, 0) << "taken over without a release";
    // Since the copy isn't returned first, nothing moves it back under the pool's parent; whoever
    // takes it over gets it where the last user left it.
    EXPECT_EQ(a->sceneObject->Parent(), &user);
}

TEST_F(ObjectPoolTest, AMaximumOfZeroHandsOutNothing) {
    auto pool = Make(0, 0);
    Log::Capture log;
    // There is no room to grow and no copy in use to take over, so the caller gets null and has to
    // be ready for it.
    EXPECT_EQ(pool->GetObject(), nullptr);
    EXPECT_EQ(pool->CurrentSize(), 0);
}

TEST_F(ObjectPoolTest, RefusedReturnsLogAndLeaveTheListsAlone) {
    auto pool = Make(1, 2);
    auto otherPool = Make(1, 2, false, ObjectPool::NeverRelease, "other");
    PoolablePtr mine = pool->GetObject();
    PoolablePtr foreign = otherPool->GetObject();
    // Each case is refused for a different reason. The pool's single copy stays out during the
    // loop, so a refusal that touched the lists would show up as a missing in-use entry or an
    // unexpected available one.
    struct Case {
        PoolablePtr obj;
        const char* message;
    } cases[] = {
        {nullptr, "The object you want to pool is null!!"},
        {foreign, "You want to put an object back in this pool, but it doesn't belong here!!"},
    };
    for (const auto& c : cases) {
        Log::Capture log;
        EXPECT_FALSE(pool->TryPoolObject(c.obj));
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.message;
        EXPECT_EQ(pool->InUseObjects(), std::vector<PoolablePtr>{mine});
        EXPECT_TRUE(pool->AvailableObjects().empty());
    }
    // The refused copy still belongs to its user in the other pool, so it must not have been
    // hidden on the way to the refusal.
    EXPECT_TRUE(foreign->sceneObject->ActiveSelf());
}

TEST_F(ObjectPoolTest, InitTwiceKeepsTheFirstIdentifier) {
    auto pool = Make(1, 1);
    Log::Capture log;
    // The pool already initialized this copy with its own identifier, so this is the second call.
    // Overwriting the identifier would send a later release through the manager to the wrong pool.
    pool->AvailableObjects().front()->Init("elsewhere");
    EXPECT_TRUE(
        log.Contains(LogLevel::Error,
                     "You are attempting to initialize a poolable object, but it's already initialized!!"));
    EXPECT_EQ(pool->AvailableObjects().front()->PoolId(), "crates");
}

TEST_F(ObjectPoolTest, ACopyReleasedTwiceIsListedOnce) {
    auto pool = Make(1, 2);
    PoolablePtr got = pool->GetObject();
    ASSERT_TRUE(pool->TryPoolObject(got));
    // The second return reports success although nothing changes, so a caller can't use the result
    // to detect a double release.
    ASSERT_TRUE(pool->TryPoolObject(got));
    EXPECT_EQ(pool->AvailableObjects().size(), 1u);
    // The first get takes the only available copy and the second has to grow the pool. Had the
    // list held the copy twice, both gets would have returned it.
    PoolablePtr first = pool->GetObject();
    PoolablePtr second = pool->GetObject();
    EXPECT_NE(first, second) << "one copy is never handed to two users";
}

TEST_F(ObjectPoolTest, ACopyDestroyedBehindThePoolsBackIsDroppedAndReplaced) {
    auto pool = Make(1, 1);
    PoolablePtr got = pool->GetObject();
    scene.Destroy(*got->sceneObject);
    // The frame lets the destruction take effect. The shared handle stays valid as a pointer, but
    // the scene object behind it is gone.
    Frame();
    PoolablePtr replacement = pool->GetObject();
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, got);
    EXPECT_TRUE(replacement->sceneObject->ActiveSelf());
    // The dead copy must be dropped before the size is compared with the maximum of 1. Otherwise
    // the pool would look full and hand the dead copy out again.
    EXPECT_EQ(pool->CurrentSize(), 1);
    Log::Capture log;
    // A handle whose scene object was destroyed is treated like a null one, hence the message
    // about null for a pointer that isn't.
    EXPECT_FALSE(pool->TryPoolObject(got));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "The object you want to pool is null!!"));
    EXPECT_EQ(pool->InUseObjects(), std::vector<PoolablePtr>{replacement});
}

TEST_F(ObjectPoolTest, ShrinksOneIdleCopyPerHalfSecondAfterAMinuteDownToMin) {
    // Six copies are taken and five returned, which leaves one in use and five idle against a
    // minimum of 2.
    auto pool = Make(2, 10, true);
    std::vector<PoolablePtr> got;
    for (int i = 0; i < 6; ++i)
        got.push_back(pool->GetObject());
    for (int i = 0; i < 5; ++i)
        pool->TryPoolObject(got[static_cast<size_t>(i)]);
    ASSERT_EQ(pool->AvailableObjects().size(), 5u);

    scene.Run(59.f);
    pool->Update();
    EXPECT_EQ(pool->CurrentSize(), 6) << "not before a minute without GetObject";
    scene.Run(1.1f);

    std::vector<double> shrinkTimes;
    // 240 frames of a sixtieth of a second make four seconds, enough for about eight steps of half
    // a second. The loop therefore also shows that shrinking stops after three.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        const int before = pool->CurrentSize();
        pool->Update();
        // The time is read before the frame advances, so it is the one Update saw when it removed
        // the copy.
        if (pool->CurrentSize() < before) shrinkTimes.push_back(Engine::Time::TimeSinceStartPrecise());
        Frame();
    }
    ASSERT_EQ(shrinkTimes.size(), 3u) << "5 idle copies down to 2";
    EXPECT_EQ(pool->AvailableObjects().size(), 2u);
    // The minimum is compared with the idle copies, not with the total: two idle and one in use
    // give 3.
    EXPECT_EQ(pool->CurrentSize(), 3);
    for (size_t i = 1; i < shrinkTimes.size(); ++i)
        EXPECT_NEAR(shrinkTimes[i] - shrinkTimes[i - 1], 0.5, 0.02);
    EXPECT_TRUE(got[5]->Alive()) << "a copy in use is never destroyed";
    // The copies came back in the order 0 to 4, so got[4] is at the back of the idle list and is
    // removed first. The handle survives; its reference to the scene object turns empty.
    EXPECT_FALSE(got[4]->sceneObject) << "the last idle copies go first";
}

TEST_F(ObjectPoolTest, NoShrinkWithoutAutoShrink) {
    auto pool = Make(0, 3, false);
    pool->TryPoolObject(pool->GetObject());
    // Seventy seconds is past the idle minute and the minimum is 0, so the flag is all that keeps
    // this copy.
    scene.Run(70.f);
    pool->Update();
    EXPECT_EQ(pool->CurrentSize(), 1);
}

} // namespace
