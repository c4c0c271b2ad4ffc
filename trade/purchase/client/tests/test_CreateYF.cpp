// Purchase to payables on the trade fixture with the payables module's bill
// model (found by class identifier, as at run time) and data module, a
// fake purchasing and payables service and the scripted user: the condition
// asked once the screen is up, the running total, one payables bill a
// ticked document, periods that differ listed together, missing subjects,
// a refused save after two bills, the year rule, and the cancellation in one
// request with and without identifiers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GetYFPeriodUnit.h"
#include "K8JXC_Frame_CreateYF.h"
#include "K8JXC_Frame_UnCreateYF.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8_DataModule_Payable.h"
#include "K8_Util_PayableInvoiceBusinessModel.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "K8_Job_Payable_BillProcess.h"
#include "platform/jobs/payables_tables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_CreateYF {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TCG2YFDataJob;
namespace pj = purchase_jobs;

// The same identifier selects the fake payables service and the service context whose period some
// tests move.
constexpr uint32_t kPayablesService = payables_tables::PayablesServiceID;

// One purchasing document as the fake service remembers it. A bill of 0 means that no payables
// bill exists yet, and this decides which of the two screens lists the document.
struct Doc {
    int32_t id;
    const char* code;
    double money;
    TDateTime date;
    int32_t kind = 1;
    int32_t bill = 0;  // payables bill
};

// The docs vector plays the purchasing database and is shared by all handlers. Loading lists the
// documents without a bill, marking writes the bill into them, and cancelling sets it back to 0.
// Payables bills, in contrast, are stored in the test database, so tests compare docs with
// YF_Yfk1.
class CreateYFTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CreateYFTest() : cg(session.Service(0x12010000)), pyb(session.Service(kPayablesService)) {
        // The payables bill model comes with its library.
        payables_models::TPayableInvoiceBusinessModel probe;
        EXPECT_EQ(probe.ModelId(), 56);
        EXPECT_TRUE(DataModuleRegistry().Contains(payables_client::TPayableDataModule::K8ClassID));
        payablesModule.RegisterObjFilter();
        // Category 59 has two subjects, but only 22 carries the default flag, so a creation that
        // took the first subject would store 21 and be noticed. Category 229 has the single
        // subject 23.
        db->ExecScript(
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, IsDefault) values "
            "(21, '2202', '应付账款', -1, 59, 0), (22, '220201', '应付账款-采购', -1, 59, 1), "
            "(23, '1408', '采购往来', -1, 229, 1);");
        // Subjects are base data held by the context. After inserting them by SQL they have to be
        // reset, or an earlier state could still be used.
        session.Context().ResetBaseData(tbl_Account);
        cg.Answer<TCG2YFDataJob>(pj::jm_jxc_cg2ys_LoadData, [this](TCG2YFDataJob& job) { List(job, false); });
        // Marks the document whose identifier, sent as text, matches. The count then goes up, and
        // when it reaches refuseAfterMarks the payables period jumps to 2025/12, which makes the
        // next bill fail. With the default of 0 this cannot happen, since the count is at least 1
        // when compared.
        cg.Answer<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UpdateData, [this](TCG2YFDataJob& job) {
            for (Doc& d : docs)
                if (std::to_string(d.id) == job.Data.DocRwIDText) d.bill = job.Data.NewYFBillID;
            if (++marks == refuseAfterMarks) session.Context().GetSvcContext(kPayablesService).SetNewPeriod(2025, 12);
        });
        // One job type serves two purposes. With HasYFBill set it is a query and returns the
        // documents that have a bill; without it, it carries rows whose identifiers in column 1
        // are to lose their mark.
        cg.Answer<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UnCreate, [this](TCG2YFDataJob& job) {
            if (job.Data.HasYFBill) return List(job, true);
            for (int i = 0; i < job.Count(); ++i) {
                const int32_t id = job.ItemAs<TK8CacheItem>(i).FieldByColumnID(1).AsInteger();
                for (Doc& d : docs)
                    if (d.id == id) d.bill = 0;
            }
        });
        // The deletion only succeeds and touches no table, so the cancellation tests look at the
        // request sent and not at stored bills.
        pyb.Answer<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete,
                                                       [](payables_jobs::TPayableBillEditJob&) {});
    }
    // Screens are closed first because the handlers capture this fixture; its documents and data
    // module are destroyed only after this body.
    ~CreateYFTest() override { GetFrameMgr().CloseAll(); }

    // The documents of the list: without a payables bill, or with one.
    void List(TCG2YFDataJob& job, bool withBill) {
        for (const Doc& d : docs) {
            // Keeps a document when "has a bill" equals what was asked. A document with bill 501
            // is skipped for withBill false and listed for withBill true.
            if ((d.bill != 0) != withBill) continue;
            auto& row = TableLabelByID(tbl_JXC_CG2YS).CreateEmptyCacheItem(job);
            row.FieldByColumnID(1).SetAsInteger(d.id);
            row.FieldByColumnID(ysBillCode).SetAsString(d.code);
            row.FieldByColumnID(ysGYS).SetAsInteger(7);
            row.FieldByColumnID(ysGYSCode).SetAsString("07");
            row.FieldByColumnID(ysGYSName).SetAsString("丙供应商");
            row.FieldByColumnID(ysCGY).SetAsInteger(3);
            row.FieldByColumnID(ysCGYCode).SetAsString("003");
            row.FieldByColumnID(ysCGYName).SetAsString("张三");
            row.FieldByColumnID(ysMoney).SetAsFloat(d.money);
            row.FieldByColumnID(ysDate).SetAsDateTime(d.date);
            row.FieldByColumnID(ysBillKind).SetAsInteger(d.kind);
            row.FieldByColumnID(ysYFBill).SetAsInteger(d.bill);
        }
    }

    // The condition dialog answered with OK; edit may change it first.
    void ExpectCondition(std::function<void(TZQForm&)> edit = {}) {
        // Only records the answer; the dialog appears later, while the posted message is
        // delivered. The edit function is copied into the handler because that runs after this
        // call has returned.
        user.ExpectModalForm("帐期范围", [edit](TForm& f) {
            auto& form = dynamic_cast<TZQForm&>(f);
            if (edit) edit(form);
            form.Execute("btnOK");
        });
    }
    // Opening a screen only posts the message that asks for the condition. The answer is therefore
    // scripted after ShowFrame and before DeliverFrameMessages, which shows the dialog and loads
    // the list. Tests that need another answer call ShowFrame themselves.
    template <class F>
    F& Open(uint32_t classID) {
        auto* f = dynamic_cast<F*>(GetFrameMgr().ShowFrame(nullptr, nullptr, classID));
        EXPECT_NE(f, nullptr);
        ExpectCondition();
        DeliverFrameMessages();
        return *f;
    }
    TFrmCreateYF& OpenCreate() { return Open<TFrmCreateYF>(TFrmCreateYF::K8ClassID); }
    // Counts the bills in the database, including those kept after a failure, and not the requests
    // sent to a service.
    int64_t Bills() { return session.Context().OpenValue("select count(*) from YF_Yfk1").AsInt64(); }
    int Loads() { return cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_LoadData); }

    TFakeService& cg;
    TFakeService& pyb;
    TBaseDataPicker picker;
    payables_client::TPayableDataModule payablesModule;  // answers the bill-edit atom
    // All three dates lie in March 2026, the period of the default payables date, so they can be
    // turned together. The amounts add up to 100.5 - 20 + 30 = 110.5, and the negative one shows
    // that returns are subtracted.
    std::vector<Doc> docs{{101, "YS001", 100.5, EncodeDate(2026, 3, 2)},
                          {102, "TH001", -20, EncodeDate(2026, 3, 9), 4},
                          {103, "YS002", 30, EncodeDate(2026, 3, 12), 6}};
    // Counts marking requests over the whole test; it is not reset between two creations.
    int marks = 0;
    // Number of successful marks after which the payables period changes; 0 leaves the period
    // alone.
    int refuseAfterMarks = 0;
};

TEST_F(CreateYFTest, TheConditionIsAskedOnceTheOpeningHasFinished) {
    // Starts with a state other than the expected one, so the later comparison also fails when the
    // dialog was never shown.
    TQELClientBaseFrame::TFrameState stateWhenAsked = TQELClientBaseFrame::fsCreated;
    auto* f = dynamic_cast<TFrmCreateYF*>(GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmCreateYF::K8ClassID));
    ASSERT_NE(f, nullptr);
    // Opening posted the message; nothing was asked or loaded yet.
    EXPECT_EQ(PendingFrameMessages(), 1u);
    EXPECT_EQ(Loads(), 0);
    EXPECT_EQ(f->Caption(), "采购生成应付");
    user.ExpectModalForm("帐期范围", [&](TForm& form) {
        auto& c = dynamic_cast<TZQForm&>(form);
        // The state is read while the dialog is open, as reading it after delivery would not show
        // whether the opening had finished when the question was asked.
        stateWhenAsked = f->FrameState();
        EXPECT_EQ(c.dtpDateFrom.Date(), EncodeDate(2026, 3, 1));
        EXPECT_EQ(c.dtpDateTo.Date(), EncodeDate(2026, 3, 15));
        EXPECT_EQ(c.dtpYFDate.Date(), EncodeDate(2026, 3, 15));
        EXPECT_TRUE(c.dtpYFDate.Visible());
        EXPECT_FALSE(c.cbBySupplier.Visible());
        EXPECT_EQ(c.BillTypeCB.ItemIndex(), -1);
        // Only the first supplier is filled in. The value has to arrive as GYSCodeFrom and,
        // because the last one is left empty, as GYSCodeTo too.
        c.FromRow().FieldByColumnID(51).SetAsString("07");
        c.BillTypeCB.SetItemIndex(2);
        c.Execute("btnOK");
    });
    EXPECT_EQ(DeliverFrameMessages(), 1);
    EXPECT_EQ(stateWhenAsked, TQELClientBaseFrame::fsCustomized);
    const auto& sent = cg.LastSent<TCG2YFDataJob>(pj::jm_jxc_cg2ys_LoadData);
    EXPECT_EQ(sent.Data.GYSCodeFrom, "07");
    EXPECT_EQ(sent.Data.GYSCodeTo, "07");  // an empty last supplier takes the first
    EXPECT_EQ(sent.Data.BillTypeIndex, 2);
    EXPECT_EQ(sent.Data.DateFrom, DateToStr(EncodeDate(2026, 3, 1)));
    EXPECT_FALSE(sent.Data.CreateListFlag);
    ASSERT_EQ(f->Documents().Count(), 3);
    // Grid rows count from 1 for the documents, so row 2 is the second one, the return TH001.
    EXPECT_EQ(f->Grid.Cells(yfcBillCode, 2), "TH001");
    EXPECT_EQ(f->Grid.Cells(yfcBillKind, 1), "验收单");
    EXPECT_EQ(f->Grid.Cells(yfcMoney, 1), "100.50");
    // "查询" asks again with the bill type cleared; both supplier codes empty stay empty.
    ExpectCondition([](TZQForm& c) { EXPECT_EQ(c.BillTypeCB.ItemIndex(), -1); });
    // The second query runs through the action and needs no message delivery. The earlier supplier
    // and bill type must not survive into it.
    f->Execute("Act_Query");
    EXPECT_EQ(cg.LastSent<TCG2YFDataJob>(pj::jm_jxc_cg2ys_LoadData).Data.GYSCodeTo, "");
    EXPECT_EQ(cg.LastSent<TCG2YFDataJob>(pj::jm_jxc_cg2ys_LoadData).Data.BillTypeIndex, -1);
    user.Verify();
}

TEST_F(CreateYFTest, CancellingTheConditionClosesTheScreen) {
    // OpenCreate is not used here, since it would script an OK for the dialog.
    GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmCreateYF::K8ClassID);
    user.ExpectModalForm("帐期范围", [](TForm& f) { f.Execute("btnCancel"); });
    DeliverFrameMessages();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    EXPECT_EQ(Loads(), 0);
    user.Verify();
}

TEST_F(CreateYFTest, InventoryAndPayablesInDifferentYearsCloseTheScreen) {
    // The two rows put one service in 2026 and the other in 2025. They are inserted before the
    // screen opens, so the periods already differ when it checks them.
    db->Execute("insert into JC_PeriodSet (ServiceID, ztYear, CurrPeriod, StartYear, StartPeriod) "
                "values (297861136, 2026, 3, 2026, 1), (303104000, 2025, 12, 2025, 1)");
    GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmCreateYF::K8ClassID);
    // The condition is still asked and answered with OK. The year rule then closes the screen
    // before any list is requested.
    ExpectCondition();
    user.ExpectHint("库存和应付的年度不同，不能生成应付。");
    DeliverFrameMessages();
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    EXPECT_EQ(Loads(), 0);
    user.Verify();
}

// Follows the total through single ticks and the two bulk actions: 100.5 - 20 = 80.5, then -20
// once the first row is unticked, 110.5 with all rows, and 0 when cleared.
TEST_F(CreateYFTest, TickingKeepsTheRunningTotal) {
    auto& f = OpenCreate();
    f.TickRow(1, true);
    f.TickRow(2, true);
    EXPECT_EQ(f.Total(), Currency::FromDouble(80.5));
    EXPECT_EQ(f.TotalPriceCE.ValueText(), "80.50");
    f.TickRow(1, false);
    EXPECT_EQ(f.Total(), Currency::FromDouble(-20));
    f.Execute("Act_SelAll");
    EXPECT_EQ(f.Total(), Currency::FromDouble(110.5));
    f.Execute("Act_ClearAll");
    EXPECT_EQ(f.Total(), Currency());
    EXPECT_TRUE(f.TickedRows().empty());
    user.Verify();
}

TEST_F(CreateYFTest, EveryTickedDocumentBecomesOnePayablesBill) {
    auto& f = OpenCreate();
    f.TickRow(1, true);
    f.TickRow(2, true);
    f.Execute("Act_CreateYF");
    ASSERT_EQ(Bills(), 2);
    // Ordering by RwID gives the bills in the order they were created, so the first record belongs
    // to YS001 and the next to TH001. The field numbers below follow this column list, counted
    // from 0.
    auto rs = session.Context().OpenRecordSet(
        "select RwID, GysID, GysCode, GysName, ManID, ManName, CurrencyID, ExchangeRate, AllYfMoney, BwbAllYfMoney, "
        "VirYfYe, YFYE, BillDate, YwDate, Operator, ZtYear, AccYear, AccPeriod, Remark, CreditKmID, CostKMID "
        "from YF_Yfk1 order by RwID");
    EXPECT_EQ(rs->Fields(1).AsInteger(), 7);
    EXPECT_EQ(rs->Fields(2).AsString(), "07");
    EXPECT_EQ(rs->Fields(3).AsString(), "丙供应商");
    EXPECT_EQ(rs->Fields(4).AsInteger(), 3);
    EXPECT_EQ(rs->Fields(5).AsString(), "张三");
    EXPECT_EQ(rs->Fields(6).AsInteger(), 1);
    EXPECT_DOUBLE_EQ(rs->Fields(7).AsFloat(), 1);
    // With currency 1 at rate 1, the amount, its base currency value and both open balances have
    // to be equal.
    for (int c = 8; c <= 11; ++c) EXPECT_DOUBLE_EQ(rs->Fields(c).AsFloat(), 100.5) << c;
    // The bill takes the payables date from the condition, while YwDate below keeps the purchasing
    // document's own date, 2 March.
    EXPECT_EQ(rs->Fields(12).AsDateTime(), EncodeDate(2026, 3, 15));
    EXPECT_EQ(rs->Fields(13).AsDateTime(), EncodeDate(2026, 3, 2));
    EXPECT_EQ(rs->Fields(14).AsString(), "admin");
    EXPECT_EQ(rs->Fields(15).AsInteger(), 2026);
    EXPECT_EQ(rs->Fields(16).AsInteger(), 2026);
    EXPECT_EQ(rs->Fields(17).AsInteger(), 3);
    EXPECT_EQ(rs->Fields(18).AsString(), "由验收单自动生成，单据号为YS001");
    EXPECT_EQ(rs->Fields(19).AsInteger(), 22);  // the flagged subject of category 59
    EXPECT_EQ(rs->Fields(20).AsInteger(), 23);
    // Kept before moving on, because the record set gives only the current record and the
    // identifier is compared with the document's mark later.
    const int32_t first = rs->Fields(0).AsInteger();
    rs->Next();
    EXPECT_DOUBLE_EQ(rs->Fields(8).AsFloat(), -20);
    EXPECT_EQ(rs->Fields(18).AsString(), "由退货单自动生成，单据号为TH001");
    const int32_t second = rs->Fields(0).AsInteger();
    // One detail row a bill: the payables date and the amount.
    auto rows = session.Context().OpenRecordSet("select count(*), min(YfMoney) from YF_Yfk3");
    // Two rows for two bills, and the smallest amount is that of the return, so the sign survives
    // in the detail as well.
    EXPECT_EQ(rows->Fields(0).AsInteger(), 2);
    EXPECT_DOUBLE_EQ(rows->Fields(1).AsFloat(), -20);
    // Each document marked with its bill, in a request of its own.
    EXPECT_EQ(cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UpdateData), 2);
    // The mark must be the identifier of the bill made from that very document; swapped marks
    // would make a later cancellation delete the wrong bill.
    EXPECT_EQ(docs[0].bill, first);
    EXPECT_EQ(docs[1].bill, second);
    EXPECT_EQ(cg.LastSent<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UpdateData).Data.DocRwIDText, "102");
    // The rows done leave the grid; the total starts again.
    ASSERT_EQ(f.Documents().Count(), 1);
    EXPECT_EQ(f.Grid.Cells(yfcBillCode, 1), "YS002");
    EXPECT_EQ(f.Total(), Currency());
    user.Verify();
}

TEST_F(CreateYFTest, EveryDocumentOfAnotherPeriodIsListedAndNothingIsCreated) {
    docs.push_back({104, "YS003", 5, EncodeDate(2026, 2, 27)});
    // Comparing the month alone would accept this date, since both are in month 3; the year has to
    // be part of the comparison.
    docs.push_back({105, "YS004", 6, EncodeDate(2025, 3, 20)});  // the same month a year before
    auto& f = OpenCreate();
    f.Execute("Act_SelAll");
    const int loads = Loads();
    // Both documents appear in one message, the last grid row first. The three March documents are
    // not named, but they are not turned either: one wrong period stops the whole selection.
    user.ExpectHint("\r\n单据(YS004)采购日期与生成应付日期所在期间不一致。"
                    "\r\n单据(YS003)采购日期与生成应付日期所在期间不一致。");
    f.Execute("Act_CreateYF");
    EXPECT_EQ(Bills(), 0);
    EXPECT_EQ(cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UpdateData), 0);
    // The count was taken after opening, so the difference is exactly the reload that follows the
    // refusal.
    EXPECT_EQ(Loads(), loads + 1);  // listed again, none ticked
    EXPECT_EQ(f.Documents().Count(), 5);
    EXPECT_TRUE(f.TickedRows().empty());
    EXPECT_EQ(f.Total(), Currency());
    user.Verify();
}

TEST_F(CreateYFTest, NothingTickedIsRefused) {
    auto& f = OpenCreate();
    user.ExpectError("请选择数据!");
    f.Execute("Act_CreateYF");
    EXPECT_EQ(Bills(), 0);
    user.Verify();
}

// Each category is broken in two ways, by having no subject at all and by having none flagged as
// default. Both give the same message, and it names the category concerned.
TEST_F(CreateYFTest, ASubjectCategoryWithoutDefaultSubjectEndsTheCreation) {
    struct Case {
        const char* sql;
        const char* message;
    } cases[] = {
        {"update JC_KM set KMYT = 0 where KMYT = 59", "请先在科目大类中设置应付科目！"},
        {"update JC_KM set IsDefault = 0 where KMYT = 59", "请先在科目大类中设置应付科目！"},
        {"update JC_KM set KMYT = 0 where KMYT = 229", "请先在科目大类中设置采购和应付之间的中间科目！"},
        {"update JC_KM set IsDefault = 0 where KMYT = 229", "请先在科目大类中设置采购和应付之间的中间科目！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Restores all three subjects first, because the change made by the round before stays in
        // the database and would add to the next one.
        db->ExecScript(
            "delete from JC_KM; insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT, IsDefault) values "
            "(21, '2202', '应付账款', -1, 59, 0), (22, '220201', '应付账款-采购', -1, 59, 1), "
            "(23, '1408', '采购往来', -1, 229, 1);");
        db->Execute(c.sql);
        // Comes after the round's update, so the creation sees the changed subjects.
        session.Context().ResetBaseData(tbl_Account);
        auto& f = OpenCreate();
        f.TickRow(1, true);
        const int loads = Loads();
        user.ExpectError(c.message);
        f.Execute("Act_CreateYF");
        EXPECT_EQ(Bills(), 0);
        EXPECT_EQ(Loads(), loads + 1);
        EXPECT_EQ(f.Total(), Currency());
        EXPECT_TRUE(f.TickedRows().empty());
        user.Verify();
        // Ends the round's screen so that the next one opens afresh, posts its own message and
        // loads its own list.
        GetFrameMgr().CloseAll();
    }
}

TEST_F(CreateYFTest, APayablesRefusalAfterTwoBillsKeepsThem) {
    // The payables module moves to another year while the run goes on: the
    // third bill is refused by the payables model.
    refuseAfterMarks = 2;
    auto& f = OpenCreate();
    f.Execute("Act_SelAll");
    // After two marks the payables period is in 2025 and the third save is refused. The refusal
    // reaches the user as a hint, not as an error.
    user.ExpectHint("历史年度登录不能进行单据录入或修改操作！");
    f.Execute("Act_CreateYF");
    EXPECT_EQ(Bills(), 2);
    // As many marks as bills: each bill is marked before the next one is saved, so a stop in
    // between leaves no stored bill unmarked.
    EXPECT_EQ(cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UpdateData), 2);
    EXPECT_NE(docs[0].bill, 0);
    EXPECT_NE(docs[1].bill, 0);
    EXPECT_EQ(docs[2].bill, 0);
    // Listed again: the document left.
    ASSERT_EQ(f.Documents().Count(), 1);
    EXPECT_EQ(f.Grid.Cells(yfcBillCode, 1), "YS002");
    EXPECT_EQ(f.Total(), Currency());
    user.Verify();
}

TEST_F(CreateYFTest, CancellationDeletesTheBillsAndClearsTheMarksInOneExecution) {
    // The marks are set directly and no bills are stored for them. The second document keeps 0 and
    // must not appear in the cancellation list.
    docs[0].bill = 501;
    docs[2].bill = 503;
    auto& f = Open<TFrmUnCreateYF>(TFrmUnCreateYF::K8ClassID);
    EXPECT_EQ(f.Caption(), "采购取消应付");
    const auto& list = cg.LastSent<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UnCreate);
    EXPECT_TRUE(list.Data.HasYFBill);
    ASSERT_EQ(f.Documents().Count(), 2);
    f.Execute("Act_SelAll");
    // Taken after opening, which has already sent this job once to obtain the list.
    const int calls = cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UnCreate);
    f.Execute("Act_UnCreateYF");
    // The marks and the deletion went in one request, executed once.
    EXPECT_EQ(pyb.Calls<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete), 1);
    // The bill identifiers are joined by commas in list order, and these are the payables bills,
    // not the documents 101 and 103.
    EXPECT_EQ(pyb.LastSent<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete).Data.BillRwIDs, "501,503");
    EXPECT_EQ(cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UnCreate), calls + 2);  // the marks, then the list again
    EXPECT_EQ(docs[0].bill, 0);
    EXPECT_EQ(docs[2].bill, 0);
    EXPECT_TRUE(f.Documents().IsEmpty());
    // Nothing ticked: nothing executed, the list loaded again.
    f.Execute("Act_UnCreateYF");
    // Still 1: an empty selection must not send a deletion with an empty identifier list. The one
    // additional call below is the reload.
    EXPECT_EQ(pyb.Calls<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete), 1);
    EXPECT_EQ(cg.Calls<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UnCreate), calls + 3);
    user.Verify();
}

TEST_F(CreateYFTest, TheCancellationConditionHasNoPayablesDate) {
    GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmUnCreateYF::K8ClassID);
    user.ExpectModalForm("帐期范围", [](TForm& f) {
        auto& c = dynamic_cast<TZQForm&>(f);
        EXPECT_FALSE(c.dtpYFDate.Visible());
        EXPECT_FALSE(c.Label7.Visible());
        // The staff member is put in the row of upper limits, and its identifier, not its code, is
        // what the request carries as InspectorID.
        c.ToRow().FieldByColumnID(shbYHY).SetAsInteger(3);
        c.Execute("btnOK");
    });
    EXPECT_EQ(DeliverFrameMessages(), 1);
    EXPECT_EQ(cg.LastSent<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UnCreate).Data.InspectorID, 3);
    user.Verify();
}

TEST_F(CreateYFTest, AFailedMarkNamesTheStoredBillAndStops) {
    auto& f = OpenCreate();
    f.Execute("Act_SelAll");
    // Set after opening, so the list loads normally and only the marking fails, at a moment when
    // the payables bill is already stored.
    cg.Fail<TCG2YFDataJob>(pj::jm_jxc_cg2ys_UpdateData, "连接中断。");
    const int loads = Loads();
    std::string shown;
    try {
        // Create is called directly with the documents, so the exception arrives here with its
        // full text instead of being shown by the action.
        f.Create({&f.Document(1), &f.Document(2)});
        ADD_FAILURE() << "no message";
    } catch (const EQELException& e) {
        shown = e.what();
    }
    ASSERT_EQ(Bills(), 1);  // the second document is not turned
    const std::string code = session.Context().OpenValue("select BillCode from YF_Yfk1").AsString();
    const std::string id = std::to_string(session.Context().OpenValue("select RwID from YF_Yfk1").AsInt64());
    // The message names the bill by its code, or by its identifier when the code is empty, so the
    // expected text is built from the stored bill in the same way.
    EXPECT_EQ(shown, "应付单（" + (code.empty() ? id : code) +
                         "）已生成，但采购单据“YS001”未能标记为已生成应付：连接中断。\r\n处理已停止，请先核对该应付单，勿重复生成。");
    // The list is loaded again even though the exception leaves Create, so the screen does not
    // keep an outdated selection.
    EXPECT_EQ(Loads(), loads + 1);
    EXPECT_EQ(docs[0].bill, 0);
}

TEST_F(CreateYFTest, ThePayablesDateStaysInThePayablesPeriod) {
    // The payables module is still in February: the date offered is the
    // period's last day, and a later one is taken back to it.
    session.Context().GetSvcContext(kPayablesService).SetNewPeriod(2026, 2);
    TYFCondition c;
    user.ExpectModalForm("帐期范围", [](TForm& f) {
        // With the period at February 2026 the dialog offers the 28th and accepts nothing before
        // the 1st. The 10 March entered here lies after the period's end and comes back as 28
        // February in the condition.
        auto& form = dynamic_cast<TZQForm&>(f);
        EXPECT_EQ(form.dtpYFDate.Date(), EncodeDate(2026, 2, 28));
        EXPECT_EQ(form.MinYFDate, EncodeDate(2026, 2, 1));
        form.dtpYFDate.SetDate(EncodeDate(2026, 3, 10));
        form.Execute("btnOK");
    });
    // Calls the dialog function without a screen, so the result is read from the condition it
    // fills and no list is involved.
    ASSERT_TRUE(DoShowGetPeriodDate(session.Context(), nullptr, c, true));
    EXPECT_EQ(c.PayablesDate, EncodeDate(2026, 2, 28));
    user.Verify();
}

TEST_F(CreateYFTest, TheCheckerLookupOffersReceivingStaff) {
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (21, '21', '验货员甲', 1, 406), "
                "(22, '22', '采购员乙', 1, 405), (23, '23', '兼职丙', 1, 505)");
    TZQForm form;
    auto* cs = form.ToSets().FindColumnSet(shbYHYCode);
    ASSERT_NE(cs, nullptr);
    TBaseDataVisualAtom atom(tbl_Staff);
    // The form's hook runs before a lookup and puts its filter on the atom it is given. No lookup
    // window is opened; the rows are offered to the atom by hand afterwards.
    EXPECT_TRUE(form.ToSets().GetDataMonitor().RunBeforeLookup(*cs, atom));
    std::vector<int> offered;
    // The three staff members differ in their duty, so each identifier shows how the filter treats
    // one duty value. A row that cannot be found ends the test, since it is dereferenced next.
    for (int id : {21, 22, 23}) {
        auto* row = session.Context().LookUpBaseData(tbl_Staff, 1, Variant(id));
        ASSERT_NE(row, nullptr);
        if (atom.AcceptRow(*row)) offered.push_back(id);
    }
    EXPECT_EQ(offered, (std::vector<int>{22, 23}));
}

}  // namespace test_CreateYF
