// The choice pages and the progress page, driven through their windows on a fixture prefix.
#include <gtest/gtest.h>
#include "FormCompo.h"
#include "FormDirectory.h"
#include "FormGroups.h"
#include "FormInstall.h"
#include "FormType.h"
#include "KAInstall.h"
#include "PageHost.h"
#include "PlatformFixture.h"
#include "platform/WinApi.h"
#include "testing/GuiDriver.h"

namespace {

namespace fs = std::filesystem;

// Pages run on the fixture prefix inside a page host opened in SetUp and closed in TearDown. Each
// page made through NewPage records its Next event.
class ChoicePagesTest : public PlatformTest, public PageHost {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Open();
    }
    void TearDown() override {
        Close();
        PlatformTest::TearDown();
    }

    template <class P>
    P* NewPage() {
        auto* page = PageHost::NewPage<P>();
        page->SetOnNext([this](TObject*) { events.push_back("next"); });
        return page;
    }
    // Presses a page button as a person would and tells whether the page window is still shown.
    static bool PressAndStillShown(TKAPageForm* form, TKAButton* button) {
        gui::Click(button);
        return form->Visible();
    }
    // Refusals are counted through the beeps of the headless backend.
    static int Beeps() { return gui::Headless().Beeps(); }
    String ProgramsHost() const { return HostPath(ProgramsFolder()); }
    // The Programs folder as the page code sees it; ProgramsHost maps it to the host path for
    // creating folders.
    static String ProgramsFolder() {
        TKADirectories dirs(nullptr);
        return dirs.Programs();
    }

    std::vector<String> events;
};

// ---- destination folder ------------------------------------------------------------------------

TEST_F(ChoicePagesTest, FolderPageShowsItsDefaultsAndHandsBackTheBoxsFolder) {
    // The folder page shows the given folder in a read-only box, and Next (KAButton2) takes the
    // box's folder into the page. Next refuses an empty folder with one beep, while Previous
    // (KAButton1) closes the page and keeps even an empty folder.
    auto* page = NewPage<TKASelectDir>();
    page->SetDirectory("C:\\Program Files\\KA Pack");
    page->SetOnPrevious([this](TObject*) { events.push_back("previous"); });
    page->Execute();
    auto* form = FormOf<TFormDir>(page);
    EXPECT_EQ(form->Caption(), "Choose destination directory");
    EXPECT_EQ(form->StaticText1->Caption(), "Setup will now install RE Zurided 1.0 in the following folder.");
    EXPECT_EQ(form->KADirectoryBox1->Directory(), "C:\\Program Files\\KA Pack");
    EXPECT_TRUE(form->KADirectoryBox1->Readonly());

    form->KADirectoryBox1->SetDirectory("C:\\Program Files\\Elsewhere");
    EXPECT_FALSE(PressAndStillShown(form, form->KAButton2));
    EXPECT_EQ(page->Directory(), "C:\\Program Files\\Elsewhere");

    page->Execute();
    form->KADirectoryBox1->SetDirectory("");
    int beeps = Beeps();
    EXPECT_TRUE(PressAndStillShown(form, form->KAButton2));
    EXPECT_EQ(Beeps(), beeps + 1);
    EXPECT_FALSE(PressAndStillShown(form, form->KAButton1));
    EXPECT_EQ(page->Directory(), "") << "Previous keeps even an empty folder";
    EXPECT_EQ(events, (std::vector<String>{"next", "previous"}));
}

TEST_F(ChoicePagesTest, FolderPageRefusesRelativeAndProtectedFolders) {
    auto* page = NewPage<TKASelectDir>();
    page->Execute();
    auto* form = FormOf<TFormDir>(page);
    // Refused here: a relative path, the drive root, the system folder, the Programs folder
    // itself, and a path that climbs back into the system folder with "..". Each refusal beeps
    // once, raises no Next and leaves Directory empty.
    for (const String& folder : {String("Program Files\\KA Pack"), String("C:\\"), String("C:\\WINDOWS"),
                                 ProgramsFolder(), String("C:\\Program Files\\..\\WINDOWS\\SYSTEM")}) {
        form->KADirectoryBox1->SetDirectory(folder);
        int beeps = Beeps();
        EXPECT_TRUE(PressAndStillShown(form, form->KAButton2)) << folder;
        EXPECT_EQ(Beeps(), beeps + 1) << folder;
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(page->Directory(), "");
}

// ---- program group -----------------------------------------------------------------------------

class GroupPageTest : public ChoicePagesTest {
protected:
    void SetUp() override {
        ChoicePagesTest::SetUp();
        String programs = ProgramsHost();
        // Mixed case, a nested pair, a plain file and a looping link, so the tree has to sort,
        // nest, skip files and not follow the loop.
        for (const char* dir : {"b Tools", "Accessories/Games", "Accessories/System", "another"})
            fs::create_directories(fs::path(programs) / dir);
        WriteFile(programs + "/readme.txt", "not a group");
        // A link back to the Programs folder: following it would never end.
        fs::create_directory_symlink(programs, fs::path(programs) / "Accessories" / "Loop");
        // The page is shown with the group name KAPack, which the edit starts with and which is
        // appended to any selected folder.
        page = NewPage<TKASelectGroup>();
        page->SetGroup("KAPack");
        page->Execute();
        form = FormOf<TFormGroup>(page);
    }
    std::vector<String> Tree() {
        std::vector<String> nodes;
        for (int i = 0; i < form->TreeView1->Items()->Count(); ++i) {
            TTreeNode* node = form->TreeView1->Items()->Item(i);
            // Each level indents the name by two blanks.
            nodes.push_back(String(size_t(node->Level()) * 2, ' ') + node->Text());
        }
        return nodes;
    }

    TKASelectGroup* page = nullptr;
    TFormGroup* form = nullptr;
};

TEST_F(GroupPageTest, TreeHoldsTheFoldersBelowProgramsSortedWithoutRegardToCase) {
    EXPECT_EQ(form->StaticText1->Caption(), "Enter the name of the group to add RE Zurided 1.0 icons to :");
    EXPECT_EQ(form->Edit1->Text(), "KAPack");
    // Sorted without regard to case. The file and the looping link give no nodes, and StartUp is
    // not created by this setup.
    EXPECT_EQ(Tree(), (std::vector<String>{"Accessories", "  Games", "  System", "another", "b Tools", "StartUp"}));
    // Read anew at every showing.
    gui::Click(form->KAButton1);
    fs::create_directories(fs::path(ProgramsHost()) / "Zeta");
    page->Execute();
    EXPECT_EQ(Tree().back(), "Zeta");
}

TEST_F(GroupPageTest, SelectingAFolderProposesTheFirstGroupInsideIt) {
    TTreeNode* accessories = form->TreeView1->Items()->Item(0);
    TTreeNode* games = form->TreeView1->Items()->Item(1);
    // Selecting a folder sets the edit to that folder's path below Programs plus the page's group
    // name; what was typed is replaced, not kept.
    form->TreeView1->SetSelected(accessories);
    EXPECT_EQ(form->Edit1->Text(), "Accessories\\KAPack");
    form->Edit1->SetText("Typed");
    form->TreeView1->SetSelected(games);
    EXPECT_EQ(form->Edit1->Text(), "Accessories\\Games\\KAPack");
}

TEST_F(GroupPageTest, NextTakesAGroupBelowProgramsAndRefusesOthers) {
    struct Case {
        String group;
        bool accepted;
    };
    // Refused: empty, rooted and drive paths, any ".." step (even one that would come back), empty
    // parts from a doubled or trailing backslash, forward slashes, wildcards, control characters
    // and a lone dot. Only a plain relative path like A\B is taken, and each refusal beeps once
    // and raises no Next.
    const Case cases[] = {
        {"", false},         {"\\Abs", false},    {"C:\\Temp", false}, {"..\\Desktop", false}, {"A\\..\\..\\B", false},
        {"A\\\\B", false},   {"A\\", false},      {"A/B", false},      {"A*", false},          {"A\x07", false},
        {".", false},        {"A\\B", true},
    };
    for (const Case& c : cases) {
        events.clear();
        // Executed again for each case, since an accepted case closes the page.
        page->Execute();
        form->Edit1->SetText(c.group);
        int beeps = Beeps();
        EXPECT_EQ(PressAndStillShown(form, form->KAButton2), !c.accepted) << c.group;
        EXPECT_EQ(Beeps(), beeps + (c.accepted ? 0 : 1)) << c.group;
        EXPECT_EQ(events.size(), c.accepted ? 1u : 0u) << c.group;
    }
    // The last accepted group becomes the page's Group, with a Directory below the Programs
    // folder.
    EXPECT_EQ(page->Group(), "A\\B");
    EXPECT_EQ(page->Directory(), ProgramsFolder() + "\\A\\B");
}

// ---- installation type and components ----------------------------------------------------------

TEST_F(ChoicePagesTest, TypePagePreselectsItsIndexAndReadsBackTheChoice) {
    auto* page = NewPage<TKAInstallType>();
    TStringList types;
    for (const char* t : {"Delphi 4 Client/Server", "Delphi 4 Standard", "Delphi 4 Professional"}) types.Add(t);
    // Index 2 is set before the first showing and becomes the radio group's selection. The choice
    // made in the form is read back into ItemIndex on Next.
    page->SetItems(&types);
    page->SetItemIndex(2);
    page->Execute();
    auto* form = FormOf<TFormTyp>(page);
    EXPECT_EQ(form->RadioGroup1->Items()->Count(), 3);
    EXPECT_EQ(form->RadioGroup1->ItemIndex(), 2);
    form->RadioGroup1->SetItemIndex(0);
    gui::Click(form->KAButton2);
    EXPECT_EQ(page->ItemIndex(), 0);
}

TEST_F(ChoicePagesTest, ComponentsAreCheckedOnceAndAtLeastOneIsNeeded) {
    auto* page = NewPage<TKACompoInstall>();
    auto* list = FormOf<TFormComp>(page)->KAListView1;
    TListView given(nullptr);
    for (const char* c : {" Experts and shareware components", "Help file", "Example application"})
        given.Items()->Add()->SetCaption(c);
    // SetItems copies the captions into the page's own list view, whose Items the page then
    // returns; the copies arrive checked.
    page->SetItems(given.Items());
    EXPECT_EQ(page->Items(), list->Items());
    EXPECT_TRUE(list->Items()->Item(2)->Checked()) << "written items are checked";
    list->Items()->Item(2)->SetChecked(false);
    // The first showing checks every item again; later showings keep the marks the user made.
    page->Execute();
    EXPECT_TRUE(list->Items()->Item(2)->Checked()) << "the first showing checks everything";

    auto* form = FormOf<TFormComp>(page);
    list->Items()->Item(0)->SetChecked(false);
    list->Items()->Item(1)->SetChecked(false);
    gui::Click(form->KAButton2);
    page->Execute();
    EXPECT_FALSE(list->Items()->Item(0)->Checked()) << "a later showing keeps the user's marks";
    EXPECT_FALSE(list->Items()->Item(1)->Checked());

    list->Items()->Item(2)->SetChecked(false);
    // With every item unchecked, Next is refused while AtLeastOne holds; turning it off lets the
    // same state through.
    EXPECT_TRUE(PressAndStillShown(form, form->KAButton2));
    EXPECT_EQ(events.size(), 1u);
    page->SetAtLeastOne(false);
    EXPECT_FALSE(PressAndStillShown(form, form->KAButton2));
    EXPECT_EQ(events.size(), 2u);
}

// ---- progress ------------------------------------------------------------------------------------

class ProgressPageTest : public ChoicePagesTest {
protected:
    void SetUp() override {
        ChoicePagesTest::SetUp();
        page = NewPage<TKAInstallProgress>();
        form = FormOf<TFormInst>(page);
    }
    TKAInstallProgress* page = nullptr;
    TFormInst* form = nullptr;
};

// The estimate is time gone times what is left, divided by what is done: after 20 s with 250 of
// 1000 done, 20 * 750 / 250 = 60 s. Nothing done, a count past the maximum, or a new file leaves
// the estimate blank.
TEST_F(ProgressPageTest, EstimatesFollowTheFractionDoneAndTheTimeGone) {
    page->Execute();
    page->SetCurrentMaximum(1000);
    page->SetCurrentProgress(0);
    page->SetCurrentFilename("TARNIX.HLP");
    EXPECT_EQ(form->filename->Caption(), "TARNIX.HLP");
    gui::AdvanceTime(20000);
    page->SetCurrentProgress(250);
    EXPECT_EQ(form->currentleft->Caption(), "00:01:00");
    EXPECT_EQ(form->Gauge1->Progress(), 250);
    page->SetCurrentProgress(1000);
    EXPECT_EQ(form->currentleft->Caption(), "00:00:00");
    page->SetCurrentProgress(0);
    EXPECT_EQ(form->currentleft->Caption(), "") << "nothing done: nothing to estimate";
    page->SetCurrentProgress(1500);
    EXPECT_EQ(form->currentleft->Caption(), "") << "past the end the estimate is negative";
    page->SetCurrentProgress(500);
    page->SetCurrentFilename("next.dat");
    EXPECT_EQ(form->currentleft->Caption(), "") << "a new file starts again";

    // The total count is timed from Execute: 20 s for 1 of 6 leaves 20 * 5 = 100 s, shown as
    // 00:01:40.
    page->SetTotalMaximum(6);
    page->SetTotalProgress(1);
    EXPECT_EQ(form->totalleft->Caption(), "00:01:40") << "20 s for one of six";
}

TEST_F(ProgressPageTest, AnEstimateAcrossMidnightStaysRight) {
    // The clock starts five seconds before midnight, so the 10 seconds pass across it; 10 s for 1
    // of 6 must still give 10 * 5 = 50 s.
    gui::Headless().VirtualClock().SetDateTime(EncodeDate(2026, 12, 16) + EncodeTime(23, 59, 55, 0));
    page->Execute();
    page->SetTotalMaximum(6);
    gui::AdvanceTime(10000);
    page->SetTotalProgress(1);
    EXPECT_EQ(form->totalleft->Caption(), "00:00:50");
}

TEST_F(ProgressPageTest, NextWaitsForTerminateAndCancelFollowsThePage) {
    // Until Terminate the page has no Previous button, and Next and Cancel are disabled. Terminate
    // enables Next and moves the focus to it from the disabled Cancel.
    page->SetCancelEnabled(false);
    page->Execute();
    EXPECT_EQ(form->KAButton1, nullptr) << "no Previous on this page";
    EXPECT_FALSE(form->KAButton2->Enabled());
    EXPECT_FALSE(form->KAButton3->Enabled());
    EXPECT_EQ(form->StaticText1->Caption(), "The program is now copying files for RE Zurided 1.0. Please wait...");
    form->KAButton3->SetEnabled(true);
    form->KAButton3->SetFocus();
    form->KAButton3->SetEnabled(false);
    page->Terminate();
    EXPECT_EQ(form->ActiveControl(), form->KAButton2) << "Enter goes on once the copy is done";
    // Cancel stays disabled as set, so pressing it leaves the page shown; Next then closes it.
    EXPECT_TRUE(PressAndStillShown(form, form->KAButton3));
    EXPECT_FALSE(PressAndStillShown(form, form->KAButton2));
    EXPECT_EQ(events, (std::vector<String>{"next"}));
    // After a terminate, a new showing keeps Next enabled, and Cancel follows SetCancelEnabled.
    page->SetCancelEnabled(true);
    page->Execute();
    EXPECT_TRUE(form->KAButton2->Enabled()) << "Next stays enabled once terminated";
    EXPECT_TRUE(form->KAButton3->Enabled());
}

}  // namespace
