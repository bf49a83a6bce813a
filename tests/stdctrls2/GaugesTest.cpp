// The gauge: keeping progress in range, refusing a bad range, drawing the bar and the percentage.
#include "Fixture.h"
#include "ui/Gauges.h"

namespace {

using GaugeTest = FormTest;

// With the range set to 10..60 the expected percentages follow (progress - min) * 100 / (max -
// min). For example, 35 gives 25 * 100 / 50 = 50. Settings of 0, -5 and 1000 are clamped to the
// nearer end first, so they read 10/0 % or 60/100 %.
TEST_F(GaugeTest, ProgressIsKeptWithinTheRange) {
    auto* gauge = Add<TGauge>(form, 10, 10, 100, 20);
    gauge->SetMinValue(10);
    gauge->SetMaxValue(60);
    struct Case {
        int set, progress, percent;
    };
    for (Case c : {Case{0, 10, 0}, Case{35, 35, 50}, Case{60, 60, 100}, Case{1000, 60, 100}, Case{-5, 10, 0}}) {
        gauge->SetProgress(c.set);
        EXPECT_EQ(gauge->Progress(), c.progress) << c.set;
        EXPECT_EQ(gauge->PercentDone(), c.percent) << c.set;
    }
    gauge->SetProgress(50);
    // Progress is 50 when the maximum drops to 40, so the progress has to move to 40 for it to
    // stay inside 10..40.
    gauge->SetMaxValue(40);
    EXPECT_EQ(gauge->Progress(), 40) << "a lower maximum pulls the progress down";
    // Minimum and maximum are now both 10. The range has zero width, and it must report 0 % rather
    // than fail.
    gauge->SetMaxValue(10);
    EXPECT_EQ(gauge->PercentDone(), 0) << "an empty range is 0 %";
}

// A fresh gauge has the range 0..100, as the later checks show. A rejected setter must raise and
// keep the old value.
TEST_F(GaugeTest, RangeTurnedRoundIsRefusedAndLeavesTheGaugeAlone) {
    auto* gauge = Add<TGauge>(form, 10, 10, 100, 20);
    try {
        gauge->SetMaxValue(-1);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Value must be between 1 and 2147483647");
    }
    EXPECT_EQ(gauge->MaxValue(), 100);
    try {
        gauge->SetMinValue(101);
        FAIL() << "no error";
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Value must be between -2147483647 and 99");
    }
    EXPECT_EQ(gauge->MinValue(), 0);
    // Equal ends are accepted. The progress, which was 0, is pulled up to the new minimum of 100.
    gauge->SetMinValue(100);
    EXPECT_EQ(gauge->Progress(), 100) << "equal ends are allowed";
}

// The gauge is 102 wide with a frame at column 0, which leaves 100 columns inside. At 25 % the
// black fill covers columns 1..25, and column 26 is the first white one. Text is then searched for
// in the empty part by its dark green channel.
TEST_F(GaugeTest, BarFillsItsShareAndShowsThePercentage) {
    auto* gauge = Add<TGauge>(form, 10, 10, 102, 22);
    gauge->SetProgress(25);
    form->Show();
    EXPECT_PIXEL(gauge, 0, 0, clWindowFrame);
    EXPECT_PIXEL(gauge, 1, 2, clBlack);
    EXPECT_PIXEL(gauge, 25, 2, clBlack);
    EXPECT_PIXEL(gauge, 26, 2, clWhite);
    bool text = false;
    for (int x = 30; x < 72; ++x)
        for (int y = 3; y < 19; ++y) text |= GetGValue(gui::PixelAt(gauge, x, y)) < 0x80;
    EXPECT_TRUE(text) << "the percentage is written in the empty part";
}

}  // namespace
