// Pictures, the graphic class registry, form-file data, icons and the icons of kinds of file.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include "PixelAssert.h"
#include "graphics/Gdi.h"

namespace {

// KA_GRAPHICS_FIXTURES is a compile-time macro giving the folder of the test image files.
const String fixtures = KA_GRAPHICS_FIXTURES;

// Builds a path in the system's temporary directory.
String TempFile(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

// Fills a paper of the icon's size with the background colour before drawing the icon. Pixels the
// mask leaves transparent then show that colour.
std::unique_ptr<TBitmap> Drawn(TIcon& icon, TColor background) {
    auto paper = WhiteBitmap(icon.Width(), icon.Height());
    paper->Canvas()->Brush()->SetColor(background);
    paper->Canvas()->FillRect(Rect(0, 0, icon.Width(), icon.Height()));
    paper->Canvas()->Draw(0, 0, &icon);
    return paper;
}

TEST(Picture, TheExtensionChoosesTheGraphicClass) {
    TPicture picture;
    int changes = 0;
    picture.SetOnChange([&](TObject*) { ++changes; });
    // LoadFromFile picks the graphic class from the extension, so .bmp gives a TBitmap.
    picture.LoadFromFile(fixtures + "/palette8.bmp");
    ASSERT_NE(dynamic_cast<TBitmap*>(picture.Graphic()), nullptr);
    EXPECT_EQ(picture.Width(), 20);
    // A load counts as exactly one change.
    EXPECT_EQ(changes, 1);

    TIcon icon;
    icon.SetHandle(CreateFileKindIcon("notes.txt"));
    // The icon is written to a real .ico file so that the .ico branch of LoadFromFile is
    // exercised.
    String path = TempFile("ka_graphics_test.ico");
    icon.SaveToFile(path);
    picture.LoadFromFile(path);
    EXPECT_NE(dynamic_cast<TIcon*>(picture.Graphic()), nullptr);
    std::filesystem::remove(path);

    try {
        picture.LoadFromFile("picture.gif");
        ADD_FAILURE() << "no exception";
    } catch (const EInvalidGraphic& e) {
        // .gif has no registered format, and the message names the extension.
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.gif)");
    }
    // Calling Bitmap() on a picture that holds an icon swaps in an empty bitmap, so its width is
    // 0.
    EXPECT_EQ(picture.Bitmap()->Width(), 0) << "asking for a bitmap replaces the icon";
    int before = changes;
    picture.Bitmap()->SetSize(2, 2);
    picture.Bitmap()->Canvas()->FillRect(Rect(0, 0, 1, 1));
    // SetSize and FillRect each raise one change on the bitmap, and the picture passes both on,
    // giving before + 2.
    EXPECT_EQ(changes, before + 2) << "changes of the graphic are changes of the picture";
}

TEST(Picture, FormFileDataCarriesTheClassName) {
    TPicture picture;
    picture.Bitmap()->SetSize(3, 2);
    picture.Bitmap()->Canvas()->SetPixels(1, 1, clRed);
    TMemoryStream data;
    picture.WriteData(&data);
    const std::vector<uint8_t>& bytes = data.Bytes();
    ASSERT_GT(bytes.size(), 14u);
    // The data begins with the class name behind a one-byte length: 7 followed by "TBitmap", 8
    // bytes in all. A 4-byte size follows, and then the bitmap's own data, which starts with 'B'.
    EXPECT_EQ(String(bytes.begin(), bytes.begin() + 8), "\x07TBitmap");
    int32_t size;
    std::memcpy(&size, &bytes[8], 4);
    // The size covers everything after the 12 header bytes, which are 8 for the name and 4 for the
    // size.
    EXPECT_EQ(size_t(size), bytes.size() - 12);
    EXPECT_EQ(bytes[12], 'B');

    data.SetPosition(0);
    TPicture back;
    back.ReadData(&data);
    // ReadData must consume the whole stream and leave nothing behind.
    EXPECT_EQ(data.Position(), data.Size());
    ASSERT_NE(dynamic_cast<TBitmap*>(back.Graphic()), nullptr);
    EXPECT_PIXEL(back.Bitmap()->Canvas(), 1, 1, clRed);

    TPicture empty;
    TMemoryStream none;
    empty.WriteData(&none);
    // An empty picture writes a lone zero byte, an empty class name, and reading that back clears
    // the graphic.
    EXPECT_EQ(none.Bytes(), std::vector<uint8_t>{0});
    none.SetPosition(0);
    back.ReadData(&none);
    EXPECT_EQ(back.Graphic(), nullptr);

    TStringStream unknown(String("\x06TPlaid"));
    // "TPlaid" is not a registered class name, so reading it throws EInvalidGraphic.
    EXPECT_THROW(back.ReadData(&unknown), EInvalidGraphic);
}

TEST(Picture, AssignCopiesBetweenPicturesAndGraphics) {
    TPicture a;
    a.Bitmap()->SetSize(3, 3);
    TPicture b;
    b.Assign(&a);
    ASSERT_NE(dynamic_cast<TBitmap*>(b.Graphic()), nullptr);
    // Assigning between pictures makes a separate graphic object rather than sharing one.
    EXPECT_NE(b.Graphic(), a.Graphic());
    EXPECT_EQ(b.Width(), 3);
    // A bitmap assigned over a bitmap lands in the one held: once changed, with the new pixels.
    TGraphic* held = b.Graphic();
    int changes = 0;
    b.SetOnChange([&](TObject*) { ++changes; });
    TBitmap frame;
    frame.SetSize(2, 1);
    frame.Canvas()->SetPixels(1, 0, clRed);
    b.Assign(&frame);
    EXPECT_EQ(b.Graphic(), held);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(b.Width(), 2);
    EXPECT_PIXEL(b.Bitmap()->Canvas(), 1, 0, clRed);
    TBitmap bitmap;
    bitmap.Assign(&a);
    EXPECT_EQ(bitmap.Width(), 3);
    a.Assign(nullptr);
    EXPECT_EQ(a.Graphic(), nullptr);
    // Assigning null clears the picture, while a font is not a graphic and throws EConvertError.
    EXPECT_THROW(a.Assign(a.Bitmap()->Canvas()->Font()), EConvertError);
}

TEST(Picture, GraphicFormatRegistry) {
    // Lookups ignore case: "BMP" finds the format by extension, and "ticon" finds it by class
    // name.
    ASSERT_NE(FindGraphicFormat("BMP"), nullptr);
    EXPECT_EQ(FindGraphicFormat("BMP")->ClassName, "TBitmap");
    EXPECT_EQ(FindGraphicClass("ticon")->Extension, "ico");
    EXPECT_EQ(FindGraphicFormat("gif"), nullptr);
    String filter = GraphicFilter();
    // The filter is pipe-separated, starts with an "All (" entry, and includes an entry for icons.
    EXPECT_EQ(filter.rfind("All (", 0), 0u) << filter;
    EXPECT_NE(filter.find("|Icons (*.ico)|*.ico"), String::npos) << filter;
}

TEST(Icon, FileKindIconsDrawThroughTheirMask) {
    TIcon folder, program;
    folder.SetHandle(CreateFileKindIcon("C:\\Windows\\Start Menu\\"));
    program.SetHandle(CreateFileKindIcon("C:\\Program Files\\setup.EXE"));
    ASSERT_EQ(folder.Width(), 32);
    auto drawn = Drawn(folder, clRed);
    // The icon's mask leaves the corner transparent, so the red background shows through there.
    EXPECT_PIXEL(drawn->Canvas(), 0, 0, clRed) << "the corner is transparent";
    EXPECT_NE(drawn->Canvas()->Pixels(16, 18), clRed);
    // Mapping the background red to '.' makes the two pictures compare only the drawn shapes,
    // which must differ for a folder and a program.
    EXPECT_NE(Picture(Drawn(folder, clRed)->Surface(), {{clRed, '.'}}),
              Picture(Drawn(program, clRed)->Surface(), {{clRed, '.'}}));

    auto paper = WhiteBitmap(40, 40);
    EXPECT_TRUE(DrawIcon(paper->Canvas()->Handle(), 4, 4, program.Handle()));
    // Drawn at (4, 4), the program icon's first changed pixel is at x = 6, so its two leftmost
    // columns leave the white paper as it was.
    EXPECT_EQ(InkBounds(paper->Surface(), ColorToPixel(clWhite)).Left, 4 + 2);
    // File-kind icons have a fixed size, so setting the width throws.
    EXPECT_THROW(folder.SetWidth(10), EInvalidGraphic);

    HICON loose = CreateFileKindIcon("readme.txt");
    EXPECT_TRUE(DestroyIcon(loose));
    // A destroyed handle is no longer known, so a second DestroyIcon fails.
    EXPECT_FALSE(DestroyIcon(loose));
}

TEST(Icon, IcoFilesKeepPictureAndMask) {
    TIcon icon;
    icon.SetHandle(CreateFileKindIcon("shortcut.lnk"));
    TMemoryStream file;
    icon.SaveToStream(&file);
    file.SetPosition(0);
    TIcon back;
    back.LoadFromStream(&file);
    ASSERT_EQ(back.Width(), 32);
    // The pictures map lime, black and white to distinct characters, so a lost mask or changed
    // pixel after the round trip shows as a different character.
    EXPECT_EQ(Picture(Drawn(back, clLime)->Surface(), {{clLime, '.'}, {clBlack, '#'}, {clWhite, 'w'}}),
              Picture(Drawn(icon, clLime)->Surface(), {{clLime, '.'}, {clBlack, '#'}, {clWhite, 'w'}}));
    TStringStream junk(String("\0\0\7\0", 4));
    // A four-byte stream that is not a valid icon file is rejected with EInvalidGraphic.
    EXPECT_THROW(back.LoadFromStream(&junk), EInvalidGraphic);
}

}  // namespace
