// The scope-division choice dialog: fund nature, budget year and batch (or
// an adjustment of the final batch); OK broadcasts the choice, upon which
// the data module opens the scope-division screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_Util_JZZFFilter.h"
#include "platform/data/basedataatoms.h"
#include "platform/screens/frames.h"

namespace treasury_client {

class TK8FWHFCondiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8FWHFCondiFrame, 0x13220032);
    TK8FWHFCondiFrame();

    void CustomizeFrame() override;
    void FinalFrame() override;
    void CBNDChange();
    void BtnOKClick();
    // The batch row of that name in JC_YSPC: its row ID and code. Raises
    // "查找批次[name]基础数据出现错误" when there is none.
    void GetYSPCInfoByName(const std::string& name, std::string& code, int32_t& id);
    // Fills combo with "code name" per row of the table that rowFilter
    // keeps (object: the row ID) and selects the first item.
    void AddBaseDataValuesToCbb(platform::TComboBox& combo, uint32_t tableID,
                                const platform::TBaseDataAtom::TRowFilter& rowFilter, void* filterOwner);

    const TFWHFCondiFilter* Condition() const { return cond_.get(); }
    const platform::TYSPCInfoFilter* BatchInfo() const { return yspc_.get(); }

    platform::TLabel lbZJXZ{this, "lbZJXZ", "资金性质："};
    platform::TLabel lbND{this, "lbND", "预算年度："};
    platform::TLabel lbPC{this, "lbPC", "预算批次："};
    platform::TComboBox CBZJXZ{this, "CBZJXZ"};
    platform::TComboBox CBND{this, "CBND"};
    platform::TComboBox CBPC{this, "CBPC"};
    platform::TButton BtnOK{this, "BtnOK", "确定"};
    platform::TButton BtnCancel{this, "BtnCancel", "取消"};

private:
    // Selects the first item from index `from` whose object is value; none
    // selected when there is no such item.
    void SelectByObject(int from, int to, int32_t value);
    std::unique_ptr<TFWHFCondiFilter> cond_;
    std::unique_ptr<platform::TYSPCInfoFilter> yspc_;
};

}  // namespace treasury_client
