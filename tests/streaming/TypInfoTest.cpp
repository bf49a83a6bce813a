// Published-property tables, the class registry, enumeration names and method binding.
#include <gtest/gtest.h>
#include "TestComponents.h"

namespace {

// Registered nowhere: lookups fall back to the nearest registered ancestor.
class TUnregisteredPanel : public TTestPanel {
public:
    using TTestPanel::TTestPanel;
};

TEST(PropertyTable, LookupWalksUpTheChainAndRedeclarationWins) {
    // Class lookup ignores case. Parent gives the registered base class.
    const TClassInfo& panel = FindClass("ttestpanel");
    EXPECT_EQ(panel.Parent(), &FindClass("TTestComponent"));
    // FindProperty ignores case and searches inherited tables as well.
    ASSERT_NE(panel.FindProperty("tag"), nullptr) << "inherited from TComponent, any case";
    EXPECT_EQ(panel.FindProperty("Nope"), nullptr);

    TTestPanel p(nullptr);
    // The same object is judged by two tables. Against TTestPanel's default of 5 its Number is not
    // stored, but against TTestComponent's default of 0 it is.
    EXPECT_FALSE(panel.FindProperty("Number")->IsStored(&p)) << "the re-declared default 5 applies";
    EXPECT_TRUE(FindClass("TTestComponent").FindProperty("Number")->IsStored(&p));

    // Every property once, base class first, the re-declared one in its inherited place.
    std::vector<String> names;
    for (const TPropInfo* prop : panel.Properties()) names.push_back(prop->Name());
    // The re-declaration takes over the inherited entry at the same index (2) instead of adding a
    // second Number.
    EXPECT_EQ(names.front(), "Name");
    EXPECT_EQ(names[2], "Number");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Number"), 1);
    EXPECT_EQ(panel.Properties()[2], panel.FindProperty("Number"));
}

TEST(PropertyTable, StoredFollowsDefaultsPredicatesAndAssignment) {
    TTestComponent c(nullptr);
    auto stored = [&](TObject* o, const char* name) { return GetPropInfo(o, name)->IsStored(o); };
    // The rules shown are these. A property without a default is always stored. A property with a
    // default is stored only when it differs. A nil reference and an unnamed event are not stored.
    // Binary data follows its predicate, a list is stored only when it is not empty, and Name is
    // never stored.
    EXPECT_TRUE(stored(&c, "Caption")) << "no default: always stored";
    EXPECT_FALSE(stored(&c, "Active"));
    c.SetActive(false);
    EXPECT_TRUE(stored(&c, "Active"));
    EXPECT_FALSE(stored(&c, "Buddy"));
    c.SetBuddy(&c);
    EXPECT_TRUE(stored(&c, "Buddy"));
    EXPECT_FALSE(stored(&c, "OnClick"));
    EXPECT_FALSE(stored(c.Picture(), "Data"));
    c.Picture()->SetBytes("x");
    EXPECT_TRUE(stored(c.Picture(), "Data"));
    EXPECT_FALSE(stored(c.Lines(), "Strings"));
    c.Lines()->Add("a");
    EXPECT_TRUE(stored(c.Lines(), "Strings"));
    EXPECT_FALSE(stored(&c, "Name")) << "the name is written in the object header";
}

TEST(PropertyTable, OrdinalWritersRefuseValuesOutOfRange) {
    struct Case {
        const char* prop;
        int64_t value;
        bool accepted;
    };
    // The ranges come from the C++ types: uint8_t allows 0 to 255, int32_t its own range, bool
    // only 0 or 1. Shape allows 0 to 2, and Shapes allows only the low three bits.
    const Case cases[] = {
        {"Small", 255, true},          {"Small", 256, false},         {"Small", -1, false},
        {"Number", INT32_MIN, true},   {"Number", int64_t(INT32_MAX) + 1, false},
        {"Flags", 0xFFFFFFFF, true},   {"Flags", -1, true},  // unsigned values may be stored signed
        {"Flags", int64_t(1) << 32, false},
        {"Big", INT64_MIN, true},      {"Active", 2, false},          {"Shape", 2, true},
        {"Shape", 3, false},           {"Shapes", 0b111, true},       {"Shapes", 0b1000, false},
    };
    for (const Case& k : cases) {
        TTestComponent c(nullptr);
        const TPropInfo* prop = GetPropInfo(&c, k.prop);
        if (k.accepted) EXPECT_NO_THROW(prop->SetOrd(&c, k.value)) << k.prop << " " << k.value;
        else EXPECT_THROW(prop->SetOrd(&c, k.value), EPropertyError) << k.prop << " " << k.value;
    }
    TTestComponent c(nullptr);
    // -1 is taken as the same 32 bits, so Flags reads back 0xFFFFFFFF.
    GetPropInfo(&c, "Flags")->SetOrd(&c, -1);
    EXPECT_EQ(c.Flags(), 0xFFFFFFFFu);
    EXPECT_THROW(GetPropInfo(&c, "Caption")->SetOrd(&c, 1), EPropertyError) << "a string is not ordinal";
}

TEST(PropertyTable, EnumerationsSetsAndIdentifiersHaveNames) {
    TTestComponent c(nullptr);
    // For a set property, EnumInfo describes the element enum. Name lookup ignores case, and an
    // ordinal outside the enum has the empty name.
    const TEnumInfo* shapes = GetPropInfo(&c, "Shapes")->EnumInfo();
    ASSERT_NE(shapes, nullptr);
    EXPECT_EQ(shapes->TypeName(), "TTestShape");
    int64_t v = -1;
    EXPECT_TRUE(shapes->Value("TSSQUARE", v));
    EXPECT_EQ(v, tsSquare);
    EXPECT_EQ(shapes->Name(tsTriangle), "tsTriangle");
    EXPECT_EQ(shapes->Name(7), "");

    // Color is an integer tagged with ColorIdents, so known values get names. 12345 has no name
    // and is written as a number, as Font.Color is in FormWriterTest.
    const TPropInfo* color = GetPropInfo(&c, "Color");
    EXPECT_EQ(color->Kind(), TPropKind::Integer);
    ASSERT_EQ(color->IdentKind(), ColorIdents);
    const TIntegerIdents* idents = FindIntegerIdents(color->IdentKind());
    String name;
    EXPECT_TRUE(idents->ToIdent(clTestFace, name));
    EXPECT_EQ(name, "clTestFace");
    EXPECT_FALSE(idents->ToIdent(12345, name));
    EXPECT_TRUE(idents->ToInt("cltestred", v));
    EXPECT_EQ(v, clTestRed);
}

TEST(PropertyTable, ObjectsListsAndReferences) {
    TTestComponent a(nullptr), b(nullptr);
    EXPECT_EQ(GetPropInfo(&a, "Font")->GetObject(&a), a.Font());
    TTestFont other;
    other.SetSize(20);
    // SetObject copies into the existing font through Assign, so a.Font() is the same object
    // before and after.
    GetPropInfo(&a, "Font")->SetObject(&a, &other);
    EXPECT_EQ(a.Font()->Size(), 20) << "object writers copy";

    GetPropInfo(a.Lines(), "Strings")->SetList(a.Lines(), {"x", "y"});
    // SetList replaces the lines, and Text ends each line with CR LF.
    EXPECT_EQ(a.Lines()->Text(), "x\r\ny\r\n");

    const TPropInfo* buddy = GetPropInfo(&a, "Buddy");
    // SetComponent checks the target's class. When it refuses, the old value is kept.
    EXPECT_TRUE(buddy->SetComponent(&a, &b));
    EXPECT_EQ(a.Buddy(), &b);
    TComponent plain(nullptr);
    EXPECT_FALSE(buddy->SetComponent(&a, &plain)) << "not a TTestComponent";
    EXPECT_EQ(a.Buddy(), &b);
}

TEST(MethodBinding, EventBoundByNameFiresTheMethodAndKeepsItsName) {
    TTestForm form(nullptr);
    auto* comp = new TTestComponent(&form);
    comp->SetName("Comp1");
    const TClassInfo* formInfo = GetClassInfo(&form);
    // Method lookup ignores case. Bind ties the method to this form instance.
    TMethodRef click = formInfo->FindMethod("comp1click")->Bind(&form);
    TMethodRef text = formInfo->FindMethod("TextChanged")->Bind(&form);

    const TPropInfo* onClick = GetPropInfo(comp, "OnClick");
    const TPropInfo* onText = GetPropInfo(comp, "OnText");
    // An event accepts only a method with its own signature.
    EXPECT_FALSE(onClick->SetMethod(comp, text)) << "signatures differ";
    EXPECT_FALSE(onText->SetMethod(comp, click));
    ASSERT_TRUE(onClick->SetMethod(comp, click));
    ASSERT_TRUE(onText->SetMethod(comp, text));
    comp->OnClick()(comp);
    comp->OnText()(comp, "hi");
    EXPECT_EQ(form.calls, (std::vector<String>{"click Comp1", "text hi"}));
    // The registered spelling of the name is recovered from the bound handler, not the spelling
    // used in the lookup.
    EXPECT_EQ(onClick->MethodName(comp), "Comp1Click");

    comp->SetOnClick([](TObject*) {});
    EXPECT_EQ(onClick->MethodName(comp), "") << "a handler set in code has no name to write";
}

TEST(MethodBinding, FieldsTakeComponentsOfTheirClassAndAreCleared) {
    TTestForm form(nullptr);
    auto* comp = new TTestComponent(&form);
    comp->SetName("Comp1");
    const TFieldInfo* field = GetClassInfo(&form)->FindField("Comp1");
    // Set checks the component's class. ClearFieldReference sets to null the form's fields that
    // point to comp.
    EXPECT_FALSE(field->Set(&form, &form)) << "a TTestForm is not a TTestComponent";
    EXPECT_TRUE(field->Set(&form, comp));
    EXPECT_EQ(form.Comp1, comp);
    ClearFieldReference(&form, comp);
    EXPECT_EQ(form.Comp1, nullptr);
}

TEST(ClassRegistry, FindsCreatesAndListsClasses) {
    // GetClass returns null for an unknown name, while FindClass throws.
    EXPECT_EQ(GetClass("TNope"), nullptr);
    try {
        FindClass("TNope");
        FAIL() << "no exception";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), "Class TNope not found");
    }
    TComponent owner(nullptr);
    // Create passes the owner on, and the new panel reports it as Owner.
    TComponent* made = FindClass("TTestPanel").Create(&owner);
    EXPECT_NE(dynamic_cast<TTestPanel*>(made), nullptr);
    EXPECT_EQ(made->Owner(), &owner);
    EXPECT_FALSE(FindClass("TTestFont").CanCreate()) << "only components have factories";
    EXPECT_THROW(FindClass("TTestFont").Create(nullptr), EInvalidOperation);

    // Page names ignore case. Two classes were registered on "Test Page": TTestComponent and
    // TTestPanel.
    auto page = PaletteClasses("test page");
    EXPECT_EQ(page.size(), 2u);
    EXPECT_TRUE(PaletteClasses("").empty()) << "framework classes sit on no page";

    // A class that was never registered gets the nearest registered ancestor's info, while
    // PublishedClassName still gives its own name.
    TUnregisteredPanel unregistered(nullptr);
    EXPECT_EQ(GetClassInfo(&unregistered), &FindClass("TTestPanel"));
    EXPECT_EQ(PublishedClassName(&unregistered), "TUnregisteredPanel");
    EXPECT_TRUE(FindClass("TTestPanel").InheritsFrom(&FindClass("TPersistent")));
}

}  // namespace
