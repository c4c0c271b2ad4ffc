/*
 * Defines the sales quotation on top of the shared sales bill model: its two tables, its action
 * list with a history item, and the closing operations that scripts may call. Closing from the
 * model's own methods or from a script ends in the same service request, after which the answered
 * bill replaces the one held. Scripts reach the model through a wrapper that is registered for as
 * long as this module is loaded.
 */
#include "K8JXC_Util_XSBJD.h"

#include "K8JXC_Frame_XSBJDHistory.h"
#include "platform/screens/framemgr.h"

namespace sales_client {

K8_REGISTER_BILLMODELS(Tk8JXC_XSBJD);

using namespace platform::sales_jobs;

namespace {
// Registration hangs on the lifetime of one static object: its constructor runs at static
// initialization and its destructor at unload, so nothing has to call either by hand.
const struct TWrapperRegistration {
    TWrapperRegistration() { platform::scriptpack::ObjectWrappers().RegisterObjectWrapper<TK8JXCXSObjWrapper>(); }
    ~TWrapperRegistration() { platform::scriptpack::ObjectWrappers().UnRegisterObjectWrapper<TK8JXCXSObjWrapper>(); }
} kWrapperRegistration;
}  // namespace

bool Tk8JXC_XSBJD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_XS_BJDH;
    detail = tbl_XS_BJDB;
    assist = 0;
    return true;
}

void Tk8JXC_XSBJD::DefineActionData(platform::TActionItemDefiner& definer) {
    TXSActionLayout layout;
    layout.AfterRefresh = [](auto& d) {
        d.AddItem(xsaHistory, "历史报价", 40);
        d.AddSeparator();
    };
    DefineSalesActions(definer, layout);
}

void Tk8JXC_XSBJD::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXCXSBillModel::DefineObjFilter(definer);
    Bind(xsaHistory, &Tk8JXC_XSBJD::ActionHistory);
}

// The flag travels inside Data.Bill, next to a full copy of the bill. Any standard exception,
// whether from sending or from taking the answer back, becomes false, so a script gets a Boolean
// instead of an exception.
bool Tk8JXC_XSBJD::Close(uint8_t how) {
    try {
        platform::IQELRequest request = NewRequest();
        auto& job = request.Add<Tk8JXC_XS_BJDJob>(jm_BJD_Close);
        job.Data.Bill.Flag = how;
        AddBillTo(job);
        request.Execute();
        TakeAnsweredBill(request);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Mode 1 asks for the enabled state and mode 2 runs the action; other modes fall through.
void Tk8JXC_XSBJD::ActionHistory(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) info.Enabled = true;
    if (mode == 2) platform::GetFrameMgr().ShowModalFrame(this, TFrmBJDHistory::K8ClassID);
}

void TK8JXCXSObjWrapper::DefineClass(platform::scriptpack::TScriptClass& cls) {
    TCustomObjectWrapper::DefineClass(cls);
    cls.AddMethod("function BillCancel: Boolean");
    cls.AddMethod("function BillComplete: Boolean");
}

void TK8JXCXSObjWrapper::CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info&,
                                    const std::string& name, const platform::scriptpack::TScriptArgs&,
                                    platform::Variant& result) {
    result = platform::Variant();
    auto* model = instance.As<Tk8JXC_XSBJD>();
    if (!model) return;
    // Names are compared in upper case although DefineClass declares them in mixed case.
    if (name == "BILLCANCEL") result = platform::Variant(model->BillCancel());
    else if (name == "BILLCOMPLETE") result = platform::Variant(model->BillComplete());
}

}  // namespace sales_client
