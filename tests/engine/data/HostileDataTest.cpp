// Hostile data files are refused whole, with the loader's usual message, in bounded time and memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/data/DataFile.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"

using namespace Engine;

namespace {

// The values are explicit because data may give the number instead of the name: 1 is read as
// Light, while 7 and -1 are refused.
enum class Shade { Dark = 0, Light = 1 };

} // namespace
// A specialization must stand in a namespace that encloses Engine's template, so the unnamed
// namespace is closed before it and opened again after. It has to come before Crate, whose Reflect
// uses a Shade field. The refusal of a bad value lists these names with their numbers.
template <> struct Engine::EnumNames<Shade> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, Shade> names[] = {{"Dark", Shade::Dark}, {"Light", Shade::Light}};
};
namespace {

// Has one field for each kind of value the refusals are about: two integer widths, a float, an
// enumeration, a list and a reference to another object. The tests quote the field names in the
// expected messages, so renaming one means changing those too.
struct Crate : Component {
    int32_t limit = 1;
    int16_t small = 0;
    float speed = 1;
    Shade shade = Shade::Dark;
    std::vector<int32_t> sizes;
    Ref<SceneObject> target;
    static void Reflect(Fields<Crate>& f) {
        f.Field("limit", &Crate::limit).Min(0);
        f.Field("small", &Crate::small);
        f.Field("speed", &Crate::speed);
        f.Field("shade", &Crate::shade);
        // On a list the minimum holds for each element, not for the length: [3, 0] is refused with
        // "got 0".
        f.Field("sizes", &Crate::sizes).Min(1);
        f.Field("target", &Crate::target);
    }
};

// The settings counterpart of Crate, without OnlyOneOfItsType, so several files of this type may
// stand side by side.
struct SCrateSettings : SettingsAsset {
    int32_t count = 0;
    float weight = 0;
    static void Reflect(Fields<SCrateSettings>& f) {
        f.Field("count", &SCrateSettings::count).Min(0);
        f.Field("weight", &SCrateSettings::weight);
    }
};

// A type the game reaches as the one asset of its type.
struct SOnlySettings : SettingsAsset {
    int32_t count = 0;
    // Makes a second file of this type an error for the whole set of settings.
    bool OnlyOneOfItsType() const override { return true; }
    static void Reflect(Fields<SOnlySettings>& f) { f.Field("count", &SOnlySettings::count); }
};

// Repeats the opening text, puts the inner text in the middle and repeats the closing text:
// Nested(2, "[", "1", "]") gives "[[1]]". An empty closing text gives data that is never closed.
std::string Nested(size_t depth, const std::string& open, const std::string& inner, const std::string& close) {
    std::string s;
    // This is the exact final length, so the million-level cases grow the string without
    // reallocating.
    s.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i) s += open;
    s += inner;
    for (size_t i = 0; i < depth; ++i) s += close;
    return s;
}

// Gives every test a fresh folder on disk with an assets folder inside it, a file just outside the
// assets, and a scene whose Templates does the loading. Tests write their files with paths
// relative to the outer folder, so "assets/..." is inside the root and anything else is outside.
class HostileDataTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before the first test, since the registered types serve all
    // tests.
    static void SetUpTestSuite() {
        Registry::Register<Crate>("Crate");
        Registry::Register<SCrateSettings>("SCrateSettings");
        Registry::Register<SOnlySettings>("SOnlySettings");
    }
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir = std::filesystem::temp_directory_path() / ("cinema-hostile-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "assets" / "templates");
        std::filesystem::create_directories(dir / "assets" / "settings");
        // Lies beside the assets folder, not in it. It is a valid template, so a refusal can only
        // come from where it is.
        Write("outside.json", R"({"name": "Outside"})");
        Resources::SetRoot(dir / "assets");
    }
    void TearDown() override {
        // Lets go of the loaded settings before the folder they came from is deleted.
        Resources::Reset();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

    // The message of the refusal; a load that succeeds fails the test.
    std::string Refusal(const std::string& text) {
        // Remembers how many objects the container holds, so that a refused load can be shown to
        // have removed whatever it had built before it met the bad value.
        const size_t inContainer = templates.Container().Children().size();
        try {
            templates.LoadFromText("bad.json", text);
        } catch (const LoadError& e) {
            EXPECT_EQ(templates.Container().Children().size(), inContainer) << "nothing half-loaded stays";
            return e.what();
        }
        // Quotes only the first 200 characters, as some inputs are millions long. The empty string
        // returned afterwards matches no expected message, so the caller's check fails as well.
        ADD_FAILURE() << "accepted: " << text.substr(0, 200);
        return "";
    }

    std::filesystem::path dir;
    // The scene must be declared before the templates reference, because members are initialized
    // in the order of declaration and the reference is taken from the scene.
    Scene scene;
    Templates& templates = scene.System<Templates>();
};

// Pairs an input with the beginning of the message it must cause; the tests compare only that
// beginning, so a case may leave out the rest.
struct HostileCase {
    std::string json;
    std::string message; // the start of the refusal
};

TEST_F(HostileDataTest, ValuesOutsideTheirTypeAreRefused) {
    // The numbers are picked to overflow one step at a time. 1e400 is too large even for a double,
    // so the parser refuses it; 1e39 fits a double but not a float, whose largest value is about
    // 3.4e38. 4294967306 is 2^32 + 10 and would turn into 10 if cut to 32 bits.
    // 18446744073709551615 is 2^64 - 1, which would read as -1 if taken as signed.
    const HostileCase cases[] = {
        {R"({"components": [{"type": "Crate", "speed": 1e400}]})", "bad.json: not valid JSON at /components/0/speed: "},
        {R"([1, 1e400])", "bad.json: not valid JSON at /1: "},
        {R"({"components": [{"type": "Crate", "speed": 1e39}]})",
         "bad.json: /components/0/speed: field 'speed' of Crate: expected a number within the range of a float, got 1e+39"},
        {R"({"position": [0, -1e39, 0]})", "bad.json: /position: field 'position': expected [x, y, z]"},
        {R"({"components": [{"type": "Crate", "limit": 4294967306}]})",
         "bad.json: /components/0/limit: field 'limit' of Crate: expected an integer from -2147483648 to 2147483647, got 4294967306"},
        {R"({"components": [{"type": "Crate", "small": 40000}]})",
         "bad.json: /components/0/small: field 'small' of Crate: expected an integer from -32768 to 32767"},
        {R"({"components": [{"type": "Crate", "limit": 18446744073709551615}]})",
         "bad.json: /components/0/limit: field 'limit' of Crate: expected an integer from"},
        {R"({"components": [{"type": "Crate", "limit": -5}]})",
         "bad.json: /components/0/limit: field 'limit' of Crate: expected a value of at least 0, got -5"},
        {R"({"components": [{"type": "Crate", "sizes": [3, 0]}]})",
         "bad.json: /components/0/sizes: field 'sizes' of Crate: expected a value of at least 1, got 0"},
        {R"({"components": [{"type": "Crate", "shade": 7}]})",
         "bad.json: /components/0/shade: field 'shade' of Crate: expected one of the values of the enumeration (Dark = 0, Light = 1), got 7"},
        {R"({"components": [{"type": "Crate", "shade": -1}]})", "bad.json: /components/0/shade: field 'shade' of Crate: expected one of"},
        {R"({"components": [{"type": "Crate", "shade": "Dim"}]})", "bad.json: /components/0/shade: field 'shade' of Crate: expected one of"},
        {R"({"components": [{"type": "BoxCollider", "size": [1, 2, 3], "size": [1, 2, 3]}]})",
         "bad.json: /components/0/size: the key \"size\" appears twice"},
        {R"({"name": "A", "name": "B"})", "bad.json: /name: the key \"name\" appears twice"},
        {R"({"children": [{"name": "A"}], "components": [{"type": "Crate", "target": {"ref": "../A"}}]})",
         "bad.json: /components/0/target: field 'target' of Crate: expected a path to an object inside the file, got \"../A\""},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal(c.json);
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // that the message starts with the expected text.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got: " << message;
    }
    // Within range, the same fields still load.
    SceneObject& ok = templates.LoadFromText(
        "ok.json", R"({"components": [{"type": "Crate", "limit": 0, "small": -32768, "speed": 3e38, "shade": 1, "sizes": [1]}]})");
    const Crate& crate = *ok.GetComponent<Crate>();
    // Values right at or near the limits: -32768 is the lowest 16-bit integer and 3e38 lies just
    // under the largest float.
    EXPECT_EQ(crate.small, -32768);
    EXPECT_EQ(crate.shade, Shade::Light);
    EXPECT_FLOAT_EQ(crate.speed, 3e38f);
}

TEST_F(HostileDataTest, DeepNestingIsRefusedWithAShortMessage) {
    // The depth is reached in different ways: plain arrays, a list inside a component's field,
    // nested children, and a million brackets that are never closed. The last must be refused for
    // its depth before the missing end is noticed.
    const std::string cases[] = {
        Nested(10'000, "[", "", "]"),
        Nested(1'000'000, "[", "", "]"),
        R"({"components": [{"type": "Crate", "sizes": )" + Nested(10'000, "[", "1", "]") + "}]}",
        Nested(20'000, R"({"children": [)", R"({"name": "leaf"})", "]}"),
        Nested(1'000'000, "[", "", ""), // never closed
    };
    for (const auto& text : cases) {
        const std::string message = Refusal(text);
        EXPECT_NE(message.find("nested deeper than " + std::to_string(kMaxDataDepth) + " levels"), std::string::npos)
            << message.substr(0, 300);
        // The place of the error is a path that grows with the depth, so the message would be very
        // long if it were quoted whole.
        EXPECT_LT(message.size(), 300u) << "quotes only an excerpt";
    }
    // The cap leaves room for ordinary trees.
    EXPECT_NO_THROW(templates.LoadFromText("deep.json", Nested(40, R"({"children": [)", R"({"name": "leaf"})", "]}")));
}

// The limit's boundary: 128 levels of arrays or objects are read, one more is refused.
TEST_F(HostileDataTest, ExactlyOneHundredAndTwentyEightLevelsOfNestingLoad) {
    // Arrays and objects count alike, and the innermost one counts even when empty: 127 arrays
    // around "[]" make 128 levels, 128 around "{}" make 129. The number inside is not a level.
    const struct {
        const char* name;
        std::string text;
        bool loads;
    } cases[] = {
        {"128 arrays", Nested(128, "[", "1", "]"), true},
        {"129 arrays", Nested(129, "[", "1", "]"), false},
        {"128 objects", Nested(128, R"({"a": )", "1", "}"), true},
        {"129 objects", Nested(129, R"({"a": )", "1", "}"), false},
        {"an empty array at the 128th level", Nested(127, "[", "[]", "]"), true},
        {"an empty object at the 129th level", Nested(128, "[", "{}", "]"), false},
    };
    for (const auto& c : cases) {
        std::string message;
        try {
            ParseData("nested.json", c.text);
        } catch (const LoadError& e) {
            message = e.what();
        }
        // An empty message stands for a load that did not throw. Any other error in a case that
        // should load is shown as its text.
        if (c.loads) {
            EXPECT_EQ(message, "") << c.name;
        } else {
            EXPECT_NE(message.find("nested deeper than 128 levels"), std::string::npos) << c.name << ": " << message;
        }
    }
}

// The quick look at a file's root (the level list's check at start) refuses what the full read refuses,
// with the same message, and keeps the root's members with their arrays and objects left empty.
TEST_F(HostileDataTest, TheQuickLookAtARootRefusesWhatTheFullReadRefuses) {
    // Most faults lie below the root's own members or after the root, where a look that merely
    // skipped nested content would miss them: a key repeated deep inside, a syntax error in a
    // child, too many levels, and text after the end.
    const std::string texts[] = {
        R"({"name": "a", "children": [{"components": [{"type": "Crate", "a": 1, "a": 2}]}]})",
        R"({"name": "a", "name": "b"})",
        R"({"name": "a", "children": [{"name": "b"}, 2,)",
        R"({"children": [[1], {"x": tru}]})",
        Nested(129, R"({"a": )", "1", "}"),
        Nested(129, "[", "1", "]"),
        "[1, 2] 3",
        "",
    };
    for (const std::string& text : texts) {
        std::string full, quick;
        try {
            ParseData("level.json", text);
        } catch (const LoadError& e) {
            full = e.what();
        }
        try {
            ParseDataRoot("level.json", text);
        } catch (const LoadError& e) {
            quick = e.what();
        }
        // Without this check, two readers that both accepted the text would leave two empty
        // strings and pass as equal.
        EXPECT_NE(full, "") << text.substr(0, 80);
        EXPECT_EQ(quick, full) << text.substr(0, 80);
    }
    // "children" and "override" keep their kind but lose their content, while the plain values,
    // null among them, are kept as they are.
    EXPECT_EQ(ParseDataRoot("level.json", R"({"name": "Level3", "children": [{"name": "Hall"}], "tag": null,
                                             "override": {"Hall": {}}, "active": true})"),
              nlohmann::json({{"name", "Level3"},
                              {"children", nlohmann::json::array()},
                              {"tag", nullptr},
                              {"override", nlohmann::json::object()},
                              {"active", true}}));
    // A root that is neither an object nor an array is returned as it is.
    EXPECT_EQ(ParseDataRoot("n.json", "3.5"), nlohmann::json(3.5));
}

TEST_F(HostileDataTest, MessagesQuoteOnlyAnExcerptOfABadValue) {
    // Builds a list of 100,001 ones where a single number is expected. The data is well formed, so
    // only the field's type is wrong.
    std::string huge = R"({"components": [{"type": "Crate", "speed": [)";
    for (int i = 0; i < 100'000; ++i) huge += "1,";
    huge += "1]}]}";
    const std::string message = Refusal(huge);
    EXPECT_NE(message.find("expected a number, got [1,1,1"), std::string::npos) << message;
    // The bound covers the whole message, with file name, place and excerpt together.
    EXPECT_LT(message.size(), 200u);
    // 100 levels are under the limit of 128, so the text parses and Excerpt has a deep value to
    // cut short.
    EXPECT_EQ(Excerpt(ParseData("x", Nested(100, "[", "", "]")), 20), "[[[[[[[[[[[[[[[[[...");
}

TEST_F(HostileDataTest, TemplatePathsStayInsideTheAssetsFolder) {
    // Reading /dev/zero never comes to an end, so the path has to be refused before the file is
    // opened for reading.
    std::filesystem::create_symlink("/dev/zero", dir / "assets" / "templates" / "zero.json");
    // The link's own path looks as if it were inside the assets; only following it shows that it
    // leads out.
    std::filesystem::create_symlink(dir / "outside.json", dir / "assets" / "templates" / "link.json");
    // Goes through the ways out: an absolute path, an empty one, ".." at the start and in the
    // middle, and links. The plain "templates" is inside but is a folder, which has a message of
    // its own. The last case shows that a template named in a component's field obeys the same
    // rule.
    const HostileCase cases[] = {
        {R"({"template": "/dev/zero"})", "bad.json: /template: field 'template': expected a path relative to the assets folder, got \"/dev/zero\""},
        {R"({"template": ""})", "bad.json: /template: field 'template': expected a path relative to the assets folder"},
        {R"({"template": "../outside.json"})", "bad.json: /template: field 'template': expected a path inside the assets folder, got \"../outside.json\""},
        {R"({"template": "templates/../../outside.json"})", "bad.json: /template: field 'template': expected a path inside the assets folder"},
        {R"({"template": "templates/link.json"})", "bad.json: /template: field 'template': expected a path inside the assets folder"},
        {R"({"template": "templates/zero.json"})", "bad.json: /template: field 'template': expected a path inside the assets folder"},
        {R"({"template": "templates"})", "bad.json: /template: field 'template': expected the path of a template file, got \"templates\", which is not a regular file"},
        {R"({"components": [{"type": "Crate", "target": {"template": "../outside.json"}}]})",
         "bad.json: /components/0/target: field 'target' of Crate: expected a path inside the assets folder"},
    };
    for (const auto& c : cases) {
        const std::string message = Refusal(c.json);
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << "got: " << message;
    }
    // Load called directly, without a file that names the path, refuses the same way.
    EXPECT_THROW(templates.Load("/dev/zero"), LoadError);
    EXPECT_THROW(templates.Load("../outside.json"), LoadError);

    // A folder allowed beside the assets (that of a scene given by path) may hold templates too.
    templates.AllowFolder(dir);
    // The path is the one refused above. It still leads to the file beside the assets, but that
    // file now lies in an allowed folder.
    EXPECT_EQ(templates.LoadFromText("scene.json", R"({"template": "../outside.json"})").Name(), "Outside");
}

TEST_F(HostileDataTest, TemplatesThatMultiplyAreRefusedByTheObjectLimit) {
    // Eight files, each holding ten copies of the next: 10^8 objects if nothing stopped it.
    for (int level = 0; level < 8; ++level) {
        // Levels 0 to 6 name the next file ten times and level 7 holds ten plain leaves, so each
        // level multiplies the count by ten.
        std::string children;
        for (int i = 0; i < 10; ++i)
            children += std::string(i ? ", " : "") +
                        (level == 7 ? R"({"name": "leaf"})" : R"({"template": "templates/t)" + std::to_string(level + 1) + R"(.json"})");
        Write("assets/templates/t" + std::to_string(level) + ".json", R"({"name": "T", "children": [)" + children + "]}");
    }
    std::string message;
    try {
        templates.LoadFromText("bad.json", R"({"template": "templates/t0.json"})");
        ADD_FAILURE() << "10^8 objects loaded";
    } catch (const LoadError& e) {
        message = e.what();
    }
    // The message has to name the limit, so the load ended at the count and not for some other
    // reason, such as a missing file.
    EXPECT_NE(message.find("expected at most " + std::to_string(kMaxLoadObjects) + " objects made by one load"), std::string::npos)
        << message;
    // A file below the limit loads, and the count starts again with each load.
    EXPECT_NO_THROW(templates.Load("templates/t5.json"));
    // t5 makes ten t6, a hundred t7 and a thousand leaves, about 1,100 objects, in this load as in
    // the one before.
    EXPECT_NO_THROW(templates.LoadFromText("again.json", R"({"children": [{"template": "templates/t5.json"}]})"));
}

TEST_F(HostileDataTest, AFileAboveTheSizeCapIsRefusedBeforeItIsRead) {
    const auto path = dir / "assets" / "templates" / "big.json";
    { std::ofstream(path) << "{}"; }
    // Extends the two bytes "{}" with zeros to one byte over the cap, the smallest size that must
    // be refused.
    std::filesystem::resize_file(path, kMaxDataFileBytes + 1); // sparse: costs no disk
    try {
        templates.Load("templates/big.json");
        ADD_FAILURE() << "a file above the cap loaded";
    } catch (const LoadError& e) {
        // Compares the whole message: it must name the size. Had the content been parsed, the zero
        // bytes after "{}" would have been the complaint instead.
        EXPECT_EQ(std::string(e.what()), "templates/big.json: the file is " + std::to_string(kMaxDataFileBytes + 1) +
                                             " bytes, more than the limit of " + std::to_string(kMaxDataFileBytes));
    }
}

// Repeats the main refusals for settings files, which are loaded through Resources and not
// Templates. The messages begin with the file's path relative to the assets folder.
TEST_F(HostileDataTest, SettingsFilesAreRefusedTheSameWay) {
    const HostileCase cases[] = {
        {R"({"type": "SCrateSettings", "weight": 1e400})", "settings/S.json: not valid JSON at /weight: "},
        {R"({"type": "SCrateSettings", "weight": 1e39})", "settings/S.json: /weight: field 'weight' of SCrateSettings: expected a number within"},
        {R"({"type": "SCrateSettings", "count": 4294967306})", "settings/S.json: /count: field 'count' of SCrateSettings: expected an integer from"},
        {R"({"type": "SCrateSettings", "count": -1})", "settings/S.json: /count: field 'count' of SCrateSettings: expected a value of at least 0"},
        {R"({"type": "SCrateSettings", "count": 1, "count": 2})", "settings/S.json: /count: the key \"count\" appears twice"},
        {Nested(1'000'000, "[", "", "]"), "settings/S.json: /0/0/0/0"},
    };
    for (const auto& c : cases) {
        // Every case overwrites the same file, so the set holds just the one under test.
        Write("assets/settings/S.json", c.json);
        // Drops what was loaded before, so that All() reads the rewritten file.
        Resources::Reset();
        try {
            Resources::All();
            ADD_FAILURE() << "accepted: " << c.json.substr(0, 100);
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << "got: " << e.what();
        }
    }
}

// Settings files are confined to the assets folder like templates: a link that leads out is refused, one
// that stays inside is read.
TEST_F(HostileDataTest, SettingsFilesStayInsideTheAssetsFolder) {
    const auto settings = dir / "assets" / "settings";
    std::filesystem::create_directories(dir / "assets" / "more");
    Write("assets/more/inside.json", R"({"type": "SCrateSettings", "count": 3})");
    // A relative link is resolved from the folder it lies in, so this one leads from settings to
    // assets/more and stays inside the assets.
    std::filesystem::create_symlink("../more/inside.json", settings / "inside.json");
    // Shows that links as such are accepted; it also proves that the folder loads before a bad
    // link is added.
    EXPECT_EQ(Resources::All().size(), 1u);
    // The targets are an ordinary file just outside the assets, a system file and a device without
    // an end. All must get the same message, which names the link and not its target.
    const struct {
        const char* name;
        std::filesystem::path target;
    } cases[] = {
        {"out.json", dir / "outside.json"}, {"passwd.json", "/etc/passwd"}, {"zero.json", "/dev/zero"}};
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.target, settings / c.name);
        Resources::Reset();
        try {
            Resources::All();
            ADD_FAILURE() << c.name << " was read";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "settings/" + std::string(c.name) +
                          ": expected a file inside the assets folder, it leads out of it");
        }
        // Check() applies the same rule as the look-up, so it must refuse the link as well.
        EXPECT_THROW(Resources::Check(), LoadError) << c.name;
        // One bad file refuses the whole set, so the link has to go before the next case adds its
        // own.
        std::filesystem::remove(settings / c.name);
    }
}

// Of a type the game reaches as its one asset a second file refuses the whole set, naming both files, at the
// first look-up and when the files are checked again; nothing of the refused set stays loaded. Types that
// may have several keep loading them.
TEST_F(HostileDataTest, ASecondFileOfAOneOnlyTypeRefusesTheSet) {
    Write("assets/settings/a.json", R"({"type": "SOnlySettings", "count": 1})");
    Write("assets/settings/b.json", R"({"type": "SCrateSettings"})");
    Write("assets/settings/c.json", R"({"type": "SCrateSettings"})");
    // The starting point: one SOnlySettings and two SCrateSettings load together, so the refusal
    // below comes from the fourth file alone.
    EXPECT_EQ(Resources::LoadAll<SOnlySettings>().size(), 1u);
    EXPECT_EQ(Resources::LoadAll<SCrateSettings>().size(), 2u);
    Write("assets/settings/d.json", R"({"type": "SOnlySettings", "count": 2})");
    // The files are named in the order of their names, a.json before d.json, and the text is
    // compared whole.
    const std::string message = "settings/a.json and settings/d.json are both SOnlySettings, of which there "
                                "may be one only; remove one of them";
    // Two rounds, so that the refusal is shown to come back with the same message when the set is
    // read anew.
    for (int look = 0; look < 2; ++look) {
        Resources::Reset();
        try {
            Resources::All();
            ADD_FAILURE() << "the set was loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), message);
        }
    }
    try {
        Resources::Check();
        ADD_FAILURE() << "the check passed";
    } catch (const LoadError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
    std::filesystem::remove(dir / "assets" / "settings" / "d.json");
    // There is no Reset() before this look-up, so the refused attempts must have left nothing
    // loaded. The three files that remain are a.json, b.json and c.json.
    EXPECT_EQ(Resources::All().size(), 3u) << "the next look-up reads the set from the start";
}

} // namespace
