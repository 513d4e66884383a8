#pragma once
// A touch panel: put it on a UI object with an Image and it reports the presses, drags, releases and
// exits of pointers on that image. Positions and movements are handed out in reference units of a screen
// 1536 units wide (the factor is read from the screen width at every event, the same for both axes), so
// listeners need not care about the device's pixel count.
//
// Each reaction raises its events in this order:
//   drag          OnDragDelta, OnDragPosition, OnDragFullInfo
//   pointer down  OnPointDownPosition, OnPointerDownEvent, OnPointerDownFullInfo
//   pointer up    OnPointerUpPosition, OnPointerUpEvent, OnPointerUpFullInfo
//   pointer exit  OnPointerExitPosition, OnPointerExitEvent, OnPointerExitFullInfo
// The *FullInfo events pass the engine's pointer record unconverted (pixels).
//
// While the image is disabled (Disable()) the panel raises nothing, not even for a press that began
// before: the engine keeps routing that press's drags and release to the panel, and they are dropped.
// A handler call without a pointer record (code calling it by hand) raises nothing either.
#include "engine/core/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldRegistry.h"
#include "engine/data/SceneEvent.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "toolkit/core/LazyComponentSingleton.h"

namespace Toolkit {

// Value-carrying events are bound in code; the events without a value are data-bound scene events.
using PositionEvent = Engine::CallbackList<Engine::Vec2>;
using PointerInfoEvent = Engine::CallbackList<const Engine::PointerEventData&>;
using EmptyEvent = Engine::SceneEvent;

class InputPanel : public LazyComponentSingleton<InputPanel>,
                   public Engine::IDragHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler,
                   public Engine::IPointerExitHandler {
public:
    // Width of the reference screen that positions are converted to.
    static constexpr float ReferenceWidth = 1536.f;

    PointerInfoEvent OnDragFullInfo;
    PointerInfoEvent OnPointerDownFullInfo;
    PointerInfoEvent OnPointerUpFullInfo;
    PointerInfoEvent OnPointerExitFullInfo;

    PositionEvent OnDragDelta;

    PositionEvent OnDragPosition;
    PositionEvent OnPointDownPosition;
    PositionEvent OnPointerUpPosition;
    PositionEvent OnPointerExitPosition;

    EmptyEvent OnPointerDownEvent;
    EmptyEvent OnPointerUpEvent;
    EmptyEvent OnPointerExitEvent;

    // Looks up the Image of this object (warns when there is none).
    void Awake() override;

    void OnDrag(Engine::PointerEventData* e) override;
    void OnPointerDown(Engine::PointerEventData* e) override;
    void OnPointerUp(Engine::PointerEventData* e) override;
    void OnPointerExit(Engine::PointerEventData* e) override;

    // Enables the image so that the panel takes pointer events again.
    void Enable();
    // Disables the image: pointer events pass to whatever lies below, and the panel raises nothing.
    void Disable();

    // The image found when the component was created; null without one or once it is destroyed.
    Engine::Image* InputImage() const { return _inputImage.Get(); }

    // A screen point or movement in pixels, in reference units (x and y times 1536 / screen width).
    static Engine::Vec2 ToReference(Engine::Vec2 pixels);

    static void Reflect(Engine::Fields<InputPanel>& f);

private:
    bool Receives(const Engine::PointerEventData* e) const;

    Engine::Ref<Engine::Image> _inputImage;
};

} // namespace Toolkit
