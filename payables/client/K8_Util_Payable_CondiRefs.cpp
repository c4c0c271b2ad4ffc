#include "K8_Util_Payable_CondiRefs.h"

#include "platform/billdesign/billdata.h"

namespace payables_client {

TPybCondiRefs::TPybCondiRefs() = default;

TPybCondiRefs::~TPybCondiRefs() { Free(); }

void TPybCondiRefs::Bind(std::initializer_list<std::pair<uint32_t, platform::TButtonEdit*>> edits) {
    Free();
    for (const auto& [table, edit] : edits) {
        TRef& r = refs_.emplace_back();
        r.Label = std::make_unique<platform::TK8RefTableLabel>(table);
        r.Sets = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, r.Label->Label());
        r.Sets->Bind(nullptr, &r.Label->AddOrGetRefItem(1));
        r.Sets->BindColumnSet(*edit, platform::ricCode, 255, platform::cloRefLookup, platform::ricName);
    }
}

void TPybCondiRefs::Free() {
    for (auto& r : refs_)
        if (r.Sets) r.Sets->Bind(nullptr, nullptr);
    refs_.clear();
}

int32_t TPybCondiRefs::RefID(int index) const {
    if (index < 0 || index >= int(refs_.size())) return 0;
    platform::TK8CacheItem* item = refs_[index].Label->FindRefItem(1);
    if (!item) return 0;
    auto id = item->FieldByColumnID(platform::ricRwID);
    return id.IsNull() ? 0 : id.AsInteger();
}

std::string TPybCondiRefs::RefText(int index, int16_t column) const {
    if (RefID(index) == 0) return {};
    return refs_[index].Label->FindRefItem(1)->FieldByColumnID(column).AsString();
}

void TPybCondiRefs::SetRef(int index, int32_t rowID) {
    if (index < 0 || index >= int(refs_.size())) return;
    auto& label = *refs_[index].Label;
    platform::TK8CacheItem& item = label.AddOrGetRefItem(1);
    if (rowID == 0 || !label.LocateRefItem(item, rowID)) platform::TK8RefTableLabel::ClearRefItem(item);
}

void TPybCondiRefs::SetStored(int index, int32_t rowID, const std::string& code, const std::string& name) {
    if (index < 0 || index >= int(refs_.size())) return;
    platform::TK8CacheItem& item = refs_[index].Label->AddOrGetRefItem(1);
    platform::TK8RefTableLabel::ClearRefItem(item);
    if (rowID == 0) return;
    item.FieldByColumnID(platform::ricRwID).SetAsInteger(rowID);
    item.FieldByColumnID(platform::ricCode).SetAsString(code);
    item.FieldByColumnID(platform::ricName).SetAsString(name);
}

void TPybCondiRefs::LoadControls() {
    for (auto& r : refs_)
        if (r.Sets) r.Sets->LoadBoundControls();
}

}  // namespace payables_client
