// Line layout for DrawText.
#include "graphics/TextLayout.h"

#include "graphics/Canvas.h"
#include "graphics/FontEngine.h"

namespace {

// Text with a flag per character saying whether its prefix "&" underlines it.
struct MarkedText {
    String text;
    std::vector<bool> underlined;

    MarkedText Slice(size_t from, size_t to) const {
        return {text.substr(from, to - from),
                std::vector<bool>(underlined.begin() + ptrdiff_t(from), underlined.begin() + ptrdiff_t(to))};
    }
    MarkedText operator+(const MarkedText& more) const {
        MarkedText joined = *this;
        joined.text += more.text;
        joined.underlined.insert(joined.underlined.end(), more.underlined.begin(), more.underlined.end());
        return joined;
    }
};

const MarkedText Ellipsis{"...", {false, false, false}};

MarkedText StripPrefixes(const String& text, bool prefixes) {
    MarkedText out;
    for (size_t i = 0; i < text.size(); ++i) {
        bool mark = false;
        if (prefixes && text[i] == '&') {
            if (++i == text.size()) break;
            mark = text[i] != '&';
        }
        out.text += text[i];
        out.underlined.push_back(mark);
    }
    return out;
}

std::vector<MarkedText> SplitParagraphs(const MarkedText& text, bool singleLine) {
    std::vector<MarkedText> paragraphs;
    MarkedText current;
    for (size_t i = 0; i < text.text.size(); ++i) {
        char c = text.text[i];
        if (c != '\r' && c != '\n') {
            current.text += c;
            current.underlined.push_back(text.underlined[i]);
            continue;
        }
        if (singleLine) continue;
        if (c == '\r' && i + 1 < text.text.size() && text.text[i + 1] == '\n') ++i;
        paragraphs.push_back(std::move(current));
        current = {};
    }
    paragraphs.push_back(std::move(current));
    return paragraphs;
}

class LineBuilder {
public:
    LineBuilder(const TFontData& font, bool expandTabs)
        : font_(font), tabWidth_(expandTabs ? 8 * TFontEngine::Instance().Metrics(font).AveCharWidth : 0) {}

    TTextLine Build(const MarkedText& text) const {
        TTextLine line;
        size_t start = 0;
        for (size_t i = 0; i <= text.text.size(); ++i) {
            bool tab = i < text.text.size() && text.text[i] == '\t' && tabWidth_ > 0;
            if (i < text.text.size() && !tab) continue;
            AddSegment(line, text.Slice(start, i));
            if (tab) line.Width = (line.Width / tabWidth_ + 1) * tabWidth_;
            start = i + 1;
        }
        return line;
    }

    // The width of a line that measured width up to some point and goes on with text[from, to):
    // character widths add up, and a tab moves to the next stop, so a line is measured piece by piece.
    int Extend(int width, const String& text, size_t from, size_t to) const {
        std::string_view all(text);
        size_t piece = from;
        for (size_t i = from; i <= to; ++i) {
            bool tab = i < to && text[i] == '\t' && tabWidth_ > 0;
            if (i < to && !tab) continue;
            width += TFontEngine::Instance().TextWidth(font_, all.substr(piece, i - piece));
            if (tab) width = (width / tabWidth_ + 1) * tabWidth_;
            piece = i + 1;
        }
        return width;
    }

private:
    void AddSegment(TTextLine& line, const MarkedText& piece) const {
        TTextSegment segment{line.Width, piece.text, {}};
        for (size_t k = 0; k < piece.underlined.size(); ++k)
            if (piece.underlined[k]) segment.Underlined.push_back(int(k));
        line.Width += TFontEngine::Instance().TextWidth(font_, piece.text);
        line.Segments.push_back(std::move(segment));
    }

    const TFontData& font_;
    int tabWidth_;
};

// Greedy word wrap: as many whole words as fit, at least one; the spaces at a break vanish.
void Wrap(const MarkedText& paragraph, int width, const LineBuilder& builder, std::vector<TTextLine>& lines) {
    const String& s = paragraph.text;
    size_t start = 0;
    do {
        size_t end = 0, scan = start;
        bool any = false;
        int lineWidth = 0;  // of s[start, end)
        while (scan < s.size()) {
            size_t wordEnd = s.find(' ', scan);
            if (wordEnd == String::npos) wordEnd = s.size();
            int widened = builder.Extend(lineWidth, s, end > start ? end : start, wordEnd);
            if (any && widened > width) break;
            lineWidth = widened;
            end = wordEnd;
            any = any || wordEnd > start;
            scan = s.find_first_not_of(' ', wordEnd);
            if (scan == String::npos) scan = s.size();
        }
        if (!any) end = s.size();
        lines.push_back(builder.Build(paragraph.Slice(start, end)));
        start = s.find_first_not_of(' ', end);
    } while (start != String::npos && start < s.size());
}

// The longest shortening of line that fits: the head cut back before the tail, then (for a path whose
// last part alone is too wide) the tail cut from its front.
MarkedText Ellipsized(const MarkedText& line, UINT format, int width, const TFontData& font) {
    auto fits = [&](const MarkedText& t) { return TFontEngine::Instance().TextWidth(font, t.text) <= width; };
    if (fits(line)) return line;
    const size_t n = line.text.size();
    // A folder's closing backslash belongs to its last part, which is kept whole.
    size_t slash = (format & DT_PATH_ELLIPSIS) && n > 1 ? line.text.rfind('\\', n - 2) : String::npos;
    size_t tailFrom = slash == String::npos ? n : slash;
    for (size_t head = tailFrom; head-- > 0;) {
        MarkedText candidate = line.Slice(0, head) + Ellipsis + line.Slice(tailFrom, n);
        if (fits(candidate)) return candidate;
    }
    for (size_t from = tailFrom; from < n; ++from) {
        MarkedText candidate = Ellipsis + line.Slice(from, n);
        if (fits(candidate)) return candidate;
    }
    return Ellipsis;
}

}  // namespace

std::vector<TTextLine> LayoutText(const String& text, UINT format, int width, const TFontData& font) {
    bool singleLine = format & DT_SINGLELINE;
    MarkedText marked = StripPrefixes(text, !(format & DT_NOPREFIX));
    LineBuilder builder(font, format & DT_EXPANDTABS);
    std::vector<TTextLine> lines;
    for (const MarkedText& paragraph : SplitParagraphs(marked, singleLine)) {
        if ((format & DT_WORDBREAK) && !singleLine && !paragraph.text.empty())
            Wrap(paragraph, width, builder, lines);
        else if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS))
            lines.push_back(builder.Build(Ellipsized(paragraph, format, width, font)));
        else
            lines.push_back(builder.Build(paragraph));
    }
    return lines;
}
