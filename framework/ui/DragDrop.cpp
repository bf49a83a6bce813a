// Drag and drop between controls: the drag the application carries and the controls' part in it.
#include <cstdlib>
#include "ui/Forms.h"
#include "ui/WindowManager.h"

// ---- the controls' part ----------------------------------------------------------------------

void TControl::BeginDrag(bool immediate, int threshold) { Application->BeginDrag(this, immediate, threshold); }

// Acts only when this control owns the drag, so another control cannot end it.
void TControl::EndDrag(bool drop) {
    if (Dragging()) Application->EndDrag(drop);
}

// True from BeginDrag until the drag state is reset, including before the pointer passes the
// threshold.
bool TControl::Dragging() const { return Application->DragControl() == this; }

// Accept is preset to true before the handler runs, so a handler that leaves it alone accepts the
// drop.
void TControl::DragOver(TObject* source, int x, int y, TDragState state, bool& accept) {
    // A control without OnDragOver takes no drops.
    accept = false;
    const auto& handler = Events().onDragOver;
    if (!handler) return;
    accept = true;
    handler(this, source, x, y, state, accept);
}

// Delivers the drop to OnDragDrop if one is set.
void TControl::DragDrop(TObject* source, int x, int y) {
    if (const auto& handler = Events().onDragDrop) handler(this, source, x, y);
}

// The handler may set dragObject. If it stays null, the control itself is the drag source.
void TControl::DoStartDrag(TDragObject*& dragObject) {
    if (const auto& handler = Events().onStartDrag) handler(this, dragObject);
}

// Reports the end of the drag, with a null target when nothing was dropped.
void TControl::DoEndDrag(TObject* target, int x, int y) {
    if (const auto& handler = Events().onEndDrag) handler(this, target, x, y);
}

// ---- the application's part ------------------------------------------------------------------

namespace {

// The enabled control under a screen point, graphic controls included, in a window that takes input.
TControl* DropTargetAt(TPoint screen) {
    // Converts screen to client coordinates by removing the window's position and client offset. A
    // window at (100,50) with offset (4,24) maps screen (150,100) to (46,26). Points on the frame
    // or caption give null, and points on no child give the window itself.
    TWinControl* window = WindowManager().WindowAt(screen);
    if (!window) return nullptr;
    TPoint inset = window->ClientOffset();
    TPoint client{screen.X - window->Left() - inset.X, screen.Y - window->Top() - inset.Y};
    if (!window->ClientRect().Contains(client)) return nullptr;
    TControl* control = window->ControlAtPos(client, false);
    return control ? control : window;
}

}  // namespace

// Ignored while a drag is held. A negative threshold becomes 5 pixels.
void TApplication::BeginDrag(TControl* control, bool immediate, int threshold) {
    if (drag_.control) return;
    drag_ = DragInProgress{};
    drag_.control = control;
    drag_.threshold = threshold < 0 ? 5 : threshold;
    GetCursorPos(&drag_.start);
    // The drag has the pointer from now on.
    capture_ = nullptr;
    if (immediate) StartDragging();
}

// Started is set before the handler runs, so a DragMoveTo reached from inside it does not start
// the drag again.
void TApplication::StartDragging() {
    drag_.started = true;
    TControl* control = drag_.control;
    TDragObject* object = nullptr;
    control->DoStartDrag(object);
    // The handler may end the drag or free the control. Comparing to the saved pointer catches
    // both.
    if (drag_.control != control) return;  // the handler ended the drag or freed the control
    drag_.object = object;
    // The first move, at the start point, sends dsDragEnter to whatever lies under it.
    DragMoveTo(drag_.start);
}

void TApplication::DragMoveTo(TPoint screen) {
    // The drag waits until either axis moves past the threshold. With threshold 5 and start
    // (100,100), the point (104,97) still waits and (106,100) starts the drag.
    if (!drag_.started) {
        if (std::abs(screen.X - drag_.start.X) <= drag_.threshold && std::abs(screen.Y - drag_.start.Y) <= drag_.threshold)
            return;
        StartDragging();
        if (!drag_.control) return;
    }
    TObject* source = drag_.object ? static_cast<TObject*>(drag_.object) : drag_.control;
    TControl* over = DropTargetAt(screen);
    TDragState state = dsDragMove;
    // A new target gets dsDragEnter and the old one gets dsDragLeave, whose answer is ignored. The
    // same target gets dsDragMove.
    if (over != drag_.target) {
        if (TControl* old = drag_.target) {
            TPoint p = old->ScreenToClient(screen);
            bool ignored = false;
            old->DragOver(source, p.X, p.Y, dsDragLeave, ignored);
        }
        drag_.target = over;
        state = dsDragEnter;
    }
    // Acceptance is reset on each move. It counts only if the handler left the target in place.
    drag_.accepted = false;
    if (TControl* target = drag_.target) {
        TPoint p = target->ScreenToClient(screen);
        bool accept = false;
        target->DragOver(source, p.X, p.Y, state, accept);
        drag_.accepted = accept && drag_.target == target;
    }
    // The drag may have ended inside a handler, so the control is checked before its cursor is
    // read.
    if (drag_.control) Backend()->SetCursorShape(drag_.accepted ? drag_.control->DragCursor() : crNoDrop);
}

void TApplication::EndDrag(bool drop) {
    // The ending flag makes calls to EndDrag from handlers during the end return at once.
    if (!drag_.control || drag_.ending) return;
    drag_.ending = true;
    Backend()->SetCursorShape(Screen->Cursor());
    if (drag_.started) {
        TObject* source = drag_.object ? static_cast<TObject*>(drag_.object) : drag_.control;
        TPoint screen;
        GetCursorPos(&screen);
        TPoint at;
        bool dropped = false;
        // A drop happens only when asked for and when the last DragOver accepted; otherwise the
        // target gets dsDragLeave. With no target, the end point stays at its default.
        if (TControl* target = drag_.target) {
            at = target->ScreenToClient(screen);
            dropped = drop && drag_.accepted;
            bool ignored = false;
            if (dropped) target->DragDrop(source, at.X, at.Y);
            else target->DragOver(source, at.X, at.Y, dsDragLeave, ignored);
        }
        // ControlRemoved forgets the controls a drop handler freed.
        if (drag_.control) drag_.control->DoEndDrag(dropped ? drag_.target : nullptr, at.X, at.Y);
    }
    // Clears every field, ending the drag.
    drag_ = DragInProgress{};
}

// Returns true when the drag takes the event. Before the drag starts, mouse-down and wheel events
// pass on; after, they are swallowed. A non-left release is swallowed, Escape cancels, and every
// other key is swallowed.
bool TApplication::DragInput(const TInputEvent& event) {
    if (!drag_.control) return false;
    switch (event.kind) {
        case TInputEvent::MouseMove: {
            TPoint screen;
            GetCursorPos(&screen);
            DragMoveTo(screen);
            return true;
        }
        case TInputEvent::MouseUp:
            if (event.button != mbLeft) return true;
            // Released before the pointer went far enough: no drag, an ordinary click.
            if (!drag_.started) {
                // The state is cleared without calling DoEndDrag, and false lets the release go on
                // as a click.
                drag_ = DragInProgress{};
                return false;
            }
            EndDrag(true);
            return true;
        case TInputEvent::MouseDown: case TInputEvent::MouseWheel: return drag_.started;
        case TInputEvent::KeyDown:
            if (event.key == VK_ESCAPE) EndDrag(false);
            return true;
        default: return false;
    }
}
