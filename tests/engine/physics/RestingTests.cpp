// Colliders that lie still keep their contacts between steps without being tested again; these cases change
// a still collider in every way the game can and check that its contacts follow as for a moving one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/data/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

using namespace Engine;

namespace {

constexpr float kStep = 0.02f;

// Writes every contact call, in order, to one log shared by the scene.
struct Log : Component {
    std::vector<std::string>* events = nullptr;
    bool disableOnEnter = false; // as a money piece switches its trigger off when picked up
    void OnTriggerEnter(Collider& other) override {
        events->push_back(GetSceneObject().Name() + " enter " + other.GetSceneObject().Name());
        if (disableOnEnter) GetComponent<Collider>()->SetEnabled(false);
    }
    void OnTriggerExit(Collider& other) override {
        events->push_back(GetSceneObject().Name() + " exit " + other.GetSceneObject().Name());
    }
};

struct RestingTest : ::testing::Test {
    Scene scene;
    std::vector<std::string> events;

    // A character's trigger on layer 0.
    SphereCollider& Character(const Vec3& at) {
        SceneObject& o = scene.CreateObject("player");
        o.GetTransform().SetPosition(at);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.45f);
        sphere.SetContactLayers({0, 1});
        o.AddComponent<Log>().events = &events;
        return sphere;
    }
    // A money piece: a trigger on layer 1 that only meets layer 0.
    SphereCollider& Piece(const std::string& name, const Vec3& at, SceneObject* parent = nullptr) {
        SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPosition(at);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.45f);
        sphere.SetLayer(1);
        sphere.SetContactLayers({0});
        o.AddComponent<Log>().events = &events;
        return sphere;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Step(kStep);
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
};

TEST_F(RestingTest, ACharacterWalkingOntoAStillHeapPicksUpEveryPieceOnceInCreationOrder) {
    SphereCollider& player = Character({-3, 0, 0});
    std::vector<SphereCollider*> pieces;
    for (int i = 0; i < 4; ++i) {
        // Two pairs, each pair met in one step.
        pieces.push_back(&Piece("p" + std::to_string(i), {i < 2 ? 0.f : 2.f, 0, i % 2 ? 0.2f : -0.2f}));
        pieces.back()->GetSceneObject().GetComponent<Log>()->disableOnEnter = true;
    }
    Steps(5); // the heap has settled
    EXPECT_TRUE(Take().empty());
    Transform& t = player.GetTransform();
    std::vector<std::string> all;
    for (int i = 0; i < 60; ++i) {
        t.SetPosition(t.Position() + Vec3(0.1f, 0, 0));
        Steps(1);
        for (auto& e : Take()) all.push_back(e);
    }
    EXPECT_EQ(all, (std::vector<std::string>{
                       "player enter p0", "p0 enter player", "player enter p1", "p1 enter player", //
                       "player exit p0", "p0 exit player", "player exit p1", "p1 exit player",     //
                       "player enter p2", "p2 enter player", "player enter p3", "p3 enter player", //
                       "player exit p2", "p2 exit player", "player exit p3", "p3 exit player"}));
    for (auto* p : pieces) EXPECT_FALSE(p->Enabled());
}

TEST_F(RestingTest, AStillPieceMovedByATweenBeginsAndEndsItsContacts) {
    Character({0, 0, 0});
    SphereCollider& piece = Piece("p", {4, 0, 0});
    Steps(5);
    Tweens::Move(piece.GetTransform(), {0.3f, 0, 0}, 0.2f);
    Steps(20);
    EXPECT_EQ(Take(), (std::vector<std::string>{"player enter p", "p enter player"}));
    Steps(5); // both still, in contact
    EXPECT_TRUE(Take().empty());
    Tweens::Move(piece.GetTransform(), {4, 0, 0}, 0.2f);
    Steps(20);
    EXPECT_EQ(Take(), (std::vector<std::string>{"player exit p", "p exit player"}));
}

// Each change of a still collider ends its contact with a still character, and undoing it begins it again.
TEST_F(RestingTest, ChangingAStillColliderEndsAndBeginsItsContacts) {
    struct Case {
        const char* name;
        std::function<void(SphereCollider&)> change, undo;
    };
    SceneObject& hall = scene.CreateObject("hall");
    SceneObject& cart = scene.CreateObject("cart");
    // Writes a field as the data loader and the inspector do: through the field registry.
    auto read = [](SphereCollider& c, const char* field, const nlohmann::json& value) {
        ReadContext ctx;
        const TypeInfo* info = Registry::Of(c);
        ReadField(*info->FindField(field), info->cast(c), value, ctx);
    };
    // A template's collider copied onto the piece, as a copy or a pooled object takes its fields.
    SceneObject& source = scene.CreateObject("template");
    source.SetActive(false);
    auto& original = source.AddComponent<SphereCollider>();
    auto copyWithRadius = [&](SphereCollider& c, float radius) {
        original.SetTrigger(true);
        original.SetLayer(1);
        original.SetContactLayers({0});
        original.SetRadius(radius);
        CopyContext ctx;
        CopyFields(original, c, ctx);
    };
    const std::vector<Case> cases = {
        {"radius", [](SphereCollider& c) { c.SetRadius(0.1f); },
         [](SphereCollider& c) { c.SetRadius(0.45f); }},
        {"center",
         [](SphereCollider& c) {
             c.SetCenter({0, 0, 3});
         },
         [](SphereCollider& c) { c.SetCenter({}); }},
        {"layer", [](SphereCollider& c) { c.SetLayer(2); }, [](SphereCollider& c) { c.SetLayer(1); }},
        {"contact layers", [](SphereCollider& c) { c.SetContactLayers({3}); },
         [](SphereCollider& c) { c.SetContactLayers({0}); }},
        {"trigger flag, against a solid character", [](SphereCollider& c) { c.SetTrigger(false); },
         [](SphereCollider& c) { c.SetTrigger(true); }},
        {"parent moved",
         [](SphereCollider& c) {
             c.GetTransform().Parent()->SetPosition({0, 0, 5});
         },
         [](SphereCollider& c) { c.GetTransform().Parent()->SetPosition({}); }},
        {"parent scaled",
         [](SphereCollider& c) {
             c.GetTransform().Parent()->SetLocalScale({4, 1, 1});
         },
         [](SphereCollider& c) { c.GetTransform().Parent()->SetLocalScale(Vec3(1.f)); }},
        {"radius through the field registry", [&](SphereCollider& c) { read(c, "radius", 0.1); },
         [&](SphereCollider& c) { read(c, "radius", 0.45); }},
        {"layer through the field registry", [&](SphereCollider& c) { read(c, "layer", 2); },
         [&](SphereCollider& c) { read(c, "layer", 1); }},
        {"fields copied from a template", [&](SphereCollider& c) { copyWithRadius(c, 0.1f); },
         [&](SphereCollider& c) { copyWithRadius(c, 0.45f); }},
        {"reparented, then the new parent moved",
         [&](SphereCollider& c) {
             c.GetTransform().SetParent(&cart.GetTransform());
             Steps(2); // still under the cart, in contact
             cart.GetTransform().SetPosition({0, 0, 5});
         },
         [&](SphereCollider& c) {
             cart.GetTransform().SetPosition({});
             c.GetTransform().SetParent(&hall.GetTransform());
         }},
        {"reparented without keeping its place",
         [&](SphereCollider& c) {
             cart.GetTransform().SetPosition({0, 0, 5});
             c.GetTransform().SetParent(&cart.GetTransform(), false);
         },
         [&](SphereCollider& c) { c.GetTransform().SetParent(&hall.GetTransform(), false); }},
    };
    SphereCollider& player = Character({0, 0, 0});
    SphereCollider& piece = Piece("p", {0.6f, 0, 0}, &hall);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player.SetTrigger(std::string(c.name).starts_with("trigger") ? false : true);
        Steps(3);
        Take();
        c.change(piece);
        Steps(3);
        EXPECT_EQ(Take(), (std::vector<std::string>{"player exit p", "p exit player"}));
        c.undo(piece);
        Steps(3);
        EXPECT_EQ(Take(), (std::vector<std::string>{"player enter p", "p enter player"}));
    }
}

TEST_F(RestingTest, ADestroyedStillPieceIsForgottenAndItsPlaceCanBeTakenAgain) {
    SphereCollider& player = Character({0, 0, 0});
    SceneObject& gone = Piece("gone", {0.5f, 0, 0}).GetSceneObject();
    Piece("kept", {5, 0, 0});
    Steps(3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"player enter gone", "gone enter player"}));
    scene.Destroy(gone);
    Steps(3);
    EXPECT_TRUE(Take().empty()) << "no exit from an object that is gone";
    EXPECT_EQ(scene.System<PhysicsSystem>().Colliders().size(), 2u);
    Transform& t = player.GetTransform();
    for (int i = 0; i < 12; ++i) { // across the empty spot and onto the kept piece
        t.SetPosition(t.Position() + Vec3(0.4f, 0, 0));
        Steps(1);
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"player enter kept", "kept enter player"}));
    Piece("new", t.Position());
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"player enter new", "new enter player"}));
}

// A collider is forgotten whatever list it is in when it goes: resting, moved since the last step, or
// refreshed at the last step (AddressSanitizer would catch one left behind in a list).
TEST_F(RestingTest, AColliderDestroyedInEveryStateIsForgotten) {
    struct Case {
        const char* name;
        std::function<void(SphereCollider&)> before, destroy;
    };
    auto nothing = [](SphereCollider&) {};
    auto move = [](SphereCollider& c) { c.GetTransform().SetPosition({0.4f, 0, 0}); };
    auto now = [&](SphereCollider& c) { scene.DestroyImmediate(c.GetSceneObject()); };
    const std::vector<Case> cases = {
        {"resting", nothing, now},
        {"moved since the last step", move, now},
        {"refreshed at the last step",
         [&](SphereCollider& c) {
             c.SetRadius(0.4f);
             Steps(1);
         },
         now},
        // Destroyed at the end of the next frame, after its step refreshed it.
        {"moved, only its collider, at the end of the frame", move,
         [&](SphereCollider& c) { scene.Destroy(c); }},
        {"resting, at the end of the frame", nothing,
         [&](SphereCollider& c) { scene.Destroy(c.GetSceneObject()); }},
    };
    SphereCollider& player = Character({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SphereCollider& gone = Piece("gone", {0.5f, 0, 0});
        Steps(3);
        EXPECT_EQ(Take(), (std::vector<std::string>{"player enter gone", "gone enter player"}));
        c.before(gone);
        c.destroy(gone);
        Steps(2);
        EXPECT_TRUE(Take().empty()) << "no exit from a collider that is gone";
        EXPECT_EQ(scene.System<PhysicsSystem>().Colliders().size(), 1u);
        // The character moves over the empty spot and back: nothing is met.
        player.GetTransform().SetPosition({0.5f, 0, 0});
        Steps(1);
        player.GetTransform().SetPosition({});
        Steps(1);
        EXPECT_TRUE(Take().empty());
    }
}

// Colliders on one object each follow the object's moves, also while one of them is switched off and on.
TEST_F(RestingTest, EachColliderOfAnObjectFollowsItsMoves) {
    Character({0, 0, 0});
    SphereCollider& sphere = Piece("p", {3, 0, 0});
    auto& box = sphere.GetSceneObject().AddComponent<BoxCollider>();
    box.SetTrigger(true);
    box.SetLayer(1);
    box.SetContactLayers({0});
    Steps(3);
    sphere.SetEnabled(false);
    Steps(1);
    Transform& t = sphere.GetTransform();
    t.SetPosition({0.5f, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"player enter p", "p enter player"})) << "the box";
    sphere.SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"player enter p", "p enter player"})) << "the sphere";
    t.SetPosition({3, 0, 0});
    Steps(1);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"player exit p", "p exit player", "player exit p", "p exit player"}));
}

// A still collider whose bounds are not a number (a broken placement) meets nothing and is still forgotten
// when destroyed (AddressSanitizer would catch one left behind).
TEST_F(RestingTest, AStillColliderAtAPlaceThatIsNotANumberIsForgottenWhenDestroyed) {
    SphereCollider& player = Character({0, 0, 0});
    std::vector<SceneObject*> pieces;
    for (int i = 0; i < 5; ++i) pieces.push_back(&Piece("p" + std::to_string(i), {0.1f * static_cast<float>(i), 0, 0}).GetSceneObject());
    pieces[2]->GetTransform().SetPosition({std::nanf(""), 0, 0});
    Steps(3);
    EXPECT_EQ(Take().size(), 8u) << "the four pieces in place met the character";
    for (SceneObject* p : pieces) scene.Destroy(*p);
    Steps(1);
    player.GetTransform().SetPosition({0.2f, 0, 0});
    Steps(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(scene.System<PhysicsSystem>().Colliders().size(), 1u);
}

// Still colliders over several cells of the resting grid, wider than it keeps in cells, at cell borders and
// far from the origin on both sides (beyond the coordinates it tells apart), met by a character that walks
// across them, jumps from one to the next and once grows over many cells: after every step the contacts
// told are exactly the overlaps, each begun once.
TEST_F(RestingTest, StillCollidersOverManyCellsOrFarAwayAreMetExactlyAsTheyOverlap) {
    SphereCollider& player = Character({0, 0, 50});
    std::vector<Collider*> still;
    auto box = [&](const Vec3& at, const Vec3& size) {
        SceneObject& o = scene.CreateObject("box" + std::to_string(still.size()));
        o.GetTransform().SetPosition(at);
        auto& b = o.AddComponent<BoxCollider>();
        b.SetTrigger(true);
        b.SetSize(size);
        b.SetLayer(1);
        b.SetContactLayers({0});
        still.push_back(&b);
    };
    box({-0.25f, 0, 0.25f}, {1.3f, 0.3f, 1.3f}); // over several cells, both sides of zero
    box({-10, 0, 0}, {5.f, 0.3f, 0.5f});         // too wide for cells
    const std::vector<Vec3> spots = {{-1, 0, 1},      {-1e6f, 0, -1e6f}, {2e9f, 0, 3e9f},
                                     {4e9f, 0, 3e9f}, {-5e9f, 0, -5e9f}, {1e30f, 0, -1e30f}};
    for (const Vec3& at : spots)
        still.push_back(&Piece("p" + std::to_string(still.size()), at));

    std::vector<std::pair<Vec3, float>> path; // the character's place and radius, a step each
    for (float z : {-0.5f, 0.7f, 1.6f})
        for (float x = -13.f; x <= 3.f; x += 0.2f)
            path.push_back({{x, 0, z}, 0.45f});
    for (const Vec3& at : spots)
        for (const Vec3& off : {Vec3(0.f), Vec3(0.5f, 0, 0), Vec3(0, 0, -0.75f), Vec3(1e3f, 0, 0), Vec3(0.f)})
            path.push_back({at + off, 0.45f});
    path.push_back({{0, 0, 0}, 30.f}); // over more cells than the group has
    path.push_back({{-1, 0, 1}, 0.45f});

    Steps(3);
    std::set<std::string> touching, met;
    for (size_t step = 0; step < path.size(); ++step) {
        player.GetTransform().SetPosition(path[step].first);
        player.SetRadius(path[step].second);
        Steps(1);
        for (const std::string& e : Take()) {
            if (e.rfind("player enter ", 0) == 0) {
                EXPECT_TRUE(touching.insert(e.substr(13)).second) << e << " at step " << step;
                met.insert(e.substr(13));
            }
            if (e.rfind("player exit ", 0) == 0) {
                EXPECT_EQ(touching.erase(e.substr(12)), 1u) << e << " at step " << step;
            }
        }
        std::set<std::string> expected;
        for (Collider* c : still)
            if (player.Overlaps(*c)) expected.insert(c->GetSceneObject().Name());
        ASSERT_EQ(touching, expected) << "at step " << step;
    }
    EXPECT_EQ(met.size(), still.size()) << "the walk met every still collider";
}

// A heap lying still while a few colliders move through it and its pieces are now and then changed,
// disabled, destroyed or pushed: after every step the contacts told are exactly the allowed overlaps.
TEST_F(RestingTest, ContactsMatchEveryAllowedOverlapWhileAStillHeapIsChanged) {
    using PairSet = std::set<std::pair<int, int>>;
    PairSet touching;
    struct Track : Component {
        int id = 0;
        PairSet* touching = nullptr;
        void OnTriggerEnter(Collider& o) override {
            EXPECT_TRUE(touching->insert({id, o.GetSceneObject().GetComponent<Track>()->id}).second);
        }
        void OnTriggerExit(Collider& o) override {
            EXPECT_EQ(touching->erase({id, o.GetSceneObject().GetComponent<Track>()->id}), 1u);
        }
    };
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> u(-2.f, 2.f);
    std::vector<Collider*> colliders;
    std::vector<bool> gone;
    for (int i = 0; i < 60; ++i) {
        const bool mover = i < 4;
        SceneObject& o = scene.CreateObject("c" + std::to_string(i));
        o.GetTransform().SetPosition({u(rng), 0.f, u(rng)});
        Collider* c;
        if (i % 4 == 3) {
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({0.6f, 0.3f, 0.4f});
            o.GetTransform().SetEulerAngles({0.f, u(rng) * 40.f, 0.f});
            c = &box;
        } else {
            auto& sphere = o.AddComponent<SphereCollider>();
            sphere.SetRadius(0.3f);
            c = &sphere;
        }
        c->SetTrigger(!mover || i % 2 == 0);
        c->SetLayer(mover ? 0 : 1);
        if (!mover) c->SetContactLayers({0});
        auto& track = o.AddComponent<Track>();
        track.id = i;
        track.touching = &touching;
        colliders.push_back(c);
        gone.push_back(false);
    }
    std::uniform_int_distribution<int> pick(4, 59);
    int contactSteps = 0;
    for (int step = 0; step < 300; ++step) {
        for (int i = 0; i < 4; ++i) {
            Transform& t = colliders[i]->GetTransform();
            t.SetPosition(t.Position() + Vec3(u(rng), 0.f, u(rng)) * 0.1f);
        }
        const int k = pick(rng);
        if (step % 3 == 0 && !gone[k]) {
            Collider& c = *colliders[k];
            switch (step / 3 % 6) {
                case 0: c.GetTransform().SetPosition({u(rng), 0.f, u(rng)}); break;
                case 1: c.SetEnabled(!c.Enabled()); break;
                case 2:
                    c.SetLayer(c.Layer() == 1 ? 2 : 1);
                    break;
                case 3:
                    c.SetCenter(Vec3(u(rng), 0.f, 0.f) * 0.2f);
                    break;
                case 4:
                    if (auto* s = dynamic_cast<SphereCollider*>(&c))
                        s->SetRadius(s->Radius() > 0.3f ? 0.3f : 0.6f);
                    break;
                case 5:
                    if (step % 2 == 0) {
                        scene.Destroy(c.GetSceneObject());
                        gone[k] = true;
                    }
                    break;
            }
        }
        scene.Step(kStep);
        // Pairs with a destroyed piece never hear an exit.
        std::erase_if(touching, [&](const auto& p) { return gone[p.first] || gone[p.second]; });
        PairSet expected;
        for (size_t i = 0; i < colliders.size(); ++i)
            for (size_t j = 0; j < colliders.size(); ++j) {
                if (i == j || gone[i] || gone[j] || !colliders[i]->Enabled() || !colliders[j]->Enabled()) continue;
                const Collider &a = *colliders[i], &b = *colliders[j];
                auto accepts = [](const Collider& c, int layer) { return (c.ContactMask() >> layer) & 1u; };
                if ((a.IsTrigger() || b.IsTrigger()) && accepts(a, b.Layer()) && accepts(b, a.Layer()) &&
                    a.Overlaps(b))
                    expected.insert({static_cast<int>(i), static_cast<int>(j)});
            }
        ASSERT_EQ(touching, expected) << "after step " << step;
        contactSteps += static_cast<int>(expected.size());
    }
    EXPECT_GT(contactSteps, 300) << "the movers met the heap often enough to test something";
}

} // namespace
