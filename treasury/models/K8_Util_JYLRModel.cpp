/*
 * Fills the rows of the two fiscal-fund balance bills, one by expenditure kind and one by project,
 * and looks up their amounts in the database. Each model collects the codes already used, filters
 * the lookup with them, writes the choice into the current row and then computes. The computing
 * steps read the identifiers from that row, so these must be written first. Subject and unit
 * lookups are left to the shared base class, which each override calls before its own work.
 */
#include "K8_Util_JYLRModel.h"

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models::K8_Util_JYLRModel {

using namespace ysentry;

namespace {

// A single value of the database as a currency amount (0 when none).
Currency ScalarOf(TYSBaseModel& model, const std::string& sql) {
    const Variant v = model.GetK8Context().OpenValue(sql);
    return v.IsNull() ? Currency() : v.AsCurrency();
}

// Pairs BeginUpdate with EndUpdate through scope, so the update also ends on an early return or
// when a query throws. Copying is deleted because a copy would call EndUpdate a second time.
class TUpdate {
public:
    explicit TUpdate(TYSBaseModel& model) : model_(model) { model_.BeginUpdate(); }
    ~TUpdate() { model_.EndUpdate(); }
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

private:
    TYSBaseModel& model_;
};

}  // namespace

// ---- TJBZCModel ---------------------------------------------------------------------------------

void TJBZCModel::DoInitialize() {
    TJYLRBaseModel::DoInitialize();
    UsedZCJJFLCodes.clear();
}
void TJBZCModel::DoFinalize() {
    TJYLRBaseModel::DoFinalize();
    UsedZCJJFLCodes.clear();
}
// Unlike the base version, this one also hands over ZCJJFLID, since a row here is identified by
// its expenditure kind as well as its subject.
void TJBZCModel::SetKMList() { UsedKMCodes = UsedCodes(*this, "KMCode", "KMID", {"OrgID", "DWXZID", "ZCJJFLID"}); }
void TJBZCModel::SetZCJJFLList() {
    UsedZCJJFLCodes = UsedCodes(*this, "ZCJJFLCode", "ZCJJFLID", {"OrgID", "DWXZID", "KMID"});
}
bool TJBZCModel::DoFilterZCJJFLItem(TK8CacheItem& item) {
    const std::string code = TextOf(item, "StdCode");
    // Code "01" is refused even when it is not yet used.
    return !Contains(UsedZCJJFLCodes, code) && code != "01";
}

void TJBZCModel::BaseDataQueryZCJJFL() {
    TK8CacheItem* current = CurrentRow(*this);
    SetZCJJFLList();
    PickAndInsert(
        *this, tbl_JC_ZCJJFL, current ? IntOf(*current, "ZCJJFLID") : 0,
        [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterZCJJFLItem(row); }, 2,
        [this](int k, TK8CacheItem& chosen) {
            SetCodeFields(*this, chosen, "ZCJJFL");
            // From the second choice on, the row also copies the subject from CopySource, because
            // this picker supplies only the kind. The amounts come last, as their queries need
            // unit, subject and kind.
            if (k > 0) CopyVisitorItem(true);
            ComputeAmounts();
        });
}

void TJBZCModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    // The base class handles subjects and units first; any table other than the kinds then leaves
    // at the next line.
    TJYLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() != tbl_JC_ZCJJFL) return;
    if (atom.ListLookup) {
        goOn = false;
        BaseDataQueryZCJJFL();
        return;
    }
    SetZCJJFLList();
    atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterZCJJFLItem(row); });
    goOn = true;
}

// Runs after every lookup of the detail grid, confirmed or not.
void TJBZCModel::AfterQueryRefData(TK8CtrlColumnSet*, TBaseDataVisualAtom&) { ComputeAmounts(); }

// Writes two amounts into the current row. For a 2024 bill, JZSNJY sums the JZBNJY_JE balances of
// 2023 for the same unit, subject and kind, while BNYS sums the 2024 budget. The identifiers are
// integers, so they enter the statements without quoting.
void TJBZCModel::ComputeAmounts() {
    TK8CacheItem* row = CurrentRow(*this);
    if (!row) return;
    TUpdate update(*this);
    const int32_t year = IntOf(Head(*this), "JYYear");
    const std::string unit = std::to_string(IntOf(*row, "OrgID"));
    const std::string subject = std::to_string(IntOf(*row, "KMID"));
    const std::string kind = std::to_string(IntOf(*row, "ZCJJFLID"));
    SetField(*row, "JZSNJY",
             Variant(ScalarOf(*this, "select nvl(sum(JZBNJY_JE),0) from jylr01_jbzc where JyYear=" +
                                         std::to_string(year - 1) + " and OrgID=" + unit + " and KmID=" + subject +
                                         " and ZcjjflID=" + kind + " ")));
    const std::string name = TextOf(*row, "ZCJJFLName");
    // The kind's name, not its code, selects the budget column: 人员经费 reads jbry and 日常公用经费 reads
    // jbgy. Renaming either in the base data would stop the match.
    const char* column = name == "人员经费" ? "jbry" : name == "日常公用经费" ? "jbgy" : nullptr;
    // For any other kind BNYS keeps its present value; it is not reset to 0.
    if (!column) return;
    SetField(*row, "BNYS",
             Variant(ScalarOf(*this, std::string("select nvl(sum(") + column + "),0) from ys_ysye where YsYear=" +
                                         std::to_string(year) + " and OrgID=" + unit + " and KmID=" + subject +
                                         " and YSPCID=4 and xmid is null")));
}

// The kind decides whether a row counts as filled, in place of the base class's KMID.
bool TJBZCModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "ZCJJFLID"); }

// ---- TXMZCModel ---------------------------------------------------------------------------------

void TXMZCModel::DoInitialize() {
    TJYLRBaseModel::DoInitialize();
    UsedXMCodes.clear();
}
void TXMZCModel::DoFinalize() {
    TJYLRBaseModel::DoFinalize();
    UsedXMCodes.clear();
}
void TXMZCModel::SetXMList() { UsedXMCodes = UsedCodes(*this, "XMCode", "XMID", {}); }

bool TXMZCModel::DoFilterXMItem(TK8CacheItem& project) {
    const std::string code = TextOf(project, "StdCode");
    if (Contains(UsedXMCodes, code)) return false;
    const std::string year = std::to_string(IntOf(Head(*this), "JYYear"));
    // The fourth and fifth characters of the code must be the last two digits of the bill's year:
    // for 2024, "10124007" passes and "10123007" fails. The length checks come first because
    // compare throws when its start lies beyond the text, and size() - 2 would wrap around for a
    // one-digit year.
    if (code.size() < 5 || year.size() < 2 || code.compare(3, 2, year, year.size() - 2, 2) != 0) return false;
    return TextOf(project, "XMKCode") == "3" && !BoolOf(project, "IsJJ") &&
           IntOf(project, "OrgID") == IntOf(Head(*this), "OrgID");
}

// The type itself is not examined: the lookup offers all types once the current row has a project
// name, and none before.
bool TXMZCModel::DoFilterJYLXItem(TK8CacheItem&) {
    TK8CacheItem* row = CurrentRow(*this);
    return row && !TextOf(*row, "XMName").empty();
}

void TXMZCModel::BaseDataQueryXM() {
    TK8CacheItem* current = CurrentRow(*this);
    SetXMList();
    PickAndInsert(
        *this, tbl_JC_JYXM, current ? IntOf(*current, "XMID") : 0,
        [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterXMItem(row); }, 0,
        [this](int, TK8CacheItem& project) {
            // The row is fetched anew for each project, since the picker inserts rows and the one
            // read before it opened may no longer be current.
            TK8CacheItem* row = CurrentRow(*this);
            if (!row) return;
            SetCodeFields(*this, project, "XM");
            CopyFields(project, *row, {"KMID", "KMCode", "KMName", "OrgID", "OrgCode", "OrgName"});
            // The unit nature comes from the project's unit; if that unit is not found, the three
            // DWXZ fields stay as they are.
            if (TK8CacheItem* org = FindOrg(IntOf(project, "OrgID"))) {
                SetField(*row, "DWXZID", Variant(IntOf(*org, "IndustryTypeId")));
                SetField(*row, "DWXZCode", Variant(TextOf(*org, "IndustryTypeCode")));
                SetField(*row, "DWXZName", Variant(TextOf(*org, "IndustryTypeName")));
            }
            // Must follow the copying above, because the query uses the row's unit, subject and
            // project code.
            ComputeBudget();
        });
}

void TXMZCModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TJYLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() == tbl_JC_JYXM) {
        if (!atom.ListLookup) {
            SetXMList();
            atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterXMItem(row); });
            goOn = true;
            return;
        }
        goOn = false;
        BaseDataQueryXM();
    }
    // Only the inline lookup of this table is filtered; a list lookup keeps the goOn it arrived
    // with.
    if (cs.RefTableID() == tbl_JC_ZCJYLX && !atom.ListLookup) {
        atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterJYLXItem(row); });
        goOn = true;
    }
}

void TXMZCModel::AfterQueryRefData(TK8CtrlColumnSet* cs, TBaseDataVisualAtom&) {
    // The base class's subject picker calls this with a null column set, so the pointer is tested
    // first and no budget is computed then.
    if (cs && cs->RefTableID() == tbl_JC_JYXM) ComputeBudget();
}

// The project code is a text of the user's base data: it goes into the
// statement quoted.
void TXMZCModel::ComputeBudget() {
    // The inner select turns project code and year into the project's RWID. It must yield at most
    // one row, so a code has to be unique within its year; with no match the sum, and so BNYS, is
    // 0.
    TK8CacheItem* row = CurrentRow(*this);
    if (!row) return;
    TUpdate update(*this);
    const std::string year = std::to_string(IntOf(Head(*this), "JYYear"));
    SetField(*row, "BNYS",
             Variant(ScalarOf(*this, "select nvl(sum(xmzc),0) from ys_ysye where YsYear=" + year + " and OrgID=" +
                                         std::to_string(IntOf(*row, "OrgID")) + " and KmID=" +
                                         std::to_string(IntOf(*row, "KMID")) +
                                         " and YSPCID=4 and xmid = (SELECT RWID FROM JC_YSXM WHERE STDCODE=" +
                                         QuotedStr(TextOf(*row, "XMCode")) + " AND ND=" + year + ") ")));
}

// A new row starts without unit and unit nature: they come with its project.
void TXMZCModel::CopyOrgItem(int32_t orgID) {
    TJYLRBaseModel::CopyOrgItem(orgID);
    TK8CacheItem* row = CurrentRow(*this);
    // The fields are cleared only when the unit is known; otherwise whatever the base class wrote
    // remains.
    if (!row || !FindOrg(orgID)) return;
    SetField(*row, "OrgID", Variant(int32_t(0)));
    SetField(*row, "OrgCode", Variant(""));
    SetField(*row, "OrgName", Variant(""));
    SetField(*row, "DWXZID", Variant(int32_t(0)));
    SetField(*row, "DWXZCode", Variant(""));
    SetField(*row, "DWXZName", Variant(""));
}

bool TXMZCModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "XMID"); }

}  // namespace treasury_models::K8_Util_JYLRModel

K8_REGISTER_BILLMODELS(treasury_models::K8_Util_JYLRModel::TJBZCModel, treasury_models::K8_Util_JYLRModel::TXMZCModel);
