#pragma once
// Base of the areas that take items off the character's stack while it stands inside: one drop every
// stackDropInterval while the character stays and still carries something the area takes. Each kind of
// area decides which item it takes next and what one drop does.
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/data/FieldTypes.h"
#include "game/areas/Area.h"

namespace Project::Scripts::Areas {

class DropArea : public Area {
public:
    // Drops the item at `stackIndex` of `stack` into this area; ends when the item has landed (or at once
    // when the area takes nothing).
    virtual Engine::Routine ProcessDrop(Engine::Ref<Player::PlayerStackOrderer> stack, int32_t stackIndex) = 0;
    // The index in `stack` of the item this area takes next, or -1.
    virtual int32_t GetLastStackIndex(const Player::PlayerStackOrderer& stack) const = 0;

protected:
    // The drop loop. Drops run as routines of their own, so leaving the area stops the loop but not the
    // items already in flight.
    Engine::Routine HandleTriggerEnter() override;
};

} // namespace Project::Scripts::Areas

namespace Engine {
// A pair of whole numbers written [x, y]; the need intervals of the drop areas (x inclusive, y exclusive).
template <> struct FieldType<glm::ivec2> {
    static std::string Name() { return "Vector2Int"; }
    static void Read(glm::ivec2& v, const nlohmann::json& j, ReadContext& c) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
            c.Fail("[x, y] (two integers)", j);
        v = {j[0].get<int>(), j[1].get<int>()};
    }
    static void Copy(glm::ivec2& t, const glm::ivec2& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const glm::ivec2& v) { return {v.x, v.y}; }
};
} // namespace Engine
