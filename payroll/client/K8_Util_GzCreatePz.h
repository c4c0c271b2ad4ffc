// Payroll voucher templates of the current wage category and the vouchers
// made from them: loading the templates with their lines and auxiliary
// combinations, storing and deleting a template, the line amounts of a
// period, the business dates of the lines, and the ledger voucher built
// from a template and handed to the voucher editor.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/collection.h"
#include "platform/core/datetime.h"
#include "platform/data/cacheitem.h"

namespace platform {
class TK8UIContext;
}

namespace payroll_client {

// Columns of the ledger's voucher lines (`ZW_AcctVchrItem`) a payroll
// voucher fills beside the ledger's own.
constexpr int16_t kItemHsCombID = 39, kItemZTYear = 40, kItemBizDate = 41;

// Sides of a template line.
enum TGzPzSide : int { psDebit = 0, psCredit = 1 };

// The rules of a line's business date and their captions.
enum TGzPzDateRule : int { drLoginDate = 0, drPeriodFirstDay = 1, drPeriodLastDay = 2 };
extern const char* const GzPzDateRuleCaptions[3];  // "当前登录日期", "期间第一天", "期间最后一天"

// One line of a template as the screen holds it.
struct TGzPzLine {
    int Side = psDebit;
    std::string Summary;
    int32_t AccountID = 0;
    std::string AccountCode, AccountName;
    std::string RangeText, RangeCondition;
    std::string ItemCaption, ItemExpression;
    double Amount = 0;
    double Rate = 1;
    // The dimensions were chosen in the line editor since the template was
    // loaded: DimIDs hold them (project, department, customer, supplier,
    // person); otherwise HsCombID names the stored combination.
    bool DimsChosen = false;
    std::array<int32_t, 5> DimIDs{};
    int32_t HsCombID = 0;
    std::string HsText;
    int DateRule = drLoginDate;
    platform::TDateTime BizDate = 0;
};

// The business date of a rule: the login date, or the first or last day of
// the month numbered by the period in the year. A thirteenth period has no
// month of its own and takes December's days.
platform::TDateTime GzPzBusinessDate(int rule, platform::TDateTime loginDate, int year, int period);

// The five dimension identifiers of a combination row, in a line's order
// (project, department, customer, supplier, person); zeros for none.
std::array<int32_t, 5> GzPzCombDims(const platform::TK8CacheItem* comb);

// A single quote doubled, as the template texts are sent.
std::string GzPzQuoted(const std::string& text);

// The templates of a wage category, their lines and combinations, from the
// payroll service.
class TGzPzTemplates {
public:
    TGzPzTemplates(platform::TK8UIContext& context, platform::TK8CacheItem& category);

    // The heads (Gz_CreatePzMain), then, when there are any, their lines
    // (Gz_CreatePzItem), then, when there are lines, their combinations.
    void Load();
    platform::TQELCollection& Heads() { return heads_; }
    platform::TQELCollection& Lines() { return lines_; }
    platform::TQELCollection& Combs() { return combs_; }
    platform::TK8CacheItem* FindHead(int32_t tempID);
    platform::TK8CacheItem* FindComb(int32_t combID);
    // The lines of a template in load order, debit lines first.
    std::vector<TGzPzLine> LinesOf(int32_t tempID);

    // The refusal of a save (empty when it may go on): the name only for a
    // new template (trimmed, not empty, unlike every loaded one, compared
    // case-sensitively), then a line on each side, every line with an account.
    std::string CheckSave(bool adding, const std::string& name, const std::vector<TGzPzLine>& lines) const;
    // Stores a template (tempID 0 adds one) with its lines, then loads again.
    // Raises EQELException with the refusal of CheckSave; nothing is sent then.
    // Answers the template's identifier (a new one's as the service gave it).
    int32_t Save(int32_t tempID, const std::string& name, int32_t pzGroupID, const std::vector<TGzPzLine>& lines);
    void Delete(int32_t tempID, const std::string& name);

    // The line's total of its summary item over the category's salary rows
    // of the year and period, rounded to three decimals.
    double LineAmount(const TGzPzLine& line, int period);

    // The ledger voucher (ZW_AcctVchr with its ZW_AcctVchrItem rows, each
    // with a copy of its combination) of a template's lines: amount times
    // rate rounded to two decimals; a negative amount goes to the other
    // side, an amount that rounds to zero is left out. Raises EQELException
    // when no line is left ("凭证的所有分录都为0不能生成凭证.") or when the
    // debit and credit totals differ.
    std::unique_ptr<platform::TK8CacheItem> BuildVoucher(platform::TK8CacheItem& head,
                                                         const std::vector<TGzPzLine>& lines);
    // "期间不相同" when the ledger's year or current period differs from the
    // category's year and the chosen period (empty otherwise).
    std::string PeriodWarning(int period);
    // Builds the voucher, hands it to the voucher editor, logs it and tells
    // its number. Answers the voucher as the editor gave it back; raises
    // EQELException when no editor takes it.
    std::unique_ptr<platform::TK8CacheItem> CreateVoucher(int32_t tempID, const std::vector<TGzPzLine>& lines,
                                                          int period);

    int32_t GzLbID() const;
    int32_t GzYear() const;

private:
    platform::TK8UIContext& context_;
    platform::TK8CacheItem& category_;
    platform::TQELCollection heads_, lines_, combs_;
};

}  // namespace payroll_client
