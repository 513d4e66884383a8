#pragma once
// The projector's area of a hall. Each show needs a random number of film rolls; the area takes film
// rolls off the stack until that many have landed, shows the number still to arrive on its badge, and
// reports completion to its hall.
//
// Drops overlap (a roll flies longer than the drop interval), so two counters are kept: the rolls that may
// still leave the stack (lowered at take-off) and the rolls that still have to land (lowered at landing,
// driving the label and completion).
#include "engine/ui/TextLabel.h"
#include "game/areas/DropArea.h"

namespace Project::Scripts::Areas {

class Cinema;

class FilmRollDropArea : public DropArea {
public:
    glm::ivec2 filmRollNeedInterval{1, 4};
    Engine::Ref<Engine::TextLabel> needsText;
    Engine::Ref<Engine::SceneObject> filmRollUIObject;
    Engine::Ref<Engine::SceneObject> rollDropPoint;

    // From the landing of the last needed roll until the next need is drawn.
    bool IsFilmRollComplete() const { return _isFilmRollComplete; }
    int32_t FilmRollNeed() const { return _filmRollNeed; }
    int32_t TempFilmRollNeed() const { return _tempFilmRollNeed; }
    Cinema* OwnerCinema() const { return _cinema.Get(); }

    void Start() override;

    // Draws a new need and opens the badge; called by the hall when it starts and after every movie.
    void SetFilmRollNeed();
    void CompleteFilmRoll();
    void UpdateFilmRollText();

    int32_t GetLastStackIndex(const Player::PlayerStackOrderer& stack) const override;
    Engine::Routine ProcessDrop(Engine::Ref<Player::PlayerStackOrderer> stack, int32_t stackIndex) override;

    static void Reflect(Engine::Fields<FilmRollDropArea>& f);

private:
    Engine::Ref<Cinema> _cinema;
    int32_t _filmRollNeed = 0;
    int32_t _tempFilmRollNeed = 0;
    bool _isFilmRollComplete = false;
};

} // namespace Project::Scripts::Areas
