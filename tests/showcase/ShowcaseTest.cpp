// The demonstration window, loaded from its form file and used through the pointer.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include "Unit1.h"
#include "testing/GuiDriver.h"
#include "testing/TextFit.h"

namespace {

class ShowcaseTest : public ::testing::Test {
protected:
    // Resets the GUI driver before building the form, then shows it and settles, so each test
    // starts from a newly shown window rather than one touched by an earlier test.
    void SetUp() override {
        gui::Reset();
        // The form is built with no owner, so nothing else frees it and TearDown has to delete it.
        form = NewForm<TForm1>(nullptr);
        form->Show();
        gui::Settle();
    }
    // Pairs with the nullptr owner passed in SetUp; without this delete every test would leave a
    // form behind.
    void TearDown() override { delete form; }

    // Screenshots go where SHOWCASE_SHOTS says, so a person can look at them.
    void Shot(const String& name) {
        // Only writes a file when the variable is set, so an unset variable makes every Shot call
        // do nothing. The path is the directory, a slash, the name and ".png": with SHOWCASE_SHOTS
        // set to shots, Shot("gradient") writes shots/gradient.png.
        if (const char* dir = std::getenv("SHOWCASE_SHOTS")) gui::SaveScreen(String(dir) + "/" + name + ".png");
    }

    // Clicks the page's tab, as a person changes pages.
    void ClickTab(TTabSheet* page) {
        // Clicks the middle of the tab's rectangle: a tab from Left 10 to Right 70 and Top 2 to
        // Bottom 22 is clicked at (40, 12).
        TRect tab = form->PageControl1->TabRect(page);
        gui::Click(form->PageControl1, (tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2);
    }

    // Set in SetUp and deleted in TearDown; valid only inside a test body.
    TForm1* form;
};

// Checks values as loaded from the form file, before any input or time has passed.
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
    // The hint holds a line break, which MultiLineHintOfThePageControl relies on to check a hint
    // of more than one line.
    EXPECT_NE(form->PageControl1->Hint().find("\r\nthis hint is multiline"), String::npos);
    EXPECT_GT(form->KAListbox1->MaxItemWidth(), form->KAListbox1->ClientWidth()) << "the last line is wider than the box";
    // The skin label draws its caption in the skin's cells and scrolls it; every other text must fit.
    std::vector<String> clipped = gui::ClippedTexts(form);
    // An rfind starting at position 0 can only match at the start, so this removes just the
    // entries that begin with the skin label's name and a space.
    std::erase_if(clipped, [](const String& line) { return line.rfind("KAWinampLabel1 ", 0) == 0; });
    // Comparing with an empty vector, rather than checking the size, makes a failure print every
    // text that was clipped.
    EXPECT_EQ(clipped, std::vector<String>{}) << "every page's texts fit";
}

// The mouse goes from the button to the label and then off the window, so each control's hover
// look is checked both on entering and on leaving.
TEST_F(ShowcaseTest, HoveringTheStandardPageChangesFontsAndHintColour) {
    gui::MoveMouseTo(form->KAButton1, 10, 10);
    EXPECT_TRUE(form->KAButton1->Font()->Style().Contains(fsBold));
    Shot("standard-button");
    gui::MoveMouseTo(form->KALabel1, 2, 2);
    // Moving onto the label has taken the mouse off the button, so the button's bold must already
    // be gone.
    EXPECT_FALSE(form->KAButton1->Font()->Style().Contains(fsBold));
    EXPECT_EQ(form->KALabel1->Font()->Color(), clPurple);
    Shot("standard-label");
    gui::MoveMouseOff();
    EXPECT_EQ(form->KALabel1->Font()->Color(), clWindowText);
}

TEST_F(ShowcaseTest, AdditionalPageShowsItsControls) {
    // Changes the page in code; ClickTab is the way that goes through a mouse click.
    form->PageControl1->SetActivePage(form->TabSheet2);
    gui::MoveMouseTo(form->KASpeedButton1, 10, 10);
    EXPECT_TRUE(form->KASpeedButton1->Font()->Style().Contains(fsBold));
    gui::MoveMouseTo(form->KAStaticText1, 2, 2);
    EXPECT_EQ(form->KAStaticText1->Font()->Color(), clGreen);
    Shot("additional");
}

TEST_F(ShowcaseTest, MultiLineHintOfThePageControl) {
    // A point near the top of the page control, which carries the multi-line hint.
    gui::MoveMouseTo(form->PageControl1, 200, 8);
    // Advances simulated time by the hint delay, so the hint timer fires without a real wait.
    gui::AdvanceTime(Application->HintPause());
    // ASSERT ends the test here, so the next line never reads a null or inactive hint window.
    ASSERT_TRUE(Application->HintWindow() && Application->HintWindow()->Active());
    EXPECT_EQ(Application->HintWindow()->Caption(), form->PageControl1->Hint());
}

TEST_F(ShowcaseTest, PageControlsHintShowsOverThePagesControlsInTheirHintColour) {
    // Set in code to a colour the label does not otherwise have, so the pixel checked below can
    // only come from the label's hint colour.
    form->KALabel1->SetHintColor(clAqua);
    gui::MoveMouseTo(form->KALabel1, 2, 2);
    gui::AdvanceTime(Application->HintPause());
    THintWindow* hint = Application->HintWindow();
    ASSERT_TRUE(hint && hint->Active()) << "the label has no hint of its own: its page control's shows";
    EXPECT_EQ(hint->Caption(), form->PageControl1->Hint());
    // Samples a pixel two in from the left and two up from the bottom, inside the hint window's
    // border, where its background shows.
    EXPECT_PIXEL(hint, 2, hint->ClientHeight() - 2, clAqua);
    Shot("hint-over-label");
}

TEST_F(ShowcaseTest, GradientPageShowsTheDefaultBlueToBlackGradientOverTheWholePage) {
    form->PageControl1->SetActivePage(form->TabSheet4);
    TKAGradient* g = form->KAGradient1;
    // The gradient must cover exactly the sheet's client area.
    EXPECT_EQ(g->BoundsRect(), form->TabSheet4->ClientRect());
    // Full blue at the left column and almost none at the right means blue fades from left to
    // right; under 5 rather than 0 leaves room for the last column to stop just short of black.
    EXPECT_EQ(GetBValue(gui::PixelAt(g, 0, 5)), 255);
    EXPECT_LT(GetBValue(gui::PixelAt(g, g->Width() - 1, 5)), 5);
    EXPECT_EQ(gui::PixelAt(g, 0, 5), gui::PixelAt(g, 0, g->Height() - 1)) << "bands run top to bottom";
    Shot("gradient");
}

TEST_F(ShowcaseTest, SkinLabelScrollsItsTextOnTheLabelsPage) {
    form->PageControl1->SetActivePage(form->TabSheet5);
    TKAWinampLabel* label = form->KAWinampLabel1;
    // Records the colour of every pixel along the label's middle row, so two calls can be compared
    // whole.
    auto row = [&] {
        std::vector<TColor> pixels;
        for (int x = 0; x < label->Width(); ++x) pixels.push_back(gui::PixelAt(label, x, label->Height() / 2));
        return pixels;
    };
    auto before = row();
    // Any pixel other than clBlack in the row is taken as drawn text.
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [](TColor c) { return c != clBlack; })) << "text is drawn";
    // 300 ms of simulated time; comparing whole rows catches a shift of any size.
    gui::AdvanceTime(300);
    EXPECT_NE(row(), before) << "the text moved";
    Shot("labels");
}

TEST_F(ShowcaseTest, SevenPagesInOrderWithTheirComponents) {
    struct Page {
        TTabSheet* sheet;
        const char* caption;
        std::vector<TControl*> controls;
    } pages[] = {
        {form->TabSheet1, "KA Standard", {form->Label1, form->GroupBox1, form->KALabel1, form->KAEdit1, form->KAButton1,
                                          form->KACheckBox1, form->KARadioButton1, form->KAListbox1,
                                          form->KAScrollBar1, form->KACombobox1}},
        {form->TabSheet2, "KA Additional", {form->Label2, form->GroupBox2, form->KASplitter1, form->KASpeedButton1,
                                            form->KABitBtn1, form->KAStaticText1}},
        {form->TabSheet3, "KA Controls", {form->KAStartMenuBtn1, form->KARecentMenuBtn1, form->KAControlPanel1,
                                          form->KAClock1, form->KAGammaPanel1, form->KASlider1,
                                          form->KAGradientCaption1, form->KAZoom1}},
        {form->TabSheet4, "TabSheet4", {form->KAGradient1}},
        {form->TabSheet5, "KA Labels", {form->KAScrollingLabel1, form->KABlinkingLabel1, form->KAHotLink1,
                                        form->KAMailTo1, form->KAReversedLabel1, form->KAWinampLabel1,
                                        form->KABouncingLabel1, form->KAAppearingLabel1}},
        {form->TabSheet6, "Ka Multimedia", {form->KAStarfield1, form->KACreatedWith1, form->KAImageRotate1}},
        {form->TabSheet7, "KA Edits", {form->KAFilenameBox1, form->KADirectoryBox1, form->KAImageBox1,
                                       form->KAButtonBox1, form->KAIpBox1, form->KAFloatEdit1,
                                       form->KACalculatorBox1}},
    };
    // ASSERT first, so the loop's Pages(i) for i from 0 to 6 stays in range.
    ASSERT_EQ(form->PageControl1->PageCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const Page& page = pages[i];
        // A null sheet would be used on the next lines, so the test stops; the streamed i says
        // which entry failed.
        ASSERT_NE(page.sheet, nullptr) << i;
        EXPECT_EQ(form->PageControl1->Pages(i), page.sheet);
        EXPECT_EQ(page.sheet->Caption(), page.caption);
        for (TControl* control : page.controls) {
            ASSERT_NE(control, nullptr) << page.caption;
            // Streams the control's name, so a failure says which control is on the wrong page.
            EXPECT_TRUE(page.sheet->ContainsControl(control)) << control->Name();
        }
    }
    // These components are not placed on any page, so they are checked apart from the table.
    EXPECT_EQ(form->KAAnimtitle1->Title(), "KA Pack - Demonstration 1 (I only use 5% of my components here !!!)");
    EXPECT_TRUE(form->KAAnimtitle1->Enabled());
    EXPECT_TRUE(form->KAFlashForm1->Enabled());
    EXPECT_TRUE(form->KAFlashApplication1->Enabled());
}

TEST_F(ShowcaseTest, ControlsPageSettings) {
    EXPECT_EQ(form->KAStartMenuBtn1->Caption(), "KAStartMenuBtn1");
    EXPECT_EQ(form->KARecentMenuBtn1->Caption(), "KARecentMenuBtn1");
    EXPECT_EQ(form->KAControlPanel1->Caption(), "KAControlPanel1");
    EXPECT_EQ(form->KAClock1->BoundsRect().Width(), 119);
    EXPECT_EQ(form->KAClock1->Height(), 50);
    EXPECT_EQ(form->KASlider1->Width(), 191);
    EXPECT_EQ(form->KASlider1->Height(), 11);
    EXPECT_FALSE(form->KASlider1->Autosize());
    EXPECT_EQ(form->KASlider1->ImageRuler()->Width(), 191);
    EXPECT_FALSE(form->KASlider1->ImageThumb()->Empty());
    TKAGradientCaption* caption = form->KAGradientCaption1;
    EXPECT_EQ(caption->Width(), 285);
    EXPECT_EQ(caption->Height(), 30);
    EXPECT_EQ(caption->LabelLeft(), 10);
    EXPECT_EQ(caption->LabelCaption(), "Put your text here ...");
    EXPECT_EQ(caption->LabelColor(), clBlue);
    EXPECT_EQ(caption->LabelFont()->Color(), clWhite);
    EXPECT_EQ(caption->GradientStyle(), grHorizontal);
    EXPECT_EQ(form->KAZoom1->Width(), 100);
    EXPECT_EQ(form->KAZoom1->ZoomLevel(), 50);
    // Shows page 3 by a click and lets a second of simulated time pass, so its animated controls
    // have run before the screenshot.
    ClickTab(form->TabSheet3);
    gui::AdvanceTime(1000);
    Shot("controls");
}

TEST_F(ShowcaseTest, LabelsPageSettings) {
    EXPECT_EQ(form->KAScrollingLabel1->Width(), 187);
    EXPECT_FALSE(form->KAScrollingLabel1->AutoSize());
    EXPECT_NE(form->KAScrollingLabel1->Text().find("http://"), String::npos);
    EXPECT_FALSE(form->KABlinkingLabel1->Visible());
    EXPECT_EQ(form->KAHotLink1->Url(), form->KAHotLink1->Caption());
    EXPECT_EQ(form->KAHotLink1->ColorOnEnter(), clRed);
    EXPECT_EQ(form->KAMailTo1->MailDestinator(), form->KAMailTo1->Caption());
    EXPECT_EQ(form->KAMailTo1->MailSubject(), "TarNix Pack");
    EXPECT_EQ(form->KAMailTo1->ColorOnEnter(), clSilver);
    EXPECT_EQ(form->KAReversedLabel1->Caption(), "KAReversedLabel1");
    EXPECT_TRUE(form->KAWinampLabel1->Active());
    EXPECT_EQ(form->KAWinampLabel1->Scroll_By(), 2);
    EXPECT_EQ(form->KAWinampLabel1->WaitOnEnd(), 1000);
    EXPECT_TRUE(form->KAAppearingLabel1->AutoStart());
}

TEST_F(ShowcaseTest, MultimediaPageRunsItsAnimations) {
    EXPECT_TRUE(form->KAStarfield1->Active());
    EXPECT_EQ(form->KAStarfield1->Width(), 100);
    EXPECT_EQ(form->KACreatedWith1->Width(), 114) << "sized to its stored badge";
    EXPECT_EQ(form->KACreatedWith1->Height(), 41);
    TKAImageRotate* image = form->KAImageRotate1;
    EXPECT_TRUE(image->Rotating());
    EXPECT_TRUE(image->AutoSize());
    EXPECT_TRUE(image->Center());
    EXPECT_EQ(image->FillColor(), clBlack);
    EXPECT_EQ(image->StartImage()->PixelFormat(), pf24bit);
    EXPECT_EQ(image->StartImage()->Width(), 32);
    EXPECT_EQ(image->Width(), 32);
    // A click on the page's tab, then 100 ms, is enough time for the rotation to have started.
    ClickTab(form->TabSheet6);
    gui::AdvanceTime(100);
    // Turned by a few degrees, the top of the start image has moved.
    TBitmap* start = image->StartImage();
    int moved = 0;
    // Counts the columns of row 4 whose pixel differs from the start image's; a single difference
    // shows the image has turned.
    for (int x = 0; x < 32; ++x)
        if (gui::PixelAt(image, x, 4) != start->Canvas()->Pixels(x, 4)) ++moved;
    EXPECT_GT(moved, 0);
    // The field draws on its own ticks, over what the page painted.
    gui::AdvanceTime(1000);
    // Calls the tick handler directly with a nullptr sender, so the field draws once more after
    // the page has painted, then checks the pixel at its corner.
    form->KAStarfield1->TimerTick(nullptr);
    EXPECT_PIXEL(form->KAStarfield1, 0, 0, clBlack);
    Shot("multimedia");
}

TEST_F(ShowcaseTest, EditsPageSettings) {
    // Comparing with a braced set checks the whole set, so an extra option fails as well as a
    // missing one.
    EXPECT_EQ(form->KAFilenameBox1->DialogOptions(), (TOpenOptions{ofHideReadOnly, ofEnableSizing}));
    const String filter = form->KAImageBox1->DialogFilter();
    size_t at = 0;
    // Each search starts where the previous match began, so the kinds must appear in this order.
    // "*.gif" may match at the same place as "*.gif;*.pcx". Once a kind is not found, at becomes
    // npos and every later find also returns npos, so every kind after it is reported too.
    for (const char* kind : {"*.gif;*.pcx", "*.gif", "*.pcx", "*.dib", "*.jpg", "*.jpeg", "*.bmp", "*.ico", "*.emf", "*.wmf"}) {
        at = filter.find(kind, at);
        EXPECT_NE(at, String::npos) << kind;
    }
    EXPECT_EQ(form->KAIpBox1->MaxLength(), 15);
    // Fifteen characters, four groups of three spaces with three dots between them, match
    // MaxLength 15.
    EXPECT_EQ(form->KAIpBox1->Text(), "   .   .   .   ");
    EXPECT_FALSE(form->KAIpBox1->Ctl3D());
    ClickTab(form->TabSheet7);
    Shot("edits");
}

TEST_F(ShowcaseTest, AppearingLabelSlidesInOnEveryVisitOfTheLabelsPage) {
    TKAAppearingLabel* label = form->KAAppearingLabel1;
    // The Left the label ends at once its slide is over; every check of the slide's end compares
    // against it.
    const int home = 276;
    // It slid in once after loading, while the first page was showing.
    gui::AdvanceTime(5000);
    EXPECT_TRUE(label->Visible());
    EXPECT_EQ(label->Left(), home);
    ClickTab(form->TabSheet5);
    gui::AdvanceTime(label->Interval());
    // Right after Interval the label must be at most ScrollPixel inside the form's right edge.
    // With ClientWidth 516 and a ScrollPixel of 4, Left must be at least 512.
    EXPECT_GE(label->Left(), form->ClientWidth() - label->ScrollPixel()) << "the slide starts after Interval";
    gui::AdvanceTime(5000);
    EXPECT_EQ(label->Left(), home);
    Shot("labels-arrived");
    // Away and back again: another slide.
    ClickTab(form->TabSheet1);
    ClickTab(form->TabSheet5);
    gui::AdvanceTime(label->Interval());
    // A Left still greater than home shows the label is on its way in again.
    EXPECT_GT(label->Left(), home);
    gui::AdvanceTime(5000);
    EXPECT_EQ(label->Left(), home);
}

TEST_F(ShowcaseTest, TitleTypesItselfAndTheWindowAndTaskbarButtonFlash) {
    // Before any time passes the caption holds the start of the title. At 100 ms it is one
    // character and at 300 ms three ("KA "), which is one character per 100 ms.
    EXPECT_EQ(form->Caption(), "KA Pack - Demonstration 1 (I only use 5% of my compone");
    gui::AdvanceTime(100);
    EXPECT_EQ(form->Caption(), "K");
    gui::AdvanceTime(200);
    EXPECT_EQ(form->Caption(), "KA ");
    // Flashed every 200 ms, back to normal on the next beat.
    std::vector<bool> formFlashed, applicationFlashed;
    // Four samples 200 ms apart. The form's flash state must change between every pair of
    // neighbours; for the application window the first three samples must alternate.
    for (int i = 0; i < 4; ++i) {
        gui::AdvanceTime(200);
        // Compared with FALSE to turn the BOOL result into a bool.
        formFlashed.push_back(IsWindowFlashed(form->Handle()) != FALSE);
        applicationFlashed.push_back(IsWindowFlashed(Application->Handle()) != FALSE);
    }
    EXPECT_TRUE(formFlashed[0] != formFlashed[1] && formFlashed[1] != formFlashed[2] && formFlashed[2] != formFlashed[3]);
    EXPECT_TRUE(applicationFlashed[0] != applicationFlashed[1] && applicationFlashed[1] != applicationFlashed[2]);
}

TEST_F(ShowcaseTest, EachTabShowsItsPageAlone) {
    for (int i = 0; i < form->PageControl1->PageCount(); ++i) {
        TTabSheet* page = form->PageControl1->Pages(i);
        ClickTab(page);
        // Two seconds of simulated time let the page's animations run before the visibility checks
        // and the screenshot.
        gui::AdvanceTime(2000);
        EXPECT_EQ(form->PageControl1->ActivePage(), page);
        for (int j = 0; j < form->PageControl1->PageCount(); ++j)
            EXPECT_EQ(form->PageControl1->Pages(j)->Showing(), i == j) << "page " << j + 1 << " with tab " << i + 1;
        // Files are named page1 to page7 after the tab's position.
        Shot("page" + std::to_string(i + 1));
    }
}

}  // namespace
