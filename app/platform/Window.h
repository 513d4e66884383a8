#pragma once
// The SDL2 window with its OpenGL 3.3 core context, and the event pump that turns SDL events into
// WindowEvents. A hidden window serves for off-screen rendering (headless screenshots, benchmarks).

#include "app/platform/WindowEvent.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace App {

struct WindowConfig {
    std::string title = "Cinema";
    glm::ivec2 size{540, 960};
    bool hidden = false;
    bool vsync = true;
    // Without a display, render through SDL's off-screen driver (EGL) instead of failing.
    bool offscreenWithoutDisplay = false;
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Why no window can be opened here, or empty when a display seems present. Looks at the
    // environment only; Open() still reports what SDL says.
    static std::string MissingDisplayReason();

    bool Open(const WindowConfig& config, std::string& error);
    bool IsOpen() const { return _window != nullptr; }

    // Drains SDL's queue: appends the mapped events, handles resizing and closing. `raw` sees every
    // SDL event first (the ImGui backend needs them).
    void PollEvents(std::vector<WindowEvent>& out, const std::function<void(const SDL_Event&)>& raw = {});
    bool CloseRequested() const { return _closeRequested; }

    glm::ivec2 DrawableSize() const;
    void Swap();
    // The pixels the window shows on the screen (RGBA, top row first), read from the display after the
    // frames presented so far have arrived there. False with `error` set where the display can't be
    // read back (no X11 window, or the window is not on the screen).
    bool ReadShown(std::vector<uint8_t>& rgba, glm::ivec2& size, std::string& error) const;
    bool SetVsync(bool on);

    SDL_Window* Handle() const { return _window; }
    void* GlContext() const { return _context; }

private:
    void MapEvent(const SDL_Event& e, std::vector<WindowEvent>& out);
    glm::vec2 ToDrawable(float x, float y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _ownsVideo = false;
    bool _closeRequested = false;
    bool _mouseDown = false;
};

} // namespace App
