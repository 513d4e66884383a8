// Hot reload in --editor: a changed data file rebuilds the current level at once; a malformed one is
// refused with the loader's message while the last good level keeps running.
#include <gtest/gtest.h>

#include "app/support/Files.h"

#include <fstream>
#include <sstream>

#include "app/cli/Options.h"
#include "app/editor/HotReload.h"
#include "app/scene/SceneHost.h"
#include "debug/DebugTypes.h"
#include "engine/input/Input.h"
#include "game/managers/LevelManager.h"
#include "game/zones/LevelZone.h"
#include "toolkit/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Project::Scripts::Managers::LevelManager;
using Project::Scripts::Zones::LevelZone;

using AppTest::Slurp;

// The game on a copy of the assets, so the test can change files.
struct EditedGame : testing::Test {
    // Runs from a member initialiser, before the host exists, and so is also the place where the
    // debug types get registered ahead of any loading.
    static fs::path CopyAssets(const TempDir& dir) {
        fs::copy(CINEMA_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
        RegisterDebugTypes();
        return dir / "assets";
    }
    // The data folder lies inside the temporary folder, so a run neither reads nor changes a
    // player's own saves.
    static App::Options EditorOptions(const TempDir& dir) {
        App::Options o;
        o.editor = true;
        o.dataDir = dir / "data";
        return o;
    }
    // Input state is global and would otherwise carry over into the next test.
    ~EditedGame() override { Engine::Input::Reset(); }

    // Writes a file so that the poll sees it even within the file system's time resolution.
    void Write(const std::string& relative, const std::string& text) {
        const fs::path file = assets / relative;
        // The new time is counted from the old one, not from the clock: it differs by a full
        // second even if both writes fall into the same tick, and a second write moves it on by
        // another. The file must already exist, since reading the time of a missing one throws.
        const auto before = fs::last_write_time(file);
        AppTest::Spit(file, text);
        fs::last_write_time(file, before + std::chrono::seconds(1));
    }
    // Returns the changed text and leaves the file alone. Only the first match is replaced;
    // without a match the expectation fails and replace then throws, which ends the test.
    std::string Replaced(const std::string& relative, const std::string& what, const std::string& with) {
        std::string text = Slurp(assets / relative);
        const size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        return text.replace(at, what.size(), with);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            host.Step(1.f / 60.f);
    }
    // Looked up anew on each call, because a reload puts another object in the place of the level.
    Engine::SceneObject* Level() {
        return host.GetScene().FindObjectOfType<LevelManager>()->GetCurrentLevelObject();
    }
    // The level zone waits in a row that is still closed.
    int32_t LevelPrice() { return Level()->GetComponentInChildren<LevelZone>(true)->UnlockMoney(); }
    // Must match the files' own formatting, with one space after the colon, or Replaced finds
    // nothing.
    static std::string PriceField(int32_t price) { return "\"unlockMoney\": " + std::to_string(price); }

    // The order of these members matters: each is built from the ones above it, and they are
    // destroyed from the bottom up, so the host is gone before the folder it reads from.
    TempDir dir;
    fs::path assets = CopyAssets(dir);
    App::Options options = EditorOptions(dir);
    App::SceneHost host{options, assets.string()};
};

TEST_F(EditedGame, AChangedLevelFileReloadsTheCurrentLevelAtOnce) {
    std::string error;
    ASSERT_TRUE(host.Load(error)) << error;
    App::HotReload reload(host);
    Frames(30);
    EXPECT_FALSE(reload.CheckNow()) << "nothing changed yet";
    ASSERT_EQ(Level()->Name(), "Level1");
    const int32_t price = LevelPrice();
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Engine::Ref<Engine::SceneObject> before(Level());

    Write("levels/level1.json", Replaced("levels/level1.json", PriceField(price), PriceField(price + 15)));
    EXPECT_TRUE(reload.CheckNow());
    EXPECT_EQ(reload.Error(), "");
    Frames(2);
    EXPECT_FALSE(before) << "the old level copy is gone";
    EXPECT_EQ(LevelPrice(), price + 15);
    EXPECT_EQ(reload.Reloads(), 1);
}

TEST_F(EditedGame, AMalformedFileIsRefusedAndTheLastGoodLevelKeepsRunning) {
    std::string error;
    ASSERT_TRUE(host.Load(error)) << error;
    App::HotReload reload(host);
    Frames(30);
    Engine::Ref<Engine::SceneObject> running(Level());
    const int32_t price = LevelPrice();
    const std::string level = Slurp(assets / "levels/level1.json");
    const std::string money = Slurp(assets / "settings/SMoneySettings.json");
    // The broken texts are all made here, while the files are still good. They fail at different
    // depths: half a file is not JSON at all, while the others parse but hold a wrong type, such
    // as a word for a price or a number for a list of children.
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        {"levels/level1.json", level.substr(0, level.size() / 2), "levels/level1.json: not valid JSON"},
        {"levels/level1.json", Replaced("levels/level1.json", PriceField(price), "\"unlockMoney\": \"lots\""),
         "levels/level1.json"},
        {"templates/zone_level.json", "{\"name\": \"Zone\", \"children\": 3}", "templates/zone_level.json"},
        {"settings/SMoneySettings.json",
         Replaced("settings/SMoneySettings.json", "\"uiMoveDuration\": 0.6", "\"uiMoveDuration\": []"),
         "settings/SMoneySettings.json"},
    };
    for (const Case& c : cases) {
        const std::string good = Slurp(assets / c.file);
        Write(c.file, c.text);
        // True means that a change was noticed, not that it was accepted; whether it was refused
        // shows in Error().
        EXPECT_TRUE(reload.CheckNow()) << c.file;
        EXPECT_NE(reload.Error().find(c.message), std::string::npos) << reload.Error();
        Frames(30);
        EXPECT_TRUE(running) << c.file << ": the running level stays";
        EXPECT_EQ(Level(), running.Get());
        EXPECT_EQ(LevelPrice(), price);
        // Putting the good text back counts as a change too. It clears the error and builds the
        // level again, so the Ref has to be taken afresh before the next case.
        Write(c.file, good);
        EXPECT_TRUE(reload.CheckNow());
        EXPECT_EQ(reload.Error(), "") << c.file;
        Frames(2);
        running = Level();
        ASSERT_TRUE(running) << c.file << ": the level came back from the good file";
    }
    // Four cases give eight noticed changes, but only the four good files count as reloads.
    EXPECT_EQ(reload.Reloads(), 4);
}

// A copy of a settings file beside it gives its one-only type twice: the set is refused, naming both
// files, and the level runs on until the copy is gone.
TEST_F(EditedGame, ASecondSettingsAssetOfAOneOnlyTypeIsRefused) {
    std::string error;
    ASSERT_TRUE(host.Load(error)) << error;
    App::HotReload reload(host);
    Frames(30);
    Engine::Ref<Engine::SceneObject> running(Level());
    // Written without the helper that shifts the time, since a new file has no earlier time to
    // start from.
    AppTest::Spit(assets / "settings/dup.json", Slurp(assets / "settings/SMoneySettings.json"));
    EXPECT_TRUE(reload.CheckNow());
    EXPECT_NE(
        reload.Error().find("settings/SMoneySettings.json and settings/dup.json are both SMoneySettings"),
        std::string::npos)
        << reload.Error();
    Frames(30);
    EXPECT_TRUE(running) << "the running level stays";
    // Removing a file is noticed like an edit.
    std::filesystem::remove(assets / "settings/dup.json");
    EXPECT_TRUE(reload.CheckNow());
    EXPECT_EQ(reload.Error(), "");
    // The refused set is not counted, only the reload after the removal.
    EXPECT_EQ(reload.Reloads(), 1);
}

} // namespace
