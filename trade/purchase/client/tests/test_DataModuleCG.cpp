// The purchasing data module against fake purchasing and voucher-template
// services: its navigation entries and what they open, bills opened from
// navigation, new bill numbers, budget queries and bookings carried in the
// sender's request, the current user's rows and the configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_DataModule_CG.h"
#include "K8JXC_Frame_BudgetQF.h"
#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Job_DeptBudget.h"
#include "K8JXC_Util_CGDefine.h"
#include "K8JXC_Util_CreatePzIntf.h"
#include "platform/billdesign/billview.h"
#include "platform/data/optstore.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/ledgerops/audit.h"
#include "platform/screens/framemgr.h"
#include "tradefixture.h"

namespace test_DataModuleCG {

using namespace platform;
using namespace purchase_client;
using purchase_jobs::TCG2YFDataJob;
using purchase_jobs::TCGGetBillCodeJob;
using purchase_jobs::TDeptBudgetJob;

// Stands in for a screen the data module opens: keeps what it was opened with.
struct TOpened {
    int Count = 0;
    TQELBase* Object = nullptr;
    int Code = 0;
};
TOpened g_opened;

class TStubFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TStubFrame, 0x7E710050);
    void CreateNotify(TQELBase* object, int code) override {
        // The base class is notified first, so the frame is set up as usual before the arguments
        // are recorded.
        TK8ClientBaseFrame::CreateNotify(object, code);
        ++g_opened.Count;
        g_opened.Object = object;
        g_opened.Code = code;
    }
};

// Registers the stand-in under a screen's class ID while that screen is not built.
class TStubScreen {
public:
    explicit TStubScreen(ClassID id) : id_(id) {
        if (!FrameRegistry().Contains(id)) {
            FrameRegistry().Register<TStubFrame>(id);
            own_ = true;
        }
        g_opened = {};
    }
    ~TStubScreen() {
        if (own_) FrameRegistry().Unregister<TStubFrame>(id_);
    }

private:
    ClassID id_;
    bool own_ = false;
};

// Receives bill references sent through the object filter and keeps them. Registration lasts
// exactly as long as the object, because a filter left behind would be called on a destroyed
// listener.
class TBillListener : public TQELBase, public TQELFilterParticipant {
public:
    std::vector<TBillReferenceData> Seen;
    TBillListener() { RegisterObjFilter(); }
    ~TBillListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define<TBillReferenceFilterAtom>([this](TQELFilterEvent& e, TBillReferenceFilterAtom& a) {
            // Copies the data out, since the atom belongs to the sender and may be gone when the
            // test looks.
            Seen.push_back(a.Data);
            e.Handled = true;
        });
    }
};

class DataModuleCGTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    // Registering the module makes DoFilterObject reach it. It happens in the constructor body,
    // when both the service and the module exist.
    DataModuleCGTest() : service(session.Service(kCGServiceID)) { dm.RegisterObjFilter(); }

    // Returns pointers into the given vector, so the result is good only while that vector is
    // neither changed nor destroyed. Entries are recognised by owner, because navigation may hold
    // those of other modules.
    std::vector<const TQELUINvgtRegFilterAtom::Entry*> OwnEntries(const std::vector<TQELUINvgtRegFilterAtom::Entry>& all) {
        std::vector<const TQELUINvgtRegFilterAtom::Entry*> own;
        for (const auto& e : all)
            if (e.Owner == &dm) own.push_back(&e);
        return own;
    }
    // Fills in what ties a notice to this module: group, caption and owner. The tests change
    // single fields afterwards to see which ones matter.
    void Notice(TQELUINvgtNotifyFilterAtom& notice, const char* caption) {
        notice.Group = "基础设置";
        notice.Caption = caption;
        notice.Owner = &dm;
    }
    // Budget kinds: department 1 per department, 2 per goods category, anything else none.
    void AnswerBudgetKinds() {
        // The department number doubles as the kind: 1 gives 1, 2 gives 2, and 5 or 9 gives 0, no
        // budget.
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType,
                                       [](TDeptBudgetJob& j) { j.BudgetKind = j.DeptID == 1 || j.DeptID == 2 ? j.DeptID : 0; });
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, [](TDeptBudgetJob&) {});
    }

    TFakeService& service;
    TK8DataModuleCG dm;
};

TEST_F(DataModuleCGTest, NavigationWithAndWithoutTheBaseItem) {
    auto all = CollectNavigation();
    auto own = OwnEntries(all);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(own[0]->Info.Caption, "厨房模板");
    EXPECT_EQ(own[0]->Info.RightID, 0);
    EXPECT_EQ(own[1]->Info.Caption, "凭证模板");
    EXPECT_EQ(own[1]->Info.RightID, 0x6043);
    // The kitchen entry has the larger order value although it is collected first. A later test
    // uses 0x20000 to find it.
    EXPECT_EQ(own[0]->Info.Order, 0x20000);
    EXPECT_EQ(own[1]->Info.Order, 0x10000);
    for (const auto* e : own) {
        EXPECT_EQ(e->Info.Group, "基础设置");
        EXPECT_EQ(e->Info.FrameClassID, 0x40001);
        EXPECT_EQ(e->Info.Param, -1);
        EXPECT_EQ(e->Info.ServiceID, kCGServiceID);
        EXPECT_EQ(e->NvgtType, 1);
    }
    // Once an item "BASE" is saved under -1, the module no longer offers the kitchen template
    // entry, and two entries become one.
    auto& options = session.Context().GetAppOptInfoProvider();
    auto base = options.GetOrCreateItem(-1, "BASE");
    options.SaveItem(base);
    all = CollectNavigation();
    // Has to be rebuilt after all is assigned again, because the old pointers refer to the
    // replaced entries.
    own = OwnEntries(all);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->Info.Caption, "凭证模板");
}

TEST_F(DataModuleCGTest, TheVoucherTemplateConsoleIsMadeOnceAndShowsTheProvidersObject) {
    int listed = 0;
    // The template service adds no templates, so only the console's fixed nodes remain. Each
    // request is checked for asking about this module's bill type and service.
    session.Service(VoucherServiceID).Answer<TPzTemplateJob>(ptmList, [&listed](TPzTemplateJob& job) {
        ++listed;
        EXPECT_EQ(job.Data.ObjectID, CgPzBillType);
        EXPECT_EQ(job.Data.Service, kCGServiceID);
    });
    TQELUINvgtNotifyFilterAtom notice;
    Notice(notice, "凭证模板");
    // Another mode, or a notice owned by another module, opens nothing.
    DoFilterObject(notice, 1);
    EXPECT_EQ(dm.Console(), nullptr);
    notice.Owner = nullptr;
    DoFilterObject(notice, 5);
    EXPECT_EQ(dm.Console(), nullptr);
    notice.Owner = &dm;
    EXPECT_TRUE(DoFilterObject(notice, 5).Handled);
    TBaseSetupManager* console = dm.Console();
    ASSERT_NE(console, nullptr);
    const auto& things = console->Things();
    // Stops the test when a node is missing, as both are indexed below.
    ASSERT_EQ(things.size(), 2u);  // the root and the one node, no templates stored
    EXPECT_EQ(things[0].Caption, "凭证模板");
    EXPECT_EQ(things[0].ManagerID, 2053);
    EXPECT_EQ(things[1].Caption, "采购数据表");
    EXPECT_EQ(things[1].BillType, 1);
    // The node stands for a kind of bill and not for a stored template, hence -1 as the template.
    EXPECT_EQ(things[1].TemplateID, -1);
    EXPECT_EQ(things[1].Level, 1);
    EXPECT_EQ(things[1].Service, kCGServiceID);
    EXPECT_EQ(things[1].Register.ProviderClass, int32_t(TCgCreatePzDataProvider::K8ClassID));
    EXPECT_TRUE(DoFilterObject(notice, 5).Handled);
    EXPECT_EQ(dm.Console(), console);  // reused
    // The console is reused but its templates are asked for again, so two openings make at least
    // two requests.
    EXPECT_GE(listed, 2);
}

TEST_F(DataModuleCGTest, TheKitchenTemplateEntryOpensItsScreen) {
    auto kitchenScreens = [] {
        int n = 0;
        // Adds 1 for each open form with the kitchen screen's title, since a comparison counts as
        // 0 or 1.
        for (TForm* form : OpenForms()) n += form->Caption() == "厨房申购模板设置";
        return n;
    };
    TQELUINvgtNotifyFilterAtom notice;
    Notice(notice, "厨房模板");
    DoFilterObject(notice, 0);
    EXPECT_EQ(kitchenScreens(), 0);
    TQELUINvgtNotifyFilterAtom other;
    Notice(other, "其他");
    // A caption the module does not know is left unhandled, even with the right owner and mode.
    EXPECT_FALSE(DoFilterObject(other, 5).Handled);
    EXPECT_TRUE(DoFilterObject(notice, 5).Handled);
    EXPECT_EQ(kitchenScreens(), 1);
    // Open screens belong to the frame manager and not to the test; left open, they would be
    // counted by the next one.
    GetFrameMgr().CloseAll();
}

// A notice built from a registered entry is told apart by the entry's value, not by its caption.
TEST_F(DataModuleCGTest, AnEntrysNoticeOpensWhatItsValueNames) {
    auto kitchenScreens = [] {
        int n = 0;
        for (TForm* form : OpenForms()) n += form->Caption() == "厨房申购模板设置";
        return n;
    };
    for (const auto& entry : CollectNavigation()) {
        // Finds the kitchen entry by owner and order value, as its caption is what the test is
        // about to change.
        if (entry.Owner != &dm || entry.Info.Order != 0x20000) continue;
        // Changes a copy, since the loop variable is const. FromEntry carries over the entry's
        // value, and that alone still has to lead to the kitchen screen.
        TQELUINvgtRegFilterAtom::Entry renamed = entry;
        renamed.Info.Caption = "申购模板";
        TQELUINvgtNotifyFilterAtom notice;
        TQELUINvgtNotifyFilterAtom::FromEntry(renamed, notice);
        notice.Owner = &dm;
        EXPECT_TRUE(DoFilterObject(notice, 5).Handled);
    }
    EXPECT_EQ(kitchenScreens(), 1);
    // The unknown caption must not fall through to the other entry, which would make the voucher
    // console.
    EXPECT_EQ(dm.Console(), nullptr);
    GetFrameMgr().CloseAll();
}

TEST_F(DataModuleCGTest, BillsFromNavigation) {
    TBillListener listener;
    TQELUINvgtNotifyFilterAtom notice;
    notice.Kind = 1;
    // With request code 512 but no bill number nothing opens; next comes a bill number with the
    // wrong code, 256. Only 512 together with 77 is handled.
    notice.RequestCode = 512;
    notice.Param = 0;
    EXPECT_FALSE(DoFilterObject(notice, 0).Handled);
    notice.RequestCode = 256;
    notice.Param = 77;
    EXPECT_FALSE(DoFilterObject(notice, 0).Handled);
    notice.RequestCode = 512;
    EXPECT_TRUE(DoFilterObject(notice, 3).Handled);
    // One notice gives one reference, and it holds just the requested bill.
    ASSERT_EQ(listener.Seen.size(), 1u);
    EXPECT_EQ(listener.Seen[0].BillIDs, std::vector<int32_t>{77});
}

TEST_F(DataModuleCGTest, NewBillNumbersOnlyInModeOne) {
    int n = 0;
    service.Answer<TCGGetBillCodeJob>(purchase_jobs::jm_gbc_GetNewCode, [&n](TCGGetBillCodeJob& j) {
        // The counter makes each answer different, so a number that was kept and reused would be
        // seen. Kind 2 gives "DD2-1" first, then "DD2-2".
        j.Data.BillCode = "DD" + std::to_string(j.Data.BillKind) + "-" + std::to_string(++n);
    });
    TCGGetNewBillCodeFilterAtom atom;
    atom.BillKind = 2;
    atom.CodeColumnID = 6;
    EXPECT_FALSE(DoFilterObject(atom, 0).Handled);
    EXPECT_EQ(atom.NewCode, "");
    // In mode 0 the service is not even asked, so no number is used up.
    EXPECT_EQ(service.Calls<TCGGetBillCodeJob>(), 0);
    EXPECT_TRUE(DoFilterObject(atom, 1).Handled);
    EXPECT_EQ(atom.NewCode, "DD2-1");
    const auto& sent = service.LastSent<TCGGetBillCodeJob>(purchase_jobs::jm_gbc_GetNewCode);
    EXPECT_EQ(sent.Data.CodeColumnID, 6);
    EXPECT_EQ(sent.Data.LoginDate, EncodeDate(2026, 3, 15));
    DoFilterObject(atom, 1);
    EXPECT_EQ(atom.NewCode, "DD2-2");  // a fresh number every time
}

TEST_F(DataModuleCGTest, BookingOverDepartmentKindsGoesIntoTheSendersRequest) {
    AnswerBudgetKinds();
    auto request = NewRequestFor(kCGServiceID);
    TBudgetRecord r;
    // Department 1 is budgeted as a whole, so its two items become two jobs. Department 2 is
    // budgeted by goods category, so its two items share one job as rows. Department 0 has no
    // budget and its 7 is dropped: three jobs from five items.
    r.Items = {{1, 10, 100.5}, {2, 10, 30}, {0, 11, 7}, {2, 11, -12.25}, {1, 11, 5}};
    r.Action = baUpdate;
    r.UIUtil = &dm;
    // The booking joins the sender's request and goes out with it. The sender decides when to
    // execute, so nothing may reach the service before that.
    r.Request = &request;
    EXPECT_TRUE(BudgetProcessForCG(r));
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe), 0);  // not executed here
    ASSERT_EQ(request.JobCount(), 3);
    request.Execute();
    auto sent = service.Sent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe);
    ASSERT_EQ(sent.size(), 3u);  // one execution carried them all
    EXPECT_EQ(sent[0]->DeptID, 1);
    EXPECT_DOUBLE_EQ(sent[0]->Amount, 100.5);
    EXPECT_EQ(sent[1]->DeptID, 1);
    EXPECT_DOUBLE_EQ(sent[1]->Amount, 5);
    ASSERT_EQ(sent[2]->Count(), 2);  // the goods rows, last first
    auto& first = sent[2]->ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(first.FieldByColumnID(purchase_tables::dbWPLB).AsInteger(), 11);
    // The negative amount arrives with its sign.
    EXPECT_DOUBLE_EQ(first.FieldByColumnID(purchase_tables::dbAmount).AsFloat(), -12.25);
    EXPECT_EQ(sent[2]->ItemAs<TK8CacheItem>(1).FieldByColumnID(purchase_tables::dbDept).AsInteger(), 2);

    auto none = NewRequestFor(kCGServiceID);
    // Departments 0 and 5 have no budget, so the request stays empty. The function's result is not
    // looked at here.
    r.Items = {{0, 10, 1}, {5, 10, 2}};
    r.Request = &none;
    BudgetProcessForCG(r);
    EXPECT_EQ(none.JobCount(), 0);
}

TEST_F(DataModuleCGTest, BudgetQueryNeedsOneItemAndABudget) {
    AnswerBudgetKinds();
    service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe, [](TDeptBudgetJob& j) { j.Amount = 40; });
    TBudgetRecord r;
    r.Action = baQuery;
    r.UIUtil = &dm;
    // No item at all and two items are both refused with the same warning. The function still
    // returns true, so its result does not tell whether a query took place.
    for (auto items : {TBudgetDataArray{}, TBudgetDataArray{{1, 0, 0}, {2, 0, 0}}}) {
        r.Items = items;
        user.ExpectWarning("预算查询只支持单部门、单物品查询！");
        EXPECT_TRUE(BudgetProcessForCG(r));
    }
    r.Items = {{9, 10, 0}};
    user.ExpectHint("本部门没有进行预算设置。");
    BudgetProcessForCG(r);
    // The kind is asked first; for department 9 it is 0, and the balance is then not queried.
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe), 0);
    r.Items = {{2, 10, 0}};
    // The handler is registered before the query, which opens the screen modally. It has to set a
    // result, because the call returns only when the screen closes.
    user.ExpectModalFrame(TK8JXC_Frame_BudgetQ::K8ClassID, [](TQELClientBaseFrame& f) {
        // The query screen gets the department's budget type and the line.
        auto& d = dynamic_cast<TK8JXC_Frame_BudgetQ&>(f);
        EXPECT_EQ(d.BudgetType(), int(btGoods));
        EXPECT_EQ(d.edtWP.Text(), "大米");
        // The service answers 40 and the screen shows it with two decimals.
        EXPECT_EQ(d.cedtYE.Text(), "40.00");
        f.SetModalResult(2);
    });
    BudgetProcessForCG(r);
    user.Verify();
    const auto& sent = service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe);
    EXPECT_EQ(sent.DeptID, 2);
    EXPECT_EQ(sent.WPRwID, 10);
}

TEST_F(DataModuleCGTest, TheCurrentUsersRows) {
    struct Case {
        const char* staff;  // the user's staff row, or none
        int dept;
        int expectDept;  // -1: no department found
        bool both;
    };
    // The only department the cases rely on. The staff row pointing to 8 therefore finds none.
    db->Execute("insert into JC_BM (RwID, StdCode, StdName, Level) values (3, '03', '采购部', 1)");
    // No staff row, a row with a known department, and a row whose department is missing. Only the
    // second gives both rows; in the third the employee is still returned while the department ID
    // is -1.
    const Case cases[] = {
        {nullptr, 0, -1, false},
        {"(1, '01', 'admin', -1, 3)", 3, 3, true},
        {"(1, '01', 'admin', -1, 8)", 8, -1, false},  // the department is not known
    };
    for (const Case& c : cases) {
        db->Execute("delete from JC_ZY");
        if (c.staff) db->Execute(std::string("insert into JC_ZY (RwID, StdCode, StdName, Level, BMID) values ") + c.staff);
        // The staff table is held in memory. Without the reset, the row of the case before would
        // still be found after the delete.
        session.Context().ResetBaseData(tbl_Staff);
        TK8CacheItem *dept = nullptr, *staff = nullptr;
        EXPECT_EQ(GetCurrUserInfo(dm, dept, staff), c.both) << (c.staff ? c.staff : "none");
        EXPECT_EQ(staff != nullptr, c.staff != nullptr);
        EXPECT_EQ(GetCurrUserDeptID(dm), c.expectDept);
        // Another mode is not answered.
        TCGGetCurrUserDepartFilterAtom atom;
        // Mode 0 leaves the atom as it was, so Employee stays null even when the user has a staff
        // row.
        DoFilterObject(atom, 0);
        EXPECT_EQ(atom.Employee, nullptr);
    }
}

TEST_F(DataModuleCGTest, ConfigurationLoadAndSaveByMode) {
    service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_LoadConfigData, [](TCG2YFDataJob& j) {
        // Sets all eighteen flags, so a position that is false after loading was left out by the
        // module and not by the service.
        for (int n = 1; n <= 18; ++n) j.Data.ConfigFlag(n) = true;
        j.Data.ConfigValue = 42;
    });
    service.Answer<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveConfigData, [](TCG2YFDataJob&) {});
    struct Case {
        int mode, load;
        bool loaded, pos17;
    };
    // Loading needs the request flag together with mode 1 or 5. The two modes differ at position
    // 17, which only mode 5 overwrites.
    const Case cases[] = {
        {1, 1, true, false},  // position 17 keeps the sender's value
        {5, 1, true, true},
        {1, 0, false, false}, // mode 1 without a load request: nothing
        {3, 1, false, false}, // other modes: nothing
    };
    for (const Case& c : cases) {
        trade_common_jobs::TJXCConfigDataFilter atom;
        atom.Data.LoadRequest = c.load;
        DoFilterObject(atom, c.mode);
        EXPECT_EQ(atom.Data.Value, c.loaded ? 42 : 0) << c.mode << "/" << c.load;
        EXPECT_EQ(atom.Data.FlagAt(4), c.loaded);
        EXPECT_EQ(atom.Data.FlagAt(16), c.loaded);
        EXPECT_EQ(atom.Data.FlagAt(17), c.pos17);
        EXPECT_EQ(atom.Data.FlagAt(18), c.loaded);
        EXPECT_EQ(atom.Data.FlagAt(26), c.loaded);
    }
    // None of the load cases may save, not even the one in mode 1 without a load request.
    EXPECT_EQ(service.Calls<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveConfigData), 0);
    trade_common_jobs::TJXCConfigDataFilter save;
    // In mode 5 a cleared load request means save, so this one field decides the direction.
    save.Data.LoadRequest = 0;
    save.Data.FlagAt(17) = true;
    save.Data.FlagAt(25) = true;
    save.Data.Value = 7;
    DoFilterObject(save, 5);
    const auto& sent = service.LastSent<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveConfigData);
    EXPECT_TRUE(sent.Data.ConfigFlag14);  // position 17 travels as the record's 46
    // Only positions 17 and 25 were set. They arrive as ConfigFlag14 and ConfigFlag17, and the
    // flag next to the first stays false, which would reveal a mapping shifted by one.
    EXPECT_FALSE(sent.Data.ConfigFlag13);
    EXPECT_TRUE(sent.Data.ConfigFlag17);
    EXPECT_EQ(sent.Data.ConfigValue, 7);
    // The positions have gaps: 18 and 26 can be read, 20 has no flag behind it and throws.
    EXPECT_THROW(save.Data.FlagAt(20), EQELException);
}

}  // namespace test_DataModuleCG
