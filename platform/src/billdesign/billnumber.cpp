/*
 * Gives a bill its number from the code rule and checks that a number is not used by another bill.
 * GiveBillNumber asks NextBillRuleCode for candidates, writes each into the head and lets
 * BillNumberTaken test it there against the database. CheckBillNumberFree runs the same test on a
 * number already in the head and tells the user when it is taken. The scope names the code column
 * and the columns within which a number must be unique.
 */
#include "platform/billdesign/billnumber.h"

#include <fmt/format.h>

#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billstore.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/remote/request.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace platform {

namespace {

// Names of the table's own declaration; still checked plain before they go
// into a statement.
const std::string& PlainName(const std::string& name) {
    // Names cannot be bound as parameters, so they may hold ASCII letters, digits and underscores,
    // and must not be empty.
    bool ok = !name.empty();
    for (char c : name)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    if (!ok) throw EQELException(fmt::format("“{}”不是有效的表名或列名。", name));
    return name;
}

// The head's value of a column of its table (null when the table has none).
Variant HeadValue(const TK8CacheItem& head, const std::string& column) {
    // FindField needs a non-const item; the cast serves the lookup and nothing is written.
    auto field = const_cast<TK8CacheItem&>(head).FindField(column);
    return field.Item() ? field.AsVariant() : Variant();
}

bool HasColumn(const TK8CacheItem& head, const std::string& column) {
    return !column.empty() && const_cast<TK8CacheItem&>(head).FindField(column).Item();
}

// A code rule that keeps answering numbers in use is given up after so many.
constexpr int kMaxNumberTries = 1000;

}  // namespace

// A column named BillCode is taken whatever its type. The fallback by column ID must hold text, or
// the result is null.
const TQELDBColumnLabel* BillNumberColumn(const TQELDBTableLabel& head) {
    if (const TQELDBColumnLabel* c = head.FindColumnLabelByName("BillCode")) return c;
    const TQELDBColumnLabel* c = head.FindColumnLabel(bcCode);
    return c && (c->DataType() == dtString || c->DataType() == dtFixedString) ? c : nullptr;
}

std::string BillNamed(const std::string& number, int64_t id) {
    if (!Trim(number).empty()) return "“" + Trim(number) + "”";
    return fmt::format("（ID {}）", id);
}

std::string NextBillRuleCode(TAbstractBillBusinessModel& model) {
    auto& ctx = model.GetK8Context();
    IQELRequest request(BillStoreServiceID);
    auto& job = request.Add<TBillCodeRuleReadJob>(bcmReadRule);
    job.Data.OrgID = ctx.GetOrgRwID();
    auto& builder = job.Add<TBillCodeBuilder>();
    const DateParts date = DecodeDate(ctx.GetCurrLoginDate());
    builder.Data.BillType = model.GetFormatID() ? model.GetFormatID() : model.ModelId();
    builder.Data.Year = date.Year;
    // For code "AB" in March 2024 the prefix is "AB202403".
    builder.Data.Prefix = model.GetCode() + fmt::format("{:04}{:02}", date.Year, date.Month);
    // BuildCode uses what the request brings back, so Execute has to come first.
    request.Execute();
    return builder.BuildCode();
}

// A head without the code column, or with an empty number, counts as not taken.
bool BillNumberTaken(TSqlDatabase& db, const TK8CacheItem& head, const TBillNumberScope& scope) {
    if (!HasColumn(head, scope.CodeColumn)) return false;
    const std::string number = Trim(HeadValue(head, scope.CodeColumn).AsString());
    if (number.empty()) return false;
    const TQELDBTableLabel& label = head.TableLabel();
    const std::string& rowID = label.Columns(0).Name();
    // The row's own ID is excluded, or a stored bill would collide with itself.
    std::string sql = fmt::format("select count(*) from {} where {} = ? and {} <> ?", PlainName(label.TableName()),
                                  PlainName(scope.CodeColumn), PlainName(rowID));
    TSqlParams params{Variant(number), Variant(HeadValue(head, rowID).AsInt64())};
    std::vector<std::string> same = scope.SameColumns;
    if (!scope.YearColumn.empty()) same.insert(same.begin(), scope.YearColumn);
    for (const std::string& column : same) {
        // A column the head lacks is left out, which widens the range in which the number must be
        // unique.
        if (!HasColumn(head, column)) continue;
        const Variant value = HeadValue(head, column);
        // In SQL "= null" is never true, so a null value needs its own test and adds no parameter.
        if (value.IsNull()) {
            sql += fmt::format(" and {} is null", PlainName(column));
            continue;
        }
        sql += fmt::format(" and {} = ?", PlainName(column));
        params.push_back(value);
    }
    const Variant used = db.QueryValue(sql, params);
    return !used.IsNull() && used.AsInt64() > 0;
}

// A number already present is returned as it stands, without a check. An empty result means there
// is no head or no code column.
std::string GiveBillNumber(TAbstractBillBusinessModel& model, const TBillNumberScope& scope) {
    TK8CacheItem* head = model.BillDataObj().GetMasterCacheItem();
    if (!head || !HasColumn(*head, scope.CodeColumn)) return {};
    auto field = head->FindField(scope.CodeColumn);
    std::string number = Trim(field.AsString());
    if (!number.empty()) return number;
    TSqlDatabase& db = model.GetK8Context().Database();
    for (int i = 0; i < kMaxNumberTries; ++i) {
        // The candidate goes into the head first because BillNumberTaken reads it from there.
        field.SetAsString(NextBillRuleCode(model));
        if (!BillNumberTaken(db, *head, scope)) {
            model.RefreshCtrlColumnSets();
            return field.AsString();
        }
    }
    // The last refused candidate must not stay in the head as if it had been given.
    field.SetAsString("");
    throw EQELException("单据编号：编码规则给出的编号都已使用，请手工输入单据编号。");
}

// True also when there is no head or no number to compare.
bool CheckBillNumberFree(TAbstractBillBusinessModel& model, const TBillNumberScope& scope) {
    TK8CacheItem* head = model.BillDataObj().GetMasterCacheItem();
    if (!head || !BillNumberTaken(model.GetK8Context().Database(), *head, scope)) return true;
    const std::string bill = Trim(model.Format().BillName);
    K8MsgHint(Format("单据编号“%s”在 %d 年度的%s中已经使用，不能重复，请换一个编号。",
                  {Trim(HeadValue(*head, scope.CodeColumn).AsString()), HeadValue(*head, scope.YearColumn).AsInteger(),
                      bill.empty() ? std::string("单据") : bill}));
    return false;
}

}  // namespace platform
