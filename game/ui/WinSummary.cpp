/*
 * Follows the wallet through a level and fills the win panel when the level is won. A level reset
 * restarts the clock, clears the earnings and shows the HUD again; from then on OnMoney adds up
 * the rises in the balance once CountFromStartMoney has opened the counting. The win event stops
 * the clock, hides the HUD, writes the texts and draws the next level's halls from its loaded
 * template. All of this hangs on the events subscribed in OnEnable, so the component must stay
 * enabled during play.
 */
#include "game/ui/WinSummary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Image.h"
#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"

namespace Project::Scripts::UI {

using Core::EventBus;
using Player::PlayerMoney;

void WinSummary::Reflect(Engine::Fields<WinSummary>& f) {
    f.Field("earnedText", &WinSummary::earnedText);
    f.Field("timeText", &WinSummary::timeText);
    f.Field("nextText", &WinSummary::nextText);
    f.Field("preview", &WinSummary::preview);
    f.Field("hud", &WinSummary::hud);
    f.Field("hallColor", &WinSummary::hallColor);
    f.Field("rowColor", &WinSummary::rowColor);
}

void WinSummary::OnEnable() {
    EventBus::OnLevelReset.Add(this, &WinSummary::OnLevelReset);
    EventBus::OnLevelWin.Add(this, &WinSummary::OnLevelWin);
    PlayerMoney::OnMoneyUpdate.Add(this, &WinSummary::OnMoney);
    // Gives the clock and the balance a base even before a reset is heard. Counting is not opened
    // here; only the routine started by a reset does that.
    _start = Engine::Time::TimeSinceStartPrecise();
    _balance = PlayerMoney::CurrentMoney();
}

void WinSummary::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &WinSummary::OnLevelReset);
    EventBus::OnLevelWin.Remove(this, &WinSummary::OnLevelWin);
    PlayerMoney::OnMoneyUpdate.Remove(this, &WinSummary::OnMoney);
}

std::string WinSummary::Clock(double seconds) {
    // Rounds down before the conversion, so 155.9 seconds reads 2:35, and a negative time reads
    // 0:00.
    const long whole = std::max(0L, std::lround(std::floor(seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
    return text;
}

void WinSummary::OnLevelReset() {
    _start = Engine::Time::TimeSinceStartPrecise();
    _earned = 0;
    ShowHud(true);
    StartRoutine(CountFromStartMoney());
}

// Earnings stay closed over both waits, and the balance is read afresh before they open, so the
// start money becomes the base they are measured from.
Engine::Routine WinSummary::CountFromStartMoney() {
    // The new character's start money arrives when it starts, in the frame after the reset: no earning.
    _counting = false;
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    _balance = PlayerMoney::CurrentMoney();
    _counting = true;
}

void WinSummary::OnMoney(int32_t balance) {
    // Only rises count, and spending lowers the base: from 100, a change to 130 adds 30, a fall to
    // 80 adds nothing, and a later rise to 95 adds 15.
    if (_counting && balance > _balance) _earned += balance - _balance;
    _balance = balance;
}

void WinSummary::OnLevelWin() {
    _seconds = Engine::Time::TimeSinceStartPrecise() - _start;
    ShowHud(false);
    if (earnedText) earnedText->text = "Earned $" + std::to_string(_earned);
    if (timeText) timeText->text = "Time " + Clock(_seconds);
    const auto& levels = Managers::LevelManager::Instance();
    const Engine::TemplateFile* next = levels.NextLevelTemplate();
    if (nextText) {
        // The count of completed levels rises when Next is pressed; the next level is two on from it.
        const int number = Managers::LevelManager::CompletedLevels() + 2;
        nextText->text = next ? "Next: Level " + std::to_string(number) : "Next: a new round";
    }
    const Engine::SceneObject* nextLevel = nullptr;
    if (next && preview) {
        try {
            nextLevel = &next->Load(GetScene());
        } catch (const Engine::LoadError&) {
            // Shown without a preview; the level change says what is wrong with the file.
        }
    }
    // Called with null too, when there is no next level or its load failed, so that the drawing of
    // an earlier win is still cleared.
    DrawPreview(nextLevel);
}

void WinSummary::ShowHud(bool show) {
    for (auto& element : hud)
        if (element) element->SetActive(show);
}

void WinSummary::DrawPreview(const Engine::SceneObject* next) {
    if (!preview) return;
    Engine::SceneObject& box = preview->GetSceneObject();
    for (const auto& child : box.Children())
        GetScene().Destroy(*child);
    if (!next) return;
    // The halls from west to east, each with its rows (open or still to buy).
    std::vector<std::pair<float, int>> halls;
    for (const Areas::Cinema* hall : next->GetComponentsInChildren<Areas::Cinema>(true))
        halls.emplace_back(
            hall->GetTransform().LocalPosition().x,
            static_cast<int>(
                hall->GetSceneObject().GetComponentsInChildren<Areas::FoodDropArea>(true).size()));
    // Pairs compare by their first member, so the west-east position decides and the row count
    // only breaks ties.
    std::sort(halls.begin(), halls.end());
    // Side by side and centred, each at most a third of the box wide.
    const auto n = static_cast<float>(halls.size());
    // The cap of 0.3 holds for few halls: two could take (1 - 0.12) / 2 = 0.44 each but get 0.3.
    // Four get (1 - 0.2) / 4 = 0.2. The max keeps a level without halls from dividing by zero.
    const float gap = 0.04f, width = std::min(0.3f, (1.f - gap * (n + 1.f)) / std::max(n, 1.f));
    // Half the whole group's width to the left of the middle: two halls of 0.3 with one gap start
    // at 0.18, four of 0.2 at 0.04.
    const float start = 0.5f - (n * width + (n - 1.f) * gap) / 2.f;
    // A rounded rectangle stretched over a part of its parent.
    auto shape = [this](Engine::SceneObject& parent, const std::string& name, Engine::Vec2 min,
                        Engine::Vec2 max, Engine::Color color, float radius) -> Engine::SceneObject& {
        Engine::SceneObject& object = GetScene().CreateObject(name, &parent);
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchorMin(min);
        rect.SetAnchorMax(max);
        rect.SetSizeDelta({0.f, 0.f});
        auto& image = object.AddComponent<Engine::Image>();
        image.shape = Engine::ImageShape::RoundedRectangle;
        image.cornerRadius = radius;
        image.color = color;
        image.raycastTarget = false;
        return object;
    };
    for (size_t i = 0; i < halls.size(); ++i) {
        const float left = start + static_cast<float>(i) * (width + gap);
        Engine::SceneObject& hall =
            shape(box, "Hall" + std::to_string(i), {left, 0.f}, {left + width, 1.f}, hallColor, 18.f);
        const int rows = halls[i].second;
        // The rows share the middle 0.8 of the hall's height. With two rows a slot is 0.4 high,
        // and the first bar fills the middle half of its slot, from 0.2 to 0.4.
        const float slot = 0.8f / static_cast<float>(std::max(rows, 1));
        for (int r = 0; r < rows; ++r) {
            // Front row at the bottom, as the level shows them.
            const float bottom = 0.1f + slot * static_cast<float>(r);
            shape(hall, "Row" + std::to_string(r), {0.15f, bottom + slot * 0.25f},
                  {0.85f, bottom + slot * 0.75f}, rowColor, 8.f);
        }
    }
}

} // namespace Project::Scripts::UI
