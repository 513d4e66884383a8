/*
 * Runs a hall through repeating rounds. Start calls customers to one counter after another and
 * asks for a film roll; OnNeedsComplete then starts the movie once the roll and the food of every
 * active counter are there. The video player's loopPointReached leads to OnMovieEnd, which
 * restores the room, sends the customers off, resets the needs and, after a pause, begins the next
 * calls. Counters whose objects are inactive are left out of every one of these steps.
 */
#include "game/areas/Cinema.h"

#include "engine/audio/Sound.h"
#include "engine/tween/Fades.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/core/GameSoundNames.h"
#include "game/core/Helpers.h"
#include "game/customer/PathfinderManager.h"
#include "game/elements/Chair.h"
#include "game/elements/MoneyGeneratePoint.h"

namespace Project::Scripts::Areas {

using Customer::PathfinderManager;

void Cinema::Reflect(Engine::Fields<Cinema>& f) {
    f.Field("waitAfterMovieEnds", &Cinema::waitAfterMovieEnds);
    f.Field("foodDropAreas", &Cinema::foodDropAreas);
    f.Field("filmRollDropArea", &Cinema::filmRollDropArea);
    f.Field("blackScreen", &Cinema::blackScreen);
    f.Field("moviePlayer", &Cinema::moviePlayer);
    f.Field("waitBeforeCalls", &Cinema::waitBeforeCalls);
    f.Field("moneyPaymentPoint", &Cinema::moneyPaymentPoint);
    f.Field("moneyGeneratePoint", &Cinema::moneyGeneratePoint);
    f.Field("cinemaRoomRenderer", &Cinema::cinemaRoomRenderer);
    f.Field("roomTransparency", &Cinema::roomTransparency).Range(0, 1);
    f.Field("fadeDuration", &Cinema::fadeDuration);
    f.Field("fadeEase", &Cinema::fadeEase);
    f.Field("filmRollAnimation", &Cinema::filmRollAnimation);
    f.Field("cinemaLight", &Cinema::cinemaLight);
}

bool Cinema::IsVideoPlaying() const {
    return moviePlayer && moviePlayer->IsPlaying();
}

bool Cinema::IsActive(const FoodDropArea& area) {
    return area.GetSceneObject().ActiveInHierarchy();
}

// One occupied chair is enough for the whole counter to count as called; empty entries in the list
// are passed over.
bool Cinema::HasCalledCustomers(const FoodDropArea& area) {
    for (const auto& chair : area.chairs)
        if (chair && chair->CurrentCustomer()) return true;
    return false;
}

void Cinema::Start() {
    SetCinema();
    if (moviePlayer) {
        moviePlayer->loopPointReached.Add(this, &Cinema::OnMovieEnd);
        // Remembers the player actually subscribed to, so OnDestroy unsubscribes from that one
        // even if the moviePlayer field has changed since.
        _listenedPlayer = moviePlayer;
    }
    for (const auto& area : foodDropAreas)
        if (area) area->SetChairMoneyPositions(moneyPaymentPoint, moneyGeneratePoint);
}

void Cinema::OnDestroy() {
    // The player may outlive the hall when it is not one of its children.
    if (_listenedPlayer) _listenedPlayer->loopPointReached.Remove(this, &Cinema::OnMovieEnd);
}

void Cinema::SetCinema() {
    PathfinderManager::Instance().RescanArea();
    StartRoutine(CallAllCustomersRoutine());
    if (filmRollDropArea) filmRollDropArea->SetFilmRollNeed();
}

Engine::Routine Cinema::CallAllCustomersRoutine() {
    // A copy: the list is editor data and could be changed while the routine waits.
    const std::vector<Engine::Ref<FoodDropArea>> areas = foodDropAreas;
    for (const auto& area : areas) {
        // Checked when the counter's turn comes, so one that opens during an earlier wait is still
        // called in this pass.
        if (!area || !IsActive(*area)) continue;
        // A counter whose zone opened it in the pause after the movie has called its customers already; a
        // second call would put new customers on its seats and leave the first ones sitting there for good.
        if (HasCalledCustomers(*area)) continue;
        area->CallCustomersToChairs();
        // Skipped counters cost no time. With a wait of 0.5 and the middle one of three inactive,
        // the calls come at 0 and 0.5 and the rescan at 1.
        co_await Utils::Helpers::GetWait(waitBeforeCalls);
    }
    PathfinderManager::Instance().RescanArea();
}

void Cinema::OnNeedsComplete() {
    // Roll and food may be finished in either order; the call that finds both complete starts the
    // movie.
    if (!filmRollDropArea || !filmRollDropArea->IsFilmRollComplete()) return;
    int activeCount = 0;
    for (const auto& area : foodDropAreas) {
        if (!area || !IsActive(*area)) continue;
        ++activeCount;
        if (!area->IsNeedComplete()) return;
    }
    // Without an active counter the loop finds nothing incomplete, and the roll alone must not
    // start a movie for an empty hall.
    if (activeCount > 0) StartMovie();
}

void Cinema::StartMovie() {
    if (blackScreen) blackScreen->SetActive(false);
    if (moviePlayer) {
        // The object was hidden at the end of the last movie, which stopped the player and reset
        // its time. If playOnAwake starts it on activation, the Play() below finds it playing and
        // returns.
        moviePlayer->GetSceneObject().SetActive(true);
        moviePlayer->Play();
    }
    FadeRoom(roomTransparency);
    PlayReel(ReelPlayState);
    if (cinemaLight) cinemaLight->SetActive(true);
    Engine::Sound::Raise(Core::SoundNames::MovieStarted);
}

void Cinema::OnMovieEnd(Engine::VideoPlayer&) {
    if (cinemaLight) cinemaLight->SetActive(false);
    PlayReel(ReelStopState);
    FadeRoom(0.f);
    if (blackScreen) blackScreen->SetActive(true);
    // Hiding the player stops it without raising loopPointReached, so this handler is not entered
    // again.
    if (moviePlayer) moviePlayer->GetSceneObject().SetActive(false);
    SendAllCustomers();
    if (filmRollDropArea) filmRollDropArea->SetFilmRollNeed();
    for (const auto& area : foodDropAreas)
        if (area && IsActive(*area)) area->SetNeedComplete(false);
    StartRoutine(MovieEndsRoutine());
}

void Cinema::SendAllCustomers() {
    for (const auto& area : foodDropAreas)
        if (area && IsActive(*area)) area->SendCustomersToLeavePoint();
}

Engine::Routine Cinema::MovieEndsRoutine() {
    // By the end of this pause the old customers must be off the chairs: a counter that still has
    // one is skipped and gets no new call this round.
    co_await Utils::Helpers::GetWait(waitAfterMovieEnds);
    StartRoutine(CallAllCustomersRoutine());
}

// Used both ways: to roomTransparency when the movie starts and back to 0 when it ends. Without a
// renderer the fade is left out and the round goes on.
void Cinema::FadeRoom(float alpha) {
    if (!cinemaRoomRenderer) return;
    Engine::Tweens::Fade(cinemaRoomRenderer->GetMaterial(), cinemaRoomRenderer->GetSceneObject(), alpha,
                         fadeDuration)
        .SetEase(fadeEase);
}

void Cinema::PlayReel(const char* state) {
    if (filmRollAnimation) filmRollAnimation->Play(state);
}

} // namespace Project::Scripts::Areas
