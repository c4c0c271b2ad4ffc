// The condition screen of the payables ageing analysis ("账龄分析－查询条件"):
// the payables account (or all of them), the currency (or all currencies),
// the interval definition, the supplier range and the as-of date.
#pragma once

#include "K8_Util_Payable_CondiRefs.h"
#include "K8_Util_Payable_QueryAnalyzeCtrls.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace payables_client {

class TFrmZlAnalyzeQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmZlAnalyzeQryCnd, cls_FrmPybZlAnalyzeQryCnd);
    TFrmZlAnalyzeQryCnd();
    int GetHelpContext() const { return 6030400; }

    void InitFrame() override;
    void FinalFrame() override;
    void CustomizeFrame() override;
    // Keeps the condition it is handed as the one to edit.
    void CreateNotify(platform::TQELBase* object, int code) override;
    void Initialize(platform::TQELBase*) override {}
    void Display() override { BufferToCtrls(); }
    bool Finish() override;

    void BufferToCtrls();
    void CtrlsToBuffer();

    platform::TLabel lbKm{this, "lbKm", "科目(&K):"};
    platform::TComboBox cbbKm{this, "cbbKm"};
    platform::TLabel lbCurrency{this, "lbCurrency", "币别(&U):"};
    platform::TComboBox cbbCurrency{this, "cbbCurrency"};
    platform::TLabel lbZlInterval{this, "lbZlInterval", "分组方案(&F):"};
    platform::TComboBox cbbZlInterval{this, "cbbZlInterval"};
    platform::TLabel lbGysBegin{this, "lbGysBegin", "供应商(&G):"};
    platform::TButtonEdit beGysBegin{this, "beGysBegin"};
    platform::TLabel lbGysEnd{this, "lbGysEnd", "至:"};
    platform::TButtonEdit beGysEnd{this, "beGysEnd"};
    platform::TLabel lbTo{this, "lbTo", "截至日期(&J):"};
    platform::TDateEdit dtpTo{this, "dtpTo"};
    platform::TCheckBox chkUnAudit{this, "chkUnAudit", "包括未审核单据"};
    platform::TButton btnOK{this, "btnOK", "确定(&O)"};
    platform::TButton btnCancel{this, "btnCancel", "取消(&C)"};

private:
    // 0 first supplier, 1 last supplier.
    TPybCondiRefs suppliers_;
    payables_jobs::TPybZlAnalyzeCondition* condition_ = nullptr;
};

}  // namespace payables_client
