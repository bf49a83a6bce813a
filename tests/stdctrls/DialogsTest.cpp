// The message box: its buttons, Enter and Escape, its text and icon, and the error box of the loop.
#include "Fixture.h"
#include "ui/Dialogs.h"
#include "ui/StdCtrls.h"

namespace {

// Collects the box's buttons, sorted by Left so that index 0 is the leftmost; captions and indexes
// then follow the order they appear on screen.
std::vector<TButton*> ButtonsOf(TCustomForm* box) {
    std::vector<TButton*> buttons;
    for (int i = 0; i < box->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TButton*>(box->Controls(i))) buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(), [](TButton* a, TButton* b) { return a->Left() < b->Left(); });
    return buttons;
}

String CaptionsOf(TCustomForm* box) {
    String s;
    // Joins the captions with commas and no leading comma, giving "OK,Cancel" for an OK and Cancel
    // box.
    for (TButton* b : ButtonsOf(box)) s += (s.empty() ? "" : ",") + b->Caption();
    return s;
}

using DialogsTest = StdCtrlsTest;

TEST_F(DialogsTest, EachKindOfBoxHasItsButtonsAndAnswersTheOnePressed) {
    struct Case {
        unsigned flags;
        const char* captions;
        std::vector<int> answers;
    } cases[] = {
        {MB_OK, "OK", {IDOK}},
        {MB_OKCANCEL, "OK,Cancel", {IDOK, IDCANCEL}},
        {MB_YESNO, "&Yes,&No", {IDYES, IDNO}},
        {MB_YESNOCANCEL, "&Yes,&No,Cancel", {IDYES, IDNO, IDCANCEL}},
        {MB_RETRYCANCEL, "&Retry,Cancel", {IDRETRY, IDCANCEL}},
        {MB_ABORTRETRYIGNORE, "&Abort,&Retry,&Ignore", {IDABORT, IDRETRY, IDIGNORE}},
    };
    // Each kind of box is shown once for each of its buttons, and each time a different button is
    // clicked.
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.answers.size(); ++i) {
            String captions;
            // Runs while the box is modal: it records the captions and clicks button i, which ends
            // the box.
            gui::AnswerModal([&](TCustomForm* box) {
                captions = CaptionsOf(box);
                gui::Click(ButtonsOf(box)[i]);
            });
            EXPECT_EQ(ShowMessageBox("Text", "Caption", c.flags), c.answers[i]) << c.captions << " button " << i;
            EXPECT_EQ(captions, c.captions);
        }
    }
}

TEST_F(DialogsTest, EnterPressesTheDefaultButtonAndEscapeCancels) {
    struct Case {
        unsigned flags;
        uint16_t key;
        int answer;
    } cases[] = {
        {MB_YESNOCANCEL, VK_RETURN, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON2, VK_RETURN, IDNO},
        {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK, VK_ESCAPE, IDOK},
        {MB_RETRYCANCEL, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        gui::AnswerModal([&](TCustomForm* box) { gui::PressKey(box->ActiveControl(), c.key); });
        EXPECT_EQ(ShowMessageBox("Text", "Caption", c.flags), c.answer) << c.flags << " key " << c.key;
    }
}

TEST_F(DialogsTest, WithoutACancelButtonEscapeAndClosingDoNothing) {
    bool stillUp = false;
    // Tries Escape and then Close, records whether the box is still visible, and then clicks No,
    // the right of the two buttons, so the box ends.
    gui::AnswerModal([&](TCustomForm* box) {
        gui::PressKey(box->ActiveControl(), VK_ESCAPE);
        box->Close();
        gui::Settle();
        stillUp = box->Visible();
        gui::Click(ButtonsOf(box)[1]);
    });
    EXPECT_EQ(ShowMessageBox("Sure?", "Question", MB_YESNO | MB_ICONQUESTION), IDNO);
    EXPECT_TRUE(stillUp);
}

TEST_F(DialogsTest, TheBoxShowsCaptionTextAndIcon) {
    String caption;
    // Set from whatever control is neither label nor button, which is taken as the icon, sampled
    // at (8, 16).
    TColor iconCentre = 0;
    bool textShown = false;
    gui::AnswerModal([&](TCustomForm* box) {
        caption = box->Caption();
        for (int i = 0; i < box->ControlCount(); ++i) {
            if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) textShown = label->Caption() == "Disk full";
            else if (!dynamic_cast<TButton*>(box->Controls(i))) iconCentre = gui::PixelAt(box->Controls(i), 8, 16);
        }
        gui::PressKey(box->ActiveControl(), VK_RETURN);
    });
    ShowMessageBox("Disk full", "Setup", MB_OK | MB_ICONERROR);
    EXPECT_EQ(caption, "Setup");
    EXPECT_TRUE(textShown);
    EXPECT_EQ(gui::HexColor(iconCentre), "#FF0000") << "the red disc of an error";
    // Showing an error box sounds exactly one beep.
    EXPECT_EQ(gui::Headless().Beeps(), 1);
}

TEST_F(DialogsTest, AnExceptionThatReachesTheLoopIsShownInTheErrorBox) {
    Application->SetTitle("Demo");
    String shown;
    gui::AnswerModal([&](TCustomForm* box) {
        for (int i = 0; i < box->ControlCount(); ++i)
            if (auto* label = dynamic_cast<TLabel*>(box->Controls(i))) shown = box->Caption() + ": " + label->Caption();
        gui::PressKey(box->ActiveControl(), VK_RETURN);
    });
    auto* button = Add<TButton>(10, 10, 75, 25);
    // The exception comes from inside the click handler, so it is the application's loop that
    // catches it and shows the error box.
    button->SetOnClick([](TObject*) { throw EConvertError("'x' is not a valid integer value"); });
    gui::Click(button);
    // The box's caption is the application title, and a period is added to the message.
    EXPECT_EQ(shown, "Demo: 'x' is not a valid integer value.");
    // Clears the title so later tests do not see "Demo".
    Application->SetTitle("");
}

TEST_F(DialogsTest, ABoxNobodyCanAnswerRaisesInsteadOfWaitingForever) {
    try {
        // No AnswerModal is set, so nothing answers the box; the call must raise
        // EInvalidOperation, with the box's text in its message, instead of waiting.
        ShowMessageBox("Nobody answers", "Test", MB_OK);
        FAIL() << "no exception";
    } catch (const EInvalidOperation& e) {
        EXPECT_NE(e.Message().find("Nobody answers"), String::npos) << e.Message();
    }
    // Only one form remains after the exception, so no box is left open.
    EXPECT_EQ(Screen->FormCount(), 1) << "the boxes are gone";
}

}  // namespace
