// The header/item selection: the dialog's single, required and link rules,
// sums, OK and cancel, the select-all buttons, the search; the utility's
// fetch (link condition sent only on change, a failure shown); the silent
// fetch of the data module.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "K8_DM_XMZJ.h"
#include "K8_Frame_Filter.h"
#include "XMZJFixture.h"
#include "platform/screens/framemgr.h"

namespace test_FilterFrame {

using namespace projfund_client;
using projfund_jobs::TK8FilterItemData;

class FilterFrameTest : public ::testing::Test {
protected:
    FilterFrameTest() {
        auto& ctx = f.session.Context();
        // Three payment applications (row 3 of the same key as none); lines of 1 and 2.
        ctx.ExecuteSQL("insert into JJ_PayApply_H (RwID, BillCode, ApplyMoney) values (1, 'SQ01', 100), (2, 'SQ02', 200),"
                       " (3, 'SQ03', 300)");
        ctx.ExecuteSQL("insert into JJ_PayApply_I (RwID, MstrID, ContentCode, ApplyMoney, ApplyPayMoney) values"
                       " (11, 1, 'L11', 10, 1),"
                       " (12, 1, 'L12', 20, 2), (21, 2, 'L21', 5, 3)");
        f.service.AnswerCall<TK8FilterItemData>([this](TK8FilterItemData& rec, platform::TQELSimpleCallContext& call) {
            sent.push_back(fmt::format("{}{}", rec.TableID, rec.LinkCondition));
            if (fail) platform::RaiseMsgToUI("服务忙");
            const auto& label = platform::TableLabelByID(uint32_t(rec.TableID));
            call.AddRecordSet(f.session.Context().OpenRecordSet(fmt::format(
                "select * from {} where 1=1 {} {} order by RwID", label.TableName(), rec.Condition, rec.LinkCondition)));
        });
    }
    int Open(std::function<void(TFilterFrame&)> act) {
        f.session.User().ExpectModalFrame(TFilterFrame::K8ClassID, [&](platform::TQELClientBaseFrame& base) {
            act(dynamic_cast<TFilterFrame&>(base));
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, TFilterFrame::K8ClassID, &request);
    }
    // The codes of the chosen rows: a bill's code, a line's content code.
    static std::vector<std::string> Codes(projfund_jobs::TK8XMZJFilterItem& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.Count(); ++i) {
            auto& row = list.GetDatas(i);
            out.push_back(row.FieldByName(row.IndexOfName("BillCode") >= 0 ? "BillCode" : "ContentCode").AsString());
        }
        return out;
    }

    projfund_jobs::testkit::TXMZJFixture f;
    projfund_jobs::TK8XMZJPayApplyFilter request;
    std::vector<std::string> sent;
    bool fail = false;
};

// Single and required header: a click in a data column ticks that row only;
// OK without a tick takes the row the person is on (the first, as opened),
// a list of many choices without a tick is refused with its caption.
TEST_F(FilterFrameTest, SingleAndRequiredRules) {
    EXPECT_EQ(Open([&](TFilterFrame& fr) {
                  EXPECT_EQ(fr.Caption(), "请款选择");
                  EXPECT_EQ(fr.HeadPage.Caption(), "请款信息");
                  EXPECT_EQ(fr.HeadGrid.Cells(1, 0), "选择");
                  EXPECT_EQ(fr.HeadGrid.RowCount(), 5);  // titles, three rows, the sum row
                  EXPECT_EQ(fr.HeadGrid.Cells(0, 4), "合计");
                  f.session.User().ExpectHint("[请款明细]没有做选择,请确认");
                  fr.OKButton.UserClick();
                  EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.HeadGrid, 1));
                  fr.HeadGrid.UserSelect("C3");
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.HeadGrid, 1));
                  EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.HeadGrid, 3));  // column C of grid row 3
                  fr.HeadGrid.UserSelect("D1");
                  EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.HeadGrid, 1));
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.HeadGrid, 2));
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.HeadGrid, 3));
                  f.session.User().ExpectHint("[请款明细]没有做选择,请确认");
                  fr.OKButton.UserClick();
                  fr.Pages.UserSelect("请款明细");
                  EXPECT_TRUE(fr.SelAllButton.Visible());
                  fr.SelAllButton.UserClick();
                  fr.OKButton.UserClick();
              }),
              1);
    EXPECT_EQ(Codes(*request.HeaderList()), std::vector<std::string>{"SQ01"});
    EXPECT_EQ(Codes(*request.ItemList()), (std::vector<std::string>{"L11", "L12"}));
    EXPECT_FALSE(request.Data.Cancelled);
    f.session.User().Verify();
}

// A click on a row's 选择 cell ticks or unticks that row: one row of a
// single-choice list, any rows of the others; the rows ticked are returned.
TEST_F(FilterFrameTest, AClickOnTheTickCellTicksTheRow) {
    EXPECT_EQ(Open([&](TFilterFrame& fr) {
                  fr.HeadGrid.UserSelectCell(1, 2);
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.HeadGrid, 1));
                  EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.HeadGrid, 2));
                  fr.HeadGrid.UserSelectCell(1, 1);
                  EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.HeadGrid, 1));
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.HeadGrid, 2));
                  fr.HeadGrid.UserSelectCell(1, 1);  // again: unticked
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.HeadGrid, 1));
                  fr.HeadGrid.UserSelectCell(1, 1);
                  fr.Pages.UserSelect("请款明细");
                  fr.ItemGrid.UserSelectCell(1, 2);
                  EXPECT_FALSE(TK8FilterUtil::IsTicked(fr.ItemGrid, 1));
                  EXPECT_TRUE(TK8FilterUtil::IsTicked(fr.ItemGrid, 2));
                  fr.OKButton.UserClick();
              }),
              1);
    EXPECT_EQ(Codes(*request.HeaderList()), std::vector<std::string>{"SQ01"});
    EXPECT_EQ(Codes(*request.ItemList()), std::vector<std::string>{"L12"});
    f.session.User().Verify();
}

// Moving the header refetches the linked items for the new row only when
// the link changed; the header page never shows the select-all buttons.
TEST_F(FilterFrameTest, LinkedItemsFollowTheHeaderRow) {
    Open([&](TFilterFrame& fr) {
        EXPECT_FALSE(fr.SelAllButton.Visible());
        EXPECT_EQ(sent, (std::vector<std::string>{"70454", "70455 and (MstrID='1')"}));
        EXPECT_EQ(fr.ItemGrid.RowCount(), 4);  // titles, two lines, the sum row
        EXPECT_EQ(fr.ItemGrid.Cells(0, 3), "合计");
        fr.HeadGrid.UserSelect("C2");
        EXPECT_EQ(sent.back(), "70455 and (MstrID='2')");
        EXPECT_EQ(Codes(*request.ItemList()), std::vector<std::string>{"L21"});
        const size_t before = sent.size();
        fr.HeadGrid.UserSelect("D2");  // the same row: the same link
        EXPECT_EQ(sent.size(), before);
        fr.CancelButton.UserClick();
    });
    EXPECT_TRUE(request.Data.Cancelled);
    EXPECT_EQ(request.HeaderList()->Count(), 0);
    EXPECT_EQ(request.ItemList()->Count(), 0);
}

// The search finds rows by the text in the chosen column; "下一条" moves on.
TEST_F(FilterFrameTest, Search) {
    Open([&](TFilterFrame& fr) {
        fr.FindColumn.UserSelect("请款金额");  // a shown column: amounts as "100.00"
        fr.FindText.SetText(".00");
        char enter = 13;
        fr.FindText.OnKeyPress(fr.FindText, enter);
        EXPECT_EQ(enter, 0);
        EXPECT_EQ(fr.Util()->Hits().size(), 3u);
        EXPECT_EQ(fr.HeadGrid.Row(), 1);
        fr.FindNextButton.UserClick();
        EXPECT_EQ(fr.HeadGrid.Row(), 2);
        fr.CancelButton.UserClick();
    });
}

// A list that is not selectable never fails a check and keeps its rows
// only when they start ticked (a single list: its first row).
TEST_F(FilterFrameTest, ListThatIsNotSelectable) {
    TK8FilterUtil util(&f.session.Context());
    for (bool preChecked : {false, true}) {
        auto& items = *request.ItemList();
        items.Data.Selectable = false;
        items.Data.SingleSelect = true;
        items.Data.PreChecked = preChecked;
        items.Data.LinkCondition.clear();
        util.FetchDatas(nullptr, items, items.DefineCacheItemClass());
        ASSERT_EQ(items.Count(), 3);
        platform::TK8GridView grid;
        util.FillGrid(grid, items);
        EXPECT_TRUE(util.CheckCanReturn(grid, items, true));
        util.ReturnSelectedDatas(grid, items);
        EXPECT_EQ(Codes(items), preChecked ? std::vector<std::string>{"L11"} : std::vector<std::string>{});
    }
}

// A failed fetch is shown; the list keeps its rows.
TEST_F(FilterFrameTest, FailedFetchIsShownAndKeepsTheRows) {
    TK8FilterUtil util(&f.session.Context());
    auto& head = *request.HeaderList();
    util.FetchDatas(nullptr, head, head.DefineCacheItemClass());
    ASSERT_EQ(head.Count(), 3);
    fail = true;
    head.Data.LinkCondition = "x";  // a changed link: sent again
    f.session.User().ExpectHint("[请款信息]数据读取失败：服务忙");
    util.FetchDatas(nullptr, head, head.DefineCacheItemClass());
    EXPECT_EQ(head.Count(), 3);
    f.session.User().Verify();
}

// The silent fetch: the header rows and the lines of the first header row, all returned.
TEST_F(FilterFrameTest, SilentFetchOfTheDataModule) {
    TK8DMXMZJ dm;
    dm.RegisterObjFilter();
    request.Data.ShowDialog = false;
    dm.DoFilterObject(request, 1);
    EXPECT_EQ(Codes(*request.HeaderList()), (std::vector<std::string>{"SQ01", "SQ02", "SQ03"}));
    EXPECT_EQ(Codes(*request.ItemList()), (std::vector<std::string>{"L11", "L12"}));
    // A header list that comes back empty leaves the item list alone.
    projfund_jobs::TK8XMZJPayApplyFilter none;
    none.Data.ShowDialog = false;
    none.HeaderList()->Data.Condition = " and RwID = 99";
    sent.clear();
    dm.DoFilterObject(none, 1);
    EXPECT_EQ(sent, std::vector<std::string>{"70454"});
}

}  // namespace test_FilterFrame
