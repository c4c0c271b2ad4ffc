/*
 * Answers a filter event that names bills by opening them in a bill view frame. The handler
 * registers for filter events as long as it lives, and turns the incoming atom into a reference
 * filter that the frame is shown with.
 */
#include "platform/billdesign/qalysrefbill.h"

#include "platform/analysis/fixqalys.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/screens/framemgr.h"

namespace platform {

TQalysRefBillHandler::TQalysRefBillHandler() : TComponent(nullptr, "QalysRefBillHandler") { RegisterObjFilter(); }

TQalysRefBillHandler::~TQalysRefBillHandler() { UnregisterObjFilter(); }

void TQalysRefBillHandler::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TQELFilterParticipant::DefineObjFilter(definer);
    definer.Define(this, &TQalysRefBillHandler::FilterRefBill);
}

void TQalysRefBillHandler::FilterRefBill(TQELFilterEvent& e, TK8QalysRefBillFilter& atom) {
    if (e.Mode != 0 || e.Handled || atom.Data.BillIDs.empty()) return;
    TBillReferenceFilterAtom ref;
    ref.Data.RefKind = 1;
    ref.Data.BillTag = atom.Data.BillFlag;  // the format, as the row's BillTag names it
    ref.Data.BillIDs = atom.Data.BillIDs;
    ref.Sender = &atom;
    ref.Owner = e.Sender;
    // Cleared first, so that a throw from ShowFrame leaves no earlier view here.
    last_ = nullptr;
    TQELClientBaseFrame* frame = GetFrameMgr().ShowFrame(e.Sender, nullptr, TBillViewFrame::K8ClassID, &ref);
    last_ = dynamic_cast<TBillViewFrame*>(frame);
    // The cast gives nullptr both for no frame and for a frame of another class.
    if (!last_) throw EQELException("单据没有打开。");
    if (last_->Model() && last_->Model()->LoadedRowID() == 0) {  // the bill is gone: no empty window
        last_->CloseParentForm(true);
        last_ = nullptr;
        throw EQELException("单据 " + std::to_string(atom.Data.BillIDs.front()) + " 不存在。");
    }
    // Reached only with a loaded bill; after either throw the event stays unhandled.
    e.Handled = true;
}

}  // namespace platform
