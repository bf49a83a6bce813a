// One of each control on a form, rendered to PNG for a person to look at; its key pixels checked.
#include <filesystem>
#include "Fixture.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"
#include "ui/Gauges.h"
#include "ui/Menus.h"
#include "ui/StdCtrls.h"

namespace {

class ShowcaseTest : public FormTest {};

// The form is enlarged to 620 by 470 to fit one control of each kind, and many are given a
// non-default state so the saved image shows it.
TEST_F(ShowcaseTest, OneOfEachRendersToPng) {
    form->SetBounds(40, 40, 620, 470);
    form->SetCaption("Standard controls");
    auto* pages = Add<TPageControl>(form, 8, 8, 300, 200);
    pages->SetHotTrack(true);
    TTabSheet* first = nullptr;
    // Three sheets are created, and only the first is kept as the parent of the container
    // controls.
    for (const char* caption : {"Containers", "Second", "Third"}) {
        auto* sheet = new TTabSheet(form);
        sheet->SetCaption(caption);
        sheet->SetPageControl(pages);
        if (!first) first = sheet;
    }
    auto* panel = Add<TPanel>(first, 8, 8, 130, 50);
    panel->SetCaption("Panel");
    panel->SetBevelInner(bvLowered);
    auto* group = Add<TGroupBox>(first, 146, 4, 136, 70);
    group->SetCaption("Group box");
    Add<TBevel>(group, 10, 22, 110, 36)->SetShape(bsFrame);
    auto* radios = Add<TRadioGroup>(first, 8, 78, 274, 80);
    radios->SetCaption("Radio group");
    radios->SetColumns(2);
    // Four lines of text become four radio buttons laid out in two columns. Index 1 selects "Two".
    radios->Items()->SetText("One\nTwo\nThree\nFour\n");
    radios->SetItemIndex(1);

    auto* tree = Add<TTreeView>(form, 316, 8, 140, 200);
    TTreeNode* root = tree->Items()->Add(nullptr, "Programs");
    for (const char* name : {"Accessories", "Games", "StartUp"}) tree->Items()->AddChild(root, name);
    // root->Item(0) is Accessories, so System Tools becomes a grandchild of Programs.
    tree->Items()->AddChild(root->Item(0), "System Tools");
    tree->Items()->Add(root, "Documents");
    root->Expand(false);
    tree->SetSelected(root->Item(1));

    auto* list = Add<TListView>(form, 464, 8, 140, 200);
    list->SetViewStyle(vsReport);
    list->SetCheckboxes(true);
    for (const char* caption : {"Name", "Size"}) list->Columns()->Add()->SetCaption(caption);
    for (const char* caption : {"Help file", "Examples", "Tips"}) {
        TListItem* item = list->Items()->Add();
        item->SetCaption(caption);
        item->SubItems()->Add("12 KB");
        // Every item is checked except Examples, the only caption starting with 'E'. Item 0, Help
        // file, is therefore checked, which the pixel count below relies on.
        item->SetChecked(caption[0] != 'E');
    }
    list->Items()->Item(1)->SetSelected(true);

    auto* icons = Add<TListView>(form, 8, 216, 300, 110);
    icons->SetViewStyle(vsList);
    // Twelve short entries in list style, enough to fill more than one column of the 300-by-110
    // view.
    for (int i = 0; i < 12; ++i) icons->Items()->Add()->SetCaption("Entry " + IntToStr(i + 1));

    auto* gauge = Add<TGauge>(form, 316, 216, 288, 22);
    gauge->SetProgress(40);
    auto* pie = Add<TGauge>(form, 316, 246, 80, 80);
    pie->SetKind(gkPie);
    pie->SetProgress(70);
    pie->SetForeColor(clNavy);
    auto* image = Add<TImage>(form, 404, 246, 80, 80);
    image->Canvas()->Brush()->SetColor(clTeal);
    image->Canvas()->Ellipse(4, 4, 76, 76);
    auto* paintBox = Add<TPaintBox>(form, 492, 246, 112, 80);
    // The handler draws into the paint box's canvas each time the box is painted. It captures the
    // pointer, which stays valid because the form owns the box.
    paintBox->SetOnPaint([paintBox](TObject*) {
        paintBox->Canvas()->Brush()->SetColor(clYellow);
        paintBox->Canvas()->Rectangle(0, 0, 112, 80);
        paintBox->Canvas()->TextOut(8, 30, "Paint box");
    });

    auto* bottom = Add<TPanel>(form, 8, 334, 240, 96);
    bottom->SetBevelOuter(bvLowered);
    // Inside the bottom panel, Left is aligned to the left edge with width 100. The 4-pixel red
    // splitter follows at x 100, and Right is client-aligned to take whatever room is left.
    auto* left = Add<TPanel>(bottom, 0, 0, 100, 10);
    left->SetAlign(alLeft);
    left->SetCaption("Left");
    auto* splitter = Add<TSplitter>(bottom, 100, 0, 4, 10);
    splitter->SetColor(clRed);
    auto* right = Add<TPanel>(bottom, 104, 0, 10, 10);
    right->SetAlign(alClient);
    right->SetCaption("Right");

    auto* menu = new TPopupMenu(form);
    // "-" makes a separator. Index 2 is &Recent, which gets a sub-entry, and index 3, E&xit, is
    // disabled, so the image shows a submenu arrow and a greyed entry.
    for (const char* caption : {"&Open", "-", "&Recent", "E&xit"}) {
        auto* item = new TMenuItem(form);
        item->SetCaption(caption);
        menu->Items()->Add(item);
    }
    auto* sub = new TMenuItem(form);
    sub->SetCaption("First document");
    menu->Items()->Items(2)->Add(sub);
    menu->Items()->Items(3)->SetEnabled(false);

    form->Show();
    // Client point (250,340) is just right of the bottom panel, which spans x 8..248, so the menu
    // opens beside it rather than over it.
    TPoint at = form->ClientToScreen({250, 340});
    menu->Popup(at.X, at.Y);
    TRect recent = menu->Window()->ItemRect(menu->Items()->Items(2));
    // The pointer rests inside Recent. That highlights the entry and opens its submenu, both of
    // which are checked after the screen is saved.
    gui::MoveMouseTo(menu->Window(), recent.Left + 10, recent.Top + 5);

    // The image goes to the test temporary directory, and the path is printed so a person can find
    // and look at it.
    String path = ::testing::TempDir() + "stdctrls2-showcase.png";
    gui::SaveScreen(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::printf("screen saved to %s\n", path.c_str());
    // Pixels in the window-text colour are counted across columns 4..13 of the first row, where
    // its checkbox is drawn. More than 10 of them means a tick was drawn in the box.
    TRect row = list->ItemRect(list->Items()->Item(0));
    int ticked = 0;
    for (int y = row.Top; y < row.Bottom; ++y)
        for (int x = 4; x < 14; ++x) ticked += gui::PixelAt(list, x, y) == ColorToRGB(clWindowText);
    EXPECT_GT(ticked, 10) << "a tick in the first box";
    EXPECT_PIXEL(list, 100, 150, clWindow);
    EXPECT_PIXEL(splitter, 1, 5, clRed);
    EXPECT_PIXEL(gauge, 50, 2, clBlack);
    EXPECT_PIXEL(menu->Window(), recent.Left + 2, recent.Top + 2, clHighlight) << "the entry under the pointer";
    ASSERT_NE(menu->Window()->Submenu(), nullptr);
    // The open menu levels are closed before the fixture deletes the form.
    menu->CloseMenu();
}

}  // namespace
