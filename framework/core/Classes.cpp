// The object model, lists, streams and string lists.
#include "core/Classes.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <typeindex>
#include "core/Resources.h"

// ---- TObject ---------------------------------------------------------------------------------

String TypeClassName(const std::type_info& type) {
    // Each type is demangled once: the map keeps its name, so later calls for the same type are
    // only a lookup.
    static std::map<std::type_index, String> cache;
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    int status = 0;
    // __cxa_demangle sets status to 0 on success and returns a malloc'd readable name. On failure
    // the raw name from type.name() is kept instead, and std::free accepts the null pointer.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    String name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return cache[type] = name;
}

String TObject::ClassName() const { return TypeClassName(typeid(*this)); }

// ---- TPersistent -----------------------------------------------------------------------------

void TPersistent::Assign(TPersistent* source) {
    // Double dispatch: the source is asked to copy itself into this object, so the work is done by
    // whichever source knows this destination's type. With no source, this object's own AssignTo
    // is called with nullptr.
    if (source) source->AssignTo(this);
    else AssignTo(nullptr);
}

// The base case means nothing could copy the value, so it always throws EConvertError naming both
// classes, with "nil" standing for a missing destination.
void TPersistent::AssignTo(TPersistent* dest) {
    String from = "nil";
    throw EConvertError(Format("Cannot assign a %s to a %s", {ClassName(), dest ? dest->ClassName() : from}));
}

// ---- TComponentNames -------------------------------------------------------------------------

namespace {

// FNV-1a over the upper-cased bytes: names equal without regard to ASCII case hash alike.
uint32_t NameHash(const String& name) {
    uint32_t hash = 2166136261u;
    // Lower-case ASCII letters are made upper by subtracting 32 before mixing, so "Button1" and
    // "BUTTON1" hash alike. Every other byte, UTF-8 ones included, is mixed as it is.
    for (unsigned char c : name) hash = (hash ^ (c >= 'a' && c <= 'z' ? c - 32u : c)) * 16777619u;
    return hash;
}

}  // namespace

// Walks from the hash's home slot, wrapping through the mask, until it reaches an empty slot or
// one whose component has a matching name. The stored hash is compared first, so SameText runs
// only on likely matches. The size is a power of two (8, then doubled by Grow) and the table is
// never more than three quarters full, so an empty slot always ends the walk. Returns the match,
// or the empty slot where the name would go.
size_t TComponentNames::Probe(const String& name, uint32_t hash) const {
    size_t mask = slots_.size() - 1, i = hash & mask;
    for (; slots_[i].component; i = (i + 1) & mask)
        if (slots_[i].hash == hash && SameText(slots_[i].component->Name(), name)) break;
    return i;
}

TComponent* TComponentNames::Find(const String& name) const {
    // An empty table has no slots to probe. Otherwise the probe ends on the named component or on
    // an empty slot, whose null component is the answer.
    return slots_.empty() ? nullptr : slots_[Probe(name, NameHash(name))].component;
}

void TComponentNames::Add(TComponent* component) {
    // Up to three quarters full: the stored hashes keep probing cheap, and a smaller table stays in
    // the cache beside the components of a large form.
    if (4 * (count_ + 1) > 3 * slots_.size()) Grow();
    // Grow runs before the probe, because it reinserts every slot and would move the one found.
    uint32_t hash = NameHash(component->Name());
    Slot& slot = slots_[Probe(component->Name(), hash)];
    // A second component with the same name is not stored. The slot keeps the first one and is
    // marked, so that Remove knows to look among the siblings for another holder.
    if (slot.component) return void(slot.takenTwice = true);
    slot = {component, hash, false};
    ++count_;
}

void TComponentNames::Remove(TComponent* component, const std::vector<TComponent*>& siblings) {
    if (slots_.empty()) return;
    // The slot is found by the component's current name, so a component must be removed before it
    // is renamed, as SetName does.
    size_t i = Probe(component->Name(), NameHash(component->Name()));
    Slot& slot = slots_[i];
    // The slot is held by another component of this name, so this one was never stored and nothing
    // changes.
    if (slot.component != component) return;
    // When the name was added twice, the slot passes to any other sibling bearing it, so
    // FindComponent still finds one. The slot is emptied only when none is left.
    if (slot.takenTwice)
        for (TComponent* c : siblings)
            if (c != component && SameText(c->Name(), component->Name())) return void(slot.component = c);
    Erase(i);
}

// Linear probing without tombstones: the slots after the emptied one move back when their home
// allows, so that no probe stops short of what it looks for.
void TComponentNames::Erase(size_t index) {
    size_t mask = slots_.size() - 1;
    // Backward-shift deletion. (j - hash) & mask is how far slot j lies past its home, and (j -
    // index) & mask is how far it lies past the hole. When the first is at least the second, its
    // home is at or before the hole, so it moves in and the hole moves to j. Example with 8 slots
    // and the hole at 2: an item at 4 whose home is 1 gives 3 >= 2 and moves, while one whose home
    // is 3 gives 1 < 2 and stays.
    for (size_t j = (index + 1) & mask; slots_[j].component; j = (j + 1) & mask)
        if (((j - slots_[j].hash) & mask) >= ((j - index) & mask)) {
            slots_[index] = slots_[j];
            index = j;
        }
    slots_[index] = {};
    --count_;
}

void TComponentNames::Grow() {
    // The new size is 8 the first time and double after that, so it stays a power of two for the
    // mask. The old slots are swapped out and reinserted at their stored hashes, without hashing
    // names again or checking for duplicates.
    std::vector<Slot> old(std::max<size_t>(8, 2 * slots_.size()));
    old.swap(slots_);
    size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (!s.component) continue;
        size_t i = s.hash & mask;
        while (slots_[i].component) i = (i + 1) & mask;
        slots_[i] = s;
    }
}

// ---- TComponent ------------------------------------------------------------------------------

namespace {

// A component stands at most once in a list of free notifications. Components are mostly freed last
// first, so the one leaving is looked for from the end: freeing thousands that each asked to hear of
// one other component stays linear.
void Unlist(std::vector<TComponent*>& list, TComponent* component) {
    // std::next(at).base() is the forward iterator to the element the reverse iterator points at.
    // Only the last occurrence is removed.
    if (auto at = std::find(list.rbegin(), list.rend(), component); at != list.rend()) list.erase(std::next(at).base());
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
    if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    // This component and every descendant are marked csDestroying before anyone is told, so
    // notified components can see that it is going.
    Destroying();
    // Each notified component may unregister others; walk a copy from the end.
    while (!freeNotifies_.empty()) {
        // Entries are taken from the back one at a time rather than iterated, because other's
        // Notification calls RemoveFreeNotification, which edits this list. This component leaves
        // other's list first, so other keeps no pointer to it.
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        Unlist(other->freeNotifies_, this);
        other->Notification(this, opRemove);
    }
    // Owned components are freed after the notifications, last first. Then this component leaves
    // its own owner's list and name index.
    DestroyComponents();
    if (owner_) owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
    // An index outside 0 to ComponentCount()-1 throws EListError through ListIndexError.
    if (index < 0 || index >= ComponentCount()) ListIndexError(index);
    return components_[index];
}

int TComponent::ComponentIndex() const {
    if (!owner_) return -1;
    auto& list = owner_->components_;
    // Linear in the owner's component count. A component with an owner is in that owner's list,
    // because InsertComponent put it there.
    return int(std::find(list.begin(), list.end(), this) - list.begin());
}

// Unnamed components are never indexed, so an empty name finds nothing rather than an arbitrary
// unnamed component.
TComponent* TComponent::FindComponent(const String& name) const { return name.empty() ? nullptr : names_.Find(name); }

void TComponent::IndexName(TComponent* component) {
    if (!component->name_.empty()) names_.Add(component);
}

void TComponent::UnindexName(TComponent* component) {
    if (!component->name_.empty()) names_.Remove(component, components_);
}

void TComponent::SetName(const String& name) {
    if (name == name_) return;
    // The clash is checked before anything changes, so a throw leaves the old name in place and
    // indexed. A name that finds this component itself is not a clash.
    if (!name.empty() && owner_) {
        TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw EComponentError(Format("A component named %s already exists", {name}));
    }
    // The index is keyed by name: the component must be unindexed under the old name and indexed
    // under the new one, in that order.
    if (owner_) owner_->UnindexName(this);
    name_ = name;
    if (owner_) owner_->IndexName(this);
}

void TComponent::InsertComponent(TComponent* component) {
    // A component moving between owners first leaves the old owner's list and index, so it never
    // stands in two.
    if (component->owner_) component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    IndexName(component);
    // Sent after the component is listed and indexed, so a handler can find it by name.
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    // Notified first, while the component is still listed. The base Notification drops any
    // free-notification tie between the owner and the component.
    Notification(component, opRemove);
    // Components are freed last first: search from the end.
    auto it = std::find(components_.rbegin(), components_.rend(), component);
    if (it != components_.rend()) components_.erase(std::next(it).base());
    // Unindexed after the erase, so the siblings Remove may hand the name to no longer include the
    // component.
    UnindexName(component);
    component->owner_ = nullptr;
}

void TComponent::AddFreeNotify(TComponent* component) {
    // Each component stands at most once in the list, which Unlist relies on.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
}

void TComponent::FreeNotification(TComponent* component) {
    // Registered both ways even between components of one owner: removals are told only to the
    // components that asked, not to every component of the owner.
    if (!component || component == this) return;
    AddFreeNotify(component);
    component->AddFreeNotify(this);
    state_ += csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    Unlist(freeNotifies_, component);
    Unlist(component->freeNotifies_, this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        // Freed last first. RemoveComponent clears owner_ before the delete, so the child's
        // destructor does not try to leave this owner a second time.
        TComponent* c = components_.back();
        RemoveComponent(c);
        delete c;
    }
}

void TComponent::Destroying() {
    // The guard makes a component reached twice be handled once. The mark flows down the ownership
    // tree.
    if (state_.Contains(csDestroying)) return;
    state_ += csDestroying;
    for (TComponent* c : components_) c->Destroying();
}

void TComponent::SetLoading(bool loading) {
    // Both flags are set together, and Loaded clears both.
    if (loading) state_ += TComponentState{csLoading, csReading};
    else state_ -= TComponentState{csLoading, csReading};
}

void TComponent::SetDesigning(bool designing) {
    if (designing) state_ += csDesigning;
    else state_ -= csDesigning;
    for (TComponent* c : components_) c->SetDesigning(designing);
}

void TComponent::Loaded() { state_ -= TComponentState{csLoading, csReading}; }

void TComponent::Updating() { state_ += csUpdating; }

void TComponent::Updated() { state_ -= csUpdating; }

void TComponent::Notification(TComponent* component, TOperation operation) {
    // The base reaction cuts a removed or freed component from both free-notification lists, so
    // neither list keeps its pointer.
    if (operation == opRemove && component) RemoveFreeNotification(component);
}

// ---- TList -----------------------------------------------------------------------------------

void ListIndexError(int index) { throw EListError(Format(ResStr::ListIndexError, {index})); }

void TList::Check(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
}
int TList::Add(void* item) {
    items_.push_back(item);
    return Count() - 1;
}
void TList::Insert(int index, void* item) {
    // Count() itself is a valid position and appends.
    if (index < 0 || index > Count()) ListIndexError(index);
    items_.insert(items_.begin() + index, item);
}
void TList::Delete(int index) {
    Check(index);
    items_.erase(items_.begin() + index);
}
int TList::Remove(void* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}
int TList::IndexOf(void* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : int(it - items_.begin());
}
void* TList::Items(int index) const {
    Check(index);
    return items_[index];
}
void TList::SetItems(int index, void* item) {
    Check(index);
    items_[index] = item;
}
void TList::Exchange(int a, int b) {
    Check(a);
    Check(b);
    std::swap(items_[a], items_[b]);
}
// Delete runs before Insert, so `to` is an index in the list without the item. Example: [A, B, C]
// with Move(0, 2) becomes [B, C], then [B, C, A].
void TList::Move(int from, int to) {
    if (from == to) return;
    void* item = Items(from);
    Delete(from);
    Insert(to, item);
}
void TList::Sort(const std::function<int(void*, void*)>& compare) {
    // Stable, so items the comparison calls equal keep their order. compare returns a negative
    // number when its first argument goes first.
    std::stable_sort(items_.begin(), items_.end(), [&](void* a, void* b) { return compare(a, b) < 0; });
}

// ---- TStream ---------------------------------------------------------------------------------

int64_t TStream::Size() {
    // Found by seeking to the end and back, so any stream whose Seek reports positions has a size.
    // The position is the same afterwards.
    int64_t pos = Seek(0, soFromCurrent);
    int64_t size = Seek(0, soFromEnd);
    Seek(pos, soFromBeginning);
    return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

void TStream::ReadBuffer(void* buffer, int32_t count) {
    // A short read throws instead of returning a count, so ReadBuffer either fills the buffer or
    // raises EReadError. A count of 0 reads nothing and never fails.
    if (count != 0 && Read(buffer, count) != count) throw EReadError(ResStr::ReadError);
}

void TStream::WriteBuffer(const void* buffer, int32_t count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError(ResStr::WriteError);
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
    // A count of 0 means the whole source, rewound to its beginning whatever its position.
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    int64_t total = count;
    // The buffer holds at most 64 KiB plus one byte, and each round copies as much as fits.
    // Example: 100000 bytes go as 65537, then 34463. A short read or write throws from ReadBuffer
    // or WriteBuffer.
    std::vector<uint8_t> buffer(size_t(std::min<int64_t>(count, 1 << 16)) + 1);
    while (count > 0) {
        int32_t n = int32_t(std::min<int64_t>(count, int64_t(buffer.size())));
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        count -= n;
    }
    return total;
}

String TStream::ReadString(int32_t count) {
    String s(size_t(std::max(count, 0)), '\0');
    ReadBuffer(s.data(), count);
    return s;
}

// ---- memory streams --------------------------------------------------------------------------

namespace {
// Any origin other than soFromBeginning and soFromCurrent counts from the end.
int64_t SeekTarget(int64_t offset, int origin, int64_t position, int64_t size) {
    switch (origin) {
        case soFromBeginning: return offset;
        case soFromCurrent: return position + offset;
        default: return size + offset;
    }
}
}  // namespace

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    // Reads the bytes left past the position, at most count and never negative. Example: size 10,
    // position 8, count 5 reads 2. A position at or past the end reads 0.
    int64_t n = std::clamp<int64_t>(Size() - position_, 0, std::max(count, 0));
    if (n > 0) std::memcpy(buffer, data_.data() + position_, size_t(n));
    position_ += n;
    return int32_t(n);
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count) {
    if (count <= 0) return 0;
    // Writing past the end grows the data to position + count. A Seek beyond the end leaves a gap
    // of bytes that the resize creates.
    if (position_ + count > Size()) data_.resize(size_t(position_ + count));
    std::memcpy(data_.data() + position_, buffer, size_t(count));
    position_ += count;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, int origin) {
    // Clamped below at 0 only, so a seek past the end is kept and a later Write extends the data
    // to it.
    position_ = std::max<int64_t>(0, SeekTarget(offset, origin, position_, Size()));
    return position_;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(size_t(std::max<int64_t>(size, 0)));
    // Shrinking below the position pulls the position back to the new end.
    position_ = std::min(position_, Size());
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    // Loads the whole source, rewound first whatever its position, and leaves this stream at its
    // start.
    stream->SetPosition(0);
    int64_t n = stream->Size();
    SetSize(n);
    if (n) stream->ReadBuffer(data_.data(), int32_t(n));
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const String& fileName) {
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

void TMemoryStream::SaveToStream(TStream* stream) {
    // Writes all the data whatever the position.
    if (!data_.empty()) stream->WriteBuffer(data_.data(), int32_t(data_.size()));
}

void TMemoryStream::SaveToFile(const String& fileName) {
    TFileStream f(fileName, fmCreate);
    SaveToStream(&f);
}

int32_t TCustomMemoryStream::Read(void* buffer, int32_t count) {
    int64_t n = std::clamp<int64_t>(size_ - position_, 0, std::max(count, 0));
    if (n > 0) std::memcpy(buffer, data_ + position_, size_t(n));
    position_ += n;
    return int32_t(n);
}

int32_t TCustomMemoryStream::Write(const void*, int32_t) { throw EWriteError("Stream is read-only"); }

void TCustomMemoryStream::SaveToStream(TStream* stream) {
    // WriteBuffer takes 32-bit counts; resources may be larger than that in principle.
    for (int64_t done = 0; done < size_;) {
        // Chunks of at most 1 << 30 bytes keep each count within int32_t. Example: 3 GiB goes in
        // three writes.
        int32_t n = int32_t(std::min<int64_t>(size_ - done, 1 << 30));
        stream->WriteBuffer(data_ + done, n);
        done += n;
    }
}

void TCustomMemoryStream::SaveToFile(const String& fileName) {
    TFileStream f(fileName, fmCreate);
    SaveToStream(&f);
}

int64_t TCustomMemoryStream::Seek(int64_t offset, int origin) {
    // Clamped at 0 but not at the size, so a later Read past the end finds nothing.
    position_ = std::max<int64_t>(0, SeekTarget(offset, origin, position_, size_));
    return position_;
}

TStringStream::TStringStream(const String& s) {
    // The string is written, then the stream is rewound, so reading starts at the first byte of s.
    WriteString(s);
    SetPosition(0);
}

String TStringStream::DataString() { return String(Bytes().begin(), Bytes().end()); }

// ---- file streams ----------------------------------------------------------------------------

namespace {
TFileNameMapper& Mapper() {
    // The function-local static exists from its first use, whatever order static objects are
    // initialized in.
    static TFileNameMapper mapper;
    return mapper;
}
}  // namespace

void SetFileNameMapper(TFileNameMapper mapper) { Mapper() = std::move(mapper); }
// An empty mapper leaves names unchanged. Otherwise every file stream opens the name the mapper
// returns.
String HostFileName(const String& fileName) { return Mapper() ? Mapper()(fileName) : fileName; }

TFileStream::TFileStream(const String& fileName, uint16_t mode) : fileName_(fileName) {
    String host = HostFileName(fileName);
    if (mode == fmCreate) {
        // fmCreate truncates an existing file or makes a new one. Errors name the program's file
        // name, not the host one.
        fd_ = ::open(host.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd_ < 0) throw EFCreateError(Format(ResStr::FCreateError, {fileName}));
        return;
    }
    // Only the low two bits of mode choose the access. Share flags such as fmShareDenyWrite have
    // no effect here.
    int flags = (mode & 3) == fmOpenWrite ? O_WRONLY : (mode & 3) == fmOpenReadWrite ? O_RDWR : O_RDONLY;
    fd_ = ::open(host.c_str(), flags | O_CLOEXEC);
    struct stat st {};
    // On POSIX, open succeeds on a directory for reading, so a directory is refused here like a
    // file that could not be opened.
    if (fd_ >= 0 && fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) throw EFOpenError(Format(ResStr::FOpenError, {fileName}));
}

TFileStream::~TFileStream() {
    if (fd_ >= 0) ::close(fd_);
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    ssize_t n = ::read(fd_, buffer, size_t(std::max(count, 0)));
    // An error reads as 0 bytes, which ReadBuffer reports as EReadError.
    return n < 0 ? 0 : int32_t(n);
}

int32_t TFileStream::Write(const void* buffer, int32_t count) {
    const char* p = static_cast<const char*>(buffer);
    int32_t done = 0;
    // write may take less than asked, so the loop sends the rest. It stops at an error or a zero
    // write and returns what got through, which WriteBuffer compares with count.
    while (done < count) {
        ssize_t n = ::write(fd_, p + done, size_t(count - done));
        if (n <= 0) break;
        done += int32_t(n);
    }
    return done;
}

int64_t TFileStream::Seek(int64_t offset, int origin) {
    int whence = origin == soFromBeginning ? SEEK_SET : origin == soFromCurrent ? SEEK_CUR : SEEK_END;
    // Returns lseek's result: the new offset, or -1 on failure.
    return ::lseek(fd_, off_t(offset), whence);
}

void TFileStream::SetSize(int64_t size) {
    if (::ftruncate(fd_, off_t(size)) != 0) throw EWriteError(ResStr::WriteError);
    // Truncating below the position pulls the position back to the new end. Growing leaves it
    // where it was.
    if (Position() > size) SetPosition(size);
}

TResourceStream::TResourceStream(HINSTANCE, const String& name, const char* type) {
    const TResourceData* data = FindResourceData(name, type);
    // The resource is looked up by name and type; the HINSTANCE argument is not used.
    if (!data) throw EResNotFound(Format(ResStr::ResNotFound, {name}));
    SetPointer(data->Data, data->Size);
}

// ---- TStrings --------------------------------------------------------------------------------

int TStrings::Add(const String& s) {
    int index = Count();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const String& s, TObject* object) {
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(TStrings* strings) {
    // One update spans the whole copy, so a descendant that reports changes, like TStringList,
    // reports at the end rather than once per line.
    BeginUpdate();
    for (int i = 0; i < strings->Count(); ++i) AddObject(strings->Strings(i), strings->Objects(i));
    EndUpdate();
}

void TStrings::InsertObject(int index, const String& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Put(int index, const String& s) {
    // The base changes a line by deleting and reinserting it, carrying its object across.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

// The base keeps no objects: GetObject gives nullptr and PutObject drops what it is given.
// TStringList stores them.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::IndexOf(const String& s) const {
    for (int i = 0; i < Count(); ++i)
        if (AnsiCompareText(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfObject(TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

int TStrings::IndexOfName(const String& name) const {
    for (int i = 0; i < Count(); ++i) {
        String s = Get(i);
        size_t eq = s.find('=');
        // A line such as "Width=10" has the name "Width". A line without '=' has no name and never
        // matches.
        if (eq != String::npos && AnsiCompareText(s.substr(0, eq), name) == 0) return i;
    }
    return -1;
}

String TStrings::Names(int index) const {
    String s = Get(index);
    size_t eq = s.find('=');
    return eq == String::npos ? "" : s.substr(0, eq);
}

String TStrings::Values(const String& name) const {
    int i = IndexOfName(name);
    // The value is what follows the name and its '=': with "Width=10", Values("Width") is "10". A
    // missing name gives "".
    return i < 0 ? "" : Get(i).substr(name.size() + 1);
}

void TStrings::SetValues(const String& name, const String& value) {
    int i = IndexOfName(name);
    // An empty value removes the line; SetValues("Width", "") deletes "Width=10". Otherwise the
    // line is replaced in place or appended.
    if (value.empty()) {
        if (i >= 0) Delete(i);
    } else if (i < 0) {
        Add(name + "=" + value);
    } else {
        Put(i, name + "=" + value);
    }
}

void TStrings::Exchange(int a, int b) {
    String sa = Get(a), sb = Get(b);
    TObject *oa = GetObject(a), *ob = GetObject(b);
    // Swapped through Put and PutObject, so each side keeps its object.
    Put(a, sb);
    PutObject(a, ob);
    Put(b, sa);
    PutObject(b, oa);
}

void TStrings::Move(int from, int to) {
    if (from == to) return;
    String s = Get(from);
    TObject* o = GetObject(from);
    // One update covers the delete and the reinsert, with the object carried along. As in
    // TList::Move, `to` is an index in the list without the line.
    BeginUpdate();
    Delete(from);
    InsertObject(to, s, o);
    EndUpdate();
}

bool TStrings::Equals(TStrings* other) const {
    if (Count() != other->Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other->Get(i)) return false;
    return true;
}

String TStrings::Text() const {
    String out;
    // Every line ends with "\r\n", the last one included. An empty list gives "".
    for (int i = 0; i < Count(); ++i) out += Get(i) + "\r\n";
    return out;
}

void TStrings::SetText(const String& text) {
    BeginUpdate();
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        // A line ends at CR, LF or CRLF, and one break is consumed per line, so a final break adds
        // no empty line. Example: "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and
        // "b".
        size_t end = text.find_first_of("\r\n", i);
        if (end == String::npos) end = text.size();
        Add(text.substr(i, end - i));
        i = end;
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
    EndUpdate();
}

String TStrings::CommaText() const {
    String out;
    for (int i = 0; i < Count(); ++i) {
        String s = Get(i);
        // A line is quoted when it is empty or holds a space, comma, quote or control character,
        // and inner quotes are doubled. Example: lines `a b`, `c` and `say "x"` give `"a b",c,"say
        // ""x"""`.
        bool quote = s.empty() || s.find_first_of(" ,\"") != String::npos ||
                     std::any_of(s.begin(), s.end(), [](char c) { return (unsigned char)c < ' '; });
        if (i) out += ',';
        out += quote ? "\"" + StringReplaceAll(s, "\"", "\"\"") + "\"" : s;
    }
    return out;
}

void TStrings::SetCommaText(const String& text) {
    BeginUpdate();
    Clear();
    size_t i = 0;
    // A blank is any byte up to and including space, so control characters count as blanks.
    auto skipBlanks = [&] {
        while (i < text.size() && (unsigned char)text[i] <= ' ') ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        String item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // Inside quotes, a doubled quote stands for one quote and a single quote ends
                    // the item. Text right after a closing quote, before any comma, starts a new
                    // item.
                    if (i + 1 < text.size() && text[i + 1] == '"') item += '"', i += 2;
                    else { ++i; break; }
                } else {
                    item += text[i++];
                }
            }
        } else {
            while (i < text.size() && (unsigned char)text[i] > ' ' && text[i] != ',') item += text[i++];
        }
        Add(item);
        skipBlanks();
        if (i < text.size() && text[i] == ',') {
            ++i;
            skipBlanks();
            // A comma with nothing after it adds one empty item, so "a,b," gives "a", "b" and "".
            if (i == text.size()) Add("");
        }
    }
    EndUpdate();
}

void TStrings::Assign(TPersistent* source) {
    // From another string list, lines and objects are copied. Any other source falls back to
    // TPersistent::Assign, which asks the source to assign itself here.
    if (auto* strings = dynamic_cast<TStrings*>(source)) {
        BeginUpdate();
        Clear();
        AddStrings(strings);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::BeginUpdate() {
    // Updates nest through the count, and SetUpdateState is called only when the outermost update
    // opens or closes.
    if (updateCount_++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
    if (--updateCount_ == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const String& fileName) {
    TFileStream f(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&f);
}

void TStrings::LoadFromStream(TStream* stream) {
    // Reads from the stream's current position to its end as text, then splits it as SetText does.
    int64_t size = stream->Size() - stream->Position();
    SetText(stream->ReadString(int32_t(std::max<int64_t>(size, 0))));
}

void TStrings::SaveToFile(const String& fileName) const {
    TFileStream f(fileName, fmCreate);
    SaveToStream(&f);
}

void TStrings::SaveToStream(TStream* stream) const { stream->WriteString(Text()); }

// ---- TStringList -----------------------------------------------------------------------------

void TStringList::Check(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
}

String TStringList::Get(int index) const {
    Check(index);
    return items_[size_t(index)].text;
}

TObject* TStringList::GetObject(int index) const {
    Check(index);
    return items_[size_t(index)].object;
}

void TStringList::Put(int index, const String& s) {
    // A sorted list places lines only through Add, so changing a line in place is refused.
    if (sorted_) throw EListError("Operation not allowed on sorted string list");
    Check(index);
    Changing();
    items_[size_t(index)].text = s;
    Changed();
}

void TStringList::PutObject(int index, TObject* object) {
    Check(index);
    Changing();
    items_[size_t(index)].object = object;
    Changed();
}

int TStringList::Add(const String& s) {
    int index = Count();
    // For a sorted list, Find gives the place for s, before any equal line. dupIgnore returns the
    // equal line's index and adds nothing, dupError throws, and any other setting inserts the
    // duplicate there. An unsorted list appends at Count().
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EListError("String list does not allow duplicates");
    }
    InsertItem(index, s);
    return index;
}

void TStringList::Insert(int index, const String& s) {
    if (sorted_) throw EListError("Operation not allowed on sorted string list");
    if (index < 0 || index > Count()) ListIndexError(index);
    InsertItem(index, s);
}

void TStringList::InsertItem(int index, const String& s) {
    // Changing and Changed bracket each change, both silent while an update is open. A new line
    // has no object.
    Changing();
    items_.insert(size_t(index), Item{s, nullptr});
    Changed();
}

void TStringList::Delete(int index) {
    Check(index);
    Changing();
    items_.erase(size_t(index));
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events.
    if (items_.empty()) return;
    Changing();
    items_.clear();
    Changed();
}

void TStringList::Exchange(int a, int b) {
    Check(a);
    Check(b);
    Changing();
    std::swap(items_[size_t(a)], items_[size_t(b)]);
    Changed();
}

int TStringList::IndexOf(const String& s) const {
    // Unsorted lists are scanned. Sorted ones are searched by Find, whose index is the first of
    // the equal lines.
    if (!sorted_) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const String& s, int& index) const {
    // The first of equal strings, so that an added duplicate goes before them.
    size_t at = items_.partition_point([&](const Item& item) { return AnsiCompareText(item.text, s) < 0; });
    // partition_point needs the items in AnsiCompareText order, so the result holds only for a
    // sorted list. index is where s would be inserted, even when it is not found.
    index = int(at);
    return at < items_.size() && AnsiCompareText(items_[at].text, s) == 0;
}

void TStringList::Sort() {
    CustomSort([](TStringList* list, int a, int b) {
        return AnsiCompareText(list->items_[size_t(a)].text, list->items_[size_t(b)].text);
    });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // With fewer than two items the list is already in order, and no events are raised.
    if (items_.size() < 2) return;
    Changing();
    // Sort positions, since the compare function speaks in indices of the list as it stands.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    // compare sees the list unchanged while the positions are sorted. The sort is stable, so equal
    // items keep their order, and the items are then rebuilt in the new order in one assign.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(items_[size_t(i)]);
    items_.assign(std::move(sorted));
    Changed();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    // Turning sorting on sorts the lines first; turning it off keeps their current order.
    if (sorted) Sort();
    sorted_ = sorted;
}

void TStringList::SetUpdateState(bool updating) {
    if (updating) Changing();
    else Changed();
}

void TStringList::Changing() {
    if (UpdateCount() == 0 && onChanging_) onChanging_(this);
}

void TStringList::Changed() {
    // Silent while an update is open. EndUpdate lowers its count before calling SetUpdateState, so
    // the closing Changed can reach onChange_ once for the whole batch.
    if (UpdateCount() == 0 && onChange_) onChange_(this);
}
