/*
 * Supplies the description texts of three diagnosis items and lists the items through a
 * namespace-scope registrar, whose construction at load time does the registering. No checking or
 * repairing is done here; the classes only describe themselves.
 */
#include "K8JXC_Util_Diagnose.h"

namespace purchase_client {

std::string TJXCCGToPzDgns::DgnsDescription() const {
    return "1.cg2ysb到jxc_cg2pz表数据是否传输正确。\r\n"
           "2.jxc_cg2pz到CP_MiddlePzMain表数据传输是否正确。\r\n"
           "3.CP_MiddlePzMain到ZW_AcctVchr表数据传输是否正确。";
}

std::string TJXCUserResIdenticalDgns::DgnsDescription() const {
    return "检查账套中表CERT_Member记录的人员的GUID与orbhub中CERT_Member记录的人员的GUID是否一致。\r\n"
           "修改完之后需要重新授权。";
}

std::string TJXCKCYEandRealHappenDgns::DgnsDescription() const {
    return "库存余额中记录的未确认数量和库存发生的未确认数量是否一致。\r\n"
           "这里的未确认数量不包括采购未确认的验收和未确认的采购退货。";
}

namespace {
// Listed while the package is loaded, in this order.
const platform::TDiagnoseItemsRegistrar<TJXCCGToPzDgns, TJXCKCYEandRealHappenDgns, TJXCUserResIdenticalDgns>
    kDiagnoseItems;
}  // namespace

}  // namespace purchase_client
