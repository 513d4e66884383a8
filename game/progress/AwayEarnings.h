#pragma once
// Hired helpers keep working while the game is closed. While a level is played this measures what its
// helpers earn: the customers' payments in halls where a helper is at work, per minute over the last
// windowMinutes of play. The rate rides along with the level's checkpoint together with the calendar time
// of the write. When a later start resumes that checkpoint, the time away (from that write to now, at most
// capMinutes; nothing when the clock reads earlier than the write) is paid at that rate into the wallet and
// the welcome-back panel shows the amount.
#include <cstdint>
#include <deque>
#include <string>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "game/core/CheckpointPart.h"

namespace Project::Scripts::Elements {
class MoneyGeneratePoint;
}

namespace Project::Scripts::Progress {

class AwayEarnings : public Engine::Component, public Core::CheckpointPart {
public:
    float capMinutes = 120.f;
    float windowMinutes = 5.f;
    Engine::Ref<Engine::SceneObject> panel;
    Engine::Ref<Engine::Text> amountText;
    Engine::Ref<Engine::Text> awayText;

    // Money per minute the level's helpers earn now.
    double PerMinute() const;
    // What the last resume credited (0 before one).
    int32_t Credited() const { return _credited; }
    // "welcome back: 120 after 60 minutes away", or empty when nothing was credited in this run.
    std::string Report() const;
    bool IsPanelShown() const { return panel && panel->ActiveSelf(); }
    // The panel's button.
    void Close();

    // The money for `perMinute` between `writtenAt` and `now` (seconds since the epoch), at most
    // capMinutes of it; 0 for a clock set back, a rate below 0 or values that are not numbers.
    // `minutesAway` gets the minutes paid for.
    static int32_t CreditFor(double perMinute, double writtenAt, double now, double capMinutes,
                             double& minutesAway);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    std::string CheckpointKey() const override { return "progress/away"; }
    nlohmann::json SaveCheckpoint() const override;
    bool LoadCheckpoint(const nlohmann::json& state, std::string& error) override;
    bool RidesAlong() const override { return true; }

    static void Reflect(Engine::Fields<AwayEarnings>& f) {
        f.Field("capMinutes", &AwayEarnings::capMinutes);
        f.Field("windowMinutes", &AwayEarnings::windowMinutes);
        f.Field("panel", &AwayEarnings::panel);
        f.Field("amountText", &AwayEarnings::amountText);
        f.Field("awayText", &AwayEarnings::awayText);
        f.Operation("Close", &AwayEarnings::Close);
    }

private:
    void OnLevelReset();
    void OnCustomerPaid(Elements::MoneyGeneratePoint& point, int32_t pieces);
    void CreditTimeAway();

    struct Payment {
        double at = 0.0;
        int32_t amount = 0;
    };
    std::deque<Payment> _payments;
    // Game seconds played in this level in this run.
    double _clock = 0.0;
    // The rate a resumed checkpoint held, standing in for the part of the window this run has not seen.
    double _carriedPerMinute = 0.0;
    // Read from a resumed checkpoint, paid once the resume has set the wallet.
    bool _creditDue = false;
    double _writtenAt = 0.0;
    int32_t _credited = 0;
    double _minutesAway = 0.0;
};

} // namespace Project::Scripts::Progress
