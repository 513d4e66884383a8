/*
 * Builds settings assets from JSON files and keeps them in one store shared by the whole program.
 * The first call to All reads the settings folder in name order: each file becomes an object of
 * its registered type, and its keys are read into that type's fields. Find goes through All, so a
 * look-up by name starts the read when needed, while Add stores an asset without starting one.
 * LoadText stands apart: it reads its file afresh at each call and stores nothing.
 */
#include "engine/data/SettingsAsset.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <typeindex>

#include "engine/data/DataFile.h"
#include "engine/data/FieldRegistry.h"
#include "engine/data/LoadError.h"

namespace Engine {

namespace {
// `owned` holds the lifetimes and `all` lists the same assets as plain pointers for callers. Both
// must change together, or `all` would point at freed assets.
struct Store {
    std::filesystem::path root = "assets";
    bool scanned = false;
    std::vector<std::unique_ptr<SettingsAsset>> owned;
    std::vector<SettingsAsset*> all;
};
Store& TheStore() {
    static Store s;
    return s;
}

std::unique_ptr<SettingsAsset> ReadAsset(const std::string& file, const nlohmann::json& j) {
    ReadContext ctx;
    ctx.file = file;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        ctx.Fail("a settings asset: an object with a \"type\"", j);
    const std::string type = j["type"].get<std::string>();
    const TypeInfo* info = Registry::Find(type);
    if (!info || !info->create) {
        ctx.location = "/type";
        ctx.Fail("a registered settings asset type, got \"" + type + "\"");
    }
    // `made` keeps ownership until the cast has succeeded, so a throw from Fail still frees the
    // object.
    std::unique_ptr<Object> made = info->create();
    auto* asset = dynamic_cast<SettingsAsset*>(made.get());
    if (!asset) ctx.Fail("a settings asset type, got \"" + type + "\"");
    made.release();
    std::unique_ptr<SettingsAsset> owned(asset);
    // The file stem is the default: settings/MoneySettings.json gives "MoneySettings" unless a
    // "name" key replaces it.
    asset->name = std::filesystem::path(file).stem().string();
    ctx.owner = type;
    ctx.loadSettings = [](const std::string& name, const std::type_info&) -> Object* { return Resources::Find(name); };
    for (const auto& [key, value] : j.items()) {
        if (key == "type") continue;
        ctx.location = "/" + key;
        ctx.field = key;
        if (key == "name") {
            FieldType<std::string>::Read(asset->name, value, ctx);
            continue;
        }
        const FieldInfo* f = info->FindField(key);
        if (!f) ctx.Fail("a field of " + type + " (there is no field '" + key + "')");
        ReadField(*f, info->cast(*asset), value, ctx);
    }
    return owned;
}
} // namespace

// Assets of the old root are dropped first, so the next look-up reads the new folder.
void Resources::SetRoot(const std::filesystem::path& root) {
    Reset();
    TheStore().root = root;
}

const std::filesystem::path& Resources::Root() { return TheStore().root; }

namespace {

// A missing folder gives an empty list, and subfolders are not entered.
std::vector<std::filesystem::path> SettingsFiles(const std::filesystem::path& root) {
    const auto dir = root / "settings";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec))
        for (const auto& e : std::filesystem::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes which assets a file can refer to and which
    // error comes first.
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<SettingsAsset> ReadFile(const std::filesystem::path& path) {
    const std::string name = "settings/" + path.filename().string();
    return ReadAsset(name, ParseData(name, ReadDataFile(path, name)));
}

// Reads every settings file under `root` in file order, handing each asset to `keep`, or throws the
// LoadError of the first that can't be used.
void ReadFiles(const std::filesystem::path& root,
               const std::function<void(std::unique_ptr<SettingsAsset>)>& keep) {
    std::map<std::type_index, std::string> onlyOnes; // the file of each type that has only one
    for (const auto& path : SettingsFiles(root)) {
        const std::string name = "settings/" + path.filename().string();
        if (!IsWithin(path, root))
            throw LoadError(name + ": expected a file inside the assets folder, it leads out of it");
        std::unique_ptr<SettingsAsset> asset = ReadFile(path);
        if (asset->OnlyOneOfItsType()) {
            // Keyed by the dynamic type. emplace leaves an existing entry alone, so `first` still
            // names the earlier file for the message.
            const auto [first, added] = onlyOnes.emplace(typeid(*asset), name);
            if (!added) {
                const TypeInfo* info = Registry::Of(*asset);
                throw LoadError(first->second + " and " + name + " are both " +
                                (info ? info->name : std::string("of one type")) +
                                ", of which there may be one only; remove one of them");
            }
        }
        // Handed over at once, not after the loop, so later files can find this asset by name.
        keep(std::move(asset));
    }
}

} // namespace

const std::vector<SettingsAsset*>& Resources::All() {
    Store& s = TheStore();
    if (!s.scanned) {
        // Set first: an asset that names another finds those read before it.
        s.scanned = true;
        // Assets added by code before the read survive a failure: with 2 present and 3 read before
        // the throw, the list shrinks from 5 back to 2.
        const size_t before = s.all.size();
        try {
            ReadFiles(s.root, [](std::unique_ptr<SettingsAsset> asset) { Add(std::move(asset)); });
        } catch (...) {
            // Nothing is kept of a set that is refused, so the next look-up tries again from the start.
            while (s.all.size() > before)
                Destroy(*s.all.back());
            s.scanned = false;
            throw;
        }
    }
    return s.all;
}

void Resources::Check() {
    ReadFiles(TheStore().root, [](std::unique_ptr<SettingsAsset>) {});
}

// When names repeat, the asset added first wins.
SettingsAsset* Resources::Find(std::string_view name) {
    for (SettingsAsset* a : All())
        if (a->name == name) return a;
    return nullptr;
}

// The asset must not be null, as the result dereferences it.
SettingsAsset& Resources::Add(std::unique_ptr<SettingsAsset> asset) {
    Store& s = TheStore();
    s.all.push_back(asset.get());
    s.owned.push_back(std::move(asset));
    return *s.all.back();
}

// `asset` is a dangling reference once this returns.
void Resources::Destroy(SettingsAsset& asset) {
    Store& s = TheStore();
    std::erase(s.all, &asset);
    std::erase_if(s.owned, [&](const auto& p) { return p.get() == &asset; });
}

void Resources::Reset() {
    Store& s = TheStore();
    s.all.clear();
    s.owned.clear();
    s.scanned = false;
}

// Returns null for a type that is unregistered or can't be created.
std::unique_ptr<SettingsAsset> Resources::Clone(const SettingsAsset& asset) {
    const TypeInfo* info = Registry::Of(asset);
    if (!info || !info->create) return nullptr;
    std::unique_ptr<Object> made = info->create();
    auto* copy = dynamic_cast<SettingsAsset*>(made.release());
    std::unique_ptr<SettingsAsset> owned(copy);
    CopyContext ctx;
    for (const auto& f : info->fields) f.copy(info->cast(*copy), info->cast(const_cast<SettingsAsset&>(asset)), ctx);
    // Copied by hand because `name` is a plain member that the field loop need not cover.
    copy->name = asset.name;
    return owned;
}

// Tries the exact name first: "credits" looks for credits, then credits.txt. An oversized file is
// passed over like a missing one, and an empty file gives an empty string, not nullopt.
std::optional<std::string> Resources::LoadText(std::string_view name) {
    const auto root = Root();
    for (const auto& candidate : {root / std::string(name), root / (std::string(name) + ".txt")}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(candidate, ec) || std::filesystem::file_size(candidate, ec) > kMaxDataFileBytes)
            continue;
        std::ifstream in(candidate, std::ios::binary);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    return std::nullopt;
}

} // namespace Engine
