// The model files the game ships, and how a bad one is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "engine/render/Model.h"

namespace {

using namespace Engine;
namespace fs = std::filesystem;

const fs::path Assets = CINEMA_ASSETS_DIR;

// Binary mode keeps the bytes untranslated on every platform. A file that cannot be opened gives
// an empty vector, because the stream iterator then starts at its end.
std::vector<unsigned char> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks at the folder itself, not at subfolders. Directory order is unspecified, so the list is
// sorted to give every run the same sequence and the same first file.
std::vector<fs::path> ModelFiles() {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(Assets / "models"))
        if (entry.path().extension() == ".glb") out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Models, EveryShippedModelFitsTheUnitCubeWithUnitNormalsAndValidTriangles) {
    const std::vector<fs::path> files = ModelFiles();
    // Without this an empty folder would pass, as the loop would check nothing.
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::vector<ModelPart> parts = Models::Read(file.string());
        ASSERT_FALSE(parts.empty());
        // Starts inverted, so the first vertex replaces both corners.
        glm::vec3 lo(1e9f), hi(-1e9f);
        size_t triangles = 0;
        for (const ModelPart& p : parts) {
            EXPECT_FALSE(p.material.empty());
            ASSERT_EQ(p.positions.size(), p.normals.size());
            // Three indices make a triangle; a remainder would mean a cut-off one and make the
            // count below wrong.
            ASSERT_EQ(p.indices.size() % 3, 0u);
            triangles += p.indices.size() / 3;
            for (const Vec3& v : p.positions) {
                lo = glm::min(lo, v);
                hi = glm::max(hi, v);
            }
            for (const Vec3& n : p.normals)
                EXPECT_NEAR(glm::length(n), 1.f, 1e-3f);
            // Indices count within their own part, so the limit is this part's vertex count, not
            // the model's.
            for (uint32_t i : p.indices)
                ASSERT_LT(i, p.positions.size());
        }
        // Fitted to the cube: a renderer's size is the model's box.
        for (int axis = 0; axis < 3; ++axis) {
            // Both ends are checked on each axis, so a model must span the full length of 1 in all
            // three directions, even if the object it shows is flat or long.
            EXPECT_NEAR(lo[axis], -0.5f, 1e-3f);
            EXPECT_NEAR(hi[axis], 0.5f, 1e-3f);
        }
        // Low-poly: the whole frame of a big level stays within the software rasteriser's budget.
        EXPECT_LE(triangles, 2000u);
    }
}

TEST(Models, EveryModelATemplateOrLevelNamesIsShipped) {
    // Group 1 is the text between the quotes: "model": "models/seat.glb" yields models/seat.glb.
    // An empty value does not match, since at least one character is required.
    const std::regex field(R"re("model":\s*"([^"]+)")re");
    // A set, so a model named in many files is checked and reported once.
    std::set<std::string> named;
    for (const char* folder : {"templates", "levels", "scenes"})
        for (const auto& entry : fs::directory_iterator(Assets / folder)) {
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Needs a name of its own: the regex iterators point into this string and it must
            // outlive the loop.
            const std::string s = text.str();
            for (auto it = std::sregex_iterator(s.begin(), s.end(), field); it != std::sregex_iterator();
                 ++it)
                named.insert((*it)[1].str());
        }
    ASSERT_FALSE(named.empty());
    for (const std::string& path : named)
        EXPECT_TRUE(fs::exists(Assets / path)) << path;
}

TEST(Models, AMalformedFileIsRefusedNamingTheFile) {
    // Needs at least one shipped model. The cases below are damaged copies of it, so each differs
    // from a good file in a known way.
    const std::vector<unsigned char> good = Bytes(ModelFiles().front());
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<unsigned char> noise(200, 0x5A);
    // Overwriting in place keeps the file's length as it was, so the lengths it declares still
    // agree and only the index value is wrong. All bits set is the largest value for a 16-bit as
    // well as a 32-bit index.
    std::vector<unsigned char> badIndex = good;
    // The last four bytes belong to the last index of the binary chunk: past every vertex.
    for (size_t i = badIndex.size() - 4; i < badIndex.size(); ++i)
        badIndex[i] = 0xFF;
    const Case cases[] = {
        {"empty", {}}, {"truncated", truncated}, {"noise", noise}, {"index past the vertices", badIndex}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The bytes come from memory; the path serves as the name that the error has to carry.
            Models::ReadBytes(c.bytes, "models/broken.glb");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted";
        } catch (const LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("models/broken.glb"), std::string::npos) << e.what();
        }
    }
}

TEST(Models, AMissingFileGivesNoModelAndOneErrorNamingIt) {
    Resources::SetRoot(Assets);
    Log::Capture log;
    EXPECT_EQ(Models::Get("models/no_such_model.glb"), nullptr);
    EXPECT_EQ(Models::Get("models/no_such_model.glb"), nullptr); // asked again: no second error
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().front().text.find("models/no_such_model.glb"), std::string::npos)
        << log.Lines().front().text;
}

TEST(Models, APathOutOfTheAssetsFolderIsRefused) {
    Resources::SetRoot(Assets / "templates"); // a real model then lies outside, one folder up
    // Three ways out: a step up, an absolute path, and one that begins inside the folder but
    // climbs further than it descended, ending at ../models/seat.glb.
    for (const std::string path : {"../models/seat.glb", "/tmp/seat.glb", "models/../../models/seat.glb"}) {
        SCOPED_TRACE(path);
        // A new capture for each path, so the count of one applies to that path alone.
        Log::Capture log;
        EXPECT_EQ(Models::Get(path), nullptr);
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        // The wording tells a refusal from the error for a file that was merely not found.
        EXPECT_NE(log.Lines().front().text.find("inside the assets folder"), std::string::npos);
    }
    // The root outlives the test, so it is set back for code that runs later.
    Resources::SetRoot(Assets);
}

TEST(Models, ALoadedModelKeepsItsPartsUnderStableIdentifiers) {
    Resources::SetRoot(Assets);
    const Model* seat = Models::Get("models/seat.glb");
    ASSERT_NE(seat, nullptr);
    // A second request returns the same object, not another copy.
    EXPECT_EQ(Models::Get("models/seat.glb"), seat);
    ASSERT_EQ(seat->parts.size(), 2u);
    EXPECT_EQ(Models::Part(seat->parts[0]).material, "Upholstery");
    EXPECT_EQ(Models::Part(seat->parts[1]).material, "Frame");
    // Identifiers index the store of parts, so the highest valid one is the count less one.
    EXPECT_LE(seat->parts.back(), Models::PartCount() - 1);
    // The whole model in one part: every part's triangles, each position marked with the part it
    // comes from, the parts in their order.
    const ModelPart& whole = Models::Part(seat->whole);
    size_t indices = 0;
    std::vector<uint32_t> partOf;
    for (size_t i = 0; i < seat->parts.size(); ++i) {
        const ModelPart& part = Models::Part(seat->parts[i]);
        indices += part.indices.size();
        // Builds the expected marks: parts of 3 and 2 positions would give 0 0 0 1 1.
        partOf.insert(partOf.end(), part.positions.size(), static_cast<uint32_t>(i));
        // A single part carries no marks; only the joined one has them.
        EXPECT_TRUE(part.partOf.empty());
    }
    EXPECT_EQ(whole.indices.size(), indices);
    EXPECT_EQ(whole.positions.size(), whole.normals.size());
    EXPECT_EQ(whole.partOf, partOf);
    // The joined part must end with the last position of the second part, which shows that the
    // parts were appended in order.
    EXPECT_EQ(whole.positions[whole.positions.size() - 1], Models::Part(seat->parts[1]).positions.back());
}

} // namespace
