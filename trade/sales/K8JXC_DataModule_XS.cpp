/*
 * Turns console navigation notices into sales screens. DefineObjFilter hooks the handlers into the
 * object filter, and DoFilterNvgtNotifyFA then either passes a bill notice on as a bill reference
 * or, in mode 5, matches service and captions. The voucher console is kept in console_ between
 * notices.
 */
#include "K8JXC_DataModule_XS.h"

#include "K8JXC_Util_XS2YS.h"
#include "platform/data/platformtables.h"
#include "platform/billdesign/billview.h"
#include "platform/core/text.h"
#include "platform/jobs/sales_jobs.h"
#include "platform/screens/navatoms.h"

namespace sales_client {

K8_REGISTER_DATAMODULES(TK8DataModuleXS);

// The base data the module's bills refer to, kept from its menu: 客户、物品（类别与物品）、计量单位、仓库、部门、职员.
const platform::TBaseDataMenuRegistrar kTK8DataModuleXSBaseData(TK8DataModuleXS::K8ClassID, {platform::tbl_Customer, platform::tbl_Goods, platform::tbl_MeasureUnit, platform::tbl_Store, platform::tbl_Dept, platform::tbl_Staff});

// The filter is unregistered before the object goes away, so no later notice can reach a destroyed
// module.
TK8DataModuleXS::~TK8DataModuleXS() {
    console_.reset();
    UnregisterObjFilter();
}

void TK8DataModuleXS::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TK8DataModuleXS::DoFilterNvgtNotifyFA);
    d.Define(this, &TK8DataModuleXS::FilterNvgtReg);
}

void TK8DataModuleXS::DoFilterNvgtNotifyFA(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (atom.Kind == 1 && atom.RequestCode == kXSNvgtBill && atom.ClassID != 0) {
        platform::TBillReferenceFilterAtom bill;
        bill.Sender = this;
        bill.Data.RefKind = 255;
        bill.Data.ModelClassID = uint32_t(atom.ClassID);
        bill.Data.BillFlag = atom.Param;
        bill.Data.Value = atom.Entry.Param;
        // The nested filter's answer becomes this notice's answer; if nobody opens the bill, the
        // notice stays unhandled.
        const bool answered = DoFilterObject(bill, 0).Handled;
        e.Handled = e.Result = answered;
    }
    if (e.Mode != 5) return;
    if (atom.Entry.ServiceID != platform::sales_jobs::SalesServiceID) return;
    if (platform::SameText(atom.Group, "基础设置") && platform::SameText(atom.Caption, "凭证模板")) {
        // Created on the first request only; later ones log in again on the same console.
        if (!console_) console_ = std::make_unique<TXSBaseSetupManager>();
        console_->Login(0, CR_XS_Thing_PzTemplate);
        e.Handled = e.Result = true;
    } else if (platform::SameText(atom.Group, "核算") && platform::SameText(atom.Caption, "生成应收")) {
        JXC_ExportXS2YSData(nullptr, &GetK8Context());
        e.Handled = e.Result = true;
    }
}

}  // namespace sales_client
