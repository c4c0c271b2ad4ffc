// The card screens' small frames: which columns are offered per edition,
// the column choice dialog in both uses, the show-bill frame's default
// columns, the choice stored per user, the date condition and a failed
// fetch.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_ASSET_SelField.h"
#include "K8_Job_ASSERT.h"
#include "K8_Frame_ASSET_ShowBill.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "K8_Util_ASSERT_UserBillMsg.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"

namespace test_ShowBill {

using namespace assets_client;
using namespace assets_jobs;

namespace {

// Drives the column rules, the choice dialog and the bill list frame through a test session whose
// service is answered by lambdas. A filter message carrying a tab and a card opens the list frame.
// The frame then sends a bill request, which the fixture records in Sent and answers with rows
// made from the requested field names. The tests compare the request, the grid and the stored
// choice. Replies, expected dialogs and expected messages have to be registered before the action
// that triggers them.
std::vector<int> Offered(const platform::TQELTableLabel& label) {
    std::vector<int> ids;
    for (const auto* c : VisibleColumns(label)) ids.push_back(c->ColumnID());
    return ids;
}

bool Has(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Each case lists only the columns that matter to it. For example, AppVer_ZCGL = 1 makes 66
// offered while 54 stays, and adding VerCfgIsXZSY = 1 drops 54 but keeps 53. Column 81 is expected
// absent in the first two cases.
TEST(ColumnVisibility, PerEdition) {
    struct Case {
        platform::TAppSettings settings;
        std::vector<std::pair<int, bool>> expect;  // column id, offered
    };
    // Card columns: 6 code, 8 name, 49 quantity, 53 and 54 values, 11
    // organisation, 13 bill tag, 66 use state, 81 catalogue (a reference).
    const Case cases[] = {
        {{}, {{6, true}, {8, true}, {49, true}, {53, true}, {54, true}, {11, false}, {13, false}, {66, false}, {81, false}}},
        {{{"AppVer_ZCGL", "1"}}, {{6, true}, {8, true}, {54, true}, {11, false}, {13, false}, {66, true}, {4, false}, {81, false}}},
        {{{"AppVer_ZCGL", "1"}, {"VerCfgIsXZSY", "1"}}, {{6, true}, {53, true}, {54, false}, {60, false}, {66, true}, {88, false}}},
    };
    for (const Case& c : cases) {
        // The settings reach VisibleColumns through the fixture, since the call takes only the
        // table label. A new fixture per case keeps one edition from leaking into the next.
        assets_jobs::testkit::TAssetFixture f(c.settings);
        const auto ids = Offered(platform::TableLabelByID(tbl_GD_AssetCard_H));
        for (auto [id, offered] : c.expect) EXPECT_EQ(Has(ids, id), offered) << id;
    }
}

// Here the dialog edits a message item whose FieldName is a comma list of column ids. "8,999,6"
// opens as StdName, BillCode: the order of the ids is kept and the unknown id is dropped without
// an error.
TEST(SelField, UserMessageUseAndMoves) {
    assets_jobs::testkit::TAssetFixture f;
    TK8UserMsgItem item;
    item.Data.TableID = int32_t(tbl_GD_AssetCard_H);
    item.Data.FieldName = "8,999,6";  // 999: no such column
    TK8AssetUserMsgFilter msg;
    msg.Item = &item;
    // Only registered here; the body runs inside ShowModalFrame below, while the dialog is open.
    f.session.User().ExpectModalFrame(0x12630046, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TK8_Frame_AssetSelField&>(frame);
        EXPECT_EQ(dlg.SelectedNames(), (std::vector<std::string>{"StdName", "BillCode"}));
        // Counted while two columns are selected, so emptying the selection later must give this
        // number plus 2.
        const size_t available = dlg.AvailList.Items.size();
        dlg.SelectedList.SetItemIndex(0);
        dlg.UpMoveAction.Execute();  // top: nothing
        EXPECT_EQ(dlg.SelectedNames().front(), "StdName");
        dlg.DownMoveAction.Execute();
        EXPECT_EQ(dlg.SelectedNames(), (std::vector<std::string>{"BillCode", "StdName"}));
        // The selection moves along with the item, so the next move down acts on StdName again,
        // now at the bottom.
        EXPECT_EQ(dlg.SelectedList.ItemIndex(), 1);
        dlg.DownMoveAction.Execute();  // bottom: nothing
        EXPECT_EQ(dlg.SelectedNames(), (std::vector<std::string>{"BillCode", "StdName"}));
        dlg.AllRightMoveAction.Execute();
        EXPECT_TRUE(dlg.AvailList.Items.empty());
        dlg.AllLeftMoveAction.Execute();
        EXPECT_EQ(dlg.AvailList.Items.size(), available + 2);
        EXPECT_EQ(dlg.AvailList.Items.front().Caption, "资产编号");  // table order again
        // With the list back in table order, index 0 is the code column (6) and index 1 the name
        // column (8). Taking index 1 is what makes the final FieldName "8".
        dlg.AvailList.SetItemIndex(1);
        dlg.RightMoveAction.Execute();
        dlg.OkAction.Execute();
    });
    // The result 1 follows from OkAction. The choice comes back through msg.Item, which points at
    // the local item, so that item has to outlive the call.
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630046, &msg), 1);
    EXPECT_EQ(item.Data.FieldName, "8");
}

class ShowBillTest : public ::testing::Test {
protected:
    // Prepares a tab with bill format 77 over the card table and a service that answers each bill
    // request. Tests that need another answer replace it before they open the frame.
    ShowBillTest() {
        tab.Data.Title = "卡片";
        tab.Data.BillFormatID = 77;
        tab.Data.IsDetail = true;
        tab.Data.MasterTableID = int32_t(tbl_GD_AssetCard_H);
        tab.Data.ModelID = 9999;  // a model nobody answers for
        f.service.AnswerCall<TK8AssetBillAllDetailData>([this](TK8AssetBillAllDetailData& rec, platform::TQELSimpleCallContext& call) {
            // Recorded before answering, so Sent.back() is the latest request and Sent.size() the
            // number of fetches.
            Sent.push_back(rec);
            auto& rs = call.AddRecordSet();
            // The reply has RwID first and then exactly the columns the request named, so the grid
            // can only show what the frame asked for.
            rs.AddField("RwID", platform::dtInteger);
            for (const auto& name : platform::SplitString(rec.Master.Fields, ','))
                rs.AddField(platform::Trim(name), platform::dtString);
            for (int id : {41, 42}) {
                std::vector<platform::Variant> row{platform::Variant(id)};
                // Each cell carries its row's id: every text cell of row 42 reads "v42", which
                // shows which record landed in a grid row.
                for (int k = 1; k < rs.FieldCount(); ++k) row.push_back(platform::Variant("v" + std::to_string(id)));
                rs.AppendRow(row);
            }
        });
    }
    // Frames are closed in the destructor body, before the members go, because an open frame was
    // given a pointer to tab.
    ~ShowBillTest() override { platform::GetFrameMgr().CloseAll(); }
    // Sends the card-changed message that opens the list frame, or hands an open one a new card.
    // The cast gives null if another kind of frame comes back, so the first test asserts on it
    // before using the frame.
    TK8_Frame_AssetShowBill* Open(int cardID = 3, std::string code = "0010000002026000039") {
        TK8AssetTabsShowTypeFileter msg;
        msg.Data.NotifyType = ntCardChanged;
        msg.Data.CardID = cardID;
        msg.Data.CardCode = code;
        msg.ShowObject = &tab;
        return dynamic_cast<TK8_Frame_AssetShowBill*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630045, &msg));
    }

    // Declared first and so destroyed last: the service inside it holds a lambda that uses Sent
    // through this.
    assets_jobs::testkit::TAssetFixture f;
    TK8Tab tab;
    std::vector<TK8AssetBillAllDetailData> Sent;
};

TEST_F(ShowBillTest, DefaultColumnsThenTheUsersChoice) {
    auto* frame = Open();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->ColumnList(), (std::vector<std::string>{"BillTag=单据编号", "BillDate=单据日期"}));
    ASSERT_EQ(Sent.size(), 1u);
    // The request carries plain field names, while ColumnList holds name=caption pairs.
    EXPECT_EQ(Sent[0].Master.Fields, "BillTag, BillDate");
    EXPECT_EQ(Sent[0].Master.CondSQL, " 1 = 1");  // nobody names the code column
    // Two records give four grid rows and no records give two. Row 0 holds the captions and the
    // records start at row 1.
    EXPECT_EQ(frame->K8GridView.RowCount(), 4);
    EXPECT_EQ(frame->K8GridView.Cells(1, 0), "单据编号");
    // Cells takes the column first: column 2 of grid row 2 is the second record, RwID 42.
    EXPECT_EQ(frame->K8GridView.Cells(2, 2), "v42");
    EXPECT_EQ(frame->ShownBillID(), 41);

    // 列选 with three columns, stored for this user and format.
    f.session.User().ExpectModalFrame(0x12630046, [](platform::TQELClientBaseFrame& dlgFrame) {
        auto& dlg = dynamic_cast<TK8_Frame_AssetSelField&>(dlgFrame);
        for (const char* caption : {"资产名称", "资产编号", "资产原值"}) {
            // The index is looked up anew for each caption, because every move to the right takes
            // an item out of the available list. The order of the moves becomes the order of the
            // columns.
            dlg.AvailList.SetItemIndex(dlg.AvailList.FindItem(caption));
            dlg.RightMoveAction.Execute();
        }
        dlg.OkAction.Execute();
    });
    frame->SelFieldAction.Execute();
    f.session.User().Verify();
    EXPECT_EQ(frame->ColumnList(), (std::vector<std::string>{"StdName=资产名称", "BillCode=资产编号", "OrgnValue=资产原值"}));
    EXPECT_EQ(Sent.back().Master.Fields, "StdName, BillCode, OrgnValue");
    // The choice is stored under format 77 as name=caption pairs joined by CR LF, without a
    // trailing line break.
    EXPECT_EQ(ReadUserFieldList(f.session.Context(), 77), "StdName=资产名称\r\nBillCode=资产编号\r\nOrgnValue=资产原值");

    // Another card: the stored choice.
    auto* again = Open(2, "0010000002026000025");
    EXPECT_EQ(again->ColumnList().size(), 3u);
    EXPECT_EQ(again->K8GridView.Cells(3, 0), "资产原值");
    // Another user: the defaults.
    f.session.Login(platform::EncodeDate(2026, 3, 31), 1, "li");
    // Format and tab are the same as before; only the login differs, so the defaults return.
    EXPECT_EQ(Open()->ColumnList().front(), "BillTag=单据编号");
}

// Covers two ways to an empty grid. Card id 0 sends no request at all, and a failed request shows
// one message and leaves two grid rows and bill id 0.
TEST_F(ShowBillTest, NoCardNoFetchAndAFailedFetchReportedOnce) {
    auto* frame = Open(0, "");
    EXPECT_TRUE(Sent.empty());
    EXPECT_EQ(frame->K8GridView.RowCount(), 2);
    EXPECT_EQ(frame->ShownBillID(), 0);

    // Takes the place of the answer set in the fixture's constructor. The service's own text must
    // appear after the frame's prefix in the message.
    f.service.FailCall<TK8AssetBillAllDetailData>("服务忙");
    f.session.User().ExpectMessage("单据列表取数失败：服务忙");
    frame = Open();
    f.session.User().Verify();
    EXPECT_EQ(frame->K8GridView.RowCount(), 2);
    EXPECT_EQ(frame->ShownBillID(), 0);
}

TEST_F(ShowBillTest, DateConditionNeedsTheDateColumn) {
    auto* frame = Open();
    TK8AssetTabsShowTypeFileter condi;
    condi.Data.NotifyType = ntCondi;
    condi.Data.Text1 = "2026-01-01";
    // The condition reaches the open frame as a filter message. With no participant naming a date
    // column, the frame keeps an empty condition and does not fetch again, so Sent stays at 1.
    platform::DoFilterObject(condi, 0);
    EXPECT_EQ(frame->ExtraCondition(), "");  // no model names the date column
    EXPECT_EQ(Sent.size(), 1u);
}

}  // namespace

namespace {

// A bill model's answers to the column questions.
class TColumnAnswers : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Answers for as long as the object lives. It must exist before the frame opens, because the
    // very first request already needs the code column.
    TColumnAnswers() { RegisterObjFilter(); }
    ~TColumnAnswers() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        // The base class adds its own definitions first; this class then adds one more handler.
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<TK8AssetTabsShowTypeFileter>([](platform::TQELFilterEvent& e, TK8AssetTabsShowTypeFileter& m) {
            // The handler reacts in mode 4 alone and leaves the message untouched otherwise.
            if (e.Mode != 4) return;
            // The answer is written into the message itself, where the asking frame reads it after
            // the call.
            if (m.Data.NotifyType == ntGetColNameBillDate) m.Data.Text1 = "BillDate";
            if (m.Data.NotifyType == ntGetColNameAssetCode) {
                m.Data.Text1 = "BillCode";
                m.Show.ShowKind = ltMaster;
            }
        });
    }
};

TEST_F(ShowBillTest, DateConditionAndCardCodeQuoted) {
    TColumnAnswers answers;
    auto* frame = Open(3, "001'X");
    // A quote inside the card code is doubled, so 001'X becomes '001''X' and stays one SQL string.
    EXPECT_EQ(Sent.back().Master.CondSQL, "BillCode = '001''X'");
    TK8AssetTabsShowTypeFileter condi;
    condi.Data.NotifyType = ntCondi;
    condi.Data.Text1 = "2026-01-01";
    platform::DoFilterObject(condi, 0);
    EXPECT_EQ(frame->ExtraCondition(), "BillDate >= '2026-01-01'");
    // The date condition is appended to the card condition with " and ", and the filter message
    // alone causes the new fetch.
    EXPECT_EQ(Sent.back().Master.CondSQL, "BillCode = '001''X' and BillDate >= '2026-01-01'");
    // The same message is reused, so the old lower limit has to be cleared. A single space counts
    // as no limit.
    condi.Data.Text1 = " ";
    condi.Data.Text2 = "2026-03-31";
    platform::DoFilterObject(condi, 0);
    // Without a lower limit the condition starts with 1=1, so the upper limit can still be joined
    // with " and ".
    EXPECT_EQ(frame->ExtraCondition(), "1=1 and BillDate <= '2026-03-31'");
    EXPECT_EQ(frame->ShownBillID(), 41);  // the first row selected
}

}  // namespace

}  // namespace test_ShowBill
