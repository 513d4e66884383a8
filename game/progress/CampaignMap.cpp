/*
 * Draws campaign progress from the completed-level count, the level being played and the star
 * records. Open shows the panel and fills it, and Update redraws it each frame while it is open,
 * so the screen keeps no progress of its own. Refresh pairs nodes with level names by index and
 * asks StateOf for each used node's look and Pass for the title.
 */
#include "game/progress/CampaignMap.h"

#include "engine/storage/Storage.h"
#include "game/managers/LevelManager.h"
#include "game/progress/CampaignStars.h"
#include "game/progress/Stars.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Progress {

using Managers::LevelManager;
using Toolkit::TransformExtensions;

void CampaignMap::Reflect(Engine::Fields<CampaignMap>& f) {
    f.Field("panel", &CampaignMap::panel);
    f.Field("perks", &CampaignMap::perks);
    f.Field("nodes", &CampaignMap::nodes);
    f.Field("titleText", &CampaignMap::titleText);
    f.Field("starsText", &CampaignMap::starsText);
    f.Field("wonColor", &CampaignMap::wonColor);
    f.Field("currentColor", &CampaignMap::currentColor);
    f.Field("lockedColor", &CampaignMap::lockedColor);
    f.Operation("Open", &CampaignMap::Open);
    f.Operation("Close", &CampaignMap::Close);
}

// With 10 levels a later pass has 9: 10 to 18 completed levels give pass 2, and the 19th starts
// pass 3.
int CampaignMap::Pass() {
    const int levels = static_cast<int>(LevelManager::Instance().levels.size());
    const int completed = LevelManager::CompletedLevels();
    // Requiring two levels also keeps the division below from dividing by zero.
    if (levels < 2 || completed < levels) return 1;
    // Every pass after the campaign leaves the opening level out.
    return 2 + (completed - levels) / (levels - 1);
}

// With 3 levels completed during the campaign, indexes 0 to 2 are won, 3 is current and the rest
// are locked. Afterwards nothing is locked. The index must lie inside the level list, because the
// second half uses it unchecked; Refresh passes only indexes that have a name.
NodeState CampaignMap::StateOf(int index) {
    LevelManager& manager = LevelManager::Instance();
    const int completed = LevelManager::CompletedLevels();
    const int levels = static_cast<int>(manager.levels.size());
    if (completed < levels) {
        if (index < completed) return NodeState::Won;
        return index == completed ? NodeState::Current : NodeState::Locked;
    }
    // In the shuffled passes the completed count no longer tells which level is on, so the playing
    // object is matched by name.
    const Engine::SceneObject* playing = manager.GetCurrentLevelObject();
    const auto& level = manager.levels[static_cast<size_t>(index)];
    return playing && level && playing->Name() == level.Name() ? NodeState::Current : NodeState::Won;
}

void CampaignMap::Start() {
    TransformExtensions::SafeHide(panel);
}

void CampaignMap::Open() {
    TransformExtensions::SafeShow(panel);
    Refresh();
}

void CampaignMap::Close() {
    TransformExtensions::SafeHide(panel);
}

void CampaignMap::Update() {
    // A perk bought on the screen changes the stars to spend.
    if (IsOpen()) Refresh();
}

void CampaignMap::Refresh() {
    const std::vector<std::string> names = CampaignStars::LevelNames();
    for (size_t i = 0; i < nodes.size(); ++i) {
        MapNode& node = nodes[i];
        // A node without a level gets its circle hidden and is otherwise left alone.
        const bool used = i < names.size();
        if (node.circle) {
            if (used)
                TransformExtensions::Show(node.circle->GetSceneObject());
            else
                TransformExtensions::Hide(node.circle->GetSceneObject());
        }
        if (!used) continue;
        const NodeState state = StateOf(static_cast<int>(i));
        if (node.circle)
            node.circle->color = state == NodeState::Won       ? wonColor
                                 : state == NodeState::Current ? currentColor
                                                               : lockedColor;
        if (node.number)
            node.number->text = state == NodeState::Locked
                                    ? "<color=#FFFFFF80>" + std::to_string(i + 1) + "</color>"
                                    : std::to_string(i + 1);
        // Locked levels get an empty text, which also clears glyphs left from an earlier redraw.
        if (node.stars)
            node.stars->text = state == NodeState::Locked ? "" : StarGlyphs(StarRecord::Best(names[i]));
    }
    const int pass = Pass();
    if (titleText) titleText->text = pass == 1 ? "CAMPAIGN" : "PASS " + std::to_string(pass);
    if (starsText) {
        // Each level is worth up to 3 stars, so 10 levels with 14 owned and 5 spent read "14 of
        // 30" and "9 to spend". Without a perks reference all owned stars count as free to spend.
        const int owned = StarRecord::Total(names);
        starsText->text = "<color=#FFD23F>\u2605</color> " + std::to_string(owned) + " of " +
                          std::to_string(3 * static_cast<int>(names.size())) + "   " +
                          std::to_string(perks ? perks->AvailableStars() : owned) + " to spend";
    }
}

} // namespace Project::Scripts::Progress
