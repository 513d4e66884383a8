// Pictures of the tutorial's arrows and of the settings panel: the main scene rendered in a hidden
// window on a virtual display at phone sizes, with the pixels checked where the pieces should be. The
// PNGs are left in the temporary folder (cinema-feel-*.png) to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/platform/Screenshot.h"
#include "app/platform/Window.h"
#include "app/render/Renderer.h"
#include "app/scene/SceneHost.h"
#include "app/support/AutopilotGame.h"
#include "app/support/Xvfb.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/feel/SettingsPanel.h"
#include "game/feel/TutorialGuide.h"
#include "game/player/PlayerMoney.h"
#include "game/zones/Zone.h"

using namespace Project::Scripts;

namespace {

// A frame read back from the renderer: four bytes per pixel, rows without padding, the top row
// first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Pixels of the box round (x, y) (engine screen points: y up) whose colour passes `match`.
    template <class Match> int Count(Engine::Vec2 at, int half, Match match) const {
        int n = 0;
        // Engine points count y from the bottom and rows count from the top, so in a 960 pixel
        // high picture y = 100 is row 859.
        const int cx = static_cast<int>(at.x), cy = height - 1 - static_cast<int>(at.y);
        // The box is 2 * half + 1 pixels wide and high, both ends included: half 8 gives 17 x 17 =
        // 289 pixels. Clamping keeps the indices inside the picture, so a box partly off screen
        // counts fewer pixels and one wholly outside counts none.
        for (int y = std::max(cy - half, 0); y <= std::min(cy + half, height - 1); ++y)
            for (int x = std::max(cx - half, 0); x <= std::min(cx + half, width - 1); ++x) {
                const size_t i = (static_cast<size_t>(y) * width + x) * 4;
                if (match(rgba[i], rgba[i + 1], rgba[i + 2])) ++n;
            }
        return n;
    }
};

// The limit on blue keeps white out and the one on green keeps orange out: (255, 200, 40) passes,
// (255, 255, 255) and (255, 140, 0) don't.
bool Yellow(int r, int g, int b) {
    return r > 200 && g > 160 && b < 120;
}

class FeelScreenshot : public testing::TestWithParam<glm::ivec2> {
protected:
    void SetUp() override {
        std::string why;
        const std::string& display = AppTest::XvfbDisplay(&why);
        if (display.empty()) SKIP_WITHOUT_DISPLAY("screenshot test skipped: " + why);
        // Has to be set before the window opens, as that is when the display is looked up. It
        // stays set for the rest of the test process.
        setenv("DISPLAY", display.c_str(), 1);
        options.windowSize = GetParam();
        options.dataDir = storage.path.string();
        App::WindowConfig config;
        config.size = options.windowSize;
        // Nothing is shown, and without vsync no frame waits for a screen refresh.
        config.hidden = true;
        config.vsync = false;
        std::string error;
        if (!window.Open(config, error)) SKIP_WITHOUT_DISPLAY("screenshot test skipped: no window: " + error);
        std::vector<std::string> warnings;
        ASSERT_TRUE(renderer.Init(App::RendererOptions{}, error, warnings)) << error;
        // Storage is pointed at the temporary folder and emptied before the scene loads, so
        // neither a player's saves nor an earlier test's settings decide what the scene starts
        // with.
        Engine::Storage::SetDataDirectory(storage.path.string());
        Engine::Storage::DeleteAll();
        RegisterDebugTypes();
        host = std::make_unique<App::SceneHost>(options, CINEMA_ASSETS_DIR);
        ASSERT_TRUE(host->Load(error)) << error;
    }
    // Input is shared by the whole process, so a pointer left down by a test that stopped early
    // would otherwise still be pressed in the next one.
    void TearDown() override { Engine::Input::Reset(); }
    // Steps the game without drawing: 60 frames are one second of game time.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            host->Step(1.f / 60.f);
    }
    // Draws the scene as the last Step left it, without advancing time, so positions read just
    // before or after a call match the picture. The window width is part of the file name, which
    // keeps the two sizes from overwriting each other.
    Picture Shoot(const std::string& name) {
        App::RenderList list;
        list.viewport = options.windowSize;
        host->Collect(list);
        renderer.Render(list);
        Picture p;
        p.rgba = renderer.ReadPixels(p.width, p.height);
        const auto path = std::filesystem::temp_directory_path() /
                          ("cinema-feel-" + name + "-" + std::to_string(GetParam().x) + ".png");
        std::string error;
        EXPECT_TRUE(App::WritePng(path.string(), p.width, p.height, p.rgba, error)) << error;
        return p;
    }
    // The middle of a UI element in screen pixels with y up, the coordinates that both
    // Picture::Count and the pointer calls take.
    Engine::Vec2 Centre(const char* path) {
        Engine::SceneObject* o = host->GetScene().Find(path);
        EXPECT_NE(o, nullptr) << path;
        auto* rect = o->GetComponent<Engine::RectTransform>();
        return rect->GetScreenRect().min + rect->GetScreenRect().size * 0.5f;
    }
    // Press and release lie two frames apart, so the game sees the pointer down before it goes up;
    // two more frames let the click take effect before the caller checks it.
    void Click(const char* path) {
        const Engine::Vec2 at = Centre(path);
        Engine::Input::PointerDown(at);
        Run(2);
        Engine::Input::PointerUp(at);
        Run(2);
    }
    // Every button and switch that shows is at least 44 points tall.
    void ExpectTallEnoughButtons() {
        // A screen 960 pixels high has one pixel per point. At 1920 there are two, so a button
        // must be at least 88 pixels tall there.
        const float points = static_cast<float>(options.windowSize.y) / 960.f;
        auto check = [&](auto* c) {
            auto* rect = c->GetSceneObject().template GetComponent<Engine::RectTransform>();
            EXPECT_GE(rect->GetScreenRect().size.y / points, 44.f) << c->GetSceneObject().Name();
        };
        for (auto* b : host->GetScene().FindObjectsOfType<Engine::Button>())
            check(b);
        for (auto* t : host->GetScene().FindObjectsOfType<Engine::Toggle>())
            check(t);
    }

    // Members are destroyed in reverse order: the scene first, then the renderer while its window
    // still exists, and the storage folder last. Keep this order when adding members.
    AppTest::TempFolder storage{"cinema-feel-shot"};
    App::Options options;
    App::Window window;
    App::Renderer renderer;
    std::unique_ptr<App::SceneHost> host;
};

TEST_P(FeelScreenshot, TheTutorialArrowStandsOverItsTargetAndPointsFromTheEdgeWhenItIsOffScreen) {
    Run(60);
    auto* guide = host->GetScene().FindObjectOfType<Feel::TutorialGuide>();
    ASSERT_TRUE(guide && guide->IsShowing());
    const Engine::Vec3 tip = guide->arrow->GetTransform().Position();
    const Engine::Vec3 screen = Engine::Camera::Main()->WorldToScreenPoint(tip);
    // 1 for the 540 wide window and 2 for the 1080 one. Box sides grow with it and pixel limits
    // with its square, since they count an area: at least 41 yellow pixels in a 29 x 29 box become
    // 161 in a 57 x 57 one.
    const float scale = static_cast<float>(GetParam().x) / 540.f;
    Picture on = Shoot("tutorial");
    EXPECT_GT(on.Count(Engine::Vec2(screen.x, screen.y), static_cast<int>(14 * scale), Yellow),
              40 * scale * scale);
    EXPECT_FALSE(guide->edgeArrow->GetSceneObject().ActiveSelf());
    ExpectTallEnoughButtons();

    // The level shows the stand from the start; moved far to the west, it leaves the screen and the edge
    // arrow takes over.
    Engine::SceneObject* stand = host->GetScene().Find("Level1/FilmRollStation");
    ASSERT_NE(stand, nullptr);
    stand->GetTransform().SetPosition(stand->GetTransform().Position() - Engine::Vec3(30.f, 0.f, 0.f));
    // Two seconds for the guide to notice that its target has gone and to switch arrows.
    Run(120);
    ASSERT_TRUE(guide->edgeArrow->GetSceneObject().ActiveSelf());
    const Engine::Vec2 edge = Centre("UI/TutorialPanel/EdgeArrow");
    Picture off = Shoot("tutorial-edge");
    EXPECT_GT(off.Count(edge, static_cast<int>(20 * scale), Yellow), 300 * scale * scale);
    EXPECT_EQ(guide->edgeArrowText->text, "\u2190"); // the stand is to the left
}

TEST_P(FeelScreenshot, TheGearOpensTheSettingsPanelAndASwitchTurnsGreyWhenOff) {
    Run(30);
    Click("UI/GearButton");
    auto* settings = host->GetScene().FindObjectOfType<Feel::SettingsPanel>();
    ASSERT_TRUE(settings && settings->IsOpen());
    Run(2);
    auto green = [](int r, int g, int b) { return g > 150 && r < 100 && b < 150; };
    // Read once and used for both pictures, so the green counted before the click and after it
    // comes from the same spot.
    const Engine::Vec2 sound = Centre("UI/SettingsPanel/Card/Sound/Switch");
    Picture open = Shoot("settings");
    // The box is 17 x 17 pixels at either window size, so more than 100 of its 289 pixels must be
    // green.
    EXPECT_GT(open.Count(sound, 8, green), 100);
    // The card's own colour between the rows.
    EXPECT_GT(open.Count(Centre("UI/SettingsPanel/Card") + Engine::Vec2(0.f, 1.f), 3,
                         [](int r, int g, int b) { return r < 60 && g < 60 && b > 50 && b < 90; }),
              20);
    ExpectTallEnoughButtons();

    Click("UI/SettingsPanel/Card/Sound/Switch");
    // The default of 1 is what an unwritten setting would return, so reading 0 proves that the
    // click was stored.
    EXPECT_EQ(Engine::Storage::GetInt("SoundOn", 1), 0);
    Run(2);
    Picture off = Shoot("settings-sound-off");
    EXPECT_EQ(off.Count(sound, 8, green), 0);
    Click("UI/SettingsPanel/Card/CloseButton");
    EXPECT_FALSE(settings->IsOpen());
}

TEST_P(FeelScreenshot, TheWinPanelDrawsItsConfettiOverTheScreen) {
    Run(30);
    Engine::SceneObject* player = host->GetScene().FindWithTag("Player");
    // The level zone shows once the row zones, one after another, have opened the level's other rows.
    for (const char* path : {"Level1/Hall/ZoneRow1", "Level1/Hall/ZoneRow2"}) {
        // A few frames for the next zone to appear after the one before it has opened.
        Run(5);
        Engine::SceneObject* at = host->GetScene().Find(path);
        ASSERT_NE(at, nullptr) << path;
        auto* zone = at->GetComponent<Zones::Zone>();
        // Adds what the zone still costs, then puts the character on it. The remaining price falls
        // while the character stands there, and zero means that the zone is paid.
        Project::Scripts::Player::PlayerMoney::AddMoney(zone->UnlockMoney());
        player->GetTransform().SetPosition(zone->GetTransform().Position());
        // At most 600 frames, ten game seconds, so a zone that never fills fails the check below
        // instead of hanging the test.
        for (int i = 0; i < 600 && zone->UnlockMoney() > 0; ++i)
            Run(1);
        ASSERT_EQ(zone->UnlockMoney(), 0) << path;
    }
    Project::Scripts::Player::PlayerMoney::AddMoney(500);
    player->GetTransform().SetPosition(host->GetScene().Find("Level1/LevelZone")->GetTransform().Position());
    for (int i = 0; i < 600 && !host->GetScene().Find("UI/WinPanel"); ++i)
        Run(1);
    ASSERT_NE(host->GetScene().Find("UI/WinPanel"), nullptr);
    Run(30); // the confetti bursts
    Picture won = Shoot("win");
    // The confetti's pink and blue pieces, nowhere else on the panel.
    const Engine::Vec2 middle(GetParam().x * 0.5f, GetParam().y * 0.5f);
    // Half the width makes a square across the whole screen round its middle: at 540x960 it covers
    // rows 209 to 749, leaving out the top and bottom.
    const int half = GetParam().x / 2;
    EXPECT_GT(
        won.Count(middle, half, [](int r, int g, int b) { return r > 220 && g < 120 && b > 90 && b < 140; }),
        20);
    EXPECT_GT(
        won.Count(middle, half, [](int r, int g, int b) { return r < 110 && g > 130 && g < 180 && b > 200; }),
        20);
    ExpectTallEnoughButtons();
}

TEST_P(FeelScreenshot, TheTesterMenuOpensWithButtonsTallEnough) {
    Run(30);
    Click("DebugUI/OpenButton");
    ASSERT_NE(host->GetScene().Find("DebugUI/Panel"), nullptr);
    Run(2);
    // No pixels are checked here; the picture is kept for looking at, and the call still fails if
    // it can't be written.
    Shoot("tester-menu");
    ExpectTallEnoughButtons();
}

// Both sizes have the same proportions, the second being exactly double, so one scale factor taken
// from the width serves both directions.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, FeelScreenshot,
                         testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)), [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

} // namespace
