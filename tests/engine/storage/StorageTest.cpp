/*
 * Checks the file-backed key-value and document store by driving its static calls and then looking
 * at the bytes, names and log lines they leave on disk. The store is process-wide state, so the
 * fixture points it at a random temporary folder for each test and away again afterwards. Most
 * tests follow one path: put something in the folder, call Restart so that the store forgets its
 * values, then read back. Tests about permissions, locking and crashes do their work in child
 * processes, whose exit status or death by signal carries the result. The last tests change
 * environment variables to check the default folder and the editor flag.
 */
#include "engine/storage/Storage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <optional>
#include <random>
#include <signal.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/data/DataFile.h"
#include "engine/storage/Application.h"

using Engine::Application;
using Engine::Log;
using Engine::LogLevel;
using Engine::Storage;
namespace fs = std::filesystem;

namespace {

class StorageTest : public ::testing::Test {
protected:
    // Two random numbers in the name keep test processes running side by side apart. The store is
    // given a folder below _root rather than _root itself, so tests can put other things, such as
    // a blocking file, next to it.
    StorageTest() {
        std::random_device rd;
        _root = fs::temp_directory_path() / ("storage-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_root);
        Storage::SetDataDirectory(Dir());
    }
    ~StorageTest() override {
        Storage::SetDataDirectory((_root / "gone").string()); // never the user's real folder
        // The overload taking an error code is used because an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(_root, ec);
    }

    std::string Dir() const { return (_root / "data").string(); }
    std::string File() const { return Dir() + "/storage.json"; }
    // A fresh run of the program: the store forgets what it holds and reads the file again.
    void Restart() const { Storage::SetDataDirectory(Dir()); }
    // Reads the bytes as they are, line ends included. A file that can't be opened gives an empty
    // string, just as an empty file does, so a test that must tell the two apart has to ask
    // fs::exists as well.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Goes past the store, so values it has already read stay in its memory until Restart. A test
    // that has asked for nothing yet can leave Restart out, since the file is read at the first
    // look-up.
    void WriteFile(const std::string& bytes) const {
        fs::create_directories(Dir());
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the store can look.
        std::ofstream(File(), std::ios::binary) << bytes;
    }

    fs::path _root;
};

TEST_F(StorageTest, MissingFileReadsAsEmpty) {
    Log::Capture log;
    EXPECT_FALSE(Storage::HasKey("Level"));
    EXPECT_EQ(Storage::GetInt("Level"), 0);
    EXPECT_EQ(Storage::GetInt("Level", 5), 5);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(fs::exists(File())) << "reading creates nothing";
}

TEST_F(StorageTest, EveryChangeIsOnDiskForTheNextRun) {
    Storage::SetInt("Level", 3);
    // The smallest int is written as a subtraction because 2147483648 doesn't fit an int, so its
    // negation would be a wider type.
    Storage::SetInt("Coins", -2147483647 - 1);
    // Compares the exact bytes: compact JSON with the keys in sorted order, so Coins comes first
    // although Level was set first.
    EXPECT_EQ(Contents(File()), R"({"Coins":-2147483648,"Level":3})");
    Restart();
    EXPECT_TRUE(Storage::HasKey("Level"));
    EXPECT_EQ(Storage::GetInt("Level"), 3);
    EXPECT_EQ(Storage::GetInt("Coins"), -2147483647 - 1);

    Storage::DeleteKey("Coins");
    // Deleting a key that doesn't exist must neither fail nor disturb the values that are there.
    Storage::DeleteKey("never there");
    Restart();
    EXPECT_FALSE(Storage::HasKey("Coins"));
    EXPECT_EQ(Storage::GetInt("Level"), 3);

    Storage::DeleteAll();
    Restart();
    EXPECT_FALSE(Storage::HasKey("Level"));
    // The iterator throws if the folder is gone, so this also needs DeleteAll to leave the data
    // folder itself in place.
    for (const auto& e : fs::directory_iterator(Dir()))
        EXPECT_NE(e.path().extension(), ".tmp") << "the temporary file is renamed into place";
}

// One content of the value file that must be refused as a whole, even if only one value in it is
// wrong.
struct Corrupt {
    const char* content;
    const char* fault; // a piece of the warning
};

// Joins the fixture's temporary folder with GetParam, so each corrupt content runs as a test of
// its own in a fresh folder.
class StorageCorruptTest : public StorageTest, public ::testing::WithParamInterface<Corrupt> {};

TEST_P(StorageCorruptTest, ReadsAsEmptyWarnsAndKeepsTheFileAside) {
    WriteFile(GetParam().content);
    Log::Capture log;
    EXPECT_FALSE(Storage::HasKey("Level"));
    EXPECT_EQ(Storage::GetInt("Level", 7), 7);
    // Two look-ups came before this but there is one warning: the first reads the file and sets it
    // aside, the second answers from memory.
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(line.text.find(File()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(GetParam().fault), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(File() + ".corrupt"), std::string::npos) << line.text;
    EXPECT_EQ(Contents(File() + ".corrupt"), GetParam().content) << "the old content is kept";
    // The bad file is moved, not copied. Its name has to be free so that the next save starts a
    // new file.
    EXPECT_FALSE(fs::exists(File()));

    Storage::SetInt("Level", 2); // the store works on with a fresh file
    Restart();
    EXPECT_EQ(Storage::GetInt("Level"), 2);
}

// The cases run from broken syntax through a wrong top-level type to wrong values. The last two
// probe the range: 4294967296 is 2^32 and would turn into 0 if cut to 32 bits, and -2147483649 is
// one below the smallest int.
INSTANTIATE_TEST_SUITE_P(Cases, StorageCorruptTest,
                         ::testing::Values(Corrupt{"", "parse error"}, Corrupt{"{\"Level\":3", "parse error"},
                                           Corrupt{"[1,2]", "expected a JSON object, found array"},
                                           Corrupt{"{\"Level\":\"3\"}",
                                                   "key \"Level\": expected an integer, found string"},
                                           Corrupt{"{\"Level\":1.5}", "expected an integer, found number"},
                                           Corrupt{"{\"Level\":4294967296}", "outside the 32-bit range"},
                                           Corrupt{"{\"Level\":-2147483649}", "outside the 32-bit range"}));

// Something in the store's place that is no file to read: a device would never end, a pipe would never
// answer, a huge file would fill the memory. None is read; each is set aside like a corrupt file.
TEST_F(StorageTest, AFileThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
    // Each case makes the odd thing at the path it is given and names a piece of the warning that
    // must follow.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* fault;
    } cases[] = {
        {"a link to a device", [](const std::string& f) { fs::create_symlink("/dev/zero", f); },
         "found a device"},
        {"a pipe", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }, "found a pipe"},
        {"a huge file",
         [](const std::string& f) {
             // The stream closes before the resize, which then stretches the file to one byte over
             // the limit. The added part reads as zeros and needn't be written out, so the case
             // stays quick.
             std::ofstream(f) << "{";
             fs::resize_file(f, Engine::kMaxDataFileBytes + 1);
         },
         "more than the limit"},
    };
    for (const auto& c : cases) {
#ifdef __EMSCRIPTEN__
        // Under node the browser build's mkfifo makes a regular file.
        if (std::string_view(c.name) == "a pipe") continue;
#endif
        // Starts each case from an empty folder. A .corrupt file left by the case before would
        // push this one to the name .corrupt.1, and the checks below would miss it.
        fs::remove_all(Dir());
        fs::create_directories(Dir());
        c.make(File());
        // The case before left Level in memory, so without this the store would answer 2 and never
        // look at the new file.
        Restart();
        Log::Capture log;
        EXPECT_EQ(Storage::GetInt("Level", 7), 7) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.name;
        EXPECT_NE(log.Lines()[0].text.find(c.fault), std::string::npos)
            << c.name << ": " << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("kept as " + File() + ".corrupt"), std::string::npos)
            << log.Lines()[0].text;
        // Looks at the entry itself without following a link, since it is the link that was set
        // aside and not the device it points to.
        EXPECT_TRUE(fs::exists(fs::symlink_status(File() + ".corrupt"))) << c.name;
        // Once the bad file is out of the way nothing stops saving, so no problem is reported,
        // unlike for a file that can't be read and stays in place.
        EXPECT_EQ(Storage::ReadProblem(), "") << c.name;
        Storage::SetInt("Level", 2);
        Restart();
        EXPECT_EQ(Storage::GetInt("Level"), 2) << c.name << ": a fresh file takes its place";
    }
}

// A document is treated differently from the value file: reading a bad one throws, naming the path
// and the fault, and leaves it where it is until the caller sets it aside.
TEST_F(StorageTest, ADocumentThatIsNoRegularFileOrTooLargeIsRefusedUnread) {
    const std::string path = Storage::DocumentPath("checkpoint");
    const struct {
        const char* name;
        std::function<void()> make;
        const char* fault;
    } cases[] = {
        {"a link to a device", [&] { fs::create_symlink("/dev/zero", path); }, "found a device"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "found a pipe"},
        {"a huge file",
         [&] {
             std::ofstream(path) << "{";
             fs::resize_file(path, Engine::kMaxDataFileBytes + 1);
         },
         "more than the limit"},
    };
    for (const auto& c : cases) {
#ifdef __EMSCRIPTEN__
        // Under node the browser build's mkfifo makes a regular file.
        if (std::string_view(c.name) == "a pipe") continue;
#endif
        // Nothing has written a document yet, so the folder for documents may not exist when the
        // case puts its entry there.
        fs::create_directories(fs::path(path).parent_path());
        c.make();
        try {
            Storage::ReadDocument("checkpoint");
            ADD_FAILURE() << c.name << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
        }
        EXPECT_TRUE(Storage::Documents().empty()) << c.name;
        // Setting aside must work without reading the content, as a read would block on the pipe
        // or never end on the device. It also frees the path for the next case.
        EXPECT_EQ(Storage::SetDocumentAside("checkpoint"), path + ".aside") << c.name;
        fs::remove(path + ".aside");
    }
}

// A file that can't be read may still hold good values, so it gets a warning but is neither moved
// nor replaced, and later changes live in memory only.
TEST_F(StorageTest, UnreadableFileAlsoReadsAsEmpty) {
    fs::create_directories(File()); // a folder where the file should be
    Log::Capture log;
    EXPECT_EQ(Storage::GetInt("Level", 1), 1);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines()[0].text.find("couldn't read"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(Storage::ReadProblem().find("it is kept as it is"), std::string::npos) << Storage::ReadProblem();
    Storage::SetInt("Level", 3);
    EXPECT_TRUE(fs::is_directory(File())) << "kept, not set aside or saved over";
    EXPECT_FALSE(fs::exists(File() + ".corrupt"));
}

// Root reads a file whatever its permission bits, so the check runs in a child process that first gives
// up root for an ordinary user when it has it; the child's exit code counts the failed expectations.
TEST_F(StorageTest, AFileWithoutReadPermissionIsKeptAndNothingIsSavedOverIt) {
    // In this style the child starts the test program again and runs this test from the top, so it
    // has a fixture and a temporary folder of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Returns the number of failed checks, or 100 or 101 when giving up root didn't work, so that
    // a setup failure can be told from failed checks.
    const auto check = [this] {
        int failed = 0;
        const auto expect = [&](bool ok, const std::string& what) {
            if (!ok) {
                std::fprintf(stderr, "failed: %s\n", what.c_str());
                ++failed;
            }
        };
        WriteFile(R"({"Level":6})");
        if (::geteuid() == 0) {
            const uid_t nobody = 65534;
            // Done while still root: the ordinary user has to own the folders and the file to pass
            // through them, save in them and change the permissions below.
            for (const std::string& path : {_root.string(), Dir(), File()})
                if (::chown(path.c_str(), nobody, nobody) != 0) return 100;
            // The order matters: groups first, then the group id, the user id last. Once the user
            // id is given up the process may no longer change its groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0) return 101;
        }
        fs::permissions(File(), fs::perms::none);
        expect(Storage::GetInt("Level", 1) == 1, "values read as empty");
        expect(Storage::ReadProblem().find("Permission denied") != std::string::npos,
               "the problem says why: " + Storage::ReadProblem());
        // Neither a changed value nor deleting everything may touch a file whose content the store
        // couldn't see.
        Storage::SetInt("Level", 2);
        Storage::DeleteAll();
        // Permission to read has to come back before Contents, which would otherwise return an
        // empty string.
        fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
        expect(Contents(File()) == R"({"Level":6})", "the file is kept as it was: " + Contents(File()));
        expect(!fs::exists(File() + ".corrupt"), "nothing is set aside");
        return failed;
    };
    // _Exit runs no destructors, so the child's folder is removed here by hand before it leaves.
    const auto run = [&] {
        const int failed = check();
        std::error_code ec;
        fs::remove_all(_root, ec);
        std::_Exit(failed);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

// A crash can leave the temporary file of a crash-safe write behind; the next write of that file replaces
// it whole, so none of its bytes follow the new, shorter content.
TEST_F(StorageTest, ALeftoverTemporaryFileLongerThanTheNewContentLeavesNothingBehind) {
    // Covers both kinds of file the store writes: a change made through write must leave exactly
    // content at path.
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> write;
        std::string content;
    } cases[] = {
        {"the value file", File(), [] { Storage::SetInt("Level", 1); }, R"({"Level":1})"},
        {"a document", Storage::DocumentPath("checkpoint"), [] { Storage::WriteDocument("checkpoint", "{}"); },
         "{}"},
    };
    for (const Case& c : cases) {
        fs::create_directories(fs::path(c.path).parent_path());
        // Plants 256 bytes under the very name the next write will use. If the write didn't empty
        // that file first, the 11 bytes of {"Level":1} would be followed by 245 leftover x
        // characters.
        std::ofstream(Engine::AtomicFile::NextTemporaryPath(c.path), std::ios::binary) << std::string(256, 'x');
        c.write();
        EXPECT_EQ(Contents(c.path), c.content) << c.name;
    }
    Restart();
    Log::Capture log;
    EXPECT_EQ(Storage::GetInt("Level"), 1);
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), "{}");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(StorageTest, ASecondCorruptFileNeverOverwritesTheFirstCopy) {
    // Each round finds the value file gone, because the round before had it set aside, so
    // WriteFile makes a new one and the copies get numbered names in order.
    for (const char* content : {"first", "second", "third"}) {
        WriteFile(content);
        Restart();
        EXPECT_EQ(Storage::GetInt("Level", 1), 1);
    }
    EXPECT_EQ(Contents(File() + ".corrupt"), "first");
    EXPECT_EQ(Contents(File() + ".corrupt.1"), "second");
    EXPECT_EQ(Contents(File() + ".corrupt.2"), "third");
    EXPECT_EQ(Storage::ReadProblem(), "");
}

TEST_F(StorageTest, FailedWriteIsLoggedAndTheValueStaysForThisRun) {
    // With a plain file where the folder should be, no file can be made below it. This fails for
    // root too, which missing permissions would not.
    std::ofstream(_root / "blocker") << "a file, not a folder";
    Storage::SetDataDirectory((_root / "blocker").string());
    Log::Capture log;
    Storage::SetInt("Level", 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(Storage::GetInt("Level"), 4);
}

// A write that keeps failing (a full disk) is logged the first time and then at every tenfold count, so a
// value that changes every frame does not flood the log; each file and cause is counted on its own. What
// the file holds and why the rest is not in it can be asked.
TEST_F(StorageTest, FailedWritesAreLoggedOncePerFileAndCauseWithACount) {
    // Saved in the good folder first, so the end of the test can show that the failures elsewhere
    // left this file alone.
    Storage::SetInt("Level", 3);
    std::ofstream(_root / "blocker") << "a file, not a folder";
    Storage::SetDataDirectory((_root / "blocker" / "data").string());
    Log::Capture log;
    // 25 failures give two log lines, at 1 and at 10; the next would come at 100. The three failed
    // documents are counted apart and add one line, which makes the three expected below.
    for (int level = 1; level <= 25; ++level)
        Storage::SetInt("Level", level);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(Storage::WriteDocument("checkpoint", "x" + std::to_string(i)));
    ASSERT_EQ(log.Count(LogLevel::Error), 3) << "the values twice (1 and 10 failures), the document once";
    EXPECT_NE(log.Lines()[0].text.find("couldn't save the values"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[1].text.find("(10 times so far)"), std::string::npos) << log.Lines()[1].text;
    EXPECT_NE(log.Lines()[2].text.find("documents/checkpoint"), std::string::npos) << log.Lines()[2].text;
    EXPECT_EQ(Storage::GetInt("Level"), 25) << "the value stays for this run";
    EXPECT_TRUE(Storage::OnDisk().empty());
    EXPECT_EQ(Storage::NotSavedBecause(), std::strerror(ENOTDIR));

    Storage::SetDataDirectory(Dir());
    // Going back to the good folder drops the unsaved 25 and reads the 3 stored there.
    EXPECT_EQ(Storage::OnDisk().at("Level"), 3);
    EXPECT_EQ(Storage::NotSavedBecause(), "");
}

// A disk that is full: the values in play are told apart from those stored. Needs a small file system of
// its own, which only a process allowed to mount gets.
TEST_F(StorageTest, OnAFullDiskTheStoreTellsWhatIsStored) {
    const fs::path disk = _root / "disk";
    fs::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "no small file system to fill: mounting one is not allowed here";
    // Unmounts however the test body ends. Locals are destroyed before the fixture, so the folder
    // is an ordinary one again when the fixture removes it.
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{disk};
    Storage::SetDataDirectory((disk / "data").string());
    // Stored while there is still room; this is the value that must survive the failed saves.
    Storage::SetInt("Level", 4);
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing after every block makes a full disk show up at once instead of staying hidden
        // in the stream's buffer. The loop ends at the first write or flush that fails, at most
        // sixteen blocks into 64k.
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    Log::Capture log;
    for (int level = 5; level <= 30; ++level)
        Storage::SetInt("Level", level);
    EXPECT_EQ(Storage::NotSavedBecause(), "disk full");
    // A save goes to a temporary file first and replaces the old one only when complete, so
    // running out of room leaves the 4 readable.
    EXPECT_EQ(Storage::OnDisk().at("Level"), 4);
    EXPECT_EQ(Storage::GetInt("Level"), 30);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "at the first and the tenth failure";
    fs::remove(disk / "filler");
    Storage::SetInt("Level", 31);
    EXPECT_EQ(Storage::NotSavedBecause(), "");
    Storage::SetDataDirectory((disk / "data").string());
    EXPECT_EQ(Storage::GetInt("Level"), 31);
    // The store has to leave the mounted folder before unmount is destroyed at the end of the
    // body.
    Storage::SetDataDirectory(Dir());
}

// Two programs writing one document at once (two games on one folder, before the lock refuses the second)
// each write a whole file: neither's write fails, and what is left is one of them, whole.
TEST_F(StorageTest, TwoProcessesWritingOneDocumentNeverShareATemporaryFile) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork, which the browser build lacks";
#endif
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = ::fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            int failures = 0;
            // The first child writes 2000 to 2149 letters a, the second 3000 to 3149 letters b, so
            // a mix of the two shows as a foreign letter.
            for (int i = 0; i < 150; ++i)
                failures += !Storage::WriteDocument("checkpoint", std::string(2000 + 1000 * c + i, 'a' + c));
            // An exit status keeps only eight bits, so the count is capped below that. _Exit also
            // skips the fixture's destructor, which in the child would delete the folder both
            // writers still use.
            std::_Exit(std::min(failures, 100));
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in one of the writers";
    }
    const std::string text = Storage::ReadDocument("checkpoint").value_or("");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text, std::string(text.size(), text[0])) << "one writer's text, whole";
    for (const auto& e : fs::directory_iterator(fs::path(Storage::DocumentPath("checkpoint")).parent_path()))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
}

// One program at a time on a data folder: the lock names its holder and is free again as soon as the
// holder is gone, however it ended; what a dead writer left half-done is cleared by the next holder.
TEST_F(StorageTest, TheDataFolderIsLockedForOneProcessAndTakenOverWhenItIsGone) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork, which the browser build lacks";
#endif
    // The child reports through this pipe once it has tried for the lock. Without that the parent
    // might ask first and get the lock itself.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const bool locked = Storage::Lock().empty();
        [[maybe_unused]] const ssize_t n = ::write(ready[1], locked ? "y" : "n", 1);
        ::pause();
        std::_Exit(0);
    }
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(answer, 'y');
    // The holder is alive and paused here, so the refusal must name the folder and the holder's
    // process id.
    const std::string refused = Storage::Lock();
    EXPECT_NE(refused.find("the data folder " + Dir() + " is in use by another cinema (process " +
                           std::to_string(holder) + ")"),
              std::string::npos)
        << refused;
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    // The holder was killed and waited for, so it ran no clean-up of its own and is surely gone.
    // Writing a document works without holding the lock.
    Storage::WriteDocument("checkpoint", "kept");
    // Stands for a write cut short by another process. Taking the lock below must clear it away
    // while keeping the finished document next to it.
    std::ofstream(Storage::DocumentPath("checkpoint") + ".12345-0.tmp") << "half";
    EXPECT_EQ(Storage::Lock(), "");
    // The lock file holds the process id of its present holder, so the dead holder's id must have
    // been replaced.
    EXPECT_EQ(Contents(Dir() + "/lock"), std::to_string(::getpid()) + "\n");
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), "kept");
    EXPECT_FALSE(fs::exists(Storage::DocumentPath("checkpoint") + ".12345-0.tmp"));
    EXPECT_EQ(Storage::Lock(), "") << "taken already";
    Storage::SetDataDirectory(Dir() + "-other"); // lets go of it
}

TEST_F(StorageTest, DocumentsLiveBesideTheValuesUntilDeletedOrSetAside) {
    // A document that was never written is no error: reading it gives nullopt, whereas one that
    // can't be read throws.
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), std::nullopt);
    EXPECT_TRUE(Storage::WriteDocument("checkpoint", "first"));
    EXPECT_TRUE(Storage::WriteDocument("checkpoint", "second"));
    Restart();
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), "second");
    EXPECT_EQ(Storage::DocumentPath("checkpoint"), Dir() + "/documents/checkpoint");

    EXPECT_EQ(Storage::SetDocumentAside("checkpoint"), Storage::DocumentPath("checkpoint") + ".aside");
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), std::nullopt);
    EXPECT_EQ(Contents(Storage::DocumentPath("checkpoint") + ".aside"), "second") << "kept for a look";
    EXPECT_EQ(Storage::SetDocumentAside("checkpoint"), "") << "nothing left to set aside";

    Storage::WriteDocument("checkpoint", "third");
    Storage::DeleteDocument("checkpoint");
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), std::nullopt);

    // The .aside copy of the second text still lies in the folder at this point, so DeleteAll has
    // the values, a document and a set-aside copy to remove.
    Storage::WriteDocument("checkpoint", "fourth");
    Storage::SetInt("Level", 1);
    Storage::DeleteAll();
    Restart();
    EXPECT_FALSE(Storage::HasKey("Level"));
    EXPECT_EQ(Storage::ReadDocument("checkpoint"), std::nullopt);
    EXPECT_FALSE(fs::exists(Storage::DocumentPath("checkpoint") + ".aside"))
        << "deleting all takes these too";
}

// DocumentPath throws for a bad name, while WriteDocument turns the same refusal into false and
// one logged error. Without the check, ../storage.json would lead from the documents folder to the
// value file itself, which the last line looks for.
TEST_F(StorageTest, ADocumentNameCannotLeaveItsFolder) {
    for (const char* name : {"", "..", "../storage.json", "a/b", "sub\\x"}) {
        EXPECT_THROW(Storage::DocumentPath(name), std::invalid_argument) << name;
        Log::Capture log;
        EXPECT_FALSE(Storage::WriteDocument(name, "x")) << name;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << name;
    }
    EXPECT_FALSE(fs::exists(Dir() + "/storage.json")) << "nothing was written";
}

// A writer killed at any moment leaves the last complete document and value, never a broken one: each
// round a child process writes on and on and is killed with SIGKILL; what is read afterwards is whole and
// never older than what an earlier round left.
TEST_F(StorageTest, AWriterKilledAtAnyMomentLeavesTheOldOrTheNewDocument) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "needs fork, which the browser build lacks";
#endif
    std::mt19937 random(12345);
    // -1 means that nothing has been seen yet; sequence numbers start at 0.
    int seenDocument = -1, seenLevel = -1;
    for (int round = 0; round < 25; ++round) {
        // Starts above both numbers because a child can die between its two writes. With document
        // 40 and Level 39 left behind, the next child starts at 41, so neither number ever goes
        // back.
        const int from = std::max(seenDocument, seenLevel) + 1;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int seq = from;; ++seq) {
                // Sizes vary so a torn write would show as a wrong length or broken JSON.
                const nlohmann::json doc = {{"seq", seq},
                                            {"pad", std::string(1000 + (seq * 7919) % 60000, 'x')}};
                Storage::WriteDocument("checkpoint", doc.dump());
                Storage::SetInt("Level", seq);
            }
        }
        ::usleep(std::uniform_int_distribution<unsigned>(2000, 30000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child loops without end, so anything but death by a signal means that it stopped by
        // itself.
        ASSERT_TRUE(WIFSIGNALED(status));

        // The parent still holds the values of the round before and has to read the file the child
        // left.
        Restart();
        Log::Capture log;
        // The fallback equals the starting value of seenLevel, so a child killed before its first
        // save passes.
        const int level = Storage::GetInt("Level", -1);
        EXPECT_GE(level, seenLevel);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << "the value file is never found broken";
        seenLevel = level;
        const std::optional<std::string> text = Storage::ReadDocument("checkpoint");
        if (!text) {
            EXPECT_EQ(seenDocument, -1) << "a document once written never disappears";
            continue;
        }
        const nlohmann::json doc = nlohmann::json::parse(*text); // throws on a torn file
        const int seq = doc.at("seq").get<int>();
        // Works out the length again from the sequence number: for 8 it is 1000 + 63352 % 60000 =
        // 4352. A document put together from two writes would break this match.
        EXPECT_EQ(doc.at("pad").get<std::string>().size(), size_t(1000 + (seq * 7919) % 60000));
        EXPECT_GE(seq, seenDocument);
        seenDocument = seq;
    }
    EXPECT_GT(seenDocument, 0) << "the children got to write";
}

// Nothing has been saved in this test, so the folder must be there without any write having made
// it.
TEST_F(StorageTest, PersistentDataPathIsTheStoreFolderAndExists) {
    EXPECT_EQ(Application::PersistentDataPath(), Dir());
    EXPECT_TRUE(fs::is_directory(Dir()));
}

// Changes an environment variable for one test and puts it back.
class EnvVar {
public:
    // A null value unsets the variable. The name is kept as a pointer, so it must outlive the
    // object, as a string literal does. The old value is copied, since setenv may invalidate what
    // getenv returned.
    EnvVar(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar() {
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    // Empty when the variable wasn't set, which is not the same as set to an empty text: the
    // destructor unsets it in the first case and writes it back in the second.
    std::optional<std::string> _old;
};

// The folder is worked out again at each SetDataDirectory, so that call has to come after the
// variables are changed. The test asks for paths only and saves nothing in them.
TEST_F(StorageTest, DefaultFolderFollowsTheXdgRules) {
    EnvVar home("HOME", "/home/tester");
    {
        EnvVar xdg("XDG_DATA_HOME", "/xdg/data");
        Storage::SetDataDirectory("");
        EXPECT_EQ(Storage::DataDirectory(), "/xdg/data/cinema");
    }
    {
        // The XDG rules demand an absolute path, so a relative one counts as not set and the
        // folder under HOME is used.
        EnvVar xdg("XDG_DATA_HOME", "relative/ignored");
        Storage::SetDataDirectory("");
        EXPECT_EQ(Storage::DataDirectory(), "/home/tester/.local/share/cinema");
    }
    {
        EnvVar xdg("XDG_DATA_HOME", nullptr);
        Storage::SetDataDirectory("");
        EXPECT_EQ(Storage::DataDirectory(), "/home/tester/.local/share/cinema");
        EXPECT_EQ(Storage::FilePath(), "/home/tester/.local/share/cinema/storage.json");
    }
    Storage::SetDataDirectory(Dir());
}

TEST(ApplicationTest, EditorFlagComesFromTheEnvironmentUnlessSet) {
    // The environment is read once per process, so each case runs in a fresh one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    {
        // The child inherits the variable, so it must be set before EXPECT_EXIT starts one. The
        // children turn the expected answer into exit code 0.
        EnvVar editor("CINEMA_EDITOR", "1");
        EXPECT_EXIT(std::exit(Application::IsEditor() ? 0 : 1), ::testing::ExitedWithCode(0), "");
        EXPECT_EXIT(
            {
                Application::SetEditor(false);
                std::exit(Application::IsEditor() ? 1 : 0);
            },
            ::testing::ExitedWithCode(0), "");
    }
    {
        // The value counts, not just the presence of the variable: 0 means off.
        EnvVar editor("CINEMA_EDITOR", "0");
        EXPECT_EXIT(std::exit(Application::IsEditor() ? 1 : 0), ::testing::ExitedWithCode(0), "");
    }
    {
        EnvVar editor("CINEMA_EDITOR", nullptr);
        // Asks once before setting, so that SetEditor is shown to win even after the environment
        // has been read.
        EXPECT_EXIT(
            {
                const bool before = Application::IsEditor();
                Application::SetEditor(true);
                std::exit(!before && Application::IsEditor() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

} // namespace
