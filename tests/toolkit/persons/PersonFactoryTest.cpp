/*
 * Exercises PersonFactory, which loads a female and a male name list from files or named resources
 * and draws random persons from them, together with the text form of Person and Gender. The lists,
 * the resource loader and the initialized mark are class-wide, so a test loads the lists it needs
 * before it looks at them, and the fixture drops the loader afterwards. Files and resources are
 * split by different rules, which the expected lists spell out.
 */
#include "toolkit/persons/PersonFactory.h"

#include <filesystem>
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/SettingsAsset.h"
#include "toolkit/TempDir.h"

using Engine::Log;
using Engine::LogLevel;
using Toolkit::Gender;
using Toolkit::Person;
using Toolkit::PersonFactory;

namespace {

// Binary mode keeps the line breaks exactly as given, which the tests on \r and \r\n depend on.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class PersonFactoryTest : public ::testing::Test {
protected:
    // A fixed seed makes the random draws repeat from run to run.
    void SetUp() override { Engine::Random::Seed(3); }
    // The loader is static and may hold a reference to a test's local map, so it must go before
    // the next test. The default loader test installs none and relies on this reset.
    void TearDown() override { PersonFactory::SetTextResourceLoader(nullptr); }
    TempDir dir;
};

// The factory's state is class-wide; the "threadsafe" style runs the check in a fresh process, where no
// other test has initialized it yet.
TEST(PersonFactoryDeathTest, EveryGetBeforeInitializationLogsAndGivesNothing) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child process would not reach the parent, so the result travels as the
    // exit code. The count of 4 also proves that no get was skipped by the && chain.
    EXPECT_EXIT(
        {
            Log::Capture log;
            const bool none =
                !PersonFactory::GetRandomPerson(0, 2) && !PersonFactory::GetPersonByGender(Gender::Male) &&
                !PersonFactory::GetNameByGender(Gender::Female) && !PersonFactory::GetRandomName(0, 2);
            const bool logged = log.Count(LogLevel::Info) == 4 &&
                                log.Contains(LogLevel::Info, "Not initialized. Initialization required.");
            std::exit(none && logged ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(PersonFactoryTest, MissingFemaleFileLogsAndLeavesItsListEmpty) {
    // \r\n, \r and \n each end a line, and the last break adds no empty entry, so this gives three
    // names.
    WriteFile(dir / "male.txt", "Al\r\nBo\rCy\n");
    const std::string missing = dir / "nope.txt";
    Log::Capture log;
    PersonFactory::Initialize(missing, dir / "male.txt");
    // A file that is not there is reported as empty, and the male list is still loaded.
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing + " is Empty. Female name Initialization Failed."));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(PersonFactory::MaleNames(), (std::vector<std::string>{"Al", "Bo", "Cy"}));
    EXPECT_TRUE(PersonFactory::FemaleNames().empty());
    // One failed list does not prevent initialization; it just makes the gets for that gender
    // return nothing.
    EXPECT_TRUE(PersonFactory::IsInitialized());
    EXPECT_FALSE(PersonFactory::GetNameByGender(Gender::Female)) << "an empty list gives no name";
    EXPECT_FALSE(PersonFactory::GetPersonByGender(Gender::Female));
    EXPECT_TRUE(PersonFactory::GetNameByGender(Gender::Male));
}

TEST_F(PersonFactoryTest, FilesKeepEmptyLinesAndDecodeTheirByteOrderMark) {
    // The literal is split because the A of Ann is a hexadecimal digit and would otherwise be read
    // as part of the \xBF escape.
    WriteFile(dir / "f.txt", "\xEF\xBB\xBF"
                             "Ann\n\nZo\xC3\xAB\n");
    // The length is passed because of the zero bytes: 2 for the mark and 2 for each of the three
    // characters.
    WriteFile(dir / "m.txt", std::string("\xFF\xFE"
                                         "J\0o\0\n\0",
                                         8)); // UTF-16 little-endian "Jo\n"
    Log::Capture log;
    PersonFactory::Initialize(dir / "f.txt", dir / "m.txt");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The blank line in the middle stays as an empty name, while the final line break adds
    // nothing.
    EXPECT_EQ(PersonFactory::FemaleNames(), (std::vector<std::string>{"Ann", "", "Zo\xC3\xAB"}));
    EXPECT_EQ(PersonFactory::MaleNames(), std::vector<std::string>{"Jo"});
}

TEST_F(PersonFactoryTest, ResourcesSplitAtLineFeedsOnly) {
    std::map<std::string, std::string> resources{{"names/female", "Ann\nBea\n"}, {"names/male", "Al\r\nBo"}};
    PersonFactory::SetTextResourceLoader([&](const std::string& name) -> std::optional<std::string> {
        const auto it = resources.find(name);
        if (it == resources.end()) return std::nullopt;
        return it->second;
    });
    PersonFactory::InitializeWithResources("names/female", "names/male");
    // Here the final line feed does add an empty entry, and \r stays part of "Al\r"; the same
    // texts read from files would give neither.
    EXPECT_EQ(PersonFactory::FemaleNames(), (std::vector<std::string>{"Ann", "Bea", ""}));
    EXPECT_EQ(PersonFactory::MaleNames(), (std::vector<std::string>{"Al\r", "Bo"}));

    Log::Capture log;
    // Loading again replaces the lists: the three female entries from before are gone, although
    // this load failed.
    PersonFactory::InitializeWithResources("names/none", "names/male");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "names/none is Empty. Female name Initialization Failed."));
    EXPECT_TRUE(PersonFactory::FemaleNames().empty());
}

TEST_F(PersonFactoryTest, ShippedNameListsLoadAsResources) {
    PersonFactory::SetTextResourceLoader([](const std::string& name) -> std::optional<std::string> {
        // The resource name has no extension, so the loader adds the folder and ".txt" itself.
        std::ifstream in(std::string(CINEMA_ASSETS_DIR) + "/" + name + ".txt", std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), {});
    });
    Log::Capture log;
    PersonFactory::InitializeWithResources("names/female", "names/male");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    ASSERT_GT(PersonFactory::MaleNames().size(), 2u);
    ASSERT_GT(PersonFactory::FemaleNames().size(), 2u);
    EXPECT_EQ(PersonFactory::FemaleNames().back(), "") << "the final line break gives an empty entry";
}

TEST_F(PersonFactoryTest, TheDefaultLoaderReadsTheEngineResourcesFromAnyWorkingFolder) {
    TempDir elsewhere;
    const auto before = std::filesystem::current_path();
    // The working directory is now a fresh temporary folder, so a lookup relative to it would not
    // find the lists.
    std::filesystem::current_path(elsewhere.Path());
    Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
    Log::Capture log;
    PersonFactory::InitializeWithResources("names/female", "names/male");
    // Working directory and resource root belong to the whole process and are put back for the
    // tests that follow.
    std::filesystem::current_path(before);
    Engine::Resources::Reset();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_GT(PersonFactory::MaleNames().size(), 2u);
    EXPECT_GT(PersonFactory::FemaleNames().size(), 2u);
}

TEST_F(PersonFactoryTest, GenderDrawUsesNonNegativeBoundsAndParity) {
    WriteFile(dir / "f.txt", "Ann\nBea\n");
    WriteFile(dir / "m.txt", "Al\nBo\n");
    PersonFactory::Initialize(dir / "f.txt", dir / "m.txt");
    int male = 0, female = 0;
    for (int k = 0; k < 300; ++k) {
        // The lower bound -5 counts as 0 and the upper bound is exclusive, so the draw can only be
        // 0, which is even and means Male.
        const auto p = PersonFactory::GetRandomPerson(-5, 1);
        ASSERT_TRUE(p);
        ASSERT_EQ(p->Gender(), Gender::Male);
        // This draws 0, 1 or 2. Two of the three are even, so about 200 of the 300 persons are
        // Male and 100 Female.
        const auto q = PersonFactory::GetRandomPerson(0, 3);
        ASSERT_TRUE(q);
        (q->Gender() == Gender::Male ? male : female)++;
        // The name has to come from the list that matches the gender drawn.
        const auto& names =
            q->Gender() == Gender::Male ? PersonFactory::MaleNames() : PersonFactory::FemaleNames();
        EXPECT_NE(std::find(names.begin(), names.end(), q->Name()), names.end());
    }
    EXPECT_GT(male, female) << "0..3 gives Male for 0 and 2";
    // About 100 are expected, so 50 leaves a wide margin for chance.
    EXPECT_GT(female, 50);
    EXPECT_EQ(PersonFactory::GetPersonByGender(Gender::Female)->Gender(), Gender::Female);
}

TEST(PersonTest, AGenderNameOutlivesTheNextCall) {
    const auto five = GenderName(static_cast<Gender>(5));
    const auto seven = GenderName(static_cast<Gender>(7));
    // A value without a name is given as its number. The first result is checked after the second
    // call, so the two must not share a buffer that gets overwritten.
    EXPECT_EQ(five, "5");
    EXPECT_EQ(seven, "7");
    EXPECT_EQ(GenderName(Gender::Female), "Female");
}

TEST(PersonTest, TextForm) {
    EXPECT_EQ(Person("Bo", Gender::Male).ToString(), "Name: Bo, Gender: Male");
    EXPECT_EQ(Person("Ada", Gender::Female).ToString(), "Name: Ada, Gender: Female");
    // A default person has an empty name and is Male, without any draw or loaded list.
    const Person fresh;
    EXPECT_EQ(fresh.Name(), "");
    EXPECT_EQ(fresh.Gender(), Gender::Male);
}

} // namespace
