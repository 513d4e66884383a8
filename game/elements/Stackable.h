#pragma once
// Every item the character can carry. Searches of the carried stack go by `stackType`, never by the
// item's class; the offsets shape the stack on the character's back.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "game/elements/StackType.h"

namespace Project::Scripts::Elements {

class Stackable : public Engine::Component {
public:
    StackType stackType = StackType::Popcorn;
    // Along the carrier's forward axis, from this item to the next one in the same row.
    float horizontalOffset = 0.f;
    // Rise of the next row when a row ends after this item; also how far the items above drop when this
    // one is taken out.
    float verticalOffset = 0.f;

    // Shared by the item classes below, so each registers the same fields under its own name.
    template <class C> static void Reflect(Engine::Fields<C>& f) {
        f.Field("stackType", &Stackable::stackType);
        f.Field("horizontalOffset", &Stackable::horizontalOffset);
        f.Field("verticalOffset", &Stackable::verticalOffset);
    }
};

} // namespace Project::Scripts::Elements
