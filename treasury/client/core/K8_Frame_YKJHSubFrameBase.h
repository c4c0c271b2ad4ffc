// The base of the treasury's modal OK/Cancel dialogs that edit a
// TJZZFBaseFilter handed in by the opener.
//
// The opener shows a descendant modally by class identifier with the filter
// as input; the dialog shows the filter's values (FillCtrlsValue), OK writes
// them back (FeedBackFilter) and ends with 1 when CheckCanOk allows it,
// Cancel ends with 2 and writes nothing.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8YKJHSubFrameBase : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8YKJHSubFrameBase, 0x13220004);

    TK8YKJHSubFrameBase();

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    // Whether OK may close the dialog (true here).
    virtual bool CheckCanOk() { return true; }
    // Shows the stored filter's values in the controls (nothing here).
    virtual void FillCtrlsValue() {}
    // Writes the dialog's values into filter (nothing here); filter is
    // nullptr when the dialog was opened without one.
    virtual void FeedBackFilter(TJZZFBaseFilter* filter) { (void)filter; }

    void K8Button_OkClick();
    void K8Button_CancelClick();

    // The filter the dialog edits: the object it was opened with.
    TJZZFBaseFilter* EditFilter() const { return filter_; }

protected:
    // Mode 6 keeps the atom as the filter edited, mode 0 writes back into it.
    void FilterEditData(platform::TQELFilterEvent& e, TJZZFBaseFilter& atom);

    platform::TK8Panel K8Panel_Client{this, "K8Panel_Client"};
    platform::TK8Panel K8Panel_Bottom{this, "K8Panel_Bottom"};
    platform::TK8Button K8Button_Ok{&K8Panel_Bottom, "K8Button_Ok", "确定(&O)"};
    platform::TK8Button K8Button_Cancel{&K8Panel_Bottom, "K8Button_Cancel", "取消(&C)"};

private:
    TJZZFBaseFilter* filter_ = nullptr;
};

}  // namespace treasury_client
