// The regression corpus of hostile data files: every one is refused with the loader's usual message,
// whatever game type it names. Files the fuzzers found join the folder and are checked the same way.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

const fs::path Corpus = fs::path(CINEMA_TEST_DATA_DIR) / "hostile";

// Lists the regular files directly in the folder, sorted because directory_iterator promises no
// order. It does not descend, so the settings subfolder stays out of the scene test and is listed
// separately by the settings test.
std::vector<fs::path> Files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Each file must end in a LoadError. Files in the table must also give the listed message, while
// the others are checked just for being refused with a short one.
TEST(HostileCorpus, EverySceneFileIsRefusedWithTheUsualMessage) {
    // The start of the message after "<file>: " for the files that were written by hand.
    const std::map<std::string, std::string> expected = {
        {"enum-out-of-range.json", "/objects/0/components/0/stackType: field 'stackType' of Stackable: expected one of the values"},
        {"below-minimum.json", "/objects/0/components/0/stackLimit: field 'stackLimit' of PlayerStackOrderer: expected a value of at least 0, got -5"},
        {"integer-overflow.json", "/objects/0/components/0/stackLimit: field 'stackLimit' of PlayerStackOrderer: expected an integer from"},
        {"double-overflow.json", "not valid JSON at /objects/0/position/1: "},
        {"float-overflow.json", "/objects/0/position: field 'position': expected [x, y, z]"},
        {"duplicate-key.json", "/objects/0/name: the key \"name\" appears twice"},
        {"template-absolute.json", "/objects/0/template: field 'template': expected a path relative to the assets folder"},
        {"template-outside.json", "/objects/0/template: field 'template': expected a path inside the assets folder"},
        {"template-folder.json", "/objects/0/template: field 'template': expected the path of a template file"},
        {"override-climbs.json", "/objects/1/override/..~1..~1A: field 'override': expected a path to an object inside the template"},
        {"deep-arrays.json", "/0/0/0/0/0/0/0/0/0/0"},
    };
    Project::RegisterGameTypes();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    size_t checked = 0;
    for (const fs::path& file : Files(Corpus)) {
        // A new scene for each file keeps whatever a refused load left behind away from the next
        // one.
        Scene scene;
        Templates& templates = scene.System<Templates>();
        const std::string name = file.filename().string();
        try {
            // As `cinema --scene FILE` loads it.
            templates.AllowFolder(Corpus);
            // Reading, parsing and instantiating all sit inside the try, so a refusal at any of
            // these stages counts.
            templates.InstantiateScene(templates.LoadFromText(name, ReadDataFile(file, name)));
            ADD_FAILURE() << name << " loaded";
        } catch (const LoadError& e) {
            const std::string message = e.what();
            const auto it = expected.find(name);
            if (it != expected.end()) {
                ++checked;
                // The leading ": " ties the match to the start of the part after a file name, so
                // the JSON path has to be complete from its first slash.
                EXPECT_NE(message.find(": " + it->second), std::string::npos) << message;
            }
            // The limit also holds for deeply nested input such as deep-arrays.json, whose JSON
            // path could otherwise fill the message.
            EXPECT_LT(message.size(), 400u) << message;
        }
    }
    // Without this count, a listed file that was removed or renamed would drop its message check
    // unnoticed.
    EXPECT_EQ(checked, expected.size());
    Resources::Reset();
}

TEST(HostileCorpus, EverySettingsFileIsRefused) {
    Project::RegisterGameTypes();
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("cinema-hostile-settings-" + std::to_string(::getpid()));
    size_t files = 0;
    for (const fs::path& file : Files(Corpus / "settings")) {
        // The root is emptied on every pass, so it holds a single settings file and a refusal can
        // come from that file alone.
        fs::remove_all(root);
        fs::create_directories(root / "settings");
        fs::copy_file(file, root / "settings" / file.filename());
        Resources::SetRoot(root);
        ++files;
        try {
            // Setting the root does not have to report the bad file; the refusal is accepted from
            // this call, which is inside the try.
            Resources::All();
            ADD_FAILURE() << file.filename() << " loaded";
        } catch (const LoadError& e) {
            // rfind with position 0 can match at index 0 only, so this is a starts-with check on
            // the path relative to the root.
            EXPECT_EQ(std::string(e.what()).rfind("settings/" + file.filename().string() + ": ", 0), 0u) << e.what();
        }
    }
    // An empty folder would run no pass of the loop and so report success; the minimum count rules
    // that out.
    EXPECT_GE(files, 6u);
    Resources::Reset();
    fs::remove_all(root);
}

} // namespace
