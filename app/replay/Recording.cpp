/*
 * Writes recordings as JSON lines and reads them back. On the way out, Open writes the header,
 * Frame and Check add lines as the run goes, and Close adds the end line; Line folds what it
 * writes into the running checksum that Close stores. On the way in, ReadRecording splits the
 * whole text and tests header, version, end line and checksum before it reads the lines between
 * them. The small readers throw on a missing or bad value, and ReadRecording turns that into
 * `error` with the line it was on.
 */
#include "app/replay/Recording.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/cli/Options.h"
#include "engine/data/DataFile.h"

namespace App {
namespace {

using nlohmann::json;

// Writer and reader must start from the same value: changing it makes the recordings already on
// disk fail their checksum.
constexpr uint64_t ChecksumStart = 1469598103934665603ull;

// Works byte by byte and wraps at 64 bits, so folding pieces in turn gives the same sum as folding
// them joined. That lets the writer fold line by line while the reader folds the whole body at
// once.
uint64_t Fold(uint64_t sum, std::string_view bytes) {
    // Unsigned, so that a byte above 127 changes only the low eight bits and isn't sign-extended
    // over the whole sum.
    for (unsigned char c : bytes)
        sum = (sum ^ c) * 1099511628211ull;
    return sum;
}

std::string Hex(uint64_t v) {
    std::ostringstream out;
    out << std::hex << v;
    return out.str();
}

// Throws when the value is no string, is empty, doesn't fit 64 bits or has anything left over:
// "ff" gives 255, while "0xff" stops at the x and is refused.
uint64_t ParseHex(const json& j) {
    const std::string& text = j.get_ref<const std::string&>();
    uint64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    if (ec != std::errc() || ptr != text.data() + text.size())
        throw std::runtime_error("'" + text + "' is not a hex number");
    return v;
}

// The shortest decimal that reads back as the same float, so the file stays small and exact.
double Compact(float v) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    double shortest = 0;
    std::from_chars(text, end, shortest);
    // The fallback is the float widened as it is, which is exact but longer when written. A NaN
    // also ends here, since it equals nothing.
    return ec == std::errc() && static_cast<float>(shortest) == v ? shortest : static_cast<double>(v);
}

const char* PhaseName(Engine::PointerPhase phase) {
    switch (phase) {
    case Engine::PointerPhase::Down:
        return "down";
    case Engine::PointerPhase::Move:
        return "move";
    case Engine::PointerPhase::Up:
        return "up";
    }
    return "move";
}

// The order of the elements is the format: EventFrom reads them by index, so a change here needs
// the same change there.
json EventJson(const Engine::InputEvent& e) {
    if (e.kind == Engine::InputEvent::Kind::Key) return json::array({"key", e.key});
    return json::array({PhaseName(e.phase), e.pointerId, Compact(e.position.x), Compact(e.position.y)});
}

// A whole number from `min` to `max`, or a failure naming `what`.
int64_t Whole(const json& j, const char* what, int64_t min, int64_t max) {
    // The parser keeps non-negative integers as unsigned. One above INT64_MAX would turn negative
    // when read as int64_t, so it is refused before the range test. A number written as 1.0 is a
    // float and is refused too.
    const bool whole =
        j.is_number_unsigned() ? j.get<uint64_t>() <= uint64_t(INT64_MAX) : j.is_number_integer();
    if (!whole || j.get<int64_t>() < min || j.get<int64_t>() > max)
        throw std::runtime_error(std::string(what) + " is " + Engine::Excerpt(j) +
                                 ", expected a whole number from " + std::to_string(min) + " to " +
                                 std::to_string(max));
    return j.get<int64_t>();
}

// A finite number from `min` to `max` (above `min` when `aboveMin`), or a failure naming `what`.
double Number(const json& j, const char* what, double min, double max, bool aboveMin = false) {
    // Anything that isn't a number becomes NaN, so the finite test below refuses it with the same
    // message as a value out of range.
    const double v = j.is_number() ? j.get<double>() : std::nan("");
    if (!std::isfinite(v) || v < min || (aboveMin && v <= min) || v > max) {
        std::ostringstream range;
        range << (aboveMin ? "above " : "from ") << min << " to " << max;
        throw std::runtime_error(std::string(what) + " is " + Engine::Excerpt(j) + ", expected a number " +
                                 range.str());
    }
    return v;
}

// A missing element throws from at(), and elements past the expected ones are ignored. Pointer
// events keep the kind a new InputEvent has; only "key" sets it.
Engine::InputEvent EventFrom(const json& j) {
    Engine::InputEvent e;
    const std::string& kind = j.at(0).get_ref<const std::string&>();
    if (kind == "key") {
        e.kind = Engine::InputEvent::Kind::Key;
        e.key = j.at(1).get<std::string>();
        return e;
    }
    if (kind == "down")
        e.phase = Engine::PointerPhase::Down;
    else if (kind == "move")
        e.phase = Engine::PointerPhase::Move;
    else if (kind == "up")
        e.phase = Engine::PointerPhase::Up;
    else
        throw std::runtime_error("unknown input event '" + kind.substr(0, 40) + "'");
    e.pointerId = static_cast<int>(Whole(j.at(1), "a pointer id", INT32_MIN, INT32_MAX));
    // Bounded before the cast, because converting a double beyond float's range is undefined.
    const double most = std::numeric_limits<float>::max();
    e.position = {static_cast<float>(Number(j.at(2), "a pointer position", -most, most)),
                  static_cast<float>(Number(j.at(3), "a pointer position", -most, most))};
    return e;
}

json WindowJson(glm::ivec2 w) {
    return json::array({w.x, w.y});
}
glm::ivec2 WindowFrom(const json& j) {
    // The int32 bounds make the casts lossless; the limits a window must really keep are tested on
    // the result.
    const glm::ivec2 w{static_cast<int>(Whole(j.at(0), "the window width", INT32_MIN, INT32_MAX)),
                       static_cast<int>(Whole(j.at(1), "the window height", INT32_MIN, INT32_MAX))};
    if (w.x < 64 || w.y < 64 || w.x > 8192 || w.y > 8192)
        throw std::runtime_error("the window size is outside 64 to 8192 pixels");
    return w;
}

// Fields read with at() are required and throw when absent. Only "tester" and "documents" may be
// missing, so older recordings still load.
void ReadHeader(const json& j, RecordingHeader& h) {
    h.program = j.at("program").get<std::string>();
    h.scene = j.at("scene").get<std::string>();
    const json& seed = j.at("seed");
    // Whole stops at INT64_MAX, but a seed may use all 64 bits, so it is read on its own. A
    // negative number is parsed as signed and fails this test.
    if (!seed.is_number_unsigned())
        throw std::runtime_error("the seed is " + Engine::Excerpt(seed) +
                                 ", expected a whole number from 0 to 18446744073709551615");
    h.seed = seed.get<uint64_t>();
    // The last argument refuses a frame time of 0, while a time scale of 0 is accepted.
    h.frameTime = static_cast<float>(Number(j.at("frameTime"), "the frame time", 0, MaxFrameTime, true));
    h.timeScale = static_cast<float>(Number(j.at("timeScale"), "the time scale", 0, Options::MaxTimeScale));
    h.window = WindowFrom(j.at("window"));
    h.autopilot = j.at("autopilot").get<bool>();
    h.tester = j.value("tester", true);
    h.stored.clear();
    for (const auto& [key, value] : j.at("stored").items())
        h.stored[key] = static_cast<int32_t>(Whole(value, "a stored value", INT32_MIN, INT32_MAX));
    // Recordings made before documents were kept have none.
    h.documents.clear();
    if (j.contains("documents"))
        for (const auto& [name, text] : j.at("documents").items())
            h.documents[name] = text.get<std::string>();
}

// A line with "digest" is a check, any other a frame line; both need "f". The parts a frame line
// leaves out stay unset, which tells "no change" apart from a value.
void ReadLine(const json& j, Recording& out) {
    const int64_t frame = Whole(j.at("f"), "the frame", 0, INT64_MAX);
    if (j.contains("digest")) {
        RecordedCheck c;
        c.frame = frame;
        c.second = Number(j.at("second"), "the game second", 0, 1e12);
        c.digest = ParseHex(j.at("digest"));
        // Five elements per object, in the order Check writes them: active flag, x, y, z and the
        // fold of the fields in hex.
        for (const auto& [path, s] : j.at("objects").items())
            c.changed[path] = {Whole(s.at(0), "an active flag", 0, 1) != 0,
                               {Whole(s.at(1), "a position", INT64_MIN, INT64_MAX),
                                Whole(s.at(2), "a position", INT64_MIN, INT64_MAX),
                                Whole(s.at(3), "a position", INT64_MIN, INT64_MAX)},
                               ParseHex(s.at(4))};
        if (j.contains("gone")) c.gone = j.at("gone").get<std::vector<std::string>>();
        out.checks.push_back(std::move(c));
        return;
    }
    RecordedFrame f;
    f.frame = frame;
    if (j.contains("dt"))
        f.delta = static_cast<float>(Number(j.at("dt"), "the frame time", 0, MaxFrameTime, true));
    if (j.contains("window")) f.window = WindowFrom(j.at("window"));
    if (j.contains("input"))
        for (const auto& e : j.at("input"))
            f.input.push_back(EventFrom(e));
    out.frames.push_back(std::move(f));
}

} // namespace

// `out` is cleared once the first line proves to be a recording's header and filled from there on,
// so after a failure it may be untouched or half filled. Use it only when this returns true.
bool ReadRecording(const std::string& path, Recording& out, std::string& error) {
    std::string text;
    try {
        text = Engine::ReadDataFile(path, "recording '" + path + "'", MaxRecordingBytes);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    std::vector<std::string_view> lines;
    // The newline ends a line rather than separating two, so "a\nb\n" gives two lines and no empty
    // third. The views point into `text`, which must stay alive and unchanged as long as they are
    // used.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.emplace_back(text.data() + at, end - at);
        at = end + 1;
    }
    // Each line is read like a data file: bounded depth, no key twice, numbers a double can hold.
    const auto parse = [&](size_t line) {
        return Engine::ParseData("line " + std::to_string(line + 1), std::string(lines[line]));
    };
    // Gives null instead of throwing, so that an unreadable first line is reported as "not a
    // recording" and an unreadable last one as "cut short", not as a malformed line.
    const auto tryParse = [&](size_t line, std::string* why = nullptr) {
        try {
            return parse(line);
        } catch (const std::exception& e) {
            if (why) *why = e.what();
            return json();
        }
    };
    size_t lineNo = 0;
    try {
        std::string why;
        json header = lines.empty() ? json() : tryParse(0, &why);
        // The object test comes first because value() throws on anything that is not an object.
        if (!header.is_object() || header.value("recording", "") != "cinema") {
            error = "'" + path + "' is not a cinema recording" + (why.empty() ? "" : " (" + why + ")");
            return false;
        }
        out = Recording{};
        // Tested before the end line and the checksum, so that a file of another format is
        // reported by its version and not as damaged.
        const json& version = header.at("version");
        if (!version.is_number_integer() || version != RecordingVersion) {
            error = "recording '" + path + "' is of format version " + Engine::Excerpt(version) +
                    " (made by " + header.value("program", "an unknown program").substr(0, 80) +
                    "); this program reads version " + std::to_string(RecordingVersion) + " only";
            return false;
        }
        out.header.version = RecordingVersion;
        // With a single line, the header would also be taken for the last line, so at least two
        // are needed.
        json last = lines.size() < 2 || lines.back().empty() ? json() : tryParse(lines.size() - 1);
        if (!last.is_object() || !last.contains("end")) {
            error = "recording '" + path +
                    "' is cut short: it has no end line (did the run stop before it finished?)";
            return false;
        }
        // The offset of the last line's first byte, which makes the body everything before it,
        // newlines included: the same bytes that Line folded.
        const size_t bodySize = static_cast<size_t>(lines.back().data() - text.data());
        if (ParseHex(last.at("checksum")) != Fold(ChecksumStart, std::string_view(text.data(), bodySize))) {
            error = "recording '" + path + "' is damaged: its checksum does not match its content";
            return false;
        }
        ReadHeader(header, out.header);
        lineNo = lines.size() - 1;
        out.frameCount = Whole(last.at("end"), "the end", 0, Options::MaxFrames);
        for (lineNo = 1; lineNo + 1 < lines.size(); ++lineNo)
            ReadLine(parse(lineNo), out);
        // Frames count up and stay below the end line's count, or a replay would pass some by.
        auto ordered = [&](const auto& list) {
            // Strictly rising, so a repeated frame is refused as well. With a count of 600 the
            // last frame allowed is 599. Frames and checks are tested apart, since one frame may
            // have a line of each kind.
            for (size_t k = 0; k < list.size(); ++k)
                if (list[k].frame >= out.frameCount || (k && list[k].frame <= list[k - 1].frame))
                    return false;
            return true;
        };
        if (!ordered(out.frames) || !ordered(out.checks)) {
            error = "recording '" + path + "' is malformed: its frames are out of order or past its end";
            return false;
        }
    } catch (const std::exception& e) {
        error = "recording '" + path + "' line " + std::to_string(lineNo + 1) + " is malformed: " + e.what();
        return false;
    }
    return true;
}

bool RecordingWriter::Open(const std::string& path, const RecordingHeader& h, std::string& error) {
    // Binary, so that a newline stays the one byte that was folded; translated line ends would
    // break the checksum on reading.
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) {
        error = "recording '" + path + "' can't be written";
        return false;
    }
    _checksum = ChecksumStart;
    // Made an object from the start, so that an empty store is written as {} and not as null.
    json stored = json::object();
    for (const auto& [key, value] : h.stored)
        stored[key] = value;
    Line({{"recording", "cinema"},
          {"version", h.version},
          {"program", h.program},
          {"scene", h.scene},
          {"seed", h.seed},
          {"frameTime", Compact(h.frameTime)},
          {"timeScale", Compact(h.timeScale)},
          {"window", WindowJson(h.window)},
          {"autopilot", h.autopilot},
          {"tester", h.tester},
          {"stored", stored},
          {"documents", h.documents}});
    return true;
}

// Writes the line even when the frame has nothing but its number; leaving out uneventful frames is
// up to the caller.
void RecordingWriter::Frame(const RecordedFrame& f) {
    json line = {{"f", f.frame}};
    if (f.delta) line["dt"] = Compact(*f.delta);
    if (f.window) line["window"] = WindowJson(*f.window);
    if (!f.input.empty()) {
        json input = json::array();
        for (const auto& e : f.input)
            input.push_back(EventJson(e));
        line["input"] = std::move(input);
    }
    Line(line);
}

void RecordingWriter::Check(const RecordedCheck& c) {
    json objects = json::object();
    for (const auto& [path, s] : c.changed)
        objects[path] =
            json::array({s.active ? 1 : 0, s.position[0], s.position[1], s.position[2], Hex(s.fields)});
    json line = {
        {"f", c.frame}, {"second", c.second}, {"digest", Hex(c.digest)}, {"objects", std::move(objects)}};
    if (!c.gone.empty()) line["gone"] = c.gone;
    Line(line);
}

// Written past Line, because the checksum can't cover the line that holds it. Stream errors stick,
// so a write that failed anywhere since Open shows in the result here.
bool RecordingWriter::Close(int64_t frameCount) {
    _out << json{{"end", frameCount}, {"checksum", Hex(_checksum)}}.dump() << '\n';
    _out.close();
    return !_out.fail();
}

// dump() without an indent escapes newlines inside strings, so one record stays on one line. It
// throws on text that isn't valid UTF-8.
void RecordingWriter::Line(const json& line) {
    const std::string text = line.dump() + "\n";
    _checksum = Fold(_checksum, text);
    _out << text;
}

} // namespace App
