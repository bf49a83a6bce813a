// The skinned slider: the thumb's place to the pixel, dragging and its events, the limits of
// Position and Maximum, and storing.
#include <gtest/gtest.h>
#include "KAControls.h"
#include "core/TypInfo.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"

namespace {

// Makes the slider's protected capture flag, thumb images and scale public for the tests.
class SliderProbe : public TKASlider {
public:
    using TKASlider::Captured;
    using TKASlider::PressedThumb;
    using TKASlider::Scale;
    using TKASlider::Thumb;
    using TKASlider::TKASlider;
};

// So that a form holding one can be read back.
const bool probeRegistered = RegisterClass<SliderProbe, TKASlider>().Done();

class SliderTest : public ::testing::Test {
protected:
    // The slider is 191 by 11 at (20, 30). The events string gathers "begin ", the position on
    // each change, and "stop", so one string comparison checks both order and values.
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 320, 200);
        form->Show();
        slider = new SliderProbe(form);
        slider->SetBounds(20, 30, 191, 11);
        slider->SetParent(form);
        slider->SetOnBeginChange([this](TObject*) { events += "begin "; });
        slider->SetOnChanged([this](TObject*) { events += std::to_string(slider->Position()) + " "; });
        slider->SetOnStopChanged([this](TObject*) { events += "stop"; });
        gui::AdvanceTime(20);
    }
    void TearDown() override { delete form; }

    // Whether the control shows the given half of the skin's thumb image at the thumb's place.
    bool ShowsThumbHalf(int half) {
        TPoint at = slider->ThumbOrigin();
        TBitmap* skin = slider->ImageThumb();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 26; ++x)
                if (gui::PixelAt(slider, at.X + x, at.Y + y) != skin->Canvas()->Pixels(half * 26 + x, y)) return false;
        return true;
    }

    TForm* form;
    SliderProbe* slider;
    String events;
};

// Scale is (width minus thumb width) / Maximum, which is (191 - 26) / 100 = 1.65. Position 50
// gives 82.5, placed at 82.
TEST_F(SliderTest, DefaultSkinPlacesTheThumbByRoundedPositionTimesScale) {
    EXPECT_EQ(slider->Maximum(), 100);
    EXPECT_EQ(slider->Thumb->Width(), 26);
    EXPECT_EQ(slider->Thumb->Height(), 8);
    EXPECT_DOUBLE_EQ(slider->Scale, 1.65);
    slider->SetPosition(50);
    EXPECT_EQ(slider->ThumbOrigin(), Point(82, 1));  // 82.5 rounds to even
    EXPECT_TRUE(ShowsThumbHalf(0));
    // The ruler, at its own size, fills the rest.
    TBitmap* ruler = slider->ImageRuler();
    // (81, 5) is just left of the thumb and (108, 5) just right of it (82 + 26), so the ruler
    // shows around the thumb at its own coordinates.
    for (TPoint p : {Point(0, 0), Point(81, 5), Point(108, 5), Point(190, 10), Point(95, 0)})
        EXPECT_EQ(gui::PixelAt(slider, p.X, p.Y), ruler->Canvas()->Pixels(p.X, p.Y)) << p.X << ", " << p.Y;
    slider->SetPosition(51);
    EXPECT_EQ(slider->ThumbOrigin(), Point(84, 1));  // 84.15
}

// Position 30 places the thumb at 30 × 1.65 = 49.5. A drag sets the position to (pointer - 13) /
// 1.65, where 13 is half a thumb: (46 - 13) / 1.65 = 20 and (178 - 13) / 1.65 = 100. Past the end
// it stays 100, and it still reports that value.
TEST_F(SliderTest, DragShowsThePressedThumbAndFollowsThePointerToTheEnd) {
    slider->SetPosition(30);
    gui::MouseDown(slider, 150, 4);
    EXPECT_EQ(slider->Position(), 30) << "the thumb does not jump to the pointer";
    EXPECT_TRUE(ShowsThumbHalf(1));
    gui::MoveMouseTo(slider, 13 + 33, 4, {ssLeft});
    EXPECT_EQ(slider->Position(), 20);
    // Once captured, the pointer may leave the thumb's band.
    gui::MoveMouseTo(slider, 178, 40, {ssLeft});
    EXPECT_EQ(slider->Position(), 100);
    gui::MoveMouseTo(slider, 260, 40, {ssLeft});
    EXPECT_EQ(slider->Position(), 100);
    // At or left of half a thumb the position stays where it was.
    gui::MoveMouseTo(slider, 13, 4, {ssLeft});
    EXPECT_EQ(slider->Position(), 100);
    gui::MouseUp(slider, 13, 4);
    EXPECT_TRUE(ShowsThumbHalf(0));
    EXPECT_FALSE(slider->Captured);
    // The move to 260 reports 100 a second time, while the move to x = 13 reports nothing.
    EXPECT_EQ(events, "begin 20 100 100 stop");
}

// Before capture, only moves with the left button held and y within 0 to 8 count, and y = 8 itself
// counts. (100 - 13) / 1.65 = 52.7, which rounds to 53.
TEST_F(SliderTest, MovesOutsideTheThumbBandOrWithoutTheButtonDoNotCountUntilCaptured) {
    gui::MouseDown(slider, 50, 4);
    gui::MoveMouseTo(slider, 100, 9, {ssLeft});  // below the 8-pixel band
    gui::MoveMouseTo(slider, 100, 4);            // no button held
    EXPECT_EQ(slider->Position(), 0);
    gui::MoveMouseTo(slider, 100, 8, {ssLeft});  // the band's edge counts
    EXPECT_EQ(slider->Position(), 53);           // 87 / 1.65 = 52.7
    gui::MouseUp(slider, 100, 8);
}

// Position is kept between 0 and Maximum. Lowering Maximum to 40 pulls position 70 down to 40 and
// rescales to 165 / 40 = 4.125. A negative Maximum gives position 0 and scale 0.
TEST_F(SliderTest, PositionStaysWithinZeroAndMaximum) {
    slider->SetPosition(-5);
    EXPECT_EQ(slider->Position(), 0);
    slider->SetPosition(500);
    EXPECT_EQ(slider->Position(), 100);
    slider->SetPosition(70);
    slider->SetMaximum(40);
    EXPECT_EQ(slider->Position(), 40);
    EXPECT_DOUBLE_EQ(slider->Scale, 165.0 / 40);
    slider->SetMaximum(-3);
    EXPECT_EQ(slider->Position(), 0);
    EXPECT_EQ(slider->Scale, 0.0);
}

// A Maximum of 0 or a width equal to the thumb's (26 - 26 = 0 room) makes the scale 0. A drag
// still reports begin and stop, but the position stays 0.
TEST_F(SliderTest, NoRangeOrNoRoomMakesScaleZeroAndADragMovesNothing) {
    for (bool noRoom : {false, true}) {
        SCOPED_TRACE(noRoom ? "thumb as wide as the control" : "Maximum 0");
        slider->SetMaximum(noRoom ? 100 : 0);
        slider->SetWidth(noRoom ? 26 : 191);
        EXPECT_EQ(slider->Scale, 0.0);
        events.clear();
        gui::MouseDown(slider, 5, 4);
        gui::MoveMouseTo(slider, 20, 4, {ssLeft});
        gui::MouseUp(slider, 20, 4);
        EXPECT_EQ(slider->Position(), 0);
        EXPECT_EQ(slider->ThumbOrigin().X, 0);
        EXPECT_EQ(events, "begin stop");
    }
}

// Width 126 gives (126 - 26) / 100 = 1.0. Vertically, travel uses the thumb's 8-pixel height: (108
// - 8) / 100 = 1.0. A drag to y = 74 gives (74 - 4) / 1.0 = 70.
TEST_F(SliderTest, ResizeRescalesAndVerticalSliderTravelsDown) {
    slider->SetPosition(50);
    slider->SetWidth(126);
    EXPECT_DOUBLE_EQ(slider->Scale, 1.0);
    EXPECT_EQ(slider->ThumbOrigin(), Point(50, 1));
    slider->SetHorizontal(false);
    slider->SetBounds(20, 30, 30, 108);
    EXPECT_DOUBLE_EQ(slider->Scale, 1.0);
    EXPECT_EQ(slider->ThumbOrigin(), Point(2, 50));
    gui::MouseDown(slider, 10, 50);
    gui::MoveMouseTo(slider, 10, 4 + 70, {ssLeft});
    EXPECT_EQ(slider->Position(), 70);
    gui::MouseUp(slider, 10, 74);
}

// A 20 by 6 skin splits into 10-wide halves, red for normal and lime for pressed, giving (191 -
// 10) / 100 = 1.81. With Autosize off the size stays; once on, each new ruler sets the slider's
// size.
TEST_F(SliderTest, NewSkinsResplitTheThumbAndAutosizeTakesTheRulerSize) {
    TBitmap thumb;
    thumb.SetSize(20, 6);
    thumb.Canvas()->Brush()->SetColor(clRed);
    thumb.Canvas()->FillRect(Rect(0, 0, 10, 6));
    thumb.Canvas()->Brush()->SetColor(clLime);
    thumb.Canvas()->FillRect(Rect(10, 0, 20, 6));
    slider->SetImageThumb(&thumb);
    EXPECT_EQ(slider->Thumb->Width(), 10);
    EXPECT_EQ(slider->Thumb->Canvas()->Pixels(9, 5), clRed);
    EXPECT_EQ(slider->PressedThumb->Canvas()->Pixels(0, 0), clLime);
    EXPECT_DOUBLE_EQ(slider->Scale, 1.81);

    TBitmap ruler;
    ruler.SetSize(200, 20);
    slider->SetImageRuler(&ruler);
    EXPECT_EQ(slider->Width(), 191) << "Autosize is off";
    slider->SetAutosize(true);
    EXPECT_EQ(slider->Width(), 200);
    EXPECT_EQ(slider->Height(), 20);
    ruler.SetSize(150, 12);
    slider->SetImageRuler(&ruler);
    EXPECT_EQ(slider->Width(), 150);
    EXPECT_EQ(slider->Height(), 12);
}

// The form is written to text and read into a fresh form. The registered probe class lets the
// reader create the slider. Autosize and position survive, and the thumb skin comes back 52 wide,
// its two 26-pixel halves.
TEST_F(SliderTest, StoredSliderReadsBackItsAutosizeAndPosition) {
    form->SetName("Form1");
    slider->SetName("Slider");
    slider->SetAutosize(true);
    slider->SetPosition(35);
    String text = WriteComponentToText(form);
    TForm copy(nullptr);
    ReadComponentFromText(&copy, text);
    auto* read = dynamic_cast<TKASlider*>(copy.FindComponent("Slider"));
    ASSERT_NE(read, nullptr) << text;
    EXPECT_TRUE(read->Autosize()) << text;
    EXPECT_EQ(read->Position(), 35);
    EXPECT_EQ(read->ImageThumb()->Width(), 52);
}

}  // namespace
