/*
 * Runs the dialog that sets year, fund nature, subject and project of the balance query. The three
 * drop-downs are filled from base data tables with the row ID attached to each item, and OK copies
 * the IDs of the chosen items and the year into the query atom. The atom belongs to the base frame
 * and is fetched anew for each use; it can be absent, so its users test for null first.
 */
#include "K8_Frame_JZZF_SNJYCon.h"

#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

namespace {

constexpr uint32_t kZJXZTable = 0x1200C;
constexpr uint32_t kYSKMTable = 0x12002;
constexpr uint32_t kZFXMTable = 0x12018;

std::string CellTextOf(TK8CacheItem& row, int16_t columnID) {
    const int pos = row.IndexOfColumnID(columnID);
    return pos < 0 || row.IsNull(pos) ? std::string() : row.GetValue(pos).AsString();
}

int32_t CellInt(TK8CacheItem& row, int16_t columnID) {
    const int pos = row.IndexOfColumnID(columnID);
    return pos < 0 || row.IsNull(pos) ? 0 : row.GetValue(pos).AsInteger();
}

// Yields 0 both when nothing is selected and when the item carries no int32_t, so 0 in the
// condition means no choice.
int32_t SelectedID(const TComboBox& combo) {
    if (combo.ItemIndex() < 0) return 0;
    const std::any& object = combo.Items(combo.ItemIndex()).Object;
    const int32_t* id = std::any_cast<int32_t>(&object);
    return id ? *id : 0;
}

}  // namespace

TFrmSNJYCon::TFrmSNJYCon() {
    SetBounds(0, 0, 241, 206);
    for (TComboBox* c : {&ZJXZ_DM, &KMCode, &XMCode}) c->Style = csDropDown;
}

void TFrmSNJYCon::AddBaseDataValuesToCbb(TComboBox& combo, uint32_t tableID) {
    TBaseDataGetGivenDataFilterAtom atom(tableID);
    platform::DoFilterObject(atom, 1);
    combo.Clear();
    for (TK8CacheItem* row : atom.Rows()) {
        const std::string name = CellTextOf(*row, 8);
        // The match is on the name, not the code, so a fund nature under another name is left out.
        if (tableID == kZJXZTable && name != "一般预算" && name != "基金") continue;
        combo.AddItem(CellTextOf(*row, 6) + " " + name, CellInt(*row, 1));
    }
}

void TFrmSNJYCon::CustomizeFrame() {
    TK8AbsFixQAlysCondiBaseFrame::CustomizeFrame();
    AddBaseDataValuesToCbb(ZJXZ_DM, kZJXZTable);
    AddBaseDataValuesToCbb(KMCode, kYSKMTable);
    AddBaseDataValuesToCbb(XMCode, kZFXMTable);
}

void TFrmSNJYCon::SetCtlsEvent(bool active) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(active);
    TSNJYQueryAtom* condition = Condition();
    // Year 0 marks a condition not yet prepared. One that already has a year keeps both its year
    // and its unit, so earlier choices survive.
    if (active && condition && condition->Data.ND == 0) {
        TK8UIContext& context = GetK8Context();
        condition->SetOrgID(context.GetOrgRwID());
        condition->Data.ND = context.GetCurrYearByLoginDate();
    }
}

void TFrmSNJYCon::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    if (TSNJYQueryAtom* condition = Condition()) ND.SetValue(condition->Data.ND);
}

void TFrmSNJYCon::K8Button_OkClick() {
    TK8AbsFixQAlysCondiBaseFrame::K8Button_OkClick();
    TSNJYQueryAtom* condition = Condition();
    if (!condition) return;
    condition->Data.ND = ND.Value();
    condition->Data.ZJXZID = SelectedID(ZJXZ_DM);
    condition->Data.YSKMID = SelectedID(KMCode);
    condition->Data.ZFXMID = SelectedID(XMCode);
}

K8_REGISTER_FRAMES(TFrmSNJYCon);

}  // namespace treasury_client
