#pragma once
// The film rolls' collect area. Its production is the truck's delivery cycle: wait, drive up, throw one
// roll after another into the slots free at arrival, wait, drive away, and start over while slots are free.
#include "game/areas/CollectArea.h"
#include "game/elements/FilmRoll.h"
#include "game/elements/FilmRollTruck.h"
#include "game/settings/SFilmRollCollectSettings.h"

namespace Project::Scripts::Areas {

class FilmRollCollectArea : public CollectArea {
public:
    Engine::Ref<GameSettings::SFilmRollCollectSettings> filmRollCollectSettings;
    Engine::Ref<Elements::FilmRollTruck> filmRollTruck;
    Engine::Ref<Elements::FilmRoll> filmRollTemplate;

    // From the start of a trip until the truck has driven away.
    bool IsTruckBusy() const { return _isTruckBusy; }

    static void Reflect(Engine::Fields<FilmRollCollectArea>& f) {
        CollectArea::Reflect(f);
        f.Field("filmRollCollectSettings", &FilmRollCollectArea::filmRollCollectSettings);
        f.Field("filmRollTruck", &FilmRollCollectArea::filmRollTruck);
        f.Field("filmRollTemplate", &FilmRollCollectArea::filmRollTemplate);
    }

protected:
    // Puts a thrown roll into the lowest empty slot with a flight; a roll finding none is destroyed.
    void AddCollectObjectWithEase(Engine::SceneObject& collectObject) override;
    Engine::Routine OnCollectAreaUpdate() override;

private:
    bool _isTruckBusy = false;
};

} // namespace Project::Scripts::Areas
