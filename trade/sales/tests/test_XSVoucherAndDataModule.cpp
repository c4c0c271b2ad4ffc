// Sales vouchers (the provider, the template console, generation with its
// undo, cancellation grouped by voucher) and the sales data module.
#include <gtest/gtest.h>

#include <vector>

#include "K8JXC_DataModule_XS.h"
#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_XS_VoucherGen.h"
#include "K8JXC_XS_CreatePZIntf.h"
#include "K8JXC_XS_CreatePzOrgnize.h"
#include "K8JXC_Util_XSBase.h"
#include "K8JXC_Util_XSCHD.h"
#include "platform/billdesign/billview.h"
#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/condition.h"
#include "platform/screens/framemgr.h"
#include "salesfixture.h"

namespace test_XSVoucherAndDataModule {

using namespace platform;
using namespace platform::sales_jobs;
using namespace sales_client;
using namespace salestest;
using trade_common_client::TFrmGLBillSelection;
using trade_common_client::TQELList;

// Gives the tests canned services whose numbers the expectations rest on. The sales query yields
// middle IDs 11, 12 and 13, and storing middle rows yields IDs 21, 22 and 23, so an ID in a sent
// job shows which of the two answers it came from.
class XSVoucherTest : public ::testing::Test, public SalesFixture {
protected:
    XSVoucherTest() : voucher(session.Service(VoucherServiceID)) {
        // Creation and undo share the counter next. The handlers capture this, so they must not
        // run after the fixture is gone.
        voucher.Answer<TCreatePzJob>(cpmCreateMerged, [this](TCreatePzJob& job) { AnswerCreatePzJob(job, next); });
        voucher.Answer<TCreatePzJob>(cpmCancelDelete, [this](TCreatePzJob& job) { AnswerCreatePzJob(job, next); });
        // The answer ignores the condition it is sent. What the frame put into the condition is
        // therefore checked separately, through LastSent.
        sales.Answer<Tk8JXC_XS_VoucherJob>(jm_PZ_Query, [](Tk8JXC_XS_VoucherJob& job) {
            // For k = 2 the row has ID 2, money 200 and middle ID 12.
            for (int k = 1; k <= 3; ++k)
                AddRow(job, tbl_XS_Data, {{1, Variant(k)}, {sdMoney, Variant(100.0 * k)}, {sdMiddleID, Variant(10 + k)},
                                          {sdWPCode, Variant("0101")}});
        });
        sales.Answer<Tk8JXC_XS_VoucherJob>(jm_PZ_Store, [](Tk8JXC_XS_VoucherJob& job) {
            // Column 1 takes the new row ID, as a store would assign it: the third row, i = 2,
            // becomes 23.
            for (int i = 0; i < job.Count(); ++i) Row(job, i).FieldByColumnID(1).SetAsInteger(21 + i);
        });
    }
    // Opens the frame; act runs on it, then it is closed.
    template <class F>
    void OnFrame(ClassID cls, std::function<void(F&)> act) {
        // The expectation has to be queued before ShowModalFrame, because the frame runs inside
        // that call. The cast is to a reference, so a frame of another class throws instead of
        // passing a null to act.
        user.ExpectModalFrame(cls, [act](TQELClientBaseFrame& f) {
            act(dynamic_cast<F&>(f));
            f.Execute("CloseBt");
        });
        GetFrameMgr().ShowModalFrame(nullptr, cls);
    }
    // Call this before the step that opens the bill selection, since the dialog runs within that
    // step.
    void TickAll() {
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& f) {
            f.Execute("BtnSelAll");
            f.Execute("ActOK");
        });
    }
    TFakeService& voucher;
    int32_t next = 500;
};

TEST_F(XSVoucherTest, ProviderAndTemplateConsole) {
    TXSCreatePzDataProvider provider(nullptr, &session.Context());
    const auto& objects = provider.GetCreatePzObjects();
    ASSERT_EQ(objects.Count(), 1);
    EXPECT_EQ(objects.Items(0).Data.ObjectID, 2);
    EXPECT_EQ(objects.Items(0).Data.Name, "销售数据表");
    const auto& packs = provider.GetCreatePzMetadata(2).Packs;
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].Role, 0);
    EXPECT_EQ(packs[0].Label->TableID(), tbl_XS_XS2PZ);
    // Object 2 is the one the provider offers; another ID gives an empty pack list, not an error.
    EXPECT_TRUE(provider.GetCreatePzMetadata(3).Packs.empty());
    TBillType user;
    // The number matches object 2, so it is the user flag that makes the provider give no
    // metadata.
    user.Data.Number = 2;
    user.Data.UserFlag = 1;
    EXPECT_EQ(provider.GetBillMetadata(user), nullptr);
    // A template is returned just for object 2 of the sales service. Finding it in the list below
    // therefore shows that the manager asked with both values.
    voucher.Answer<TPzTemplateJob>(ptmList, [](TPzTemplateJob& job) {
        if (job.Data.ObjectID == 2 && job.Data.Service == SalesServiceID) job.Add<TPzTemplate>().Data = {2, 7, "销售收入"};
    });
    TXSBaseSetupManager manager;
    std::vector<TThingRecord> things;
    manager.CreateThingList(things);
    // The order matters: the console's own entry, then the object, then the template found under
    // that object. The size is asserted first because the indexes below depend on it.
    ASSERT_EQ(things.size(), 3u);
    EXPECT_EQ(things[0].Caption, "凭证模板");
    EXPECT_EQ(things[0].ManagerID, 0x805);
    EXPECT_EQ(things[1].Caption, "销售数据表");
    EXPECT_EQ(things[1].Level, 1);
    EXPECT_EQ(things[1].Runnable, 0);
    EXPECT_EQ(things[1].Register.ProviderClass, int32_t(TXSCreatePzDataProvider::K8ClassID));
    EXPECT_EQ(things[2].Caption, "销售收入");
    EXPECT_EQ(things[2].TemplateID, 7);
    EXPECT_EQ(things[2].Register.Service, SalesServiceID);
}

TEST_F(XSVoucherTest, GenerationStoresMiddleRowsAndMakesMergedVouchers) {
    OnFrame<TFrmXSVoucherGen>(TFrmXSVoucherGen::K8ClassID, [this](TFrmXSVoucherGen& f) {
        // The year is taken from the clock, so the expected start date moves with the year the
        // test is run in.
        EXPECT_EQ(f.StartDateDP.Date(), EncodeDate(YearOf(Date()), 3, 1));
        // The condition is spread over two rows: the department sits in the head row and arrives
        // as BMID, the goods code sits in the data row and arrives as WPTypeText.
        f.HeadRow().FieldByColumnID(ysBM).SetAsInteger(1);
        f.DataRow().FieldByColumnID(sdWPCode).SetAsString("01");
        TickAll();
        user.ExpectHint("生成凭证成功!");
        f.Execute("SelBt");
    });
    const auto& query = sales.LastSent<Tk8JXC_XS_VoucherJob>(jm_PZ_Query);
    // 0 asks for sales rows that have no voucher yet; the cancellation test expects 1 here.
    EXPECT_EQ(query.Data.Vouchered, 0);
    EXPECT_EQ(query.Data.BMID, 1);
    EXPECT_EQ(query.Data.WPTypeText, "01");
    const auto& stored = sales.LastSent<Tk8JXC_XS_VoucherJob>(jm_PZ_Store);
    ASSERT_EQ(stored.Count(), 3);
    // The middle row leaves with ID 0 and the service assigns the number. The recorded job shows
    // the state as sent, before the answer wrote 21 into it.
    EXPECT_EQ(IntOf(Row(stored, 0), 1), 0);
    // The second sales row carries 100 * 2 = 200, which must arrive in its middle row.
    EXPECT_DOUBLE_EQ(FloatOf(Row(stored, 1), pzValue3), 200);
    EXPECT_EQ(Row(stored, 1).Count(), 1);  // the sales row under its middle row
    const auto& merged = voucher.LastSent<TCreatePzJob>(cpmCreateMerged);
    ASSERT_EQ(merged.Count(), 3);
    // 21 is the ID from the store answer, so the middle rows have to be stored before the voucher
    // job is built.
    EXPECT_EQ(static_cast<const TBillSymbol&>(*merged.Items(0)).Data.RowID, 21);
    EXPECT_EQ(merged.Data.Thing.Service, SalesServiceID);
    EXPECT_EQ(merged.Data.Thing.BillType, 2);
    user.Verify();
}

TEST_F(XSVoucherTest, FailedGenerationRemovesTheMiddleRowsAndTheVouchers) {
    // This replaces the creation answer set by the fixture; the cancel answer stays in place, so
    // the undo can succeed.
    voucher.Fail<TCreatePzJob>(cpmCreateMerged, "凭证模板未设置。");
    OnFrame<TFrmXSVoucherGen>(TFrmXSVoucherGen::K8ClassID, [this](TFrmXSVoucherGen& f) {
        TickAll();
        user.ExpectError("凭证模板未设置。");
        f.Execute("SelBt");
    });
    const auto& removed = sales.LastSent<Tk8JXC_XS_VoucherJob>(jm_PZ_RemoveRows);
    ASSERT_EQ(removed.Count(), 3);
    // The undo names the IDs assigned by the store, 21 + 2 = 23, and not the middle ID 13 that the
    // query gave for the same row.
    EXPECT_EQ(IntOf(Row(removed, 2), 1), 23);
    // The vouchers are cancelled for all three rows although creation failed as a whole.
    EXPECT_EQ(voucher.LastSent<TCreatePzJob>(cpmCancelDelete).Count(), 3);
    user.Verify();
}

TEST_F(XSVoucherTest, NothingTickedNeverReachesTheVoucherControl) {
    OnFrame<TFrmXSVoucherGen>(TFrmXSVoucherGen::K8ClassID, [](TFrmXSVoucherGen& f) {
        TQELList none;
        // The empty list is handed over directly, without the selection dialog, so the frame's own
        // check for an empty choice is what is tested.
        f.FeedBackSelectedList(none);
    });
    EXPECT_EQ(voucher.Calls<TCreatePzJob>(), 0);
}

TEST_F(XSVoucherTest, CancellationSymbolsGroupedByVoucher) {
    // The two lists run in parallel: middle rows 11 and 12 belong to voucher 7, row 13 to voucher
    // 8. Three middle rows thus make two symbols.
    sales.Answer<Tk8JXC_XS_VoucherJob>(jm_PZ_Find, [](Tk8JXC_XS_VoucherJob& job) {
        job.Data.MiddleIDs = {11, 12, 13};
        job.Data.VoucherIDs = {7, 7, 8};
    });
    OnFrame<TFrmJXCXSUnVoucherGen>(TFrmJXCXSUnVoucherGen::K8ClassID, [this](TFrmJXCXSUnVoucherGen& f) {
        EXPECT_EQ(f.Label4.Caption(), "部  门:");
        f.DataRow().FieldByColumnID(sdStore).SetAsInteger(1);
        TickAll();
        user.ExpectHint("取消凭证成功!");
        f.Execute("SelBt");
        // A second cancellation in the same frame sends only its own rows.
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [](TQELClientBaseFrame& d) {
            // Picks one detail row, the one with middle ID 11, as the second find request below
            // confirms.
            dynamic_cast<TFrmGLBillSelection&>(d).Select("GvDetail", "1,1");
            d.Execute("ActOK");
        });
        user.ExpectHint("取消凭证成功!");
        f.Execute("SelBt");
        // Two symbols stand for vouchers 7 and 8 of this run; those of the first run must not be
        // left in the list.
        EXPECT_EQ(f.Symbols().Count(), 2);  // the service answers the same three again
    });
    const auto& query = sales.LastSent<Tk8JXC_XS_VoucherJob>(jm_PZ_Query);
    EXPECT_EQ(query.Data.Vouchered, 1);
    EXPECT_EQ(query.Data.StoreID, 1);
    const auto finds = sales.Sent<Tk8JXC_XS_VoucherJob>(jm_PZ_Find);
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[0]->Data.RwIDs, (std::vector<int32_t>{11, 12, 13}));
    EXPECT_EQ(finds[1]->Data.RwIDs, (std::vector<int32_t>{11}));
    const auto& cancel = voucher.LastSent<TCreatePzJob>(cpmCancelDelete);
    ASSERT_EQ(cancel.Count(), 2);
    // The second symbol is voucher 8, identified by its middle row 13.
    EXPECT_EQ(static_cast<const TBillSymbol&>(*cancel.Items(1)).Data.RowID, 13);
    EXPECT_TRUE(static_cast<const TBillSymbol&>(*cancel.Items(0)).Data.Cancel);
    // The last removal follows the middle IDs the service found, not the ticked rows: the second
    // run asked for 11 alone and was answered with all three.
    EXPECT_EQ(sales.LastSent<Tk8JXC_XS_VoucherJob>(jm_PZ_RemoveIDs).Data.RwIDs, (std::vector<int32_t>{11, 12, 13}));
    user.Verify();
}

TEST_F(XSVoucherTest, CancellationWithoutMiddleRowsWarnsAndRemovesNothing) {
    // An answer with empty ID lists stands for sales rows that have no middle rows.
    sales.Answer<Tk8JXC_XS_VoucherJob>(jm_PZ_Find, [](Tk8JXC_XS_VoucherJob&) {});
    OnFrame<TFrmJXCXSUnVoucherGen>(TFrmJXCXSUnVoucherGen::K8ClassID, [this](TFrmJXCXSUnVoucherGen& f) {
        TickAll();
        user.ExpectWarning("凭证中间表中未找到对应数据。");
        f.Execute("SelBt");
    });
    // The frame has to stop before both steps: no middle row is removed and no voucher job is
    // sent.
    EXPECT_EQ(sales.Calls<Tk8JXC_XS_VoucherJob>(jm_PZ_RemoveIDs), 0);
    EXPECT_EQ(voucher.Calls<TCreatePzJob>(), 0);
    user.Verify();
}

// Records the bill notices the data module passes on.
class TBillListener : public TQELBase, public TQELFilterParticipant {
public:
    std::vector<TBillReferenceData> Seen;
    // Registration is tied to the object's lifetime, so no notice can reach the listener after it
    // is destroyed.
    TBillListener() { RegisterObjFilter(); }
    ~TBillListener() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        d.Define<TBillReferenceFilterAtom>([this](TQELFilterEvent& e, TBillReferenceFilterAtom& a) {
            // The data is copied because the atom belongs to the sender and may be gone when the
            // test looks at it.
            Seen.push_back(a.Data);
            e.Handled = true;
        });
    }
};

TEST_F(XSVoucherTest, DataModuleNotices) {
    TK8DataModuleXS dm;
    dm.RegisterObjFilter();
    TBillListener listener;
    // The last two fields are the expected outcome: whether a bill notice is passed on, and
    // whether the console exists afterwards.
    struct Case {
        uint8_t kind;
        int32_t number, model;
        int mode;
        uint32_t service;
        const char* group;
        const char* caption;
        bool bill, console;
    };
    // The row that opens the console must stay last. The module keeps its console, so a later row
    // expecting none would fail. The rows before it each change one condition of a notice that
    // would otherwise be accepted.
    const Case cases[] = {
        {1, 544, 0x12320103, 0, 0, "", "", true, false},
        {1, 544, 0, 0, 0, "", "", false, false},
        {1, 545, 0x12320103, 0, 0, "", "", false, false},
        {0, 544, 0x12320103, 0, 0, "", "", false, false},
        {0, 0, 0, 5, 0x11810001, "基础设置", "凭证模板", false, false},  // another service's entry
        {0, 0, 0, 4, SalesServiceID, "基础设置", "凭证模板", false, false},
        {0, 0, 0, 5, SalesServiceID, "基础设置", "凭证模板", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption) + " " + std::to_string(c.number));
        // One listener serves all the cases, so what an earlier case left must go first.
        listener.Seen.clear();
        TQELUINvgtNotifyFilterAtom notice;
        notice.Kind = c.kind;
        notice.RequestCode = c.number;
        notice.ClassID = c.model;
        notice.Param = 1;
        notice.Entry.Param = 1;
        notice.Group = c.group;
        notice.Caption = c.caption;
        notice.Entry.ServiceID = c.service;
        DoFilterObject(notice, c.mode);
        // Asserted rather than expected, because the element is read right below.
        ASSERT_EQ(listener.Seen.size(), c.bill ? 1u : 0u);
        if (c.bill) {
            EXPECT_EQ(listener.Seen[0].ModelClassID, 0x12320103u);
            EXPECT_EQ(listener.Seen[0].Value, 1);
        }
        EXPECT_EQ(dm.Console() != nullptr, c.console);
    }
    // Letter case does not matter; the console made is kept.
    TXSBaseSetupManager* console = dm.Console();
    TQELUINvgtNotifyFilterAtom again;
    again.Group = "基础设置";
    again.Caption = "凭证模板";
    again.Entry.ServiceID = SalesServiceID;
    EXPECT_TRUE(DoFilterObject(again, 5).Handled);
    EXPECT_EQ(dm.Console(), console);
    // "生成应收" runs the transfer: cancelling its condition ends it.
    TQELUINvgtNotifyFilterAtom ys;
    ys.Group = "核算";
    ys.Caption = "生成应收";
    ys.Entry.ServiceID = SalesServiceID;
    // Queued first, since the condition form opens and closes inside the DoFilterObject call.
    user.ExpectModalForm("销售传应收条件", [](TForm& f) { f.Execute("CancelBt"); });
    // The notice counts as handled even though the person cancelled the transfer.
    EXPECT_TRUE(DoFilterObject(ys, 5).Handled);
    user.Verify();
}

}  // namespace test_XSVoucherAndDataModule
