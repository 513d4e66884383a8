#pragma once
// Inspector annotations for editor-set fields. At run time they are plain data; WithAttributes writes
// them into the engine's field registry, which is what inspectors and the data loader read:
//
//   static void Reflect(Engine::Fields<Spinner>& f) {
//       Toolkit::WithAttributes(f.Field("speed", &Spinner::speed),
//                               Toolkit::CustomHeaderAttribute("Motion", true), Toolkit::ClampAttribute(0,
//                               360));
//   }
//
// How each maps onto Engine::FieldAttributes:
//   ClampAttribute        rangeMin / rangeMax = ClampLimits.x / ClampLimits.y
//   CustomHeaderAttribute header = Name
//   GroupAttribute        group = PrefixText (empty without arguments)
//   MultilineCustom       multiline
//   ReadOnlyAttribute     readOnly
//   TagAttribute          tag
// IsTitle, OnlyShowPrefixIfNotExpanded and Lines have no slot in the registry; they stay on the attribute
// objects for a presenter that is handed them directly.
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace Toolkit {

struct ClampAttribute {
    ClampAttribute(float min, float max) : ClampLimits(min, max) {}
    const Engine::Vec2 ClampLimits; // x the lower, y the upper limit

    template <class Builder> void ApplyTo(Builder& field) const { field.Range(ClampLimits.x, ClampLimits.y); }
};

struct CustomHeaderAttribute {
    explicit CustomHeaderAttribute(std::string name, bool isTitle = false)
        : Name(std::move(name)), IsTitle(isTitle) {}
    std::string Name;
    bool IsTitle;

    template <class Builder> void ApplyTo(Builder& field) const { field.Header(Name); }
};

struct GroupAttribute {
    GroupAttribute() = default;
    GroupAttribute(std::string appendText, bool showPrefixOnlyWhenNotExpanded)
        : PrefixText(std::move(appendText)), OnlyShowPrefixIfNotExpanded(showPrefixOnlyWhenNotExpanded) {}
    std::string PrefixText;
    bool OnlyShowPrefixIfNotExpanded = false;

    template <class Builder> void ApplyTo(Builder& field) const { field.Group(PrefixText); }
};

struct MultilineCustom {
    explicit MultilineCustom(int lines) : Lines(lines) {}
    const int Lines;

    template <class Builder> void ApplyTo(Builder& field) const { field.Multiline(); }
};

struct ReadOnlyAttribute {
    template <class Builder> void ApplyTo(Builder& field) const { field.ReadOnly(); }
};

struct TagAttribute {
    template <class Builder> void ApplyTo(Builder& field) const { field.Tag(); }
};

// Applies the attributes, in order, to a field just declared with Fields::Field; returns the builder so
// that engine attributes can follow.
template <class Builder, class... Attributes>
Builder WithAttributes(Builder field, const Attributes&... attributes) {
    (attributes.ApplyTo(field), ...);
    return field;
}

} // namespace Toolkit
