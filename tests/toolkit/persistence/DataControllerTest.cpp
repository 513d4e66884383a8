/*
 * Exercises DataController, the per-record-type singleton that passes saving, loading and deleting
 * on to a JSON or binary saver. The controller remembers both its saver and whether Initialize has
 * run, and an operation on an uninitialized controller first initializes it with JSON and logs
 * that. Since this state lasts for the whole process, tests that shared a record type would depend
 * on their order. The outcome is read from the captured log and from which data file exists.
 */
#include "toolkit/persistence/DataController.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolkit/persistence/PersistenceFixture.h"

using Engine::Log;
using Engine::LogLevel;
using namespace Toolkit;

namespace {

const char* kNotInitialized = "DataController is not initialized, initializing with Json save type";
const char* kAlready = "DataController is already initialized.";

// Every test uses its own record type: a controller is a singleton per type and keeps its state.
using DataControllerTest = PersistenceTest;

TEST_F(DataControllerTest, FirstSaveInitializesWithJsonOnce) {
    auto& c = DataController<Record<100>>::Instance();
    EXPECT_EQ(&c, &DataController<Record<100>>::Instance());
    EXPECT_EQ(c.Saver(), nullptr);
    Log::Capture log;
    c.Save(Record<100>{});
    c.Save(Record<100>{});
    // Two saves give one line, because the second finds the controller initialized.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, kNotInitialized));
    EXPECT_TRUE(Exists(DataFile("data.json")));
    EXPECT_FALSE(Exists(DataFile("data.bin")));
}

TEST_F(DataControllerTest, InitializeTwiceKeepsTheFirstSaverAndForceInitializeSwitches) {
    using R = Record<101>;
    auto& c = DataController<R>::Instance();
    c.Initialize(SaveType::Json);
    Log::Capture log;
    // The second call just logs; the save below still goes to data.json.
    c.Initialize(SaveType::Binary);
    EXPECT_TRUE(log.Contains(LogLevel::Info, kAlready));
    R r;
    r.level = 3;
    c.Save(r);
    EXPECT_TRUE(Exists(DataFile("data.json")));
    EXPECT_FALSE(Exists(DataFile("data.bin")));

    // Unlike Initialize, this replaces an existing saver, and it does so without a log line.
    c.ForceInitialize(SaveType::Binary);
    r.level = 4;
    c.Save(r);
    EXPECT_TRUE(Exists(DataFile("data.bin")));
    EXPECT_EQ(c.Load().level, 4);
    // The JSON file still holds level 3 while the binary one holds 4, so the two are independent.
    EXPECT_NE(Contents(DataFile("data.json")).find("\"level\":3"), std::string::npos)
        << "the JSON file is neither converted nor removed";
    // Delete goes through the current saver and therefore removes the binary file alone.
    c.Delete();
    EXPECT_FALSE(Exists(DataFile("data.bin")));
    EXPECT_TRUE(Exists(DataFile("data.json")));
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(DataControllerTest, ForceInitializeAloneDoesNotCountAsInitialized) {
    auto& c = DataController<Record<102>>::Instance();
    // This sets a saver but not the initialized mark. The next save therefore initializes with
    // JSON, which replaces the binary saver.
    c.ForceInitialize(SaveType::Binary);
    Log::Capture log;
    c.Save(Record<102>{});
    EXPECT_TRUE(log.Contains(LogLevel::Info, kNotInitialized));
    EXPECT_TRUE(Exists(DataFile("data.json")));
    EXPECT_FALSE(Exists(DataFile("data.bin")));
}

TEST_F(DataControllerTest, LoadAndDeleteAlsoInitialize) {
    using R = Record<103>;
    R::initCalls = 0;
    auto& c = DataController<R>::Instance();
    Log::Capture log;
    // With no file yet, this load runs Init and writes the result, which the second load then
    // reads back.
    const R first = c.Load();
    EXPECT_EQ(R::initCalls, 1);
    EXPECT_EQ(c.Load(), first);
    c.Delete();
    EXPECT_FALSE(Exists(DataFile("data.json")));
    // Three operations ran, and the first of them did the initializing.
    EXPECT_EQ(log.Count(LogLevel::Info), 1);
}

TEST_F(DataControllerTest, ConcurrentVariantsBehaveLikeThePlainOnes) {
    using R = Record<104>;
    auto& c = DataController<R>::Instance();
    c.Initialize(SaveType::Binary);
    R r;
    r.level = 77;
    r.scores = {1.f, 2.f};
    c.SaveConcurrent(r);
    // The plain load follows at once, so the concurrent save must have finished its file by the
    // time it returns.
    EXPECT_EQ(c.Load(), r);
    EXPECT_EQ(c.LoadConcurrent(), c.Load());
}

TEST_F(DataControllerTest, WorkerFailureReachesTheCaller) {
    using R = Record<105>;
    auto& c = DataController<R>::Instance();
    c.Initialize(SaveType::Json);
    Write(DataFile("data.json"), "{broken");
    Log::Capture log;
    // The parse failure has to travel from the worker to the calling thread with its type kept as
    // DataError.
    EXPECT_THROW(c.LoadConcurrent(), DataError) << "no silent fresh record in place of a corrupt file";
    EXPECT_TRUE(log.Count(LogLevel::Error) == 1);
    EXPECT_EQ(Contents(DataFile("data.json")), "{broken");
    // The cast gives the null a record pointer type and so selects the pointer overload.
    EXPECT_THROW(c.SaveConcurrent(static_cast<const R*>(nullptr)), NullDataError);
}

TEST_F(DataControllerTest, NullRecordIsRefusedAfterInitializing) {
    auto& c = DataController<Record<106>>::Instance();
    Log::Capture log;
    // Initialization comes before the null check: the log line appears although nothing is
    // written.
    EXPECT_THROW(c.Save(static_cast<const Record<106>*>(nullptr)), NullDataError);
    EXPECT_TRUE(log.Contains(LogLevel::Info, kNotInitialized));
    EXPECT_FALSE(Exists(DataFile("data.json")));
}

TEST_F(DataControllerTest, UnknownSaveTypeLeavesNoSaverAndOperationsAreRefused) {
    auto& c = DataController<Record<107>>::Instance();
    c.Initialize(static_cast<SaveType>(7));
    EXPECT_EQ(c.Saver(), nullptr);
    Log::Capture log;
    // Initialize has marked the controller even though it made no saver, so this save raises
    // instead of falling back to JSON as an untouched controller would.
    EXPECT_THROW(c.Save(Record<107>{}), std::logic_error);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    // Forcing a known type supplies the missing saver, and the same save then succeeds.
    c.ForceInitialize(SaveType::Json);
    c.Save(Record<107>{});
    EXPECT_TRUE(Exists(DataFile("data.json")));
}

} // namespace
