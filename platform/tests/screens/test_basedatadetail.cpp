// The detail page of a base-data row reports a person's change of a bound
// control to FieldValueChanged, whose platform handling marks the page
// modified; loading the row into the controls reports nothing, and a frame
// may keep columns of its own from that handling.
#include <gtest/gtest.h>

#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/basedataframes.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scripteduser.h"

namespace test_basedatadetail {

using namespace platform;

namespace {

// A page with two hand-bound controls that logs the column ID of each reported change. A test can
// thus tell a change that was never reported from one that was reported but kept from the base
// class.
class TProbeDetail : public TFrmDetailsComplexBase {
public:
    TEdit EdtName{&tsBase, "EdtName"};
    TCheckBox CkbState{&tsBase, "CkbState", "启用"};
    std::vector<int16_t> Reported;
    void CustomizeFrame() override {
        TFrmDetailsComplexBase::CustomizeFrame();
        // Column 8 is the name and column 12 the enabled state; these IDs are what later turn up
        // in Reported.
        BaseDataBindColumnSet(EdtName, 8);
        BaseDataBindColumnSet(CkbState, 12);
    }
    // The enabled state is kept from the platform's handling.
    void FieldValueChanged(TControl& control, int16_t columnID) override {
        // Logged before the filter, so a click on the check box leaves 12 in Reported even though
        // the base class never hears of it and Modified stays false.
        Reported.push_back(columnID);
        if (columnID != 12) TFrmDetailsComplexBase::FieldValueChanged(control, columnID);
    }

protected:
    // The two columns are bound by hand in CustomizeFrame, so the page opts out of automatic
    // binding.
    bool AutoBindColumns() const override { return false; }
};

}  // namespace

TEST(BaseDataDetail, ChangesOfBoundControlsReachFieldValueChangedButLoadingDoesNot) {
    platform::testing::TTestSession session;
    auto row = TableLabelByID(tbl_Dept).CreateEmptyCacheItem();
    // The rest of the test writes and watches column 12, so it stops here if the table's row has
    // no such column.
    ASSERT_GE(row->IndexOfColumnID(12), 0);
    row->FieldByColumnID(8).SetAsString("办公室");
    row->FieldByColumnID(12).SetAsBoolean(true);
    TBaseDataEditAtom atom;
    // The atom takes a plain pointer while the local variable keeps ownership; row is declared
    // before page and therefore outlives it.
    atom.Row = row.get();
    TProbeDetail page;
    int nameChanges = 0;
    // Set before CustomizeFrame binds the control, so the binding has to work alongside a handler
    // that is already there.
    page.EdtName.OnChange = [&](TComponent&) { ++nameChanges; };  // the frame's own handler stays
    page.CreateNotify(&atom, 0);
    page.CustomizeFrame();
    // The row's value is already in the control, so the empty Reported below shows that loading
    // passed through without a report.
    EXPECT_EQ(page.EdtName.Text(), "办公室");
    EXPECT_TRUE(page.Reported.empty());
    EXPECT_FALSE(page.Modified);

    page.CkbState.UserClick();
    EXPECT_EQ(page.Reported, (std::vector<int16_t>{12}));
    EXPECT_FALSE(page.Modified) << "kept from the platform's handling";
    // Loading may already have fired OnChange, so only growth from this count is checked, not an
    // absolute number.
    const int before = nameChanges;
    page.EdtName.UserSetValue("财务处");
    EXPECT_EQ(page.Reported, (std::vector<int16_t>{12, 8}));
    EXPECT_TRUE(page.Modified);
    EXPECT_GT(nameChanges, before);

    // Reloading clears Modified, and Reported still holds just the two entries 12 and 8 from the
    // person's own changes.
    page.ReloadData();
    EXPECT_FALSE(page.Modified);
    EXPECT_EQ(page.Reported.size(), 2u) << "loading reports nothing";
    page.Finalize();
}


// The generic page of a goods item: what a person keeps, the unit chosen by
// its name or code, a flag as a check box; the code checked against the
// list's code structure and its parent.
TComponent* FindDeep(const TComponent& c, const std::string& name) {
    // Depth first: a child is compared, then its whole subtree is searched before the next
    // sibling. The starting component itself is not compared, and nullptr means no match.
    for (TComponent* k : c.Components()) {
        if (k->Name == name) return k;
        if (TComponent* found = FindDeep(*k, name)) return found;
    }
    return nullptr;
}

// Opens the generic page on a new goods row. Members are built in the order session, row, page and
// destroyed in reverse, so the row can rely on the session and the page never outlives its row;
// keep that order.
class GoodsPage {
public:
    GoodsPage() : row(TableLabelByID(tbl_Goods).CreateEmptyCacheItem()) {
        auto& db = *session.Database();
        // The unit combo box offers these two rows, and their RwID values 1 and 2 are what column
        // 33 of the goods row receives.
        db.Execute("insert into JC_JLDW (RwID, StdCode, StdName, Level) values (1, '01', '箱', -1), (2, '02', '个', -1)");
        db.Execute("insert into JC_WP (RwID, StdCode, StdName, Level) values (1, '01', '办公用品', -1)");
        // Two levels of two characters each, so a full code is 2 or 4 characters long. The stored
        // item 01 is the only parent available to the tests.
        session.Context().GetBaseDataProvider(tbl_Goods).SetCodeStructure("2|2");
        row->FieldByColumnID(1).SetAsInteger(9);
        TBaseDataEditAtom atom;
        atom.Row = row.get();
        atom.IsNew = true;
        page.CreateNotify(&atom, 0);
        page.CustomizeFrame();
    }
    // The destructor body runs before the members are destroyed, so the page is finalized while
    // its row and session still exist.
    ~GoodsPage() { page.Finalize(); }
    template <class T>
    T* Control(const char* name) {
        // Gives nullptr both when no control has the name and when the control is of another type,
        // so a test also checks the kind of control.
        return dynamic_cast<T*>(FindDeep(page, name));
    }

    platform::testing::TTestSession session;
    std::unique_ptr<TK8CacheItem> row;
    TFrmDetailsComplexBase page;
};

TEST(BaseDataDetail, TheGenericPageShowsWhatAPersonKeeps) {
    GoodsPage g;
    // The search is by exact name, so this covers only edits with the Edt prefix; flags and picked
    // values appear under Chk and Cmb.
    for (const char* hidden : {"EdtRwID", "EdtPrntCode", "EdtLevel", "EdtOrgID", "EdtObjID", "EdtOverDueTime",
                               "EdtRwVrsn", "EdtZTYear"})
        EXPECT_EQ(FindDeep(g.page, hidden), nullptr) << hidden;
    EXPECT_NE(g.Control<TEdit>("EdtStdCode"), nullptr);
    EXPECT_NE(g.Control<TCheckBox>("ChkHasBZQ"), nullptr) << "a flag is a check box";
    auto* unit = g.Control<TComboBox>("CmbJLDWID");
    ASSERT_NE(unit, nullptr) << "the unit is chosen from the units";
    ASSERT_EQ(unit->Count(), 2);
    EXPECT_EQ(unit->Items(0).Text, "箱");
}

TEST(BaseDataDetail, TheUnitIsTakenByItsNameOrCodeAndAnotherIsRefused) {
    GoodsPage g;
    auto* unit = g.Control<TComboBox>("CmbJLDWID");
    ASSERT_NE(unit, nullptr);
    unit->UserSetValue("箱");
    // The typed text becomes an ID only when the controls are stored: 箱 gives 1 here, and the code
    // 02 gives 2 below.
    g.page.StoreControlsToItem();
    EXPECT_EQ(g.row->FieldByColumnID(33).AsInteger(), 1);
    unit->UserSetValue("02");
    g.page.StoreControlsToItem();
    EXPECT_EQ(g.row->FieldByColumnID(33).AsInteger(), 2);
    // The control still holds the typed code 02; loading replaces it with the name found for ID 2.
    g.page.LoadItemToControls();
    EXPECT_EQ(unit->Text(), "个") << "shown by its name";
    unit->UserSetValue("盒");
    try {
        // The refusal comes from storing, not from typing, which is why UserSetValue stands
        // outside the try block.
        g.page.StoreControlsToItem();
        FAIL() << "refused";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "“计量单位”没有“盒”这一项；可选：箱、个。");
    }
}

// A unit's page: its nature, held by row ID with its code and name beside,
// is picked by name or code under the caption 单位性质 and fills that code and
// name; the IDs and the superior's GUID are not shown.
TEST(BaseDataDetail, AUnitsNatureIsPickedByNameAndFillsItsCodeAndName) {
    platform::testing::TTestSession session;
    session.Database()->Execute(
        "insert into Jc_IndustryType (RwID, StdCode, StdName) values (4, '04', '事业'), (5, '05', '行政')");
    auto row = TableLabelByID(tbl_OrgUnit).CreateEmptyCacheItem();
    TBaseDataEditAtom atom;
    atom.Row = row.get();
    atom.IsNew = true;
    TFrmDetailsComplexBase page;
    page.CreateNotify(&atom, 0);
    page.CustomizeFrame();
    for (const char* hidden : {"EdtOrgParent", "EdtIndustryTypeId", "EdtIndustryTypeCode", "EdtIndustryTypeName",
                               "EdtSecrecyLevelID", "EdtOrgGuid"})
        EXPECT_EQ(FindDeep(page, hidden), nullptr) << hidden;
    auto* nature = dynamic_cast<TComboBox*>(FindDeep(page, "CmbIndustryTypeId"));
    ASSERT_NE(nature, nullptr);
    EXPECT_EQ(nature->Caption(), "单位性质");
    ASSERT_EQ(nature->Count(), 2);
    const struct {
        const char* typed;
        int id;
        const char* code;
        const char* name;
    } cases[] = {{"行政", 5, "05", "行政"}, {"04", 4, "04", "事业"}, {"", 0, "", ""}};
    // One store must set the ID, code and name together. The blank case comes last, after filled
    // ones, so it proves that emptying the control clears all three columns rather than finding
    // them still empty.
    for (const auto& c : cases) {
        nature->UserSetValue(c.typed);
        page.StoreControlsToItem();
        EXPECT_EQ(row->FieldByName("IndustryTypeId").AsInteger(), c.id) << c.typed;
        EXPECT_EQ(row->FieldByName("IndustryTypeCode").AsString(), c.code) << c.typed;
        EXPECT_EQ(row->FieldByName("IndustryTypeName").AsString(), c.name) << c.typed;
    }
    // Puts ID 5 back after the blank case, giving the refused pick below a value it could wrongly
    // overwrite.
    nature->UserSetValue("行政");
    page.StoreControlsToItem();
    page.LoadItemToControls();
    EXPECT_EQ(nature->Text(), "行政") << "shown by its name";
    nature->UserSetValue("企业");
    try {
        page.StoreControlsToItem();
        FAIL() << "refused";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "“单位性质”没有“企业”这一项；可选：事业、行政。");
    }
    EXPECT_EQ(row->FieldByName("IndustryTypeId").AsInteger(), 5) << "the refused pick changes nothing";
    page.Finalize();
}

TEST(BaseDataDetail, ACodeFollowsTheCodeStructureAndHasItsParent) {
    struct Case {
        const char* Code;
        const char* Refusal;  // "" taken
    };
    // 0102 has its parent 01 and 03 is top level, needing none. 012 and 010203 have lengths 3 and
    // 6, which no level ends at. 0301 has a valid length but no stored 03.
    const Case cases[] = {
        {"0102", ""},
        {"03", ""},
        {"012", "编码“012”不符合编码结构 2-2：编码应为 2、4 位。"},
        {"010203", "编码“010203”不符合编码结构 2-2：编码应为 2、4 位。"},
        {"0301", "编码“0301”的上级编码“03”不存在，请先增加上级。"},
    };
    for (const auto& c : cases) {
        // A fresh page and database for each case, so nothing done for 03 can serve as a parent
        // for 0301.
        GoodsPage g;
        g.row->FieldByColumnID(6).SetAsString(c.Code);
        // An empty refusal string means the code is accepted; otherwise the hint has to be
        // announced before the check that shows it.
        if (*c.Refusal) g.session.User().ExpectHint(c.Refusal);
        EXPECT_EQ(g.page.CheckCodeStructure(), !*c.Refusal) << c.Code;
    }
}

TEST(BaseDataDetail, ALevelThePageDoesNotShowFollowsTheCode) {
    GoodsPage g;
    g.row->FieldByColumnID(6).SetAsString("0102");
    // The number is the depth and the minus sign marks a row without children: 0102 is at depth 2,
    // giving -2. The parent 01 was stored as -1 and is handed back because it now gains its first
    // child.
    TK8CacheItem* parent = g.page.DeriveLevel();
    EXPECT_EQ(g.row->FieldByColumnID(9).AsInteger(), -2) << "second level, nothing below";
    ASSERT_NE(parent, nullptr) << "01 had nothing below it until now";
    EXPECT_EQ(parent->FieldByColumnID(6).AsString(), "01");
}

}  // namespace test_basedatadetail
