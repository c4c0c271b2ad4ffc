/*
 * Edits the card conditions of a data package in place. FilterDataPack takes the package from the
 * filter event and Load copies its fields into the controls; from then on a change in a condition
 * control runs Changed, which writes the whole set of controls back and reports the package
 * modified. The flag loading_ keeps the changes Load itself makes out of that path. InitFrame has
 * to run before the first Load, because the code conditions are reached through refs_, which it
 * fills.
 */
#include "exchange/K8_Frame_ASSET_DataPack_SetCardCond.h"

#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_ASSERT_UI.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/datetime.h"
#include "platform/data/reflabel.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8DataPackAssrtCardFrame);

// A code condition: the base table its code is chosen from, the row chosen
// and the edit it is bound to.
struct TK8DataPackAssrtCardFrame::TCodeRef {
    std::unique_ptr<platform::TK8RefTableLabel> Label;
    // Built on Label's table label and bound to its reference item, so it is declared after Label
    // and is therefore destroyed before it.
    std::unique_ptr<platform::TK8CtrlColumnSets> Sets;
    // Points to an edit that is a member of the frame; not owned.
    platform::TButtonEdit* Edit = nullptr;
};

namespace {
// The base tables of the code conditions: catalogue, asset type, storage place, department.
constexpr uint32_t kCodeTables[4] = {0x11413, 0x11400, 0x11401, 0x10202};
}  // namespace

TK8DataPackAssrtCardFrame::TK8DataPackAssrtCardFrame() {
    // The place, department and type conditions are hidden but not switched off: Load still fills
    // them and Changed still writes them back, so codes stored in the package survive an edit made
    // here.
    PlaceLabel.SetVisible(false);
    PlaceK8ButtonEdit.SetVisible(false);
    BMLabel.SetVisible(false);
    BMK8ButtonEdit.SetVisible(false);
    TypeLabel.SetVisible(false);
    AssertTypeK8ButtonEdit.SetVisible(false);
    GetSelfAndSubDataK8CheckBox.SetVisible(false);
    CardTypeK8ComboBox.Style = platform::csDropDownList;
    const auto changed = [this](platform::TComponent&) { Changed(); };
    BeginK8DatePickEdit.OnChange = changed;
    EndK8DatePickEdit.OnChange = changed;
    CardTypeK8ComboBox.OnChange = changed;
    IgnorBlobK8CheckBox.OnClick = changed;
    DealCatalogCheckBox.OnClick = changed;
    GetSelfAndSubDataK8CheckBox.OnClick = changed;
    IsUseBillDateCheckBox.OnClick = [this](platform::TComponent&) {
        const bool on = IsUseBillDateCheckBox.Checked();
        BeginK8DatePickEdit.SetEnabled(on);
        EndK8DatePickEdit.SetEnabled(on);
        Changed();
    };
}

// Handlers and bindings are cut while the edits and the reference items both still exist; refs_ is
// destroyed before the edits, which are declared ahead of it.
TK8DataPackAssrtCardFrame::~TK8DataPackAssrtCardFrame() {
    for (auto& ref : refs_) {
        ref->Edit->OnChange = nullptr;
        if (ref->Sets) ref->Sets->Bind(nullptr, nullptr);
    }
}

void TK8DataPackAssrtCardFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8DataPackAssrtCardFrame::FilterDataPack);
}

void TK8DataPackAssrtCardFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    platform::TButtonEdit* edits[4] = {&CatalogK8ButtonEdit, &AssertTypeK8ButtonEdit, &PlaceK8ButtonEdit,
                                       &BMK8ButtonEdit};
    for (int i = 0; i < 4; ++i) {
        auto ref = std::make_unique<TCodeRef>();
        ref->Edit = edits[i];
        // Without a table label for the base table, Label and Sets stay null, and Load and Changed
        // treat the edit as plain text holding the code.
        if (platform::TableLabelOfID(kCodeTables[i])) {
            ref->Label = std::make_unique<platform::TK8RefTableLabel>(kCodeTables[i]);
            ref->Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, ref->Label->Label());
            // Item 1 is the single reference item of each label; Load fills the same item and
            // Changed reads it back under the same number.
            ref->Sets->Bind(nullptr, &ref->Label->AddOrGetRefItem(1));
            ref->Sets->BindColumnSet(*edits[i], platform::ricCode, 255, platform::cloRefLookup | platform::cloCategories,
                                     platform::ricName);
        }
        edits[i]->OnChange = [this](platform::TComponent&) { Changed(); };
        refs_.push_back(std::move(ref));
    }
}

// The index follows the order of edits in InitFrame and of kCodeTables; all three have to be
// changed together. Null without a package, so callers check package_ first.
std::string* TK8DataPackAssrtCardFrame::CodeField(int index) const {
    if (!package_) return nullptr;
    auto& d = package_->Data;
    switch (index) {
    case 0: return &d.CatalogCode;
    case 1: return &d.TypeCode;
    case 2: return &d.PlaceCode;
    default: return &d.BMCode;
    }
}

void TK8DataPackAssrtCardFrame::FilterDataPack(platform::TQELFilterEvent& e, platform::TDataPackFilterAtom& msg) {
    if (e.Mode != 6) return;
    // A package of another class gives null: the controls keep what they showed, and Changed then
    // does nothing.
    package_ = dynamic_cast<assets_jobs::TK8AssertDataPackage*>(msg.Package);
    if (package_) Load();
}

// Requires package_. Setting a control can fire its change handler, and with loading_ unset
// Changed would overwrite the package with half-loaded controls.
void TK8DataPackAssrtCardFrame::Load() {
    loading_ = true;
    const auto& d = package_->Data;
    auto& ctx = GetK8Context();
    // Card types: "全部", then the card bill types.
    CardTypeK8ComboBox.Clear();
    cardTypes_.clear();
    CardTypeK8ComboBox.AddItem("全部");
    cardTypes_.push_back(0);
    std::vector<std::pair<std::string, std::unique_ptr<TEnumItem>>> types;
    GetCardTypes(ctx, types);
    int chosen = 0;
    for (auto& [name, item] : types) {
        // Count() before AddItem is the index this item is about to get. A tag that matches no
        // type leaves index 0, "全部".
        if (!d.BillTag.empty() && std::to_string(item->ID) == d.BillTag) chosen = CardTypeK8ComboBox.Count();
        CardTypeK8ComboBox.AddItem(name);
        cardTypes_.push_back(item->ID);
    }
    CardTypeK8ComboBox.SetItemIndex(chosen);
    // Flags, and the option of mode 2 in the place of "处理分类代码".
    IgnorBlobK8CheckBox.SetChecked(d.IgnoreBlob);
    DealCatalogCheckBox.SetChecked(d.DealCatalog);
    GetSelfAndSubDataK8CheckBox.SetChecked(package_->OnlySelfAndSub);
    const bool receiving = package_->GetMode() == 2;
    DealCatalogCheckBox.SetVisible(!receiving);
    GetSelfAndSubDataK8CheckBox.SetVisible(receiving);
    // Dates: a stored date, else today; "启用日期" when either is stored.
    const auto dateOf = [](const std::string& text) {
        platform::TDateTime date{};
        return !text.empty() && platform::TryStrToDate(text, date) ? date : platform::Date();
    };
    BeginK8DatePickEdit.SetDate(dateOf(d.BillDateFrom));
    EndK8DatePickEdit.SetDate(dateOf(d.BillDateTo));
    const bool dates = !d.BillDateFrom.empty() || !d.BillDateTo.empty();
    IsUseBillDateCheckBox.SetChecked(dates);
    BeginK8DatePickEdit.SetEnabled(dates);
    EndK8DatePickEdit.SetEnabled(dates);
    // Codes: the stored code's row, shown with its name.
    for (size_t i = 0; i < refs_.size(); ++i) {
        TCodeRef& ref = *refs_[i];
        const std::string code = *CodeField(int(i));
        if (!ref.Label) {
            ref.Edit->SetText(code);
            continue;
        }
        platform::TK8CacheItem& item = ref.Label->AddOrGetRefItem(1);
        // Clears the row first, so that a package without a code does not show the one loaded
        // before it.
        platform::TK8RefTableLabel::ClearRefItem(item);
        if (!code.empty()) {
            const auto* base = platform::TableLabelOfID(kCodeTables[i]);
            // When several rows share the code, the one with the lowest RwID is taken.
            const platform::Variant id = ctx.OpenValue(
                std::string("select min(RwID) from ") + base->TableName() + " where StdCode = ?", {platform::Variant(code)});
            // A code the table does not know is still put into the code column, so that it is
            // shown and Changed writes it back instead of losing it.
            if (id.IsNull() || !ref.Label->LocateRefItem(item, id.AsInteger()))
                item.FieldByColumnID(platform::ricCode).SetAsString(code);
        }
        ref.Sets->LoadBoundControls();
    }
    loading_ = false;
}

void TK8DataPackAssrtCardFrame::Changed() {
    if (loading_ || !package_) return;
    auto& d = package_->Data;
    if (IsUseBillDateCheckBox.Checked()) {
        d.BillDateFrom = platform::DateToStr(BeginK8DatePickEdit.Date());
        d.BillDateTo = platform::DateToStr(EndK8DatePickEdit.Date());
    } else {
        d.BillDateFrom.clear();
        d.BillDateTo.clear();
    }
    const int type = CardTypeK8ComboBox.ItemIndex();
    // Index 0 ("全部") and -1 (nothing selected) both store an empty tag; index 2 stores the decimal
    // text of cardTypes_[2].
    d.BillTag = type > 0 && size_t(type) < cardTypes_.size() ? std::to_string(cardTypes_[size_t(type)]) : std::string();
    d.IgnoreBlob = IgnorBlobK8CheckBox.Checked();
    d.DealCatalog = DealCatalogCheckBox.Checked();
    package_->OnlySelfAndSub = GetSelfAndSubDataK8CheckBox.Checked();
    for (size_t i = 0; i < refs_.size(); ++i) {
        TCodeRef& ref = *refs_[i];
        // With a label the code comes from the item's code column, because the edit's text may
        // show the name as well.
        platform::TK8CacheItem* item = ref.Label ? ref.Label->FindRefItem(1) : nullptr;
        *CodeField(int(i)) = item ? item->FieldByColumnID(platform::ricCode).AsString() : ref.Edit->Text();
    }
    package_->DoModified();
}

}  // namespace assets_client
