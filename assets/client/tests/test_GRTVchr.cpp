// The bill list of bill management and voucher generation: conditions, the
// visibility of rows per state, confirmation in packages of 50 handed over
// to the module service, vouchers through the voucher service, and batch
// delete (only unconfirmed bills, in one transaction, recorded with the
// service only for the bills deleted).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <set>

#include "AssetFixture.h"
#include "K8_Util_ASSERT_GRTVchr.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/ledgerops/createpz.h"
#include "platform/testing/testkit.h"

using namespace assets_client;
using namespace assets_jobs;

namespace {

class GRTVchrTest : public ::testing::Test {
protected:
    // list needs the session inside f, and disp needs list, so the members below must stay
    // declared in the order f, list, disp.
    GRTVchrTest() : list(&f.session.Context()), disp(list) {
        // Stage 8 packages are sent by SendConfirmPackage while the fixture lives. The
        // registration is not tied to the object, so the destructor has to clear it.
        platform::InstallDpkStageService(8, SendConfirmPackage);
        // A negative index marks the start of a pass and empties Shown, so after a fetch it holds
        // only the ids visited in the last pass.
        list.OnVisit = [this](platform::TK8CacheItem* row, int index) {
            if (index < 0) Shown.clear();
            else Shown.push_back(row->FieldByColumnID(1).AsInteger());
        };
        // The module service lists the stored cards the condition names.
        f.service.AnswerCall<TK8ASSERTGRTVchrSPCData>([this](TK8ASSERTGRTVchrSPCData& rec, platform::TQELSimpleCallContext& call) {
            // Count requests are recorded too. The condition is only noted and not applied: every
            // request is served from the whole Listing, so any hiding of rows seen in a test is
            // the work of the list itself.
            Conditions.push_back(rec.CondSQL);
            auto& rs = call.AddRecordSet();
            if (rec.SPCType == gstCount) {
                rs.AddField("Cnt", platform::dtInteger);
                rs.AppendRow({platform::Variant(int32_t(Listing.size()))});
                return;
            }
            // The values in AppendRow() below follow the order of these fields, with StdName last;
            // a new field has to be added at the same position in both places.
            for (const char* n : {"RwID", "BillCode", "ConfirmFlag", "IsCreatePZ", "UseState", "BillTag", "OrgID", "G_id"})
                rs.AddField(n, platform::dtInteger);
            rs.AddField("StdName", platform::dtString);
            // potFirst starts at page 1 and other steps add one to the page number sent in. With
            // 120 bills, page 3 covers indexes 100 to 119, as the end is the smaller of 120 and
            // 150. Page 4 would start at 150, past the end, and give no rows. potAll ignores pages
            // and serves everything.
            rec.PageInfo.PageNo = rec.PageInfo.PageOpe == potFirst ? 1 : rec.PageInfo.PageNo + 1;
            size_t from = rec.PageInfo.PageOpe == potAll ? 0 : size_t(rec.PageInfo.PageNo - 1) * 50;
            size_t to = rec.PageInfo.PageOpe == potAll ? Listing.size() : std::min(Listing.size(), from + 50);
            for (size_t i = from; i < to; ++i) {
                const auto& r = Listing[i];
                // The code pads to three digits, so 7 becomes C007 and 1001 becomes C1001. The
                // GUID ends in the id plus 100: card 9 gets 109, which matches the row that
                // BatchDelete inserts. BillTag carries the id of the card format, under which
                // GetModel() finds the bill's model.
                rs.AppendRow({platform::Variant(r[0]), platform::Variant(fmt::format("C{:03}", r[0])),
                              platform::Variant(r[1]), platform::Variant(r[2]), platform::Variant(r[3]),
                              platform::Variant(f.cardFormat.RwID), platform::Variant(1),
                              platform::Variant(fmt::format("{{00000000-0000-0000-0000-000000000{:03}}}", r[0] % 1000 + 100)),
                              platform::Variant(std::string(Nameless.count(r[0]) ? " " : "办公桌"))});
            }
        });
        f.service.AnswerCall<TK8ASSERTConfirmSPCData>([this](TK8ASSERTConfirmSPCData& rec) {
            // The confirmed ids go back in Text0 as a comma list, the form in which ConfirmedIDs()
            // later shows them.
            std::string ids;
            for (int32_t id : rec.BillIDs) ids += (ids.empty() ? "" : ",") + std::to_string(id);
            rec.Text0 = ids;
            // Confirmed bills leave the unconfirmed listing.
            std::erase_if(Listing, [&](const std::array<int32_t, 4>& r) {
                return std::find(rec.BillIDs.begin(), rec.BillIDs.end(), r[0]) != rec.BillIDs.end();
            });
        });
    }
    ~GRTVchrTest() override { platform::InstallDpkStageService(8, {}); }

    // Appends bills 1001 to 1000 + n, unconfirmed, without voucher and in use state 185.
    void Unconfirmed(int n) {
        for (int i = 1; i <= n; ++i) Listing.push_back({1000 + i, 0, 0, 185});
    }

    assets_jobs::testkit::TAssetFixture f;
    TK8ASSERTGRTVchrUtil list;
    TK8GRTVChrDispUtil disp;
    std::vector<std::array<int32_t, 4>> Listing;  // RwID, ConfirmFlag, IsCreatePZ, UseState
    std::vector<std::string> Conditions;
    std::vector<int32_t> Shown;
    std::set<int32_t> Nameless;  // listed with a blank name
};

TEST_F(GRTVchrTest, ConditionsPerKindAndState) {
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsNone);
    // The authority text is put in front of the condition as it is, blanks included.
    list.OnAuthority = [](const platform::TQELTableLabel&, const std::string&) { return std::string(" 1 = 1 "); };
    EXPECT_EQ(list.BuildGetDatasSql(),
              " 1 = 1  and  T1.OrgID in (select rwid from sys_orgunit where PrntCode like '|1|%') and T1.ConfirmFlag= 0");
    list.SetBillState(gbsConfirm);
    // The prefix is trimmed and its quote doubled, so " 0'2 " ends up as '0''2%' in the SQL text.
    list.CatalogPrefix = " 0'2 ";
    EXPECT_EQ(list.BuildGetDatasSql(),
              " 1 = 1  and  T1.OrgID in (select rwid from sys_orgunit where PrntCode like '|1|%') and T1.ConfirmFlag= 1"
              " and T1.CatalogID in (select RwID from JC_AssetCatalog where StdCode like '0''2%') ");
    // In this state neither the confirm flag nor the catalogue prefix set above appears in the
    // condition.
    list.SetBillState(gbsGRTVchr);
    EXPECT_EQ(list.BuildGetDatasSql(), " 1 = 1  and  T1.OrgID in (select rwid from sys_orgunit where PrntCode like '|1|%')");
    EXPECT_EQ(list.SPC.OrderText, " T1.BillTag");
    EXPECT_EQ(list.SPC.TableID, 70662);
    // The count bills' table is described too: their kind lists through the service.
    list.SetGRTVchrType(gvtCheck);
    list.ReGetDatas(potFirst, false);
    EXPECT_FALSE(Conditions.empty());
}

TEST_F(GRTVchrTest, VisibilityPerState) {
    // Bill 1 is unconfirmed, 2 confirmed, 3 confirmed with a voucher. Bills 4 and 5 have use state
    // 189 and show up in none of the three states.
    Listing = {{1, 0, 0, 185}, {2, 1, 0, 185}, {3, 1, 1, 185}, {4, 0, 0, 189}, {5, 1, 0, 189}};
    list.SetGRTVchrType(gvtCard);
    const std::pair<TGRTVchrBillState, std::vector<int32_t>> cases[] = {
        {gbsNone, {1}}, {gbsConfirm, {2}}, {gbsGRTVchr, {3}}};
    for (const auto& [state, shown] : cases) {
        list.SetBillState(state);
        // The result counts the rows fetched, not the visible ones: five each time, although one
        // is shown.
        EXPECT_EQ(list.ReGetDatas(potAll, false), 5);
        EXPECT_EQ(Shown, shown) << int(state);
    }
    // Without an OnAuthority handler nothing precedes the first restriction, so the text starts
    // with "and ".
    EXPECT_EQ(Conditions.at(0).substr(0, 4), "and ");
}

TEST_F(GRTVchrTest, HundredTwentyBillsInPackagesOfFifty) {
    Unconfirmed(120);
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsNone);
    list.ReGetDatas(potAll, false);
    ASSERT_EQ(list.Count(), 120);
    // Only ticked bills are confirmed, so all 120 are ticked one by one.
    for (int i = 0; i < list.Count(); ++i) list.SelectedItem(list.GetItems(i), true);
    std::string message;
    EXPECT_TRUE(disp.BillConfirm(true, false, message)) << message;
    const auto sent = f.service.SentCalls<TK8ASSERTConfirmSPCData>();
    // 120 bills make two full packages of 50 and a last one of 20. The order of the list is kept,
    // so the last id is 1120.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].BillIDs.size(), 50u);
    EXPECT_EQ(sent[1].BillIDs.size(), 50u);
    EXPECT_EQ(sent[2].BillIDs.size(), 20u);
    EXPECT_EQ(sent[2].BillIDs.back(), 1120);
    EXPECT_EQ(sent[0].ModelID, 176);
    EXPECT_FALSE(sent[0].UnConfirm);
    EXPECT_EQ(sent[0].OrgID, 1);
    EXPECT_EQ(sent[0].UserName, "admin");
    EXPECT_EQ(sent[0].BillCfgData.PeriodLimit, 3);
    // The ids are collected over the packages; ten characters cover the first two ids with their
    // commas.
    EXPECT_EQ(disp.ConfirmedIDs().substr(0, 10), "1001,1002,");
    EXPECT_TRUE(Listing.empty());
}

// The bill's model checks each row with the list utility as its message log:
// a row with an empty required field is named with what it lacks and stays
// unconfirmed; the others go to the service.
TEST_F(GRTVchrTest, ModelConfirmCheckSkipsIncompleteBills) {
    Unconfirmed(3);
    // This must be set before the fetch, because the blank name is put into the row when the
    // service answers.
    Nameless = {1002};
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsNone);
    list.ReGetDatas(potAll, false);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < list.Count(); ++i) list.SelectedItem(list.GetItems(i), true);
    platform::TBizModel* model = list.GetModel(f.cardFormat.RwID);
    ASSERT_NE(model, nullptr);
    auto* name = model->GetMasterCtrlColumnSets().FindColumnSet("StdName");
    ASSERT_NE(name, nullptr);
    // The requirement is set on the model that list hands out, the same one the confirmation
    // checks against. A name of one blank counts as empty.
    name->SetRequired(true);
    std::string message;
    // One skipped bill is enough for a false result, even though the two complete ones are sent
    // and confirmed.
    EXPECT_FALSE(disp.BillConfirm(true, false, message));
    EXPECT_EQ(message, fmt::format("需要补全资产[C1002]的信息：\r\n    “{}”不能为空。\r\n\r\n",
                                   name->ColumnLabel().Caption()));
    const auto sent = f.service.SentCalls<TK8ASSERTConfirmSPCData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].BillIDs, (std::vector<int32_t>{1001, 1003}));
    EXPECT_EQ(model->GetMsgLog(), nullptr);  // the model's own log is back
}

TEST_F(GRTVchrTest, ConfirmAllFetchesPageByPage) {
    Unconfirmed(120);
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsNone);
    // Nothing is fetched or ticked beforehand; the call does its own fetching. Each answer
    // shortens Listing, from 120 to 70, 20 and 0, so stepping on to page 2 after the first package
    // would pass over bills. The empty Listing at the end shows that none was missed.
    EXPECT_FALSE(disp.ConfirmAllBill(true));  // no messages
    const auto sent = f.service.SentCalls<TK8ASSERTConfirmSPCData>();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].BillIDs.size(), 20u);
    EXPECT_TRUE(Listing.empty());
}

TEST_F(GRTVchrTest, UnconfirmRefusedByTheServiceStops) {
    Listing = {{2, 1, 0, 185}};
    // This answer replaces the one from the fixture. A filled ResultMsg is a refusal and reaches
    // the caller as an exception with the same text, not through message.
    f.service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData& rec) {
        rec.ResultMsg = "单据已被引用，不能取消确认！";
    });
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsConfirm);
    list.ReGetDatas(potFirst, false);
    list.SelectedItem(list.GetItems(0), true);
    std::string message;
    try {
        disp.BillConfirm(false, false, message);
        // Reached only if no exception came.
        ADD_FAILURE();
    } catch (const platform::EQELException& e) {
        EXPECT_STREQ(e.what(), "单据已被引用，不能取消确认！");
    }
    // The call did go out; it was the service that refused, and UnConfirm shows the direction that
    // the first argument false stands for.
    EXPECT_TRUE(f.service.SentCalls<TK8ASSERTConfirmSPCData>().at(0).UnConfirm);
}

TEST_F(GRTVchrTest, NoConfirmRightSendsNothing) {
    Unconfirmed(2);
    // The right is missing on the client side, so the refusal comes as false with a text in
    // message, before any call is sent.
    f.session.Context().GetAthrztnProvider().Deny(0x2215);
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsNone);
    list.ReGetDatas(potFirst, false);
    list.SelectedItem(list.GetItems(0), true);
    std::string message;
    EXPECT_FALSE(disp.BillConfirm(true, false, message));
    EXPECT_EQ(message, "没有该类单据确认的权限");
    EXPECT_TRUE(f.service.SentCalls<TK8ASSERTConfirmSPCData>().empty());
}

TEST_F(GRTVchrTest, VouchersThroughTheVoucherService) {
    Listing = {{2, 1, 0, 185}, {7, 1, 0, 185}};
    // The answering lambda holds this counter by reference, so it has to stay in scope for as long
    // as vouchers are made.
    int32_t next = 500;
    auto& vouchers = f.session.Service(0x12510001);
    vouchers.AnswerAll<platform::TCreatePzJob>([&](platform::TCreatePzJob& job) { platform::AnswerCreatePzJob(job, next); });
    list.SetGRTVchrType(gvtCard);
    list.SetBillState(gbsConfirm);
    list.ReGetDatas(potFirst, false);
    // Index 1 is bill 7. Bill 2 stays unticked and must not appear in the job.
    list.SelectedItem(list.GetItems(1), true);
    EXPECT_TRUE(disp.GenerateVchr(true));
    const auto& job = vouchers.LastSent<platform::TCreatePzJob>(platform::cpmCreate);
    ASSERT_EQ(job.Count(), 1);
    const auto& symbol = job.ItemAs<platform::TBillSymbol>(0).Data;
    EXPECT_EQ(symbol.RowID, 7);
    EXPECT_EQ(symbol.BillType, 176);
    EXPECT_EQ(symbol.BillCode, "C007");
    EXPECT_EQ(job.Data.Thing.Register.Service, AssetServiceID);
    EXPECT_TRUE(job.Data.Flag1);

    // Vouchers have their own right, separate from the 0x2215 used for confirming. Here the
    // refusal is shown to the user as a message, since GenerateVchr() has no text to return it in.
    f.session.Context().GetAthrztnProvider().Deny(0x2415);
    f.session.User().ExpectMessage("没有凭证处理的权限");
    EXPECT_FALSE(disp.GenerateVchr(false));
    f.session.User().Verify();
}

TEST_F(GRTVchrTest, BatchDelete) {
    // The stored cards: 1 and 2 confirmed, 3 not; 9 a second unconfirmed one.
    f.session.Database()->Execute(
        "insert into GD_AssetCard_H (RwID, BillCode, StdName, OrgID, BillTag, ConfirmFlag, UseState, G_id) values "
        "(9, 'C009', '打印机', 1, 1, 0, 185, '{00000000-0000-0000-0000-000000000109}')");
    Listing = {{3, 0, 0, 185}, {9, 0, 0, 185}, {1, 0, 0, 185}};  // 1 listed stale: confirmed meanwhile
    list.SetGRTVchrType(gvtCard);
    // In the confirmed state deletion is refused at once, without asking the user first.
    list.SetBillState(gbsConfirm);
    list.ReGetDatas(potAll, false);
    f.session.User().ExpectMessage("当前状态的资产不能删除");
    EXPECT_FALSE(disp.DeleteBill());
    f.session.User().Verify();

    list.SetBillState(gbsNone);
    list.ReGetDatas(potAll, false);
    for (int i = 0; i < list.Count(); ++i) list.SelectedItem(list.GetItems(i), true);
    // The user says no: all four cards stay, the three that the fixture brings and the one
    // inserted above.
    f.session.User().ExpectAsk("您确定要删除当前选择的单据吗？", false);
    EXPECT_FALSE(disp.DeleteBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), 4);

    f.service.AnswerCall<TBillDelRecData>([](TBillDelRecData&) {});
    // The list is fetched and ticked anew, so the second attempt does not rely on what the
    // declined one left selected.
    list.ReGetDatas(potAll, false);
    for (int i = 0; i < list.Count(); ++i) list.SelectedItem(list.GetItems(i), true);
    f.session.User().ExpectAsk("您确定要删除当前选择的单据吗？", true);
    EXPECT_TRUE(disp.DeleteBill());
    f.session.User().Verify();
    // Cards 3 and 9 go. Card 1 was ticked too, but the database has it as confirmed, which counts
    // more than the stale listing.
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H"), 2);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetCard_H where RwID = 1"), 1);  // confirmed: kept
    const auto recorded = f.service.SentCalls<TBillDelRecData>();
    // One record per deleted card and none for card 1. They follow the list order, so the second
    // belongs to card 9 with the GUID ending in 109.
    ASSERT_EQ(recorded.size(), 2u);
    EXPECT_EQ(recorded[1].RowGUID, platform::StringToGUID("{00000000-0000-0000-0000-000000000109}"));
    EXPECT_EQ(recorded[0].TableID, 70662);
    EXPECT_TRUE(recorded[0].DelFlag);
}

TEST_F(GRTVchrTest, DecreaseBillDeletesItsDetailRowsInOneGo) {
    auto& db = *f.session.Database();
    db.Execute("insert into GD_AssetDec_H (RwID, BillCode, ConfirmFlag) values (5, 'D1', 0)");
    // Both detail rows point to bill 5 through MstrID, and deleting the header has to take them
    // along.
    db.Execute("insert into GD_AssetDec_I (RwID, MstrID, CardID) values (51, 5, 1), (52, 5, 2)");
    // For this kind the fixture's card listing does not fit, so a short answer with just the id
    // and the confirm flag replaces it.
    f.service.AnswerCall<TK8ASSERTGRTVchrSPCData>([](TK8ASSERTGRTVchrSPCData&, platform::TQELSimpleCallContext& call) {
        auto& rs = call.AddRecordSet();
        rs.AddField("RwID", platform::dtInteger);
        rs.AddField("ConfirmFlag", platform::dtInteger);
        rs.AppendRow({platform::Variant(5), platform::Variant(0)});
    });
    f.service.AnswerCall<TBillDelRecData>([](TBillDelRecData&) {});
    list.SetGRTVchrType(gvtDec);
    list.SetBillState(gbsNone);
    list.ReGetDatas(potAll, false);
    list.SelectedItem(list.GetItems(0), true);
    f.session.User().ExpectAsk("您确定要删除当前选择的单据吗？", true);
    EXPECT_TRUE(disp.DeleteBill());
    EXPECT_EQ(f.Count("select count(*) from GD_AssetDec_H"), 0);
    EXPECT_EQ(f.Count("select count(*) from GD_AssetDec_I"), 0);
}

}  // namespace

#include "K8_Frame_ASSERT_GRTVchr.h"
#include "platform/screens/framemgr.h"

namespace test_GRTVchr {

namespace {

TEST_F(GRTVchrTest, ScreenConfirmsTheTickedCard) {
    Unconfirmed(3);
    // The filter is passed to ShowFrame() by address and decides which actions the screen offers.
    TK8AssetBillMngFilter msg(btBillMng);
    auto* frame = dynamic_cast<TK8ASSERTGenerateVchr*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630014, &msg));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption(), "单据管理");
    EXPECT_FALSE(frame->VchrAction.Visible());
    EXPECT_FALSE(frame->DeleteAction.Visible());
    frame->KindCombo.UserSelect("资产卡片单");
    EXPECT_EQ(frame->ConfirmAction.Caption(), "入账");
    EXPECT_EQ(frame->StateGroup.ValueText(), "未入账");
    frame->QueryAction.Execute();
    // Three cards and the heading row.
    ASSERT_EQ(frame->Grid.RowCount(), 4);
    EXPECT_EQ(frame->Grid.Cells(1, 0), "资产编号");

    // With nothing ticked the action stops at this message: no question is asked and nothing is
    // sent.
    f.session.User().ExpectMessage("请选择卡片！");
    frame->ConfirmAction.Execute();
    // The cell is given as column, row. Row 0 is the heading, so row 2 is the second card, 1002.
    frame->Grid.UserSelect("0,2");
    EXPECT_EQ(frame->Grid.Cells(0, 2), "√");
    f.session.User().ExpectAsk("该操作完成后数据将不能修改，您确定吗？", true);
    frame->ConfirmAction.Execute();
    f.session.User().Verify();
    const auto sent = f.service.SentCalls<TK8ASSERTConfirmSPCData>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].BillIDs, std::vector<int32_t>{1002});
    EXPECT_EQ(frame->Grid.RowCount(), 3);  // fetched again: the confirmed card left the list
    // The frames are closed while the fixture and its session still exist.
    platform::GetFrameMgr().CloseAll();
}

TEST_F(GRTVchrTest, HelpContextAndTitleBitmapPerManagementType) {
    const struct {
        TBillMngType type;
        int help;
    } cases[] = {{btBillMng, 9030100}, {btGRTVchr, 9040200}, {btBillDel, 9030200}};
    for (const auto& c : cases) {
        // Names the management type in a failure message, as the same checks run for all three.
        SCOPED_TRACE(int(c.type));
        TK8AssetBillMngFilter msg(c.type);
        auto* frame = dynamic_cast<TK8ASSERTGenerateVchr*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630014, &msg));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetHelpContext(), c.help);
        EXPECT_STREQ(frame->TitlePicture(), "TopBarBmpRes");
        // Closing inside the loop lets each type start without the frame of the one before.
        platform::GetFrameMgr().CloseAll();
    }
}

TEST_F(GRTVchrTest, ScreenPerManagementType) {
    TK8AssetBillMngFilter del(btBillDel);
    auto* frame = dynamic_cast<TK8ASSERTGenerateVchr*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630014, &del));
    EXPECT_EQ(frame->Caption(), "批量删除");
    EXPECT_TRUE(frame->DeleteAction.Visible());
    EXPECT_FALSE(frame->ConfirmAction.Visible());
    // Deleting is refused for confirmed bills, as BatchDelete shows, and this screen leaves the
    // user no state to choose.
    EXPECT_FALSE(frame->StateGroup.Visible());
    TK8AssetBillMngFilter vchr(btGRTVchr);
    // The screen is asked for again with another filter while the first is still open, and it must
    // follow the new type. The old pointer is overwritten and not used again.
    frame = dynamic_cast<TK8ASSERTGenerateVchr*>(platform::GetFrameMgr().ShowFrame(nullptr, nullptr, 0x12630014, &vchr));
    EXPECT_TRUE(frame->VchrAction.Visible());
    EXPECT_FALSE(frame->ConfirmAllAction.Visible());
    // The voucher screen starts with a state already chosen, so its action is enabled without a
    // click by the user.
    EXPECT_EQ(frame->StateGroup.ItemIndex(), 1);
    EXPECT_TRUE(frame->VchrAction.Enabled());
    platform::GetFrameMgr().CloseAll();
}

}  // namespace

}  // namespace test_GRTVchr
