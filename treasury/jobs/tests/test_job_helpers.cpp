// Helpers the jobs carry: plan-type codes, the exchange unit code, export
// tables, import rows, plan rows by month, copying and clearing plan and
// reconciliation jobs, the nested summary information, result data sets.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "K8_job_BMJYTranData.h"
#include "K8_job_DataExport.h"
#include "K8_job_JYLR.h"
#include "K8_job_JZZF.h"
#include "K8_job_TransferData.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "job_test_util.h"
#include "platform/core/errors.h"

namespace treasury_jobs::test_job_helpers {
namespace {

// ---- SetJHLX -------------------------------------------------------------------------------

TEST(SetJHLX, MapsPlanTypeRangesAndLeavesOtherNumbersAlone) {
    // One plan-type code with the two texts expected after the call; "old" stands for an output
    // that must keep its previous value.
    struct C {
        const char* code;
        const char* zffs;
        const char* zclx;
    };
    // The middle digit decides the first result and the leading digit the second: 2 gives "10" and
    // 3 gives "20", 1 gives "11" and 2 gives "12", so 135 yields "20" and "11". This holds only
    // inside the four ranges 125-126, 135-136, 221-224 and 231-234. The numbers 127, 134 and 225
    // lie directly beside a range and change nothing.
    const C cases[] = {
        {"125", "10", "11"}, {"126", "10", "11"}, {"135", "20", "11"}, {"136", "20", "11"},
        {"221", "10", "12"}, {"224", "10", "12"}, {"231", "20", "12"}, {"234", "20", "12"},
        {" 222", "10", "12"},                                            // leading blanks read
        {"127", "old", "old"}, {"134", "old", "old"}, {"225", "old", "old"}, {"0", "old", "old"},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.code);
        // Set anew for every case, so a result left by the previous one cannot pass for the
        // current one.
        std::string zffs = "old", zclx = "old";
        SetJHLX(c.code, zffs, zclx);
        EXPECT_EQ(zffs, c.zffs);
        EXPECT_EQ(zclx, c.zclx);
    }
}

TEST(SetJHLX, TextThatIsNoNumberRaisesTheConversionErrorAndChangesNothing) {
    // The whole text has to be a number: leading blanks are accepted, as " 222" showed, but a
    // blank inside or a trailing letter is not.
    for (const char* bad : {"", "abc", "12a", "1 25"}) {
        SCOPED_TRACE(bad);
        std::string zffs = "old", zclx = "old";
        EXPECT_THROW(SetJHLX(bad, zffs, zclx), platform::EConvertError);
        // Both outputs are intact after the exception, so the conversion has to come before the
        // first assignment.
        EXPECT_EQ(zffs, "old");
        EXPECT_EQ(zclx, "old");
    }
}

TEST(SpecialKMConvs, HoldsTheThreeConversions) {
    // Fatal, because the lines below index up to element 2.
    ASSERT_EQ(SpecialKMConvs.size(), 3u);
    EXPECT_STREQ(SpecialKMConvs[0].KMCode, "2140301");
    EXPECT_STREQ(SpecialKMConvs[0].XMCode, "999000001");
    EXPECT_STREQ(SpecialKMConvs[1].ZFXMCode, "140011");
    EXPECT_STREQ(SpecialKMConvs[2].XMName, "离退休费财政直接支付项目");
}

// ---- WJDW ------------------------------------------------------------------------------------

TEST(WJDW, MapsTheSpecialUnitsAndCompletesOtherCodes) {
    // The first three codes are replaced outright, and this takes precedence over length:
    // 140003008 has nine digits, as has 140005001, which is returned as it is. Shorter codes get
    // "001" appended, so "01" becomes "01001" and an empty code becomes "001".
    const std::pair<const char*, const char*> cases[] = {
        {"140002010", "140002021001"}, {"140003008", "140002021001"}, {"140030005", "140024001"},
        {"140005001", "140005001"},    {"140005", "140005001"},       {"01", "01001"},
        {"", "001"},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(TNZJYImportJob::WJDW(code), expected) << code;
}

// ---- export tables and import rows ------------------------------------------------------------

TEST(JzzfDataExport, AddedTableKeepsThreeTextsAndLeavesTheFourthEmpty) {
    TJzzfDataExportJob job;
    // The fourth text is accepted by the call but not stored, so Reserved stays empty.
    job.AddDataExportTableRec({"JZZF_CZDZ", " ND='2024' and YF=3", " SBZT_DM='03'", "dropped"});
    job.AddDataExportTableRec({"JZZF_CZDZSJ", "Czdzbbh in (...)", "", ""});
    ASSERT_EQ(job.Data.Tables.size(), 2u);
    EXPECT_EQ(job.Data.Tables[0].TableName, "JZZF_CZDZ");
    EXPECT_EQ(job.Data.Tables[0].Condition, " ND='2024' and YF=3");
    EXPECT_EQ(job.Data.Tables[0].UpdateExpr, " SBZT_DM='03'");
    EXPECT_EQ(job.Data.Tables[0].Reserved, "");
    EXPECT_EQ(job.Data.Tables[1].TableName, "JZZF_CZDZSJ");
}

// Works for each job class that has Data.Arrx and AssignArrx; the class name in the messages tells
// which instantiation failed.
template <class Job>
void ExpectAssignArrxCopiesRows() {
    // Rows of three, zero and one cells: the lengths need not agree, and an empty row must survive
    // both the copy and the round trip.
    const TStringArrays rows = {{"2024", "140001", "1.5"}, {}, {"x"}};
    Job job;
    // Four old rows against three new ones, so a copy that merely overwrote by position would
    // leave the fourth behind.
    job.Data.Arrx = {{"old"}, {"old"}, {"old"}, {"old"}};
    job.AssignArrx(rows);
    EXPECT_EQ(job.Data.Arrx, rows) << typeid(Job).name();
    auto back = jobtest::RoundTrip(job);
    // The cast to a reference throws std::bad_cast if an object of another class came back.
    EXPECT_EQ(dynamic_cast<Job&>(*back).Data.Arrx, rows) << typeid(Job).name();
}

TEST(ImportJobs, AssignArrxTakesTheRowsOfEverySixJobs) {
    ExpectAssignArrxCopiesRows<TSQMXImportJob>();
    ExpectAssignArrxCopiesRows<TCZDZImportJob>();
    ExpectAssignArrxCopiesRows<TZJZFImportJob>();
    ExpectAssignArrxCopiesRows<TNZJYImportJob>();
    ExpectAssignArrxCopiesRows<TYKJHImportJob>();
    ExpectAssignArrxCopiesRows<TYSJYINJob>();
}

// ---- plan rows and plan jobs -----------------------------------------------------------------------

TEST(YKJHJobItem, MonthAccessorsReachTheirOwnMonthOnly) {
    TYKJHJobItem item;
    // Each month gets its own value in both series, 50 and 500 for month 5, so an accessor that
    // reached the wrong field would be noticed.
    for (int m = 1; m <= 12; ++m) {
        item.Setsb(m, m * 10.0);
        item.Setkz(m, m * 100.0);
    }
    item.Data.MXBH7 = "MX7";
    item.Setsb(0, 99);   // outside: ignored
    item.Setkz(13, 99);
    // Reading the numbered fields directly shows that the writes to months 0 and 13 did not spill
    // into the first or last month.
    EXPECT_EQ(item.Data.sb1, 10);
    EXPECT_EQ(item.Data.kz12, 1200);
    EXPECT_EQ(item.sb(5), 50);
    EXPECT_EQ(item.kz(5), 500);
    EXPECT_EQ(item.MXBH(7), "MX7");
    EXPECT_EQ(item.MXBH(6), "");
    // Months outside 1 to 12 read as 0 or empty text and do not raise an error.
    EXPECT_EQ(item.sb(0), 0);
    EXPECT_EQ(item.kz(13), 0);
    EXPECT_EQ(item.MXBH(-1), "");
}

TEST(YKJHJob, ClearDataEmptiesTheRecordAndDropsTheRows) {
    TYKJHJob job;
    jobtest::FillRecord(job);
    job.Add<TYKJHJobItem>();
    job.ClearData();
    EXPECT_EQ(job.Data.ND, 0);
    EXPECT_EQ(job.Data.JHZYBH, "");
    EXPECT_EQ(job.Data.DWBHs, "");
    EXPECT_TRUE(job.Data.DelMxBHs.empty());
    EXPECT_TRUE(job.Data.ModifiedMxs.empty());
    EXPECT_EQ(job.Data.ModifyType, ymtSbs);
    EXPECT_EQ(job.Count(), 0);
    // Comparing with a new job also covers record fields not listed above.
    EXPECT_TRUE(job.SameData(TYKJHJob()));
}

TEST(YKJHJob, AssignCopiesTheRecordOnlyFromItsOwnClass) {
    TYKJHJob source;
    jobtest::FillRecord(source);
    TYKJHJob same;
    same.Assign(source);
    EXPECT_TRUE(same.SameData(source));
    EXPECT_EQ(same.Count(), 0);  // the items come with AssignSelfAndSub

    TYKJHTreeJob other;
    jobtest::FillRecord(other);
    TYKJHJob target;
    // Marks the target, so that a copy from the other class would be seen to overwrite it.
    target.Data.JHZYBH = "mine";
    target.Assign(other);
    EXPECT_EQ(target.Data.JHZYBH, "mine");
    EXPECT_EQ(target.Data.ND, 0);
}

TEST(CZDZJYJob, AssignCopiesTheRecordAndReplacesTheItems) {
    TCZDZJYJob source;
    source.Data.DWGuid = "HEXTORAW('AB')";
    source.Data.YF = 3;
    for (const char* name : {"本级", "下级一"}) source.Add<K8_job_JZZF::TOrgZTJobItem>().Data.OrgName = name;

    TCZDZJYJob target;
    // A leftover item: had Assign appended, the count below would be 3 and not 2. In contrast to
    // TYKJHJob, this class copies its items within Assign itself.
    target.Add<K8_job_JZZF::TOrgZTJobItem>().Data.OrgName = "stale";
    target.Assign(source);
    EXPECT_EQ(target.Data.YF, 3);
    ASSERT_EQ(target.Count(), 2);
    EXPECT_EQ(target.GetItem(0).Data.OrgName, "本级");
    EXPECT_EQ(target.GetItem(1).Data.OrgName, "下级一");
    // Different addresses mean that the target owns its own items and does not share them with the
    // source.
    EXPECT_NE(&target.GetItem(0), &source.GetItem(0));
}

// ---- summary information ------------------------------------------------------------------------------

TEST(SummaryInfo, FindsTablesByKeyAndFieldsByExactName) {
    TYSLRHZInfo info;
    auto& a = info.AddItem();
    a.Data.BillTypeID = 5;
    a.AddFieldItem("KMCode", fgDimensions);
    a.AddFieldItem("JE", fgNumerical);
    // The reference is used again after the third AddItem, so adding an item must not move the
    // existing ones.
    auto& b = info.AddItem();
    b.Data.BillTypeID = 9;
    info.AddItem().Data.BillTypeID = 9;

    // Searches by BillTypeID and returns a position from 0, or -1 when no table has that key.
    EXPECT_EQ(info.FindIndex(5), 0);
    EXPECT_EQ(info.FindIndex(9), 1);  // the first of two
    EXPECT_EQ(info.FindIndex(7), -1);
    EXPECT_EQ(&info.GetYSLRFieldItems(1), &b);

    const TYSLRFieldItems& fields = info.GetYSLRFieldItems(0);
    EXPECT_EQ(fields.FindItemByFieldName("JE"), 1);
    EXPECT_EQ(fields.FindItemByFieldName("je"), -1);  // case-sensitive
    EXPECT_EQ(fields.FindItemByFieldName("KM"), -1);
    EXPECT_EQ(fields.GetYSLRFieldItem(0).Data.FieldGroup, fgDimensions);

    // Takes a position, not a bill type: 0 removes the table with type 5, and the two with type 9
    // remain. A position beyond the end raises an exception, as the 5 below shows.
    info.DelItem(0);
    EXPECT_EQ(info.Count(), 2);
    EXPECT_EQ(info.FindIndex(5), -1);
    EXPECT_THROW(info.DelItem(5), platform::EQELException);
}

TEST(SummaryInfo, PersistsAsOneBlobWithItsNestedSettings) {
    TJYLRHZInfo info;
    auto& t = info.AddItem();
    t.Data.TableName = "YS_JYLR";
    t.Data.TableID = 0x12040;
    t.Data.IsHZ = true;
    t.Data.BillTypeID = 14;
    t.AddFieldItem("JYJE", fgNumerical);
    t.AddFieldItem("OrgCode", fgNormal);

    // One call saves both levels, the tables and the fields inside each table, and the result is a
    // newly built object.
    auto back = platform::LoadObjectFromBlobAs<TJYLRHZInfo>(platform::SaveObjectToBlob(info));
    ASSERT_EQ(back->Count(), 1);
    const auto& bt = back->GetJYLRFieldItems(0);
    EXPECT_EQ(bt.Data.TableName, "YS_JYLR");
    EXPECT_TRUE(bt.Data.IsHZ);
    ASSERT_EQ(bt.Count(), 2);
    EXPECT_EQ(bt.GetJYLRFieldItem(1).Data.FieldName, "OrgCode");
    EXPECT_EQ(bt.GetJYLRFieldItem(1).Data.FieldGroup, fgNormal);
}

TEST(SummaryJob, ChildOrgsAndAttachedInfoFollowTheJob) {
    TYSLRJob job;
    EXPECT_EQ(job.AddChildOrg(11), 1);
    EXPECT_EQ(job.AddChildOrg(12), 2);

    TYSLRHZInfo info;
    info.AddItem().Data.BillTypeID = 3;
    // Copies the information into the job, so the item added to info afterwards does not reach it
    // and the count stays 1.
    job.SetHZInfo(info);
    info.AddItem();  // the job holds its own copy
    ASSERT_TRUE(job.HZInfo);
    EXPECT_EQ(job.HZInfo->Count(), 1);

    TYSLRJob copy;
    copy.Assign(job);
    ASSERT_TRUE(copy.HZInfo);
    // Assign duplicates the attached information, so the two jobs can change or release theirs
    // independently.
    EXPECT_NE(copy.HZInfo.get(), job.HZInfo.get());
    EXPECT_EQ(copy.HZInfo->FindIndex(3), 0);
    EXPECT_EQ(copy.Data.ChildOrgs, (std::vector<int32_t>{11, 12}));

    job.ClearData();  // the record and the items; the attached info stays
    EXPECT_TRUE(job.Data.ChildOrgs.empty());
    ASSERT_TRUE(job.HZInfo);
    EXPECT_EQ(job.HZInfo->Count(), 1);

    // The list is already empty here; clearing it once more is allowed.
    job.ClearChildOrg();
    TYSLRJob none;  // no info attached travels as none
    auto back = jobtest::RoundTrip(none);
    // A job without information must come back with none, and not with an empty object, so callers
    // can keep testing for its presence.
    EXPECT_FALSE(dynamic_cast<TYSLRJob&>(*back).HZInfo);
}

TEST(TransferJobs, ResultDataSetTravelsWithTheAnswer) {
    TransferDataJob job;
    job.Data.ErrMsg = "项目排序号不连续";
    job.DataSet = platform::TQELRecordSet::Create();
    // The field has to exist before the row is added, as the row supplies its values by position.
    job.DataSet->AddField("XMBH", platform::dtString, 20);
    job.DataSet->AppendRow(std::vector<platform::Variant>{platform::Variant("001")});
    auto& item = job.Add<K8_job_TransferData::TransDataJobItem>();
    item.Data.FileName = "xm";
    item.Data.FileContent = "a\r\nb";

    auto back = platform::LoadObjectFromBlobAs<TransferDataJob>(platform::SaveObjectToBlob(job));
    ASSERT_TRUE(back->DataSet);
    ASSERT_EQ(back->DataSet->RecordCount(), 1);
    // Kept as text, so the leading zeros survive the trip.
    EXPECT_EQ(back->DataSet->FieldByName("XMBH").AsString(), "001");
    EXPECT_EQ(back->GetItem(0).Data.FileContent, "a\r\nb");

    back->ClearData();
    // Here ClearData drops the attached data set, whereas TYSLRJob::ClearData keeps its attached
    // HZInfo.
    EXPECT_FALSE(back->DataSet);
}

}  // namespace
}  // namespace treasury_jobs
