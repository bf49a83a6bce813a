// Run-time type information: the published properties, methods and fields of each class, the
// class registry with its factories, enumeration names, identifier mappers for integers, and the
// hooks that let the UI layer place nested form-file objects under their parents.
#pragma once
#include <any>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>
#include "core/Classes.h"

// Raised when a published property is missing or cannot be read or written.
class EPropertyError : public Exception {
public:
    using Exception::Exception;
};

namespace ResStr {
inline constexpr const char* InvalidPropertyValue = "Invalid property value";
inline constexpr const char* UnknownProperty = "Property %s does not exist";
}  // namespace ResStr

// The class name form files use: the C++ name without namespaces.
String PublishedClassName(const std::type_info& type);
String PublishedClassName(const TObject* object);

// ---- enumeration names -----------------------------------------------------------------------

// The names of an enumeration's values, for form files.
class TEnumInfo {
public:
    TEnumInfo(String typeName, std::vector<String> names) : typeName_(std::move(typeName)), names_(std::move(names)) {}
    const String& TypeName() const { return typeName_; }
    const std::vector<String>& Names() const { return names_; }
    // The name of value, empty when out of range.
    String Name(int64_t value) const;
    // The value of name, compared without regard to case.
    bool Value(const String& name, int64_t& value) const;

private:
    String typeName_;
    std::vector<String> names_;
};

bool RegisterEnumNames(std::type_index type, String typeName, std::vector<String> names);
const TEnumInfo* FindEnumInfo(std::type_index type);

// Names an enumeration's values, in order from 0, so form files can write them:
// static const bool alignNames = RegisterEnum<TAlign>({"alNone", "alTop", ...});
template <class E>
bool RegisterEnum(std::initializer_list<const char*> names) {
    static_assert(std::is_enum_v<E>);
    return RegisterEnumNames(typeid(E), PublishedClassName(typeid(E)), std::vector<String>(names.begin(), names.end()));
}

// ---- identifiers of integer values -----------------------------------------------------------

// Integer properties such as colours and cursors are written by name when the value has one
// (clBtnFace, crDefault); the layer that owns the names plugs its mapping in by kind.
using TIntToIdent = std::function<bool(int64_t value, String& ident)>;
using TIdentToInt = std::function<bool(const String& ident, int64_t& value)>;
// Conversions between integer values and the names that stand for them.
struct TIntegerIdents {
    TIntToIdent ToIdent;
    TIdentToInt ToInt;
};
inline constexpr const char* ColorIdents = "TColor";

bool RegisterIntegerIdents(const String& kind, TIntToIdent toIdent, TIdentToInt toInt);
// The same from a table of names; identifiers compare without regard to case.
bool RegisterIntegerIdents(const String& kind, std::initializer_list<std::pair<const char*, int64_t>> table);
const TIntegerIdents* FindIntegerIdents(const String& kind);

// ---- methods bound by name -------------------------------------------------------------------

// A published method bound to an instance, ready to be assigned to an event of the same type.
struct TMethodRef {
    String Name;
    std::type_index Type = typeid(void);  // the std::function type held in Function
    std::any Function;
};

// The callable an event holds when it was bound by name, so the name can be written back.
template <class Sig>
struct TMethodBinding;
// An event bound by name: the method's name and the call.
template <class R, class... A>
struct TMethodBinding<R(A...)> {
    String Name;
    std::function<R(A...)> Call;
    R operator()(A... args) const { return Call(std::forward<A>(args)...); }
};

// ---- properties ------------------------------------------------------------------------------

enum class TPropKind { Integer, Bool, Enumeration, Set, Float, String, StringList, Object, Component, Binary, Event };

// One published property. Each kind answers its own pair of accessors; the others raise EPropertyError.
class TPropInfo {
public:
    TPropInfo(String name, TPropKind kind) : name_(std::move(name)), kind_(kind) {}
    virtual ~TPropInfo() = default;
    TPropInfo(const TPropInfo&) = delete;
    TPropInfo& operator=(const TPropInfo&) = delete;

    const String& Name() const { return name_; }
    TPropKind Kind() const { return kind_; }
    virtual bool HasDefault() const { return false; }
    // Whether a writer stores the value instance holds: its Stored predicate holds and the value
    // differs from the declared default. References and events are stored when assigned.
    virtual bool IsStored(TObject* instance) const = 0;

    // Integer, Bool, Enumeration and Set (the set's bits). Out-of-range values raise EPropertyError.
    virtual int64_t GetOrd(TObject* instance) const;
    virtual void SetOrd(TObject* instance, int64_t value) const;
    virtual Extended GetFloat(TObject* instance) const;
    virtual void SetFloat(TObject* instance, Extended value) const;
    virtual String GetStr(TObject* instance) const;
    virtual void SetStr(TObject* instance, const String& value) const;
    virtual std::vector<String> GetList(TObject* instance) const;
    virtual void SetList(TObject* instance, const std::vector<String>& value) const;
    // Object: the owned object; setting copies source into it through the property's writer.
    virtual TPersistent* GetObject(TObject* instance) const;
    virtual void SetObject(TObject* instance, TPersistent* source) const;
    // Component: false when value is not of the property's class.
    virtual TComponent* GetComponent(TObject* instance) const;
    virtual bool SetComponent(TObject* instance, TComponent* value) const;
    // Binary: the property's data in and out of a stream.
    virtual void ReadData(TObject* instance, TStream& stream) const;
    virtual void WriteData(TObject* instance, TStream& stream) const;
    // Event: false when method has another signature; MethodName is empty unless a method bound
    // by name is assigned.
    virtual bool SetMethod(TObject* instance, const TMethodRef& method) const;
    virtual String MethodName(TObject* instance) const;

    // Names of an Enumeration's or a Set's values; nullptr until registered.
    virtual const TEnumInfo* EnumInfo() const { return nullptr; }
    // The same, raising EPropertyError when the names were never registered.
    const TEnumInfo& EnumNames() const;
    // The identifier kind of an Integer ("TColor"), empty when it has none.
    const String& IdentKind() const { return identKind_; }
    void SetIdentKind(String kind) { identKind_ = std::move(kind); }
    // The class an Object or Component property points to.
    virtual std::type_index ObjectType() const { return typeid(void); }

protected:
    [[noreturn]] void WrongKind() const;

private:
    String name_;
    TPropKind kind_;
    String identKind_;
};

// Options of a property declaration.
template <class V>
struct TDefaultOption {
    V Value;
};
template <class V>
TDefaultOption<V> Default(V value) {
    return {value};
}
// An option of a property: when it is written to form files.
template <class P>
struct TStoredOption {
    P Predicate;  // bool, a member function or a callable taking the instance
};
template <class P>
TStoredOption<P> Stored(P predicate) {
    return {predicate};
}
// An option of a property: the names that stand for some of its integer values.
struct TIdentsOption {
    const char* Kind;
};
inline TIdentsOption Idents(const char* kind) { return {kind}; }

namespace typinfo_detail {

template <class T>
struct SetTraits : std::false_type {};
template <class E>
struct SetTraits<Set<E>> : std::true_type {
    using Enum = E;
};
template <class T>
struct EventTraits : std::false_type {};
template <class Sig>
struct EventTraits<std::function<Sig>> : std::true_type {
    using Signature = Sig;
};

template <class T>
constexpr TPropKind KindOf() {
    if constexpr (std::is_same_v<T, bool>) return TPropKind::Bool;
    else if constexpr (std::is_enum_v<T>) return TPropKind::Enumeration;
    else if constexpr (SetTraits<T>::value) return TPropKind::Set;
    else if constexpr (std::is_integral_v<T>) return TPropKind::Integer;
    else if constexpr (std::is_floating_point_v<T>) return TPropKind::Float;
    else if constexpr (std::is_same_v<T, String>) return TPropKind::String;
    else if constexpr (std::is_same_v<T, std::vector<String>>) return TPropKind::StringList;
    else if constexpr (EventTraits<T>::value) return TPropKind::Event;
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TComponent, std::remove_pointer_t<T>>)
        return TPropKind::Component;
    else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TPersistent, std::remove_pointer_t<T>>)
        return TPropKind::Object;
    else static_assert(sizeof(T) == 0, "type cannot be published");
}

template <class C>
C& Instance(TObject* instance) {
    C* typed = dynamic_cast<C*>(instance);
    if (!typed) throw EInvalidCast(ResStr::InvalidCast);
    return *typed;
}

template <class C, class P>
std::function<bool(C&)> Predicate(P predicate) {
    if constexpr (std::is_same_v<P, bool>) return [predicate](C&) { return predicate; };
    else return [predicate](C& c) { return bool(std::invoke(predicate, c)); };
}

// Shared by the typed properties: the Stored predicate.
template <class C>
class TStoredBase : public TPropInfo {
public:
    using TPropInfo::TPropInfo;
    template <class P>
    void Configure(const TStoredOption<P>& option) { stored_ = Predicate<C>(option.Predicate); }
    void Configure(const TIdentsOption& option) { SetIdentKind(option.Kind); }

protected:
    bool StoredHolds(TObject* instance) const { return !stored_ || stored_(Instance<C>(instance)); }

private:
    std::function<bool(C&)> stored_;
};

// A property read and written through a getter and a setter of class C.
template <class C, class T, class G, class S>
class TTypedProp final : public TStoredBase<C> {
    static constexpr TPropKind K = KindOf<T>();

public:
    TTypedProp(String name, G getter, S setter)
        : TStoredBase<C>(std::move(name), K), getter_(getter), setter_(setter) {}

    using TStoredBase<C>::Configure;
    template <class V>
    void Configure(const TDefaultOption<V>& option) {
        static_assert(K != TPropKind::Event && K != TPropKind::Object && K != TPropKind::Binary,
                      "this kind of property has no default");
        default_ = std::make_unique<T>(static_cast<T>(option.Value));
    }

    bool HasDefault() const override { return default_ != nullptr; }
    bool IsStored(TObject* instance) const override {
        if (!this->StoredHolds(instance)) return false;
        if constexpr (K == TPropKind::Event) return bool(Get(instance));
        else if constexpr (K == TPropKind::Component) return Get(instance) != nullptr;
        else if constexpr (K == TPropKind::Object) return true;
        else return !default_ || !(Get(instance) == *default_);
    }

    int64_t GetOrd(TObject* instance) const override {
        if constexpr (K == TPropKind::Set) return int64_t(Get(instance).Bits());
        else if constexpr (K == TPropKind::Integer || K == TPropKind::Bool || K == TPropKind::Enumeration)
            return int64_t(Get(instance));
        else return TPropInfo::GetOrd(instance);
    }
    void SetOrd(TObject* instance, int64_t value) const override {
        if constexpr (K == TPropKind::Set) {
            CheckRange(value, 0, SetLimit());
            Put(instance, T::FromBits(uint64_t(value)));
        } else if constexpr (K == TPropKind::Enumeration) {
            const TEnumInfo* info = EnumInfo();
            CheckRange(value, 0, info ? int64_t(info->Names().size()) - 1 : INT64_MAX);
            Put(instance, static_cast<T>(value));
        } else if constexpr (K == TPropKind::Bool) {
            CheckRange(value, 0, 1);
            Put(instance, value != 0);
        } else if constexpr (K == TPropKind::Integer) {
            // 32-bit unsigned values (colours) also read as their signed pattern, as older files store them.
            using Signed = std::make_signed_t<T>;
            int64_t low = std::is_signed_v<T> || sizeof(T) >= 4 ? int64_t(std::numeric_limits<Signed>::min()) : 0;
            int64_t high = sizeof(T) >= sizeof(int64_t) ? INT64_MAX : int64_t(std::numeric_limits<T>::max());
            CheckRange(value, low, high);
            Put(instance, static_cast<T>(value));
        } else {
            TPropInfo::SetOrd(instance, value);
        }
    }
    Extended GetFloat(TObject* instance) const override {
        if constexpr (K == TPropKind::Float) return Extended(Get(instance));
        else return TPropInfo::GetFloat(instance);
    }
    void SetFloat(TObject* instance, Extended value) const override {
        if constexpr (K == TPropKind::Float) {
            // A finite value the type cannot hold has no conversion: refused, as integers out of range are.
            if (std::isfinite(value) &&
                (value > Extended(std::numeric_limits<T>::max()) || value < Extended(std::numeric_limits<T>::lowest())))
                throw EPropertyError(ResStr::InvalidPropertyValue);
            Put(instance, static_cast<T>(value));
        } else {
            TPropInfo::SetFloat(instance, value);
        }
    }
    String GetStr(TObject* instance) const override {
        if constexpr (K == TPropKind::String) return Get(instance);
        else return TPropInfo::GetStr(instance);
    }
    void SetStr(TObject* instance, const String& value) const override {
        if constexpr (K == TPropKind::String) Put(instance, value);
        else TPropInfo::SetStr(instance, value);
    }
    std::vector<String> GetList(TObject* instance) const override {
        if constexpr (K == TPropKind::StringList) return Get(instance);
        else return TPropInfo::GetList(instance);
    }
    void SetList(TObject* instance, const std::vector<String>& value) const override {
        if constexpr (K == TPropKind::StringList) Put(instance, value);
        else TPropInfo::SetList(instance, value);
    }
    TPersistent* GetObject(TObject* instance) const override {
        if constexpr (K == TPropKind::Object) return Get(instance);
        else return TPropInfo::GetObject(instance);
    }
    void SetObject(TObject* instance, TPersistent* source) const override {
        if constexpr (K == TPropKind::Object) {
            if (!PutIfOfClass(instance, source)) throw EPropertyError(ResStr::InvalidPropertyValue);
        } else {
            TPropInfo::SetObject(instance, source);
        }
    }
    TComponent* GetComponent(TObject* instance) const override {
        if constexpr (K == TPropKind::Component) return Get(instance);
        else return TPropInfo::GetComponent(instance);
    }
    bool SetComponent(TObject* instance, TComponent* value) const override {
        if constexpr (K == TPropKind::Component) {
            return PutIfOfClass(instance, value);
        } else {
            return TPropInfo::SetComponent(instance, value);
        }
    }
    bool SetMethod(TObject* instance, const TMethodRef& method) const override {
        if constexpr (K == TPropKind::Event) {
            if (method.Type != typeid(T)) return false;
            Put(instance, std::any_cast<const T&>(method.Function));
            return true;
        } else {
            return TPropInfo::SetMethod(instance, method);
        }
    }
    String MethodName(TObject* instance) const override {
        if constexpr (K == TPropKind::Event) {
            T handler = Get(instance);
            auto* binding = handler.template target<TMethodBinding<typename EventTraits<T>::Signature>>();
            return binding ? binding->Name : String();
        } else {
            return TPropInfo::MethodName(instance);
        }
    }
    const TEnumInfo* EnumInfo() const override {
        if constexpr (K == TPropKind::Enumeration) return FindEnumInfo(typeid(T));
        else if constexpr (K == TPropKind::Set) return FindEnumInfo(typeid(typename SetTraits<T>::Enum));
        else return nullptr;
    }
    std::type_index ObjectType() const override {
        if constexpr (K == TPropKind::Object || K == TPropKind::Component) return typeid(std::remove_pointer_t<T>);
        else return typeid(void);
    }

private:
    T Get(TObject* instance) const { return std::invoke(getter_, Instance<C>(instance)); }
    void Put(TObject* instance, T value) const { std::invoke(setter_, Instance<C>(instance), std::move(value)); }
    // Stores value when it is of the property's class, or nullptr; false otherwise.
    template <class P>
    bool PutIfOfClass(TObject* instance, P* value) const {
        auto* typed = dynamic_cast<T>(value);
        if (value && !typed) return false;
        Put(instance, typed);
        return true;
    }
    int64_t SetLimit() const {
        const TEnumInfo* info = EnumInfo();
        size_t count = info ? info->Names().size() : 64;
        return count >= 63 ? INT64_MAX : (int64_t(1) << count) - 1;
    }
    static void CheckRange(int64_t value, int64_t low, int64_t high) {
        if (value < low || value > high) throw EPropertyError(ResStr::InvalidPropertyValue);
    }

    G getter_;
    S setter_;
    std::unique_ptr<T> default_;
};

// Binary data written and read by two functions of class C.
template <class C>
class TBinaryProp final : public TStoredBase<C> {
public:
    using Handler = std::function<void(C&, TStream&)>;
    TBinaryProp(String name, Handler read, Handler write)
        : TStoredBase<C>(std::move(name), TPropKind::Binary), read_(std::move(read)), write_(std::move(write)) {}
    bool IsStored(TObject* instance) const override { return this->StoredHolds(instance); }
    void ReadData(TObject* instance, TStream& stream) const override { read_(Instance<C>(instance), stream); }
    void WriteData(TObject* instance, TStream& stream) const override { write_(Instance<C>(instance), stream); }

private:
    Handler read_, write_;
};

}  // namespace typinfo_detail

// ---- methods and fields ----------------------------------------------------------------------

// A published method a form file can bind an event to by name.
struct TMethodInfo {
    String Name;
    std::function<TMethodRef(TObject* instance)> Bind;
};

// A field of a root class that the reader points at the component of the same name.
struct TFieldInfo {
    String Name;
    std::function<TComponent*(TObject* instance)> Get;
    // False when value is not of the field's class.
    std::function<bool(TObject* instance, TComponent* value)> Set;
};

// ---- classes ---------------------------------------------------------------------------------

using TComponentFactory = TComponent* (*)(TComponent* owner);

// What the class registry knows of a class: its parent, properties, fields and methods.
class TClassInfo {
public:
    // What a class is registered with.
    struct Definition {
        String Name;
        std::type_index Type;
        std::type_index ParentType;  // typeid(void) for a root of the hierarchy
        String PalettePage;
        TComponentFactory Factory;
        bool (*IsInstance)(const TObject*);
    };
    explicit TClassInfo(Definition definition) : def_(std::move(definition)) {}

    const String& Name() const { return def_.Name; }
    std::type_index Type() const { return def_.Type; }
    // Looked up when asked, so a class may register before its parent does.
    const TClassInfo* Parent() const;
    const String& PalettePage() const { return def_.PalettePage; }
    bool CanCreate() const { return def_.Factory != nullptr; }
    TComponent* Create(TComponent* owner) const;
    bool IsInstance(const TObject* object) const { return def_.IsInstance(object); }
    bool InheritsFrom(const TClassInfo* other) const;

    // Name lookups, without regard to case, walk up the parent chain. Properties are found only
    // where they are published: a class may declare one for its descendants to publish.
    const TPropInfo* FindProperty(const String& name) const;
    // Every published property, base class first; a re-declared or newly published property keeps
    // its place with the newest declaration.
    std::vector<const TPropInfo*> Properties() const;
    const TMethodInfo* FindMethod(const String& name) const;
    const TFieldInfo* FindField(const String& name) const;

    // A declaration, published or not; Publish makes an inherited declaration published here.
    void AddProperty(std::unique_ptr<TPropInfo> property, bool published = true);
    void Publish(const String& name);
    void AddMethod(TMethodInfo method);
    void AddField(TFieldInfo field);

private:
    // A declaration (Info set) or the publishing of an inherited one (Info empty).
    struct PropertySlot {
        String Name;
        std::unique_ptr<TPropInfo> Info;
        bool Published;
    };
    // The newest declaration of name at or above this class and whether it is published here.
    std::pair<const TPropInfo*, bool> Resolve(const String& name) const;

    Definition def_;
    std::vector<PropertySlot> properties_;
    std::vector<TMethodInfo> methods_;
    std::vector<TFieldInfo> fields_;
};

// Declares what class C publishes; every call returns the builder for the next one.
template <class C>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo* info) : info_(info) {}

    // A published property.
    template <class G, class S, class... Options>
    TClassBuilder& Property(const String& name, G getter, S setter, Options... options) {
        info_->AddProperty(MakeProperty(name, getter, setter, options...), true);
        return *this;
    }
    // A property declared for descendants to publish (a protected one): found by no name lookup
    // on this class.
    template <class G, class S, class... Options>
    TClassBuilder& Declare(const String& name, G getter, S setter, Options... options) {
        info_->AddProperty(MakeProperty(name, getter, setter, options...), false);
        return *this;
    }
    // A TColor property: an integer written by colour name when it has one.
    template <class G, class S, class... Options>
    TClassBuilder& Color(const String& name, G getter, S setter, Options... options) {
        return Property(name, getter, setter, Idents(ColorIdents), options...);
    }
    template <class G, class S, class... Options>
    TClassBuilder& DeclareColor(const String& name, G getter, S setter, Options... options) {
        return Declare(name, getter, setter, Idents(ColorIdents), options...);
    }
    // Publishes properties an ancestor declared, as they are declared there.
    template <class Names = std::initializer_list<const char*>>
    TClassBuilder& Publish(const Names& names) {
        for (const char* name : names) info_->Publish(name);
        return *this;
    }
    // Binary data: read loads it from a stream, write saves it; both are member functions or
    // callables taking the instance and a TStream& or TStream*.
    template <class R, class W, class... Options>
    TClassBuilder& Binary(const String& name, R read, W write, Options... options) {
        auto prop = std::make_unique<typinfo_detail::TBinaryProp<C>>(name, StreamHandler(read), StreamHandler(write));
        (prop->Configure(options), ...);
        info_->AddProperty(std::move(prop));
        return *this;
    }
    // A published method, found by name; form files bind event handlers to them.
    template <class R, class B, class... A>
    TClassBuilder& Method(const String& name, R (B::*method)(A...)) {
        return AddMethod<R, B, A...>(name, method);
    }
    template <class R, class B, class... A>
    TClassBuilder& Method(const String& name, R (B::*method)(A...) const) {
        return AddMethod<R, B, A...>(name, method);
    }
    // A field the reader sets to the component of the same name.
    template <class F, class B>
    TClassBuilder& Field(const String& name, F* B::*field) {
        static_assert(std::is_base_of_v<B, C> && std::is_base_of_v<TComponent, F>);
        info_->AddField({name,
                         [field](TObject* instance) -> TComponent* { return typinfo_detail::Instance<C>(instance).*field; },
                         [field](TObject* instance, TComponent* value) {
                             F* typed = dynamic_cast<F*>(value);
                             if (value && !typed) return false;
                             typinfo_detail::Instance<C>(instance).*field = typed;
                             return true;
                         }});
        return *this;
    }
    // Ends a registration, giving a value for the static that runs it.
    bool Done() const { return true; }

private:
    template <class R, class B, class... A, class M>
    TClassBuilder& AddMethod(const String& name, M method) {
        static_assert(std::is_base_of_v<B, C>);
        using Fn = std::function<R(A...)>;
        info_->AddMethod({name, [name, method](TObject* instance) {
                              B* self = &typinfo_detail::Instance<C>(instance);
                              Fn fn = TMethodBinding<R(A...)>{
                                  name, [self, method](A... args) -> R { return (self->*method)(std::forward<A>(args)...); }};
                              return TMethodRef{name, typeid(Fn), std::any(std::move(fn))};
                          }});
        return *this;
    }
    template <class G, class S, class... Options>
    static std::unique_ptr<TPropInfo> MakeProperty(const String& name, G getter, S setter, Options... options) {
        using T = std::remove_cvref_t<std::invoke_result_t<G, C&>>;
        auto prop = std::make_unique<typinfo_detail::TTypedProp<C, T, G, S>>(name, getter, setter);
        (prop->Configure(options), ...);
        return prop;
    }
    template <class F>
    static typename typinfo_detail::TBinaryProp<C>::Handler StreamHandler(F f) {
        if constexpr (std::is_invocable_v<F, C&, TStream&>) return f;
        else return [f](C& instance, TStream& stream) { std::invoke(f, instance, &stream); };
    }

    TClassInfo* info_;
};

// Registers the class (again replaces it) and returns its builder. TComponent descendants that can
// be constructed from an owner get a factory; palette pages name where the designer shows them.
TClassInfo* RegisterClassInfo(TClassInfo::Definition definition);

template <class C, class Parent = void>
TClassBuilder<C> RegisterClass(const String& palettePage = "") {
    static_assert(std::is_void_v<Parent> || std::is_base_of_v<Parent, C>);
    TComponentFactory factory = nullptr;
    if constexpr (std::is_base_of_v<TComponent, C> && !std::is_abstract_v<C> && std::is_constructible_v<C, TComponent*>)
        factory = [](TComponent* owner) -> TComponent* { return new C(owner); };
    return TClassBuilder<C>(RegisterClassInfo({PublishedClassName(typeid(C)), typeid(C), typeid(Parent), palettePage,
                                               factory, [](const TObject* o) { return dynamic_cast<const C*>(o) != nullptr; }}));
}

const TClassInfo* FindClassInfo(std::type_index type);
// The most derived registered class that instance belongs to; nullptr when none.
const TClassInfo* GetClassInfo(const TObject* instance);
// A property of instance by name; nullptr when its class has none.
const TPropInfo* GetPropInfo(const TObject* instance, const String& name);
// By class name, without regard to case: GetClass answers nullptr, FindClass raises EClassNotFound.
const TClassInfo* GetClass(const String& name);
const TClassInfo& FindClass(const String& name);
std::vector<const TClassInfo*> RegisteredClasses();
std::vector<const TClassInfo*> PaletteClasses(const String& page);

// Clears the root's field that points at component, as a form does when the component goes away.
void ClearFieldReference(TObject* root, TComponent* component);

// ---- the component tree of form files --------------------------------------------------------

// Nested objects of a form file are children of the object around them; the UI layer installs
// how a child joins its parent (a control's Parent) and how to list a parent's children when
// writing. Without them every component is a child of the root.
using TChildInserter = std::function<void(TComponent* parent, TComponent* child)>;
using TChildLister = std::function<std::vector<TComponent*>(TComponent* parent, TComponent* root)>;
void SetChildInserter(TChildInserter inserter);
void SetChildLister(TChildLister lister);
void InsertChild(TComponent* parent, TComponent* child);
// The components of root to write nested in parent, in writing order.
std::vector<TComponent*> ChildComponents(TComponent* parent, TComponent* root);
