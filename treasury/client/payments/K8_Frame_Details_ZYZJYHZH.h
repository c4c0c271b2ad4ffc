// The edit page of one own-funds bank account; its code is the account number.
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmZYZJYHZHDetail : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmZYZJYHZHDetail, 0x1322003a);
    TFrmZYZJYHZHDetail();

    platform::TEdit* LESKR = nullptr;   // 收款人全称
    platform::TEdit* LBEOrg = nullptr;  // 单位名称
    platform::TEdit* LEKHYH = nullptr;  // 开户银行全称
    platform::TEdit* LEKHZH = nullptr;  // 收款人帐户
    platform::TEdit* LEName = nullptr;  // 账户名称

    void CustomizeFrame() override;
    bool ValidItemBeforeSave() override;
    bool CheckDataValid() override { return true; }
    bool CheckNameDuplicate() override { return true; }
    int GetFrameHeight() const override { return 200; }
    bool SaveData() override;
    using TFrmDetailsFormBase::SaveData;

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace treasury_client
