/*
 * Runs Dear ImGui on its SDL2 and OpenGL3 backends. Init creates the context, then the SDL2
 * backend, then the OpenGL3 one, and sets _ready last; the destructor undoes them in reverse.
 * Render first picks the callbacks that have something to show and opens an ImGui frame only for
 * those. It keeps the outcome in _drawn, which WantsPointer and WantsKeyboard consult before they
 * ask ImGui.
 */
#include "app/render/ImGuiLayer.h"
#include "app/render/Gl.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <fstream>

namespace App {

// A failed Init has already torn down what it started and left _ready false, so nothing is shut
// down twice.
ImGuiLayer::~ImGuiLayer() {
    if (!_ready) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext, const std::string& fontPath, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // no imgui.ini next to wherever the game was started
    // ImGui's built-in font is too small on a phone-sized window.
    if (!fontPath.empty() && std::ifstream(fontPath).good())
        io.Fonts->AddFontFromFileTTF(fontPath.c_str(), 18.f);
    ImGui::StyleColorsDark();
    ImGui::GetStyle().ScaleAllSizes(1.25f);
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext)) {
        error = "cannot start the ImGui SDL2 backend";
        ImGui::DestroyContext();
        return false;
    }
#ifdef CINEMA_GLES
    const char* glslVersion = "#version 300 es";
#else
    const char* glslVersion = "#version 330 core";
#endif
    if (!ImGui_ImplOpenGL3_Init(glslVersion)) {
        error = "cannot start the ImGui OpenGL3 backend";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    _ready = true;
    WarmUp();
    return true;
}

void ImGuiLayer::WarmUp() {
    // Builds the font texture and the backend's shader and runs them once.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::GetForegroundDrawList()->AddText(ImVec2(0.f, 0.f), IM_COL32(255, 255, 255, 0), "0");
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiLayer::ProcessEvent(const SDL_Event& e) {
    if (_ready) ImGui_ImplSDL2_ProcessEvent(&e);
}

// ImGui refreshes its capture flags in NewFrame, which Render skips when nothing shows. Without
// _drawn, a GUI just hidden would keep claiming the pointer on stale flags.
bool ImGuiLayer::WantsPointer() const {
    return _drawn && ImGui::GetIO().WantCaptureMouse;
}
bool ImGuiLayer::WantsKeyboard() const {
    return _drawn && ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::Render(const std::vector<Entry>& draws) {
    // Copies: a callback may add or remove callbacks.
    _showing.clear();
    // An entry without `shows` counts as showing; one without `draw` is skipped.
    if (_ready)
        for (const Entry& e : draws)
            if (e.draw && (!e.shows || e.shows())) _showing.push_back(e.draw);
    _drawn = !_showing.empty();
    if (!_drawn) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    for (const Draw& draw : _showing)
        draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace App
