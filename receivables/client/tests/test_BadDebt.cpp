// Bad-debt provision settings: the grid of a year, the account check, the
// accrual's middle voucher and what a failed request or a guarded delete
// leaves behind.
#include <gtest/gtest.h>

#include "K8_Util_BadDebetCommon.h"
#include "K8_Util_Receivables_BadDebt.h"
#include "K8_Util_Receivables_Interface.h"
#include "RcvFixture.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/frames.h"

namespace test_BadDebt {

using namespace receivables_client;
namespace rj = platform::receivables_jobs;
using platform::Currency;
using receivables_testkit::RcvErrorOf;

// Runs one TBadDebtJTMainTransactor against job handlers that stand in for the service. Loads copy
// rows out of `stored`, while saves and deletes do not change it, so the tests judge the outcome
// by the transactor's list, the grid and the jobs that were sent.
class RcvBadDebtTest : public ::testing::Test {
protected:
    RcvBadDebtTest() {
        f.SetStarted(true);
        // PrntCode is the path of row IDs from the root down to the account itself: 1131 is |1|,
        // 113101 below it |1|2|, 11310101 below that |1|2|4|. The account check test depends on
        // this chain and on 1122 standing outside it. Accounts 5 and 6 serve as the provision and
        // expense accounts.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1);"
            "insert into JC_KM (RwID, StdCode, StdName, PrntCode, LEVEL) values"
            " (1, '1131', '应收账款', '|1|', 1), (2, '113101', '应收甲', '|1|2|', 2),"
            " (4, '11310101', '应收甲一', '|1|2|4|', -1), (3, '1122', '其他应收', '|3|', -1),"
            " (5, '1141', '坏账准备', '|5|', -1), (6, '5502', '管理费用', '|6|', -1);");
        SetPzGroup(3);
        // Reads `stored` at the time of the request and ignores the year asked for, so rows have
        // to be stored before Open() runs the load.
        f.rcv.Answer<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Load, [this](rj::TYSBadDebtJTMainJob& j) {
            for (const auto& row : stored) j.Add(CopyRow(*row));
        });
        f.rcv.Answer<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save, [this](rj::TYSBadDebtJTMainJob& j) {
            for (int i = 0; i < j.Count(); ++i) {
                auto& row = j.ItemAs<TK8CacheItem>(i);
                // A negative row ID marks a setting that has not been saved yet. The new ID is
                // written into the job's own row, which is how it gets back to the client; the
                // first one handed out is 100.
                if (row.FieldByColumnID(1).AsInteger() < 0) row.FieldByColumnID(1).SetAsInteger(nextID++);
            }
        });
        f.rcv.Answer<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Delete, [](rj::TYSBadDebtJTMainJob&) {});
        f.finance.Answer<platform::TMiddlePzJob>(platform::mpmCreate, [](platform::TMiddlePzJob& j) {
            j.ItemAs<platform::TMiddlePz>(0).Data.RwID = 77;
        });
        f.finance.Answer<platform::TMiddlePzJob>(platform::mpmDelete, [](platform::TMiddlePzJob&) {});
    }
    ~RcvBadDebtTest() override {
        // Finalize runs while the frame, the grid and the fixture are still alive. The model is
        // null in a test that never calls Open().
        if (model) model->Finalize();
    }

    // Saves a fresh options object in which just the voucher word is set, replacing the earlier
    // one. It may be called again after Open(), because an accrual reads the option when it runs.
    void SetPzGroup(int32_t group) {
        TRCVSystemInfo options;
        options.Data.BadDebtPzGroup = group;
        auto& store = f.Module().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(260, "401");
        item.SetObject(options);
        store.SaveItem(item);
    }
    const platform::TQELDBTableLabel& Label() {
        return *f.Module().TableLabelOfID(rj::tbl_YS_BadDebtBalanceMain, true);
    }
    std::unique_ptr<platform::TQELBase> CopyRow(const TK8CacheItem& row) {
        auto copy = Label().CreateEmptyCacheItem();
        copy->AssignSelfAndSub(row);
        return copy;
    }
    // A stored setting of accrual account km.
    TK8CacheItem& Store(int32_t id, int32_t km, double losses = 0, double recoveries = 0, double previous = 0) {
        // The vector holds pointers, so the returned reference stays valid when later calls make
        // the vector grow.
        stored.push_back(Label().CreateEmptyCacheItem());
        TK8CacheItem& r = *stored.back();
        r.FieldByColumnID(bdcol::RwID).SetAsInteger(id);
        r.FieldByColumnID(bdcol::Year).SetAsInteger(2026);
        r.FieldByColumnID(bdcol::JTKM).SetAsInteger(km);
        r.FieldByColumnID(bdcol::ZBKM).SetAsInteger(5);
        r.FieldByColumnID(bdcol::FYKM).SetAsInteger(6);
        // Each stored row gets the same code and name whatever `km` is, so tests have to tell
        // settings apart by ID, account or amounts.
        r.FieldByColumnID(bdcol::KMCode).SetAsString("1131");
        r.FieldByColumnID(bdcol::KMName).SetAsString("应收账款");
        r.FieldByColumnID(bdcol::SQYE).SetAsFloat(previous);
        r.FieldByColumnID(bdcol::Losses).SetAsFloat(losses);
        r.FieldByColumnID(bdcol::Recoveries).SetAsFloat(recoveries);
        return r;
    }
    // The callback and the grid are attached before the data is loaded, so the first row change
    // already reaches `shown` and the cells are filled. Call Store() first; rows added afterwards
    // are not in the list.
    TBadDebtJTMainTransactor& Open() {
        model = std::make_unique<TBadDebtJTMainTransactor>(&frame);
        model->Initialize(nullptr);
        model->OnCurrRowChange = [this](TK8CacheItem& row) { shown = &row; };
        model->SetJTGrid(&grid);
        model->InitializeTranscator();
        model->DoLoadYearData(2026);
        return *model;
    }
    TK8CacheItem* Account(int32_t id) {
        return f.Module().LookUpBaseData(platform::tbl_Account, 1, platform::Variant(id));
    }

    receivables_testkit::TRcvFixture f;
    platform::TBaseDataPicker picker;  // answers the home currency, as the shell's does
    platform::TK8ClientBaseFrame frame;
    platform::TK8GridView grid;
    std::unique_ptr<TBadDebtJTMainTransactor> model;
    std::vector<std::unique_ptr<TK8CacheItem>> stored;
    TK8CacheItem* shown = nullptr;
    int32_t nextID = 100;
};

TEST(RcvBadDebtMoney, FormatsWithSeparatorsAndTwoDecimals) {
    EXPECT_EQ(GetFormatedMoneyStr(1234567.891), "1,234,567.89");
    // A half cent rounds away from zero. The double nearest to 1000.005 lies slightly below it, so
    // rounding the binary value directly would give 1,000.00.
    EXPECT_EQ(GetFormatedMoneyStr(-1000.005), "-1,000.01");
    EXPECT_EQ(GetFormatedMoneyStr(0.0), "0.00");
}

TEST_F(RcvBadDebtTest, AnOwnerThatIsNoClientFrameIsRefused) {
    platform::TComponent plain;
    EXPECT_EQ(RcvErrorOf([&] { TBadDebtJTMainTransactor m(&plain); }), "NotClientFrame");
}

TEST_F(RcvBadDebtTest, AnEmptyYearShowsFourRowsAndZeroTotals) {
    TBadDebtJTMainTransactor& m = Open();
    // Row 1 carries the headings, settings start at row 2 and the totals come last. An empty year
    // still keeps one blank numbered line, so n settings take max(n, 1) + 3 rows: 4 for none, 5
    // for two.
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Cells(0, 1), "编号");
    EXPECT_EQ(grid.Cells(9, 1), "实际计提");
    EXPECT_EQ(grid.Cells(0, 2), "1");
    EXPECT_EQ(grid.Cells(0, 3), "合计");
    for (int c = 5; c <= 9; ++c) EXPECT_EQ(grid.Cells(c, 3), "0.00") << c;
    // With nothing to edit, the callback still receives a row, so a screen bound to it has
    // something to display. That row must not be the edit copy.
    EXPECT_EQ(shown, m.ShownRow());
    EXPECT_NE(shown, &m.EditCopy());  // the placeholder
    EXPECT_EQ(m.EditState(), bdbfaDisable);
}

TEST_F(RcvBadDebtTest, TheGridListsTheSettingsWithTheirTotals) {
    Store(1, 2, 100, 0, 1234.5).FieldByColumnID(bdcol::IsJT).SetAsInteger(1);
    Store(2, 3, 0, 50.25, 1000);
    Open();
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.Cells(3, 2), "余额百分比法");
    EXPECT_EQ(grid.Cells(4, 2), "是");
    // The second setting was stored without touching IsJT, so an unset flag has to read as "not
    // accrued".
    EXPECT_EQ(grid.Cells(4, 3), "否");
    // Previous balances add up as 1234.50 + 1000.00; the two settings fill rows 2 and 3, which
    // puts the totals in row 4.
    EXPECT_EQ(grid.Cells(5, 4), "2,234.50");
    EXPECT_EQ(grid.Cells(6, 4), "100.00");
    EXPECT_EQ(grid.Cells(7, 4), "50.25");
    EXPECT_EQ(grid.Cell(0, 4).Color, platform::TColor(12632256));
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(RcvBadDebtTest, TheAccountCheckFindsParentsAndChildren) {
    Store(1, 2);  // 113101, path |1|2|
    TBadDebtJTMainTransactor& m = Open();
    struct Case {
        int32_t account;
        TBadDebtKMCheckResult result;
        bool conflict;
    };
    // The set account has path |1|2|. Candidate 1 (|1|) lies on that path, so it has a child in
    // use; candidate 4 (|1|2|4|) runs through it, so it has a parent in use. The same account
    // counts as the first kind, and |3| shares nothing with it.
    const Case cases[] = {
        {1, bdkcrHasChild, true},    // the parent of the set account
        {4, bdkcrHasParent, true},   // a child of it
        {2, bdkcrHasChild, true},    // the same account again
        {3, bdkcrSuccess, false},    // unrelated
    };
    for (const auto& c : cases) {
        TK8CacheItem* existing = nullptr;
        EXPECT_EQ(m.GetNewKMValid(*Account(c.account), existing), c.result) << c.account;
        EXPECT_EQ(existing != nullptr, c.conflict) << c.account;
        if (existing) {
            // The conflict comes back as the account, not as the setting: column 1 reads 2, the ID
            // of 113101, whereas the setting stored above has row ID 1.
            EXPECT_EQ(existing->FieldByColumnID(1).AsInteger(), 2);
        }
    }
}

TEST_F(RcvBadDebtTest, TheAccrualVoucherFollowsTheSignOfTheActualAccrual) {
    struct Case {
        double actual;
        int period;  // the module's current period (the login is in period 3)
        int provisionDir, expenseDir;
        platform::TDateTime date;
    };
    // A negative accrual swaps the two directions instead of sending negative amounts, and zero is
    // treated like a positive one. The date is the login date while the module is in the login's
    // period; in period 5 it becomes the first day of that period.
    const Case cases[] = {
        {300, 3, -1, 1, platform::EncodeDate(2026, 3, 15)},
        {-300, 3, 1, -1, platform::EncodeDate(2026, 3, 15)},
        {0, 5, -1, 1, platform::EncodeDate(2026, 5, 1)},
    };
    Store(1, 2);
    TBadDebtJTMainTransactor& m = Open();
    // The same setting is accrued three times in a row, so DoSingleJTWork must accept one that is
    // already marked as accrued and build a new voucher from the current amount.
    for (const auto& c : cases) {
        f.Module().SetNewPeriod(2026, c.period);
        // The amount is entered in the edit copy, which is where the accrual takes it from.
        m.EditCopy().FieldByColumnID(bdcol::Actual).SetAsFloat(c.actual);
        m.DoSingleJTWork();
        const auto& job = f.finance.LastSent<platform::TMiddlePzJob>(platform::mpmCreate);
        EXPECT_EQ(job.Data.ModuleID, rj::RcvServiceID);
        const auto& pz = job.ItemAs<platform::TMiddlePz>(0);
        EXPECT_EQ(pz.Data.PzDate, c.date) << c.actual;
        EXPECT_EQ(pz.Data.PzWordId, 3);
        EXPECT_EQ(pz.Data.AccPeriod, c.period);
        EXPECT_EQ(pz.Data.Debit, Currency::FromDouble(std::abs(c.actual)));
        // The lines below index both details, so the test has to stop here if one is absent.
        ASSERT_EQ(pz.Count(), 2);
        const auto& provision = pz.ItemAs<platform::CreatePzDetail>(0).Data;
        const auto& expense = pz.ItemAs<platform::CreatePzDetail>(1).Data;
        EXPECT_EQ(provision.Summary, "计提坏账准备");
        EXPECT_EQ(provision.KmID, 5);
        EXPECT_EQ(provision.Direction, c.provisionDir) << c.actual;
        EXPECT_EQ(expense.KmID, 6);
        EXPECT_EQ(expense.Direction, c.expenseDir) << c.actual;
        EXPECT_EQ(provision.Amount, Currency::FromDouble(std::abs(c.actual)));
        EXPECT_EQ(expense.OrgnAmount, Currency::FromDouble(std::abs(c.actual)));
        EXPECT_EQ(provision.CurrencyID, 1);
        // Saved in the same request, and shown as accrued.
        EXPECT_EQ(f.rcv.LastSent<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save).Count(), 1);
        EXPECT_EQ(grid.Cells(4, 2), "是");
    }
}

TEST_F(RcvBadDebtTest, AFailedAccrualLeavesTheSettingAsItWas) {
    Store(1, 2).FieldByColumnID(bdcol::Actual).SetAsFloat(0);
    TBadDebtJTMainTransactor& m = Open();
    f.finance.Fail<platform::TMiddlePzJob>(platform::mpmCreate, "凭证服务不可用");
    // The 500 exists in the edit copy alone; the row in the list still holds 0, and the checks
    // below rely on that difference.
    m.EditCopy().FieldByColumnID(bdcol::Actual).SetAsFloat(500);
    EXPECT_NE(RcvErrorOf([&] { m.DoSingleJTWork(); }), "");
    ASSERT_EQ(m.Settings().Count(), 1);
    const auto& row = m.Settings().ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(const_cast<TK8CacheItem&>(row).FieldByColumnID(bdcol::IsJT).AsInteger(), 0);
    EXPECT_EQ(const_cast<TK8CacheItem&>(row).FieldByColumnID(bdcol::Actual).AsFloat(), 0);
    EXPECT_EQ(m.EditCopy().FieldByColumnID(bdcol::IsJT).AsInteger(), 0);
    // A later settings save sends the row as it was stored.
    m.SaveCurrSetting();
    const auto& sent = f.rcv.LastSent<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save);
    // A flag left at 1 by the failed attempt would be stored here as an accrual that has no
    // voucher.
    EXPECT_EQ(const_cast<TK8CacheItem&>(sent.ItemAs<TK8CacheItem>(0)).FieldByColumnID(bdcol::IsJT).AsInteger(), 0);
}

TEST_F(RcvBadDebtTest, WithoutAVoucherWordNothingIsSent) {
    Store(1, 2);
    TBadDebtJTMainTransactor& m = Open();
    // Cleared after Open() on purpose: the word has to be checked when the accrual is made, not
    // when the settings are loaded.
    SetPzGroup(0);
    EXPECT_EQ(RcvErrorOf([&] { m.DoSingleJTWork(); }), "坏账凭证字未设置，请先在系统选项中指定!");
    // Both counts are zero because the check comes before either request is built, so neither
    // service is left with half of the work.
    EXPECT_EQ(f.rcv.Calls<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save), 0);
    EXPECT_EQ(f.finance.Calls<platform::TMiddlePzJob>(), 0);
    EXPECT_EQ(m.Settings().Count(), 1);
}

TEST_F(RcvBadDebtTest, CancellingAnAccrualDeletesItsVoucher) {
    TK8CacheItem& s = Store(1, 2, 40);
    s.FieldByColumnID(bdcol::IsJT).SetAsInteger(1);
    s.FieldByColumnID(bdcol::Actual).SetAsFloat(300);
    // The cancel has to send this stored voucher ID. The save handler is not involved in producing
    // it, as the row arrives already accrued.
    s.FieldByColumnID(bdcol::MiddlePz).SetAsInteger(77);
    TBadDebtJTMainTransactor& m = Open();
    m.DoCancelJTWork();  // allowed with losses
    EXPECT_EQ(f.finance.LastSent<platform::TMiddlePzJob>(platform::mpmDelete).ItemAs<platform::TMiddlePz>(0).Data.RwID,
              77);
    EXPECT_EQ(grid.Cells(4, 2), "否");
    // Cancelling clears the actual amount along with the flag, taking it from 300 back to zero.
    EXPECT_EQ(grid.Cells(9, 2), "0.00");
}

TEST_F(RcvBadDebtTest, DeletingIsGuardedByLossesAndRecoveries) {
    Store(1, 2, 10);
    Store(2, 3, 0, 5);
    Store(3, 1);
    TBadDebtJTMainTransactor& m = Open();
    EXPECT_EQ(RcvErrorOf([&] { m.DoDelSettingWork(); }), "此计提科目已有坏账发生，不能删除!");
    grid.UserSelect("1,3");
    // Selecting a cell is followed by a double click, which makes that grid row the current
    // setting. Grid row 3 is the second setting, the one with recoveries.
    m.GridDblClick(&grid);
    EXPECT_EQ(RcvErrorOf([&] { m.DoDelSettingWork(); }), "此计提科目已有坏账回收，不能删除!");
    EXPECT_EQ(f.rcv.Calls<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Delete), 0);
    grid.UserSelect("1,4");
    m.GridDblClick(&grid);
    // The third setting has neither losses nor recoveries, so it is the first to get as far as the
    // question. Answering no keeps all three.
    f.User().ExpectMessage("您确定要删除这个计提设置吗?", platform::mrNo);
    m.DoDelSettingWork();
    EXPECT_EQ(m.Settings().Count(), 3);
    f.rcv.Fail<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Delete, "已被引用");
    f.User().ExpectMessage("您确定要删除这个计提设置吗?", platform::mrYes);
    EXPECT_NE(RcvErrorOf([&] { m.DoDelSettingWork(); }), "");
    EXPECT_EQ(m.Settings().Count(), 3);  // back in the list, in its place
    // Index 2 is where the setting stood before the attempt. Putting it back at another position
    // would break the match between list and grid rows.
    EXPECT_EQ(m.GetItemByKMID(1), &m.Settings().ItemAs<TK8CacheItem>(2));
    // Registering an answer again replaces the failure set above, so the same deletion can now
    // succeed.
    f.rcv.Answer<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Delete, [](rj::TYSBadDebtJTMainJob&) {});
    f.User().ExpectMessage("您确定要删除这个计提设置吗?", platform::mrYes);
    m.DoDelSettingWork();
    EXPECT_EQ(m.Settings().Count(), 2);
    EXPECT_EQ(grid.RowCount(), 5);
    f.User().Verify();
}

TEST_F(RcvBadDebtTest, AnAddedSettingIsSavedWithItsNewRowID) {
    TBadDebtJTMainTransactor& m = Open();
    m.AddNewJTKM();
    EXPECT_EQ(m.EditState(), bdbfaAddNew);
    // The row ID stays at -1 until a save succeeds; the save handler recognises new rows by it.
    EXPECT_EQ(m.EditCopy().FieldByColumnID(bdcol::RwID).AsInteger(), -1);
    m.EditCopy().FieldByColumnID(bdcol::JTKM).SetAsInteger(2);
    m.EditCopy().FieldByColumnID(bdcol::KMCode).SetAsString("113101");
    m.SaveCurrSetting();
    EXPECT_EQ(m.EditState(), bdbfaDisable);
    EXPECT_EQ(m.EditCopy().FieldByColumnID(bdcol::RwID).AsInteger(), 100);
    EXPECT_EQ(grid.Cells(1, 2), "113101");
    // The added setting takes the place of the blank line, so the row count does not grow.
    EXPECT_EQ(grid.RowCount(), 4);
}

TEST_F(RcvBadDebtTest, MovingAwayWhileAddingAsksToSave) {
    Store(1, 2);
    Store(2, 1);
    TBadDebtJTMainTransactor& m = Open();
    m.AddNewJTKM();
    m.EditCopy().FieldByColumnID(bdcol::JTKM).SetAsInteger(3);
    f.User().ExpectMessage("数据已更改，保存吗?", platform::mrCancel);
    grid.UserSelect("1,3");
    m.GridDblClick(&grid);
    // Cancel has to stop the move completely: the added row stays current and in add mode,
    // although the grid selection is already on row 3.
    EXPECT_EQ(m.EditState(), bdbfaAddNew);
    f.User().ExpectMessage("数据已更改，保存吗?", platform::mrNo);
    m.GridDblClick(&grid);
    EXPECT_EQ(m.EditState(), bdbfaDisable);
    EXPECT_EQ(f.rcv.Calls<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save), 0);
    EXPECT_EQ(m.Settings().Count(), 3);  // the added row stays unsaved
    // After "no" the move goes through, and setting 2 in grid row 3 becomes the current one.
    EXPECT_EQ(m.EditCopy().FieldByColumnID(bdcol::RwID).AsInteger(), 2);
    f.User().Verify();
}

TEST_F(RcvBadDebtTest, CancellingAnEditDropsTheAddedRowOrRestoresTheSetting) {
    Store(1, 2, 0, 0, 800);
    TBadDebtJTMainTransactor& m = Open();
    m.AddNewJTKM();
    // A new row joins the list as soon as adding starts, not when it is saved, so cancelling has
    // to take it out again.
    EXPECT_EQ(m.Settings().Count(), 2);
    // Writing to the edit copy directly does not raise this flag, so the test sets it by hand to
    // bring up the question.
    m.VisitorModified = true;
    f.User().ExpectMessage("您确定要取消当前编辑的数据吗?", platform::mrNo);
    m.CancelCurrChange();
    EXPECT_EQ(m.Settings().Count(), 2);
    EXPECT_EQ(m.EditState(), bdbfaAddNew);
    f.User().ExpectMessage("您确定要取消当前编辑的数据吗?", platform::mrYes);
    m.CancelCurrChange();
    EXPECT_EQ(m.Settings().Count(), 1);
    EXPECT_EQ(m.EditState(), bdbfaDisable);
    EXPECT_EQ(m.EditCopy().FieldByColumnID(bdcol::RwID).AsInteger(), 1);

    m.ModifyCurrJTKM();
    EXPECT_EQ(m.EditState(), bdbfaModify);
    m.EditCopy().FieldByColumnID(bdcol::SQYE).SetAsFloat(5);
    m.CancelCurrChange();  // nothing marked as changed: no question
    // The edit copy is filled again from the setting, which still holds 800, so the 5 typed in is
    // lost without a request to the service.
    EXPECT_EQ(m.EditCopy().FieldByColumnID(bdcol::SQYE).AsFloat(), 800);
    EXPECT_EQ(m.EditState(), bdbfaDisable);
    EXPECT_EQ(f.rcv.Calls<rj::TYSBadDebtJTMainJob>(rj::jm_BadDebtJTMain_Save), 0);
    f.User().Verify();
}

}  // namespace test_BadDebt
