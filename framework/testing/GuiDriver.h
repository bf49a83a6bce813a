// The test driver: drives the GUI the way a person does, on the headless backend with virtual time.
#pragma once
#include <functional>
#include "backend/headless/HeadlessBackend.h"
#include "ui/Forms.h"

namespace gui {

// Installs a fresh headless backend (screen, clock, input queue) and resets the application.
void Reset();
THeadlessBackend& Headless();

// Handles everything pending, paints, and re-checks the control under the pointer.
void Settle();
// Moves virtual time forward, firing timers in due order and settling after each.
void AdvanceTime(int64_t ms);

// Pointer input at a point of control's client area.
// shift holds the buttons kept down while moving (ssLeft to drag).
void MoveMouseTo(TControl* control, int x, int y, TShiftState shift = {});
void MoveMouseOff();  // to a point outside every window
void MouseDown(TControl* control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
void MouseUp(TControl* control, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
void Click(TControl* control, int x, int y, TShiftState shift = {});
void Click(TControl* control);  // at its centre
void RightClick(TControl* control, int x, int y);
void DoubleClick(TControl* control, int x, int y);
void Wheel(TControl* control, int x, int y, int delta);

// Keyboard input to control, which gets the focus first.
void PressKey(TWinControl* control, uint16_t key, TShiftState shift = {});
void TypeText(TWinControl* control, const String& text);

// Called when the next form starts a modal loop, to answer it (press a button, close it).
void AnswerModal(std::function<void(TCustomForm*)> handler);

// Pixels as the screen shows them: a control's pixel at a client point, or a whole form saved as PNG.
TColor PixelAt(TControl* control, int x, int y);
void SaveScreenshot(TCustomForm* form, const String& path);
void SaveScreen(const String& path);

}  // namespace gui

// Compares a pixel with an expected colour, printing both as hexadecimal RGB.
#define EXPECT_PIXEL(control, x, y, color) \
    EXPECT_EQ(::gui::HexColor(::gui::PixelAt(control, x, y)), ::gui::HexColor(ColorToRGB(color))) << "pixel (" << (x) << ", " << (y) << ")"

namespace gui {
String HexColor(TColor color);
}
