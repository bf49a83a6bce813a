// Test classes publishing a property of every kind, with a root that binds fields and methods.
#pragma once
#include "core/Collection.h"
#include "core/TypInfo.h"

using TTestColor = uint32_t;
// Both values are registered as color identifiers. clTestFace is the declared default of Color.
inline constexpr TTestColor clTestRed = 0x0000FF, clTestFace = 0x8000000F;

// Three values, so ordinals 0 to 2 are valid and a set of them fits in three bits.
enum TTestShape { tsCircle, tsSquare, tsTriangle };
using TTestShapes = Set<TTestShape>;
using TTextEvent = std::function<void(TObject* Sender, const String& Text)>;
// Forward declaration so that TTestItem can point at a component.
class TTestComponent;

class TTestFont : public TPersistent {
public:
    TTestColor Color() const { return color_; }
    void SetColor(TTestColor c) { color_ = c; }
    int32_t Size() const { return size_; }
    void SetSize(int32_t s) { size_ = s; }
    const String& Name() const { return name_; }
    void SetName(const String& n) { name_ = n; }
    TTestShapes Style() const { return style_; }
    void SetStyle(TTestShapes s) { style_ = s; }
    void Assign(TPersistent* source) override;

private:
    // The initial values 0, 8, "Sans" and the empty set equal the registered defaults, so a fresh
    // font writes no properties.
    TTestColor color_ = 0;
    int32_t size_ = 8;
    String name_ = "Sans";
    TTestShapes style_;
};

// Binary data stored as a 32-bit length and the bytes, as bitmaps store theirs.
class TTestPicture : public TPersistent {
public:
    const String& Bytes() const { return bytes_; }
    void SetBytes(const String& b) { bytes_ = b; }
    // The Stored predicate of Data: empty bytes mean nothing is written.
    bool HasData() const { return !bytes_.empty(); }
    // One takes a reference and one a pointer: both forms register.
    void ReadData(TStream& stream);
    void WriteData(TStream* stream) const;

private:
    String bytes_;
};

class TTestItem : public TCollectionItem {
public:
    using TCollectionItem::TCollectionItem;
    const String& Caption() const { return caption_; }
    // Caption and Width report the change through Changed(false), while SetBuddy does not.
    void SetCaption(const String& c) { caption_ = c, Changed(false); }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t w) { width_ = w, Changed(false); }
    TTestComponent* Buddy() const { return buddy_; }
    void SetBuddy(TTestComponent* b) { buddy_ = b; }
    void Assign(TPersistent* source) override;

private:
    String caption_;
    // 50 matches Width's registered default.
    int32_t width_ = 50;
    TTestComponent* buddy_ = nullptr;
};

class TTestItems : public TCollection {
public:
    // The factory makes the collection create TTestItem objects. Items and Add rely on that for
    // their static_cast.
    TTestItems() : TCollection(NewCollectionItem<TTestItem>) {}
    TTestItem* Items(int i) const { return static_cast<TTestItem*>(TCollection::Items(i)); }
    TTestItem* Add() { return static_cast<TTestItem*>(TCollection::Add()); }
    std::vector<TCollectionItem*> updates;  // nullptr: the whole collection
    // Each Notify call is appended with its item and action, so tests can check what the
    // collection reported.
    std::vector<std::pair<TCollectionItem*, TCollectionNotification>> notes;

protected:
    // The overrides only record their arguments, so tests can see when and for which item the
    // collection calls them.
    void Update(TCollectionItem* item) override { updates.push_back(item); }
    void Notify(TCollectionItem* item, TCollectionNotification action) override { notes.emplace_back(item, action); }
};

class TTestComponent : public TComponent {
public:
    explicit TTestComponent(TComponent* owner);
    ~TTestComponent() override;

    int32_t Number() const { return number_; }
    void SetNumber(int32_t v) { number_ = v; }
    uint32_t Flags() const { return flags_; }
    void SetFlags(uint32_t v) { flags_ = v; }
    int64_t Big() const { return big_; }
    void SetBig(int64_t v) { big_ = v; }
    uint8_t Small() const { return small_; }
    void SetSmall(uint8_t v) { small_ = v; }
    uint16_t Medium() const { return medium_; }
    void SetMedium(uint16_t v) { medium_ = v; }
    bool Active() const { return active_; }
    void SetActive(bool v) { active_ = v; }
    TTestShape Shape() const { return shape_; }
    void SetShape(TTestShape v) { shape_ = v; }
    TTestShapes Shapes() const { return shapes_; }
    void SetShapes(TTestShapes v) { shapes_ = v; }
    const String& Caption() const { return caption_; }
    void SetCaption(const String& v) { caption_ = v; }
    Extended Ratio() const { return ratio_; }
    void SetRatio(Extended v) { ratio_ = v; }
    double Scale() const { return scale_; }
    void SetScale(double v) { scale_ = v; }
    TTestColor Color() const { return color_; }
    void SetColor(TTestColor v) { color_ = v; }
    TTestFont* Font() const { return font_; }
    // The object and list setters copy through Assign instead of taking the pointer. The component
    // keeps its own sub-objects, and the caller's object stays with the caller.
    void SetFont(TTestFont* v) { font_->Assign(v); }
    TStrings* Lines() const { return lines_; }
    void SetLines(TStrings* v) { lines_->Assign(v); }
    TTestPicture* Picture() const { return picture_; }
    void SetPicture(TTestPicture* v) { picture_->Assign(v); }
    TTestItems* Items() const { return items_; }
    void SetItems(TTestItems* v) { items_->Assign(v); }
    TTestComponent* Buddy() const { return buddy_; }
    // A plain pointer that neither owns nor tracks the other component.
    void SetBuddy(TTestComponent* v) { buddy_ = v; }
    const TNotifyEvent& OnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent e) { onClick_ = std::move(e); }
    const TTextEvent& OnText() const { return onText_; }
    void SetOnText(TTextEvent e) { onText_ = std::move(e); }

    // Not published: the component it is nested in, set through the child inserter.
    TComponent* ParentComp = nullptr;

    // What Loaded found, and the order in which components were loaded.
    struct Seen {
        // Loaded sets called. It stays false on a component whose Loaded never ran.
        bool called = false, loading = false;
        String caption, buddy, firstLine;
        int32_t fontSize = 0;
    } seen;
    static std::vector<String> loadOrder;

protected:
    void Loaded() override;

private:
    // These initial values mirror the registered defaults. Caption is the exception: it has no
    // default and is always written.
    int32_t number_ = 0;
    uint32_t flags_ = 0;
    int64_t big_ = 0;
    uint8_t small_ = 0;
    uint16_t medium_ = 0;
    bool active_ = true;
    TTestShape shape_ = tsCircle;
    TTestShapes shapes_;
    String caption_;
    Extended ratio_ = 0;
    double scale_ = 1.0;
    TTestColor color_ = clTestFace;
    TTestFont* font_;
    TStringList* lines_;
    TTestPicture* picture_;
    TTestItems* items_;
    TTestComponent* buddy_ = nullptr;
    TNotifyEvent onClick_;
    TTextEvent onText_;
};

// Re-declares Number with the different default its constructor gives.
class TTestPanel : public TTestComponent {
public:
    // Sets Number to 5 so the fresh value equals the default re-declared for TTestPanel.
    explicit TTestPanel(TComponent* owner) : TTestComponent(owner) { SetNumber(5); }
};

class TTestForm : public TComponent {
public:
    using TComponent::TComponent;
    // Filled by name through the registered field bindings when the form is read.
    TTestComponent* Comp1 = nullptr;
    TTestPanel* Panel1 = nullptr;
    std::vector<String> calls;
    // Assumes the sender is a TComponent.
    void Comp1Click(TObject* sender) { calls.push_back("click " + static_cast<TComponent*>(sender)->Name()); }
    void TextChanged(TObject*, const String& text) { calls.push_back("text " + text); }
};

// A form with a value of every kind, each differing from its default, written loosely.
extern const char* const EveryKindForm;
