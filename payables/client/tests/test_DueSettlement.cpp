// The payables due settlement table: the SQL in both dialects, the due
// logic over fixture bills (no term unit, days, months), the two check
// boxes, subtotals with page breaks, collapse and the printed page headers
// of two supplier groups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "K8_Frame_Payable_PayableCollect.h"
#include "PybClientFixture.h"
#include "platform/screens/framemgr.h"

namespace test_DueSettlement {

using namespace payables_client;
using payables_client_testkit::TPybClientFixture;
using platform::EncodeDate;

// Runs the due settlement filter over eight bills of three suppliers, as SQL rows through Run and
// as the opened screen through Open. Expected amounts depend on the cut-off and period start given
// to Fill, not on the day the tests run.
class DueSettlementTest : public ::testing::Test {
protected:
    DueSettlementTest() {
        // Supplier 3 has no term unit, supplier 4 has unit 0 with 30 days, supplier 5 unit 1 with
        // 2 months. A has 100 left of 150, which shows that YFYE and not AllYfMoney is reported. E
        // has nothing left, F is not audited and G belongs to account set 2024, so none of these
        // three is ever expected. C is the one bill on account 12.
        f.session.Database()->ExecScript(
            "insert into JC_GYS (RwID, StdCode, StdName, LEVEL, ZQUnit, ZQTime) values (3, '01', '甲供应商', -1, null, null),"
            " (4, '02', '乙供应商', -1, 0, 30), (5, '03', '丙供应商', -1, 1, 2);"
            "insert into YF_Yfk1 (RwID, BillCode, BillFlag, BillDate, YwDate, GysID, AllYfMoney, YFYE, IsAudit, ZtYear,"
            " AccYear, AccPeriod, CreditKmID) values"
            " (1, 'A', 5, '2025-06-01', '2025-06-01', 3, 150, 100, 1, 2025, 2025, 6, 11),"
            " (2, 'B', 5, '2025-06-01', '2025-06-01', 4, 200, 200, 1, 2025, 2025, 6, 11),"
            " (3, 'C', 5, '2025-05-01', '2025-05-01', 4, 50, 50, 1, 2025, 2025, 5, 12),"
            " (4, 'D', 5, '2025-05-03', '2025-05-03', 5, 70, 70, 1, 2025, 2025, 5, 11),"
            " (5, 'E', 5, '2025-05-03', '2025-05-03', 5, 70, 0, 1, 2025, 2025, 5, 11),"
            " (6, 'F', 5, '2025-05-03', '2025-05-03', 5, 70, 70, 0, 2025, 2025, 5, 11),"
            " (7, 'G', 5, '2024-05-03', '2024-05-03', 5, 70, 70, 1, 2024, 2024, 5, 11),"
            " (8, 'H', 5, '2025-07-10', '2025-07-10', 4, 40, 40, 1, 2025, 2025, 7, 11);");
    }
    // Closes the frames while f, destroyed after this body, is still alive.
    ~DueSettlementTest() override { platform::GetFrameMgr().CloseAll(); }

    // Sets just the dates and the period, so check boxes, account and supplier range stay as they
    // were and one atom can be filled again for another cut-off.
    void Fill(TPybPayableCollectionFilter& atom, platform::TDateTime upto, platform::TDateTime begin, int period) {
        atom.SetUIContext(platform::FindCurrentUIContext());
        atom.Data.UptoDate = upto;
        atom.Data.BqBeginDate = begin;
        atom.Data.Period = period;
    }
    // BillCode, YfMoney, BqYfMoney of each answered row.
    std::vector<std::string> Run(TPybPayableCollectionFilter& atom) {
        std::vector<std::string> out;
        auto rs = f.session.Context().OpenRecordSet(atom.BuildSQL());
        for (rs->First(); !rs->Eof(); rs->Next())
            out.push_back(rs->FieldByName("BillCode").AsString() + "|" +
                          platform::TK8AbsFixQAlysBaseFrame::FormatFloatValue(rs->FieldByName("YfMoney").AsFloat(), 2) +
                          "|" +
                          platform::TK8AbsFixQAlysBaseFrame::FormatFloatValue(rs->FieldByName("BqYfMoney").AsFloat(), 2));
        return out;
    }
    // Gives nullptr when the frame does not open or is of another type; the caller asserts on it.
    TFrmPayableCollect* Open(TPybPayableCollectionFilter& atom) {
        atom.SetGivenObject(true);
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x11c20107, &atom) != 1) return nullptr;
        return dynamic_cast<TFrmPayableCollect*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }

    TPybClientFixture f;
    platform::TQELSqlQueryService service;
};

TEST_F(DueSettlementTest, DueTableOfTheTermKinds) {
    TPybPayableCollectionFilter atom;
    // Cut-off 15 July in the period from 1 July: the 30-day bill of 1 June
    // (due 1 July) is due and due in the period; a bill without a term unit
    // always; the month term 2 from May falls in July.
    Fill(atom, EncodeDate(2025, 7, 15), EncodeDate(2025, 7, 1), 7);
    // With both boxes on there is no closing condition, so bills with zero in both columns are
    // listed too.
    atom.Data.ShowZeroDue = atom.Data.ShowZeroBqDue = true;
    // C of 1 May was due on 31 May, before the period, so it counts as due but not in the period.
    // H of 10 July is due on 9 August, after the cut-off, and shows zeros. Rows are ordered by
    // supplier code, then date, which puts C before B.
    EXPECT_EQ(Run(atom), (std::vector<std::string>{"A|100.00|100.00", "C|50.00|0.00", "B|200.00|200.00",
                                                   "H|0.00|0.00", "D|70.00|70.00"}));
    // Cut-off 30 June in the period from 1 June: the 30-day bill in neither.
    Fill(atom, EncodeDate(2025, 6, 30), EncodeDate(2025, 6, 1), 6);
    // B is due on 1 July, one day after this cut-off, and D's term ends in July, so both fall to
    // zero. C keeps its 50, since 31 May lies before 1 June as well.
    EXPECT_EQ(Run(atom), (std::vector<std::string>{"A|100.00|100.00", "C|50.00|0.00", "B|0.00|0.00", "H|0.00|0.00",
                                                   "D|0.00|0.00"}));
}

TEST_F(DueSettlementTest, CheckBoxesAndExtraConditionInBothDialects) {
    struct Case {
        bool zeroDue, zeroBq;
        std::string closing;
        std::vector<std::string> codes;
    };
    // The period box decides first: while it is off, the condition is on BqYfMoney and the other
    // box changes nothing, as the first two cases show. With it on, C returns, and H returns only
    // when zero due amounts are also allowed.
    const Case cases[] = {
        {false, false, "Where V2.BqYfMoney<>0", {"A", "B", "D"}},
        {true, false, "Where V2.BqYfMoney<>0", {"A", "B", "D"}},
        {false, true, "Where V1.YfMoney<>0", {"A", "C", "B", "D"}},
        {true, true, "", {"A", "C", "B", "H", "D"}},
    };
    for (const Case& c : cases) {
        TPybPayableCollectionFilter atom;
        Fill(atom, EncodeDate(2025, 7, 15), EncodeDate(2025, 7, 1), 7);
        atom.Data.ShowZeroDue = c.zeroDue;
        atom.Data.ShowZeroBqDue = c.zeroBq;
        EXPECT_EQ(atom.ClosingCondition(), c.closing);
        std::vector<std::string> codes;
        // Only the bill code, the part before the first separator, is compared here.
        for (const std::string& row : Run(atom)) codes.push_back(row.substr(0, row.find('|')));
        EXPECT_EQ(codes, c.codes) << c.zeroDue << c.zeroBq;
    }
    TPybPayableCollectionFilter atom;
    Fill(atom, EncodeDate(2025, 7, 15), EncodeDate(2025, 7, 1), 7);
    // The account removes C, the lower code removes A and the upper one D. The upper code holds a
    // quote, which has to be doubled in the text; as a string, 02 sorts below 02', so supplier 02
    // stays in range.
    atom.Data.KmID = 11;
    atom.Data.GysFromCode = "02";
    atom.Data.GysToCode = "02'";
    EXPECT_EQ(atom.ExtraCondition(), "And a.CreditKmId=11 And b.StdCode>='02' And b.StdCode<='02'''");
    atom.Data.ShowZeroDue = atom.Data.ShowZeroBqDue = true;
    EXPECT_EQ(Run(atom).size(), 2u);  // B and H: account 11, codes from 02 to 02'
    const std::string oracle = atom.BuildSQL();
    EXPECT_NE(oracle.find("a.YfYe<>0 And a.CreditKmId=11 And b.StdCode>='02' And b.StdCode<='02''')"),
              std::string::npos);
    // A missing term time counts as 0 days, so a null does not make the whole date sum null.
    EXPECT_NE(oracle.find("V0.YwDate+nvl(V0.ZQTime,0)<=to_date('2025-07-15','yyyy-mm-dd')"), std::string::npos);
    EXPECT_NE(oracle.find(">=to_date('2025-07-01','yyyy-mm-dd')"), std::string::npos);
    // The dialect is read when the text is built, so the switch has to come before the next
    // BuildSQL.
    f.session.Context().Connection().SetSQLType(2);
    const std::string server = atom.BuildSQL();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the text begins with the declarations.
    EXPECT_EQ(server.rfind("declare @AccPeriod int,@ZtYear int,@UptoDate datetime,@BqBeginDate datetime\n"
                           "select @AccPeriod=7,@ZtYear=2025,@UptoDate='2025-07-15',@BqBeginDate='2025-07-01'\n",
                           0),
              0u);
    EXPECT_NE(server.find("V0.YwDate+IsNull(V0.ZQTime,0)<=@UptoDate"), std::string::npos);
    // Turns a null period amount into 0, so such a bill shows 0.00 and not an empty value.
    EXPECT_NE(server.find("IsNull(V2.BqYfMoney,0) as BqYfMoney"), std::string::npos);
    EXPECT_NE(server.find("\nOrder By V.StdCode,V.YwDate,V.BillCode"), std::string::npos);
}

TEST_F(DueSettlementTest, SubtotalsCollapseAndPageHeadersOfTwoSuppliers) {
    TPybPayableCollectionFilter atom;
    Fill(atom, EncodeDate(2025, 7, 15), EncodeDate(2025, 7, 1), 7);
    // Together with the next line this keeps bills with a due amount even if none of it falls in
    // the period: C stays and H goes.
    atom.Data.ShowZeroBqDue = true;
    atom.Data.ShowZeroDue = false;
    atom.Data.GysToCode = "02";
    TFrmPayableCollect* frame = Open(atom);
    ASSERT_NE(frame, nullptr);
    auto& g = frame->GetGridView();
    const int code = frame->ColByColumnName("BillCode");
    std::vector<std::string> rows;
    // Starts one row below the heading rows and takes hidden rows too.
    for (int r = frame->GetHeadRowCount() + 1; r < g.RowCount(); ++r)
        rows.push_back(g.Cells(code, r) + "|" + g.Cells(frame->ColByColumnName("StdCode"), r) + "|" +
                       g.Cells(frame->ColByColumnName("YfMoney"), r));
    // Subtotals carry the code of their group, 50 + 200 = 250 for supplier 02, while the grand
    // total has an empty code.
    EXPECT_EQ(rows, (std::vector<std::string>{"A|01|100.00", "小 计|01|100.00", "C|02|50.00", "B|02|200.00",
                                              "小 计|02|250.00", "合 计||350.00"}));
    // One break for each supplier group; with them the print has three pages, the last for the
    // grand total.
    ASSERT_EQ(frame->PageBreakRows().size(), 2u);

    // Printed: each supplier's group on pages of its own, its code and name
    // in the header, though the page ends with the subtotal row.
    const size_t before = f.session.Printed().Jobs().size();
    frame->Action_PreView.Execute();
    ASSERT_EQ(f.session.Printed().Jobs().size(), before + 1);
    const platform::TPrintJob& job = f.session.Printed().Jobs().back();
    ASSERT_EQ(job.Pages.size(), 3u);  // two groups and the total
    std::vector<std::string> lines;
    for (const auto& l : job.Lines) lines.push_back(l.Text);
    // The job's lines keep the placeholders as written; the filled text is found in each page's
    // Texts, at the same positions.
    EXPECT_EQ(lines, (std::vector<std::string>{"应付到期结算表", "供应商代码:{StdCode}", "供应商名称:{SYSName}",
                                               "2025 年6 月", "单位: 元", "打印人:admin"}));
    EXPECT_EQ(job.Pages[0].Texts[1], "供应商代码:01");
    EXPECT_EQ(job.Pages[0].Texts[2], "供应商名称:甲供应商");
    EXPECT_EQ(job.Pages[1].Texts[1], "供应商代码:02");
    EXPECT_EQ(job.Pages[1].Texts[2], "供应商名称:乙供应商");
    // The supplier columns are not printed.
    for (const std::string& caption : job.Cells.Captions) {
        EXPECT_NE(caption, "供应商代码");
        EXPECT_NE(caption, "供应商");
    }

    // Collapse keeps the supplier and amount columns and the total rows.
    frame->Action_Collapase.Execute();
    EXPECT_FALSE(g.Columns(code).Visible);
    EXPECT_TRUE(g.Columns(frame->ColByColumnName("SYSName")).Visible);
    EXPECT_TRUE(g.Columns(frame->ColByColumnName("BqYfMoney")).Visible);
    // Offsets from here: 0 is A, 1 its subtotal, 2 and 3 are C and B, 4 their subtotal, 5 the
    // grand total.
    const int first = frame->GetHeadRowCount() + 1;
    EXPECT_FALSE(g.RowVisible(first));
    EXPECT_TRUE(g.RowVisible(first + 1));
    // A double-click on a subtotal unfolds its group only.
    g.FocusCell(frame->ColByColumnName("SYSName"), first + 4);
    frame->GridViewDblClick();
    // Bill A belongs to the other group and must stay folded.
    EXPECT_FALSE(g.RowVisible(first));
    EXPECT_TRUE(g.RowVisible(first + 2));
    EXPECT_TRUE(g.RowVisible(first + 3));
    frame->Action_Expand.Execute();
    EXPECT_TRUE(g.RowVisible(first));
    EXPECT_TRUE(g.Columns(code).Visible);
    // Expanding brings back the columns that collapsing hid, but RwID must remain hidden.
    EXPECT_FALSE(g.Columns(frame->ColByColumnName("RwID")).Visible);
}

// Leaves out Fill on purpose: after SetUIContext alone the filter must already hold period 2025/6,
// with that month's first and last day as its dates.
TEST_F(DueSettlementTest, DefaultCutOffIsTheEndOfTheCurrentPeriod) {
    TPybPayableCollectionFilter atom;
    atom.SetUIContext(platform::FindCurrentUIContext());
    EXPECT_EQ(atom.Data.Year, 2025);
    EXPECT_EQ(atom.Data.Period, 6);
    EXPECT_EQ(atom.Data.UptoDate, EncodeDate(2025, 6, 30));
    EXPECT_EQ(atom.Data.BqBeginDate, EncodeDate(2025, 6, 1));
}

}  // namespace test_DueSettlement
