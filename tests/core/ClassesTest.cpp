// Ownership, free notification, dispatch, string lists, streams and resources.
#include <gtest/gtest.h>
#include <algorithm>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "core/Classes.h"
#include "core/Resources.h"

namespace {

// Shared log of each Probe's destruction and of the removal notices it hears; each test that reads
// it clears it first.
std::vector<String> events;

// Logs "free NAME" when destroyed and "NAME hears OTHER" for each opRemove notice about another
// component, then passes every notice on to TComponent so its own bookkeeping still runs.
class Probe : public TComponent {
public:
    using TComponent::TComponent;
    // The derived destructor body runs before TComponent's destructor, so "free root" is logged
    // before any of root's components are freed.
    ~Probe() override { events.push_back("free " + Name()); }
    void Notification(TComponent* c, TOperation op) override {
        if (op == opRemove && c != this) events.push_back(Name() + " hears " + c->Name());
        TComponent::Notification(c, op);
    }
};

// With a non-null owner, the owner frees the probe; with nullptr, the caller must delete it.
Probe* MakeProbe(TComponent* owner, const String& name) {
    auto* p = new Probe(owner);
    p->SetName(name);
    return p;
}

TEST(Ownership, OwnerFreesItsComponentsOnceLastFirst) {
    events.clear();
    auto* root = MakeProbe(nullptr, "root");
    MakeProbe(root, "a");
    auto* b = MakeProbe(root, "b");
    MakeProbe(b, "b1");
    // Only direct components count: b1 belongs to b, not to root.
    EXPECT_EQ(root->ComponentCount(), 2);
    delete root;
    // b goes first (last inserted); its own component b1 goes inside it; the owner hears of each.
    std::vector<String> expected{"free root", "free b", "free b1", "free a"};
    std::vector<String> frees;
    // Keeps only the "free" entries; the "hears" entries the owners log in between are dropped.
    for (auto& e : events)
        if (e.rfind("free", 0) == 0) frees.push_back(e);
    EXPECT_EQ(frees, expected);
}

TEST(Ownership, DeletingAnOwnedComponentRemovesItFromItsOwner) {
    events.clear();
    auto* root = MakeProbe(nullptr, "root");
    auto* a = MakeProbe(root, "a");
    auto* b = MakeProbe(root, "b");
    auto* c = MakeProbe(root, "c");
    // b asks to be told when a, its sibling, is destroyed; c does not ask.
    b->FreeNotification(a);
    delete a;
    EXPECT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->Components(0), b);
    EXPECT_EQ(root->FindComponent("B"), b);
    EXPECT_EQ(root->FindComponent("a"), nullptr);
    EXPECT_NE(std::find(events.begin(), events.end(), "root hears a"), events.end()) << "the owner always hears";
    EXPECT_NE(std::find(events.begin(), events.end(), "b hears a"), events.end()) << "a sibling that asked hears";
    EXPECT_EQ(std::find(events.begin(), events.end(), "c hears a"), events.end()) << "one that did not, does not";
    // Asked for between siblings, the notice goes away with the one that asked.
    c->FreeNotification(b);
    delete c;
    events.clear();
    delete b;
    EXPECT_EQ(std::find(events.begin(), events.end(), "c hears b"), events.end());
    delete root;
}

TEST(Ownership, NamesAreFoundWithoutRegardToCaseThroughRenamesAndMoves) {
    TComponent root(nullptr), other(nullptr);
    auto* x = MakeProbe(&root, "Alpha");
    EXPECT_EQ(root.FindComponent("ALPHA"), x);
    x->SetName("Beta");
    EXPECT_EQ(root.FindComponent("alpha"), nullptr);
    EXPECT_EQ(root.FindComponent("bEtA"), x);
    auto* y = MakeProbe(&root, "Alpha");  // the old name is free again
    EXPECT_EQ(root.FindComponent("Alpha"), y);
    // Moving x to other takes its name out of root's lookup and puts it in other's.
    other.InsertComponent(x);
    EXPECT_EQ(root.FindComponent("Beta"), nullptr);
    EXPECT_EQ(other.FindComponent("BETA"), x);
    x->SetName("");
    EXPECT_EQ(other.FindComponent("Beta"), nullptr);
    EXPECT_EQ(root.FindComponent(""), nullptr);
    // A component brought in under a taken name does not hide the first; the second takes over
    // when the first leaves.
    auto* z = MakeProbe(&other, "alpha");
    // Inserting z into root, where y already holds "Alpha" in another case, raises nothing, unlike
    // SetName in DuplicateNameRefused; lookup keeps returning y until y is freed.
    root.InsertComponent(z);
    EXPECT_EQ(root.FindComponent("ALPHA"), y);
    delete y;
    EXPECT_EQ(root.FindComponent("ALPHA"), z);
}

// Hundreds of names, freed in an order unrelated to their making, and a name taken three times: every
// name left stays found, every freed one is gone, and the name passes on twice.
TEST(Ownership, NamesStayFoundAcrossManyRemovals) {
    // The probes still alive at the end are freed when root goes out of scope.
    TComponent root(nullptr), other(nullptr);
    std::vector<TComponent*> made;
    for (int i = 0; i < 300; ++i) made.push_back(MakeProbe(&root, "Comp" + std::to_string(i)));
    std::vector<bool> freed(made.size());
    for (size_t k = 0; k < made.size(); k += 3) {
        // k runs over 0, 3, ..., 297, and since 7919 shares no factor with 100, i hits each
        // multiple of 3 below 300 exactly once in a scattered order: k = 3 gives 23757 % 300 = 57.
        // So 100 of the 300 probes are freed.
        size_t i = (k * 7919) % made.size();
        delete made[i];
        freed[i] = true;
    }
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(root.FindComponent("COMP" + std::to_string(i)), freed[i] ? nullptr : made[i]) << i;
    auto* first = MakeProbe(&root, "Twice");
    auto* second = MakeProbe(&other, "TWICE");
    // second and third arrive by InsertComponent under a name root already has, so they are kept
    // despite the clash; lookup passes to the next holder each time the current one is freed.
    root.InsertComponent(second);
    auto* third = MakeProbe(&other, "twice");
    root.InsertComponent(third);
    delete first;
    EXPECT_EQ(root.FindComponent("Twice"), second);
    delete second;
    EXPECT_EQ(root.FindComponent("Twice"), third);
    delete third;
    EXPECT_EQ(root.FindComponent("Twice"), nullptr);
}

TEST(Ownership, DuplicateNameRefused) {
    TComponent root(nullptr);
    MakeProbe(&root, "x");
    auto* y = MakeProbe(&root, "y");
    // Names are compared without regard to case, so "X" clashes with "x" under the same owner.
    EXPECT_THROW(y->SetName("X"), EComponentError);
}

TEST(FreeNotificationTest, ComponentsOfDifferentOwnersHearOfEachOthersDestruction) {
    events.clear();
    auto* a = MakeProbe(nullptr, "a");
    auto* b = MakeProbe(nullptr, "b");
    // Neither has an owner, so only this request makes a hear of b's destruction.
    a->FreeNotification(b);
    delete b;
    EXPECT_EQ(events, (std::vector<String>{"free b", "a hears b"}));
    events.clear();
    delete a;  // b is gone: nothing dangles
    EXPECT_EQ(events, (std::vector<String>{"free a"}));
}

TEST(FreeNotificationTest, RemovedNotificationIsNotSent) {
    events.clear();
    auto* a = MakeProbe(nullptr, "a");
    auto* b = MakeProbe(nullptr, "b");
    a->FreeNotification(b);
    a->RemoveFreeNotification(b);
    delete b;
    EXPECT_EQ(events, (std::vector<String>{"free b"}));
    delete a;
}

// A message number above WM_USER, which Base::Dispatch routes to the virtual Ping.
constexpr uint32_t MSG_PING = WM_USER + 1;

class Base : public TObject {
public:
    std::vector<String> log;
    // Routes MSG_PING to Ping and everything else to TObject::Dispatch, which for a message with
    // no handler ends in DefaultHandler, as the test shows.
    void Dispatch(TMessage& m) override {
        if (m.Msg == MSG_PING) Ping(m);
        else TObject::Dispatch(m);
    }
    void DefaultHandler(TMessage& m) override {
        log.push_back("default");
        m.Result = -1;
    }
    virtual void Ping(TMessage& m) {
        log.push_back("base");
        m.Result += 1;
    }
};

class Derived : public Base {
public:
    void Ping(TMessage& m) override {
        log.push_back("derived");
        Base::Ping(m);
        // For a Result of 0, Base::Ping makes it 1 and this line makes it 10; multiplying before
        // calling Base::Ping would give 1.
        m.Result *= 10;
    }
};

TEST(DispatchTest, DerivedHandlerCallsInheritedAndUnknownEndsInDefault) {
    Derived d;
    TMessage ping{MSG_PING, 0, 0, 0};
    d.Dispatch(ping);
    EXPECT_EQ(ping.Result, 10);
    TMessage other{WM_USER + 99, 0, 0, 0};
    d.Dispatch(other);
    EXPECT_EQ(other.Result, -1);
    EXPECT_EQ(d.log, (std::vector<String>{"derived", "base", "default"}));
}

TEST(ClassNames, DemangledAndCheckedCasts) {
    Derived d;
    // ClassName gives the demangled type name, including the anonymous namespace for classes
    // declared in one.
    EXPECT_EQ(d.ClassName(), "(anonymous namespace)::Derived");
    TComponent c(nullptr);
    EXPECT_EQ(c.ClassName(), "TComponent");
    TObject* o = &c;
    EXPECT_TRUE(o->InheritsFrom<TPersistent>());
    EXPECT_EQ(As<TComponent>(o), &c);
    // As throws EInvalidCast for an object of another class, but passes a null pointer through as
    // nullptr.
    EXPECT_THROW(As<TStringList>(o), EInvalidCast);
    EXPECT_EQ(As<TStringList>(static_cast<TObject*>(nullptr)), nullptr);
}

TEST(StringList, SortIgnoresCaseAndSortedAddFindsItsPlace) {
    TStringList list;
    list.SetText("pear\r\nApple\r\nbanana\r\napple2\r\n");
    // Sort ignores case, so "Apple" comes before "apple2" and "banana" before "pear".
    list.Sort();
    EXPECT_EQ(list.Text(), "Apple\r\napple2\r\nbanana\r\npear\r\n");
    list.SetSorted(true);
    EXPECT_EQ(list.Add("BANANA"), 2) << "a duplicate is ignored by default and reports its place";
    EXPECT_EQ(list.Count(), 4);
    // "cherry" falls between banana and pear, pushing pear from 3 to 4.
    EXPECT_EQ(list.Add("cherry"), 3);
    EXPECT_EQ(list.IndexOf("PEAR"), 4);
    EXPECT_THROW(list.Insert(0, "x"), EListError);
}

// Thousands of sorted adds with equal strings in other cases land where a search of a plain vector
// puts them: a new duplicate before its equals, across many blocks; Find gives the first equal.
TEST(StringList, SortedAddsAcrossBlocksKeepTheOrderOfAPlainSearch) {
    TStringList list;
    list.SetSorted(true);
    list.SetDuplicates(dupAccept);
    std::vector<String> plain;
    // lower_bound with this comparison gives the first place not before s, which lies before any
    // equals already there; the sorted list must return the same index.
    auto before = [](const String& a, const String& b) { return AnsiCompareText(a, b) < 0; };
    for (int i = 0; i < 3000; ++i) {
        // The number cycles through 0 to 400 and the letter alternates case, so many strings
        // differ only in case and compare equal: i = 0 gives "Item 0A", and i = 1 gives "Item
        // 300a", since 7919 % 401 = 300. The resize on the next line cuts off the "#" part.
        String s = "Item " + std::to_string((i * 7919) % 401) + ((i & 1) ? "a" : "A") + "#" + std::to_string(i);
        s.resize(s.find('#'));
        int at = list.Add(s);
        auto where = std::lower_bound(plain.begin(), plain.end(), s, before);
        EXPECT_EQ(at, where - plain.begin()) << s;
        plain.insert(where, s);
    }
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(list[int(i)], plain[i]) << i;
    int index = -1;
    EXPECT_TRUE(list.Find("ITEM 200A", index));
    EXPECT_EQ(index, std::lower_bound(plain.begin(), plain.end(), "ITEM 200A", before) - plain.begin())
        << "the first of its equals";
    // The number never exceeds 400, so "Item 2000" is absent.
    EXPECT_FALSE(list.Find("Item 2000", index));
}

// Inserting and deleting anywhere, across the splitting and emptying of blocks, keeps the order a
// plain vector has.
TEST(BlockVectorTest, InsertsAndDeletesAnywhereLikeAVector) {
    TBlockVector<int> blocks;
    std::vector<int> plain;
    uint32_t seed = 7;
    auto next = [&](size_t bound) {
        // A fixed linear congruential generator, so each run makes the same sequence; the shift
        // drops the low bits, which repeat with short periods.
        seed = seed * 1103515245u + 12345u;
        return size_t(seed >> 8) % bound;
    };
    for (int round = 0; round < 6000; ++round) {
        // For the first 4000 rounds three steps in four insert, after that only one in four, so
        // the container grows and then shrinks, going through both splitting and emptying of
        // blocks.
        bool grow = round < 4000 ? next(4) != 0 : next(4) == 0;
        if (grow || plain.empty()) {
            // Every fifth round appends at the end; other inserts pick any position from 0 to the
            // size, inclusive.
            size_t at = round % 5 == 0 ? plain.size() : next(plain.size() + 1);
            blocks.insert(at, round);
            plain.insert(plain.begin() + ptrdiff_t(at), round);
        } else {
            size_t at = next(plain.size());
            blocks.erase(at);
            plain.erase(plain.begin() + ptrdiff_t(at));
        }
        ASSERT_EQ(blocks.size(), plain.size());
    }
    std::vector<int> seen;
    blocks.ForEach([&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, plain);
    for (size_t i = 0; i < plain.size(); i += 97) EXPECT_EQ(blocks[i], plain[i]) << i;
    while (!plain.empty()) blocks.erase(0), plain.erase(plain.begin());
    EXPECT_TRUE(blocks.empty());
    blocks.push_back(1);
    EXPECT_EQ(blocks[0], 1);
}

TEST(StringList, IndexErrorsAndChangeEvents) {
    TStringList list;
    int changes = 0;
    list.SetOnChange([&](TObject*) { ++changes; });
    list.Add("a");
    list.BeginUpdate();
    list.Add("b");
    list.Add("c");
    list.EndUpdate();
    // One change for Add("a"), and one for the two adds made between BeginUpdate and EndUpdate.
    EXPECT_EQ(changes, 2);
    try {
        list.Strings(3);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (3)");
    }
    list.Delete(0);
    EXPECT_EQ(list.CommaText(), "b,c");
    // Quoted items may hold spaces, and a doubled quote inside quotes reads as one quote.
    list.SetCommaText("\"x y\",z,\"q\"\"\"");
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], "x y");
    EXPECT_EQ(list[2], "q\"");
    // Values finds what SetValues stored, with the name compared without regard to case.
    list.SetValues("key", "v");
    EXPECT_EQ(list.Values("KEY"), "v");
}

TEST(StringList, TextSplitsEveryLineEnding) {
    TStringList list;
    list.SetText("a\nb\r\nc\rd");
    EXPECT_EQ(list.Count(), 4);
    // Every line, the last included, comes back ended by "\r\n", whatever ending it had.
    EXPECT_EQ(list.Text(), "a\r\nb\r\nc\r\nd\r\n");
}

TEST(Streams, FileRoundTripAndErrors) {
    auto dir = std::filesystem::temp_directory_path() / ("ka_core_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    String path = (dir / "lines.txt").string();
    TStringList out;
    out.Add("one");
    out.Add("two");
    out.SaveToFile(path);
    TStringList in;
    in.LoadFromFile(path);
    EXPECT_TRUE(in.Equals(&out));
    try {
        TFileStream f((dir / "missing").string(), fmOpenRead);
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file " + (dir / "missing").string());
    }
    EXPECT_THROW(TFileStream((dir / "no" / "such").string(), fmCreate), EFCreateError);
    std::filesystem::remove_all(dir);
}

TEST(Streams, MemoryStreamCopyAndReadPastEnd) {
    TMemoryStream a;
    a.WriteString("hello world");
    TMemoryStream b;
    // A count of 0 copies the whole source, so all 11 bytes arrive and "world" is read at offset
    // 6.
    b.CopyFrom(&a, 0);
    b.SetPosition(6);
    EXPECT_EQ(b.ReadString(5), "world");
    char c;
    // At the end, Read quietly returns 0 bytes, while ReadBuffer, which needs the full count,
    // throws EReadError.
    EXPECT_EQ(b.Read(&c, 1), 0);
    EXPECT_THROW(b.ReadBuffer(&c, 1), EReadError);
}

TEST(ResourcesTest, EmbeddedResourceFoundByNameWithoutRegardToCase) {
    // Asked for here as "greeting" and in the next test as "GREETING"; both find the same
    // resource.
    TResourceStream s(HInstance, "greeting", RT_RCDATA);
    EXPECT_EQ(s.ReadString(int32_t(s.Size())), "hello resource");
    EXPECT_THROW(s.Write("x", 1), EWriteError);
}

TEST(ResourcesTest, SaveToFileWritesTheBytesReplacingAnyFile) {
    String path = std::filesystem::temp_directory_path().string() + "/ka-resource-" + std::to_string(getpid());
    { std::ofstream(path) << "an older and longer content"; }
    TResourceStream(HInstance, "GREETING", RT_RCDATA).SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "hello resource");
    std::remove(path.c_str());
    EXPECT_THROW(TResourceStream(HInstance, "GREETING", RT_RCDATA).SaveToFile("/no/such/folder/file"), EFCreateError);
}

TEST(ResourcesTest, MissingResourceRaisesWithItsName) {
    try {
        TResourceStream s(HInstance, "NOSUCH", RT_BITMAP);
        FAIL();
    } catch (const EResNotFound& e) {
        EXPECT_EQ(e.Message(), "Resource NOSUCH not found");
    }
    EXPECT_EQ(FindResourceData("GREETING", RT_BITMAP), nullptr) << "the type is part of the name";
}

}  // namespace
