/*
 * Compares asset values with general ledger values for a list of check items, each tied to an
 * account the user picks. InitFrame creates the check object, loads the stored accounts into it,
 * builds one row of controls per item and runs the comparison at once. Picking another account
 * reruns the comparison but changes only the object in memory; the accounts are stored when OK is
 * clicked. The item index links the controls, their handlers and the check object, so the order of
 * items must stay fixed while the frame lives.
 */
#include "K8_Frame_ASSERT_ChkBlnc.h"

#include <fmt/format.h>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/remote/sqlcallinfo.h"

namespace assets_client {

K8_REGISTER_FRAMES(TASSERTChkBlncFrame);

namespace {
constexpr uint32_t AccountTableID = 0x10205;

// Rounds by way of text with two decimals, so 12.3456 becomes "12.35" and then 12.35. A field that
// throws while being read or parsed counts as 0 instead of stopping the whole check.
template <class F>
double Rounded(const F& field) {
    try {
        return std::stod(fmt::format("{:.2f}", field.AsFloat()));
    } catch (const std::exception&) {
        return 0;
    }
}
// The account of an item; empty while none is chosen.
std::string KMText(const assets_jobs::TK8AssetChkBlncItem& item) { return item.Data.KMID > 0 ? item.FormatKM() : ""; }
}  // namespace

TASSERTChkBlncFrame::TASSERTChkBlncFrame() {
    KMGroup.SetCaption("对帐科目设置");
    ResultGroup.SetCaption("对帐结果");
    ResultMemo.ReadOnly = true;
    CancelButton.ModalResult = 2;
    OkButton.OnClick = [this](platform::TComponent&) {
        SaveDefKMSet();
        SetModalResult(1);
    };
}

void TASSERTChkBlncFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("固定资产对帐检查");
    chk_ = std::make_unique<assets_jobs::TK8AssetChkBlnc>();
    // Must come after chk_ is created, since it loads into it, and before CreateChkCtrls, which
    // copies the account texts into the edits.
    LoadDefKMSet();
    CreateChkCtrls();
    CheckBalance();
}

void TASSERTChkBlncFrame::LoadDefKMSet() {
    auto& store = platform::CurrentUIContext().GetAppOptInfoProvider();
    item_ = store.FindItem(int32_t(K8ClassID), ChkBlncKMKey);
    if (!item_) {
        // Creates the entry on first use so that SaveDefKMSet has an item to write to; there is
        // nothing to load yet.
        item_ = store.GetOrCreateItem(int32_t(K8ClassID), ChkBlncKMKey);
        return;
    }
    if (item_->HasObject()) item_->LoadObject(*chk_);
}

void TASSERTChkBlncFrame::SaveDefKMSet() {
    if (!item_) return;
    item_->SetObject(*chk_);
    platform::CurrentUIContext().GetAppOptInfoProvider().SaveItem(*item_);
}

void TASSERTChkBlncFrame::CreateChkCtrls() {
    for (int i = 0; i < chk_->Count(); ++i) {
        const auto& data = chk_->GetItems(i).Data;
        auto& label = KMGroup.Create<platform::TLabel>(fmt::format("lbKM{}", i));
        label.SetCaption(std::string(assets_jobs::ChkTypeNames[int(data.ChkType)]) + "科目");
        auto& edit = KMGroup.Create<platform::TEdit>(fmt::format("edKM{}", i));
        edit.ReadOnly = true;
        edit.Tag = i;
        edit.SetText(KMText(chk_->GetItems(i)));
        auto& button = KMGroup.Create<platform::TButton>(fmt::format("btKM{}", i));
        button.SetCaption(label.Caption() + "...");
        button.OnClick = [this, i](platform::TComponent&) { ButtonEditClick(i); };
        KMEdits.push_back(&edit);
        KMButtons.push_back(&button);
    }
}

void TASSERTChkBlncFrame::ButtonEditClick(int index) {
    auto& item = chk_->GetItems(index);
    platform::TBaseDataQuerySingleDataFilterAtom pick(AccountTableID);
    pick.Single.KeyValue = item.Data.KMCode;
    DoFilterObject(pick, 1);
    if (pick.ResultCode == platform::brConfirmed && pick.CacheItem()) {
        platform::TK8CacheItem& row = *pick.CacheItem();
        item.SetKMID(row.FieldByColumnID(1).AsInteger());
        item.Data.KMCode = row.FieldByColumnID(6).AsString();
        item.Data.KMName = row.FieldByColumnID(8).AsString();
        CheckBalance();
    }
    // Runs after a cancelled pick too, and then simply shows the unchanged account again.
    KMEdits[size_t(index)]->SetText(KMText(item));
}

void TASSERTChkBlncFrame::CheckBalance() {
    platform::TK8UIContext& ctx = platform::CurrentUIContext();
    // Clears the amounts of the last run, because items skipped below would otherwise keep them in
    // the report.
    chk_->ZeroValues();
    for (int i = 0; i < chk_->Count(); ++i) {
        auto& item = chk_->GetItems(i);
        if (item.Data.ChkType == assets_jobs::TChkType::ctNone || item.Data.KMID <= 0) continue;
        const std::string sql = item.BuildSQL(ctx.GetCurrYear(), ctx.GetCurrPeriod(), ctx.GetSqlType());
        if (sql.empty()) continue;
        platform::TK8SQLRSSmplCallInfo call;
        call.SQL = sql;
        call.NeedRecordSet = true;
        auto sets = platform::SimpleCall(call, 0, 0, {}, {0, 1, 3});
        if (sets.empty() || sets[0]->Eof()) continue;
        // The query of an item must return the asset value in its first column and the ledger
        // value in its second; just the first row is read.
        item.Data.AssetValue = Rounded(sets[0]->Fields(0));
        item.Data.GLValue = Rounded(sets[0]->Fields(1));
    }
    ResultMemo.SetText(chk_->ChkBlncHint());
}

}  // namespace assets_client
