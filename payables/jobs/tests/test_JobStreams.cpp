// Every payables job streams in its documented wire order and reads back;
// the jobs with a hand-written order are checked byte by byte.
#include <gtest/gtest.h>

#include <vector>

#include "platform/testing/jobwire.h"
#include "K8_Job_PayableBill.h"
#include "K8_Job_Payable_BillProcess.h"
#include "K8_Job_Payable_Query.h"
#include "K8_Util_Payable_QueryAnalyzeData.h"
#include "PayablesTestItems.h"
#include "platform/core/registry.h"

namespace test_JobStreams {

using namespace payables_jobs;
namespace jobwire = platform::testing;
using jobwire::Bytes;
using jobwire::Hex;
using jobwire::OwnStream;
using platform::TQELBlob;
using platform::TQELWriter;

namespace {

// ---- jobs with a declared record ----------------------------------------------------

std::vector<jobwire::RecordJobCase> RecordJobs() {
    // Each case gives the job class, a method with its expected number, and the record layout:
    // total size, a flag, then offset and type letter of every field. The letters i, s, d and b
    // stand for integer, string, double and boolean. A string takes four bytes in the layout, as
    // from offset 4 to 8.
    return {
        jobwire::Case<TYFDetailsQueryJob>(jm_qysd_LoadYFYE, 1,
                                          {80, true,
                                           {{0, 'i'}, {4, 's'}, {8, 's'}, {12, 'i'}, {16, 's'}, {20, 'i'},
                                            {24, 's'}, {28, 's'}, {32, 'r', 4}, {36, 'b'}, {40, 'i'}, {44, 'i'},
                                            {48, 'i'}, {52, 'i'}, {56, 'r', 4}, {60, 's'}, {64, 's'}, {68, 'i'},
                                            {72, 's'}, {76, 's'}}}),
        jobwire::Case<TPayableBillEditJob>(jmpbeDelete, 3, {8, false, {{0, 's'}, {4, 's'}}}),
    };
}

// Runs once per entry of RecordJobs, so a new job with a declared record needs one more entry
// there and no new test.
class PayablesRecordJob : public ::testing::TestWithParam<jobwire::RecordJobCase> {};

TEST_P(PayablesRecordJob, StreamsRecordInDocumentedOrderAndReadsBack) { jobwire::CheckRecordJob(GetParam()); }

// The case's Name becomes part of the test name. GoogleTest requires these names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllRecordJobs, PayablesRecordJob, ::testing::ValuesIn(RecordJobs()),
                         [](const auto& info) { return std::string(info.param.Name); });

// Checks records that no entry of RecordJobs covers: the plan condition and the two records sent
// as typed calls.
TEST(PayablesRecords, ConditionAndTypedCallRecordsHaveTheirDocumentedLayouts) {
    // Three booleans fill offsets 32 to 34 and the next integer starts at 36, so one byte of
    // padding belongs to the layout.
    jobwire::ExpectLayout(platform::RecordOf<TPaymentPlanConData>(),
                          {48, true,
                           {{0, 'd'}, {8, 'i'}, {12, 'i'}, {16, 's'}, {20, 's'}, {24, 's'}, {28, 's'}, {32, 'b'},
                            {33, 'b'}, {34, 'b'}, {36, 'i'}, {40, 's'}, {44, 's'}}});
    jobwire::ExpectLayout(platform::RecordOf<TYFBillOriginFindInfo>(), {8, false, {{0, 'i'}, {4, 's'}}});
    // The double sits at offset 12, directly after three integers and without padding, which makes
    // 12 + 8 + 4 = 24 bytes.
    jobwire::ExpectLayout(platform::RecordOf<TFindYFdForCreaeFkdInfo>(),
                          {24, false, {{0, 'i'}, {4, 'i'}, {8, 'i'}, {12, 'd'}, {20, 's'}}});
}

// ---- the hand-written orders, byte by byte ---------------------------------------------

// The inherited stream of a job: what the job's base class streams of it.
template <class Base, class J>
TQELBlob InheritedStream(J& job) {
    TQELBlob out;
    {
        // The inner block ends the archive and the writer before the blob they write to is
        // returned.
        TQELWriter w(out);
        platform::TQELArchive a(w, job.ClassVersion());
        // The qualified call bypasses virtual dispatch. A plain job.SaveOrLoad would run the job's
        // own override and add the very fields that the tests append by hand.
        job.Base::SaveOrLoad(a);
    }
    return out;
}

// The frame of a nested object: class identifier, version 0, length, own stream.
TQELBlob Frame(platform::ClassID id, const TQELBlob& own) {
    // The length counts the object's own bytes without the 12 bytes of the frame: a plan row of 18
    // bytes gives a length of 18 and 30 bytes in total.
    return Bytes([&](TQELWriter& w) {
        w.WriteCardinal(id);
        w.WriteInteger(0);
        w.WriteCardinal(uint32_t(own.size()));
        w.WriteBuffer(own.data(), own.size());
    });
}

// The values have to agree with those written out in ConditionBytes. IsUsePrompt is set to false
// because a new condition already has it true, and a lost field would otherwise go unnoticed.
void FillCondition(TPaymentPlanCon& c) {
    c.Data.Date = 46022.5;
    c.Data.GysIDFrom = 3;
    c.Data.GysIDTo = 8;
    c.Data.GysCodeFrom = "G01";
    c.Data.GysCodeTo = "G09";
    c.Data.GysNameFrom = "甲";
    c.Data.GysNameTo = "乙";
    c.Data.IsUsePrompt = false;
    c.Data.IncludeGZ = true;
    c.Data.OnlyYufk = true;
    c.Data.KmID = 2202;
    c.Data.KmCode = "2202";
    c.Data.KmName = "应付账款";
}

// The condition's record, field by field in record order.
TQELBlob ConditionBytes() {
    // Written from literals and not from a condition object, so a field moved or dropped in the
    // class shows as a difference. The fields follow each other without the padding byte that the
    // record has in memory.
    return Bytes([](TQELWriter& w) {
        w.WriteDouble(46022.5);
        w.WriteInteger(3);
        w.WriteInteger(8);
        w.WriteString("G01");
        w.WriteString("G09");
        w.WriteString("甲");
        w.WriteString("乙");
        w.WriteBoolean(false);
        w.WriteBoolean(true);
        w.WriteBoolean(true);
        w.WriteInteger(2202);
        w.WriteString("2202");
        w.WriteString("应付账款");
    });
}

// The sizes add up to the 18 bytes of a row: 4 + 8 + 1 + 4 + 1.
TQELBlob PlanItemBlock(int32_t rwID, double money, bool all, int32_t key, bool changed) {
    return Bytes([&](TQELWriter& w) {
        w.WriteInteger(rwID);
        w.WriteDouble(money);
        w.WriteBoolean(all);
        w.WriteInteger(key);
        w.WriteBoolean(changed);
    });
}

// Checks the row twice, as its bare block and inside the frame that saving adds, and then reads it
// back.
TEST(PayablesWireOrder, PlanRowIsAnEighteenByteRawBlock) {
    TPaymentPlanDataItem item;
    item.SetRwID(501);
    item.SetCurrPlanMoney(1250.75);
    item.SetIsPlanPayAll(true);
    item.SetKey(17);
    item.BillFlag = 4;  // kept beside the block, not streamed
    // The last true is the Changed flag. Nobody sets it directly: giving the amount a value other
    // than 0 does.
    const TQELBlob block = PlanItemBlock(501, 1250.75, true, 17, true);
    ASSERT_EQ(block.size(), 18u);
    EXPECT_EQ(Hex(OwnStream(item)), Hex(block));
    EXPECT_EQ(Hex(platform::SaveObjectToBlob(item)), Hex(Frame(0x11c00013, block)));

    auto loaded = platform::LoadObjectFromBlobAs<TPaymentPlanDataItem>(platform::SaveObjectToBlob(item));
    EXPECT_EQ(loaded->RwID(), 501);
    EXPECT_EQ(loaded->CurrPlanMoney(), 1250.75);
    EXPECT_TRUE(loaded->IsPlanPayAll());
    EXPECT_EQ(loaded->Key(), 17);
    EXPECT_TRUE(loaded->Changed());
    // The reader gets the default 0 and not the 4 set above, since BillFlag is not part of the
    // stream.
    EXPECT_EQ(loaded->BillFlag, 0);
}

// The expected bytes are composed from the inherited stream and the job's own fields, so the test
// pins the order of the parts as well as their content.
TEST(PayablesWireOrder, FindJobStreamsConditionThenPeriodThenYear) {
    TPaymentPlanFindJob job;
    job.SetMethod(jm_pfp_ZFind);
    FillCondition(job.Condition);
    job.Period = 7;
    job.Year = 2025;

    // The condition travels as a framed object of its own, whereas period and year follow as bare
    // integers.
    const TQELBlob expected = InheritedStream<platform::TQELRecordSetJob>(job) +
                              Frame(0x11c00010, ConditionBytes()) + Bytes([](TQELWriter& w) {
                                  w.WriteInteger(7);
                                  w.WriteInteger(2025);
                              });
    EXPECT_EQ(Hex(OwnStream(job)), Hex(expected));
    // The inherited part is the job head, no record, no items, no record sets.
    EXPECT_EQ(InheritedStream<platform::TQELRecordSetJob>(job),
              jobwire::JobHead(job) + jobwire::CountBytes(0) + jobwire::CountBytes(0));

    auto loaded = platform::LoadObjectFromBlobAs<TPaymentPlanFindJob>(platform::SaveObjectToBlob(job));
    EXPECT_EQ(loaded->Method(), int(jm_pfp_ZFind));
    EXPECT_TRUE(loaded->Condition.SameData(job.Condition));
    EXPECT_EQ(loaded->Period, 7);
    EXPECT_EQ(loaded->Year, 2025);
}

// Fills a supplier save job with one row. RwID stays 0, and the new amount of 88.5 turns the row's
// Changed flag on, which is why the expected block ends in true. RowCount is set by hand to match
// the single row.
TPaymentPlanZSaveJob& FillZSave(TPaymentPlanZSaveJob& job) {
    FillCondition(job.Condition);
    job.Period = 12;
    job.Year = 2024;
    auto& row = job.Add<TPaymentPlanDataItem>();
    row.SetKey(31);
    row.SetCurrPlanMoney(88.5);
    job.ApportionRule = 1;
    job.RowCount = 1;
    job.Flag = true;
    return job;
}

// The find job's fields keep their place and the three additional ones go to the end, an order
// that the next test depends on.
TEST(PayablesWireOrder, SupplierSaveJobAddsRuleRowCountAndFlagAfterTheFindFields) {
    TPaymentPlanZSaveJob job;
    FillZSave(job);
    EXPECT_EQ(int(jm_psp_ZSave), 0);

    const TQELBlob rows = jobwire::CountBytes(1) + Frame(0x11c00013, PlanItemBlock(0, 88.5, false, 31, true));
    // The rows belong to the inherited part and so come before the condition. The zero count after
    // them stands for the empty list of record sets.
    const TQELBlob expected = jobwire::JobHead(job) + rows + jobwire::CountBytes(0) +
                              Frame(0x11c00010, ConditionBytes()) + Bytes([](TQELWriter& w) {
                                  w.WriteInteger(12);
                                  w.WriteInteger(2024);
                                  w.WriteInteger(1);
                                  w.WriteInteger(1);
                                  w.WriteBoolean(true);
                              });
    EXPECT_EQ(Hex(OwnStream(job)), Hex(expected));

    auto loaded = platform::LoadObjectFromBlobAs<TPaymentPlanZSaveJob>(platform::SaveObjectToBlob(job));
    EXPECT_EQ(loaded->ApportionRule, 1);
    EXPECT_EQ(loaded->RowCount, 1);
    EXPECT_TRUE(loaded->Flag);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->GetPaymentPlanDataItem(0).CurrPlanMoney(), 88.5);
}

// Reading a save job as a find job works because rule, row count and flag, 4 + 4 + 1 bytes, come
// after everything a find job reads. A new field placed ahead of the year would shift what the
// find job gets.
TEST(PayablesWireOrder, SupplierSaveJobReadAsAFindJobYieldsConditionPeriodAndYear) {
    TPaymentPlanZSaveJob save;
    FillZSave(save);
    TPaymentPlanFindJob find;
    // Loads into an existing object of the parent class, although the blob carries the save job's
    // identifier.
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(save), find);
    EXPECT_TRUE(find.Condition.SameData(save.Condition));
    EXPECT_EQ(find.Condition.Data.KmName, "应付账款");
    EXPECT_EQ(find.Period, 12);
    EXPECT_EQ(find.Year, 2024);
}

TEST(PayablesWireOrder, BillLevelSaveJobStreamsOnlyItsRows) {
    TPaymentPlanSaveJob job;
    // Also 0, like jm_psp_ZSave: the number has a meaning only together with the job's class.
    EXPECT_EQ(int(jm_psp_Save), 0);
    auto& a = job.Add<TPaymentPlanDataItem>();
    // Setting the identifier does not mark a change, so the first row is expected with Changed
    // false. The second row gets true through its pay-all flag.
    a.SetRwID(1);
    auto& b = job.Add<TPaymentPlanDataItem>();
    b.SetRwID(2);
    b.SetIsPlanPayAll(true);
    const TQELBlob expected = jobwire::JobHead(job) + jobwire::CountBytes(2) +
                              Frame(0x11c00013, PlanItemBlock(1, 0, false, 0, false)) +
                              Frame(0x11c00013, PlanItemBlock(2, 0, true, 0, true)) + jobwire::CountBytes(0);
    EXPECT_EQ(Hex(OwnStream(job)), Hex(expected));
    // Add hands back the job's own row, not a copy, so later changes through b reach the stream.
    EXPECT_EQ(&job.GetPaymentPlanDataItem(1), &b);
    EXPECT_THROW(job.Add(std::make_unique<TPaymentPlanCon>()), platform::EQELException);  // rows only
}

// The two jobs differ in what precedes their text: the discount job is a record set job, while the
// other streams just its head and an item count.
TEST(PayablesWireOrder, OneStringJobsStreamTheirTextAfterTheJobData) {
    TDiscountRateFindJob discount;
    discount.SetMethod(jm_drf_FindByYfRwIDs);
    discount.YfRwIDs = "3,4,5";
    EXPECT_EQ(Hex(OwnStream(discount)), Hex(InheritedStream<platform::TQELRecordSetJob>(discount) +
                                             Bytes([](TQELWriter& w) { w.WriteString("3,4,5"); })));

    THangToAccountJob hang;
    hang.SetMethod(jmhUnHang);
    hang.BillRwIDs = "10,11";
    EXPECT_EQ(Hex(OwnStream(hang)), Hex(jobwire::JobHead(hang) + jobwire::CountBytes(0) +
                                         Bytes([](TQELWriter& w) { w.WriteString("10,11"); })));

    // Neither is registered; both read back into a job of their class.
    EXPECT_FALSE(platform::BaseRegistry().Contains(TDiscountRateFindJob::K8ClassID));
    EXPECT_FALSE(platform::BaseRegistry().Contains(THangToAccountJob::K8ClassID));
    THangToAccountJob hangBack;
    // An unregistered class is loaded into an object that the test creates itself, and the method
    // number comes back along with the text.
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(hang), hangBack);
    EXPECT_EQ(hangBack.BillRwIDs, "10,11");
    EXPECT_EQ(hangBack.Method(), int(jmhUnHang));
    TDiscountRateFindJob discountBack;
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(discount), discountBack);
    EXPECT_EQ(discountBack.YfRwIDs, "3,4,5");
}

// One payable against two payments, so that lists written or read in the wrong order give wrong
// counts.
TEST(PayablesWireOrder, UndoJobStreamsThePayablesListThenThePaymentList) {
    TUnCAVWithBillJob job;
    job.PayableList.Add<TTestBillSymbol>(56, 1001);
    job.PaymentList.Add<TTestBillSymbol>(57, 2001);
    job.PaymentList.Add<TTestBillSymbol>(58, 2002);

    // The lists are written as their bare streams without the frame that a nested condition gets;
    // the count at the start of each list tells the reader how many items follow.
    const TQELBlob expected = InheritedStream<platform::TQELJob>(job) + OwnStream(job.PayableList) +
                              OwnStream(job.PaymentList);
    EXPECT_EQ(Hex(OwnStream(job)), Hex(expected));
    EXPECT_EQ(OwnStream(job.PaymentList).substr(0, 4), jobwire::CountBytes(2));

    auto loaded = platform::LoadObjectFromBlobAs<TUnCAVWithBillJob>(platform::SaveObjectToBlob(job));
    ASSERT_EQ(loaded->PayableList.Count(), 1);
    ASSERT_EQ(loaded->PaymentList.Count(), 2);
    EXPECT_EQ(loaded->PayableList.ItemAs<TTestBillSymbol>(0).RwID, 1001);
    EXPECT_EQ(loaded->PaymentList.ItemAs<TTestBillSymbol>(1).BillType, 58);

    TUnCAVWithBillJob copy;
    copy.Assign(job);
    EXPECT_EQ(copy.PaymentList.Count(), 2);
    // Different item addresses show that the copy owns its items, so clearing one job leaves the
    // other's lists alone.
    EXPECT_NE(copy.PaymentList.Items(0), job.PaymentList.Items(0));  // deep copy
    copy.ClearData();
    // Counts are not negative, so a sum of 0 means that both lists are empty.
    EXPECT_EQ(copy.PayableList.Count() + copy.PaymentList.Count(), 0);
}

// The declared record stands directly after the job head and ahead of the counts of items and
// record sets, unlike the hand-written fields, which follow the inherited stream.
TEST(PayablesWireOrder, MergeJobDeclaresIdsTextAndAFourByteLabel) {
    TMergeMiddlePzJob job;
    job.SetMethod(jmmmpjUpdateLabel);
    job.MiddlePzIDs = {7, 9};
    job.ConditionText = "ModuleID=1";
    // Four different bytes make the byte order visible.
    job.Label = 0x01020304;
    const TQELBlob declared = Bytes([](TQELWriter& w) {
        w.WriteCount(2);
        w.WriteInteger(7);
        w.WriteInteger(9);
        w.WriteString("ModuleID=1");
        // The label is expected lowest byte first: 0x01020304 becomes 04 03 02 01.
        w.WriteBuffer("\x04\x03\x02\x01", 4);
    });
    EXPECT_EQ(Hex(OwnStream(job)),
              Hex(jobwire::JobHead(job) + declared + jobwire::CountBytes(0) + jobwire::CountBytes(0)));
    auto loaded = platform::LoadObjectFromBlobAs<TMergeMiddlePzJob>(platform::SaveObjectToBlob(job));
    EXPECT_EQ(loaded->MiddlePzIDs, (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(loaded->Label, 0x01020304);
    EXPECT_EQ(int(jmmmpjUpdateLabel), 2);
}

// Sends three job classes through the same steps by way of their common base, so what is checked
// is the class, the method and the rows, not the fields of one job.
TEST(PayablesWireOrder, ItemJobsCarryTheirRowsAsItems) {
    TCAVResultJob result;
    result.SetMethod(jmcrDeletePre);
    result.Add<TTestBillSymbol>(56, 5);
    TCAVCourseJob course;
    course.Add<TTestBillSymbol>(57, 6);
    TPreCAVPayableJob pre;
    pre.Add<TTestBillSymbol>(504, 7);
    pre.Add<TTestBillSymbol>(504, 8);

    for (platform::TQELJob* job : std::initializer_list<platform::TQELJob*>{&result, &course, &pre}) {
        SCOPED_TRACE(job->ClassName());
        // Loaded as the base class, so the concrete class has to be found from the identifier in
        // the blob; the next check confirms it.
        auto loaded = platform::LoadObjectFromBlobAs<platform::TQELJob>(platform::SaveObjectToBlob(*job));
        EXPECT_EQ(loaded->DefineClassID(), job->DefineClassID());
        EXPECT_EQ(loaded->Method(), job->Method());
        // Has to hold before item 0 is read below.
        ASSERT_EQ(loaded->Count(), job->Count());
        EXPECT_EQ(loaded->ItemAs<TTestBillSymbol>(0).RwID, dynamic_cast<TTestBillSymbol*>(job->Items(0))->RwID);
    }
    EXPECT_EQ(dynamic_cast<TTestBillSymbol*>(pre.GetData(1))->RwID, 8);
    // Indexes start at 0, so with two rows the first index past the end is 2, and it raises
    // instead of returning null.
    EXPECT_THROW(pre.GetData(2), platform::EQELException);
    EXPECT_EQ(int(jmcrDeletePre), 2);
}

TEST(PayablesWireOrder, AgeingJobStreamsConditionThenGroupings) {
    // Must stand before the job, which needs a registered condition class to have a condition.
    // Being declared first, it also outlives the job.
    TestZlAnalyzeConditionRegistration registration;
    TPybZlAnalyzeJob job;
    ASSERT_TRUE(job.HasCondition());
    // The cast yields null if another class is registered as the condition. The account is then
    // left alone and the remaining checks still apply, because they compare whatever condition the
    // job has.
    if (auto* own = dynamic_cast<TTestZlAnalyzeCondition*>(&job.Condition())) own->Data.Account = 2202;
    job.Groupings().Add<TTestBillSymbol>(1, 2);

    // Condition and groupings are both streamed as framed objects, so each starts with its class
    // identifier.
    const TQELBlob expected = InheritedStream<platform::TQELRecordSetJob>(job) +
                              platform::SaveObjectToBlob(job.Condition()) +
                              platform::SaveObjectToBlob(job.Groupings());
    EXPECT_EQ(Hex(OwnStream(job)), Hex(expected));
    EXPECT_EQ(platform::SaveObjectToBlob(job.Condition()).substr(0, 4),
              Bytes([](TQELWriter& w) { w.WriteCardinal(0x11c00109); }));

    auto loaded = platform::LoadObjectFromBlobAs<TPybZlAnalyzeJob>(platform::SaveObjectToBlob(job));
    EXPECT_TRUE(loaded->Condition().SameData(job.Condition()));
    ASSERT_EQ(loaded->Groupings().Count(), 1);
    EXPECT_EQ(loaded->Groupings().ItemAs<TTestBillSymbol>(0).RwID, 2);
}

TEST(PayablesWireOrder, AgeingJobWithoutItsConditionClassRefusesClearly) {
    // The condition class taken out of the registry for this test (a
    // package that registers it loaded later).
    struct TWithoutCondition {
        // Remembers the state found, so that the destructor registers the class again only if this
        // test took it out.
        bool Was = platform::BaseRegistry().Contains(PybZlAnalyzeConditionClassID);
        TWithoutCondition() {
            if (Was) platform::BaseRegistry().Unregister<TPybZlAnalyzeCondition>();
        }
        // Runs on every way out of the test, also after FAIL or an exception; without it the tests
        // that follow would miss the class.
        ~TWithoutCondition() {
            if (Was) platform::BaseRegistry().Register<TPybZlAnalyzeCondition>();
        }
    } without;
    // Created after the class has been taken out. Created earlier, it could already hold its
    // condition.
    TPybZlAnalyzeJob job;
    EXPECT_FALSE(job.HasCondition());
    try {
        // Creating the job without a condition is allowed; the refusal comes when it is streamed.
        platform::SaveObjectToBlob(job);
        FAIL() << "streamed without its condition";
    } catch (const platform::EQELException& e) {
        // The message has to name the class identifier, so that the reader of the error knows
        // which registration is absent.
        EXPECT_NE(std::string(e.what()).find("0x11C00109"), std::string::npos) << e.what();
    }
}

// Pins which identifiers the registry knows and how they descend from each other, since loading by
// identifier and reading a save job as a find job rest on that.
TEST(PayablesRegistration, RegisteredAndUnregisteredClasses) {
    const platform::ClassID registered[] = {0x11c00010, 0x11c00011, 0x11c00012, 0x11c00013, 0x11c00015,
                                            0x11c00016, 0x11c00104, 0x11c00105, 0x11c00106, 0x11c00108,
                                            0x11c0010a, 0x11c0010b, 0x11c0010d};
    for (platform::ClassID id : registered)
        EXPECT_TRUE(platform::BaseRegistry().Contains(id)) << platform::ClassIDToStr(id);
    EXPECT_FALSE(platform::BaseRegistry().Contains(0x11c00014));
    EXPECT_FALSE(platform::BaseRegistry().Contains(0x11c0010c));
    // Looked up by C++ type here, in contrast to the identifiers above, and expected to give no
    // key.
    EXPECT_FALSE(platform::BaseRegistry().KeyOf(typeid(TUnCAVWithCourseJob)).has_value());
    // The arguments are the descendant first and the ancestor second.
    EXPECT_TRUE(platform::BaseRegistry().InheritsFrom(0x11c00016, 0x11c00012));  // Z-save is a find job
    EXPECT_TRUE(platform::BaseRegistry().InheritsFrom<platform::TQELRecordSetJob>(0x11c00011));
    EXPECT_FALSE(platform::BaseRegistry().InheritsFrom<platform::TQELRecordSetJob>(0x11c00104));
}

}  // namespace

}  // namespace test_JobStreams
