/*
 * Fills the field registry with the types a hall needs: the hall itself, its drop areas, the
 * chairs, the customers and their order badge. A static flag lets only the first call through, and
 * the engine's types go in before these. RegisterGameTypes lists the same names under a flag of
 * its own, so neither function knows whether the other has run.
 */
#include "game/CinemaTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "game/areas/Cinema.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/customer/CustomerAnimator.h"
#include "game/customer/CustomerManager.h"
#include "game/customer/CustomerMover.h"
#include "game/elements/Chair.h"
#include "game/ui/CustomerNeedsPresenter.h"

namespace Project {

void RegisterCinemaTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::RegisterEngineTypes();
    using Engine::Registry;
    Registry::Register<Scripts::Areas::Cinema>("Cinema");
    Registry::Register<Scripts::Areas::FilmRollDropArea>("FilmRollDropArea");
    Registry::Register<Scripts::Areas::FoodDropArea>("FoodDropArea");
    Registry::Register<Scripts::Elements::Chair>("Chair");
    Registry::Register<Scripts::Customer::CustomerMover>("CustomerMover");
    Registry::Register<Scripts::Customer::CustomerAnimator>("CustomerAnimator");
    Registry::Register<Scripts::Customer::CustomerManager>("CustomerManager");
    Registry::Register<Scripts::UI::CustomerNeedsPresenter>("CustomerNeedsPresenter");
}

} // namespace Project
