/*
 * Lays out the purchase lines behind the contractor balances: the module's common query setup
 * comes first, then a table of columns is added in display order, and the result starts folded.
 * Filling and toolbar are left to the inherited frame, so a change to what the query shows is made
 * in the table.
 */
#include "K8_Frame_Qalys_XMZJ_StockWLK.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_StockWLK);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_StockWLK::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysStockWLK>();
}

void TK8_Frame_Qalys_StockWLK::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    // The entries are positional, so a value put one place off silently changes another property.
    // The eighth value marks the columns to sum: the purchase, paid and unpaid money have it,
    // while quantity and unit price do not, since adding prices or amounts of different goods
    // gives no useful figure.
    const TXMZJColumn columns[] = {
        {"行ID", "RwID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"单据标识", "BillTag", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"乙方单位编码", "WLDWCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"乙方单位", "WLDWName", platform::qctString, 0, false, false, true, false, nullptr, false},
        {"单据编号", "BillCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"单据日期", "BillDate", platform::qctDateTime, 0, false, false, false, false, nullptr, false},
        {"合同ID", "PactItemID", platform::qctInteger, 0, false, false, false, false, nullptr, true},
        {"合同编号", "PactMark", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"合同名称", "PactName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"物品编码", "WPCode", platform::qctString, 0, true, false, false, false, nullptr, false},
        {"物品名称", "WPName", platform::qctString, 0, false, false, false, false, nullptr, false},
        {"数量", "QTY", platform::qctQuantity, 0, false, false, false, false, nullptr, false},
        {"单价", "Price", platform::qctQuantity, 0, false, false, false, false, nullptr, false},
        {"采购金额", "Money", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"已付金额", "PayMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
        {"未付金额", "UnPayMoney", platform::qctQuantity, 0, false, false, false, true, nullptr, false},
    };
    XMZJCreateColumns(query, columns);
    // The groups open folded, so the user sees the contractors first and expands one for its
    // lines.
    query.SetCollapsed(true);
}

}  // namespace projfund_client
