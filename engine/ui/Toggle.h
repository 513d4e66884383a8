#pragma once
// An on/off switch: a click flips isOn while interactable. SetIsOn calls the onValueChanged listeners with
// the new state when it changes. The optional graphic (a check mark) is enabled exactly while it is on.
#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {


class Toggle : public Component, public IPointerClickHandler {
public:
    bool isOn = false;
    bool interactable = true;
    Ref<Graphic> graphic;

    CallbackList<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Awake() override { SetIsOnWithoutNotify(isOn); }
    void OnPointerClick(PointerEventData* e) override;

    static void Reflect(Fields<Toggle>& f) {
        f.Field("isOn", &Toggle::isOn);
        f.Field("interactable", &Toggle::interactable);
        f.Field("graphic", &Toggle::graphic);
        f.Operation("SetIsOn", &Toggle::SetIsOn);
    }
};

} // namespace Engine
