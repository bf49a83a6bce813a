// The class registry, enumeration names, identifier mappers and the core classes' published properties.
#include "core/TypInfo.h"

#include <algorithm>
#include <map>

namespace {

// Each registered class lives in byType, which owns it. byName and order hold raw pointers into
// those entries: byName is keyed by the upper-cased class name, and order keeps the classes in the
// order they were first registered.
struct Registry {
    std::map<std::type_index, std::unique_ptr<TClassInfo>> byType;
    std::map<String, TClassInfo*> byName;  // upper-case names
    std::vector<TClassInfo*> order;
    // Caches what GetClassInfo chose for each dynamic type, including nullptr when no registered
    // class matched. RegisterClassInfo empties it, because a newly added class can be a deeper
    // match.
    std::map<std::type_index, const TClassInfo*> bestMatch;  // dynamic types seen by GetClassInfo
};

// Being a function-local static, the registry is built on first use, so static registrations in
// any translation unit can run before or after this file's own.
Registry& Classes() {
    static Registry registry;
    return registry;
}

std::map<std::type_index, TEnumInfo>& Enums() {
    static std::map<std::type_index, TEnumInfo> enums;
    return enums;
}

std::map<String, TIntegerIdents>& IntegerIdents() {
    static std::map<String, TIntegerIdents> idents;
    return idents;
}

// Name lookups run for every property a form file sets: compare without building upper-case copies.
bool SameName(const String& a, const String& b) {
    // Only ASCII letters fold: subtracting 32 maps 'a'..'z' onto 'A'..'Z', so "caption" equals
    // "Caption". Other bytes must match exactly.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'a' && x <= 'z' ? x - 32 : x) == (y >= 'a' && y <= 'z' ? y - 32 : y);
           });
}

// Counts the class itself, so a class with no parent has depth 1. GetClassInfo can therefore treat
// 0 as "not an instance".
int Depth(const TClassInfo* info) {
    int depth = 0;
    for (; info; info = info->Parent()) ++depth;
    return depth;
}

struct ChildHooks {
    TChildInserter inserter;
    TChildLister lister;
};

ChildHooks& Hooks() {
    static ChildHooks hooks;
    return hooks;
}

}  // namespace

// ---- enumerations and identifiers ------------------------------------------------------------

String TEnumInfo::Name(int64_t value) const {
    // A negative or too-large value yields an empty string instead of throwing.
    return value >= 0 && value < int64_t(names_.size()) ? names_[size_t(value)] : String();
}

// The index of the first case-insensitive match is the value. On failure, value is left unchanged.
bool TEnumInfo::Value(const String& name, int64_t& value) const {
    for (size_t i = 0; i < names_.size(); ++i)
        if (SameName(names_[i], name)) {
            value = int64_t(i);
            return true;
        }
    return false;
}

bool RegisterEnumNames(std::type_index type, String typeName, std::vector<String> names) {
    // Registering the same type again replaces its names. Returning true lets the call initialise
    // a static bool.
    Enums().insert_or_assign(type, TEnumInfo(std::move(typeName), std::move(names)));
    return true;
}

const TEnumInfo* FindEnumInfo(std::type_index type) {
    auto it = Enums().find(type);
    return it == Enums().end() ? nullptr : &it->second;
}

bool RegisterIntegerIdents(const String& kind, TIntToIdent toIdent, TIdentToInt toInt) {
    // A later registration for the same kind overwrites the earlier pair. Kind keys are compared
    // case-sensitively.
    IntegerIdents()[kind] = {std::move(toIdent), std::move(toInt)};
    return true;
}

bool RegisterIntegerIdents(const String& kind, std::initializer_list<std::pair<const char*, int64_t>> table) {
    // The table is copied into one shared vector that both lambdas hold, so it outlives the
    // initializer_list. With duplicate values or names, the first entry wins.
    auto entries = std::make_shared<std::vector<std::pair<String, int64_t>>>(table.begin(), table.end());
    return RegisterIntegerIdents(
        kind,
        [entries](int64_t value, String& ident) {
            for (auto& [name, v] : *entries)
                if (v == value) return ident = name, true;
            return false;
        },
        [entries](const String& ident, int64_t& value) {
            for (auto& [name, v] : *entries)
                if (SameText(name, ident)) return value = v, true;
            return false;
        });
}

const TIntegerIdents* FindIntegerIdents(const String& kind) {
    auto it = IntegerIdents().find(kind);
    return it == IntegerIdents().end() ? nullptr : &it->second;
}

// ---- TPropInfo -------------------------------------------------------------------------------

void TPropInfo::WrongKind() const { throw EPropertyError(Format("Property %s is not of that kind", {name_})); }

const TEnumInfo& TPropInfo::EnumNames() const {
    const TEnumInfo* info = EnumInfo();
    if (!info) throw EPropertyError(Format("The values of property %s have no registered names", {name_}));
    return *info;
}

// Every accessor of the base class throws EPropertyError through WrongKind. A property kind
// answers only the accessors it overrides.
int64_t TPropInfo::GetOrd(TObject*) const { WrongKind(); }
void TPropInfo::SetOrd(TObject*, int64_t) const { WrongKind(); }
Extended TPropInfo::GetFloat(TObject*) const { WrongKind(); }
void TPropInfo::SetFloat(TObject*, Extended) const { WrongKind(); }
String TPropInfo::GetStr(TObject*) const { WrongKind(); }
void TPropInfo::SetStr(TObject*, const String&) const { WrongKind(); }
std::vector<String> TPropInfo::GetList(TObject*) const { WrongKind(); }
void TPropInfo::SetList(TObject*, const std::vector<String>&) const { WrongKind(); }
TPersistent* TPropInfo::GetObject(TObject*) const { WrongKind(); }
void TPropInfo::SetObject(TObject*, TPersistent*) const { WrongKind(); }
TComponent* TPropInfo::GetComponent(TObject*) const { WrongKind(); }
bool TPropInfo::SetComponent(TObject*, TComponent*) const { WrongKind(); }
void TPropInfo::ReadData(TObject*, TStream&) const { WrongKind(); }
void TPropInfo::WriteData(TObject*, TStream&) const { WrongKind(); }
bool TPropInfo::SetMethod(TObject*, const TMethodRef&) const { WrongKind(); }
String TPropInfo::MethodName(TObject*) const { WrongKind(); }

// ---- TClassInfo ------------------------------------------------------------------------------

const TClassInfo* TClassInfo::Parent() const { return def_.ParentType == typeid(void) ? nullptr : FindClassInfo(def_.ParentType); }

TComponent* TClassInfo::Create(TComponent* owner) const {
    // A class registered without a factory cannot be created by name.
    if (!def_.Factory) throw EInvalidOperation(Format("Cannot create an instance of %s", {def_.Name}));
    return def_.Factory(owner);
}

// A class counts as inheriting from itself. A null other never matches.
bool TClassInfo::InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->Parent())
        if (c == other) return true;
    return false;
}

// Walks from this class toward the root. Slots without Info come from Publish: they only mark a
// name published, and the search goes on to an ancestor that defines it. For example, if a base
// adds "Tag" unpublished and a derived class calls Publish("Tag"), the result is the base's info,
// published. A derived slot that carries Info ends the search with its own flag.
std::pair<const TPropInfo*, bool> TClassInfo::Resolve(const String& name) const {
    bool published = false;
    for (const TClassInfo* c = this; c; c = c->Parent()) {
        auto slot = std::find_if(c->properties_.begin(), c->properties_.end(),
                                 [&](const PropertySlot& p) { return SameName(p.Name, name); });
        if (slot == c->properties_.end()) continue;
        published = published || slot->Published;
        if (slot->Info) return {slot->Info.get(), published};
    }
    return {nullptr, false};
}

const TPropInfo* TClassInfo::FindProperty(const String& name) const {
    auto [info, published] = Resolve(name);
    // Unpublished properties are hidden from every name lookup that goes through here.
    return published ? info : nullptr;
}

// The chain is built root first, so base-class names come first. Names are de-duplicated
// case-insensitively, then each is resolved from this class, so a redefinition replaces the base's
// info and unpublished names drop out.
std::vector<const TPropInfo*> TClassInfo::Properties() const {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = this; c; c = c->Parent()) chain.insert(chain.begin(), c);
    std::vector<String> names;
    for (const TClassInfo* c : chain)
        for (const PropertySlot& p : c->properties_)
            if (std::none_of(names.begin(), names.end(), [&](const String& n) { return SameName(n, p.Name); }))
                names.push_back(p.Name);
    std::vector<const TPropInfo*> result;
    for (const String& name : names)
        if (const TPropInfo* info = FindProperty(name)) result.push_back(info);
    return result;
}

// The nearest class wins, so a derived entry shadows a base entry of the same name.
const TMethodInfo* TClassInfo::FindMethod(const String& name) const {
    for (const TClassInfo* c = this; c; c = c->Parent())
        for (auto& m : c->methods_)
            if (SameName(m.Name, name)) return &m;
    return nullptr;
}

const TFieldInfo* TClassInfo::FindField(const String& name) const {
    for (const TClassInfo* c = this; c; c = c->Parent())
        for (auto& f : c->fields_)
            if (SameName(f.Name, name)) return &f;
    return nullptr;
}

void TClassInfo::AddProperty(std::unique_ptr<TPropInfo> property, bool published) {
    // The name is read before the pointer is moved into the slot.
    String name = property->Name();
    properties_.push_back({std::move(name), std::move(property), published});
}

void TClassInfo::Publish(const String& name) { properties_.push_back({name, nullptr, true}); }
void TClassInfo::AddMethod(TMethodInfo method) { methods_.push_back(std::move(method)); }
void TClassInfo::AddField(TFieldInfo field) { fields_.push_back(std::move(field)); }

// ---- the registry ----------------------------------------------------------------------------

String PublishedClassName(const std::type_info& type) {
    // Template names keep their "::" qualifiers, which may sit inside the arguments. Other names
    // lose their namespace, as in "ns::TButton" → "TButton".
    String name = TypeClassName(type);
    if (name.find('<') != String::npos) return name;
    size_t colons = name.rfind("::");
    return colons == String::npos ? name : name.substr(colons + 2);
}

String PublishedClassName(const TObject* object) { return PublishedClassName(typeid(*object)); }

TClassInfo* RegisterClassInfo(TClassInfo::Definition definition) {
    Registry& r = Classes();
    auto info = std::make_unique<TClassInfo>(std::move(definition));
    TClassInfo* raw = info.get();
    // Re-registering a type keeps its place in order, and the old info is destroyed when the slot
    // is reassigned.
    auto& slot = r.byType[raw->Type()];
    if (slot) std::replace(r.order.begin(), r.order.end(), slot.get(), raw);
    else r.order.push_back(raw);
    slot = std::move(info);
    // The name key is upper-cased so that GetClass can match it case-insensitively.
    r.byName[UpperCase(raw->Name())] = raw;
    r.bestMatch.clear();
    return raw;
}

const TClassInfo* FindClassInfo(std::type_index type) {
    auto it = Classes().byType.find(type);
    return it == Classes().byType.end() ? nullptr : it->second.get();
}

const TClassInfo* GetClassInfo(const TObject* instance) {
    if (!instance) return nullptr;
    Registry& r = Classes();
    std::type_index type = typeid(*instance);
    auto cached = r.bestMatch.find(type);
    if (cached != r.bestMatch.end()) return cached->second;
    // An exact type match wins. Otherwise, among the registered classes the instance belongs to,
    // the deepest wins. For example, an unregistered subclass of TButton gets TButton rather than
    // TComponent. Ties go to the earlier registration because the comparison is strict.
    const TClassInfo* best = FindClassInfo(type);
    if (!best) {
        int bestDepth = 0;
        for (const TClassInfo* c : r.order) {
            int depth = c->IsInstance(instance) ? Depth(c) : 0;
            if (depth > bestDepth) best = c, bestDepth = depth;
        }
    }
    // A miss is cached as nullptr too, until the next registration.
    return r.bestMatch[type] = best;
}

const TPropInfo* GetPropInfo(const TObject* instance, const String& name) {
    const TClassInfo* info = GetClassInfo(instance);
    return info ? info->FindProperty(name) : nullptr;
}

const TClassInfo* GetClass(const String& name) {
    auto it = Classes().byName.find(UpperCase(name));
    return it == Classes().byName.end() ? nullptr : it->second;
}

const TClassInfo& FindClass(const String& name) {
    const TClassInfo* info = GetClass(name);
    if (!info) throw EClassNotFound(Format(ResStr::ClassNotFound, {name}));
    return *info;
}

std::vector<const TClassInfo*> RegisteredClasses() { return {Classes().order.begin(), Classes().order.end()}; }

std::vector<const TClassInfo*> PaletteClasses(const String& page) {
    std::vector<const TClassInfo*> result;
    for (const TClassInfo* c : Classes().order)
        if (!page.empty() && SameText(c->PalettePage(), page)) result.push_back(c);
    return result;
}

void ClearFieldReference(TObject* root, TComponent* component) {
    const TClassInfo* info = GetClassInfo(root);
    const TFieldInfo* field = info && component ? info->FindField(component->Name()) : nullptr;
    // The field named after the component is cleared only while it still points at that component.
    if (field && field->Get(root) == component) field->Set(root, nullptr);
}

// ---- component tree hooks --------------------------------------------------------------------

void SetChildInserter(TChildInserter inserter) { Hooks().inserter = std::move(inserter); }
void SetChildLister(TChildLister lister) { Hooks().lister = std::move(lister); }

void InsertChild(TComponent* parent, TComponent* child) {
    // Without an inserter, nothing is inserted.
    if (Hooks().inserter) Hooks().inserter(parent, child);
}

std::vector<TComponent*> ChildComponents(TComponent* parent, TComponent* root) {
    // Without a lister, only the root has children: its owned components in index order. Any other
    // parent gets an empty list.
    if (Hooks().lister) return Hooks().lister(parent, root);
    std::vector<TComponent*> children;
    if (parent == root)
        for (int i = 0; i < root->ComponentCount(); ++i) children.push_back(root->Components(i));
    return children;
}

// ---- the core classes ------------------------------------------------------------------------

namespace {

std::vector<String> StringsItems(TStrings& strings) {
    std::vector<String> items;
    for (int i = 0; i < strings.Count(); ++i) items.push_back(strings.Strings(i));
    return items;
}

void SetStringsItems(TStrings& strings, const std::vector<String>& items) {
    // The clear and the adds are made inside one BeginUpdate/EndUpdate bracket.
    strings.BeginUpdate();
    strings.Clear();
    for (const String& s : items) strings.Add(s);
    strings.EndUpdate();
}

// This static initialiser registers the core classes when the program loads. Parent() looks
// parents up by type at query time, so it does not depend on registration order. Name carries
// Stored(false) and Tag Default(0). Strings gets a predicate that is true only for a non-empty
// list.
const bool registeredTypInfo = RegisterClass<TPersistent>().Done() &&
                        RegisterClass<TComponent, TPersistent>()
                            .Property("Name", &TComponent::Name, &TComponent::SetName, Stored(false))
                            .Property("Tag", &TComponent::Tag, &TComponent::SetTag, Default(0))
                            .Done() &&
                        RegisterClass<TStrings, TPersistent>()
                            .Property("Strings", StringsItems, SetStringsItems,
                                      Stored([](TStrings& s) { return s.Count() > 0; }))
                            .Done();

}  // namespace
