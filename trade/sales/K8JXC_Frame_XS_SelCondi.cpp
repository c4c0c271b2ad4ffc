/*
 * Edits the filter conditions of a bill selection held in a TJXCXSBillSelCondiAtom. InitFrame
 * creates a private row and binds the edits to it, CreateNotify fills it from the atom, and
 * OKBtClick writes everything back. The atom therefore stays unchanged until the user confirms.
 * InitFrame has to run before CreateNotify, which uses the row and its bindings.
 */
#include "K8JXC_Frame_XS_SelCondi.h"

#include "K8JXC_Util_XSBase.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/screens/msgbox.h"

namespace sales_client {

K8_REGISTER_FRAMES(TFrmSelCondi);

namespace sj = platform::sales_jobs;

namespace {
// The references of the condition row: customer, salesman, store, department.
constexpr int16_t kRefs[] = {sj::ddhKH, sj::ddhYWY, sj::ddhStore, sj::ddhBM};
}  // namespace

TFrmSelCondi::TFrmSelCondi() {
    OKBt.OnClick = [this](platform::TComponent&) { OKBtClick(); };
    CancelBt.OnClick = [this](platform::TComponent&) { CancelBtClick(); };
}

TFrmSelCondi::~TFrmSelCondi() = default;

void TFrmSelCondi::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    const auto* label = GetK8Context().TableLabelOfID(sj::tbl_XS_DDH, true);
    row_ = label->CreateEmptyCacheItem();
    sets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *label);
    sets_->Bind(nullptr, row_.get());
    sets_->BindColumnSet(CustBEdt, int16_t(sj::ddhKH + 1), 255, platform::cloRefLookup);
    sets_->BindColumnSet(YWYBEdt, int16_t(sj::ddhYWY + 1), 255, platform::cloRefLookup);
    sets_->BindColumnSet(StoreBEdt, int16_t(sj::ddhStore + 1), 255, platform::cloRefLookup);
    sets_->BindColumnSet(BMBEdt, int16_t(sj::ddhBM + 1), 255, platform::cloRefLookup);
}

void TFrmSelCondi::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    // An object of another class gives null; the frame then keeps its empty row, and the later
    // steps test atom_ before using it.
    atom_ = dynamic_cast<TJXCXSBillSelCondiAtom*>(object);
    if (!atom_) return;
    StartDateDP.SetDate(atom_->DateFrom);
    EndDateDP.SetDate(atom_->DateTo);
    if (atom_->CondiRow)
        for (int16_t column : kRefs) CopyRef(*atom_->CondiRow, column, *row_, column);
    RefCodeEdit.SetText(atom_->RefCode);
    // The references were copied directly into the row, so the bound edits must be reloaded to
    // show them.
    sets_->LoadBoundControls();
}

void TFrmSelCondi::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("单据过滤条件");
    const TBillFlag flag = atom_ ? atom_->BillFlag : bfNone;
    RefCodeLb.SetCaption(flag == bfHT ? "合同号" : flag == bfDD ? "订单号" : "");
    RefCodeLb.SetVisible(flag != bfNone);
    RefCodeEdit.SetVisible(flag != bfNone);
}

void TFrmSelCondi::OKBtClick() {
    // Customer is the one required reference; without it nothing is written to the atom.
    if (IntOf(*row_, sj::ddhKH) <= 0) {
        platform::K8MsgHint("请选择客户！");
        SetModalResult(0);
        return;
    }
    if (atom_) {
        atom_->DateFrom = StartDateDP.Date();
        atom_->DateTo = EndDateDP.Date();
        // The atom gets its own copy of the row, because row_ is destroyed in FinalFrame while the
        // conditions are still needed.
        auto copy = row_->NewInstance();
        atom_->CondiRow.reset(static_cast<platform::TK8CacheItem*>(copy.release()));
        atom_->CondiRow->Assign(*row_);
        atom_->RefCode = RefCodeEdit.Text();
    }
    SetModalResult(1);
}

void TFrmSelCondi::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    // The bindings hold a plain pointer to row_, so they are released before the row is.
    if (sets_) sets_->Bind(nullptr, nullptr);
    sets_.reset();
    row_.reset();
}

}  // namespace sales_client
