/*
 * Defines a contract list from a single column table: the base class prepares the query, then the
 * table is handed to XMZJCreateColumns. Nothing is computed per row here, so the figures appear as
 * the query answers them.
 */
#include "K8_Frame_Qalys_XMZJ_HTMX.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pact.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_HTMX);

// Ownership of the new filter passes to the caller; this class keeps no pointer to it.
std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_HTMX::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysHTMX>();
}

void TK8_Frame_Qalys_HTMX::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // The values are positional and each row spells out all ten, so reordering the members of
    // TXMZJColumn could change the meaning of these rows without a compile error. The last value
    // is true for RwID and BillTag, the two identity columns, and false for the rest.
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"合同方式", "PactType", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"单据编号", "DJBH", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"合同编号", "HTBH", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同名称", "HTMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同类型编码", "LXID", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"合同类型", "LXMC", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"项目编码", "XMID", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"项目名称", "XMMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"乙方单位编码", "YFDWID", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"乙方单位", "YFDWMC", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同总额", "TotalMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"审计金额", "AuditMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
    };
    // The table is a local array that ends with this method, so the columns have to be complete
    // when this call returns.
    XMZJCreateColumns(query, columns);
}

}  // namespace projfund_client
