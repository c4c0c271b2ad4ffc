// The column-and-filter dialog of a saved query scheme ("列选设置"): the
// shown columns, the filter (through the formula editor) and, when asked
// for, the scheme's name. It works on its own copy of the scheme and hands
// it back on OK.
#pragma once

#include <memory>

#include "K8_Frame_GzBase.h"

namespace payroll_client {

class TQueryFaSet;

class TK8FrmSelCondi : public TK8GzMoveListFrame {
public:
    K8_CLASS(TK8FrmSelCondi, 0x12420020);
    TK8FrmSelCondi();
    ~TK8FrmSelCondi() override;
    void CreateNotify(platform::TQELBase* object, int code) override;
    void FinalFrame() override;
    // The filter through the formula editor.
    void SetFilter();
    bool ApplyChoice() override;
    TQueryFaSet* Scheme() const { return scheme_.get(); }

    platform::TLabel LblFilter{this, "LblFilter", "过滤条件"};
    platform::TMemo MemFilter{this, "MemFilter"};
    platform::TK8Button BtnSetFilter{this, "BtnSetFilter", "设置过滤"};
    platform::TK8Panel PnlFaName{this, "PnlFaName"};
    platform::TLabel LblFaName{&PnlFaName, "LblFaName", "方案名称:"};
    platform::TK8Edit EdtFaName{&PnlFaName, "EdtFaName"};
    platform::TAction Act_ShowName{&ActionList1, "Act_ShowName", "方案名称"};
    platform::TAction Act_SelectAll{&ActionList1, "Act_SelectAll", "全选"};
    platform::TAction Act_ClearAll{&ActionList1, "Act_ClearAll", "全清"};
    platform::TAction Act_Save{&ActionList1, "Act_Save", "保存"};

private:
    TGzSelCondiSetAtom* atom_ = nullptr;
    std::unique_ptr<TQueryFaSet> scheme_;
    bool nameRequired_ = false;
};

}  // namespace payroll_client
