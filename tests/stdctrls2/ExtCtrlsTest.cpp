// Bevels, panels, group boxes, the radio group, the splitter and the image.
#include "Fixture.h"
#include "ui/ExtCtrls.h"

namespace {

using ExtCtrlsTest = FormTest;

TEST_F(ExtCtrlsTest, BevelAndPanelEdgesUseTheThreeDColours) {
    auto* bevel = Add<TBevel>(form, 10, 10, 50, 30);
    auto* panel = Add<TPanel>(form, 100, 10, 80, 40);
    panel->SetBevelInner(bvLowered);
    panel->SetBevelWidth(2);
    form->Show();
    // The default bevel is lowered: shadow on the top-left edge, highlight on the bottom-right.
    // bsRaised swaps them.
    EXPECT_PIXEL(bevel, 0, 0, clBtnShadow);
    EXPECT_PIXEL(bevel, 49, 29, clBtnHighlight);
    bevel->SetStyle(bsRaised);
    EXPECT_PIXEL(bevel, 0, 0, clBtnHighlight);
    // Outer raised bevel of two pixels, then the inner lowered one.
    EXPECT_PIXEL(panel, 1, 1, clBtnHighlight);
    EXPECT_PIXEL(panel, 78, 38, clBtnShadow);
    EXPECT_PIXEL(panel, 2, 2, clBtnShadow);
    EXPECT_PIXEL(panel, 77, 37, clBtnHighlight);
    EXPECT_PIXEL(panel, 40, 5, clBtnFace);
}

TEST_F(ExtCtrlsTest, AlignedChildrenKeepInsideBevelsBorderAndCaption) {
    struct Case {
        TPanelBevel outer, inner;
        int bevelWidth, borderWidth, inset;
    };
    // The inset is each bevel's width for a bevel that is not bvNone, plus the border width. The
    // second case gives 2 + 2 + 0 = 4, the third 0 + 0 + 3 = 3, and the fourth 1 + 1 + 2 = 4.
    for (Case c : {Case{bvRaised, bvNone, 1, 0, 1}, Case{bvRaised, bvLowered, 2, 0, 4}, Case{bvNone, bvNone, 1, 3, 3},
                   Case{bvLowered, bvRaised, 1, 2, 4}}) {
        auto* panel = Add<TPanel>(form, 0, 0, 100, 60);
        panel->SetBevelOuter(c.outer);
        panel->SetBevelInner(c.inner);
        panel->SetBevelWidth(c.bevelWidth);
        panel->SetBorderWidth(c.borderWidth);
        auto* child = Add<TPanel>(panel, 0, 0, 10, 10);
        child->SetAlign(alClient);
        EXPECT_EQ(child->BoundsRect(), Rect(c.inset, c.inset, 100 - c.inset, 60 - c.inset)) << c.bevelWidth << c.borderWidth;
        // Deleting the panel also removes its child before the next case adds new ones.
        delete panel;
    }
    auto* box = Add<TGroupBox>(form, 0, 0, 120, 80);
    box->SetCaption("Group");
    auto* inside = Add<TPanel>(box, 0, 0, 10, 10);
    inside->SetAlign(alClient);
    // A group box keeps its client area below the caption and 2 pixels in from the left.
    EXPECT_GT(inside->Top(), 12) << "below the caption";
    EXPECT_EQ(inside->Left(), 2);
}

TEST_F(ExtCtrlsTest, RadioGroupTracksItsCheckedButton) {
    auto* group = Add<TRadioGroup>(form, 10, 10, 150, 100);
    int clicks = 0;
    group->SetOnClick([&](TObject*) { ++clicks; });
    EXPECT_EQ(group->ItemIndex(), -1);
    // Each line of Items becomes one button. Adding them does not choose one.
    group->Items()->SetText("First\nSecond\nThird\n");
    form->Show();
    EXPECT_EQ(group->ItemIndex(), -1) << "nothing is chosen until someone chooses";
    gui::Click(group->Buttons(1), 5, 5);
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
    // Down moves the focus to the next button, and the new focus also checks it.
    gui::PressKey(group->Buttons(1), VK_DOWN);
    EXPECT_EQ(group->ItemIndex(), 2) << "arriving by arrow key checks the button";
    EXPECT_TRUE(group->Buttons(2)->Focused());
    group->SetItemIndex(7);
    EXPECT_EQ(group->ItemIndex(), 2) << "out of range keeps to the last";
    // Removing the checked last item leaves index 1, and clearing the items leaves -1.
    group->Items()->Delete(2);
    EXPECT_EQ(group->ItemIndex(), 1);
    group->Items()->Clear();
    EXPECT_EQ(group->ItemIndex(), -1);
}

TEST_F(ExtCtrlsTest, SplitterDragResizesItsNeighbourWithinLimits) {
    auto* left = Add<TPanel>(form, 0, 0, 100, 50);
    left->SetAlign(alLeft);
    auto* splitter = Add<TSplitter>(form, 100, 0, 3, 50);
    auto* rest = Add<TPanel>(form, 103, 0, 50, 50);
    rest->SetAlign(alClient);
    int moved = 0;
    splitter->SetOnMoved([&](TObject*) { ++moved; });
    form->Show();
    // Taken after Show, since the alignment rules fix the final widths against it.
    int clientWidth = form->ClientWidth();
    // The splitter captures the pointer, so the rest of the drag may happen anywhere on the form.
    auto drag = [&](int dx) {
        // x is the form coordinate of the point pressed, one pixel into the splitter, so x + dx is
        // where the drag releases.
        int x = splitter->Left() + 1;
        gui::MoveMouseTo(splitter, 1, 10);
        gui::MouseDown(splitter, 1, 10);
        gui::MoveMouseTo(form, x + dx, 10);
        gui::MouseUp(form, x + dx, 10);
    };
    // A drag of 50 pixels moves the splitter from 100 to 150, and the left panel grows to match.
    // OnMoved fires once.
    drag(50);
    EXPECT_EQ(left->Width(), 150);
    EXPECT_EQ(splitter->Left(), 150);
    EXPECT_EQ(moved, 1);
    // A drag far left stops when the left panel is 30 wide.
    drag(-500);
    EXPECT_EQ(left->Width(), 30) << "MinSize";
    // A drag far right stops when the client panel is 30 wide. That leaves the form width minus
    // the splitter's 3 and those 30 for the left panel.
    drag(2000);
    EXPECT_EQ(left->Width(), clientWidth - 3 - 30) << "the far side keeps MinSize";
    EXPECT_EQ(rest->Width(), 30);
}

TEST_F(ExtCtrlsTest, ImageSizesPlacesAndStretchesItsPicture) {
    auto* image = Add<TImage>(form, 10, 10, 60, 40);
    TBitmap red;
    red.SetSize(20, 10);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(Rect(0, 0, 20, 10));
    // A 20 by 10 red bitmap goes into an image of 60 by 40. The picture is drawn at the top left,
    // so x 25 is outside it.
    image->Picture()->Assign(&red);
    form->Show();
    EXPECT_PIXEL(image, 0, 0, clRed);
    EXPECT_NE(gui::PixelAt(image, 25, 5), ColorToRGB(clRed));
    // Centred, it starts at ((60 - 20) / 2, (40 - 10) / 2) = (20, 15), so (19, 15) is outside it.
    image->SetCenter(true);
    EXPECT_PIXEL(image, 20, 15, clRed);
    EXPECT_NE(gui::PixelAt(image, 19, 15), ColorToRGB(clRed));
    image->SetStretch(true);
    EXPECT_PIXEL(image, 59, 39, clRed);
    // AutoSize shrinks the image to the picture's own 20 by 10.
    image->SetAutoSize(true);
    EXPECT_EQ(image->Width(), 20);
    EXPECT_EQ(image->Height(), 10);
}

TEST_F(ExtCtrlsTest, ImageCanvasDrawsOnItsBitmapAndRefusesOtherGraphics) {
    auto* image = Add<TImage>(form, 10, 10, 30, 20);
    form->Show();
    // Reading the canvas of an empty picture is what creates the bitmap.
    image->Canvas()->Pixels(0, 0);
    image->Canvas()->SetPixels(3, 4, clBlue);
    ASSERT_NE(image->Picture()->Bitmap(), nullptr);
    EXPECT_EQ(image->Picture()->Width(), 30) << "an empty picture becomes a bitmap of the image's size";
    EXPECT_PIXEL(image, 3, 4, clBlue);
    TIcon icon;
    icon.SetHandle(CreateFileKindIcon("a.txt"));
    image->Picture()->SetIcon(&icon);
    // Once the picture holds an icon, asking for the canvas raises EInvalidOperation.
    EXPECT_THROW(image->Canvas(), EInvalidOperation);
}

}  // namespace
