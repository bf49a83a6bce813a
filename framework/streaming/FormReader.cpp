// Builds components from a parsed form file and checks files against the registry.
#include "streaming/FormReader.h"

#include <algorithm>

#include "core/Collection.h"
#include "core/Resources.h"

namespace {

// Every read error comes out in one shape, "Error reading <path>: <message>", together with the
// line of the file it refers to.
[[noreturn]] void ReadError(const String& path, const String& message, int line) {
    FormError("Error reading " + path + ": " + message, line);
}

// Where a property sits (Button1.Font.Color), spelt out only when an error names it.
struct TPropPath {
    // The fields are references, so a TPropPath lives only as long as the object path and property
    // name it points at. A Fixup therefore copies Text() rather than keeping one.
    const String& object;
    const String& name;  // dotted, as the file gives it
    size_t end;          // how much of name leads to the property
    // With object "Button1" and name "Font.Color", end 4 gives "Button1.Font" and end 10 gives
    // "Button1.Font.Color".
    String Text() const { return object + "." + name.substr(0, end); }
};

[[noreturn]] void ReadError(const TPropPath& path, const String& message, int line) { ReadError(path.Text(), message, line); }

// This is thrown as EClassNotFound rather than as a read error, so Guard lets it pass unwrapped.
[[noreturn]] void ClassError(const String& className, int line) {
    throw EClassNotFound(Format(String(ResStr::ClassNotFound) + " on line %d", {className, line}));
}

// Runs action, giving any error of the component itself (a setter, a constructor) the line it came from.
template <class Path, class F>
void Guard(const Path& path, int line, F action) {
    // Parser and class errors pass through unchanged, since they carry their own message and line.
    // Any other Exception is rethrown as a read error naming path. Anything not derived from
    // Exception passes through untouched.
    try {
        action();
    } catch (const EParserError&) {
        throw;
    } catch (const EClassNotFound&) {
        throw;
    } catch (const Exception& e) {
        ReadError(path, e.Message(), line);
    }
}

std::vector<String> SplitPath(const String& name) {
    std::vector<String> parts;
    size_t start = 0;
    // The name is split at each dot: "Font.Color" gives {"Font", "Color"}, a name without a dot
    // gives itself, and "" gives one empty part.
    for (size_t dot; (dot = name.find('.', start)) != String::npos; start = dot + 1) parts.push_back(name.substr(start, dot - start));
    parts.push_back(name.substr(start));
    return parts;
}

// An unknown class name and a registered class that cannot be created fail differently: the first
// as EClassNotFound, the second as a form error.
const TClassInfo& CreatableClass(const TFormObject& node) {
    const TClassInfo* info = GetClass(node.ClassName);
    if (!info) ClassError(node.ClassName, node.Line);
    if (!info->CanCreate()) FormError(Format("Class %s is not a component", {node.ClassName}), node.Line);
    return *info;
}

// An unnamed object is named in errors by its class, so a path may read TPanel.Caption.
String NodePath(const TFormObject& node) { return node.Name.empty() ? node.ClassName : node.Name; }

// Creates each object and sets each property as the file hands them over, so that a large form's
// file is never held as a whole beside its components, and each component is set up while it is
// fresh in memory.
class TFormLoader : public TFormHandler {
public:
    // Without a root, the loader creates one of the file's class, owned by owner.
    explicit TFormLoader(TComponent* root, TComponent* owner = nullptr) : root_(root), owner_(owner) {}

    TComponent* Root() const { return root_; }

    // feed hands the file over to the loader (parsing text or walking a tree).
    template <class Feed>
    void Load(Feed feed) {
        // If the file or a reference fails, every component begun so far leaves loading and hears
        // Updated, so none stays half-loaded. Loaded is not called in that case.
        try {
            feed(*this);
            FixupReferences();
        } catch (...) {
            EndLoading(0);
            EndUpdating();
            throw;
        }
        // Loaded runs in the order loading began, so the root and each parent come before their
        // children. If one throws at i, the components from i on (it included) leave loading, and
        // all of them hear Updated before the error goes on.
        size_t i = 0;
        try {
            for (; i < loaded_.size(); ++i) {
                loaded_[i]->Loaded();
                loaded_[i]->SetLoading(false);
            }
        } catch (...) {
            EndLoading(i);
            EndUpdating();
            throw;
        }
        EndUpdating();
    }

private:
    // A component reference is held back until the whole file is read, since it may name a
    // component defined further down. The name is resolved in owner, and path and line go into any
    // error.
    struct Fixup {
        TObject* target;
        const TPropInfo* prop;
        TComponent* owner;
        String name, path;
        int line;
        std::vector<TCollection*> within;  // the collections whose items hold target
    };

    // A second form of one class under the same owner is named Form1_1, Form1_2...
    String UniqueRootName(const String& name) const {
        // With no owner, or a free name, the file's name is kept as is. If Form1 and Form1_1 are
        // both taken, the result is Form1_2.
        TComponent* owner = root_->Owner();
        String unique = name;
        for (int i = 1; owner && owner->FindComponent(unique); ++i) unique = Format("%s_%d", {name, i});
        return unique;
    }

    // A component hears Updating as it starts loading rather than in a walk over all of them once
    // read: until Loaded, loading holds back what updating would, and a large form is walked once less.
    void BeginLoading(TComponent* component) {
        // Loading is set before Updating is called and before any property is read. loaded_ keeps
        // this order, which Load walks forwards and EndUpdating walks backwards.
        component->SetLoading(true);
        component->Updating();
        loaded_.push_back(component);
    }
    void EndLoading(size_t from) {
        for (size_t i = from; i < loaded_.size(); ++i) loaded_[i]->SetLoading(false);
    }
    // Children first, so that a container aligns the children's final sizes once.
    void EndUpdating() {
        for (auto c = loaded_.rbegin(); c != loaded_.rend(); ++c) (*c)->Updated();
    }

    void BeginObject(TFormObject& node) override {
        // The first object is the root. It is created from the file's class only when no root was
        // given, and it takes the file's name only when it has no name yet.
        if (open_.empty()) {
            if (!root_) root_ = CreatableClass(node).Create(owner_);
            BeginLoading(root_);
            if (root_->Name().empty() && !node.Name.empty()) Guard(node.Name, node.Line, [&] { root_->SetName(UniqueRootName(node.Name)); });
            open_.push_back({root_, root_, root_, NodePath(node)});
            return;
        }
        // A child is owned by the enclosing object's childOwner and inserted into the enclosing
        // instance. It owns its own contents only when it is inline.
        TComponent* owner = open_.back().childOwner;
        TComponent* child = ReadChild(node, open_.back().instance, owner);
        open_.push_back({child, owner, node.Kind == TFormObjectKind::Inline ? child : owner, NodePath(node)});
    }
    void Property(TFormProperty& p) override {
        const Open& o = open_.back();
        ReadProperty(o.instance, p, o.path, o.owner);
    }
    // Closes the object of the matching BeginObject, making the enclosing one current for the
    // properties that follow.
    void EndObject() override { open_.pop_back(); }

    TComponent* ReadChild(const TFormObject& node, TComponent* parent, TComponent* owner) {
        TComponent* child = nullptr;
        String path = NodePath(node);
        // An inherited node names a component that an ancestor's form already made under owner. It
        // is only looked up and loaded into, never created, renamed or reinserted.
        if (node.Kind == TFormObjectKind::Inherited) {
            child = owner->FindComponent(node.Name);
            if (!child) FormError(Format("Ancestor component %s not found", {path}), node.Line);
            BeginLoading(child);
        } else {
            const TClassInfo& info = CreatableClass(node);
            Guard(path, node.Line, [&] { child = info.Create(owner); });
            // Loading begins before naming, field binding and insertion, so a child that fails
            // there still leaves loading and hears Updated with the rest.
            BeginLoading(child);
            Guard(path, node.Line, [&] {
                if (!node.Name.empty()) child->SetName(node.Name);
                BindField(owner, child, node.Line);
                InsertChild(parent, child);
            });
        }
        return child;
    }

    void BindField(TComponent* owner, TComponent* child, int line) {
        const TClassInfo* info = GetClassInfo(owner);
        // A child binds to the owner's published field of its own name. Having no such field, or
        // no name, is not an error; only a field whose type refuses the child is.
        const TFieldInfo* field = info && !child->Name().empty() ? info->FindField(child->Name()) : nullptr;
        if (field && !field->Set(owner, child))
            ReadError(child->Name(), Format("Field %s cannot hold a %s", {child->Name(), PublishedClassName(child)}), line);
    }

    void ReadProperties(TObject* target, const std::vector<TFormProperty>& properties, const String& path, TComponent* owner) {
        for (const TFormProperty& p : properties) ReadProperty(target, p, path, owner);
    }

    // Walks a dotted name through object properties to the property it sets.
    void ReadProperty(TObject* target, const TFormProperty& p, const String& objectPath, TComponent* owner) {
        // Each pass takes the part up to the next dot. For Font.Color on Button1, Font must be an
        // object property holding an object, which becomes target, and Color is then set on that
        // object. Errors name the path up to the part that failed.
        for (size_t start = 0;;) {
            size_t dot = p.Name.find('.', start), end = dot == String::npos ? p.Name.size() : dot;
            String part = p.Name.substr(start, end - start);
            TPropPath path{objectPath, p.Name, end};
            const TPropInfo* prop = GetPropInfo(target, part);
            if (!prop) ReadError(path, Format(ResStr::UnknownProperty, {part}), p.Line);
            if (dot == String::npos) return Guard(path, p.Line, [&] { SetValue(target, *prop, p.Value, path, owner); });
            if (prop->Kind() != TPropKind::Object || !(target = prop->GetObject(target)))
                ReadError(path, Format("Property %s has no sub-properties", {part}), p.Line);
            start = dot + 1;
        }
    }

    void SetValue(TObject* target, const TPropInfo& prop, const TFormValue& v, const TPropPath& path, TComponent* owner) {
        // invalid and require both end in ReadError, which does not return, so no case goes on
        // with a value of the wrong kind.
        auto invalid = [&] { ReadError(path, ResStr::InvalidPropertyValue, v.Line); };
        auto require = [&](TFormValueKind kind) {
            if (v.Kind != kind) invalid();
        };
        switch (prop.Kind()) {
            case TPropKind::Integer: prop.SetOrd(target, IntegerValue(prop, v, invalid)); break;
            case TPropKind::Bool:
                require(TFormValueKind::Ident);
                // The comparison ignores case, so true and TRUE are read as well.
                if (!SameText(v.Text, "True") && !SameText(v.Text, "False")) invalid();
                prop.SetOrd(target, SameText(v.Text, "True"));
                break;
            case TPropKind::Enumeration: {
                require(TFormValueKind::Ident);
                int64_t value = 0;
                if (!prop.EnumNames().Value(v.Text, value)) invalid();
                prop.SetOrd(target, value);
                break;
            }
            case TPropKind::Set: {
                require(TFormValueKind::Set);
                uint64_t bits = 0;
                for (const String& name : v.Names) {
                    int64_t value = 0;
                    // Each name becomes one bit at its ordinal: names with ordinals 0 and 2 give
                    // 5. An ordinal of 64 or more has no bit and is invalid.
                    if (!prop.EnumNames().Value(name, value) || value >= 64) invalid();
                    bits |= uint64_t(1) << value;
                }
                prop.SetOrd(target, int64_t(bits));
                break;
            }
            case TPropKind::Float:
                // An integer literal is accepted for a float property and converted, so 12 reads
                // as 12.0.
                if (v.Kind != TFormValueKind::Integer) require(TFormValueKind::Float);
                prop.SetFloat(target, v.Kind == TFormValueKind::Integer ? Extended(v.Int) : v.Float);
                break;
            case TPropKind::String:
                require(TFormValueKind::String);
                prop.SetStr(target, v.Text);
                break;
            case TPropKind::StringList: {
                require(TFormValueKind::List);
                std::vector<String> lines;
                for (const TFormValue& item : v.Items) {
                    // Each item must be a string, and an error gives the item's own line rather
                    // than the list's.
                    if (item.Kind != TFormValueKind::String) ReadError(path, ResStr::InvalidPropertyValue, item.Line);
                    lines.push_back(item.Text);
                }
                prop.SetList(target, lines);
                break;
            }
            case TPropKind::Object: {
                // An object property takes a value from the file only when it holds a collection,
                // whose items are then read in place.
                auto* collection = dynamic_cast<TCollection*>(prop.GetObject(target));
                if (!collection || v.Kind != TFormValueKind::Collection) invalid();
                ReadCollection(*collection, v, path.Text(), owner);
                break;
            }
            case TPropKind::Component:
                require(TFormValueKind::Ident);
                // nil clears the reference at once. Any other name waits for FixupReferences, with
                // a copy of the collections being read, so that reading one of them again can drop
                // the reference.
                if (SameText(v.Text, "nil")) prop.SetComponent(target, nullptr);
                else fixups_.push_back({target, &prop, owner, v.Text, path.Text(), v.Line, collections_});
                break;
            case TPropKind::Binary: {
                require(TFormValueKind::Binary);
                // The bytes go into a memory stream that is rewound to its start, so ReadData
                // reads them from the beginning.
                TMemoryStream data;
                data.WriteString(v.Text);
                data.SetPosition(0);
                prop.ReadData(target, data);
                break;
            }
            case TPropKind::Event: {
                require(TFormValueKind::Ident);
                // A handler is looked up by name among the methods the owner's class publishes and
                // is bound to the owner, not to the component whose event it is.
                const TClassInfo* info = GetClassInfo(owner);
                const TMethodInfo* method = info ? info->FindMethod(v.Text) : nullptr;
                if (!method) ReadError(path, Format("Method %s not found", {v.Text}), v.Line);
                if (!prop.SetMethod(target, method->Bind(owner))) invalid();
                break;
            }
        }
    }

    template <class Invalid>
    static int64_t IntegerValue(const TPropInfo& prop, const TFormValue& v, Invalid invalid) {
        // An integer is given either as a number or as an identifier that the property's ident
        // table turns into one. A property without an ident kind accepts numbers only.
        if (v.Kind == TFormValueKind::Integer) return v.Int;
        const TIntegerIdents* idents = prop.IdentKind().empty() ? nullptr : FindIntegerIdents(prop.IdentKind());
        int64_t value = 0;
        if (v.Kind != TFormValueKind::Ident || !idents || !idents->ToInt(v.Text, value)) invalid();
        return value;
    }

    void ReadCollection(TCollection& collection, const TFormValue& v, const String& path, TComponent* owner) {
        // Items read before (the property given twice) go away with their pending references.
        std::erase_if(fixups_, [&](const Fixup& f) { return std::find(f.within.begin(), f.within.end(), &collection) != f.within.end(); });
        // BeginUpdate is matched by EndUpdate, and the push onto collections_ by a pop, on both
        // the normal and the failing path.
        collection.BeginUpdate();
        collections_.push_back(&collection);
        try {
            collection.Clear();
            // Each element is read into a freshly added item, with paths such as Items[0] and
            // Items[1] in errors.
            for (size_t i = 0; i < v.Elements.size(); ++i)
                ReadProperties(collection.Add(), v.Elements[i].Properties, Format("%s[%d]", {path, i}), owner);
        } catch (...) {
            collections_.pop_back();
            collection.EndUpdate();
            throw;
        }
        collections_.pop_back();
        collection.EndUpdate();
    }

    void FixupReferences() {
        for (const Fixup& f : fixups_) {
            // A name is looked up first among what the referring object's owner owns. If that
            // owner is not the root, the root is searched next, so a component inside an inline
            // frame can name one on the form.
            TComponent* found = FindIn(f.owner, f.name);
            if (!found && f.owner != root_) found = FindIn(root_, f.name);
            if (!found) ReadError(f.path, Format("Component %s not found", {f.name}), f.line);
            Guard(f.path, f.line, [&] {
                // A setter that refuses the found component counts as an invalid value, reported
                // at the reference's own line.
                if (!f.prop->SetComponent(f.target, found)) ReadError(f.path, ResStr::InvalidPropertyValue, f.line);
            });
        }
    }

    // A component by name in scope: the scope itself, one it owns, or Owned.Name one level down.
    static TComponent* FindIn(TComponent* scope, const String& name) {
        if (SameText(name, scope->Name())) return scope;
        size_t dot = name.find('.');
        if (dot == String::npos) return scope->FindComponent(name);
        // For Frame1.Button1, Frame1 is found in scope, then Button1 among the components Frame1
        // owns.
        TComponent* head = FindIn(scope, name.substr(0, dot));
        return head ? head->FindComponent(name.substr(dot + 1)) : nullptr;
    }

    // An object being read. owner owns it and publishes the methods its events bind to; childOwner
    // owns the objects nested in it (an inline frame owns what it holds).
    struct Open {
        TComponent* instance;
        TComponent* owner;
        TComponent* childOwner;
        String path;
    };

    TComponent* root_;
    TComponent* owner_;
    // open_ is the stack of objects being read, with the root at the bottom. fixups_ waits for the
    // end of the file.
    std::vector<Open> open_;
    std::vector<TComponent*> loaded_;
    std::vector<Fixup> fixups_;
    std::vector<TCollection*> collections_;  // being read, outermost first
};

// ---- checking --------------------------------------------------------------------------------

void CheckProperty(const TClassInfo* info, const TFormProperty& p, String path) {
    // Properties are checked against registered class info alone, with no instance. For Button1
    // with Font.Color, the path Button1.Font.Color is built part by part, and Color is looked up
    // in the class that Font's object type names.
    for (const String& part : SplitPath(p.Name)) {
        path += "." + part;
        if (!info) return;  // a sub-object of an unregistered class: nothing more to check
        const TPropInfo* prop = info->FindProperty(part);
        if (!prop) ReadError(path, Format(ResStr::UnknownProperty, {part}), p.Line);
        // Only an object property leads on to another class; after any other kind, the later parts
        // go unchecked.
        info = prop->Kind() == TPropKind::Object ? FindClassInfo(prop->ObjectType()) : nullptr;
    }
}

void CheckObject(const TFormObject& node, const TClassInfo* info) {
    // An unregistered root class is not an error here, and its properties go unchecked.
    // Unregistered child classes are errors.
    if (info)
        for (const TFormProperty& p : node.Properties) CheckProperty(info, p, NodePath(node));
    for (const TFormObject& child : node.Children) {
        const TClassInfo* childInfo = GetClass(child.ClassName);
        if (!childInfo) ClassError(child.ClassName, child.Line);
        CheckObject(child, childInfo);
    }
}

// The components of one owner (the root, or an inline frame for what it holds) need names of their own:
// loading the file would fail on the second one.
void CheckNames(const TFormObject& node, std::vector<const TFormObject*>& named) {
    // Names are compared without regard to case. Ordinary children, nested at any depth, share
    // their owner's list, just as the loader gives them one owner.
    for (const TFormObject& child : node.Children) {
        if (!child.Name.empty()) {
            for (const TFormObject* other : named)
                if (SameText(other->Name, child.Name))
                    FormError(Format("A component named %s already exists", {child.Name}), child.Line);
            named.push_back(&child);
        }
        if (child.Kind == TFormObjectKind::Inline) {
            // An inline child's own name counts in the enclosing list, while what it holds starts
            // a fresh list.
            std::vector<const TFormObject*> own;
            CheckNames(child, own);
        } else {
            CheckNames(child, named);
        }
    }
}

}  // namespace

void ReadComponentFromTree(TComponent* root, TFormObject tree) {
    // The tree is taken by value and walked whole, whereas the text variant parses as it goes.
    TFormLoader(root).Load([&](TFormHandler& loader) { WalkForm(tree, loader); });
}

void ReadComponentFromText(TComponent* root, const String& text) {
    TFormLoader(root).Load([&](TFormHandler& loader) { ParseForm(text, loader); });
}

TComponent* CreateComponentFromText(const String& text, TComponent* owner) {
    TFormLoader loader(nullptr, owner);
    try {
        loader.Load([&](TFormHandler& handler) { ParseForm(text, handler); });
    } catch (...) {
        // The root exists only once the first object has been read, and deleting a null Root does
        // nothing. A created root is deleted, so the caller never receives a half-read component.
        delete loader.Root();
        throw;
    }
    return loader.Root();
}

void ReadComponentResource(TComponent* root, const String& resourceName) {
    TResourceStream stream(HInstance, resourceName, RT_RCDATA);
    // The resource's whole data is read as text and then parsed like a form file.
    ReadComponentFromText(root, stream.ReadString(int32_t(stream.Size())));
}

void InitInheritedComponent(TComponent* root) {
    std::vector<String> chain{PublishedClassName(root)};
    // chain holds the class followed by its ancestors, nearest first, skipping any entry named
    // like the class itself.
    for (const TClassInfo* c = GetClassInfo(root); c; c = c->Parent())
        if (!SameText(c->Name(), chain.front())) chain.push_back(c->Name());
    bool found = false;
    // Resources are applied from the farthest ancestor down, each found under its upper-cased
    // class name, so a derived form's file adjusts what its ancestor's file made. Any resource
    // that is missing is skipped.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (FindResourceData(UpperCase(*it), RT_RCDATA)) {
            ReadComponentResource(root, UpperCase(*it));
            found = true;
        }
    // This is an error only when no class in the chain has a resource, and the error names the
    // class itself.
    if (!found) throw EResNotFound(Format(ResStr::ResNotFound, {chain.front()}));
}

void CheckFormTree(const TFormObject& tree) {
    std::vector<const TFormObject*> named;
    // Names are checked before classes and properties, and nothing is created.
    CheckNames(tree, named);
    CheckObject(tree, GetClass(tree.ClassName));
}
