/*
 * Fills the detail query's condition from the dialog and back. The batch combo carries two kinds
 * of choice in one integer: a positive id for a batch, a negative number for an adjustment of the
 * year. FillCtlsValue and FillCtlsValueBack translate between that integer and the condition's
 * batch fields, so the sign rule has to stay the same in both and in RefreshPCByND. The subjects
 * take another path: a confirmed pick goes straight into the condition, and FillCtlsValueBack
 * doesn't touch them.
 */
#include "K8_Frame_JZZF_FWHFMXQryCnd.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

namespace {
constexpr uint32_t tbl_JC_YSKM = 0x12002;
}

TFrmFWHFMXQryCnd::TFrmFWHFMXQryCnd() {
    SetBounds(0, 0, 423, 186);
    lbPC.SetBounds(20, 76, 90, 14);
    CBPC.SetBounds(115, 72, 200, 20);
    CBPC.Style = csDropDownList;
    lbKM.SetBounds(20, 106, 90, 14);
    BtnEdtYSKM.SetBounds(115, 102, 180, 20);
    BtnEdtYSKM.ReadOnly = true;
    BtnEdtYSKMButton.SetBounds(296, 102, 20, 20);
    BtnEdtYSKMButton.OnClick = [this](TComponent&) { BeforeQueryRefData(); };
}

void TFrmFWHFMXQryCnd::CustomizeFrame() {
    PrepareCommon();
    TFWHFQryCondiBase::CustomizeFrame();
    SetCaption("范围划分建议表查询");
}

void TFrmFWHFMXQryCnd::SetCtlsEvent(bool clear) {
    TFWHFQryCondiBase::SetCtlsEvent(clear);
    if (clear) {
        SpinEditYear.OnChange = nullptr;
        // A year of 0 counts as not set and takes FundYear(); a year already in the condition is
        // kept.
        if (Condition() && Condition()->Data.ND == 0) Condition()->Data.ND = FundYear();
    } else {
        SpinEditYear.OnChange = [this](TComponent&) { SpinEditYearChange(); };
    }
}

void TFrmFWHFMXQryCnd::SpinEditYearChange() { RefreshPCByND(); }

void TFrmFWHFMXQryCnd::RefreshPCByND() {
    const int year = SpinEditYear.Value();
    if (year <= 0) return;
    FillBatches(CBPC);
    // The nvl turns the missing maximum of a year without rows into 0, so the loop below adds no
    // adjustment.
    const int n = GetK8Context()
                      .OpenValue("Select nvl(Max(fwhftzcount),0) from jzzf_fwhfmx where nd = " + std::to_string(year))
                      .AsInteger();
    // With n = 2 this adds objects -1 and -2; the negative sign is what FillCtlsValueBack tests to
    // recognise an adjustment.
    for (int k = 1; k <= n; ++k) CBPC.AddItem("第" + std::to_string(k) + "次调整", int32_t(-k));
}

bool TFrmFWHFMXQryCnd::DoFilterKMItem(TK8CacheItem& row) { return row.FieldByName("StartFlag").AsBoolean(); }

std::string TFrmFWHFMXQryCnd::SubjectText(const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) {
        TK8CacheItem* row = GetK8Context().LookUpBaseData(tbl_JC_YSKM, 1, Variant(id));
        if (!row) continue;
        if (!text.empty()) text += ",";
        text += "'" + row->FieldByName("StdName").AsString() + "'";
    }
    return text.empty() ? "全选" : text;
}

void TFrmFWHFMXQryCnd::FillCtlsValue() {
    TFWHFQryCondiBase::FillCtlsValue();
    auto* c = Condition();
    if (!c) return;
    WriteCommon(c->Data.ND, c->Data.ZJXZID);
    // The adjustments depend on the year, so the list is rebuilt for the condition's year before
    // an entry is selected in it.
    RefreshPCByND();
    // An adjustment is stored as batch "二下" with a count above 0: count 2 selects object -2. With
    // count 0 the plain batch is selected by its id.
    if (c->Data.PCMC == "二下" && c->Data.FWHFTZCount > 0)
        SelectComboObject(CBPC, -c->Data.FWHFTZCount);
    else
        SelectComboObject(CBPC, c->Data.FWHFPCID);
    BtnEdtYSKM.SetText(SubjectText(c->Data.KMIDList));
}

void TFrmFWHFMXQryCnd::FillCtlsValueBack() {
    auto* c = Condition();
    if (!c) return;
    ReadCommon(c->Data.ND, c->Data.ZJXZID, c->Data.ZJXZMC, c->Data.ZJXZDM);
    if (CBPC.ItemIndex() < 0) RaiseMsgToUI("批次不可为空。");
    const int32_t object = ComboObject(CBPC, CBPC.ItemIndex());
    if (object < 0) {
        // An adjustment has no batch id of its own in the combo, so id, name and code are read
        // from the "二下" row; object -3 then gives FWHFTZCount 3.
        auto rs = GetK8Context().OpenRecordSet("Select RwID,StdName,StdCode From jc_yspc where stdname = '二下'");
        if (rs->Eof()) RaiseMsgToUI(Format("查找批次[%s]基础数据出现错误", {std::string("二下")}));
        c->Data.FWHFPCID = rs->FieldByName("RwID").AsInteger();
        c->Data.PCMC = rs->FieldByName("StdName").AsString();
        c->Data.PCDM = rs->FieldByName("StdCode").AsString();
        c->Data.FWHFTZCount = -object;
    } else {
        c->Data.FWHFPCID = object;
        SplitCodeName(CBPC.Text(), c->Data.PCDM, c->Data.PCMC);
        // The count is reset, or an adjustment chosen earlier would be selected again by
        // FillCtlsValue.
        c->Data.FWHFTZCount = 0;
    }
}

void TFrmFWHFMXQryCnd::BeforeQueryRefData() {
    auto* c = Condition();
    if (!c) return;
    TBaseDataListFilterAtom atom(tbl_JC_YSKM);
    atom.SetUserDynamicFilter([](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); }, this);
    for (int32_t id : c->Data.KMIDList) atom.AddPreselected(id);
    DoFilterObject(atom, 1);
    // Without confirmation both the condition's subjects and the shown text stay as they were.
    if (atom.ResultCode != brConfirmed) return;
    c->Data.KMIDList.clear();
    for (TK8CacheItem* row : atom.Rows()) c->Data.KMIDList.push_back(row->FieldByName("RwID").AsInteger());
    BtnEdtYSKM.SetText(SubjectText(c->Data.KMIDList));
}

K8_REGISTER_FRAMES(TFrmFWHFMXQryCnd);

}  // namespace treasury_client
