// What a player sees is what the tests see: the game's main scene drawn straight into a shown window and
// read back from the window's own pixels after the swap, against the same frame drawn off screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/platform/Screenshot.h"
#include "app/platform/Window.h"
#include "app/render/Gl.h"
#include "app/render/Renderer.h"
#include "app/scene/SceneHost.h"
#include "app/support/AutopilotGame.h"
#include "app/support/Xvfb.h"
#include "engine/storage/Storage.h"

namespace {

struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

TEST(ShownWindow, ShowsTheFrameTheOffScreenTargetHoldsShadowsIncluded) {
    std::string why;
    const std::string& display = AppTest::XvfbDisplay(&why);
    if (display.empty()) SKIP_WITHOUT_DISPLAY("needs a display: " + why);
    setenv("DISPLAY", display.c_str(), 1);
    const glm::ivec2 size{540, 960};
    App::Window window;
    App::WindowConfig config;
    config.size = size;
    config.vsync = false;
    std::string error;
    if (!window.Open(config, error)) SKIP_WITHOUT_DISPLAY("no window: " + error);

    AppTest::TempFolder storage("cinema-shown-window");
    App::Options options;
    options.dataDir = storage.path.string();
    options.windowSize = size;
    Engine::Storage::SetDataDirectory(storage.path.string());
    Engine::Storage::DeleteAll();
    RegisterDebugTypes();
    App::SceneHost host(options, CINEMA_ASSETS_DIR);
    ASSERT_TRUE(host.Load(error)) << error;
    // Far enough for the character, the customers and the stations to cast shadows on floor and walls.
    for (int i = 0; i < 120; ++i)
        host.Step(1.f / 60.f);
    App::RenderList list;
    list.viewport = window.DrawableSize();
    host.Collect(list);

    for (const Engine::ShadowQuality quality : {Engine::ShadowQuality::Low, Engine::ShadowQuality::High}) {
        list.shadows = quality;
        Frame shown, offScreen;
        {
            App::Renderer renderer;
            App::RendererOptions ro;
            ro.samples = 0;
            ro.direct = true;
            std::vector<std::string> warnings;
            ASSERT_TRUE(renderer.Init(ro, error, warnings)) << error;
            // Twice, as in play: the second frame looks up the shadow map the first one kept.
            for (int i = 0; i < 2; ++i) {
                renderer.Render(list);
                renderer.Present();
                window.Swap();
            }
            ASSERT_TRUE(renderer.DrawsToWindow()) << "the window has a depth buffer";
            glFinish();
            glm::ivec2 read{0};
            ASSERT_TRUE(window.ReadShown(shown.rgba, read, error)) << error;
            ASSERT_EQ(read, list.viewport);
            shown.width = read.x;
            shown.height = read.y;
        }
        {
            App::Renderer renderer;
            App::RendererOptions ro;
            ro.samples = 0;
            std::vector<std::string> warnings;
            ASSERT_TRUE(renderer.Init(ro, error, warnings)) << error;
            for (int i = 0; i < 2; ++i)
                renderer.Render(list);
            offScreen.rgba = renderer.ReadPixels(offScreen.width, offScreen.height);
        }
        ASSERT_EQ(shown.rgba.size(), offScreen.rgba.size());
        const std::string name = std::string("cinema-shown-") + Engine::RenderSettings::Name(quality);
        const auto dir = std::filesystem::temp_directory_path();
        App::WritePng((dir / (name + "-window.png")).string(), shown.width, shown.height, shown.rgba, error);
        App::WritePng((dir / (name + "-offscreen.png")).string(), offScreen.width, offScreen.height,
                      offScreen.rgba, error);
        int differing = 0, dark = 0;
        for (size_t i = 0; i < shown.rgba.size(); i += 4) {
            int most = 0;
            for (size_t c = 0; c < 3; ++c)
                most = std::max(most, std::abs(int(shown.rgba[i + c]) - int(offScreen.rgba[i + c])));
            differing += most > 12;
            dark += shown.rgba[i] < 200;
        }
        // A tie on an edge now and then; stripes or blocks in the shadows are thousands of pixels.
        EXPECT_LE(differing, size.x * size.y / 500) << Engine::RenderSettings::Name(quality);
        EXPECT_GT(dark, size.x * size.y / 20) << "the window shows the scene";
    }
}

} // namespace
