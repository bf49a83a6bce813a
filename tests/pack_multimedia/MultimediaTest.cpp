// The star field, the turning image and the badge.
#include <gtest/gtest.h>
#include <functional>
#include "KAMultimedia.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"
#include "ui/ComCtrls.h"
#include "ui/ExtCtrls.h"

namespace {

// Each test gets a fresh GUI state and a shown 400 × 300 form that owns the controls it creates,
// so TearDown's delete frees them all.
class MultimediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 400, 300);
        form->Show();
    }
    void TearDown() override { delete form; }

    TForm* form;
};

// ---- the star field --------------------------------------------------------------------------

class TestStarfield : public TKAStarfield {
public:
    using TKAStarfield::Stars;
    using TKAStarfield::TKAStarfield;
};

// Red, green and blue are equal and lie between 120 and 239, the greys the tests expect for every
// new star.
bool IsGrey(TColor c) {
    int g = GetRValue(c);
    return GetGValue(c) == g && GetBValue(c) == g && g >= 120 && g <= 239;
}

TEST_F(MultimediaTest, StarfieldStartsEveryStarAtTheRightEdgeOfItsFirstSize) {
    auto* field = new TestStarfield(form);
    field->SetParent(form);
    EXPECT_EQ(field->Width(), 100);
    EXPECT_EQ(field->Height(), 100);
    EXPECT_FALSE(field->Active());
    EXPECT_EQ(field->Delay(), 50u);
    // Widening after construction leaves the stars as placed for the first 100 × 100 size.
    field->SetWidth(300);
    for (const auto& star : field->Stars) {
        EXPECT_EQ(star.X, 100) << "widening the field moves no star";
        EXPECT_TRUE(star.Y >= 0 && star.Y < 100);
        EXPECT_TRUE(star.Speed >= 1 && star.Speed <= 10);
        EXPECT_TRUE(IsGrey(star.Color));
    }
    // In the widened field the stars are seen at once, each where it stood before its first move.
    auto& star = field->Stars[0];
    // Every other star is moved to row 0 or 99, away from star 0's row, so the pixel checked below
    // can only be star 0's.
    for (size_t i = 1; i < field->Stars.size(); ++i) field->Stars[i].Y = star.Y == 0 ? 99 : 0;
    int y = star.Y, speed = star.Speed;
    field->SetActive(true);
    gui::AdvanceTime(50);
    // A tick draws a star where it stands and only then moves it left by its speed.
    EXPECT_PIXEL(field, 100, y, star.Color);
    EXPECT_EQ(star.X, 100 - speed);
    // Column 250 is beyond every star, so it shows the field's black background.
    EXPECT_PIXEL(field, 250, 50, clBlack);
}

TEST_F(MultimediaTest, StarLeavingTheLeftEdgeIsRebornOneColumnPastTheRightEdge) {
    auto* field = new TestStarfield(form);
    field->SetParent(form);
    // All other stars sit at (50, 50) with speed 1, so none of them reaches the left edge during
    // the two ticks.
    for (auto& star : field->Stars) star = {50, 50, RGB(200, 200, 200), 1};
    auto& star = field->Stars[7];
    // At X 5 with speed 10 the move goes to -5, below zero, so this star is reborn.
    star = {5, 20, RGB(130, 130, 130), 10};
    gui::Settle();
    // Called directly, the tick runs without the timer and without the field being active.
    field->TimerTick(nullptr);
    // The rebirth sets X to 100 and picks a new row, speed and grey at random, so only their
    // ranges can be checked.
    EXPECT_PIXEL(field, 5, 20, RGB(130, 130, 130)) << "drawn where it stood";
    EXPECT_EQ(star.X, 100);
    EXPECT_TRUE(star.Y >= 0 && star.Y < 100);
    EXPECT_TRUE(star.Speed >= 1 && star.Speed <= 10);
    EXPECT_TRUE(IsGrey(star.Color));
    // The next tick clears the old place and draws the star outside the field, where nothing shows.
    field->TimerTick(nullptr);
    EXPECT_PIXEL(field, 5, 20, clBlack);
    EXPECT_EQ(star.X, 100 - star.Speed);
    // Each speed-1 star was drawn at 50 and moved to 49, then the old spot was cleared, it was
    // drawn at 49 and moved to 48. Column 49 therefore shows their grey.
    EXPECT_PIXEL(field, 49, 50, RGB(200, 200, 200));
}

TEST_F(MultimediaTest, StarfieldDrawsOnlyWhileActive) {
    form->SetColor(clYellow);
    auto* field = new TestStarfield(form);
    field->SetParent(form);
    // With a 30 ms delay, 200 ms pass inactive without the field painting anything of its own over
    // the yellow form.
    field->SetDelay(30);
    gui::AdvanceTime(200);
    EXPECT_PIXEL(field, 50, 50, clYellow) << "nothing of its own until it runs";
    field->SetActive(true);
    gui::AdvanceTime(30);
    // One tick after starting paints the whole field black behind the stars.
    EXPECT_PIXEL(field, 99, 99, clBlack);
    std::vector<int> xs;
    for (const auto& star : field->Stars) xs.push_back(star.X);
    field->SetActive(false);
    gui::AdvanceTime(500);
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(field->Stars[i].X, xs[i]) << "stopped stars keep their places";
}

// On a hidden page the field draws nothing, but its stars move on as on a shown one.
TEST_F(MultimediaTest, HiddenStarfieldMovesItsStarsAsAShownOne) {
    auto* page = new TPanel(form);
    page->SetParent(form);
    page->SetBounds(0, 0, 150, 150);
    page->SetVisible(false);
    auto* hidden = new TestStarfield(form);
    hidden->SetParent(page);
    auto* shown = new TestStarfield(form);
    shown->SetParent(form);
    shown->SetLeft(200);
    // Stars far enough from the left edge take no random place during the ticks.
    for (size_t i = 0; i < shown->Stars.size(); ++i)
        shown->Stars[i] = hidden->Stars[i] = {99, int(i) % 100, RGB(200, 200, 200), 1 + int(i) % 10};
    gui::Settle();
    // The comma runs both ticks in the same pass, keeping the two fields in step.
    for (int tick = 0; tick < 5; ++tick) hidden->TimerTick(nullptr), shown->TimerTick(nullptr);
    for (size_t i = 0; i < shown->Stars.size(); ++i) EXPECT_EQ(hidden->Stars[i].X, shown->Stars[i].X) << i;
    page->SetVisible(true);
    gui::Settle();
    // One tick after the page is shown is enough for both fields to show the same 100 × 100
    // pixels.
    hidden->TimerTick(nullptr), shown->TimerTick(nullptr);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) ASSERT_EQ(gui::PixelAt(hidden, x, y), gui::PixelAt(shown, x, y)) << x << "," << y;
}

// ---- the turning image -----------------------------------------------------------------------

class TestRotate : public TKAImageRotate {
public:
    using TKAImageRotate::Angle;
    using TKAImageRotate::RotatedBitmap;
    using TKAImageRotate::TKAImageRotate;
};

// A 32 × 32 picture in which every pixel has its own colour.
TBitmap* Distinct(int size = 32) {
    auto* bitmap = new TBitmap;
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) bitmap->Canvas()->SetPixels(x, y, RGB(x * 7, y * 7, 100 + x + y));
    return bitmap;
}

// Reads the picture the control holds, not the screen.
TColor Shown(TImage* image, int x, int y) { return image->Picture()->Bitmap()->Canvas()->Pixels(x, y); }

TEST_F(MultimediaTest, QuarterTurnsMovePixelsExactly) {
    auto* image = new TestRotate(form);
    std::unique_ptr<TBitmap> start(Distinct());
    image->SetStartImage(start.get());
    using Source = std::function<TPoint(int x, int y)>;
    struct Case {
        int angle;
        Source source;
    } cases[] = {
        {0, [](int x, int y) { return TPoint{x, y}; }},
        // Clockwise on screen: the top-left corner goes to the top-right.
        {90, [](int x, int y) { return TPoint{y, 31 - x}; }},
        {180, [](int x, int y) { return TPoint{31 - x, 31 - y}; }},
        {270, [](int x, int y) { return TPoint{31 - y, x}; }},
        {360, [](int x, int y) { return TPoint{x, y}; }},
    };
    for (const Case& c : cases) {
        image->SetAngle(c.angle);
        int wrong = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                TPoint from = c.source(x, y);
                // Counts mismatches so that a failing angle reports one number rather than 1024
                // failures.
                if (Shown(image, x, y) != start->Canvas()->Pixels(from.X, from.Y)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << c.angle << " degrees";
        EXPECT_EQ(image->Angle, 0) << "SetAngle leaves the swing's angle alone";
    }
    image->SetAngle(90);
    // For 90, shown (31, 0) comes from (0, 31 - 31) = (0, 0), so the top-left corner lands at the
    // top right.
    EXPECT_EQ(Shown(image, 31, 0), start->Canvas()->Pixels(0, 0));
    EXPECT_EQ(image->RotatedBitmap->PixelFormat(), pf24bit);
    EXPECT_EQ(image->Picture()->Bitmap()->PixelFormat(), pf24bit);
}

TEST_F(MultimediaTest, PixelsWhoseSourceFallsOutsideTakeTheFillColour) {
    auto* image = new TestRotate(form);
    std::unique_ptr<TBitmap> start(Distinct());
    image->SetStartImage(start.get());
    // Black is the fill colour until one is set.
    EXPECT_EQ(image->FillColor(), clBlack);
    // Distinct bytes, so that a swapped red and blue shows.
    image->SetFillColor(RGB(10, 20, 30));
    // A 45° turn takes each corner's source outside the 32 × 32 square, while the middle maps into
    // it.
    image->SetAngle(45);
    for (TPoint corner : {TPoint{0, 0}, TPoint{31, 0}, TPoint{0, 31}, TPoint{31, 31}})
        EXPECT_EQ(Shown(image, corner.X, corner.Y), RGB(10, 20, 30)) << corner.X << ", " << corner.Y;
    EXPECT_NE(Shown(image, 16, 16), RGB(10, 20, 30)) << "the middle stays in the picture";
}

TEST_F(MultimediaTest, SetStartImageMakesEverything24BitsAndShowsTheImage) {
    auto* image = new TestRotate(form);
    // A new control has an empty start image, is not rotating and ticks every 20 ms.
    EXPECT_TRUE(image->StartImage()->Empty());
    EXPECT_FALSE(image->Rotating());
    EXPECT_EQ(image->Interval(), 20u);
    TBitmap mine;
    mine.SetPixelFormat(pf8bit);
    mine.SetSize(4, 3);
    mine.Canvas()->SetPixels(1, 1, clRed);
    image->SetStartImage(&mine);
    // The 8-bit bitmap handed in is itself changed to 24 bits, not only the control's image.
    EXPECT_EQ(mine.PixelFormat(), pf24bit) << "the caller's bitmap is converted too";
    EXPECT_EQ(image->StartImage()->PixelFormat(), pf24bit);
    EXPECT_EQ(image->Picture()->Width(), 4);
    // Setting the start image shows it at once, unturned.
    EXPECT_EQ(Shown(image, 1, 1), clRed);
    image->SetAngle(0);
    // At angle 0 the turned bitmap keeps the 4 × 3 size rather than becoming square.
    EXPECT_EQ(image->RotatedBitmap->Width(), 4);
    EXPECT_EQ(image->RotatedBitmap->Height(), 3);
}

TEST_F(MultimediaTest, SwingRunsTheLongWayAndRestsAtEachEnd) {
    auto* image = new TestRotate(form);
    std::unique_ptr<TBitmap> start(Distinct());
    image->SetStartImage(start.get());
    image->SetRotating(true);
    std::vector<int> angles;
    auto tick = [&] {
        gui::AdvanceTime(20);
        angles.push_back(image->Angle);
    };
    for (int i = 0; i < 2; ++i) tick();
    // Starting at 0, each 20 ms tick lowers the swing's angle by one, wrapping to 359.
    EXPECT_EQ(angles, (std::vector<int>{359, 358}));
    // Stopped, it keeps its angle; started again, it goes on the same way.
    image->SetRotating(false);
    gui::AdvanceTime(1000);
    EXPECT_EQ(image->Angle, 358);
    image->SetRotating(true);
    // Down to 181, a rest, up through 359 and 0 to 179, a rest, and down again.
    std::vector<int> expected;
    for (int a = 357; a >= 181; --a) expected.push_back(a);
    expected.push_back(181);
    for (int a = 182; a <= 359; ++a) expected.push_back(a);
    for (int a = 0; a <= 179; ++a) expected.push_back(a);
    expected.push_back(179);
    expected.push_back(178);
    angles.clear();
    while (angles.size() < expected.size()) tick();
    EXPECT_EQ(angles, expected);
    // What is shown is always the start image at the swing's angle.
    TestRotate check(nullptr);
    check.SetStartImage(start.get());
    check.SetAngle(image->Angle);
    for (int y = 0; y < 32; y += 5)
        for (int x = 0; x < 32; x += 5) EXPECT_EQ(Shown(image, x, y), Shown(&check, x, y));
}

TEST_F(MultimediaTest, ImageOnAHiddenPageTurnsWhenShownToWhatItWouldHaveShown) {
    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(0, 0, 200, 150);
    auto* front = new TTabSheet(form);
    front->SetPageControl(pages);
    auto* back = new TTabSheet(form);
    back->SetPageControl(pages);
    auto* image = new TestRotate(form);
    image->SetParent(back);
    std::unique_ptr<TBitmap> start(Distinct());
    image->SetStartImage(start.get());
    image->SetRotating(true);
    // The image sits on the back page while the front page is active, so it is hidden.
    gui::AdvanceTime(20);
    // Hidden, the swing goes on but the picture waits, and the loop need not wake for each tick.
    EXPECT_EQ(image->Angle, 359);
    EXPECT_GT(Application->NextTimerDue(), int64_t(GetTickCount()) + 20);
    // The picture still shows the start image even though the angle has moved to 359.
    for (int x = 0; x < 32; x += 3) EXPECT_EQ(Shown(image, x, 3), start->Canvas()->Pixels(x, 3));
    gui::AdvanceTime(20 * 40);
    // Forty more ticks from 359 give 319.
    EXPECT_EQ(image->Angle, 319);
    // Showing the page brings the picture straight to the current angle, matching a control set to
    // 319 directly.
    pages->SetActivePage(back);
    TestRotate eager(nullptr);
    eager.SetStartImage(start.get());
    eager.SetAngle(319);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(Shown(image, x, y), Shown(&eager, x, y)) << x << ", " << y;
    gui::Settle();
    // After settling, the screen shows that picture as well.
    EXPECT_PIXEL(image, 0, 0, Shown(&eager, 0, 0));
    // Shown, it turns on every tick again.
    gui::AdvanceTime(20);
    // The next tick takes the angle to 318, and the picture follows at once again.
    eager.SetAngle(318);
    for (int x = 0; x < 32; x += 3) EXPECT_EQ(Shown(image, x, 3), Shown(&eager, x, 3));
}

TEST_F(MultimediaTest, StartImageOfAnotherFormatFromAFormTurnsFromA24BitCopy) {
    TForm designed(nullptr);
    auto* image = new TKAImageRotate(&designed);
    image->SetName("Turning");
    image->SetParent(&designed);
    TBitmap* start = image->StartImage();
    // The start image is made 8-bit blue with one red pixel before the form is written out.
    start->SetPixelFormat(pf8bit);
    start->SetSize(8, 6);
    start->Canvas()->Brush()->SetColor(clBlue);
    start->Canvas()->FillRect(Rect(0, 0, 8, 6));
    start->Canvas()->SetPixels(2, 1, clRed);
    String text = WriteComponentToText(&designed);

    TForm loaded(nullptr);
    ReadComponentFromText(&loaded, text);
    auto* read = dynamic_cast<TKAImageRotate*>(loaded.FindComponent("Turning"));
    ASSERT_NE(read, nullptr);
    // The stored image is read back in its own 8-bit format, and the turning works from a 24-bit
    // copy of it.
    EXPECT_EQ(read->StartImage()->PixelFormat(), pf8bit) << "kept as it was stored";
    read->SetAngle(0);
    EXPECT_EQ(Shown(read, 2, 1), clRed);
    EXPECT_EQ(Shown(read, 7, 5), clBlue);
    read->SetAngle(180);
    // Half a turn of an 8 × 6 image maps (x, y) to (7 - x, 5 - y), so the red pixel at (2, 1)
    // shows at (5, 4).
    EXPECT_EQ(Shown(read, 5, 4), clRed);
}

// ---- the badge -------------------------------------------------------------------------------

TEST_F(MultimediaTest, BadgeShowsItsResourceAndSizesItselfToIt) {
    // A new badge shows bu1 and sizes itself to 114 × 41.
    auto* badge = new TKACreatedWith(form);
    badge->SetParent(form);
    EXPECT_EQ(badge->ImageNumber(), bu1);
    EXPECT_TRUE(badge->AutoSize());
    EXPECT_EQ(badge->Width(), 114);
    EXPECT_EQ(badge->Height(), 41);
    const TSize sizes[] = {{114, 41}, {190, 71}, {114, 41}, {103, 42}, {92, 41}, {92, 37}, {92, 37}, {93, 110},
                           {101, 40}, {100, 35}, {114, 41}, {88, 32},  {189, 61}, {100, 36}, {114, 41}};
    // Each of the 15 ordinals must size the badge to its entry in the table; the failure message
    // numbers them from D1.
    for (int i = 0; i < 15; ++i) {
        badge->SetImageNumber(TKAIm(i));
        EXPECT_EQ(badge->Width(), sizes[i].cx) << "D" << i + 1;
        EXPECT_EQ(badge->Height(), sizes[i].cy) << "D" << i + 1;
    }
    // bu8 has the 93 × 110 entry, and the bounds must show that size once the form has settled.
    badge->SetImageNumber(bu8);
    gui::Settle();
    EXPECT_EQ(badge->BoundsRect(), Bounds(badge->Left(), badge->Top(), 93, 110));
    // The screen pixel matches the picture's, so the badge is really drawn.
    EXPECT_PIXEL(badge, 46, 100, Shown(badge, 46, 100)) << "the badge is on screen";
    // An ordinal past the last badge shows the first.
    badge->SetImageNumber(TKAIm(15));
    EXPECT_EQ(badge->Width(), 114);
    EXPECT_EQ(badge->Height(), 41);
}

}  // namespace
