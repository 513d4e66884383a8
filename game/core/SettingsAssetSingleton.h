#pragma once
// A settings asset of which exactly one exists, reached through Instance. It is loaded at the first access
// and stays loaded; none or several fail the access (and the next one tries again).
#include <stdexcept>

#include "engine/data/SettingsAsset.h"

namespace Project::Scripts::Utils {

template <class T> class SettingsAssetSingleton : public Engine::SettingsAsset {
public:
    bool OnlyOneOfItsType() const override { return true; }
    static T& Instance() {
        if (_instance) return *_instance;
        const auto all = Engine::Resources::LoadAll<T>();
        if (all.empty()) throw std::runtime_error("No singleton found");
        if (all.size() > 1) throw std::runtime_error("There is more than one assets");
        _instance = all.front(); // Resources keeps every loaded asset alive
        return *_instance;
    }

private:
    static inline Engine::Ref<T> _instance;
};

} // namespace Project::Scripts::Utils
