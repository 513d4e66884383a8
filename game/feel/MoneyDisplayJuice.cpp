/*
 * Listens to balance changes and turns each gain into three animations: a count-up, a punch of the
 * display's scale and a rising "+N". OnMoneyUpdate sets up their state and LateUpdate advances
 * them by the frame time. The tuning is fetched anew from GameJuice each time; while it is null,
 * the display shows the target balance directly.
 */
#include "game/feel/MoneyDisplayJuice.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "game/core/EventBus.h"
#include "game/feel/GameJuice.h"
#include "game/player/PlayerMoney.h"

namespace Project::Scripts::Feel {

using Player::PlayerMoney;

void MoneyDisplayJuice::OnEnable() {
    _shown = _target = PlayerMoney::CurrentMoney();
    // The punch multiplies this scale, so it has to be read while no punch is applied; OnDisable
    // puts it back for that reason.
    _baseScale = GetTransform().LocalScale();
    PlayerMoney::OnMoneyUpdate.Add(this, &MoneyDisplayJuice::OnMoneyUpdate);
    Core::EventBus::OnLevelReset.Add(this, &MoneyDisplayJuice::OnLevelReset);
}

void MoneyDisplayJuice::OnLevelReset() {
    _resetFrame = Engine::Time::FrameCount();
}

void MoneyDisplayJuice::OnDisable() {
    PlayerMoney::OnMoneyUpdate.Remove(this, &MoneyDisplayJuice::OnMoneyUpdate);
    Core::EventBus::OnLevelReset.Remove(this, &MoneyDisplayJuice::OnLevelReset);
    GetTransform().SetLocalScale(_baseScale);
    // The floating texts hang under the display's parent, not under the display, so they have to
    // be destroyed separately.
    for (auto& f : _floats)
        if (f.object) GetScene().Destroy(*f.object);
    _floats.clear();
}

void MoneyDisplayJuice::OnMoneyUpdate(int32_t balance) {
    const GameJuice* juice = GameJuice::Active();
    // Measured against the last balance, not the number on show: when 12 is showing on the way to
    // 20, a new balance of 25 is a gain of 5.
    const int32_t gained = balance - _target;
    _target = balance;
    // A loss, missing tuning, or a change in the frame of a level reset or the one after it skips
    // the animation.
    if (!juice || gained <= 0 || Engine::Time::FrameCount() <= _resetFrame + 1) {
        _counting = false;
        _shown = balance;
        return;
    }
    // A gain during a running count-up continues from the number on show, so the display does not
    // jump.
    _from = _shown;
    _countTime = 0.f;
    _counting = true;
    _punchTime = 0.f;
    AddFloat(gained);
}

// Called with a positive gain after OnMoneyUpdate has found the tuning active, so the tuning is
// not checked for null here.
void MoneyDisplayJuice::AddFloat(int amount) {
    const GameJuice* juice = GameJuice::Active();
    // Age runs from the creation of the text and merging does not reset it. With a window of 0.35,
    // gains at 0 and 0.3 seconds share one text and a gain at 0.4 starts another.
    if (!_floats.empty() && _floats.back().object && _floats.back().age < juice->floatMergeWindow) {
        Floating& last = _floats.back();
        last.amount += amount;
        if (last.text) last.text->text = "+" + std::to_string(last.amount);
        return;
    }
    auto* rect = GetSceneObject().GetComponent<Engine::RectTransform>();
    Engine::Transform* parent = GetTransform().Parent();
    if (!rect || !parent) return;
    Engine::SceneObject& object = GetScene().CreateObject("MoneyFloat");
    object.GetTransform().SetParent(parent, false);
    auto& r = object.AddComponent<Engine::RectTransform>();
    r.SetAnchorMin(rect->AnchorMin());
    // Both anchors take the display's minimum anchor, so they form a point and the size below is
    // the full size even if the display itself stretches.
    r.SetAnchorMax(rect->AnchorMin());
    r.SetPivot(Engine::Vec2(0.5f));
    r.SetSizeDelta(Engine::Vec2(300.f, floatFontSize * 1.3f));
    auto& text = object.AddComponent<Engine::Text>();
    text.text = "+" + std::to_string(amount);
    text.fontSize = floatFontSize;
    text.bold = true;
    text.color = floatColor;
    text.raycastTarget = false;
    const Engine::Vec2 start = rect->AnchoredPosition() + floatOffset;
    r.SetAnchoredPosition(start);
    _floats.push_back(
        {Engine::Ref<Engine::SceneObject>(object), Engine::Ref<Engine::Text>(text), amount, 0.f, start});
}

void MoneyDisplayJuice::LateUpdate() {
    const float dt = Engine::Time::DeltaTime();
    const GameJuice* juice = GameJuice::Active();
    if (_counting && juice) {
        _countTime += dt;
        // The lower bound on the duration avoids a division by zero when it is tuned to 0.
        const float t = std::min(_countTime / std::max(juice->moneyCountDuration, 1e-3f), 1.f);
        // From 10 to 20 at t = 0.25 the step is 2.5, which rounds to 3 and shows 13; at t = 1 the
        // target is met exactly.
        _shown = _from + static_cast<int32_t>(std::lround(static_cast<float>(_target - _from) * t));
        if (t >= 1.f) _counting = false;
    } else {
        _counting = false;
        _shown = _target;
    }
    // The presenter writes the balance when it changes; the count-up shows the way there on top.
    if (amountText && amountText->text != std::to_string(_shown)) amountText->text = std::to_string(_shown);

    if (_punchTime >= 0.f && juice) {
        _punchTime += dt;
        const float t = _punchTime / std::max(juice->moneyPunchDuration, 1e-3f);
        // Half a sine wave: the factor starts at 1, peaks at moneyPunchScale when t = 0.5 and is
        // set to exactly 1 at the end, so no rounding error stays in the scale.
        const float k = t >= 1.f ? 1.f : 1.f + (juice->moneyPunchScale - 1.f) * std::sin(3.14159265f * t);
        GetTransform().SetLocalScale(_baseScale * k);
        if (t >= 1.f) _punchTime = -1.f;
    }

    for (auto& f : _floats) {
        f.age += dt;
        if (!f.object || !juice) continue;
        const float t = std::min(f.age / std::max(juice->floatDuration, 1e-3f), 1.f);
        if (auto* r = f.object->GetComponent<Engine::RectTransform>())
            r->SetAnchoredPosition(f.start + Engine::Vec2(0.f, juice->floatRise * t));
        // The fade is slow at first: at half the time three quarters of the opacity is left.
        if (f.text) f.text->color.a = floatColor.a * (1.f - t * t);
        if (t >= 1.f) GetScene().Destroy(*f.object);
    }
    std::erase_if(_floats,
                  [juice](const Floating& f) { return !f.object || f.object->DestroyRequested() || !juice; });
}

void MoneyDisplayJuice::Reflect(Engine::Fields<MoneyDisplayJuice>& f) {
    f.Field("amountText", &MoneyDisplayJuice::amountText);
    f.Field("floatOffset", &MoneyDisplayJuice::floatOffset);
    f.Field("floatFontSize", &MoneyDisplayJuice::floatFontSize);
    f.Field("floatColor", &MoneyDisplayJuice::floatColor);
}

} // namespace Project::Scripts::Feel
