// The recording file: what is written reads back exactly, and a file that can't be trusted is refused.
#include <gtest/gtest.h>

#include "app/support/Files.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/replay/Recording.h"
#include "toolkit/TempDir.h"

namespace {

using App::Recording;

using AppTest::Slurp;

using AppTest::Spit;

// A small recording: a window run whose frame time and size change on the way.
struct RecordingFile : testing::Test {
    // Runs before each test of the fixture, so each starts from a complete, valid file at `path`.
    void SetUp() override {
        App::RecordingHeader h;
        h.scene = "levels/custom.json";
        // The largest 64-bit value. A reader that went through a double would round it to 2^64 and
        // lose it.
        h.seed = 18446744073709551615ull;
        h.timeScale = 1.5f;
        h.autopilot = true;
        h.stored = {{"Level", 2}, {"Other", -7}};
        App::RecordingWriter w;
        std::string error;
        ASSERT_TRUE(w.Open(path, h, error)) << error;
        App::RecordedFrame f;
        // Frames 0 to 2 get no line of their own, so the file is sparse: one frame line for a run
        // of 61.
        f.frame = 3;
        f.delta = 0.0171234f;
        f.window = glm::ivec2(720, 1280);
        // Numbers that are hard to carry through text: a third has no finite decimal form, and the
        // others are a tiny negative and a large value. The key event leaves its position empty.
        f.input = {
            {Engine::InputEvent::Kind::Pointer, Engine::PointerPhase::Down, 11, {270.123f, 1.f / 3.f}, {}},
            {Engine::InputEvent::Kind::Pointer, Engine::PointerPhase::Up, 0, {-1e-7f, 5e6f}, {}},
            {Engine::InputEvent::Kind::Key, Engine::PointerPhase::Down, 0, {}, "F1"}};
        w.Frame(f);
        App::RecordedCheck c;
        c.frame = 60;
        // Has more digits than a float can keep, so it must stay a double all the way.
        c.second = 1.0000062584877;
        // The top bit is set, so this fits neither a signed 64-bit number nor, exactly, a double.
        c.digest = 0xabfb46536648dc4bull;
        // One active object with all its values and one inactive object whose last value is left
        // at its default.
        c.changed = {{"Level1/Player", {true, {12345, 0, -50000}, 0xc0ffee0123456789ull}},
                     {"UI/Panel#2", {false, {0, 0, 0}}}};
        c.gone = {"Level1/Popcorn#3"};
        w.Check(c);
        ASSERT_TRUE(w.Close(61));
    }
    // Overwrites the fixture's file, so a test must read the good text before its first call. The
    // message is returned even if the reading wrongly succeeds, and the caller then compares it.
    std::string Refusal(const std::string& text) {
        Spit(path, text);
        Recording r;
        std::string error;
        EXPECT_FALSE(App::ReadRecording(path, r, error));
        return error;
    }

    TempDir dir;
    // Built from `dir`, which must therefore be declared first.
    std::string path = dir / "run.jsonl";
};

TEST_F(RecordingFile, ReadsBackExactly) {
    Recording r;
    std::string error;
    ASSERT_TRUE(App::ReadRecording(path, r, error)) << error;
    EXPECT_EQ(r.header.scene, "levels/custom.json");
    EXPECT_EQ(r.header.seed, 18446744073709551615ull);
    EXPECT_EQ(r.header.timeScale, 1.5f);
    EXPECT_TRUE(r.header.autopilot);
    EXPECT_EQ(r.header.stored.at("Other"), -7);
    EXPECT_EQ(r.frameCount, 61);
    // Stops the test here, since the next line would index an empty list.
    ASSERT_EQ(r.frames.size(), 1u);
    const App::RecordedFrame& f = r.frames[0];
    EXPECT_EQ(f.frame, 3);
    // The delta and the window are optional per frame; they can be dereferenced because SetUp gave
    // both.
    EXPECT_EQ(*f.delta, 0.0171234f);
    EXPECT_EQ(*f.window, glm::ivec2(720, 1280));
    ASSERT_EQ(f.input.size(), 3u);
    // Positions come back bit for bit, or a replay would drift.
    EXPECT_EQ(f.input[0].position, Engine::Vec2(270.123f, 1.f / 3.f));
    EXPECT_EQ(f.input[0].pointerId, 11);
    EXPECT_EQ(f.input[1].phase, Engine::PointerPhase::Up);
    EXPECT_EQ(f.input[1].position, Engine::Vec2(-1e-7f, 5e6f));
    EXPECT_EQ(f.input[2].kind, Engine::InputEvent::Kind::Key);
    EXPECT_EQ(f.input[2].key, "F1");
    ASSERT_EQ(r.checks.size(), 1u);
    EXPECT_EQ(r.checks[0].digest, 0xabfb46536648dc4bull);
    EXPECT_EQ(r.checks[0].second, 1.0000062584877);
    EXPECT_EQ(r.checks[0].changed.at("Level1/Player"),
              (App::ObjectState{true, {12345, 0, -50000}, 0xc0ffee0123456789ull}));
    EXPECT_FALSE(r.checks[0].changed.at("UI/Panel#2").active);
    EXPECT_EQ(r.checks[0].gone, std::vector<std::string>{"Level1/Popcorn#3"});
}

TEST_F(RecordingFile, RefusesWhatCantBeTrusted) {
    const std::string good = Slurp(path);
    // Starting at size - 2 steps over the newline that ends the file, so the search finds the one
    // before the last line. In "a\nb\n" it finds index 1, and the last line starts at 2.
    const size_t lastLine = good.rfind('\n', good.size() - 2) + 1;
    std::string tampered = good;
    // Replaces seven characters by seven and leaves a valid number, so nothing but the checksum
    // can give the change away.
    tampered.replace(tampered.find("270.123"), 7, "270.124");
    std::string otherVersion = good;
    // The old checksum stays in place, yet the version message is expected: the version has to be
    // judged before the checksum.
    otherVersion.replace(otherVersion.find("\"version\":1"), 11, "\"version\":2");
    struct Case {
        std::string name, text, message;
    } cases[] = {
        {"cut at the end line", good.substr(0, lastLine), "is cut short"},
        {"cut mid-line", good.substr(0, good.size() / 2), "is cut short"},
        {"a value changed", tampered, "is damaged: its checksum does not match"},
        {"another version", otherVersion,
         "is of format version 2 (made by cinema 0.1); this program reads version 1"},
        {"not a recording", "{\"objects\": []}\n", "is not a cinema recording"},
        {"empty", "", "is not a cinema recording"},
    };
    for (const Case& c : cases) {
        const std::string error = Refusal(c.text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // The message must also name the file, so the user knows which one was refused.
        EXPECT_NE(error.find(path), std::string::npos) << c.name << ": " << error;
    }
    Recording r;
    std::string error;
    EXPECT_FALSE(App::ReadRecording(dir / "missing.jsonl", r, error));
    EXPECT_NE(error.find("can't be read"), std::string::npos) << error;
}

// Files whose checksum holds but whose content a replay could not follow.
TEST(RecordingContent, RefusesFramesOutOfOrderAndImpossibleWindows) {
    TempDir dir;
    const std::string path = dir / "run.jsonl";
    struct Case {
        const char* name;
        glm::ivec2 window;
        std::vector<int64_t> frames;
        int64_t end;
        const char* message;
    } cases[] = {
        {"frames out of order", {540, 960}, {5, 3}, 10, "frames are out of order or past its end"},
        {"a frame past the end", {540, 960}, {5, 12}, 10, "frames are out of order or past its end"},
        {"two lines for one frame", {540, 960}, {3, 5, 5}, 10, "frames are out of order or past its end"},
        {"a tiny window",
         {10, 10},
         {},
         10,
         "line 1 is malformed: the window size is outside 64 to 8192 pixels"},
    };
    for (const Case& c : cases) {
        App::RecordingHeader h;
        h.window = c.window;
        App::RecordingWriter w;
        std::string error;
        ASSERT_TRUE(w.Open(path, h, error)) << error;
        // The writer takes these frames without complaint and closes the file with a checksum that
        // holds, so the order is left for the reader to judge. Numbers must rise strictly: 3, 5, 5
        // is refused like 5, 3.
        for (int64_t f : c.frames)
            w.Frame({f, 0.02f, std::nullopt, {}});
        ASSERT_TRUE(w.Close(c.end));
        Recording r;
        EXPECT_FALSE(App::ReadRecording(path, r, error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

// The recording with `from` replaced by `to` in its header, under a checksum that holds again: only the
// values themselves can be refused.
std::string Resealed(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    // An empty result tells the caller that the pattern is no longer in the file; without it the
    // case would test an unchanged recording.
    if (at == std::string::npos) return "";
    text.replace(at, from.size(), to);
    // Found after the replacement, which may have changed the length of the text before it.
    const size_t lastLine = text.rfind('\n', text.size() - 2) + 1;
    // The sum covers each byte before the last line, newlines included, and wraps at 64 bits. Its
    // numbers must agree with the recording's own checksum, or each case would be refused for
    // damage. The unsigned cast keeps bytes of 0x80 and above from being sign-extended.
    uint64_t sum = 1469598103934665603ull;
    for (size_t i = 0; i < lastLine; ++i)
        sum = (sum ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
    std::ostringstream hex;
    hex << std::hex << sum;
    // Searches from the last line on, and 12 is the length of the pattern, so this lands on the
    // first digit. The replacement runs to the closing quote because the hex has no leading zeros
    // and its length can vary.
    const size_t checksum = text.find("\"checksum\":\"", lastLine) + 12;
    return text.replace(checksum, text.find('"', checksum) - checksum, hex.str());
}

// Values a replay could never follow to its end (or that would run it for ever) are refused with the
// command line's limits.
TEST_F(RecordingFile, RefusesHeaderValuesOutsideTheCommandLinesLimits) {
    const std::string good = Slurp(path);
    // 200 levels, well past the 128 allowed, and 400 characters long, which also puts the message
    // length check below to work.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // Several values would slip through if they were narrowed before being checked: 1e39 is too
    // large for a float, 4294967296 becomes 0 in 32 bits, and a seed of -1 wraps to the very seed
    // the fixture uses. An end of 9000000000000000000 still fits in 64 bits, so only the limit can
    // refuse it.
    struct Case {
        const char* from;
        std::string to;
        const char* message;
    } cases[] = {
        {"\"end\":61", "\"end\":9000000000000000000",
         "the end is 9000000000000000000, expected a whole number from 0 to 6000000000"},
        {"\"end\":61", "\"end\":1e300", "the end is 1e+300"},
        {"\"end\":61", "\"end\":-1", "the end is -1"},
        {"\"frameTime\":0.016666668", "\"frameTime\":1e30",
         "the frame time is 1e+30, expected a number above 0 to 1"},
        {"\"frameTime\":0.016666668", "\"frameTime\":1e39", "the frame time is 1e+39"},
        {"\"frameTime\":0.016666668", "\"frameTime\":0", "the frame time is 0,"},
        {"\"frameTime\":0.016666668", "\"frameTime\":-0.5", "the frame time is -0.5"},
        {"\"timeScale\":1.5", "\"timeScale\":1e30",
         "the time scale is 1e+30, expected a number from 0 to 100"},
        {"\"timeScale\":1.5", "\"timeScale\":-1", "the time scale is -1"},
        {"\"seed\":18446744073709551615", "\"seed\":-1", "the seed is -1"},
        {"\"seed\":18446744073709551615", "\"seed\":1.5", "the seed is 1.5"},
        {"\"version\":1", "\"version\":1e300", "is of format version 1e+300"},
        {"\"version\":1", "\"version\":1.0", "is of format version 1.0"},
        {"\"Level\":2", "\"Level\":4294967296", "a stored value is 4294967296"},
        {"\"Level\":2", "\"Level\":2,\"Level\":3", "the key \"Level\" appears twice"},
        {"\"Level\":2", "\"Level\":2,\"deep\":" + deep, "nested deeper than 128 levels"},
        {"\"dt\":0.0171234", "\"dt\":1e30", "the frame time is 1e+30"},
        {"\"f\":3", "\"f\":1e300", "the frame is 1e+300"},
        {"11,270.123", "11,1e39", "a pointer position is 1e+39"},
    };
    for (const Case& c : cases) {
        const std::string text = Resealed(good, c.from, c.to);
        // Guards against a pattern that no longer matches, as an empty file would be refused too,
        // for another reason.
        ASSERT_FALSE(text.empty()) << c.from;
        const std::string error = Refusal(text);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.to << ": " << error;
        EXPECT_LT(error.size(), 400u) << "an excerpt, not the whole value";
    }
    // A change within the limits reads, so the refusals above come from the values alone.
    Spit(path, Resealed(good, "\"timeScale\":1.5", "\"timeScale\":100"));
    Recording r;
    std::string error;
    ASSERT_TRUE(App::ReadRecording(path, r, error)) << error;
    // 100 is the top of the allowed range, so this also shows that the limit itself is accepted.
    EXPECT_EQ(r.header.timeScale, 100.f);
}

// A device, a pipe or a huge file given as a recording is refused without reading it.
TEST_F(RecordingFile, RefusesWhatIsNoRegularFileOrTooLarge) {
    const std::string big = dir / "big.jsonl";
    Spit(big, "{");
    // Grows the file to one byte past the limit without the test having to write that much.
    std::filesystem::resize_file(big, App::MaxRecordingBytes + 1);
    const std::string pipe = dir / "pipe.jsonl";
    // Nothing ever writes to this pipe, so an ordinary open for reading would wait for ever and
    // hang the test. The mode makes it readable, so permission is not what refuses it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // /dev/zero never ends, so reading it to the end would never finish; the kind of file has to
    // be checked first.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "expected a regular file, found a device"},
        {pipe, "expected a regular file, found a pipe"},
        {big, "more than the limit"},
    };
    for (const auto& [file, message] : cases) {
        Recording r;
        std::string error;
        EXPECT_FALSE(App::ReadRecording(file, r, error)) << file;
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
}

} // namespace
