/*
 * Keeps a table of rows in memory, with a cursor, one edit buffer, a row filter, a sort order and
 * sums over groups. Fields are defined while the set is closed; CreateDataSet opens it, Append or
 * Edit fills the buffer, WriteValue changes it, and Post checks it and stores it at its place in
 * rows_. Filter text is split into tokens, parsed into a vector of nodes and evaluated per row by
 * Visible, on which navigation, counting and aggregates all rely. The cursor cur_ is a position in
 * rows_, with -1 for no row, while bookmarks are row ids that survive sorting. Index, filter and
 * rows address fields by position, so the definitions stay fixed while the set is open.
 */
#include "platform/data/clientdataset.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

const char* FieldTypeName(TFieldType type) {
    switch (type) {
        case ftUnknown: return "Unknown";
        case ftBoolean: return "Boolean";
        case ftFixedChar: return "FixedChar";
        case ftBytes: return "Bytes";
        case ftSmallint: return "Smallint";
        case ftInteger: return "Integer";
        case ftDateTime: return "DateTime";
        case ftFloat: return "Float";
        case ftCurrency: return "Currency";
        case ftGuid: return "Guid";
        case ftString: return "String";
        case ftMemo: return "Memo";
        case ftBlob: return "Blob";
    }
    // Reached by a value that matches no enumerator, for example one cast from a stored integer.
    return "Unknown";
}

namespace {

// Booleans compare as numbers too (true = 1).
bool IsNumberKind(const Variant& v) { return v.Type() == VarType::Boolean || v.IsNumeric(); }

// Expects a value that passed IsNumberKind; AsDouble is then applied to a real number and not to
// text.
double NumberOf(const Variant& v) {
    if (v.Type() == VarType::Boolean) return v.AsBoolean() ? 1 : 0;
    return v.AsDouble();
}

// Reduces the result to -1, 0 or 1, so CompareKeys can turn an order round by negating it.
int CompareTexts(std::string_view a, std::string_view b, bool caseInsensitive) {
    int c = caseInsensitive ? CompareText(a, b) : CompareStr(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Orders two values: null first, numbers as numbers, everything else as text.
int CompareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    // Two nulls are equal here, which sorting and grouping need. The filter operators test for
    // null before they come here, so in a filter null does not equal null.
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    if (IsNumberKind(a) && IsNumberKind(b)) {
        double x = NumberOf(a), y = NumberOf(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsNumberKind(a) != IsNumberKind(b)) {
        // A number against a text: as numbers when the text reads as one.
        const Variant& text = IsNumberKind(a) ? b : a;
        double t = 0;
        // The number 9 against the text "10" gives -1 because 9 < 10; as texts "10" would come
        // first. Two texts never get here, so "10" and "9" are still ordered as text. A text that
        // is no number falls through to the text comparison.
        if (TryStrToFloat(Trim(text.AsString()), t)) {
            double x = IsNumberKind(a) ? NumberOf(a) : t;
            double y = IsNumberKind(a) ? t : NumberOf(b);
            return x < y ? -1 : (x > y ? 1 : 0);
        }
    }
    return CompareTexts(a.AsString(), b.AsString(), caseInsensitive);
}

// The cast matters where char is signed: toupper is undefined for negative values other than EOF,
// and bytes of UTF-8 sequences would be negative.
char FoldAscii(char c, bool fold) { return fold ? char(std::toupper(static_cast<unsigned char>(c))) : c; }

// LIKE with '%' (any run) and '_' (one character: one UTF-8 sequence).
bool LikeMatch(std::string_view s, std::string_view p, bool fold) {
    // Works without recursion by remembering only the latest '%': starP is its place in the
    // pattern, starS the place in the text where its run currently ends. "abcbc" against "a%bc"
    // matches "bc" at 1, finds text left over, goes back, and succeeds with the run "bc" and the
    // tail at 3.
    size_t si = 0, pi = 0, starP = std::string_view::npos, starS = 0;
    auto charLen = [](std::string_view t, size_t i) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        // The lead byte gives the sequence length: 0xE4 >> 4 is 14, so three bytes. A byte that
        // cannot lead a sequence counts as one character.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off at the end of the text must not carry the position past it.
        return std::min(n, t.size() - i);
    };
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '%') {
            // A later '%' replaces the earlier one. That loses no match, since whatever the
            // earlier run could still take in, the later one can too.
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && p[pi] == '_') {
            si += charLen(s, si);
            ++pi;
        } else if (pi < p.size() && FoldAscii(p[pi], fold) == FoldAscii(s[si], fold)) {
            ++si;
            ++pi;
        } else if (starP != std::string_view::npos) {
            // Mismatch after a '%': let its run take one more whole character and retry the
            // pattern behind it. Stepping by single bytes could leave '_' starting in the middle
            // of a character.
            pi = starP + 1;
            starS += charLen(s, starS);
            si = starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '%') ++pi;
    // The text is used up, so the match holds only if nothing but '%' was left of the pattern.
    return pi == p.size();
}

}  // namespace

// ---- filter expressions -----------------------------------------------------------

class TClientDataSet::Expression {
public:
    // Parses text over the given fields; raises EQELException on an error.
    Expression(const std::string& text, const std::vector<TFieldDef>& fields);

    // The whole expression is read as a logic value the way an operand of
    // NOT, AND and OR is: a field or text that holds none is an error.
    bool Matches(const std::vector<Variant>& row, bool caseInsensitive) const {
        // Truth also returns -1 for unknown, so a row whose condition comes out null is hidden
        // just like a false one.
        return Truth(Eval(root_, row, caseInsensitive)) == 1;
    }

    // Evaluates the expression on every row before it is put in place, so a
    // filter that cannot be applied is refused instead of breaking every
    // later navigation. Raises EQELException naming the row.
    void CheckRows(const std::vector<std::unique_ptr<Row>>& rows, bool caseInsensitive) const {
        // Passes row numbers from 1, because CheckRow takes 0 to mean a row that has no number
        // yet, as when Post checks the buffer.
        for (size_t i = 0; i < rows.size(); ++i) CheckRow(rows[i]->Values, caseInsensitive, int(i) + 1);
    }
    void CheckRow(const std::vector<Variant>& row, bool caseInsensitive, int rowNo) const {
        try {
            // The result is dropped on purpose: a row that does not match is fine, only an
            // exception counts. Conversion errors from the values are rewrapped below with the
            // filter text.
            Matches(row, caseInsensitive);
        } catch (const std::exception& e) {
            throw EQELException(rowNo > 0 ? fmt::format("过滤条件“{}”不能用于第 {} 行：{}", text_, rowNo, e.what())
                                          : fmt::format("过滤条件“{}”不能用于这一行：{}", text_, e.what()));
        }
    }

private:
    enum class Op : uint8_t { Const, Field, Eq, Ne, Lt, Gt, Le, Ge, Like, In, IsNull, IsNotNull, Not, And, Or };
    // Operands are positions in nodes_, not pointers. For In, Args[0] is the tested value and the
    // list follows from Args[1]; And and Or may hold two or more operands.
    struct Node {
        Op Kind;
        Variant Value;          // Const
        int Field = -1;         // Field
        std::vector<int> Args;  // operands
    };
    struct Token {
        enum Kind : uint8_t { tkEnd, tkName, tkText, tkNumber, tkSymbol } Type = tkEnd;
        std::string Text;
        // Byte offset from 0 in the filter text; Fail adds 1 for the message.
        size_t Pos = 0;
    };

    // ---- lexer
    void Tokenize();
    [[noreturn]] void Fail(const std::string& what, size_t pos) const;
    // at_ stays in range because the token list ends with tkEnd and the parser steps forward only
    // over tokens of other types.
    const Token& Peek() const { return tokens_[at_]; }
    // Quoted text has its own token type, so 'AND' in quotes is never taken for the operator.
    bool IsKeyword(const char* word) const { return Peek().Type == Token::tkName && SameText(Peek().Text, word); }
    bool IsSymbol(const char* s) const { return Peek().Type == Token::tkSymbol && Peek().Text == s; }
    void Expect(const char* s);

    // ---- parser
    int Add(Node n) {
        // Operands are added before the node that uses them, so an index handed out here stays
        // valid while the vector grows.
        nodes_.push_back(std::move(n));
        return int(nodes_.size()) - 1;
    }
    int ParseOr();
    int ParseAnd();
    int ParseNot();
    int ParseComparison();
    int ParseOperand();

    Variant Eval(int node, const std::vector<Variant>& row, bool fold) const;
    static int Truth(const Variant& v);  // 1 true, 0 false, -1 unknown (null)

    // Parentheses and NOTs nest at most this deep; AND and OR chains are
    // held flat, so neither parsing nor evaluation goes deeper with their length.
    static constexpr int kMaxNesting = 200;
    // With the limit of 200, the 201st open level fails. The callers lower depth_ again
    // themselves: ParseOperand after its closing parenthesis, ParseNot once its operand is read.
    void Enter(size_t pos) {
        if (++depth_ > kMaxNesting) Fail("嵌套层次过深", pos);
    }

    std::string text_;
    // A reference, so the field list must outlive parsing. The nodes keep field positions, which
    // stay right because definitions cannot change while the set is open and Close drops the
    // filter.
    const std::vector<TFieldDef>& fields_;
    std::vector<Token> tokens_;
    size_t at_ = 0;
    int depth_ = 0;
    std::vector<Node> nodes_;
    int root_ = -1;
};

TClientDataSet::Expression::Expression(const std::string& text, const std::vector<TFieldDef>& fields)
    : text_(text), fields_(fields) {
    // Must come first: it appends the tkEnd token without which Peek would have nothing to read,
    // even for blank text.
    Tokenize();
    nodes_.reserve(tokens_.size());  // at most one node a token
    if (Peek().Type == Token::tkEnd) Fail("表达式为空", 0);
    root_ = ParseOr();
    // ParseOr stops at the first token it cannot use. In "A = 1 B" that is B, which would
    // otherwise be ignored silently.
    if (Peek().Type != Token::tkEnd) Fail(fmt::format("多余的内容“{}”", Peek().Text), Peek().Pos);
}

void TClientDataSet::Expression::Fail(const std::string& what, size_t pos) const {
    throw EQELException(fmt::format("过滤条件“{}”有误：{}（位置 {}）。", text_, what, pos + 1));
}

// Fills tokens_ from text_ in one pass. Each branch moves i past what it took or raises an error,
// so the loop ends.
void TClientDataSet::Expression::Tokenize() {
    const std::string& s = text_;
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // Skips control characters such as tabs and line breaks along with blanks.
        if (c <= ' ') {
            ++i;
            continue;
        }
        Token t;
        t.Pos = i;
        if (c == '\'') {
            t.Type = Token::tkText;
            ++i;
            bool closed = false;
            while (i < s.size()) {
                if (s[i] == '\'') {
                    // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                    // This has to be tested before the quote is taken as the closing one.
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        t.Text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                t.Text += s[i++];
            }
            if (!closed) Fail("文本没有结束的引号", t.Pos);
        } else if (c == '[') {
            // Brackets allow names with blanks or signs in them. The text between them is taken as
            // it is, up to the first "]".
            t.Type = Token::tkName;
            size_t end = s.find(']', i + 1);
            if (end == std::string::npos) Fail("字段名没有结束的“]”", i);
            t.Text = s.substr(i + 1, end - i - 1);
            i = end + 1;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            // Takes digits and dots loosely, so "1.2.3" becomes a single token; ParseOperand
            // rejects it when it does not convert.
            t.Type = Token::tkNumber;
            size_t j = i;
            while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
            if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
                size_t k = j + 1;
                if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
                // The "e" belongs to the number only if digits follow, after an optional sign.
                // "2e5" is one token, while "2e" gives the number 2 and then the name e.
                if (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) {
                    j = k;
                    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ++j;
                }
            }
            t.Text = s.substr(i, j - i);
            i = j;
        } else if (std::isalpha(c) || c == '_' || c >= 0x80) {
            // Bytes from 0x80 up count as letters, so names in UTF-8, such as Chinese ones, need
            // no brackets.
            t.Type = Token::tkName;
            size_t j = i;
            while (j < s.size()) {
                unsigned char d = static_cast<unsigned char>(s[j]);
                if (!(std::isalnum(d) || d == '_' || d >= 0x80)) break;
                ++j;
            }
            t.Text = s.substr(i, j - i);
            i = j;
        } else {
            t.Type = Token::tkSymbol;
            // Two-character operators are tried first; otherwise "<=" would be read as "<"
            // followed by "=".
            std::string two = s.substr(i, 2);
            if (two == "<>" || two == "<=" || two == ">=" || two == "!=") {
                t.Text = two;
                i += 2;
            } else if (std::string_view("=<>(),").find(char(c)) != std::string_view::npos) {
                t.Text = std::string(1, char(c));
                ++i;
            } else {
                Fail(fmt::format("无法识别的字符“{}”", char(c)), i);
            }
        }
        tokens_.push_back(std::move(t));
    }
    Token end;
    // Lets an error about an incomplete expression point just behind the last character.
    end.Pos = s.size();
    tokens_.push_back(end);
}

void TClientDataSet::Expression::Expect(const char* s) {
    if (!IsSymbol(s)) Fail(fmt::format("缺少“{}”", s), Peek().Pos);
    ++at_;
}

int TClientDataSet::Expression::ParseOr() {
    int first = ParseAnd();
    if (!IsKeyword("OR")) return first;
    // One node takes the whole chain: A OR B OR C becomes Or with three operands, not two nested
    // nodes. Long chains therefore add no recursion depth in Eval.
    Node chain{Op::Or, {}, -1, {first}};
    while (IsKeyword("OR")) {
        ++at_;
        chain.Args.push_back(ParseAnd());
    }
    return Add(std::move(chain));
}

int TClientDataSet::Expression::ParseAnd() {
    // AND takes its operands before OR sees them, so A OR B AND C is read as A OR (B AND C).
    int first = ParseNot();
    if (!IsKeyword("AND")) return first;
    Node chain{Op::And, {}, -1, {first}};
    while (IsKeyword("AND")) {
        ++at_;
        chain.Args.push_back(ParseNot());
    }
    return Add(std::move(chain));
}

int TClientDataSet::Expression::ParseNot() {
    int nots = 0;
    const int outer = depth_;
    // The NOTs are counted in a loop, yet each one still passes through Enter, because each
    // becomes a node that Eval descends into.
    while (IsKeyword("NOT")) {
        Enter(Peek().Pos);
        ++at_;
        ++nots;
    }
    // NOT applies to the whole comparison: NOT A = 1 means NOT (A = 1).
    int node = ParseComparison();
    for (; nots > 0; --nots) node = Add(Node{Op::Not, {}, -1, {node}});
    // Gives back the levels of these NOTs, so a chain such as NOT A AND NOT B does not use up the
    // limit with its length.
    depth_ = outer;
    return node;
}

// Reads at most one comparison. In "1 < A < 5" the second "<" is left unread, and the caller then
// reports it. With no operator the bare operand is returned, which suits logical fields.
int TClientDataSet::Expression::ParseComparison() {
    int left = ParseOperand();
    bool negate = false;
    if (IsKeyword("NOT")) {  // NOT IN, NOT LIKE
        ++at_;
        negate = true;
        if (!IsKeyword("IN") && !IsKeyword("LIKE")) Fail("“NOT”后应为“IN”或“LIKE”", Peek().Pos);
    }
    int result = left;
    if (IsKeyword("IN")) {
        ++at_;
        Expect("(");
        Node n{Op::In, {}, -1, {left}};
        // Checked ahead of the loop to give a clearer message. A comma with nothing behind it
        // fails in ParseOperand, which does not accept ")".
        if (IsSymbol(")")) Fail("IN 列表为空", Peek().Pos);
        for (;;) {
            n.Args.push_back(ParseOperand());
            if (IsSymbol(",")) {
                ++at_;
                continue;
            }
            break;
        }
        Expect(")");
        result = Add(std::move(n));
    } else if (IsKeyword("LIKE")) {
        ++at_;
        int right = ParseOperand();
        result = Add(Node{Op::Like, {}, -1, {left, right}});
    } else if (IsKeyword("IS")) {
        ++at_;
        bool isNot = false;
        if (IsKeyword("NOT")) {
            ++at_;
            isNot = true;
        }
        if (!IsKeyword("NULL")) Fail("“IS”后应为“NULL”", Peek().Pos);
        ++at_;
        // Can return at once: negate is set only when IN or LIKE follows.
        return Add(Node{isNot ? Op::IsNotNull : Op::IsNull, {}, -1, {left}});
    } else if (Peek().Type == Token::tkSymbol) {
        static const std::pair<const char*, Op> ops[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"!=", Op::Ne}, {"<", Op::Lt},
                                                         {">", Op::Gt},  {"<=", Op::Le}, {">=", Op::Ge}};
        // A symbol not in the table, such as ")" or ",", is not consumed; it belongs to the
        // caller.
        for (const auto& [sym, op] : ops) {
            if (Peek().Text == sym) {
                ++at_;
                int right = ParseOperand();
                return Add(Node{op, {}, -1, {left, right}});
            }
        }
    }
    // Wrapping in Not, and not inverting the result, keeps unknown values unknown: a null field
    // satisfies neither LIKE nor NOT LIKE.
    if (negate) result = Add(Node{Op::Not, {}, -1, {result}});
    return result;
}

int TClientDataSet::Expression::ParseOperand() {
    const Token t = Peek();
    switch (t.Type) {
        // Fail never returns, so this case does not run on into the next.
        case Token::tkEnd: Fail("表达式不完整", t.Pos);
        case Token::tkText: ++at_; return Add(Node{Op::Const, Variant(t.Text), -1, {}});
        case Token::tkNumber: {
            ++at_;
            double d = 0;
            if (!TryStrToFloat(t.Text, d)) Fail(fmt::format("“{}”不是有效的数字", t.Text), t.Pos);
            int64_t whole = 0;
            // Whole numbers are kept as int64 and the rest as double: "10" becomes an integer,
            // "1.5" a double.
            if (TryStrToInt64(t.Text, whole)) return Add(Node{Op::Const, Variant(whole), -1, {}});
            return Add(Node{Op::Const, Variant(d), -1, {}});
        }
        case Token::tkSymbol:
            if (t.Text == "(") {
                Enter(t.Pos);
                ++at_;
                // Starts again at the lowest precedence, so parentheses may hold a full condition,
                // and its result can itself be compared, as in (A = 1) = TRUE.
                int inner = ParseOr();
                Expect(")");
                --depth_;
                return inner;
            }
            Fail(fmt::format("此处不应出现“{}”", t.Text), t.Pos);
        case Token::tkName: break;
    }
    ++at_;
    // Allowed as an operand, but A = NULL evaluates to unknown for every row; IS NULL is the test
    // that finds nulls.
    if (SameText(t.Text, "NULL")) return Add(Node{Op::Const, Variant(), -1, {}});
    if (SameText(t.Text, "TRUE")) return Add(Node{Op::Const, Variant(true), -1, {}});
    if (SameText(t.Text, "FALSE")) return Add(Node{Op::Const, Variant(false), -1, {}});
    for (size_t i = 0; i < fields_.size(); ++i)
        if (SameText(fields_[i].Name, t.Text)) return Add(Node{Op::Field, {}, int(i), {}});
    Fail(fmt::format("字段“{}”不存在", t.Text), t.Pos);
}

// Logic has three values, with a null Variant as unknown. The row must hold one value per field
// definition, because Field nodes index it without a check.
Variant TClientDataSet::Expression::Eval(int index, const std::vector<Variant>& row, bool fold) const {
    const Node& n = nodes_[size_t(index)];
    auto arg = [&](size_t i) { return Eval(n.Args[i], row, fold); };
    switch (n.Kind) {
        case Op::Const: return n.Value;
        case Op::Field: return row[size_t(n.Field)];
        case Op::Eq:
        case Op::Ne:
        case Op::Lt:
        case Op::Gt:
        case Op::Le:
        case Op::Ge: {
            Variant a = arg(0), b = arg(1);
            // A comparison with null is unknown, even null against null or with <>.
            if (a.IsNull() || b.IsNull()) return Variant();
            int c = CompareValues(a, b, fold);
            switch (n.Kind) {
                case Op::Eq: return Variant(c == 0);
                case Op::Ne: return Variant(c != 0);
                case Op::Lt: return Variant(c < 0);
                case Op::Gt: return Variant(c > 0);
                case Op::Le: return Variant(c <= 0);
                default: return Variant(c >= 0);
            }
        }
        case Op::Like: {
            Variant a = arg(0), b = arg(1);
            if (a.IsNull() || b.IsNull()) return Variant();
            return Variant(LikeMatch(a.AsString(), b.AsString(), fold));
        }
        case Op::In: {
            Variant a = arg(0);
            if (a.IsNull()) return Variant();
            // Starts at 1 because Args[0] is the tested value. Null list entries are passed over.
            for (size_t i = 1; i < n.Args.size(); ++i) {
                Variant b = arg(i);
                if (!b.IsNull() && CompareValues(a, b, fold) == 0) return Variant(true);
            }
            return Variant(false);
        }
        case Op::IsNull: return Variant(arg(0).IsNull());
        case Op::IsNotNull: return Variant(!arg(0).IsNull());
        case Op::Not: {
            int t = Truth(arg(0));
            // NOT of unknown stays unknown, so a row hidden because of a null is not brought in by
            // negating the condition.
            return t < 0 ? Variant() : Variant(t == 0);
        }
        case Op::And:
        case Op::Or: {
            // Left to right, stopping at the first operand that decides.
            const int decides = n.Kind == Op::And ? 0 : 1;
            bool unknown = false;
            for (size_t i = 0; i < n.Args.size(); ++i) {
                const int t = Truth(arg(i));
                if (t == decides) return Variant(decides == 1);
                unknown = unknown || t < 0;
            }
            // No operand decided: without unknowns AND is true (decides is 0) and OR is false
            // (decides is 1).
            return unknown ? Variant() : Variant(decides == 0);
        }
    }
    return Variant();
}

int TClientDataSet::Expression::Truth(const Variant& v) {
    if (v.IsNull()) return -1;
    try {
        return v.AsBoolean() ? 1 : 0;
    } catch (const EConvertError&) {
        // Replaces the conversion error with one that quotes the value; CheckRow then adds the
        // filter text and the row.
        throw EQELException(fmt::format("“{}”不是逻辑值", v.AsString()));
    }
}

// ---- fields ---------------------------------------------------------------------

const std::string& TClientDataSetField::FieldName() const { return ds_->FieldDefs(index_).Name; }
TFieldType TClientDataSetField::DataType() const { return ds_->FieldDefs(index_).DataType; }
int TClientDataSetField::Size() const { return ds_->FieldDefs(index_).Size; }
// The field object holds only its dataset and position, so one object can be kept while the cursor
// moves and reads the row that is current at the time. The dataset must outlive it.
Variant TClientDataSetField::Value() const { return ds_->CurrentValue(index_); }
void TClientDataSetField::SetValue(const Variant& value) { ds_->WriteValue(index_, value); }

// ---- dataset ----------------------------------------------------------------------

TClientDataSet::TClientDataSet() = default;
// Defined here because destroying filter_ needs the full Expression class, whose body is in this
// source.
TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::CheckActive() const {
    if (!Active()) throw EQELException("数据集没有打开。");
}

// Guards the operations that move the cursor or reorder rows: Edit copied the row at cur_, and
// Post writes back to that position.
void TClientDataSet::CheckBrowse(const char* operation) const {
    CheckActive();
    if (state_ != dsBrowse)
        throw EQELException(fmt::format("数据集正在编辑，不能{}。请先保存或取消。", operation));
}

void TClientDataSet::AddFieldDef(std::string name, TFieldType type, int size, bool required) {
    if (Active()) throw EQELException("数据集已打开，不能再定义字段。");
    if (Trim(name).empty()) throw EQELException("字段名不能为空。");
    // Names must differ by more than case, since lookups use SameText and could not tell such
    // fields apart.
    for (const auto& d : defs_)
        if (SameText(d.Name, name)) throw EQELException(fmt::format("字段 {} 重复定义。", name));
    defs_.push_back(TFieldDef{std::move(name), type, size, required});
}

void TClientDataSet::ClearFieldDefs() {
    if (Active()) throw EQELException("数据集已打开，不能清除字段定义。");
    defs_.clear();
}

const TFieldDef& TClientDataSet::FieldDefs(int index) const {
    if (index < 0 || index >= int(defs_.size()))
        throw EQELException(fmt::format("字段序号 {} 超出范围（共 {} 个字段）。", index, defs_.size()));
    return defs_[size_t(index)];
}

void TClientDataSet::CreateDataSet() {
    if (Active()) throw EQELException("数据集已打开。");
    if (defs_.empty()) throw EQELException("数据集没有字段定义，不能创建。");
    // The index and the filter are checked against the fields before opening.
    std::vector<int> index = ParseIndex(indexText_);
    // Only compiled, not checked against rows, as the set starts out empty. Both parses may raise,
    // so they run before members change, and a failure leaves the set closed.
    std::unique_ptr<Expression> filter;
    if (filtered_ && !Trim(filterText_).empty()) filter = Compile(filterText_);
    rows_.clear();
    index_ = std::move(index);
    filter_ = std::move(filter);
    state_ = dsBrowse;
    cur_ = -1;
    // Both flags true with cur_ at -1 mark a set without a visible row.
    eof_ = bof_ = true;
}

// Definitions, filter text, index and aggregates are kept, so CreateDataSet can open the set again
// with them. An unsaved buffer is discarded.
void TClientDataSet::Close() {
    rows_.clear();
    buffer_ = Row{};
    state_ = dsInactive;
    cur_ = -1;
    eof_ = bof_ = true;
    filter_.reset();
}

TClientDataSetField TClientDataSet::Fields(int index) {
    CheckActive();
    if (index < 0 || index >= int(defs_.size())) FieldDefs(index);  // raises
    return TClientDataSetField(*this, index);
}

int TClientDataSet::FindField(std::string_view name) const {
    // Gives -1 while the set is closed, even for a defined field.
    if (!Active()) return -1;
    for (size_t i = 0; i < defs_.size(); ++i)
        if (SameText(defs_[i].Name, name)) return int(i);
    return -1;
}

TClientDataSetField TClientDataSet::FieldByName(std::string_view name) {
    CheckActive();
    int i = FindField(name);
    if (i < 0) throw EQELException(fmt::format("数据集中没有字段 {}。", name));
    return TClientDataSetField(*this, i);
}

Variant TClientDataSet::CurrentValue(int field) const {
    // While editing, reads come from the buffer, so values written but not yet posted are seen at
    // once. The field position has to be checked by the caller, as Fields and FieldByName do.
    if (state_ == dsEdit || state_ == dsInsert) return buffer_.Values[size_t(field)];
    if (cur_ < 0) return Variant();
    return rows_[size_t(cur_)]->Values[size_t(field)];
}

// Brings a value to the type of its field before it is stored, so rows hold uniform types for
// comparing. Null passes for each type; whether it is allowed is decided in Post.
Variant TClientDataSet::Convert(int field, const Variant& value) const {
    if (value.IsNull()) return value;
    switch (defs_[size_t(field)].DataType) {
        case ftBoolean: return Variant(value.AsBoolean());
        case ftSmallint:
        case ftInteger: return Variant(value.AsInteger());
        case ftFloat: return Variant(value.AsDouble());
        case ftCurrency: return Variant(value.AsCurrency());
        case ftDateTime: return Variant::FromDateTime(value.AsDateTime());
        case ftFixedChar:
        case ftGuid:
        case ftString:
        case ftMemo:
        case ftBytes:
        case ftBlob: return Variant(value.AsString());
        case ftUnknown: break;
    }
    return value;
}

void TClientDataSet::WriteValue(int field, const Variant& value) {
    CheckActive();
    if (state_ != dsEdit && state_ != dsInsert)
        throw EQELException(fmt::format("数据集不在编辑状态，不能修改字段 {}。", defs_[size_t(field)].Name));
    // Convert runs before the assignment, so a value that cannot be converted leaves the old one
    // in the buffer.
    buffer_.Values[size_t(field)] = Convert(field, value);
}

bool TClientDataSet::Visible(const Row& row) const {
    return !filter_ || filter_->Matches(row.Values, caseInsensitive_);
}

// The search includes from itself. A start past the last row gives -1, so callers may pass cur_ +
// 1 without a check.
int TClientDataSet::NextVisible(int from) const {
    for (int i = std::max(from, 0); i < int(rows_.size()); ++i)
        if (Visible(*rows_[size_t(i)])) return i;
    return -1;
}

// Mirror of NextVisible: includes from, and gives -1 for a negative start or an empty set.
int TClientDataSet::PrevVisible(int from) const {
    for (int i = std::min(from, int(rows_.size()) - 1); i >= 0; --i)
        if (Visible(*rows_[size_t(i)])) return i;
    return -1;
}

void TClientDataSet::First() {
    CheckBrowse("移动记录");
    cur_ = NextVisible(0);
    // bof_ is set although the cursor stands on a row; eof_ is set only when no row is visible.
    bof_ = true;
    eof_ = cur_ < 0;
}

void TClientDataSet::Last() {
    CheckBrowse("移动记录");
    cur_ = PrevVisible(int(rows_.size()) - 1);
    eof_ = true;
    bof_ = cur_ < 0;
}

void TClientDataSet::Next() {
    CheckBrowse("移动记录");
    int n = cur_ < 0 ? -1 : NextVisible(cur_ + 1);
    if (n < 0) {
        // The cursor stays on the last row and only eof_ changes, so a loop that runs until eof_
        // handles each visible row once.
        eof_ = true;
        return;
    }
    cur_ = n;
    eof_ = bof_ = false;
}

void TClientDataSet::Prior() {
    CheckBrowse("移动记录");
    int p = cur_ < 0 ? -1 : PrevVisible(cur_ - 1);
    if (p < 0) {
        bof_ = true;
        return;
    }
    cur_ = p;
    eof_ = bof_ = false;
}

int TClientDataSet::RecordCount() const {
    if (!Active()) return 0;
    if (!filter_) return int(rows_.size());
    int n = 0;
    // With a filter each call evaluates all rows, which is costly inside a loop over the set.
    for (const auto& r : rows_)
        if (Visible(*r)) ++n;
    return n;
}

int TClientDataSet::RecNo() const {
    if (!Active() || cur_ < 0) return 0;
    int n = 0;
    // Counts visible rows up to the cursor: with positions 0, 2 and 4 visible and cur_ at 4 the
    // result is 3. The 0 returned above means no current row.
    for (int i = 0; i <= cur_; ++i)
        if (Visible(*rows_[size_t(i)])) ++n;
    return n;
}

void TClientDataSet::Append() {
    CheckBrowse("新增记录");
    buffer_ = Row{};
    // One null per field, so the buffer can be indexed by field position. cur_ is not touched, and
    // Cancel thus returns to the row that was current before.
    buffer_.Values.assign(defs_.size(), Variant());
    state_ = dsInsert;
}

void TClientDataSet::Edit() {
    CheckBrowse("修改记录");
    if (cur_ < 0) throw EQELException("数据集为空，不能修改记录。");
    // The copy includes the row's ID, so bookmarks to the row still hold after Post.
    buffer_ = *rows_[size_t(cur_)];  // into the buffer's memory of the last edit
    state_ = dsEdit;
}

void TClientDataSet::Post() {
    CheckActive();
    if (state_ == dsBrowse) return;
    // All checks come before anything is stored; if one raises, state and buffer remain for the
    // user to correct.
    for (size_t i = 0; i < defs_.size(); ++i)
        if (defs_[i].Required && buffer_.Values[i].IsNull())
            throw EQELException(fmt::format("字段 {} 必须有值。", defs_[i].Name));
    // Only makes sure the filter can be evaluated on the row. A row that does not match is still
    // stored, and SettleAfterChange moves the cursor off it.
    if (filter_) filter_->CheckRow(buffer_.Values, caseInsensitive_, 0);  // the row stays in edit
    if (state_ == dsEdit && index_.empty()) {
        // Without an index an edited row keeps its place; the buffer keeps
        // the row's old memory for the next edit.
        std::swap(*rows_[size_t(cur_)], buffer_);
        state_ = dsBrowse;
        SettleAfterChange(cur_);
        return;
    }
    auto row = std::make_unique<Row>(std::move(buffer_));
    buffer_ = Row{};
    // The old row must go before the new place is searched, as its old key would still be among
    // the sorted rows. With keys 10, 20, 30 and 10 changed to 25, the search sees 20, 30 and
    // returns 1. Only new rows receive an ID; an edited one keeps its own.
    if (state_ == dsEdit) rows_.erase(rows_.begin() + cur_);
    else row->ID = nextID_++;
    int pos = InsertPosition(*row);
    rows_.insert(rows_.begin() + pos, std::move(row));
    state_ = dsBrowse;
    SettleAfterChange(pos);
}

void TClientDataSet::Cancel() {
    CheckActive();
    buffer_ = Row{};
    state_ = dsBrowse;
}

// After a row was stored at index pos: the cursor stays on it while it is
// visible, else moves to the next visible row (or the last one).
void TClientDataSet::SettleAfterChange(int pos) {
    if (Visible(*rows_[size_t(pos)])) {
        cur_ = pos;
        eof_ = bof_ = false;
        return;
    }
    cur_ = NextVisible(pos);
    eof_ = cur_ < 0;
    // Nothing visible follows, so fall back to the nearest visible row before; eof_ stays true to
    // show that the end was passed.
    if (cur_ < 0) cur_ = PrevVisible(pos);
    bof_ = cur_ < 0;
}

void TClientDataSet::Delete() {
    CheckActive();
    // A new row is not in rows_ yet, so dropping the buffer is all there is to delete; the row
    // under the cursor stays.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (state_ == dsEdit) Cancel();
    if (cur_ < 0) throw EQELException("数据集为空，无法删除记录。");
    rows_.erase(rows_.begin() + cur_);
    // Starts at cur_, not cur_ + 1: after the erase the following row has moved into this
    // position.
    int next = NextVisible(cur_);
    if (next >= 0) {
        cur_ = next;
        eof_ = bof_ = false;
        return;
    }
    cur_ = PrevVisible(cur_ - 1);
    eof_ = true;
    bof_ = cur_ < 0;
}

// ---- filter ---------------------------------------------------------------------------

std::unique_ptr<TClientDataSet::Expression> TClientDataSet::Compile(const std::string& text) const {
    return std::make_unique<Expression>(text, defs_);
}

void TClientDataSet::SetFilter(std::string expression) {
    // Setting the same text again leaves the cursor where it is, while a change moves it to the
    // first visible row.
    if (expression == filterText_) return;
    if (Active() && filtered_) {
        CheckBrowse("设置过滤条件");
        // Compiled and tried on all rows before it replaces filter_, so an error leaves the old
        // filter and text in force. Blank text gives no filter, which shows every row.
        auto filter = Trim(expression).empty() ? nullptr : Compile(expression);
        if (filter) filter->CheckRows(rows_, caseInsensitive_);
        filter_ = std::move(filter);
        filterText_ = std::move(expression);
        First();
        return;
    }
    // While closed or unfiltered the text is stored unparsed; errors in it show up in SetFiltered
    // or CreateDataSet.
    filterText_ = std::move(expression);
}

void TClientDataSet::SetFiltered(bool filtered) {
    if (filtered == filtered_) return;
    if (Active()) {
        CheckBrowse("切换过滤");
        if (filtered) {
            auto filter = Trim(filterText_).empty() ? nullptr : Compile(filterText_);
            if (filter) filter->CheckRows(rows_, caseInsensitive_);
            filter_ = std::move(filter);
        } else {
            filter_.reset();
        }
        // Set only after the checks, so a filter that is refused leaves filtering switched off.
        filtered_ = filtered;
        First();
        return;
    }
    filtered_ = filtered;
}

void TClientDataSet::SetFilterCaseInsensitive(bool value) {
    if (value == caseInsensitive_) return;
    // Tried with the new setting before it is stored, as navigation will use it from then on.
    if (filter_) filter_->CheckRows(rows_, value);
    caseInsensitive_ = value;
    // First raises an error during an edit, so the cursor is moved only in browse state.
    if (Active() && state_ == dsBrowse && filter_) First();
}

// ---- index --------------------------------------------------------------------------------

std::vector<int> TClientDataSet::ParseIndex(const std::string& text) const {
    std::vector<int> fields;
    for (const std::string& part : SplitString(text, ';')) {
        std::string name = Trim(part);
        if (name.empty()) continue;
        int found = -1;
        for (size_t i = 0; i < defs_.size(); ++i)
            if (SameText(defs_[i].Name, name)) found = int(i);
        if (found < 0) throw EQELException(fmt::format("索引字段 {} 不存在。", name));
        fields.push_back(found);
    }
    return fields;
}

int TClientDataSet::CompareKeys(const Row& a, const Row& b) const {
    for (size_t k = 0; k < index_.size(); ++k) {
        int f = index_[k];
        int c = CompareValues(a.Values[size_t(f)], b.Values[size_t(f)], false);
        // The first differing key decides. A key beyond the end of indexDesc_ counts as ascending.
        // Descending keys also turn the place of nulls round, from first to last.
        if (c != 0) return k < indexDesc_.size() && indexDesc_[k] ? -c : c;
    }
    return 0;
}

// The binary search needs rows_ to be sorted by CompareKeys already; ApplyIndex sees to that when
// the index changes. For key 20 among 10, 20, 20, 30 it returns 3. Without an index new rows go to
// the end.
int TClientDataSet::InsertPosition(const Row& row) const {
    if (index_.empty()) return int(rows_.size());
    // After every row with a key not greater than the new row's (stable).
    auto it = std::upper_bound(rows_.begin(), rows_.end(), row,
                               [this](const Row& r, const std::unique_ptr<Row>& e) { return CompareKeys(r, *e) < 0; });
    return int(it - rows_.begin());
}

void TClientDataSet::ApplyIndex() {
    // Removing the index does not restore an earlier order; the rows stay as they were last
    // sorted.
    if (index_.empty()) return;
    // cur_ is a position and the sort moves rows, so the current row is remembered by ID and
    // looked up afterwards.
    TBookmark current = GetBookmark();
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](const std::unique_ptr<Row>& a, const std::unique_ptr<Row>& b) { return CompareKeys(*a, *b) < 0; });
    if (current != 0) cur_ = FindRow(current);
}

void TClientDataSet::SetIndexFieldNames(std::string fieldNames) {
    if (!Active()) {
        indexText_ = std::move(fieldNames);
        return;
    }
    CheckBrowse("设置索引");
    // ParseIndex raises on an unknown field before index_ is assigned, so the old index remains
    // usable.
    index_ = ParseIndex(fieldNames);
    indexDesc_.assign(index_.size(), false);
    indexText_ = std::move(fieldNames);
    // The order no longer comes from a named index, so aggregates tied to one give null from here
    // on.
    indexName_.clear();
    ApplyIndex();
}

void TClientDataSet::AddIndexDef(std::string name, std::string fields, std::string descFields) {
    for (IndexDef& d : indexDefs_)
        if (SameText(d.Name, name)) {
            // Replaces a definition of the same name. An index already in use keeps its parsed
            // fields until SetIndexName is called again, which is also where the field names are
            // checked.
            d = IndexDef{std::move(name), std::move(fields), std::move(descFields)};
            return;
        }
    indexDefs_.push_back(IndexDef{std::move(name), std::move(fields), std::move(descFields)});
}

void TClientDataSet::ClearIndexDefs() { indexDefs_.clear(); }

void TClientDataSet::SetIndexName(std::string name) {
    const IndexDef* def = nullptr;
    for (const IndexDef& d : indexDefs_)
        if (SameText(d.Name, name)) def = &d;
    // A blank name is accepted and means no index.
    if (!def && !Trim(name).empty()) throw EQELException(fmt::format("索引 {} 不存在。", name));
    if (Active()) CheckBrowse("设置索引");
    std::vector<int> fields = def ? ParseIndex(def->Fields) : std::vector<int>{};
    std::vector<int> desc = def ? ParseIndex(def->DescFields) : std::vector<int>{};
    std::vector<bool> descending(fields.size(), false);
    // Direction is looked up per key: fields "A;B" with descending "B" give {false, true}. A
    // descending field that is no key has no effect.
    for (size_t k = 0; k < fields.size(); ++k)
        descending[k] = std::find(desc.begin(), desc.end(), fields[k]) != desc.end();
    index_ = std::move(fields);
    indexDesc_ = std::move(descending);
    indexName_ = std::move(name);
    // CreateDataSet parses its index from this text, so the chosen fields carry over when the set
    // is opened later.
    indexText_ = def ? def->Fields : std::string();
    if (Active()) ApplyIndex();
}

// ---- aggregates -------------------------------------------------------------------------------

int TClientDataSet::AddAggregate(std::string expression, std::string indexName, int groupingLevel, bool active) {
    std::string text = Trim(expression);
    // The first "(" and the last ")" enclose the field, and the ")" must end the text. " sum(
    // Amount ) " yields the field Amount.
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close != text.size() - 1 || !SameText(Trim(text.substr(0, open)), "Sum"))
        throw EQELException(fmt::format("聚合表达式 {} 无效：只支持 Sum(字段)。", expression));
    std::string field = Trim(text.substr(open + 1, close - open - 1));
    int found = -1;
    for (size_t i = 0; i < defs_.size(); ++i)
        if (SameText(defs_[i].Name, field)) found = int(i);
    if (found < 0) throw EQELException(fmt::format("聚合字段 {} 不存在。", field));
    if (groupingLevel < 0) throw EQELException("聚合的分组级次不能为负数。");
    aggregates_.push_back(Aggregate{std::move(expression), std::move(indexName), found, groupingLevel, active});
    // The position in the list is the handle that AggregateValue expects.
    return int(aggregates_.size()) - 1;
}

bool TClientDataSet::SameGroup(const Row& a, const Row& b, int level) const {
    // Compares the first level index fields. Level 0 runs no comparison and puts all rows in one
    // group; a level above the number of index fields uses all of them.
    for (int k = 0; k < level && k < int(index_.size()); ++k) {
        int f = index_[size_t(k)];
        if (CompareValues(a.Values[size_t(f)], b.Values[size_t(f)], false) != 0) return false;
    }
    return true;
}

Variant TClientDataSet::AggregateValue(int index) const {
    if (index < 0 || index >= AggregateCount()) throw EQELException(fmt::format("聚合序号 {} 越界。", index));
    const Aggregate& a = aggregates_[size_t(index)];
    // Gives null unless the aggregate's index is the one in use, since the group fields come from
    // index_.
    if (!AggregatesActive || !a.Active || !Active() || cur_ < 0 || !SameText(a.IndexName, indexName_)) return {};
    const Row& current = *rows_[size_t(cur_)];
    Currency sum;
    bool any = false;
    // Recomputed on each call from the stored rows, so changes still in the edit buffer do not
    // count until Post.
    for (const auto& row : rows_) {
        if (!Visible(*row) || !SameGroup(*row, current, a.Level)) continue;
        const Variant& v = row->Values[size_t(a.Field)];
        // Nulls are left out: 10, null and 5 give 15. If the group holds nothing but nulls the
        // result is null, not 0.
        if (v.IsNull()) continue;
        sum += v.AsCurrency();
        any = true;
    }
    return any ? Variant(sum) : Variant();
}

bool TClientDataSet::IsLastOfGroup(int level) const {
    if (!Active() || cur_ < 0) return false;
    // Looks only at the next visible row, which suffices because the index keeps the rows of a
    // group together. Hidden rows in between do not end a group.
    int next = NextVisible(cur_ + 1);
    if (next < 0) return true;
    // At level 0 the whole set is one group, and a next row exists, so this one is not its last.
    if (level <= 0) return false;
    return !SameGroup(*rows_[size_t(cur_)], *rows_[size_t(next)], level);
}

// ---- bookmarks --------------------------------------------------------------------------------

int TClientDataSet::FindRow(TBookmark id) const {
    // Rows appended and not sorted since hold their ids in sequence: looked at there first.
    if (!rows_.empty()) {
        // With ids 5, 6, 7 a search for 7 tries position 2 and hits. After 6 is deleted position 2
        // no longer exists, and the scan below finds 7 at position 1. The ID is compared because
        // deleting and sorting break the sequence.
        const TBookmark guess = id - rows_.front()->ID;
        if (guess >= 0 && guess < TBookmark(rows_.size()) && rows_[size_t(guess)]->ID == id) return int(guess);
    }
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i]->ID == id) return int(i);
    return -1;
}

TBookmark TClientDataSet::GetBookmark() const {
    // 0 stands for no row; ApplyIndex, BookmarkValid and GotoBookmark treat it that way.
    if (!Active() || cur_ < 0) return 0;
    return rows_[size_t(cur_)]->ID;
}

bool TClientDataSet::BookmarkValid(TBookmark bookmark) const {
    if (!Active() || bookmark == 0) return false;
    int i = FindRow(bookmark);
    // A bookmark to a row the filter hides is reported as invalid, though it works again once the
    // row is visible.
    return i >= 0 && Visible(*rows_[size_t(i)]);
}

void TClientDataSet::GotoBookmark(TBookmark bookmark) {
    CheckBrowse("定位记录");
    int i = bookmark == 0 ? -1 : FindRow(bookmark);
    if (i < 0) throw EQELException("书签无效：记录已不存在。");
    // Checked before cur_ is changed, so a failed jump leaves the cursor in place and never puts
    // it on a hidden row.
    if (!Visible(*rows_[size_t(i)])) throw EQELException("书签指向的记录不在当前过滤范围内。");
    cur_ = i;
    eof_ = bof_ = false;
}

}  // namespace platform
