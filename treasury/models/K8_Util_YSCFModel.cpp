/*
 * Runs the bills that split budget amounts among units and the bills in which top-level units
 * enter them. TYSCFSplitableModel holds the common behaviour: loading the batch, filtering
 * projects and units, adding lines, deleting and logging. TYSCF_BaseModel and TYSTZ_BaseModel each
 * choose a pair of tables, check that the batch allows work and stamp its keys on the head. The
 * templates TYSSplitBill and TYSEntryBill add the checks of each kind of bill on top of either
 * base. They share the batch data behind Batch(), which LoadBaseInfo must fill before conditions,
 * filters and checks can use the right year.
 */
#include "K8_Util_YSCFModel.h"

#include <cstdlib>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_YSCF.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/sql/recordset.h"

using namespace platform;
using namespace treasury_jobs;
using treasury_models::ysentry::IntOf;
using treasury_models::ysentry::SetField;
using treasury_models::ysentry::TextOf;

namespace treasury_models {

namespace {

// Keeps BeginUpdate and EndUpdate paired on every way out of a scope, including early returns and
// exceptions. Guards can nest, as when BeforeQueryRefData calls DoAddLine. Copying is disabled
// because a copy would call EndUpdate twice for one BeginUpdate.
class TYSCFModelUpdate {
public:
    explicit TYSCFModelUpdate(TBizModel& model) : model_(model) { model_.BeginUpdate(); }
    ~TYSCFModelUpdate() { model_.EndUpdate(); }
    TYSCFModelUpdate(const TYSCFModelUpdate&) = delete;
    TYSCFModelUpdate& operator=(const TYSCFModelUpdate&) = delete;

private:
    TBizModel& model_;
};

// Fills with zeros on the left and never cuts: "7" with width 2 gives "07", while "123" with width
// 2 stays "123".
std::string PadLeftTo(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

// The two year digits of a project code (characters 4 and 5); false when too short.
bool YearDigits(const std::string& code, std::string& digits) {
    // On false, digits keeps its old value, so callers must test the result before they compare
    // the digits. A code such as "ABC24001" gives "24".
    if (code.size() < 5) return false;
    digits = code.substr(3, 2);
    return true;
}

// Gives the year in the form YearDigits returns, so the two can be compared: 2024 gives "24" and 5
// gives "05". The padding also makes sure that substr has two characters to take.
std::string LastTwo(int32_t year) {
    const std::string y = PadLeftTo(std::to_string(year), 2);
    return y.substr(y.size() - 2);
}

// The vector points to the provider's own rows and owns none of them. The const_cast is there
// because the rows are handed out as non-const pointers; the callers here just read them.
std::vector<TK8CacheItem*> ProviderRows(uint32_t tableID) {
    std::vector<TK8CacheItem*> rows;
    const TQELCollection& all = CurrentUIContext().GetBaseDataProvider(tableID).Rows();
    for (int i = 0; i < all.Count(); ++i) rows.push_back(&const_cast<TQELCollection&>(all).ItemAs<TK8CacheItem>(i));
    return rows;
}

}  // namespace

// ---- TYSCFSplitableModel ----------------------------------------------------------------------------

TYSCFSplitableModel::TYSCFSplitableModel() = default;
TYSCFSplitableModel::~TYSCFSplitableModel() = default;

// Creates empty batch data when none has been loaded, so callers never meet a null pointer. Don't
// keep the returned reference across LoadBaseInfo or FinalModel, since they replace or destroy the
// object behind it.
TYSPCInfoData& TYSCFSplitableModel::Batch() {
    if (!BatchInfo) BatchInfo = std::make_unique<TYSPCInfoFilter>();
    return BatchInfo->Data;
}

// The column count is taken afresh at each call, so it follows changes of the detail columns. The
// current and the frozen column stay as they were in grid_.
TYSDetailGrid& TYSCFSplitableModel::DetailGrid() {
    grid_.ColCount = HasDetail() ? GetDetailCtrlColumnSets().Count() : 0;
    return grid_;
}

void TYSCFSplitableModel::CustomizeModel() {
    // Lets a unit appear on more than one row, for instance once for each of its projects; the
    // split bill checks unit and project together instead. It is set before the inherited call so
    // that the call already finds it.
    UniqueOrgPerRow = false;
    TSplitableBaseModel::CustomizeModel();
}

std::unique_ptr<TActPromulgator> TYSCFSplitableModel::DefineActPromulgatorClass() {
    return std::make_unique<TReportActPromulgator>();
}

// The answer depends on the class of the model, not on the batch: it is true for models derived
// from TYSTZ_BaseModel.
bool TYSCFSplitableModel::IsTZModel() const { return dynamic_cast<const TYSTZ_BaseModel*>(this) != nullptr; }

void TYSCFSplitableModel::LoadBaseInfo() {
    TSplitableBaseModel::LoadBaseInfo();
    // A new filter object replaces the old one, so no values of an earlier batch remain when the
    // query fills it.
    BatchInfo = std::make_unique<TYSPCInfoFilter>();
    DoFilterObject(*BatchInfo, 1, 0);
    // For these models YSND is overwritten with ZJND. The year conditions, the project filter and
    // the year stamped on the rows read YSND, so they all follow this change.
    if (IsTZPC() && IsTZModel()) Batch().YSND = Batch().ZJND;
}

void TYSCFSplitableModel::FinalModel() {
    TSplitableBaseModel::FinalModel();
    BatchInfo.reset();
}

void TYSCFSplitableModel::DoInit() {
    SelectCaption = "拆分科目选择";
    SelectHint = "请选择拆分科目";
    SelectError = "请选择一个科目进行拆分!";
    CFItemFields = {"JBRY", "JBGY", "XMZC", "YSSLZJ"};
    // SelectColumns and SelectCaptions belong together by position, ten entries each. A column
    // added to one needs its caption at the same place in the other.
    SelectColumns = {"资金性质名称", "科目代码", "科目名称", "项目代码", "项目名称",
                     "收入",         "基本支出人员经费", "基本支出日常公用经费", "项目支出", "收支差"};
    SelectCaptions = {"收入性质", "科目编码", "科目名称", "项目编码", "项目名称",
                      "收入",     "基本支出_人员经费", "基本支出_日常公用经费", "项目支出", "收支差"};
    RefreshAllDownKnownStatus();
    // Called for the messages it raises when the batch or the unit doesn't permit work; the
    // returned value isn't used here.
    CanWork();
}

void TYSCFSplitableModel::UpdateView(bool shown) {
    // The caption is set before DoInit can run, because the CanWork messages include it.
    SetCaption(GetBillName());
    TSplitableBaseModel::UpdateView(shown);
    if (shown && !inited_) {
        // The flag is set before the call, so an UpdateView that happens during DoInit doesn't
        // start the initialisation a second time.
        inited_ = true;
        DoInit();
    }
    if (IsBrowsing()) DoLoaded();
}

// With alias "a" and year 2024 this gives "( a.YSYear = 2024)"; without an alias the column stands
// alone. The derived classes put this text inside their own brackets and add one more condition.
std::string TYSCFSplitableModel::ExtraCondition(const std::string& alias) {
    if (!alias.empty()) return "( " + alias + ".YSYear = " + std::to_string(Batch().YSND) + ")";
    return "(  YSYear = " + std::to_string(Batch().YSND) + ")";
}

// Gives for example "2024年第2次调整" for an adjustment and "2024年一下" for a batch with that name.
// GetLogMsg begins its text with it.
std::string TYSCFSplitableModel::GetYSPCName() {
    std::string text = std::to_string(Batch().YSND) + "年";
    if (IsTZModel() && IsTZPC()) return text + platform::Format("第%d次调整", {Batch().TZCount});
    return text + Batch().YSPCName;
}

void TYSCFSplitableModel::ShowErrorMsg(const std::string& text) { RaiseMsgToUI(text); }

// A negative level marks a unit without subordinates, the opposite of the test in DoFilterOrgItem.
// An unknown unit gives false.
bool TYSCFSplitableModel::IsMxOrgUnit(int32_t orgID) {
    TK8CacheItem* org = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(orgID));
    return org && org->FieldByColumnID(orgLevel).AsInteger() < 0;
}

void TYSCFSplitableModel::DoCFItemChangedBeforeOpen(TQELRecordSet& rs) {
    TSplitableBaseModel::DoCFItemChangedBeforeOpen(rs);
    FillMasterByCFItem(rs);
}

void TYSCFSplitableModel::DoCFItemChangedAfterOpen(TQELRecordSet& rs) {
    TSplitableBaseModel::DoCFItemChangedAfterOpen(rs);
    // The same fill runs again after the inherited step, so the values of the record set end up in
    // the head whatever that step wrote there.
    FillMasterByCFItem(rs);
}

void TYSCFSplitableModel::FillMasterByCFItem(TQELRecordSet& rs) {
    TK8CacheItem& m = Master();
    std::string name, code;
    int32_t id = 0;
    const int32_t zjxz = rs.FieldByName("ZJXZID").AsInteger();
    SetField(m, "ZJXZID", Variant(zjxz));
    // When the lookup fails, name and code are cleared before they are written. Without this the
    // head would show the text of an earlier lookup beside the new ID. The project lookup below
    // reuses the same two variables and needs the same step.
    if (!GetBaseDataCodeAndName(tbl_JC_ZJXZ, 1, name, code, id, Variant(zjxz))) name = code = "";
    SetField(m, "ZJXZName", Variant(name));
    SetField(m, "ZJXZCode", Variant(code));
    const int32_t xm = rs.FieldByName("XMID").AsInteger();
    SetField(m, "XMID", Variant(xm));
    if (!GetBaseDataCodeAndName(tbl_JC_YSXM, 1, name, code, id, Variant(xm))) name = code = "";
    SetField(m, "XMName", Variant(name));
    SetField(m, "XMCode", Variant(code));
    SetField(m, "HZMCID", Variant(rs.FieldByName("HZMCID").AsInteger()));
}

bool TYSCFSplitableModel::CanDelItem(int tableStyle, int index) {
    // Rows with a non-zero DownKnown came from the superior unit and can't be deleted here. An
    // index outside the details skips this check and is left to the inherited method.
    if (index >= 0 && index < DetailCount() && IntOf(DetailRow(index), "DownKnown") != 0) {
        ShowHintMsg("您没有编辑上级下达数据的权限!");
        return false;
    }
    return TSplitableBaseModel::CanDelItem(tableStyle, index);
}

void TYSCFSplitableModel::AddLineExecute() {
    DoAddLine(HasDetail() ? GetDetailCtrlColumnSets().CurrentIndex() : -1);
}

void TYSCFSplitableModel::DoAddLine(int index) {
    // With no rows there is nothing to copy from, so the line is simply appended. Otherwise the
    // new line goes directly below: index 2 gives position 3, and the source row keeps its index
    // during the copy.
    if (DetailCount() == 0) index = -1;
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    TYSCFModelUpdate update(*this);
    const int at = index < 0 ? DetailCount() : index + 1;
    if (!InsertItem(0, at, 1)) return;
    if (index >= 0) {
        TK8CacheItem& from = DetailRow(index);
        TK8CacheItem& to = DetailRow(at);
        for (const char* column : AddLineColumns()) {
            // Columns that the source row doesn't have are skipped; the others are copied, null
            // values included.
            TQELPrmtrObjFld f = from.FindField(column);
            if (f.Item()) SetField(to, column, f.AsVariant());
        }
    }
    // Moves to the new line. The lookups rely on this: after DoAddLine they write to the current
    // item.
    detail.LocateIndex(at);
}

bool TYSCFSplitableModel::OpenEnabled() { return !UnDealItems.empty(); }

// ---- lookups -------------------------------------------------------------------------------------------

void TYSCFSplitableModel::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    TSplitableBaseModel::BeforeQueryRefData(cs, atom, goOn);
    if (cs.RefTableID() != tbl_JC_YSXM) return;
    // A plain lookup just gets the row filter and goes on as usual. A list lookup is handled
    // completely below, so goOn is set to false to stop the normal query.
    if (!atom.ListLookup) {
        atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterXMItem(row); });
        goOn = true;
        return;
    }
    goOn = false;
    TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
    const int start = detail.CurrentIndex();
    if (start < 0) return;
    TBaseDataListFilterAtom pick(tbl_JC_YSXM);
    pick.List.Mode = 2;
    // The project already on the row is marked in the list, so confirming without a change keeps
    // it.
    if (const int32_t x = IntOf(*detail.CurrentItem(), "XMID"); x != 0) pick.AddPreselected(x);
    pick.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterXMItem(row); }, this);
    DoFilterObject(pick, 1, 0);
    const std::vector<TK8CacheItem*> chosen = pick.Rows();
    // Leaves the rows as they are when the user cancels or confirms with nothing chosen.
    if (pick.ResultCode != brConfirmed || chosen.empty()) return;
    {
        TYSCFModelUpdate update(*this);
        for (size_t k = 0; k < chosen.size(); ++k) {
            // The first choice goes into the current row and each further one into a new line
            // below the last. Three projects chosen on row 2 fill rows 2, 3 and 4, and the copied
            // columns give the new lines the values they share with row 2.
            if (k > 0) DoAddLine(detail.CurrentIndex());
            TK8CacheItem* row = detail.CurrentItem();
            if (!row) break;
            TK8CacheItem& p = *chosen[k];
            SetField(*row, "XMID", Variant(p.FieldByColumnID(1).AsInteger()));
            SetField(*row, "HZMCID", Variant(IntOf(p, "MCID")));
            SetField(*row, "XMOrgID", Variant(IntOf(p, "OrgID")));
            SetField(*row, "XMCode", Variant(p.FieldByColumnID(6).AsString()));
            SetField(*row, "XMName", Variant(p.FieldByColumnID(8).AsString()));
        }
    }
    // Goes back to the row where the lookup began, since DoAddLine has moved the position on to
    // the last line.
    detail.LocateIndex(start);
}

// Decides whether project p may be offered for the current row. It needs a unit on the row and a
// KMID on the head. The project must have the same KMID and, when the head names a project, the
// same MCID as the head's HZMCID. After that, projects of the unit itself and projects without an
// owner follow different rules.
bool TYSCFSplitableModel::DoFilterXMItem(TK8CacheItem& p) {
    TK8CacheItem* row = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    if (!row) return false;
    TK8CacheItem& m = Master();
    const int32_t o = IntOf(*row, "OrgID");
    const std::string oc = TextOf(*row, "OrgCode");
    const int32_t x = IntOf(*row, "XMID");
    const int32_t h = IntOf(m, "HZMCID");
    const int32_t k = IntOf(m, "KMID");
    const int32_t pid = IntOf(p, "RwID");
    const int32_t pOrg = IntOf(p, "OrgID");
    const int32_t pMC = IntOf(p, "MCID");
    if (o == 0 || k == 0) return false;
    if (!TextOf(m, "XMName").empty() && pMC != h) return false;
    if (IntOf(p, "KMID") != k) return false;
    if (pOrg != o && pOrg != 0) return false;
    const std::string year = LastTwo(Batch().YSND);
    std::string digits;
    // A project of the unit itself must carry the batch year in its code: for 2024, characters 4
    // and 5 must be "24". If projects must be unique in the bill, one used on another row is
    // refused, while the row's present project stays available.
    if (pOrg == o) {
        if (!YearDigits(TextOf(p, "StdCode"), digits) || digits != year) return false;
        if (UniqueProjectPerBill() && x != pid)
            for (int i = 0; i < DetailCount(); ++i)
                if (&DetailRow(i) != row && IntOf(DetailRow(i), "XMID") == pid) return false;
        return true;
    }
    // From here on the project has no owner. It isn't offered to units without subordinates, nor
    // when it has no MCID to compare with.
    if (IsMxOrgUnit(o) || pMC == 0) return false;
    int nd = 0;
    // The year is stored as text here, so text that isn't a whole number refuses the project
    // instead of raising an error.
    if (!TryStrToInt(Trim(TextOf(p, "ND")), nd) || nd != Batch().YSND) return false;
    // A project without owner is accepted when at least one owned project has the same MCID and
    // the batch year, and its owner's code begins with the row's unit code. For unit "101" an
    // owner "101002" counts, and so does "101" itself.
    for (TK8CacheItem* q : ProviderRows(tbl_JC_YSXM)) {
        const int32_t qOrg = IntOf(*q, "OrgID");
        if (qOrg == 0 || IntOf(*q, "MCID") != pMC) continue;
        TK8CacheItem* owner = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, orgRwID, Variant(qOrg));
        if (!owner || !owner->FieldByColumnID(orgStdCode).AsString().starts_with(oc)) continue;
        if (YearDigits(TextOf(*q, "StdCode"), digits) && digits == year) return true;
    }
    return false;
}

bool TYSCFSplitableModel::DoFilterOrgItem(TK8CacheItem& candidate) {
    if (!TSplitableBaseModel::DoFilterOrgItem(candidate)) return false;
    TK8CacheItem& m = Master();
    // Without a project on the head the inherited check is enough.
    if (IntOf(m, "XMID") == 0) return true;
    const bool hasSubordinates = candidate.FieldByColumnID(orgLevel).AsInteger() >= 0;
    const int32_t candidateID = candidate.FieldByColumnID(orgRwID).AsInteger();
    TBaseDataGetGivenDataFilterAtom all(tbl_JC_YSXM);
    DoFilterObject(all, 1, 0);
    std::vector<TK8CacheItem*> projects = all.Rows();
    // Falls back to the rows of the base data provider when the filter query returns none.
    if (projects.empty()) projects = ProviderRows(tbl_JC_YSXM);
    for (TK8CacheItem* q : projects) {
        if (IntOf(*q, "KMID") != IntOf(m, "KMID") || IntOf(*q, "MCID") != IntOf(m, "HZMCID")) continue;
        const int32_t owner = IntOf(*q, "OrgID");
        // A unit with subordinates needs a matching project without owner; a unit without them
        // needs a matching project of its own.
        if ((hasSubordinates && owner == 0) || (!hasSubordinates && owner == candidateID)) return true;
    }
    return false;
}

// ---- deletion and log -------------------------------------------------------------------------------------

void TYSCFSplitableModel::HandleDelete() {
    // The deletion is one job in one request. It names the head row and both tables and passes the
    // detail items and item code along, so these must be read before the head changes.
    IQELRequest request = NewRequest();
    auto& job = request.Add<TYSCFJob>(jm_YSCF_DeleteBill);
    job.Data.MasterRwID = IntOf(Master(), "RwID");
    job.Data.MasterTable = MasterTableName();
    job.Data.DetailTable = DetailTableName();
    job.Data.DetailItems = BuildDetailItems();
    job.Data.CFItemCode = TextOf(Master(), "CFItemCode");
    job.Data.CodeLen = 3;
    request.Execute();
}

std::string TYSCFSplitableModel::GetActName(TLogMsgType type) {
    const std::string object = IsEntryModel() ? "录入数据" : "预算数据";
    // Entry bills and split bills use different nouns, and for a new bill different verbs too:
    // "新增录入数据" against "拆分预算数据". A type not listed falls through to the empty string.
    switch (type) {
        case lmtNewBill: return (IsEntryModel() ? "新增" : "拆分") + object;
        case lmtModifyBill: return "修改" + object;
        case lmtDeleteBill: return "删除" + object;
        case lmtDownKnown: return GetActTextByActType(atDownKnown) + object;
        case lmtAllDownKnown: return GetActTextByActType(atAllDownKnown) + object;
        case lmtRudeForceDelete: return GetActTextByActType(atRudeForceDelete) + object;
        case lmtThinForceDelete: return GetActTextByActType(atThinForceDelete) + object;
    }
    return "";
}

std::string TYSCFSplitableModel::GetLogMsg(TLogMsgType type) {
    TK8CacheItem& m = Master();
    // A head without an ID hasn't been stored, so there is nothing to log and the text is empty.
    if (IntOf(m, "RwID") == 0) return "";
    std::string text = GetYSPCName() + "_" + GetBillName() + "， " + GetActName(type);
    TK8CacheItem* row = HasDetail() ? GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    text += platform::Format("【%s】", {CurOrgName});
    if (IsEntryModel()) {
        // Withdrawing part of an entry bill works by account, so the current row's KMName is
        // added. In a split bill it works by unit, so OrgName is added below.
        if (type == lmtThinForceDelete && row) text += platform::Format("【%s】", {TextOf(*row, "KMName")});
    } else {
        // The message for distributing everything isn't about one item, so it leaves out the
        // head's three names.
        if (type != lmtAllDownKnown)
            text += platform::Format("【%s】【%s】【%s】",
                                     {TextOf(m, "ZJXZName"), TextOf(m, "KMName"), TextOf(m, "XMName")});
        if (type == lmtThinForceDelete && row) text += platform::Format("【%s】", {TextOf(*row, "OrgName")});
    }
    return text + "成功。";
}

// ---- the freeze action -------------------------------------------------------------------------------------

void TYSCFSplitableModel::FreezeExecute() {
    // Works as a switch. With the current column at 3, the first call sets FrozenCol to 4 and the
    // next one sets it back to 1, the unfrozen state. The last column is refused, because freezing
    // it would leave none to scroll.
    TYSDetailGrid& grid = DetailGrid();
    if (grid.CurrentCol + 1 == grid.ColCount) ShowHintMsg("锁定列无效。");
    else if (grid.FrozenCol == grid.CurrentCol + 1) grid.FrozenCol = 1;
    else grid.FrozenCol = grid.CurrentCol + 1;
}

std::string TYSCFSplitableModel::FreezeCaption() {
    TYSDetailGrid& grid = DetailGrid();
    // Uses the same comparison as FreezeExecute, so the caption names what the next click will do.
    // The two must change together.
    return grid.FrozenCol == grid.CurrentCol + 1 ? "取消" : "固定";
}

// ---- TReportActPromulgator ------------------------------------------------------------------------------------

void TReportActPromulgator::DefineActions(TActionItemDefiner& definer) {
    TDownKnownActPromulgator::DefineActions(definer);
    // The cast isn't checked, so this class may serve only models derived from
    // TYSCFSplitableModel. The handlers below keep a reference to the model, which therefore has
    // to outlive the actions.
    auto& model = static_cast<TYSCFSplitableModel&>(SplitModel());
    TActionCollectionItem& add = definer.AddItem(saAddLine, "增行", 62);
    add.Category = "基本";
    add.OnExecute = [&model](TActionCollectionItem&) { model.AddLineExecute(); };
    add.OnUpdate = [&model](TActionCollectionItem& item) {
        item.Enabled = model.GetState() == bmsEditing || model.GetState() == bmsNew;
    };
    TActionCollectionItem& freeze = definer.AddItem(saFreeze, "固定", 87);
    freeze.Category = "显示控制";
    freeze.OnExecute = [&model](TActionCollectionItem&) { model.FreezeExecute(); };
    freeze.OnUpdate = [&model](TActionCollectionItem& item) {
        // The first column can't be frozen by itself, so the action needs a current column above
        // 0.
        item.Enabled = model.HasDetail() && model.DetailGrid().CurrentCol > 0;
        const std::string caption = model.FreezeCaption();
        // The update handler may run often, so the caption is assigned only when it differs.
        if (item.Caption != caption) item.Caption = caption;
    };
}

// ---- the two table bases --------------------------------------------------------------------------------------

bool TYSCF_BaseModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_YSCFMain;
    detail = tbl_YS_YSCFDetail;
    assist = 0;
    return true;
}

bool TYSCF_BaseModel::CanWork() {
    const std::string name = Batch().YSPCName;
    // Work is possible in just two batches, "一下" and "二下". ValidateMasterItem recognises the same
    // two names, so a new batch name has to be added in both places.
    if (name != "一下" && name != "二下")
        RaiseMsgToUI(platform::Format("当前预算批次为[ %s ]，无法进行[%s]!", {name, GetCaption()}));
    if (!IsTZModel() && Batch().PCQR) RaiseMsgToUI("当前预算批次已经确认，无法进行修改!");
    return TYSCFSplitableModel::CanWork();
}

// For alias "a", year 2024 and batch 7 the result is "(( a.YSYear = 2024) and ( a.YSPCID = 7))".
// The outer brackets let callers join it with further conditions.
std::string TYSCF_BaseModel::ExtraCondition(const std::string& alias) {
    const std::string inherited = TYSCFSplitableModel::ExtraCondition(alias);
    const std::string id = std::to_string(Batch().YSPCID);
    if (!alias.empty()) return "(" + inherited + " and ( " + alias + ".YSPCID = " + id + "))";
    return "(" + inherited + " and ( " + "YSPCID = " + id + "))";
}

bool TYSCF_BaseModel::ValidateMasterItem() {
    TK8CacheItem& m = Master();
    SetField(m, "YSPCID", Variant(Batch().YSPCID));
    SetField(m, "YSPCName", Variant(Batch().YSPCName));
    SetField(m, "YSPCCode", Variant(Batch().YSPCCode));
    SetField(m, "YSYear", Variant(Batch().YSND));
    const std::string name = UpperCase(Batch().YSPCName);
    // CFCount follows from the batch name: 1 for "一下" and 2 for "二下". With another name there is
    // no count to write, so work is switched off and the check fails.
    if (name == "一下") SetField(m, "CFCount", Variant(int32_t(1)));
    else if (name == "二下") SetField(m, "CFCount", Variant(int32_t(2)));
    else {
        WorkEnabled = false;
        return false;
    }
    TYSCFSplitableModel::ValidateMasterItem();
    return true;
}

bool TYSTZ_BaseModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_YS_YSTZMain;
    detail = tbl_YS_YSTZDetail;
    assist = 0;
    return true;
}

bool TYSTZ_BaseModel::CanWork() {
    // A TZCount of 0 means that no adjustment round is open, so there is nothing to work on; a
    // round already confirmed is refused too.
    if (Batch().TZCount == 0) RaiseMsgToUI("当前预算批次状态，不允许进行预算调整!");
    if (Batch().TZQR) RaiseMsgToUI("当前预算批次已经确认，无法进行修改!");
    return TYSCFSplitableModel::CanWork();
}

// Rows are told apart by the adjustment count here, not by the batch ID. This fits
// ValidateMasterItem, which writes the same TZCount to CFCount.
std::string TYSTZ_BaseModel::ExtraCondition(const std::string& alias) {
    const std::string inherited = TYSCFSplitableModel::ExtraCondition(alias);
    const std::string n = std::to_string(Batch().TZCount);
    if (!alias.empty()) return "(" + inherited + " and ( " + alias + ".CFCount = " + n + "))";
    return "(" + inherited + " and ( " + "CFCount = " + n + "))";
}

bool TYSTZ_BaseModel::ValidateMasterItem() {
    TK8CacheItem& m = Master();
    SetField(m, "YSYear", Variant(Batch().YSND));
    SetField(m, "CFCount", Variant(Batch().TZCount));
    return TYSCFSplitableModel::ValidateMasterItem();
}

// ---- the split bills ----------------------------------------------------------------------------------------------

template <class Base>
void TYSSplitBill<Base>::DoInit() {
    // Base is a template parameter, so inherited members are reached through this->; without it
    // the compiler wouldn't look for them in Base.
    this->SetBasedOnColumn(tbl_JC_YSKM, 40);
    Base::DoInit();
    // The promulgator can be null, so its labels are changed only when there is one. Split bills
    // withdraw by unit, entry bills by account.
    if (auto* p = this->DownKnownPromulgator()) {
        p->SetActionText(atRudeForceDelete, "全部撤消");
        p->SetActionText(atThinForceDelete, "按单位撤消");
    }
}

template <class Base>
bool TYSSplitBill<Base>::CanWork() {
    if (!Base::CanWork()) return false;
    // A unit can split only what its superior has already distributed.
    if (!this->ParentHasDownKnown()) RaiseMsgToUI("上级主管单位未下达数据，无法进行拆分!!");
    return true;
}

template <class Base>
bool TYSSplitBill<Base>::ValidateDetailItems() {
    if (!Base::ValidateDetailItems()) return false;
    {
        TYSCFModelUpdate update(*this);
        TK8CacheItem& m = this->Master();
        TYSPCInfoData& batch = this->Batch();
        // Each row gets the batch keys and the head's ZJXZID, and is checked right after. The
        // first failing row shows its message and ends the loop.
        const int n = this->DetailCount();
        for (int i = 0; i < n; ++i) {
            TK8CacheItem& row = this->DetailRow(i);
            SetField(row, "YSPCID", Variant(batch.YSPCID));
            SetField(row, "YSPCName", Variant(batch.YSPCName));
            SetField(row, "YSPCCode", Variant(batch.YSPCCode));
            SetField(row, "YSYear", Variant(batch.YSND));
            SetField(row, "ZJXZID", Variant(IntOf(m, "ZJXZID")));
            SetField(row, "BJDWID", Variant(IntOf(row, "OrgID")));
            const std::string orgName = TextOf(row, "OrgName");
            const std::string xmName = TextOf(row, "XMName");
            // When the head has a project, the row's HZMCID must be the same as the head's.
            // Without one the rows are free in this respect.
            if (IntOf(m, "XMID") != 0 && IntOf(row, "HZMCID") != IntOf(m, "HZMCID")) {
                this->ShowHintMsg(platform::Format("请选择单位[%s]项目[%s]，与表头项目应该属于同一汇总名称!",
                                                   {orgName, xmName}));
                return false;
            }
            // A row for a project may hold project spending only, so both basic spending amounts
            // must be 0.
            if (IntOf(row, "XMID") != 0 &&
                (row.FieldByName("JBRY").AsCurrency().Value != 0 || row.FieldByName("JBGY").AsCurrency().Value != 0)) {
                this->ShowHintMsg(
                    platform::Format("单位[ %s ]项目[ %s ]的拆分项，其基本支出必须为空!", {orgName, xmName}));
                return false;
            }
            // Compares with the earlier rows only, which finds each pair once. A missing project
            // counts as the value 0, so two rows of one unit without a project are duplicates too;
            // the message then says "空项目".
            for (int j = 0; j < i; ++j) {
                TK8CacheItem& earlier = this->DetailRow(j);
                if (IntOf(earlier, "OrgID") == IntOf(row, "OrgID") && IntOf(earlier, "XMID") == IntOf(row, "XMID")) {
                    this->ShowHintMsg(platform::Format("单位[ %s ]项目[ %s ]出现重复记录，请检查数据!",
                                                       {orgName, xmName.empty() ? std::string("空项目") : xmName}));
                    return false;
                }
            }
        }
    }
    return true;
}

template <class Base>
bool TYSSplitBill<Base>::OpenEnabled() {
    // Opening makes sense when an item other than the present one is waiting. If the only item
    // left is the one on the head, the action is off.
    const auto& items = this->UnDealItems;
    if (items.empty()) return false;
    return !(items.size() == 1 && items[0] == TextOf(this->Master(), "CFItemCode"));
}

// ---- the entry bills ---------------------------------------------------------------------------------------------

template <class Base>
void TYSEntryBill<Base>::DoInit() {
    Base::DoInit();
    this->GetBillQuery().SetSelectExpression(SelectExpression());
    if (auto* p = this->DownKnownPromulgator()) {
        p->SetActionText(atRudeForceDelete, "全部撤消");
        p->SetActionText(atThinForceDelete, "按科目撤消");
    }
    // The head's keys (unit, distribution, year, batch) find the unit's bill.
    TK8CacheItem& m = this->Master();
    ValidateMasterItem();
    // An entry bill has no account on its head. The 0 written here meets the condition KMID = 0 in
    // SelectExpression, so it must be set before Open.
    SetField(m, "KMID", Variant(int32_t(0)));
    this->Open();
}

template <class Base>
bool TYSEntryBill<Base>::CanWork() {
    if (this->CurOrgLevel != 1)
        RaiseMsgToUI(platform::Format("只有一级单位才能进行[%s]!", {this->GetCaption()}));
    return Base::CanWork();
}

template <class Base>
bool TYSEntryBill<Base>::CanLoad(int32_t rowID) {
    if (!CanWork()) return false;
    // The qualified name calls this class's version directly, so overrides in classes between it
    // and this one are passed over. The head keys are renewed only after the load is allowed.
    if (!TBizVTBillModel::CanLoad(rowID)) return false;
    return ValidateMasterItem();
}

template <class Base>
bool TYSEntryBill<Base>::ValidateMasterItem() {
    TK8CacheItem& m = this->Master();
    SetField(m, "CFItemCode", Variant(PadLeftTo(std::to_string(IntOf(m, "CFCount")), 2)));
    return Base::ValidateMasterItem();
}

template <class Base>
bool TYSEntryBill<Base>::ValidateDetailItems() {
    // Indexes of rows without an account or income type. They are collected here and removed after
    // the loop, because deleting inside it would shift the rows still to be visited.
    std::vector<int> removals;
    {
        TYSCFModelUpdate update(*this);
        int counter = this->MaxCFItemCount(4);
        TK8CacheItem& m = this->Master();
        TYSPCInfoData& batch = this->Batch();
        std::vector<std::pair<int32_t, int32_t>> pairs;
        const int n = this->DetailCount();
        for (int i = 0; i < n; ++i) {
            TK8CacheItem& row = this->DetailRow(i);
            const int32_t km = IntOf(row, "KMID");
            const int32_t zjxz = IntOf(row, "ZJXZID");
            // Complete rows must be unique in account and income type together. Rows received from
            // above take part in this check too, since they are skipped only further down.
            if (km != 0 && zjxz != 0) {
                for (const auto& p : pairs)
                    if (p.first == km && p.second == zjxz) {
                        this->ShowHintMsg(platform::Format("收入性质[ %s ]科目[ %s ]出现重复记录，请检查数据!",
                                                           {TextOf(row, "ZJXZName"), TextOf(row, "KMName")}));
                        return false;
                    }
                pairs.emplace_back(km, zjxz);
            } else {
                removals.push_back(i);
            }
            // A null DownKnown is stored as 0, so the row has a definite state from here on.
            if (TQELPrmtrObjFld f = row.FindField("DownKnown"); f.Item() && f.IsNull()) f.SetAsInteger(0);
            if (IntOf(row, "DownKnown") != 0) continue;
            if (TextOf(row, "CFItemCode").empty()) {
                // The code is CFCount followed by a four-digit number. With CFCount 1 and number
                // 12 the sum is 10012, padded to "010012". The 64-bit type leaves room for the
                // multiplication, and a row that already has a code keeps it.
                const int64_t code = int64_t(IntOf(m, "CFCount")) * 10000 + this->NextCFItemCout(counter, 4);
                SetField(row, "CFItemCode", Variant(PadLeftTo(std::to_string(code), 6)));
            }
            SetField(row, "OrgID", Variant(this->CurOrgID));
            SetField(row, "OrgName", Variant(this->CurOrgName));
            SetField(row, "OrgCode", Variant(this->CurOrgCode));
            SetField(row, "YSPCID", Variant(batch.YSPCID));
            SetField(row, "YSPCName", Variant(batch.YSPCName));
            SetField(row, "YSPCCode", Variant(batch.YSPCCode));
            SetField(row, "YSYear", Variant(batch.YSND));
            SetField(row, "CFCount", Variant(IntOf(m, "CFCount")));
            SetField(row, "BJDWID", Variant(this->CurOrgID));
        }
    }
    // The guard's scope has ended, so the update is closed before the user is asked.
    if (removals.empty()) return true;
    if (!this->Ask(platform::Format("某些记录[%s]未设置，忽略这些记录吗?", {"科目或收入性质"}))) return false;
    TYSCFModelUpdate update(*this);
    // Deletes from the highest index down, so the remaining indexes stay right: with rows 1 and 4,
    // removing 4 first leaves row 1 in place.
    for (auto it = removals.rbegin(); it != removals.rend(); ++it) this->GetMasterCacheItem()->Delete(*it);
    this->RefreshCtrlColumnSets();
    return true;
}

template <class Base>
void TYSEntryBill<Base>::BeforeQueryRefData(TK8CtrlColumnSet& cs, TBaseDataVisualAtom& atom, bool& goOn) {
    // The inherited method isn't called, so its project lookup plays no part in entry bills. For
    // other tables nothing happens and goOn keeps the caller's value.
    if (cs.RefTableID() != tbl_JC_YSKM) return;
    if (!atom.ListLookup) {
        atom.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); });
        goOn = true;
        return;
    }
    goOn = false;
    TK8CtrlColumnSets& detail = this->GetDetailCtrlColumnSets();
    const int start = detail.CurrentIndex();
    if (start < 0) return;
    TBaseDataListFilterAtom pick(tbl_JC_YSKM);
    pick.List.Mode = 2;
    if (const int32_t k = IntOf(*detail.CurrentItem(), "KMID"); k != 0) pick.AddPreselected(k);
    pick.SetUserDynamicFilter([this](TBaseDataAtom&, TK8CacheItem& row) { return DoFilterKMItem(row); }, this);
    DoFilterObject(pick, 1, 0);
    const std::vector<TK8CacheItem*> chosen = pick.Rows();
    if (pick.ResultCode != brConfirmed || chosen.empty()) return;
    {
        TYSCFModelUpdate update(*this);
        for (size_t k = 0; k < chosen.size(); ++k) {
            // As in the project lookup, the first account replaces the one on the current row and
            // the others get new lines below it.
            if (k > 0) this->DoAddLine(detail.CurrentIndex());
            TK8CacheItem* row = detail.CurrentItem();
            if (!row) break;
            SetField(*row, "KMID", Variant(chosen[k]->FieldByColumnID(1).AsInteger()));
            SetField(*row, "KMCode", Variant(chosen[k]->FieldByColumnID(6).AsString()));
            SetField(*row, "KMName", Variant(chosen[k]->FieldByColumnID(8).AsString()));
        }
    }
    detail.LocateIndex(start);
}

template <class Base>
bool TYSEntryBill<Base>::DoFilterKMItem(TK8CacheItem& subject) {
    TK8CacheItem* row = this->HasDetail() ? this->GetDetailCtrlColumnSets().CurrentItem() : nullptr;
    // With no current row there is nothing to compare, so every account is offered; the project
    // filter refuses in the same case.
    if (!row) return true;
    const int32_t s = subject.FieldByColumnID(1).AsInteger();
    const int32_t zjxz = IntOf(*row, "ZJXZID");
    // Until an income type is chosen no pair can clash. The row's own account stays available as
    // well, or it would vanish from its own list.
    if (zjxz == 0 || IntOf(*row, "KMID") == s) return true;
    for (int i = 0; i < this->DetailCount(); ++i) {
        TK8CacheItem& other = this->DetailRow(i);
        // Hides an account that another row already uses with the same income type, the pair that
        // ValidateDetailItems would reject later.
        if (&other != row && IntOf(other, "ZJXZID") == zjxz && IntOf(other, "KMID") == s) return false;
    }
    return true;
}

template <class Base>
void TYSEntryBill<Base>::RudeForceDeleteExecute(const std::string& text) {
    // Withdrawing needs something that was distributed, a stored head and an item code. These are
    // checked before the user is asked to confirm the loss of subordinate data.
    if (!this->HasDownKnown()) {
        this->ShowHintMsg(platform::Format("只有[已%s]项可以被%s!", {this->GetActTextByActType(atDownKnown), text}));
        return;
    }
    TK8CacheItem& m = this->Master();
    if (TextOf(m, "CFItemCode").empty() || IntOf(m, "RwID") == 0) {
        this->ShowHintMsg("[未知错误]拆分项出现ID为零或拆分项编码未知等错误！");
        return;
    }
    if (!this->Ask(platform::Format("%s会使所有下级单位关于此拆分项的的数据丢失！\r\n是否继续%s?", {text, text})))
        return;
    {
        // The ID is copied first, because the reload at the end needs it even if the head has
        // changed by then.
        const int32_t id = IntOf(m, "RwID");
        struct TAfter {
            TYSEntryBill& Model;
            int32_t ID;
            // Refreshes and reloads when the block ends, whether the request worked or failed.
            // Destructors may not throw by default, hence noexcept(false). An error in the refresh
            // is passed on in the normal case, but dropped while another exception is on its way,
            // since a second one would end the program.
            ~TAfter() noexcept(false) {
                try {
                    Model.RefreshAllDownKnownStatus();
                    Model.RefreshDownKnownStatus();
                    Model.Load(ID);
                } catch (...) {
                    if (!std::uncaught_exceptions()) throw;
                }
            }
        } after{*this, id};
        IQELRequest request = this->NewRequest();
        // The word template is needed because the type of request isn't known to the compiler
        // until Base is, and < would be read as a comparison.
        auto& job = request.template Add<TYSCFJob>(jm_YSCF_LR_RudeForceDelete);
        job.Data.MasterTable = this->MasterTableName();
        job.Data.DetailTable = this->DetailTableName();
        job.Data.DetailItems = this->BuildDetailItems();
        job.Data.Condition = this->ExtraCondition("");
        job.Data.CodeLen = 4;
        job.Data.CFItemCode = TextOf(m, "CFItemCode");
        request.Execute();
    }
    // The status was refreshed at the end of the block above. Success is logged and shown only
    // when nothing distributed remains.
    if (this->DownKnownStatus == 0) {
        this->DoLogMsg(lmtRudeForceDelete);
        this->ShowHintMsg(platform::Format("%s成功!", {text}));
    }
}

template <class Base>
bool TYSEntryBill<Base>::OpenEnabled() {
    // Another bill can't be opened while this one is being edited or has distributed data.
    return this->IsBrowsing() && !this->HasDownKnown();
}

// The template bodies are in this source file, so each combination used elsewhere must be listed
// here. A new base without its line would fail at link time.
template class TYSSplitBill<TYSCF_BaseModel>;
template class TYSSplitBill<TYSTZ_BaseModel>;
template class TYSEntryBill<TYSCF_BaseModel>;
template class TYSEntryBill<TYSTZ_BaseModel>;

std::string TYSCF_PFLRModel::SelectExpression() const {
    // Links the details to the head by unit, count, year and batch. KMID = 0 picks the heads
    // without an account, as DoInit sets them.
    return "(单据.Details.OrgID = 单据.Field.OrgID)and (单据.Details.CFCount = 单据.Field.CFCount)and "
           "(单据.Details.YSYear = 单据.Field.YSYear)and (单据.Details.YSPCID = 单据.Field.YSPCID)and "
           "(单据.Field.KMID = 0)";
}

std::string TYSTZ_TZLRModel::SelectExpression() const {
    // The batch ID isn't compared here, in line with TYSTZ_BaseModel::ExtraCondition, which goes
    // by year and count.
    return "(单据.Details.OrgID = 单据.Field.OrgID)and (单据.Details.CFCount = 单据.Field.CFCount)and "
           "(单据.Details.YSYear = 单据.Field.YSYear)and (单据.Field.KMID = 0)";
}

}  // namespace treasury_models

// Stands outside the namespace, so the four model classes are given with their full names.
K8_REGISTER_BILLMODELS(treasury_models::TYSTZ_TZLRModel, treasury_models::TYSCF_PFLRModel,
                       treasury_models::TYSCFModel, treasury_models::TYSTZModel);
