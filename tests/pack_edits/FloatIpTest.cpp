// The float edit and the IP address box.
#include "Fixture.h"

namespace {

using FloatEditTest = EditsTest;

// SetValue shows 15 significant digits, as 1/3 shows. The published Text property reads empty and
// refuses writes, so forms never store the text. Text that is no number reads as value 0.
TEST_F(FloatEditTest, NewEditShowsZeroAndFormsSeeNoText) {
    auto* edit = Add<TKAFloatEdit>(10, 10);
    EXPECT_EQ(edit->Text(), "0");
    EXPECT_EQ(edit->Value(), 0);
    edit->SetValue(Extended(1) / 3);
    EXPECT_EQ(edit->Text(), "0.333333333333333");
    const TPropInfo* text = GetPropInfo(edit, "Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetStr(edit), "") << "the published Text reads empty whatever is shown";
    EXPECT_THROW(text->SetStr(edit, "5"), EPropertyError);
    edit->SetText("abc");
    EXPECT_EQ(edit->Value(), 0) << "text that is no number reads as 0";
}

// On arrival the edit notes its number; on leaving, text that is no number is replaced by that
// number. A number is kept as typed, so 007 and 1e3 stay with values 7 and 1000. Text that was
// itself no number on arrival counts as 0.
TEST_F(FloatEditTest, LeavingWithTextThatIsNoNumberPutsBackTheNumberFromArrival) {
    auto* edit = Add<TKAFloatEdit>(10, 10);
    auto* other = Add<TEdit>(10, 40);
    String seenOnExit;
    edit->SetOnExit([&](TObject*) { seenOnExit = edit->Text(); });
    form->Show();
    struct Case {
        const char* before;  // set through the control text
        const char* typed;
        const char* after;
        Extended value;
    };
    const Case cases[] = {
        {"2.5", "abc", "2.5", 2.5},
        {"abc", "xyz", "0", 0},
        {"1", "007", "007", 7},
        {"1", "1e3", "1e3", 1000},
    };
    for (const Case& c : cases) {
        // Focus moves away first so the SetText below is what the edit finds on its next arrival.
        other->SetFocus();
        edit->SetText(c.before);
        gui::TypeText(edit, c.typed);  // the arriving focus selects all, so typing replaces it
        other->SetFocus();
        // OnExit runs before the text is put back, so it still sees what was typed.
        EXPECT_EQ(seenOnExit, c.typed) << c.typed << ": OnExit sees the text as typed";
        EXPECT_EQ(edit->Text(), c.after) << c.typed;
        EXPECT_EQ(edit->Value(), c.value) << c.typed;
    }
}

TEST_F(FloatEditTest, FormFileCarriesTheNumberAsValue) {
    auto* edit = Add<TKAFloatEdit>(10, 10);
    edit->SetName("KAFloatEdit1");
    edit->SetValue(2.5);
    String text = WriteComponentToText(form);
    EXPECT_NE(text.find("Value = 2.5"), String::npos) << text;
    // The leading blank keeps names that end in Text from matching.
    EXPECT_EQ(text.find(" Text ="), String::npos) << text;
    auto copy = ReadForm(text);
    auto* read = Named<TKAFloatEdit>(copy.get(), "KAFloatEdit1");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text(), "2.5");
}

using IpBoxTest = EditsTest;

// MaxLength 15 is four fields of three characters plus three dots, and an empty box reads as
// blanks around the literal dots.
TEST_F(IpBoxTest, NewBoxHasTheFixedMaskAndReadsAsBlankFields) {
    auto* box = Add<TKAIpBox>(10, 10);
    EXPECT_EQ(box->MaxLength(), 15);
    EXPECT_EQ(box->Text(), "   .   .   .   ");
    EXPECT_EQ(box->EditMask(), "!990.990.990.990;1;0");
    EXPECT_FALSE(box->AutoCtl3d());
    EXPECT_EQ(box->HintColor(), clInfoBk);
}

TEST_F(IpBoxTest, TypingFollowsTheMask) {
    auto* box = Add<TKAIpBox>(10, 10);
    form->Show();
    struct Case {
        const char* typed;
        const char* text;
    };
    // Characters the mask refuses, like x, are dropped, and a field that gets only two digits
    // keeps a leading blank.
    const Case cases[] = {
        {"192168001010", "192.168.001.010"},
        {"1x2", " 12.   .   .   "},  // what a field lacks leads it
    };
    for (const Case& c : cases) {
        box->SetText("");
        box->SetFocus();
        // Typing starts at the first character, whatever caret position an earlier case left.
        box->SetSelStart(0);
        gui::TypeText(box, c.typed);
        EXPECT_EQ(box->Text(), c.text) << c.typed;
    }
}

TEST_F(IpBoxTest, TextAndLengthTravelThroughAFormFile) {
    auto* empty = Add<TKAIpBox>(10, 10);
    empty->SetName("KAIpBox1");
    auto* filled = Add<TKAIpBox>(10, 40);
    filled->SetName("KAIpBox2");
    filled->SetText("10.0.0.1");
    String address = filled->Text();
    String text = WriteComponentToText(form);
    // Text is stored with its blanks and dots and MaxLength is stored, but the fixed mask is not.
    // The read copy gets the mask back from its class, so its text and edit text match the
    // original.
    EXPECT_NE(text.find("Text = '   .   .   .   '"), String::npos) << text;
    EXPECT_NE(text.find("MaxLength = 15"), String::npos) << text;
    EXPECT_EQ(text.find("EditMask"), String::npos) << text;
    auto copy = ReadForm(text);
    auto* read = Named<TKAIpBox>(copy.get(), "KAIpBox2");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text(), address);
    EXPECT_EQ(read->EditText(), filled->EditText());
    EXPECT_EQ(Named<TKAIpBox>(copy.get(), "KAIpBox1")->Text(), "   .   .   .   ");
}

// With AutoCtl3d the box is flat until hovered, and the border change is raised before the enter
// and leave events. While hovered, the application's hint colour is the box's, and it returns to
// clInfoBk afterwards.
TEST_F(IpBoxTest, HoverRaisesTheBorderAndTheHintColour) {
    auto* box = Add<TKAIpBox>(10, 10);
    box->SetAutoCtl3d(true);
    box->SetHintColor(clYellow);
    std::vector<String> events;
    box->SetOnCtl3DChanged([&](TObject*) { events.push_back(box->Ctl3D() ? "3d" : "flat"); });
    box->SetOnMouseEnter([&](TObject*) { events.push_back("enter"); });
    box->SetOnMouseLeave([&](TObject*) { events.push_back("leave"); });
    form->Show();
    EXPECT_FALSE(box->Ctl3D());
    gui::MoveMouseTo(box, 5, 5);
    EXPECT_EQ(Application->HintColor(), clYellow);
    gui::MoveMouseOff();
    EXPECT_EQ(Application->HintColor(), clInfoBk);
    EXPECT_EQ(events, (std::vector<String>{"3d", "enter", "flat", "leave"}));
}

}  // namespace
