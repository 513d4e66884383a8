#pragma once
// Headless Dear ImGui frames around the engine's GUI pass, and a settings folder holding a copy of the
// shipped GUIDebugSettings asset.
#include <filesystem>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/data/SettingsAsset.h"
#include "engine/gui/GuiPass.h"
#include "toolkit/TempDir.h"
#include "toolkit/ToolkitTypes.h"

class GuiFixture : public ::testing::Test {
protected:
    GuiFixture() {
        Toolkit::RegisterToolkitTypes();
        _context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(540.f, 960.f);
        io.DeltaTime = 1.f / 60.f;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->Build();
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        _oldRoot = Engine::Resources::Root();
    }
    ~GuiFixture() override {
        ImGui::DestroyContext(_context);
        Engine::Resources::SetRoot(_oldRoot);
    }

    // Serve settings from a folder with only the shipped overlay asset (or none).
    void UseShippedSettings(bool present = true) {
        const std::filesystem::path root = dir.Path() / (present ? "shipped" : "empty");
        std::filesystem::create_directories(root / "settings");
        if (present)
            std::filesystem::copy_file(
                std::filesystem::path(CINEMA_ASSETS_DIR) / "settings/GUIDebugSettings.json",
                root / "settings/GUIDebugSettings.json", std::filesystem::copy_options::overwrite_existing);
        Engine::Resources::SetRoot(root);
    }

    // One GUI frame with the pointer at `mouse` (button held when `down`).
    void Frame(ImVec2 mouse = ImVec2(-1.f, -1.f), bool down = false) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        Engine::GuiPass::Draw();
        ImGui::Render();
    }
    // Press and release over a point: three frames (hover, press, release).
    void Click(ImVec2 at) {
        Frame(at, false);
        Frame(at, true);
        Frame(at, false);
    }

    static ImGuiWindow* ActiveWindow(const char* name) {
        ImGuiWindow* w = ImGui::FindWindowByName(name);
        return w && w->Active ? w : nullptr; // drawn in the last frame
    }
    static int Vertices(const char* window) {
        ImGuiWindow* w = ActiveWindow(window);
        return w ? w->DrawList->VtxBuffer.Size : -1;
    }

    TempDir dir;

private:
    ImGuiContext* _context;
    std::filesystem::path _oldRoot;
};
