/*
 * Checks the framed binary file that BinarySaver writes and how loading treats a damaged or
 * foreign one. The tests save a record to data.bin, inspect or alter the raw bytes and load again.
 * Savers of different record types share that one path here, which is how another type's stream
 * comes before this reader. Where a save prepares the file, the log capture opens after it and
 * holds just what the load logs.
 */
#include "toolkit/persistence/BinarySaver.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolkit/persistence/BinaryStream.h"
#include "toolkit/persistence/PersistenceFixture.h"

using Engine::Log;
using Engine::LogLevel;
using namespace Toolkit;

namespace {

using R = Record<20>;

// Same fields, another type name.
struct Other : IData {
    int32_t level = 0;
    void Init() override {}
    TOOLKIT_DATA(Other, level)
};

// Writes a text where Record keeps a number, under Record's name.
struct Wrong : IData {
    std::string level = "text";
    void Init() override {}
    // Declaring the same name as Record lets the stream pass the type name check, so loading gets
    // as far as converting the text to a number and fails there.
    static constexpr std::string_view DataTypeName = "Record";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Wrong, level)
};

class BinarySaverTest : public PersistenceTest {
protected:
    std::string Path() const { return DataFile("data.bin"); }
    static R Sample(size_t scores) {
        R r;
        r.level = 12;
        r.name = "sample";
        r.scores.assign(scores, 0.75f);
        return r;
    }
    BinarySaver<R> saver;
};

TEST_F(BinarySaverTest, StreamNamesTheTypeAndEndsWithTheEndMark) {
    saver.Save(Sample(1));
    const std::string bytes = Contents(Path());
    EXPECT_EQ(bytes.substr(0, 4), "TKDS");
    EXPECT_NE(bytes.find("Record"), std::string::npos);
    // The last 8 bytes are the 4-byte end mark and a 4-byte checksum, so the mark starts at size -
    // 8.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(bytes.size() - 8, 4), "TKDE");
}

TEST_F(BinarySaverTest, ShorterStreamOverwritesFromTheStartAndKeepsTheLength) {
    saver.Save(Sample(50));
    const std::string longer = Contents(Path());
    const R shorter = Sample(2);
    saver.Save(shorter);
    const std::string after = Contents(Path());
    EXPECT_EQ(after.size(), longer.size());
    // The limit of 64 restricts the search to marks that start at or before that offset. It finds
    // the short stream's mark and not the old one near the end of the file; adding 8 then skips
    // mark and checksum.
    const size_t end = after.rfind("TKDE", 64);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(after.substr(end + 8), longer.substr(end + 8)) << "the earlier trailing bytes remain";
    EXPECT_EQ(saver.Load(), shorter) << "the reader stops at the end of its stream";
    EXPECT_TRUE(TemporaryFilesBeside(Path()).empty());
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* fault;
};

// GoogleTest picks this overload when it prints a parameter, so a failing case shows its name and
// not the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class BinaryBadFileTest : public BinarySaverTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(BinaryBadFileTest, IsLoggedRaisedAndKept) {
    saver.Save(Sample(3));
    std::string bytes = Contents(Path());
    GetParam().apply(bytes);
    Write(Path(), bytes);
    Log::Capture log;
    try {
        saver.Load();
        FAIL() << "expected a failure";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().fault), std::string::npos) << e.what();
        const std::string what = e.what();
        EXPECT_NE(what.find(Path()), std::string::npos) << "names the file";
        EXPECT_EQ(what.find(Path()), what.rfind(Path())) << "names the file once: " << what;
    }
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text.rfind("Deserialization failed due to: " + Path() + ": ", 0), 0u);
    EXPECT_EQ(Contents(Path()), bytes) << "a bad file is not replaced";
}

// Cuts are measured from the end, where mark and checksum take 8 bytes: dropping 12 also removes 4
// field bytes, dropping 8 leaves the fields whole, and dropping 2 leaves half the checksum.
// Flipping a bit at size - 10 changes a field byte while the framing stays intact, so the checksum
// has to report it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BinaryBadFileTest,
    ::testing::Values(
        Damage{"empty", [](std::string& b) { b.clear(); }, "the file is empty"},
        Damage{"foreign", [](std::string& b) { b = "{\"level\":1}"; }, "not a data stream"},
        Damage{"version", [](std::string& b) { b[4] = 9; }, "stream version 9"},
        Damage{"inName", [](std::string& b) { b.resize(9); }, "ends inside the type name"},
        Damage{"inFields", [](std::string& b) { b.resize(b.size() - 12); }, "ends inside the field block"},
        Damage{"noEnd", [](std::string& b) { b.resize(b.size() - 8); }, "ends inside the end-of-stream mark"},
        Damage{"noChecksum", [](std::string& b) { b.resize(b.size() - 2); }, "ends inside the checksum"},
        Damage{"flippedField", [](std::string& b) { b[b.size() - 10] ^= 0x01; }, "checksum does not match"},
        Damage{"endMark", [](std::string& b) { b[b.size() - 8] = 'X'; }, "end-of-stream mark is missing"},
        // A whole, well-framed stream whose fields nest 5000 arrays deep.
        Damage{"deepFields",
               [](std::string& b) {
                   // 0x81 is a CBOR array of one item and 0x00 the number 0. Encode frames the
                   // block properly, so the depth limit rejects it and not the checksum.
                   std::vector<uint8_t> fields(5000, 0x81);
                   fields.push_back(0x00);
                   b = BinaryStream::Encode("Record", fields);
               },
               "nested deeper than 128 levels"},
        // A well-framed stream whose field block is not CBOR.
        Damage{"notCbor", [](std::string& b) { b = BinaryStream::Encode("Record", {0xff}); }, "not valid CBOR"}));

TEST_F(BinarySaverTest, AnotherRecordTypesStreamIsRefused) {
    BinarySaver<Other> other;
    other.Save(Other{});
    Log::Capture log;
    try {
        saver.Load();
        FAIL() << "expected a failure";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("holds a record of type \"Other\", expected \"Record\""),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(BinarySaverTest, FieldOfTheWrongTypeIsADeserializationFailure) {
    BinarySaver<Wrong>().Save(Wrong{});
    Log::Capture log;
    EXPECT_THROW(saver.Load(), DataError);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(BinarySaverTest, FileThatCannotBeOpenedIsRaisedWithoutALogLine) {
    // A folder at the file's path makes opening fail for reading and for writing. Both calls raise
    // DataError but log nothing, unlike the faults found in a stream's content.
    std::filesystem::create_directories(Path());
    Log::Capture log;
    EXPECT_THROW(saver.Load(), DataError);
    EXPECT_THROW(saver.Save(Sample(1)), DataError);
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
