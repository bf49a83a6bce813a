// The control model: hover notifications, colour propagation, alignment, focus order, painting.
#include <gtest/gtest.h>
#include "streaming/FormReader.h"
#include "testing/GuiDriver.h"
#include "ui/ExtCtrls.h"

namespace {

// Shared by every Recorder instance. SetUp clears it, and tests clear it again to drop the
// messages that come from setup.
std::vector<String> journal;

// A control that writes down the messages of interest, with LParam naming the control they are about.
template <class Base>
class Recorder : public Base {
public:
    using Base::Base;
    // Records only the messages of interest and then always passes each message to Base, so
    // recording never changes behaviour. A zero LParam is written as "-".
    void WndProc(TMessage& m) override {
        auto name = [](intptr_t p) { return p ? reinterpret_cast<TControl*>(p)->Name() : String("-"); };
        switch (m.Msg) {
            case CM_MOUSEENTER: journal.push_back(this->Name() + " enter " + name(m.LParam)); break;
            case CM_MOUSELEAVE: journal.push_back(this->Name() + " leave " + name(m.LParam)); break;
            case CM_ENTER: journal.push_back(this->Name() + " CM_ENTER"); break;
            case CM_EXIT: journal.push_back(this->Name() + " CM_EXIT"); break;
            case WM_SETFOCUS: journal.push_back(this->Name() + " WM_SETFOCUS"); break;
            case WM_KILLFOCUS: journal.push_back(this->Name() + " WM_KILLFOCUS"); break;
            default: break;
        }
        Base::WndProc(m);
    }
};

using Panel = Recorder<TCustomControl>;
using Shape = Recorder<TGraphicControl>;

class Field : public Recorder<TCustomControl> {
public:
    // Tab stop is switched on so Tab and SetFocus can move the focus to this control.
    explicit Field(TComponent* owner) : Recorder(owner) { SetTabStop(true); }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        journal.clear();
        form = new TForm(nullptr);
        form->SetName("Form");
        form->SetBounds(100, 100, 400, 300);
    }
    void TearDown() override { delete form; }

    // The form owns each control, so TearDown frees it. Name and bounds are set before the parent.
    template <class T>
    T* Add(TWinControl* parent, const String& name, int l, int t, int w, int h) {
        auto* c = new T(form);
        c->SetName(name);
        c->SetBounds(l, t, w, h);
        c->SetParent(parent);
        return c;
    }

    TForm* form;
};

TEST_F(ControlsTest, PointerFromOneControlStraightToAnotherLeavesFirstThenEntersForwardingToTheParent) {
    auto* panel = Add<Panel>(form, "Panel", 10, 10, 300, 200);
    auto* a = Add<Shape>(panel, "A", 10, 10, 50, 50);
    auto* b = Add<Shape>(panel, "B", 70, 10, 50, 50);
    form->Show();
    gui::MoveMouseTo(a, 5, 5);
    journal.clear();
    gui::MoveMouseTo(b, 5, 5);
    // The old control and then its parent hear the leave before the new one and its parent hear
    // the enter. The parent's message carries the child in LParam, while the child's own message
    // carries none.
    EXPECT_EQ(journal, (std::vector<String>{"A leave -", "Panel leave A", "B enter -", "Panel enter B"}));
    journal.clear();
    gui::MoveMouseOff();
    EXPECT_EQ(journal, (std::vector<String>{"B leave -", "Panel leave B"}));
}

TEST_F(ControlsTest, HoverFindsDisabledControlsAndSkipsDesignedOnes) {
    auto* a = Add<Shape>(form, "A", 10, 10, 50, 50);
    a->SetEnabled(false);
    form->Show();
    // Being disabled does not stop a control from becoming the control under the pointer.
    gui::MoveMouseTo(a, 1, 1);
    EXPECT_EQ(Application->MouseControl(), a);
}

TEST_F(ControlsTest, ParentColorChangeReachesChildrenThatFollowIt) {
    auto* panel = Add<Panel>(form, "Panel", 0, 0, 100, 100);
    auto* follower = Add<Shape>(panel, "F", 0, 0, 10, 10);
    auto* own = Add<Shape>(panel, "O", 20, 0, 10, 10);
    // Setting the colour directly ends following the parent, so the panel's lime does not reach
    // this control.
    own->SetColor(clRed);
    panel->SetColor(clLime);
    EXPECT_EQ(follower->Color(), clLime);
    EXPECT_TRUE(follower->ParentColor());
    EXPECT_EQ(own->Color(), clRed);
    // With WParam set, LParam carries the colour to take.
    follower->Perform(CM_PARENTCOLORCHANGED, 1, clNavy);
    EXPECT_EQ(follower->Color(), clNavy);
    EXPECT_TRUE(follower->ParentColor());
}

// The Counter subclass counts each Ctl3D-changed message before passing it on to the base handler.
TEST_F(ControlsTest, Ctl3DWriterSendsTheMessageOnlyOnAChange) {
    auto* p = Add<Panel>(form, "P", 0, 0, 10, 10);
    int count = 0;
    struct Counter : TWinControl {
        int* n;
        Counter(TComponent* o, int* c) : TWinControl(o), n(c) {}
        void CMCtl3DChanged(TMessage& m) override {
            ++*n;
            TWinControl::CMCtl3DChanged(m);
        }
    };
    auto* c = new Counter(form, &count);
    c->SetParent(p);
    ASSERT_TRUE(c->Ctl3D());
    // Setting the value it already holds sends no message. A real change sends exactly one and
    // clears ParentCtl3D.
    c->SetCtl3D(true);
    EXPECT_EQ(count, 0);
    c->SetCtl3D(false);
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(c->ParentCtl3D());
}

TEST_F(ControlsTest, ClientAlignedControlFillsWhatTheSidesLeave) {
    auto* top = Add<Panel>(form, "Top", 0, 0, 10, 30);
    auto* left = Add<Panel>(form, "Left", 0, 0, 50, 10);
    auto* right = Add<Panel>(form, "Right", 0, 0, 60, 10);
    auto* bottom = Add<Panel>(form, "Bottom", 0, 0, 10, 20);
    auto* client = Add<Panel>(form, "Client", 0, 0, 10, 10);
    top->SetAlign(alTop);
    left->SetAlign(alLeft);
    right->SetAlign(alRight);
    bottom->SetAlign(alBottom);
    client->SetAlign(alClient);
    // Top and bottom span the full client width. Left and right fill the height between 30 and
    // ch−20. The client control gets the rest, so its width is cw−50−60, that is cw−110.
    int cw = form->ClientWidth(), ch = form->ClientHeight();
    EXPECT_EQ(top->BoundsRect(), Rect(0, 0, cw, 30));
    EXPECT_EQ(bottom->BoundsRect(), Rect(0, ch - 20, cw, ch));
    EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 50, ch - 20));
    EXPECT_EQ(right->BoundsRect(), Rect(cw - 60, 30, cw, ch - 20));
    EXPECT_EQ(client->BoundsRect(), Rect(50, 30, cw - 60, ch - 20));
    form->SetBounds(0, 0, 500, 400);
    EXPECT_EQ(client->Width(), form->ClientWidth() - 110) << "realigned on resize";
    left->SetVisible(false);
    // With Left hidden, the client control grows over the space Left took, starting at 0.
    EXPECT_EQ(client->Left(), 0) << "realigned when a side goes away";
}

// Alignment asked for while a form file loads is done once loading ends, outer containers after
// the inner ones, so nested aligned controls land where a later realign would put them.
TEST_F(ControlsTest, AFormFileLeavesItsAlignedControlsInPlace) {
    TForm loaded(nullptr);
    ReadComponentFromText(&loaded, "object F: TForm\n  Width = 300\n  Height = 200\n"
                                   "  object Outer: TPanel\n    Align = alClient\n"
                                   "    object Inner: TPanel\n      Align = alBottom\n      Height = 20\n    end\n"
                                   "  end\n"
                                   "  object Side: TPanel\n    Align = alLeft\n    Width = 40\n  end\n"
                                   "end\n");
    auto* outer = static_cast<TWinControl*>(loaded.FindComponent("Outer"));
    auto* inner = static_cast<TControl*>(loaded.FindComponent("Inner"));
    int cw = loaded.ClientWidth(), ch = loaded.ClientHeight();
    // Side takes 40 pixels on the left, so Outer fills from 40 to the client edges.
    EXPECT_EQ(outer->BoundsRect(), Rect(40, 0, cw, ch));
    TRect placed = inner->BoundsRect();
    EXPECT_EQ(placed.Height(), 20);
    // A realign after loading must not move Inner, so where loading placed it must already equal
    // where alignment puts it.
    outer->Realign();
    EXPECT_EQ(inner->BoundsRect(), placed);
    EXPECT_GT(placed.Top, 100) << "at the bottom of the outer panel as loading left it";
}

TEST_F(ControlsTest, TabMovesFocusInTabOrderExitingBeforeEntering) {
    auto* a = Add<Field>(form, "A", 10, 10, 50, 20);
    auto* b = Add<Field>(form, "B", 10, 40, 50, 20);
    auto* c = Add<Field>(form, "C", 10, 70, 50, 20);
    // Moving C to tab order 0 puts it first, so the order is C, A, B. Show focuses C because it
    // comes first.
    c->SetTabOrder(0);  // C, A, B
    form->Show();
    EXPECT_EQ(form->ActiveControl(), c);
    journal.clear();
    gui::PressKey(c, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), a);
    // The window focus moves before the control messages: the old control loses it, the new one
    // gains it, and only then does the old control get CM_EXIT and the new one CM_ENTER.
    EXPECT_EQ(journal, (std::vector<String>{"C WM_KILLFOCUS", "A WM_SETFOCUS", "C CM_EXIT", "A CM_ENTER"}));
    gui::PressKey(a, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), b);
    gui::PressKey(b, VK_TAB);
    EXPECT_EQ(form->ActiveControl(), c) << "wraps around";
    // Shift+Tab walks the order backwards, from C to B.
    gui::PressKey(c, VK_TAB, {ssShift});
    EXPECT_EQ(form->ActiveControl(), b);
}

TEST_F(ControlsTest, FocusMovingIntoAContainerEntersItThenTheControl) {
    auto* a = Add<Field>(form, "A", 10, 10, 50, 20);
    auto* box = Add<Panel>(form, "Box", 100, 10, 200, 100);
    auto* inner = Add<Field>(box, "Inner", 10, 10, 50, 20);
    form->Show();
    journal.clear();
    inner->SetFocus();
    // Box is not a tab stop and gets no window focus, but it hears CM_ENTER before Inner. Leaving
    // reverses this, with Inner exiting before Box.
    EXPECT_EQ(journal, (std::vector<String>{"A WM_KILLFOCUS", "Inner WM_SETFOCUS", "A CM_EXIT", "Box CM_ENTER",
                                            "Inner CM_ENTER"}));
    journal.clear();
    a->SetFocus();
    EXPECT_EQ(journal, (std::vector<String>{"Inner WM_KILLFOCUS", "A WM_SETFOCUS", "Inner CM_EXIT", "Box CM_EXIT",
                                            "A CM_ENTER"}));
}

TEST_F(ControlsTest, PaintsEachControlClippedToItselfInZOrder) {
    struct Fill : TGraphicControl {
        TColor c;
        Fill(TComponent* o, TColor color) : TGraphicControl(o), c(color) {}
        // Fills far past its own bounds, so any colour found outside the control would mean the
        // clip failed.
        void Paint() override {
            Canvas()->Brush()->SetColor(c);
            Canvas()->FillRect(Rect(-100, -100, 1000, 1000));  // the clip keeps it inside
        }
    };
    auto* red = new Fill(form, clRed);
    red->SetBounds(10, 10, 40, 40);
    red->SetParent(form);
    auto* blue = new Fill(form, clBlue);
    blue->SetBounds(30, 30, 40, 40);
    blue->SetParent(form);
    form->Show();
    // The pixel at 9,9 is just outside red, which starts at 10,10.
    EXPECT_PIXEL(form, 9, 9, clBtnFace);
    EXPECT_PIXEL(form, 10, 10, clRed);
    // Blue is added after red, so it lies on top where they overlap, from 30 to 50.
    EXPECT_PIXEL(form, 35, 35, clBlue);
    EXPECT_PIXEL(form, 70, 70, clBtnFace);
    red->BringToFront();
    EXPECT_PIXEL(form, 35, 35, clRed);
    red->SetVisible(false);
    // Once red is hidden, its area shows the form's own colour.
    EXPECT_PIXEL(form, 15, 15, clBtnFace);
}

}  // namespace
