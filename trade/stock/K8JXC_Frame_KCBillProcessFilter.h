// What the condition screens ("过滤条件设置") of the requisition and store
// transfer processors share: dates and bill numbers edited in the
// processor's condition, the reference edits bound to the code columns of a
// private head row of the kind's head table, copied into the processor's
// filter row on OK. Cancel leaves the processor as it was. The status panel
// shows only for a processor that supports index 2.
//
//     class TMyFilterFrame : public TKCBillProcessFilterFrame<TMyProcessor> { ... };
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/billdesign/billdata.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "K8JXC_Util_BillProcess.h"

namespace stock_client {

template <class TProcessor>
class TKCBillProcessFilterFrame : public platform::TK8ClientBaseFrame {
public:
    TKCBillProcessFilterFrame() {
        SetWidth(436);
        SetHeight(223);
        BillStatusPanel.SetVisible(false);
        OkButton.OnClick = [this](platform::TComponent&) { OkButtonClick(); };
        CancelButton.ModalResult = 2;
    }

    void InitFrame() override {
        TK8ClientBaseFrame::InitFrame();
        SetCaption("过滤条件设置");
        const auto* head = GetK8Context().TableLabelOfID(HeadTableID(), true);
        headRow_ = head->CreateEmptyCacheItem();
        headSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, *head);
        headSets_->Bind(nullptr, headRow_.get());
        // Each edit shows and takes the code of its reference; a chosen row fills the ID before it.
        for (const auto& [edit, column] : RefEdits())
            headSets_->BindColumnSet(*edit, int16_t(column + 1), int16_t(column + 2), platform::cloRefLookup);
    }
    void CustomizeFrame() override {
        TK8ClientBaseFrame::CustomizeFrame();
        BillStatusPanel.SetVisible(processor_ && processor_->SupportsProcess(2));
    }
    void CreateNotify(platform::TQELBase* object, int code) override {
        TK8ClientBaseFrame::CreateNotify(object, code);
        if (auto* processor = dynamic_cast<trade_common_client::TK8JXCBillProcessor*>(object))
            helpContext_ = processor->GetHelpContext();
    }
    void FinalFrame() override {
        TK8ClientBaseFrame::FinalFrame();
        if (headSets_) headSets_->Bind(nullptr, nullptr);
        headSets_.reset();
        headRow_.reset();
    }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        TK8ClientBaseFrame::DefineObjFilter(d);
        d.template Define<TProcessor>([this](platform::TQELFilterEvent& e, TProcessor& p) {
            if (e.Mode == 5 || e.Mode == 6) FilterCondi(p);
        });
    }

    platform::TPanel BillStatusPanel{this, "BillStatusPanel", "状    态："};
    platform::TLabel BillDateLabel{this, "BillDateLabel", "单据日期："};
    platform::TDateEdit BillDateFromDatePickEdit{this, "BillDateFromDatePickEdit"};
    platform::TLabel BillDateToLabel{this, "BillDateToLabel", "到："};
    platform::TDateEdit BillDateToDatePickEdit{this, "BillDateToDatePickEdit"};
    platform::TLabel BillCodeLabel{this, "BillCodeLabel", "单据编号："};
    platform::TEdit BillCodeFromEdit{this, "BillCodeFromEdit"};
    platform::TLabel BillCodeToLabel{this, "BillCodeToLabel", "到："};
    platform::TEdit BillCodeToEdit{this, "BillCodeToEdit"};
    platform::TButton OkButton{this, "OkButton", "确定(&O)"};
    platform::TButton CancelButton{this, "CancelButton", "取消(&C)"};

    void FilterCondi(TProcessor& processor) {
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
    void OkButtonClick() {
        if (processor_) {
            auto& c = processor_->Condi;
            c.BillDateFrom = BillDateFromDatePickEdit.Date();
            c.BillDateTo = BillDateToDatePickEdit.Date();
            c.BillCodeFrom = BillCodeFromEdit.Text();
            c.BillCodeTo = BillCodeToEdit.Text();
            ConfirmCondi(*processor_);
            if (headRow_) processor_->FilterBuffer().Assign(*headRow_);
        }
        SetModalResult(1);
    }
    int HelpContext() const { return helpContext_; }

protected:
    virtual uint32_t HeadTableID() const = 0;
    // The reference edits with the ID column of their reference.
    virtual std::vector<std::pair<platform::TButtonEdit*, int16_t>> RefEdits() = 0;
    // What the kind adds to the condition on OK.
    virtual void ConfirmCondi(TProcessor&) {}

private:
    TProcessor* processor_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> headRow_;
    std::unique_ptr<platform::TK8CtrlColumnSets> headSets_;
    int helpContext_ = 0;
};

}  // namespace stock_client
