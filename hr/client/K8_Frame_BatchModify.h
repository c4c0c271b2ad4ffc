// Batch modify ("人力资源管理-批处理功能"): works on many employees' rows of
// one personnel table at once, after a batch-operation definition (the
// table, the columns shown and the columns that may change). The user
// chooses employees and shows their rows ("查询"), adds rows for chosen
// employees ("新增"), sets columns of the shown rows ("列调", through the
// column-update dialog), deletes the shown rows ("删除"), narrows them with
// a filter ("过滤"), exports or prints them. Rows are read and written by
// the personnel service (TBatchThingJob); the screen keeps only the row
// identifiers of the rows shown.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_HrComm.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace hr_models {
class TOrgStruStore;
}

namespace hr_client {

class TBatchModifyFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TBatchModifyFrame, 0x12760015);
    TBatchModifyFrame();
    ~TBatchModifyFrame() override;

    platform::TTreeView tvBatch{this, "tvBatch"};
    platform::TK8GridView grdData{this, "grdData"};
    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction QueryAction{&Actions, "QueryAction", "查询"};
    platform::TAction AddAction{&Actions, "AddAction", "新增"};
    platform::TAction UpdateAction{&Actions, "UpdateAction", "列调"};
    platform::TAction DeleteAction{&Actions, "DeleteAction", "删除"};
    platform::TAction FilterAction{&Actions, "FilterAction", "过滤"};
    platform::TAction SortAction{&Actions, "SortAction", "排序"};
    platform::TAction ExportAction{&Actions, "ExportAction", "导出"};
    platform::TAction PreviewAction{&Actions, "PreviewAction", "预览"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打印"};
    platform::TAction ExitAction{&Actions, "ExitAction", "退出"};

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    uint32_t GetDefaultSvcID() const override;

    const std::string& RwIDs() const { return rwids_; }
    const std::string& Condition() const { return condition_; }
    const TBatchThingSet& Current() const { return thing_; }

    // A person's choice of a definition node; false when refused.
    bool ChooseDefinition(platform::TTreeNode* node);
    void DoQuery();
    void DoAdd();
    void DoUpdate();
    void DoDelete();
    void DoFilter();
    void DoExport();
    void DoPrint(bool print);
    void DoExit();
    // Reads the rows of the condition into the grid.
    void Fetch(bool remember);

protected:
    virtual int OpenModal(platform::ClassID classID, platform::TQELBase* atom);

private:
    void FilterOrgRange(platform::TQELFilterEvent& e, TOrgRange& range);
    void LoadDefinition(const std::string& key);
    void ShowEmptyView();
    bool CheckRight(int64_t resourceID);
    bool HasRows();
    bool SelectEmployees(const std::string& caption, std::string& guids);
    void SynchronizeWithGZ();
    void StoreWidths();
    std::string WidthKey() const;

    hr_models::TOrgStruStore* orgStore_ = nullptr;
    std::string orgRange_;
    TBatchThingSet thing_, previous_;
    platform::TTreeNode* currentNode_ = nullptr;
    std::string guids_;        // the last chosen employees
    std::string condition_;    // sent with the next fetch
    std::string rwids_;        // the rows shown
    std::string lastRwids_;    // the rows after the last query or add
};

}  // namespace hr_client
