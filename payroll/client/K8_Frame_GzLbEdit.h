// The wage-category editor ("编辑工资类别"): one category row, saved through
// the payroll service. Opened modally with a TGzLbEditAtom.
#pragma once

#include <string>

#include "K8_Frame_GzBase.h"

namespace platform {
class TK8CacheItem;
}

namespace payroll_client {

// The code of a new category: "001" without categories, else the highest
// code read as a number (at least 1) plus 1, padded to three digits.
std::string NewGzLbCode(const platform::TQELCollection& categories);

class TK8FrmGzLbEdit : public TK8GzBaseFrame {
public:
    K8_CLASS(TK8FrmGzLbEdit, 0x12420015);
    TK8FrmGzLbEdit();
    static constexpr int HelpContext = 8020100;
    void CreateNotify(platform::TQELBase* object, int code) override;

    // The controls into the row, the row to the service; false (and a hint) for an empty name.
    bool SaveRow();
    // The four year and period fields follow "一月多发".
    void UpdatePeriodEdits();
    // The hidden maintenance: deletes the saved column schemes the condition names, after a question.
    void ExecDeleteOptions();

    platform::TLabel LblCode{this, "LblCode", "类别代码"};
    platform::TK8Edit EdtCode{this, "EdtCode"};
    platform::TLabel LblName{this, "LblName", "类别名称"};
    platform::TK8Edit EdtName{this, "EdtName"};
    platform::TLabel LblDkMoney{this, "LblDkMoney", "抵扣费用"};
    platform::TAmountEdit EdtDkMoney{this, "EdtDkMoney"};
    platform::TLabel LblStartYear{this, "LblStartYear", "启用年度"};
    platform::TSpinEdit EdtStartYear{this, "EdtStartYear"};
    platform::TLabel LblStartPeriod{this, "LblStartPeriod", "启用期间"};
    platform::TSpinEdit EdtStartPeriod{this, "EdtStartPeriod"};
    platform::TLabel LblGzYear{this, "LblGzYear", "当前年度"};
    platform::TSpinEdit EdtGzYear{this, "EdtGzYear"};
    platform::TLabel LblGzPeriod{this, "LblGzPeriod", "当前期间"};
    platform::TSpinEdit EdtGzPeriod{this, "EdtGzPeriod"};
    platform::TLabel LblPeriodCount{this, "LblPeriodCount", "每年期间数"};
    platform::TSpinEdit EdtPeriodCount{this, "EdtPeriodCount", 12};
    platform::TLabel LblRemark{this, "LblRemark", "备注"};
    platform::TK8Edit EdtRemark{this, "EdtRemark"};
    platform::TCheckBox ChkMultiPay{this, "ChkMultiPay", "一月多发"};
    platform::TCheckBox ChkCorpPayAll{this, "ChkCorpPayAll", "公司全部代发"};
    platform::TCheckBox ChkBankAgency{this, "ChkBankAgency", "银行代发"};
    platform::TCheckBox ChkTaxAgency{this, "ChkTaxAgency", "代扣税金"};
    platform::TK8Panel PnlMaintain{this, "PnlMaintain"};
    platform::TLabel LblMaintain{&PnlMaintain, "LblMaintain", "delete from jc_sysoptinfo where"};
    platform::TK8Edit EdtMaintain{&PnlMaintain, "EdtMaintain"};
    platform::TK8Button BtnMaintain{&PnlMaintain, "BtnMaintain", "执行"};
    platform::TK8Button BtnOK{this, "BtnOK", "确定"};
    platform::TK8Button BtnCancel{this, "BtnCancel", "取消"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_UnlockPeriods{&ActionList1, "Act_UnlockPeriods", "修改期间"};
    platform::TAction Act_ShowMaintain{&ActionList1, "Act_ShowMaintain", "维护"};

private:
    platform::TK8CacheItem* row_ = nullptr;
};

}  // namespace payroll_client
