// The room each kind of control draws its text in, as its painting lays it out, and the text measured
// by the same line layout.
#include "testing/TextFit.h"

#include <algorithm>
#include <optional>
#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"
#include "graphics/TextLayout.h"
#include "ui/Buttons.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

namespace gui {

namespace {

// The box and the gap before a check box's or radio button's caption.
constexpr int CheckIndent = 13 + 4;
constexpr int DialogMargin = 4;

// A text, the rectangle it is laid out in and how: one line, its own lines, or broken at words.
struct TTextRoom {
    String Text;
    TSize Room;
    UINT Format = DT_SINGLELINE;
};

TSize Needed(const TTextRoom& r, const TFontData& font) {
    std::vector<TTextLine> lines = LayoutText(r.Text, r.Format | DT_EXPANDTABS, r.Room.cx, font);
    TSize size{0, int(lines.size()) * TFontEngine::Instance().Metrics(font).Height};
    for (const TTextLine& line : lines) size.cx = std::max(size.cx, line.Width);
    return size;
}

int PanelFrame(TCustomPanel* panel) {
    int bevels = (panel->BevelOuter() != bvNone) + (panel->BevelInner() != bvNone);
    return bevels * panel->BevelWidth() + panel->BorderWidth();
}

// The text a control shows and its room; nothing for controls whose text scrolls or shortens itself.
std::optional<TTextRoom> RoomOf(TControl* c) {
    const int w = c->Width(), h = c->Height();
    if (auto* label = dynamic_cast<TCustomLabel*>(c)) {
        if (label->EllipsisPosition() != epNone) return std::nullopt;
        // An auto-sized label takes the room it needs, as far as its parent shows it with the margin the
        // label keeps on its left kept on its right as well (up to a dialog's edge of 4 pixels).
        if (label->AutoSize() && !label->WordWrap() && c->Parent()) {
            int margin = std::clamp(c->Left(), 0, DialogMargin);
            TWinControl* parent = c->Parent();
            return TTextRoom{c->Caption(), {parent->ClientWidth() - c->Left() - margin, parent->ClientHeight() - c->Top()}, 0};
        }
        return TTextRoom{c->Caption(), {w, h}, label->WordWrap() ? UINT(DT_WORDBREAK) : 0};
    }
    if (dynamic_cast<TStaticText*>(c)) return TTextRoom{c->Caption(), {c->ClientWidth(), c->ClientHeight()}, DT_WORDBREAK};
    if (dynamic_cast<TCustomCheckBox*>(c) || dynamic_cast<TRadioButton*>(c))
        return TTextRoom{c->Caption(), {w - CheckIndent, h}};
    if (dynamic_cast<TButton*>(c)) return TTextRoom{c->Caption(), {w - 8, h - 6}};  // bevel and margin
    if (dynamic_cast<TSpeedButton*>(c)) return TTextRoom{c->Caption(), {w - 4, h - 4}};
    if (dynamic_cast<TCustomGroupBox*>(c)) return TTextRoom{c->Caption(), {w - 2 * 8 - 2, h}};
    if (dynamic_cast<TCustomMemo*>(c)) return std::nullopt;
    if (dynamic_cast<TCustomEdit*>(c)) return TTextRoom{c->Text(), {c->ClientWidth() - 2, c->ClientHeight()}};
    if (auto* panel = dynamic_cast<TCustomPanel*>(c)) {
        int frame = 2 * PanelFrame(panel);
        return TTextRoom{c->Caption(), {w - frame, h - frame}};
    }
    // The buttons of a radio group are its children, drawn as radio buttons.
    if (dynamic_cast<TCustomRadioGroup*>(c->Parent())) return TTextRoom{c->Caption(), {w - CheckIndent, h}};
    return std::nullopt;
}

void Walk(TControl* c, std::vector<String>& out) {
    if (auto room = RoomOf(c); room && !room->Text.empty()) {
        TSize need = Needed(*room, c->Font()->Data());
        if (need.cx > room->Room.cx || need.cy > room->Room.cy)
            out.push_back(c->Name() + " \"" + room->Text + "\" needs " + IntToStr(need.cx) + "x" + IntToStr(need.cy) +
                          ", has " + IntToStr(room->Room.cx) + "x" + IntToStr(room->Room.cy));
    }
    if (auto* parent = dynamic_cast<TWinControl*>(c))
        for (int i = 0; i < parent->ControlCount(); ++i) Walk(parent->Controls(i), out);
}

}  // namespace

std::vector<String> ClippedTexts(TControl* root) {
    std::vector<String> out;
    Walk(root, out);
    return out;
}

}  // namespace gui
