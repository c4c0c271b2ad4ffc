/*
 * Asks for a date range, a supplier range, a checker, a bill type and a payables date in one modal
 * dialog. The lookup edits are bound to two empty rows that belong to the form, so a chosen
 * supplier or checker lands in a row and is read from there after OK. The outputs are written only
 * at that point; a cancel leaves the caller's values as they were.
 */
#include "GetYFPeriodUnit.h"

#include <algorithm>

#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/jobs/payables_tables.h"
#include "platform/jobs/purchase_tables.h"

namespace purchase_client {

namespace {
using namespace platform::acceptance_tables;
using platform::purchase_tables::tbl_JXC_CGJHDB;

constexpr int16_t kPlanGYSCode = 51;  // the order line's supplier code (name 52)
constexpr int16_t kStaffDuty = 35;
}  // namespace

TZQForm::TZQForm() : TForm(nullptr, "TZQForm", "帐期范围") {
    BorderStyle = bsDialog;
    btnOK.ModalResult = 1;
    btnOK.Default = true;
    btnCancel.ModalResult = 2;
    btnCancel.Cancel = true;
    BillTypeCB.Style = platform::csDropDownList;
    for (const char* item : {"验收单", "无订单收货", "退货单"}) BillTypeCB.AddItem(item);
    // No type is chosen at first, and the caller receives -1 if it stays that way.
    BillTypeCB.SetItemIndex(-1);
    cbBySupplier.SetVisible(false);
    const auto& plan = platform::TableLabelByID(tbl_JXC_CGJHDB);
    const auto& line = platform::TableLabelByID(tbl_JXC_SHDB);
    fromRow_.reset(plan.CreateEmptyCacheItem().release());
    toRow_.reset(line.CreateEmptyCacheItem().release());
    // Two column sets are needed because the first supplier is a column of the order table, while
    // the last supplier and the checker are columns of the acceptance table.
    fromSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, plan);
    fromSets_->Bind(nullptr, fromRow_.get());
    fromSets_->BindColumnSet(edtGYSFrom, kPlanGYSCode, 255, platform::cloRefLookup);
    toSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, line);
    toSets_->Bind(nullptr, toRow_.get());
    toSets_->BindColumnSet(edtGYSTo, shbGYSCode, 255, platform::cloRefLookup);
    toSets_->BindColumnSet(edtYHY, shbYHYCode, 255, platform::cloRefLookup);
    // The checker (验收员) is one of the staff who receive goods.
    toSets_->GetDataMonitor().RegisterBeforeLookup(
        [](platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool&) {
            // The hook runs for the supplier lookup of this set too, which must stay unfiltered.
            if (cs.ColumnID() != shbYHYCode) return;
            atom.SetUserDynamicFilter([](platform::TBaseDataAtom&, platform::TK8CacheItem& row) {
                // Rows of a table without the duty column are let through, as there is nothing to
                // test them on.
                if (!row.TableLabel().FindColumnLabel(kStaffDuty)) return true;
                const int32_t duty = row.FieldByColumnID(kStaffDuty).AsInteger();
                return duty == 405 || duty == 505;
            });
        });
}

TZQForm::~TZQForm() {
    // The sets hold plain pointers to the rows, so both are unbound before any member is
    // destroyed.
    fromSets_->Bind(nullptr, nullptr);
    toSets_->Bind(nullptr, nullptr);
}

bool DoShowGetPeriodDate(platform::TK8UIContext& context, platform::TQELFilterParticipant* util,
                         platform::TDateTime& dateFrom, platform::TDateTime& dateTo,
                         platform::TDateTime& payablesDate, bool& bySupplier, std::string& supplierFrom,
                         std::string& supplierTo, int32_t& checkerID, int32_t& billType, bool showPayablesDate) {
    (void)util;
    TZQForm form;
    form.dtpDateFrom.SetDate(dateFrom);
    form.dtpDateTo.SetDate(dateTo);
    // The payables date stays in the payables module's current period.
    auto& payables = context.GetModuleContext(platform::payables_tables::PayablesServiceID);
    const auto [first, last] = payables.DateRangeOfPeriod(payables.GetModuleYear(), payables.GetCurrPeriod());
    form.MinYFDate = first;
    form.MaxYFDate = last;
    const platform::TDateTime login = context.GetCurrLoginDate();
    // A login date past the period starts at its last day: 5 April in a March period gives 31
    // March.
    form.dtpYFDate.SetDate(login > last ? last : login);
    form.Label7.SetVisible(showPayablesDate);
    form.dtpYFDate.SetVisible(showPayablesDate);
    if (form.ShowModal() != 1) return false;
    dateFrom = form.dtpDateFrom.Date();
    dateTo = form.dtpDateTo.Date();
    // The clamp also catches dates before the period, such as a February login, and applies even
    // when the date edit is hidden.
    payablesDate = std::clamp(form.dtpYFDate.Date(), first, last);
    bySupplier = form.cbBySupplier.Checked();
    supplierFrom = form.FromRow().FieldByColumnID(kPlanGYSCode).AsString();
    supplierTo = form.ToRow().FieldByColumnID(shbGYSCode).AsString();
    // Giving only the first supplier means a range of that one supplier.
    if (supplierTo.empty()) supplierTo = supplierFrom;
    // The edit shows the checker's code, but the ID comes from its own column in the same row.
    checkerID = form.ToRow().FieldByColumnID(shbYHY).AsInteger();
    billType = form.BillTypeCB.ItemIndex();
    return true;
}

bool DoShowGetPeriodDate(platform::TK8UIContext& context, platform::TQELFilterParticipant* util, TYFCondition& c,
                         bool showPayablesDate) {
    // The members of c are passed by reference, so OK updates c in place.
    return DoShowGetPeriodDate(context, util, c.DateFrom, c.DateTo, c.PayablesDate, c.BySupplier, c.SupplierFrom,
                               c.SupplierTo, c.YHYID, c.BillType, showPayablesDate);
}

}  // namespace purchase_client
