// Unit KAStandard.
#include "KAStandard.h"

#include "core/TypInfo.h"

namespace {

// Hands the text's characters to a find message as its LPARAM; the pointer is only good while text
// lives, so each caller here uses it within the same call.
intptr_t TextParam(const String& text) { return reinterpret_cast<intptr_t>(text.c_str()); }

// The first item, in index order, that contains text byte for byte; an empty text is in none.
int FindSubString(TStrings* items, const String& text) {
    // An empty text is ruled out first because std::string::find of an empty string matches at
    // position 0 of every item, which would always answer 0.
    if (text.empty()) return -1;
    // A case-sensitive linear scan, unlike the prefix and exact searches, which go through the
    // control's own case-insensitive find messages.
    for (int i = 0; i < items->Count(); ++i)
        if (items->Strings(i).find(text) != String::npos) return i;
    return -1;
}

// Deletes the item that search finds, once or until none is left; answers how many went.
template <class Search>
int DeleteFound(TStrings* items, Search search, bool all) {
    int deleted = 0;
    // With all off, i becomes -1 after the first deletion. With all on, search runs again after
    // each deletion because indexes shift. Example: items "a","b","a" with a search for "a" find
    // 0, then 1, then -1, and the answer is 2. No match at all answers 0.
    for (int i = search(); i >= 0; i = all ? search() : -1) {
        items->Delete(i);
        ++deleted;
    }
    return deleted;
}

}  // namespace

// ---- TKALabel --------------------------------------------------------------------------------

TKALabel::TKALabel(TComponent* AOwner) : TKAHover(AOwner) { FSavedFontColor = Font()->Color(); }

// Replaces the hover model's entering, so EnterLook is not called for the label. FEntered keeps a
// repeated entering from saving the label's own hint colour as the one to restore.
void TKALabel::CMMouseEnter(TMessage&) {
    if (!FEntered) {
        // The application's colour must be saved before it is overwritten, or leaving would
        // restore the label's colour.
        FSavedHintColor = Application->HintColor();
        Application->SetHintColor(FHintColor);
        if (FColorChange) {
            // Saved at each entering, so a font colour set between hovers is the one that leaving
            // puts back.
            FSavedFontColor = Font()->Color();
            Font()->SetColor(FColorOnEnter);
        }
        FEntered = true;
    }
    // The event fires on every entering, including one that the guard above skipped.
    if (FOnMouseEnter) FOnMouseEnter(this);
}

void TKALabel::CMMouseLeave(TMessage&) {
    if (FEntered) {
        Application->SetHintColor(FSavedHintColor);
        // The font colour is only restored when ColorChange is on, mirroring the entering, where
        // it was only changed under the same condition.
        if (FColorChange) Font()->SetColor(FSavedFontColor);
        FEntered = false;
    }
    if (FOnMouseLeave) FOnMouseLeave(this);
}

// ---- buttons ---------------------------------------------------------------------------------

void TKAButton::CreateParams(TCreateParams& params) {
    // The base styles are taken first so that the added bit joins them rather than replacing them;
    // BS_MULTILINE lets the caption wrap.
    TKAFontEffect::CreateParams(params);
    params.Style |= BS_MULTILINE;
}

void TKACheckBox::CreateParams(TCreateParams& params) {
    TKAFontEffect::CreateParams(params);
    // BS_TOP puts the wrapped caption at the top of the control instead of centring it vertically.
    params.Style |= BS_MULTILINE | BS_TOP;
}

void TKARadioButton::CreateParams(TCreateParams& params) {
    TKAFontEffect::CreateParams(params);
    params.Style |= BS_MULTILINE | BS_TOP;
}

// ---- TKAEdit ---------------------------------------------------------------------------------

void TKAEdit::SetAlignment(TAlignment a) {
    // An unchanged value returns early, so the window is not rebuilt for nothing.
    if (a == FAlignment) return;
    FAlignment = a;
    // An edit box reads its alignment style only when its window is created, so the window must be
    // rebuilt for CreateParams to apply the new value.
    RecreateWnd();
}

void TKAEdit::CreateParams(TCreateParams& params) {
    TKAAutoCtl3D::CreateParams(params);
    // taLeftJustify adds nothing because ES_LEFT is zero.
    if (FAlignment == taRightJustify) params.Style |= ES_RIGHT;
    else if (FAlignment == taCenter) params.Style |= ES_CENTER;
}

// ---- TKAListbox ------------------------------------------------------------------------------

void TKAListbox::CreateParams(TCreateParams& params) {
    TKAAutoCtl3D::CreateParams(params);
    // The bar is always requested; the list box shows it only once the horizontal extent exceeds
    // the client width.
    params.Style |= WS_HSCROLL;
}

void TKAListbox::SetHScrollbar(bool v) {
    FHScrollbar = v;
    ApplyHScrollbar();
}

void TKAListbox::ApplyHScrollbar() {
    // The extent is FMaxItemWidth in pixels, as measured by ItemWidth.
    if (FHScrollbar) Perform(LB_SETHORIZONTALEXTENT, FMaxItemWidth);
}

// The const_cast is needed because Perform is not const; the answer is the index of the item that
// holds the focus rectangle.
int TKAListbox::CareIndex() const { return int(const_cast<TKAListbox*>(this)->Perform(LB_GETCARETINDEX)); }

void TKAListbox::SetCareIndex(int index) { Perform(LB_SETCARETINDEX, index, 0); }

// The trailing space leaves a margin after the widest text. Only the low 16 bits of the width are
// kept, so widths below 65536 pass through unchanged.
int TKAListbox::ItemWidth(const String& text) { return Canvas()->TextWidth(text + " ") & 0xFFFF; }

// A full rescan, used when the widest item may be gone or the font has changed.
void TKAListbox::RecalcMaxItemWidth() {
    FMaxItemWidth = 0;
    for (int i = 0; i < Items()->Count(); ++i) FMaxItemWidth = std::max(FMaxItemWidth, ItemWidth(Items()->Strings(i)));
    ApplyHScrollbar();
}

void TKAListbox::WndProc(TMessage& m) {
    switch (m.Msg) {
        case LB_ADDSTRING: case LB_INSERTSTRING: {
            // The text is measured before the list box handles the message, and the maximum only
            // grows here. Example: with a maximum of 80, adding an item of width 95 raises it to
            // 95.
            int width = ItemWidth(reinterpret_cast<const char*>(m.LParam));
            if (width > FMaxItemWidth) FMaxItemWidth = width;
            ApplyHScrollbar();
            return TKAAutoCtl3D::WndProc(m);
        }
        case LB_DELETESTRING: {
            int index = int(m.WParam);
            // This must be decided before the base call removes the string. Example: with widths
            // 40, 90 and 60, deleting the 90 triggers a rescan that gives 60, while deleting the
            // 40 keeps 90 without a rescan.
            bool widest = index >= 0 && index < Items()->Count() && ItemWidth(Items()->Strings(index)) == FMaxItemWidth;
            TKAAutoCtl3D::WndProc(m);
            if (widest) RecalcMaxItemWidth();
            return;
        }
        case LB_RESETCONTENT:
            FMaxItemWidth = 0;
            ApplyHScrollbar();
            return TKAAutoCtl3D::WndProc(m);
        case WM_SETFONT:
            // The base call applies the font first; the canvas then takes it so that ItemWidth
            // measures with the new font.
            TKAAutoCtl3D::WndProc(m);
            Canvas()->Font()->Assign(Font());
            RecalcMaxItemWidth();
            return;
        default: return TKAAutoCtl3D::WndProc(m);
    }
}

void TKAListbox::Dispatch(TMessage& m) {
    switch (m.Msg) {
        // Adding and deleting are routed to the virtual handlers so that a subclass can extend
        // them.
        case LB_ADDSTRING: return LBAddString(m);
        case LB_DELETESTRING: return LBDeleteString(m);
        default: return TKAAutoCtl3D::Dispatch(m);
    }
}

void TKAListbox::LBAddString(TMessage& m) {
    // The text is copied before the base call, which is the one that handles the message.
    String text = reinterpret_cast<const char*>(m.LParam);
    TKAAutoCtl3D::Dispatch(m);
    if (FOnAddString) FOnAddString(this, text);
    if (FOnChange) FOnChange(this);
}

void TKAListbox::LBDeleteString(TMessage& m) {
    int index = int(m.WParam);
    // The doomed item's text is read and its index range-checked before the base call deletes it.
    if (FOnDeleteString && index >= 0 && index < Items()->Count()) FOnDeleteString(this, Items()->Strings(index));
    TKAAutoCtl3D::Dispatch(m);
    if (FOnChange) FOnChange(this);
}

void TKAListbox::WMMove(TMessage&) {
    // Any move of the window counts as cancelling a selection.
    if (FOnSelectCancel) FOnSelectCancel(this);
}

// A start index of -1 searches the whole list. The answer is -1 (LB_ERR) when nothing matches, and
// the match ignores case.
int TKAListbox::SearchExactString(const String& text) { return int(Perform(LB_FINDSTRINGEXACT, -1, TextParam(text))); }
int TKAListbox::SearchPrefix(const String& text) { return int(Perform(LB_FINDSTRING, -1, TextParam(text))); }
int TKAListbox::SearchSubString(const String& text) { return FindSubString(Items(), text); }

int TKAListbox::DeleteExactString(const String& text, bool all) {
    // Because the exact search ignores case, "ABC" also deletes "abc".
    return DeleteFound(Items(), [&] { return SearchExactString(text); }, all);
}

void TKAListbox::SelectAll() {
    for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, true);
}

void TKAListbox::UnselectAll() {
    for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, false);
}

void TKAListbox::InvertSelection() {
    for (int i = 0; i < Items()->Count(); ++i) SetSelected(i, !Selected(i));
}

// x goes in the low word and y in the high word, in client coordinates. The answer is the raw
// message result: its low word is the nearest item, and its high word is nonzero when the point
// lies outside the client area.
int TKAListbox::ItemFromPoint(int x, int y) { return int(Perform(LB_ITEMFROMPOINT, 0, MakeLParam(x, y))); }

void TKAListbox::SetColumnWidth(int width) { Perform(LB_SETCOLUMNWIDTH, width); }

// ---- TKACombobox -----------------------------------------------------------------------------

void TKACombobox::SetAutoCtl3d(bool v) {
    FAutoCtl3d = v;
    if (!v) return;
    // The box becomes simple at rest; EnterLook turns it into a drop-down while hovered.
    SetStyle(csSimple);
    SetHeight(Height() - 3);
}

void TKACombobox::EnterLook() {
    if (FAutoCtl3d) SetStyle(csDropDown);
}

void TKACombobox::LeaveLook() {
    if (FAutoCtl3d) SetStyle(csSimple);
}

void TKACombobox::KeyDown(uint16_t& key, TShiftState shift) {
    TKAHover::KeyDown(key, shift);
    // The key is recorded after the base handling so that Change can tell whether the edit came
    // from a deleting key.
    FLastKey = key;
}

void TKACombobox::Change() {
    TKAHover::Change();
    // FInChange stops the SetText below from re-entering Change. Backspace, Delete and Enter skip
    // completion, so that text the user removed is not filled back in.
    if (FInChange || !FAutoComplete || FLastKey == VK_BACK || FLastKey == VK_DELETE || FLastKey == VK_RETURN) return;
    FInChange = true;
    try {
        String typed = Text();
        int i = int(Perform(CB_FINDSTRING, -1, TextParam(typed)));
        if (i >= 0) {
            String item = Items()->Strings(i);
            // Example: typing "ap" matches "Apple". The text becomes "Apple", with selection start
            // 2 and length 3, so the next keystroke replaces "ple". The item's case replaces the
            // typed case.
            SetItemIndex(i);
            SetText(item);
            SetSelStart(int(typed.size()));
            SetSelLength(int(item.size() - typed.size()));
        }
    } catch (const std::exception&) {
        // Completion is a convenience: whatever fails, the typed text stands.
    }
    // The flag is cleared after the try block, so a caught std::exception does not leave
    // completion switched off.
    FInChange = false;
}

void TKACombobox::WMKillFocus(TMessage&) {
    // Losing focus is reported as OnCloseUp.
    if (FOnCloseUp) FOnCloseUp(this);
}

int TKACombobox::SearchExactString(const String& text) { return int(Perform(CB_FINDSTRINGEXACT, -1, TextParam(text))); }
int TKACombobox::SearchPrefix(const String& text) { return int(Perform(CB_FINDSTRING, -1, TextParam(text))); }
int TKACombobox::SearchSubString(const String& text) { return FindSubString(Items(), text); }

int TKACombobox::DeleteExactString(const String& text, bool all) {
    return DeleteFound(Items(), [&] { return SearchExactString(text); }, all);
}

// ---- published properties --------------------------------------------------------------------

namespace {

const char* const kStandardPage = "KA Standard";

// The searching methods the list and the combo box publish.
template <class C>
TClassBuilder<C> PublishSearching(TClassBuilder<C> builder) {
    // The builder is returned so that the caller can keep chaining class-specific properties after
    // these methods.
    return builder.Method("SearchExactString", &C::SearchExactString)
        .Method("SearchPrefix", &C::SearchPrefix)
        .Method("SearchSubString", &C::SearchSubString)
        .Method("DeleteExactString", &C::DeleteExactString);
}

// Runs during static initialisation. The && chain registers the classes in order and stops at the
// first Done that answers false. Each Default mirrors the matching field's initialiser in the
// header, for example ColorOnEnter and clCaptionText.
const bool registeredKAStandard =
    RegisterHover(RegisterClass<TKALabel, TLabel>(kStandardPage))
        .Color("ColorOnEnter", &TKALabel::ColorOnEnter, &TKALabel::SetColorOnEnter, Default(clCaptionText))
        .Property("ColorChange", &TKALabel::ColorChange, &TKALabel::SetColorChange, Default(true))
        .Done() &&
    RegisterHover(RegisterClass<TKAButton, TButton>(kStandardPage))
        .Property("FontEffect", &TKAButton::FontEffect, &TKAButton::SetFontEffect, Default(true))
        .Done() &&
    RegisterHover(RegisterClass<TKACheckBox, TCheckBox>(kStandardPage))
        .Property("FontEffect", &TKACheckBox::FontEffect, &TKACheckBox::SetFontEffect, Default(true))
        .Done() &&
    RegisterHover(RegisterClass<TKARadioButton, TRadioButton>(kStandardPage))
        .Property("FontEffect", &TKARadioButton::FontEffect, &TKARadioButton::SetFontEffect, Default(true))
        .Done() &&
    RegisterHover(RegisterClass<TKAEdit, TEdit>(kStandardPage))
        .Property("AutoCtl3d", &TKAEdit::AutoCtl3d, &TKAEdit::SetAutoCtl3d, Default(false))
        .Property("Alignment", &TKAEdit::Alignment, &TKAEdit::SetAlignment, Default(taLeftJustify))
        .Property("SelStart", &TKAEdit::SelStart, &TKAEdit::SetSelStart)
        .Property("SelLength", &TKAEdit::SelLength, &TKAEdit::SetSelLength)
        .Property("SelText", &TKAEdit::SelText, &TKAEdit::SetSelText)
        .Property("Modified", &TKAEdit::Modified, &TKAEdit::SetModified)
        .Method("IsEmpty", &TKAEdit::IsEmpty)
        .Done() &&
    PublishSearching(RegisterHover(RegisterClass<TKAListbox, TListBox>(kStandardPage)))
        .Property("AutoCtl3d", &TKAListbox::AutoCtl3d, &TKAListbox::SetAutoCtl3d, Default(false))
        .Property("HScrollbar", &TKAListbox::HScrollbar, &TKAListbox::SetHScrollbar, Default(true))
        .Property("CareIndex", &TKAListbox::CareIndex, &TKAListbox::SetCareIndex)
        .Property("OnChange", &TKAListbox::OnChange, &TKAListbox::SetOnChange)
        .Property("OnAddString", &TKAListbox::OnAddString, &TKAListbox::SetOnAddString)
        .Property("OnDeleteString", &TKAListbox::OnDeleteString, &TKAListbox::SetOnDeleteString)
        .Property("OnSelectCancel", &TKAListbox::OnSelectCancel, &TKAListbox::SetOnSelectCancel)
        .Method("SelectAll", &TKAListbox::SelectAll)
        .Method("UnselectAll", &TKAListbox::UnselectAll)
        .Method("InvertSelection", &TKAListbox::InvertSelection)
        .Method("ItemFromPoint", &TKAListbox::ItemFromPoint)
        .Method("SetColumnWidth", &TKAListbox::SetColumnWidth)
        .Done() &&
    RegisterHover(RegisterClass<TKAScrollBar, TScrollBar>(kStandardPage))
        .Property("AutoCtl3d", &TKAScrollBar::AutoCtl3d, &TKAScrollBar::SetAutoCtl3d, Default(false))
        .Done() &&
    PublishSearching(RegisterHover(RegisterClass<TKACombobox, TComboBox>(kStandardPage)))
        .Property("AutoCtl3d", &TKACombobox::AutoCtl3d, &TKACombobox::SetAutoCtl3d, Default(false))
        .Property("AutoComplete", &TKACombobox::AutoComplete, &TKACombobox::SetAutoComplete, Default(true))
        .Property("SelStart", &TKACombobox::SelStart, &TKACombobox::SetSelStart)
        .Property("SelLength", &TKACombobox::SelLength, &TKACombobox::SetSelLength)
        .Property("SelText", &TKACombobox::SelText, &TKACombobox::SetSelText)
        .Property("OnCloseUp", &TKACombobox::OnCloseUp, &TKACombobox::SetOnCloseUp)
        .Done();

}  // namespace
