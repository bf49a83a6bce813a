// The demonstration window, loaded from its form file and used through the pointer.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "Unit1.h"
#include "testing/GuiDriver.h"

namespace {

class ShowcaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = NewForm<TForm1>(nullptr);
        form->Show();
        gui::Settle();
    }
    void TearDown() override { delete form; }

    // Screenshots go where SHOWCASE_SHOTS says, so a person can look at them.
    void Shot(const String& name) {
        if (const char* dir = std::getenv("SHOWCASE_SHOTS")) gui::SaveScreen(String(dir) + "/" + name + ".png");
    }

    TForm1* form;
};

TEST_F(ShowcaseTest, FormFileBuildsTheWindowAsDesigned) {
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(form->ClientWidth(), 516);
    EXPECT_EQ(form->ClientHeight(), 350);
    EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
    EXPECT_EQ(form->KALabel1->ColorOnEnter(), clPurple);
    EXPECT_EQ(form->KAListbox1->Items()->Count(), 6);
    EXPECT_EQ(form->KACombobox1->Items()->Count(), 8);
    EXPECT_EQ(form->KACombobox1->Text(), "type text here");
    EXPECT_TRUE(form->KAScrollBar1->AutoCtl3d());
    EXPECT_FALSE(form->KAScrollBar1->Ctl3D());
    EXPECT_EQ(form->KASplitter1->Color(), clRed);
    EXPECT_EQ(form->KAStaticText1->ColorOnEnter(), clGreen);
    EXPECT_NE(form->PageControl1->Hint().find("\r\nthis hint is multiline"), String::npos);
    EXPECT_GT(form->KAListbox1->MaxItemWidth(), form->KAListbox1->ClientWidth()) << "the last line is wider than the box";
}

TEST_F(ShowcaseTest, HoveringTheStandardPageChangesFontsAndHintColour) {
    gui::MoveMouseTo(form->KAButton1, 10, 10);
    EXPECT_TRUE(form->KAButton1->Font()->Style().Contains(fsBold));
    Shot("standard-button");
    gui::MoveMouseTo(form->KALabel1, 2, 2);
    EXPECT_FALSE(form->KAButton1->Font()->Style().Contains(fsBold));
    EXPECT_EQ(form->KALabel1->Font()->Color(), clPurple);
    Shot("standard-label");
    gui::MoveMouseOff();
    EXPECT_EQ(form->KALabel1->Font()->Color(), clWindowText);
}

TEST_F(ShowcaseTest, AdditionalPageShowsItsControls) {
    form->PageControl1->SetActivePage(form->TabSheet2);
    gui::MoveMouseTo(form->KASpeedButton1, 10, 10);
    EXPECT_TRUE(form->KASpeedButton1->Font()->Style().Contains(fsBold));
    gui::MoveMouseTo(form->KAStaticText1, 2, 2);
    EXPECT_EQ(form->KAStaticText1->Font()->Color(), clGreen);
    Shot("additional");
}

TEST_F(ShowcaseTest, MultiLineHintOfThePageControl) {
    gui::MoveMouseTo(form->PageControl1, 200, 8);
    gui::AdvanceTime(Application->HintPause());
    ASSERT_TRUE(Application->HintWindow() && Application->HintWindow()->Active());
    EXPECT_EQ(Application->HintWindow()->Caption(), form->PageControl1->Hint());
}

TEST_F(ShowcaseTest, PageControlsHintShowsOverThePagesControlsInTheirHintColour) {
    form->KALabel1->SetHintColor(clAqua);
    gui::MoveMouseTo(form->KALabel1, 2, 2);
    gui::AdvanceTime(Application->HintPause());
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Active()) << "the label has no hint of its own: its page control's shows";
    EXPECT_EQ(hint->Caption(), form->PageControl1->Hint());
    EXPECT_PIXEL(hint, 2, hint->ClientHeight() - 2, clAqua);
    Shot("hint-over-label");
}

TEST_F(ShowcaseTest, GradientPageShowsTheDefaultBlueToBlackGradientOverTheWholePage) {
    form->PageControl1->SetActivePage(form->TabSheet4);
    TKAGradient* g = form->KAGradient1;
    EXPECT_EQ(g->BoundsRect(), form->TabSheet4->ClientRect());
    EXPECT_EQ(GetBValue(gui::PixelAt(g, 0, 5)), 255);
    EXPECT_LT(GetBValue(gui::PixelAt(g, g->Width() - 1, 5)), 5);
    EXPECT_EQ(gui::PixelAt(g, 0, 5), gui::PixelAt(g, 0, g->Height() - 1)) << "bands run top to bottom";
    Shot("gradient");
}

TEST_F(ShowcaseTest, SkinLabelScrollsItsTextOnTheLabelsPage) {
    form->PageControl1->SetActivePage(form->TabSheet5);
    TKAWinampLabel* label = form->KAWinampLabel1;
    auto row = [&] {
        std::vector<TColor> pixels;
        for (int x = 0; x < label->Width(); ++x) pixels.push_back(gui::PixelAt(label, x, label->Height() / 2));
        return pixels;
    };
    auto before = row();
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](TColor c) { return c != clBlack; })) << "text is drawn";
    gui::AdvanceTime(300);
    EXPECT_NE(row(), before) << "the text moved";
    Shot("labels");
}

}  // namespace
