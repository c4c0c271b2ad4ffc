// The change items of asset cards: the detail page of one item
// (TFrmAssetCHGItmSet) and the list of items (TFrmCHGItmSupply).
//
// An item names one column of the card head table that change bills may
// change. The page offers the card's own columns in "变动字段:"; choosing one
// makes the item's code the column's name and, unless a name of one's own
// was typed, its name the column's caption. The card column of a saved item
// never changes. Every card column an item names has a column of the same
// name in the companion table GD_AssetCHGCol; saving an item whose column is
// not there yet first adds it with a structure job of the data-package
// service (a column of a link group brings its whole group).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/screens/basedataframes.h"
#include "platform/screens/controls.h"

namespace platform {
class TDCstTable;
class TQELDBColumnLabel;
}  // namespace platform

namespace assets_client {

// The modification state the structure job's table copy and its copied
// columns carry.
inline constexpr int32_t CHGColCopyModifyState = 9;

// Adds to copy (the companion table's copy in a structure job) the card
// column columnID of cardColumns as a new column (column ID 0); a column of a
// link group brings every column of its group, as a new link group of the
// copy with the required flag cleared. Defaults for required columns without
// one: see the change-item page. todayText is the date a required date
// column gets ("YYYY-MM-DD"). Raises EQELException when the card has no
// such column.
void AddCHGItmCompanionColumns(platform::TDCstTable& copy, std::span<const platform::TQELDBColumnLabel> cardColumns,
                               int16_t columnID, const std::string& todayText);

class TFrmAssetCHGItmSet : public platform::TFrmDetailsComplexBase {
public:
    K8_CLASS(TFrmAssetCHGItmSet, 0x12630013);
    static constexpr int HelpContext = 9010600;
    TFrmAssetCHGItmSet();

    platform::TLabel LblDynField{&tsBase, "LblDynField", "变动字段:"};
    platform::TComboBox CbbDynField{&tsBase, "CbbDynField"};
    platform::TLabel LblCode{&tsBase, "LblCode", "指标代码:"};
    platform::TEdit EdtCode{&tsBase, "EdtCode"};
    platform::TLabel LblName{&tsBase, "LblName", "指标名称:"};
    platform::TEdit EdtName{&tsBase, "EdtName"};
    platform::TLabel LblSpell{&tsBase, "LblSpell", "助记码:"};
    platform::TEdit EdtSpell{&tsBase, "EdtSpell"};
    platform::TLabel LblStart{&tsBase, "LblStart", "使用状态:"};
    platform::TCheckBox ChkStart{&tsBase, "ChkStart", "启用"};
    platform::TLabel LblDPRCT{&tsBase, "LblDPRCT", "影响折旧:"};
    platform::TCheckBox ChkDPRCT{&tsBase, "ChkDPRCT", "是"};
    platform::TLabel LblRemark{&tsBase, "LblRemark", "备注:"};
    platform::TEdit EdtRemark{&tsBase, "EdtRemark"};

    void CustomizeFrame() override;
    int GetFrameHeight() const override { return 220; }
    void ReloadData() override;
    bool CheckDataValid() override;
    void InitItemBeforeSave() override;
    using platform::TFrmDetailsFormBase::SaveData;
    bool SaveData() override;

    // The card column chosen in the combo (0 when none).
    int16_t ChosenColumnID() const;
    // load: the row was just loaded (no user's choice).
    void CbbDynFieldChange(bool load);
    void EdtNameChange();
    void SetCtrlsState();

protected:
    bool AutoBindColumns() const override { return false; }

private:
    void InitTbCols();
};

class TFrmCHGItmSupply : public platform::TFrmComplexSupply {
public:
    K8_CLASS(TFrmCHGItmSupply, 0x12630027);
    static constexpr int HelpContext = 9010600;
    TFrmCHGItmSupply();
};

}  // namespace assets_client
