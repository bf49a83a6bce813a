// The file, colour and directory dialogs, used through their forms and answered by their hooks.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include "Fixture.h"
#include "platform/FileSys.h"
#include "ui/Dialogs.h"
#include "ui/FileDialogs.h"

namespace {

// Each test gets its own folder under /tmp from mkdtemp. The C: prefix is mapped onto it, and the
// Docs tree of five files is written there. TearDown restores the current directory, drops the
// prefix and removes the folder.
class DialogsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        char pattern[] = "/tmp/ka-dialogs-XXXXXX";
        root_ = mkdtemp(pattern);
        SetPrefixDir(root_);
        EnsurePrefix();
        for (const char* file : {"Docs\\a.txt", "Docs\\b.txt", "Docs\\c.bmp", "Docs\\Sub\\inner.txt", "Docs\\Sub\\Deep\\x.txt"})
            Write(String("C:\\") + file);
        saved_ = GetCurrentDir();
    }
    void TearDown() override {
        SetCurrentDir(saved_);
        SetPrefixDir("");
        std::filesystem::remove_all(root_);
        FormTest::TearDown();
    }
    // Creates the host folders for a C: path, then writes a one-byte file there.
    static void Write(const String& path) {
        std::filesystem::create_directories(std::filesystem::path(HostPath(ExtractFileDir(path))));
        std::ofstream(HostPath(ExtractFileDir(path)) + "/" + ExtractFileName(path)) << "x";
    }
    template <class F>
    static F* As(TCustomForm* form) {
        // A form of another type fails the test but still returns null to the caller.
        auto* typed = dynamic_cast<F*>(form);
        EXPECT_NE(typed, nullptr);
        return typed;
    }
    static std::vector<String> Captions(TListView* list) {
        std::vector<String> captions;
        for (int i = 0; i < list->Items()->Count(); ++i) captions.push_back(list->Items()->Item(i)->Caption());
        return captions;
    }
    static TPoint Centre(TListView* list, const String& caption) {
        for (int i = 0; i < list->Items()->Count(); ++i)
            if (list->Items()->Item(i)->Caption() == caption) {
                TRect r = list->ItemRect(list->Items()->Item(i));
                // 26 pixels in from the item's left edge, on its vertical middle.
                return {r.Left + 26, (r.Top + r.Bottom) / 2};
            }
        ADD_FAILURE() << caption << " not listed";
        return {};
    }

    // The button of a form whose caption is caption; nullptr when none.
    static TControl* FindButton(TWinControl* parent, const String& caption) {
        // Walks the controls depth-first through every windowed child. Only a TButton whose
        // caption matches exactly is returned.
        for (int i = 0; i < parent->ControlCount(); ++i) {
            TControl* c = parent->Controls(i);
            if (dynamic_cast<TButton*>(c) && c->Caption() == caption) return c;
            if (auto* w = dynamic_cast<TWinControl*>(c))
                if (TControl* found = FindButton(w, caption)) return found;
        }
        return nullptr;
    }

    String root_, saved_;
};

TEST_F(DialogsTest, OpenDialogBrowsesFoldersFiltersAndTakesTheTypedName) {
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir("C:\\Docs");
    dialog.SetFilter("Text files (*.txt)|*.txt|All files|*.*");
    dialog.SetDefaultExt("txt");
    gui::AnswerModal([&](TCustomForm* f) {
        auto* form = As<TFileDialogForm>(f);
        EXPECT_EQ(form->Caption(), "Open");
        EXPECT_FALSE(form->ReadOnlyCheck->Visible()) << "ofHideReadOnly";
        // With the *.txt filter, folders come first and c.bmp is hidden.
        EXPECT_EQ(Captions(form->FileList), (std::vector<String>{"Sub", "a.txt", "b.txt"}));
        TPoint sub = Centre(form->FileList, "Sub");
        gui::DoubleClick(form->FileList, sub.X, sub.Y);
        EXPECT_EQ(form->Folder(), "C:\\Docs\\Sub");
        EXPECT_EQ(Captions(form->FileList), (std::vector<String>{"Deep", "inner.txt"}));
        gui::Click(form->UpButton);
        EXPECT_EQ(form->Folder(), "C:\\Docs");
        // Picking the second filter lists c.bmp too. FilterIndex reads back as 2 because it counts
        // from 1.
        form->FilterCombo->Pick(1);
        EXPECT_EQ(Captions(form->FileList), (std::vector<String>{"Sub", "a.txt", "b.txt", "c.bmp"}));
        TPoint b = Centre(form->FileList, "b.txt");
        gui::Click(form->FileList, b.X, b.Y);
        EXPECT_EQ(form->FileNameEdit->Text(), "b.txt");
        form->FileNameEdit->SetText("");
        // Typing a bare "a" relies on DefaultExt to become a.txt in the current folder.
        gui::TypeText(form->FileNameEdit, "a");
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "C:\\Docs\\a.txt") << "the default extension is added";
    EXPECT_EQ(dialog.Files()->Text(), "C:\\Docs\\a.txt\r\n");
    EXPECT_EQ(dialog.FilterIndex(), 2);
    // The current directory follows the chosen folder because ofNoChangeDir is not among the
    // options.
    EXPECT_EQ(GetCurrentDir(), "C:\\Docs");
}

TEST_F(DialogsTest, OpenDialogChoosesSeveralFilesAndRefusesAMissingOne) {
    TOpenDialog dialog(nullptr);
    dialog.SetInitialDir("C:\\Docs");
    // These options replace the defaults, so the read-only check box appears.
    dialog.SetOptions({ofAllowMultiSelect, ofFileMustExist, ofNoChangeDir});
    gui::AnswerModal([&](TCustomForm* f) {
        auto* form = As<TFileDialogForm>(f);
        EXPECT_TRUE(form->ReadOnlyCheck->Visible());
        form->FileNameEdit->SetText("missing.txt");
        String refused;
        // The nested answer closes the message box that ofFileMustExist raises for missing.txt.
        // The dialog stays open afterwards.
        gui::AnswerModal([&](TCustomForm* box) {
            refused = box->Caption();
            box->SetModalResult(mrOk);
        });
        gui::Click(form->OkButton);
        EXPECT_EQ(refused, "Open") << "a message box said the file is not there";
        EXPECT_TRUE(form->Visible());
        TPoint a = Centre(form->FileList, "a.txt"), c = Centre(form->FileList, "c.bmp");
        gui::Click(form->FileList, a.X, a.Y);
        // Shift-click from a.txt to c.bmp selects three files, and the name edit lists them
        // quoted.
        gui::Click(form->FileList, c.X, c.Y, TShiftState{ssShift});
        EXPECT_EQ(form->FileNameEdit->Text(), "\"a.txt\" \"b.txt\" \"c.bmp\"");
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "C:\\Docs\\a.txt");
    EXPECT_EQ(dialog.Files()->Count(), 3);
    EXPECT_EQ((*dialog.Files())[2], "C:\\Docs\\c.bmp");
    EXPECT_NE(GetCurrentDir(), "C:\\Docs") << "ofNoChangeDir";
}

TEST_F(DialogsTest, CancelledDialogsAndHooksAnswerWithoutAForm) {
    TOpenDialog dialog(nullptr);
    dialog.SetFileName("C:\\Docs\\b.txt");
    gui::AnswerModal([](TCustomForm* f) {
        EXPECT_EQ(As<TFileDialogForm>(f)->FileNameEdit->Text(), "b.txt");
        // Cancel makes Execute return false and leaves FileName as it was before.
        gui::Click(As<TFileDialogForm>(f)->CancelButton);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "C:\\Docs\\b.txt");
    // The hook answers Execute without showing a form. It is cleared afterwards so that later
    // dialogs show theirs.
    TOpenDialog::TestHook = [](TOpenDialog* d) {
        d->SetFileName("C:\\hooked.txt");
        return true;
    };
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "C:\\hooked.txt");
    TOpenDialog::TestHook = nullptr;
}

TEST_F(DialogsTest, PictureDialogPreviewsTheChosenPicture) {
    TBitmap picture;
    picture.SetSize(300, 150);
    picture.SaveToFile("C:\\Docs\\wide.bmp");
    TOpenPictureDialog dialog(nullptr);
    dialog.SetInitialDir("C:\\Docs");
    EXPECT_EQ(dialog.Filter(), GraphicFilter());
    gui::AnswerModal([&](TCustomForm* f) {
        auto* form = As<TFileDialogForm>(f);
        ASSERT_NE(form->Preview, nullptr);
        std::vector<String> listed = Captions(form->FileList);
        EXPECT_EQ(std::count(listed.begin(), listed.end(), "a.txt"), 0) << "pictures only";
        TPoint p = Centre(form->FileList, "wide.bmp");
        gui::Click(form->FileList, p.X, p.Y);
        EXPECT_EQ(form->PreviewInfo->Caption(), "300 x 150");
        // The 300 by 150 picture is scaled into a 136-pixel box. Keeping its 2:1 ratio gives 136
        // by 68.
        EXPECT_EQ(form->Preview->Width(), 136) << "shrunk to the box";
        EXPECT_EQ(form->Preview->Height(), 68) << "keeping its proportions";
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "C:\\Docs\\wide.bmp");
}

TEST_F(DialogsTest, ColorDialogPicksASwatchOrTypedValues) {
    TColorDialog dialog(nullptr);
    dialog.SetColor(clRed);
    gui::AnswerModal([&](TCustomForm* f) {
        auto* form = As<TColorDialogForm>(f);
        EXPECT_EQ(form->BasicColors->Colors()[size_t(form->BasicColors->Selected())], clRed) << "starts at the colour";
        EXPECT_EQ(form->RedEdit->Text(), "255");
        // Cell 26 of the basic grid is expected to be clGreen, i.e. RGB(0, 128, 0). Typing 64 into
        // blue then gives RGB(0, 128, 64).
        TRect cell = form->BasicColors->CellRect(26);
        gui::Click(form->BasicColors, cell.Left + 5, cell.Top + 5);
        EXPECT_EQ(form->Current(), clGreen);
        form->BlueEdit->SetText("64");
        gui::Click(form->AddCustomButton);
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Color(), RGB(0, 128, 64));
    // The custom colour is saved as ColorA in hex red, green, blue: 00, 80 (128) and 40 (64).
    EXPECT_EQ(dialog.CustomColors()->Values("ColorA"), "008040");
    gui::AnswerModal([](TCustomForm* f) {
        EXPECT_EQ(As<TColorDialogForm>(f)->CustomGrid->Colors()[0], RGB(0, 128, 64)) << "custom colours come back";
        // Closing without OK makes Execute return false.
        f->Close();
    });
    EXPECT_FALSE(dialog.Execute());
}

TEST_F(DialogsTest, ClassicDirectoryDialogCreatesATypedFolder) {
    String dir = "C:\\Docs";
    gui::AnswerModal([](TCustomForm* f) {
        auto* form = As<TSelectDirForm>(f);
        EXPECT_FALSE(form->HelpButton->Visible()) << "help context 0";
        EXPECT_EQ(form->DirEdit->Text(), "C:\\Docs");
        // A help context of 0 hides the help button.
        EXPECT_EQ(form->DirList->Items()->Count(), 3) << "c:\\, Docs and its folder Sub";
        // The relative name is joined to the current C:\Docs, and sdPerformCreate makes the
        // folder.
        form->DirEdit->SetText("Made\\Here");
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(SelectDirectory(dir, {sdAllowCreate, sdPerformCreate}, 0));
    EXPECT_EQ(dir, "C:\\Docs\\Made\\Here");
    EXPECT_TRUE(DirectoryExists("C:\\Docs\\Made\\Here"));
}

TEST_F(DialogsTest, ClassicDirectoryDialogRefusesOrAsksAboutAMissingFolder) {
    struct Case {
        TSelectDirOpts options;
        const char* answer;  // the message box button pressed, "" when none should come
        bool accepted, created;
    };
    // With no options, a missing folder is refused with a message box answered "OK". With a prompt
    // answered "&No", it is refused too. sdAllowCreate alone accepts it without a box and without
    // creating it. Prompt plus sdPerformCreate answered "&Yes" creates it.
    for (Case c : {Case{{}, "OK", false, false}, Case{{sdAllowCreate, sdPrompt}, "&No", false, false},
                   Case{{sdAllowCreate}, "", true, false},
                   Case{{sdAllowCreate, sdPrompt, sdPerformCreate}, "&Yes", true, true}}) {
        String dir = "C:\\Docs", asked;
        gui::AnswerModal([&](TCustomForm* f) {
            auto* form = As<TSelectDirForm>(f);
            EXPECT_TRUE(form->HelpButton->Visible()) << "help context 7";
            form->DirEdit->SetText("C:\\New");
            // The message box above the dialog takes the click, as a person answers it.
            gui::AnswerModal([&](TCustomForm* box) {
                asked = c.answer;
                // asked records the answer only when a box appears, so it stays "" in the case
                // where none should come.
                if (TControl* button = FindButton(box, c.answer)) gui::Click(button);
            });
            gui::Click(form->OkButton);
            // After a refusal the dialog is still open, and Cancel closes it.
            if (form->ModalResult() == mrNone) gui::Click(form->CancelButton);
        });
        EXPECT_EQ(SelectDirectory(dir, c.options, 7), c.accepted) << c.options.Bits();
        EXPECT_EQ(asked, c.answer) << c.options.Bits();
        EXPECT_EQ(DirectoryExists("C:\\New"), c.created) << c.options.Bits();
        EXPECT_EQ(dir, c.accepted ? "C:\\New" : "C:\\Docs");
        // In the case without a box, the inner answer is never used, so the hook is cleared before
        // the next case.
        Application->SetModalHook(nullptr);
    }
}

TEST_F(DialogsTest, ClassicDirectoryDialogOpensFoldersFromItsList) {
    String dir = "C:\\Docs";
    gui::AnswerModal([](TCustomForm* f) {
        auto* form = As<TSelectDirForm>(f);
        // The list holds c:\, Docs and Sub, so item 2 is Sub.
        form->DirList->Items()->Item(2)->SetSelected(true);
        gui::PressKey(form->DirList, VK_RETURN);
        EXPECT_EQ(form->Directory(), "C:\\Docs\\Sub");
        EXPECT_EQ(form->FileList->Items()->Text(), "inner.txt\r\n");
        // With the edit empty, OK returns the folder the list has opened.
        form->DirEdit->SetText("");
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(SelectDirectory(dir, {}, 0));
    EXPECT_EQ(dir, "C:\\Docs\\Sub");
    // The hook answers SelectDirectory without showing a form. It is cleared afterwards so that
    // later calls show theirs.
    SelectDirectoryHook = [](String& d, TSelectDirOpts, int) {
        d = "C:\\Hooked";
        return true;
    };
    EXPECT_TRUE(SelectDirectory(dir, {}, 0));
    EXPECT_EQ(dir, "C:\\Hooked");
    SelectDirectoryHook = nullptr;
}

TEST_F(DialogsTest, FolderBrowserStaysUnderItsRoot) {
    String dir = "left over";
    gui::AnswerModal([](TCustomForm* f) {
        auto* form = As<TBrowseFolderForm>(f);
        EXPECT_EQ(form->Instruction->Caption(), "Pick one");
        TTreeNode* top = form->FolderTree->Items()->GetFirstNode();
        EXPECT_EQ(form->PathOf(top), "C:\\Docs");
        // The given root is the only top node, and it has the single child Sub.
        EXPECT_EQ(form->FolderTree->Items()->RootCount(), 1) << "nothing above the root";
        ASSERT_EQ(top->Count(), 1);
        // Expanding Sub loads its child Deep.
        top->Item(0)->Expand(false);
        EXPECT_EQ(top->Item(0)->Item(0)->Text(), "Deep");
        top->Item(0)->Item(0)->SetSelected(true);
        gui::Click(form->OkButton);
    });
    ASSERT_TRUE(SelectDirectory("Pick one", "C:\\Docs", dir));
    EXPECT_EQ(dir, "C:\\Docs\\Sub\\Deep");
    gui::AnswerModal([](TCustomForm* f) {
        auto* form = As<TBrowseFolderForm>(f);
        // With an empty root, the tree starts at "My Computer", which cannot be chosen.
        EXPECT_EQ(form->FolderTree->Items()->GetFirstNode()->Text(), "My Computer");
        EXPECT_FALSE(form->OkButton->Enabled()) << "the computer is no folder";
        gui::Click(form->CancelButton);
    });
    EXPECT_FALSE(SelectDirectory("Pick one", "", dir));
    EXPECT_EQ(dir, "") << "cleared before the dialog opens";
}

}  // namespace
