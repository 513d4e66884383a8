#include "engine/scene/Startup.h"

#include <algorithm>

namespace Engine {

std::vector<Startup::Entry>& Startup::Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void Startup::Register(Operation operation) {
    if (!IsRegistered(operation)) Entries().push_back({operation});
}

bool Startup::IsRegistered(Operation operation) {
    const auto& e = Entries();
    return std::any_of(e.begin(), e.end(), [&](const Entry& x) { return x.operation == operation; });
}

void Startup::Run() {
    // By index: an operation may register another, which then runs in this pass too.
    for (size_t i = 0; i < Entries().size(); ++i) {
        if (Entries()[i].ran) continue;
        Entries()[i].ran = true;
        Entries()[i].operation();
    }
}

} // namespace Engine
