// The visual pick with fixed filters, the silent table query and the
// currency question, as the picker answers them from the database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/local/basedatapicker.h"
#include "platform/testing/fixture.h"

namespace test_basedataatoms {

using namespace platform;

// Each test starts with a logged-in session holding four accounts and two currencies. A test sets
// up an atom, queues the user's choice in picker_ where a window would open, and sends the atom
// with DoFilterObject; the picker fills in the result code and rows. The choice must be queued
// before the atom is sent, as nobody is there to make it.
class BaseDataAtomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // KMYT is the value the tests filter on as column 68: 44, 47, 59 and 0. Account 1001 is
        // inserted last but expected first, so the results show that rows come ordered by code and
        // not by RwID.
        session_.Database()->ExecScript(
            "insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL) values (1, '001', '本单位', '|1|', 1);"
            "insert into JC_KM (RwID, StdCode, StdName, KMYT) values "
            "(1, '1122', '应收账款', 44), (2, '1123', '预付账款', 47), (3, '2202', '应付账款', 59),"
            " (4, '1001', '库存现金', 0);"
            "insert into JC_HB (RwID, StdCode, StdName, IsBWB) values (1, 'RMB', '人民币', 1), (2, 'USD', '美元', 0);");
        session_.Login(EncodeDate(2026, 3, 31));
    }
    // Joins the codes of the answered rows with commas; column 6 is the standard code. An atom
    // without rows gives an empty string.
    static std::string Codes(const TBaseDataAtom& atom) {
        std::string codes;
        for (auto* row : atom.Rows()) codes += (codes.empty() ? "" : ",") + row->FieldByColumnID(6).AsString();
        return codes;
    }
    // Asks the picker which rows it would offer, without a queued choice and without sending the
    // atom.
    static std::string CandidateCodes(TBaseDataAtom& atom) {
        std::string codes;
        for (auto* row : TBaseDataPicker::Candidates(atom))
            codes += (codes.empty() ? "" : ",") + row->FieldByColumnID(6).AsString();
        return codes;
    }
    platform::testing::TTestSession session_;
    TBaseDataPicker picker_;
};

TEST_F(BaseDataAtomsTest, FixedFiltersNarrowTheRowsOffered) {
    struct Case {
        bool alternatives;
        std::vector<TBaseDataFixedFilterRec> filters;
        const char* offered;
    };
    // The same two filters, 44 and 59 on column 68, give two accounts as alternatives and none
    // when both must hold, since one account has just one value there.
    const Case cases[] = {
        {false, {}, "1001,1122,1123,2202"},
        {false, {{68, 0, Variant(44)}}, "1122"},
        {true, {{68, 0, Variant(44)}, {68, 0, Variant(59)}}, "1122,2202"},
        // Without the flag every filter must hold.
        {false, {{68, 0, Variant(44)}, {68, 0, Variant(59)}}, ""},
        {false, {{68, 0, Variant(44)}, {6, 0, Variant("1122")}}, "1122"},
        // A value as text matches a number column by its text.
        {false, {{68, 0, Variant("47")}}, "1123"},
        // A column the table does not have holds nothing.
        {false, {{99, 0, Variant(1)}}, ""},
    };
    for (const auto& c : cases) {
        TBaseDataVisualAtom atom(tbl_Account);
        atom.FiltersAreAlternatives = c.alternatives;
        for (const auto& f : c.filters) atom.AddNewFilter(f);
        EXPECT_EQ(CandidateCodes(atom), c.offered) << c.filters.size() << " filters";
    }
}

TEST_F(BaseDataAtomsTest, AVisualPickIsAnsweredByThePickerWithinItsFilters) {
    TBaseDataVisualAtom atom(tbl_Account);
    atom.FiltersAreAlternatives = true;
    atom.AddNewFilter({68, 0, Variant(44)});
    atom.AddNewFilter({68, 0, Variant(59)});
    picker_.QueuePick({"2202"});
    EXPECT_TRUE(DoFilterObject(atom, 1).Handled);
    EXPECT_EQ(atom.ResultCode, brConfirmed);
    EXPECT_EQ(Codes(atom), "2202");

    // A code the filters keep out is refused; a cancelled pick leaves no row.
    TBaseDataVisualAtom refused(tbl_Account);
    refused.AddNewFilter({68, 0, Variant(44)});
    picker_.QueuePick({"2202"});
    // The refusal has to be an exception with exactly this text. ADD_FAILURE reports the case
    // where nothing was thrown, which would otherwise pass unnoticed.
    try {
        DoFilterObject(refused, 1);
        ADD_FAILURE() << "a code outside the filters was taken";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "编码“2202”不在可选的项目中。");
    }
    TBaseDataVisualAtom cancelled(tbl_Account);
    picker_.QueueCancel();
    DoFilterObject(cancelled, 1);
    // Cancelling is a normal answer: it raises nothing and is told apart by the result code.
    EXPECT_EQ(cancelled.ResultCode, brCancelled);
    EXPECT_EQ(cancelled.RowCount(), 0);
}

TEST_F(BaseDataAtomsTest, OnlyAListLookupTakesSeveralRows) {
    TBaseDataVisualAtom single(tbl_Account);
    picker_.QueuePick({"1122", "2202"});
    try {
        DoFilterObject(single, 1);
        ADD_FAILURE() << "a single pick took two rows";
    } catch (const EQELException& e) {
        EXPECT_STREQ(e.what(), "只能选择一项。");
    }
    TBaseDataVisualAtom list(tbl_Account);
    list.ListLookup = true;
    // Queued in the reverse of table order, so the result shows that the order of choosing is not
    // kept.
    picker_.QueuePick({"2202", "1122"});
    DoFilterObject(list, 1);
    EXPECT_EQ(Codes(list), "1122,2202");  // in table order
}

TEST_F(BaseDataAtomsTest, OfferedRowsReplaceTheTablesAndPassTheFilters) {
    // Queries the table without a window, to get real row pointers to offer. They come ordered by
    // code: 1001, 1122, 1123, 2202 at indexes 0 to 3.
    TBaseDataGetGivenDataFilterAtom all(tbl_Account);
    DoFilterObject(all, 1);
    std::vector<TK8CacheItem*> rows = all.Rows();
    ASSERT_EQ(rows.size(), 4u);
    TBaseDataVisualAtom atom(tbl_Account);
    atom.SetOffered({rows[1], rows[3]});  // 1122, 2202
    atom.AddNewFilter({68, 0, Variant(59)});
    // Of the two offered rows only 2202 has 59 in column 68; the filters still apply to rows
    // handed in by the caller.
    EXPECT_EQ(CandidateCodes(atom), "2202");
    atom.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem&) { return false; });
    EXPECT_TRUE(atom.OfferedRows().empty());
}

TEST_F(BaseDataAtomsTest, CurrencyAtomsAnswerRowsSilently) {
    // The table query: every currency, no window.
    TBaseDataExtraCommQueryAtom query(tbl_HB);
    query.Flag = 1;
    EXPECT_TRUE(DoFilterObject(query, 1).Handled);
    EXPECT_EQ(Codes(query), "RMB,USD");

    struct Case {
        int32_t id;
        const char* code;
    };
    // ID 7 does not exist and the ID for all currencies has no row of its own. Both are still
    // handled, with an empty result instead of an error.
    const Case cases[] = {{1, "RMB"}, {2, "USD"}, {7, ""}, {CR_AllCurrency.ID, ""}};
    for (const auto& c : cases) {
        TBaseDataGetCurrencyHLAtom atom(c.id);
        EXPECT_EQ(atom.TableID(), tbl_HB);
        EXPECT_TRUE(DoFilterObject(atom, 1).Handled) << c.id;
        EXPECT_EQ(Codes(atom), c.code) << c.id;
    }
    EXPECT_STREQ(CR_AllCurrency.Name, "(所有币别)");
}

}  // namespace test_basedataatoms
