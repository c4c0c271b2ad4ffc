// The department-budget calls against a fake purchasing service and the
// padding of printed texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8JXC_Job_DeptBudget.h"
#include "K8JXC_Util_CGUICommon.h"
#include "platform/screens/listcolumnsets.h"
#include "tradefixture.h"

namespace test_CGUICommon {

using namespace platform;
using namespace tradetest;
using namespace purchase_client;
using purchase_jobs::TDeptBudgetJob;

// Each test gets a fresh service with the three budget calls already answered. Those answers
// depend only on the fields of the incoming job, so an expected value can be worked out from the
// arguments of the call.
class CGBudgetTest : public ::testing::Test, public TradeFixture {
protected:
    CGBudgetTest() : service(session.Service(kCGServiceID)) {
        // Department 7 gets kind 2, which JxcBudget_GetType returns as btGoods; other departments
        // get 0, which comes back as btNil.
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType,
                                       [](TDeptBudgetJob& j) { j.BudgetKind = j.DeptID == 7 ? 2 : 0; });
        // The department plays no part in this answer: WPRwID 0 gives 500.5 and another WPRwID
        // gives 20, so the two balances show whether the second argument reached the job.
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe,
                                       [](TDeptBudgetJob& j) { j.Amount = j.WPRwID == 0 ? 500.5 : 20; });
        service.Answer<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe, [](TDeptBudgetJob&) {});
    }
    TFakeService& service;
};

TEST_F(CGBudgetTest, KindAndBalanceAsTheServiceAnswers) {
    EXPECT_EQ(JxcBudget_GetType(7), btGoods);
    EXPECT_EQ(JxcBudget_GetType(8), btNil);
    // LastSent gives the latest job of that method, so 8 is the department of the second call, not
    // the 7 of the first.
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectType).DeptID, 8);
    EXPECT_DOUBLE_EQ(JxcBudget_GetYe(7, 0), 500.5);
    EXPECT_DOUBLE_EQ(JxcBudget_GetYe(7, 10), 20);
    EXPECT_EQ(service.LastSent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_SelectYe).WPRwID, 10);
}

TEST_F(CGBudgetTest, BookingRowsMoveIntoTheJobLastFirstAndWaitForTheCaller) {
    TQELCollection rows;
    for (const char* code : {"甲", "乙", "丙"}) {
        // The new item belongs to the smart pointer until release() passes it on to the
        // collection, so the collection is its only owner when the rows are moved out below.
        auto row = TableLabelOfID(tblItem)->CreateEmptyCacheItem();
        row->FieldByColumnID(colWPName).SetAsString(code);
        rows.Add(std::unique_ptr<TQELBase>(row.release()));
    }
    auto request = NewRequestFor(kCGServiceID);
    // With true as the last argument the call only adds its job to the request. Both overloads are
    // used on one request, which must therefore carry two separate jobs.
    JxcBudget_UpdateYe(request, rows, true);
    JxcBudget_UpdateYe(request, 3, 125.5, true);
    EXPECT_TRUE(rows.IsEmpty());
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(), 0);  // deferred: nothing sent yet
    request.Execute();
    auto sent = service.Sent<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0]->Count(), 3);
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) order.push_back(sent[0]->ItemAs<TK8CacheItem>(i).FieldByColumnID(colWPName).AsString());
    // The rows went in as 甲, 乙, 丙 and are taken from the end of the collection, so the job holds
    // them reversed. Code that pairs these rows with another list has to allow for that.
    EXPECT_EQ(order, (std::vector<std::string>{"丙", "乙", "甲"}));
    EXPECT_EQ(sent[1]->DeptID, 3);
    EXPECT_DOUBLE_EQ(sent[1]->Amount, 125.5);

    auto now = NewRequestFor(kCGServiceID);
    JxcBudget_UpdateYe(now, 4, 1, false);  // not deferred: executed at once
    // Two jobs came from the executed request and one from this call, without an Execute on its
    // own request.
    EXPECT_EQ(service.Calls<TDeptBudgetJob>(purchase_jobs::jm_jxc_db_UpdateYe), 3);
}

// The texts are padded in place with trailing blanks up to the longest one of the same list; lists
// that are empty or already even stay as they are.
TEST(CGPrintText, PaddedToTheLongestInBytes) {
    struct Case {
        std::vector<std::string> in, out;
    };
    // In the last case 物 counts 2 and "abc" counts 3, so one blank is added. Counting characters
    // would add two blanks, and counting UTF-8 bytes would add none.
    const Case cases[] = {
        {{}, {}},
        {{"ab", "cd"}, {"ab", "cd"}},
        {{"a", "abc"}, {"a  ", "abc"}},
        {{"物", "abc"}, {"物 ", "abc"}},  // a Chinese character counts two bytes
    };
    for (const Case& c : cases) {
        auto texts = c.in;
        PrepareStringsForPrint(texts);
        EXPECT_EQ(texts, c.out);
    }
}

// ---- the historic-price grid

// Past prices: date, supplier, price, quantity, and a fifth field no column shows.
IQELRecordSet PriceHistory(int rows) {
    auto rs = TQELRecordSet::Create();
    rs->AddField("rq", TQELDataType::dtString);
    rs->AddField("gys", TQELDataType::dtString);
    rs->AddField("dj", TQELDataType::dtFloat);
    rs->AddField("sl", TQELDataType::dtInteger);
    rs->AddField("bz", TQELDataType::dtString);
    // Row i is dated month i + 1, costs 10.5 + i and has the quantity 100 * (i + 1). The month is
    // a fixed "0" followed by one digit, so the dates are well formed for up to nine rows.
    for (int i = 0; i < rows; ++i)
        rs->AppendRow(std::vector<Variant>{Variant("2026-0" + std::to_string(i + 1) + "-01"),
                                           Variant("供应商" + std::to_string(i)), Variant(10.5 + i),
                                           Variant(int32_t(100 * (i + 1))), Variant("备注")});
    return rs;
}

// Row 0 of the grid is the header, so record i of a record set is read with row i + 1.
std::vector<std::string> GridRow(const TColumnSetGrid& grid, int row) {
    std::vector<std::string> texts;
    for (int c = 0; c < grid.ColCount(); ++c) texts.push_back(grid.Cells(c, row));
    return texts;
}

TEST(WPHistoryColumnSets, ConnectingBindsTheFourColumnsToTheirFieldsReadOnly) {
    TWPHistoryColumnSets sets;
    // The count comes from the fixed number of columns, while the column sets themselves are made
    // only when a grid is connected or one is asked for.
    EXPECT_EQ(sets.GetCount(), 4);  // before any column exists
    EXPECT_EQ(sets.MadeCount(), 0);
    TK8GridView plain;  // no grid binding: left alone
    sets.ConnectToCtrl(&plain, 1);
    EXPECT_EQ(sets.Grid(), nullptr);
    EXPECT_EQ(sets.MadeCount(), 0);

    TColumnSetGrid grid(nullptr, "PriceGrid");
    sets.ConnectToCtrl(&grid, 3);
    EXPECT_EQ(sets.Grid(), &grid);
    EXPECT_EQ(grid.ColumnSetsShown(), &sets);
    EXPECT_EQ(grid.BindStyle(), 3);
    ASSERT_EQ(grid.ColCount(), 4);
    for (int c = 0; c < 4; ++c) {
        // The cast proves that the grid holds the group's own column set type, and FieldIndex
        // equal to the column number ties column c to field c of the record set.
        auto* set = dynamic_cast<TWPHistoryColumnSet*>(grid.BoundColumn(c));
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->FieldIndex(), c);
        EXPECT_TRUE(set->HasFlag(ccsfReadOnly));
        EXPECT_TRUE(grid.Columns(c).ReadOnly);
    }
    sets.ConnectToCtrl(&grid, 3);  // again: the same column sets, none made twice
    EXPECT_EQ(sets.MadeCount(), 4);
    // Comparing addresses shows that a lookup by field returns the very object the grid is bound
    // to, not a second one for the same field.
    EXPECT_EQ(&sets.ColumnSetForField(2), grid.BoundColumn(2));
}

TEST(WPHistoryColumnSets, ANewRecordSetReplacesTheGridRows) {
    TWPHistoryColumnSets sets;
    TColumnSetGrid grid;
    sets.ConnectToCtrl(&grid, 0);
    EXPECT_EQ(sets.GetItemCount(), 0);
    sets.SetRecordSet(PriceHistory(3));
    EXPECT_EQ(sets.GetItemCount(), 3);
    ASSERT_EQ(grid.RowCount(), 4);  // header and three records
    EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"2026-01-01", "供应商0", "10.5", "100"}));
    // Record 2 gives 10.5 + 2 = 12.5 and 100 * 3 = 300. The text of the fifth field is absent
    // because only four columns are bound.
    EXPECT_EQ(GridRow(grid, 3), (std::vector<std::string>{"2026-03-01", "供应商2", "12.5", "300"}));

    // Going from three records to one must also take rows away; otherwise the old second and third
    // records would stay visible below the new one.
    sets.SetRecordSet(PriceHistory(1));
    ASSERT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(GridRow(grid, 1), (std::vector<std::string>{"2026-01-01", "供应商0", "10.5", "100"}));
    // The count is taken just before the record set is removed, so the check below measures that
    // one step: the header remains and exactly one redraw happens.
    const int redraws = grid.RedrawCount();
    sets.SetRecordSet(nullptr);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.RedrawCount(), redraws + 1);
    EXPECT_EQ(sets.ColumnSetForField(0).CtrlGetText(), "");  // no record set: no text
    sets.SetRecordSet(PriceHistory(0));
    EXPECT_EQ(grid.RowCount(), 1);
}

TEST(WPHistoryColumnSets, MovingAcceptsOnlyRowsOfTheRecordSet) {
    TWPHistoryColumnSets sets;
    // Starting from true makes the refusal visible, since Moving has to write false itself.
    bool accept = true;
    sets.Moving(nullptr, 0, 0, accept);
    EXPECT_FALSE(accept);  // nothing shown
    EXPECT_FALSE(sets.LocateIndex(0));

    sets.SetRecordSet(PriceHistory(3));
    // The cases build on one another: a refused index leaves the current row of the case before
    // it. After 2 is accepted, -1 and 3 both leave 2.
    const struct {
        int Index;
        bool Accepted;
        int CurrentAfter;
    } cases[] = {{2, true, 2}, {-1, false, 2}, {3, false, 2}, {0, true, 0}, {1, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Index);
        // The flag starts as the opposite of the expected answer, so a Moving that left it
        // untouched would fail in either direction.
        accept = !c.Accepted;
        sets.Moving(nullptr, c.Index, 0, accept);
        EXPECT_EQ(accept, c.Accepted);
        EXPECT_EQ(sets.GetCurrentIndex(), c.CurrentAfter);
        EXPECT_EQ(sets.RecordSet()->RecNo(), c.CurrentAfter);
    }
    EXPECT_EQ(sets.ColumnSetForField(1).CtrlGetText(), "供应商1");
    EXPECT_TRUE(sets.CanDelete());
}

TEST(WPHistoryColumnSets, LocateReadsARowWithoutMovingTheCurrentOne) {
    TWPHistoryColumnSets sets;
    sets.SetRecordSet(PriceHistory(3));
    sets.MoveTo(nullptr, 1);
    EXPECT_EQ(sets.GetCurrentIndex(), 1);
    sets.MoveTo(nullptr, -1);  // ignored
    EXPECT_EQ(sets.GetCurrentIndex(), 1);
    // Locating changes which row the column sets read, here row 2 with 100 * 3 = 300, while
    // GetCurrentIndex stays at 1.
    EXPECT_TRUE(sets.LocateIndex(2));
    EXPECT_EQ(sets.ColumnSetForField(3).CtrlGetText(), "300");
    EXPECT_EQ(sets.GetCurrentIndex(), 1);
    // The result is true even for an index past the end, whereas without a record set it is false.
    // It therefore does not tell whether the row exists; the empty text does.
    EXPECT_TRUE(sets.LocateIndex(7));  // past the last record: no field has a text
    EXPECT_EQ(sets.ColumnSetForField(0).CtrlGetText(), "");
    EXPECT_EQ(sets.ColumnSetForField(9).CtrlGetText(), "");  // a field the record set lacks
}

TEST(WPHistoryColumnSets, APersonsRowChoiceGoesThroughTheGroup) {
    TWPHistoryColumnSets sets;
    TColumnSetGrid grid;
    sets.ConnectToCtrl(&grid, 0);
    sets.SetRecordSet(PriceHistory(3));
    EXPECT_TRUE(grid.SelectRow(2));
    // SelectRow counts records from 0 and Row counts the header too, so record 2 is grid row 3.
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(sets.GetCurrentIndex(), 2);
    EXPECT_EQ(sets.ColumnSetForField(1).CtrlGetText(), "供应商2");
    // Redrawing reads every row and leaves the cursor on the current one.
    grid.Redraw();
    EXPECT_EQ(sets.RecordSet()->RecNo(), 2);
    // A grid row the records do not have is refused and the grid stays.
    sets.SetRecordSet(PriceHistory(1));
    // The grid now has four rows but only one record, so SelectRow(2) names a row the grid has and
    // the records lack. The refusal must then come from the group.
    grid.SetRowCount(4);  // rows the screen added
    const int row = grid.Row();
    EXPECT_FALSE(grid.SelectRow(2));
    EXPECT_EQ(grid.Row(), row);
}

TEST(WPHistoryColumnSets, EitherSideMayGoFirst) {
    {
        TColumnSetGrid grid;
        {
            // The inner scope destroys the column sets while the grid still lives; the grid must
            // then hold no pointer to the group or to its columns.
            TWPHistoryColumnSets sets;
            sets.ConnectToCtrl(&grid, 0);
        }
        EXPECT_EQ(grid.ColumnSetsShown(), nullptr);
        EXPECT_EQ(grid.BoundColumn(0), nullptr);
    }
    TWPHistoryColumnSets sets;
    {
        TColumnSetGrid grid;
        sets.ConnectToCtrl(&grid, 0);
    }
    // The other order: the grid is gone first, and the group has to forget it, or the next
    // SetRecordSet would reach a destroyed grid.
    EXPECT_EQ(sets.Grid(), nullptr);
    sets.SetRecordSet(PriceHistory(2));  // no grid to tell
    EXPECT_EQ(sets.GetItemCount(), 2);
}

}  // namespace test_CGUICommon
