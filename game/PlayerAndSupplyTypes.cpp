/*
 * Registers what it takes to move a character about and supply it with items: the stackable items
 * and their truck, the player and camera components, the collecting and trash areas, and the path
 * and level managers. The halls and customers that receive those items are left to
 * RegisterCinemaTypes, and money to RegisterEconomyTypes. The static flag makes the first call do
 * the work and later ones return.
 */
#include "game/PlayerAndSupplyTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/cameras/CameraFraming.h"
#include "game/cameras/CameraMover.h"
#include "game/cameras/CameraTurner.h"
#include "game/customer/PathfinderManager.h"
#include "game/elements/Cola.h"
#include "game/elements/FilmRoll.h"
#include "game/elements/FilmRollTruck.h"
#include "game/elements/Popcorn.h"
#include "game/elements/Stackable.h"
#include "game/managers/LevelManager.h"
#include "game/player/CharacterPose.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/settings/SFilmRollCollectSettings.h"

namespace Project {

void RegisterPlayerAndSupplyTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The engine's types alone are brought in here; RegisterGameTypes goes through the Toolkit's
    // registration instead.
    Engine::RegisterEngineTypes();
    using Engine::Registry;
    using namespace Scripts;

    Registry::Register<Elements::Stackable>("Stackable");
    Registry::Register<Elements::FilmRoll>("FilmRoll");
    Registry::Register<Elements::Popcorn>("Popcorn");
    Registry::Register<Elements::Cola>("Cola");
    Registry::Register<Elements::FilmRollTruck>("FilmRollTruck");
    // Placed with the items and not in a settings group, as the economy list does with
    // SMoneySettings.
    Registry::Register<GameSettings::SFilmRollCollectSettings>("SFilmRollCollectSettings");

    Registry::Register<Player::PlayerAnimator>("PlayerAnimator");
    Registry::Register<Player::PlayerStackOrderer>("PlayerStackOrderer");
    Registry::Register<Player::PlayerMover>("PlayerMover");
    Registry::Register<Player::CharacterPose>("CharacterPose");
    Registry::Register<Cameras::CameraMover>("CameraMover");
    Registry::Register<Cameras::CameraFraming>("CameraFraming");
    Registry::Register<Cameras::CameraTurner>("CameraTurner");

    Registry::Register<Areas::PopcornCollectArea>("PopcornCollectArea");
    Registry::Register<Areas::ColaCollectArea>("ColaCollectArea");
    Registry::Register<Areas::FilmRollCollectArea>("FilmRollCollectArea");
    Registry::Register<Areas::TrashArea>("TrashArea");

    Registry::Register<Customer::PathfinderManager>("PathfinderManager");
    Registry::Register<Managers::LevelManager>("LevelManager");
    // Has no include of its own name, so it depends on what the other headers bring in.
    Registry::Register<Managers::LevelDebugKeys>("LevelDebugKeys");
}

} // namespace Project
