/*
 * Runs the same checks against JsonSaver and BinarySaver, so both keep one contract for first
 * load, round trip, deletion, null records and paths. A typed suite supplies each saver along with
 * its record type and file name. A second suite uses records of nested arrays to show that saving
 * and loading share one depth limit and report it in the same words, so that a save does not
 * replace a good file with one that can't be loaded.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "toolkit/persistence/BinarySaver.h"
#include "toolkit/persistence/BinaryStream.h"
#include "toolkit/persistence/JsonSaver.h"
#include "toolkit/persistence/PersistenceFixture.h"

using Engine::Log;
using Engine::LogLevel;
using namespace Toolkit;

namespace {

// The behaviour both savers share, run for each of them.
template <class Saver> class BothSaversTest : public PersistenceTest {
protected:
    using R = typename Saver::Record;
};

// Deriving from the saver lets a test create TypeParam directly and still find the record type and
// file name on it. Separate tags give the two savers separate Record types, so their initCalls
// counters don't mix.
template <template <class> class S, int Tag> struct SaverOf : S<Record<Tag>> {
    using Record = ::Record<Tag>;
    static constexpr const char* FileName =
        std::is_same_v<S<Record>, JsonSaver<Record>> ? "data.json" : "data.bin";
};

using Savers = ::testing::Types<SaverOf<JsonSaver, 1>, SaverOf<BinarySaver, 2>>;
TYPED_TEST_SUITE(BothSaversTest, Savers);

TYPED_TEST(BothSaversTest, FirstLoadInitializesAndWritesTheRecord) {
    using R = typename TestFixture::R;
    // The counter is static and outlives a test, so it has to start again from 0 here.
    R::initCalls = 0;
    TypeParam saver;
    const std::string path = this->DataFile(TypeParam::FileName);
    EXPECT_EQ(saver.GetPath(), path);
    ASSERT_FALSE(this->Exists(path));
    const R first = saver.Load();
    EXPECT_EQ(R::initCalls, 1);
    EXPECT_EQ(first.level, 1);
    EXPECT_TRUE(this->Exists(path));
    const R second = saver.Load();
    EXPECT_EQ(R::initCalls, 1) << "an existing file is read, not re-initialized";
    EXPECT_EQ(second, first);
}

TYPED_TEST(BothSaversTest, SaveAndLoadRoundTrip) {
    using R = typename TestFixture::R;
    TypeParam saver;
    R r;
    r.level = -42;
    r.name = "Zo\xC3\xAB \"quoted\"";
    r.scores = {1.5f, -0.25f, 3e10f};
    saver.Save(r);
    EXPECT_EQ(saver.Load(), r);
    // The second record is shorter than the first, so leftovers of the longer save would show up
    // in the load.
    r.scores.clear();
    saver.Save(r);
    EXPECT_EQ(saver.Load(), r);
}

TYPED_TEST(BothSaversTest, DeleteRemovesTheFileAndIgnoresAMissingOne) {
    TypeParam saver;
    const std::string path = this->DataFile(TypeParam::FileName);
    saver.Delete();
    EXPECT_FALSE(this->Exists(path));
    saver.Save(typename TestFixture::R{});
    ASSERT_TRUE(this->Exists(path));
    saver.Delete();
    EXPECT_FALSE(this->Exists(path));
}

TYPED_TEST(BothSaversTest, NullRecordIsRefusedWithoutTouchingTheFile) {
    TypeParam saver;
    Log::Capture log;
    try {
        saver.Save(static_cast<const typename TestFixture::R*>(nullptr));
        FAIL() << "expected a failure";
    } catch (const NullDataError& e) {
        EXPECT_STREQ(e.what(), "Data cannot be null");
    }
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(this->Exists(this->DataFile(TypeParam::FileName)));
}

TYPED_TEST(BothSaversTest, EditorPathsAreRelativeToTheWorkingDirectory) {
    TypeParam saver;
    EXPECT_EQ(saver.EditorSavePath(), std::string("Assets/") + TypeParam::FileName);
    EXPECT_EQ(saver.BuildSavePath(), this->DataFile(TypeParam::FileName));
    // The flag takes effect on a saver that already exists: GetPath switches to the editor path,
    // while BuildSavePath was settled earlier.
    Engine::Application::SetEditor(true);
    EXPECT_EQ(saver.GetPath(), saver.EditorSavePath());
    // Must come before Save: the editor path is relative, so without this Assets would land in the
    // directory the tests were started from.
    WorkingDirectory cwd(this->dir.Path());
    typename TestFixture::R r;
    r.level = 9;
    saver.Save(r);
    EXPECT_TRUE(this->Exists(this->dir / (std::string("Assets/") + TypeParam::FileName)));
    EXPECT_FALSE(this->Exists(this->DataFile(TypeParam::FileName)));
    EXPECT_EQ(saver.Load().level, 9);
}

TYPED_TEST(BothSaversTest, BuildPathIsFixedWhenTheSaverIsMade) {
    TypeParam saver;
    const std::string before = saver.BuildSavePath();
    // The existing saver keeps the directory it read when it was made; the one created after the
    // move uses the new directory.
    Engine::Storage::SetDataDirectory(this->dir / "elsewhere");
    EXPECT_EQ(saver.BuildSavePath(), before);
    EXPECT_EQ(TypeParam().BuildSavePath(), this->dir / (std::string("elsewhere/") + TypeParam::FileName));
}

// A record holding a tree of any shape.
template <int Tag> struct Tree : IData {
    nlohmann::json tree;
    void Init() override {}
    TOOLKIT_DATA(Tree, tree)
};

// `depth` arrays around a number.
nlohmann::json Nested(int depth) {
    nlohmann::json j = 1;
    // Each pass wraps the tree once more: depth 2 goes from 1 to [1] to [[1]].
    for (int i = 0; i < depth; ++i) j = nlohmann::json::array({std::move(j)});
    return j;
}

// The file a saver would write for `j` if it took any record.
template <class Saver> struct UncheckedFile;
template <> struct UncheckedFile<JsonSaver<Tree<1>>> {
    static std::string Bytes(const nlohmann::json& j) { return j.dump(); }
};
template <> struct UncheckedFile<BinarySaver<Tree<2>>> {
    // Encoding under the name "Tree" gives a well-framed stream, so loading fails on depth and not
    // on the type name or checksum.
    static std::string Bytes(const nlohmann::json& j) {
        return BinaryStream::Encode("Tree", nlohmann::json::to_cbor(j));
    }
};

template <class Saver> class TreeSaverTest : public PersistenceTest {};
using TreeSavers = ::testing::Types<JsonSaver<Tree<1>>, BinarySaver<Tree<2>>>;
TYPED_TEST_SUITE(TreeSaverTest, TreeSavers);

// The record is one level, so a tree of 127 arrays fills the data files' 128 levels.
TYPED_TEST(TreeSaverTest, SaveRefusesWhatLoadWouldRefuseWithTheSameMessage) {
    using R = decltype(TypeParam().Load());
    TypeParam saver;
    const std::string path = saver.GetPath();
    R fits;
    fits.tree = Nested(127);
    saver.Save(fits);
    EXPECT_EQ(saver.Load().tree, fits.tree);
    const std::string before = this->Contents(path);

    R deep;
    // 128 arrays plus the record's own level make 129, one past the limit.
    deep.tree = Nested(128);
    std::string saveError;
    {
        // The inner scope ends this capture before the one for Load starts.
        Log::Capture log;
        try {
            saver.Save(deep);
            ADD_FAILURE() << "a record Load would refuse was saved";
        } catch (const DataError& e) {
            saveError = e.what();
        }
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, "Serialization failed due to: " + saveError);
    }
    EXPECT_NE(saveError.find("nested deeper than 128 levels"), std::string::npos) << saveError;
    EXPECT_EQ(this->Contents(path), before) << "the saved record is kept";

    // Save refuses to write such a file, so the test builds the bytes itself to make Load meet the
    // same nesting.
    this->Write(path, UncheckedFile<TypeParam>::Bytes(nlohmann::json(deep)));
    Log::Capture log;
    try {
        saver.Load();
        ADD_FAILURE() << "loaded";
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), saveError);
    }
}

} // namespace
