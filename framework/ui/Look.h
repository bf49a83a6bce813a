// The classic 3-D look: bevels, frames, button faces, focus rectangles, captions and text.
#pragma once
#include "graphics/Graphics.h"

enum TEdgeStyle {
    edRaised,        // a button: light outer top-left, dark shadow outer bottom-right
    edSunken,        // a field: shadow outer top-left, highlight outer bottom-right
    edRaisedInner,   // one pixel: highlight top-left, shadow bottom-right
    edSunkenOuter,   // one pixel: shadow top-left, highlight bottom-right
    edEtched,        // a group frame: sunken outer line, raised inner line
    edBump
};

// Draws top-left lines in topColor and bottom-right lines in bottomColor, width times, moving the
// rectangle inwards by one pixel each time.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);
// A two-pixel (one for the single kinds) edge inside rect.
void DrawEdge3D(TCanvas* canvas, const TRect& rect, TEdgeStyle style);
void DrawFlatFrame(TCanvas* canvas, const TRect& rect, TColor color = clWindowFrame);
// A push button's face in rect; answers the area left for the caption.
TRect DrawButtonFace(TCanvas* canvas, const TRect& rect, bool pressed, bool isDefault, bool flat = false);
// The dotted focus rectangle, drawn by inverting pixels (drawing it twice removes it).
void DrawFocusRect(TCanvas* canvas, const TRect& rect);
// Text as disabled controls show it: embossed in highlight under shadow.
void DrawDisabledText(TCanvas* canvas, const String& text, TRect rect, unsigned flags);
// Text with the drawing flags of the canvas; DT_CALCRECT updates rect to the text's extent.
void DrawTextEx(TCanvas* canvas, const String& text, TRect& rect, unsigned flags);
// A window's border of the given width, raised.
void DrawWindowFrame(TCanvas* canvas, const TRect& rect, int width);
// A caption bar: a gradient in the active or inactive caption colours, the title in bold, a close box.
void DrawCaptionBar(TCanvas* canvas, const TRect& rect, const String& title, bool active, bool closeBox);
// The 13 × 13 box of a check box and the round one of a radio button.
void DrawCheckBox(TCanvas* canvas, int x, int y, bool checked, bool enabled, bool flat);
void DrawRadioButton(TCanvas* canvas, int x, int y, bool checked, bool enabled, bool flat);
// A scroll-bar arrow or thumb button; flat draws the face without its bevel.
void DrawArrowButton(TCanvas* canvas, const TRect& rect, int direction, bool pressed, bool enabled, bool flat = false);
inline constexpr int arLeft = 0, arUp = 1, arRight = 2, arDown = 3;
