// The supplier balance table and the account balance table: the SQL texts
// in both SQL types, their runs over balance rows (currencies, data types,
// accounts, the zero filter) and the double-click that opens a ledger.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Payable_QueryAlys_GYSYE.h"
#include "K8_Frame_Payable_QueryAlys_YFDetails.h"
#include "PybClientFixture.h"
#include "platform/screens/framemgr.h"

namespace test_BalanceTables {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// Opens the real balance frames over a handful of stored rows and compares the SQL text, the
// visible grid cells and the values handed to the ledger frames. The constructor stores the rows,
// Fill prepares a query atom, Open turns it into a frame, and Shown and RowOf read the grid back.
// The expected figures in the tests are sums over the six balance rows inserted here, so changing
// one row changes several expectations.
class BalanceTablesTest : public ::testing::Test {
protected:
    BalanceTablesTest() {
        // Six balance rows, with one difference each for the tests to catch: row 2 is in the
        // second currency, row 3 has data type 1 and account 13, row 4 has equal debit and credit,
        // row 5 has a transaction-currency balance but zero base-currency amounts, and row 6
        // belongs to period 5. Supplier 5 gets no balance row at all. The supplier class '0' has
        // LEVEL 1 and must not show, because the query keeps only negative levels.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59),"
            " (13, '2241', '其他应付款', -1, 59);"
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1), (4, '02', '乙供应商', -1),"
            " (5, '03', '丙供应商', -1), (6, '04', '丁供应商', -1), (7, '0', '供应商类', 1);"
            "insert into Yf_PayableBalance (RwID, AccYear, UnitID, CurrencyID, KMID, Period, DataType, OrgnQcBalance,"
            " OrgnBqDebit, OrgnBqCredit, OrgnBqBalance, NtrlQcBalance, NtrlBqDebit, NtrlBqCredit, NtrlBqBalance) values"
            " (1, 2025, 3, 1, 11, 6, 0, 100, 30, 50, 120, 100, 30, 50, 120),"
            " (2, 2025, 3, 2, 11, 6, 0, 10, 0, 5, 15, 70, 0, 35, 105),"
            " (3, 2025, 3, 1, 13, 6, 1, 7, 0, 0, 7, 7, 0, 0, 7),"
            " (4, 2025, 4, 1, 11, 6, 0, 0, 20, 20, 0, 0, 20, 20, 0),"
            " (5, 2025, 6, 2, 11, 6, 0, 5, 0, 0, 5, 0, 0, 0, 0),"
            " (6, 2025, 3, 1, 11, 5, 0, 90, 0, 10, 100, 90, 0, 10, 100);");
        // The script writes straight to the database, so the base data is reset after it, not
        // before.
        f.session.Context().ResetBaseData(0x10217);
    }
    // The destructor body runs before the members are destroyed, so the frames close while the
    // session in f still exists.
    ~BalanceTablesTest() override { platform::GetFrameMgr().CloseAll(); }

    // A template, so that the supplier and the account filter can share it. It sets names only;
    // the supplier codes stay at their defaults unless a test assigns them, and the names reappear
    // in the range caption.
    template <class Atom>
    void Fill(Atom& atom) {
        atom.SetUIContext(platform::FindCurrentUIContext());  // 2025/6
        atom.Data.FirstGysName = "甲供应商";
        atom.Data.LastGysName = "丁供应商";
    }

    // Returns null both when the frame does not open and when the hosted frame is of another type,
    // so the callers' single null check covers both.
    template <class Frame>
    Frame* Open(platform::TAbsFixFilterBase& atom, platform::ClassID id) {
        atom.SetGivenObject(true);
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, id, &atom) != 1) return nullptr;
        // The newest window is taken from the end of the list, which is why the tests that open
        // several frames close the earlier ones first.
        return dynamic_cast<Frame*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    // The shown rows, every column.
    std::vector<std::string> Shown(TTFrmQueryGYSYE& frame) {
        // Reads from the first row below the headings down to the last one, the grand total, so
        // expected lists end with a 合计 line. Column 0 is left out, and Cells takes the column
        // before the row.
        auto& g = frame.GetGridView();
        std::vector<std::string> rows;
        for (int r = frame.GetHeadRowCount() + 1; r < g.RowCount(); ++r) {
            if (!g.RowVisible(r)) continue;
            std::string line;
            // The bar goes before every cell but the first: ten columns give nine bars and no
            // trailing one.
            for (int c = 1; c < g.ColCount(); ++c) line += (c > 1 ? "|" : "") + g.Cells(c, r);
            rows.push_back(line);
        }
        return rows;
    }
    // Gives the first row with this supplier code, hidden or not, and -1 if there is none. The
    // callers pass the result straight to FocusCell, so the code has to be one that the grid
    // holds.
    int RowOf(TTFrmQueryGYSYE& frame, const std::string& code) {
        auto& g = frame.GetGridView();
        for (int r = frame.GetHeadRowCount() + 1; r < g.RowCount(); ++r)
            if (g.Cells(frame.ColByColumnName("GYSCode"), r) == code) return r;
        return -1;
    }

    TPybClientFixture f;
    platform::TQELSqlQueryService service;
};

TEST_F(BalanceTablesTest, GoldenTextInBothSqlTypes) {
    // The type is set on the connection, not on the atom; BuildSQL picks it up when it runs, so
    // the same atom can give both texts.
    f.session.Context().Connection().SetSQLType(2);
    TGYSYEQueryFilter atom;
    Fill(atom);
    atom.Data.CurrencyID = 2;
    // The quote inside the code has to arrive doubled in the text, as '0''1'; undoubled, it would
    // end the literal early.
    atom.Data.FirstGysCode = "0'1";
    atom.Data.LastGysCode = "04";
    // Adds the three base-currency conditions to the outer Where. They look at debit, credit and
    // closing balance, not at the opening balance.
    atom.Data.HideZero = true;
    const std::string sql = atom.BuildSQL();
    // Three subqueries are joined to the supplier: the opening balance of the first period, the
    // movement from first to last period, and the closing balance of the last period. All bounds
    // read 202506 here (2025*100+6) because the range is one month. The left joins keep suppliers
    // without rows, whose nulls IsNull turns into 0. The comparison is exact, blanks and line
    // breaks included.
    EXPECT_EQ(sql,
              "Select * From (\n"
              " Select a.StdCode as GYSCode, a.StdName as GYSName,\n"
              " IsNull(T1.OrgnqcBalance,0) OrgnqcBalance,IsNull(T1.NtrlqcBalance,0) NtrlqcBalance,\n"
              " IsNull(T2.OrgnbqDebit,0) OrgnbqDebit,IsNull(T2.ntrlbqdebit,0) ntrlbqdebit,\n"
              " IsNull(t2.Orgnbqcredit,0) Orgnbqcredit,IsNull(t2.ntrlbqcredit,0) ntrlbqcredit,"
              "IsNull(T3.OrgnbqBalance,0) OrgnbqBalance,IsNull(T3.ntrlbqBalance,0) ntrlbqBalance\n"
              " From JC_GYS a \n"
              " Left join ( \n"
              "       select  UnitID,sum(case when CurrencyID <> 1 then OrgnQcBalance end) as OrgnqcBalance,"
              "sum(NtrlqcBalance) as NtrlqcBalance\n"
              "       from  Yf_PayableBalance T1\n"
              "       Inner join JC_GYS T2 on T1.UnitID = T2.RwID \n"
              "       where (DataType=0) and CurrencyID=2  and (AccYear*100+Period)=202506\n"
              "       group by UnitID) T1 \n"
              " On a.RwID=T1.UnitID\n"
              " Left join ( \n"
              "       select UnitID ,sum(case when CurrencyID <> 1 then OrgnbqDebit end) as OrgnbqDebit ,"
              "sum(ntrlbqdebit) as ntrlbqdebit,\n"
              "              sum(case when CurrencyID <> 1 then Orgnbqcredit end) as Orgnbqcredit,"
              "sum(ntrlbqcredit) as ntrlbqcredit\n"
              "       from  Yf_PayableBalance T1\n"
              "       Inner join JC_GYS T2 on T1.UnitID = T2.RwID \n"
              "       where (DataType=0) and CurrencyID=2  and (AccYear*100+Period)>=202506 and "
              "(AccYear*100+Period)<=202506\n"
              "       group by UnitID) T2\n"
              " On a.RwID=T2.UnitID\n"
              " Left join ( \n"
              "       select  UnitID,sum(case when CurrencyID <> 1 then OrgnbqBalance end) as OrgnbqBalance ,"
              "sum(ntrlbqBalance) as ntrlbqBalance\n"
              "       from  Yf_PayableBalance T1\n"
              "       Inner join JC_GYS T2 on T1.UnitID = T2.RwID \n"
              "       where (DataType=0) and CurrencyID=2  and (AccYear*100+Period)= 202506\n"
              "       group by UnitID)T3 \n"
              " On  a.RwID=T3.UnitID\n"
              " Where a.Level <0  and a.StdCode>='0''1' and a.StdCode<='04'\n"
              ")V \n"
              "Where (1=1)   and (ntrlbqdebit)<>0 or (ntrlbqcredit)<>0 or (ntrlbqBalance)<>0\n"
              "Order by GYSCode");
    // SQL type 1: nvl and the quoted LEVEL, nothing else changed.
    f.session.Context().Connection().SetSQLType(1);
    // The expected second text is derived from the first, so any difference beyond the two
    // replacements fails the test.
    std::string oracle = sql;
    auto replaceAll = [&oracle](const std::string& from, const std::string& to) {
        // The search resumes behind the inserted text, so a replacement is not scanned again.
        for (size_t p = oracle.find(from); p != std::string::npos; p = oracle.find(from, p + to.size()))
            oracle.replace(p, from.size(), to);
    };
    replaceAll("IsNull(", "nvl(");
    replaceAll("a.Level", "a.\"LEVEL\"");
    // Stops here if the atom does not see the changed type; otherwise the text comparison below
    // would fail without showing why.
    ASSERT_EQ(atom.UIContext().GetSqlType(), 1);
    EXPECT_EQ(atom.BuildSQL(), oracle);
}

TEST_F(BalanceTablesTest, CurrenciesAndZeroFilterInBothSqlTypes) {
    // The expected rows are the same for both types, so both texts are also proved to run and to
    // agree on the figures.
    for (int sqlType : {2, 1}) {
        f.session.Context().Connection().SetSQLType(sqlType);
        TGYSYEQueryFilter atom;
        Fill(atom);
        auto* frame = Open<TTFrmQueryGYSYE>(atom, 0x11c20017);
        // For supplier 01 the base opening is 100+70=170, the credit 50+35=85, the debit 30 and
        // the closing balance 120+105=225. The transaction columns hold row 2 alone: 10, 5, 0 and
        // 15. Credit stands before debit in the grid. Row 3 (data type 1) and row 6 (period 5) add
        // nothing.
        ASSERT_NE(frame, nullptr);
        // Transaction-currency columns leave the home currency out; the
        // base-currency columns sum every currency of data type 0.
        EXPECT_EQ(Shown(*frame), (std::vector<std::string>{
                                     "01|甲供应商|10.00|170.00|5.00|85.00|0.00|30.00|15.00|225.00",
                                     "02|乙供应商|0.00|0.00|0.00|20.00|0.00|20.00|0.00|0.00",
                                     "03|丙供应商|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00",
                                     "04|丁供应商|5.00|0.00|0.00|0.00|0.00|0.00|5.00|0.00",
                                     "合计|合计|15.00|170.00|5.00|105.00|0.00|50.00|20.00|225.00",
                                 }))
            << sqlType;
        EXPECT_EQ(frame->LabelTime.Caption(), "2025年6月 -- 2025年6月");
        EXPECT_EQ(frame->LabelGYSRange.Caption(), "甲供应商 -- 丁供应商");
        EXPECT_FALSE(frame->Atom().Base.Grouped);
        platform::GetFrameMgr().CloseAll();

        // Hidden: a supplier without base-currency movement or balance,
        // though it has a transaction-currency balance. One currency: its
        // rows alone.
        TGYSYEQueryFilter usd;
        Fill(usd);
        usd.Data.HideZero = true;
        frame = Open<TTFrmQueryGYSYE>(usd, 0x11c20017);
        ASSERT_NE(frame, nullptr);
        auto rows = Shown(*frame);
        // Suppliers 01 and 02 and the grand total remain. Supplier 02 stays although its closing
        // balance is 0, because its debit and credit of 20 are not.
        ASSERT_EQ(rows.size(), 3u) << sqlType;
        EXPECT_EQ(rows[1].substr(0, 3), "02|");
        platform::GetFrameMgr().CloseAll();
        // The atom is used again, so the zero filter must be switched off before the currency is
        // tried on its own.
        usd.Data.HideZero = false;
        usd.Data.CurrencyID = 2;
        usd.Data.CurrencyName = "美元";
        frame = Open<TTFrmQueryGYSYE>(usd, 0x11c20017);
        ASSERT_NE(frame, nullptr);
        // Only balance row 2 is left for this supplier, so the base opening falls from 170 to 70
        // and the debit from 30 to 0.
        EXPECT_EQ(Shown(*frame)[0], "01|甲供应商|10.00|70.00|5.00|35.00|0.00|0.00|15.00|105.00");
        EXPECT_EQ(frame->LabelHBName.Caption(), "美元");
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(BalanceTablesTest, DoubleClickOpensTheLedgerOfTheRowOrTheRowAbove) {
    TGYSYEQueryFilter atom;
    Fill(atom);
    auto* frame = Open<TTFrmQueryGYSYE>(atom, 0x11c20017);
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> opened;
    // Has to be called before the click, since the modal ledger runs inside it. The handler notes
    // what the ledger received and cancels it, so opened grows by one entry per ledger.
    auto expectLedger = [&] {
        f.User().ExpectModalFrame(0x11c20015, [&](platform::TQELClientBaseFrame& fr) {
            auto& d = dynamic_cast<TFrmYFDetailsQuery&>(fr).Atom().Data;
            opened.push_back(d.GysCode + "|" + std::to_string(d.GysID) + "|" + d.Text8 + "|" + d.Text60 + "|" +
                             std::to_string(d.YearFrom * 100 + d.PeriodFrom) + "|" + std::to_string(d.CurrencyID) +
                             "|" + (d.IncludeUnaudited ? "1" : "0"));
            fr.SetModalResult(platform::mrCancel);
        });
    };
    auto& g = frame->GetGridView();
    expectLedger();
    g.FocusCell(frame->ColByColumnName("GYSName"), RowOf(*frame, "02"));
    frame->GridViewDblClick();
    f.User().Verify();
    // The grand total opens nothing.
    g.FocusCell(frame->ColByColumnName("GYSName"), g.RowCount() - 1);
    // No modal frame is announced for this click, and the final list has no entry for it.
    frame->GridViewDblClick();
    // Grouped by supplier code, a supplier's total row takes the row above.
    frame->Query().QueryColumns().ColumnByName("GYSCode")->SetGrouped(true);
    // Grouping changes only the column's setting; the refresh fills the grid again, and the total
    // rows appear with it.
    frame->RefreshGridDatas();
    int total = -1;
    // A supplier's total is a row of level 1, found here by the code 03 in the row above it.
    // Supplier 03 has a single row, so that row is the supplier's own.
    for (int r = frame->GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        if (platform::TQELQueryFiller::LevelOfRow(g, r) == 1 && g.Cells(frame->ColByColumnName("GYSCode"), r - 1) == "03")
            total = r;
    // Keeps the starting value -1 from being used as a row number.
    ASSERT_GT(total, 0);
    expectLedger();
    g.FocusCell(frame->ColByColumnName("GYSName"), total);
    // Uses the action instead of the double-click, to show that it resolves a total row too.
    frame->Action_YSDetails.Execute();
    f.User().Verify();
    // The number after the code is the supplier's RwID. Without a chosen currency the ledger
    // receives -1, and supplier 03 opens although it has no balance rows.
    EXPECT_EQ(opened, (std::vector<std::string>{"02|4|乙供应商|02|202506|-1|0", "03|5|丙供应商|03|202506|-1|0"}));
}

TEST_F(BalanceTablesTest, AccountTableReadsOneAccountAndOpensTheAccountLedger) {
    TYFKmYEQueryFilter atom;
    Fill(atom);
    atom.Data.KmID = 13;
    atom.Data.KmCode = "2241";
    atom.Data.KmName = "其他应付款";
    const std::string sql = atom.BuildSQL();
    // The account condition stands where the supplier table has DataType=0; the next check makes
    // sure that the data type is gone altogether.
    EXPECT_NE(sql.find("       where (1=1) and KMID=13  and (AccYear*100+Period)=202506\n"), std::string::npos);
    EXPECT_EQ(sql.find("DataType"), std::string::npos);
    auto* frame = Open<TFrmKMYE>(atom, 0x11c20023);
    ASSERT_NE(frame, nullptr);
    // Data type 1 counts on the account table.
    EXPECT_EQ(Shown(*frame)[0], "01|甲供应商|0.00|7.00|0.00|0.00|0.00|0.00|0.00|7.00");
    EXPECT_EQ(frame->LabelTime.Caption(), "2025年6月－－2025年6月");
    EXPECT_EQ(frame->LabelHBName.Caption(), "其他应付款");
    f.User().ExpectModalFrame(0x11c20025, [&](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmYFKMDetails&>(fr).Atom().Data;
        EXPECT_EQ(d.GysCode, "01");
        EXPECT_EQ(d.KmID, 13);
        EXPECT_EQ(d.Value68, 13);
        // One account becomes a range with equal ends, so the ledger shows the same account as the
        // balance table.
        EXPECT_EQ(d.KmCodeFrom, "2241");
        EXPECT_EQ(d.KmCodeTo, "2241");
        EXPECT_EQ(d.Text28, "其他应付款");
        fr.SetModalResult(platform::mrCancel);
    });
    frame->GetGridView().FocusCell(frame->ColByColumnName("GYSName"), RowOf(*frame, "01"));
    frame->GridViewDblClick();
    f.User().Verify();
    // Without an account every balance row counts, whatever its data type.
    TYFKmYEQueryFilter all;
    // KmID is left at its default, so the condition drops out and only its two surrounding blanks
    // remain in the text.
    Fill(all);
    EXPECT_NE(all.BuildSQL().find("where (1=1)  and (AccYear"), std::string::npos);
}

}  // namespace test_BalanceTables
