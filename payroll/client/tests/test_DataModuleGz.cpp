// The payroll data module: categories, the current category, the field
// collections, the menu entry and the personnel synchronisation.
#include <gtest/gtest.h>

#include "GzFixture.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/data/cacheitem.h"
#include "platform/core/registry.h"
#include "platform/remote/service.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"

namespace test_DataModuleGz {

using namespace payroll_client;
using payroll_client::testkit::TGzFixture;
namespace pj = platform::payroll_jobs;

namespace {

// Drives the payroll data module through the dispatch: a test sends an atom, then reads the
// outcome from the module's getters, from a listener or from the last job the fake service
// received. Dm() comes before this, since it creates the module and joins it to the dispatch. Rows
// changed by SQL afterwards reach the getters through a refresh, so tests that edit tables send or
// call one. The last two tests check helpers that fill combo boxes, trees and list boxes. A
// missing category counts as 0 here, so it fails a comparison instead of being dereferenced.
int32_t GzLbIDOf(platform::TK8CacheItem* row) { return row ? row->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0; }

// A frame of the old category, as the payroll frames hear the change.
struct TGzCategoryListener : platform::TQELBase, platform::TQELFilterParticipant {
    int passedOn = 0;
    int32_t lbID = 0;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        d.Define<TGzSetCurrGzLbAtom>([this](platform::TQELFilterEvent& e, TGzSetCurrGzLbAtom& atom) {
            // The test sends its choice in mode 0, so counting mode 5 alone shows that the choice
            // was passed on, not merely that this listener heard the request.
            if (e.Mode != 5) return;
            ++passedOn;
            lbID = atom.Data.GzLbID;
        });
    }
};

}  // namespace

TEST(GzDataModule, FirstCategoryUntilTheUserChoosesAnotherWhichIsKept) {
    TGzFixture f;
    f.Dm();
    ASSERT_NE(GetGzLbList(), nullptr);
    EXPECT_EQ(GetGzLbList()->Count(), 2);
    EXPECT_EQ(GzLbIDOf(GetCurrGzLb()), 1);

    TGzCategoryListener frame;
    frame.RegisterObjFilter();
    TGzSetCurrGzLbAtom choose;
    choose.Data.GzLbID = 2;
    platform::DoFilterObject(choose, 0);
    EXPECT_EQ(frame.passedOn, 1);
    EXPECT_EQ(frame.lbID, 2);
    EXPECT_EQ(GzLbIDOf(GetCurrGzLb()), 2);
    // Category 1 has five started wage items and category 2 has one, so a count of 1 shows that
    // the pay-off fields were read again for the new category.
    ASSERT_EQ(GetPfFieldCollection()->Count(), 1);
    EXPECT_EQ(GetPfFieldCollection()->GetField(0).Data.Caption, "日工资");

    // A new module (the next session) starts with the stored choice.
    f.dm.reset();
    // dm is empty after the reset, so this builds and joins a second module over the same
    // database. The first row of the list is category 1; getting 2 shows that the choice outlived
    // the module object.
    f.Dm();
    EXPECT_EQ(GzLbIDOf(GetCurrGzLb()), 2);

    platform::TGzGetCurrGzLbAtom ask;
    EXPECT_TRUE(platform::DoFilterObject(ask, 1).Handled);
    EXPECT_EQ(ask.Data.GzLbName, "临时人员");
    EXPECT_EQ(ask.Data.GzPeriod, 2);
}

TEST(GzDataModule, DeletedStoredCategoryFallsBackToTheFirst) {
    TGzFixture f;
    auto& store = f.session.Context().GetAppOptInfoProvider();
    // Stored under the user's GUID before Dm() runs, because the module looks for the choice when
    // it starts. No category has the id 99.
    auto item = store.GetOrCreateItem(GzCurrLbInfoType, GzCurrLbKey, f.session.Context().GetCurrUserGUID());
    item.IntValue = 99;
    store.SaveItem(item);
    f.Dm();
    EXPECT_EQ(GzLbIDOf(GetCurrGzLb()), 1);

    f.session.Database()->Execute("delete from Gz_GzLB");
    // The delete went straight to the database, so the module has to be told. With no category
    // left the current one is null, yet the field collection is still an object, with no fields in
    // it.
    RefreshGzLbInfo();
    EXPECT_EQ(GetCurrGzLb(), nullptr);
    EXPECT_EQ(GetPfFieldCollection()->Count(), 0);
}

TEST(GzDataModule, FieldCollectionsFollowTheWageItemsAndTheEmployeeTable) {
    TGzFixture f;
    f.Dm();
    TFieldCollection& pf = *GetPfFieldCollection();
    ASSERT_EQ(pf.Count(), 5);
    struct Case {
        const char* Caption;
        bool CanEdit;
        bool UserVisible;
    };
    // 应发合计 is locked like 代扣税. 人数 is not, so its CanEdit is false for another reason: its DataType
    // is 4 where the amounts have 8. Both 应发合计 and 人数 have IsVisible 0 in the table and are still
    // visible to the user.
    const Case cases[] = {
        {"基本工资", true, true},
        {"代扣税", false, true},   // locked
        {"应发合计", false, true},  // always offered (column 33)
        {"人数", false, true},      // not an amount; always offered (column 4)
    };
    for (const auto& c : cases) {
        TFieldItem* field = pf.FieldByTitle(c.Caption);
        ASSERT_NE(field, nullptr) << c.Caption;
        EXPECT_EQ(field->Data.CanEdit, c.CanEdit) << c.Caption;
        EXPECT_EQ(field->Data.UserVisible, c.UserVisible) << c.Caption;
        EXPECT_EQ(field->Data.TableLabel, GzLabelSalaryDetail);
    }

    TFieldCollection& em = *GetEmFieldCollection();
    ASSERT_NE(em.FieldByName("EmployeeName"), nullptr);
    EXPECT_TRUE(em.FieldByName("EmployeeName")->Data.UserVisible);
    EXPECT_FALSE(em.FieldByName("RwID")->Data.UserVisible);  // a key column
    EXPECT_EQ(em.FieldByName("BMID")->Data.RefTableID, 66050);

    // The union: the pay-off fields, then the employee fields of other captions.
    TFieldCollection& all = *GetUnionFieldCollection();
    EXPECT_EQ(all.GetField(0).Data.Caption, "基本工资");
    // The plain sum holds because no employee field shares a caption with a pay-off field in this
    // data; a shared caption would be left out of the union and make it smaller.
    EXPECT_EQ(all.Count(), pf.Count() + em.Count());
    // Each caption in brackets is replaced by its field name, prefixed P. for a pay-off field and
    // E. for an employee field; the operator between them stays.
    EXPECT_EQ(TFormulaBase::DefaultPurse(&all, "[基本工资]+[员工姓名]"), "P.F1+E.EmployeeName");

    // The wage items change: the pay-off fields are read again.
    f.session.Database()->Execute("update Gz_FieldSet set IsStart = 0 where RwID = 2");
    // The atom is needed after the direct update. The union is checked as well as the pay-off
    // fields, since it must not keep a field that its source has dropped.
    TGzRefreshGzXmAtom refresh;
    platform::DoFilterObject(refresh, 0);
    EXPECT_EQ(GetPfFieldCollection()->FieldByTitle("奖金"), nullptr);
    EXPECT_EQ(GetUnionFieldCollection()->FieldByTitle("奖金"), nullptr);
}

TEST(GzDataModule, PersonnelChangesReachPayrollOnlyWhenAsked) {
    TGzFixture f;
    f.Dm();
    platform::TGzGetEmpInfoFromHrAtom atom;
    auto& d = atom.Data;
    d.ChangeKind = platform::ecModifiedEmployee;
    d.EmpCode = "0003";
    d.EmpGuids = "'{E3}'";
    d.EmpName = "王五";
    d.DeptID = 3;
    d.BankID = 7;
    d.BankAccount = "6222";
    d.IDCard = "110";
    d.SalaryStopFlag = true;

    // Two sends that must be ignored for different reasons: the right mode with the flag off, then
    // the flag on with the wrong mode. The count of 0 covers both, so either condition alone stops
    // the job.
    platform::DoFilterObject(atom, 0);  // the payroll flag is off
    d.SyncWithPayroll = true;
    platform::DoFilterObject(atom, 1);  // another mode
    EXPECT_EQ(f.service.Calls<pj::TGzEmpInfoFromHrJob>(), 0);

    platform::DoFilterObject(atom, 0);
    const auto& modified = f.service.LastSent<pj::TGzEmpInfoFromHrJob>(pj::jm_GzEmpFromHr_Modify).Data;
    // Nothing above sets a category on the atom; 1 is the module's current category.
    EXPECT_EQ(modified.GzLbID, 1);
    EXPECT_EQ(modified.EmployeeName, "王五");
    EXPECT_EQ(modified.DeptID, 3);
    EXPECT_TRUE(modified.SalaryStop);
    EXPECT_EQ(modified.BankID, 0);  // payroll keeps the bank data it holds
    EXPECT_EQ(modified.BankAccount, "");

    d.ChangeKind = platform::ecNewEmployee;
    platform::DoFilterObject(atom, 0);
    const auto& added = f.service.LastSent<pj::TGzEmpInfoFromHrJob>(pj::jm_GzEmpFromHr_New).Data;
    // The atom still holds the bank data that the modification left out; for a new employee it is
    // sent along.
    EXPECT_EQ(added.BankID, 7);
    EXPECT_EQ(added.BankAccount, "6222");

    d.ChangeKind = platform::ecDeletedEmployees;
    d.EmpGuids = "'{E1}','{E2}'";
    platform::DoFilterObject(atom, 0);
    const auto& deleted = f.service.LastSent<pj::TGzEmpInfoFromHrJob>(pj::jm_GzEmpFromHr_Delete).Data;
    EXPECT_EQ(deleted.EmpGuids, "'{E1}','{E2}'");
    // The atom still says 王五, but a deletion sends the list of GUIDs without the name, which would
    // fit none of the two employees.
    EXPECT_EQ(deleted.EmployeeName, "");

    // A failing service reaches the personnel screen.
    f.service.Fail<pj::TGzEmpInfoFromHrJob>(pj::jm_GzEmpFromHr_Delete, "删除失败");
    EXPECT_THROW(platform::DoFilterObject(atom, 0), platform::EQELException);
}

TEST(GzDataModule, TaxRateEntryOpensItsMaintenance) {
    TGzFixture f;
    f.Dm();
    auto entries = platform::CollectNavigation();
    const platform::TQELUINvgtRegFilterAtom::Entry* taxRate = nullptr;
    // taxRate points into entries, so entries is kept as a variable for as long as the pointer is
    // used.
    for (const auto& entry : entries)
        if (entry.Info.Caption == "工资税率") taxRate = &entry;
    ASSERT_NE(taxRate, nullptr);
    EXPECT_EQ(taxRate->Info.Group, "设置");
    EXPECT_EQ(taxRate->Info.FrameClassID, 66091);
    EXPECT_EQ(taxRate->Info.ServiceID, pj::GzServiceID);

    uint32_t asked = 0;
    struct TMaintainListener : platform::TQELBase, platform::TQELFilterParticipant {
        // A local struct cannot use the variables of the function around it, so the result goes
        // out through this pointer. It is set before RegisterObjFilter, so the handler does not
        // meet it unset.
        uint32_t* asked;
        void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
            d.Define<platform::TBaseDataMaintainAtom>(
                [this](platform::TQELFilterEvent& e, platform::TBaseDataMaintainAtom& atom) {
                    if (e.Mode == 1) *asked = atom.Data.TableID;
                    e.Handled = true;
                });
        }
    } listener;
    listener.asked = &asked;
    listener.RegisterObjFilter();
    EXPECT_TRUE(platform::NavigateTo(*taxRate));
    EXPECT_EQ(asked, 66091u);
}

// The console reaches every payroll screen through the module's menu, each
// under the caption its window shows, below the module's title.
TEST(GzDataModule, MenuListsEveryPayrollScreenUnderTheModuleTitle) {
    TGzFixture f;
    f.Dm();
    std::vector<std::string> captions;
    for (const auto& entry : platform::CollectNavigation()) {
        // The navigation covers other services too; without this check their entries would upset
        // the comparison below.
        if (entry.Info.ServiceID != pj::GzServiceID) continue;
        captions.push_back(entry.Info.Group + "/" + entry.Info.Caption);
        // The tax rate entry carries 66091, which the test above sees arrive as a table id for
        // base data maintenance, so no frame class is looked up for it.
        if (entry.Info.Caption == "工资税率") continue;
        EXPECT_FALSE(platform::FrameRegistry().NameOf(platform::ClassID(entry.Info.FrameClassID)).empty())
            << entry.Info.Caption;
    }
    // Compared as whole vectors, so the order of the menu is fixed here as well as its content. A
    // new payroll screen has to be added at its place.
    const std::vector<std::string> expected = {
        "设置/工资类别",         "设置/设置当前工资类别",   "设置/工资项目设置",       "设置/工资税率",
        "日常业务/员工信息录入", "日常业务/工资发放",       "日常业务/工资凭证",       "日常业务/月末结账",
        "日常业务/年末结账",     "日常业务/反月结",         "工资查询/工资发放表",     "工资查询/工资自定义汇总表",
        "工资查询/工资月度发放表", "工资查询/工资年度汇总表", "工资查询/工资部门汇总表", "工资查询/个人所得税",
        "工资查询/银行代发",     "工资查询/个人台帐"};
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(platform::ServiceCaption(pj::GzServiceID), "工资管理");
}

// Before the first wage category the screens that work on one say so in a
// notice and open nothing; the category list itself still opens.
TEST(GzDataModule, ScreensOfACategorySayThereIsNoneYetAndOpenNothing) {
    TGzFixture f;
    // Deleted before Dm(), so the module starts with an empty list and needs no refresh.
    f.session.Database()->ExecScript("delete from Gz_GzLB;");
    f.Dm();
    for (const char* caption : {"员工信息录入", "工资发放", "工资凭证"}) {
        const platform::TQELUINvgtRegFilterAtom::Entry* found = nullptr;
        const auto entries = platform::CollectNavigation();
        for (const auto& entry : entries)
            if (entry.Info.ServiceID == pj::GzServiceID && entry.Info.Caption == caption) found = &entry;
        ASSERT_NE(found, nullptr) << caption;
        f.session.User().ExpectHint("尚未设置工资类别，请先在“工资类别”中增加工资类别。");
        // The navigation counts as handled although no window opens; the notice is the answer.
        EXPECT_TRUE(platform::NavigateTo(*found)) << caption;
        f.session.User().Verify();
        EXPECT_TRUE(platform::GetFrameMgr().FrameWindows().empty()) << caption;
    }
}

TEST(GzCommFunc, YearsPeriodsAndTheDepartmentTree) {
    TGzFixture f;
    f.Dm();
    auto& first = *GetCurrGzLb();
    platform::TComboBox years;
    AddYearList(first, years);
    // Category 1 starts in period 7 of 2025 and stands at period 3 of 2026, so there are two
    // years, the newest first. In the starting year the periods run from 7 to the PeriodCount of
    // 12; in the current year the list ends at 3, which is also the one selected.
    ASSERT_EQ(years.Count(), 2);
    EXPECT_EQ(years.Text(), "2026");
    EXPECT_EQ(years.Items(1).Text, "2025");
    int from = 0, to = 0;
    GetPeriodRange(first, 2025, from, to);
    EXPECT_EQ(from, 7);
    EXPECT_EQ(to, 12);
    platform::TComboBox periods;
    AddPeriodList(first, 2026, periods);
    ASSERT_EQ(periods.Count(), 3);
    EXPECT_EQ(periods.Text(), "3");

    platform::TQELCollection depts;
    auto rs = f.session.Database()->Query("select * from JC_BM order by StdCode");
    platform::TableLabelByID(0x10202).LoadCacheItems(*rs, depts);
    platform::TTreeView tree;
    BuildBmInfosTree(depts, tree);
    ASSERT_NE(tree.FindNode("所有部门/01  办公室/0101  文秘组"), nullptr);
    EXPECT_NE(tree.FindNode("所有部门/02  财务处"), nullptr);
    // 办公室 has a department below it and 财务处 has none, which gives them different images.
    EXPECT_EQ(tree.FindNode("所有部门/01  办公室")->ImageIndex, 8);
    EXPECT_EQ(tree.FindNode("所有部门/02  财务处")->ImageIndex, 9);
}

TEST(GzCommFunc, FieldItemsMoveBetweenLists) {
    TFieldCollection fields;
    for (const char* caption : {"基本工资", "奖金", "姓名"}) fields.Add<TFieldItem>().Data.Caption = caption;
    platform::TListBox from, to;
    // Each entry carries a pointer to its field, so fields is declared before the boxes and
    // outlives them.
    for (int i = 0; i < fields.Count(); ++i) from.AddItem(fields.GetField(i).Data.Caption, &fields.GetField(i));
    from.SetItemIndex(2);
    MoveSingleItem(from, to);
    ASSERT_EQ(to.Items.size(), 1u);
    EXPECT_EQ(to.Items[0].Text, "姓名");
    EXPECT_EQ(from.ItemIndex(), 1);  // the last one left
    DestObjUpOrDown(from, -1);
    EXPECT_EQ(from.Items[0].Text, "奖金");
    EXPECT_EQ(from.ItemIndex(), 0);
    DestObjUpOrDown(from, -1);  // no index there: nothing moves
    EXPECT_EQ(from.Items[0].Text, "奖金");
    MoveAllItem(from, to);
    EXPECT_TRUE(from.Items.empty());
    EXPECT_EQ(to.Items.size(), 3u);
    // A trailing slash is added to a path but not to an empty text, which would otherwise turn
    // into "/".
    EXPECT_EQ(FormatPath("a/b"), "a/b/");
    EXPECT_EQ(FormatPath(""), "");
}

}  // namespace test_DataModuleGz
