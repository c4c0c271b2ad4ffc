// The hooks the bill models of the unit share: the column-name answers to
// the card screens, the list of cards already on a bill, a bill opened on a
// card page.

#include <fmt/format.h>

#include "K8_Util_ASSERTModel_Bills.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// The current context's lookup comes first, and the free lookup answers when no context is
// current. The cast to unsigned would turn -1 into 4294967295, so AnswerColName refuses negative
// IDs before it calls this, and it checks the result for null.
const platform::TQELDBTableLabel* LabelOf(int32_t tableID) {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context ? context->TableLabelOfID(uint32_t(tableID)) : platform::TableLabelOfID(uint32_t(tableID));
}

// The column playing the role in a table: the card code is the column named
// AssetCode where the table has one, else the code column.
const platform::TQELDBColumnLabel* RoleColumn(const platform::TQELDBTableLabel& label, TNotifyType role) {
    switch (role) {
    case ntGetColNameRwID: return label.FindColumnLabel(platform::bcRwID);
    case ntGetColNameMstrID: return label.FindColumnLabel(platform::bcMstrID);
    case ntGetColNameBillCode: return label.FindColumnLabel(platform::bcCode);
    case ntGetColNameBillDate: return label.FindColumnLabel(platform::bcBillDate);
    case ntGetColNameAssetCode:
        for (const platform::TQELDBColumnLabel& c : label.GetColumns())
            if (std::string_view(c.Name()) == "AssetCode") return &c;
        return label.FindColumnLabel(platform::bcCode);
    default: return nullptr;
    }
}

// ShowKind is written before the column is known, so a false result can still have changed it;
// Text1 is written only on success.
bool Answer(TK8AssetTabsShowTypeFileter& msg, const platform::TQELDBTableLabel& label, TNotifyType role, uint8_t kind) {
    const platform::TQELDBColumnLabel* c = RoleColumn(label, role);
    msg.Show.ShowKind = kind;
    if (!c) return false;
    msg.Data.Text1 = c->Name();
    return true;
}

}  // namespace

bool AnswerColName(TK8AssetTabsShowTypeFileter& msg, TColNameKind kind) {
    const TNotifyType role = msg.Data.NotifyType;
    switch (kind) {
    case TColNameKind::CardBill:
    case TColNameKind::DetailCard: {
        // For the asset code with ShowInt1 = 10 and ShowInt2 = 11, CardBill looks in table 10 and
        // DetailCard in table 11; the master ID comes from table 11 in both.
        bool fromDetail = role == ntGetColNameMstrID || (kind == TColNameKind::DetailCard && role == ntGetColNameAssetCode);
        const int32_t id = fromDetail ? msg.Show.ShowInt2 : msg.Show.ShowInt1;
        // Zero goes on to the lookup for CardBill but is refused for DetailCard. A refusal here
        // leaves the message untouched.
        if (kind == TColNameKind::CardBill ? id < 0 : id <= 0) return false;
        const platform::TQELDBTableLabel* label = LabelOf(id);
        if (!label) return false;
        return Answer(msg, *label, role, fromDetail ? ltDetail : ltMaster);
    }
    case TColNameKind::TwoTable: {
        if (msg.Show.ShowInt1 <= 0) return false;
        const platform::TQELDBTableLabel* master = LabelOf(msg.Show.ShowInt1);
        if (!master) return false;
        bool answered = false;
        // Set ahead of the role tests, so the kind is ltMaster even when no branch answers, for
        // example for a detail role with ShowInt2 = 0.
        msg.Show.ShowKind = ltMaster;
        if (role == ntGetColNameRwID || role == ntGetColNameBillCode || role == ntGetColNameBillDate)
            answered = Answer(msg, *master, role, ltMaster);
        // The two groups of roles do not overlap, so this branch cannot overwrite an answer taken
        // from the master.
        if (msg.Show.ShowInt2 >= 1 && (role == ntGetColNameAssetCode || role == ntGetColNameMstrID))
            if (const platform::TQELDBTableLabel* detail = LabelOf(msg.Show.ShowInt2))
                answered = Answer(msg, *detail, role, ltDetail);
        return answered;
    }
    case TColNameKind::SingleTable: {
        if (msg.Show.ShowInt1 < 0) return false;
        const platform::TQELDBTableLabel* label = LabelOf(msg.Show.ShowInt1);
        if (!label) return false;
        msg.Show.ShowKind = ltMaster;
        // With one table there is no detail row that could point to a master, so this role gets no
        // name.
        if (role == ntGetColNameMstrID) return false;
        return Answer(msg, *label, role, ltMaster);
    }
    }
    return false;
}

void DefineColNameRequest(TASSERTBusinessModel& model, platform::TQELObjFilterDefiner& d, TColNameKind kind) {
    TASSERTBusinessModel* self = &model;
    // The handler keeps a plain pointer to the model, so the model must outlive the filter
    // definition.
    d.Define<TK8AssetTabsShowTypeFileter>([self, kind](platform::TQELFilterEvent& e, TK8AssetTabsShowTypeFileter& msg) {
        if (e.Mode != 4 || msg.Data.Sender == self) return;
        if (msg.Data.ModelID != self->ModelId()) return;
        // A request with the right model number counts as handled even when AnswerColName finds no
        // column; its result is not passed on.
        e.Handled = true;
        AnswerColName(msg, kind);
    });
}

std::string JoinDetailCardIDs(TASSERTBusinessModel& model, std::string_view column) {
    std::string ids;
    if (!model.HasDetail()) return ids;
    platform::TBizData& data = model.BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        auto f = data.DetailItem(i).FindField(column);
        if (!f.Item() || f.IsNull()) continue;
        const int32_t id = f.AsInteger();
        // Rows holding 12, null, 0, 12 and 7 give "12,12,7".
        if (id > 0) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    }
    return ids;
}

std::string NotInCardsCond(const std::string& ids) {
    // No IDs must give no condition at all, because "in ()" with an empty list is not standard
    // SQL.
    return ids.empty() ? std::string() : fmt::format(" and (not (RwID in ({})))", ids);
}

std::string NotInRowsCardsCond(TASSERTBusinessModel& model) {
    return NotInCardsCond(JoinDetailCardIDs(model, "CardID"));
}

bool TabRequestNamesCard(const TASSERTBusinessModel& model) {
    const auto& r = model.LastTabRequest().Data;
    return r.ModelID > 0 && r.TypeID > 0;
}

void OpenOnTabCard(TASSERTBusinessModel& model) {
    if (!TabRequestNamesCard(model)) return;
    model.FetchCards(true, fmt::format(" and RwID = {}", model.LastTabRequest().Data.CardID), false);
    model.RefreshDataObj(model.GetMasterCtrlColumnSets().TableID());
}

std::vector<platform::TK8CacheItem*> SelectedCards(TASSERTBusinessModel& model) {
    std::vector<platform::TK8CacheItem*> cards;
    // These are addresses of the filter's own items, not copies, so use them before the selection
    // is replaced.
    for (int i = 0; i < model.CardFilter().Count(); ++i) cards.push_back(&model.CardFilter().GetItems(i));
    return cards;
}

double FieldFloat(const platform::TQELCacheItem& row, std::string_view name) {
    // The cast only makes the lookup callable on a const row; the field is read and not written.
    auto f = const_cast<platform::TQELCacheItem&>(row).FindField(name);
    if (!f.Item() || f.IsNull()) return 0.0;
    // Text columns are parsed: "12.5" gives 12.5, and text that is no number gives 0.
    if (f.DataType() == platform::dtString) return platform::StrToFloatDef(f.AsString(), 0.0);
    return f.AsFloat();
}

}  // namespace assets_models
