// The split bill: the rows of the new cards with their codes, the division
// of every value of the source card, the balancing while single rows are
// edited, the checks before saving and confirming.

#include <fmt/format.h>

#include <cmath>

#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/core/money.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

// ---- THashMap -----------------------------------------------------------------------------------

void THashMap::Add(int32_t key, double value) {
    // Adds to the value already held for the key instead of replacing it. DoSPLITAssert relies on
    // this to total what the earlier rows received, by head column id. The list is searched from
    // the start, which suits the few columns of a bill.
    for (TKeyValue& p : pairs_)
        if (p.Key == key) {
            p.Value += value;
            return;
        }
    pairs_.push_back({key, value});
}

double THashMap::Get(int32_t key) const {
    for (const TKeyValue& p : pairs_)
        if (p.Key == key) return p.Value;
    // An unknown key counts as 0, so a split into one row, where nothing was added before, gives
    // that row the whole value.
    return 0;
}

// ---- split ----------------------------------------------------------------------------------------

namespace {

bool IsNumericType(uint8_t type) { return type == 3 || type == 4 || type == 5 || type == 7 || type == 8; }
// These types are a subset of the numeric ones above. DoSPLITAssert shares them out in whole
// numbers, and WriteNumber rounds for them.
bool IsIntegerType(uint8_t type) { return type >= 3 && type <= 5; }

void WriteNumber(platform::TQELPrmtrObjFld f, double value) {
    // llround takes halves away from zero: 2.5 is stored as 3 and -2.5 as -3. Other columns
    // receive the value as it is.
    if (IsIntegerType(f.DataType())) f.SetAsInteger(int32_t(std::llround(value)));
    else f.SetAsFloat(value);
}

}  // namespace

// Type and quantity are read from the head on each call, so a change there takes effect at once.
// The head row must exist, since it is dereferenced without a check.
int32_t TASSERTBsnsModel_SPLIT::SPLITType() { return int32_t(FieldFloat(*GetMasterCacheItem(), "SplitType")); }
int32_t TASSERTBsnsModel_SPLIT::SPLITQTY() { return int32_t(FieldFloat(*GetMasterCacheItem(), "SplitQTY")); }
// The share of one row, 0.25 for four rows. A quantity of 0 gives 0 instead of a division by zero.
double TASSERTBsnsModel_SPLIT::SPLTYRate() { return SPLITQTY() != 0 ? 1.0 / SPLITQTY() : 0.0; }

// The figure that drives the split for one row: the original value when splitting by value, the
// quantity otherwise. GetOrgnSPLITValue reads the same field from the head, so the two can be
// compared.
double TASSERTBsnsModel_SPLIT::GetSPLITValue(int row) {
    const platform::TK8CacheItem& r = BillDataObj().DetailItem(row);
    return FieldFloat(r, SPLITType() == SplitByValue ? "OrgnValue" : "QTY");
}

double TASSERTBsnsModel_SPLIT::GetOrgnSPLITValue() {
    return FieldFloat(*GetMasterCacheItem(), SPLITType() == SplitByValue ? "OrgnValue" : "QTY");
}

// The row number counts from 1. Rows before the last get the rate times the head value, and the
// last gets what the others leave over, so a rounding difference ends up there instead of being
// lost. For 1000 in four rows the share is 250, and the last row takes 1000 less three such
// shares.
double TASSERTBsnsModel_SPLIT::GetSPLITItemValue(int16_t column, int number) {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    auto f = head->FindFieldByColumnID(column);
    if (!f.Item()) return 0;
    const double value = f.IsNull() ? 0.0 : f.AsFloat();
    // When splitting by value this column is not divided; each row gets the full figure of the
    // head.
    if (column == 37 && SPLITType() == SplitByValue) return R2(value);
    if (number < SPLITQTY()) return R2(SPLTYRate() * value);
    return R2(value - (SPLITQTY() - 1) * R2(SPLTYRate() * value));
}

void TASSERTBsnsModel_SPLIT::BuildSplitCardCode(const platform::TK8CacheItem& card, int index, std::string& code) {
    auto& c = const_cast<platform::TK8CacheItem&>(card);
    // The code is made by a temporary card model of the source card's own bill type, which is
    // released when this method returns. The caller's code stays as it was if no card model
    // results.
    std::unique_ptr<platform::TBizModel> model =
        platform::GetBillware().CreateModelOfBill(c.FieldByName("BillTag").AsInteger(), 2, GetOwnerFrame());
    auto* cardModel = dynamic_cast<TASSERTBsnsModel_Card*>(model.get());
    if (!cardModel || !cardModel->GetMasterCacheItem()) return;
    cardModel->GetMasterCacheItem()->Assign(card);
    const TAssetEditions ed = TAssetEditions::Current();
    if (!(ed.VerCfgIsXZSY && !ed.RAHM)) {
        platform::ExecuteFormular(*cardModel, cardModel->GetMasterCtrlColumnSets().TableID(), 40, 0);
        const std::string ruled = cardModel->BuildBillCode();
        // An empty result from the code rules does not overwrite what the caller passed in.
        if (!ruled.empty()) code = ruled;
    } else {
        auto date = c.FindField("StartDate");
        // The year of the start date must be in CodeInfo before NewCardCode reads it: a card
        // started on 1 March 2015 gives 2015, one without a date gives 0. The index, counted from
        // 0, is passed along to tell the new rows apart.
        cardModel->CodeInfo().MiddleNo = date.Item() && !date.IsNull() ? platform::YearOf(date.AsDateTime()) : 0;
        int32_t pipe = 0;
        code = cardModel->NewCardCode(cardModel->CodeInfo(), pipe, index);
    }
}

// The columns to be shared out, used both when rows are created and when they are balanced. Hidden
// and key columns are left alone. The pointers refer to the bill's own column sets and must not be
// deleted.
std::vector<platform::TK8CtrlColumnSet*> TASSERTBsnsModel_SPLIT::NumericColumns() {
    std::vector<platform::TK8CtrlColumnSet*> columns;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    for (int i = 0; i < details.Count(); ++i) {
        platform::TK8CtrlColumnSet& cs = details.Items(i);
        if ((cs.Options() & platform::ccoHidden) || cs.ColumnLabel().HasFlag(platform::cfKey)) continue;
        if (IsNumericType(cs.ColumnLabel().DataType())) columns.push_back(&cs);
    }
    return columns;
}

void TASSERTBsnsModel_SPLIT::DoSPLITAssert() {
    // Must be matched by EndUpdate on both ways out, which is why the catch block calls it before
    // passing the exception on.
    BeginUpdate(2);
    try {
        // The old rows go first, whatever follows. While the type or the quantity is still 0, the
        // bill is left without rows.
        ResetDetailData();
        const int n = SPLITQTY();
        if (SPLITType() > 0 && n > 0) {
            platform::TK8CacheItem* head = GetMasterCacheItem();
            const platform::TQELDBTableLabel& headLabel = GetMasterCtrlColumnSets().TableLabel();
            source_.reset();
            THashMap sums;
            const TAssetEditions ed = TAssetEditions::Current();
            platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
            for (int k = 1; k <= n; ++k) {
                if (!InsertItem(0, -1, 1)) break;
                // Moves the cursor to the row just inserted, so that CurrentItem returns that one.
                details.SetIndexSilently(details.RowCount() - 1);
                platform::TK8CacheItem* row = details.CurrentItem();
                // The source card is looked up once, in the first round, and kept for the
                // remaining rows. The reset above makes sure it belongs to the card now named in
                // the head.
                if (!source_) source_ = FindCard(head->FieldByName("CardID").AsInteger());
                if (!source_ || !row) break;
                std::string code;
                BuildSplitCardCode(*source_, k - 1, code);
                row->FieldByName("AssetCode").SetAsString(code);
                // Keeps the last nine characters: ABC000000123 has twelve, so 000000123 is stored.
                // A shorter code is stored whole.
                if (ed.KVD) row->FieldByName("BillStdCode").SetAsString(code.size() > 9 ? code.substr(code.size() - 9) : code);
                row->FieldByName("AssetName").SetAsString(head->FieldByName("AssetName").AsString());
                for (platform::TK8CtrlColumnSet* cs : NumericColumns()) {
                    // Row and head columns are paired by field name, because their column ids may
                    // differ: hc belongs to the head, cs->ColumnID() to the row. A column unknown
                    // to the head stays untouched.
                    const platform::TQELDBColumnLabel* headColumn = headLabel.FindColumnLabelByName(cs->FieldName());
                    if (!headColumn) continue;
                    const int16_t hc = headColumn->ColumnID();
                    double value = 0;
                    if (hc == 37 || IsIntegerType(cs->ColumnLabel().DataType())) {
                        const double whole = FieldFloat(*head, headColumn->Name());
                        if (hc == 37 && SPLITType() == SplitByValue) {
                            value = std::trunc(whole);
                        } else if (k < n) {
                            // If the share of 10 in four rows comes to 2.5, the first three rows
                            // get 2 each and the last gets 10 - 6 = 4. The shares are recorded in
                            // sums so that the last row can complete the total.
                            value = std::nearbyint(GetSPLITItemValue(hc, k));  // halves to the even integer
                            sums.Add(hc, value);
                        } else {
                            value = std::trunc(whole) - std::trunc(sums.Get(hc));
                        }
                    } else {
                        value = GetSPLITItemValue(hc, k);
                    }
                    WriteNumber(row->FieldByColumnID(cs->ColumnID()), value);
                }
            }
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    // The loop leaves the cursor on the last row. AutoBalanceSPLITValues, which runs next when the
    // head has changed, starts from the current row, so it is put back on the first.
    if (BillDataObj().DetailCount() > 0) GetDetailCtrlColumnSets().SetIndexSilently(0);
    RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
}

int TASSERTBsnsModel_SPLIT::CurrentRow() { return GetDetailCtrlColumnSets().CurrentIndex(); }

// Sets a row's driving figure and derives its other amounts from it. For a head with quantity 10
// and original value 1000, a row quantity of 4 gives the ratio 0.4 and a value of 400. With last
// set, amounts are instead the head's figure less the rows above, so those rows must be filled in
// before.
void TASSERTBsnsModel_SPLIT::BalanceRow(int index, bool last, double value) {
    platform::TK8CacheItem& row = BillDataObj().DetailItem(index);
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    auto sumBefore = [this, index](const char* name) {
        platform::Currency sum;
        for (int i = 0; i < index; ++i) sum += platform::MoneyOf(FieldFloat(BillDataObj().DetailItem(i), name));
        return R2(sum.ToDouble());
    };
    double ratio = 0;
    const bool byValue = SPLITType() == SplitByValue;
    if (byValue) {
        row.FieldByName("OrgnValue").SetAsFloat(value);
        const double whole = FieldFloat(head, "OrgnValue");
        // A head value of 0 gives the ratio 0, which avoids dividing by zero.
        ratio = whole != 0 ? value / whole : 0;
    } else {
        WriteNumber(row.FieldByName("QTY"), value);
        const double whole = FieldFloat(head, "QTY");
        ratio = whole != 0 ? value / whole : 0;
        const double orgn = FieldFloat(head, "OrgnValue");
        row.FieldByName("OrgnValue").SetAsFloat(last ? R2(orgn - sumBefore("OrgnValue")) : R2(orgn * ratio));
    }
    const platform::TQELDBTableLabel& headLabel = GetMasterCtrlColumnSets().TableLabel();
    for (platform::TK8CtrlColumnSet* cs : NumericColumns()) {
        // When splitting by value this column does not follow the ratio, so the row keeps what it
        // holds.
        if (byValue && cs->ColumnID() == 35) continue;
        const platform::TQELDBColumnLabel* headColumn = headLabel.FindColumnLabelByName(cs->FieldName());
        if (!headColumn) continue;
        const double whole = FieldFloat(head, headColumn->Name());
        WriteNumber(row.FieldByColumnID(cs->ColumnID()), last ? R2(whole - sumBefore(cs->FieldName())) : R2(whole * ratio));
    }
}

void TASSERTBsnsModel_SPLIT::AutoBalanceSPLITValues() {
    if (SPLITType() < 1 || SPLITQTY() < 1) return;
    const int current = CurrentRow();
    const int count = BillDataObj().DetailCount();
    // Without a valid current row there is no edited value to balance the others against.
    if (current < 0 || current >= count) return;
    // the rows' values (or quantities) summed exactly, to see when they reach the card's
    platform::Currency sum = platform::MoneyOf(GetSPLITValue(current));
    const platform::Currency total = platform::MoneyOf(GetOrgnSPLITValue());
    // If the edited row alone reaches the card's total, nothing is left to share out and the other
    // rows stay as they are.
    if (sum >= total) return;
    BalanceRow(current, false, sum.ToDouble());
    bool passed = false, done = false;
    for (int i = 0; i < count; ++i) {
        if (i == current) {
            passed = true;
            continue;
        }
        if (done) {
            // Once the total has been reached, rows below the edited one get 0.
            BalanceRow(i, false, passed ? 0.0 : GetSPLITValue(i));
            continue;
        }
        const double v = GetSPLITValue(i);
        sum += platform::MoneyOf(v);
        BalanceRow(i, false, v);
        // The edited row is skipped in this loop, so when it is the bottom row, the one above it
        // is the last to be visited. That row must take the remainder even if the total has not
        // been reached.
        const bool lastRow = i == count - 1 || (i == count - 2 && current == count - 1);
        if (sum >= total || lastRow) {
            done = true;
            // The remainder goes to this row when it carries its name, else to the one before.
            const int target =
                !BillDataObj().DetailItem(i).FieldByName("AssetName").AsString().empty() || i == 0 ? i : i - 1;
            // The target's own value is taken out of the sum before the rest is worked out. With a
            // total of 100, an edited row of 50 and two rows of 30, the sum reaches 110, so the
            // last row gets 100 - (110 - 30) = 20.
            BalanceRow(target, true, (total - (sum - platform::MoneyOf(GetSPLITValue(target)))).ToDouble());
        }
    }
    RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
}

void TASSERTBsnsModel_SPLIT::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    TASSERTBusinessModel::CCSValueChangeEvent(table, cs);
    if (Reinited() || !GetMasterCacheItem()) return;
    // A change in either of these head columns builds the rows anew. In the rows, only the column
    // that drives the current kind of split starts a balancing, since the other amounts are
    // derived from it.
    const bool headChange =
        table == GetMasterCtrlColumnSets().TableID() && (cs.ColumnID() == 42 || cs.ColumnID() == 44);
    const bool rowChange = HasDetail() && table == GetDetailCtrlColumnSets().TableID() &&
                           ((cs.ColumnID() == 35 && SPLITType() == SplitByQuantity) ||
                            (cs.ColumnID() == 36 && SPLITType() == SplitByValue));
    if (!headChange && !rowChange) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    // Repainting is held back while many fields change, and must be enabled again on the exception
    // path too.
    details.DisableInvalidate();
    try {
        if (headChange) DoSPLITAssert();
        AutoBalanceSPLITValues();
    } catch (...) {
        details.EnableInvalidate();
        throw;
    }
    details.EnableInvalidate();
}

bool TASSERTBsnsModel_SPLIT::BeforeSave() {
    // A resource id of 0 means that no right is needed to save.
    if (DefineSaveResID() != 0 && !CheckRight(DefineSaveResID())) return false;
    platform::Currency orgnSum, qtySum;
    // Both totals are gathered in one pass. The original value must match for each kind of split,
    // the quantity only when splitting by quantity, and the first mismatch decides the message.
    for (int i = 0; i < BillDataObj().DetailCount(); ++i) {
        orgnSum += platform::MoneyOf(FieldFloat(BillDataObj().DetailItem(i), "OrgnValue"));
        qtySum += platform::MoneyOf(FieldFloat(BillDataObj().DetailItem(i), "QTY"));
    }
    const double orgn = orgnSum.ToDouble(), qty = qtySum.ToDouble();
    platform::TK8CacheItem& head = *GetMasterCacheItem();
    // Sums count as equal when their shortest texts are.
    if (platform::FloatToStr(orgn) != platform::FloatToStr(FieldFloat(head, "OrgnValue"))) {
        platform::K8MsgHint(MsgSplitValueSum);
        return false;
    }
    if (SPLITType() == SplitByQuantity && platform::FloatToStr(qty) != platform::FloatToStr(FieldFloat(head, "QTY"))) {
        platform::K8MsgHint(MsgSplitQTYSum);
        return false;
    }
    // The rows must also match the number entered in the head, for instance when inserting stopped
    // early in DoSPLITAssert.
    if (SPLITQTY() != BillDataObj().DetailCount()) {
        platform::K8MsgHint(MsgSplitRowCount);
        return false;
    }
    return true;
}

// True means that a confirmed split bill already holds one of these codes, so confirming has to be
// refused. The column compared is the one BeforeBillVlidtd requires to be filled.
bool TASSERTBsnsModel_SPLIT::CheckIsSave() {
    const char* column = TAssetEditions::Current().KVD ? "BillStdCode" : "AssetCode";
    std::string list;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i)
        list += (list.empty() ? "" : ",") + platform::QuotedStr(BillDataObj().DetailItem(i).FieldByName(column).AsString());
    // Without rows there is no list to query and the answer is true. BeforeBillVlidtd refuses an
    // empty bill before it gets this far.
    if (list.empty()) return true;
    platform::IQELRecordSet rs = platform::CurrentUIContext().OpenRecordSet(platform::Format(
        "select H.RwID from %0:s H left join %1:s I on H.RwID = I.MstrID  where H.ConfirmFlag = 1 and I.%2:s in (%3:s)",
        {GetMasterCtrlColumnSets().TableLabel().TableName(), GetDetailCtrlColumnSets().TableLabel().TableName(), column,
         list}));
    // A single matching row is enough, so only the end of the record set is tested.
    return !rs->Eof();
}

bool TASSERTBsnsModel_SPLIT::BeforeBillVlidtd() {
    const char* column = TAssetEditions::Current().KVD ? "BillStdCode" : "AssetCode";
    // A bill without rows is treated like one with a missing code. This test comes before
    // CheckIsSave, which needs the codes for its query.
    bool noCode = BillDataObj().DetailCount() == 0;
    for (int i = 0; i < BillDataObj().DetailCount(); ++i)
        if (BillDataObj().DetailItem(i).FieldByName(column).AsString().empty()) noCode = true;
    if (noCode) {
        platform::K8MsgHint(MsgSplitNoCode);
        return false;
    }
    if (CheckIsSave()) {
        platform::K8MsgHint(MsgSplitConfirmed);
        return false;
    }
    return true;
}

void TASSERTBsnsModel_SPLIT::AfterBillVlidtd() {
    TASSERTBusinessModel::AfterBillVlidtd();
    // Loads the bill again by its own id, so that the screen shows the row as it stands after
    // confirming.
    FindBill(GetMasterCacheItem()->FieldByName("RwID").AsInteger());
}

bool TASSERTBsnsModel_SPLIT::ASSERTsSelectting() {
    TASSERTBusinessModel::ASSERTsSelectting();
    // Drops cards picked earlier, since ASSERTsSelected takes whatever the filter holds as the new
    // choice.
    CardFilter().Clear();
    CardFilter().Data.Flag2 = false;
    return true;
}

void TASSERTBsnsModel_SPLIT::ASSERTsSelected() {
    TASSERTBusinessModel::ASSERTsSelected();
    if (CardFilter().Count() == 0) return;
    // A split has one source card, so only the first selected card is used. The rows are cleared
    // afterwards because they are built from the head.
    NewDtlItem(CardFilter().GetItems(0));
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    ResetDetailData();
}

void TASSERTBsnsModel_SPLIT::NewDtlItem(const platform::TQELCacheItem& source) {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    auto& card = const_cast<platform::TQELCacheItem&>(source);
    // Choosing the card that is already in the head changes nothing there, so the split type and
    // quantity entered for it are kept.
    if (!head || head->FieldByName("CardID").AsInteger() == card.FieldByName("RwID").AsInteger()) return;
    head->FieldByName("CardID").SetAsInteger(card.FieldByName("RwID").AsInteger());
    head->FieldByName("AssetCode").SetAsString(card.FieldByName("BillCode").AsString());
    head->FieldByName("AssetName").SetAsString(card.FieldByName("StdName").AsString());
    head->FieldByName("OrgnValue").SetAsFloat(FieldFloat(card, "OrgnValue"));
    head->FieldByName("RMValue").SetAsFloat(FieldFloat(card, "RMValue"));
    // The quantity is cut to a whole number: 2.7 becomes 2.
    head->FieldByName("QTY").SetAsInteger(int32_t(FieldFloat(card, "QTY")));
    head->FieldByName("DeValue").SetAsFloat(FieldFloat(card, "DeValue"));
    head->FieldByName("DPRCTTotal").SetAsFloat(FieldFloat(card, "DPRCTTotal"));
    head->FieldByName("CurrValue").SetAsFloat(FieldFloat(card, "CurrValue"));
    head->FieldByName("DPRCTValue").SetAsFloat(FieldFloat(card, "DPRCTValue"));
    // With type and quantity back at 0, DoSPLITAssert creates no rows until the user has chosen
    // both for the new card.
    head->FieldByName("SplitType").SetAsInteger(0);
    head->FieldByName("SplitTypeName").SetAsString("");
    head->FieldByName("SplitQTY").SetAsInteger(0);
    BillCfgFillCacheItems(*head, source);
}

void TASSERTBsnsModel_SPLIT::AfterAdd() {
    TASSERTBusinessModel::AfterAdd();
    OpenOnTabCard(*this);
}

void TASSERTBsnsModel_SPLIT::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    // Only an unset mode is replaced, and this happens before the base class handles the message
    // so that it already sees the new value.
    if (BillCfg().Data.SelMode == 0) BillCfg().Data.SelMode = 1;
    TASSERTBusinessModel::BeforePostBillCfgFilter(msg);
}

void TASSERTBsnsModel_SPLIT::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    // Deleting a single row would break the match between the row count and the head's quantity
    // that BeforeSave demands. Rows are removed by changing the quantity.
    if (item.ActionID == platform::baDeleteRow) item.Visible = false;
}

void TASSERTBsnsModel_SPLIT::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    DefineColNameRequest(*this, d, TColNameKind::CardBill);
}

}  // namespace assets_models
