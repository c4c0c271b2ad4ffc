// Every treasury job: identity, registration, method index and a filled
// record with items through the stream and back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "K8_Util_BMYS_Filter.h"
#include "K8_job_BMJYTranData.h"
#include "K8_job_DataExport.h"
#include "K8_job_FWHF.h"
#include "K8_job_JYLR.h"
#include "K8_job_JZZF.h"
#include "K8_job_OverCarrying.h"
#include "K8_job_TransferData.h"
#include "K8_job_YSCF.h"
#include "K8_job_YSJY.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "K8_job_ZJZFSQ.h"
#include "K8_job_ZYZJ.h"
#include "job_test_util.h"
#include "platform/core/registry.h"

namespace treasury_jobs::test_jobs {
namespace {

using jobtest::FillRecord;
using platform::TQELJob;

// One row of the job table. The make and extra callbacks hide the concrete class behind TQELJob,
// so a single test body can serve jobs of unrelated types. The id tells rows apart, not the name:
// TOrgQueryJob stands in the table twice, under 0x13200007 and 0x13200036.
struct JobCase {
    const char* name;
    platform::ClassID id;
    int lastMethod;     // ordinal of the enumeration's last method
    int documentedLast; // its documented index
    // When true, the registry must know the id under exactly this class. When false, the registry
    // must not find it, and the load through the registry at the end of the test is skipped.
    bool registered;
    std::function<std::unique_ptr<TQELJob>()> make;
    // Case wraps whatever it is given, so this can be called for every row without a check, even
    // where no extra was passed.
    std::function<void(TQELJob&)> extra;  // hand-written fields, attached objects, rows
};

// T has to be named at the call because it cannot be deduced, while M is deduced from the
// enumerator. That lets each row pass a method of its own enumeration, which is then reduced to an
// int.
template <class T, class M>
JobCase Case(const char* name, platform::ClassID id, M last, int documentedLast, bool registered = true,
             std::function<void(T&)> extra = {}) {
    return JobCase{name,
                   id,
                   int(last),
                   documentedLast,
                   registered,
                   [] { return std::unique_ptr<TQELJob>(new T()); },
                   [extra](TQELJob& job) {
                       // An empty std::function throws when called, hence the test before it. The
                       // cast to a reference throws as well if the job is not a T, so a wrong
                       // pairing fails the test instead of writing into the wrong object.
                       if (extra) extra(dynamic_cast<T&>(job));
                   }};
}

// A template because TYSLRHZInfo and TJYLRHZInfo are separate types filled through the same calls.
// One table with a numerical and a dimension field gives the nested lists something to stream; an
// empty info would leave them untested.
template <class Info>
void AttachSummaryInfo(Info& info) {
    // Must stay a reference: a copy would take the name and fields with it, and the info would
    // keep a blank item.
    auto& table = info.AddItem();
    table.Data.TableName = "YS_YSLR";
    table.Data.BillTypeID = 7;
    table.AddFieldItem("JE", fgNumerical);
    table.AddFieldItem("KMCode", fgDimensions);
}

// The smallest set with content, one column and one row. The field comes before the row so that
// the row's single value has a column to go to.
platform::IQELRecordSet SampleDataSet() {
    auto rs = platform::TQELRecordSet::Create();
    rs->AddField("XMBH", platform::dtString, 20);
    rs->AppendRow(std::vector<platform::Variant>{platform::Variant("001")});
    return rs;
}

// Built on the first call and returned by reference. Each row puts the last enumerator of a job
// next to its index written as a plain number, for example jm_YKJH_HZSC and 12, so a method added
// or removed ahead of it fails the row until both agree again. A new last method needs a new
// enumerator here as well as a new number.
const std::vector<JobCase>& AllJobs() {
    static const std::vector<JobCase> cases = {
        // spending plans
        Case<TYKJHJob>("TYKJHJob", 0x13200002, jm_YKJH_HZSC, 12),
        Case<TYKJHTreeJob>("TYKJHTreeJob", 0x13200003, jm_YKJHTree_LoadSHHZYKJH, 2),
        Case<TYKJHFilterJob>("TYKJHFilterJob", 0x13200011, jm_YKJH_LoadFilterInfo, 0),
        Case<TYKJHUpdateJob>("TYKJHUpdateJob", 0x13200012, jm_ykjh_Update, 0, false),
        Case<TSynDataJob>("TSynDataJob", 0x13200009, jm_ImpOrgToOHc, 3, true,
                          [](TSynDataJob& job) { FillRecord(job.Add<TYKJHFilterItem>(), 50); }),
        Case<TCZDZJYJob>("TCZDZJYJob", 0x1320002d, jm_Nzjy_OrgQuery, 8),
        // imports
        Case<TSQMXImportJob>("TSQMXImportJob", 0x13200047, jm_zjgl_SQMXImport, 0),
        Case<TCZDZImportJob>("TCZDZImportJob", 0x13200048, jm_ZJZF_CZDZImport, 0),
        Case<TZJZFImportJob>("TZJZFImportJob", 0x13200049, jm_ZJZF_ZJZFImport, 0),
        Case<TNZJYImportJob>("TNZJYImportJob", 0x13200051, jm_ZJZF_NZJYImport, 0),
        Case<TYKJHImportJob>("TYKJHImportJob", 0x13200052, jm_ZJZF_YKJHImport, 0),
        Case<TYSJYINJob>("TYSJYINJob", 0x13200061, jm_YS_YSJYImport, 0),
        // payment projects and organisation queries (hand-written wire orders)
        Case<TZFXMJob>("TZFXMJob", 0x13200005, jm_ZFXM_THLoad, 3, true,
                       [](TZFXMJob& j) {
                           // Values of the same type differ from one another, such as 31 and 32 or
                           // "01" and "125". If writing and reading took two of these fields in a
                           // different order, the job read back would no longer match.
                           j.SetND(2024);
                           j.SetIsDB(true);
                           j.SetDBDW(31);
                           j.SetDWBH("140001");
                           j.SetDWID(32);
                           j.SetJHXZ("01");
                           j.SetJHXZName("正计划");
                           j.SetJHLX("125");
                           j.SetJHLXName("基本支出");
                           j.SetSBLX("1");
                           j.SetSBLXName("月报");
                           j.SetJHZYBH("P1");
                           j.SetIsSucceed(true);
                           j.SetErrMsg("无");
                           j.ZJXZ = "11";
                           j.ZFText1 = "x";
                           // Quotes and a comma inside the value check that the text passes
                           // through the stream unchanged, not just plain words.
                           j.DWBHList = "'1','2'";
                       }),
        Case<K8_job_ZFXM::TOrgQueryJob>("TOrgQueryJob", 0x13200007, K8_job_ZFXM::jm_JYOrgQuery_Load, 1, true,
                                        [](K8_job_ZFXM::TOrgQueryJob& j) {
                                            // Two of the included headers declare a TOrgQueryJob,
                                            // so the namespace has to be spelled out both for the
                                            // class and for its enumerator.
                                            j.SetOrgParent(5);
                                            j.SetYSYear(2024);
                                            j.SetYsPcID(2);
                                            j.QueryFlag1 = true;
                                            j.IsBJ = true;
                                            j.QueryFlag4 = true;
                                        }),
        Case<K8_job_ZJZFSQ::TOrgQueryJob>("TOrgQueryJob", 0x13200036, K8_job_ZJZFSQ::jm_OrgQuert_ByParam, 1, true,
                                          [](K8_job_ZJZFSQ::TOrgQueryJob& j) {
                                              // The job of the same name from the other namespace,
                                              // with its own id and its own set of flags. Mixing
                                              // up the two rows would show in the id check.
                                              j.SetOrgParent(9);
                                              j.QueryFlag1 = true;
                                              j.QueryFlag3 = true;
                                          }),
        // exports
        Case<TDataExportJob>("TDataExportJob", 0x13200013, jm_DataExport_Export, 0),
        Case<TJzzfDataExportJob>("TJzzfDataExportJob", 0x1320002e, jm_Jzzf_DataExport, 0),
        // scope division
        Case<TFWHFJob>("TFWHFJob", 0x13200030, jm_FWHF_BuildFWHFLJB, 9),
        // direct payments
        Case<TZJZFSQJob>("TZJZFSQJob", 0x13200034, jm_ZJZFSQ_HandleDelete, 14),
        Case<TZJZFHZJob>("TZJZFHZJob", 0x13200038, jm_ZJZFSQ_CXSBCZ, 13),
        Case<TZJZFQTJob>("TZJZFQTJob", 0x13200039, jm_ZJZFSQ_ZHD, 4),
        // departmental budget and balances
        Case<TYSLRJob>("TYSLRJob", 0x13200017, jm_YSLR_SaveTime, 8, true,
                       [](TYSLRJob& j) {
                           // The info is complete before it is handed over, and this local ends
                           // with the lambda, before the job is streamed.
                           TYSLRHZInfo info;
                           AttachSummaryInfo(info);
                           j.SetHZInfo(info);
                       }),
        Case<TYSSHTJJob>("TYSSHTJJob", 0x1320002c, jm_YSSH_GetYSLRSHTJ, 0),
        Case<TYSSBB_Job>("TYSSBB_Job", 0x1320002f, K8_job_YSLR::jm_YSPFQry, 1),
        Case<TJYLRJob>("TJYLRJob", 0x13200054, jm_JYLR_ImPortXM, 12, true,
                       [](TJYLRJob& j) {
                           // Same steps as for TYSLRJob, but with the info type that belongs to
                           // this job.
                           TJYLRHZInfo info;
                           AttachSummaryInfo(info);
                           j.SetHZInfo(info);
                       }),
        Case<TJYSHTJJob>("TJYSHTJJob", 0x13200058, jm_JYSH_GetJYLRSHTJ, 0),
        Case<TYSJYSB_Job>("TYSJYSB_Job", 0x13200053, K8_job_YSJY::jm_YSPFQry, 1),
        Case<TransferDataJob>("TransferDataJob", 0x13200033, jm_TransData_ExportBMYSByOrgID, 4, true,
                              [](TransferDataJob& j) { j.DataSet = SampleDataSet(); }),
        Case<BMJYTransDataJob>("BMJYTransDataJob", 0x13200060, jm_TransData_JYData, 0, true,
                               [](BMJYTransDataJob& j) { j.DataSet = SampleDataSet(); }),
        // split, adjustment and carry-over
        Case<TSplitableJob>("TSplitableJob", 0x13200019, jm_Splitable_RefreshAllDownKnown, 5, false),
        Case<TYSCFJob>("TYSCFJob", 0x1320002a, jm_YSCF_LR_RudeForceDelete, 1),
        Case<TOverCarryingJob>("TOverCarryingJob", 0x1320002b, jm_OverCarrying_CXJZ, 13),
        // own funds
        Case<TZBZJSRJob>("TZBZJSRJob", 0x13200040, jm_ZBZJSR_GetKBFJE, 4),
        Case<TZBZJBKJob>("TZBZJBKJob", 0x13200042, jm_ZBZJBK_ZBBK, 3),
        Case<THYTKZJSRJob>("THYTKZJSRJob", 0x13200043, jm_HYTKZJSR_GetZYZJND, 2),
        Case<THYTKZJZBLRJob>("THYTKZJZBLRJob", 0x13200044, jm_HYTKZJZBLR_ZBQR, 0),
        Case<THYTKZJSQJob>("THYTKZJSQJob", 0x13200045, jm_HYTKZJSQ_IsWBF, 2),
        Case<THYTKZJBFJob>("THYTKZJBFJob", 0x13200046, jm_HYTKZJBF_IsTKWBK, 1),
        Case<TNDJZJob>("TNDJZJob", 0x13200050, jm_NDJZ_FNJ, 3),
    };
    return cases;
}

// Carries no state: every case makes its own job, so the rows do not depend on each other or on
// their order.
class EveryJob : public ::testing::TestWithParam<JobCase> {};

// Checks identity and registration first, then fills a job and streams it. The copy read back is
// compared by method, by record, item by item and finally byte by byte, because each comparison
// can miss what another one sees.
TEST_P(EveryJob, StreamsItsMethodRecordAndItemsAndReadsThemBack) {
    const JobCase& c = GetParam();
    std::unique_ptr<TQELJob> job = c.make();

    EXPECT_EQ(job->DefineClassID(), c.id);
    EXPECT_STREQ(job->ClassName(), c.name);
    // Compares two columns of the table and does not touch the job. For TJYLRJob the last method
    // must be 12; one more method in front of it would make it 13 and shift the meaning of stored
    // or transmitted indexes.
    EXPECT_EQ(c.lastMethod, c.documentedLast) << "method enumeration out of the documented order";

    auto info = platform::BaseRegistry().Find(c.id);
    if (c.registered) {
        // Has to be an ASSERT, since the next lines dereference info.
        ASSERT_TRUE(info.has_value()) << "not registered";
        // Applied to a reference to a polymorphic object, typeid yields the class the object
        // really has. The registry entry is thus compared with the concrete job and not with
        // TQELJob.
        const auto& jobRef = *job;
        EXPECT_TRUE(*info->Type == typeid(jobRef));
    } else {
        EXPECT_FALSE(info.has_value()) << "must stay unregistered";
    }

    job->SetMethod(c.lastMethod);
    FillRecord(*job);
    // The result serves only as a probe for whether this job has items at all. Jobs that return
    // null here skip the block and are streamed without generic items.
    if (job->CreateItem()) {
        // Two items from different seeds make the list longer than one entry, so the pairwise
        // comparison further down also covers their order.
        for (int seed : {100, 200}) {
            auto& item = dynamic_cast<platform::TQELParameterObj&>(job->Add());
            FillRecord(item, seed);
        }
        // An item type that none of the jobs may take; ValidateItem has to refuse it wherever a
        // job has items.
        TXMFilter foreign;
        EXPECT_FALSE(job->ValidateItem(foreign)) << "accepts items of another class";
    }
    // Runs after the generic fill, so values set by hand are the ones that stand, and before the
    // blob is taken, so they are part of it. It may also add an item, as for TSynDataJob, which is
    // why later counts are compared with the job's own Count and not with 2.
    c.extra(*job);

    // The reference for all later byte comparisons; the job must not be changed after this point.
    const platform::TQELBlob blob = platform::SaveObjectToBlob(*job);
    // Guards the rest of the test: a stream that left out the fields would still read back as
    // equal. The blank job gets the same method, so the difference has to come from the record,
    // the items or the extra data and not from the method index.
    auto blank = job->NewInstance();
    static_cast<TQELJob&>(*blank).SetMethod(c.lastMethod);
    EXPECT_NE(platform::SaveObjectToBlob(*blank), blob) << "the filled job streams like a blank one";

    // Done for unregistered jobs too, unlike the load through the registry at the end.
    auto back = jobtest::RoundTrip(*job);
    auto& read = dynamic_cast<TQELJob&>(*back);
    EXPECT_EQ(read.Method(), c.lastMethod);
    EXPECT_TRUE(job->SameData(read));
    // Stops here on different counts, since the loop would otherwise ask the shorter list for
    // items it does not have.
    ASSERT_EQ(read.Count(), job->Count());
    for (int i = 0; i < job->Count(); ++i)
        EXPECT_TRUE(dynamic_cast<platform::TQELParameterObj&>(*job->Items(i))
                        .SameData(dynamic_cast<platform::TQELParameterObj&>(*read.Items(i))))
            << "item " << i;
    // Streaming the copy again must give the same bytes, which also catches a difference that
    // SameData does not look at.
    EXPECT_EQ(platform::SaveObjectToBlob(read), blob);

    // Here the class is found by its id through the registry, so nothing tells the loader which
    // type to expect. That is only possible for registered jobs.
    if (c.registered) {
        auto created = platform::LoadObjectFromBlob(blob);  // through the registry
        ASSERT_TRUE(created);
        const auto& createdRef = *created;
        const auto& jobRef = *job;
        EXPECT_TRUE(typeid(createdRef) == typeid(jobRef));
        EXPECT_EQ(platform::SaveObjectToBlob(*created), blob);
    }
}

// GoogleTest wants unique test names, and the class name alone is not unique. With the row index
// added, the two TOrgQueryJob rows become TOrgQueryJob_13 and TOrgQueryJob_14. Inserting a row
// renumbers all rows after it, which matters to test filters that use the full name.
INSTANTIATE_TEST_SUITE_P(TreasuryJobs, EveryJob, ::testing::ValuesIn(AllJobs()),
                         [](const ::testing::TestParamInfo<JobCase>& p) {
                             return std::string(p.param.name) + "_" + std::to_string(p.index);
                         });

// ---- item classes and the other registered classes ---------------------------------------

struct ClassCase {
    const char* name;
    platform::ClassID id;
    // Typed on TQELParameterObj rather than TQELJob, because these classes have no method to
    // select.
    std::function<std::unique_ptr<platform::TQELParameterObj>()> make;
};

// T appears only inside the factory, so it has to be named at the call.
template <class T>
ClassCase Item(const char* name, platform::ClassID id) {
    return ClassCase{name, id, [] { return std::unique_ptr<platform::TQELParameterObj>(new T()); }};
}

// The short counterpart of the job test for classes without a method: identity, registration,
// fill, and one trip through the registry.
TEST(TreasuryItems, EveryItemClassIsRegisteredAndRoundTrips) {
    const ClassCase cases[] = {
        Item<TYKJHJobItem>("TYKJHJobItem", 0x13200001),
        Item<TYKJHTreeNodeItem>("TYKJHTreeNodeItem", 0x13200004),
        Item<TYKJHFilterItem>("TYKJHFilterItem", 0x13200010),
        Item<K8_job_JZZF::TOrgZTJobItem>("TOrgZTJobItem", 0x13200041),
        Item<TZFXMJobItem>("TZFXMJobItem", 0x13200006),
        Item<K8_job_ZFXM::TOrgQueryJobItem>("TOrgQueryJobItem", 0x13200008),
        Item<K8_job_FWHF::TOrgZTJobItem>("TOrgZTJobItem", 0x13200031),
        Item<K8_job_ZJZFSQ::TOrgQueryJobItem>("TOrgQueryJobItem", 0x13200037),
        Item<TYSLRFieldItem>("TYSLRFieldItem", 0x13200014),
        Item<TYSLRFieldItems>("TYSLRFieldItems", 0x13200015),
        Item<TYSLRHZInfo>("TYSLRHZInfo", 0x13200016),
        Item<TJYLRFieldItem>("TJYLRFieldItem", 0x13200056),
        Item<TJYLRFieldItems>("TJYLRFieldItems", 0x13200055),
        Item<TJYLRHZInfo>("TJYLRHZInfo", 0x13200057),
        Item<K8_job_TransferData::TransDataJobItem>("TransDataJobItem", 0x13200032),
        Item<K8_job_BMJYTranData::TransDataJobItem>("TransDataJobItem", 0x13200059),
    };
    for (const ClassCase& c : cases) {
        // Names the class and its id in every failure. The id is needed because TOrgZTJobItem,
        // TOrgQueryJobItem and TransDataJobItem each occur twice.
        SCOPED_TRACE(c.name + std::string(" ") + platform::ClassIDToStr(c.id));
        auto object = c.make();
        EXPECT_EQ(object->DefineClassID(), c.id);
        EXPECT_STREQ(object->ClassName(), c.name);
        auto info = platform::BaseRegistry().Find(c.id);
        // Leaves the whole test, not just this pass, so the classes after an unregistered one are
        // not checked in that run.
        ASSERT_TRUE(info.has_value());
        const auto& objectRef = *object;
        EXPECT_TRUE(*info->Type == typeid(objectRef));
        FillRecord(*object, 7);
        // The loader picks the class from the registry alone; the cast then throws if the result
        // is not a parameter object.
        auto back = platform::LoadObjectFromBlob(platform::SaveObjectToBlob(*object));
        EXPECT_TRUE(object->SameData(dynamic_cast<platform::TQELParameterObj&>(*back)));
    }
}

// ---- documented field orders of records --------------------------------------------------

std::vector<std::string> FieldNames(const platform::RecordDesc& desc) {
    // Copies the names in the order the description holds them, so that two plain string lists are
    // compared and a failure prints both.
    std::vector<std::string> names;
    for (const auto& f : desc.Fields()) names.emplace_back(f.Name);
    return names;
}

// Field order needs its own test: a round trip still succeeds when two fields are swapped, as long
// as writer and reader share the swap. The whole list is compared, so an added, missing or renamed
// field fails as well.
TEST(TreasuryRecords, FieldsAreInTheDocumentedOrder) {
    using V = std::vector<std::string>;
    struct OrderCase {
        const char* record;
        const platform::RecordDesc& desc;
        V expected;
    };
    // Names such as Int3, Text12 or Bool7 carry the one-based position of the field in its record:
    // in TYSLRJobData Int3 is third and Int6 sixth. Numbers in other names, such as JHText1 or
    // OrgLevel11, do not follow this.
    const OrderCase cases[] = {
        {"TYKJHJobData", platform::RecordOf<TYKJHJobData>(),
         V{"JHZYBH", "JHText1",  "ND",       "YF",       "JHText3", "DWID",     "JHText2", "JHZT",   "IsDB",
           "DelMxBHs", "ModifiedMxs", "ModifyType", "ErrMsg", "IsSucceed", "DWMC", "JHDH",   "SBLXName", "JHZTName",
           "JEDWName", "JHXZ",   "FSZT",     "JHLX",     "JHLXName", "SBLX",    "ZT1",      "ZJXZ",   "JHText4",
           "ZKZS_BZ",  "JHMC",   "HZBHZT",   "JHInt1",   "JHInt2",  "SJBH_BZ",  "ZSB_BZ",  "JHWZ",   "DWBHs"}},
        {"TYKJHTreeData", platform::RecordOf<TYKJHTreeData>(),
         V{"IsSH", "OrgID", "IsDB", "ListMode", "TreeText1", "TreeText2", "TreeText3", "ZJXZ", "TreeText4", "ND",
           "TreeInt1", "JHZTs", "IsBH", "JHZT"}},
        {"TTreeNodeData", platform::RecordOf<TTreeNodeData>(),
         V{"StdCode", "StdName", "DWBH", "JHLX_DM", "JHZYBH", "HZJHBH"}},
        {"TCZDZJYJobData", platform::RecordOf<TCZDZJYJobData>(), V{"DWGuid", "ND", "YF", "ErrMsg", "IsSucceed"}},
        {"TSplitableJobData", platform::RecordOf<TSplitableJobData>(),
         V{"OrgID", "OrgLevel", "CodeLen", "MasterTable", "DetailTable", "Condition", "AliasMark", "DetailItems",
           "CFItemCode", "ChildOrgList", "CFItemCodes", "BasedOnColumn", "UnDownKnownCodes", "UnDealCodes",
           "AllDownKnownCodes", "ParentDownKnownCodes", "IsSucceed"}},
        {"TYSLRJobData", platform::RecordOf<TYSLRJobData>(),
         V{"YSND", "YSPCID", "Int3", "OrgID", "YSZT", "Int6", "BHYY", "BillRwID", "IsSucceed", "QueryKind",
           "IsUpdateZT", "QueryOption", "ChildOrgs"}},
        {"TJYLRJobData", platform::RecordOf<TJYLRJobData>(),
         V{"JYND", "OrgID", "JYZT", "Int4", "BHYY", "BillRwID", "IsSucceed", "QueryKind", "IsUpdateZT",
           "QueryOption", "IsPart", "ChildOrgs", "SelectOrgs", "PFMode", "PFOrgID", "ErrMsg"}},
        {"TZJZFSQJobData", platform::RecordOf<TZJZFSQJobData>(),
         V{"BillRwID", "SQBH", "ErrMsg", "IsSucceed", "RwVrsn", "OrgID", "Bool7", "IsFS", "ND", "OrgLevel", "JEDWDM",
           "MKBS", "DZZT", "BHBZ", "FSZT", "IsFitJD", "SelOrgID", "ZCLX", "FSQYZT"}},
        {"TZJZFQTJobData", platform::RecordOf<TZJZFQTJobData>(),
         V{"HZFlag", "SQBH", "Text3", "IsSucceed", "OrgID", "ND", "YF", "Int8", "HZRQ", "HZDH", "HZMC", "Text12",
           "Int13", "Text14", "Int15", "Int16", "ZCLX", "ZJXZ", "SQBHs", "HZBH", "ListState", "YSKMBM", "FSQYZT"}},
        {"TFWHFJobData", platform::RecordOf<TFWHFJobData>(),
         V{"ZJXZID", "OrgID", "LoginOrgID", "OrgLevel", "ND", "FWHFPCID", "PCMC", "PCDM", "FWHFTZCount", "BHYY",
           "ErrMsg", "IsSucceed"}},
        {"TOverCarryingJobData", platform::RecordOf<TOverCarryingJobData>(),
         V{"OrgID", "YSND", "YSPCID", "PCMC", "PCDM", "SBPCID", "IsPCQR", "IsJYQR", "JYND", "ZJND", "Int11",
           "Text12", "Text13", "Int14", "TZCount", "IsTZQR", "OrgLevel11", "OrgLevel12", "ErrMsg", "IsSucceed"}},
        {"TYKJHImJobData", platform::RecordOf<TYKJHImJobData>(),
         V{"ZGTempDH", "OrgLevel11", "OrgLevel12", "BoHuiFlag", "Arrx", "Msg", "IsSucceed"}},
        {"TZBZJSRJobData", platform::RecordOf<TZBZJSRJobData>(),
         V{"BillRwID", "ZYZJND", "TZQJE", "IsQC", "XMID", "SRJE", "OpKind", "KBFJE", "Reserved", "IsSucceed"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_EQ(FieldNames(c.desc), c.expected);
    }
    // The plan row: nine head fields, then per month reported, control, detail number.
    V row = FieldNames(platform::RecordOf<TYKJHItemData>());
    // 46 names in all: 10 leading ones, which are only counted here, and 3 for each of 12 months.
    // An ASSERT, because the loop indexes the vector without a bounds check.
    ASSERT_EQ(row.size(), 10u + 36u);
    for (int m = 1; m <= 12; ++m) {
        // Month 1 gives 10, so sb1, kz1 and MXBH1 sit at 10 to 12. Month 12 gives 10 + 33 = 43 and
        // ends at 45, the last index.
        const size_t at = 10 + 3 * size_t(m - 1);
        EXPECT_EQ(row[at], "sb" + std::to_string(m));
        EXPECT_EQ(row[at + 1], "kz" + std::to_string(m));
        EXPECT_EQ(row[at + 2], "MXBH" + std::to_string(m));
    }
}

}  // namespace
}  // namespace treasury_jobs
