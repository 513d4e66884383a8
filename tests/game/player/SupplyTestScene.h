#pragma once
// A headless scene for the character and supply tests: the types registered, resources read from
// tests/data/supply, the level counter kept in a throw-away folder, and a LevelManager that creates the
// test level (the character belongs to it) with a path graph beside it.
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerStackOrderer.h"

namespace SupplyTest {

inline constexpr float Frame = 1.f / 60.f;

class StorageFolder {
public:
    StorageFolder() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() /
                ("supply-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_path);
        Engine::Storage::SetDataDirectory(_path.string());
        Engine::Storage::DeleteAll();
    }
    ~StorageFolder() {
        Engine::Storage::SetDataDirectory(_path.string()); // never leave a test's values in the user's folder
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    StorageFolder(const StorageFolder&) = delete;
    StorageFolder& operator=(const StorageFolder&) = delete;

private:
    std::filesystem::path _path;
};

// Resources and types before any scene exists.
inline void Prepare() {
    Project::RegisterGameTypes();
    Engine::Resources::SetRoot(CINEMA_TEST_DATA_DIR "/supply");
}

// A scene whose LevelManager plays the given level templates (paths under tests/data/supply).
class LevelScene {
public:
    // `storedLevels` >= 0 is written as the count of completed levels before the manager starts;
    // `firstFrame` false leaves the scene before its first frame.
    explicit LevelScene(const std::string& levelsJson = R"([{ "template": "levels/supply.json" }])",
                        int storedLevels = -1, bool firstFrame = true) {
        Prepare();
        if (storedLevels >= 0) Engine::Storage::SetInt("Level", storedLevels);
        scene = std::make_unique<Engine::Scene>();
        const std::string text = R"({ "objects": [
            { "name": "Managers", "components": [ { "type": "LevelManager", "levels": )" +
                                 levelsJson + R"( } ] },
            { "name": "Navigation", "components": [ { "type": "NavGraph", "scanOnStart": false },
                                                   { "type": "PathfinderManager" } ] } ] })";
        auto& templates = scene->System<Engine::Templates>();
        templates.InstantiateScene(templates.LoadFromText("scenes/supply-test.json", text));
        if (firstFrame) Step(); // the manager starts and creates the first level
    }

    void Step(int frames = 1, float dt = Frame) {
        for (int i = 0; i < frames; ++i)
            scene->Step(dt);
    }
    // Steps until `seconds` of game time have passed since the scene was made.
    void StepUntil(double seconds, float dt = Frame) {
        while (Engine::Time::TimeSinceStartPrecise() + 1e-6 < seconds)
            scene->Step(dt);
    }

    // Steps while `condition` holds, for at most `limit` seconds of game time; false when the limit was
    // reached first (so a fault fails the test instead of hanging it).
    template <class Condition> bool StepWhile(Condition condition, double limit = 30.0) {
        const double end = Engine::Time::TimeSinceStartPrecise() + limit;
        while (condition()) {
            if (Engine::Time::TimeSinceStartPrecise() >= end) return false;
            scene->Step(Frame);
        }
        return true;
    }

    Project::Scripts::Managers::LevelManager& Levels() const {
        return *scene->FindObjectOfType<Project::Scripts::Managers::LevelManager>();
    }
    Engine::SceneObject& Level() const { return *Levels().GetCurrentLevelObject(); }
    Engine::SceneObject& Get(const std::string& path) const {
        Engine::Transform* t = Level().GetTransform().Find(path);
        if (!t) throw std::runtime_error("no '" + path + "' in the level");
        return t->Object();
    }
    template <class T> T& Get(const std::string& path) const { return *Get(path).GetComponent<T>(); }
    Engine::SceneObject& Player() const { return Get("Player"); }
    Project::Scripts::Player::PlayerStackOrderer& Stack() const {
        return Get<Project::Scripts::Player::PlayerStackOrderer>("Player");
    }
    // Moves the character (a teleport; no motor in the test character).
    void PlaceCharacter(const Engine::Vec3& at) const { Player().GetTransform().SetPosition(at); }
    // A copy of an item template, standing in the level.
    Engine::SceneObject& MakeItem(const std::string& templatePath, const Engine::Vec3& at) const {
        Engine::SceneObject& proto = scene->System<Engine::Templates>().Load(templatePath);
        return Engine::Instantiate(proto, at, Engine::Math::Identity(), &Level());
    }

    StorageFolder storage;
    std::unique_ptr<Engine::Scene> scene;
};

} // namespace SupplyTest
