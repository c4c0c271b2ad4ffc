// The expression parser: tokenizer, recursive-descent compiler to a small
// tree, and the evaluator over the tree.
#include "platform/exprparse/syntaxparser.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/core/variant.h"

namespace platform::exprparse {

namespace {

// Compiles expression text into a tree of nodes and evaluates that tree. Compiler reads the text
// by recursive descent, looks names up in the listeners and stores in each call or value node the
// listener that answers it; evaluate then walks the tree and asks those listeners for results. The
// nodes hold plain listener pointers, so the listeners must outlive the compiled expression.
// Syntax and evaluation errors found here go through fail, with a character position or 0 where
// none fits. The limits are enforced while compiling, and evaluation relies on them because it
// recurses over the same tree.
constexpr int kMaxDepth = 200;           // nesting of parentheses, signs, "not" and calls
constexpr std::size_t kMaxText = 100000;  // characters of one expression
// Needed beside the nesting limit because 1+2+3 becomes ((1+2)+3): each further operator deepens
// the tree without raising depth_.
constexpr int kMaxNodes = 4000;           // operands, operators and calls: bounds the evaluation's depth

// Position 0 means no place is known and leaves it out of the message. Being noreturn, it may end
// functions that must return a value.
[[noreturn]] void fail(std::size_t pos, const std::string& what) {
    throw ESyntaxError(pos ? fmt::format("表达式错误（第{}个字符）：{}", pos, what)
                           : fmt::format("表达式错误：{}", what),
                       pos);
}

}  // namespace

// ---- TCommonData -----------------------------------------------------------------

std::string TCommonData::AsString() const {
    // Integers are held in FloatValue as well, so both numeric kinds share one path. A result
    // without a value gives an empty text.
    switch (Kind) {
    case cdkString: return StrValue;
    case cdkFloat:
    case cdkInteger: return Variant(FloatValue).AsString();
    default: return "";
    }
}

// A text is trimmed and then converted; convertArgument and comparedNumber catch the EConvertError
// of a text that is no number.
double TCommonData::AsFloat() const {
    switch (Kind) {
    case cdkString: return Variant(Trim(StrValue)).AsDouble();
    case cdkFloat:
    case cdkInteger: return FloatValue;
    default: return 0;
    }
}

int32_t TCommonData::AsInteger() const {
    // A whole number of the range is itself under any rounding.
    if ((Kind == cdkFloat || Kind == cdkInteger) && FloatValue >= -2147483648.0 && FloatValue <= 2147483647.0) {
        // The cast is defined only inside the range tested above. 3.0 survives the round trip and
        // returns at once, while 2.5 becomes 2, differs, and is left to Variant.
        const auto whole = static_cast<int32_t>(FloatValue);
        if (static_cast<double>(whole) == FloatValue) return whole;
    }
    return Variant(AsFloat()).AsInteger();
}

// Declaring the same name again, compared exactly, replaces the entry in place and keeps its
// position in the search order. Expressions compiled earlier keep the parameter kinds they copied.
void TCustomSyntaxFunctionListener::DeclareFunction(std::string name, std::string caption,
                                                    std::vector<TSyntaxFunctionParam> params) {
    for (auto& f : functions_)
        if (f.Name == name) {
            f.Caption = std::move(caption);
            f.Params = std::move(params);
            return;
        }
    functions_.push_back({std::move(name), std::move(caption), std::move(params)});
}

// ---- the compiled tree -----------------------------------------------------------

namespace {

// Call and Value are answered by a listener; Round is built in and has none. The other kinds are
// worked out from the node and its operands alone.
enum class NodeKind : uint8_t {
    Number, Text, Logic, Negate, Add, Sub, Mul, Div, Call, Round, Value,
    Eq, Ne, Lt, Le, Gt, Ge, Not, And, Or
};

struct Node {
    NodeKind Kind = NodeKind::Number;
    std::size_t Pos = 0;  // 1-based position of the token that made the node
    // Also holds the truth value of a Logic node, as 1 or 0.
    double Number = 0;
    std::string Text;  // text literal; the function's declared name for calls; the value's name
    std::vector<Node> Args;  // operands or arguments
    TCustomSyntaxFunctionListener* Listener = nullptr;  // of calls and values
    // Copied from the declaration. The compiler refuses more arguments than kinds, so evaluation
    // can index this list by argument number.
    std::vector<TSyntaxParamKind> ParamKinds;
};

// ---- tokenizer and compiler --------------------------------------------------------

class Compiler {
public:
    // Keeps only a view of the text and a reference to the listeners, so both must outlive the
    // compiler. For an overlong text it returns without the position table; Run then fails before
    // any position is looked up.
    Compiler(std::string_view text, const std::vector<TCustomSyntaxFunctionListener*>& listeners)
        : s_(text), listeners_(listeners) {
        if (s_.size() > kMaxText) return;
        // Positions are told in characters: the character number of every byte.
        charNo_.resize(s_.size() + 1);
        std::size_t n = 0;
        for (std::size_t i = 0; i < s_.size(); ++i) {
            // UTF-8 continuation bytes do not raise the number. A three-byte character followed by
            // a plus sign gives 1, 1, 1, 2, and 3 for the end.
            if ((static_cast<unsigned char>(s_[i]) & 0xC0) != 0x80) ++n;
            charNo_[i] = n;
        }
        // The extra entry lets pos() work when the cursor stands behind the last byte.
        charNo_[s_.size()] = n + 1;
    }

    // The whole text must be used up: in "1 2" the expression ends after 1 and the remaining 2 is
    // reported.
    Node Run() {
        if (s_.size() > kMaxText) fail(0, "表达式过长");
        skipBlanks();
        if (i_ >= s_.size()) fail(0, "表达式为空");
        Node n = expression(0);
        skipBlanks();
        if (i_ < s_.size()) {
            if (s_[i_] == ')') fail(pos(), "多余的右括号");
            fail(pos(), fmt::format("无法识别的内容“{}”", tokenText()));
        }
        return n;
    }

private:
    std::size_t pos() const { return at(i_); }
    // The 1-based character position of byte offset i.
    std::size_t at(std::size_t i) const { return charNo_[i]; }

    // The cast matters where char is signed: bytes of non-ASCII characters would be negative and
    // pass for blanks.
    void skipBlanks() {
        while (i_ < s_.size() && static_cast<unsigned char>(s_[i_]) <= ' ') ++i_;
    }

    // The text of the token at the cursor, for messages (one UTF-8 character
    // or a run of name characters).
    std::string tokenText() const {
        // Reads the byte at the cursor unchecked, so callers make sure the cursor is before the
        // end.
        std::size_t j = i_;
        if (isNameChar(s_[j])) {
            while (j < s_.size() && isNameChar(s_[j])) ++j;
        } else {
            ++j;
            while (j < s_.size() && (static_cast<unsigned char>(s_[j]) & 0xC0) == 0x80) ++j;
        }
        return std::string(s_.substr(i_, j - i_));
    }

    // Every byte from 0x80 up counts as part of a name, so Chinese names are read without decoding
    // them.
    static bool isNameStart(char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0x80;
    }
    static bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

    // Blanks are consumed even when c is not found; a caller that needs the old cursor must save
    // it.
    bool take(char c) {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }

    // Callers lower depth_ again once the nested part is parsed. After a failure that does not
    // matter, because the exception ends the whole compilation.
    void enter(std::size_t at) {
        if (++depth_ > kMaxDepth) fail(at, "嵌套层次过深");
    }

    void count(std::size_t at) {
        if (++nodes_ > kMaxNodes) fail(at, "表达式过于复杂");
    }

    // The node takes the operator's position, so an error such as division by zero points at the
    // sign and not at an operand.
    Node binary(NodeKind kind, std::size_t at, Node left, Node right) {
        count(at);
        Node n;
        n.Kind = kind;
        n.Pos = at;
        n.Args.reserve(2);
        n.Args.push_back(std::move(left));
        n.Args.push_back(std::move(right));
        return n;
    }

    // The keyword w (ASCII case ignored) as a whole word at the cursor.
    bool takeWord(std::string_view w) {
        skipBlanks();
        // The cursor never passes the end, so the subtraction cannot wrap.
        if (s_.size() - i_ < w.size() || !SameText(s_.substr(i_, w.size()), w)) return false;
        // Keeps a longer name whole: "order" is not the keyword "or" followed by "der".
        if (i_ + w.size() < s_.size() && isNameChar(s_[i_ + w.size()])) return false;
        i_ += w.size();
        return true;
    }

    // An and/or chain is one node with every operand: its evaluation does
    // not nest deeper with its length.
    Node chain(NodeKind kind, std::string_view word, Node first, Node (Compiler::*operand)()) {
        skipBlanks();
        std::size_t at = pos();
        // Without the keyword the operand is passed up as it is, so a chain node has at least two
        // operands.
        if (!takeWord(word)) return first;
        Node n;
        n.Kind = kind;
        n.Pos = at;
        n.Args.push_back(std::move(first));
        do {
            // Every keyword counts: "a or b or c" is one node with three operands but adds two to
            // the count.
            count(at);
            n.Args.push_back((this->*operand)());
            skipBlanks();
            at = pos();
        } while (takeWord(word));
        return n;
    }

    // The entry for the whole text, for parentheses and for each argument. Binding grows tighter
    // from or through and, not, comparison, sum and term to the signs, so "not a = 1 and b" means
    // (not (a = 1)) and b.
    Node expression(int) {
        enter(pos());
        Node n = chain(NodeKind::Or, "or", conjunction(), &Compiler::conjunction);
        --depth_;
        return n;
    }

    Node conjunction() { return chain(NodeKind::And, "and", negation(), &Compiler::negation); }

    Node negation() {
        skipBlanks();
        const std::size_t at = pos();
        if (!takeWord("not")) return comparison();
        enter(at);
        count(at);
        Node n;
        n.Kind = NodeKind::Not;
        n.Pos = at;
        // Calls itself so that "not not x" works; each "not" uses a nesting level because the
        // parser recurses.
        n.Args.push_back(negation());
        --depth_;
        return n;
    }

    // Takes one comparison at most. In "1 < 2 < 3" the second sign is left over and Run reports
    // it, unless parentheses group the first part.
    Node comparison() {
        Node left = sum();
        skipBlanks();
        const std::size_t at = pos();
        // The two-character signs come first; otherwise "<=" would match "<" and leave a stray
        // "=".
        static const std::pair<std::string_view, NodeKind> ops[] = {
            {"<>", NodeKind::Ne}, {"<=", NodeKind::Le}, {">=", NodeKind::Ge},
            {"=", NodeKind::Eq},  {"<", NodeKind::Lt},  {">", NodeKind::Gt}};
        for (const auto& [op, kind] : ops)
            if (s_.substr(i_, op.size()) == op) {
                i_ += op.size();
                return binary(kind, at, std::move(left), sum());
            }
        return left;
    }

    // The loop folds to the left: 10-3-2 becomes (10-3)-2 = 5. Parsing the right side as a whole
    // sum would give 9.
    Node sum() {
        Node left = term();
        for (;;) {
            skipBlanks();
            const std::size_t at = pos();
            if (take('+')) left = binary(NodeKind::Add, at, std::move(left), term());
            else if (take('-')) left = binary(NodeKind::Sub, at, std::move(left), term());
            else break;
        }
        return left;
    }

    Node term() {
        Node left = unary();
        for (;;) {
            skipBlanks();
            const std::size_t at = pos();
            // The right operand is a unary, which is why 2*-3 needs no parentheses.
            if (take('*')) left = binary(NodeKind::Mul, at, std::move(left), unary());
            else if (take('/')) left = binary(NodeKind::Div, at, std::move(left), unary());
            else break;
        }
        return left;
    }

    // A sign binds tighter than multiplication: -2*3 is (-2)*3. A plus leaves no node but still
    // uses a nesting level, because a long row of signs recurses.
    Node unary() {
        skipBlanks();
        const std::size_t at = pos();
        if (take('-')) {
            enter(at);
            Node n;
            n.Kind = NodeKind::Negate;
            n.Pos = at;
            n.Args.push_back(unary());
            --depth_;
            return n;
        }
        if (take('+')) {
            enter(at);
            Node n = unary();
            --depth_;
            return n;
        }
        return primary();
    }

    Node primary() {
        skipBlanks();
        const std::size_t at = pos();
        // Counts the parenthesis as well as what it encloses, so "(1)" costs two.
        count(at);
        if (i_ >= s_.size()) fail(0, "表达式不完整");
        const char c = s_[i_];
        if (c == '(') {
            ++i_;
            Node n = expression(0);
            // Points at the opening parenthesis, since the place where the other is missing is
            // unknown.
            if (!take(')')) fail(at, "括号不匹配，缺少右括号");
            return n;
        }
        if ((c >= '0' && c <= '9') || c == '.') return number();
        if (c == '"' || c == '\'') return text();
        if (isNameStart(c)) return name();
        if (c == ')') fail(at, "多余的右括号");
        fail(at, fmt::format("无法识别的内容“{}”", tokenText()));
    }

    // Accepts 5, 5. and .5 with an optional exponent. The sign is not part of the literal; unary
    // handles it.
    Node number() {
        const std::size_t start = i_;
        auto digits = [&] {
            std::size_t n = 0;
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_, ++n;
            return n;
        };
        std::size_t count = digits();
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            count += digits();
        }
        // Only a lone point gets here without digits.
        if (count == 0) fail(at(start), "数字格式不正确");
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            std::size_t j = i_ + 1;
            if (j < s_.size() && (s_[j] == '+' || s_[j] == '-')) ++j;
            // The exponent is taken only if a digit follows. In "1e+" the cursor stays on the e,
            // and the check below rejects the literal.
            if (j < s_.size() && s_[j] >= '0' && s_[j] <= '9') {
                i_ = j;
                digits();
            }
        }
        // Stops "12ab" and "1.2.3" from being split into a number and a remainder.
        if (i_ < s_.size() && (isNameChar(s_[i_]) || s_[i_] == '.')) fail(at(start), "数字格式不正确");
        // strtod needs a terminated string, which a view into the text is not.
        const std::string literal(s_.substr(start, i_ - start));
        Node n;
        n.Kind = NodeKind::Number;
        n.Pos = at(start);
        n.Number = std::strtod(literal.c_str(), nullptr);
        // A literal such as 1e999 becomes infinity and is refused here.
        if (!std::isfinite(n.Number)) fail(at(start), "数值超出范围");
        return n;
    }

    // A doubled quote stands for one: 'it''s' gives it's. The other quote sign is ordinary text,
    // and so is a backslash.
    Node text() {
        const std::size_t start = i_;
        const char quote = s_[i_++];
        Node n;
        n.Kind = NodeKind::Text;
        n.Pos = at(start);
        for (;;) {
            if (i_ >= s_.size()) fail(at(start), "字符串缺少结束的引号");
            if (s_[i_] == quote) {
                if (i_ + 1 < s_.size() && s_[i_ + 1] == quote) {
                    n.Text += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                return n;
            }
            n.Text += s_[i_++];
        }
    }

    // A call, a keyword constant or a named value.
    Node name() {
        const std::size_t start = i_;
        while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
        // Dotted names ("单据.Field.Code") are read whole.
        while (i_ + 1 < s_.size() && s_[i_] == '.' && isNameStart(s_[i_ + 1]))
            for (++i_; i_ < s_.size() && isNameChar(s_[i_]);) ++i_;
        const std::string_view name = s_.substr(start, i_ - start);
        Node n;
        n.Pos = at(start);
        // take('(') only looks ahead here. The cursor goes back because call finds the name's
        // start by subtracting its length from i_.
        const std::size_t afterName = i_;
        if (take('(')) {
            i_ = afterName;
            return call(name, std::move(n));
        }
        // Functions are checked before constants and values, so a value sharing a function's name
        // cannot be reached.
        if (resolve(name, n)) fail(at(start), fmt::format("函数“{}”后缺少左括号", name));
        if (SameText(name, "true") || SameText(name, "false")) {
            n.Kind = NodeKind::Logic;
            n.Number = SameText(name, "true") ? 1 : 0;
            return n;
        }
        bool values = false;
        // With a null target FindValue is only asked whether the name is known. The first listener
        // that knows it is stored and gives the actual value at evaluation.
        for (auto* l : listeners_) {
            values = values || l->AnswersValues();
            if (l->AnswersValues() && l->FindValue(std::string(name), nullptr)) {
                n.Kind = NodeKind::Value;
                n.Text = std::string(name);
                n.Listener = l;
                return n;
            }
        }
        // If no listener answers values, a bare name can only have been meant as a function, hence
        // the two messages.
        if (values) fail(at(start), fmt::format("未知的名称“{}”", name));
        fail(at(start), fmt::format("未知的函数“{}”", name));
    }

    // Expects the cursor right after the name with an opening parenthesis next, blanks allowed, as
    // name() has checked.
    Node call(std::string_view name, Node n) {
        const std::size_t start = i_ - name.size();
        if (!resolve(name, n)) fail(at(start), fmt::format("未知的函数“{}”", name));
        take('(');
        enter(at(start));
        if (!take(')')) {
            // A comma demands another expression, so "f(1,)" fails inside primary.
            do n.Args.push_back(expression(0));
            while (take(','));
            if (!take(')')) fail(at(start), fmt::format("函数“{}”的括号不匹配，缺少右括号", name));
        }
        --depth_;
        // Only too many arguments are refused here; too few are found at evaluation, by the
        // listener or by the Round case.
        if (n.Args.size() > n.ParamKinds.size())
            fail(at(start), fmt::format("函数“{}”的参数过多（最多{}个）", n.Text, n.ParamKinds.size()));
        return n;
    }

    // Searches the listeners in the order they were added and the built-in Round last, so a
    // declared Round hides it. Expects n.ParamKinds to be empty, since kinds of declared functions
    // are appended.
    bool resolve(std::string_view name, Node& n) const {
        for (auto* l : listeners_)
            for (const auto& f : l->Functions())
                if (SameText(f.Name, name)) {
                    n.Kind = NodeKind::Call;
                    // The declared spelling is kept, so the listener gets the name it declared
                    // whatever case the expression uses.
                    n.Text = f.Name;
                    n.Listener = l;
                    for (const auto& p : f.Params) n.ParamKinds.push_back(p.Kind);
                    return true;
                }
        if (SameText(name, "Round")) {
            n.Kind = NodeKind::Round;
            n.Text = "Round";
            n.ParamKinds = {TSyntaxParamKind::Float, TSyntaxParamKind::Integer};
            return true;
        }
        return false;
    }

    std::string_view s_;
    const std::vector<TCustomSyntaxFunctionListener*>& listeners_;
    std::vector<std::size_t> charNo_;
    // A byte offset into s_; at() turns it into a character position.
    std::size_t i_ = 0;
    int depth_ = 0;
    int nodes_ = 0;
};

// ---- evaluation ------------------------------------------------------------------

void evaluate(const Node& n, TCommonData& out);

// The number an evaluated operand holds; raises for a text or no value.
double numberOf(const Node& n, const TCommonData& v) {
    // The node serves only the message; v must already hold its result.
    if (v.Kind == cdkFloat || v.Kind == cdkInteger) return v.FloatValue;
    if (v.Kind == cdkNone) fail(n.Pos, n.Kind == NodeKind::Call
                                           ? fmt::format("函数“{}”没有返回值", n.Text)
                                           : std::string("缺少数值"));
    fail(n.Pos, "字符串不能参与运算");
}

// Evaluates the node itself. Code that already has the result uses the other overload, so that a
// listener is not called twice.
double numberOf(const Node& n) {
    TCommonData v;
    evaluate(n, v);
    return numberOf(n, v);
}

// Stops infinity and NaN at the node that produced them, as for 1e308*10, before they spread
// through the rest.
double checked(const Node& n, double v) {
    if (!std::isfinite(v)) fail(n.Pos, "计算结果超出范围");
    return v;
}

// Evaluates the argument and converts it in place to the declared kind, so the listener finds the
// kind it declared; Any passes unchanged.
void convertArgument(const Node& arg, TSyntaxParamKind kind, TCommonData& v) {
    evaluate(arg, v);
    if (v.Kind == cdkNone) fail(arg.Pos, fmt::format("函数“{}”没有返回值", arg.Text));
    try {
        switch (kind) {
        case TSyntaxParamKind::String:
            if (v.Kind != cdkString) v.SetString(v.AsString());
            break;
        case TSyntaxParamKind::Integer: {
            // Read before Kind is overwritten, because AsInteger chooses its path by Kind.
            const int32_t i = v.AsInteger();
            v.Kind = cdkInteger;
            v.FloatValue = i;
            v.StrValue.clear();
            break;
        }
        case TSyntaxParamKind::Float:
            if (v.Kind != cdkFloat) v.SetFloat(v.AsFloat());
            break;
        case TSyntaxParamKind::Any: break;
        }
    } catch (const EConvertError&) {
        // The conversion threw before v was changed, so the message shows the original text.
        fail(arg.Pos, fmt::format("参数“{}”不是有效的数值", v.AsString()));
    }
}

// The arguments of a call, in a list kept from an earlier call of the
// thread (a formula worked out on many rows makes its calls without
// allocating them); calls made while one runs take lists of their own.
struct TParamsLease {
    // The list leaves the pool while in use, so a call nested in an argument cannot get the same
    // one.
    explicit TParamsLease(std::size_t count) : spare_(Spare()) {
        std::vector<TSyntaxParams>& spare = spare_;
        if (!spare.empty()) {
            Params = std::move(spare.back());
            spare.pop_back();
        }
        Params.resize(count);
    }
    ~TParamsLease() {
        std::vector<TSyntaxParams>& spare = spare_;
        // At most 16 lists are kept per thread; one without memory is not worth keeping.
        if (Params.capacity() == 0 || spare.size() >= 16) return;
        // Drops the arguments but keeps the list's capacity, which is what the next call reuses.
        Params.clear();
        // An exception must not leave a destructor, which may be running because of another one.
        try {
            spare.push_back(std::move(Params));
        } catch (...) {  // not kept: the list is freed
        }
    }
    TParamsLease(const TParamsLease&) = delete;
    TParamsLease& operator=(const TParamsLease&) = delete;
    static std::vector<TSyntaxParams>& Spare() {
        // One pool per thread, so it needs no lock.
        thread_local std::vector<TSyntaxParams> spare;
        return spare;
    }
    std::vector<TSyntaxParams>& spare_;  // the thread's, looked up once
    TSyntaxParams Params;
};

// The prepared result (Clear), keeping the text's memory.
void reset(TCommonData& out) {
    out.Kind = cdkNone;
    out.Flag = 0;
    out.StrValue.clear();
    out.FloatValue = 0;
}

// A truth value is the integer 1 or 0, so it can be reckoned with: (2>1)+1 is 2.
void setLogic(TCommonData& out, bool v) {
    reset(out);
    out.Kind = cdkInteger;
    out.FloatValue = v ? 1 : 0;
}

void setText(TCommonData& out, const std::string& text) {
    out.Kind = cdkString;
    out.Flag = 0;
    out.StrValue.assign(text);
    out.FloatValue = 0;
}

// A comparison's operand as a number: a text that reads as one counts.
double comparedNumber(const Node& n, const TCommonData& v) {
    // Callers rule out a missing value first; here it would pass as its FloatValue.
    if (v.Kind != cdkString) return v.FloatValue;
    try {
        return v.AsFloat();
    } catch (const EConvertError&) {
        fail(n.Pos, fmt::format("“{}”不是有效的数值", v.StrValue));
    }
}

// Two texts are compared byte by byte; if either side is a number, both are compared as numbers.
// So '10' < '9' holds, while 10 < '9' does not.
bool compare(const Node& n) {
    TCommonData a, b;
    evaluate(n.Args[0], a);
    evaluate(n.Args[1], b);
    for (const auto* v : {&a, &b})
        if (v->Kind == cdkNone) fail(n.Pos, "缺少比较的值");
    int c;
    if (a.Kind == cdkString && b.Kind == cdkString) {
        c = a.StrValue.compare(b.StrValue);
    } else {
        const double x = comparedNumber(n.Args[0], a), y = comparedNumber(n.Args[1], b);
        // The tolerance makes 0.1+0.2 = 0.3 true. All six operators work from c, so values this
        // close are never "less" either.
        c = std::fabs(x - y) < 1e-9 ? 0 : (x < y ? -1 : 1);
    }
    switch (n.Kind) {
    case NodeKind::Eq: return c == 0;
    case NodeKind::Ne: return c != 0;
    case NodeKind::Lt: return c < 0;
    case NodeKind::Le: return c <= 0;
    case NodeKind::Gt: return c > 0;
    default: return c >= 0;
    }
}

bool truthOf(const Node& n) {
    TCommonData v;
    evaluate(n, v);
    // Only an empty text and exactly "0" are false; '00' is true.
    if (v.Kind == cdkString) return !v.StrValue.empty() && v.StrValue != "0";
    if (v.Kind == cdkNone) fail(n.Pos, "缺少逻辑值");
    return v.FloatValue != 0;
}

void evaluate(const Node& n, TCommonData& out) {
    switch (n.Kind) {
    case NodeKind::Number: out.SetFloat(n.Number); return;
    case NodeKind::Text: setText(out, n.Text); return;
    case NodeKind::Logic: setLogic(out, n.Number != 0); return;
    case NodeKind::Negate: out.SetFloat(-numberOf(n.Args[0])); return;
    // Two texts are joined, so '1'+'2' is '12'. A text with a number is an error, unlike in a
    // comparison.
    case NodeKind::Add: {
        TCommonData a, b;
        evaluate(n.Args[0], a);
        evaluate(n.Args[1], b);
        if (a.Kind == cdkString && b.Kind == cdkString) {
            out.SetString(a.StrValue + b.StrValue);
            return;
        }
        out.SetFloat(checked(n, numberOf(n.Args[0], a) + numberOf(n.Args[1], b)));
        return;
    }
    case NodeKind::Eq:
    case NodeKind::Ne:
    case NodeKind::Lt:
    case NodeKind::Le:
    case NodeKind::Gt:
    case NodeKind::Ge: setLogic(out, compare(n)); return;
    case NodeKind::Not: setLogic(out, !truthOf(n.Args[0])); return;
    case NodeKind::And:
    case NodeKind::Or: {
        // The value that settles the chain: true for or, false for and. Later operands are then
        // not evaluated, so "0 and 1/0" gives 0 without an error.
        const bool decides = n.Kind == NodeKind::Or;
        for (const Node& arg : n.Args)
            if (truthOf(arg) == decides) {
                setLogic(out, decides);
                return;
            }
        setLogic(out, !decides);
        return;
    }
    case NodeKind::Value: {
        // Cleared first, so that a listener that sets nothing is noticed by the cdkNone check.
        reset(out);
        if (!n.Listener->FindValue(n.Text, &out)) fail(n.Pos, fmt::format("未知的名称“{}”", n.Text));
        if (out.Kind == cdkNone) fail(n.Pos, fmt::format("“{}”没有值", n.Text));
        if (out.Kind == cdkFloat || out.Kind == cdkInteger) checked(n, out.FloatValue);
        return;
    }
    case NodeKind::Sub: out.SetFloat(checked(n, numberOf(n.Args[0]) - numberOf(n.Args[1]))); return;
    case NodeKind::Mul: out.SetFloat(checked(n, numberOf(n.Args[0]) * numberOf(n.Args[1]))); return;
    case NodeKind::Div: {
        const double a = numberOf(n.Args[0]);
        const double b = numberOf(n.Args[1]);
        // Tested before dividing, to give its own message instead of the out-of-range one.
        if (b == 0) fail(n.Pos, "除数不能为零");
        out.SetFloat(checked(n, a / b));
        return;
    }
    case NodeKind::Round: {
        if (n.Args.size() < 2) fail(n.Pos, "函数“Round”的参数不足");
        TCommonData x, d;
        convertArgument(n.Args[0], TSyntaxParamKind::Float, x);
        convertArgument(n.Args[1], TSyntaxParamKind::Integer, d);
        const int decimals = static_cast<int>(d.FloatValue);
        // Tested before rounding; negative counts within the bound are allowed.
        if (decimals < -15 || decimals > 15) fail(n.Args[1].Pos, "小数位数超出范围");
        out.SetFloat(TSyntaxParser::RoundValue(x.FloatValue, decimals));
        return;
    }
    case NodeKind::Call: {
        int code;
        if (n.Args.empty()) {
            static const TSyntaxParams none;
            reset(out);
            code = n.Listener->CallFunction(n.Text, none, out);
        } else {
            // Must live until CallFunction returns, because params refers to its list.
            TParamsLease lease(n.Args.size());
            TSyntaxParams& params = lease.Params;
            for (std::size_t k = 0; k < n.Args.size(); ++k) convertArgument(n.Args[k], n.ParamKinds[k], params[k]);
            // Cleared just before the call, so cdkNone afterwards means the function returned
            // nothing. That is allowed here; whoever needs the value raises the error.
            reset(out);
            code = n.Listener->CallFunction(n.Text, params, out);
        }
        if (code == SYNTAX_TOOFEWPARAMS) fail(n.Pos, fmt::format("函数“{}”的参数不足", n.Text));
        if (code != SYNTAX_OK) fail(n.Pos, fmt::format("函数“{}”执行失败（错误码{}）", n.Text, code));
        if (out.Kind == cdkFloat || out.Kind == cdkInteger) checked(n, out.FloatValue);
        return;
    }
    }
}

}  // namespace

// ---- TSyntaxExpression ---------------------------------------------------------

struct TSyntaxExpression::Impl {
    // The nodes own copies of their names and literals, so the tree does not depend on this text.
    std::string Text;
    Node Root;
};

// Defaulted here, where Impl is complete, because destroying the owned object needs its full
// definition.
TSyntaxExpression::TSyntaxExpression() = default;
TSyntaxExpression::~TSyntaxExpression() = default;
TSyntaxExpression::TSyntaxExpression(TSyntaxExpression&&) noexcept = default;
TSyntaxExpression& TSyntaxExpression::operator=(TSyntaxExpression&&) noexcept = default;

// A default-built or moved-from expression has no impl_; the static string gives the returned
// reference something lasting to refer to.
const std::string& TSyntaxExpression::Text() const {
    static const std::string empty;
    return impl_ ? impl_->Text : empty;
}

// ---- TSyntaxParser ---------------------------------------------------------------

TSyntaxParser::TSyntaxParser(std::initializer_list<TCustomSyntaxFunctionListener*> listeners) {
    for (auto* l : listeners) AddListener(l);
}

TSyntaxParser::TSyntaxParser(std::vector<TCustomSyntaxFunctionListener*> listeners) {
    for (auto* l : listeners) AddListener(l);
}

// Stores the pointer without taking ownership. The order of adding decides which listener wins
// when two know a name.
void TSyntaxParser::AddListener(TCustomSyntaxFunctionListener* listener) {
    CheckObjNotNil(listener, "函数监听器");
    listeners_.push_back(listener);
}

// An error leaves by exception, so a returned expression always has a complete tree.
TSyntaxExpression TSyntaxParser::Compile(std::string_view text) const {
    TSyntaxExpression e;
    e.impl_ = std::make_unique<TSyntaxExpression::Impl>();
    e.impl_->Text = std::string(text);
    e.impl_->Root = Compiler(text, listeners_).Run();
    return e;
}

void TSyntaxParser::Evaluate(const TSyntaxExpression& expression, TCommonData& result) const {
    if (!expression.impl_) fail(0, "表达式为空");
    const Node& root = expression.impl_->Root;
    // Works in a local and moves it out last, so result is untouched if the evaluation fails.
    TCommonData v;
    evaluate(root, v);
    if (v.Kind == cdkNone) fail(root.Pos, fmt::format("函数“{}”没有返回值", root.Text));
    result = std::move(v);
}

void TSyntaxParser::Evaluate(std::string_view text, TCommonData& result) const {
    // Compiles anew at each call; to evaluate one formula repeatedly, keep the result of Compile
    // and use the other overload.
    Evaluate(Compile(text), result);
}

double TSyntaxParser::EvaluateFloat(std::string_view text) const {
    TCommonData v;
    Evaluate(text, v);
    // A text is refused even if it reads as a number. A truth value comes out as 1 or 0.
    if (v.Kind == cdkString) fail(0, "表达式的结果不是数值");
    return v.FloatValue;
}

double TSyntaxParser::RoundValue(double value, int decimals) {
    // The sign flips because SimpleRoundTo takes a power of ten: two decimals become -2, for
    // hundredths.
    return SimpleRoundTo(value, -decimals);
}

}  // namespace platform::exprparse
