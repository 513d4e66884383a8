#pragma once
// Shared set-up of the economy scenario tests: the exact money settings of tests/data/economy, a private
// storage folder, a zero balance, and a character carrying the wallet and the zone holder.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerZoneHolder.h"
#include "toolkit/TempDir.h"

namespace EconomyTest {

inline void ResetWallet() {
    using Project::Scripts::Player::PlayerMoney;
    if (PlayerMoney::CurrentMoney() == INT32_MIN) PlayerMoney::AddMoney(INT32_MAX); // -INT32_MIN overflows
    PlayerMoney::AddMoney(-PlayerMoney::CurrentMoney());
}

struct Fixture : ::testing::Test {
    static constexpr float Dt = 0.02f;

    TempDir data;
    Engine::Scene scene;

    void SetUp() override {
        Project::RegisterGameTypes();
        Engine::Resources::SetRoot(CINEMA_TEST_DATA_DIR "/economy");
        Engine::Storage::SetDataDirectory(data.Path().string());
        Engine::Time::SetTimeScale(1.f);
        Engine::Random::Seed(7);
        ResetWallet();
    }
    // The storage stays pointed at the removed temporary folder, never at the user's.
    void TearDown() override { ResetWallet(); }

    static float Now() { return Engine::Time::TimeSinceStart(); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            scene.Step(Dt);
    }
    void StepFor(float seconds) { Step(static_cast<int>(seconds / Dt + 0.5f)); }

    // The character: tagged "Player", a small trigger sphere, the wallet and the zone holder.
    Engine::SceneObject& MakePlayer(const Engine::Vec3& at, int startMoney = 0) {
        Engine::SceneObject& p = scene.CreateObject("Player");
        p.SetTag("Player");
        p.GetTransform().SetPosition(at);
        auto& sphere = p.AddComponent<Engine::SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.3f);
        p.AddComponent<Project::Scripts::Player::PlayerMoney>().startMoney = startMoney;
        p.AddComponent<Project::Scripts::Player::PlayerZoneHolder>();
        return p;
    }
};

} // namespace EconomyTest
