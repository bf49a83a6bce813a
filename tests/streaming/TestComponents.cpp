// Published properties of the test classes, and child hooks that nest them.
#include "TestComponents.h"

#include <algorithm>

// Shared by every instance. Loaded appends names in call order, and the list keeps growing until
// something clears it.
std::vector<String> TTestComponent::loadOrder;

// Each value is spelled loosely so the writer's canonical form can be checked against Written. It
// uses hex $FFFF, upper-case TSTRIANGLE, the exponent 1.5E3, a caption continued with +, binary
// data split over lines with spaces, and the qualified reference Form1.Comp1. The second item
// names Inner before Inner's own object appears.
const char* const EveryKindForm = R"(object Form1: TTestForm
  Tag = 7
  object Comp1: TTestComponent
    Number = -42
    Flags = 4294967295
    Big = -9223372036854775808
    Small = 255
    Medium = $FFFF
    Active = False
    Shape = tsTriangle
    Shapes = [tsCircle, TSTRIANGLE]
    Caption = 'It''s'#13#10'two lines' +
      ' continued'
    Ratio = 1.5E3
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
      03000000 41 42
      43}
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
      Buddy = Form1.Comp1
    end
  end
end
)";

// Copies all four fields from another TTestFont. Any other source goes to TPersistent::Assign.
void TTestFont::Assign(TPersistent* source) {
    auto* font = dynamic_cast<TTestFont*>(source);
    if (!font) return TPersistent::Assign(source);
    color_ = font->color_, size_ = font->size_, name_ = font->name_, style_ = font->style_;
}

// Reads a 4-byte length and then that many bytes. The length is checked against the bytes left in
// the stream first, so a length that runs too long throws EReadError instead of reading past the
// end.
void TTestPicture::ReadData(TStream& stream) {
    uint32_t size = 0;
    stream.ReadBuffer(&size, 4);
    if (size > stream.Size() - stream.Position()) throw EReadError(ResStr::ReadError);
    bytes_ = stream.ReadString(int32_t(size));
}

// Mirrors ReadData: a raw 4-byte length in the machine's byte order, then the bytes, so a write
// followed by a read restores bytes_.
void TTestPicture::WriteData(TStream* stream) const {
    uint32_t size = uint32_t(bytes_.size());
    stream->WriteBuffer(&size, 4);
    stream->WriteString(bytes_);
}

// buddy_ is copied as a pointer, so both items refer to the same component and neither owns it.
void TTestItem::Assign(TPersistent* source) {
    auto* item = dynamic_cast<TTestItem*>(source);
    if (!item) return TPersistent::Assign(source);
    caption_ = item->caption_, width_ = item->width_, buddy_ = item->buddy_;
}

// The four sub-objects are created here and owned by the component. The property setters copy into
// them and never replace them, and the destructor deletes them.
TTestComponent::TTestComponent(TComponent* owner)
    : TComponent(owner), font_(new TTestFont), lines_(new TStringList), picture_(new TTestPicture), items_(new TTestItems) {}

TTestComponent::~TTestComponent() {
    delete font_;
    delete lines_;
    delete picture_;
    delete items_;
}

// Records what is visible when Loaded runs, before TComponent::Loaded: whether csLoading is still
// set, the caption, the buddy's name, the first line and the font size. Tests use this to see
// which properties and references were already in place.
void TTestComponent::Loaded() {
    seen = {true, ComponentState().Contains(csLoading), caption_, buddy_ ? buddy_->Name() : "",
            lines_->Count() ? lines_->Strings(0) : "", font_->Size()};
    loadOrder.push_back(Name());
    TComponent::Loaded();
}

namespace {

// Runs during static initialisation. Because the steps are joined with &&, a registration that
// returns false skips every one after it. The defaults match the constructors' initial values, so
// fresh objects write nothing for those properties. Caption and the reference and event properties
// declare no default. TTestPanel re-registers Number with default 5, and TTestForm registers
// fields and methods by name so reading can bind them.
const bool registeredTestComponents =
    RegisterEnum<TTestShape>({"tsCircle", "tsSquare", "tsTriangle"}) &&
    RegisterIntegerIdents(ColorIdents, {{"clTestRed", clTestRed}, {"clTestFace", clTestFace}}) &&
    RegisterClass<TTestFont, TPersistent>()
        .Color("Color", &TTestFont::Color, &TTestFont::SetColor, Default(0))
        .Property("Size", &TTestFont::Size, &TTestFont::SetSize, Default(8))
        .Property("Name", &TTestFont::Name, &TTestFont::SetName, Default("Sans"))
        .Property("Style", &TTestFont::Style, &TTestFont::SetStyle, Default(TTestShapes{}))
        .Done() &&
    RegisterClass<TTestPicture, TPersistent>()
        .Binary("Data", &TTestPicture::ReadData, &TTestPicture::WriteData, Stored(&TTestPicture::HasData))
        .Done() &&
    RegisterClass<TTestItem, TCollectionItem>()
        .Property("Caption", &TTestItem::Caption, &TTestItem::SetCaption, Default(""))
        .Property("Width", &TTestItem::Width, &TTestItem::SetWidth, Default(50))
        .Property("Buddy", &TTestItem::Buddy, &TTestItem::SetBuddy)
        .Done() &&
    RegisterClass<TTestComponent, TComponent>("Test Page")
        .Property("Number", &TTestComponent::Number, &TTestComponent::SetNumber, Default(0))
        .Property("Flags", &TTestComponent::Flags, &TTestComponent::SetFlags, Default(0))
        .Property("Big", &TTestComponent::Big, &TTestComponent::SetBig, Default(0))
        .Property("Small", &TTestComponent::Small, &TTestComponent::SetSmall, Default(0))
        .Property("Medium", &TTestComponent::Medium, &TTestComponent::SetMedium, Default(0))
        .Property("Active", &TTestComponent::Active, &TTestComponent::SetActive, Default(true))
        .Property("Shape", &TTestComponent::Shape, &TTestComponent::SetShape, Default(tsCircle))
        .Property("Shapes", &TTestComponent::Shapes, &TTestComponent::SetShapes, Default(TTestShapes{}))
        .Property("Caption", &TTestComponent::Caption, &TTestComponent::SetCaption)
        .Property("Ratio", &TTestComponent::Ratio, &TTestComponent::SetRatio, Default(0))
        .Property("Scale", &TTestComponent::Scale, &TTestComponent::SetScale, Default(1.0))
        .Color("Color", &TTestComponent::Color, &TTestComponent::SetColor, Default(clTestFace))
        .Property("Font", &TTestComponent::Font, &TTestComponent::SetFont)
        .Property("Lines", &TTestComponent::Lines, &TTestComponent::SetLines)
        .Property("Picture", &TTestComponent::Picture, &TTestComponent::SetPicture)
        .Property("Items", &TTestComponent::Items, &TTestComponent::SetItems)
        .Property("Buddy", &TTestComponent::Buddy, &TTestComponent::SetBuddy)
        .Property("OnClick", &TTestComponent::OnClick, &TTestComponent::SetOnClick)
        .Property("OnText", &TTestComponent::OnText, &TTestComponent::SetOnText)
        .Done() &&
    RegisterClass<TTestPanel, TTestComponent>("Test Page")
        .Property("Number", &TTestComponent::Number, &TTestComponent::SetNumber, Default(5))
        .Done() &&
    RegisterClass<TTestForm, TComponent>()
        .Field("Comp1", &TTestForm::Comp1)
        .Field("Panel1", &TTestForm::Panel1)
        .Method("Comp1Click", &TTestForm::Comp1Click)
        .Method("TextChanged", &TTestForm::TextChanged)
        .Done();

// Test components nest like controls: the object around one in a file is its ParentComp.
const bool hooks = [] {
    // Only test components record their enclosing object. Other classes are ignored.
    SetChildInserter([](TComponent* parent, TComponent* child) {
        if (auto* c = dynamic_cast<TTestComponent*>(child)) c->ParentComp = parent;
    });
    // Lists the components that root owns and that sit under parent. A test component with a
    // ParentComp sits under it, and every other component sits under root. For example, Inner is
    // owned by Form1 but has ParentComp Panel1, so it is listed only under Panel1, which is why it
    // is written nested there.
    SetChildLister([](TComponent* parent, TComponent* root) {
        std::vector<TComponent*> children;
        for (int i = 0; i < root->ComponentCount(); ++i) {
            auto* c = dynamic_cast<TTestComponent*>(root->Components(i));
            TComponent* itsParent = c && c->ParentComp ? c->ParentComp : root;
            if (itsParent == parent) children.push_back(root->Components(i));
        }
        return children;
    });
    return true;
}();

}  // namespace
