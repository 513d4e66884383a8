/*
 * Builds the whole tagged line first, so message and colour reach the log in one call.
 */
#include "toolkit/extensions/DebugExtensions.h"

#include <string>

#include "engine/core/Log.h"

namespace Toolkit {

void DebugExtensions::Log(std::string_view message, const Engine::Color& color) {
    std::string line = "<color=#" + Engine::Math::ToHtmlRGB(color) + ">";
    line += message;
    line += "</color>";
    Engine::Log::Info(line);
}

} // namespace Toolkit
