// The detail page of one entry of the asset catalogue (the national
// classification of assets): code, name, mnemonic, state, depreciation
// life, residual value rate, registration unit and remark.
#pragma once

#include "platform/screens/basedataframes.h"
#include "platform/screens/controls.h"

namespace assets_client {

class TFrmCatalogSet : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmCatalogSet, 0x12630035);
    static constexpr int HelpContext = 9010700;
    TFrmCatalogSet();

    platform::TLabel LblCode{&tsBase, "LblCode", "目录代码:"};
    platform::TEdit EdtCode{&tsBase, "EdtCode"};
    platform::TLabel LblName{&tsBase, "LblName", "目录名称:"};
    platform::TEdit EdtName{&tsBase, "EdtName"};
    platform::TLabel LblSpell{&tsBase, "LblSpell", "助记码:"};
    platform::TEdit EdtSpell{&tsBase, "EdtSpell"};
    platform::TLabel LblStart{&tsBase, "LblStart", "使用状态:"};
    platform::TCheckBox ChkStart{&tsBase, "ChkStart", "启用"};
    platform::TLabel LblYear{&tsBase, "LblYear", "折旧年限(年):"};
    platform::TAmountEdit EdtYear{&tsBase, "EdtYear", 0};
    platform::TLabel LblRate{&tsBase, "LblRate", "残值率:"};
    // Rates are stored as fractions (0.05): four decimals, so that a save
    // does not round them away.
    platform::TAmountEdit EdtRate{&tsBase, "EdtRate", 4};
    platform::TLabel LblRegUnit{&tsBase, "LblRegUnit", "登记单位:"};
    platform::TEdit EdtRegUnit{&tsBase, "EdtRegUnit"};
    platform::TLabel LblRemark{&tsBase, "LblRemark", "备注:"};
    platform::TEdit EdtRemark{&tsBase, "EdtRemark"};

    void CustomizeFrame() override;
    int GetFrameHeight() const override { return 220; }
    bool CheckDataValid() override { return true; }
    void EdtNameChange();

protected:
    bool AutoBindColumns() const override { return false; }
};

}  // namespace assets_client
