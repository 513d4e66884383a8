#pragma once
// Size of the screen (the window, or the headless frame) in pixels.
#include <cstdint>

namespace Engine {
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height) {
        width = width > 0 ? width : 1;
        height = height > 0 ? height : 1;
        if (width == _width && height == _height) return;
        _width = width;
        _height = height;
        ++_version;
    }
    // Changes whenever the size does.
    static uint64_t Version() { return _version; }

private:
    static inline int _width = 540;
    static inline int _height = 960;
    static inline uint64_t _version = 0;
};
} // namespace Engine
