// The main-table analysis screen (主表凭证): the vouchers of a period range,
// a first row for all of them, the entries that pass the filter with their
// cash-flow item, automatic and manual analysis and its undo.
#pragma once

#include <memory>

#include "K8_Base_XJLL.h"
#include "K8_XJLLUI_Common.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace cashflow_client {

class TK8_ZBMng_Frame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_ZBMng_Frame, 0x11e20015);
    TK8_ZBMng_Frame();
    ~TK8_ZBMng_Frame() override;

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActFilter{&ActionList, "ActFilter", "过滤"};
    platform::TAction ActCancelFilter{&ActionList, "ActCancelFilter", "取消过滤"};
    platform::TAction ActAnalCurrent{&ActionList, "ActAnalCurrent", "分析当前"};
    platform::TAction ActAnalAll{&ActionList, "ActAnalAll", "分析全部"};
    platform::TAction ActModify{&ActionList, "ActModify", "修改"};
    platform::TAction ActUndoCurrent{&ActionList, "ActUndoCurrent", "撤销当前"};
    platform::TAction ActUndoAll{&ActionList, "ActUndoAll", "撤销全部"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};

    platform::TTabSet StatusTabs{this, "StatusTabs"};
    platform::TLabel StatusLabel{this, "lbStatus"};
    platform::TListView PZListView{this, "PZListView"};
    platform::TLabel ItemLabel{this, "lbItems"};
    platform::TListView ItemListView{this, "ItemListView"};

    const TPZFilterRec& Filter() const { return filter_; }
    TMainTabPZs& List() { return *list_; }
    TMainTabPZ* CurrentPZ() const { return current_; }

private:
    void LoadPZs();
    void RefreshPZList();
    void PZListSelected();
    void RefreshPZItems();
    void AssignListItem(platform::TListViewItem& row, TMainTabPZItem& entry);
    void ChangeFilter();
    void Anal(bool all);
    void Modify();
    void Undo(bool all);
    void AfterAnal();
    TMainTabPZItem* SelectedEntry() const;

    TPZFilterRec filter_;
    std::unique_ptr<TMainTabPZs> list_;
    TMainTabPZ* current_ = nullptr;
    bool allRow_ = false;  // the "全部" row is chosen
};

}  // namespace cashflow_client
