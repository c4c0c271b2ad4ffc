// Every purchasing job streams its data in the documented wire order and
// reads back into an equal job.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/testing/jobwire.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGDDQuery.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Job_CGPlanProcess.h"
#include "K8JXC_Job_DeptBudget.h"
#include "K8JXC_Job_SGProcess.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Job_UrgentProcess.h"
#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_CGDefine.h"
#include "platform/core/registry.h"

namespace test_JobStreams {

using namespace purchase_jobs;
namespace jobwire = platform::testing;
using jobwire::TDocumentedLayout;
using platform::TQELBlob;

namespace {

using jobwire::Case;
using jobwire::RecordJobCase;

// Appends a run of count one-byte 'b' fields at consecutive offsets and returns the extended copy,
// leaving the caller's layout alone. With from 33 and count 15 it fills offsets 33 to 47, so the
// next field starts at 48.
TDocumentedLayout Bools(TDocumentedLayout layout, uint32_t from, int count) {
    for (int i = 0; i < count; ++i) layout.Fields.push_back({from + uint32_t(i), 'b'});
    return layout;
}

// Builds the table that drives the parameterized test. In these packed layouts each offset is the
// previous offset plus that field's width: 's', 'i' and 'a' take 4 bytes, 'd' and 'c' 8, 'w' 2,
// 'b' and 'y' 1, and 'r' the length given beside it. The first number is the whole size, so the
// last field must end there, as in {20, 's'} ending at 24. A changed width therefore shifts every
// later offset and the size.
std::vector<RecordJobCase> RecordJobs() {
    TDocumentedLayout cg2yf = Bools({62, false,
                              {{0, 's'}, {4, 's'}, {8, 'b'}, {9, 's'}, {13, 's'}, {17, 's'}, {21, 'i'}, {25, 's'},
                               {29, 'i'}}},
                             33, 15);
    // These fields follow the run of booleans and are appended last so that the list stays in
    // offset order. The final integer at 58 ends at 62, the size declared above.
    for (const jobwire::TDocumentedField f : std::vector<jobwire::TDocumentedField>{
             {48, 'r', 1}, {49, 'i'}, {53, 'b'}, {54, 'b'}, {55, 'b'}, {56, 'r', 1}, {57, 'b'}, {58, 'i'}})
        cg2yf.Fields.push_back(f);

    return {
        Case<TXJBillInputJob>(jm_xjbi_SaveToXJDP, 10,
                              {108, false,
                               {{0, 'i'}, {4, 'i'}, {8, 'i'}, {12, 'r', 8}, {20, 'i'}, {24, 'c'}, {32, 's'},
                                {36, 'd'}, {44, 'c'}, {52, 'c'}, {60, 'c'}, {68, 'd'}, {76, 'd'}, {84, 's'},
                                {88, 's'}, {92, 'i'}, {96, 'i'}, {100, 'r', 8}}}),
        Case<TXJBillApproveJob>(jm_xjba_TrackSaveXJDT, 7,
                                {58, false,
                                 {{0, 's'}, {4, 'd'}, {12, 'i'}, {16, 'i'}, {20, 'i'}, {24, 'i'}, {28, 'a'},
                                  {32, 'a'}, {36, 'i'}, {40, 'i'}, {44, 'i'}, {48, 'b'}, {49, 'a'}, {53, 'r', 4},
                                  {57, 'b'}}}),
        Case<TXJGetLastEffectDaysJob>(jm_xjgled_Query, 1, {16, false, {{0, 's'}, {4, 'i'}, {8, 'i'}, {12, 'i'}}}),
        Case<TSGBillApproveJob>(jm_sgba_SaveTrackApprove, 4,
                                {24, false, {{0, 'r', 12}, {12, 'i'}, {16, 'i'}, {20, 's'}}}),
        Case<TCGPlanAssignJob>(jm_cgpa_SaveSomeAssignResult, 4,
                               {29, false,
                                {{0, 'i'}, {4, 's'}, {8, 's'}, {12, 'b'}, {13, 's'}, {17, 'i'}, {21, 'i'},
                                 {25, 'i'}}}),
        Case<TCGSelectGYSJob>(jm_cgsg_SaveSelGYSData, 7,
                              {50, false,
                               {{0, 'i'}, {4, 's'}, {8, 'd'}, {16, 'a'}, {20, 'a'}, {24, 'i'}, {28, 'i'},
                                {32, 'b'}, {33, 'b'}, {34, 's'}, {38, 'i'}, {42, 'i'}, {46, 'i'}}}),
        Case<TCGOrderNotifyJob>(jm_cgon_SavePrintData, 6,
                                {33, false, {{0, 's'}, {4, 'i'}, {8, 'i'}, {12, 'd'}, {20, 'd'}, {28, 'b'},
                                             {29, 'a'}}}),
        Case<TSHInputJob>(jm_shi_DelCurrent, 9,
                          {49, false,
                           {{0, 's'}, {4, 'd'}, {12, 'd'}, {20, 'i'}, {24, 's'}, {28, 's'}, {32, 'i'}, {36, 'c'},
                            {44, 'b'}, {45, 's'}}}),
        Case<TCGPlanApproveJob>(jm_cgpa_SaveApprovedRec, 2,
                                {51, false,
                                 {{0, 's'}, {4, 'i'}, {8, 's'}, {12, 'i'}, {16, 'w'}, {18, 'i'}, {22, 'i'},
                                  {26, 'r', 4}, {30, 'i'}, {34, 'r', 1}, {35, 's'}, {39, 'i'}, {43, 'i'},
                                  {47, 'i'}}}),
        Case<TLoadYSDDataJob>(jm_jxc_cgfp_LoadTHDataByLYDNo, 13,
                              {73, false,
                               {{0, 's'}, {4, 'i'}, {8, 's'}, {12, 's'}, {16, 'i'}, {20, 'i'}, {24, 'd'},
                                {32, 'd'}, {40, 'y'}, {41, 'a'}, {45, 'a'}, {49, 's'}, {53, 'i'}, {57, 'i'},
                                {61, 'a'}, {65, 's'}, {69, 'i'}}}),
        Case<TCGGetBillCodeJob>(jm_gbc_GetNewCode, 1, {18, false, {{0, 'i'}, {4, 's'}, {8, 'd'}, {16, 'w'}}}),
        Case<TUrgentApproveJob>(jm_ua_SaveApprove, 2, {8, false, {{0, 'i'}, {4, 's'}}}),
        Case<TUrgentCheckJob>(jm_uc_RewriteCheckBill, 3, {4, false, {{0, 's'}}}),
        Case<TCG2YFDataJob>(jm_jxc_cg2ys_UnCreate, 6, cg2yf),
        Case<TUrgentOrderJob>(jm_uo_SaveOrder, 2, {4, false, {{0, 's'}}}),
    };
}

// The fixture holds no state; it only gives the parameterized test its suite name and parameter
// type.
class PurchaseRecordJob : public ::testing::TestWithParam<RecordJobCase> {};

// Runs once for each row of RecordJobs, so a new record job is covered by adding a row there and
// needs no test of its own.
TEST_P(PurchaseRecordJob, StreamsRecordInDocumentedOrderAndReadsBack) { jobwire::CheckRecordJob(GetParam()); }

// The row's Name becomes the test's suffix. GoogleTest wants these suffixes unique and made of
// letters, digits or underscores, so two rows must not share a Name.
INSTANTIATE_TEST_SUITE_P(AllRecordJobs, PurchaseRecordJob, ::testing::ValuesIn(RecordJobs()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Compares the stream with a block written value by value, then loads the saved job and checks the
// same three values.
TEST(PurchaseJobs, StockBalanceJobStreamsItsSixteenByteBlockAsItLies) {
    TCGGetStockBalanceJob job;
    EXPECT_EQ(int(jm_gsb_LoadBalance), 0);
    job.Data.WPID = 77;
    job.Data.Balance = 12.5;
    job.Data.StoreID = -3;
    const TQELBlob block = jobwire::Bytes([](platform::TQELWriter& w) {
        w.WriteInteger(77);
        w.WriteDouble(12.5);
        w.WriteInteger(-3);
    });
    // 4 + 8 + 4 bytes leaves no room for padding; with the double aligned to 8 the block would
    // take 24.
    ASSERT_EQ(block.size(), 16u);
    // The block lies between the job head and the two counts. Both counts are zero because the job
    // has no items and nothing else was added to it.
    EXPECT_EQ(jobwire::Hex(jobwire::OwnStream(job)),
              jobwire::Hex(jobwire::JobHead(job) + block + jobwire::CountBytes(0) + jobwire::CountBytes(0)));

    auto loaded = platform::LoadObjectFromBlobAs<TCGGetStockBalanceJob>(platform::SaveObjectToBlob(job));
    // Members of a packed block are read as values: a reference to one may
    // be misaligned.
    const TCGStockBalanceBlock back = loaded->Data;
    // EXPECT_EQ takes its arguments by reference, so the packed members are first copied into
    // ordinary aligned variables.
    const int32_t wpid = back.WPID, storeID = back.StoreID;
    const double balance = back.Balance;
    EXPECT_EQ(wpid, 77);
    EXPECT_EQ(balance, 12.5);
    EXPECT_EQ(storeID, -3);
}

// A plan line as the update job carries it.
class TTestPlanLine : public platform::TQELCollectionItem {
public:
    // The upper half, 0x7f00, keeps this test class apart from the 0x1200 identifiers that the
    // registration test expects of the purchasing jobs.
    K8_CLASS(TTestPlanLine, 0x7f000001);
    int32_t RwID = 0;
    int32_t PipeState = 0;
    // The inherited part is defined before the two own fields, and that order is part of the
    // item's stream. The values the tests read back from loaded lines pass through here.
    void DefineRecord(platform::IQELFilter& f) override {
        TQELCollectionItem::DefineRecord(f);
        f.DefineField(RwID);
        f.DefineField(PipeState);
    }
};
// The loaded jobs below contain plan lines that no test code creates, so the loader depends on
// this registration to make them from the stream.
K8_REGISTER_CLASSES(TTestPlanLine);

// Unlike the stock balance job, this one puts nothing between its head and the item count: the
// expected stream is head, count 1, the saved line, then a zero count.
TEST(PurchaseJobs, UpdatePlanLinesJobCarriesItsItemsOnly) {
    TUpdateCGJHDJob job;
    EXPECT_EQ(int(jm_Update_UpdateCGJHD), 0);
    // Add returns a reference to the line held by the job, so the values set through it are the
    // ones the job streams.
    auto& line = job.Add<TTestPlanLine>();
    line.RwID = 5;
    line.PipeState = 8;
    const TQELBlob expected =
        jobwire::JobHead(job) + jobwire::CountBytes(1) + platform::SaveObjectToBlob(line) + jobwire::CountBytes(0);
    EXPECT_EQ(jobwire::Hex(jobwire::OwnStream(job)), jobwire::Hex(expected));

    auto loaded = platform::LoadObjectFromBlobAs<TUpdateCGJHDJob>(platform::SaveObjectToBlob(job));
    // Asserting the count first ends the test before item 0 is fetched from an empty job.
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->ItemAs<TTestPlanLine>(0).PipeState, 8);
}

// Builds the expected stream from two halves, the base class's part and the five own fields, and
// then checks that a saved job loads with all of them, its method and its item.
TEST(PurchaseJobs, DeptBudgetJobStreamsItsFiveFieldsAfterTheJobDataByteByByte) {
    TDeptBudgetJob job;
    job.SetMethod(jm_jxc_db_UpdateYe);
    job.Add<TTestPlanLine>().RwID = 9;  // the inherited part includes the items
    job.DeptID = 12;
    job.RwID = 34;
    job.BudgetKind = 2;
    job.Amount = -1234.5;
    job.WPRwID = 56;

    // The inherited stream of the same job, then department, row ID, budget
    // kind (integers), amount (8 bytes), goods row ID.
    TQELBlob inherited;
    {
        // The inner block ends the writer and the archive before their output is used for the
        // comparison.
        platform::TQELWriter w(inherited);
        platform::TQELArchive a(w, 0);
        // The qualified call bypasses the override and writes only the inherited part. A plain
        // SaveOrLoad call would add the five own fields too, and they would then stand twice in
        // the expected bytes.
        job.platform::TQELJob::SaveOrLoad(a);
    }
    const TQELBlob own = jobwire::Bytes([](platform::TQELWriter& w) {
        w.WriteInteger(12);
        w.WriteInteger(34);
        w.WriteInteger(2);
        w.WriteDouble(-1234.5);
        w.WriteInteger(56);
    });
    // Three integers, an 8-byte amount and one more integer: 4 + 4 + 4 + 8 + 4 = 24, without
    // padding before the amount.
    EXPECT_EQ(own.size(), 24u);
    EXPECT_EQ(jobwire::Hex(jobwire::OwnStream(job)), jobwire::Hex(inherited + own));

    auto loaded = platform::LoadObjectFromBlobAs<TDeptBudgetJob>(platform::SaveObjectToBlob(job));
    EXPECT_EQ(loaded->Method(), int(jm_jxc_db_UpdateYe));
    EXPECT_EQ(loaded->DeptID, 12);
    EXPECT_EQ(loaded->RwID, 34);
    EXPECT_EQ(loaded->BudgetKind, 2);
    // Exact comparison is right here, since -1234.5 has an exact binary form and travels as a full
    // double.
    EXPECT_EQ(loaded->Amount, -1234.5);
    EXPECT_EQ(loaded->WPRwID, 56);
    ASSERT_EQ(loaded->Count(), 1);
    // The cast gives null if the loaded item is of another class, so this line relies on the item
    // having been restored as a TTestPlanLine.
    EXPECT_EQ(dynamic_cast<TTestPlanLine*>(loaded->GetBudgetItems(0))->RwID, 9);
    EXPECT_EQ(int(jm_jxc_db_UpdateYe), 5);
}

// Uses one copy for both checks: Assign must first bring in nonzero values, such as 3.5 for the
// amount, so that the zeros after ClearData show a real reset.
TEST(PurchaseJobs, DeptBudgetJobCopiesAndClearsItsOwnFields) {
    TDeptBudgetJob source;
    source.DeptID = 1;
    source.RwID = 2;
    source.BudgetKind = 1;
    source.Amount = 3.5;
    source.WPRwID = 4;
    TDeptBudgetJob copy;
    copy.Assign(source);
    EXPECT_EQ(copy.DeptID, 1);
    EXPECT_EQ(copy.Amount, 3.5);
    EXPECT_EQ(copy.WPRwID, 4);
    copy.ClearData();
    EXPECT_EQ(copy.DeptID, 0);
    EXPECT_EQ(copy.Amount, 0);
    EXPECT_EQ(copy.BudgetKind, 0);
}

TEST(PurchaseJobs, TruncatedDeptBudgetStreamIsRefused) {
    TDeptBudgetJob job;
    job.Amount = 1;
    TQELBlob blob = platform::SaveObjectToBlob(job);
    // Four bytes is the width of one streamed integer. Loading must throw EStreamError on such a
    // short blob instead of returning a job with a value left at its default.
    blob.resize(blob.size() - 4);
    TDeptBudgetJob into;
    EXPECT_THROW(platform::LoadObjectFromBlob(blob, into), platform::EStreamError);
}

TEST(PurchaseJobs, OrderPrintConditionHasItsNaturallyAlignedLayout) {
    // The true flag marks a layout with alignment gaps. Bytes 6 and 7 are skipped so that the
    // integer starts at 8, and the last one-byte field at 52 is followed by three bytes that round
    // the size up to 56, a multiple of the double's 8.
    jobwire::ExpectLayout(platform::RecordOf<TDDQueryCondCond>(),
                          {56, true,
                           {{0, 's'}, {4, 'b'}, {5, 'b'}, {8, 'i'}, {12, 'i'}, {16, 'i'}, {20, 'i'}, {24, 'd'},
                            {32, 'd'}, {40, 'a'}, {44, 'i'}, {48, 'i'}, {52, 'y'}}});
    EXPECT_EQ(int(dpt_UpdateCfg), 3);
    jobwire::ExpectLayout(platform::RecordOf<TCGOrderNotifyGYSRec>(), {8, false, {{0, 'i'}, {4, 's'}}});
}

TEST(PurchaseJobs, RegistrationCoversTheJobsButNotThePrintDataJob) {
    const platform::ClassID ids[] = {0x12000002, 0x12000003, 0x12000004, 0x12000005, 0x12000006, 0x12000007,
                                     0x12000008, 0x12000009, 0x1200000a, 0x1200000b, 0x1200000d, 0x1200000e,
                                     0x1200000f, 0x12000010, 0x12000011, 0x12000012, 0x12000013, 0x12000020};
    for (platform::ClassID id : ids) {
        // The identifier is added to the message because a failure inside the loop would not
        // otherwise tell which class is concerned.
        EXPECT_TRUE(platform::BaseRegistry().InheritsFrom<platform::TQELJob>(id)) << platform::ClassIDToStr(id);
        // The shift drops the lower 16 bits, so 0x12000020 gives 0x1200.
        EXPECT_EQ(id >> 16, 0x1200u);
    }
    EXPECT_TRUE(platform::BaseRegistry().InheritsFrom<platform::TQELRecordSetJob>(0x12000013));
    // Class 0x12000020 passed the loop as a TQELJob but carries no record set, in contrast to
    // 0x12000013.
    EXPECT_FALSE(platform::BaseRegistry().InheritsFrom<platform::TQELRecordSetJob>(0x12000020));
    // The print-data job has no registry key, which goes with the class identifier 0 it reports
    // below.
    EXPECT_FALSE(platform::BaseRegistry().KeyOf(typeid(TCGDDPrintDataJob)).has_value());

    TCGDDPrintDataJob print;
    EXPECT_EQ(print.DefineClassID(), 0u);
    print.AddNewRwID(3, 99.5);
    print.AddNewRwID(4, 0);
    // Row IDs are kept in the order of the calls, including the one whose second argument is 0.
    EXPECT_EQ(print.RwIDs, (std::vector<int32_t>{3, 4}));
    print.ClearRwIDs();
    EXPECT_TRUE(print.RwIDs.empty());
}

}  // namespace

}  // namespace test_JobStreams
