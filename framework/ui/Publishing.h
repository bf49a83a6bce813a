// The groups of inherited properties and events that controls publish together, as their class
// library counterparts do; TControl and TWinControl only declare them.
#pragma once
#include <array>
#include "core/TypInfo.h"

namespace publishing {

// What a control shows of its look and state.
inline constexpr std::array Look = {"Anchors", "BiDiMode", "Constraints", "Enabled", "Font", "ParentBiDiMode",
                                    "ParentFont", "ParentShowHint", "ShowHint", "Visible"};
// Dragging and docking, with their events.
inline constexpr std::array DragDock = {"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver",
                                        "OnEndDock", "OnEndDrag", "OnStartDock", "OnStartDrag"};
inline constexpr std::array MouseEvents = {"OnMouseDown", "OnMouseMove", "OnMouseUp"};
inline constexpr std::array WheelEvents = {"OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp"};
// Focus and keyboard events of windowed controls.
inline constexpr std::array KeyEvents = {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"};
// What a field to type into or pick from adds: its colour, 3-D border, tab stop and input method.
inline constexpr std::array Field = {"Color", "ParentColor", "Ctl3D", "ParentCtl3D", "TabStop", "ImeMode", "ImeName"};
// A dock site's events.
inline constexpr std::array DockSite = {"OnDockDrop", "OnDockOver", "OnGetSiteInfo", "OnUnDock"};

// What edit boxes and lists publish of their ancestors.
template <class C>
TClassBuilder<C> PublishField(TClassBuilder<C> builder) {
    return builder.Publish(Look).Publish(DragDock).Publish(MouseEvents).Publish(KeyEvents).Publish(Field).Publish({"OnClick", "OnDblClick"});
}

}  // namespace publishing
