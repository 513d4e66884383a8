#pragma once
// A record that the persistence keeps in a file. A record type derives from IData, has a public
// constructor without arguments, and lists its saved fields once with TOOLKIT_DATA:
//
//     struct Progress : Toolkit::IData {
//         int32_t level = 0;
//         std::vector<std::string> unlocked;
//         void Init() override { level = 1; }
//         TOOLKIT_DATA(Progress, level, unlocked)
//     };
//
// The fields are saved under their names; a field missing from a file keeps the constructor's value.
// Field types are anything nlohmann::json converts (numbers, text, flags, containers, nested records).
#include <concepts>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Toolkit {

class IData {
public:
    virtual ~IData() = default;
    // Fills a newly constructed record with its first-run values.
    virtual void Init() = 0;
};

template <class T>
concept DataRecord = std::derived_from<T, IData> && std::default_initializable<T> && requires {
    { T::DataTypeName } -> std::convertible_to<std::string_view>;
};

} // namespace Toolkit

// Declares the record's saved fields and the type name that the binary stream carries.
#define TOOLKIT_DATA(Type, ...)                                                                              \
    static constexpr std::string_view DataTypeName = #Type;                                                  \
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Type, __VA_ARGS__)
