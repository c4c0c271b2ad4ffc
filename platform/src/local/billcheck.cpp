/*
 * Keeps an audit, or the undoing of one, from acting on a bill that another user has changed or
 * deleted since it was read. The number and row version of a head row are first noted in the
 * bill's symbol; the check later compares the noted version with the stored one and throws
 * EBillChangedByOther when they differ. A separate wrapper runs the audit request itself and
 * reports a failure as false.
 */
#include "platform/local/billcheck.h"

#include <fmt/format.h>

#include "platform/billdesign/billnumber.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/remote/request.h"
#include "platform/sql/sqldb.h"

namespace platform {

void NoteBillAsRead(TBillSymbolData& symbol, const TK8CacheItem& head) {
    auto& row = const_cast<TK8CacheItem&>(head);
    // A column that the row lacks or holds as null leaves the symbol's value as it was.
    if (auto code = row.FindField("BillCode"); code.Item() && !code.IsNull()) symbol.BillCode = code.AsString();
    if (auto version = row.FindField("RwVrsn"); version.Item() && !version.IsNull()) symbol.RowVersion = version.AsInteger();
}

bool ExecuteBillAudit(TBizModel& model, IQELRequest& request) {
    try {
        request.Execute();
        return true;
    } catch (const EQELException& e) {
        // The model is offered the exception first; its text is logged when the model declines it.
        if (!model.HandleException(e)) model.MsgLog().LogMsg(3, e.what());
        return false;
    }
}

namespace {

// Table and column names come from the modules' own declarations; they are
// still checked to be plain names before they go into a statement.
bool PlainSqlName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

}  // namespace

void RefuseBillsChangedSinceRead(TSqlDatabase& db, const std::vector<const TBillSymbolData*>& bills,
                                 const std::function<std::string(int32_t billType)>& headTable) {
    for (const TBillSymbolData* bill : bills) {
        if (!bill || bill->RowID <= 0) continue;
        const std::string table = headTable(bill->BillType);
        // An empty name from the callback means that bills of this type go unchecked.
        if (table.empty()) continue;
        if (!PlainSqlName(table)) throw EQELException(fmt::format("“{}”不是有效的表名。", table));
        const char* doing = bill->Direction == 0 ? "审核" : "取消审核";
        const bool versioned = db.ColumnExists(table, "RwVrsn");
        const bool coded = db.ColumnExists(table, "BillCode");
        auto rs = db.Query(fmt::format("select {}, {} from {} where RwID = ?", versioned ? "RwVrsn" : "null",
                                       coded ? "BillCode" : "null", table),
                           {Variant(bill->RowID)});
        if (rs->Eof())
            throw EBillChangedByOther(
                fmt::format("单据{}已被其他用户删除，不能{}。", BillNamed(bill->BillCode, bill->RowID), doing));
        // A version of 0 counts as none noted, so such a bill is checked for existence alone. A
        // bill read at version 3 passes while 3 is stored and is refused once 4 is.
        if (!versioned || bill->RowVersion == 0) continue;
        const auto now = rs->Fields(0);
        if ((now.IsNull() ? 0 : now.Value().AsInt64()) == bill->RowVersion) continue;
        const auto stored = rs->Fields(1);
        const std::string code = stored.IsNull() || Trim(stored.Value().AsString()).empty() ? bill->BillCode
                                                                                             : stored.Value().AsString();
        throw EBillChangedByOther(fmt::format("单据{}已被其他用户修改，不能{}；请重新打开单据后再操作。",
                                              BillNamed(code, bill->RowID), doing));
    }
}

}  // namespace platform
