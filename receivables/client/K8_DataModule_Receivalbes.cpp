/*
 * Connects the receivables client to the main console. A constant table describes the menu
 * entries; the module registers them when the console collects entries and, when one is chosen,
 * opens its frame, its bill view or a manager's screen. The dispatch flag in the table decides
 * whether an entry is opened directly or goes through a comparison of group and caption. Two
 * further handlers answer service notices: one shows the credit-right warning once, the other
 * passes the IDs of deleted bills to a server job. Managers, bill references and the warning
 * filter are members because they are needed after the call that made them.
 */
#include "K8_DataModule_Receivalbes.h"

#include <stdexcept>

#include "K8_Util_Receivables_Interface.h"
#include "platform/data/platformtables.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/service.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/navatoms.h"

namespace receivables_client {

using platform::TQELUINvgtInfoRec;
using platform::receivables_jobs::TQueryCreditRightJob;
using platform::receivables_jobs::TReceivalbesBillEditJob;

K8_REGISTER_DATAMODULES(TRCVBaseSetupDataModule);

// The base data the module's bills refer to, kept from its menu: 客户、币别、部门、职员、会计科目.
const platform::TBaseDataMenuRegistrar kTRCVBaseSetupDataModuleBaseData(TRCVBaseSetupDataModule::K8ClassID, {platform::tbl_Customer, platform::tbl_HB, platform::tbl_Dept, platform::tbl_Staff, platform::tbl_Account});

namespace {
// The module's title where its service is named (the console's menu).
const platform::TServiceCaption kRcvServiceCaption(RcvServiceID, "应收管理");


// One menu entry in plain data, copied field by field into a TQELUINvgtInfoRec by
// RcvNavigationEntries. A caption does not identify a row by itself: 应收款单 stands under both 初始 and
// 单据录入.
struct TRcvEntryRow {
    const char* Group;
    const char* Caption;
    // 0 sends the chosen entry to OpenRegisteredEntry, any other value to DispatchAffair. A row
    // set to 1 therefore needs a matching branch there, or choosing it does nothing.
    uint8_t Dispatch;
    uint8_t OpenMode;
    // Rows without a frame hold -1 or 0; OpenRegisteredEntry opens a frame only for a class above
    // 0.
    int32_t FrameClassID;
    uint32_t ModelClassID;
    uint8_t Kind;
    // For example 0x0901 is 9 x 256 + 1: first position in group 9. The rows themselves need not
    // stand in this order.
    int16_t Order;
    // Becomes the entry's RightID. Values repeat (307 and 328 stand in two rows each) and may be
    // 0, so it cannot serve as a key.
    int32_t Number;
};

// Group, entry, dispatch flag, open mode, frame, model, kind, order (group x
// 256 + position), entry number.
constexpr TRcvEntryRow kRcvEntries[] = {
    {"期末处理", "对账", 0, 1, int32_t(cls_RcvReconcileFrame), 0, rekFrame, 0x0901, 353},
    {"初始", "启用", 0, 1, int32_t(cls_RcvActivateFrame), 0, rekFrame, 0x0203, 403},
    {"期末处理", "月结", 0, 1, int32_t(cls_RcvEOMFrame), 0, rekFrame, 0x0903, 352},
    {"基础设置", "凭证模板", 1, 4, -1, 0, rekAffair, 0x0102, 293},
    {"单据处理", "审核", 1, 4, int32_t(cls_RcvAuditFrame), 0, rekAffair, 0x0401, 310},
    {"单据处理", "凭证生成", 1, 4, int32_t(cls_RcvCreatePzFrame), 0, rekAffair, 0x0404, 312},
    {"单据处理", "核销", 1, 4, int32_t(cls_RcvAuditFrame), 0, rekAffair, 0x0402, 311},
    {"客户管理", "账龄分析", 1, 4, -1, 0, rekAffair, 0x0605, 341},
    {"查询", "应收明细帐", 0, 4, int32_t(cls_RcvDetailLedgerFrame), 0, rekAffair, 0x0804, 326},
    {"查询", "应收债权查询", 0, 4, int32_t(cls_RcvCreditRightFrame), 0, rekAffair, 0x0803, 327},
    {"查询", "客户余额", 0, 4, int32_t(cls_RcvCustomerBalanceFrame), 0, rekAffair, 0x0802, 328},
    {"查询", "票据查询", 0, 4, int32_t(cls_RcvNoteQueryFrame), 0, rekAffair, 0x0805, 328},
    {"初始", "应收款单", 0, 0, 0, cls_ReceInitAffirmModel, rekBill, 0x0201, 295},
    {"单据录入", "应收款单", 0, 0, 0, cls_ReceAffirmModel, rekBill, 0x0301, 305},
    {"单据录入", "收款单", 0, 0, 0, cls_ReceGatheringModel, rekBill, 0x0302, 306},
    {"单据录入", "退款单", 0, 0, 0, cls_ReceRefundmentModel, rekBill, 0x0303, 307},
    {"票据管理", "应收票据", 0, 0, 0, cls_ReceNoteModel, rekBill, 0x0501, 307},
    // Bad debts: the provision screen in its two modes (the entry's model: 1 settings, 2 accrual),
    // handed to this data module; the write-off and recovery screens opened by the console.
    {"坏账处理", "坏账设置", 1, 4, int32_t(cls_RcvBadDebtPrepareFrame), 1, rekFrame, 0x0701, 0},
    {"坏账处理", "坏账计提", 1, 4, int32_t(cls_RcvBadDebtPrepareFrame), 2, rekFrame, 0x0702, 0},
    {"坏账处理", "坏账发生", 0, 4, int32_t(cls_RcvBadDebtOccurFrame), 0, rekAffair, 0x0703, 0},
    {"坏账处理", "坏账收回", 0, 4, int32_t(cls_RcvBadDebtRetractFrame), 0, rekAffair, 0x0704, 0},
};

// Menu choices are matched by their text, so a caption changed in the table must be changed in
// DispatchAffair as well.
bool RcvSame(const std::string& a, const char* b) { return platform::SameText(a, b); }

}  // namespace

// Builds a new list from the table on each call, in table order; the menu position travels in
// Order.
std::vector<TQELUINvgtInfoRec> RcvNavigationEntries() {
    std::vector<TQELUINvgtInfoRec> out;
    for (const TRcvEntryRow& row : kRcvEntries) {
        TQELUINvgtInfoRec rec;
        rec.Group = row.Group;
        rec.Caption = row.Caption;
        // Some fields change name on the way: Dispatch becomes Flags, Kind becomes SubGroup and
        // Number becomes RightID. Flags and SubGroup come back with the chosen entry and decide
        // how it is opened.
        rec.Flags = row.Dispatch;
        rec.OpenMode = row.OpenMode;
        rec.FrameClassID = row.FrameClassID;
        rec.Param = 0;
        rec.ModelClassID = row.ModelClassID;
        rec.SubGroup = row.Kind;
        rec.Order = row.Order;
        rec.ServiceID = RcvServiceID;
        rec.RightID = row.Number;
        out.push_back(rec);
    }
    return out;
}

// Returns quietly when the current year is the module's year. Otherwise it shows a message, for 对账
// "历史年度不能进行对账！", and throws EAbort, so callers need no test of their own but must call it before
// anything that should not happen in a past year.
void CheckCurrYear(const std::string& caption) {
    const platform::TK8UIContext& ctx = RcvModuleContext();
    if (ctx.GetCurrYear() == ctx.GetModuleYear()) return;
    platform::K8MsgHint("历史年度不能进行" + platform::Trim(caption) + "！");
    throw platform::EAbort();
}

TRCVBaseSetupDataModule::TRCVBaseSetupDataModule() = default;

// The body runs before the members are destroyed, so no filter event arrives while the managers
// and references are going away.
TRCVBaseSetupDataModule::~TRCVBaseSetupDataModule() { UnregisterObjFilter(); }

// The type of each handler's second parameter selects the events it receives; which mode it reacts
// to is tested inside the handler.
void TRCVBaseSetupDataModule::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8DMTemplate::DefineObjFilter(d);
    d.Define(this, &TRCVBaseSetupDataModule::FilterAffairFromMainConsole);
    d.Define(this, &TRCVBaseSetupDataModule::FilterAffairCollectionFromMainConsole);
    d.Define(this, &TRCVBaseSetupDataModule::FilterCRWarningFilterAtom);
    d.Define(this, &TRCVBaseSetupDataModule::FilterReceivalbesBillEditAtom);
}

void TRCVBaseSetupDataModule::FilterAffairCollectionFromMainConsole(platform::TQELFilterEvent& e,
                                                                    platform::TQELUINvgtRegFilterAtom& atom) {
    // Registers with this as owner, which FilterAffairFromMainConsole later compares with
    // atom.Owner. Handled is left untouched.
    if (e.Mode != 3) return;
    for (const TQELUINvgtInfoRec& rec : RcvNavigationEntries()) atom.RegNvgtInfo(rec, this, 1);
}

void TRCVBaseSetupDataModule::FilterAffairFromMainConsole(platform::TQELFilterEvent& e,
                                                          platform::TQELUINvgtNotifyFilterAtom& atom) {
    // Entries owned by another module are left unhandled for it.
    if (atom.Owner != this || e.Mode != 5) return;
    if (atom.Entry.Flags != 0)
        DispatchAffair(atom);
    else
        OpenRegisteredEntry(atom);
    // Also reached when the start-of-use check refused the entry. An EAbort from CheckCurrYear
    // leaves the method earlier, and Handled then stays as it was.
    e.Handled = true;
}

// The entries the console opens as they are registered (the dispatch flag
// is 0): a frame entry opens its frame, a bill entry the bill view of its
// model; the screens check the historical year themselves.
void TRCVBaseSetupDataModule::OpenRegisteredEntry(const platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (atom.Entry.SubGroup == rekBill) {
        // Opening bills under 初始 are exempt because they are entered before the module is started;
        // the other bill entries are refused until then.
        if (!RcvSame(atom.Entry.Group, "初始") && RefusedBeforeStartOfUse()) return;
        OpenBillView(atom.Entry.ModelClassID, false);
        return;
    }
    if (atom.ClassID > 0) OpenEntryFrame(atom);
}

// Picks a branch by group, then by caption within it; a text that matches nothing opens nothing.
// The year checks stand before the opening calls because they leave by exception.
void TRCVBaseSetupDataModule::DispatchAffair(const platform::TQELUINvgtNotifyFilterAtom& atom) {
    const std::string& group = atom.Group;
    const std::string& entry = atom.Caption;
    if (RcvSame(group, "基础设置")) {
        if (!RcvSame(entry, "凭证模板")) return;
        CheckCurrYear("凭证模板设置");
        // Created on first use and kept for later choices. The year check comes first, so a
        // refused choice creates no manager.
        if (!baseSetup_) baseSetup_ = std::make_unique<TBaseSetupManager>();
        baseSetup_->Login(0, CR_Thing_Receivables_PzTemplate);
    } else if (RcvSame(group, "初始")) {
        if (RcvSame(entry, "启用")) {
            CheckCurrYear("系统启用");
            OpenEntryFrame(atom);
        } else {
            CheckCurrYear("期初单据录入");
            OpenBillView(atom.Entry.ModelClassID, false);
        }
    } else if (RcvSame(group, "单据录入")) {
        CheckCurrYear("单据录入");
        // Comes after the year check, so in a past year the user sees the year message and not the
        // one about starting the module.
        if (RefusedBeforeStartOfUse()) return;
        OpenBillView(atom.Entry.ModelClassID, atom.ClassID != 0);
    } else if (RcvSame(group, "票据管理")) {
        CheckCurrYear("票据处理");
        if (RefusedBeforeStartOfUse()) return;
        OpenBillView(atom.Entry.ModelClassID, false);
    } else if (RcvSame(group, "单据处理")) {
        // The general check guards the creation of the manager. In a past year the first choice is
        // refused with 单据处理 and creates nothing; once the manager exists, the checks below name
        // the particular action.
        if (!billProcess_) {
            CheckCurrYear("单据处理");
            billProcess_ = std::make_unique<TBillProcessManager>();
        }
        if (RcvSame(entry, "审核")) {
            CheckCurrYear("单据审核");
            billProcess_->Login(0, CR_Thing_Receivables_Audit);
        } else if (RcvSame(entry, "凭证生成")) {
            CheckCurrYear("凭证生成");
            billProcess_->Login(0, CR_Thing_Receivables_CreatePz);
        } else if (RcvSame(entry, "预收冲应收")) {
            OpenEntryFrame(atom);
        } else if (RcvSame(entry, "核销")) {
            CheckCurrYear("单据核销");
            billProcess_->Login(0, CR_Thing_Receivables_CAV);
        }
    } else if (RcvSame(group, "客户管理")) {
        // This group makes no year check here, and the manager is created before the caption is
        // compared.
        if (!client_) client_ = std::make_unique<TClientManager>();
        if (RcvSame(entry, "催款函模板"))
            client_->Login(0, CR_Receivables_Thing_DunLetterTemplate);
        else if (RcvSame(entry, "催款函管理"))
            client_->Login(0, CR_Receivables_Thing_DunLetterManage);
        else if (RcvSame(entry, "账龄分析"))
            client_->Login(0, CR_Receivables_Thing_ZlAnalyze);
    } else if (RcvSame(group, "期末处理")) {
        if (RcvSame(entry, "对账")) {
            CheckCurrYear("对账");
            OpenEntryFrame(atom);
        } else if (RcvSame(entry, "月结")) {
            CheckCurrYear("月结");
            OpenEntryFrame(atom);
        }
    } else if (RcvSame(group, "查询")) {
        OpenEntryFrame(atom);
    } else if (RcvSame(group, "坏账处理")) {
        // The atom itself goes along as the frame's filter, so the shared screen can tell its two
        // modes apart by the entry's model, 1 or 2. OpenFrame takes a non-const object, hence the
        // cast; the atom arrives non-const in FilterAffairFromMainConsole.
        if (RcvSame(entry, "坏账设置") || RcvSame(entry, "坏账计提"))
            OpenEntryFrame(atom, const_cast<platform::TQELUINvgtNotifyFilterAtom*>(&atom));
    }
}

// Open mode, frame class and parameter are taken from the atom. Callers that pass no filter get
// the default from the declaration.
void TRCVBaseSetupDataModule::OpenEntryFrame(const platform::TQELUINvgtNotifyFilterAtom& atom,
                                             platform::TQELBase* filter) {
    GetUIMgr().OpenFrame(this, atom.OpenMode, platform::ClassID(atom.ClassID), filter, atom.Param);
}

// Offers the bill to a designer first and falls back to the platform's window. asBillType decides
// which field carries the number, BillType or ModelClassID; the other keeps its initial value.
void TRCVBaseSetupDataModule::OpenBillView(uint32_t modelClassID, bool asBillType) {
    auto ref = std::make_unique<platform::TBillReferenceFilterAtom>();
    ref->Sender = this;
    if (asBillType)
        ref->Data.BillType = int32_t(modelClassID);
    else
        ref->Data.ModelClassID = modelClassID;
    // When the reference was answered it is destroyed on this return; it is kept only for the
    // fallback window.
    if (platform::DoFilterObject(*ref, 0)) return;
    // No bill designer answered: the bill opens in the platform's bill
    // window, which keeps the reference while it is open.
    ref->Owner = this;
    ref->Data.RefKind = 255;
    GetUIMgr().OpenFrame(this, platform::omNonModal, platform::TBillViewFrame::K8ClassID, ref.get(), 0);
    // The frame was given a raw pointer. Moving the unique_ptr into the list leaves the object at
    // the same address, so that pointer stays valid after this method returns.
    openedBills_.push_back(std::move(ref));
}

// Bills are entered once the module is started for use (初始's opening
// bills before it): before that the entry says so and opens nothing.
bool TRCVBaseSetupDataModule::RefusedBeforeStartOfUse() {
    // True means refused, with the message already shown, so callers just return. Unlike
    // CheckCurrYear this does not throw.
    if (RcvModuleContext().IsSvcStarted()) return false;
    platform::K8MsgHint("应收系统还没有启用,不能执行单据录入的相关操作!");
    return true;
}

void TRCVBaseSetupDataModule::FilterCRWarningFilterAtom(platform::TQELFilterEvent& e,
                                                        platform::TK8SvcChangedNotifyFA& atom) {
    if (e.Mode != 5) return;
    platform::TK8UIContext& ctx = RcvModuleContext();
    if (!atom.ConcernsContext(ctx)) return;
    const TRCVSystemInfo& options = FetchSystemInfo(ctx);
    if (!options.Data.PreWarning) return;
    // Only the first notice that passes the tests above runs the query; later ones are just marked
    // handled. The count rises before the request, so a failing request is not repeated by the
    // next notice.
    if (++preWarnings_ == 1) {
        // Kept in a local because job.Data.Days is read again after Execute as the reply. With 7
        // days set, 7 is sent; a reply of 0 opens nothing, a positive one opens the frame with the
        // filter still at 7.
        const int32_t days = options.Data.PreWarningDays;
        platform::IQELRequest request(RcvServiceID, 0, 3);
        auto& job = request.Add<TQueryCreditRightJob>(platform::receivables_jobs::jm_CreditRight_PreWarning);
        job.Data.Days = days;
        request.Execute();
        if (job.Data.Days > 0) {
            // The frame is not modal and holds a raw pointer to the filter, so the filter has to
            // be a member; a local would be gone when the handler returns.
            warningFilter_ = std::make_unique<TCRQueryFilter>();
            warningFilter_->SetPreWarning(days);
            warningFilter_->SetUIContext(&ctx);
            GetUIMgr().OpenFrame(this, platform::omNonModal, cls_RcvCreditRightFrame, warningFilter_.get(), 0);
        }
    }
    e.Handled = true;
}

void TRCVBaseSetupDataModule::FilterReceivalbesBillEditAtom(platform::TQELFilterEvent& e,
                                                            platform::receivables_jobs::TYSReceivablesBillEditAtom& atom) {
    if (e.Mode != 0 || atom.Operation != 2) return;
    std::string ids;
    // Each ID gets a trailing comma and the last comma is removed: 12 and 15 give "12,15". An
    // empty list stays empty and ends here without a request.
    for (int32_t id : atom.BillIDs) ids += std::to_string(id) + ",";
    if (!ids.empty()) ids.pop_back();
    if (platform::Trim(ids).empty()) return;
    // The notice's request carries the job; a notice without one gets its own.
    platform::IQELRequest own(RcvServiceID);
    // own is built in either case but executed only when the notice brings no request.
    platform::IQELRequest& request = atom.Request ? *atom.Request : own;
    // The service is named explicitly because the request may come from the sender of the notice.
    auto& job = request.AddFor<TReceivalbesBillEditJob>(platform::receivables_jobs::jm_BillEdit_Deleted, RcvServiceID);
    job.Data.Text = ids;
    // A request that came with the notice is executed here too, together with the job just added.
    request.Execute();
}

}  // namespace receivables_client
