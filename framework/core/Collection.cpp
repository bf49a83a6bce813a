// Collections and their items.
#include "core/Collection.h"

#include <algorithm>
#include "core/TypInfo.h"

// ---- TCollectionItem -------------------------------------------------------------------------

TCollectionItem::TCollectionItem(TCollection* collection) { SetCollection(collection); }

// Destroying an item takes it out of its collection through SetCollection(nullptr), so the
// collection's list never holds a freed pointer and its Notify sees cnExtracting.
TCollectionItem::~TCollectionItem() { SetCollection(nullptr); }

// Moving an item removes it from the old collection first (RemoveItem clears collection_) and then
// appends it to the new one, where InsertItem gives it a fresh ID from that collection's counter.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == collection_) return;
    if (collection_) collection_->RemoveItem(this);
    if (collection) collection->InsertItem(this);
}

// Uses a linear search of the owner's list; -1 when the item has no collection.
int TCollectionItem::Index() const {
    if (!collection_) return -1;
    auto& items = collection_->items_;
    return int(std::find(items.begin(), items.end(), this) - items.begin());
}

// Erases the item and reinserts it, so the other items shift. Example: [A,B,C] with A moved to 2
// becomes [B,C] and then [B,C,A]. An index outside 0..Count-1 goes to ListIndexError before the
// list is touched.
void TCollectionItem::SetIndex(int index) {
    int current = Index();
    if (current < 0 || index == current) return;
    auto& items = collection_->items_;
    if (index < 0 || index >= int(items.size())) ListIndexError(index);
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    // Every index may have shifted, so the change is reported for all items rather than this one.
    Changed(true);
}

String TCollectionItem::DisplayName() const { return PublishedClassName(this); }

// The name is ignored; only a change of this item is reported.
void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

// While an update is open nothing is sent; the closing EndUpdate reports a change of every item
// instead.
void TCollectionItem::Changed(bool allItems) {
    if (collection_ && collection_->updateCount_ == 0) collection_->Update(allItems ? nullptr : this);
}

// ---- TCollection -----------------------------------------------------------------------------

namespace {
// Runs change inside one update, so Update runs once at its end, also when change raises.
template <class F>
void Batch(TCollection& collection, F change) {
    // Opening the update first keeps the Update calls that change would trigger held back until
    // the end.
    collection.BeginUpdate();
    try {
        change();
    } catch (...) {
        // Closes the update before rethrowing, so a failed change does not leave the count raised
        // and further updates blocked.
        collection.EndUpdate();
        throw;
    }
    collection.EndUpdate();
}
}  // namespace

TCollection::TCollection(TCollectionItemClass itemClass, TPersistent* owner) : itemClass_(itemClass), owner_(owner) {}

// Deletes from the back; each item's destructor removes itself from items_, which shrinks the
// vector until the loop ends.
TCollection::~TCollection() {
    // The derived collection is gone: no more Update or Notify calls reach it.
    updateCount_ = 1;
    while (!items_.empty()) delete items_.back();
}

// The item's constructor joins this collection through SetCollection, so the new item is already
// at the end of items_ and has its ID.
TCollectionItem* TCollection::Add() { return itemClass_(this); }

// Index may equal Count, which appends. The item is created at the end and then moved to index.
TCollectionItem* TCollection::Insert(int index) {
    if (index < 0 || index > Count()) ListIndexError(index);
    TCollectionItem* item = Add();
    item->SetIndex(index);
    return item;
}

void TCollection::Delete(int index) {
    TCollectionItem* item = Items(index);
    // Sends cnDeleting before the delete, whose destructor then sends cnExtracting, so a handler
    // sees both while the item is still listed.
    Notify(item, cnDeleting);
    delete item;
}

void TCollection::Clear() {
    if (items_.empty()) return;
    // One batch means one Update for the whole clear instead of one per deleted item.
    Batch(*this, [this] {
        while (!items_.empty()) Delete(Count() - 1);
    });
}

TCollectionItem* TCollection::Items(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return items_[size_t(index)];
}

void TCollection::SetItems(int index, TCollectionItem* value) { Items(index)->Assign(value); }

// Linear search; nullptr when no item has that ID.
TCollectionItem* TCollection::FindItemID(int id) const {
    auto it = std::find_if(items_.begin(), items_.end(), [id](TCollectionItem* item) { return item->id_ == id; });
    return it == items_.end() ? nullptr : *it;
}

void TCollection::EndUpdate() {
    // Only the outermost EndUpdate, bringing the count back to zero, reports the change.
    if (--updateCount_ == 0) Changed();
}

void TCollection::Changed() {
    if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Assign(TPersistent* source) {
    // A source that is not a collection goes to the base class's Assign.
    auto* other = dynamic_cast<TCollection*>(source);
    if (!other) return TPersistent::Assign(source);
    // The copies are new items, so they get new IDs rather than the source's.
    Batch(*this, [&] {
        Clear();
        for (TCollectionItem* item : other->items_) Add()->Assign(item);
    });
}

void TCollection::InsertItem(TCollectionItem* item) {
    // The item is listed and given its ID before Notify runs, so the handler can find it by index
    // or ID.
    items_.push_back(item);
    item->collection_ = this;
    item->id_ = nextId_++;
    Notify(item, cnAdded);
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    // Notifies before erasing, so the handler still sees the item at its index.
    Notify(item, cnExtracting);
    items_.erase(std::find(items_.begin(), items_.end(), item));
    item->collection_ = nullptr;
    Changed();
}

namespace {
// Runs during static initialization, so both classes are registered before main.
const bool registeredCollection = RegisterClass<TCollection, TPersistent>().Done() && RegisterClass<TCollectionItem, TPersistent>().Done();
}
