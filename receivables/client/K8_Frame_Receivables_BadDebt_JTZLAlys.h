// The ageing method (账龄分析法) of the provision screen: the setting's age
// groups with their bounds and percents, the open amounts of the accrual
// account by group from the ageing query, and the required provision as the
// sum of base x percent over the groups. Besides the age groups the setting
// keeps a not-yet-due row (bound -1, first) and an open-ended row (bound
// 2147483647, last).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Frame_Receivables_BadDebt_JTDetailBase.h"
#include "platform/screens/gridview.h"

namespace receivables_client {

class TFrmJTZL : public TFrmJTDetailBase, public platform::IGridDataEvent {
public:
    K8_CLASS(TFrmJTZL, 0x1182009e);
    static constexpr int32_t kNotDue = -1, kOpenEnded = 2147483647;

    // One group: bounds, base, percent and required amount.
    struct TZLElem {
        int32_t Low = 0, High = 0;
        platform::Currency Base;
        double Percent = 0;
        platform::Currency Required;
    };

    TFrmJTZL();
    ~TFrmJTZL() override;
    int FrameHeight() const override { return 300; }
    void CustomizeFrame() override;
    void FinalFrame() override;

    void SaveData() override;
    void SaveSetting() override;
    void DoReloadData() override;
    void SetCtrlsByCurrState() override;

    void InitZLArr();
    void ReCalcZLArr();
    void ZLArrDataToGrid();
    void RefreshDisplay();

    int GroupCount() const { return n_; }
    const std::vector<TZLElem>& ZLArr() const { return arr_; }

    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    platform::TGroupBox GbMethod{this, "GbMethod", "账龄分析法"};
    platform::TLabel LblHB{&GbMethod, "LblHB", "币种:"};
    platform::TLabel LabelHBName{&GbMethod, "LabelHBName", "(未确定)"};
    platform::TLabel LblTimeUnit{&GbMethod, "LblTimeUnit", "时间单位:"};
    platform::TComboBox CbbTimeUnit{&GbMethod, "CbbTimeUnit"};
    platform::TLabel LblCurrHL{&GbMethod, "LblCurrHL", "折算汇率;"};
    platform::TAmountEdit CreCurrHL{&GbMethod, "CreCurrHL", 6};
    platform::TK8GridView GvZLAlys{&GbMethod, "GvZLAlys"};

private:
    platform::TQELCollection& Rows();
    TK8CacheItem& GroupRow(int index);
    int32_t Bound(int groupIndex);
    void CustomizeData();
    void DrawHead();
    void EditSettings(int col, int row, std::string& text, bool& accept);
    void EditAccrual(int col, int row, std::string& text, bool& accept);
    double Rate() const;

    std::vector<TZLElem> arr_;
    int n_ = 0;
    std::unique_ptr<TK8CacheItem> hb_;
    std::vector<std::unique_ptr<TK8CacheItem>> side_;  // not-yet-due, open-ended
    std::string openPercent_;
    std::unique_ptr<platform::TQELCollection> empty_;
    bool drawing_ = false;
};

}  // namespace receivables_client
