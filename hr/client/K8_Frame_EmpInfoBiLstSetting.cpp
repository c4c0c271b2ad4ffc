/*
 * Lets two list views exchange rows and writes the right-hand one back into a bill list on OK. The
 * filter call hands over the list, fills both views from the personnel service and sorts each bill
 * into one of them by whether the list already holds it. From then on the actions work on the
 * views alone, and the list is first changed when OK runs. Each row carries its bill number in the
 * item's data, and that number travels with the row through each move or swap.
 */
#include "K8_Frame_EmpInfoBiLstSetting.h"

#include <any>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/errors.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/remote/request.h"

namespace hr_client {

// Walks the registered models and joins the ids of those that belong to the personnel service and
// inherit from the base class, leaving out the base class itself. Ids 3 and 7 give "(3,7)", ready
// to stand after an SQL IN; without a match the brackets are left off too, so callers can test for
// empty.
std::string HrBillModelNumbers(platform::ClassID baseModelClass) {
    std::string numbers;
    for (const auto& model : platform::GetAllModel())
        if (model.DefaultSvcID == platform::hr_jobs::HrServiceID && model.ClassIDValue != baseModelClass &&
            platform::ModelRegistry().InheritsFrom(model.ClassIDValue, baseModelClass))
            numbers += (numbers.empty() ? "" : ",") + std::to_string(model.ModelId);
    return numbers.empty() ? std::string() : "(" + numbers + ")";
}

namespace {

// any_cast matches the exact type and throws std::bad_any_cast otherwise, so the number has to be
// stored as int32_t, as FilterBillList does.
int32_t BillNumberOf(const platform::TListViewItem& item) { return std::any_cast<int32_t>(item.Data); }

}  // namespace

TEmpInfoBiLstSettingFrame::TEmpInfoBiLstSettingFrame() {
    SetCaption("设置");
    AvailList.SetCaption("可选项");
    SelectedList.SetCaption("已选项");
    RightMoveAction.OnExecute = [this](platform::TComponent&) { Move(AvailList, SelectedList, false); };
    AllRightMoveAction.OnExecute = [this](platform::TComponent&) { Move(AvailList, SelectedList, true); };
    LeftMoveAction.OnExecute = [this](platform::TComponent&) { Move(SelectedList, AvailList, false); };
    AllLeftMoveAction.OnExecute = [this](platform::TComponent&) { Move(SelectedList, AvailList, true); };
    AvailList.OnDblClick = [this](platform::TComponent&) { Move(AvailList, SelectedList, false); };
    SelectedList.OnDblClick = [this](platform::TComponent&) { Move(SelectedList, AvailList, false); };
    // Exchanges the selected row with its neighbour and lets the selection follow it. With three
    // rows and row 2 selected, step 1 gives j = 3 and nothing happens; step -1 swaps rows 2 and 1
    // and selects row 1.
    auto swap = [this](int step) {
        const int i = SelectedList.ItemIndex();
        const int j = i + step;
        if (i < 0 || j < 0 || j >= int(SelectedList.Items.size())) return;
        std::swap(SelectedList.Items[size_t(i)], SelectedList.Items[size_t(j)]);
        SelectedList.SetItemIndex(j);
    };
    UpMoveAction.OnExecute = [swap](platform::TComponent&) { swap(-1); };
    DownMoveAction.OnExecute = [swap](platform::TComponent&) { swap(1); };
    AllRightMoveAction.OnUpdate = [this](platform::TComponent&) { AllRightMoveAction.SetEnabled(!AvailList.Items.empty()); };
    AllLeftMoveAction.OnUpdate = [this](platform::TComponent&) { AllLeftMoveAction.SetEnabled(!SelectedList.Items.empty()); };
    RightMoveAction.OnUpdate = [this](platform::TComponent&) { RightMoveAction.SetEnabled(AvailList.ItemIndex() >= 0); };
    LeftMoveAction.OnUpdate = [this](platform::TComponent&) { LeftMoveAction.SetEnabled(SelectedList.ItemIndex() >= 0); };
    UpMoveAction.OnUpdate = [this](platform::TComponent&) { UpMoveAction.SetEnabled(SelectedList.ItemIndex() > 0); };
    DownMoveAction.OnUpdate = [this](platform::TComponent&) {
        const int i = SelectedList.ItemIndex();
        DownMoveAction.SetEnabled(i >= 0 && i + 1 < int(SelectedList.Items.size()));
    };
    OkAction.OnExecute = [this](platform::TComponent&) {
        // Without a list handed over by the filter there is nothing to write to, and OK just
        // closes.
        if (list_) {
            list_->Clear();
            for (const auto& item : SelectedList.Items) list_->AddBill(item.Caption, BillNumberOf(item));
        }
        SetModalResult(1);
    };
    CancelAction.OnExecute = [this](platform::TComponent&) { SetModalResult(2); };
}

void TEmpInfoBiLstSettingFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TEmpInfoBiLstSettingFrame::FilterBillList);
}

void TEmpInfoBiLstSettingFrame::FilterBillList(platform::TQELFilterEvent& e, THrBillItemsBase& list) {
    if (e.Mode != 6) return;
    // The pointer is kept until OK, so the caller's list must outlive the dialog.
    list_ = &list;
    AvailList.Clear();
    SelectedList.Clear();
    const std::string numbers = HrBillModelNumbers(list.ListKind().BaseModelClass);
    if (numbers.empty()) return;
    platform::hr_jobs::TGetEmplInfoBillList call;
    call.BillModels = numbers;
    const auto sets = platform::SimpleCall(call, 0, platform::hr_jobs::HrServiceID, {}, {0, 1, 3});
    if (sets.empty() || !sets[0]) return;
    const auto& rs = sets[0];
    for (rs->First(); !rs->Eof(); rs->Next()) {
        const int32_t number = rs->FieldByName("RwID").AsInteger();
        auto& target = list.FindItemByBillId(number) >= 0 ? SelectedList : AvailList;
        target.AddItem(rs->FieldByName("BillName").AsString(), {}, number);
    }
}

void TEmpInfoBiLstSettingFrame::Move(platform::TListView& from, platform::TListView& to, bool all) {
    if (all) {
        // Appending the whole range keeps the rows in their order, behind those already there.
        to.Items.insert(to.Items.end(), from.Items.begin(), from.Items.end());
        from.Clear();
        return;
    }
    const int i = from.ItemIndex();
    if (i < 0) return;
    to.Items.push_back(from.Items[size_t(i)]);
    from.Items.erase(from.Items.begin() + i);
    // The selection stays at the same position so that repeated clicks move row after row. Taking
    // row 4 of five leaves four rows and selects row 3; taking the last remaining row gives -1.
    from.SetItemIndex(from.Items.empty() ? -1 : std::min(i, int(from.Items.size()) - 1));
}

K8_REGISTER_FRAMES(TEmpInfoBiLstSettingFrame);

}  // namespace hr_client
