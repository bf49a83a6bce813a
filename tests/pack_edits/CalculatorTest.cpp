// The calculator window driven by its keys and the keyboard, the calculator dialog component and the
// calculator box.
#include <sstream>
#include "FormCalculator.h"
#include "Fixture.h"
#include "testing/TextFit.h"

namespace {

// Each test gets a shown calculator window. TearDown deletes it and restores the default format
// settings, which one test changes to a comma separator.
class CalculatorTest : public EditsTest {
protected:
    void SetUp() override {
        EditsTest::SetUp();
        calc = NewForm<TFormCalc>(nullptr);
        calc->Show();
    }
    void TearDown() override {
        delete calc;
        FormatSettings() = TFormatSettings{};
        EditsTest::TearDown();
    }

    // Presses the keys named in keys, separated by blanks, as clicks on the keys would.
    void Press(const String& keys) {
        // Captions are read blank-separated, so a caption may contain no blanks. An unknown
        // caption stops the test, and an exception from a key's click leaves Press at once.
        std::istringstream in(keys);
        String caption;
        while (in >> caption) {
            TKASpeedButton* key = calc->Key(caption);
            ASSERT_NE(key, nullptr) << caption;
            key->Click();
        }
    }
    String Display() const { return calc->Edit1->Text(); }

    // Answers the next message box with OK and keeps its text.
    void AnswerMessage(String& text) {
        // The text of every label is appended, so text must be empty before the call and must
        // outlive the modal answer.
        gui::AnswerModal([&text](TCustomForm* box) {
            for (int i = 0; i < box->ControlCount(); ++i)
                if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) text += label->Caption();
            box->SetModalResult(mrOk);
        });
    }

    // Owned by the test: created in SetUp and deleted in TearDown.
    TFormCalc* calc;
};

TEST_F(CalculatorTest, WindowIsTheSmallToolWindowWithTwentyFourKeys) {
    EXPECT_EQ(calc->Caption(), "Calculator");
    EXPECT_EQ(calc->BorderStyle(), bsToolWindow);
    // Keys 28 pixels wide, not 23: three characters of the terminal face need 24 pixels inside the bevel.
    EXPECT_EQ(calc->ClientWidth(), 179);
    EXPECT_EQ(calc->ClientHeight(), 119);
    EXPECT_EQ(calc->Edit1->BoundsRect(), Bounds(2, 2, 151, 18));
    EXPECT_TRUE(calc->Edit1->ReadOnly());
    EXPECT_FALSE(calc->Edit1->TabStop());
    EXPECT_EQ(calc->Label1->BoundsRect(), Bounds(160, 4, 12, 16));
    const char* rows[4][6] = {{"1", "2", "3", "AC", "C", "M+"},
                              {"4", "5", "6", "+", "*", "M-"},
                              {"7", "8", "9", "-", "/", "="},
                              {"0", "00", ".", "+/-", "PI", "Int"}};
    // Left edges of the six columns use 28 pixel keys with a 1 pixel gap, and 3 pixels between the
    // digit and operator columns: 2, 2+29=31, 60, 60+31=91, 120, 149. The last key ends at 177,
    // two short of the 179 client width.
    const int xs[6] = {2, 31, 60, 91, 120, 149};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            TKASpeedButton* key = calc->Key(rows[r][c]);
            ASSERT_NE(key, nullptr) << rows[r][c];
            // Rows start at 28 and are 22 pixels apart, so the bottom row ends at 28+66+22=116.
            EXPECT_EQ(key->BoundsRect(), Bounds(xs[c], 28 + 22 * r, 28, 22)) << rows[r][c];
        }
    // An empty list means no caption in the window is cut off.
    EXPECT_EQ(gui::ClippedTexts(calc), std::vector<String>{});
    EXPECT_EQ(calc->Key("AC")->Hint(), "Clear ALL");
    EXPECT_TRUE(calc->Key("Int")->ShowHint());
    EXPECT_FALSE(calc->Key("7")->ShowHint());
}

TEST_F(CalculatorTest, KeysWorkLeftToRightThroughTheDisplaysText) {
    struct Case {
        const char* keys;
        const char* display;
        const char* indicator;
    };
    // Keys apply left to right with no precedence: 2 + 3 * 4 = gives (2+3)*4 = 20, and before =
    // the display holds the last operand with the operator as indicator. A digit after = is
    // appended to the result text, so 5 then 4 shows 54. 1 / 3 * 3 reads back the 15 digits shown
    // and gives 0.999999999999999. Int cuts toward zero (-2.7 to -2, -0.5 to 0) and keeps integers
    // of 19 digits.
    const Case cases[] = {
        {"2 + 3 =", "5", "="},
        {"2 + 3 * 4 =", "20", "="},
        {"2 + 3 * 4", "4", "*"},
        {"8 / 2 / 2 =", "2", "="},
        {"9 - 4 =", "5", "="},
        {"2 + 3 = 4", "54", "="},
        {"1 / 3 =", "0.333333333333333", "="},
        {"1 / 3 = * 3 =", "0.999999999999999", "="},
        {"PI", "3.14159265358979", ""},
        {"PI Int", "3", ""},
        {"3 +/-", "-3", ""},
        {"2 . 7 +/- Int", "-2", ""},
        {"1 00 00 00 00 00 00 00 0 Int", "1000000000000000", ""},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 . 7 Int", "1234567890123456", ""},
        {"9 00 00 00 00 00 00 00 00 00 +/- Int", "-9000000000000000000", ""},
        {". 5 +/- Int", "0", ""},
        {"1 00 .", "100.", ""},
        {"7 M+ C M-", "7", ""},
        {"7 M+ AC M-", "7", ""},
        {"5 + AC 3 =", "3", "="},
        {"+ =", "", ""},
        {"+/-", "", ""},
    };
    for (const Case& c : cases) {
        // FormCreate is called again to reset the shared state between cases, and the display and
        // indicator are emptied as well.
        calc->FormCreate(calc);
        calc->Edit1->SetText("");
        calc->Label1->SetCaption("");
        Press(c.keys);
        EXPECT_EQ(Display(), c.display) << c.keys;
        EXPECT_EQ(calc->Label1->Caption(), c.indicator) << c.keys;
    }
}

// After the message the display shows 0 but the division stays pending with 1 as accumulator. The
// next digit is therefore appended to "0", and = divides 1 by 5.
TEST_F(CalculatorTest, DivisionByZeroSaysSoAndLeavesTheCalculationOpen) {
    String message;
    AnswerMessage(message);
    Press("1 / 0 =");
    EXPECT_EQ(message, "You cannot divide by 0 (zero)!");
    EXPECT_EQ(Display(), "0");
    EXPECT_EQ(CalculatorState().PendingOperator, coDivide);
    EXPECT_EQ(CalculatorState().Accumulator, 1);
    Press("5");
    EXPECT_EQ(Display(), "05");
    Press("=");
    EXPECT_EQ(Display(), "0.2");
}

// Every key that converts the display text throws on "1..", with the message naming the text. M+
// swallows the error and leaves memory at 0. After C the display is empty and still fails
// conversion, while GetResult answers 0.
TEST_F(CalculatorTest, TextThatIsNoNumberFailsEveryKeyThatReadsIt) {
    Press("1 . .");
    EXPECT_EQ(Display(), "1..");
    try {
        Press("=");
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'1..' is not a valid floating point value");
    }
    for (const char* key : {"+", "+/-", "Int"}) EXPECT_THROW(Press(key), EConvertError) << key;
    Press("M+");  // swallowed
    EXPECT_EQ(CalculatorState().Memory, 0);
    Press("C");
    EXPECT_THROW(Press("Int"), EConvertError) << "an empty display is no number either";
    EXPECT_EQ(calc->GetResult(), 0);
}

TEST_F(CalculatorTest, ResultTooLargeRaisesOverflowAndChangesNothing) {
    // 1e4000 fits only in a long double, and multiplying it by itself overflows. = throws while
    // the display and pending operator stay as they were, so C 2 = then computes 1e4000 * 2.
    calc->SetResult(1e4000L);
    Press("*");
    calc->SetResult(1e4000L);
    EXPECT_THROW(Press("="), EOverflow);
    EXPECT_EQ(Display(), "1E4000") << "no INF on the display";
    EXPECT_EQ(CalculatorState().PendingOperator, coMultiply);
    Press("C 2 =");
    EXPECT_EQ(Display(), "2E4000") << "the calculator still works";
    calc->SetResult(1e30L);
    Press("Int");
    // Int works on the floating value itself, so 1e30 stays 1E30.
    EXPECT_EQ(Display(), "1E30") << "truncation works beyond any integer type";
}

TEST_F(CalculatorTest, DecimalKeyWritesTheLocalesSeparator) {
    // The decimal key writes the separator, so 1 . 5 reads as 1.5 under a comma and times 2 gives
    // 3.
    FormatSettings().DecimalSeparator = ',';
    Press("1 . 5 * 2 =");
    EXPECT_EQ(Display(), "3");
    Press("C .");
    EXPECT_EQ(Display(), ",");
}

TEST_F(CalculatorTest, KeyboardTypedIntoTheDisplayActsAsTheKeys) {
    EXPECT_EQ(calc->ActiveControl(), calc->Edit1);
    // Typing goes into the display, which has the focus. "x" is not a key and is dropped, and the
    // carriage return acts as =.
    gui::TypeText(calc->Edit1, "2+3x*4\r");
    EXPECT_EQ(Display(), "20");
    gui::TypeText(calc->Edit1, "-1=");
    EXPECT_EQ(Display(), "19") << "the result of = is the left operand of the next operator";
}

TEST_F(CalculatorTest, ClickedKeysTurnBoldWhileHovered) {
    TKASpeedButton* key = calc->Key("7");
    // The key turns bold on hover, stays bold through the click, and loses it when the mouse
    // leaves.
    gui::MoveMouseTo(key, 5, 5);
    EXPECT_TRUE(key->Font()->Style().Contains(fsBold));
    gui::Click(key, 5, 5);
    EXPECT_EQ(Display(), "7");
    gui::MoveMouseOff();
    EXPECT_FALSE(key->Font()->Style().Contains(fsBold));
}

TEST_F(CalculatorTest, NewWindowStartsTheSharedStateAfresh) {
    // The state lives outside the window: memory 7 and a pending + are set here, and creating the
    // second window clears them.
    Press("7 M+ + 2");
    TFormCalc* second = NewForm<TFormCalc>(nullptr);
    EXPECT_EQ(CalculatorState().Memory, 0);
    EXPECT_EQ(CalculatorState().PendingOperator, coNone);
    delete second;
}

// ---- the dialog component and the box --------------------------------------------------------

class CalculatorDialogTest : public EditsTest {
protected:
    // Both helpers look at the modal form or at every form on the Screen. Window fails the test,
    // without stopping it, when the modal form is not a calculator.
    static TFormCalc* Window(TCustomForm* form) {
        auto* calc = dynamic_cast<TFormCalc*>(form);
        EXPECT_NE(calc, nullptr);
        return calc;
    }
    static int CalculatorWindows() {
        int count = 0;
        for (int i = 0; i < Screen->FormCount(); ++i) count += dynamic_cast<TFormCalc*>(Screen->Forms(i)) != nullptr;
        return count;
    }
};

TEST_F(CalculatorDialogTest, ExecuteOpensOnValueAndReturnsTheDisplayedNumber) {
    TKACalculator calculator(form);
    calculator.SetName("KACalculator1");
    // Title is written to the form file even at its default.
    EXPECT_NE(WriteComponentToText(form).find("Title = 'Calculator'"), String::npos) << "stored although unchanged";
    calculator.SetValue(12.5);
    // The window opens with the value as its text, and digits append to it. The closing display, 2
    // * 3 = 6, becomes the value, and the window is freed once Execute returns.
    gui::AnswerModal([](TCustomForm* f) {
        TFormCalc* calc = Window(f);
        EXPECT_EQ(calc->Edit1->Text(), "12.5");
        calc->Key("2")->Click();
        EXPECT_EQ(calc->Edit1->Text(), "12.52");
        for (const char* k : {"C", "2", "*", "3", "="}) calc->Key(k)->Click();
        f->Close();
    });
    calculator.Execute();
    EXPECT_EQ(calculator.Value(), 6);
    EXPECT_EQ(CalculatorWindows(), 0);
}

TEST_F(CalculatorDialogTest, ExecuteClosedOnTextThatIsNoNumberFreesTheWindowAndKeepsValue) {
    TKACalculator calculator(form);
    calculator.SetValue(4);
    gui::AnswerModal([](TCustomForm* f) {
        Window(f)->Edit1->SetText("1..");
        f->Close();
    });
    // Closing on text that is no number makes Execute throw, yet the window is still freed and the
    // earlier value kept.
    EXPECT_THROW(calculator.Execute(), EConvertError);
    EXPECT_EQ(calculator.Value(), 4);
    EXPECT_EQ(CalculatorWindows(), 0);
}

TEST_F(CalculatorDialogTest, BoxOpensTheCalculatorOnItsNumberAndKeepsOneCalculator) {
    auto* box = Add<TKACalculatorBox>(10, 10);
    form->Show();
    // The box shows 0 when new, and edit text that is no number opens the calculator on 0.
    EXPECT_EQ(EditOf(box)->Text(), "0");
    EditOf(box)->SetText("abc");
    String opened;
    auto answer = [&opened](const char* keys) {
        gui::AnswerModal([&opened, keys](TCustomForm* f) {
            TFormCalc* calc = Window(f);
            opened = calc->Edit1->Text();
            std::istringstream in(keys);
            String k;
            while (in >> k) calc->Key(k)->Click();
            f->Close();
        });
    };
    answer("5 + 1 =");
    gui::Click(ButtonOf(box));
    EXPECT_EQ(opened, "0") << "text that is no number opens as 0";
    EXPECT_EQ(box->Value(), 6);
    EXPECT_EQ(EditOf(box)->Text(), "6");
    // The second showing opens on the box's new value 6, so * 2 = gives 12.
    answer("* 2 =");
    gui::Click(ButtonOf(box));
    EXPECT_EQ(opened, "6");
    EXPECT_EQ(box->Value(), 12);
    int calculators = 0;
    // Repeated clicks reuse one TKACalculator owned by the box rather than creating one per click.
    for (int i = 0; i < box->ComponentCount(); ++i) calculators += dynamic_cast<TKACalculator*>(box->Components(i)) != nullptr;
    EXPECT_EQ(calculators, 1);
}

}  // namespace
