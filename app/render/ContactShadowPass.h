#pragma once
// Darkening where objects meet the floor: a soft dark rim around the floor area each standing mesh
// covers, drawn on the floor after the opaque meshes. It grounds objects the sun's shadow misses (the
// side facing the sun) at the cost of one instanced draw. A model's rim is as dark as one rim per opaque
// part would be, each part taking the model's box. Needs a current GL context for its life.
#include "app/render/GlProgram.h"
#include "app/render/RenderList.h"

#include <vector>

namespace App {

class ContactShadowPass {
public:
    ContactShadowPass() = default;
    ContactShadowPass(const ContactShadowPass&) = delete;
    ContactShadowPass& operator=(const ContactShadowPass&) = delete;
    ~ContactShadowPass();

    bool Init(std::string& error);
    // Blends the rims into the bound target, depth-tested against the scene. Counts one draw call.
    void Draw(const RenderList& list, const glm::mat4& viewProj, int& drawCalls);

private:
    GlProgram _program;
    GLuint _vao = 0, _vbo = 0;
    struct Area {
        glm::vec4 box; // min x, min z, max x, max z
        float layers;  // rims laid over each other
    };
    std::vector<Area> _areas;
};

} // namespace App
