// The sales quotation (销售报价单): the first bill of the sales chain. Its
// closing operations, cancel and complete, are published to the platform's
// script engine through an object wrapper; "历史报价" shows earlier quoted
// prices of one goods.
#pragma once

#include "K8JXC_Util_XSBase.h"
#include "platform/scriptpack/objectwrapper.h"

namespace sales_client {

class Tk8JXC_XSBJD : public TK8JXCXSBillModel {
public:
    K8_BILLMODEL(Tk8JXC_XSBJD, 0x1232010a, 0x1129);
    std::string ModelDescription() const override { return "销售-销售报价单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void DefineActionData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    int16_t FlagColumn() const override { return platform::sales_jobs::bjdhClosed; }

    // Close the quotation through the sales service: true when it answered,
    // false when the request raised (nothing shown).
    bool BillCancel() { return Close(0); }
    bool BillComplete() { return Close(1); }

    void ActionHistory(platform::TQELUIActionInfo& info, int mode);

private:
    bool Close(uint8_t how);
};

// The quotation's operations published to the scripts: "BILLCANCEL" and
// "BILLCOMPLETE" answer a Boolean, any other name Null.
class TK8JXCXSObjWrapper : public platform::scriptpack::TCustomObjectWrapper {
public:
    const std::type_info& GetObjClass() const override { return typeid(Tk8JXC_XSBJD); }
    void DefineClass(platform::scriptpack::TScriptClass& cls) override;
    void CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                    const std::string& name, const platform::scriptpack::TScriptArgs& args,
                    platform::Variant& result) override;
};

}  // namespace sales_client
