// Inquiry entry by supplier ("采购询价单录入", 0x12020015): one supplier in
// the head, one line per goods item with the price that supplier quoted.
// Choosing the supplier offers its earlier inquiry lines; saving sends the
// bill to the purchasing service. The default price of a goods item can
// be set invalid from here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CacheItem;
}

namespace purchase_client {

inline constexpr uint32_t cls_XJEntryByGYS = 0x12020015;

// Grid columns of the entry by supplier.
enum : int { xeWPCode = 1, xeWPName, xeUnit, xeModel, xePrice, xeDefGYS, xeInvalidDate, xeRemark, xeColCount };

class TK8JXC_Frame_CG_XJ : public platform::TK8ClientBaseFrame, private platform::IGridDataEvent {
public:
    K8_CLASS(TK8JXC_Frame_CG_XJ, cls_XJEntryByGYS);
    TK8JXC_Frame_CG_XJ();
    ~TK8JXC_Frame_CG_XJ() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;
    int GetHelpContext() const { return 10020100; }

    platform::TLabel TitleLabel{this, "TitleLabel", "询价单"};
    platform::TEdit edtDJH{this, "edtDJH"};
    platform::TDateEdit dtpSaveDate{this, "dtpSaveDate"};
    platform::TButtonEdit edtCGY{this, "edtCGY"};
    platform::TButtonEdit edtGHS{this, "edtGHS"};
    platform::TEdit edtZDR{this, "edtZDR"};
    platform::TK8GridView K8GridView{this, "K8GridView"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction SaveAction{&Actions, "SaveAction", "保 存"};
    platform::TAction NoUseAction{&Actions, "NoUseAction", "失 效"};
    platform::TAction AddLineAction{&Actions, "AddLineAction", "增 行"};
    platform::TAction InsertLineAction{&Actions, "InsertLineAction", "插 行"};
    platform::TAction DelLineAction{&Actions, "DelLineAction", "删 行"};
    platform::TAction PrintAction{&Actions, "PrintAction", "打 印"};
    platform::TAction CloseAction{&Actions, "CloseAction", "关 闭"};

    platform::TK8CacheItem& Head() { return *head_; }
    int LineCount() const;
    platform::TK8CacheItem& Line(int index);
    platform::TK8CacheItem* CurrentLine();
    bool Modified() const { return modified_; }
    // The head's buyer and supplier, as their lookups set them.
    void SetBuyer(int32_t id, const std::string& code, const std::string& name);
    void SetSupplier(int32_t id, const std::string& code, const std::string& name);
    // The line's goods, as the goods lookup of the grid sets it.
    void SetLineGoods(int index, int32_t goods);
    void LookupBuyer();
    void LookupSupplier();
    void LookupGoods();
    bool CtrlDown = false;
    void AddLine();
    void DelLine();
    bool ProcessBeforeSaveData();
    // userStarted: the confirmation question first.
    void Save(bool userStarted);
    void NoUse();
    void ShowLines();

private:
    void ShowLine(int index);
    void AppendEmptyLine();
    void Print();
    void Changed();
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    std::unique_ptr<platform::TBizModel> model_;
    std::unique_ptr<platform::TK8CacheItem> head_;
    bool modified_ = false;
    bool pending_ = false;
};

}  // namespace purchase_client
