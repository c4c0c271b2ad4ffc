/*
 * Exercises registries that map a numeric key to a class, create its objects, describe it and
 * answer questions about its bases. Most cases build a fresh registry over a small shape family
 * declared here, so what one test registers never reaches the next. A helper makes entries that
 * claim another size or identifier; they drive the cases where registration is refused and those
 * where two registries are compared for conflicts. The last group uses the shared registries
 * filled by other units, so each registration there is paired with its removal.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include <fmt/format.h>

#include "core_test_classes.h"
#include "platform/core/registry.h"

namespace test_registry {

using namespace platform;

namespace {

// A small class family of its own, in a registry of its own.
class TShape {
public:
    // Makes the family polymorphic: typeid and dynamic_cast can then see the real class behind a
    // TShape pointer, and an object can be deleted through its base.
    virtual ~TShape() = default;
    virtual int Corners() const = 0;
};
// Each concrete or abstract shape repeats this macro, because inherited constants would otherwise
// stand in: TMarkedSquare without it would carry the 0x7F100002 of TSquare. #T keeps just the
// argument as written, so two classes in different namespaces can both be named "TSquare".
#define SHAPE_CLASS(T, ID, V)                          \
    using K8Self = T;                                  \
    static constexpr ClassID K8ClassID = ID;           \
    static constexpr int32_t K8ClassVersion = V;       \
    static constexpr const char* K8ClassName = #T;

class TPolygon : public TShape {
public:
    SHAPE_CLASS(TPolygon, 0x7F100001, 0)
    virtual int Corners() const override = 0;  // abstract: registered, not creatable
};
// The version is 3 and not 0, so a lookup that ignored the version would be noticed.
class TSquare : public TPolygon {
public:
    SHAPE_CLASS(TSquare, 0x7F100002, 3)
    int Corners() const override { return 4; }
};
// Not a TShape and not registered in the tests, so a question about it can be answered from type
// information alone.
class TMarker {
public:
    virtual ~TMarker() = default;
};
// TMarker stands first, so TShape is reached through the second base and conversions between the
// two must adjust the pointer on the usual ABIs.
class TMarkedSquare : public TMarker, public TSquare {  // multiple bases
public:
    SHAPE_CLASS(TMarkedSquare, 0x7F100003, 0)
};
class TCircle : public TShape {
public:
    SHAPE_CLASS(TCircle, 0x7F100004, 0)
    int Corners() const override { return 0; }
};
// Returns -1 where TCircle returns 0, which shows which of the two an identifier really created.
class TOtherCircle : public TShape {
public:
    SHAPE_CLASS(TOtherCircle, 0x7F100004, 0)  // same identifier as TCircle
    int Corners() const override { return -1; }
};

// Another class of the short name TSquare, in a namespace of its own.
namespace elsewhere {
class TSquare : public TShape {
public:
    SHAPE_CLASS(TSquare, 0x7F100005, 0)
    int Corners() const override { return 4; }
};
}  // namespace elsewhere

// The entry of T as a unit that saw another definition of T makes it.
template <class T>
RegistryEntry OtherDefinition(size_t extraBytes, ClassID id = T::K8ClassID) {
    RegistryEntry e = ClassRegistry<TShape>::EntryOf<T>(id);
    // Only the claimed size changes; the rest still comes from the real T.
    // OtherDefinition<TCircle>(8) claims sizeof(TCircle) + 8 bytes.
    e.Info.Size += extraBytes;
    // The argument of EntryOf sets the key and leaves the class identifier as it was, so the
    // identifier is changed here to agree with the key.
    e.Info.ID = id;
    return e;
}

}  // namespace

TEST(RegistryCore, CreatesAndDescribesByIdentifier) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TSquare>();
    reg.Register<TCircle>();
    auto square = reg.Create(0x7F100002);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->Corners(), 4);
    EXPECT_EQ(reg.NameOf(0x7F100002), "TSquare");
    // An unknown identifier gives an empty name, not an exception.
    EXPECT_EQ(reg.NameOf(0x7F100099), "");
    // Names are matched without regard to case.
    ASSERT_TRUE(reg.FindByName("tcircle"));
    EXPECT_EQ(reg.FindByName("tcircle")->ID, 0x7F100004u);
    EXPECT_EQ(reg.KeyOf(typeid(TCircle)), 0x7F100004u);
    EXPECT_EQ(reg.Count(), 2u);
    auto entries = reg.Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].Key, 0x7F100002u);  // ordered by key
}

TEST(RegistryCore, LooksUpByIdentifierAndVersion) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TSquare>();
    EXPECT_TRUE(reg.Find(0x7F100002, 3));
    // The version must match exactly; asking for 2 does not find a class registered with version
    // 3.
    EXPECT_FALSE(reg.Find(0x7F100002, 2));
    EXPECT_EQ(reg.Find(0x7F100002)->Version, 3);
}

TEST(RegistryCore, UnknownOrAbstractClassesAreNotCreated) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TPolygon>();
    // TryCreate answers null both for a class that is known but abstract and for an identifier
    // nobody registered. Create throws in both cases.
    EXPECT_EQ(reg.TryCreate(0x7F100001), nullptr);
    EXPECT_EQ(reg.TryCreate(0x7F1000FF), nullptr);
    try {
        reg.Create(0x7F1000FF);
        // Reached only when Create did not throw, so a missing exception fails the test instead of
        // passing unnoticed.
        FAIL();
    } catch (const EQELException& e) {
        EXPECT_NE(std::string(e.what()).find("0x7F1000FF"), std::string::npos) << e.what();
    }
    EXPECT_THROW(reg.Create(0x7F100001), EQELException);
}

TEST(RegistryCore, RegistrationCountsAndAnotherClassCannotTakeAnIdentifier) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TCircle>();
    reg.Register<TCircle>();  // a unit loaded twice
    // The refused class must leave the count of TCircle at two; the removals below depend on it.
    EXPECT_THROW(reg.Register<TOtherCircle>(), EQELException);
    EXPECT_EQ(reg.Create(0x7F100004)->Corners(), 0);
    // Removal checks the class as well as the identifier: TOtherCircle shares 0x7F100004 but was
    // never entered, so no count of TCircle is used up.
    EXPECT_FALSE(reg.Unregister<TOtherCircle>());
    EXPECT_TRUE(reg.Unregister<TCircle>());
    EXPECT_TRUE(reg.Contains(0x7F100004));  // still registered once
    EXPECT_TRUE(reg.Unregister<TCircle>());
    EXPECT_FALSE(reg.Contains(0x7F100004));
    // Removing once more than was registered answers false; the count does not go below zero.
    EXPECT_FALSE(reg.Unregister<TCircle>());
    reg.Register<TOtherCircle>();  // the identifier is free again
    EXPECT_EQ(reg.Create(0x7F100004)->Corners(), -1);
}

TEST(RegistryCore, ASecondDefinitionOfARegisteredClassIsRefused) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TCircle>();
    try {
        // Same class and same identifier, yet 8 bytes larger. An equal entry would only raise the
        // count; this one throws.
        reg.Register(OtherDefinition<TCircle>(8));
        FAIL();
    } catch (const EQELException& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("TCircle 有两个不同的定义"), std::string::npos) << text;
        EXPECT_NE(text.find(fmt::format("大小 {} 与 {}", sizeof(TCircle), sizeof(TCircle) + 8)), std::string::npos)
            << text;
    }
    EXPECT_TRUE(reg.Unregister<TCircle>());  // registered once, as before
    EXPECT_FALSE(reg.Contains(0x7F100004));
}

TEST(RegistryCore, ClassDefinitionConflictsAcrossRegistries) {
    using Reg = ClassRegistry<TShape>;
    using Fill = std::function<void(Reg&, Reg&)>;
    const struct {
        const char* name;
        Fill fill;
        std::vector<std::string> found;  // a text each conflict line holds, in order
    } cases[] = {
        {"one class in two registries", [](Reg& a, Reg& b) { a.Register<TSquare>(); b.Register<TSquare>(); },
         {}},
        {"one short name in two namespaces",
         [](Reg& a, Reg&) { a.Register<TSquare>(); a.Register<elsewhere::TSquare>(); }, {}},
        {"a table-like shared type under many identifiers",
         [](Reg& a, Reg&) {
             // Two identifiers for one type of one size. Without the SharedType mark this is the
             // situation reported further down as one class under two identifiers.
             for (ClassID id : {0x7F1000A1u, 0x7F1000A2u}) {
                 RegistryEntry e = OtherDefinition<TCircle>(0, id);
                 e.Info.SharedType = true;
                 a.Register(e);
             }
         },
         {}},
        {"one class seen with two sizes",
         [](Reg& a, Reg& b) { a.Register<TSquare>(); b.Register(OtherDefinition<TSquare>(16)); },
         {fmt::format("TSquare：shapes 0x7F100002 TSquare 版本 3 大小 {}；others 0x7F100002 TSquare 版本 3 大小 {}",
                      sizeof(TSquare), sizeof(TSquare) + 16)}},
        {"one class under two identifiers",
         [](Reg& a, Reg& b) { a.Register<TSquare>(); b.Register(OtherDefinition<TSquare>(0, 0x7F1000AA)); },
         {"TSquare：shapes 0x7F100002"}},
        {"one identifier naming two classes",
         [](Reg& a, Reg& b) { a.Register<TCircle>(); b.Register<TOtherCircle>(); },
         {"0x7F100004："}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh registries for each row. Their names are part of the expected texts, so renaming
        // them breaks the rows that look for "shapes" and "others".
        ClassRegistry<TShape> a("shapes"), b("others");
        c.fill(a, b);
        // Each registry accepted its own entries without complaint; a disagreement between the two
        // only comes to light when they are compared here.
        const std::vector<std::string> lines = ClassDefinitionConflicts({&a, &b});
        // Must stop the test on a mismatch, since the loop below indexes both vectors with one
        // counter. The message also avoids lines[0] when there are no lines.
        ASSERT_EQ(lines.size(), c.found.size()) << (lines.empty() ? "" : lines[0]);
        for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(c.found[i]), std::string::npos) << lines[i];
    }
}

TEST(RegistryCore, KeysOtherThanTheClassIdentifier) {
    ClassRegistry<TShape> reg("bill models");
    reg.Register<TSquare>(601);  // a bill-model number
    reg.Register<TCircle>(602);
    EXPECT_EQ(reg.Create(601)->Corners(), 4);
    // The key 601 finds the entry, while the described class keeps its own identifier.
    EXPECT_EQ(reg.Find(601)->ID, 0x7F100002u);
    // The key has to be given again, as the class was not entered under its own identifier.
    EXPECT_TRUE(reg.Unregister<TSquare>(601));
    EXPECT_FALSE(reg.Contains(601));
    reg.Register(ClassRegistry<TShape>::EntryOf<TCircle>(700));  // a prepared entry
    EXPECT_EQ(reg.Create(700)->Corners(), 0);
}

TEST(RegistryCore, DerivationFromRunTimeTypeInformation) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TPolygon>();
    reg.Register<TSquare>();
    reg.Register<TMarkedSquare>();
    reg.Register<TCircle>();
    EXPECT_TRUE(reg.InheritsFrom<TShape>(0x7F100002));
    EXPECT_TRUE(reg.InheritsFrom<TPolygon>(0x7F100003));  // through the second base
    EXPECT_TRUE(reg.InheritsFrom<TMarker>(0x7F100003));
    EXPECT_TRUE(reg.InheritsFrom(0x7F100003, 0x7F100001));
    EXPECT_TRUE(reg.InheritsFrom(0x7F100002, 0x7F100002));  // a class "is" itself
    EXPECT_FALSE(reg.InheritsFrom(0x7F100001, 0x7F100002));  // not the other way
    EXPECT_FALSE(reg.InheritsFrom<TPolygon>(0x7F100004));
    // An unknown identifier answers false even for the root class of the family.
    EXPECT_FALSE(reg.InheritsFrom<TShape>(0x7F1000FF));  // unknown
    EXPECT_NE(reg.TryCreateAs<TPolygon>(0x7F100003), nullptr);
    // A circle can be created, but it is no TPolygon, so the result is null.
    EXPECT_EQ(reg.TryCreateAs<TPolygon>(0x7F100004), nullptr);
}

TEST(RegistryCore, RegistrarRegistersForItsLifetime) {
    ClassRegistry<TShape> reg("shapes");
    {
        // The registrar is declared after the registry and in an inner scope, so it removes its
        // two entries while the registry still exists.
        ClassRegistrar unit(reg, {ClassRegistry<TShape>::EntryOf<TSquare>(), ClassRegistry<TShape>::EntryOf<TCircle>()});
        EXPECT_TRUE(reg.Contains(0x7F100002));
        EXPECT_TRUE(reg.Contains(0x7F100004));
    }
    EXPECT_EQ(reg.Count(), 0u);
}

TEST(RegistryCore, RegistrarThatFailsLeavesNothingBehind) {
    ClassRegistry<TShape> reg("shapes");
    // Occupies 0x7F100004, so that the second entry below is the one that fails.
    reg.Register<TOtherCircle>();
    // TSquare comes first in the list and is already registered when TCircle throws. A destructor
    // does not run for an object whose constructor threw, so the constructor itself must undo the
    // first entry.
    EXPECT_THROW(ClassRegistrar(reg, {ClassRegistry<TShape>::EntryOf<TSquare>(),
                                      ClassRegistry<TShape>::EntryOf<TCircle>()}),
                 EQELException);
    EXPECT_FALSE(reg.Contains(0x7F100002));
}

TEST(RegistryCore, SafeUnderConcurrentUse) {
    ClassRegistry<TShape> reg("shapes");
    reg.Register<TSquare>();
    std::atomic<int> created{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                if (t == 0) {
                    reg.Register<TCircle>();
                    reg.Unregister<TCircle>();
                } else if (reg.Create(0x7F100002)->Corners() == 4) {
                    ++created;
                }
            }
        });
    }
    // Must precede the checks, and destroying a thread that is still joinable would end the
    // program.
    for (auto& th : threads) th.join();
    // Three creating threads times 2000 rounds: no creation of TSquare may fail while thread 0
    // adds and removes TCircle.
    EXPECT_EQ(created, 6000);
    EXPECT_FALSE(reg.Contains(0x7F100004));
}

TEST(RegistryBase, UnitRegistrationOfPersistentClasses) {
    // test_persist.cpp registers the sample classes with K8_REGISTER_CLASSES.
    EXPECT_EQ(BaseRegistry().NameOf(coretest::TPlanJob::K8ClassID), "TPlanJob");
    auto job = BaseRegistry().Create(coretest::TPlanJob::K8ClassID);
    EXPECT_NE(dynamic_cast<coretest::TPlanJob*>(job.get()), nullptr);
    EXPECT_TRUE(BaseRegistry().InheritsFrom<TQELCollection>(coretest::TPlanJob::K8ClassID));
    EXPECT_TRUE(BaseRegistry().InheritsFrom(coretest::TPlanNoteItem::K8ClassID, coretest::TPlanItem::K8ClassID));
    EXPECT_FALSE(BaseRegistry().InheritsFrom(coretest::TOtherItem::K8ClassID, coretest::TPlanItem::K8ClassID));
    EXPECT_EQ(ClassIDToStr(0x13200002), "0x13200002");
}

TEST(RegistryBase, RegistriesAreSeparate) {
    // The cast to the common base lets registries of different template types be compared by
    // address.
    EXPECT_NE(static_cast<ClassRegistryCore*>(&BaseRegistry()), static_cast<ClassRegistryCore*>(&FrameRegistry()));
    EXPECT_NE(static_cast<ClassRegistryCore*>(&FrameRegistry()),
              static_cast<ClassRegistryCore*>(&DataModuleRegistry()));
    EXPECT_NE(static_cast<ClassRegistryCore*>(&ModelRegistry()),
              static_cast<ClassRegistryCore*>(&BillModelRegistry()));
    EXPECT_FALSE(FrameRegistry().Contains(coretest::TPlanJob::K8ClassID));
}

TEST(RegistryBase, ModuleRegSelfAndUnRegSelf) {
    EXPECT_FALSE(BaseRegistry().Contains(coretest::TPlanJob::K8ClassID + 0x100));
    ModuleRegSelf<coretest::TPlanJob>();  // counts up: already registered by the unit
    // Balances the line above; the registration made by the unit has to survive for the other
    // tests.
    ModuleUnRegSelf<coretest::TPlanJob>();
    EXPECT_TRUE(BaseRegistry().Contains(coretest::TPlanJob::K8ClassID));
}

}  // namespace test_registry
