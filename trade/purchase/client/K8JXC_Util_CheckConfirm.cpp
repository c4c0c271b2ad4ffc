/*
 * Builds payables documents from acceptance rows and checks whether rows were confirmed in the
 * meantime. AddConfirmPayables cuts the rows into runs and hands each to AddDocument, which makes
 * the head, then one line per row, and lastly writes the total. The head and line builders are
 * public, so they can also be used without the run logic; the caller then has to set the
 * document's amount itself.
 */
#include "K8JXC_Util_CheckConfirm.h"

#include <string>

#include "K8JXC_Util_SHBase.h"
#include "platform/core/money.h"
#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/acceptance_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::acceptance_tables;
using platform::TK8CacheItem;

namespace {

void AddDocument(const std::vector<TK8CacheItem*>& rows, size_t from, size_t to, platform::TQELCollection& target) {
    TK8CacheItem& first = *rows[from];
    // The flag is read from the first row alone; it decides for the whole run, whatever the later
    // rows carry.
    if (ShInt(first, shbNoYF) != 0) return;
    const int32_t tag = PayablesKindTag(ShInt(first, shbKind));
    TK8CacheItem& doc = AddPayablesDocument(target, first, tag);
    platform::Currency sum;
    // Each line's amount is converted to Currency before it is added, so the total is summed in
    // that type and not in doubles.
    for (size_t i = from; i < to; ++i) sum += platform::MoneyOf(AddPayablesLine(doc, *rows[i], tag));
    doc.FieldByColumnID(ysMoney).SetAsFloat(sum.ToDouble());
}

}  // namespace

// Any kind other than 1 or 2 falls through to tag 1.
int32_t PayablesKindTag(int32_t kind) { return kind == 2 ? 6 : kind == 1 ? 3 : 1; }

TK8CacheItem& AddPayablesDocument(platform::TQELCollection& target, TK8CacheItem& first, int32_t tag) {
    TK8CacheItem& doc = platform::TableLabelByID(tbl_JXC_CG2YS).CreateEmptyCacheItem(target);
    doc.FieldByColumnID(ysBillCode).SetAsString(ShText(first, shbBillCode));
    doc.FieldByColumnID(ysGYS).SetAsInteger(ShInt(first, shbGYS));
    doc.FieldByColumnID(ysGYSCode).SetAsString(ShText(first, shbGYSCode));
    doc.FieldByColumnID(ysGYSName).SetAsString(ShText(first, shbGYSName));
    doc.FieldByColumnID(ysCGY).SetAsInteger(ShInt(first, shbCGY));
    doc.FieldByColumnID(ysBillKind).SetAsInteger(tag);
    doc.FieldByColumnID(ysDate).SetAsFloat(ShFloat(first, shbDate));
    return doc;
}

double AddPayablesLine(TK8CacheItem& doc, TK8CacheItem& row, int32_t tag) {
    const double money = ShFloat(row, shbMoney);
    TK8CacheItem& line = platform::TableLabelByID(tbl_JXC_CG2YSB).CreateEmptyCacheItem(doc);
    line.FieldByColumnID(ysbWP).SetAsInteger(ShInt(row, shbWP));
    line.FieldByColumnID(ysbDate).SetAsFloat(ShFloat(row, shbDate));
    if (ShInt(row, shbCGType) == cgtStore) {
        line.FieldByColumnID(ysbTargetKind).SetAsInteger(151);
    } else {
        line.FieldByColumnID(ysbTargetKind).SetAsInteger(150);
        line.FieldByColumnID(ysbDept).SetAsInteger(ShInt(row, shbDept));
    }
    line.FieldByColumnID(ysbStore).SetAsInteger(ShInt(row, shbStore));
    line.FieldByColumnID(ysbMoney).SetAsFloat(money);
    line.FieldByColumnID(ysbBillKind).SetAsInteger(tag);
    line.FieldByColumnID(ysbSourceRow).SetAsInteger(ShInt(row, 1));
    return money;
}

void AddConfirmPayables(const std::vector<TK8CacheItem*>& rows, platform::TQELCollection& target) {
    size_t start = 0;
    // Runs one step past the end so that the last run is closed too. Codes A, A, B: i=2 closes
    // rows 0 to 1, i=3 closes row 2. With no rows the loop body is not entered.
    for (size_t i = 1; i <= rows.size(); ++i) {
        if (i < rows.size() && ShText(*rows[i], shbBillCode) == ShText(*rows[start], shbBillCode)) continue;
        AddDocument(rows, start, i, target);
        start = i;
    }
}

bool RowsConfirmedMeanwhile(platform::TK8UIContext& context, const std::vector<TK8CacheItem*>& rows) {
    std::string ids;
    for (TK8CacheItem* row : rows) {
        if (!ids.empty()) ids += ",";
        ids += std::to_string(ShInt(*row, 1));
    }
    // An empty list would produce "in ()", which is not valid SQL.
    if (ids.empty()) return false;
    const platform::Variant count =
        context.OpenValue(platform::Format(" select count(*) from jxc_shdb where pipestate=6 and rwid in (%s) ", {ids}));
    if (count.IsNull() || count.AsInteger() <= 0) return false;
    platform::K8MsgHint("记录已被其他人确认过,请重新刷新!");
    return true;
}

}  // namespace purchase_client
