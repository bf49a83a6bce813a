// Top-level windows: drawing of hidden controls, the screen device context, captions, damage,
// modal z-order.
#include <gtest/gtest.h>
#include "backend/headless/HeadlessBackend.h"
#include "graphics/Gdi.h"
#include "testing/GuiDriver.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"
#include "ui/StdCtrls.h"
#include "ui/WindowManager.h"

namespace {

// Draws a colour over its whole canvas when told, outside painting (as a timer would), and counts
// its paints.
class Splash : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    // Fills a rectangle from (-50,-50) to (1000,1000), larger than any control these tests make,
    // so the whole canvas is covered. It runs outside Paint, so the tests can check where such
    // drawing lands once the control is hidden, shown or moved.
    void DrawNow(TColor color) {
        Canvas()->Brush()->SetColor(color);
        Canvas()->FillRect(Rect(-50, -50, 1000, 1000));
    }
    // Tests read this before and after gui::Settle; an unchanged count means the control was not
    // repainted.
    int paints = 0;

protected:
    // Counts first, then still calls the base Paint, so the control draws as usual.
    void Paint() override {
        ++paints;
        TCustomControl::Paint();
    }
};

// A row of pixels across the middle of a form's caption bar, as its surface holds it.
std::vector<uint32_t> CaptionRow(TForm* form) {
    // Reads from the window manager's surface for the form, not from the screen. This lets a test
    // tell what the form's own surface holds apart from a composed screenshot.
    TSurface* surface = WindowManager().Surface(form);
    std::vector<uint32_t> row;
    for (int x = 0; x < form->Width(); ++x) row.push_back(surface->Pixel(x, 4 + kCaptionHeight / 2));
    return row;
}

class WindowManagerTest : public ::testing::Test {
protected:
    // gui::Reset runs before each test. Each test then gets a fresh unowned form at (50,50), 300
    // by 200.
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(50, 50, 300, 200);
    }
    // The caption test sets the application's title and main form. Clearing them here keeps them
    // from reaching the next test; the form itself has no owner, so it is deleted here.
    void TearDown() override {
        Application->SetTitle("");
        Application->SetMainForm(nullptr);
        delete form;
    }
    TForm* form;
};

TEST_F(WindowManagerTest, ControlThatIsNotShowingDrawsNothing) {
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetAlign(alClient);
    auto* shown = new TTabSheet(form);
    shown->SetPageControl(pages);
    auto* hidden = new TTabSheet(form);
    hidden->SetPageControl(pages);
    auto* onHidden = new Splash(form);
    onHidden->SetParent(hidden);
    onHidden->SetAlign(alClient);
    auto* invisible = new Splash(form);
    invisible->SetParent(shown);
    invisible->SetBounds(0, 0, 50, 50);
    invisible->SetVisible(false);
    pages->SetActivePage(shown);
    form->Show();
    gui::Settle();
    // (10,10) on the shown page lies inside invisible's 50 by 50 bounds, so it is the spot both
    // stray draws could reach. The assertion makes sure a red result could not be mistaken for the
    // page's own colour.
    TColor before = gui::PixelAt(shown, 10, 10);
    ASSERT_NE(before, TColor(clRed));

    onHidden->DrawNow(clRed);
    invisible->DrawNow(clRed);
    EXPECT_PIXEL(shown, 10, 10, before) << "a page that is not shown, or a hidden control, leaves the shown page alone";

    // Only after this switch is onHidden showing, so the same DrawNow call now reaches its pixels.
    pages->SetActivePage(hidden);
    gui::Settle();
    onHidden->DrawNow(clRed);
    EXPECT_PIXEL(onHidden, 10, 10, clRed) << "once its page shows, it draws";
}

TEST_F(WindowManagerTest, ScreenContextShowsOurWindowsOverTheDesktop) {
    auto* red = new Splash(form);
    red->SetParent(form);
    red->SetBounds(0, 0, 40, 40);
    red->SetColor(clRed);
    form->Show();
    gui::Settle();
    TPoint at = red->ClientToScreen({5, 5});

    // The null window gives the screen context, which shows the composed windows. It is released
    // with ReleaseDC at the end of the test.
    HDC screen = GetDC(nullptr);
    TCanvas* canvas = TCanvas::FromHandle(screen);
    EXPECT_EQ(canvas->Pixels(at.X, at.Y), clRed);
    // The form starts at (50,50), so (2,2) lies outside it and shows the desktop.
    EXPECT_EQ(canvas->Pixels(2, 2), clTeal) << "the desktop where no window is";

    // A zoom copies a small rectangle again and again; it follows what the windows show.
    red->SetColor(clLime);
    gui::Settle();
    auto zoom = std::make_unique<TBitmap>();
    zoom->SetSize(8, 8);
    // The 8 by 8 copy is centred on at, so bitmap pixel (4,4) is the screen pixel at at itself.
    BitBlt(zoom->Canvas()->Handle(), 0, 0, 8, 8, screen, at.X - 4, at.Y - 4, SRCCOPY);
    EXPECT_EQ(zoom->Canvas()->Pixels(4, 4), clLime);
    // at stays the old screen point; once the form has moved 200 pixels right, that point no
    // longer lies under red.
    form->SetLeft(form->Left() + 200);
    gui::Settle();
    BitBlt(zoom->Canvas()->Handle(), 0, 0, 8, 8, screen, at.X - 4, at.Y - 4, SRCCOPY);
    EXPECT_NE(zoom->Canvas()->Pixels(4, 4), TColor(clLime)) << "the window moved away";
    ReleaseDC(nullptr, screen);
}

TEST_F(WindowManagerTest, CaptionChangeRepaintsTheTitleBarAloneAndRetitlesTheWindow) {
    auto* client = new Splash(form);
    client->SetParent(form);
    client->SetAlign(alClient);
    form->SetCaption("One");
    form->Show();
    gui::Settle();
    int paints = client->paints;
    EXPECT_EQ(gui::Headless().Title(form), "One");

    // Three captions are set before a single Settle; the window title ends as the last one, "Tick
    // 2".
    for (int second = 0; second < 3; ++second) form->SetCaption("Tick " + IntToStr(second));
    gui::Settle();
    EXPECT_EQ(client->paints, paints) << "the client area is not repainted";
    EXPECT_EQ(gui::Headless().Title(form), "Tick 2");

    // The caption bar shows the new text: it differs from how it looked with another caption.
    auto tick = CaptionRow(form);
    form->SetCaption("Other text");
    gui::Settle();
    EXPECT_NE(CaptionRow(form), tick);

    // The main form without a caption shows the application's title, which follows it.
    form->SetCaption("");
    // The caption is emptied before the form becomes the main form. The titles below are checked
    // without a Settle, so SetTitle updates them right away.
    Application->SetMainForm(form);
    Application->SetTitle("Program");
    EXPECT_EQ(gui::Headless().Title(form), "Program");
    Application->SetTitle("Program 2");
    EXPECT_EQ(gui::Headless().Title(form), "Program 2");
}

// A window system that draws captions itself, as real ones do.
class FramingBackend : public THeadlessBackend {
public:
    bool DrawsFrame(TWinControl*) const override { return true; }
};

TEST_F(WindowManagerTest, CaptionTheWindowSystemDrawsIsRepaintedOnlyForTheComposedScreen) {
    // The backend now reports that it draws every frame itself, so the form's own surface is not
    // expected to change with the caption.
    SetBackend(std::make_unique<FramingBackend>());
    form->SetCaption("One");
    form->Show();
    gui::Settle();
    TSurface* surface = WindowManager().Surface(form);
    auto one = CaptionRow(form);
    int presents = gui::Headless().Presents();
    form->SetCaption("Another caption");
    gui::Settle();
    EXPECT_EQ(gui::Headless().Title(form), "Another caption") << "the title goes to the window system";
    EXPECT_EQ(gui::Headless().Presents(), presents) << "nothing painted, nothing uploaded";
    EXPECT_EQ(CaptionRow(form), one);
    TSurface screen;
    // The render goes into a fresh surface. Afterwards, even the form's own surface shows the new
    // caption.
    WindowManager().RenderScreen(&screen);
    EXPECT_NE(CaptionRow(form), one) << "a screenshot shows the new caption";
    // The screen pixel at the form's position plus (40, caption row) matches the form's surface,
    // so the screen is the surface placed at Left and Top.
    EXPECT_EQ(screen.Pixel(form->Left() + 40, form->Top() + 4 + kCaptionHeight / 2),
              surface->Pixel(40, 4 + kCaptionHeight / 2));
}

TEST_F(WindowManagerTest, DamageFarApartStaysApartAndNearbyDamageMerges) {
    // With no border, the expected presented areas below use the same coordinates as the spots'
    // bounds.
    form->SetBorderStyle(bsNone);
    form->Show();
    auto spot = [&](int x, int y) {
        auto* s = new Splash(form);
        s->SetParent(form);
        s->SetBounds(x, y, 20, 10);
        return s;
    };
    // a covers x 0 to 20 and c covers x 30 to 50, a gap of 10; b sits far off at (250,180).
    Splash* a = spot(0, 0);
    Splash* b = spot(250, 180);
    Splash* c = spot(30, 0);
    gui::Settle();
    a->Invalidate();
    b->Invalidate();
    gui::Settle();
    EXPECT_EQ(gui::Headless().PresentedAreas(form), (std::vector<TRect>{Rect(0, 0, 20, 10), Rect(250, 180, 270, 190)}));
    a->Invalidate();
    c->Invalidate();
    gui::Settle();
    // a and c, 10 pixels apart, are sent as their bounding rectangle (0,0,50,10) rather than as
    // two.
    EXPECT_EQ(gui::Headless().PresentedAreas(form), (std::vector<TRect>{Rect(0, 0, 50, 10)})) << "one is cheaper than two";
    // Drawing outside painting (a timer's) is handed over as it is.
    a->DrawNow(clRed);
    b->DrawNow(clBlue);
    gui::Settle();
    // Although DrawNow fills far past each control, the presented areas are exactly the two
    // controls' rectangles.
    EXPECT_EQ(gui::Headless().PresentedAreas(form), (std::vector<TRect>{Rect(0, 0, 20, 10), Rect(250, 180, 270, 190)}));
    EXPECT_PIXEL(b, 19, 9, clBlue);
}

TEST(DamageTest, KeepsAShortListOfRectanglesWorthKeepingApart) {
    TDamage damage;
    // An empty rectangle adds nothing.
    damage.Add(TRect{});
    EXPECT_TRUE(damage.IsEmpty());
    damage.Add(Rect(0, 0, 100, 100));
    damage.Add(Rect(10, 10, 20, 20));
    EXPECT_EQ(damage.Rects(), (std::vector<TRect>{Rect(0, 0, 100, 100)})) << "inside: swallowed";
    damage.Add(Rect(500, 500, 600, 600));
    damage.Add(Rect(90, 0, 190, 100));
    // (90,0,190,100) overlaps (0,0,100,100) and merges into (0,0,190,100). The merged rectangle
    // comes after the untouched far one.
    EXPECT_EQ(damage.Rects(), (std::vector<TRect>{Rect(500, 500, 600, 600), Rect(0, 0, 190, 100)}));
    // Many far-apart spots: the list stays short and still covers every one.
    for (int i = 0; i < 40; ++i) damage.Add(Bounds(1000 + 200 * i, 1000, 5, 5));
    EXPECT_LE(damage.Rects().size(), TDamage::kMaxRects);
    for (int i = 0; i < 40; ++i) {
        TRect spot = Bounds(1000 + 200 * i, 1000, 5, 5);
        bool covered = false;
        // A rectangle covers the spot when their intersection is the spot itself.
        for (const TRect& r : damage.Rects()) covered |= IntersectRect(r, spot) == spot;
        EXPECT_TRUE(covered) << i;
    }
    // The bounds run from (0,0) to 1000 + 7800 + 5 = 8805 across and 1005 down.
    EXPECT_EQ(damage.Bounds(), Rect(0, 0, 1000 + 200 * 39 + 5, 1005));
}

TEST_F(WindowManagerTest, ModalFormGoesAboveStayOnTopWindowsWhichTakeNoInputMeanwhile) {
    form->SetFormStyle(fsStayOnTop);
    auto* button = new TButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 80, 25);
    int clicks = 0;
    button->SetOnClick([&](TObject*) { ++clicks; });
    auto* plain = new TForm(nullptr);
    plain->SetBounds(0, 0, 500, 400);
    form->Show();
    plain->Show();

    auto* dialog = new TForm(nullptr);
    dialog->SetBounds(400, 300, 200, 100);
    auto* dialogEdit = new TEdit(dialog);
    dialogEdit->SetParent(dialog);
    bool checked = false;
    // The answer is registered before ShowModal, which blocks until a modal result is set. The
    // callback runs while the dialog is up.
    gui::AnswerModal([&](TCustomForm* f) {
        const auto& shown = WindowManager().ShownWindows();
        EXPECT_EQ(shown.back(), f) << "above the stay-on-top form";
        gui::Click(button);
        EXPECT_EQ(clicks, 0) << "the stay-on-top form's button is dead while the dialog runs";
        gui::PressKey(button, VK_SPACE);
        EXPECT_EQ(clicks, 0);
        gui::TypeText(dialogEdit, "ok");
        EXPECT_EQ(dialogEdit->Text(), "ok") << "the dialog takes keys";
        // A message box the dialog opens goes above the dialog and answers.
        gui::AnswerModal([](TCustomForm* box) {
            EXPECT_EQ(WindowManager().ShownWindows().back(), box);
            box->SetModalResult(mrOk);
        });
        Application->MessageBox("Sure?", "Question", MB_OK);
        checked = true;
        // Setting mrCancel ends the dialog, and ShowModal returns it.
        f->SetModalResult(mrCancel);
    });
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_TRUE(checked);
    EXPECT_EQ(WindowManager().ShownWindows().back(), form) << "stay-on-top again once the dialog is gone";
    gui::Click(button);
    EXPECT_EQ(clicks, 1);
    // dialog and plain have no owner, so the test deletes them itself.
    delete dialog;
    delete plain;
}

}  // namespace
