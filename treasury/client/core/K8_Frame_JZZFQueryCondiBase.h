// The base of the treasury's query-condition dialogs: the platform's
// condition screen with named condition schemes at its left. A scheme keeps
// a copy of the condition under a name; the user saves the dialog's
// condition as a new scheme ("另存为..."), over the chosen one ("保存(&S)"),
// picks one (its condition fills the dialog) or deletes it ("删除(D)").
//
// The schemes of all treasury condition dialogs are kept together in one
// application-option item (type 311, key "1905"); each dialog lists the
// schemes whose OwnerKey is its caption. A stored text that cannot be read
// is left as it is: the dialog warns once, works with an empty list and does
// not write the store when it closes.
//
// Also the two combo fillers of the condition dialogs (base-data rows,
// dictionary entries).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/analysis/fixqalys.h"
#include "platform/core/collection.h"
#include "platform/data/optstore.h"

namespace platform {
class TQELCacheItem;
}

namespace treasury_client {

// The option item that holds the schemes.
inline constexpr int32_t kSchemeOptionType = 311;
inline constexpr const char* kSchemeOptionKey = "1905";

class TJZZFFndCndiSchemeItem : public platform::TQELCollectionItem {
public:
    K8_CLASS(TJZZFFndCndiSchemeItem, 0x1322002b);
    std::string OwnerKey;                // caption of the dialog that saved it
    std::string SchemeName = "新建方案";
    std::unique_ptr<platform::TAbsFixFilterBase> Condition;  // nullptr: none (or its class is gone)

    // The item's part, OwnerKey, SchemeName, then the condition with its
    // class identifier and version.
    void SaveOrLoad(platform::TQELArchive& archive) override;
};

class TJZZFFndCndiScheme : public platform::TQELCollectionOf<TJZZFFndCndiSchemeItem> {
public:
    K8_CLASS(TJZZFFndCndiScheme, 0x1322002c);
    TJZZFFndCndiSchemeItem& GetItems(int index) const { return (*this)[index]; }
};

// Keeps a base-data row in a combo (true) or drops it.
using TBaseDataRowFilter = std::function<bool(const platform::TQELCacheItem& row)>;

// Fills combo from the rows of a base-data table (asked with the platform's
// base-data atom): an empty first item (object 0), then "code name" per row
// with the row identifier as object; rowFilter drops rows it rejects, flags
// with 2 drop the rows whose level (column 9) is above 0. The empty item is
// selected.
void AddBaseDataValuesToCbb(platform::TComboBox& combo, uint32_t tableID, const TBaseDataRowFilter& rowFilter,
                            uint32_t flags);
// Fills combo with the dictionary entries of a kind: an empty first item,
// then each entry's text with its identifier as object; the empty item is
// selected.
void AddEnumValuesToCbb(platform::TComboBox& combo, int32_t dictKind);

class TK8FrameJZZFQueryCondiBase : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_NOT_REGISTERED(TK8FrameJZZFQueryCondiBase, "the base of the condition dialogs, never opened itself");
    K8_CLASS(TK8FrameJZZFQueryCondiBase, 0x132200f0);
    TK8FrameJZZFQueryCondiBase();

    void InitFrame() override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // Copies the controls' values into the condition (nothing here); runs
    // before a scheme is saved.
    virtual void FillCtlsValueBack() {}

    void SaveAsActionExecute();
    void SaveActionExecute();
    void DeleteActionExecute();
    void ActionList1Update();
    void SchemeK8ListBoxClick();

    TJZZFFndCndiScheme& Schemes() { return *schemes_; }
    // Whether the stored schemes could not be read (they are then kept untouched).
    bool StoreUnreadable() const { return unreadable_; }
    // The scheme a list entry shows; nullptr outside the list.
    TJZZFFndCndiSchemeItem* SchemeOfEntry(int index) const;

    platform::TK8Panel plScheme{this, "plScheme"};
    platform::TListBox SchemeK8ListBox{&plScheme, "SchemeK8ListBox"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction SaveAsAction{&ActionList1, "SaveAsAction", "另存为..."};
    platform::TAction SaveAction{&ActionList1, "SaveAction", "保存(&S)"};
    platform::TAction DeleteAction{&ActionList1, "DeleteAction", "删除(D)"};
    platform::TK8Button BtnSaveAs{&plScheme, "BtnSaveAs", "另存方案"};
    platform::TK8Button BtnSave{&plScheme, "BtnSave", "保存(&S)"};
    platform::TK8Button BtnDelete{&plScheme, "BtnDelete", "删除方案"};

private:
    void LoadSchemes();
    void ListSchemes();

    std::unique_ptr<TJZZFFndCndiScheme> schemes_;
    platform::TQELAppOptInfoItem optItem_;
    bool unreadable_ = false;
};

}  // namespace treasury_client
