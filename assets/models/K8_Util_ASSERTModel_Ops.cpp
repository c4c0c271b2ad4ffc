// The asset bill model base, its conversations: loading a bill, blank rows,
// deletion records, card fetching, confirmation, approval, the browse
// conditions, the formula function and the script wrapper.

#include <fmt/format.h>

#include <algorithm>

#include "K8_Util_ASSERTModel.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "platform/billdesign/billstore.h"
#include "platform/billdesign/exsqls.h"
#include "platform/data/platformtables.h"
#include "platform/local/billcheck.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/core/datetime.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"
#include "platform/sql/sqlcompat.h"
#include "platform/screens/gridview.h"
#include "platform/transfer/transatom.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Ends a refile whose save was refused (the save showed its messages).
struct TRefileStopped {};

// Gives null both when the bill has no head loaded and when the head lacks the field, so one
// pointer test at the caller covers both cases. Bills of differing tables can thus share the code
// below.
platform::TQELPrmtrObjFld* HeadField(TASSERTBusinessModel& m, std::string_view name) {
    return m.GetMasterCacheItem() ? m.GetMasterCtrlColumnSets().FindField(name) : nullptr;
}
platform::TQELPrmtrObjFld* HeadField(TASSERTBusinessModel& m, int16_t column) {
    return m.GetMasterCacheItem() ? m.GetMasterCtrlColumnSets().FindField(column) : nullptr;
}

// Returns 0 when there is no UI context or nobody is logged in. BuildOrgCondition reads that 0 as
// "no organisation" and adds no restriction.
int32_t LoginOrg() {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context && context->IsLoggedIn() ? context->GetOrgRwID() : 0;
}

// Goes on searching behind the inserted text, so a replacement that contains the searched text
// cannot loop. Replacing "a" by "aa" in "aba" gives "aaba" with the search resuming at 2, then
// "aabaa" with the search at the end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to, bool anyCase = false) {
    if (from.empty()) return;
    size_t pos = 0;
    for (;;) {
        size_t at = std::string::npos;
        if (anyCase) {
            // The lower-case copy serves for finding alone; the offset is applied to the original
            // text. It is made anew in each round because the replacement has changed the text,
            // and it relies on LowerCase keeping the byte positions.
            std::string lower = platform::LowerCase(text);
            at = lower.find(platform::LowerCase(std::string(from)), pos);
        } else {
            at = text.find(from, pos);
        }
        if (at == std::string::npos) return;
        text.replace(at, from.size(), to);
        pos = at + to.size();
    }
}

}  // namespace

// ---- identity of a pasted or copied bill ---------------------------------------------------

void TASSERTBusinessModel::ClearCopiedIdentity(platform::TK8CacheItem& head, bool clearAudit) {
    // Columns the head does not have are skipped, so the same list works for bill tables without
    // confirmation or audit columns.
    auto set = [&head](std::string_view name, const platform::Variant& v) {
        if (auto f = head.FindField(name); f.Item()) f.SetAsVariant(v);
    };
    set("RwID", platform::Variant(0));
    set("ConfirmFlag", platform::Variant(false));
    set("Confirmer", platform::Variant(std::string()));
    set("IsUsedAsChild", platform::Variant(false));
    // A paste keeps the audit columns as they came (AfterPaste passes false); a refiled bill must
    // start outside any audit, so CloneAuditBill passes true.
    if (clearAudit) {
        set("ShenPZTID", platform::Variant(0));
        set("ShenPZTCode", platform::Variant(std::string()));
        set("ShenPZTName", platform::Variant(std::string()));
        set("IsScrap", platform::Variant(false));
    }
    const std::string nullGuid = platform::GUIDToString(platform::TGUID{});
    if (auto f = head.FindField("BillGUID"); f.Item()) f.SetAsString(nullGuid);
    if (auto f = head.FindFieldByColumnID(platform::bcRowGuid); f.Item()) f.SetAsString(nullGuid);
    // The direct child rows lose their own row ID and the link to the old head. With the old IDs
    // they would still point at the rows of the bill they were copied from.
    for (int i = 0; i < head.Count(); ++i) {
        auto& row = head.ItemAs<platform::TK8CacheItem>(i);
        if (auto f = row.FindFieldByColumnID(platform::bcRwID); f.Item()) f.SetAsInteger(0);
        if (auto f = row.FindFieldByColumnID(platform::bcMstrID); f.Item()) f.SetAsInteger(0);
    }
}

void TASSERTBusinessModel::AfterPaste() {
    try {
        if (platform::TK8CacheItem* head = GetMasterCacheItem()) ClearCopiedIdentity(*head, false);
    } catch (const std::exception&) {
        // A paste leaves what it could not clear.
    }
}

// ---- helpers ---------------------------------------------------------------------------------

platform::TQELPrmtrObjFld* TASSERTBusinessModel::FindFieldByName(platform::TK8CtrlColumnSets& sets,
                                                                 std::string_view name) {
    return sets.CurrentItem() ? sets.FindField(name) : nullptr;
}

platform::TK8CtrlColumnSet* TASSERTBusinessModel::FindColumnSetByName(platform::TK8CtrlColumnSets& sets,
                                                                     std::string_view name) {
    return sets.FindColumnSet(name);
}

// The caller owns the returned empty row. An unknown table ID raises an error here, so the mistake
// does not travel on as a null row.
std::unique_ptr<platform::TK8CacheItem> TASSERTBusinessModel::NewVisiter(uint32_t tableID) {
    const platform::TQELDBTableLabel* label = platform::CurrentUIContext().TableLabelOfID(tableID);
    if (!label) throw platform::EQELException("没有找到表标签(TASSERTBusinessModel.NewVisiter)");
    return label->CreateEmptyCacheItem();
}

std::unique_ptr<platform::TBizModel> TASSERTBusinessModel::CreateModel(int32_t modelID) {
    return platform::GetBillware().CreateModelOfBill(modelID, 5, GetOwnerFrame());
}

// Removes all detail rows in one call, starting at row 0; a bill without details or without rows
// is left alone.
void TASSERTBusinessModel::ClearDtlRows() {
    if (HasDetail() && BillDataObj().DetailCount() > 0) DeleteItem(0, 0, BillDataObj().DetailCount());
}

// ---- add, delete, browse ---------------------------------------------------------------------

void TASSERTBusinessModel::AfterAdd() {
    platform::TAllFunctionBillBusinessModel::AfterAdd();
    if (HasDetail()) RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
    // A new bill belongs to the login organisation: the lists and the
    // cancellation of a confirmation go by it.
    if (platform::TQELPrmtrObjFld* org = HeadField(*this, int16_t(platform::bcOrgID));
        org && (org->IsNull() || org->AsInteger() == 0))
        if (platform::TK8UIContext* context = platform::FindCurrentUIContext(); context && context->GetOrgRwID() > 0)
            org->SetAsInteger(context->GetOrgRwID());
    platform::TQELPrmtrObjFld* period = HeadField(*this, "Period");
    platform::TQELPrmtrObjFld* date = HeadField(*this, int16_t(platform::bcBillDate));
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    if (period && date && context) {
        // A bill with no date yet takes the login date first, because the period is derived from
        // the date.
        if (date->IsNull()) date->SetAsDateTime(context->GetCurrLoginDate());
        // When the context gives no period for the date (0 or less), the calendar month stands in:
        // a date in May then yields period 5.
        int p = context->PeriodOfDate(date->AsDateTime());
        if (p <= 0) p = platform::MonthOf(date->AsDateTime());
        period->SetAsInteger(p);
        RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    }
    // The head's row ID is drawn by the bill store inside the save
    // transaction: an ID taken here would make the store update a row that
    // does not exist yet.
}

void TASSERTBusinessModel::CCSValueChangeEvent(uint32_t table, platform::TK8CtrlColumnSet& cs) {
    platform::TAllFunctionBillBusinessModel::CCSValueChangeEvent(table, cs);
    // Goes on for a change in the head table alone, and not while the model reports Reinited. The
    // next test narrows it to the bill date, the one column the period depends on.
    if (Reinited() || !GetMasterCacheItem() || table != GetMasterCtrlColumnSets().TableID()) return;
    if (cs.ColumnID() != platform::bcBillDate) return;
    platform::TQELPrmtrObjFld* period = HeadField(*this, "Period");
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    platform::TQELPrmtrObjFld* date = HeadField(*this, int16_t(platform::bcBillDate));
    if (!period || !context || !date || date->IsNull()) return;
    period->SetAsInteger(context->PeriodOfDate(date->AsDateTime()));
    // The period was written through its field and not through its column set, so the column set
    // has to be marked as changed separately.
    if (platform::TK8CtrlColumnSet* shown = GetMasterCtrlColumnSets().FindColumnSet("Period")) shown->Changed = true;
}

// Writes one record for the asset service, of one of two kinds: delFlag picks deletion or
// cancelled confirmation, and flag is the value stored in the matching field. The organisation
// travels in RowIntValue. A failure of the call reaches the caller.
void TASSERTBusinessModel::EditBillDelRec(const platform::TGUID& rowGUID, int32_t billType, int32_t orgID,
                                          uint32_t tableID, bool flag, bool delFlag) {
    TBillDelRecData rec;
    rec.RowGUID = rowGUID;
    rec.RowIntValue = orgID;
    rec.ModelID = billType;
    rec.TableID = static_cast<int32_t>(tableID);
    if (delFlag) {
        rec.ActType = brtDel;
        rec.DelFlag = flag;
    } else {
        rec.ActType = brtUnConfirm;
        rec.UnConfirmFlag = flag;
    }
    platform::SimpleCall(rec, 0, AssetServiceID);
}

// Has to run while the head still exists, because AfterDelete builds its record from these values.
// Clearing first ensures that a bill without a head does not report the facts of one deleted
// earlier.
void TASSERTBusinessModel::KeepDeletedHead() {
    deleted_ = {};
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    auto guid = head->FindFieldByColumnID(platform::bcRowGuid);
    auto tag = head->FindFieldByColumnID(platform::bcBillTag);
    auto org = head->FindFieldByColumnID(platform::bcOrgID);
    // An absent, null or empty GUID leaves the cleared value in place; the text is tested before
    // it is converted.
    if (guid.Item() && !guid.IsNull() && !guid.AsString().empty()) deleted_.RowGUID = guid.AsGUID();
    deleted_.BillType = tag.Item() ? tag.AsInteger() : 0;
    deleted_.OrgID = org.Item() ? org.AsInteger() : 0;
}

void TASSERTBusinessModel::AfterDelete(int32_t rowID) {
    platform::TAllFunctionBillBusinessModel::AfterDelete(rowID);
    // Observers are told of the deletion first, with this model as the sender; the deletion record
    // follows. If the notice raises an error, no record is written.
    TK8AssetTabsFilter notice;
    notice.Data.NotifyType = ntDelCard;
    notice.Data.CardID = rowID;
    notice.Data.Sender = this;
    DoFilterObject(notice, 5);
    // The head is gone from the view by now: its facts were kept before.
    EditBillDelRec(deleted_.RowGUID, deleted_.BillType, deleted_.OrgID, GetMasterCtrlColumnSets().TableID(), true,
                   true);
}

// Runs before the row goes, so its GUID and organisation can be read directly, with no need of the
// kept copy the head requires.
void TASSERTBusinessModel::BeforeDelRow(uint32_t table, int index) {
    platform::TAllFunctionBillBusinessModel::BeforeDelRow(table, index);
    platform::TK8CacheItem* row = nullptr;
    // The table decides whether the index means a detail or an assist row. For assist rows the row
    // count is tested before the column sets are asked for, so a bill without assist rows does not
    // reach them.
    if (HasDetail() && table == GetDetailCtrlColumnSets().TableID() && index >= 0 &&
        index < BillDataObj().DetailCount())
        row = &BillDataObj().DetailItem(index);
    else if (index >= 0 && index < BillDataObj().GetAssistCacheItems().Count() &&
             table == GetAssistCtrlColumnSets().TableID())
        row = &BillDataObj().GetAssistCacheItems().ItemAs<platform::TK8CacheItem>(index);
    if (!row) return;
    auto guid = row->FindFieldByColumnID(platform::bcRowGuid);
    // A row without a GUID cannot be named in a deletion record, so none is written.
    if (!guid.Item() || guid.IsNull() || guid.AsString().empty()) return;
    // The bill type comes from the head, as the row belongs to its bill, whereas the organisation
    // is the row's own, or 0 if the row has no such column.
    platform::TQELPrmtrObjFld* tag = HeadField(*this, int16_t(platform::bcBillTag));
    auto org = row->FindFieldByColumnID(platform::bcOrgID);
    EditBillDelRec(guid.AsGUID(), tag ? tag->AsInteger() : 0, org.Item() ? org.AsInteger() : 0, table, true, true);
}

// Narrows the base filter by the user's rights and by the organisation. The result goes out twice,
// as the return value and in filter; without a head both stay as the base method left them.
std::string TASSERTBusinessModel::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    std::string f = platform::TAllFunctionBillBusinessModel::GetBrowseBillFilter(alias, flag, filter);
    if (!GetMasterCacheItem()) return f;
    // A neutral first term lets the conditions below be joined with " and " without asking whether
    // they come first. An empty base filter with one condition C becomes " 1=1 and C".
    if (f.empty()) f = " 1=1";
    const std::string auth = BuildArthCondition(&GetMasterCtrlColumnSets().TableLabel(), alias);
    if (!auth.empty()) f += " and " + auth;
    const std::string org = BuildOrgCondition(alias);
    if (!org.empty()) f += " and " + org;
    filter = f;
    return f;
}

// ---- loading and blank rows -----------------------------------------------------------------

bool TASSERTBusinessModel::LoadBill(int32_t rowID) {
    // A row ID of 0 fails without a search. Callers pass 0 when the head has no row ID field; the
    // model then ends up idle and not browsing.
    const bool ok = rowID > 0 && FindBill(rowID);
    if (ok) {
        RefreshCtrlColumnSets();
        SetState(platform::bmsBrowsing);
        CleanOriginalData();
    } else {
        SetState(platform::bmsIdle);
    }
    return ok;
}

void TASSERTBusinessModel::DeleteBlankRows() {
    if (!HasDetail()) return;
    platform::TK8CtrlColumnSets& sets = GetDetailCtrlColumnSets();
    // Runs from the last row to the first, because deleting a row moves up those behind it: going
    // forward, the row after a deleted one would be skipped.
    for (int row = sets.RowCount() - 1; row >= 0; --row) {
        // The column sets show the text of the current row, so the index has to follow the loop
        // before DisplayText is read.
        sets.SetIndexSilently(row);
        bool blank = true;
        for (int k = 0; k < sets.Count() && blank; ++k) {
            platform::TK8CtrlColumnSet& cs = sets.Items(k);
            // Hidden columns do not count: a row whose only values are in hidden columns is taken
            // as blank and deleted, since the user sees nothing in it.
            if (cs.Options() & platform::ccoHidden) continue;
            std::string text = cs.DisplayText();
            // Spaces, tabs and line ends count as empty. Any other character keeps the row, even a
            // displayed 0.
            const auto b = text.find_first_not_of(" \t\r\n");
            if (b != std::string::npos) blank = false;
        }
        if (blank) DeleteItem(0, row);
    }
    // The loop has moved the current row and may have deleted it, so the index returns to the
    // first row, or to -1 when no row is left.
    sets.SetIndexSilently(sets.RowCount() > 0 ? 0 : -1);
}

// ---- conditions ------------------------------------------------------------------------------

void TASSERTBusinessModel::ReplaceConstStr(std::string& text) {
    // An organisation of 0 is inserted as the literal 0, so the SQL stays complete even without a
    // login.
    ReplaceAll(text, ":CurOrgUnitID", std::to_string(LoginOrg()));
    // String joining and dynamic execution are written differently on Oracle. "a :AddFlag b"
    // becomes "a || b" there and "a + b" elsewhere.
    const bool oracle = platform::CurrentUIContext().GetSqlType() == platform::stOracle;
    ReplaceAll(text, ":AddFlag", oracle ? "||" : "+");
    // This one marker is matched in any case, so ":EXEC" and ":Exec" are replaced too; the two
    // above must be spelled exactly.
    ReplaceAll(text, ":exec", oracle ? "execute immediate" : "execute", true);
}

void TASSERTBusinessModel::ReplaceTailSql(std::string& text) {
    // Done ahead of the parameter pass, so the marker is never looked up as a field of the bill.
    // The longer ":CurOrgUnitID" is not touched here, as the two names part right after ":CurOrg".
    ReplaceAll(text, ":CurOrgID", std::to_string(LoginOrg()));
    // The clause is parsed only if a colon is left and the bill has both a head and a detail part
    // to take values from. Otherwise the text goes straight on to the constant markers.
    if (GetMasterCacheItem() && HasDetail() && text.find(':') != std::string::npos) {
        // Bill parameters become literals of the head's and the current
        // detail row's values (texts quoted by the SQL layer).
        platform::TExClause clause(text);
        if (!clause.Params().empty()) {
            platform::TExStatement st =
                clause.ReplaceParam(GetMasterCacheItem(), GetDetailCtrlColumnSets().CurrentItem());
            text = st.DisplayText();
        }
    }
    ReplaceConstStr(text);
}

// The condition is not worked out here: it is sent as a question to the filter's handlers and read
// back from the message. An empty answer means the caller adds no restriction.
std::string TASSERTBusinessModel::BuildArthCondition(const platform::TQELTableLabel* label, const std::string& alias) {
    if (!label) return "";
    TAthrConditionFilter msg;
    msg.Data.TableLabel = label;
    msg.Data.Alias = alias;
    DoFilterObject(msg, 1);
    return msg.Data.Condition;
}

// Limits rows to the login organisation and the units below it. If its PrntCode is A01, units
// coded A01 and A0102 both match 'A01%'; with row IDs 12 and 15 and alias T the result is "
// T.column in (12,15)". Without a label the head's table is used.
std::string TASSERTBusinessModel::BuildOrgCondition(const std::string& alias, const platform::TQELTableLabel* label) {
    // The organisation-filtered mode's second form (units with a right of
    // the rights service) is not built: the code-prefix condition serves
    // every mode.
    if (!label && GetMasterCacheItem()) label = &GetMasterCtrlColumnSets().TableLabel();
    if (!label) return "";
    const int32_t org = LoginOrg();
    // In the table of organisation units the unit is the row itself, so its row ID is compared;
    // other tables carry the unit in their organisation column.
    const int16_t columnID = label->TableID() == platform::tbl_OrgUnit ? platform::bcRwID : platform::bcOrgID;
    const platform::TQELDBColumnLabel* column = static_cast<const platform::TQELDBTableLabel*>(label)->FindColumnLabel(columnID);
    // With no login organisation, or in a table without the column, there is nothing to filter by
    // and the condition stays empty.
    if (org == 0 || !column) return "";
    platform::TK8UIContext& context = platform::CurrentUIContext();
    platform::Variant prnt = context.OpenValue(fmt::format("select PrntCode from sys_orgunit where rwid = {}", org));
    std::string ids;
    if (!prnt.IsNull()) {
        platform::IQELRecordSet rs = context.OpenRecordSet(
            fmt::format("select rwid from sys_orgunit where PrntCode like {}",
                        platform::QuotedStr(prnt.AsString() + "%")));
        for (; !rs->Eof(); rs->Next()) ids += (ids.empty() ? "" : ",") + rs->Fields(0).AsString();
    }
    // Raises an error when no unit was found, also when the organisation has no PrntCode. An empty
    // list would give the invalid "in ()", and dropping the condition would show the rows of every
    // organisation.
    if (ids.empty()) throw platform::EQELException(MsgNoOrgList);
    return fmt::format(" {}{} in ({})", alias.empty() ? "" : alias + ".", column->Name(), ids);
}

// ---- card fetching ---------------------------------------------------------------------------

bool TASSERTBusinessModel::ASSERTsSelectting() {
    // Mode 1 means a single card and mode 2 several. Any other value leaves the filter's setting
    // as it is.
    if (billCfg_.Data.SelMode == 1 || billCfg_.Data.SelMode == 2) cardFilter_.Data.SingleSel = billCfg_.Data.SelMode == 1;
    return true;
}

// Builds the card condition in steps, sends it through cardFilter_ and then fills the bill from
// the cards found. With callerSelects the cards stay in cardFilter_ and the bill is not touched.
void TASSERTBusinessModel::FetchCards(bool silent, const std::string& cond, bool callerSelects) {
    const TAssetEditions ed = TAssetEditions::Current();
    billCfg_.Data.SrcKind = 0;
    auto& d = cardFilter_.Data;
    cardFilter_.Clear();
    d.Modal = !ed.VerCfgIsXZSY;
    d.ForCardEquipment = false;
    d.CondSQL = cond;
    d.NoUI = silent;
    d.ModelID = ModelId();
    d.CallerSelects = callerSelects;
    // Must follow Clear and precede the request, as it sets how many cards may be picked.
    ASSERTsSelectting();
    // Resolves the markers in the caller's condition. The configured tail is added further down
    // and may hold markers of its own, which is why the replacement runs a second time just before
    // the request.
    ReplaceTailSql(d.CondSQL);
    if (platform::TK8CtrlColumnSet* org = GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindColumnSet(int16_t(platform::bcOrgID)) : nullptr;
        org && ed.SupOrg)
        d.CondSQL += fmt::format(" and {} = {}", org->FieldName(), LoginOrg());
    d.CfgText = billCfg_.Data.CardSelText;
    d.NormalFilter = billCfg_.Data.CardSelFlag && ed.ZCGL;
    d.CondSQL += " " + billCfg_.GetTailSQL();
    // The label of the card table is passed explicitly, because cards are being filtered here;
    // without it the condition would be built for this bill's head table.
    const std::string orgCond = BuildOrgCondition("", &platform::TableLabelByID(AssetCardTableID));
    if (!orgCond.empty()) d.CondSQL += " and " + orgCond;
    ReplaceTailSql(d.CondSQL);
    DoFilterObject(cardFilter_, 1);
    if (!callerSelects) {
        // The bill is filled inside an update bracket. It has to be closed on an error as well,
        // before the error is passed on, or the model would stay in the update state.
        BeginUpdate(1u << 2);
        try {
            ASSERTsSelected();
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    }
}

// Looks up one card without a dialog and hands it to the caller, who owns it; null means row ID 0
// or no such card. It uses a message of its own, so the cards held in cardFilter_ stay as they
// are.
std::unique_ptr<platform::TK8CacheItem> TASSERTBusinessModel::FindCard(int32_t rowID) {
    if (rowID == 0) return nullptr;
    TASSERTFilter msg;
    msg.Data.ForCardEquipment = false;
    msg.Data.NoUI = true;
    msg.Data.Flag2 = false;
    msg.Data.CondSQL = fmt::format(" and RwID ={}", rowID);
    DoFilterObject(msg, 1);
    if (msg.Count() == 0) return nullptr;
    // Extract takes the card out of the message, so it outlives msg. The pointer is then rewrapped
    // under its real type, which relies on the card filter holding cache items.
    std::unique_ptr<platform::TQELBase> item = msg.Extract(0);
    return std::unique_ptr<platform::TK8CacheItem>(static_cast<platform::TK8CacheItem*>(item.release()));
}

void TASSERTBusinessModel::FillASSERTFilter() {
    std::vector<platform::TQELCacheItem*> rows;
    // These pointers are borrowed from cardFilter_, which keeps the cards; they must not be used
    // after the filter is cleared or refilled.
    for (int i = 0; i < cardFilter_.Count(); ++i) rows.push_back(&cardFilter_.GetItems(i));
    FillBillByFilter(AssetCardTableID, rows);
}

void TASSERTBusinessModel::DoCheckImport(const std::vector<std::vector<std::string>>& grid) {
    const std::string kept = cardFilter_.Data.CondSQL;
    std::string list;
    // Rows 0 and 1 lie above the data, the captions being in row 1, and the last row is not read:
    // a grid of six rows gives rows 2 to 4. The bound is written as r + 1 because size() - 1 would
    // wrap round on an empty grid.
    for (size_t r = 2; r + 1 < grid.size(); ++r) {
        // The code is in column 1, so a row with fewer than two cells has none to read.
        if (grid[r].size() < 2) continue;
        const std::string& code = grid[r][1];
        if (code.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        // Codes come from a file: quoted by the SQL layer.
        list += "," + platform::QuotedStr(code);
    }
    std::string cond;
    if (!list.empty()) {
        // Each code was added with a comma in front, so the first comma is dropped: ",'A1','A2'"
        // becomes "'A1','A2'".
        list.erase(0, 1);
        cond = (TAssetEditions::Current().KVD ? " and BillStdCode in (" : " and BillCode in (") + list + ")";
        cardFilter_.Data.CondSQL += cond;
        cardFilter_.Data.Flag2 = false;
        FetchCards(true, TAssetEditions::Current().RAHM ? cardFilter_.Data.CondSQL : "", false);
    }
    cardFilter_.Data.CondSQL = kept;
}

void TASSERTBusinessModel::CheckImport() {
    // The count sheet's grid: six columns, the captions in row 1; the
    // client's transfer fills it from the file the user picks.
    platform::TK8GridView grid;
    grid.SetColCount(6);
    grid.SetRowCount(2);
    const char* captions[] = {"资产编号", "资产名称", "部    门", "盘点标志", "备    注"};
    // Captions start at column 1 and column 0 stays empty. DoCheckImport relies on this place, as
    // it takes the card code from column 1.
    for (int c = 0; c < 5; ++c) grid.SetCells(c + 1, 1, captions[c]);
    // The import object works on this local grid and the atom points to the import object, so all
    // three must live until DoFilterObject returns.
    platform::sharedclient::TGridImport import(&grid, 1);
    platform::sharedclient::TTransDataFilterAtom atom;
    atom.Data.SourceClassID = CheckSheetTransKind;
    atom.Data.Kind = platform::sharedclient::tdkReceive;
    atom.GridObject = &import;
    DoFilterObject(atom, 0);
    std::vector<std::vector<std::string>> rows(size_t(grid.RowCount()), std::vector<std::string>(size_t(grid.ColCount())));
    // Cells takes the column first, while the copy is indexed by row first, as DoCheckImport
    // expects.
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c) rows[size_t(r)][size_t(c)] = grid.Cells(c, r);
    DoCheckImport(rows);
}

// Sends cardFilter_ once more, now asking for the equipment of one card without a dialog. The two
// flags stay set afterwards; FetchCards sets both anew before its own request.
void TASSERTBusinessModel::FetchCardEQPMTs(platform::TK8CacheItem& card) {
    cardFilter_.Data.ForCardEquipment = true;
    cardFilter_.Data.NoUI = true;
    // The card belongs to the caller and is only lent for the request. The pointer is therefore
    // taken back after an error as well as after success.
    cardFilter_.Card = &card;
    try {
        DoFilterObject(cardFilter_, 1);
    } catch (...) {
        cardFilter_.Card = nullptr;
        throw;
    }
    cardFilter_.Card = nullptr;
}

// Overwrites the model's head with the card's values, runs the formulas on it and confirms the
// bill. The value returned is that of ConfirmBill; the formula result goes to
// AfterCardFormulaCheck. A null model is an error, a missing card or head merely gives false.
bool TASSERTBusinessModel::CardFormulaCheck(TASSERTBusinessModel* model, const platform::TK8CacheItem* card) {
    if (!model) throw platform::EQELException("TASSERTBusinessModel.CardFormulaCheck(BM is Nil)");
    if (!card || !model->GetMasterCacheItem()) return false;
    model->GetMasterCacheItem()->Assign(*card);
    bool result = false;
    model->BeginUpdate(1u << 0);
    try {
        platform::ExecuteFormular(*model, model->GetMasterCtrlColumnSets().TableID(), 61, 0);
        result = platform::ExecuteFormular(*model, model->GetMasterCtrlColumnSets().TableID(), 13, 1);
    } catch (...) {
        model->EndUpdate();
        throw;
    }
    model->EndUpdate();
    AfterCardFormulaCheck(*model, result);
    return model->ConfirmBill();
}

// ---- source bills ----------------------------------------------------------------------------

void TASSERTBusinessModel::BillsSelecting() {
    auto& d = billsFilter_.Data;
    billsFilter_.Clear();
    // As with the cards, modes other than 1 and 2 leave the filter's own setting standing.
    if (billCfg_.Data.SelMode == 1) d.SingleSel = true;
    else if (billCfg_.Data.SelMode == 2) d.SingleSel = false;
    d.TableID = static_cast<int32_t>(billCfg_.Data.SrcTableID);
    platform::TK8CtrlColumnSet* org =
        GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindColumnSet(int16_t(platform::bcOrgID)) : nullptr;
    // A bill without an organisation column passes an empty column name on to the condition.
    d.CondSQL = BillsSelectingCondition(org ? org->FieldName() : "", LoginOrg(), "");
}

void TASSERTBusinessModel::FetchBill() {
    const TAssetEditions ed = TAssetEditions::Current();
    // Marks the source as bills, where FetchCards writes 0 for cards. In the four editions tested
    // here the kind is left as it was.
    if (!ed.WUF && !ed.KLOW && !ed.PERY && !ed.SIMU) billCfg_.Data.SrcKind = 1;
    BillsSelecting();
    auto& cond = billsFilter_.Data.CondSQL;
    const std::string tail = billCfg_.GetTailSQL();
    if (!tail.empty()) {
        // The tail is added with a blank between, or stands alone when there is no condition yet.
        // Markers are resolved only if there is a tail.
        cond = cond.empty() ? tail : cond + " " + tail;
        ReplaceTailSql(cond);
    }
    DoFilterObject(billsFilter_, 1);
    // The same bracket as in FetchCards: BillsSelected changes the bill in many steps, and
    // EndUpdate must run on both ways out.
    BeginUpdate(1u << 2);
    try {
        BillsSelected();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TASSERTBusinessModel::BillsSelected() {
    // Nothing picked means nothing changed: neither the rows nor the formulas are touched.
    if (billsFilter_.Count() == 0) return;
    std::vector<platform::TQELCacheItem*> rows;
    for (int i = 0; i < billsFilter_.Count(); ++i) rows.push_back(&billsFilter_.ItemAs<platform::TQELCacheItem>(i));
    // The rows handed over are borrowed from billsFilter_, which stays their owner.
    FillBillByFilter(billCfg_.Data.SrcTableID, rows);
    // Sub-rows of the source bills that pass the filter lines.
    if (HasDetail() && billCfg_.GetScrDtlTableID() > 0) {
        for (platform::TQELCacheItem* row : rows)
            for (int i = 0; i < row->Count(); ++i) {
                auto& sub = row->ItemAs<platform::TQELCacheItem>(i);
                if (billCfg_.CheckCacheItemByFilter(sub)) NewDtlItem(sub);
            }
        // One refresh after all sub-rows have been added, not one for each row.
        RefreshCtrlColumnSets(GetDetailCtrlColumnSets().TableID());
    }
    // The formulas come last so that they work on the filled head and rows, the head's before the
    // details'.
    platform::ExecuteFormular(*this, GetMasterCtrlColumnSets().TableID(), 10, 0);
    if (HasDetail()) platform::ExecuteFormular(*this, GetDetailCtrlColumnSets().TableID(), 10, 0);
}

// ---- configuration frame ---------------------------------------------------------------------

void TASSERTBusinessModel::BeforePostBillCfgFilter(platform::TK8BillCfgFilter& msg) {
    msg.DetailLabels.push_back(&platform::TableLabelByID(tbl_GD_AssetCard_H));
    msg.DetailLabels.push_back(&platform::TableLabelByID(tbl_GD_AssetCard_I));
    // The type and name of this bill are written after this call, so they hold whatever it
    // prepares. An empty name leaves the configured one in place.
    billCfg_.PrepareForFrame(platform::BillCfgOfAssets);
    billCfg_.Data.BizType = BizType();
    if (!GetName().empty()) billCfg_.Data.BillName = GetName();
}

void TASSERTBusinessModel::DoBillCfg() {
    // The configuration's SQL runs on every save: only with its right.
    if (!CheckRight(DefineBillCfgResID())) return;
    platform::TK8BillCfgFilter msg;
    BeforePostBillCfgFilter(msg);
    msg.MasterLabels.push_back(&GetMasterCtrlColumnSets().TableLabel());
    if (HasDetail()) msg.MasterLabels.push_back(&GetDetailCtrlColumnSets().TableLabel());
    // The frame works directly on the model's configuration through this pointer. It is stored
    // only when the frame ends with 1.
    msg.BillCfg = &billCfg_;
    if (platform::GetFrameMgr().ShowModalFrame(GetOwnerFrame(), FrameAssetBillCfg, &msg) == 1) {
        AfterPostBillCfgFilter(msg);
        SaveBillCfg();
    }
}

// ---- confirmation ----------------------------------------------------------------------------

namespace {

// A table ID of 0 tells the service that the bill has no such part.
void FillConfirmTables(TASSERTBusinessModel& m, TK8ASSERTConfirmSPCData& rec) {
    rec.MasterTableID = m.GetMasterCacheItem() ? int32_t(m.GetMasterCtrlColumnSets().TableID()) : 0;
    rec.DetailTableID = m.HasDetail() ? int32_t(m.GetDetailCtrlColumnSets().TableID()) : 0;
    rec.AssistTableID = m.BillDataObj().AssistLabel() ? int32_t(m.BillDataObj().AssistLabel()->TableID()) : 0;
}

// Runs the call with the progress display, closed in every case.
void RunConfirmCall(TK8ASSERTConfirmSPCData& rec, const char* begin, const char* step, const char* end) {
    platform::K8Progress(begin, platform::ppaBegin);
    try {
        platform::K8Progress(step, platform::ppaStep);
        platform::SimpleCall(rec, 0, AssetServiceID);
    } catch (...) {
        platform::K8Progress(end, platform::ppaClose);
        throw;
    }
    platform::K8Progress(end, platform::ppaClose);
}

}  // namespace

// The confirmation call names the bills by their row IDs alone: a bill
// another person changed or deleted since this one read it is refused
// first, as every bill's audit is, and nothing is confirmed.
bool TASSERTBusinessModel::UnchangedSinceRead(int32_t direction) {
    try {
        RefuseIfChangedSinceRead(direction);
        // Only a change by another person is turned into false; any other error goes up to the
        // caller. The message is logged here if HandleException does not deal with it.
        return true;
    } catch (const platform::EBillChangedByOther& e) {
        if (!HandleException(e)) MsgLog().LogMsg(3, e.what());
        return false;
    }
}

// Goes from the cheap refusals to the costly ones: state, right, the bill's own check, the user's
// answer, then the service. A false means nothing was marked as confirmed in the head.
bool TASSERTBusinessModel::DoVlidtd(bool flag) {
    (void)flag;
    platform::TQELPrmtrObjFld* confirmed = HeadField(*this, "ConfirmFlag");
    if (confirmed && confirmed->AsBoolean()) return false;
    if (!CheckRight(DefineConfirmResID(), MsgNoRightConfirm)) return false;
    if (!CheckBill()) return false;
    if (!platform::K8MsgAsk(MsgConfirmAsk, false)) return false;
    platform::TK8UIContext& context = platform::CurrentUIContext();
    TK8ASSERTConfirmSPCData rec;
    rec.ModelID = ModelId();
    platform::TQELPrmtrObjFld* id = HeadField(*this, int16_t(platform::bcRwID));
    rec.BillIDs = {id ? id->AsInteger() : 0};
    rec.UserName = context.GetCurrUser();
    // The bill is confirmed on the working date of the login, not the machine's.
    rec.ConfirmDate = context.GetCurrLoginDate();
    rec.UnConfirm = false;
    rec.SingleBill = true;
    rec.ConfirmText1 = billCfg_.Data.ConfirmText1;
    rec.ConfirmText2 = billCfg_.Data.ConfirmText2;
    rec.OrgID = LoginOrg();
    rec.BillCfgData = billCfg_.DataBlock(0);
    FillConfirmTables(*this, rec);
    // The hook runs before the check for foreign changes, so that this check is the last step
    // before the call and leaves the shortest gap.
    if (!BeforeBillVlidtd()) return false;
    if (!UnchangedSinceRead(0)) return false;
    RunConfirmCall(rec, "开始确认", "开始确认，该操作可能会花费比较长的时间...", "完成确认");
    // The service reports a refusal as text in the record, not as an error. The head's fields stay
    // untouched in that case.
    if (!rec.ResultMsg.empty()) {
        platform::K8MsgHint(rec.ResultMsg);
        return false;
    }
    // Reached only once the service has accepted. From here the head on screen is brought in line
    // with what was confirmed, by writing the flag, person and date into its fields.
    AcceptOwnChange();
    if (confirmed && !rec.UnConfirm) confirmed->SetAsBoolean(true);
    if (auto* f = HeadField(*this, "Confirmer")) f->SetAsString(rec.UserName);
    if (auto* f = HeadField(*this, "ConfirmDate")) f->SetAsDateTime(rec.ConfirmDate);
    // Comes after the fields are written, so that the values just confirmed count as the bill's
    // original state and not as edits.
    CleanOriginalData();
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    // The confirmation already stands at this point. An error in the follow-up is therefore shown
    // as a hint, and the result remains true.
    try {
        AfterBillVlidtd();
    } catch (const std::exception& e) {
        platform::K8MsgHint(std::string("确定完成！但是，操作中出现如下情况：\r\n") + e.what());
    }
    return true;
}

bool TASSERTBusinessModel::DoUnVlidtd() {
    platform::TQELPrmtrObjFld* confirmed = HeadField(*this, "ConfirmFlag");
    // A bill without the flag column cannot be unconfirmed, whereas DoVlidtd goes on without one.
    if (!confirmed || !confirmed->AsBoolean()) return false;
    // Only the organisation the bill belongs to may cancel its confirmation. This is why AfterAdd
    // fills in the organisation of a new bill.
    if (platform::TQELPrmtrObjFld* org = HeadField(*this, int16_t(platform::bcOrgID)); org && org->AsInteger() != LoginOrg()) {
        platform::K8MsgHint(MsgNoRight);
        return false;
    }
    if (!CheckRight(DefineConfirmResID(), MsgNoRightConfirm)) return false;
    if (!platform::K8MsgAsk(MsgUnConfirmAsk, false)) return false;
    TK8ASSERTConfirmSPCData rec;
    rec.ModelID = ModelId();
    platform::TQELPrmtrObjFld* id = HeadField(*this, int16_t(platform::bcRwID));
    rec.BillIDs = {id ? id->AsInteger() : 0};
    // The cancellation carries the bill's own date, not the login date a confirmation uses. An
    // empty bill date leaves the record's initial value.
    if (platform::TQELPrmtrObjFld* date = HeadField(*this, int16_t(platform::bcBillDate)); date && !date->IsNull())
        rec.ConfirmDate = date->AsDateTime();
    rec.UnConfirm = true;
    rec.SingleBill = true;
    rec.UnConfirmText1 = billCfg_.Data.UnConfirmText1;
    rec.UnConfirmText2 = billCfg_.Data.UnConfirmText2;
    rec.OrgID = LoginOrg();
    rec.BillCfgData = billCfg_.DataBlock(0);
    FillConfirmTables(*this, rec);
    if (!BeforeBillUnVlidtd()) return false;
    if (!UnchangedSinceRead(1)) return false;
    RunConfirmCall(rec, "开始反确认", "开始反确认，该操作可能会花费比较长的时间...", "完成反确认");
    if (!rec.ResultMsg.empty()) {
        platform::K8MsgHint(rec.ResultMsg);
        return false;
    }
    AcceptOwnChange();
    // Called while the flag still reads confirmed; the fields change after it.
    UnConfirmAccepted();
    confirmed->SetAsBoolean(!rec.UnConfirm);
    // The user name is not set before the call here, so this shows what the record holds once the
    // call is back.
    if (auto* f = HeadField(*this, "Confirmer")) f->SetAsString(rec.UserName);
    if (auto* f = HeadField(*this, "ConfirmDate")) f->SetAsDateTime(rec.ConfirmDate);
    CleanOriginalData();
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
    return true;
}

// ---- approval --------------------------------------------------------------------------------

bool TASSERTBusinessModel::GetBillAuditData(const std::vector<int>& states) {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return false;
    auto guid = head->FindFieldByColumnID(platform::bcRowGuid);
    if (!guid.Item() || guid.IsNull() || guid.AsString().empty()) return false;
    platform::TK8UIContext& context = platform::CurrentUIContext();
    // The GUID is bound in the form the GUID columns store.
    std::string sql = "select * from GD_BillAudit_H where BillGUID = ?";
    if (!states.empty()) {
        std::string part;
        for (int s : states) part += " or AuditState = " + std::to_string(s);
        // Dropping three characters removes the leading " or": for 2 and 3 the text is "
        // AuditState = 2 or AuditState = 3". The brackets keep the "or" from reaching past the
        // test on BillGUID.
        sql += " and (" + part.substr(3) + ")";
    }
    return !context.OpenRecordSet(sql, {platform::Variant(platform::GUIDToString(guid.AsGUID()))})->Eof();
}

void TASSERTBusinessModel::UpdateBillState(int state) {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    platform::TK8UIContext& context = platform::CurrentUIContext();
    auto guid = head->FindFieldByColumnID(platform::bcRowGuid);
    // Writes the state straight to the table, without the checks of a save. The inserted parts are
    // names from the code and the table label and an integer; the GUID is bound.
    context.ExecuteSQL(fmt::format("update {0} set {1} = {2} where G_id =?", GetMasterCtrlColumnSets().TableLabel().TableName(),
                                   "ShenPZTID", state),
                       {platform::Variant(platform::GUIDToString(guid.Item() ? guid.AsGUID() : platform::TGUID{}))});
    // The head takes the state only if JC_AuditState knows it; the stored row has been updated
    // either way.
    if (!context.OpenRecordSet(fmt::format("select StdCode, StdName from JC_AuditState where RwID = {}", state))->Eof())
        if (auto* f = HeadField(*this, "ShenPZTID")) f->SetAsInteger(state);
    RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
}

// Needs a loaded head. The message's handler decides on the submission, and Result is preset to
// false so that an unanswered message counts as not submitted.
bool TASSERTBusinessModel::SubmitAudit() {
    TAuditProcFilter msg;
    platform::TQELPrmtrObjFld* tag = HeadField(*this, int16_t(platform::bcBillTag));
    msg.AuditData.BillType = tag ? tag->AsInteger() : 0;
    auto guid = GetMasterCacheItem()->FindFieldByColumnID(platform::bcRowGuid);
    msg.AuditData.BillGUIDs = {guid.Item() && !guid.IsNull() ? guid.AsGUID() : platform::TGUID{}};
    msg.ProcMode = 0;
    msg.Result = false;
    DoFilterObject(msg, 1);
    if (msg.Result) {
        UpdateBillState(1);
        platform::TQELPrmtrObjFld* id = HeadField(*this, int16_t(platform::bcRwID));
        // Reads the bill again after the direct update, so the model shows the stored row.
        LoadBill(id ? id->AsInteger() : 0);
    }
    return msg.Result;
}

// A row in state 4 is enough by itself. Otherwise the result is fetched anew, or the one already
// stored is used, and the bill is reloaded before the result is shown. Like SubmitAudit it needs a
// loaded head.
bool TASSERTBusinessModel::GetAuditResult() {
    bool result = GetBillAuditData({4});
    if (!result) {
        // State 1 is fetched without asking. For state 2 or 3 a result exists already, so the user
        // chooses.
        bool ask = TAssetEditions::Current().FilterOrg || GetBillAuditData({1});
        // The two questions exclude each other: someone who declines for state 2 is not asked
        // again for state 3.
        if (!ask && GetBillAuditData({2})) ask = platform::K8MsgAsk("单据已经通过审批，是否需要重新获取结果？", false);
        else if (!ask && GetBillAuditData({3})) ask = platform::K8MsgAsk("单据被驳回，是否需要重新获取结果？", false);
        if (ask) {
            TAuditProcFilter msg;
            platform::TQELPrmtrObjFld* tag = HeadField(*this, int16_t(platform::bcBillTag));
            msg.AuditData.BillType = tag ? tag->AsInteger() : 0;
            auto guid = GetMasterCacheItem()->FindFieldByColumnID(platform::bcRowGuid);
            msg.AuditData.BillGUIDs = {guid.Item() && !guid.IsNull() ? guid.AsGUID() : platform::TGUID{}};
            msg.ProcMode = 1;
            msg.TableName = GetMasterCtrlColumnSets().TableLabel().TableName();
            DoFilterObject(msg, 1);
            result = msg.Result;
        } else {
            // Without a new fetch the stored result will do: for a bill in state 3 where the user
            // said no, this gives true and the old result is shown.
            result = GetBillAuditData({2, 3});
        }
    }
    if (!result) {
        platform::K8MsgHint(MsgNoAuditResult);
        return false;
    }
    platform::TQELPrmtrObjFld* id = HeadField(*this, int16_t(platform::bcRwID));
    LoadBill(id ? id->AsInteger() : 0);
    TK8AuditResultFilter shown;
    // The GUID is read from the head as it stands after LoadBill, not carried over from before.
    auto guid = GetMasterCacheItem()->FindFieldByColumnID(platform::bcRowGuid);
    shown.BillGUID = guid.Item() && !guid.IsNull() ? guid.AsGUID() : platform::TGUID{};
    platform::GetFrameMgr().ShowModalFrame(GetOwnerFrame(), FrameAuditResult, &shown);
    return true;
}

// Refiles a bill: copies the head, marks the old bill with state 4 and saves it, then adds a new
// bill and fills it from the copy. If the save is refused, no new bill is begun.
void TASSERTBusinessModel::CloneAuditBill() {
    platform::TNullBillLog nullLog;
    TMsgLogScope quiet(*this, &nullLog);
    // The copy is taken before the old bill is changed, as AddBill later replaces the head it
    // comes from.
    std::unique_ptr<platform::TK8CacheItem> clone = BillDataObj().CloneHead();
    copying_ = true;
    try {
        ClearCopiedIdentity(*clone, true);
        // The rejected bill is marked and stored (editing entered without the
        // modify checks, which an approval row would refuse).
        SetBillState(platform::bsEditing);
        // State 4 is the one GetAuditResult looks for first, so a refiled bill shows its result
        // without a new fetch.
        if (auto* f = HeadField(*this, "ShenPZTID")) f->SetAsInteger(4);
        if (!SaveBill()) throw TRefileStopped();
        BeginUpdate(1u << 1);
        try {
            AddBill();
            // The code of the new bill is put into the copy before the assignment; otherwise the
            // old bill's code would overwrite it.
            platform::TQELPrmtrObjFld* code = HeadField(*this, int16_t(platform::bcCode));
            const std::string newCode = code ? code->AsString() : "";
            if (auto f = clone->FindFieldByColumnID(platform::bcCode); f.Item()) f.SetAsString(newCode);
            AssignBillData(*clone);
            if (platform::IBillTracerRefresh* r = EventTracer().TracerRefresh()) r->RefreshTracer();
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
        // Runs after the update bracket is closed and with copying_ still set.
        platform::ExecuteFormular(*this, GetMasterCtrlColumnSets().TableID(), 42, 0);
        if (HasDetail()) platform::ExecuteFormular(*this, GetDetailCtrlColumnSets().TableID(), 42, 0);
    } catch (const TRefileStopped&) {
    } catch (...) {
        copying_ = false;
        throw;
    }
    // Reached after success and after a refused save alike; other errors reset the flag in their
    // own handler before they are passed on.
    copying_ = false;
    RefreshCtrlColumnSets();
}

// ---- formula function and script wrapper -----------------------------------------------------

void TAssertBillFunctions::InitFunctions() {
    AddFunction("function GD_AssertDPRCTValue(ACardNo: string): Double",
                [](platform::TBizModel& sender, const std::vector<platform::Variant>&, platform::Variant& result) {
                    // The value is worked out for the head of the bill running the formula. A bill
                    // without a head raises an error, so a missing card is not mistaken for a
                    // value of 0.
                    platform::TK8CacheItem* card = sender.GetMasterCacheItem();
                    if (!card) throw platform::EQELException("GD_AssertDPRCTValue：单据没有表头。");
                    TGDASSERTDPRCTor calculator;
                    result = platform::Variant(calculator.CaculateDPRCTValue(*card));
                });
}

void TK8ASSERTObjWrapper::DefineClass(platform::scriptpack::TScriptClass& cls) {
    // The base wrapper defines its methods first, so scripts keep them beside the two added here.
    TCustomObjectWrapper::DefineClass(cls);
    cls.AddMethod("function Confirm:Boolean");
    cls.AddMethod("function UnConfirm:Boolean");
}

void TK8ASSERTObjWrapper::CallMethod(const platform::scriptpack::TScriptInstance& instance, const std::type_info& cls,
                                     const std::string& name, const platform::scriptpack::TScriptArgs& args,
                                     platform::Variant& result) {
    (void)cls;
    (void)args;
    auto* model = instance.As<TASSERTBusinessModel>();
    // An instance that is not an asset bill gives an empty result and no error.
    if (!model) {
        result = platform::Variant();
        return;
    }
    // Names are compared in upper case, though the declarations use mixed case. Both calls run the
    // full dialogue, so a script also meets the right checks and the question to the user, and
    // gets false if either says no.
    if (name == "CONFIRM") result = platform::Variant(model->DoVlidtd(false));
    else if (name == "UNCONFIRM") result = platform::Variant(model->DoUnVlidtd());
    else result = platform::Variant();
}

}  // namespace assets_models
