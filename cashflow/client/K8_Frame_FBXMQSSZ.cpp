/*
 * Lets the user browse supplementary items in a tree and keep the fetch rules of the selected one.
 * TreeChanged turns the selected node into current_, loading its rule list into rules_ on the
 * first visit, and ShowRules writes that list to the grid and has FillFormula word it. The grid
 * carries rule identifiers rather than pointers, so CurrentRule goes from the focused row back to
 * a rule through FindByRowID. The edit dialog works on the same list by reference and calls
 * ShowRules on the frame after a successful Save.
 */
#include "K8_Frame_FBXMQSSZ.h"

#include "K8_FBXMQSSZ_Edit.h"
#include "K8_XJLLUI_Common.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/bizatoms.h"
#include "platform/screens/msgbox.h"

namespace cashflow_client {

K8_REGISTER_FRAMES(TK8_FBXMQSSZ_Frame);

TK8_FBXMQSSZ_Frame::TK8_FBXMQSSZ_Frame() {
    ActAdd.SetShortCut("Ctrl+A");
    ActModify.SetShortCut("Ctrl+M");
    ActDelete.SetShortCut("Ctrl+D");
    ActExit.SetShortCut("Ctrl+Q");
    ActAdd.OnExecute = [this](platform::TComponent&) {
        // The dialog takes the rule list by reference, so it cannot be opened while a kind node is
        // selected and current_ is null.
        if (current_) CallFBXMQSSZEdit(false, this, nullptr, *current_);
    };
    ActAdd.OnUpdate = [this](platform::TComponent&) { ActAdd.SetEnabled(current_ != nullptr); };
    ActModify.OnExecute = [this](platform::TComponent&) {
        if (TMinorItem2KM* rule = CurrentRule()) CallFBXMQSSZEdit(true, this, rule, *current_);
    };
    ActDelete.OnExecute = [this](platform::TComponent&) { DeleteRule(); };
    // The action is captured by value; a reference would point at the loop variable, which is gone
    // when the handler runs.
    for (platform::TAction* action : {&ActModify, &ActDelete})
        action->OnUpdate = [this, action](platform::TComponent&) { action->SetEnabled(CurrentRule() != nullptr); };
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    // A double click on the head or on the blank row does nothing, because the handler of
    // ActModify asks CurrentRule first.
    RuleGrid.OnDblClick = [this](platform::TComponent&) { ActModify.Execute(); };
    RuleGrid.ReadOnly = true;
    FormulaMemo.ReadOnly = true;
    ItemTree.ReadOnly = true;
    ItemTree.OnChange = [this](platform::TTreeView&, platform::TTreeNode* node) { TreeChanged(node); };
}

TK8_FBXMQSSZ_Frame::~TK8_FBXMQSSZ_Frame() = default;

void TK8_FBXMQSSZ_Frame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    // The tree is filled before the grid is set up, but a node is selected only at the end, when
    // the columns that TreeChanged writes to exist.
    CreateTree();
    RuleGrid.SetColCount(int(FBXMQSSZ_Heads.size()));
    RuleGrid.SetRowCount(2);
    RuleGrid.SetFixedRows(1);
    RuleGrid.SetFixedCols(0);
    for (size_t c = 0; c < FBXMQSSZ_Heads.size(); ++c) {
        RuleGrid.SetCells(int(c), 0, FBXMQSSZ_Heads[c]);
        RuleGrid.Columns(int(c)).Width = FBXMQSSZ_HeadWidths[c];
    }
    RuleGrid.Columns(3).Alignment = platform::taCenter;
    RuleGrid.Columns(4).Alignment = platform::taCenter;
    platform::TTreeNode* first = ItemTree.GetFirstNode();
    // Prefers the first item of the first kind, so rules are on view at once. A kind without items
    // is selected itself, which leads to the cleared state in TreeChanged.
    if (first && first->Count() > 0) {
        first->Expand(false);
        ItemTree.SetSelected(first->GetFirstChild());
    } else if (first) {
        ItemTree.SetSelected(first);
    }
}

void TK8_FBXMQSSZ_Frame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("附表项目取数设置");
}

void TK8_FBXMQSSZ_Frame::CreateTree() {
    ItemTree.Clear();
    for (const auto& kind : platform::K8_XJLL_Type_Extra) {
        platform::TTreeNode& top = ItemTree.AddChild(nullptr, kind.Name, 0);
        top.ImageIndex = 8;
        top.SelectedIndex = 7;
        platform::TBaseDataGetGivenDataFilterAtom atom(platform::tbl_CashFlowItem);
        const int code = kind.Code;
        // The filter keeps the items whose XMKind equals the kind's code, so each top node
        // receives its own items.
        atom.SetUserDynamicFilter([code](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
            return row.FieldByName("XMKind").AsInteger() == code;
        });
        DoFilterObject(atom, 1);
        for (platform::TK8CacheItem* row : atom.Rows()) {
            platform::TTreeNode& node = ItemTree.AddChild(
                &top, row->FieldByName("StdCode").AsString() + "\t" + row->FieldByName("StdName").AsString(),
                row->FieldByName("RwID").AsInteger());
            node.ImageIndex = node.SelectedIndex = 9;
        }
    }
}

void TK8_FBXMQSSZ_Frame::TreeChanged(platform::TTreeNode* node) {
    current_ = nullptr;
    itemName_.clear();
    // The level is tested before the cast, so a kind node or a null node gives 0 and takes the
    // clearing branch.
    const int itemID = node && node->Level() > 0 ? std::any_cast<int>(node->Data) : 0;
    if (!itemID) {
        RuleGrid.ClearCells();
        RuleGrid.SetRowCount(2);
        for (size_t c = 0; c < FBXMQSSZ_Heads.size(); ++c) RuleGrid.SetCells(int(c), 0, FBXMQSSZ_Heads[c]);
        FormulaLabel.SetCaption("");
        FormulaMemo.SetText("");
        return;
    }
    // The reference is to the map's own slot, so the list created here stays in rules_ and later
    // visits to the item skip the loading. current_ merely points at it; the map remains the
    // owner.
    auto& rules = rules_[itemID];
    if (!rules) {
        rules = std::make_unique<TMinorItem2KMs>();
        rules->SetK8EnvObject(this, &GetK8Context());
        rules->FBXJXMID = itemID;
        rules->LoadData();
    }
    current_ = rules.get();
    // For a node text of "A01", a tab and "Name", the item name becomes "Name"; a text without a
    // tab is used whole.
    const size_t tab = node->Text.find('\t');
    itemName_ = tab == std::string::npos ? node->Text : node->Text.substr(tab + 1);
    ShowRules();
}

void TK8_FBXMQSSZ_Frame::ShowRules() {
    if (!current_) return;
    RuleGrid.ClearCells();
    // The head texts are written again because clearing the cells takes row 0 with it.
    for (size_t c = 0; c < FBXMQSSZ_Heads.size(); ++c) RuleGrid.SetCells(int(c), 0, FBXMQSSZ_Heads[c]);
    // One head row plus at least one body row: no rules give 2 rows, three rules give 4.
    RuleGrid.SetRowCount(std::max(current_->GetCount(), 1) + 1);
    for (int i = 0; i < current_->GetCount(); ++i) {
        TMinorItem2KM& rule = current_->GetItem(i);
        RuleGrid.SetCells(1, i + 1, rule.StdCode);
        RuleGrid.SetCells(2, i + 1, rule.StdName);
        RuleGrid.SetCells(3, i + 1, MinorItemGainDireName[size_t(rule.GetNumDire())]);
        RuleGrid.SetCells(4, i + 1, MinorItemGainTypeName[size_t(rule.GetGainType())]);
        // Column 5 is the link back to the rule: CurrentRule parses this number. Moving the column
        // means changing both places.
        RuleGrid.SetCells(5, i + 1, std::to_string(rule.RwID));
    }
    FillFormula();
    RuleGrid.FocusCell(1, 1);
}

void TK8_FBXMQSSZ_Frame::FillFormula() {
    const int count = current_ ? current_->GetCount() : 0;
    // An item without rules is worded as equal to 0.
    if (count == 0) {
        FormulaLabel.SetCaption("\t公式描述：");
        FormulaMemo.SetText("\t" + itemName_ + "＝0");
        return;
    }
    FormulaLabel.SetCaption("\t这" + std::to_string(count) + "条取数公式描述如下：");
    std::string text = "\t" + itemName_ + "＝";
    for (int i = 0; i < count; ++i) {
        TMinorItem2KM& rule = current_->GetItem(i);
        text += std::string("\n\t\t") + MinorItemGainDireName[size_t(rule.GetNumDire())] + rule.StdName + "的" +
                MinorItemGainTypeName[size_t(rule.GetGainType())];
    }
    FormulaMemo.SetText(text);
}

TMinorItem2KM* TK8_FBXMQSSZ_Frame::CurrentRule() const {
    const int row = RuleGrid.Row();
    if (!current_ || row < 1 || row >= RuleGrid.RowCount()) return nullptr;
    int rwID = 0;
    // The blank row of an empty list holds no number here, so it yields no rule.
    if (!platform::TryStrToInt(RuleGrid.Cells(5, row), rwID)) return nullptr;
    return current_->FindByRowID(rwID);
}

void TK8_FBXMQSSZ_Frame::DeleteRule() {
    TMinorItem2KM* rule = CurrentRule();
    if (!rule || !platform::K8MsgAsk("确定要删除所选择的取数设置项吗？", false)) return;
    // Delete takes an index, so the rule is looked up by address. The loop is left right after the
    // deletion, since the pointer must not be used once the rule is gone.
    for (int i = 0; i < current_->GetCount(); ++i)
        if (&current_->GetItem(i) == rule) {
            if (current_->Delete(i)) ShowRules();
            return;
        }
}

// ---- the edit dialog

TFBXMQSSZEditForm::TFBXMQSSZEditForm(bool modify, TK8_FBXMQSSZ_Frame* frame, TMinorItem2KM* rule, TMinorItem2KMs& rules)
    : TForm(nullptr, "FBXMQSSZEditForm", "附表项目取数设置"), modify_(modify), frame_(frame), rule_(rule), rules_(rules) {
    BorderStyle = bsDialog;
    if (frame) Color = frame->Color;
    KMCodeEdit.ReadOnly = true;
    KMNameEdit.ReadOnly = true;
    DFKMCodeEdit.ReadOnly = true;
    DFKMNameEdit.ReadOnly = true;
    DireComboBox.Style = platform::csDropDownList;
    TypeComboBox.Style = platform::csDropDownList;
    for (const char* name : MinorItemGainDireName) DireComboBox.AddItem(name);
    for (const char* name : MinorItemGainTypeName) TypeComboBox.AddItem(name);
    // In modify mode the dialog starts from the rule's stored values; a positive JZOrient is entry
    // 0 of the direction list and anything else entry 1. When adding, both lists start at entry 0
    // and the accounts stay empty.
    if (modify && rule) {
        account_ = {rule->KMID, rule->StdCode, rule->StdName};
        counter_ = {rule->DFKMID, rule->DFKMCode, rule->DFKMName};
        DireComboBox.SetItemIndex(rule->JZOrient > 0 ? 0 : 1);
        TypeComboBox.SetItemIndex(int(rule->GetGainType()));
    } else {
        DireComboBox.SetItemIndex(0);
        TypeComboBox.SetItemIndex(0);
    }
    KMCodeEdit.SetText(account_.Code);
    KMNameEdit.SetText(account_.Name);
    DFKMCodeEdit.SetText(counter_.Code);
    DFKMNameEdit.SetText(counter_.Name);
    KMCodeEdit.OnButtonClick = [this](platform::TComponent&) {
        const TXJLLChosenRow row = ChooseXJLLBaseRow(platform::tbl_Account, frame_);
        // An ID of 0 means nothing was chosen, and the previous account stays.
        if (!row.ID) return;
        account_ = row;
        KMCodeEdit.SetText(row.Code);
        KMNameEdit.SetText(row.Name);
    };
    DFKMCodeEdit.OnButtonClick = [this](platform::TComponent&) {
        const TXJLLChosenRow row = ChooseXJLLBaseRow(platform::tbl_Account, frame_);
        if (!row.ID) return;
        counter_ = row;
        DFKMCodeEdit.SetText(row.Code);
        DFKMNameEdit.SetText(row.Name);
    };
    TypeComboBox.OnChange = [this](platform::TComponent&) { UpdateCounterAccount(); };
    OkButton.OnClick = [this](platform::TComponent&) { OkClick(); };
    CancelButton.ModalResult = 2;
    UpdateCounterAccount();
}

void TFBXMQSSZEditForm::UpdateCounterAccount() {
    // A counter account belongs to the types mtSYDebit and mtSYCredit alone; for other types its
    // two fields are disabled and OkClick does not ask for it.
    const bool counter = TypeComboBox.ItemIndex() == mtSYDebit || TypeComboBox.ItemIndex() == mtSYCredit;
    DFKMCodeEdit.SetEnabled(counter);
    DFKMNameEdit.SetEnabled(counter);
}

void TFBXMQSSZEditForm::OkClick() {
    if (!account_.ID) {
        platform::K8MsgHint("请选择科目。");
        return;
    }
    const int type = TypeComboBox.ItemIndex();
    if (type == mtSYDebit || type == mtSYCredit) {
        if (!counter_.ID) {
            platform::K8MsgHint("请选择对方科目。");
            return;
        }
        // The two accounts are compared by code. On a match just the counter account is emptied,
        // so the user can pick another without entering the rest again.
        if (counter_.Code == account_.Code) {
            platform::K8MsgHint("对方科目不能和项目的取数科目一样。");
            counter_ = {};
            DFKMCodeEdit.SetText("");
            DFKMNameEdit.SetText("");
            return;
        }
    }
    // A stored change closes the dialog, whereas after adding it stays open for the next rule.
    if (Save() && modify_) SetModalResult(1);
}

bool TFBXMQSSZEditForm::Save() {
    // A list without a selection reports a negative index, which is raised to 0 before it is used
    // on the value table.
    const int type = std::max(TypeComboBox.ItemIndex(), 0);
    const char typeChar = MinorItemGainTypeValue[size_t(type)];
    const TMinorItem2KM* same = rules_.FindByContent(account_.ID, typeChar);
    // Account and type together must be unique within the item. When modifying, finding the edited
    // rule itself is no conflict, so changing just its direction passes.
    if (same && (!modify_ || same != rule_)) {
        platform::K8MsgHint(account_.Name + "的" + MinorItemGainTypeName[size_t(type)] + "与当前附表项目已存在对应关系。");
        return false;
    }
    const auto fill = [&](TMinorItem2KM& rule) {
        rule.KMID = account_.ID;
        rule.StdCode = account_.Code;
        rule.StdName = account_.Name;
        rule.JZOrient = MinorItemGainDireValue[size_t(std::max(DireComboBox.ItemIndex(), 0))];
        rule.PriceType = typeChar;
        if (type == mtSYDebit || type == mtSYCredit) {
            rule.DFKMID = counter_.ID;
            rule.DFKMCode = counter_.Code;
            rule.DFKMName = counter_.Name;
        }
    };
    if (modify_) {
        // The rule keeps its values when the change cannot be stored.
        TMinorItem2KM before = *rule_;
        fill(*rule_);
        bool stored = false;
        try {
            stored = rules_.Modify(*rule_);
        } catch (...) {
            *rule_ = before;
            throw;
        }
        if (!stored) {
            *rule_ = before;
            return false;
        }
    } else {
        auto rule = std::make_unique<TMinorItem2KM>(&rules_);
        fill(*rule);
        // The new rule is handed over to the list. If it is refused, the entered values stay in
        // the dialog.
        if (!rules_.Add(std::move(rule))) return false;
        account_ = counter_ = {};
        // The elements of a braced list in a range loop must share one type, hence the casts to
        // the base edit.
        for (platform::TEdit* edit : {static_cast<platform::TEdit*>(&KMCodeEdit), &KMNameEdit,
                                      static_cast<platform::TEdit*>(&DFKMCodeEdit), &DFKMNameEdit})
            edit->SetText("");
    }
    if (frame_) frame_->ShowRules();
    return true;
}

void CallFBXMQSSZEdit(bool modify, TK8_FBXMQSSZ_Frame* frame, TMinorItem2KM* rule, TMinorItem2KMs& rules) {
    TFBXMQSSZEditForm form(modify, frame, rule, rules);
    form.ShowModal();
}

}  // namespace cashflow_client
