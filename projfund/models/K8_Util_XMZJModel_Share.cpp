/*
 * Supports the bill models in two ways: a counted switch that registers a group of model classes,
 * and free functions that read and change the open bill through its model. The switch runs stored
 * callbacks, so it needs no knowledge of the concrete classes. The functions start from the master
 * cache item, which is both the head row and the collection holding the detail rows. Those that
 * write to a bill's own rows finish by refreshing the table concerned, except the reference copy,
 * which leaves that to its caller.
 */
#include "K8_Util_XMZJModel_Share.h"

#include <fmt/format.h>

#include "platform/core/datetime.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/msgbox.h"

namespace projfund_models {

using platform::TK8CacheItem;
using platform::TQELPrmtrObjFld;

// ---- units

TXMZJModelUnit::TXMZJModelUnit(std::string name, std::vector<TEntry> entries)
    : name_(std::move(name)), entries_(std::move(entries)) {}

// Forcing the count to 1 makes the single Finalize call reach zero, so the classes are
// unregistered however many Initialize calls are still open. A count of 0 means nothing is
// registered and is left alone.
TXMZJModelUnit::~TXMZJModelUnit() {
    if (counter_ > 0) {
        counter_ = 1;
        Finalize();
    }
}

void TXMZJModelUnit::Initialize() {
    if (counter_++ > 0) return;
    for (const TEntry& e : entries_) e.Register();
}

void TXMZJModelUnit::Finalize() {
    // The zero test comes first, so a surplus call never drives the count negative. From 2, the
    // first call leaves 1 and returns; the second reaches 0 and unregisters.
    if (counter_ == 0 || --counter_ > 0) return;
    for (const TEntry& e : entries_) e.Unregister();
}

std::vector<std::string> TXMZJModelUnit::ClassNames() const {
    std::vector<std::string> names;
    for (const TEntry& e : entries_) names.emplace_back(e.ClassName);
    return names;
}

// ---- patterns

TQELPrmtrObjFld XMZJHead(TXMZJBusinessModel& model, std::string_view name) {
    return model.GetMasterCacheItem()->FieldByName(name);
}

void XMZJYearFromBillDate(TXMZJBusinessModel& model) {
    TK8CacheItem* head = model.GetMasterCacheItem();
    if (!head) return;
    TQELPrmtrObjFld year = head->FindFieldByColumnID(platform::bcYear);
    TQELPrmtrObjFld date = head->FindFieldByColumnID(platform::bcBillDate);
    // A head without either column, or with an empty date, keeps its present year.
    if (!year.Item() || !date.Item() || date.IsNull()) return;
    year.SetAsInteger(platform::YearOf(date.AsDateTime()));
    model.RefreshDataObj(model.GetMasterCtrlColumnSets().TableID());
}

void XMZJRefillDetails(TXMZJBusinessModel& model, bool reset, int count,
                       const std::function<void(TK8CacheItem& row, int index)>& fill) {
    if (!model.HasDetail() || !model.GetMasterCacheItem()) return;
    // This runs before the count is looked at, so an empty selection with reset set still clears
    // the details.
    if (reset) model.ResetDetailData();
    if (count > 0) {
        platform::TQELCollection& rows = *model.GetMasterCacheItem();
        // Every blank row goes, none skipped: walk from the end.
        for (int i = rows.Count() - 1; i >= 0; --i)
            if (auto* row = dynamic_cast<TK8CacheItem*>(rows.Items(i)); row && row->GetValuesZero()) rows.Delete(i);
        const platform::TQELDBTableLabel& label = model.GetDetailCtrlColumnSets().TableLabel();
        // Appending must follow the purge above, since a newly created row that fill leaves blank
        // would otherwise be deleted too.
        for (int i = 0; i < count; ++i) fill(label.CreateEmptyCacheItem(rows), i);
    }
    model.RefreshDataObj(model.GetDetailCtrlColumnSets().TableID());
}

void XMZJSetReference(TK8CacheItem& target, const TXMZJRef& to, TK8CacheItem& source, const TXMZJRef& from) {
    for (size_t i = 0; i < to.size(); ++i) {
        TQELPrmtrObjFld t = target.FindField(to[i]);
        TQELPrmtrObjFld s = source.FindField(from[i]);
        if (t.Item() && s.Item()) t.SetAsVariant(s.AsVariant());
    }
}

std::string XMZJEqualCondition(const char* column, const std::string& text) {
    return fmt::format(" and {} = {} ", column, platform::QuotedStr(text));
}

std::string XMZJPrefixCondition(const char* column, const std::string& text) {
    // The wildcard is joined on before quoting so that it lands inside the literal: A01 becomes
    // 'A01%'.
    return fmt::format(" and {} like {} ", column, platform::QuotedStr(text + "%"));
}

std::optional<double> XMZJOpenValue(TXMZJBusinessModel& model, const std::string& sql) {
    auto rs = model.OpenRecordSet(sql);
    if (!rs || rs->Eof()) return std::nullopt;
    return rs->Fields(0).IsNull() ? 0.0 : rs->Fields(0).AsFloat();
}

std::optional<double> XMZJTryOpenValue(TXMZJBusinessModel& model, const std::string& sql) {
    try {
        return XMZJOpenValue(model, sql);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

platform::IQELRecordSet XMZJTryOpenRow(TXMZJBusinessModel& model, const std::string& sql) {
    try {
        auto rs = model.OpenRecordSet(sql);
        return rs && !rs->Eof() ? rs : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

bool XMZJLimitRefused(TXMZJBusinessModel& model, int32_t project, double amount, projfund_jobs::TMoneyCtrlType kind,
                      int32_t year, const std::string& message) {
    bool allowOver = true;
    // False means either within the limit or over it with permission; in the second case the user
    // has still seen the message.
    if (!model.CheckMoneyOver(project, amount, kind, allowOver, year)) return false;
    platform::K8MsgHint(message);
    return !allowOver;
}

// The detail amounts with rows of mode 159 ("减少") negative, into the head
// total; a bill without detail rows keeps its head total.
void XMZJCountTotalMoney(TXMZJBusinessModel& m, const char* mode) {
    if (!m.HasDetail() || m.BillDataObj().DetailCount() == 0) return;
    constexpr int32_t reducing = 159;
    platform::Currency total;
    for (int i = 0; i < m.BillDataObj().DetailCount(); ++i) {
        platform::TK8CacheItem& row = m.BillDataObj().DetailItem(i);
        const platform::Currency money = platform::MoneyOf(row.FieldByName("Money").AsFloat());
        // Amounts of 100 and 30, the second with mode 159, give a total of 70.
        total += row.FieldByName(mode).AsInteger() == reducing ? -money : money;
    }
    XMZJHead(m, "TotalMoney").SetAsFloat(total.ToDouble());
    m.RefreshDataObj(m.GetMasterCtrlColumnSets().TableID());
}

}  // namespace projfund_models
