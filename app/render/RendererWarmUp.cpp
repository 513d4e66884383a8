// Renderer::WarmUp: one throw-away frame that uses every drawing path, so the GL driver compiles its
// shader variants (a software renderer compiles them at their first draw) before the first real frame.
#include "app/render/Renderer.h"

namespace App {

void Renderer::WarmUp(glm::ivec2 viewport) {
    if (!_ready) return;
    RenderList list;
    list.viewport = viewport;
    list.camera.LookAt({0.f, 2.f, -6.f}, {0.f, 0.f, 0.f});
    for (int k = 0; k < PrimitiveKindCount; ++k) {
        MeshInstance m;
        m.kind = static_cast<PrimitiveKind>(k);
        m.model = glm::translate(glm::mat4(1.f), glm::vec3(static_cast<float>(k) - 3.f, 0.f, 0.f));
        list.opaque.push_back(m);
        m.model = glm::scale(m.model, glm::vec3(-1.f, 1.f, 1.f)); // the mirrored winding
        m.colour.w = 0.5f;
        list.transparent.push_back(m);
    }
    list.videos.push_back({glm::mat4(1.f), 0.f, 0, 1.f});
    list.particles.push_back({glm::vec3(0.f), 0.2f, glm::vec4(1.f)});
    list.labels.push_back(
        {glm::vec3(0.f, 1.f, 0.f), Engine::ParseRichText("<b>0</b> 0", Engine::Color::White()), 20.f});
    list.ui.elements.push_back(UiRect{{10.f, 10.f}, {40.f, 20.f}, glm::vec4(1.f), 4.f});
    list.ui.elements.push_back(UiCircle{{30.f, 60.f}, 10.f, glm::vec4(1.f), 2.f});
    UiText text;
    text.size = {100.f, 40.f};
    text.runs = Engine::ParseRichText("<b>0</b> 0", Engine::Color::White());
    text.outline = glm::vec4(0.f, 0.f, 0.f, 1.f);
    list.ui.elements.push_back(text);
    // Each shadow quality draws with a program of its own.
    for (Engine::ShadowQuality q :
         {Engine::ShadowQuality::High, Engine::ShadowQuality::Off, Engine::ShadowQuality::Low}) {
        list.shadows = q;
        Render(list);
    }
    Present();
    glFinish();
}

} // namespace App
