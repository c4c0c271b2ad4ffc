/*
 * Adapts the shared budget-entry behaviour to ten bill models, which differ in the subjects,
 * projects or items they offer, in what counts as a filled row and in which rows may be added or
 * deleted. BeforeQueryRefData runs the base first, then handles the model's own lookup table: it
 * rebuilds a list of used codes and either filters a single lookup or runs a multi-row insert
 * through PickAndInsert. AfterQueryRefData completes a confirmed single pick where further columns
 * depend on it. The fill helpers write to the detail grid's current row, so the right row must be
 * current before they are called.
 */
#include "K8_Util_YSLRModel.h"

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include <functional>

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models::K8_Util_YSLRModel {

using namespace ysentry;

namespace {

// A project of the head's unit for the bill's year: a code no other row
// uses, the year's last two digits at positions 4 and 5, project library
// "3", a fund project exactly when fund is asked for.
bool ProjectOffered(TYSBaseModel& model, TK8CacheItem& project, const std::vector<std::string>& used, bool fund) {
    const std::string code = TextOf(project, "StdCode");
    // The caller must have rebuilt the used list for the current row; this test takes it as it
    // stands.
    if (Contains(used, code)) return false;
    const std::string year = std::to_string(IntOf(Head(model), "YSYear"));
    // For year 2024 the code "10124005" passes, because "24" stands at indexes 3 and 4. The length
    // tests come first: they keep compare within the code and stop year.size() - 2 from wrapping
    // round, so a head whose year reads 0 is offered no project.
    if (code.size() < 5 || year.size() < 2 || code.compare(3, 2, year, year.size() - 2, 2) != 0) return false;
    if (TextOf(project, "XMKCode") != "3") return false;
    if (BoolOf(project, "IsJJ") != fund) return false;
    return IntOf(project, "OrgID") == IntOf(Head(model), "OrgID");
}

// The custom-item fields of the current row from the custom item of that code (when found).
void SetCustomItem(TYSBaseModel& model, const char* code) {
    TK8CacheItem* row = CurrentRow(model);
    // Without a current row the search is skipped, so the one test below covers both a missing row
    // and an unknown code.
    TK8CacheItem* item = row ? FindBaseRow(tbl_JC_ZDYSZ, 6, Variant(code)) : nullptr;
    if (!item) return;
    SetField(*row, "ZDYID", Variant(IntOf(*item, "RwID")));
    SetField(*row, "ZDYCode", Variant(TextOf(*item, "StdCode")));
    SetField(*row, "ZDYName", Variant(TextOf(*item, "StdName")));
}

// The unit nature of an organisation into the current row (when found).
void SetNatureOf(TYSBaseModel& model, int32_t orgID) {
    TK8CacheItem* row = CurrentRow(model);
    TK8CacheItem* org = row ? FindOrg(orgID) : nullptr;
    if (!org) return;
    // A unit's nature is the industry type of its organisation row, stored under the DWXZ column
    // names.
    SetField(*row, "DWXZID", Variant(IntOf(*org, "IndustryTypeId")));
    SetField(*row, "DWXZCode", Variant(TextOf(*org, "IndustryTypeCode")));
    SetField(*row, "DWXZName", Variant(TextOf(*org, "IndustryTypeName")));
}

// Installs a row filter on a lookup of the detail grid.
template <class F>
void Offer(TBaseDataVisualAtom& atom, F filter) {
    // The filter is copied into the closure because it is called after this function has returned.
    // The filters passed in capture the model by pointer, so the model must outlive the lookup.
    atom.SetUserDynamicFilter([filter](TBaseDataAtom&, TK8CacheItem& row) { return filter(row); });
}

// The second list lookup of a fund-project or insurance-type column: the
// list is built for a list lookup, a single lookup takes it as last built;
// no rows are inserted.
template <class F>
void OfferWithoutInsert(TBaseDataVisualAtom& atom, bool& goOn, const std::function<void()>& buildList, F filter) {
    if (atom.ListLookup) {
        buildList();
        Offer(atom, filter);
        // goOn stays as the base call left it; a single lookup sets it to true below.
        return;
    }
    Offer(atom, filter);
    goOn = true;
}

// Fills the current row's project columns from a budget project.
void SetProjectCodes(TYSBaseModel& model, TK8CacheItem& project) {
    SetCodeFields(model, project, "XM");
    // The subject comes from the project as well, so picking a project replaces the row's subject.
    if (TK8CacheItem* row = CurrentRow(model)) CopyFields(project, *row, {"KMID", "KMCode", "KMName"});
}

bool Confirmed(TK8CtrlColumnSet* cs, TBaseDataVisualAtom& atom, uint32_t tableID) {
    // cs may be null and is tested first. The row count matters because callers dereference
    // atom.CacheItem() once this answers true.
    return cs && cs->RefTableID() == tableID && atom.ResultCode == 2 && atom.RowCount() != 0;
}

// One model update, ended also when an exception passes.
class TUpdate {
public:
    explicit TUpdate(TYSBaseModel& model, uint32_t kind = 0) : model_(model) { model_.BeginUpdate(kind); }
    ~TUpdate() { model_.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

private:
    TYSBaseModel& model_;
};

}  // namespace

// ---- TJBZCModel ---------------------------------------------------------------------------------

void TJBZCModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedZCFLCodes.clear();
}
void TJBZCModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedZCFLCodes.clear();
}
// The expense class joins unit and nature in the comparison, so a subject may repeat as long as
// its class differs. With subject 301 already entered under class 1, a new row of the same unit
// and nature hides 301 if its class is 1 and offers it if its class is 2. SetZCFLList applies the
// same rule from the other side.
void TJBZCModel::SetKMList() { UsedKMCodes = UsedCodes(*this, "KMCode", "KMID", {"OrgID", "DWXZID", "ZCFLID"}); }
void TJBZCModel::SetZCFLList() { UsedZCFLCodes = UsedCodes(*this, "ZCFLCode", "ZCFLID", {"OrgID", "DWXZID", "KMID"}); }
bool TJBZCModel::DoFilterZCFLItem(TK8CacheItem& item) { return !Contains(UsedZCFLCodes, TextOf(item, "StdCode")); }

void TJBZCModel::BaseDataQueryZCFL() {
    TK8CacheItem* current = CurrentRow(*this);
    SetZCFLList();
    // The first chosen class goes into the current row, which keeps its own subject. The inserted
    // rows (k > 0) take subject, unit and nature from CopySource. Two classes picked on a row with
    // subject 301 thus give two rows for 301, one per class.
    PickAndInsert(
        *this, tbl_JC_ZCFL, current ? IntOf(*current, "ZCFLID") : 0,
        [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterZCFLItem(row); }, 2,
        [this](int k, TK8CacheItem& chosen) {
            SetCodeFields(*this, chosen, "ZCFL");
            if (k > 0) CopyVisitorItem(true);
        });
}

void TJBZCModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() != tbl_JC_ZCFL) return;
    if (atom.ListLookup) {
        // The pick and the insert are done by BaseDataQueryZCFL, so the standard lookup must not
        // run after it.
        goOn = false;
        BaseDataQueryZCFL();
        return;
    }
    SetZCFLList();
    Offer(atom, [this](TK8CacheItem& row) { return DoFilterZCFLItem(row); });
    goOn = true;
}

// The class, not the subject, decides whether a row is filled. CanSave relies on this to find rows
// where the class was forgotten.
bool TJBZCModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "ZCFLID"); }

bool TJBZCModel::CanSave() {
    if (!TYSLRBaseModel::CanSave()) return false;
    TBizData& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& row = data.DetailItem(i);
        if (IsNotEmpty(i)) continue;
        // A row without a class is let through when it is blank, but one with a subject or a
        // non-zero amount stops the save. HasField comes first because the detail table may have
        // no ZCHJ column.
        const bool filled = IntOf(row, "KMID") > 0 || (HasField(row, "ZCHJ") && row.FieldByName("ZCHJ").AsFloat() != 0);
        if (!filled) continue;
        const std::string subject = Trim(TextOf(row, "KMCode") + " " + TextOf(row, "KMName"));
        // The message counts rows from 1: index 2 with subject code "301" is reported as row 3
        // with "301" and the subject's name in brackets. Trim leaves an empty text when code and
        // name are both missing, and the brackets are then dropped.
        throw EQELException(fmt::format("第 {} 行{}缺少支出分类，单据未保存：请为该行选择支出分类。", i + 1,
                                        subject.empty() ? std::string() : "（" + subject + "）"));
    }
    return true;
}

// ---- TXMZCModel ---------------------------------------------------------------------------------

void TXMZCModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedXMCodes.clear();
}
void TXMZCModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedXMCodes.clear();
}
// With no fields to compare, the codes come from the whole bill, so a project used in one row is
// not offered to another, whatever its unit or nature.
void TXMZCModel::SetXMList() { UsedXMCodes = UsedCodes(*this, "XMCode", "XMID", {}); }
bool TXMZCModel::DoFilterXMItem(TK8CacheItem& project) { return ProjectOffered(*this, project, UsedXMCodes, false); }

void TXMZCModel::SetXMItem(TK8CacheItem& project) {
    // Shared by the multi-row insert and the confirmed single pick, so both leave a row with the
    // same project, subject, unit and nature.
    TK8CacheItem* row = CurrentRow(*this);
    if (!row) return;
    SetProjectCodes(*this, project);
    // Kept apart from the next copy because CopyFields stops at the first field either side lacks.
    // A table without PXH gets nothing from the second call, yet its unit is already set.
    CopyFields(project, *row, {"OrgID", "OrgCode", "OrgName"});
    CopyFields(project, *row, {"PXH", "XMLBID", "XMLBCode", "XMLBName", "StartYear", "EndYear"});
    SetNatureOf(*this, IntOf(project, "OrgID"));
}

void TXMZCModel::BaseDataQueryXM() {
    TK8CacheItem* current = CurrentRow(*this);
    SetXMList();
    // SetXMItem fills the first row and the inserted ones alike. No CopyVisitorItem is needed, as
    // subject and unit come with the project and the nature is looked up from its unit.
    PickAndInsert(
        *this, tbl_JC_YSXM, current ? IntOf(*current, "XMID") : 0,
        [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterXMItem(row); }, 0,
        [this](int, TK8CacheItem& chosen) { SetXMItem(chosen); });
}

void TXMZCModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() != tbl_JC_YSXM) return;
    if (atom.ListLookup) {
        goOn = false;
        BaseDataQueryXM();
        return;
    }
    // Rebuilt at each lookup, because the codes in use change as rows are edited and depend on
    // which row is current.
    SetXMList();
    Offer(atom, [this](TK8CacheItem& row) { return DoFilterXMItem(row); });
    goOn = true;
}

void TXMZCModel::AfterQueryRefData(TK8CtrlColumnSet* cs, TBaseDataVisualAtom& atom) {
    TYSLRBaseModel::AfterQueryRefData(cs, atom);
    if (!Confirmed(cs, atom, tbl_JC_YSXM)) return;
    // Groups the many field writes of SetXMItem into one model update.
    TUpdate update(*this);
    SetXMItem(*atom.CacheItem());
}

bool TXMZCModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "XMID"); }

// ---- TYSWModel ----------------------------------------------------------------------------------

namespace {
const char* const kSubtotal = " 小 计 ";
// A subtotal row is known by its custom item code, not by the caption in SRMC. AddItems must
// therefore set the code too, or the delete and empty-row rules below would treat the row as an
// ordinary one.
bool IsSubtotal(TK8CacheItem& row) {
    const std::string code = TextOf(row, "ZDYCode");
    return code == "031" || code == "041";
}
}  // namespace

bool TYSWModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YSLR_ZY;
    detail = tbl_YSLR05_YSWSR;
    assist = 0;
    return true;
}

// Replaces the base's rule of codes starting with "2"; the start flag and the used codes are still
// tested by DoFilterKMItem.
bool TYSWModel::FilterKM(TK8CacheItem& subject) { return TextOf(subject, "StdCode").starts_with("103"); }

void TYSWModel::SetKMItem(TK8CacheItem& subject, const std::string& prefix) {
    TYSLRBaseModel::SetKMItem(subject, prefix);
    // SRMC follows the subject's name. This covers the multi-row insert, while AfterQueryRefData
    // does the same for a confirmed pick.
    if (TK8CacheItem* row = CurrentRow(*this)) SetField(*row, "SRMC", Variant(TextOf(subject, "StdName")));
}

void TYSWModel::AfterQueryRefData(TK8CtrlColumnSet* cs, TBaseDataVisualAtom& atom) {
    TYSLRBaseModel::AfterQueryRefData(cs, atom);
    if (!Confirmed(cs, atom, tbl_JC_YSKM)) return;
    if (TK8CacheItem* row = CurrentRow(*this)) SetField(*row, "SRMC", Variant(TextOf(*atom.CacheItem(), "StdName")));
}

void TYSWModel::CopyItem() {
    TYSLRBaseModel::CopyItem();
    // Marks the row as an ordinary one; IsNotEmpty looks for this code when it decides whether a
    // row without a subject may count as empty.
    SetCustomItem(*this, "013");
    if (TK8CacheItem* row = CurrentRow(*this)) SetField(*row, "SRMC", Variant(TextOf(*row, "KMName")));
}

void TYSWModel::AddItems() {
    TUpdate update(*this);
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    // The two subtotals go directly below the current row: with row 4 current they become rows 5
    // ("031") and 6 ("041"). If the insert is refused, the method leaves without changes and the
    // guard still closes the update.
    const int at = detail.CurrentIndex() + 1;
    if (!InsertItem(0, at, 2)) return;
    const char* const items[] = {"031", "041"};
    for (int k = 0; k < 2 && at + k < detail.RowCount(); ++k) {
        // The helpers below write to the current row, so the new row has to be made current first.
        // The loop also ends at the grid's row count, in case fewer rows are there than were asked
        // for.
        detail.LocateIndex(at + k);
        CopyOrgItem(IntOf(Head(*this), "OrgID"));
        CopyBaseItem();
        SetField(*CurrentRow(*this), "SRMC", Variant(kSubtotal));
        SetCustomItem(*this, items[k]);
    }
}

bool TYSWModel::CanDelItem(int tableStyle, int index) {
    TBizData& data = BillDataObj();
    // Subtotals can go once fewer than three rows remain. With one ordinary row and two subtotals
    // deletion is refused; after the ordinary row has been deleted, the two left over can be
    // removed. The base's rule is not asked for subtotal rows.
    if (index >= 0 && index < data.DetailCount() && IsSubtotal(data.DetailItem(index))) return data.DetailCount() < 3;
    return TYSLRBaseModel::CanDelItem(tableStyle, index);
}

bool TYSWModel::IsNotEmpty(int index) {
    TBizData& data = BillDataObj();
    if (index < 0 || index >= data.DetailCount()) return false;
    TK8CacheItem& row = data.DetailItem(index);
    // Subtotals have no subject of their own to test, so they count as filled.
    if (IsSubtotal(row)) return true;
    // A row without a subject is empty as soon as another row carries "013". A single ordinary row
    // above its two subtotals thus counts as filled even without a subject, but turns empty when a
    // second ordinary row is added.
    for (int i = 0; i < data.DetailCount(); ++i)
        if (i != index && TextOf(data.DetailItem(i), "ZDYCode") == "013" && IntOf(row, "KMID") <= 0) return false;
    return true;
}

// ---- TJJSRModel, TJJZCModel ------------------------------------------------------------------------

void TJJSRModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedXMCodes.clear();
}
void TJJSRModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedXMCodes.clear();
}
bool TJJSRModel::FilterKM(TK8CacheItem& subject) {
    const std::string code = TextOf(subject, "StdCode");
    // Accepts two groups of subject codes in place of the base's "2" group.
    return code.starts_with("103") || code.starts_with("110");
}
void TJJSRModel::SetXMList() { UsedXMCodes = UsedCodes(*this, "XMCode", "XMID", {}); }
// Passes true for fund, so the projects offered are the ones with IsJJ set, the reverse of
// TXMZCModel.
bool TJJSRModel::DoFilterXMItem(TK8CacheItem& project) { return ProjectOffered(*this, project, UsedXMCodes, true); }
void TJJSRModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() == tbl_JC_YSXM)
        OfferWithoutInsert(atom, goOn, [this] { SetXMList(); }, [this](TK8CacheItem& row) { return DoFilterXMItem(row); });
}
bool TJJSRModel::IsNotEmpty(int index) {
    TBizData& data = BillDataObj();
    // Judged by the text in JJXMName, so a row with a project ID but no such name still counts as
    // empty. The index is tested first because DetailItem needs a valid one.
    return index >= 0 && index < data.DetailCount() && !TextOf(data.DetailItem(index), "JJXMName").empty();
}

void TJJZCModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedXMCodes.clear();
}
void TJJZCModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedXMCodes.clear();
}
// No fields are compared, so a fund project taken by any other row of the bill is held back.
void TJJZCModel::SetXMList() { UsedXMCodes = UsedCodes(*this, "XMCode", "XMID", {}); }
bool TJJZCModel::DoFilterXMItem(TK8CacheItem& project) { return ProjectOffered(*this, project, UsedXMCodes, true); }
void TJJZCModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() == tbl_JC_YSXM)
        OfferWithoutInsert(atom, goOn, [this] { SetXMList(); }, [this](TK8CacheItem& row) { return DoFilterXMItem(row); });
}
// Here the project's ID decides, whereas TJJSRModel looks at a name column.
bool TJJZCModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "XMID"); }

// ---- TZFCGModel ---------------------------------------------------------------------------------

void TZFCGModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedPMCodes.clear();
}
void TZFCGModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedPMCodes.clear();
}
void TZFCGModel::CopyItem() {
    // The custom item is set first; the base then adds unit, year, batch and the link to the head.
    SetCustomItem(*this, "033");
    TYSLRBaseModel::CopyItem();
}
// Subject and item are unique as a pair within unit and nature: a subject may repeat with another
// PMID, and SetPMList lets an item repeat with another subject.
void TZFCGModel::SetKMList() { UsedKMCodes = UsedCodes(*this, "KMCode", "KMID", {"OrgID", "DWXZID", "PMID"}); }
void TZFCGModel::SetPMList() { UsedPMCodes = UsedCodes(*this, "PMCode", "PMID", {"OrgID", "DWXZID", "KMID"}); }
bool TZFCGModel::DoFilterPMItem(TK8CacheItem& item) { return !Contains(UsedPMCodes, TextOf(item, "StdCode")); }

void TZFCGModel::BaseDataQueryPM() {
    TK8CacheItem* current = CurrentRow(*this);
    SetPMList();
    // The current row takes the first item and keeps its subject; rows with k > 0 copy subject,
    // unit and nature from CopySource. JLDW belongs to the item, so it is set for the first row
    // too.
    PickAndInsert(
        *this, tbl_JC_PM, current ? IntOf(*current, "PMID") : 0,
        [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterPMItem(row); }, 0,
        [this](int k, TK8CacheItem& chosen) {
            SetCodeFields(*this, chosen, "PM");
            SetField(*CurrentRow(*this), "JLDW", Variant(TextOf(chosen, "JLDW")));
            if (k > 0) CopyVisitorItem(true);
        });
}

void TZFCGModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() != tbl_JC_PM) return;
    if (atom.ListLookup) {
        goOn = false;
        BaseDataQueryPM();
        return;
    }
    SetPMList();
    Offer(atom, [this](TK8CacheItem& row) { return DoFilterPMItem(row); });
    goOn = true;
}

void TZFCGModel::AfterQueryRefData(TK8CtrlColumnSet* cs, TBaseDataVisualAtom& atom) {
    TYSLRBaseModel::AfterQueryRefData(cs, atom);
    if (!Confirmed(cs, atom, tbl_JC_PM)) return;
    // SetCodeFields does not cover JLDW, so a confirmed single pick has to bring it over here, as
    // the insert does in its callback.
    if (TK8CacheItem* row = CurrentRow(*this)) SetField(*row, "JLDW", Variant(TextOf(*atom.CacheItem(), "JLDW")));
}

bool TZFCGModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "PMID"); }

// ---- TYSNModel ----------------------------------------------------------------------------------

void TYSNModel::CopyItem() {
    // The code has four digits here, unlike the three-digit codes of the other models, and must
    // match the base data exactly; if it is not found, the row's custom item columns stay as they
    // are.
    SetCustomItem(*this, "0013");
    TYSLRBaseModel::CopyItem();
}
bool TYSNModel::FilterKM(TK8CacheItem& subject) { return TextOf(subject, "StdCode").starts_with("103"); }

// ---- TFGModel -----------------------------------------------------------------------------------

bool TFGModel::CanAddItem(int tableStyle, int index) {
    // Limits the bill to one detail row. The base is asked first, so CopySource is updated even
    // when the row is then refused.
    return TYSLRBaseModel::CanAddItem(tableStyle, index) && BillDataObj().DetailCount() == 0;
}
// The single row cannot be deleted, which together with CanAddItem and DoLoaded keeps the bill at
// one row.
bool TFGModel::CanDelItem(int, int) { return false; }
void TFGModel::DoLoaded() {
    TYSLRBaseModel::DoLoaded();
    // A bill loaded without rows gets its one row here. The insert fits the rule in CanAddItem
    // because the count is still 0; a bill that already has a row is left alone.
    if (HasDetail() && BillDataObj().DetailCount() == 0) InsertItem(0, 0, 1);
}

// ---- TKGSJModel ---------------------------------------------------------------------------------

void TKGSJModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedBXCodes.clear();
}
void TKGSJModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedBXCodes.clear();
}
// Compared across the whole bill, so an insurance type in use in another row is not offered again,
// even for a different unit.
void TKGSJModel::SetBXList() { UsedBXCodes = UsedCodes(*this, "BXLXCode", "BXLXID", {}); }
bool TKGSJModel::DoFilterBXItem(TK8CacheItem& item) { return !Contains(UsedBXCodes, TextOf(item, "StdCode")); }
void TKGSJModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    // Uses the same path as the fund projects: the list lookup rebuilds the used codes and a
    // single lookup filters against them.
    if (cs.RefTableID() == tbl_JC_BXLX)
        OfferWithoutInsert(atom, goOn, [this] { SetBXList(); }, [this](TK8CacheItem& row) { return DoFilterBXItem(row); });
}
bool TKGSJModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "BXLXID"); }

// ---- TGDZCModel ---------------------------------------------------------------------------------

void TGDZCModel::DoInitialize() {
    TYSLRBaseModel::DoInitialize();
    UsedXMCodes.clear();
}
void TGDZCModel::DoFinalize() {
    TYSLRBaseModel::DoFinalize();
    UsedXMCodes.clear();
}
void TGDZCModel::SetXMList() { UsedXMCodes = UsedCodes(*this, "XMCode", "XMID", {}); }

bool TGDZCModel::DoFilterXMItem(TK8CacheItem& project) {
    // Tested here as well as in ProjectOffered, because type "11" returns before reaching it. A
    // "11" project is offered whatever its year, library or unit; the others must pass the full
    // test as non-fund projects.
    if (Contains(UsedXMCodes, TextOf(project, "StdCode"))) return false;
    if (TextOf(project, "ZCLXCode") == "11") return true;
    return ProjectOffered(*this, project, UsedXMCodes, false);
}

// Expense type "11" is entered by the head's unit ("01"); other projects by
// their own unit ("02").
void TGDZCModel::SetXMItem(TK8CacheItem& project) {
    TK8CacheItem* row = CurrentRow(*this);
    if (!row) return;
    SetProjectCodes(*this, project);
    const bool own = TextOf(project, "ZCLXCode") == "11";
    SetField(*row, "lydm", Variant(own ? "01" : "02"));
    // For head unit 5, a "11" project belonging to unit 9 is entered under unit 5 with lydm "01".
    // Another type goes in under its own unit with "02"; when DoFilterXMItem offered it, that unit
    // equals the head's, so lydm is what tells the two cases apart.
    const int32_t unit = own ? IntOf(Head(*this), "OrgID") : IntOf(project, "OrgID");
    // Sets the unit together with its nature, so no separate SetNatureOf is needed as in
    // TXMZCModel.
    CopyOrgFields(*this, unit);
}

void TGDZCModel::BaseDataQueryXM() {
    TK8CacheItem* current = CurrentRow(*this);
    SetXMList();
    // SetXMItem fills the current row and the inserted ones in the same way, deciding lydm and
    // unit per project. One selection may therefore mix "11" projects with others.
    PickAndInsert(
        *this, tbl_JC_YSXM, current ? IntOf(*current, "XMID") : 0,
        [this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterXMItem(row); }, 0,
        [this](int, TK8CacheItem& chosen) { SetXMItem(chosen); });
}

void TGDZCModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TYSLRBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() != tbl_JC_YSXM) return;
    if (atom.ListLookup) {
        goOn = false;
        BaseDataQueryXM();
        return;
    }
    SetXMList();
    Offer(atom, [this](TK8CacheItem& row) { return DoFilterXMItem(row); });
    goOn = true;
}

void TGDZCModel::AfterQueryRefData(TK8CtrlColumnSet* cs, TBaseDataVisualAtom& atom) {
    TYSLRBaseModel::AfterQueryRefData(cs, atom);
    if (!Confirmed(cs, atom, tbl_JC_YSXM)) return;
    TUpdate update(*this);
    // Runs the same fill as the multi-row insert, so a single pick also sets lydm and the unit.
    // Confirmed has made sure that a row was chosen.
    SetXMItem(*atom.CacheItem());
}

bool TGDZCModel::IsNotEmpty(int index) { return RowIDSet(*this, index, "XMID"); }

}  // namespace treasury_models::K8_Util_YSLRModel

// A model added to this namespace has to be listed here as well to be registered.
K8_REGISTER_BILLMODELS(treasury_models::K8_Util_YSLRModel::TJBZCModel, treasury_models::K8_Util_YSLRModel::TXMZCModel,
                       treasury_models::K8_Util_YSLRModel::TYSWModel, treasury_models::K8_Util_YSLRModel::TJJSRModel,
                       treasury_models::K8_Util_YSLRModel::TJJZCModel, treasury_models::K8_Util_YSLRModel::TZFCGModel,
                       treasury_models::K8_Util_YSLRModel::TYSNModel, treasury_models::K8_Util_YSLRModel::TFGModel,
                       treasury_models::K8_Util_YSLRModel::TKGSJModel, treasury_models::K8_Util_YSLRModel::TGDZCModel);
