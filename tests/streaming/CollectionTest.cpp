// Collections: order, identity, notifications and batched updates.
#include <gtest/gtest.h>
#include "TestComponents.h"

namespace {

// IDs follow creation order, not position. c is inserted at index 0 but still gets ID 2. After c
// is deleted the next ID is 3, and looking up 2 finds nothing.
TEST(CollectionTest, ItemsKeepOrderAndUniqueIds) {
    TTestItems items;
    TTestItem* a = items.Add();
    TTestItem* b = items.Add();
    auto* c = static_cast<TTestItem*>(items.Insert(0));
    EXPECT_EQ(c->Index(), 0);
    EXPECT_EQ(b->Index(), 2);
    EXPECT_EQ(std::vector<int>({a->ID(), b->ID(), c->ID()}), std::vector<int>({0, 1, 2}));
    items.Delete(0);
    EXPECT_EQ(items.Add()->ID(), 3) << "IDs are never reused";
    EXPECT_EQ(items.FindItemID(1), b);
    EXPECT_EQ(items.FindItemID(2), nullptr);
    // Moving b to index 0 shifts a to index 1. Indexes 5 and 9 are beyond the count and must raise
    // list errors.
    b->SetIndex(0);
    EXPECT_EQ(items.Items(0), b);
    EXPECT_EQ(a->Index(), 1);
    EXPECT_THROW(items.Items(5), EListError);
    EXPECT_THROW(items.Insert(9), EListError);
    // The count drops from 3 to 2, and the slot a held now holds another item.
    delete a;  // an item freed on its own leaves its collection
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(a == items.Items(1), false);
}

// A delete notifies cnDeleting and then cnExtracting for the same item, after the cnAdded from its
// creation.
TEST(CollectionTest, NotificationsAndBatchedUpdates) {
    TTestItems items;
    TTestItem* a = items.Add();
    items.Delete(0);
    using N = std::pair<TCollectionItem*, TCollectionNotification>;
    EXPECT_EQ(items.notes, (std::vector<N>{{a, cnAdded}, {a, cnDeleting}, {a, cnExtracting}}));

    items.updates.clear();
    TTestItem* b = items.Add();
    b->SetWidth(7);
    // nullptr stands for a change to the whole collection, as from adding. A changed property of
    // one item reports that item.
    EXPECT_EQ(items.updates, (std::vector<TCollectionItem*>{nullptr, b})) << "added, then one item changed";

    items.updates.clear();
    // Between BeginUpdate and EndUpdate no update is reported, even for an add, a caption change
    // and a clear. EndUpdate then reports a single collection-wide one.
    items.BeginUpdate();
    items.Add()->SetCaption("x");
    items.Clear();
    EXPECT_TRUE(items.updates.empty());
    items.EndUpdate();
    EXPECT_EQ(items.updates, (std::vector<TCollectionItem*>{nullptr})) << "one update for the whole batch";
}

TEST(CollectionTest, AssignCopiesEveryItem) {
    TTestItems from, to;
    from.Add()->SetCaption("one");
    from.Add()->SetWidth(9);
    to.Add()->SetCaption("old");
    to.updates.clear();
    // Assign drops the target's "old" item, copies every property of each source item, and reports
    // one collection-wide update. A string list is not a collection, so assigning from it raises
    // EConvertError.
    to.Assign(&from);
    ASSERT_EQ(to.Count(), 2);
    EXPECT_EQ(to.Items(0)->Caption(), "one");
    EXPECT_EQ(to.Items(1)->Width(), 9);
    EXPECT_EQ(to.updates, (std::vector<TCollectionItem*>{nullptr}));
    TStringList strings;
    EXPECT_THROW(to.Assign(&strings), EConvertError);
}

}  // namespace
