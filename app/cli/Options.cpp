/*
 * Turns the command line into an Options value or a message with an exit code. One table describes
 * every flag, and both the parser and the help text read it, so a new flag is mostly one new row.
 * ParseOptions finds the row for an argument, hands the value to the row's setter, which checks
 * and stores it, and after the last argument tests which flags go together. The first error ends
 * the parse, and the half-filled options are dropped.
 */
#include "app/cli/Options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <type_traits>

namespace App {
namespace {

// The whole text has to be the number: "12x" stops at the x and is refused, as are a leading
// space, a plus sign and a value too large for T. `out` may have been written even then, so
// callers parse into a local variable.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Reads "WxH" (also "WXH").
bool ParseSize(const std::string& text, glm::ivec2& out) {
    // Splits at the first x: "540x960" gives 540 and 960. "540x" fails on its empty second half,
    // "1x2x3" because "2x3" is no number.
    auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), out.x) && ParseNumber(text.substr(x + 1), out.y);
}

} // namespace

// Takes the first that is set: the --data-dir value, XDG_DATA_HOME, HOME, then a folder relative
// to the working directory. A variable that is set but empty counts as not set, as it would
// otherwise lead to a path at the root.
std::string Options::ResolvedDataDir() const {
    if (!dataDir.empty()) return dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/cinema";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/cinema";
    return ".cinema-data";
}

namespace {

using Setter = std::function<bool(Options&, const std::string& value)>;

// One flag of the command line: its name, the value it takes (empty for a switch), its help (lines after
// the first are continued below it), what a valid value is, and how it lands in the options.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    // Ends the message "is not valid: expected ...", so it is worded to follow on from that.
    // Switches leave it empty because their setters accept every call.
    const char* expected;
    Setter set;
};

template <class Field> Setter Switch(Field Options::*target) {
    return [target](Options& o, const std::string&) {
        o.*target = true;
        return true;
    };
}

// A number of type T from `lo` to `hi` (above `lo` with `aboveLo`); floating-point values must be finite.
template <class T, class Field> Setter Number(Field Options::*target, T lo, T hi, bool aboveLo = false) {
    // Captures by copy, as the setter lives on in the static table long after this call. The text
    // is parsed as T, the type of the bounds, which may differ from the field's own type.
    return [=](Options& o, const std::string& v) {
        T n{};
        if (!ParseNumber(v, n)) return false;
        // from_chars also reads "nan" and "inf". NaN is neither below `lo` nor above `hi`, so the
        // range test alone would let it through.
        if constexpr (std::is_floating_point_v<T>)
            if (!std::isfinite(n)) return false;
        // Both bounds are allowed unless `aboveLo` is set: --seconds refuses 0, while --time-scale
        // takes it.
        if (n < lo || n > hi || (aboveLo && n == lo)) return false;
        o.*target = n;
        return true;
    };
}

// Refuses only an empty value, such as "--scene=". Whether the path exists is not looked at here.
Setter Path(std::string Options::*target) {
    return [target](Options& o, const std::string& v) {
        o.*target = v;
        return !v.empty();
    };
}

// Built on the first call and kept, so pointers to its rows stay good. --help has to remain the
// first row, since Find answers "-h" with it, and the help text lists the flags in this order.
const std::vector<Option>& Table() {
    static const std::vector<Option> table = {
        {"--help", "", "show this text", "", Switch(&Options::help)},
        {"--headless", "", "run without a window, fixed 1/60 s frames as fast as possible", "",
         Switch(&Options::headless)},
        {"--seconds", "S", "stop after S seconds of game time",
         "a number of seconds above 0, at most 100000000",
         Number(&Options::seconds, 0.0, Options::MaxSeconds, true)},
        {"--frames", "N", "stop after N frames",
         "a whole number of frames, at least 1 and at most 6000000000",
         Number(&Options::frames, int64_t{1}, Options::MaxFrames)},
        {"--seed", "N", "seed of the shared random source", "a whole number from 0 to 18446744073709551615",
         Number(&Options::seed, uint64_t{0}, std::numeric_limits<uint64_t>::max())},
        {"--scene", "PATH", "the scene file to load", "a file path", Path(&Options::scenePath)},
        {"--data-dir", "DIR",
         "folder of the key-value store and save files\n(default: the per-user data folder)", "a folder path",
         Path(&Options::dataDir)},
        {"--window", "WxH", "window size in pixels (default 540x960)",
         "WIDTHxHEIGHT, each from 64 to 8192, such as 540x960",
         [](Options& o, const std::string& v) {
             glm::ivec2 size{0};
             // The size is tested only after it was read in full, and the options change only once
             // both sides are within 64 to 8192, bounds included.
             if (!ParseSize(v, size) || size.x < 64 || size.y < 64 || size.x > 8192 || size.y > 8192)
                 return false;
             o.windowSize = size;
             return true;
         }},
        {"--screenshot", "PATH",
         "write a PNG of the last frame (headless: rendered off-screen;\n"
         "in a window: the window's own pixels as shown)",
         "a file path", Path(&Options::screenshotPath)},
        {"--time-scale", "X", "game time per real second (default 1)", "a number from 0 to 100",
         Number(&Options::timeScale, 0.f, Options::MaxTimeScale)},
        {"--editor", "",
         "development mode: the live inspector, hot reload of the data files,\neditor paths for save files, "
         "tester tools",
         "",
         [](Options& o, const std::string&) {
             o.editor = true;
             // The editor brings the tester tools with it. No flag switches them off, so the order
             // of --editor and --tester makes no difference.
             o.tester = true;
             return true;
         }},
        {"--tester", "",
         "show the tester tools (frame-rate label, debug menu); always on in the\ndebug build", "",
         Switch(&Options::tester)},
        {"--autopilot", "", "play the game by itself (through the same input a person uses)", "",
         Switch(&Options::autopilot)},
        {"--bench-render", "N", "render N frames of a benchmark scene and print the time per frame",
         "a whole number of frames, at least 1",
         Number(&Options::benchRenderFrames, 1, std::numeric_limits<int>::max())},
        {"--msaa", "N", "multisampling of the 3D view: 0 (off), 2, 4 or 8 (default 0)",
         "0, 2, 4 or 8 samples",
         [](Options& o, const std::string& v) {
             int n = -1;
             if (!ParseNumber(v, n) || (n != 0 && n != 2 && n != 4 && n != 8)) return false;
             o.msaaSamples = n;
             return true;
         }},
        {"--record", "FILE", "record the run (input, seed, state checks) to FILE", "a file path",
         Path(&Options::recordPath)},
        {"--replay", "FILE",
         "replay a recording headless and check it: exit 0 when it matches,\n1 at the first difference, 2 "
         "when the file is refused",
         "a file path", Path(&Options::replayPath)},
        {"--watch", "", "with --replay: play it in a window", "", Switch(&Options::watch)},
        {"--balance", "N",
         "the autopilot plays the campaign headless for N seeds; prints a table\nper level (with --csv FILE "
         "the rows, with --plot FILE an SVG curve)",
         "a whole number of seeds from 1 to 64", Number(&Options::balanceSeeds, 1, 64)},
        {"--csv", "FILE", "with --balance: write the report's rows to FILE", "a file path",
         Path(&Options::balanceCsvPath)},
        {"--plot", "FILE", "with --balance: write the report's curve to FILE as SVG", "a file path",
         Path(&Options::balancePlotPath)},
        {"--assets", "DIR", "the assets folder (default: the installed or built-in one)", "a folder path",
         Path(&Options::assetsDir)},
        {"--shadows", "Q", "sun shadows: off, low or high (default: the stored setting, else low)",
         "off, low or high",
         [](Options& o, const std::string& v) {
             // An empty result marks a word that is not known. It is stored before the test, which
             // does no harm because a refused value makes ParseOptions drop these options.
             o.shadows = Engine::RenderSettings::ParseShadows(v);
             return o.shadows.has_value();
         }},
        {"--now", "SECONDS", "the wall clock reads this moment (seconds since 1970) for the whole run",
         "a number of seconds since 1970, from 0 to 100000000000",
         Number(&Options::now, 0.0, Options::MaxNow)},
    };
    return table;
}

// Returns null for an unknown flag. Names must match in full, so a shortened "--head" is not
// found.
const Option* Find(const std::string& flag) {
    if (flag == "-h") return &Table().front();
    for (const Option& option : Table())
        if (flag == option.name) return &option;
    return nullptr;
}

} // namespace

std::string Usage() {
    // The help column starts after the widest "--flag VALUE" of the table.
    constexpr size_t Column = 21;
    std::string text = "Usage: cinema [options]\n";
    for (const Option& option : Table()) {
        std::string head = option.name;
        if (*option.value) head += std::string(" ") + option.value;
        const std::string help = option.help;
        // Cuts the help at its line breaks. The first piece stands beside the flag, later ones
        // under it behind blanks. The test includes the end of the text, so an empty help would
        // still print its flag.
        for (size_t line = 0, at = 0; at <= help.size(); ++line) {
            const size_t end = std::min(help.find('\n', at), help.size());
            const std::string lead = line == 0 ? head : "";
            // The padding is an unsigned difference, so Column must not be less than the longest
            // head. At present that is "--screenshot PATH" with 17 characters.
            text += "  " + lead + std::string(Column - lead.size(), ' ') + help.substr(at, end - at) + "\n";
            at = end + 1;
        }
    }
    return text;
}

// A flag given twice keeps its last value. --help is stored like any other switch and does not end
// the parse, so a wrong argument after it is still an error.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    Options o;
    ParseResult fail;
    fail.exitCode = 2;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> value;
        // Splits at the first equals sign only, so "--csv=a=b.csv" gives the value "a=b.csv".
        // Arguments without the two dashes are left whole.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        const Option* option = Find(flag);
        // A switch takes no value: "--headless=1" is no flag of this program.
        if (!option || (!*option->value && value)) {
            fail.message = "cinema: unknown option '" + args[i] + "'";
            fail.showUsage = true;
            return fail;
        }
        if (*option->value && !value) {
            if (i + 1 >= args.size()) {
                fail.message = "cinema: " + flag + " needs a value";
                fail.showUsage = true;
                return fail;
            }
            // Takes the next argument whatever it looks like and steps over it. "--seed -1" thus
            // reaches the setter, which refuses it with the range in the message.
            value = args[++i];
        }
        if (!option->set(o, value.value_or(""))) {
            // Reading `value` is fine here: a switch's setter never fails, and any other flag has
            // its value by now.
            fail.message = "cinema: " + flag + " '" + *value + "' is not valid: expected " + option->expected;
            return fail;
        }
    }
    // Tests on combinations wait until all arguments are read, so they hold in whatever order the
    // flags were given.
    if (!o.balanceSeeds && (!o.balanceCsvPath.empty() || !o.balancePlotPath.empty())) {
        fail.message = "cinema: --csv and --plot belong to --balance N";
        return fail;
    }
    // At scale 0 game time stands still, so a run that waits for S seconds of it would not end.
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
