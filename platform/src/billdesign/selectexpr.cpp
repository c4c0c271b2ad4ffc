/*
 * Parses a bill's select expression, which ties detail lines to their head, and puts it to use.
 * The text becomes a tree of comparisons joined by "and" and "or"; a syntax error throws before
 * any tree is handed out. From the tree come a parameterized SQL condition, the list of head
 * columns it reads, and the answer whether it compares head with detail at all.
 * TakeSelectExpressionKeys parses the text anew and goes the other way: it writes into the lines
 * the values that the condition would look for.
 */
#include "platform/billdesign/selectexpr.h"

#include "billdesign/headlink.h"

// GCC 12 reports a false "maybe uninitialized" on moving a text Variant into a vector.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <charconv>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"

namespace platform {

// Or, And and Compare nodes have both children; the other kinds are leaves with none. The parser
// keeps to this, and the walkers below follow left and right of the joining kinds without a null
// check.
struct TBillSelectExpression::Node {
    enum Kind { Or, And, Compare, Head, Detail, Int, Text } kind;
    std::string text;  // operator, column name or constant
    std::unique_ptr<Node> left, right;
};

namespace {

using Node = TBillSelectExpression::Node;

[[noreturn]] void Bad(std::string_view what) { throw EQELException("选择表达式有误：" + std::string(what)); }

class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // The whole text must be used up: words left after a complete expression are refused, not
    // ignored.
    std::unique_ptr<Node> Parse() {
        auto n = ParseOr();
        Skip();
        if (p_ < s_.size()) Bad("多余的文字 \"" + std::string(s_.substr(p_)) + "\"");
        return n;
    }

private:
    void Skip() {
        while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n')) ++p_;
    }
    // Moves on only on a match, so a caller can try one word after another. The character after
    // the word must not continue a name: "order" is not read as "or".
    bool Word(std::string_view w) {
        Skip();
        if (p_ + w.size() > s_.size() || !SameText(s_.substr(p_, w.size()), w)) return false;
        const size_t e = p_ + w.size();
        if (e < s_.size() && (std::isalnum(uint8_t(s_[e])) || s_[e] == '_')) return false;
        p_ = e;
        return true;
    }
    std::unique_ptr<Node> Join(Node::Kind k, std::unique_ptr<Node> l, std::unique_ptr<Node> r) {
        auto n = std::make_unique<Node>();
        n->kind = k;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }
    // ParseOr calls ParseAnd, which calls ParseFactor, so "and" binds tighter: a or b and c groups
    // as a or (b and c). Equal operators group from the left.
    std::unique_ptr<Node> ParseOr() {
        auto l = ParseAnd();
        while (Word("or")) l = Join(Node::Or, std::move(l), ParseAnd());
        return l;
    }
    std::unique_ptr<Node> ParseAnd() {
        auto l = ParseFactor();
        while (Word("and")) l = Join(Node::And, std::move(l), ParseFactor());
        return l;
    }
    // Brackets hold whole conditions, not single terms: after "(" a comparison must follow, so a
    // bracketed column name alone is refused.
    std::unique_ptr<Node> ParseFactor() {
        Skip();
        if (p_ < s_.size() && s_[p_] == '(') {
            ++p_;
            auto n = ParseOr();
            Skip();
            if (p_ >= s_.size() || s_[p_] != ')') Bad("缺少右括号");
            ++p_;
            return n;
        }
        auto l = ParseTerm();
        Skip();
        // The two-character operators stand first; otherwise "<=" would match as "<" and leave "="
        // to spoil the next term.
        static const char* ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char* op : ops) {
            const std::string_view o(op);
            if (s_.substr(p_, o.size()) == o) {
                p_ += o.size();
                auto n = Join(Node::Compare, std::move(l), ParseTerm());
                n->text = op;
                return n;
            }
        }
        Bad("缺少比较运算符");
    }
    std::unique_ptr<Node> ParseTerm() {
        Skip();
        auto n = std::make_unique<Node>();
        if (p_ >= s_.size()) Bad("表达式不完整");
        const char c = s_[p_];
        if (c == '\'' || c == '"') {
            // The text runs to the next quote of the same kind and has no escapes; a text with a
            // single quote in it must stand in double quotes.
            const size_t end = s_.find(c, p_ + 1);
            if (end == std::string_view::npos) Bad("引号没有结束");
            n->kind = Node::Text;
            n->text = std::string(s_.substr(p_ + 1, end - p_ - 1));
            p_ = end + 1;
            return n;
        }
        if (std::isdigit(uint8_t(c)) || c == '-') {
            // Whole numbers only: of 1.5 just the 1 is taken, and the ".5" left over makes the
            // parse fail.
            size_t e = p_ + 1;
            while (e < s_.size() && std::isdigit(uint8_t(s_[e]))) ++e;
            n->kind = Node::Int;
            n->text = std::string(s_.substr(p_, e - p_));
            if (n->text == "-") Bad("数字有误");
            int64_t value = 0;
            const auto [end, ec] = std::from_chars(n->text.data(), n->text.data() + n->text.size(), value);
            if (ec != std::errc() || end != n->text.data() + n->text.size()) Bad("数字 " + n->text + " 超出整数范围");
            p_ = e;
            return n;
        }
        static const std::string_view prefix = "单据.";
        if (s_.substr(p_, prefix.size()) != prefix) Bad("无法识别 \"" + std::string(s_.substr(p_, 20)) + "\"");
        p_ += prefix.size();
        if (Word("Field")) n->kind = Node::Head;
        else if (Word("Details")) n->kind = Node::Detail;
        else Bad("应为 单据.Field 或 单据.Details");
        // No space may stand on either side of this dot, as neither check skips any.
        if (p_ >= s_.size() || s_[p_] != '.') Bad("缺少列名");
        ++p_;
        size_t e = p_;
        while (e < s_.size() && (std::isalnum(uint8_t(s_[e])) || s_[e] == '_')) ++e;
        if (e == p_) Bad("缺少列名");
        n->text = std::string(s_.substr(p_, e - p_));
        p_ = e;
        return n;
    }

    std::string_view s_;
    size_t p_ = 0;
};

// Lists names in order of first appearance, left to right, each once by SameText.
void CollectHead(const Node& n, std::vector<std::string>& out) {
    if (n.kind == Node::Head && std::none_of(out.begin(), out.end(), [&](const std::string& s) { return SameText(s, n.text); }))
        out.push_back(n.text);
    if (n.left) CollectHead(*n.left, out);
    if (n.right) CollectHead(*n.right, out);
}

// One comparison of a head column with a detail column is enough, on either side, with whichever
// operator and even under an "or".
bool Links(const Node& n) {
    if (n.kind == Node::Compare)
        return (n.left->kind == Node::Head && n.right->kind == Node::Detail) ||
               (n.left->kind == Node::Detail && n.right->kind == Node::Head);
    return (n.left && Links(*n.left)) || (n.right && Links(*n.right));
}

struct SqlWriter {
    const TQELTableLabel& detail;
    const TQELTableLabel* master;
    const TQELCacheItem* head;
    std::string alias;
    TBillSqlCondition out;

    void Term(const Node& n) {
        switch (n.kind) {
            case Node::Detail: {
                const TQELDBColumnLabel* c = detail.FindColumnLabelByName(n.text);
                if (!c) throw EQELException("选择表达式有误：明细表 " + std::string(detail.TableName()) + " 没有列 " + n.text);
                out.Sql += alias.empty() ? std::string(c->Name()) : alias + "." + c->Name();
                break;
            }
            case Node::Head: {
                if (master && !master->FindColumnLabelByName(n.text))
                    throw EQELException("选择表达式有误：表头 " + std::string(master->TableName()) + " 没有列 " + n.text);
                out.Sql += '?';
                const int c = head ? head->IndexOfName(n.text) : -1;
                // Without a head, or when it lacks the column, an empty Variant keeps the place,
                // so the count of parameters still matches the question marks.
                out.Params.push_back(c >= 0 ? head->GetValue(c) : Variant());
                break;
            }
            case Node::Int: {
                // In range: the parser refused any other number.
                int64_t value = 0;
                std::from_chars(n.text.data(), n.text.data() + n.text.size(), value);
                out.Sql += '?';
                out.Params.push_back(Variant(value));
                break;
            }
            case Node::Text:
                out.Sql += '?';
                out.Params.push_back(Variant(n.text));
                break;
            default: break;
        }
    }
    void Write(const Node& n) {
        switch (n.kind) {
            case Node::Or:
            case Node::And:
                // Each pair gets its own brackets, so the SQL groups as the tree does and can be
                // joined to further conditions.
                out.Sql += '(';
                Write(*n.left);
                out.Sql += n.kind == Node::Or ? " or " : " and ";
                Write(*n.right);
                out.Sql += ')';
                break;
            case Node::Compare:
                Term(*n.left);
                out.Sql += ' ' + n.text + ' ';
                Term(*n.right);
                break;
            default: Term(n);
        }
    }
};

}  // namespace

TBillSelectExpression::TBillSelectExpression(std::string_view text) {
    if (Trim(std::string(text)).empty()) Bad("表达式为空");
    root_ = Parser(text).Parse();
}
// Defined here, where Node is complete, because destroying the tree needs its full type. A
// moved-from expression has no tree left and must not be queried.
TBillSelectExpression::~TBillSelectExpression() = default;
TBillSelectExpression::TBillSelectExpression(TBillSelectExpression&&) noexcept = default;
TBillSelectExpression& TBillSelectExpression::operator=(TBillSelectExpression&&) noexcept = default;

TBillSqlCondition TBillSelectExpression::ToSql(const TQELTableLabel& detail, const TQELTableLabel* master,
                                               const TQELCacheItem* head, std::string_view alias) const {
    SqlWriter w{detail, master, head, std::string(alias), {}};
    w.Write(*root_);
    // HeadColumns names a column once, while Params has an entry for each use; the two can't be
    // paired by position.
    w.out.HeadColumns = HeadColumns();
    // The move is needed: a member of a local is not moved on return by itself and would be
    // copied.
    return std::move(w.out);
}

std::vector<std::string> TBillSelectExpression::HeadColumns() const {
    std::vector<std::string> out;
    CollectHead(*root_, out);
    return out;
}

bool TBillSelectExpression::LinksHead() const { return Links(*root_); }

namespace {
struct TDetailLink {
    std::string DetailColumn;
    std::string HeadColumn;  // empty: Value
    Variant Value;
};

// Gathers only equalities that must hold for each line found, so it descends through "and" and
// stops at "or", where either side may be false. The detail column may stand on either side of the
// "="; two detail columns give no value to copy and are passed over.
void CollectDetailLinks(const Node& n, std::vector<TDetailLink>& out) {
    if (n.kind == Node::And) {
        CollectDetailLinks(*n.left, out);
        CollectDetailLinks(*n.right, out);
        return;
    }
    if (n.kind != Node::Compare || n.text != "=") return;
    const Node* detail = n.left->kind == Node::Detail ? n.left.get() : n.right->kind == Node::Detail ? n.right.get() : nullptr;
    const Node* other = detail == n.left.get() ? n.right.get() : n.left.get();
    if (!detail || other->kind == Node::Detail) return;
    TDetailLink link;
    link.DetailColumn = detail->text;
    if (other->kind == Node::Head) {
        link.HeadColumn = other->text;
    } else if (other->kind == Node::Int) {
        int64_t value = 0;
        std::from_chars(other->text.data(), other->text.data() + other->text.size(), value);
        link.Value = Variant(value);
    } else if (other->kind == Node::Text) {
        link.Value = Variant(other->text);
    } else {
        return;
    }
    out.push_back(std::move(link));
}
}  // namespace

void TakeSelectExpressionKeys(const std::string& expression, TK8CacheItem& head) {
    Parser parser(expression);
    const std::unique_ptr<Node> root = parser.Parse();
    std::vector<TDetailLink> links;
    CollectDetailLinks(*root, links);
    for (const TDetailLink& link : links) {
        // A head's row ID is the store's to give; a line's own row ID stays.
        if (SameText(link.DetailColumn, "RwID") || SameText(link.HeadColumn, "RwID")) continue;
        Variant value = link.Value;
        if (!link.HeadColumn.empty()) {
            const int at = head.IndexOfName(link.HeadColumn);
            // A head value that is absent or null leaves the lines' own values in place.
            if (at < 0 || head.IsNull(at)) continue;
            value = head.GetValue(at);
        }
        for (int i = 0; i < head.Count(); ++i) {
            auto& line = head.ItemAs<TK8CacheItem>(i);
            const int to = line.IndexOfName(link.DetailColumn);
            if (to < 0 || line.TableLabel().Columns(to).ColumnID() == 1) continue;
            // A constant of the expression fills a line that has no value
            // there; a value the line was given (a state a step moved on)
            // stays. A head's column is the line's key and follows the head.
            const bool empty = line.IsNull(to) || Trim(line.GetValue(to).AsString()).empty();
            if (link.HeadColumn.empty() && !empty) continue;
            // Values are compared as text, and an equal one is not written again. With a head key
            // of 9, a line holding 7 gets 9; with a constant 2, a line holding 3 has already been
            // skipped.
            if (empty || line.GetValue(to).AsString() != value.AsString()) line.SetValue(to, value);
        }
    }
}

}  // namespace platform
