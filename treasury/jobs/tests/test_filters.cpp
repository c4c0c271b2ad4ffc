// The shared filter objects: their Assign rules, defaults and small
// operations, the persisted layout option, and dispatch by class.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Util_BMYS_Filter.h"
#include "K8_Util_FWHF_Filter.h"
#include "K8_Util_SelectRowBase_Filter.h"
#include "platform/core/filter.h"
#include "platform/core/registry.h"

namespace treasury_jobs::test_filters {
namespace {

// The sample login unit.
void Fill(TOrgInfoFilter& org) {
    // The Assign test reads back exactly these six values. The two flags are set to opposite
    // values, so an assignment that mixed them up would be noticed.
    org.OrgID = 12;
    org.OrgName = "财政局";
    org.OrgCode = "140";
    org.OrgLevel = 1;
    org.IsDetailOrg = false;
    org.IsTopOrg = true;
}

TEST(OrgInfoFilter, AssignCopiesAllSixFieldsFromItsOwnClassOnly) {
    TOrgInfoFilter source;
    Fill(source);
    TOrgInfoFilter target;
    target.Assign(source);
    EXPECT_EQ(target.OrgID, 12);
    EXPECT_EQ(target.OrgName, "财政局");
    EXPECT_EQ(target.OrgCode, "140");
    EXPECT_EQ(target.OrgLevel, 1);
    EXPECT_FALSE(target.IsDetailOrg);
    EXPECT_TRUE(target.IsTopOrg);

    TChildOrgInfoFilter children;
    children.AddChildOrg(5);
    target.Assign(children);  // another class: the inherited assignment copies nothing
    // Still 12, so a source of another class neither overwrites the fields nor resets them.
    EXPECT_EQ(target.OrgID, 12);
    EXPECT_EQ(target.OrgName, "财政局");
}

TEST(ChildOrgInfoFilter, AddsAnswersLengthAndAssignsFromItsOwnClassOnly) {
    TChildOrgInfoFilter f;
    // The return value is the new number of units, 1 and then 2, not the position of the added
    // one.
    EXPECT_EQ(f.AddChildOrg(7), 1);
    EXPECT_EQ(f.AddChildOrg(8), 2);
    EXPECT_TRUE(f.OrgIDExist(8));
    EXPECT_FALSE(f.OrgIDExist(9));

    TChildOrgInfoFilter other;
    other.AddChildOrg(1);
    f.Assign(other);
    // Assign replaces the list and does not append to it: 7 and 8 are gone.
    EXPECT_EQ(f.ChildOrgs, std::vector<int32_t>{1});

    TOrgInfoFilter org;
    Fill(org);
    f.Assign(org);
    EXPECT_EQ(f.ChildOrgs, std::vector<int32_t>{1});
}

// Three sources are tried in turn on the same filter, so each block starts from the state the one
// before it left: ChildOrgs stays {21} through the first two and changes with the third.
TEST(YSLRFilter, AssignTakesOnlyTheChildUnitsOfAChildOrgFilter) {
    TYSLRFilter f;
    f.OrgID = 3;
    f.Year = 2024;
    f.BillState = "01";
    EXPECT_EQ(f.AddChildOrg(21), 1);
    EXPECT_EQ(f.AddSelectOrg(31), 1);
    EXPECT_EQ(f.AddSelectOrg(32), 2);

    TOrgInfoFilter org;
    Fill(org);
    f.Assign(org);  // an organisation filter leaves it unchanged
    EXPECT_EQ(f.OrgID, 3);
    EXPECT_EQ(f.ChildOrgs, std::vector<int32_t>{21});

    TYSLRFilter other;
    other.OrgID = 99;
    other.AddChildOrg(1);
    // Unlike TOrgInfoFilter and TChildOrgInfoFilter, this class does not copy from its own kind
    // either, so Assign cannot be used to duplicate an entry filter: OrgID stays 3 and does not
    // become 99.
    f.Assign(other);  // another entry filter changes nothing either
    EXPECT_EQ(f.OrgID, 3);
    EXPECT_EQ(f.ChildOrgs, std::vector<int32_t>{21});

    TChildOrgInfoFilter children;
    children.AddChildOrg(41);
    children.AddChildOrg(42);
    f.Assign(children);
    EXPECT_EQ(f.ChildOrgs, (std::vector<int32_t>{41, 42}));
    EXPECT_EQ(f.SelectOrgs, (std::vector<int32_t>{31, 32}));
    EXPECT_EQ(f.Year, 2024);
    EXPECT_TRUE(f.OrgIDExist(42));
    // The lookup searches ChildOrgs alone; 31 is present in SelectOrgs and is still not found.
    EXPECT_FALSE(f.OrgIDExist(31));

    f.ClearChildOrg();
    f.ClearSelectOrg();
    EXPECT_TRUE(f.ChildOrgs.empty());
    EXPECT_TRUE(f.SelectOrgs.empty());
}

TEST(YSLRFilter, KeepsTheCallersUnitListByReference) {
    std::vector<std::string> units{"1", "2"};
    TYSLRFilter f;
    EXPECT_EQ(f.SelectedUnitIDs, nullptr);
    // Stores the pointer, not the list, so the vector must live as long as the filter uses it. The
    // "3" added afterwards is therefore visible through the filter, which sees three entries.
    f.SetSelectedUnitIDs(&units);
    units.push_back("3");
    ASSERT_NE(f.SelectedUnitIDs, nullptr);
    EXPECT_EQ(f.SelectedUnitIDs->size(), 3u);
    f.SetGetStdName("财政局");
    f.SetGetSelStdCode("140");
    EXPECT_EQ(f.GetStdName, "财政局");
    EXPECT_EQ(f.GetSelStdCode, "140");
}

TEST(SelectRowBaseFilter, StartsWithItsDefaultsAndCollectsSelectedRows) {
    TSelectRowBaseFilter f;
    EXPECT_TRUE(f.ColumnOption);
    EXPECT_TRUE(f.DblClickSelect);
    EXPECT_EQ(f.SelectColor, 0xDDDDDD);
    EXPECT_EQ(f.SelectType, stSingle);
    EXPECT_EQ(f.FilterType, ftSQL);
    EXPECT_TRUE(f.Columns.empty());
    EXPECT_TRUE(f.ColumnCaptions.empty());
    // The class has an ID but no entry in the base registry, so it cannot be looked up there by
    // that ID.
    EXPECT_EQ(f.DefineClassID(), 0x13220060u);
    EXPECT_FALSE(platform::BaseRegistry().Contains(0x13220060u));

    // Returns the position of the added row, starting at 0, where AddChildOrg and AddSelectOrg
    // return the count.
    EXPECT_EQ(f.AddSelectedRows(501), 0);
    EXPECT_EQ(f.AddSelectedRows(502), 1);
    f.ClearSelectedRows();
    EXPECT_TRUE(f.SelectedRows.empty());

    // A built-in text stands in until ErrorMsg is set.
    EXPECT_EQ(f.SelectErrorMsg(), "请正确选择！");
    f.ErrorMsg = "请选择一个拆分项目！";
    EXPECT_EQ(f.SelectErrorMsg(), "请选择一个拆分项目！");
}

TEST(SelectRowBaseFilter, FilterSQLComesFromTheCallbackOrIsEmpty) {
    TSelectRowBaseFilter f;
    // With no callback the result is empty text and not an error, so callers can ask without
    // checking first. The callback receives the table alias and puts it before the column: "t"
    // gives "t.OrgID=5".
    EXPECT_EQ(f.GetFilterSQL("a"), "");
    f.OnGetFilterSQL = [](const std::string& alias) { return alias + ".OrgID=5"; };
    EXPECT_EQ(f.GetFilterSQL("t"), "t.OrgID=5");
}

TEST(YSBaseFrmSysOption, KeepsItsIntegersAndTextsThroughSaveAndLoad) {
    TYSBaseFrmSysOption option;
    option.Data.LeftPanelWidth = 240;
    option.Data.OrgPanelHeight = 180;
    option.Data.ListCol1Width = 90;
    option.Data.ListCol2Width = 300;
    option.Data.Text2 = "布局";
    option.Data.Int12 = 4;

    const std::string hex = platform::SaveObjectToHexStr(option);
    // Loading into a fresh object means that values left over from the saved one cannot make the
    // checks pass.
    TYSBaseFrmSysOption back;
    platform::LoadObjectFromHexStr(hex, back);
    EXPECT_EQ(back.Data.LeftPanelWidth, 240);
    EXPECT_EQ(back.Data.OrgPanelHeight, 180);
    EXPECT_EQ(back.Data.ListCol1Width, 90);
    EXPECT_EQ(back.Data.ListCol2Width, 300);
    EXPECT_EQ(back.Data.Text2, "布局");
    EXPECT_EQ(back.Data.Int12, 4);
    EXPECT_EQ(back.DefineClassID(), 0x13200018u);
    // Loading worked without a registry entry because the caller supplies the object to be filled.
    EXPECT_FALSE(platform::BaseRegistry().Contains(0x13200018u));
}

// A model answering the budget bill notice only for its bill format, and a
// data module answering the organisation question.
class Answerer : public platform::TQELFilterParticipant {
public:
    // Each Define ties a handler to the filter class in its second parameter. The three classes
    // differ, so a filter reaches one handler here, and a class not named here gets no answer from
    // this model.
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &Answerer::OnOrg);
        d.Define(this, &Answerer::OnBillOp);
        d.Define(this, &Answerer::OnFWHF);
    }
    // Answers in any mode. Setting Handled is what makes DoFilterObject return true.
    void OnOrg(platform::TQELFilterEvent& e, TOrgInfoFilter& f) {
        Fill(f);
        e.Handled = true;
    }
    void OnBillOp(platform::TQELFilterEvent& e, TYSLRBillOpNotifyFilter& f) {
        // Returning early leaves Handled unset, so the question stays open for others. Mode is the
        // number passed to DoFilterObject.
        if (e.Mode != 5 || f.BillFormatID != 77) return;
        if (f.OpType == eibotSave) f.BillRwID = 1001;
        // Hands out a pointer to the model's own grid, which is valid only while the model exists.
        if (f.OpType == eibotGetData) f.Data = &grid;
        f.Succeed = true;
        e.Handled = true;
    }
    void OnFWHF(platform::TQELFilterEvent& e, TFWHFBillOpNotifyFilter& f) {
        if (f.OpType != fbotQuery) return;
        f.LockAtCurCol = true;
        f.DataValid = true;
        e.Handled = true;
    }
    std::vector<int> grid{1, 2, 3};
};

TEST(FilterAtoms, AreAnsweredByTheirClassThroughTheDispatch) {
    Answerer model;
    // DoFilterObject is given the filter and a mode but no model, so it reaches this one only
    // through the registration.
    model.RegisterObjFilter();

    TOrgInfoFilter org;
    EXPECT_TRUE(platform::DoFilterObject(org, 3));
    EXPECT_EQ(org.OrgCode, "140");

    TYSLRBillOpNotifyFilter op;
    op.OpType = eibotSave;
    op.BillFormatID = 12;  // another format: nobody answers
    EXPECT_FALSE(platform::DoFilterObject(op, 5));
    EXPECT_FALSE(op.Succeed);
    op.BillFormatID = 77;
    EXPECT_TRUE(platform::DoFilterObject(op, 5));
    EXPECT_EQ(op.BillRwID, 1001);
    op.OpType = eibotGetData;
    platform::DoFilterObject(op, 5);
    // The cast must name the exact stored type, std::vector<int>*, or it throws std::bad_any_cast.
    // Comparing addresses shows that the grid itself was passed and not a copy.
    EXPECT_EQ(std::any_cast<std::vector<int>*>(op.Data), &model.grid);

    TFWHFBillOpNotifyFilter fw;
    fw.OpType = fbotQuery;
    EXPECT_TRUE(platform::DoFilterObject(fw, 5));
    EXPECT_TRUE(fw.LockAtCurCol);
    EXPECT_TRUE(fw.DataValid);
    // OnFWHF does not touch this field, so it keeps its initial value.
    EXPECT_FALSE(fw.CanOptRow);

    TOpenFWHFFilter open;  // nobody declared it
    EXPECT_FALSE(platform::DoFilterObject(open, 6));
    EXPECT_FALSE(open.ForceOpen);
}

}  // namespace
}  // namespace treasury_jobs
