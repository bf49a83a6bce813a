// Turns a component tree into a form-file syntax tree, property by property.
#include "streaming/FormWriter.h"

#include "core/Collection.h"

namespace {

// Builds an identifier value, used for names, booleans, enumerations and references.
TFormValue Ident(const String& text) {
    TFormValue v;
    v.Kind = TFormValueKind::Ident;
    v.Text = text;
    return v;
}

// How root names component in a reference; empty when it cannot be named.
String ReferenceName(TComponent* component, TComponent* root) {
    // The root, and components root owns, are written by their plain name; others as "Owner.Name",
    // for example "Form2.Button1". The result is empty when the owner is missing or unnamed, or
    // the component is unnamed.
    if (component == root || component->Owner() == root) return component->Name();
    TComponent* owner = component->Owner();
    if (!owner || owner->Name().empty() || component->Name().empty()) return String();
    return owner->Name() + "." + component->Name();
}

class TFormWriter {
public:
    explicit TFormWriter(TComponent* root) : root_(root) {}

    // Only name, class, properties and children are set, so Kind stays Object and Index stays -1.
    // Children come from ChildComponents relative to root_ and are written recursively, depth
    // first.
    TFormObject Object(TComponent* component) {
        TFormObject node;
        node.Name = component->Name();
        node.ClassName = PublishedClassName(component);
        WriteProperties(component, "", node.Properties);
        for (TComponent* child : ChildComponents(component, root_)) node.Children.push_back(Object(child));
        return node;
    }

private:
    // Walks the class's properties in their listed order and skips those not stored. An object
    // property becomes one collection value when it is a collection with items, and is left out
    // when the collection is empty. Any other non-null object is flattened into dotted names such
    // as "Font.Color". Classes with no class info write nothing.
    void WriteProperties(TObject* instance, const String& prefix, std::vector<TFormProperty>& out) {
        const TClassInfo* info = GetClassInfo(instance);
        if (!info) return;
        for (const TPropInfo* prop : info->Properties()) {
            if (!prop->IsStored(instance)) continue;
            String name = prefix + prop->Name();
            if (prop->Kind() == TPropKind::Object) {
                TPersistent* object = prop->GetObject(instance);
                auto* collection = dynamic_cast<TCollection*>(object);
                if (collection && collection->Count()) out.push_back({name, CollectionValue(*collection), 0});
                else if (object && !collection) WriteProperties(object, name + ".", out);
                continue;
            }
            TFormValue value;
            if (Value(instance, *prop, value)) out.push_back({name, std::move(value), 0});
        }
    }

    // The value of a property that is not an object; false when there is nothing to write.
    bool Value(TObject* instance, const TPropInfo& prop, TFormValue& v) {
        switch (prop.Kind()) {
            case TPropKind::Integer: {
                v.Int = prop.GetOrd(instance);
                // A value with a registered identifier under the property's ident kind is written
                // as that identifier. Otherwise it stays a number.
                const TIntegerIdents* idents = prop.IdentKind().empty() ? nullptr : FindIntegerIdents(prop.IdentKind());
                String name;
                if (idents && idents->ToIdent(v.Int, name)) v = Ident(name);
                return true;
            }
            case TPropKind::Bool: v = Ident(prop.GetOrd(instance) ? "True" : "False"); return true;
            // A value with no enumeration name returns false, so the property is left out.
            case TPropKind::Enumeration: v = Ident(prop.EnumNames().Name(prop.GetOrd(instance))); return !v.Text.empty();
            case TPropKind::Set: {
                v.Kind = TFormValueKind::Set;
                // Bit i stands for element i: bits 0b101 give the names of elements 0 and 2.
                uint64_t bits = uint64_t(prop.GetOrd(instance));
                for (int i = 0; i < 64; ++i)
                    if (bits >> i & 1) v.Names.push_back(prop.EnumNames().Name(i));
                return true;
            }
            case TPropKind::Float:
                v.Kind = TFormValueKind::Float;
                v.Float = prop.GetFloat(instance);
                return true;
            case TPropKind::String:
                v.Kind = TFormValueKind::String;
                v.Text = prop.GetStr(instance);
                return true;
            case TPropKind::StringList:
                v.Kind = TFormValueKind::List;
                // Each line becomes one string item of a list.
                for (const String& line : prop.GetList(instance)) {
                    TFormValue item;
                    item.Kind = TFormValueKind::String;
                    item.Text = line;
                    v.Items.push_back(std::move(item));
                }
                return true;
            // An unnameable reference, or an event with no method name, is left out.
            case TPropKind::Component: v = Ident(ReferenceName(prop.GetComponent(instance), root_)); return !v.Text.empty();
            case TPropKind::Event: v = Ident(prop.MethodName(instance)); return !v.Text.empty();
            case TPropKind::Binary: {
                // The property writes its data into a stream, and the stream's bytes become the
                // binary block.
                TMemoryStream data;
                prop.WriteData(instance, data);
                v.Kind = TFormValueKind::Binary;
                v.Text.assign(data.Bytes().begin(), data.Bytes().end());
                return true;
            }
            // Object properties are handled in WriteProperties and never reach this point.
            case TPropKind::Object: break;
        }
        return false;
    }

    // Writes each item's properties without a prefix, in item order. An item with no stored
    // properties still appears as an empty item, so positions are kept.
    TFormValue CollectionValue(TCollection& collection) {
        TFormValue v;
        v.Kind = TFormValueKind::Collection;
        for (int i = 0; i < collection.Count(); ++i) {
            TFormItem item;
            WriteProperties(collection.Items(i), "", item.Properties);
            v.Elements.push_back(std::move(item));
        }
        return v;
    }

    // Decides how references are named and which children are collected.
    TComponent* root_;
};

}  // namespace

TFormObject WriteComponentToTree(TComponent* root) { return TFormWriter(root).Object(root); }

// Builds the tree, then prints it in the canonical layout.
String WriteComponentToText(TComponent* root) { return FormatForm(WriteComponentToTree(root)); }
