// Inquiry entry by goods ("采购询价单录入", 0x1202001b): one goods item in
// the head, one line per supplier with the price it quoted. Choosing the
// goods brings its earlier inquiry lines; choosing a line's supplier shows
// its lowest, highest and average earlier price.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/billdesign/bizmodel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

inline constexpr uint32_t cls_XJEntryByWP = 0x1202001b;

// Grid columns of the entry by goods.
enum : int { xgGYS = 1, xgPrice, xgLow, xgHigh, xgAvg, xgRemark, xgColCount };

class TK8JXC_Frame_XJD2 : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_XJD2, cls_XJEntryByWP);
    TK8JXC_Frame_XJD2();
    ~TK8JXC_Frame_XJD2() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10020200; }

    platform::TLabel TitleLabel{this, "TitleLabel", "询价单"};
    platform::TEdit edtDJH{this, "edtDJH"};
    platform::TDateEdit dtpSaveDate{this, "dtpSaveDate"};
    platform::TButtonEdit edtCGY{this, "edtCGY"};
    platform::TButtonEdit edtWP{this, "edtWP"};
    platform::TEdit edtJLDW{this, "edtJLDW"};
    platform::TEdit edtGGXH{this, "edtGGXH"};
    platform::TEdit edtZDR{this, "edtZDR"};
    platform::TK8GridView K8GridView{this, "K8GridView"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保 存"};
    platform::TAction AddLineAction{&Actions, "AddLineAction", "增 行"};
    platform::TAction DelLineAction{&Actions, "DelLineAction", "删 行"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};

    platform::TK8CacheItem& Head() { return *head_; }
    int LineCount() const;
    platform::TK8CacheItem& Line(int index);
    bool Modified() const { return modified_; }
    void SetBuyer(int32_t id, const std::string& code, const std::string& name);
    void SetGoods(int32_t id);
    // The line's supplier, as the supplier lookup of the grid sets it.
    void SetLineSupplier(int index, int32_t id, const std::string& code, const std::string& name);
    bool CtrlDown = false;
    void AddLine();
    void DelLine();
    bool ProcessBeforeSaveData();
    void Save(bool userStarted);
    void ShowLines();

private:
    void ShowLine(int index);
    void Changed(int index);
    void Print();
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    std::unique_ptr<platform::TBizModel> model_;
    std::unique_ptr<platform::TK8CacheItem> head_;
    bool modified_ = false;
    bool pending_ = false;
};

}  // namespace purchase_client
