/*
 * Turns a formula typed with Chinese keywords and field captions into SQL and tries it against the
 * target table before giving it to the caller. FilterOperate stores a pointer to the caller's
 * filter, CustomizeFrame loads that table's fields, and double-clicks put captions into the memo.
 * ExpressionCheck then runs the text through the simple check, HrFormulaTranslate,
 * HrFormulaTokensOk and the three database checks. Confirm repeats this and writes the result into
 * the filter. The filter must therefore arrive before CustomizeFrame and outlive the frame. The
 * order of the function and keyword tables is part of how translation works.
 */
#include "K8_Frame_EmpBatchFormula.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tabledesc.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/jobs/hr_tables.h"
#include "platform/screens/msgbox.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

namespace {

// TColor keeps red in the low byte and blue in the high one, which is why this value is blue and
// not red.
constexpr platform::TColor kFunctionColor = 0xFF0000;  // blue
constexpr platform::TColor kOperatorColor = 0x008000;  // green

// The spaces keep an operator apart from the words around it in the memo; InsertOperator adds one
// more on each side.
const char* const kFixedOperators[] = {" + ", " - ", " * ", " / ", " = ", " > ", " < ", " >= ", " <= ", "(", ")"};

constexpr const char* kCheckFailed =
    "语法检查未通过，可能有如下原因\r\n1.条件表达式组合不正确\r\n2.将要更新数据得数据类型与条件表达式数据类型不符";
constexpr const char* kUpdateCheckFailed =
    "语法检查未通过，可能有如下原因\r\n1.条件表达式组合不正确\r\n2.将要更新数据得数据类型与条件表达式数据类型不符\r\n3."
    "将要更新得数据长度与条件表达式数据长度不符";

// Every occurrence of from replaced by to, again until none is left; when to
// holds from, each occurrence present before is replaced once.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position without moving done forward, so the inner
    // loop would never end.
    if (from.empty()) return;
    // If the new text contains the old one, a second pass would find it again and the text would
    // grow with each pass, so one pass has to do.
    const bool once = to.find(from) != std::string::npos;
    // Repeated passes catch matches that a replacement creates: with "ab" replaced by "b", "aab"
    // becomes "ab" and then "b". The limit of 64 passes bounds the work.
    for (int pass = 0; pass < 64 && text.find(from) != std::string::npos; ++pass) {
        std::string out;
        size_t done = 0;
        // The search continues in the old text from done, so text just inserted is not looked at
        // again within the same pass.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, done)) {
            out.append(text, done, at - done);
            out += to;
            done = at + from.size();
        }
        out.append(text, done, std::string::npos);
        text = std::move(out);
        if (once) break;
    }
}

int KindOfType(int type) {
    // In this editor only the date kind has an effect: InsertFunction asks for it before it
    // inserts a date function.
    if (type == 6) return 2;
    if (type == 1 || type == 4 || type == 5 || type == 7 || type == 8) return 1;
    return 0;
}

// Whether a result of type `result` fits a column of type `column`. The
// engine reports the types of computed values by what they hold: every
// whole number as a large integer, every text as a string, and a date as
// the text it is kept as; so types are compared by family (whole numbers,
// fractions, texts, dates), a text result counting as a date (its values
// are then read as dates).
bool SameTypeFamily(int result, int column) {
    // A type outside the listed families gets a number of its own, such as 12 for type 2, and so
    // fits only a column of that same type.
    auto family = [](int t) {
        switch (t) {
            case 3: case 4: case 5: return 1;
            case 7: case 8: return 2;
            case 1: case 9: case 10: case 11: return 3;
            case 6: return 4;
            default: return 10 + t;
        }
    };
    // This works in one direction only: a text result may go into a date column, but a date result
    // does not fit a text column. CheckDataType still has to look at the values behind a true from
    // here.
    if (family(column) == 4 && family(result) == 3) return true;
    return family(result) == family(column);
}

}  // namespace

std::vector<THrFormulaField> HrFormulaFields(uint32_t tableID) {
    std::vector<THrFormulaField> out;
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    // With an unknown table the list is empty, and translation then replaces only functions and
    // keywords.
    if (!label) return out;
    for (const auto& c : label->GetColumns()) {
        if (c.HasFlag(platform::cfKey) || c.HasFlag(platform::cfReferenced)) continue;
        // Both ids must be set for this test to skip a column; the next one also catches a link to
        // the employee table that has no column id.
        if (c.RefTableID() != 0 && c.RefColumnID() != 0) continue;
        if (c.RefTableID() == hj::tbl_Hr_EmpBaseInfo) continue;
        out.push_back({c.Caption(), c.Name(), KindOfType(int(c.DataType()))});
    }
    return out;
}

const std::vector<THrFormulaFunction>& HrFormulaFunctions() {
    // The order matters twice. HrFormulaTranslate replaces captions from top to bottom, so "取当前日期"
    // must come before "取当前日", or "期" would be left behind. The tree nodes also hold positions in
    // this list, which InsertFunction uses to find the entry again.
    static const std::vector<THrFormulaFunction> functions = {
        {"取字段本身", "", true, "", false},
        {"取字符串长度", "LEN ", true, "", false},
        {"取日期类型数据中年", "DatePart ", true, "YY,", true},
        {"取日期类型数据中月", " DatePart ", true, "MM,", true},
        {"取日期类型数据中日", " DatePart ", true, "DD,", true},
        {"取当前日期", "GetDate()", false, "", false},
        {"取当前年", "DatePart(YY,GetDate())", false, "", false},
        {"取当前月", "DatePart(MM,GetDate())", false, "", false},
        {"取当前日", "DatePart(DD,GetDate())", false, "", false},
    };
    return functions;
}

const std::vector<std::pair<const char*, const char*>>& HrFormulaKeywords() {
    // "否则" must stand before "则", which is its last character; the other way round "否则" would turn
    // into "否THEN".
    static const std::vector<std::pair<const char*, const char*>> keywords = {
        {"如果", "CASE"}, {"当", "WHEN"}, {"否则", "ELSE"}, {"则", "THEN"}, {"并且", "AND"}, {"或者", "OR"}};
    return keywords;
}

bool HrFormulaSimpleCheck(const std::string& text) {
    if (text.empty()) return false;
    // The test reads the text as typed, before translation, so a CASE written directly in SQL does
    // not come under it.
    if (text.find("如果") != std::string::npos && text.find("当") == std::string::npos) {
        platform::K8MsgHint("条件\"如果\"没有对应的条件表达式\"当或则\"，请检查！");
        return false;
    }
    return true;
}

std::string HrFormulaTranslate(const std::string& text, const std::vector<THrFormulaField>& fields,
                               const std::string& columnName) {
    std::string sql = " " + text;
    // Fields go first so that a caption containing a keyword character, such as "当", is already a
    // column name when the keywords are replaced.
    for (const auto& f : fields) ReplaceAll(sql, f.Caption, f.Name);
    for (const auto& fn : HrFormulaFunctions()) ReplaceAll(sql, fn.Caption, fn.Sql);
    for (const auto& [word, sqlWord] : HrFormulaKeywords()) ReplaceAll(sql, word, sqlWord);
    if (sql.find("CASE") != std::string::npos) {
        // With a CASE that has neither word, "如果 当 1 = 1 则 2" ends up as CASE WHEN 1 = 1 THEN 2
        // ELSE, the column name and END. The added ELSE makes rows that meet no condition keep
        // their present value, where SQL would otherwise give null. The search is case-sensitive,
        // so a lower-case "case" is left as typed and has to be complete.
        if (sql.find("ELSE") == std::string::npos) sql += " ELSE " + columnName;
        if (sql.find("END") == std::string::npos) sql += " END ";
    }
    return sql;
}

bool HrFormulaTokensOk(const std::string& sql, uint32_t tableID) {
    // Entries must be in upper case, because a word is converted to upper case before it is looked
    // up. A function missing here is refused even if the memo highlights it.
    static const std::set<std::string> kWords = {
        "CASE", "WHEN", "THEN", "ELSE", "END", "AND", "OR", "NOT", "NULL", "IS",
        "LEN", "CHARINDEX", "SUBSTRING", "DATEPART", "GETDATE", "DATEDIFF", "DATEADD", "YEAR", "MONTH", "DAY",
        "LOG", "UPPER", "YY", "MM", "DD"};
    // Without a label no column name can be recognised, and any word outside kWords is refused.
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    auto refuse = [](const std::string& what) {
        platform::K8MsgHint("表达式中有不能使用的内容“" + what + "”，请检查！");
        return false;
    };
    // Each branch consumes one whole token and moves i past it, or refuses the text. Only the
    // kinds of token are judged; whether their order makes sense is left to the database.
    for (size_t i = 0; i < sql.size();) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c)) {
            ++i;
        } else if (std::isalpha(c) || c == '_') {
            size_t e = i;
            while (e < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[e])) || sql[e] == '_')) ++e;
            const std::string word = sql.substr(i, e - i);
            if (!kWords.count(platform::UpperCase(word)) && !(label && label->FindColumnLabelByName(word)))
                return refuse(word);
            i = e;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1])))) {
            size_t e = i;
            while (e < sql.size() && (std::isdigit(static_cast<unsigned char>(sql[e])) || sql[e] == '.')) ++e;
            // A number running straight into a letter is neither a number nor a name: "12AB" is
            // refused and the message shows "12A".
            if (e < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[e])) || sql[e] == '_'))
                return refuse(sql.substr(i, e + 1 - i));
            i = e;
        } else if (c == '\'') {
            size_t e = i + 1;
            // Two quotes in a row stand for one quote inside the literal. In 'O''K' the quotes at
            // positions 2 and 3 are skipped as a pair and the one at 5 ends the literal, so
            // scanning goes on at 6. A literal that never closes is refused.
            for (;; ++e) {
                if (e >= sql.size()) return refuse(sql.substr(i));
                if (sql[e] == '\'') {
                    if (e + 1 < sql.size() && sql[e + 1] == '\'') {
                        ++e;
                        continue;
                    }
                    break;
                }
            }
            i = e + 1;
        } else if ((c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') ||
                   (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*')) {
            // This branch has to come before the single operators, since "-" and "/" are allowed
            // alone and a comment start would otherwise pass as two of them. "5--3" is refused for
            // the same reason, while "5 - -3" passes.
            return refuse(sql.substr(i, 2));
        } else if (std::string_view("+-*/=<>(),").find(char(c)) != std::string_view::npos) {
            ++i;
        } else {
            // Bytes of the form 10xxxxxx continue a UTF-8 character. Taking them along lets the
            // message show a leftover "则", which is three bytes long, as one readable character.
            size_t e = i + 1;
            while (e < sql.size() && (static_cast<unsigned char>(sql[e]) & 0xC0) == 0x80) ++e;  // the whole character
            return refuse(sql.substr(i, e - i));
        }
    }
    return true;
}

TK8HrEmpBatchFormulaFrame::TK8HrEmpBatchFormulaFrame() {
    // The order of these columns is fixed: SortFields takes column 0 as the caption and any other
    // as the first sub-item, the column name.
    lvFields.Columns = {{"字段标题", 120}, {"字段名称", 120}};
    lvFields.OnColumnClick = [this](platform::TListView&, int column) { SortFields(column); };
    lvFields.OnDblClick = [this](platform::TComponent&) { InsertField(); };
    platform::TTreeNode& root = tvFunctions.AddChild(nullptr, "系统函数");
    // Each node carries its position in the function list as an int, and InsertFunction casts it
    // back to exactly that type.
    for (size_t i = 0; i < HrFormulaFunctions().size(); ++i)
        tvFunctions.AddChild(&root, HrFormulaFunctions()[i].Caption, int(i));
    root.Expand();
    tvFunctions.OnDblClick = [this](platform::TComponent&) { InsertFunction(); };
    for (const char* op : kFixedOperators) lbOperators.AddItem(op);
    for (const auto& kw : HrFormulaKeywords()) lbOperators.AddItem(kw.first, std::string(kw.second));
    lbOperators.OnDblClick = [this](platform::TComponent&) { InsertOperator(); };

    meExpr.GutterWidth = 20;
    meExpr.WordWrap = true;
    std::vector<std::string> functionWords;
    for (const auto& fn : HrFormulaFunctions()) functionWords.push_back(fn.Caption);
    for (const char* w : {"LEN", "CHARINDEX", "SUBSTRING", "DATEPART", "GETDATE", "DATEDIFF", "DATEADD", "DATEPART",
                          "YEAR", "MONTH", "DAY", "LOG", "UPPER"})
        functionWords.push_back(w);
    // The groups only colour words in the memo. What an expression may contain is decided by
    // HrFormulaTokensOk, so a new function has to be added there as well.
    meExpr.KeywordGroups = {{"功能函数", kFunctionColor, functionWords},
                            {"操作符", kOperatorColor, {"如果", "当", "则", "否则", "并且", "或者", "CASE", "WHEN", "END"}}};

    meAge.SetLines({"取当前年 - 取日期类型数据中年(YY,出生日期)"});
    // Full years are the difference of the years, less one while the month and day have not yet
    // been passed. For a start in year 2010, month 6, day 15, day 20 of month 6 in 2020 gives 2020
    // - 2010 = 10, and day 10 of that month gives 9.
    auto ageLines = [](const char* column) {
        const std::string c = column;
        return std::vector<std::string>{" 如果 当 (取当前月 > 取日期类型数据中月(MM," + c + ")) 或者 (( ",
                                        "取当前月 = 取日期类型数据中月(MM," + c + ")) 并且 ( 取当前日  >  ",
                                        " 取日期类型数据中日(DD," + c + ")))  则  取当前年  -   ",
                                        "取日期类型数据中年(YY," + c + ") 否则  取当前年 - ",
                                        "取日期类型数据中年(YY," + c + ") - 1 "};
    };
    meWorkAge.SetLines(ageLines("参加工作时间"));
    meCompanyAge.SetLines(ageLines("进入本单位时间"));
    // This sample mixes column names, a caption and lower-case SQL. It brings its own "end",
    // because the completion in HrFormulaTranslate looks for upper-case CASE only.
    meOwn.SetLines({"case when len(IDCard) = 15 then Empcode+'001' ", "     when len(身份证号) = 18 then Empcode end"});
    for (platform::TMemo* m : {&meAge, &meWorkAge, &meCompanyAge, &meOwn}) m->ReadOnly = true;
    tsExample.TabVisible = false;

    CheckAction.OnExecute = [this](platform::TComponent&) { CheckSyntax(); };
    ExampleAction.OnExecute = [this](platform::TComponent&) { ToggleExample(); };
    OkAction.OnExecute = [this](platform::TComponent&) { Confirm(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { Cancel(); };
}

TK8HrEmpBatchFormulaFrame::~TK8HrEmpBatchFormulaFrame() = default;

uint32_t TK8HrEmpBatchFormulaFrame::GetDefaultSvcID() const { return hj::HrServiceID; }

void TK8HrEmpBatchFormulaFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8HrEmpBatchFormulaFrame::FilterOperate);
}

// Only the pointer is kept, and the frame does not own the filter. Confirm and Cancel write their
// outcome into this same object, so it must stay alive until the dialog has closed.
void TK8HrEmpBatchFormulaFrame::FilterOperate(platform::TQELFilterEvent& e, hr_models::TEmpBatchOperateFilter& filter) {
    if (e.Mode != hr_models::TEmpBatchOperateFilter::DispatchMode) return;
    filter_ = &filter;
    tableName_ = filter.Data.TableName;
    e.Handled = true;
}

void TK8HrEmpBatchFormulaFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(Caption() + "复杂设置");
    lvFields.Clear();
    fields_ = filter_ ? HrFormulaFields(uint32_t(filter_->Data.TableId)) : std::vector<THrFormulaField>{};
    // Each row remembers its position in fields_, so the right field is still found after
    // SortFields has moved the rows.
    for (size_t i = 0; i < fields_.size(); ++i) lvFields.AddItem(fields_[i].Caption, {fields_[i].Name}, int(i));
    if (!lvFields.Items.empty()) lvFields.SetItemIndex(0);
}

void TK8HrEmpBatchFormulaFrame::SortFields(int column) {
    // A second click on the same column reverses the order and another column starts ascending. As
    // sortColumn_ begins at -1, the very first click is ascending too.
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;
    const bool asc = sortAscending_;
    // Only the rows of the list move. fields_ keeps the table's order, since row data and
    // translation both depend on it.
    std::stable_sort(lvFields.Items.begin(), lvFields.Items.end(), [&](const auto& a, const auto& b) {
        const std::string x = platform::UpperCase(column == 0 ? a.Caption : a.SubItems.at(0));
        const std::string y = platform::UpperCase(column == 0 ? b.Caption : b.SubItems.at(0));
        // Descending order swaps the operands instead of negating the result, because equal keys
        // must compare false both ways for the sort to be valid.
        return asc ? x < y : y < x;
    });
}

void TK8HrEmpBatchFormulaFrame::InsertField() {
    const int i = lvFields.ItemIndex();
    if (i < 0) return;
    // The caption goes in, not the column name; HrFormulaTranslate exchanges it when the
    // expression is checked.
    meExpr.InsertText(" " + lvFields.Items[i].Caption);
}

void TK8HrEmpBatchFormulaFrame::InsertOperator() {
    const int i = lbOperators.ItemIndex();
    if (i < 0) return;
    meExpr.InsertText(" " + lbOperators.Items[i].Text + " ");
}

void TK8HrEmpBatchFormulaFrame::InsertFunction() {
    platform::TTreeNode* node = tvFunctions.Selected();
    // The root node is only a heading and holds no function position, so it must not reach the
    // cast below.
    if (!node || node->Level() == 0) return;
    const auto& fn = HrFormulaFunctions().at(size_t(std::any_cast<int>(node->Data)));
    const int i = lvFields.ItemIndex();
    if (i < 0) {
        platform::K8MsgHint("请先选择字段");
        return;
    }
    if (!fn.TakesField) {
        meExpr.InsertText(std::string(" ") + fn.Caption);
        return;
    }
    // The row number is no index into fields_ once the list has been sorted, so the position
    // stored with the row is used.
    const THrFormulaField& field = fields_.at(size_t(std::any_cast<int>(lvFields.Items[i].Data)));
    if (fn.DateOnly && field.Kind != 2) {
        platform::K8MsgHint("该功能函数只能处理日期类型数据,请检查!");
        return;
    }
    // For the year function and the field "出生日期" this inserts "取日期类型数据中年(YY,出生日期)", which
    // translation turns into DatePart (YY, followed by the column name and the closing
    // parenthesis.
    meExpr.InsertText(std::string(" ") + fn.Caption + "(" + fn.Prefix + field.Caption + ")");
}

std::string TK8HrEmpBatchFormulaFrame::Qualified() const {
    if (!filter_) return {};
    // The result is used only in messages to the user; the SQL statements are built with
    // tableName_ and ColumnName.
    const std::string& q = filter_->Data.Qualifier.empty() ? filter_->Data.TableName : filter_->Data.Qualifier;
    return q + "." + filter_->Data.ColumnCaption;
}

bool TK8HrEmpBatchFormulaFrame::CheckSql(const std::string& expr) {
    try {
        auto request = NewRequest();
        auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open);
        // Running the select is the whole test: its rows are not read, and an exception from
        // Execute counts as a failed check.
        job.Data.SqlText = "Select " + expr + " From " + tableName_;
        request.Execute();
        return true;
    } catch (const std::exception&) {
        platform::K8MsgHint(kCheckFailed);
        return false;
    }
}

bool TK8HrEmpBatchFormulaFrame::CheckDataType(const std::string& expr) {
    try {
        auto request = NewRequest();
        auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open);
        job.Data.SqlText = "Select " + expr + " From " + tableName_;
        request.Execute();
        if (!job.Data.Success) return false;
        auto rs = job.RecordSet();
        if (!rs || rs->FieldCount() == 0) return false;
        const bool dateColumn = int(filter_->Data.DataType) == 6;
        const bool textResult = int(rs->FieldType(0)) != 6;
        if (SameTypeFamily(int(rs->FieldType(0)), int(filter_->Data.DataType))) {
            // A date column takes a text result only when every value reads as a date.
            if (!dateColumn || !textResult) return true;
            // Nulls are skipped and the loop stops at the first value that is not a date. A result
            // without rows, or with nulls alone, leaves allDates true and is accepted.
            bool allDates = true;
            for (rs->First(); !rs->Eof() && allDates; rs->Next()) {
                if (rs->Fields(0).IsNull()) continue;
                platform::TDateTime when;
                const std::string text = platform::Trim(rs->Fields(0).AsString());
                allDates = platform::TryStrToDate(text, when) || platform::TryStrToDateTime(text, when);
            }
            if (allDates) return true;
        } else {
            // Only nulls (or no row): the engine cannot tell their type.
            bool anyValue = false;
            // A plain NULL expression, for example, reports some type that need not match the
            // column, yet can be stored. One value that is not null is enough to make the mismatch
            // count.
            for (rs->First(); !rs->Eof() && !anyValue; rs->Next()) anyValue = !rs->Fields(0).IsNull();
            if (!anyValue) return true;
        }
        platform::K8MsgHint("条件表达式组合正确，但将要更新得数据\r\n\"" + Qualified() + "\" 之数据类型与条件\r\n" +
                            "表达式数据类型不符，请检查！");
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

bool TK8HrEmpBatchFormulaFrame::CheckUpdateSql(const std::string& expr) {
    try {
        auto request = NewRequest();
        auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec);
        // The update is really carried out on all rows of the table, which brings out length and
        // conversion errors that a select does not show. RollBack in the same text undoes it;
        // without that word the check would change the data.
        job.Data.SqlText = "Begin Tran Update " + tableName_ + " Set " + filter_->Data.ColumnName + "= " + expr +
                           " From " + tableName_ + " RollBack ";
        request.Execute();
        return true;
    } catch (const std::exception&) {
        platform::K8MsgHint(kUpdateCheckFailed);
        return false;
    }
}

bool TK8HrEmpBatchFormulaFrame::ExpressionCheck() {
    if (!filter_) return false;
    const std::string text = meExpr.Text();
    if (!HrFormulaSimpleCheck(text)) return false;
    const std::string expr = HrFormulaTranslate(text, fields_, filter_->Data.ColumnName);
    // The token check has to stay ahead of the database checks, because they paste the expression
    // directly into statements that are executed.
    if (!HrFormulaTokensOk(expr, uint32_t(filter_->Data.TableId))) return false;
    // The chain stops at the first failure, so the types are examined only for a select that has
    // run, and the trial update comes last.
    return CheckSql(expr) && CheckDataType(expr) && CheckUpdateSql(expr);
}

void TK8HrEmpBatchFormulaFrame::CheckSyntax() {
    if (ExpressionCheck()) platform::K8MsgHint("表达式正确!");
}

void TK8HrEmpBatchFormulaFrame::ToggleExample() {
    const bool toExample = pcMain.ActivePage() != &tsExample;
    tsExample.TabVisible = toExample;
    tsSet.TabVisible = !toExample;
    pcMain.SetActivePage(toExample ? &tsExample : &tsSet);
    // The caption names the page that the next click leads to, not the one being shown.
    ExampleAction.SetCaption(toExample ? "设置" : "范例");
}

void TK8HrEmpBatchFormulaFrame::Confirm() {
    // The check runs again even after a successful CheckSyntax, since the text may have changed in
    // between. It also returns false without a filter, so filter_ can be used below.
    if (!ExpressionCheck()) {
        platform::K8MsgHint("语法检查不正确,请检查表达式!");
        return;
    }
    const std::string expr = HrFormulaTranslate(meExpr.Text(), fields_, filter_->Data.ColumnName);
    if (!platform::K8MsgAsk("是否确定更新字段" + Qualified())) return;
    // The parentheses keep the expression together wherever the caller places it: an operator next
    // to (A + 1) applies to the whole sum.
    filter_->Data.Expression = "(" + expr + ")";
    SetModalResult(1);
}

void TK8HrEmpBatchFormulaFrame::Cancel() {
    // Clearing the expression keeps a value from an earlier confirmation from being taken over
    // after a cancel.
    if (filter_) filter_->Data.Expression.clear();
    SetModalResult(2);
}

K8_REGISTER_FRAMES(TK8HrEmpBatchFormulaFrame);

}  // namespace hr_client
