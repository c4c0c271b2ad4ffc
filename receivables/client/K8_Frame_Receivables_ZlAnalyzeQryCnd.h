// The condition screen of the ageing analysis ("账龄分析－查询条件"): the
// receivables account, the currency (or all currencies), the interval
// definition, the customer range, the as-of date and whether unaudited
// bills count.
#pragma once

#include <memory>

#include "K8_Util_Receivables_QueryAnalyzeCtrls.h"
#include "platform/data/reflabel.h"
#include "platform/ledgerops/console.h"
#include "platform/screens/controls.h"

namespace platform {
// A forward declaration is enough for the unique_ptr member below, as long as the code that
// destroys it sees the full type.
class TK8CtrlColumnSets;
}

namespace receivables_client {

// Edits a condition that belongs to the caller. The condition arrives through CreateNotify and
// must be there before CustomizeFrame displays it; it is written only by CtrlsToBuffer, which
// Finish calls once the customer range is accepted.
class TFrmRCVZlAnalyzeQryCnd : public platform::TConditionFrame {
public:
    K8_CLASS(TFrmRCVZlAnalyzeQryCnd, cls_FrmRCVZlAnalyzeQryCnd);
    TFrmRCVZlAnalyzeQryCnd();
    // Defined in the source file, where TK8CtrlColumnSets has to be complete for its unique_ptr to
    // be destroyed.
    ~TFrmRCVZlAnalyzeQryCnd() override;

    void InitFrame() override;
    void FinalFrame() override;
    void CustomizeFrame() override;
    // Keeps the condition it is handed as the one to edit.
    void CreateNotify(platform::TQELBase* object, int code) override;
    // Nothing to do here, since CreateNotify has already taken the condition.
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
    platform::TLabel lbStatKH{this, "lbStatKH", "客户(&C):"};
    platform::TButtonEdit CbbStatKHCode{this, "CbbStatKHCode"};
    platform::TLabel lbEndKH{this, "lbEndKH", "至(&D):"};
    platform::TButtonEdit CbbEndKHCode{this, "CbbEndKHCode"};
    platform::TLabel lbTo{this, "lbTo", "截至日期(&J):"};
    platform::TDateEdit dtpTo{this, "dtpTo"};
    platform::TCheckBox chkUnAudit{this, "chkUnAudit", "包括未审核单据"};
    platform::TLabel lbUnit{this, "lbUnit", "金额单位(&U):"};
    // Offers a single unit and is not copied to the condition.
    platform::TComboBox cbbUnit{this, "cbbUnit"};
    platform::TButton btnOK{this, "btnOK", "确定"};
    platform::TButton btnCancel{this, "btnCancel", "取消"};

private:
    // One end of the customer range. Sets refers to Label's reference row; being declared later,
    // it is also destroyed first.
    struct TCustomerRef {
        std::unique_ptr<platform::TK8RefTableLabel> Label;
        std::unique_ptr<platform::TK8CtrlColumnSets> Sets;
    };
    void FreeCustomers();
    void BindCustomer(TCustomerRef& ref, platform::TButtonEdit& edit);
    void ShowCustomer(TCustomerRef& ref, const std::string& code);
    // Returns empty texts when no customer is chosen.
    static void ReadCustomer(const TCustomerRef& ref, std::string& code, std::string& name);

    // Not owned; null when the object handed over is not an ageing condition.
    platform::receivables_jobs::TRcvZlAnalyzeCondition* condition_ = nullptr;
    TCustomerRef from_, to_;
};

}  // namespace receivables_client
