// The account cash-flow settings (现金流量表-科目信息设置): the accounts in a
// tree and a grid, and the editor of an account's cash-flow attribute, its
// debit, credit and special balance items and its remark, saved account by
// account and optionally passed down to the sub-accounts; the check report
// of incomplete settings, print preview and export.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "K8_Base_XJLL.h"
#include "platform/core/collection.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"

namespace platform {
class TK8CacheItem;
class TBaseDataGetGivenDataFilterAtom;
}  // namespace platform

namespace cashflow_client {

class TK8_Xjllset_Frame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Xjllset_Frame, 0x11e20020);
    int GetHelpContext() const { return 7030200; }
    TK8_Xjllset_Frame();
    ~TK8_Xjllset_Frame() override;

    uint32_t GetDefaultSvcID() const override { return platform::cashflow_jobs::XJLLServiceID; }
    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    platform::TActionList ActionList{this, "ActionList"};
    platform::TAction ActCheck{&ActionList, "ActCheck", "检测"};
    platform::TAction ActPreview{&ActionList, "ActPreview", "预览"};
    platform::TAction ActExport{&ActionList, "ActExport", "导出"};
    platform::TAction ActShowTree{&ActionList, "ActShowTree", "显示"};
    platform::TAction ActExit{&ActionList, "ActExit", "退出"};
    platform::TAction ActSave{&ActionList, "ActSave", "保存"};
    platform::TAction ActCancel{&ActionList, "ActCancel", "取消"};

    platform::TPanel TreePanel{this, "TreePanel", "科目树"};
    platform::TTreeView K8TreeView1{&TreePanel, "K8TreeView1"};
    platform::TButton TreeCloseButton{&TreePanel, "TreeCloseButton", "×"};
    platform::TLabel CountLabel{this, "lbCount"};
    platform::TK8GridView K8GridView1{this, "K8GridView1"};
    platform::TLabel CodeLabel{this, "lbCode", "科目编号"};
    platform::TEdit EdtCode{this, "EdtCode"};
    platform::TLabel NameLabel{this, "lbName", "科目名称"};
    platform::TEdit EdtName{this, "EdtName"};
    platform::TLabel XJSXLabel{this, "lbXJSX", "现金流量属性"};
    platform::TComboBox CbbXJSX{this, "CbbXJSX"};
    platform::TLabel JFXMLabel{this, "lbJFXM", "借方流向项目"};
    platform::TButtonEdit BueJFXM{this, "BueJFXM"};
    platform::TLabel DFXMLabel{this, "lbDFXM", "贷方流向项目"};
    platform::TButtonEdit BueDFXM{this, "BueDFXM"};
    platform::TLabel TSXMLabel{this, "lbTSXM", "特殊余额项目"};
    platform::TButtonEdit BueTSXM{this, "BueTSXM"};
    platform::TLabel RemarkLabel{this, "lbRemark", "备注:"};
    platform::TEdit EdtRemark{this, "EdtRemark"};
    platform::TCheckBox K8CheckBox1{this, "K8CheckBox1", "把属性传递到下级科目"};
    platform::TButton SaveButton{this, "SaveButton", "保存"};
    platform::TButton CancelButton{this, "CancelButton", "取消"};
    platform::TSaveDialog SaveDialog;

    // The loaded accounts (empty when the load failed).
    const platform::TQELCollection& Accounts() const { return accounts_; }
    // The check report's lines.
    std::vector<std::string> CheckXjllReprot() const;

private:
    struct TItemValue {
        int ID = 0;
        std::string Code;
    };
    void LoadAccounts();
    void CreateKMTree();
    void AddChildren(platform::TTreeNode& parent, const platform::TK8CacheItem& account);
    void TreeChanged(platform::TTreeNode* node);
    void FillGrid(platform::TTreeNode* node);
    void AfterSelectCell(int row);
    void LoadEditor(int row);
    void AttributeChanged();
    void ChooseItem(platform::TButtonEdit& edit, bool extra);
    void SetItem(platform::TButtonEdit& edit, int id);
    void Save();
    void Preview();
    void Export();
    void ShowTree(bool show);
    platform::TK8CacheItem* AccountOfRow(int row) const;
    platform::TK8CacheItem* AccountByRwID(int rwID) const;
    // "|" + the ObjIDs of the account's ancestors and its own + "|".
    std::string AncestorPath(const platform::TK8CacheItem& account) const;
    std::string ItemName(int id) const;

    platform::TQELCollection accounts_;
    std::vector<std::string> paths_;  // AncestorPath of each account, in list order
    std::unique_ptr<platform::TBaseDataGetGivenDataFilterAtom> items_;  // the cash-flow items (JC_XJXM)
    std::map<platform::TButtonEdit*, TItemValue> itemValues_;
    bool loading_ = false;
};

}  // namespace cashflow_client
