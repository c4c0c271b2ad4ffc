#include "K8JXC_Frame_KJDBDProcessFilterCondi.h"

#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"

namespace stock_client {

K8_REGISTER_FRAMES(TKJDBDProcessFilterCondiFrame);

TKJDBDProcessFilterCondiFrame::TKJDBDProcessFilterCondiFrame() {
    SetWidth(436);
    SetHeight(223);
    BillStatusPanel.SetVisible(false);
    OkButton.OnClick = [this](platform::TComponent&) { OkButtonClick(); };
    CancelButton.ModalResult = 2;
}

TKJDBDProcessFilterCondiFrame::~TKJDBDProcessFilterCondiFrame() = default;

void TKJDBDProcessFilterCondiFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("过滤条件设置");
    const auto* head = GetK8Context().TableLabelOfID(platform::stock_jobs::tbl_JXC_KJDBDH, true);
    headRow_ = head->CreateEmptyCacheItem();
    headSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *head);
    headSets_->Bind(nullptr, headRow_.get());
    // Each edit shows and takes the code of its reference; a chosen row fills the ID before it.
    using namespace platform::stock_jobs;
    const std::pair<platform::TButtonEdit*, int16_t> edits[] = {{&StoreOutEdit, kjdbdhOutStore},
                                                                {&StoreInEdit, kjdbdhInStore},
                                                                {&OutManEdit, kjdbdhOutKeeper},
                                                                {&InManEdit, kjdbdhInKeeper}};
    for (const auto& [edit, column] : edits)
        headSets_->BindColumnSet(*edit, int16_t(column + 1), int16_t(column + 2), platform::cloRefLookup);
}

void TKJDBDProcessFilterCondiFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    if (auto* processor = dynamic_cast<trade_common_client::TK8JXCBillProcessor*>(object))
        helpContext_ = processor->GetHelpContext();
}

void TKJDBDProcessFilterCondiFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    BillStatusPanel.SetVisible(processor_ && processor_->SupportsProcess(2));
}

void TKJDBDProcessFilterCondiFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define<TK8JXCKJDBDBillProcessor>([this](platform::TQELFilterEvent& e, TK8JXCKJDBDBillProcessor& p) {
        if (e.Mode == 5 || e.Mode == 6) FilterCondi(p);
    });
}

void TKJDBDProcessFilterCondiFrame::FilterCondi(TK8JXCKJDBDBillProcessor& processor) {
    processor_ = &processor;
    const auto& c = processor.Condi;
    BillDateFromDatePickEdit.SetDate(c.BillDateFrom);
    BillDateToDatePickEdit.SetDate(c.BillDateTo);
    BillCodeFromEdit.SetText(c.BillCodeFrom);
    BillCodeToEdit.SetText(c.BillCodeTo);
    if (!headRow_) return;
    headRow_->Assign(processor.FilterBuffer());
    headSets_->LoadBoundControls();
}

void TKJDBDProcessFilterCondiFrame::OkButtonClick() {
    if (processor_) {
        auto& c = processor_->Condi;
        c.BillDateFrom = BillDateFromDatePickEdit.Date();
        c.BillDateTo = BillDateToDatePickEdit.Date();
        c.BillCodeFrom = BillCodeFromEdit.Text();
        c.BillCodeTo = BillCodeToEdit.Text();
        if (headRow_) processor_->FilterBuffer().Assign(*headRow_);
    }
    SetModalResult(1);
}

void TKJDBDProcessFilterCondiFrame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    if (headSets_) headSets_->Bind(nullptr, nullptr);
    headSets_.reset();
    headRow_.reset();
}

}  // namespace stock_client
