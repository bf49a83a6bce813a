// The masked edit: an edit whose text follows an edit mask, and the edit-mask language.
#pragma once
#include "ui/StdCtrls.h"

// Raised when a masked edit is left with input its mask does not accept.
class EDBEditError : public Exception {
public:
    using Exception::Exception;
};

// The character entered at each position of a mask; 0 where nothing is.
using TMaskCells = std::vector<char>;

// An edit mask taken apart. "mask;save;blank": the mask's characters are positions (L l A a C c 0 9 #
// take input, upper case requiring it; anything else, ":" "/" in the locale's separators, "_" as a space,
// and a character after "\" stand for themselves) and directives (">" upper case, "<" lower case, "<>"
// neither, "!" optional blanks lead their field). A save field of "0" keeps literals out of Text; the
// blank field is the character shown where nothing was entered ("_" when absent).
class TEditMaskFormat {
public:
    enum Kind { Literal, Alpha, AlphaOpt, AlphaNum, AlphaNumOpt, Ascii, AsciiOpt, Numeric, NumericOpt, NumSymOpt };
    enum Case { AsIs, Upper, Lower };
    // One position of the mask: what it accepts and how it shows.
    struct Position {
        Kind kind = Literal;
        char literal = 0;
        Case charCase = AsIs;
    };

    TEditMaskFormat() = default;
    explicit TEditMaskFormat(const String& mask);

    bool Empty() const { return positions_.empty(); }
    int Length() const { return int(positions_.size()); }
    const Position& operator[](int i) const { return positions_[size_t(i)]; }
    bool IsLiteral(int i) const { return positions_[size_t(i)].kind == Literal; }
    bool IsRequired(int i) const;
    bool SavesLiterals() const { return saveLiterals_; }
    char Blank() const { return blank_; }
    bool Reverse() const { return reverse_; }
    // Whether c may stand at input position i; c becomes what is kept there (its case converted).
    bool Accept(int i, char& c) const;
    // The first input position at or after i; Length() when none.
    int NextInput(int i) const;
    // The runs of input positions between literals, as [first, last).
    std::vector<std::pair<int, int>> Fields() const;
    // Moves what was entered in a field to its end, the blanks to its front.
    void Justify(TMaskCells& cells, std::pair<int, int> field) const;

    // The text as the edit shows it: literals, entered characters and the blank character.
    String EditText(const TMaskCells& cells) const;
    // The text as Text reads it: spaces for blanks, which each field gathers at its end (at its front
    // with "!"); literals only when saved.
    String Text(const TMaskCells& cells) const;
    TMaskCells FromText(const String& text) const;
    TMaskCells FromEditText(const String& editText) const;

private:
    std::vector<Position> positions_;
    bool saveLiterals_ = true;
    char blank_ = '_';
    bool reverse_ = false;
};

// An edit box whose text follows an edit mask.
class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner);

    const String& EditMask() const { return editMask_; }
    // Re-lays the text out for the new mask; MaxLength becomes the mask's length.
    void SetEditMask(const String& mask);
    // The text with literals and blank characters, as the edit shows it.
    String EditText() const { return TCustomEdit::GetText(); }
    void SetEditText(const String& s);
    bool IsMasked() const { return !format_.Empty(); }
    // While masked, MaxLength stays the mask's length.
    void SetMaxLength(int v) override;
    // Raises EDBEditError when a position that requires input has none.
    virtual void ValidateEdit();

protected:
    String GetText() const override;
    void TextChanged() override;
    void Change() override;
    // Escape puts back what the edit held when it got the focus.
    void KeyDown(uint16_t& key, TShiftState shift) override;
    // The masked window: typing, deleting, the caret and the clipboard follow the mask.
    void DefaultHandler(TMessage& m) override;
    void CMEnter(TMessage& m) override;
    void CMExit(TMessage& m) override;

private:
    // Writes the cells [from, to) into the shown text.
    void Show(int from, int to);
    void SetCaret(int pos);
    void ClearRange(int from, int to);
    bool TypeChar(char c, bool beep);
    void KeyDownMasked(TMessage& m);
    void Backspace();
    void DeleteAtCaret();
    void JustifyAll();

    String editMask_;
    TEditMaskFormat format_;
    TMaskCells cells_, entryCells_;
    bool showing_ = false;  // the masked edit is writing the shown text itself
};

// The edit box with an edit mask that form files place.
class TMaskEdit : public TCustomMaskEdit {
public:
    explicit TMaskEdit(TComponent* AOwner) : TCustomMaskEdit(AOwner) {}
};
