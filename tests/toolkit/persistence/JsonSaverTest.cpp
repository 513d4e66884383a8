/*
 * Covers the JSON text that JsonSaver writes, the encodings it reads back and the ways it fails.
 * Tests save a record or place raw bytes at data.json, then look at the loaded record or the file.
 * Failures go through one helper that demands a DataError and a single error line, whose prefix
 * tells reading, deserializing, serializing and saving apart.
 */
#include "toolkit/persistence/JsonSaver.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolkit/persistence/PersistenceFixture.h"

using Engine::Log;
using Engine::LogLevel;
using namespace Toolkit;

namespace {

using R = Record<10>;

class JsonSaverTest : public PersistenceTest {
protected:
    std::string Path() const { return DataFile("data.json"); }

    // Runs `call`, expects a DataError and exactly one error line that starts with `prefix`.
    template <class F> std::string ExpectLoggedFailure(F call, const std::string& prefix) {
        Log::Capture log;
        EXPECT_THROW(call(), DataError);
        EXPECT_EQ(log.Lines().size(), 1u);
        // The size check above does not stop the function, so this guard keeps Lines()[0] from
        // indexing an empty list.
        if (log.Lines().empty()) return "";
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(log.Lines()[0].text.rfind(prefix, 0), 0u) << log.Lines()[0].text;
        return log.Lines()[0].text;
    }

    JsonSaver<R> saver;
};

TEST_F(JsonSaverTest, WritesOneCompactUtf8ObjectWithoutByteOrderMark) {
    R r;
    r.level = 3;
    r.name = "Zo\xC3\xAB";
    r.scores = {1.5f, 2.f};
    saver.Save(r);
    EXPECT_EQ(Contents(Path()), "{\"level\":3,\"name\":\"Zo\xC3\xAB\",\"scores\":[1.5,2.0]}");
    r.name = "x";
    r.scores.clear();
    saver.Save(r);
    EXPECT_EQ(Contents(Path()), R"({"level":3,"name":"x","scores":[]})")
        << "a shorter save replaces the whole file";
    EXPECT_TRUE(TemporaryFilesBeside(Path()).empty());
}

TEST_F(JsonSaverTest, ReadsTextWithAByteOrderMark) {
    Write(Path(), "\xEF\xBB\xBF{\"level\":7}");
    // The explicit length of 24 is needed because the text contains zero bytes: 2 bytes for the
    // byte order mark and 2 for each of 11 characters.
    EXPECT_EQ(saver.Load().level, 7);
    const std::string utf16 = std::string("\xFF\xFE{\0\"\0l\0e\0v\0e\0l\0\"\0:\0"
                                          "8\0}\0",
                                          24);
    Write(Path(), utf16);
    EXPECT_EQ(saver.Load().level, 8);
}

TEST_F(JsonSaverTest, MissingFieldsKeepTheirConstructorValues) {
    Write(Path(), R"({"level":4,"unknown":true})");
    // A field absent from the file keeps the member default "unnamed", not the "first" that Init
    // would set, and the unknown key is ignored.
    const R r = saver.Load();
    EXPECT_EQ(r.level, 4);
    EXPECT_EQ(r.name, "unnamed");
    EXPECT_TRUE(r.scores.empty());
}

struct BadFile {
    const char* content;
    const char* fault; // a piece of the reason
};

class JsonBadFileTest : public JsonSaverTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(JsonBadFileTest, IsLoggedRaisedAndKept) {
    Write(Path(), GetParam().content);
    const std::string line =
        ExpectLoggedFailure([&] { saver.Load(); }, "Deserialization failed due to: " + Path() + ": ");
    EXPECT_NE(line.find(GetParam().fault), std::string::npos) << line;
    EXPECT_EQ(Contents(Path()), GetParam().content) << "a bad file is not replaced";
}

// The last three are valid JSON and fail only when turned into a record: text for a number, an
// array in place of the object, and null as a score.
INSTANTIATE_TEST_SUITE_P(Cases, JsonBadFileTest,
                         ::testing::Values(BadFile{"", "parse error"}, BadFile{"{\"level\":3", "parse error"},
                                           BadFile{"{\"level\":\"three\"}", "type must be number"},
                                           BadFile{"[1,2]", "cannot use value() with array"},
                                           BadFile{"{\"scores\":[null]}", "type must be number"}));

TEST_F(JsonSaverTest, UnreadableFileIsLoggedWithItsPath) {
    std::filesystem::create_directories(Path()); // a folder where the file should be
    ExpectLoggedFailure([&] { saver.Load(); }, "Couldn't read data from " + Path() + " due to: ");
}

TEST_F(JsonSaverTest, TextThatIsNotUtf8IsASerializationFailure) {
    R good;
    saver.Save(good);
    R bad;
    bad.name = "\xFF\xFE";
    ExpectLoggedFailure([&] { saver.Save(bad); }, "Serialization failed due to: " + Path() + ": ");
    EXPECT_EQ(saver.Load(), good);
}

TEST_F(JsonSaverTest, NumbersJsonCannotHoldAreRefusedInsteadOfWrittenAsNull) {
    R bad;
    // nlohmann::json writes infinity as null, and a null score is refused on load, so such a file
    // could not be read back. The fault is located by its path in the record: /scores/1 is the
    // second score.
    bad.scores = {1.f, std::numeric_limits<float>::infinity()};
    const std::string line = ExpectLoggedFailure([&] { saver.Save(bad); }, "Serialization failed due to: ");
    EXPECT_NE(line.find("/scores/1 is infinite"), std::string::npos) << line;
    EXPECT_FALSE(Exists(Path()));
}

TEST_F(JsonSaverTest, WriteFailureIsLoggedAsFileSaveFailure) {
    // In the editor the file goes under Assets, relative to the working directory. A plain file
    // named Assets keeps that folder from being made, so the write must fail.
    Engine::Application::SetEditor(true);
    WorkingDirectory cwd(dir.Path());
    Write((dir.Path() / "Assets").string(), "a file where the folder should be");
    ExpectLoggedFailure([&] { saver.Save(R{}); }, "File save failed due to: Assets");
}

} // namespace
