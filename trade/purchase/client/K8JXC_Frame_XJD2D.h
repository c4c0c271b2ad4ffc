// Inquiry entry by goods ("采购询价单录入", 0x1202001b): one goods item in
// the head, one line per supplier with the price it quoted. Choosing the
// goods brings its earlier inquiry lines; choosing a line's supplier shows
// its lowest, highest and average earlier price.
#pragma once

#include <cstdint>
#include <string>

#include "K8JXC_Frame_XJEntry.h"

namespace purchase_client {

inline constexpr uint32_t cls_XJEntryByWP = 0x1202001b;

// Grid columns of the entry by goods.
enum : int { xgGYS = 1, xgPrice, xgLow, xgHigh, xgAvg, xgRemark, xgColCount };

class TK8JXC_Frame_XJD2 : public TK8JXC_XJEntryBase {
public:
    K8_CLASS(TK8JXC_Frame_XJD2, cls_XJEntryByWP);
    TK8JXC_Frame_XJD2();
    int GetHelpContext() const { return 10020200; }

    platform::TButtonEdit edtWP{this, "edtWP"};
    platform::TEdit edtJLDW{this, "edtJLDW"};
    platform::TEdit edtGGXH{this, "edtGGXH"};

    void SetGoods(int32_t id);
    // The line's supplier, as the supplier lookup of the grid sets it.
    void SetLineSupplier(int index, int32_t id, const std::string& code, const std::string& name);

protected:
    void SetupGrid() override;
    void ShowLine(int index) override;
    platform::TControl& PartyEdit() override { return edtWP; }
    void Print() override;
};

}  // namespace purchase_client
