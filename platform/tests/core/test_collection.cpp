/*
 * Checks that a collection owns its items: it frees them with itself, hands them out on request,
 * and keeps each item's pointer to its collection right through moves, copies and reads.
 * LiveCounter::Live is shared by the counted classes, so the ownership tests compare it with a
 * value taken at their start, not with zero. Streaming tests go through SaveObjectToBlob and back,
 * where the class of each item is found by its registered identifier or by the item class of the
 * receiving collection. The remaining tests cover what must be refused, and that a refusal leaves
 * the collection as it was.
 */
#include <gtest/gtest.h>

#include "core_test_classes.h"
#include "platform/core/collection.h"

namespace test_collection {

using namespace platform;
using coretest::LiveCounter;
using coretest::TOtherItem;
using coretest::TPlanItem;
using coretest::TPlanJob;
using coretest::TPlanNoteItem;

namespace {

// A row that holds its detail rows (a collection is itself an item).
class TTestRow : public TQELCollection, public LiveCounter {
public:
    K8_CLASS(TTestRow, 0x7F000050);
    // The item class is the row class itself, so Add<TTestRow>() can nest rows to any depth.
    K8_ITEM_CLASS(TTestRow);
    int32_t Value = 0;
    void DefineRecord(IQELFilter& f) override {
        TQELCollection::DefineRecord(f);
        f.DefineField(Value);
    }
};

// Items of a class nobody registered.
class TLocalItem : public TQELCollectionItem {
public:
    K8_CLASS(TLocalItem, 0x7F000051);
    std::string Text;
    void DefineRecord(IQELFilter& f) override { f.DefineField(Text); }
};

// The cast is unchecked, so use this only on collections that hold nothing but TPlanItem or
// classes derived from it.
std::vector<std::string> Codes(const TQELCollection& c) {
    std::vector<std::string> codes;
    for (TQELBase* item : c) codes.push_back(static_cast<TPlanItem*>(item)->Data.Kmbm);
    return codes;
}

}  // namespace

// Registration lets the reader create nested rows from the identifier in the stream.
K8_REGISTER_CLASSES(TTestRow);

TEST(CollectionOwnership, FreesItsItems) {
    int before = LiveCounter::Live;
    {
        TPlanJob job;
        job.AddItem("a", 1);
        job.AddItem("b", 2);
        EXPECT_EQ(LiveCounter::Live, before + 2);
    }
    EXPECT_EQ(LiveCounter::Live, before);
}

TEST(CollectionOwnership, DeleteRemoveExtractAndRelease) {
    // Delete and Remove free the item, while Extract and ReleaseAll pass ownership to the caller.
    // The live count therefore falls from 4 to 2 over the first two and then stays at 2 until the
    // returned pointers are dropped.
    int before = LiveCounter::Live;
    TPlanJob job;
    for (const char* c : {"a", "b", "c", "d"}) job.AddItem(c, 0);
    job.Delete(1);
    EXPECT_EQ(Codes(job), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(LiveCounter::Live, before + 3);
    // After "b" is gone the list is a, c, d, so index 2 is "d". Removing null is no error and just
    // answers false.
    EXPECT_TRUE(job.Remove(job.Items(2)));
    EXPECT_FALSE(job.Remove(nullptr));
    EXPECT_EQ(LiveCounter::Live, before + 2);

    std::unique_ptr<TQELBase> kept = job.Extract(0);
    EXPECT_EQ(kept->Collection(), nullptr);
    EXPECT_EQ(Codes(job), (std::vector<std::string>{"c"}));
    EXPECT_EQ(LiveCounter::Live, before + 2);

    auto released = job.ReleaseAll();
    EXPECT_EQ(job.Count(), 0);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0]->Collection(), nullptr);
    released.clear();
    // "c" went with released and "a" goes here; only now is the count back at its start.
    kept.reset();
    EXPECT_EQ(LiveCounter::Live, before);
}

TEST(CollectionOwnership, DestroyingAnItemTakesItOut) {
    TPlanJob job;
    job.AddItem("a", 0);
    TQELBase* b = &job.AddItem("b", 0);
    job.AddItem("c", 0);
    // The item must take itself out of its collection while being destroyed, or the job would free
    // it a second time at the end of the test.
    delete b;
    EXPECT_EQ(Codes(job), (std::vector<std::string>{"a", "c"}));
}

TEST(CollectionOwnership, InsertMoveIndexOf) {
    TPlanJob job;
    job.AddItem("a", 0);
    job.AddItem("c", 0);
    auto b = std::make_unique<TPlanItem>();
    b->Data.Kmbm = "b";
    TQELBase& inserted = job.Insert(1, std::move(b));
    EXPECT_EQ(Codes(job), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(job.IndexOf(&inserted), 1);
    EXPECT_EQ(static_cast<TPlanItem&>(inserted).Index(), 1);
    // The target is the index the item has afterwards: moving 0 to 2 turns a, b, c into b, c, a,
    // and moving 2 to 0 undoes it.
    job.Move(0, 2);
    EXPECT_EQ(Codes(job), (std::vector<std::string>{"b", "c", "a"}));
    job.Move(2, 0);
    EXPECT_EQ(Codes(job), (std::vector<std::string>{"a", "b", "c"}));
    // An item without a collection has index -1, and looking for it gives -1 instead of raising.
    TPlanItem loose;
    EXPECT_EQ(job.IndexOf(&loose), -1);
    EXPECT_EQ(loose.Index(), -1);
}

TEST(CollectionOwnership, OutOfRangeIndexesRaise) {
    TPlanJob job;
    job.AddItem("a", 0);
    EXPECT_THROW(job.Items(1), EQELException);
    EXPECT_THROW(job.Items(-1), EQELException);
    EXPECT_THROW(job.Delete(5), EQELException);
    EXPECT_THROW(job.Insert(3, std::make_unique<TPlanItem>()), EQELException);
    // Index 0 exists but holds a plain TPlanItem, so here the wrong class raises, not the index.
    EXPECT_THROW(job.ItemAs<TPlanNoteItem>(0), EQELException);
    EXPECT_EQ(job.Count(), 1);
}

TEST(CollectionOwnership, ValidateItemRefusesOtherClasses) {
    TPlanJob job;
    EXPECT_THROW(job.Add(std::make_unique<TOtherItem>()), EQELException);
    EXPECT_NO_THROW(job.Add(std::make_unique<TPlanNoteItem>()));  // derived from the item class
    EXPECT_THROW(job.Add(nullptr), EQELException);
    EXPECT_EQ(job.Count(), 1);
    TQELCollection anything;  // no item class: accepts every object, creates none
    EXPECT_NO_THROW(anything.Add(std::make_unique<TOtherItem>()));
    EXPECT_THROW(anything.Add(), EQELException);
}

TEST(CollectionOwnership, SetCollectionMovesTheItem) {
    TPlanJob from, to;
    from.AddItem("a", 0);
    auto& b = from.AddItem("b", 0);
    to.AddItem("x", 0);
    // The moved item goes to the end of the new collection, and the old one closes the gap.
    b.SetCollection(to);
    EXPECT_EQ(Codes(from), (std::vector<std::string>{"a"}));
    EXPECT_EQ(Codes(to), (std::vector<std::string>{"x", "b"}));
    EXPECT_EQ(b.Collection(), &to);

    TQELCollectionOf<TOtherItem> others;
    // The target accepts only its own item class, so a move is validated just like an Add.
    EXPECT_THROW(b.SetCollection(others), EQELException);
    TPlanItem loose;
    // This item is a local variable that no collection owns. If it were taken in, the collection
    // would later free memory that was never allocated for it.
    EXPECT_THROW(loose.SetCollection(to), EQELException);
}

TEST(CollectionOwnership, NoCollectionInsideItself) {
    TTestRow root;
    auto& child = root.Add<TTestRow>();
    auto& grandChild = child.Add<TTestRow>();
    // Moving a row under its own descendant would make a ring that owns itself, cut off from root
    // and never freed.
    EXPECT_THROW(child.SetCollection(grandChild), EQELException);
    auto orphan = root.Extract(0);  // child, with grandChild
    // The same ring attempted through Add: the extracted child still owns grandChild, so the check
    // has to look up the chain of owners and not just at the direct parent.
    EXPECT_THROW(grandChild.Add(std::move(orphan)), EQELException);
}

TEST(CollectionNesting, RowsWithDetailRowsStreamAndKeepTheirOwners) {
    int before = LiveCounter::Live;
    {
        // Values tell level and position: the head is 1, its details 10 to 12, and their single
        // rows 100 to 102.
        TTestRow head;
        head.Value = 1;
        for (int i = 0; i < 3; ++i) {
            auto& detail = head.Add<TTestRow>();
            detail.Value = 10 + i;
            detail.Add<TTestRow>().Value = 100 + i;
        }
        auto back = LoadObjectFromBlobAs<TTestRow>(SaveObjectToBlob(head));
        EXPECT_EQ(back->Value, 1);
        ASSERT_EQ(back->Count(), 3);
        for (int i = 0; i < 3; ++i) {
            auto& detail = back->ItemAs<TTestRow>(i);
            EXPECT_EQ(detail.Value, 10 + i);
            // The owner pointers must lead to the newly read objects at both levels, not to those
            // that were saved.
            EXPECT_EQ(detail.Collection(), back.get());
            ASSERT_EQ(detail.Count(), 1);
            EXPECT_EQ(detail.ItemAs<TTestRow>(0).Value, 100 + i);
            EXPECT_EQ(detail.Items(0)->Collection(), &detail);
        }
    }
    EXPECT_EQ(LiveCounter::Live, before);
}

TEST(CollectionStream, ItemsOfRegisteredSubclassesAreCreatedByIdentifier) {
    TPlanJob job;
    job.AddItem("plain", 0);
    auto& note = job.Add<TPlanNoteItem>();
    note.Note = "备注";
    auto back = LoadObjectFromBlobAs<TPlanJob>(SaveObjectToBlob(job));
    ASSERT_EQ(back->Count(), 2);
    const auto& first = *back->Items(0);
    // Compares the exact class, since ItemAs<TPlanItem> would also accept a note item.
    EXPECT_EQ(typeid(first), typeid(TPlanItem));
    EXPECT_EQ(back->ItemAs<TPlanNoteItem>(1).Note, "备注");
}

// A long item among the first ones written (a long statement before many
// short ones) does not make the writer reserve as if every item were long.
TEST(CollectionStream, ALongFirstItemDoesNotInflateTheRoomMadeForTheRest) {
    TPlanJob job;
    job.AddItem(std::string(1 << 20, 'x'), 0);
    for (int i = 0; i < 2000; ++i) job.AddItem("k" + std::to_string(i), i);
    const TQELBlob blob = SaveObjectToBlob(job);
    // The blob holds one item of 1 MiB and 2000 items of a few bytes. Room reckoned by the first
    // item would come to about 2 GiB, far over four times the size.
    EXPECT_LT(blob.capacity(), 4 * blob.size()) << "the rest reckoned by the short items";
    auto back = LoadObjectFromBlobAs<TPlanJob>(blob);
    ASSERT_EQ(back->Count(), 2001);
    EXPECT_EQ(back->ItemAs<TPlanItem>(0).Data.Kmbm.size(), size_t(1) << 20);
    EXPECT_EQ(back->ItemAs<TPlanItem>(2000).Data.Kmbm, "k1999");
}

TEST(CollectionStream, UnregisteredItemClassComesFromCreateItem) {
    // The item class of the receiving list is known at compile time, so it can create the items
    // although their identifier is not registered.
    TQELCollectionOf<TLocalItem> list;
    list.Add().Text = "one";
    list.Add().Text = "two";
    TQELCollectionOf<TLocalItem> back;
    LoadObjectFromBlob(SaveObjectToBlob(list), back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back[1].Text, "two");
}

TEST(CollectionStream, UnknownOrRefusedItemClassIsAStreamError) {
    TQELCollectionOf<TLocalItem> list;
    list.Add().Text = "x";
    TQELCollectionOf<TPlanItem> plans;  // TLocalItem is neither its item class nor registered
    EXPECT_THROW(LoadObjectFromBlob(SaveObjectToBlob(list), plans), EStreamError);

    TQELCollection any;
    any.Add(std::make_unique<TOtherItem>());  // registered, but not a plan item
    // Here the item can be created, but the receiving collection refuses it. Both causes must
    // surface as EStreamError, so callers reading a blob have one type to catch.
    EXPECT_THROW(LoadObjectFromBlob(SaveObjectToBlob(any), plans), EStreamError);
}

TEST(CollectionStream, ReadingReplacesThePresentItems) {
    TPlanJob job;
    job.AddItem("new", 0);
    TPlanJob target;
    target.AddItem("old1", 0);
    target.AddItem("old2", 0);
    LoadObjectFromBlob(SaveObjectToBlob(job), target);
    EXPECT_EQ(Codes(target), (std::vector<std::string>{"new"}));
}

TEST(CollectionAssign, AssignSelfAndSubCopiesDeeply) {
    TTestRow head;
    head.Value = 1;
    head.Add<TTestRow>().Add<TTestRow>().Value = 3;
    TTestRow copy;
    copy.Add<TTestRow>().Value = 99;  // replaced
    copy.AssignSelfAndSub(head);
    EXPECT_EQ(copy.Value, 1);
    ASSERT_EQ(copy.Count(), 1);
    auto& deep = copy.ItemAs<TTestRow>(0).ItemAs<TTestRow>(0);
    EXPECT_EQ(deep.Value, 3);
    // Changing the copy two levels down must not reach the source, which proves that no nested row
    // is shared.
    deep.Value = 4;
    EXPECT_EQ(head.ItemAs<TTestRow>(0).ItemAs<TTestRow>(0).Value, 3);

    TTestRow recordOnly;
    // Assign copies the row's own fields and leaves the items out; AssignSelfAndSub is needed for
    // both.
    recordOnly.Assign(head);
    EXPECT_EQ(recordOnly.Value, 1);
    EXPECT_EQ(recordOnly.Count(), 0);
}

TEST(CollectionAssign, RefusedCopyLeavesTheItemsAsTheyWere) {
    TQELCollection any;
    any.Add(std::make_unique<TPlanItem>());
    // The refused item comes second, so a copy that replaced items one by one would already have
    // lost "mine" when it failed.
    any.Add(std::make_unique<TOtherItem>());
    TQELCollectionOf<TPlanItem> plans;
    plans.Add().Data.Kmbm = "mine";
    EXPECT_THROW(plans.AssignSelfAndSub(any), EQELException);
    ASSERT_EQ(plans.Count(), 1);
    EXPECT_EQ(plans[0].Data.Kmbm, "mine");
}

TEST(CollectionTyped, TypedAccessAndClearData) {
    TQELCollectionOf<TPlanItem> rows;
    rows.Add().Data.Kmbm = "a";
    auto note = std::make_unique<TPlanNoteItem>();
    // A derived item is accepted, and the typed accessors return it as the item class without a
    // cast.
    rows.Add(std::move(note));
    EXPECT_EQ(rows.Items(0).Data.Kmbm, "a");
    EXPECT_EQ(rows[1].Index(), 1);
    rows.ClearData();
    EXPECT_TRUE(rows.IsEmpty());
}

}  // namespace test_collection
