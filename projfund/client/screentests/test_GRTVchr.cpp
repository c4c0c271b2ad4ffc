// Voucher generation of project-funds bills: the state rule, the fetch
// record, the generation screen's lists and ticks, the ticked bills handed
// to the voucher service, the bill types and the voucher-template console.

#include <gtest/gtest.h>

#include <deque>

#include "K8_DM_XMZJ.h"
#include "K8_Frame_XMZJ_GRTVchr.h"
#include "K8_Util_XMZJ_Interface.h"
#include "XMZJFixture.h"
#include "platform/data/tabledesc.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"

namespace test_GRTVchr {

using namespace projfund_client;
using namespace platform;

// One row of the pretend bill store. The fetch answer reads it and the voucher answer writes
// Voucher back, so a fetch made after a voucher job sees the new state.
struct Bill {
    int32_t RwID;
    const char* Code;
    int32_t Confirm;
    int32_t Voucher;
};

// Both service answers capture this and read bills, refusal and nextPz at the moment of the call.
// A test can therefore change those fields after construction and the next call follows them.
class GRTVchrTest : public ::testing::Test {
protected:
    GRTVchrTest() {
        f.service.AnswerCall<projfund_jobs::TK8XMZJGRTVchrSPCData>(
            [this](projfund_jobs::TK8XMZJGRTVchrSPCData& rec, TQELSimpleCallContext& call) {
                // A refusal travels in the record's Message and no record set is added, so the
                // list under test has to cope with an answer without rows.
                if (!refusal.empty()) {
                    rec.Message = refusal;
                    return;
                }
                auto& rs = call.AddRecordSet();
                // AppendRow below gives its values by position, so the fields must be added in
                // that same order: the four integers, then BillCode, then Money. BillTag echoes
                // the requested bill type, which lets the same four bills serve whichever kind a
                // test selects.
                for (const char* n : {"RwID", "ConfirmFlag", "IsCreatePZ", "BillTag"}) rs.AddField(n, dtInteger);
                rs.AddField("BillCode", dtString, 30);
                rs.AddField("Money", dtFloat);
                for (const Bill& b : bills)
                    rs.AppendRow({Variant(b.RwID), Variant(b.Confirm), Variant(b.Voucher), Variant(rec.BillType),
                                  Variant(b.Code), Variant(12.5)});
            });
        auto& vouchers = f.session.Service(0x12510001);
        // Keeps the bill store in step with the job: cpmCreate sets Voucher to 1 on the bills
        // named by RowID, another method sets it back to 0. Without this a refetch would list the
        // same bills as before and the checks on the refreshed grid would fail.
        vouchers.AnswerAll<TCreatePzJob>([this](TCreatePzJob& job) {
            for (int i = 0; i < job.Count(); ++i) {
                const auto& s = job.ItemAs<TBillSymbol>(i).Data;
                for (Bill& b : bills)
                    if (b.RwID == s.RowID) b.Voucher = job.Method() == cpmCreate ? 1 : 0;
            }
            AnswerCreatePzJob(job, nextPz);
        });
    }
    // The cast to a reference throws std::bad_cast if the frame ID yields another class, so a test
    // stops here instead of working on the wrong screen.
    TK8XMZJGenerateVchr& Open() {
        return dynamic_cast<TK8XMZJGenerateVchr&>(*GetFrameMgr().ShowFrame(nullptr, nullptr, 0x1259001D));
    }
    const TCreatePzJob& LastVoucherJob(TCreatePzMethod m) {
        return f.session.Service(0x12510001).LastSent<TCreatePzJob>(m);
    }

    projfund_jobs::testkit::TXMZJFixture f;
    // One unconfirmed bill, two confirmed without a voucher and one confirmed with a voucher. Two
    // bills in the middle state let a test tick one and see the other stay behind; row numbers in
    // the tests depend on this order.
    std::vector<Bill> bills = {{1, "SK01", 0, 0}, {2, "SK02", 1, 0}, {3, "SK03", 1, 0}, {4, "SK04", 1, 1}};
    std::string refusal;
    int32_t nextPz = 900;
};

// The rows are fetched once and then judged under three states, which shows that the state is a
// filter over rows already loaded and not part of the query.
TEST_F(GRTVchrTest, StateRuleAsATable) {
    TK8XMZJGRTVchrUtil list(nullptr, &f.session.Context());
    list.SetGRTVchrType(gvtProjRcv);
    ASSERT_TRUE(list.ReGetDatas());
    // Four rows are held before the filter applies, so item i lines up with bill i+1 and with
    // Listed[i].
    ASSERT_EQ(list.Count(), 4);
    const struct {
        TGRTVchrBillState State;
        // The voucher outranks the confirmation: SK04 has both flags set, yet it is listed under
        // gbsGRTVchr and left out under gbsConfirm.
        std::vector<bool> Listed;  // bills 1 to 4: unconfirmed, confirmed x2, with voucher
    } cases[] = {{gbsNone, {true, false, false, false}},
                 {gbsConfirm, {false, true, true, false}},
                 {gbsGRTVchr, {false, false, false, true}}};
    for (const auto& c : cases) {
        list.SetBillState(c.State);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(list.CheckDataCanVisited(list.GetItems(i)), c.Listed[i]) << c.State << i;
    }
    // The second argument is the context; a null one is refused in the constructor, before a fetch
    // could use it.
    EXPECT_THROW(TK8XMZJGRTVchrUtil(nullptr, nullptr), std::exception);
}

TEST_F(GRTVchrTest, FetchRecordAsSentAndARefusalShown) {
    TK8XMZJGRTVchrUtil list(nullptr, &f.session.Context());
    // The current period: March 2026.
    EXPECT_EQ(list.StartDate, EncodeDate(2026, 3, 1));
    EXPECT_EQ(list.EndDate, EncodeDate(2026, 3, 31));
    // Without a bill kind the fetch returns false before a call is made, so the service sees
    // nothing.
    list.SetGRTVchrType(gvtNone);
    EXPECT_FALSE(list.ReGetDatas());
    EXPECT_TRUE(f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>().empty());

    list.SetGRTVchrType(gvtProjPay);
    // Overwrites the default start of the period. The record sent must carry this January date
    // together with the untouched end date of 31 March, so both are read when the fetch runs.
    list.StartDate = EncodeDate(2026, 1, 1);
    ASSERT_TRUE(list.ReGetDatas());
    const auto sent = f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>().back();
    EXPECT_EQ(sent.TableID, 70456);
    EXPECT_EQ(sent.BillType, 234);
    EXPECT_EQ(sent.StartDate, EncodeDate(2026, 1, 1));
    EXPECT_EQ(sent.EndDate, EncodeDate(2026, 3, 31));
    EXPECT_EQ(sent.Condition, "");
    EXPECT_EQ(sent.Message, "");
    EXPECT_EQ(f.service.LastCall<projfund_jobs::TK8XMZJGRTVchrSPCData>().Flags(), projfund_jobs::XMZJCallFlags);

    // Set after a successful fetch on purpose: the list holds four rows at this point, so the
    // count of 0 below shows that a refused fetch empties it instead of leaving the old rows.
    refusal = "没有可生成凭证的单据。";
    f.session.User().ExpectHint(refusal);
    EXPECT_FALSE(list.ReGetDatas());
    f.session.User().Verify();
    EXPECT_EQ(list.Count(), 0);
}

// Follows one screen through generating and cancelling. The steps build on each other: the bill
// that receives a voucher in the first half is one of the two that lose theirs in the second.
TEST_F(GRTVchrTest, ScreenListsTicksGeneratesAndCancels) {
    auto& fr = Open();
    EXPECT_EQ(fr.Caption(), "凭证生成");
    EXPECT_STREQ(fr.TitlePicture(), "TopBarBmpRes");  // the title bar picture
    EXPECT_EQ(fr.KindCombo.ItemIndex(), 0);
    EXPECT_EQ(fr.StateGroup.ValueText(), "未生成凭证");
    EXPECT_EQ(fr.DateFrom.Date(), EncodeDate(2026, 3, 1));
    // The action is enabled by the state alone, even while no kind is chosen, so executing it has
    // to check the kind itself.
    EXPECT_TRUE(fr.GenerateAction.Enabled());
    EXPECT_FALSE(fr.CancelAction.Enabled());
    // Kind "无": nothing fetched, nothing generated.
    fr.GenerateAction.Execute();
    EXPECT_TRUE(f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>().empty());
    EXPECT_EQ(f.session.Service(0x12510001).Calls<TCreatePzJob>(cpmCreate), 0);

    // Choosing a kind fetches at once; this is the first of the two fetches counted below.
    fr.KindCombo.UserSelect("上级拨款单");
    auto& g = fr.Grid;
    // 选择, then the code and the date of the receipt's head.
    ASSERT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.Cells(1, 0), "选择");
    EXPECT_EQ(g.Cells(2, 0), "单据编号");
    EXPECT_EQ(g.Cells(3, 0), "单据日期");
    // The title row plus SK02 and SK03. SK01 is unconfirmed and SK04 has a voucher, so the opening
    // state hides both. Cells takes the column first, then the row.
    ASSERT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(2, 1), "SK02");
    EXPECT_EQ(g.Cells(2, 2), "SK03");
    EXPECT_TRUE(g.Cell(2, 1).ReadOnly);

    // Dates are kept for the next query only.
    fr.DateFrom.SetDate(EncodeDate(2026, 2, 1));
    // The handler is called by hand after the date is set. The fetch count stays at 1, so a new
    // date waits for the next query.
    fr.DateFrom.OnChange(fr.DateFrom);
    EXPECT_EQ(f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>().size(), 1u);

    // Column 1, row 2: the tick cell of the second bill shown.
    g.UserSelect("1,2");  // ticks SK03
    EXPECT_EQ(g.Cells(1, 2), "√");
    fr.GenerateAction.Execute();
    const auto& job = LastVoucherJob(cpmCreate);
    // SK02 is listed too but not ticked, so it stays out of the job.
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(job.ItemAs<TBillSymbol>(0).Data.RowID, 3);
    EXPECT_EQ(job.ItemAs<TBillSymbol>(0).Data.BillCode, "SK03");
    EXPECT_EQ(job.ItemAs<TBillSymbol>(0).Data.BillType, 155);
    EXPECT_EQ(job.Data.Thing.Service, projfund_jobs::XMZJServiceID);
    // The bill type appears both on the job and on its symbols, and the two must agree; 155 is the
    // type of the kind chosen above.
    EXPECT_EQ(job.Data.Thing.BillType, 155);
    EXPECT_EQ(job.Data.Thing.Register.ProviderClass, int32_t(TXmZjCreatePzDataProvider::K8ClassID));
    EXPECT_EQ(job.Data.Thing.Register.ConditionFrameID, -1);
    EXPECT_TRUE(job.Data.Flag1);
    // Fetched again: the query now starts in February; SK03 left the list.
    const auto sent = f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>();
    // Generating triggered the second fetch, and that one picks up the February date stored
    // earlier.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().StartDate, EncodeDate(2026, 2, 1));
    // The service answer set SK03's Voucher to 1, so the state filter drops it and the title row
    // and SK02 remain.
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(2, 1), "SK02");

    // With vouchers: "生成" off, "取消" removes the ticked ones' vouchers.
    fr.StateGroup.UserSelect("已生成凭证");
    EXPECT_FALSE(fr.GenerateAction.Enabled());
    EXPECT_TRUE(fr.CancelAction.Enabled());
    EXPECT_EQ(f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>().size(), 2u);  // shown again, not fetched
    // The title row, SK03 with its new voucher, and SK04, which had one from the start.
    ASSERT_EQ(g.RowCount(), 3);
    fr.SelAllAction.Execute();
    EXPECT_EQ(g.Cells(1, 1), "√");
    EXPECT_EQ(g.Cells(1, 2), "√");
    fr.CancelAction.Execute();
    const auto& undo = LastVoucherJob(cpmUnCreate);
    // Select-all reached the two rows shown and not the hidden SK01 and SK02. The symbols follow
    // the order of the list.
    ASSERT_EQ(undo.Count(), 2);
    EXPECT_EQ(undo.ItemAs<TBillSymbol>(0).Data.RowID, 3);
    EXPECT_EQ(undo.ItemAs<TBillSymbol>(1).Data.RowID, 4);
    EXPECT_TRUE(undo.ItemAs<TBillSymbol>(1).Data.IsCreatePz);
    // An empty list still has two grid rows, the titles and one blank row. The row count alone
    // therefore does not tell whether a bill is there; RowAt gives null for the blank row.
    EXPECT_EQ(g.RowCount(), 2);  // refetched: none has a voucher now
    EXPECT_EQ(fr.RowAt(1), nullptr);
}

TEST_F(GRTVchrTest, TicksSurviveAStateChangeAndClearAll) {
    auto& fr = Open();
    fr.KindCombo.UserSelect("预算资金拨付单");
    EXPECT_EQ(f.service.SentCalls<projfund_jobs::TK8XMZJGRTVchrSPCData>().back().BillType, 237);
    fr.Grid.UserSelect("2,1");
    fr.Grid.UserSelect("1,1");  // ticks SK02
    // The grid is filled with SK01 in this state and both actions are off. Row 1 stands for
    // another bill meanwhile, so the tick of SK02 has to be kept with the bill and not with the
    // grid position.
    fr.StateGroup.UserSelect("未确认");
    EXPECT_FALSE(fr.GenerateAction.Enabled());
    EXPECT_FALSE(fr.CancelAction.Enabled());
    fr.StateGroup.UserSelect("未生成凭证");
    EXPECT_EQ(fr.Grid.Cells(1, 1), "√");
    EXPECT_EQ(fr.Grid.Cells(1, 2), "");
    fr.UnSelAllAction.Execute();
    EXPECT_EQ(fr.Grid.Cells(1, 1), "");
    // The state allows generating, but nothing is ticked, so no job may be sent.
    fr.GenerateAction.Execute();
    EXPECT_EQ(f.session.Service(0x12510001).Calls<TCreatePzJob>(cpmCreate), 0);
}

TEST(XMZJVoucherTypes, BillTypeOfModelClass) {
    // 0x12600015 lies between two known classes and still gives -1, so the classes are matched one
    // by one and not as a range. Zero gives -1 as well.
    const std::pair<uint32_t, int32_t> cases[] = {{0x12600014, 155}, {0x12600016, 237}, {0x1260001D, 240},
                                                  {0x12600026, 234}, {0x12600015, -1}, {0, -1}};
    for (auto [cls, type] : cases) EXPECT_EQ(XMZJBillTypeOfModelClass(cls), type) << std::hex << cls;
}

TEST(XMZJVoucherTypes, SystemBillTypesPerEditionFlagA) {
    for (bool editionA : {false, true}) {
        // The fixture takes the settings in its constructor, so the edition must be set first; a
        // new fixture, provider and console are built for each edition.
        TAppSettings settings;
        if (editionA) settings.Set(projfund_jobs::AppVer_XMZJA, "1");
        projfund_jobs::testkit::TXMZJFixture f(settings);
        TXmZjCreatePzDataProvider provider;
        provider.Context = &f.session.Context();
        const auto& objects = provider.CreatePzObjectList();
        ASSERT_EQ(objects.Count(), 3);
        EXPECT_EQ(objects.Items(0).Data.ObjectID, 155);
        // The edition swaps the second bill type, 234 for 240. The number of types and the other
        // two stay the same.
        EXPECT_EQ(objects.Items(1).Data.ObjectID, editionA ? 240 : 234);
        EXPECT_EQ(objects.Items(2).Data.ObjectID, 237);
        EXPECT_EQ(provider.Metadata().GetUserBillTypeList().Count(), 0);
        // The bill designer reports no project-funds model here: no tables.
        EXPECT_TRUE(provider.GetCreatePzMetadata(155).Packs.empty());
        EXPECT_EQ(provider.GetTableLabelIDByObjectID(155), 0u);
        const auto reg = provider.DefineRegister();
        EXPECT_EQ(reg.Service, projfund_jobs::XMZJServiceID);
        EXPECT_EQ(reg.MiddlePzFrameID, -1);
        EXPECT_NE(CreatePzProviderOf(reg, &f.session.Context()), nullptr);

        TBaseSetupManager console;
        EXPECT_EQ(console.ConsoleFrameID, 0x11220067u);
        std::vector<TThingRecord> things;
        console.CreateThingList(things);
        // The list mixes headings and bill types, and the checks below go by position. Entry 6
        // carries the same object ID as the provider's item 1, so a change in the order of either
        // list shows up here.
        ASSERT_EQ(things.size(), 8u);
        EXPECT_EQ(things[0].Caption, "科目属性");
        EXPECT_EQ(things[0].ManagerID, 0x801);
        EXPECT_EQ(things[4].Caption, "凭证模板");
        EXPECT_EQ(things[6].ObjectID, editionA ? 240 : 234);
        EXPECT_EQ(things[6].ManagerID, 0x805);
        EXPECT_EQ(things[6].Service, projfund_jobs::XMZJServiceID);
        EXPECT_EQ(things[6].Register.ProviderClass, int32_t(TXmZjCreatePzDataProvider::K8ClassID));
    }
}

TEST(XMZJVoucherTemplates, TheDataModuleKeepsOneConsoleLoggedIntoTheTemplates) {
    projfund_jobs::testkit::TXMZJFixture f;
    TK8DMXMZJ dm;
    dm.RegisterObjFilter();
    // Finds the navigation entry by group and caption and opens it. The comma expression runs
    // NavigateTo and then returns true; false means that no entry matched.
    auto pick = [] {
        for (const auto& entry : CollectNavigation())
            if (entry.Info.Group == "凭证处理" && entry.Info.Caption == "凭证模板") return NavigateTo(entry), true;
        return false;
    };
    // The console is made on the first navigation, so callers of SetupManager must expect null
    // before that.
    EXPECT_EQ(dm.SetupManager(), nullptr);
    ASSERT_TRUE(pick());
    TBaseSetupManager* console = dm.SetupManager();
    ASSERT_NE(console, nullptr);
    ASSERT_FALSE(console->Things().empty());
    EXPECT_EQ(console->Things()[4].Caption, "凭证模板");
    ASSERT_TRUE(pick());
    // The second navigation gives the same pointer: the console is reused, and a pointer taken
    // earlier still refers to it.
    EXPECT_EQ(dm.SetupManager(), console);
}

}  // namespace test_GRTVchr
