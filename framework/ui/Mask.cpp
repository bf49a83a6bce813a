// The masked edit and the edit-mask language.
#include "ui/Mask.h"

#include "core/TypInfo.h"

#include <algorithm>
#include "ui/Backend.h"
#include "ui/Dialogs.h"
#include "ui/Publishing.h"

namespace {

// A character counts as a letter only when its upper and lower case forms differ, so digits,
// punctuation and caseless characters fail.
bool IsLetter(char c) { return AnsiUpperCase(String(1, c)) != AnsiLowerCase(String(1, c)); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// ---- TEditMaskFormat -------------------------------------------------------------------------

TEditMaskFormat::TEditMaskFormat(const String& mask) {
    size_t i = 0;
    // charCase applies to each input position that follows until another case directive. '!' sets
    // reverse for the whole mask wherever it stands.
    Case charCase = AsIs;
    auto literal = [&](char c) { positions_.push_back({Literal, c, AsIs}); };
    for (; i < mask.size() && mask[i] != ';'; ++i) {
        char c = mask[i];
        switch (c) {
            case '!': reverse_ = true; break;
            case '>': charCase = Upper; break;
            case '<':
                if (i + 1 < mask.size() && mask[i + 1] == '>') {
                    charCase = AsIs;
                    ++i;
                } else {
                    charCase = Lower;
                }
                break;
            case '\\':
                if (++i < mask.size()) literal(mask[i]);
                break;
            case 'L': positions_.push_back({Alpha, 0, charCase}); break;
            case 'l': positions_.push_back({AlphaOpt, 0, charCase}); break;
            case 'A': positions_.push_back({AlphaNum, 0, charCase}); break;
            case 'a': positions_.push_back({AlphaNumOpt, 0, charCase}); break;
            case 'C': positions_.push_back({Ascii, 0, charCase}); break;
            case 'c': positions_.push_back({AsciiOpt, 0, charCase}); break;
            case '0': positions_.push_back({Numeric, 0, charCase}); break;
            case '9': positions_.push_back({NumericOpt, 0, charCase}); break;
            case '#': positions_.push_back({NumSymOpt, 0, charCase}); break;
            // The separators are copied into the position now, so later changes to the format
            // settings do not reach this format.
            case ':': literal(FormatSettings().TimeSeparator); break;
            case '/': literal(FormatSettings().DateSeparator); break;
            case '_': literal(' '); break;
            default: literal(c); break;
        }
    }
    if (i >= mask.size()) return;
    // Example: "00-00;0;*" stops at index 5. The save field starts with '0', so literals are left
    // out, and the blank becomes '*'. Only a leading '0' turns saving off.
    size_t save = i + 1, end = mask.find(';', save);
    if (save < mask.size() && mask[save] == '0') saveLiterals_ = false;
    if (end != String::npos && end + 1 < mask.size()) blank_ = mask[end + 1];
}

bool TEditMaskFormat::IsRequired(int i) const {
    Kind k = positions_[size_t(i)].kind;
    return k == Alpha || k == AlphaNum || k == Ascii || k == Numeric;
}

bool TEditMaskFormat::Accept(int i, char& c) const {
    const Position& p = positions_[size_t(i)];
    bool ok = false;
    switch (p.kind) {
        case Literal: return false;
        case Alpha: case AlphaOpt: ok = IsLetter(c); break;
        case AlphaNum: case AlphaNumOpt: ok = IsLetter(c) || IsDigit(c); break;
        // The unsigned cast lets bytes from 128 up pass, along with every printable ASCII
        // character.
        case Ascii: case AsciiOpt: ok = (unsigned char)c >= ' '; break;
        case Numeric: case NumericOpt: ok = IsDigit(c); break;
        case NumSymOpt: ok = IsDigit(c) || c == '+' || c == '-'; break;
    }
    if (!ok) return false;
    // Case is converted after the check and written back through c: with ">L", a typed 'q' is kept
    // as 'Q'.
    if (p.charCase == Upper) c = AnsiUpperCase(String(1, c))[0];
    if (p.charCase == Lower) c = AnsiLowerCase(String(1, c))[0];
    return true;
}

int TEditMaskFormat::NextInput(int i) const {
    while (i < Length() && IsLiteral(i)) ++i;
    return i;
}

std::vector<std::pair<int, int>> TEditMaskFormat::Fields() const {
    std::vector<std::pair<int, int>> fields;
    // Example: "00-00" gives (0,2) and (3,5); a mask with no input positions gives none.
    for (int i = NextInput(0); i < Length(); i = NextInput(i)) {
        int j = i;
        while (j < Length() && !IsLiteral(j)) ++j;
        fields.push_back({i, j});
        i = j;
    }
    return fields;
}

void TEditMaskFormat::Justify(TMaskCells& cells, std::pair<int, int> field) const {
    auto [first, last] = field;
    TMaskCells entered;
    for (int i = first; i < last; ++i)
        if (cells[size_t(i)]) entered.push_back(cells[size_t(i)]);
    // Entered characters keep their order and move to the end: a field (0,4) holding 1,_,2,_
    // becomes _,_,1,2.
    int start = last - int(entered.size());
    for (int i = first; i < last; ++i) {
        char c = i >= start ? entered[size_t(i - start)] : 0;
        // What moves keeps only where the position accepts it.
        cells[size_t(i)] = c && Accept(i, c) ? c : 0;
    }
}

String TEditMaskFormat::EditText(const TMaskCells& cells) const {
    String s;
    for (int i = 0; i < Length(); ++i) s += IsLiteral(i) ? positions_[size_t(i)].literal : cells[size_t(i)] ? cells[size_t(i)] : blank_;
    return s;
}

String TEditMaskFormat::Text(const TMaskCells& cells) const {
    String s;
    int i = 0;
    // Example: "000-00" holding 1,_,3 and 5,_ gives "13 -5 " when literals are saved, "13 5 " when
    // not, and " 13- 5" with '!'.
    for (auto [first, last] : Fields()) {
        for (; i < first; ++i)
            if (saveLiterals_) s += positions_[size_t(i)].literal;
        String entered;
        for (int k = first; k < last; ++k)
            if (cells[size_t(k)]) entered += cells[size_t(k)];
        // The pad is the field length minus the characters entered, so every field keeps its full
        // width.
        String pad(size_t(last - first) - entered.size(), ' ');
        s += reverse_ ? pad + entered : entered + pad;
        i = last;
    }
    for (; i < Length(); ++i)
        if (saveLiterals_) s += positions_[size_t(i)].literal;
    return s;
}

TMaskCells TEditMaskFormat::FromText(const String& text) const {
    TMaskCells cells(size_t(Length()), 0);
    size_t t = 0;
    int i = 0;
    for (auto [first, last] : Fields()) {
        // Literals in the text stand where the mask has them.
        for (; i < first; ++i)
            if (saveLiterals_ && t < text.size() && text[t] == positions_[size_t(i)].literal) ++t;
        // When literals are saved, the literal after the field ends it early. For "00-00", text
        // "1-23" puts '1' at 0, skips the '-', and puts '2' and '3' at 3 and 4. Without saved
        // literals, each field takes its full length of characters.
        char stop = saveLiterals_ && last < Length() ? positions_[size_t(last)].literal : 0;
        String chunk;
        while (t < text.size() && int(chunk.size()) < last - first && !(stop && text[t] == stop)) chunk += text[t++];
        // With '!', a short chunk lands at the field's end. Spaces and refused characters leave
        // their cells empty.
        int at = reverse_ ? last - int(chunk.size()) : first;
        for (size_t k = 0; k < chunk.size(); ++k) {
            char c = chunk[k];
            if (c != ' ' && Accept(at + int(k), c)) cells[size_t(at) + k] = c;
        }
        i = last;
    }
    return cells;
}

TMaskCells TEditMaskFormat::FromEditText(const String& editText) const {
    TMaskCells cells(size_t(Length()), 0);
    for (int i = 0; i < Length() && i < int(editText.size()); ++i) {
        char c = editText[size_t(i)];
        // A character equal to the blank always reads as empty. Text past Length() is ignored, and
        // short text leaves the rest empty.
        if (!IsLiteral(i) && c != blank_ && Accept(i, c)) cells[size_t(i)] = c;
    }
    return cells;
}

// ---- TCustomMaskEdit -------------------------------------------------------------------------

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const String& mask) {
    if (mask == editMask_) return;
    // Text is read through the old format before the mask changes, then laid out under the new
    // one. An empty mask leaves the edit unmasked with that text.
    String text = Text();
    editMask_ = mask;
    format_ = TEditMaskFormat(mask);
    TCustomEdit::SetMaxLength(format_.Length());
    // showing_ stays set while the edit writes the shown text itself, so Change does not read the
    // cells back from it.
    showing_ = true;
    if (IsMasked()) {
        cells_ = format_.FromText(text);
        SetWindowText(format_.EditText(cells_));
    } else {
        cells_.clear();
        SetWindowText(text);
    }
    showing_ = false;
}

void TCustomMaskEdit::SetEditText(const String& s) {
    if (!IsMasked()) return SetText(s);
    // Read position by position as the edit shows text, then redisplayed with the mask's literals
    // and blanks.
    cells_ = format_.FromEditText(s);
    showing_ = true;
    SetWindowText(format_.EditText(cells_));
    showing_ = false;
}

void TCustomMaskEdit::SetMaxLength(int v) { TCustomEdit::SetMaxLength(IsMasked() ? format_.Length() : v); }

String TCustomMaskEdit::GetText() const { return IsMasked() ? format_.Text(cells_) : TCustomEdit::GetText(); }

void TCustomMaskEdit::TextChanged() {
    if (!IsMasked()) return TCustomEdit::TextChanged();
    // The stored text is read as Text would give it, then the window shows it in edit form.
    // Notification goes straight to TWinControl's TextChanged.
    cells_ = format_.FromText(TControl::GetText());
    showing_ = true;
    SetWindowText(format_.EditText(cells_));
    showing_ = false;
    TWinControl::TextChanged();
}

void TCustomMaskEdit::Change() {
    // Text changed by other means than the mask (a selection replaced in code) is read back by the mask.
    if (IsMasked() && !showing_) cells_ = format_.FromEditText(EditText());
    TCustomEdit::Change();
}

void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked()) return;
    for (int i = 0; i < format_.Length(); ++i) {
        // Example: mask "000" holding 1,_,_ puts the caret at 1 and raises.
        if (format_.IsRequired(i) && !cells_[size_t(i)]) {
            if (CanFocus()) SetFocus();
            SetCaret(i);
            throw EDBEditError("Invalid input value.  Use escape key to abandon changes");
        }
    }
}

void TCustomMaskEdit::Show(int from, int to) {
    if (from >= to) return;
    showing_ = true;
    // Selecting [from, to) and replacing it with the same slice of the edit text changes only that
    // span of the window.
    Perform(EM_SETSEL, from, to);
    Perform(EM_REPLACESEL, 0, intptr_t(format_.EditText(cells_).substr(size_t(from), size_t(to - from)).c_str()));
    showing_ = false;
}

void TCustomMaskEdit::SetCaret(int pos) { Perform(EM_SETSEL, pos, pos); }

void TCustomMaskEdit::ClearRange(int from, int to) {
    for (int i = from; i < to; ++i) cells_[size_t(i)] = 0;
    Show(from, to);
    SetCaret(from);
}

bool TCustomMaskEdit::TypeChar(char c, bool beep) {
    int from = SelStart(), to = from + SelLength(), n = format_.Length();
    if (ReadOnly()) return false;
    // Input goes to the first input position at or after the caret, replacing any selection.
    // Example: "00-00" with the caret on the '-' and '5' typed: q = 3, positions 2 and 3 are shown
    // again, and the caret goes to 4.
    int q = format_.NextInput(from);
    char kept = c;
    if (q < n && format_.Accept(q, kept)) {
        for (int i = from; i < to; ++i) cells_[size_t(i)] = 0;
        cells_[size_t(q)] = kept;
        Show(std::min(from, q), std::max(to, q + 1));
        SetCaret(format_.NextInput(q + 1));
        return true;
    }
    // A literal typed ends the field: the caret goes past that literal further on.
    for (int i = from; i < n; ++i) {
        // The search starts at the caret, so a matching literal further on takes precedence over
        // one just skipped. With '!', the field ending at that literal is justified and everything
        // before it is redrawn.
        if (!format_.IsLiteral(i) || format_[i].literal != c) continue;
        if (format_.Reverse()) {
            for (auto field : format_.Fields())
                if (field.second == i) format_.Justify(cells_, field);
            Show(0, i);
        }
        SetCaret(format_.NextInput(i + 1));
        return true;
    }
    // The literal the caret has just skipped by itself.
    if (from > 0 && format_.IsLiteral(from - 1) && format_[from - 1].literal == c) return true;
    // Paste passes beep as false, so refused pasted characters are dropped silently.
    if (beep) MessageBeep(0);
    return false;
}

void TCustomMaskEdit::Backspace() {
    int from = SelStart(), to = from + SelLength();
    if (ReadOnly()) return;
    if (to > from) return ClearRange(from, to);
    // This finds the first input position left of the caret, skipping literals: in "00-00" with
    // the caret at 3, position 1 is cleared and the caret goes there.
    int r = from - 1;
    while (r >= 0 && format_.IsLiteral(r)) --r;
    if (r >= 0) ClearRange(r, r + 1);
}

void TCustomMaskEdit::DeleteAtCaret() {
    int from = SelStart(), to = from + SelLength();
    if (ReadOnly()) return;
    if (to > from) return ClearRange(from, to);
    // With no selection, the first input position at or after the caret is cleared.
    int q = format_.NextInput(from);
    if (q < format_.Length()) ClearRange(q, q + 1);
}

void TCustomMaskEdit::JustifyAll() {
    // Only '!' masks move input, and the whole text is redrawn only when a cell actually moved.
    if (!format_.Reverse()) return;
    TMaskCells before = cells_;
    for (auto field : format_.Fields()) format_.Justify(cells_, field);
    if (cells_ != before) Show(0, format_.Length());
}

void TCustomMaskEdit::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomEdit::KeyDown(key, shift);
    // After the base handling, Escape on a modified masked edit restores the cells saved on entry
    // and selects all. It then sets key to 0 so nothing else handles it.
    if (key == VK_ESCAPE && IsMasked() && Modified()) {
        cells_ = entryCells_;
        showing_ = true;
        SetWindowText(format_.EditText(cells_));
        showing_ = false;
        SelectAll();
        key = 0;
    }
}

void TCustomMaskEdit::KeyDownMasked(TMessage& m) {
    TShiftState shift = KeyDataToShiftState(m.LParam);
    int from = SelStart(), to = from + SelLength(), n = format_.Length();
    // Shift with any key but Delete or Insert goes to the default handler, so extending a
    // selection is left to it.
    if (shift.Contains(ssShift) && m.WParam != VK_DELETE && m.WParam != VK_INSERT) return TCustomEdit::DefaultHandler(m);
    switch (m.WParam) {
        case VK_LEFT: {
            if (to > from) return SetCaret(from);
            // The step back stops at 0 even if position 0 is a literal; from = 0 gives -1, clamped
            // to 0.
            int p = from - 1;
            while (p > 0 && format_.IsLiteral(p)) --p;
            return SetCaret(std::max(p, 0));
        }
        case VK_RIGHT:
            if (to > from) return SetCaret(to);
            return SetCaret(from < n ? format_.NextInput(from + 1) : n);
        case VK_HOME: return SetCaret(format_.NextInput(0));
        case VK_END: return SetCaret(n);
        case VK_DELETE:
            if (shift.Contains(ssShift)) return CutToClipboard();
            return DeleteAtCaret();
        default: TCustomEdit::DefaultHandler(m);
    }
}

void TCustomMaskEdit::DefaultHandler(TMessage& m) {
    if (!IsMasked()) return TCustomEdit::DefaultHandler(m);
    switch (m.Msg) {
        case WM_CHAR: {
            char c = char(m.WParam);
            // Backspace clears through the mask; other characters below space are swallowed, not
            // passed on.
            if (c == 8) Backspace();
            else if ((unsigned char)c >= ' ') TypeChar(c, true);
            return;
        }
        case WM_KEYDOWN: return KeyDownMasked(m);
        case WM_CUT:
            // Cut copies first, then DeleteAtCaret clears the selection through the mask.
            CopyToClipboard();
            return DeleteAtCaret();
        case WM_CLEAR: return DeleteAtCaret();
        case WM_PASTE: {
            String pasted = Backend()->ClipboardText();
            // Each pasted character is typed as a key, so literals in it skip to matching mask
            // literals and refused ones drop.
            for (char c : pasted) TypeChar(c, false);
            return;
        }
        case WM_UNDO:
        case EM_UNDO: return;
        default: TCustomEdit::DefaultHandler(m);
    }
}

void TCustomMaskEdit::CMEnter(TMessage& m) {
    entryCells_ = cells_;
    TCustomEdit::CMEnter(m);
}

void TCustomMaskEdit::CMExit(TMessage& m) {
    if (IsMasked() && Modified()) {
        // Fields are justified before validation; if ValidateEdit throws, TCustomEdit::CMExit is
        // not reached.
        JustifyAll();
        ValidateEdit();
    }
    TCustomEdit::CMExit(m);
}

// ---- published properties --------------------------------------------------------------------

namespace {
// This runs during static initialisation. Because of &&, TMaskEdit and its EditMask and Text
// properties are registered only when the first Done() yields true.
const bool registeredMask = RegisterClass<TCustomMaskEdit, TCustomEdit>().Done() &&
                        publishing::PublishField(PublishEditProperties(RegisterClass<TMaskEdit, TCustomMaskEdit>("Additional")))
                            .Property("EditMask", &TMaskEdit::EditMask, &TMaskEdit::SetEditMask, Default(String()))
                            .Property("Text", &TMaskEdit::Text, &TMaskEdit::SetText, Default(String()))
                            .Done();
}  // namespace
