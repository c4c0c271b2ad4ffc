/*
 * Edits the asset query conditions held in a message that the caller passes in. The creation
 * message fills the controls, and the OK button writes their contents back into that same message;
 * Cancel has no handler here that writes anything. Department and place are held as base data rows
 * in dept_ and place_, which change through the picker buttons or when the user leaves the edit.
 */
#include "K8_Frame_ASSET_Condic_AssertCond.h"

#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8AssetCondFrame);

namespace {

constexpr uint32_t kDeptTable = 0x10202, kPlaceTable = 0x11401;

std::string TextAt(platform::TK8CacheItem* row, int16_t column) {
    if (!row) return {};
    auto f = row->FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// Returns 0 for no row, which SetCondToEdt in turn reads as no choice.
int32_t IDOf(platform::TK8CacheItem* row) {
    if (!row) return 0;
    auto f = row->FindFieldByColumnID(1);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

}  // namespace

TK8AssetCondFrame::TK8AssetCondFrame() {
    OkK8Button.ModalResult = 1;
    CancelK8Button.ModalResult = 2;
    OkK8Button.OnClick = [this](auto&) { GetCondFromEdt(); };
    Bt_BM.OnClick = [this](auto&) { SelectBaseData(kDeptTable, K8LabeledButtonEdit_BM, dept_); };
    Bt_Place.OnClick = [this](auto&) { SelectBaseData(kPlaceTable, K8LabeledButtonEdit_Place, place_); };
    K8LabeledButtonEdit_BM.OnExit = [this](auto&) { BaseDataExit(kDeptTable, K8LabeledButtonEdit_BM, dept_); };
    K8LabeledButtonEdit_Place.OnExit = [this](auto&) {
        BaseDataExit(kPlaceTable, K8LabeledButtonEdit_Place, place_);
    };
}

void TK8AssetCondFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8AssetCondFrame::OnMessage);
}

void TK8AssetCondFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("查询条件");
}

void TK8AssetCondFrame::OnMessage(platform::TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg) {
    if (e.Mode != 6) return;
    // The message is kept by address, so it must stay alive until OK has written the results into
    // it.
    msg_ = &msg;
    SetCondToEdt();
}

void TK8AssetCondFrame::SetCondToEdt() {
    const auto& d = msg_->Data;
    Edt_CardNo.SetText(d.Text1);
    Edt_CardName.SetText(d.Text2);
    Dt_BillFrom.SetDate(d.Value1);
    Dt_BillTo.SetDate(d.Value2);
    Dt_GetFrom.SetDate(d.Value3);
    Dt_GetTo.SetDate(d.Value4);
    platform::TK8UIContext& context = GetK8Context();
    dept_ = d.Int3 ? context.LookUpBaseData(kDeptTable, 1, platform::Variant(d.Int3)) : nullptr;
    K8LabeledButtonEdit_BM.SetText(TextAt(dept_, 8));
    place_ = d.Int4 ? context.LookUpBaseData(kPlaceTable, 1, platform::Variant(d.Int4)) : nullptr;
    K8LabeledButtonEdit_Place.SetText(TextAt(place_, 8));
}

void TK8AssetCondFrame::GetCondFromEdt() {
    if (!msg_) return;
    auto& d = msg_->Data;
    d.Text1 = Edt_CardNo.Text();
    d.Text2 = Edt_CardName.Text();
    // The IDs come from the chosen rows, not from the edit text, so typed text counts only once
    // BaseDataExit has resolved it to a row.
    d.Int3 = IDOf(dept_);
    d.Int4 = IDOf(place_);
    d.Value1 = Dt_BillFrom.Date();
    d.Value2 = Dt_BillTo.Date();
    d.Value3 = Dt_GetFrom.Date();
    d.Value4 = Dt_GetTo.Date();
}

// Opens the base data picker with the current text as the key for column 6. Anything but a
// confirmed pick leaves both the text and the chosen row as they were.
void TK8AssetCondFrame::SelectBaseData(uint32_t tableID, platform::TEdit& edit, platform::TK8CacheItem*& chosen) {
    if (tableID == 0) return;
    platform::TBaseDataQuerySingleDataFilterAtom pick(tableID);
    pick.Single.KeyColumn = 6;
    pick.Single.KeyValue = edit.Text();
    pick.Single.Option1 = 1;
    pick.Single.Option2 = 2;
    DoFilterObject(pick, 1);
    if (pick.ResultCode != platform::brConfirmed || !pick.CacheItem()) return;
    // Looks the picked ID up again so that chosen refers to the context's row, not to an item
    // reached through the local pick object.
    platform::TK8CacheItem* row = GetK8Context().LookUpBaseData(tableID, 1, platform::Variant(IDOf(pick.CacheItem())));
    chosen = row ? row : chosen;
    edit.SetText(TextAt(pick.CacheItem(), 6));
}

// Turns typed text into a row when the edit loses focus. Empty text clears the choice, and a match
// on column 6 replaces it and shows that row's column 8.
void TK8AssetCondFrame::BaseDataExit(uint32_t tableID, platform::TEdit& edit, platform::TK8CacheItem*& chosen) {
    const std::string text = platform::Trim(edit.Text());
    if (text.empty()) {
        chosen = nullptr;
        return;
    }
    // The edit normally shows column 8 while the lookup below searches column 6. Without this
    // return, merely passing through an unchanged edit could fail the lookup and lose the choice.
    if (chosen && text == TextAt(chosen, 8)) return;
    platform::TK8CacheItem* row = GetK8Context().LookUpBaseData(tableID, 6, platform::Variant(text));
    if (row) {
        chosen = row;
        edit.SetText(TextAt(row, 8));
    } else {
        // Unknown text clears the row and the edit together, so no condition is shown that would
        // not be stored.
        chosen = nullptr;
        edit.SetText("");
    }
}

}  // namespace assets_client
