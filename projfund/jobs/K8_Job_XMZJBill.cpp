/*
 * Keeps the opening balances of the project funds as a tree in memory: each project row becomes a
 * nested item with a bank-roll row beside it, and its amounts are recalculated and checked there.
 * BuildProjectTree must run before BuildProjectsMoney, because money rows are loaded only into
 * projects already in the job. Searches and balance checks start at the job and descend
 * recursively through the children. Amounts are addressed by their order among the bank-roll
 * table's floating-point columns, so that column order is part of the contract.
 */
#include "K8_Job_XMZJBill.h"

#include <utility>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/persist.h"
#include "platform/sql/recordset.h"
#include "platform/data/tablelabel.h"
#include "platform/core/text.h"

namespace projfund_jobs {

using platform::EQELException;
using platform::TK8CacheItem;

namespace {

// The project-funds tables are the platform's; without them the module cannot work.
const platform::TQELDBTableLabel& XMZJTableLabel(uint32_t tableID) {
    const platform::TQELDBTableLabel* label = platform::TableLabelOfID(tableID);
    if (!label) platform::RaiseMsgToUI("请加载项目资金服务");
    return *label;
}

bool IsAmountType(platform::TQELDataType type) {
    return type == platform::dtFloat || type == platform::dtCurrency;
}

const char* const kProjectCodeColumn = "StdCode";
const char* const kProjectNameColumn = "StdName";
const char* const kProjectPathColumn = "PrntCode";
const char* const kBankRollProjectColumn = "ProjectID";
const char* const kBankRollNameColumn = "ProjectName";
constexpr int16_t kRowIDColumn = 1;

// The text of a named column; raises EQELException when the table lacks it.
std::string TextOf(const platform::TQELCacheItem& row, const char* name) {
    const int column = row.IndexOfName(name);
    if (column < 0)
        throw EQELException(platform::Format("表 %s 没有字段 %s。", {row.TableLabel().TableName(), name}));
    // A null reads as empty text, so callers cannot tell the two apart.
    return row.IsNull(column) ? std::string() : row.GetValue(column).AsString();
}

}  // namespace

// Slot n of the result belongs to the TXMZJInitAmount of value n. For JJ_BankRoll, XM_NCYE fills
// slot 0 and XM_YE slot 5; the scan ends there and does not reach XM_Other.
std::array<int, XMZJInitAmountCount> BankRollAmountColumns(const platform::TQELTableLabel& label) {
    std::array<int, XMZJInitAmountCount> positions{};
    int found = 0;
    for (const platform::TQELDBColumnLabel& column : label.GetColumns()) {
        if (!IsAmountType(column.DataType())) continue;
        positions[size_t(found++)] = column.Index();
        // Returning at the sixth match also keeps found within the bounds of the array.
        if (found == XMZJInitAmountCount) return positions;
    }
    throw EQELException(platform::Format("表 %s 只有 %d 个金额字段，项目资金初始需要 %d 个。",
                                         {label.TableName(), found, XMZJInitAmountCount}));
}

// ---- TK8XMZJInitPjt ------------------------------------------------------------

TK8XMZJInitPjt::TK8XMZJInitPjt()
    : TK8CacheItem(XMZJTableLabel(tbl_JC_Project).Info()),
      bankRoll_(XMZJTableLabel(tbl_JJ_BankRoll).CreateEmptyCacheItem()) {}

TK8XMZJInitPjt::~TK8XMZJInitPjt() = default;

std::unique_ptr<platform::TQELBase> TK8XMZJInitPjt::NewInstance() const {
    return std::make_unique<TK8XMZJInitPjt>();
}

void TK8XMZJInitPjt::Assign(const platform::TQELBase& source) {
    TK8CacheItem::Assign(source);
    // A source that is not a project has no bank-roll row to give, so this project's own one stays
    // as it was.
    if (const auto* other = dynamic_cast<const TK8XMZJInitPjt*>(&source); other && other != this)
        bankRoll_->Assign(*other->bankRoll_);
}

// One routine serves both directions, so saving and loading share the same order; a changed order
// makes data from a side with the old order unreadable.
void TK8XMZJInitPjt::SaveOrLoad(platform::TQELArchive& archive) {
    TK8CacheItem::SaveOrLoad(archive);
    archive.Object(*bankRoll_);
}

TK8XMZJInitPjt* TK8XMZJInitPjt::FindProject(int32_t rwid) {
    // RwID() gives 0 for a missing identifier, so a search for 0 would match such a row; the job's
    // FindProject turns 0 away first.
    if (RwID() == rwid) return this;
    for (int i = 0; i < Count(); ++i)
        if (TK8XMZJInitPjt* found = GetItems(i).FindProject(rwid)) return found;
    return nullptr;
}

bool TK8XMZJInitPjt::CheckBlance(std::string& message) const {
    // A parent is judged by its children alone, so the amounts below are compared on leaves only.
    if (Count() > 0) {
        for (int i = 0; i < Count(); ++i)
            if (!GetItems(i).CheckBlance(message)) return false;
        return true;
    }
    const double opening = GetAmount(iaInitBalance) + GetAmount(iaInitRcv) - GetAmount(iaInitPay);
    const double cumulative = GetAmount(iaSumRcv) - GetAmount(iaSumPay);
    // Opening 100 + 50 - 30 = 120 passes against cumulative 200 - 80 = 120; against 200 - 90 = 110
    // it fails with a difference of 10.00.
    if (opening == cumulative) return true;
    // The line is appended with a leading break, so text the caller already has in message is
    // kept.
    message += "\r\n";
    message += platform::Format("项目[%s]的[年初余额+年初收款-年初付款<>累计收款-累计付款]， 差额：%.2n",
                                {BankRollProjectText(), opening - cumulative});
    return false;
}

// The collection of a top-level project is the job, which is no project, so the cast yields
// nullptr there.
TK8XMZJInitPjt* TK8XMZJInitPjt::ParentProject() const {
    return dynamic_cast<TK8XMZJInitPjt*>(Collection());
}

int32_t TK8XMZJInitPjt::RwID() const {
    const int column = IndexOfColumnID(kRowIDColumn);
    return column < 0 || IsNull(column) ? 0 : GetValue(column).AsInteger();
}

std::string TK8XMZJInitPjt::StdCode() const {
    return TextOf(*this, kProjectCodeColumn);
}

std::string TK8XMZJInitPjt::StdName() const {
    return TextOf(*this, kProjectNameColumn);
}

std::string TK8XMZJInitPjt::PrntCode() const {
    return TextOf(*this, kProjectPathColumn);
}

// The positions are worked out again from the table label on each call, which raises when the
// table has fewer than six amount columns. A null amount counts as 0.
double TK8XMZJInitPjt::GetAmount(TXMZJInitAmount amount) const {
    const int column = BankRollAmountColumns(bankRoll_->TableLabel())[amount];
    return bankRoll_->IsNull(column) ? 0.0 : bankRoll_->GetValue(column).AsDouble();
}

void TK8XMZJInitPjt::SetAmount(TXMZJInitAmount amount, double value) {
    const int column = BankRollAmountColumns(bankRoll_->TableLabel())[amount];
    bankRoll_->SetValue(column, platform::Variant(value));
}

std::string TK8XMZJInitPjt::BankRollProjectText() const {
    const int column = bankRoll_->IndexOfName(kBankRollNameColumn);
    // The column is tested first because TextOf raises for an absent one, while here absence only
    // means falling back to StdName.
    std::string text = column < 0 ? std::string() : TextOf(*bankRoll_, kBankRollNameColumn);
    return text.empty() ? StdName() : text;
}

// ---- TK8XMZJInitJob ------------------------------------------------------------

void TK8XMZJInitJob::DefineRecord(platform::IQELFilter& filter) {
    TQELJob::DefineRecord(filter);
    filter.DefineRecordData(Data);
}

TK8XMZJInitPjt* TK8XMZJInitJob::FindProject(int32_t rwid) const {
    if (rwid == 0) return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (TK8XMZJInitPjt* found = GetItems(i).FindProject(rwid)) return found;
    return nullptr;
}

// With 100 opening, 50 received and 30 paid, the current balance becomes 120. Parents are not
// updated.
void TK8XMZJInitJob::ChangeInitPjt(TK8XMZJInitPjt* project) {
    if (!project) return;
    project->SetAmount(iaCurBalance, project->GetAmount(iaInitBalance) + project->GetAmount(iaInitRcv) -
                                         project->GetAmount(iaInitPay));
}

bool TK8XMZJInitJob::CheckBlance(std::string& message) const {
    for (int i = 0; i < Count(); ++i)
        if (!GetItems(i).CheckBlance(message)) return false;
    return true;
}

// ---- TK8XMZJTreeBuilder -----------------------------------------------------------

void TK8XMZJTreeBuilder::BuildProjectTree(platform::TQELRecordSet* recordSet, const platform::TQELTableLabel* label) {
    if (!job_ || !recordSet || !label) return;
    const platform::TQELFieldsInfoCache fields = label->BuildFieldsInfoCache(*recordSet);
    for (recordSet->First(); !recordSet->Eof(); recordSet->Next()) {
        // The row is loaded before the job takes ownership, so a raise during loading frees the
        // object and leaves the tree untouched.
        auto loaded = std::make_unique<TK8XMZJInitPjt>();
        fields.LoadCacheItem(*recordSet, *loaded);
        auto& project = static_cast<TK8XMZJInitPjt&>(job_->Add(std::move(loaded)));
        // The new project is already in the job, so this search can return the project itself.
        TK8XMZJInitPjt* parent = job_->FindProject(ParsePrntID(project.PrntCode()));
        // A path naming the project itself as its parent leaves it at the top.
        if (parent && parent != &project) project.SetCollection(*parent);
        // Sorting comes last because it works on the collection the project finally belongs to.
        PjtsSameLvlSort(project);
    }
}

void TK8XMZJTreeBuilder::BuildProjectsMoney(platform::TQELRecordSet* recordSet,
                                            const platform::TQELTableLabel* label) {
    if (!job_ || !recordSet || !label) return;
    const platform::TQELFieldsInfoCache fields = label->BuildFieldsInfoCache(*recordSet);
    // The field is looked up once and read again for each row the cursor moves to.
    const platform::TQELRecordSetField projectID = recordSet->FieldByName(kBankRollProjectColumn);
    for (recordSet->First(); !recordSet->Eof(); recordSet->Next()) {
        if (TK8XMZJInitPjt* project = job_->FindProject(projectID.AsInteger()))
            fields.LoadCacheItem(*recordSet, project->BankRoll());
    }
}

// "|3|17|42|" is cut to "|3|17|42", then to "|3|17", and the text after the last bar gives 17.
// "5|12|" ends as "5", which has no bar left, so the result is 0.
int32_t TK8XMZJTreeBuilder::ParsePrntID(std::string_view path) {
    // Drops the last "|" with what follows it, twice.
    for (int i = 0; i < 2; ++i) {
        const size_t bar = path.rfind('|');
        path = bar == std::string_view::npos ? std::string_view() : path.substr(0, bar);
    }
    const size_t bar = path.rfind('|');
    if (bar == std::string_view::npos) return 0;
    return platform::StrToIntDef(std::string(path.substr(bar + 1)), 0);
}

// Inserting B after A, C, E exchanges it with E, then with C, and ends with A, B, C, E. This
// relies on the earlier siblings being in order already.
void TK8XMZJTreeBuilder::PjtsSameLvlSort(TK8XMZJInitPjt& project) {
    platform::TQELCollection* siblings = project.Collection();
    if (!siblings) return;
    const std::string code = project.StdCode();
    int at = siblings->IndexOf(&project);
    for (int i = at - 1; i >= 0; --i) {
        const auto* sibling = dynamic_cast<const TK8XMZJInitPjt*>(siblings->Items(i));
        if (!sibling || platform::CompareStr(code, sibling->StdCode()) >= 0) continue;
        // Exchange the two places.
        siblings->Move(at, i);
        // The first move pushed the sibling to i + 1; this one takes it to the project's old
        // place. For neighbours i + 1 equals at.
        siblings->Move(i + 1, at);
        at = i;
    }
}

// ---- TMoneyCtrlItemData ------------------------------------------------------------

TMoneyCtrl& TMoneyCtrlItemData::Ctrl(TMoneyCtrlType type) {
    // Going through as_const selects the const overload instead of calling this one again;
    // removing const is valid because the object itself is not const here.
    return const_cast<TMoneyCtrl&>(std::as_const(*this).Ctrl(type));
}

const TMoneyCtrl& TMoneyCtrlItemData::Ctrl(TMoneyCtrlType type) const {
    switch (type) {
        case mtYSLGS: return YSLGS;
        case mtHTLGS: return HTLGS;
        case mtFKLYS: return FKLYS;
    }
    // Reached by a number cast to the enumeration that matches none of its values.
    throw EQELException(platform::Format("金额控制类型 %d 无效。", {int(type)}));
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TK8XMZJInitData, TK8XMZJConfirmSPCData, TK8XMZJAuditSPCData, TK8XMZJGRTVchrSPCData,
                  TK8XMZJMoneyApplyJEPFData, TMoneyCtrl, TMoneyCtrlItemData);

}  // namespace projfund_jobs
