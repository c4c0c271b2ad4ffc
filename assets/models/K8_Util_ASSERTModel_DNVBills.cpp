// The finance ministry's procedure bill models and their unit.

#include "K8_Util_ASSERTModel_DNVBills.h"

#include <fmt/format.h>

#include <algorithm>

#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/core/money.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tabledesc.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Without a bill head the result is an empty field whose Item() is null. Callers test Item() when
// a missing column must be told from a zero.
platform::TQELPrmtrObjFld HeadFieldByName(TASSERTBusinessModel& m, std::string_view name) {
    platform::TK8CacheItem* head = m.GetMasterCacheItem();
    return head ? head->FindField(name) : platform::TQELPrmtrObjFld();
}

// A missing field, a null and a stored 0 all read as 0 here.
int32_t IntOf(const platform::TQELPrmtrObjFld& f) { return f.Item() && !f.IsNull() ? f.AsInteger() : 0; }
std::string TextOf(const platform::TQELPrmtrObjFld& f) { return f.Item() && !f.IsNull() ? f.AsString() : std::string(); }

// The decimal text of an amount, as the standards compare them.
std::string AmountText(double v) { return fmt::format("{}", v); }

// Without a logged-in context the result is 0, and LoadStander then asks for the standards of unit
// 0.
int32_t LoginOrgID() {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context && context->IsLoggedIn() ? context->GetOrgRwID() : 0;
}

// Keeps the detail visitor's row and puts it back, also on failure.
class TKeepDetailRow {
public:
    // An index of -1 stands for a bill without details or without a current row, and is put back
    // like any other index.
    explicit TKeepDetailRow(TASSERTBusinessModel& m)
        : sets_(m.HasDetail() ? &m.GetDetailCtrlColumnSets() : nullptr), index_(sets_ ? sets_->CurrentIndex() : -1) {}
    ~TKeepDetailRow() {
        // The row count is tested again because rows may have gone since the index was taken.
        if (sets_ && index_ < sets_->RowCount()) sets_->SetIndexSilently(index_);
    }
    // Not copyable: a copy's destructor would set the row a second time, at a moment of its own.
    TKeepDetailRow(const TKeepDetailRow&) = delete;
    TKeepDetailRow& operator=(const TKeepDetailRow&) = delete;

private:
    // The order of these two members matters: index_ is initialised from sets_, and members are
    // initialised in the order of their declaration.
    platform::TK8CtrlColumnSets* sets_;
    int index_;
};

// A note on rows whose card could not be read (they took no part in a check).
std::string MissingCardsNote(const std::vector<std::string>& names) {
    std::string note;
    // Each line starts with its own line break, so the note can follow another text directly. A
    // caller that shows the note alone cuts the first two characters.
    for (const std::string& n : names) note += fmt::format("\r\n    资产[{}]的卡片无法读取，未参与检查。", n);
    return note;
}

}  // namespace

// ---- the standard list --------------------------------------------------------------------------

bool TAuditStandardList::Add(std::string key, std::unique_ptr<TAuditItem> item) {
    // The search gives the first entry not less than the key, which is both where a duplicate
    // would be and where a new entry keeps the list sorted. The order is that of text: "10" comes
    // before "9".
    auto at = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const auto& entry, const std::string& k) { return entry.first < k; });
    // The refused item is destroyed with the parameter, so the caller must not go on using a
    // pointer to it.
    if (at != items_.end() && at->first == key) return false;
    items_.emplace(at, std::move(key), std::move(item));
    return true;
}

// The binary search relies on the order kept by Add. The list still owns the returned item; the
// pointer survives further additions but not Clear, and so not the next LoadStander.
TAuditItem* TAuditStandardList::Find(const std::string& key) const {
    auto at = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const auto& entry, const std::string& k) { return entry.first < k; });
    return at != items_.end() && at->first == key ? at->second.get() : nullptr;
}

// ---- the managing model -----------------------------------------------------------------------------

std::string TASSERTMNGModel::StandardSql(int32_t orgID) {
    // A standard qualifies when its level is the unit's OrgLevelID and its cf_guid is listed in
    // yvam_cfgflowtrade for the unit's DanWFLID. The unit ID therefore goes in twice. The sort
    // table then gives one row for each catalogue entry the standard is set for. Both joins are
    // left joins, so a standard without an entry still comes back, with null catalogue columns.
    return fmt::format(
        " select distinct H.cf_Unitvalue, t_c.RwID, t_c.StdCode, t_c.StdName, t_c.PrntCode from yvam_cfgflow H  "
        "left join yvam_cfgflowsort t_sort on t_sort.cf_guid = H.cf_guid  left join JC_AssetCatalog t_c on "
        "t_c.RwID = t_sort.cfs_sort  where  ( \tH.cf_level = (select max(OrgLevelID) from sys_orgunit where "
        "rwid = {0}) and   H.cf_bstype= 3   and   H.cf_guid in (select cf_guid  from yvam_cfgflowtrade where "
        "cff_unittrade = (select max(DanWFLID) from sys_orgunit where rwid = {0}))  )",
        orgID);
}

void TASSERTMNGModel::LoadStander() {
    // Rebuilding the items also resets their totals and asset names, which the over-standard check
    // counts on. Pointers from an earlier FindAuditValue are dead after this line.
    standards_.Clear();
    auto rs = platform::CurrentUIContext().OpenRecordSet(StandardSql(LoginOrgID()));
    for (rs->First(); !rs->Eof(); rs->Next()) {
        auto item = std::make_unique<TAuditItem>();
        item->ItemCatalogID = rs->FieldByName("RwID").AsInteger();
        item->ItemCatalogCode = rs->FieldByName("StdCode").AsString();
        item->StandardValue = rs->FieldByName("cf_Unitvalue").AsFloat();
        item->ItemPrntCode = rs->FieldByName("PrntCode").AsString();
        item->ItemCatalogName = rs->FieldByName("StdName").AsString();
        // The key must be made before the call that moves the item away. When an entry comes back
        // more than once, the first row read stays.
        std::string key = std::to_string(item->ItemCatalogID);
        standards_.Add(std::move(key), std::move(item));
    }
}

// The entry's own standard wins. Otherwise its ancestors are searched from the nearest upwards,
// and nullptr means that none of them has a standard either. LoadStander must have run before.
TAuditItem* TASSERTMNGModel::FindAuditValue(int32_t catalogID) {
    if (TAuditItem* own = standards_.Find(std::to_string(catalogID))) return own;
    platform::TK8UIContext& context = platform::CurrentUIContext();
    auto rs = context.OpenRecordSet(fmt::format(" select PrntCode from JC_AssetCatalog where RwID = {}", catalogID));
    rs->First();
    if (rs->Eof()) return nullptr;
    // The stored path lists row IDs between bars. For example, "|1|12|123|" becomes ",1,12,123,"
    // and, without its first and last character, "1,12,123", ready for the IN list below.
    std::string path = rs->FieldByName("PrntCode").AsString();
    std::replace(path.begin(), path.end(), '|', ',');
    if (path.size() >= 2) path = path.substr(1, path.size() - 2);
    else path.clear();
    // Only row IDs reach the statement.
    if (path.empty() || path.find_first_not_of("0123456789,") != std::string::npos) return nullptr;
    // The entry itself is left out, as it was tried above. A parent's path is the beginning of its
    // child's path, so descending order puts "|1|12|" before "|1|" and the deepest ancestor comes
    // first.
    auto up = context.OpenRecordSet(fmt::format(
        " select RwID, StdCode from JC_AssetCatalog where RwID in ({0}) and RwID <> {1} order by PrntCode DESC", path,
        catalogID));
    for (up->First(); !up->Eof(); up->Next())
        if (TAuditItem* item = standards_.Find(std::to_string(up->FieldByName("RwID").AsInteger()))) return item;
    return nullptr;
}

// Both names are compared trimmed and in upper case, so "usedWay " finds "UsedWay". The first
// matching column is returned, or an empty field when there is none.
platform::TQELPrmtrObjFld TASSERTMNGModel::FindFieldInVist(platform::TQELCacheItem& visitor, std::string_view name) {
    const std::string wanted = platform::UpperCase(platform::Trim(std::string(name)));
    for (int i = 0; i < visitor.ColumnCount(); ++i) {
        platform::TQELPrmtrObjFld f(&visitor, i);
        if (platform::UpperCase(platform::Trim(f.FieldName())) == wanted) return f;
    }
    return {};
}

void TASSERTMNGModel::ApplyCardSort(bool cards) {
    auto sort = HeadFieldByName(*this, "CardSortID");
    // A bill without the column, or with one of the two free categories, gets no condition at all.
    if (!sort.Item()) return;
    const int32_t value = IntOf(sort);
    if (value == CardSortFree1 || value == CardSortFree2) return;
    // In this edition the category has to be chosen before anything is selected.
    if (TAssetEditions::Current().KVD && value <= 0) platform::RaiseMsgToUI(MsgChooseCardSort);
    // The same value is matched against different columns: category 12 gives " and BillTag = 12"
    // for cards and " and CardSortID = 12" for source bills.
    if (cards) CardFilter().Data.CondSQL += " and BillTag = " + std::to_string(value);
    else BillsFilter().Data.CondSQL += fmt::format(" and {0} = {1}", "CardSortID", value);
}

// The models override this method to decide whether the rule applies, and then call ApplyCardSort
// for the rule itself.
void TASSERTMNGModel::CheckCardSort(bool cards) { ApplyCardSort(cards); }

bool TASSERTMNGModel::ASSERTsSelectting() {
    // Emptied before the base call, so that whatever the base adds is kept. The category and the
    // confirmation are then appended to it.
    CardFilter().Data.CondSQL.clear();
    TASSERTBsnsModel_Base::ASSERTsSelectting();
    CheckCardSort(true);
    CardFilter().Data.CondSQL += std::string(" and ") + "ConfirmFlag" + " = 1 ";
    return true;
}

void TASSERTMNGModel::BillsSelecting() {
    TASSERTBsnsModel_Base::BillsSelecting();
    // The call is virtual, so the use and disposal bills bring in their own exceptions without
    // overriding this method.
    CheckCardSort(false);
    AddComfirFlagTailSql(BillsFilter().Data.CondSQL);
}

void TASSERTMNGModel::NewDtlItem(const platform::TQELCacheItem& source) {
    // Tested before the insert, so a skipped source leaves no row behind. The filter is asked just
    // when the configured source kind is 1.
    if (BillCfg().Data.SrcKind == 1 && SkipSourceRow(source)) return;
    if (!HasDetail() || !InsertItem(0, -1, 1)) return;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    // The index is kept because the same row may have to be deleted again at the end.
    const int at = details.RowCount() - 1;
    details.SetIndexSilently(at);
    platform::TK8CacheItem* row = details.CurrentItem();
    auto& src = const_cast<platform::TQELCacheItem&>(source);
    // The fixed copies apply to asset cards. Rows from another source table get their values from
    // the configured copies alone.
    if (src.TableLabel().TableID() == AssetCardTableID) {
        // Each pair names the target column first and the source column second. The first three
        // pairs differ in name, the rest are the same on both sides.
        static constexpr std::pair<const char*, const char*> kCopies[] = {
            {"CardID", "RwID"}, {"AssetCode", "BillCode"}, {"AssetName", "StdName"}, {"OrgnValue", "OrgnValue"},
            {"DPRCTTotal", "DPRCTTotal"}, {"UsedwayBDID", "UsedwayBDID"}, {"UsedwayBDCode", "UsedwayBDCode"},
            {"UsedwayBDName", "UsedwayBDName"}, {"UsedStateBDID", "UsedStateBDID"},
            {"UsedStateBDCode", "UsedStateBDCode"}, {"UsedStateBDName", "UsedStateBDName"}, {"BMID", "BMID"},
            {"BMCode", "BMCode"}, {"BMName", "BMName"}, {"AssetUser", "AssetUser"}, {"UseState", "UseState"},
            {"UseStateName", "UseStateName"}, {"UsedWay", "UsedWay"}, {"UsedWayName", "UsedWayName"},
        };
        for (const auto& [to, from] : kCopies) {
            auto t = row->FindField(to);
            auto f = src.FindField(from);
            // A pair is passed over when either side lacks the column, so one list serves bills
            // with different layouts.
            if (!t.Item() || !f.Item()) continue;
            // A null stays a null in the target and does not turn into 0 or an empty text. Text
            // columns take the source's text form, so a source of another type is converted.
            if (f.IsNull()) t.Clear();
            else if (t.DataType() == platform::dtString) t.SetAsString(f.AsString());
            else t.SetAsVariant(f.AsVariant());
        }
    }
    // When the configured copies report failure, the new row is taken back. With three rows
    // before, it sits at index 3; after the deletion index 2 becomes current. If no row is left,
    // the index is not touched.
    if (!BillCfgFillCacheItems(*row, source)) {
        DeleteItem(0, at, 1);
        if (details.RowCount() > 0) details.SetIndexSilently(details.RowCount() - 1);
    }
}

bool TASSERTMNGModel::CheckSingleStandard(const std::function<int32_t(platform::TK8CacheItem&)>& catalogOf,
                                          const char* nameColumn) {
    // Created before any return, so the user's current row is restored on each way out.
    TKeepDetailRow keep(*this);
    // Loaded once before the loop: a reload inside it would destroy the item that reference points
    // to.
    LoadStander();
    if (!HasDetail()) return true;
    platform::TBizData& data = BillDataObj();
    bool result = true, first = true;
    TAuditItem* reference = nullptr;
    std::string referenceName, text;
    std::vector<std::string> missing;
    for (int i = 0; i < data.DetailCount(); ++i) {
        platform::TK8CacheItem& row = data.DetailItem(i);
        const std::string name = TextOf(row.FindField(nameColumn));
        const int32_t catalog = catalogOf(row);
        // A negative entry is the callback's sign for an unreadable card. Such a row is named in
        // the message but cannot become the reference or fail the check.
        if (catalog < 0) {
            missing.push_back(name);
            continue;
        }
        TAuditItem* standard = FindAuditValue(catalog);
        // The first readable row is the reference, and later rows are compared with it, not with
        // each other.
        if (first) {
            first = false;
            reference = standard;
            referenceName = name;
            continue;
        }
        if (!standard || !reference) continue;
        // The amounts are compared, not the catalogue entries: two entries with 5000 each pass
        // together, while 5000 and 8000 produce a line naming both assets.
        if (AmountText(standard->StandardValue) != AmountText(reference->StandardValue)) {
            text = fmt::format("{0}\r\n    资产[{1}]与资产[{2}]标准不一致！", text, referenceName, name);
            result = false;
        }
    }
    // Unreadable cards alone bring up a hint but do not fail the check. In that case substr(2)
    // removes the note's leading line break.
    if (!result) platform::K8MsgHint(std::string(MsgManyStandards) + text + MissingCardsNote(missing));
    else if (!missing.empty()) platform::K8MsgHint(MissingCardsNote(missing).substr(2));
    return result;
}

bool TASSERTMNGModel::CheckIsSingleStand() {
    return CheckSingleStandard(
        [this](platform::TK8CacheItem& row) -> int32_t {
            // An unreadable card gives -1, while a readable card without a catalogue entry gives 0
            // and stays in the comparison.
            auto card = FindCard(IntOf(row.FindField("CardID")));
            if (!card) return -1;
            return IntOf(card->FindField("CatalogID"));
        },
        "ZiCMC");
}

bool TASSERTMNGModel::PutAuditAssetTypeID() {
    auto type = HeadFieldByName(*this, "AuditAssetTypeID");
    // A bill without these columns has nothing to fill in, and the save goes on.
    if (!type.Item() || !HasDetail() || !GetDetailCtrlColumnSets().FindColumnSet("CardID")) return true;
    // Zeroed before the lookup, so that a failed one does not leave the type of an earlier card in
    // the head.
    type.SetAsInteger(0);
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    if (details.RowCount() == 0) return true;
    // CurrentItem is used without a test below, so a row must be current; the first is taken when
    // none is. One row is enough because BeforeSave has checked by then that the rows do not
    // differ in standard.
    if (details.CurrentIndex() < 0) details.SetIndexSilently(0);
    const int32_t cardID = IntOf(details.CurrentItem()->FindField("CardID"));
    platform::Variant catalog = platform::CurrentUIContext().OpenValue(
        fmt::format(" select CatalogID from GD_AssetCard_H where RwID = {}", cardID));
    if (catalog.IsNull()) {
        // The bill is kept: the user corrects the row and saves again.
        platform::K8MsgHint(MsgNoStandardAmount);
        return false;
    }
    type.SetAsInteger(catalog.AsInteger());
    RefreshDataObj(GetMasterCtrlColumnSets().TableID());
    return true;
}

// ---- use ------------------------------------------------------------------------------------------------

void TASSERTDNVUseModel::CheckCardSort(bool cards) {
    // The free bill tag lifts the rule before the configuration is read.
    if (IntOf(HeadFieldByName(*this, "BillTag")) == UseBillTagFree) return;
    TK8AssetConfigCollection cfg;
    // Just a configuration that was read and has the switch off lifts the rule. If GetAssetCfg
    // returns false, the rule applies.
    if (GetAssetCfg(cfg) && !cfg.Data.ProcedureSwitch) return;
    ApplyCardSort(cards);
}

bool TASSERTDNVUseModel::SkipSourceRow(const platform::TQELCacheItem& source) {
    auto way = const_cast<platform::TQELCacheItem&>(source).FindField("WaiBSYXSID");
    auto head = HeadFieldByName(*this, "UsedwayBDID");
    // A row is skipped when both columns exist and differ: 3 on the source against 5 in the head.
    // If either column is missing, the row is kept. A null counts as 0, so it differs from 5 too.
    return way.Item() && head.Item() && IntOf(way) != IntOf(head);
}

// ---- disposal -----------------------------------------------------------------------------------------

void TASSERTDNVDisposeModel::CheckCardSort(bool cards) {
    // The category rule follows the same condition as the filing, so both are switched together.
    if (!MustExecAudit()) return;
    auto way = HeadFieldByName(*this, "ZiCCZFSID");
    if (way.Item() && IntOf(way) == DisposeWayFree) return;
    ApplyCardSort(cards);
}

bool TASSERTDNVDisposeModel::SkipSourceRow(const platform::TQELCacheItem& source) {
    auto way = const_cast<platform::TQELCacheItem&>(source).FindField("ChuZXSBM");
    auto head = HeadFieldByName(*this, "ZiCCZFSID");
    // As in the use model, but the source's disposal column is compared with the head's disposal
    // method.
    return way.Item() && head.Item() && IntOf(way) != IntOf(head);
}

bool TASSERTDNVDisposeModel::BeforeSave() {
    if (!TASSERTMNGModel::BeforeSave()) return false;
    // The check returns true when a standard is exceeded, hence the negation. It is not run when
    // the base has already refused the save.
    return !CheckIsOverStand();
}

void TASSERTDNVDisposeModel::AfterBillVlidtd() {
    TASSERTMNGModel::AfterBillVlidtd();
    if (MustExecAudit()) ExecAudit();
}

bool TASSERTDNVDisposeModel::CheckIsOverStand() {
    const int32_t kind = GetFormatID();
    if (kind == DisposeKindNoCheck1 || kind == DisposeKindNoCheck2) return false;
    TKeepDetailRow keep(*this);
    // Loading anew gives totals of zero, so saving a second time does not add the same cards
    // twice.
    LoadStander();
    std::vector<std::string> missing;
    if (HasDetail()) {
        platform::TBizData& data = BillDataObj();
        for (int i = 0; i < data.DetailCount(); ++i) {
            platform::TK8CacheItem& row = data.DetailItem(i);
            // Rows that carry a RefRwID are left out of the totals.
            if (IntOf(row.FindField("RefRwID")) > 0) continue;
            auto card = FindCard(IntOf(row.FindField("CardID")));
            if (!card) {
                std::string name = TextOf(row.FindField("AssetName"));
                if (name.empty()) name = TextOf(row.FindField("ZiCMC"));
                missing.push_back(name);
                continue;
            }
            // The total is kept on the standard that was found, which may belong to an ancestor.
            // Two cards of different entries below one standard thus add up: 3000 and 4000 give
            // 7000 against an amount of 5000, although each card alone is within it.
            TAuditItem* standard = FindAuditValue(IntOf(card->FindField("CatalogID")));
            if (!standard) continue;
            auto value = card->FindField("OrgnValue");
            // The sum goes through the money helper instead of plain double addition. A missing or
            // null value counts as 0.
            standard->OrgnValueTotal =
                platform::SumMoney({standard->OrgnValueTotal, value.Item() && !value.IsNull() ? value.AsFloat() : 0.0})
                    .ToDouble();
            const std::string name = TextOf(card->FindField("StdName"));
            standard->AssetNames += (standard->AssetNames.empty() ? "" : "、") + name;
        }
    }
    std::string text;
    // Standards that no card was added to have a total of 0 and are passed over. Each exceeded one
    // adds its own paragraph with the names collected above.
    for (int i = 0; i < StandardList().Count(); ++i) {
        const TAuditItem& s = StandardList().Item(i);
        if (s.OrgnValueTotal > 0 && !platform::WithinLimit(s.OrgnValueTotal, s.StandardValue))
            text = fmt::format("{0}\r\n【{1}】类资产原值合计超出审批标准金额，请填写资产处置审批单！资产如下：\r\n    {2}", text,
                               s.ItemCatalogName, s.AssetNames);
    }
    // Unreadable cards alone show a hint and do not block the save.
    if (!text.empty()) platform::K8MsgHint(text + MissingCardsNote(missing));
    else if (!missing.empty()) platform::K8MsgHint(MissingCardsNote(missing).substr(2));
    return !text.empty();
}

bool TASSERTDNVDisposeModel::MustExecAudit() {
    TK8AssetConfigCollection cfg;
    // A switch that is off decides at once. With it on, or without a readable configuration, the
    // edition flags decide.
    if (GetAssetCfg(cfg) && !cfg.Data.ProcedureSwitch) return false;
    const TAssetEditions ed = TAssetEditions::Current();
    return ed.KVD && !ed.RAHM;
}

void TASSERTDNVDisposeModel::ExecAudit() {
    TAuditProcFilter msg;
    platform::TK8CacheItem* head = GetMasterCacheItem();
    // Without a head the bill type is 0 and the row GUID below is all zero.
    msg.AuditData.BillType = head ? IntOf(head->FindFieldByColumnID(platform::bcBillTag)) : 0;
    auto guid = head ? head->FindFieldByColumnID(platform::bcRowGuid) : platform::TQELPrmtrObjFld();
    // The text is tested for emptiness before AsGUID, so an empty text gives the zero GUID and is
    // not converted.
    msg.AuditData.BillGUIDs = {guid.Item() && !guid.IsNull() && !guid.AsString().empty() ? guid.AsGUID()
                                                                                        : platform::TGUID{}};
    msg.AuditData.IsFiling = true;
    msg.ProcMode = 0;
    msg.Result = false;
    DoFilterObject(msg, 1);
}

// ---- income management and hand-in ------------------------------------------------------------------------

void TASSERTDNVIncomeMngModel::BillsSelecting() {
    // The managing model is not among this class's bases, so no category condition is added here.
    TASSERTBsnsModel_Base::BillsSelecting();
    AddComfirFlagTailSql(BillsFilter().Data.CondSQL);
}

void TASSERTDNVHandInIncomeModel::BillsSelecting() {
    // The same two steps as for income management, again without the category rule.
    TASSERTBsnsModel_Base::BillsSelecting();
    AddComfirFlagTailSql(BillsFilter().Data.CondSQL);
}

// ---- approval bills ---------------------------------------------------------------------------------------

void TASSERTDNVAuditModel::AfterActionDefined(platform::TActionCollectionItem& item) {
    // The base goes first, so that the visibility set below for the approval actions is the final
    // one.
    TASSERTMNGModel::AfterActionDefined(item);
    switch (item.ActionID) {
    case aaAuditSubmit:
    case aaAuditResult:
    case aaAuditPass:
    case aaAuditReject:
    case aaAuditExport:
    case aaRefile: item.Visible = true; break;
    default: break;
    }
}

bool TASSERTDNVAuditModel::BeforeSave() {
    // The steps stop at the first failure, so the head's asset type is written after the rows are
    // known to share a standard. The last two calls are virtual, and the purchase approval puts in
    // its own versions.
    return TASSERTMNGModel::BeforeSave() && CheckIsSingleStand() && PutAuditAssetTypeID();
}

void TASSERTDNVAuditModel::suggestVlidtd() { platform::K8MsgHint(MsgSubmitAfterSave); }

bool TASSERTPurDNVAuditModel::CheckIsSingleStand() {
    // The rows carry the planned catalogue entry themselves, so no card is read. A row without one
    // gives 0 and is not reported as unreadable.
    return CheckSingleStandard([](platform::TK8CacheItem& row) { return IntOf(row.FindField("NiGJZCLBID")); },
                               "NiGJZCMC");
}

bool TASSERTPurDNVAuditModel::PutAuditAssetTypeID() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    // Unlike the base version, this one does not look anything up and returns true on each path,
    // so it cannot stop a save.
    if (!head || !HasDetail()) return true;
    platform::TK8CtrlColumnSets& details = GetDetailCtrlColumnSets();
    platform::TK8CacheItem* row = details.CurrentItem();
    // The current row is preferred, and the first row is used when none is current.
    if (!row && details.RowCount() > 0) {
        details.SetIndexSilently(0);
        row = details.CurrentItem();
    }
    auto type = FindFieldInVist(*head, "AuditAssetTypeID");
    if (!row || !type.Item()) return true;
    auto planned = FindFieldInVist(*row, "NiGJZCLBID");
    if (planned.Item()) type.SetAsInteger(IntOf(planned));
    return true;
}

// ---- the unit -----------------------------------------------------------------------------------------------

TAssetModelUnit& AssetDNVBillsUnit() {
    // Built on the first call, so the unit is complete whenever it is asked for, even during
    // program start.
    static TAssetModelUnit unit = [] {
        TAssetModelUnit u("K8_Util_ASSERTModel_DNVBills");
        u.Pair<TASSERTDNVUseModel>()
            .Pair<TASSERTDNVDisposeModel>()
            .Pair<TASSERTDNVIncomeMngModel>()
            .Pair<TASSERTDNVHandInIncomeModel>()
            .Pair<TASSERTPurDNVAuditModel>()
            .Pair<TASSERTDNVUseAuditModel>()
            .Pair<TASSERTDNVDipAuditModel>();
        return u;
    }();
    return unit;
}

namespace {

// The object's constructor registers the models at program start and its destructor withdraws them
// at the end. The unit is completed inside this constructor and is therefore destroyed later than
// this object, so Finalize still finds it alive.
struct TDNVUnitLoad {
    TDNVUnitLoad() { AssetDNVBillsUnit().Initialize(); }
    ~TDNVUnitLoad() { AssetDNVBillsUnit().Finalize(); }
} const kDNVUnitLoad;

}  // namespace

}  // namespace assets_models
