/*
 * Saves sample objects to blobs, loads them back and checks which data survives, then does the
 * same for copying, comparing, clearing, cloning and access by field name. The sample classes
 * describe their data in one SaveOrLoad or DefineRecord method that runs for both writing and
 * reading, so the order of its calls is the order of the bytes. Loading takes two routes: into an
 * object the caller already has, or into a new one created from the class identifier at the head
 * of the frame. The second route needs the class to be registered, which happens at file scope
 * before the tests run.
 */
#include <gtest/gtest.h>

#include "core_test_classes.h"
#include "platform/core/collection.h"
#include "platform/core/persist.h"

using namespace platform;
using coretest::TPlanItem;
using coretest::TPlanJob;

namespace coretest {

// ---- sample classes of this file -------------------------------------------------

struct TFindCond {
    TDateTime Date = 0;
    int32_t SupplierFrom = 0;
    std::string SupplierFromCode;
    // The one default that is not zero or empty, which lets ClearData show that it restores
    // initial values instead of zeroing.
    bool Switch1 = true;
    bool Switch2 = false;
};
K8_RECORD(TFindCond, Date, SupplierFrom, SupplierFromCode, Switch1, Switch2);
K8_RECORDS_DEFINE(TFindCond);

class TFindCon : public TQELRecordObj<TQELParameterObj, TFindCond> {
public:
    K8_CLASS(TFindCon, 0x7F000010);
};

// Hand-written wire order after the inherited job data.
class TFindJob : public TPlanJob {
public:
    K8_CLASS(TFindJob, 0x7F000011);
    TFindCon Con;
    int32_t Period = 0;
    int32_t Year = 0;
    // The inherited data must go first: a reader that knows only a base class takes the leading
    // part of the stream, so new fields belong at the end.
    void SaveOrLoad(TQELArchive& s) override {
        TPlanJob::SaveOrLoad(s);
        s.Object(Con);
        s(Period, Year);
    }
    // The own part is copied from any find job, derived ones included.
    void Assign(const TQELBase& source) override {
        TPlanJob::Assign(source);
        // The cast gives null for a source that is no find job, such as a plain TPlanJob, and the
        // own fields then keep their values.
        if (auto* f = dynamic_cast<const TFindJob*>(&source)) {
            Con.Assign(f->Con);
            Period = f->Period;
            Year = f->Year;
        }
    }
};

class TZSaveJob : public TFindJob {
public:
    K8_CLASS(TZSaveJob, 0x7F000012);
    int32_t Handed = 0;
    int32_t RowCount = 0;
    bool Flag = false;
    // Adds its three fields behind those of TFindJob, so a TFindJob can load this class's stream
    // and stop before them.
    void SaveOrLoad(TQELArchive& s) override {
        TFindJob::SaveOrLoad(s);
        s(Handed, RowCount, Flag);
    }
    // Works in two steps, each with its own class test. From a plain TFindJob the inherited step
    // copies Period and Year, while the cast here fails and Handed, RowCount and Flag stay as they
    // were.
    void Assign(const TQELBase& source) override {
        TFindJob::Assign(source);
        if (auto* z = dynamic_cast<const TZSaveJob*>(&source)) {
            Handed = z->Handed;
            RowCount = z->RowCount;
            Flag = z->Flag;
        }
    }
};

// Five flags whose last two travel swapped.
class TOrgQueryJob : public TQELParameterObj {
public:
    K8_CLASS(TOrgQueryJob, 0x7F000013);
    int32_t OrgParent = 0, YSYear = 0, YsPcID = 0;
    bool QueryFlag1 = false, IsLR = false, IsBJ = false, QueryFlag4 = false, QueryFlag5 = false;
    void SaveOrLoad(TQELArchive& s) override {
        TQELParameterObj::SaveOrLoad(s);
        // Reading uses the same swapped list, so a round trip alone cannot reveal a changed order.
        // The test that looks at the raw bytes is what pins it.
        s(OrgParent, YSYear, YsPcID, QueryFlag1, IsLR, IsBJ, QueryFlag5, QueryFlag4);
    }
};

// Declarations by stored version; both layouts share one identifier.
struct TPkgData {
    std::string BillDateFrom;
    bool IgnoreBlob = false;
};
K8_RECORD(TPkgData, BillDateFrom, IgnoreBlob);
K8_RECORDS_DEFINE(TPkgData);
struct TPkgData1 {
    std::string BillCode;
    std::string RwIDs;
};
K8_RECORD(TPkgData1, BillCode, RwIDs);
K8_RECORDS_DEFINE(TPkgData1);

class TPkgV1 : public TQELParameterObj {
public:
    // Shares its identifier with TPkgV2 and differs by version, so a TPkgV2 accepts this stream as
    // an older form of itself.
    K8_CLASS_VERSION(TPkgV1, 0x7F000020, 1);
    TPkgData Data;
    void DefineRecord(IQELFilter& f) override { f.DefineRecordData(Data); }
};
class TPkgV2 : public TQELParameterObj {
public:
    K8_CLASS_VERSION(TPkgV2, 0x7F000020, 2);
    TPkgData Data;
    TPkgData1 Data1;
    // Stays -1 until a load sets it; writing leaves it alone.
    int32_t SeenVersion = -1;
    void DefineRecord(IQELFilter& f) override {
        if (f.IsReading()) SeenVersion = f.StoredVersion();
        f.DefineRecordData(Data);
        // Decides in both directions. A version 1 stream ends after Data, so reading Data1 from it
        // would run past its content. When writing, the stored version is the class's own, 2, so
        // Data1 is included.
        if (f.StoredVersion() >= 2) f.DefineRecordData(Data1);
    }
};

// Raw block, nested object and record, in that order.
class TAuditItem : public TQELCollection {
public:
    K8_CLASS(TAuditItem, 0x7F000021);
    // Travels as plain memory, so it may hold only simple values, no strings or pointers. Two
    // 32-bit integers make 8 bytes without padding between them.
    struct {
        int32_t ItemKind = 1;
        int32_t ItemValue = 0;
    } Head;
    TQELCollectionOf<TPlanItem> Rows;
    TPlanJobData Data;
    // The collection's own part comes first, then the three declarations. This one method also
    // drives Assign, SameData and ClearData in the tests below, so a member left out here would be
    // missed by those too.
    void DefineRecord(IQELFilter& f) override {
        TQELCollection::DefineRecord(f);
        f.DefineData(&Head, sizeof Head);
        f.DefineObject(Rows);
        f.DefineRecordData(Data);
    }
};

// An optional polymorphic condition (created by class identifier).
class TCondBase : public TQELParameterObj {
public:
    // The class has no identifier of its own; streams carry the identifier of the derived
    // condition.
    std::string Title;
    void DefineRecord(IQELFilter& f) override { f.DefineField(Title); }
};
class TCondA : public TCondBase {
public:
    K8_CLASS_VERSION(TCondA, 0x7F000030, 1);
    int32_t Org = 0;
    void DefineRecord(IQELFilter& f) override {
        TCondBase::DefineRecord(f);
        f.DefineField(Org);
    }
};
// Left out of the registration below on purpose: a stream can name its identifier, but no object
// can be created from it.
class TCondUnregistered : public TCondBase {
public:
    K8_CLASS(TCondUnregistered, 0x7F000031);
};
class TCondANewer : public TCondA {  // a later version of TCondA, as another build would write it
public:
    // Has the identifier of TCondA with version 2, so a reader finds the registered TCondA at
    // version 1 and meets a stream newer than it knows.
    K8_CLASS_VERSION(TCondANewer, 0x7F000030, 2);
};
class TNotACond : public TQELParameterObj {
public:
    K8_CLASS(TNotACond, 0x7F000032);
};

class TScheme : public TQELCollectionItem {
public:
    K8_CLASS(TScheme, 0x7F000033);
    std::string OwnerKey, SchemeName;
    std::unique_ptr<TCondBase> Condition;
    std::unique_ptr<TQELBase> Other;  // written in place of a condition by some tests
    int32_t After = 0;
    // Reading always goes into Condition, even when Other was written, which lets a test put an
    // arbitrary object where a condition is expected. After is written last as a marker: it reads
    // back correctly only if the reader stands exactly behind the optional object's frame.
    void SaveOrLoad(TQELArchive& s) override {
        TQELCollectionItem::SaveOrLoad(s);
        s(OwnerKey, SchemeName);
        if (s.IsWriting() && Other)
            s.Object(Other);
        else
            s.Object(Condition);
        s(After);
    }
};

// Sent without registration.
class TUpdateJob : public TQELParameterObj {
public:
    K8_CLASS(TUpdateJob, 0x7F000040);
    std::string JHZYBH;
    std::vector<Variant> Values;
    void DefineRecord(IQELFilter& f) override {
        f.DefineField(JHZYBH);
        f.DefineField(Values);
    }
};

// Reads its items under a guard that ignores errors, then the rest.
class TGuarded : public TQELParameterObj {
public:
    K8_CLASS(TGuarded, 0x7F000041);
    int32_t A = 0, B = 0;
    TQELCollectionOf<TPlanItem> Items;
    bool ItemsFailed = false;
    // B can be read after a failure only because the nested load leaves the reader at the end of
    // the Items frame, wherever inside it the error arose. The exception must be caught here, or
    // it would end the whole load.
    void SaveOrLoad(TQELArchive& s) override {
        s(A);
        try {
            s.Object(Items);
        } catch (const EStreamError&) {
            ItemsFailed = true;
        }
        s(B);
    }
};

}  // namespace coretest

// Classes absent from this list can only be loaded into an existing object. TPkgV1 and TPkgV2
// share one identifier, as do TCondA and TCondANewer, and of the latter pair only TCondA is
// listed.
K8_REGISTER_CLASSES(coretest::TPlanItem, coretest::TPlanJob, coretest::TPlanNoteItem, coretest::TOtherItem,
                    coretest::TFindCon, coretest::TFindJob, coretest::TZSaveJob, coretest::TOrgQueryJob,
                    coretest::TAuditItem, coretest::TCondA, coretest::TNotACond, coretest::TScheme);

using namespace coretest;

namespace {

// Takes the base type, so derived jobs can be filled too. It leaves two items, the count that
// later tests expect.
void FillJob(TPlanJob& job) {
    job.Data.JHZYBH = "JH-2024-01";
    job.Data.ND = 2024;
    job.Data.DelMxBHs = {"MX1"};
    job.Data.ErrMsg = "失败原因";
    job.AddItem("201", 100.25).Data.Kmmc = "一般公共服务";
    job.AddItem("205", -1);
}

}  // namespace

// The frame is three four-byte values: identifier, version and length. The length counts only what
// follows, hence the blob size less 12.
TEST(PersistStream, ObjectFrameCarriesIdentifierVersionAndLength) {
    TPkgV2 pkg;
    const TQELBlob blob = SaveObjectToBlob(pkg);
    TQELReader r(blob);
    EXPECT_EQ(r.ReadCardinal(), 0x7F000020u);
    EXPECT_EQ(r.ReadInteger(), 2);
    EXPECT_EQ(r.ReadCardinal(), blob.size() - 12);
}

// No target is given, so the job and its items are created from their identifiers. Each loaded
// item must belong to the new collection, not the old one. Asking for a type the stored object
// does not have throws instead of returning null.
TEST(PersistStream, JobWithItemsComesBackThroughTheRegistry) {
    TPlanJob job;
    FillJob(job);
    auto back = LoadObjectFromBlobAs<TPlanJob>(SaveObjectToBlob(job));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->SameData(job));
    ASSERT_EQ(back->Count(), 2);
    auto& item = back->ItemAs<TPlanItem>(0);
    EXPECT_EQ(item.Data.Kmmc, "一般公共服务");
    EXPECT_EQ(item.Data.Amount, 100.25);
    EXPECT_EQ(item.Collection(), back.get());
    EXPECT_THROW(LoadObjectFromBlobAs<TOtherItem>(SaveObjectToBlob(job)), EStreamError);
}

TEST(PersistStream, HandWrittenOrderServesBothDirections) {
    TOrgQueryJob job;
    job.OrgParent = 11;
    job.YSYear = 2024;
    job.YsPcID = 3;
    job.QueryFlag4 = true;  // travels last
    job.IsLR = true;
    const TQELBlob blob = SaveObjectToBlob(job);
    // Frame (12) + three Integers, then the flags QueryFlag1, IsLR, IsBJ, QueryFlag5, QueryFlag4.
    ASSERT_EQ(blob.size(), 12u + 12 + 5);
    // The flags start at 24, after 12 bytes of frame and 12 of integers. Expected are QueryFlag1
    // 0, IsLR 1, IsBJ 0, QueryFlag5 0, QueryFlag4 1. The length 5 is spelled out because the text
    // begins with a zero byte, which would otherwise end it.
    EXPECT_EQ(blob.substr(24), std::string("\0\x01\0\0\x01", 5));
    TOrgQueryJob back;
    LoadObjectFromBlob(blob, back);
    EXPECT_EQ(back.OrgParent, 11);
    EXPECT_EQ(back.YsPcID, 3);
    EXPECT_TRUE(back.IsLR);
    EXPECT_TRUE(back.QueryFlag4);
    EXPECT_FALSE(back.QueryFlag5);
}

TEST(PersistStream, DerivedJobReadAsItsBaseYieldsTheLeadingFields) {
    TZSaveJob save;
    FillJob(save);
    save.Con.Data.SupplierFromCode = "S01";
    save.Period = 6;
    save.Year = 2024;
    save.Handed = 9;
    TFindJob find;
    // The stream carries the identifier of TZSaveJob, yet a TFindJob takes it because that is a
    // base class. The trailing Handed, RowCount and Flag are left unread without an error.
    LoadObjectFromBlob(SaveObjectToBlob(save), find);
    EXPECT_EQ(find.Con.Data.SupplierFromCode, "S01");
    EXPECT_EQ(find.Period, 6);
    EXPECT_EQ(find.Year, 2024);
    EXPECT_EQ(find.Count(), 2);
    // Not the other way round: a find job is no supplier-level save job.
    TZSaveJob z;
    EXPECT_THROW(LoadObjectFromBlob(SaveObjectToBlob(find), z), EStreamError);
}

TEST(PersistStream, ObjectOfAnotherClassIsRefused) {
    TPlanJob job;
    TOrgQueryJob other;
    EXPECT_THROW(LoadObjectFromBlob(SaveObjectToBlob(job), other), EStreamError);
}

TEST(PersistStream, UnregisteredClassTravelsIntoAnExistingObject) {
    TUpdateJob job;
    job.JHZYBH = "JH1";
    job.Values = {Variant("02"), Variant(int32_t(3)), Variant()};
    const TQELBlob blob = SaveObjectToBlob(job);
    // The receiving side makes a blank object of the same class.
    auto blank = job.NewInstance();
    ASSERT_TRUE(blank);
    LoadObjectFromBlob(blob, *blank);
    EXPECT_TRUE(static_cast<TUpdateJob&>(*blank).SameData(job));
    try {
        // Without a target the class has to be found by its identifier, which fails for an
        // unregistered one. The message must name that identifier so the missing class can be
        // traced.
        LoadObjectFromBlob(blob);
        FAIL();
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("0x7F000040"), std::string::npos) << e.what();
    }
}

TEST(PersistStream, DeclarationsFollowTheStoredVersion) {
    TPkgV1 old;
    old.Data.BillDateFrom = "2024-01-01";
    TPkgV2 pkg;
    // Set beforehand to show that a part absent from the old stream is left alone, not emptied.
    pkg.Data1.BillCode = "keep?";
    LoadObjectFromBlob(SaveObjectToBlob(old), pkg);
    EXPECT_EQ(pkg.SeenVersion, 1);
    EXPECT_EQ(pkg.Data.BillDateFrom, "2024-01-01");
    EXPECT_EQ(pkg.Data1.BillCode, "keep?");  // not in a version-1 stream

    TPkgV2 current;
    current.Data1.RwIDs = "1,2,3";
    TPkgV2 back;
    LoadObjectFromBlob(SaveObjectToBlob(current), back);
    EXPECT_EQ(back.SeenVersion, 2);
    EXPECT_EQ(back.Data1.RwIDs, "1,2,3");
}

TEST(PersistStream, RawBlockNestedObjectAndRecordRoundTrip) {
    TAuditItem a;
    a.Head.ItemKind = 7;
    a.Head.ItemValue = -1;
    a.Rows.Add().Data.Kmbm = "R1";
    a.Data.ND = 5;
    auto back = LoadObjectFromBlobAs<TAuditItem>(SaveObjectToBlob(a));
    EXPECT_EQ(back->Head.ItemKind, 7);
    EXPECT_EQ(back->Head.ItemValue, -1);
    ASSERT_EQ(back->Rows.Count(), 1);
    EXPECT_EQ(back->Rows[0].Data.Kmbm, "R1");
    EXPECT_EQ(back->Data.ND, 5);
    EXPECT_TRUE(back->SameData(a));
}

TEST(PersistStream, OptionalObjectIsCreatedByClassIdentifier) {
    TScheme s;
    s.OwnerKey = "用款计划查询";
    s.SchemeName = "新建方案";
    auto cond = std::make_unique<TCondA>();
    cond->Title = "条件";
    cond->Org = 42;
    s.Condition = std::move(cond);
    s.After = 99;
    TScheme back;
    LoadObjectFromBlob(SaveObjectToBlob(s), back);
    auto* c = dynamic_cast<TCondA*>(back.Condition.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Title, "条件");
    EXPECT_EQ(c->Org, 42);
    EXPECT_EQ(back.After, 99);

    // The target still holds the condition of the first load, so this checks that an absent object
    // clears it.
    s.Condition.reset();  // none: read back as none, a present one is dropped
    LoadObjectFromBlob(SaveObjectToBlob(s), back);
    EXPECT_EQ(back.Condition, nullptr);
    EXPECT_EQ(back.After, 99);
}

TEST(PersistStream, OptionalObjectOfAnUnusableClassIsSkipped) {
    // Three reasons why an object cannot become a condition: unknown identifier, known but wrong
    // type, and right class with too new a version. None may fail the load.
    std::vector<std::pair<const char*, std::unique_ptr<TQELBase>>> cases;
    cases.emplace_back("not registered", std::make_unique<TCondUnregistered>());
    cases.emplace_back("not a condition", std::make_unique<TNotACond>());
    cases.emplace_back("newer version", std::make_unique<TCondANewer>());
    for (auto& [name, object] : cases) {
        TScheme s;
        s.SchemeName = name;
        s.Other = std::move(object);
        s.After = 7;
        TScheme back;
        // A condition already present must not survive, or old data would pass for what the stream
        // held.
        back.Condition = std::make_unique<TCondA>();
        LoadObjectFromBlob(SaveObjectToBlob(s), back);
        EXPECT_EQ(back.Condition, nullptr) << name;
        EXPECT_EQ(back.After, 7) << name;  // the frame was skipped whole
        EXPECT_EQ(back.SchemeName, name);
    }
}

TEST(PersistStream, GuardedNestedObjectLeavesTheReaderAtItsEnd) {
    TGuarded g;
    g.A = 1;
    g.B = 2;
    g.Items.Add().Data.Kmbm = "x";
    TQELBlob blob = SaveObjectToBlob(g);
    // Make the item's class identifier unknown.
    const std::string id("\x01\x00\x00\x7F", 4);
    size_t at = blob.find(id);
    ASSERT_NE(at, std::string::npos);
    blob[at] = '\x7E';
    TGuarded back;
    LoadObjectFromBlob(blob, back);
    EXPECT_TRUE(back.ItemsFailed);
    EXPECT_EQ(back.A, 1);
    EXPECT_EQ(back.B, 2);
}

TEST(PersistStream, FailedLoadLeavesTheTargetUnchanged) {
    TPlanJob job;
    FillJob(job);
    TQELBlob blob = SaveObjectToBlob(job);
    // The frame still announces the full length, so the load finds 3 bytes too few and throws.
    // Neither the fields nor the items read by then may show in the target.
    blob.resize(blob.size() - 3);
    TPlanJob target;
    target.Data.JHZYBH = "mine";
    target.AddItem("keep", 1);
    EXPECT_THROW(LoadObjectFromBlob(blob, target), EStreamError);
    EXPECT_EQ(target.Data.JHZYBH, "mine");
    ASSERT_EQ(target.Count(), 1);
    EXPECT_EQ(target.ItemAs<TPlanItem>(0).Data.Kmbm, "keep");
}

TEST(PersistAssign, SameClassCopiesTheWholeRecord) {
    TPlanJob a;
    FillJob(a);
    TPlanJob b;
    b.Assign(a);
    EXPECT_EQ(b.Data.JHZYBH, "JH-2024-01");
    EXPECT_EQ(b.Data.DelMxBHs, a.Data.DelMxBHs);
    EXPECT_EQ(b.Data.ErrMsg, "失败原因");
    EXPECT_EQ(b.Count(), 0);  // Assign copies the collection's own data only
    b.Assign(b);
    EXPECT_EQ(b.Data.ND, 2024);
}

TEST(PersistAssign, AnotherClassCopiesNothingMore) {
    TFindJob find;
    FillJob(find);
    find.Period = 3;
    TPlanJob plain;
    // The inherited Assign asks for the same class exactly, unlike the overrides above, which
    // accept derived sources through a cast.
    plain.Assign(find);  // TFindJob is a TPlanJob, but not the same class
    EXPECT_EQ(plain.Data.JHZYBH, "");
    TOrgQueryJob org;
    org.Assign(find);
    EXPECT_EQ(org.OrgParent, 0);
}

TEST(PersistAssign, OverridesCopyTheirPartFromRelatives) {
    TZSaveJob save;
    save.Period = 4;
    save.Year = 2023;
    save.Handed = 8;
    save.Con.Data.SupplierFrom = 77;
    TFindJob find;
    // Con is copied as well, since both sides hold a TFindCon there and so meet the same-class
    // rule.
    find.Assign(save);  // the find part, from a derived class
    EXPECT_EQ(find.Period, 4);
    EXPECT_EQ(find.Year, 2023);
    EXPECT_EQ(find.Con.Data.SupplierFrom, 77);

    TZSaveJob other;
    other.Handed = 1;
    other.Assign(find);  // the find part only; its own part stays
    EXPECT_EQ(other.Period, 4);
    EXPECT_EQ(other.Handed, 1);
}

TEST(PersistAssign, DeclaredNestedObjectsAndBlocksAreCopiedDeeply) {
    TAuditItem a;
    a.Head.ItemKind = 3;
    a.Rows.Add().Data.Kmbm = "R1";
    TAuditItem b;
    b.Assign(a);
    EXPECT_EQ(b.Head.ItemKind, 3);
    ASSERT_EQ(b.Rows.Count(), 1);
    // Changing the copy shows that the rows are separate objects and not shared with the source.
    b.Rows[0].Data.Kmbm = "changed";
    EXPECT_EQ(a.Rows[0].Data.Kmbm, "R1");
}

TEST(PersistObject, ClearDataResetsDeclarations) {
    TAuditItem a;
    a.Head.ItemKind = 3;
    a.Rows.Add();
    a.Data.ND = 9;
    a.Data.DelMxBHs = {"x"};
    // An item of the collection itself, besides the one in Rows; both must be gone after clearing.
    a.Add<TPlanItem>();
    a.ClearData();
    // The declared default is 1, but a raw block is known only by address and size, so its initial
    // values cannot be restored.
    EXPECT_EQ(a.Head.ItemKind, 0);  // raw blocks are zeroed
    EXPECT_EQ(a.Rows.Count(), 0);
    EXPECT_EQ(a.Data.ND, 0);
    EXPECT_TRUE(a.Data.DelMxBHs.empty());
    EXPECT_EQ(a.Count(), 0);

    TFindCon con;  // records go back to their initial values, defaults included
    con.Data.Switch1 = false;
    con.Data.SupplierFromCode = "S";
    con.ClearData();
    EXPECT_TRUE(con.Data.Switch1);
    EXPECT_EQ(con.Data.SupplierFromCode, "");
}

TEST(PersistObject, SameDataComparesDeclarations) {
    TPlanJob a, b;
    FillJob(a);
    FillJob(b);
    EXPECT_TRUE(a.SameData(b));
    b.Data.ErrMsg += "!";
    EXPECT_FALSE(a.SameData(b));
    TFindJob f;
    EXPECT_FALSE(a.SameData(f));
}

TEST(PersistObject, FieldsByName) {
    TPlanJob job;
    FillJob(job);
    EXPECT_TRUE(job.HasField("jhzybh"));
    EXPECT_FALSE(job.HasField("Nothing"));
    EXPECT_EQ(job.GetFieldValue("JHZYBH").AsString(), "JH-2024-01");
    // The text is converted to the field's integer type. Names match regardless of case, and an
    // array field is refused because it has no single value, although it exists.
    job.SetFieldValue("ND", Variant("2025"));
    EXPECT_EQ(job.Data.ND, 2025);
    EXPECT_THROW(job.GetFieldValue("Nothing"), EQELException);
    EXPECT_THROW(job.GetFieldValue("DelMxBHs"), EQELException);
}

TEST(PersistObject, CloneIsADeepCopyOfTheSameClass) {
    TFindJob job;
    FillJob(job);
    job.Period = 5;
    auto copy = job.Clone();
    auto* f = dynamic_cast<TFindJob*>(copy.get());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Period, 5);
    ASSERT_EQ(f->Count(), 2);
    // Different addresses prove that the items were copied too, which Assign on a job does not do.
    EXPECT_NE(f->Items(0), job.Items(0));
    EXPECT_EQ(f->ItemAs<TPlanItem>(0).Data.Kmmc, "一般公共服务");
    EXPECT_STREQ(f->ClassName(), "TFindJob");
}

// A collection template used directly declares no identifier, so it answers 0 and falls back on
// the name the language gives its type.
TEST(PersistObject, ClassWithoutDeclarationAnswersItsCppName) {
    TQELCollectionOf<TPlanItem> rows;
    EXPECT_EQ(rows.DefineClassID(), 0u);
    EXPECT_NE(std::string(rows.ClassName()).find("TQELCollectionOf"), std::string::npos);
}
