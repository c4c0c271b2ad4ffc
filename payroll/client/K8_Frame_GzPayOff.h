// The pay-off screen ("工资发放"): one pay-off of the current wage category,
// a row per employee and a column per wage item of the pay-off scheme. The
// user types amounts, quick-assigns a value or an expression to whole
// ranges, has the server calculate the formulas, starts the next pay-off of
// the period, copies amounts from an earlier pay-off and confirms the
// period, after which nothing of it can be changed here. The pay-off
// manager (TGzPayOffMng) loads, saves and sends the jobs; the screen decides
// when, asks the user and locks.
//
// The confirmation is an option item (type 515) per category and period,
// shared by every user: key "GZAuditor" + year + "/" + period + "/" + the
// category's row identifier, value 1 when confirmed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "K8_Frame_GzQueryResult.h"
#include "platform/data/optstore.h"

namespace payroll_client {

class TGzPayOffMng;

inline constexpr int32_t GzAuditorInfoType = 515;
// The right that confirms a period and takes the confirmation back.
inline constexpr int64_t GzAuditorResourceID = 13344;
inline constexpr platform::ClassID GzPayOffWizardFrameID = 0x12420023;
inline constexpr platform::ClassID GzQuickEvaluateFrameID = 0x12420038;
inline constexpr platform::ClassID GzImportDataFrameID = 0x12420049;

// Where the grid goes after an entry.
enum TGzEntryDirection : int { edLeft = 0, edUp = 1, edRight = 2, edDown = 3 };

class TK8FrmGzPayOff : public TK8FrmQueryResult, public platform::IGridCellListener {
public:
    K8_CLASS(TK8FrmGzPayOff, 0x12420017);
    TK8FrmGzPayOff();
    ~TK8FrmGzPayOff() override;

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    std::unique_ptr<TGzQueryBase> DefineQueryClass() override;
    bool DefineShowBmTree() override { return true; }
    // "工资发放" and the category's row identifier (the name given is not used).
    std::string GetFaName(const std::string& name) override;
    // The pay-off scheme of the current user.
    void LoadQuerySet() override;
    void SelCondiSet() override;
    void TvBmInfoChange(platform::TTreeNode* node) override;

    // The wizard, the copy question and the manager's new pay-off; false when the user stopped.
    bool NewPayOff();
    // The confirmation item of the category's period (made and stored with 0 when there is none).
    void InitialSysoption();
    void TellLockedItems();
    void FillSerialNoCmb();
    void SerialNoCmbChange();
    // Asks "是否保存当前信息?" when something changed; the flag is cleared either way.
    void SaveIfDataChange();
    TGzPayOffMng& DataQuery() const;

    void Act_SaveExecute();
    void Act_CalExecute();
    void Act_NewPayOffExecute();
    void Act_CopyPayoffExecute();
    void Act_GzAuditorExecute();
    void Act_RepaidSetValueExecute();
    void Act_EvaluateByCondiExecute();
    void Act_ImportDataExecute();
    void Act_FixExecute();
    void Act_CloseExecute();

    // The option key of a category's period.
    static std::string AuditorKey(int32_t year, int32_t period, int32_t gzLbID);
    // The key the confirmation had before the parts were separated (digits run together).
    static std::string OldAuditorKey(int32_t year, int32_t period, int32_t gzLbID);
    bool Confirmed() const { return auditor_ && auditor_->IntValue == 1; }
    bool DataChanged() const { return dataChanged_; }
    TGzEntryDirection EntryDirection() const { return direction_; }

    // IGridCellListener: data rows take numbers only; an accepted change is marked for the save.
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

    platform::TActionList ActionList2{this, "ActionList2"};
    platform::TAction Act_GzAuditor{&ActionList2, "Act_GzAuditor", "确认"};
    platform::TAction Act_Save{&ActionList2, "Act_Save", "保存"};
    platform::TAction Act_Cal{&ActionList2, "Act_Cal", "计算"};
    platform::TAction Act_NewPayOff{&ActionList2, "Act_NewPayOff", "新发"};
    platform::TAction Act_CopyPayoff{&ActionList2, "Act_CopyPayoff", "拷贝数据"};
    platform::TAction Act_ImportData{&ActionList2, "Act_ImportData", "导入数据"};
    platform::TAction Act_RepaidSetValue{&ActionList2, "Act_RepaidSetValue", "快速赋值"};
    platform::TAction Act_EvaluateByCondi{&ActionList2, "Act_EvaluateByCondi", "按条件赋值"};
    platform::TAction Act_DirUp{&ActionList2, "Act_DirUp", "向上"};
    platform::TAction Act_DirDown{&ActionList2, "Act_DirDown", "向下"};
    platform::TAction Act_DirLeft{&ActionList2, "Act_DirLeft", "向左"};
    platform::TAction Act_DirRight{&ActionList2, "Act_DirRight", "向右"};
    platform::TK8Panel PnlBar{this, "PnlBar"};
    platform::TLabel LblDirection{&PnlBar, "LblDirection", "录入方向"};
    platform::TComboBox CmbDirection{&PnlBar, "CmbDirection"};
    platform::TLabel LblSerialNo{&PnlBar, "LblSerialNo", "本期发放次号："};
    platform::TComboBox SerialNoCmb{&PnlBar, "SerialNoCmb"};
    platform::TLabel LblValue{&PnlBar, "LblValue", "快速赋值金额："};
    platform::TAmountEdit EdtValue{&PnlBar, "EdtValue", 0};
    platform::TK8Button BtnSetValue{&PnlBar, "BtnSetValue", "快速赋值"};

private:
    int32_t CurrInt(int16_t column) const;
    // Caption of the confirmation button and cell editing after the stored value.
    void ShowAuditState();
    void SetEditing(bool on);
    void SetDirection(TGzEntryDirection direction);
    // The cell is marked for the save and the screen's data changed.
    void MarkChanged(int col, int row);
    // After a person's entry the current cell moves in the entry direction.
    void MoveAfterEntry(int col, int row);

    std::optional<platform::TQELAppOptInfoItem> auditor_;
    bool dataChanged_ = false;
    TGzEntryDirection direction_ = edDown;
};

}  // namespace payroll_client
