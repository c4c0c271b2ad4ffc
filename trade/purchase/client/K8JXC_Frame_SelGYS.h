// Supplier selection ("询 价 计 划 单", 0x12020043): the newer screen of the
// supplier choice. The purchasing service lists, per goods item, one
// detail row per requisition line followed by the goods' group row; the
// buyer picks supplier and price per requisition line from the inquiry
// history and decides per goods (the group row passes its decision on to
// its details) or per line. Only detail rows are saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8JXC_Frame_XJViewer.h"
#include "platform/core/collection.h"
#include "platform/data/reflabel.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace platform {
class TK8CtrlColumnSets;
}

namespace purchase_client {

inline constexpr uint32_t cls_SelGYS = 0x12020043;

// Grid columns of the supplier selection.
enum : int {
    sgWPCode = 1, sgWPName, sgModel, sgUnit, sgBuyer, sgQty, sgPrice, sgGYS, sgDecision, sgRemark, sgSQCode, sgSQDate,
    sgSQMan, sgSQBM, sgSQStore, sgSQRemark, sgColCount
};

class TTK8JXCFrmSelGYS : public platform::TK8ClientBaseFrame, public IXJViewerIntf, private platform::IGridDataEvent {
public:
    K8_CLASS(TTK8JXCFrmSelGYS, cls_SelGYS);
    TTK8JXCFrmSelGYS();
    ~TTK8JXCFrmSelGYS() override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    int GetHelpContext() const { return 10030200; }

    // The centre panel, kept centred in the frame.
    platform::TPanel CenterPanel{this, "CenterPanel"};
    platform::TLabel TitleLabel{&CenterPanel, "TitleLabel", "询 价 计 划 单"};
    platform::TLabel LblZDRQ{&CenterPanel, "LblZDRQ", "制单日期"};
    platform::TDateEdit ZDRQDP{&CenterPanel, "ZDRQDP"};
    platform::TLabel LblCGY{&CenterPanel, "LblCGY", "采购员"};
    platform::TButtonEdit CGYEdtB{&CenterPanel, "CGYEdtB"};
    platform::TCheckBox CBGotoDDNotify{&CenterPanel, "CBGotoDDNotify", "转到订单通知"};
    platform::TLabel LblWP{&CenterPanel, "LblWP", "物品"};
    platform::TButtonEdit LbEdtWP{&CenterPanel, "LbEdtWP"};
    platform::TLabel LblBM{&CenterPanel, "LblBM", "部门"};
    platform::TButtonEdit LBedtBM{&CenterPanel, "LBedtBM"};
    platform::TLabel LblStore{&CenterPanel, "LblStore", "仓库"};
    platform::TButtonEdit LBEdtStore{&CenterPanel, "LBEdtStore"};
    platform::TRadioButton RBShowAll{&CenterPanel, "RBShowAll", "全部显示"};
    platform::TRadioButton RBShownoGYS{&CenterPanel, "RBShownoGYS", "只显示未询价"};
    platform::TRadioButton RBShowHasGYS{&CenterPanel, "RBShowHasGYS", "只显示已询价"};
    platform::TK8GridView K8GridView{&CenterPanel, "K8GridView"};
    platform::TLabel LblZDR{&CenterPanel, "LblZDR", "制单人"};
    platform::TEdit ZDREdt{&CenterPanel, "ZDREdt"};
    platform::TLabel SGLabel{this, "SGLabel", "申购日期"};
    platform::TDateEdit StartDateDP{this, "StartDateDP"};
    platform::TDateEdit EndDateDP{this, "EndDateDP"};
    platform::TActionList Actions{this, "Actions"};
    platform::TAction Act_SaveOne{&Actions, "Act_SaveOne", "单条保存"};
    platform::TAction Act_Save{&Actions, "Act_Save", "保存"};
    platform::TAction Act_Refresh{&Actions, "Act_Refresh", "刷新"};
    platform::TAction Act_Switch{&Actions, "Act_Switch", "隐藏/显示明细"};
    platform::TAction Act_Print{&Actions, "Act_Print", "打印"};
    platform::TAction Act_XJPrint{&Actions, "Act_XJPrint", "询价打印"};
    platform::TAction Act_Export{&Actions, "Act_Export", "导出Excel"};
    platform::TAction Act_Close{&Actions, "Act_Close", "关闭"};
    platform::TAction Act_FilterByDate{&Actions, "Act_FilterByDate", "过滤"};
    platform::TAction Act_SetView{&Actions, "Act_SetView", "过滤条件"};

    platform::TQELCollection& Rows() { return rows_; }
    platform::TK8CacheItem* CurrentRow();
    bool CGTF() const { return cgtf_; }
    int32_t Buyer() const { return buyer_; }
    void SetBuyer(int32_t id, const std::string& name);
    void LookupBuyer();
    bool CtrlDown = false;
    void LoadToDoTasks(int32_t buyer);
    void RefreshData();
    bool ProcessBeforeSaveData();
    void Save();
    void SaveOne();
    void SwitchDetails();
    void FilterByDate();
    void XJPrint();
    void Export();
    // The group row index of row index (itself when it is one); -1 when none follows.
    int GroupOf(int index);
    // Rows sent by the last print, as grid rows (for the tests).
    int PrintedRows = 0;

    // IXJViewerIntf
    int32_t GetDisplayWpID() override;
    bool GetCanSelect() override { return true; }
    void FeedBackSelectedItem(platform::TK8CacheItem& item) override;

private:
    void ShowRow(int index);
    void Print();
    void Send(int first, int last);
    void AddPreparedRow(platform::TQELCollection& job, platform::TK8CacheItem& row);
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;
    platform::TQELCollection rows_;
    int32_t buyer_ = 0;
    int32_t firstGoods_ = -1;
    bool cgtf_ = false;
    bool detailsShown_ = false;
    std::unique_ptr<platform::TK8RefTableLabel> wpRef_, bmRef_, storeRef_;
    std::unique_ptr<platform::TK8CtrlColumnSets> wpSets_, bmSets_, storeSets_;
};

}  // namespace purchase_client
