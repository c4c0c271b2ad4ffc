/*
 * Edits one line of a payroll voucher template in a modal dialog. CreateNotify receives the atom
 * from the caller and copies it into the controls and into account_, dims_, rangeCondition_ and
 * itemExpression_; the entry handlers change these copies. Confirm checks the entries, asks the
 * payroll service for the amount and writes the results into the atom, which the caller reads
 * after the dialog closes with mrOk. The account decides which dimensions can be entered.
 */
#include "K8_Frame_GzCreatePzItem.h"

#include "K8_Frame_GatheredItem.h"
#include "K8_Frame_GzFormulaSet.h"
#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// Each dimension's base data and the account tag that enables it.
struct TDimKind {
    // The base data table in which the dimension's IDs and typed codes are looked up.
    uint32_t TableID;
    const char* Tag;
};
// The position in this table is the dimension's index everywhere: DimEdit, dims_ and the atom's
// Dims use the same order. Moving an entry here alone would look up, for example, departments for
// the project box.
constexpr TDimKind kDims[GzPzDimCount] = {{platform::tbl_Project, "XM"},
                                          {platform::tbl_Dept, "BM"},
                                          {platform::tbl_Customer, "WLKH"},
                                          {platform::tbl_Supplier, "WLGY"},
                                          {platform::tbl_Staff, "WLGR"}};

}  // namespace

TCreatePzItemFrame::TCreatePzItemFrame() {
    SetCaption("工资-生成凭证分录");
    EdtRange.ReadOnly = true;
    EdtItem.ReadOnly = true;
    // The position of each entry is the DateRule value itself: Confirm stores ItemIndex and
    // CreateNotify selects by it, so the entries must not be reordered or sorted.
    for (const char* rule : {"当前登录日期", "期间第一天", "期间最后一天"}) CmbDate.AddItem(rule);
    CmbDate.Style = platform::csDropDownList;
    CmbDate.SetItemIndex(0);
    BtnOK.Default = true;
    BtnCancel.Cancel = true;
    EdtAccount.OnTextEntered = [this](platform::TButtonEdit&, const std::string& text) { TakeAccount(text); };
    for (int i = 0; i < GzPzDimCount; ++i) {
        // The index is captured by value, so each box keeps its own number after the loop has
        // ended. All boxes start disabled until a stored dimension or the account enables them.
        DimEdit(i).OnTextEntered = [this, i](platform::TButtonEdit&, const std::string& text) { TakeDim(i, text); };
        DimEdit(i).SetEnabled(false);
    }
    EdtRange.OnButtonClick = [this](TComponent&) { EditRange(); };
    EdtItem.OnButtonClick = [this](TComponent&) { EditItem(); };
    BtnOK.OnClick = [this](TComponent&) {
        // The modal result is set only after Confirm succeeds; a refusal leaves the dialog open
        // with the entries intact.
        if (Confirm()) SetModalResult(platform::mrOk);
    };
    BtnCancel.OnClick = [this](TComponent&) { SetModalResult(platform::mrCancel); };
}

TCreatePzItemFrame::~TCreatePzItemFrame() = default;

platform::TButtonEdit& TCreatePzItemFrame::DimEdit(int index) {
    platform::TButtonEdit* edits[GzPzDimCount] = {&EdtProject, &EdtDept, &EdtCustomer, &EdtSupplier, &EdtPerson};
    return *edits[index];
}

void TCreatePzItemFrame::InitFrame() {
    TK8GzBaseFrame::InitFrame();
    category_ = GetCurrGzLb();
    range_.SetFieldCollection(GetUnionFieldCollection());
}

// An object of another type leaves atom_ null. The dialog then stays blank, and Confirm accepts
// without writing anything.
void TCreatePzItemFrame::CreateNotify(platform::TQELBase* object, int code) {
    TK8GzBaseFrame::CreateNotify(object, code);
    atom_ = dynamic_cast<TGzCreatePzItemAtom*>(object);
    if (!atom_) return;
    const auto& d = atom_->Data;
    EdtSummary.SetText(d.Summary);
    account_ = {d.AccountID, d.AccountCode, d.AccountName};
    // Looks the account up by ID in column 1, whereas TakeAccount searches column 6 by the typed
    // code. An ID of 0 means no account and skips the lookup.
    if (auto* row = d.AccountID ? GetK8Context().LookUpBaseData(platform::tbl_Account, 1, platform::Variant(d.AccountID))
                                : nullptr)
        accountTags_ = row->FieldByName("FZHS").AsString();
    EdtAccount.SetText(account_.Code.empty() ? std::string() : account_.Code + " " + account_.Name);
    rangeCondition_ = d.RangeCondition;
    itemExpression_ = d.ItemExpression;
    EdtRange.SetText(d.RangeText);
    EdtItem.SetText(d.ItemCaption);
    // A stored rate of 0 is shown as 1, the neutral factor; Confirm would refuse 0.
    EdtRate.SetValue(d.Rate == 0 ? 1 : d.Rate);
    // The dimensions the line holds, each found among its base data.
    for (int i = 0; i < GzPzDimCount; ++i) {
        dims_[size_t(i)] = {};
        DimEdit(i).SetEnabled(false);
        const int32_t id = atom_->Dims[size_t(i)].ID;
        if (id == 0) continue;
        // The atom may bring only the ID, as EditLine fills it, so code and name are read here
        // from columns 6 and 8. An ID that is not found leaves the dimension empty and its box
        // disabled.
        if (auto* row = GetK8Context().LookUpBaseData(kDims[i].TableID, 1, platform::Variant(id))) {
            dims_[size_t(i)] = {id, row->FieldByColumnID(6).AsString(), row->FieldByColumnID(8).AsString()};
            DimEdit(i).SetEnabled(true);
        }
        ShowDim(i);
    }
    // A rule outside the list keeps the first entry, which the constructor selected.
    if (d.DateRule >= 0 && d.DateRule < CmbDate.Count()) CmbDate.SetItemIndex(d.DateRule);
}

void TCreatePzItemFrame::ShowDim(int index) {
    const TGzPzDim& dim = dims_[size_t(index)];
    DimEdit(index).SetText(dim.Code.empty() ? std::string() : dim.Code + " " + dim.Name);
}

// Replaces the account by the one with the typed code. The unknown code is reported before
// account_ is assigned, and empty text clears the account together with its tags. AccountChanged
// must come after accountTags_ is set, because it reads the new tags.
void TCreatePzItemFrame::TakeAccount(const std::string& code) {
    const std::string typed = platform::Trim(code);
    platform::TK8CacheItem* row =
        typed.empty() ? nullptr : GetK8Context().LookUpBaseData(platform::tbl_Account, 6, platform::Variant(typed));
    if (!typed.empty() && !row) platform::RaiseMsgToUI("科目“" + typed + "”不存在。");
    account_ = row ? TGzPzDim{row->FieldByColumnID(1).AsInteger(), row->FieldByColumnID(6).AsString(),
                              row->FieldByColumnID(8).AsString()}
                   : TGzPzDim{};
    accountTags_ = row ? row->FieldByName("FZHS").AsString() : std::string();
    EdtAccount.SetText(account_.Code.empty() ? std::string() : account_.Code + " " + account_.Name);
    AccountChanged();
}

// Dimensions the new account does not use are emptied and disabled, while those it does use keep
// their choice. When only BM is enabled, the department stays and the other four are cleared.
void TCreatePzItemFrame::AccountChanged() {
    for (int i = 0; i < GzPzDimCount; ++i) {
        const bool tagged = platform::HasFzHsTag(accountTags_, kDims[i].Tag);
        DimEdit(i).SetEnabled(tagged);
        if (tagged) continue;
        dims_[size_t(i)] = {};
        ShowDim(i);
    }
}

void TCreatePzItemFrame::TakeDim(int index, const std::string& code) {
    const std::string typed = platform::Trim(code);
    if (typed.empty()) {
        dims_[size_t(index)] = {};
    } else {
        auto* row = GetK8Context().LookUpBaseData(kDims[index].TableID, 6, platform::Variant(typed));
        // This relies on RaiseMsgToUI not returning, as row is dereferenced next. The dimension
        // chosen before then stays as it was.
        if (!row) platform::RaiseMsgToUI("“" + typed + "”不存在。");
        dims_[size_t(index)] = {row->FieldByColumnID(1).AsInteger(), row->FieldByColumnID(6).AsString(),
                                row->FieldByColumnID(8).AsString()};
    }
    ShowDim(index);
}

// The caption goes into the atom at once, because Confirm does not copy it; the condition waits in
// rangeCondition_ until Confirm. After a cancel the caller ignores the atom, so the early caption
// does no harm.
void TCreatePzItemFrame::EditRange() {
    if (!EditFormula(this, range_, GetUnionFieldCollection())) return;
    EdtRange.SetText(range_.Caption());
    if (atom_) atom_->Data.RangeText = range_.Caption();
    // The condition is kept with the system functions already replaced for the current category,
    // which is the form sent to the service.
    rangeCondition_ = pj::ReplaceSysTemFunc(range_.GetSqlStr(), category_);
}

// Works like EditRange: the caption is written to the atom here, the expression only by Confirm.
void TCreatePzItemFrame::EditItem() {
    TGetGatheredCriterionAtom item;
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TGatheredItemFrame::K8ClassID, &item) != platform::mrOk)
        return;
    EdtItem.SetText(item.Data.Caption);
    if (atom_) atom_->Data.ItemCaption = item.Data.Caption;
    itemExpression_ = item.Data.Expression;
}

bool TCreatePzItemFrame::Confirm() {
    if (!atom_) return true;
    // The first failing check supplies the message, so one problem is reported at a time. A rate
    // must be at least 0.0001, which refuses 0 and negative values too.
    const char* refusal = platform::Trim(EdtSummary.Text()).empty() ? "请填入摘要！"
                          : account_.Name.empty()                    ? "请设置科目！"
                          : platform::Trim(EdtItem.Text()).empty()   ? "请设置汇总项目！"
                          : EdtRate.Value() < 0.0001                 ? "请填入乘以比率！"
                                                                     : nullptr;
    if (refusal) {
        platform::K8MsgHint(refusal);
        return false;
    }
    // The request runs before the atom is changed, so a failed call leaves the atom's data as it
    // was. An exception becomes a message and a false result, which keeps the dialog open for
    // another try.
    try {
        auto& d = atom_->Data;
        platform::IQELRequest request(pj::GzServiceID);
        auto& job = request.Add<pj::TGzGetPzItemQuantityJob>(pj::jm_GzGetPzItemQuantity);
        job.Data.GzLbID = d.GzLbID;
        job.Data.GzYear = d.GzYear;
        job.Data.GzPeriod = d.GzPeriod;
        job.Data.Condition = rangeCondition_;
        job.Data.SumItem = itemExpression_;
        request.Execute();
        d.RangeCondition = rangeCondition_;
        d.ItemExpression = itemExpression_;
        const auto& rs = job.RecordSet();
        // A result without fields counts as an error, but one without rows does not: amount is
        // then null and is stored as 0, like a null sum.
        if (!rs || rs->FieldCount() == 0) throw platform::EQELException("no amount");
        rs->First();
        const platform::Variant amount = rs->Eof() ? platform::Variant() : rs->Fields(0).Value();
        d.AccountID = account_.ID;
        d.AccountCode = account_.Code;
        d.AccountName = account_.Name;
        for (int i = 0; i < GzPzDimCount; ++i)
            if (!dims_[size_t(i)].Code.empty()) atom_->Dims[size_t(i)] = dims_[size_t(i)];
        d.Summary = EdtSummary.Text();
        d.Amount = amount.IsNull() ? 0 : amount.AsDouble();
        d.Rate = EdtRate.Value();
        d.DateRule = CmbDate.ItemIndex();
        return true;
    } catch (const std::exception&) {
        platform::K8MsgHint("设置出错，请重新设置！");
        return false;
    }
}

K8_RECORDS_DEFINE(TGzCreatePzItemData);
K8_REGISTER_FRAMES(TCreatePzItemFrame);

}  // namespace payroll_client
