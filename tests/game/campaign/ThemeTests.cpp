// The campaign's tiers of levels (one, two, three halls) each wear a look of their own.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Parses a fresh copy of the level file on each call. A file that can't be opened leaves a failed
// stream, so the parse throws and the test fails there.
Json Level(int n) {
    std::ifstream in(std::string(CINEMA_ASSETS_DIR) + "/levels/level" + std::to_string(n) + ".json");
    return Json::parse(in);
}

// Returns the first direct child with that name, as a reference into the node passed in, so the
// caller must keep that node alive. A missing child throws, which names it in the failure.
const Json& Child(const Json& node, const std::string& name) {
    for (const Json& c : node.at("children"))
        if (c.value("name", "") == name) return c;
    throw std::runtime_error("no child " + name);
}

// The ordering exists for comparison only: two themes are equal when neither is less than the
// other, which covers all five fields at once.
struct Theme {
    std::string floor, tiles, carpet, seat, music;
    bool operator<(const Theme& o) const {
        return std::tie(floor, tiles, carpet, seat, music) <
               std::tie(o.floor, o.tiles, o.carpet, o.seat, o.music);
    }
};

Theme ThemeOf(const Json& level) {
    Theme t;
    t.floor = Child(level, "Floor").at("components").at(1).at("color");
    t.tiles = Child(level, "FloorPattern").at("children").at(0).at("components").at(0).at("color");
    // Only the first hall in the list is read. In a level with several halls, the carpet and seats
    // of the later ones are not compared.
    for (const Json& c : level.at("children"))
        if (c.value("template", "") == "templates/hall.json") {
            const Json& o = c.at("override");
            t.carpet = o.at("Carpet").at("MeshRenderer").at("color");
            t.seat = o.at("Row0/Chair0/Model/Cushion").at("MeshRenderer").at("materials").at(0);
            break;
        }
    // A level without this component leaves the music empty, which the test rejects for the first
    // level of a tier.
    for (const Json& c : level.at("components"))
        if (c.at("type") == "LevelMusic") t.music = c.at("music");
    return t;
}

TEST(Themes, LevelsOfATierShareALookAndEveryTierHasItsOwn) {
    // First and last level of each tier, both included: for {4, 7}, level 4 is the reference and
    // 5, 6 and 7 are compared with it.
    const int tiers[3][2] = {{1, 3}, {4, 7}, {8, 12}};
    std::set<std::string> floors, tiles, carpets, seats, musics;
    for (const auto& tier : tiers) {
        const Theme first = ThemeOf(Level(tier[0]));
        for (int n = tier[0] + 1; n <= tier[1]; ++n) {
            SCOPED_TRACE(n);
            const Theme t = ThemeOf(Level(n));
            EXPECT_FALSE(first < t || t < first);
        }
        EXPECT_FALSE(first.music.empty());
        // Each tier adds one value per set, so a set ends with three entries only if no two tiers
        // share that value.
        floors.insert(first.floor);
        tiles.insert(first.tiles);
        carpets.insert(first.carpet);
        seats.insert(first.seat);
        musics.insert(first.music);
    }
    // Told apart at a glance: every one of these differs between every two tiers.
    for (const auto* set : {&floors, &tiles, &carpets, &seats, &musics})
        EXPECT_EQ(set->size(), 3u);
}

} // namespace
