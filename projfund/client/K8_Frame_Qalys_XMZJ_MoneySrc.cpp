/*
 * Lists receipts and payments side by side under their money source and writes the balance cell
 * itself. DefineQuery creates the columns, and AfterAppendRow then finds three of them by name for
 * each appended row, so Balance, RcvMoney and PayMoney have to keep their names in both methods.
 */
#include "K8_Frame_Qalys_XMZJ_MoneySrc.h"

#include "K8_Frame_XMZJ_QalysTable.h"
#include "K8_Util_QalysFilter_XMZJ_Pay.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/format.h"

namespace projfund_client {

K8_REGISTER_FRAMES(TK8_Frame_Qalys_MoneySrc);

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_MoneySrc::DefineAbsFixFilterClass() {
    return std::make_unique<TQalysMoneySrc>();
}

void TK8_Frame_Qalys_MoneySrc::DefineQuery(platform::TQELQueryDef& query) {
    TK8_Frame_Qalys_Member::DefineQuery(query);
    query.SetCollapsed(true);
    using platform::qctAmount, platform::qctString;
    // Rows that stop early leave the remaining members of TXMZJColumn at their defaults. The
    // seventh value is set for SrcName alone, the column the rows are grouped by.
    const TXMZJColumn columns[] = {
        {"资金来源编码", "SrcCode", qctString, 0, true},
        {"资金来源", "SrcName", qctString, 0, false, false, true},
        {"拨款项目编码", "RcvProjCode", qctString, 0, true, false, false, false, "收款"},
        {"拨款项目", "RcvProjName", qctString, 0, false, false, false, false, "收款"},
        {"拨款单位编码", "BKUnitCode", qctString, 0, true, false, false, false, "收款"},
        {"拨款单位", "BKUnitName", qctString, 0, false, false, false, false, "收款"},
        {"收款金额", "RcvMoney", qctAmount, 0, false, false, false, true, "收款"},
        {"付款项目编码", "PayProjCode", qctString, 0, true, false, false, false, "付款"},
        {"付款项目", "PayProjName", qctString, 0, false, false, false, false, "付款"},
        {"乙方单位编码", "WLUnitCode", qctString, 0, true, false, false, false, "付款"},
        {"乙方单位", "WLUnitName", qctString, 0, false, false, false, false, "付款"},
        {"付款金额", "PayMoney", qctAmount, 0, false, false, false, true, "付款"},
        {"余额", "Balance", qctAmount, 0, false, false, false, true},
    };
    XMZJCreateColumns(query, columns);
}

void TK8_Frame_Qalys_MoneySrc::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8_Frame_Qalys_Member::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    const int balance = ColByColumnName("Balance"), rcv = ColByColumnName("RcvMoney"), pay = ColByColumnName("PayMoney");
    // If one of the three columns is missing, the row is left as it came; the row range is tested
    // after the base call because that call may change row.
    if (balance < 0 || rcv < 0 || pay < 0 || row < 0 || row >= grid.RowCount()) return;
    // A line has no balance of its own; a money source and the whole do.
    grid.SetCells(balance, row,
                  level == -1 ? std::string()
                              : platform::Format("%.2n", {CellDataAsFloat(grid.Cells(rcv, row)) -
                                                          CellDataAsFloat(grid.Cells(pay, row))}));
}

}  // namespace projfund_client
