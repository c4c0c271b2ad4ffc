/*
 * Moves year, fund nature and batch between a query condition and the dialog's controls. The base
 * class handles year and fund nature through PrepareCommon, WriteCommon and ReadCommon, while the
 * suggestion table's dialog adds the batch. The lists are filled first, FillCtlsValue then selects
 * the condition's values in them, and OK runs FillCtlsValueBack before closing the dialog.
 */
#include "K8_Frame_JZZF_FWHFJYBCondi.h"
#include "K8_TBLB_JZZF.h"

#include "K8_Util_JZZFFilter.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

namespace {
}  // namespace

void SplitCodeName(const std::string& text, std::string& code, std::string& name) {
    const size_t p = text.find(' ');
    code = p == std::string::npos ? text : text.substr(0, p);
    name = p == std::string::npos ? std::string() : text.substr(p + 1);
}

int32_t ComboObject(const TComboBox& combo, int index) {
    // The range check lets callers pass ItemIndex() directly: with nothing selected, -1 yields 0.
    if (index < 0 || index >= combo.Count()) return 0;
    const int32_t* v = std::any_cast<int32_t>(&combo.Items(index).Object);
    return v ? *v : 0;
}

void SelectComboObject(TComboBox& combo, int32_t value) {
    for (int i = 0; i < combo.Count(); ++i)
        if (ComboObject(combo, i) == value) {
            combo.SetItemIndex(i);
            return;
        }
    combo.SetItemIndex(combo.Count() > 0 ? 0 : -1);
}

bool DoFilterYSPC(const TQELCacheItem& row) {
    const std::string name = const_cast<TQELCacheItem&>(row).FieldByName("StdName").AsString();
    return name == "一下" || name == "二下";
}

TFWHFQryCondiBase::TFWHFQryCondiBase() {
    lbND.SetBounds(20, 16, 90, 14);
    SpinEditYear.SetBounds(115, 12, 120, 20);
    lbZJXZ.SetBounds(20, 46, 90, 14);
    CBZJXZ.SetBounds(115, 42, 200, 20);
    CBZJXZ.Style = csDropDownList;
}

void TFWHFQryCondiBase::PrepareCommon() {
    TYSPCInfoFilter batch;
    DoFilterObject(batch, 1);
    fundYear_ = batch.Data.ZJND;
    AddBaseDataValuesToCbb(CBZJXZ, treasury_jobs::tbl_JC_ZJXZ, [](const TQELCacheItem& row) { return ZJXZFilter.DoFilterZJXZ(row); },
                           0);
    if (CBZJXZ.Count() > 0) {
        // Only the text of the first item is replaced. ReadCommon recognises the choice of all
        // fund natures by the object 0, not by this text.
        CBZJXZ.ItemList()[0].Text = "全部";
        CBZJXZ.SetItemIndex(0);
    }
}

void TFWHFQryCondiBase::FillBatches(TComboBox& combo) {
    AddBaseDataValuesToCbb(combo, treasury_jobs::tbl_JC_YSPC, DoFilterYSPC, 0);
    // The first item, which the fund-nature list turns into "全部", is dropped here, as the batch
    // has no such choice.
    if (combo.Count() > 0) combo.ItemList().erase(combo.ItemList().begin());
    combo.SetItemIndex(-1);
}

void TFWHFQryCondiBase::ReadCommon(int32_t& year, int32_t& zjxzID, std::string& zjxzName, std::string& zjxzCode) {
    const std::string text = Trim(SpinEditYear.Text());
    try {
        size_t used = 0;
        const int v = std::stoi(text, &used);
        // The number counts only if it uses up the whole text: "2024" is taken, while "2024年"
        // stops after four characters and leaves the year unchanged. An empty text makes stoi
        // throw, with the same result.
        if (used == text.size()) year = v;
    } catch (const std::exception&) {
        // a year that is no number leaves the condition's year
    }
    const int i = CBZJXZ.ItemIndex();
    zjxzID = ComboObject(CBZJXZ, i);
    if (zjxzID == 0) {
        zjxzName = "全部";
        zjxzCode.clear();
    } else {
        SplitCodeName(CBZJXZ.Text(), zjxzCode, zjxzName);
    }
    // The login unit is only a default; a unit already set in the filter is kept.
    if (GetFilter() && GetFilter()->OrgID() == 0) GetFilter()->SetOrgID(GetK8Context().GetOrgRwID());
}

void TFWHFQryCondiBase::WriteCommon(int32_t year, int32_t zjxzID) {
    SpinEditYear.SetValue(year);
    // A fund nature that is not in the list shows as the first item, and OK then stores that
    // item's ID in the condition.
    SelectComboObject(CBZJXZ, zjxzID);
}

void TFWHFQryCondiBase::K8Button_OkClick() {
    FillCtlsValueBack();
    SetModalResult(mrOk);
}

TFrmFWHFJYBCondi::TFrmFWHFJYBCondi() {
    SetBounds(0, 0, 423, 152);
    lbPC.SetBounds(20, 76, 90, 14);
    CBPC.SetBounds(115, 72, 200, 20);
    CBPC.Style = csDropDownList;
}

void TFrmFWHFJYBCondi::CustomizeFrame() {
    // Both lists must be filled before FillCtlsValue runs, since SelectComboObject can select
    // nothing in an empty list.
    PrepareCommon();
    FillBatches(CBPC);
    if (CBPC.Count() > 0) CBPC.SetItemIndex(0);
    TFWHFQryCondiBase::CustomizeFrame();
    SetCaption("范围划分建议表查询");
}

void TFrmFWHFJYBCondi::SetCtlsEvent(bool clear) {
    TFWHFQryCondiBase::SetCtlsEvent(clear);
    // A cleared condition gets the fund year only if its year is 0. FundYear() is itself 0 until
    // PrepareCommon has run.
    if (clear && Condition() && Condition()->Data.ND == 0) Condition()->Data.ND = FundYear();
}

void TFrmFWHFJYBCondi::FillCtlsValue() {
    TFWHFQryCondiBase::FillCtlsValue();
    auto* c = Condition();
    if (!c) return;
    WriteCommon(c->Data.ND, c->Data.ZJXZID);
    SelectComboObject(CBPC, c->Data.FWHFPCID);
}

void TFrmFWHFJYBCondi::FillCtlsValueBack() {
    auto* c = Condition();
    if (!c) return;
    ReadCommon(c->Data.ND, c->Data.ZJXZID, c->Data.ZJXZMC, c->Data.ZJXZDM);
    // Year and fund nature are already in the condition when a missing batch is reported.
    if (CBPC.ItemIndex() < 0) RaiseMsgToUI("批次不可为空。");
    c->Data.FWHFPCID = ComboObject(CBPC, CBPC.ItemIndex());
    // This dialog offers regular batches only, so an adjustment number left in the condition is
    // reset.
    c->Data.FWHFTZCount = 0;
    SplitCodeName(CBPC.Text(), c->Data.PCDM, c->Data.PCMC);
}

K8_REGISTER_FRAMES(TFrmFWHFJYBCondi);

}  // namespace treasury_client
