// The card selection screen (卡片过滤): cards of the card table page by page,
// narrowed by the caller's conditions, a card type, a department or a saved
// filter task; ticked cards collect in a selection grid and go back in the
// message (or, in transfer-out mode, to the data transfer).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "K8_Util_ASSERT_UI.h"
#include "platform/core/collection.h"
#include "platform/data/optstore.h"
#include "platform/data/queryfilter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
class TQELDBColumnLabel;
}  // namespace platform

namespace assets_client {

inline constexpr int32_t ExportTaskInfoType = 4100;
inline constexpr char ExportTaskKey[] = "GD_ExportTask";
inline constexpr int32_t SelFieldInfoType = 4103;

// The saved filter tasks; task 0 is the default task.
class TK8SimpleFilters : public platform::TQELCollection {
public:
    K8_CLASS(TK8SimpleFilters, 0);
    std::unique_ptr<platform::TQELBase> CreateItem() const override;
    platform::TQELSimpleFilter& NewSimple();
    void SetIdx(int index);
    int Idx() const { return idx_; }
    platform::TQELSimpleFilter& GetSimpleFilters(int index) const { return ItemAs<platform::TQELSimpleFilter>(index); }
    platform::TQELSimpleFilter* GetCurrSimpleFilter() const;
    // Index 0 is refused (message); outside the list nothing happens.
    bool DeleteSimple(int index);

private:
    int idx_ = -1;
};

class TASSERTFilterFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TASSERTFilterFrame, 0x12630012);
    TASSERTFilterFrame();
    ~TASSERTFilterFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TButton FilterButton{this, "K8Button_Filter", "过滤(&F)"};
    platform::TButton SelFieldButton{this, "SelFieldK8Button", "列选"};
    platform::TButton SelectAllButton{this, "K8B_SelectAll", "全选(&A)"};
    platform::TButton ClearAllButton{this, "K8B_ClearAll", "全清(&L)"};
    platform::TButton OkButton{this, "K8Button_Ok", "确定(&O)"};
    platform::TButton CancelButton{this, "K8Button_Cancel", "取消(&C)"};
    platform::TPageControl Pages{this, "K8PC_Filter"};
    platform::TTabSheet NormalPage{&Pages, "tsNormal", "一般筛选"};
    platform::TTabSheet TaskPage{&Pages, "tsTask", "高级筛选"};
    platform::TComboBox TypeCombo{&NormalPage, "K8CB"};
    platform::TTreeView DeptTree{&NormalPage, "K8TV_BM"};
    platform::TListBox TaskList{&TaskPage, "K8LB_Tasks"};
    platform::TButton SaveTaskButton{&TaskPage, "K8B_Save", "保存任务(&S)"};
    platform::TButton DelTaskButton{&TaskPage, "K8B_Del", "删除任务(&D)"};
    platform::TK8GridView CardGrid{this, "GridView_Asserts"};
    platform::TButton FirstButton{this, "K8ButtonFirst", "首页"};
    platform::TButton PriorButton{this, "K8ButtonPrior", "上页"};
    platform::TButton NextButton{this, "K8ButtonNext", "下页"};
    platform::TButton LastButton{this, "K8ButtonLast", "尾页"};
    platform::TK8GridView SelGrid{this, "GridView_SelectedAsserts"};

    TK8SimpleFilters& Tasks() { return *tasks_; }
    std::string BuildSqlTail();
    void FillFrameDatas(assets_jobs::TPageOpeType ope);
    // Ticks or unticks the card line (grid row) as a person's edit does.
    void Tick(int row, bool ticked);
    int SelectionCount() const { return selection_.Count(); }
    platform::TK8CacheItem* CardAt(int row) const;
    bool SaveTasks(bool ask);
    void DeleteCurrTask();
    void PositionTasks();

private:
    void FilterASSERT(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg);
    void LoadTasks();
    void LoadUserMsg();
    void FillGridTitle(platform::TK8GridView& grid);
    void FillEnumCombBox();
    void FillBMToTreeView();
    void PostDefaultTask();
    void Fetch(assets_jobs::TPageOpeType ope);
    std::string RowKey(platform::TK8CacheItem& row) const;
    int FindSelLine(const std::string& key) const;
    void ConfirmAndReturn();
    void ExportSelectDatas();
    void Finish(int result);

    assets_jobs::TASSERTFilter* msg_ = nullptr;
    assets_jobs::TK8UserMsgItem userMsg_;
    std::optional<platform::TQELAppOptInfoItem> userMsgItem_;
    std::unique_ptr<TK8SimpleFilters> tasks_;
    std::optional<platform::TQELAppOptInfoItem> tasksItem_;
    bool modified_ = false;
    std::unique_ptr<platform::TQELQueryUtil> query_;
    platform::TQELCollection rows_;
    std::vector<platform::TK8CacheItem*> lines_;  // card grid line -> row
    platform::TQELCollection selection_;
    std::vector<platform::TK8CacheItem*> selLines_;  // selection grid line -> row copy (nullptr: empty line)
    std::vector<const platform::TQELDBColumnLabel*> columns_;
    std::vector<std::unique_ptr<TEnumItem>> enumItems_;
    std::string taskSql_;  // the running task query's SQL, kept for its later pages
    bool filling_ = false;
};

}  // namespace assets_client
