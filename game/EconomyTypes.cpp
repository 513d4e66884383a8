/*
 * Makes the types behind earning and spending known to the field registry: the money settings and
 * objects, the player's wallet, the zones and the displays that go with them. The list follows the
 * subject and not the folders, so it draws on settings, elements, player, managers, ui and zones.
 * The first call registers the engine's types and then these; later calls stop at the static flag.
 */
#include "game/EconomyTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "game/elements/Money.h"
#include "game/elements/MoneyGeneratePoint.h"
#include "game/elements/MoneyModel.h"
#include "game/managers/Analytics.h"
#include "game/managers/UIManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/settings/SMoneySettings.h"
#include "game/ui/LevelProgressPresenter.h"
#include "game/ui/MoneyPresenter.h"
#include "game/ui/UnlockMoneyPresenter.h"
#include "game/ui/WinSummary.h"
#include "game/ui/ZoneNamePresenter.h"
#include "game/zones/LevelZone.h"
#include "game/zones/Zone.h"

namespace Project {

void RegisterEconomyTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::RegisterEngineTypes();
    using namespace Scripts;
    // The name is a literal and is not derived from the type, so a class can be renamed without
    // touching data files as long as its string stays the same.
    Engine::Registry::Register<GameSettings::SMoneySettings>("SMoneySettings");
    Engine::Registry::Register<Elements::Money>("Money");
    Engine::Registry::Register<Elements::MoneyGeneratePoint>("MoneyGeneratePoint");
    Engine::Registry::Register<Elements::MoneyModel>("MoneyModel");
    Engine::Registry::Register<Player::PlayerMoney>("PlayerMoney");
    Engine::Registry::Register<Player::PlayerZoneHolder>("PlayerZoneHolder");
    Engine::Registry::Register<Managers::UIManager>("UIManager");
    Engine::Registry::Register<Managers::Analytics>("Analytics");
    Engine::Registry::Register<UI::MoneyPresenter>("MoneyPresenter");
    Engine::Registry::Register<UI::LevelProgressPresenter>("LevelProgressPresenter");
    Engine::Registry::Register<UI::WinSummary>("WinSummary");
    Engine::Registry::Register<UI::UnlockMoneyPresenter>("UnlockMoneyPresenter");
    Engine::Registry::Register<UI::ZoneNamePresenter>("ZoneNamePresenter");
    Engine::Registry::Register<Zones::Zone>("Zone");
    Engine::Registry::Register<Zones::LevelZone>("LevelZone");
}

} // namespace Project
