/*
 * Edits change items and, on saving, makes sure that the companion table has the column an item
 * names. Loading a row and picking a card column both go through CbbDynFieldChange, which keeps
 * code, name and mnemonic alike in the cached row and the edit boxes. SaveData looks for the
 * item's code among the companion table's column names; if it is not there, a structure job built
 * on a copy of that table has to complete before the item is saved.
 */
#include "K8_Frame_Details_AssetCHGItm.h"

#include <fmt/format.h>

#include <any>

#include "K8_TBLB_ASSET.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/ctlpack/pinyin.h"
#include "platform/data/tablelabel.h"
#include "platform/datapack/dpkengine.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

using namespace assets_jobs;

K8_REGISTER_FRAMES(TFrmAssetCHGItmSet, TFrmCHGItmSupply);

namespace {

std::string RowText(platform::TK8CacheItem& row, int16_t column) {
    auto f = row.FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// The default a required column without one gets in the companion table.
std::string RequiredDefault(platform::TQELDataType type, const std::string& todayText) {
    // The two quote characters for a string column stand for an empty SQL string, which is not the
    // same as the empty text an unlisted type gets.
    switch (type) {
    case platform::dtInteger:
    case platform::dtLargeInt:
    case platform::dtFloat:
    case platform::dtCurrency:
        return "0";
    case platform::dtDateTime:
        return todayText;
    case platform::dtString:
        return "''";
    default:
        return {};
    }
}

}  // namespace

void AddCHGItmCompanionColumns(platform::TDCstTable& copy, std::span<const platform::TQELDBColumnLabel> cardColumns,
                               int16_t columnID, const std::string& todayText) {
    const platform::TQELDBColumnLabel* chosen = nullptr;
    for (const auto& c : cardColumns)
        if (c.ColumnID() == columnID) chosen = &c;
    if (!chosen) throw platform::EQELException(fmt::format("资产卡片没有列 {}。", columnID));
    const bool noDefault = std::string(chosen->DefaultValue()).empty();
    if (chosen->LinkGroup() != 0) {
        // A number above those the copy already uses keeps the new group apart from them. If the
        // highest is 4, the members added below get 5, whatever number the group has on the card.
        const int32_t group = copy.MaxLinkGroup() + 1;
        for (const auto& c : cardColumns) {
            if (c.LinkGroup() != chosen->LinkGroup()) continue;
            auto& added = copy.AddColumn();
            added.AssignColumn(c);
            added.Data.ColumnID = 0;
            added.Data.LinkGroup = group;
            added.Data.Flags &= ~int32_t(platform::cfRequired);
            // The test reads c, the card's own label, because the flag in added was cleared on the
            // line before. Required columns of other types in a group stay without a default.
            if (c.HasFlag(platform::cfRequired) && std::string(c.DefaultValue()).empty() &&
                c.DataType() == platform::dtString)
                added.Data.DefaultValue = "''";
        }
        return;
    }
    auto& added = copy.AddColumn();
    added.AssignColumn(*chosen);
    added.Data.ColumnID = 0;
    // A single column keeps its required flag, unlike a group's members, so a missing default is
    // filled in by data type; a currency column gets 0.
    if (chosen->HasFlag(platform::cfRequired) && noDefault)
        added.Data.DefaultValue = RequiredDefault(chosen->DataType(), todayText);
}

// ---------------------------------------------------------------- detail page

TFrmAssetCHGItmSet::TFrmAssetCHGItmSet() {
    CbbDynField.Style = platform::csDropDownList;
    EdtCode.MaxLength = 50;
    EdtName.MaxLength = 60;
    EdtSpell.MaxLength = 60;
    EdtRemark.MaxLength = 60;
    CbbDynField.OnChange = [this](platform::TComponent&) { CbbDynFieldChange(false); };
    EdtName.OnChange = [this](platform::TComponent&) { EdtNameChange(); };
}

void TFrmAssetCHGItmSet::InitTbCols() {
    CbbDynField.Clear();
    // The item object must hold an int16_t: ChosenColumnID and ReloadData unpack it with any_cast,
    // which throws on a different type instead of converting.
    for (const auto& c : platform::TableLabelByID(tbl_GD_AssetCard_H).GetColumns())
        if (!c.HasFlag(platform::cfReferenced)) CbbDynField.AddItem(c.Caption(), std::any(c.ColumnID()));
    if (CbbDynField.Count() == 0) throw platform::EQELException("Unexpected error!");
    CbbDynField.SetItemIndex(0);
}

void TFrmAssetCHGItmSet::CustomizeFrame() {
    TFrmDetailsComplexBase::CustomizeFrame();
    InitTbCols();
    BaseDataBindColumnSet(EdtCode, chgitm_StdCode, 1);
    BaseDataBindColumnSet(EdtName, chgitm_StdName);
    BaseDataBindColumnSet(EdtSpell, chgitm_Spell);
    BaseDataBindColumnSet(ChkStart, chgitm_StartFlag);
    BaseDataBindColumnSet(ChkDPRCT, chgitm_DPRCTFlag);
    BaseDataBindColumnSet(EdtRemark, chgitm_Remark);
    ReloadData();
}

int16_t TFrmAssetCHGItmSet::ChosenColumnID() const {
    const std::any& o = CbbDynField.SelectedObject();
    return o.has_value() ? std::any_cast<int16_t>(o) : int16_t(0);
}

void TFrmAssetCHGItmSet::ReloadData() {
    TFrmDetailsComplexBase::ReloadData();
    if (IsNewItem()) {
        CbbDynField.SetItemIndex(0);
    } else {
        auto f = CurrentItem()->FieldByColumnID(chgitm_CHGColID);
        const int64_t column = f.IsNull() ? 0 : f.AsInt64();
        // An item whose card column is gone shows none: taking the first
        // column instead would change the stored item's column and code.
        CbbDynField.SetItemIndex(-1);
        for (int i = 0; i < CbbDynField.Count(); ++i)
            if (std::any_cast<int16_t>(CbbDynField.Items(i).Object) == column) CbbDynField.SetItemIndex(i);
    }
    // Loading runs the same path as a user's choice and so sets Modified, which is why Modified is
    // reset as the last step. With no entry selected there is no card column to find, and the
    // stored code and name stay untouched.
    CbbDynFieldChange(true);
    SetCtrlsState();
    Modified = false;
}

void TFrmAssetCHGItmSet::SetCtrlsState() { CbbDynField.SetEnabled(IsNewItem()); }

void TFrmAssetCHGItmSet::CbbDynFieldChange(bool load) {
    Modified = true;
    const auto* column = platform::TableLabelByID(tbl_GD_AssetCard_H).FindColumnLabel(ChosenColumnID());
    if (!column) return;
    platform::TK8CacheItem& row = *CurrentItem();
    row.FieldByColumnID(chgitm_StdCode).SetAsString(column->Name());
    EdtCode.SetText(column->Name());
    const std::string name = RowText(row, chgitm_StdName);
    // On loading, a stored name stays. On a user's choice it stays while row and edit box differ,
    // ignoring case: row Cost with box Cost new is kept, row Cost with box cost gives way to the
    // new column's caption. An empty stored name is replaced in both cases.
    if (!name.empty() && (platform::LowerCase(name) != platform::LowerCase(EdtName.Text()) || load)) {
        EdtNameChange();
        return;
    }
    row.FieldByColumnID(chgitm_StdName).SetAsString(column->Caption());
    EdtName.SetText(column->Caption());
    EdtNameChange();
}

// The mnemonic is rebuilt from the name box on each call, which replaces one typed by hand.
// CbbDynFieldChange calls this after settling the name, so the two stay in step.
void TFrmAssetCHGItmSet::EdtNameChange() {
    if (!CurrentItem()) return;
    const std::string spell = platform::ctlpack::MnemonicOf(EdtName.Text());
    CurrentItem()->FieldByColumnID(chgitm_Spell).SetAsString(spell);
    EdtSpell.SetText(spell);
}

bool TFrmAssetCHGItmSet::CheckDataValid() {
    // An ID of 0 means that no entry is selected, as for a stored item whose card column is gone;
    // the stored column ID is then left as it is.
    if (ChosenColumnID() != 0) CurrentItem()->FieldByColumnID(chgitm_CHGColID).SetAsInteger(ChosenColumnID());
    Modified = false;
    return true;
}

void TFrmAssetCHGItmSet::InitItemBeforeSave() {
    TFrmDetailsComplexBase::InitItemBeforeSave();
    platform::TK8CacheItem& row = *CurrentItem();
    if (ChosenColumnID() != 0) row.FieldByColumnID(chgitm_CHGColID).SetAsInteger(ChosenColumnID());
    row.FieldByColumnID(chgitm_CHGTableID).SetAsInteger(int32_t(tbl_GD_AssetCard_H));
    // The change bills read the column's type from the item.
    if (const auto* column = platform::TableLabelByID(tbl_GD_AssetCard_H).FindColumnLabel(ChosenColumnID()))
        row.FieldByColumnID(chgitm_ColDataType).SetAsInteger(column->DataType());
}

bool TFrmAssetCHGItmSet::SaveData() {
    if (!CurrentItem()) return false;
    const platform::TQELDBTableLabel& companion = platform::TableLabelByID(tbl_GD_AssetCHGCol);
    const std::string code = RowText(*CurrentItem(), chgitm_StdCode);
    // Nothing to add for an item without a card column of this card table.
    if (companion.FindColumnLabelByName(code) || ChosenColumnID() == 0) return TFrmDetailsComplexBase::SaveData();

    platform::IQELRequest request(platform::DataPackServiceID, 3);
    auto& job = request.Add<platform::TDCstJob>(platform::jm_DCst_AlterTables);
    job.Data.ServiceID = int32_t(AssetServiceID);
    auto& copy = job.Tables.Add<platform::TDCstTable>();
    copy.AssignLabel(companion);
    copy.Data.Active = false;
    copy.Data.ModifyState = CHGColCopyModifyState;
    // Columns taken over from the companion table are marked here, before the new ones are added,
    // so that this loop does not mark a column the job has to create.
    for (int i = 0; i < copy.ColumnCount(); ++i) copy.Column(i).Data.ModifyState = CHGColCopyModifyState;
    InitItemBeforeSave();
    AddCHGItmCompanionColumns(copy, platform::TableLabelByID(tbl_GD_AssetCard_H).GetColumns(), ChosenColumnID(),
                              platform::DateToStr(platform::Date()));
    try {
        request.Execute();
    } catch (const platform::EQELException& e) {
        // The item is not saved; the user learns why.
        platform::K8MsgWarnEx(e.what());
        return false;
    }
    // The state is checked as well as the exception: saving after a job that did not complete
    // could leave an item whose companion column does not exist.
    if (request.State() != platform::rsCompleted) return false;
    return TFrmDetailsComplexBase::SaveData();
}

// ---------------------------------------------------------------- list

TFrmCHGItmSupply::TFrmCHGItmSupply() {
    // Change items are never deleted from the list.
    actDelete.OnUpdate = [this](platform::TComponent&) { actDelete.SetEnabled(false); };
}

}  // namespace assets_client
