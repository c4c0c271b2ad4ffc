// The price list entry ("采购询价单录入", title "询价单", 0x12020034): keeps
// the price list jxc_xjd_p directly. Goods are extracted by category, by
// the date range of their last price and by store, each with its last
// price and supplier; the user sets price, supplier, remark and validity
// (in days or as an expiry date) and saves the rows as price rows.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

inline constexpr uint32_t cls_XJPriceList = 0x12020034;

// Grid columns of the price list entry.
enum : int { plWPCode = 1, plWPName, plUnit, plModel, plPrice, plGYS, plRemark, plDays, plDate, plColCount };

class TK8JXC_Frame_XJD3 : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_XJD3, cls_XJPriceList);
    TK8JXC_Frame_XJD3();
    ~TK8JXC_Frame_XJD3() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    platform::TLabel TitleLabel{this, "TitleLabel", "询价单"};
    platform::TCheckBox ckbWPDL{this, "ckbWPDL", "按物品大类提取"};
    platform::TButtonEdit edtWPDL{this, "edtWPDL"};
    platform::TCheckBox ckbDateRange{this, "ckbDateRange", "按上次录入日期范围  从"};
    platform::TDateEdit dtpFrom{this, "dtpFrom"};
    platform::TDateEdit dtpTo{this, "dtpTo"};
    platform::TCheckBox ckbStore{this, "ckbStore", "按库房提取"};
    platform::TButtonEdit edtStore{this, "edtStore"};
    platform::TCheckBox ckbLoadSubWP{this, "ckbLoadSubWP", "只显示未完成询价物品"};
    platform::TK8GridView K8GridView{this, "K8GridView"};
    platform::TDateEdit dtpInvDate{this, "dtpInvDate"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction GetWPAction{&Actions, "GetWPAction", "提 取"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保 存"};
    platform::TAction AddLineAction{&Actions, "AddLineAction", "增 行"};
    platform::TAction InsertLineAction{&Actions, "InsertLineAction", "插 行"};
    platform::TAction DelLineAction{&Actions, "DelLineAction", "删 行"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};

    platform::TQELCollection& Lines() { return lines_; }
    platform::TK8CacheItem& Line(int index);
    bool Modified() const { return modified_; }
    // The goods category and the store the extraction uses.
    void SetCategory(int32_t id, const std::string& code, const std::string& name);
    void SetStore(int32_t id, const std::string& name);
    void SetLineGoods(int index, int32_t goods);
    void LoadSubGridData();
    void AddLine();
    void DelLine();
    bool ProcessBeforeSaveData();
    void Save(bool userStarted);
    void ShowLines();

private:
    void ShowLine(int index);
    void AppendLine();
    void Changed(int index);
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    platform::TQELCollection lines_;
    int32_t category_ = 0;
    int32_t store_ = 0;
    bool modified_ = false;
    bool pending_ = false;
};

}  // namespace purchase_client
