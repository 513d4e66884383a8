#pragma once
// Small shared services of the game code: cached cameras, one shared wait object per pause length, the
// pointer-over-UI test, canvas-to-world conversion and settings-asset copies.
#include <memory>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/data/SettingsAsset.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Project::Scripts::Utils {

class Helpers {
public:
    Helpers() = delete;

    // The main camera, looked up again only when the cached one is gone.
    static Engine::Camera* Camera();
    // The camera on the object tagged "UICamera".
    static Engine::Camera* UICamera();
    // A wait of `time` scaled seconds; the same object for the same duration for the whole run.
    static const Engine::WaitForSeconds& GetWait(float time);
    static size_t WaitCount() { return WaitDictionary().size(); }

    // Whether a UI raycast target lies under the current pointer (mouse or touch).
    static bool IsOverUI();
    // The world point, through the main camera, on the plane of the element's rectangle under the screen
    // point of its world position; the zero vector when that conversion fails.
    static Engine::Vec3 GetWorldPositionOfCanvasElement(const Engine::RectTransform& element);

    // A copy of `asset` under the same name; for a missing asset an error is logged and a default T made.
    template <class T> static std::unique_ptr<T> CloneSettingsAsset(const T* asset) {
        if (!asset) {
            Engine::Log::Error("SettingsAsset was null. Returning default " + Engine::FullTypeName<T>() + " object.");
            return std::make_unique<T>();
        }
        std::unique_ptr<Engine::SettingsAsset> copy = Engine::Resources::Clone(*asset);
        if (auto* typed = dynamic_cast<T*>(copy.get())) {
            copy.release();
            return std::unique_ptr<T>(typed);
        }
        // A type without registered fields copies nothing but its name.
        auto plain = std::make_unique<T>();
        plain->name = asset->name;
        return plain;
    }

private:
    static std::unordered_map<float, std::unique_ptr<Engine::WaitForSeconds>>& WaitDictionary();
    static inline Engine::Ref<Engine::Camera> _camera;
    static inline Engine::Ref<Engine::Camera> _uiCamera;
    static inline Engine::PointerEventData _eventDataCurrentPosition;
    static inline std::vector<Engine::RaycastResult> _results;
};

} // namespace Project::Scripts::Utils
