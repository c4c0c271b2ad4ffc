// The grouped selection: group sums (added up or the last value), folding
// by the buttons and by double-click, ticking a group through its sum row,
// the request's own check keeping the dialog open, narrowing for one
// filling only, a failed fetch, and the data module opening the dialog.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_DM_XMZJ.h"
#include "K8_Frame_XMZJ_Filter.h"
#include "XMZJFixture.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/framemgr.h"

namespace test_XMZJFilterFrame {

using namespace projfund_client;
using projfund_jobs::TXMZJFilterData;

// Grouped by the payment type code (a text): letter case makes a new group.
class TByCodeFilter : public projfund_jobs::TXMZJFilter {
public:
    TByCodeFilter() { Data.TableID = int32_t(projfund_jobs::tbl_PactRoll); }
    bool CheckColumnGathered(const platform::TQELDBColumnLabel& c, bool& addUp) const override {
        addUp = true;
        return c.ColumnID() == 44;  // the term amount
    }
    void DefineGroupedCol(projfund_jobs::TXMZJColumnIDs& columns) const override { columns.assign({42}); }
};

class XMZJFilterFrameTest : public ::testing::Test {
protected:
    XMZJFilterFrameTest() {
        // Three terms of contract 7, two of contract 8: payment type code,
        // submitted amount, term amount and paid amount.
        f.session.Context().ExecuteSQL(
            "insert into JJ_PactRoll (RwID, FKLXCode, PactID, SubMoney, Money, PayMoney) values"
            " (1, 'T1', 7, 1, 10, 1), (2, 'T2', 7, 2, 20, 1), (3, 't2', 7, 3, 30, 1),"
            " (4, 'T4', 8, 4, 40, 1), (5, 'T5', 8, 5, 50, 1)");
        f.service.AnswerCall<TXMZJFilterData>([this](TXMZJFilterData& rec, platform::TQELSimpleCallContext& call) {
            sent.push_back(rec.Condition);
            if (fail) platform::RaiseMsgToUI("服务忙");
            const auto& label = platform::TableLabelByID(uint32_t(rec.TableID));
            call.AddRecordSet(f.session.Context().OpenRecordSet(
                fmt::format("select * from {} where 1=1 {} order by {}{}RwID", label.TableName(), rec.Condition,
                            rec.OrderText, rec.OrderText.empty() ? "" : ",")));
        });
    }
    int Open(projfund_jobs::TXMZJFilter& request, std::function<void(TXMZJFilterFrame&)> act) {
        f.session.User().ExpectModalFrame(TXMZJFilterFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
            act(dynamic_cast<TXMZJFilterFrame&>(base));
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, TXMZJFilterFrame::K8ClassID, &request);
    }
    static std::vector<int> VisibleRows(TXMZJFilterFrame& fr) {
        std::vector<int> rows;
        for (int r = 1; r < fr.Grid.RowCount(); ++r)
            if (fr.Grid.RowVisible(r)) rows.push_back(r);
        return rows;
    }
    static std::vector<std::string> Codes(projfund_jobs::TXMZJFilter& request) {
        std::vector<std::string> out;
        for (int i = 0; i < request.Count(); ++i) out.push_back(request.GetItems(i).FieldByName("FKLXCode").AsString());
        return out;
    }
    // The grid column of a column caption (-1 when not shown).
    static int ColOf(TXMZJFilterFrame& fr, const std::string& caption) {
        for (int c = 2; c < fr.Grid.ColCount(); ++c)
            if (fr.Grid.Cells(c, 0) == caption) return c;
        return -1;
    }

    projfund_jobs::testkit::TXMZJFixture f;
    std::vector<std::string> sent;
    bool fail = false;
};

// Contract terms: a sum row after each contract (term and paid amounts
// added up, the submitted amount the group's last value); the dialog starts folded to the sum rows
// and the summed columns; ticking a sum row ticks its group, and OK
// returns that group's terms.
TEST_F(XMZJFilterFrameTest, GroupSumsFoldingAndTickingAGroup) {
    projfund_jobs::TXMZJPactRollFilter request;
    EXPECT_EQ(Open(request,
                   [&](TXMZJFilterFrame& fr) {
                       EXPECT_EQ(fr.Caption(), "数据选择");
                       EXPECT_EQ(request.Data.OrderText, "PactID");
                       EXPECT_TRUE(fr.FoldAllButton.Visible());
                       ASSERT_EQ(fr.Grid.RowCount(), 8);  // titles, 3 terms, sum, 2 terms, sum
                       EXPECT_EQ(fr.Grid.Cells(1, 0), "选择");
                       const int c33 = ColOf(fr, "送审金额"), c44 = ColOf(fr, "条款金额"), c45 = ColOf(fr, "已付金额");
                       ASSERT_GT(c33, 0);
                       EXPECT_EQ(ColOf(fr, "付款类型编码"), -1);  // not shown by the request
                       const struct {
                           int Row;
                           const char *Head, *C33, *C44, *C45;
                       } rows[] = {{1, "", "1.00", "10.00", "1.00"},       {4, "合计", "3.00", "60.00", "3.00"},
                                   {7, "合计", "5.00", "90.00", "2.00"}};
                       for (const auto& r : rows) {
                           EXPECT_EQ(fr.Grid.Cells(0, r.Row), r.Head) << r.Row;
                           EXPECT_EQ(fr.Grid.Cells(c33, r.Row), r.C33) << r.Row;
                           EXPECT_EQ(fr.Grid.Cells(c44, r.Row), r.C44) << r.Row;
                           EXPECT_EQ(fr.Grid.Cells(c45, r.Row), r.C45) << r.Row;
                       }
                       EXPECT_EQ(fr.Grid.Cell(c44, 4).Color, 0xC0C0C0);
                       EXPECT_EQ(fr.Grid.Cell(c44, 2).Color, 0xFFFFFF);
                       EXPECT_EQ(VisibleRows(fr), (std::vector<int>{4, 7}));
                       EXPECT_TRUE(fr.Grid.Columns(ColOf(fr, "项目名称")).Visible);   // summed: shown
                       EXPECT_FALSE(fr.Grid.Columns(ColOf(fr, "付款类型")).Visible);            // not summed: folded
                       fr.UnfoldAllButton.UserClick();
                       EXPECT_EQ(VisibleRows(fr).size(), 7u);
                       EXPECT_TRUE(fr.Grid.Columns(ColOf(fr, "付款类型")).Visible);
                       fr.Grid.UserEditCell(1, 4, "1");
                       for (int r : {1, 2, 3}) EXPECT_TRUE(fr.IsTicked(r)) << r;
                       for (int r : {5, 6}) EXPECT_FALSE(fr.IsTicked(r)) << r;
                       fr.Grid.UserEditCell(1, 2, "0");  // a data row: only itself
                       EXPECT_TRUE(fr.IsTicked(1));
                       fr.OKButton.UserClick();
                   }),
              1);
    EXPECT_EQ(Codes(request), (std::vector<std::string>{"T1", "t2"}));
    f.session.User().Verify();
}

// Double-click: on a data row closes its group (and folds the columns
// when no data row is left shown), on a sum row opens it again; in the
// tick column nothing happens.
TEST_F(XMZJFilterFrameTest, DoubleClickOpensAndClosesAGroup) {
    projfund_jobs::TXMZJPactRollFilter request;
    request.Data.StartFolded = false;
    Open(request, [&](TXMZJFilterFrame& fr) {
        const int c43 = ColOf(fr, "付款类型");
        fr.Grid.FocusCell(1, 2);  // the tick column
        fr.Grid.UserDblClick();
        EXPECT_EQ(VisibleRows(fr).size(), 7u);
        fr.Grid.FocusCell(2, 2);
        fr.Grid.UserDblClick();
        EXPECT_EQ(VisibleRows(fr), (std::vector<int>{4, 5, 6, 7}));
        EXPECT_TRUE(fr.Grid.Columns(c43).Visible);
        fr.Grid.FocusCell(2, 5);
        fr.Grid.UserDblClick();
        EXPECT_EQ(VisibleRows(fr), (std::vector<int>{4, 7}));
        EXPECT_FALSE(fr.Grid.Columns(c43).Visible);
        fr.Grid.FocusCell(2, 4);
        fr.Grid.UserDblClick();
        EXPECT_EQ(VisibleRows(fr), (std::vector<int>{1, 2, 3, 4, 7}));
        EXPECT_TRUE(fr.Grid.Columns(c43).Visible);
        fr.CancelButton.UserClick();
    });
    EXPECT_EQ(request.Count(), 0);
}

// A text grouping column: values that differ only in case are two groups.
TEST_F(XMZJFilterFrameTest, GroupValuesDifferingInCaseAreTwoGroups) {
    TByCodeFilter request;
    request.Data.Condition = " and RwID in (2, 3)";
    Open(request, [&](TXMZJFilterFrame& fr) {
        ASSERT_EQ(fr.Grid.RowCount(), 5);  // T2, sum, t2, sum
        EXPECT_EQ(fr.Grid.Cells(ColOf(fr, "条款金额"), 2), "20.00");
        EXPECT_EQ(fr.Grid.Cells(ColOf(fr, "条款金额"), 4), "30.00");
        fr.CancelButton.UserClick();
    });
}

// Without summed columns: no sum rows, and a double-click does nothing.
TEST_F(XMZJFilterFrameTest, NoSummedColumnsNoSumRows) {
    projfund_jobs::TXMZJFilter request;
    request.Data.TableID = int32_t(projfund_jobs::tbl_PactRoll);
    Open(request, [&](TXMZJFilterFrame& fr) {
        EXPECT_EQ(fr.Grid.RowCount(), 6);
        for (int r = 1; r < 6; ++r) EXPECT_FALSE(fr.IsSumRow(r));
        fr.Grid.FocusCell(2, 2);
        fr.Grid.UserDblClick();
        EXPECT_EQ(VisibleRows(fr).size(), 5u);
        fr.CancelButton.UserClick();
    });
}

// The request's check refuses terms of two contracts: its message, the
// dialog stays; the next OK starts again from the ticks. "全选(&A)" ticks
// the sum rows too, which return nothing.
TEST_F(XMZJFilterFrameTest, RefusedSelectionKeepsTheDialogOpen) {
    projfund_jobs::TXMZJPactRollFilter request;
    EXPECT_EQ(Open(request,
                   [&](TXMZJFilterFrame& fr) {
                       fr.SelAllButton.UserClick();
                       for (int r = 1; r < 8; ++r) EXPECT_TRUE(fr.IsTicked(r)) << r;
                       f.session.User().ExpectHint("只能选择同一张主合同的多种付款类型，请重新选择");
                       fr.OKButton.UserClick();
                       EXPECT_EQ(fr.GetModalResult(), 0);
                       EXPECT_EQ(request.Count(), 5);  // the rows stay in the request until the next OK
                       fr.ClearAllButton.UserClick();
                       fr.Grid.UserEditCell(1, 7, "1");
                       fr.OKButton.UserClick();
                   }),
              1);
    EXPECT_EQ(Codes(request), (std::vector<std::string>{"T4", "T5"}));
    f.session.User().Verify();
}

// Narrowing applies to one filling: the condition sent carries the
// filter's text, and the request's condition is what it brought.
TEST_F(XMZJFilterFrameTest, NarrowingAppliesToOneFilling) {
    projfund_jobs::TXMZJPactRollFilter request;
    request.Data.Condition = " and PactID > 0";
    auto narrow = [&](const char* low) {
        f.session.User().ExpectModalFrame(0x1132002e, [low](platform::TQELClientBaseFrame& base) {
            auto& dlg = dynamic_cast<platform::TBaseDataFilterFrame&>(base);
            dlg.cbColumn.UserSelect("条款金额");
            dlg.edLow.SetText(low);
            dlg.btnAdd.UserClick();
            dlg.btnOk.UserClick();
        });
    };
    Open(request, [&](TXMZJFilterFrame& fr) {
        narrow("30");
        fr.FilterButton.UserClick();
        EXPECT_EQ(fr.Grid.RowCount(), 6);  // t2, sum, T4, T5, sum
        EXPECT_EQ(request.Data.Condition, " and PactID > 0");
        narrow("50");
        fr.FilterButton.UserClick();
        EXPECT_EQ(fr.Grid.RowCount(), 3);
        fr.CancelButton.UserClick();
    });
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0], " and PactID > 0");
    EXPECT_EQ(sent[1].rfind(" and PactID > 0 and (", 0), 0u) << sent[1];
    EXPECT_NE(sent[1].find("Money"), std::string::npos);
    EXPECT_EQ(sent[2].find("30"), std::string::npos) << sent[2];
    f.session.User().Verify();
}

// A failed fetch while narrowing is shown; the grid keeps its rows and
// their ticks, and OK still returns them.
TEST_F(XMZJFilterFrameTest, FailedFetchKeepsTheGrid) {
    projfund_jobs::TXMZJPactRollFilter request;
    Open(request, [&](TXMZJFilterFrame& fr) {
        fr.Grid.UserEditCell(1, 4, "1");
        f.session.User().ExpectModalFrame(0x1132002e, [](platform::TQELClientBaseFrame& base) {
            auto& dlg = dynamic_cast<platform::TBaseDataFilterFrame&>(base);
            dlg.cbColumn.UserSelect("条款金额");
            dlg.edLow.SetText("1");
            dlg.btnAdd.UserClick();
            dlg.btnOk.UserClick();
        });
        f.session.User().ExpectError("服务忙");
        fail = true;
        fr.FilterButton.UserClick();
        EXPECT_EQ(fr.Grid.RowCount(), 8);
        EXPECT_TRUE(fr.IsTicked(2));
        fr.OKButton.UserClick();
    });
    EXPECT_EQ(Codes(request), (std::vector<std::string>{"T1", "T2", "t2"}));
    f.session.User().Verify();
}

// A table without a label: an empty grid, and OK returns nothing.
TEST_F(XMZJFilterFrameTest, TableWithoutLabel) {
    projfund_jobs::TXMZJFilter request;
    request.Data.TableID = 99999;
    EXPECT_EQ(Open(request,
                   [&](TXMZJFilterFrame& fr) {
                       EXPECT_EQ(fr.RowObject(1), nullptr);
                       fr.OKButton.UserClick();
                   }),
              1);
    EXPECT_EQ(request.Count(), 0);
    EXPECT_TRUE(sent.empty());
}

// The data module answers a request without Silent with the dialog.
TEST_F(XMZJFilterFrameTest, DataModuleOpensTheDialog) {
    TK8DMXMZJ dm;
    dm.RegisterObjFilter();
    projfund_jobs::TXMZJProjReqFilter request;
    request.Data.TableID = int32_t(projfund_jobs::tbl_PactRoll);
    f.session.User().ExpectModalFrame(TXMZJFilterFrame::K8ClassID, [](platform::TQELClientBaseFrame& base) {
        auto& fr = dynamic_cast<TXMZJFilterFrame&>(base);
        EXPECT_TRUE(fr.GatherDefines().empty());
        fr.Grid.UserEditCell(1, 1, "1");
        fr.OKButton.UserClick();
    });
    dm.DoFilterObject(request, 1);
    EXPECT_EQ(Codes(request), std::vector<std::string>{"T1"});
    f.session.User().Verify();
}

}  // namespace test_XMZJFilterFrame
