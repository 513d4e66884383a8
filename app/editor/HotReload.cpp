/*
 * Watches the data files by comparing snapshots of their write times and sizes. Poll rations the
 * looks; CheckNow takes a new snapshot and, if it differs, runs a trial load before the host
 * rebuilds from disk. A failed trial leaves its message in _error, which DrawOverlay shows until a
 * later change passes.
 */
#include "app/editor/HotReload.h"

#include <imgui.h>

#include "app/scene/SceneHost.h"
#include "engine/core/Log.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"

namespace App {

// The first snapshot is the baseline, so files already there cause no reload. Scan reads _host,
// which must therefore stay declared before _stamps.
HotReload::HotReload(SceneHost& host) : _host(host), _stamps(Scan()) {}

std::map<std::filesystem::path, HotReload::Stamp> HotReload::Scan() const {
    std::map<std::filesystem::path, Stamp> stamps;
    std::error_code ec;
    auto add = [&](const std::filesystem::path& file) {
        Stamp s{std::filesystem::last_write_time(file, ec), std::filesystem::file_size(file, ec)};
        if (!ec) stamps[file] = s;
    };
    for (const char* folder : {"scenes", "levels", "templates", "settings"}) {
        const auto dir = Engine::Resources::Root() / folder;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir, ec))
            if (e.path().extension() == ".json") add(e.path());
    }
    // An absolute scene path replaces the root in this join.
    add(Engine::Resources::Root() / _host.SceneFile()); // a --scene file outside the assets
    return stamps;
}

void HotReload::Poll(float realDelta) {
    _sinceLook += realDelta;
    // With frames of 0.1 s the third one looks, at 0.3 s; the extra 0.05 s is dropped.
    if (_sinceLook < PollInterval) return;
    _sinceLook = 0.f;
    CheckNow();
}

bool HotReload::CheckNow() {
    auto stamps = Scan();
    // Comparing whole maps also catches added and deleted files.
    if (stamps == _stamps) return false;
    // Stored before the check, so a refused file is not tried again until something changes.
    _stamps = std::move(stamps);
    std::string error;
    if (!Validate(error)) {
        if (error != _error) Engine::Log::Warning("Not reloaded: " + error);
        _error = error;
        return true;
    }
    _error.clear();
    ++_reloads;
    Engine::Log::Info("Reloaded the data files");
    _host.ReloadFromDisk();
    return true;
}

// Pass `error` in empty: it is written only on failure, and its emptiness is the result.
bool HotReload::Validate(std::string& error) {
    // A loader of its own reads the files into a hidden corner of the scene, so the running level's
    // prototypes stay as they are when a file is refused.
    Engine::Scene& scene = _host.GetScene();
    Engine::Templates check(scene);
    try {
        Engine::Resources::Check();
        check.Load(_host.SceneFile());
        check.LoadNamedFiles(); // the levels, built in play only when reached

    } catch (const std::exception& e) {
        error = e.what();
    }
    scene.DestroyImmediate(check.Container());
    return error.empty();
}

void HotReload::DrawOverlay() const {
    if (_error.empty()) return;
    const ImGuiViewport* view = ImGui::GetMainViewport();
    // The pivot (0, 1) pins the bottom-left corner, so a longer message grows the window upwards.
    ImGui::SetNextWindowPos(ImVec2(view->Pos.x + 8, view->Pos.y + view->Size.y - 8), ImGuiCond_Always,
                            ImVec2(0, 1));
    ImGui::SetNextWindowSize(ImVec2(view->Size.x - 16, 0), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.9f);
    ImGui::Begin("Not reloaded", nullptr,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoFocusOnAppearing);
    ImGui::PushTextWrapPos(0.f);
    ImGui::TextColored(ImVec4(1.f, 0.45f, 0.4f, 1.f), "%s", _error.c_str());
    ImGui::TextDisabled("The last good level keeps running; save the file again once it is fixed.");
    ImGui::PopTextWrapPos();
    ImGui::End();
}

} // namespace App
