/*
 * Lets the user edit the age groups and their percents and, on accrual, fills the groups with open
 * amounts and computes the provision. CustomizeData takes the two outer rows out of the setting,
 * so that child row i is group i; SaveSetting puts copies of them back. DoReloadData settles
 * currency and rate, and in state 1 InitZLArr builds arr_, which ReCalcZLArr and ZLArrDataToGrid
 * turn into amounts and cells. Grid edits arrive in BeforeDataChange and change n_, the rows or
 * arr_; AfterDataChange then redraws. drawing_ marks the screen's own updates, so that the
 * handlers ignore them.
 */
#include "K8_Frame_Receivables_BadDebt_JTZLAlys.h"

#include "K8_Util_BadDebetCommon.h"
#include "K8_Util_Receivables_BadDebtRows.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/enumlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/receivables_jobs.h"
#include "platform/ledgerops/views.h"
#include "platform/screens/msgbox.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmJTZL);

using platform::Currency;
using namespace baddebt_rows;

namespace {

constexpr int16_t kZlBound = 33, kZlPercent = 34;
constexpr int16_t kZlAccountHB = 73;  // JC_KM: the account's currency
// Ten groups, the header and the open-ended row together make the twelve grid rows that DrawHead
// sets.
constexpr int kZlMaxGroups = 10;
constexpr const char* kZlTooLong = "您输入的数字超过系统允许的长度，请重新输入!";

}  // namespace

TFrmJTZL::TFrmJTZL() {
    GbMethod.SetAlign(platform::alClient);
    for (const char* unit : {"年", "月", "日"}) CbbTimeUnit.AddItem(unit);
    CbbTimeUnit.Style = platform::csDropDownList;
    CbbTimeUnit.SetItemIndex(2);
}

TFrmJTZL::~TFrmJTZL() = default;

// CustomizeData has to run before DoReloadData, because Bound and n_ count on the outer rows being
// out of the setting. The handlers are attached before the load, and drawing_ keeps them quiet
// while it fills the controls.
void TFrmJTZL::CustomizeFrame() {
    TFrmJTDetailBase::CustomizeFrame();
    method_ = bdjtmZL;
    CustomizeData();
    DrawHead();
    GvZLAlys.SetDataEvent(this);
    CbbTimeUnit.OnChange = [this](platform::TComponent&) {
        if (drawing_) return;
        if (setting_) setting_->FieldByColumnID(bdcol::TimeUnit).SetAsInteger(CbbTimeUnit.ItemIndex());
        RefreshDisplay();
    };
    CreCurrHL.OnChange = [this](platform::TComponent&) {
        if (!drawing_) ZLArrDataToGrid();
    };
    try {
        DoReloadData();
    } catch (...) {
        // The setting gets its rows back as they were.
        if (setting_) {
            while (setting_->Count() > n_) setting_->Delete(setting_->Count() - 1);
            // The padding rows are cut back to n_ first, so that the open-ended row lands directly
            // behind the last group. Both moves leave null pointers in side_, which is why nothing
            // more is done here than to rethrow.
            setting_->Insert(0, std::move(side_[0]));
            setting_->Add(std::move(side_[1]));
        }
        throw;
    }
}

void TFrmJTZL::FinalFrame() {
    GvZLAlys.SetDataEvent(nullptr);
    CbbTimeUnit.OnChange = nullptr;
    CreCurrHL.OnChange = nullptr;
    TFrmJTDetailBase::FinalFrame();
}

// Without a setting the screen works on an empty collection of its own, so callers need no null
// check.
platform::TQELCollection& TFrmJTZL::Rows() {
    if (setting_) return *setting_;
    if (!empty_) empty_ = std::make_unique<platform::TQELCollection>();
    return *empty_;
}

// Asking for a row past the end appends blank rows up to it, so even a plain read can grow the
// setting: with 2 rows, index 4 adds three. SaveSetting cuts the surplus again.
TK8CacheItem& TFrmJTZL::GroupRow(int index) {
    platform::TQELCollection& rows = Rows();
    const platform::TQELDBTableLabel* label =
        RcvModuleContext().TableLabelOfID(platform::receivables_jobs::tbl_YS_BadDebtBalanceDetail, true);
    while (rows.Count() <= index) label->CreateEmptyCacheItem(rows);
    return rows.ItemAs<TK8CacheItem>(index);
}

int32_t TFrmJTZL::Bound(int groupIndex) { return Int(GroupRow(groupIndex), kZlBound); }

void TFrmJTZL::CustomizeData() {
    platform::TQELCollection& rows = Rows();
    const platform::TQELDBTableLabel* label =
        RcvModuleContext().TableLabelOfID(platform::receivables_jobs::tbl_YS_BadDebtBalanceDetail, true);
    side_.clear();
    if (rows.Count() > 0) {
        // Taken before any row is extracted, while the last row is still the open-ended one.
        openPercent_ = platform::FloatToStr(Float(rows.ItemAs<TK8CacheItem>(rows.Count() - 1), kZlPercent));
        // Stored bounds -1, 30, 60, 2147483647 leave 30 and 60 in the collection and give n_ = 2.
        // A lone stored row is taken as the not-yet-due one, and a blank row then serves as the
        // open-ended one.
        side_.push_back(AsRow(rows.Extract(0)));
        if (rows.Count() > 0) side_.push_back(AsRow(rows.Extract(rows.Count() - 1)));
    }
    while (side_.size() < 2) side_.push_back(label->CreateEmptyCacheItem());
    // The bounds are set again because a blank row has no marker yet, and SaveSetting recognises
    // outer rows by these two values alone.
    side_[0]->FieldByColumnID(kZlBound).SetAsInteger(kNotDue);
    side_[1]->FieldByColumnID(kZlBound).SetAsInteger(kOpenEnded);
    // Counted before the padding below, otherwise the blank rows would pass for groups.
    n_ = std::min(rows.Count(), kZlMaxGroups);
    GroupRow(kZlMaxGroups - 1);
}

void TFrmJTZL::DrawHead() {
    static constexpr int kWidths[6] = {60, 160, 100, 120, 100, 120};
    GvZLAlys.SetColCount(6);
    GvZLAlys.SetRowCount(12);
    GvZLAlys.SetFixedRows(1);
    GvZLAlys.SetFixedCols(1);
    for (int c = 0; c < 6; ++c) GvZLAlys.Columns(c).Width = kWidths[c];
    GvZLAlys.Options |= platform::goEditing;
    GvZLAlys.Columns(1).ReadOnly = true;
}

// Zero or a negative entry counts as 1, so ZLArrDataToGrid can divide by the result.
double TFrmJTZL::Rate() const {
    const double rate = CreCurrHL.Value();
    return rate > 0 ? rate : 1;
}

void TFrmJTZL::DoReloadData() {
    platform::TK8UIContext& ctx = RcvModuleContext();
    LabelHBName.SetCaption("(未确定)");
    hb_ = ctx.TableLabelOfID(platform::tbl_HB, true)->CreateEmptyCacheItem();
    hb_->FieldByColumnID(platform::hbRate).SetAsFloat(1);
    bool found = false;
    double rate = 1;
    // A finished accrual shows the currency name and rate stored with it; otherwise both come from
    // the currency of the accrual account. If either lookup fails, hb_ stays the blank row and the
    // rate is 1.
    const bool accrued = setting_ && Int(*setting_, bdcol::IsJT) == 1;
    if (accrued) {
        LabelHBName.SetCaption(Text(*setting_, bdcol::HBName));
        rate = Float(*setting_, bdcol::ExchangeRate);
    } else if (setting_) {
        TK8CacheItem* account = ctx.LookUpBaseData(platform::tbl_Account, 1, Int(*setting_, bdcol::JTKM));
        TK8CacheItem* hb = account ? ctx.LookUpBaseData(platform::tbl_HB, 1, Int(*account, kZlAccountHB)) : nullptr;
        if (hb) {
            hb_->Assign(*hb);
            found = true;
            LabelHBName.SetCaption(Text(*hb_, 8));
            rate = Float(*hb_, platform::hbRate);
        }
    }
    const bool accrual = GetState() == 1;
    LblCurrHL.SetVisible(accrual);
    CreCurrHL.SetVisible(accrual);
    // Setting the rate would otherwise fire OnChange and redraw from an arr_ that InitZLArr has
    // not yet rebuilt.
    drawing_ = true;
    CreCurrHL.SetEnabled(Int(*hb_, platform::hbFixedRate) == 0);
    CreCurrHL.SetValue(found || accrued ? (rate > 0 ? rate : 1) : 1);
    drawing_ = false;
    if (accrual) InitZLArr();
    RefreshDisplay();
}

void TFrmJTZL::InitZLArr() {
    if (n_ == 0) platform::RaiseMsgToUI("您尚未确定账龄分组规则，请在\"坏账设置\"中填写!");
    // Index 0 is the not-yet-due row, 1 to n_ are the groups, n_ + 1 is the open-ended row and n_
    // + 2 the total. With bounds 30 and 60 that gives five elements: groups 1-30 and 31-60, then
    // 61 and above.
    arr_.assign(n_ + 3, TZLElem{});
    auto take = [](TZLElem& e, const TK8CacheItem& r) {
        e.Base = Money(r, bdcol::DtlBase);
        e.Percent = Float(r, kZlPercent);
        e.Required = Money(r, bdcol::DtlRequired);
    };
    take(arr_[0], *side_[0]);
    take(arr_[n_ + 1], *side_[1]);
    // openPercent_ overrides the percent just taken from the side row, because EditSettings
    // records a changed open-ended percent there and not in side_.
    arr_[n_ + 1].Percent = openPercent_.empty() ? 0 : platform::StrToFloatDef(openPercent_, 0);
    int32_t low = 0;
    for (int i = 1; i <= n_; ++i) {
        take(arr_[i], GroupRow(i - 1));
        arr_[i].Low = low + 1;
        arr_[i].High = Bound(i - 1);
        low = arr_[i].High;
    }
    arr_[0].High = kNotDue;
    arr_[n_ + 1].Low = low + 1;
    arr_[n_ + 1].High = kOpenEnded;
    // An accrual already made keeps its stored bases; only an open one asks the server for current
    // amounts.
    if (!setting_ || Int(*setting_, bdcol::IsJT) == 1) return;

    namespace rj = platform::receivables_jobs;
    platform::TK8UIContext& ctx = RcvModuleContext();
    auto request = model_ ? model_->NewRequest() : NewRequest();
    auto& job = request.Add<rj::TRCVZlAnalyzeJob>(rj::jm_ZlAnalyze_Analyze);
    rj::TRcvZlAnalyzeConditionData data;
    data.Account = Int(*setting_, bdcol::JTKM);
    data.Currency = Int(*hb_, 1);
    data.CutOffDate = platform::Date();
    job.Condition.SetData(data);
    job.Condition.Interval = ctx.TableLabelOfID(platform::tbl_ZlInterval, true)->CreateEmptyCacheItem();
    job.Condition.Interval->FieldByColumnID(platform::ziTimeUnit).SetAsInteger(Int(*setting_, bdcol::TimeUnit));
    const platform::TQELDBTableLabel* detail = ctx.TableLabelOfID(platform::tbl_ZlIntervalDetail, true);
    // The intervals sent for bounds 30 and 60 are 0-30 and 31-60. Each start is the previous end
    // plus 1, so no day falls into two groups.
    int32_t start = 0;
    for (int i = 0; i < n_; ++i) {
        TK8CacheItem& d = detail->CreateEmptyCacheItem(*job.Condition.Interval);
        d.FieldByColumnID(platform::zidStartValue).SetAsInteger(start);
        d.FieldByColumnID(platform::zidEndValue).SetAsInteger(Bound(i));
        d.FieldByColumnID(platform::zidOrder).SetAsInteger(i + 1);
        start = Bound(i) + 1;
    }
    request.Execute();
    platform::IQELRecordSet rs = job.RecordSet();
    platform::CheckObjNotNil(rs.get(), "ZLRS");
    // Every group's field first: an answer without them changes nothing.
    std::vector<int> fields;
    // There is one field more than there are groups: YsYe0 belongs to group 1 in arr_[1], and YsYe
    // of n_ to the open-ended row in arr_[n_ + 1]. The not-yet-due base in arr_[0] is not part of
    // the answer and keeps its stored amount.
    for (int i = 0; i <= n_; ++i) {
        const std::string name = "YsYe" + std::to_string(i);
        const int index = rs->FindField(name);
        if (index < 0) platform::RaiseMsgToUI("账龄分析的结果中没有字段" + name + "!");
        fields.push_back(index);
    }
    for (rs->First(); !rs->Eof(); rs->Next())
        for (int i = 0; i <= n_; ++i) arr_[i + 1].Base = rs->Fields(fields[i]).AsCurrency();
}

// The total is cleared and summed afresh on each call, so calling this repeatedly adds nothing
// twice. The loop stops before the last element, which is the total itself.
void TFrmJTZL::ReCalcZLArr() {
    if (arr_.empty()) return;
    TZLElem& total = arr_.back();
    total = TZLElem{};
    for (size_t i = 0; i + 1 < arr_.size(); ++i) {
        // Percent is a whole-number percentage: a base of 1000 at 5 requires 50.
        arr_[i].Required = Currency::FromDouble(arr_[i].Base.ToDouble() * arr_[i].Percent * 0.01);
        total.Base += arr_[i].Base;
        total.Required += arr_[i].Required;
    }
}

void TFrmJTZL::ZLArrDataToGrid() {
    if (GetState() != 1 || arr_.empty()) return;
    // The currency's own conversion mode counts only if it belongs to enum family 3; anything else
    // falls back to 5, which multiplies.
    int method = platform::GetDefaultEnumFamilyByID(Int(*hb_, platform::hbConvertMode)) == 3
                     ? Int(*hb_, platform::hbConvertMode)
                     : 5;
    const double rate = Rate();
    drawing_ = true;
    for (size_t i = 0; i < arr_.size(); ++i) {
        const int row = int(i) + 1;
        const TZLElem& e = arr_[i];
        // A base of 100 at rate 8 shows as 12.5 under mode 6 and as 800 otherwise. The converted
        // figure goes to the grid only; arr_ keeps the original, so a new rate needs just a redraw
        // and no second query.
        const Currency shown = method == 6 ? Currency::FromDouble(e.Base.ToDouble() / rate)
                                           : Currency::FromDouble(e.Base.ToDouble() * rate);
        GvZLAlys.PutCell(3, row, GetFormatedMoneyStr(shown));
        GvZLAlys.PutCell(4, row, i + 1 == arr_.size() ? "" : platform::FloatToStr(e.Percent));
        GvZLAlys.PutCell(5, row, GetFormatedMoneyStr(e.Required));
    }
    drawing_ = false;
}

// Rebuilds the whole grid from n_, the group rows and openPercent_, since one edited bound can
// change the captions of its neighbours or drop groups.
void TFrmJTZL::RefreshDisplay() {
    drawing_ = true;
    for (int r = 1; r < GvZLAlys.RowCount(); ++r)
        for (int c = 0; c < 6; ++c) GvZLAlys.PutCell(c, r, "");
    // The clamp keeps a stored unit outside 0 to 2 from selecting an entry the list does not have.
    if (setting_) CbbTimeUnit.SetItemIndex(std::clamp(Int(*setting_, bdcol::TimeUnit), 0, 2));
    const std::string unit = CbbTimeUnit.Text();
    const bool accrual = GetState() == 1;
    GvZLAlys.PutCell(1, 0, "账龄分组");
    GvZLAlys.PutCell(2, 0, platform::Format("%s数", {unit}));
    GvZLAlys.PutCell(3, 0, "计提基数");
    GvZLAlys.PutCell(4, 0, "计提百分比");
    GvZLAlys.PutCell(5, 0, "应提金额");
    // On accrual the not-yet-due row takes grid row 1 and pushes the groups down by one, which
    // makes grid row r show arr_[r - 1].
    const int first = accrual ? 2 : 1;  // grid row of group 1
    int32_t previous = 0;
    for (int i = 0; i < n_; ++i) {
        const int32_t b = Bound(i);
        GvZLAlys.PutCell(1, first + i, platform::Format("从%d%s到%d%s", {previous + 1, unit, b, unit}));
        GvZLAlys.PutCell(2, first + i, std::to_string(b));
        GvZLAlys.PutCell(4, first + i, platform::FloatToStr(Float(GroupRow(i), kZlPercent)));
        previous = b;
    }
    if (n_ > 0) GvZLAlys.PutCell(1, first + n_, platform::Format("%d%s以上", {previous + 1, unit}));
    GvZLAlys.PutCell(4, first + n_, openPercent_);
    if (accrual) {
        // The header plus the n_ + 3 elements of arr_.
        GvZLAlys.SetRowCount(n_ + 4);
        GvZLAlys.PutCell(1, 1, "未到期");
        GvZLAlys.PutCell(1, n_ + 3, "合计");
        drawing_ = false;
        ReCalcZLArr();
        ZLArrDataToGrid();
        // ZLArrDataToGrid clears drawing_ when it ends; the flag is a plain switch and does not
        // nest.
        drawing_ = true;
    } else {
        GvZLAlys.SetRowCount(12);
        for (int r = n_ + 2; r < 12; ++r) GvZLAlys.PutCell(2, r, "0");
    }
    drawing_ = false;
    SetCtrlsByCurrState();
}

void TFrmJTZL::SetCtrlsByCurrState() {
    const bool accrual = GetState() == 1;
    GvZLAlys.Columns(2).Visible = !accrual;
    GvZLAlys.Columns(3).Visible = accrual;
    GvZLAlys.Columns(5).Visible = accrual;
    if (accrual) {
        // The not-yet-due row is hidden on accrual, yet its required amount still counts in the
        // total.
        GvZLAlys.SetRowVisible(1, false);
    } else {
        GvZLAlys.SetRowVisible(1, true);
        GvZLAlys.SetRowVisible(11, false);
    }
    CbbTimeUnit.SetEnabled(!accrual);
}

void TFrmJTZL::BeforeDataChange(platform::TK8GridView&, int col, int row, std::string& text, bool& accept) {
    if (drawing_) return;
    if (GetState() == 1)
        EditAccrual(col, row, text, accept);
    else
        EditSettings(col, row, text, accept);
}

void TFrmJTZL::AfterDataChange(platform::TK8GridView&, int, int) {
    if (!drawing_) RefreshDisplay();
}

// Row n_ + 1 is open to editing as well: a bound entered there adds a group, and a percent there
// belongs to the open-ended row.
void TFrmJTZL::EditSettings(int col, int row, std::string& text, bool& accept) {
    if (row < 1 || row > n_ + 1 || (col != 2 && col != 4)) {
        accept = false;
        return;
    }
    if (col == 2) {
        int64_t value = 0;
        // The upper limit is one below kOpenEnded, so a group is never mistaken for the open-ended
        // row and the next start, bound + 1, still fits in 32 bits.
        if (!platform::TryStrToInt64(platform::Trim(text), value) || value < 0 || value > 2147483646)
            platform::RaiseMsgToUI("所设置的天数超出系统允许的范围!");
        // p and q are the bounds of the groups before and after this one; 0 and kOpenEnded take
        // their place at the ends.
        const int32_t p = row == 1 ? 0 : Bound(row - 2);
        const int32_t q = row < n_ ? Bound(row) : kOpenEnded;
        if (p == 0 && q == kOpenEnded) n_ = 1;
        // A bound not above its predecessor removes this group and all later ones. With 30, 60,
        // 90, entering 0 in row 2 leaves only 30. The edit itself is refused, so the redraw is
        // done here.
        if (value <= p) {
            n_ = row - 1;
            accept = false;
            RefreshDisplay();
            return;
        }
        GroupRow(row - 1).FieldByColumnID(kZlBound).SetAsInteger(int32_t(value));
        n_ = std::max(n_, row);
        // Reaching the next bound drops the groups behind: with 30, 60, 90, entering 95 in row 2
        // leaves 30 and 95. The dropped rows stay in the collection until SaveSetting.
        if (value >= q) n_ = row;
    } else {
        const double value = platform::StrToFloat(platform::Trim(text));
        if (value < 0 || value > 100) platform::RaiseMsgToUI("您所设置的计提百分比必须在0与100之间!");
        // For the open-ended row this writes to the spare row behind the last group, so a group
        // added there later starts with this percent.
        GroupRow(row - 1).FieldByColumnID(kZlPercent).SetAsFloat(value);
        if (row == n_ + 1) openPercent_ = platform::FloatToStr(value);
    }
}

void TFrmJTZL::EditAccrual(int col, int row, std::string& text, bool& accept) {
    const int index = row - 1;
    // The last element is the total, which is computed and cannot be edited.
    if (index < 0 || index >= int(arr_.size()) - 1 || col < 3 || col > 5) {
        accept = false;
        return;
    }
    const std::string t = platform::Trim(text);
    if (col == 3) {
        if (t.size() > 15) platform::RaiseMsgToUI(kZlTooLong);
        arr_[index].Base = Currency::FromDouble(platform::StrToFloat(t));
        return;
    }
    // At most three characters are taken, so 100 passes while 12.5 is refused as too long.
    if (t.size() > 3) platform::RaiseMsgToUI(kZlTooLong);
    const double value = platform::StrToFloat(t);
    if (value > 100) {
        platform::K8MessageBox("您所设置的计提百分比必须在0与100之间!", kHint, platform::mtWarning, platform::mbOK,
                               platform::mrOk);
        accept = false;
        return;
    }
    if (col == 4) arr_[index].Percent = value;
}

void TFrmJTZL::SaveSetting() {
    if (n_ == 0) platform::RaiseMsgToUI("请至少设置一个账龄时间段!");
    if (!setting_) return;
    setting_->FieldByColumnID(bdcol::TimeUnit).SetAsInteger(CbbTimeUnit.ItemIndex());
    // Read from the open-ended row's cell, which sits one row lower on accrual because of the
    // not-yet-due row.
    const std::string openText = GvZLAlys.Cells(4, GetState() == 1 ? n_ + 2 : n_ + 1);
    // Outer rows of an earlier attempt go first; then the groups beyond n.
    for (int i = setting_->Count() - 1; i >= 0; --i) {
        const int32_t b = Int(setting_->ItemAs<TK8CacheItem>(i), kZlBound);
        if (b == kNotDue || b == kOpenEnded) setting_->Delete(i);
    }
    while (setting_->Count() > n_) setting_->Delete(setting_->Count() - 1);
    const platform::TQELDBTableLabel& label = *RcvModuleContext().TableLabelOfID(
        platform::receivables_jobs::tbl_YS_BadDebtBalanceDetail, true);
    // Copies go in so that side_ keeps its rows for another save. Afterwards the child rows stand
    // in the order of arr_: not yet due, groups, open-ended.
    setting_->Insert(0, CopyOf(label, *side_[0]));
    auto& last = dynamic_cast<TK8CacheItem&>(setting_->Add(CopyOf(label, *side_[1])));
    last.FieldByColumnID(kZlPercent).SetAsFloat(openText.empty() ? 0 : platform::StrToFloatDef(openText, 0));
}

void TFrmJTZL::SaveData() {
    // This has to come before SaveSetting, because InitZLArr finds group i at child row i - 1, and
    // that shifts once the not-yet-due row is back in front.
    if (arr_.empty() && n_ > 0) InitZLArr();
    ReCalcZLArr();
    const std::vector<TZLElem> arr = arr_;
    SaveSetting();
    if (!setting_ || arr.empty()) return;
    // Row i and arr[i] now match, and the total at the end of arr has no row of its own; it goes
    // into the setting's header fields below.
    for (size_t i = 0; i + 1 < arr.size() && int(i) < setting_->Count(); ++i) {
        TK8CacheItem& d = setting_->ItemAs<TK8CacheItem>(int(i));
        d.FieldByColumnID(kZlPercent).SetAsFloat(arr[i].Percent);
        SetMoney(d, bdcol::DtlBase, arr[i].Base);
        SetMoney(d, bdcol::DtlRequired, arr[i].Required);
    }
    SetMoney(*setting_, bdcol::Required, arr.back().Required);
    SetMoney(*setting_, bdcol::Actual, ActualOf(*setting_, arr.back().Required));
    setting_->FieldByColumnID(bdcol::HBName).SetAsString(Text(*hb_, 8));
    setting_->FieldByColumnID(bdcol::ExchangeRate).SetAsFloat(Rate());
}

}  // namespace receivables_client
