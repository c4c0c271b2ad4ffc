/*
 * Runs bills that split one item of the current unit among subordinate units and pass the result
 * down. Opening lets the user pick an unsplit item, copies it into an empty head and opens the
 * bill; saving numbers the rows under the item's code. Two refresh jobs then work out the status
 * of this bill and of the unit's whole set, and that status decides what may be edited, deleted,
 * passed down or withdrawn. The promulgator at the end ties the screen actions to these
 * operations. WorkEnabled is cleared when loading the unit, opening an item or refreshing the
 * bill's status fails.
 */
#include "K8_Util_SplitableModel.h"

#include <cstdlib>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_SelectRowBase_Filter.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_YSCF.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/sql/recordset.h"

using namespace platform;
using namespace treasury_jobs;
using treasury_models::ysentry::IntOf;
using treasury_models::ysentry::SetField;
using treasury_models::ysentry::TextOf;

namespace treasury_models {

// ---- unit functions ---------------------------------------------------------------------------

int AddIDToArray(std::vector<int32_t>& array, int32_t value) {
    // Duplicates are not filtered out; the result is the new count, not an index.
    array.push_back(value);
    return int(array.size());
}

bool ArrayIDExist(const std::vector<int32_t>& array, int32_t value) {
    for (int32_t v : array)
        if (v == value) return true;
    return false;
}

// {3, 7} gives "3,7" and an empty array gives an empty text. The brackets are the caller's part.
std::string BulidIntArrayString(const std::vector<int32_t>& array) {
    std::string text;
    for (size_t i = 0; i < array.size(); ++i) {
        if (i) text += ",";
        text += std::to_string(array[i]);
    }
    return text;
}

// {"001", "002"} becomes a comma-separated list of quoted codes for an SQL "in". An empty vector
// gives empty text, which would leave "in ()", so callers make sure there is at least one code.
std::string QuotedCodeList(const std::vector<std::string>& codes) {
    std::string text;
    for (size_t i = 0; i < codes.size(); ++i)
        text += " '" + codes[i] + (i + 1 < codes.size() ? "', " : "' ");
    return text;
}

namespace {

// Ties EndUpdate to the end of a scope, so that early returns and exceptions inside the scope
// still close the update.
class TModelUpdate {
public:
    explicit TModelUpdate(TBizModel& model) : model_(model) { model_.BeginUpdate(); }
    ~TModelUpdate() { model_.EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    TModelUpdate(const TModelUpdate&) = delete;
    TModelUpdate& operator=(const TModelUpdate&) = delete;

private:
    TBizModel& model_;
};

// "7" with width 3 becomes "007"; text that is already wide enough is returned unchanged, not cut.
std::string PadLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// For width 3 this is 1000, the first number that no longer fits into three digits.
int64_t PowerOfTen(int width) {
    int64_t p = 1;
    for (int i = 0; i < width; ++i) p *= 10;
    return p;
}

// Empty text is not a number here. MaxCFItemCount relies on this before it converts a suffix.
bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// ---- the model --------------------------------------------------------------------------------

TSplitableBaseModel::TSplitableBaseModel() = default;
TSplitableBaseModel::~TSplitableBaseModel() = default;

// Throws when there is no head, so callers can use the reference without a test.
TK8CacheItem& TSplitableBaseModel::Master() {
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) throw EQELException("单据没有表头。");
    return *head;
}

TK8CacheItem& TSplitableBaseModel::DetailRow(int index) { return BillDataObj().DetailItem(index); }

int TSplitableBaseModel::DetailCount() { return BillDataObj().DetailCount(); }

void TSplitableBaseModel::Hint(const std::string& text) { MsgLog().LogMsg(1, text); }

bool TSplitableBaseModel::Ask(const std::string& text) { return MsgLog().AskMsg(text); }

// Loads the current unit and the list of its direct subordinates. WorkEnabled becomes true only
// after both lookups have succeeded.
void TSplitableBaseModel::LoadBaseInfo() {
    TK8UIContext& ctx = GetK8Context();
    CurOrgID = ctx.GetOrgRwID();
    TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(CurOrgID));
    if (!org) {
        WorkEnabled = false;
        // org is read right after this block, so the code counts on RaiseMsgToUI leaving by an
        // exception.
        RaiseMsgToUI("获取组织机构信息时出错!");
    }
    CurOrgName = org->FieldByColumnID(orgStdName).AsString();
    CurOrgCode = org->FieldByColumnID(orgStdCode).AsString();
    CurOrgLevel = org->FieldByColumnID(orgLevel).AsInteger();
    ChildOrgIDs.clear();
    try {
        for (TK8CacheItem* row : ctx.GetOrgUnitsBelow(CurOrgID)) {
            const int level = row->FieldByColumnID(orgLevel).AsInteger();
            const std::string code = row->FieldByColumnID(orgStdCode).AsString();
            // A direct subordinate is one level deeper and its code begins with the unit's code.
            // The sign of a level is ignored: for unit "101" at level 2, "10105" at level 3 or -3
            // is taken, while "1010501" at level 4 is not.
            if (std::abs(level) == std::abs(CurOrgLevel) + 1 && code.starts_with(CurOrgCode))
                AddIDToArray(ChildOrgIDs, row->FieldByColumnID(orgRwID).AsInteger());
        }
    } catch (const EQELException&) {
        WorkEnabled = false;
        RaiseMsgToUI("获取下级单位信息时出错!");
    }
    WorkEnabled = true;
}

void TSplitableBaseModel::DoInitialize() {
    // Runs before the base initialisation, so the unit's data is already there for whatever the
    // base calls.
    LoadBaseInfo();
    TBizVTBillModel::DoInitialize();
    // A unit with nobody below it has no one to split for.
    if (ChildOrgIDs.empty()) RaiseMsgToUI("您不具备拆分数据的权限!");
    if (HasDetail())
        lookupHandle_ = GetDetailCtrlColumnSets().GetDataMonitor().RegisterBeforeLookup(
            [this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) { BeforeQueryRefData(cs, atom, goOn); });
}

// Undoes DoInitialize. The lookup callback captures this, so it is taken off the monitor before
// the base finalises; handle 0 means none was registered.
void TSplitableBaseModel::DoFinalize() {
    ResetAllResultList();
    SelectColumns.clear();
    SelectCaptions.clear();
    CFItemFields.clear();
    if (lookupHandle_ && HasDetail()) GetDetailCtrlColumnSets().GetDataMonitor().Unregister(lookupHandle_);
    lookupHandle_ = 0;
    TBizVTBillModel::DoFinalize();
}

void TSplitableBaseModel::ResetAllResultList() {
    UnDownKnownItems.clear();
    UnDealItems.clear();
    AllDownKnownItems.clear();
    ParentDownKnownItems.clear();
}

std::unique_ptr<TActPromulgator> TSplitableBaseModel::DefineActPromulgatorClass() {
    return std::make_unique<TDownKnownActPromulgator>();
}

// Gives null when the promulgator is of another class or does not exist; GetActTextByActType then
// falls back to the default texts.
TDownKnownActPromulgator* TSplitableBaseModel::DownKnownPromulgator() const {
    return dynamic_cast<TDownKnownActPromulgator*>(Promulgator());
}

std::string TSplitableBaseModel::GetActTextByActType(TActionType type) {
    if (auto* p = DownKnownPromulgator()) return p->GetActTextByActType(type);
    return TDownKnownActPromulgator::kDefaultTexts[type];
}

// The name is fetched once and reused; later changes of GetName do not show.
std::string TSplitableBaseModel::GetBillName() {
    if (BillNameCache.empty()) BillNameCache = GetName();
    return BillNameCache;
}

// Writes a log entry only when both the action name and the text are there, so an empty text
// switches the entry off.
void TSplitableBaseModel::DoLogMsg(TLogMsgType type) {
    const std::string name = GetActName(type);
    const std::string text = GetLogMsg(type);
    if (!name.empty() && !text.empty()) GetK8Context().LogMsg(name, text);
}

// ---- columns and conditions -----------------------------------------------------------------------

void TSplitableBaseModel::SetBasedOnColumn(uint32_t tableID, int16_t columnID) {
    // Remembers the column a split is based on and looks for its companions in the head. Columns
    // of the same link group that refer to base-data column 8 hold the name, those that refer to
    // column 6 the code.
    BasedOnTableID = tableID;
    BasedOnColumnID = columnID;
    BasedOnNameColumnID = 0;
    BasedOnCodeColumnID = 0;
    TK8CtrlColumnSets& master = GetMasterCtrlColumnSets();
    TK8CtrlColumnSet* based = master.FindColumnSet(columnID);
    // Group 0 means the column is linked to nothing; name and code columns then stay 0 and are
    // skipped when an item is opened.
    if (!based || based->LinkGroup() == 0) return;
    const uint8_t group = based->LinkGroup();
    for (int i = 0; i < master.Count(); ++i) {
        TK8CtrlColumnSet& cs = master.Items(i);
        if (cs.LinkGroup() != group) continue;
        if (cs.RefColumnID() == 8) BasedOnNameColumnID = cs.ColumnID();
        else if (cs.RefColumnID() == 6) BasedOnCodeColumnID = cs.ColumnID();
    }
}

// An empty result covers both a column that was not set and one the head does not have. Callers
// take it as "no based-on column".
std::string TSplitableBaseModel::BaseOnColumnName() {
    if (BasedOnColumnID == 0) return "";
    TK8CtrlColumnSet* cs = GetMasterCtrlColumnSets().FindColumnSet(BasedOnColumnID);
    return cs ? cs->FieldName() : "";
}

std::string TSplitableBaseModel::MasterTableName() const {
    auto* label = const_cast<TSplitableBaseModel*>(this)->BillDataObj().MasterLabel();
    return label ? label->TableName() : "";
}

std::string TSplitableBaseModel::DetailTableName() const {
    auto* label = const_cast<TSplitableBaseModel*>(this)->BillDataObj().DetailLabel();
    return label ? label->TableName() : "";
}

std::string TSplitableBaseModel::BuildDetailItems() {
    const int n = DetailCount();
    // "(0)" keeps the list valid inside an SQL "in" when there are no rows.
    if (n == 0) return "(0)";
    std::string text = "( ";
    for (int i = 0; i < n; ++i) {
        if (i) text += ",";
        text += std::to_string(IntOf(DetailRow(i), "RwID"));
    }
    return text + ")";
}

// For alias A, unit 5 and an extra condition X this gives "(A.OrgID = 5 and X)". The outer
// brackets let callers append further conditions with "and".
std::string TSplitableBaseModel::GetBrowseFilter(const std::string& alias) {
    const std::string extra = ExtraCondition(alias);
    const std::string org = "(" + alias + ".OrgID = " + std::to_string(CurOrgID);
    if (!extra.empty()) return org + " and " + extra + ")";
    return org + ")";
}

std::string TSplitableBaseModel::GetUnDealCFItemCondtion(const std::string& alias) {
    // With nothing left to split, the condition must match no row; an empty code list would not be
    // valid SQL.
    if (UnDealItems.empty()) return "1 = 0";
    // The text ends in an order clause, so nothing can be added after it.
    return GetBrowseFilter(alias) + " and CFItemCode in (" + QuotedCodeList(UnDealItems) +
           ") Order by zjxzid,kmcode,xmcode ";
}

// The output arguments keep their former values when the row is not found.
bool TSplitableBaseModel::GetBaseDataCodeAndName(uint32_t tableID, int16_t keyColumn, std::string& name,
                                                 std::string& code, int32_t& rowID, const Variant& key) {
    TK8CacheItem* row = GetK8Context().LookUpBaseData(tableID, keyColumn, key);
    if (!row) return false;
    rowID = row->FieldByColumnID(1).AsInteger();
    name = row->FieldByColumnID(8).AsString();
    code = row->FieldByColumnID(6).AsString();
    return true;
}

// ---- split item codes ---------------------------------------------------------------------------

int TSplitableBaseModel::MaxCFItemCount(int width) {
    // Finds the highest split number in use. With head code "005" and width 3, rows "005001" and
    // "005003" give 3, so the next code ends in 004 and the gap at 002 is not filled.
    const std::string m = TextOf(Master(), "CFItemCode");
    int64_t n = 0;
    for (int i = 0; i < DetailCount(); ++i) {
        TK8CacheItem& row = DetailRow(i);
        const std::string code = TextOf(row, "CFItemCode");
        // Codes of another length are not direct splits of this head and do not count; this also
        // passes over rows that have no code yet.
        if (code.size() != m.size() + size_t(width)) continue;
        const std::string suffix = code.substr(code.size() - width);
        if (!AllDigits(suffix))
            RaiseMsgToUI(platform::Format("第%d行单位[%s]的拆分项编码[%s]不是数字，无法生成新拆分项编码!",
                                {i + 1, TextOf(row, "OrgName"), code}));
        const int64_t v = std::stoll(suffix);
        if (v > n) n = v;
    }
    if (n >= PowerOfTen(width)) RaiseMsgToUI("生成新拆分项编码出现溢出错误!");
    return int(n);
}

// Advances the caller's counter and returns it. With width 3 the last number is 999; reaching 1000
// raises, since four digits would break the fixed code length.
int TSplitableBaseModel::NextCFItemCout(int& counter, int width) {
    ++counter;
    if (counter >= PowerOfTen(width)) RaiseMsgToUI("生成新拆分项编码出现溢出错误!");
    return counter;
}

// ---- status ------------------------------------------------------------------------------------------

void TSplitableBaseModel::RefreshDownKnownStatus() {
    // Sets DownKnownStatus for the loaded bill: the unit's level when the job succeeds, -1 when it
    // does not but returns a level other than 0, and 0 otherwise. A bill without rows is 0 and
    // needs no request.
    if (DetailCount() == 0) {
        DownKnownStatus = 0;
        return;
    }
    IQELRequest request = NewRequest();
    auto& job = request.Add<TSplitableJob>(jm_Splitable_RefreshDownKnown);
    job.Data.DetailTable = DetailTableName();
    job.Data.DetailItems = BuildDetailItems();
    job.Data.OrgLevel = CurOrgLevel;
    try {
        request.Execute();
    } catch (...) {
        // The status is unknown after a failure, so the model is barred from further work before
        // the error goes on.
        WorkEnabled = false;
        throw;
    }
    // CanDelete reads -1 as "some of the rows are already passed down" and refuses.
    if (job.Data.IsSucceed) DownKnownStatus = TDownKnownStatus(CurOrgLevel);
    else if (job.Data.OrgLevel != 0) DownKnownStatus = -1;
    else DownKnownStatus = 0;
}

void TSplitableBaseModel::RefreshAllDownKnownStatus() {
    // The lists are emptied first, so a failed request does not leave old codes behind.
    ResetAllResultList();
    if (BasedOnColumnID == 0) RaiseMsgToUI("依据列未设置!");
    IQELRequest request = NewRequest();
    auto& job = request.Add<TSplitableJob>(jm_Splitable_RefreshAllDownKnown);
    job.Data.MasterTable = MasterTableName();
    job.Data.DetailTable = DetailTableName();
    job.Data.OrgID = CurOrgID;
    // The same width as the three digits ValidateDetailItems appends; the two must change
    // together.
    job.Data.CodeLen = 3;
    job.Data.BasedOnColumn = BaseOnColumnName();
    job.Data.OrgLevel = CurOrgLevel;
    // The condition is built with a mark instead of a table alias, and the mark travels along in
    // AliasMark so that the job can tell where an alias belongs.
    job.Data.Condition = ExtraCondition("****");
    job.Data.AliasMark = "****";
    request.Execute();
    UnDownKnownItems = job.Data.UnDownKnownCodes;
    UnDealItems = job.Data.UnDealCodes;
    AllDownKnownItems = job.Data.AllDownKnownCodes;
    ParentDownKnownItems = job.Data.ParentDownKnownCodes;
    // Three empty lists mean that nothing is waiting to be split or passed down, and the status
    // becomes the unit's level. ParentDownKnownItems has no part in this.
    AllDownKnownStatus = (UnDownKnownItems.empty() && UnDealItems.empty() && AllDownKnownItems.empty())
                             ? TDownKnownStatus(CurOrgLevel)
                             : 0;
}

// ---- opening by item -------------------------------------------------------------------------------

bool TSplitableBaseModel::CanLoad(int32_t rowID) {
    // A real id is left to the base class. Id 0 means that an item has to be picked, which is what
    // the rest of this method does.
    if (!TBizVTBillModel::CanLoad(rowID) || rowID != 0) return TBizVTBillModel::CanLoad(rowID);
    if (!CanWork()) return false;
    if (HasAllDownKnown()) {
        Hint(platform::Format("数据已%s!", {GetActTextByActType(atAllDownKnown)}));
        return false;
    }
    if (UnDealItems.empty()) {
        Hint("数据已全部拆分!");
        return false;
    }
    TSelectRowBaseFilter filter;
    filter.Caption = SelectCaption;
    filter.Hint = SelectHint;
    filter.ErrorMsg = SelectError;
    filter.SelectType = stSingle;
    filter.FilterType = ftSQL;
    filter.ColumnOption = true;
    filter.DblClickSelect = true;
    filter.SelectColor = 0xDDDDDD;
    // The picker lists the detail table because the item to split is itself a row of that table,
    // one that names the current unit.
    filter.TableID = int32_t(BillDataObj().DetailLabel() ? BillDataObj().DetailLabel()->TableID() : 0);
    filter.Columns = SelectColumns;
    filter.ColumnCaptions = SelectCaptions;
    // The alias is known only to the picker, so the condition is built when it asks.
    filter.OnGetFilterSQL = [this](const std::string& alias) { return GetUnDealCFItemCondtion(alias); };
    DoFilterObject(filter, 1, 0);
    // Closing the picker without a choice leaves no selected row and refuses the load.
    if (filter.SelectedRows.size() != 1) return false;
    // HandleOpen reads this id afterwards, which is why CanLoad(0) has to come first.
    CFItemRwID = filter.SelectedRows[0];
    return CFItemRwID > 0;
}

bool TSplitableBaseModel::OpenByItem() {
    if (!CanLoad(0)) return false;
    HandleOpen();
    return true;
}

// Turns the picked item into an open bill. The steps depend on their order: empty head,
// identifying fields, Open, then the amounts. Without a picked item it is an ordinary Open.
void TSplitableBaseModel::HandleOpen() {
    if (CFItemRwID < 1) {
        Open();
        return;
    }
    try {
        const TQELDBTableLabel* detail = BillDataObj().DetailLabel();
        if (!detail) throw EQELException("单据没有明细表。");
        // The unit's own filter is applied again next to the id, so an item that no longer meets
        // it counts as missing.
        const std::string sql =
            BuildSelectAllSql(*detail, "A", GetBrowseFilter("A") + " and A.RwID = " + std::to_string(CFItemRwID));
        IQELRecordSet rs = GetK8Context().OpenRecordSet(sql);
        if (rs->RecordCount() == 0) RaiseMsgToUI("拆分项不存在!");
        if (rs->RecordCount() > 1) RaiseMsgToUI("拆分项出现重复记录信息!");
        rs->First();
        // The bill of the item starts from an empty head.
        BillDataObj().Clear();
        // Clearing the bill also emptied its format tag, so it is set again before Open.
        if (auto f = Master().FindFieldByColumnID(bcBillTag); f.Item()) f.SetAsInteger(GetFormatID());
        RefreshCtrlColumnSets();
        // Unit, item code and CFCount must be in the head before Open runs.
        DoCFItemChangedBeforeOpen(*rs);
        Open();
        // The item's amounts are copied after Open.
        DoCFItemChangedAfterOpen(*rs);
        RefreshCtrlColumnSets();
        // Open may also find an existing bill; only a new one goes through DoAdded.
        if (GetState() == bmsNew) DoAdded();
    } catch (...) {
        WorkEnabled = false;
        throw;
    }
}

// Writes what identifies the item into the head: unit, based-on value with its name and code,
// split code and CFCount.
void TSplitableBaseModel::DoCFItemChangedBeforeOpen(TQELRecordSet& rs) {
    if (!ValidateMasterItem()) return;
    TK8CacheItem& m = Master();
    const std::string based = BaseOnColumnName();
    if (!based.empty()) {
        const int32_t id = rs.FieldByName(based).AsInteger();
        SetField(m, based, Variant(id));
        // If the base-data row is not found, name and code stay empty and clear the head columns.
        // rowID is required by the call but not used.
        std::string name, code;
        int32_t rowID = 0;
        GetBaseDataCodeAndName(BasedOnTableID, 1, name, code, rowID, Variant(id));
        SetField(m, "CFItemCode", Variant(rs.FieldByName("CFItemCode").AsString()));
        SetField(m, "CFCount", Variant(rs.FieldByName("CFCount").AsInteger()));
        if (BasedOnNameColumnID)
            if (auto f = m.FindFieldByColumnID(BasedOnNameColumnID); f.Item()) f.SetAsString(name);
        if (BasedOnCodeColumnID)
            if (auto f = m.FindFieldByColumnID(BasedOnCodeColumnID); f.Item()) f.SetAsString(code);
    } else {
        SetField(m, "CFItemCode", Variant(rs.FieldByName("CFItemCode").AsString()));
        SetField(m, "CFCount", Variant(rs.FieldByName("CFCount").AsInteger()));
    }
}

void TSplitableBaseModel::DoCFItemChangedAfterOpen(TQELRecordSet& rs) {
    TK8CacheItem& m = Master();
    for (const auto& name : CFItemFields) {
        // Fields listed in CFItemFields that the head does not have are skipped.
        TQELPrmtrObjFld f = m.FindField(name);
        if (f.Item()) f.SetAsCurrency(rs.FieldByName(name).AsCurrency());
    }
}

// ---- validation ------------------------------------------------------------------------------------

bool TSplitableBaseModel::ValidateBeforeSave() {
    // The based-on value identifies what is being split, so a bill with a configured column and
    // the value 0 is refused.
    if (BasedOnColumnID != 0 && IntOf(Master(), BaseOnColumnName()) == 0) {
        Hint(platform::Format("拆分主字段[%s]未设置!", {BaseOnColumnName()}));
        return false;
    }
    if (GetState() == bmsNew && !ValidateMasterItem()) return false;
    return ValidateDetailItems();
}

// Despite its name this fills the head with the current unit and returns true. HandleOpen depends
// on it through DoCFItemChangedBeforeOpen.
bool TSplitableBaseModel::ValidateMasterItem() {
    TK8CacheItem& m = Master();
    SetField(m, "OrgID", Variant(CurOrgID));
    SetField(m, "OrgName", Variant(CurOrgName));
    SetField(m, "OrgCode", Variant(CurOrgCode));
    return true;
}

// Prepares the rows for saving: finds rows without a unit, refuses duplicate units, numbers new
// rows and copies head values down. The block closes its update before the user is asked about the
// empty rows.
bool TSplitableBaseModel::ValidateDetailItems() {
    std::vector<int> removals;
    {
        TModelUpdate update(*this);
        // Counting starts from the highest number in use, taken once before the loop, so new rows
        // in one save get successive codes.
        int counter = MaxCFItemCount(3);
        TK8CacheItem& m = Master();
        const std::string masterCode = TextOf(m, "CFItemCode");
        const std::string based = BaseOnColumnName();
        const int n = DetailCount();
        for (int i = 0; i < n; ++i) {
            TK8CacheItem& row = DetailRow(i);
            if (IntOf(row, "OrgID") == 0) {
                // Only noted here; deleting now would shift the indexes the loop is still using.
                removals.push_back(i);
                continue;
            }
            // Comparing with later rows is enough, because earlier pairs were tested when the
            // earlier row was visited.
            if (UniqueOrgPerRow)
                for (int j = i + 1; j < n; ++j)
                    if (IntOf(DetailRow(j), "OrgID") == IntOf(row, "OrgID")) {
                        Hint(platform::Format("%s[ %s ]出现重复记录，请检查数据!", {"单位", TextOf(row, "OrgName")}));
                        return false;
                    }
            if (TQELPrmtrObjFld f = row.FindField("DownKnown"); f.Item() && f.IsNull()) f.SetAsInteger(0);
            // Rows that already have a code keep it, and rows passed down are left alone. With
            // head code "005" and a highest number of 3, the new row gets "005004".
            if (IntOf(row, "DownKnown") == 0 && TextOf(row, "CFItemCode").empty())
                SetField(row, "CFItemCode",
                         Variant(masterCode + PadLeft(std::to_string(NextCFItemCout(counter, 3)), 3)));
            // LoadItemRows finds rows by code and CFCount, so both must agree with the head.
            SetField(row, "CFCount", Variant(IntOf(m, "CFCount")));
            if (!based.empty()) SetField(row, based, m.FieldByName(based).AsVariant());
        }
    }
    if (removals.empty()) return true;
    // Declining stops the save and leaves the empty rows in place.
    if (!Ask(platform::Format("某些记录[%s]未设置，忽略这些记录吗?", {"单位"}))) return false;
    TModelUpdate update(*this);
    // Deletes from the end: with rows 1 and 4, removing 4 first leaves index 1 valid.
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) BillDataObj().GetMasterCacheItem()->Delete(*it);
    RefreshCtrlColumnSets();
    return true;
}

// ---- organisation lookup -----------------------------------------------------------------------------

void TSplitableBaseModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    // Columns that refer to other tables keep their normal lookup.
    if (cs.RefTableID() != platform::tbl_OrgUnit) return;
    if (!atom.ListLookup) {
        // For a typed value the standard lookup goes on, merely narrowed to permitted units.
        atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterOrgItem(row); });
        goOn = true;
        return;
    }
    // The list lookup is replaced by the picker below, so the standard one must not open as well.
    goOn = false;
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    const int index = detail.CurrentIndex();
    if (index < 0) return;
    TBaseDataListFilterAtom pick(platform::tbl_OrgUnit);
    if (const int32_t id = IntOf(*detail.CurrentItem(), "OrgID"); id != 0) pick.AddPreselected(id);
    pick.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterOrgItem(row); }, this);
    DoFilterObject(pick, 1, 0);
    const std::vector<TK8CacheItem*> chosen = pick.Rows();
    if (pick.ResultCode == brConfirmed && !chosen.empty()) {
        TModelUpdate update(*this);
        for (size_t k = 0; k < chosen.size(); ++k) {
            // The first chosen unit goes into the current row and the others into rows inserted
            // after it: starting at row 2, three units fill rows 2, 3 and 4. The loop ends when an
            // insert is refused.
            const int at = index + int(k);
            if (k > 0 && !InsertItem(0, at, 1)) break;
            TK8CacheItem& row = DetailRow(at);
            TK8CacheItem& org = *chosen[k];
            SetField(row, "OrgID", Variant(org.FieldByColumnID(orgRwID).AsInteger()));
            SetField(row, "OrgLevel", Variant(org.FieldByColumnID(orgLevel).AsInteger()));
            SetField(row, "OrgCode", Variant(org.FieldByColumnID(orgStdCode).AsString()));
            SetField(row, "OrgName", Variant(org.FieldByColumnID(orgStdName).AsString()));
        }
    }
    // Inserting moves the current row, so the cursor returns to where the lookup began.
    detail.LocateIndex(index);
}

// Decides whether a unit may be offered for the current row. For unit "101" the code "10102" is
// accepted, "101" itself and "102" are not; deeper units such as "1010203" are accepted too.
bool TSplitableBaseModel::DoFilterOrgItem(TK8CacheItem& candidate) {
    const std::string code = candidate.FieldByColumnID(orgStdCode).AsString();
    // The unit already in the current row must stay selectable, or the uniqueness test below would
    // reject it as used.
    if (TK8CacheItem* row = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr)
        if (TextOf(*row, "OrgCode") == code && !code.empty()) return true;
    if (code.size() <= CurOrgCode.size() || !code.starts_with(CurOrgCode)) return false;
    if (!UniqueOrgPerRow) return true;
    for (int i = 0; i < DetailCount(); ++i)
        if (TextOf(DetailRow(i), "OrgCode") == code) return false;
    return true;
}

// ---- life cycle -----------------------------------------------------------------------------------------

bool TSplitableBaseModel::CanAdd() {
    // The answer is false in every case, because a split bill starts from a picked item through
    // OpenByItem. The hint appears only where the base class would have allowed adding.
    if (!CanWork()) return false;
    if (TBizVTBillModel::CanAdd()) Hint("拆分模型中，新增请用[打开]操作!");
    return false;
}

void TSplitableBaseModel::DoAdded() {
    // Nothing of a new bill has been passed down yet.
    DownKnownStatus = 0;
    TBizVTBillModel::DoAdded();
}

bool TSplitableBaseModel::CanEdit() {
    if (!CanWork()) return false;
    if (HasDownKnown()) {
        Hint(platform::Format("数据已%s，无法修改!", {GetActTextByActType(atDownKnown)}));
        return false;
    }
    return TBizVTBillModel::CanEdit();
}

bool TSplitableBaseModel::CanSave() {
    if (!CanWork()) return false;
    if (HasDownKnown()) {
        Hint(platform::Format("数据已%s，无法修改!", {GetActTextByActType(atDownKnown)}));
        return false;
    }
    // Noted now so that DoSaved can tell a new bill from a changed one when it picks the log
    // entry.
    savingNew_ = GetState() == bmsNew;
    // Validation comes first because it also fills in codes and head values, which the base check
    // should see.
    return ValidateBeforeSave() && TBizVTBillModel::CanSave();
}

bool TSplitableBaseModel::CanDelete() {
    if (!CanWork()) return false;
    if (HasDownKnown()) {
        Hint(platform::Format("数据已%s，无法删除!", {GetActTextByActType(atDownKnown)}));
        return false;
    }
    // -1 stands for a bill with only part of its rows passed down; those rows would lose their
    // source.
    if (DownKnownStatus == -1) {
        Hint(platform::Format("存在已%s状态的数据，无法进行删除操作!", {GetActTextByActType(atDownKnown)}));
        return false;
    }
    if (!TBizVTBillModel::CanDelete()) return false;
    // The log line names the bill, which is gone once DoDeleted runs.
    deleteLogName_ = GetActName(lmtDeleteBill);
    deleteLogText_ = GetLogMsg(lmtDeleteBill);
    return true;
}

// Loads detail rows by item code for tables without a master id column. It does nothing when the
// table has that column, when the query brings its own select expression, or when the head has no
// stored id or code.
void TSplitableBaseModel::LoadItemRows() {
    const TQELDBTableLabel* detail = BillDataObj().DetailLabel();
    TK8CacheItem* head = GetMasterCacheItem();
    if (!detail || !head || detail->FindColumnLabel(bcMstrID) || !GetBillQuery().SelectExpression().empty()) return;
    if (IntOf(*head, "RwID") <= 0) return;
    const std::string code = TextOf(*head, "CFItemCode");
    if (code.empty()) return;
    // The rows of an item carry its code followed by the three digits of their split.
    IQELRecordSet rs = GetK8Context().OpenRecordSet(
        BuildSelectAllSql(*detail, "A", "substr(A.CFItemCode, 1, ?) = ? and length(A.CFItemCode) = ? and A.CFCount = ?") +
            " order by A.RwID",
        {Variant(int32_t(code.size())), Variant(code), Variant(int32_t(code.size() + 3)),
         Variant(IntOf(*head, "CFCount"))});
    // Emptied before the load so that rows already under the head do not appear twice.
    head->Clear();
    detail->LoadCacheItems(*rs, *head);
    RefreshCtrlColumnSets();
    CleanOriginalData();
}

// Deletes rows the user removed from a detail table without a master id column; tables that have
// one are left to the base class. If rows 11, 12 and 13 were loaded and 11 and 13 remain, the
// statement deletes 12.
bool TSplitableBaseModel::CheckSavedBill() {
    const TQELDBTableLabel* detail = BillDataObj().DetailLabel();
    const TK8CacheItem* before = BillDataObj().OriginalHead();
    if (!detail || !before || detail->FindColumnLabel(bcMstrID)) return TBizVTBillModel::CheckSavedBill();
    // Rows the bill held when loaded and no longer holds are removed.
    std::string gone;
    for (int i = 0; i < before->Count(); ++i) {
        auto& row = const_cast<TK8CacheItem&>(before->ItemAs<TK8CacheItem>(i));
        const int32_t id = IntOf(row, "RwID");
        // An id of 0 or less was never stored, so there is nothing to delete.
        if (id <= 0) continue;
        bool kept = false;
        for (int j = 0; j < DetailCount() && !kept; ++j) kept = IntOf(DetailRow(j), "RwID") == id;
        if (!kept) gone += (gone.empty() ? "" : ",") + std::to_string(id);
    }
    if (!gone.empty())
        GetK8Context().Database().Execute("delete from " + std::string(detail->TableName()) + " where RwID in (" +
                                          gone + ")");
    return TBizVTBillModel::CheckSavedBill();
}

void TSplitableBaseModel::DoLoaded() {
    // The rows must be there before the status is worked out, since the job receives their ids;
    // the base class comes last and sees both.
    LoadItemRows();
    RefreshDownKnownStatus();
    TBizVTBillModel::DoLoaded();
}

void TSplitableBaseModel::DoSaved() {
    TBizVTBillModel::DoSaved();
    Hint("保存成功。");
    DoLogMsg(savingNew_ ? lmtNewBill : lmtModifyBill);
    savingNew_ = false;
    // Saving may take the item off the list of those still to be split, so the lists are fetched
    // again.
    RefreshAllDownKnownStatus();
}

void TSplitableBaseModel::DoDeleted() {
    TBizVTBillModel::DoDeleted();
    // Uses the texts CanDelete stored and then clears them, so they cannot be logged for another
    // bill.
    if (!deleteLogName_.empty() && !deleteLogText_.empty()) GetK8Context().LogMsg(deleteLogName_, deleteLogText_);
    deleteLogName_.clear();
    deleteLogText_.clear();
    DownKnownStatus = 0;
    RefreshAllDownKnownStatus();
}

void TSplitableBaseModel::DoItemAdded() {
    TBizVTBillModel::DoItemAdded();
    // ValidateDetailItems treats unit 0 as "not set" and offers to drop such rows.
    if (TK8CacheItem* row = GetDetailCtrlColumnSets().CurrentItem()) SetField(*row, "OrgID", Variant(int32_t(0)));
}

// ---- the four operations -----------------------------------------------------------------------------

bool TSplitableBaseModel::CanDownKnown() { return !HasDownKnown() && DetailCount() > 0; }

// Passing down the whole set needs three things: no item left to split, none split but still held
// back, and at least one ready to go.
bool TSplitableBaseModel::CanAllDownKnown() {
    return !HasAllDownKnown() && UnDealItems.empty() && UnDownKnownItems.empty() && !AllDownKnownItems.empty();
}

// Brings status, lists and bill up to date after an operation. The id is read first because Load
// replaces the head; a negative cursor leaves the row position alone.
void TSplitableBaseModel::RefreshAfterOperation(bool allFirst, int cursor) {
    const int32_t id = IntOf(Master(), "RwID");
    if (allFirst) {
        RefreshAllDownKnownStatus();
        RefreshDownKnownStatus();
    } else {
        RefreshDownKnownStatus();
        RefreshAllDownKnownStatus();
    }
    Load(id);
    if (cursor >= 0 && HasDetail()) GetDetailCtrlColumnSets().LocateIndex(cursor);
}

namespace {
// Runs the refresh steps when the scope ends, also when the job raised;
// an error of the refresh itself does not hide the job's error.
template <class F>
class TFinally {
public:
    explicit TFinally(F f) : f_(std::move(f)) {}
    // Destructors are noexcept by default, so without noexcept(false) an error thrown by the
    // refresh would end the program.
    ~TFinally() noexcept(false) {
        // More exceptions in flight than at construction means the scope is being left by an
        // error. A second exception escaping now would terminate, so it is swallowed here.
        if (std::uncaught_exceptions() > count_) {
            try {
                f_();
            } catch (...) {
            }
        } else {
            f_();
        }
    }

private:
    F f_;
    int count_ = std::uncaught_exceptions();
};
}  // namespace

// Common start of both pass-down operations. Unsaved changes must be saved first, because the jobs
// work on stored rows and new rows have no usable id before that.
bool TSplitableBaseModel::DownKnownFrame(const std::string& text) {
    if (!CanWork()) return false;
    if (GetState() == bmsEditing || GetState() == bmsNew) {
        if (!Ask(platform::Format("数据已修改是否保存%s?", {text}))) return false;
        if (!Save()) {
            Hint(platform::Format("保存失败,无法进行%s操作!", {text}));
            return false;
        }
    }
    return true;
}

void TSplitableBaseModel::DownKnownExecute(const std::string& text) {
    if (!DownKnownFrame(text)) return;
    if (IntOf(Master(), "RwID") == 0) {
        Hint(platform::Format("当前单据RwID为0,无法%s!", {text}));
        return;
    }
    if (!CanDownKnown()) {
        Hint(platform::Format("单据已为%s状态或者没有用于%s的数据，%s操作失败!", {text, text, text}));
        return;
    }
    if (!Ask(platform::Format("数据%s后，拆分数据将无法修改\r\n是否继续?", {text}))) return;
    {
        // The block is there for timing: the refresh runs at its closing brace, so the status
        // tested afterwards is the new one.
        TFinally after([this] { RefreshAfterOperation(false); });
        IQELRequest request = NewRequest();
        auto& job = request.Add<TSplitableJob>(jm_Splitable_DownKnown);
        job.Data.DetailTable = DetailTableName();
        job.Data.DetailItems = BuildDetailItems();
        job.Data.OrgLevel = CurOrgLevel;
        request.Execute();
    }
    // Success is judged by the refreshed status, not by an answer of the job.
    if (HasDownKnown()) {
        DoLogMsg(lmtDownKnown);
        Hint(platform::Format("数据%s成功!", {text}));
    } else {
        Hint(platform::Format("数据%s失败，请检查网络!", {text}));
    }
}

void TSplitableBaseModel::AllDownKnownExecute(const std::string& text) {
    if (!DownKnownFrame(text)) return;
    if (!CanAllDownKnown()) {
        Hint(platform::Format("单据已为%s状态或者没有用于%s的数据，%s操作失败!", {text, text, text}));
        return;
    }
    if (!Ask(platform::Format("数据%s后，拆分数据将无法修改\r\n是否继续?", {text}))) return;
    {
        TFinally after([this] { RefreshAfterOperation(false); });
        IQELRequest request = NewRequest();
        auto& job = request.Add<TSplitableJob>(jm_Splitable_AllDownKnown);
        job.Data.DetailTable = DetailTableName();
        // CanAllDownKnown has made sure that this list is not empty, so the brackets hold at least
        // one code.
        job.Data.CFItemCodes = "(" + QuotedCodeList(AllDownKnownItems) + ")";
        // DoInitialize raises when there are no subordinate units, so an initialised model has at
        // least one id to put here.
        job.Data.ChildOrgList = "(" + BulidIntArrayString(ChildOrgIDs) + ")";
        job.Data.OrgLevel = CurOrgLevel;
        job.Data.Condition = ExtraCondition("");
        job.Data.CodeLen = 3;
        request.Execute();
    }
    if (HasAllDownKnown()) {
        DoLogMsg(lmtAllDownKnown);
        Hint(platform::Format("数据%s成功", {text}));
    } else {
        Hint("拆分数据之和不等于上级下达的数据，请检查!");
    }
}

// Withdraws the whole item after it has been passed down, with its data at the units below. Only a
// bill whose status says "passed down" qualifies.
void TSplitableBaseModel::RudeForceDeleteExecute(const std::string& text) {
    if (!CanWork()) return;
    if (!HasDownKnown()) {
        Hint(platform::Format("只有[已%s]项可以被%s!", {GetActTextByActType(atDownKnown), text}));
        return;
    }
    if (TextOf(Master(), "CFItemCode").empty() || IntOf(Master(), "RwID") == 0) {
        Hint("[未知错误]拆分项出现ID为零或拆分项编码未知等错误！");
        return;
    }
    if (!Ask(platform::Format("%s会使所有下级单位关于此拆分项的的数据丢失！\r\n是否继续%s?", {text, text}))) return;
    {
        // Here the unit-wide lists are refreshed before the bill's own status, the reverse of
        // passing down.
        TFinally after([this] { RefreshAfterOperation(true); });
        IQELRequest request = NewRequest();
        auto& job = request.Add<TSplitableJob>(jm_Splitable_RudeForceDelete);
        job.Data.MasterTable = MasterTableName();
        job.Data.DetailTable = DetailTableName();
        const std::string extra = ExtraCondition("");
        // This job gets the condition with its leading "and", or empty text; passing down the
        // whole set sends the bare condition.
        job.Data.Condition = extra.empty() ? "" : " and " + extra;
        job.Data.OrgID = CurOrgID;
        job.Data.OrgLevel = CurOrgLevel;
        job.Data.DetailItems = BuildDetailItems();
        job.Data.CodeLen = 3;
        job.Data.CFItemCode = TextOf(Master(), "CFItemCode");
        request.Execute();
    }
    // Any other status gives neither a log entry nor a message.
    if (DownKnownStatus == 0) {
        DoLogMsg(lmtRudeForceDelete);
        Hint(platform::Format("%s成功!", {text}));
    }
}

// Withdraws a single row: the current one, for the unit it names. The cursor is remembered so that
// the refresh can return to it.
void TSplitableBaseModel::ThinForceDeleteExecute(const std::string& text) {
    if (!CanWork()) return;
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    const int cursor = detail.CurrentIndex();
    TK8CacheItem* row = detail.CurrentItem();
    if (!row) return;
    // DownKnown holds the level a row was passed down at; a value below the unit's own level means
    // this unit has not passed it down.
    if (IntOf(*row, "DownKnown") < CurOrgLevel) {
        Hint(platform::Format("只有[已%s]项可以被%s!", {GetActTextByActType(atDownKnown), text}));
        return;
    }
    const std::string code = TextOf(*row, "CFItemCode");
    const int32_t rowID = IntOf(*row, "RwID");
    const int32_t orgID = IntOf(*row, "OrgID");
    if (code.empty() || rowID == 0 || orgID == 0) {
        Hint("[未知错误]拆分项出现ID为零或拆分项编码未知等错误！");
        return;
    }
    // A row split here has the head's code plus three digits. A code that is not longer did not
    // come from this split.
    if (code.size() <= TextOf(Master(), "CFItemCode").size()) {
        Hint(platform::Format("此项可能为上级直接%s，非本单位数据，无法强制撤消!", {text}));
        return;
    }
    // The unit picker also offers units more than one level down. Withdrawing such a row leaves
    // the units between untouched, hence the extra question.
    if (!IsChildOrg(orgID) &&
        !Ask(platform::Format("%s跨级拆分项，需要将其中间单位相关的跨分项一起%s!\r\n否则可能出现业务不完整问题!", {text, text})))
        return;
    if (!Ask(platform::Format("%s会使所有下级单位关于此拆分项的的数据丢失！\r\n是否继续%s?", {text, text}))) return;
    {
        // cursor is captured by value, since the refresh runs when the block ends and Load has
        // moved the grid's position by then.
        TFinally after([this, cursor] { RefreshAfterOperation(true, cursor); });
        IQELRequest request = NewRequest();
        auto& job = request.Add<TSplitableJob>(jm_Splitable_ThinForceDelete);
        job.Data.MasterTable = MasterTableName();
        job.Data.DetailTable = DetailTableName();
        const std::string extra = ExtraCondition("");
        job.Data.Condition = extra.empty() ? "" : " and " + extra;
        // The unit of the row, not the current unit as when the whole item is withdrawn.
        job.Data.OrgID = orgID;
        job.Data.DetailItems = "(" + std::to_string(rowID) + ")";
        job.Data.CFItemCode = code;
        request.Execute();
    }
    // The row is fetched again: the refresh reloaded the bill, and the pointer taken at the start
    // must not be used any more.
    if (TK8CacheItem* now = detail.CurrentItem(); now && IntOf(*now, "DownKnown") == 0) {
        DoLogMsg(lmtThinForceDelete);
        Hint(platform::Format("%s成功!", {text}));
    }
}

// ---- the promulgator ---------------------------------------------------------------------------------------

const std::array<const char*, 4> TDownKnownActPromulgator::kDefaultTexts = {"下达", "全部下达", "撤消", "按行撤消"};

TDownKnownActPromulgator::TDownKnownActPromulgator() {
    for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = kDefaultTexts[i];
}

// The cast is unchecked, so this promulgator may only be attached to a model derived from
// TSplitableBaseModel.
TSplitableBaseModel& TDownKnownActPromulgator::SplitModel() const {
    return *static_cast<TSplitableBaseModel*>(Model());
}

// TriggerCaption takes precedence over the caption of the action itself.
std::string TDownKnownActPromulgator::GetActText(const TActionCollectionItem* sender) const {
    if (!TriggerCaption.empty()) return TriggerCaption;
    return sender ? sender->Caption : std::string();
}

// Returns a text that was changed earlier, else a caption found on the screen, else the default. A
// caption that is found is kept for later calls.
std::string TDownKnownActPromulgator::GetActTextByActType(TActionType type) {
    if (texts_[type] != kDefaultTexts[type]) return texts_[type];
    // The caption of the action on the screen, when it was changed there.
    static const int ids[] = {saDownKnown, saAllDownKnown, saRudeForceDelete, saThinForceDelete};
    // type is used directly as an index into the id list above, so that list must keep the order
    // of TActionType.
    if (Model())
        if (TActionCollectionItem* a = Model()->FindAction(ids[type]); a && !a->Caption.empty()) {
            texts_[type] = a->Caption;
            return texts_[type];
        }
    return kDefaultTexts[type];
}

void TDownKnownActPromulgator::Run(TActionType type, TActionCollectionItem& sender) {
    // The first run takes over the caption of the action that was triggered, so questions and
    // messages use the wording on the screen. A text already changed is kept.
    if (texts_[type] == kDefaultTexts[type]) {
        const std::string caption = GetActText(&sender);
        if (!caption.empty()) texts_[type] = caption;
    }
    TSplitableBaseModel& m = SplitModel();
    const std::string text = texts_[type];
    switch (type) {
        case atDownKnown: m.DownKnownExecute(text); break;
        case atAllDownKnown: m.AllDownKnownExecute(text); break;
        case atRudeForceDelete: m.RudeForceDeleteExecute(text); break;
        case atThinForceDelete: m.ThinForceDeleteExecute(text); break;
    }
}

void TDownKnownActPromulgator::DefineActions(TActionItemDefiner& definer) {
    TActPromulgator::DefineActions(definer);
    // The open action of the bill frame: a split bill is opened for an item.
    TActionCollectionItem& open = definer.AddItem(saOpen, "打开", 1, "Ctrl+O");
    // Opening goes through OpenByItem, so the user picks an item before the bill opens.
    open.OnExecute = [this](TActionCollectionItem&) { SplitModel().OpenByItem(); };
    open.OnUpdate = [this](TActionCollectionItem& item) { item.Enabled = SplitModel().OpenActionEnabled(); };
    auto add = [&](int id, const char* caption, int image, const char* shortcut) -> TActionCollectionItem& {
        TActionCollectionItem& a = definer.AddItem(id, caption, image, shortcut);
        a.Category = "业务操作";
        return a;
    };
    const struct {
        int ID;
        TActionType Type;
        const char* ShortCut;
    } ops[] = {{saDownKnown, atDownKnown, "Ctrl+L"},
               {saAllDownKnown, atAllDownKnown, "Ctrl+Shift+L"},
               {saRudeForceDelete, atRudeForceDelete, "Ctrl+Shift+P"},
               {saThinForceDelete, atThinForceDelete, "Ctrl+P"}};
    for (const auto& op : ops) {
        TActionCollectionItem& a = add(op.ID, kDefaultTexts[op.Type], 22, op.ShortCut);
        // Copied because the callbacks run long after the loop, when op and the local table no
        // longer exist.
        const TActionType type = op.Type;
        a.OnExecute = [this, type](TActionCollectionItem& sender) { Run(type, sender); };
        a.OnUpdate = [this, type](TActionCollectionItem& item) {
            TSplitableBaseModel& m = SplitModel();
            switch (type) {
                case atDownKnown: item.Enabled = m.CanDownKnown(); break;
                case atAllDownKnown: item.Enabled = m.CanAllDownKnown(); break;
                case atRudeForceDelete: item.Enabled = m.HasDownKnown(); break;
                case atThinForceDelete: {
                    TK8CacheItem* row = m.HasDetail() ? m.GetDetailCtrlColumnSets().CurrentItem() : nullptr;
                    // The same test ThinForceDeleteExecute makes, so the action is enabled only
                    // for a row that this unit, or a deeper level, has passed down.
                    item.Enabled = row && IntOf(*row, "DownKnown") >= m.CurOrgLevel;
                    break;
                }
            }
        };
    }
    TActionCollectionItem& modify = add(saModify, "修改", 42, "Ctrl+E");
    modify.OnExecute = [this](TActionCollectionItem&) { SplitModel().Edit(); };
    modify.OnUpdate = [this](TActionCollectionItem& item) { item.Enabled = !SplitModel().HasDownKnown(); };
    TActionCollectionItem& remove = add(saDelete, "删除", 33, "Ctrl+D");
    remove.OnExecute = [this](TActionCollectionItem&) { SplitModel().Deleted(); };
    remove.OnUpdate = [this](TActionCollectionItem& item) { item.Enabled = !SplitModel().HasDownKnown(); };
    // Defining the actions again discards captions remembered from earlier ones.
    for (size_t i = 0; i < texts_.size(); ++i) texts_[i] = kDefaultTexts[i];
}

}  // namespace treasury_models
