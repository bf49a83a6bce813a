// The object model: TObject, TPersistent, TComponent with ownership and free notification,
// lists, string lists and streams.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include "core/BlockVector.h"
#include "core/Messages.h"
#include "core/SysUtils.h"
#include "core/WinDefs.h"

class TObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// ---- TObject ---------------------------------------------------------------------------------

// The root of the class tree: a class name and a virtual destructor.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // The class's own name, as written in form files ("TKALabel").
    String ClassName() const;
    template <class T>
    bool InheritsFrom() const { return dynamic_cast<const T*>(this) != nullptr; }

    // Routes a message to the handler for its number; what no class handles ends in DefaultHandler.
    virtual void Dispatch(TMessage& message) { DefaultHandler(message); }
    virtual void DefaultHandler(TMessage&) {}
};

// The checked cast of the component model: nullptr stays nullptr, a wrong class raises EInvalidCast.
template <class T, class U>
T* As(U* object) {
    if (!object) return nullptr;
    T* result = dynamic_cast<T*>(object);
    if (!result) throw EInvalidCast(ResStr::InvalidCast);
    return result;
}

// Demangled name of a C++ type, as ClassName gives it.
String TypeClassName(const std::type_info& type);

// ---- TPersistent -----------------------------------------------------------------------------

// An object that can be copied with Assign and written to form files.
class TPersistent : public TObject {
public:
    // Copies the state of source; a class that cannot raises EConvertError.
    virtual void Assign(TPersistent* source);

protected:
    virtual void AssignTo(TPersistent* dest);
};

// ---- TComponent ------------------------------------------------------------------------------

enum TComponentStateItem { csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor, csUpdating,
                           csFixups, csFreeNotification, csInline, csDesignInstance };
using TComponentState = Set<TComponentStateItem>;
enum TOperation { opInsert, opRemove };

class TComponent;

// The components of one owner by name, without regard to ASCII case. One flat table of hashes and
// components, at most three quarters full, so that naming, finding and freeing each of thousands of
// components loaded from a form file probes a few adjacent slots instead of chasing a node per name.
class TComponentNames {
public:
    TComponent* Find(const String& name) const;
    // Holds component under its name; a name already held is marked taken twice and keeps its holder.
    void Add(TComponent* component);
    // Lets go of component if it holds its name. A name taken twice passes to the first other of
    // siblings with that name; the mark goes with the last of them.
    void Remove(TComponent* component, const std::vector<TComponent*>& siblings);

private:
    struct Slot {
        TComponent* component = nullptr;  // nullptr: empty
        uint32_t hash = 0;
        bool takenTwice = false;
    };
    // The slot holding name, or the empty slot where it would go.
    size_t Probe(const String& name, uint32_t hash) const;
    void Erase(size_t index);
    void Grow();

    std::vector<Slot> slots_;  // a power of two long
    size_t count_ = 0;
};

// An object with a name and an owner that frees what it owns; what form files create.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return int(components_.size()); }
    TComponent* Components(int index) const;
    int ComponentIndex() const;
    TComponent* FindComponent(const String& name) const;

    const String& Name() const { return name_; }
    virtual void SetName(const String& name);
    intptr_t Tag() const { return tag_; }
    void SetTag(intptr_t tag) { tag_ = tag; }
    TComponentState ComponentState() const { return state_; }

    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Asks to be told (through Notification with opRemove) when component is destroyed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Frees every owned component, last first. A derived destructor calls it first when owned
    // components must still see the derived object whole.
    void DestroyComponents();
    void Destroying();

    // Called by the form-file reader around loading.
    void SetLoading(bool loading);
    void SetDesigning(bool designing);
    virtual void Loaded();
    // The reader holds every component it loaded in csUpdating while their Loaded calls run, so that
    // work they each ask of a container (aligning its children) is done once, in Updated.
    virtual void Updating();
    virtual void Updated();
    virtual void Notification(TComponent* component, TOperation operation);

private:
    void AddFreeNotify(TComponent* component);
    void IndexName(TComponent* component);
    void UnindexName(TComponent* component);

    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    TComponentNames names_;
    std::vector<TComponent*> freeNotifies_;
    String name_;
    intptr_t tag_ = 0;
    TComponentState state_;
};

// ---- TList -----------------------------------------------------------------------------------

// A growing list of untyped pointers.
class TList : public TObject {
public:
    int Add(void* item);
    void Insert(int index, void* item);
    void Delete(int index);
    int Remove(void* item);
    void Clear() { items_.clear(); }
    int IndexOf(void* item) const;
    int Count() const { return int(items_.size()); }
    void* Items(int index) const;
    void SetItems(int index, void* item);
    void Exchange(int a, int b);
    void Move(int from, int to);
    void* First() const { return Items(0); }
    void* Last() const { return Items(Count() - 1); }
    void Sort(const std::function<int(void*, void*)>& compare);

private:
    void Check(int index) const;
    std::vector<void*> items_;
};

[[noreturn]] void ListIndexError(int index);

// ---- streams ---------------------------------------------------------------------------------

inline constexpr int soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2;
inline constexpr uint16_t fmOpenRead = 0x0000, fmOpenWrite = 0x0001, fmOpenReadWrite = 0x0002,
                          fmShareCompat = 0x0000, fmShareExclusive = 0x0010, fmShareDenyWrite = 0x0020,
                          fmShareDenyRead = 0x0030, fmShareDenyNone = 0x0040, fmCreate = 0xFFFF;

// Reading and writing bytes at a position; the base of every stream.
class TStream : public TObject {
public:
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual int64_t Seek(int64_t offset, int origin) = 0;

    int64_t Position() { return Seek(0, soFromCurrent); }
    void SetPosition(int64_t pos) { Seek(pos, soFromBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t size);

    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
    // Copies count bytes from source; 0 copies the whole of source from its start.
    int64_t CopyFrom(TStream* source, int64_t count);
    String ReadString(int32_t count);
    void WriteString(const String& s) { WriteBuffer(s.data(), int32_t(s.size())); }
};

// A stream over a block of memory it owns.
class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    int64_t Size() override { return int64_t(data_.size()); }
    void SetSize(int64_t size) override;

    uint8_t* Memory() { return data_.data(); }
    const std::vector<uint8_t>& Bytes() const { return data_; }
    void Clear();
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const String& fileName);
    void SaveToStream(TStream* stream);
    void SaveToFile(const String& fileName);

private:
    std::vector<uint8_t> data_;
    int64_t position_ = 0;
};

// A read-only stream over bytes that live elsewhere (embedded resources).
class TCustomMemoryStream : public TStream {
public:
    TCustomMemoryStream(const uint8_t* data, size_t size) : data_(data), size_(int64_t(size)) {}
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    int64_t Size() override { return size_; }
    const uint8_t* Memory() const { return data_; }
    void SaveToStream(TStream* stream);
    // Writes the bytes as a new file, replacing any file of that name.
    void SaveToFile(const String& fileName);

protected:
    TCustomMemoryStream() = default;
    void SetPointer(const uint8_t* data, size_t size) { data_ = data, size_ = int64_t(size); }

private:
    const uint8_t* data_ = nullptr;
    int64_t size_ = 0;
    int64_t position_ = 0;
};

// Maps a file name as programs write it to the name of the host file. The platform layer installs
// the mapping of the Windows namespace; without it names are used as they stand.
using TFileNameMapper = std::function<String(const String&)>;
void SetFileNameMapper(TFileNameMapper mapper);
String HostFileName(const String& fileName);

// A stream over a file of the Windows namespace.
class TFileStream : public TStream {
public:
    TFileStream(const String& fileName, uint16_t mode);
    ~TFileStream() override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, int origin) override;
    void SetSize(int64_t size) override;
    const String& FileName() const { return fileName_; }

private:
    String fileName_;
    int fd_ = -1;
};

// A read-only stream over a resource embedded in the program.
class TResourceStream : public TCustomMemoryStream {
public:
    TResourceStream(HINSTANCE instance, const String& name, const char* type);
};

// A stream over a string.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const String& s);
    String DataString();
};

// ---- string lists ----------------------------------------------------------------------------

// A list of strings with an object beside each: the interface of every string list.
class TStrings : public TPersistent {
public:
    virtual int Add(const String& s);
    int AddObject(const String& s, TObject* object);
    void Append(const String& s) { Add(s); }
    void AddStrings(TStrings* strings);
    virtual void Insert(int index, const String& s) = 0;
    void InsertObject(int index, const String& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    virtual int Count() const = 0;
    String Strings(int index) const { return Get(index); }
    String operator[](int index) const { return Get(index); }
    void SetStrings(int index, const String& s) { Put(index, s); }
    TObject* Objects(int index) const { return GetObject(index); }
    void SetObjects(int index, TObject* object) { PutObject(index, object); }
    virtual int IndexOf(const String& s) const;
    int IndexOfObject(TObject* object) const;
    int IndexOfName(const String& name) const;
    String Names(int index) const;
    String Values(const String& name) const;
    void SetValues(const String& name, const String& value);
    virtual void Exchange(int a, int b);
    void Move(int from, int to);
    bool Equals(TStrings* other) const;

    // All items joined with CR LF (each item followed by one); setting splits at CR LF, LF or CR.
    virtual String Text() const;
    virtual void SetText(const String& text);
    String CommaText() const;
    void SetCommaText(const String& text);

    void Assign(TPersistent* source) override;
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    void LoadFromFile(const String& fileName);
    void LoadFromStream(TStream* stream);
    void SaveToFile(const String& fileName) const;
    void SaveToStream(TStream* stream) const;

protected:
    virtual String Get(int index) const = 0;
    virtual void Put(int index, const String& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    virtual void SetUpdateState(bool) {}

private:
    int updateCount_ = 0;
};

enum TDuplicates { dupIgnore, dupAccept, dupError };
class TStringList;
using TStringListSortCompare = std::function<int(TStringList* list, int a, int b)>;

// A list of strings held in memory, sortable, with an object beside each string.
class TStringList : public TStrings {
public:
    int Add(const String& s) override;
    void Insert(int index, const String& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Count() const override { return int(items_.size()); }
    int IndexOf(const String& s) const override;
    void Exchange(int a, int b) override;

    // Binary search of a sorted list; index is where s is or would go.
    virtual bool Find(const String& s, int& index) const;
    virtual void Sort();
    virtual void CustomSort(const TStringListSortCompare& compare);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }

    const TNotifyEvent& OnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent e) { onChange_ = std::move(e); }
    const TNotifyEvent& OnChanging() const { return onChanging_; }
    void SetOnChanging(TNotifyEvent e) { onChanging_ = std::move(e); }

protected:
    String Get(int index) const override;
    void Put(int index, const String& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    struct Item {
        String text;
        TObject* object = nullptr;
    };
    void Check(int index) const;
    void InsertItem(int index, const String& s);

    TBlockVector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    TNotifyEvent onChange_, onChanging_;
};
