#pragma once
// The floor marking of a place the character stands at to use something (a counter, a projector, a
// supply pad, the trash, a price pad): an outline and a fill exactly the size of the object's trigger box,
// never beyond it, and an icon of what the place takes or gives. While the place wants something the
// character carries (food a counter's order still needs, film rolls for a projector that waits for them,
// anything for the trash, money for a price pad) the marking takes its highlight colour.
#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Player {
class PlayerStackOrderer;
}

namespace Project::Scripts::Feel {

class FloorMarking : public Engine::Component {
public:
    Engine::Color color{1.f, 1.f, 1.f, 1.f};              // outline
    Engine::Color fillColor{1.f, 1.f, 1.f, 0.25f};        // inside the outline
    Engine::Color highlightColor{1.f, 0.82f, 0.25f, 1.f}; // outline while wanted; the fill takes its hue
    float lineWidth = 0.1f;
    float lift = 0.05f; // top of the marking above the object's floor (above carpets)
    // The icon lies on the marking; a zero size draws none. Its offset is on the floor, from the
    // trigger's middle; the icon is kept inside the outline.
    Engine::PrimitiveShape iconShape = Engine::PrimitiveShape::Cylinder;
    Engine::Vec3 iconSize{0.f};
    Engine::Vec3 iconOffset{0.f};
    Engine::Color iconColor{0.2f, 0.24f, 0.31f, 1.f};

    void Start() override;
    void Update() override;

    // Whether the place wants something the character carries now.
    bool Wanted() const { return _wanted; }
    // The marking's floor rectangle in the object's space (min x, min z, max x, max z): the trigger
    // box's (zero without one).
    Engine::Vec4 Footprint() const;
    // Where the character stands to use `place`: the middle of its floor marking, else its position.
    static Engine::Vec3 MarkedPoint(const Engine::SceneObject& place);
    // Whether the floor point under `world` lies on the marking of `place` (false without one).
    static bool OnMarking(const Engine::SceneObject& place, const Engine::Vec3& world);

    static void Reflect(Engine::Fields<FloorMarking>& f);

private:
    const Engine::BoxCollider* Trigger() const;
    bool Wants();
    void Paint();
    Engine::Renderer& Piece(const char* name, Engine::PrimitiveShape shape, Engine::Vec3 size,
                            Engine::Vec3 at);

    Engine::Ref<Player::PlayerStackOrderer> _carrier;
    std::vector<Engine::Ref<Engine::Renderer>> _outline;
    Engine::Ref<Engine::Renderer> _fill;
    bool _wanted = false;
    bool _painted = false;
};

} // namespace Project::Scripts::Feel
