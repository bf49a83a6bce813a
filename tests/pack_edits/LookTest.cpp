// What the boxes and the calculator look like, saved as pictures to look at and checked at a few pixels.
#include "FormCalculator.h"
#include "Fixture.h"

namespace {

using LookTest = EditsTest;

// One box of each kind with sample content is saved as a screenshot in the test temp directory for
// viewing. The few pixel checks below guard the picture.
TEST_F(LookTest, FormWithOneOfEachBox) {
    form->SetColor(clBtnFace);
    form->SetCaption("KA Edits");
    auto* file = Add<TKAFilenameBox>(10, 10);
    file->SetFilename("C:\\readme.txt");
    auto* image = Add<TKAImageBox>(10, 40);
    image->SetButtonPosition(onLeft);
    image->SetFilename("C:\\picture.bmp");
    auto* dir = Add<TKADirectoryBox>(10, 70);
    dir->SetDirectory("C:\\Program Files");
    auto* button = Add<TKAButtonBox>(10, 100);
    button->SetText("free button");
    auto* calc = Add<TKACalculatorBox>(10, 130);
    calc->SetValue(3.25);
    auto* ip = Add<TKAIpBox>(10, 160);
    ip->SetWidth(150);
    ip->SetText("192.168.  1. 20");
    auto* number = Add<TKAFloatEdit>(10, 190);
    number->SetWidth(150);
    number->SetValue(-12.5);
    form->Show();
    gui::Settle();
    gui::SaveScreenshot(form, ::testing::TempDir() + "ka-edits.png");

    // The arrow's tip is black at 10,10 on every button, including the image box's, whose button
    // sits on the left at 0.
    for (TKACustomBox* box : std::initializer_list<TKACustomBox*>{file, dir, button, calc})
        EXPECT_PIXEL(ButtonOf(box), 10, 10, clBlack) << box->ClassName() << ": the arrow's tip";
    EXPECT_PIXEL(ButtonOf(image), 10, 10, clBlack);
    EXPECT_EQ(ButtonOf(image)->Left(), 0);
    // Inside its border the edit shows the window colour.
    EXPECT_PIXEL(EditOf(file), 1, 1, clWindow);
}

TEST_F(LookTest, CalculatorWindow) {
    TFormCalc* calc = NewForm<TFormCalc>(nullptr);
    calc->Show();
    // Pressing 1 2 + leaves + as the indicator before the display is overwritten with 3.5. The 7
    // key is hovered so the picture shows it bold.
    for (const char* k : {"1", "2", "+"}) calc->Key(k)->Click();
    calc->Edit1->SetText("3.5");
    gui::MoveMouseTo(calc->Key("7"), 5, 5);
    gui::Settle();
    gui::SaveScreenshot(calc, ::testing::TempDir() + "ka-calculator.png");
    // The keys are raised, with a highlight at their top left, while the display is flat, with a
    // frame just outside its edge at -1,-1.
    EXPECT_PIXEL(calc->Key("AC"), 0, 0, clBtnHighlight) << "raised keys";
    EXPECT_PIXEL(calc->Edit1, -1, -1, clWindowFrame) << "the display is flat";
    EXPECT_EQ(calc->Label1->Caption(), "+");
    delete calc;
}

}  // namespace
