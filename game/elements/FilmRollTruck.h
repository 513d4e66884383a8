#pragma once
// The delivery truck of a film-roll area. Its place changes only through its two drives, so every trip
// starts where the last one ended. The routines are run (and waited for) by the area.
#include "engine/data/FieldRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/settings/SFilmRollCollectSettings.h"

namespace Project::Scripts::Elements {

class FilmRollTruck : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> truckTargetPoint;      // where the truck stops at the area
    Engine::Ref<Engine::SceneObject> truckLeavePoint;       // where it drives away to
    Engine::Ref<Engine::SceneObject> filmRollGeneratePoint; // on the truck: where rolls are made
    Engine::Ref<GameSettings::SFilmRollCollectSettings> filmRollCollectSettings;

    // Read at each call: the point rides on the truck.
    Engine::Vec3 FilmRollGeneratePosition() const;

    Engine::Routine GoToAreaRoutine();
    Engine::Routine WaitAtAreaRoutine();
    Engine::Routine LeaveAreaRoutine();

    static void Reflect(Engine::Fields<FilmRollTruck>& f) {
        f.Field("truckTargetPoint", &FilmRollTruck::truckTargetPoint);
        f.Field("truckLeavePoint", &FilmRollTruck::truckLeavePoint);
        f.Field("filmRollGeneratePoint", &FilmRollTruck::filmRollGeneratePoint);
        f.Field("filmRollCollectSettings", &FilmRollTruck::filmRollCollectSettings);
    }

private:
    // Logs once per truck what is missing; false when the truck can't drive.
    bool CheckSetUp();
    Engine::Routine DriveRoutine(Engine::Vec3 to, Engine::Ease ease);
    bool _reported = false;
};

} // namespace Project::Scripts::Elements
