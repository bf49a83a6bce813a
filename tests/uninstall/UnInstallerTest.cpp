// The uninstaller component: its page, its buttons and the deletions it offers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include "FormUninst.h"
#include "KAInstall.h"
#include "UninstallFixture.h"

namespace {

// The pack's installation folder, ending in a backslash, so a member name appended to it, as in
// Folder + "a.txt", names a path inside it.
const String Folder = "C:\\Program Files\\KA Pack\\";

// Each test gets a host form that owns a fresh uninstaller, and every path the delete and
// delete-failed events report is appended in event order, so a test can compare whole sequences
// afterwards.
class UnInstallerTest : public UninstallTest {
protected:
    void SetUp() override {
        UninstallTest::SetUp();
        host = std::make_unique<TForm>(nullptr);
        // un is never deleted here; only host is reset in TearDown, so un must not be used after
        // that.
        un = new TKAUnInstaller(host.get());
        // Both handlers only append. A test that installs its own delete handler replaces this
        // recording unless it pushes the path itself, as the swap test does.
        un->SetOnDeleteFile([this](TObject*, const String& path) { deleted.push_back(path); });
        un->SetOnDeleteFailed([this](TObject*, const String& path) { failed.push_back(path); });
    }
    void TearDown() override {
        // host goes before the base TearDown, which then deletes every form still listed among the
        // application's components, the page included.
        host.reset();
        UninstallTest::TearDown();
    }
    // The page is fetched through the component on each call rather than cached.
    TFormUnin* Page() const { return un->PageForm(); }
    static void ClickCloseBox(TCustomForm* form) {
        TPoint o = form->ClientOffset();
        // The point is taken from the form's width and client offset and is relative to the client
        // origin. With o.X = 4 and o.Y = 30, for example, y is 4 + 9 - 30 = -17, which lies above
        // the client area, in the frame.
        gui::Click(form, form->Width() - 2 * o.X - 9, o.X + 9 - o.Y);
    }

    std::unique_ptr<TForm> host;
    TKAUnInstaller* un = nullptr;
    std::vector<String> deleted, failed;
};

TEST_F(UnInstallerTest, PageButtonsTurnFinishIntoQuitAndLetThePageCloseOnlyThen) {
    int finishes = 0, quits = 0, cancels = 0;
    // Only calls whose sender is the uninstaller itself count as finishes.
    un->SetOnFinishClick([&](TObject* sender) { finishes += sender == un; });
    un->SetOnQuitClick([&](TObject*) { ++quits; });
    un->SetOnCancel([&](TObject*) { ++cancels; });
    un->SetText("Deleting");
    un->SetProgramLabel("RE Zurided 1.0");
    // Execute shows the page, and Settle lets the headless screen handle pending work before
    // anything is inspected.
    un->Execute();
    gui::Settle();
    ASSERT_TRUE(Page()->Visible());
    EXPECT_EQ(Page()->Caption(), "Uninstall");
    EXPECT_EQ(Page()->StaticText1->Caption(), "Deleting");
    EXPECT_EQ(Page()->programname->Caption(), "RE Zurided 1.0");
    EXPECT_TRUE(Page()->KAButton3->Default()) << "Enter presses Cancel";
    EXPECT_FALSE(Page()->KAButton2->Default());

    // Before Terminate, Finish fires once and Cancel fires once, while the close box fires neither
    // handler and still leaves the page open.
    gui::Click(Page()->KAButton2);
    gui::Click(Page()->KAButton3);
    ClickCloseBox(Page());
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(cancels, 1);
    // The key goes to the Finish button, yet Escape still reaches Cancel.
    gui::PressKey(Page()->KAButton2, VK_ESCAPE);
    EXPECT_EQ(cancels, 2) << "Escape presses Cancel";
    EXPECT_TRUE(Page()->Visible()) << "neither a button nor the close box closes the page before the work is done";

    // Terminate marks the work as done: Finish becomes Quit and fires the quit handler instead of
    // finish, and only from now on does the close box hide the page.
    un->Terminate();
    gui::Settle();
    EXPECT_EQ(Page()->KAButton2->Caption(), "&Quit");
    gui::Click(Page()->KAButton2);
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(finishes, 1);
    ClickCloseBox(Page());
    EXPECT_FALSE(Page()->Visible());

    // A later Execute shows the page again with Tag at 0 but keeps the Quit caption.
    un->Execute();
    EXPECT_EQ(Page()->Tag(), 0);
    EXPECT_EQ(Page()->KAButton2->Caption(), "&Quit") << "Execute keeps Quit";
}

TEST_F(UnInstallerTest, RecursiveDeletionWalksTheTreeAndReportsFilesOnly) {
    for (const char* name : {"a.txt", "m\\x.txt", "m\\n\\y.txt", "z.txt"}) Put(Folder + name);
    // The walk is recursive and also removes Folder itself, but only files are reported, so
    // deleted ends with four paths and no folders.
    un->DeleteDirectory(Folder, true);
    // Entries come in name order; a subfolder is emptied when the walk reaches it.
    EXPECT_EQ(deleted, (std::vector<String>{Folder + "a.txt", Folder + "m\\n\\y.txt", Folder + "m\\x.txt", Folder + "z.txt"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_FALSE(Exists(Folder));
    // Deletion stops at the folder it is given, so its parent stays.
    EXPECT_TRUE(Exists("C:\\Program Files"));
    EXPECT_EQ(un->PathLabel(), Folder);
    // z.txt sorts after m, so it is the last file reached and the one the file label ends on.
    EXPECT_EQ(un->FileLabel(), Folder + "z.txt");
    EXPECT_EQ(Page()->currfile->Caption(), Folder + "z.txt") << "the last file is on screen once the walk ends";
    EXPECT_EQ(Page()->Path->Caption(), Folder);
}

TEST_F(UnInstallerTest, WhatCannotBeDeletedStaysSilently) {
    // Without Recursive a subfolder is taken as a file: reported, refused, and so the folder stays.
    Put(Folder + "a.txt");
    Put(Folder + "sub\\b.txt");
    // Without recursion, sub goes to file deletion and is reported, but it still holds b.txt, so
    // it stays and Folder stays with it.
    un->DeleteDirectory(Folder, false);
    EXPECT_EQ(deleted, (std::vector<String>{Folder + "a.txt", Folder + "sub"}));
    EXPECT_TRUE(Exists(Folder + "sub\\b.txt"));
    EXPECT_FALSE(Exists(Folder + "a.txt"));

    // A read-only file is refused by the file system: no event tells, and its folder stays.
    deleted.clear();
    Put(Folder + "sub\\c.txt");
    // The read-only attribute is what makes the later deletion of c.txt fail.
    ASSERT_EQ(FileSetAttr(Folder + "sub\\c.txt", faReadOnly), 0);
    // The recursive run reports both files of sub in name order. b.txt goes, c.txt stays, and
    // failed stays empty because that event is not raised for a file the file system refuses.
    un->DeleteDirectory(Folder, true);
    EXPECT_EQ(deleted, (std::vector<String>{Folder + "sub\\b.txt", Folder + "sub\\c.txt"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_TRUE(Exists(Folder + "sub\\c.txt"));
    EXPECT_FALSE(Exists(Folder + "sub\\b.txt"));
    EXPECT_EQ(un->FileLabel(), Folder + "sub\\c.txt") << "the labels name a file before it is deleted";
}

TEST_F(UnInstallerTest, DeleteFilesGoesInListOrderAndLabelsEachAfterwards) {
    Put("C:\\A\\one.txt");
    Put("C:\\B\\two.txt");
    TStringList files;
    files.Add("C:\\B\\two.txt");
    files.Add("C:\\A\\missing.txt");
    files.Add("C:\\A\\one.txt");
    // Each entry is reported in list order, even the missing one. The labels follow the last entry
    // handled, so the path label ends as that entry's folder, with a trailing backslash.
    un->DeleteFiles(&files);
    EXPECT_EQ(deleted, (std::vector<String>{"C:\\B\\two.txt", "C:\\A\\missing.txt", "C:\\A\\one.txt"}));
    EXPECT_FALSE(Exists("C:\\A\\one.txt"));
    EXPECT_FALSE(Exists("C:\\B\\two.txt"));
    EXPECT_EQ(un->PathLabel(), "C:\\A\\");
    EXPECT_EQ(un->FileLabel(), "C:\\A\\one.txt");
}

TEST_F(UnInstallerTest, FoldersOutsideThePackAreRefusedWhole) {
    Put("C:\\WINDOWS\\win.ini");
    Put("C:\\Program Files\\Other\\keep.txt");
    Put("C:\\WINDOWS\\Start Menu\\Programs\\Other\\keep.lnk");
    std::filesystem::create_directories(Root() + "/cwd/a/b");
    // The working directory sits two levels below cwd, so a relative value such as ..\\.. would
    // reach cwd/keep.txt if it were followed.
    ASSERT_EQ(chdir((Root() + "/cwd/a/b").c_str()), 0);
    Put(Root() + "/cwd/keep.txt");
    // The values are relative paths, bare names, drive roots, system folders, the parent of the
    // pack, and paths that climb out of the pack through dot segments.
    const char* hostile[] = {
        "",
        "..\\..",
        "keep",
        "C:",
        "C:\\",
        "C:\\WINDOWS",
        "C:\\WINDOWS\\Start Menu\\Programs\\",
        "C:\\Program Files",
        "C:\\Program Files\\KA Pack\\..\\Other",
        "C:\\Program Files\\.\\Other",
    };
    for (const char* folder : hostile) {
        SCOPED_TRACE(folder);
        failed.clear();
        // Each refusal is checked against a snapshot of all of drive C:, and the path must come
        // back through the failed event exactly as it was given.
        std::vector<String> before = DriveContents();
        un->DeleteDirectory(folder, true);
        EXPECT_EQ(DriveContents(), before);
        EXPECT_EQ(failed, std::vector<String>{folder}) << "a refused folder is reported";
    }
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(Exists(Root() + "/cwd/keep.txt"));
    // DeletableFolder must also reject the folders holding the test's own tree, the prefix, drive
    // C: and the home folder (or / when HOME is unset), each converted to its Windows form.
    for (const String& host : {Root(), PrefixDir(), DriveC(), String(std::getenv("HOME") ? std::getenv("HOME") : "/")}) {
        SCOPED_TRACE(host);
        EXPECT_FALSE(TKAUnInstaller::DeletableFolder(WindowsPath(host)));
    }
}

TEST_F(UnInstallerTest, LinksAreDeletedAsLinksAndNeverFollowed) {
    std::filesystem::create_directories(Root() + "/outside/deep");
    Put(Root() + "/outside/deep/keep.txt");
    Put(Folder + "own.txt");
    // One link leads to a folder outside the prefix and the other to a file there; a walk that
    // followed either would delete keep.txt.
    std::filesystem::create_symlink(Root() + "/outside", HostPath(Folder) + "/inner");
    std::filesystem::create_symlink(Root() + "/outside/deep/keep.txt", HostPath(Folder) + "/file");
    un->DeleteDirectory(Folder, true);
    EXPECT_FALSE(Exists(Folder)) << "the links went with the folder";
    EXPECT_TRUE(Exists(Root() + "/outside/deep/keep.txt"));

    // The folder itself a link: only the link goes.
    std::filesystem::create_directories(HostPath("C:\\Program Files"));
    std::filesystem::create_symlink(Root() + "/outside", HostPath("C:\\Program Files") + "/Pack Link");
    // The requested folder is itself a link, so the link is removed and its target is left alone.
    un->DeleteDirectory("C:\\Program Files\\Pack Link\\", true);
    EXPECT_FALSE(Exists("C:\\Program Files\\Pack Link"));
    EXPECT_TRUE(Exists(Root() + "/outside/deep/keep.txt"));

    // A link on the way to the folder: deleting below it would reach outside.
    std::filesystem::create_symlink(Root() + "/outside", HostPath("C:\\Program Files") + "/Via");
    failed.clear();
    // Via is a link on the way to deep, so the request is refused and reported with the path
    // exactly as given.
    un->DeleteDirectory("C:\\Program Files\\Via\\deep", true);
    EXPECT_TRUE(Exists(Root() + "/outside/deep/keep.txt"));
    EXPECT_EQ(failed, std::vector<String>{"C:\\Program Files\\Via\\deep"});
}

// What an event handler (or anyone) changes while the walk runs cannot send it outside the prefix.
TEST_F(UnInstallerTest, FoldersSwappedOrMovedOutDuringTheWalkAreNotFollowed) {
    namespace fs = std::filesystem;
    fs::create_directories(Root() + "/outside");
    Put(Root() + "/outside/x.txt");
    // a.txt sorts before m and s, so its handler runs before the walk enters either of them.
    for (const char* name : {"a.txt", "m\\x.txt", "s\\one.txt", "s\\two.txt"}) Put(Folder + name);
    String base = HostPath(Folder);
    un->SetOnDeleteFile([&](TObject*, const String& path) {
        deleted.push_back(path);
        // Before the walk reaches m, m becomes a link to outside; inside s, s moves outside.
        if (path == Folder + "a.txt") {
            // m is moved away whole, so it can be checked afterwards that its contents were
            // untouched.
            fs::rename(base + "/m", Root() + "/m-away");
            fs::create_symlink(Root() + "/outside", base + "/m");
        }
        // s moves while the walk is already inside it, so deleting two.txt by its old relative
        // place must not reach the moved copy.
        if (path == Folder + "s\\one.txt") fs::rename(base + "/s", Root() + "/s-away");
    });
    un->DeleteDirectory(Folder, true);
    EXPECT_TRUE(Exists(Root() + "/outside/x.txt"));
    EXPECT_TRUE(Exists(Root() + "/m-away/x.txt"));
    EXPECT_TRUE(Exists(Root() + "/s-away/one.txt"));
    EXPECT_TRUE(Exists(Root() + "/s-away/two.txt"));
    EXPECT_FALSE(Exists(Folder + "m")) << "the link went as a link";
    // Both files of s end in failed, even though one.txt was reported through the delete event
    // before it was moved.
    EXPECT_EQ(failed, (std::vector<String>{Folder + "s\\one.txt", Folder + "s\\two.txt"}));
}

TEST_F(UnInstallerTest, FinishPressedWhileTheWorkRunsDoesNotStartItAgain) {
    for (int i = 0; i < 5; ++i) Put(Folder + "f" + IntToStr(i));
    int runs = 0;
    un->SetOnFinishClick([&](TObject*) {
        ++runs;
        // The deletion starts from inside the Finish handler itself.
        un->DeleteDirectory(Folder, true);
    });
    // Every deleted file clicks Finish again while the walk runs; runs stays at 1, so those clicks
    // do not re-enter the handler.
    un->SetOnDeleteFile([&](TObject*, const String&) { gui::Click(Page()->KAButton2); });
    un->Execute();
    gui::Settle();
    gui::Click(Page()->KAButton2);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(Exists(Folder));
    gui::Click(Page()->KAButton2);
    // After the walk the button still fires Finish, because Terminate was never called.
    EXPECT_EQ(runs, 2) << "once the work is over, Finish works again";
}

TEST_F(UnInstallerTest, LabelsRepaintAtMostOnceAFrame) {
    // 60 files at 4 ms each cover 240 ms of virtual clock, which at 16 ms a frame is 15 frames.
    // The bounds allow a slack of two captions or four presents around that figure.
    const int files = 60, msPerFile = 4;
    for (int i = 0; i < files; ++i) Put(Folder + "f" + IntToStr(100 + i));
    un->Execute();
    gui::Settle();
    int captions = 0;
    String last;
    // Each file takes a few milliseconds; count how often the file shown on the page changes.
    un->SetOnDeleteFile([&](TObject*, const String&) {
        // The virtual clock moves only here, so frame timing depends on how many files have been
        // handled, never on real time.
        gui::Headless().VirtualClock().Advance(msPerFile);
        if (Page()->currfile->Caption() != last) {
            last = Page()->currfile->Caption();
            ++captions;
        }
    });
    // Only the presents made during the walk are counted.
    int presents = gui::Headless().Presents();
    un->DeleteDirectory(Folder, true);
    EXPECT_LE(captions, files * msPerFile / 16 + 2);
    EXPECT_GE(captions, files * msPerFile / 16 - 2) << "the labels still follow the walk";
    EXPECT_LE(gui::Headless().Presents() - presents, files * msPerFile / 16 + 4);
    // f159 is the last of f100 to f159, so the final file must be on screen even though it arrived
    // between frames.
    EXPECT_EQ(Page()->currfile->Caption(), Folder + "f159");
}

}  // namespace
