// The live inspector on the main scene: live edits, undo and redo, picking, and saving back to the files.
#include <gtest/gtest.h>

#include "app/support/Files.h"

#include <fstream>
#include <sstream>

#include "app/editor/Inspector.h"
#include "debug/DebugTypes.h"
#include "engine/core/Random.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/player/PlayerMover.h"
#include "game/zones/LevelZone.h"
#include "toolkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Project::Scripts::Player::PlayerMover;
using Project::Scripts::Zones::LevelZone;

using AppTest::Slurp;

// A snapshot of a folder: the full text of each regular file under its path relative to the
// folder, so that two snapshots can be compared name by name.
std::map<std::string, std::string> Files(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = Slurp(e.path());
    return out;
}

// The main scene loaded from a copy of the assets, which the inspector may write to.
struct InspectedGame : testing::Test {
    // The order is needed: the types must be registered and the resource root must point at the
    // copy before the scene loads, as its path is relative to that root. The fixed seed makes
    // random choices repeat from run to run. Half a second of play lets the objects start before a
    // test edits them.
    InspectedGame() {
        fs::copy(CINEMA_ASSETS_DIR, assets, fs::copy_options::recursive);
        Engine::Storage::SetDataDirectory(dir / "data");
        Engine::Random::Seed(1);
        Engine::Screen::SetSize(540, 960);
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Engine::Resources::SetRoot(assets);
        scene.System<Engine::Templates>().LoadScene("scenes/main.json");
        scene.Run(0.5f);
        original = Files(assets);
    }
    // The root is shared by the whole process, so it goes back to the real assets for the tests
    // that follow.
    ~InspectedGame() override {
        Engine::Input::Reset();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
    }
    // Hidden objects count: the level zone waits in a row that is still closed.
    template <class T> T& Find() {
        T* t = scene.FindObjectOfType<T>(true);
        EXPECT_TRUE(t);
        return *t;
    }
    // The files after saving, against the originals with `what` replaced once in `file`.
    void ExpectOnlyChange(const std::string& file, const std::string& what, const std::string& with) {
        // Whole texts are compared, so a save that reformats a file or reorders its keys fails
        // even when the values are right.
        auto expected = original;
        const size_t at = expected[file].find(what);
        ASSERT_NE(at, std::string::npos) << what;
        expected[file].replace(at, what.size(), with);
        const auto now = Files(assets);
        for (const auto& [name, text] : expected)
            EXPECT_EQ(now.at(name), text) << name;
    }

    // The inspector refers to the scene, so the scene must stay declared before it. The inspector
    // is made while the scene is still empty; the constructor's body loads the scene afterwards.
    TempDir dir;
    fs::path assets = dir / "assets";
    Engine::Scene scene;
    App::Inspector inspector{scene};
    std::map<std::string, std::string> original;
};

TEST_F(InspectedGame, AnEditAppliesLiveAndUndoesAndRedoes) {
    auto& zone = Find<LevelZone>();
    const int32_t before = zone.UnlockMoney();
    const Engine::Vec3 where = zone.GetTransform().LocalPosition();
    const App::FieldRef price{&zone, &zone.GetSceneObject(), "unlockMoney"};
    std::string error;
    ASSERT_TRUE(inspector.Set(price, 75, error)) << error;
    EXPECT_EQ(zone.UnlockMoney(), 75);
    // The last argument merges this edit into the step before it. The history is then two steps,
    // from the old price to 80 and from 80 to 90, so the first undo gives 80 and the second skips
    // 75.
    ASSERT_TRUE(inspector.Set(price, 80, error, true)) << error; // the same drag
    ASSERT_TRUE(inspector.Set(price, 90, error)) << error;
    EXPECT_TRUE(inspector.Undo());
    EXPECT_EQ(zone.UnlockMoney(), 80);
    EXPECT_TRUE(inspector.Undo());
    EXPECT_EQ(zone.UnlockMoney(), before) << "the merged drag is one step";
    // With nothing left to undo the call returns false.
    EXPECT_FALSE(inspector.Undo());
    EXPECT_TRUE(inspector.Redo());
    EXPECT_EQ(zone.UnlockMoney(), 80);

    // A value of the wrong type is refused with a reason, and the field keeps what it had.
    EXPECT_FALSE(inspector.Set(price, "lots", error));
    EXPECT_NE(error.find("expected an integer"), std::string::npos) << error;
    EXPECT_EQ(zone.UnlockMoney(), 80);

    // Without a component the reference means a field of the scene object itself, here its
    // position, given as a list of three numbers.
    const App::FieldRef place{nullptr, &zone.GetSceneObject(), "position"};
    ASSERT_TRUE(inspector.Set(place, json{1, 0, -9}, error)) << error;
    EXPECT_EQ(zone.GetTransform().LocalPosition(), Engine::Vec3(1, 0, -9));
    EXPECT_TRUE(inspector.Undo());
    EXPECT_EQ(zone.GetTransform().LocalPosition(), where);
}

TEST_F(InspectedGame, SaveWritesTheOneChangedValueIntoTheFileItCameFrom) {
    // The level zone's price is set by an override in the level file.
    auto& zone = Find<LevelZone>();
    // Built before the edit, since it is the text to look for in the original file.
    const std::string before = "\"unlockMoney\": " + std::to_string(zone.UnlockMoney());
    std::string error, message;
    ASSERT_TRUE(inspector.Set({&zone, &zone.GetSceneObject(), "unlockMoney"}, 75, error)) << error;
    ASSERT_TRUE(inspector.SaveToFiles(message)) << message;
    EXPECT_EQ(message, "Saved 1 value to levels/level1.json");
    ExpectOnlyChange("levels/level1.json", before, "\"unlockMoney\": 75");
}

TEST_F(InspectedGame, SaveWritesTemplateFieldsAndPlacementsWhereTheyStand) {
    // The character's speed is set in its template; its place by its node in the level.
    auto& mover = Find<PlayerMover>();
    Engine::SceneObject& player = mover.GetSceneObject();
    std::string error, message;
    // 4.2f is really about 4.1999998, yet the file has to get the short 4.2, as the comparison
    // below demands.
    ASSERT_TRUE(inspector.Set({&mover, &player, "moveSpeed"}, 4.2f, error)) << error;
    // The number types count: -2.0 must be written with its decimal and the whole number 0 without
    // one.
    ASSERT_TRUE(inspector.Set({nullptr, &player, "position"}, json{-2.0, 0, -4.5}, error)) << error;
    ASSERT_TRUE(inspector.SaveToFiles(message)) << message;
    EXPECT_EQ(message, "Saved 2 values to levels/level1.json, templates/player.json");
    auto expected = original;
    // 16 is the length of the text searched for, from the opening quote to the end of 4.6.
    expected["templates/player.json"].replace(expected["templates/player.json"].find("\"moveSpeed\": 4.6"),
                                              16, "\"moveSpeed\": 4.2");
    // The name is part of the search text because a position alone could belong to another node.
    // Line breaks and indentation must match the file exactly.
    const std::string place =
        "\"name\": \"Player\",\n      \"position\": [\n        0.0,\n        0,\n        -5.8\n";
    const size_t at = expected["levels/level1.json"].find(place);
    ASSERT_NE(at, std::string::npos);
    expected["levels/level1.json"].replace(
        at, place.size(),
        "\"name\": \"Player\",\n      \"position\": [\n        -2.0,\n        0,\n        -4.5\n");
    const auto now = Files(assets);
    for (const auto& [name, text] : expected)
        EXPECT_EQ(now.at(name), text) << name;

    // A field that no file sets goes into the component's own entry.
    ASSERT_TRUE(inspector.Set({&mover, &player, "rotationSpeed"}, 20, error)) << error;
    ASSERT_TRUE(inspector.SaveToFiles(message)) << message;
    // Parsed instead of compared as text, so it doesn't matter where in the entry the new key
    // lands. Index 2 is the third component of the template and has to follow if the components
    // there are reordered.
    EXPECT_EQ(json::parse(Slurp(assets / "templates/player.json"))["components"][2]["rotationSpeed"], 20)
        << Slurp(assets / "templates/player.json");
}

TEST_F(InspectedGame, PicksWhatIsUnderThePointer) {
    Engine::SceneObject& player = Find<PlayerMover>().GetSceneObject();
    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_TRUE(camera);
    // The point lies one unit above the character's origin, to aim at the body and not at the
    // ground by its feet.
    const Engine::Vec3 screen =
        camera->WorldToScreenPoint(player.GetTransform().Position() + Engine::Vec3(0, 1, 0));
    Engine::SceneObject* hit = inspector.PickAt(Engine::Vec2(screen));
    ASSERT_TRUE(hit);
    // The hit may be a part deep inside the character, so the loop climbs from it through its
    // parents to the root and looks for the character on the way.
    bool inPlayer = false;
    for (Engine::SceneObject* o = hit; o; o = o->Parent())
        inPlayer = inPlayer || o == &player;
    EXPECT_TRUE(inPlayer) << hit->Name();
    // A point far outside the screen picks nothing and gives null.
    EXPECT_EQ(inspector.PickAt(Engine::Vec2(-500, -500)), nullptr);
}

} // namespace
