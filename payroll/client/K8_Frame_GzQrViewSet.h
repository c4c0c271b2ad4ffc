// The display settings of the aggregate payroll queries ("查询显示属性设置"):
// subtotals, the deepest group level, averages and merged equal cells.
#pragma once

#include "K8_Frame_GzBase.h"
#include "K8_Util_GzFilter.h"

namespace payroll_client {

class TK8FrmQrViewSet : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmQrViewSet, 0x12420035);
    TK8FrmQrViewSet();
    void CreateNotify(platform::TQELBase* object, int code) override;
    // The deepest level offered: the smaller of 5 and the group fields (at least 1).
    int MaxGroupLevel() const;
    void Apply();

    platform::TCheckBox ChkSubTotal{this, "ChkSubTotal", "是否显示小计数"};
    platform::TLabel LblDepth{this, "LblDepth", "最大分级:"};
    platform::TSpinEdit SpnDepth{this, "SpnDepth", 1};
    platform::TCheckBox ChkAvg{this, "ChkAvg", "显示平均数"};
    platform::TCheckBox ChkMerge{this, "ChkMerge", "合并相同单元格"};
    platform::TLabel LblNote{this, "LblNote", "（要显示平均将会默认显示小计）"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    TGzQrViewSetAtom* atom_ = nullptr;
};

}  // namespace payroll_client
