/*
 * Lists the bills of one asset bill kind and confirms, vouchers or deletes them.
 * TK8ASSERTGRTVchrUtil turns kind, state and rights into an SQL condition, fetches a page from the
 * asset service, keeps it as cache rows and passes the ones that fit the state to OnVisit.
 * TK8GRTVChrDispUtil works on those loaded rows: it gathers the wanted ones, sends them on or
 * deletes them, and has the list fetched again. SetGRTVchrType has to come first, since without a
 * table label there is nothing to fetch. Selections are row addresses, so a new fetch drops them.
 */
#include "K8_Util_ASSERT_GRTVchr.h"

#include <fmt/format.h>

#include "K8_ASSET_ModelRules.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_ASSERT_Interface.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"
#include "platform/datapack/taskpackages.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"
#include "platform/sql/sqldb.h"

namespace assets_client {

using platform::TK8CacheItem;

const char* const GRTVchrBills[10] = {"无",       "资产卡片单", "资产变动单", "资产减少单", "资产折旧单",
                                      "卡片拆分单", "工作量单",   "资产盘点单", "资产盘盈单", "资产盘亏单"};
const char* const GRTVchrBillStates[3] = {"未确认", "已确认 未生成凭证", "已生成凭证"};

// Entries stand in the order of GRTVchrBills, so a kind indexes both arrays. A value of 10 or more
// falls back to entry 0, whose zeros mean no table: SetGRTVchrType then leaves the label null.
const TGRTVchrKind& GRTVchrKind(TGRTVchrType kind) {
    static const TGRTVchrKind kinds[10] = {
        {0, 0, 0},           {70662, 176, 0x2215}, {70664, 177, 0x2225}, {70666, 178, 0x2235}, {70668, 179, 0x2245},
        {70670, 180, 0x2255}, {70672, 181, 0x2265}, {70678, 0, 0x2273},   {70680, 0, 0x2275},   {70682, 0, 0x2277}};
    return kinds[kind < 10 ? kind : 0];
}

namespace {

bool FieldTrue(TK8CacheItem& row, const char* name, bool absent) {
    auto f = row.FindField(name);
    return f.Item() ? f.AsBoolean() : absent;
}

std::string ColumnName(const platform::TQELTableLabel& label, int16_t id) {
    const auto* c = label.FindColumnLabel(id);
    return c ? c->Name() : "";
}

// The tables whose MstrID column refers to the head table.
std::vector<uint32_t> DetailTablesOf(uint32_t headID) {
    std::vector<uint32_t> out;
    for (const platform::TQELTableDef& def : platform::RegisteredTables())
        for (const platform::TQELColumnLabelData& c : def.Columns)
            if (c.Name && std::string_view(c.Name) == "MstrID" && c.RefTableID == headID) out.push_back(def.Table->TableID);
    return out;
}

}  // namespace

// ---- the list utility

TK8ASSERTGRTVchrUtil::TK8ASSERTGRTVchrUtil(platform::TK8UIContext* ctx) : ctx_(ctx) {
    if (!ctx) throw platform::EQELException("TK8ASSERTGRTVchrUtil.Create");
    ReInitSPCInfo();
}

TK8ASSERTGRTVchrUtil::~TK8ASSERTGRTVchrUtil() = default;

void TK8ASSERTGRTVchrUtil::SetGRTVchrType(TGRTVchrType kind) {
    Clear();
    selected_.clear();
    kind_ = kind;
    label_ = GRTVchrKind(kind).TableID ? platform::TableLabelOfID(GRTVchrKind(kind).TableID) : nullptr;
    SPC.TableID = int32_t(GRTVchrKind(kind).TableID);
    SPC.OrderText = label_ ? " T1." + ColumnName(*label_, 13) : "";
}

// Sets the request back to its start: the dates of the current period, no extra condition and
// fresh paging data. ConfirmAllBill relies on this to undo the page size it sets.
void TK8ASSERTGRTVchrUtil::ReInitSPCInfo() {
    const auto [from, to] = ctx_->DateRangeOfPeriod(ctx_->GetCurrYear(), ctx_->GetCurrPeriod());
    SPC.DateFrom = from;
    SPC.DateTo = to;
    SPC.SPCType = assets_jobs::gstData;
    SPC.CondSQL.clear();
    SPC.ResultMsg.clear();
    SPC.PageInfo = assets_jobs::NewPageInfo(assets_jobs::AssetPageSize);
}

// Builds the organisation part of the condition. With AppMode_FilterOrg set, a row must belong to
// the current organisation itself. Otherwise it may belong to an organisation whose PrntCode
// starts with the current one's: code 01 gives like '01%', which takes in 01 and 0102. The text is
// empty, and so sets no limit, when this second way has no column, no organisation ID or no
// organisation row.
std::string TK8ASSERTGRTVchrUtil::BuildOrgCondition(const platform::TQELTableLabel& label, const std::string& alias) {
    const std::string column = ColumnName(label, 11);
    if (ctx_->GetAppFlag("AppMode_FilterOrg"))
        return fmt::format(" {}.{} = {}", alias, column, ctx_->GetOrgRwID());
    if (column.empty() || ctx_->GetOrgRwID() == 0) return "";
    auto rs = ctx_->OpenRecordSet("select PrntCode from sys_orgunit where rwid = ?", {platform::Variant(ctx_->GetOrgRwID())});
    if (rs->Eof()) return "";
    // The parent code goes into the LIKE text through the quoting helper.
    const std::string quoted = platform::QuotedStr(platform::Trim(rs->Fields(0).AsString()) + "%");
    return fmt::format(" {}{} in (select rwid from sys_orgunit where PrntCode like {})",
                       alias.empty() ? "" : alias + ".", column, quoted);
}

std::string TK8ASSERTGRTVchrUtil::BuildGetDatasSql() {
    std::string cond = label_ && OnAuthority ? OnAuthority(*label_, "T1") : "";
    if (label_) {
        const std::string org = BuildOrgCondition(*label_, "T1");
        if (!org.empty()) cond += (cond.empty() ? "" : " and ") + org;
    }
    // A gvtDec bill drops out as soon as one of its items has a card that is named in
    // GD_AssetSplit_H.
    if (kind_ == gvtDec) {
        if (!cond.empty()) cond += " and ";
        cond += " T1.RwID not in (select H.RwID from GD_AssetDec_H H left join GD_AssetDec_I I on I.MstrID = H.RwID "
                "where I.CardID in (select CardID from GD_AssetSplit_H)) ";
    }
    // The gbsGRTVchr state adds neither a confirm condition nor the catalogue filter. For
    // gbsConfirm the SQL asks for ConfirmFlag alone; CheckDataCanVisited later drops rows that
    // already have a voucher. A catalogue prefix of 02 becomes like '02%'.
    if (state_ != gbsGRTVchr) {
        cond += state_ == gbsNone ? " and T1.ConfirmFlag= 0" : " and T1.ConfirmFlag= 1";
        const std::string prefix = platform::Trim(CatalogPrefix);
        if (!prefix.empty())
            cond += " and T1.CatalogID in (select RwID from JC_AssetCatalog where StdCode like " +
                    platform::QuotedStr(prefix + "%") + ") ";
    }
    return cond;
}

int TK8ASSERTGRTVchrUtil::ReGetDatas(assets_jobs::TPageOpeType ope, bool show) {
    Clear();
    selected_.clear();
    if (!label_) return 0;
    // The condition is added to a copy, since adding it to SPC would pile it up with each fetch.
    // The page data alone goes back, so that a later potNext can continue from this page.
    assets_jobs::TK8ASSERTGRTVchrSPCData rec = SPC;
    rec.SPCType = assets_jobs::gstData;
    rec.CondSQL += "and " + BuildGetDatasSql();
    rec.PageInfo.PageOpe = ope;
    auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
    SPC.PageInfo = rec.PageInfo;
    if (!rec.ResultMsg.empty()) {
        platform::ShowMessage(rec.ResultMsg);
        return 0;
    }
    if (sets.empty()) {
        VisitBillDatas();
        return 0;
    }
    LoadBillDatas(*sets[0], show);
    // This counts the rows received, including those the state check keeps from OnVisit;
    // ConfirmAllBill adds it up against the total.
    return sets[0]->RecordCount();
}

// A missing flag column counts as false. A row with ConfirmFlag and IsCreatePZ both 1 fits the
// voucher state and is refused by the other two; a card whose column 66 holds 189 is refused in
// each state.
bool TK8ASSERTGRTVchrUtil::CheckDataCanVisited(TK8CacheItem& row) const {
    if (kind_ == gvtCard) {
        auto use = row.FindFieldByColumnID(66);
        if (use.Item() && use.AsInteger() == 189) return false;
    }
    switch (state_) {
    case gbsNone: return !FieldTrue(row, "ConfirmFlag", false);
    case gbsConfirm: return FieldTrue(row, "ConfirmFlag", false) && !FieldTrue(row, "IsCreatePZ", false);
    default: return FieldTrue(row, "IsCreatePZ", false);
    }
}

void TK8ASSERTGRTVchrUtil::LoadBillDatas(const platform::TQELRecordSet& rs, bool show) {
    Clear();
    selected_.clear();
    // The null row with index -1 marks a new start for the receiver. After it the index grows by
    // accepted rows, not loaded ones: with the second of three rows refused, the others arrive as
    // 0 and 1.
    if (OnVisit) OnVisit(nullptr, -1);
    label_->LoadCacheItems(rs, *this);
    int index = 0;
    for (int i = 0; i < Count(); ++i) {
        if (show) platform::K8Progress(fmt::format("正在处理第[{}]条数据...", i + 1), platform::ppaStep);
        TK8CacheItem& row = GetItems(i);
        if (CheckDataCanVisited(row) && OnVisit) OnVisit(&row, index++);
    }
}

void TK8ASSERTGRTVchrUtil::VisitBillDatas() {
    if (label_ && !label_->FindColumnLabelByName("ConfirmFlag"))
        platform::RaiseMsgToUI("当前选择单据不支持确认操作和生成凭证");
    platform::K8Progress("开始填充数据...", platform::ppaOpen);
    if (OnVisit) OnVisit(nullptr, -1);
    int index = 0;
    for (int i = 0; i < Count(); ++i) {
        platform::K8Progress(fmt::format("正在填充第[{}]条数据...", i + 1), platform::ppaStep);
        TK8CacheItem& row = GetItems(i);
        if (CheckDataCanVisited(row) && OnVisit) OnVisit(&row, index++);
    }
    platform::K8Progress("结束填充数据...", platform::ppaClose);
}

int TK8ASSERTGRTVchrUtil::GetCountBill() {
    if (!label_) return 0;
    // The total comes as the first field of the first row. No table, no record set and an empty
    // set all count as 0, which keeps ConfirmAllBill out of its loop.
    assets_jobs::TK8ASSERTGRTVchrSPCData rec = SPC;
    rec.SPCType = assets_jobs::gstCount;
    rec.CondSQL += " and " + BuildGetDatasSql();
    if (state_ == gbsConfirm) rec.CondSQL += ConfirmMode ? " and T1.ConfirmFlag=1" : " and T1.ConfirmFlag=0";
    auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
    if (sets.empty() || sets[0]->Eof()) return 0;
    return sets[0]->Fields(0).AsInteger();
}

void TK8ASSERTGRTVchrUtil::SelectedItem(TK8CacheItem& row, bool flag) {
    if (flag)
        selected_.insert(&row);
    else
        selected_.erase(&row);
}

bool TK8ASSERTGRTVchrUtil::HasSelected() const {
    // Selection alone is not enough: the row must also fit the present state, the same test that
    // BillConfirm, FillBillList and DeleteBill apply.
    for (int i = 0; i < Count(); ++i)
        if (selected_.count(&GetItems(i)) && CheckDataCanVisited(GetItems(i))) return true;
    return false;
}

TK8CacheItem& TK8ASSERTGRTVchrUtil::GetItems(int index) const { return ItemAs<TK8CacheItem>(index); }

// A created model is kept by its bill tag and stays owned by this list, so callers must not delete
// the pointer. A failure yields null and is not stored, so the next bill with that tag tries
// again.
platform::TBizModel* TK8ASSERTGRTVchrUtil::GetModel(int32_t billTag) {
    auto it = models_.find(billTag);
    if (it != models_.end()) return it->second.get();
    std::unique_ptr<platform::TBizModel> model;
    try {
        model = platform::GetBillware().CreateModelOfBill(billTag, 2);
    } catch (const platform::EQELException&) {
        model.reset();
    }
    auto* raw = model.get();
    if (raw) models_[billTag] = std::move(model);
    return raw;
}

// ---- the action utility

bool TK8GRTVChrDispUtil::CheckRightDfn_Cfm() const {
    return list_.Context().HasResourceRight(GRTVchrKind(list_.GetGRTVchrType()).ConfirmRight);
}

bool TK8GRTVChrDispUtil::CheckRightDfn_GRTVchr() const { return list_.Context().HasResourceRight(VoucherRight); }

void TK8GRTVChrDispUtil::LogMsg(int, const std::string& text, bool&) { log_ += "    " + text + "\r\n"; }

bool TK8GRTVChrDispUtil::AskMsg(const std::string& text) { return platform::K8MsgAsk(text); }

int TK8GRTVChrDispUtil::QueryMsg(const std::string& text) { return platform::K8MsgQuery(text); }

// Sends the collected IDs in one package. Text0 is added to confirmedIDs_ behind a comma, so 7,9
// followed by 12 makes ,7,9,12 and BillConfirm cuts the first comma. The fields are emptied at the
// end because the same package object carries the next batch.
void TK8GRTVChrDispUtil::Flush(assets_jobs::TK8AssetConfirmDpk& dpk, platform::TQELDataPackage& reset,
                               std::vector<int32_t>& ids) {
    dpk.Data.BillIDs = ids;
    reset.ResteStage(3);
    if (!list_.Context().HandleDataPackage(dpk, {8})) platform::RaiseMsgToUI(dpk.GetResultMsg());
    if (!dpk.Data.ResultMsg.empty()) platform::RaiseMsgToUI(dpk.Data.ResultMsg);
    confirmedIDs_ += "," + dpk.Data.Text0;
    dpk.Data.ResultMsg.clear();
    dpk.Data.BillIDs.clear();
    dpk.Data.Text0.clear();
    ids.clear();
}

// Confirms or unconfirms the selected rows, or with all set the whole loaded page, as far as they
// fit the state. A bill that fails with a text does not stop the rest: the text joins message and
// the loop goes on. The result is true when message stays empty, so false can also mean that part
// of the bills went through.
bool TK8GRTVChrDispUtil::BillConfirm(bool confirm, bool all, std::string& message) {
    const platform::TQELDBTableLabel* label = list_.Label();
    if (!label) return false;
    message.clear();
    symbols_.Clear();
    if (!CheckRightDfn_Cfm()) {
        message = "没有该类单据确认的权限";
        return false;
    }
    platform::TK8UIContext& ctx = list_.Context();
    platform::TK8DataPackage root;
    auto& dpk = root.Add<assets_jobs::TK8AssetConfirmDpk>();
    dpk.Data.ModelID = list_.GetBillType();
    dpk.Data.UserName = ctx.GetCurrUser();
    dpk.Data.ConfirmDate = ctx.GetCurrLoginDate();
    dpk.Data.OrgID = ctx.GetOrgRwID();
    dpk.Data.UnConfirm = !confirm;
    dpk.Data.SingleBill = false;
    dpk.Data.BillCfgData.PeriodLimit = ctx.GetCurrPeriod();
    confirmedIDs_.clear();
    if (!label->FindColumnLabelByName("ConfirmFlag") || !label->FindColumnLabelByName("IsCreatePZ")) {
        message = "当前选择单据不支持确认操作和生成凭证";
        return false;
    }
    std::vector<int32_t> ids;
    for (int i = 0; i < list_.Count(); ++i) {
        platform::ProcessMessages();
        TK8CacheItem& row = list_.GetItems(i);
        if (!(all || list_.IsSelected(row)) || !list_.CheckDataCanVisited(row)) continue;
        const std::string code = row.FieldByColumnID(6).AsString();
        try {
            if (confirm) {
                platform::TBizModel* model = list_.GetModel(row.FieldByColumnID(13).AsInteger());
                if (!model) platform::RaiseMsgToUI("无法查找到单据相应模型");
                platform::TBizModel::TMsgLogScope scope(*model, this);
                // The log is emptied per bill so that it holds this bill's messages alone. If text
                // remains after ConfirmBill, the bill is listed as incomplete and its ID stays out
                // of the package.
                log_.clear();
                model->AssignBillData(row);
                model->ConfirmBill();
                if (!platform::Trim(log_).empty()) {
                    message += fmt::format("需要补全资产[{}]的信息：\r\n{}\r\n", code, log_);
                    continue;
                }
            }
            ids.push_back(row.FieldByColumnID(1).AsInteger());
            if (int(ids.size()) == ConfirmPackageSize) Flush(dpk, dpk, ids);
        } catch (const platform::EQELException& e) {
            // An exception without text is passed on and ends the run; others are noted with the
            // bill's code.
            if (std::string(e.what()).empty()) throw;
            message += "\r\n" + fmt::format("确认[{}]出现错误，信息如下：\r\n{}", code, e.what());
        }
    }
    // What did not fill a package goes out here: at a package size of 100, 230 bills make two
    // packages in the loop and one of 30 after it.
    if (!ids.empty()) Flush(dpk, root, ids);
    if (!confirmedIDs_.empty() && confirmedIDs_[0] == ',') confirmedIDs_.erase(0, 1);
    if (!confirmedIDs_.empty()) {
        const std::string after = AfterConfirm(confirm);
        if (!after.empty()) message += "\r\n" + after;
    }
    return message.empty();
}

std::string TK8GRTVChrDispUtil::AfterConfirm(bool confirm) {
    if (!confirm || confirmedIDs_.empty() || !Broadcast) return "";
    platform::TDataPackFilterAtom atom;
    atom.Data.MasterTableID = int32_t(assets_jobs::tbl_GD_AssetCard_H);
    atom.Data.DetailTableID = int32_t(assets_jobs::tbl_GD_AssetCard_I);
    atom.Data.Condition = " and RwID in (" + confirmedIDs_ + ") ";
    const std::string ids = confirmedIDs_;
    atom.OnExecute = [ids](platform::TQELDataPackage& package) {
        // In mode 2 each TK8AssertDataPackage among the items is given the confirmed IDs;
        // dynamic_cast yields null for the other items, which are left as they are.
        if (package.GetMode() == 2)
            for (platform::TQELBase* item : package)
                if (auto* cards = dynamic_cast<assets_jobs::TK8AssertDataPackage*>(item)) cards->Data1.RwIDs = ids;
        return package.GoAhead;
    };
    Broadcast(atom, 1);
    return atom.Data.ErrorText;
}

bool TK8GRTVChrDispUtil::ConfirmBill(bool confirm) {
    list_.ConfirmMode = confirm;
    platform::K8Progress("正在处理单据....", platform::ppaOpen);
    // The destructor closes the progress display on each way out, an exception included.
    struct TDone {
        ~TDone() { platform::K8Progress("处理已完成！", platform::ppaClose); }
    } done;
    const bool ok = BillConfirm(confirm, false, result_);
    list_.ReGetDatas(assets_jobs::potFirst, true);
    return ok;
}

bool TK8GRTVChrDispUtil::ConfirmAllBill(bool confirm) {
    list_.ConfirmMode = confirm;
    result_.clear();
    struct TDone {
        ~TDone() { platform::K8Progress("处理已完成！", platform::ppaClose); }
    } done;
    const int total = list_.GetCountBill();
    // A page is made as large as a package, so that the bills of one page fit into one.
    list_.SPC.PageInfo.PageSize = ConfirmPackageSize;
    platform::K8Progress("正在处理单据....", platform::ppaOpen);
    int fetched = list_.ReGetDatas(assets_jobs::potFirst, false);
    int counted = 0;
    // Refused bills stay in the list and could be fetched again without end, so the count also
    // limits the loop. With a total of 250 and full pages of 100, counted runs 100, 200, 300 and
    // the loop stops.
    while (fetched > 0 && counted < total) {
        platform::K8Progress(fmt::format("正在处理单据...【{}/{}】", counted, total), platform::ppaStep);
        std::string message;
        BillConfirm(confirm, true, message);
        if (!message.empty()) result_ += "\r\n" + message;
        counted += fetched;
        // The confirmed bills leave the unconfirmed list: the next page of
        // what is left is again its first page.
        fetched = list_.ReGetDatas(list_.GetBillState() == gbsNone || list_.GetBillState() == gbsConfirm
                                       ? assets_jobs::potFirst
                                       : assets_jobs::potNext,
                                   false);
    }
    platform::K8Progress(fmt::format("正在处理单据...【{}/{}】", total, total), platform::ppaStep);
    list_.ReInitSPCInfo();
    list_.ReGetDatas(assets_jobs::potFirst, true);
    return !result_.empty();
}

void TK8GRTVChrDispUtil::FillBillList() {
    symbols_.Clear();
    const platform::TQELDBTableLabel* label = list_.Label();
    if (!label || !label->FindColumnLabelByName("IsCreatePZ")) platform::RaiseMsgToUI("此类单据不支持凭证生成");
    for (int i = 0; i < list_.Count(); ++i) {
        TK8CacheItem& row = list_.GetItems(i);
        if (!list_.IsSelected(row) || !list_.CheckDataCanVisited(row)) continue;
        auto& s = symbols_.Add();
        s.Data.Service = assets_jobs::AssetServiceID;
        s.Data.BillType = list_.GetBillType();
        s.Data.RowID = row.FieldByColumnID(1).AsInteger();
        s.Data.BillCode = row.FieldByColumnID(6).AsString();
        s.Data.IsCreatePz = row.FieldByName("IsCreatePZ").AsBoolean();
    }
}

bool TK8GRTVChrDispUtil::GenerateVchr(bool generate) {
    if (!CheckRightDfn_GRTVchr()) {
        platform::ShowMessage("没有凭证处理的权限");
        return false;
    }
    try {
        FillBillList();
        // With no usable row selected there is no call to the voucher control and no new fetch, so
        // the list stays as shown.
        if (symbols_.Count() > 0) {
            platform::TThingRecord thing;
            thing.Service = assets_jobs::AssetServiceID;
            thing.BillType = list_.GetBillType();
            thing.Register = CR_CPRegister_ASSERT;
            pzCtrl_.SetThing(thing);
            if (generate)
                pzCtrl_.CreatePz(symbols_, true, false, false, false);
            else
                pzCtrl_.UnCreatePz(symbols_);
            list_.ReGetDatas(assets_jobs::potFirst, true);
        }
    } catch (const platform::EQELException& e) {
        platform::ShowMessage(e.what());
    }
    return true;
}

bool TK8GRTVChrDispUtil::DeleteBill() {
    const platform::TQELDBTableLabel* label = list_.Label();
    if (!label) return false;
    if (list_.Count() > 0 && list_.GetBillState() != gbsNone) {
        platform::ShowMessage("当前状态的资产不能删除");
        return false;
    }
    if (!platform::K8MsgAsk("您确定要删除当前选择的单据吗？")) return false;
    std::vector<TK8CacheItem*> rows;
    for (int i = 0; i < list_.Count(); ++i) {
        TK8CacheItem& row = list_.GetItems(i);
        if (list_.IsSelected(row) && list_.CheckDataCanVisited(row)) rows.push_back(&row);
    }
    if (rows.empty()) return false;
    // The unconfirmed heads and their detail rows go in one transaction;
    // the service hears only of the bills that were deleted.
    platform::TK8UIContext& ctx = list_.Context();
    platform::TSqlDatabase& db = ctx.Database();
    const std::string key = ColumnName(*label, 1);
    std::vector<TK8CacheItem*> deleted;
    {
        platform::TSqlDatabase::Transaction tx(db);
        for (TK8CacheItem* row : rows) {
            const platform::Variant id(row->FieldByColumnID(1).AsInteger());
            // ConfirmFlag=0 is tested again in the database because the loaded row may be out of
            // date. A bill confirmed meanwhile deletes 0 rows; its detail rows then stay and it is
            // not reported to the service.
            const int64_t n = db.Execute(fmt::format("delete from {} where (ConfirmFlag=0) and {} = ?", label->TableName(), key),
                                         {id});
            if (n == 0) continue;
            for (uint32_t detailID : DetailTablesOf(label->TableID()))
                db.Execute(fmt::format("delete from {} where MstrID = ?", platform::TableLabelByID(detailID).TableName()),
                           {id});
            deleted.push_back(row);
        }
        tx.Commit();
    }
    const bool hasModel = label->FindColumnLabel(13) != nullptr;
    // The reports go out after the commit and before the new fetch, which drops the rows that
    // deleted points to.
    for (TK8CacheItem* row : deleted) {
        assets_jobs::TBillDelRecData rec;
        auto guid = row->FindField("G_id");
        if (guid.Item() && !guid.AsString().empty()) rec.RowGUID = guid.AsGUID();
        rec.RowIntValue = row->FindFieldByColumnID(11).Item() ? row->FieldByColumnID(11).AsInteger() : 0;
        rec.ModelID = hasModel ? row->FieldByColumnID(13).AsInteger() : 0;
        rec.DelFlag = true;
        rec.UnConfirmFlag = false;
        rec.TableID = int32_t(label->TableID());
        rec.ActType = assets_jobs::brtDel;
        platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1});
    }
    list_.ReGetDatas(assets_jobs::potFirst, true);
    return !deleted.empty();
}

}  // namespace assets_client

namespace assets_client {

// Accepts a TK8AssetConfirmDpk and passes its data to the asset service; a package of another type
// is refused with a result message.
bool SendConfirmPackage(platform::TQELDataPackage& package, platform::TDpkStageContext&) {
    auto* dpk = dynamic_cast<assets_jobs::TK8AssetConfirmDpk*>(&package);
    if (!dpk) {
        package.SetResultMsg("该数据包不能在此处理。");
        return false;
    }
    platform::SimpleCall(dpk->Data, 0, assets_jobs::AssetServiceID);
    return true;
}

}  // namespace assets_client
