// The base-data maintenance screens: the list of a table's rows with its
// structure tree (TFrmComplexSupply) and the page on which one row is edited
// (TFrmDetailsFormBase, TFrmDetailsComplexBase). Modules derive from them
// and override the hooks; both work as they are for any base-data table:
//
//     platform::TBaseDataMaintainAtom atom{0x12014, 0x13220038};   // table, detail frame (0: generic)
//     platform::GetFrameMgr().ShowFrame(nullptr, nullptr, platform::TFrmComplexSupply::K8ClassID, &atom);
//
// The list shows the rows in code order under the tree's selected node;
// "新增" makes a new row (InitNewItemBeforeEdit), "修改" edits the current
// one, each in the detail frame opened modally with the row as its input;
// "删除" asks and deletes through the base-data service; "刷新" reloads.
// The detail frame binds its edits to columns (BaseDataBindColumnSet): the
// row's values go into them when it opens; "保存" writes them back and runs
// SaveData (CheckDataValid, CheckNameDuplicate, then the save request),
// closing with OK when it answers true.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/basedataatoms.h"
#include "platform/screens/frames.h"
#include "platform/screens/navatoms.h"

namespace platform {

class TQELDBTableLabel;
class TBaseDataTreeViewProcessUtil;

// The input of a detail frame: the row edited (owned by the list).
class TBaseDataEditAtom : public TQELFilterAtom {
public:
    K8_CLASS(TBaseDataEditAtom, 0x11720007);
    TK8CacheItem* Row = nullptr;
    bool IsNew = false;
    class TFrmComplexSupply* Supply = nullptr;
};

// The check a new base-data row of the detail screens passes before it is
// saved: the base-data model of its table, when the table has one (the bill
// designer installs it). False refuses the save; the check has told the
// person why. It may fill columns of the row (a unit's GUIDs).
using TBaseDataRowCheck = std::function<bool(TK8CacheItem& row)>;
void SetBaseDataRowCheck(TBaseDataRowCheck check);

class TFrmDetailsFormBase : public TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmDetailsFormBase, 0x11720020);
    TFrmDetailsFormBase();

    TPanel plClient{this, "plClient"};
    TPanel plButtons{this, "plButtons"};
    TButton btnSave{&plButtons, "btnSave", "保存"};
    TButton btnCancel{&plButtons, "btnCancel", "取消"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;

    // The row edited and its table (nullptr before the row arrived).
    TK8CacheItem* CurrentItem() const { return row_; }
    const TQELDBTableLabel* TableLabel() const;
    bool IsNewItem() const { return isNew_; }
    TFrmComplexSupply* Supply() const { return supply_; }

    // Binds a control that holds a value to a column of the row.
    void BaseDataBindColumnSet(TControl& control, int16_t columnID, uint32_t flags = 0);
    // The same, the control showing the display column's text as its
    // caption (a reference shown by name, kept by code).
    void BaseDataBindColumnSet(TControl& control, int16_t columnID, int16_t displayColumnID, uint32_t flags);
    // The column a control is bound to (-1 when none) and its display column (0 when none).
    int16_t BoundColumnOf(const TControl& control) const;
    int16_t BoundDisplayColumnOf(const TControl& control) const;
    // Bound controls in binding order.
    std::vector<TControl*> BoundControls() const;
    // Row -> controls / controls -> row.
    void LoadItemToControls();
    void StoreControlsToItem();
    // Whether the table keeps an enabled state (StartFlag, 12) / remarks (Remark, 18):
    // it has the column and the settings "UseStartFlag.0x<table ID>" /
    // "UseRemark.0x<table ID>" do not say no.
    bool UsesEnabledState() const;
    bool UsesRemark() const;

    // Whether the page was changed since the row was last loaded.
    bool Modified = false;

    // A bound control's value was changed (not while the row is loaded into
    // the controls): the platform's handling marks the page modified. A
    // frame that overrides it and does not call it keeps such changes from
    // that handling. Edits, amount, date and combo boxes report through
    // their OnChange, check boxes through OnClick; a handler the frame sets
    // before binding still runs first, one set after binding replaces the
    // report.
    virtual void FieldValueChanged(TControl& control, int16_t columnID);

    // Hooks.
    // The row loaded into the controls again (base: LoadItemToControls and
    // Modified cleared); a frame with steps of its own calls it when it has
    // customised itself.
    virtual void ReloadData();
    // Prepares the row for the save (base: the controls stored into it).
    virtual void InitItemBeforeSave();
    virtual bool CheckDataValid();      // code and name filled, the code as the code structure wants
    // The code's length is that of a level of the list's code structure and
    // its parent level's code is in the list (no structure: any code).
    bool CheckCodeStructure();
    // The level of a row whose page shows no level, from its code; answers
    // a parent that becomes a category by it.
    TK8CacheItem* DeriveLevel();
    virtual bool CheckNameDuplicate();  // no other row of the list with the same name
    virtual bool ValidItemBeforeSave() { return true; }
    virtual int GetFrameHeight() const { return 300; }
    virtual std::string FrameDescription() const;
    // Stores the controls, checks, and saves the row with the request
    // (a job of the base-data service); answers whether it was saved.
    virtual bool SaveData(IQELRequest& request);
    // A request to the base-data service, then SaveData(request).
    virtual bool SaveData();

private:
    struct Binding {
        TControl* Control;
        int16_t ColumnID;
        uint32_t Flags;
        int16_t DisplayColumnID = 0;
    };
    void LoadBinding(const Binding& b);
    void WatchBinding(TControl& control, int16_t columnID);
    std::vector<Binding> bindings_;
    int loading_ = 0;
    TK8CacheItem* row_ = nullptr;
    bool isNew_ = false;
    TFrmComplexSupply* supply_ = nullptr;
};

// The detail frame with its page: without bindings of its own it binds an
// edit to every column but the row identifier.
class TFrmDetailsComplexBase : public TFrmDetailsFormBase {
public:
    K8_CLASS(TFrmDetailsComplexBase, 0x11720021);
    ~TFrmDetailsComplexBase() override;
    TPageControl pcDetails{&plClient, "pcDetails"};
    TTabSheet& tsBase;
    TFrmDetailsComplexBase();
    void CustomizeFrame() override;

protected:
    // Whether CustomizeFrame binds every column (a derived frame that binds
    // its own answers false).
    virtual bool AutoBindColumns() const { return true; }
};

class TFrmComplexSupply : public TK8ClientBaseFrame {
public:
    K8_CLASS(TFrmComplexSupply, 0x11720022);
    TFrmComplexSupply();

    TTreeView tvStruct{this, "tvStruct"};
    TK8GridView gvList{this, "gvList"};
    TActionList alSupply{this, "alSupply"};
    TAction actAdd{&alSupply, "actAdd", "新增"};
    TAction actEdit{&alSupply, "actEdit", "修改"};
    TAction actDelete{&alSupply, "actDelete", "删除"};
    TAction actRefresh{&alSupply, "actRefresh", "刷新"};

    void CreateNotify(TQELBase* object, int code) override;
    void CustomizeFrame() override;

    uint32_t TableID() const { return tableID_; }
    void SetTableID(uint32_t tableID, uint32_t detailFrameID = 0);
    const TQELDBTableLabel& TableLabel() const;
    // The rows listed (the provider's, under the selected node).
    const std::vector<TK8CacheItem*>& ListedRows() const { return listed_; }
    TK8CacheItem* CurrentRow() const;
    // Code of the current organisation, as BuildStructTree remembered it.
    std::string CurOrgCode;
    // The list's mode: 0 maintenance, 1 picking a row.
    int ListMode = 0;
    // Whether disabled rows (StartFlag false) are listed while picking.
    bool ShowDisabled = false;

    // Hooks.
    // Fills the structure tree (base: one node per first-level row).
    virtual void BuildStructTree();
    // Fills a new row before it is edited.
    virtual void InitNewItemBeforeEdit(TQELCacheItemVisitor& row) { (void)row; }
    virtual uint32_t DetailFrameID() const;
    // The rows under the selected node (base: the provider's rows whose
    // code begins with the node's code text).
    virtual void BuildListRows(std::vector<TK8CacheItem*>& rows);
    // Drops rows from the list before the grid shows it (base: none).
    virtual void FilterListBeforeFill(std::vector<TK8CacheItem*>& rows) { (void)rows; }
    virtual void RefreshData();
    // Shows rows in the grid as the list (FilterListBeforeFill first).
    void FillGridWith(std::vector<TK8CacheItem*> rows);
    virtual void ActAddItemExecute();
    void ActEditItemExecute();
    void ActDeleteItemExecute();

protected:
    void FillGrid();

private:
    void EditRow(TK8CacheItem& row, bool isNew);
    uint32_t tableID_ = 0;
    uint32_t detailID_ = 0;
    std::vector<TK8CacheItem*> listed_;
};

// The list a module supplies for its table: the structure tree read level
// by level from the rows' parents (GetUseParentTreeUtil) and the list under
// a selected row with or without that row (GetListIncludeSelf). The tree's
// first node stands for the whole table.
class TFrmAddiSupply : public TFrmComplexSupply {
public:
    K8_CLASS(TFrmAddiSupply, 0x11720023);
    TFrmAddiSupply();
    ~TFrmAddiSupply() override;

    // Hooks.
    virtual bool GetListIncludeSelf() const { return false; }
    virtual bool GetUseParentTreeUtil() const { return false; }

    // The row of the tree's selected node (nullptr for the first node or none).
    TK8CacheItem* SelectedTreeRow() const;

    void BuildStructTree() override;
    void BuildListRows(std::vector<TK8CacheItem*>& rows) override;

private:
    std::unique_ptr<TBaseDataTreeViewProcessUtil> treeUtil_;
};

// The list screen a table's maintenance opens: the one a module registered
// for it (a TFrmAddiSupply of its own), else TFrmComplexSupply.
void RegisterBaseDataListFrame(uint32_t tableID, uint32_t listFrameID);
uint32_t BaseDataListFrameOf(uint32_t tableID);

}  // namespace platform
