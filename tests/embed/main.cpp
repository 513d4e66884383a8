// Uses the engine and the toolkit the way an embedding program would: a scene built from data, a toolkit
// range as a data field. Exit code 0 when both work.
#include <cstdio>

#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "toolkit/ranges/FloatRange.h"

namespace {
struct Spinner : Engine::Component {
    Toolkit::FloatRange speed;
    static void Reflect(Engine::Fields<Spinner>& f) { f.Field("speed", &Spinner::speed); }
};
} // namespace

int main() {
    Engine::Registry::Register<Spinner>("Spinner");
    Engine::Scene scene;
    auto& templates = scene.System<Engine::Templates>();
    Engine::SceneObject& proto = templates.LoadFromText(
        "embed.json", R"({"name": "Top", "components": [{"type": "Spinner", "speed": {"min": 1, "max": 3}}]})");
    const Spinner* spinner = Engine::Instantiate(proto).GetComponent<Spinner>();
    scene.Step(1.f / 60.f);
    const bool ok = spinner && spinner->speed.Get(0.5f) == 2.f;
    std::printf("embedded engine and toolkit: %s\n", ok ? "ok" : "wrong");
    return ok ? 0 : 1;
}
