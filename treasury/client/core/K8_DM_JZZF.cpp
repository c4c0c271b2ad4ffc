/*
 * Answers the shared questions of the treasury screens and opens their frames, through handlers
 * that DefineObjFilter binds to this module. The console collects the menu table in Mode 3; a
 * chosen entry comes back in Mode 5 as a notice, and its frame is opened by class identifier. The
 * current batch is read from the database on each request, while the login unit and its direct
 * children are kept in members and read again for another login unit. The question and dialog
 * handlers act in Mode 1 and leave the atom alone in other modes.
 */
#include "K8_DM_JZZF.h"

#include "platform/core/setuphint.h"

#include <cstdlib>

#include "platform/core/errors.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "K8_job_JZZF.h"

namespace treasury_client {

using platform::TQELFilterEvent;

namespace {

// The module's screens in the console's menu, group by group: the
// console's notice of an entry comes back to the data module, which opens
// the entry's frame in the entry's open mode.
struct TJZZFMenuEntry {
    const char* Group;
    const char* Caption;
    // Has to match the identifier under which the frame is registered. It travels to the console
    // as a signed 32-bit number and is cast back to a ClassID when the notice arrives.
    platform::ClassID Frame;
    uint8_t OpenMode;
};

constexpr TJZZFMenuEntry kJZZFMenu[] = {
    {"用款计划", "用款计划编辑", 0x13220015, platform::omNonModal},
    {"用款计划", "用款计划审核", 0x13220016, platform::omNonModal},
    {"用款计划", "用款计划代编", 0x13220005, platform::omNonModal},
    {"用款计划", "计划审核汇总", 0x13220009, platform::omNonModal},
    {"用款计划", "汇总计划审核", 0x13220011, platform::omNonModal},
    {"用款计划", "计划汇总驳回", 0x13220017, platform::omNonModal},
    {"用款计划", "计划核定上报", 0x13220010, platform::omNonModal},
    {"用款计划", "未上报查询", 0x13220013, platform::omNonModal},
    {"直接支付", "直接支付申请", 0x13220087, platform::omNonModal},
    {"直接支付", "直接支付审核", 0x13220088, platform::omNonModal},
    {"直接支付", "直接支付汇总", 0x13220093, platform::omNonModal},
    {"直接支付", "银行回单", 0x13220096, platform::omNonModal},
    {"直接支付", "财政对账", 0x13220022, platform::omNonModal},
    {"直接支付", "财政结余", 0x13220026, platform::omNonModal},
    {"直接支付", "授权明细导入", 0x1322009c, platform::omModal},
    {"直接支付", "直接支付导入", 0x1322009d, platform::omModal},
    {"直接支付", "财政对账导入", 0x13220090, platform::omModal},
    {"直接支付", "自有资金年结", 0x13220102, platform::omModal},
    {"部门预算", "预算录入", 0x13220041, platform::omNonModal},
    {"部门预算", "预算汇总", 0x13220046, platform::omNonModal},
    {"部门预算", "结余录入", 0x13220076, platform::omNonModal},
    {"部门预算", "结余汇总", 0x13220078, platform::omNonModal},
    {"部门预算", "结余审核", 0x1322010f, platform::omNonModal},
    {"部门预算", "批次结转", 0x13220067, platform::omNonModal},
    {"部门预算", "最终预算数查询", 0x13220052, platform::omNonModal},
    {"系统功能", "系统配置", 0x13220035, platform::omModal},
    {"系统功能", "数据同步", 0x13220001, platform::omNonModal},
};

void RegisterJZZFMenu(platform::TQELUINvgtRegFilterAtom& atom, platform::TQELFilterParticipant* owner) {
    platform::TQELUINvgtInfoRec rec;
    int16_t order = 0;
    for (const TJZZFMenuEntry& entry : kJZZFMenu) {
        rec.Group = entry.Group;
        rec.Caption = entry.Caption;
        rec.OpenMode = entry.OpenMode;
        rec.FrameClassID = static_cast<int32_t>(entry.Frame);
        // The counter runs on across the groups: 用款计划 takes 1 to 8, so the first 直接支付 entry gets
        // 9. A row inserted in the table therefore shifts the order of the entries after it.
        rec.Order = ++order;
        rec.ServiceID = treasury_jobs::JZZFServiceID;
        // The owner passed here is what FilterAffairFromMainConsole compares with atom.Owner to
        // tell this module's entries from those of other modules.
        atom.RegNvgtInfo(rec, owner, 1);
    }
}

}  // namespace

// The defined filters hold a pointer to this module, so they are withdrawn while its members still
// exist.
TJZZFDataModule::~TJZZFDataModule() { UnregisterObjFilter(); }

void TJZZFDataModule::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TJZZFDataModule::FilterAffairFromMainConsole);
    d.Define<platform::TQELUINvgtRegFilterAtom>(
        [this](TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom) {
            if (e.Mode == 3) RegisterJZZFMenu(atom, this);
        });
    d.Define(this, &TJZZFDataModule::FilterYSPCInfoFilter);
    d.Define(this, &TJZZFDataModule::FilterOrgInfoFilter);
    d.Define(this, &TJZZFDataModule::FilterChildOrgInfoFilter);
    d.Define(this, &TJZZFDataModule::FilterSelectRowBaseFilter);
    d.Define(this, &TJZZFDataModule::FilterFieldSortBaseFilter);
    d.Define(this, &TJZZFDataModule::FilterFWHFCondiFilter);
}

void TJZZFDataModule::FilterAffairFromMainConsole(TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (e.Mode != 5) return;
    using Atom = platform::TQELUINvgtNotifyFilterAtom;
    // For base data the notice's ClassID carries a table identifier, not a frame class. The
    // request is passed on as a maintenance atom, and no frame is opened here.
    if (atom.Kind == Atom::nkBaseData) {
        if (atom.RequestCode != Atom::rcBaseDataMaintain) return;
        platform::TBaseDataMaintainAtom maintain;
        maintain.Data.TableID = static_cast<uint32_t>(atom.ClassID);
        DoFilterObject(maintain, 1, 0);
        return;
    }
    if (atom.Owner != this) return;  // another module's entry
    GetUIMgr().OpenFrame(this, atom.OpenMode, static_cast<platform::ClassID>(atom.ClassID), nullptr, e.Flag);
    e.Result = true;
    e.Handled = true;
}

// Both forms are limited to one row, so the caller sees a count of 0 or 1. Any type other than SQL
// Server gets the Oracle form with ROWNUM. The left joins keep the batch row when yspcid or
// fwhfpcid has no match in jc_yspc; the names and codes are then null.
std::string TJZZFDataModule::BatchSql(int sqlType) {
    const std::string body =
        "    pc.ysnd, pc.yspcid,  ys.stdname yspcname,   ys.stdcode yspccode,   pc.sbpcid,      pc.pcqr,\r\n"
        "    pc.zjnd, pc.fwhfpcid,fw.stdname fwhfpcname, fw.stdcode fwhfpccode, pc.fwhftzcount, pc.tzcount, "
        "pc.tzqr,pc.jynd,pc.jyqr \r\n"
        "From JC_DQYSPC pc \r\n"
        "    left join jc_yspc ys on ys.rwid = pc.yspcid\r\n"
        "    left join jc_yspc fw on fw.rwid = pc.fwhfpcid ";
    if (sqlType == platform::stSQLServer) return "Select Top 1 \r\n" + body;
    return "Select \r\n" + body + "\r\nWhere  ROWNUM = 1";
}

int32_t TJZZFDataModule::AdjustmentCount(int32_t ysnd, int32_t zjnd, const std::string& batchName, bool confirmed,
                                         int32_t tzCount) {
    // With tzCount 3, budget year 2024 and fund year 2023 give 3 whatever the batch. With both
    // years 2024 the result is 3 only for a confirmed "二下", otherwise 0. A fund year later than
    // the budget year gives 0.
    const bool open = (zjnd == ysnd && batchName == "二下" && confirmed) || ysnd == zjnd + 1;
    return open && tzCount > 0 ? tzCount : 0;
}

void TJZZFDataModule::FilterYSPCInfoFilter(TQELFilterEvent& e, platform::TYSPCInfoFilter& atom) {
    if (e.Mode != 1) return;
    auto& ctx = GetK8Context();
    auto rs = ctx.OpenRecordSet(BatchSql(ctx.GetSqlType()));
    if (rs->RecordCount() != 1) {
        // A fresh database lacks the current batch: the command that installs it is named.
        const std::string hint = platform::SetupHint("JC_DQYSPC");
        platform::RaiseMsgToUI(hint.empty() ? "获取预算批次信息时出错" : "获取预算批次信息时出错：没有当前预算批次。" + hint);
    }
    if (rs->FieldByName("YSND").IsNull()) {
        // A fresh database's current batch has no year yet: it is the year
        // of the login that first uses it (funds of that year, balances of
        // the year before), so that the budget, the plans and the payments
        // of a person's first year all meet in one year.
        const int32_t year = ctx.GetCurrYear();
        // A first login in 2024 stores YSND 2024, ZJND 2024 and JYND 2023; a ZJND or JYND already
        // present is kept. The where clause leaves a row alone if another client has filled its
        // year since the query above.
        ctx.ExecuteSQL("update JC_DQYSPC set YSND = ?, ZJND = case when ZJND is null then ? else ZJND end, "
                       "JYND = case when JYND is null then ? else JYND end where YSND is null",
                       {platform::Variant(year), platform::Variant(year), platform::Variant(year - 1)});
        // The record set read before the update still holds the null year, so the row is read
        // again. This also picks up values another client stored first.
        rs = ctx.OpenRecordSet(BatchSql(ctx.GetSqlType()));
        if (rs->RecordCount() != 1) platform::RaiseMsgToUI("获取预算批次信息时出错");
    }
    atom.Data.YSND = rs->FieldByName("YSND").AsInteger();
    atom.Data.YSPCID = rs->FieldByName("YSPCID").AsInteger();
    atom.Data.YSPCName = rs->FieldByName("yspcname").AsString();
    atom.Data.YSPCCode = rs->FieldByName("yspccode").AsString();
    atom.Data.SBPCID = rs->FieldByName("SBPCID").AsInteger();
    atom.Data.PCQR = rs->FieldByName("PCQR").AsBoolean();
    atom.Data.JYND = rs->FieldByName("jynd").AsInteger();
    atom.Data.JYQR = rs->FieldByName("JYQR").AsBoolean();
    atom.Data.ZJND = rs->FieldByName("ZJND").AsInteger();
    atom.Data.TZQR = rs->FieldByName("TZQR").AsBoolean();
    // Works on the years, batch name and confirmation already copied into the atom, so it has to
    // come after those assignments. The row's own TZCount reaches the caller only while adjustment
    // is open.
    atom.Data.TZCount = AdjustmentCount(atom.Data.YSND, atom.Data.ZJND, atom.Data.YSPCName, atom.Data.PCQR,
                                   rs->FieldByName("TZCount").AsInteger());
    e.Handled = true;
}

void TJZZFDataModule::FilterOrgInfoFilter(TQELFilterEvent& e, treasury_jobs::TOrgInfoFilter& atom) {
    if (e.Mode != 1) return;
    // Read once per login unit: a login as another unit reads it again.
    if (!orgInfo_ || orgInfo_->OrgID != GetK8Context().GetOrgRwID()) {
        auto& ctx = GetK8Context();
        const int32_t id = ctx.GetOrgRwID();
        auto* row = ctx.LookUpBaseData(platform::tbl_OrgUnit, platform::orgRwID, platform::Variant(id));
        // This call has to leave by an exception, since row is dereferenced right below. The kept
        // orgInfo_ is then unchanged, and the next request tries the lookup again.
        if (!row) platform::RaiseMsgToUI("获取组织机构信息时出错");
        auto info = std::make_unique<treasury_jobs::TOrgInfoFilter>();
        info->OrgID = id;
        info->OrgName = row->FieldByColumnID(platform::orgStdName).AsString();
        info->OrgCode = row->FieldByColumnID(platform::orgStdCode).AsString();
        info->OrgLevel = row->FieldByColumnID(platform::orgLevel).AsInteger();
        // The sign of the level marks a detail unit and its absolute value the depth: -3 is a
        // detail unit at depth 3. A unit with level -1 counts as detail but not as top, because
        // the next test asks for exactly 1.
        info->IsDetailOrg = info->OrgLevel < 0;
        info->IsTopOrg = info->OrgLevel == 1;
        orgInfo_ = std::move(info);
    }
    atom.Assign(*orgInfo_);
    e.Handled = true;
}

void TJZZFDataModule::FilterChildOrgInfoFilter(TQELFilterEvent& e, treasury_jobs::TChildOrgInfoFilter& atom) {
    if (e.Mode != 1) return;
    if (!childOrgInfo_ || childOrgOf_ != GetK8Context().GetOrgRwID()) {
        auto children = std::make_unique<treasury_jobs::TChildOrgInfoFilter>();
        childOrgOf_ = GetK8Context().GetOrgRwID();
        try {
            auto& ctx = GetK8Context();
            const int32_t id = ctx.GetOrgRwID();
            auto* org = ctx.LookUpBaseData(platform::tbl_OrgUnit, platform::orgRwID, platform::Variant(id));
            if (!org) platform::RaiseMsgToUI("获取下级单位信息时出错");
            const int level = std::abs(org->FieldByColumnID(platform::orgLevel).AsInteger());
            // Only the next depth is taken from the units below. For a login unit at level 2,
            // units at 3 and -3 are added, while those at 4 or -4 are skipped; the absolute value
            // is what lets detail units in.
            for (auto* unit : ctx.GetOrgUnitsBelow(id))
                if (std::abs(unit->FieldByColumnID(platform::orgLevel).AsInteger()) == level + 1)
                    children->AddChildOrg(unit->FieldByColumnID(platform::orgRwID).AsInteger());
        } catch (const platform::EQELException&) {
            platform::RaiseMsgToUI("获取下级单位信息时出错");
        }
        childOrgInfo_ = std::move(children);
    }
    atom.Assign(*childOrgInfo_);
    e.Handled = true;
}

void TJZZFDataModule::FilterSelectRowBaseFilter(TQELFilterEvent& e, treasury_jobs::TSelectRowBaseFilter& atom) {
    if (e.Mode != 1) return;
    GetUIMgr().OpenFrame(this, platform::omModal, SelectRowFrameID, &atom);
}

// The dialog receives the caller's own atom by pointer. The sort frame keeps that pointer and
// writes the chosen order into it, so the atom has to stay alive until the dialog closes.
void TJZZFDataModule::FilterFieldSortBaseFilter(TQELFilterEvent& e, TFieldSortBaseFilter& atom) {
    if (e.Mode != 1) return;
    GetUIMgr().OpenFrame(this, platform::omModal, FieldSortFrameID, &atom);
}

void TJZZFDataModule::FilterFWHFCondiFilter(TQELFilterEvent& e, TFWHFCondiFilter& atom) {
    if (e.Mode != 1) return;
    GetUIMgr().OpenFrame(this, platform::omNonModal, FWHFFrameID, &atom);
}

K8_REGISTER_DATAMODULES(TJZZFDataModule);

}  // namespace treasury_client
