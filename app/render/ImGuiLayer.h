#pragma once
// The immediate-mode GUI pass: owns the Dear ImGui context and its SDL2 + OpenGL3 backends and runs
// the registered draw callbacks once per rendered frame, on top of everything else.

#include <functional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace App {

class ImGuiLayer {
public:
    using Draw = std::function<void()>;

    ImGuiLayer() = default;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    // Needs the window's GL context current. `fontPath` may be empty or missing (ImGui's own font then).
    bool Init(SDL_Window* window, void* glContext, const std::string& fontPath, std::string& error);
    void ProcessEvent(const SDL_Event& e);
    // True when the GUI wants the pointer (or the keyboard) itself this frame.
    bool WantsPointer() const;
    bool WantsKeyboard() const;
    // Runs every callback inside one ImGui frame and draws the result into the bound framebuffer.
    // Does nothing when there are no callbacks.
    void Render(const std::vector<std::pair<int, Draw>>& draws);

private:
    // One invisible frame, so the first real one does not pay for building the font texture and shader.
    void WarmUp();

    bool _ready = false;
};

} // namespace App
