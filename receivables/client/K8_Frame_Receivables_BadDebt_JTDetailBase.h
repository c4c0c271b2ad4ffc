// The method frames of the provision screen: each computes the required
// provision of one setting by its method and, on the accrual screen, the
// actual accrual (required + losses - previous balance - recoveries). The
// screen creates the frame for the shown setting with a
// TBadDebtJTMainCommunicationAtom (mode 6) and asks it, through the same
// atom in mode 5, to reload (bdcnaChange) or to write its values into the
// setting before an accrual (bdcnaNeedData) or a settings save
// (bdcnaNeedSetting).
#pragma once

#include <memory>

#include "K8_Util_Receivables_BadDebt.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace receivables_client {

class TFrmJTDetailBase : public platform::TK8ClientBaseFrame {
public:
    uint32_t GetDefaultSvcID() const override { return platform::receivables_jobs::RcvServiceID; }
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;

    virtual void SaveData() {}
    virtual void SaveSetting() {}
    virtual void DoReloadData() {}
    virtual void SetCtrlsByCurrState() = 0;
    virtual bool GetCanChange() { return true; }
    // The screen's mode: 0 settings, 1 accrual.
    uint8_t GetState() const;

    TK8CacheItem* Setting() const { return setting_; }
    TBadDebtJTMainTransactor* Model() const { return model_; }
    uint8_t Method() const { return method_; }
    // The height the screen's bottom panel takes for this frame.
    virtual int FrameHeight() const { return 150; }

protected:
    // Detail row index of the setting, created (with the rows before it)
    // when missing; the frame's empty row without a setting.
    TK8CacheItem& DetailRow(int index);
    // The actual accrual of the setting from its required amount.
    static platform::Currency ActualOf(const TK8CacheItem& setting, platform::Currency required);

    TK8CacheItem* setting_ = nullptr;
    TBadDebtJTMainTransactor* model_ = nullptr;
    uint8_t method_ = bdjtmYE;
    std::unique_ptr<TK8CacheItem> empty_;
};

// The balance (余额百分比法) and sales (销货百分比法) methods: one detail row
// naming a source account, which of its ledger amounts is the base, and the
// percent.
class TFrmJTPercentBase : public TFrmJTDetailBase {
public:
    explicit TFrmJTPercentBase(bool balanceMethod);
    void CustomizeFrame() override;
    void FinalFrame() override;

    void SaveData() override;
    void SaveSetting() override;
    void DoReloadData() override;
    void SetCtrlsByCurrState() override;

    void ResetCtrlData();
    void SetKMYEValue(int32_t accountID);
    void CalcJTAmount();

    platform::TGroupBox GbMethod{this, "GbMethod"};
    platform::TLabel LblSrcKM{&GbMethod, "LblSrcKM", "来源科目:"};
    platform::TButtonEdit BueSrcKM{&GbMethod, "BueSrcKM"};
    platform::TLabel LblGetWay{&GbMethod, "LblGetWay", "取数类型:"};
    platform::TComboBox CbbGetWay{&GbMethod, "CbbGetWay"};
    platform::TLabel LblJTPercent{&GbMethod, "LblJTPercent", "计提百分比:"};
    platform::TAmountEdit CreJTPercent{&GbMethod, "CreJTPercent"};
    platform::TLabel LblKMYE{&GbMethod, "LblKMYE", "科目余额:"};
    platform::TAmountEdit CreKMYE{&GbMethod, "CreKMYE"};
    platform::TLabel LblPlanJT{&GbMethod, "LblPlanJT", "应计提数:"};
    platform::TAmountEdit CrePlanJT{&GbMethod, "CrePlanJT"};
    platform::TLabel LblExactJT{&GbMethod, "LblExactJT", "实计提数:"};
    platform::TAmountEdit CreExactJT{&GbMethod, "CreExactJT"};

private:
    void ShowDetail();
    void TakeSourceAccount(TK8CacheItem* account);

    bool balance_;
    bool showing_ = false;
};

class TFrmJTYE : public TFrmJTPercentBase {
public:
    K8_CLASS(TFrmJTYE, 0x1182009f);
    TFrmJTYE() : TFrmJTPercentBase(true) {}
};

class TFrmJTXH : public TFrmJTPercentBase {
public:
    K8_CLASS(TFrmJTXH, 0x1182009d);
    TFrmJTXH() : TFrmJTPercentBase(false) {}
};

}  // namespace receivables_client
