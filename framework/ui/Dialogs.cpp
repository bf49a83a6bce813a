// Message boxes and the standard dialogs.
#include "ui/Dialogs.h"

#include <algorithm>
#include <memory>
#include "ui/Backend.h"
#include "ui/StdCtrls.h"

namespace {

// The icon of a message box, drawn as the classic desktop drew its four.
class TMessageIcon : public TGraphicControl {
public:
    // The icon is always 32 by 32 pixels; every coordinate in Paint and Glyph assumes that size.
    TMessageIcon(TComponent* owner, unsigned icon) : TGraphicControl(owner), icon_(icon) { SetBounds(0, 0, 32, 32); }

protected:
    // Draws one of the four icons by the icon flag. Any other value draws nothing. The hand is a
    // red disc with a white cross drawn by a 3-pixel pen. The exclamation is a yellow triangle
    // with "!". The question and asterisk share a white disc with a blue glyph and differ only in
    // the character drawn.
    void Paint() override {
        TCanvas* c = Canvas();
        c->Pen()->SetWidth(1);
        c->Pen()->SetColor(clBlack);
        c->Brush()->SetStyle(bsSolid);
        switch (icon_) {
            case MB_ICONHAND:
                c->Brush()->SetColor(RGB(255, 0, 0));
                c->Pen()->SetColor(RGB(128, 0, 0));
                c->Ellipse(1, 1, 31, 31);
                c->Pen()->SetColor(clWhite);
                c->Pen()->SetWidth(3);
                c->MoveTo(10, 10), c->LineTo(22, 22);
                c->MoveTo(22, 10), c->LineTo(10, 22);
                return;
            case MB_ICONEXCLAMATION:
                c->Brush()->SetColor(RGB(255, 255, 0));
                c->Polygon({{16, 1}, {31, 29}, {1, 29}});
                return Glyph(c, "!", clBlack, 8);
            case MB_ICONQUESTION:
            case MB_ICONASTERISK:
                c->Brush()->SetColor(clWhite);
                c->Ellipse(1, 1, 31, 31);
                return Glyph(c, icon_ == MB_ICONQUESTION ? "?" : "i", RGB(0, 0, 255), 4);
            default: return;
        }
    }

private:
    // Centres the glyph across the 32-pixel box: a glyph 8 pixels wide starts at (32 - 8) / 2 =
    // 12. Top differs per icon so the glyph sits inside its shape. The clear brush keeps the
    // shape's fill behind the text.
    void Glyph(TCanvas* c, const char* text, TColor color, int top) {
        c->Font()->SetName("Times New Roman");
        c->Font()->SetHeight(-20);
        c->Font()->SetStyle(TFontStyles{fsBold});
        c->Font()->SetColor(color);
        c->Brush()->SetStyle(bsClear);
        c->TextOut((32 - c->TextWidth(text)) / 2, top, text);
    }

    unsigned icon_;
};

// Caption of a button and the IDxxx it sets as the form's modal result.
struct TBoxButton {
    const char* caption;
    int result;
};

// The low four bits of the flags pick the button set. MB_OK and any unknown value fall to the
// single OK. An "&" marks the accelerator letter.
std::vector<TBoxButton> ButtonsOf(unsigned flags) {
    switch (flags & 0xF) {
        case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
        case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
        case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
        case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
        default: return {{"OK", IDOK}};
    }
}

// Message boxes shown one inside another; a headless run that nobody answers would nest them forever.
int nested = 0;
// Text of the outermost box, taken when no box is open and named in the error thrown once the
// nesting depth reaches 4.
String outermost;

}  // namespace

// Builds a new form for each call. The form holds the icon, label and buttons as their owner and
// is freed on return.
int ShowMessageBox(const String& text, const String& caption, unsigned flags) {
    if (nested == 0) outermost = text;
    // The check runs before the count rises and before the guard exists, so a throw here leaves
    // the depth unchanged.
    if (nested >= 4) throw EInvalidOperation("Message box \"" + outermost + "\" was never answered: " + text);
    ++nested;
    // The guard's destructor lowers the depth on every way out, exceptions included, so a failed
    // box does not leave the count raised.
    struct Leave {
        ~Leave() { --nested; }
    } leave;

    const int margin = 11, buttonWidth = 75, buttonHeight = 23, gap = 6;
    auto form = std::make_unique<TForm>(nullptr);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetCaption(caption);
    std::vector<TBoxButton> buttons = ButtonsOf(flags);
    // A box can be cancelled when it has a lone button or a Cancel button: MB_OK and
    // MB_YESNOCANCEL can, MB_YESNO and MB_ABORTRETRYIGNORE cannot.
    bool cancelable = buttons.size() == 1 || std::any_of(buttons.begin(), buttons.end(), [](auto& b) { return b.result == IDCANCEL; });
    if (!cancelable) {
        // Only a button answers: no close box, and closing otherwise is refused.
        form->SetBorderIcons({});
        TForm* box = form.get();
        // Closing without a button yields mrCancel and is refused. Each button sets its own
        // result, so a button press passes.
        form->SetOnCloseQuery([box](TObject*, bool& canClose) { canClose = box->ModalResult() != mrCancel; });
    }

    // Icon bits sit in the second hex digit. Only the four known icons get an image, but any
    // nonzero value still beeps below.
    unsigned icon = flags & 0xF0;
    int textLeft = margin;
    TMessageIcon* image = nullptr;
    if (icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION || icon == MB_ICONASTERISK) {
        image = new TMessageIcon(form.get(), icon);
        image->SetLeft(margin);
        image->SetTop(margin);
        image->SetParent(form.get());
        // The text starts past the icon and a 15-pixel gap: 11 + 32 + 15 = 58.
        textLeft = margin + 32 + 15;
    }
    auto* label = new TLabel(form.get());
    label->SetParent(form.get());
    label->SetWordWrap(true);
    label->SetShowAccelChar(false);
    // Width is 5/8 of the screen less the text's left edge and the right margin, at least 100. On
    // a 1024-pixel screen with an icon that is 640 - 58 - 11 = 571. The label's height is read
    // only after the caption is set.
    label->SetWidth(std::max(Screen->Width() * 5 / 8 - textLeft - margin, 100));
    label->SetCaption(text);
    label->SetLeft(textLeft);
    // The label is centred against the icon: a 13-pixel label beside the 32-pixel icon gets top 11
    // + (32 - 13) / 2 = 20.
    int contentHeight = std::max(label->Height(), image ? 32 : 0);
    label->SetTop(margin + (contentHeight - label->Height()) / 2);

    // n buttons with n - 1 gaps between them: three buttons take 3 * 75 + 2 * 6 = 237.
    int rowWidth = int(buttons.size()) * buttonWidth + (int(buttons.size()) - 1) * gap;
    // Wide enough for the text, the buttons and the caption beside the close box.
    TCanvas measure;
    measure.Font()->SetStyle(TFontStyles{fsBold});
    // Caption width is measured in bold, plus room for the close box and some padding.
    int captionWidth = measure.TextWidth(caption) + kCaptionHeight + 24;
    int clientWidth = std::max({label->Left() + label->Width() + margin, rowWidth + 2 * margin, captionWidth});
    int buttonTop = margin + contentHeight + 15;
    form->SetClientWidth(clientWidth);
    form->SetClientHeight(buttonTop + buttonHeight + margin);
    // Bits 0xF00 pick the default button, clamped to the last one: MB_DEFBUTTON3 on a two-button
    // box picks index 1.
    size_t defaultIndex = std::min<size_t>((flags & 0xF00) >> 8, buttons.size() - 1);
    TButton* focused = nullptr;
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto* b = new TButton(form.get());
        b->SetCaption(buttons[i].caption);
        b->SetModalResult(buttons[i].result);
        // The row is centred: its left edge is (clientWidth - rowWidth) / 2.
        b->SetBounds((clientWidth - rowWidth) / 2 + int(i) * (buttonWidth + gap), buttonTop, buttonWidth, buttonHeight);
        b->SetDefault(i == defaultIndex);
        // Escape presses the Cancel button, or the lone button when there is only one.
        b->SetCancel(buttons[i].result == IDCANCEL || buttons.size() == 1);
        b->SetParent(form.get());
        if (i == defaultIndex) focused = b;
    }
    // The default button starts focused, so Enter and Space both answer with it.
    form->SetActiveControl(focused);
    if (icon) MessageBeep(icon);
    int result = mrNone;
    try {
        // An EInvalidOperation from the modal loop is thrown again with this box's text added.
        result = form->ShowModal();
    } catch (const EInvalidOperation& e) {
        // Only a wait that can never end leaves the box's loop: say which box nobody could answer.
        throw EInvalidOperation("Message box \"" + text + "\" was never answered: " + e.Message());
    }
    // A lone OK answers the close box too.
    return buttons.size() == 1 ? buttons.front().result : result;
}

// Uses the application title as the caption and a single OK button.
void ShowMessage(const String& text) { ShowMessageBox(text, Application->Title(), MB_OK); }

// The type is ignored; every call makes the same beep.
void MessageBeep(unsigned) { Backend()->Beep(); }
