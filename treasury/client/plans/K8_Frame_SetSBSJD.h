// The precision dialog: to which place generated reported amounts are cut.
#pragma once

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

// The choice reaches the opener only through its TSetSBSJDFilter; the modal result is mrOk
// whichever place was picked.
class TK8FrmSetSBSJD : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FrmSetSBSJD, 0x13220020);

    TK8FrmSetSBSJD();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    bool CheckCanCloseParentForm() { return true; }
    void btnOKClick();

private:
    void FilterEditData(platform::TQELFilterEvent& e, TSetSBSJDFilter& atom);
    // Not owned. Null until FilterEditData takes an atom and again after FinalFrame, so btnOKClick
    // tests it before writing.
    TSetSBSJDFilter* filter_ = nullptr;
    platform::TGroupBox gbJD{this, "gbJD", "上报数精确度"};
    platform::TLabel lbJD{&gbJD, "lbJD", "上报金额取整到："};
    platform::TComboBox cbJEJD{&gbJD, "cbJEJD"};
    platform::TButton btnOK{this, "btnOK", "确定"};
};

}  // namespace treasury_client
