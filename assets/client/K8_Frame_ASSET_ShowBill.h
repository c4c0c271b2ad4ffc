// One tab page of the card information screen: the tab's bill for the
// chosen card in a bill view and, when the tab asks for it, above it the
// grid of the bills of that format concerning the card, with the columns
// the user chose (列选) and a bill-date condition (查询).
#pragma once

#include <string>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sql/recordset.h"

namespace assets_client {

class TK8Tab;

class TK8_Frame_AssetShowBill : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetShowBill, 0x12630045);
    TK8_Frame_AssetShowBill();
    ~TK8_Frame_AssetShowBill() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    platform::TPanel DetailK8Panel{this, "DetailK8Panel"};
    platform::TActionList Actions{&DetailK8Panel, "ActionList1"};
    platform::TAction QueryAction{&Actions, "QueryAction", "查询"};
    platform::TAction SelFieldAction{&Actions, "SelFieldAction", "列选"};
    platform::TK8GridView K8GridView{&DetailK8Panel, "K8GridView"};
    platform::TSplitter Splitter{this, "Splitter1"};
    platform::TPanel BillK8Panel{this, "BillK8Panel"};

    const std::vector<std::string>& ColumnList() const { return columns_; }
    const std::string& ExtraCondition() const { return extraCond_; }
    // The last bill identifier handed to ntFindCard.
    int32_t ShownBillID() const { return shownBillID_; }

private:
    void FilterDeal(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    void EditCardFilter(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    void DealOnCreate(assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    void FilterPage(assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    void FilterCondi(assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    void FilterField(assets_jobs::TK8AssetTabsShowTypeFileter& msg);
    void FilterState(assets_jobs::TK8AssetTabsFilter& msg);
    void TakeState(const assets_jobs::TK8AssetTabsFilter& msg);
    void ShowBill(int32_t billID);
    bool IsAssetCard();
    std::string GetColName(assets_jobs::TNotifyType what, assets_jobs::TLocationType* where = nullptr);
    bool QueryCardCanChange();
    void NotifyBillChanged();
    platform::IQELRecordSet GetRS(const std::string& extra);
    int32_t RefetchGrid();
    void FillGrid();
    void SelectFirst();
    bool PanelVisible() const;

    TK8Tab* tab_ = nullptr;
    int32_t typeID_ = 0;
    std::string typeCode_, typeName_;
    bool typeHasChildren_ = false;
    int32_t cardID_ = 0;
    std::string cardCode_, cardName_;
    std::vector<std::string> columns_;
    platform::IQELRecordSet rs_;
    std::string extraCond_;
    bool filling_ = false;
    bool viewAsked_ = false;
    int32_t shownBillID_ = 0;
};

}  // namespace assets_client
