/*
 * Builds the project-funds menu and carries out what the user picks from it. The constant tables
 * near the top describe the entries; XMZJMenuEntries numbers them for the current options, and
 * FilterNvgtReg registers them with this module as owner. A pick comes back through
 * FilterNvgtNotify to NvgtExecute, which sorts it by its right through XMZJEntryKindOfRight, so a
 * right in a table also decides how its entry opens. The other handlers answer broadcast requests
 * for selections, attachments, the funds overview and the due-contract warning, mostly by handing
 * a filled filter or query builder to a screen.
 */
#include "K8_DM_XMZJ.h"

#include <algorithm>
#include <iterator>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_Filter.h"
#include "K8_Util_QalysFilter_XMZJ_Ivst.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"
#include "K8_Frame_XMZJ_MasterData.h"
#include "K8_Util_XMZJ_ImportGX.h"
#include "K8_Util_XMZJ_UI.h"
#include "platform/core/datetime.h"
#include "platform/remote/sqlcallinfo.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/maintenance/bakrstr.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace projfund_client {

using platform::TQELFilterEvent;
using platform::TQELUINvgtInfoRec;

namespace {

// Conditions tied to the control options. TXMZJMenuBuilder::Add tests them, and a row whose
// condition fails is left out of the menu altogether rather than shown disabled.
enum TXMZJEntryCond : uint8_t { xcAlways, xcBudgetByUse, xcBudgetBySource, xcPayApply };

// One entry; a bill entry has the target 0 and its model class as parameter.
struct TXMZJMenuRow {
    const char* Group;
    const char* Caption;
    const char* CaptionA;  // the caption under edition flag A (nullptr: the same)
    int OpenMode;
    // Holds a screen class, a master-data table ID, kBillEntry or -1, depending on the kind of
    // entry. Nothing here says which of these it is; NvgtExecute learns that from Right.
    int32_t Target;
    // For a bill this is the model class, for an investment analysis the grouping kind, and for
    // 传出基础数据 the 1 that limits the backup to master data.
    int32_t Param;
    int Section;
    // Besides being the right, this is the key XMZJEntryKindOfRight looks up. Entries with 0 have
    // no kind of their own: NvgtExecute tells them by caption or opens their target directly.
    int32_t Right;
    TXMZJEntryCond Cond = xcAlways;
};

// The value alone does not make an entry a bill, since the 系统功能 rows have target 0 too. A bill
// also needs a right listed in one of the four tables that XMZJEntryKindOfRight searches.
constexpr int32_t kBillEntry = 0;

// The 30 master-data tables in their array order.
struct TXMZJBaseDataReg {
    uint32_t TableID;
    const char* Caption;
    int32_t Right;
};
// The array order gives the menu order, numbers 3 to 32 after the two report entries. The
// attachments entry that follows copies the TableID of the last element, so a table appended here
// changes that entry's target as well.
constexpr TXMZJBaseDataReg kXMZJBaseData[] = {
    {70400, "建设单位", 0x7002}, {70401, "项目性质", 0x7003}, {70402, "计划类别", 0x7004},
    {70403, "隶属关系", 0x7005}, {70404, "项目规模", 0x7006}, {70405, "项目类型", 0x7007},
    {70406, "项目用途", 0x7008}, {70407, "重点标识", 0x7009}, {70408, "跨区标识", 0x7010},
    {70431, "所属行业", 0x7017}, {70409, "建设状态", 0x7011}, {70432, "批准单位", 0x7018},
    {70433, "建设地市", 0x7019}, {70434, "乙方单位", 0x7020}, {70410, "合同类型", 0x7012},
    {70412, "资金来源", 0x7014}, {70413, "收付款方式", 0x7015}, {70450, "合同条款", 0x7021},
    {70451, "项目内容", 0x7022}, {70462, "指标项目", 0x7023}, {70465, "付款期间", 0x7024},
    {70466, "票据类型", 0x7025}, {70467, "招标类型", 0x7026}, {70470, "预算科目", 0x7027},
    {70479, "新预算科目", 0x7029}, {70411, "基建支出", 0x7013}, {70478, "计划批次", 0x7028},
    {70480, "功能科目", 0x7031}, {70481, "经济科目", 0x7032}, {70414, "基建项目", 0x7016},
};

constexpr TXMZJMenuRow kXMZJTargets[] = {
    {"指标管理", "指标录入", nullptr, 4, kBillEntry, 0x12600023, 1, 0x7177},
    {"指标管理", "指标下发", nullptr, 4, kBillEntry, 0x12600034, 1, 0x7187},
    {"指标管理", "指标查询", nullptr, 4, 0x1259005C, 0, 2, 0x7431},
    {"指标管理", "指标统计", nullptr, 4, 0x1259005E, 0, 2, 0x7432},
};

constexpr TXMZJMenuRow kXMZJInvest[] = {
    {"投资管理", "项目概算", "总投资额", 4, kBillEntry, 0x12600011, 0, 0x7151},
    {"投资管理", "投资计划", nullptr, 4, kBillEntry, 0x12600017, 1, 0x7163},
    {"投资管理", "投资计划(财政)", nullptr, 4, kBillEntry, 0x1260002A, 1, 0x7163},
    {"投资管理", "预算拨付", nullptr, 4, kBillEntry, 0x12600016, 1, 0x7161},
    {"投资管理", "项目评审", nullptr, 4, kBillEntry, 0x1260001F, 2, 0x7171},
    {"投资管理", "投资计划查询", nullptr, 4, 0x1259004B, 0, 3, 0x7370},
    {"投资管理", "计划完成情况", nullptr, 4, 0x1259004D, 0, 3, 0x7371},
};

// The index is the grouping kind: XMZJMenuEntries passes it as Param and NvgtExecute casts it to
// TIvstPlayType. Reordering the captions would put them on the wrong groupings, and a new one also
// needs the loop bound of 10 and the right formula there extended.
constexpr const char* kXMZJAnalysisCaptions[] = {"投资预算台帐", "按行业",     "按资金来源", "按地市",
                                                 "按项目性质",   "按计划类别", "按项目规模", "按项目类型",
                                                 "按项目用途",   "按重点标识", "按预算科目"};

// These share the group of the analyses but not their handling. Their rights lie outside 0x7401 to
// 0x7411, so they count as Other and their screens open without a TQalysIvstPlan builder.
constexpr TXMZJMenuRow kXMZJAnalysisMore[] = {
    {"投资分析", "拨付明细", nullptr, 4, 0x12590031, -1, 1, 0x7430},
    {"投资分析", "投资统计", nullptr, 4, 0x12590060, -1, 0, 0x7433},
    {"投资分析", "拨付统计", nullptr, 4, 0x12590062, -1, 1, 0x7434},
};

constexpr TXMZJMenuRow kXMZJPact[] = {
    {"合同管理", "付款合同", "合同", 4, kBillEntry, 0x12600024, 0, 0x7155},
    {"合同管理", "补充合同", nullptr, 4, kBillEntry, 0x12600027, 0, 0x7165},
    {"合同管理", "合同评审", nullptr, 4, kBillEntry, 0x12600020, 1, 0x7173},
    {"合同管理", "合同查询", nullptr, 4, 0x12590038, 0, 2, 0x7358},
    {"合同管理", "原始合同查询", nullptr, 4, 0x12590045, 0, 2, 0x7367},
    {"合同管理", "合同分析一览表", nullptr, 4, 0x1259003A, 0, 2, 0x7362},
    {"合同管理", "评审查询", nullptr, 4, 0x12590047, 0, 2, 0x7368},
};

// The two 项目预算 rows share right 0x7153 and exclude each other: BudgetKind 1 keeps the first, 0 the
// second, and a value such as 2 neither. The remaining rows close up without a gap in the
// numbering.
constexpr TXMZJMenuRow kXMZJMoney[] = {
    {"资金管理", "项目预算", nullptr, 4, kBillEntry, 0x12600012, 0, 0x7153, xcBudgetByUse},
    {"资金管理", "项目预算", nullptr, 4, kBillEntry, 0x1260001A, 0, 0x7153, xcBudgetBySource},
    {"资金管理", "预付款申请", nullptr, 4, kBillEntry, 0x12600028, 1, 0x7179, xcPayApply},
    {"资金管理", "项目预付款", nullptr, 4, kBillEntry, 0x12600029, 1, 0x7181},
    {"资金管理", "付款申请", nullptr, 4, kBillEntry, 0x12600025, 2, 0x7167, xcPayApply},
    {"资金管理", "项目付款", nullptr, 4, kBillEntry, 0x12600026, 2, 0x7159},
    {"资金管理", "无合同项目付款", nullptr, 4, kBillEntry, 0x1260002B, 3, 0x7183},
    {"资金管理", "项目垫付款", nullptr, 4, kBillEntry, 0x1260002C, 3, 0x7185},
    {"资金管理", "上级拨款", nullptr, 4, kBillEntry, 0x12600014, 4, 0x7157},
    {"资金管理", "进度款审批", nullptr, 4, kBillEntry, 0x12600021, 5, 0x7175},
    {"资金管理", "资金概况", nullptr, 4, 0x12590049, 0, 6, 0x7369},
    {"资金管理", "项目总投资", nullptr, 4, kBillEntry, 0x1260002D, 7, 0x7201},
    {"资金管理", "项目投资计划", nullptr, 4, kBillEntry, 0x1260002E, 7, 0x7203},
    {"资金管理", "用款申请", nullptr, 4, kBillEntry, 0x1260002F, 8, 0x7206},
    {"资金管理", "用款自筹情况", nullptr, 4, kBillEntry, 0x12600030, 8, 0x7209},
    {"资金管理", "资金使用情况", nullptr, 4, kBillEntry, 0x12600031, 8, 0x7212},
    {"资金管理", "工程进度情况", nullptr, 4, kBillEntry, 0x12600032, 8, 0x7215},
    {"资金管理", "项目评审", nullptr, 4, kBillEntry, 0x12600033, 9, 0x7218},
};

constexpr TXMZJMenuRow kXMZJQueries[] = {
    {"综合查询", "付款统计", nullptr, 4, 0x1259001C, 0, 0, 0x7351},
    {"综合查询", "收款统计", nullptr, 4, 0x1259001F, 0, 0, 0x7352},
    {"综合查询", "工程台帐", nullptr, 4, 0x12590021, 0, 0, 0x7353},
    {"综合查询", "工程详情", nullptr, 4, 0x12590015, 0, 0, 0x7354},
    {"综合查询", "工程进度款查询", nullptr, 4, 0x12590067, 0, 0, 0x7377},
    {"综合查询", "往来款", nullptr, 4, 0x12590025, 0, 0, 0x7357},
    {"综合查询", "项目请款", nullptr, 4, 0x1259003C, 0, 0, 0x7363},
    {"综合查询", "评审查询", nullptr, 4, 0x12590040, 0, 0, 0x7365},
    {"综合查询", "抵扣查询", nullptr, 4, 0x12590043, 0, 0, 0x7366},
    {"综合查询", "概算查询", nullptr, 4, 0x12590050, 0, 0, 0x7372},
    {"综合查询", "预算查询", nullptr, 4, 0x12590052, 0, 0, 0x7373},
    {"综合查询", "工程进度审批查询", nullptr, 4, 0x12590054, 0, 0, 0x7374},
    {"综合查询", "总局项目资金情况查询", nullptr, 4, 0x1259006B, 0, 0, 0x7378},
    {"综合查询", "地区管理局资金情况查询", nullptr, 4, 0x1259006F, 0, 0, 0x7379},
    {"综合查询", "资金到位及使用情况查询", nullptr, 4, 0x1259006D, 0, 0, 0x7380},
    {"综合查询", "投资计划上报查询", nullptr, 4, 0x12590071, 0, 0, 0x7379},
};

// 传出数据 and 传出基础数据 share right 0x7502 and differ only in Param, which becomes baseOnly. The two
// imports have right 0 and are found by caption, so a caption changed here must be changed in
// NvgtExecute too.
constexpr TXMZJMenuRow kXMZJSysFunc[] = {
    {"系统功能", "接收数据", nullptr, 1, 0, 0, 0, 0x7501},
    {"系统功能", "传出数据", nullptr, 1, 0, 0, 0, 0x7502},
    {"系统功能", "传出基础数据", nullptr, 1, 0, 1, 0, 0x7502},
    {"系统功能", "基建数据导入", nullptr, 1, 0, 1, 1, 0},
    {"系统功能", "乙方单位导入", nullptr, 1, 0, 1, 1, 0},
};

// The template entry has no screen, hence the target -1; NvgtExecute opens the setup manager for
// it. 生成凭证 has a right of no special kind and opens its screen directly.
constexpr TXMZJMenuRow kXMZJVouchers[] = {
    {"凭证处理", "凭证模板", nullptr, 4, -1, 0, 0, 0x7301},
    {"凭证处理", "生成凭证", nullptr, 4, 0x1259001D, 0, 0, 0x7302},
};

constexpr char kAcsrisCaption[] = "附    件";

// Turns table rows into registration records and keeps the running order number. It holds the
// options by reference, so they must outlive the builder; in XMZJMenuEntries the parameter does.
class TXMZJMenuBuilder {
public:
    explicit TXMZJMenuBuilder(const TXMZJMenuOptions& options) : options_(options) {}

    // Appends a row under the order number the caller gives and leaves the counter alone. That
    // lets the 指标管理 rows be numbered apart from the running count. A row whose condition fails
    // adds nothing, and no result tells the caller so.
    void Add(const TXMZJMenuRow& row, int16_t order, uint32_t service = projfund_jobs::XMZJServiceID) {
        if ((row.Cond == xcBudgetByUse && options_.BudgetKind != 1) ||
            (row.Cond == xcBudgetBySource && options_.BudgetKind != 0) || (row.Cond == xcPayApply && !options_.PayApply))
            return;
        TQELUINvgtInfoRec rec;
        rec.Group = row.Group;
        rec.Caption = options_.EditionA && row.CaptionA ? row.CaptionA : row.Caption;
        rec.OpenMode = uint8_t(row.OpenMode);
        rec.FrameClassID = row.Target;
        rec.Param = row.Param;
        rec.SubGroup = uint8_t(row.Section);
        rec.Order = order;
        rec.ServiceID = service;
        rec.RightID = row.Right;
        out.push_back(std::move(rec));
    }
    // An entry with the next order number; entries left out use none.
    void Next(const TXMZJMenuRow& row, uint32_t service = projfund_jobs::XMZJServiceID) {
        // Add reports nothing back, so growth of the list is the sign that the row was taken. With
        // PayApply off, for example, 预付款申请 is skipped and 项目预付款 gets the number it would have had.
        const size_t before = out.size();
        Add(row, int16_t(counter_ + 1), service);
        if (out.size() > before) ++counter_;
    }
    int16_t Counter() const { return counter_; }

    std::vector<TQELUINvgtInfoRec> out;

private:
    const TXMZJMenuOptions& options_;
    int16_t counter_ = 0;
};

}  // namespace

// Without a current context the defaults of the struct stand: budget by use, payment applications
// shown, edition A off. Otherwise all three values are replaced, two from the loaded control item
// and one from the application flag.
TXMZJMenuOptions TXMZJMenuOptions::Current() {
    TXMZJMenuOptions options;
    platform::TK8UIContext* ctx = platform::FindCurrentUIContext();
    if (!ctx) return options;
    platform::TXmZjCtrlItem item(*ctx);
    item.Load();
    options.BudgetKind = item.Data.BudgetKind;
    options.PayApply = item.Data.PayApply;
    options.EditionA = ctx->GetAppFlag(projfund_jobs::AppVer_XMZJA);
    return options;
}

// The order of these calls is the menu order, since Next numbers entries as they come. The reports
// take 1 and 2, the master data 3 to 32 and the attachments entry 33. Moving or inserting a block
// shifts each number after it.
std::vector<TQELUINvgtInfoRec> XMZJMenuEntries(const TXMZJMenuOptions& options) {
    TXMZJMenuBuilder b(options);
    b.Next({"会计报表", "接收", nullptr, 1, 0x12590027, 0, 2, 0}, XMZJReportTransferServiceID);
    b.Next({"会计报表", "导出", nullptr, 1, 0x12590028, 0, 2, 0}, XMZJReportTransferServiceID);
    for (const TXMZJBaseDataReg& r : kXMZJBaseData)
        b.Next({"基础数据维护", r.Caption, nullptr, 4, int32_t(r.TableID), 0, 0, r.Right});
    // The closing entry keeps the target and open mode of the last table.
    b.Next({"基础数据维护", kAcsrisCaption, nullptr, 4, int32_t(std::end(kXMZJBaseData)[-1].TableID), 0, 0, 0});
    // The target entries take the next four numbers without using them up:
    // the first four investment entries repeat them.
    for (size_t i = 0; i < std::size(kXMZJTargets); ++i) b.Add(kXMZJTargets[i], int16_t(b.Counter() + 1 + int(i)));
    for (const TXMZJMenuRow& r : kXMZJInvest) b.Next(r);
    // The last term skips the hexadecimal digits A to F, so that rights read like decimal numbers.
    // For k = 8 it is 0 and the right is 0x7409; for k = 9 it is 6, giving 0x7401 + 15 = 0x7410,
    // and k = 10 gives 0x7411. XMZJEntryKindOfRight tests for just these values.
    for (int k = 0; k <= 10; ++k)
        b.Next({"投资分析", kXMZJAnalysisCaptions[k], nullptr, 4, 0x1259002F, k, 0, 0x7401 + k + 6 * ((k + 1) / 10)});
    for (const TXMZJMenuRow& r : kXMZJAnalysisMore) b.Next(r);
    for (const TXMZJMenuRow& r : kXMZJPact) b.Next(r);
    for (const TXMZJMenuRow& r : kXMZJMoney) b.Next(r);
    for (const TXMZJMenuRow& r : kXMZJQueries) b.Next(r);
    for (const TXMZJMenuRow& r : kXMZJSysFunc) b.Next(r);
    for (const TXMZJMenuRow& r : kXMZJVouchers) b.Next(r);
    return b.out;
}

// Looks the right up in the same tables that build the menu, so a new master-data or bill row is
// recognised without a change here. The options play no part: a bill right is found even when its
// row is left out of the menu. Right 0 matches nothing and gives Other.
TXMZJEntryKind XMZJEntryKindOfRight(int32_t right) {
    if (std::any_of(std::begin(kXMZJBaseData), std::end(kXMZJBaseData), [right](auto& r) { return r.Right == right; }))
        return TXMZJEntryKind::BaseData;
    // The check on the target keeps query rows of the same tables out: 0x7431 for 指标查询 stands in
    // kXMZJTargets but names a screen, so it falls through to Other.
    auto isBill = [right](const TXMZJMenuRow& r) { return r.Target == kBillEntry && r.Right == right && r.Param; };
    if (std::any_of(std::begin(kXMZJTargets), std::end(kXMZJTargets), isBill) ||
        std::any_of(std::begin(kXMZJInvest), std::end(kXMZJInvest), isBill) ||
        std::any_of(std::begin(kXMZJPact), std::end(kXMZJPact), isBill) ||
        std::any_of(std::begin(kXMZJMoney), std::end(kXMZJMoney), isBill))
        return TXMZJEntryKind::Bill;
    if (right == 0x7301) return TXMZJEntryKind::VoucherTemplate;
    // The gap between 0x7409 and 0x7410 mirrors the right formula in XMZJMenuEntries; the two must
    // change together.
    if ((right >= 0x7401 && right <= 0x7409) || right == 0x7410 || right == 0x7411)
        return TXMZJEntryKind::InvestAnalysis;
    if (right == 0x7501) return TXMZJEntryKind::Restore;
    if (right == 0x7502) return TXMZJEntryKind::Backup;
    return TXMZJEntryKind::Other;
}

// ---- the data module

TK8DMXMZJ::TK8DMXMZJ() = default;
// The handlers are bound to this object, so they are withdrawn here, while its members still
// exist. Left registered, a later broadcast would call into a destroyed module.
TK8DMXMZJ::~TK8DMXMZJ() { UnregisterObjFilter(); }

// Binds each handler to the message type in its signature, after those of the base class. The four
// request handlers registered with 1 also test e.Mode for 1 themselves.
void TK8DMXMZJ::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8DMTemplate::DefineObjFilter(d);
    d.Define(this, &TK8DMXMZJ::FilterNvgtNotify);
    d.Define(this, &TK8DMXMZJ::FilterNvgtReg);
    d.Define(this, &TK8DMXMZJ::FilterCRWarningFilterAtom);
    d.Define(this, &TK8DMXMZJ::XMZJDataSelect, 1);
    d.Define(this, &TK8DMXMZJ::XMZJDataSelect_EX, 1);
    d.Define(this, &TK8DMXMZJ::XMZJAcsris, 1);
    d.Define(this, &TK8DMXMZJ::XMZJProjInfos, 1);
}

int TK8DMXMZJ::OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* msg) {
    return GetUIMgr().OpenFrame(this, openMode, classID, msg, 0);
}

// The entries are built anew from the current options on each registration, so a changed option
// shows in the menu only after the next one. Passing this as owner is what later lets
// FilterNvgtNotify recognise its own entries.
void TK8DMXMZJ::FilterNvgtReg(TQELFilterEvent&, platform::TQELUINvgtRegFilterAtom& atom) {
    for (TQELUINvgtInfoRec& rec : XMZJMenuEntries(TXMZJMenuOptions::Current())) {
        NvgtCustomize(rec);
        atom.RegNvgtInfo(rec, this, 1);
    }
}

void TK8DMXMZJ::FilterNvgtNotify(TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (e.Mode != 5 || atom.Owner != this) return;
    NvgtExecute(atom);
    e.Handled = true;
}

void TK8DMXMZJ::FilterCRWarningFilterAtom(TQELFilterEvent& e, platform::TK8SvcChangedNotifyFA& atom) {
    if (e.Mode != 5 || !atom.ConcernsContext(GetK8Context())) return;
    // Set before the option is read, so the result is the same whether the warning is on, off or
    // fails.
    e.Result = true;
    platform::TXmZjCtrlItem options(GetK8Context());
    options.Load();
    if (!options.Data.DueWarning) return;
    // The unpaid contract terms due within the option's days.
    auto builder = std::make_unique<TQalysDQHT>();
    builder->SetUIContext(&GetK8Context());
    builder->Base.GivenObject = true;
    builder->Base.Warning = true;
    builder->Data.DueOnly = true;
    builder->Data.DueDays = options.Data.DueDays;
    platform::TK8SQLRSSmplCallInfo call;
    call.NeedRecordSet = true;
    std::vector<platform::IQELRecordSet> sets;
    // Building the SQL is inside the block as well, so a failure there is logged just like a
    // failed call and never reaches the sender of the notification.
    try {
        call.SQL = builder->BuildSQL();
        sets = platform::SimpleCall(call, 0, projfund_jobs::XMZJServiceID, {}, {0, 1, 3});
    } catch (const std::exception& ex) {
        // Nobody is shown a failed warning; the log keeps why it is missing.
        GetK8Context().LogMsg("到期合同预警", ex.what());
        return;
    }
    // The second way to fail: the call returns without an exception but also without rows to read.
    // Its message, if it has one, goes to the log under the same heading.
    if (sets.empty() || !sets.front()) {
        if (!call.Msg.empty()) GetK8Context().LogMsg("到期合同预警", call.Msg);
        return;
    }
    // The query runs here only to learn whether at least one term is due, so that no empty screen
    // pops up. The screen receives the builder, not these rows. It keeps a copy, which is why the
    // local builder may be freed on return.
    platform::TQELRecordSet& rows = *sets.front();
    rows.First();
    if (rows.Eof()) return;
    OpenFrame(platform::omNonModal, XMZJDueContractsFrameID, builder.get());
}

void TK8DMXMZJ::XMZJProjInfos(TQELFilterEvent& e, projfund_jobs::TXMZJProjInfosFilter& filter) {
    if (e.Mode != 1) return;
    auto builder = std::make_unique<TQalysProjInfos>();
    builder->SetUIContext(&GetK8Context());
    builder->Base.GivenObject = true;
    builder->Data.ProjCodes = filter.Data.ProjectCode;
    builder->Data.ProjNames = filter.Data.ProjectText;
    // Year and month come from the login date, not the system clock: a user logged in for 15 March
    // 2021 sees year 2021 and month 3 whatever today is.
    const platform::DateParts login = platform::DecodeDate(GetK8Context().GetCurrLoginDate());
    builder->Data.StrYear = login.Year;
    builder->Data.StrMonth = login.Month;
    OpenFrame(platform::omNonModal, XMZJProjInfosFrameID, builder.get());
}

// Cases that finish the pick return; those that break go on to the tail, which checks right 0 by
// caption and otherwise opens the entry's class with no message. The owner is tested again because
// this method is public and can be called without FilterNvgtNotify.
void TK8DMXMZJ::NvgtExecute(platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (atom.Owner != this) return;
    switch (XMZJEntryKindOfRight(atom.RightID)) {
    case TXMZJEntryKind::BaseData: {
        platform::TBaseDataMaintainAtom maintain;
        // The menu stores the table ID as the target of a master-data entry, so what arrives as a
        // class is a table number, such as 70400 for 建设单位.
        maintain.Data.TableID = uint32_t(atom.ClassID);
        maintain.Data.DetailFrameID = XMZJDetailFrameOf(maintain.Data.TableID);
        DoFilterObject(maintain, 1);
        return;
    }
    case TXMZJEntryKind::Bill: {
        // A new bill of the entry's model, in the platform's bill window
        // (which hands the reference to the bill designer and keeps it).
        auto ref = std::make_unique<platform::TBillReferenceFilterAtom>();
        ref->Owner = this;
        ref->Data.RefKind = 255;
        if (atom.ClassID == 0) ref->Data.ModelClassID = uint32_t(atom.Param);
        else if (atom.ClassID == 1) ref->Data.BillType = atom.Param;
        OpenFrame(platform::omNonModal, platform::TBillViewFrame::K8ClassID, ref.get());
        // Kept only after the window has opened. Moving the pointer does not move the object, and
        // neither does growth of the vector, so the address held by the window stays valid. One
        // reference is added for each bill pick and stays until the module is destroyed.
        keptMessages_.push_back(std::move(ref));
        return;
    }
    case TXMZJEntryKind::InvestAnalysis: {
        if (atom.Param == -1) break;
        // The investment plans grouped by the entry's kind.
        auto builder = std::make_unique<TQalysIvstPlan>();
        builder->SetUIContext(&GetK8Context());
        // The menu passes kinds 0 to 10, which the mask leaves unchanged; it limits other values
        // to one byte before the cast.
        builder->SetIvstPlanType(TIvstPlayType(atom.Param & 0xFF));
        OpenFrame(atom.OpenMode, platform::ClassID(atom.ClassID), builder.get());
        return;
    }
    case TXMZJEntryKind::VoucherTemplate:
        if (platform::SameText(atom.Group, "凭证处理") && platform::SameText(atom.Caption, "凭证模板")) {
            // Created on the first pick and reused afterwards, so each further pick logs in
            // through the same manager.
            if (!setupManager_) setupManager_ = std::make_unique<TBaseSetupManager>();
            setupManager_->Login(0, CR_Thing_XMZJ_PzTemplate);
            return;
        }
        break;
    case TXMZJEntryKind::Restore: ExportOrImportXMZJDatas(false, false); return;
    case TXMZJEntryKind::Backup: ExportOrImportXMZJDatas(true, atom.Param == 1); return;
    default: break;
    }
    if (atom.RightID == 0) {
        if (platform::SameText(atom.Caption, "基建数据导入")) return XMZJImportGX();
        if (platform::SameText(atom.Caption, "乙方单位导入")) return XMZJImportGXWLUnit();
        // This entry carries right 0 although it stands among the master data; with a table's
        // right it would open that table's maintenance instead. The request goes out as a
        // broadcast, which XMZJAcsris below answers, with row 0 because no particular project is
        // chosen.
        if (platform::SameText(atom.Group, "基础数据维护") && platform::SameText(atom.Caption, kAcsrisCaption)) {
            projfund_jobs::TXMZJAcsrisFilter filter;
            filter.Data.TableID = int32_t(projfund_jobs::tbl_JC_Project);
            filter.Data.TableName = "JC_Project";
            filter.Data.RowID = 0;
            DoFilterObject(filter, 1);
            return;
        }
    }
    OpenFrame(atom.OpenMode, platform::ClassID(atom.ClassID), nullptr);
}

// ---- selections

void TK8DMXMZJ::XMZJDataSelect(TQELFilterEvent& e, projfund_jobs::TXMZJFilter& filter) {
    if (e.Mode != 1) return;
    e.Handled = true;
    if (filter.Data.Silent) XMZJDataSelectNoUI(filter);
    else OpenFrame(platform::omModal, XMZJGroupedSelectFrameID, &filter);
}

// Returns with the filter untouched when the table has no label or the call yields no record set,
// and reports neither case.
void TK8DMXMZJ::XMZJDataSelectNoUI(projfund_jobs::TXMZJFilter& filter) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(uint32_t(filter.Data.TableID));
    if (!label) return;
    // The service call works on a copy, so whatever it writes into the record stays out of the
    // caller's filter. Only LoadCacheItems, which turns the rows into items, changes the filter
    // itself.
    projfund_jobs::TXMZJFilterData rec = filter.Data;
    auto sets = platform::SimpleCall(rec, 0, projfund_jobs::XMZJServiceID, {}, projfund_jobs::XMZJCallFlags);
    if (sets.empty() || !sets.front()) return;
    label->LoadCacheItems(*sets.front(), filter);
}

// The flag works the other way round from Silent in XMZJDataSelect: here the dialog must be asked
// for, and a false ShowDialog means the silent path.
void TK8DMXMZJ::XMZJDataSelect_EX(TQELFilterEvent& e, projfund_jobs::TK8XMZJFilter& filter) {
    if (e.Mode != 1) return;
    e.Handled = true;
    if (filter.Data.ShowDialog) OpenFrame(platform::omModal, XMZJHeadItemSelectFrameID, &filter);
    else XMZJDataSelectNoUI_EX(filter);
}

void TK8DMXMZJ::XMZJDataSelectNoUI_EX(projfund_jobs::TK8XMZJFilter& filter) {
    projfund_jobs::TK8XMZJFilterItem* head = filter.HeaderList();
    if (!head) return;
    TK8FilterUtil util(&GetK8Context());
    util.FetchDatas(nullptr, *head, head->DefineCacheItemClass());
    if (head->Count() == 0) return;
    // The item and extra rows are fetched with the header list as their parent, so its active row
    // must be set first. An empty header list has returned above, hence index 0 exists. Either of
    // the two lists may be absent.
    head->SetActiveIdx(0);
    for (projfund_jobs::TK8XMZJFilterItem* list : {filter.ItemList(), filter.ExtraList()})
        if (list) util.FetchDatas(head, *list, list->DefineCacheItemClass());
}

void TK8DMXMZJ::XMZJAcsris(TQELFilterEvent& e, projfund_jobs::TXMZJAcsrisFilter& filter) {
    if (e.Mode != 1) return;
    e.Handled = true;
    TK8XMZJAcsrisUtil util(nullptr, &GetK8Context());
    util.SetTableID(filter.Data.TableID);
    util.SetTableName(filter.Data.TableName);
    util.SetTableRwID(filter.Data.RowID);
    // The helper is a local object, so the screen has to be modal: OpenFrame then returns only
    // after the screen is closed, and the pointer stays valid for as long as it is in use.
    OpenFrame(platform::omModal, XMZJAcsrisFrameID, &util);
}

// ---- backup and restore, imports

void TK8DMXMZJ::ExportOrImportXMZJDatas(bool doExport, bool baseOnly) {
    platform::TK8BakRstrFilter msg;
    msg.Data.Direction = doExport ? platform::bdBackup : platform::bdRestore;
    msg.Data.Switch = 1;
    msg.Data.OrgRwID = GetK8Context().GetOrgRwID();
    for (const platform::TQELDBTableLabel* label : platform::TableLabelsOfService(projfund_jobs::XMZJServiceID)) {
        const bool base = label->Kind() == platform::tkCode;
        // Equality picks exactly one group. With baseOnly true only code tables pass; with it
        // false a code table gives false == true and is skipped. 传出数据 therefore leaves the master
        // data to 传出基础数据.
        if (baseOnly == base) msg.AddTblbs(label->TableID(), baseOnly);
    }
    // The projects and the four tables of the vouchers go with the bills;
    // a table no package registered here has nothing to move.
    if (!baseOnly)
        for (uint32_t id : {uint32_t(projfund_jobs::tbl_JC_Project), 66050u, 66051u, 66067u, 66068u})
            if (platform::TableLabelOfID(id)) msg.AddTblbs(id);
    DoFilterObject(msg, 0);
}

namespace {

// Asks for the file and imports it.
void ImportGXFile(platform::TK8UIContext& context, const char* filter, TXMZJGXImport::TKind kind) {
    platform::TOpenDialog dialog;
    dialog.Filter = filter;
    dialog.DefaultExt = "*.DBF";
    if (!dialog.Execute()) return;
    TXMZJGXImport(context).Run(dialog.FileName, kind);
}

}  // namespace

void TK8DMXMZJ::XMZJImportGX() {
    ImportGXFile(GetK8Context(), "高校基建项目数据文件(*.DBF)|*.DBF", TXMZJGXImport::ikProjects);
}
void TK8DMXMZJ::XMZJImportGXWLUnit() {
    ImportGXFile(GetK8Context(), "高校基建乙方单位数据文件(*.DBF)|*.DBF", TXMZJGXImport::ikContractors);
}

}  // namespace projfund_client

// Makes the class known to the platform, which creates the module; the handlers above depend on
// that.
K8_REGISTER_DATAMODULES(projfund_client::TK8DMXMZJ);
