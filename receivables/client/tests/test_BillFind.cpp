// The note query: its SQL in both dialects, months across a year, code
// ranges compared as texts, a quote doubled; the screen's rows, groups with
// their labels and page breaks, folding, the note opened on a double click,
// and the condition frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_Receivables_BillFind.h"
#include "RcvFixture.h"
#include "RcvGolden.h"
#include "platform/billdesign/billview.h"
#include "platform/screens/framemgr.h"

namespace test_BillFind {

using namespace receivables_client;
using receivables_testkit::CompareGolden;
using receivables_testkit::TRcvFixture;

// Collects the references sent out when a note is to be opened. It is registered from construction
// to destruction, so it must be in scope while the click runs.
class TNoteListener : public platform::TQELFilterParticipant {
public:
    TNoteListener() { RegisterObjFilter(); }
    ~TNoteListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override { d.Define(this, &TNoteListener::Seen); }
    // Keeps the data by value, so the test can look at it after the event is gone, and marks the
    // event as handled.
    void Seen(platform::TQELFilterEvent& e, platform::TBillReferenceFilterAtom& atom) {
        Seen_.push_back(atom.Data);
        e.Handled = true;
    }
    std::vector<platform::TBillReferenceData> Seen_;
};

// November 2025 to February 2026. The start month is greater than the end month, so year and month
// have to be compared together. Codes and kind keep their defaults.
std::unique_ptr<TBillFindFilter> Condition() {
    auto q = std::make_unique<TBillFindFilter>();
    q->Data.StartYear = 2025, q->Data.StartMonth = 11, q->Data.EndYear = 2026, q->Data.EndMonth = 2;
    return q;
}

TEST(BillFindSql, BothDialects) {
    for (int type : {1, 2}) {
        // Each dialect gets a fixture of its own, made before the SQL is built, and its own golden
        // text, "notes.1" or "notes.2".
        TRcvFixture f({{"ServiceGUID", receivables_testkit::RcvInstanceGUID}, {"SQLType", std::to_string(type)}});
        auto q = Condition();
        q->Data.CodeFrom = "A'1";
        q->Data.CodeTo = "B";
        q->Data.NoteStyle = 501;
        CompareGolden("notes." + std::to_string(type), q->BuildSQL());
        // The same filter is built again: a lower code of blanks only and a kind of 0 must each
        // drop their condition, with nothing left over from the first build.
        q->Data.CodeFrom = "  ";
        q->Data.CodeTo = "";
        q->Data.NoteStyle = 0;
        const std::string sql = q->BuildSQL();
        EXPECT_EQ(sql.find("NoteCode>="), std::string::npos);
        EXPECT_EQ(sql.find("NoteStyle="), std::string::npos);
    }
}

class BillFindRun : public ::testing::Test {
protected:
    BillFindRun() {
        // The dates sit on the edges of the condition. Notes 1 and 6 lie one day outside it, on
        // 2025-10-31 and 2026-03-01; notes 2 and 5 fall on its first and last day. Inside it, kind
        // 501 has A15 and A3, kind 502 has A2 and B'1.
        f.session.Database()->ExecScript(
            "insert into JC_EnumDict (EnumID, EnumCode, EnumValue, EnumFamily) values (501, '1', '银行承兑汇票', 50),"
            " (502, '2', '商业承兑汇票', 50), (601, '1', '在手', 60);"
            "insert into YS_Note (RwID, NoteCode, NoteStyle, NoteState, RZDate, DQDate, Usance, NoteMoney, Payer) values"
            " (1, 'A10', 501, 601, '2025-10-31', '2026-01-31', 90, 100, '甲'),"
            " (2, 'A15', 501, 601, '2025-11-01', '2026-02-01', 90, 200, '甲'),"
            " (3, 'A2', 502, 601, '2025-12-31', '2026-03-31', 90, 300, '乙'),"
            " (4, 'A3', 501, 601, '2026-01-15', '2026-04-15', 90, 400, '乙'),"
            " (5, 'B''1', 502, 601, '2026-02-28', '2026-05-28', 90, 500, '丙'),"
            " (6, 'A4', 501, 601, '2026-03-01', '2026-06-01', 90, 600, '丙');");
    }

    // Wraps the built SQL as a subquery and sorts it by RZDate, so the expected codes stand in
    // date order. BuildSQL must therefore return a statement that can be nested and that yields
    // NoteCode and RZDate.
    std::vector<std::string> Codes(TBillFindFilter& q) {
        auto rs = f.session.Context().OpenRecordSet("select * from (" + q.BuildSQL() + ") q order by RZDate");
        std::vector<std::string> rows;
        for (; !rs->Eof(); rs->Next()) rows.push_back(rs->FieldByName("NoteCode").AsString());
        return rows;
    }

    TRcvFixture f;
};

TEST_F(BillFindRun, MonthsAcrossAYearCodesAsTextsAndAQuote) {
    auto q = Condition();
    EXPECT_EQ(Codes(*q), (std::vector<std::string>{"A15", "A2", "A3", "B'1"}));
    // Both bounds are inclusive: A2 equals the upper one and is listed. A10 equals the lower one
    // but is dated October 2025, so the months drop it, and A3 sorts after A2.
    q->Data.CodeFrom = "A10";
    q->Data.CodeTo = "A2";
    EXPECT_EQ(Codes(*q), (std::vector<std::string>{"A15", "A2"}));  // "A15" lies between "A10" and "A2"
    q->Data.CodeFrom = "B'1";
    q->Data.CodeTo = "B'1";
    EXPECT_EQ(Codes(*q), (std::vector<std::string>{"B'1"}));
    q->Data.CodeFrom = q->Data.CodeTo = "";
    q->Data.NoteStyle = 502;
    EXPECT_EQ(Codes(*q), (std::vector<std::string>{"A2", "B'1"}));
    // An inverted range lists nothing.
    q->Data.NoteStyle = 0;
    // Codes and kind are cleared by now, so the empty result can come only from the months.
    q->Data.StartYear = 2026, q->Data.StartMonth = 2, q->Data.EndYear = 2025, q->Data.EndMonth = 11;
    EXPECT_TRUE(Codes(*q).empty());
}

class BillFindScreen : public BillFindRun {
protected:
    // Runs before the members and the base part are destroyed, so the frames close while the
    // service and the fixture still exist.
    ~BillFindScreen() override { platform::GetFrameMgr().CloseAll(); }
    // Opens the list with a condition marked as given, so no condition frame comes up first. The
    // filter object dies on return, so the frame cannot go on using it. Gives null if the opening
    // fails or the newest window hosts another frame.
    TFrmReceivablesBillFind* Open() {
        auto q = Condition();
        q->SetUIContext(&f.Module());
        q->SetGivenObject(true);
        if (platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x1182019c, q.get()) != 1) return nullptr;
        return dynamic_cast<TFrmReceivablesBillFind*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
    // Starts at 1 to pass over the head row; -1 means the code is not listed.
    int RowOf(TFrmReceivablesBillFind& frame, const std::string& code) {
        auto& g = frame.GetGridView();
        for (int r = 1; r < g.RowCount(); ++r)
            if (g.Cells(frame.ColByColumnName("NoteCode"), r) == code) return r;
        return -1;
    }
    platform::TQELSqlQueryService service;
};

TEST_F(BillFindScreen, RowsAndTheNoteOfARow) {
    TFrmReceivablesBillFind* frame = Open();
    ASSERT_NE(frame, nullptr);
    auto& g = frame->GetGridView();
    const int a2 = RowOf(*frame, "A2");
    ASSERT_GT(a2, 0);
    EXPECT_EQ(g.Cells(frame->ColByColumnName("NoteStyleMC"), a2), "商业承兑汇票");
    EXPECT_EQ(g.Cells(frame->ColByColumnName("NoteStateMC"), a2), "在手");
    TNoteListener seen;
    // The double click takes no row, so the focused cell decides which note is opened.
    g.FocusCell(frame->ColByColumnName("NoteCode"), a2);
    frame->GridViewDblClick();
    ASSERT_EQ(seen.Seen_.size(), 1u);
    // 3 is the RwID of A2 in the inserted rows.
    EXPECT_EQ(seen.Seen_[0].BillIDs, std::vector<int32_t>{3});
    EXPECT_EQ(seen.Seen_[0].BillFlag, 97);
    EXPECT_EQ(seen.Seen_[0].RefKind, 2);
}

TEST_F(BillFindScreen, GroupsLabelsPageBreaksAndFolding) {
    TFrmReceivablesBillFind* frame = Open();
    ASSERT_NE(frame, nullptr);
    frame->Query().QueryColumns().Items(2).SetGrouped(true);  // NoteStyleMC
    frame->Query().QueryColumns().Items(7).SetGathered(true);  // NoteMoney
    // The columns were changed after the grid had been filled, so the rows must be built anew
    // before they are read.
    frame->RefreshGridDatas();
    auto& g = frame->GetGridView();
    const int code = frame->ColByColumnName("NoteCode");
    std::vector<std::string> labels;
    for (int r = 1; r < g.RowCount(); ++r)
        if (platform::TQELQueryFiller::LevelOfRow(g, r) >= 0)
            labels.push_back(g.Cells(code, r) + "|" + g.Cells(frame->ColByColumnName("NoteMoney"), r));
    // Kind 502 comes first with 300 + 500 = 800, then 501 with 200 + 400 = 600, and 1,400 for
    // both. Detail rows have a level below 0 and are left out.
    EXPECT_EQ(labels, (std::vector<std::string>{"小 计|800.00", "小 计|600.00", "合 计|1,400.00"}));
    // One break for each group's subtotal; the grand total adds none.
    ASSERT_EQ(frame->PageBreakRows().size(), 2u);
    // A double click on a subtotal folds its group and unfolds it again.
    const int first = frame->PageBreakRows()[0];
    g.FocusCell(code, first);
    frame->GridViewDblClick();
    // The row above a subtotal is the last detail row of its group, so its visibility tells
    // whether the group is folded.
    EXPECT_FALSE(g.RowVisible(first - 1));
    frame->GridViewDblClick();
    EXPECT_TRUE(g.RowVisible(first - 1));
    // Collapse: the group column and the amount only, no detail rows.
    frame->CollapseGrid(true);
    EXPECT_TRUE(g.Columns(frame->ColByColumnName("NoteStyleMC")).Visible);
    EXPECT_TRUE(g.Columns(frame->ColByColumnName("NoteMoney")).Visible);
    // Payer is neither grouped nor gathered, so collapsing hides it. The group was unfolded
    // before, so the hidden detail row below is also due to the collapse.
    EXPECT_FALSE(g.Columns(frame->ColByColumnName("Payer")).Visible);
    EXPECT_FALSE(g.RowVisible(first - 1));
    // Printing: a page ends after each subtotal; the header lines.
    auto& printer = frame->GetPrinter();
    printer.GridPrintView();
    // The printer's row numbers are one lower than the grid's.
    EXPECT_EQ(printer.PageBreaks, (std::vector<int>{frame->PageBreakRows()[0] - 1, frame->PageBreakRows()[1] - 1}));
    std::vector<std::string> lines;
    for (const auto& l : printer.AppendStrings()) lines.push_back(l.Text);
    // The month line does not follow the condition, which ends in February 2026.
    EXPECT_EQ(lines, (std::vector<std::string>{"票据查询", "2026 年3 月", "单位: 元", "打印人:admin"}));
}

TEST_F(BillFindScreen, ConditionFrameDefaultsAndOk) {
    TBillFindFilter q;
    // This filter is not marked as given, so opening the list first shows the condition frame. The
    // callback plays the user inside OpenFrame and must be in place before that call.
    q.SetUIContext(&f.Module());
    f.User().ExpectModalFrame(0x1182019d, [](platform::TQELClientBaseFrame& fr) {
        auto& d = dynamic_cast<TFrmReceivalbesBillFindCnd&>(fr);
        EXPECT_EQ(d.SpeSY.Value(), 2026);
        EXPECT_EQ(d.SpeSM.Value(), 3);
        d.SpeSY.SetValue(2025);
        d.SpeSM.SetValue(11);
        // The end year stays as the frame proposes it.
        d.SpeEM.SetValue(2);
        d.BeNoteCodeBeg.SetText("A10");
        d.BeNoteCodeEnd.SetText("A2");
        // The kind takes two columns, its number in 32 and its name in 68, which come back as
        // NoteStyle and NoteStyleName.
        d.Row()->FieldByColumnID(32).SetAsInteger(501);
        d.Row()->FieldByColumnID(68).SetAsString("银行承兑汇票");
        d.K8Button_OkClick();
    });
    ASSERT_EQ(platform::GetUIMgr().OpenFrame(nullptr, platform::omNonModal, 0x1182019c, &q), 1);
    f.User().Verify();
    auto* frame = dynamic_cast<TFrmReceivablesBillFind*>(platform::GetFrameMgr().FrameWindows().back()->HostedFrame());
    ASSERT_NE(frame, nullptr);
    const auto& d = frame->GetPaymentFilter().Data;
    EXPECT_EQ(d.StartYear, 2025);
    EXPECT_EQ(d.StartMonth, 11);
    EXPECT_EQ(d.EndMonth, 2);
    EXPECT_EQ(d.CodeFrom, "A10");
    EXPECT_EQ(d.NoteStyle, 501);
    EXPECT_EQ(d.NoteStyleName, "银行承兑汇票");
    EXPECT_EQ(RowOf(*frame, "A15") > 0, true);
    // A2 fits the months and equals the upper code, so only the kind 501 keeps it out.
    EXPECT_EQ(RowOf(*frame, "A2"), -1);  // of the other kind
}

}  // namespace test_BillFind
