// The scope-division screen's way to its hosted bill: the bill host
// TFWHFBillUtil (creates the bill view, passes the bill operations to the
// hosted scope-division model and reads its state flags back) and the
// format finder TGetFWHFBillInfo.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "K8_Util_FWHF_Filter.h"
#include "platform/billdesign/bizmodel.h"

namespace platform {
class TControl;
}

namespace treasury_client {

class TFWHFBillUtil : public platform::TK8BusinessModel {
public:
    K8_CLASS(TFWHFBillUtil, 0x13220029);
    ~TFWHFBillUtil() override;

    void InitModel() override;
    void FinalModel() override;
    void CustomizeModel() override { platform::TK8BusinessModel::CustomizeModel(); }
    void CreateNotify(platform::TQELBase* sender, int param) override {
        platform::TK8BusinessModel::CreateNotify(sender, param);
    }

    // Has the bill designer create the bill view of the format in parent,
    // driven by this host.
    void CreateBill(platform::TControl& parent, int32_t formatID);
    // Sends the operation to the hosted bill of the format (mode 5) and
    // answers the model's result flag.
    bool BillOp(treasury_jobs::TFWHFBillOpType op, int32_t formatID);
    // The hosted bill's state flags: frozen column, can save, can modify.
    void BillStateQuery(int32_t formatID, bool& frozen, bool& canSave, bool& canModify);

    treasury_jobs::TFWHFBillOpNotifyFilter* NotifyFilter() const { return filter_.get(); }

private:
    std::unique_ptr<treasury_jobs::TFWHFBillOpNotifyFilter> filter_;
};

// Finds the format named "范围划分编制" among the bill types of the
// scope-division entry model (and of the models derived from it that the
// treasury service serves).
class TGetFWHFBillInfo {
public:
    std::vector<platform::ClassID> ModelClassIDs;
    std::vector<int32_t> BillTypeIDs;
    int32_t FormatID = 0;
    // Answers whether a format was found.
    bool Find();
};

}  // namespace treasury_client
