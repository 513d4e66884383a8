#pragma once
// One hall and its show cycle: call customers to every active counter; when the projector has its film
// rolls and every active counter has served its order, play the movie; when the video ends, send the
// customers out to pay, draw the next film need and, after a pause, call the next customers.
//
// A counter is active when its object and all its ancestors are (counters behind unbought unlock zones are
// not).
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/data/FieldRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/video/VideoPlayer.h"

namespace Project::Scripts::Elements {
class MoneyGeneratePoint;
}

namespace Project::Scripts::Areas {

class FilmRollDropArea;
class FoodDropArea;

class Cinema : public Engine::Component {
public:
    static constexpr const char* ReelPlayState = "Play";
    static constexpr const char* ReelStopState = "Stop";

    float waitAfterMovieEnds = 3.f;
    std::vector<Engine::Ref<FoodDropArea>> foodDropAreas;
    Engine::Ref<FilmRollDropArea> filmRollDropArea;
    Engine::Ref<Engine::SceneObject> blackScreen;
    Engine::Ref<Engine::VideoPlayer> moviePlayer;
    float waitBeforeCalls = 0.5f;
    Engine::Ref<Engine::SceneObject> moneyPaymentPoint;
    Engine::Ref<Elements::MoneyGeneratePoint> moneyGeneratePoint;
    Engine::Ref<Engine::Renderer> cinemaRoomRenderer;
    float roomTransparency = 0.35f;
    float fadeDuration = 0.6f;
    Engine::Ease fadeEase = Engine::Ease::InOutSine;
    Engine::Ref<Engine::Animator> filmRollAnimation;
    Engine::Ref<Engine::SceneObject> cinemaLight;

    bool IsVideoPlaying() const;

    void Start() override;
    void OnDestroy() override;

    // Called by the projector area and by each counter when its need is met; starts the movie once every
    // need of the hall is met.
    void OnNeedsComplete();

    void SetCinema();
    void StartMovie();
    void OnMovieEnd(Engine::VideoPlayer& source);
    void SendAllCustomers();
    Engine::Routine CallAllCustomersRoutine();
    Engine::Routine MovieEndsRoutine();

    static void Reflect(Engine::Fields<Cinema>& f);

private:
    static bool IsActive(const FoodDropArea& area);
    // Whether any seat of the counter is occupied (sent-off rows leave every seat empty).
    static bool HasCalledCustomers(const FoodDropArea& area);
    void FadeRoom(float alpha);
    void PlayReel(const char* state);

    // The video player whose end event this hall listens to.
    Engine::Ref<Engine::VideoPlayer> _listenedPlayer;
};

} // namespace Project::Scripts::Areas
