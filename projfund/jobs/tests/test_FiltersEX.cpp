// The header/item requests and their lists: defaults, the fixed facts and
// layout answers of every list, SetActiveIdx, Assign and destruction.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_XMZJ_Filter_EX.h"
#include "XMZJTestTables.h"
#include "platform/core/errors.h"

namespace test_FiltersEX {

using namespace projfund_jobs;
using platform::EQELException;

namespace {

// Checks the lists of a header/item selection and the requests that own them. Most facts about the
// lists sit in one table of expected values, and a single test builds each list and asks it about
// every column of its registered table. The other tests change state: the current row index, the
// rows a list owns, and the record copied by Assign. Rows and table labels need the fixture's
// catalogue; one test leaves it out on purpose to see what a list answers without it.
class XMZJFilterEXTest : public ::testing::Test {
protected:
    xmzjtest::XMZJTables tables_;

    static void AddRows(TK8XMZJFilterItem& list, int count) {
        // A row needs a table, so the list must already name a registered one in Data.TableID. The
        // owner values 0, 1, 2 and so on only fill column 32.
        for (int i = 0; i < count; ++i) list.Add(xmzjtest::OwnedRow(uint32_t(list.Data.TableID), i));
    }
};

// "38-45,51" as the list of column identifiers.
std::vector<int> Cols(const std::string& text) {
    std::vector<int> out;
    size_t at = 0;
    // An empty text never enters the loop and gives an empty list, which is how the cases express
    // that no column is summed.
    while (at < text.size()) {
        size_t end = text.find(',', at);
        // The last part has no comma behind it. Its end becomes the text length, and the step to
        // end + 1 then finishes the loop.
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(at, end - at);
        const size_t dash = part.find('-');
        // Without a dash, substr(0, npos) is the whole part, so "51" gives from = 51 and the next
        // line sets to = 51 as well.
        const int from = std::stoi(part.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(part.substr(dash + 1));
        // Both ends are included: "38-45,51" gives the eight numbers 38 to 45, then 51. The order
        // of the text is kept, and it counts, because the results are compared as sequences.
        for (int c = from; c <= to; ++c) out.push_back(c);
        at = end + 1;
    }
    return out;
}

struct ListCase {
    const char* Name;
    // A factory instead of an object, so that each run gets a fresh list and the different classes
    // share one table through their base.
    std::function<std::unique_ptr<TK8XMZJFilterItem>()> Make;
    const char* Caption;
    int32_t TableID;
    int32_t Key;
    int32_t Link;
    // "1011" reads as selectable, several rows allowed, a selection required, and ticked from the
    // start.
    const char* Flags;  // selectable / single / must select / pre-ticked
    const char* Shown;
    const char* Summed;
    int Fixed;  // 0 = none
};

template <class L>
std::function<std::unique_ptr<TK8XMZJFilterItem>()> Make() {
    // The unique_ptr of the concrete class converts to one of the base class, which gives all
    // factories the same type.
    return [] { return std::make_unique<L>(); };
}

// This table is set up before any fixture exists, so no table is registered yet. That works
// because it stores only factories; a list is built when the test calls Make.
const ListCase kLists[] = {
    {"TK8ContractRollHFilter", Make<TK8ContractRollHFilter>(), "合同信息", 70458, 37, 0, "1110", "38-45,51,54", "40-45", 39},
    {"TK8ContractRollIFilter", Make<TK8ContractRollIFilter>(), "合同条款", 70459, 0, 42, "1110", "46-50", "48-50", 0},
    {"TK8ContractHFilter", Make<TK8ContractHFilter>(), "原始合同", 70452, 0, 48, "0110",
     "36,42,43,46,47,53,56,57,59", "57,59", 0},
    {"TK8PayApplyHFilter", Make<TK8PayApplyHFilter>(), "请款信息", 70454, 1, 0, "1110",
     "15,36,44,47,49,50,53,57,59,61,62", "57,59,61,62", 47},
    {"TK8PayApplyIFilter", Make<TK8PayApplyIFilter>(), "请款明细", 70455, 0, 2, "1010", "44-47", "45-47", 0},
    {"TK8IvstPlanHFilter", Make<TK8IvstPlanHFilter>(), "投资计划", 70463, 1, 0, "1110", "32,34,35,39,49,51,52", "", 0},
    {"TK8IvstPlanIFilter", Make<TK8IvstPlanIFilter>(), "投资明细", 70464, 0, 2, "1010", "33,34,39,40,41,45,52",
     "39,40,41", 0},
    {"TK8ProjInvestPlanHFilter", Make<TK8ProjInvestPlanHFilter>(), "项目投资计划", 70429, 1, 0, "1110",
     "4,6,15,32,34,35,53,57,62,63,64", "62,63,64", 0},
    {"TK8ProjInvestPlanIFilter", Make<TK8ProjInvestPlanIFilter>(), "计划明细", 70430, 0, 2, "1011",
     "36,37,41,45,53,51,52,56", "41,53,51,52,56", 0},
    {"TK8MoneyApplyHFilter", Make<TK8MoneyApplyHFilter>(), "用款申请", 70471, 1, 0, "1110", "6,15,33,34,36,43-48",
     "44", 0},
    {"TK8MoneyApplyIFilter", Make<TK8MoneyApplyIFilter>(), "请款明细", 70472, 0, 2, "0110", "41,45,46,48,50",
     "46,48,50", 0},
    {"TK8ProjTgtDownHFilter", Make<TK8ProjTgtDownHFilter>(), "指标", 70448, 1, 0, "1110",
     "6,15,35,38,42,51,54,57,58,59", "", 0},
    {"TK8ProjTgtDownIFilter", Make<TK8ProjTgtDownIFilter>(), "指标子项", 70449, 0, 2, "1010",
     "34,38,42,46,49,52,55,56,57", "38,56,57", 0},
};

TEST_F(XMZJFilterEXTest, EveryListHasItsFixedFactsAndLayoutAnswers) {
    for (const ListCase& c : kLists) {
        // All cases fail on the same source lines, so the trace is what names the list at fault.
        SCOPED_TRACE(c.Name);
        auto list = c.Make();
        const TK8FilterItemData& d = list->Data;
        EXPECT_EQ(d.Caption, c.Caption);
        EXPECT_EQ(d.TableID, c.TableID);
        EXPECT_EQ(d.KeyColumnID, c.Key);
        EXPECT_EQ(d.LinkColumnID, c.Link);
        // A bool added to '0' gives '0' or '1', so the four settings become one text that can be
        // compared at once.
        const std::string flags{char('0' + d.Selectable), char('0' + d.SingleSelect), char('0' + d.MustSelect),
                                char('0' + d.PreChecked)};
        EXPECT_EQ(flags, c.Flags);
        // -1 means that no row is current.
        EXPECT_EQ(list->ActiveIdx, -1);
        EXPECT_TRUE(d.Condition.empty() && d.LinkCondition.empty() && d.ExtraCondition.empty());

        const platform::TQELDBTableLabel& label = platform::TableLabelByID(uint32_t(c.TableID));
        EXPECT_EQ(list->DefineCacheItemClass(), label.GetCacheItemClass());
        std::vector<int> shown, summed, fixed;
        // Every column of the table is asked, so a column shown by mistake fails the test just as
        // a missing one does.
        for (const auto& column : label.GetColumns()) {
            if (list->CheckCanVisibled(column)) shown.push_back(column.ColumnID());
            if (list->CheckCanGathered(column)) summed.push_back(column.ColumnID());
            if (list->CheckCanFixed(column)) fixed.push_back(column.ColumnID());
        }
        EXPECT_EQ(shown, Cols(c.Shown));
        EXPECT_EQ(summed, Cols(c.Summed));
        // The case holds a single number, so at most one fixed column can be expected: 39 becomes
        // {39}, and 0 becomes an empty list.
        EXPECT_EQ(fixed, c.Fixed ? std::vector<int>{c.Fixed} : std::vector<int>{});
    }
}

// A plain TEST without the fixture, so the catalogue is not registered. The list must answer 0
// here and not raise, unlike the creation of a row.
TEST(XMZJFilterEXWithoutTables, RowClassIsNoneWhileTheTableIsNotRegistered) {
    EXPECT_EQ(TK8ContractRollHFilter().DefineCacheItemClass(), 0u);
}

TEST_F(XMZJFilterEXTest, FreshListAnswersTheBaseDefaults) {
    TK8XMZJFilterItem list;
    EXPECT_EQ(list.ActiveIdx, -1);
    // Still 0 although the catalogue is registered, since the base list is tied to no table.
    EXPECT_EQ(list.DefineCacheItemClass(), 0u);
    EXPECT_TRUE(list.Data.Selectable);
    EXPECT_TRUE(list.Data.SingleSelect);
    EXPECT_TRUE(list.Data.MustSelect);
    EXPECT_FALSE(list.Data.PreChecked);
    // The base list has no columns of its own to ask about, so those of another table serve.
    for (const auto& column : platform::TableLabelByID(tbl_JJ_PayApply_H).GetColumns()) {
        EXPECT_TRUE(list.CheckCanVisibled(column));
        EXPECT_FALSE(list.CheckCanGathered(column));
        EXPECT_FALSE(list.CheckCanFixed(column));
    }
}

struct ActiveCase {
    int Rows;
    int Active;
    int Set;
    int Expected;
};

TEST_F(XMZJFilterEXTest, SetActiveIdx) {
    // An index inside the list is taken. One outside leaves ActiveIdx alone if that still points
    // at a row, and otherwise resets it to -1. With two rows and ActiveIdx 4, setting 7 gives -1
    // because both are outside, while setting 1 gives 1.
    const ActiveCase cases[] = {
        {3, 1, 5, 1},    // outside, current row still valid: kept
        {3, 1, -1, 1},   // the same for a negative index
        {0, 2, 5, -1},   // empty list: none
        {0, -1, 0, -1},  // row 0 of an empty list is outside
        {3, 1, 2, 2},    {3, -1, 0, 0}, {3, 2, 2, 2},
        {2, 4, 7, -1},   // outside, and the current row points at no row any more
        {2, 4, 1, 1},
    };
    for (const ActiveCase& c : cases) {
        TK8PayApplyIFilter list;
        AddRows(list, c.Rows);
        // Written directly to the field, past the checks of SetActiveIdx; this is how a stale
        // index such as 4 over two rows can be set up.
        list.ActiveIdx = c.Active;
        list.SetActiveIdx(c.Set);
        EXPECT_EQ(list.ActiveIdx, c.Expected) << c.Rows << " rows, " << c.Active << " -> " << c.Set;
    }
}

TEST_F(XMZJFilterEXTest, RequestsCreateTheirListsWithTheirTitles) {
    struct RequestCase {
        std::function<std::unique_ptr<TK8XMZJFilter>()> Make;
        const char* Title;
        const char* Header;
        const char* Item;
        const char* Extra;  // caption, or nullptr when absent
    };
    // Two requests share the title "投资计划选择", so the trace alone does not tell them apart; their
    // header captions do.
    const RequestCase cases[] = {
        {[] { return std::make_unique<TK8XMZJContractFilter>(); }, "合同选择", "合同信息", "合同条款", "原始合同"},
        {[] { return std::make_unique<TK8XMZJPayApplyFilter>(); }, "请款选择", "请款信息", "请款明细", nullptr},
        {[] { return std::make_unique<TK8XMZJIvstPlanFilter>(); }, "投资计划选择", "投资计划", "投资明细", nullptr},
        {[] { return std::make_unique<TK8XMZJProjInvestPlanFilter>(); }, "投资计划选择", "项目投资计划", "计划明细",
         nullptr},
        {[] { return std::make_unique<TK8XMZJMoneyApplyFilter>(); }, "用款申请选择", "用款申请", "请款明细", nullptr},
        {[] { return std::make_unique<TK8XMZJProjTgtDownFilter>(); }, "指标选择", "指标", "指标子项", nullptr},
    };
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.Title);
        auto request = c.Make();
        EXPECT_EQ(request->Data.Title, c.Title);
        EXPECT_TRUE(request->Data.ShowDialog);
        EXPECT_FALSE(request->Data.Cancelled);
        // ASSERT and not EXPECT, because the lines below dereference the pointers.
        ASSERT_NE(request->HeaderList(), nullptr);
        ASSERT_NE(request->ItemList(), nullptr);
        EXPECT_EQ(request->HeaderList()->Data.Caption, c.Header);
        EXPECT_EQ(request->ItemList()->Data.Caption, c.Item);
        if (c.Extra) {
            ASSERT_NE(request->ExtraList(), nullptr);
            EXPECT_EQ(request->ExtraList()->Data.Caption, c.Extra);
        } else {
            // A request without a third list must return a null pointer, not an empty list, so
            // callers have to test it before use.
            EXPECT_EQ(request->ExtraList(), nullptr);
        }
    }
    // The base request has a default title but creates no lists.
    TK8XMZJFilter bare;
    EXPECT_EQ(bare.Data.Title, "数据选择");
    EXPECT_EQ(bare.HeaderList(), nullptr);

    TK8XMZJContractFilter contract;
    // The typed getters and the general ones must give the same objects; otherwise rows added
    // through one would be absent from the other.
    EXPECT_EQ(&contract.GetContractRollH(), contract.HeaderList());
    EXPECT_EQ(&contract.GetContractRollI(), contract.ItemList());
    EXPECT_EQ(&contract.GetContractH(), contract.ExtraList());
    TK8XMZJProjInvestPlanFilter plan;
    EXPECT_EQ(plan.GetInvestPlanH().Data.TableID, 70429);
    EXPECT_EQ(plan.GetInvestPlanI().Data.TableID, 70430);
}

// A row that notes its table when it is freed.
class LoggedRow : public platform::TK8CacheItem {
public:
    // The log is held by pointer, so it has to outlive the row.
    LoggedRow(uint32_t table, std::vector<uint32_t>& log)
        : TK8CacheItem(platform::TableLabelByID(table).Info()), table_(table), log_(&log) {}
    ~LoggedRow() override { log_->push_back(table_); }

private:
    uint32_t table_;
    std::vector<uint32_t>* log_;
};

TEST_F(XMZJFilterEXTest, DestroyingARequestDestroysItsListsHeaderItemExtra) {
    std::vector<uint32_t> freed;
    {
        // The request lives in an inner block, so its destructor has run before the log is
        // compared.
        TK8XMZJContractFilter request;
        // The rows go in as extra, item, header, the reverse of the expected result, so the order
        // of adding cannot produce it by chance.
        for (TK8XMZJFilterItem* list : {request.ExtraList(), request.ItemList(), request.HeaderList()})
            list->Add(std::make_unique<LoggedRow>(uint32_t(list->Data.TableID), freed));
        EXPECT_EQ(request.GetContractRollH().GetContractRollHs(0).GetTableID(), 70458u);
        // Nothing is freed yet, which shows that the lists keep the rows they were given.
        EXPECT_TRUE(freed.empty());
    }
    EXPECT_EQ(freed, (std::vector<uint32_t>{70458, 70459, 70452}));
}

TEST_F(XMZJFilterEXTest, AssigningARequestCopiesTitleAndFlagsButNoList) {
    TK8XMZJContractFilter source;
    // Both flags are set to the opposite of their defaults, true and false, so a field that was
    // not copied would show.
    source.Data.ShowDialog = false;
    source.Data.Cancelled = true;
    source.Data.Title = "选择主合同";
    source.GetContractRollH().Data.Condition = " and UnPayMoney > 0";
    AddRows(source.GetContractRollH(), 2);

    // A different request class from the source: the shared Data record is enough for the copy,
    // and the lists do not have to match.
    TK8XMZJPayApplyFilter target;
    target.Assign(source);
    EXPECT_TRUE(platform::RecordEquals(target.Data, source.Data));
    EXPECT_EQ(target.GetPayApplyH().Data.Caption, "请款信息");
    EXPECT_EQ(target.GetPayApplyH().Data.Condition, "");
    EXPECT_EQ(target.GetPayApplyH().Count(), 0);
    // The source has a third list, but assigning it creates none in the target.
    EXPECT_EQ(target.ExtraList(), nullptr);
}

TEST_F(XMZJFilterEXTest, AssigningAListCopiesItsRecordOnly) {
    TK8ContractRollHFilter source;
    source.Data.Condition = " and MstrID > 0";
    source.ActiveIdx = 1;
    AddRows(source, 2);
    TK8PayApplyHFilter target;
    target.Assign(source);
    // The caption and the table identifier are part of the record, so this pay-apply list now
    // carries those of the contract list.
    EXPECT_TRUE(platform::RecordEquals(target.Data, source.Data));
    // ActiveIdx lies outside the record and stays at -1, which also suits a target that received
    // no rows.
    EXPECT_EQ(target.ActiveIdx, -1);
    EXPECT_EQ(target.Count(), 0);

    // A request and a list share the base, which copies nothing between them.
    TK8XMZJContractFilter request;
    const TK8FilterItemData before = target.Data;
    target.Assign(request);
    EXPECT_TRUE(platform::RecordEquals(target.Data, before));
    const TK8FilterData requestBefore = request.Data;
    request.Assign(target);
    EXPECT_TRUE(platform::RecordEquals(request.Data, requestBefore));
}

TEST_F(XMZJFilterEXTest, ListsTakeRowsOfTheirTableOnly) {
    TK8ContractRollIFilter list;
    // A header row is refused by the item list, even though both tables serve the same contract
    // request.
    EXPECT_THROW(list.Add(xmzjtest::NewRow(tbl_JJ_ContractRoll_H)), EQELException);
    AddRows(list, 1);
    EXPECT_EQ(list.GetContractRollIs(0).GetTableID(), 70459u);
    // One row is held, so index 1 is already past the end.
    EXPECT_THROW(list.GetDatas(1), EQELException);
}

}  // namespace

}  // namespace test_FiltersEX
