// The depreciation information dialog "折旧信息": the depreciation data of
// one card edited on a copy, recalculated after every edit, written back
// into the card only on save.
#pragma once

#include <memory>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TK8CacheItem;
}
namespace assets_jobs {
class TGDASSERTDPRCTor;
}

namespace assets_client {

inline constexpr char MsgConfirmedNoChange[] = "单据已经入帐，不能做修改！";
inline constexpr char MsgNetBelowResidual[] = "账面净值不能小于预计残值，请确认";

class TK8DeprInfoFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8DeprInfoFrame, 0x12630050);
    TK8DeprInfoFrame();
    ~TK8DeprInfoFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TComboBox LCB_DPRCTWay{this, "LCB_DPRCTWay"};       // 折旧方法：
    platform::TCheckBox CB_IsFuture{this, "CB_IsFuture", "未来适应法"};
    platform::TAmountEdit LCE_DeValue{this, "LCE_DeValue", 2};     // 减值准备：
    platform::TAmountEdit LCE_ExptMonth{this, "LCE_ExptMonth", 0};  // 使用年限(月份)：
    platform::TAmountEdit LCE_UsedMonth{this, "LCE_UsedMonth", 0};  // 已提折旧月数：
    platform::TAmountEdit LCE_RMValueRate{this, "LCE_RMValueRate", 6};  // 残 值 率：
    platform::TAmountEdit LCE_DPRCTTotal{this, "LCE_DPRCTTotal", 2};    // 累计折旧：
    platform::TAmountEdit LCE_RMValue{this, "LCE_RMValue", 2};          // 预计残值：
    platform::TAmountEdit LCE_DPRCTRate{this, "LCE_DPRCTRate", 6};      // 月折旧率：
    platform::TAmountEdit LCE_DPRCTValue{this, "LCE_DPRCTValue", 2};    // 月折旧额：
    platform::TAmountEdit LCE_CurrValue{this, "LCE_CurrValue", 2};      // 账面净值：
    platform::TButton K8B_Save{this, "K8B_Save", "保存(&S)"};
    platform::TButton K8B_Cancel{this, "K8B_Cancel", "取消(&C)"};

    // An edited control was left (or the method or the flag changed).
    void LCEExit(platform::TControl& sender);
    void K8B_SaveClick();
    // Whether the working copy's depreciation data equal the card's.
    bool CompareDepreciationInfo();
    platform::TK8CacheItem* WorkingCopy() const { return work_.get(); }

private:
    void FilterDeprInfo(platform::TQELFilterEvent& e, assets_jobs::TK8DeprInfoFilter& msg);
    void InitLCBItems();
    void FillToUI();
    void Recalculate();
    void LockTotal();

    assets_jobs::TK8DeprInfoFilter* msg_ = nullptr;
    std::unique_ptr<platform::TK8CacheItem> work_, original_;
    std::unique_ptr<assets_jobs::TGDASSERTDPRCTor> calculator_;
    bool filling_ = false;
};

}  // namespace assets_client
