#pragma once
// Hot reload for level builders (--editor): when a scene, level, template or settings file changes on
// disk, the files are checked and the current level is built again from them at once. A malformed file
// is not loaded: its loader message is shown in an overlay and the last good level keeps running.
//
// Changes are found by a cheap poll of the files' write times and sizes, a few times a second.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace App {

class SceneHost;

class HotReload {
public:
    // Real seconds between two looks at the files.
    static constexpr float PollInterval = 0.25f;

    explicit HotReload(SceneHost& host);

    // Call once per frame, before the step, with the real frame time.
    void Poll(float realDelta);
    // Looks at the files now; true when something changed (reloaded, or refused with Error() set).
    bool CheckNow();

    // The loader's message for the malformed file; empty while the files on disk are the ones running.
    const std::string& Error() const { return _error; }
    int Reloads() const { return _reloads; }

    // The overlay with the loader's message (inside the ImGui frame).
    void DrawOverlay() const;

private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::filesystem::path, Stamp> Scan() const;
    bool Validate(std::string& error);

    SceneHost& _host;
    std::map<std::filesystem::path, Stamp> _stamps;
    float _sinceLook = 0.f;
    std::string _error;
    int _reloads = 0;
};

} // namespace App
