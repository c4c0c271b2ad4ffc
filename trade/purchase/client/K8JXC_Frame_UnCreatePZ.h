// "采购取消凭证" (0x12020046): the voucher source rows that have vouchers,
// of the conditions chosen in "查询条件"; the ticked rows' vouchers are
// cancelled and deleted, one voucher at a time however many rows share it.
#pragma once

#include "K8JXC_Frame_CreatePZ.h"

namespace purchase_client {

class TFrmUnCreatePZ : public TCGPzListFrame {
public:
    K8_CLASS(TFrmUnCreatePZ, 0x12020046);
    TFrmUnCreatePZ();
    void CustomizeFrame() override;
    int GetHelpContext() const { return 10040200; }

    platform::TAction Act_UnCreatePZ{&Actions, "Act_UnCreatePZ", "取消凭证"};

    void UnCreatePZ();

protected:
    std::string Title() const override { return "采购取消凭证"; }
    std::string LayoutKey() const override { return "JXCCGNewCGUnCreatePZ"; }
    std::string PrintTitle() const override { return "取消凭证"; }
    bool ShowsBillKind() const override { return false; }
    void FillQuery(purchase_jobs::TLoadYSDDataJob& job) override;
};

}  // namespace purchase_client
