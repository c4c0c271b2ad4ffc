// Notes, refunds and contracts: the note actions by state, one note frame
// at a time, the frame's answer saving the note, the audit refusals; the
// refund's balance and audit steps; the new contract.
#include <gtest/gtest.h>

#include <string>

#include "K8_Frame_Receivables_NoteEndorsement.h"
#include "K8_Util_ReceContactBusinessModel.h"
#include "K8_Util_ReceNoteBusinessModel.h"
#include "K8_Util_ReceRefundmentModel.h"
#include "RcvModelFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"

namespace test_ReceNoteBusinessModel {

using namespace receivables_models;
using platform::EncodeDate;
using platform::Variant;
using platform::receivables_jobs::TBillAuditJob;
using platform::receivables_jobs::TNoteAuditJob;
using receivables_testkit::RcvErrorOf;
using receivables_testkit::TRcvModelFixture;

// Each test gets its own object of this fixture, and so its own store in f, while the frame
// manager is reached through a global accessor and is shared by all of them.
class NoteModelTest : public ::testing::Test {
protected:
    // Windows left open here would still be listed for the next test, and checks such as one open
    // window would miscount. This body runs after a test's local models are gone but before f is
    // destroyed, so the frames still close with the fixture in place.
    ~NoteModelTest() override { platform::GetFrameMgr().CloseAll(); }

    // A saved note of 10000.00, audited when asked, in the state.
    std::unique_ptr<TReceNoteBusinessModel> SavedNote(bool audited = true, int state = 22) {
        // The note is built through the model itself: add, fill the date and amount columns, save.
        // The two amounts differ, 10000 in column 37 and 10150 in column 40, so later checks can
        // tell which of them was copied.
        auto model = f.Open<TReceNoteBusinessModel>();
        EXPECT_TRUE(model->AddBill());
        auto& h = model->GetMasterCtrlColumnSets();
        h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 2, 1));
        h.FieldByColumnID(34).SetAsDateTime(EncodeDate(2026, 1, 10));
        h.FieldByColumnID(37).SetAsFloat(10000);
        h.FieldByColumnID(40).SetAsFloat(10150);
        EXPECT_TRUE(model->SaveBill());
        const int32_t id = model->BillRowID();
        // The state and the audit flag go straight into the table because an ordinary save puts
        // the state back to 22; set through the model before SaveBill, a state such as 25 would be
        // lost.
        f.session.Context().ExecuteSQL("update YS_Note set IsAudit = ?, NoteState = ? where RwID = ?",
                                       {Variant(audited), Variant(int64_t(state)), Variant(int64_t(id))});
        // The model still holds the row as it was saved, so it has to load it again to see the
        // state and flag written behind its back.
        EXPECT_TRUE(model->FindBill(id));
        return model;
    }

    TRcvModelFixture f;
};

TEST_F(NoteModelTest, ANewNoteIsOfTheDefaultKindAndNotAudited) {
    auto model = f.Open<TReceNoteBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    EXPECT_EQ(model->Head().FieldByColumnID(32).AsInteger(), 27);
    EXPECT_EQ(model->Head().FieldByColumnID(68).AsString(), "商业承兑汇票");
    EXPECT_FALSE(model->Head().FieldByColumnID(53).AsBoolean());
    // A new note must carry a stored false, not an empty field; reading the value as a boolean
    // need not tell the two apart.
    EXPECT_FALSE(model->Head().FieldByColumnID(53).IsNull());
}

TEST_F(NoteModelTest, AnOrdinarySaveSetsTheStateBackAndCopiesTheAmounts) {
    // State 25 is chosen because it differs from the 22 expected after the save, and the note is
    // left unaudited so that it can be modified.
    auto model = SavedNote(false, 25);
    ASSERT_TRUE(model->ModBill());
    ASSERT_TRUE(model->SaveBill());
    auto& head = model->Head();
    EXPECT_EQ(head.FieldByColumnID(33).AsInteger(), 22);
    // The 10000 of column 37 lands in columns 57 and 67, the 10150 of column 40 in column 75.
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(57).AsFloat(), 10000);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(67).AsFloat(), 10000);
    EXPECT_DOUBLE_EQ(head.FieldByColumnID(75).AsFloat(), 10150);
    // Column 15 holds 1 February 2026 and column 34 holds 10 January, so a 2 here agrees with the
    // month of column 15 and not with that of column 34.
    EXPECT_EQ(head.FieldByColumnID(108).AsInteger(), 2);
    EXPECT_EQ(head.FieldByColumnID(4).AsInteger(), 2026);

    // The note stays dated 2026 while the module's period moves to December 2025, so the years no
    // longer agree. The save must then show the hint and leave by EAbort, not by returning false.
    f.Module().SetNewPeriod(2025, 12);
    ASSERT_TRUE(model->ModBill());
    f.User().ExpectHint("历史年度不能进行票据录入！");
    EXPECT_THROW(model->SaveBill(), platform::EAbort);
    f.User().Verify();
}

TEST_F(NoteModelTest, ActionsByState) {
    struct Case {
        bool Audited;
        int State;
        // One digit for each action in that order, 1 for enabled: "0100" means that 2051 alone can
        // be used.
        const char* Enabled;  // of 2050 2051 2052 2054
    };
    // An audited note in state 22 offers all four actions. In 23, 24 and 25 a single one stays
    // enabled, and for 23 that is 2050, the action whose frame brings a note into that state.
    // State 26, or a note not yet audited, offers none.
    const Case cases[] = {
        {true, 22, "1111"}, {true, 23, "1000"}, {true, 24, "0100"}, {true, 25, "0010"},
        {true, 26, "0000"}, {false, 22, "0000"},
    };
    for (const Case& c : cases) {
        auto model = SavedNote(c.Audited, c.State);
        model->UpdateActions();
        std::string enabled;
        for (int id : {2050, 2051, 2052, 2054}) enabled += model->FindAction(id)->Enabled ? "1" : "0";
        EXPECT_EQ(enabled, c.Enabled) << c.State << c.Audited;
    }
    // A state outside 22 to 26 is not treated as "nothing enabled": UpdateActions throws.
    auto model = SavedNote(true, 30);
    EXPECT_EQ(RcvErrorOf([&] { model->UpdateActions(); }), "无此票据状态！");
    EXPECT_EQ(model->FindAction(2053), nullptr);  // no return operation is offered
}

TEST_F(NoteModelTest, EndorsingTwiceOpensOneFrameAndItsAnswerSavesTheNote) {
    auto model = SavedNote();
    f.session.Context().GetAthrztnProvider();
    ASSERT_TRUE(model->ExecuteAction(2050));
    // The second call also reports success, but it must not open another window; the count below
    // stays at one.
    ASSERT_TRUE(model->ExecuteAction(2050));
    const auto windows = platform::GetFrameMgr().FrameWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_TRUE(model->Handling());
    auto* frame = dynamic_cast<receivables_client::TNoteEndorsementFrame*>(
        platform::GetFrameMgr().FrameWindows()[0]->Components()[0]);
    ASSERT_NE(frame, nullptr);
    // These three entries are all that is filled in before confirming; the amount is left alone
    // and still arrives as 10000.
    frame->deDate.UserSetValue("2026-03-01");
    frame->beUnit.UserSetValue("02");
    frame->beKM.UserSetValue("1002");
    // Confirming runs the whole chain before it returns: the frame's answer reaches the model, the
    // model saves the note and lets go of the handling state. The checks can therefore follow
    // directly.
    frame->OkAction.Execute();
    EXPECT_FALSE(model->Handling());
    EXPECT_FALSE(model->Saving());
    EXPECT_EQ(model->HandleAtom(), nullptr);
    // Read from the table and not from the model, which proves the save took place. The query
    // needs no condition because this test has a single note.
    EXPECT_EQ(f.Count("select NoteState from YS_Note"), 23);  // saved as the frame left it
    // The unit was entered by its code "02" and is stored as the row number 2.
    EXPECT_EQ(f.Count("select BSUnitID from YS_Note"), 2);
    EXPECT_EQ(f.Count("select BSMoney from YS_Note"), 10000);
    EXPECT_FALSE(model->IsEditing());
}

TEST_F(NoteModelTest, AClosedFrameSavesNothingAndLetsTheNextActionOpenOne) {
    auto model = SavedNote();
    ASSERT_TRUE(model->ExecuteAction(2051));
    // The base class is enough here, since the test uses just the column sets and the close action
    // common to the note frames.
    auto* frame = dynamic_cast<receivables_client::TNoteHandleBaseClassFrame*>(
        platform::GetFrameMgr().FrameWindows()[0]->Components()[0]);
    ASSERT_NE(frame, nullptr);
    frame->Sets().FieldByColumnID(74).SetAsFloat(6);  // typed, not confirmed
    frame->CloseAction.Execute();
    EXPECT_FALSE(model->Handling());
    EXPECT_EQ(f.Count("select count(*) from YS_Note where TXRate = 6"), 0);
    // Closing must clear the handling state; otherwise this different action would be held back by
    // the frame that is gone. One listed window shows that the closed one has been dropped.
    ASSERT_TRUE(model->ExecuteAction(2052));
    EXPECT_EQ(platform::GetFrameMgr().FrameWindows().size(), 1u);
    EXPECT_TRUE(model->Handling());
}

TEST_F(NoteModelTest, AFailedSaveAfterTheAnswerLeavesTheNoteReadyForAnotherFrame) {
    auto model = SavedNote();
    ASSERT_TRUE(model->ExecuteAction(2054));
    // Makes the next save call fail, which will be the one triggered by the answer, as the note's
    // own first save is already done.
    f.store.FailNext(platform::bsmSave, "数据库忙。");
    receivables_client::TNoteFilterAtom answer;
    answer.Save = true;
    // The answer is sent by hand instead of through the frame's confirm action, and the save error
    // comes out to the sender. Handling and Saving must still be reset on that path, or the note
    // would stay blocked.
    EXPECT_EQ(RcvErrorOf([&] { platform::DoFilterObject(answer, 1); }), "数据库忙。");
    EXPECT_FALSE(model->Handling());
    EXPECT_FALSE(model->Saving());
    EXPECT_NE(model->HandleAtom(), nullptr);  // kept for the next frame
    // The answer did not come from the frame, so its window is still open and has to be closed
    // before another action can show a new one.
    platform::GetFrameMgr().CloseAll();
    ASSERT_TRUE(model->ExecuteAction(2054));
    EXPECT_TRUE(model->Handling());
}

// The saved note shown in a bill window of its own, as a person opens it.
class NoteWindowTest : public NoteModelTest {
protected:
    // The note is saved by a model of its own, which is released before the window opens; the
    // window then loads the note by its format and row number into a second model. ASSERT macros
    // cannot be used in a constructor, so the tests begin by checking model, which is null as well
    // when the window failed to open.
    NoteWindowTest() {
        f.session.Context().GetAthrztnProvider();
        auto saved = SavedNote();
        platform::TBillReferenceFilterAtom ref;
        ref.Data.FormatID = saved->GetFormatID();
        ref.Data.BillIDs = {saved->BillRowID()};
        saved.reset();
        bill = dynamic_cast<platform::TBillViewFrame*>(
            platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TBillViewFrame::K8ClassID, &ref));
        if (bill) model = dynamic_cast<TReceNoteBusinessModel*>(bill->Model());
    }
    // The window listed last is taken as the note's. With no note frame open it can be the bill's
    // own window, and Note() then gives null because the cast fails.
    platform::TForm& NoteWindow() const { return *platform::GetFrameMgr().FrameWindows().back(); }
    receivables_client::TNoteHandleBaseClassFrame* Note() const {
        return dynamic_cast<receivables_client::TNoteHandleBaseClassFrame*>(NoteWindow().HostedFrame());
    }
    // Whether the bill window takes a person's input: its view, and its modify action.
    bool BillTakesInput() const {
        // Enabled states are worked out by UpdateActions, so without this call the modify action
        // would show the answer of an earlier moment.
        bill->ParentForm()->UpdateActions();
        return bill->View()->IsUsable() && bill->FindAction("修改")->Enabled();
    }
    // Neither pointer owns anything: the frame manager holds the bill frame, and the model belongs
    // to that frame.
    platform::TBillViewFrame* bill = nullptr;
    TReceNoteBusinessModel* model = nullptr;
};

TEST_F(NoteWindowTest, TheBillTakesNoInputWhileItsNoteFrameIsOpen) {
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetParentFrame(), bill);
    ASSERT_TRUE(BillTakesInput());
    bill->Execute("act2050");
    auto* note = dynamic_cast<receivables_client::TNoteEndorsementFrame*>(Note());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->BillFrame(), bill);
    EXPECT_FALSE(BillTakesInput());
    // A person trying to change the note's bill meanwhile is refused.
    EXPECT_NE(RcvErrorOf([&] { bill->Execute("修改"); }).find("当前不可用"), std::string::npos);
    EXPECT_FALSE(model->IsEditing());
    note->deDate.UserSetValue("2026-03-01");
    note->beUnit.UserSetValue("02");
    note->beKM.UserSetValue("1002");
    note->Execute("OkAction");
    EXPECT_FALSE(model->Handling());
    EXPECT_EQ(f.Count("select NoteState from YS_Note"), 23);
    // Passes when the last window is closed or when it is the bill's own; it fails if a note
    // window is still open.
    EXPECT_FALSE(NoteWindow().IsOpen() && NoteWindow().HostedFrame() != bill);
    EXPECT_TRUE(BillTakesInput());
}

TEST_F(NoteWindowTest, TheCloseBoxOfTheNoteWindowFreesTheBill) {
    ASSERT_NE(model, nullptr);
    bill->Execute("act2051");
    ASSERT_NE(Note(), nullptr);
    Note()->Sets().FieldByColumnID(74).SetAsFloat(6);
    // Closes by the window and not by the frame's close action, so the model must learn of it on
    // this way too and drop the typed rate of 6.
    NoteWindow().UserClose();
    EXPECT_FALSE(model->Handling());
    EXPECT_TRUE(BillTakesInput());
    EXPECT_EQ(f.Count("select count(*) from YS_Note where TXRate = 6"), 0);
    bill->Execute("act2052");  // the next note action opens its frame
    EXPECT_TRUE(model->Handling());
    EXPECT_NE(Note(), nullptr);
}

TEST_F(NoteWindowTest, ClosingTheBillWindowClosesItsNoteFrame) {
    ASSERT_NE(model, nullptr);
    bill->Execute("act2054");
    ASSERT_NE(Note(), nullptr);
    // Taken before closing, because the bill frame should not be asked for its form afterwards.
    platform::TForm* window = bill->ParentForm();
    window->UserClose();
    EXPECT_FALSE(window->IsOpen());
    for (platform::TForm* w : platform::GetFrameMgr().FrameWindows()) EXPECT_FALSE(w->IsOpen());
    // The count of 1 comes from SavedNote in the constructor; closing the bill together with its
    // note frame must not add a save.
    EXPECT_EQ(f.store.Calls(platform::bsmSave), 1);  // the note's first save only
}

TEST_F(NoteModelTest, AnAnswerWithNoFrameOpenIsNotThisNotes) {
    auto model = SavedNote();
    receivables_client::TNoteFilterAtom answer;
    answer.Save = true;
    // The answer asks for a save, but no action was executed on this model, so it is not waiting
    // for one and must ignore it.
    platform::DoFilterObject(answer, 1);
    EXPECT_EQ(f.store.Calls(platform::bsmSave), 1);  // the first save only
}

TEST_F(NoteModelTest, AuditRefusedOnceTheNoteIsHandled) {
    const std::pair<int, const char*> refusals[] = {
        {23, "此票据已经背书，请先取消背书再进行本操作！"}, {24, "此票据已经贴现，请先取消贴现再进行本操作！"},
        {25, "此票据已经收款，请先取消收款再进行本操作！"}, {26, "此票据已经退票，请先取消退票再进行本操作！"}};
    // The notes are audited and the call asks to cancel the audit. A handled note is refused on
    // the client: the hint appears, the result is false, and no audit job has been sent by the end
    // of the loop.
    for (const auto& [state, text] : refusals) {
        auto model = SavedNote(true, state);
        f.User().ExpectHint(text);
        EXPECT_FALSE(model->AuditBill(false));
        f.User().Verify();
    }
    EXPECT_EQ(f.rcv.Calls<TNoteAuditJob>(), 0);
    // An empty handler lets the job succeed without changing anything in it, so the checks below
    // see what the model sent.
    f.rcv.Answer<TNoteAuditJob>(0, [](TNoteAuditJob&) {});
    auto model = SavedNote(false, 22);
    EXPECT_TRUE(model->AuditBill(true));
    const auto& job = f.rcv.LastSent<TNoteAuditJob>(0);
    // Auditing, AuditBill(true), travels as direction 0. The note's row number goes along as the
    // first item, and the general bill audit job is not used.
    EXPECT_EQ(job.Data.Direction, 0);
    EXPECT_EQ(job.ItemAs<platform::TBillSymbol>(0).Data.RowID, model->BillRowID());
    EXPECT_EQ(f.rcv.Calls<TBillAuditJob>(), 0);
}

TEST_F(NoteModelTest, ThePartiesAreChosenCustomersOrTypedText) {
    auto model = f.Open<TReceNoteBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    platform::TBaseDataPicker picker;
    // Stands in for a person's choice: the next pick returns the customer with code "02", whose
    // name then appears in column 42.
    picker.QueuePick({"02"});
    auto& h = model->GetMasterCtrlColumnSets();
    platform::TBaseDataVisualAtom select(0x10206);
    bool accept = true;
    model->CCSBeforeQueryRefData(0x1030f, *h.FindColumnSet(42), select, accept);
    // The model has handled the query itself and turns accept from true to false.
    EXPECT_FALSE(accept);
    EXPECT_EQ(model->Head().FieldByColumnID(42).AsString(), "乙公司");
    platform::TBaseDataVisualAtom typed(0x10206);
    // Typed text skips the choice and is stored as it stands, even though no customer of that name
    // was picked.
    typed.IsSelect = false;
    typed.Text = "某某商行";
    model->CCSBeforeQueryRefData(0x1030f, *h.FindColumnSet(44), typed, accept);
    EXPECT_EQ(model->Head().FieldByColumnID(44).AsString(), "某某商行");
}

TEST_F(NoteModelTest, OwnActionListWithoutShortcuts) {
    auto model = f.Open<TReceNoteBusinessModel>();
    std::string ids;
    for (const auto& item : model->ActionItems()) {
        if (!ids.empty()) ids += " ";
        ids += item->Style == platform::aisSeparator ? std::string("|") : std::to_string(item->ActionID);
        // Print, 1029, is left out of the check, and so are the numbers outside 1025 to 1044, such
        // as 1052 or 2050.
        if (item->ActionID >= 1025 && item->ActionID <= 1044 && item->ActionID != 1029) {  // print is the platform's
            EXPECT_EQ(item->ShortCut, "") << item->ActionID;
        }
    }
    // Compared as one string, so the order and the separators count as much as the numbers. 2053
    // is absent between 2052 and 2054.
    EXPECT_EQ(ids, "1028 1029 1052 1053 1030 | 1025 1054 1026 1027 | 1031 1032 | 1033 1034 | 2050 2051 2052 2054 | "
                   "1038 1039 1040 1041 1042 1043 | 1044");
}

// ---- refunds and contracts

std::unique_ptr<TReceRefundmentBusinessModel> NewRefund(TRcvModelFixture& f, double money) {
    // Returns a refund that is filled in but not yet saved, so a test can add rows or change
    // columns first. The 9 in column 75 passes the currency check on saving; 11 does not.
    auto model = f.Open<TReceRefundmentBusinessModel>();
    EXPECT_TRUE(model->AddBill());
    auto& h = model->GetMasterCtrlColumnSets();
    h.FieldByColumnID(15).SetAsDateTime(EncodeDate(2026, 3, 12));
    h.FieldByColumnID(45).SetAsFloat(money);
    h.FieldByColumnID(53).SetAsInteger(5);
    h.FieldByColumnID(75).SetAsInteger(9);
    return model;
}

TEST(RcvRefunds, BalanceByDetailRowsAndTheAccountsCurrency) {
    TRcvModelFixture f;
    auto plain = NewRefund(f, 300);
    ASSERT_TRUE(plain->SaveBill());
    // Without detail rows the whole 300 stays open and column 79 is false. With one row of 300, as
    // below, the balance is 300 - 300 = 0 and column 79 turns true.
    EXPECT_DOUBLE_EQ(plain->Head().FieldByColumnID(78).AsFloat(), 300);
    EXPECT_FALSE(plain->Head().FieldByColumnID(79).AsBoolean());
    // Month and year of the date in column 15, 12 March 2026.
    EXPECT_EQ(plain->Head().FieldByColumnID(84).AsInteger(), 3);
    EXPECT_EQ(plain->Head().FieldByColumnID(86).AsInteger(), 2026);

    auto rows = NewRefund(f, 300);
    rows->InsertItem(0, 0);
    rows->BillDataObj().DetailItem(0).FieldByColumnID(33).SetAsFloat(300);
    ASSERT_TRUE(rows->SaveBill());
    EXPECT_DOUBLE_EQ(rows->Head().FieldByColumnID(78).AsFloat(), 0);
    EXPECT_TRUE(rows->Head().FieldByColumnID(79).AsBoolean());

    auto dollars = NewRefund(f, 300);
    dollars->GetMasterCtrlColumnSets().FieldByColumnID(75).SetAsInteger(11);
    f.User().ExpectHint("科目的币别必须相同!");
    // The refund refuses by returning false after the hint, unlike the note's save, which throws
    // EAbort.
    EXPECT_FALSE(dollars->SaveBill());
    f.User().Verify();
    // Two rows are the first two refunds; the refused one left nothing behind.
    EXPECT_EQ(f.Count("select count(*) from YS_TK1"), 2);
}

TEST(RcvRefunds, CancellingAnAuditStep) {
    struct Case {
        bool Rows;
        int CAV;
        bool Locked;
        int Voucher;
        bool CanCancel;
    };
    // CAV set to 1 blocks cancelling when there are no rows, but not when there are. A lock or a
    // voucher number blocks it even with rows and CAV at 0.
    const Case cases[] = {{false, 0, false, 0, true}, {false, 1, false, 0, false}, {true, 1, false, 0, true},
                          {true, 0, true, 0, false},  {true, 0, false, 8, false}};
    TRcvModelFixture f;
    for (const Case& c : cases) {
        auto model = NewRefund(f, 100);
        if (c.Rows) model->InsertItem(0, 0);
        auto& h = model->GetMasterCtrlColumnSets();
        h.FieldByColumnID(73).SetAsInteger(c.CAV);
        h.FieldByColumnID(81).SetAsBoolean(c.Locked);
        h.FieldByColumnID(87).SetAsInteger(c.Voucher);
        EXPECT_EQ(model->CheckIsCanCancelAudit(), c.CanCancel) << c.Rows << c.CAV << c.Locked << c.Voucher;
    }
    // An audited step whose cancelling is refused: disabled and checked.
    auto model = NewRefund(f, 100);
    ASSERT_TRUE(model->SaveBill());
    // Both flags are set in the model after the save, so the step counts as audited while the lock
    // forbids cancelling it.
    model->GetMasterCtrlColumnSets().FieldByColumnID(61).SetAsBoolean(true);
    model->GetMasterCtrlColumnSets().FieldByColumnID(81).SetAsBoolean(true);
    model->UpdateActions();
    EXPECT_FALSE(model->FindAction(2057)->Enabled);
    EXPECT_TRUE(model->FindAction(2057)->Checked);
    EXPECT_TRUE(model->FindAction(2058)->Enabled);
    // With one step audited the two arguments give opposite answers, so a caller must not swap
    // them.
    EXPECT_FALSE(model->CheckIsAudit(true));
    EXPECT_TRUE(model->CheckIsAudit(false));
}

TEST(RcvRefunds, AnotherKindEmptiesTheRowsAndRowsLockTheAccounts) {
    TRcvModelFixture f;
    auto model = NewRefund(f, 100);
    model->InsertItem(0, 0, 2);
    // Changing the kind through its column set is what empties the rows: the detail count drops to
    // 0.
    model->GetMasterCtrlColumnSets().FindColumnSet(32)->SetValue(Variant(int64_t(1)));
    EXPECT_EQ(model->BillDataObj().DetailCount(), 0);
    model->InsertItem(0, 0);
    ASSERT_TRUE(model->SaveBill());
    ASSERT_TRUE(model->ModBill());
    // Both bits of 0x801 must be set in the options; comparing the masked value with the mask
    // fails if just one of them is.
    for (int16_t column : {33, 54, 76})
        EXPECT_EQ(model->GetMasterCtrlColumnSets().FindColumnSet(column)->Options() & 0x801, 0x801u) << column;
}

TEST(RcvContracts, ANewContractIsNotAuditedAndRegisteredByClassOnly) {
    TRcvModelFixture f;
    auto model = f.Open<TReceContactBusinessModel>();
    ASSERT_TRUE(model->AddBill());
    // The three flags must be stored as false; an empty field would not do.
    for (int16_t column : {44, 46, 49}) {
        EXPECT_FALSE(model->Head().FieldByColumnID(column).IsNull()) << column;
        EXPECT_FALSE(model->Head().FieldByColumnID(column).AsBoolean()) << column;
    }
    EXPECT_FALSE(model->CheckIsAudit(true));
    EXPECT_TRUE(platform::ModelRegistry().Contains(0x11830034));
    const auto numbered = platform::BillModelRegistry().FindAll(36);
    // The class can be found by its identifier, yet it must not appear among the models listed
    // under number 36.
    EXPECT_TRUE(std::none_of(numbered.begin(), numbered.end(), [](const auto& c) { return c.ID == 0x11830034u; }));
}

}  // namespace test_ReceNoteBusinessModel
