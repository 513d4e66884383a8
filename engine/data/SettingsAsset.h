#pragma once
// Settings assets: named records authored as data files (assets/settings/*.json), loaded once by type or
// by name and kept loaded for the whole run.
//   { "type": "SMoneySettings", "name": "MoneySettings", "moneyValue": 5, ... }
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class SettingsAsset : public Object {
public:
    std::string name;
    // True for a type of which the game reaches the one asset: a second file of that type refuses the
    // whole set of settings.
    virtual bool OnlyOneOfItsType() const { return false; }
};

class Resources {
public:
    // The folder holding scenes, templates, settings and text resources (default "assets").
    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    template <class T> static std::vector<T*> LoadAll() {
        std::vector<T*> out;
        for (SettingsAsset* a : All())
            if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
        return out;
    }
    template <class T> static T* Load(std::string_view name) { return dynamic_cast<T*>(Find(name)); }
    static SettingsAsset* Find(std::string_view name);
    // Every settings asset; the folder is read at the first call. A malformed file, one whose link leads
    // out of the assets folder, or a second file of a type that has only one throws LoadError.
    static const std::vector<SettingsAsset*>& All();
    // Adds an asset made at run time (or by a test); it stays loaded like the others.
    static SettingsAsset& Add(std::unique_ptr<SettingsAsset> asset);
    // Unloads one asset: handles to it test false afterwards.
    static void Destroy(SettingsAsset& asset);
    // Forgets every asset; the folder is read again at the next look-up.
    static void Reset();
    // Reads every settings file as the first look-up would, keeping nothing; throws the LoadError of the
    // first malformed one. The loaded assets stay as they are.
    static void Check();
    // A copy of an asset with every registered field, under the same name (not kept by Resources).
    static std::unique_ptr<SettingsAsset> Clone(const SettingsAsset& asset);

    // Text resources: the file `name` (or `name`.txt) under the root.
    static std::optional<std::string> LoadText(std::string_view name);
};

} // namespace Engine
