/*
 * Answers the atoms that the purchasing screens broadcast, each in the handler that
 * DefineObjFilter binds to it. Where a handler checks the event's mode, a foreign mode leaves the
 * atom untouched; results go back in the atom itself. Bill numbers and configuration each take a
 * request with one job, which is executed at once and then read. Budget bookings are instead added
 * to the sender's request and travel when the sender executes it. The voucher console is the one
 * object kept between notices.
 */
#include "K8JXC_DataModule_CG.h"

#include "K8JXC_Job_CG2YS.h"
#include "K8JXC_Util_CGDefine.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/optstore.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/navatoms.h"

namespace purchase_client {

K8_REGISTER_DATAMODULES(TK8DataModuleCG);

// The base data the module's bills refer to, kept from its menu: 供应商、物品（类别与物品）、计量单位、仓库、部门、职员.
const platform::TBaseDataMenuRegistrar kTK8DataModuleCGBaseData(TK8DataModuleCG::K8ClassID, {platform::tbl_Supplier, platform::tbl_Goods, platform::tbl_MeasureUnit, platform::tbl_Store, platform::tbl_Dept, platform::tbl_Staff});

namespace {

// The entry values of the two notices: the notice of an entry is told apart by its value.
constexpr int32_t kVoucherEntry = 0x10000, kKitchenEntry = 0x20000;

// A navigation entry: group, caption, 0, 0x40001, -1, 0, 0, 0, entry
// value, the purchasing service, right.
platform::TQELUINvgtInfoRec NavigationEntry(const char* caption, int32_t entry, int32_t right) {
    platform::TQELUINvgtInfoRec rec;
    rec.Group = "基础设置";
    rec.Caption = caption;
    rec.OpenMode = 0;
    rec.FrameClassID = 0x40001;
    rec.Param = -1;
    rec.SubGroup = 0;
    rec.Flags = 0;
    // Order carries the entry value, and DoFilterNvgtNotifyFA reads it back from atom.Entry.Order.
    // Both entries share the other fixed fields, so this value is what tells them apart.
    rec.Order = entry;
    rec.ServiceID = kCGServiceID;
    rec.RightID = right;
    return rec;
}

// The notice of a purchasing bill opened from navigation.
constexpr int32_t kNvgtBill = 512;

}  // namespace

TK8DataModuleCG::TK8DataModuleCG() = default;

// The handlers are bound to this object, so they are unregistered while it is still whole;
// console_ is destroyed only after this body has run.
TK8DataModuleCG::~TK8DataModuleCG() { UnregisterObjFilter(); }

// The base class adds its own handlers first. A new atom handler has to be defined here as well,
// since the methods of this class do not call one another's handlers directly.
void TK8DataModuleCG::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TK8DataModuleCG::DoFilterNvgtNotifyFA);
    d.Define(this, &TK8DataModuleCG::DoGetCGBillCodeFA);
    d.Define(this, &TK8DataModuleCG::FilterNvgtReg);
    d.Define(this, &TK8DataModuleCG::DoFilterBudget);
    d.Define(this, &TK8DataModuleCG::FilterGetUserDepartInfoFilterAtom);
    d.Define(this, &TK8DataModuleCG::DoFilterJXCConfig);
}

void TK8DataModuleCG::FilterNvgtReg(platform::TQELFilterEvent&, platform::TQELUINvgtRegFilterAtom& atom) {
    // Only the presence of the item counts; its value is not read. The voucher entry is registered
    // either way, and with a right, while the kitchen entry passes 0.
    if (!GetK8Context().GetAppOptInfoProvider().FindItem(-1, "BASE"))
        atom.RegNvgtInfo(NavigationEntry("厨房模板", kKitchenEntry, 0), this, 1);
    atom.RegNvgtInfo(NavigationEntry("凭证模板", kVoucherEntry, 0x6043), this, 1);
}

// Two kinds of notice arrive here: a bill to open, and a click on one of the module's own entries.
// The first block does not return, so a bill notice also runs through the entry check, which ends
// it unless mode, owner and group fit.
void TK8DataModuleCG::DoFilterNvgtNotifyFA(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    // A Param of 0 names no bill, so such a notice is not passed on.
    if (atom.Kind == 1 && atom.RequestCode == kNvgtBill && atom.Param != 0) {
        platform::TBillReferenceFilterAtom bill;
        bill.Sender = this;
        bill.Data.RefKind = 1;
        bill.Data.BillIDs = {atom.Param};
        // The bill is offered to whichever filter handles bill references, and the event takes
        // over that outcome: if nobody answers, both Handled and Result become false.
        const bool answered = DoFilterObject(bill, 0).Handled;
        e.Handled = e.Result = answered;
    }
    if (e.Mode != 5 || atom.Owner != this || !platform::SameText(atom.Group, "基础设置")) return;
    // By the entry's value; a notice made without an entry (value 0) names it by caption.
    int32_t entry = atom.Entry.Order;
    if (entry == 0 && platform::SameText(atom.Caption, "凭证模板")) entry = kVoucherEntry;
    if (entry == 0 && platform::SameText(atom.Caption, "厨房模板")) entry = kKitchenEntry;
    if (entry == kVoucherEntry) {
        // The console is made on the first notice and reused later, but Login runs on every one.
        if (!console_) console_ = std::make_unique<TBaseSetupManager>(nullptr);
        console_->Login(0, CR_JXC_CG_Thing_PzTemplate);
        e.Handled = e.Result = true;
    } else if (entry == kKitchenEntry) {
        platform::GetUIMgr().OpenFrame(this, platform::omNonModal, cls_CFTemplateFrame, nullptr, 0);
        e.Handled = e.Result = true;
    }
}

void TK8DataModuleCG::DoGetCGBillCodeFA(platform::TQELFilterEvent& e, TCGGetNewBillCodeFilterAtom& atom) {
    if (e.Mode != 1) return;
    auto request = platform::NewRequestFor(kCGServiceID, 0, 3);
    auto& job = request.Add<purchase_jobs::TCGGetBillCodeJob>(purchase_jobs::jm_gbc_GetNewCode);
    job.Data.BillKind = atom.BillKind;
    job.Data.CodeColumnID = atom.CodeColumnID;
    job.Data.LoginDate = GetK8Context().GetCurrLoginDate();
    request.Execute();
    // The number is copied and the event marked handled only once Execute has returned, so an
    // exception from it leaves NewCode as the sender set it.
    atom.NewCode = job.Data.BillCode;
    e.Handled = true;
}

void TK8DataModuleCG::DoFilterBudget(platform::TQELFilterEvent& e, TBudgetFilterAtom& atom) {
    if (e.Mode != 0 || !atom.Items) return;
    const TBudgetDataArray& items = *atom.Items;
    if (atom.Action == baQuery) {
        // The query screen shows one department and one item, so an empty list is refused just
        // like a longer one.
        if (items.size() != 1) {
            platform::K8MsgWarnEx("预算查询只支持单部门、单物品查询！");
            return;
        }
        const TBudgetType type = JxcBudget_GetType(items[0].DeptID);
        if (type == btNil) {
            platform::K8MsgHint("本部门没有进行预算设置。");
            return;
        }
        platform::GetUIMgr().OpenFrame(this, platform::omModal, cls_BudgetQueryFrame, &atom, int(type));
        return;
    }
    // Nothing is executed from here on: without a request from the sender there is nowhere to put
    // the bookings, and the atom is left alone.
    if (atom.Action != baUpdate || !atom.Request) return;
    platform::TQELCollection rows;
    const auto& label = platform::TableLabelByID(platform::purchase_tables::tbl_JXC_DeptBudget);
    // The department's budget type decides the way of booking. Two items of 100 and 50 for a
    // btDept department make two direct calls; an item of 30 for a btGoods department becomes one
    // row in rows, booked after the loop.
    for (const TBudgetItem& item : items) {
        switch (JxcBudget_GetType(item.DeptID)) {
        case btDept:
            // A department budget is booked by amount alone; the item's WPID plays no part.
            JxcBudget_UpdateYe(*atom.Request, item.DeptID, item.Amount, true);
            break;
        case btGoods: {
            auto& row = label.CreateEmptyCacheItem(rows);
            row.FieldByColumnID(platform::purchase_tables::dbDept).SetAsInteger(item.DeptID);
            row.FieldByColumnID(platform::purchase_tables::dbBudgetType).SetAsInteger(btGoods);
            row.FieldByColumnID(platform::purchase_tables::dbWPLB).SetAsInteger(item.WPID);
            row.FieldByColumnID(platform::purchase_tables::dbAmount).SetAsFloat(item.Amount);
            break;
        }
        // A department without a budget type is skipped silently, unlike in a query, so bills of
        // such departments can still be saved.
        default:
            break;
        }
    }
    // The goods rows go over in a single call, and an empty collection makes none.
    if (!rows.IsEmpty()) JxcBudget_UpdateYe(*atom.Request, rows, true);
}

void TK8DataModuleCG::FilterGetUserDepartInfoFilterAtom(platform::TQELFilterEvent& e,
                                                         TCGGetCurrUserDepartFilterAtom& atom) {
    if (e.Mode != 1) return;
    auto& context = GetK8Context();
    atom.Employee = context.LookUpBaseData(platform::tbl_Staff, 8, platform::Variant(context.GetCurrUser()));
    // Cleared before the lookup, so that a user without a staff row gets two null rows and not a
    // department left over in the atom.
    atom.Department = nullptr;
    if (atom.Employee) {
        const int32_t dept = atom.Employee->FieldByColumnID(33).AsInteger();
        // Column 33 of the staff row gives the department as an integer, but the lookup is handed
        // it as text.
        atom.Department = context.LookUpBaseData(platform::tbl_Dept, 1, platform::Variant(std::to_string(dept)));
    }
}

// Mode 1 can only load. In mode 5 a LoadRequest of 1 loads and every other value saves, so a
// sender in mode 5 must set LoadRequest to 1 if it wants to read.
void TK8DataModuleCG::DoFilterJXCConfig(platform::TQELFilterEvent& e,
                                        platform::trade_common_jobs::TJXCConfigDataFilter& atom) {
    using purchase_jobs::TCG2YFDataJob;
    auto& cfg = atom.Data;
    if (e.Mode != 1 && e.Mode != 5) return;
    if (e.Mode == 1 && cfg.LoadRequest != 1) return;
    auto request = platform::NewRequestFor(kCGServiceID, 0, 3);
    if (cfg.LoadRequest == 1) {
        auto& job = request.Add<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_LoadConfigData);
        request.Execute();
        // Flags 1..15 are atom positions 4..18; in mode 1 position 17 (flag 14) keeps the sender's value.
        for (int n = 1; n <= 15; ++n)
            if (e.Mode == 5 || n != 14) cfg.Flags[size_t(n - 1)] = job.Data.ConfigFlag(n);
        cfg.Value = job.Data.ConfigValue;
        // The last three flags live in a second array, shifted by 16: flag 17, for example, is
        // MoreFlags[1].
        for (int n = 16; n <= 18; ++n) cfg.MoreFlags[size_t(n - 16)] = job.Data.ConfigFlag(n);
        return;
    }
    // Saving writes all eighteen flags and the value, with no exception for flag 14. The sender
    // must therefore have filled the whole record, or its unset fields replace the stored ones.
    auto& job = request.Add<TCG2YFDataJob>(purchase_jobs::jm_jxc_cg2ys_SaveConfigData);
    for (int n = 1; n <= 15; ++n) job.Data.ConfigFlag(n) = cfg.Flags[size_t(n - 1)];
    job.Data.ConfigValue = cfg.Value;
    for (int n = 16; n <= 18; ++n) job.Data.ConfigFlag(n) = cfg.MoreFlags[size_t(n - 16)];
    request.Execute();
}

}  // namespace purchase_client
