// The edit boxes with a browse button and the directory dialog component, their dialogs answered by
// the dialogs' hooks or through the dialogs' own forms.
#include <unistd.h>
#include <filesystem>
#include "Fixture.h"
#include "graphics/Gdi.h"
#include "platform/FileSys.h"
#include "ui/Menus.h"

namespace {

// Fixture for the browse boxes. Each test installs its own dialog answers through the global
// hooks. The members below count the open dialogs shown and record every event a listened box
// raises, together with its sender.
class BoxesTest : public EditsTest {
protected:
    // The hooks are process-wide, so each is cleared before the base teardown; a hook left set
    // would answer the dialogs of the next test.
    void TearDown() override {
        TOpenDialog::TestHook = nullptr;
        SelectDirectoryHook = nullptr;
        BrowseForFolderHook = nullptr;
        EditsTest::TearDown();
    }

    // The open dialogs answer with these names, or cancel when there are none.
    void AnswerOpen(std::vector<String> names) {
        // The lambda holds its own copy of names, so it stays valid after the caller's vector is
        // gone. It reports the first name as the dialog's file name and all names, in order, as
        // its Files list, which is what the boxes read for a multiple selection. opened counts
        // every showing, cancelled ones included.
        TOpenDialog::TestHook = [this, names](TOpenDialog* dialog) {
            ++opened;
            if (names.empty()) return false;
            dialog->SetFileName(names.front());
            dialog->Files()->Clear();
            for (const String& n : names) dialog->Files()->Add(n);
            return true;
        };
    }

    // Records what a box reports.
    template <class Box>
    void Listen(Box* box) {
        // The sender is kept as well as the text, so a test can check that each event names the
        // box itself and fires exactly once per click.
        box->SetOnOpened([this](TObject* sender, const String& value) { events.push_back("opened " + value), senders.push_back(sender); });
        box->SetOnOpenCanceled([this](TObject* sender) { events.push_back("cancelled"), senders.push_back(sender); });
    }

    // opened counts calls of the open dialog hook. events holds "opened " plus the value, or
    // "cancelled", in the order raised, and senders runs parallel to it.
    int opened = 0;
    std::vector<String> events;
    std::vector<TObject*> senders;
};

// The box starts 150 by 20; the square button is 20 wide and the edit gets the remaining 150 - 20
// = 130 pixels.
TEST_F(BoxesTest, ButtonSitsRightOrLeftAndTheEditFillsTheRest) {
    auto* box = Add<TKAFilenameBox>(10, 10);
    EXPECT_EQ(box->Width(), 150);
    EXPECT_EQ(box->Height(), 20);
    struct Case {
        KAEdits::TPosition position;
        int buttonLeft, editLeft;
    };
    // onLeft puts the button at 0 and the edit at 20; onRight puts the edit at 0 and the button at
    // 150 - 20 = 130. Both positions run on the same box, so the switch from left to right must
    // lay the children out again.
    for (Case c : {Case{onLeft, 0, 20}, Case{onRight, 130, 0}}) {
        box->SetButtonPosition(c.position);
        EXPECT_EQ(ButtonOf(box)->BoundsRect(), Bounds(c.buttonLeft, 0, 20, 20)) << c.position;
        EXPECT_EQ(EditOf(box)->BoundsRect(), Bounds(c.editLeft, 0, 130, 20)) << c.position;
    }
}

TEST_F(BoxesTest, ButtonShowsTheComboArrowUntilAnotherPictureIsGiven) {
    auto* box = Add<TKADirectoryBox>(10, 10);
    // Without SetPicture the button carries a built-in 7 by 4 arrow, black at its tip and
    // transparent where the face colour shows.
    TBitmap* arrow = box->Picture();
    ASSERT_FALSE(arrow->Empty());
    EXPECT_EQ(arrow->Width(), 7);
    EXPECT_EQ(arrow->Height(), 4);
    EXPECT_EQ(arrow->Canvas()->Pixels(3, 3), clBlack) << "the tip of the arrow";
    EXPECT_EQ(arrow->TransparentColor(), ColorToRGB(clBtnFace)) << "the face shows around the arrow";
    // The button's pixels can only be read once the form is shown and painting has settled.
    form->Show();
    gui::Settle();
    TBitBtn* button = ButtonOf(box);
    EXPECT_PIXEL(button, 10, 10, clBlack);

    TBitmap other;
    other.SetSize(3, 3);
    box->SetPicture(&other);
    EXPECT_EQ(box->Picture()->Width(), 3) << "the picture is copied into the button";
    EXPECT_EQ(LoadBitmap(nullptr, MAKEINTRESOURCE(1)), nullptr) << "no other system bitmap is known";
}

TEST_F(BoxesTest, FileDialogResultGoesIntoTheEditAndSeveralNamesAreJoined) {
    struct Case {
        const char* what;
        bool multi;
        std::vector<String> names;
        String text;
        std::vector<String> files;  // Files afterwards
    };
    // The cases run in this order on the same box, so the single selection finds the Files list
    // left by the case before it. The box replaces Files only when multiple selection is allowed,
    // while the edit always takes the text. Several names are joined with commas and no blanks.
    const Case cases[] = {
        {"three files", true, {"a.txt", "b.txt", "c.txt"}, "a.txt,b.txt,c.txt", {"a.txt", "b.txt", "c.txt"}},
        {"one file of a multiple selection", true, {"d.txt"}, "d.txt", {"d.txt"}},
        {"single selection keeps the earlier files", false, {"e.txt"}, "e.txt", {"d.txt"}},
    };
    // TKAFilenameBox and TKAImageBox share TKACustomOpenBox, so both must behave the same; each is
    // listened to once and its event lists are cleared per case.
    for (auto* box : std::initializer_list<TKACustomOpenBox*>{Add<TKAFilenameBox>(10, 10), Add<TKAImageBox>(10, 40)}) {
        Listen(box);
        for (const Case& c : cases) {
            events.clear(), senders.clear();
            // An empty option set turns multiple selection off again after the earlier cases.
            box->SetDialogOptions(c.multi ? TOpenOptions{ofAllowMultiSelect} : TOpenOptions{});
            AnswerOpen(c.names);
            gui::Click(ButtonOf(box));
            EXPECT_EQ(box->Filename(), c.text) << c.what;
            EXPECT_EQ(Lines(box->Files()), c.files) << c.what;
            EXPECT_EQ(events, std::vector<String>{"opened " + c.text}) << c.what;
            EXPECT_EQ(senders, std::vector<TObject*>{box}) << c.what;
        }
    }
}

// Each of the four dialogs is answered with a cancel. The open dialog gets an empty name list, the
// classic directory dialog returns false after writing another folder into its argument, and the
// shell browser returns false. The box must ignore whatever a cancelled dialog wrote.
TEST_F(BoxesTest, CancellingAnyDialogLeavesTheEditAndRaisesOnlyTheCancelEvent) {
    auto* file = Add<TKAFilenameBox>(10, 10);
    auto* image = Add<TKAImageBox>(10, 40);
    auto* classic = Add<TKADirectoryBox>(10, 70);
    auto* shell = Add<TKADirectoryBox>(10, 100);
    shell->SetClassicDialog(false);
    AnswerOpen({});
    SelectDirectoryHook = [](String& dir, TSelectDirOpts, int) { dir = "C:\\Changed"; return false; };
    BrowseForFolderHook = [](const String&, const String&, String&) { return false; };
    for (TKACustomBox* box : std::initializer_list<TKACustomBox*>{file, image, classic, shell}) {
        events.clear();
        EditOf(box)->SetText("before");
        // Listen is a template, so the box is cast to the class that declares the events before it
        // is passed.
        if (auto* open = dynamic_cast<TKACustomOpenBox*>(box)) Listen(open);
        else Listen(static_cast<TKADirectoryBox*>(box));
        gui::Click(ButtonOf(box));
        EXPECT_EQ(EditOf(box)->Text(), "before") << box->ClassName();
        EXPECT_EQ(events, std::vector<String>{"cancelled"}) << box->ClassName();
    }
    // Only the two file boxes reach the open dialog hook; the directory boxes go through their own
    // hooks.
    EXPECT_EQ(opened, 2);
}

// Readonly stops typing into the edit but not the button: the dialog's answer still becomes the
// file name.
TEST_F(BoxesTest, ReadOnlyBoxRefusesTypingButTakesTheDialogsAnswer) {
    auto* box = Add<TKAFilenameBox>(10, 10);
    box->SetReadonly(true);
    form->Show();
    gui::TypeText(EditOf(box), "typed");
    EXPECT_EQ(box->Filename(), "");
    AnswerOpen({"C:\\chosen.txt"});
    gui::Click(ButtonOf(box));
    EXPECT_EQ(box->Filename(), "C:\\chosen.txt");
}

// The dialog starts from DialogInitialDir even though the box shows another folder, its options
// are passed through unchanged, and help context 0 is passed. The folder the hook writes back
// becomes Directory and the text of the opened event.
TEST_F(BoxesTest, DirectoryBoxStartsItsDialogFromTheInitialDirNotFromItsText) {
    auto* box = Add<TKADirectoryBox>(10, 10);
    Listen(box);
    box->SetDirectory("C:\\Shown");
    box->SetDialogInitialDir("C:\\Start");
    box->SetDialogOptions({sdAllowCreate});
    String given;
    TSelectDirOpts options;
    int help = -1;
    SelectDirectoryHook = [&](String& dir, TSelectDirOpts o, int h) {
        given = dir, options = o, help = h;
        dir = "C:\\Start\\Picked";
        return true;
    };
    gui::Click(ButtonOf(box));
    EXPECT_EQ(given, "C:\\Start");
    EXPECT_EQ(options, TSelectDirOpts{sdAllowCreate});
    EXPECT_EQ(help, 0) << "the box's dialog shows no Help button";
    EXPECT_EQ(box->Directory(), "C:\\Start\\Picked");
    EXPECT_EQ(events, std::vector<String>{"opened C:\\Start\\Picked"});
}

// Gives each folder test its own temporary prefix, so C: paths map to host folders.
// C:\Work\Projects is created so the dialogs have a real folder with one subfolder to show.
class FolderTest : public BoxesTest {
protected:
    void SetUp() override {
        BoxesTest::SetUp();
        char pattern[] = "/tmp/ka-edits-XXXXXX";
        // mkdtemp fills in the XXXXXX of pattern in place; root_ keeps a copy of the resulting
        // path.
        root_ = mkdtemp(pattern);
        SetPrefixDir(root_);
        EnsurePrefix();
        std::filesystem::create_directories(std::filesystem::path(HostPath("C:\\Work\\Projects")));
    }
    // The prefix is cleared before the folder it points to is removed.
    void TearDown() override {
        SetPrefixDir("");
        std::filesystem::remove_all(root_);
        BoxesTest::TearDown();
    }
    String root_;
};

TEST_F(FolderTest, DirectoryBoxWithTheShellBrowserShowsTheTreeFromTheInitialDir) {
    auto* box = Add<TKADirectoryBox>(10, 10);
    Listen(box);
    box->SetClassicDialog(false);
    box->SetDialogInitialDir("C:\\Work");
    box->SetDialogTitle("Where to?");
    box->SetDirectory("unchanged");
    form->Show();
    // The answer must be queued before the click, since the click shows the browser modally and
    // only returns once the answer has closed it. Each showing checks that the title becomes the
    // instruction and that the tree has a single root, the initial folder.
    auto browse = [](bool choose) {
        gui::AnswerModal([choose](TCustomForm* f) {
            auto* browser = dynamic_cast<TBrowseFolderForm*>(f);
            ASSERT_NE(browser, nullptr);
            EXPECT_EQ(browser->Instruction->Caption(), "Where to?");
            TTreeNode* top = browser->FolderTree->Items()->GetFirstNode();
            EXPECT_EQ(browser->PathOf(top), "C:\\Work");
            EXPECT_EQ(browser->FolderTree->Items()->RootCount(), 1);
            if (!choose) return gui::Click(browser->CancelButton);
            // The only child of C:\Work is Projects, the folder created in SetUp.
            top->Item(0)->SetSelected(true);
            gui::Click(browser->OkButton);
        });
    };
    // A cancelled browse leaves the earlier text and raises the cancel event; the confirmed one
    // sets the child's full path.
    browse(false);
    gui::Click(ButtonOf(box));
    EXPECT_EQ(box->Directory(), "unchanged");
    browse(true);
    gui::Click(ButtonOf(box));
    EXPECT_EQ(box->Directory(), "C:\\Work\\Projects");
    EXPECT_EQ(events, (std::vector<String>{"cancelled", "opened C:\\Work\\Projects"}));
}

TEST_F(FolderTest, ClassicDialogOfTheBoxChoosesAFolderFromItsForm) {
    auto* box = Add<TKADirectoryBox>(10, 10);
    box->SetDialogInitialDir("C:\\Work");
    form->Show();
    // The classic dialog starts on the initial folder with no Help button. A relative name typed
    // into its edit is taken below that folder, giving C:\Work\Projects.
    gui::AnswerModal([](TCustomForm* f) {
        auto* dialog = dynamic_cast<TSelectDirForm*>(f);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->HelpButton->Visible());
        EXPECT_EQ(dialog->Directory(), "C:\\Work");
        gui::TypeText(dialog->DirEdit, "Projects");
        gui::Click(dialog->OkButton);
    });
    gui::Click(ButtonOf(box));
    EXPECT_EQ(box->Directory(), "C:\\Work\\Projects");
}

TEST(SelectDirectoryTest, ExecuteAnswersAndKeepsTheDirectoryByDialogAndOutcome) {
    struct Case {
        bool classic, confirm;
        bool result;
        String directory;
    };
    // On cancel the classic dialog keeps its start folder, even though the hook wrote another
    // folder, while the shell browser leaves Directory empty. Both get the start folder as root;
    // the classic one also gets the help context, and the shell one gets the title as its caption.
    const Case cases[] = {
        {true, true, true, "C:\\Chosen"},
        {true, false, false, "C:\\Start"},
        {false, true, true, "C:\\Chosen"},
        {false, false, false, ""},
    };
    for (const Case& c : cases) {
        // A new dialog per case, so no Directory carries over from the case before.
        TKASelectDirectory dialog(nullptr);
        dialog.SetClassicDialog(c.classic);
        dialog.SetStartDir("C:\\Start");
        dialog.SetTitle("Pick");
        dialog.SetHelpContext(7);
        String root, caption;
        int help = -1;
        SelectDirectoryHook = [&](String& dir, TSelectDirOpts, int h) {
            root = dir, help = h;
            if (c.confirm) dir = "C:\\Chosen";
            else dir = "C:\\Garbage";
            return c.confirm;
        };
        BrowseForFolderHook = [&](const String& cap, const String& r, String& dir) {
            caption = cap, root = r;
            if (c.confirm) dir = "C:\\Chosen";
            return c.confirm;
        };
        EXPECT_EQ(dialog.Execute(), c.result) << c.classic << c.confirm;
        EXPECT_EQ(dialog.Directory(), c.directory) << c.classic << c.confirm;
        EXPECT_EQ(root, "C:\\Start");
        if (c.classic) EXPECT_EQ(help, 7);
        else EXPECT_EQ(caption, "Pick");
    }
    // This test has no fixture teardown, so it clears the hooks itself.
    SelectDirectoryHook = nullptr;
    BrowseForFolderHook = nullptr;
}

TEST_F(BoxesTest, ButtonBoxHandsItsHandlerTheInnerButton) {
    auto* box = Add<TKAButtonBox>(10, 10);
    // With no handler assigned the click does nothing.
    gui::Click(ButtonOf(box));  // nothing assigned: nothing happens
    TObject* sender = nullptr;
    box->SetOnButtonClick([&](TObject* s) { sender = s; });
    gui::Click(ButtonOf(box));
    // The handler's sender is the inner button, not the box.
    EXPECT_EQ(sender, ButtonOf(box));
}

TEST_F(BoxesTest, ReadingAHintShowsItEvenWhenTheBoxShowsNone) {
    auto* box = Add<TKAButtonBox>(10, 10);
    // With ShowHint off, the first hover shows no hint. Reading HintEdit is what turns the edit's
    // hint on, while the box's own ShowHint stays false.
    box->SetShowHint(false);
    box->SetHintEdit("type here");
    form->Show();
    gui::MoveMouseTo(EditOf(box), 5, 5);
    // The hint appears only after the application's hint pause, so time is advanced a little past
    // it.
    gui::AdvanceTime(Application->HintPause() + 50);
    EXPECT_FALSE(Application->HintWindow() && Application->HintWindow()->Active()) << "not read yet";
    // The mouse leaves and returns so the hint is started afresh after the read.
    gui::MoveMouseOff();
    EXPECT_EQ(box->HintEdit(), "type here");
    gui::MoveMouseTo(EditOf(box), 5, 5);
    gui::AdvanceTime(Application->HintPause() + 50);
    ASSERT_TRUE(Application->HintWindow() && Application->HintWindow()->Active());
    EXPECT_EQ(Application->HintWindow()->Caption(), "type here");
    EXPECT_FALSE(box->ShowHint());
}

TEST_F(BoxesTest, FormFileKeepsTheBoxesSettings) {
    auto* box = Add<TKADirectoryBox>(10, 10);
    box->SetName("KADirectoryBox1");
    box->SetButtonPosition(onLeft);
    box->SetDirectory("C:\\Data");
    box->SetHintButton("browse");
    box->SetClassicDialog(false);
    box->SetDialogOptions({sdPrompt});
    box->SetReadonly(true);
    box->EditFont()->SetSize(12);
    auto* menu = new TPopupMenu(form);
    menu->SetName("PopupMenu1");
    box->SetPopupMenu(menu);
    // Writing twice and comparing shows that reading the hint properties during writing leaves the
    // written text unchanged.
    String text = WriteComponentToText(form);
    EXPECT_EQ(WriteComponentToText(form), text) << "reading the hints changes nothing written";
    EXPECT_NE(text.find("ButtonPosition = onLeft"), String::npos) << text;
    // The arrow bitmap is stored in the form file, as the read copy's 7 pixel width confirms.
    EXPECT_NE(text.find("Picture.Data"), String::npos) << text;

    auto copy = ReadForm(text);
    auto* read = Named<TKADirectoryBox>(copy.get(), "KADirectoryBox1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ButtonPosition(), onLeft);
    // The button of the read copy sits at 0, so the stored position is applied to the layout and
    // not only to the property.
    EXPECT_EQ(ButtonOf(read)->Left(), 0);
    EXPECT_EQ(read->Directory(), "C:\\Data");
    EXPECT_EQ(read->HintButton(), "browse");
    EXPECT_FALSE(read->ClassicDialog());
    EXPECT_EQ(read->DialogOptions(), TSelectDirOpts{sdPrompt});
    EXPECT_TRUE(read->Readonly());
    EXPECT_EQ(read->EditFont()->Size(), 12);
    EXPECT_EQ(read->Picture()->Width(), 7);
    // The popup menu reference is resolved by name to the menu of the copy.
    EXPECT_EQ(read->PopupMenu(), copy->FindComponent("PopupMenu1"));
}

}  // namespace
