#include "app/cli/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

namespace App {
namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads "WxH" (also "WXH").
bool ParseSize(const std::string& text, glm::ivec2& out) {
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), out.x) && ParseNumber(text.substr(x + 1), out.y);
}

} // namespace

std::string Options::ResolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/cinema";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/cinema";
    return ".cinema-data";
}

std::string Usage() {
    return "Usage: cinema [options]\n"
           "  --help               show this text\n"
           "  --headless           run without a window, fixed 1/60 s frames as fast as possible\n"
           "  --seconds S          stop after S seconds of game time\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             seed of the shared random source\n"
           "  --scene PATH         the scene file to load\n"
           "  --data-dir DIR       folder of the key-value store and save files\n"
           "                       (default: the per-user data folder)\n"
           "  --window WxH         window size in pixels (default 540x960)\n"
           "  --screenshot PATH    write a PNG of the last frame (headless: rendered off-screen;\n"
           "                       in a window: the window's own pixels as shown)\n"
           "  --time-scale X       game time per real second (default 1)\n"
           "  --editor             development mode: the live inspector, hot reload of the data files,\n"
           "                       editor paths for save files, tester tools\n"
           "  --tester             show the tester tools (frame-rate label, debug menu); always on in the\n"
           "                       debug build\n"
           "  --autopilot          play the game by itself (through the same input a person uses)\n"
           "  --bench-render N     render N frames of a benchmark scene and print the time per frame\n"
           "  --msaa N             multisampling of the 3D view: 0 (off), 2, 4 or 8 (default 0)\n"
           "  --record FILE        record the run (input, seed, state checks) to FILE\n"
           "  --replay FILE        replay a recording headless and check it: exit 0 when it matches,\n"
           "                       1 at the first difference, 2 when the file is refused\n"
           "  --watch              with --replay: play it in a window\n"
           "  --balance N          the autopilot plays the campaign headless for N seeds; prints a table\n"
           "                       per level (with --csv FILE the rows, with --plot FILE an SVG curve)\n"
           "  --assets DIR         the assets folder (default: the installed or built-in one)\n"
           "  --shadows Q          sun shadows: off, low or high (default: the stored setting, else low)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    ParseResult fail;
    fail.exitCode = 2;
    auto bad = [&](const std::string& flag, const std::string& value, const std::string& expected) {
        fail.message = "cinema: " + flag + " '" + value + "' is not valid: expected " + expected;
        return fail;
    };

    using Handler =
        std::function<bool(const std::string& flag, const std::string& value, std::string& expected)>;
    // Flags that take a value; each handler says what it expected when the value is wrong.
    const std::map<std::string, Handler> valued = {
        {"--seconds",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a number of seconds above 0, at most 100000000";
             double s = 0;
             if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0 || s > Options::MaxSeconds) return false;
             o.seconds = s;
             return true;
         }},
        {"--frames",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a whole number of frames, at least 1 and at most 6000000000";
             int64_t n = 0;
             if (!ParseNumber(v, n) || n < 1 || n > Options::MaxFrames) return false;
             o.frames = n;
             return true;
         }},
        {"--seed",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a whole number from 0 to 18446744073709551615";
             uint64_t n = 0;
             if (!ParseNumber(v, n)) return false;
             o.seed = n;
             return true;
         }},
        {"--scene",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a file path";
             o.scenePath = v;
             return !v.empty();
         }},
        {"--data-dir",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a folder path";
             o.dataDir = v;
             return !v.empty();
         }},
        {"--assets",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a folder path";
             o.assetsDir = v;
             return !v.empty();
         }},
        {"--window",
         [&](auto&, const std::string& v, std::string& e) {
             e = "WIDTHxHEIGHT, each from 64 to 8192, such as 540x960";
             glm::ivec2 size{0};
             if (!ParseSize(v, size) || size.x < 64 || size.y < 64 || size.x > 8192 || size.y > 8192)
                 return false;
             o.windowSize = size;
             return true;
         }},
        {"--screenshot",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a file path";
             o.screenshotPath = v;
             return !v.empty();
         }},
        {"--time-scale",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a number from 0 to 100";
             float s = 0;
             if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > Options::MaxTimeScale) return false;
             o.timeScale = s;
             return true;
         }},
        {"--bench-render",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a whole number of frames, at least 1";
             int n = 0;
             if (!ParseNumber(v, n) || n < 1) return false;
             o.benchRenderFrames = n;
             return true;
         }},
        {"--msaa",
         [&](auto&, const std::string& v, std::string& e) {
             e = "0, 2, 4 or 8 samples";
             int n = -1;
             if (!ParseNumber(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) return false;
             o.msaaSamples = n;
             return true;
         }},
        {"--record",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a file path";
             o.recordPath = v;
             return !v.empty();
         }},
        {"--replay",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a file path";
             o.replayPath = v;
             return !v.empty();
         }},
        {"--balance",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a whole number of seeds from 1 to 64";
             int n = 0;
             if (!ParseNumber(v, n) || n < 1 || n > 64) return false;
             o.balanceSeeds = n;
             return true;
         }},
        {"--csv",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a file path";
             o.balanceCsvPath = v;
             return !v.empty();
         }},
        {"--plot",
         [&](auto&, const std::string& v, std::string& e) {
             e = "a file path";
             o.balancePlotPath = v;
             return !v.empty();
         }},
        {"--shadows",
         [&](auto&, const std::string& v, std::string& e) {
             e = "off, low or high";
             o.shadows = Engine::RenderSettings::ParseShadows(v);
             return o.shadows.has_value();
         }},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        if (flag == "--help" || flag == "-h") {
            o.help = true;
            continue;
        }
        if (flag == "--headless" && !value) {
            o.headless = true;
            continue;
        }
        if (flag == "--editor" && !value) {
            o.editor = true;
            o.tester = true;
            continue;
        }
        if (flag == "--tester" && !value) {
            o.tester = true;
            continue;
        }
        if (flag == "--watch" && !value) {
            o.watch = true;
            continue;
        }
        if (flag == "--autopilot" && !value) {
            o.autopilot = true;
            continue;
        }
        auto it = valued.find(flag);
        if (it == valued.end()) {
            fail.message = "cinema: unknown option '" + args[i] + "'";
            fail.showUsage = true;
            return fail;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                fail.message = "cinema: " + flag + " needs a value";
                fail.showUsage = true;
                return fail;
            }
            value = args[++i];
        }
        std::string expected;
        if (!it->second(flag, *value, expected)) return bad(flag, *value, expected);
    }
    if (!o.balanceSeeds && (!o.balanceCsvPath.empty() || !o.balancePlotPath.empty())) {
        fail.message = "cinema: --csv and --plot belong to --balance N";
        return fail;
    }
    if (o.seconds && o.timeScale == 0.f) {
        fail.message = "cinema: --seconds can never be reached with --time-scale 0";
        return fail;
    }
    if (!o.replayPath.empty() && !o.recordPath.empty()) {
        fail.message = "cinema: --record and --replay can't be used together";
        return fail;
    }
    if (o.watch && o.replayPath.empty()) {
        fail.message = "cinema: --watch needs --replay FILE";
        return fail;
    }
    ParseResult ok;
    ok.options = o;
    return ok;
}

} // namespace App
