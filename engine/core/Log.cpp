/*
 * Routes each log line to one place: the innermost live capture if there is one, otherwise stderr
 * unless quiet is set. Captures form a stack through one shared pointer, so they must be destroyed
 * in the reverse order of their creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace Engine {

namespace {
bool g_quiet = false;
}

Log::Capture*& Log::Current() {
    static Capture* current = nullptr;
    return current;
}

void Log::SetQuiet(bool quiet) { g_quiet = quiet; }

void Log::Write(LogLevel level, std::string_view text) {
    // A captured line is not printed, whatever the quiet flag says.
    if (Capture* c = Current()) c->_lines.push_back({level, std::string(text)});
    else if (!g_quiet) {
        const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    }
}

Log::Capture::Capture() : _outer(Current()) { Current() = this; }
Log::Capture::~Capture() { Current() = _outer; }

bool Log::Capture::Contains(LogLevel level, std::string_view text) const {
    for (const auto& l : _lines)
        if (l.level == level && l.text == text) return true;
    return false;
}

int Log::Capture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : _lines) n += l.level == level;
    return n;
}

} // namespace Engine
