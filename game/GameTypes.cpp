/*
 * Builds the full table of names through which the game's data files reach C++ types, then hands
 * the boot step to the engine's startup list. One guarded function does it all: the Toolkit's
 * registration comes first, bringing the engine's types with it, and the game's own types follow
 * folder by folder. The smaller functions for the campaign, cinema, economy, feel, player and
 * progress types are not called from here; their entries are repeated. A new type therefore goes
 * into this list and, where it belongs to such a group, into that list as well.
 */
#include "game/GameTypes.h"

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Startup.h"
#include "game/areas/Cinema.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/cameras/CameraFraming.h"
#include "game/cameras/CameraMover.h"
#include "game/cameras/CameraTurner.h"
#include "game/core/BootStrapper.h"
#include "game/customer/CustomerAnimator.h"
#include "game/customer/CustomerManager.h"
#include "game/customer/CustomerMover.h"
#include "game/customer/PathfinderManager.h"
#include "game/elements/Chair.h"
#include "game/elements/Cola.h"
#include "game/elements/FilmRoll.h"
#include "game/elements/FilmRollTruck.h"
#include "game/elements/Money.h"
#include "game/elements/MoneyGeneratePoint.h"
#include "game/elements/MoneyModel.h"
#include "game/elements/Popcorn.h"
#include "game/elements/Stackable.h"
#include "game/feel/FloorMarking.h"
#include "game/feel/FocusPause.h"
#include "game/feel/FootDust.h"
#include "game/feel/GameJuice.h"
#include "game/feel/GameSounds.h"
#include "game/feel/GoalPointer.h"
#include "game/feel/LevelMusic.h"
#include "game/feel/MoneyDisplayJuice.h"
#include "game/feel/ScalePop.h"
#include "game/feel/SettingsPanel.h"
#include "game/feel/TutorialGuide.h"
#include "game/feel/WinZoom.h"
#include "game/managers/Analytics.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/managers/LevelManager.h"
#include "game/managers/UIManager.h"
#include "game/player/CharacterPose.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/progress/AwayEarnings.h"
#include "game/progress/CampaignMap.h"
#include "game/progress/CampaignStars.h"
#include "game/progress/PerkButton.h"
#include "game/progress/Perks.h"
#include "game/progress/Stars.h"
#include "game/settings/SFilmRollCollectSettings.h"
#include "game/settings/SMoneySettings.h"
#include "game/staff/Helper.h"
#include "game/staff/HireZone.h"
#include "game/ui/CustomerNeedsPresenter.h"
#include "game/ui/LevelProgressPresenter.h"
#include "game/ui/MoneyPresenter.h"
#include "game/ui/UnlockMoneyPresenter.h"
#include "game/ui/WinSummary.h"
#include "game/ui/ZoneNamePresenter.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/LevelZone.h"
#include "game/zones/Zone.h"
#include "game/zones/ZoneGate.h"
#include "toolkit/ToolkitTypes.h"

namespace Project {

// The game's list of the types its data names, by folder. Each type declares its fields in its own static
// Reflect.
void RegisterGameTypes() {
    // The flag covers the startup entry at the end as well as the types, so a second call cannot
    // add the boot step twice. It is a plain bool without a lock, so calls must not overlap on
    // several threads.
    static bool done = false;
    if (done) return;
    done = true;
    // The group functions call Engine::RegisterEngineTypes directly; this one goes through the
    // Toolkit, whose types the full game needs too.
    Toolkit::RegisterToolkitTypes(); // the engine's types first, then the Toolkit's
    using Engine::Registry;
    using namespace Scripts;

    // areas
    Registry::Register<Areas::Cinema>("Cinema");
    // A Cinema refers to both kinds of drop area through its filmRollDropArea and foodDropAreas
    // fields, so data for a hall uses these names together.
    Registry::Register<Areas::FilmRollDropArea>("FilmRollDropArea");
    Registry::Register<Areas::FoodDropArea>("FoodDropArea");
    // The common base Area has no entry: its HandleTriggerEnter is pure virtual, so no object of
    // it can exist. Each concrete area needs its own line.
    Registry::Register<Areas::PopcornCollectArea>("PopcornCollectArea");
    Registry::Register<Areas::ColaCollectArea>("ColaCollectArea");
    Registry::Register<Areas::FilmRollCollectArea>("FilmRollCollectArea");
    Registry::Register<Areas::TrashArea>("TrashArea");
    // cameras
    Registry::Register<Cameras::CameraMover>("CameraMover");
    Registry::Register<Cameras::CameraFraming>("CameraFraming");
    Registry::Register<Cameras::CameraTurner>("CameraTurner");
    // customer
    Registry::Register<Customer::CustomerMover>("CustomerMover");
    Registry::Register<Customer::CustomerAnimator>("CustomerAnimator");
    Registry::Register<Customer::CustomerManager>("CustomerManager");
    // Halls reach this one through its static Instance() and not through a field of their own.
    Registry::Register<Customer::PathfinderManager>("PathfinderManager");
    // elements
    Registry::Register<Elements::Stackable>("Stackable");
    Registry::Register<Elements::FilmRoll>("FilmRoll");
    Registry::Register<Elements::Popcorn>("Popcorn");
    Registry::Register<Elements::Cola>("Cola");
    Registry::Register<Elements::FilmRollTruck>("FilmRollTruck");
    // Chairs hang on a food drop area's chairs list; a hall looks through that list to see whether
    // customers have been called already.
    Registry::Register<Elements::Chair>("Chair");
    Registry::Register<Elements::Money>("Money");
    Registry::Register<Elements::MoneyGeneratePoint>("MoneyGeneratePoint");
    Registry::Register<Elements::MoneyModel>("MoneyModel");
    // feel
    Registry::Register<Feel::GameSounds>("GameSounds");
    Registry::Register<Feel::LevelMusic>("LevelMusic");
    Registry::Register<Feel::TutorialGuide>("TutorialGuide");
    Registry::Register<Feel::SettingsPanel>("SettingsPanel");
    Registry::Register<Feel::FocusPause>("FocusPause");
    Registry::Register<Feel::GameJuice>("GameJuice");
    Registry::Register<Feel::ScalePop>("ScalePop");
    Registry::Register<Feel::MoneyDisplayJuice>("MoneyDisplayJuice");
    Registry::Register<Feel::WinZoom>("WinZoom");
    Registry::Register<Feel::FootDust>("FootDust");
    Registry::Register<Feel::FloorMarking>("FloorMarking");
    Registry::Register<Feel::GoalPointer>("GoalPointer");
    // managers
    Registry::Register<Managers::GameManager>("GameManager");
    Registry::Register<Managers::LevelManager>("LevelManager");
    // No include above bears this type's name; it arrives with another header, so removing an
    // include that looks unrelated can break this line.
    Registry::Register<Managers::LevelDebugKeys>("LevelDebugKeys");
    // This type and GameManager are the only two entries here that none of the smaller group
    // functions repeats.
    Registry::Register<Managers::LevelCheckpoint>("LevelCheckpoint");
    Registry::Register<Managers::UIManager>("UIManager");
    Registry::Register<Managers::Analytics>("Analytics");
    // player
    Registry::Register<Player::PlayerAnimator>("PlayerAnimator");
    Registry::Register<Player::PlayerStackOrderer>("PlayerStackOrderer");
    Registry::Register<Player::PlayerMover>("PlayerMover");
    Registry::Register<Player::CharacterPose>("CharacterPose");
    Registry::Register<Player::PlayerMoney>("PlayerMoney");
    Registry::Register<Player::PlayerZoneHolder>("PlayerZoneHolder");
    // progress
    Registry::Register<Progress::LevelStars>("LevelStars");
    // LevelStars likewise has no include of its own name. The registered string follows the class
    // and not a header.
    Registry::Register<Progress::CampaignStars>("CampaignStars");
    Registry::Register<Progress::Perks>("Perks");
    Registry::Register<Progress::PerkButton>("PerkButton");
    Registry::Register<Progress::CampaignMap>("CampaignMap");
    Registry::Register<Progress::AwayEarnings>("AwayEarnings");
    // settings
    Registry::Register<GameSettings::SFilmRollCollectSettings>("SFilmRollCollectSettings");
    // Settings types go through the same Register call as components. Their namespace is
    // GameSettings although the folder is settings, so the qualified name does not follow the
    // include path.
    Registry::Register<GameSettings::SMoneySettings>("SMoneySettings");
    // staff
    Registry::Register<Staff::HireZone>("HireZone");
    Registry::Register<Staff::Helper>("Helper");
    // ui
    Registry::Register<UI::CustomerNeedsPresenter>("CustomerNeedsPresenter");
    Registry::Register<UI::MoneyPresenter>("MoneyPresenter");
    Registry::Register<UI::LevelProgressPresenter>("LevelProgressPresenter");
    Registry::Register<UI::WinSummary>("WinSummary");
    Registry::Register<UI::UnlockMoneyPresenter>("UnlockMoneyPresenter");
    Registry::Register<UI::ZoneNamePresenter>("ZoneNamePresenter");
    // upgrades
    Registry::Register<Upgrades::UpgradeStation>("UpgradeStation");
    // zones
    Registry::Register<Zones::Zone>("Zone");
    Registry::Register<Zones::LevelZone>("LevelZone");
    Registry::Register<Zones::ZoneGate>("ZoneGate");

    // Only the address is passed, so the boot step does not run here; Engine::Startup decides when
    // it is called. BootStrapper sits in the Utils namespace although its header is in the core
    // folder.
    Engine::Startup::Register(&Utils::BootStrapper::Execute);
}

} // namespace Project
