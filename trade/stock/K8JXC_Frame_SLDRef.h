// The requisition screens of the requisition stock-out bill: "申领项选择"
// (0x1212005a) lists the requisition lines a stock-out line may still draw
// from and hands back the chosen line and the quantity available;
// "拷贝申领单" (0x1212005e) lists requisitions and their lines and hands
// the chosen requisition back as stored object text. Only the inventory
// line helper's requests are served.
#pragma once

#include <string>
#include <vector>

#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace stock_client {

class TK8SLDSelectFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SLDSelectFrame, 0x1212005a);
    TK8SLDSelectFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TPanel pnlBillNum{&ToolBar, "pnlBillNum", " 申领单号:"};
    platform::TEdit edtBillNum{&pnlBillNum, "edtBillNum"};
    platform::TButton btnRefresh{&ToolBar, "btnRefresh"};
    platform::TButton btnSelect{&ToolBar, "btnSelect"};
    platform::TButton btnExit{&ToolBar, "btnExit"};
    platform::TGroupBox gdbxData{this, "gdbxData", "申领物品项:"};
    platform::TK8GridView gdvwData{&gdbxData, "gdvwData"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnRefresh{&Actions, "actnRefresh", "刷新(&R)"};
    platform::TAction actnSelect{&Actions, "actnSelect", "选择(&S)"};
    platform::TAction actnExit{&Actions, "actnExit", "退出(&X)"};

    void ReBuildGrid(const platform::TQELRecordSet& rs);
    // Writes the row's requisition line and available quantity into info.
    bool GetSLDataInfo(int row, TK8JXCSLData& info);
    int32_t RowLineID(int row) const { return row >= 0 && row < int(rowIDs_.size()) ? rowIDs_[size_t(row)] : 0; }

private:
    void UpdateActions();
    TK8JXCSLDataInfo* caller_ = nullptr;
    TK8JXCSLData copy_;
    std::string billNum_;
    std::vector<int32_t> rowIDs_;
};

class TK8SLDRefFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SLDRefFrame, 0x1212005e);
    TK8SLDRefFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TPanel pnlBillNum{&ToolBar, "pnlBillNum", " 申领单号:"};
    platform::TEdit edtBillNum{&pnlBillNum, "edtBillNum"};
    platform::TButton btnQuery{&ToolBar, "btnQuery"};
    platform::TButton btnSelect{&ToolBar, "btnSelect"};
    platform::TButton btnExit{&ToolBar, "btnExit"};
    platform::TGroupBox gdbxSLDH{this, "gdbxSLDH", "申领单:"};
    platform::TK8GridView gdvwSLDH{&gdbxSLDH, "gdvwSLDH"};
    platform::TGroupBox gdbxSLDB{this, "gdbxSLDB", "申领物品项:"};
    platform::TK8GridView gdvwSLDB{&gdbxSLDB, "gdvwSLDB"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnQuery{&Actions, "actnQuery", "刷新(&Q)"};
    platform::TAction actnSelect{&Actions, "actnSelect", "选择(&S)"};
    platform::TAction actnExit{&Actions, "actnExit", "退出(&X)"};

    void ReBuildSLDH(const platform::TQELRecordSet* rs);
    void ReBuildSLDB(const platform::TQELRecordSet* rs);
    // Shows the lines of the requisition of the row (a new one only).
    void SelectSLD(int row);
    const std::string& CopyData() const { return data_; }

private:
    void UpdateActions();
    TK8JXCSLDCopyInfo* caller_ = nullptr;
    std::string data_;
    std::string billNum_;
    std::vector<int32_t> sldIDs_;
    int32_t current_ = 0;
};

}  // namespace stock_client
