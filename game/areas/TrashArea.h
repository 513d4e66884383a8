#pragma once
// The trash bin. While the character stands in it, the top item of its stack is thrown in at a fixed
// interval until the stack is empty; the lid swings open while the character is inside and closes when
// it leaves, a fixed angle per frame.
#include "engine/data/FieldRegistry.h"
#include "game/areas/Area.h"

namespace Project::Scripts::Areas {

class TrashArea : public Area {
public:
    static constexpr float CloseAngle = 0.f;
    static constexpr float OpenAngle = -90.f;

    float dropInterval = 0.15f;                 // pause after each item thrown away
    Engine::Ref<Engine::SceneObject> dropPoint; // inside the bin
    Engine::Ref<Engine::SceneObject> trash;     // the lid, turned about its local x axis
    float trashOpenSpeed = 6.f;                 // degrees per frame
    float currentAngle = CloseAngle;

    void Start() override;

    static void Reflect(Engine::Fields<TrashArea>& f) {
        f.Field("dropInterval", &TrashArea::dropInterval);
        f.Field("dropPoint", &TrashArea::dropPoint);
        f.Field("trash", &TrashArea::trash);
        f.Field("trashOpenSpeed", &TrashArea::trashOpenSpeed);
    }

protected:
    Engine::Routine HandleTriggerEnter() override;

private:
    Engine::Routine LidRoutine();
};

} // namespace Project::Scripts::Areas
