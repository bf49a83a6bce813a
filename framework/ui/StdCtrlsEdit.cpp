// The edit and the memo.
#include "ui/StdCtrls.h"

#include <algorithm>
#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/Look.h"
#include "ui/Menus.h"
#include "ui/StdCtrlsHelpers.h"

using stdctrls_detail::Fill;
using stdctrls_detail::FontHeight;
using stdctrls_detail::KeyShift;
using stdctrls_detail::Measure;
using stdctrls_detail::MousePoint;

// ---- TCustomEdit -----------------------------------------------------------------------------

namespace {

// True only when pos lies inside the string and holds a CR or LF, so callers may probe one past
// the end and get false.
bool IsLineBreakAt(const String& s, int pos) { return pos < int(s.size()) && (s[size_t(pos)] == '\r' || s[size_t(pos)] == '\n'); }

// Gives the length of the break starting at pos: 2 for CR LF, 1 for a lone CR or LF, 0 for none.
// In "a\r\nb", pos 1 gives 2, pos 2 gives 1 (the LF alone) and pos 0 gives 0.
int BreakLength(const String& s, int pos) {
    if (!IsLineBreakAt(s, pos)) return 0;
    return s.compare(size_t(pos), 2, "\r\n") == 0 ? 2 : 1;
}

// The lines of a text between its line breaks (CR LF, or a lone CR or LF).
std::vector<std::pair<int, int>> HardLines(const String& text) {
    // Each pair is (start, length) of a line's characters, with the break characters left out of
    // both.
    std::vector<std::pair<int, int>> lines;
    int start = 0, n = int(text.size());
    for (int i = 0; i < n;) {
        if (int b = BreakLength(text, i)) {
            lines.push_back({start, i - start});
            i += b;
            start = i;
        } else {
            ++i;
        }
    }
    // The part after the last break is always pushed, so the result is never empty. "a\r\n" gives
    // {0,1},{3,0} and "" gives {0,0}; TMemoStrings relies on that trailing empty entry.
    lines.push_back({start, n - start});
    return lines;
}

// Anything but space, tab, CR and LF counts as part of a word, so punctuation sticks to the word
// next to it.
bool IsWordChar(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; }

}  // namespace

// Starts at 121 by 21 pixels. The measuring canvas is owned here and deleted by the destructor.
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), bars_(this), canvas_(new TControlCanvas(this)) {
    SetBounds(0, 0, 121, 21);
    SetTabStop(true);
    SetParentColor(false);
    controlStyle_ += csFixedHeight;
}

TCustomEdit::~TCustomEdit() { delete canvas_; }

// AdjustHeight only acts for a single-line edit with a single border, so turning this on has no
// effect on other edits.
void TCustomEdit::SetAutoSize(bool v) {
    if (v == autoSize_) return;
    autoSize_ = v;
    AdjustHeight();
}

// The border changes the window style and the frame size, so the height is refitted and the window
// rebuilt.
void TCustomEdit::SetBorderStyle(TBorderStyle s) {
    if (s == borderStyle_) return;
    borderStyle_ = s;
    AdjustHeight();
    RecreateWnd();
    Invalidate();
}

// Existing text is converted here. Later typing is converted by ReplaceSelection through the
// ES_UPPERCASE or ES_LOWERCASE bit, which CreateParams sets after the rebuild.
void TCustomEdit::SetCharCase(TEditCharCase c) {
    if (c == charCase_) return;
    charCase_ = c;
    RecreateWnd();
    if (c == ecUpperCase) SetText(AnsiUpperCase(text_));
    else if (c == ecLowerCase) SetText(AnsiLowerCase(text_));
}

void TCustomEdit::SetHideSelection(bool v) {
    if (v == hideSelection_) return;
    hideSelection_ = v;
    Invalidate();
}

// A negative value becomes 0, which ReplaceSelection treats as no limit. The EM_LIMITTEXT handler
// stores the value again in maxLength_.
void TCustomEdit::SetMaxLength(int v) {
    maxLength_ = std::max(v, 0);
    Perform(EM_LIMITTEXT, maxLength_);
}

// Reads the flag through EM_GETMODIFY, so whatever handles the message decides the answer. Perform
// is not const, hence the cast.
bool TCustomEdit::Modified() const { return const_cast<TCustomEdit*>(this)->Perform(EM_GETMODIFY) != 0; }
void TCustomEdit::SetModified(bool v) { Perform(EM_SETMODIFY, v); }

void TCustomEdit::SetPasswordChar(char c) {
    if (c == passwordChar_) return;
    passwordChar_ = c;
    Perform(EM_SETPASSWORDCHAR, (unsigned char)c);
}

// readOnly_ is not set here. It is set by the EM_SETREADONLY handler in DefaultHandler, which also
// repaints.
void TCustomEdit::SetReadOnly(bool v) {
    if (v == readOnly_) return;
    Perform(EM_SETREADONLY, v);
}

// EM_GETSEL reports the lower and higher of anchor and caret, so this is the left end whichever
// way the selection was made.
int TCustomEdit::SelStart() const {
    int start = 0, end = 0;
    const_cast<TCustomEdit*>(this)->Perform(EM_GETSEL, intptr_t(&start), intptr_t(&end));
    return start;
}

// Higher end minus lower end, so never negative.
int TCustomEdit::SelLength() const {
    int start = 0, end = 0;
    const_cast<TCustomEdit*>(this)->Perform(EM_GETSEL, intptr_t(&start), intptr_t(&end));
    return end - start;
}

// Collapses the selection to v. SetSel clamps v into the text.
void TCustomEdit::SetSelStart(int v) { Perform(EM_SETSEL, v, v); }
// The anchor stays at the current left end and the caret goes v characters further; SetSel clamps
// the result.
void TCustomEdit::SetSelLength(int v) {
    int start = SelStart();
    Perform(EM_SETSEL, start, start + v);
}

// Takes the raw text even when it is shown masked; copying is gated elsewhere by
// ShownPasswordChar.
String TCustomEdit::SelText() const { return text_.substr(size_t(SelStart()), size_t(SelLength())); }
// EM_REPLACESEL calls ReplaceSelection with byUser false. Read-only, case, line-break and length
// rules are skipped, and no undo snapshot is taken.
void TCustomEdit::SetSelText(const String& s) { Perform(EM_REPLACESEL, 0, intptr_t(s.c_str())); }
void TCustomEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }
bool TCustomEdit::CanUndo() const { return const_cast<TCustomEdit*>(this)->Perform(EM_CANUNDO) != 0; }
void TCustomEdit::ClearUndo() { Perform(EM_EMPTYUNDOBUFFER); }

// Raised after SetWindowText, every successful ReplaceSelection, and undo.
void TCustomEdit::Change() {
    if (onChange_) onChange_(this);
}

// Builds the edit's style bits from its fields. StyleBits also calls this to learn the style
// before a window exists.
void TCustomEdit::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
    if (borderStyle_ == bsSingle) {
        if (Ctl3D()) params.ExStyle |= WS_EX_CLIENTEDGE;
        else params.Style |= WS_BORDER;
    }
    if (readOnly_) params.Style |= ES_READONLY;
    if (passwordChar_) params.Style |= ES_PASSWORD;
    if (charCase_ == ecUpperCase) params.Style |= ES_UPPERCASE;
    if (charCase_ == ecLowerCase) params.Style |= ES_LOWERCASE;
    if (!hideSelection_) params.Style |= ES_NOHIDESEL;
}

void TCustomEdit::CreateWnd() {
    TWinControl::CreateWnd();
    AdjustHeight();
    UpdateScrollBars();
}

// With a window the live style is used. Without one, the style is rebuilt from the current fields,
// so Multiline and the password check work before creation.
DWORD TCustomEdit::StyleBits() const {
    if (HandleAllocated()) return WindowStyle();
    TCreateParams params;
    const_cast<TCustomEdit*>(this)->CreateParams(params);
    return params.Style;
}

// Only the ES_MULTILINE bit decides this, and TCustomMemo::CreateParams sets it.
bool TCustomEdit::Multiline() const { return StyleBits() & ES_MULTILINE; }

// Pushes the control's text into the edit's own buffer before the base class reacts.
void TCustomEdit::TextChanged() {
    SetWindowText(TControl::GetText());
    TWinControl::TextChanged();
}

// Replacing the whole text resets caret, selection, scrolling and both the modified and undo
// flags, so this change cannot be undone. A goalX_ of -1 means no remembered column.
void TCustomEdit::SetWindowText(const String& s) {
    text_ = s;
    anchor_ = caret_ = 0;
    scrollX_ = topLine_ = 0;
    modified_ = canUndo_ = false;
    goalX_ = -1;
    UpdateScrollBars();
    Invalidate();
    Change();
}

// 2 pixels with Ctl3D, 1 pixel flat, 0 without a border. PaintNonClient uses it to offset the
// scroll bars.
int TCustomEdit::FrameWidth() const {
    if (borderStyle_ != bsSingle) return 0;
    return Ctl3D() ? 2 : 1;
}

// The client area minus whatever the visible scroll bars take.
TRect TCustomEdit::ClientRect() const { return bars_.Shrink(TWinControl::ClientRect()); }

void TCustomEdit::PaintNonClient(TCanvas* canvas) {
    TWinControl::PaintNonClient(canvas);
    bars_.Paint(canvas, Point(FrameWidth(), FrameWidth()), Enabled(), !Ctl3D());
}

// For example, a font height of 13 with Ctl3D gives a height of 21, or 19 without Ctl3D.
void TCustomEdit::AdjustHeight() {
    if (!autoSize_ || borderStyle_ != bsSingle || Multiline()) return;
    SetHeight(FontHeight(Font()) + (Ctl3D() ? 8 : 6));
}

TCanvas* TCustomEdit::MeasureCanvas() { return &Measure(Font()); }

// An ES_PASSWORD style with no character set still masks, using '*'.
char TCustomEdit::ShownPasswordChar() const {
    if (passwordChar_) return passwordChar_;
    return (StyleBits() & ES_PASSWORD) ? '*' : 0;
}

// Masked text becomes the same number of mask characters, so every width measured through this
// matches what is drawn.
String TCustomEdit::Shown(int start, int length) const {
    if (char c = ShownPasswordChar()) return String(size_t(length), c);
    return text_.substr(size_t(start), size_t(length));
}

// Leaves a 1-pixel margin on the left, right and top. Right never falls below Left + 1, so the
// width is never negative.
TRect TCustomEdit::TextArea() const {
    TRect r = ClientRect();
    return Rect(r.Left + 1, r.Top + 1, std::max(r.Left + 1, r.Right - 1), r.Bottom);
}

// Uses the height of "Wg" and at least 1, so the divisions by it are safe.
int TCustomEdit::LineHeight() { return std::max(1, MeasureCanvas()->TextHeight("Wg")); }

// At least one row, even in an area shorter than a line.
int TCustomEdit::VisibleLines() { return std::max(1, TextArea().Height() / LineHeight()); }

// A single-line edit is one line over the whole text. A multiline one starts from the hard lines
// and wraps them only when ES_AUTOHSCROLL is off.
std::vector<TCustomEdit::VisualLine> TCustomEdit::VisualLines() {
    std::vector<VisualLine> lines;
    if (!Multiline()) {
        lines.push_back({0, int(text_.size())});
        return lines;
    }
    // The memo clears ES_AUTOHSCROLL only when word wrap is on, so this is true exactly then.
    bool wrap = !(StyleBits() & ES_AUTOHSCROLL);
    int width = TextArea().Width();
    TCanvas* canvas = MeasureCanvas();
    for (auto [start, length] : HardLines(text_)) {
        int pos = start, end = start + length;
        // Keeps cutting the front off while the rest of the hard line is wider than the area.
        // Widths are summed character by character.
        while (wrap && canvas->TextWidth(Shown(pos, end - pos)) > width) {
            // The longest part that fits, broken after a space where there is one.
            int fit = pos, w = 0;
            while (fit < end && (w += canvas->TextWidth(Shown(fit, 1))) <= width) ++fit;
            // Spaces after the fitting part stay on this line. E.g. "hello world" with room for 8
            // characters stops at 'r'. No space follows there, so it backs up to just after the
            // space, giving "hello " and then "world".
            int brk = fit;
            while (brk < end && text_[size_t(brk)] == ' ') ++brk;
            if (brk == fit) {
                brk = fit;
                while (brk > pos && text_[size_t(brk - 1)] != ' ') --brk;
                // A word with no space before it is cut where it stops fitting, and by at least
                // one character, so the loop always advances.
                if (brk == pos) brk = std::max(fit, pos + 1);
            }
            // When only spaces were left after the fitting part, the rest stays whole on this
            // line.
            if (brk >= end) break;
            lines.push_back({pos, brk - pos});
            pos = brk;
        }
        lines.push_back({pos, end - pos});
    }
    return lines;
}

// Picks the last line whose start is at or before pos. A position equal to the start of a wrapped
// continuation belongs to the later line.
int TCustomEdit::LineOf(const std::vector<VisualLine>& lines, int pos) const {
    int i = 0;
    while (i + 1 < int(lines.size()) && lines[size_t(i + 1)].start <= pos) ++i;
    return i;
}

// Places the line by the free space for ES_RIGHT or ES_CENTER, then shifts it by the horizontal
// scroll. E.g. area width 100, text 40, centred: offset 30.
int TCustomEdit::LineX(const VisualLine& line) {
    TRect area = TextArea();
    int width = MeasureCanvas()->TextWidth(Shown(line.start, line.length));
    DWORD style = StyleBits();
    int free = std::max(0, area.Width() - width);
    int offset = (style & ES_RIGHT) ? free : (style & ES_CENTER) ? free / 2 : 0;
    return area.Left + offset - scrollX_;
}

// Adds the width of the line's part before pos. A pos before the line's start counts as its start.
int TCustomEdit::CaretX(const VisualLine& line, int pos) {
    return LineX(line) + MeasureCanvas()->TextWidth(Shown(line.start, std::max(0, pos - line.start)));
}

// Each character's midpoint decides. With an 8-pixel character starting at x 10, x 13 returns the
// position before it and x 14 the one after it. Any x past the text gives the line's end.
int TCustomEdit::PosAtX(const VisualLine& line, int x) {
    TCanvas* canvas = MeasureCanvas();
    int left = LineX(line);
    int end = line.start + line.length;
    for (int pos = line.start; pos < end; ++pos) {
        int w = canvas->TextWidth(Shown(pos, 1));
        if (x < left + w / 2) return pos;
        left += w;
    }
    return end;
}

// A point above the text area counts as row -1, and the row is clamped to existing lines, so
// clicks below the last line land on it.
int TCustomEdit::PosAt(TPoint p) {
    std::vector<VisualLine> lines = VisualLines();
    int row = (p.Y - TextArea().Top) / LineHeight();
    if (p.Y < TextArea().Top) row = -1;
    int index = std::clamp(topLine_ + row, 0, int(lines.size()) - 1);
    return PosAtX(lines[size_t(index)], p.X);
}

// Both ends are clamped into the text, and only the caret is moved off the middle of a CR LF.
void TCustomEdit::SetSel(int anchor, int caret) {
    int n = int(text_.size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    // A selection never splits a line break.
    if (caret > 0 && caret < n && text_[size_t(caret - 1)] == '\r' && text_[size_t(caret)] == '\n') ++caret;
    // An unchanged selection neither scrolls nor repaints.
    if (anchor == anchor_ && caret == caret_) return;
    anchor_ = anchor, caret_ = caret;
    ScrollCaretIntoView();
    Invalidate();
}

// Extending keeps the old anchor; otherwise the selection collapses onto pos.
void TCustomEdit::MoveCaret(int pos, bool extend) { SetSel(extend ? anchor_ : pos, pos); }

void TCustomEdit::ScrollCaretIntoView() {
    if (!HandleAllocated()) return;
    std::vector<VisualLine> lines = VisualLines();
    int line = LineOf(lines, caret_);
    int rows = VisibleLines();
    int oldTop = topLine_, oldX = scrollX_;
    if (line < topLine_) topLine_ = line;
    else if (line >= topLine_ + rows) topLine_ = line - rows + 1;
    topLine_ = std::clamp(topLine_, 0, std::max(0, int(lines.size()) - 1));
    TRect area = TextArea();
    int x = CaretX(lines[size_t(line)], caret_);
    // The caret's x already includes the old scroll, so scrollX_ moves by exactly the distance it
    // lies outside.
    if (x < area.Left) scrollX_ -= area.Left - x;
    else if (x >= area.Right) scrollX_ += x - area.Right + 1;
    // No empty space past the end of the text on the right.
    int widest = 0;
    for (const VisualLine& l : lines) widest = std::max(widest, MeasureCanvas()->TextWidth(Shown(l.start, l.length)));
    scrollX_ = std::clamp(scrollX_, 0, std::max(0, widest - area.Width() + 1));
    if (topLine_ != oldTop || scrollX_ != oldX) {
        UpdateScrollBars();
        Invalidate();
    }
}

// Bars show only for a multiline edit whose style has WS_VSCROLL or WS_HSCROLL, which the memo
// takes from its ScrollBars setting.
void TCustomEdit::UpdateScrollBars() {
    DWORD style = StyleBits();
    bool multiline = style & ES_MULTILINE;
    bool vert = multiline && (style & WS_VSCROLL), horz = multiline && (style & WS_HSCROLL);
    if (vert != bars_.VertShown || horz != bars_.HorzShown) {
        bars_.VertShown = vert, bars_.HorzShown = horz;
        Invalidate();
    }
    // Placed against the full client rectangle, because ClientRect itself subtracts the bars.
    bars_.Place(TWinControl::ClientRect());
    if (!vert && !horz) return;
    std::vector<VisualLine> lines = VisualLines();
    int widest = 0;
    for (const VisualLine& l : lines) widest = std::max(widest, MeasureCanvas()->TextWidth(Shown(l.start, l.length)));
    // The vertical range counts visual lines with a page of visible rows; the horizontal range
    // counts pixels of the widest line with a page of the text area's width.
    bars_.Vert.SetRange(0, int(lines.size()) - 1, VisibleLines());
    bars_.Vert.SetPosition(topLine_);
    bars_.Horz.SetRange(0, widest, TextArea().Width());
    bars_.Horz.SetPosition(scrollX_);
}

// With byUser the read-only, case, single-line and length rules apply and an undo snapshot is
// taken. Without it, as for EM_REPLACESEL, the text is replaced as given.
bool TCustomEdit::ReplaceSelection(String s, bool byUser) {
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    if (byUser) {
        if (readOnly_) return false;
        DWORD style = StyleBits();
        if (style & ES_UPPERCASE) s = AnsiUpperCase(s);
        if (style & ES_LOWERCASE) s = AnsiLowerCase(s);
        if (!(style & ES_MULTILINE)) {
            size_t brk = s.find_first_of("\r\n");
            // A single-line edit keeps only the part before the first CR or LF.
            if (brk != String::npos) s.resize(brk);
        }
        if (maxLength_ > 0) {
            // E.g. a limit of 10, 8 characters of text and 2 selected leaves room for 4, so
            // pasting "abcdef" inserts "abcd". With no room left, a non-empty insert beeps and
            // changes nothing.
            int room = maxLength_ - (int(text_.size()) - (b - a));
            if (room < int(s.size())) {
                if (room <= 0 && !s.empty()) {
                    MessageBeep(0);
                    return false;
                }
                s.resize(size_t(std::max(room, 0)));
            }
        }
        // Deleting an empty selection changes nothing and raises no Change.
        if (s.empty() && a == b) return false;
        // One level of undo: the whole text and selection before this edit.
        undoText_ = text_, undoAnchor_ = anchor_, undoCaret_ = caret_;
        canUndo_ = true;
    }
    text_.replace(size_t(a), size_t(b - a), s);
    // The caret ends after the inserted text with no selection.
    anchor_ = caret_ = a + int(s.size());
    modified_ = true;
    goalX_ = -1;
    UpdateScrollBars();
    ScrollCaretIntoView();
    Invalidate();
    Change();
    return true;
}

void TCustomEdit::TypeChar(char c) {
    // Backspace (8) selects the character before the caret, or the whole CR LF, and deletes it. An
    // existing selection is deleted instead.
    if (c == 8) {
        if (anchor_ == caret_ && caret_ > 0) {
            int back = caret_ >= 2 && text_.compare(size_t(caret_ - 2), 2, "\r\n") == 0 ? 2 : 1;
            SetSel(caret_, caret_ - back);
        }
        ReplaceSelection("", true);
        return;
    }
    // Enter inserts CR LF only in a multiline edit; a single-line edit ignores it.
    if (c == '\r' || c == '\n') {
        if (Multiline()) ReplaceSelection("\r\n", true);
        return;
    }
    if (c == '\t') {
        if (Multiline()) ReplaceSelection("\t", true);
        return;
    }
    // Other control characters are dropped.
    if ((unsigned char)c < 32) return;
    ReplaceSelection(String(1, c), true);
}

// Skips separators leftwards, then a word. In "ab cd" from position 3 it returns 0, the start of
// the previous word.
int TCustomEdit::WordStart(int pos) const {
    while (pos > 0 && !IsWordChar(text_[size_t(pos - 1)])) --pos;
    while (pos > 0 && IsWordChar(text_[size_t(pos - 1)])) --pos;
    return pos;
}

// Skips the rest of a word, then separators, ending at the next word's start. In "ab cd" from 0 it
// returns 3.
int TCustomEdit::WordEnd(int pos) const {
    int n = int(text_.size());
    while (pos < n && IsWordChar(text_[size_t(pos)])) ++pos;
    while (pos < n && !IsWordChar(text_[size_t(pos)])) ++pos;
    return pos;
}

void TCustomEdit::KeyDownNative(uint16_t key, TShiftState shift) {
    bool extend = shift.Contains(ssShift), ctrl = shift.Contains(ssCtrl);
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    std::vector<VisualLine> lines = VisualLines();
    int line = LineOf(lines, caret_);
    const VisualLine& here = lines[size_t(line)];
    // The first vertical move remembers the caret's x, and later ones reuse it, so the caret keeps
    // its column across shorter lines. The target is clamped to the existing lines.
    auto toLine = [&](int target) {
        target = std::clamp(target, 0, int(lines.size()) - 1);
        if (goalX_ < 0) goalX_ = CaretX(here, caret_);
        int keep = goalX_;
        MoveCaret(PosAtX(lines[size_t(target)], keep), extend);
        goalX_ = keep;
    };
    // Any key other than up, down, page up or page down forgets the remembered column.
    if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) goalX_ = -1;
    switch (key) {
        case VK_LEFT:
            // Without Shift an existing selection collapses to its left end instead of moving.
            if (!extend && a != b) return SetSel(a, a);
            if (ctrl) return MoveCaret(WordStart(caret_), extend);
            // Steps over a CR LF as one position.
            return MoveCaret(caret_ >= 2 && text_.compare(size_t(caret_ - 2), 2, "\r\n") == 0 ? caret_ - 2 : caret_ - 1,
                             extend);
        case VK_RIGHT:
            if (!extend && a != b) return SetSel(b, b);
            if (ctrl) return MoveCaret(WordEnd(caret_), extend);
            return MoveCaret(caret_ + std::max(1, BreakLength(text_, caret_)), extend);
        // Home goes to the start of the visual line, or of the whole text with Ctrl.
        case VK_HOME: return MoveCaret(ctrl ? 0 : here.start, extend);
        case VK_END: {
            if (ctrl) return MoveCaret(int(text_.size()), extend);
            int end = here.start + here.length;
            // A wrapped line ends before its last space, which the next line's start would otherwise take.
            bool wrapped = line + 1 < int(lines.size()) && lines[size_t(line + 1)].start == end;
            // E.g. a wrapped line "hello " at 0 with length 6 puts the caret at 5.
            return MoveCaret(wrapped && end > here.start ? end - 1 : end, extend);
        }
        case VK_UP: if (Multiline()) toLine(line - 1); return;
        case VK_DOWN: if (Multiline()) toLine(line + 1); return;
        case VK_PRIOR: if (Multiline()) toLine(line - VisibleLines()); return;
        case VK_NEXT: if (Multiline()) toLine(line + VisibleLines()); return;
        // Shift+Delete cuts. Plain Delete with no selection removes the next character, or the
        // whole line break.
        case VK_DELETE:
            if (extend) return CutToClipboard();
            if (a == b && caret_ < int(text_.size())) SetSel(caret_, caret_ + std::max(1, BreakLength(text_, caret_)));
            ReplaceSelection("", true);
            return;
        // Ctrl+Insert copies and Shift+Insert pastes.
        case VK_INSERT:
            if (ctrl) CopyToClipboard();
            else if (extend) PasteFromClipboard();
            return;
        default: break;
    }
    // The letter shortcuts work only with Ctrl; any other key does nothing here.
    if (!ctrl) return;
    switch (key) {
        case 'A': SelectAll(); break;
        case 'C': CopyToClipboard(); break;
        case 'X': CutToClipboard(); break;
        case 'V': PasteFromClipboard(); break;
        case 'Z': Undo(); break;
        default: break;
    }
}

// Scrolls the view only; the caret and selection stay where they are.
void TCustomEdit::ScrollLines(int code, int pos) {
    int count = int(VisualLines().size()), rows = VisibleLines();
    int top = topLine_;
    switch (code) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= rows; break;
        case SB_PAGEDOWN: top += rows; break;
        case SB_THUMBTRACK: case SB_THUMBPOSITION: top = pos; break;
        case SB_TOP: top = 0; break;
        case SB_BOTTOM: top = count; break;
        default: return;
    }
    // The top stops where the last page is full. E.g. 20 lines and 5 rows allow a top of at most
    // 15, which is also where SB_BOTTOM ends.
    top = std::clamp(top, 0, std::max(0, count - rows));
    if (top == topLine_) return;
    topLine_ = top;
    UpdateScrollBars();
    Invalidate();
}

// The edit's own typing, mouse, scrolling, selection, undo and clipboard behaviour runs from here
// as message handling.
void TCustomEdit::DefaultHandler(TMessage& m) {
    switch (m.Msg) {
        case WM_GETDLGCODE:
            // A multiline edit also asks for all keys, so Enter and arrows are not taken by the
            // dialog.
            m.Result = DLGC_WANTCHARS | DLGC_WANTARROWS | (Multiline() ? DLGC_WANTALLKEYS : 0);
            return;
        case WM_CHAR: TypeChar(char(m.WParam)); return;
        case WM_KEYDOWN: KeyDownNative(uint16_t(m.WParam), KeyShift(m.LParam)); return;
        case WM_LBUTTONDOWN: {
            TPoint p = MousePoint(m);
            // The scroll bars get the click first. Otherwise the caret moves there, Shift extends
            // the selection, and a drag begins.
            if (bars_.MouseDown(p)) return;
            MoveCaret(PosAt(p), (m.WParam & MK_SHIFT) != 0);
            selecting_ = true;
            return;
        }
        // Selects the run of word characters around the clicked position. On a separator with no
        // word beside it, the selection is empty.
        case WM_LBUTTONDBLCLK: {
            int pos = PosAt(MousePoint(m));
            int start = pos, end = pos, n = int(text_.size());
            while (start > 0 && IsWordChar(text_[size_t(start - 1)])) --start;
            while (end < n && IsWordChar(text_[size_t(end)])) ++end;
            SetSel(start, end);
            return;
        }
        case WM_MOUSEMOVE:
            if (bars_.MouseMove(MousePoint(m))) return;
            // While dragging, the caret follows the mouse and the anchor stays.
            if (selecting_) MoveCaret(PosAt(MousePoint(m)), true);
            return;
        case WM_LBUTTONUP:
            selecting_ = false;
            bars_.MouseUp(MousePoint(m));
            return;
        case WM_MOUSEWHEEL:
            if (Multiline()) {
                int notches = HiWordSigned(m.WParam) / WHEEL_DELTA;
                // Three lines per notch of WHEEL_DELTA, upwards for a positive delta. Turns
                // smaller than a notch do nothing.
                for (int i = 0; i < 3 * std::abs(notches); ++i) ScrollLines(notches > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
                m.Result = 1;
            }
            return;
        case WM_VSCROLL: ScrollLines(LoWordSigned(m.WParam), HiWordSigned(m.WParam)); return;
        case WM_HSCROLL: {
            // Line steps move 8 pixels, pages one text-area width, and the thumb uses the position
            // in the high word.
            int code = LoWordSigned(m.WParam), page = TextArea().Width();
            int x = code == SB_LINEUP ? scrollX_ - 8 : code == SB_LINEDOWN ? scrollX_ + 8 : code == SB_PAGEUP ? scrollX_ - page
                  : code == SB_PAGEDOWN ? scrollX_ + page : code == SB_THUMBTRACK || code == SB_THUMBPOSITION ? HiWordSigned(m.WParam)
                  : scrollX_;
            x = std::clamp(x, 0, std::max(0, bars_.Horz.Max() - page + 1));
            if (x != scrollX_) {
                scrollX_ = x;
                UpdateScrollBars();
                Invalidate();
            }
            return;
        }
        case WM_SIZE: UpdateScrollBars(); return;
        // Losing or gaining focus ends any drag.
        case WM_SETFOCUS: case WM_KILLFOCUS: selecting_ = false; return;
        // Writes through whichever pointers are non-zero and also packs both ends into the result.
        case EM_GETSEL:
            if (m.WParam) *reinterpret_cast<int*>(m.WParam) = std::min(anchor_, caret_);
            if (m.LParam) *reinterpret_cast<int*>(m.LParam) = std::max(anchor_, caret_);
            m.Result = MakeLParam(std::min(anchor_, caret_), std::max(anchor_, caret_));
            return;
        case EM_SETSEL: {
            int start = int(m.WParam), end = int(m.LParam);
            // A negative start collapses the selection at the caret; a negative end means the end
            // of the text.
            if (start < 0) start = end = caret_;
            if (end < 0) end = int(text_.size());
            goalX_ = -1;
            SetSel(start, end);
            return;
        }
        // Programmatic replacement: no read-only, case or length rules and no undo snapshot.
        case EM_REPLACESEL: ReplaceSelection(reinterpret_cast<const char*>(m.LParam), false); return;
        case EM_GETMODIFY: m.Result = modified_; return;
        case EM_SETMODIFY: modified_ = m.WParam != 0; return;
        // Stores the value as given; SetMaxLength clamps it before sending.
        case EM_LIMITTEXT: maxLength_ = int(m.WParam); return;
        case EM_SETREADONLY: readOnly_ = m.WParam != 0; Invalidate(); m.Result = 1; return;
        case EM_SETPASSWORDCHAR:
            passwordChar_ = char(m.WParam);
            Invalidate();
            return;
        case EM_CANUNDO: m.Result = canUndo_; return;
        case EM_EMPTYUNDOBUFFER: canUndo_ = false; return;
        case EM_UNDO:
        case WM_UNDO: {
            if (!canUndo_) return;
            // Undoing swaps the text with the one saved, so a second undo redoes.
            std::swap(text_, undoText_);
            std::swap(anchor_, undoAnchor_);
            std::swap(caret_, undoCaret_);
            // canUndo_ stays true, so undo keeps toggling between the two texts.
            modified_ = true;
            UpdateScrollBars();
            ScrollCaretIntoView();
            Invalidate();
            Change();
            m.Result = 1;
            return;
        }
        case EM_SCROLLCARET: ScrollCaretIntoView(); return;
        case EM_GETFIRSTVISIBLELINE: m.Result = topLine_; return;
        case WM_COPY:
        case WM_CUT:
            // Nothing reaches the clipboard from an empty selection or a masked text.
            if (anchor_ != caret_ && !ShownPasswordChar()) Backend()->SetClipboardText(SelText());
            // Cut then deletes the selection through the user path, so a read-only edit keeps its
            // text.
            if (m.Msg == WM_CUT) ReplaceSelection("", true);
            return;
        // Pasting goes through the user path: case, first line only for a single-line edit, and
        // the length limit.
        case WM_PASTE: ReplaceSelection(Backend()->ClipboardText(), true); return;
        case WM_CLEAR: ReplaceSelection("", true); return;
        case WM_CONTEXTMENU: {
            // Screen coordinates arrive as signed low and high words.
            TPoint at{LoWordSigned(m.LParam), HiWordSigned(m.LParam)};
            // (-1, -1) comes from the keyboard: open at the edit itself.
            if (at.X == -1 && at.Y == -1) at = ClientToScreen({0, Height() / 2});
            PopupEditMenu(at);
            m.Result = 1;
            return;
        }
        default: TWinControl::DefaultHandler(m);
    }
}

// An assigned PopupMenu takes precedence over the built-in edit menu.
void TCustomEdit::WMContextMenu(TMessage& m) {
    if (PopupMenu()) return TWinControl::WMContextMenu(m);
    DefaultHandler(m);
}

// Focuses the edit first, so the commands act on it.
void TCustomEdit::PopupEditMenu(TPoint screen) {
    if (!ShowsFocus() && CanFocus()) SetFocus();
    // The indices follow the order of the entries below, separators included at 1 and 6, so the
    // list and this enum must change together.
    enum { kUndo, kCut = 2, kCopy, kPaste, kDelete, kSelectAll = 7 };
    // The menu is built once. Its items are re-enabled on every popup.
    if (!editMenu_) {
        editMenu_ = std::make_unique<TPopupMenu>(nullptr);
        struct Command {
            const char* caption;
            void (TCustomEdit::*run)();
        };
        for (const Command& c : {Command{"&Undo", &TCustomEdit::Undo}, Command{"-", nullptr},
                                 Command{"Cu&t", &TCustomEdit::CutToClipboard}, Command{"&Copy", &TCustomEdit::CopyToClipboard},
                                 Command{"&Paste", &TCustomEdit::PasteFromClipboard},
                                 Command{"&Delete", &TCustomEdit::ClearSelection}, Command{"-", nullptr},
                                 Command{"Select &All", &TCustomEdit::SelectAll}}) {
            auto* item = new TMenuItem(nullptr);
            item->SetCaption(c.caption);
            // Separators get no handler. Each command runs on this edit, which owns the menu.
            if (c.run) item->SetOnClick([this, run = c.run](TObject*) { (this->*run)(); });
            editMenu_->Items()->Add(item);
        }
    }
    // What each command could do now: a password's text is never handed out.
    bool selection = anchor_ != caret_, editable = !readOnly_, secret = ShownPasswordChar() != 0;
    TMenuItem* items = editMenu_->Items();
    items->Items(kUndo)->SetEnabled(canUndo_ && editable);
    items->Items(kCut)->SetEnabled(selection && editable && !secret);
    items->Items(kCopy)->SetEnabled(selection && !secret);
    items->Items(kPaste)->SetEnabled(editable && !Backend()->ClipboardText().empty());
    items->Items(kDelete)->SetEnabled(selection && editable);
    // Enabled unless the whole text is already selected; an empty text leaves it disabled.
    items->Items(kSelectAll)->SetEnabled(std::abs(anchor_ - caret_) < int(text_.size()));
    editMenu_->SetPopupComponent(this);
    editMenu_->Popup(screen.X, screen.Y);
}

// Fills the background and draws each visible line from topLine_. The selected part is painted
// over with the highlight colours, and a focused edit gets a 1-pixel caret.
void TCustomEdit::PaintText(TCanvas* canvas) {
    TRect client = ClientRect();
    Fill(canvas, client, Color());
    canvas->Font()->Assign(Font());
    std::vector<VisualLine> lines = VisualLines();
    int lh = LineHeight();
    TRect area = TextArea();
    bool focus = ShowsFocus();
    bool showSel = Enabled() && anchor_ != caret_ && (focus || !hideSelection_);
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    TColor textColor = Font()->Color();
    // Stops at the last line or the bottom of the text area, whichever comes first.
    for (int i = topLine_, y = area.Top; i < int(lines.size()) && y < area.Bottom; ++i, y += lh) {
        const VisualLine& line = lines[size_t(i)];
        String shown = Shown(line.start, line.length);
        int x = LineX(line);
        canvas->Brush()->SetStyle(bsClear);
        // A disabled edit draws its text in the disabled style, without selection or caret.
        if (!Enabled()) {
            DrawDisabledText(canvas, shown, Rect(x, y, x + canvas->TextWidth(shown) + 1, y + lh),
                             DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
            continue;
        }
        canvas->Font()->SetColor(textColor);
        canvas->TextOut(x, y, shown);
        // The part of the selection on this line; it is empty when they do not overlap.
        int from = std::max(a, line.start), to = std::min(b, line.start + line.length);
        if (showSel && from < to) {
            int x1 = CaretX(line, from), x2 = CaretX(line, to);
            Fill(canvas, Rect(x1, y, x2, y + lh), clHighlight);
            canvas->Brush()->SetStyle(bsClear);
            canvas->Font()->SetColor(clHighlightText);
            canvas->TextOut(x1, y, Shown(from, to - from));
        }
    }
    if (focus && Enabled()) {
        int line = LineOf(lines, caret_);
        // A caret line scrolled above the top is not drawn.
        if (line >= topLine_) {
            int x = CaretX(lines[size_t(line)], caret_), y = area.Top + (line - topLine_) * lh;
            Fill(canvas, Rect(x, y, x + 1, y + lh), clWindowText);
        }
    }
}

void TCustomEdit::WMPaint(TMessage& m) {
    // The canvas comes in WParam; without one nothing is painted.
    if (auto* canvas = reinterpret_cast<TCanvas*>(m.WParam)) PaintText(canvas);
}

void TCustomEdit::CMEnter(TMessage& m) {
    // Select-all on entry happens only when the edit is not entered by a left click, and only for
    // a single line.
    if (autoSelect_ && !controlState_.Contains(csLButtonDown) && !Multiline()) SelectAll();
    TWinControl::CMEnter(m);
}

// A new font changes the auto height, the line height and the text widths, hence both refits.
void TCustomEdit::CMFontChanged(TMessage& m) {
    TWinControl::CMFontChanged(m);
    AdjustHeight();
    UpdateScrollBars();
}

// The frame width depends on Ctl3D, so the height and the window style follow it.
void TCustomEdit::CMCtl3DChanged(TMessage& m) {
    AdjustHeight();
    RecreateWnd();
    TWinControl::CMCtl3DChanged(m);
}

// Ends any mouse drag when the edit is enabled or disabled.
void TCustomEdit::CMEnabledChanged(TMessage& m) {
    selecting_ = false;
    TWinControl::CMEnabledChanged(m);
}

// ---- TCustomMemo -----------------------------------------------------------------------------

// The lines of a memo's text. A text ending in a line break has no empty last line; changes go
// through the edit's selection, so the memo reports each one as a change of its text.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo* memo) : memo_(memo) {}

    // A final break's empty entry is not counted. "a\r\nb\r\n" gives 2, and an empty text gives 0.
    int Count() const override {
        auto lines = HardLines(Memo().text_);
        return int(lines.size()) - (lines.back().second == 0 ? 1 : 0);
    }
    // Inserts s and a break before line index. When the text ends in a break, index Count lands on
    // the trailing empty entry: Insert(1, "b") on "a\r\n" gives "a\r\nb\r\n".
    void Insert(int index, const String& s) override {
        const String& text = Memo().text_;
        auto lines = HardLines(text);
        if (index < 0 || index > Count()) ListIndexError(index);
        if (index < int(lines.size())) {
            Replace(lines[size_t(index)].first, lines[size_t(index)].first, s + "\r\n");
        } else {
            // After a last line without a line break: the break goes first.
            Replace(int(text.size()), int(text.size()), "\r\n" + s);
        }
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        const String& text = Memo().text_;
        auto lines = HardLines(text);
        auto [start, length] = lines[size_t(index)];
        int end = start + length + BreakLength(text, start + length);
        // The last line takes the break before it with it.
        if (end == int(text.size()) && index > 0 && BreakLength(text, start + length) == 0)
            start -= int(text.size()) >= 2 && start >= 2 && text.compare(size_t(start - 2), 2, "\r\n") == 0 ? 2 : 1;
        Replace(start, end, "");
    }
    // Clearing and assigning a whole text go through the control's SetText, not through the
    // selection.
    void Clear() override { memo_->SetText(""); }
    void SetText(const String& text) override { memo_->SetText(text); }
    // The raw text, including any final line break.
    String Text() const override { return Memo().text_; }
    void Assign(TPersistent* source) override {
        // Any TStrings source is copied by its joined text.
        if (auto* strings = dynamic_cast<TStrings*>(source)) return SetText(strings->Text());
        TStrings::Assign(source);
    }

protected:
    // The line without its break.
    String Get(int index) const override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        auto [start, length] = HardLines(Memo().text_)[size_t(index)];
        return Memo().text_.substr(size_t(start), size_t(length));
    }
    // Replaces only the line's characters; its break stays.
    void Put(int index, const String& s) override {
        if (index < 0 || index >= Count()) ListIndexError(index);
        auto [start, length] = HardLines(Memo().text_)[size_t(index)];
        Replace(start, start + length, s);
    }

private:
    const TCustomEdit& Memo() const { return *memo_; }
    // Selects the range, then replaces it by message, so the caret ends after s and Change fires.
    // Read-only, the length limit and undo are skipped.
    void Replace(int from, int to, const String& s) {
        memo_->Perform(EM_SETSEL, from, to);
        memo_->Perform(EM_REPLACESEL, 0, intptr_t(s.c_str()));
    }
    TCustomMemo* memo_;
};

// Starts at 185 by 89 pixels, with auto height off and a free height. The lines object is deleted
// by the destructor.
TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(new TMemoStrings(this)) {
    SetBounds(0, 0, 185, 89);
    SetAutoSize(false);
    controlStyle_ -= csFixedHeight;
}

TCustomMemo::~TCustomMemo() { delete lines_; }

// Copies the given lines' text; the object passed in is not kept.
void TCustomMemo::SetLines(TStrings* lines) { lines_->Assign(lines); }

// Alignment is a window style bit, so the window is rebuilt.
void TCustomMemo::SetAlignment(TAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    RecreateWnd();
    Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle s) {
    if (s == scrollBars_) return;
    scrollBars_ = s;
    RecreateWnd();
    Invalidate();
}

// Wrapping depends on the ES_AUTOHSCROLL bit read by VisualLines, so the window is rebuilt.
void TCustomMemo::SetWordWrap(bool v) {
    if (v == wordWrap_) return;
    wordWrap_ = v;
    RecreateWnd();
    Invalidate();
}

void TCustomMemo::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    // Indexed by alignment_ and scrollBars_, so each table's order must follow its enum's order.
    static const DWORD aligned[] = {ES_LEFT, ES_RIGHT, ES_CENTER};
    static const DWORD bars[] = {0, WS_HSCROLL, WS_VSCROLL, WS_HSCROLL | WS_VSCROLL};
    // The edit's auto-scroll bits are dropped first, so only the word-wrap setting decides
    // ES_AUTOHSCROLL.
    params.Style &= ~(ES_AUTOHSCROLL | ES_AUTOVSCROLL);
    params.Style |= ES_MULTILINE | aligned[alignment_] | bars[scrollBars_];
    // Without word wrap the lines scroll sideways instead.
    if (!wordWrap_) params.Style |= ES_AUTOHSCROLL;
}

void TCustomMemo::WMGetDlgCode(TMessage& m) {
    TCustomEdit::WMGetDlgCode(m);
    // Tab only reaches TypeChar when asked for, and TypeChar inserts it only in a multiline edit.
    if (wantTabs_) m.Result |= DLGC_WANTTAB;
    // A read-only text has no use for Enter: it presses the dialog's default button.
    if (!wantReturns_ || ReadOnly()) m.Result &= ~DLGC_WANTALLKEYS;
}
