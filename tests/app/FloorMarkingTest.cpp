// The floor markings of the shipped levels: each lies inside its place's trigger, and lights up while the
// place wants something the character carries.
#include <gtest/gtest.h>

#include "app/support/AutopilotGame.h"
#include "engine/render/Renderer.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/feel/FloorMarking.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/Zone.h"

namespace {

using Project::Scripts::Feel::FloorMarking;
using namespace Project::Scripts;

TEST(FloorMarkings, EveryPlaceOfEveryLevelIsMarkedWithinItsTrigger) {
    // The stored value counts completed levels, so the level in play is one higher: 0 plays Level1
    // and 11 plays Level12. Each round builds a new game and stores the count before the first
    // frame, as the level is chosen once play starts.
    for (int stored : {0, 1, 3, 7, 11}) {
        AppTest::AutopilotGame game;
        Engine::Storage::SetInt(Managers::LevelManager::PrefsLevelKey, stored);
        game.PlayUntil(0.1, [] { return false; });
        ASSERT_NE(game.scene.Find("Level" + std::to_string(stored + 1)), nullptr) << "the level is played";
        // Every place the character uses carries a marking.
        auto expectMarked = [&](auto* sample) {
            using T = std::remove_pointer_t<decltype(sample)>;
            for (T* place : game.scene.FindObjectsOfType<T>(true))
                EXPECT_NE(place->template GetComponent<FloorMarking>(), nullptr)
                    << "level " << stored + 1 << ": " << place->GetSceneObject().Name();
        };
        expectMarked(static_cast<Areas::FoodDropArea*>(nullptr));
        expectMarked(static_cast<Areas::FilmRollDropArea*>(nullptr));
        expectMarked(static_cast<Areas::FilmRollCollectArea*>(nullptr));
        expectMarked(static_cast<Areas::PopcornCollectArea*>(nullptr));
        expectMarked(static_cast<Areas::TrashArea*>(nullptr));
        expectMarked(static_cast<Upgrades::UpgradeStation*>(nullptr));
        expectMarked(static_cast<Zones::Zone*>(nullptr));
        EXPECT_EQ(game.scene.FindObjectsOfType<Areas::TrashArea>().size(), 1u) << "level " << stored + 1;

        int pieces = 0;
        for (FloorMarking* marking : game.scene.FindObjectsOfType<FloorMarking>(true)) {
            // The box holds the smallest x and z in its x and y, and the largest x and z in its z
            // and w. That is why the z checks below compare with box.y and box.w.
            const Engine::Vec4 box = marking->Footprint();
            ASSERT_LT(box.x, box.z) << marking->GetSceneObject().Name() << " has a trigger box";
            for (const auto& child : marking->GetSceneObject().Children()) {
                // Matches at the start of the name alone, so children that aren't drawn pieces of
                // the marking are passed over.
                if (child->Name().rfind("Mark", 0) != 0) continue;
                auto* piece = child->GetComponent<Engine::Renderer>();
                ASSERT_NE(piece, nullptr);
                // The centre of the piece in the space of the marking's object, where the
                // footprint is given too. With the centre at 0.5 and a size of 0.4, the piece
                // reaches from 0.3 to 0.7.
                const Engine::Vec3 at = child->GetTransform().LocalPosition() + piece->offset;
                const Engine::Vec3 half = piece->size * 0.5f;
                // Lets a piece end exactly on the edge of the trigger despite float rounding.
                constexpr float Slack = 1e-4f;
                EXPECT_GE(at.x - half.x, box.x - Slack) << child->Name();
                EXPECT_LE(at.x + half.x, box.z + Slack) << child->Name();
                EXPECT_GE(at.z - half.z, box.y - Slack) << child->Name();
                EXPECT_LE(at.z + half.z, box.w + Slack) << child->Name();
                ++pieces;
            }
        }
        // Without this count a level whose markings had no pieces would pass, as the loop above
        // would have nothing to compare.
        EXPECT_GT(pieces, 30) << "outlines, fills and icons are drawn";
    }
}

TEST(FloorMarkings, APlaceLightsUpWhileItWantsWhatTheCharacterCarries) {
    AppTest::AutopilotGame game;
    game.PlayUntil(0.1, [] { return false; });
    auto marking = [&](auto* place) { return place->template GetComponent<FloorMarking>(); };
    auto* trash = marking(game.scene.FindObjectOfType<Areas::TrashArea>());
    auto* projector = marking(game.scene.FindObjectOfType<Areas::FilmRollDropArea>());
    auto* supply = marking(game.scene.FindObjectOfType<Areas::PopcornCollectArea>());
    auto* stack = game.scene.FindObjectOfType<Player::PlayerStackOrderer>();
    ASSERT_TRUE(trash && projector && supply && stack);
    Zones::Zone* zone = nullptr;
    // Zones that aren't active yet are passed over; if several are active, the last one found is
    // used.
    for (auto* z : game.scene.FindObjectsOfType<Zones::Zone>())
        if (z->GetSceneObject().ActiveInHierarchy()) zone = z;
    ASSERT_NE(zone, nullptr);

    // Adding the negative of the balance brings it to exactly zero, whatever the game started
    // with. The frames after it let the markings react.
    Player::PlayerMoney::AddMoney(-Player::PlayerMoney::CurrentMoney());
    game.PlayUntil(0.1, [] { return false; });
    EXPECT_FALSE(trash->Wanted()) << "nothing carried";
    EXPECT_FALSE(projector->Wanted());
    EXPECT_FALSE(marking(zone)->Wanted()) << "no money";

    // Puts an item made from a template straight onto the character's stack, without visiting a
    // supply pad, and plays half a second for it to settle. Items add up: after the second call
    // the stack holds popcorn and a film roll.
    auto carry = [&](const char* path) {
        Engine::SceneObject& item = game.scene.System<Engine::Templates>().Load(path);
        stack->ProcessNewStack(
            Engine::Instantiate(item, stack->GetTransform().Position(), Engine::Math::Identity()));
        game.PlayUntil(0.5, [] { return false; });
    };
    carry("templates/popcorn.json");
    Player::PlayerMoney::AddMoney(5);
    game.PlayUntil(0.1, [] { return false; });
    EXPECT_TRUE(trash->Wanted()) << "the trash takes anything";
    EXPECT_FALSE(projector->Wanted()) << "popcorn is not for the projector";
    EXPECT_TRUE(marking(zone)->Wanted()) << "money for the price pad";
    // The projector must still need rolls, or its marking could stay dark for a reason that has
    // nothing to do with the stack.
    ASSERT_GT(projector->GetComponent<Areas::FilmRollDropArea>()->TempFilmRollNeed(), 0);
    carry("templates/filmroll.json");
    // The popcorn is still carried as well, so one fitting item among others is enough.
    EXPECT_TRUE(projector->Wanted());
    // Checked while popcorn is in the stack, so it is not the lack of a matching item that keeps
    // this marking dark.
    EXPECT_FALSE(supply->Wanted()) << "a supply pad gives, it wants nothing";
}

} // namespace
