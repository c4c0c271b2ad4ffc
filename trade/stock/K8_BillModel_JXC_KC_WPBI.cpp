// Goods quantity lists: the goods a list may name, and the line reader.

#include <algorithm>
#include <cmath>

#include "K8_BillModel_JXC_KC.h"
#include "platform/billdesign/billdata.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace stock_client {

namespace {

using platform::TK8CacheItem;

// A column the row lacks and a null value both come back as an empty string, so callers cannot
// tell them apart.
std::string RowText(const TK8CacheItem& row, int16_t column) {
    auto f = const_cast<TK8CacheItem&>(row).FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

// Returns 0 for a missing or null column; AddRecord relies on this by treating a DWID of 0 as no
// unit.
int32_t RowInt(const TK8CacheItem& row, int16_t column) {
    auto f = const_cast<TK8CacheItem&>(row).FindFieldByColumnID(column);
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

// Changes only the bytes A to Z, whatever the locale. The stored keys and the key sought in
// FindEntry both pass through here, so they must keep being folded alike: "Ab01" is stored and
// sought as "ab01".
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

bool IsBreak(char c) { return c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The reader of one list: a cursor over the text.
class TLineReader {
public:
    explicit TLineReader(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    size_t Pos() const { return pos_; }

    // The digits of the code; false with the reason when the line has none.
    bool ReadCode(std::string& code, std::string& reason) {
        // Stopping at a break makes a blank line fail here instead of taking its code from the
        // line below.
        while (pos_ < text_.size() && !IsDigit(text_[pos_])) {
            if (IsBreak(text_[pos_])) break;
            ++pos_;
        }
        if (pos_ >= text_.size() || !IsDigit(text_[pos_])) {
            reason = "代码字符无效";
            return false;
        }
        const size_t start = pos_;
        while (pos_ < text_.size() && IsDigit(text_[pos_])) ++pos_;
        code.assign(text_.substr(start, pos_ - start));
        return true;
    }

    // A number with up to decimals decimal digits, rounded half up by the
    // first digit dropped. A minus sign before it is refused: the lists
    // hold no negative quantities or amounts.
    bool ReadNumber(int decimals, double& value, std::string& reason) {
        while (pos_ < text_.size() && (IsDigit(text_[pos_]) || text_[pos_] == '.')) ++pos_;
        // Remembers the last separator that is neither a blank nor a tab, so "- 5" is refused just
        // like "-5", while a comma between the numbers passes.
        char lastSkipped = 0;
        while (pos_ < text_.size() && !IsDigit(text_[pos_]) && text_[pos_] != '.') {
            if (IsBreak(text_[pos_])) break;
            if (text_[pos_] != ' ' && text_[pos_] != '\t') lastSkipped = text_[pos_];
            ++pos_;
        }
        if (pos_ >= text_.size() || IsBreak(text_[pos_]) || lastSkipped == '-') {
            reason = "数字格式无效";
            return false;
        }
        double mantissa = 0;
        int read = 0;         // decimal digits taken
        bool point = false;
        bool anyDigit = false;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '.') {
                if (point) {
                    reason = "数字格式无效(多于一个小数点)";
                    return false;
                }
                point = true;
            } else if (IsDigit(c)) {
                anyDigit = true;
                // With three decimals, 12.3456 gives a mantissa of 12345 and read at 3; the 6 then
                // raises it to 12346, so the value is 12.346. The break leaves pos_ on the 6, and
                // the skip that opens the next ReadNumber keeps it from being taken as the amount.
                if (point && read == decimals) {
                    if (c >= '5') mantissa += 1;
                    break;  // the rest of the digits is passed over by the next read
                }
                mantissa = mantissa * 10 + (c - '0');
                if (point) ++read;
                // Beyond what a quantity or amount can hold exactly.
                if (mantissa > 1e15) {
                    ++pos_;
                    reason = "数字格式无效";
                    return false;
                }
            } else {
                break;
            }
            ++pos_;
        }
        // A lone point gets this far, because the skipping loop stops at '.'.
        if (!anyDigit) {
            reason = "数字格式无效";
            return false;
        }
        // The digits were gathered as one whole number and the point is applied by a single
        // division: 12.5 is 125 / 10. On failure value is left untouched.
        value = mantissa / std::pow(10.0, read);
        return true;
    }

    // To the start of the next line: CR LF and LF CR are one break.
    void NextLine() {
        while (pos_ < text_.size() && !IsBreak(text_[pos_])) ++pos_;
        if (pos_ >= text_.size()) return;
        const char first = text_[pos_++];
        // A second break character is swallowed only when it differs from the first, so "\r\n"
        // ends one line but "\n\n" ends two, and blank lines keep their place in the line count.
        if (pos_ < text_.size() && IsBreak(text_[pos_]) && text_[pos_] != first) ++pos_;
    }

    // The line's text from start up to and including stop, without the
    // control characters and blanks at both ends.
    std::string Excerpt(size_t start, size_t stop) const {
        const size_t end = std::min(text_.size(), stop + 1);
        size_t a = start, b = end;
        while (a < b && static_cast<unsigned char>(text_[a]) <= 32) ++a;
        while (b > a && static_cast<unsigned char>(text_[b - 1]) <= 32) --b;
        return std::string(text_.substr(a, b - a));
    }

private:
    // A view, not a copy: the caller's text must stay alive and unchanged while the reader is in
    // use.
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

TK8JXCWPLists::TK8JXCWPLists(platform::TBaseDataProvider& goods) {
    const int n = goods.Count();
    rows_.reserve(size_t(n));
    // Codes are read one row ahead to spot groups: "01" followed by "0101" is left out, while
    // "0101" followed by "0102" can stay. An equal code is not longer, so a duplicate does not
    // count as a group.
    std::string next = n > 0 ? RowText(goods.Items(0), platform::bcCode) : std::string();
    for (int i = 0; i < n; ++i) {
        TK8CacheItem& row = goods.Items(i);
        const std::string code = std::move(next);
        next = i + 1 < n ? RowText(goods.Items(i + 1), platform::bcCode) : std::string();
        // The rows come in code order: a row with rows below it is followed by one.
        if (next.size() > code.size() && next.starts_with(code)) continue;
        auto selectable = row.FindFieldByColumnID(platform::wpSelectable);
        if (!selectable.Item() || selectable.IsNull() || !selectable.AsBoolean()) continue;
        TEntry e;
        e.Key = Lower(code);
        // Points at the provider's own row, so the provider must keep its rows in place as long as
        // this list is used.
        e.Row = &row;
        e.WPID = RowInt(row, platform::bcRwID);
        e.DWID = RowInt(row, platform::wpUnit);
        e.WPCode = code;
        e.WPName = RowText(row, platform::bcName);
        e.WPModel = RowText(row, platform::wpMode);
        rows_.push_back(std::move(e));
    }
    // Lower-casing can change the order ("B1" comes before "a1", but "b1" after it), and
    // FindEntry's binary search needs sorted keys. Being stable, the sort keeps equal keys in
    // provider order, so the first of them is the one found.
    std::stable_sort(rows_.begin(), rows_.end(), [](const TEntry& a, const TEntry& b) { return a.Key < b.Key; });
}

const TK8JXCWPLists::TEntry* TK8JXCWPLists::FindEntry(std::string_view code) const {
    if (code.empty()) return nullptr;
    const std::string key = Lower(code);
    auto it = std::lower_bound(rows_.begin(), rows_.end(), key,
                               [](const TEntry& entry, const std::string& k) { return entry.Key < k; });
    // lower_bound gives the first key not below the one sought, so equality must still be tested:
    // with "0101" and "0103" listed, "0102" lands on "0103" and yields null.
    return it != rows_.end() && it->Key == key ? &*it : nullptr;
}

TK8CacheItem* TK8JXCWPLists::FindWPByCode(std::string_view code) const {
    const TEntry* e = FindEntry(code);
    return e ? e->Row : nullptr;
}

// Members are initialised in the order of their declaration, so goods_ has to be declared before
// list_, which reads through it.
TK8JXCWPBILoader::TK8JXCWPBILoader(platform::TK8UIContext& context)
    : context_(&context),
      goods_(&context.GetBaseDataProvider(platform::tbl_Goods)),
      list_(*goods_) {}

TK8CacheItem* TK8JXCWPBILoader::SetWPDL(int32_t categoryID) {
    // A null category_, whether from an ID of 0 or from the lookup, makes AddRecord skip the
    // category test even when MustInWPDL is set.
    category_ = categoryID == 0 ? nullptr : goods_->FindByRwID(categoryID);
    return category_;
}

bool TK8JXCWPBILoader::AddRecord(const std::string& code, double qty, double money, std::string& reason) {
    const TK8JXCWPLists::TEntry* goods = list_.FindEntry(code);
    if (!goods) {
        reason = "找不到编码为[" + code + "]的物品";
        return false;
    }
    if (MustInWPDL && category_) {
        const std::string categoryCode = RowText(*category_, platform::bcCode);
        // Membership is a prefix test on the codes, so goods "0203" lie under category "02".
        // Unlike FindEntry, it is case-sensitive.
        if (!goods->WPCode.starts_with(categoryCode)) {
            reason = "物品 \"" + goods->WPName + "\" 不在类别 \"" + RowText(*category_, platform::bcName) + "\" 下";
            return false;
        }
    }
    TK8JXCWPBIRec& rec = Records.emplace_back();
    rec.Qty = qty;
    rec.Money = money;
    rec.WPID = goods->WPID;
    rec.DWID = goods->DWID;
    rec.WPCode = goods->WPCode;
    rec.WPName = goods->WPName;
    rec.WPModel = goods->WPModel;
    if (rec.DWID != 0) {
        auto unit = std::find_if(units_.begin(), units_.end(), [&](const auto& u) { return u.first == rec.DWID; });
        if (unit == units_.end()) {
            std::pair<std::string, std::string> texts;
            if (auto* row = context_->LookUpBaseData(platform::tbl_MeasureUnit, platform::bcRwID, platform::Variant(rec.DWID)))
                texts = {RowText(*row, platform::bcCode), RowText(*row, platform::bcName)};
            // Units not found are stored too, with empty texts, so the same DWID is looked up once
            // per load. Growing units_ can invalidate the iterator, which is why unit is set again
            // afterwards.
            units_.emplace_back(rec.DWID, std::move(texts));
            unit = units_.end() - 1;
        }
        rec.DWCode = unit->second.first;
        rec.DWName = unit->second.second;
    }
    return true;
}

void ReadWPQtyList(std::string_view text, const std::function<void(const TK8JXCWPQtyLine&)>& onLine) {
    TLineReader reader(text);
    TK8JXCWPQtyLine line;
    while (!reader.AtEnd()) {
        const size_t start = reader.Pos();
        ++line.Line;
        line.Code.clear();
        line.Reason.clear();
        line.Qty = line.Money = 0;
        // The chain stops at the first part that fails and keeps its reason; a line without an
        // amount therefore fails as well.
        line.Ok = reader.ReadCode(line.Code, line.Reason) && reader.ReadNumber(3, line.Qty, line.Reason) &&
                  reader.ReadNumber(2, line.Money, line.Reason);
        // Must come before NextLine, while Pos still marks where reading stopped.
        line.Text = reader.Excerpt(start, reader.Pos());
        reader.NextLine();
        // The same line object is refilled for the next line, so a callback must copy whatever it
        // wants to keep.
        onLine(line);
    }
}

// Bad lines do not stop the load: each adds a message to Msg while the others still become
// records, and the result counts the records. SetWPDL has to be called beforehand for its category
// to apply.
int TK8JXCWPBILoader::LoadWPBIs(std::string_view text) {
    Msg.clear();
    Records.clear();
    units_.clear();
    ReadWPQtyList(text, [this](const TK8JXCWPQtyLine& line) {
        std::string reason = line.Reason;
        // Tests the rounded quantity, so 0.0004 is refused as zero too. An amount of zero is
        // accepted.
        if (line.Ok && line.Qty == 0) reason = "数量为零";
        else if (line.Ok && AddRecord(line.Code, line.Qty, line.Money, reason)) return;
        Msg += "第" + std::to_string(line.Line) + "行格式无效,原因:\"" + reason + "\",原始文本: " + line.Text + "\r\n";
    });
    return int(Records.size());
}

}  // namespace stock_client
