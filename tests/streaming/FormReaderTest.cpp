// Loading form files: every property kind, binding, references, Loaded, inheritance and errors.
#include <gtest/gtest.h>
#include "TestComponents.h"
#include "core/Resources.h"
#include "streaming/FormReader.h"
#include "streaming/FormWriter.h"

namespace {

// loadOrder is static and shared by every test, so it is cleared before each load. Each test then
// gets a freshly loaded EveryKindForm.
struct Loaded : ::testing::Test {
    TTestForm form{nullptr};
    void SetUp() override {
        TTestComponent::loadOrder.clear();
        ReadComponentFromText(&form, EveryKindForm);
    }
    // Inner has no field on the form, so it is found by name among the components the form owns.
    TTestComponent* Inner() { return static_cast<TTestComponent*>(form.FindComponent("Inner")); }
};

// Each expectation covers one property kind: signed, unsigned maximum, INT64_MIN, byte and word
// sizes, boolean, enumeration, set, joined string, extended and double floats, colour constant,
// nested object, string list, binary data and a collection.
TEST_F(Loaded, EveryPropertyKindArrives) {
    EXPECT_EQ(form.Name(), "Form1");
    EXPECT_EQ(form.Tag(), 7);
    TTestComponent* c = form.Comp1;
    ASSERT_NE(c, nullptr) << "the field is bound by name";
    EXPECT_EQ(c->Owner(), &form);
    EXPECT_EQ(c->Number(), -42);
    EXPECT_EQ(c->Flags(), 0xFFFFFFFFu);
    EXPECT_EQ(c->Big(), INT64_MIN);
    EXPECT_EQ(c->Small(), 255);
    EXPECT_EQ(c->Medium(), 0xFFFF);
    EXPECT_FALSE(c->Active());
    EXPECT_EQ(c->Shape(), tsTriangle);
    EXPECT_EQ(c->Shapes(), (TTestShapes{tsCircle, tsTriangle}));
    EXPECT_EQ(c->Caption(), "It's\r\ntwo lines continued");
    EXPECT_EQ(c->Ratio(), 1500.0L);
    EXPECT_EQ(c->Scale(), -0.25);
    EXPECT_EQ(c->Color(), clTestRed);
    EXPECT_EQ(c->Font()->Color(), 12345u);
    EXPECT_EQ(c->Font()->Size(), 12);
    EXPECT_EQ(c->Font()->Name(), "Mono");
    EXPECT_EQ(c->Font()->Style(), TTestShapes{tsSquare});
    EXPECT_EQ(c->Lines()->Text(), "first\r\n\r\nthird\r\n");
    EXPECT_EQ(c->Picture()->Bytes(), "ABC");
    ASSERT_EQ(c->Items()->Count(), 2);
    EXPECT_EQ(c->Items()->Items(0)->Caption(), "one");
    EXPECT_EQ(c->Items()->Items(0)->Width(), 50);
    EXPECT_EQ(c->Items()->Items(1)->Width(), 80);
    EXPECT_EQ(c->Items()->Items(1)->Buddy(), Inner()) << "a collection item refers to a later, nested component";
    EXPECT_EQ(c->Buddy(), form.Panel1) << "a reference to a component declared later";
    EXPECT_EQ(Inner()->Buddy(), c) << "a reference qualified by the root's name";
}

// The form owns three components: Comp1, Panel1 and Inner. Nesting in the file sets ParentComp,
// but ownership stays with the root even for Inner inside Panel1.
TEST_F(Loaded, NestingGivesParentsAndEveryComponentIsOwnedByTheRoot) {
    EXPECT_EQ(form.ComponentCount(), 3);
    EXPECT_EQ(form.Comp1->ParentComp, &form);
    EXPECT_EQ(form.Panel1->ParentComp, &form);
    EXPECT_EQ(Inner()->ParentComp, form.Panel1);
    EXPECT_EQ(Inner()->Owner(), &form);
    EXPECT_EQ(form.Panel1->Number(), 5) << "the constructor's value stays when the file omits it";
}

// The handlers are called directly, so any call recorded in form.calls proves the reader bound
// each event to the root's method of that name.
TEST_F(Loaded, EventsBoundByNameFireTheRootsMethods) {
    form.Comp1->OnClick()(form.Comp1);
    form.Comp1->OnText()(form.Comp1, "typed");
    EXPECT_EQ(form.calls, (std::vector<String>{"click Comp1", "text typed"}));
}

// seen is a snapshot taken inside Comp1's Loaded. Every property, including the forward reference
// to Panel1, must already be set when Loaded runs, while csLoading is still on.
TEST_F(Loaded, LoadedRunsInCreationOrderWithEverythingInPlace) {
    EXPECT_EQ(TTestComponent::loadOrder, (std::vector<String>{"Comp1", "Panel1", "Inner"}));
    const auto& seen = form.Comp1->seen;
    EXPECT_TRUE(seen.loading) << "csLoading is still set inside Loaded";
    EXPECT_EQ(seen.caption, "It's\r\ntwo lines continued");
    EXPECT_EQ(seen.buddy, "Panel1") << "references are fixed up before Loaded";
    EXPECT_EQ(seen.firstLine, "first");
    EXPECT_EQ(seen.fontSize, 12);
    EXPECT_EQ(Inner()->seen.buddy, "Comp1");
    // Once loading finishes, csLoading must be cleared on the root and on the nested components
    // alike.
    for (TComponent* c : {static_cast<TComponent*>(&form), static_cast<TComponent*>(form.Comp1), static_cast<TComponent*>(Inner())})
        EXPECT_FALSE(c->ComponentState().Contains(csLoading)) << c->Name();
}

// In this text Number = 2 and Tag = 3 come after a nested object's end, so they must go back to A
// and F, not stay on B. The loop runs the same text through the text reader and through the
// parsed-tree reader.
TEST(FormReader, PropertiesAfterNestedObjectsReachTheirOwnObjectFromTextAndTreeAlike) {
    const char* text = "object F: TTestForm\n  object A: TTestComponent\n    object B: TTestComponent\n      Number = 1\n"
                       "    end\n    Number = 2\n  end\n  Tag = 3\nend";
    for (bool fromTree : {false, true}) {
        TTestForm form(nullptr);
        if (fromTree) ReadComponentFromTree(&form, ParseForm(text));
        else ReadComponentFromText(&form, text);
        auto* a = static_cast<TTestComponent*>(form.FindComponent("A"));
        auto* b = static_cast<TTestComponent*>(form.FindComponent("B"));
        ASSERT_TRUE(a && b) << fromTree;
        EXPECT_EQ(b->ParentComp, a);
        EXPECT_EQ(b->Number(), 1);
        EXPECT_EQ(a->Number(), 2);
        EXPECT_EQ(form.Tag(), 3);
    }
}

// The second Items list replaces the first. The reference to Later pending from the first list
// must be dropped, so it does not land on the new first item, whose Buddy stays nullptr.
TEST(FormReader, ACollectionGivenTwiceKeepsOnlyTheLastItemsAndTheirReferences) {
    TTestForm form(nullptr);
    ReadComponentFromText(&form, R"(object F: TTestForm
  object Comp1: TTestComponent
    Items = <
      item
        Buddy = Later
      end>
    Items = <
      item
        Caption = 'second'
      end
      item
        Buddy = Comp1
      end>
  end
  object Later: TTestComponent
  end
end)");
    TTestItems* items = form.Comp1->Items();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(items->Items(0)->Caption(), "second");
    EXPECT_EQ(items->Items(0)->Buddy(), nullptr);
    EXPECT_EQ(items->Items(1)->Buddy(), form.Comp1);
}

// All three roots are owned by application under the same name. The first keeps Form1, and later
// ones get the next free suffix, _1 and then _2.
TEST(FormReader, ASecondRootOfTheSameOwnerGetsAFreeName) {
    TComponent application(nullptr);
    const char* text = "object Form1: TTestForm\nend";
    std::unique_ptr<TComponent> first(CreateComponentFromText(text, &application));
    std::unique_ptr<TComponent> second(CreateComponentFromText(text, &application));
    std::unique_ptr<TComponent> third(CreateComponentFromText(text, &application));
    EXPECT_EQ(first->Name(), "Form1");
    EXPECT_EQ(second->Name(), "Form1_1");
    EXPECT_EQ(third->Name(), "Form1_2");
}

// With no existing root the reader creates one from the class named in the file. TTestFont is not
// a component class, so it is refused with a parser error.
TEST(FormReader, CreatesTheRootFromTheFilesClass) {
    std::unique_ptr<TComponent> root(CreateComponentFromText("object Solo: TTestPanel\n  Number = 9\nend"));
    auto* panel = dynamic_cast<TTestPanel*>(root.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Solo");
    EXPECT_EQ(panel->Number(), 9);
    EXPECT_THROW(CreateComponentFromText("object X: TTestFont\nend"), EParserError) << "not a component";
}

// #8364 and #8217 are stored as the single bytes 0x80 and 0x92. #20013 has no single-byte form, so
// it becomes '?'. Numbers ending in a bare dot still read as floats.
TEST(FormReader, UnicodeCodesAndBareSeparatorsLoad) {
    std::unique_ptr<TComponent> root(
        CreateComponentFromText("object Solo: TTestComponent\n  Caption = 'Price '#8364' 5'#8217's '#20013\n"
                                "  Ratio = 1.\n  Scale = 2.\nend"));
    auto* solo = static_cast<TTestComponent*>(root.get());
    EXPECT_EQ(solo->Caption(), "Price \x80 5\x92s ?");
    EXPECT_EQ(solo->Ratio(), 1.0L);
    EXPECT_EQ(solo->Scale(), 2.0);
}

struct BadCase {
    const char* what;
    const char* text;
    const char* message;  // expected in full, line included
};

// Only the case name is printed, so gtest's output does not dump the whole form text.
void PrintTo(const BadCase& k, std::ostream* os) { *os << k.what; }

class Malformed : public ::testing::TestWithParam<BadCase> {};

// A case may end in either error type. Afterwards, components created before the failure must not
// be left with csLoading set.
TEST_P(Malformed, RaisesTheErrorWithItsLine) {
    const BadCase& k = GetParam();
    TTestForm form(nullptr);
    try {
        ReadComponentFromText(&form, k.text);
        FAIL() << "no error";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message(), k.message);
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), k.message);
    }
    for (int i = 0; i < form.ComponentCount(); ++i)
        EXPECT_FALSE(form.Components(i)->ComponentState().Contains(csLoading)) << "no component is left loading";
}

const BadCase badCases[] = {
    {"UnterminatedString", "object F: TTestForm\n  object C: TTestComponent\n    Caption = 'abc\n  end\nend",
     "Unterminated string on line 3"},
    {"BadHex", "object F: TTestForm\n  object C: TTestComponent\n    Picture.Data = {\n      0300\n      00G0}\n  end\nend",
     "Invalid binary value on line 5"},
    {"OddHex", "object F: TTestForm\n  object C: TTestComponent\n    Picture.Data = {030}\n  end\nend",
     "Invalid binary value: odd number of digits on line 3"},
    {"MissingEnd", "object F: TTestForm\n  object C: TTestComponent\n    Caption = 'x'\n  end\n",
     "Missing 'end' of object F (line 1) on line 5"},
    {"UnknownProperty", "object F: TTestForm\n  object C: TTestComponent\n\n    Colr = 1\n  end\nend",
     "Error reading C.Colr: Property Colr does not exist on line 4"},
    {"UnknownSubProperty", "object F: TTestForm\n  object C: TTestComponent\n    Font.Colr = 1\n  end\nend",
     "Error reading C.Font.Colr: Property Colr does not exist on line 3"},
    {"NotAnObject", "object F: TTestForm\n  object C: TTestComponent\n    Caption.Size = 1\n  end\nend",
     "Error reading C.Caption: Property Caption has no sub-properties on line 3"},
    {"UnknownClass", "object F: TTestForm\n  object C: TNope\n  end\nend", "Class TNope not found on line 2"},
    {"EventOfAnotherSignature", "object F: TTestForm\n  object C: TTestComponent\n    OnClick = TextChanged\n  end\nend",
     "Error reading C.OnClick: Invalid property value on line 3"},
    {"UnknownMethod", "object F: TTestForm\n  object C: TTestComponent\n    OnClick = Nope\n  end\nend",
     "Error reading C.OnClick: Method Nope not found on line 3"},
    {"UnresolvedReference", "object F: TTestForm\n  object C: TTestComponent\n    Buddy = Nope\n  end\nend",
     "Error reading C.Buddy: Component Nope not found on line 3"},
    {"ReferenceOfWrongClass", "object F: TTestForm\n  object C: TTestComponent\n    Buddy = F\n  end\nend",
     "Error reading C.Buddy: Invalid property value on line 3"},
    {"UnknownEnumName", "object F: TTestForm\n  object C: TTestComponent\n    Shape = tsHexagon\n  end\nend",
     "Error reading C.Shape: Invalid property value on line 3"},
    {"OutOfRange", "object F: TTestForm\n  object C: TTestComponent\n    Small = 256\n  end\nend",
     "Error reading C.Small: Invalid property value on line 3"},
    {"FloatBeyondItsType", "object F: TTestForm\n  object C: TTestComponent\n    Scale = -5E844\n  end\nend",
     "Error reading C.Scale: Invalid property value on line 3"},
    {"StringForInteger", "object F: TTestForm\n  object C: TTestComponent\n    Number = 'x'\n  end\nend",
     "Error reading C.Number: Invalid property value on line 3"},
    {"UnknownColorName", "object F: TTestForm\n  object C: TTestComponent\n    Color = clNope\n  end\nend",
     "Error reading C.Color: Invalid property value on line 3"},
    {"FieldOfAnotherClass", "object F: TTestForm\n  object Panel1: TTestComponent\n  end\nend",
     "Error reading Panel1: Field Panel1 cannot hold a TTestComponent on line 2"},
    {"DuplicateName", "object F: TTestForm\n  object C: TTestComponent\n  end\n  object C: TTestComponent\n  end\nend",
     "Error reading C: A component named C already exists on line 4"},
    {"DataTheObjectRefuses", "object F: TTestForm\n  object C: TTestComponent\n    Picture.Data = {09000000}\n  end\nend",
     "Error reading C.Picture.Data: Stream read error on line 3"},
    {"TextAfterTheEnd", "object F: TTestForm\nend\nobject", "End of file expected on line 3"},
};

// Each instance is named after its case's what, so failures read as Malformed/UnknownClass and so
// on.
INSTANTIATE_TEST_SUITE_P(FormReader, Malformed, ::testing::ValuesIn(badCases),
                         [](const auto& info) { return String(info.param.what); });

// A form whose class adds to the form file of its ancestor, as visual form inheritance does.
class TDerivedForm : public TTestForm {
public:
    // InitInheritedComponent loads the registered form files for this class and its ancestors into
    // the object being built.
    explicit TDerivedForm(TComponent* owner) : TTestForm(owner) { InitInheritedComponent(this); }
};

const char* const BaseFile = "object Form1: TTestForm\n  object Comp1: TTestComponent\n    Caption = 'base'\n    Number = 1\n  end\nend";
// "inherited" changes the ancestor's Comp1 instead of creating a second one, while "object" adds a
// new component.
const char* const DerivedFile = R"(inherited Form1: TDerivedForm
  inherited Comp1: TTestComponent
    Caption = 'derived'
  end
  object Extra: TTestComponent
    Buddy = Comp1
  end
end)";

// Resources are registered under the upper-case class names. The base file supplies Number = 1,
// the derived file overrides Caption and adds Extra, which gives two components in total.
TEST(FormResources, AFormLoadsItsAncestorsFilesThenItsOwn) {
    RegisterResource(RT_RCDATA, "TTESTFORM", reinterpret_cast<const uint8_t*>(BaseFile), strlen(BaseFile));
    RegisterResource(RT_RCDATA, "TDERIVEDFORM", reinterpret_cast<const uint8_t*>(DerivedFile), strlen(DerivedFile));
    TDerivedForm form(nullptr);
    ASSERT_NE(form.Comp1, nullptr);
    EXPECT_EQ(form.Comp1->Caption(), "derived");
    EXPECT_EQ(form.Comp1->Number(), 1);
    EXPECT_EQ(form.ComponentCount(), 2);
    EXPECT_EQ(static_cast<TTestComponent*>(form.FindComponent("Extra"))->Buddy(), form.Comp1);
}

// No resource is registered for TLonelyForm, so building it must raise EResNotFound.
TEST(FormResources, AFormWithoutAFileIsAnError) {
    class TLonelyForm : public TComponent {
    public:
        TLonelyForm() : TComponent(nullptr) { InitInheritedComponent(this); }
    };
    EXPECT_THROW(TLonelyForm(), EResNotFound);
}

// CheckFormTree checks class and property names against a parsed tree without creating anything. A
// root class it does not know is skipped together with its properties.
TEST(FormCheck, FindsUnknownClassesAndPropertiesWithoutCreatingAnything) {
    EXPECT_NO_THROW(CheckFormTree(ParseForm(EveryKindForm)));
    EXPECT_NO_THROW(CheckFormTree(ParseForm("object F: TUnknownForm\n  Anything = 1\nend"))) << "an unknown root class is not checked";
    EXPECT_THROW(CheckFormTree(ParseForm("object F: TTestForm\n  object C: TTestComponent\n    Lines.Nope = 1\n  end\nend")),
                 EParserError);
    EXPECT_THROW(CheckFormTree(ParseForm("object F: TTestForm\n  object C: TNope\n  end\nend")), EClassNotFound);
}

TEST(FormCheck, TwoComponentsOfOneOwnerWithOneNameAreRefused) {
    const String nested = "object F: TTestForm\n  object A: TTestComponent\n    object B: TTestComponent\n    end\n  end\n"
                          "  object b: TTestComponent\n  end\nend";
    try {
        CheckFormTree(ParseForm(nested));
        FAIL() << "accepted";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message(), "A component named b already exists on line 6");
    }
    // A frame owns what it holds: its names may repeat the form's.
    EXPECT_NO_THROW(CheckFormTree(ParseForm("object F: TTestForm\n  object B: TTestComponent\n  end\n"
                                            "  inline Frame: TTestComponent\n    object B: TTestComponent\n    end\n  end\nend")));
}

}  // namespace
