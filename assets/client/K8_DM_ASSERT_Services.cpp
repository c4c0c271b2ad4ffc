// The data module's business operations: month end and its readiness
// check, approval submission, the approval nodes, the exchange-centre task
// package and the codes of imported cards.
#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <cstdlib>

#include "K8_ASSET_Editions.h"
#include "K8_ASSET_ModelRules.h"
#include "K8_DM_ASSERT.h"
#include "K8_Job_ASSERT.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_ASSERT_Interface.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/core/money.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/persist.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"
#include "platform/datapack/taskpackages.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

// ---- month end

void TK8DMASSERT::MonthEnd() {
    // Runs the asset service's month-end job twice with one record: first as a check, then, after
    // the user agrees, for real. The context's period moves only after the second run has
    // succeeded.
    platform::TK8UIContext& ctx = GetK8Context();
    assets_jobs::TK8ASSETMonthEndSPCData rec;
    rec.Year = ctx.GetCurrYear();
    rec.Period = ctx.GetCurrPeriod();
    rec.CheckOnly = true;
    // Preset to true, so the run counts as passed unless the service reports otherwise. The same
    // preset is repeated before the second call.
    rec.Success = true;
    platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID);
    if (!rec.Success) {
        platform::ShowMessage(rec.Msg);
        return;
    }
    // Period 12 has no following month within the year. The check above has run by then, so its
    // message takes precedence over this one.
    if (ctx.GetCurrPeriod() >= 12) {
        platform::ShowMessage("业务已经到最后会计期，请进行年结");
        return;
    }
    if (!platform::K8MsgAsk("您确定要结转当月数据吗？")) return;
    // The record still carries the answer of the check; switch, result and text are reset so that
    // nothing of it is taken for the outcome of the real run.
    rec.CheckOnly = false;
    rec.Success = true;
    rec.Msg.clear();
    platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID);
    // The new period is the old one plus 1 in the same year, 5 becoming 6 for example; the test
    // for 12 above rules out a thirteenth.
    if (rec.Success)
        ctx.SetNewPeriod(ctx.GetCurrYear(), ctx.GetCurrPeriod() + 1);
    else
        platform::ShowMessage(rec.Msg);
}

// Builds one grouped count per bill table and joins them with UNION ALL, so a single query covers
// the registered bill tables. The result is empty when no table qualifies, and the caller must
// then not run it.
std::string TK8DMASSERT::UnconfirmedBillsSql(int year, int period) {
    std::string sql;
    for (const platform::TQELTableDef& def : platform::RegisteredTables()) {
        const platform::TQELDBTableLabel* label = platform::TableLabelOfID(def.Table->TableID);
        if (!label) continue;
        const auto* tag = label->FindColumnLabel(13);
        // A table qualifies when its label has Period, ConfirmFlag and a column with identifier
        // 13. That column's name goes into the statement, since it may differ from table to table,
        // and its value is joined to JC_BillFormat.
        if (!label->FindColumnLabelByName("Period") || !label->FindColumnLabelByName("ConfirmFlag") || !tag) continue;
        if (!sql.empty()) sql += " UNION ALL ";
        // Periods up to the given one count, within the given year alone. The left join keeps
        // bills whose format row is missing; they are still counted, with no name.
        sql += fmt::format(
            " select H.{3}, t0.BillName, count(*) UnCfmCount from {0} H left join JC_BillFormat t0 on t0.RwID = H.{3} "
            "where H.Period <= {1} and H.ZTYear = {2} and H.ConfirmFlag = 0 group by H.{3}, t0.BillName ",
            label->TableName(), period, year, tag->Name());
    }
    return sql;
}

void TK8DMASSERT::FilterMonthStkAB(platform::TQELFilterEvent& e, platform::TK8OtherSvcMonthStkABAtom& atom) {
    // Refuses the month change when cards or depreciation differ from the ledger, or when
    // unconfirmed bills remain. Without a readable configuration, or with MonthEndCheck off, it
    // returns before touching the atom.
    if (e.Mode != 4) return;
    assets_models::TK8AssetConfigCollection cfg;
    if (!assets_models::GetAssetCfg(cfg) || !cfg.Data.MonthEndCheck) return;
    platform::TK8UIContext& ctx = GetK8Context();
    std::string text;
    bool passed = true;
    // Reconciliation of both items with the ledger.
    assets_jobs::TK8AssetChkBlnc chk;
    chk.Clear();
    for (auto kind : {assets_jobs::TChkType::ctAssetCard, assets_jobs::TChkType::ctAssetDPRCT}) {
        auto& item = chk.Add<assets_jobs::TK8AssetChkBlncItem>();
        item.Data.ChkType = kind;
        // The KMYT value selects the ledger accounts: 1867 for cards, 1868 for depreciation.
        const int use = kind == assets_jobs::TChkType::ctAssetCard ? 1867 : 1868;
        auto rs = ctx.OpenRecordSet("select RwID, StdCode, StdName from JC_KM where KMYT = ? order by StdCode",
                                    {platform::Variant(use)});
        std::string ids;
        for (; !rs->Eof(); rs->Next()) {
            // Collects the account identifiers as a comma list, "12,15" for two of them. KMID,
            // KMCode and KMName are overwritten on each pass and end with the last account by
            // StdCode, while KMIDText names them all.
            ids += (ids.empty() ? "" : ",") + rs->Fields(0).AsString();
            item.Data.KMID = rs->Fields(0).AsInteger();
            item.Data.KMCode = rs->Fields(1).AsString();
            item.Data.KMName = rs->Fields(2).AsString();
        }
        item.Data.KMIDText = ids;
        const std::string sql = item.BuildSQL(ctx.GetCurrYear(), ctx.GetCurrPeriod(), ctx.GetSqlType());
        // An empty statement, or one without rows, leaves both values as the new item had them.
        if (!sql.empty()) {
            auto values = ctx.OpenRecordSet(sql);
            if (!values->Eof()) {
                // both sides to the cent as money, so that equal balances compare equal
                item.Data.AssetValue = platform::RoundMoney(platform::MoneyOf(values->Fields(0).AsFloat())).ToDouble();
                item.Data.GLValue = platform::RoundMoney(platform::MoneyOf(values->Fields(1).AsFloat())).ToDouble();
            }
        }
        // Exact comparison of doubles works because both sides went through the same rounding to
        // the cent.
        if (item.Data.AssetValue != item.Data.GLValue) {
            // The first difference ends the loop, so when the cards disagree depreciation is not
            // compared. The bill check below still runs and appends its lines to this text.
            text = chk.ChkBlncHint();
            passed = false;
            break;
        }
    }
    // Unconfirmed bills of this and earlier periods.
    const std::string sql = UnconfirmedBillsSql(ctx.GetCurrYear(), ctx.GetCurrPeriod());
    if (!sql.empty()) {
        auto rs = ctx.OpenRecordSet(sql);
        for (; !rs->Eof(); rs->Next()) {
            const int count = rs->FieldByName("UnCfmCount").AsInteger();
            if (count <= 0) continue;
            // One line per bill type. The lines are added to the reconciliation hint, so the user
            // sees both reasons at once.
            text += fmt::format("\r\n[{}]存在[{}]条当期之前未确认的单据！", rs->FieldByName("BillName").AsString(), count);
            passed = false;
        }
    }
    // The outcome is reported both in the atom and in the event. Handled is set only on a refusal;
    // a passed check leaves the event unhandled.
    atom.Refused = !passed;
    atom.Message = text;
    e.Result = passed;
    e.Handled = !passed;
}

// ---- approval

namespace {
// The option information type of the login unit's approval nodes: the
// digits 4103 followed by the unit's row identifier.
int32_t RemoInfoType(const platform::TK8UIContext& ctx) {
    // The digits are joined as text, not added: unit 12 gives "410312" and so 410312. An
    // identifier of up to five digits keeps the number within 32 bits.
    return int32_t(std::stoll("4103" + std::to_string(ctx.GetOrgRwID())));
}
// Prefix of the option codes. LoadNodeItem appends the node number and FilterGetAuditRemoInfo
// strips the prefix to get the number back, so both must use the same text.
const char* const kRemoInfoKey = "GD_RemoInfosConfig";
}  // namespace

// Fills the node from its stored option item. The node number must be set before the call, because
// it forms the key, as in GD_RemoInfosConfig1555.
void TK8DMASSERT::LoadNodeItem(TNodeItem& node) {
    platform::TK8UIContext& ctx = GetK8Context();
    const int32_t infoType = RemoInfoType(ctx);
    const std::string key = kRemoInfoKey + std::to_string(node.Node);
    auto& store = ctx.GetAppOptInfoProvider();
    auto item = store.FindItem(infoType, key);
    if (!item) {
        item = store.GetOrCreateItem(infoType, key);
        // A newly created item is stored at once, so even reading a node for the first time writes
        // an option row.
        store.SaveItem(*item);
    }
    node.Enabled = item->IntValue != 0;
    // Cleared first, so a node loaded again does not keep servers from before when the item holds
    // no object.
    node.Servers.Clear();
    if (item->HasObject()) item->LoadObject(node.Servers);
    // Handed over last, after the item has been read. The save branch of FilterGetAuditRemoInfo
    // writes back through this item.
    node.Option = std::move(item);
}

// Kind selects the work: 1 loads the nodes the caller listed, 2 adds the enabled nodes of the
// unit, and any other value saves the listed nodes.
void TK8DMASSERT::FilterGetAuditRemoInfo(platform::TQELFilterEvent& e, assets_jobs::TK8AuditRemoInfoFilter& msg) {
    if (e.Mode != 1) return;
    platform::TK8UIContext& ctx = GetK8Context();
    if (msg.Kind == 1) {
        for (int i = 0; i < msg.Count(); ++i) LoadNodeItem(msg.Nodes(i));
    } else if (msg.Kind == 2) {
        // The information type is a number this module builds.
        auto rs = ctx.OpenRecordSet(
            fmt::format(" select StdCode from JC_SysOptInfo where InfoType = {} and IntValue <> 0", RemoInfoType(ctx)));
        for (; !rs->Eof(); rs->Next()) {
            std::string code = rs->Fields(0).AsString();
            // Turns the stored code into a node number: GD_RemoInfosConfig1555 becomes 1555.
            if (auto at = code.find(kRemoInfoKey); at != std::string::npos) code.erase(at, std::strlen(kRemoInfoKey));
            int32_t node = 0;
            const std::string number = platform::Trim(code);
            // Digits only and fewer than ten of them, so std::stoi stays at or below 999999999 and
            // cannot throw. Any other code yields node 0.
            if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos && number.size() < 10)
                node = std::stoi(number);
            LoadNodeItem(msg.AddNode(node));
        }
    } else {
        auto& store = ctx.GetAppOptInfoProvider();
        for (int i = 0; i < msg.Count(); ++i) {
            TNodeItem& node = msg.Nodes(i);
            // Option is filled by LoadNodeItem, so a node has to be loaded before it can be saved.
            // Nodes without remote information are passed over and their stored item stays
            // unchanged.
            if (!node.HasRemoteInfo() || !node.Option) continue;
            node.Option->IntValue = node.Enabled ? 1 : 0;
            node.Option->SetObject(node.Servers);
            store.SaveItem(*node.Option);
        }
    }
    e.Handled = true;
}

// With ProcMode 1 the bills are examined; otherwise they are submitted online, written to a file
// or stored for offline approval, depending on the connection and the user's answer.
void TK8DMASSERT::FilterDoAuditProc(platform::TQELFilterEvent& e, assets_jobs::TAuditProcFilter& msg) {
    if (e.Mode != 1) return;
    e.Handled = true;
    platform::TK8UIContext& ctx = GetK8Context();
    TAuditProc proc(ctx);
    // Set before any branch, so raising an error or cancelling the file dialog leaves the result
    // false.
    msg.Result = false;
    const auto& data = msg.AuditData;
    if (msg.ProcMode == 1) {
        msg.Result = proc.DoAuditExamine(data.BillType, data.BillGUIDs);
        return;
    }
    TNodeItem node;
    // Filings share the single node 1555 whatever the bill type is; approvals have one node per
    // bill type.
    node.Node = data.IsFiling ? 1555 : data.BillType;
    LoadNodeItem(node);
    if (!node.Enabled) platform::RaiseMsgToUI("当前业务未启用审批，请先到审批信息配置功能中启用！");
    bool online = false;
    // Three ways to decide, in order of precedence: the AppMode_SupDEC installation tests its own
    // connection, a node with servers tests the first of them, and a node without servers counts
    // as online when AppMode_FilterOrg is set.
    if (ctx.GetAppFlag("AppMode_SupDEC"))
        online = proc.CheckConnectSvc();
    else if (node.Servers.Count() > 0)
        online = proc.CheckConnectSvc(node.Servers.GetItems(0));
    else
        online = ctx.GetAppFlag("AppMode_FilterOrg");
    if (online) {
        msg.Result = proc.DoSubmit(data.BillType, data.BillGUIDs, data.IsFiling);
        platform::ShowMessage("已经成功提交数据！");
        return;
    }
    // Offline, the user chooses between a file now and storing the data. Cancelling the file
    // dialog does neither; the stored form is written only after a no to this question.
    if (platform::K8MsgAsk("请确认是否要导出当前单据审批或者报备数据？")) {
        platform::TSaveDialog dialog;
        dialog.Title = "导出审批或者报备数据";
        dialog.Filter = AuditDataFileFilter;
        dialog.DefaultExt = AuditDataFileExt;
        dialog.FileName = AuditFileDefaultName(ctx.GetOrgName(), AuditDataNameSuffix, platform::Now());
        if (!dialog.Execute()) return;
        msg.Result = proc.DoSaveAuditDataToFile(data.BillType, data.BillGUIDs, dialog.FileName, data.IsFiling);
        if (msg.Result) platform::ShowMessage("已经成功提交数据！");
    } else {
        platform::ShowMessage("如果要导出该审批或者报备数据，请到离线审批功能中进行导出！");
        msg.Result = proc.DoSaveAuditData(data.BillType, data.BillGUIDs, data.IsFiling);
    }
}

// ---- the exchange-centre task package

namespace {
// The GUIDs identify the two stored packages. With another value StoredCyclePackage would not find
// the package already in the database and a second one would be stored.
const char* const kDECTaskGUID = "{0F2D46B3-61A3-4278-A589-D83365DA4721}";
const char* const kAuditParamGUID = "{83D0ECCC-17CF-4B2B-B3D3-E18D82B08EA6}";

// The stored cycle package of the GUID: its DataPackBlob text, nothing when none is stored.
std::optional<std::string> StoredCyclePackage(platform::TK8UIContext& ctx, const platform::TGUID& guid) {
    // The tables are ensured before the query, so the lookup also works on a database that has not
    // held a package yet.
    platform::EnsureDataPackTables(ctx.Database());
    auto rs = ctx.OpenRecordSet("select rwid,DataPackBlob from dct_datapack where guid = " + ctx.GUIDToSqlStr(guid));
    // No value means no row was found; a row with an empty blob gives an empty string instead.
    // Callers rely on that difference to decide whether to store a package.
    if (rs->Eof()) return std::nullopt;
    return rs->Fields(1).AsString();
}

// Makes a package a cycle task with the given identity, schedule and stage. The GUID must be the
// one later passed to StoredCyclePackage, because that is the column the lookup compares.
void SetCycle(platform::TK8DataPackage& package, const platform::TGUID& guid, const std::string& name, int stage,
              platform::TK8DpkCycleInfo cycle) {
    package.SetGUID(guid);
    package.SetCaption(name);
    package.SetDescription(name);
    package.Data.IsCycleTask = true;
    package.Data.CycleInfo = cycle;
    package.ResteStage(stage);
}

// Stores the package with the data-package service's cycle job (the job
// holds it while the request runs).
void SaveCyclePackage(std::unique_ptr<platform::TK8DataPackage>& package) {
    // The job owns the package during the request, and the caller's pointer is empty for that
    // time. FilterGetAuditParam goes on using the package afterwards, so it has to come back.
    platform::IQELRequest request(platform::DataPackServiceID);
    auto& job = request.Add<platform::TCyclePackJob>(platform::jm_CyclePack_Save);
    platform::TK8DataPackage* raw = package.get();
    job.Add(std::unique_ptr<platform::TQELBase>(package.release()));
    // Gives the package back on leaving the function, also when Execute throws. It is declared
    // after the request, so it is destroyed first, while the job still exists.
    struct TTakeBack {
        platform::TCyclePackJob& job;
        platform::TK8DataPackage* raw;
        std::unique_ptr<platform::TK8DataPackage>& into;
        ~TTakeBack() {
            const int at = job.IndexOf(raw);
            // When the job no longer holds the package there is nothing to take back, and the
            // caller's pointer stays empty.
            if (at < 0) return;
            // Extract passes ownership out and release drops it without deleting, so the reset
            // that follows makes the caller the single owner again.
            job.Extract(at).release();
            into.reset(raw);
        }
    } takeBack{job, raw, package};
    request.Execute();
}
}  // namespace

void TK8DMASSERT::InsertDECTask() {
    platform::TK8UIContext& ctx = GetK8Context();
    // Looked for under the GUID it is stored with, so that confirming the
    // settings again adds no second package.
    const platform::TGUID guid = platform::StringToGUID(kDECTaskGUID);
    if (StoredCyclePackage(ctx, guid)) return;
    auto package = std::make_unique<platform::TK8DataPackage>();
    SetCycle(*package, guid, "交换中心周期任务", 3, {1, 1, 6, 30});
    SaveCyclePackage(package);
}

void TK8DMASSERT::FilterCycleTask(platform::TQELFilterEvent& e, assets_jobs::TK8CycleTaskFilter& msg) {
    if (e.Mode != 1) return;
    if (msg.Kind == 1) InsertDECTask();
}

// Loads or creates the parameter package, looks for a server to ask, and runs the package against
// it.
void TK8DMASSERT::FilterGetAuditParam(platform::TQELFilterEvent& e, assets_jobs::TK8AuditParamFilter&) {
    if (e.Mode != 1) return;
    platform::TK8UIContext& ctx = GetK8Context();
    const platform::TGUID guid = platform::StringToGUID(kAuditParamGUID);
    auto package = std::make_unique<platform::TK8DataPackage>();
    if (auto blob = StoredCyclePackage(ctx, guid)) {
        // A stored package that cannot be read is reported with the reason; it is neither replaced
        // nor run.
        try {
            platform::LoadObjectFromHexStr(*blob, *package);
        } catch (const std::exception& ex) {
            platform::RaiseMsgToUI(fmt::format("自动获取审批参数的数据包无法读取：{}", ex.what()));
        }
    } else {
        // A new package is stored before the source server is set further down, so the stored copy
        // does not name a server. The server is looked up again on each run.
        SetCycle(*package, guid, "自动获取审批参数", 1, {1, 1, 5, 30});
        package->Add<assets_jobs::TK8AuditParamPacking>();
        SaveCyclePackage(package);
    }
    // The source: the first enabled approval node with a remote server.
    assets_jobs::TK8AuditRemoInfoFilter nodes;
    nodes.Kind = 2;
    // Kind 2 is answered by FilterGetAuditRemoInfo with the nodes enabled for the login unit.
    DoFilterObject(nodes, 1);
    for (int i = 0; i < nodes.Count(); ++i) {
        const TNodeItem& node = nodes.Nodes(i);
        // HasRemoteInfo is tested before the first server is read. The search ends at the first
        // node that fits, so further servers and nodes are not tried.
        if (!node.Enabled || !node.HasRemoteInfo()) continue;
        package->SourceServer = node.Servers.GetItems(0).Data;
        break;
    }
    // Without a server the message stays unhandled and nothing runs, but a package created above
    // remains stored for the next time.
    if (!package->SourceServer) return;
    platform::TDataPackProc proc(ctx);
    proc.Execute(*package, {14}, 19, 3, nullptr, {}, true);
    e.Handled = true;
}

// ---- bill types

void TK8DMASSERT::FilterGetModelsAndBills(platform::TQELFilterEvent& e, assets_jobs::TK8AssetModelsAndBillsFilter& msg) {
    if (e.Mode != 1) return;
    // The KVD edition offers the bills of three models only; elsewhere the whole list of
    // ModuleBillProps is answered.
    const bool kvd = GetK8Context().GetAppFlag("AppVer_ZCGL_KVD");
    for (const TAssetBillProp& bill : ModuleBillProps()) {
        if (kvd && bill.ModelID != 1874 && bill.ModelID != 1876 && bill.ModelID != 1877) continue;
        auto& node = msg.Add();
        node.BillType = bill.BillType;
        node.BillName = bill.BillName;
    }
    e.Handled = true;
}

// ---- codes of imported cards

TImportCodeParts TImportCodeParts::Current() {
    // Starts from the default 6 + 4 + 5 digits plus a check digit, 16 characters in all. PERY
    // gives 10 + 4 + 6 + 1 = 21, KLOW 9 + 4 + 6 = 19 and KVD 9 + 0 + 9 = 18, the last two without
    // a check digit. The first flag that matches wins, and without a context the default stays.
    TImportCodeParts p;
    const platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    auto flag = [ctx](const char* n) { return ctx && ctx->GetAppFlag(n); };
    if (flag("AppVer_ZCGL_PERY")) p = {10, 4, 6, true};
    else if (flag("AppVer_ZCGL_KLOW")) p = {9, 4, 6, false};
    else if (flag("AppVer_ZCGL_KVD")) p = {9, 0, 9, false};
    return p;
}

// With the default parts, unit "1203", year 2021 and last serial 41 give "120300", "2021" and
// "00042". Their digits add up to 17, the check digit is 9, and the code is 1203002021000429.
std::string BuildImportCode(const std::string& orgCode, int buildYear, int lastSerial, const TImportCodeParts& parts) {
    // Cut first, then filled with zeros on the right. After the cut the text is no longer than
    // OrgLen, which keeps the fill count from going below zero.
    std::string org = orgCode.substr(0, std::min<size_t>(orgCode.size(), size_t(parts.OrgLen)));
    org.append(size_t(parts.OrgLen) - org.size(), '0');
    const std::string yearText = std::to_string(buildYear);
    // Keeps the last YearLen digits. A length of 0 leaves the year out, and a year with fewer
    // digits is used as it is, without zeros.
    const std::string year = parts.YearLen > 0 && int(yearText.size()) >= parts.YearLen
                                 ? yearText.substr(yearText.size() - size_t(parts.YearLen))
                                 : (parts.YearLen > 0 ? yearText : "");
    std::string serial = std::to_string(lastSerial + 1);
    if (int(serial.size()) > parts.SerialLen) serial = serial.substr(0, size_t(parts.SerialLen));
    // Zeros go in front here, unlike the organisation part. The length limit above keeps this
    // count from turning negative.
    serial.insert(0, size_t(parts.SerialLen) - serial.size(), '0');
    std::string code = org + year + serial;
    if (!parts.CheckDigit) return code;
    // For the code lengths defined here the digits add up to far less than 416, so the sum stays
    // negative. Taking the absolute value before the remainder therefore gives (416 - digit sum) %
    // 10, in the example 399 % 10 = 9; the remainder of a negative number would carry a minus
    // sign.
    int sum = -416;
    for (char ch : code) {
        // Reached only when a check digit is due; codes of the other editions may contain letters
        // from the unit's code.
        if (ch < '0' || ch > '9')
            platform::RaiseMsgToUI(fmt::format("资产编号“{}”含有非数字字符“{}”，无法计算校验位。", code, std::string(1, ch)));
        sum += ch - '0';
    }
    return code + std::to_string(std::abs(sum) % 10);
}

// Supplies two generated columns of an import: a new BILLGUID for whatever table asks, and
// BILLCODE for asset cards. Fields it does not know are left to the import.
void TK8DMASSERT::FilterXlsDataImport(platform::TQELFilterEvent& e, platform::TFilterDataImport& atom) {
    if (e.Mode != 1) return;
    platform::TK8UIContext& ctx = GetK8Context();
    if (platform::UpperCase(atom.FieldName) == "BILLGUID") {
        atom.Value = platform::Variant(platform::GUIDToString(platform::CreateGUID()));
        atom.Handled = true;
        return;
    }
    if (platform::UpperCase(atom.FieldName) != "BILLCODE" || platform::UpperCase(atom.TableName) != "GD_ASSETCARD_H" ||
        !assets_jobs::VerCfgIsXZSY() || ctx.GetAppFlag("AppVer_ZCGL_RAHM"))
        return;
    // The cache holds serials of one run, so the first row starts it empty and the stored codes
    // are read again.
    if (atom.IsBegin) serialCache_.clear();
    const TImportCodeParts parts = TImportCodeParts::Current();
    // Zeros stand in for the unit's code when its row is not found.
    std::string org = std::string(size_t(parts.OrgLen), '0');
    auto orgRs = ctx.OpenRecordSet(" select StdCode from Sys_OrgUnit where RwID = ? ", {platform::Variant(ctx.GetOrgRwID())});
    if (!orgRs->Eof()) org = orgRs->Fields(0).AsString();
    // The current year is the fallback, used when there is no grid, no build-date column or no
    // readable date in the row.
    int year = platform::DecodeDate(platform::Date()).Year;
    // The build date: the workbook column captioned "...(BuildDate)".
    if (atom.Grid) {
        for (int c = 0; c < atom.Grid->ColCount(); ++c) {
            const std::string caption = atom.Grid->Cells(c, 0);
            const auto open = caption.find('(');
            // At least one character must follow the bracket. This also keeps the length in the
            // next line from wrapping below zero, since the sizes are unsigned.
            if (open == std::string::npos || caption.size() < open + 2) continue;
            // Compares what stands between the first "(" and the last character, so a caption such
            // as "Date(BuildDate)" matches in any letter case.
            if (platform::UpperCase(caption.substr(open + 1, caption.size() - open - 2)) != "BUILDDATE") continue;
            platform::TDateTime date = 0;
            if (platform::TryStrToDate(atom.Grid->Cells(c, atom.CurrentRow), date)) year = platform::DecodeDate(date).Year;
            break;
        }
    }
    int last = 0;
    // The database is asked once per build year. Rows of the running import may not be stored yet,
    // so a repeated query could return the same serial again.
    if (auto it = serialCache_.find(year); it != serialCache_.end()) {
        last = it->second;
    } else {
        // The serial part of the stored codes of that build year (bound values).
        auto rs = ctx.OpenRecordSet(
            "select coalesce(Max(cast(substr(BillCode, ? + ? + 1, ?) as integer)), 0) from GD_AssetCard_H "
            "where cast(substr(BillCode, ? + 1, ?) as integer) = ?",
            {platform::Variant(parts.OrgLen), platform::Variant(parts.YearLen), platform::Variant(parts.SerialLen),
             platform::Variant(parts.OrgLen), platform::Variant(parts.YearLen), platform::Variant(year)});
        // With the default parts the year is read from position 7 and the serial from position 11,
        // so 1203002021000429 yields 42. No stored code gives 0 and the first card gets serial 1.
        // The unit is not compared, so units share the serials of a year.
        if (!rs->Eof()) last = rs->Fields(0).AsInteger();
    }
    atom.Value = platform::Variant(BuildImportCode(org, year, last, parts));
    // Remembers the serial just used; BuildImportCode adds 1 itself, so the next card of that year
    // gets the following number.
    serialCache_[year] = last + 1;
    atom.Handled = true;
    e.Handled = true;
    if (atom.IsEnd) serialCache_.clear();
}

}  // namespace assets_client

#include "K8_Util_TransportData.h"
#include "platform/maintenance/bakrstr.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/data/platformtables.h"
#include "platform/local/orgunitservice.h"
#include "platform/screens/mainform.h"
#include "platform/screens/progress.h"

namespace assets_client {

// ---- backup, report and receive

void TK8DMASSERT::ExportOrImportXMZJDatas(bool doExport, bool baseOnly) {
    platform::TK8UIContext& ctx = GetK8Context();
    platform::TK8BakRstrFilter msg;
    msg.Data.Direction = doExport ? platform::bdBackup : platform::bdRestore;
    msg.Data.Switch = 1;
    msg.Data.OrgRwID = ctx.GetOrgRwID();
    for (const platform::TQELTableDef& def : platform::RegisteredTables()) {
        const bool base = def.Table->Kind == platform::tkCode;
        // Keeps the tables whose kind fits the request: code tables when baseOnly is set, the
        // others when it is not.
        if (baseOnly == base) msg.AddTblbs(def.Table->TableID, baseOnly);
    }
    // A full run passes over code tables in the loop, so the department table is added by name.
    if (!baseOnly) msg.AddTblbs(DepartmentTableID);
    DoFilterObject(msg, 0);
}

void TK8DMASSERT::TransportData() {
    using namespace assets_jobs;
    TTranDataArray report;
    // The bounds are inclusive, giving eight tables from 0x11406 to 0x1140d. The receive list
    // below uses the same range, so a table added at its end must be added in both places.
    for (uint32_t t = 0x11406; t <= 0x1140d; ++t) report.push_back({int32_t(t), tdtBusiData, true, false, {}});
    // Table 0 marks items that stand for a kind of data and not for a single table.
    report.push_back({0, tdtReportData, false, false, {}});
    for (uint32_t t : {0x10202u, 0x10203u}) report.push_back({int32_t(t), tdtBaseData, true, false, {}});
    TTranDataArray receive;
    receive.push_back({0x10227, tdtOrg, false, false, {}});
    for (uint32_t t : {0x11413u, 0x11402u, 0x11403u, 0x11405u, 0x10211u, 0x100002u, 0x100001u, 0x100003u, 0x100008u})
        receive.push_back({int32_t(t), tdtBaseData, false, false, {}});
    for (uint32_t t : {0x10215u, 0x10216u, 0x400u, 0x10a00u}) receive.push_back({int32_t(t), tdtBusiPara, false, false, {}});
    for (uint32_t t = 0x11406; t <= 0x1140d; ++t) receive.push_back({int32_t(t), tdtInfBusiData, true, false, {}});
    for (uint32_t t : {0x10202u, 0x10203u}) receive.push_back({int32_t(t), tdtInfBusiData, true, false, {}});
    receive.push_back({0, tdtReportPara, false, false, {}});
    receive.push_back({0, tdtInfRptData, false, false, {}});
    TK8TransportDataFilter msg(report, receive);
    // The screen ticks the default selection; the run takes what is ticked.
    msg.ReportItems.DefaultTypes = msg.ReportItems.ChosenTypes = {tdtReportData, tdtBusiData};
    msg.ReceiveItems.DefaultTypes = msg.ReceiveItems.ChosenTypes = {tdtInfRptData, tdtInfBusiData};
    OpenFrame(platform::omModal, 0x1263006b, &msg, 0);
}

// ---- the over-standard warning

void TK8DMASSERT::FilterDoAfterLogin(platform::TQELFilterEvent& e, platform::TK8NotifyAfterLogin&) {
    // Applies to the KLOW edition after login, and only when the stored configuration turns the
    // warning on.
    if (e.Mode != 5 || !GetK8Context().GetAppFlag("AppVer_ZCGL_KLOW")) return;
    assets_models::TK8AssetConfigCollection cfg;
    if (assets_models::GetAssetCfg(cfg) && cfg.Data.OverStandardWarn) ShowSuperScaleWarnFrame();
}

void TK8DMASSERT::ShowSuperScaleWarnFrame() {
    platform::TK8UIContext& ctx = GetK8Context();
    // Without a unit, its row or a non-blank code the procedure has no argument to work with, so
    // each of these ends the method quietly.
    if (ctx.GetOrgRwID() <= 0) return;
    auto org = ctx.OpenRecordSet("select StdCode from Sys_OrgUnit where RwID = ?", {platform::Variant(ctx.GetOrgRwID())});
    if (org->Eof()) return;
    const std::string code = org->Fields(0).AsString();
    if (platform::Trim(code).empty()) return;
    // The unit's code reaches the procedure through the quoting helper.
    auto rows = ctx.OpenRecordSet(" IF EXISTS (SELECT 1 FROM sysobjects WHERE ID = OBJECT_ID('Proc_AssetWarn')) exec "
                                  "Proc_AssetWarn " + platform::QuotedStr(code) + " else select null");
    if (!rows || rows->RecordCount() == 0) return;
    // A single NULL in one row and one column is what "select null" returns when the procedure
    // does not exist, so it counts as nothing found.
    if (rows->RecordCount() == 1 && rows->FieldCount() == 1 && rows->Fields(0).IsNull()) return;
    assets_jobs::TAssetSuperScaleWarn msg;
    msg.ShowWarn = true;
    msg.WarnRows = rows;
    OpenFrame(platform::omModal, 0x1263005f, &msg, 0);
}

// ---- cover and home desk

namespace {
constexpr int32_t OrgSituationBillType = 1487;
constexpr int32_t OrgSituationModel = 1866;
constexpr uint32_t OrgSituationModelClass = 0x12640036;
}  // namespace

// The bill type also serves as the format identifier. ShowCover passes bill 0 when no unit is
// logged in and the unit's row identifier otherwise.
void TK8DMASSERT::ShowBill(int32_t billType, int32_t billID, int32_t, uint32_t modelClassID) {
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Data.BillType = billType;
    atom.Data.FormatID = billType;
    atom.Data.ModelClassID = modelClassID;
    atom.Data.RefKind = 1;
    atom.Data.BillIDs = {billID};
    atom.Data.ShowFlag1 = true;
    atom.Data.ShowFlag2 = true;
    DoFilterObject(atom, 0);
}

std::unique_ptr<platform::TBizModel> TK8DMASSERT::GetModel(int32_t billType) {
    std::unique_ptr<platform::TBizModel> model;
    try {
        model = platform::GetBillware().CreateModelOfBill(billType, 5, this);
    } catch (const std::exception&) {
        // A failure while creating the model and an empty answer are treated alike: both end in
        // the one message below, so a caller never receives a null model.
        model.reset();
    }
    if (!model) platform::RaiseMsgToUI("无法查找到单据相应模型");
    return model;
}

bool TK8DMASSERT::GetCurOrgUnit(platform::TK8CacheItem& row) {
    auto request = platform::NewRequestFor(platform::PlatformOrgUnitServiceID, 6);
    auto& job = request.Add<platform::TBaseDataOrgUnitJob>(platform::jm_OrgUnit_Query);
    job.Data.Condition = " and T1.RwID = " + std::to_string(GetK8Context().GetOrgRwID());
    request.Execute();
    // The row is written only when the unit was found; on false the caller's row is unchanged,
    // which lets ShowCover try again with the same one.
    if (job.Count() == 0) return false;
    row.Assign(*job.Items(0));
    return true;
}

// Shows the unit's situation bill when there is no unit yet or when the unit's data fail the
// bill's check formulas. A unit that passes sees nothing, and its desk is not switched here.
void TK8DMASSERT::ShowCover() {
    platform::TK8UIContext& ctx = GetK8Context();
    const int32_t org = ctx.GetOrgRwID();
    if (org == 0) {
        ShowBill(OrgSituationBillType, 0, OrgSituationModel, OrgSituationModelClass);
        ChangeDeskFlow(0);
        return;
    }
    if (!ctx.GetAppFlag("AppMode_FilterOrg")) return;
    std::unique_ptr<platform::TBizModel> model;
    // GetModel reports a missing model in general terms; here that message is replaced by one that
    // names the situation bill.
    try {
        model = GetModel(OrgSituationBillType);
    } catch (const platform::EQELException&) {
        platform::RaiseMsgToUI("无法查找到单位情况表模型！");
    }
    platform::TK8CacheItem row(platform::TableLabelByID(platform::tbl_OrgUnit).Info());
    // A unit the organisation service does not know triggers one synchronisation and a second
    // lookup. If that fails too, an error with the unit's identifier is raised, so no bill is
    // built from an empty row.
    if (!GetCurOrgUnit(row)) {
        platform::K8Progress("首次登陆系统，需要先同步组织机构，否则系统无法正常使用！", platform::ppaOpen);
        {
            // Closes the progress display when the block ends, also when the request throws. The
            // block ends before the second lookup, so the display is gone by the time an error
            // could be shown.
            struct TDone {
                ~TDone() { platform::K8Progress("完成同步！", platform::ppaClose); }
            } done;
            auto request = platform::NewRequestFor(platform::PlatformOrgUnitServiceID);
            auto& sync = request.Add<platform::TK8UpdateSysOrgJob>(platform::jm_UpdateSysOrg_Sync);
            sync.Data.Param = 0;
            request.Execute();
        }
        if (!GetCurOrgUnit(row))
            platform::RaiseMsgToUI(fmt::format(
                "无法查找到当前指定的单位！详细信息：\r\n    当前单位在数据库中的标志是：【{}】", org));
    }
    // The formulas work on the model, so the unit's data must be in its master row before they
    // run.
    if (platform::TK8CacheItem* head = model->GetMasterCacheItem()) head->Assign(row);
    // The unit's situation is checked by the bill's check formulas; an
    // incomplete one is shown for completion.
    if (!platform::ExecuteFormular(*model, model->GetMasterCtrlColumnSets().TableID(), 61, 1)) {
        ShowBill(OrgSituationBillType, org, OrgSituationModel, OrgSituationModelClass);
        ChangeDeskFlow(0);
    }
}

// Kind 0 is resolved through the unit's ZiCGLBFID field. A missing field, or a value other than 1
// and 2, leaves the current desk as it is.
void TK8DMASSERT::ChangeDeskFlow(int kind) {
    if (kind == 0) {
        const auto& org = GetK8Context().GetOrgItem();
        // The const is cast away for the FindField call; the field is only read.
        auto flow = const_cast<platform::TK8CacheItem&>(org).FindField("ZiCGLBFID");
        if (flow.Item()) kind = flow.AsInteger();
    }
    if (kind == 1) platform::ShowConsoleDesk("首页(行政)");
    else if (kind == 2) platform::ShowConsoleDesk("首页(事业)");
}

}  // namespace assets_client

namespace assets_client {
void TK8DMASSERT::FilterDoOrgNotifyFlowChange(platform::TQELFilterEvent& e, assets_jobs::TK8OrgNotifyFlowChangeFilter& msg) {
    // A FlowID of 0 falls back to the unit's own setting, as in ShowCover.
    if (e.Mode == 0) ChangeDeskFlow(msg.FlowID);
}
}  // namespace assets_client
