#pragma once
// Facts about the running program that data code needs: where its per-user data lives and whether it
// runs as a development build inside the editor.
#include "engine/core/CallbackList.h"

#include <string>

namespace Engine {

class Application {
public:
    // The per-user folder the program may write to (the storage module's data directory; see
    // Storage::DataDirectory). Created if it is missing; the path is returned even when that fails.
    static std::string PersistentDataPath();

    // True in the development mode: switched on by the environment variable CINEMA_EDITOR=1 or by
    // SetEditor(true) (the executable's --editor flag). A call to SetEditor overrides the environment.
    static bool IsEditor();
    static void SetEditor(bool editor);

    // Raised once when the program is about to end (its window closed, asked to quit, SIGINT or SIGTERM,
    // the end of a headless run) while the scene is still whole: the moment to save.
    static inline CallbackList<> OnQuitting;
    static void NotifyQuitting() { OnQuitting.Invoke(); }

    // Whether the window has the input focus (and is not minimised); headless runs count as focused.
    // The window reports changes through SetFocused, which raises OnFocusChanged(focused) on a change.
    static bool IsFocused() { return _focused; }
    static void SetFocused(bool focused);
    static inline CallbackList<bool> OnFocusChanged;

private:
    static inline bool _focused = true;
};

} // namespace Engine
