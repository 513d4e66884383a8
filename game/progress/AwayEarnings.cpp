/*
 * Turns recent customer payments into a rate per minute, stores that rate with a timestamp in the
 * checkpoint, and pays it out once when a later start resumes. OnCustomerPaid queues payments
 * stamped with _clock, Update advances the clock and trims the queue, and PerMinute averages what
 * is left. LoadCheckpoint only notes the rate and arms _creditDue; the next Update does the
 * paying. OnLevelReset drops the queue, the clock, the carried rate and a pending credit, so a
 * load has to come after the reset for its credit to survive.
 */
#include "game/progress/AwayEarnings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/storage/Storage.h"
#include "game/areas/Cinema.h"
#include "game/core/EventBus.h"
#include "game/elements/MoneyGeneratePoint.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/player/PlayerMoney.h"
#include "game/settings/SMoneySettings.h"
#include "game/staff/Helper.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Progress {

using Core::EventBus;
using Toolkit::TransformExtensions;

// With a rate of 2 and a write 3600 seconds ago, 60 minutes pay 120; after five hours a cap of 120
// minutes limits the credit to 240.
int32_t AwayEarnings::CreditFor(double perMinute, double writtenAt, double now, double capMinutes,
                                double& minutesAway) {
    // Set before the checks, so a refused credit also reports 0 minutes.
    minutesAway = 0.0;
    const double away = (now - writtenAt) / 60.0;
    // Comparisons with NaN are false, so the range checks alone would let one through; the finite
    // checks catch it.
    if (!std::isfinite(away) || !std::isfinite(perMinute) || !std::isfinite(capMinutes) || away <= 0.0 ||
        perMinute <= 0.0 || capMinutes <= 0.0)
        return 0;
    minutesAway = std::min(away, capMinutes);
    // However the numbers were come by, the credit stays a sum a wallet holds.
    const double credit = std::floor(perMinute * minutesAway);
    // The limit is applied while the value is still a double, because converting one beyond the
    // int32_t range is undefined.
    return static_cast<int32_t>(std::min(credit, 1e9));
}

void AwayEarnings::OnEnable() {
    EventBus::OnLevelReset.Add(this, &AwayEarnings::OnLevelReset);
    Elements::MoneyGeneratePoint::OnCustomerPaid.Add(this, &AwayEarnings::OnCustomerPaid);
}

void AwayEarnings::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &AwayEarnings::OnLevelReset);
    Elements::MoneyGeneratePoint::OnCustomerPaid.Remove(this, &AwayEarnings::OnCustomerPaid);
}

void AwayEarnings::Start() {
    TransformExtensions::SafeHide(panel);
}

// _credited and _minutesAway stay as they are, so Report still tells of this run's credit after
// the level has changed.
void AwayEarnings::OnLevelReset() {
    _payments.clear();
    _clock = 0.0;
    _carriedPerMinute = 0.0;
    _creditDue = false;
    TransformExtensions::SafeHide(panel);
}

// A payment counts in full as soon as one active helper belongs to the hall that holds the point;
// more helpers do not multiply it. Points outside a hall are ignored.
void AwayEarnings::OnCustomerPaid(Elements::MoneyGeneratePoint& point, int32_t pieces) {
    const auto* hall = point.GetComponentInParent<Areas::Cinema>();
    if (!hall) return;
    bool staffed = false;
    for (const auto* helper : GetScene().FindObjectsOfType<Staff::Helper>())
        staffed = staffed || (helper->IsActiveAndEnabled() && helper->cinema.Get() == hall);
    if (!staffed) return;
    // _clock only grows between resets, so the queue stays sorted by time and Update can trim it
    // from the front alone.
    _payments.push_back({_clock, pieces * GameSettings::SMoneySettings::Instance().MoneyValue()});
}

// With a window of 5 minutes, 2 minutes played, 60 earned and a carried rate of 20, the result is
// (60 + 20 * 3) / 5 = 24. Without a carried rate it is 60 / 2 = 30.
double AwayEarnings::PerMinute() const {
    const double window = std::max(0.0, static_cast<double>(windowMinutes));
    if (window <= 0.0) return 0.0;
    double earned = 0.0;
    for (const Payment& p : _payments)
        earned += p.amount;
    // Once a whole window has been played, seen equals window and the carried rate no longer
    // weighs in.
    const double seen = std::min(window, _clock / 60.0);
    // Right after a resume the rate measured before stands in for the minutes not yet seen again.
    if (_carriedPerMinute > 0.0) return (earned + _carriedPerMinute * (window - seen)) / window;
    // Dividing by at least one minute keeps a payment in the first seconds from being blown up
    // into a huge rate.
    return earned / std::max(seen, 1.0);
}

void AwayEarnings::Update() {
    _clock += Engine::Time::DeltaTime();
    const double window = static_cast<double>(windowMinutes) * 60.0;
    while (!_payments.empty() && _payments.front().at < _clock - window)
        _payments.pop_front();
    // The flag is cleared before the call, so each load gets one attempt at a credit, even when
    // CreditTimeAway returns early.
    if (std::exchange(_creditDue, false)) CreditTimeAway();
}

void AwayEarnings::CreditTimeAway() {
    // Only a checkpoint that was taken up in full brings the level back as it was left.
    const auto* checkpoint = GetScene().FindObjectOfType<Managers::LevelCheckpoint>();
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test.
    if (!checkpoint || checkpoint->ResumeReport().rfind("resumed", 0) != 0) return;
    // Uses the rate from the checkpoint, not PerMinute(), which already mixes in what was earned
    // since the resume.
    const int32_t credit =
        CreditFor(_carriedPerMinute, _writtenAt, Engine::WallClock::Now(), capMinutes, _minutesAway);
    if (credit <= 0) return;
    _credited = credit;
    Player::PlayerMoney::AddMoney(credit);
    // Written at once with this start's time, so a crash right after cannot pay the same hours twice.
    OnCheckpointChanged.Invoke();
    if (amountText) amountText->text = "$" + std::to_string(credit);
    if (awayText) {
        // An absence of 0.4 minutes rounds to 0 and gets the wording without a number.
        const long minutes = std::lround(_minutesAway);
        awayText->text = minutes < 1 ? std::string("Your helpers earned this while you were away")
                                     : "Your helpers earned this in the " + std::to_string(minutes) +
                                           (minutes == 1 ? " minute" : " minutes") + " you were away";
    }
    TransformExtensions::SafeShow(panel);
}

void AwayEarnings::Close() {
    TransformExtensions::SafeHide(panel);
}

std::string AwayEarnings::Report() const {
    if (_credited <= 0) return {};
    return "welcome back: " + std::to_string(_credited) + " after " +
           std::to_string(std::lround(_minutesAway)) + " minutes away";
}

// Soon after a resume PerMinute is still close to the carried rate, so saving again then keeps the
// rate and moves only the time of writing forward.
nlohmann::json AwayEarnings::SaveCheckpoint() const {
    return {{"perMinute", std::round(PerMinute() * 100.0) / 100.0},
            {"writtenAt", std::floor(Engine::WallClock::Now())}};
}

bool AwayEarnings::LoadCheckpoint(const nlohmann::json& state, std::string&) {
    // Writes to `out` only when the key holds a finite number; a state that is not an object
    // counts as a missing key.
    const auto number = [&](const char* key, double& out) {
        const auto it = state.is_object() ? state.find(key) : state.end();
        if (it == state.end() || !it->is_number() || !std::isfinite(it->get<double>())) return false;
        out = it->get<double>();
        return true;
    };
    double perMinute = 0.0, writtenAt = 0.0;
    if (!number("perMinute", perMinute) || !number("writtenAt", writtenAt) || perMinute < 0.0) {
        // The level itself comes back; only the time away earns nothing.
        Engine::Log::Warning("Level checkpoint " +
                             Engine::Storage::DocumentPath(Managers::LevelCheckpoint::DocumentName) + ": \"" +
                             CheckpointKey() +
                             "\" holds no usable earnings rate and time of writing; nothing is paid for "
                             "the time away");
        return true;
    }
    _carriedPerMinute = perMinute;
    _writtenAt = writtenAt;
    _creditDue = true;
    return true;
}

} // namespace Project::Scripts::Progress
