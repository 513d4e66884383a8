#pragma once
// The first-time tutorial of a fresh install: on the first level it shows one hint at a time in the
// tutorial panel and points a bobbing 3D arrow at the step's target (and, while the target is off screen,
// an arrow at the screen edge towards it). A step ends when the game shows it done, never on a timer:
//   TakeFilmRolls   the character carries a film roll (in its own stack, not a helper's)
//   LoadProjector   a projector has all its rolls (or its movie plays)
//   TakePopcorn     the character carries popcorn
//   ServeRow        a counter's needs are all met
//   CollectMoney    the wallet has grown since the step began
//   OpenRow         an unlock zone has opened since the step began
//   PayLevelZone    the level is won (a win ends the tutorial at whatever step it stands)
// Once finished or skipped it is stored in the key-value store (storageKey) and never shown again;
// deleting saved data brings it back at the next level start.
#include <string>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CheckpointPart.h"
#include "game/elements/StackType.h"
#include "game/player/PlayerStackOrderer.h"

namespace Project::Scripts::Feel {

enum class TutorialStep : int32_t {
    TakeFilmRolls = 0,
    LoadProjector,
    TakePopcorn,
    ServeRow,
    CollectMoney,
    OpenRow,
    PayLevelZone,
    Done
};

class TutorialGuide : public Engine::Component, public Core::CheckpointPart {
public:
    // One hint per step, in step order.
    std::vector<std::string> hints;
    Engine::Ref<Engine::Text> hintText;
    // The 3D arrow, pointing down at the target from arrowHeight above it.
    Engine::Ref<Engine::SceneObject> arrow;
    float arrowHeight = 2.6f;
    float bobHeight = 0.35f; // metres, up and down
    float bobSpeed = 4.f;    // radians a second
    // The 3D arrow goes while the character stands on the target's floor marking (it is there; what the
    // place shows above it, a counter's order, stays in sight).
    bool hideArrowWhenThere = false;
    // Shown at the screen edge while the target is off screen; its text turns to the arrow glyph towards it.
    Engine::Ref<Engine::RectTransform> edgeArrow;
    Engine::Ref<Engine::Text> edgeArrowText;
    // From the screen edges to the edge arrow's centre, in canvas reference units.
    float edgeMargin = 110.f;
    float edgeTopMargin = 480.f;
    std::string storageKey = "TutorialDone";

    TutorialStep Step() const { return _step; }
    bool IsShowing() const { return _step != TutorialStep::Done; }
    // Ends the tutorial for good (the skip button).
    void Skip();
    // Starts again from the first step unless it is stored as finished (after saved data was deleted).
    void Restart();
    // The target of the current step, or null (none in the level, or finished).
    Engine::SceneObject* Target() const;

    std::string CheckpointKey() const override { return "Tutorial"; }
    nlohmann::json SaveCheckpoint() const override;
    bool CheckCheckpoint(const nlohmann::json& state, std::string& error) const override;
    bool LoadCheckpoint(const nlohmann::json& state, std::string& error) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(Engine::Fields<TutorialGuide>& f);

private:
    void OnLevelReset();
    void OnZoneOpen() { ++_zonesOpened; }
    void OnLevelWin();
    void Begin(TutorialStep step);
    bool StepDone() const;
    Player::PlayerStackOrderer* CharacterStack() const;
    bool Carries(Elements::StackType type) const;
    void Hide();
    void ShowHint();
    void PlaceArrows();
    void HideArrows();

    TutorialStep _step = TutorialStep::Done;
    int32_t _moneyAtStepStart = 0;
    int _zonesOpened = 0;
    int _zonesAtStepStart = 0;
    float _bobTime = 0.f;
    // A step handed back by the level checkpoint stands against the level start of the same frame.
    int64_t _restoredFrame = -1;
    mutable Engine::Ref<Player::PlayerStackOrderer> _characterStack;
};

} // namespace Project::Scripts::Feel
