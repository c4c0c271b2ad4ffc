// The acceptance confirmation screen against a fake purchasing service:
// bills picked in the selection dialog, row corrections and their checks,
// saving and submitting (one request with confirmation, payables source
// documents and budget bookings), the check that another user confirmed
// a row meanwhile on both, deleting and printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CheckConfirm.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_CGFP.h"
#include "K8JXC_Job_SHProcess.h"
#include "K8JXC_Util_SHBase.h"
#include "cgbudgetrecorder.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_FrmCheckConfirm {

using namespace platform;
using namespace platform::acceptance_tables;
using namespace purchase_client;
using purchase_jobs::TCG2YFDataJob;
using purchase_jobs::TLoadYSDDataJob;
using purchase_jobs::TSHInputJob;
using trade_common_client::TFrmGLBillSelection;

// One line of an acceptance bill as the fake service stores it. A zero in dept or store means
// none.
struct TSrc {
    // The ID carries structure: divided by 10 it gives the bill's own row, so 11 and 12 both
    // belong to bill 1, and 100 is added to it for the goods, so row 21 has goods 121.
    int id;
    const char* bill;
    int gys, kind, type, dept, store;
    double qty, price;
    // Anything but zero marks goods that arrive in batches, whose quantity the screen refuses to
    // change.
    int batch = 0;
};

// The load handler reads source when it is called, so a test may assign other rows up to the
// moment it opens the screen. Bills come in through two loads, one for the selection list and one
// for the chosen codes.
class FrmCheckConfirmTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    FrmCheckConfirmTest() : service(session.Service(0x12010000)) {
        db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '厨房', 1), (4, '04', '餐厅', 1)");
        db->Execute("insert into JC_GYS (RwID, StdCode, StdName, Level) values (7, '07', '粮油公司', 1), (8, '08', '蔬菜公司', 1)");
        // Store 5 is an ordinary store without a department. Store 6 is the physical store of
        // department 3, and department 4 has none; the direct in-out tests rest on that
        // difference.
        db->Execute("insert into jxc_Store (RwID, StdCode, StdName, Level, BMID, StoreKind) values "
                    "(5, '05', '主仓库', 1, 0, 0), (6, '06', '厨房实地库', 1, 3, 1)");
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData, [this](TLoadYSDDataJob& job) {
            for (const TSrc& s : source) {
                const std::string quoted = "'" + std::string(s.bill) + "'";
                // Query kind 3 asks for named bills, kind 2 for the whole list. The search
                // includes the quotes, so 'YS01' would not match inside a longer code such as
                // 'YS011'.
                if (job.Data.QueryKind == 3 && job.Data.BillCode.find(quoted) == std::string::npos) continue;
                auto& row = TableLabelByID(tbl_JXC_SHDB).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(s.id);
                row.FieldByColumnID(shbMaster).SetAsInteger(s.id / 10);
                row.FieldByColumnID(shbBillCode).SetAsString(s.bill);
                row.FieldByColumnID(shbWP).SetAsInteger(100 + s.id);
                row.FieldByColumnID(shbWPCode).SetAsString("01" + std::to_string(s.id));
                row.FieldByColumnID(shbGYS).SetAsInteger(s.gys);
                row.FieldByColumnID(shbGYSCode).SetAsString(s.gys == 7 ? "07" : "08");
                row.FieldByColumnID(shbGYSName).SetAsString(s.gys == 7 ? "粮油公司" : "蔬菜公司");
                row.FieldByColumnID(shbKind).SetAsInteger(s.kind);
                row.FieldByColumnID(shbCGType).SetAsInteger(s.type);
                row.FieldByColumnID(shbDept).SetAsInteger(s.dept);
                row.FieldByColumnID(shbDeptName).SetAsString(s.dept == 3 ? "厨房" : s.dept == 4 ? "餐厅" : "");
                row.FieldByColumnID(shbStore).SetAsInteger(s.store);
                row.FieldByColumnID(shbCheckQty).SetAsFloat(s.qty);
                // Checked and total quantity start out equal; the edits in the tests change the
                // total quantity, from which the amount follows.
                row.FieldByColumnID(shbTotalQty).SetAsFloat(s.qty);
                row.FieldByColumnID(shbPrice).SetAsFloat(s.price);
                // The product is passed on unrounded, so any rounding to the cent seen later is
                // done by the screen.
                row.FieldByColumnID(shbMoney).SetAsFloat(s.qty * s.price);
                row.FieldByColumnID(shbDate).SetAsFloat(EncodeDate(2026, 3, 10));
                row.FieldByColumnID(shbYHYName).SetAsString("张验货");
                row.FieldByColumnID(shbBatchArrive).SetAsInteger(s.batch);
                row.FieldByColumnID(shbCGY).SetAsInteger(2);
            }
        });
        // These four requests succeed and do nothing. What the tests look at is the job that was
        // sent and how the screen behaves after it.
        for (auto method : {purchase_jobs::jm_shi_SaveCheck, purchase_jobs::jm_shi_ConfirmCheck,
                            purchase_jobs::jm_shi_DelCurrent, purchase_jobs::jm_shi_RestoreYF})
            service.Answer<TSHInputJob>(method, [](TSHInputJob&) {});
        service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData, [](TCG2YFDataJob&) {});
    }
    // The screens must go while the session and the handlers that refer to this fixture still
    // exist.
    ~FrmCheckConfirmTest() override { GetFrameMgr().CloseAll(); }

    TFrmCheckConfirm& Open() {
        auto* f = dynamic_cast<TFrmCheckConfirm*>(GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12020031));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Opens the screen and loads the given bills as the dialog's OK would.
    TFrmCheckConfirm& Loaded(const std::vector<std::string>& bills) {
        auto& f = Open();
        TQELCollection offered;
        f.FetchDataCollection(offered);
        trade_common_client::TQELList chosen;
        for (int i = 0; i < offered.Count(); ++i)
            for (const std::string& b : bills)
                if (offered.ItemAs<TK8CacheItem>(i).FieldByColumnID(shbBillCode).AsString() == b)
                    chosen.push_back(&offered.ItemAs<TK8CacheItem>(i));
        // The chosen list holds pointers into offered, which therefore has to stay alive until
        // this call returns.
        f.FeedBackSelectedList(chosen);
        return f;
    }
    // The cast removes const just to reach Items(); the tests only read from the row they get.
    TK8CacheItem& Sent(const TQELRecordSetJob& job, int i) {
        return static_cast<TK8CacheItem&>(*const_cast<TQELRecordSetJob&>(job).Items(i));
    }

    TFakeService& service;
    // The amounts are 25, 5.02, 14 and 3. The set covers three purchase methods, two suppliers, a
    // bill of two rows and, in YS03, goods arriving in batches.
    std::vector<TSrc> source = {
        {11, "YS01", 7, 0, cgtOneOff, 4, 0, 10, 2.5},
        {12, "YS01", 7, 0, cgtStore, 0, 5, 4, 1.255},
        {21, "YS02", 8, 2, cgtDirect, 3, 0, 2, 7},
        {31, "YS03", 8, 1, cgtOneOff, 4, 0, 1, 3, 1},
    };
};

TEST_F(FrmCheckConfirmTest, OpensOnTheLoginMonthWithNothingToSaveOrSubmit) {
    auto& f = Open();
    EXPECT_EQ(f.Caption(), "验收审核");
    // The range starts on the first day of the login month and ends on the login date. The rows
    // are dated 10 March 2026, so they fall into that month.
    EXPECT_EQ(f.DpeStartDate.Date(), EncodeDate(2026, 3, 1));
    EXPECT_EQ(f.DpeEndDate.Date(), session.Context().GetCurrLoginDate());
    EXPECT_EQ(f.DpeCheckDate.Date(), session.Context().GetCurrLoginDate());
    for (TAction* a : {&f.ActSave, &f.ActSubmit, &f.ActDel, &f.ActPreview, &f.ActPrint}) EXPECT_FALSE(a->Enabled()) << a->Name;
    EXPECT_FALSE(f.PnlBottom.Enabled());
    EXPECT_FALSE(f.K8GroupBox1.Visible());
    f.ActDateEnable.Execute();
    EXPECT_TRUE(f.K8GroupBox1.Visible());
}

TEST_F(FrmCheckConfirmTest, TheDialogOffersABillPerRunAndLoadsTheTickedBills) {
    auto& f = Open();
    f.SetFilterGYS(8, "08", "蔬菜公司");
    f.SetFilterDept(4, "04", "餐厅");
    user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& frame) {
        auto& d = dynamic_cast<TFrmGLBillSelection&>(frame);
        // Four source rows become three lines, because the two rows of YS01 stand next to each
        // other and are shown as one bill.
        ASSERT_EQ(d.Rows().Count(), 3);  // YS01 (two rows), YS02, YS03
        d.Select("GvDetail", "1,1");
        d.Select("GvDetail", "1,3");
        d.Execute("ActOK");
    });
    f.ActChoose.Execute();
    user.Verify();
    // One request fills the dialog and the other loads the ticked bills; the checks below look at
    // the second.
    ASSERT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData), 2);
    const auto& load = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    EXPECT_EQ(load.Data.QueryKind, 3);
    EXPECT_EQ(load.Data.BillCode, "'YS01','YS03'");
    // The condition limits the load to rows in state 0, so rows confirmed in between are not
    // fetched for confirmation again.
    EXPECT_EQ(load.Data.ExtraText, " and cgta.PipeState=0 ");
    // The filter set before the dialog goes with the second load too, together with the bill
    // codes.
    EXPECT_EQ(load.Data.GYSID, 8);
    EXPECT_EQ(load.Data.AcceptKind, -1);
    EXPECT_EQ(load.Data.StartDate, EncodeDate(2026, 3, 1));
    ASSERT_EQ(f.Rows().Count(), 3);
    EXPECT_EQ(f.GvConfirm.Cells(ccBillCode, 1), "YS01");
    EXPECT_EQ(f.GvConfirm.Cells(ccBillCode, 3), "YS03");
    EXPECT_EQ(f.GvConfirm.Row(), 1);
    EXPECT_DOUBLE_EQ(f.Total(), 25 + 5.02 + 3);  // 4 x 1.255 = 5.02 to the cent
    EXPECT_EQ(f.lcTotal.Caption(), "33.02");
    EXPECT_TRUE(f.ActSubmit.Enabled());
    EXPECT_TRUE(f.PnlBottom.Enabled());
    EXPECT_EQ(f.CbbBuyType.ItemIndex(), cgtOneOff);
    // Row 1 is a one-off purchase, which is charged to a department, so the department edit is
    // shown in the place of the store edit.
    EXPECT_TRUE(f.BueBM.Visible());
    EXPECT_FALSE(f.BueStore.Visible());
}

TEST_F(FrmCheckConfirmTest, TheSelectionListAsksWithTheFilter) {
    auto& f = Open();
    f.SetFilterDept(4, "04", "餐厅");
    // Store and department exclude each other in the filter. The last one set wins, and both the
    // field and the edit text of the other are cleared.
    f.SetFilterStore(5, "05", "主仓库");  // a store clears the department
    EXPECT_EQ(f.Filter().FieldByColumnID(shbDept).AsInteger(), 0);
    EXPECT_EQ(f.BMBEdt.Text(), "");
    TQELCollection offered;
    f.FetchDataCollection(offered);
    const auto& load = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData);
    EXPECT_EQ(load.Data.QueryKind, 2);
    EXPECT_EQ(load.Data.BillCode, "");
    EXPECT_EQ(load.Data.StoreID, 5);
    EXPECT_EQ(load.Data.DeptID, 0);
    EXPECT_EQ(load.Data.InspectorID, 0);
    EXPECT_EQ(offered.Count(), 3);
    f.SetFilterDept(3, "03", "厨房");
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 0);
    EXPECT_EQ(f.StoreBEdt.Text(), "");
    trade_common_client::TQELList none;
    // An empty choice is refused instead of being sent, as the list of bill codes would be empty.
    EXPECT_THROW(f.FeedBackSelectedList(none), EQELException);
}

// Answers a base data pick with the first offered row the filters keep.
class TPicker : public TQELFilterParticipant {
public:
    // This holds the row IDs of the latest pick, so a test can check what the user would have been
    // offered as well as what was taken.
    std::vector<int32_t> Offered;
    // Registration follows the lifetime of the object: a picker declared in a test answers the
    // lookups until the end of that test.
    TPicker() { RegisterObjFilter(); }
    ~TPicker() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define<TBaseDataVisualAtom>([this](TQELFilterEvent& e, TBaseDataVisualAtom& a) {
            Offered.clear();
            auto& rows = FindCurrentUIContext()->GetBaseDataProvider(a.TableID());
            // The first pass records all rows the filters accept. The second confirms the first
            // such row and stops, so the result is a single choice.
            for (int i = 0; i < rows.Count(); ++i)
                if (a.AcceptFixedFilters(rows.Items(i))) Offered.push_back(rows.Items(i).FieldByColumnID(1).AsInteger());
            for (int i = 0; i < rows.Count(); ++i)
                if (a.AcceptFixedFilters(rows.Items(i))) {
                    a.ResultCode = brConfirmed;
                    a.AddRow(rows.Items(i));
                    break;
                }
            // This marks the pick as answered by the test.
            e.Handled = true;
        });
    }
};

TEST_F(FrmCheckConfirmTest, TheFilterStoreLookupOffersStoresOfKindZero) {
    auto& f = Open();
    TPicker picker;
    f.StoreBEdt.ButtonClick();
    // Store 6 has kind 1 and is filtered out, leaving store 5 as the one offer.
    EXPECT_EQ(picker.Offered, (std::vector<int32_t>{5}));
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 5);
    EXPECT_EQ(f.StoreBEdt.Text(), "主仓库");
    f.BMBEdt.ButtonClick();
    // Department 3 is the first row offered. Choosing it clears the store again, by lookup just as
    // by SetFilterDept.
    EXPECT_EQ(f.Filter().FieldByColumnID(shbDept).AsInteger(), 3);
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 0);
}

// The filter's 仓库, 部门 and 验收日期 and the current row's own are told
// apart by their captions, and each lookup edit takes a code or a name
// typed into it (the filter's store among the stores of kind 0).
TEST_F(FrmCheckConfirmTest, FilterAndRowFieldsByTheirOwnCaptionsTakeTypedCodesOrNames) {
    // A bill is loaded because the edits for the current row need a row to write to.
    auto& f = Loaded({"YS01"});
    EXPECT_EQ(f.FindValueControl("仓库"), &f.StoreBEdt);
    EXPECT_EQ(f.FindValueControl("部门"), &f.BMBEdt);
    EXPECT_EQ(f.FindValueControl("验收日期"), &f.DpeStartDate);
    EXPECT_EQ(f.FindValueControl("本行仓库"), &f.BueStore);
    EXPECT_EQ(f.FindValueControl("本行部门"), &f.BueBM);
    EXPECT_EQ(f.FindValueControl("本单验收日期"), &f.DpeCheckDate);
    f.StoreBEdt.UserSetValue("主仓库");
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 5);
    try {
        // Code 06 exists, but as a physical store. The message has to name the field and the typed
        // text, so the exception is caught and its text compared.
        f.StoreBEdt.UserSetValue("06");
        ADD_FAILURE() << "a physical store was taken for the filter";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "“仓库”中没有代码或名称为“06”的普通仓库。");
    }
    // The failed entry leaves the earlier store 5 in the filter.
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 5);
    f.BMBEdt.UserSetValue("03");
    EXPECT_EQ(f.Filter().FieldByColumnID(shbDept).AsInteger(), 3);
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 0);  // a department clears the store
    // The row starts as a one-off purchase. It is turned into a store purchase first, which brings
    // up the store edit used next.
    f.CbbBuyType.UserSetValue("库房采购");
    f.BueStore.UserSetValue("05");
    EXPECT_EQ(f.Row(0).FieldByColumnID(shbStore).AsInteger(), 5);
    EXPECT_EQ(f.BueStore.Text(), "主仓库");
    // Writing the row's store must not reach the filter, which still holds the department typed
    // before and no store.
    EXPECT_EQ(f.Filter().FieldByColumnID(shbStore).AsInteger(), 0);
}

TEST_F(FrmCheckConfirmTest, ABillCodeWithAQuoteIsQuotedForTheService) {
    source = {{11, "YS'01", 7, 0, cgtStore, 0, 5, 1, 1}};
    auto& f = Open();
    TQELCollection offered;
    f.FetchDataCollection(offered);
    trade_common_client::TQELList chosen{&offered.ItemAs<TK8CacheItem>(0)};
    f.FeedBackSelectedList(chosen);
    // The code goes into a quoted list, so a quote inside it is doubled: YS'01 becomes 'YS''01'.
    // Left single, it would end the text early.
    EXPECT_EQ(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_LoadYSDData).Data.BillCode, "'YS''01'");
}

TEST_F(FrmCheckConfirmTest, QuantityAndPriceEditsRecomputeTheAmountOrAreRefused) {
    auto& f = Loaded({"YS01", "YS03"});
    f.GvConfirm.UserEditCell(ccTotalQty, 1, "12");
    // 12 x 2.5 = 30, so the total becomes 30 + 5.02 + 3 = 38.02. The price 2 below then gives 12 x
    // 2 = 24.
    EXPECT_DOUBLE_EQ(f.Row(0).FieldByColumnID(shbMoney).AsFloat(), 30);
    EXPECT_EQ(f.GvConfirm.Cells(ccMoney, 1), "30.00");
    EXPECT_DOUBLE_EQ(f.Total(), 38.02);
    f.GvConfirm.UserEditCell(ccPrice, 1, "2");
    EXPECT_DOUBLE_EQ(f.Row(0).FieldByColumnID(shbMoney).AsFloat(), 24);
    struct Case {
        const char* name;
        int row, col;
        const char* text;
        const char* error;  // the refusal; the row keeps its values
        bool askZero = false;
    };
    // Grid row 3 is the single row of YS03, the one with the batch mark. The first three cases use
    // row 1, which now stands at 12 x 2.
    const Case cases[] = {
        {"a quantity typed as text", 1, ccTotalQty, "十", "请输入有效的数字!"},
        {"a zero price", 1, ccPrice, "0", "物品单价不能为零!"},
        {"a zero quantity the user does not confirm", 1, ccTotalQty, "0", "请重新输入验收数量!", true},
        {"a goods arriving in batches", 3, ccTotalQty, "5", "此物品为分批到货物品，如果要修改，请到验收单中删除后再重新验收!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TK8CacheItem& row = f.Row(c.row - 1);
        // The values are kept before the edit, because a refusal has to restore quantity, amount
        // and cell text together.
        const double qty = row.FieldByColumnID(shbTotalQty).AsFloat(), money = row.FieldByColumnID(shbMoney).AsFloat();
        const std::string cell = f.GvConfirm.Cells(c.col, c.row);
        // The user answers no here, which turns the question about a zero quantity into a refusal.
        // The same entry with yes is accepted after the loop.
        if (c.askZero) user.ExpectAsk("验收数量为零，确认吗?", false);
        try {
            f.GvConfirm.UserEditCell(c.col, c.row, c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        user.Verify();
        EXPECT_EQ(row.FieldByColumnID(shbTotalQty).AsFloat(), qty);
        EXPECT_EQ(row.FieldByColumnID(shbMoney).AsFloat(), money);
        EXPECT_EQ(f.GvConfirm.Cells(c.col, c.row), cell);
    }
    // A zero quantity the user confirms is taken.
    user.ExpectAsk("验收数量为零，确认吗?", true);
    f.GvConfirm.UserEditCell(ccTotalQty, 1, "0");
    user.Verify();
    EXPECT_DOUBLE_EQ(f.Row(0).FieldByColumnID(shbMoney).AsFloat(), 0);
}

TEST_F(FrmCheckConfirmTest, ASupplierTypedByCodeGoesToEveryRowOfTheBill) {
    auto& f = Loaded({"YS01", "YS02"});
    // The supplier belongs to the bill and not to the row, so an entry in row 1 has to change row
    // 2 of YS01 as well.
    f.GvConfirm.UserEditCell(ccGYS, 1, "08");
    for (int i : {0, 1}) {
        EXPECT_EQ(f.Row(i).FieldByColumnID(shbGYS).AsInteger(), 8);
        EXPECT_EQ(f.Row(i).FieldByColumnID(shbGYSName).AsString(), "蔬菜公司");
        EXPECT_EQ(f.GvConfirm.Cells(ccGYS, i + 1), "蔬菜公司");
    }
    // A code base data does not know clears the bill's supplier fields.
    f.GvConfirm.UserEditCell(ccGYS, 2, "99");
    // The code 99 was typed in row 2, yet row 1 is cleared with it. An unknown code is not
    // refused; it leaves the bill without a supplier.
    for (int i : {0, 1}) {
        EXPECT_EQ(f.Row(i).FieldByColumnID(shbGYS).AsInteger(), 0);
        EXPECT_EQ(f.Row(i).FieldByColumnID(shbGYSCode).AsString(), "");
        EXPECT_EQ(f.GvConfirm.Cells(ccGYS, i + 1), "");
    }
    EXPECT_EQ(f.Row(2).FieldByColumnID(shbGYS).AsInteger(), 8);  // another bill
}

TEST_F(FrmCheckConfirmTest, LeavingARowChecksItAndARefusalKeepsItCurrent) {
    struct Case {
        const char* name;
        int type, dept, store;
        const char* error;
    };
    // The check for both being empty comes first, so the later cases fill one of the two to reach
    // their own message. Department 4 has no physical store, which the last case needs.
    const Case cases[] = {
        {"neither department nor store", cgtOneOff, 0, 0, "部门与仓库不能都为空!"},
        {"store purchase without store", cgtStore, 4, 0, "库房采购库房不能为空!"},
        {"one-off without department", cgtOneOff, 0, 5, "直入直出或一次性部门不能为空!"},
        {"direct in-out of a department without store", cgtDirect, 4, 0,
         "您必须在仓库中为餐厅设置实地库后才能进行直入直出的业务!"},
    };
    auto& f = Loaded({"YS01"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TK8CacheItem& row = f.Row(0);
        // The fields are written directly because the edits would interfere: changing the purchase
        // method on the screen clears department and store.
        row.FieldByColumnID(shbCGType).SetAsInteger(c.type);
        row.FieldByColumnID(shbDept).SetAsInteger(c.dept);
        row.FieldByColumnID(shbDeptName).SetAsString(c.dept == 4 ? "餐厅" : "");
        row.FieldByColumnID(shbStore).SetAsInteger(c.store);
        try {
            // Selecting another grid row makes the screen check the row being left. A refusal
            // throws and the selection stays on row 1.
            f.GvConfirm.UserSelect("1,2");
            ADD_FAILURE() << "moved";
        } catch (const EQELException& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
        EXPECT_EQ(f.GvConfirm.Row(), 1);
    }
    // Direct in-out of a department with a physical store takes that store.
    f.Row(0).FieldByColumnID(shbDept).SetAsInteger(3);
    f.GvConfirm.UserSelect("1,2");
    EXPECT_EQ(f.GvConfirm.Row(), 2);
    EXPECT_EQ(f.Row(0).FieldByColumnID(shbStore).AsInteger(), 6);
    EXPECT_EQ(f.Row(0).FieldByColumnID(shbStoreName).AsString(), "厨房实地库");
    // The store purchase row shows its store edit.
    EXPECT_EQ(f.CbbBuyType.ItemIndex(), cgtStore);
    EXPECT_TRUE(f.BueStore.Visible());
    EXPECT_FALSE(f.BueBM.Visible());
}

TEST_F(FrmCheckConfirmTest, ChangingThePurchaseMethodClearsDepartmentAndStore) {
    auto& f = Loaded({"YS01"});
    f.CbbBuyType.UserSetValue("库房采购");
    TK8CacheItem& row = f.Row(0);
    EXPECT_EQ(row.FieldByColumnID(shbCGType).AsInteger(), cgtStore);
    // Row 1 had department 4 as a one-off purchase. A store purchase has no use for it, and
    // keeping it would carry an old choice into the new method.
    EXPECT_EQ(row.FieldByColumnID(shbDept).AsInteger(), 0);
    EXPECT_EQ(row.FieldByColumnID(shbDeptName).AsString(), "");
    EXPECT_TRUE(f.BueStore.Visible());
    // Without this store the move to row 2 would be refused with the message for a store purchase
    // that has none.
    f.SetRowStore(5, "05", "主仓库");
    EXPECT_EQ(row.FieldByColumnID(shbStore).AsInteger(), 5);
    f.GvConfirm.UserSelect("1,2");  // the row passes its checks now
    EXPECT_EQ(f.GvConfirm.Row(), 2);
}

TEST_F(FrmCheckConfirmTest, SubmitSendsConfirmationPayablesAndBudgetInOneRequest) {
    // YS01 twice apart (non-adjacent), YS02 of another supplier without order.
    source = {
        {11, "YS01", 7, 0, cgtOneOff, 4, 0, 10, 2.5},
        {21, "YS02", 8, 2, cgtDirect, 3, 0, 2, 7.005},
        {12, "YS01", 7, 0, cgtStore, 0, 5, 4, 1.255},
        {31, "YS03", 8, 1, cgtOneOff, 4, 0, 1, 3},
    };
    // The recorder is set up before submitting, so it receives the bookings that the submit makes.
    cgtest::TBudgetRecorder budget;
    auto& f = Loaded({"YS01", "YS02", "YS03"});
    ASSERT_EQ(f.Rows().Count(), 4);
    // The current row is the first one, so the new date applies to YS01, at positions 0 and 2,
    // although YS02 stands between them.
    f.DpeCheckDate.SetDate(EncodeDate(2026, 3, 14));
    f.ActSubmit.Execute();
    ASSERT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck), 1);
    ASSERT_EQ(service.Calls<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData), 1);
    const auto& confirm = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck);
    ASSERT_EQ(confirm.Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Sent(confirm, i).FieldByColumnID(shbAuditor).AsString(), "admin");
    // The date went to the current row's bill (YS01) only, with its year.
    EXPECT_EQ(Sent(confirm, 0).FieldByColumnID(shbDate).AsFloat(), EncodeDate(2026, 3, 14));
    EXPECT_EQ(Sent(confirm, 2).FieldByColumnID(shbDate).AsFloat(), EncodeDate(2026, 3, 14));
    EXPECT_EQ(Sent(confirm, 2).FieldByColumnID(shbYear).AsInteger(), 2026);
    EXPECT_EQ(Sent(confirm, 1).FieldByColumnID(shbDate).AsFloat(), EncodeDate(2026, 3, 10));
    // Amounts to the cent; the direct in-out row got its department's store.
    EXPECT_DOUBLE_EQ(Sent(confirm, 1).FieldByColumnID(shbMoney).AsFloat(), 14.01);
    EXPECT_DOUBLE_EQ(Sent(confirm, 2).FieldByColumnID(shbMoney).AsFloat(), 5.02);
    EXPECT_EQ(Sent(confirm, 1).FieldByColumnID(shbStore).AsInteger(), 6);
    const auto& yf = service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData);
    // There are four documents for three bill codes: the two rows of YS01 stand apart in the list
    // and give one document each.
    ASSERT_EQ(yf.Count(), 4);
    struct Doc {
        const char* bill;
        int gys, tag;
        double money;
    };
    // The documents follow the order of the rows. The third value depends on the kind of the
    // source row: kind 0 gives 1, kind 1 gives 3 and kind 2 gives 6.
    const Doc docs[] = {{"YS01", 7, 1, 25}, {"YS02", 8, 6, 14.01}, {"YS01", 7, 1, 5.02}, {"YS03", 8, 3, 3}};
    for (int d = 0; d < 4; ++d) {
        SCOPED_TRACE(d);
        TK8CacheItem& doc = Sent(yf, d);
        EXPECT_EQ(doc.FieldByColumnID(ysBillCode).AsString(), docs[d].bill);
        EXPECT_EQ(doc.FieldByColumnID(ysGYS).AsInteger(), docs[d].gys);
        EXPECT_EQ(doc.FieldByColumnID(ysBillKind).AsInteger(), docs[d].tag);
        EXPECT_DOUBLE_EQ(doc.FieldByColumnID(ysMoney).AsFloat(), docs[d].money);
        ASSERT_EQ(doc.Count(), 1);
        // The line inside a document carries the same kind as its head, so both have to be set
        // together.
        EXPECT_EQ(static_cast<TK8CacheItem&>(*doc.Items(0)).FieldByColumnID(ysbBillKind).AsInteger(), docs[d].tag);
    }
    // Budget: every row but the store purchase, with the request.
    EXPECT_EQ(budget.Bookings, 1);
    EXPECT_TRUE(budget.WithRequest);
    // The store purchase at position 2 is left out, so three of the four rows are booked, with
    // item 1 for goods 121, which is 100 + row 21.
    ASSERT_EQ(budget.Items.size(), 3u);
    EXPECT_EQ(budget.Items[0].DeptID, 4);
    EXPECT_DOUBLE_EQ(budget.Items[0].Amount, 25);
    EXPECT_EQ(budget.Items[1].DeptID, 3);
    EXPECT_EQ(budget.Items[1].WPID, 121);
    // The screen is emptied.
    EXPECT_EQ(f.Rows().Count(), 0);
    EXPECT_EQ(f.lcTotal.Caption(), "0.00");
    EXPECT_FALSE(f.ActSubmit.Enabled());
    EXPECT_FALSE(f.ActSave.Enabled());
}

TEST_F(FrmCheckConfirmTest, AOneOffRowOfADepartmentWithAPhysicalStoreBecomesDirectOnNo) {
    source = {{21, "YS02", 8, 0, cgtOneOff, 3, 0, 2, 7}};
    cgtest::TBudgetRecorder budget;
    auto& f = Loaded({"YS02"});
    // Department 3 has a physical store, so a one-off purchase needs confirming. The answer no
    // does not stop the submit; it changes the row to direct in-out with store 6 and goes on.
    user.ExpectAsk("部门[厨房]已经关联了实地库，您确定要进行一次性采购吗？", false);
    f.ActSubmit.Execute();
    user.Verify();
    const auto& confirm = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck);
    EXPECT_EQ(Sent(confirm, 0).FieldByColumnID(shbCGType).AsInteger(), cgtDirect);
    EXPECT_EQ(Sent(confirm, 0).FieldByColumnID(shbStore).AsInteger(), 6);
    // The payables line must show the changed row and not the loaded one, so the question has to
    // be settled before the documents are built.
    auto& line = static_cast<TK8CacheItem&>(*Sent(service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveData), 0).Items(0));
    EXPECT_EQ(line.FieldByColumnID(ysbTargetKind).AsInteger(), 150);
    EXPECT_EQ(line.FieldByColumnID(ysbStore).AsInteger(), 6);
}

TEST_F(FrmCheckConfirmTest, RowsConfirmedMeanwhileStopSubmitAndSaveAlike) {
    auto& f = Loaded({"YS01", "YS02"});
    f.GvConfirm.UserEditCell(ccPrice, 1, "3");
    // One loaded row that stands in another state in the database blocks the whole request, even
    // though the user edited a different row, 11.
    db->Execute("insert into Jxc_shdb (RwID, PipeState) values (12, 6)");
    cgtest::TBudgetRecorder budget;
    user.ExpectHint("记录已被其他人确认过,请重新刷新!");
    f.ActSubmit.Execute();
    user.ExpectHint("记录已被其他人确认过,请重新刷新!");
    f.ActSave.Execute();
    user.Verify();
    // The check comes before the first request, so neither the confirmation nor the payables nor
    // the budget is touched.
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck), 0);
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_SaveCheck), 0);
    EXPECT_EQ(service.Calls<TCG2YFDataJob>(), 0);
    EXPECT_EQ(budget.Bookings, 0);
    EXPECT_EQ(f.Rows().Count(), 3);  // nothing lost
    // Entered rows (state 0) do not stop a save.
    db->Execute("update Jxc_shdb set PipeState = 0 where RwID = 12");
    user.ExpectHint("已成功保存!");
    f.ActSave.Execute();
    user.Verify();
    const auto& save = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_SaveCheck);
    // All loaded rows are sent, not just the edited one, and they stay on the screen for further
    // work or for submitting.
    ASSERT_EQ(save.Count(), 3);
    EXPECT_DOUBLE_EQ(Sent(save, 0).FieldByColumnID(shbPrice).AsFloat(), 3);
    EXPECT_EQ(f.Rows().Count(), 3);  // saving keeps the rows
}

TEST_F(FrmCheckConfirmTest, AFailingSubmitKeepsTheRows) {
    service.Fail<TSHInputJob>(purchase_jobs::jm_shi_ConfirmCheck, "确认服务不可用");
    cgtest::TBudgetRecorder budget;
    auto& f = Loaded({"YS01"});
    EXPECT_THROW(f.ActSubmit.Execute(), EQELException);
    // The rows are cleared after success. On a failure they and the enabled action remain, so the
    // user can submit again without choosing the bills anew.
    EXPECT_EQ(f.Rows().Count(), 2);
    EXPECT_TRUE(f.ActSubmit.Enabled());
}

TEST_F(FrmCheckConfirmTest, DeletingSendsTheRowLogsItAndTheLastOneDisablesSaving) {
    auto& f = Loaded({"YS01"});
    f.GvConfirm.UserSelect("1,2");
    user.ExpectAsk("您确定要删除这条记录吗?", false);
    f.ActDel.Execute();
    // Answering no ends the deletion before a request is made.
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_DelCurrent), 0);
    user.ExpectAsk("您确定要删除这条记录吗?", true);
    f.ActDel.Execute();
    user.Verify();
    const auto& del = service.LastSent<TSHInputJob>(purchase_jobs::jm_shi_DelCurrent);
    // The names of these fields do not describe their content here: WPID carries the row ID 12,
    // not the goods 112, and GYSID carries 1, which is the bill's own row (12 / 10) and not
    // supplier 7.
    EXPECT_EQ(del.Data.WPID, 12);
    EXPECT_EQ(del.Data.GYSID, 1);
    // The deletion is written to the operation log with the row ID in the text, so the entry can
    // be found after the row is gone.
    EXPECT_EQ(session.Context().OpenValue("select count(*) from Sys_OperationLog where Caption = '验收确认删除记录' and "
                                          "LogText = '收货单表体为(12)的记录被删除'")
                  .AsInteger(),
              1);
    EXPECT_DOUBLE_EQ(f.Total(), 25);
    ASSERT_EQ(f.Rows().Count(), 1);
    // The last grid row was deleted, so the current row moves up to the one that remains; its
    // amount 25 is the new total.
    EXPECT_EQ(f.GvConfirm.Row(), 1);
    user.ExpectAsk("您确定要删除这条记录吗?", true);
    f.ActDel.Execute();
    user.Verify();
    EXPECT_EQ(f.Rows().Count(), 0);
    // With no rows left, saving, submitting and deleting are closed again, as on a newly opened
    // screen.
    EXPECT_FALSE(f.ActSave.Enabled());
    EXPECT_FALSE(f.ActSubmit.Enabled());
    EXPECT_FALSE(f.ActDel.Enabled());
}

TEST_F(FrmCheckConfirmTest, PrintingCarriesTheCurrentBillsHeader) {
    TPrintInfoService printInfo;
    auto& f = Loaded({"YS01"});
    f.ActPrint.Execute();
    ASSERT_EQ(session.Printed().Jobs().size(), 1u);
    std::vector<std::string> texts;
    // The texts of all pages are gathered into one list, so the test does not depend on the page
    // or the order in which they are printed.
    for (const auto& page : session.Printed().Jobs()[0].Pages) texts.insert(texts.end(), page.Texts.begin(), page.Texts.end());
    // The header comes from the current row's bill, and the total is 25 + 5.02 = 30.02.
    for (const char* expected : {"验收确认", "验收单号: YS01", "验收日期: 2026-03-10", "供应商：粮油公司", "验收员：张验货",
                                 "总金额: 30.02", "第1页/共1页", "签字：_______________________"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end()) << expected;
}

TEST_F(FrmCheckConfirmTest, RestoringPayablesSendsItsJob) {
    auto& f = Open();
    // The action works without loaded bills, since it sends a job of its own and does not use the
    // rows on the screen.
    f.ActRecalc.Execute();
    EXPECT_EQ(service.Calls<TSHInputJob>(purchase_jobs::jm_shi_RestoreYF), 1);
}

}  // namespace test_FrmCheckConfirm
