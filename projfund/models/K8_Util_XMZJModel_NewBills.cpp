/*
 * Bill models for contracts, payment applications, payments and a target project plan: they fill
 * the head from a chosen contract or application, check amounts against what is left, and keep
 * derived columns in step. State sits in the bill head, read and written by column name through
 * THead, so a step that needs an ID must run after the step that stores it. Selecting hooks narrow
 * the filter, selected hooks copy the choice into the head and propose remaining amounts, and the
 * save and confirm hooks test those amounts again. Remaining amounts come from the roll tables
 * less the sums of other bills, told apart by RwID, contract, term and IsPrePay.
 */
#include "K8_Util_XMZJModel_NewBills.h"

#include <fmt/format.h>

#include "K8_TBLB_XMZJBills.h"
#include "K8_Util_XMZJModel_Share.h"
#include "platform/core/money.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/data/xmzjctrlitem.h"
#include "platform/screens/msgbox.h"

namespace projfund_models {

using platform::TK8CacheItem;
using projfund_jobs::TK8XMZJContractFilter;
using projfund_jobs::TK8XMZJPayApplyFilter;

namespace {

// Each triple names the ID, code and name columns of one reference. The same triple mostly serves
// as both source and target, because the roll, the application and the bill head use the same
// column names.
constexpr TXMZJRef kContractRef{"MstrID", "MstrCode", "MstrName"};
constexpr TXMZJRef kProjectRef{"ProjID", "ProjCode", "ProjName"};
constexpr TXMZJRef kUnitRef{"UnitID", "UnitCode", "UnitName"};
constexpr TXMZJRef kItemRef{"ItemID", "ItemCode", "ItemName"};
constexpr TXMZJRef kContentRef{"ContentID", "ContentCode", "ContentName"};
constexpr TXMZJRef kSecondRef{"RefID", "RefCode", "RefName"};
// The contract roll's eight amounts and the head columns their copies go to.
constexpr const char* kRollAmounts[8] = {"TotalMoney",  "PayMoney",      "UnPayMoney",  "PreMoney",
                                         "PrePayMoney", "PreUnPayMoney", "OffsetMoney", "UnOffsetMoney"};
// Paired by index with kRollAmounts, so both arrays must keep the same order. TakeContractRoll
// copies only the first few entries: with a count of 3 the head gets total, paid and unpaid, and
// the prepayment and offset columns are left alone.
constexpr const char* kCopiedAmounts[8] = {"PactTotalMoney",  "PactPayMoney",      "PactUnPayMoney",
                                           "PactPreMoney",    "PactPrePayMoney",   "PactPreUnPayMoney",
                                           "PactOffsetMoney", "PactUnOffsetMoney"};

// Reads and writes of the head by column name.
class THead {
public:
    // Holds only a reference to the model and caches no values. A THead created before a write
    // therefore reads the new value afterwards, which the methods below rely on when they set a
    // reference and then query by its ID.
    explicit THead(TXMZJBusinessModel& m) : m_(m) {}
    double F(const char* name) const { return XMZJHead(m_, name).AsFloat(); }
    int32_t I(const char* name) const { return XMZJHead(m_, name).AsInteger(); }
    std::string S(const char* name) const { return XMZJHead(m_, name).AsString(); }
    void Set(const char* name, double v) const { XMZJHead(m_, name).SetAsFloat(v); }
    void SetI(const char* name, int32_t v) const { XMZJHead(m_, name).SetAsInteger(v); }
    void SetS(const char* name, const std::string& v) const { XMZJHead(m_, name).SetAsString(v); }
    void SetB(const char* name, bool v) const { XMZJHead(m_, name).SetAsBoolean(v); }
    void Ref(const TXMZJRef& to, TK8CacheItem& source, const TXMZJRef& from) const {
        XMZJSetReference(*m_.GetMasterCacheItem(), to, source, from);
    }
    // The setters do not call this. Methods that change several head columns set them all first
    // and refresh once at the end.
    void Refresh() const { m_.RefreshDataObj(m_.GetMasterCtrlColumnSets().TableID()); }

private:
    TXMZJBusinessModel& m_;
};

// A null column counts as 0, so a limit read from a null roll amount becomes a limit of 0 and not
// a skipped check.
double RowF(const platform::IQELRecordSet& rs, const char* name) {
    auto f = rs->FieldByName(name);
    return f.IsNull() ? 0 : f.AsFloat();
}

// Amounts worked as money: a - b - c, a + b, and an amount over its limit.
double PayNet(double a, double b, double c = 0) {
    // Each operand is turned into money before subtracting, so the binary remainders of double
    // arithmetic do not pile up. PayNet(100, 30, 20) gives 50; a result below zero is returned as
    // it is.
    return (platform::MoneyOf(a) - platform::MoneyOf(b) - platform::MoneyOf(c)).ToDouble();
}
double PayPlus(double a, double b) { return platform::SumMoney({a, b}).ToDouble(); }
// This overload takes a sum that is already money, so PayOverTogether need not go back through
// double. With 200 and 150 against a limit of 300 the sum of 350 is over, although neither part is
// over alone.
bool PayOver(platform::Currency amount, double limit) { return !platform::WithinLimit(amount, platform::MoneyOf(limit)); }
bool PayOver(double amount, double limit) { return !platform::WithinLimit(amount, limit); }
bool PayOverTogether(double a, double b, double limit) { return PayOver(platform::SumMoney({a, b}), limit); }

// Returns false in every case, so a check can show its message and answer in one return statement.
bool Refuse(const char* message) {
    platform::K8MsgHint(message);
    return false;
}

bool IsMasterColumn(TXMZJBusinessModel& m, platform::TK8CtrlColumnSet& cs, int16_t column) {
    // Compares the owner by address as well as the column ID, because a detail column could carry
    // the same ID as a head column.
    return &cs.Owner() == &m.GetMasterCtrlColumnSets() && cs.ColumnID() == column;
}

// A contract's term typed by its code: the term of that code in the bill's
// contract (nullptr: none, or no contract chosen).
platform::IQELRecordSet ContractTermByCode(TXMZJBusinessModel& m, const std::string& code) {
    // The lookup needs the contract in the head first; with MstrID 0 no query is sent. The code is
    // trimmed here, so callers may pass the text as typed.
    const int32_t contract = XMZJHead(m, "MstrID").AsInteger();
    if (contract == 0) return nullptr;
    return XMZJTryOpenRow(m, fmt::format(" select ItemID, ItemCode, ItemName from JJ_ContractRoll_I where MstrID = {} "
                                         "and ItemCode = {}", contract, platform::QuotedStr(platform::Trim(code))));
}

// A term code typed into the head is refused unless the contract holds it.
void RefuseUnknownTerm(TXMZJBusinessModel& m, platform::TK8CtrlColumnSet& cs, const std::string& text, bool& refuse) {
    // Blank text passes, so a term can be cleared again. The flag is only ever raised here, never
    // lowered, so a refusal decided earlier stays in force.
    if (!IsMasterColumn(m, cs, xc_ItemCode) || platform::Trim(text).empty()) return;
    if (XMZJHead(m, "MstrID").AsInteger() == 0) {
        platform::K8MsgHint("请先选择合同，再录入合同条款。");
        refuse = true;
    } else if (!ContractTermByCode(m, text)) {
        platform::K8MsgHint(fmt::format("该合同不存在条款编码为“{}”的合同条款，请确认！", platform::Trim(text)));
        refuse = true;
    }
}

// The typed term fills the head's term: its ID and name beside the code.
void TakeTermOfCode(TXMZJBusinessModel& m) {
    // When no term matches, ItemID and ItemName keep what they held. ItemCode itself is not
    // written.
    auto term = ContractTermByCode(m, XMZJHead(m, "ItemCode").AsString());
    if (!term) return;
    XMZJHead(m, "ItemID").SetAsInteger(term->FieldByName("ItemID").AsInteger());
    XMZJHead(m, "ItemName").SetAsString(term->FieldByName("ItemName").AsString());
}

bool EditionA(TXMZJBusinessModel& m) { return m.GetK8Context().GetAppFlag(projfund_jobs::AppVer_XMZJA); }

bool PayApplyOption(TXMZJBusinessModel& m) {
    // The options are loaded on every call, so a changed setting takes effect at the next check
    // without reopening the bill.
    platform::TXmZjCtrlItem options(m.GetK8Context());
    options.Load();
    return options.Data.PayApply;
}

// The head's reference conditions of a selection: the typed contract code,
// else the project's and the unit's codes as prefixes.
std::string ReferenceConditions(TXMZJBusinessModel& m) {
    // A contract code wins outright, and the project and unit are then ignored. Without one, both
    // prefixes may apply together: with ProjID 5 and UnitID 0 only the project prefix is added,
    // and with neither ID set the result is empty.
    const THead h(m);
    const std::string code = h.S("MstrCode");
    if (!code.empty()) return XMZJEqualCondition("MstrCode", code);
    std::string c;
    if (h.I("ProjID") > 0) c += XMZJPrefixCondition("ProjCode", h.S("ProjCode"));
    if (h.I("UnitID") > 0) c += XMZJPrefixCondition("UnitCode", h.S("UnitCode"));
    return c;
}

// The contract selection of applications and payments: exactly one term
// of a contract with money left to pay, or (prepayments) the contract alone
// with prepayment left; never a contract with an unconfirmed review.
void PrepareContractRollSelection(TXMZJBusinessModel& m, TK8XMZJContractFilter& f, bool terms, bool prepay) {
    // The callers derive both flags from their model ID. If neither is set, the head gets no
    // condition on money left and the selection settings of the term list stay as they were.
    auto& items = f.GetContractRollI().Data;
    std::string c;
    if (terms) {
        items.Selectable = items.SingleSelect = items.MustSelect = items.PreChecked = true;
        c = " and UnPayMoney > 0";
    } else if (prepay) {
        items.Selectable = false;
        c = " and PreUnPayMoney > 0";
    }
    // Appended to the money condition, so a contract typed by its code must still have money left
    // before it is offered.
    c += ReferenceConditions(m);
    c += " and (not (MstrID in (select PactID  from JJ_PactAudit_H where ConfirmFlag=0)))";
    f.GetContractRollH().Data.Condition = c;
    items.Condition = " and UnPayMoney > 0";
}

// The sums of the other bills of a contract (the bill's own row left out).
double OtherSum(TXMZJBusinessModel& m, const std::string& sql) { return XMZJOpenValue(m, sql).value_or(0); }

// Advances paid to the project's unit by the login unit (nothing when the roll has no row).
std::optional<double> AdvancesPaid(TXMZJBusinessModel& m, const char* sql, int32_t project, int32_t unit) {
    // The text is formatted at run time because it arrives as a parameter, so its placeholders are
    // not checked by the compiler. They must stand for project, unit and login organisation in
    // that order; both {} and {0} styles work.
    return XMZJOpenValue(m, fmt::format(fmt::runtime(sql), project, unit, m.GetK8Context().GetOrgRwID()));
}

// The chosen roll head's contract, project and unit and its first amounts
// (of the eight) into the head; nullptr when none was chosen.
TK8CacheItem* TakeContractRoll(const THead& h, TK8XMZJContractFilter& f, int amounts) {
    // Only the first chosen roll is used. With none chosen the head is untouched and callers stop
    // on the nullptr. The returned pointer refers to an item reached through the filter, so use it
    // only while the filter lives.
    auto& rolls = f.GetContractRollH();
    if (rolls.Count() == 0) return nullptr;
    TK8CacheItem& roll = rolls.GetContractRollHs(0);
    h.Ref(kContractRef, roll, kContractRef);
    h.Ref(kProjectRef, roll, kProjectRef);
    h.Ref(kUnitRef, roll, kUnitRef);
    for (int i = 0; i < amounts; ++i) h.Set(kCopiedAmounts[i], roll.FieldByName(kRollAmounts[i]).AsFloat());
    return &roll;
}

// Runs check, then after whatever it answered (or raised) finish.
template <class Check, class Finish>
bool CheckThen(Check check, Finish finish) {
    // The last finish stands outside the try block, so an exception thrown by finish itself cannot
    // run it a second time. An exception from check is passed on after finish has run; if finish
    // throws as well, its exception replaces the first.
    bool ok = false;
    try {
        ok = check();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return ok;
}

}  // namespace

// ==== payment contract

TXMZJTables TK8XMZJPayContractModel::Tables() const { return {tbl_JJ_Contract_H, tbl_JJ_Contract_I, 1}; }

// Only edition A mirrors the first text into the second; in other editions the second text is left
// as it is.
void TK8XMZJPayContractModel::CopyOwnText() {
    if (EditionA(*this)) XMZJHead(*this, ContractText2).SetAsString(XMZJHead(*this, ContractText1).AsString());
}

// The text is copied before the base answer is looked at, so it is in step even when the save is
// refused. The limit check runs last and only for a bill the base accepts; it answers true when
// refused, hence the negation.
bool TK8XMZJPayContractModel::BeforeSave() {
    const bool ok = TXMZJBusinessModel::BeforeSave();
    CopyOwnText();
    if (!ok) return false;
    return !CheckOverGS();
}

// Hands on only the change against the stored row. A contract saved at 100 and edited to 130
// passes 30, while a bill with no stored row passes its whole total. Passing the full total on
// every save would count the saved part again.
bool TK8XMZJPayContractModel::CheckOverGS() {
    const THead h(*this);
    double amount = h.F("TotalMoney");
    if (auto saved = XMZJOpenValue(*this, fmt::format("select TotalMoney from JJ_Contract_H where RwID={}", h.I("RwID"))))
        amount = PayNet(amount, *saved);
    return XMZJLimitRefused(*this, h.I("ProjID"), amount, projfund_jobs::mtHTLGS, 0, "合同总价总和已经超出了概算金额，请确认");
}

void TK8XMZJPayContractModel::AfterSave() {
    TXMZJBusinessModel::AfterSave();
    const THead h(*this);
    const int32_t id = h.I("RwID");
    // A contract with no main contract becomes its own: with RwID 57 and MstrID 0, both the row
    // and the head end with MstrID 57. A supplementary contract already carries the ID of the
    // chosen contract and leaves here. It has to happen after saving, because it needs a valid
    // RwID.
    if (h.I("MstrID") >= 1 || id < 1) return;
    // The head shows the main contract only once the table holds it: a
    // failed update is sent again by the next save.
    OpenRecordSet(fmt::format(" update JJ_Contract_H set MstrID = {0} where RwID = {0}", id), false);
    h.SetI("MstrID", id);
    h.Refresh();
}

bool TK8XMZJPayContractModel::CanUnVlidtd() {
    bool answer = TXMZJBusinessModel::CanUnVlidtd();
    // The option decides which bills count as references: applications when it is on, payments
    // when it is off. The count goes by MstrID and not by RwID, so contracts that share a main
    // contract are judged together.
    const bool payApply = PayApplyOption(*this);
    const int32_t contract = XMZJHead(*this, "MstrID").AsInteger();
    const std::string sql = payApply ? fmt::format(" select count(*) from JJ_PayApply_H where MstrID = {}", contract)
                                     : fmt::format("select count(*) from JJ_Pay_H where MstrID = {}", contract);
    if (auto count = XMZJOpenValue(*this, sql)) {
        answer = *count == 0;
        if (*count > 0) platform::K8MsgHint(fmt::format("当前合同已经被{}单据引用不能反确认！", payApply ? "请款" : "付款"));
    }
    return answer;
}

// ==== supplementary contract

bool TK8XMZJINCContractModel::BeforeSave() {
    // The parent's checks, including the limit on the contract total, come first; the supplement
    // flag is set only once they pass.
    if (!TK8XMZJPayContractModel::BeforeSave()) return false;
    const THead h(*this);
    h.SetB("IsSupply", true);
    CopyOwnText();
    // The chosen MstrID can be looked up as a RwID because a main contract points to itself after
    // its first save. If no such row is found, the units are not compared.
    auto rs = OpenRecordSet(fmt::format(" select UnitID from JJ_Contract_H where RwID = {}", h.I("MstrID")));
    if (rs && !rs->Eof() && rs->Fields(0).AsInteger() != h.I("UnitID")) {
        platform::K8MsgHint("补充合同必须与主合同的乙方单位一致，请确认。");
        // The focus moves only if the unit column exists and is not hidden. The save is refused
        // either way.
        if (auto* unit = GetMasterCtrlColumnSets().FindColumnSet(xc_ContractUnitCode); unit && !(unit->Options() & platform::ccoHidden))
            unit->SetFocus();
        return false;
    }
    return true;
}

void TK8XMZJINCContractModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TK8XMZJPayContractModel::CCSValueChangeEvent(table, cs);
    // Clearing the code starts no selection. A typed code does, and ReferenceConditions later
    // narrows that selection to exactly this code.
    if (IsMasterColumn(*this, cs, xc_MstrCode) && !cs.Field().AsString().empty()) XMZJSelectContractRoll(false, "");
}

void TK8XMZJINCContractModel::DoContractRollSelecting(TK8XMZJContractFilter& f, bool& cont) {
    TK8XMZJPayContractModel::DoContractRollSelecting(f, cont);
    platform::TXmZjCtrlItem options(GetK8Context());
    options.Load();
    // A supplement belongs to a whole contract, so its terms cannot be picked, whatever the
    // options say.
    f.GetContractRollI().Data.Selectable = false;
    std::string c = " and IsAudit = 0 ";
    if (options.Data.OnlyUnpaid) c += " and UnPayMoney > 0 ";
    c += ReferenceConditions(*this);
    // Stricter than the rule for applications and payments: any row in JJ_PactAudit_H rules the
    // contract out, confirmed or not.
    c += " and (not (MstrID in (select PactID  from JJ_PactAudit_H)))";
    f.GetContractRollH().Data.Condition = c;
    f.GetContractRollI().Data.Condition = " and UnPayMoney > 0 ";
}

void TK8XMZJINCContractModel::DoContractRollSelected(TK8XMZJContractFilter& f) {
    auto& rolls = f.GetContractRollH();
    if (rolls.Count() == 0) return;
    TK8CacheItem& roll = rolls.GetContractRollHs(0);
    // The contract reference fills MstrID, which ties this supplement to its main contract and
    // gives BeforeSave the row to compare units with.
    const THead h(*this);
    h.Ref(kContractRef, roll, kContractRef);
    h.Ref(kProjectRef, roll, kProjectRef);
    h.Ref(kUnitRef, roll, kUnitRef);
    // Edition A puts the main contract's code in front of the text already entered: code HT01 and
    // text -1 give HT01-1. The copy into the second text follows on save.
    if (EditionA(*this)) h.SetS(ContractText1, roll.FieldByName("MstrCode").AsString() + h.S(ContractText1));
    h.Refresh();
}

void TK8XMZJINCContractModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TK8XMZJPayContractModel::AfterDefineAction(item);
    // Set after the base call, so this value stands over whatever the base chose for the action.
    if (item.ActionID == xaContractSelect) item.Visible = true;
}

// ==== payment application

TXMZJTables TK8XMZJPayApplyModel::Tables() const { return {tbl_JJ_PayApply_H, tbl_JJ_PayApply_I}; }

void TK8XMZJPayApplyModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJBusinessModel::AfterDefineAction(item);
    if (item.ActionID == xaContractSelect) item.Visible = true;
}

// Both results depend on ApplyMoney, so this must run after each change of it. With 200 already
// paid, 100 applied, 30 offset and 10 of advances deducted, PactPaidMoney becomes 300 and
// ApplyActMoney 60.
void TK8XMZJPayApplyModel::RecalcDerived() {
    const THead h(*this);
    h.Set("PactPaidMoney", PayPlus(h.F("PactPayMoney"), h.F("ApplyMoney")));
    h.Set("ApplyActMoney", PayNet(h.F("ApplyMoney"), h.F("OffsetMoney"), h.F("OffRepMoney")));
}

bool TK8XMZJPayApplyModel::BeforeSave() {
    // The checks stop at the first refusal, so the person sees one message at a time. The amounts
    // in the second function are still brought up to date after a refusal or an exception.
    return CheckThen([this] { return TXMZJBusinessModel::BeforeSave() && CheckContractItem() && CheckApplyMoneyOver(); },
                     [this] {
                         const THead h(*this);
                         // The amounts that follow the applied amount, as
                         // the person last edited it.
                         RecalcDerived();
                         // What is left of the application after earlier payments: 100 applied and
                         // 40 paid leave 60. The payment model reads these three columns, both to
                         // propose its amounts and to check them, so they must be stored with the
                         // application.
                         h.Set("UnPayMoney", PayNet(h.F("ApplyMoney"), h.F("PayMoney")));
                         h.Set("OffsetUnPay", PayNet(h.F("OffsetMoney"), h.F("OffsetPay")));
                         h.Set("OffRepUnPay", PayNet(h.F("OffRepMoney"), h.F("OffRepPay")));
                     });
}

// The limits are tested again at confirmation because they depend on other bills, which may have
// been saved since this one was.
bool TK8XMZJPayApplyModel::CanVlidtd() { return TXMZJBusinessModel::CanVlidtd() && CheckApplyMoneyOver(); }

bool TK8XMZJPayApplyModel::CanUnVlidtd() {
    const bool answer = TXMZJBusinessModel::CanUnVlidtd();
    // A payment points back through PayApplyID, so one such row is enough to block. If no count
    // comes back, the base answer stands.
    auto count = XMZJTryOpenValue(
        *this, fmt::format(" select count(*) from JJ_Pay_H where PayApplyID = {}", XMZJHead(*this, "RwID").AsInteger()));
    if (count && *count > 0) return Refuse("当前单据已经被付款单据引用不能反确认！");
    return answer;
}

void TK8XMZJPayApplyModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJBusinessModel::CCSValueChangeEvent(table, cs);
    // An edited amount carries into the contract paid after this
    // application and into the cash actually asked for.
    if (&cs.Owner() == &GetMasterCtrlColumnSets() && !Reinited()) {
        // This branch comes before the test for empty text, so clearing an amount also updates the
        // amounts derived from it.
        const std::string& name = cs.ColumnLabel().Name();
        if (name == "ApplyMoney" || name == "OffsetMoney" || name == "OffRepMoney") {
            RecalcDerived();
            THead(*this).Refresh();
            return;
        }
    }
    // For the code columns an empty value means the reference was cleared, and neither a selection
    // nor a term lookup should start.
    if (cs.Field().AsString().empty()) return;
    if (IsMasterColumn(*this, cs, xc_MstrCode)) {
        XMZJSelectContractRoll(false, "");
    } else if (IsMasterColumn(*this, cs, xc_ItemCode)) {
        const THead h(*this);
        // The term must be taken first, because it writes the ItemID that is read from the head
        // for the next call.
        TakeTermOfCode(*this);
        if (h.I("MstrID") != 0) ContractItemChanged(h.I("RwID"), h.I("MstrID"), h.I("ItemID"));
    }
}

void TK8XMZJPayApplyModel::CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                                                 bool& refuse) {
    TXMZJBusinessModel::CCSValueChangingEvent(table, cs, text, refuse);
    // Skipped when the base has already refused, so the person does not get a second message for
    // the same entry.
    if (!refuse) RefuseUnknownTerm(*this, cs, text, refuse);
}

void TK8XMZJPayApplyModel::DoContractRollSelecting(TK8XMZJContractFilter& f, bool& cont) {
    TXMZJBusinessModel::DoContractRollSelecting(f, cont);
    // Model 232 applies for one term of a contract, model 233 for its prepayment.
    // DoContractRollSelected branches on the same two IDs, so the two methods must change
    // together.
    PrepareContractRollSelection(*this, f, ModelId() == 232, ModelId() == 233);
}

void TK8XMZJPayApplyModel::DoContractRollSelected(TK8XMZJContractFilter& f) {
    const THead h(*this);
    TK8CacheItem* chosen = TakeContractRoll(h, f, 8);
    if (!chosen) return;
    TK8CacheItem& roll = *chosen;
    const int32_t id = h.I("RwID"), contract = h.I("MstrID");
    if (ModelId() == 232) {
        // Proposes the prepayment not yet claimed by other ordinary applications of the contract.
        // With 500 prepaid and 200 offset elsewhere, 300 is proposed; with no other sum the whole
        // 500 is.
        const double prePaid = roll.FieldByName("PrePayMoney").AsFloat();
        auto s1 = XMZJOpenValue(*this, fmt::format(" select sum(OffsetMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                                   "MstrID = {1} and IsPrePay = 0 ", id, contract));
        h.Set("OffsetMoney", s1 ? PayNet(prePaid, *s1) : prePaid);
        // Advances belong to a project and unit, not to one contract, so this sum runs over all
        // ordinary applications of that pair.
        const double s2 = OtherSum(*this, fmt::format(" select sum(OffRepMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                                      "ProjID = {1} and UnitID = {2} and IsPrePay = 0 ",
                                                      id, h.I("ProjID"), h.I("UnitID")));
        // Advances of 400 with 150 already deducted leave 250. Without a sum of advances,
        // OffRepMoney keeps its earlier value.
        if (auto t = AdvancesPaid(*this, " select sum(TotalMoney) from JJ_RepPayRoll  where ProjID = {0} and UnitID = {1} "
                                         "and OrgID = {2} ", h.I("ProjID"), h.I("UnitID")))
            h.Set("OffRepMoney", PayNet(*t, s2));
        auto& terms = f.GetContractRollI();
        // With no term chosen, the term is cleared together with the amount, so a term of a
        // previously chosen contract cannot stay behind.
        if (terms.Count() == 0) {
            h.SetI("ItemID", 0);
            h.SetS("ItemCode", "");
            h.SetS("ItemName", "");
            h.Set("ApplyMoney", 0);
        } else {
            TK8CacheItem& term = terms.GetContractRollIs(0);
            // Must precede the query below, which reads the new ItemID from the head. A term of
            // 1000 with 400 applied for elsewhere proposes 600; without other applications the
            // roll's own unpaid amount is used.
            h.Ref(kItemRef, term, kItemRef);
            auto s3 = XMZJOpenValue(*this, fmt::format(" select sum(ApplyMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                                       "MstrID = {1} and ItemID = {2} and IsPrePay = 0 ",
                                                       id, contract, h.I("ItemID")));
            h.Set("ApplyMoney", s3 ? PayNet(term.FieldByName("ItemMoney").AsFloat(), *s3)
                                   : term.FieldByName("UnPayMoney").AsFloat());
        }
        // Last in this branch, because the offset, the advance deduction and the applied amount
        // all enter the derived columns.
        RecalcDerived();
    } else if (ModelId() == 233) {
        // Counts only applications flagged IsPrePay = 1. A prepayment of 300 with 100 already
        // applied for proposes 200.
        auto s4 = XMZJOpenValue(*this, fmt::format(" select sum(ApplyMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                                   "MstrID = {1} and IsPrePay = 1 ", id, contract));
        h.Set("ApplyMoney", s4 ? PayNet(roll.FieldByName("PreMoney").AsFloat(), *s4)
                               : roll.FieldByName("PreUnPayMoney").AsFloat());
    }
    h.Refresh();
}

void TK8XMZJPayApplyModel::ContractItemChanged(int32_t rowID, int32_t contract, int32_t item) {
    const THead h(*this);
    // The bill's own row is left out by rowID. Otherwise, changing the term of a saved application
    // would subtract its own amount as well.
    const double s = OtherSum(*this, fmt::format(" select sum(ApplyMoney) from JJ_PayApply_H  where RwID <> {} and "
                                                 "MstrID = {} and ItemID = {} and IsPrePay = 0 ", rowID, contract, item));
    auto r = XMZJTryOpenRow(*this, fmt::format(" select ItemMoney,UnPayMoney from JJ_ContractRoll_I where MstrID = {} "
                                               "and ItemID = {}", contract, item));
    // Zeroed before the roll row is looked at, so a term without a roll row leaves 0 and not the
    // amount of the former term. With a row of 1000 and 250 applied for elsewhere, 750 is
    // proposed.
    h.Set("ApplyMoney", 0);
    RecalcDerived();
    if (r) {
        h.Set("ApplyMoney", s != 0 ? PayNet(RowF(r, "ItemMoney"), s) : RowF(r, "UnPayMoney"));
        RecalcDerived();
    }
    h.Refresh();
}

bool TK8XMZJPayApplyModel::CheckContractItem() {
    const THead h(*this);
    // The ID is checked against the roll and not just for presence, because the contract may have
    // been changed after the term was chosen. A missing count is taken as 0 and refused.
    auto count = XMZJOpenValue(*this, fmt::format(" select count(*) from JJ_ContractRoll_I\r\n where MstrID = {} and "
                                                  "ItemID = {}", h.I("MstrID"), h.I("ItemID")));
    if (count.value_or(0) < 1) return Refuse("该合同不存在所录入的合同条款，请确认！");
    return true;
}

// Works from the narrowest limit to the widest: the term, the contract, then the advances of the
// project and unit. A limit whose roll row is not found is skipped, not treated as exceeded.
bool TK8XMZJPayApplyModel::CheckApplyMoneyOver() {
    const THead h(*this);
    const int32_t id = h.I("RwID"), contract = h.I("MstrID"), item = h.I("ItemID");
    const double apply = h.F("ApplyMoney");
    if (item > 0) {
        auto s = XMZJOpenValue(*this, fmt::format(" select sum(ApplyMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                                  "MstrID = {1} and ItemID = {2} and IsPrePay = 0 ", id, contract, item));
        if (auto term = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_I where MstrID = {0} and "
                                                          "ItemID = {1}", contract, item))) {
            if (PayOver(apply, RowF(term, "UnPayMoney"))) return Refuse("当前单据请款金额超出了条款未付金额，请确认！");
            // The unpaid amount alone does not show what other applications have asked for. For a
            // term of 1000 with 800 unpaid and 500 applied for elsewhere, 600 passes the first
            // test but is refused here, since 500 + 600 is 1100.
            if (s && PayOverTogether(*s, apply, RowF(term, "ItemMoney"))) return Refuse("当前单据请款金额超出了条款未请金额，请确认！");
        }
    }
    auto s5 = OpenRecordSet(fmt::format(" select sum(ApplyMoney),sum(OffsetMoney) from JJ_PayApply_H  where RwID <> {0} "
                                        "and MstrID = {1} and IsPrePay = 0 ", id, contract));
    // A sum over no rows still returns one row, with nulls in it, so the null tests below are
    // needed besides the test for the end of the set.
    double otherApply = 0, otherOffset = 0;
    if (s5 && !s5->Eof()) {
        otherApply = s5->Fields(0).IsNull() ? 0 : s5->Fields(0).AsFloat();
        otherOffset = s5->Fields(1).IsNull() ? 0 : s5->Fields(1).AsFloat();
    }
    if (auto roll = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_H where MstrID = {}", contract))) {
        if (PayOver(apply, RowF(roll, "UnPayMoney"))) return Refuse("当前单据请款金额超出了合同未付金额，请确认！");
        // Offsets are added up across applications: with 300 prepaid and 200 offset elsewhere,
        // another 150 makes 350 and is refused.
        if (PayOverTogether(h.F("OffsetMoney"), otherOffset, RowF(roll, "PrePayMoney")))
            return Refuse("当前单据应扣预付款金额超出了合同已付预付款，请确认！");
        if (PayOverTogether(apply, otherApply, RowF(roll, "TotalMoney"))) return Refuse("当前单据请款金额超出了合同未请金额，请确认！");
    }
    const double s2 = OtherSum(*this, fmt::format(" select sum(OffRepMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                                  "ProjID = {1} and UnitID = {2} and IsPrePay = 0 ",
                                                  id, h.I("ProjID"), h.I("UnitID")));
    // Without a sum of advances there is no limit to compare with, and the deduction is not
    // tested.
    if (auto t = AdvancesPaid(*this, " select sum(TotalMoney) from JJ_RepPayRoll  where ProjID = {0} and UnitID = {1} "
                                     "and OrgID = {2} ", h.I("ProjID"), h.I("UnitID")))
        if (PayOverTogether(s2, h.F("OffRepMoney"), *t)) return Refuse("当前单据应扣垫付款金额超出已付的垫付款金额，请确认！");
    return true;
}

// ==== prepayment application

TXMZJTables TK8XMZJPrePayApplyModel::Tables() const { return {tbl_JJ_PayApply_H, 0, 0}; }

bool TK8XMZJPrePayApplyModel::BeforeSave() {
    // The flag is set after the inner save step, whatever that answered. The sums in this unit
    // rely on it to keep prepayments apart from ordinary applications, so it must be in the head
    // before the row is written.
    return CheckThen([this] { return TK8XMZJPayApplyModel::BeforeSave(); },
                     [this] { XMZJHead(*this, "IsPrePay").SetAsBoolean(true); });
}

bool TK8XMZJPrePayApplyModel::CheckApplyMoneyOver() {
    // Measures against the prepayment columns of the roll and against other prepayment
    // applications only. With PreMoney 300 and 200 applied for elsewhere, 150 is refused, since
    // 350 is over the agreed prepayment.
    const THead h(*this);
    const double apply = h.F("ApplyMoney");
    auto s4 = XMZJOpenValue(*this, fmt::format(" select sum(ApplyMoney) from JJ_PayApply_H  where RwID <> {0} and "
                                               "MstrID = {1} and IsPrePay = 1 ", h.I("RwID"), h.I("MstrID")));
    if (auto roll = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_H where MstrID = {}", h.I("MstrID")))) {
        if (PayOver(apply, RowF(roll, "PreUnPayMoney"))) return Refuse("当前单据申请预付款金额超出了合同未付预付款，请确认！");
        if (s4 && PayOverTogether(*s4, apply, RowF(roll, "PreMoney")))
            return Refuse("当前单据申请预付款金额超出了合同未请预付款，请确认！");
    }
    return true;
}

// ==== project payment

TXMZJTables TK8XMZJProjPayModel::Tables() const { return {tbl_JJ_Pay_H, tbl_JJ_Pay_I}; }

void TK8XMZJProjPayModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJBusinessModel::AfterDefineAction(item);
    // The same option drives both branches, so a payment starts either from an application or
    // directly from a contract, and only one of the two actions is shown.
    if (item.ActionID == xaPayApplySelect) item.Visible = PayApplyOption(*this);
    else if (item.ActionID == xaContractSelect) item.Visible = !PayApplyOption(*this);
}

// The cash that really goes out: a payment of 500 with 100 offset and 50 of advances deducted
// gives 350.
void TK8XMZJProjPayModel::RecalcNet() {
    const THead h(*this);
    h.Set("NetMoney", PayNet(h.F("PayMoney"), h.F("OffsetMoney"), h.F("OffRepMoney")));
}

bool TK8XMZJProjPayModel::BeforeSave() {
    // Each check runs only if those before it passed. CheckOverYS answers true when the budget
    // refuses, hence the negation. The lines below are touched only once everything has passed.
    if (!(TXMZJBusinessModel::BeforeSave() && CheckMoneyOver() && !CheckOverYS())) return false;
    // The funds overview sums the lines' paid amount: each line's own amount.
    if (HasDetail())
        for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
            platform::TK8CacheItem& line = BillDataObj().DetailItem(i);
            line.FieldByName("PayMoney").SetAsFloat(line.FieldByName("Money").AsFloat());
        }
    return true;
}

bool TK8XMZJProjPayModel::CanVlidtd() { return TXMZJBusinessModel::CanVlidtd() && CheckMoneyOver(); }

bool TK8XMZJProjPayModel::CheckMoneyOver() {
    // The contract limits always apply; the limits of the application are added only when the
    // option for applications is on.
    if (!CheckRollMoneyOver()) return false;
    return !PayApplyOption(*this) || CheckApplyMoneyOver();
}

bool TK8XMZJProjPayModel::CheckOverYS() {
    const THead h(*this);
    // Budget use is counted without the offset part, which was paid earlier as prepayment. Only
    // the change is passed on: a stored 100 less 20 and an edited 150 less 20 give 130 - 80 = 50.
    // Here OtherSum reads this bill's own stored row, not other bills.
    double amount = PayNet(h.F("PayMoney"), h.F("OffsetMoney"));
    amount = PayNet(amount, OtherSum(*this, fmt::format("select isnull(PayMoney,0)-isnull(OffsetMoney,0) from JJ_Pay_H where RwID={}",
                                          h.I("RwID"))));
    // Only edition A passes the year of the bill; the others pass 0.
    const int32_t year = EditionA(*this) ? GetMasterCacheItem()->FieldByColumnID(platform::bcYear).AsInteger() : 0;
    return XMZJLimitRefused(*this, h.I("ProjID"), amount, projfund_jobs::mtFKLYS, year, "本次付款和已经超出了年度预算，请确认");
}

void TK8XMZJProjPayModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TXMZJBusinessModel::CCSValueChangeEvent(table, cs);
    if (&cs.Owner() != &GetMasterCtrlColumnSets() || cs.Field().AsString().empty()) return;
    const THead h(*this);
    if (cs.ColumnID() == xc_MstrCode) {
        XMZJSelectContractRoll(false, "");
    } else if (cs.ColumnID() == xc_ItemCode) {
        // Writes the ItemID that the next line reads back through h, so the two lines cannot be
        // swapped.
        TakeTermOfCode(*this);
        if (h.I("MstrID") != 0) ContractItemChanged(h.I("RwID"), h.I("MstrID"), h.I("ItemID"));
    } else if (cs.ColumnID() == xc_PayMoney && HasDetail() && BillDataObj().DetailCount() == 1) {
        // With a single line the whole head amount can only belong to it, so the line follows.
        // With several lines the split is the person's choice and is left alone.
        BillDataObj().DetailItem(0).FieldByName("Money").SetAsFloat(cs.Field().AsFloat());
        RefreshDataObj(GetDetailCtrlColumnSets().TableID());
    }
}

void TK8XMZJProjPayModel::CCSValueChangingEvent(uint32_t table, platform::TK8CtrlColumnSet& cs, std::string& text,
                                                bool& refuse) {
    TXMZJBusinessModel::CCSValueChangingEvent(table, cs, text, refuse);
    if (!refuse) RefuseUnknownTerm(*this, cs, text, refuse);
}

void TK8XMZJProjPayModel::ContractItemChanged(int32_t rowID, int32_t contract, int32_t item) {
    const THead h(*this);
    const double s = OtherSum(*this, fmt::format(" select sum(PayMoney) from JJ_Pay_H  where RwID <> {} and MstrID = {} "
                                                 "and ItemID = {} and IsPrePay = 0 ", rowID, contract, item));
    auto r = XMZJTryOpenRow(*this, fmt::format(" select ItemMoney,UnPayMoney from JJ_ContractRoll_I where MstrID = {} "
                                               "and ItemID = {}", contract, item));
    // As for applications, the amount starts from 0, so a term without a roll row does not keep
    // the amount proposed for the former term.
    h.Set("PayMoney", 0);
    RecalcNet();
    if (r) {
        h.Set("PayMoney", s != 0 ? RowF(r, "ItemMoney") - s : RowF(r, "UnPayMoney"));
        RecalcNet();
    }
    h.Refresh();
}

void TK8XMZJProjPayModel::DoPayApplySelecting(TK8XMZJPayApplyFilter& f, bool& cont) {
    TXMZJBusinessModel::DoPayApplySelecting(f, cont);
    auto& items = f.GetPayApplyI().Data;
    std::string c;
    // Ordinary payments (234) see confirmed applications that are not prepayments and may pick
    // among their lines, all checked at first but none required. Prepayments (235) see confirmed
    // prepayment applications, with no lines to pick.
    if (ModelId() == 234) {
        items.Selectable = items.PreChecked = true;
        items.MustSelect = false;
        c = " and ConfirmFlag = 1 and IsPrePay = 0 ";
    } else if (ModelId() == 235) {
        items.Selectable = items.PreChecked = false;
        c = " and ConfirmFlag = 1 and IsPrePay = 1 ";
    }
    c += " and UnPayMoney > 0 ";
    const THead h(*this);
    if (!h.S("MstrCode").empty()) {
        c += ReferenceConditions(*this);
    } else {
        c += ReferenceConditions(*this);
        // Used only when no contract code is given. The code goes into the pattern as typed, with
        // no wildcard added.
        if (const std::string code = h.S("PayApplyCode"); !code.empty())
            c += fmt::format(" and BillCode like {} ", platform::QuotedStr(code));
    }
    f.GetPayApplyH().Data.Condition = c;
    items.Condition = " and ApplyUnPayMoney > 0 ";
}

void TK8XMZJProjPayModel::DoPayApplySelected(TK8XMZJPayApplyFilter& f) {
    auto& applies = f.GetPayApplyH();
    const THead h(*this);
    if (applies.Count() > 0) {
        TK8CacheItem& apply = applies.GetPayApplyHs(0);
        h.SetI("PayApplyID", apply.FieldByName("RwID").AsInteger());
        h.SetS("PayApplyCode", apply.FieldByName("BillCode").AsString());
        for (const TXMZJRef& ref : {kContractRef, kProjectRef, kUnitRef, kItemRef}) h.Ref(ref, apply, ref);
        // The three remaining amounts come from the columns the application stores on save, and
        // they are the same ones CheckApplyMoneyOver later uses as limits. A proposal left
        // unchanged therefore matches what is still open.
        const double unpaid = apply.FieldByName("UnPayMoney").AsFloat();
        const double offset = apply.FieldByName("OffsetUnPay").AsFloat();
        const double offRep = apply.FieldByName("OffRepUnPay").AsFloat();
        h.Set("PayMoney", unpaid);
        h.Set("OffsetMoney", offset);
        h.Set("OffRepMoney", offRep);
        h.Set("NetMoney", PayNet(unpaid, offset, offRep));
        h.Refresh();
    }
    auto& lines = f.GetPayApplyI();
    // The callback fills row i from the chosen application line i. Each line starts with its own
    // unpaid amount, so a partly paid application proposes only the rest.
    XMZJRefillDetails(*this, BillDataObj().DetailCount() > 0, lines.Count(), [&](TK8CacheItem& row, int i) {
        TK8CacheItem& line = lines.GetPayApplyIs(i);
        XMZJSetReference(row, kContentRef, line, kContentRef);
        XMZJSetReference(row, kSecondRef, line, kSecondRef);
        row.FieldByName("Money").SetAsFloat(line.FieldByName("ApplyUnPayMoney").AsFloat());
    });
}

void TK8XMZJProjPayModel::DoSelectContractRoll(TK8XMZJPayApplyFilter& f) {
    if (f.GetPayApplyH().Count() == 0) return;
    const THead h(*this);
    // Reads the contract from the head, so it must run after DoPayApplySelected has stored it
    // there. It takes the amounts from the contract roll and not from the application, and without
    // a roll row the head keeps its values.
    auto roll = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_H where MstrID = {}", h.I("MstrID")));
    if (!roll) return;
    for (int i = 0; i < 8; ++i) h.Set(kCopiedAmounts[i], RowF(roll, kRollAmounts[i]));
    h.Refresh();
}

void TK8XMZJProjPayModel::DoContractRollSelecting(TK8XMZJContractFilter& f, bool& cont) {
    TXMZJBusinessModel::DoContractRollSelecting(f, cont);
    // Model 234 pays one term, model 235 a prepayment; DoContractRollSelected uses the same split.
    PrepareContractRollSelection(*this, f, ModelId() == 234, ModelId() == 235);
}

void TK8XMZJProjPayModel::DoContractRollSelected(TK8XMZJContractFilter& f) {
    const THead h(*this);
    // Copies three amounts, where the application copies all eight.
    TK8CacheItem* chosen = TakeContractRoll(h, f, 3);
    if (!chosen) return;
    TK8CacheItem& roll = *chosen;
    const int32_t id = h.I("RwID"), contract = h.I("MstrID");
    if (ModelId() == 234) {
        const double prePaid = roll.FieldByName("PrePayMoney").AsFloat();
        // Like the application's proposal, but counted over payments: the offsets that matter here
        // are those already entered in JJ_Pay_H.
        auto s1 = XMZJOpenValue(*this, fmt::format(" select sum(OffsetMoney) from JJ_Pay_H  where RwID <> {0} and "
                                                   "MstrID = {1} and IsPrePay = 0 ", id, contract));
        h.Set("OffsetMoney", s1 ? PayNet(prePaid, *s1) : prePaid);
        if (auto t = AdvancesPaid(*this, " select sum(TotalMoney) from JJ_RepPayRoll  where ProjID = {0} and UnitID = {1} "
                                         "and OrgID = {2} ", h.I("ProjID"), h.I("UnitID"))) {
            const double s2 = OtherSum(*this, fmt::format(" select sum(OffRepMoney) from JJ_Pay_H  where RwID <> {0} and "
                                                          "ProjID = {1} and UnitID = {2} and IsPrePay = 0 ",
                                                          id, h.I("ProjID"), h.I("UnitID")));
            h.Set("OffRepMoney", PayNet(*t, s2));
        }
        auto& terms = f.GetContractRollI();
        if (terms.Count() == 0) {
            h.SetI("ItemID", 0);
            h.SetS("ItemCode", "");
            h.SetS("ItemName", "");
            h.Set("PayMoney", 0);
        } else {
            TK8CacheItem& term = terms.GetContractRollIs(0);
            // Sets the ItemID that the sum below filters by. For a term of 1000 with 700 in other
            // payments, 300 is proposed; without other payments it is the roll's unpaid amount.
            h.Ref(kItemRef, term, kItemRef);
            auto s = XMZJOpenValue(*this, fmt::format(" select sum(PayMoney) from JJ_Pay_H  where RwID <> {0} and "
                                                      "MstrID = {1} and ItemID = {2} and IsPrePay = 0 ",
                                                      id, contract, h.I("ItemID")));
            h.Set("PayMoney", s ? PayNet(term.FieldByName("ItemMoney").AsFloat(), *s) : term.FieldByName("UnPayMoney").AsFloat());
        }
        // NetMoney depends on the payment and on both deductions, so it is worked out after all
        // three are in the head.
        RecalcNet();
    } else if (ModelId() == 235) {
        // Only prepayments are summed, so ordinary payments of the same contract do not reduce the
        // proposal: 300 agreed less 100 prepaid elsewhere gives 200.
        auto s = XMZJOpenValue(*this, fmt::format(" select sum(PayMoney) from JJ_Pay_H  where RwID <> {0} and "
                                                  "MstrID = {1} and IsPrePay = 1 ", id, contract));
        h.Set("PayMoney", s ? PayNet(roll.FieldByName("PreMoney").AsFloat(), *s) : roll.FieldByName("PreUnPayMoney").AsFloat());
    }
    h.Refresh();
}

bool TK8XMZJProjPayModel::CheckRollMoneyOver() {
    const THead h(*this);
    const int32_t id = h.I("RwID"), contract = h.I("MstrID");
    const double pay = h.F("PayMoney"), offset = h.F("OffsetMoney");
    if (h.I("ItemID") > 0)
        if (auto term = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_I where MstrID = {0} and "
                                                          "ItemID = {1}", contract, h.I("ItemID"))))
            if (PayOver(pay, RowF(term, "UnPayMoney"))) return Refuse("当前单据本次付款金额超出了条款未付金额，请确认！");
    // The roll row is kept for the tests further down. Without one, the contract limits are
    // skipped and only the advances are still checked.
    auto roll = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_H where MstrID = {}", contract));
    if (roll && PayOver(pay, RowF(roll, "UnPayMoney"))) return Refuse("当前单据本次付款金额超出了合同未付金额，请确认！");
    const double s1 = OtherSum(*this, fmt::format("select sum(OffsetMoney) from JJ_Pay_H\r\nwhere RwID <> {0} and "
                                                  "MstrID = {1} and IsPrePay = 0", id, contract));
    if (roll) {
        if (PayOverTogether(offset, s1, RowF(roll, "PrePayMoney"))) return Refuse("当前单据本次扣预付款金额超出了合同已付预付款，请确认！");
        // Stops a final payment that would strand prepaid money. With 400 unpaid and 400 paid now,
        // 100 still to offset but only 60 offset, the remaining 40 could no longer be deducted. It
        // applies only in the browsing state, so the same figures pass in any other state.
        if (GetBillState() == platform::bsBrowsing && platform::SameMoney(RowF(roll, "UnPayMoney"), pay) &&
            !platform::SameMoney(RowF(roll, "UnOffsetMoney"), offset))
            return Refuse("本次付款会付清合同，但已付预付款未抵扣完，请确认！");
    }
    // Summed over the project and unit, not the contract, because advances are held per project,
    // unit and organisation. Deductions made under another contract of the same pair use up the
    // same limit.
    const double s2 = OtherSum(*this, fmt::format("select sum(OffRepMoney) from JJ_Pay_H\r\nwhere RwID <> {} and "
                                                  "ProjID = {} and UnitID = {} and IsPrePay = 0",
                                                  id, h.I("ProjID"), h.I("UnitID")));
    if (auto t = AdvancesPaid(*this, "select sum(TotalMoney) from JJ_RepPayRoll\r\nwhere ProjID = {} and UnitID = {} "
                                     "and OrgID = {}", h.I("ProjID"), h.I("UnitID")))
        if (PayOverTogether(h.F("OffRepMoney"), s2, *t)) return Refuse("当前单据本次扣垫付款金额超出已付的垫付款金额，请确认！");
    return true;
}

bool TK8XMZJProjPayModel::CheckApplyMoneyOver() {
    const THead h(*this);
    // The outer joins return one row per application line with the head amounts repeated, so the
    // first row is enough for the head checks. An application without lines still gives one row,
    // with a null ContentID.
    auto rs = XMZJTryOpenRow(
        *this, fmt::format(" select H.UnPayMoney, H.OffsetUnPay, H.OffRepUnPay, I.ContentID, I.ApplyUnPayMoney, C.StdName "
                           "from JJ_PayApply_H H left outer join JJ_PayApply_I I on I.MstrID = H.RwID left outer join "
                           "JC_PayContent C on C.RwID = I.ContentID where H.RwID = {}", h.I("PayApplyID")));
    // No application behind the payment means there is nothing to compare with, so the payment
    // passes.
    if (!rs) return true;
    if (PayOver(h.F("PayMoney"), RowF(rs, "UnPayMoney"))) return Refuse("本次付款超出付款申请的未付金额，请确认！");
    if (PayOver(h.F("OffsetMoney"), RowF(rs, "OffsetUnPay")))
        return Refuse("本次抵扣预付款超出了付款申请的应扣预付款未扣金额，请确认！");
    if (PayOver(h.F("OffRepMoney"), RowF(rs, "OffRepUnPay")))
        return Refuse("本次抵扣垫付款超出了付款申请的应扣垫付款未扣金额，请确认！");
    if (!HasDetail()) return true;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        TK8CacheItem& row = BillDataObj().DetailItem(i);
        const int32_t content = row.FieldByName("ContentID").AsInteger();
        // The set is rewound for each payment line, since the previous pass left it at its end.
        // Lines are matched by content; a payment line of 50 against 30 still unpaid for the same
        // content is refused, and the message names that content.
        for (rs->First(); !rs->Eof(); rs->Next()) {
            if (rs->FieldByName("ContentID").IsNull() || rs->FieldByName("ContentID").AsInteger() != content) continue;
            if (PayOver(row.FieldByName("Money").AsFloat(), RowF(rs, "ApplyUnPayMoney"))) {
                platform::K8MsgHint(fmt::format("付款内容〖{}〗的付款金额超出付款申请相应的未付金额，请确认！",
                                                rs->FieldByName("StdName").AsString()));
                return false;
            }
        }
    }
    return true;
}

// ==== project prepayment

TXMZJTables TK8XMZJPreProjPayModel::Tables() const { return {tbl_JJ_Pay_H, 0, 0}; }

bool TK8XMZJPreProjPayModel::BeforeSave() {
    // Marks the payment as a prepayment even when the save was refused or raised. The contract
    // sums above filter on this flag, so without it the bill would count as an ordinary payment.
    return CheckThen([this] { return TK8XMZJProjPayModel::BeforeSave(); },
                     [this] { XMZJHead(*this, "IsPrePay").SetAsBoolean(true); });
}

bool TK8XMZJPreProjPayModel::CheckApplyMoneyOver() {
    const THead h(*this);
    // A prepayment is compared with the application's head amount alone. If no application is
    // found, there is no limit and it passes.
    auto unpaid = XMZJTryOpenValue(*this, fmt::format(" select UnPayMoney from JJ_PayApply_H where RwID = {}",
                                                      h.I("PayApplyID")));
    if (unpaid && PayOver(h.F("PayMoney"), *unpaid)) return Refuse("本次预付款超出付款申请的未付金额，请确认！");
    return true;
}

bool TK8XMZJPreProjPayModel::CheckRollMoneyOver() {
    const THead h(*this);
    auto roll = XMZJTryOpenRow(*this, fmt::format(" select * from JJ_ContractRoll_H where MstrID = {}", h.I("MstrID")));
    // The limit is the prepayment still open on the contract, not the general unpaid amount used
    // for ordinary payments.
    if (roll && PayOver(h.F("PayMoney"), RowF(roll, "PreUnPayMoney")))
        return Refuse("当前单据本次预付款超出了合同未付预付款金额，请确认！");
    return true;
}

void TK8XMZJPreProjPayModel::DoPayApplySelected(TK8XMZJPayApplyFilter& f) {
    auto& applies = f.GetPayApplyH();
    if (applies.Count() == 0) return;
    TK8CacheItem& apply = applies.GetPayApplyHs(0);
    const THead h(*this);
    h.SetI("PayApplyID", apply.FieldByName("RwID").AsInteger());
    h.SetS("PayApplyCode", apply.FieldByName("BillCode").AsString());
    // The term is left out of the list here, since a prepayment is made against the contract as a
    // whole.
    for (const TXMZJRef& ref : {kContractRef, kProjectRef, kUnitRef}) h.Ref(ref, apply, ref);
    h.Set("PayMoney", apply.FieldByName("UnPayMoney").AsFloat());
    // No offset or advance is taken over from the application, so the net amount equals the full
    // payment.
    h.Set("NetMoney", apply.FieldByName("UnPayMoney").AsFloat());
    h.Refresh();
}

// ==== investment plan of target projects

TXMZJTables TK8XMZJTgtProjIvstPlanModel::Tables() const { return {tbl_JJ_TgtProjIvstPlan_H, tbl_JJ_TgtProjIvstPlan_I}; }

void TK8XMZJTgtProjIvstPlanModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJBusinessModel::AfterDefineAction(item);
    // Runs after the base so that the action stays hidden whatever the base decided.
    if (item.ActionID == xaProjInfos) item.Visible = false;
}

void TK8XMZJTgtProjIvstPlanModel::AfterAdd() {
    TXMZJBusinessModel::AfterAdd();
    XMZJYearFromBillDate(*this);
}

void TK8XMZJTgtProjIvstPlanModel::CCSAfterQueryRefData(uint32_t table, platform::TK8CtrlColumnSet& cs,
                                                       platform::TBaseDataVisualAtom& atom) {
    TXMZJBusinessModel::CCSAfterQueryRefData(table, cs, atom);
    // The code is fetched only once the reference has been filled in, because the lookup needs
    // both the ID and the code of the target project.
    if (IsMasterColumn(*this, cs, xc_IvstTgtProjCode)) FetchSupFileCode();
}

void TK8XMZJTgtProjIvstPlanModel::FetchSupFileCode() {
    const THead h(*this);
    if (h.I("TgtProjID") == 0) return;
    // Matches by prefix, so a project coded 01 also finds files for 0102. The condition on
    // T.StdCode drops rows without a target project, so the outer joins act like inner ones here.
    auto rs = OpenRecordSet(" select distinct H.FileCode from JJ_ProjTgt_H H  left outer join JJ_ProjTgt_I I on I.MstrID "
                            "= H.RwID  left outer join JC_TargetProj T on T.RwID = I.ITgtProjID  where T.StdCode like " +
                            platform::QuotedStr(h.S("TgtProjCode") + "%") + " ");
    // When nothing is found, a file code already in the head is kept.
    if (!rs || rs->RecordCount() == 0) return;
    rs->MoveTo(rs->RecordCount() - 1);
    h.SetS("SupFileCode", rs->Fields(0).AsString());
    h.Refresh();
}

// ==== payment without contract

TXMZJTables TK8XMZJNoPactProjPayModel::Tables() const { return {tbl_JJ_Pay_H, tbl_JJ_Pay_I, 1}; }

void TK8XMZJNoPactProjPayModel::AfterDefineAction(platform::TActionCollectionItem& item) {
    TXMZJBusinessModel::AfterDefineAction(item);
}

// Without a contract or an application there are no remaining amounts to test; the budget is the
// only limit added to the base checks.
bool TK8XMZJNoPactProjPayModel::BeforeSave() { return TXMZJBusinessModel::BeforeSave() && !CheckOverYS(); }

bool TK8XMZJNoPactProjPayModel::CheckOverYS() {
    const THead h(*this);
    // Again only the change counts: a stored 80 edited to 100 passes 20. No offset is deducted,
    // unlike in payments under a contract, and the year is passed as 0 in every edition.
    const double amount =
        h.F("PayMoney") - OtherSum(*this, fmt::format("select PayMoney from JJ_Pay_H where RwID={}", h.I("RwID")));
    return XMZJLimitRefused(*this, h.I("ProjID"), amount, projfund_jobs::mtFKLYS, 0, "本次付款和已经超出了年度预算，请确认");
}

// ==== advance paid on another's behalf

TXMZJTables TK8XMZJProjRepPayModel::Tables() const { return {tbl_JJ_Pay_H, tbl_JJ_Pay_I, 1}; }

bool TK8XMZJProjRepPayModel::BeforeSave() {
    // The flag is set whatever the base answered, so the head already carries it when a refused
    // bill is corrected and saved again.
    return CheckThen([this] { return TXMZJBusinessModel::BeforeSave(); },
                     [this] { XMZJHead(*this, "IsRepPay").SetAsBoolean(true); });
}

bool TK8XMZJProjRepPayModel::CanUnVlidtd() {
    const bool answer = TXMZJBusinessModel::CanUnVlidtd();
    const THead h(*this);
    // Deductions are not tied to a single advance but to the project and unit. Any amount already
    // deducted for that pair therefore blocks the withdrawal; with no sum, the base answer stands.
    auto sum = XMZJOpenValue(*this, fmt::format(" select sum(OffRepMoney) from JJ_PayApply_H where ProjID = {} and "
                                                "UnitID = {} ", h.I("ProjID"), h.I("UnitID")));
    if (sum && *sum > 0) return Refuse("当前垫付款已经被付款申请单据引用不能反确认！");
    return answer;
}

// ==== registration

TXMZJModelUnit& XMZJNewBillsUnit() {
    // Built on the first call, so the unit exists no matter which source file's static objects are
    // set up first. A new model in this unit has to be added to this list to be registered.
    static TXMZJModelUnit unit("K8_Util_XMZJModel_NewBills",
                               {TXMZJModelUnit::Entry<TK8XMZJPayContractModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJPayApplyModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJProjPayModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJINCContractModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJPrePayApplyModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJPreProjPayModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJTgtProjIvstPlanModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJNoPactProjPayModel>(),
                                TXMZJModelUnit::Entry<TK8XMZJProjRepPayModel>()});
    return unit;
}

namespace {
// Registers the models as a side effect of initialising a constant at program start. The comma
// expression only supplies a value for the constant; the call before it is what matters.
const bool kNewBillsLoaded = (XMZJNewBillsUnit().Initialize(), true);
}  // namespace

}  // namespace projfund_models
