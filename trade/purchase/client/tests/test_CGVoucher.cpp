// Purchase vouchers: the list screens with their condition dialog, and the
// dialogs over the bill selection dialog, against a fake purchasing service
// and the reference voucher service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "K8JXC_Frame_CGBillSelection.h"
#include "K8JXC_Frame_CGCreatePzCondi.h"
#include "K8JXC_Frame_CreatePZ.h"
#include "K8JXC_Frame_UnCreatePZ.h"
#include "K8JXC_Frame_UnVoucherGen.h"
#include "K8JXC_Frame_VoucherGen.h"
#include "K8JXC_Job_CGFP.h"
#include "platform/analysis/printscheme.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/jobs/purchase_voucher_tables.h"
#include "platform/ledgerops/createpz.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "cgpicker.h"
#include "tradefixture.h"

namespace test_CGVoucher {

using namespace platform;
using namespace platform::purchase_tables;
using namespace platform::purchase_voucher_tables;
using namespace purchase_client;
using purchase_jobs::TLoadYSDDataJob;
using trade_common_client::TFrmGLBillSelection;

// One purchase row offered for a voucher. The other values of the row are derived from id in the
// GetVoucher answer, so a wrong row shows up in any of them: for id 4 the code is 0104, the text
// T4, and the references are 104 and 204.
struct SourceData {
    int32_t id;
    int32_t kind, dept, store;
    double money;
    const char* billKind;
};

// Kinds: 1 the department, 2 a store, 3 department kind with a store only,
// 4 department kind with both, 5 a kind of neither.
const SourceData kSources[] = {{1, 150, 1, 0, 10, "1"}, {2, 151, 0, 2, 20, "6"}, {3, 150, 0, 3, 30, "0"},
                               {4, 150, 1, 2, 40, "9"}, {5, 99, 1, 0, 50, "4"}};

// Both services write to the members below, so a test steers the answers by setting failGroup,
// declineCancel or noVoucherData before the action it runs.
class CGVoucherTest : public ::testing::Test, public tradetest::TradeFixture {
protected:
    CGVoucherTest() : service(session.Service(PurchaseServiceID)), voucher(session.Service(VoucherServiceID)) {
        voucher.Answer<TCreatePzJob>(cpmCreateMerged, [this](TCreatePzJob& job) {
            // The group is recorded before the failure is thrown, so groupsSent lists failed
            // groups as well as successful ones.
            groupsSent.push_back(job.Data.GroupValue);
            if (failGroup == job.Data.GroupValue) throw EQELException("凭证模板未设置。");
            AnswerCreatePzJob(job, next);
        });
        voucher.Answer<TCreatePzJob>(cpmCancelDelete, [this](TCreatePzJob& job) {
            AnswerCreatePzJob(job, next);
            // Done is set after AnswerCreatePzJob, so this value is the last one written and
            // declineCancel decides the outcome.
            job.Data.Done = !declineCancel;
        });
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher, [](TLoadYSDDataJob& job) {
            for (const auto& s : kSources) {
                auto& row = TableLabelByID(tbl_JXC_CGPZSource).CreateEmptyCacheItem(job);
                row.FieldByColumnID(1).SetAsInteger(s.id);
                row.FieldByColumnID(pzsWPCode).SetAsString("010" + std::to_string(s.id));
                row.FieldByColumnID(pzsTargetKind).SetAsInteger(s.kind);
                row.FieldByColumnID(pzsDept).SetAsInteger(s.dept);
                row.FieldByColumnID(pzsStore).SetAsInteger(s.store);
                row.FieldByColumnID(pzsMoney).SetAsFloat(s.money);
                row.FieldByColumnID(pzsBillKind).SetAsString(s.billKind);
                row.FieldByColumnID(pzsSHRef).SetAsInteger(100 + s.id);
                row.FieldByColumnID(pzsPzRef).SetAsInteger(200 + s.id);
                row.FieldByColumnID(pzsValue1).SetAsInteger(7);
                row.FieldByColumnID(pzsText).SetAsString("T" + std::to_string(s.id));
            }
        });
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetCG2YSGYSInfo, [](TLoadYSDDataJob& job) {
            // The supplier is the first reference sent plus 1000. For source 4, with the reference
            // 104, that is 1104. An empty list would make at(0) throw.
            job.Data.GYSID = job.Data.RwIDs.at(0) + 1000;
        });
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveVoucher, [this](TLoadYSDDataJob& job) {
            // IDs run on across saves: a first job of two rows gets 1 and 2, and a second job of
            // two gets 3 and 4. That lets a test tell which group a symbol came from.
            for (int i = 0; i < job.Count(); ++i) static_cast<TK8CacheItem&>(*job.Items(i)).FieldByColumnID(1).SetAsInteger(++saved);
        });
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_RestoreData, [](TLoadYSDDataJob&) {});
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetUnVoucher, [this](TLoadYSDDataJob& job) {
            // The answer replaces the voucher references by the voucher data rows found.
            job.ClearRwIDs();
            if (noVoucherData) return;
            // The two lists run in parallel: data rows 11, 12 and 14 belong to voucher 7 and row
            // 13 to voucher 8. Voucher 7 is split on purpose, to show how runs are treated.
            job.Data.RwIDs = {11, 12, 13, 14};
            job.Data.PzRwIDs = {7, 7, 8, 7};
        });
        service.Answer<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveUnVoucher, [](TLoadYSDDataJob&) {});
    }
    // The frames are closed in the destructor body, which runs before the members and the base
    // fixture with its session are destroyed.
    ~CGVoucherTest() override { GetFrameMgr().CloseAll(); }

    // Opens a list screen, confirming its condition dialog after act.
    template <class F>
    F& OpenList(ClassID cls, std::function<void(TFrmCreatePZCondi&)> act = {}) {
        // The condition dialog is shown from within ShowFrame, so what to do with it must be
        // registered first. BtnOK is pressed after act, and so confirms what act has set.
        user.ExpectModalFrame(TFrmCreatePZCondi::K8ClassID, [act](TQELClientBaseFrame& d) {
            if (act) act(dynamic_cast<TFrmCreatePZCondi&>(d));
            d.Execute("BtnOK");
        });
        auto* f = dynamic_cast<F*>(GetFrameMgr().ShowFrame(nullptr, nullptr, cls));
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Runs a dialog: act on it, then close it.
    template <class F>
    void OnDialog(std::function<void(F&)> act) {
        // BtnClose ends the modal run after act returns. Everything a test wants from the dialog
        // has to be checked inside act.
        user.ExpectModalFrame(F::K8ClassID, [act](TQELClientBaseFrame& f) {
            act(dynamic_cast<F&>(f));
            f.Execute("BtnClose");
        });
        GetFrameMgr().ShowModalFrame(nullptr, F::K8ClassID);
    }
    // The selection dialog picks these rows (1-based) of what it offers.
    void Pick(std::vector<int> rows) {
        // This only registers what will happen when the selection dialog next opens, so it has to
        // be called before the action that opens it. The rows are captured by value because the
        // lambda runs after Pick has returned.
        user.ExpectModalFrame(TFrmGLBillSelection::K8ClassID, [rows](TQELClientBaseFrame& d) {
            auto& dialog = dynamic_cast<TFrmGLBillSelection&>(d);
            for (int r : rows) dialog.Selector().SetSelected(r, true);
            d.Execute("ActOK");
        });
    }
    // The source rows (their IDs) under the voucher data rows of a save.
    static std::vector<int32_t> SavedSources(const TLoadYSDDataJob& job) {
        std::vector<int32_t> ids;
        for (int i = 0; i < job.Count(); ++i) {
            auto& data = static_cast<TK8CacheItem&>(*job.Items(i));
            // Each saved voucher data row carries its source row as its first child, and column 1
            // of that child is the source ID. The voucher row's own column 1 is a different
            // number.
            ids.push_back(static_cast<TK8CacheItem&>(*data.Items(0)).FieldByColumnID(1).AsInteger());
        }
        return ids;
    }
    std::vector<int32_t> Symbols(TCreatePzMethod method) const {
        std::vector<int32_t> ids;
        // Only the latest job of the method is read; when two groups were sent, these are the
        // symbols of the second one.
        const auto& job = voucher.LastSent<TCreatePzJob>(method);
        for (int i = 0; i < job.Count(); ++i) ids.push_back(static_cast<const TBillSymbol&>(*job.Items(i)).Data.RowID);
        return ids;
    }

    TFakeService& service;
    TFakeService& voucher;
    int32_t next = 500, saved = 0;
    // The tests see the group values 0 and 1, so -1 lets both succeed.
    int failGroup = -1;
    bool declineCancel = false, noVoucherData = false;
    std::vector<int32_t> groupsSent;
};

TEST_F(CGVoucherTest, CreationGroupsTheTickedRowsStoreGroupFirst) {
    auto& f = OpenList<TFrmCreatePZ>(TFrmCreatePZ::K8ClassID, [](TFrmCreatePZCondi& d) {
        EXPECT_EQ(d.BillTypeCB.ItemIndex(), -1);
        // The box starts with nothing chosen (-1), and the chosen index must reach the load job
        // unchanged. The dates are left alone, so the job shows the dialog's own range of 1 to 15
        // March 2026.
        d.BillTypeCB.SetItemIndex(2);
    });
    const auto& load = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher);
    EXPECT_EQ(load.Data.BillTypeIndex, 2);
    EXPECT_EQ(load.Data.StartDate, EncodeDate(2026, 3, 1));
    EXPECT_EQ(load.Data.EndDate, EncodeDate(2026, 3, 15));
    EXPECT_EQ(load.Data.BillCode, "");
    ASSERT_EQ(f.Rows().Count(), 5);
    EXPECT_EQ(f.GvPz.Cells(8, 1), "验收单");
    EXPECT_EQ(f.GvPz.Cells(8, 3), "未定义单据类型");  // the tag 0
    EXPECT_EQ(f.GvPz.Cells(8, 4), "未定义单据类型");  // no such kind
    // Nothing is ticked yet, so the action stops with this hint. The save count further down would
    // be off if it had sent anything.
    user.ExpectHint("请选择数据!");
    f.Execute("Act_CreatePZ");
    f.Execute("Act_SelAll");
    // 10 + 20 + 30 + 40 + 50 = 150, the fifth row included, although it will not go into a
    // voucher.
    EXPECT_EQ(f.TotalPriceCE.Text(), "150.00");
    f.Execute("Act_SelAll");  // ticked rows count once
    EXPECT_EQ(f.TotalPriceCE.Text(), "150.00");
    f.Selector().SetSelected(1, false);
    EXPECT_EQ(f.TotalPriceCE.Text(), "140.00");
    f.Selector().SetSelected(1, true);
    EXPECT_EQ(f.TotalPriceCE.Text(), "150.00");
    f.Execute("Act_CreatePZ");
    const auto saves = service.Sent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveVoucher);
    // One save per group, the store group first. Source 4 has both a department and a store and
    // goes with the store rows; source 3 has only a store, but its kind 150 puts it with the
    // department rows.
    ASSERT_EQ(saves.size(), 2u);
    // From the last ticked row to the first; the fifth row's kind has no group.
    EXPECT_EQ(SavedSources(*saves[0]), (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(SavedSources(*saves[1]), (std::vector<int32_t>{3, 1}));
    auto& first = static_cast<TK8CacheItem&>(*saves[0]->Items(0));
    // The ID is still 0 here although the service's answer numbers the rows: the sent job is kept
    // as it was before the answer.
    EXPECT_EQ(first.FieldByColumnID(1).AsInteger(), 0);
    EXPECT_EQ(first.FieldByColumnID(cpGYS).AsInteger(), 1104);
    EXPECT_DOUBLE_EQ(first.FieldByColumnID(cpMoney).AsFloat(), 40);
    EXPECT_EQ(first.FieldByColumnID(cpTargetKind).AsInteger(), 150);
    EXPECT_EQ(first.FieldByColumnID(cpValue1).AsInteger(), 7);
    EXPECT_EQ(first.FieldByColumnID(cpText).AsString(), "T4");
    // The supplier is asked for once per grouped row: sources 1 to 4 make four calls, and source
    // 5, having no group, makes none.
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetCG2YSGYSInfo), 4);
    // Group 0 is the store group and group 1 the department group. The saved IDs are 1 and 2 for
    // the first and 3 and 4 for the second, so the last symbols can only be 4 and 3.
    EXPECT_EQ(groupsSent, (std::vector<int32_t>{0, 1}));
    // The saved rows taken from the answer's last to its first.
    EXPECT_EQ(Symbols(cpmCreateMerged), (std::vector<int32_t>{4, 3}));
    const auto& merged = voucher.LastSent<TCreatePzJob>(cpmCreateMerged);
    EXPECT_EQ(merged.Data.Thing.Service, PurchaseServiceID);
    EXPECT_EQ(merged.Data.Thing.BillType, 1);
    EXPECT_EQ(merged.Data.Thing.Register.ProviderClass, int32_t(0x12020090));
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher), 2);  // listed again
    EXPECT_EQ(f.TotalPriceCE.Text(), "0.00");
    EXPECT_TRUE(f.Enabled());
    user.Verify();
}

TEST_F(CGVoucherTest, AFailedGroupIsRestoredAndTheOtherStillSaved) {
    // Group 0 is the store group, which is sent first, so the test shows that its failure does not
    // keep the later group from being sent.
    failGroup = 0;
    auto& f = OpenList<TFrmCreatePZ>(TFrmCreatePZ::K8ClassID);
    f.Execute("Act_SelAll");
    user.ExpectHint("凭证模板未设置。");
    f.Execute("Act_CreatePZ");
    const auto& restored = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_RestoreData);
    EXPECT_EQ(SavedSources(restored), (std::vector<int32_t>{2, 4}));  // the saved rows as answered
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_RestoreData), 1);
    // Only the failed group is taken back. Its saved rows were numbered 1 and 2, and the symbols
    // hand them over from last to first.
    EXPECT_EQ(voucher.Calls<TCreatePzJob>(cpmCancelDelete), 1);
    EXPECT_EQ(Symbols(cpmCancelDelete), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(groupsSent, (std::vector<int32_t>{0, 1}));  // the department group still saved
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher), 2);
    user.Verify();
}

TEST_F(CGVoucherTest, HistoricYearClosesTheCreationScreen) {
    // The period has to change before the screen is shown, because the check happens on opening.
    // No condition dialog is registered: the screen must close before it asks for one or loads
    // anything.
    session.Context().GetSvcContext(PurchaseServiceID).SetNewPeriod(2027, 1);
    user.ExpectHint("历史年度不能生成凭证");
    GetFrameMgr().ShowFrame(nullptr, nullptr, TFrmCreatePZ::K8ClassID);
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(), 0);
    EXPECT_TRUE(GetFrameMgr().FrameWindows().empty());
    user.Verify();
}

TEST_F(CGVoucherTest, CancellationHandsOneSymbolPerVoucherRun) {
    auto& f = OpenList<TFrmUnCreatePZ>(TFrmUnCreatePZ::K8ClassID);
    EXPECT_EQ(f.GvPz.ColCount(), 9);  // no bill kind column
    const auto& load = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher);
    // Cancellation loads through the same job method as creation, and the "#" in place of a bill
    // code is what sets the two apart; creation sends an empty code.
    EXPECT_EQ(load.Data.BillCode, "#");
    EXPECT_EQ(load.Data.InspectorID, 0);
    f.Selector().SetSelected(1, true);
    f.Selector().SetSelected(3, true);
    f.Execute("Act_UnCreatePZ");
    // The references sent are those of the vouchers, 200 plus the source ID, so ticking rows 1 and
    // 3 sends 201 and 203.
    EXPECT_EQ(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetUnVoucher).Data.RwIDs,
              (std::vector<int32_t>{201, 203}));
    // Rows 11 and 12 share voucher 7: one symbol; 14 returns to 7 after 8: another.
    EXPECT_EQ(Symbols(cpmCancelDelete), (std::vector<int32_t>{11, 13, 14}));
    EXPECT_TRUE(static_cast<const TBillSymbol&>(*voucher.LastSent<TCreatePzJob>(cpmCancelDelete).Items(0)).Data.Cancel);
    // All four data rows are reported as cancelled, although only three symbols were handed over.
    // The symbols stand for runs, the saved references for every row found.
    EXPECT_EQ(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveUnVoucher).Data.RwIDs,
              (std::vector<int32_t>{11, 12, 13, 14}));
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher), 2);
    user.Verify();
}

TEST_F(CGVoucherTest, CancellationStopsWithoutDataOrWhenDeclined) {
    auto& f = OpenList<TFrmUnCreatePZ>(TFrmUnCreatePZ::K8ClassID);
    // The tick is set once and serves both attempts below, so the refused first attempt has to
    // leave it in place.
    f.Selector().SetSelected(2, true);
    noVoucherData = true;
    user.ExpectWarning("凭证中间表中未找到对应数据。");
    f.Execute("Act_UnCreatePZ");
    EXPECT_EQ(voucher.Calls<TCreatePzJob>(), 0);
    noVoucherData = false;
    declineCancel = true;
    f.Execute("Act_UnCreatePZ");
    EXPECT_EQ(voucher.Calls<TCreatePzJob>(cpmCancelDelete), 1);
    // A declined cancellation leaves Done false, and the purchasing service must then not be told
    // that the vouchers are gone. Nor is the list loaded again: the one GetVoucher call is the
    // opening one.
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveUnVoucher), 0);
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher), 1);
    user.Verify();
}

TEST_F(CGVoucherTest, TheConditionDialogWritesTheAtom) {
    // Three duties make the lookup's filter visible: a plain lookup offers the staff with 405 and
    // 505 and leaves out the one with 406, while Ctrl offers all three.
    db->Execute("insert into JC_ZY (RwID, StdCode, StdName, Level, DutyID) values (1, '01', '张三', -1, 405), "
                "(2, '02', '李四', -1, 406), (3, '03', '王五', -1, 505)");
    cgtest::TRecordingPicker picker(true);
    auto& f = OpenList<TFrmCreatePZ>(TFrmCreatePZ::K8ClassID, [&picker](TFrmCreatePZCondi& d) {
        // The key press with Ctrl must come before the button click, because it is what widens the
        // next lookup. The second click, without a new key press, is filtered again.
        d.PressKey("YHYBEdt", 'A', ssCtrl);
        d.YHYBEdt.ButtonClick();
        EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 2, 3}));
        d.YHYBEdt.ButtonClick();  // Ctrl counts for one lookup
        EXPECT_EQ(picker.Offered, (std::vector<int32_t>{1, 3}));
        EXPECT_EQ(d.YHYBEdt.Text(), "王五");
        d.WPBEdt.ButtonClick();  // categories may be picked
        EXPECT_EQ(picker.Offered, (std::vector<int32_t>{9, 10, 11}));
    });
    // The dialog's choices go into the screen's condition and from there into the load job, so
    // both places are checked for the same inspector and category.
    EXPECT_EQ(f.Condition().Inspector.RwID, 3);
    EXPECT_EQ(f.Condition().WPLB.Code, "0102");
    const auto& load = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher);
    EXPECT_EQ(load.Data.InspectorID, 3);
    EXPECT_EQ(load.Data.WPCategoryCode, "0102");
    // "查询" asks again; a cancel keeps the list.
    user.ExpectModalFrame(TFrmCreatePZCondi::K8ClassID, [](TQELClientBaseFrame& d) {
        // The reopened dialog starts from the condition the screen kept, not from an empty form.
        EXPECT_EQ(dynamic_cast<TFrmCreatePZCondi&>(d).YHYBEdt.Text(), "王五");
        d.Execute("BtnCancel");
    });
    f.Execute("Act_Query");
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher), 1);
    user.Verify();
}

TEST_F(CGVoucherTest, ThePrintCarriesTheHeadTexts) {
    TPrintInfoService printInfo;
    auto& f = OpenList<TFrmCreatePZ>(TFrmCreatePZ::K8ClassID);
    f.Execute("Act_Print");
    const auto& job = session.Printed().Jobs().back();
    EXPECT_EQ(job.Mode, TPrintMode::Preview);
    ASSERT_EQ(job.Lines.size(), 4u);
    EXPECT_EQ(job.Lines[0].Text, "生成凭证");
    EXPECT_EQ(job.Lines[0].Style, fsBold | fsUnderline);
    EXPECT_EQ(job.Lines[3].Text, "制表人：admin");
    // The tag decides the target of the same action: the first print, with the tag untouched, was
    // a preview, and 1 sends it to the printer.
    f.Tag = 1;
    f.Execute("Act_Print");
    EXPECT_EQ(session.Printed().Jobs().back().Mode, TPrintMode::Print);
}

TEST_F(CGVoucherTest, GenerationDialogStoreGroupFirstAndAFailureRaised) {
    OnDialog<TFrmGenVoucher>([this](TFrmGenVoucher& f) {
        EXPECT_EQ(f.Caption(), "生成凭证");
        // The selection dialog opens during BtnOK, so the choice and the hint are registered
        // before it. Source 5 is picked too and drops out, as its kind has no group.
        Pick({1, 2, 3, 4, 5});
        user.ExpectHint("生成凭证成功!");
        f.Execute("BtnOK");
        EXPECT_EQ(groupsSent, (std::vector<int32_t>{0, 1}));
        const auto saves = service.Sent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveVoucher);
        ASSERT_EQ(saves.size(), 2u);
        // This dialog takes the rows from first to last, while the list screen goes from last to
        // first, so the same store group is saved as 2, 4 here and as 4, 2 there.
        EXPECT_EQ(SavedSources(*saves[0]), (std::vector<int32_t>{2, 4}));  // first to last
        EXPECT_EQ(SavedSources(*saves[1]), (std::vector<int32_t>{1, 3}));
        // A failing store group: restored, its vouchers removed, the error raised; no department save.
        failGroup = 0;
        // Source 1 belongs to the department group and source 2 to the store group. The store
        // group is saved first and fails, so the error ends the run before source 1 is saved: two
        // earlier saves plus one make three.
        Pick({1, 2});
        user.ExpectError("凭证模板未设置。");
        f.Execute("BtnOK");
        EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveVoucher), 3);
        EXPECT_EQ(SavedSources(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_RestoreData)),
                  (std::vector<int32_t>{2}));
        EXPECT_EQ(voucher.Calls<TCreatePzJob>(cpmCancelDelete), 1);
    });
    const auto& load = service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher);
    EXPECT_EQ(load.Data.BillCode, "");
    EXPECT_EQ(load.Data.BillTypeIndex, 0);
    user.Verify();
}

TEST_F(CGVoucherTest, CancellationDialogsHandOnlyTheirOwnRows) {
    OnDialog<TFrmUnGenVoucher>([this](TFrmUnGenVoucher& f) {
        Pick({1, 2});
        user.ExpectHint("取消凭证成功!");
        f.Execute("BtnOK");
        // The picked rows are two, but the answer has four data rows in three voucher runs, and
        // the symbols follow the answer.
        EXPECT_EQ(f.Symbols().Count(), 3);
        noVoucherData = true;
        Pick({3});
        user.ExpectWarning("凭证中间表中未找到对应数据。");
        f.Execute("BtnOK");
    });
    const auto finds = service.Sent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetUnVoucher);
    ASSERT_EQ(finds.size(), 2u);
    EXPECT_EQ(finds[0]->Data.RwIDs, (std::vector<int32_t>{201, 202}));
    // The second run sends 203 alone; references left over from the first run would appear here as
    // 201 and 202.
    EXPECT_EQ(finds[1]->Data.RwIDs, (std::vector<int32_t>{203}));
    EXPECT_EQ(service.LastSent<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_GetVoucher).Data.BillCode, "#");
    // Only the first run was saved, because the second one ended at the warning.
    EXPECT_EQ(service.Calls<TLoadYSDDataJob>(purchase_jobs::jm_jxc_cgfp_SaveUnVoucher), 1);
    user.Verify();
}

}  // namespace test_CGVoucher
