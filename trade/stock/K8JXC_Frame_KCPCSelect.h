// The batch selection dialog ("批次批号选择", 0x12120050): the batches of
// a line's goods that the inventory service still holds in the bill's store,
// the line's current batch preselected and the batches of the other lines
// left out; Enter in the batch-number edit asks again for the number typed.
// A chosen batch goes back into the caller's record with its storage
// location, dates, price and available quantity; "退出(&X)" leaves the
// record alone. Only the inventory line helper's requests are served.
#pragma once

#include <string>
#include <vector>

#include "K8_BillModel_JXC_KC.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace stock_client {

class TK8PCSelectFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8PCSelectFrame, 0x12120050);
    TK8PCSelectFrame();
    void InitFrame() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TToolBar ToolBar{this, "ToolBar"};
    platform::TPanel pnlPH{&ToolBar, "pnlPH", " 批号:"};
    platform::TEdit edtPH{&pnlPH, "edtPH"};
    platform::TButton btnRefresh{&ToolBar, "btnRefresh"};
    platform::TButton btnSelect{&ToolBar, "btnSelect"};
    platform::TButton btnExit{&ToolBar, "btnExit"};
    platform::TGroupBox gpbxPC{this, "gpbxPC", "批次列表"};
    platform::TK8GridView grdPC{&gpbxPC, "grdPC"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction actnRefresh{&Actions, "actnRefresh", "刷新(&R)"};
    platform::TAction actnSelect{&Actions, "actnSelect", "选择(&S)"};
    platform::TAction actnExit{&Actions, "actnExit", "退出(&X)"};

    void InitGrid();
    void ReBuildGrid(const platform::TQELRecordSet& rs);
    // Writes the batch of row into info; false for a row without batch or
    // storage location.
    bool GetPCInfo(int row, TK8JXCPCInfo& info);
    // The batch row ID of a grid row (0 for none).
    int32_t RowPCID(int row) const { return row >= 0 && row < int(rowPCIDs_.size()) ? rowPCIDs_[size_t(row)] : 0; }
    TK8JXCPCInfo* Caller() const { return caller_; }

private:
    void actnRefreshExecute();
    void UpdateActions();
    TK8JXCPCInfo* caller_ = nullptr;
    TK8JXCPCData copy_;
    std::string phText_;
    std::vector<int32_t> rowPCIDs_;
};

}  // namespace stock_client
