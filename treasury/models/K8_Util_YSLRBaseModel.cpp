/*
 * Opens a unit's budget bill through the entry job and keeps its head and detail rows filled. The
 * year, batch and unit the job answers stay in CurYear, CurBatch and CurOrg, from which AfterAdd
 * fills a new head; CopyItem in turn takes a row's unit, year and batch from that head. A subject
 * lookup first rebuilds UsedKMCodes for the current row and filters against it, and a list lookup
 * also inserts and fills the rows itself. CopySource carries the row to copy from CanAddItem to
 * those fills and is dropped on load.
 */
#include "K8_Util_YSLRBaseModel.h"

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_YSLR.h"
#include "platform/core/format.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/data/tablelabel.h"
#include "platform/sql/sqldb.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

using namespace ysentry;

void TYSLRBaseModel::DoInitialize() {
    TYSBaseModel::DoInitialize();
    UsedKMCodes.clear();
    TK8UIContext& ctx = GetK8Context();
    CurYear = ctx.GetCurrYear();
    CurBatch = 1;
    // Without a login the unit is 0, and FillNewHead then leaves out the state and the unit's
    // fields.
    CurOrg = ctx.IsLoggedIn() ? ctx.GetOrgRwID() : 0;
}

void TYSLRBaseModel::DoFinalize() {
    UsedKMCodes.clear();
    TYSBaseModel::DoFinalize();
}

void TYSLRBaseModel::OpenBill(TYSLRFilter& filter) {
    IQELRequest request = NewRequest();
    auto& job = request.Add<TYSLRJob>(jm_YSLR_Find);
    job.Data.YSND = filter.Year;
    job.Data.YSPCID = filter.BatchID;
    job.Data.OrgID = filter.MultiOrg ? -1 : filter.OrgID;
    request.Execute();
    // The job's answers are stored before OpenFoundBill, because AfterAdd fills a created bill's
    // head from these three members.
    CurYear = job.Data.YSND;
    CurBatch = job.Data.YSPCID;
    CurOrg = job.Data.OrgID;
    OpenFoundBill(*this, kBudgetNames, filter, job.Data.BillRwID, false);
}

void TYSLRBaseModel::GetOrgQuertStr(int32_t year, int32_t batchID, std::string& text,
                                    const std::vector<int32_t>& orgIDs) {
    // The unit terms are joined with "or", so they need their own brackets: without them "and"
    // would bind first and the year and batch would restrict just the first unit.
    text = platform::Format("(单据.Details.YSYear=%d) and (单据.Details.YSPCID=%d) and (%s)", {year, batchID, OrgTerms(orgIDs)});
}

void TYSLRBaseModel::SetMstrdata(int32_t orgID, int32_t year, int32_t batchID) {
    WriteMstrdata(*this, kBudgetNames, orgID, year, batchID);
}

// The treasury service's save time and the operation-log line belong to the
// save: they run inside its transaction, so a service that fails (or is not
// there) leaves neither the bill nor the log line written.
bool TYSLRBaseModel::CheckSavedBill() {
    if (!TYSBaseModel::CheckSavedBill()) return false;
    IQELRequest request = NewRequest();
    request.Add<TYSLRJob>(jm_YSLR_SaveTime).Data.BillRwID = IntOf(Head(*this), "RwID");
    request.Execute();
    // Has to follow Execute, since it reads back the time the service has just stored.
    ShowSaveTime();
    LogSaved(*this, kBudgetNames);
    return true;
}

// After the save the window shows the save time as the service stored it,
// as the bill shows it when opened again.
void TYSLRBaseModel::ShowSaveTime() {
    TK8CacheItem& head = Head(*this);
    TQELPrmtrObjFld edit = head.FindField("EditTime");
    if (!edit.Item()) return;
    const Variant stored = GetK8Context().Database().QueryValue(
        std::string("select EditTime from ") + head.TableLabel().TableName() + " where RwID = ?", {Variant(IntOf(head, "RwID"))});
    if (stored.IsNull()) edit.Clear();
    else edit.SetAsDateTime(stored.AsDateTime());
}

void TYSLRBaseModel::AfterAdd() { FillNewHead(*this, kBudgetNames, CurYear, CurBatch, CurOrg); }

bool TYSLRBaseModel::CanAddItem(int tableStyle, int index) {
    // Chosen before the base is asked. While a multi-row insert runs, later positions keep the row
    // it started from.
    CopySource = CopySourceFor(*this, index, CopySource);
    return TYSBaseModel::CanAddItem(tableStyle, index);
}

void TYSLRBaseModel::DoAdded() {
    TYSBaseModel::DoAdded();
    CopySource = nullptr;
}

void TYSLRBaseModel::DoLoaded() {
    TYSBaseModel::DoLoaded();
    CopySource = nullptr;
}

void TYSLRBaseModel::CopyItem() {
    CopyOrgItem(IntOf(Head(*this), "OrgID"));
    CopyBaseItem();
}

void TYSLRBaseModel::CopyOrgItem(int32_t orgID) { CopyOrgFields(*this, orgID); }

// Ties the current row to the head through MstrID. BJDWID takes the head's unit, the column
// GetOrgQuertStr searches by.
void TYSLRBaseModel::CopyBaseItem() {
    TK8CacheItem* row = CurrentRow(*this);
    if (!row) return;
    TK8CacheItem& head = Head(*this);
    SetField(*row, "YSYear", Variant(IntOf(head, "YSYear")));
    SetField(*row, "YSPCID", Variant(IntOf(head, "YSPCID")));
    SetField(*row, "MstrID", Variant(IntOf(head, "RwID")));
    SetField(*row, "BJDWID", Variant(IntOf(head, "OrgID")));
}

void TYSLRBaseModel::CopyVisitorItem(bool withSubject) {
    // The pointer is checked against the bill's rows before it is dereferenced, so a null or
    // removed source copies nothing.
    if (IsDetailRow(*this, CopySource)) CopyVisitorFields(*this, *CopySource, withSubject);
}

bool TYSLRBaseModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "KMID"); }

void TYSLRBaseModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() == tbl_JC_YSKM) {
        if (!atom.ListLookup) {
            SetKMList();
            atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); });
            goOn = true;
            return;
        }
        // BaseDataQueryKM runs its own pick list, so the standard lookup must not go on as well.
        goOn = false;
        BaseDataQueryKM(LookupPrefix(cs.FieldName()));
    } else if (cs.RefTableID() == platform::tbl_OrgUnit) {
        BaseDataQueryOrg(atom);
        if (!atom.ListLookup) goOn = true;
    }
}

// If the current row and another row share unit and nature and the other holds subject 202, 202 is
// no longer offered; the current row's own subject stays on offer.
void TYSLRBaseModel::SetKMList() { UsedKMCodes = UsedCodes(*this, "KMCode", "KMID", {"OrgID", "DWXZID"}); }

bool TYSLRBaseModel::FilterKM(TK8CacheItem& subject) { return TextOf(subject, "StdCode").starts_with("2"); }

bool TYSLRBaseModel::DoFilterKMItem(TK8CacheItem& subject) {
    return FilterKM(subject) && BoolOf(subject, "StartFlag") && !Contains(UsedKMCodes, TextOf(subject, "StdCode"));
}

bool TYSLRBaseModel::DoFilterOrgItem(TK8CacheItem& org) { return OrgUnderHead(*this, org); }

void TYSLRBaseModel::BaseDataQueryOrg(TBaseDataVisualAtom& atom) {
    atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterOrgItem(row); });
}

void TYSLRBaseModel::BaseDataQueryKM(const std::string& prefix) {
    TK8CacheItem* current = CurrentRow(*this);
    const int32_t preselect = current ? IntOf(*current, prefix + "ID") : 0;
    SetKMList();
    // Three subjects confirmed on row 4 insert two rows and fill rows 4, 5 and 6. The copy runs
    // with withSubject false so that it does not overwrite the subject just set.
    PickAndInsert(
        *this, tbl_JC_YSKM, preselect, [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); }, 0,
        [&](int, TK8CacheItem& chosen) {
            SetKMItem(chosen, prefix);
            if (CopySource) CopyVisitorItem(false);
            CopyBaseItem();
        });
}

void TYSLRBaseModel::SetKMItem(TK8CacheItem& subject, const std::string& prefix) {
    SetCodeFields(*this, subject, prefix);
}

}  // namespace treasury_models

K8_REGISTER_BILLMODELS(treasury_models::TYSLRBaseModel);
