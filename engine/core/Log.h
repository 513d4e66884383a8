#pragma once
// The engine log: information, warning and error lines. Tests capture them with Log::Capture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines go to stderr unless quiet; a capture keeps them for inspection as well.
    static void SetQuiet(bool quiet);

    // Collects every line written while it lives (captures nest; the innermost collects).
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogLine>& Lines() const { return _lines; }
        bool Contains(LogLevel level, std::string_view text) const;
        int Count(LogLevel level) const;
        void Clear() { _lines.clear(); }

    private:
        friend class Log;
        std::vector<LogLine> _lines;
        Capture* _outer;
    };

private:
    static Capture*& Current();
};

} // namespace Engine
