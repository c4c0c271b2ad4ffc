// The edit page of one payee account. The name and code of the row are the
// payee's full name and account number; every save puts the account last
// in the entry order. Names may repeat.
#pragma once

#include "platform/screens/basedataframes.h"

namespace treasury_client {

class TFrmSKZHDetail : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmSKZHDetail, 0x13220038);
    TFrmSKZHDetail();

    platform::TEdit* LESKR = nullptr;     // 收款人全称(名称)
    platform::TEdit* LBEOrg = nullptr;    // 单位名称 (code, shows the name)
    platform::TEdit* LEKHYH = nullptr;    // 开户银行全称
    platform::TEdit* LESKRZH = nullptr;   // 收款人帐户(代码)
    platform::TEdit* LEZJM = nullptr;     // 收款人助记码
    platform::TEdit* LERemark = nullptr;  // 备注

    void CustomizeFrame() override;
    bool ValidItemBeforeSave() override;
    bool CheckDataValid() override { return true; }
    bool CheckNameDuplicate() override { return true; }
    int GetFrameHeight() const override { return 250; }
    bool SaveData() override;
    using TFrmDetailsFormBase::SaveData;
    void LESKRChange();

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace treasury_client
