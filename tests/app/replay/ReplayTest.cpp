// --record and --replay through the executable, as a tester uses them.
#include <gtest/gtest.h>

#include "app/support/Files.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/support/Xvfb.h"
#include "toolkit/TempDir.h"

namespace {

// Clears both display variables, so the program cannot open a window on the desktop of whoever
// runs the tests. The string goes through a shell, so callers put quotes around their paths.
AppTest::CommandResult Cinema(const std::string& args) {
    return AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) + "' " + args);
}

using AppTest::Slurp;

// Gives the text from the first "state digest: " up to the line's end, or an empty string when
// there is none. Two runs without a digest would thus compare equal, so check that one is not
// empty before comparing.
std::string DigestLine(const std::string& output) {
    const size_t at = output.find("state digest: ");
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

TEST(Replay, AnAutopilotRunOf120GameSecondsReplaysToTheSameDigest) {
    TempDir dir;
    // The / binds tighter than +, so each path is joined before it is put into the command string.
    const auto rec = Cinema("--headless --autopilot --seconds 120 --seed 3 --data-dir '" + dir / "data" +
                            "' --record '" + dir / "run.jsonl" + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    // The replay gets only the recording, with no seed, length or data folder, so these have to
    // come from the file.
    const auto play = Cinema("--replay '" + dir / "run.jsonl" + "'");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    // 120 game seconds at 60 frames each make 7200 frames, with one state check per second.
    EXPECT_NE(play.output.find("replay: 7200 frames, 120 state checks matched"), std::string::npos)
        << play.output;
    ASSERT_FALSE(DigestLine(rec.output).empty()) << rec.output;
    EXPECT_EQ(DigestLine(play.output), DigestLine(rec.output));
    // The autopilot's finger is in the file: the replay moves the character by the recorded input.
    EXPECT_NE(Slurp(dir / "run.jsonl").find("[\"down\",11,"), std::string::npos);
}

TEST(Replay, ARunThatResumedACheckpointReplaysFromTheSameCheckpoint) {
    TempDir dir;
    // Both runs share this folder, which is how the second finds the checkpoint of the first.
    const std::string data = "--data-dir '" + dir / "data" + "'";
    // The first run leaves a checkpoint behind at quit; the recorded run resumes it.
    ASSERT_EQ(Cinema("--headless --autopilot --seconds 40 --seed 4 " + data).exitCode, 0);
    const auto rec = Cinema("--headless --autopilot --seconds 20 --seed 5 " + data + " --record '" +
                            dir / "run.jsonl" + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    // If nothing was resumed, the rest would pass without testing checkpoints at all, so this one
    // stops the test.
    ASSERT_NE(rec.output.find("resumed Level1"), std::string::npos) << rec.output;
    EXPECT_NE(Slurp(dir / "run.jsonl").find("\"documents\":{\"checkpoint\":"), std::string::npos);
    const auto play = Cinema("--replay '" + dir / "run.jsonl" + "'");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    // The replay is not told about the data folder. It resumes from the checkpoint document held
    // in the recording, which the check above looks for.
    EXPECT_NE(play.output.find("resumed Level1"), std::string::npos) << play.output;
    EXPECT_EQ(DigestLine(play.output), DigestLine(rec.output));
}

// Changes the first match only, in its own copy of the text. A missing match is reported as a
// failure and the text comes back unchanged, so a renamed key in the assets shows up here and not
// as a puzzling result later.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << what;
    return at == std::string::npos ? text : text.replace(at, what.size(), with);
}

TEST(Replay, AfterATuningChangeReportsTheFirstDifferingFrameAndObjects) {
    // The main scene with its first level copied beside it (named from the assets folder, which is how
    // data files name each other), where the character's speed is tuned.
    TempDir dir;
    const std::string assets = CINEMA_ASSETS_DIR;
    const std::string scene = dir / "main.json", level = dir / "level1.json";
    AppTest::Spit(scene, Replaced(Slurp(assets + "/scenes/main.json"), "\"levels/level1.json\"",
                                  "\"" + std::filesystem::relative(level, assets).string() + "\""));
    // Read once from the assets and not from the copy, so each call of `tuned` starts from the
    // untouched level and the second speed replaces the first.
    const std::string levelText = Slurp(assets + "/levels/level1.json");
    const auto tuned = [&](const std::string& speed) {
        AppTest::Spit(
            level, Replaced(levelText, "\"name\": \"Player\",",
                            "\"name\": \"Player\", \"override\": {\".\": {\"PlayerMover\": {\"moveSpeed\": " +
                                speed + "}}},"));
    };
    tuned("4.6");
    const auto rec = Cinema("--headless --autopilot --seconds 20 --seed 5 --scene '" + scene +
                            "' --data-dir '" + dir / "data" + "' --record '" + dir / "run.jsonl" + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    // The control: with the speed unchanged the copied scene replays cleanly, so the mismatch
    // below can only come from the new speed.
    EXPECT_EQ(Cinema("--replay '" + dir / "run.jsonl" + "'").exitCode, 0);

    // Rewrites the level file that the recorded scene names; the recording itself stays as it was.
    tuned("4.2");
    const auto play = Cinema("--replay '" + dir / "run.jsonl" + "'");
    // Exit code 1 means the replay ran and differed. A match gives 0 and a refused recording gives
    // 2.
    EXPECT_EQ(play.exitCode, 1) << play.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        play.output, m,
        std::regex(R"(replay: mismatch at frame (\d+) \(game second ([\d.]+)\): (\d+) objects differ)")))
        << play.output;
    const int frame = std::stoi(m[1]);
    EXPECT_GT(frame, 0);
    // The run has 20 * 60 = 1200 frames, so a mismatch must be found before that one.
    EXPECT_LT(frame, 1200);
    EXPECT_GT(std::stoi(m[3]), 0);
    // Each listed object names its recorded and its replayed state, and they differ.
    std::smatch o;
    // The inner groups do not capture, so each use of this pattern adds exactly one group: o[1] is
    // the object's name, o[2] the recorded state and o[3] the replayed one. The optional ending
    // tells apart states that share a position but differ in other fields.
    const std::string state = R"(((?:in)?active at \([^)]*\)(?: with other field values)?|absent))";
    ASSERT_TRUE(std::regex_search(play.output, o,
                                  std::regex("\n  (\\S+): recorded " + state + ", replayed " + state)))
        << play.output;
    EXPECT_NE(o[2].str(), o[3].str()) << o[0];
}

TEST(Replay, RefusesADamagedRecordingWithExitCode2) {
    TempDir dir;
    const auto rec = Cinema("--headless --seconds 2 --seed 1 --data-dir '" + dir / "data" + "' --record '" +
                            dir / "run.jsonl" + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    std::string text = Slurp(dir / "run.jsonl");
    // Cuts off the second half, and with it the end line that the reader looks for.
    text.erase(text.size() / 2);
    AppTest::Spit(dir / "cut.jsonl", text);
    const auto play = Cinema("--replay '" + dir / "cut.jsonl" + "'");
    EXPECT_EQ(play.exitCode, 2) << play.output;
    EXPECT_NE(play.output.find("is cut short"), std::string::npos) << play.output;
    // A digest is printed by a run, so its absence shows that the file was refused before the game
    // started.
    EXPECT_EQ(play.output.find("state digest"), std::string::npos) << "nothing ran: " << play.output;
}

// Neither a device nor a pipe is read as a recording: the start ends at once with exit code 2.
TEST(Replay, RefusesADeviceOrAPipeWithExitCode2) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    const std::pair<std::string, std::string> cases[] = {{"/dev/zero", "found a device"},
                                                         {dir / "pipe", "found a pipe"}};
    for (const auto& [file, message] : cases) {
        const auto play = Cinema("--replay '" + file + "'");
        EXPECT_EQ(play.exitCode, 2) << play.output;
        EXPECT_NE(play.output.find("cinema: recording '" + file + "': expected a regular file, " + message),
                  std::string::npos)
            << play.output;
    }
}

// A replay plays on a data folder of its own in the temporary folder, gone when it ends. A folder left by a
// replay that was killed (its lock no longer held) goes with the next replay; that of a replay still
// running stays.
TEST(Replay, ItsDataFolderIsItsOwnAndRemovedWithThoseOfKilledReplays) {
    TempDir dir;
    const std::filesystem::path temp = dir / "tmp";
    for (const char* name : {"cinema-replay-killed", "cinema-replay-running"}) {
        std::filesystem::create_directories(temp / name / "documents");
        std::ofstream(temp / name / "lock") << "1\n";
    }
    const int running = ::open((temp / "cinema-replay-running" / "lock").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(running, LOCK_EX | LOCK_NB), 0);
    const auto rec = Cinema("--headless --seconds 2 --seed 1 --data-dir '" + dir / "data" + "' --record '" +
                            dir / "run.jsonl" + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    const auto play =
        AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR='" + temp.string() + "' '" +
                            std::string(CINEMA_EXE) + "' --replay '" + dir / "run.jsonl" + "'");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(temp))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"cinema-replay-running"});
    ::close(running);
}

// The recordings kept in the repository still replay; scripts/rerecord makes them anew when the game
// changes on purpose.
TEST(Replay, KeptRecordingsStillMatch) {
    const std::filesystem::path kept = std::filesystem::path(CINEMA_TEST_DATA_DIR) / "recordings";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kept)) {
        // Other files may lie in the folder and are passed over.
        if (entry.path().extension() != ".jsonl") continue;
        ++count;
        const auto play = Cinema("--replay '" + entry.path().string() + "'");
        EXPECT_EQ(play.exitCode, 0) << entry.path()
                                    << " (re-record with scripts/rerecord if the change was meant)\n"
                                    << play.output;
    }
    // An empty folder would run the loop zero times and pass, so a minimum is asked for.
    EXPECT_GE(count, 2);
}

// A recording made in a window replays headless, its frame times being in the file, and in a window again.
TEST(Replay, AWindowRunReplaysHeadlessAndWatched) {
    std::string why;
    const std::string& display = AppTest::XvfbDisplay(&why);
    if (display.empty()) SKIP_WITHOUT_DISPLAY(why);
    TempDir dir;
    const auto rec = AppTest::RunCommand("DISPLAY=" + display + " '" + std::string(CINEMA_EXE) +
                                         "' --autopilot --seconds 4 --seed 2 --data-dir '" + dir / "data" +
                                         "' --record '" + dir / "run.jsonl" + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    EXPECT_NE(Slurp(dir / "run.jsonl").find("\"dt\":"), std::string::npos);
    const auto play = Cinema("--replay '" + dir / "run.jsonl" + "'");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_NE(play.output.find("state checks matched"), std::string::npos) << play.output;
    const auto watched = AppTest::RunCommand("DISPLAY=" + display + " '" + std::string(CINEMA_EXE) +
                                             "' --replay '" + dir / "run.jsonl" + "' --watch");
    EXPECT_EQ(watched.exitCode, 0) << watched.output;
    EXPECT_NE(watched.output.find("state checks matched"), std::string::npos) << watched.output;
}

} // namespace
