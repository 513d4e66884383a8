#include "engine/storage/Application.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/storage/Storage.h"

namespace Engine {

namespace {
// -1: not set by a call, follow the environment. Atomic because the persistence's worker threads ask too.
std::atomic<int> g_editorOverride{-1};

bool EditorFromEnvironment() {
    static const bool fromEnv = [] {
        const char* v = std::getenv("CINEMA_EDITOR");
        return v != nullptr && std::strcmp(v, "1") == 0;
    }();
    return fromEnv;
}
} // namespace

std::string Application::PersistentDataPath() {
    const std::string dir = Storage::DataDirectory();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec); // a failure shows up at the first write, with its reason
    return dir;
}

bool Application::IsEditor() {
    const int o = g_editorOverride.load();
    return o < 0 ? EditorFromEnvironment() : o == 1;
}

void Application::SetEditor(bool editor) {
    g_editorOverride.store(editor ? 1 : 0);
}

} // namespace Engine

namespace Engine {

void Application::SetFocused(bool focused) {
    if (focused == _focused) return;
    _focused = focused;
    OnFocusChanged.Invoke(focused);
}

} // namespace Engine
