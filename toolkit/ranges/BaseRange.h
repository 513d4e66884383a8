#pragma once
// A minimum and a maximum set in the editor, with interpolation, random draws, clamping and range tests.
// Nothing checks that min <= max: the operations apply their formulas as they stand.
namespace Toolkit {

template <class T> class BaseRange {
public:
    T min{};
    T max{};

    BaseRange() = default;
    BaseRange(T minValue, T maxValue) : min(minValue), max(maxValue) {}
    virtual ~BaseRange() = default;

    // From min (time 0) to max (time 1); time is clamped to 0..1.
    virtual T Get(float time) const = 0;
    // A uniform random value between the ends (drawn from the engine's random source).
    virtual T Get() const = 0;
    virtual T Clamp(T val) const = 0;
    // Clamp that replaces the value where it stands.
    virtual void ClampInPlace(T& val) const = 0;
    virtual bool IsInRangeExclusive(T val) const = 0;
    virtual bool IsInRangeInclusive(T val) const = 0;

protected:
    BaseRange(const BaseRange&) = default;
    BaseRange& operator=(const BaseRange&) = default;
};

} // namespace Toolkit
