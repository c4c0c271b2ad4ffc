// The condition dialog of the scope-division suggestion table, and the
// fund-nature and year handling it shares with the detail and indicator
// conditions: the fund year as the default year, the fund natures "11"
// and "12" after an item "全部", the batches "一下" and "二下".
#pragma once

#include <cstdint>
#include <string>

#include "K8_Frame_JZZFQueryCondiBase.h"
#include "K8_Util_JZZFFilterFWHF.h"

namespace treasury_client {

// The text before and after the first blank of a "code name" item.
void SplitCodeName(const std::string& text, std::string& code, std::string& name);
// The integer object of a combo item (0 when none).
int32_t ComboObject(const platform::TComboBox& combo, int index);
// Selects the first item whose object is value; the first item when none.
void SelectComboObject(platform::TComboBox& combo, int32_t value);
// The batch rows the scope-division conditions offer.
bool DoFilterYSPC(const platform::TQELCacheItem& row);

// Fund nature, year and the login unit of the scope-division conditions.
class TFWHFQryCondiBase : public TK8FrameJZZFQueryCondiBase {
public:
    K8_NOT_REGISTERED(TFWHFQryCondiBase, "the base of the scope-division condition dialogs, never opened itself");
    TFWHFQryCondiBase();
    bool DefineNeedOrgFrame() override { return false; }
    void K8Button_OkClick() override;

    int32_t FundYear() const { return fundYear_; }

    platform::TLabel lbND{&K8Panel_Client, "lbND", "范围划分年度："};
    platform::TSpinEdit SpinEditYear{&K8Panel_Client, "SpinEditYear"};
    platform::TLabel lbZJXZ{&K8Panel_Client, "lbZJXZ", "资金性质："};
    platform::TComboBox CBZJXZ{&K8Panel_Client, "CBZJXZ"};

protected:
    // The fund year from the batch question, the fund-nature list.
    void PrepareCommon();
    // Year (a text that is no number leaves it), fund nature, login unit.
    void ReadCommon(int32_t& year, int32_t& zjxzID, std::string& zjxzName, std::string& zjxzCode);
    void WriteCommon(int32_t year, int32_t zjxzID);
    // The batch list: "一下" and "二下" of JC_YSPC, nothing selected.
    void FillBatches(platform::TComboBox& combo);

private:
    int32_t fundYear_ = 0;
};

class TFrmFWHFJYBCondi : public TFWHFQryCondiBase {
public:
    K8_CLASS(TFrmFWHFJYBCondi, 0x1322002f);
    TFrmFWHFJYBCondi();
    void CustomizeFrame() override;
    void SetCtlsEvent(bool clear) override;
    void FillCtlsValue() override;
    void FillCtlsValueBack() override;

    platform::TLabel lbPC{&K8Panel_Client, "lbPC", "预算批次："};
    platform::TComboBox CBPC{&K8Panel_Client, "CBPC"};

private:
    TFWHFJYBQueryAtom* Condition() const { return dynamic_cast<TFWHFJYBQueryAtom*>(GetFilter()); }
};

}  // namespace treasury_client
