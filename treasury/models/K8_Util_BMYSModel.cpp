/*
 * Turns filter atoms sent in dispatch mode 5 into actions on a bill. The handlers registered in
 * DefineObjFilter check the mode and the bill format, act through the inherited bill model, and
 * put results back into the atom. They share one grid record with the load hooks, which hide it
 * before a load and show it afterwards. Lookup callbacks hooked up in DoInitialize fill the
 * unit-nature fields of the current detail row. CanSave gives an unnumbered head its number before
 * the base has its say.
 */
#include "K8_Util_BMYSModel.h"

#include <algorithm>

#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

namespace {
// Locating, loading and clearing the lock all use this name, so they replace only this mark and
// leave marks with other names alone.
const std::string kWrongRow = "WrongRow";

// A row without the field is skipped silently, so the same writer serves bill formats with
// different columns.
void SetIfPresent(TK8CacheItem& row, const char* name, const Variant& value) {
    TQELPrmtrObjFld f = row.FindField(name);
    if (f.Item()) f.SetAsVariant(value);
}

// A missing field and an empty one both read as empty text; callers cannot tell them apart.
std::string TextOf(TK8CacheItem& row, const char* name) {
    TQELPrmtrObjFld f = row.FindField(name);
    return f.Item() ? f.AsString() : std::string();
}
}

void TYSDetailGrid::RemoveMarks(const std::string& name) {
    Marks.erase(std::remove_if(Marks.begin(), Marks.end(), [&](const TYSGridMark& m) { return m.Name == name; }),
                Marks.end());
}

// Returns the first match or nullptr. The pointer leads into Marks, so adding or removing marks
// can invalidate it.
const TYSGridMark* TYSDetailGrid::FindMark(const std::string& name) const {
    for (const auto& m : Marks)
        if (m.Name == name) return &m;
    return nullptr;
}

// The column count is refreshed on each call, so go through here rather than grid_ when ColCount
// matters.
TYSDetailGrid& TYSBaseModel::DetailGrid() {
    grid_.ColCount = HasDetail() ? GetDetailCtrlColumnSets().Count() : 0;
    return grid_;
}

void TYSBaseModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TBizVTBillModel::DefineObjFilter(definer);
    definer.Define(this, &TYSBaseModel::FilterYSLR);
    definer.Define(this, &TYSBaseModel::FilterYSLRBillOpNotify);
    definer.Define(this, &TYSBaseModel::FilterYSLRLocate);
}

void TYSBaseModel::FilterYSLR(TQELFilterEvent& e, TYSLRFilter& atom) {
    if (e.Mode != kYSDispatchMode) return;
    // Format 0 addresses every model here; the other two handlers insist on an exact match.
    if (atom.BillFormatID != GetFormatID() && atom.BillFormatID != 0) return;
    EditSummary = atom.EditSummary;
    if (!atom.MultiOrg) {
        GetBillQuery().SetSelectExpression("单据.Field.Rwid=单据.Details.MstrID");
        OpenBill(atom);
        return;
    }
    TYSDetailGrid& grid = DetailGrid();
    if (grid.CanShowSeveralUnits()) {
        std::string text;
        // The base version returns empty text; a descendant supplies the expression for the child
        // units, and it is set before Load runs.
        GetOrgQuertStr(atom.Year, atom.BatchID, text, atom.ChildOrgs);
        GetBillQuery().SetSelectExpression(text);
        Load(0);
    } else {
        grid.Visible = false;
        grid.Hint = "请只选择一个单位。";
    }
    // -1 stands in for the unit, since several are meant. This also runs when the grid was just
    // hidden with a hint.
    SetMstrdata(-1, atom.Year, atom.BatchID);
}

void TYSBaseModel::FilterYSLRBillOpNotify(TQELFilterEvent& e, TYSLRBillOpNotifyFilter& atom) {
    if (e.Mode != kYSDispatchMode) return;
    TYSDetailGrid& grid = DetailGrid();
    // Placed before the format check on purpose of effect: a clear-lock atom removes the wrong-row
    // mark in each model it reaches, whatever its format.
    if (atom.OpType == eibotClearLock) grid.RemoveMarks(kWrongRow);
    if (atom.BillFormatID != GetFormatID()) return;
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    const int current = detail.CurrentIndex();
    const int count = detail.RowCount();
    switch (atom.OpType) {
        case eibotMod:
            atom.Succeed = Edit();
            break;
        case eibotSave: {
            // Painting and updates are suspended as a pair and released in reverse order on both
            // the normal and the throwing path; a missed release would leave the suspension in
            // force.
            detail.DisableInvalidate();
            BeginUpdate();
            try {
                atom.Succeed = Save();
            } catch (...) {
                EndUpdate();
                detail.EnableInvalidate();
                throw;
            }
            EndUpdate();
            detail.EnableInvalidate();
            // The saved head's row ID, which the host hands back to its screen.
            if (atom.Succeed)
                if (TK8CacheItem* head = GetMasterCacheItem()) {
                    TQELPrmtrObjFld id = head->FindField("RwID");
                    if (id.Item()) atom.BillRwID = int32_t(id.AsInteger());
                }
            break;
        }
        case eibotAddItem: {
            detail.DisableInvalidate();
            BeginUpdate();
            try {
                // With rows present the new one goes to the end: at 3 rows it is inserted at
                // position 3. Only an empty detail also calls AddItems.
                if (count > 0) {
                    InsertItem(0, count, 1);
                } else {
                    InsertItem(0, current < 0 ? 0 : current, 1);
                    AddItems();
                }
            } catch (...) {
                EndUpdate();
                detail.EnableInvalidate();
                throw;
            }
            EndUpdate();
            detail.EnableInvalidate();
            break;
        }
        case eibotDelItem:
            // The question is asked only when there is a current row.
            if (current >= 0 && MsgLog().AskMsg("是否删除当前行？")) DeleteItem(0, current, 1);
            break;
        case eibotCancel:
            atom.Succeed = Reset(0);
            break;
        case eibotPreview:
        case eibotToWord:
        case eibotClearLock:
            break;
        case eibotPrint:
            PrintBill(0);
            break;
        case eibotExit:
            if ((GetState() == bmsEditing || GetState() == bmsNew) && DataIsChanged() &&
                MsgLog().AskMsg(GetName() + "数据已经改变，是否保存吗？")) {
                // After a successful save the bill returns to editing. Declining the question does
                // nothing here.
                if (Save()) Edit();
            }
            break;
        case eibotLock:
            // FrozenCol counts from 1 and CurrentCol from 0, hence the + 1. With 8 columns and
            // CurrentCol 3, the first lock sets FrozenCol to 4 and the second puts it back to 1;
            // CurrentCol 7 is the last column and is refused.
            if (grid.CurrentCol + 1 == grid.ColCount)
                MsgLog().LogMsg(1, "锁定列无效。");
            else if (grid.FrozenCol == grid.CurrentCol + 1)
                grid.FrozenCol = 1;
            else
                grid.FrozenCol = grid.CurrentCol + 1;
            break;
        case eibotQuery:
            atom.LockAtCurCol = grid.FrozenCol == grid.CurrentCol + 1;
            atom.CanOptRow = CanOptRow();
            atom.CurRow = current;
            break;
        case eibotChangeDWXZ:
            ChangeDWXZ(atom.DWXZID);
            break;
        case eibotGetData:
            // The receiver gets a pointer to the model's own record, valid only while the model
            // lives.
            atom.Data = &grid;
            break;
    }
}

void TYSBaseModel::FilterYSLRLocate(TQELFilterEvent& e, TGridLocateFilter& atom) {
    if (e.Mode != kYSDispatchMode) return;
    if (atom.BillFormatID != GetFormatID()) return;
    LocateWrongRow(atom.FieldName, atom.FieldValue);
}

// Marks only the first row whose field text equals the value exactly. The detail is moved row by
// row and not moved back, so a match leaves it on the marked row.
void TYSBaseModel::LocateWrongRow(const std::string& fieldName, const std::string& value) {
    TYSDetailGrid& grid = DetailGrid();
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    ++grid.PaintSuspended;
    grid.RemoveMarks(kWrongRow);
    const int count = detail.RowCount();
    for (int i = 0; i < count; ++i) {
        detail.LocateIndex(i);
        TK8CacheItem* row = detail.CurrentItem();
        if (!row) continue;
        TQELPrmtrObjFld f = row->FindField(fieldName);
        if (!f.Item()) continue;
        if (f.AsString() == value) {
            // ToCol is inclusive: 8 columns give 0 to 7, and max keeps it at 0 when there are
            // none.
            grid.Marks.push_back({kWrongRow, i, 0, std::max(0, grid.ColCount - 1), platform::clRed});
            break;
        }
    }
    --grid.PaintSuspended;
}

void TYSBaseModel::WriteDWXZ(int32_t id, const std::string& code, const std::string& name) {
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    TK8CacheItem* row = detail.CurrentItem();
    if (!row) return;
    BeginUpdate();
    SetIfPresent(*row, "DWXZID", Variant(id));
    SetIfPresent(*row, "DWXZCode", Variant(code));
    SetIfPresent(*row, "DWXZName", Variant(name));
    EndUpdate();
}

void TYSBaseModel::ChangeDWXZ(int32_t dwxzID) {
    if (!HasDetail() || GetDetailCtrlColumnSets().CurrentItem() == nullptr) return;
    TK8CacheItem* nature = GetK8Context().LookUpBaseData(tbl_IndustryType, 1, Variant(dwxzID));
    if (!nature) return;  // nothing found: the row keeps its values
    WriteDWXZ(nature->FieldByName("RwID").AsInteger(), nature->FieldByName("StdCode").AsString(),
              nature->FieldByName("StdName").AsString());
}

void TYSBaseModel::AfterQueryRefData(TK8CtrlColumnSet* cs, TBaseDataVisualAtom& atom) {
    // A null cs stops here, before it is dereferenced, so the base adds nothing for rows filled by
    // a multi-selection.
    if (!cs || cs->RefTableID() != platform::tbl_OrgUnit || atom.ResultCode != 2 || atom.RowCount() == 0) return;
    TK8CacheItem* org = atom.CacheItem();
    TQELPrmtrObjFld id = org->FindField("IndustryTypeId");
    if (!id.Item()) return;
    WriteDWXZ(id.AsInteger(), TextOf(*org, "IndustryTypeCode"), TextOf(*org, "IndustryTypeName"));
}

void TYSBaseModel::DoInitialize() {
    TBizVTBillModel::DoInitialize();
    InsertAt = -1;
    if (!HasDetail()) return;
    TDataMonitor& monitor = GetDetailCtrlColumnSets().GetDataMonitor();
    // The callbacks capture this and call virtual methods, so overrides in descendants are
    // reached.
    monitor.RegisterBeforeLookup(
        [this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) { BeforeQueryRefData(cs, atom, goOn); });
    monitor.RegisterAfterLookup([this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) { AfterQueryRefData(&cs, atom); });
}

bool TYSBaseModel::CanLoad(int32_t rowID) {
    // Hidden until DoLoaded shows it again; a load that is refused leaves the grid hidden.
    grid_.Visible = false;
    return TBizVTBillModel::CanLoad(rowID);
}

void TYSBaseModel::DoLoaded() {
    TBizVTBillModel::DoLoaded();
    grid_.Visible = true;
    grid_.Hint.clear();
    grid_.InactiveColor = platform::clRed;
    grid_.RemoveMarks(kWrongRow);
}

bool TYSBaseModel::CanSave() {
    if (GetState() != bmsEditing && GetState() != bmsNew) return false;
    // The check has a side effect: the head keeps its new number even if the base then refuses the
    // save.
    if (!NumberBill()) {
        MsgLog().LogMsg(2, "“单据编号”不能为空。");
        return false;
    }
    return TBizVTBillModel::CanSave();
}

// Year 2024, batch 01 and unit 140001 give "202401140001"; without a batch, "2024140001". JYYear
// is tried only when YSYear is missing or empty, not when it is "0".
std::string TYSBaseModel::BillNumber(TK8CacheItem& head) {
    // One bill per year, batch and unit: the three make its number (the
    // balance bill has no batch).
    std::string year = TextOf(head, "YSYear");
    if (year.empty()) year = TextOf(head, "JYYear");
    const std::string unit = TextOf(head, "OrgCode");
    if (year.empty() || year == "0" || unit.empty()) return {};
    return year + TextOf(head, "YSPCCode") + unit;
}

// A bill without a head or without a BillCode field has nothing to number and passes; an existing
// number is never replaced.
bool TYSBaseModel::NumberBill() {
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return true;
    TQELPrmtrObjFld code = head->FindField("BillCode");
    if (!code.Item()) return true;
    if (!code.IsNull() && !code.AsString().empty()) return true;
    const std::string number = BillNumber(*head);
    if (number.empty()) return false;
    code.SetAsVariant(Variant(number));
    return true;
}

void TYSBaseModel::DoAdded() {
    // Runs before the base hook, so values set by a descendant are already in place there.
    AfterAdd();
    TBizVTBillModel::DoAdded();
}

void TYSBaseModel::DoItemAdded() {
    BeginUpdate();
    try {
        CopyItem();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    TBizVTBillModel::DoItemAdded();
}

bool TYSBaseModel::IsValidItem(int itemStyle, int index) {
    const bool inherited = TBizVTBillModel::IsValidItem(itemStyle, index);
    if (itemStyle == 0) return inherited && IsNotEmpty(index);
    return inherited;
}

}  // namespace treasury_models

K8_REGISTER_BILLMODELS(treasury_models::TYSBaseModel);
