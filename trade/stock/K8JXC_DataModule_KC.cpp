/*
 * Answers the filter atoms that reach the inventory module. DefineObjFilter ties each atom type to
 * one method, and the framework then calls that method with an event whose mode decides whether
 * the module reacts. The navigation entry offered to the main console comes back later as a
 * notice, which opens the template console, created on first use and then kept. The department
 * mode is read once at construction, while the month-end check queries the database on each call.
 */
#include "K8JXC_DataModule_KC.h"

#include "platform/data/platformtables.h"
#include "platform/billdesign/billview.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/navatoms.h"

namespace stock_client {

K8_REGISTER_DATAMODULES(TK8DataModuleKC);

// The base data the module's bills refer to, kept from its menu: 物品（类别与物品）、计量单位、仓库、部门.
const platform::TBaseDataMenuRegistrar kTK8DataModuleKCBaseData(TK8DataModuleKC::K8ClassID, {platform::tbl_Goods, platform::tbl_MeasureUnit, platform::tbl_Store, platform::tbl_Dept});

namespace {

// The module's one navigation entry.
platform::TQELUINvgtInfoRec KCNavigationEntry() {
    platform::TQELUINvgtInfoRec rec;
    rec.Group = "其他";
    rec.Caption = "凭证模板";
    rec.OpenMode = 0;
    rec.FrameClassID = 0x40001;
    rec.Param = -1;
    rec.SubGroup = 0;
    rec.Flags = 0;
    // Must equal kNvgtVoucherTemplate: the notice handler recognises the entry by this number
    // together with the caption.
    rec.Order = 272;
    rec.ServiceID = platform::stock_jobs::StockServiceID;
    rec.RightID = 16;
    return rec;
}

// The navigation type of the voucher-template entry and of a bill notice.
constexpr int32_t kNvgtVoucherTemplate = 272;
constexpr int32_t kNvgtBill = 256;

}  // namespace

// Inventory must stand past the period being closed. Closing 2008/5 passes with inventory at
// 2008/6 and is refused at 2008/5, which is still open. Closing 2008/12 passes at 2009/1, the year
// change.
bool KCMonthOverAllows(int32_t y, int32_t p, int32_t Y, int32_t P, std::string& msg) {
    msg.clear();
    if ((y == Y + 1 && p == 1 && P == 12) || (y == Y && p > P)) return true;
    msg = platform::Format("应付期间:%d年%d月,库存期间:%d年%d月,应该库存先月结,应付后月结.", {Y, P, y, p});
    return false;
}

TK8DataModuleKC::TK8DataModuleKC() {
    // Without a current context the flag keeps its default, false.
    if (auto* context = platform::FindCurrentUIContext()) zywz_ = trade_common_client::ZYWZFilter(*context);
}

// Unregisters before the members are destroyed, since the handlers use them.
TK8DataModuleKC::~TK8DataModuleKC() { UnregisterObjFilter(); }

void TK8DataModuleKC::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    // The base class's own filters would be lost without this call.
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TK8DataModuleKC::DoFilterNvgtNotifyFA);
    d.Define(this, &TK8DataModuleKC::FilterAffairCollectionFromMainConsole);
    d.Define(this, &TK8DataModuleKC::FilterCheckKCHasMonthOver);
    d.Define(this, &TK8DataModuleKC::FilterZYWZAtom);
}

void TK8DataModuleKC::FilterAffairCollectionFromMainConsole(platform::TQELFilterEvent&,
                                                            platform::TQELUINvgtRegFilterAtom& atom) {
    atom.RegNvgtInfo(KCNavigationEntry(), this, 1);
}

void TK8DataModuleKC::DoFilterNvgtNotifyFA(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    // Param is the bill's ID, and 0 means there is none. This branch does not look at the mode.
    if (atom.Kind == 1 && atom.RequestCode == kNvgtBill && atom.Param != 0) {
        platform::TBillReferenceFilterAtom bill;
        bill.Sender = this;
        bill.Data.RefKind = 1;
        bill.Data.ModelClassID = atom.Entry.ModelClassID;
        bill.Data.BillIDs = {atom.Param};
        const auto answer = DoFilterObject(bill, 0);
        // The notice counts as handled just when some listener took the bill.
        e.Handled = e.Result = answer.Handled;
    }
    if (e.Mode != 5 || atom.Owner != this) return;
    // The entry's own number wins; a notice with Order 0 and RequestCode 272 is still recognised.
    const int32_t type = atom.Entry.Order ? atom.Entry.Order : atom.RequestCode;
    if (!platform::SameText(atom.Caption, "凭证模板") || type != kNvgtVoucherTemplate) return;
    if (!console_) console_ = std::make_unique<TKCBaseSetupManager>();
    console_->Login(0, CR_Thing_KC_PzTemplate);
    e.Handled = e.Result = true;
}

void TK8DataModuleKC::FilterCheckKCHasMonthOver(platform::TQELFilterEvent& e, platform::TYFEOMCheckFilter& atom) {
    if (e.Mode != 5) return;
    auto& context = GetK8Context();
    // Set before the early returns, so a missing period record or an inventory without bills does
    // not hold payables back.
    atom.Result = 0;
    auto period = context.OpenRecordSet("select CurrPeriod,ZTYear from jc_PeriodSet where ServiceID=303104000");
    if (!period || period->Eof()) return;
    auto bills = context.OpenRecordSet("select count(*) from jxc_rkdh");
    if (!bills || bills->Eof() || bills->Fields(0).AsInteger() == 0) return;
    // The indexes follow the select list: period first, then year.
    const int32_t p = period->Fields(0).AsInteger(), y = period->Fields(1).AsInteger();
    std::string msg;
    if (KCMonthOverAllows(y, p, atom.Year, atom.Period, msg)) return;
    atom.Result = 2;
    atom.Message = msg;
    e.Handled = true;
}

void TK8DataModuleKC::FilterZYWZAtom(platform::TQELFilterEvent& e, trade_common_client::TJXCKCZYWZAtom& atom) {
    // The value is filled in for mode 0 only, but the atom is marked handled in every mode.
    if (e.Mode == 0) atom.ZYWZ = zywz_;
    e.Handled = true;
}

}  // namespace stock_client
