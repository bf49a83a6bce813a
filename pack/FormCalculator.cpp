// Unit FormCalculator.
#include "FormCalculator.h"

#include <cmath>
#include <numbers>
#include "ui/Dialogs.h"

// Built on first use and shared by every calculator window of the program; FormCreate overwrites
// it.
TCalculatorState& CalculatorState() {
    static TCalculatorState state;
    return state;
}

// Only the FloatToStr text is kept, so every later step reads the value back through StrToFloat.
void TFormCalc::SetResult(Extended value) { Edit1->SetText(FloatToStr(value)); }

Extended TFormCalc::GetResult() { return Edit1->Text().empty() ? 0 : StrToFloat(Edit1->Text()); }

// Accumulator is the left operand and the display d the right: Accumulator 10 and d 4 give 14, 6,
// 40 or 2.5 for add, subtract, multiply and divide. With coNone it answers true and leaves the
// display as typed.
bool TFormCalc::calc() {
    // No right operand yet; the callers then return early, so '-' pressed right after '+' leaves
    // '+' pending.
    if (Edit1->Text().empty()) return false;
    TCalculatorState& state = CalculatorState();
    Extended d = StrToFloat(Edit1->Text());
    Extended result = 0;
    switch (state.PendingOperator) {
        case coAdd: result = d + state.Accumulator; break;
        case coSubtract: result = state.Accumulator - d; break;
        case coMultiply: result = d * state.Accumulator; break;
        case coDivide:
            // Checked before dividing; display, Accumulator and pending operator all stay for the
            // user to correct.
            if (d == 0) {
                ShowMessage("You cannot divide by 0 (zero)!");
                return false;
            }
            result = state.Accumulator / d;
            break;
        case coNone: return true;
    }
    // An infinite result would reach the display as text no key can read back.
    if (!std::isfinite(result)) throw EOverflow("Floating point overflow");
    SetResult(result);
    return true;
}

// Answers the first component that is a speed button with exactly this caption; components of
// other kinds fail the cast.
TKASpeedButton* TFormCalc::Key(const String& caption) const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* key = dynamic_cast<TKASpeedButton*>(Components(i)); key && key->Caption() == caption) return key;
    return nullptr;
}

// Zeroes Accumulator and Memory and clears any pending operator left by an earlier window.
void TFormCalc::FormCreate(TObject*) { CalculatorState() = TCalculatorState{}; }

void TFormCalc::Edit1KeyPress(TObject*, char& Key) {
    String caption;
    // Enter and '=' both map to the key captioned '='; other characters return here without
    // effect.
    if (Key == '\r' || Key == '=') caption = "=";
    else if (Key == '*' || Key == '+' || Key == '-' || Key == '/' || (Key >= '0' && Key <= '9')) caption = String(1, Key);
    else return;
    // Typing goes through the button, taking the same path as a click; when no button has that
    // caption, nothing happens.
    if (TKASpeedButton* key = this->Key(caption)) key->Click();
}

void TFormCalc::DigitClick(TObject* Sender) {
    // Appends the sender's caption, so each digit key must carry its digit as caption.
    Edit1->SetText(Edit1->Text() + static_cast<TControl*>(Sender)->Caption());
}

void TFormCalc::DotClick(TObject*) {
    // A comma where the locale writes numbers with one, a full stop otherwise.
    Extended probe;
    // The probe tries e.g. '12,0' for the display '12'; a comma is appended only when that parses.
    Edit1->SetText(Edit1->Text() + (TryStrToFloat(Edit1->Text() + ",0", probe) ? "," : "."));
}

// Chains operations: after '2', '+', '3', pressing '*' first evaluates the pending '+' to 5, which
// Accumulator then takes as the left operand.
void TFormCalc::OperatorClick(TObject* Sender) {
    if (!calc()) return;
    TCalculatorState& state = CalculatorState();
    state.Accumulator = StrToFloat(Edit1->Text());
    Edit1->SetText("");
    String caption = static_cast<TControl*>(Sender)->Caption();
    // Any caption other than '+', '-' or '*' counts as division.
    state.PendingOperator = caption == "+" ? coAdd : caption == "-" ? coSubtract : caption == "*" ? coMultiply : coDivide;
    Label1->SetCaption(caption);
}

// The result stays on display and in Accumulator with nothing pending: an operator goes on from
// it, while a digit appends, so '5' then '3' reads 53.
void TFormCalc::EqualClick(TObject*) {
    if (!calc()) return;
    Label1->SetCaption("=");
    TCalculatorState& state = CalculatorState();
    state.Accumulator = StrToFloat(Edit1->Text());
    state.PendingOperator = coNone;
}

// Memory and the pending operator are kept.
void TFormCalc::ClearAllClick(TObject*) {
    Edit1->SetText("");
    CalculatorState().Accumulator = 0;
}

// The pending operation stays, so its right operand can be typed anew.
void TFormCalc::ClearClick(TObject*) { Edit1->SetText(""); }

// Replaces Memory rather than adding to it; an empty or non-numeric display leaves Memory
// unchanged.
void TFormCalc::MemoryPlusClick(TObject*) {
    Extended value;
    if (TryStrToFloat(Edit1->Text(), value)) CalculatorState().Memory = value;
}

// Writes Memory into the display, replacing its text.
void TFormCalc::MemoryMinusClick(TObject*) { SetResult(CalculatorState().Memory); }

void TFormCalc::SignClick(TObject*) {
    // An empty display stays empty.
    if (!Edit1->Text().empty()) SetResult(-StrToFloat(Edit1->Text()));
}

void TFormCalc::PiClick(TObject*) { SetResult(std::numbers::pi_v<Extended>); }

void TFormCalc::IntClick(TObject*) {
    // Truncated as the number it is, so no size of number is out of range. Within the 64-bit
    // integers the whole number is written out digit by digit, also past the 15 digits the display
    // shows otherwise (1000000000000000, not 1E15); beyond them the digits would be noise.
    Extended whole = std::trunc(StrToFloat(Edit1->Text()));
    // 2^63 is the smallest magnitude an int64_t cannot hold, so the cast happens only below it;
    // 12.7 gives 12, -12.7 gives -12.
    if (std::fabs(whole) < 0x1p63L) Edit1->SetText(IntToStr(int64_t(whole)));
    else SetResult(whole);
}

// ---- published fields and methods ------------------------------------------------------------

namespace {

// Registers TFormCalc as a TForm with its fields and handlers by name, during static
// initialization.
const bool registeredFormCalculator = RegisterClass<TFormCalc, TForm>()
                            .Field("Edit1", &TFormCalc::Edit1)
                            .Field("Label1", &TFormCalc::Label1)
                            .Field("KASpeedButton1", &TFormCalc::KASpeedButton1)
                            .Field("KASpeedButton2", &TFormCalc::KASpeedButton2)
                            .Field("KASpeedButton3", &TFormCalc::KASpeedButton3)
                            .Field("KASpeedButton4", &TFormCalc::KASpeedButton4)
                            .Field("KASpeedButton5", &TFormCalc::KASpeedButton5)
                            .Field("KASpeedButton6", &TFormCalc::KASpeedButton6)
                            .Field("KASpeedButton7", &TFormCalc::KASpeedButton7)
                            .Field("KASpeedButton8", &TFormCalc::KASpeedButton8)
                            .Field("KASpeedButton9", &TFormCalc::KASpeedButton9)
                            .Field("KASpeedButton10", &TFormCalc::KASpeedButton10)
                            .Field("KASpeedButton11", &TFormCalc::KASpeedButton11)
                            .Field("KASpeedButton12", &TFormCalc::KASpeedButton12)
                            .Field("KASpeedButton13", &TFormCalc::KASpeedButton13)
                            .Field("KASpeedButton14", &TFormCalc::KASpeedButton14)
                            .Field("KASpeedButton15", &TFormCalc::KASpeedButton15)
                            .Field("KASpeedButton16", &TFormCalc::KASpeedButton16)
                            .Field("KASpeedButton17", &TFormCalc::KASpeedButton17)
                            .Field("KASpeedButton18", &TFormCalc::KASpeedButton18)
                            .Field("KASpeedButton19", &TFormCalc::KASpeedButton19)
                            .Field("KASpeedButton20", &TFormCalc::KASpeedButton20)
                            .Field("KASpeedButton21", &TFormCalc::KASpeedButton21)
                            .Field("KASpeedButton22", &TFormCalc::KASpeedButton22)
                            .Field("KASpeedButton23", &TFormCalc::KASpeedButton23)
                            .Field("KASpeedButton24", &TFormCalc::KASpeedButton24)
                            .Method("FormCreate", &TFormCalc::FormCreate)
                            .Method("Edit1KeyPress", &TFormCalc::Edit1KeyPress)
                            .Method("DigitClick", &TFormCalc::DigitClick)
                            .Method("DotClick", &TFormCalc::DotClick)
                            .Method("OperatorClick", &TFormCalc::OperatorClick)
                            .Method("EqualClick", &TFormCalc::EqualClick)
                            .Method("ClearAllClick", &TFormCalc::ClearAllClick)
                            .Method("ClearClick", &TFormCalc::ClearClick)
                            .Method("MemoryPlusClick", &TFormCalc::MemoryPlusClick)
                            .Method("MemoryMinusClick", &TFormCalc::MemoryMinusClick)
                            .Method("SignClick", &TFormCalc::SignClick)
                            .Method("PiClick", &TFormCalc::PiClick)
                            .Method("IntClick", &TFormCalc::IntClick)
                            .Done();

}  // namespace
