#pragma once
// A scene event that carries a DebugState: the operations bound in data receive the state (unless the
// data gives an argument of its own), then the code listeners do.
#include "debug/DebugState.h"
#include "engine/core/CallbackList.h"
#include "engine/data/SceneEvent.h"

struct DebugStateEvent {
    Engine::SceneEvent bound;
    Engine::CallbackList<DebugState> listeners;

    void Invoke(DebugState state) const {
        Engine::SceneEvent withState;
        withState.calls = bound.calls;
        for (auto& call : withState.calls)
            if (call.argument.is_null()) call.argument = static_cast<int32_t>(state);
        withState.Invoke();
        listeners.Invoke(state);
    }
};

template <> struct Engine::FieldType<DebugStateEvent> {
    static std::string Name() { return "SceneEvent<DebugState>"; }
    static void Read(DebugStateEvent& v, const nlohmann::json& j, ReadContext& c) {
        FieldType<SceneEvent>::Read(v.bound, j, c);
    }
    static void Copy(DebugStateEvent& t, const DebugStateEvent& s, CopyContext& c) {
        FieldType<SceneEvent>::Copy(t.bound, s.bound, c);
    }
    static nlohmann::json Write(const DebugStateEvent& v) { return FieldType<SceneEvent>::Write(v.bound); }
};
