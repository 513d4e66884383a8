#pragma once
// Coloured information lines: "<color=#RRGGBB>message</color>" (alpha dropped, upper-case digits).
#include <string_view>

#include "engine/core/Math.h"

namespace Toolkit {

class DebugExtensions {
public:
    // The receiver (an engine object, any object, the log itself) only carries the operation.
    template <class Receiver>
    static void Log(const Receiver&, std::string_view message, const Engine::Color& color) {
        Log(message, color);
    }
    static void Log(std::string_view message, const Engine::Color& color);
};

} // namespace Toolkit
