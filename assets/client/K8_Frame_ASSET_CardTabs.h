// The card workplace ("卡片信息总界面"): an asset type tree above the list
// of the type's cards on the left, one page per tab of the type on the right
// (each hosting a show-bill frame), a toolbar driving the bill of the
// visible page, and the tab property editor.
//
// The frames never call each other: they talk through TK8AssetTabsFilter
// broadcasts. Mode 0 goes up to the hosting frame (the main frame, or the
// tab property editor for its own type tree), mode 3 down to everything the
// main frame hosts, mode 4 from the page tabs to their show-bill frames, and
// mode 6 is the message a frame is created with. Every handler ignores the
// messages it sent itself.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "K8_Util_ASSERT_Filter.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/sql/recordset.h"

namespace assets_client {

inline constexpr platform::ClassID AssetTabPropFrameID = 0x12630040;
inline constexpr platform::ClassID AssetCardsFrameID = 0x12630042;
inline constexpr platform::ClassID AssetTypesFrameID = 0x12630043;
inline constexpr platform::ClassID AssetPageTabsFrameID = 0x12630044;
inline constexpr platform::ClassID AssetShowBillFrameID = 0x12630045;

// Whether frame is embedded (at any depth) in host.
bool FrameHosts(const platform::TQELClientBaseFrame& host, const platform::TQELBase* frame);

// ---- the main frame ------------------------------------------------------------------------

class TK8_Frame_AssetCardTabs : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetCardTabs, 0x12630041);
    TK8_Frame_AssetCardTabs();
    ~TK8_Frame_AssetCardTabs() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void CustomizeFrame() override;

    void SetAllActionState();
    void ValueChanged(platform::TAction& action);
    void SetCtlsEvent(bool attach);
    bool Modified() const { return modified_; }

    platform::TToolBar ToolBar{this, "K8ToolBar1"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction& AddAction;
    platform::TAction& ModifyAction;
    platform::TAction& DelAction;
    platform::TAction& ConfirmAction;
    platform::TAction& CardAction;
    platform::TAction& SaveAction;
    platform::TAction& PrintAction;
    platform::TAction& TabSetAction;
    platform::TAction& ExitAction;
    platform::TPanel LeftK8Panel{this, "LeftK8Panel"};
    platform::TPanel AssetTypesK8Panel{&LeftK8Panel, "AssetTypesK8Panel"};
    platform::TSplitter LeftSplitter{&LeftK8Panel, "Splitter2"};
    platform::TPanel CardsK8Panel{&LeftK8Panel, "CardsK8Panel"};
    platform::TSplitter Splitter{this, "Splitter1"};
    platform::TPanel PageTabsK8Panel{this, "PageTabsK8Panel"};

private:
    void FilterTabs(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    // Sends a notification down (mode 3) with a message of its own; answers it.
    assets_jobs::TNotifyType Send(assets_jobs::TK8AssetTabsFilter& msg, assets_jobs::TNotifyType what);

    std::unique_ptr<assets_jobs::TK8AssetTabsFilter> creation_;
    bool modified_ = false;
};

// ---- the asset type tree ------------------------------------------------------------------------

class TK8_Frame_AssetTypes : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetTypes, AssetTypesFrameID);
    TK8_Frame_AssetTypes();
    ~TK8_Frame_AssetTypes() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override { startType_ = 0; }
    void CustomizeFrame() override;

    int32_t StartType() const { return startType_; }
    // "code=RwID" per loaded node; a node's Data is its position + 1.
    const std::vector<std::string>& Entries() const { return entries_; }

    platform::TGroupBox K8GroupBox1{this, "K8GroupBox1", "资产类别"};
    platform::TTreeView TypesTree{&K8GroupBox1, "AssetTypesK8TreeView"};

private:
    void FilterTabs(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    void LoadRows(const std::string& where, platform::TTreeNode* parent);
    void LoadChildren(platform::TTreeNode& node);
    void Announce();
    void Attach(bool attach);
    bool attached_ = false;
    bool hooked_ = false;
    std::string CodeOf(const platform::TTreeNode& node) const;
    int32_t IDOf(const platform::TTreeNode& node) const;

    int32_t startType_ = 0;
    std::vector<std::string> entries_;
};

// ---- the card list --------------------------------------------------------------------------------

class TK8_Frame_AssetCards : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetCards, AssetCardsFrameID);
    TK8_Frame_AssetCards();
    ~TK8_Frame_AssetCards() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    const std::vector<std::string>& Entries() const { return entries_; }
    platform::TGroupBox K8GroupBox1{this, "K8GroupBox1", "卡片列表："};
    platform::TTreeView CardsTree{&K8GroupBox1, "CardsK8TreeView"};

private:
    void FilterTabs(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    void Reload();
    void Announce();
    void Attach(bool attach);
    bool attached_ = false;
    bool hooked_ = false;

    int32_t typeID_ = 0;
    std::string typeCode_;
    std::vector<std::string> entries_;
};

// ---- the page tabs -----------------------------------------------------------------------------------

class TK8_Frame_AssetPageTabs : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetPageTabs, AssetPageTabsFrameID);
    TK8_Frame_AssetPageTabs();
    ~TK8_Frame_AssetPageTabs() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;

    void SetTabs(const assets_jobs::TK8AssetTabsFilter& msg);
    void SetCard(int32_t cardID, const std::string& code, const std::string& name);
    void ShowBill();
    int32_t EffectiveTabType() const { return tabType_; }
    int32_t CurrentCard() const { return cardID_; }

    platform::TPageControl PageTabs{this, "PageTabsK8PageControl"};

private:
    void FilterTabs(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    void CopyCurrent(assets_jobs::TK8AssetTabsFilter& msg) const;
    bool ActivePageHoldsFrame() const;
    void Attach(bool attach);
    bool attached_ = false;
    bool hooked_ = false;

    std::unique_ptr<TK8TabOperator> tabs_;
    int32_t typeID_ = -1;
    std::string typeCode_, typeName_;
    bool typeHasChildren_ = false;
    int32_t cardID_ = -1;
    std::string cardCode_, cardName_;
    int32_t tabType_ = -1;
    bool pagesBuilt_ = false;
};

// ---- the tab property editor ---------------------------------------------------------------------------

class TK8_Frame_AssetTabProp : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_AssetTabProp, AssetTabPropFrameID);
    TK8_Frame_AssetTabProp();
    ~TK8_Frame_AssetTabProp() override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    void FrameCloseQuery(bool& canClose) override;

    TK8TabOperator& Operator() { return *tabs_; }
    TK8Tabs* CurrentTabs() const { return curTabs_; }
    bool Modified() const { return modified_; }

    void AddActionExecute();
    void DelActionExecute();
    void SaveActionExecute();
    void TabsK8ListBoxClick();
    void BillsCheckListBoxClickCheck(int index);
    void ActionList1Update();

    platform::TPanel AssetTypeK8Panel{this, "AssetTypeK8Panel"};
    platform::TGroupBox NavGroup{this, "K8GroupBox_Nav", "导航面板："};
    platform::TCheckBox IsRegK8CheckBox{this, "IsRegK8CheckBox", "注册到面板"};
    platform::TEdit PNameK8Edit{&NavGroup, "PNameK8Edit"};
    platform::TEdit PGNNameK8Edit{&NavGroup, "PGNNameK8Edit"};
    platform::TSpinEdit PIndexK8SpinEdit{&NavGroup, "PIndexK8SpinEdit"};
    platform::TSpinEdit PGroupK8SpinEdit{&NavGroup, "PGroupK8SpinEdit"};
    platform::TToolBar ToolBar{this, "K8ToolBar1"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction& AddAction;
    platform::TAction& ModifyAction;
    platform::TAction& DelAction;
    platform::TAction& SaveAction;
    platform::TAction& CloseAction;
    platform::TEdit TitleK8Edit{this, "TitleK8Edit"};
    platform::TCheckBox IsDetailK8CheckBox{this, "IsDetailK8CheckBox", "显示表格数据"};
    platform::TListBox TabsK8ListBox{this, "TabsK8ListBox"};
    platform::TCheckListBox BillsCheckListBox{this, "BillsCheckListBox"};

private:
    void FilterTabs(platform::TQELFilterEvent& e, assets_jobs::TK8AssetTabsFilter& msg);
    void ShowTabs(TK8Tabs* tabs);
    void ShowTab(TK8Tab* tab);
    void ShowSet();
    void Attach(bool attach);
    bool attached_ = false;
    bool hooked_ = false;

    std::unique_ptr<TK8TabOperator> tabs_;
    std::unique_ptr<assets_jobs::TK8AssetTabsFilter> creation_;
    int32_t typeID_ = 0;
    std::string typeCode_;
    TK8Tabs* curTabs_ = nullptr;
    TK8Tab* curTab_ = nullptr;
    platform::IQELRecordSet formats_;
    int checked_ = -1;
    bool modified_ = false;
    bool storeOnFinal_ = true;
};

}  // namespace assets_client
