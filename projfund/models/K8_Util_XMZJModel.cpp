#include "K8_Util_XMZJModel.h"

#include <fmt/format.h>

#include "K8_Util_XMZJ_Filter.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/screens/msgbox.h"

namespace projfund_models {

using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using platform::TK8CtrlColumnSets;
using platform::TQELPrmtrObjFld;

namespace {

// A field of the row when the row has the column (an unbound field otherwise).
bool HasXMZJField(TQELPrmtrObjFld& f) { return f.Item() != nullptr; }

// Whether cs is the code part of its reference group and named so.
bool IsCodePartNamed(TK8CtrlColumnSet& cs, std::string_view name) {
    TK8CtrlColumnSet* code = cs.LinkGroup() ? cs.Owner().CodePart(cs.LinkGroup()) : &cs;
    return code && platform::SameText(code->FieldName(), name);
}

}  // namespace

TXMZJBusinessModel::TXMZJBusinessModel() = default;
TXMZJBusinessModel::~TXMZJBusinessModel() = default;

// ---- helpers

TQELPrmtrObjFld* TXMZJBusinessModel::FindFieldByName(TK8CtrlColumnSets& sets, std::string_view name) {
    return sets.FindField(name);
}

TK8CtrlColumnSet* TXMZJBusinessModel::FindColumnSetByName(TK8CtrlColumnSets& sets, std::string_view name) {
    const platform::TQELDBColumnLabel* column = sets.TableLabel().FindColumnLabelByName(name);
    return column ? sets.FindColumnSet(column->ColumnID()) : nullptr;
}

TK8CacheItem* TXMZJBusinessModel::FetchCacheItem(platform::TQELBase* object) {
    auto* atom = dynamic_cast<platform::TBaseDataFilterAtom*>(object);
    return atom ? atom->CacheItem() : nullptr;
}

std::string TXMZJBusinessModel::ReplaceString(const std::string& text) {
    if (text.find('[') == std::string::npos) return text;
    std::string out;
    for (char c : text) {
        if (c == '[') out += "[[]";
        else out += c;
    }
    return out;
}

platform::IQELRecordSet TXMZJBusinessModel::OpenRecordSet(const std::string& sql, bool needRecordSet) {
    platform::TK8SQLRSSmplCallInfo call;
    call.SQL = sql;
    call.NeedRecordSet = needRecordSet;
    auto sets = platform::SimpleCall(call, 0, GetDefaultSvcID(), {}, projfund_jobs::XMZJCallFlags);
    if (!call.Msg.empty()) platform::RaiseMsgToUI(call.Msg);
    return sets.empty() ? nullptr : sets.front();
}

TQELPrmtrObjFld* TXMZJBusinessModel::HeadField(std::string_view name) {
    return GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField(name) : nullptr;
}

TQELPrmtrObjFld* TXMZJBusinessModel::HeadField(int16_t columnID) {
    return GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField(columnID) : nullptr;
}

// ---- actions

void TXMZJBusinessModel::DefineActionData(platform::TActionItemDefiner& definer) {
    auto add = [&](int id, const char* caption, int image, const char* shortcut, bool visible) {
        AfterDefineAction(definer.AddItem(id, caption, image, shortcut, visible));
    };
    auto separator = [&] { AfterDefineAction(definer.AddSeparator()); };
    add(platform::baAdd, "新增", 45, "Ctrl+N", true);
    definer.RegLiquidateActionData(1);
    add(platform::baModify, "修改", 42, "Ctrl+E", true);
    add(platform::baDelete, "删除", 33, "Ctrl+D", true);
    add(xaIvstPlanSelect, "投资", 48, "Ctrl+N", false);
    add(xaProjTgtSelect, "指标", 48, "Ctrl+B", false);
    add(xaProjInvestPlanSelect, "投资计划", 48, "Ctrl+H", false);
    add(xaMoneyApplySelect, "用款申请", 48, "Ctrl+R", false);
    add(xaVlidtd, "确认", 44, "Ctrl+Q", true);
    add(xaMoneyState, "用款资料查询", 54, "Ctrl+K", false);
    add(xaMoneyReply, "金额批复", 27, "Ctrl+M", false);
    add(xaAudit, "审批", 77, "Ctrl+A", false);
    add(xaUnAudit, "反审批", 77, "Ctrl+Y", false);
    add(xaContractSelect, "主合同", 48, "Ctrl+T", false);
    add(xaPayApplySelect, "请款单", 48, "Ctrl+R", false);
    add(xaCheck, "审计", 45, "Ctrl+G", false);
    separator();
    add(platform::baSave, "保存", 13, "Ctrl+S", true);
    add(xaSave, "保存", 13, "Ctrl+S", false);
    add(xaProjInfos, "提示", 21, "Ctrl+J", false);
    add(platform::baAttachments, "附件", 20, "", true);
    definer.RegPrintActionData(2);
    separator();
    add(platform::baDeleteRow, "删行", 61, "", true);
    separator();
    add(platform::baFirst, "首张", 57, "Ctrl+F11", true);
    add(platform::baPrior, "上张", 56, "F11", true);
    add(platform::baNext, "下张", 58, "F12", true);
    add(platform::baLast, "末张", 55, "Ctrl+F12", true);
    add(platform::baLocate, "定位", 22, "Ctrl+F", true);
    add(platform::baRefresh, "刷新", 37, "F5", true);
    separator();
    add(platform::baClose, "关闭", 21, "ESC", true);
}

void TXMZJBusinessModel::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TAllFunctionBillBusinessModel::DefineObjFilter(d);
    auto bind = [this](int id, void (TXMZJBusinessModel::*handler)(platform::TQELUIActionInfo&, int)) {
        BindAction(id, [this, handler](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
            (this->*handler)(info, mode);
        });
    };
    bind(xaAcsris, &TXMZJBusinessModel::OnAcsrisExecute);
    bind(xaProjInfos, &TXMZJBusinessModel::OnProjInfosExecute);
}

void TXMZJBusinessModel::OnAcsrisExecute(platform::TQELUIActionInfo& info, int mode) {
    TQELPrmtrObjFld* id = HeadField(int16_t(platform::bcRwID));
    if (mode == 1) {
        info.Enabled = id && id->AsInteger() > 0;
    } else if (mode == 2 && id) {
        projfund_jobs::TXMZJAcsrisFilter filter;
        filter.Data.TableID = int32_t(GetMasterCtrlColumnSets().TableID());
        filter.Data.RowID = id->AsInteger();
        DoFilterObject(filter, 1);
    }
}

void TXMZJBusinessModel::OnProjInfosExecute(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        info.Enabled = true;
        return;
    }
    if (mode != 2) return;
    TQELPrmtrObjFld* code = HeadField("ProjectCode");
    if (!code) code = HeadField("ProjCode");
    if (!code) return;
    projfund_jobs::TXMZJProjInfosFilter filter;
    filter.Data.ProjectCode = code->AsString();
    DoFilterObject(filter, 1);
}

// ---- the bill

bool TXMZJBusinessModel::BeforeSave() {
    if (HasDetailLayout() && MustCheckDtl() && BillDataObj().DetailCount() == 0) {
        platform::K8MsgHint(MsgEmptyDetail);
        return false;
    }
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return true;
    if (!ItemProjects && HasDetailLayout()) {
        TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
        const int current = details.CurrentIndex();
        static constexpr std::pair<const char*, const char*> kPairs[] = {
            {"IProjectID", "ProjectID"}, {"IProjectCode", "ProjectCode"}, {"IProjectName", "ProjectName"}};
        for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
            TK8CacheItem& row = BillDataObj().DetailItem(i);
            details.SetIndexSilently(i);
            for (const auto& [item, master] : kPairs) {
                TQELPrmtrObjFld to = row.FindField(item);
                TQELPrmtrObjFld from = head->FindField(master);
                if (HasXMZJField(to) && HasXMZJField(from)) to.SetAsVariant(from.AsVariant());
            }
        }
        details.SetIndexSilently(current);
    }
    TQELPrmtrObjFld year = head->FindFieldByColumnID(platform::bcYear);
    TQELPrmtrObjFld date = head->FindFieldByColumnID(platform::bcBillDate);
    if (HasXMZJField(year) && HasXMZJField(date) && !date.IsNull())
        year.SetAsInteger(platform::YearOf(date.AsDateTime()));
    return true;
}

void TXMZJBusinessModel::AfterAdd() {
    TK8CacheItem* head = GetMasterCacheItem();
    if (head && GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA)) {
        TQELPrmtrObjFld org = head->FindField("OrgID");
        if (HasXMZJField(org)) {
            const int32_t orgID = GetK8Context().GetOrgRwID();
            org.SetAsInteger(orgID);
            auto rs = OpenRecordSet(fmt::format(" select RwID, StdCode, StdName from sys_OrgUnit where RwID = {} ", orgID));
            if (rs && !rs->Eof()) {
                if (TQELPrmtrObjFld f = head->FindField("OrgCode"); HasXMZJField(f)) f.SetAsString(rs->Fields(1).AsString());
                if (TQELPrmtrObjFld f = head->FindField("OrgName"); HasXMZJField(f)) f.SetAsString(rs->Fields(2).AsString());
            }
            RefreshDataObj(GetMasterCtrlColumnSets().TableID());
        }
    }
    if (HasDetailLayout()) RefreshDataObj(GetDetailCtrlColumnSets().TableID());
    TAllFunctionBillBusinessModel::AfterAdd();
}

void TXMZJBusinessModel::AfterPaste() {
    TAllFunctionBillBusinessModel::AfterPaste();
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    if (TQELPrmtrObjFld f = head->FindField("ConfirmFlag"); HasXMZJField(f)) f.SetAsBoolean(false);
    if (TQELPrmtrObjFld f = head->FindField("Confirmer"); HasXMZJField(f)) f.SetAsString("");
    if (TQELPrmtrObjFld f = head->FindField("ConfirmDate"); HasXMZJField(f)) f.SetAsVariant(platform::Variant());
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
}

bool TXMZJBusinessModel::CheckIsCanModify() {
    TQELPrmtrObjFld* flag = HeadField("ConfirmFlag");
    return !(flag && flag->AsBoolean());
}

bool TXMZJBusinessModel::CheckIsCanDelete() {
    TQELPrmtrObjFld* flag = HeadField("ConfirmFlag");
    return !(flag && flag->AsBoolean());
}

void TXMZJBusinessModel::AfterBillAcsris(int count) {
    TAllFunctionBillBusinessModel::AfterBillAcsris(count);
    TQELPrmtrObjFld* flag = HeadField("AcrisFlag");
    TQELPrmtrObjFld* id = HeadField(int16_t(platform::bcRwID));
    if (!flag || !id) return;
    const bool has = count > 0;
    if (flag->AsBoolean() == has) return;
    flag->SetAsBoolean(has);
    const platform::TQELDBTableLabel& label = GetMasterCtrlColumnSets().TableLabel();
    const platform::TQELDBColumnLabel* key = label.FindColumnLabel(int16_t(platform::bcRwID));
    GetK8Context().ExecuteSQL(fmt::format("update {} set {}={} where {} = {}", label.TableName(), "AcrisFlag",
                                          has ? 1 : 0, key ? key->Name() : "RwID", id->AsInteger()));
}

// ---- project fields

void TXMZJBusinessModel::FillProjectInfos(TK8CacheItem* row) {
    if (!row || row->GetValuesZero()) return;
    const uint8_t state = GetBillState();
    if (state != platform::bsNew && state != platform::bsEditing) return;
    TK8CacheItem* head = GetMasterCacheItem();
    if (!head || !HasDetailLayout()) return;
    TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (int i = 0; i < BillDataObj().DetailCount(); ++i)
        if (&BillDataObj().DetailItem(i) == row) details.SetIndexSilently(i);
    TQELPrmtrObjFld hID = head->FindField("ProjectID"), hCode = head->FindField("ProjectCode"),
                    hName = head->FindField("ProjectName");
    TQELPrmtrObjFld iID = row->FindField("IProjectID"), iCode = row->FindField("IProjectCode"),
                    iName = row->FindField("IProjectName");
    if (!HasXMZJField(hID) || !HasXMZJField(hCode) || !HasXMZJField(hName) || !HasXMZJField(iID) ||
        !HasXMZJField(iCode) || !HasXMZJField(iName))
        return;
    const std::string headCode = hCode.AsString(), rowCode = iCode.AsString();
    const bool rowSet = iID.AsInteger() != 0 && !rowCode.empty() && !iName.AsString().empty();
    const bool under = rowCode.starts_with(headCode);
    const bool renamed = rowCode == headCode && iName.AsString() != hName.AsString();
    if (!(rowSet && under && !renamed)) {
        iID.SetAsInteger(0);
        iID.SetAsInteger(hID.AsInteger());
        iCode.SetAsString("");
        iName.SetAsString("");
        iCode.SetAsString(headCode);
        iName.SetAsString(hName.AsString());
    }
    details.Refresh();
}

void TXMZJBusinessModel::MasterProjectInfosChanged() {
    if (!HasDetailLayout()) return;
    TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    const int current = details.CurrentIndex();
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) FillProjectInfos(&BillDataObj().DetailItem(i));
    details.SetIndexSilently(current);
}

void TXMZJBusinessModel::CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) {
    TAllFunctionBillBusinessModel::CCSValueChangeEvent(table, cs);
    if (Reinited() || !ItemProjects) return;
    if (&cs.Owner() == &GetMasterCtrlColumnSets()) {
        if (IsCodePartNamed(cs, "ProjectCode") && cs.ColumnID() == cs.Owner().CodePart(cs.LinkGroup())->ColumnID())
            MasterProjectInfosChanged();
    } else if (HasDetailLayout() && &cs.Owner() == &GetDetailCtrlColumnSets()) {
        if (!(cs.LinkGroup() && IsCodePartNamed(cs, "IProjectCode")) && !platform::SameText(cs.FieldName(), "IProjectCode"))
            FillProjectInfos(GetDetailCtrlColumnSets().CurrentItem());
    }
}

void TXMZJBusinessModel::CCSDataIndexChangeEvent(uint32_t table, TK8CtrlColumnSets& sets, int index) {
    TAllFunctionBillBusinessModel::CCSDataIndexChangeEvent(table, sets, index);
    if (!ItemProjects || !HasDetailLayout() || table != GetDetailCtrlColumnSets().TableID()) return;
    FillProjectInfos(GetDetailCtrlColumnSets().CurrentItem());
}

void TXMZJBusinessModel::CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom,
                                               bool& accept) {
    TAllFunctionBillBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table == GetMasterCtrlColumnSets().TableID() && IsCodePartNamed(cs, "ProjectCode"))
        atom.Data.Options |= platform::boShowAllCodes;
}

std::string TXMZJBusinessModel::JoinedProjectName(const std::string& code) {
    // The code goes in quoted: a quote in it stays part of the code.
    auto rs = OpenRecordSet("select * from jc_Project where " + platform::QuotedStr(code) +
                            " like StdCode+'%' order by prntcode");
    std::string joined;
    if (!rs) return joined;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        if (!joined.empty()) joined += "-";
        joined += rs->FieldByName("StdName").AsString();
    }
    return joined;
}

void TXMZJBusinessModel::CCSValueFormatEvent(uint32_t table, TK8CtrlColumnSet& cs, int kind, std::string& text,
                                             bool& handled) {
    TAllFunctionBillBusinessModel::CCSValueFormatEvent(table, cs, kind, text, handled);
    if (table != GetMasterCtrlColumnSets().TableID() || !platform::SameText(cs.FieldName(), "ProjectName")) return;
    TK8CtrlColumnSet* code = cs.LinkGroup() ? cs.Owner().CodePart(cs.LinkGroup()) : nullptr;
    if (!code) return;
    const std::string value = code->Field().AsString();
    if (value.empty()) return;
    const std::string joined = JoinedProjectName(value);
    if (joined.empty()) return;
    text = joined;
    cs.Field().SetAsString(joined);
}

std::string TXMZJBusinessModel::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    std::string text = TAllFunctionBillBusinessModel::GetBrowseBillFilter(alias, flag, filter);
    if (!GetK8Context().GetAppFlag(projfund_jobs::AppVer_UVJJXM)) return text;
    std::string code;
    auto rs = OpenRecordSet(fmt::format(" select StdCode from Sys_OrgUnit where RwID = {}", GetK8Context().GetOrgRwID()));
    if (rs && !rs->Eof()) code = rs->Fields(0).AsString();
    text += fmt::format(" (select StdCode From Sys_OrgUnit where RwID = {}.OrgID) like {} ", alias,
                        platform::QuotedStr(code + "%"));
    return text;
}

}  // namespace projfund_models

K8_REGISTER_BILLMODELS(projfund_models::TXMZJBusinessModel);
