// The executable closed in the middle of a level, politely or not: the next start picks the level up
// where it was left, and the stored count of completed levels survives.
#include <gtest/gtest.h>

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

#include "app/support/Xvfb.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

class CheckpointRun : public testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() / ("cinema-checkpoint-run-" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }

    AppTest::CommandResult Run(const std::string& args) const {
        return AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) +
                                   "' --headless --seed 1 --data-dir '" + dataDir.string() + "' " + args);
    }
    // The autopilot playing on and on in the background, its output going to `log`.
    pid_t StartPlaying(const fs::path& log) const {
        const std::vector<std::string> args = {CINEMA_EXE,  "--headless", "--autopilot",
                                               "--seconds", "100000",     "--seed",
                                               "1",         "--data-dir", dataDir.string()};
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
    ASSERT_TRUE(WaitForCheckpoint());
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal instead of finishing its frame";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream log(dataDir / "log.txt");
    const std::string output(std::istreambuf_iterator<char>(log), {});
    EXPECT_NE(output.find("\nscene: default"), std::string::npos) << "the summary is printed: " << output;

    auto next = Run("--frames 2");
    EXPECT_EQ(ResumeLine(next.output).rfind("resumed Level", 0), 0u) << next.output;
}

// SIGKILL at random moments, again and again: every start after a kill reads a whole checkpoint (or none
// yet) and the stored count, and play goes on from there.
TEST_F(CheckpointRun, KillingThePlayerAtAnyMomentNeverLeavesAnUnreadableState) {
    std::mt19937 random(99);
    int count = 0;
    bool resumedOnce = false;
    for (int round = 0; round < 8; ++round) {
        const pid_t pid = StartPlaying(dataDir / "log.txt");
        ASSERT_GT(pid, 0);
        // The first round lets play get as far as a first checkpoint, however slow the machine.
        if (round == 0) {
            ASSERT_TRUE(WaitForCheckpoint());
        }
        std::this_thread::sleep_for(
            std::chrono::milliseconds(std::uniform_int_distribution<int>(200, 1500)(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        auto next = Run("--frames 2");
        ASSERT_EQ(next.exitCode, 0) << next.output;
        EXPECT_EQ(next.output.find("not used"), std::string::npos) << next.output;
        EXPECT_EQ(next.output.find("unreadable"), std::string::npos) << next.output;
        const std::string line = ResumeLine(next.output);
        EXPECT_TRUE(line.rfind("resumed Level", 0) == 0 || line == "not resumed: no checkpoint")
            << next.output;
        resumedOnce = resumedOnce || line.rfind("resumed Level", 0) == 0;
        const int stored = StoredCount(next.output);
        EXPECT_GE(stored, count) << "the count of completed levels never goes back";
        count = stored;
    }
    EXPECT_TRUE(resumedOnce) << "some round got far enough to keep progress";
}

} // namespace
