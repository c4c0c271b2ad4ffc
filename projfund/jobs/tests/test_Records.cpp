// Every job and call record of the project-funds contracts has the field
// order and kinds of its contract and reads back from its stream.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "K8_Job_XMZJBill.h"
#include "K8_Util_XMZJ_Filter.h"
#include "K8_Util_XMZJ_Filter_EX.h"
#include "XMZJTestTables.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/core/stream.h"
#include "platform/testing/recordfill.h"

namespace test_Records {

using namespace projfund_jobs;
using namespace platform;

namespace {

// The kinds of a record's fields in order: i Integer, s text, d double or
// date-time, b Boolean, [i] dynamic array of Integer, (...) nested record.
std::string KindsOf(const TypeOps& t);

// Turns each record description into a short text of field kinds and compares it with the text
// expected for the contract, so a moved, added or retyped field shows up at once. Two templates
// wrap the checks for records and for whole objects into uniform cases, which one test then runs
// in turn. Both write to bytes and read back; objects are also saved a second time. Some objects
// hold table rows, so the catalogue must be registered when a case runs. The remaining tests pin
// identifiers, indexed settings and the refusal of shortened streams.
std::string KindsOf(const RecordDesc& desc) {
    std::string out;
    for (const FieldDesc& f : desc.Fields()) out += KindsOf(*f.Type);
    return out;
}

std::string KindsOf(const TypeOps& t) {
    switch (t.Kind) {
        case FieldKind::Int32: return "i";
        case FieldKind::Text: return "s";
        case FieldKind::Double: return "d";
        case FieldKind::Bool: return "b";
        // Arrays and nested records call back into KindsOf. TMoneyCtrlItemData becomes
        // "i(bbd)(bbd)(bbd)s": an integer, three records of two Booleans and a double each, and a
        // text.
        case FieldKind::Array: return "[" + KindsOf(*t.Element) + "]";
        case FieldKind::Record: return "(" + KindsOf(t.Record()) + ")";
        // No expected text contains a question mark, so a field of a kind not handled here makes
        // its record fail.
        default: return "?";
    }
}

// Check hides the record or object type behind a plain function, which lets cases of different
// types sit in one vector.
struct StreamCase {
    const char* Name;
    std::function<void()> Check;
};

// A record: its documented kinds, and a filled record reads back equal
// from its bytes, which are exactly consumed.
template <class R>
StreamCase Record(const char* name, std::string kinds) {
    // The text is captured by value, because the check runs long after Record has returned.
    return {name, [kinds] {
                const RecordDesc& desc = RecordOf<R>();
                EXPECT_EQ(KindsOf(desc), kinds);
                R sent{};
                int seed = 0;
                platform::testing::FillValue(&sent, TypeOpsOf<R>(), seed);
                // If filling had done nothing, an empty record would also read back equal and the
                // round trip would prove nothing.
                EXPECT_FALSE(RecordEquals(sent, R{})) << "every field was filled";
                TQELBlob bytes;
                {
                    // The writer lives in its own block, so it is finished before a reader opens
                    // the same bytes.
                    TQELWriter w(bytes);
                    WriteRecord(w, sent);
                }
                R back{};
                TQELReader r(bytes);
                ReadRecord(r, back);
                // Bytes left over would mean that writer and reader disagree about the layout,
                // which would shift everything behind this record in a longer stream.
                EXPECT_TRUE(r.AtEnd());
                EXPECT_TRUE(RecordEquals(back, sent));
            }};
}

// An object: saved, read into a fresh object of its class, saved again to the same bytes.
template <class T>
StreamCase Object(const char* name, std::function<void(T&)> fill, std::function<void(const T&, const T&)> same) {
    return {name, [fill, same] {
                T sent;
                fill(sent);
                const TQELBlob blob = SaveObjectToBlob(sent);
                T back;
                LoadObjectFromBlob(blob, back);
                // Comparing the bytes of both saves also catches streamed fields that the same
                // function does not look at. As hex text, a difference can be read in the failure
                // output.
                EXPECT_EQ(BlobToHexStr(SaveObjectToBlob(back)), BlobToHexStr(blob));
                same(sent, back);
            }};
}

void FillTree(TK8XMZJInitJob& job) {
    job.SetMethod(jm_it_AlterDBDatas);
    // The values follow the declared order of the record, three integers and a text, the "iiis"
    // expected of TK8XMZJInitData.
    job.Data = {2024, 3, 77, "额外"};
    auto& top = job.Add<TK8XMZJInitPjt>();
    top.FieldByName("RwID").SetAsInteger(1);
    top.FieldByName("StdCode").SetAsString("01");
    top.FieldByName("PrntCode").SetAsString("|1|");
    // Add on a project returns a base reference; the cast gives access to the bank-roll row and
    // the amounts.
    auto& child = static_cast<TK8XMZJInitPjt&>(top.Add());
    child.FieldByName("RwID").SetAsInteger(2);
    child.FieldByName("StdCode").SetAsString("0101");
    child.BankRoll().FieldByName("ProjectName").SetAsString("子项目");
    // Each amount gets its own value, 10.5, 21, 31.5 and so on, so two amounts that changed places
    // would be noticed.
    for (int a = 0; a < XMZJInitAmountCount; ++a) child.SetAmount(TXMZJInitAmount(a), 10.5 * (a + 1));
}

void SameTree(const TK8XMZJInitJob& sent, const TK8XMZJInitJob& back) {
    EXPECT_EQ(back.Method(), jm_it_AlterDBDatas);
    EXPECT_TRUE(RecordEquals(back.Data, sent.Data));
    // ASSERT leaves this function when the count is wrong, before the lines below index into
    // missing children.
    ASSERT_EQ(back.Count(), 1);
    ASSERT_EQ(back.GetItems(0).Count(), 1);
    const TK8XMZJInitPjt& child = back.GetItems(0).GetItems(0);
    EXPECT_EQ(child.RwID(), 2);
    // The parent must be the project inside the tree that was read, not the one that was sent.
    EXPECT_EQ(child.ParentProject(), &back.GetItems(0));
    EXPECT_EQ(child.BankRollProjectText(), "子项目");
    // Multiples of 10.5 are exact in binary, so the doubles can be compared without a tolerance.
    for (int a = 0; a < XMZJInitAmountCount; ++a) EXPECT_EQ(child.GetAmount(TXMZJInitAmount(a)), 10.5 * (a + 1));
}

// Building the list runs no check and creates no row; that happens when Check is called.
std::vector<StreamCase> AllCases() {
    return {
        Record<TK8XMZJInitData>("TK8XMZJInitData", "iiis"),
        Record<TK8XMZJConfirmSPCData>("TK8XMZJConfirmSPCData", "iiii[i][i]i[i]sdbbbbs"),
        Record<TK8XMZJAuditSPCData>("TK8XMZJAuditSPCData", "i[i]i[i]isdbs"),
        Record<TK8XMZJGRTVchrSPCData>("TK8XMZJGRTVchrSPCData", "iiddss"),
        Record<TK8XMZJMoneyApplyJEPFData>("TK8XMZJMoneyApplyJEPFData", "iiss"),
        Record<TMoneyCtrlItemData>("TMoneyCtrlItemData", "i(bbd)(bbd)(bbd)s"),
        Record<TXMZJFilterData>("TXMZJFilterData", "issbbbb"),
        Record<TK8FilterData>("TK8FilterData", "bbs"),
        Record<TK8FilterItemData>("TK8FilterItemData", "siiisssbbbb"),
        Record<TXMZJAcsrisData>("TXMZJAcsrisData", "isi"),
        Record<TXMZJProjInfosData>("TXMZJProjInfosData", "iss"),
        Object<TK8XMZJInitJob>("TK8XMZJInitJob", FillTree, SameTree),
        Object<TXMZJPactRollFilter>(
            "TXMZJPactRollFilter",
            [](TXMZJPactRollFilter& f) {
                f.Data.Condition = " and PactCode like 'A%'";
                // Two rows with different owners, so that reading 8 at index 1 later proves their
                // order as well as their number.
                f.Add(xmzjtest::OwnedRow(tbl_PactRoll, 7));
                f.Add(xmzjtest::OwnedRow(tbl_PactRoll, 8));
            },
            [](const TXMZJPactRollFilter& sent, const TXMZJPactRollFilter& back) {
                EXPECT_TRUE(RecordEquals(back.Data, sent.Data));
                ASSERT_EQ(back.Count(), 2);
                EXPECT_EQ(back.GetPactRolls(1).FieldByColumnID(32).AsInteger(), 8);
            }),
        Object<TXMZJMoneyStateFilter>(
            "TXMZJMoneyStateFilter",
            [](TXMZJMoneyStateFilter& f) {
                // This class keeps two integers without a Data record; distinct values show a swap
                // between saving and loading.
                f.MoneyApplyID = 12;
                f.ProjectID = 34;
            },
            [](const TXMZJMoneyStateFilter&, const TXMZJMoneyStateFilter& back) {
                EXPECT_EQ(back.MoneyApplyID, 12);
                EXPECT_EQ(back.ProjectID, 34);
            }),
    };
}

class XMZJStreams : public ::testing::Test {
protected:
    xmzjtest::XMZJTables tables_;
};

TEST_F(XMZJStreams, EveryJobAndRecordStreamsAndReadsBack) {
    for (const StreamCase& c : AllCases()) {
        // Names the case in a failure, since all records share the lines of one template.
        SCOPED_TRACE(c.Name);
        c.Check();
    }
}

TEST_F(XMZJStreams, JobAnswersItsIdentityAndIsNotRegistered) {
    TK8XMZJInitJob job;
    EXPECT_EQ(job.DefineClassID(), 0x12570011u);
    // The class has an identifier but is absent from the base registry, so a lookup there by this
    // number finds nothing.
    EXPECT_FALSE(BaseRegistry().Contains(0x12570011));
    // These numbers are fixed: a new enumerator placed in front of one of them would shift it and
    // fail here.
    EXPECT_EQ(int(jm_it_GetDBDatas), 0);
    EXPECT_EQ(int(jm_it_AlterDBDatas), 1);
    EXPECT_EQ(XMZJServiceID, 0x12580010u);
    EXPECT_EQ(XMZJCallFlags.Value(), 11u);
}

TEST_F(XMZJStreams, MoneyControlSettingsAreIndexedByKind) {
    TMoneyCtrlItemData data;
    // Ctrl returns a reference to the named member, so a value written through the index is read
    // back below as HTLGS.
    data.Ctrl(mtHTLGS).InCtrl = true;
    data.Ctrl(mtFKLYS).OverRatio = 12.5;
    EXPECT_TRUE(data.HTLGS.InCtrl);
    // The neighbouring setting keeps its default, which shows that the index reached just one of
    // the three.
    EXPECT_FALSE(data.YSLGS.InCtrl);
    EXPECT_EQ(data.FKLYS.OverRatio, 12.5);
    // The three kinds have settings of their own, and 3 matches none of them; the call raises
    // instead of reaching past the last one.
    EXPECT_THROW(data.Ctrl(TMoneyCtrlType(3)), EQELException);
}

TEST_F(XMZJStreams, TruncatedJobStreamIsRefusedWithoutCrash) {
    TK8XMZJInitJob job;
    FillTree(job);
    const TQELBlob blob = SaveObjectToBlob(job);
    // One cut near the start, one in the middle and one that lacks only the last byte, so even the
    // smallest loss has to be noticed.
    for (size_t cut : {size_t(5), blob.size() / 2, blob.size() - 1}) {
        // A new job for each cut, so that nothing from a failed load carries over into the next.
        TK8XMZJInitJob back;
        // The view cuts the blob without copying it. The exception must be the stream error; any
        // other type fails the test.
        EXPECT_THROW(LoadObjectFromBlob(std::string_view(blob).substr(0, cut), back), EStreamError) << cut;
    }
}

}  // namespace

}  // namespace test_Records
