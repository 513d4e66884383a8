/*
 * Draws a need for film rolls, takes that many off the stack and tells the parent hall when the
 * last one lands. Drawing sets two equal counters; a drop lowers one before its flight and the
 * other after it, so overlapping drops can't take too many. The label shows the landing counter.
 */
#include "game/areas/FilmRollDropArea.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/areas/Cinema.h"

namespace Project::Scripts::Areas {

using Elements::StackType;

void FilmRollDropArea::Reflect(Engine::Fields<FilmRollDropArea>& f) {
    f.Field("filmRollNeedInterval", &FilmRollDropArea::filmRollNeedInterval);
    f.Field("needsText", &FilmRollDropArea::needsText);
    f.Field("filmRollUIObject", &FilmRollDropArea::filmRollUIObject);
    f.Field("rollDropPoint", &FilmRollDropArea::rollDropPoint);
}

void FilmRollDropArea::Start() {
    _cinema = GetComponentInParent<Cinema>();
    // A need of 0 is never completed (completion is tested at a landing), so its hall would never play.
    if (filmRollNeedInterval.x < 1)
        Engine::Log::Warning("FilmRollDropArea '" + GetSceneObject().Name() +
                             "': filmRollNeedInterval can draw a need of 0, which never completes");
}

void FilmRollDropArea::SetFilmRollNeed() {
    _isFilmRollComplete = false;
    // The upper bound is exclusive: the default interval of 1 and 4 draws 1, 2 or 3.
    const int32_t need = Engine::Random::Range(filmRollNeedInterval.x, filmRollNeedInterval.y);
    _filmRollNeed = need;
    _tempFilmRollNeed = need;
    if (filmRollUIObject) filmRollUIObject->SetActive(true);
    UpdateFilmRollText();
}

void FilmRollDropArea::CompleteFilmRoll() {
    _isFilmRollComplete = true;
    if (_cinema) _cinema->OnNeedsComplete();
}

void FilmRollDropArea::UpdateFilmRollText() {
    if (needsText) needsText->text = std::to_string(_filmRollNeed);
}

int32_t FilmRollDropArea::GetLastStackIndex(const Player::PlayerStackOrderer& stack) const {
    return stack.GetLastStackIndex(StackType::FilmRoll);
}

Engine::Routine FilmRollDropArea::ProcessDrop(Engine::Ref<Player::PlayerStackOrderer> stack, int32_t stackIndex) {
    // Zero here means enough rolls have left the stack, though some may still be flying. With a
    // need of 2, two drops bring this counter to 0 and a third ends without taking a roll; the
    // landings then count 2, 1, 0 and the last completes the need.
    if (_tempFilmRollNeed == 0 || !stack) co_return;
    --_tempFilmRollNeed;
    Engine::SceneObject& target = rollDropPoint ? *rollDropPoint : GetSceneObject();
    co_await stack->DropLastStackRoutine(stackIndex, target, true);
    --_filmRollNeed;
    if (_filmRollNeed == 0) {
        CompleteFilmRoll();
        if (filmRollUIObject) filmRollUIObject->SetActive(false);
    }
    UpdateFilmRollText();
}

} // namespace Project::Scripts::Areas
