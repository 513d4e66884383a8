/*
 * Recounts the current level's zones every frame, but writes the bar and the label only when the
 * result differs from the one last shown.
 */
#include "game/ui/LevelProgressPresenter.h"

#include <algorithm>
#include <string>

#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/staff/HireZone.h"
#include "game/zones/Zone.h"

namespace Project::Scripts::UI {

LevelProgress LevelProgressPresenter::Measure(const Engine::SceneObject& level, int money) {
    LevelProgress p;
    for (const Zones::Zone* zone : level.GetComponentsInChildren<Zones::Zone>(true)) {
        if (dynamic_cast<const Staff::HireZone*>(zone)) continue;
        ++p.total;
        if (zone->UnlockMoney() <= 0) {
            ++p.opened;
        } else if (zone->GetSceneObject().ActiveInHierarchy() &&
                   (p.price == 0 || zone->UnlockMoney() < p.price)) {
            p.price = zone->UnlockMoney();
        }
    }
    // A price of 0 means no active zone still asks for money, so the share stays 0. With 2 of 5
    // zones open, 30 money and a price of 60 it is 0.5, and Fill gives 2.5 / 5 = 0.5.
    if (p.price > 0) p.toward = std::clamp(static_cast<float>(money) / static_cast<float>(p.price), 0.f, 1.f);
    return p;
}

void LevelProgressPresenter::Update() {
    const Engine::SceneObject* level = Managers::LevelManager::Instance().GetCurrentLevelObject();
    const LevelProgress now = level ? Measure(*level, Player::PlayerMoney::CurrentMoney()) : LevelProgress{};
    // _shown forces the first write, since an empty first measure would equal the default
    // progress.
    if (_shown && now.opened == _progress.opened && now.total == _progress.total &&
        now.toward == _progress.toward)
        return;
    _shown = true;
    _progress = now;
    if (fill) fill->SetAnchorMax({std::clamp(now.Fill(), 0.f, 1.f), fill->AnchorMax().y});
    if (label) label->text = std::to_string(now.opened) + " / " + std::to_string(now.total);
}

} // namespace Project::Scripts::UI
