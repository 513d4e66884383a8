#pragma once
// Size of the screen (the window, or the headless frame) in pixels.
namespace Engine {
class Screen {
public:
    static int Width() { return _width; }
    static int Height() { return _height; }
    static void SetSize(int width, int height) {
        _width = width > 0 ? width : 1;
        _height = height > 0 ? height : 1;
    }

private:
    static inline int _width = 540;
    static inline int _height = 960;
};
} // namespace Engine
