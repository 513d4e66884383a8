#pragma once
// The walkable test scene with a copy of tests/data/cinema/templates/hall.json at the origin and a
// character tagged "Player" carrying a stack, parked away from every area until a test moves it.
#include <initializer_list>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/storage/Storage.h"
#include "game/areas/Cinema.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/customer/CinemaTestScene.h"
#include "game/elements/Chair.h"
#include "game/elements/Stackable.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerStackOrderer.h"
#include "toolkit/TempDir.h"

namespace CinemaTest {

using Project::Scripts::Elements::StackType;

class HallScene : public CinemaScene {
protected:
    void SetUp() override {
        Engine::Storage::SetDataDirectory(dataDir.Path().string());
        CinemaScene::SetUp();
        spawn->GetTransform().SetPosition({0, 0, -3});

        // Items above the bottom one go under the current level object.
        Engine::SceneObject& levels = scene.CreateObject("Levels");
        templates.LoadFromText("level.json", R"({"name": "Level"})");
        levels.AddComponent<Project::Scripts::Managers::LevelManager>().levels = {
            templates.File("level.json")};

        // Made inactive so that its fields are set before it wakes.
        Engine::SceneObject& p = scene.CreateObject("Player");
        p.SetActive(false);
        p.SetTag("Player");
        p.GetTransform().SetPosition(Parked);
        auto& box = p.AddComponent<Engine::BoxCollider>();
        box.SetTrigger(true);
        box.SetSize({0.6f, 2, 0.6f});
        box.SetCenter({0, 1, 0});
        stack = &p.AddComponent<Project::Scripts::Player::PlayerStackOrderer>();
        stack->stackBasePoint = &Point("StackBase", Parked + Engine::Vec3(0, 1, -0.4f), &p);
        stack->stackCollectDuration = 0.05f;
        stack->stackDropInterval = 0.1f;
        stack->stackDropDuration = 0.25f;
        player = &p;
        p.SetActive(true);
    }

    // Makes the hall; tests may change its fields before the first frame starts it.
    void MakeHall() {
        hallObject = &Engine::Instantiate(templates.Load("templates/hall.json"), Engine::Vec3(0.f),
                                          Engine::Math::Identity());
        hall = hallObject->GetComponent<Project::Scripts::Areas::Cinema>();
        projector = Find("Projector")->GetComponent<Project::Scripts::Areas::FilmRollDropArea>();
        counter = Find("Row0/Counter")->GetComponent<Project::Scripts::Areas::FoodDropArea>();
        counter1 = Find("Row1/Counter")->GetComponent<Project::Scripts::Areas::FoodDropArea>();
    }

    Engine::SceneObject* Find(const std::string& path) const {
        Engine::Transform* t = hallObject->GetTransform().Find(path);
        return t ? &t->Object() : nullptr;
    }

    // Hands the character items, bottom first, and waits until they have landed on its back.
    void Carry(std::initializer_list<StackType> kinds) {
        for (StackType kind : kinds) {
            Engine::SceneObject& item = scene.CreateObject(std::string(Name(kind)));
            item.GetTransform().SetPosition(player->GetTransform().Position() + Engine::Vec3(0, 0, 1));
            auto& s = item.AddComponent<Project::Scripts::Elements::Stackable>();
            s.stackType = kind;
            s.verticalOffset = 0.3f;
            stack->ProcessNewStack(item);
        }
        Run(0.1f);
    }
    std::string Kinds() const {
        std::string out;
        for (const auto& s : stack->Stackables())
            out += Name(s->stackType)[0];
        return out;
    }
    static const char* Name(StackType kind) {
        return kind == StackType::FilmRoll ? "Roll" : kind == StackType::Cola ? "Cola" : "Popcorn";
    }

    // Onto the middle of the area's trigger volume.
    void MoveTo(const Engine::SceneObject& area) {
        const auto* box = area.GetComponent<Engine::BoxCollider>();
        Engine::Vec3 at = area.GetTransform().TransformPoint(box ? box->Center() : Engine::Vec3(0.f));
        at.y = 0;
        player->GetTransform().SetPosition(at);
    }
    void Leave() { player->GetTransform().SetPosition(Parked); }

    // Waits up to `seatSeconds` for the counter's row to be seated, brings its order and stops in the frame
    // the last item lands.
    void ServeCounter(Project::Scripts::Areas::FoodDropArea& area, float seatSeconds = 8.f) {
        ASSERT_GT(StepUntil([&] { return area.SitCustomerCount() == static_cast<int>(area.chairs.size()); },
                            seatSeconds),
                  0);
        for (int i = 0; i < area.PopcornNeeds(); ++i)
            Carry({StackType::Popcorn});
        for (int i = 0; i < area.ColaNeeds(); ++i)
            Carry({StackType::Cola});
        MoveTo(area.GetSceneObject());
        ASSERT_GT(StepUntil([&] { return area.IsNeedComplete(); }, 3.f), 0);
        Leave();
    }

    static constexpr Engine::Vec3 Parked{-12, 0, 12};

    TempDir dataDir;
    Engine::SceneObject* player = nullptr;
    Project::Scripts::Player::PlayerStackOrderer* stack = nullptr;
    Engine::SceneObject* hallObject = nullptr;
    Project::Scripts::Areas::Cinema* hall = nullptr;
    Project::Scripts::Areas::FilmRollDropArea* projector = nullptr;
    Project::Scripts::Areas::FoodDropArea* counter = nullptr;
    Project::Scripts::Areas::FoodDropArea* counter1 = nullptr;
};

} // namespace CinemaTest
