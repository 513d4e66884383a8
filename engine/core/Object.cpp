/*
 * Turns type information into readable names: one function demangles, the other cuts off the
 * namespaces.
 */
#include "engine/core/Object.h"

#include <cstdlib>
#include <cxxabi.h>

namespace Engine {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Falls back to the raw name when demangling fails. The demangler allocates its buffer with
    // malloc, hence the free.
    std::string result = status == 0 && name ? name : type.name();
    std::free(name);
    return result;
}

std::string ShortName(const std::string& fullName) {
    // Strip namespaces but keep template arguments whole.
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        char c = fullName[i];
        // `A::B<C::D>` gives `B<C::D>`: colons inside angle brackets don't move the start.
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
    }
    return fullName.substr(start);
}

} // namespace Engine
