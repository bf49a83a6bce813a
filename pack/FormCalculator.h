// Unit FormCalculator: the calculator window, a four-function pocket calculator in a tool window.
#pragma once
#include "KAAdditional.h"
#include "ui/StdCtrls.h"

enum TCalcOperator { coNone, coAdd, coSubtract, coMultiply, coDivide };

// The calculator's state, one for the whole program; each new calculator window starts it afresh.
struct TCalculatorState {
    Extended Accumulator = 0;  // left operand of the pending operation
    Extended Memory = 0;       // what "M+" stored
    TCalcOperator PendingOperator = coNone;
};
TCalculatorState& CalculatorState();

// The display Edit1 holds the right operand and the result, as text: every step goes through text, so
// chained results are rounded to 15 significant digits. Label1 shows the last operator pressed.
class TFormCalc : public TForm {
public:
    explicit TFormCalc(TComponent* AOwner) : TForm(AOwner) {}

    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;
    TKASpeedButton* KASpeedButton1 = nullptr;
    TKASpeedButton* KASpeedButton2 = nullptr;
    TKASpeedButton* KASpeedButton3 = nullptr;
    TKASpeedButton* KASpeedButton4 = nullptr;
    TKASpeedButton* KASpeedButton5 = nullptr;
    TKASpeedButton* KASpeedButton6 = nullptr;
    TKASpeedButton* KASpeedButton7 = nullptr;
    TKASpeedButton* KASpeedButton8 = nullptr;
    TKASpeedButton* KASpeedButton9 = nullptr;
    TKASpeedButton* KASpeedButton10 = nullptr;
    TKASpeedButton* KASpeedButton11 = nullptr;
    TKASpeedButton* KASpeedButton12 = nullptr;
    TKASpeedButton* KASpeedButton13 = nullptr;
    TKASpeedButton* KASpeedButton14 = nullptr;
    TKASpeedButton* KASpeedButton15 = nullptr;
    TKASpeedButton* KASpeedButton16 = nullptr;
    TKASpeedButton* KASpeedButton17 = nullptr;
    TKASpeedButton* KASpeedButton18 = nullptr;
    TKASpeedButton* KASpeedButton19 = nullptr;
    TKASpeedButton* KASpeedButton20 = nullptr;
    TKASpeedButton* KASpeedButton21 = nullptr;
    TKASpeedButton* KASpeedButton22 = nullptr;
    TKASpeedButton* KASpeedButton23 = nullptr;
    TKASpeedButton* KASpeedButton24 = nullptr;

    void SetResult(Extended value);
    // 0 for an empty display; raises EConvertError when the display holds no number.
    Extended GetResult();
    // Evaluates the pending operation into the display; false when the display is empty or the
    // divisor is 0. A result too large to hold raises EOverflow and changes nothing.
    bool calc();
    // The key whose caption is caption; nullptr when none.
    TKASpeedButton* Key(const String& caption) const;

    void FormCreate(TObject* Sender);
    // Enter and "=", the operators and the digits typed into the display act as their keys.
    void Edit1KeyPress(TObject* Sender, char& Key);
    void DigitClick(TObject* Sender);
    void DotClick(TObject* Sender);
    void OperatorClick(TObject* Sender);
    void EqualClick(TObject* Sender);
    void ClearAllClick(TObject* Sender);
    void ClearClick(TObject* Sender);
    void MemoryPlusClick(TObject* Sender);
    void MemoryMinusClick(TObject* Sender);
    void SignClick(TObject* Sender);
    void PiClick(TObject* Sender);
    void IntClick(TObject* Sender);
};
