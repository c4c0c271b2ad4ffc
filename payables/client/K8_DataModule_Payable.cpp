/*
 * Supplies the payables entries of the console's menu and runs the one the user picks. Both
 * directions pass through platform filter atoms: in mode 3 the list from NavigationEntries is
 * registered, and in mode 5 a notice for this module goes to Dispatch, which branches on the
 * entry's group and caption. Dispatch reads back the frame and model fields set at registration,
 * so the entry tables and its branches must change together. Managers are made on first use and
 * kept by the module, as are the references of the bill windows it opens. A separate filter
 * reports deleted bills to the payables service.
 */
#include "K8_DataModule_Payable.h"

#include <fmt/format.h>

#include "K8_Job_Payable_BillProcess.h"
#include "K8_Util_Payable_Interface.h"
#include "platform/data/platformtables.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/billviewset.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/service.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/navatoms.h"

namespace payables_client {

using platform::TQELUINvgtInfoRec;

K8_REGISTER_DATAMODULES(TPayableDataModule);

// The base data the module's bills refer to, kept from its menu: 供应商、币别、部门、职员、会计科目.
const platform::TBaseDataMenuRegistrar kTPayableDataModuleBaseData(TPayableDataModule::K8ClassID, {platform::tbl_Supplier, platform::tbl_HB, platform::tbl_Dept, platform::tbl_Staff, platform::tbl_Account});

namespace {
// The module's title where its service is named (the console's menu).
const platform::TServiceCaption kPybServiceCaption(PayablesServiceID, "应付管理");

// One menu line in constant form. Group, and in some groups Caption, is also the text Dispatch
// compares with, so rewording an entry here without changing the branch there leaves it without
// effect or sends it down another branch.
struct TPybEntryRow {
    const char* Group;
    const char* Caption;
    int32_t Frame;  // the bill-entry kind on bill entries, the frame on the others
    uint32_t Model;
    int16_t Order;
    int32_t Number;
};

// The bill entries (kind 2, open mode and dispatch flag 0) before the user bills.
constexpr TPybEntryRow kPybBillEntries[] = {
    {"初始", "期初应付款单", pbeSystemBill, cls_PayableInitInvoiceModel, 0x0201, 2065},
    {"初始", "启用", pbeSystemBill, cls_PayableInitInvoiceModel, 0x0203, 2065},
    {"单据录入", "应付款单", pbeSystemBill, cls_PayableInvoiceModel, 0x0301, 2097},
    {"单据录入", "应付款单(其他)", pbeSystemBill, cls_OtherPayableModel, 0x0304, 2133},
    {"单据录入", "付款计划", pbeFrame, cls_PybPaymentPlanFrame, 0x0302, 2098},
    {"单据录入", "付款单", pbeSystemBill, cls_PaymentModel, 0x0303, 2100},
};

// The entries the module dispatches itself (dispatch flag 1, open mode 4, kind 0).
constexpr TPybEntryRow kPybAffairs[] = {
    {"基础设置", "凭证模板", -1, 0, 0x0101, 2050},
    {"单据处理", "审核", -1, 0, 0x0401, 2113},
    {"单据处理", "凭证生成", -1, 0, 0x0402, 2114},
    {"单据处理", "核销", -1, 0, 0x0404, 2115},
    {"单据处理", "账龄分析", -1, 0, 0x0601, 2118},
    {"查询", "供应商明细账", 0x11c20015, 0, 0x0510, 2131},
    {"查询", "应付到期结算表", 0x11c20107, 0, 0x0511, 2135},
    {"查询", "供应商余额表", 0x11c20017, 0, 0x0512, 2129},
    {"查询", "科目明细账", 0x11c20025, 0, 0x0513, 2132},
    {"查询", "科目余额表", 0x11c20023, 0, 0x0514, 2134},
    {"期末处理", "月结", -1, 0, 0x0600, 2145},
};

// FrameClassID takes either an entry kind or a real frame class, so it can be read only together
// with the group: 付款计划 yields 3 (pbeFrame), 供应商明细账 yields 0x11c20015. The row's Number becomes the
// RightID.
TQELUINvgtInfoRec EntryOf(const TPybEntryRow& row, bool affair) {
    TQELUINvgtInfoRec rec;
    rec.Group = row.Group;
    rec.Caption = row.Caption;
    rec.FrameClassID = row.Frame;
    rec.ModelClassID = row.Model;
    rec.Order = row.Order;
    rec.RightID = row.Number;
    rec.ServiceID = PayablesServiceID;
    rec.Flags = affair ? 1 : 0;
    rec.OpenMode = affair ? 4 : 0;
    rec.SubGroup = affair ? 0 : 2;
    return rec;
}

bool PybSame(const std::string& a, const char* b) { return platform::SameText(a, b); }

// A thing of the payables service for a platform manager run from an entry.
platform::TThingRecord PybThing(const platform::TThingRecord& thing) {
    // The record passed in stays unchanged; only the copy names the payables service.
    platform::TThingRecord out = thing;
    out.Service = PayablesServiceID;
    return out;
}

}  // namespace

// A normal return means the years are equal, so callers test no result: EAbort leaves them before
// their next step. Any difference refuses, a later year as well as an earlier one. The caption
// completes the hint, so "月结操作" gives "历史年度登录不能进行月结操作！".
void CheckCurrYear(const std::string& caption) {
    const platform::TK8UIContext& ctx = PybModuleContext();
    if (ctx.GetCurrYear() == ctx.GetModuleYear()) return;
    platform::K8MsgHint("历史年度登录不能进行" + platform::Trim(caption) + "！");
    throw platform::EAbort();
}

TPayableDataModule::TPayableDataModule() = default;

// A destructor's body runs before the members are destroyed, so the filters are withdrawn while
// the managers and bill references still exist.
TPayableDataModule::~TPayableDataModule() { UnregisterObjFilter(); }

// Adds this module's handlers to those of the base class. A new Filter method needs its own Define
// line here.
void TPayableDataModule::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8DMTemplate::DefineObjFilter(d);
    d.Define(this, &TPayableDataModule::FilterAffairFromMainConsole);
    d.Define(this, &TPayableDataModule::FilterAffairCollectionFromMainConsole);
    d.Define(this, &TPayableDataModule::FilterPayableBillEditAtom);
}

// Builds the list anew on each call, so the user bills are those the bill store reports at that
// moment. The order is fixed bill entries, user bills, then the entries the module dispatches
// itself.
std::vector<TQELUINvgtInfoRec> TPayableDataModule::NavigationEntries() {
    std::vector<TQELUINvgtInfoRec> out;
    for (const TPybEntryRow& row : kPybBillEntries) out.push_back(EntryOf(row, false));
    platform::TAcquireDefineBillFilterAtom bills;
    bills.Data.SvcID = PayablesServiceID;
    // The result is not tested: if no items come back, the loop adds nothing and the fixed entries
    // remain.
    platform::DoFilterObject(bills, 0);
    for (int i = 0; i < bills.Items.Count(); ++i) {
        const platform::TBillPropData& bill = bills.Items.Items(i).Data;
        // The system bills' own formats have their entries above.
        if (BillModelIDOfBillType(bill.ModelID) != -1) continue;
        // A user bill shares order 0x0303 and right 2100 with 付款单. Its ModelClassID holds the bill
        // type instead of a model class, and pbeUserBill is what tells Dispatch to read it that
        // way.
        TQELUINvgtInfoRec rec = EntryOf({"单据录入", "", pbeUserBill, 0, 0x0303, 2100}, false);
        rec.Caption = bill.BillName;
        rec.ModelClassID = uint32_t(bill.BillType);
        out.push_back(rec);
    }
    for (const TPybEntryRow& row : kPybAffairs) out.push_back(EntryOf(row, true));
    return out;
}

void TPayableDataModule::FilterAffairCollectionFromMainConsole(platform::TQELFilterEvent& e,
                                                               platform::TQELUINvgtRegFilterAtom& atom) {
    if (e.Mode != 3) return;
    // The module's menu is that of an instance running the payables service
    // (every package is loaded by the console, installed or not).
    if (!PybModuleContext().HasSvcNode(PayablesServiceID)) return;
    // The module passes itself along with each entry; the notice handler below acts only where the
    // atom's Owner is this module.
    for (const TQELUINvgtInfoRec& rec : NavigationEntries()) atom.RegNvgtInfo(rec, this, 1);
}

void TPayableDataModule::FilterAffairFromMainConsole(platform::TQELFilterEvent& e,
                                                     platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (atom.Owner != this || e.Mode != 5) return;
    // Set before the call, so the notice stays marked as handled even when Dispatch leaves by
    // EAbort.
    e.Handled = true;
    Dispatch(atom);
}

// Picks the branch by group, then by caption where a group holds different operations. In 初始,
// whatever is not 启用 is opened as a bill. An entry that matches no branch does nothing.
void TPayableDataModule::Dispatch(const platform::TQELUINvgtNotifyFilterAtom& atom) {
    const std::string& group = atom.Entry.Group;
    const std::string& entry = atom.Entry.Caption;
    if (PybSame(group, "初始")) {
        if (PybSame(entry, "启用")) {
            CheckCurrYear("系统启用");
            // Starting the module opens no window: the person is asked,
            // then told what came of it either way.
            platform::TK8UIContext& ctx = PybModuleContext();
            if (ctx.IsSvcStarted()) {
                platform::K8MsgHint(fmt::format("应付系统已经启用（启用期间 {} 年 {} 期），不需要再启用。",
                                                ctx.GetStartYear(), ctx.GetStartPeriod()));
                return;
            }
            // Starting ends the entry of opening bills: the person confirms it.
            if (!platform::K8MsgAsk("初始工作完成后,可以正式启用应付系统。\r\n应付系统启用后,系统才能开始正常使用,"
                                    "不能再录入期初单据。\r\n确定要启用应付系统吗？"))
                return;
            if (!activate_) activate_ = std::make_unique<TPybActivateSystemManager>();
            const platform::TThingRecord thing = PybThing(CR_Thing_Payable_ActivateSystem);
            activate_->BeginThing(0, &thing);
            // ctx is a reference, so the year and period shown are read from the context as it
            // stands after BeginThing.
            platform::K8MsgHint(fmt::format("应付系统已启用，启用期间 {} 年 {} 期。", ctx.GetStartYear(),
                                            ctx.GetStartPeriod()));
        } else {
            CheckCurrYear("初始单据录入");
            OpenBillView(atom.Entry.ModelClassID, false, true);
        }
    } else if (PybSame(group, "单据录入")) {
        CheckCurrYear("单据录入");
        // In this group the field holds an entry kind, not a frame class. The started check below
        // exempts pbeFrame, so 付款计划 can be opened before the module is in use.
        const int32_t kind = atom.Entry.FrameClassID;
        // A bill entered before the start of use would reach no ledger.
        if (kind != pbeFrame && !PybModuleContext().IsSvcStarted()) {
            platform::K8MsgHint("应付系统还没有启用,不能执行单据录入的相关操作!");
            return;
        }
        // The kind decides what ModelClassID means: a frame class for pbeFrame, a bill type for
        // pbeUserBill, a model class for pbeSystemBill.
        if (kind == pbeFrame)
            GetUIMgr().OpenFrame(this, 4, platform::ClassID(atom.Entry.ModelClassID), nullptr);
        else
            OpenBillView(atom.Entry.ModelClassID, kind == pbeUserBill, kind == pbeSystemBill);
    } else if (PybSame(group, "查询")) {
        // These entries have no CheckCurrYear, so the queries stay available in a historical year.
        // FrameClassID is a real frame class here.
        GetUIMgr().OpenFrame(this, atom.Entry.OpenMode, platform::ClassID(atom.Entry.FrameClassID), nullptr,
                             atom.Entry.Param);
    } else if (PybSame(group, "基础设置")) {
        CheckCurrYear("凭证模板设置");
        if (!baseSetup_) baseSetup_ = std::make_unique<TBaseSetupManager>();
        baseSetup_->Login(0, CR_Thing_Payable_PzTemplate);
    } else if (PybSame(group, "单据处理")) {
        // One manager serves the four operations below, told apart by the thing given to Login. It
        // is made before the year check, so a refused operation still leaves it ready for the next
        // one.
        if (!billProcess_) billProcess_ = std::make_unique<TBillProcessManager>();
        if (PybSame(entry, "审核")) {
            CheckCurrYear("单据审核");
            billProcess_->Login(0, CR_Thing_Payable_Audit);
        } else if (PybSame(entry, "凭证生成")) {
            CheckCurrYear("凭证生成");
            billProcess_->Login(0, CR_Thing_Payable_CreatePz);
        } else if (PybSame(entry, "核销")) {
            CheckCurrYear("单据核销");
            billProcess_->Login(0, CR_Thing_Payable_CAV);
        } else if (PybSame(entry, "账龄分析")) {
            CheckCurrYear("账龄分析");
            billProcess_->Login(0, CR_Thing_Payable_ZlAnalyze);
        }
    }
    // Month end whatever the chain above matched.
    if (PybSame(group, "期末处理") && PybSame(entry, "月结")) {
        CheckCurrYear("月结操作");
        if (!eom_) eom_ = std::make_unique<TPybEOMManager>();
        // Month end, like the start of use, goes through BeginThing with a record naming the
        // payables service, while the Login calls above pass their constants unchanged.
        const platform::TThingRecord thing = PybThing(CR_Thing_Payable_EOM);
        eom_->BeginThing(0, &thing);
    }
}

// Offers the bill reference to the filters first and opens the platform's window only if none
// takes it. The flags say how to read model, and the module's own entries set exactly one: 应付款单
// has kind 0, so asModel is true and only ModelClassID is filled.
void TPayableDataModule::OpenBillView(uint32_t model, bool asBillType, bool asModel) {
    auto ref = std::make_unique<platform::TBillReferenceFilterAtom>();
    ref->Sender = this;
    if (asBillType) ref->Data.BillType = int32_t(model);
    if (asModel) ref->Data.ModelClassID = model;
    if (platform::DoFilterObject(*ref, 0)) return;
    // No bill designer answered: the bill opens in the platform's bill
    // window, which keeps the reference while it is open.
    ref->Owner = this;
    ref->Data.RefKind = 255;
    GetUIMgr().OpenFrame(this, platform::omNonModal, platform::TBillViewFrame::K8ClassID, ref.get(), 0);
    // The window was given the raw pointer. Moving the unique_ptr hands over ownership without
    // changing the atom's address, and the atom then lives as long as the module.
    openedBills_.push_back(std::move(ref));
}

// Reacts to operation 2 in mode 0 only, and a blank ID list sends nothing.
void TPayableDataModule::FilterPayableBillEditAtom(platform::TQELFilterEvent& e, platform::TYFPayableBillEditAtom& atom) {
    if (e.Mode != 0 || atom.Operation != 2) return;
    const std::string ids = atom.DelRwIDsText();
    if (platform::Trim(ids).empty()) return;
    platform::IQELRequest& request = atom.Request();
    // The job joins the request the atom supplies. AddFor returns a reference to it, so the IDs
    // have to be filled in before Execute.
    auto& job = request.AddFor<payables_jobs::TPayableBillEditJob>(payables_jobs::jmpbeDelete, PayablesServiceID);
    job.Data.BillRwIDs = ids;
    request.Execute();
}

}  // namespace payables_client
