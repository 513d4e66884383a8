#pragma once
// Points from the screen's edge at the station the player should go to next while it is out of view
// (the tutorial, while it shows, points on its own and this one stays hidden). The goal is found anew
// every frame by one rule: the goal kinds are tried in the order of `order`, and the first kind that has
// a station gives the goal, the one of its stations nearest to the character:
//   Pay     a price pad (row, hire or level zone) the wallet covers: it holds at least `affordShare` of
//           what the pad still asks; a pad that takes no money now (its hall's movie plays, or another
//           pad was stepped on first while none has opened yet) does not count
//   Serve   a counter whose open order wants food the character carries, or a projector waiting for
//           film rolls while the character carries one
//   Fetch   the supply (popcorn, cola, film rolls) of a kind the open orders and projectors want more
//           of than the character carries, while the stack has room
//   Trash   the trash, while the stack is full and nothing in it is wanted but something else is
// A station is in view while the middle of its floor marking is on screen below the covered top (the
// HUD bar). The pointer only draws: its objects are left out of the game's state (Engine::DrawOnly).
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::Player {
class PlayerStackOrderer;
}

namespace Project::Scripts::Feel {

enum class GoalKind : int32_t { Pay = 0, Serve, Fetch, Trash };

} // namespace Project::Scripts::Feel

template <> struct Engine::EnumNames<Project::Scripts::Feel::GoalKind> {
    using K = Project::Scripts::Feel::GoalKind;
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, K> names[] = {
        {"Pay", K::Pay}, {"Serve", K::Serve}, {"Fetch", K::Fetch}, {"Trash", K::Trash}};
};

namespace Project::Scripts::Feel {

class GoalPointer : public Engine::Component {
public:
    std::vector<GoalKind> order{GoalKind::Pay, GoalKind::Serve, GoalKind::Fetch, GoalKind::Trash};
    float affordShare = 1.f;
    // The arrow (a child of this object) and its glyph.
    Engine::Ref<Engine::RectTransform> arrow;
    Engine::Ref<Engine::Text> arrowText;
    // In canvas reference units: from the screen's sides and bottom, and from its top, to the arrow's
    // middle; the height of the screen's top that the HUD covers.
    float edgeMargin = 110.f;
    float edgeTopMargin = 300.f;
    float coveredTop = 0.f;

    // The station of the current goal, or null; `kind` is set to what the goal is.
    Engine::SceneObject* Goal(GoalKind* kind = nullptr) const;
    // Whether the arrow shows.
    bool IsPointing() const { return _pointing; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<GoalPointer>& f);

private:
    Engine::SceneObject* Find(GoalKind kind, const Player::PlayerStackOrderer& stack) const;
    void Hide();

    mutable Engine::Ref<Player::PlayerStackOrderer> _character;
    bool _pointing = false;
};

} // namespace Project::Scripts::Feel
