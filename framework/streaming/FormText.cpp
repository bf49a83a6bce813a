// Lexer, parser and printer of the text form-file format.
#include "streaming/FormText.h"
#include "core/CodePage.h"

#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <locale.h>

namespace {

// Deeper nesting than any form has only comes from damaged or hostile input.
constexpr int MaxDepth = 200;

// End is returned once the text is used up, and again on every later call; Symbol carries one of
// the single punctuation characters.
enum class Tok { End, Ident, Integer, Float, String, Binary, Symbol };

// One lexed unit. The line is the line the token starts on, and only the field for its kind is
// filled.
struct Token {
    Tok kind = Tok::End;
    int line = 1;
    String text;         // identifier, decoded string or binary bytes
    uint64_t magnitude = 0;  // Integer, without its sign
    Extended real = 0;       // Float
    char symbol = 0;
};

// Only ASCII letters and the underscore qualify, so a byte above 127 outside a string stops the
// lexer as an invalid character.
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for anything that is not a hex digit, which is what ends the scanning loops.
int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Independent of the process locale's decimal separator; subnormal values are kept, overflow refused.
bool ParseReal(const String& text, Extended& value) {
    // Created once and kept. The "C" locale fixes '.' as the separator whatever the process locale
    // is.
    static locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* end = nullptr;
    errno = 0;
    value = strtold_l(text.c_str(), &end, c);
    // Accepted only when the whole text was consumed and the result is finite, so an overflow to
    // infinity is refused. An underflow sets ERANGE but is kept if a subnormal nonzero value
    // remains; "1e-5000" underflows to 0 and is refused.
    return end == text.c_str() + text.size() && std::isfinite(value) && (errno == 0 || value != 0);
}

// Holds a reference to the text, so the text must outlive the lexer. It counts lines as it goes.
class Lexer {
public:
    explicit Lexer(const String& text) : s_(text) {}

    // The first character picks the token kind.
    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        if (pos_ >= s_.size()) return t;
        char c = s_[pos_];
        if (IsIdentStart(c)) return Ident(t);
        if (IsDigit(c)) return Number(t);
        if (c == '$') return HexNumber(t);
        if (c == '\'' || c == '#') return StringLiteral(t);
        if (c == '{') return BinaryBlock(t);
        // '.' is not a symbol here; dots only appear inside identifiers and numbers.
        if (String("=:()[]<>,+-").find(c) != String::npos) {
            t.kind = Tok::Symbol;
            t.symbol = c;
            ++pos_;
            return t;
        }
        // FormError never returns, so no token is returned on this path.
        FormError(Format("Invalid character '%s'", {String(1, c)}), line_);
    }

private:
    // Past the end it returns '\0', which matches no character class and so stops every scanning
    // loop.
    char Peek(size_t ahead = 0) const { return pos_ + ahead < s_.size() ? s_[pos_ + ahead] : '\0'; }

    void SkipBlanks() {
        // Every byte up to the space, control characters included, is blank. Lines are counted on
        // '\n' only, so CRLF counts once.
        while (pos_ < s_.size() && (unsigned char)s_[pos_] <= ' ') {
            if (s_[pos_] == '\n') ++line_;
            ++pos_;
        }
    }

    Token Ident(Token& t) {
        size_t start = pos_;
        while (IsIdentStart(Peek()) || IsDigit(Peek()) || Peek() == '.') ++pos_;
        t.kind = Tok::Ident;
        t.text = s_.substr(start, pos_ - start);
        return t;
    }

    Token Number(Token& t) {
        size_t start = pos_;
        while (IsDigit(Peek())) ++pos_;
        bool real = false;
        // "1." is a float too: some writers leave the separator without fraction digits.
        if (Peek() == '.' && (IsDigit(Peek(1)) || (!IsIdentStart(Peek(1)) && Peek(1) != '.'))) {
            real = true;
            for (++pos_; IsDigit(Peek());) ++pos_;
        }
        // An exponent needs a digit, optionally after a sign. The += 2 skips the 'e' and the sign
        // or first digit: "1e+5" skips "e+", "1e5" skips "e5". "2e" leaves the 'e' for the next
        // token.
        if ((Peek() == 'e' || Peek() == 'E') && (IsDigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2))))) {
            real = true;
            for (pos_ += 2; IsDigit(Peek());) ++pos_;
        }
        const char* first = s_.data() + start;
        const char* last = s_.data() + pos_;
        bool valid;
        if (real) {
            t.kind = Tok::Float;
            valid = ParseReal(String(first, last), t.real);
        } else {
            t.kind = Tok::Integer;
            // Only the magnitude is read; the parser applies a sign. A value past 2^64-1 gives
            // result_out_of_range and is refused.
            auto r = std::from_chars(first, last, t.magnitude);
            valid = r.ec == std::errc() && r.ptr == last;
        }
        if (!valid) FormError(Format("Invalid number %s", {String(first, last)}), t.line);
        return t;
    }

    // '$' followed by hex digits. A bare "$" is refused because no digits were taken.
    // "$FFFFFFFFFFFFFFFF" lexes fine, but the parser then refuses it as out of range.
    Token HexNumber(Token& t) {
        size_t start = ++pos_;
        while (HexDigit(Peek()) >= 0) ++pos_;
        auto r = std::from_chars(s_.data() + start, s_.data() + pos_, t.magnitude, 16);
        if (pos_ == start || r.ec != std::errc()) FormError("Invalid hexadecimal number", t.line);
        t.kind = Tok::Integer;
        return t;
    }

    // Quoted pieces and #nn character codes, written next to each other, make one string.
    Token StringLiteral(Token& t) {
        // Adjacent pieces join into one token: 'ab'#13#10'cd' yields "ab\r\ncd". Blanks between
        // pieces end the string.
        t.kind = Tok::String;
        while (Peek() == '\'' || Peek() == '#') {
            if (Peek() == '#') t.text += CharCode();
            else Quoted(t.text);
        }
        return t;
    }

    // Starts on the opening quote. The string must close on the same line.
    void Quoted(String& out) {
        for (++pos_;; ++pos_) {
            char c = Peek();
            if (pos_ >= s_.size() || c == '\n' || c == '\r') FormError("Unterminated string", line_);
            if (c == '\'') {
                // A lone quote closes the string. For a doubled quote, the first is skipped here,
                // the second is appended, and the loop step moves past it.
                if (Peek(1) != '\'') break;
                ++pos_;
            }
            out += c;
        }
        // Skips the closing quote.
        ++pos_;
    }

    // Reads a decimal code (#65) or a hex code (#$41), both giving 'A'. Codes too large for
    // unsigned, or above 0x10FFFF, are refused.
    char CharCode() {
        ++pos_;
        int base = 10;
        if (Peek() == '$') base = 16, ++pos_;
        size_t start = pos_;
        while (base == 16 ? HexDigit(Peek()) >= 0 : IsDigit(Peek())) ++pos_;
        unsigned code = 0;
        auto r = std::from_chars(s_.data() + start, s_.data() + pos_, code, base);
        if (pos_ == start || r.ec != std::errc() || code > 0x10FFFF) FormError("Invalid string constant", line_);
        // Codes above 255 are Unicode characters (writers of later versions use them): strings here
        // are in the system code page.
        return code < 256 ? char(code) : UnicodeToAnsi(code);
    }

    // Reads pairs of hex digits into bytes. Blanks and line breaks may fall anywhere, even inside
    // a pair, so {0A 1 F} gives bytes 0x0A and 0x1F. An unterminated block reports the line of its
    // opening brace.
    Token BinaryBlock(Token& t) {
        t.kind = Tok::Binary;
        int high = -1;
        for (++pos_;; ++pos_) {
            if (pos_ >= s_.size()) FormError("Unterminated binary value", t.line);
            char c = s_[pos_];
            if (c == '}') break;
            // Keeps the line count right for errors after a multi-line block.
            if (c == '\n') ++line_;
            if ((unsigned char)c <= ' ') continue;
            int digit = HexDigit(c);
            if (digit < 0) FormError("Invalid binary value", line_);
            if (high < 0) {
                high = digit;
            } else {
                // A high digit times 16 plus a low digit is always in 0..255.
                t.text += char(high * 16 + digit);
                high = -1;
            }
        }
        if (high >= 0) FormError("Invalid binary value: odd number of digits", line_);
        ++pos_;
        return t;
    }

    const String& s_;
    size_t pos_ = 0;
    int line_ = 1;
};

// A recursive-descent parser with one token of lookahead in tok_. The constructor reads the first
// token, so tok_ always holds the current unconsumed token. Each piece goes to the handler as soon
// as it is parsed.
class Parser {
public:
    Parser(const String& text, TFormHandler& handler) : lex_(text), handler_(handler) { Advance(); }

    // The file must hold exactly one top-level object and nothing after it.
    void Root() {
        Object();
        if (tok_.kind != Tok::End) FormError("End of file expected", tok_.line);
    }

private:
    void Advance() { tok_ = lex_.Next(); }
    bool IsSymbol(char c) const { return tok_.kind == Tok::Symbol && tok_.symbol == c; }
    // Keywords are matched case-insensitively through SameText, so "OBJECT" and "End" work. An
    // identifier spelled "end" in a body is therefore always taken as the keyword.
    bool IsWord(const char* word) const { return tok_.kind == Tok::Ident && SameText(tok_.text, word); }
    bool IsObjectStart() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }

    void Expect(char symbol) {
        if (!IsSymbol(symbol)) FormError(Format("'%s' expected", {String(1, symbol)}), tok_.line);
        Advance();
    }
    String ExpectIdent() {
        if (tok_.kind != Tok::Ident) FormError("Identifier expected", tok_.line);
        String text = tok_.text;
        Advance();
        return text;
    }

    // Guards the recursion of nested objects, lists and collections.
    struct Nest {
        // Counts one level on construction. The destructor gives it back on normal exit, and on an
        // error the parser is abandoned. Objects and values share the count, so a deeply nested
        // list inside a deep object reaches MaxDepth sooner.
        explicit Nest(Parser& p, int line) : parser(p) {
            if (++parser.depth_ > MaxDepth) FormError("Objects nested too deeply", line);
        }
        ~Nest() { --parser.depth_; }
        Parser& parser;
    };

    // Reads "object Name: TClass [3]" or "object TClass"; with no colon, Name stays empty. The
    // handler gets the header before any of the body.
    void Object() {
        TFormObject node;
        node.Line = tok_.line;
        Nest nest(*this, node.Line);
        if (!IsObjectStart()) FormError("'object' expected", tok_.line);
        node.Kind = IsWord("object") ? TFormObjectKind::Object : IsWord("inherited") ? TFormObjectKind::Inherited : TFormObjectKind::Inline;
        Advance();
        node.ClassName = ExpectIdent();
        // A colon means the first identifier was the name and the class follows.
        if (IsSymbol(':')) {
            Advance();
            node.Name = node.ClassName;
            node.ClassName = ExpectIdent();
        }
        if (IsSymbol('[')) {
            Advance();
            // A negative index lexes as a '-' symbol, so it fails as "Integer expected". The bound
            // keeps the int conversion exact.
            if (tok_.kind != Tok::Integer || tok_.magnitude > INT32_MAX) FormError("Integer expected", tok_.line);
            node.Index = int(tok_.magnitude);
            Advance();
            Expect(']');
        }
        // Saved before BeginObject because the handler may move the header's contents out, as
        // TTreeBuilder does, which would leave node.Name empty for the error message.
        String what = node.Name.empty() ? node.ClassName : node.Name;
        int line = node.Line;
        handler_.BeginObject(node);
        // Nested objects and properties may come in any order until "end".
        while (!IsWord("end")) {
            if (tok_.kind == Tok::End) FormError(Format("Missing 'end' of object %s (line %d)", {what, line}), tok_.line);
            if (IsObjectStart()) {
                Object();
            } else {
                TFormProperty property = Property();
                handler_.Property(property);
            }
        }
        // Consumes "end" before EndObject, so tok_ already holds what follows the object.
        Advance();
        handler_.EndObject();
    }

    TFormProperty Property() {
        TFormProperty p;
        p.Line = tok_.line;
        p.Name = ExpectIdent();
        Expect('=');
        p.Value = Value();
        return p;
    }

    // The current token picks the value kind. Every Tok value has a case, and End raises an error.
    TFormValue Value() {
        TFormValue v;
        v.Line = tok_.line;
        Nest nest(*this, v.Line);
        switch (tok_.kind) {
            case Tok::Integer:
            case Tok::Float: Number(v, false); break;
            case Tok::String: StringValue(v); break;
            case Tok::Ident:
                v.Kind = TFormValueKind::Ident;
                v.Text = tok_.text;
                Advance();
                break;
            case Tok::Binary:
                v.Kind = TFormValueKind::Binary;
                // Moved out, because Advance replaces the token anyway.
                v.Text = std::move(tok_.text);
                Advance();
                break;
            case Tok::Symbol:
                // A '-' applies only to a number right after it. "-5" and "- 5" both work, but
                // "-'a'" fails as "Number expected".
                if (IsSymbol('-')) {
                    Advance();
                    Number(v, true);
                } else if (IsSymbol('(')) {
                    List(v);
                } else if (IsSymbol('[')) {
                    SetValue(v);
                } else if (IsSymbol('<')) {
                    Collection(v);
                } else {
                    FormError("Invalid property value", tok_.line);
                }
                break;
            case Tok::End: FormError("Property value expected", tok_.line);
        }
        return v;
    }

    void Number(TFormValue& v, bool negative) {
        if (tok_.kind == Tok::Float) {
            v.Kind = TFormValueKind::Float;
            // "-0.0" keeps its negative sign here.
            v.Float = negative ? -tok_.real : tok_.real;
        } else if (tok_.kind == Tok::Integer) {
            // The magnitude may reach INT64_MAX, or 2^63 when negative, so -9223372036854775808
            // fits.
            uint64_t limit = uint64_t(INT64_MAX) + (negative ? 1 : 0);
            if (tok_.magnitude > limit) FormError("Integer out of range", tok_.line);
            v.Kind = TFormValueKind::Integer;
            // The negation is done in unsigned arithmetic: magnitude 5 gives 2^64-5, which
            // converts to -5, and 2^63 gives INT64_MIN.
            v.Int = negative ? int64_t(uint64_t(0) - tok_.magnitude) : int64_t(tok_.magnitude);
        } else {
            FormError("Number expected", tok_.line);
        }
        Advance();
    }

    // Joins 'abc' + 'def' into one string, across line breaks. This is the layout QuoteString
    // writes.
    void StringValue(TFormValue& v) {
        v.Kind = TFormValueKind::String;
        v.Text = tok_.text;
        Advance();
        while (IsSymbol('+')) {
            Advance();
            if (tok_.kind != Tok::String) FormError("String expected", tok_.line);
            v.Text += tok_.text;
            Advance();
        }
    }

    // Items are separated only by blanks, as in "(1 2 'x')". "()" gives an empty list.
    void List(TFormValue& v) {
        v.Kind = TFormValueKind::List;
        Advance();
        while (!IsSymbol(')')) {
            if (tok_.kind == Tok::End) FormError("')' expected", tok_.line);
            v.Items.push_back(Value());
        }
        Advance();
    }

    // "[]" is an empty set, "[a, b]" a set of two names. A trailing comma fails because a name
    // must follow each comma.
    void SetValue(TFormValue& v) {
        v.Kind = TFormValueKind::Set;
        Advance();
        if (!IsSymbol(']')) {
            v.Names.push_back(ExpectIdent());
            while (IsSymbol(',')) {
                Advance();
                v.Names.push_back(ExpectIdent());
            }
        }
        Expect(']');
    }

    // Reads "<item A = 1 end item end>". Items hold only properties, so any token other than an
    // identifier before "end" is reported as a missing end.
    void Collection(TFormValue& v) {
        v.Kind = TFormValueKind::Collection;
        Advance();
        while (!IsSymbol('>')) {
            if (!IsWord("item")) FormError("'item' expected", tok_.line);
            TFormItem item;
            item.Line = tok_.line;
            Advance();
            while (!IsWord("end")) {
                if (tok_.kind != Tok::Ident) FormError(Format("Missing 'end' of item (line %d)", {item.Line}), tok_.line);
                item.Properties.push_back(Property());
            }
            Advance();
            v.Elements.push_back(std::move(item));
        }
        Advance();
    }

    Lexer lex_;
    TFormHandler& handler_;
    Token tok_;
    // The number of Nest guards alive right now.
    int depth_ = 0;
};

// Builds the tree of a file. Properties after a nested object still belong to the object around it.
class TTreeBuilder : public TFormHandler {
public:
    TFormObject root;

    // The first header becomes root, and each later one is appended to the innermost open object's
    // children. Pointers in open_ stay valid because only the innermost open node's Children
    // grows. The siblings that growth moves are already closed.
    void BeginObject(TFormObject& header) override {
        TFormObject* node = open_.empty() ? &root : &open_.back()->Children.emplace_back();
        *node = std::move(header);
        open_.push_back(node);
        // gathered_ grows only to the deepest depth reached. Its vectors are reused by later
        // objects at the same depth.
        if (gathered_.size() < open_.size()) gathered_.resize(open_.size());
    }
    // Properties gather at the depth of the innermost open object, so a property after a nested
    // object goes to the object around it.
    void Property(TFormProperty& property) override { gathered_[open_.size() - 1].push_back(std::move(property)); }
    void EndObject() override {
        std::vector<TFormProperty>& properties = gathered_[open_.size() - 1];
        // assign sizes the node's vector exactly. clear then keeps the gathering vector's capacity
        // for the next object at this depth.
        open_.back()->Properties.assign(std::make_move_iterator(properties.begin()), std::make_move_iterator(properties.end()));
        properties.clear();
        open_.pop_back();
    }

private:
    std::vector<TFormObject*> open_;  // the objects not yet ended, outermost first
    // The properties of the open objects, by depth. A node takes its own at their exact count: a file
    // of thousands of objects regrows no vector per object, and the tree keeps no spare capacity.
    std::vector<std::vector<TFormProperty>> gathered_;
};

// ---- printing --------------------------------------------------------------------------------

constexpr size_t StringPiece = 64, BytesPerLine = 32;

String Pad(int indent) { return String(size_t(indent), ' '); }

// Alternates quoted runs of printable ASCII with #nn codes for other bytes. "ab\r\n" becomes
// 'ab'#13#10, "it's" becomes 'it''s', and an empty piece becomes ''. Bytes of 127 and above become
// their byte code, which the lexer reads back as the same char.
String QuotePiece(const String& s) {
    String out;
    bool open = false;
    for (char c : s) {
        bool printable = (unsigned char)c >= ' ' && (unsigned char)c < 127;
        // Opens or closes a quote whenever printability changes.
        if (printable != open) out += '\'', open = printable;
        if (printable) out += c == '\'' ? String("''") : String(1, c);
        else out += "#" + IntToStr((unsigned char)c);
    }
    if (open) out += '\'';
    return out.empty() ? "''" : out;
}

// Splits the string into 64-byte pieces joined by " +" on new lines. A 130-byte string gives
// pieces of 64, 64 and 2 bytes. The i == 0 test prints an empty string as '' once.
String QuoteString(const String& s, int indent) {
    String out;
    for (size_t i = 0; i < s.size() || i == 0; i += StringPiece) {
        if (i) out += " +\n" + Pad(indent + 2);
        out += QuotePiece(s.substr(i, StringPiece));
    }
    return out;
}

String FormatFloat(Extended value) {
    // "-0" would read back as the integer 0, a positive zero: a zero is written as the runtime
    // library's FloatToStr writes it, so that what is written reads back the same.
    if (value == 0) return "0";
    char buffer[64];
    // to_chars writes the shortest text that converts back to the same value, with '.' as
    // separator regardless of locale.
    auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(buffer, r.ptr);
}

// Writes 32 bytes per line, indented two more than the property, as two uppercase digits each. 40
// bytes give a line of 32 and a line of 8. Empty data gives "{}".
String HexLines(const String& bytes, int indent) {
    static const char digits[] = "0123456789ABCDEF";
    String out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i % BytesPerLine == 0) out += "\n" + Pad(indent + 2);
        out += digits[(unsigned char)bytes[i] >> 4];
        out += digits[(unsigned char)bytes[i] & 15];
    }
    return out;
}

void PrintProperties(String& out, const std::vector<TFormProperty>& properties, int indent) {
    for (const TFormProperty& p : properties) out += Pad(indent) + p.Name + " = " + FormatFormValue(p.Value, indent) + "\n";
}

// The keywords array follows the order of TFormObjectKind. Each object prints its properties
// before its children, and the index only when it is 0 or more.
void PrintObject(String& out, const TFormObject& node, int indent) {
    static const char* const keywords[] = {"object", "inherited", "inline"};
    out += Pad(indent) + keywords[int(node.Kind)] + " ";
    if (!node.Name.empty()) out += node.Name + ": ";
    out += node.ClassName;
    if (node.Index >= 0) out += " [" + IntToStr(node.Index) + "]";
    out += "\n";
    PrintProperties(out, node.Properties, indent + 2);
    for (const TFormObject& child : node.Children) PrintObject(out, child, indent + 2);
    out += Pad(indent) + "end\n";
}

}  // namespace

// Every form-file error therefore reads "<message> on line N".
void FormError(const String& message, int line) { throw EParserError(Format("%s on line %d", {message, line})); }

void ParseForm(const String& text, TFormHandler& handler) { Parser(text, handler).Root(); }

TFormObject ParseForm(const String& text) {
    TTreeBuilder builder;
    ParseForm(text, builder);
    return std::move(builder.root);
}

// Hands the tree over in parse order. Each child is reset right after its walk, so its memory is
// freed before the next sibling is walked. The root node itself is not reset, but a handler may
// already have moved its contents.
void WalkForm(TFormObject& tree, TFormHandler& handler) {
    handler.BeginObject(tree);
    for (TFormProperty& p : tree.Properties) handler.Property(p);
    for (TFormObject& child : tree.Children) {
        WalkForm(child, handler);
        child = TFormObject();
    }
    handler.EndObject();
}

String FormatFormValue(const TFormValue& value, int indent) {
    switch (value.Kind) {
        case TFormValueKind::Integer: return IntToStr(value.Int);
        case TFormValueKind::Float: return FormatFloat(value.Float);
        case TFormValueKind::String: return QuoteString(value.Text, indent);
        case TFormValueKind::Ident: return value.Text;
        case TFormValueKind::Binary: return "{" + HexLines(value.Text, indent) + "}";
        case TFormValueKind::Set: {
            String out;
            // Names are joined by ", ".
            for (const String& name : value.Names) out += (out.empty() ? "" : ", ") + name;
            return "[" + out + "]";
        }
        case TFormValueKind::List: {
            String out = "(";
            // Each item goes on its own line, two deeper per level of nesting. The ')' follows the
            // last item directly.
            for (const TFormValue& item : value.Items) out += "\n" + Pad(indent + 2) + FormatFormValue(item, indent + 2);
            return out + ")";
        }
        case TFormValueKind::Collection: {
            String out = "<";
            for (const TFormItem& item : value.Elements) {
                // Item properties are indented four more than the property holding the collection.
                out += "\n" + Pad(indent + 2) + "item\n";
                PrintProperties(out, item.Properties, indent + 4);
                out += Pad(indent + 2) + "end";
            }
            return out + ">";
        }
    }
    // Reached only if Kind is outside TFormValueKind.
    return String();
}

String FormatForm(const TFormObject& root) {
    String out;
    PrintObject(out, root, 0);
    return out;
}
