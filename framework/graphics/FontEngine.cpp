// Font faces, sizes and glyphs: fontconfig chooses the file, FreeType renders grey-scale coverage.
#include "graphics/FontEngine.h"
#include "core/CodePage.h"

#include <algorithm>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include "core/SysUtils.h"
#include "graphics/Raster.h"

namespace {

// Face names of the old desktop and the installed families that look like them. Liberation Sans keeps
// the 8-point dialog face's line height (13 pixels at 96 dpi) and dialog base unit (6): of the sans faces
// Debian ships it comes nearest to the metrics the forms were laid out for. The raster terminal faces
// serve a request with their largest cell that is not taller (8 x 12 pixels for 12 to 15), so their
// outline stand-in is sized to that cell's width: percent scales the requested height.
struct FaceAlias {
    const char* name;
    const char* family;
    int percent = 100;
};
constexpr int rasterCellPercent = 87;
constexpr FaceAlias faceAliases[] = {
    {"MS Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"},      {"Tahoma", "Liberation Sans"},
    {"Verdana", "Liberation Sans"},       {"Helvetica", "Liberation Sans"},  {"MS Shell Dlg", "Liberation Sans"},
    {"System", "Liberation Sans"},        {"Small Fonts", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},        {"MS Serif", "Liberation Serif"},  {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},       {"Terminal", "Liberation Mono", rasterCellPercent},
    {"Fixedsys", "Liberation Mono", rasterCellPercent},                     {"Lucida Console", "Liberation Mono"},
};

const FaceAlias* AliasFor(const TFontData& font) {
    for (const FaceAlias& alias : faceAliases)
        if (SameText(font.Name, alias.name)) return &alias;
    return nullptr;
}

String FamilyFor(const TFontData& font) {
    const FaceAlias* alias = AliasFor(font);
    return alias ? alias->family : font.Name;
}

// The height asked of the outline face for a height asked of a face it stands in for.
int32_t ScaledHeight(const TFontData& font) {
    const FaceAlias* alias = AliasFor(font);
    if (!alias || alias->percent == 100) return font.Height;
    return int32_t(std::lround(double(font.Height) * alias->percent / 100));
}

uint32_t CodePoint(uint8_t ch) { return AnsiToUnicode(ch); }

int Round26Dot6(FT_Pos v) { return int((v + 32) >> 6); }

struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// One face at one size: its metrics, its advances and its rendered glyphs per angle.
class SizedFace {
public:
    SizedFace(FT_Face face, int height) : face_(face) {
        if (FT_New_Size(face_, &size_)) throw EOutOfResources("Cannot size font");
        FT_Activate_Size(size_);
        // Glyphs are rendered whole: a height from a form file is held to a size a screen can show, which
        // also keeps -height defined for the most negative number.
        constexpr int maxHeight = 2048;
        height = std::clamp(height, -maxHeight, maxHeight);
        if (height > 0) {
            FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, FT_Long(height) << 6, 0, 0};
            FT_Request_Size(face_, &request);
        } else {
            FT_Set_Pixel_Sizes(face_, 0, FT_UInt(height < 0 ? -height : 11));
        }
        ComputeMetrics();
        advances_.fill(-1);
    }
    ~SizedFace() { FT_Done_Size(size_); }
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    const TTextMetrics& Metrics() const { return metrics_; }

    int Advance(uint8_t ch) {
        if (advances_[ch] < 0) Load(ch, 0);
        return advances_[ch];
    }

    const Glyph& GlyphAt(uint8_t ch, int angle) {
        auto& slot = glyphs_[angle][ch];
        if (!slot) slot = std::make_unique<Glyph>(Load(ch, angle));
        return *slot;
    }

private:
    void ComputeMetrics() {
        const FT_Size_Metrics& m = size_->metrics;
        TTextMetrics& t = metrics_;
        t.Ascent = Round26Dot6(m.ascender);
        t.Descent = Round26Dot6(-m.descender);
        t.Height = t.Ascent + t.Descent;
        t.InternalLeading = std::max(0, t.Height - int(m.y_ppem));
        t.ExternalLeading = std::max(0, Round26Dot6(m.height) - t.Height);
        t.MaxCharWidth = Round26Dot6(m.max_advance);
        auto scaleY = [&](FT_Short units) { return Round26Dot6(FT_MulFix(units, m.y_scale)); };
        t.UnderlineThickness = std::max(1, scaleY(face_->underline_thickness));
        t.UnderlineOffset = std::max(1, scaleY(FT_Short(-face_->underline_position)) - t.UnderlineThickness / 2);
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2));
        t.AveCharWidth = os2 && os2->xAvgCharWidth ? Round26Dot6(FT_MulFix(os2->xAvgCharWidth, m.x_scale))
                                                   : Round26Dot6(m.max_advance) / 2;
        t.StrikeOutThickness = os2 ? std::max(1, scaleY(os2->yStrikeoutSize)) : t.UnderlineThickness;
        t.StrikeOutOffset = os2 ? scaleY(os2->yStrikeoutPosition) : t.Ascent / 3;
    }

    Glyph Load(uint8_t ch, int angle) {
        FT_Activate_Size(size_);
        TTextDirection dir(angle);
        FT_Matrix turn{FT_Fixed(dir.Cos * 65536), FT_Fixed(-dir.Sin * 65536), FT_Fixed(dir.Sin * 65536),
                       FT_Fixed(dir.Cos * 65536)};
        FT_Set_Transform(face_, angle ? &turn : nullptr, nullptr);
        Glyph g;
        FT_UInt index = FT_Get_Char_Index(face_, CodePoint(ch));
        if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL)) {
            if (angle == 0) advances_[ch] = 0;
            return g;
        }
        FT_GlyphSlot slot = face_->glyph;
        if (angle == 0) advances_[ch] = Round26Dot6(slot->advance.x);
        const FT_Bitmap& bm = slot->bitmap;
        g.left = slot->bitmap_left, g.top = slot->bitmap_top;
        g.width = int(bm.width), g.height = int(bm.rows);
        g.coverage.resize(size_t(g.width) * size_t(g.height));
        for (int y = 0; y < g.height; ++y) {
            const uint8_t* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
                uint8_t v = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1) * 255 : row[x];
                g.coverage[size_t(y) * size_t(g.width) + size_t(x)] = v;
            }
        }
        return g;
    }

    FT_Face face_;
    FT_Size size_ = nullptr;
    TTextMetrics metrics_;
    std::array<int, 256> advances_;
    std::map<int, std::array<std::unique_ptr<Glyph>, 256>> glyphs_;
};

struct FaceFile {
    String path;
    int index = 0;
    String family;
};

}  // namespace

TTextDirection::TTextDirection(int tenths) {
    int a = ((tenths % 3600) + 3600) % 3600;
    if (a % 900 == 0) {
        static constexpr int c[] = {1, 0, -1, 0}, s[] = {0, 1, 0, -1};
        Cos = c[a / 900], Sin = s[a / 900];
    } else {
        double rad = a * M_PI / 1800.0;
        Cos = std::cos(rad), Sin = std::sin(rad);
    }
}

struct TFontEngine::Impl {
    FT_Library library = nullptr;
    std::map<std::tuple<String, int32_t, bool, uint8_t>, FaceFile> files;
    std::map<std::pair<String, int>, FT_Face> faces;
    std::map<std::tuple<FT_Face, int32_t>, std::unique_ptr<SizedFace>> sized;
    TFontData lastFont;
    SizedFace* lastSized = nullptr;

    Impl() {
        if (FT_Init_FreeType(&library)) throw EOutOfResources("Cannot start the font renderer");
        // Full hinting snaps stems to whole pixels: the crisp small text of the old desktop.
        FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
        // Fontconfig keeps its configuration in its own globals; hand them back when the program ends.
        FcInit();
        std::atexit(FcFini);
    }

    const FaceFile& Resolve(const TFontData& font) {
        auto key = std::make_tuple(UpperCase(font.Name), font.Weight, font.Italic, font.Pitch);
        auto it = files.find(key);
        if (it != files.end()) return it->second;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FamilyFor(font).c_str()));
        // A face nobody has installed falls back to the default face of its kind.
        const char* fallback = font.Pitch == FIXED_PITCH ? "monospace" : "sans-serif";
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fallback));
        FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(font.Weight));
        FcPatternAddInteger(pattern, FC_SLANT, font.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcPatternDestroy(pattern);
        FaceFile file;
        FcChar8 *path = nullptr, *family = nullptr;
        if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
            file.path = reinterpret_cast<const char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
                file.family = reinterpret_cast<const char*>(family);
        }
        if (match) FcPatternDestroy(match);
        if (file.path.empty()) throw EOutOfResources("No font is installed for " + font.Name);
        return files[key] = file;
    }

    FT_Face Face(const FaceFile& file) {
        auto& face = faces[{file.path, file.index}];
        if (!face && FT_New_Face(library, file.path.c_str(), file.index, &face))
            throw EOutOfResources("Cannot read font file " + file.path);
        return face;
    }

    SizedFace& Sized(const TFontData& font) {
        if (lastSized && font == lastFont) return *lastSized;
        FT_Face face = Face(Resolve(font));
        int32_t height = ScaledHeight(font);
        auto& slot = sized[{face, height}];
        if (!slot) slot = std::make_unique<SizedFace>(face, height);
        lastFont = font, lastSized = slot.get();
        return *slot;
    }
};

TFontEngine& TFontEngine::Instance() {
    // Never destroyed: windows freed during exit may still measure text.
    static auto* engine = new TFontEngine;
    return *engine;
}

TFontEngine::TFontEngine() : impl_(std::make_unique<Impl>()) {}

TFontEngine::~TFontEngine() = default;

const TTextMetrics& TFontEngine::Metrics(const TFontData& font) { return impl_->Sized(font).Metrics(); }

int TFontEngine::TextWidth(const TFontData& font, std::string_view text) {
    SizedFace& face = impl_->Sized(font);
    int width = 0;
    for (char c : text) width += face.Advance(uint8_t(c));
    return width;
}

void TFontEngine::DrawGlyphs(TSurface& surface, const TRect& clip, TPoint origin, const TFontData& font,
                             std::string_view text, uint32_t pixel) {
    SizedFace& face = impl_->Sized(font);
    int angle = ((font.Escapement % 3600) + 3600) % 3600;
    TTextDirection dir(angle);
    // The baseline starts one ascent "down" from the cell's corner and runs along the escapement.
    double ascent = face.Metrics().Ascent;
    double baseX = origin.X + ascent * dir.Sin, baseY = origin.Y + ascent * dir.Cos;
    int pen = 0;
    for (char c : text) {
        auto ch = uint8_t(c);
        const Glyph& g = face.GlyphAt(ch, angle);
        int x = int(std::lround(baseX + pen * dir.Cos)), y = int(std::lround(baseY - pen * dir.Sin));
        if (!g.coverage.empty())
            Raster::BlendMask(surface, x + g.left, y - g.top, g.coverage.data(), g.width, g.height, g.width, pixel,
                              clip);
        pen += face.Advance(ch);
    }
}

String TFontEngine::FamilyName(const TFontData& font) { return impl_->Resolve(font).family; }
