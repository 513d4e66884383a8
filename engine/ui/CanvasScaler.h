#pragma once
// How a canvas maps its reference units to screen pixels. With ConstantPixelSize one reference unit is
// `scaleFactor` pixels. With ScaleWithScreenSize the factor follows the screen: it is the screen/reference
// ratio of the width (matchWidthOrHeight 0), of the height (1), or a blend of the two taken in log space
// (so 0.5 on a screen twice as wide and equally high gives sqrt(2), not 1.5).
#include <optional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class CanvasScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

template <> struct EnumNames<CanvasScaleMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, CanvasScaleMode> names[] = {
        {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
};

class CanvasScaler : public Component {
public:
    CanvasScaleMode UiScaleMode() const { return _uiScaleMode; }
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; } // 0 width .. 1 height
    float ScaleFactor() const { return _scaleFactor; }               // ConstantPixelSize only
    // Each queues a layout pass when the value changes.
    void SetUiScaleMode(CanvasScaleMode mode) { Set(_uiScaleMode, mode); }
    void SetReferenceResolution(Vec2 resolution) { Set(_referenceResolution, resolution); }
    void SetMatchWidthOrHeight(float match) { Set(_matchWidthOrHeight, match); }
    void SetScaleFactor(float factor) { Set(_scaleFactor, factor); }

    // Pixels per reference unit on a screen of `screenSize` pixels; always positive.
    float ComputeScaleFactor(Vec2 screenSize) const;
    // The same for the current Screen size.
    float ComputeScaleFactor() const;

    // The canvas layout keeps the scaler it found; a scaler coming or going makes it look again.
    void OnEnable() override { QueueLayout(); }
    void OnDisable() override { QueueLayout(); }

    static void Reflect(Fields<CanvasScaler>& f) {
        f.Field("uiScaleMode", &CanvasScaler::_uiScaleMode).Changed(&CanvasScaler::QueueLayout);
        f.Field("referenceResolution", &CanvasScaler::_referenceResolution)
            .Changed(&CanvasScaler::QueueLayout);
        f.Field("matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight)
            .Range(0, 1)
            .Changed(&CanvasScaler::QueueLayout);
        f.Field("scaleFactor", &CanvasScaler::_scaleFactor).Changed(&CanvasScaler::QueueLayout);
    }

private:
    template <class V> void Set(V& field, const V& value) {
        if (field == value) return;
        field = value;
        QueueLayout();
    }

    struct Inputs {
        CanvasScaleMode mode;
        Vec2 referenceResolution;
        float match, scaleFactor;
        Vec2 screenSize;
        bool operator==(const Inputs&) const = default;
    };
    float Compute(Vec2 screenSize) const;
    void QueueLayout();

    CanvasScaleMode _uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 _referenceResolution{1080.f, 1920.f};
    float _matchWidthOrHeight = 0.f;
    float _scaleFactor = 1.f;

    mutable bool _warned = false;
    mutable std::optional<Inputs> _last;
    mutable float _lastFactor = 1.f;
};

} // namespace Engine
