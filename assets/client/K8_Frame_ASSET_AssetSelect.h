// The card picker (asset select frame): the asset catalogue as a tree, the
// cards of the chosen catalogue node in the upper grid and the cards picked
// in the lower grid. A bill model opens it with a TAssetSelectFilter and
// reads the picked cards back from it. Cards are fetched once per
// catalogue node and kept in a pool; the user's sort, filter and column
// settings are kept in the option store, the last catalogue node of a
// confirmed selection in the user's own data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/data/basedatagui.h"
#include "platform/data/optstore.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace assets_client {

inline constexpr char MsgBadFilter[] = "您所定义的过滤条件不正确，请重新定义!";
// Option keys of the picker (information type: the card table's ID).
inline constexpr char CfgColsKey[] = "{9704464E-A58A-46C9-97E4-E524BA3551A9}CfgCols";
inline constexpr char CfgSortKey[] = "{85106054-1FFB-4931-9ED4-F4174115E383}CfgSort";
inline constexpr char CfgFilterKey[] = "{D5C2AC0E-191A-4754-9A7F-A6ECBD3C7AC5}CfgFilter";
inline constexpr char NoNodeText[] = "无";
inline constexpr char CardRootText[] = "固定资产卡片";

// The file that remembers the last catalogue node: "YVAssetCfg.txt" in the
// user's data folder ($XDG_CONFIG_HOME/k8, else ~/.config/k8).
std::filesystem::path AssetCfgFilePath();

// One catalogue entry of the tree with its children and whether its cards
// are in the pool.
struct TPickerNodeData {
    int32_t RwID = 0;
    std::string StdName;
    std::string PrntCode;
    bool HasFetchAllData = false;
    TPickerNodeData* Parent = nullptr;
    std::vector<std::unique_ptr<TPickerNodeData>> Children;
};

// The widths of the grids' columns by column type.
int GUIFieldWidth(int dataType, int maxLength);

// Sorts cards by the order lines whose column the fields show: one comparer
// per line, the first line that tells two cards apart decides.
void SortCardList(std::vector<platform::TK8CacheItem*>& cards, const platform::TQELQueryOrders& orders,
                  const platform::TBaseDataGUIFields& fields);

class TAssetSelectFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TAssetSelectFrame, 0x1263005c);
    TAssetSelectFrame();
    ~TAssetSelectFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TActionList Actions{this, "ActionList1"};
    platform::TAction Act_Filter{&Actions, "Act_Filter", "过滤"};
    platform::TAction Act_Sort{&Actions, "Act_Sort", "排序"};
    platform::TAction Act_ColsSelect{&Actions, "Act_ColsSelect", "列选"};
    platform::TAction Act_Exit{&Actions, "Act_Exit", "退出"};
    platform::TTreeView TV_Catalog{this, "TV_Catalog"};
    platform::TK8GridView GV_Details{this, "GV_Details"};
    platform::TPanel Pn_Bottom{this, "Pn_Bottom"};
    platform::TButton Bt_Select{&Pn_Bottom, "Bt_Select", "↓选择"};
    platform::TButton Bt_Delete{&Pn_Bottom, "Bt_Delete", "↑删除"};
    platform::TButton Bt_DeleteAll{&Pn_Bottom, "Bt_DeleteAll", "↑全删"};
    platform::TButton Bt_OK{&Pn_Bottom, "Bt_OK", "完成"};
    platform::TK8GridView GV_Selected{&Pn_Bottom, "GV_Selected"};

    // The frame became visible (true) or hidden.
    void CMShowingChanged(bool showing);
    void TV_CatalogTreeChange();
    void AddToSelectedList(int row);
    void DeleteSelectItem(int row);
    void DoSort();
    void DoFilter();
    // A new filter text: tried by a count query; a failing one is refused
    // with the message and the old filter stays. Answers whether it was taken.
    bool ApplyFilterText(const std::string& text);
    void DoSelColumn();
    void SaveCurCatalogID();

    // ---- state, for the owner and tests
    const std::string& FilterText() const { return filterText_; }
    const platform::TBaseDataGUIFields& Fields() const { return fields_; }
    platform::TQELQueryOrders& Orders() { return orders_; }
    int PoolCount() const { return int(pool_.size()); }
    // Queries of the card pool run so far.
    int FetchCount() const { return fetches_; }
    const std::vector<platform::TK8CacheItem*>& CurrentList() const { return current_; }
    int SelectedCount() const { return int(selected_.size()); }
    bool SingleCard() const { return singleCard_; }
    // Sorts the shown cards by the orders.
    void SortCurrList();

private:
    void OnMessage(platform::TQELFilterEvent& e, assets_jobs::TAssetSelectFilter& msg);
    void BuildGUIFields();
    void GetSortInfo();
    void GetFilterText();
    void InitGridView();
    void LayoutGrid(platform::TK8GridView& grid);
    void GetCatalogItems();
    void BuildCataLogTree();
    void AddTreeNodes(platform::TTreeNode* parent, TPickerNodeData& node);
    void LoadCurCataLogID();
    void FillGV_Details(platform::TTreeNode* node);
    void BuildCatalogIDList(platform::TTreeNode* node);
    void MarkFetched(TPickerNodeData& node, bool recurse);
    void GetDataFrmDB();
    std::string BuildCondiSql() const;
    void GetCurrItemList();
    void LoadDataToGrid();
    void ShowItemDetails();
    void ListItemToGird(platform::TK8GridView& grid, const std::vector<platform::TK8CacheItem*>& list);
    void RedrawSelected();
    std::string CardTableSql();
    void Finish();
    void DoReloadGridDataCompletely();

    assets_jobs::TAssetSelectFilter* msg_ = nullptr;
    bool singleCard_ = false;
    TPickerNodeData root_;
    platform::TBaseDataGUIFields fields_;
    platform::TQELQueryOrders orders_;
    std::string filterText_;
    platform::TQELAppOptInfoItem colsItem_;
    std::vector<std::unique_ptr<platform::TK8CacheItem>> pool_;
    std::vector<platform::TK8CacheItem*> current_;
    std::vector<std::unique_ptr<platform::TK8CacheItem>> selected_;
    std::vector<int32_t> shownIDs_, fetchIDs_;
    platform::TGUID userID_{};
    bool treeAttached_ = false;
    int fetches_ = 0;
};

}  // namespace assets_client
