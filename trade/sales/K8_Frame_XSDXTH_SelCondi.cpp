/*
 * Asks for a date range in a modal dialog, where OK closes with result 1 and Cancel with 2.
 */
#include "K8_Frame_XSDXTH_SelCondi.h"

namespace sales_client {

TFrmXSDXSelCondi::TFrmXSDXSelCondi() : TForm(nullptr, "TFrmXSDXSelCondi", "代销退回条件") {
    BorderStyle = bsDialog;
    OKBt.ModalResult = 1;
    OKBt.Default = true;
    CancelBt.ModalResult = 2;
}

bool ShowXSDXSelCondi(platform::TDateTime& dateFrom, platform::TDateTime& dateTo) {
    TFrmXSDXSelCondi form;
    form.StartDP.SetDate(dateFrom);
    form.EndDP.SetDate(dateTo);
    const bool ok = form.ShowModal() == 1;
    // Both dates are written back after Cancel too, so the return value decides whether they
    // count.
    dateFrom = form.StartDP.Date();
    dateTo = form.EndDP.Date();
    return ok;
}

}  // namespace sales_client
