// "采购取消应付" (0x12020049): the payables source documents that have a
// payables bill; for the ticked ones the payables module deletes the bills
// and the purchasing service clears the documents' marks, in one request.
#pragma once

#include <string>

#include "K8JXC_Frame_CreateYF.h"

namespace purchase_client {

class TFrmUnCreateYF : public TFrmCGYFBase {
public:
    K8_CLASS(TFrmUnCreateYF, 0x12020049);
    TFrmUnCreateYF();
    void InitFrame() override;
    int GetHelpContext() const { return 10040400; }

    // "取消应付": the ticked documents' payables bills deleted, their marks cleared.
    void UnCreateYF();
    std::string LayoutKey() const override { return "JXCCGCGUnCreateYF"; }

protected:
    uint32_t QueryMessage() const override { return 0x04C8; }
    bool ShowsPayablesDate() const override { return false; }
    void DefineListJob(purchase_jobs::TCG2YFDataJob& job) override;
    std::string PrintTitle() const override { return "取消应付"; }
};

}  // namespace purchase_client
