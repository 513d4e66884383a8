// The executable closed in the middle of a level, politely or not: the next start picks the level up
// where it was left, and the stored count of completed levels survives.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/support/Files.h"
#include "app/support/Xvfb.h"

// posix_spawn takes the environment as an argument; this hands the child the test's own.
extern char** environ;

namespace {

namespace fs = std::filesystem;

class CheckpointRun : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("cinema-checkpoint-run-" + std::to_string(::getpid()));
        // A folder left by an earlier process with the same id would otherwise be resumed from.
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    AppTest::CommandResult Run(const std::string& args) const {
        return AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) +
                                   "' --headless --seed 1 --data-dir '" + dataDir.string() + "' " + args);
    }
    // The autopilot playing on and on in the background, its output going to `log`.
    pid_t StartPlaying(const fs::path& log, uint64_t seed = 1) const {
        const std::vector<std::string> args = {CINEMA_EXE,           "--headless", "--autopilot",
                                               "--seconds",          "100000",     "--seed",
                                               std::to_string(seed), "--data-dir", dataDir.string()};
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t pid = -1;
        const int error = posix_spawn(&pid, CINEMA_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return error == 0 ? pid : -1;
    }
    fs::path Checkpoint() const { return dataDir / "documents" / "checkpoint"; }
    // Waits (real time, as the process runs on its own) until the checkpoint file exists.
    bool WaitForCheckpoint() const {
        for (int i = 0; i < 600 && !fs::exists(Checkpoint()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(Checkpoint());
    }
    // Waits (real time, as the process runs on its own) until the checkpoint has been written `writes`
    // times more: each write puts a new file in place.
    bool WaitForCheckpointWrites(int writes) const {
        std::string last = AppTest::Slurp(Checkpoint());
        for (int i = 0; i < 12000 && writes > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::string now = AppTest::Slurp(Checkpoint());
            if (!now.empty() && now != last) --writes;
            last = std::move(now);
        }
        return writes == 0;
    }
    static int StoredCount(const std::string& output) {
        const std::string key = "stored level count ";
        const size_t at = output.find(key);
        return at == std::string::npos ? -1 : std::stoi(output.substr(at + key.size()));
    }
    static std::string ResumeLine(const std::string& output) {
        for (const char* start : {"\nresumed ", "\nnot resumed: "}) {
            const size_t at = output.find(start);
            if (at != std::string::npos) return output.substr(at + 1, output.find('\n', at + 1) - at - 1);
        }
        return "";
    }

    fs::path dataDir;
};

TEST_F(CheckpointRun, AHeadlessRunEndsWithACheckpointTheNextRunResumes) {
    auto first = Run("--autopilot --seconds 150");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(ResumeLine(first.output), "not resumed: no checkpoint") << first.output;
    const auto kept = nlohmann::json::parse(std::ifstream(Checkpoint()));
    ASSERT_EQ(kept["level"], "Level1");
    ASSERT_FALSE(kept["zones"].empty()) << "the autopilot opened a zone in 150 seconds: " << kept;

    auto second = Run("--frames 5");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(ResumeLine(second.output).rfind("resumed Level1: ", 0), 0u) << second.output;
    EXPECT_EQ(StoredCount(second.output), 0);
    EXPECT_EQ(nlohmann::json::parse(std::ifstream(Checkpoint())), kept) << "nothing changed in five frames";
}

TEST_F(CheckpointRun, SigtermEndsTheRunCleanlyAndKeepsTheLevel) {
    const pid_t pid = StartPlaying(dataDir / "log.txt");
    ASSERT_GT(pid, 0);
    // Makes sure the process is well into play before the signal, and that the next run has
    // something to resume.
    ASSERT_TRUE(WaitForCheckpoint());
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // False when the signal itself ended the process; the exit status below has a meaning only
    // when this holds.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of finishing its frame";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream log(dataDir / "log.txt");
    const std::string output(std::istreambuf_iterator<char>(log), {});
    EXPECT_NE(output.find("\nscene: default"), std::string::npos) << "the summary is printed: " << output;

    auto next = Run("--frames 2");
    EXPECT_EQ(ResumeLine(next.output).rfind("resumed Level", 0), 0u) << next.output;
}

// SIGKILL again and again, each time at a moment drawn from the seed: after a drawn number of checkpoint
// writes and a drawn pause (so a kill lands anywhere in a write, and as late in play however fast the
// machine). Every start after a kill reads a whole checkpoint (or none yet) and the stored count, and play
// goes on from there; the later rounds play after the campaign, where a restart draws a new order.
TEST_F(CheckpointRun, KillingThePlayerAtAnyMomentNeverLeavesAnUnreadableState) {
    std::mt19937 random(99);
    int count = 0;
    int resumed = 0;
    for (int round = 0; round < 8; ++round) {
        if (round == 4) {
            // Every level completed: the rest of the rounds are played in the shuffled passes.
            count = std::max(count, 24);
            std::ofstream(dataDir / "storage.json") << nlohmann::json{{"Level", count}, {"TutorialDone", 1}};
        }
        // A seed of its own, so after the campaign the level in play is seldom the first of the order the
        // next start draws.
        const pid_t pid = StartPlaying(dataDir / "log.txt", random());
        ASSERT_GT(pid, 0);
        const int writes = std::uniform_int_distribution<int>(1, 3)(random);
        const int pauseMs = std::uniform_int_distribution<int>(0, 40)(random);
        const bool written = WaitForCheckpointWrites(writes);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ASSERT_TRUE(written) << "round " << round << ": no checkpoint written in a minute of play";

        auto next = Run("--frames 2");
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(next.output.find("not used"), std::string::npos)
            << "round " << round << ": " << next.output;
        EXPECT_EQ(next.output.find("unreadable"), std::string::npos) << next.output;
        const std::string line = ResumeLine(next.output);
        EXPECT_TRUE(line.rfind("resumed Level", 0) == 0 || line == "not resumed: no checkpoint")
            << next.output;
        resumed += line.rfind("resumed Level", 0) == 0;
        const int stored = StoredCount(next.output);
        EXPECT_GE(stored, count) << "the count of completed levels never goes back";
        count = stored;
    }
    EXPECT_GE(resumed, 2) << "rounds got far enough to keep progress";
}

// A run of a single frame ends before the level has read its checkpoint: it says so, and the checkpoint is
// there for the next run.
TEST_F(CheckpointRun, ARunOfOneFrameSaysItDidNotResumeAndKeepsTheCheckpoint) {
    const std::string kept = R"({"format":1,"level":"Level1","wallet":40,"zones":{},"parts":{}})";
    fs::create_directories(Checkpoint().parent_path());
    std::ofstream(Checkpoint()) << kept;
    auto one = Run("--frames 1");
    ASSERT_EQ(one.exitCode, 0) << one.output;
    EXPECT_EQ(ResumeLine(one.output),
              "not resumed: the run ended before the checkpoint was read (it is kept)")
        << one.output;
    auto two = Run("--frames 2");
    EXPECT_EQ(ResumeLine(two.output), "resumed Level1: 0 zones open") << two.output;
}

// A second game on the same data folder would tear the first one's saves: it is refused at start, naming the
// game that holds the folder, which takes the folder back over once that one is gone (even killed).
TEST_F(CheckpointRun, ASecondGameOnTheSameDataFolderIsRefusedUntilTheFirstIsGone) {
    const pid_t pid = StartPlaying(dataDir / "log.txt");
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitForCheckpoint());
    auto second = Run("--frames 2");
    EXPECT_EQ(second.exitCode, 2) << second.output;
    EXPECT_NE(second.output.find("cinema: the data folder " + dataDir.string() +
                                 " is in use by another cinema (process " + std::to_string(pid) + ")"),
              std::string::npos)
        << second.output;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    auto after = Run("--frames 2");
    EXPECT_EQ(after.exitCode, 0) << after.output;
    EXPECT_EQ(ResumeLine(after.output).rfind("resumed Level1", 0), 0u) << after.output;
}

// Writes that fail (here every write is too large for the process's file size limit, as on a full disk) are
// told in the summary: the count is the one on disk, with the one in play beside it. Each file and cause is
// logged a few times, not at every write.
TEST_F(CheckpointRun, WhenNothingCanBeWrittenTheSummaryTellsWhatIsStored) {
    std::ofstream(dataDir / "storage.json") << R"({"Level": 3, "TutorialDone": 1})";
    auto run = AppTest::RunCommand(
        "trap '' XFSZ; ulimit -f 0; exec env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) +
        "' --headless --autopilot --seconds 300 --seed 2 --data-dir '" + dataDir.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("stored level count 3 (4 not stored: File too large)"), std::string::npos)
        << run.output;
    size_t errors = 0;
    for (size_t at = run.output.find("couldn't save"); at != std::string::npos;
         at = run.output.find("couldn't save", at + 1))
        ++errors;
    EXPECT_GE(errors, 2u) << run.output;
    EXPECT_LE(errors, 6u) << "logged once per file and cause, then at tenfold counts: " << run.output;
    std::ifstream stored(dataDir / "storage.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stored), {}), R"({"Level": 3, "TutorialDone": 1})");
}

} // namespace
