// The bill filter frame: the user picks upstream bills for an asset bill
// from a paged list of one source table; the picks are listed newest first
// below, and OK moves them, each with its detail rows, into the message.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/data/optstore.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
class TQELDBColumnLabel;
class TQELDBTableLabel;
}  // namespace platform

namespace assets_client {

inline constexpr char MsgOneBillOnly[] = "当前业务只能选择一笔单据,请重新选择！";

// Whether the bill filter hides a column of the source table.
bool BillFilterHidesColumn(uint32_t tableID, const platform::TQELDBColumnLabel& column);

class TK8AssetBillFilterFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8AssetBillFilterFrame, 0x12630058);
    TK8AssetBillFilterFrame();
    ~TK8AssetBillFilterFrame() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TK8GridView GridView_Bills{this, "GridView_Bills"};
    platform::TPanel Pn_Selected{this, "Pn_Selected"};
    platform::TK8GridView GridView_SelectedBill{&Pn_Selected, "GridView_SelectedBill"};
    platform::TButton Bt_First{this, "Bt_First", "首页"};
    platform::TButton Bt_Prior{this, "Bt_Prior", "上页"};
    platform::TButton Bt_Next{this, "Bt_Next", "下页"};
    platform::TButton Bt_Last{this, "Bt_Last", "尾页"};
    platform::TButton SelFieldK8Button{this, "SelFieldK8Button", "列选"};
    platform::TButton Bt_SelAll{this, "Bt_SelAll", "全选"};
    platform::TButton Bt_UnSel{this, "Bt_UnSel", "全清"};
    platform::TButton Bt_OK{this, "Bt_OK", "确定(&O)"};
    platform::TButton Bt_Cancel{this, "Bt_Cancel", "取消(&C)"};

    // The grids' edit notifications of the check column (1).
    void GridView_BillsSetEditData(int col, int row, const std::string& text);
    void GridView_SelectedBillSetEditData(int col, int row, const std::string& text);
    void SelAllActionExecute();
    void UnSelActionExecute();
    // Answers whether the frame may close with OK.
    bool ConfirmAndReturn();
    void FillFrameDatas(assets_jobs::TPageOpeType operation);
    const assets_jobs::TPageInfoData& PageInfo() const { return page_; }

private:
    void FilterBills(platform::TQELFilterEvent& e, assets_jobs::TBillsFilter& msg);
    void LoadUserMsg();
    void SaveUserMsg();
    void FillGridTitle(platform::TK8GridView& grid);
    void FillGridRow(platform::TK8GridView& grid, int line, platform::TK8CacheItem& bill);
    void SetCheck(platform::TK8GridView& grid, int line, bool checked);
    bool IsChecked(const platform::TK8GridView& grid, int line) const;
    void LoadDetails(platform::TK8CacheItem& bill, int32_t& lastTag, const platform::TQELDBTableLabel*& detail);

    assets_jobs::TBillsFilter* msg_ = nullptr;
    const platform::TQELDBTableLabel* label_ = nullptr;
    std::vector<std::unique_ptr<platform::TK8CacheItem>> bills_, selected_;
    std::vector<const platform::TQELDBColumnLabel*> columns_;
    assets_jobs::TPageInfoData page_;
    assets_jobs::TK8UserMsgItem userMsg_;
    std::optional<platform::TQELAppOptInfoItem> userMsgItem_;
};

}  // namespace assets_client
