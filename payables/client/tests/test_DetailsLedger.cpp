// The supplier detail ledger and the account detail ledger: the SQL texts,
// their runs on the embedded database in both SQL types, and the result
// screens' opening rows, running balances and supplier totals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Payable_QueryAlys_YFDetails.h"
#include "PybClientFixture.h"
#include "platform/screens/framemgr.h"

namespace test_DetailsLedger {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;

// Runs the two ledger atoms over one small set of bills, either as raw SQL rows (Run) or as the
// grid of an opened screen (Shown). GoogleTest builds a new object for each test, so bills added
// inside one test do not reach the next.
class DetailsLedgerTest : public ::testing::Test {
protected:
    DetailsLedgerTest() {
        // Each bill is here for one rule. Y1, Y2 and F1 are plain bills on account 11, Y2 in
        // currency 2. Y3 is on account 13, Y4 and F2 lack an audit flag, Y5 has IsInit 1 in
        // account set 2026, Y6 has IsInit 2, Y7 belongs to supplier 4 and Y8 falls in 2026/1. The
        // opening balances of supplier 3 are 200 + 70 on account 11 and 5 on account 13, so 275 in
        // all. Changing an amount here moves the expected balances of nearly every test below.
        f.session.Database()->ExecScript(
            "insert into JC_HB (RwID, StdCode, StdName, LEVEL, ZSFS, HL, IsBWB) values (1, 'RMB', '人民币', -1, 5, 1, 1),"
            " (2, 'USD', '美元', -1, 6, 7, 0);"
            "insert into JC_KM (RwID, StdCode, StdName, LEVEL, KMYT) values (11, '2202', '应付账款', -1, 59),"
            " (13, '2241', '其他应付款', -1, 59);"
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (3, '01', '甲供应商', -1), (4, '02', '丙供应商', -1);"
            "insert into YF_Yfk1 (RwID, BillCode, BillFlag, BillType, BillDate, GysID, CurrencyID, AllYfMoney,"
            " BwbAllYfMoney, CreditKmID, IsInit, IsAudit, AccYear, AccPeriod, ZtYear) values"
            " (1, 'Y1', 5, 56, '2025-06-03', 3, 1, 1000, 1000, 11, 0, 1, 2025, 6, 2025),"
            " (2, 'Y2', 5, 56, '2025-07-10', 3, 2, 100, 700, 11, 0, 1, 2025, 7, 2025),"
            " (3, 'Y3', 5, 56, '2025-07-20', 3, 1, 50, 50, 13, 0, 1, 2025, 7, 2025),"
            " (4, 'Y4', 5, 56, '2025-07-25', 3, 1, 80, 80, 11, 0, 0, 2025, 7, 2025),"
            " (5, 'Y5', 5, 56, '2025-12-31', 3, 1, 30, 30, 11, 1, 1, 2026, 1, 2026),"
            " (6, 'Y6', 5, 56, '2025-07-01', 3, 1, 9, 9, 11, 2, 1, 2025, 7, 2025),"
            " (7, 'Y7', 5, 56, '2025-06-09', 4, 1, 10, 10, 11, 0, 1, 2025, 6, 2025),"
            " (8, 'Y8', 5, 56, '2026-01-05', 3, 1, 60, 60, 11, 0, 1, 2026, 1, 2026);"
            "insert into YF_Fk1 (RwID, BillCode, BillFlag, BillType, BillDate, GysID, CurrencyID, AllFkMoney,"
            " BWBAllFkMoney, DebitKmID, IsInit, KJIsAudit, CNIsAudit, AccYear, AccPeriod, ZtYear) values"
            " (1, 'F1', 6, 57, '2025-07-15', 3, 1, 400, 400, 11, 0, 1, 1, 2025, 7, 2025),"
            " (2, 'F2', 6, 57, '2025-07-16', 3, 1, 1, 1, 11, 0, 1, 0, 2025, 7, 2025);"
            "insert into Yf_PayableBalance (RwID, AccYear, UnitID, CurrencyID, KMID, Period, DataType, OrgnQcBalance,"
            " NtrlQcBalance) values (1, 2025, 3, 1, 11, 6, 0, 200, 200), (2, 2025, 3, 2, 11, 6, 0, 10, 70),"
            " (3, 2025, 3, 1, 13, 6, 0, 5, 5), (4, 2025, 4, 1, 11, 6, 0, 40, 40);");
        f.Module().SetSvcNewStatus(true);  // in use from 2025/6
    }
    // This body runs before the member f is destroyed, so the frames close while the session and
    // its database still exist.
    ~DetailsLedgerTest() override { platform::GetFrameMgr().CloseAll(); }

    // A template because the tests fill two different atom types with the same Data fields. The
    // range is 2025/6 to 2025/7 for supplier 3; the currency and the accounts keep the atom's
    // defaults unless a test sets them.
    template <class Atom>
    void Fill(Atom& atom, const std::string& code = "01") {
        // The context is set first, so nothing this call may put into Data can overwrite the
        // values below.
        atom.SetUIContext(platform::FindCurrentUIContext());
        atom.Data.GysID = 3;
        // The SQL selects the supplier by this code and not by GysID, which is why two suppliers
        // sharing a code both appear in one ledger.
        atom.Data.GysCode = code;
        atom.Data.Text8 = "甲供应商";
        atom.Data.YearFrom = 2025;
        atom.Data.PeriodFrom = 6;
        atom.Data.YearTo = 2025;
        atom.Data.PeriodTo = 7;
    }

    // BillCode, YEOrgn, YENtrl of each row the SQL answers, in its order.
    std::vector<std::string> Run(const std::string& sql) {
        // Each entry reads GYSCode|BillCode|YENtrl. The SQL gives bill rows a constant 0.00 as
        // YENtrl and only the opening row a sum, so "01|Y1|0.00" is a normal bill; running
        // balances appear on the screen, not here.
        std::vector<std::string> out;
        auto rs = f.session.Context().OpenRecordSet(sql);
        for (rs->First(); !rs->Eof(); rs->Next())
            out.push_back(rs->FieldByName("GYSCode").AsString() + "|" + rs->FieldByName("BillCode").AsString() + "|" +
                          platform::TK8AbsFixQAlysBaseFrame::FormatFloatValue(rs->FieldByName("YENtrl").AsFloat(), 2));
        return out;
    }

    // Returns nullptr when OpenFrame does not answer 1, or when the hosted frame is not of type
    // Frame, so callers assert on the pointer before using it. The frame is reached through the
    // frame manager and the tests do not delete it.
    template <class Frame>
    Frame* Open(platform::TAbsFixFilterBase& atom, platform::ClassID id) {
        // Marks the atom as supplied by the caller before its address goes to OpenFrame.
        atom.SetGivenObject(true);
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, id, &atom) != 1) return nullptr;
        // The window opened last is taken from the back of the list.
        return dynamic_cast<Frame*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    // The shown rows: BillCode, YFOrgn, YFNtrl, SHOrgn, SHNtrl, YEOrgn, YENtrl.
    std::vector<std::string> Shown(TFrmYFDetailsQuery& frame) {
        auto& g = frame.GetGridView();
        std::vector<std::string> rows;
        // Starts below the heading rows and runs to the end of the grid, so opening and total rows
        // are included.
        for (int r = TFrmYFDetailsQuery::kFirstRow; r < g.RowCount(); ++r) {
            // Hidden rows are left out, so the expected lists hold just what a user would see.
            if (!g.RowVisible(r)) continue;
            std::string line;
            for (const char* c : {"BillCode", "YFOrgn", "YFNtrl", "SHOrgn", "SHNtrl", "YEOrgn", "YENtrl"})
                line += (line.empty() ? "" : "|") + g.Cells(frame.ColByColumnName(c), r);
            rows.push_back(line);
        }
        return rows;
    }

    // Declared before service and therefore built first; the constructor body already needs its
    // session to load the script.
    TPybClientFixture f;
    platform::TQELSqlQueryService service;
};

// Compares the whole text, spaces and line ends included, so a change to the layout of the SQL
// fails here even when its rows stay the same. With CurrencyID 2 and an account range set, the
// optional conditions for both show up in the text.
TEST_F(DetailsLedgerTest, SupplierLedgerGoldenText) {
    TYFDetailsQueryAtom atom;
    // The quote must come out doubled, as '0''1', in all three places where the code is used: the
    // supplier join of the bills, and the join and the where clause of the opening row.
    Fill(atom, "0'1");
    // Narrows both halves of the union: t1.CurrencyID=2 for the bills and YFYE.CurrencyID =2 for
    // the opening row.
    atom.Data.CurrencyID = 2;
    // The account range is found only in the JC_KM join of the bills. The opening half has no
    // account condition here, so its sum is not limited to these accounts.
    atom.Data.KmCodeFrom = "2202";
    atom.Data.KmCodeTo = "2241";
    // The period test compares AccYear*100+AccPeriod, so 2025/6 becomes 202506 and ranges across a
    // year end still order correctly. The opening row ends in 0,0, its SortKey and BillKind,
    // against SortKey 1 for bills, which sorts it ahead of them within a supplier code.
    EXPECT_EQ(atom.BuildSQL(),
              " Select * From (\n"
              " Select t1.RwID as BillRwID,t1.BillFlag as BillFlag,e.EnumValue as BillName,AccYear as BillYear,\n"
              "       AccPeriod as BillMonth,t1.BillDate,t1.BillCode,b.StdName as BMName,a.StdName as ManName,\n"
              "       d.StdCode as GYSCode,d.StdName as GYSName,t1.Remark,c.StdName as HBName,\n"
              "        YFOrgn,YFNtrl,SHOrgn,SHNtrl,YEOrgn,YENtrl,1 as SortKey,t1.BillKind\n"
              " From (\n"
              "   Select RwID,BillFlag,AccYear,AccPeriod,BillDate,BillCode,Remark,CreditKMID as KMID,ManID,DeptID,"
              "CurrencyID,BillType,GYSID,IsInit,ZtYear,\n"
              "         (case when CurrencyID=1 then 0.00 else AllYFMoney end) YFOrgn,\n"
              "         BWBAllYFMoney as YFNtrl,0.00 as SHOrgn,0.00 as SHNtrl,0.00 as YEOrgn,0.00 as YENtrl,1 as BillKind\n"
              "    from YF_yfk1\n"
              "  where 1=1  and IsAudit=1 \n"
              "  union all\n"
              "  select RwID,BillFlag,AccYear,AccPeriod,BillDate,BillCode,Remark,DebitKMID as KMID,ManID,DeptID,"
              "CurrencyID,BillType,GYSID,IsInit,ZtYear,\n"
              "         0.00 as YFOrgn,0.00 as YFNtrl,(case when CurrencyID=1 then 0.00 else AllFKMoney end) as SHOrgn,\n"
              "         BWBAllFKMoney as SHNtrl ,0.00 as YEOrgn,0.00 as YENtrl,2 as BillKind\n"
              "   from YF_fk1\n"
              "  where 1=1  and KJIsAudit=1 and CNIsAudit=1 \n"
              ") t1\n"
              "Left outer join JC_ZY a on t1.ManID=a.RwID\n"
              "Left outer join JC_BM b on t1.DeptID=b.RwID\n"
              "Left outer join JC_HB c on t1.CurrencyID=c.RwID\n"
              "Left outer join JC_EnumDict e on t1.BillType=e.EnumID\n"
              "Inner join JC_GYS d on t1.GYSID=d.RwID  and d.StdCode ='0''1'\n"
              "Inner join JC_KM KM on KM.RwID = t1.KMID  and KM.StdCode >='2202' and KM.StdCode <='2241'\n"
              "Where t1.IsInit<>2  and ( t1.AccYear*100+t1.AccPeriod>=202506 and t1.AccYear*100+t1.AccPeriod<=202507 "
              " and (IsInit=0)) and t1.CurrencyID=2\n"
              "Union \n"
              "Select 0,0,'',null,null,null,'期初余额','','',Gys.StdCode,Gys.StdName,'','',0,0,0,0,\n"
              "       Sum(case when YFYE.CurrencyID=1 then 0 else YFYE.OrgnQcBalance end) as QCYE1,"
              "Sum(YFYE.NtrlQcBalance) as QcYE2,0,0\n"
              " From JC_GYS Gys\n"
              " Left join Yf_PayableBalance YFYE on Gys.Rwid = YFYE.UnitID  and Gys.StdCode='0''1' \n"
              " Where (1=1)  and Gys.StdCode='0''1' and YFYE.AccYear=2025 and YFYE.Period=6 and YFYE.CurrencyID =2 \n"
              " Group by Gys.StdCode,Gys.StdName\n"
              ") V\n"
              "Order By GYSCode,SortKey,BillYear,BillMonth,BillDate,BillKind,BillRwID");
    // A code holding a quote lists nothing instead of breaking the text.
    EXPECT_TRUE(Run(atom.BuildSQL()).empty());
}

// Checks only the fragments in which the account ledger departs from the golden text above, then
// its rows. Its where clause also demands T1.IsInit=0.
TEST_F(DetailsLedgerTest, AccountLedgerDiffersInItsThreePlacesAndTheOpeningAccount) {
    TYFKMDetailsFilter atom;
    Fill(atom);
    // The range now runs from 202506 to 202601. That takes in Y8, and Y5 too by its period, but Y5
    // has IsInit 1 and must stay out.
    atom.Data.YearTo = 2026;
    atom.Data.PeriodTo = 1;
    atom.Data.KmID = 11;
    // The code range filters the bills, dropping Y3 on account 13, while KmID filters the opening
    // row. A test of one account has to set both.
    atom.Data.KmCodeFrom = atom.Data.KmCodeTo = "2202";
    const std::string sql = atom.BuildSQL();
    EXPECT_EQ(atom.Caption(), "科目明细账");
    EXPECT_NE(sql.find("  where (1=1)  and IsAudit=1 \n"), std::string::npos);
    EXPECT_NE(sql.find("  where (1=1)  and KJIsAudit=1 and CNIsAudit=1 \n"), std::string::npos);
    EXPECT_NE(sql.find("Where t1.IsInit<>2 and T1.IsInit=0   and ( t1.AccYear*100+t1.AccPeriod>=202506 and "
                       "t1.AccYear*100+t1.AccPeriod<=202601  and (IsInit=0))\n"),
              std::string::npos);
    EXPECT_NE(sql.find(" and YFYE.AccYear=2025 and YFYE.Period=6 and YFYE.KMID =11 \n"), std::string::npos);
    // Over two years no opening bill of 2026; the opening row of account 11 only.
    EXPECT_EQ(Run(sql), (std::vector<std::string>{"01|期初余额|270.00", "01|Y1|0.00", "01|Y2|0.00", "01|F1|0.00",
                                                  "01|Y8|0.00"}));
    // Without an account the opening row holds every account's balance.
    atom.Data.KmID = -1;
    // With KmID at -1 the opening sum is 200 + 70 + 5 = 275 instead of 270. Only the front row is
    // compared, because the code range still limits the bills to account 2202.
    EXPECT_EQ(Run(atom.BuildSQL()).front(), "01|期初余额|275.00");
    // No start-of-use adjustment: a start before it is used as entered.
    atom.Data.PeriodFrom = 1;
    // Called for its effect on Data alone; the text is dropped. The supplier ledger's BuildSQL
    // moves an early start forward in Data, and this one must leave period 1 as it is.
    atom.BuildSQL();
    EXPECT_EQ(atom.Data.PeriodFrom, 1);
}

// The same rows in the same order are expected from both texts. Y4 and F2 fail the audit
// conditions, Y6 has IsInit 2, Y7 is another supplier's, and Y5 and Y8 lie after 2025/7.
TEST_F(DetailsLedgerTest, OpeningRowFirstInBothSqlTypes) {
    for (int sqlType : {2, 1}) {
        f.session.Context().Connection().SetSQLType(sqlType);
        // A new atom for each pass, since BuildSQL may write to Data and a second pass should not
        // start from changed values.
        TYFDetailsQueryAtom atom;
        Fill(atom);
        EXPECT_EQ(Run(atom.BuildSQL()), (std::vector<std::string>{"01|期初余额|275.00", "01|Y1|0.00", "01|Y2|0.00",
                                                                  "01|F1|0.00", "01|Y3|0.00"}))
            << sqlType;
    }
}

// The entered start 2024/11 lies before the start of use, 2025/6, and the supplier ledger replaces
// it. The end, 2026/1, lies in the next account set, which brings in the extra condition for
// opening bills.
TEST_F(DetailsLedgerTest, StartOfUseAndTwoYears) {
    TYFDetailsQueryAtom atom;
    Fill(atom);
    atom.Data.YearFrom = 2024;
    atom.Data.PeriodFrom = 11;
    atom.Data.YearTo = 2026;
    atom.Data.PeriodTo = 1;
    // Must run before the two checks on Data, because building the text is what moves the start.
    const std::string sql = atom.BuildSQL();
    EXPECT_EQ(atom.Data.YearFrom, 2025);
    EXPECT_EQ(atom.Data.PeriodFrom, 6);
    // The lower bound is strict: with the start moved to 2025, an opening bill of account set 2025
    // would not match, while Y5 with ZtYear 2026 does.
    EXPECT_NE(sql.find(" or (IsInit=1 and t1.ZtYear>2025 and t1.ZtYear<=2026))"), std::string::npos);
    // The opening bill of the 2026 account set is listed; IsInit 2 never.
    EXPECT_EQ(Run(sql), (std::vector<std::string>{"01|期初余额|275.00", "01|Y1|0.00", "01|Y2|0.00", "01|F1|0.00",
                                                  "01|Y3|0.00", "01|Y5|0.00", "01|Y8|0.00"}));
}

TEST_F(DetailsLedgerTest, ScreenRunningBalanceAndSupplierTotal) {
    TYFDetailsQueryAtom atom;
    Fill(atom);
    // This text reaches LabelMoneyType as it stands. It does not filter: the USD bill Y2 is still
    // listed, because CurrencyID was not set.
    atom.Data.Text16 = "人民币";
    auto* frame = Open<TFrmYFDetailsQuery>(atom, 0x11c20015);
    ASSERT_NE(frame, nullptr);
    // The base-currency payment leaves the transaction-currency balance.
    EXPECT_EQ(Shown(*frame), (std::vector<std::string>{
                                 "期初余额|0.00|0.00|0.00|0.00|10.00|275.00",
                                 "Y1|0.00|1,000.00|0.00|0.00|10.00|1,275.00",
                                 "Y2|100.00|700.00|0.00|0.00|110.00|1,975.00",
                                 "F1|0.00|0.00|0.00|400.00|110.00|1,575.00",
                                 "Y3|0.00|50.00|0.00|0.00|110.00|1,625.00",
                                 "合 计|100.00|1,750.00|0.00|400.00|110.00|1,625.00",
                             }));
    EXPECT_EQ(frame->LabelTime.Caption(), "2025年6月 -- 2025年7月");
    EXPECT_EQ(frame->LabelGYS.Caption(), "甲供应商");
    EXPECT_EQ(frame->LabelMoneyType.Caption(), "人民币");
    EXPECT_EQ(frame->LabelIsInclueNoAudit.Caption(), "否");
    // Opening and total rows open no bill.
    auto& g = frame->GetGridView();
    // The first row is the opening row, for which the SQL answers 0 as both BillRwID and BillFlag,
    // so there is no bill for the double-click to open.
    g.FocusCell(frame->ColByColumnName("BillCode"), TFrmYFDetailsQuery::kFirstRow);
    EXPECT_NO_THROW(frame->GridViewDblClick());
}

// The code 01 now matches suppliers 3 and 5, so the code alone cannot separate their ledgers. By
// date Y9 of 20 June would fall between Y1 and Y2; the screen must keep each supplier's rows
// together.
TEST_F(DetailsLedgerTest, TwoSuppliersEachStartFromTheirOwnOpeningRow) {
    // A second supplier under the same code (a supplier entered twice).
    f.session.Database()->ExecScript(
        "insert into JC_GYS (RwID, StdCode, StdName, LEVEL) values (5, '01', '乙供应商', -1);"
        "insert into YF_Yfk1 (RwID, BillCode, BillFlag, BillType, BillDate, GysID, CurrencyID, AllYfMoney,"
        " BwbAllYfMoney, CreditKmID, IsInit, IsAudit, AccYear, AccPeriod, ZtYear) values"
        " (9, 'Y9', 5, 56, '2025-06-20', 5, 1, 20, 20, 11, 0, 1, 2025, 6, 2025);"
        "insert into Yf_PayableBalance (RwID, AccYear, UnitID, CurrencyID, KMID, Period, DataType, OrgnQcBalance,"
        " NtrlQcBalance) values (9, 2025, 5, 1, 11, 6, 0, 50, 50);");
    for (int sqlType : {2, 1}) {
        f.session.Context().Connection().SetSQLType(sqlType);
        TYFKMDetailsFilter atom;
        Fill(atom);
        atom.Data.KmID = 11;
        atom.Data.KmCodeFrom = atom.Data.KmCodeTo = "2202";
        atom.Data.Text28 = "应付账款";
        auto* frame = Open<TFrmYFKMDetails>(atom, 0x11c20025);
        ASSERT_NE(frame, nullptr);
        // The running balance starts again at the second opening row: 50 + 20 = 70 for the first
        // supplier, then 270, not 70 carried on. Each supplier has a total of its own, the second
        // being 1000 + 700 = 1700 and 270 + 1700 - 400 = 1570. Y3 is missing because it is on
        // account 13.
        EXPECT_EQ(Shown(*frame), (std::vector<std::string>{
                                     "期初余额|0.00|0.00|0.00|0.00|0.00|50.00",
                                     "Y9|0.00|20.00|0.00|0.00|0.00|70.00",
                                     "合 计|0.00|20.00|0.00|0.00|0.00|70.00",
                                     "期初余额|0.00|0.00|0.00|0.00|10.00|270.00",
                                     "Y1|0.00|1,000.00|0.00|0.00|10.00|1,270.00",
                                     "Y2|100.00|700.00|0.00|0.00|110.00|1,970.00",
                                     "F1|0.00|0.00|0.00|400.00|110.00|1,570.00",
                                     "合 计|100.00|1,700.00|0.00|400.00|110.00|1,570.00",
                                 }))
            << sqlType;
        // The account screen joins the two periods with full-width dashes, unlike the supplier
        // screen's " -- ".
        EXPECT_EQ(frame->LabelTime.Caption(), "2025年6月－－2025年7月");
        // On this screen the same label shows the account name from Text28 instead of a currency.
        EXPECT_EQ(frame->LabelMoneyType.Caption(), "应付账款");
        // Closes this pass's frame before its atom goes out of scope and before the next SQL type
        // opens another.
        platform::GetFrameMgr().CloseAll();
    }
}

// Pins the last sort keys, BillDate, BillKind, BillRwID. F3 has RwID 3, below the 10 and 11 of the
// payables, so without BillKind ahead of BillRwID it would come first on that date.
TEST_F(DetailsLedgerTest, OnOneDateThePayablesComeBeforeThePaymentsThatPayThem) {
    // A payment entered before the payable it pays, both on one date, and
    // two payables of that date whose rows were written out of their order.
    f.session.Database()->ExecScript(
        "insert into YF_Fk1 (RwID, BillCode, BillFlag, BillType, BillDate, GysID, CurrencyID, AllFkMoney,"
        " BWBAllFkMoney, DebitKmID, IsInit, KJIsAudit, CNIsAudit, AccYear, AccPeriod, ZtYear) values"
        " (3, 'F3', 6, 57, '2025-07-28', 3, 1, 300, 300, 11, 0, 1, 1, 2025, 7, 2025);"
        "insert into YF_Yfk1 (RwID, BillCode, BillFlag, BillType, BillDate, GysID, CurrencyID, AllYfMoney,"
        " BwbAllYfMoney, CreditKmID, IsInit, IsAudit, AccYear, AccPeriod, ZtYear) values"
        " (11, 'Y11', 5, 56, '2025-07-28', 3, 1, 200, 200, 11, 0, 1, 2025, 7, 2025),"
        " (10, 'Y10', 5, 56, '2025-07-28', 3, 1, 100, 100, 11, 0, 1, 2025, 7, 2025);");
    for (int sqlType : {2, 1}) {
        f.session.Context().Connection().SetSQLType(sqlType);
        TYFDetailsQueryAtom atom;
        Fill(atom);
        // Starting in July drops Y1 and, with no balance row for period 7, the opening row as
        // well.
        atom.Data.PeriodFrom = 7;
        EXPECT_EQ(Run(atom.BuildSQL()), (std::vector<std::string>{"01|Y2|0.00", "01|F1|0.00", "01|Y3|0.00", "01|Y10|0.00",
                                                                  "01|Y11|0.00", "01|F3|0.00"}))
            << sqlType;
        auto* frame = Open<TFrmYFDetailsQuery>(atom, 0x11c20015);
        ASSERT_NE(frame, nullptr);
        // Before the three bills of 28 July the balance is 350. In this order it goes 450, 650 and
        // then 350 after F3; with the payment first it would fall to 50 in between. The final
        // balance is the same either way, so only the rows on the way show the order.
        EXPECT_EQ(Shown(*frame), (std::vector<std::string>{
                                     "Y2|100.00|700.00|0.00|0.00|100.00|700.00",
                                     "F1|0.00|0.00|0.00|400.00|100.00|300.00",
                                     "Y3|0.00|50.00|0.00|0.00|100.00|350.00",
                                     "Y10|0.00|100.00|0.00|0.00|100.00|450.00",
                                     "Y11|0.00|200.00|0.00|0.00|100.00|650.00",
                                     "F3|0.00|0.00|0.00|300.00|100.00|350.00",
                                     "合 计|100.00|1,050.00|0.00|700.00|100.00|350.00",
                                 }))
            << sqlType;
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(DetailsLedgerTest, SupplierWithoutOpeningRowStartsFromItsFirstBill) {
    // No balance row for 2025/7: no opening row; the first bill's own
    // amounts make the first balance.
    TYFDetailsQueryAtom atom;
    Fill(atom);
    // Balances exist for period 6 only. The opening half uses a left join, but its where clause
    // tests YFYE columns, so a supplier without a matching balance row is dropped and not shown
    // with zeros.
    atom.Data.PeriodFrom = 7;
    auto* frame = Open<TFrmYFDetailsQuery>(atom, 0x11c20015);
    ASSERT_NE(frame, nullptr);
    // Y2 is the first row, and its 100 and 700 are also its balances, as if the ledger started
    // from zero. The totals follow: 700 + 50 = 750 against 400 paid leaves 350.
    EXPECT_EQ(Shown(*frame), (std::vector<std::string>{
                                 "Y2|100.00|700.00|0.00|0.00|100.00|700.00",
                                 "F1|0.00|0.00|0.00|400.00|100.00|300.00",
                                 "Y3|0.00|50.00|0.00|0.00|100.00|350.00",
                                 "合 计|100.00|750.00|0.00|400.00|100.00|350.00",
                             }));
}

}  // namespace test_DetailsLedger
