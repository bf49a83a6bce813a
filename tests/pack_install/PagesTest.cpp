// The page protocol and the information pages, driven through their windows as a person would.
#include <gtest/gtest.h>
#include "ErrorText.h"
#include <cstdlib>
#include "FormAgreement.h"
#include "FormCancel.h"
#include "FormFinish.h"
#include "FormWelcome.h"
#include "KAInstall.h"
#include "PageHost.h"
#include "graphics/Surface.h"
#include "testing/GuiDriver.h"
#include "ui/WindowManager.h"

namespace {

// The message every page's Execute raises while it has no installer.
const char* const InstallerMissing = "Property \"Installer\" must be filled";

// PagesTest opens the PageHost in SetUp and closes it in TearDown, so each test has a full-screen
// host and an installer named "RE Zurided 1.0".
class PagesTest : public ::testing::Test, public PageHost {
protected:
    void SetUp() override { Open(); }
    void TearDown() override {
        // Any modal hook a test left is cleared before Close frees the windows.
        Application->SetModalHook(nullptr);
        Close();
    }

    // A window counts as on top only when it is the last of the shown windows; with none shown the
    // result is false.
    static bool OnTop(TCustomForm* form) {
        const auto& shown = WindowManager().ShownWindows();
        return !shown.empty() && shown.back() == form;
    }
    // A click on the close box drawn in the form's caption.
    static void ClickCloseBox(TCustomForm* form) {
        TPoint o = form->ClientOffset();
        // The point is derived from the form's width and its client offset rather than fixed
        // coordinates, so it follows the size of the frame.
        gui::Click(form, form->Width() - 2 * o.X - 9, o.X + 9 - o.Y);
    }
};

// ---- the protocol ------------------------------------------------------------------------------------

TEST_F(PagesTest, ExecuteWithoutInstallerRaisesBeforeAnythingIsShown) {
    // Each page is a temporary on the host and never gets an installer.
    const std::vector<std::function<void()>> executes = {
        [&] { TKAWelcome(host.get()).Execute(); },
        [&] { TKAAgreement(host.get()).Execute(); },
        [&] { TKAFinishInstall(host.get()).Execute(); },
        [&] { TKAConfirmCancel(host.get()).Execute(); },
    };
    for (size_t i = 0; i < executes.size(); ++i) {
        SCOPED_TRACE(i);
        // The number of shown windows before and after each call must match, so nothing is shown
        // before the error.
        size_t shown = WindowManager().ShownWindows().size();
        EXPECT_EQ(ErrorOf(executes[i]), InstallerMissing);
        EXPECT_EQ(WindowManager().ShownWindows().size(), shown);
    }
    // None of the lazily made windows may exist either; the finish page's window is left out of
    // this count because that page makes its window eagerly.
    int lazyForms = 0;
    for (int i = 0; i < Application->ComponentCount(); ++i)
        lazyForms += dynamic_cast<TFormW*>(Application->Components(i)) || dynamic_cast<TFormAgreem*>(Application->Components(i)) ||
                     dynamic_cast<TFormCanc*>(Application->Components(i));
    EXPECT_EQ(lazyForms, 0);
}

TEST_F(PagesTest, ExecutingTwiceMakesOneFormAndBringsItToTheFront) {
    auto* welcome = NewPage<TKAWelcome>();
    auto* agreement = NewPage<TKAAgreement>();
    welcome->Execute();
    TKAPageForm* form = welcome->PageForm();
    ASSERT_NE(form, nullptr);
    // The page window belongs to the application, not to the page or the host.
    EXPECT_EQ(form->Owner(), Application);
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    agreement->Execute();
    // The agreement now sits above the welcome window, so the next Execute has something to raise
    // it over.
    ASSERT_TRUE(OnTop(agreement->PageForm()));
    // The component count is taken to show that the second Execute makes no new form.
    int components = Application->ComponentCount();
    welcome->Execute();
    EXPECT_EQ(welcome->PageForm(), form);
    EXPECT_EQ(Application->ComponentCount(), components);
    EXPECT_TRUE(OnTop(form));
    // Bringing one window to the front hides no other.
    EXPECT_TRUE(agreement->PageForm()->Visible());
}

TEST_F(PagesTest, ALazyPageKeepsItsFirstTextsAnEagerOneTakesNewOnes) {
    auto* welcome = NewPage<TKAWelcome>();
    // The text set before the first Execute is the one the lazy window is built with.
    welcome->SetText1("First words");
    welcome->Execute();
    welcome->SetText1("Later words");
    // KAButton2 is Next; the click hides the window before the page is executed again.
    gui::Click(welcome->PageForm()->KAButton2);
    welcome->Execute();
    EXPECT_EQ(welcome->PageForm()->StaticText1->Caption(), "First words");

    auto* finish = NewPage<TKAFinishInstall>();
    finish->Execute();
    // The finish page's default text takes in the program name that PageHost::Open set on the
    // installer.
    EXPECT_EQ(finish->PageForm()->StaticText1->Caption(), "Setup is now finishing the installation of RE Zurided 1.0.");
    finish->SetText("All done");
    gui::Click(finish->PageForm()->KAButton2);
    finish->Execute();
    // The eager page copies a text set after its first Execute into the window at the next
    // Execute.
    EXPECT_EQ(finish->PageForm()->StaticText1->Caption(), "All done");
}

TEST_F(PagesTest, OnlyNextAndPreviousCloseAPageWhichKeepsWhatTheUserDid) {
    auto* finish = NewPage<TKAFinishInstall>();
    finish->SetCheckText2("Register the package");
    // Box 2 starts checked, so the click below leaves it unchecked.
    finish->SetChecked2(true);
    int nexts = 0;
    finish->SetOnNext([&](TObject*) { ++nexts; });
    finish->Execute();
    TFormEnd* form = FormOf<TFormEnd>(finish);
    gui::Click(form->CheckBox2);
    // Neither the close box nor Alt+F4 hides the page; Tag is still 0 after both refusals.
    ClickCloseBox(form);
    EXPECT_TRUE(form->Visible()) << "the close box is refused";
    gui::PressKey(form->KAButton2, VK_F4, {ssAlt});
    EXPECT_TRUE(form->Visible()) << "Alt+F4 is refused";
    EXPECT_EQ(form->Tag(), 0);

    // Next is the way out: the window hides and OnNext runs once.
    gui::Click(form->KAButton2);
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(nexts, 1);
    // The page reads Checked2 back from its window, so it shows the user's click rather than the
    // true set earlier.
    EXPECT_FALSE(finish->Checked2()) << "read back from the hidden window";

    // Shown again, the window keeps the unchecked box, and closing is refused once more.
    finish->Execute();
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Tag(), 0) << "closing is refused again";
    EXPECT_FALSE(form->CheckBox2->Checked());
    ClickCloseBox(form);
    EXPECT_TRUE(form->Visible());
}

TEST_F(PagesTest, EventsRunWhileThePageIsStillShown) {
    auto* welcome = NewPage<TKAWelcome>();
    auto* agreement = NewPage<TKAAgreement>();
    std::vector<String> seen;
    // OnNext opens the agreement and records the visibility of both windows, each read while the
    // welcome window is still shown.
    welcome->SetOnNext([&](TObject* sender) {
        EXPECT_EQ(sender, welcome);
        agreement->Execute();
        seen.push_back(Format("next: welcome %d agreement %d", {int(welcome->PageForm()->Visible()),
                                                                  int(agreement->PageForm()->Visible())}));
    });
    agreement->SetOnPrevious([&](TObject* sender) {
        EXPECT_EQ(sender, agreement);
        welcome->Execute();
        seen.push_back(Format("previous: welcome %d agreement %d", {int(welcome->PageForm()->Visible()),
                                                                      int(agreement->PageForm()->Visible())}));
    });
    welcome->Execute();
    gui::Click(welcome->PageForm()->KAButton2);
    EXPECT_FALSE(welcome->PageForm()->Visible());
    EXPECT_TRUE(OnTop(agreement->PageForm()));
    gui::Click(agreement->PageForm()->KAButton1);
    EXPECT_FALSE(agreement->PageForm()->Visible());
    EXPECT_TRUE(OnTop(welcome->PageForm()));
    // Both handlers saw both windows visible; a page hides only after its handler has returned.
    EXPECT_EQ(seen, (std::vector<String>{"next: welcome 1 agreement 1", "previous: welcome 1 agreement 1"}));
}

TEST_F(PagesTest, CancelRaisesTheInstallersEventAndThePageStays) {
    auto* agreement = NewPage<TKAAgreement>();
    std::vector<TObject*> senders;
    installer->SetOnCancel([&](TObject* sender) { senders.push_back(sender); });
    agreement->Execute();
    // KAButton3 is Cancel; it raises the installer's OnCancel with the installer as sender, and
    // the page stays shown.
    gui::Click(agreement->PageForm()->KAButton3);
    EXPECT_EQ(senders, (std::vector<TObject*>{installer}));
    EXPECT_TRUE(agreement->PageForm()->Visible());
}

TEST_F(PagesTest, EscapePressesCancelWhileCancelIsEnabled) {
    auto* agreement = NewPage<TKAAgreement>();
    int cancels = 0;
    installer->SetOnCancel([&](TObject*) { ++cancels; });
    agreement->Execute();
    TKAPageForm* form = agreement->PageForm();
    // Escape pressed while Next has focus counts as a press of Cancel.
    gui::PressKey(form->KAButton2, VK_ESCAPE);
    EXPECT_EQ(cancels, 1);
    form->KAButton3->SetEnabled(false);
    // With Cancel disabled, the same key does nothing.
    gui::PressKey(form->KAButton2, VK_ESCAPE);
    EXPECT_EQ(cancels, 1) << "a disabled Cancel is not pressed";
}

// A page opens with the keyboard on Next, so Enter goes forward, even from the agreement's read-only text.
TEST_F(PagesTest, EnterOnAFreshPageGoesForward) {
    auto* welcome = NewPage<TKAWelcome>();
    auto* agreement = NewPage<TKAAgreement>();
    auto* finish = NewPage<TKAFinishInstall>();
    // Each page gets its own counters and handlers, and is left hidden by the Enter that moves it
    // on.
    for (TKAPage* page : std::initializer_list<TKAPage*>{welcome, agreement, finish}) {
        SCOPED_TRACE(page->ClassName());
        int nexts = 0, previouses = 0;
        page->SetOnNext([&](TObject*) { ++nexts; });
        page->SetOnPrevious([&](TObject*) { ++previouses; });
        page->Execute();
        TKAPageForm* form = page->PageForm();
        // A fresh page puts the keyboard on Next.
        EXPECT_EQ(form->ActiveControl(), form->KAButton2);
        gui::PressKey(form->ActiveControl(), VK_RETURN);
        EXPECT_EQ(nexts, 1);
        EXPECT_EQ(previouses, 0);
    }
    // The agreement's window already exists from the loop, so the cast can be taken before the
    // page is executed again.
    auto* memoForm = static_cast<TFormAgreem*>(agreement->PageForm());
    int nexts = 0;
    agreement->SetOnNext([&](TObject*) { ++nexts; });
    agreement->Execute();
    // Focus is moved to the licence text, so Enter comes from the read-only memo rather than from
    // Next.
    memoForm->Memo1->SetFocus();
    gui::PressKey(memoForm->Memo1, VK_RETURN);
    EXPECT_EQ(nexts, 1) << "the read-only licence text passes Enter to Next";
}

TEST_F(PagesTest, ButtonStatesComeFromThePageAtItsFirstExecute) {
    auto* welcome = NewPage<TKAWelcome>();
    auto* agreement = NewPage<TKAAgreement>();
    // Set before the first Execute, so the agreement's window is built with Next and Cancel
    // disabled.
    agreement->SetNextEnabled(false);
    agreement->SetCancelEnabled(false);
    int nexts = 0;
    agreement->SetOnNext([&](TObject*) { ++nexts; });
    welcome->Execute();
    agreement->Execute();
    // The welcome page starts with Previous disabled.
    EXPECT_FALSE(welcome->PageForm()->KAButton1->Enabled()) << "the first page has no way back";
    EXPECT_TRUE(welcome->PageForm()->KAButton2->Enabled());
    TKAPageForm* form = agreement->PageForm();
    // The agreement keeps Previous and disables Next and Cancel: true, false, false.
    EXPECT_EQ((std::vector<bool>{form->KAButton1->Enabled(), form->KAButton2->Enabled(), form->KAButton3->Enabled()}),
              (std::vector<bool>{true, false, false}));
    // A click on a disabled Next neither raises OnNext nor hides the page.
    gui::Click(form->KAButton2);
    EXPECT_EQ(nexts, 0);
    EXPECT_TRUE(form->Visible());
}

TEST_F(PagesTest, PagesShowACopyOfTheInstallersPictureAndKeepTheirsWhenItIsEmpty) {
    TBitmap red;
    // The same size as the default picture, filled red.
    red.SetSize(120, 260);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 120, 260));
    // The image is transparent in the colour of its bottom-left pixel.
    red.Canvas()->SetPixels(0, 259, clWhite);
    // The installer keeps its own copy at this call, so the lime fill after it does not reach the
    // page.
    installer->SetPicture(&red);
    red.Canvas()->Brush()->SetColor(clLime);
    red.Canvas()->FillRect(Rect(0, 0, 120, 260));

    auto* finish = NewPage<TKAFinishInstall>();
    finish->Execute();
    TImage* image = finish->PageForm()->Image1;
    EXPECT_PIXEL(image, 60, 130, clRed);
    // Width 0 and width 5, both with height 0, count as empty pictures.
    for (int width : {0, 5}) {
        TBitmap empty;
        empty.SetSize(width, 0);
        installer->SetPicture(&empty);
        finish->Execute();
        // After an empty picture the page still shows the red it had.
        EXPECT_PIXEL(image, 60, 130, clRed) << "an empty picture leaves the page's own";
    }
}

TEST_F(PagesTest, ThePictureAtTheLeftIsTheInstallResource) {
    auto* welcome = NewPage<TKAWelcome>();
    welcome->Execute();
    TBitmap* shown = welcome->PageForm()->Image1->Picture()->Bitmap();
    ASSERT_EQ(shown->Width(), 120);
    ASSERT_EQ(shown->Height(), 260);
    // Three sample points, near the top left, at the centre and near the bottom right, must match
    // the installer's picture.
    for (auto [x, y] : {std::pair{3, 3}, std::pair{60, 130}, std::pair{117, 250}})
        EXPECT_EQ(shown->Canvas()->Pixels(x, y), installer->Picture()->Canvas()->Pixels(x, y)) << x << "," << y;
}

TEST_F(PagesTest, AnInstallerFreedFirstIsForgottenAndCancelReachesNothing) {
    auto* welcome = NewPage<TKAWelcome>();
    auto* finish = NewPage<TKAFinishInstall>();
    welcome->Execute();
    finish->Execute();
    // The pages clear their reference when the installer is freed.
    delete installer;
    EXPECT_EQ(welcome->Installer(), nullptr);
    EXPECT_EQ(finish->Installer(), nullptr);
    // Cancel with no installer raises nothing and leaves the windows shown.
    gui::Click(welcome->PageForm()->KAButton3);
    gui::Click(finish->PageForm()->KAButton3);
    EXPECT_TRUE(welcome->PageForm()->Visible());
    // Without an installer, Execute raises the missing-installer error again.
    EXPECT_EQ(ErrorOf([&] { welcome->Execute(); }), InstallerMissing);
}

TEST_F(PagesTest, APageFreedFirstLeavesItsWindowInert) {
    // Separate owners: the installer hears of the page only through its free notification.
    auto* welcome = new TKAWelcome(nullptr);
    // The page has no owner of its own, so the installer only learns of the page being freed
    // through its free notification.
    welcome->SetInstaller(installer);
    int cancels = 0;
    installer->SetOnCancel([&](TObject*) { ++cancels; });
    welcome->Execute();
    TKAPageForm* form = welcome->PageForm();
    // The page is gone while its window stays on screen.
    delete welcome;
    // None of the three buttons may reach the freed page or the installer, so the window stays
    // shown and OnCancel does not run.
    for (TKAButton* button : {form->KAButton1, form->KAButton2, form->KAButton3}) gui::Click(button);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(cancels, 0);
}

TEST_F(PagesTest, AnEventMayFreeItsPage) {
    auto* agreement = NewPage<TKAAgreement>();
    // The handler deletes the page from inside the click on Next.
    agreement->SetOnNext([&](TObject*) { delete agreement; });
    agreement->Execute();
    TKAPageForm* form = agreement->PageForm();
    gui::Click(form->KAButton2);
    // With the page gone the window is not hidden and stays as it was.
    EXPECT_TRUE(form->Visible()) << "the page is gone, its window stays as it was";
}

// ---- the information pages ---------------------------------------------------------------------------

TEST_F(PagesTest, WelcomeTextsReplaceOnlyWhereGiven) {
    auto* welcome = NewPage<TKAWelcome>();
    // Only the second text is given; the first and the third keep their defaults.
    welcome->SetText2("Our own second text");
    welcome->Execute();
    TFormW* form = FormOf<TFormW>(welcome);
    EXPECT_EQ(form->Caption(), "Welcome");
    EXPECT_EQ(form->StaticText1->Caption(),
              "Welcome to the Setup program. This program \r\nwill install the software on your computer.");
    EXPECT_EQ(form->StaticText2->Caption(), "Our own second text");
    EXPECT_FALSE(form->StaticText3->Caption().empty());
    // The first text sits at 146,18 with size 235x31.
    EXPECT_EQ(form->StaticText1->BoundsRect(), Rect(146, 18, 146 + 235, 18 + 31));
}

TEST_F(PagesTest, AgreementShowsItsLinesAndGoesOnWithoutAny) {
    auto* empty = NewPage<TKAAgreement>();
    int nexts = 0;
    empty->SetOnNext([&](TObject*) { ++nexts; });
    empty->Execute();
    TFormAgreem* form = FormOf<TFormAgreem>(empty);
    // Without lines the memo is empty, the caption is the default one and the agreement window has
    // no picture.
    EXPECT_EQ(form->Memo1->Lines()->Count(), 0);
    EXPECT_EQ(form->StaticText1->Caption(), "Please read the following license agreement :");
    EXPECT_EQ(form->Image1, nullptr);
    // An empty licence still lets Next run its event and hide the page.
    gui::Click(form->KAButton2);
    EXPECT_EQ(nexts, 1);
    EXPECT_FALSE(form->Visible());

    auto* agreement = NewPage<TKAAgreement>();
    TStringList lines;
    lines.Add("1. You may use it.");
    lines.Add("2. You may not blame us.");
    // SetItem takes the lines as they are at the call, so the third line added afterwards never
    // reaches the memo.
    agreement->SetItem(&lines);
    lines.Add("3. Added later.");
    agreement->SetText("Terms");
    agreement->Execute();
    TFormAgreem* shown = FormOf<TFormAgreem>(agreement);
    // The memo holds the two lines, each ended by CR LF.
    EXPECT_EQ(shown->Memo1->Lines()->Text(), "1. You may use it.\r\n2. You may not blame us.\r\n");
    EXPECT_TRUE(shown->Memo1->ReadOnly());
    EXPECT_EQ(shown->StaticText1->Caption(), "Terms");
}

TEST_F(PagesTest, FinishBoxesKeepTheirPlacesWhenOneIsHidden) {
    auto* finish = NewPage<TKAFinishInstall>();
    const char* captions[] = {"Create an icon group", "Register the package in delphi", "Register help in delphi"};
    for (int i = 1; i <= 3; ++i) {
        // The numbered setters take the box index, 1 to 3 here.
        finish->SetCheckText(i, captions[i - 1]);
        finish->SetChecked(i, true);
    }
    finish->SetCheckVisible4(false);
    finish->Execute();
    TFormEnd* form = FormOf<TFormEnd>(finish);
    EXPECT_EQ(form->Caption(), "Finishing installation");
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        TCheckBox* box = finish->CheckBox(i);
        // Rows are 25 apart from y 112, each 17 high: box 4, though hidden, still has its place at
        // 148,187 to 381,204.
        EXPECT_EQ(box->BoundsRect(), Rect(148, 112 + 25 * (i - 1), 148 + 233, 112 + 25 * (i - 1) + 17));
        EXPECT_EQ(box->Visible(), i != 4);
        EXPECT_EQ(finish->Checked(i), i <= 3);
        // Boxes 4 and 5 were given no text, so theirs is empty.
        EXPECT_EQ(finish->CheckText(i), i <= 3 ? captions[i - 1] : "");
    }
    // The numbered and the named accessors give the same text.
    EXPECT_EQ(form->CheckBox1->Caption(), finish->CheckText1());
}

// ---- the cancel confirmation -------------------------------------------------------------------------

class ConfirmCancelTest : public PagesTest {
protected:
    void SetUp() override {
        PagesTest::SetUp();
        confirm = new TKAConfirmCancel(host.get());
        confirm->SetInstaller(installer);
        // The handlers log "resume" and "exit", with a question mark added when the sender is not
        // the confirmation.
        confirm->SetOnResume([this](TObject* sender) { log.push_back(sender == confirm ? "resume" : "resume?"); });
        confirm->SetOnExit([this](TObject* sender) { log.push_back(sender == confirm ? "exit" : "exit?"); });
    }
    // Answers the next confirmation with a click on its button or its close box.
    void Answer(const String& how) {
        // When the next modal window comes, the callback checks that it is a TFormCanc, counts it,
        // then clicks KAButton2 for "resume", KAButton1 for "exit" and the close box for any other
        // word.
        gui::AnswerModal([this, how](TCustomForm* form) {
            auto* dialog = dynamic_cast<TFormCanc*>(form);
            ASSERT_NE(dialog, nullptr);
            ++opened;
            if (how == "resume") gui::Click(dialog->KAButton2);
            else if (how == "exit") gui::Click(dialog->KAButton1);
            else ClickCloseBox(dialog);
        });
    }
    // Returns the first TFormCanc among the application's components, or null before the first
    // Execute has made one.
    TFormCanc* Dialog() const {
        for (int i = 0; i < Application->ComponentCount(); ++i)
            if (auto* form = dynamic_cast<TFormCanc*>(Application->Components(i))) return form;
        return nullptr;
    }

    TKAConfirmCancel* confirm = nullptr;
    std::vector<String> log;
    int opened = 0;
};

TEST_F(ConfirmCancelTest, EachAnswerRaisesItsOneEvent) {
    const struct {
        const char* how;
        const char* raised;
    } cases[] = {{"resume", "resume"}, {"exit", "exit"}, {"close box", "exit"}, {"resume", "resume"}, {"exit", "exit"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        log.clear();
        Answer(c.how);
        confirm->Execute();
        EXPECT_EQ(log, (std::vector<String>{c.raised}));
        EXPECT_FALSE(Dialog()->Visible());
    }
    // One dialog opened per case: five.
    EXPECT_EQ(opened, 5);
    int dialogs = 0;
    for (int i = 0; i < Application->ComponentCount(); ++i) dialogs += dynamic_cast<TFormCanc*>(Application->Components(i)) != nullptr;
    EXPECT_EQ(dialogs, 1) << "made once, reused";
}

TEST_F(ConfirmCancelTest, TextsAreAppliedAtEveryExecute) {
    Answer("resume");
    confirm->Execute();
    TFormCanc* dialog = Dialog();
    EXPECT_EQ(dialog->Caption(), "Cancel Setup");
    // The dialog's client area is 320x165.
    EXPECT_EQ(dialog->ClientWidth(), 320);
    EXPECT_EQ(dialog->ClientHeight(), 165);
    EXPECT_EQ(dialog->StaticText1->Caption(),
              "Setup is not complete. If you quit the Setup program now, the program will not be installed !!!");
    EXPECT_EQ(dialog->StaticText2->Caption(), "To cancel the installation, just click the button \"Exit\".");
    // A text set after the first Execute is applied at the next one, unlike the lazy welcome page.
    confirm->SetText2("Press Exit to leave.");
    Answer("exit");
    confirm->Execute();
    EXPECT_EQ(dialog->StaticText2->Caption(), "Press Exit to leave.");
    EXPECT_EQ(dialog->StaticText3->Caption(),
              "To continue the installation of this program, just click the \"resume\" button.");
}

TEST_F(ConfirmCancelTest, FreedWhileAskingItRaisesNothingAfterwards) {
    gui::AnswerModal([this](TCustomForm* form) {
        // The confirmation is freed before the click on Exit answers it.
        delete confirm;
        gui::Click(static_cast<TFormCanc*>(form)->KAButton1);
    });
    confirm->Execute();
    // Freed before it was answered, the confirmation raises neither event.
    EXPECT_TRUE(log.empty());
}

TEST_F(ConfirmCancelTest, AskingAgainWhileItIsOpenDoesNotOpenItTwice) {
    auto* welcome = NewPage<TKAWelcome>();
    // Every Cancel on the page asks for confirmation.
    installer->SetOnCancel([this](TObject*) { confirm->Execute(); });
    welcome->Execute();
    // Out of the question's way, which may show below the stay-on-top page.
    welcome->PageForm()->SetBounds(0, 0, welcome->PageForm()->Width(), welcome->PageForm()->Height());
    String nested;
    gui::AnswerModal([&](TCustomForm* form) {
        ++opened;
        // A nested Execute while the dialog is open raises nothing and opens no second dialog,
        // which keeps opened at 1.
        nested = ErrorOf([&] { confirm->Execute(); });
        EXPECT_TRUE(OnTop(form) || form->Visible());
        gui::Click(static_cast<TFormCanc*>(form)->KAButton1);
    });
    gui::Click(welcome->PageForm()->KAButton3);
    EXPECT_EQ(nested, "(nothing raised)");
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(log, (std::vector<String>{"exit"})) << "the question open once, answered once";
    EXPECT_TRUE(welcome->PageForm()->Visible());
}

TEST_F(ConfirmCancelTest, TheQuestionIsSeenAboveTheStayOnTopPage) {
    auto* welcome = NewPage<TKAWelcome>();
    welcome->Execute();
    int differing = -1;
    gui::AnswerModal([&](TCustomForm* form) {
        // The pending work is settled and every window painted before the screen is read.
        gui::Settle();
        WindowManager().PaintAll();
        TSurface screen;
        WindowManager().RenderScreen(&screen);
        TSurface* own = WindowManager().Surface(form);
        differing = 0;
        // Every third pixel in each direction is compared between the screen and the dialog's own
        // surface; any difference means something covers the dialog.
        for (int y = 0; y < form->Height(); y += 3)
            for (int x = 0; x < form->Width(); x += 3)
                differing += screen.Pixel(form->Left() + x, form->Top() + y) != own->Pixel(x, y);
        gui::Click(static_cast<TFormCanc*>(form)->KAButton2);
    });
    // The handler is set after AnswerModal, and the click on Cancel below is what opens the
    // dialog.
    installer->SetOnCancel([this](TObject*) { confirm->Execute(); });
    gui::Click(welcome->PageForm()->KAButton3);
    EXPECT_EQ(differing, 0) << "every pixel of the question is on the screen";
}

TEST_F(ConfirmCancelTest, ThePageTakesNoClicksWhileTheQuestionIsOpen) {
    auto* welcome = NewPage<TKAWelcome>();
    int nexts = 0, cancels = 0;
    welcome->SetOnNext([&](TObject*) { ++nexts; });
    installer->SetOnCancel([&](TObject*) {
        ++cancels;
        confirm->Execute();
    });
    welcome->Execute();
    gui::AnswerModal([&](TCustomForm* form) {
        // Clicks on the page's Next and Cancel while the dialog is open must have no effect; the
        // third click answers resume.
        gui::Click(welcome->PageForm()->KAButton2);
        gui::Click(welcome->PageForm()->KAButton3);
        gui::Click(static_cast<TFormCanc*>(form)->KAButton2);
    });
    gui::Click(welcome->PageForm()->KAButton3);
    EXPECT_EQ(nexts, 0);
    // Only the first Cancel, the one that opened the dialog, reached the installer.
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(log, (std::vector<String>{"resume"}));
    EXPECT_TRUE(welcome->PageForm()->Visible());
}

// ---- how the windows look ------------------------------------------------------------------------------

// Each window in the shared frame; written as PNG files when KA_SCREENSHOT_DIR names a folder.
TEST_F(ConfirmCancelTest, EveryWindowKeepsTheSharedFrame) {
    auto* welcome = NewPage<TKAWelcome>();
    auto* agreement = NewPage<TKAAgreement>();
    auto* finish = NewPage<TKAFinishInstall>();
    TStringList lines;
    lines.Add("You may use this software on any number of computers.");
    agreement->SetItem(&lines);
    for (int i = 1; i <= 3; ++i) finish->SetChecked(i, true);
    finish->SetCheckText1("Create an icon group");
    finish->SetCheckText2("Register the package in delphi");
    finish->SetCheckText3("Register help in delphi");
    finish->SetCheckVisible4(false);
    finish->SetCheckVisible5(false);
    // Without the variable getenv returns null and no files are written.
    const char* dir = std::getenv("KA_SCREENSHOT_DIR");
    const std::vector<std::pair<TKAPage*, const char*>> pages = {
        {welcome, "welcome"}, {agreement, "agreement"}, {finish, "finish"}};
    for (auto [page, name] : pages) {
        SCOPED_TRACE(name);
        page->Execute();
        TKAPageForm* form = page->PageForm();
        // Every page shares a 392x323 client area, the dialog border, Next at 230,288 as the
        // default button and the bevel above the buttons.
        EXPECT_EQ(form->ClientWidth(), 392);
        EXPECT_EQ(form->ClientHeight(), 323);
        EXPECT_EQ(form->BorderStyle(), bsDialog);
        // Centred across the screen; the integer division drops any odd pixel.
        EXPECT_EQ(form->Left(), (Screen->Width() - form->Width()) / 2);
        EXPECT_EQ(form->KAButton2->BoundsRect(), Rect(230, 288, 305, 313));
        EXPECT_TRUE(form->KAButton2->Default());
        EXPECT_EQ(form->Bevel1->BoundsRect(), Rect(4, 280, 385, 283));
        if (dir) gui::SaveScreenshot(form, String(dir) + "/page-" + name + ".png");
        // Next hides each page before the next one is shown.
        gui::Click(form->KAButton2);
    }
    // The cancel dialog is captured and then answered with resume.
    gui::AnswerModal([&](TCustomForm* form) {
        if (dir) gui::SaveScreenshot(form, String(dir) + "/page-cancel.png");
        gui::Click(static_cast<TFormCanc*>(form)->KAButton2);
    });
    confirm->Execute();
}

}  // namespace
