/*
 * Hands the sound, music, tutorial, settings and juice components to the field registry. Unlike
 * the sibling registration functions it keeps no flag, so each call registers the twelve types
 * again, and it leaves the engine's types to its caller. RegisterGameTypes does not call it but
 * lists the same types itself, so a type added here needs a line there too before the full game
 * knows it.
 */
#include "game/FeelTypes.h"

#include "engine/data/FieldRegistry.h"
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

namespace Project {

void RegisterFeelTypes() {
    using namespace Scripts::Feel;
    Engine::Registry::Register<GameSounds>("GameSounds");
    Engine::Registry::Register<LevelMusic>("LevelMusic");
    Engine::Registry::Register<TutorialGuide>("TutorialGuide");
    Engine::Registry::Register<SettingsPanel>("SettingsPanel");
    Engine::Registry::Register<FocusPause>("FocusPause");
    Engine::Registry::Register<GameJuice>("GameJuice");
    Engine::Registry::Register<ScalePop>("ScalePop");
    Engine::Registry::Register<MoneyDisplayJuice>("MoneyDisplayJuice");
    Engine::Registry::Register<WinZoom>("WinZoom");
    Engine::Registry::Register<FootDust>("FootDust");
    Engine::Registry::Register<FloorMarking>("FloorMarking");
    Engine::Registry::Register<GoalPointer>("GoalPointer");
}

} // namespace Project
