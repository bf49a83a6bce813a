// The masked edit: the edit-mask language on typed keys, Text and EditText, the caret, validation.
#include "Fixture.h"
#include "ui/Mask.h"

namespace {

using MaskTest = StdCtrlsTest;

// Each case gets a fresh edit, sets the mask, types the keys and checks EditText (blanks shown
// with the mask's third field) against Text (blanks as spaces). For example, "999;1;_" with "5"
// typed gives "5__" and "5  ". The "!" variant gives "5__" and "  5".
TEST_F(MaskTest, TypedKeysMakeEditTextAndText) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* editText;
        const char* text;
    } cases[] = {
        {"!990.990.990.990;1;0", "", "000.000.000.000", "   .   .   .   "},
        {"!990.990.990.990;1;0", "192168001001", "192.168.001.001", "192.168.001.001"},
        {"!990.990.990.990;1;0", "10.0.0.1", "010.000.000.100", " 10.  0.  0.  1"},
        {"!990.990.990.990;1;0", "1x9", "190.000.000.000", " 19.   .   .   "},
        {">LL-000;0;_", "ab123", "AB-123", "AB123"},
        {"(999) 000-0000;1;_", "5551234567", "(555) 123-4567", "(555) 123-4567"},
        {"(999) 000-0000;1;_", "55)12", "(55_) 12_-____", "(55 ) 12 -    "},
        {"<LLL;1;_", "AbC9", "abc", "abc"},
        {">l<l<>l", "aaa", "Aaa", "Aaa"},
        {"\\L00;1;_", "12", "L12", "L12"},
        {"##9;1;*", "+-5x", "+-5", "+-5"},
        {"00:00;1;_", "1234", "12:34", "12:34"},
        {"aaa_aaa;1;*", "abcdef", "abc def", "abc def"},
        {"999;1;_", "5", "5__", "5  "},
        {"!999;1;_", "5", "5__", "  5"},
        {"ccc;0;#", "a b", "a b", "a b"},
        {"AAA;1;_", "a-1", "a1_", "a1 "},
    };
    for (const Case& c : cases) {
        auto* edit = Add<TMaskEdit>(10, 10, 150, 21);
        edit->SetEditMask(c.mask);
        gui::TypeText(edit, c.typed);
        EXPECT_EQ(edit->EditText(), c.editText) << c.mask << " typed " << c.typed;
        EXPECT_EQ(edit->Text(), c.text) << c.mask << " typed " << c.typed;
        // MaxLength follows the mask's display length in every case. For "(999) 000-0000" it is
        // the 14 characters of "(555) 123-4567".
        EXPECT_EQ(edit->MaxLength(), int(String(c.editText).size()));
        // The edit is deleted inside the loop so that no mask, text or caret from one case carries
        // into the next.
        delete edit;
    }
}

TEST_F(MaskTest, TextSetInCodeFillsTheFields) {
    auto* ip = Add<TMaskEdit>(10, 10, 150, 21);
    ip->SetEditMask("!990.990.990.990;1;0");
    EXPECT_TRUE(ip->IsMasked());
    ip->SetMaxLength(40);
    EXPECT_EQ(ip->MaxLength(), 15) << "the mask's length, whatever is asked";
    ip->SetText("1.22.3.255");
    EXPECT_EQ(ip->Text(), "  1. 22.  3.255");
    EXPECT_EQ(ip->EditText(), "001.022.003.255");
    // Text set in code is expected not to count as a user change.
    EXPECT_FALSE(ip->Modified());
    auto* phone = Add<TMaskEdit>(10, 40, 150, 21);
    phone->SetEditMask("000-0000;0;_");
    phone->SetText("5551234");
    EXPECT_EQ(phone->EditText(), "555-1234");
    // Dropping the mask keeps the last Text. Because this mask's second field is 0, that text is
    // "5551234", without the dash.
    phone->SetEditMask("");
    EXPECT_FALSE(phone->IsMasked());
    EXPECT_EQ(phone->Text(), "5551234") << "without a mask the text stays";
}

TEST_F(MaskTest, CaretSkipsLiteralsAndEditingKeysKeepTheLayout) {
    auto* ip = Add<TMaskEdit>(10, 10, 150, 21);
    ip->SetEditMask("!990.990.990.990;1;0");
    gui::TypeText(ip, "192");
    // The digits 1, 9 and 2 fill places 0 to 2, and the caret steps over the literal dot at 3 to
    // the next editable place at 4.
    EXPECT_EQ(ip->SelStart(), 4) << "past the dot";
    gui::PressKey(ip, VK_LEFT);
    // Moving left skips the literal the same way, so the caret goes from 4 straight to 2.
    EXPECT_EQ(ip->SelStart(), 2) << "back over the dot";
    // Backspace at 2 blanks place 1 instead of shifting the later characters. "192" reads "102"
    // because the blank here is '0'.
    gui::TypeText(ip, "\b");
    EXPECT_EQ(ip->EditText(), "102.000.000.000");
    gui::PressKey(ip, VK_RIGHT);
    // Right moves the caret from 1 to 2. Delete then blanks the '2' there, again keeping every
    // literal in its column.
    gui::PressKey(ip, VK_DELETE);
    EXPECT_EQ(ip->EditText(), "100.000.000.000");
    EXPECT_EQ(ip->EditText().size(), 15u);
    gui::PressKey(ip, VK_END);
    // End puts the caret past the last place, where a typed key has nowhere to go.
    gui::TypeText(ip, "7");
    EXPECT_EQ(ip->EditText(), "100.000.000.000") << "nothing after the last position";
    ip->SelectAll();
    // Ctrl+X puts the whole EditText on the clipboard and resets every editable place to the
    // blank.
    gui::PressKey(ip, 'X', {ssCtrl});
    EXPECT_EQ(ip->EditText(), "000.000.000.000");
    EXPECT_EQ(Backend()->ClipboardText(), "100.000.000.000");
    Backend()->SetClipboardText("12a3");
    // Of "12a3", the 1, 2 and 3 go into the first field's '9' and '0' places, and the 'a' is
    // dropped.
    gui::PressKey(ip, 'V', {ssCtrl});
    EXPECT_EQ(ip->EditText(), "123.000.000.000") << "what the mask refuses is left out";
}

TEST_F(MaskTest, LeavingWithAMissingRequiredCharacterRaisesAndEscapeRestores) {
    auto* edit = Add<TMaskEdit>(10, 10, 80, 21);
    auto* other = Add<TEdit>(10, 40, 80, 21);
    edit->SetEditMask("000;1;_");
    edit->SetText("123");
    edit->SetFocus();
    // The backspace leaves one of the three required '0' places empty, which ValidateEdit below
    // refuses.
    gui::TypeText(edit, "\b");
    try {
        edit->ValidateEdit();
        FAIL() << "no exception";
    } catch (const EDBEditError& e) {
        EXPECT_EQ(e.Message(), "Invalid input value.  Use escape key to abandon changes");
    }
    // Escape brings back the text the edit had when it got the focus. Validation then passes and
    // the focus can leave for the other edit.
    gui::PressKey(edit, VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "123") << "Escape puts back the text the edit had on entry";
    EXPECT_NO_THROW(edit->ValidateEdit());
    other->SetFocus();
    EXPECT_TRUE(other->Focused());
}

}  // namespace
