/*
 * Runs a stopwatch for the level and turns it into stars at the win. OnLevelReset zeroes and
 * starts it, Update adds frame time while _playing is set, and OnLevelWin stops it, records the
 * result and fills the win panel. LoadCheckpoint replaces only the elapsed time, so it has to
 * follow the reset that starts the clock and would otherwise wipe the loaded value.
 */
#include "game/progress/CampaignStars.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/managers/LevelManager.h"
#include "game/progress/Stars.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Progress {

using Core::EventBus;
using Managers::LevelManager;
using Toolkit::TransformExtensions;

namespace {

// "3:07" for 187 seconds.
std::string MinutesAndSeconds(double seconds) {
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes "1:00" and not
    // "0:60".
    const long total = std::lround(std::max(0.0, seconds));
    const long s = total % 60;
    return std::to_string(total / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

} // namespace

// The names are also the keys for StarRecord. OnLevelWin records under the playing object's name,
// so a win counts towards the total only if that name appears here.
std::vector<std::string> CampaignStars::LevelNames() {
    std::vector<std::string> names;
    for (const auto& level : LevelManager::Instance().levels)
        if (level) names.push_back(level.Name());
    return names;
}

int CampaignStars::TotalStars() {
    return StarRecord::Total(LevelNames());
}

void CampaignStars::OnEnable() {
    EventBus::OnLevelReset.Add(this, &CampaignStars::OnLevelReset);
    EventBus::OnLevelWin.Add(this, &CampaignStars::OnLevelWin);
}

void CampaignStars::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &CampaignStars::OnLevelReset);
    EventBus::OnLevelWin.Remove(this, &CampaignStars::OnLevelWin);
}

void CampaignStars::Update() {
    if (_playing) _played += Engine::Time::DeltaTime();
}

void CampaignStars::OnLevelReset() {
    _played = 0.0;
    _playing = true;
    _lastStars = 0;
    TransformExtensions::SafeHide(winStars);
}

void CampaignStars::OnLevelWin() {
    // A second win event before the next reset is ignored, so the time and stars of the first one
    // stand.
    if (!_playing) return;
    _playing = false;
    Engine::SceneObject* level = LevelManager::Instance().GetCurrentLevelObject();
    const auto* par = level ? level->GetComponent<LevelStars>() : nullptr;
    if (!par) return;
    const double threeStars = par->threeStarMinutes * 60.0;
    _lastStars = StarsForWin(_played, threeStars);
    if (_lastStars == 0) return;
    // Read before Record stores the new result, so the "new best" test compares with the earlier
    // one. A first win finds 0 here and is not called a new best.
    const int before = StarRecord::Best(level->Name());
    StarRecord::Record(level->Name(), _lastStars);
    if (starsText) starsText->text = StarGlyphs(_lastStars);
    // A win after 187 seconds against a three-star time of 150 that earns fewer than 3 stars ends
    // with "3 stars in 2:30".
    if (detailText)
        detailText->text = "won in " + MinutesAndSeconds(_played) +
                           (_lastStars > before && before > 0 ? " \u2022 new best" : "") +
                           (_lastStars < 3 ? " \u2022 3 stars in " + MinutesAndSeconds(threeStars) : "");
    TransformExtensions::SafeShow(winStars);
}

// Kept to a tenth of a second: 187.46 is written as 187.5.
nlohmann::json CampaignStars::SaveCheckpoint() const {
    return {{"played", std::round(_played * 10.0) / 10.0}};
}

bool CampaignStars::LoadCheckpoint(const nlohmann::json& state, std::string&) {
    const auto played = state.is_object() ? state.find("played") : state.end();
    if (played == state.end() || !played->is_number() || !std::isfinite(played->get<double>()) ||
        played->get<double>() < 0.0) {
        // Only the stars' clock is lost: the level itself goes on.
        Engine::Log::Warning("Level checkpoint " +
                             Engine::Storage::DocumentPath(Managers::LevelCheckpoint::DocumentName) + ": \"" +
                             CheckpointKey() + "\" holds no time played; the level's clock starts again");
        return true;
    }
    _played = played->get<double>();
    return true;
}

} // namespace Project::Scripts::Progress
