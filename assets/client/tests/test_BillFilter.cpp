// The bill filter frame: picks newest on top, OK returning them in that
// order with their detail rows, single selection, cancel, hidden columns.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_ASSET_BillFilter.h"
#include "K8_Job_ASSERT.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"

namespace test_BillFilter {

using namespace assets_client;
using namespace assets_jobs;

namespace {

class BillFilterTest : public ::testing::Test {
protected:
    BillFilterTest() {
        auto& c = f.session.Context();
        // Format 91 joins the header table to its detail table; a bill finds its detail rows
        // through the format named in its BillTag.
        c.ExecuteSQL("insert into JC_BillFormat (RwID, StdCode, BillName, ModelClassID, ModelID, MasterTableID, "
                     "DetialTableID, TableRelation) values (91, 'JS', '资产减少单', 0, 178, ?, ?, 1)",
                     {platform::Variant(int64_t(tbl_GD_AssetDec_H)), platform::Variant(int64_t(tbl_GD_AssetDec_I))});
        // Bill i gets i detail rows, numbered i * 10 + k, so bill 2 has 21 and 22. Bill 3 has rows
        // too, but its BillTag 0 matches no format.
        for (int i = 1; i <= 3; ++i) {
            c.ExecuteSQL("insert into GD_AssetDec_H (RwID, BillCode, BillTag, G_id, OrgID) values (?, ?, ?, ?, 1)",
                         {platform::Variant(i), platform::Variant("JS00" + std::to_string(i)),
                          platform::Variant(i == 3 ? 0 : 91),
                          platform::Variant("{00000000-0000-0000-0000-00000000020" + std::to_string(i) + "}")});
            for (int k = 1; k <= i; ++k)
                c.ExecuteSQL("insert into GD_AssetDec_I (RwID, MstrID, CardID, AssetName) values (?, ?, ?, ?)",
                             {platform::Variant(i * 10 + k), platform::Variant(i), platform::Variant(k),
                              platform::Variant("卡" + std::to_string(k))});
        }
        // Stands in for the server's listing. The request is copied before the answer is filled
        // in, so listings holds what the frame sent. The three bills come back whatever the
        // condition says, which is why a test checks CondSQL on the recorded request and not by
        // the rows.
        f.service.AnswerCall<TK8ASSERTGRTVchrSPCData>(
            [this](TK8ASSERTGRTVchrSPCData& rec, platform::TQELSimpleCallContext& call) {
                listings.push_back(rec);
                rec.PageInfo.PageNo = 1;
                rec.PageInfo.PageCount = 1;
                rec.ResultMsg = resultMsg;
                call.AddRecordSet(f.session.Context().OpenRecordSet("select * from GD_AssetDec_H order by RwID"));
            });
        // Answers with a plain select on the table whose ID was asked for.
        f.service.AnswerCall<TK8ASSETTblbALLSQLSPCData>([](TK8ASSETTblbALLSQLSPCData& rec) {
            rec.AllSQL = std::string("select * from ") + platform::TableLabelByID(uint32_t(rec.TableID)).TableName();
        });
        msg.Data.TableID = int32_t(tbl_GD_AssetDec_H);
        msg.Data.CondSQL = " and T1.OrgID = 1";
    }
    // The action is captured by reference, which holds because the dialog opens and closes within
    // this call. A test sets msg.Data before calling it and reads the picked bills from msg
    // afterwards.
    int Open(std::function<void(TK8AssetBillFilterFrame&)> act) {
        f.session.User().ExpectModalFrame(TK8AssetBillFilterFrame::K8ClassID, [&act](platform::TQELClientBaseFrame& fr) {
            act(dynamic_cast<TK8AssetBillFilterFrame&>(fr));
        });
        const int r = platform::GetFrameMgr().ShowModalFrame(nullptr, TK8AssetBillFilterFrame::K8ClassID, &msg);
        f.session.User().Verify();
        return r;
    }
    // Keeps the order in which OK returned the bills, so a test can compare the sequence and not
    // just the set.
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (int i = 0; i < msg.Count(); ++i)
            codes.push_back(msg.ItemAs<platform::TK8CacheItem>(i).FieldByName("BillCode").AsString());
        return codes;
    }

    assets_jobs::testkit::TAssetFixture f;
    TBillsFilter msg;
    std::vector<TK8ASSERTGRTVchrSPCData> listings;
    std::string resultMsg;
};

TEST_F(BillFilterTest, ThreePicksReturnedNewestFirstWithDetails) {
    EXPECT_EQ(Open([](TK8AssetBillFilterFrame& d) {
                  ASSERT_EQ(d.GridView_Bills.RowCount(), 4);
                  EXPECT_EQ(d.GridView_Bills.Cells(1, 0), "选择");
                  // Calls the grid's edit handler directly with column, row and the new text,
                  // where "1" ticks the bill. Row 0 is the header, so three bills make four rows.
                  for (int r : {1, 2, 3}) d.GridView_BillsSetEditData(1, r, "1");
                  // Row 3 was ticked last and therefore stands first in the lower grid.
                  EXPECT_EQ(d.GridView_SelectedBill.Cells(0 + 3, 1), d.GridView_Bills.Cells(3, 3));
                  d.Bt_OK.UserClick();
              }),
              1);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"JS003", "JS002", "JS001"}));
    // Bills of format 91 carry their rows; the third has no format row.
    EXPECT_EQ(msg.ItemAs<platform::TK8CacheItem>(0).Count(), 0);
    // JS002 brings its two detail rows and JS001 its one; JS003 comes back with none, although
    // three are stored for it.
    EXPECT_EQ(msg.ItemAs<platform::TK8CacheItem>(1).Count(), 2);
    EXPECT_EQ(msg.ItemAs<platform::TK8CacheItem>(2).Count(), 1);
    // One request in total: neither ticking nor OK asks the server for the list again. It was for
    // the first page of 50 with no limit on dates.
    ASSERT_EQ(listings.size(), 1u);
    EXPECT_EQ(listings[0].CondSQL, " and T1.OrgID = 1");
    EXPECT_EQ(listings[0].PageInfo.PageSize, 50);
    EXPECT_EQ(listings[0].PageInfo.PageOpe, potFirst);
    EXPECT_TRUE(listings[0].AllDates);
}

TEST_F(BillFilterTest, UncheckingRemovesFromTheLowerGrid) {
    Open([](TK8AssetBillFilterFrame& d) {
        d.GridView_BillsSetEditData(1, 1, "1");
        d.GridView_BillsSetEditData(1, 2, "1");
        d.GridView_BillsSetEditData(1, 1, "0");
        // Unchecked below: its upper line follows and OK leaves it out.
        d.GridView_SelectedBillSetEditData(1, 1, "0");
        EXPECT_EQ(d.GridView_Bills.Cells(1, 2), "0");
        d.Bt_OK.UserClick();
    });
    EXPECT_EQ(msg.Count(), 0);
}

TEST_F(BillFilterTest, SingleSelectionReplacesThePick) {
    // Must be set before the frame opens, as it decides what is shown.
    msg.Data.SingleSel = true;
    Open([](TK8AssetBillFilterFrame& d) {
        EXPECT_FALSE(d.Pn_Selected.Visible());
        EXPECT_FALSE(d.Bt_SelAll.Visible());
        d.GridView_BillsSetEditData(1, 1, "1");
        d.GridView_BillsSetEditData(1, 2, "1");
        // The second tick clears the first. The lower grid is kept up even though its panel is
        // hidden: header plus one pick makes two rows.
        EXPECT_EQ(d.GridView_Bills.Cells(1, 1), "0");
        EXPECT_EQ(d.GridView_SelectedBill.RowCount(), 2);
        d.Bt_OK.UserClick();
    });
    EXPECT_EQ(Codes(), (std::vector<std::string>{"JS002"}));
}

TEST_F(BillFilterTest, CancelReturnsNothingAndResultMsgIsShown) {
    // The text comes back with the listing answer, and the frame shows it as a message while the
    // selection can still go on.
    resultMsg = "部分单据无权查看。";
    f.session.User().ExpectMessage(resultMsg);
    EXPECT_EQ(Open([](TK8AssetBillFilterFrame& d) {
                  // Ticks everything first, so the empty result below is due to Cancel and not to
                  // a missing pick.
                  d.SelAllActionExecute();
                  d.Bt_Cancel.UserClick();
              }),
              2);
    EXPECT_EQ(msg.Count(), 0);
}

TEST(BillFilterColumns, HiddenColumns) {
    struct Case {
        platform::TQELColumnLabelData data;
        uint32_t table;
        bool hidden;
    };
    const Case cases[] = {
        {{"BillCode", "单据编号", "", "", 0, 0, 0, 6, 0, 0, 0, platform::dtString, 0x10, {}}, 0x1140a, false},
        {{"OrgID", "单位", "", "", 0x10227, 1, 0, 32, 0, 0, 0, platform::dtInteger, 0x10, {}}, 0x1140a, true},
        {{"Year", "年度", "", "", 0, 0, 0, 4, 0, 0, 0, platform::dtInteger, 0x10, {}}, 0x1140a, true},
        {{"X", "内部*", "", "", 0, 0, 0, 40, 0, 0, 0, platform::dtString, 0x10, {}}, 0x1140a, true},
        {{"Y", "备用??", "", "", 0, 0, 0, 41, 0, 0, 0, platform::dtString, 0x10, {}}, 0x1140a, true},
        {{"Z", "金额", "", "", 0, 0, 0, 39, 0, 0, 0, platform::dtFloat, 0x10, {}}, 0x11425, true},
        {{"Z", "金额", "", "", 0, 0, 0, 39, 0, 0, 0, platform::dtFloat, 0x10, {}}, 0x1140a, false},
        {{"S", "系统", "", "", 0, 0, 0, 50, 0, 0, 0, platform::dtString, 0x11, {}}, 0x1140a, true},
    };
    const platform::TQELTableLabel& owner = platform::TableLabelByID(tbl_GD_AssetDec_H);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.Caption);
        // The label needs an owner table to be built, but its data is then replaced by that of the
        // case. The table that counts for the answer is the ID passed in the call.
        platform::TQELDBColumnLabel column(owner, 0);
        column.AssignColumnData(c.data);
        EXPECT_EQ(BillFilterHidesColumn(c.table, column), c.hidden);
    }
}

}  // namespace

}  // namespace test_BillFilter
