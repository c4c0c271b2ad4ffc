// Actions of a bill model: items defined in order by DefineActionData (or
// a promulgator's DefineActions), handlers bound per action ID, update
// (mode 1) and execute (mode 2).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class TBizModel;

// Standard action IDs the designer handles.
enum TBillActionID : int {
    baAdd = 1025, baModify = 1026, baDelete = 1027, baSave = 1028, baPrint = 1029, baAudit = 1030,
    baRedo = 1031, baUndo = 1032, baCopy = 1033, baPaste = 1034, baAddRow = 1035, baInsertRow = 1036,
    baDeleteRow = 1037, baFirst = 1038, baPrior = 1039, baNext = 1040, baLast = 1041, baLocate = 1042,
    baRefresh = 1043, baClose = 1044, baDraftSave = 1046, baDraftLoad = 1047, baAttachments = 1050,
    baEntryNotes = 1051,
    baPreview = 1052, baPrintSetup = 1053, baLiquidate = 1054,  // our own numbers for the inserted items
};

// Style of an item: 0 button, 1 check, 2 drop-down, 3 separator.
enum TActionItemStyle : int { aisButton = 0, aisCheck = 1, aisDropDown = 2, aisSeparator = 3 };

// What an action handler reads and sets.
struct TQELUIActionInfo {
    int ActionID = 0;
    bool Enabled = true;
    bool Checked = false;
    std::string Caption;
    int ImageIndex = -1;
    std::string TriggerCaption;  // caption of the tool button that triggered it
};

class TActionCollectionItem {
public:
    int ActionID = 0;
    std::string Caption;
    int ImageIndex = -1;
    std::string ShortCut;
    bool Visible = true;
    int Style = aisButton;
    int Group = 0;
    bool Enabled = true;
    bool Checked = false;
    std::string Category;  // promulgator actions
    std::function<void(TActionCollectionItem&)> OnExecute;  // promulgator actions
    std::function<void(TActionCollectionItem&)> OnUpdate;
};

// Collects the items of DefineActionData, in order.
class TActionItemDefiner {
public:
    explicit TActionItemDefiner(std::vector<std::unique_ptr<TActionCollectionItem>>& items) : items_(&items) {}
    TActionCollectionItem& AddItem(int actionID, std::string caption, int imageIndex = -1, std::string shortCut = {},
                                   bool visible = true, int style = aisButton, int group = 0);
    TActionCollectionItem& AddSeparator(int group = 0);
    // The platform's print items (n 2: print and preview; 3: also print setup).
    void RegPrintActionData(int n);
    // The platform's liquidation item.
    void RegLiquidateActionData(int n);
    // The designer's standard toolbar: add, modify, delete, save, print,
    // rows, undo/redo, copy/paste, drafts, navigation, refresh, close (with
    // separators).
    void AddStandardActions();

private:
    std::vector<std::unique_ptr<TActionCollectionItem>>* items_;
};

// A promulgator: defines actions for a model through a definer.
class TActPromulgator {
public:
    virtual ~TActPromulgator() = default;
    TBizModel* Model() const { return model_; }
    void SetModel(TBizModel* model) { model_ = model; }
    // The platform's actions first, then the promulgator's own.
    virtual void DefineActions(TActionItemDefiner& definer) { (void)definer; }
    // Caption of the tool button that triggered the running action.
    std::string TriggerCaption;

private:
    TBizModel* model_ = nullptr;
};

}  // namespace platform
