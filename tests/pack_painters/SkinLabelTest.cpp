// The skin-font label: cell lookup, rendering, the back-and-forth scroll under the virtual clock,
// stretching, skins and colours.
#include <gtest/gtest.h>
#include "KAInstall.h"
#include "KALabels.h"
#include "core/Resources.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"
#include "testing/GuiDriver.h"

namespace {

// Opens the label's documented fields to the tests.
class Probe : public TKAWinampLabel {
public:
    using TKAWinampLabel::TKAWinampLabel;
    using TKAWinampLabel::AdvanceScroll;
    using TKAWinampLabel::Scale;
    using TKAWinampLabel::ScrollOffset;
    using TKAWinampLabel::TextBitmap;
    using TKAWinampLabel::Timer;
    using TKAWinampLabel::Waiting;
};

// A skin whose every cell is one colour telling its column and row.
TColor CellColor(int column, int row) { return RGB(uint8_t(8 * column), uint8_t(100 * row), 50); }

// Cells are 5 × 6 pixels, so 155 × 18 gives 31 columns and 3 rows, and each cell gets a distinct
// colour. The caller owns the returned picture.
TPicture* ColouredSkin(int width = 155, int height = 18) {
    auto* picture = new TPicture;
    TBitmap* bitmap = picture->Bitmap();
    bitmap->SetSize(width, height);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) bitmap->Canvas()->SetPixels(x, y, CellColor(x / 5, y / 6));
    return picture;
}

class SkinLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gui::Reset();
        form = new TForm(nullptr);
        form->SetBounds(0, 0, 300, 200);
        form->Show();
        // The label keeps its default 100 × 12 bounds unless a test changes them.
        label = new Probe(form);
        label->SetParent(form);
    }
    void TearDown() override { delete form; }

    // The cell rendered for character i of the text.
    TColor RenderedCell(int i) { return label->TextBitmap->Canvas()->Pixels(5 * i + 2, 3); }
    void UseColouredSkin() {
        std::unique_ptr<TPicture> skin(ColouredSkin());
        label->SetSkin(skin.get());
    }
    // Ticks of the scroll interval, each offset after it.
    std::vector<int> Ticks(int count) {
        // Each pass advances the virtual clock by one scroll interval. While the label is waiting,
        // its timer runs on WaitOnEnd instead, so one interval may leave the offset unchanged.
        std::vector<int> offsets;
        for (int i = 0; i < count; ++i) {
            gui::AdvanceTime(label->Scroll_Interval());
            offsets.push_back(label->ScrollOffset);
        }
        return offsets;
    }
    // The range includes `to` and counts down when step is negative; for example, Range(96, 0, -2)
    // gives the 49 values 96, 94, …, 0.
    static std::vector<int> Range(int from, int to, int step) {
        std::vector<int> values;
        for (int v = from; step > 0 ? v <= to : v >= to; v += step) values.push_back(v);
        return values;
    }

    TForm* form;
    Probe* label;
};

TEST_F(SkinLabelTest, StartsScrollingWithTheDefaultSkin) {
    EXPECT_TRUE(label->Active());
    EXPECT_TRUE(label->Timer->Enabled());
    EXPECT_EQ(label->Timer->Interval(), 100u);
    EXPECT_TRUE(label->Stretch());
    EXPECT_EQ(label->Scroll_By(), 2);
    EXPECT_EQ(label->Scroll_Interval(), 100u);
    EXPECT_EQ(label->WaitOnEnd(), 1000);
    EXPECT_EQ(label->Color(), clBlack);
    EXPECT_EQ(label->Text(), "");
    EXPECT_EQ(label->Width(), 100);
    EXPECT_EQ(label->Height(), 12);
    EXPECT_EQ(label->Skin()->Width(), 155);
    EXPECT_EQ(label->Skin()->Height(), 18);
}

// Character i of the text is drawn in the cell at x 5i, and RenderedCell samples inside it.
// CharColumn and CharRow return pixel offsets, 5 and 6 times the cell's column and row.
TEST_F(SkinLabelTest, CharactersTakeTheCellsOfTheirTables) {
    UseColouredSkin();
    struct Case {
        char ch;
        int column, row;
    };
    const Case cases[] = {
        {'A', 0, 0},  {'Z', 25, 0},  {'"', 26, 0},  {'@', 27, 0},  {'\xBF', 28, 0}, {'0', 0, 1},
        {'9', 9, 1},  {'.', 10, 1},  {':', 11, 1},  {'\\', 19, 1}, {'%', 25, 1},   {'=', 27, 1},
        {'#', 29, 1}, {'\xC2', 0, 2}, {'\xD6', 1, 2}, {'\xC4', 2, 2}, {'?', 3, 2},    {'*', 4, 2},
        {' ', 5, 2},  {'a', 0, 0},   {'q', 16, 0},  {'z', 25, 0},
        // Only ASCII letters are raised; anything in no table takes the first cell.
        {'\xE4', 0, 0}, {'\xF6', 0, 0}, {',', 0, 0}, {';', 0, 0}, {'\x01', 0, 0},
    };
    String text;
    // The cases are laid out in order as one text, so the index of each case is also its character
    // position.
    for (const Case& c : cases) text += c.ch;
    label->SetText(text);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(gui::HexColor(RenderedCell(int(i))), gui::HexColor(CellColor(c.column, c.row)))
            << "character " << int(uint8_t(c.ch));
        EXPECT_EQ(label->CharColumn(c.ch), 5 * c.column);
        EXPECT_EQ(label->CharRow(c.ch), 6 * c.row);
    }
}

TEST_F(SkinLabelTest, DefaultSkinDrawsLowerCaseAsCapitalsAndTheSpaceBlank) {
    auto render = [this](const String& text) {
        label->SetText(text);
        return label->TextBitmap->Surface();
    };
    TSurface capitals = render("HELLO WORLD");
    TSurface lower = render("hello world");
    // Only the six glyph rows are compared, since the text bitmap is 6 pixels high.
    ASSERT_EQ(lower.Width(), capitals.Width());
    for (int x = 0; x < capitals.Width(); ++x)
        for (int y = 0; y < 6; ++y) ASSERT_EQ(lower.Pixel(x, y), capitals.Pixel(x, y)) << x << ", " << y;
    int lit = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 6; ++y) {
            // The space is the sixth character, so its cell is x 25 to 29. It must be all pixel 0
            // (black), while the H in cell 0 has lit pixels in the skin's green.
            EXPECT_EQ(capitals.Pixel(25 + x, y), 0u) << "the space";
            lit += capitals.Pixel(x, y) == ColorToPixel(RGB(0, 192, 64));
        }
    EXPECT_GT(lit, 5) << "the H";
}

TEST_F(SkinLabelTest, EmptyTextFillsTheLabelWidthWithTheColourAndNeverScrolls) {
    label->SetColor(clRed);
    label->SetText("ABC");
    label->SetText("");
    // Even with no text, the bitmap keeps the label's width and the 6 glyph rows, filled with
    // Color.
    EXPECT_EQ(label->TextBitmap->Width(), 100);
    EXPECT_EQ(label->TextBitmap->Height(), 6);
    EXPECT_EQ(label->TextBitmap->Canvas()->Pixels(99, 5), clRed);
    EXPECT_EQ(Ticks(3), (std::vector<int>{0, 0, 0}));
}

// 40 characters, 200 cell pixels, in a plain label 100 wide moving 2 a tick.
TEST_F(SkinLabelTest, LongTextScrollsToItsEndPausesAndComesBack) {
    // Unstretched, the 200 pixel text shows 100 at a time. The offset therefore climbs by 2 per
    // tick up to 100 (50 ticks), then waits for WaitOnEnd (1000 ms) before turning back.
    label->SetStretch(false);
    label->SetText(String(40, 'X'));
    EXPECT_EQ(Ticks(50), Range(2, 100, 2));
    EXPECT_TRUE(label->Waiting);
    EXPECT_EQ(label->Timer->Interval(), 1000u);
    gui::AdvanceTime(999);
    EXPECT_EQ(label->ScrollOffset, 100);
    gui::AdvanceTime(1);
    EXPECT_EQ(label->ScrollOffset, 98);
    EXPECT_FALSE(label->Waiting);
    EXPECT_EQ(Ticks(49), Range(96, 0, -2));
    EXPECT_TRUE(label->Waiting);
    gui::AdvanceTime(999);
    EXPECT_EQ(label->ScrollOffset, 0);
    gui::AdvanceTime(1);
    EXPECT_EQ(label->ScrollOffset, 2);
}

// After five ticks the offset is 10, which puts C (cell 2) at screen x 0. Screen x 99 shows text x
// 109, which is cell 21 (V).
TEST_F(SkinLabelTest, PlainLabelShowsTheTextFromTheScrollOffset) {
    UseColouredSkin();
    label->SetStretch(false);
    label->SetText("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    Ticks(5);
    ASSERT_EQ(label->ScrollOffset, 10);
    EXPECT_PIXEL(label, 2, 3, CellColor(2, 0));  // C, the third letter, now at the left
    EXPECT_PIXEL(label, 99, 5, CellColor(21, 0));
    EXPECT_PIXEL(label, 50, 6, clBlack);  // below the glyph row: the brush SetText left
}

TEST_F(SkinLabelTest, NegativeScrollStepMovesRightUntilTheNextText) {
    label->SetStretch(false);
    label->SetText(String(40, 'X'));
    Ticks(5);
    // The setter stores only the size of the step and reverses direction. Starting from offset 10,
    // the next ticks give 7 and then 4.
    label->SetScroll_By(-3);
    EXPECT_EQ(label->Scroll_By(), 3);
    EXPECT_EQ(Ticks(2), (std::vector<int>{7, 4}));
    // The 3, 6 that follow show a new text restarting from offset 0 and moving forward, keeping
    // the step of 3.
    label->SetText(String(41, 'X'));
    EXPECT_EQ(Ticks(2), (std::vector<int>{3, 6}));
}

// A zero step counts as reaching the end on every tick, so the label keeps waiting at offset 0 on
// the 1000 ms interval.
TEST_F(SkinLabelTest, ZeroStepPausesOnEveryTick) {
    label->SetStretch(false);
    label->SetText(String(40, 'X'));
    label->SetScroll_By(0);
    EXPECT_EQ(Ticks(1), std::vector<int>{0});
    EXPECT_TRUE(label->Waiting);
    gui::AdvanceTime(1000);
    EXPECT_EQ(label->ScrollOffset, 0);
    EXPECT_TRUE(label->Waiting);
    EXPECT_EQ(label->Timer->Interval(), 1000u);
}

TEST_F(SkinLabelTest, StretchedLabelScalesToItsHeightAndTurnsPastTheEnd) {
    UseColouredSkin();
    label->SetText("ABCDEFGHIJ");  // 50 cell pixels, 100 on screen: it fits
    gui::Settle();
    // The scale is the label height over the glyph height: 12 / 6 = 2.
    EXPECT_DOUBLE_EQ(label->Scale, 2.0);
    EXPECT_PIXEL(label, 0, 0, CellColor(0, 0));
    // Screen pixel (11, 11) shows text pixel (5, 5), the first pixel of cell 1.
    EXPECT_PIXEL(label, 11, 11, CellColor(1, 0));
    EXPECT_EQ(Ticks(2), (std::vector<int>{0, 0}));

    // 55 cell pixels show 50 at a time: the turn comes at 6, one past the end.
    label->SetText("ABCDEFGHIJK");
    // The offset passes the last full view (55 − 50 = 5) and stops at 6 before waiting.
    EXPECT_EQ(Ticks(3), (std::vector<int>{2, 4, 6}));
    EXPECT_TRUE(label->Waiting);
    EXPECT_PIXEL(label, 0, 0, CellColor(1, 0));  // the B's cell starts at 5, now at screen x −2
}

TEST_F(SkinLabelTest, ActiveSwitchesTheTimerAndRestartsFromTheStart) {
    label->SetStretch(false);
    label->SetText(String(40, 'X'));
    Ticks(3);
    // Deactivating stops the timer, so the offset freezes at 6. Reactivating restarts the scroll
    // from 0.
    label->SetActive(false);
    EXPECT_FALSE(label->Timer->Enabled());
    EXPECT_EQ(Ticks(2), (std::vector<int>{6, 6}));
    label->SetActive(true);
    EXPECT_TRUE(label->Timer->Enabled());
    EXPECT_EQ(label->ScrollOffset, 0);
    EXPECT_EQ(Ticks(1), std::vector<int>{2});
}

TEST_F(SkinLabelTest, SkinOfAnotherSizeIsRefusedButKept) {
    label->SetText("AB");
    std::unique_ptr<TPicture> wrong(ColouredSkin(156, 18));
    // The 156 pixel skin raises "Invalid skin", yet Skin() then reports the new width and the text
    // is kept.
    try {
        label->SetSkin(wrong.get());
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid skin");
    }
    EXPECT_EQ(label->Skin()->Width(), 156);
    EXPECT_EQ(label->Text(), "AB");

    UseColouredSkin();
    // Setting a valid skin clears the text.
    EXPECT_EQ(label->Text(), "");
    label->SetText("AB");
    EXPECT_EQ(RenderedCell(1), CellColor(1, 0));
}

TEST_F(SkinLabelTest, ColourReachesTheTextBitmapOnlyWithTheNextText) {
    label->SetText("AB");
    label->TextBitmap->Canvas()->SetPixels(0, 0, clYellow);
    // Setting the same text again must not rebuild the bitmap, so the planted yellow pixel
    // survives.
    label->SetText("AB");
    EXPECT_EQ(label->TextBitmap->Canvas()->Pixels(0, 0), clYellow) << "same text, nothing changed: no rebuild";

    label->SetColor(clRed);
    // x 50 lies past the two 5 pixel cells, in the fill area, which keeps its old black until the
    // next rebuild.
    EXPECT_EQ(label->TextBitmap->Canvas()->Pixels(50, 0), clBlack);
    label->SetText("AB");
    EXPECT_EQ(label->TextBitmap->Canvas()->Pixels(50, 0), clRed);
    EXPECT_EQ(label->TextBitmap->Canvas()->Pixels(0, 0), clBlack) << "rebuilt";
}

TEST_F(SkinLabelTest, StoredLabelWritesEveryPropertyAndReadsBackItsText) {
    form->SetName("Form1");
    // The probe is replaced with a plain label, so the stored class is TKAWinampLabel itself.
    delete label;
    auto* stored = new TKAWinampLabel(form);
    stored->SetName("Skin1");
    stored->SetParent(form);
    stored->SetText("Scrolling text in skin font");
    String text = WriteComponentToText(form);
    // Each listed property must appear in the written text, defaults included.
    for (const char* name : {"Active", "Stretch", "Scroll_By", "Scroll_Interval", "WaitOnEnd", "Skin.Data", "Color",
                             "Text"})
        EXPECT_NE(text.find(String(name) + " = "), String::npos) << name << " in\n" << text;
    delete stored;
    TForm copy(nullptr);
    ReadComponentFromText(&copy, text);
    auto* read = dynamic_cast<TKAWinampLabel*>(copy.FindComponent("Skin1"));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text(), "Scrolling text in skin font");
    EXPECT_EQ(read->Skin()->Width(), 155);
}

// The labels page of the showcase in small: its skin label (100 × 12) over a default gradient, and a
// larger one to read the glyphs by.
TEST_F(SkinLabelTest, StretchedLabelsShowTheirTextBitmapScaledOverAGradient) {
    // The backdrop keeps its default alClient alignment, and SendToBack places it under both
    // labels.
    auto* backdrop = new TKAGradient(form);
    backdrop->SetParent(form);
    backdrop->SendToBack();
    label->SetBounds(20, 20, 100, 12);
    label->SetText("Scrolling text in skin font");
    auto* large = new Probe(form);
    large->SetParent(form);
    // At 24 pixels high, the large label scales by 4. It is inactive, so it shows its text from
    // offset 0.
    large->SetBounds(20, 60, 260, 24);
    large->SetText("ABC XYZ 0123456789 .:()-'!_+\\/[]^&%=$# \xC2\xD6\xC4?*");
    large->SetActive(false);
    // 350 ms holds three 100 ms ticks, which moves the small label to offset 6.
    gui::AdvanceTime(350);
    gui::SaveScreenshot(form, ::testing::TempDir() + "skin-labels.png");

    EXPECT_PIXEL(backdrop, 0, 0, clBlue);
    for (Probe* l : {label, large}) {
        // Each screen pixel must equal the text bitmap pixel at (from + x / scale, y / scale), the
        // nearest-neighbour scaling that the stretch gives.
        int scale = l->Height() / 6, from = l->Active() ? l->ScrollOffset : 0;
        for (int y = 0; y < l->Height(); ++y)
            for (int x = 0; x < l->Width(); ++x)
                ASSERT_EQ(gui::PixelAt(l, x, y), l->TextBitmap->Canvas()->Pixels(from + x / scale, y / scale))
                    << l->Width() << " wide, at " << x << ", " << y;
    }
    EXPECT_EQ(label->ScrollOffset, 6);
}

// ---- the pack's bitmaps ----------------------------------------------------------------------

TEST(PackBitmaps, SkinFontHasGlyphsInTheCellsItsTablesName) {
    // The skin-font resource must be 155 × 18 at 8 bits, with a two-colour palette of black and
    // the glyph green.
    TBitmap skin;
    skin.LoadFromResourceName(HInstance, "WINAMP1");
    ASSERT_EQ(skin.Width(), 155);
    ASSERT_EQ(skin.Height(), 18);
    EXPECT_EQ(skin.PixelFormat(), pf8bit);
    EXPECT_EQ(skin.Palette(), (std::vector<TColor>{clBlack, RGB(0, 192, 64)}));
    // These counts are the lit cells in rows 0, 1 and 2. They match the lookup table, which uses
    // columns 0 to 28, 0 to 30 and 0 to 4, while the space sits in the blank cell 5 of row 2.
    const int glyphs[] = {29, 31, 5};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 31; ++column) {
            bool lit = false;
            for (int x = 0; x < 5; ++x)
                for (int y = 0; y < 6; ++y) lit |= skin.Surface().Pixel(5 * column + x, 6 * row + y) != 0;
            EXPECT_EQ(lit, column < glyphs[row]) << "cell " << column << ", " << row;
        }
    }
}

TEST(PackBitmaps, EveryBitmapHasItsSizeAndDepth) {
    struct Case {
        const char* name;
        int width, height;
        TPixelFormat format;
    };
    const Case cases[] = {
        {"RULER", 191, 11, pf24bit}, {"THUMB", 52, 8, pf24bit},  {"COLORS", 45, 96, pf24bit}, {"D1", 114, 41, pf8bit},
        {"D2", 190, 71, pf8bit},     {"D3", 114, 41, pf8bit},    {"D4", 103, 42, pf8bit},    {"D5", 92, 41, pf8bit},
        {"D6", 92, 37, pf8bit},      {"D7", 92, 37, pf8bit},     {"D8", 93, 110, pf8bit},    {"D9", 101, 40, pf8bit},
        {"D10", 100, 35, pf8bit},    {"D11", 114, 41, pf8bit},   {"D12", 88, 32, pf8bit},    {"D13", 189, 61, pf8bit},
        {"D14", 100, 36, pf8bit},    {"D15", 114, 41, pf8bit},   {"INSTALL", 120, 260, pf8bit},
    };
    // Each named bitmap is loaded from the module's resources and checked against its expected
    // size and pixel depth.
    for (const Case& c : cases) {
        TBitmap bitmap;
        bitmap.LoadFromResourceName(HInstance, c.name);
        EXPECT_EQ(bitmap.Width(), c.width) << c.name;
        EXPECT_EQ(bitmap.Height(), c.height) << c.name;
        EXPECT_EQ(bitmap.PixelFormat(), c.format) << c.name;
    }
}

TEST(PackBitmaps, SpectrumRunsHueDownAndBlackToWhiteAcross) {
    TBitmap spectrum;
    spectrum.LoadFromResourceName(HInstance, "COLORS");
    // Column 0 must be black and column 44 white on every sampled row, and the middle column
    // carries the pure hues.
    const TSurface& s = spectrum.Surface();
    for (int y = 0; y < 96; y += 5) {
        EXPECT_EQ(s.Pixel(0, y), 0u) << y;
        EXPECT_EQ(s.Pixel(44, y), 0xFFFFFFu) << y;
    }
    EXPECT_EQ(s.Pixel(22, 0), 0xFF0000u);  // red at the top
    EXPECT_EQ(s.Pixel(22, 32), 0x00FF00u);  // green a third down
    EXPECT_EQ(s.Pixel(22, 64), 0x0000FFu);  // blue two thirds down
}

}  // namespace
