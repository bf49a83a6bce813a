// The text form-file format: its syntax tree, the parser that builds it and the printer that writes it.
#pragma once
#include <vector>
#include "core/SysUtils.h"

struct TFormProperty;

// The properties of one collection item (`item ... end`).
struct TFormItem {
    int Line = 0;
    std::vector<TFormProperty> Properties;
};

enum class TFormValueKind { Integer, Float, String, Ident, List, Set, Binary, Collection };

// The value of a form-file property: a number, string, name, list, set, binary block or collection.
struct TFormValue {
    TFormValueKind Kind = TFormValueKind::Integer;
    int Line = 0;
    int64_t Int = 0;
    Extended Float = 0;
    String Text;                      // String, Ident, and the bytes of Binary
    std::vector<TFormValue> Items;    // List
    std::vector<String> Names;        // Set
    std::vector<TFormItem> Elements;  // Collection
};

// One property line of a form file.
struct TFormProperty {
    String Name;  // dotted for properties of sub-objects: Font.Color
    TFormValue Value;
    int Line = 0;
};

enum class TFormObjectKind { Object, Inherited, Inline };

// One object of a form file: its name, class, properties and the objects inside it.
struct TFormObject {
    TFormObjectKind Kind = TFormObjectKind::Object;
    String Name;  // may be empty
    String ClassName;
    int Index = -1;  // the position an inherited object takes among its siblings, -1 when not given
    int Line = 0;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
};

// Raises EParserError with the message and the line, as every form-file error reads.
[[noreturn]] void FormError(const String& message, int line);

// Takes a form file piece by piece: an object's header (kind, names, index and line, with no
// properties or children), its properties and nested objects in the order met, then its end. A
// handler may take the contents of what it is given.
class TFormHandler {
public:
    virtual ~TFormHandler() = default;
    virtual void BeginObject(TFormObject& header) = 0;
    virtual void Property(TFormProperty& property) = 0;
    virtual void EndObject() = 0;
};

// Parses one object and its nested objects; malformed text raises EParserError naming the line.
TFormObject ParseForm(const String& text);
// The same, handing each piece over as soon as it is parsed, so that no tree of the file is built.
void ParseForm(const String& text, TFormHandler& handler);
// Hands a tree over as the parser would, each object's properties before its nested objects; the
// tree is used up on the way.
void WalkForm(TFormObject& tree, TFormHandler& handler);

// Prints a tree in the canonical layout: two spaces an indent, long strings and data split in lines.
String FormatForm(const TFormObject& root);
// One value as it follows "Name = " at the given indent.
String FormatFormValue(const TFormValue& value, int indent);
