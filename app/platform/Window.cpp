/*
 * Opens one SDL window with its GL context, presents frames, reads them back from an X11 display
 * and maps SDL's event queue to the program's own events. Open() picks a video driver, starts the
 * video system, then makes the window and the context; each failed step returns false with a
 * message, and the destructor releases what had been made by then. Mouse and touch positions both
 * end up in drawable pixels, so callers deal with one coordinate system.
 */
#include "app/platform/Window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#ifdef CINEMA_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <cstdlib>
#include <string>

namespace App {

// Tears down in reverse order of creation: the context belongs to the window, and the window to
// the video system.
Window::~Window() {
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    // Set only once SDL_InitSubSystem has succeeded, so a failed start is not undone here.
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::MissingDisplayReason() {
#ifdef __EMSCRIPTEN__
    return {}; // the page's canvas
#endif
    // A variable that exists but is empty counts as unset.
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return "DISPLAY and WAYLAND_DISPLAY are unset";
    return {};
}

bool Window::Open(const WindowConfig& config, std::string& error) {
    // Touch must not also arrive as synthetic mouse events, or every tap would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keeps SDL from asking the X11 window manager to switch compositing off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
#ifdef __EMSCRIPTEN__
    const bool chosenByUser = true; // the browser's one driver
#else
    // A driver named by the user in the environment wins: the hints below and the check for a
    // fallback driver are then both skipped.
    const bool chosenByUser = std::getenv("SDL_VIDEODRIVER") != nullptr;
#endif
    const bool noDisplay = !MissingDisplayReason().empty();
    if (!chosenByUser) {
        // With only DISPLAY set, try X11 alone: probing Wayland prints noise, and SDL's last resort
        // (an invisible off-screen driver) must not pass for a window.
        if (noDisplay && config.offscreenWithoutDisplay)
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        else if (!std::getenv("WAYLAND_DISPLAY") || !*std::getenv("WAYLAND_DISPLAY"))
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    // The driver is chosen in this call, so the driver hints have to be set before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return false;
    }
    _ownsVideo = true;
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    // SDL can start successfully on a driver that shows nothing. That counts as failure unless the
    // user named the driver or the config allows off-screen rendering.
    if (!chosenByUser && !config.offscreenWithoutDisplay && (driver == "offscreen" || driver == "dummy")) {
        error = "SDL found no display, only its '" + driver + "' driver";
        return false;
    }
#ifdef __EMSCRIPTEN__
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES); // WebGL2
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24); // for a renderer that draws into the window directly
    // With high DPI allowed, the drawable can have more pixels than the window has units, which is
    // why DrawableSize() and ToDrawable() exist.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.size.x, config.size.y, flags);
    if (!_window) {
        error = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // The swap interval applies to the current context, so this must come before SetVsync(). A
    // refused interval does not make Open() fail.
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    SetVsync(config.vsync);
    return true;
}

// Returns whether the driver accepted the interval; false leaves the window usable.
bool Window::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

// Gives {0, 0} while there is no window.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    if (_window) SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

void Window::Swap() {
    if (_window) SDL_GL_SwapWindow(_window);
}

bool Window::ReadShown(std::vector<uint8_t>& rgba, glm::ivec2& size, std::string& error) const {
    if (!_window) {
        error = "no window is open";
        return false;
    }
#ifdef CINEMA_HAVE_X11
    SDL_SysWMinfo info;
    // SDL compares this version with its own before it fills the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(_window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Display* display = info.info.x11.display;
        // The leading :: picks Xlib's Window type; inside this class the plain name means
        // App::Window.
        const ::Window xwindow = info.info.x11.window;
        XSync(display, False); // the presented frames have reached the server
        XWindowAttributes attributes;
        // XGetImage on an unmapped window raises an X error, which by default ends the process, so
        // the map state is checked beforehand.
        if (!XGetWindowAttributes(display, xwindow, &attributes) || attributes.map_state != IsViewable) {
            error = "the window is not on the screen, so its pixels can't be read";
            return false;
        }
        XImage* image = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image) {
            error = "the display gave no picture of the window";
            return false;
        }
        // A channel's value from its mask, scaled to 8 bits.
        auto channel = [](unsigned long pixel, unsigned long mask) {
            // A zero mask has no set bit, so the loop below would never find one.
            if (!mask) return uint8_t{0};
            int shift = 0;
            while (!((mask >> shift) & 1ul))
                ++shift;
            // The mask moved down to bit 0 is also the channel's largest value. With mask 0xF800
            // the shift is 11 and top is 31, so a field of 16 becomes 16 * 255 / 31 = 131; an
            // 8-bit mask has top 255 and leaves the value unchanged.
            const unsigned long top = mask >> shift;
            return static_cast<uint8_t>(((pixel & mask) >> shift) * 255ul / top);
        };
        size = {attributes.width, attributes.height};
        // Filling with 255 makes every pixel opaque; the loop then writes only red, green and
        // blue.
        rgba.assign(static_cast<size_t>(size.x) * size.y * 4, 255);
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                uint8_t* out = &rgba[(static_cast<size_t>(y) * size.x + x) * 4];
                out[0] = channel(pixel, image->red_mask);
                out[1] = channel(pixel, image->green_mask);
                out[2] = channel(pixel, image->blue_mask);
            }
        // Frees the pixel data together with the image, so nothing may read from it after this.
        XDestroyImage(image);
        return true;
    }
#endif
    // Reached when the window is not an X11 one or X11 support was not built in.
    error = std::string("the shown window can't be read back on the '") +
            (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown") + "' video driver";
    return false;
}

// Scales by the ratio of drawable pixels to window units: in a 540 wide window with a 1080 wide
// drawable, x = 100 becomes 200. The lower bound of 1 avoids dividing by a zero window size.
glm::vec2 Window::ToDrawable(float x, float y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    glm::ivec2 d = DrawableSize();
    return {x * static_cast<float>(d.x) / static_cast<float>(std::max(ww, 1)),
            y * static_cast<float>(d.y) / static_cast<float>(std::max(wh, 1))};
}

void Window::PollEvents(std::vector<WindowEvent>& out, const std::function<void(const SDL_Event&)>& raw) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The callback can't hold an event back: whatever it does, the event is mapped as well.
        if (raw) raw(e);
        MapEvent(e, out);
    }
}

void Window::MapEvent(const SDL_Event& e, std::vector<WindowEvent>& out) {
    switch (e.type) {
    case SDL_QUIT:
        _closeRequested = true;
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
        // Minimising a focused window can send both events, so FocusLost may arrive twice without
        // a FocusGained between.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
            out.push_back({WindowEventType::FocusLost, WindowEvent::MousePointer, {}, {}, false});
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            out.push_back({WindowEventType::FocusGained, WindowEvent::MousePointer, {}, {}, false});
        break; // resizing needs nothing here: the drawable size is read every frame
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // Remembered so that SDL_MOUSEMOTION can tell a drag from plain hovering, which is
        // dropped.
        _mouseDown = e.type == SDL_MOUSEBUTTONDOWN;
        out.push_back({_mouseDown ? WindowEventType::PointerDown : WindowEventType::PointerUp,
                       WindowEvent::MousePointer,
                       ToDrawable(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                       {},
                       false});
        break;
    case SDL_MOUSEMOTION:
        // Like a finger, the mouse only drags while pressed.
        if (e.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
        out.push_back({WindowEventType::PointerMove,
                       WindowEvent::MousePointer,
                       ToDrawable(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                       {},
                       false});
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        WindowEventType type = e.type == SDL_FINGERDOWN ? WindowEventType::PointerDown
                               : e.type == SDL_FINGERUP ? WindowEventType::PointerUp
                                                        : WindowEventType::PointerMove;
        // A finger at x = 0.25 on a 1080 pixel wide drawable lands at 270, so ToDrawable(), which
        // expects window units, is not used here.
        glm::ivec2 d = DrawableSize(); // finger coordinates come normalised to the window
        out.push_back(
            {type, static_cast<int>(e.tfinger.fingerId), {e.tfinger.x * d.x, e.tfinger.y * d.y}, {}, false});
        break;
    }
    case SDL_KEYDOWN:
        // A held key gives one KeyDown, not a stream of them.
        if (e.key.repeat) break;
        out.push_back({WindowEventType::KeyDown,
                       WindowEvent::MousePointer,
                       {0.f, 0.f},
                       SDL_GetKeyName(e.key.keysym.sym),
                       false});
        break;
    default:
        break;
    }
}

} // namespace App
