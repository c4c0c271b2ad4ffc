// The grouped selection filter: single and one-owner rules, layout
// answers, ReleaseAll and Assign; the frame-parameter objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_XMZJ_Filter.h"
#include "XMZJTestTables.h"
#include "platform/core/errors.h"

namespace test_Filters {

using namespace projfund_jobs;
using platform::EQELException;
using xmzjtest::OwnedRow;

namespace {

// Drives the selection filters the way a dialog would: rows of the test catalogue go in through
// Add, SelectDataIsOK judges the whole list, and the layout questions are answered column by
// column without any rows. The one-owner rule reads column 32 of the rows, so that column alone
// decides the outcome. The fixture's registered tables must exist before a row or a table label is
// asked for. The later tests cover what leaves a filter again: rows through ReleaseAll, and
// settings through Assign, which takes them only from a matching class.
class XMZJFilterTest : public ::testing::Test {
protected:
    xmzjtest::XMZJTables tables_;

    static void AddOwners(TXMZJFilter& filter, const std::vector<int32_t>& owners) {
        // The base filter has TableID 0, and a row cannot be made without a table, so tbl_PactRoll
        // stands in for it. Rows are appended to those already held: two calls with {1} leave two
        // rows.
        const uint32_t table = filter.Data.TableID ? uint32_t(filter.Data.TableID) : tbl_PactRoll;
        for (int32_t owner : owners) filter.Add(OwnedRow(table, owner));
    }
};

// The order of Owners matters, because the rule is not symmetrical: {0, 5, 5} passes while {5, 0}
// does not.
struct OwnerCase {
    std::vector<int32_t> Owners;
    bool Passes;
};

TEST_F(XMZJFilterTest, SingleSelectRefusesMoreThanOneRow) {
    TXMZJFilter filter;
    filter.Data.SingleSelect = true;
    std::string message = "untouched";
    EXPECT_TRUE(filter.SelectDataIsOK(message));  // none
    AddOwners(filter, {1});
    EXPECT_TRUE(filter.SelectDataIsOK(message));
    EXPECT_EQ(message, "untouched");
    // The second row has the same owner as the first, so only the number of rows can cause the
    // refusal.
    AddOwners(filter, {1});
    EXPECT_FALSE(filter.SelectDataIsOK(message));
    EXPECT_EQ(message, "只能选择一条数据，请重新选择!");
    // The flag is read at each check, so the same two rows pass as soon as it is off.
    filter.Data.SingleSelect = false;
    EXPECT_TRUE(filter.SelectDataIsOK(message));
}

TEST_F(XMZJFilterTest, ContractTermsMustBelongToOneMainContract) {
    // The first owner other than 0 becomes the one the later rows must match. In {0, 0, 5} the
    // zeros set nothing and 5 is taken; in {5, 0} the 5 is already set, so the 0 differs and
    // fails. {-1, -1, 3} fails because -1 counts as a real owner. {5, 6, 5} shows that a later
    // match does not make up for an earlier difference.
    const OwnerCase cases[] = {
        {{}, true},        {{5}, true},          {{5, 5}, true},        {{5, 5, 6}, false},
        {{0, 0, 5}, true}, {{0, 5, 5}, true},    {{5, 0}, false},       {{5, 6, 5}, false},
        {{0}, true},       {{5, 5, 5, 5}, true}, {{-1, -1, 3}, false},
    };
    for (const OwnerCase& c : cases) {
        // A fresh filter for each case, since rows would otherwise pile up from one case to the
        // next.
        TXMZJPactRollFilter filter;
        AddOwners(filter, c.Owners);
        std::string message;
        EXPECT_EQ(filter.SelectDataIsOK(message), c.Passes) << ::testing::PrintToString(c.Owners);
        // The message starts empty, so "" on a passing case also shows that success writes
        // nothing.
        EXPECT_EQ(message, c.Passes ? "" : "只能选择同一张主合同的多种付款类型，请重新选择")
            << ::testing::PrintToString(c.Owners);
    }
}

TEST_F(XMZJFilterTest, RequestLinesMustBelongToOneRequest) {
    TXMZJProjReqFilter filter;
    AddOwners(filter, {3, 3});
    std::string message;
    EXPECT_TRUE(filter.SelectDataIsOK(message));
    // The list is now {3, 3, 4}: one foreign row at the end is enough to refuse it all.
    AddOwners(filter, {4});
    EXPECT_FALSE(filter.SelectDataIsOK(message));
    EXPECT_EQ(message, "只能选择同一张请款单的多种付款类型，请重新选择");
}

TEST_F(XMZJFilterTest, MembersCheckTheSingleRuleFirst) {
    TXMZJPactRollFilter filter;
    filter.Data.SingleSelect = true;
    // Owners 5 and 6 break the single-row rule and the one-owner rule at once, so the text of the
    // message tells which rule was tried first.
    AddOwners(filter, {5, 6});
    std::string message;
    EXPECT_FALSE(filter.SelectDataIsOK(message));
    EXPECT_EQ(message, "只能选择一条数据，请重新选择!");
}

TEST_F(XMZJFilterTest, MembersSetTheirTableAndFlags) {
    TXMZJPactRollFilter pact;
    // The literal number pins the table identifier; a comparison with tbl_PactRoll would still
    // pass if the constant and the filter changed together.
    EXPECT_EQ(pact.Data.TableID, 70438);
    EXPECT_FALSE(pact.Data.SingleSelect);
    EXPECT_TRUE(pact.Data.StartFolded);
    EXPECT_TRUE(pact.Data.Foldable);
    EXPECT_FALSE(pact.Data.Silent);
    TXMZJProjReqFilter req;
    EXPECT_EQ(req.Data.TableID, 70439);
    EXPECT_FALSE(req.Data.StartFolded);
    EXPECT_TRUE(req.Data.Foldable);
}

// Shown and summed columns over every column of the member's table.
TEST_F(XMZJFilterTest, LayoutAnswersOfTheMembers) {
    TXMZJPactRollFilter pact;
    TXMZJProjReqFilter req;
    TXMZJFilter base;
    // A gathered column goes to addedUp when the filter sets addUp, and to taken when it leaves
    // addUp false.
    std::vector<int> pactShown, reqShown, addedUp, taken;
    for (const auto& column : platform::TableLabelByID(tbl_PactRoll).GetColumns()) {
        if (pact.CheckColumnVisibled(column)) pactShown.push_back(column.ColumnID());
        bool addUp = false;
        // The return value says whether a column gets a value on the group row, and addUp says
        // how. Column 44 answers true with addUp set; column 32 answers true without it; column 43
        // is shown but answers false and lands in neither list.
        if (pact.CheckColumnGathered(column, addUp)) (addUp ? addedUp : taken).push_back(column.ColumnID());
        EXPECT_TRUE(base.CheckColumnVisibled(column));
        // Starts as true so that a filter which gathers nothing, yet writes false into the out
        // parameter, is noticed.
        bool untouched = true;
        EXPECT_FALSE(base.CheckColumnGathered(column, untouched));
        EXPECT_FALSE(req.CheckColumnGathered(column, untouched));
        EXPECT_TRUE(untouched);
    }
    for (const auto& column : platform::TableLabelByID(tbl_ProjReqRoll).GetColumns())
        if (req.CheckColumnVisibled(column)) reqShown.push_back(column.ColumnID());
    EXPECT_EQ(pactShown, (std::vector<int>{33, 34, 37, 40, 43, 44, 45, 46, 50, 51}));
    EXPECT_EQ(addedUp, (std::vector<int>{44, 45, 46}));
    // Columns 32 and 48 are gathered although pactShown lacks them, so gathering does not depend
    // on being visible.
    EXPECT_EQ(taken, (std::vector<int>{32, 33, 34, 37, 40, 48, 50, 51}));
    EXPECT_EQ(reqShown, (std::vector<int>{6, 15, 35, 38, 41, 44, 47}));

    // The two marker values show who writes to the list: the base and the request filter leave 7
    // and 8 alone, while the contract filter replaces them instead of appending to them.
    TXMZJColumnIDs grouped{7, 8};
    base.DefineGroupedCol(grouped);
    req.DefineGroupedCol(grouped);
    EXPECT_EQ(grouped, (TXMZJColumnIDs{7, 8}));
    pact.DefineGroupedCol(grouped);
    // Grouping runs on column 32, the same column the one-owner rule compares.
    EXPECT_EQ(grouped, (TXMZJColumnIDs{32}));
    EXPECT_EQ(base.DefineFixCol(), 0);
    EXPECT_EQ(pact.DefineFixCol(), 0);
    EXPECT_EQ(req.DefineFixCol(), 0);
}

TEST_F(XMZJFilterTest, ReleaseAllHandsTheRowsOverInTheirOrder) {
    TXMZJPactRollFilter filter;
    AddOwners(filter, {1, 2, 3});
    // The address is taken before the release, to prove below that the same row object is handed
    // over and not a copy.
    const platform::TQELBase* second = &filter.GetPactRolls(1);
    auto rows = filter.ReleaseAll();
    EXPECT_EQ(filter.Count(), 0);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].get(), second);
    // A released row belongs to no collection and is owned by the returned vector, which is what
    // allows it to be added to a filter again.
    EXPECT_EQ(rows[1]->Collection(), nullptr);
    // The rows can go back (as the grouped dialog does with the ticked ones).
    filter.Add(std::move(rows[2]));
    // ReleaseAll emptied the filter, so the row of owner 3 is now at index 0.
    EXPECT_EQ(filter.GetPactRolls(0).FieldByColumnID(32).AsInteger(), 3);
}

TEST_F(XMZJFilterTest, OnlyRowsOfTheFiltersTableAreTaken) {
    TXMZJPactRollFilter filter;
    EXPECT_THROW(filter.Add(OwnedRow(tbl_ProjReqRoll, 1)), EQELException);
    // The refused row leaves no trace in the list.
    EXPECT_EQ(filter.Count(), 0);
    TXMZJFilter any;  // no table yet: any row
    any.Add(OwnedRow(tbl_ProjReqRoll, 1));
    EXPECT_EQ(any.Count(), 1);
    // With one row held, index 1 is the first position past the end, and it raises.
    EXPECT_THROW(any.GetItems(1), EQELException);
}

TEST_F(XMZJFilterTest, AssignCopiesTheRecordOnly) {
    TXMZJPactRollFilter source;
    source.Data.Condition = " and PactCode like 'HT%'";
    source.Data.Silent = true;
    AddOwners(source, {1});
    TXMZJProjReqFilter target;
    AddOwners(target, {9, 9});
    target.Assign(source);
    // The whole record comes over, TableID included: target now names 70438 while its two rows are
    // still those of 70439.
    EXPECT_TRUE(platform::RecordEquals(target.Data, source.Data));
    EXPECT_EQ(target.Count(), 2);  // rows stay its own

    TXMZJAcsrisFilter acsris;  // not a TXMZJFilter: nothing is taken
    // A copy, not a reference, because it has to keep the state from before the call.
    const TXMZJFilterData before = target.Data;
    target.Assign(acsris);
    EXPECT_TRUE(platform::RecordEquals(target.Data, before));
}

TEST_F(XMZJFilterTest, FrameParametersCopyTheirValues) {
    TXMZJAcsrisFilter acsris;
    acsris.Data = {70414, "JC_Project", 0};
    TXMZJAcsrisFilter acsrisCopy;
    acsrisCopy.Assign(acsris);
    EXPECT_TRUE(platform::RecordEquals(acsrisCopy.Data, acsris.Data));

    TXMZJProjInfosFilter infos;
    infos.Data = {1, "P01", "第二条件"};
    TXMZJProjInfosFilter infosCopy;
    infosCopy.Assign(infos);
    EXPECT_TRUE(platform::RecordEquals(infosCopy.Data, infos.Data));
    // A source of the wrong class is ignored without an exception, so a caller gets no sign that
    // nothing was copied.
    infosCopy.Assign(acsris);  // another class: unchanged
    EXPECT_EQ(infosCopy.Data.ProjectCode, "P01");

    TXMZJMoneyCtrlFilter ctrl;
    ctrl.ProjectID = 42;
    TXMZJMoneyCtrlFilter ctrlCopy;
    ctrlCopy.Assign(ctrl);
    EXPECT_EQ(ctrlCopy.ProjectID, 42);

    // The two numbers are plain members instead of parts of a Data record. The distinct values 7
    // and 8 would reveal a copy that swaps them.
    TXMZJMoneyStateFilter state;
    state.MoneyApplyID = 7;
    state.ProjectID = 8;
    TXMZJMoneyStateFilter stateCopy;
    stateCopy.Assign(state);
    EXPECT_EQ(stateCopy.MoneyApplyID, 7);
    EXPECT_EQ(stateCopy.ProjectID, 8);
}

}  // namespace

}  // namespace test_Filters
