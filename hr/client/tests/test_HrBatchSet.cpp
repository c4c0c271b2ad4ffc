// Batch-operation definitions: the column descriptors of a table (hidden and
// reference columns, the display column of a link group, the 87 rule, the
// related updates of employee basic information), one definition per table,
// link-group duplicates kept out of the modify list, orders growing past the
// highest, and a failed save reported without a refresh.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "HrOrgFixture.h"
#include "K8_Frame_HrBatchSet.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/framemgr.h"

namespace test_HrBatchSet {

using namespace hr_client;
using namespace hr_client::test;
namespace hj = platform::hr_jobs;

namespace {

// Repeated in the label below, and the value by which the tests ask for the columns of this table.
constexpr uint32_t kTestTable = 0x118F0;
constexpr platform::TQELTableLabelData kTestLabel = {"Hr_TestBatch", "测试批量表", kTestTable, 0, 0,
                                                     0x1276FF51, 0, platform::tkBill, 4, 0};
// Nine columns made to hit each rule. DeptID, DeptName and DeptCode share link group 1, EmpRef and
// EmpRefName share group 2, and the rest have group 0. The eighth value of a row is the column's
// own number, which comes back as DispColumnID; EmpRef refers to column 87 of the employee table,
// which is what the 87 rule looks at.
constexpr platform::TQELColumnLabelData kTestColumns[] = {
    {"RwID", "行ID", "", "", 0, 0, 0, 1, 0, 0, 0, platform::dtInteger, 0x1b, {}},
    {"BillCode", "编号", "''", "", 0, 0, 0, 6, 30, 0, 0, platform::dtString, 0x14, {}},
    {"Hidden", "隐藏", "0", "", 0, 0, 0, 7, 0, 0, 0, platform::dtInteger, 0x11, {}},
    {"DeptID", "部门ID", "0", "", platform::tbl_Dept, 1, 0, 30, 0, 0, 1, platform::dtInteger, 0x10, {}},
    {"DeptName", "部门", "''", "", platform::tbl_Dept, 8, 0, 31, 60, 0, 1, platform::dtString, 0x30, {}},
    {"DeptCode", "部门编码", "''", "", platform::tbl_Dept, 2, 0, 32, 30, 0, 1, platform::dtString, 0x30, {}},
    {"EmpRef", "员工", "''", "", hj::tbl_Hr_EmpBaseInfo, 87, 0, 33, 38, 0, 2, platform::dtGuidText, 0x10, {}},
    {"EmpRefName", "员工姓名", "''", "", hj::tbl_Hr_EmpBaseInfo, 20, 0, 34, 60, 0, 2, platform::dtString, 0x30, {}},
    {"Amount", "金额", "0", "", 0, 0, 0, 35, 0, 2, 0, platform::dtCurrency, 0x10, {}},
};
constexpr platform::TQELTableDef kTestTables[] = {{&kTestLabel, kTestColumns}};

struct BatchSetFixture : THrOrgFixture {
    // A member, so the test table is in the catalogue as soon as the fixture is built and before a
    // screen lists the tables.
    platform::TTableCatalogueRegistrar catalogue{kTestTables, 0, hj::HrServiceID};

    TK8FrmHrBatchSet& Open() {
        return dynamic_cast<TK8FrmHrBatchSet&>(
            *platform::GetFrameMgr().ShowFrame(nullptr, nullptr, TK8FrmHrBatchSet::K8ClassID, nullptr));
    }
    // Writes a definition straight to the store, without the screen. The table name serves as key,
    // all column descriptors become display fields and the modify list stays empty; for the test
    // table that makes 5 display fields.
    void Store(const std::string& key, const std::string& caption, int order, uint32_t tableID) {
        TBatchThingSet thing;
        thing.SetContext(&session.Context());
        thing.Table.TableID = int32_t(tableID);
        thing.Table.TableName = key;
        HrFetchFieldCollection(tableID, thing.DisplayFields);
        thing.SaveAs(key, caption, true, BatchThingInfoType, order);
    }
    // One text per stored definition, as key:caption:order, read from the option store and so
    // independent of what the screen shows.
    std::vector<std::string> Keys() {
        std::vector<std::string> out;
        for (const auto& item : session.Context().GetAppOptInfoProvider().ItemsOfType(BatchThingInfoType))
            out.push_back(fmt::format("{}:{}:{}", item.Key, item.Caption, item.IntValue));
        return out;
    }
    static std::vector<std::string> Texts(const platform::TListBox& lb) {
        std::vector<std::string> out;
        for (const auto& i : lb.Items) out.push_back(i.Text);
        return out;
    }
    // Clears the earlier selection first; a row left selected would be added along with the wanted
    // one.
    static void SelectSource(platform::TListView& lv, const std::string& caption) {
        for (auto& item : lv.Items) item.Selected = false;
        lv.SetItemIndex(lv.FindItem(caption));
    }
};

}  // namespace

TEST(HrBatchSet, ColumnDescriptors) {
    BatchSetFixture f;
    TFieldCollection fields;
    HrFetchFieldCollection(kTestTable, fields);
    std::vector<std::string> rows;
    for (int i = 0; i < fields.Count(); ++i) {
        // Name and caption are those of the column shown, while the display column and its number
        // are those of the column written.
        const auto& d = fields.GetField(i).Data;
        rows.push_back(fmt::format("{} {} {} {} {}", d.Name, d.Caption, d.DispColumnName, d.DispColumnID, d.CanEdit));
    }
    // Nine columns give five descriptors: RwID, Hidden and the reference columns DeptID and EmpRef
    // have none of their own. DeptName and DeptCode both lead to DeptID, number 30; EmpRefName
    // leads to EmpRef and cannot be edited; BillCode and Amount lead to themselves.
    EXPECT_EQ(rows, (std::vector<std::string>{"BillCode 编号 BillCode 6 true", "DeptName 部门 DeptID 30 true",
                                              "DeptCode 部门编码 DeptID 30 true", "EmpRefName 员工姓名 EmpRef 33 false",
                                              "Amount 金额 Amount 35 true"}));
    EXPECT_EQ(fields.GetField(0).Data.TableName, "Hr_TestBatch");
    EXPECT_FALSE(fields.GetField(4).Data.RelatedUpdate);

    HrFetchFieldCollection(hj::tbl_Hr_EmpBaseInfo, fields);
    std::vector<std::string> related;
    for (int i = 0; i < fields.Count(); ++i)
        if (fields.GetField(i).Data.RelatedUpdate) {
            related.push_back(fields.GetField(i).Data.Name);
            EXPECT_EQ(fields.GetField(i).Data.RelatedTables, "Hr_EmpWorkExperience,Hr_EmpManoeuvre");
        }
    // Of the employee columns just these two carry related updates, and each names the same two
    // tables.
    EXPECT_EQ(related, (std::vector<std::string>{"JoinTime", "DeptName"}));
}

TEST(HrBatchSet, AddingADefinition) {
    BatchSetFixture f;
    // The orders have a gap on purpose: after 1, 2 and 5 the highest plus one is 6, while counting
    // the definitions would give 4.
    f.Store("Hr_EmpBaseInfo", "人员信息", 1, hj::tbl_Hr_EmpBaseInfo);
    f.Store("Hr_EmpWorkExperience", "工作经历", 2, hj::tbl_Hr_EmpWorkExperience);
    f.Store("Hr_Empenducation", "教育", 5, hj::tbl_Hr_Empenducation);
    auto& frame = f.Open();
    EXPECT_EQ(frame.cbBatch.Count(), 3);
    // The definition with the lowest order is chosen on opening, and its table is shown but cannot
    // be changed while browsing.
    EXPECT_EQ(frame.cbBatch.Text(), "人员信息");
    EXPECT_EQ(frame.cbTable.Text(), "人事基本信息");
    EXPECT_FALSE(frame.cbTable.Enabled());

    // Adding swaps the list of definitions for a name edit.
    frame.DoAdd();
    EXPECT_EQ(frame.Status(), bsAdd);
    EXPECT_TRUE(frame.edName.Visible());
    EXPECT_FALSE(frame.cbBatch.Visible());
    // A table already defined cannot be chosen.
    EXPECT_EQ(frame.cbTable.IndexOf("人事基本信息"), -1);
    EXPECT_EQ(frame.cbTable.IndexOf("工作经历"), -1);
    const int test = frame.cbTable.IndexOf("测试批量表");
    // Asserted, because the index is passed on to ChooseTable.
    ASSERT_GE(test, 0);
    frame.ChooseTable(test);
    EXPECT_EQ(frame.lvDispSource.Items.size(), 5u);

    // Saving needs display fields and a name.
    f.session.User().ExpectHint("显示字段不能为空!");
    // The name is empty too at this point, so the hint shows that the display fields are checked
    // first.
    EXPECT_FALSE(frame.SaveBatchThings());
    f.SelectSource(frame.lvDispSource, "编号");
    frame.AddToDisplay(false);
    frame.AddToDisplay(false);  // no second copy
    f.SelectSource(frame.lvDispSource, "金额");
    frame.AddToDisplay(false);
    EXPECT_EQ(f.Texts(frame.lbDisplay), (std::vector<std::string>{"编号", "金额"}));
    // The modify list: one column per link group, never the one refused by the 87 rule.
    for (const char* c : {"部门", "部门编码", "员工姓名", "金额"}) {
        // Four tries leave two entries: 部门编码 writes the same DeptID as 部门 and is dropped, and 员工姓名
        // is not editable.
        f.SelectSource(frame.lvModSource, c);
        frame.AddToModify(false);
    }
    EXPECT_EQ(f.Texts(frame.lbModify), (std::vector<std::string>{"部门", "金额"}));
    // Adding all brings in only 编号, and it lands at the front: the list follows the order of the
    // source, not the order of adding. 部门编码 stays out because its link group is already taken.
    frame.AddToModify(true);
    EXPECT_EQ(f.Texts(frame.lbModify), (std::vector<std::string>{"编号", "部门", "金额"}));
    frame.lbModify.SetItemIndex(2);
    // The false picks the modify list and -1 moves the entry up one place, so 金额 goes from index 2
    // to 1 and 部门 takes its place.
    frame.MoveEntry(false, -1);
    EXPECT_EQ(f.Texts(frame.lbModify), (std::vector<std::string>{"编号", "金额", "部门"}));
    frame.lbModify.SetItemIndex(2);
    // Index 2 no longer exists after the removal, so the selection goes to 1, the new last entry.
    frame.RemoveFrom(false, false);  // the last: the selection moves up
    EXPECT_EQ(frame.lbModify.ItemIndex(), 1);
    EXPECT_EQ(frame.Status(), bsAdd);

    // The display fields are filled by now, so the missing name is the next thing refused.
    f.session.User().ExpectHint("批量操作名称不能为空!");
    EXPECT_FALSE(frame.SaveBatchThings());
    // The blanks around the name are cut off before it is stored, as the list shows afterwards.
    frame.edName.SetText("  金额调整 ");
    EXPECT_TRUE(frame.SaveBatchThings());
    EXPECT_EQ(frame.Status(), bsBrowse);
    EXPECT_EQ(frame.cbBatch.Text(), "金额调整");
    EXPECT_TRUE(frame.cbBatch.Visible());
    // Orders 1, 2 and 5: the new one is 6.
    EXPECT_EQ(f.Keys(), (std::vector<std::string>{"Hr_EmpBaseInfo:人员信息:1", "Hr_EmpWorkExperience:工作经历:2",
                                                  "Hr_Empenducation:教育:5", "Hr_TestBatch:金额调整:6"}));
    // Loaded into a fresh object, so the counts come from the store. 编号 and 金额 are the two modify
    // fields, and Amount at index 1 shows that the order set on the screen was kept.
    TBatchThingSet stored;
    stored.SetContext(&f.session.Context());
    stored.LoadAs("Hr_TestBatch", BatchThingInfoType);
    EXPECT_EQ(stored.Table.TableID, int32_t(kTestTable));
    EXPECT_EQ(stored.DisplayFields.Count(), 2);
    EXPECT_EQ(stored.ModifyFields.Count(), 2);
    EXPECT_EQ(stored.ModifyFields.GetField(1).Data.DispColumnName, "Amount");
    f.session.User().Verify();
}

TEST(HrBatchSet, ChangingDeletingAndAFailedSave) {
    BatchSetFixture f;
    f.Store("Hr_EmpBaseInfo", "人员信息", 1, hj::tbl_Hr_EmpBaseInfo);
    f.Store("Hr_TestBatch", "测试", 2, kTestTable);
    auto& frame = f.Open();
    // The employee definition has order 1 and is therefore the one chosen on opening. It is
    // refused without a question, and nothing is deleted.
    f.session.User().ExpectHint("人员基本信息不允许删除!");
    frame.DoDelete();

    frame.ChooseDefinition(1);
    EXPECT_EQ(frame.cbTable.Text(), "测试批量表");
    frame.lbDisplay.SetItemIndex(0);
    // The true picks the display list; its 5 fields become 4, and the removal alone switches the
    // screen to modifying.
    frame.RemoveFrom(true, false);
    EXPECT_EQ(frame.Status(), bsModify);
    EXPECT_TRUE(frame.Changed());

    // The store refuses: the message, the screen keeps the change, nothing refreshed.
    f.session.Database()->ExecScript("alter table jc_sysoptinfo rename to jc_sysoptinfo_away");
    // The table was renamed so that the update itself fails. The message names the definition and
    // carries the database error with the statement.
    f.session.User().ExpectError(
        "批处理功能“测试”保存失败：数据库操作失败：no such table: jc_sysoptinfo\nSQL: update jc_sysoptinfo set InfoType = ?, "
        "StdCode = ?, UserID = ?, StdName = ?, Remark = ?, TextValue = ?, IntValue = ?, BlobValue = ?, UserName = ?, "
        "ModifyTime = ?, State = 1 where RwID = ?");
    EXPECT_FALSE(frame.SaveBatchThings());
    EXPECT_EQ(frame.Status(), bsModify);
    // Still 4 fields: after the failure the screen was not loaded again from the store.
    EXPECT_EQ(frame.lbDisplay.Items.size(), 4u);
    // The table has to be back before the next steps, which load and delete definitions.
    f.session.Database()->ExecScript("alter table jc_sysoptinfo_away rename to jc_sysoptinfo");

    // Choosing another definition asks; no drops the change.
    f.session.User().ExpectAsk("数据已经变动,是否保存?", false);
    // Going to the other definition and back loads the stored one again, so the removed field
    // returns and the count is 5.
    frame.ChooseDefinition(0);
    EXPECT_EQ(frame.Status(), bsBrowse);
    frame.ChooseDefinition(1);
    EXPECT_EQ(frame.lbDisplay.Items.size(), 5u);

    // Unlike the employee definition, this one may go once the user agrees; the store and the list
    // on the screen each keep one entry.
    f.session.User().ExpectAsk("确实要删除\"测试\"吗?", true);
    frame.DoDelete();
    EXPECT_EQ(f.Keys(), (std::vector<std::string>{"Hr_EmpBaseInfo:人员信息:1"}));
    EXPECT_EQ(frame.cbBatch.Count(), 1);
    // A single check at the end covers the replies queued through the whole test: the hint, the
    // error and both questions.
    f.session.User().Verify();
}

}  // namespace test_HrBatchSet
