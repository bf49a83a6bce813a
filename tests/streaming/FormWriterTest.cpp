// Writing form files: only what differs from the defaults, in a layout that reads back the same.
#include <gtest/gtest.h>
#include "TestComponents.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"

namespace {

// What the every-kind form becomes: names normalised, hex and continued strings joined.
const char* const Written = R"(object Form1: TTestForm
  Tag = 7
  object Comp1: TTestComponent
    Number = -42
    Flags = 4294967295
    Big = -9223372036854775808
    Small = 255
    Medium = 65535
    Active = False
    Shape = tsTriangle
    Shapes = [tsCircle, tsTriangle]
    Caption = 'It''s'#13#10'two lines continued'
    Ratio = 1500
    Scale = -0.25
    Color = clTestRed
    Font.Color = 12345
    Font.Size = 12
    Font.Name = 'Mono'
    Font.Style = [tsSquare]
    Lines.Strings = (
      'first'
      ''
      'third')
    Picture.Data = {
      03000000414243}
    Items = <
      item
        Caption = 'one'
      end
      item
        Width = 80
        Buddy = Inner
      end>
    Buddy = Panel1
    OnClick = Comp1Click
    OnText = TextChanged
  end
  object Panel1: TTestPanel
    Caption = 'panel'
    object Inner: TTestComponent
      Caption = 'inner'
      Buddy = Comp1
    end
  end
end
)";

// Reading the loose EveryKindForm and writing it must give exactly Written. In that text, $FFFF
// becomes 65535, TSTRIANGLE becomes tsTriangle, 1.5E3 becomes 1500, and the continued caption and
// split binary data are joined. Form1.Comp1 is written as Comp1 because it belongs to the same
// root.
TEST(FormWriter, WritesACanonicalFileThatReadsBackTheSame) {
    TTestForm first(nullptr);
    ReadComponentFromText(&first, EveryKindForm);
    String text = WriteComponentToText(&first);
    EXPECT_EQ(text, Written);

    // Reading the written text again and writing must repeat it exactly. Firing OnClick shows that
    // the written name Comp1Click was bound back to the form's method.
    TTestForm second(nullptr);
    ReadComponentFromText(&second, text);
    EXPECT_EQ(WriteComponentToText(&second), text) << "read -> write -> read is stable";
    second.Comp1->OnClick()(second.Comp1);
    EXPECT_EQ(second.calls, (std::vector<String>{"click Comp1"})) << "event names survive the round trip";
}

// Every value here equals its registered default, so only Caption, which has no default, is
// written. Panel1's Number of 5 equals TTestPanel's re-declared default of 5, so it is left out as
// well.
TEST(FormWriter, ValuesEqualToTheirDefaultsAreOmitted) {
    TTestForm form(nullptr);
    ReadComponentFromText(&form, R"(object F: TTestForm
  Tag = 0
  object Comp1: TTestComponent
    Caption = ''
    Active = True
    Number = 0
    Color = clTestFace
    Font.Size = 8
    Font.Style = []
    Lines.Strings = ()
    Items = <>
    Buddy = nil
  end
  object Panel1: TTestPanel
    Number = 5
  end
end)");
    EXPECT_EQ(WriteComponentToText(&form),
              "object F: TTestForm\n  object Comp1: TTestComponent\n    Caption = ''\n  end\n"
              "  object Panel1: TTestPanel\n    Caption = ''\n  end\nend\n")
        << "only the property without a default stays; the panel's re-declared default applies";
}

TEST(FormWriter, WhatCannotBeNamedIsLeftOut) {
    TTestForm form(nullptr);
    auto* c = new TTestComponent(&form);
    c->SetName("C");
    c->SetCaption("x");
    // A lambda has no registered method name, so OnClick is not written.
    c->SetOnClick([](TObject*) {});   // set in code: no method name
    // stranger has no name and no owner, so the Buddy reference cannot be written. The form has no
    // name either, so its header is the class name alone.
    TTestComponent stranger(nullptr);  // unnamed, no owner
    c->SetBuddy(&stranger);
    EXPECT_EQ(WriteComponentToText(&form), "object TTestForm\n  object C: TTestComponent\n    Caption = 'x'\n  end\nend\n");
}

TEST(FormWriter, ReferencesToComponentsOfOtherOwnersAreQualified) {
    TTestForm form(nullptr), other(nullptr);
    form.SetName("Form1");
    other.SetName("Other");
    auto* target = new TTestComponent(&other);
    target->SetName("Target");
    auto* c = new TTestComponent(&form);
    c->SetName("C");
    c->SetBuddy(target);
    // target belongs to another owner, so the reference is written with that owner's name in
    // front: Other.Target.
    EXPECT_NE(WriteComponentToText(&form).find("Buddy = Other.Target\n"), String::npos);
}

}  // namespace
