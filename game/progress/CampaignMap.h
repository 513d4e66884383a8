#pragma once
// The campaign screen behind the HUD's star button: the campaign's levels as a path, each won one with its
// best stars, the one being played marked, the ones ahead locked; the stars owned and to spend, and the
// perks' rows. Once the campaign is through, the levels go on in shuffled passes: the screen then names
// the pass and shows every level with its best stars, the one being played marked.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/Perks.h"

namespace Project::Scripts::Progress {

enum class NodeState { Won, Current, Locked };

// One level's spot on the path.
struct MapNode {
    Engine::Ref<Engine::Image> circle;
    Engine::Ref<Engine::Text> number;
    Engine::Ref<Engine::Text> stars;

    static void Reflect(Engine::Fields<MapNode>& f) {
        f.Field("circle", &MapNode::circle);
        f.Field("number", &MapNode::number);
        f.Field("stars", &MapNode::stars);
    }
};

class CampaignMap : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> panel;
    Engine::Ref<Perks> perks;
    // In campaign order; a node beyond the campaign's levels is hidden.
    std::vector<MapNode> nodes;
    Engine::Ref<Engine::Text> titleText;
    Engine::Ref<Engine::Text> starsText;
    Engine::Color wonColor{0.23f, 0.70f, 0.45f, 1.f};
    Engine::Color currentColor{1.f, 0.82f, 0.25f, 1.f};
    Engine::Color lockedColor{0.36f, 0.37f, 0.45f, 1.f};

    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->ActiveSelf(); }
    // How the level at `index` (campaign order) stands now.
    static NodeState StateOf(int index);
    // 1 for the campaign, 2 and up for the shuffled passes after it.
    static int Pass();

    void Start() override;
    void Update() override;

    static void Reflect(Engine::Fields<CampaignMap>& f);

private:
    void Refresh();
};

} // namespace Project::Scripts::Progress
