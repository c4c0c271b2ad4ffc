// The contract and assessment screens: a department's employees and their
// statistics, the bills told of the chosen employee, action enabling by the
// bill state, the rights of each screen, modifying from the department list,
// and the assessment screen's menu of bill tabs (rebuilt after 设置).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "HrFileFixture.h"
#include "K8_DM_Hr.h"
#include "K8_Frame_EmpAssess.h"
#include "K8_Frame_EmpContract.h"
#include "K8_Frame_EmpInfoBiLstSetting.h"
#include "K8_Util_EmpAssessBillUICtrl.h"
#include "K8_Util_EmpContractBillUICtrl.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/menus.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_EmpBillsFrames {

using namespace hr_client;
using namespace hr_models;
using platform::TQELFilterEvent;
namespace hj = platform::hr_jobs;

namespace {

// kCorp is the parent of both departments. kDept holds the two employees and kEmptyDept holds
// none, which the test of 增加 needs.
const std::string kCorp = "{0A000000-0000-0000-0000-000000000001}";
const std::string kDept = "{0A000000-0000-0000-0000-000000000002}";
const std::string kEmptyDept = "{0A000000-0000-0000-0000-000000000003}";
const std::string kEmp1 = "{0E000000-0000-0000-0000-000000000001}";
const std::string kEmp2 = "{0E000000-0000-0000-0000-000000000002}";

// Stands for the contract and assessment bill models: answers the
// operations and the state, and records the employees the bills are told of.
class TBillsWatcher : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // The handlers defined below capture this, so the registration is taken back in the destructor
    // and lives exactly as long as the watcher.
    TBillsWatcher() { RegisterObjFilter(); }
    ~TBillsWatcher() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        // The operation is recorded before it is answered, so a refused one also appears in Ops.
        // Only a successful save moves State to 0. With Succeed false it stays where the test put
        // it.
        d.Define<TEmplInfoBillOpNotifyFilter>([this](TQELFilterEvent&, TEmplInfoBillOpNotifyFilter& m) {
            Ops.push_back(m.Data.OpType);
            m.Data.Success = Succeed;
            if (Succeed && m.Data.OpType == eibotSave) State = 0;  // a saved bill is browsed again
        });
        // State is read at the moment of asking, so a test can set it and then call UpdateActions
        // to have the frame look again.
        d.Define<TEmplInfoBillStateGetterFilter>(
            [this](TQELFilterEvent&, TEmplInfoBillStateGetterFilter& m) { m.Data.BillState = State; });
        // Only the change of employee is recorded. The bill change is answered with consent, so
        // moving to another bill is not held up by the watcher.
        d.Define<TEmplInfoBillNotifyFilter>([this](TQELFilterEvent&, TEmplInfoBillNotifyFilter& m) {
            if (m.Data.NotifyItem == eibniEmplChanged) Emps.push_back(m.Data.EmpGuid);
            if (m.Data.NotifyItem == eibniBillChanged) m.Data.CanChange = true;
        });
    }
    std::vector<int> Ops;
    std::vector<std::string> Emps;
    bool Succeed = true;
    // The tests use 0 for no bill shown, 3 for a bill shown, and 1 and 2 for a bill being edited.
    uint8_t State = 0;
};

struct BillsFixture {
    BillsFixture() {
        auto& db = *session.Database();
        // The ages 30 and 50 give the average of 40 that the contract test reads, and
        // EmpOrderInDept puts 张三 before 李四. Both have status 23, the one employee type inserted
        // here.
        db.ExecScript(fmt::format(
            "insert into JC_BM (RwID, StdCode, StdName, OrgGuid, OrgParent) values (1, '01', '总公司', '{0}', ''),"
            " (2, '0101', '人事科', '{1}', '{0}'), (3, '0102', '财务科', '{2}', '{0}');"
            "insert into Hr_EmpType (RwID, StdCode, StdName, ExInfo) values (23, '01', '在职人员', '');"
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, BillCode, EmpName, DeptGuid, EmpStatusID, Age,"
            " EmpOrderInDept) values (1, '{3}', 601, 'E01', '张三', '{1}', 23, 30, 1),"
            " (2, '{4}', 601, 'E02', '李四', '{1}', 23, 50, 2);",
            kCorp, kDept, kEmptyDept, kEmp1, kEmp2));
        hr_client::test::AnswerHrFileOrganisation(service, session);
        dm.RegisterObjFilter();
    }

    // Takes a temporary list of either kind, adds the bills in the given order and saves it under
    // the key of that kind, so contract and assessment lists stay apart. The tests call it before
    // Open when they check the tabs.
    void StoreBillList(THrBillItemsBase&& list, std::initializer_list<std::pair<const char*, int32_t>> bills) {
        for (const auto& [caption, number] : bills) list.AddBill(caption, number);
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(HrBillListInfoType, list.ListKind().OptionKey);
        item.SetObject(list);
        store.SaveItem(item);
    }
    template <class Frame>
    Frame& Open() {
        TOrgRange range;
        auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, Frame::K8ClassID, &range);
        // The cast is to a reference, so a frame of another class throws std::bad_cast here and
        // does not go on into the test.
        return dynamic_cast<Frame&>(*frame);
    }
    static std::vector<std::string> Names(const platform::TListView& list) {
        std::vector<std::string> out;
        // Column 1 holds the employee's name.
        for (int i = 0; i < int(list.Items.size()); ++i) out.push_back(list.CellText(i, 1));
        return out;
    }

    // Members are destroyed in reverse order, so the watcher and the data module go first while
    // the session they work in still exists. Keep the session at the top.
    platform::testing::TTestSession session{platform::TAppSettings{{"SQLType", "2"}, {"AppVer_HrAllOrg", "1"}}};
    platform::TFakeService service{hj::HrServiceID};
    TK8DMHr dm;
    TBillsWatcher watcher;
};

}  // namespace

TEST(EmpContractFrame, ADepartmentListsItsEmployeesAndTheBillsFollowTheChoice) {
    BillsFixture f;
    f.StoreBillList(TEmpContractBillItems(), {{"劳动合同", 701}, {"培训协议", 702}});
    auto& frame = f.Open<TK8HrEmpContractFrame>();
    EXPECT_NE(frame.Caption().find("合同管理"), std::string::npos);
    ASSERT_NE(dynamic_cast<TEmpContractBillUtil*>(frame.BillUtil()), nullptr);
    EXPECT_EQ(frame.EmplInfoK8PageControl.PageCount(), 2);
    frame.Select("tvOrg", "(0101)人事科");
    EXPECT_EQ(BillsFixture::Names(frame.lvEmp), (std::vector<std::string>{"张三", "李四"}));
    EXPECT_EQ(frame.StatusCount.Caption(), "机构总人数:2");
    EXPECT_EQ(frame.StatusAge.Caption(), "机构平均年龄:40");
    // back() on an empty vector is undefined, so the test stops here if the bills were told of no
    // one.
    ASSERT_FALSE(f.watcher.Emps.empty());
    // No row has been chosen by hand yet, so choosing the department must itself have chosen the
    // first employee.
    EXPECT_EQ(f.watcher.Emps.back(), kEmp1);
    frame.lvEmp.SetItemIndex(1);
    EXPECT_EQ(f.watcher.Emps.back(), kEmp2);

    // Enabling by the bill state: nothing shown, a bill shown, a bill edited.
    struct Case {
        uint8_t state;
        // Each flag but add covers two controls: modify also stands for delete, save for cancel,
        // and locate for the employee state box.
        bool add, modify, save, locate;
    } cases[] = {{0, true, false, false, true}, {3, true, true, false, true}, {1, false, false, true, false},
                 {2, false, false, true, false}};
    // The order matters after the loop: the last case leaves State at 2, a bill being edited, and
    // the check of the tree below relies on that.
    for (const auto& c : cases) {
        f.watcher.State = c.state;
        frame.UpdateActions();
        EXPECT_EQ(frame.AddQELUIAction.Enabled(), c.add) << int(c.state);
        EXPECT_EQ(frame.ModQELUIAction.Enabled(), c.modify) << int(c.state);
        EXPECT_EQ(frame.DelQELUIAction.Enabled(), c.modify) << int(c.state);
        EXPECT_EQ(frame.SaveQELUIAction.Enabled(), c.save) << int(c.state);
        EXPECT_EQ(frame.CancelQELUIAction.Enabled(), c.save) << int(c.state);
        EXPECT_EQ(frame.LocateEmp.Enabled(), c.locate) << int(c.state);
        EXPECT_EQ(frame.K8ButtonEdit_EmpState.Enabled(), c.locate) << int(c.state);
    }
    // While a bill is edited the tree keeps its node.
    frame.Select("tvOrg", "(0102)财务科");
    EXPECT_EQ(frame.tvOrg.Selected()->Text, "(0101)人事科");
    // 增加 is off in a department without employees.
    f.watcher.State = 0;
    // State had to go back to 0 first, otherwise the tree would keep 人事科 as just shown.
    frame.Select("tvOrg", "(0102)财务科");
    frame.UpdateActions();
    EXPECT_TRUE(frame.lvEmp.Items.empty());
    EXPECT_FALSE(frame.AddQELUIAction.Enabled());
}

TEST(EmpContractFrame, ModifyingFromTheDepartmentListReselectsTheEmployeeThenSavingReadsTheListAgain) {
    BillsFixture f;
    f.StoreBillList(TEmpContractBillItems(), {{"劳动合同", 701}});
    auto& frame = f.Open<TK8HrEmpContractFrame>();
    frame.Select("tvOrg", "(0101)人事科");
    // The second row is chosen on purpose. Choosing a department selects row 0, so only row 1 can
    // show that the employee was really found again after the list was read.
    frame.lvEmp.SetItemIndex(1);
    f.watcher.State = 3;
    frame.UpdateActions();
    frame.Execute("修改");
    EXPECT_EQ(f.watcher.Ops, std::vector<int>{eibotMod});
    EXPECT_EQ(frame.EditMode(), TK8HrEmpBillsFrame::emModifying);
    EXPECT_EQ(frame.tvOrg.Selected()->Text, "(0101)人事科");
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 1);
    // 保存 is enabled only in states 1 and 2, so the watcher has to report an edited bill before the
    // frame updates its actions.
    f.watcher.State = 2;
    frame.UpdateActions();
    frame.Execute("保存");
    EXPECT_EQ(f.watcher.Ops.back(), eibotSave);
    EXPECT_EQ(frame.EditMode(), TK8HrEmpBillsFrame::emBrowse);
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 1) << "the saved employee is chosen again";

    // A refused save leaves the edit mode as it was.
    f.watcher.Succeed = false;
    // The successful save set State to 0, in which 修改 is disabled, so it is put back to 3.
    f.watcher.State = 3;
    frame.UpdateActions();
    frame.Execute("修改");
    f.watcher.State = 2;
    frame.UpdateActions();
    frame.Execute("保存");
    EXPECT_EQ(frame.EditMode(), TK8HrEmpBillsFrame::emModifying);
}

TEST(EmpBillsFrames, EachScreenAsksItsOwnRights) {
    // The last byte of a right names the action the same way on both screens (03, 05, 07), while
    // the byte before it is 04 for contracts and 05 for assessments.
    struct Case {
        const char* action;
        int64_t contract, assess;
    } cases[] = {{"增加", 0x30403, 0x30503}, {"修改", 0x30405, 0x30505}, {"删除", 0x30407, 0x30507}};
    for (const auto& c : cases) {
        for (bool assess : {false, true}) {
            SCOPED_TRACE(std::string(c.action) + (assess ? " assess" : " contract"));
            // A new fixture for each of the six combinations keeps a denied right from reaching
            // the next one.
            BillsFixture f;
            f.session.Context().GetAthrztnProvider().Deny(assess ? c.assess : c.contract);
            // The cast to the common base gives both branches of the conditional one type, so a
            // single reference can hold either screen.
            TK8HrEmpBillsFrame& frame = assess ? static_cast<TK8HrEmpBillsFrame&>(f.Open<TK8HrEmpAssessFrame>())
                                               : f.Open<TK8HrEmpContractFrame>();
            frame.Select("tvOrg", "(0101)人事科");
            // State 3 enables all three actions, so the refusal comes from the missing right and
            // not from a disabled action.
            f.watcher.State = 3;
            frame.UpdateActions();
            f.session.User().ExpectWarning("没有当前操作的权限。");
            frame.Execute(c.action);
            f.session.User().Verify();
            // The right is checked before the bills are told, so a refused action leaves no
            // operation behind.
            EXPECT_TRUE(f.watcher.Ops.empty());
        }
    }
}

TEST(EmpAssessFrame, TheTabMenuActivatesATabAndFollowsTheNewOrderAfterTheSettings) {
    BillsFixture f;
    f.StoreBillList(TEmpAssessBillItems(), {{"年度考核", 801}, {"试用考核", 802}});
    auto& frame = f.Open<TK8HrEmpAssessFrame>();
    EXPECT_NE(frame.Caption().find("考核管理"), std::string::npos);
    ASSERT_NE(dynamic_cast<TEmpAssessBillUtil*>(frame.BillUtil()), nullptr);
    frame.Select("tvOrg", "(0101)人事科");
    ASSERT_NE(frame.BillPopupMenu(), nullptr);
    EXPECT_EQ(frame.EmplInfoK8PageControl.PopupMenu, frame.BillPopupMenu());
    // Reads the menu anew at each call, because the settings rebuild it.
    auto captions = [&] {
        std::vector<std::string> out;
        for (auto* item : frame.BillPopupMenu()->Items()) out.push_back(item->Caption());
        return out;
    };
    EXPECT_EQ(captions(), (std::vector<std::string>{"年度考核", "试用考核"}));
    platform::PopupItem(frame.EmplInfoK8PageControl, "试用考核");
    EXPECT_EQ(frame.EmplInfoK8PageControl.ActivePageIndex(), 1);

    // 设置: the chosen bills in a new order (no assessment bill model is
    // registered here, so the dialog's lists are laid by hand).
    f.session.User().ExpectModalFrame(0x12760019, [](platform::TQELClientBaseFrame& dialog) {
        auto& dlg = dynamic_cast<TEmpInfoBiLstSettingFrame&>(dialog);
        dlg.SelectedList.Clear();
        dlg.SelectedList.AddItem("试用考核", {}, int32_t(802));
        dlg.SelectedList.AddItem("年度考核", {}, int32_t(801));
        dlg.OkAction.Execute();
    });
    frame.Execute("设置");
    f.session.User().Verify();
    EXPECT_EQ(captions(), (std::vector<std::string>{"试用考核", "年度考核"}));
    // 年度考核 was tab 0 before the settings. Reaching index 1 through its caption shows that the tabs
    // moved together with the menu.
    platform::PopupItem(frame.EmplInfoK8PageControl, "年度考核");
    EXPECT_EQ(frame.EmplInfoK8PageControl.ActivePageIndex(), 1);
}

}  // namespace test_EmpBillsFrames
