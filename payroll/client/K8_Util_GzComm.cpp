/*
 * Holds the field lists, formulas and stored query schemes that the payroll screens share. Fields
 * are told apart by caption: the lists use it to refuse duplicates, and a formula names a field as
 * [caption]. A formula passes the token check, then has its captions replaced by alias and field
 * name, and the result goes to a check handler supplied from outside. A scheme bundles selected
 * fields, order fields and a filter formula; it needs a context before it can be loaded or saved,
 * and it remembers the store item it last used.
 */
#include "K8_Util_GzComm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

using platform::EQELException;
using platform::SameText;
using platform::TQELBase;

// ---- collections ----------------------------------------------------------------------------

bool TGzCollection::ValidateItem(const TQELBase&) const { return true; }

// The item is made through the registry from the class that DefineClass names, so an item class
// has to be registered, as those at the end of this file are.
std::unique_ptr<TQELBase> TGzCollection::CreateItem() const { return platform::BaseRegistry().Create(DefineClass()); }

// Compares the name without looking at the table, so if two tables have a field of that name the
// first in the list wins. Null when there is none.
TFieldItem* TFieldCollection::FieldByName(std::string_view name) const {
    for (TQELBase* item : *this)
        if (auto* f = dynamic_cast<TFieldItem*>(item); f && SameText(f->Data.FieldName, name)) return f;
    return nullptr;
}

TFieldItem* TFieldCollection::FieldByTitle(std::string_view caption) const {
    for (TQELBase* item : *this)
        if (auto* f = dynamic_cast<TFieldItem*>(item); f && SameText(f->Data.Caption, caption)) return f;
    return nullptr;
}

// Adds clones and leaves the other collection as it is. Since the test runs against the growing
// list, a caption that occurs twice in the other collection is also taken once.
void TFieldCollection::AddCollection(const TFieldCollection& other) {
    for (TQELBase* item : other) {
        auto* f = dynamic_cast<TFieldItem*>(item);
        if (!f || FieldByTitle(f->Data.Caption)) continue;
        Add(f->Clone());
    }
}

void TFieldCollection::Assign(const TQELBase& source) { platform::TQELParameterObj::Assign(source); }

// Answers null for a null field or a caption already in the list, so the result must be tested
// before use. Visibility and the other selection settings come along when the source is itself a
// selected field.
TSelFieldItem* TSelFieldCollection::AddField(const TFieldItem* field) {
    if (!field || FieldByTitle(field->Data.Caption)) return nullptr;
    auto& item = Add<TSelFieldItem>();
    item.Data = field->Data;
    if (const auto* sel = dynamic_cast<const TSelFieldItem*>(field)) item.Sel = sel->Sel;
    // A user-visible field is switched on even if the copied settings had it hidden.
    if (field->Data.UserVisible) item.Sel.Visible = true;
    return &item;
}

// Items that are no fields turn into null in the cast, which AddField ignores.
void TSelFieldCollection::AddCollection(const TFieldCollection& other) {
    for (TQELBase* item : other) AddField(dynamic_cast<TFieldItem*>(item));
}

TSelFieldItem& TSelFieldCollection::NewSelField() { return Add<TSelFieldItem>(); }

// Unlike AddField, this does not look for a field with the same caption. A label other than the
// salary detail's gets the employee table.
TSelFieldItem& TSelFieldCollection::NewSelField(int32_t tableLabel, const std::string& name, bool visible,
                                                bool userVisible, uint8_t dataType, const std::string& caption) {
    auto& item = NewSelField();
    item.Data.TableLabel = tableLabel;
    item.Data.FieldName = name;
    item.Data.UserVisible = userVisible;
    item.Data.DataType = dataType;
    item.Data.Caption = caption;
    item.Data.TableName = tableLabel == GzLabelSalaryDetail ? "Gz_SalaryDetail" : "Gz_EmployeeInfo";
    item.Sel.Visible = visible;
    item.Sel.Alias = name;
    return item;
}

int TSelFieldCollection::GetGroupFieldCount() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i) n += GetSelField(i).Sel.State == ssGrouped ? 1 : 0;
    return n;
}

int TSelFieldCollection::GetVisibleFieldCounts() const {
    int n = 0;
    for (int i = 0; i < Count(); ++i) n += GetSelField(i).Sel.Visible ? 1 : 0;
    return n;
}

// No duplicate test here: the same field can be added twice. The direction is taken over when the
// source is an order field, otherwise the new item keeps its default.
TOrderField& TOrderFieldCollection::AddField(const TFieldItem& field) {
    auto& item = Add<TOrderField>();
    item.Data = field.Data;
    if (const auto* order = dynamic_cast<const TOrderField*>(&field)) item.Order = order->Order;
    return item;
}

TOrderField& TOrderFieldCollection::NewOrderField() { return Add<TOrderField>(); }

// ---- the token check ------------------------------------------------------------------------

namespace {

constexpr const char* kGzOneStatementMessage = "公式中不能含有“;”、注释或第二条语句。";
constexpr std::string_view kGzSystemValues[] = {"<当前年>", "<当前期>", "<当前次>", "<抵扣费用>"};
// Kept in capitals, because a word is put in upper case before it is looked up here.
constexpr std::string_view kGzFormulaWords[] = {"CASE", "WHEN", "THEN", "ELSE", "END", "AND",   "OR",
                                                "NOT",  "IS",   "NULL", "LIKE", "IN",  "BETWEEN"};

[[noreturn]] void RaiseFormulaToken(std::string_view text, size_t at, size_t len) {
    throw EQELException(fmt::format("公式中的“{}”无法识别，公式只能由[字段]、数字、'文字'、运算符和系统变量组成。",
                                    text.substr(at, len)));
}

}  // namespace

// Reads one token per pass and either moves past it or throws, so a normal return means that every
// token was recognised. The order of the tokens is not judged: "1 + * 2" gets through and is left
// to the check handler.
void CheckFormulaTokens(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // Has to come before the operators, since "-" and "/" are allowed singly. "1 - -2" passes
        // thanks to the blank, "1--2" does not.
        if (c == ';' || text.substr(i, 2) == "--" || text.substr(i, 2) == "/*")
            throw EQELException(kGzOneStatementMessage);
        // The name between the brackets is skipped unread; DefaultPurse looks it up later and
        // throws if there is no such field.
        if (c == '[') {
            size_t close = text.find(']', i);
            if (close == std::string_view::npos) throw EQELException(fmt::format("位置[{}]处出错", 0));
            i = close + 1;
            continue;
        }
        if (c == '\'') {
            size_t j = i + 1;
            // A doubled quote stands for a quote inside the text. In 'it''s' the search stops at
            // position 3, sees another quote at 4, goes on from 5 and ends at 6.
            for (;;) {
                j = text.find('\'', j);
                if (j == std::string_view::npos) throw EQELException("公式中的文字没有以“'”结束。");
                if (j + 1 < text.size() && text[j + 1] == '\'') {
                    j += 2;
                    continue;
                }
                break;
            }
            i = j + 1;
            continue;
        }
        // A "<" that starts none of the system values falls through to the operators, so "<=" is
        // read as two signs.
        if (c == '<') {
            bool sys = false;
            for (std::string_view v : kGzSystemValues)
                if (text.substr(i, v.size()) == v) {
                    i += v.size();
                    sys = true;
                    break;
                }
            if (sys) continue;
        }
        // ".5" counts as a number; a point without a digit after it matches nothing below and is
        // refused.
        if (std::isdigit(c) || (c == '.' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
            continue;
        }
        if (std::string_view("+-*/%()=<>!,").find(char(c)) != std::string_view::npos) {
            ++i;
            continue;
        }
        // The whole word is taken before the lookup, so the message can quote it in full. Names
        // outside the list, such as SUM, are refused.
        if (std::isalpha(c) || c == '_') {
            size_t j = i;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            const std::string word = platform::UpperCase(text.substr(i, j - i));
            if (std::find(std::begin(kGzFormulaWords), std::end(kGzFormulaWords), word) == std::end(kGzFormulaWords))
                RaiseFormulaToken(text, i, j - i);
            i = j;
            continue;
        }
        // Any other character (a quote of another kind, a word outside brackets, ...).
        size_t len = 1;
        while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
        // A Chinese word outside brackets: the whole of it, and how a field is written.
        const auto ideograph = [&](size_t at) {
            // In UTF-8 the lead bytes E4 to E9 begin the three-byte characters U+4000 to U+9FFF,
            // which include the common Chinese ones. The length test keeps a character cut off at
            // the end from being read past the text.
            const unsigned char lead = static_cast<unsigned char>(text[at]);
            return lead >= 0xE4 && lead <= 0xE9 && at + 3 <= text.size();
        };
        // By now len covers the continuation bytes, so the message never quotes part of a
        // well-formed character.
        if (!ideograph(i)) RaiseFormulaToken(text, i, len);
        while (i + len < text.size() && ideograph(i + len)) len += 3;
        throw EQELException(fmt::format("公式中的“{0}”无法识别：字段要写在方括号中，如[{0}]；公式只能由[字段]、数字、"
                                        "'文字'、运算符和系统变量组成。",
                                        text.substr(i, len)));
    }
}

// A lighter test for SQL text that follows the quotes alone: 'a;b' passes because the semicolon
// lies inside them, while a;b throws.
void CheckNoSecondStatement(std::string_view sql) {
    bool quoted = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') {
            quoted = !quoted;  // a doubled quote closes and opens again
            continue;
        }
        if (quoted) continue;
        if (c == ';' || sql.substr(i, 2) == "--" || sql.substr(i, 2) == "/*")
            throw EQELException(kGzOneStatementMessage);
    }
}

// ---- formulas -------------------------------------------------------------------------------

void TFormulaBase::Assign(const TQELBase& source) {
    // When the source is a formula its handlers replace the ones here, even by empty ones. Code
    // that wants to keep its own must set them aside first, as LoadFaAs and TakeEdited do.
    TQELRecordObj::Assign(source);
    if (const auto* other = dynamic_cast<const TFormulaBase*>(&source)) {
        OnPurseFormula = other->OnPurseFormula;
        OnCheckFormula = other->OnCheckFormula;
    }
}

void TFormulaBase::SetCaption(std::string_view text) { Data.FormulaText = platform::Trim(text); }

// Replaces the first [caption] on each pass until no "[" is left. The search restarts at the
// beginning, so a field name containing "[" would be taken for another caption. Without a field
// list any bracket ends in the error that the field does not exist.
std::string TFormulaBase::DefaultPurse(const TFieldCollection* fields, const std::string& text) {
    std::string result = text;
    for (size_t open = result.find('['); open != std::string::npos; open = result.find('[')) {
        const size_t close = result.find(']');
        // Positions as the user counts them, from 1; a missing "]" counts as 0.
        const size_t closePos = close == std::string::npos ? 0 : close + 1;
        // Catches a missing "]" as well as one standing before the "[": in "]a[" the close is 1
        // and the open 3, so position 1 is reported.
        if (open + 1 > closePos) throw EQELException(fmt::format("位置[{}]处出错", closePos));
        const std::string caption = result.substr(open + 1, close - open - 1);
        const TFieldItem* field = fields ? fields->FieldByTitle(caption) : nullptr;
        if (!field) throw EQELException(fmt::format("字段[{}]不存在", caption));
        result = result.substr(0, open) + fmt::format("{}.{}", field->TableAlias(), field->Data.FieldName) +
                 result.substr(close + 1);
    }
    return result;
}

// The token check comes first, whatever handler is set. Without one, the first call installs
// DefaultPurse, which stays in place for later calls.
std::string TFormulaBase::PurseFormula(const std::string& text) {
    CheckFormulaTokens(text);
    if (!OnPurseFormula) {
        // Captures nothing and works on the sender, so a copy of this handler uses the field list
        // of the formula it was copied to.
        OnPurseFormula = [](TFormulaBase& sender, const std::string& t, std::string& result) {
            result = DefaultPurse(sender.FieldCollection(), t);
        };
    }
    if (!OnPurseFormula) throw EQELException("未指定公式分析器");
    std::string result = text;
    OnPurseFormula(*this, text, result);
    return result;
}

// There is no default check: a formula without a handler throws. The answer starts as false, so
// the handler has to set it to accept the statement.
bool TFormulaBase::CheckFormula(const std::string& statement) {
    if (!OnCheckFormula) throw EQELException("未指定公式检查器或此处不能设置公式");
    bool valid = false;
    OnCheckFormula(*this, statement, valid);
    if (!valid) platform::K8MsgHint("检查公式出错");
    return valid;
}

// Runs both steps for text as the user typed it. Errors from either become a message and false, so
// no standard exception from them reaches the caller.
bool TFormulaBase::CheckFormulaCaption(const std::string& text) {
    try {
        return CheckFormula(PurseFormula(text));
    } catch (const std::exception& e) {
        platform::K8MsgHint(fmt::format("公式检查出错,详细信息:[{}]", e.what()));
        return false;
    }
}

// ---- saved query schemes --------------------------------------------------------------------

TQueryFaSet::TQueryFaSet()
    : selFields_(std::make_unique<TSelFieldCollection>()),
      orderFields_(std::make_unique<TOrderFieldCollection>()),
      filter_(std::make_unique<TFormulaBase>()) {}

TQueryFaSet::~TQueryFaSet() = default;

void TQueryFaSet::DefineRecord(platform::IQELFilter& f) {
    TQELRecordObj::DefineRecord(f);
    f.DefineObject(*selFields_);
    f.DefineObject(*orderFields_);
    f.DefineObject(*filter_);
}

// Answers false without a context or for a blank name. With forceNew the item is fetched by name;
// otherwise the one from the last load or save is reused and its key overwritten, so a new name
// renames it instead of adding a second.
bool TQueryFaSet::SaveFaAs(const std::string& name, const std::string& caption, bool forceNew, int32_t infoType,
                           int32_t key, const platform::TGUID& user) {
    if (!context_) return false;
    const std::string trimmed = platform::Trim(name);
    if (trimmed.empty()) return false;
    try {
        auto& store = context_->GetAppOptInfoProvider();
        if (forceNew || !item_) item_ = store.GetOrCreateItem(infoType, trimmed, user);
        // The scheme's own data must carry the new names before SetObject puts the scheme into the
        // item.
        Data.FaName = trimmed;
        Data.InfoType = infoType;
        Data.Caption = caption;
        Data.Key = key;
        item_->Key = trimmed;
        item_->InfoType = infoType;
        item_->IntValue = key;
        item_->Caption = caption;
        item_->SetObject(*this);
        store.SaveItem(*item_);
        return true;
    } catch (const std::exception& e) {
        // A failure is shown to the user and not thrown; the names already set in Data are not
        // rolled back.
        platform::K8MsgHint(fmt::format("查询方案[{}]保存失败:{}", trimmed, e.what()));
        return false;
    }
}

bool TQueryFaSet::SaveFaAs(const std::string& name, int32_t infoType, bool forceNew) {
    return SaveFaAs(name, Data.Caption, forceNew, infoType, Data.Key);
}

bool TQueryFaSet::SaveFa(bool forceNew) { return SaveFaAs(Data.FaName, Data.Caption, forceNew, Data.InfoType, Data.Key); }

// An empty name throws, being tested outside the try block; other standard exceptions lead to
// DefaultSet. Without a context the scheme stays as it is. The item is kept, so a later save
// without forceNew goes back into it.
void TQueryFaSet::LoadFaAs(const std::string& name, int32_t infoType, const platform::TGUID& user) {
    if (name.empty()) throw EQELException("请指定方案名称 (K8_Util_GzComm)");
    if (!context_) return;
    try {
        item_ = context_->GetAppOptInfoProvider().GetOrCreateItem(infoType, name, user);
        if (!item_->HasObject()) {
            DefaultSet();
            return;
        }
        // Read into a scratch scheme first: if reading fails, this one has not been half
        // overwritten when DefaultSet runs.
        TQueryFaSet loaded;
        item_->LoadObject(loaded);
        // The events and the context stay this scheme's own, the filter's too.
        TFmPurseFormulaEvent purse = filter_->OnPurseFormula;
        TFmCheckFormulaEvent check = filter_->OnCheckFormula;
        Assign(loaded);
        filter_->OnPurseFormula = std::move(purse);
        filter_->OnCheckFormula = std::move(check);
        // Runs after a successful load, not after the defaults. It is still inside the try block,
        // so a handler that throws also sends the scheme to DefaultSet.
        RescueFaSet();
    } catch (const std::exception&) {
        DefaultSet();
    }
}

void TQueryFaSet::LoadFa() { LoadFaAs(Data.FaName, Data.InfoType); }

// Without a handler nothing is set and the scheme keeps its present content.
void TQueryFaSet::DefaultSet() {
    if (OnDefaultSet) OnDefaultSet(*this);
}

void TQueryFaSet::RescueFaSet() {
    if (OnRescueFaSet) OnRescueFaSet(*this);
}

K8_REGISTER_CLASSES(TFieldItem, TSelFieldItem, TOrderField, TFieldCollection, TSelFieldCollection,
                    TOrderFieldCollection, TFormulaBase, TQueryFaSet);

// Gives a working copy the source's handlers and field list, which its filter needs to translate
// and check formulas during editing.
void TQueryFaSet::CopyForEdit(const TQueryFaSet& source) {
    Assign(source);
    Filter().OnPurseFormula = source.Filter().OnPurseFormula;
    Filter().OnCheckFormula = source.Filter().OnCheckFormula;
    Filter().SetFieldCollection(source.Filter().FieldCollection());
}

// The way back from CopyForEdit: the content comes from the edited copy, while the filter handlers
// set here before are put back after Assign.
void TQueryFaSet::TakeEdited(const TQueryFaSet& edited) {
    TFmPurseFormulaEvent purse = Filter().OnPurseFormula;
    TFmCheckFormulaEvent check = Filter().OnCheckFormula;
    Assign(edited);
    Filter().OnPurseFormula = std::move(purse);
    Filter().OnCheckFormula = std::move(check);
}

K8_RECORDS_DEFINE(TFieldItemData, TSelFieldItemData, TOrderFieldData, TFormulaData, TQueryFaSetData);

}  // namespace payroll_client
