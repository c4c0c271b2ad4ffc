/*
 * Asks for the sales-to-receivables condition in a modal dialog and hands the values back through
 * reference parameters. The constructor binds the lookup edits to two scratch rows, and
 * DoShowXS2YSCondi reads the chosen codes and the salesman id from those rows, not from the
 * controls.
 */
#include "K8JXC_Frm_GetXS2YSCondi.h"

#include "K8JXC_Util_XSBase.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/sales_jobs.h"

namespace sales_client {

namespace sj = platform::sales_jobs;

TK8FrmXS2YsCondi::TK8FrmXS2YsCondi() : TForm(nullptr, "TK8FrmXS2YsCondi", "销售传应收条件") {
    BorderStyle = bsDialog;
    OKBt.ModalResult = 1;
    OKBt.Default = true;
    CancelBt.ModalResult = 2;
    const auto& from = platform::TableLabelByID(sj::tbl_XS_DDH);
    const auto& to = platform::TableLabelByID(sj::tbl_XS_XS2YSH);
    fromRow_.reset(from.CreateEmptyCacheItem().release());
    toRow_.reset(to.CreateEmptyCacheItem().release());
    fromSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, from);
    fromSets_->Bind(nullptr, fromRow_.get());
    // The edit shows the column after ddhKH, and the same column is read back as the customer
    // code; the salesman is shown from the column after ddhYWY but read back from ddhYWY itself.
    fromSets_->BindColumnSet(FromCustBEdt, int16_t(sj::ddhKH + 1), 255, platform::cloRefLookup);
    fromSets_->BindColumnSet(YWYBEdt, int16_t(sj::ddhYWY + 1), 255, platform::cloRefLookup);
    toSets_ = std::make_unique<platform::TK8CtrlColumnSets>(nullptr, 0, to);
    toSets_->Bind(nullptr, toRow_.get());
    toSets_->BindColumnSet(EndCustBEdt, sj::ysKHCode, 255, platform::cloRefLookup);
}

TK8FrmXS2YsCondi::~TK8FrmXS2YsCondi() {
    fromSets_->Bind(nullptr, nullptr);
    toSets_->Bind(nullptr, nullptr);
}

bool DoShowXS2YSCondi(platform::TK8UIContext& context, platform::TQELFilterParticipant* uiUtil,
                      platform::TDateTime& dateFrom, platform::TDateTime& dateTo, platform::TDateTime& ysDate,
                      std::string& customerFrom, std::string& customerTo, int32_t& salesmanID) {
    (void)context, (void)uiUtil;
    TK8FrmXS2YsCondi form;
    // Only the dates are seeded; the customers and the salesman start from empty rows whatever the
    // caller passes.
    form.FromDateDP.SetDate(dateFrom);
    form.EndDateDP.SetDate(dateTo);
    form.YsDateDP.SetDate(ysDate);
    // Leaving here keeps the caller's values untouched.
    if (form.ShowModal() != 1) return false;
    dateFrom = form.FromDateDP.Date();
    dateTo = form.EndDateDP.Date();
    ysDate = form.YsDateDP.Date();
    customerFrom = TextOf(form.FromRow(), int16_t(sj::ddhKH + 1));
    customerTo = TextOf(form.ToRow(), sj::ysKHCode);
    // A first customer C010 with no last one becomes the range C010 to C010; two empty codes stay
    // empty.
    if (customerTo.empty()) customerTo = customerFrom;
    salesmanID = IntOf(form.FromRow(), sj::ddhYWY);
    return true;
}

}  // namespace sales_client
