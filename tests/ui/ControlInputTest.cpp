// Anchors, the mouse wheel, drag and drop, and the published properties that carry them in form files.
#include <gtest/gtest.h>
#include "core/TypInfo.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"

// A form whose file sets every property and event of dragging, docking and the wheel.
class TDragForm : public TForm {
public:
    using TForm::TForm;
    TLabel* Source = nullptr;
    TPanel* Target = nullptr;
    TPanel* Refuser = nullptr;
    std::vector<String> log;

    // Logs the drag state and the point, then accepts only a drag whose source is the Source
    // label, so Refuser and every other source are refused. The states array is indexed by the
    // numeric value of state, so its order must match the order of TDragState's values. The tests
    // expect points in Target's client coordinates: a pointer at 10,10 on Target logs "over enter
    // 10,10".
    void TargetDragOver(TObject*, TObject* source, int x, int y, TDragState state, bool& accept) {
        static const char* states[] = {"enter", "leave", "move"};
        log.push_back(String("over ") + states[state] + " " + IntToStr(x) + "," + IntToStr(y));
        accept = source == Source;
    }
    // Both casts assume sender and source are components. The tests always drag the Source label
    // onto the Target panel, which logs "drop Source on Target x,y".
    void TargetDragDrop(TObject* sender, TObject* source, int x, int y) {
        log.push_back("drop " + static_cast<TComponent*>(source)->Name() + " on " +
                      static_cast<TComponent*>(sender)->Name() + " " + IntToStr(x) + "," + IntToStr(y));
    }
    // Leaves the drag object as it arrives and only records that the drag began, so the drag runs
    // with whatever object the control supplies itself.
    void SourceStartDrag(TObject*, TDragObject*&) { log.push_back("start"); }
    // The target is null when the drag ends with no drop, either on a refusing control or after
    // Escape, and the entry then reads "end nil". The point is the last pointer position.
    void SourceEndDrag(TObject*, TObject* target, int x, int y) {
        log.push_back("end " + (target ? static_cast<TComponent*>(target)->Name() : String("nil")) + " " +
                      IntToStr(x) + "," + IntToStr(y));
    }
    // These dock handlers are empty. They exist so the form file can name them and the written
    // text can be checked for their event lines.
    void DockDrop(TObject*, TDragDockObject*, int, int) {}
    void DockOver(TObject*, TDragDockObject*, int, int, TDragState, bool&) {}
    void StartDock(TObject*, TDragDockObject*&) {}
    void GetSiteInfo(TObject*, TControl*, TRect&, TPoint, bool&) {}
    void UnDock(TObject*, TControl*, TWinControl*, bool&) {}
    // Sets handled to false so the wheel goes on to the up or down event as well. For a downward
    // turn the log therefore reads "wheel -120" and then "wheel up/down".
    void Wheel(TObject*, TShiftState, int delta, TPoint, bool& handled) {
        log.push_back("wheel " + IntToStr(delta));
        handled = false;
    }
    // Marks the wheel as handled, which ends the dispatch for that turn.
    void WheelUpDown(TObject*, TShiftState, TPoint, bool& handled) {
        log.push_back("wheel up/down");
        handled = true;
    }
};

// A panel does not publish the input method or the wheel events; a descendant may.
class TWheelPanel : public TPanel {
public:
    using TPanel::TPanel;
};

namespace {

// Publishes the input method and wheel names on this panel descendant, so the reader accepts
// ImeMode, ImeName and the wheel events on Target. Refuser stays a plain TPanel and sets none of
// them.
const bool panelRegistered =
    RegisterClass<TWheelPanel, TPanel>().Publish({"ImeMode", "ImeName", "OnMouseWheel", "OnMouseWheelDown", "OnMouseWheelUp"}).Done();

// The Field entries let the reader assign the child objects to the matching members by name. The
// Method entries turn text such as "OnDragDrop = TargetDragDrop" into member handlers, and let the
// writer name them again. The bool only makes the registration run during static initialisation.
const bool registeredControlInputTest = RegisterClass<TDragForm, TForm>()
                            .Field("Source", &TDragForm::Source)
                            .Field("Target", &TDragForm::Target)
                            .Field("Refuser", &TDragForm::Refuser)
                            .Method("TargetDragOver", &TDragForm::TargetDragOver)
                            .Method("TargetDragDrop", &TDragForm::TargetDragDrop)
                            .Method("SourceStartDrag", &TDragForm::SourceStartDrag)
                            .Method("SourceEndDrag", &TDragForm::SourceEndDrag)
                            .Method("DockDrop", &TDragForm::DockDrop)
                            .Method("DockOver", &TDragForm::DockOver)
                            .Method("StartDock", &TDragForm::StartDock)
                            .Method("GetSiteInfo", &TDragForm::GetSiteInfo)
                            .Method("UnDock", &TDragForm::UnDock)
                            .Method("Wheel", &TDragForm::Wheel)
                            .Method("WheelUpDown", &TDragForm::WheelUpDown)
                            .Done();

// Source sets DragKind to dkDrag, a value the first test expects to be left out when the form is
// written back. Refuser names no OnDragOver, so it takes no drop. Target is anchored on all four
// sides and Refuser on left and bottom, which the anchor test relies on.
const char* kDragForm = R"(object DragForm: TDragForm
  Left = 0
  Top = 0
  Width = 400
  Height = 300
  object Source: TLabel
    Left = 10
    Top = 10
    Width = 60
    Height = 20
    Caption = 'Drag me'
    BiDiMode = bdRightToLeft
    DragCursor = crHandPoint
    DragKind = dkDrag
    DragMode = dmAutomatic
    ParentBiDiMode = False
    OnEndDrag = SourceEndDrag
    OnStartDrag = SourceStartDrag
  end
  object Target: TWheelPanel
    Left = 100
    Top = 50
    Width = 200
    Height = 150
    Anchors = [akLeft, akTop, akRight, akBottom]
    ImeMode = imClose
    ImeName = 'Japanese'
    OnDockDrop = DockDrop
    OnDockOver = DockOver
    OnDragDrop = TargetDragDrop
    OnDragOver = TargetDragOver
    OnGetSiteInfo = GetSiteInfo
    OnMouseWheel = Wheel
    OnMouseWheelDown = WheelUpDown
    OnStartDock = StartDock
    OnUnDock = UnDock
  end
  object Refuser: TPanel
    Left = 10
    Top = 220
    Width = 60
    Height = 40
    Anchors = [akLeft, akBottom]
  end
end)";

class ControlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs before the form is made, so each test starts from the same driver state.
        gui::Reset();
        form = new TDragForm(nullptr);
        // Reads into the already-constructed form, so the Field registrations set Source, Target
        // and Refuser before any test uses them.
        ReadComponentFromText(form, kDragForm);
        form->Show();
        // Lets pending work from Show finish before the test starts sending input.
        gui::Settle();
    }
    // The form owns every component a test creates with form as owner, so deleting it frees them
    // all.
    void TearDown() override { delete form; }
    TDragForm* form;
};

TEST_F(ControlInputTest, FormFileSetsEveryDragDockAndWheelPropertyAndWritesThemBack) {
    EXPECT_EQ(form->Source->DragMode(), dmAutomatic);
    EXPECT_EQ(form->Source->DragCursor(), crHandPoint);
    EXPECT_EQ(form->Source->BiDiMode(), bdRightToLeft);
    EXPECT_FALSE(form->Source->ParentBiDiMode());
    // Target sets no BiDiMode in the file and keeps left-to-right until the form's reading order
    // changes below.
    EXPECT_EQ(form->Target->BiDiMode(), bdLeftToRight);
    EXPECT_EQ(form->Target->ImeMode(), imClose);
    EXPECT_EQ(form->Target->ImeName(), "Japanese");
    EXPECT_EQ(form->Target->Anchors(), (TAnchors{akLeft, akTop, akRight, akBottom}));
    String written = WriteComponentToText(form);
    // Only the event name followed by " = " is searched for. The handler names are not checked
    // here.
    for (const char* event : {"OnDockDrop", "OnDockOver", "OnGetSiteInfo", "OnStartDock", "OnUnDock", "OnMouseWheel",
                              "OnMouseWheelDown", "OnDragDrop", "OnDragOver"})
        EXPECT_NE(written.find(String(event) + " = "), String::npos) << event;
    for (const char* line : {"DragMode = dmAutomatic", "DragCursor = crHandPoint", "BiDiMode = bdRightToLeft",
                             "ParentBiDiMode = False", "ImeMode = imClose", "ImeName = 'Japanese'",
                             "Anchors = [akLeft, akTop, akRight, akBottom]", "OnEndDrag = SourceEndDrag"})
        EXPECT_NE(written.find(line), String::npos) << line;
    // DragKind is in the file, but it holds its default, so the writer leaves it out.
    EXPECT_EQ(written.find("DragKind"), String::npos) << "defaults are not written";

    // A parent's reading order follows to children that take it from their parent.
    form->SetBiDiMode(bdRightToLeft);
    // Neither Target nor Refuser sets BiDiMode, so both take the form's value.
    EXPECT_EQ(form->Target->BiDiMode(), bdRightToLeft);
    EXPECT_EQ(form->Refuser->BiDiMode(), bdRightToLeft);
}

// The child starts at 100,100 with a size of 50×20 inside a 400×300 parent, and the parent then
// grows to 500×350. Right and bottom anchors move the child by 100 and 50. Two opposite anchors
// stretch it instead. With no vertical anchor, the centre y of 110 becomes 110·350/300 ≈ 128.3, so
// top is 118. With no horizontal anchor, the centre x of 125 becomes 125·500/400 = 156.25, so left
// is 131.
TEST_F(ControlInputTest, AnchoredControlsFollowAResizedParentAndComeBack) {
    struct Case {
        TAnchors anchors;
        TRect after;  // bounds once the parent grew by 100 × 50
    } cases[] = {
        {{akLeft, akTop}, Bounds(100, 100, 50, 20)},
        {{akRight, akBottom}, Bounds(200, 150, 50, 20)},
        {{akLeft, akTop, akRight, akBottom}, Bounds(100, 100, 150, 70)},
        {{akLeft, akRight}, Bounds(100, 118, 150, 20)},  // neither top nor bottom: centre kept in proportion
        {{akTop}, Bounds(131, 100, 50, 20)},
    };
    auto* parent = new TCustomControl(form);
    parent->SetBounds(0, 0, 400, 300);
    parent->SetParent(form);
    for (const Case& c : cases) {
        // A fresh child per case starts unanchored at the same bounds, while the parent is back at
        // 400×300. The anchors are set after the bounds, so they are measured against that size.
        auto* child = new TCustomControl(form);
        child->SetBounds(100, 100, 50, 20);
        child->SetParent(parent);
        child->SetAnchors(c.anchors);
        parent->SetBounds(0, 0, 500, 350);
        EXPECT_EQ(child->BoundsRect(), c.after) << child->Left() << "," << child->Top() << " " << child->Width() << "x"
                                                << child->Height();
        // Shrinking the parent back must restore the exact starting bounds, so rounding in the
        // proportional cases must not drift.
        parent->SetBounds(0, 0, 400, 300);
        EXPECT_EQ(child->BoundsRect(), Bounds(100, 100, 50, 20)) << "back where it was";
        delete child;
    }

    // What the form file anchored follows the form.
    TRect target = form->Target->BoundsRect(), refuser = form->Refuser->BoundsRect();
    // Target is anchored on all four sides, so its right and bottom edges move by 40 and 30.
    // Refuser is anchored left and bottom, so it only moves down by 30.
    form->SetBounds(form->Left(), form->Top(), form->Width() + 40, form->Height() + 30);
    EXPECT_EQ(form->Target->BoundsRect(), Rect(target.Left, target.Top, target.Right + 40, target.Bottom + 30));
    EXPECT_EQ(form->Refuser->BoundsRect(), OffsetRect(refuser, 0, 30));
}

TEST_F(ControlInputTest, WheelGoesToTheControlUnderThePointerThenToItsParent) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 40, 60, 20);
    // A key press gives the edit the focus. That makes the edit the focused control, which the
    // wheel must still pass over.
    gui::PressKey(edit, VK_SHIFT);
    ASSERT_TRUE(edit->Focused());
    auto* inner = new TPanel(form);
    inner->SetParent(form->Target);
    inner->SetBounds(10, 10, 50, 50);
    std::vector<String> innerLog;
    // Only the up event is set on inner, and it receives the pointer in screen coordinates, as the
    // check against ClientToScreen shows.
    inner->SetOnMouseWheelUp([&](TObject*, TShiftState, TPoint p, bool& handled) {
        innerLog.push_back("up at " + IntToStr(p.X) + "," + IntToStr(p.Y));
        handled = true;
    });

    // A positive delta is an upward turn. Inner's up handler marks it handled, so Target's
    // handlers never run.
    gui::Wheel(inner, 5, 5, WHEEL_DELTA);
    TPoint screen = inner->ClientToScreen({5, 5});
    EXPECT_EQ(innerLog, std::vector<String>{"up at " + IntToStr(screen.X) + "," + IntToStr(screen.Y)});
    EXPECT_TRUE(form->log.empty()) << "handled by the control under the pointer, not the focused one or a parent";

    // Inner has no down handler, so the turn goes to its parent Target. Target's Wheel handler
    // leaves it unhandled, and WheelUpDown then handles it.
    gui::Wheel(inner, 5, 5, -WHEEL_DELTA);
    EXPECT_EQ(form->log, (std::vector<String>{"wheel -120", "wheel up/down"})) << "left alone by it, the parent has it";
}

TEST_F(ControlInputTest, AutomaticDragDropsOnAControlThatAcceptsIt) {
    int clicks = 0;
    form->Source->SetOnClick([&](TObject*) { ++clicks; });
    // With dmAutomatic the press alone starts the drag, before any move.
    gui::MouseDown(form->Source, 5, 5);
    EXPECT_TRUE(form->Source->Dragging());
    // Over the label itself no OnDragOver accepts, so the cursor shows crNoDrop.
    EXPECT_EQ(gui::Headless().CursorShape(), crNoDrop) << "the label itself takes no drop";
    gui::MoveMouseTo(form->Target, 10, 10);
    // Target's OnDragOver accepts the Source label, so the cursor becomes Source's DragCursor.
    EXPECT_EQ(gui::Headless().CursorShape(), crHandPoint) << "the drag cursor over a control that accepts";
    gui::MoveMouseTo(form->Target, 20, 30);
    gui::MouseUp(form->Target, 20, 30);
    EXPECT_EQ(form->log, (std::vector<String>{"start", "over enter 10,10", "over move 20,30", "drop Source on Target 20,30",
                                              "end Target 20,30"}));
    EXPECT_FALSE(form->Source->Dragging());
    EXPECT_EQ(clicks, 0) << "the press went to the drag";
    EXPECT_EQ(gui::Headless().CursorShape(), crDefault);
}

TEST_F(ControlInputTest, DragEndsWithoutADropOnARefusingControlOrEscape) {
    // Refuser has no OnDragOver, so the drop is refused. The end event gets no target and the last
    // point, 5,5.
    gui::MouseDown(form->Source, 5, 5);
    gui::MoveMouseTo(form->Refuser, 5, 5);
    gui::MouseUp(form->Refuser, 5, 5);
    EXPECT_EQ(form->log, (std::vector<String>{"start", "end nil 5,5"}));

    form->log.clear();
    gui::MouseDown(form->Source, 5, 5);
    gui::MoveMouseTo(form->Target, 10, 10);
    // Escape ends the drag while over Target. Target first gets a leave at the last point, and
    // then the drag ends with no target.
    TInputEvent escape;
    escape.kind = TInputEvent::KeyDown;
    escape.key = VK_ESCAPE;
    gui::Headless().Inject(escape);
    gui::Settle();
    EXPECT_EQ(form->log, (std::vector<String>{"start", "over enter 10,10", "over leave 10,10", "end nil 10,10"}));
    EXPECT_FALSE(form->Source->Dragging());
}

TEST_F(ControlInputTest, ControlFreedByTheDropHandlerEndsTheDragSafely) {
    // Replaces the logging drop handler with one that frees the dragged control. As a result, the
    // log gets neither a drop line nor an end line, and afterwards no drag control remains.
    form->Target->SetOnDragDrop([&](TObject*, TObject*, int, int) {
        delete form->Source;
        form->Source = nullptr;
    });
    gui::MouseDown(form->Source, 5, 5);
    gui::MoveMouseTo(form->Target, 10, 10);
    gui::MouseUp(form->Target, 10, 10);
    EXPECT_EQ(form->log, (std::vector<String>{"start", "over enter 10,10"}));
    EXPECT_EQ(Application->DragControl(), nullptr);
}

}  // namespace
