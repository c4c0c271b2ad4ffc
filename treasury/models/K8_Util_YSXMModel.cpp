/*
 * Maintains project base records and the text bills that describe each project. A new project gets
 * a ten-character code built from its unit, year and a running number; lookups on its head are
 * filtered beforehand and copied into dependent fields afterwards, and saving and deleting check
 * the code and the use of the project. The text bills share a base that is driven by filter
 * events: one event carries the project id, finds or creates that project's bill and opens it for
 * editing, a second carries toolbar operations. XMID must be set before the base looks up its
 * project.
 */
#include "K8_Util_YSXMModel.h"

#include <algorithm>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_TextToWord.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_DeleteBaseData.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/document/richtext.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/recordset.h"

using namespace platform;
using namespace treasury_jobs;
using treasury_models::ysentry::IntOf;
using treasury_models::ysentry::SetField;
using treasury_models::ysentry::TextOf;

namespace treasury_models {

namespace {

// Pairs BeginUpdate with EndUpdate for the life of a block, so an early return or an exception
// inside it cannot leave the model in update mode.
class TModelUpdate {
public:
    TModelUpdate(TBizModel& model, uint32_t kind) : model_(model) { model_.BeginUpdate(kind); }
    ~TModelUpdate() { model_.EndUpdate(); }
    // A copy would call EndUpdate a second time for one BeginUpdate.
    TModelUpdate(const TModelUpdate&) = delete;
    TModelUpdate& operator=(const TModelUpdate&) = delete;

private:
    TBizModel& model_;
};

// The search resumes behind the inserted text, so a replacement that contains the searched text
// does not loop. The searched text must not be empty.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
    return text;
}

// Fills with zeros on the left and never cuts: 7 in width 3 gives "007", while a value that is
// already wider comes back whole.
std::string Pad(int value, size_t width) {
    std::string t = std::to_string(value);
    return t.size() >= width ? t : std::string(width - t.size(), '0') + t;
}

// The integer of characters from..to (1-based) of a code; false when they
// are missing or not all digits.
bool CodeNumber(const std::string& code, size_t from, size_t to, int& value) {
    // Callers pass codes of any length; this test keeps substr and stoi from meeting a missing
    // part. For "1230805001", characters 4 to 5 give 8 and characters 8 to 10 give 1.
    if (code.size() < to) return false;
    const std::string part = code.substr(from - 1, to - from + 1);
    for (char c : part)
        if (c < '0' || c > '9') return false;
    value = std::stoi(part);
    return true;
}

// Head fields disabled while a project is in use.
constexpr int16_t kIdentityColumns[] = {8, 0x2a, 0x2b, 0x2c, 0x36, 0x51, 0x52, 0x56, 0x57, 0x58, 0x0b, 0x54, 0x55};

}  // namespace

// ---- budget and balance projects --------------------------------------------------------------------

bool TYSXMModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JC_YSXM;
    detail = 0;
    assist = 0;
    return true;
}

bool TJYXMModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JC_JYXM;
    detail = 0;
    assist = 0;
    return true;
}

std::unique_ptr<TActPromulgator> TYSXMModel::DefineActPromulgatorClass() {
    return std::make_unique<TYSXMActPromulgator>();
}

// Year is settled here because BuildCode and DoAdded both take it from the model. The first row of
// jc_dqyspc supplies it, and the context's current year stands in when that table has no row.
void TYSXMModel::CustomizeModel() {
    TBizBillModel::CustomizeModel();
    TK8UIContext& ctx = GetK8Context();
    IQELRecordSet rs = ctx.OpenRecordSet(std::string("select ") + YearColumn() + " from jc_dqyspc");
    Year = rs->RecordCount() > 0 ? rs->Fields(0).AsInteger() : ctx.GetCurrYear();
    Caption = "项目录入";
}

// Keeps the code of the login unit for DoFilterOrgItem, so that the filter needs no lookup for
// each candidate row. It is read once, during DoInitialize.
void TYSXMModel::SetOrgCode() {
    TK8UIContext& ctx = GetK8Context();
    TK8CacheItem* org = ctx.IsLoggedIn() ? ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(ctx.GetOrgRwID()))
                                         : nullptr;
    OrgCode = org ? org->FieldByColumnID(orgStdCode).AsString() : std::string();
}

void TYSXMModel::DoInitialize() {
    TBizBillModel::DoInitialize();
    TDataMonitor& monitor = GetMasterCtrlColumnSets().GetDataMonitor();
    // The callbacks capture this, so each handle is kept and given back in DoFinalize.
    handles_.push_back(monitor.RegisterBeforeLookup(
        [this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) { BeforeQueryRefData(cs, atom, goOn); }));
    handles_.push_back(
        monitor.RegisterAfterLookup([this](TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) { AfterQueryRefData(cs, atom); }));
    handles_.push_back(monitor.RegisterValueChange([this](TK8CtrlColumnSet& cs) { ValueChange(cs); }));
    SetOrgCode();
}

// Unregisters before the base class finalizes, while the column sets are still in use here.
// Clearing the list keeps a later initialize and finalize from giving back the same handles twice.
void TYSXMModel::DoFinalize() {
    TDataMonitor& monitor = GetMasterCtrlColumnSets().GetDataMonitor();
    for (int h : handles_) monitor.Unregister(h);
    handles_.clear();
    TBizBillModel::DoFinalize();
}

// Reduces a three-digit unit number to the two digits a project code has room for. Plain
// remainders would give 111 the digits of 11 and both 400 and 100 the digits "00", so these three
// are moved to 99, 98 and 97. Unit 105 gives "05".
std::string TYSXMModel::UnitDigits(int unitNumber) {
    if (unitNumber == 111) unitNumber = 99;
    else if (unitNumber == 400) unitNumber = 98;
    else if (unitNumber == 100) unitNumber = 97;
    return Pad(unitNumber % 100, 2);
}

// Returns the lowest number from 1 to 100 that is not taken, so gaps left by deleted projects are
// filled: with 1, 2 and 4 in use the result is 3. Zero means that all hundred are taken, and
// BuildCode treats it as an overflow.
int TYSXMModel::SmallestFree(const std::vector<int>& used) {
    for (int n = 1; n <= 100; ++n)
        if (std::find(used.begin(), used.end(), n) == used.end()) return n;
    return 0;
}

// Unifies punctuation so that the same name typed with half-width or full-width signs is stored
// alike: "A(B),C" becomes "A（B）、C". No replacement produces a sign that another one looks for, so
// running it again changes nothing.
std::string TYSXMModel::NormaliseName(const std::string& name) {
    std::string s = ReplaceAll(name, "(", "（");
    s = ReplaceAll(s, ")", "）");
    s = ReplaceAll(s, "，", "、");
    s = ReplaceAll(s, ",", "、");
    return ReplaceAll(s, "\"", "“");
}

// Composes three characters of the unit code, two year digits, two unit digits and a three-digit
// number. Unit "123105" in 2008 has the prefix "1230805", and its first project becomes
// "1230805001". Returns false with an empty code when there is no head, the unit is not found, or
// its code is under six characters or has no digits in positions 4 to 6.
bool TYSXMModel::BuildCode(std::string& code) {
    code.clear();
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return false;
    TK8UIContext& ctx = GetK8Context();
    TK8CacheItem* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(IntOf(*head, "OrgID")));
    if (!org) return false;
    const std::string unitCode = org->FieldByColumnID(orgStdCode).AsString();
    int unitNumber = 0;
    if (unitCode.size() < 6 || !CodeNumber(unitCode, 4, 6, unitNumber)) return false;
    const std::string year = Pad(Year, 4);
    const std::string prefix = unitCode.substr(0, 3) + year.substr(2, 2) + UnitDigits(unitNumber);
    // The numbers in use under the prefix.
    IQELRecordSet rs = ctx.OpenRecordSet(std::string("select stdcode from ") + CodeTable() +
                                         " where substr(stdcode, 1, 7) = " + QuotedStr(prefix) +
                                         " and length(stdcode) = 10");
    std::vector<int> used;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        int n = 0;
        // Codes under the prefix whose last three characters are not digits take no number, so
        // they are passed over.
        if (CodeNumber(rs->Fields(0).AsString(), 8, 10, n)) used.push_back(n);
    }
    const int next = SmallestFree(used);
    // Only a full range reaches this message; the failures above return false without telling the
    // user.
    if (next == 0) RaiseMsgToUI("项目编号溢出，无法生成项目编码。");
    code = prefix + Pad(next, 3);
    return true;
}

// Proposes the defaults of a new project after the base class has created the head, which
// BuildCode reads for OrgID. Start, end and ZTYear all begin at the model's year, and CSXMCode
// begins equal to the project's own code until a previous-year project is chosen.
void TYSXMModel::DoAdded() {
    TBizBillModel::DoAdded();
    TK8CacheItem& head = *GetMasterCacheItem();
    TModelUpdate update(*this, 2);
    std::string code;
    BuildCode(code);
    SetField(head, "StdCode", Variant(code));
    SetField(head, "StartYear", Variant(Year));
    SetField(head, "EndYear", Variant(Year));
    SetField(head, "ZTYear", Variant(Year));
    SetField(head, "ND", Variant(std::to_string(Year)));
    SetField(head, "CSXMCode", Variant(code));
    SetField(head, "PXH_Org", Variant(int32_t(9999)));
    SetField(head, "PXH", Variant(int32_t(9999)));
    SetField(head, "XMLX", Variant("01"));
    SetField(head, "xfsj", Variant(int32_t(0)));
}

// Reacts to column 0x54 alone. The code prefix depends on OrgID, so StdCode and CSXMCode are built
// again, which also replaces a CSXMCode taken over from an earlier project.
void TYSXMModel::ValueChange(TK8CtrlColumnSet& cs) {
    if (cs.ColumnID() != 0x54) return;
    TK8CacheItem& head = *GetMasterCacheItem();
    std::string code;
    BuildCode(code);
    SetField(head, "StdCode", Variant(code));
    SetField(head, "CSXMCode", Variant(code));
    // Finds the parent by matching its orgguid to the unit's orgparent. A unit without a parent
    // row leaves ZGDW as it was.
    IQELRecordSet rs = GetK8Context().OpenRecordSet(
        platform::Format("select stdname from sys_orgunit where orgguid in (select orgparent from sys_orgunit where rwid=%d)",
                         {IntOf(head, "OrgID")}));
    if (rs->RecordCount() > 0) SetField(head, "ZGDW", Variant(rs->Fields(0).AsString()));
}

// Chooses the row filter by the table being looked up; other tables stay unfiltered. A lookup into
// the model's own master table is the choice of a previous-year project. The filters read the head
// when they run, so they follow its current values.
void TYSXMModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    (void)goOn;
    const uint32_t table = cs.RefTableID();
    const uint32_t own = BillDataObj().MasterLabel() ? BillDataObj().MasterLabel()->TableID() : 0;
    if (table == tbl_JC_HZBS) atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& r) { return DoFilterHZBSItem(r); });
    else if (table == tbl_JC_HZMC) atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& r) { return DoFilterHZMCItem(r); });
    else if (table == own) atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& r) { return DoFilterSNXMItem(r); });
    else if (table == platform::tbl_OrgUnit) atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& r) { return DoFilterOrgItem(r); });
}

void TYSXMModel::AfterQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom) {
    // Fields are copied only for result code 2 with at least one row; otherwise the head keeps its
    // values.
    if (atom.ResultCode != 2 || atom.RowCount() == 0) return;
    TK8CacheItem& chosen = *atom.CacheItem();
    TK8CacheItem& head = *GetMasterCacheItem();
    const uint32_t table = cs.RefTableID();
    const uint32_t own = BillDataObj().MasterLabel() ? BillDataObj().MasterLabel()->TableID() : 0;
    if (table == tbl_JC_HZBS) {
        SetField(head, "XMLBID", Variant(IntOf(chosen, "XMLBID")));
        SetField(head, "XMLBCode", Variant(TextOf(chosen, "XMLBCode")));
        SetField(head, "XMLBName", Variant(TextOf(chosen, "XMLBName")));
        // The names on offer depend on HZBSID, as DoFilterHZMCItem shows, so a name picked under
        // the former flag no longer fits and is cleared together with StdName.
        SetField(head, "MCID", Variant(int32_t(0)));
        SetField(head, "MCCode", Variant(""));
        SetField(head, "MCName", Variant(""));
        SetField(head, "StdName", Variant(""));
    } else if (table == tbl_JC_YSKM) {
        SetField(head, "ForeignParentCode", Variant(TextOf(chosen, "PrntCode")));
        const int32_t flag = IntOf(head, "HZBSID");
        if (flag != 0) {
            TK8CacheItem* row = GetK8Context().LookUpBaseData(tbl_JC_HZBS, 1, Variant(flag));
            const std::string flagCode = row ? TextOf(*row, "KMCode") : std::string();
            // The flag survives a change of subject only when the first three characters agree.
            // With a flag code "205", subject "2050101" keeps it, while "2130101" clears its id,
            // code and name. A flag row that cannot be found counts as an empty code and is
            // cleared too.
            if (flagCode.substr(0, 3) != TextOf(chosen, "StdCode").substr(0, 3)) {
                SetField(head, "HZBSID", Variant(int32_t(0)));
                SetField(head, "HZBSCode", Variant(""));
                SetField(head, "HZBSName", Variant(""));
            }
        }
    } else if (table == own) {
        SetField(head, "CSXMCode", Variant(TextOf(chosen, "CSXMCode")));
    }
}

// Offers a flag when its KMCode begins the head's subject code, so a flag may stand at any level
// above the subject. A flag without a KMCode fits each subject.
bool TYSXMModel::DoFilterHZBSItem(const TK8CacheItem& flag) {
    const std::string prefix = TextOf(const_cast<TK8CacheItem&>(flag), "KMCode");
    return TextOf(*GetMasterCacheItem(), "KMCode").starts_with(prefix);
}

bool TYSXMModel::DoFilterHZMCItem(const TK8CacheItem& name) {
    return IntOf(const_cast<TK8CacheItem&>(name), "HZBSID") == IntOf(*GetMasterCacheItem(), "HZBSID");
}

bool TYSXMModel::DoFilterOrgItem(const TK8CacheItem& org) {
    return const_cast<TK8CacheItem&>(org).FieldByColumnID(orgStdCode).AsString().starts_with(OrgCode);
}

// Accepts projects whose code carries the year just before the head's, read from characters 4 to 5
// where BuildCode puts it: a head with "09" is offered codes with "08".
bool TYSXMModel::DoFilterSNXMItem(const TK8CacheItem& candidate) {
    const std::string theirs = TextOf(const_cast<TK8CacheItem&>(candidate), "StdCode");
    if (theirs.size() < 10) return false;
    int own = 0, their = 0;
    // A project whose own code holds no year digits is offered no previous-year project.
    if (!CodeNumber(TextOf(*GetMasterCacheItem(), "StdCode"), 4, 5, own) || !CodeNumber(theirs, 4, 5, their))
        return false;
    return own == their + 1;
}

// Limits rows to the login unit and the units below it, by matching unit codes that begin with the
// login unit's code. The prefix is the table alias that the caller's query uses for the project
// table.
void TYSXMModel::CaseFilter(const std::string& prefix, std::string& condition) {
    condition = prefix +
                ".OrgID in (select RWID from Sys_OrgUnit where StdCode like(select StdCode from Sys_OrgUnit where RWID =" +
                std::to_string(GetK8Context().GetOrgRwID()) + ")" + "||'%')";
}

std::string TYSXMModel::GetBrowseFilter(const std::string& alias) {
    std::string condition;
    CaseFilter(alias, condition);
    return condition;
}

bool TYSXMModel::CanSave() {
    TK8CacheItem& head = *GetMasterCacheItem();
    // Done before the base check and the save, so both work on the unified name.
    SetField(head, "StdName", Variant(NormaliseName(TextOf(head, "StdName"))));
    // Limited to new projects, because a stored budget project would find its own row and report
    // its code as taken. Another user may have taken the proposed number since DoAdded, so the
    // code is checked again here.
    if (GetState() == bmsNew) {
        const std::string code = TextOf(head, "StdCode");
        // Balance projects are counted against the budget projects as well.
        IQELRecordSet rs =
            GetK8Context().OpenRecordSet("Select count(*) cn from jc_ysxm where stdcode = " + QuotedStr(code));
        if (rs->Fields(0).AsInteger() != 0) {
            // Refusing stops the save and keeps the entered data. Agreeing takes the next free
            // number and writes it to both code fields, so that they stay equal.
            if (!MsgLog().AskMsg(platform::Format("项目编码%s已经存在,是否重新生成并继续保存？", {code}))) return false;
            std::string fresh;
            BuildCode(fresh);
            SetField(head, "StdCode", Variant(fresh));
            SetField(head, "CSXMCode", Variant(fresh));
        }
    }
    return TBizBillModel::CanSave();
}

void TYSXMModel::DoSaved() {
    TBizBillModel::DoSaved();
    GetK8Context().LogMsg("编制项目",
                          platform::Format("编制项目【%s】基本信息成功。", {TextOf(*GetMasterCacheItem(), "StdName")}));
}

// Runs the check job for this row and returns its message; an empty text means that the project is
// free. CanDelete shows the message, while DoStateChanged only asks whether there is one. The job
// lives in the request, so the message is copied out before the request ends.
std::string TYSXMModel::InUseMessage() {
    IQELRequest request = NewRequest();
    auto& job = request.Add<TDeleteBaseDataJob>(jm_DeleteBaseData_Check);
    job.Data.TableID = int32_t(BillDataObj().MasterLabel()->TableID());
    job.Data.RwID = IntOf(*GetMasterCacheItem(), "RwID");
    request.Execute();
    return job.Data.Msg;
}

// Asks the user last, once the use check and the base class have agreed, so nobody confirms a
// deletion that is then refused. Balance projects are marked as carried over by ImFlag, budget
// projects as imported by xfsj.
bool TYSXMModel::CanDelete() {
    const std::string message = InUseMessage();
    if (!message.empty()) {
        MsgLog().LogMsg(1, message);
        return false;
    }
    if (!TBizBillModel::CanDelete()) return false;
    TK8CacheItem& head = *GetMasterCacheItem();
    if (IsBalance()) {
        if (IntOf(head, "ImFlag") != 0 && !MsgLog().AskMsg("该项目为结转项目，是否删除？")) return false;
    } else if (IntOf(head, "xfsj") != 0 && !MsgLog().AskMsg("该项目为导入项目，是否删除？")) {
        return false;
    }
    // Kept for the log entry in DoDeleted, which is written after the deletion.
    deletedName_ = TextOf(head, "StdName");
    return true;
}

// Budget projects go through the delete job first, while the head still supplies RwID, and then
// through the base class. Balance projects take the base path alone.
void TYSXMModel::HandleDelete() {
    if (!IsBalance()) {
        // The service removes the project's texts with it.
        IQELRequest request = NewRequest();
        auto& job = request.Add<TDeleteBaseDataJob>(jm_DeleteBaseData_Delete);
        job.Data.TableID = int32_t(BillDataObj().MasterLabel()->TableID());
        job.Data.RwID = IntOf(*GetMasterCacheItem(), "RwID");
        request.Execute();
    }
    TBizBillModel::HandleDelete();
}

void TYSXMModel::DoDeleted() {
    TBizBillModel::DoDeleted();
    if (!IsBalance()) GetK8Context().LogMsg("删除项目", platform::Format("删除项目【%s】及相关文本成功。", {deletedName_}));
}

void TYSXMModel::DoStateChanged() {
    if (!IsBalance() && GetState() == bmsEditing) {
        // One check serves all the columns. They are enabled again when the project is free, so a
        // lock from a project edited earlier in the same form does not stay.
        const bool inUse = !InUseMessage().empty();
        TK8CtrlColumnSets& master = GetMasterCtrlColumnSets();
        for (int16_t id : kIdentityColumns)
            if (TK8CtrlColumnSet* cs = master.FindColumnSet(id)) cs->SetEnabled(!inUse);
    }
    TBizBillModel::DoStateChanged();
}

void TYSXMModel::UpdateView(bool shown) {
    TBizBillModel::UpdateView(shown);
    // The idle test keeps a later view update from starting another project while one is being
    // entered or edited.
    if (!IsBalance() && shown && ReferenceType == 255 && GetState() == bmsIdle) Add();
}

void TYSXMModel::TextView() {
    TXMFilter filter;
    filter.XMID = IntOf(*GetMasterCacheItem(), "RwID");
    // The filter is a local passed by address, so the frame is opened as modal and must be done
    // with it before this method returns.
    GetUIMgr().OpenFrame(GetOwnerFrame(), omModal, kXMInfoBrowseFrameID, &filter);
}

void TYSXMActPromulgator::DefineActions(TActionItemDefiner& definer) {
    TActPromulgator::DefineActions(definer);
    // The cast relies on this promulgator being created by TYSXMModel alone. The handlers keep a
    // reference to the model and must not outlive it.
    auto& model = *static_cast<TYSXMModel*>(Model());
    TActionCollectionItem& text = definer.AddItem(xaText, "文本", 65);
    text.Category = "项目";
    text.OnExecute = [&model](TActionCollectionItem&) { model.TextView(); };
    text.OnUpdate = [&model](TActionCollectionItem& item) {
        TK8CacheItem* head = model.GetMasterCacheItem();
        // Texts hang on the project's RwID, so the button needs a stored project, and one whose
        // WBLBName asks for a text.
        item.Visible = head && IntOf(*head, "RwID") > 0 && TextOf(*head, "WBLBName") == "填文本";
    };
    TActionCollectionItem& import = definer.AddItem(xaImport, "导入", 65);
    import.Category = "项目";
    import.OnExecute = [&model](TActionCollectionItem&) { model.ImPortXM(); };
}

// ---- project texts --------------------------------------------------------------------------------------

void TXMWBFuntion::InitFunctions() {
    // Makes GetBlobStr callable from the bill's functions, giving them rich text fields as plain
    // text. A call without arguments passes an empty field name.
    AddFunction("function GetBlobStr(FieldName: string): string",
                [this](TBizModel&, const std::vector<Variant>& args, Variant& result) {
                    result = Variant(model_.GetBlobStr(args.empty() ? std::string() : args[0].AsString()));
                });
}

// Every use looks the project up again through XMID, so a change of XMID takes effect at once.
// Null means that no project is set or that it is not found, and callers must test for it.
TK8CacheItem* TYSXMBaseModel::Project() {
    return XMID > 0 ? GetK8Context().LookUpBaseData(tbl_JC_YSXM, 1, Variant(XMID)) : nullptr;
}

std::string TYSXMBaseModel::GetXMName() {
    TK8CacheItem* p = Project();
    return p ? TextOf(*p, "StdName") : std::string();
}

std::string TYSXMBaseModel::GetBlobStr(const std::string& fieldName) {
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return "";
    return sharedclient::RichTextToPlain(TextOf(*head, fieldName));
}

void TYSXMBaseModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TBizBillModel::DefineObjFilter(definer);
    definer.Define(this, &TYSXMBaseModel::FilterYSXM);
    definer.Define(this, &TYSXMBaseModel::FilterXMBillOpNotify);
}

void TYSXMBaseModel::DoInitialize() {
    TBizBillModel::DoInitialize();
    EventTracer().RegisterNotify([this](int style, TBizEventTracer& tracer) {
        IBillFunctionRegistry* registry = tracer.FunctionRegistry();
        if (!registry) return;
        if (style == 0) {
            auto set = std::make_unique<TXMWBFuntion>(*this);
            // The pointer is taken before ownership moves to the registry. It does not own the
            // set, so it is reset once the registry has released the functions.
            Functions = set.get();
            registry->RegisterFunctions(*this, std::move(set));
        } else if (style == 1) {
            registry->ReleaseFunctions(*this);
            Functions = nullptr;
        }
    });
}

// Opens the text bill of the project named by the event. XMID comes first because Project and
// DoAdded depend on it. Without a stored bill, one is added, filled from the project and saved at
// once; otherwise the stored one is loaded. SetXMBaseInfo therefore runs only at creation, while
// SetXMInfo runs at each opening.
void TYSXMBaseModel::FilterYSXM(TQELFilterEvent& e, TXMFilter& atom) {
    if (e.Mode != 5) return;
    XMID = atom.XMID;
    TK8CacheItem* project = Project();
    IQELRecordSet rs = GetK8Context().OpenRecordSet("select RwID from " +
                                                    std::string(BillDataObj().MasterLabel()->TableName()) +
                                                    " where XMID=" + std::to_string(XMID));
    const int32_t id = rs->RecordCount() > 0 ? rs->Fields(0).AsInteger() : -1;
    if (id <= 0) {
        Add();
        if (project) SetXMBaseInfo(*project);
        Save();
    } else {
        Load(id);
    }
    if (project) SetXMInfo(*project);
    Edit();
}

void TYSXMBaseModel::FilterXMBillOpNotify(TQELFilterEvent& e, TYSLRBillOpNotifyFilter& atom) {
    // The format id names the bill that is meant, so other open text bills ignore the event.
    if (e.Mode != 5 || atom.BillFormatID != GetBillStyle().GetFormatID()) return;
    switch (atom.OpType) {
        case eibotMod: atom.Succeed = Edit(); break;
        case eibotSave: atom.Succeed = Save(); break;
        case eibotAddItem: {
            if (!HasDetail()) break;
            TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
            const int current = detail.CurrentIndex();
            // Inserts below the current row: with three rows and index 1, the new row goes to 2.
            // In an empty table an index of -1 is raised to 0.
            InsertItem(0, detail.RowCount() > 0 ? current + 1 : std::max(current, 0), 1);
            break;
        }
        case eibotDelItem:
            if (HasDetail() && GetDetailCtrlColumnSets().CurrentIndex() >= 0)
                DeleteItem(0, GetDetailCtrlColumnSets().CurrentIndex(), 1);
            break;
        case eibotCancel: atom.Succeed = Reset(0); break;
        case eibotPrint: PrintBill(0); break;
        case eibotExit:
            // Unchanged data succeeds without a question. With changes, success requires that the
            // user agrees to save and that the save works.
            if (!DataIsChanged()) atom.Succeed = true;
            else if (MsgLog().AskMsg("数据已修改，是否保存吗？")) atom.Succeed = Save();
            else atom.Succeed = false;
            break;
        case eibotToWord: {
            std::string reason;
            atom.Succeed = ToWord(atom.FilePath, &reason);
            // A failure without a reason stays silent here; the sender still sees it in Succeed.
            if (!atom.Succeed && !reason.empty()) MsgLog().LogMsg(3, reason);
            break;
        }
        default: break;
    }
}

void TYSXMBaseModel::DoAdded() {
    TBizBillModel::DoAdded();
    // Links the bill to its project for any added bill, not just one created by FilterYSXM.
    // Without a project the three fields stay untouched.
    if (TK8CacheItem* p = Project()) {
        TModelUpdate update(*this, 2);
        TK8CacheItem& head = *GetMasterCacheItem();
        SetField(head, "XMID", Variant(IntOf(*p, "RwID")));
        SetField(head, "XMCode", Variant(TextOf(*p, "StdCode")));
        SetField(head, "XMName", Variant(TextOf(*p, "StdName")));
    }
}

void TYSXMBaseModel::SetXMBaseInfo(TK8CacheItem& project) {
    TModelUpdate update(*this, 2);
    TK8CacheItem& head = *GetMasterCacheItem();
    SetField(head, "XMID", Variant(IntOf(project, "RwID")));
    SetField(head, "XMCode", Variant(TextOf(project, "StdCode")));
    SetField(head, "XMName", Variant(TextOf(project, "StdName")));
}

void TYSXMBaseModel::DoSaved() {
    TBizBillModel::DoSaved();
    GetK8Context().LogMsg("编制项目", platform::Format("编制项目【%s】的%s成功。", {GetXMName(), GetBillStyle().GetName()}));
}

bool TYSXMBaseModel::CanAddItem(int tableStyle, int index) {
    if (!TBizBillModel::CanAddItem(tableStyle, index)) return false;
    // Zero means no limit. The count is taken before the row is added, so with a limit of 5 the
    // fifth row is accepted and the sixth refused.
    return MaxRows() == 0 || BillDataObj().DetailCount() < MaxRows();
}

// ---- the four text bills --------------------------------------------------------------------------------

bool TXMSBModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_BMYS_XMSBS_H;
    detail = tbl_BMYS_XMSBS_I;
    assist = 0;
    return true;
}

// Extends the base link with a snapshot of the project's unit, subject and classification. Later
// changes to the project do not reach a stored bill, because this runs only when the bill is
// created.
void TXMSBModel::SetXMBaseInfo(TK8CacheItem& p) {
    TYSXMBaseModel::SetXMBaseInfo(p);
    TModelUpdate update(*this, 2);
    TK8CacheItem& head = *GetMasterCacheItem();
    // Copies the value with its own type and writes an empty value when the project has no such
    // field, where FieldByName alone would be asked for a missing one.
    auto copy = [&](const char* to, const char* from) { SetField(head, to, p.FindField(from).Item() ? p.FieldByName(from).AsVariant() : Variant()); };
    copy("DWID", "OrgID");
    copy("DWName", "OrgName");
    copy("DWCode", "OrgCode");
    copy("KMID", "KMID");
    copy("KMName", "KMName");
    copy("KMCode", "KMCode");
    copy("ZYBMMC", "ZYBM");
    copy("XMFZR", "XMFZR");
    if (TK8CacheItem* org = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(IntOf(p, "OrgID")))) {
        SetField(head, "LXDH", Variant(TextOf(*org, "OrgTel")));
        SetField(head, "DWDZ", Variant(TextOf(*org, "OrgAddress")));
        SetField(head, "YZBM", Variant(TextOf(*org, "OrgPostalCode")));
    }
    copy("XMLBMC", "XMLBName");
    copy("XMSXMC", "XMSXName");
    const std::string km = TextOf(p, "KMCode");
    // Names a higher level of the subject by cutting its code: "2050101" is looked up as "205" and
    // then as "20501". A code that is too short or not found gives an empty name.
    auto subjectName = [&](size_t n) {
        if (km.size() < n) return std::string();
        TK8CacheItem* s = GetK8Context().LookUpBaseData(tbl_JC_YSKM, 6, Variant(km.substr(0, n)));
        return s ? TextOf(*s, "StdName") : std::string();
    };
    SetField(head, "YSKMLMC", Variant(subjectName(3)));
    SetField(head, "YSKMKMC", Variant(subjectName(5)));
    copy("SJDWName", "ZGDW");
    copy("CGFSMC", "CGFSName");
}

bool TXMSBModel::ToWord(const std::string& folder, std::string* reason) {
    return SBToWord(BillDataObj(), folder, reason);
}

bool TXMZCMXModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_BMYS_XMZCMX_H;
    detail = tbl_BMYS_XMZCMX_I;
    assist = 0;
    return true;
}

// Called at each opening, so the amounts follow the project's expenditure entry even in a bill
// stored earlier.
void TXMZCMXModel::SetXMInfo(TK8CacheItem& project) { SetData(project); }

void TXMZCMXModel::SetData(TK8CacheItem& project) {
    IQELRecordSet rs = GetK8Context().OpenRecordSet(platform::Format(
        "select nvl(ZZC_CZXJ,0.00) as ZZC_CZXJ,nvl(BN_CZXJ,0.00) as BN_CZXJ,nvl(ZZC_YSW,0.00) as ZZC_YSW,"
        "nvl((ZZC_QT+ZZC_ZXJS+ZZC_YHDK),0.00) QT,nvl((BN_QTZX+BN_QTJJY),0.00) QZ from yslr03_xmzc xm left outer join "
        "jc_dqyspc pc on xm.yspcid=pc.sbpcid and xm.ysyear=pc.ysnd where XMID=%d",
        {IntOf(project, "RwID")}));
    // Without an expenditure entry the head keeps its present amounts. When there are several
    // rows, the first one is used.
    if (rs->RecordCount() == 0) return;
    rs->First();
    TModelUpdate update(*this, 2);
    TK8CacheItem& head = *GetMasterCacheItem();
    const Currency cz = rs->FieldByName("ZZC_CZXJ").AsCurrency();
    const Currency ysw = rs->FieldByName("ZZC_YSW").AsCurrency();
    const Currency qt = rs->FieldByName("QT").AsCurrency();
    SetField(head, "CZBK_SQS", Variant(cz));
    SetField(head, "CZBK_DNSQS", Variant(rs->FieldByName("BN_CZXJ").AsCurrency()));
    SetField(head, "YSW_ZJSQS", Variant(ysw));
    SetField(head, "QTZJ_SQS", Variant(qt));
    SetField(head, "QTZJ_CZJYSQS", Variant(rs->FieldByName("QZ").AsCurrency()));
    // The total takes the three overall amounts and leaves out BN_CZXJ and QZ: 100, 20 and 5 give
    // 125. Adding the raw values avoids floating-point rounding.
    SetField(head, "HJSQS", Variant(Currency::FromRaw(cz.Value + ysw.Value + qt.Value)));
}

bool TXMZCMXModel::ToWord(const std::string& folder, std::string* reason) {
    return MXToWord(BillDataObj(), folder, reason);
}

bool TXMPSModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_BMYS_XMPSBG_H;
    detail = tbl_BMYS_XMPSBG_I;
    assist = 0;
    return true;
}

// Takes its texts straight from the project row, with no unit or subject lookup, and like the base
// link only when the bill is created.
void TXMPSModel::SetXMBaseInfo(TK8CacheItem& p) {
    TYSXMBaseModel::SetXMBaseInfo(p);
    TModelUpdate update(*this, 2);
    TK8CacheItem& head = *GetMasterCacheItem();
    SetField(head, "XMDWMC", Variant(TextOf(p, "OrgName")));
    SetField(head, "ZYBMMC", Variant(TextOf(p, "ZYBM")));
    SetField(head, "XMLBMC", Variant(TextOf(p, "XMLBName")));
    SetField(head, "XMSXMC", Variant(TextOf(p, "XMSXName")));
    SetField(head, "SJDWMC", Variant(TextOf(p, "ZGDW")));
    SetField(head, "PSFSMC", Variant(TextOf(p, "PSFSName")));
}

bool TXMPSModel::ToWord(const std::string& folder, std::string* reason) {
    return PSToWord(BillDataObj(), folder, reason);
}

bool TXMKXXBGModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_BMYS_XMKXXBG;
    detail = 0;
    assist = 0;
    return true;
}

// Like the other three bills, hands its data to a writer of its own; a reason set there is what
// FilterXMBillOpNotify logs on failure.
bool TXMKXXBGModel::ToWord(const std::string& folder, std::string* reason) {
    return KXXBGToWord(BillDataObj(), folder, reason);
}

}  // namespace treasury_models

K8_REGISTER_BILLMODELS(treasury_models::TYSXMModel, treasury_models::TJYXMModel, treasury_models::TYSXMBaseModel,
                       treasury_models::TXMSBModel, treasury_models::TXMZCMXModel, treasury_models::TXMPSModel,
                       treasury_models::TXMKXXBGModel);
