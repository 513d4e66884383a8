/*
 * Covers the layer above single pools: it finds or creates the pool for a template, hands out and
 * places copies, and returns them to the pool named by their identifier. Delayed releases wait in
 * a map ordered by due time, from which the manager releases at most one per frame as the scene is
 * stepped. Because the due time is the key, two entries can't share one, and several tests force
 * or inspect such clashes. Callbacks on the copies record when each release really happens.
 */
#include "toolkit/pooling/PoolingManager.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "toolkit/pooling/PoolingFixture.h"

using Engine::Log;
using Engine::LogLevel;
using Engine::Quat;
using Engine::SceneObject;
using Engine::Vec3;
using Toolkit::ObjectPool;
using Toolkit::PoolableObject;
using Toolkit::PoolingManager;
using PoolablePtr = std::shared_ptr<PoolableObject>;

namespace {

class PoolingManagerTest : public PoolingFixture {
protected:
    // Base classes are built first, so the fixture's scene already exists when the manager is
    // fetched.
    PoolingManager& manager = PoolingManager::Instance();
    const Quat turned = Engine::Math::Euler(Vec3(0, 90, 0));
};

TEST_F(PoolingManagerTest, CreatePoolIsOncePerTemplateUnderTheManager) {
    ObjectPool& pool = manager.CreatePool(crate, 2, 5, false, ObjectPool::NeverRelease);
    EXPECT_EQ(pool.Id(), PoolingManager::PoolIdOf(crate));
    // The template alone decides which pool is returned. The second call's settings are ignored,
    // as the three checks below confirm.
    EXPECT_EQ(&manager.CreatePool(crate, 9, 99, true, 1.f), &pool);
    EXPECT_EQ(pool.MinSize(), 2);
    EXPECT_EQ(pool.MaxSize(), 5);
    EXPECT_FALSE(pool.AutoShrink());
    EXPECT_EQ(manager.PoolCount(), 1u);
    EXPECT_EQ(pool.AvailableObjects().front()->sceneObject->Parent(), &manager.GetSceneObject());
    SceneObject& other = scene.CreateObject("Other");
    EXPECT_NE(manager.CreatePool(other, 0, 1, false, 1.f).Id(), pool.Id());
}

TEST_F(PoolingManagerTest, GetObjectByTemplateMakesADefaultPoolAndPlacesTheCopyAfterOnUse) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));
    // A value that no placement in this test produces, so a handler that never ran can't pass for
    // a correct one.
    Vec3 placeAtUse(-1);
    auto watch = [&](const PoolablePtr& p) {
        PoolableObject* raw = p.get(); // not the shared handle: the copy would then own itself
        p->OnUseEvent.Add(Engine::CallbackId::Key(this),
                          [&placeAtUse, raw] { placeAtUse = raw->GetTransform().Position(); });
    };
    // No pool exists for the crate yet, so this call also creates one with the default settings
    // checked below.
    PoolablePtr first = manager.GetObject(&crate, Vec3(5, 6, 7), turned, &parent.GetTransform());
    ASSERT_NE(first, nullptr);
    ObjectPool* pool = manager.FindPool(first->PoolId());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->MinSize(), 10);
    EXPECT_EQ(pool->MaxSize(), 30);
    EXPECT_TRUE(pool->AutoShrink());
    EXPECT_EQ(pool->AutoReleaseDelay(), ObjectPool::NeverRelease);
    EXPECT_EQ(first->sceneObject->Parent(), &parent);
    EXPECT_TRUE(Engine::Math::Equal(first->GetTransform().Position(), Vec3(5, 6, 7)));
    EXPECT_LT(Engine::Math::Angle(first->GetTransform().Rotation(), turned), 0.01f);

    // The last available copy is the next one handed out, so the handler is in place before the
    // get that must trigger it.
    watch(pool->AvailableObjects().back());
    PoolablePtr second = manager.GetObject(&crate, Vec3(1, 1, 1), Quat(1, 0, 0, 0));
    // At that moment the copy still has the template's local position under the manager. A handler
    // that needs the final placement can't read it from OnUse.
    EXPECT_TRUE(Engine::Math::Equal(placeAtUse, Vec3(1, 2, 3))) << "OnUse fires before the copy is moved";
    EXPECT_TRUE(Engine::Math::Equal(second->GetTransform().Position(), Vec3(1, 1, 1)));
    EXPECT_EQ(second->sceneObject->Parent(), &manager.GetSceneObject())
        << "the three-argument form keeps the parent";
    EXPECT_EQ(manager.GetObject(static_cast<const SceneObject*>(nullptr), Vec3(0), Quat(1, 0, 0, 0)),
              nullptr);
}

TEST_F(PoolingManagerTest, GetObjectByIdentifier) {
    const std::string id = manager.CreatePool(crate, 1, 3, false, ObjectPool::NeverRelease).Id();
    PoolablePtr a = manager.GetObject(id);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->sceneObject->ActiveSelf());
    PoolablePtr b = manager.GetObject(id, Vec3(3, 0, 0), turned);
    EXPECT_TRUE(Engine::Math::Equal(b->GetTransform().Position(), Vec3(3, 0, 0)));
    // Passing a null parent differs from leaving the parent out: null detaches the copy to the
    // scene root, while the form without a parent leaves it under the manager.
    PoolablePtr c = manager.GetObject(id, Vec3(0, 3, 0), turned, nullptr);
    EXPECT_EQ(c->sceneObject->Parent(), nullptr) << "a null parent is the scene root";

    Log::Capture log;
    EXPECT_EQ(manager.GetObject("no such pool"), nullptr);
    EXPECT_EQ(manager.GetObject("no such pool", Vec3(0), turned), nullptr);
    EXPECT_EQ(manager.GetObject("no such pool", Vec3(0), turned, nullptr), nullptr);
    // An unknown identifier gives null without any message, so the caller has to check the result.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PoolingManagerTest, ReleaseObjectGoesToTheCopysPool) {
    PoolablePtr a = manager.GetObject(&crate, Vec3(0), turned);
    EXPECT_TRUE(manager.ReleaseObject(a));
    EXPECT_FALSE(a->sceneObject->ActiveSelf());
    EXPECT_FALSE(manager.ReleaseObject(nullptr));

    SceneObject& loose = scene.CreateObject("Loose");
    auto stranger = std::make_shared<PoolableObject>(loose);
    // No pool has this identifier, so the lookup fails. The release then returns false and leaves
    // the object active.
    stranger->Init("12345");
    Log::Capture log;
    EXPECT_FALSE(manager.ReleaseObject(stranger));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "KeyNotFound: 12345"));
    EXPECT_TRUE(loose.ActiveSelf());
}

// Frame numbers at which each copy was released.
class ReleaseLog {
public:
    // The callback keeps a pointer to this log, so the log must stay in place for as long as a
    // watched copy can still be released.
    void Watch(const PoolablePtr& p, int name) {
        p->OnReleasedEvent.Add(Engine::CallbackId::Key(this), [this, name] {
            frames[name] = Engine::Time::FrameCount();
            order.push_back(name);
        });
    }
    // Holds the latest frame for each copy, so a second release overwrites the first.
    std::map<int, int64_t> frames;
    // Gains an entry for every release, so a copy released twice appears twice.
    std::vector<int> order;
};

TEST_F(PoolingManagerTest, EqualDueTimesGetDistinctKeysAndReleaseOnSeparateFrames) {
    const std::string id = manager.CreatePool(crate, 2, 2, false, ObjectPool::NeverRelease).Id();
    PoolablePtr a = manager.GetObject(id), b = manager.GetObject(id);
    ReleaseLog released;
    released.Watch(a, 0);
    released.Watch(b, 1);
    manager.QueueObjectRelease(a, 1.f);
    manager.QueueObjectRelease(b, 1.f);
    ASSERT_EQ(manager.ObjectsToRelease().size(), 2u);
    // The first entry keeps its due time and the second is pushed later by a random 0.05 to 0.5 s.
    // The small tolerance allows for rounding in float keys.
    const float k0 = manager.ObjectsToRelease().begin()->first;
    const float k1 = std::next(manager.ObjectsToRelease().begin())->first;
    EXPECT_GE(k1 - k0, 0.05f - 1e-4f);
    EXPECT_LE(k1 - k0, 0.5f + 1e-4f);

    scene.Run(0.99f);
    EXPECT_TRUE(released.order.empty());
    // The total is now 1.99 s, past the latest possible due time of 1 + 0.5 s.
    scene.Run(1.f);
    ASSERT_EQ(released.order, (std::vector<int>{0, 1}));
    EXPECT_GT(released.frames[1], released.frames[0]);
    EXPECT_TRUE(manager.ObjectsToRelease().empty());
}

TEST_F(PoolingManagerTest, TenDueAtOnceAreReleasedOnePerFrameEarliestFirst) {
    const std::string id = manager.CreatePool(crate, 10, 10, false, ObjectPool::NeverRelease).Id();
    ReleaseLog released;
    std::vector<PoolablePtr> copies;
    for (int i = 0; i < 10; ++i) {
        copies.push_back(manager.GetObject(id));
        released.Watch(copies.back(), i);
    }
    // Queued in reverse, so the key order and the queueing order differ.
    for (int i = 9; i >= 0; --i)
        manager.QueueObjectRelease(copies[static_cast<size_t>(i)], 0.1f + 0.01f * static_cast<float>(i));
    // One long frame passes all the due times, which run from 0.10 to 0.19 s, yet it may release
    // just the earliest copy. The nine short frames that follow release the other nine.
    Frame(1.f);
    for (int i = 0; i < 9; ++i)
        Frame();
    ASSERT_EQ(released.order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    for (int i = 1; i < 10; ++i)
        EXPECT_EQ(released.frames[i] - released.frames[i - 1], 1);
}

TEST_F(PoolingManagerTest, AutoReleaseDelayReleasesAfterItsTimeEvenIfReleasedByHandMeanwhile) {
    const std::string id = manager.CreatePool(crate, 1, 1, false, 0.5f).Id();
    ReleaseLog released;
    PoolablePtr a = manager.GetObject(id);
    released.Watch(a, 0);
    // Nothing was queued by hand: the pool's delay of 0.5 s made GetObject queue the release.
    ASSERT_EQ(manager.ObjectsToRelease().size(), 1u);
    scene.Run(0.25f);
    ASSERT_TRUE(manager.ReleaseObject(a));
    // Brings the total to 0.55 s, past the queued time. The released event fires a second time,
    // but the copy is still listed as available once.
    scene.Run(0.3f);
    EXPECT_EQ(released.order, (std::vector<int>{0, 0})) << "the queued release is not cancelled";
    ObjectPool* pool = manager.FindPool(id);
    EXPECT_EQ(pool->AvailableObjects().size(), 1u);
}

TEST_F(PoolingManagerTest, QueueRefusesANaNDelayAndSkipsAnInfiniteOne) {
    PoolablePtr a = manager.GetObject(&crate, Vec3(0), Quat(1, 0, 0, 0));
    Log::Capture log;
    // NaN compares false with every number, so as a key it would break the ordering the map
    // depends on.
    manager.QueueObjectRelease(a, std::nanf(""));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // An infinite delay means no release at all, so no entry is made that would stay in the map
    // forever.
    manager.QueueObjectRelease(a, ObjectPool::NeverRelease);
    EXPECT_TRUE(manager.ObjectsToRelease().empty());
}

TEST_F(PoolingManagerTest, ABusyDueTimeIsNeverOverwritten) {
    const std::string id = manager.CreatePool(crate, 3, 3, false, ObjectPool::NeverRelease).Id();
    PoolablePtr a = manager.GetObject(id), b = manager.GetObject(id), c = manager.GetObject(id);
    // Make b's offset land exactly on c's key: queue c first at the time b's offset will give.
    Engine::Random::Seed(5);
    // Draws the offset that b will get, using the same seed and range, before anything is queued.
    const float offset = Engine::Random::Range(0.05f, 0.5f);
    Engine::Random::Seed(5);
    const float now = Engine::Time::TimeSinceStart();
    manager.QueueObjectRelease(a, 1.f);
    // Adding now and subtracting it again carries the float rounding along, so that c's key comes
    // out equal to the sum computed for b and not just close to it.
    manager.QueueObjectRelease(c, (now + 1.f + offset) - now);
    // Seeded again so that b's first draw is the predicted offset, whatever was drawn in between.
    Engine::Random::Seed(5);
    // b is due at the same time as a, and its offset leads to c's key. It has to move on once
    // more, or it would replace c and leave two entries.
    manager.QueueObjectRelease(b, 1.f);
    EXPECT_EQ(manager.ObjectsToRelease().size(), 3u) << "all three kept, one per key";
}

// Doesn't use the fixture, because that fetches the manager for every test and would hide whether
// the pool can create it.
TEST(PoolingManagerSingletonTest, APoolsGetObjectMakesTheManagerWhenThereIsNone) {
    Engine::Scene fresh;
    SceneObject& t = fresh.CreateObject("Template");
    ObjectPool pool("solo", &t, 1, 1, false, 2.f, nullptr);
    EXPECT_EQ(fresh.FindObjectOfType<PoolingManager>(), nullptr);
    ASSERT_NE(pool.GetObject(), nullptr);
    PoolingManager* made = fresh.FindObjectOfType<PoolingManager>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSceneObject().Name(), "T");
    // The pool's delay of 2 s needs the manager's queue, and the copy just taken is already
    // waiting in it.
    EXPECT_EQ(made->ObjectsToRelease().size(), 1u);
}

} // namespace
