// The interfaces through which UI components receive pointer events. A
// component implements the ones it cares about; the event system finds
// them with a dynamic cast. Down, click, drag and scroll events go to the
// nearest object, from the hit element up through its parents, that has a
// live component handling them.
#pragma once

#include "platform/ui/pointer_event_data.h"

namespace platform {

#define TINTORA_UI_HANDLER(Name, Method)            \
  class Name {                                      \
   public:                                          \
    virtual void Method(PointerEventData& data) = 0; \
                                                    \
   protected:                                       \
    ~Name() = default;                              \
  };

TINTORA_UI_HANDLER(IPointerDownHandler, OnPointerDown)
TINTORA_UI_HANDLER(IPointerUpHandler, OnPointerUp)
TINTORA_UI_HANDLER(IPointerClickHandler, OnPointerClick)
TINTORA_UI_HANDLER(IPointerEnterHandler, OnPointerEnter)
TINTORA_UI_HANDLER(IPointerExitHandler, OnPointerExit)
TINTORA_UI_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
TINTORA_UI_HANDLER(IBeginDragHandler, OnBeginDrag)
TINTORA_UI_HANDLER(IDragHandler, OnDrag)
TINTORA_UI_HANDLER(IEndDragHandler, OnEndDrag)
TINTORA_UI_HANDLER(IScrollHandler, OnScroll)

#undef TINTORA_UI_HANDLER

// Selection changes: the event system's current selection gains or loses
// this object.
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;

 protected:
  ~ISelectHandler() = default;
};
class IDeselectHandler {
 public:
  virtual void OnDeselect() = 0;

 protected:
  ~IDeselectHandler() = default;
};

}  // namespace platform
