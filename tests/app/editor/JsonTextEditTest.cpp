// Editing values inside hand-written JSON: only the changed value's bytes change.
#include <gtest/gtest.h>

#include "app/editor/JsonTextEdit.h"

namespace {

using nlohmann::json;

// Works on its own copy of the text and changes the first match; `what` must occur, since
// replacing at npos throws.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    return text.replace(text.find(what), what.size(), with);
}

// `pointer` is a JSON Pointer, and `after` is the exact text expected, spacing included.
struct EditCase {
    const char* name;
    std::string before, pointer;
    json value;
    std::string after;
};

TEST(JsonTextEdit, ChangesOnlyTheValue) {
    const std::string level =
        "{\n  \"name\": \"Level\",\n  \"children\": [\n    {\n      \"name\": \"Zone\",\n"
        "      \"position\": [\n        -1.5,\n        0,\n        -9.2\n      ]\n    }\n  ]\n}\n";
    // The array case passes all three numbers, yet only the 0 that became 2.25 may change. In a
    // pointer "~1" stands for a slash inside a key, so "/a~1b/c" is key "c" in "a/b". New keys
    // follow the layout around them. The last case sets 1.5 where the file says 1.50: equal values
    // leave the text alone.
    const EditCase cases[] = {
        {"a number", "{ \"a\": 1,  \"b\":   60 , \"c\": [1] }", "/b", 75,
         "{ \"a\": 1,  \"b\":   75 , \"c\": [1] }"},
        {"an array keeps its lines", level, "/children/0/position", json{-1.5, 2.25, -9.2},
         Replace(level, "        0,\n", "        2.25,\n")},
        {"a string with escapes", R"({"t": "say \"hi\"", "u": 1})", "/u", 2,
         R"({"t": "say \"hi\"", "u": 2})"},
        {"a key with a slash", R"({"a/b": {"c": true}})", "/a~1b/c", false, R"({"a/b": {"c": false}})"},
        {"a new key on its own line", level, "/children/0/active", false,
         Replace(level, "        -9.2\n      ]\n", "        -9.2\n      ],\n      \"active\": false\n")},
        {"a new key on one line", "{\"a\": 1}", "/b", "x", "{\"a\": 1, \"b\": \"x\"}"},
        {"a new key in an empty object", "{ \"o\": {} }", "/o/k", 3, "{ \"o\": {\"k\": 3} }"},
        {"an unchanged value", "{\"a\":  1.50}", "/a", 1.5, "{\"a\":  1.50}"},
    };
    for (const EditCase& c : cases) {
        std::string text = c.before, error;
        EXPECT_TRUE(App::SetJsonValue(text, c.pointer, c.value, error)) << c.name << ": " << error;
        EXPECT_EQ(text, c.after) << c.name;
        // Reads the value back through the same pointer, so the edited text must also parse.
        EXPECT_EQ(json::parse(text).at(json::json_pointer(c.pointer)), c.value) << c.name;
    }
}

// A missing last key is added, as the cases above show, but a missing key on the way there is an
// error. Index 2 fails on a list of two, whose elements are 0 and 1.
TEST(JsonTextEdit, RefusesPathsThatLeadNowhere) {
    struct Case {
        std::string text, pointer, message;
    } cases[] = {
        {"{\"a\": 1", "/a", "not valid JSON"},
        {"{\"a\": {}}", "/b/c", "no key 'b'"},
        {"{\"a\": [1, 2]}", "/a/2", "no element 2"},
        {"{\"a\": 1}", "/a/b", "not an object"},
    };
    for (const Case& c : cases) {
        std::string text = c.text, error;
        EXPECT_FALSE(App::SetJsonValue(text, c.pointer, 5, error)) << c.pointer;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(text, c.text) << "a refused edit leaves the text as it was";
    }
}

TEST(JsonTextEdit, FloatsAreWrittenShort) {
    // Widened to double, 0.1f is about 0.10000000149 and would be written with all those digits.
    EXPECT_EQ(App::ShortFloats(json(static_cast<double>(0.1f))).dump(), "0.1");
    // Lists are handled element by element; integers and strings pass through unchanged.
    EXPECT_EQ(App::ShortFloats(json{static_cast<double>(4.2f), 1, "x"}).dump(), "[4.2,1,\"x\"]");
}

} // namespace
