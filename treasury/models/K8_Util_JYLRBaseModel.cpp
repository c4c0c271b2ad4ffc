/*
 * Finds or creates the balance bill of one unit and year, guides the entry of its subject rows and
 * does the follow-up work after a save. OpenBill keeps the year and unit that the find job hands
 * back, and AfterAdd later puts them into a new head. Lookups go through BeforeQueryRefData, which
 * either narrows the platform's own lookup or replaces it with a picker that inserts rows.
 * CopySource lives only from CanAddItem until the row is added or the bill is loaded.
 */
#include "K8_Util_JYLRBaseModel.h"

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_JYLR.h"
#include "platform/core/format.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

using namespace ysentry;

void TJYLRBaseModel::DoInitialize() {
    TYSBaseModel::DoInitialize();
    UsedKMCodes.clear();
    TK8UIContext& ctx = GetK8Context();
    CurYear = ctx.GetCurrYear();
    // The unit is asked for only when someone is logged in; otherwise CurOrg is 0. Both values
    // hold until OpenBill overwrites them.
    CurOrg = ctx.IsLoggedIn() ? ctx.GetOrgRwID() : 0;
}

void TJYLRBaseModel::DoFinalize() {
    UsedKMCodes.clear();
    TYSBaseModel::DoFinalize();
}

void TJYLRBaseModel::OpenBill(TYSLRFilter& filter) {
    IQELRequest request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_Find);
    job.Data.JYND = filter.Year;
    // With MultiOrg the job gets -1 in place of a unit. Year and unit are read back after Execute
    // because the job's answer, not the filter, decides what AfterAdd uses.
    job.Data.OrgID = filter.MultiOrg ? -1 : filter.OrgID;
    request.Execute();
    CurYear = job.Data.JYND;
    CurOrg = job.Data.OrgID;
    OpenFoundBill(*this, kBalanceNames, filter, job.Data.BillRwID, EditSummary);
}

void TJYLRBaseModel::GetOrgQuertStr(int32_t year, int32_t, std::string& text, const std::vector<int32_t>& orgIDs) {
    // The batch argument is ignored. For 2024 the text begins "(单据.Details.JYYear=2024) and (",
    // followed by the unit terms.
    text = platform::Format("(单据.Details.JYYear=%d) and (%s)", {year, OrgTerms(orgIDs)});
}

void TJYLRBaseModel::SetMstrdata(int32_t orgID, int32_t year, int32_t batchID) {
    WriteMstrdata(*this, kBalanceNames, orgID, year, batchID);
}

void TJYLRBaseModel::DoSaved() {
    TYSBaseModel::DoSaved();
    TK8CacheItem& head = Head(*this);
    {
        IQELRequest request = NewRequest();
        request.Add<TJYLRJob>(jm_JYLR_SaveTime).Data.BillRwID = IntOf(head, "RwID");
        request.Execute();
    }
    LogSaved(*this, kBalanceNames);
    // Only a bill opened for summary editing goes on to refresh the summary; an ordinary save ends
    // here.
    if (!EditSummary) return;
    TJYLRHZInfo info;
    auto option = GetK8Context().GetAppOptInfoProvider().FindItem(kJYLRHZInfoType, kJYLRHZInfoKey);
    // Without a stored option, info keeps its default state and the refresh still runs with it.
    if (option && option->HasObject()) option->LoadObject(info);
    IQELRequest request = NewRequest();
    auto& job = request.Add<TJYLRJob>(jm_JYLR_UpdateHZDJ);
    job.Data.JYND = IntOf(head, "JYYear");
    job.Data.SelectOrgs = {IntOf(head, "OrgID")};
    job.SetHZInfo(info);
    request.Execute();
}

void TJYLRBaseModel::AfterAdd() { FillNewHead(*this, kBalanceNames, CurYear, 0, CurOrg); }

bool TJYLRBaseModel::CanAddItem(int tableStyle, int index) {
    // This check has a side effect: it settles which row the new one copies from, and it must do
    // so before the base class answers.
    CopySource = CopySourceFor(*this, index, CopySource);
    return TYSBaseModel::CanAddItem(tableStyle, index);
}

void TJYLRBaseModel::DoAdded() {
    TYSBaseModel::DoAdded();
    CopySource = nullptr;
}

void TJYLRBaseModel::DoLoaded() {
    TYSBaseModel::DoLoaded();
    // CopySource is a bare pointer to a row, so it is dropped here to keep a row from before the
    // load from being used afterwards.
    CopySource = nullptr;
}

void TJYLRBaseModel::CopyItem() {
    CopyOrgItem(IntOf(Head(*this), "OrgID"));
    CopyBaseItem();
}

void TJYLRBaseModel::CopyOrgItem(int32_t orgID) { CopyOrgFields(*this, orgID); }

void TJYLRBaseModel::CopyBaseItem() {
    // Ties the current row to its bill through year, head RwID and the head's unit, which goes
    // into BJDWID. Without a current row nothing happens.
    TK8CacheItem* row = CurrentRow(*this);
    if (!row) return;
    TK8CacheItem& head = Head(*this);
    SetField(*row, "JYYear", Variant(IntOf(head, "JYYear")));
    SetField(*row, "MstrID", Variant(IntOf(head, "RwID")));
    SetField(*row, "BJDWID", Variant(IntOf(head, "OrgID")));
}

void TJYLRBaseModel::CopyVisitorItem(bool withSubject) {
    if (IsDetailRow(*this, CopySource)) CopyVisitorFields(*this, *CopySource, withSubject);
}

bool TJYLRBaseModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "KMID"); }

void TJYLRBaseModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() == tbl_JC_YSKM) {
        // An inline lookup only gets a filter and continues. A list lookup is stopped with goOn =
        // false and replaced by BaseDataQueryKM, which can insert several rows.
        if (!atom.ListLookup) {
            SetKMList();
            atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); });
            goOn = true;
            return;
        }
        goOn = false;
        BaseDataQueryKM(LookupPrefix(cs.FieldName()));
    } else if (cs.RefTableID() == platform::tbl_OrgUnit) {
        BaseDataQueryOrg(atom);
        // The unit filter applies to both kinds of lookup, but goOn is forced only for the inline
        // one; for a list the base class's decision stands.
        if (!atom.ListLookup) goOn = true;
    }
}

void TJYLRBaseModel::SetKMList() { UsedKMCodes = UsedCodes(*this, "KMCode", "KMID", {"OrgID", "DWXZID"}); }

// Virtual, so a descendant can admit other subjects. Here "2010101" passes and "1030102" does not.
bool TJYLRBaseModel::FilterKM(TK8CacheItem& subject) { return TextOf(subject, "StdCode").starts_with("2"); }

bool TJYLRBaseModel::DoFilterKMItem(TK8CacheItem& subject) {
    // A subject must pass FilterKM, be enabled and not be in UsedKMCodes. That list is a snapshot,
    // so SetKMList has to run before each lookup.
    return FilterKM(subject) && BoolOf(subject, "StartFlag") && !Contains(UsedKMCodes, TextOf(subject, "StdCode"));
}

bool TJYLRBaseModel::DoFilterOrgItem(TK8CacheItem& org) { return OrgUnderHead(*this, org); }

void TJYLRBaseModel::BaseDataQueryOrg(TBaseDataVisualAtom& atom) {
    atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterOrgItem(row); });
}

// After each subject the row gets the model's after-lookup work (without a
// column set) before it takes the unit and the bill's fields.
void TJYLRBaseModel::BaseDataQueryKM(const std::string& prefix) {
    TK8CacheItem* current = CurrentRow(*this);
    // The prefix names the column group: "KM" reads KMID here and is passed on to SetKMItem for
    // the chosen subject.
    const int32_t preselect = current ? IntOf(*current, prefix + "ID") : 0;
    SetKMList();
    PickAndInsert(
        *this, tbl_JC_YSKM, preselect, [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); }, 0,
        [&](int, TK8CacheItem& chosen) {
            SetKMItem(chosen, prefix);
            TBaseDataVisualAtom none;
            AfterQueryRefData(nullptr, none);
            if (CopySource) CopyVisitorItem(false);
            CopyBaseItem();
        });
}

void TJYLRBaseModel::SetKMItem(TK8CacheItem& subject, const std::string& prefix) {
    SetCodeFields(*this, subject, prefix);
}

}  // namespace treasury_models

K8_REGISTER_BILLMODELS(treasury_models::TJYLRBaseModel);
