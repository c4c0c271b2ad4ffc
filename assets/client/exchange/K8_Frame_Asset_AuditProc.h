// The offline approval screen (离线审批): the login unit's bills in the
// approval head table, filtered by bill type, approval state and bill date;
// the ticked bills' approval data exported to an approval file, approval
// files imported, approval parameter files exported and imported.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_client {

// What the list shows: a bill type (0: all), a bill date range (when
// ByDate), the unit, an approval state (-1: all).
struct TAuditListFilter {
    int32_t BillTag = 0;
    bool ByDate = false;
    platform::TDateTime DateFrom = 0;
    platform::TDateTime DateTo = 0;
    int32_t OrgID = 0;
    int32_t AuditState = -1;
};

// The conditions of the list in the dialect of sqlType (1 Oracle, 2 SQL
// Server), opened by " where" and joined by " and".
std::string AuditListConditions(int sqlType, const TAuditListFilter& filter);

class TK8_Frame_AssetAuditProc : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetAuditProc, 0x1263004A);
    TK8_Frame_AssetAuditProc();

    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction Action_Import{&Actions, "Action_Import", "导入"};
    platform::TAction Action_Exprot{&Actions, "Action_Exprot", "导出"};
    platform::TAction Action_SelAll{&Actions, "Action_SelAll", "全选"};
    platform::TAction Action_UnSelAll{&Actions, "Action_UnSelAll", "全清"};
    platform::TAction Action_ImportParam{&Actions, "Action_ImportParam", "导入审批参数"};
    platform::TAction Action_ExportParam{&Actions, "Action_ExportParam", "导出审批参数"};
    platform::TAction Action_Close{&Actions, "Action_Close", "退出"};
    platform::TAction Action_ShowBill{&Actions, "Action_ShowBill", "单据"};
    platform::TAction Action_Search{&Actions, "Action_Search", "查询"};

    platform::TLabel BillTypeLabel{this, "K8Label_BillType", "单据类型："};
    platform::TComboBox K8ComboBox_BillType{this, "K8ComboBox_BillType"};
    platform::TLabel AuditTypeLabel{this, "K8Label_AuditType", "审批类型："};
    platform::TComboBox K8ComboBox_AuditType{this, "K8ComboBox_AuditType"};
    platform::TCheckBox K8CB_ShowAll{this, "K8CB_ShowAll", "单据日期："};
    platform::TLabel MinDateLabel{this, "K8Label_MinDate", "从"};
    platform::TDateEdit K8DatePickEdit_MinDate{this, "K8DatePickEdit_MinDate"};
    platform::TLabel MaxDateLabel{this, "K8Label_MaxDate", "到"};
    platform::TDateEdit K8DatePickEdit_MaxDate{this, "K8DatePickEdit_MaxDate"};
    platform::TButton K8Button_Search{this, "K8Button_Search", "查询"};
    platform::TK8GridView GridView{this, "GridView"};

    // The list's filter as the controls give it.
    TAuditListFilter Filter() const;
    // Refills the grid.
    void FillGrid();

private:
    void FillBillTypes();
    void FillAuditTypes();
    void SetAllChecked(bool checked);
    void ShowBill();
    void ExportAuditData();
    void ImportAuditData();
    void ExportAuditParam();
    void ImportAuditParam();
};

}  // namespace assets_client
