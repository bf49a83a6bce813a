// Collections: owned, ordered lists of persistent items, such as list-view columns and items.
#pragma once
#include <vector>
#include "core/Classes.h"

class TCollection;

// One item of a collection.
class TCollectionItem : public TPersistent {
public:
    explicit TCollectionItem(TCollection* collection);
    ~TCollectionItem() override;

    TCollection* Collection() const { return collection_; }
    // Moves the item to another collection (nullptr: none), at its end.
    void SetCollection(TCollection* collection);
    int Index() const;
    void SetIndex(int index);
    // Unique within the collection for its lifetime, never reused.
    int ID() const { return id_; }
    virtual String DisplayName() const;
    virtual void SetDisplayName(const String& name);

protected:
    // Tells the collection this item, or with allItems every item, changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* collection_ = nullptr;
    int id_ = 0;
};

// Creates an item of the collection's item class inside collection.
using TCollectionItemClass = TCollectionItem* (*)(TCollection* collection);
template <class T>
TCollectionItem* NewCollectionItem(TCollection* collection) {
    return new T(collection);
}

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// An owned list of items of one class, stored in form files as a collection.
class TCollection : public TPersistent {
public:
    explicit TCollection(TCollectionItemClass itemClass, TPersistent* owner = nullptr);
    ~TCollection() override;

    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    void Delete(int index);
    void Clear();
    int Count() const { return int(items_.size()); }
    TCollectionItem* Items(int index) const;
    // Copies value into the item at index.
    void SetItems(int index, TCollectionItem* value);
    TCollectionItem* FindItemID(int id) const;
    TPersistent* Owner() const { return owner_; }

    // Update runs once, for every item, when the outermost EndUpdate closes.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    void Assign(TPersistent* source) override;

protected:
    // Called after item changed, or with nullptr after the collection or every item changed.
    virtual void Update(TCollectionItem*) {}
    virtual void Notify(TCollectionItem*, TCollectionNotification) {}
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item);
    void RemoveItem(TCollectionItem* item);

    TCollectionItemClass itemClass_;
    TPersistent* owner_;
    std::vector<TCollectionItem*> items_;
    int nextId_ = 0;
    int updateCount_ = 0;
};
