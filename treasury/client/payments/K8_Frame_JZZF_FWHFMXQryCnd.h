// The condition dialog of the scope-division detail query: year, fund
// nature, batch or an adjustment of the year, and the budget subjects.
#pragma once

#include <string>
#include <vector>

#include "K8_Frame_JZZF_FWHFJYBCondi.h"

namespace treasury_client {

class TFrmFWHFMXQryCnd : public TFWHFQryCondiBase {
public:
    K8_CLASS(TFrmFWHFMXQryCnd, 0x13220104);
    TFrmFWHFMXQryCnd();
    void CustomizeFrame() override;
    void SetCtlsEvent(bool clear) override;
    void FillCtlsValue() override;
    void FillCtlsValueBack() override;
    // The batches "一下", "二下" and the year's adjustments (objects -1 .. -n).
    void RefreshPCByND();
    void SpinEditYearChange();
    // The subject list: the user picks subjects; a confirmed choice becomes
    // the condition's subjects.
    void BeforeQueryRefData();
    static bool DoFilterKMItem(platform::TK8CacheItem& row);
    // 'name1','name2' of the subjects, "全选" for none.
    std::string SubjectText(const std::vector<int32_t>& ids);

    platform::TLabel lbPC{&K8Panel_Client, "lbPC", "预算批次："};
    platform::TComboBox CBPC{&K8Panel_Client, "CBPC"};
    platform::TLabel lbKM{&K8Panel_Client, "lbKM", "预算科目："};
    platform::TEdit BtnEdtYSKM{&K8Panel_Client, "BtnEdtYSKM"};
    platform::TButton BtnEdtYSKMButton{&K8Panel_Client, "BtnEdtYSKMButton", "..."};

private:
    TFWHFMXQryAtom* Condition() const { return dynamic_cast<TFWHFMXQryAtom*>(GetFilter()); }
};

}  // namespace treasury_client
