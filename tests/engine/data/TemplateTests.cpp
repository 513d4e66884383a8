/*
 * These tests write small JSON files into a temporary directory, load them as templates, scenes or
 * settings assets, and compare the resulting objects with the text. Loading a template gives an
 * inactive prototype, Instantiate makes the live copy, and most checks compare addresses to prove
 * that references lead into that copy. The component types declared first are registered by name
 * once for the suite, and loading depends on this because the JSON names them as strings.
 * Malformed input must raise LoadError and leave the scene as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/SceneEvent.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

struct Slot : Component {
    int index = 0;
    static void Reflect(Fields<Slot>& f) { f.Field("index", &Slot::index); }
};

struct STuning : SettingsAsset {
    float speed = 1;
    static void Reflect(Fields<STuning>& f) { f.Field("speed", &STuning::speed); }
};

// Not registered as a type of its own: it is reached through the entries list of Machine, so its
// Ref shows that references nested inside a list of structs are resolved too.
struct Entry {
    std::string label;
    Ref<SceneObject> object;
    static void Reflect(Fields<Entry>& f) {
        f.Field("label", &Entry::label);
        f.Field("object", &Entry::object);
    }
};

enum class Kind { Popcorn = 0, Cola = 1 };
} // namespace
// The specialization has to stand in a namespace that encloses Engine, so the unnamed namespace is
// closed before it and opened again after it.
template <> struct Engine::EnumNames<Kind> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, Kind> names[] = {{"Popcorn", Kind::Popcorn}, {"Cola", Kind::Cola}};
};
namespace {

// Carries many kinds of field the loader handles: plain values, enums, references, lists and an
// event. The defaults of interval, count, on, ease and kind differ from the values in kMachine, so
// a field the loader skipped would fail its check.
struct Machine : Component {
    float interval = 1.5f;
    int count = 2;
    bool on = true;
    std::string title;
    Vec3 offset{0.f};
    Color tint;
    Ease ease = Ease::Linear;
    Kind kind = Kind::Popcorn;
    Ref<SceneObject> itemTemplate;
    Ref<Slot> firstSlot;
    std::vector<Ref<SceneObject>> slots;
    std::vector<Entry> entries;
    Ref<STuning> tuning;
    SceneEvent onDone;
    // Not listed in Reflect, so JSON can't set it; a changed value shows that an operation really
    // ran on this instance.
    int pressed = 0;
    void Press() { ++pressed; }
    void Add(int n) { pressed += n; }

    static void Reflect(Fields<Machine>& f) {
        f.Field("interval", &Machine::interval).Range(0, 10).Header("Timing");
        f.Field("count", &Machine::count);
        f.Field("on", &Machine::on);
        f.Field("title", &Machine::title).Multiline();
        f.Field("offset", &Machine::offset);
        f.Field("tint", &Machine::tint);
        f.Field("ease", &Machine::ease);
        f.Field("kind", &Machine::kind);
        f.Field("itemTemplate", &Machine::itemTemplate);
        f.Field("firstSlot", &Machine::firstSlot);
        f.Field("slots", &Machine::slots);
        f.Field("entries", &Machine::entries);
        f.Field("tuning", &Machine::tuning);
        f.Field("onDone", &Machine::onDone);
        // Events in JSON name their operation by this string. A name that isn't registered here,
        // such as "Fly", makes the load fail.
        f.Operation("Press", &Machine::Press);
        f.Operation("Add", &Machine::Add);
    }
};

struct Woken : Component {
    // Static, so the count carries over from one test to the next; a test sets it to 0 just before
    // the calls it wants to count.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
};

class TemplateTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Registry::Register<Slot>("Slot");
        Registry::Register<Machine>("Machine");
        Registry::Register<Woken>("Woken");
        Registry::Register<STuning>("STuning");
    }
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        // Tests in one process reuse the name, which works because TearDown removes the directory.
        dir = std::filesystem::temp_directory_path() / ("cinema-templates-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "templates");
        std::filesystem::create_directories(dir / "settings");
        Write("templates/item.json", R"({"name": "Item", "components": [{"type": "Woken"}]})");
        Write("settings/Fast.json", R"({"type": "STuning", "speed": 9})");
        Resources::SetRoot(dir);
    }
    void TearDown() override {
        Resources::Reset();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load. It creates no directories: the parent of the path must exist.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

    std::filesystem::path dir;
    Scene scene;
    // Initialized from scene, so it must stay declared after it.
    Templates& templates = scene.System<Templates>();
};

// Reference paths start at the object tree's own root: "." is the root itself and "Slots/1" goes
// down by child names. The ease is given by name and the kind by number, so both spellings of an
// enum are covered.
const char* kMachine = R"({
  "name": "PopcornMachine", "position": [1, 0, 2], "rotation": [0, 90, 0],
  "components": [
    { "type": "BoxCollider", "isTrigger": true, "size": [2, 1, 2] },
    { "type": "Machine", "interval": 0.5, "count": 3, "on": false, "title": "Pop", "offset": [0, 1, 0],
      "tint": "#FF8000", "ease": "OutBack", "kind": 1, "itemTemplate": {"template": "templates/item.json"},
      "firstSlot": {"ref": "Slots/0"}, "slots": [{"ref": "Slots/0"}, {"ref": "Slots/1"}],
      "entries": [{"label": "a", "object": {"ref": "Slots/1"}}], "tuning": {"settings": "Fast"},
      "onDone": [{"target": {"ref": "."}, "component": "Machine", "operation": "Add", "argument": 4}] } ],
  "children": [ { "name": "Slots", "children": [
      { "name": "0", "position": [0, 1, 0], "components": [{"type": "Slot", "index": 0}] },
      { "name": "1", "position": [0.6, 1, 0], "components": [{"type": "Slot", "index": 1}] } ] } ] })";

TEST_F(TemplateTest, LoadsFieldsAndReferencesAndCopiesPointIntoTheCopy) {
    // The first argument names the text; this test writes no file called machine.json.
    SceneObject& proto = templates.LoadFromText("machine.json", kMachine);
    EXPECT_FALSE(proto.ActiveInHierarchy());
    EXPECT_EQ(scene.FindObjectOfType<Machine>(true), nullptr) << "prototypes are never found";

    // The position given here replaces the [1, 0, 2] of the file.
    SceneObject& copy = Instantiate(proto, Vec3(5, 0, 0), Math::Identity());
    auto* m = copy.GetComponent<Machine>();
    ASSERT_NE(m, nullptr);
    EXPECT_FLOAT_EQ(m->interval, 0.5f);
    EXPECT_EQ(m->count, 3);
    EXPECT_FALSE(m->on);
    EXPECT_EQ(m->title, "Pop");
    EXPECT_EQ(m->offset, Vec3(0, 1, 0));
    // The green byte of #FF8000 is 0x80, and 128 / 255 is about 0.502.
    EXPECT_NEAR(m->tint.g, 0.502f, 1e-3);
    EXPECT_EQ(m->ease, Ease::OutBack);
    EXPECT_EQ(m->kind, Kind::Cola);
    EXPECT_EQ(copy.GetTransform().Position(), Vec3(5, 0, 0));
    EXPECT_TRUE(copy.GetComponent<BoxCollider>()->IsTrigger());

    Transform* slot1 = copy.GetTransform().Find("Slots/1");
    ASSERT_NE(slot1, nullptr);
    ASSERT_EQ(m->slots.size(), 2u);
    EXPECT_EQ(m->slots[1].Get(), &slot1->Object()) << "references inside the copy point into the copy";
    EXPECT_EQ(m->entries[0].object.Get(), &slot1->Object());
    // The JSON has the same form as for an object reference, but a Ref to a component type
    // resolves to that component on the object found.
    EXPECT_EQ(m->firstSlot.Get(), copy.GetTransform().Find("Slots/0")->Object().GetComponent<Slot>());
    ASSERT_TRUE(m->tuning);
    EXPECT_FLOAT_EQ(m->tuning->speed, 9.f);

    // The template reference points at a prototype; copies of it wake.
    ASSERT_TRUE(m->itemTemplate);
    // Reset after the loads above, so the count covers the one Instantiate below; the item has a
    // single Woken.
    Woken::awakes = 0;
    Instantiate(*m->itemTemplate, &copy);
    EXPECT_EQ(Woken::awakes, 1);

    // The target "." must have become the copy: Add(4) takes its pressed from 0 to 4, while a call
    // on the prototype would leave it at 0.
    m->onDone.Invoke();
    EXPECT_EQ(m->pressed, 4);

    // Cloning a live object works the same way.
    SceneObject& second = Instantiate(copy);
    // The source's slots point into the first copy, so this holds only if cloning redirects them
    // once more.
    EXPECT_EQ(second.GetComponent<Machine>()->slots[0].Get(), &second.GetTransform().Find("Slots/0")->Object());
}

TEST_F(TemplateTest, NestedTemplatesTakeOverrides) {
    // The hall includes this file by its path, so it must be on disk before the hall is loaded.
    Write("templates/machine.json", kMachine);
    SceneObject& hall = templates.LoadFromText("hall.json", R"({
      "name": "Hall", "children": [
        { "template": "templates/machine.json", "name": "Left", "position": [-3, 0, 0],
          "override": { ".": { "Machine": { "count": 7 } }, "Slots/1": { "position": [0, 2, 0], "Slot": { "index": 5 } } } },
        { "template": "templates/machine.json", "name": "Right" } ] })");
    SceneObject& copy = Instantiate(hall);
    auto* left = copy.GetTransform().Find("Left");
    auto* right = copy.GetTransform().Find("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->Object().GetComponent<Machine>()->count, 7);
    // The override belongs to one inclusion: Left has 7 while Right keeps the 3 of the file.
    EXPECT_EQ(right->Object().GetComponent<Machine>()->count, 3);
    EXPECT_EQ(left->Find("Slots/1")->Object().GetComponent<Slot>()->index, 5);
    // Replaces the slot's own [0.6, 1, 0], whereas the "position" beside "template" places the
    // included root.
    EXPECT_EQ(left->Find("Slots/1")->LocalPosition(), Vec3(0, 2, 0));
    EXPECT_EQ(left->LocalPosition(), Vec3(-3, 0, 0));
    // "Slots/0" is still looked up from the included template's root, not from the hall's.
    EXPECT_EQ(left->Object().GetComponent<Machine>()->slots[0].Get(), &left->Find("Slots/0")->Object());
}

TEST_F(TemplateTest, SceneFilesBuildTheirRootsAwake) {
    // A leading "/" starts at the scene's roots instead of the object's own tree. A refers to B
    // before B appears in the list, so the order of roots must not matter.
    Write("scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Woken"}, {"type": "Machine",
        "slots": [{"ref": "/B"}], "firstSlot": {"ref": "/B/S"}}]}, {"name": "B", "children": [{"name": "S",
        "components": [{"type": "Slot"}]}]}]})");
    Woken::awakes = 0;
    auto roots = templates.LoadScene("scene.json");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_TRUE(roots[0]->ActiveInHierarchy());
    // Exactly one: the live object wakes, and nothing built on the way to it adds to the count.
    EXPECT_EQ(Woken::awakes, 1);
    EXPECT_EQ(scene.Find("B"), roots[1]);
    // References between roots point at the live objects, not at the scene file's prototypes.
    auto* m = roots[0]->GetComponent<Machine>();
    EXPECT_EQ(m->slots[0].Get(), roots[1]);
    EXPECT_EQ(m->firstSlot.Get(), roots[1]->GetTransform().Find("S")->Object().GetComponent<Slot>());
}

struct BadCase {
    const char* json;
    // The beginning of the expected error text, not all of it.
    const char* message;
};

TEST_F(TemplateTest, MalformedFilesAreRefusedWholeWithAClearMessage) {
    // Most messages give the file, the JSON path to the faulty value, then the field and what was
    // expected. List indexes count from 0, so /slots/1 is the second entry. A missing included
    // template is reported under its own file name.
    const BadCase cases[] = {
        {R"({"name": )", "bad.json: not valid JSON"},
        {R"([1, 2])", "bad.json: /: expected an object (one object tree), got [1,2]"},
        {R"({"name": "X", "colour": 1})", "bad.json: /colour: expected one of name"},
        {R"({"name": 5})", "bad.json: /name: field 'name': expected a string, got 5"},
        {R"({"components": [{"type": "Nope"}]})", "bad.json: /components/0: expected a registered component type, got \"Nope\""},
        {R"({"components": [{"type": "Machine", "interval": "fast"}]})",
         "bad.json: /components/0/interval: field 'interval' of Machine: expected a number, got \"fast\""},
        {R"({"components": [{"type": "Machine", "count": 1.5}]})",
         "bad.json: /components/0/count: field 'count' of Machine: expected an integer, got 1.5"},
        {R"({"components": [{"type": "Machine", "speed": 1}]})",
         "bad.json: /components/0/speed: field 'speed' of Machine: expected a field of Machine (there is no field 'speed')"},
        {R"({"components": [{"type": "Machine", "offset": [1, 2]}]})",
         "bad.json: /components/0/offset: field 'offset' of Machine: expected [x, y, z], got [1,2]"},
        {R"({"components": [{"type": "Machine", "ease": "Wobbly"}]})",
         "bad.json: /components/0/ease: field 'ease' of Machine: expected an ease name such as \"OutBack\" or its number"},
        {R"({"components": [{"type": "Machine", "firstSlot": {"ref": "Nowhere"}}]})",
         "bad.json: /components/0/firstSlot: field 'firstSlot' of Machine: expected a path to an object inside the file, got \"Nowhere\""},
        {R"({"children": [{"name": "S"}], "components": [{"type": "Machine", "firstSlot": {"ref": "S"}}]})",
         "bad.json: /components/0/firstSlot: field 'firstSlot' of Machine: expected an object with a Slot component at \"S\""},
        {R"({"components": [{"type": "Machine", "slots": [{"ref": "."}, 3]}]})",
         "bad.json: /components/0/slots/1: field 'slots' of Machine: expected {\"ref\": \"path\"}"},
        {R"({"components": [{"type": "Machine", "itemTemplate": {"template": "templates/missing.json"}}]})",
         "templates/missing.json: the file can't be read"},
        {R"({"components": [{"type": "Machine", "tuning": {"settings": "Slow"}}]})",
         "bad.json: /components/0/tuning: field 'tuning' of Machine: expected the name of a settings asset, got \"Slow\""},
        {R"({"components": [{"type": "Machine", "onDone": [{"target": null, "component": "Machine", "operation": "Fly"}]}]})",
         "bad.json: /components/0/onDone/0: field 'onDone' of Machine: expected an operation of Machine, got \"Fly\""},
        {R"({"template": "templates/item.json", "override": {"Lid": {"Slot": {}}}})",
         "bad.json: /override/Lid: field 'override': expected a path to an object inside the template, got \"Lid\""},
    };
    templates.Load("templates/item.json"); // a template a case includes stays loaded; load it up front
    for (const auto& c : cases) {
        // Both counts are taken afresh for each case, so a leftover is blamed on the case that
        // made it.
        const size_t before = scene.Roots().size();
        const size_t inContainer = templates.Container().Children().size();
        try {
            templates.LoadFromText("bad.json", c.json);
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const LoadError& e) {
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << "got: " << e.what();
        }
        EXPECT_EQ(scene.Roots().size(), before);
        EXPECT_EQ(templates.Container().Children().size(), inContainer) << "nothing half-loaded stays: " << c.json;
    }
}

TEST_F(TemplateTest, ATemplateThatIncludesItselfIsRefused) {
    // Following the inclusion would never end, so the load has to notice the cycle and throw.
    Write("templates/loop.json", R"({"children": [{"template": "templates/loop.json"}]})");
    EXPECT_THROW(templates.Load("templates/loop.json"), LoadError);
}

TEST_F(TemplateTest, SettingsAssetsLoadByTypeAndName) {
    // The "name" key wins over the file name: this asset is found as "Slowest". Fast.json has no
    // such key and goes by "Fast".
    Write("settings/Slow.json", R"({"type": "STuning", "name": "Slowest", "speed": 0.5})");
    // Makes the next lookup read the settings again with the new file among them; the root set in
    // SetUp stays in force.
    Resources::Reset();
    EXPECT_EQ(Resources::LoadAll<STuning>().size(), 2u);
    ASSERT_NE(Resources::Load<STuning>("Slowest"), nullptr);
    EXPECT_FLOAT_EQ(Resources::Load<STuning>("Slowest")->speed, 0.5f);
    auto copy = Resources::Clone(*Resources::Load<STuning>("Fast"));
    EXPECT_EQ(copy->name, "Fast");
    EXPECT_FLOAT_EQ(static_cast<STuning&>(*copy).speed, 9.f);

    Write("settings/Broken.json", R"({"type": "STuning", "speed": "x"})");
    Resources::Reset();
    try {
        // Reads all settings, so one malformed file makes the whole call throw.
        Resources::All();
        ADD_FAILURE() << "a malformed settings file was accepted";
    } catch (const LoadError& e) {
        // Compared in full, unlike the template messages above.
        EXPECT_EQ(std::string(e.what()), "settings/Broken.json: /speed: field 'speed' of STuning: expected a number, got \"x\"");
    }
}

TEST_F(TemplateTest, FieldAttributesAreKeptInTheRegistry) {
    const TypeInfo* info = Registry::Find("Machine");
    ASSERT_NE(info, nullptr);
    const FieldInfo* interval = info->FindField("interval");
    ASSERT_NE(interval, nullptr);
    EXPECT_EQ(interval->attributes.rangeMax, 10.f);
    EXPECT_EQ(interval->attributes.header, "Timing");
    EXPECT_TRUE(info->FindField("title")->attributes.multiline);
    // The type name is put together from the element type, with the vector written as List.
    EXPECT_EQ(info->FindField("slots")->typeName, "List<Ref<SceneObject>>");
}

} // namespace
