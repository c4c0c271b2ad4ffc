// The personnel file: statistics and lists of a department, the order of
// employees dragged in a department, payroll synchronisation per option,
// the all mode's grid statement and its fallback, the sort order text,
// rights, and saving a new employee on the basic-information bill.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_DM_Hr.h"
#include "HrFileFixture.h"
#include "K8_Frame_EmpInfo.h"
#include "platform/billdesign/billviewset.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_tables.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"
#include "platform/testing/fixture.h"
#include "platform/testing/testkit.h"

namespace test_EmpInfoFrame {

using namespace hr_client;
using namespace hr_models;
using platform::TQELFilterEvent;
namespace hj = platform::hr_jobs;

namespace {

// Drives the personnel frame against a seeded test database and checks what reaches the screen,
// the tables and payroll. Tests that open the frame build a FileFixture, which seeds three
// employees, answers the organisation service and puts a watcher in place of the bill models.
// Options and bill pages are stored before the frame opens; the frame is then worked by captions
// through Select and Execute. Results are read from the list, the grid, the database and the
// watcher's records. Questions and warnings are announced on session.User() before the action that
// raises them, and Verify checks them afterwards.
const std::string kCorp = "{0A000000-0000-0000-0000-000000000001}";
const std::string kDept = "{0A000000-0000-0000-0000-000000000002}";
const std::string kEmptyDept = "{0A000000-0000-0000-0000-000000000003}";
const std::string kEmp1 = "{0E000000-0000-0000-0000-000000000001}";
const std::string kEmp2 = "{0E000000-0000-0000-0000-000000000002}";
const std::string kEmp3 = "{0E000000-0000-0000-0000-000000000003}";
// Not seeded by the fixture: the watcher hands this GUID out for an added bill, and the saving
// test inserts the matching row itself.
const std::string kNew = "{0E000000-0000-0000-0000-0000000000AA}";

// Stands for the personnel bill models: answers the operations, the state
// and the leave question, and records what payroll is told.
class TFileWatcher : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // The watcher answers for as long as it lives, so registration is tied to construction and
    // destruction.
    TFileWatcher() { RegisterObjFilter(); }
    ~TFileWatcher() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        // The message comes by reference, so what is written into m.Data is the answer the sender
        // reads.
        d.Define<TEmplInfoBillOpNotifyFilter>([this](TQELFilterEvent&, TEmplInfoBillOpNotifyFilter& m) {
            // Recorded before the outcome is set, so a refused operation appears in Ops too.
            Ops.push_back(m.Data.OpType);
            m.Data.Success = Succeed;
            // A refused save leaves State as it was, so the bill still counts as edited.
            if (Succeed && m.Data.OpType == eibotSave) State = 0;  // a saved bill is browsed again
            if (m.Data.OpType == eibotAdd) m.Data.EmpGuid = kNew;
        });
        // State is read at the moment of the question. A test can change it between two actions,
        // and the frame sees the new value the next time it asks.
        d.Define<TEmplInfoBillStateGetterFilter>(
            [this](TQELFilterEvent&, TEmplInfoBillStateGetterFilter& m) { m.Data.BillState = State; });
        d.Define<platform::TGzGetEmpInfoFromHrAtom>([this](TQELFilterEvent&, platform::TGzGetEmpInfoFromHrAtom& a) {
            // One line per notice with the change kind first: 0 new, 1 modified, 2 deleted. Tests
            // that care only about the kind compare the first two characters, such as "0 ". Empty
            // texts leave double blanks, which the expected strings must repeat.
            Synced.push_back(fmt::format("{} {} {} {} dept {} bank {} {} id {} sex {} stop {} {} pay {} staff {}",
                                         a.Data.ChangeKind, a.Data.EmpGuids, a.Data.EmpCode, a.Data.EmpName,
                                         a.Data.DeptID, a.Data.BankID, a.Data.BankAccount, a.Data.IDCard,
                                         a.Data.SexID, a.Data.SalaryStopFlag, a.Data.Mobile, a.Data.SyncWithPayroll,
                                         a.Data.SyncWithStaffInfo));
        });
    }
    // Cleared by tests after the frame is open, so that only the operations of the action under
    // test are judged.
    std::vector<int> Ops;
    std::vector<std::string> Synced;
    bool Succeed = true;
    uint8_t State = 0;
};

struct FileFixture {
    FileFixture() {
        // The options are reset without naming a session, so they live outside the fixture.
        // Resetting here and in the destructor keeps one test's options out of the next.
        Hr_ResetSysOpt();
        session.Local().Install<platform::TK8BillStoreService>();
        auto& db = *session.Database();
        // 王五 is the odd one out: he has category row 24 while the other two have 23, so a list
        // limited to category 01 must leave him out. Only 张三 has bank, card and mobile data, which
        // the payroll test expects back. In the type row the doubled quotes store
        // Hr_EmpType.StdCode = '02'.
        db.ExecScript(fmt::format(
            "insert into JC_BM (RwID, StdCode, StdName, OrgGuid, OrgParent) values (1, '01', '总公司', '{0}', ''),"
            " (2, '0101', '人事科', '{1}', '{0}'), (3, '0102', '财务科', '{2}', '{0}');"
            "insert into Hr_EmpType (RwID, StdCode, StdName, ExInfo) values (23, '01', '在职人员', ''),"
            " (24, '02', '离退休人员', 'Hr_EmpType.StdCode = ''02''');"
            "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, BillCode, EmpName, DeptGuid, EmpStatusID, Age,"
            " EmpOrderInDept, Bank, BankAccount, IdCard, SexID, SalaryStopFlagId, Mobile) values"
            " (1, '{3}', 601, 'E01', '张三', '{1}', 23, 30, 1, 5, '6222', '110105670401003', 2, 1, '139'),"
            " (2, '{4}', 601, 'E02', '李四', '{1}', 23, 50, 2, 0, '', '', 1, 0, ''),"
            " (3, '{5}', 601, 'E03', '王五', '{1}', 24, 70, 3, 0, '', '', 1, 0, '');",
            kCorp, kDept, kEmptyDept, kEmp1, kEmp2, kEmp3));
        // The employee queries the service receives are written to EmpQueries, where tests compare
        // their text and count them.
        hr_client::test::AnswerHrFileOrganisation(service, session, &EmpQueries);
        dm.RegisterObjFilter();
    }
    ~FileFixture() { Hr_ResetSysOpt(); }

    // Tests address pages by their place in this list: with 601 then 602, index 1 is the 602 page.
    // Call it before Open, as the tests do.
    void StoreBillList(std::initializer_list<std::pair<const char*, int32_t>> bills) {
        TEmplInfoBillItems list;
        for (const auto& [caption, number] : bills) list.AddBill(caption, number);
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(HrBillListInfoType, EmplInfoBillKind.OptionKey);
        item.SetObject(list);
        store.SaveItem(item);
    }
    // The reset after the save drops the options held so far, so the next reader gets the stored
    // ones.
    void SetSync(bool payroll, bool staff) {
        THRSystemOption option;
        option.SetSyncWithPayroll(payroll);
        option.SetSyncWithStaff(staff);
        Hr_SaveSysOpt(session.Context(), option);
        Hr_ResetSysOpt();
    }
    TK8HrEmpInfoFrame& Open() {
        TOrgRange range;
        auto* frame = platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8HrEmpInfoFrame::K8ClassID, &range);
        // Casting to a reference throws std::bad_cast if a frame of another class is shown, so the
        // test ends there and does not run on with a wrong object.
        return dynamic_cast<TK8HrEmpInfoFrame&>(*frame);
    }
    // The node text is the unit's code in brackets followed by its name. The default department is
    // the one with employees.
    TK8HrEmpInfoFrame& OpenOnDept(const std::string& node = "(0101)人事科") {
        auto& f = Open();
        f.Select("tvOrg", node);
        return f;
    }
    std::string Scalar(const std::string& sql) {
        auto rs = session.Database()->Query(sql);
        rs->First();
        return rs->Eof() ? std::string("<none>") : rs->Fields(0).AsString();
    }
    // Column 1 holds the name; column 0 is the item's own text.
    static std::vector<std::string> Names(const platform::TListView& list) {
        std::vector<std::string> out;
        for (int i = 0; i < int(list.Items.size()); ++i) out.push_back(list.CellText(i, 1));
        return out;
    }

    // Members are built in this order and destroyed in reverse, so the session exists before the
    // service, the data module and the watcher, and outlasts them.
    platform::testing::TTestSession session{
        platform::TAppSettings{{"SQLType", "2"}, {"AppVer_HrAllOrg", "1"}}};
    platform::TFakeService service{hj::HrServiceID};
    TK8DMHr dm;
    TFileWatcher watcher;
    std::vector<std::string> EmpQueries;
};

}  // namespace

// Two neighbours give their mean, (1 + 2) / 2 = 1.5. With only a previous one the result is 3 + 1
// = 4, with only a next one 3 / 2 = 1.5. With neither, -1 says that there is no place to compute.
TEST(EmpInfoDropOrder, NeighboursGiveTheNewOrder) {
    struct Case {
        std::optional<std::string> prev, next;
        double want;
    } cases[] = {
        {"1", "2", 1.5}, {"3", std::nullopt, 4}, {std::nullopt, "3", 1.5}, {std::nullopt, std::nullopt, -1},
        {"0.1", "1", 0.55},  // a neighbour without an order counts as 0.1
    };
    // Compared with a tolerance for rounding, since (0.1 + 1) / 2 has no exact binary form.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(DropOrderValue(c.prev, c.next), c.want);
    // A whole number is written without a decimal part, so 4 becomes "4" and not "4.0".
    EXPECT_EQ(OrderValueText(1.5), "1.5");
    EXPECT_EQ(OrderValueText(4), "4");
    EXPECT_EQ(OrderValueText(-1), "-1");
}

TEST(EmpInfoFrame, ADepartmentListsItsEmployeesWithTheirStatisticsAndTheFirstNodeDoesNothing) {
    FileFixture f;
    auto& frame = f.Open();
    ASSERT_NE(frame.tvOrg.GetFirstNode(), nullptr);
    // The top unit neither fills the list nor sends an employee query, hence the empty EmpQueries.
    frame.Select("tvOrg", "(01)总公司");
    EXPECT_TRUE(frame.lvEmp.Items.empty());
    EXPECT_TRUE(f.EmpQueries.empty());

    frame.Select("tvOrg", "(0101)人事科");
    // Category 01 (row 23) limits the list and the statistics to its employees.
    EXPECT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"张三", "李四"}));
    // The service is asked by category code prefix, not by row number 23.
    EXPECT_EQ(f.EmpQueries.back(), kDept + " | Hr_EmpType.StdCode Like '01%'");
    EXPECT_EQ(frame.StatusCount.Caption(), "机构总人数:2");
    // (30 + 50) / 2 = 40. Were 王五 with his 70 years counted, it would be 50 and the head count 3.
    EXPECT_EQ(frame.StatusAge.Caption(), "机构平均年龄:40");
    EXPECT_EQ(frame.DeptHeadCount(), 2);
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 0);

    // A department without employees: its statistics are still asked; the grid holds the empty GUID only.
    frame.Select("tvOrg", "(0102)财务科");
    EXPECT_EQ(frame.StatusCount.Caption(), "机构总人数:0");
    frame.Execute("所有");
    // The In list begins with one fixed entry, so the statement stays valid SQL when the
    // department has nobody to name.
    EXPECT_EQ(frame.LastGridStatement(),
              "Select * From (Select t_r0.RwID InnerSightlessRowID,t_r0.BillCode,t_r0.EmpName From {@71680} As t_r0 Where "
              "t_r0.BillTag=601 and EmpGuid In ('{00000000-0000-0000-0000-000000000000}')) BrsBiTblAl Order By "
              "BrsBiTblAl.InnerSightlessRowID");
    // Data starts at row 2. Two employees give 4 rows, yet an empty result still gives 3, because
    // one blank data row stays.
    EXPECT_EQ(frame.BillViewGrid.RowCount(), 3);
    EXPECT_EQ(frame.BillViewGrid.Cells(1, 1), "序号");
    f.session.User().Verify();
}

// Nobody has chosen the grid's columns yet: the all mode shows the people
// with the fields the default statement reads, under their captions.
TEST(EmpInfoFrame, TheAllModeGridShowsThePeoplesFieldsWithoutChosenColumns) {
    FileFixture f;
    auto& frame = f.OpenOnDept();
    // The rest of the test means something only while no columns are stored; otherwise the default
    // statement would not be the one shown.
    ASSERT_EQ(frame.ViewAtom().ViewSet.Items.Count(), 0);
    frame.Execute("所有");
    // Row 1 carries the captions and data starts at row 2. Column 0 is skipped.
    const auto row = [&frame](int r) {
        std::vector<std::string> cells;
        for (int c = 1; c < frame.BillViewGrid.ColCount(); ++c) cells.push_back(frame.BillViewGrid.Cells(c, r));
        return cells;
    };
    EXPECT_EQ(row(1), (std::vector<std::string>{"序号", "员工编号", "姓名"}));
    EXPECT_EQ(row(2), (std::vector<std::string>{"1", "E01", "张三"}));
    EXPECT_EQ(row(3), (std::vector<std::string>{"2", "E02", "李四"}));
    EXPECT_EQ(frame.BillViewGrid.RowCount(), 4);
    // These are the RwID values, read by the statement as InnerSightlessRowID. They have no
    // caption in the grid but tie each row to its employee.
    EXPECT_EQ(frame.GridRowIDs(), (std::vector<int32_t>{1, 2}));
    f.session.User().Verify();
}

// The moved employee alone gets a new order; his neighbours keep theirs. The new value comes from
// the orders around the drop place, and the list is then expected in that sequence.
TEST(EmpInfoFrame, DraggingAnEmployeeStoresItsNewOrderInTheDepartment) {
    FileFixture f;
    auto& frame = f.OpenOnDept();
    ASSERT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"张三", "李四"}));
    EXPECT_TRUE(frame.CanDragOver(1));
    // 张三 (1) dropped on 李四 (2), below it: the last one, 2 + 1.
    frame.DropEmployee(0, 1);
    EXPECT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"李四", "张三"}));
    EXPECT_EQ(f.Scalar("select EmpOrderInDept from Hr_EmpBaseInfo where EmpGuid = '" + kEmp1 + "'"), "3");
    // Back above 李四 (2): its order / 2.
    frame.DropEmployee(1, 0);
    EXPECT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"张三", "李四"}));
    // 李四 still has order 2 and nobody stands before him, so the value is 2 / 2 = 1.
    EXPECT_EQ(f.Scalar("select EmpOrderInDept from Hr_EmpBaseInfo where EmpGuid = '" + kEmp1 + "'"), "1");
    // A person's drag of 张三 onto 李四 does the same.
    EXPECT_TRUE(platform::UserDragDrop(frame.lvEmp, "0", frame.lvEmp, "1"));
    EXPECT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"李四", "张三"}));
    // Not while a bill is edited.
    frame.Execute("增加");
    // The watcher still reports state 0 here, so the refusal comes from the add that was started
    // and not from the reported bill state.
    EXPECT_FALSE(frame.CanDragOver(1));
    EXPECT_FALSE(platform::UserDragDrop(frame.lvEmp, "1", frame.lvEmp, "0"));
    EXPECT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"李四", "张三"}));
}

TEST(EmpInfoFrame, WhileABillIsEditedAClickOnTheListKeepsItsEmployee) {
    FileFixture f;
    f.StoreBillList({{"基本信息", 601}});
    auto& frame = f.OpenOnDept();
    struct Case {
        int state;
        int index;
    };
    // States 1 and 2 refuse the move and the selection stays on row 0; state 0 lets it go to row
    // 1.
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{0, 1}}) {
        ASSERT_TRUE(frame.lvEmp.SetItemIndex(0));
        // Set after the starting row is chosen and put back below, so that row 0 is selected in
        // the browsing state in every round.
        f.watcher.State = c.state;
        frame.Select("lvEmp", "1");  // 李四
        EXPECT_EQ(frame.lvEmp.ItemIndex(), c.index) << c.state;
        f.watcher.State = 0;
    }
}

// Either option alone is enough for a notice, and the notice carries both flags so that the
// receiver can tell them apart. With both off nothing is sent, whatever the change. The department
// travels as its row number 2, not as its GUID.
TEST(EmpInfoFrame, PayrollHearsOfAChangeOnlyWithASynchronisationOption) {
    struct Case {
        bool payroll, staff;
        THrSyncMode mode;
        std::vector<std::string> want;
    } cases[] = {
        {false, false, hsmDeleted, {}},
        {true, false, hsmModified, {"1 '" + kEmp1 + "' E01 张三 dept 2 bank 5 6222 id 110105670401003 sex 2 stop true 139 pay true staff false"}},
        {false, true, hsmNew, {"0 '" + kEmp1 + "' E01 张三 dept 2 bank 5 6222 id 110105670401003 sex 2 stop true 139 pay false staff true"}},
        // A deletion reads nothing: the GUID, the kind and the flags only.
        {true, true, hsmDeleted, {"2 '" + kEmp1 + "'   dept 0 bank 0  id  sex 0 stop false  pay true staff true"}},
    };
    for (const auto& c : cases) {
        // A new fixture per case, so options and recorded notices start empty.
        FileFixture f;
        f.SetSync(c.payroll, c.staff);
        auto& frame = f.Open();
        frame.SynchronizeWithGZ(kEmp1, c.mode);
        // Were this call to send something, Synced would hold one entry more than the case wants.
        frame.SynchronizeWithGZ("", c.mode);  // nothing without an employee
        EXPECT_EQ(f.watcher.Synced, c.want) << c.payroll << c.staff << c.mode;
    }
}

TEST(EmpInfoFrame, AFailingStoredGridStatementIsResetAndTheDefaultRuns) {
    FileFixture f;
    {
        platform::TBillViewSet set;
        set.Data.BillID = EmpBaseInfoBillNumber;
        set.Data.TableID = hj::tbl_Hr_EmpBaseInfo;
        auto& name = set.Items.Add();
        name.Data.FieldName = "EmpName";
        name.Data.Caption = "姓名";
        // The column does not exist, so opening the statement fails in the database. It ends in a
        // where clause because the employee filter is appended with " and ".
        set.Data.Statement = "Select t_r0.RwID InnerSightlessRowID,t_r0.NoSuchColumn From Hr_EmpBaseInfo t_r0 Where 1=1";
        platform::IQELRequest request(platform::BillStoreServiceID);
        auto& job = request.Add<platform::TBillViewSetJob>(platform::bvmSaveViewSet);
        job.SetViewSet(&set);
        request.Execute();
    }
    // Opened after the view set is stored, so the frame loads the broken statement; the next check
    // confirms that it did.
    auto& frame = f.OpenOnDept();
    ASSERT_EQ(frame.ViewAtom().ViewSet.Items.Count(), 1);
    std::string failure;
    // The same statement is run here first to obtain the database's own message, which the frame's
    // warning must end with. The filter and the order text have to be put together as the frame
    // does it, or the two messages could differ.
    try {
        platform::IQELRequest request(platform::BillStoreServiceID);
        request.Add<platform::TBillViewSetJob>(platform::bvmOpenStatement).Data.Statement =
            frame.ViewAtom().ViewSet.Data.Statement + " and " + EmpGridFilter({kEmp1, kEmp2}) +
            " Order By t_r0.DeptGuid,t_r0.EmpOrderInDept";
        request.Execute();
    } catch (const platform::EQELException& e) {
        failure = e.what();
    }
    // If the statement ran after all, the expected warning would lack its reason and the test
    // would prove nothing.
    ASSERT_FALSE(failure.empty());
    f.session.User().ExpectWarning("浏览异常，有可能是库结构发生变化，请重试！\n\r" + failure);
    frame.Execute("所有");
    f.session.User().Verify();
    EXPECT_EQ(frame.ViewAtom().ViewSet.Items.Count(), 0) << "the view's columns are emptied";
    // This alias belongs to the default statement and is absent from the stored one, so finding it
    // shows which of the two ran last.
    EXPECT_NE(frame.LastGridStatement().find("BrsBiTblAl"), std::string::npos);
    EXPECT_EQ(frame.GridRowIDs(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(frame.BillViewGrid.RowCount(), 4);
    EXPECT_EQ(frame.BillViewGrid.Cells(1, 3), "2");
    // The stored view is gone: a new screen starts with the default columns.
    platform::IQELRequest request(platform::BillStoreServiceID);
    // Asks the store itself and not the open frame, whose own copy was already checked above.
    auto& load = request.Add<platform::TBillViewSetJob>(platform::bvmLoadViewSet);
    load.Data.BillID = EmpBaseInfoBillNumber;
    request.Execute();
    EXPECT_EQ(load.ViewSet().Items.Count(), 0);
}

TEST(EmpInfoFrame, TheStoredStatementTakesTheListAndTheOrder) {
    FileFixture f;
    platform::TBillViewSet set;
    set.Data.Statement = "Select t_r0.RwID InnerSightlessRowID,t_r0.EmpName From {@71680} As t_r0 Where t_r0.BillTag=601";
    set.Items.Add().Data.FieldName = "EmpName";
    const auto& head = *platform::TableLabelOfID(hj::tbl_Hr_EmpBaseInfo);
    // The stored text is kept as it is; the filter follows with " and " and the order with " Order
    // By ". The quote in o'k is doubled, so the GUID list cannot be cut short by a value.
    EXPECT_EQ(EmpGridStatement(set, head, 601, EmpGridFilter({kEmp1, "o'k"}), "", "t_r0.DeptGuid,t_r0.EmpOrderInDept"),
              set.Data.Statement + " and EmpGuid In ('{00000000-0000-0000-0000-000000000000}','" + kEmp1 +
                  "','o''k') Order By t_r0.DeptGuid,t_r0.EmpOrderInDept");
}

TEST(EmpInfoFrame, SortOrdersBecomeTheOrderText) {
    const auto& head = *platform::TableLabelOfID(hj::tbl_Hr_EmpBaseInfo);
    platform::TQELQueryOrders one;
    one.Add().Data = {20, platform::qodDescending};
    // Orders are given by field number and come out as names: 20 is EmpName, 39 is Age.
    EXPECT_EQ(EmpGridOrderText(one, head), "EmpName DESC");
    platform::TQELQueryOrders two;
    two.Add().Data = {39, platform::qodAscending};
    two.Add().Data = {20, platform::qodDescending};
    // Ascending adds no word but leaves the blank after the name, hence "Age ,EmpName DESC".
    EXPECT_EQ(EmpGridOrderText(two, head), "Age ,EmpName DESC");
    EXPECT_EQ(EmpGridOrderText(platform::TQELQueryOrders(), head), "");
    struct W {
        int type, length, width;
    } widths[] = {{0, 0, 55}, {1, 10, 30}, {10, 40, 80}, {11, 200, 120}, {3, 0, 75}, {6, 0, 90}, {8, 0, 100}, {9, 38, 120}, {12, 0, 120}};
    // Where a case has a length it is handed over with the type: type 1 with length 10 wants 30,
    // type 10 with length 40 wants 80, type 11 with length 200 wants 120.
    for (const auto& w : widths) EXPECT_EQ(EmpSortFieldWidth(w.type, w.length), w.width) << w.type;
}

TEST(EmpInfoFrame, ChangingActionsAskTheirRight) {
    FileFixture f;
    f.StoreBillList({{"基本信息", 601}});
    // Denied before the frame opens, so the rights already hold when its actions are first used.
    f.session.Context().GetAthrztnProvider().Deny(hrrAddEmp);
    f.session.Context().GetAthrztnProvider().Deny(hrrRemove);
    auto& frame = f.OpenOnDept();
    f.watcher.Ops.clear();
    // One warning for each of the two actions below.
    f.session.User().ExpectWarning("没有当前操作的权限。").ExpectWarning("没有当前操作的权限。");
    frame.Execute("增加");
    frame.Execute("调出人员(&O)");
    f.session.User().Verify();
    // The right is asked before the bill models are told, so a denied action leaves no operation
    // behind.
    EXPECT_TRUE(f.watcher.Ops.empty());
    EXPECT_EQ(frame.EditMode(), TK8HrEmpInfoFrame::femBrowse);
}

// 增加 in a department without employees, before the basic-information page
// is the one shown: the person is told what to do, nothing is started.
TEST(EmpInfoFrame, AddingWithoutTheBasicInformationPageSaysWhatToDo) {
    struct Case {
        std::vector<std::pair<const char*, int32_t>> Pages;
        int Shown;
        const char* Said;
    };
    // In order: no pages at all, a page other than 601, 601 present but another page in front, and
    // 601 in front. Only the last one starts the add.
    const Case cases[] = {
        {{}, 0, "要增加员工，请先点“设置”，把“人事基本信息”选入要显示的单据，再点“增加”。"},
        {{{"工作经历", 602}}, 0, "要增加员工，请先点“设置”，把“人事基本信息”选入要显示的单据，再点“增加”。"},
        {{{"基本信息", 601}, {"工作经历", 602}}, 1, "部门中还没有员工：请先选“人事基本信息”页，再点“增加”。"},
        {{{"基本信息", 601}}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Said ? c.Said : "the basic-information page");
        FileFixture f;
        // StoreBillList takes an initializer_list, which cannot be made from the case's vector, so
        // the list is stored by hand here.
        TEmplInfoBillItems list;
        for (const auto& [caption, number] : c.Pages) list.AddBill(caption, number);
        auto& store = f.session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(HrBillListInfoType, EmplInfoBillKind.OptionKey);
        item.SetObject(list);
        store.SaveItem(item);
        auto& frame = f.OpenOnDept("(0102)财务科");
        if (c.Shown > 0) {
            ASSERT_TRUE(frame.EmplInfoK8PageControl.SetActivePageIndex(c.Shown));
        }
        frame.UpdateActions();
        // The action stays enabled in every case; a disabled one could not tell the person what is
        // missing.
        ASSERT_TRUE(frame.AddQELUIAction.Enabled());
        f.watcher.Ops.clear();
        if (c.Said) f.session.User().ExpectHint(c.Said);
        frame.Execute("增加");
        f.session.User().Verify();
        EXPECT_EQ(frame.EditMode(), c.Said ? TK8HrEmpInfoFrame::femBrowse : TK8HrEmpInfoFrame::femAdding);
        // A hint and an operation exclude each other: either something was said and Ops is empty,
        // or nothing was said and the add reached the bill models.
        EXPECT_EQ(f.watcher.Ops.empty(), c.Said != nullptr);
    }
}

TEST(EmpInfoFrame, SavingANewEmployeeSetsItsCategoryAndTellsPayroll) {
    FileFixture f;
    f.StoreBillList({{"基本信息", 601}, {"工作经历", 602}});
    f.SetSync(true, false);
    // The watcher's save writes nothing, so the row a real save would leave is put in beforehand.
    // Its category 0 is what the frame has to replace.
    f.session.Database()->ExecScript(fmt::format(
        "insert into Hr_EmpBaseInfo (RwID, EmpGuid, BillTag, EmpName, DeptGuid, EmpStatusID) values (9, '{}', 601,"
        " '赵六', '{}', 0)",
        kNew, kDept));
    auto& frame = f.OpenOnDept();
    frame.Execute("增加");
    EXPECT_EQ(frame.EditMode(), TK8HrEmpInfoFrame::femAdding);
    // The watcher does not move to an editing state by itself. The test sets it, and UpdateActions
    // lets the frame take note before 保存 is used.
    f.watcher.State = 1;
    frame.UpdateActions();
    frame.Execute("保存");
    // 23 is the row of category 01, the one the list is limited to. Without it the new employee
    // would not appear in the list read again below.
    EXPECT_EQ(f.Scalar("select EmpStatusID from Hr_EmpBaseInfo where EmpGuid = '" + kNew + "'"), "23");
    ASSERT_EQ(f.watcher.Synced.size(), 1u);
    EXPECT_EQ(f.watcher.Synced[0].substr(0, 2), "0 ");
    EXPECT_EQ(frame.EditMode(), TK8HrEmpInfoFrame::femBrowse);
    // The list is read again: the new employee (order 0) has category 01 now, and is selected.
    EXPECT_EQ(FileFixture::Names(frame.lvEmp), (std::vector<std::string>{"赵六", "张三", "李四"}));
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 0);

    // On a detail bill: neither synchronised nor given a category.
    f.watcher.State = 0;
    // The frame takes note of the browsing state before the page is changed.
    frame.UpdateActions();
    ASSERT_TRUE(frame.EmplInfoK8PageControl.SetActivePageIndex(1));
    // Set back to 0, so that a category wrongly given on the detail bill would show.
    f.session.Database()->ExecScript("update Hr_EmpBaseInfo set EmpStatusID = 0 where RwID = 9");
    f.watcher.Synced.clear();
    frame.Execute("增加");
    f.watcher.State = 1;
    frame.UpdateActions();
    frame.Execute("保存");
    EXPECT_TRUE(f.watcher.Synced.empty());
    EXPECT_EQ(f.Scalar("select EmpStatusID from Hr_EmpBaseInfo where RwID = 9"), "0");

    // A refused save stops before anything else.
    f.watcher.Succeed = false;
    f.watcher.State = 0;
    frame.UpdateActions();
    // Page 0 is the one whose save was reported above. On page 1 Synced would stay empty in any
    // case.
    ASSERT_TRUE(frame.EmplInfoK8PageControl.SetActivePageIndex(0));
    f.watcher.State = 1;
    frame.UpdateActions();
    frame.Execute("保存");
    EXPECT_TRUE(f.watcher.Synced.empty());
}

TEST(EmpInfoFrame, DeletingTheFirstEmployeeReloadsTheDepartment) {
    FileFixture f;
    f.StoreBillList({{"基本信息", 601}});
    f.SetSync(true, false);
    auto& frame = f.OpenOnDept();
    // Both questions must be answered with yes, in this order. The second one names the selected
    // employee.
    f.session.User()
        .ExpectAsk("该删除不符合业务流程，如果是变动请选择相关变动操作，请确认。", true)
        .ExpectAsk("注意！如果删除此数据将会把数据库中职员〖张三〗的所有相关数据删除，你确认吗？", true);
    // Counted after opening, since selecting the department has already sent a query.
    const size_t queries = f.EmpQueries.size();
    frame.Execute("删除");
    f.session.User().Verify();
    ASSERT_EQ(f.watcher.Synced.size(), 1u);
    EXPECT_EQ(f.watcher.Synced[0].substr(0, 2), "2 ");
    EXPECT_EQ(f.EmpQueries.size(), queries + 1) << "no previous employee: the department is read again";
    // A "no" stops the deletion.
    f.session.User().ExpectAsk("该删除不符合业务流程，如果是变动请选择相关变动操作，请确认。", false);
    f.watcher.Ops.clear();
    frame.Execute("删除");
    f.session.User().Verify();
    EXPECT_TRUE(f.watcher.Ops.empty());
}

// The search starts after the selected row, wraps round at the end and ignores case. From Anna,
// 'a' goes to Alex in row 2; from there 'A' comes back to row 0. A letter without a match leaves
// the selection alone.
TEST(EmpInfoFrame, TypeAheadFindsTheNextNameOfTheLetter) {
    FileFixture f;
    auto& frame = f.OpenOnDept();
    // The loaded names are replaced by Latin ones, which a typed letter can match.
    frame.lvEmp.Items.clear();
    for (const char* name : {"Anna", "Bob", "Alex"}) frame.lvEmp.AddItem("人事科", {name});
    frame.lvEmp.SetItemIndex(0);
    frame.ListKeyDown(frame.lvEmp, 'a');
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 2);
    frame.ListKeyDown(frame.lvEmp, 'A');
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 0) << "from the top again";
    frame.ListKeyDown(frame.lvEmp, 'Z');
    EXPECT_EQ(frame.lvEmp.ItemIndex(), 0);
}

}  // namespace test_EmpInfoFrame
