/*
 * Builds one complete frame from fixed numbers and a running clock: solid shapes, a video surface,
 * world labels, particles and UI elements. Small helpers turn hex colours and placements into
 * instances, and a colour's alpha decides which instance list each one joins. Everything that
 * moves is computed from the time summed by Step, so the same time and benchmark setting give the
 * same frame again. Collect appends to the list it is handed and does not empty it first.
 */
#include "app/demo/DemoScene.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>
#include <string>

namespace App {
namespace {

// Takes the three colour bytes out of the hex number and scales them to 0..1: 0x8FD3F4 gives 143,
// 211 and 244, so about 0.56, 0.83 and 0.96. Alpha comes separately and is opaque by default.
glm::vec4 Rgb(int hex, float a = 1.f) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, a};
}

// The matrices multiply on the right, so a shape is scaled first, then turned about y, then moved.
// Scaling after the turn would skew a turned box.
glm::mat4 Trs(glm::vec3 position, glm::vec3 scale, float yawDegrees = 0.f) {
    glm::mat4 m = glm::translate(glm::mat4(1.f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.f, 1.f, 0.f));
    return glm::scale(m, scale);
}

// An alpha below 1 sends the instance to the transparent list; exactly 1 keeps it opaque.
void Add(RenderList& l, PrimitiveKind kind, glm::vec3 p, glm::vec3 s, glm::vec4 c, float yaw = 0.f) {
    (c.w < 1.f ? l.transparent : l.opaque).push_back({kind, Trs(p, s, yaw), c});
}

// A chair: seat, back and two arm rests, facing -z (towards the screen).
void AddChair(RenderList& l, glm::vec3 p, glm::vec4 colour) {
    Add(l, PrimitiveKind::Cube, p + glm::vec3(0.f, 0.25f, 0.f), {0.8f, 0.5f, 0.8f}, colour);
    // The back is the seat's colour at 85 percent brightness. The factor for alpha stays 1, so
    // both cubes land in the same list.
    Add(l, PrimitiveKind::Cube, p + glm::vec3(0.f, 0.75f, 0.32f), {0.8f, 0.7f, 0.16f},
        colour * glm::vec4(0.85f, 0.85f, 0.85f, 1.f));
}

} // namespace

void DemoScene::Collect(RenderList& l) const {
    const float t = _time;
    l.clearColour = Rgb(0x8FD3F4);
    l.camera.fieldOfView = 55.f;
    l.camera.LookAt({0.f, 16.f, -14.5f}, {0.f, 0.f, 1.5f});

    // Floor and hall walls.
    Add(l, PrimitiveKind::Plane, {0.f, 0.f, 10.f}, {8.f, 1.f, 8.f}, Rgb(FloorColour));
    Add(l, PrimitiveKind::Cube, {0.f, 0.05f, 6.5f}, {12.f, 0.1f, 10.f}, Rgb(0xE0A8A0));
    Add(l, PrimitiveKind::Cube, {-6.2f, 0.6f, 6.5f}, {0.4f, 1.2f, 10.f}, Rgb(0xF7F3EC));
    Add(l, PrimitiveKind::Cube, {6.2f, 0.6f, 6.5f}, {0.4f, 1.2f, 10.f}, Rgb(0xF7F3EC));
    Add(l, PrimitiveKind::Cube, {0.f, 1.6f, 11.7f}, {12.8f, 3.2f, 0.4f}, Rgb(0xF7F3EC));
    // With a cube one unit wide, the end wall centred at z 11.7 has its near face at 11.5. The
    // video at 11.45 sits just in front, so the two surfaces do not fight for depth.
    l.videos.push_back({Trs({0.f, 1.8f, 11.45f}, {9.f, 2.6f, 1.f}), t, 3, 1.f});

    // Rows of chairs facing the screen.
    const int rows = _benchmark ? 6 : 3, perRow = _benchmark ? 10 : 6;
    const glm::vec4 seat = Rgb(0xE8434F);
    // Subtracting half of perRow - 1 centres each row on x = 0: with 6 chairs the factor runs from
    // -2.5 to 2.5, so x runs from -2.625 to 2.625.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            AddChair(l, {(c - (perRow - 1) * 0.5f) * 1.05f, 0.1f, 3.2f + r * 1.3f}, seat);

    // Counters in front of the rows.
    for (int r = 0; r < rows; ++r) {
        Add(l, PrimitiveKind::Cube, {-4.6f, 0.5f, 3.2f + r * 1.3f}, {1.f, 1.f, 1.f}, Rgb(0x3A7BD5));
        l.labels.push_back({{-4.6f, 1.6f, 3.2f + r * 1.3f},
                            "<b>" + std::to_string(2 + r) + "</b> <color=#FFE15A>popcorn</color>",
                            20.f,
                            glm::vec4(1.f)});
    }

    // The character with its carried stack, bobbing a little.
    const glm::vec3 hero{0.f, 0.f, -2.5f};
    // One offset of at most 0.05 is shared by body, head and stack, so they move as one; a full
    // bob takes about 1.05 seconds.
    const float bob = 0.05f * std::sin(t * 6.f);
    Add(l, PrimitiveKind::Capsule, hero + glm::vec3(0.f, 0.9f + bob, 0.f), {0.8f, 0.6f, 0.8f}, Rgb(0x2D9CDB));
    Add(l, PrimitiveKind::Sphere, hero + glm::vec3(0.f, 1.85f + bob, 0.f), {0.6f, 0.6f, 0.6f}, Rgb(0xFFD1A4));
    for (int i = 0; i < 4; ++i)
        Add(l, PrimitiveKind::Cylinder, hero + glm::vec3(0.f, 0.7f + i * 0.3f + bob, -0.55f),
            {0.55f, 0.13f, 0.55f}, i % 2 ? Rgb(0xFFCF3F) : Rgb(0xEE5A5A));

    // Popcorn and cola machines.
    Add(l, PrimitiveKind::Cube, {-3.6f, 0.8f, -2.5f}, {1.6f, 1.6f, 1.2f}, Rgb(0xFF6B6B));
    Add(l, PrimitiveKind::Sphere, {-3.6f, 1.9f, -2.5f}, {1.1f, 0.8f, 1.1f}, Rgb(0xFFF1B8, 0.75f));
    Add(l, PrimitiveKind::Cube, {3.6f, 0.9f, -2.5f}, {1.4f, 1.8f, 1.2f}, Rgb(0x3BC9A8));
    Add(l, PrimitiveKind::Cone, {3.6f, 2.1f, -2.5f}, {0.8f, 0.6f, 0.8f}, Rgb(0xFFFFFF));
    l.labels.push_back({{-3.6f, 2.8f, -2.5f}, "<b>POPCORN</b>", 26.f, glm::vec4(1.f)});
    l.labels.push_back({{3.6f, 2.8f, -2.5f}, "<b>COLA</b>", 26.f, glm::vec4(1.f)});

    // An unlock zone with a fading fill and its price.
    const float pulse = 0.35f + 0.15f * std::sin(t * 3.f);
    // The pulse swings between 0.2 and 0.5 and never reaches 1, so this disc stays in the
    // transparent list.
    Add(l, PrimitiveKind::Cylinder, {-2.5f, 0.03f, -5.5f}, {2.2f, 0.02f, 2.2f}, Rgb(0x5CD67A, pulse));
    // The 45 degree yaw makes the square read as a diamond; it lies slightly higher than the disc
    // to stay visible on it.
    Add(l, PrimitiveKind::Cube, {-2.5f, 0.05f, -5.5f}, {1.3f, 0.04f, 1.3f}, Rgb(0xFFFFFF, 0.6f), 45.f);
    l.labels.push_back(
        {{-2.5f, 0.6f, -5.5f}, "<b>$ 25</b>", 34.f, glm::vec4(1.f), glm::vec4(0.1f, 0.35f, 0.15f, 0.8f)});

    // Money pieces on the floor, and sparkles above them.
    for (int i = 0; i < 6; ++i)
        Add(l, PrimitiveKind::Cube, {2.f + (i % 3) * 0.55f, 0.1f + (i / 3) * 0.18f, -5.5f},
            {0.5f, 0.16f, 0.3f}, Rgb(0x4CAF50));
    // Each particle starts about 137 degrees round from the one before, which scatters them over
    // the ellipse, and all turn by one radian per second.
    for (int i = 0; i < 24; ++i) {
        float a = i * 2.399f + t;
        // Height climbs with time and wraps at 1.5. At time 0, particle 5 has 1.85, which wraps to
        // 0.35. Alpha falls to 0 towards the top, which hides the jump back to the floor.
        float h = std::fmod(i * 0.37f + t * 0.6f, 1.5f);
        l.particles.push_back({{2.55f + std::cos(a) * 0.6f, 0.3f + h, -5.5f + std::sin(a) * 0.4f},
                               0.12f,
                               Rgb(0xFFF59D, 1.f - h / 1.5f)});
    }

    // The larger hall already holds 149 shapes at this point, 120 of them chair cubes; the 108
    // props and 40 small cubes below bring it to 297, not counting the video and the particles.
    if (_benchmark) {
        // Extra props to reach about 300 instances and a label per prop group.
        for (int i = 0; i < 108; ++i) {
            // A grid of 12 columns and 9 rows: x from -5.5 to 5.5, z from -9 back to -13.8.
            float x = -5.5f + (i % 12) * 1.f, z = -9.f - (i / 12) * 0.6f;
            Add(l,
                i % 3 == 0   ? PrimitiveKind::Sphere
                : i % 3 == 1 ? PrimitiveKind::Cylinder
                             : PrimitiveKind::Cone,
                {x, 0.3f, z}, {0.35f, 0.3f, 0.35f}, Rgb(i % 2 ? 0xFFB74D : 0x9575CD));
        }
        for (int i = 0; i < 12; ++i)
            l.labels.push_back({{-5.5f + i * 1.f, 0.9f, -9.f}, std::to_string(i * 5), 18.f, glm::vec4(1.f)});
        // Two rows of 20, where every fourth cube has alpha 0.6, so 10 of the 40 also load the
        // transparent list.
        for (int i = 0; i < 40; ++i)
            Add(l, PrimitiveKind::Cube, {-5.8f + (i % 20) * 0.6f, 0.15f, -11.f + (i / 20) * 0.5f},
                {0.4f, 0.3f, 0.3f}, Rgb(0x4CAF50, i % 4 == 0 ? 0.6f : 1.f));
    }

    // UI: money counter, level text, a button and the floating joystick.
    UiCanvas& ui = l.ui;
    ui.referenceSize = {1080.f, 1920.f};
    ui.matchWidthOrHeight = 0.f;
    const float w = ui.referenceSize.x;
    ui.elements.push_back(UiRect{{w - 360.f, 60.f}, {310.f, 100.f}, Rgb(0x000000, 0.35f), 50.f});
    ui.elements.push_back(UiCircle{{w - 310.f, 110.f}, 38.f, Rgb(0x4CAF50)});
    ui.elements.push_back(UiText{{w - 260.f, 60.f},
                                 {200.f, 100.f},
                                 "<b>1,250</b>",
                                 56.f,
                                 glm::vec4(1.f),
                                 HAlign::Right,
                                 VAlign::Middle});
    ui.elements.push_back(UiRect{{50.f, 60.f}, {300.f, 100.f}, Rgb(0xFFFFFF, 0.9f), 50.f});
    ui.elements.push_back(UiText{{50.f, 60.f},
                                 {300.f, 100.f},
                                 "LEVEL <b><color=#E8434F>2</color></b>",
                                 50.f,
                                 Rgb(0x333333),
                                 HAlign::Center,
                                 VAlign::Middle});
    // A darker copy placed 10 units further down goes in before the button's face, so it shows as
    // a rim along the lower edge when elements are drawn in list order.
    ui.elements.push_back(UiRect{{w * 0.5f - 230.f, 1310.f}, {460.f, 130.f}, Rgb(0x2E7D32), 40.f});
    ui.elements.push_back(UiRect{{w * 0.5f - 230.f, 1300.f}, {460.f, 130.f}, Rgb(0x4CD964), 40.f});
    ui.elements.push_back(UiText{{w * 0.5f - 230.f, 1300.f},
                                 {460.f, 130.f},
                                 "<b>NEXT LEVEL</b>",
                                 60.f,
                                 glm::vec4(1.f),
                                 HAlign::Center,
                                 VAlign::Middle,
                                 false,
                                 glm::vec4(0.1f, 0.4f, 0.15f, 0.6f)});
    const glm::vec2 stick{w * 0.5f, 1740.f};
    ui.elements.push_back(UiCircle{stick, 120.f, Rgb(0x000000, 0.18f)});
    ui.elements.push_back(UiCircle{stick, 120.f, Rgb(0xFFFFFF, 0.9f), 6.f});
    // The knob circles 50 units from the centre with radius 55, so it reaches 105 and stays within
    // the ring's 120.
    ui.elements.push_back(
        UiCircle{stick + glm::vec2(std::cos(t) * 50.f, std::sin(t) * 50.f), 55.f, Rgb(0xFFFFFF, 0.95f)});
    if (_benchmark) {
        for (int i = 0; i < 10; ++i) {
            // Rows step by 70 and are 56 high, leaving gaps of 14.
            ui.elements.push_back(UiRect{{40.f, 220.f + i * 70.f}, {260.f, 56.f}, Rgb(0x000000, 0.3f), 12.f});
            ui.elements.push_back(UiText{{56.f, 220.f + i * 70.f},
                                         {240.f, 56.f},
                                         "Row " + std::to_string(i + 1) + ": <b>ready</b>",
                                         30.f,
                                         glm::vec4(1.f),
                                         HAlign::Left,
                                         VAlign::Middle});
        }
    }
}

} // namespace App
