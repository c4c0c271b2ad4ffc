/*
 * Runs the life of a note: defaults on adding, starting state and amounts on saving, audit through
 * a service job, and separate frames for endorsing, discounting, collecting and interest.
 * NoteHandle opens a frame and hands it the bill through an atom; the frame answers with a filter
 * event, and FilterNoteHandler then saves if asked to. The handling_ flag allows one frame at a
 * time, and saving_ keeps BeforeSave from resetting what the frame wrote.
 */
#include "K8_Util_ReceNoteBusinessModel.h"

#include <algorithm>

#include "K8_Frame_Receivables_NoteHandleBaseClass.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace receivables_models {

using namespace platform::receivables_jobs;

K8_REGISTER_BILLMODELS(TReceNoteBusinessModel);

namespace {
// The note kind a new note gets.
constexpr int32_t kNewNoteKind = 27;
}  // namespace

// Defined here, where the included frame header makes the type held by atom_ complete, as its
// unique_ptr needs for deleting it.
TReceNoteBusinessModel::TReceNoteBusinessModel() = default;
TReceNoteBusinessModel::~TReceNoteBusinessModel() = default;

bool TReceNoteBusinessModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_Note;
    detail = 0;
    assist = 0;
    return true;
}

void TReceNoteBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TReceivablesBusinessModel::DefineObjFilter(definer);
    definer.Define(this, &TReceNoteBusinessModel::FilterNoteHandler);
    BindAuditAction();
    // State 0 opens all four actions. A handled note keeps only its own: state 1 allows endorsing
    // again but neither discounting nor collecting.
    BindNoteAction(raNoteEndorse, {0, 1}, 338, kNoteEndorsementFrame);
    BindNoteAction(raNoteDiscount, {0, 2}, 339, kNoteDiscountFrame);
    BindNoteAction(raNoteCollect, {0, 3}, 0, kNoteGatheringFrame);
    BindNoteAction(raNoteInterest, {0}, 0, kNoteInterestFrame);
}

// Enabled for an audited note shown in the window in one of the states;
// executing opens the frame when the right (if any) is granted.
void TReceNoteBusinessModel::BindNoteAction(int actionID, std::initializer_list<int> states, int64_t right,
                                            uint32_t frame) {
    // The handler outlives this call and the list's storage does not, so the states are copied.
    std::vector<int> allowed(states);
    BindAction(actionID, [this, allowed, right, frame](platform::TBizModel&, platform::TQELUIActionInfo& info,
                                                       int mode) {
        if (mode == 1) {
            // The order matters: GetNoteState throws on an unknown state, so it is asked only for
            // an audited note being browsed.
            info.Enabled = GetBillState() == platform::bsBrowsing && CheckIsAudit(true) &&
                           std::ranges::find(allowed, GetNoteState()) != allowed.end();
        } else if (mode == 2) {
            if (right == 0 || CheckBillAuthority(right)) NoteHandle(frame);
        }
    });
}

void TReceNoteBusinessModel::InitModel() {
    TReceivablesBusinessModel::InitModel();
    handling_ = false;
    saving_ = false;
    noteFrame_ = nullptr;
}

void TReceNoteBusinessModel::FinalModel() {
    if (handling_ && noteFrame_) {
        // The pointer is copied because the member is cleared before the window closes.
        platform::TQELClientBaseFrame* frame = noteFrame_;
        handling_ = false;  // its answer is no longer this bill's
        noteFrame_ = nullptr;
        if (auto* note = dynamic_cast<receivables_client::TNoteHandleBaseClassFrame*>(frame)) note->ReleaseBillFrame();
        frame->CloseParentForm(true);
    }
    TReceivablesBusinessModel::FinalModel();
}

int TReceNoteBusinessModel::GetNoteState() {
    const int32_t state = HeadField(ntState).AsInteger();
    // Maps the stored states 22 to 26 to 0 to 4, so an endorsed note (23) gives 1 and a returned
    // one (26) gives 4.
    if (state < 22 || state > 26) throw platform::EQELException("无此票据状态！");
    return state - 22;
}

void TReceNoteBusinessModel::NoteHandle(uint32_t frameClassID) {
    if (handling_) return;
    // Raised before the frame is shown, since FilterNoteHandler drops answers that arrive while it
    // is false.
    handling_ = true;
    // The atom is a member because the frame receives a bare pointer to it and goes on using it
    // after this method returns.
    if (!atom_) atom_ = std::make_unique<receivables_client::TNoteHandleFilterAtom>();
    atom_->BillData = &BillDataObj();
    atom_->BillFrame = GetParentFrame();
    try {
        // A window of its own: the frame closes its window when it answers.
        noteFrame_ = platform::GetFrameMgr().ShowFrame(this, nullptr, frameClassID, atom_.get(), 1);
        // A frame that did not come up has shown why: the next action may open one.
        if (!noteFrame_) handling_ = false;
    } catch (...) {
        handling_ = false;  // no frame came up: the next action may open one
        throw;
    }
}

void TReceNoteBusinessModel::FilterNoteHandler(platform::TQELFilterEvent& e, receivables_client::TNoteFilterAtom& atom) {
    // The answer of the frame this model opened (another note window's frame is not ours).
    if (e.Mode != 1 || !handling_) return;
    e.Handled = true;
    // Cleared before the save, so that a failing save does not block the next note action.
    handling_ = false;
    noteFrame_ = nullptr;
    saving_ = true;
    try {
        if (atom.Save) ForcibleSaveBill();
    } catch (...) {
        // The flag has to fall on failure too; otherwise the next ordinary save would skip the
        // year, period, state and amounts.
        saving_ = false;
        throw;
    }
    saving_ = false;
    atom_.reset();
}

void TReceNoteBusinessModel::AfterAdd() {
    TReceivablesBusinessModel::AfterAdd();
    HeadField(ntAudited).SetAsBoolean(false);
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    if (platform::TK8CtrlColumnSet* kind = head.FindColumnSet(ntKind)) {
        // Redrawing is held back until both the kind and its caption are written.
        head.DisableInvalidate();
        HeadField(ntKind).SetAsInteger(kNewNoteKind);
        if (const auto item = platform::GetDefaultEnumItemByID(kNewNoteKind))
            HeadField(ntKindCaption).SetAsString(item->Caption);
        kind->Changed = true;
        head.EnableInvalidate();
    }
}

bool TReceNoteBusinessModel::BeforeSave() {
    // The year check stands before the saving_ test, so it also covers saves asked for by a note
    // frame.
    CheckHistoricalYear("历史年度不能进行票据录入！");
    // A save asked for by a note frame keeps the state and amounts it wrote.
    if (saving_) return true;
    platform::TK8CacheItem& head = Head();
    head.FieldByColumnID(4).SetAsInteger(GetK8Context().GetCurrYear());
    head.FieldByColumnID(ntPeriod).SetAsInteger(GetPeriodByBillDate());
    // State 22 is the one GetNoteState answers as 0. The amounts restart with it: a note of 1000
    // with a maturity value of 1050 gets 1000 as endorsed and collected, and 1050 as discount
    // value.
    head.FieldByColumnID(ntState).SetAsInteger(22);
    const platform::Currency money = head.FieldByColumnID(ntMoney).AsCurrency();
    head.FieldByColumnID(ntEndorsed).SetAsCurrency(money);
    head.FieldByColumnID(ntCollected).SetAsCurrency(money);
    head.FieldByColumnID(ntDiscountValue).SetAsCurrency(head.FieldByColumnID(ntMaturityValue).AsCurrency());
    RefreshCtrlColumnSets();
    return true;
}

bool TReceNoteBusinessModel::AuditBill(bool audit) {
    // A note already handled can be neither audited nor released from its audit until that
    // handling is cancelled.
    switch (HeadField(ntState).AsInteger()) {
    case 23: platform::K8MsgHint("此票据已经背书，请先取消背书再进行本操作！"); return false;
    case 24: platform::K8MsgHint("此票据已经贴现，请先取消贴现再进行本操作！"); return false;
    case 25: platform::K8MsgHint("此票据已经收款，请先取消收款再进行本操作！"); return false;
    case 26: platform::K8MsgHint("此票据已经退票，请先取消退票再进行本操作！"); return false;
    default: break;
    }
    const int32_t rowID = BillRowID();
    platform::IQELRequest request(RcvServiceID);
    auto& job = request.Add<TNoteAuditJob>(jm_NoteAudit_Audit);
    auto& symbol = job.Add<platform::TBillSymbol>();
    symbol.Data.Service = RcvServiceID;
    symbol.Data.BillType = rbtNote;
    symbol.Data.RowID = rowID;
    job.Data.Direction = audit ? 0 : 1;
    request.Execute();
    // The service has carried out the audit, so the bill is loaded again by its row to show the
    // result.
    return FindBill(rowID);
}

bool TReceNoteBusinessModel::CheckIsAudit(bool) { return HeadField(ntAudited).AsBoolean(); }

void TReceNoteBusinessModel::CCSBeforeQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                   platform::TBaseDataVisualAtom& atom, bool& accept) {
    TReceivablesBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    // Payer and payee hold plain text. Typed text is taken as it stands, and a picked customer
    // only supplies its text.
    if (cs.ColumnID() != ntPayer && cs.ColumnID() != ntPayee) return;
    if (atom.IsSelect) {
        platform::TBaseDataFilterAtom select(platform::tbl_Customer);
        select.IsSelect = true;
        platform::DoFilterObject(select, 1);
        if (platform::TK8CacheItem* customer = select.CacheItem())
            cs.SetValue(platform::Variant(customer->FieldByColumnID(8).AsString()));
    } else {
        cs.SetValue(platform::Variant(atom.Text));
    }
    cs.Changed = true;
    // Refused in both cases, even when no customer was picked, because the value has been dealt
    // with here.
    accept = false;
}

}  // namespace receivables_models
