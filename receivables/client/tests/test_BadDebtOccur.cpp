// The bad-debt write-off: choosing the bill through the picker, the save
// checks, the audit's one request, the dates around the module's period
// and what a failed request leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Receivables_BadDebt_BillSelection.h"
#include "K8_Frame_Receivables_BadDebt_Occur.h"
#include "K8_Util_Receivables_BadDebt.h"
#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"

namespace test_BadDebtOccur {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;
using platform::Currency;
using receivables_testkit::RcvErrorOf;
using OccurJob = rj::TYSBadDebtOccurJob;

// Stands in for a service that knows a single bill and at most one provision setting. Each handler
// adds a word to `log`, so tests can check which jobs ran and in what order. A saved bill is kept
// for later requests, but saved records are not, so each newly opened transactor starts with an
// empty list.
class RcvBadDebtOccurTest : public ::testing::Test {
protected:
    RcvBadDebtOccurTest() {
        receivables_testkit::PrepareBadDebtData(f);

        bill = BillLabel().CreateEmptyCacheItem();
        bill->FieldByColumnID(yscol::RwID).SetAsInteger(501);
        bill->FieldByColumnID(yscol::BillCode).SetAsString("YS001");
        bill->FieldByColumnID(yscol::BillDate).SetAsDateTime(platform::EncodeDate(2026, 2, 10));
        bill->FieldByColumnID(yscol::KHID).SetAsInteger(1);
        bill->FieldByColumnID(yscol::CurrencyID).SetAsInteger(1);
        bill->FieldByColumnID(yscol::ExchangeRate).SetAsFloat(1);
        // Both balances start at 300 but move at different times: saving a write-off lowers the
        // available balance, and the audit lowers the balance itself.
        bill->FieldByColumnID(yscol::Balance).SetAsFloat(300);
        bill->FieldByColumnID(yscol::AvailBalance).SetAsFloat(300);
        bill->FieldByColumnID(yscol::DebitKMID).SetAsInteger(11);
        bill->FieldByColumnID(yscol::DeptID).SetAsInteger(3);
        bill->FieldByColumnID(yscol::ManID).SetAsInteger(4);
        bill->FieldByColumnID(yscol::CAVState).SetAsInteger(1);

        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Load, [this](OccurJob& j) {
            log.push_back("load");
            // The condition is never true, so the answer has the table's columns but no rows.
            j.AddRecordSet(f.session.Database()->Query("select * from YS_BadDebtProcess where 1 = 0"));
        });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Bills, [this](OccurJob& j) {
            log.push_back("bills");
            // A zero BillID means a search by customer and currency, and another value asks for
            // that one bill. Either way an unknown key gives an empty answer, not an error.
            if (j.Data.BillID == 0 && (j.Data.KHID != 1 || j.Data.HBID != 1)) return;
            if (j.Data.BillID != 0 && j.Data.BillID != 501) return;
            // The client gets a copy, so its changes reach the service's bill through the SaveBill
            // job alone.
            auto copy = BillLabel().CreateEmptyCacheItem();
            copy->AssignSelfAndSub(*bill);
            j.Add(std::move(copy));
        });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Save, [this](OccurJob& j) {
            log.push_back("record");
            auto& r = j.ItemAs<TK8CacheItem>(0);
            if (r.FieldByColumnID(bpcol::RwID).AsInteger() < 0) r.FieldByColumnID(bpcol::RwID).SetAsInteger(nextID++);
        });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_SaveBill, [this](OccurJob& j) {
            log.push_back("bill");
            // Keeps the sent bill as the service's new state. BillAvail() and later Bills requests
            // see it, also after the transactor has been opened again.
            bill->AssignSelfAndSub(j.ItemAs<TK8CacheItem>(0));
        });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Delete, [this](OccurJob&) { log.push_back("delete"); });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_SaveSetting, [this](OccurJob&) { log.push_back("setting"); });
        f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_Settings, [this](OccurJob& j) {
            log.push_back("settings");
            // Account 11 is the bill's debit account, the one an audit looks up. Without a match
            // the job returns no rows, which the client has to treat as a setting that does not
            // exist.
            if (!haveSetting || j.Data.KMID != 11) return;
            auto s = f.Module().TableLabelOfID(rj::tbl_YS_BadDebtBalanceMain, true)->CreateEmptyCacheItem();
            s->FieldByColumnID(bdcol::RwID).SetAsInteger(9);
            s->FieldByColumnID(bdcol::JTKM).SetAsInteger(11);
            s->FieldByColumnID(bdcol::ZBKM).SetAsInteger(5);
            // Losses start above zero so that a test can tell adding to them from overwriting
            // them.
            s->FieldByColumnID(bdcol::Losses).SetAsFloat(50);
            j.Add(std::move(s));
        });
        f.rcv.Answer<rj::TKeepAccountsJob>(rj::jm_KeepAccountsJob_Post,
                                           [this](rj::TKeepAccountsJob&) { log.push_back("posting"); });
        f.rcv.Answer<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save, [this](rj::TCAVCourseJob&) { log.push_back("course"); });
        f.finance.Answer<platform::TMiddlePzJob>(platform::mpmCreate,
                                                 [this](platform::TMiddlePzJob&) { log.push_back("voucher"); });
        frame.RegisterObjFilter();
    }
    ~RcvBadDebtOccurTest() override {
        if (model) model->Finalize();
        frame.UnregisterObjFilter();
        // Tests of the screen close it themselves, but a failed ASSERT returns early and would
        // leave it open for the next test.
        platform::GetFrameMgr().CloseAll();
    }

    const platform::TQELDBTableLabel& BillLabel() { return *f.Module().TableLabelOfID(rj::tbl_YS_ReceAcco1, true); }

    // May be called repeatedly in a test; the callers finalize and reset the previous model first.
    // The callback and the grid are attached before InitializeTransactor, which loads the list.
    TBadDebtOccurTransactor& Open() {
        model = std::make_unique<TBadDebtOccurTransactor>(&frame);
        model->Initialize(&frame);
        model->OnBillBalance = [this](Currency v) { shownBalance = v; };
        model->SetGrid(&grid);
        model->InitializeTransactor();
        // Drops the entries made while opening, so a test sees just the jobs it causes itself.
        log.clear();
        return *model;
    }
    // 增加, customer 甲公司, the bill through the picker, the amount.
    void AddWithBill(double amount) {
        model->DoAddNewBadDebt();
        model->EditCopy().FieldByColumnID(bpcol::KHID).SetAsInteger(1);
        // Queued before DoChooseYSBill, because the modal picker opens and closes inside that
        // call.
        f.User().ExpectModalFrame(TFrmBillSelection::K8ClassID, [](platform::TQELClientBaseFrame& fr) {
            auto& p = dynamic_cast<TFrmBillSelection&>(fr);
            p.Selector()->SetSelected(1, true);
            p.Execute("确定(&O)");
        });
        model->DoChooseYSBill();
        f.User().Verify();
        model->EditCopy().FieldByColumnID(bpcol::TotalSum).SetAsFloat(amount);
        // The home-currency amount can equal the amount because the bill's exchange rate is 1.
        model->EditCopy().FieldByColumnID(bpcol::BWBTotalSum).SetAsFloat(amount);
    }
    double BillAvail() { return bill->FieldByColumnID(yscol::AvailBalance).AsFloat(); }

    receivables_testkit::TRcvFixture f;
    platform::TBaseDataPicker picker;
    platform::TK8ClientBaseFrame frame;
    platform::TK8GridView grid;
    std::unique_ptr<TBadDebtOccurTransactor> model;
    std::unique_ptr<TK8CacheItem> bill;  // the service's bill
    std::vector<std::string> log;
    Currency shownBalance;
    bool haveSetting = true;
    int32_t nextID = 100;
};

TEST_F(RcvBadDebtOccurTest, AnEmptyListShowsThreeRows) {
    Open();
    // Row 1 holds the headings and row 2 is a blank numbered line that stands in for the first
    // record. Unlike the settings grid, there is no totals row.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(1, 2), "1");
    EXPECT_EQ(grid.Cells(2, 1), "单据编号");
    EXPECT_EQ(grid.Cells(10, 1), "是否已审核");
    EXPECT_EQ(model->Records().Count(), 0);
}

TEST_F(RcvBadDebtOccurTest, TheBillComesFromThePicker) {
    Open();
    model->DoAddNewBadDebt();
    // A new record starts with the home currency filled in, so only the customer is still open
    // when the first check fires.
    EXPECT_EQ(model->EditCopy().FieldByColumnID(bpcol::HBID).AsInteger(), 1);
    EXPECT_EQ(model->EditCopy().FieldByColumnID(bpcol::HBName).AsString(), "人民币");
    EXPECT_EQ(RcvErrorOf([&] { model->DoChooseYSBill(); }), "请先选择一个客户!");
    model->EditCopy().FieldByColumnID(bpcol::KHID).SetAsInteger(1);
    model->EditCopy().FieldByColumnID(bpcol::HBID).SetAsInteger(0);
    EXPECT_EQ(RcvErrorOf([&] { model->DoChooseYSBill(); }), "请先选择一个币种!");
    // Both refusals come before the Bills request, so the service is not asked with an incomplete
    // key.
    EXPECT_TRUE(log.empty());

    // Starts a fresh record. That brings back the currency that was set to 0 above; the Bills
    // handler would otherwise find nothing.
    AddWithBill(0);
    EXPECT_TRUE(model->HasSelectBill());
    TK8CacheItem& e = model->EditCopy();
    EXPECT_EQ(e.FieldByColumnID(bpcol::SrcBillID).AsInteger(), 501);
    EXPECT_EQ(e.FieldByColumnID(bpcol::BillCode).AsString(), "YS001");
    // Account and department are taken from the chosen bill (DebitKMID 11, DeptID 3), not entered
    // by the test.
    EXPECT_EQ(e.FieldByColumnID(bpcol::KMID).AsInteger(), 11);
    EXPECT_EQ(e.FieldByColumnID(bpcol::BMID).AsInteger(), 3);
    EXPECT_EQ(shownBalance, Currency::FromInt(300));
    // Another customer or currency drops the bill.
    model->SetHasSelectBill(false);
    EXPECT_EQ(e.FieldByColumnID(bpcol::BillCode).AsString(), "");
    EXPECT_EQ(e.FieldByColumnID(bpcol::SrcBillID).AsInteger(), 0);
    EXPECT_EQ(e.FieldByColumnID(bpcol::KMID).AsInteger(), 0);
    // Dropping the bill also reports a zero balance through the callback, so the old 300 does not
    // stay on display.
    EXPECT_EQ(shownBalance, Currency());
}

TEST_F(RcvBadDebtOccurTest, SaveChecksAsATable) {
    struct Case {
        const char* Name;
        bool ChooseBill;
        double Amount;
        const char* Message;
    };
    // The limit is inclusive: 300 passes against an available balance of 300, and one cent more is
    // refused. Negative amounts get the same message as zero. The accepted case has to stay last,
    // since it uses up the bill and the checks after the loop look at what it left.
    const Case cases[] = {
        {"no bill", false, 100, "请先选择一张应收款单!"},
        {"zero", true, 0, "坏账金额不能为零!"},
        {"negative", true, -5, "坏账金额不能为零!"},
        {"above the balance", true, 300.01, "坏账金额不能大于应收款单的余额!"},
        {"equal to the balance", true, 300, ""},
    };
    for (const Case& c : cases) {
        Open();
        if (c.ChooseBill) {
            AddWithBill(c.Amount);
        } else {
            model->DoAddNewBadDebt();
            model->EditCopy().FieldByColumnID(bpcol::TotalSum).SetAsFloat(c.Amount);
        }
        // Choosing the bill has logged "bills"; clearing it leaves just what the save does.
        log.clear();
        EXPECT_EQ(RcvErrorOf([&] { model->DoSaveCurrChange(); }), c.Message) << c.Name;
        // A case with a message is a refused one: no job may go out and the service's bill must be
        // unchanged.
        if (*c.Message) {
            EXPECT_TRUE(log.empty()) << c.Name;
            EXPECT_EQ(BillAvail(), 300) << c.Name;
        }
        model->Finalize();
        model.reset();
    }
    // The accepted one: stored with its row ID, the bill's available balance reserved.
    EXPECT_EQ(log, (std::vector<std::string>{"record", "bill"}));
    EXPECT_EQ(BillAvail(), 0);
    const auto& sent = f.rcv.LastSent<OccurJob>(rj::jm_BadDebtOccur_Save).ItemAs<TK8CacheItem>(0);
    // The test sets neither of these sums. The save starts both at the full amount of the
    // write-off.
    EXPECT_EQ(const_cast<TK8CacheItem&>(sent).FieldByColumnID(bpcol::RemainSum).AsFloat(), 300);
    EXPECT_EQ(const_cast<TK8CacheItem&>(sent).FieldByColumnID(bpcol::AvailSum).AsFloat(), 300);
    EXPECT_EQ(const_cast<TK8CacheItem&>(sent).FieldByColumnID(bpcol::AccYear).AsInteger(), 2026);
    EXPECT_EQ(const_cast<TK8CacheItem&>(sent).FieldByColumnID(bpcol::RecordType).AsInteger(), bddrtOccur);
}

TEST_F(RcvBadDebtOccurTest, AFailedSaveThenASecondSaveLowersTheBillOnce) {
    Open();
    AddWithBill(100);
    // Only the second job of the save fails; the handler for the record itself still succeeds and
    // hands out an ID.
    f.rcv.Fail<OccurJob>(rj::jm_BadDebtOccur_SaveBill, "单据已被他人修改。");
    EXPECT_EQ(RcvErrorOf([&] { model->DoSaveCurrChange(); }), "单据已被他人修改。");
    // The save had to reserve 100 on the client's bill to send it, so after the failure the amount
    // must be back at 300.
    EXPECT_EQ(model->CurrentBill().FieldByColumnID(yscol::AvailBalance).AsFloat(), 300);
    // The record keeps its "new" mark as well. With the ID from the failed request, the next save
    // would look like a change to a record that was not stored.
    EXPECT_EQ(model->EditCopy().FieldByColumnID(bpcol::RwID).AsInteger(), -1);
    f.rcv.Answer<OccurJob>(rj::jm_BadDebtOccur_SaveBill, [this](OccurJob& j) {
        bill->AssignSelfAndSub(j.ItemAs<TK8CacheItem>(0));
    });
    model->DoSaveCurrChange();
    // 300 - 100, taken off once. If the failed attempt had left its reservation in place, this
    // would be 100.
    EXPECT_EQ(BillAvail(), 200);
    ASSERT_EQ(model->Records().Count(), 1);
    // Compared with zero instead of 100, because the failed attempt may already have used up a
    // number.
    EXPECT_GT(model->Records().ItemAs<TK8CacheItem>(0).FieldByColumnID(bpcol::RwID).AsInteger(), 0);
    EXPECT_EQ(grid.Cells(5, 2), "100.00");
    EXPECT_EQ(grid.Cells(10, 2), "否");
}

TEST_F(RcvBadDebtOccurTest, ModifyingGivesTheRecordsAmountBackToTheBill) {
    Open();
    AddWithBill(300);
    model->DoSaveCurrChange();
    EXPECT_EQ(BillAvail(), 0);
    // Puts the focus on the first record's row, which tells DoModifyBadDebt what to edit.
    grid.FocusCell(2, 2);
    model->DoModifyBadDebt();
    // The bill has 0 available, but the record's own 300 is added back while it is edited, so the
    // limit is 300 and not 0.
    EXPECT_EQ(shownBalance, Currency::FromInt(300));
    model->EditCopy().FieldByColumnID(bpcol::TotalSum).SetAsFloat(300.01);
    EXPECT_EQ(RcvErrorOf([&] { model->DoSaveCurrChange(); }), "坏账金额不能大于应收款单的余额!");
    model->EditCopy().FieldByColumnID(bpcol::TotalSum).SetAsFloat(120);
    model->DoSaveCurrChange();
    // 300 given back, 120 reserved again. Without giving back the old amount, the change from 300
    // to 120 could not pass the check at all.
    EXPECT_EQ(BillAvail(), 180);
    EXPECT_EQ(model->Records().Count(), 1);
}

TEST_F(RcvBadDebtOccurTest, TheAuditSendsItsSixJobsInOneRequest) {
    struct Case {
        double Amount;
        int State;
    };
    // Writing off the full 300 moves the bill to state 2, while 100 leaves it at 1 because 200 is
    // still open.
    for (const Case& c : {Case{300, 2}, Case{100, 1}}) {
        // The previous round's save and audit changed the service's bill, so each round puts the
        // amounts back first.
        bill->FieldByColumnID(yscol::Balance).SetAsFloat(300);
        bill->FieldByColumnID(yscol::AvailBalance).SetAsFloat(300);
        bill->FieldByColumnID(yscol::SettledMoney).SetAsFloat(0);
        Open();
        AddWithBill(c.Amount);
        model->DoSaveCurrChange();
        log.clear();
        grid.FocusCell(2, 2);
        model->DoAuditBadDebt();
        // The setting and the bill are read first, then the six writes follow in this order. The
        // audit therefore works on fresh data and not on what the save left in memory.
        EXPECT_EQ(log, (std::vector<std::string>{"settings", "bills", "setting", "bill", "record", "posting", "voucher",
                                                 "course"}))
            << c.Amount;
        // For 100 the balance drops to 200 and the settled money rises to 100; the two sums
        // together stay at 300.
        EXPECT_EQ(bill->FieldByColumnID(yscol::Balance).AsFloat(), 300 - c.Amount);
        EXPECT_EQ(bill->FieldByColumnID(yscol::SettledMoney).AsFloat(), c.Amount);
        EXPECT_EQ(bill->FieldByColumnID(yscol::CAVState).AsInteger(), c.State);
        const auto& setting =
            f.rcv.LastSent<OccurJob>(rj::jm_BadDebtOccur_SaveSetting).ItemAs<TK8CacheItem>(0);
        // The loss is added to the 50 already on the setting: 350 in the first round, 150 in the
        // second.
        EXPECT_EQ(const_cast<TK8CacheItem&>(setting).FieldByColumnID(bdcol::Losses).AsFloat(), 50 + c.Amount);
        const auto& posting = f.rcv.LastSent<rj::TKeepAccountsJob>(rj::jm_KeepAccountsJob_Post);
        ASSERT_EQ(posting.Count(), 1);
        const auto& k = posting.ItemAs<rj::TKeepAccounts>(0).Data;
        EXPECT_EQ(k.KMID, 11);
        EXPECT_EQ(k.KHID, 1);
        EXPECT_EQ(k.DeptID, 3);
        EXPECT_EQ(k.ManID, 4);
        EXPECT_EQ(k.Money, c.Amount);
        EXPECT_EQ((std::vector<int>{k.Flag1, k.Flag2, k.Flag3}), (std::vector<int>{1, 0, 1}));
        const auto& pzJob = f.finance.LastSent<platform::TMiddlePzJob>(platform::mpmCreate);
        EXPECT_EQ(pzJob.Data.ModuleID, rj::RcvServiceID);
        const auto& pz = pzJob.ItemAs<platform::TMiddlePz>(0);
        EXPECT_EQ(pz.Data.PzWordId, 3);
        EXPECT_EQ(pz.Data.PzDate, platform::EncodeDate(2026, 3, 15));
        ASSERT_EQ(pz.Count(), 2);
        // Account 5 is the ZBKM of the provision setting and 11 the bill's debit account. The
        // provision has direction 1 here, the opposite of a positive accrual, because a loss uses
        // the provision up.
        EXPECT_EQ(pz.Items(0).Data.KmID, 5);
        EXPECT_EQ(pz.Items(0).Data.Direction, 1);
        EXPECT_EQ(pz.Items(1).Data.KmID, 11);
        EXPECT_EQ(pz.Items(1).Data.Direction, -1);
        EXPECT_EQ(pz.Items(1).Data.OrgnAmount, Currency::FromDouble(c.Amount));
        EXPECT_EQ(pz.Items(0).Data.Summary, "发生坏账损失");
        const auto& course = f.rcv.LastSent<rj::TCAVCourseJob>(rj::jm_CAVCourse_Save);
        ASSERT_EQ(course.Count(), 1);
        auto& row = const_cast<TK8CacheItem&>(course.ItemAs<TK8CacheItem>(0));
        // The row ID of the write-off record, which column 43 pairs with the ID of the bill.
        EXPECT_EQ(row.FieldByColumnID(35).AsInteger(), 100);
        EXPECT_EQ(row.FieldByColumnID(36).AsInteger(), 44);
        EXPECT_EQ(row.FieldByColumnID(43).AsInteger(), 501);
        EXPECT_EQ(row.FieldByColumnID(42).AsInteger(), 37);
        EXPECT_EQ(row.FieldByColumnID(37).AsInteger(), 3);
        EXPECT_EQ(model->EditCopy().FieldByColumnID(bpcol::IsAudit).AsInteger(), 1);
        EXPECT_EQ(grid.Cells(10, 2), "是");
        model->Finalize();
        model.reset();
        // Restarts the numbering so that the next round's record is 100 again, as the check on
        // column 35 expects.
        nextID = 100;
    }
}

TEST_F(RcvBadDebtOccurTest, AnAuditWithoutAProvisionSettingWritesNothing) {
    haveSetting = false;
    Open();
    AddWithBill(100);
    model->DoSaveCurrChange();
    log.clear();
    EXPECT_EQ(RcvErrorOf([&] { model->DoAuditBadDebt(); }), "未找到对应的计提科目，请在坏账设置中增加!");
    // The lookup of the setting is the first step, so its failure ends the audit before the bill
    // is read or anything is written.
    EXPECT_EQ(log, std::vector<std::string>{"settings"});
    EXPECT_EQ(model->EditCopy().FieldByColumnID(bpcol::IsAudit).AsInteger(), 0);
}

TEST_F(RcvBadDebtOccurTest, DatesAroundTheModulesPeriod) {
    // Login 2026-03-15.
    struct Case {
        int Period;
        bool YearBool;
        platform::TDateTime BDDate, VoucherDate;
    };
    // The login is on 15 March. The voucher takes that date only when the module is in period 3,
    // otherwise the first day of the module's period. The default write-off date differs for
    // period 2: it stays on the login date, and only a period after the login's moves it to 1
    // April.
    const Case cases[] = {
        {3, true, platform::EncodeDate(2026, 3, 15), platform::EncodeDate(2026, 3, 15)},
        {4, false, platform::EncodeDate(2026, 4, 1), platform::EncodeDate(2026, 4, 1)},
        {2, true, platform::EncodeDate(2026, 3, 15), platform::EncodeDate(2026, 2, 1)},
    };
    Open();
    for (const Case& c : cases) {
        // The period changes after Open(), so the three methods have to work out their answers on
        // each call instead of keeping them from the start.
        f.Module().SetNewPeriod(2026, c.Period);
        EXPECT_EQ(model->GetYearBool(), c.YearBool) << c.Period;
        EXPECT_EQ(model->DefaultBDDate(), c.BDDate) << c.Period;
        EXPECT_EQ(model->VoucherDate(), c.VoucherDate) << c.Period;
    }
}

TEST_F(RcvBadDebtOccurTest, CancellingAnAddedRecordDropsIt) {
    Open();
    AddWithBill(100);
    EXPECT_EQ(model->Records().Count(), 1);
    model->DoCancelCurrChange();
    EXPECT_EQ(model->Records().Count(), 0);
    // At most the picker's read may have happened. A "record" or "bill" entry would mean that
    // cancelling had stored something.
    EXPECT_TRUE(log.empty() || log == std::vector<std::string>{"bills"});
}

TEST_F(RcvBadDebtOccurTest, TheGridLayoutIsKeptAndCanBeRestored) {
    Open();
    EXPECT_EQ(grid.Columns(9).Width, 100);
    grid.Columns(9).Width = 240;
    model->Finalize();
    model.reset();
    Open();
    // Opening again sets up the grid a second time, and that must not put the width back to the
    // default of 100. Only RestoreGridLayout does so.
    EXPECT_EQ(grid.Columns(9).Width, 240);
    model->RestoreGridLayout();
    EXPECT_EQ(grid.Columns(9).Width, 100);
}

TEST_F(RcvBadDebtOccurTest, AnOwnerThatIsNoClientFrameIsRefused) {
    platform::TComponent plain;
    // The same rule as for the settings transactor, but reported under a different error text.
    EXPECT_EQ(RcvErrorOf([&] { TBadDebtOccurTransactor m(&plain); }), "InitModal");
}

// ---- the screen

TEST_F(RcvBadDebtOccurTest, TheScreenWritesOffAndAuditsABill) {
    auto* screen = dynamic_cast<TFrmBadDebtOccur*>(
        platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmBadDebtOccur::K8ClassID));
    ASSERT_NE(screen, nullptr);
    TFrmBadDebtOccur& s = *screen;
    // The enabled states are worked out in UpdateActions, so they have to be refreshed before each
    // look or they would show the previous situation.
    auto enabled = [&](platform::TAction& a) {
        s.UpdateActions();
        return a.Enabled();
    };
    EXPECT_EQ(s.Caption(), "坏账发生");
    EXPECT_TRUE(enabled(s.ActAddNew));
    // With an empty list there is no record to modify or audit, and nothing is being edited that
    // could be saved.
    EXPECT_FALSE(enabled(s.ActModify));
    EXPECT_FALSE(enabled(s.ActAudit));
    EXPECT_FALSE(enabled(s.ActSave));

    s.Execute("增加");
    EXPECT_EQ(s.EditState(), bdbfaAddNew);
    EXPECT_TRUE(enabled(s.ActChoose));
    EXPECT_TRUE(s.PnlCondition.Enabled());
    EXPECT_EQ(s.BueHB.Text(), "人民币");
    EXPECT_EQ(s.DpeOccurDate.Date(), platform::EncodeDate(2026, 3, 15));
    s.BueKH.UserSetValue("01");
    f.User().ExpectModalFrame(TFrmBillSelection::K8ClassID, [](platform::TQELClientBaseFrame& fr) {
        auto& p = dynamic_cast<TFrmBillSelection&>(fr);
        p.Selector()->SetSelected(1, true);
        p.Execute("确定(&O)");
    });
    s.Execute("选择");
    f.User().Verify();
    EXPECT_EQ(s.EdtBillCode.Text(), "YS001");
    EXPECT_EQ(s.CurBillYE.Value(), 300);
    s.CreCurrHL.UserSetValue("2");
    s.CreOccurSum.UserSetValue("120");
    // The screen works out the home-currency amount itself from the rate and the sum: 120 × 2 =
    // 240.
    EXPECT_EQ(s.CreBwbOccurSum.Value(), 240);
    s.EdtBDReason.UserSetValue("客户破产");
    // Leaving while adding asks first; "no" keeps the screen.
    f.User().ExpectMessage("当前工作未保存，您确定要退出吗?", platform::mrNo);
    s.Execute("退出");
    f.User().Verify();
    s.Execute("保存");
    EXPECT_EQ(s.EditState(), bdbfaDisable);
    // The bill is lowered by the 120 in its own currency, 300 - 120, and not by the converted 240.
    EXPECT_EQ(BillAvail(), 180);
    EXPECT_EQ(s.GvOccur.Cells(2, 2), "YS001");
    EXPECT_EQ(s.GvOccur.Cells(5, 2), "120.00");
    EXPECT_EQ(s.GvOccur.Cells(7, 2), "240.00");
    EXPECT_EQ(s.GvOccur.Cells(9, 2), "客户破产");
    EXPECT_TRUE(enabled(s.ActAudit));
    log.clear();
    s.Execute("审核");
    // Two reads and six writes, the same sequence the transactor's audit test spells out.
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(s.GvOccur.Cells(10, 2), "是");
    // An audited record is closed: it can be neither changed nor audited a second time.
    EXPECT_FALSE(enabled(s.ActModify));
    EXPECT_FALSE(enabled(s.ActAudit));
    platform::GetFrameMgr().CloseAll();
}

TEST_F(RcvBadDebtOccurTest, AnEarlierLoginPeriodDisablesTheWork) {
    // Puts the module one period ahead of the login, the case in which GetYearBool returns false.
    // It is set before the screen is shown.
    f.Module().SetNewPeriod(2026, 4);
    auto* screen = dynamic_cast<TFrmBadDebtOccur*>(
        platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmBadDebtOccur::K8ClassID));
    ASSERT_NE(screen, nullptr);
    screen->UpdateActions();
    for (platform::TAction* a : {&screen->ActAddNew, &screen->ActModify, &screen->ActDel, &screen->ActAudit,
                                 &screen->ActChoose, &screen->ActSave, &screen->ActCancel})
        EXPECT_FALSE(a->Enabled()) << a->Caption();
    // Printing changes no data, so it stays available.
    EXPECT_TRUE(screen->ActPrint.Enabled());
    platform::GetFrameMgr().CloseAll();
}

}  // namespace test_BadDebtOccur
