#pragma once
// The immediate-mode GUI pass: owns the Dear ImGui context and its SDL2 + OpenGL3 backends and runs
// the registered draw callbacks once per rendered frame, on top of everything else, in the frames where
// one of them has something to show.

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
    struct Entry {
        int id = 0;
        std::function<bool()> shows; // whether `draw` has something to draw this frame
        Draw draw;
    };

    ImGuiLayer() = default;
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;
    ~ImGuiLayer();

    // Needs the window's GL context current. `fontPath` may be empty or missing (ImGui's own font then).
    bool Init(SDL_Window* window, void* glContext, const std::string& fontPath, std::string& error);
    void ProcessEvent(const SDL_Event& e);
    // True when the GUI, drawn in the last frame, wants the pointer (or the keyboard) itself.
    bool WantsPointer() const;
    bool WantsKeyboard() const;
    // Runs the callbacks that show something inside one ImGui frame and draws the result into the bound
    // framebuffer. Does nothing, not even an empty ImGui frame, when none does.
    void Render(const std::vector<Entry>& draws);

private:
    // One invisible frame, so the first real one does not pay for building the font texture and shader.
    void WarmUp();

    bool _ready = false;
    bool _drawn = false; // in the last frame
    std::vector<Draw> _showing;
};

} // namespace App
