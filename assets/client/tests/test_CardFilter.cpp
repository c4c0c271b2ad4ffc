// The card selection screen: single selection, the selection kept across
// pages, the card types of the configuration's text, the tasks (task 0 kept,
// a named copy, every page of a task query keeping its condition) and the
// transfer-out mode.

#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "K8_Frame_ASSERT_Filter.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/testkit.h"
#include "platform/transfer/transatom.h"

namespace test_CardFilter {

using namespace assets_client;
using namespace assets_jobs;

namespace {

// Exercises the card selection screen from both ends. CardFilterTest answers the card query itself
// with two small pages and keeps each request in Sent, so the conditions and paging the screen
// asks for can be checked. The caller's wishes go into msg before Open shows the screen modally,
// and the chosen cards are read from the same msg afterwards. TTransferCatcher listens for the
// grid handed over in transfer-out mode. CardListStandInTest leaves the query to the service of
// the fixture, which reads the database.
class CardFilterTest : public ::testing::Test {
protected:
    CardFilterTest() {
        f.service.AnswerCall<TASSERTFilterData>([this](TASSERTFilterData& rec, platform::TQELSimpleCallContext& call) {
            // Copied before the page information below is overwritten, so Sent holds the request
            // as the screen made it and not the answer.
            Sent.push_back(rec);
            auto& rs = call.AddRecordSet();
            for (const char* n : {"RwID", "BillCode", "StdName", "BillTag", "G_id"}) rs.AddField(n, platform::dtString);
            // A request for the next page gets page 2, and every other operation gets page 1,
            // whatever page the screen was on.
            const int page = rec.PageInfo.PageOpe == potNext ? 2 : 1;
            rec.PageInfo.PageNo = page;
            rec.PageInfo.PageCount = 2;
            // Page 1 has cards 1 and 2 and page 2 has card 3, so C3 can be seen only after paging
            // forward.
            for (int id : page == 1 ? std::vector<int>{1, 2} : std::vector<int>{3})
                rs.AppendRow({platform::Variant(std::to_string(id)), platform::Variant("C" + std::to_string(id)),
                              platform::Variant("卡" + std::to_string(id)), platform::Variant(std::string("1")),
                              platform::Variant("{00000000-0000-0000-0000-00000000010" + std::to_string(id) + "}")});
        });
    }
    // The body of a destructor runs before the members are destroyed, so the frames are closed
    // while the session they use still exists.
    ~CardFilterTest() override { platform::GetFrameMgr().CloseAll(); }
    // The screen gets the address of msg, so its fields must be set before this call, and its
    // items can be read once the call has returned.
    int Open(std::function<void(TASSERTFilterFrame&)> act) {
        f.session.User().ExpectModalFrame(0x12630012, [act](platform::TQELClientBaseFrame& frame) {
            act(dynamic_cast<TASSERTFilterFrame&>(frame));
        });
        return platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630012, &msg);
    }

    assets_jobs::testkit::TAssetFixture f{{{"AppVer_ZCGL", "1"}}};
    TASSERTFilter msg;
    // Filled by the handler in the constructor; back() is the latest request.
    std::vector<TASSERTFilterData> Sent;
};

TEST_F(CardFilterTest, SingleSelectionKeepsOneCard) {
    msg.Data.SingleSel = true;
    msg.Data.CondSQL = " and A.OrgID = 1";
    EXPECT_EQ(Open([](TASSERTFilterFrame& dlg) {
                  EXPECT_EQ(dlg.Caption(), "卡片过滤");
                  EXPECT_FALSE(dlg.SelectAllButton.Visible());
                  dlg.CardGrid.UserEditCell(1, 1, "1");
                  // Column 1 holds the ticks and row 0 the captions. Ticking row 2 takes the tick
                  // from row 1, so the count stays at 1 and the card returned is C2.
                  dlg.CardGrid.UserEditCell(1, 2, "1");
                  EXPECT_EQ(dlg.CardGrid.Cells(1, 1), "0");
                  EXPECT_EQ(dlg.SelectionCount(), 1);
                  dlg.OkButton.UserClick();
              }),
              1);
    ASSERT_EQ(msg.Count(), 1);
    EXPECT_EQ(msg.GetItems(0).FieldByName("BillCode").AsString(), "C2");
    ASSERT_FALSE(Sent.empty());
    // The first 16 characters are exactly the caller's condition. Only this beginning is compared,
    // which leaves room for conditions the screen adds after it.
    EXPECT_EQ(Sent[0].CondSQL.substr(0, 16), " and A.OrgID = 1");
    EXPECT_EQ(Sent[0].PageInfo.PageSize, 50);
    EXPECT_EQ(Sent[0].PageInfo.PageOpe, potFirst);
}

TEST_F(CardFilterTest, PagingKeepsTheSelection) {
    EXPECT_EQ(Open([](TASSERTFilterFrame& dlg) {
                  // Ticks C1 here and C3 on the second page, then goes back to page 1, where both
                  // must still be selected.
                  dlg.CardGrid.UserEditCell(1, 1, "1");
                  dlg.NextButton.UserClick();
                  EXPECT_EQ(dlg.CardAt(1)->FieldByName("BillCode").AsString(), "C3");
                  dlg.CardGrid.UserEditCell(1, 1, "1");
                  dlg.FirstButton.UserClick();
                  EXPECT_EQ(dlg.CardGrid.Cells(1, 1), "0");  // the page is rebuilt
                  // The count comes from the selection and not from the ticks of the page, so it
                  // is 2 even though row 1 has just been shown without a tick.
                  EXPECT_EQ(dlg.SelectionCount(), 2);
                  EXPECT_EQ(dlg.SelGrid.Cells(3, 1), "C3");  // new selections on top
                  dlg.OkButton.UserClick();
              }),
              1);
    ASSERT_EQ(msg.Count(), 2);
    // The cards are returned in the order of the selection grid: C3, ticked last, comes before C1.
    EXPECT_EQ(msg.GetItems(0).FieldByName("BillCode").AsString(), "C3");
    EXPECT_EQ(msg.GetItems(1).FieldByName("BillCode").AsString(), "C1");
}

TEST_F(CardFilterTest, CardTypesByTheConfigurationText) {
    // Saves two more card formats. The test expects them to take the ids right after the format of
    // the fixture.
    for (const char* name : {"房屋卡片", "车辆卡片"}) {
        platform::TBillFormat format;
        format.StdCode = name;
        format.BillName = name;
        format.ModelClassID = 0x12640011;
        format.ModelID = 176;
        format.MasterTableID = tbl_GD_AssetCard_H;
        platform::SaveBillFormat(format);
    }
    // Formats 1 (通用设备卡片), then the two above; "12" names 1 and 2 by text.
    msg.Data.CfgText = std::to_string(f.cardFormat.RwID) + std::to_string(f.cardFormat.RwID + 1);
    Open([this](TASSERTFilterFrame& dlg) {
        std::vector<std::string> items;
        for (int i = 0; i < dlg.TypeCombo.Count(); ++i) items.push_back(dlg.TypeCombo.Items(i).Text);
        // The configuration text contains the ids of the first two formats, so 车辆卡片, the third, is
        // left out. The entry for all types stands in front.
        EXPECT_EQ(items, (std::vector<std::string>{"全部", "通用设备卡片", "房屋卡片"}));
        dlg.TypeCombo.UserSelect("房屋卡片");
        // Choosing a type sends a new query at once, and its condition names the id of that format
        // alone.
        EXPECT_NE(Sent.back().CondSQL.find("(BillTag in (" + std::to_string(f.cardFormat.RwID + 1) + ") )"),
                  std::string::npos)
            << Sent.back().CondSQL;
        dlg.CancelButton.UserClick();
    });
}

TEST_F(CardFilterTest, TasksAndTheirPages) {
    Open([this](TASSERTFilterFrame& dlg) {
        ASSERT_EQ(dlg.Tasks().Count(), 1);
        EXPECT_EQ(dlg.TaskList.Items.at(0).Text, "(新任务)");
        // Queued before the attempt. Task 0 is refused with this message, and the count stays at
        // 1.
        f.session.User().ExpectMessage("不能删除系统默认任务!");
        dlg.DeleteCurrTask();
        EXPECT_EQ(dlg.Tasks().Count(), 1);
        // The condition is added to task 0, but saving under a new name moves it: the new task 车辆
        // ends with one condition and task 0 with none again.
        dlg.Tasks().GetSimpleFilters(0).AddItem("StdName", "车", "车", true);
        f.session.User().ExpectInput("请输入新增的任务名称：", "车辆");
        dlg.SaveTasks(true);
        ASSERT_EQ(dlg.Tasks().Count(), 2);
        EXPECT_EQ(dlg.Tasks().GetSimpleFilters(1).Data.Caption, "车辆");
        EXPECT_EQ(dlg.Tasks().GetSimpleFilters(1).Count(), 1);
        EXPECT_EQ(dlg.Tasks().GetSimpleFilters(0).Count(), 0);
        // Runs the query of the current task, which is now the new one, so the latest request must
        // contain its condition.
        dlg.PositionTasks();
        const std::string cond = Sent.back().CondSQL;
        EXPECT_NE(cond.find("like '%车%'"), std::string::npos) << cond;
        dlg.NextButton.UserClick();
        EXPECT_NE(Sent.back().CondSQL.find("like '%车%'"), std::string::npos);  // the next page keeps it
        dlg.CancelButton.UserClick();
    });
    // Open does not verify in this class, so the message and the input expected above are checked
    // here.
    f.session.User().Verify();
    // Read after the screen has closed, to show that the tasks were stored and did not live only
    // in the dialogue.
    auto stored = f.session.Context().GetAppOptInfoProvider().FindItem(4100, "GD_ExportTask");
    ASSERT_TRUE(stored && stored->HasObject());
}

// Catches the grid handed to the transfer.
class TTransferCatcher : public platform::TQELBase, public platform::TQELFilterParticipant {
public:
    // Registers for broadcasts as soon as it exists, so it has to be created before the click that
    // starts the transfer.
    TTransferCatcher() { RegisterObjFilter(); }
    ~TTransferCatcher() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define<platform::sharedclient::TTransDataFilterAtom>(
            [this](platform::TQELFilterEvent&, platform::sharedclient::TTransDataFilterAtom& a) {
                // The values are copied during the broadcast, so the test can read them after the
                // screen and its grid are gone.
                Kind = a.Data.Kind;
                Source = a.Data.SourceClassID;
                Rows = a.GridObject->Grid->RowCount();
                First = a.GridObject->Grid->Cells(2, 1);
                Flag = a.GridObject->Flag;
            });
    }
    // Kind starts at -1 so that a transfer that never arrived cannot be taken for kind 1.
    int Kind = -1, Source = 0, Rows = 0, Flag = 0;
    std::string First;
};

TEST_F(CardFilterTest, TransferOutHandsTheTickedRows) {
    msg.Data.CallerSelects = true;
    TTransferCatcher catcher;
    Open([](TASSERTFilterFrame& dlg) {
        EXPECT_EQ(dlg.OkButton.Caption(), "传出(&E)");
        EXPECT_EQ(dlg.SelectionCount(), 2);  // every fetched line arrives ticked
        // In this mode the button hands over the rows and leaves the screen open, so the cancel
        // click after it is what ends the modal call.
        dlg.OkButton.UserClick();
        dlg.CancelButton.UserClick();
    });
    EXPECT_EQ(catcher.Kind, 1);
    EXPECT_EQ(catcher.Source, 0x12630012);
    EXPECT_EQ(catcher.Flag, 1);
    EXPECT_EQ(catcher.Rows, 3);  // captions and two cards
}

// The module service's stand-in answers the card listing on the database:
// the booked cards of the login unit that meet the condition, page by page.
class CardListStandInTest : public ::testing::Test {
protected:
    ~CardListStandInTest() override { platform::GetFrameMgr().CloseAll(); }
    // Takes the record by reference because the answer also writes the page number and page count
    // into it. No record set gives an empty list.
    std::vector<int> Listed(TASSERTFilterData& rec) {
        auto sets = platform::SimpleCall(rec, 0, AssetServiceID, {}, {0, 1, 3});
        std::vector<int> ids;
        if (sets.empty()) return ids;
        for (sets[0]->First(); !sets[0]->Eof(); sets[0]->Next()) ids.push_back(sets[0]->FieldByName("RwID").AsInteger());
        return ids;
    }
    assets_jobs::testkit::TAssetFixture f{{{"AppVer_ZCGL", "1"}}};
};

TEST_F(CardListStandInTest, TheCardSelectionListsTheBookedCardsOfTheUnit) {
    // Card 3 is not booked; a card of another unit is not offered.
    f.session.Database()->Execute(
        "insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, BillTag, ConfirmFlag) values "
        "(4, '0020000002026000011', '他单位的车', 2, 1, 1)");
    TASSERTFilter msg;
    msg.Data.SingleSel = true;
    f.session.User().ExpectModalFrame(0x12630012, [](platform::TQELClientBaseFrame& frame) {
        auto& dlg = dynamic_cast<TASSERTFilterFrame&>(frame);
        // Rows 1 and 2 exist and row 3 does not: exactly two cards are offered. The added card 4
        // is booked, so its unit is the reason it is missing.
        ASSERT_NE(dlg.CardAt(2), nullptr);
        EXPECT_EQ(dlg.CardAt(3), nullptr);
        EXPECT_EQ(dlg.CardAt(1)->FieldByName("StdName").AsString(), "办公楼");
        dlg.CardGrid.UserEditCell(1, 2, "1");
        dlg.OkButton.UserClick();
    });
    EXPECT_EQ(platform::GetFrameMgr().ShowModalFrame(nullptr, 0x12630012, &msg), 1);
    ASSERT_EQ(msg.Count(), 1);
    EXPECT_EQ(msg.GetItems(0).FieldByName("StdName").AsString(), "服务器");
}

TEST_F(CardListStandInTest, ConditionPagesAndEquipment) {
    // A request with the answer it must get; wantPage and wantPages are read back from the record
    // after the call.
    struct Case {
        const char* what;
        std::string cond;
        int32_t pageSize;
        TPageOpeType ope;
        int32_t pageNo;  // the page the caller stands on
        std::vector<int> ids;
        int32_t wantPage, wantPages;
    };
    // Two cards are booked. A page size of 0 puts both on one page, and a size of 1 makes two
    // pages. Asking for the next page from page 2 stays on page 2 and lists card 2 again. An empty
    // result reports page 0 of 0.
    const Case cases[] = {
        {"every booked card", "", 0, potAll, 0, {1, 2}, 1, 1},
        {"the caller's condition", " and (not (RwID in (1)))", 0, potAll, 0, {2}, 1, 1},
        {"a name typed in the filter", " and (StdName like '%服务%')", 50, potFirst, 0, {2}, 1, 1},
        {"the first page", "", 1, potFirst, 0, {1}, 1, 2},
        {"the next page", "", 1, potNext, 1, {2}, 2, 2},
        {"no page past the last", "", 1, potNext, 2, {2}, 2, 2},
        {"the last page", "", 1, potLast, 0, {2}, 2, 2},
        {"nothing found", " and RwID > 99", 50, potFirst, 0, {}, 0, 0},
    };
    for (const Case& c : cases) {
        // Adds the description of the case to a failure message, since all cases share the same
        // checks.
        SCOPED_TRACE(c.what);
        TASSERTFilterData rec;
        rec.CondSQL = c.cond;
        rec.PageInfo = NewPageInfo(c.pageSize);
        rec.PageInfo.PageOpe = c.ope;
        rec.PageInfo.PageNo = c.pageNo;
        // Must run before the two checks below, because the call fills in the page information
        // they read.
        EXPECT_EQ(Listed(rec), c.ids);
        EXPECT_EQ(rec.PageInfo.PageNo, c.wantPage);
        EXPECT_EQ(rec.PageInfo.PageCount, c.wantPages);
    }
    // Two equipment rows belong to card 2 and one to card 1, so a listing that ignored the card
    // would also return 13.
    f.session.Database()->Execute("insert into GD_AssetCard_I (RwID, MstrID) values (11, 2), (12, 2), (13, 1)");
    TASSERTFilterData equipment;
    // Switches the query from cards to the equipment of the card named by CardID.
    equipment.ForCardEquipment = true;
    equipment.CardID = 2;
    EXPECT_EQ(Listed(equipment), (std::vector<int>{11, 12}));
}

}  // namespace

}  // namespace test_CardFilter
