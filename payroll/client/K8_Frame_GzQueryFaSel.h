// The choice of a saved query scheme of the current category ("查询方案选择").
// Schemes are stored under their name followed by the category identifier.
#pragma once

#include "K8_Frame_GzBase.h"
#include "K8_Util_GzFilter.h"

namespace payroll_client {

class TK8FrmQueryFaSel : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmQueryFaSel, 0x12420034);
    TK8FrmQueryFaSel();
    void CreateNotify(platform::TQELBase* object, int code) override;
    // The names of the category's schemes of the query type.
    void LoadFaList();
    // Deletes the scheme of the shown name of this category, without a question.
    void DeleteFa();

    platform::TLabel LblFa{this, "LblFa", "查询方案:"};
    platform::TK8ComboBox CmbFa{this, "CmbFa"};
    platform::TK8Button BtnDelete{this, "BtnDelete", "删除"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};

private:
    TGzGetQueryFaAtom* atom_ = nullptr;
};

}  // namespace payroll_client
