/*
 * Runs the tutorial as a chain of steps: level events start or end it, and each frame passes the
 * steps whose condition already holds, then shows the panel and places the arrows at the current
 * step's target. Every step is entered through Begin, which takes the money and zone counts that
 * later conditions compare against. Done doubles as the idle state, in which the frame update does
 * nothing. Once the storage key exists, neither a level start, a restart nor a checkpoint brings
 * the tutorial back.
 */
#include "game/feel/TutorialGuide.h"

#include "game/feel/EdgeArrow.h"
#include "game/feel/FloorMarking.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "game/areas/Cinema.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/core/EventBus.h"
#include "game/elements/Money.h"
#include "game/elements/MoneyGeneratePoint.h"
#include "game/feel/Preferences.h"
#include "game/managers/LevelManager.h"
#include "game/managers/UIManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/zones/LevelZone.h"

namespace Project::Scripts::Feel {

using Core::EventBus;
using Elements::StackType;
using Managers::PanelType;

namespace {

// Done is the last enumerator, so its value, 7, equals the number of real steps before it; a new
// step must go in ahead of Done to keep this true.
constexpr int StepCount = static_cast<int>(TutorialStep::Done);

// Gives the first active match in the scene's own order, not the nearest, or null. Each T has one
// static list that the next call for the same T refills.
template <class T> T* FirstActive(Engine::Scene& scene) {
    // Asked every frame; the list keeps its storage between calls.
    static std::vector<T*> found;
    scene.FindObjectsOfType(found);
    for (T* c : found)
        if (c->GetSceneObject().ActiveInHierarchy() && !c->GetSceneObject().DestroyRequested()) return c;
    return nullptr;
}

} // namespace

Player::PlayerStackOrderer* TutorialGuide::CharacterStack() const {
    // The character's own stack, never a helper's; looked up again once the level's character goes.
    if (!_characterStack || _characterStack->GetSceneObject().DestroyRequested() ||
        !_characterStack->GetSceneObject().ActiveInHierarchy()) {
        // Without a tagged character, or one without a stack, the reference stays null and the
        // search runs again on the next call.
        Engine::SceneObject* character = GetScene().FindWithTag("Player");
        _characterStack = character ? character->GetComponent<Player::PlayerStackOrderer>() : nullptr;
    }
    return _characterStack.Get();
}

bool TutorialGuide::Carries(StackType type) const {
    auto* stack = CharacterStack();
    // A missing character counts as carrying nothing, so the step waits instead of passing.
    return stack && stack->GetLastStackIndex(type) >= 0;
}

// Each handler added here has its match in OnDisable; zones opened while the component is disabled
// are not counted.
void TutorialGuide::OnEnable() {
    EventBus::OnLevelReset.Add(this, &TutorialGuide::OnLevelReset);
    EventBus::OnZoneOpen.Add(this, &TutorialGuide::OnZoneOpen);
    EventBus::OnLevelWin.Add(this, &TutorialGuide::OnLevelWin);
}

void TutorialGuide::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &TutorialGuide::OnLevelReset);
    EventBus::OnZoneOpen.Remove(this, &TutorialGuide::OnZoneOpen);
    EventBus::OnLevelWin.Remove(this, &TutorialGuide::OnLevelWin);
    HideArrows();
}

void TutorialGuide::OnLevelWin() {
    // Without the check, a win while the tutorial is hidden would store it as finished.
    if (IsShowing()) Skip();
}

void TutorialGuide::OnLevelReset() {
    // Only the first level of an install that has not finished it yet.
    const bool fresh = !Engine::Storage::HasKey(storageKey) &&
                       Engine::Storage::GetInt(Managers::LevelManager::PrefsLevelKey, 0) == 0;
    // A checkpoint loaded earlier in this frame has already begun its step, and starting over here
    // would lose it. In the opposite order nothing is needed, since the load then replaces the
    // first step.
    if (fresh && _restoredFrame == Engine::Time::FrameCount() && IsShowing()) return;
    if (fresh)
        Begin(TutorialStep::TakeFilmRolls);
    else
        Hide();
}

// Done is never entered as a step: it goes to Skip, so running past the last step and restoring
// Done both store the finish.
void TutorialGuide::Begin(TutorialStep step) {
    if (step == TutorialStep::Done) {
        Skip();
        return;
    }
    _step = step;
    _moneyAtStepStart = Player::PlayerMoney::CurrentMoney();
    _zonesAtStepStart = _zonesOpened;
    ShowHint();
}

void TutorialGuide::ShowHint() {
    const auto i = static_cast<size_t>(_step);
    if (hintText) hintText->text = i < hints.size() ? hints[i] : std::string();
}

void TutorialGuide::Skip() {
    // Only the key's presence is ever tested, not its value.
    Engine::Storage::SetInt(storageKey, 1);
    Hide();
}

// Unlike a level start, this does not ask which level is stored, so it also works on a later one.
void TutorialGuide::Restart() {
    if (!Engine::Storage::HasKey(storageKey)) Begin(TutorialStep::TakeFilmRolls);
}

// Stores nothing, so a fresh level start can still begin the tutorial again.
void TutorialGuide::Hide() {
    _step = TutorialStep::Done;
    Managers::UIManager::Instance().HidePanel(PanelType::Tutorial);
    HideArrows();
}

bool TutorialGuide::StepDone() const {
    Engine::Scene& scene = GetScene();
    switch (_step) {
    case TutorialStep::TakeFilmRolls:
        return Carries(StackType::FilmRoll);
    case TutorialStep::LoadProjector:
        // One projector is enough. A playing movie counts by itself, whatever the area then says
        // about its rolls.
        for (auto* area : scene.FindObjectsOfType<Areas::FilmRollDropArea>())
            if (area->IsFilmRollComplete() || (area->OwnerCinema() && area->OwnerCinema()->IsVideoPlaying()))
                return true;
        return false;
    case TutorialStep::TakePopcorn:
        return Carries(StackType::Popcorn);
    case TutorialStep::ServeRow:
        for (auto* area : scene.FindObjectsOfType<Areas::FoodDropArea>())
            if (area->IsNeedComplete()) return true;
        return false;
    case TutorialStep::CollectMoney:
        // Compares with the balance at the step's start, not with the lowest since: begun at 40
        // and spent down to 30, it passes only from 41.
        return Player::PlayerMoney::CurrentMoney() > _moneyAtStepStart;
    case TutorialStep::OpenRow:
        // A row opened ahead of the step's turn counts too: the level may have no other row zone left.
        return _zonesOpened > _zonesAtStepStart || Managers::LevelManager::Instance().IsZoneOpen();
    case TutorialStep::PayLevelZone:
        return false; // the win itself ends it
    case TutorialStep::Done:
        return false;
    }
    return false;
}

Engine::SceneObject* TutorialGuide::Target() const {
    Engine::Scene& scene = GetScene();
    auto object = [](auto* c) -> Engine::SceneObject* { return c ? &c->GetSceneObject() : nullptr; };
    switch (_step) {
    case TutorialStep::TakeFilmRolls:
        return object(FirstActive<Areas::FilmRollCollectArea>(scene));
    case TutorialStep::LoadProjector:
        return object(FirstActive<Areas::FilmRollDropArea>(scene));
    case TutorialStep::TakePopcorn:
        return object(FirstActive<Areas::PopcornCollectArea>(scene));
    case TutorialStep::ServeRow: {
        Areas::FoodDropArea* best = nullptr;
        for (auto* area : scene.FindObjectsOfType<Areas::FoodDropArea>()) {
            if (!area->GetSceneObject().ActiveInHierarchy()) continue;
            // The first active counter is the fallback, replaced once by the first that has seated
            // customers. With counts 0, 2 and 5 the second wins, as the number itself is not
            // compared.
            if (!best || (area->SitCustomerCount() > 0 && best->SitCustomerCount() == 0)) best = area;
        }
        return object(best);
    }
    case TutorialStep::CollectMoney: {
        auto* stack = CharacterStack();
        Elements::Money* nearest = nullptr;
        float best = 0.f;
        for (auto* money : scene.FindObjectsOfType<Elements::Money>()) {
            // Without a character there is no distance to measure, so all money is passed over and
            // the generate point becomes the target.
            if (money->GetSceneObject().DestroyRequested() || !stack) continue;
            const float d = glm::distance(money->GetTransform().Position(), stack->GetTransform().Position());
            // The comma keeps both assignments under the if, so the distance always belongs to the
            // chosen money.
            if (!nearest || d < best) nearest = money, best = d;
        }
        if (nearest) return &nearest->GetSceneObject();
        return object(FirstActive<Elements::MoneyGeneratePoint>(scene));
    }
    case TutorialStep::OpenRow:
        // Level zones are Zones too and must be left out here, as they are the target of the next
        // step.
        for (auto* zone : scene.FindObjectsOfType<Zones::Zone>())
            if (!dynamic_cast<Zones::LevelZone*>(zone) && zone->GetSceneObject().ActiveInHierarchy())
                return &zone->GetSceneObject();
        return nullptr;
    case TutorialStep::PayLevelZone:
        return object(FirstActive<Zones::LevelZone>(scene));
    case TutorialStep::Done:
        return nullptr;
    }
    return nullptr;
}

void TutorialGuide::Update() {
    if (_step == TutorialStep::Done) return;
    // Steps done ahead of their turn (popcorn taken before the rolls) pass one after another.
    while (_step != TutorialStep::Done && StepDone())
        Begin(static_cast<TutorialStep>(static_cast<int>(_step) + 1));
    // The loop may just have finished the tutorial and hidden the panel; going on would show it
    // again.
    if (_step == TutorialStep::Done) return;
    // The level change shows the joystick panel alone; the hint comes back with it.
    Managers::UIManager::Instance().ShowPanel(PanelType::Tutorial, false);
    PlaceArrows();
}

void TutorialGuide::HideArrows() {
    if (arrow) arrow->SetActive(false);
    if (edgeArrow) edgeArrow->GetSceneObject().SetActive(false);
}

void TutorialGuide::PlaceArrows() {
    Engine::SceneObject* target = Target();
    if (!target) {
        HideArrows();
        return;
    }
    _bobTime += Engine::Time::DeltaTime();
    // With the defaults the arrow swings between 2.25 and 2.95 above the marked point, about once
    // every 1.6 seconds.
    const float bob = Preferences::ReducedMotion() ? 0.f : bobHeight * std::sin(_bobTime * bobSpeed);
    // The edge arrow points at the target without the bob, so it stands still while the view does.
    const Engine::Vec3 point = FloorMarking::MarkedPoint(*target) + Engine::Vec3(0.f, arrowHeight, 0.f);
    if (arrow) {
        // With the option off the stack stays null, so the arrow shows wherever the character
        // stands.
        const auto* stack = hideArrowWhenThere ? CharacterStack() : nullptr;
        const bool there = stack && FloorMarking::OnMarking(*target, stack->GetTransform().Position());
        arrow->SetActive(!there);
        arrow->GetTransform().SetPosition(point + Engine::Vec3(0.f, bob, 0.f));
    }
    if (edgeArrow) PointFromScreenEdge(*edgeArrow, edgeArrowText.Get(), point, {edgeMargin, edgeTopMargin});
}

// The money and zone counts are not saved; loading takes them anew, so progress within a step
// starts over.
nlohmann::json TutorialGuide::SaveCheckpoint() const {
    return {{"step", static_cast<int>(_step)}};
}

bool TutorialGuide::CheckCheckpoint(const nlohmann::json& state, std::string& error) const {
    // The order matters: the key must be known to exist before it is read, and to be an integer
    // before it is converted.
    if (!state.is_object() || !state.contains("step") || !state["step"].is_number_integer()) {
        error = "expected an object with an integer \"step\"";
        return false;
    }
    const int step = state["step"].get<int>();
    if (step < 0 || step > StepCount) {
        error = "\"step\" " + std::to_string(step) + " is outside 0.." + std::to_string(StepCount);
        return false;
    }
    return true;
}

bool TutorialGuide::LoadCheckpoint(const nlohmann::json& state, std::string& error) {
    if (!CheckCheckpoint(state, error)) return false;
    // Not an error: the load succeeds and leaves the current step alone.
    if (Engine::Storage::HasKey(storageKey)) return true; // finished for good already
    Begin(static_cast<TutorialStep>(state["step"].get<int>()));
    _restoredFrame = Engine::Time::FrameCount();
    return true;
}

void TutorialGuide::Reflect(Engine::Fields<TutorialGuide>& f) {
    f.Field("hints", &TutorialGuide::hints);
    f.Field("hintText", &TutorialGuide::hintText);
    f.Field("arrow", &TutorialGuide::arrow);
    f.Field("arrowHeight", &TutorialGuide::arrowHeight);
    f.Field("bobHeight", &TutorialGuide::bobHeight);
    f.Field("bobSpeed", &TutorialGuide::bobSpeed);
    f.Field("hideArrowWhenThere", &TutorialGuide::hideArrowWhenThere);
    f.Field("edgeArrow", &TutorialGuide::edgeArrow);
    f.Field("edgeArrowText", &TutorialGuide::edgeArrowText);
    f.Field("edgeMargin", &TutorialGuide::edgeMargin);
    f.Field("edgeTopMargin", &TutorialGuide::edgeTopMargin);
    f.Field("storageKey", &TutorialGuide::storageKey);
    f.Operation("Skip", &TutorialGuide::Skip);
    f.Operation("Restart", &TutorialGuide::Restart);
}

} // namespace Project::Scripts::Feel
