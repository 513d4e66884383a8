#pragma once
// The tuning of the game's motion feedback, placed once in the main scene: the pop of an item landing on
// the stack or in a slot, the punch and count-up of the money display, the "+N" rising from it, the camera
// zoom on a win and the dust at the character's feet. Without it in the scene, or with reduced motion on,
// none of these play.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class GameJuice : public Engine::Component {
public:
    float popScale = 1.3f; // peak scale of a landing item
    float popDuration = 0.18f;
    float moneyPunchScale = 1.15f;
    float moneyPunchDuration = 0.2f;
    float moneyCountDuration = 0.4f; // the display counts up to a new balance over this time
    float floatRise = 140.f;         // canvas units the "+N" rises
    float floatDuration = 0.9f;
    float floatMergeWindow = 0.35f; // money arriving within this joins the last "+N"
    float winZoom = 0.12f;          // share of the field of view the camera zooms in on a win
    float winZoomDuration = 0.8f;
    float dustInterval = 0.12f; // seconds between two puffs while walking
    float dustMinSpeed = 1.f;   // metres a second
    int dustCount = 2;

    // The live tuning when motion effects should play, else null.
    static const GameJuice* Active();
    // Pops `item` about its current scale (nothing when inactive); answers Core::EventBus::OnItemLanded.
    static void Pop(Engine::SceneObject& item);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<GameJuice>& f);

private:
    void OnItemLanded(Engine::SceneObject& item);

    static inline Engine::Ref<GameJuice> _current;
};

} // namespace Project::Scripts::Feel
