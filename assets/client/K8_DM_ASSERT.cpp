/*
 * Supplies the console with the asset menu and acts on the entry a user picks. A constant table is
 * filtered by edition flags into navigation records; FilterNvgtReg registers them together with
 * the stored card-tab entries, and a picked entry comes back through FilterNvgtNotify to
 * NvgtExecute, which decides by right identifier first and by frame class second. The same object
 * answers messages about card selection, bill selection and data rights, either by opening a frame
 * or by asking the asset service without a dialog. DefineObjFilter binds the handlers, and the
 * messages of new-bill windows and card tabs stay in keptMessages_ until the module is destroyed.
 */
#include "K8_DM_ASSERT.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "K8_ASSET_ModelRules.h"
#include "K8_TBLB_ASSET.h"
#include "K8_Util_ASSERT_GRTVchr.h"
#include "K8_Util_ASSERT_Interface.h"
#include "K8_Util_ASSERT_Tabs.h"
#include "K8_Util_ASSERT_UI.h"
#include "exchange/K8_Util_BillAuditProc.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

using platform::TQELFilterEvent;
using platform::TQELUINvgtInfoRec;

namespace {

constexpr int kUnset = INT_MIN;  // a field the row leaves as the previous row had it

// Conditions on single rows, evaluated by CondHolds. Whole groups are dropped earlier, by
// GroupPresent.
enum TEntryCond : uint8_t { ecAlways, ecZCGL, ecWUFOrRAHM, ecKLOWOrKVD };

// One menu row. A field set to kUnset takes its value from the last present row of the same group,
// so inserting, moving or hiding a row can change the rows below it. For instance 离线审批 has no
// Param of its own: it carries 0x12640031 from 处置收益 in the ZCGL edition and 0x12640016 from 工作量录入
// otherwise.
struct TMenuRow {
    const char* Group;
    const char* Caption;
    int OpenMode;
    int FrameClassID;
    int Param;
    int SubGroup;
    int RightID;
    TEntryCond Cond;
    bool CondAfterStep;  // the order number is used up even when absent
};

constexpr int kBill = 0;  // frame class field of an entry that opens a bill

// The menu in registration order. Groups 资产管理 and 系统功能 belong to the
// asset-management edition.
constexpr TMenuRow kMenu[] = {
    {"基础数据维护", "资产类别", 4, 0x11400, kUnset, 0, 0x2110, ecAlways, false},
    {"基础数据维护", "存放地点", 4, 0x11401, kUnset, 0, 0x2115, ecAlways, false},
    {"基础数据维护", "资产来源", 4, 0x11402, kUnset, 0, 0x2120, ecAlways, false},
    {"基础数据维护", "减少方式", 4, 0x11403, kUnset, 0, 0x2125, ecAlways, false},
    {"基础数据维护", "附属设备", 4, 0x11404, kUnset, 0, 0x2130, ecAlways, false},
    {"基础数据维护", "变动指标", 4, 0x11405, kUnset, 0, 0x2135, ecAlways, false},
    {"基础数据维护", "资产目录", 4, 0x11413, kUnset, 0, 0x2140, ecAlways, false},
    {"日常业务", "卡片建立", kUnset, kBill, 0x12640011, 0, 0x2210, ecAlways, false},
    {"日常业务", "资产变动", kUnset, kBill, 0x12640012, 0, 0x2220, ecAlways, false},
    {"日常业务", "批量变动", kUnset, kBill, 0x12640026, 0, 0x2226, ecAlways, false},
    {"日常业务", "资产减少", kUnset, kBill, 0x12640013, 0, 0x2230, ecAlways, false},
    {"日常业务", "计提折旧", kUnset, kBill, 0x12640014, 0, 0x2240, ecAlways, false},
    {"日常业务", "卡片拆分", kUnset, kBill, 0x12640015, 0, 0x2250, ecAlways, false},
    {"日常业务", "工作量录入", kUnset, kBill, 0x12640016, 0, 0x2260, ecAlways, false},
    {"日常业务", "折旧预测", 4, 0x12630032, kUnset, 1, 0x2290, ecAlways, false},
    {"日常业务", "财务对账", 1, 0x12630028, kUnset, 1, 0x2247, ecAlways, false},
    {"日常业务", "固定资产导入", 1, 0x1192060d, 0x11406, 2, 0x2903, ecZCGL, true},
    {"日常业务", "使用收益", kUnset, kBill, 0x12640030, 0, 0x229a, ecZCGL, false},
    {"日常业务", "处置收益", kUnset, kBill, 0x12640031, 0, 0x229c, ecZCGL, false},
    {"日常业务", "离线审批", 4, 0x1263004a, kUnset, 0, 0, ecAlways, false},
    {"资产管理", "卡片信息总界面", 4, 0x12630041, 0, 0, 0, ecAlways, false},
    {"资产管理", "设备更换", kUnset, kBill, 0x12640017, 1, 0x2270, ecAlways, false},
    {"资产管理", "暂估调整", kUnset, kBill, 0x1264001c, 1, 0x2280, ecAlways, false},
    {"资产管理", "资产评估", kUnset, kBill, 0x12640020, 1, 0x2288, ecAlways, false},
    {"资产管理", "计提减值准备", kUnset, kBill, 0x1264001f, 1, 0x2286, ecAlways, false},
    {"资产管理", "资产调拨", kUnset, kBill, 0x1264001b, 2, 0x2278, ecAlways, false},
    {"资产管理", "资产报废", kUnset, kBill, 0x1264001d, 2, 0x2282, ecAlways, false},
    {"资产管理", "资产转让", kUnset, kBill, 0x1264001e, 2, 0x2284, ecAlways, false},
    {"资产管理", "资产维修", kUnset, kBill, 0x12640021, 2, 0x2291, ecAlways, false},
    {"资产管理", "资产盘点", kUnset, kBill, 0x12640018, 3, 0x2272, ecAlways, false},
    {"资产管理", "资产盘盈", kUnset, kBill, 0x12640019, 3, 0x2274, ecAlways, false},
    {"资产管理", "资产盘亏", kUnset, kBill, 0x1264001a, 3, 0x2276, ecAlways, false},
    {"资产管理", "资产出租", kUnset, kBill, 0x12640023, 5, 0x2293, ecAlways, false},
    {"资产管理", "资产借出", kUnset, kBill, 0x12640024, 5, 0x2295, ecAlways, false},
    {"资产管理", "资产投资", kUnset, kBill, 0x12640025, 5, 0x2297, ecAlways, false},
    {"单据管理", "单据管理", 4, 0x12630014, kUnset, kUnset, 0x2310, ecAlways, false},
    {"单据管理", "批量删除", 4, 0x12630014, kUnset, kUnset, 0x2315, ecAlways, false},
    {"单据管理", "资产赋码", 4, 0x12630060, 0, kUnset, 0, ecAlways, false},
    {"单据管理", "资产导入导出", 4, 0x12630060, 1, kUnset, 0, ecAlways, false},
    {"凭证处理", "凭证模板", 4, -1, kUnset, kUnset, 0x2410, ecAlways, false},
    {"凭证处理", "生成凭证", 4, 0x12630014, kUnset, kUnset, 0x2415, ecAlways, false},
    {"资产查询", "资产查询", 4, 0x12630018, kUnset, kUnset, 0x2510, ecAlways, false},
    {"资产查询", "变动查询", 4, 0x12630020, kUnset, kUnset, 0x2530, ecAlways, false},
    {"资产查询", "工作量查询", 4, 0x12630024, kUnset, kUnset, 0x2540, ecAlways, false},
    {"资产查询", "拆分查询", 4, 0x12630026, kUnset, kUnset, 0x2545, ecAlways, false},
    {"资产查询", "资产分层查询", 4, 0x12630034, kUnset, kUnset, 0x2550, ecZCGL, false},
    {"资产查询", "资产配置查询", 4, 0x1263005a, kUnset, kUnset, 0x2550, ecZCGL, false},
    {"资产查询", "资产维修查询", 4, 0x12630037, kUnset, kUnset, 0x2555, ecZCGL, false},
    {"资产查询", "非转经资产查询", 4, 0x12630039, kUnset, kUnset, 0x2560, ecZCGL, false},
    {"资产查询", "历史状态查询", 4, 0x12630056, kUnset, kUnset, 0x2551, ecZCGL, false},
    {"资产查询", "一般查询", 4, 0x12630054, kUnset, kUnset, 0, ecWUFOrRAHM, false},
    {"账簿查询", "折旧查询", 4, 0x1263001a, kUnset, kUnset, 0x2515, ecAlways, false},
    {"账簿查询", "资产明细", 4, 0x1263001c, kUnset, kUnset, 0x2520, ecAlways, false},
    {"账簿查询", "折旧明细", 4, 0x1263001e, kUnset, kUnset, 0x2525, ecAlways, false},
    {"账簿查询", "减少查询", 4, 0x12630022, kUnset, kUnset, 0x2535, ecAlways, false},
    {"统计分析", "部门占用分析", 4, 0x1263002a, kUnset, kUnset, 0x2801, ecAlways, false},
    {"统计分析", "类别占用分析", 4, 0x1263002c, kUnset, kUnset, 0x2802, ecAlways, false},
    {"统计分析", "来源占用分析", 4, 0x1263002e, kUnset, kUnset, 0x2803, ecAlways, false},
    {"统计分析", "使用情况分析", 4, 0x12630030, kUnset, kUnset, 0x2804, ecAlways, false},
    {"统计分析", "资产汇总统计", 4, 0x12630053, kUnset, 1, 0x2805, ecAlways, false},
    {"系统功能", "接收数据", 1, kUnset, kUnset, 0, 0x2901, ecAlways, false},
    {"系统功能", "传出数据", 1, kUnset, 0, 0, 0x2902, ecAlways, false},
    {"系统功能", "传出基础数据", 1, kUnset, 1, 0, 0x2902, ecAlways, false},
    {"系统功能", "栖梧学院资产导入", 1, 0x12630049, kUnset, 0, 0, ecWUFOrRAHM, true},
    {"系统功能", "数据上报与接收", 1, 0x1263006b, kUnset, 0, 0x2904, ecAlways, false},
    {"系统功能", "导入中财信数据", 1, 0x1263005e, kUnset, 0, 1, ecKLOWOrKVD, true},
    {"系统功能", "审批协同信息配置", 4, 0x1172102c, kUnset, 0, 2, ecAlways, false},
    {"系统功能", "交换中心数据交互", 1, 0x12630062, kUnset, 0, 3, ecAlways, false},
    {"系统功能", "数据交换中心信息配置", 1, 0x12630064, kUnset, 0, 3, ecAlways, false},
    {"系统功能", "数据交换中心文件管理", 1, 0x12630066, kUnset, 0, 5, ecAlways, false},
    {"系统功能", "数据交换中心日志管理", 1, 0x12630065, kUnset, 0, 6, ecAlways, false},
    {"系统功能", "数据导入", 1, 0x12630069, kUnset, 0, 6, ecAlways, false},
};

// ecAlways reaches the default branch, and so would a new condition without a case here: its row
// would appear in all editions.
bool CondHolds(TEntryCond cond, const TAssetMenuEditions& ed) {
    switch (cond) {
    case ecZCGL: return ed.ZCGL;
    case ecWUFOrRAHM: return ed.WUF || ed.RAHM;
    case ecKLOWOrKVD: return ed.KLOW || ed.KVD;
    default: return true;
    }
}

// A group refused here is skipped before the order counter moves, so it leaves no gap in the
// numbering.
bool GroupPresent(const std::string& group, const TAssetMenuEditions& ed) {
    return ed.ZCGL || (group != "资产管理" && group != "系统功能");
}

// The rights of the 基础数据维护 rows. The list is used twice: AssetMenuEntries picks the service by it,
// and NvgtExecute treats the entry's class as a table identifier. A new row of this kind needs its
// right added here, or it would be opened as a frame.
bool IsBaseDataRight(int right) {
    return right == 0x2110 || right == 0x2115 || right == 0x2120 || right == 0x2125 || right == 0x2130 ||
           right == 0x2135 || right == 0x2140;
}

// The rights of the kMenu rows whose class is kBill. 折旧预测 (0x2290) and 财务对账 (0x2247) sit in the
// same group but name frames, so they are left out. A bill row missing from this list would reach
// OpenFrame with class 0.
bool IsBillRight(int right) {
    static constexpr int kBills[] = {0x2210, 0x2220, 0x2226, 0x2230, 0x2240, 0x2250, 0x2260, 0x2270,
                                     0x2272, 0x2274, 0x2276, 0x2278, 0x2280, 0x2282, 0x2284, 0x2286,
                                     0x2288, 0x2291, 0x2293, 0x2295, 0x2297, 0x229a, 0x229c};
    for (int b : kBills)
        if (b == right) return true;
    return false;
}

}  // namespace

TAssetMenuEditions TAssetMenuEditions::Current() {
    TAssetMenuEditions ed;
    // Without a current context the flags stay false, which gives the menu without 资产管理 and 系统功能.
    if (const platform::TK8UIContext* ctx = platform::FindCurrentUIContext()) {
        ed.ZCGL = ctx->GetAppFlag("AppVer_ZCGL");
        ed.KVD = ctx->GetAppFlag("AppVer_ZCGL_KVD");
        ed.KLOW = ctx->GetAppFlag("AppVer_ZCGL_KLOW");
        ed.RAHM = ctx->GetAppFlag("AppVer_ZCGL_RAHM");
        ed.WUF = ctx->GetAppFlag("AppVer_ZCGL_WUF");
    }
    return ed;
}

// Walks kMenu once and copies the running record into the result for each row the edition shows.
// The result depends on the flags alone, so the same editions give the same entries and orders.
std::vector<TQELUINvgtInfoRec> AssetMenuEntries(const TAssetMenuEditions& ed) {
    std::vector<TQELUINvgtInfoRec> out;
    int16_t order = 1000;
    TQELUINvgtInfoRec rec;  // one record per group, fields kept from row to row
    std::string group;
    for (const TMenuRow& row : kMenu) {
        if (!GroupPresent(row.Group, ed)) continue;
        // A new group starts from a fresh record, so nothing is inherited across groups. This
        // relies on the rows of a group standing together in kMenu; a group split in two would
        // lose its inherited values at the second part.
        if (group != row.Group) {
            group = row.Group;
            rec = TQELUINvgtInfoRec{};
        }
        const bool holds = CondHolds(row.Cond, ed);
        // Decides whether an absent row uses up a number. Outside the ZCGL edition 固定资产导入 is
        // hidden but still takes 1017, while 使用收益 and 处置收益 take none, so 离线审批 gets 1018; with ZCGL
        // it gets 1020.
        if (!holds && !row.CondAfterStep) continue;
        ++order;
        if (!holds) continue;
        rec.Group = row.Group;
        rec.Caption = row.Caption;
        // Hidden rows have already been passed over and have not touched the record, so the four
        // optional fields below come from the last row that was shown, not from the row above in
        // the table.
        if (row.OpenMode != kUnset) rec.OpenMode = uint8_t(row.OpenMode);
        if (row.FrameClassID != kUnset) rec.FrameClassID = row.FrameClassID;
        if (row.Param != kUnset) rec.Param = row.Param;
        if (row.SubGroup != kUnset) rec.SubGroup = uint8_t(row.SubGroup);
        rec.Flags = 0;
        rec.Order = order;
        // The condition covers both tests: a base-data right goes to the separate base-data
        // service only in the ZCGL edition. Other rights, and base-data rights elsewhere, go to
        // the asset service.
        rec.ServiceID = IsBaseDataRight(row.RightID) && ed.ZCGL ? AssetBaseDataServiceID : assets_jobs::AssetServiceID;
        rec.RightID = row.RightID;
        out.push_back(rec);
    }
    return out;
}

// ---- the data module

// The confirm packages of the bill list reach the module service through
// the package hand-over (stage 8) while the module is loaded.
TK8DMASSERT::TK8DMASSERT() {
    platform::InstallDpkStageService(8, SendConfirmPackage);
    platform::InstallDpkStageService(1, KeepOfflineAuditPackages);
}

TK8DMASSERT::~TK8DMASSERT() {
    // Passes empty services for the two stages the constructor filled, then withdraws the message
    // handlers, which are bound to this object and must not be called once it is gone. The
    // destructor is defined in this file because the header only declares TBaseSetupManager, and
    // its unique_ptr needs the complete type to delete it.
    platform::InstallDpkStageService(8, {});
    platform::InstallDpkStageService(1, {});
    UnregisterObjFilter();
}

void TK8DMASSERT::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8DMTemplate::DefineObjFilter(d);
    d.Define(this, &TK8DMASSERT::FilterNvgtNotify);
    d.Define(this, &TK8DMASSERT::FilterNvgtReg);
    d.Define(this, &TK8DMASSERT::FilterCRWarningFilterAtom);
    d.Define(this, &TK8DMASSERT::FilterASSERT);
    d.Define(this, &TK8DMASSERT::FilterBills);
    d.Define(this, &TK8DMASSERT::FilterXlsDataImport);
    d.Define(this, &TK8DMASSERT::FilterAthr);
    d.Define(this, &TK8DMASSERT::FilterMonthStkAB, 1);
    d.Define(this, &TK8DMASSERT::FilterGetModelsAndBills, 1);
    d.Define(this, &TK8DMASSERT::FilterGetAuditRemoInfo, 1);
    d.Define(this, &TK8DMASSERT::FilterDoAfterLogin);
    d.Define(this, &TK8DMASSERT::FilterDoAuditProc);
    d.Define(this, &TK8DMASSERT::FilterDoCardImportProc);
    d.Define(this, &TK8DMASSERT::FilterDoOrgNotifyFlowChange);
    d.Define(this, &TK8DMASSERT::FilterGetAuditParam);
    d.Define(this, &TK8DMASSERT::FilterCycleTask);
}

int TK8DMASSERT::OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg, int param) {
    // Two entries name platform screens this system does not provide (the
    // asset import and the approval-collaboration settings): the person is
    // told, nothing opens.
    static constexpr platform::ClassID kPlatformScreensNotProvided[] = {0x1192060d, 0x1172102c};
    // The notice appears only while the frame registry lacks the class; once such a screen is
    // registered it opens like any other. The answer 0 differs from the modal OK result 1, so a
    // caller waiting for OK treats it as not confirmed.
    if (std::find(std::begin(kPlatformScreensNotProvided), std::end(kPlatformScreensNotProvided), classID) !=
            std::end(kPlatformScreensNotProvided) &&
        !platform::FrameRegistry().Contains(classID)) {
        platform::ShowMessage("所选界面（" + platform::ClassIDToStr(classID) + "）在本系统中不可用。");
        return 0;
    }
    return GetUIMgr().OpenFrame(this, openMode, classID, msg, param);
}

void TK8DMASSERT::FilterNvgtNotify(TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    // Entries of other modules pass through here as well; they stay unhandled so that their owner
    // can act on them.
    if (e.Mode != 5 || atom.Owner != this) return;
    NvgtExecute(atom);
    e.Handled = true;
}

void TK8DMASSERT::FilterNvgtReg(TQELFilterEvent&, platform::TQELUINvgtRegFilterAtom& atom) {
    const TAssetMenuEditions ed = TAssetMenuEditions::Current();
    // The card-tab entries follow 统计分析, before 系统功能.
    bool tabsDone = false;
    for (const TQELUINvgtInfoRec& rec : AssetMenuEntries(ed)) {
        if (!tabsDone && rec.Group == "系统功能") {
            RegisterCardTabEntries(atom);
            tabsDone = true;
        }
        atom.RegNvgtInfo(rec, this, 1);
    }
    // Outside the ZCGL edition there is no 系统功能 group to trigger the insertion in the loop, so the
    // card-tab entries are added after the last fixed entry.
    if (!tabsDone) RegisterCardTabEntries(atom);
    // In the KVD edition building the menu is also the moment the cover appears, provided the
    // stored configuration can be read and asks for it. The user name is compared in upper case,
    // so any spelling of admin skips the cover.
    if (ed.KVD && platform::UpperCase(GetK8Context().GetCurrUser()) != "ADMIN") {
        assets_models::TK8AssetConfigCollection cfg;
        if (assets_models::GetAssetCfg(cfg) && cfg.Data.ShowCover) ShowCover();
    }
}

// Turns the stored tab definitions into entries for one shared frame. TypeID travels as Param, and
// NvgtExecute copies it back into the tab filter, which is how the frame learns which tab was
// picked.
void TK8DMASSERT::RegisterCardTabEntries(platform::TQELUINvgtRegFilterAtom& atom) {
    platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    if (!ctx) return;
    TK8TabOperator op(ctx);
    op.Load();
    TQELUINvgtInfoRec rec;
    for (int i = 0; i < op.GetCount(); ++i) {
        const TTabsData& t = op.TabTypes().GetTabTypes(i).Data;
        if (!t.IsReg) continue;
        rec.Group = t.PName;
        rec.Caption = t.PGNName;
        rec.OpenMode = 4;
        rec.FrameClassID = int32_t(AssetCardTabsFrameID);
        rec.Param = t.TypeID;
        rec.SubGroup = uint8_t(t.PGroup);
        // The order comes from the definition, not from the counter of AssetMenuEntries. It must
        // fit 16 bits, and PGroup above must fit 0 to 255.
        rec.Order = int16_t(t.PIndex);
        rec.ServiceID = assets_jobs::AssetServiceID;
        // With right 0 the entry matches none of the right-based branches of NvgtExecute and is
        // dispatched by its frame class.
        rec.RightID = 0;
        atom.RegNvgtInfo(rec, this, 1);
    }
}

void TK8DMASSERT::FilterCRWarningFilterAtom(TQELFilterEvent& e, platform::TK8SvcChangedNotifyFA& atom) {
    if (e.Mode == 5 && atom.ConcernsContext(GetK8Context())) e.Result = true;
}

// The order of the tests matters: base-data and bill rights are recognised before the switch, and
// the frame class counts only for what is left. The owner is tested again because this method is
// public and can be called without FilterNvgtNotify.
void TK8DMASSERT::NvgtExecute(platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (atom.Owner != this) return;
    const int right = atom.RightID;
    if (IsBaseDataRight(right)) {
        platform::TBaseDataMaintainAtom maintain;
        // For these entries ClassID holds the table identifier, such as 0x11400 for 资产类别, and is
        // not a frame.
        maintain.Data.TableID = uint32_t(atom.ClassID);
        DoFilterObject(maintain, 1);
        return;
    }
    if (IsBillRight(right)) {
        // A new bill of the entry's model, in the platform's bill window
        // (which hands the reference to the bill designer and keeps it).
        auto ref = std::make_unique<platform::TBillReferenceFilterAtom>();
        ref->Owner = this;
        ref->Data.RefKind = 255;
        // ClassID tells what Param means: 0 makes it a model class, 1 a bill type. 卡片建立 has
        // ClassID 0 and Param 0x12640011, so a bill of that model class is opened.
        if (atom.ClassID == 0)
            ref->Data.ModelClassID = uint32_t(atom.Param);
        else if (atom.ClassID == 1)
            ref->Data.BillType = atom.Param;
        OpenFrame(platform::omNonModal, platform::TBillViewFrame::K8ClassID, ref.get(), 0);
        // The window is non-modal and outlives this call, so ownership moves to the module. Moving
        // the unique_ptr leaves the object at the same address, and the pointer already handed to
        // the frame stays valid.
        keptMessages_.push_back(std::move(ref));
        return;
    }
    switch (right) {
    case 0x2246: MonthEnd(); return;
    case 0x2310:
    case 0x2315: {
        // Both rights, and 生成凭证 below, lead to the frame 0x12630014. The kind given to the filter
        // is what tells the list whether to manage, delete or generate vouchers.
        assets_jobs::TK8AssetBillMngFilter msg(right == 0x2310 ? assets_jobs::btBillMng : assets_jobs::btBillDel);
        OpenFrame(atom.OpenMode, platform::ClassID(atom.ClassID), &msg, atom.Param);
        return;
    }
    case 0x2410:
    case 0x2415:
        if (atom.Group != "凭证处理") return;
        // The caption decides here, not the right, so a caption changed in kMenu must be changed
        // here too. 凭证模板 has class -1 and opens the voucher-template console instead of a frame.
        if (atom.Caption == "凭证模板") {
            LoginPzTemplate();
        } else if (atom.Caption == "生成凭证") {
            assets_jobs::TK8AssetBillMngFilter msg(assets_jobs::btGRTVchr);
            OpenFrame(atom.OpenMode, platform::ClassID(atom.ClassID), &msg, atom.Param);
        }
        return;
    case 0x2901: ExportOrImportXMZJDatas(false, false); return;
    // 传出数据 and 传出基础数据 share this right; their Param of 0 or 1 is the sole difference and becomes
    // baseOnly.
    case 0x2902: ExportOrImportXMZJDatas(true, atom.Param == 1); return;
    case 0x2904: TransportData(); return;
    default: break;
    }
    // What arrives here has a right without a case above: 0, the small numbers 1 to 6 of 系统功能, or
    // a query right such as 0x2510.
    const auto classID = platform::ClassID(atom.ClassID);
    if (classID == AssetCardTabsFrameID) {
        auto msg = std::make_unique<assets_jobs::TK8AssetTabsFilter>();
        msg->Data.Sender = this;
        msg->Data.NotifyType = assets_jobs::ntFilterAsset;
        msg->Data.TypeID = atom.Param;
        OpenFrame(atom.OpenMode, classID, msg.get(), atom.Param);
        // Kept for the same reason as the bill reference above: the frame goes on using the filter
        // after this call.
        keptMessages_.push_back(std::move(msg));
    } else if (classID == AssetGenrCodeFrameID) {
        assets_jobs::TAssetGenrCodeFilter msg;
        msg.CodeKind = atom.Param;
        OpenFrame(atom.OpenMode, classID, &msg, atom.Param);
    } else {
        OpenFrame(atom.OpenMode, classID, nullptr, atom.Param);
    }
}

// ---- card selection

void TK8DMASSERT::FilterASSERT(TQELFilterEvent& e, assets_jobs::TASSERTFilter& msg) {
    if (e.Mode != 1) return;
    // Set before any early return, so a selection that is refused or cancelled also counts as
    // answered.
    e.Handled = true;
    if (msg.Data.NoUI || msg.Data.ForCardEquipment) {
        FilterASSERTNoUI(msg);
        return;
    }
    auto& ctx = GetK8Context();
    // Some installations ask for a condition before the cards are listed. When the department
    // table is under data rights, a user without any granted department is turned away before that
    // dialog opens.
    if (NeedFilterCardBeforeSelCards(ctx)) {
        if (CheckTBInAuthor(ctx, int32_t(DepartmentTableID))) {
            platform::TBasDataGetDataBySelectAthrztnAtom departments(DepartmentTableID);
            DoFilterObject(departments, 1);
            if (!departments.HasList() || departments.RowCount() == 0) {
                platform::ShowMessage("您没有部门数据的访问权限！");
                return;
            }
        }
        // Anything but 1 ends the selection. The same message object goes to the condition dialog
        // and then to the card filter, so what the first writes into it reaches the second.
        if (OpenFrame(platform::omModal, AssetCondiFrameID, &msg, 0) != 1) return;
    }
    OpenFrame(msg.Data.Modal ? platform::omModal : platform::omNonModal, AssetCardFilterFrameID, &msg, 0);
}

void TK8DMASSERT::FilterASSERTNoUI(assets_jobs::TASSERTFilter& msg) {
    const platform::TQELDBTableLabel* cards = platform::TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H);
    const platform::TQELDBTableLabel* equipment = platform::TableLabelOfID(assets_jobs::tbl_GD_AssetCard_I);
    // Both table labels must exist, even though a call loads just one of the two kinds.
    if (!cards || !equipment) return;
    if (msg.Data.ForCardEquipment) {
        // Equipment rows belong to a card, so without a Card row nothing is requested and the
        // message stays as it was. Otherwise the card's RwID replaces any CardID the caller set.
        if (!msg.Card) return;
        msg.Data.CardID = msg.Card->FieldByName("RwID").AsInteger();
    }
    // The call works on a copy, which leaves the caller's filter data unchanged by the request.
    assets_jobs::TASSERTFilterData rec = msg.Data;
    auto sets = platform::SimpleCall(rec, 0, assets_jobs::AssetServiceID, {}, {0, 1, 3});
    if (sets.empty()) return;
    // The rows land in different places: equipment under the given Card, cards in the message
    // itself.
    if (msg.Data.ForCardEquipment)
        equipment->LoadCacheItems(*sets[0], *msg.Card);
    else
        cards->LoadCacheItems(*sets[0], msg);
}

void TK8DMASSERT::FilterBills(TQELFilterEvent& e, assets_jobs::TBillsFilter& msg) {
    if (e.Mode != 1) return;
    OpenFrame(platform::omModal, AssetBillsFrameID, &msg, 0);
    e.Handled = true;
}

void TK8DMASSERT::FilterDoCardImportProc(TQELFilterEvent& e, assets_jobs::TK8SelImportModeFilter& msg) {
    if (e.Mode != 1) return;
    OpenFrame(platform::omNonModal, AssetDataImportFrameID, &msg, 0);
    e.Handled = true;
}

// ---- authority condition

void TK8DMASSERT::FilterAthr(TQELFilterEvent& e, assets_jobs::TAthrConditionFilter& msg) {
    if (e.Mode != 1) return;
    // A missing label is an error for this message, whereas BuildArthCondition called directly
    // answers a null label with the neutral condition.
    if (!msg.Data.TableLabel) platform::RaiseMsgToUI("表标签为空(TK8DMASSERT.FilterAthr)");
    msg.Data.Condition = BuildArthCondition(msg.Data.TableLabel, msg.Data.Alias);
    e.Handled = true;
}

// Starts from a condition that is true for any row, so parts can be appended with "and" without a
// special case for the first. For an integer column DeptID, alias H and granted keys 3 and 7 the
// result is " 1 = 1  and  H.DeptID in (3, 7)".
std::string TK8DMASSERT::BuildArthCondition(const platform::TQELTableLabel* label, const std::string& alias) {
    std::string cond = " 1 = 1 ";
    if (!label) return cond;
    for (const platform::TQELDBColumnLabel& column : label->GetColumns()) {
        // Columns that link no table, or are marked cfReferenced, take no part in the rights.
        if (column.RefTableID() == 0 || column.HasFlag(platform::cfReferenced)) continue;
        const platform::TQELDBTableLabel* linked = platform::TableLabelOfID(column.RefTableID());
        if (!linked) platform::RaiseMsgToUI("没有找到表标签(TK8ASSERTGRTVchrUtil.NewVisiter)");
        // Rights are asked for code tables; a link to another kind of table, such as a bill, adds
        // no condition.
        if (linked->Kind() != platform::tkCode) continue;
        platform::TBasDataGetDataBySelectAthrztnAtom granted(column.RefTableID());
        DoFilterObject(granted, 1);
        const auto rows = granted.Rows();
        if (!granted.HasList() || rows.empty()) continue;
        std::string list;
        for (platform::TK8CacheItem* row : rows) {
            // The list holds the values of the column the link points at, which need not be the
            // row identifier of the granted row.
            auto value = row->FieldByColumnID(column.RefColumnID());
            if (!list.empty()) list += ", ";
            // Integers as numbers, everything else through the one quoting helper.
            list += column.DataType() == platform::dtInteger ? std::to_string(value.AsInteger())
                                                             : platform::QuotedStr(value.AsString());
        }
        cond += " and ";
        cond += alias.empty() ? " " + std::string(column.Name()) + " in (" + list + ")"
                              : " " + alias + "." + column.Name() + " in (" + list + ")";
    }
    return cond;
}

// ---- operations of the menu

void TK8DMASSERT::LoginPzTemplate() {
    // Created at the first login and reused afterwards; the module owns it until its own
    // destruction.
    if (!setupManager_) setupManager_ = std::make_unique<TBaseSetupManager>();
    setupManager_->Login(0, CR_Thing_ASSERT_PzTemplate);
}

}  // namespace assets_client

K8_REGISTER_DATAMODULES(assets_client::TK8DMASSERT);
