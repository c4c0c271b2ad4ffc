// The actions of every asset bill: the table in its order of definition,
// the enabling rules, the edit modes, the change action and batch copy.

#include <fmt/format.h>

#include <cstdlib>

#include "K8_Util_ASSERTModel.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"

namespace assets_models {

using namespace assets_jobs;

// Lays out the toolbar of an asset bill, ties the actions to their enabling rules and run steps,
// and carries out the edit modes, the card change and batch copy. DefineActionData builds the
// table and AfterActionDefined corrects visibility. The handlers bound in BindAssetActions are
// called with mode 1 to set Enabled and with mode 2 to run. Their rules read the current head row
// and bill state through the small Action... helpers. The edit modes work by switching read-only
// options on columns, and MultiCopy repeats add, fill and save from one clone of the head.
void TASSERTBusinessModel::DefineActionData(platform::TActionItemDefiner& d) {
    const TAssetEditions ed = TAssetEditions::Current();
    // Hands back the address of the definer's own item, so Visible can still be read or changed
    // after the entry is in the table, as the row actions below do.
    auto add = [&](int id, const char* caption, int image, const char* shortcut, bool visible) {
        platform::TActionCollectionItem& item = d.AddItem(id, caption, image, shortcut, visible);
        return &item;
    };
    add(platform::baAdd, "新增", 45, "Ctrl+N", true);
    d.RegLiquidateActionData(1);
    add(platform::baModify, "修改", 42, "Ctrl+E", true);
    add(aaModifyContract, "修改合同", 42, "Ctrl+G", false);
    // ModifyPicture unlocks memo columns and locks the others, so the action is offered only when
    // the head has at least one memo column.
    bool hasPicture = false;
    for (int k = 0; k < GetMasterCtrlColumnSets().Count(); ++k)
        if (GetMasterCtrlColumnSets().Items(k).DataType() == platform::dtMemo) hasPicture = true;
    add(aaModifyPicture, "修改图片", 85, "Ctrl+ALT+R", hasPicture);
    add(aaModifyDetail, "修改表体", 44, "", false);
    add(platform::baSave, "保存", 13, "Ctrl+S", true);
    add(platform::baDelete, "删除", 33, "Ctrl+D", true);
    add(platform::baAttachments, "附件", 59, "", !ed.WUF);
    add(aaApprovalStart, "审批开始", 40, "", false);
    add(aaConfirm, "确认", 44, "Ctrl+Q", true);
    add(aaUnConfirm, "反确认", 44, "Ctrl+U", false);
    add(aaCard, "卡片", 44, "Ctrl+R", billCfg_.Data.ShowCard);
    add(aaSelBill, "单据", 44, "Ctrl+B", false);
    add(aaCheckExport, "传出", 40, "", true);
    add(aaCheckImport, "接收", 44, "Ctrl+I", true);
    add(aaCheckAnalysis, "盘点分析", 27, "", false);
    add(aaDeprInfo, "折旧信息", 49, "Ctrl+O", false);
    add(aaCardChange, "变动", 50, "Ctrl+H", false);
    add(aaExportCard, "卡片导出", 49, "Ctrl+Alt+E", false);
    add(aaAuditSubmit, "提交审批", 44, "", false);
    add(aaAuditResult, "获取结果", 44, "", false);
    add(aaRefile, "重新填报", 44, "", false);
    add(aaAuditPass, "审批通过", 44, "", false);
    add(aaAuditReject, "审批驳回", 44, "", false);
    add(aaAuditExport, "导出", 17, "", false);
    d.AddSeparator();
    add(aaMultiCopy, "批量", 67, "Ctrl+M", false);
    d.RegPrintActionData(2);
    d.AddSeparator();
    bool rowShown = false;
    // Bills without a detail table get neither the row actions nor the separator behind them.
    if (HasDetail()) {
        // A line is added by its caption as on every other bill; it shows
        // when 删行 does.
        platform::TActionCollectionItem* added = add(platform::baAddRow, "增行", 66, "", true);
        // Called here directly so that an override can hide the entry before its Visible is read a
        // few lines down.
        AfterActionDefined(*added);
        platform::TActionCollectionItem* row = add(platform::baDeleteRow, "删行", 61, "Ctrl+Alt+D", true);
        AfterActionDefined(*row);
        rowShown = row->Visible;
        // If an override hides only 删行, 增行 disappears with it and no separator is added. If it
        // hides only 增行, 删行 and the separator stay.
        added->Visible = added->Visible && rowShown;
        if (rowShown) d.AddSeparator();
    }
    add(platform::baFirst, "首张", 57, "Ctrl+F11", true);
    add(platform::baPrior, "上张", 56, "F11", true);
    add(platform::baNext, "下张", 58, "F12", true);
    add(platform::baLast, "末张", 55, "Ctrl+F12", true);
    add(platform::baLocate, "定位", 22, "Ctrl+F", true);
    add(platform::baRefresh, "刷新", 37, "F5", true);
    add(platform::baEntryNotes, "填报说明", 44, "F10", ed.VerCfgIsXZSY);
    add(aaBillCfg, "配置", 24, "Ctrl+ALT+F", false);
    d.AddSeparator();
    add(platform::baClose, "关闭", 21, "ESC", true);
}

// Ids not listed keep the visibility given in the table. The switch matches on ActionID, so an
// override that renumbers an item, as the configuration bill does with aaCard, must call this
// version first.
void TASSERTBusinessModel::AfterActionDefined(platform::TActionCollectionItem& item) {
    switch (item.ActionID) {
    case aaUnConfirm: item.Visible = false; break;
    case platform::baEntryNotes: item.Visible = TAssetEditions::Current().VerCfgIsXZSY; break;
    case aaCard: item.Visible = billCfg_.Data.ShowCard; break;
    default: break;
    }
}

// A head row must exist before its columns are asked for the id. A missing id column or an id of 0
// counts as not stored, and so does a stored bill that is being edited, because the state must be
// browsing.
bool TASSERTBusinessModel::ActionStored() {
    if (GetBillState() != platform::bsBrowsing || !GetMasterCacheItem()) return false;
    platform::TQELPrmtrObjFld* id = GetMasterCtrlColumnSets().FindField(int16_t(platform::bcRwID));
    return id && id->AsInteger() > 0;
}

// A false result has two meanings, and has tells them apart: with has true the bill is
// unconfirmed, with has false there is no head row or no ConfirmFlag column. Callers must look at
// has before they act on the result.
bool TASSERTBusinessModel::ActionConfirmed(bool& has) {
    platform::TQELPrmtrObjFld* flag = GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField("ConfirmFlag") : nullptr;
    has = flag != nullptr;
    return flag && flag->AsBoolean();
}

// Shared by the rules for picking cards, picking a bill and importing, and by the configuration
// bill's own card action.
bool TASSERTBusinessModel::ActionOpenForEntry() {
    const uint8_t s = GetBillState();
    return s == platform::bsNew || s == platform::bsEditing;
}

void TASSERTBusinessModel::BindAssetActions() {
    using Info = platform::TQELUIActionInfo;
    // Rules on the stored bill and its ConfirmFlag; without the column the
    // enabled state stays as it is.
    auto storedWith = [this](bool wantConfirmed) {
        // wantConfirmed is captured by value because the returned rule lives on in the bound
        // handler after storedWith has ended.
        return [this, wantConfirmed](platform::TBizModel&, Info& info, int mode, auto&& run) {
            if (mode == 1) {
                bool has = false;
                const bool confirmed = ActionConfirmed(has);
                // With storedWith(true), a browsed bill with id 12 and ConfirmFlag set is enabled.
                // The same bill in editing is disabled, because ActionStored is then false.
                if (has) info.Enabled = ActionStored() && confirmed == wantConfirmed;
            } else if (mode == 2) {
                run();
            }
        };
    };
    // Joins a rule with a run step in one handler. Both are copied in, since the local lambdas are
    // gone by the time the action is used. The rule decides whether run is called, so a new rule
    // must handle mode 2 itself or its action does nothing.
    auto bind = [this](int id, auto rule, auto run) {
        BindAction(id, [rule, run](platform::TBizModel& m, Info& info, int mode) mutable { rule(m, info, mode, run); });
    };
    auto always = [](platform::TBizModel&, Info& info, int mode, auto&& run) {
        if (mode == 1) info.Enabled = true;
        else if (mode == 2) run();
    };
    auto openForEntry = [this](platform::TBizModel&, Info& info, int mode, auto&& run) {
        if (mode == 1) info.Enabled = ActionOpenForEntry();
        else if (mode == 2) run();
    };
    // Leaves Enabled as it finds it, for actions whose state is not decided here.
    auto unchanged = [](platform::TBizModel&, Info&, int mode, auto&& run) {
        if (mode == 2) run();
    };
    // These three edits apply to a bill that is already confirmed; they open selected columns
    // without taking the confirmation back.
    bind(aaModifyContract, storedWith(true), [this] { ModifyContract(); });
    bind(aaModifyPicture, storedWith(true), [this] { ModifyPicture(); });
    bind(aaModifyDetail, storedWith(true), [this] { ModifyDetail(); });
    bind(aaApprovalStart, storedWith(false), [this] { ApprovalStart(); });
    bind(aaConfirm, storedWith(false), [this] { DoVlidtd(false); });
    bind(aaUnConfirm, storedWith(true), [this] { DoUnVlidtd(); });
    // The rule only looks at the bill state. CardsCanSelected is asked at run time and can still
    // stop the pick.
    bind(aaCard, openForEntry, [this] {
        if (CardsCanSelected()) FetchCards(false, "", false);
    });
    bind(aaSelBill, openForEntry, [this] {
        if (CardsCanSelected()) FetchBill();
    });
    bind(aaCheckExport, always, [this] { FetchCards(false, "", true); });
    bind(aaCheckImport, openForEntry, [this] { CheckImport(); });
    bind(aaCheckAnalysis, always, [this] { CheckAnalysis(); });
    bind(aaCardChange, storedWith(true), [this] { CardChange(); });
    bind(aaAuditExport, storedWith(false), [] {});
    bind(aaAuditPass, unchanged, [] {});
    bind(aaAuditReject, unchanged, [] {});
    bind(aaBillCfg, always, [this] { DoBillCfg(); });
    BindAction(aaAuditSubmit, [this](platform::TBizModel&, Info& info, int mode) {
        if (mode == 1) {
            bool has = false;
            const bool confirmed = ActionConfirmed(has);
            platform::TQELPrmtrObjFld* st = GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField("ShenPZTID") : nullptr;
            const int s = st ? st->AsInteger() : 0;
            // A bill without the ShenPZTID column counts as state 0 and may be submitted, while
            // states 1, 3 and 4 block it. A missing ConfirmFlag column also disables the action,
            // unlike storedWith, which then leaves Enabled alone.
            info.Enabled = has && !confirmed && ActionStored() && s != 1 && s != 3 && s != 4;
        } else if (mode == 2) {
            // The audit data is asked again when the action runs, so an enabled action can still
            // end in the hint instead of a second submission.
            if (GetBillAuditData({1, 2, 4})) platform::K8MsgHint(MsgAlreadySubmitted);
            else SubmitAudit();
        }
    });
    BindAction(aaAuditResult, [this](platform::TBizModel&, Info& info, int mode) {
        if (mode == 1) {
            platform::TQELPrmtrObjFld* id = GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField(int16_t(platform::bcRwID)) : nullptr;
            platform::TQELPrmtrObjFld* st = GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField("ShenPZTID") : nullptr;
            // Neither browsing nor an unconfirmed bill is required here: a positive id is enough
            // unless the state is 4. Without the state column the result can still be fetched.
            info.Enabled = id && id->AsInteger() > 0 && (!st || st->AsInteger() != 4);
        } else if (mode == 2) {
            GetAuditResult();
            RefreshCtrlColumnSets(GetMasterCtrlColumnSets().TableID());
        }
    });
    BindAction(aaRefile, [this](platform::TBizModel&, Info& info, int mode) {
        if (mode == 1) {
            platform::TQELPrmtrObjFld* st = GetMasterCacheItem() ? GetMasterCtrlColumnSets().FindField("ShenPZTID") : nullptr;
            info.Enabled = GetBillState() == platform::bsBrowsing && (!st || st->AsInteger() == 3);
        } else if (mode == 2) {
            CloneAuditBill();
        }
    });
    BindAction(aaMultiCopy, [this](platform::TBizModel&, Info& info, int mode) {
        if (mode == 1) {
            bool has = false;
            const bool confirmed = ActionConfirmed(has);
            info.Enabled = GetBillState() == platform::bsBrowsing && has && !confirmed;
        } else if (mode == 2) {
            // Pending edits are saved first because the copies are made from the current head. A
            // failed save cancels the whole action.
            if (DataIsChanged() && IsEditing() && !SaveBill()) return;
            std::string text;
            if (!platform::InputQuery("批量复制", "请输入同批卡片的总数量，包含当前已保存的卡片", text)) return;
            char* end = nullptr;
            const long n = std::strtol(text.c_str(), &end, 10);
            // Empty text or trailing characters give 0, so "3a" makes no copies, while "3" is
            // passed on as a total of three cards.
            MultiCopy(text.empty() || (end && *end) ? 0 : int(n));
        }
    });
}

// ---- edit modes ------------------------------------------------------------------------------

void TASSERTBusinessModel::SetColumnEditable(platform::TK8CtrlColumnSet& cs, bool editable) {
    // Invalidation of the owning set is held back while the options change; the two calls must
    // stay paired.
    cs.Owner().DisableInvalidate();
    uint32_t o = cs.Options();
    // Both flags are cleared or set together, and the column's other options are kept.
    if (editable) o &= ~uint32_t(platform::ccoReadOnly | platform::ccoPickList2);
    else o |= platform::ccoReadOnly | platform::ccoPickList2;
    cs.SetOptions(o);
    cs.Owner().EnableInvalidate();
    cs.Rebind();
}

void TASSERTBusinessModel::ModifyContract() {
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // The bill code is passed over, so it keeps whatever options it had and is not opened by this
    // mode.
    for (int k = 0; k < head.Count(); ++k)
        if (head.Items(k).ColumnID() != platform::bcCode) SetColumnEditable(head.Items(k), true);
    SetBillState(platform::bsEditing);
}

void TASSERTBusinessModel::ModifyPicture() {
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // Every head column is visited, not just the memo ones: the others are locked in the same
    // pass, which limits the edit to pictures.
    for (int k = 0; k < head.Count(); ++k)
        SetColumnEditable(head.Items(k), head.Items(k).DataType() == platform::dtMemo);
    SetState(platform::bmsEditing);
}

void TASSERTBusinessModel::ModifyDetail() {
    if (HasDetail()) {
        platform::TK8CtrlColumnSets& detail = GetDetailCtrlColumnSets();
        // Memo columns in the rows keep their present options.
        for (int k = 0; k < detail.Count(); ++k)
            if (detail.Items(k).DataType() != platform::dtMemo) SetColumnEditable(detail.Items(k), true);
    }
    SetState(platform::bmsEditing);
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    // The head is locked last, after the state switch, so only the rows remain open to entry.
    for (int k = 0; k < head.Count(); ++k) SetColumnEditable(head.Items(k), false);
}

void TASSERTBusinessModel::ApprovalStart() {
    // If the bill cannot be put into modification, the column options stay untouched.
    if (!ModBill()) return;
    platform::TK8CtrlColumnSets& head = GetMasterCtrlColumnSets();
    auto readOnly = [](platform::TK8CtrlColumnSets& sets) {
        for (int k = 0; k < sets.Count(); ++k) {
            platform::TK8CtrlColumnSet& cs = sets.Items(k);
            // Only the read-only flag is added; ccoPickList2 is left alone, unlike in
            // SetColumnEditable.
            cs.SetOptions(cs.Options() | platform::ccoReadOnly);
        }
    };
    // Everything is locked first and the configured columns are reopened afterwards. In the
    // reverse order the lock would close them again.
    readOnly(head);
    if (HasDetail()) readOnly(GetDetailCtrlColumnSets());
    for (const platform::TK8BillCHGItem& item : billCfg_.Data.CHGItems) {
        // 70688 selects the head and 70689 the rows. An item for another table, or for rows on a
        // bill that has none, gives null and is skipped.
        platform::TK8CtrlColumnSets* sets = item.TableID == 70688 ? &head
                                            : item.TableID == 70689 && HasDetail() ? &GetDetailCtrlColumnSets()
                                                                                   : nullptr;
        if (!sets) continue;
        if (platform::TK8CtrlColumnSet* cs = sets->FindColumnSet(int16_t(item.ID)))
            cs->SetOptions(cs->Options() & ~uint32_t(platform::ccoReadOnly));
    }
}

void TASSERTBusinessModel::CheckAnalysis() {
    platform::GetFrameMgr().ShowModalFrame(GetOwnerFrame(), FrameCheckInfo, GetMasterCacheItem());
}

void TASSERTBusinessModel::CardChange() {
    // Both checks come before the change bill is requested, so a refusal leaves nothing opened.
    if (!CheckZTIsCanEditBills()) return;
    if (!CheckRight(CardChangeResID, MsgNoRightConfirm)) return;
    platform::TBillReferenceFilterAtom atom;
    atom.Data.RefKind = 1;
    atom.Data.Value = 135;
    atom.Data.BillType = 177;
    atom.Data.ModelClassID = 0x12640012;  // the change bill's model
    atom.Sender = this;
    atom.Owner = GetOwnerFrame();
    DoFilterObject(atom, 0);
    // The row is handed over only from the asset card table, and only if the request came back
    // with a model to receive it.
    if (GetMasterCtrlColumnSets().TableID() != AssetCardTableID || !atom.Model) return;
    // The new change bill takes the card over: its head row is sent to the
    // bill, which fetches the card itself.
    platform::TK8CacheItem* card = GetMasterCacheItem();
    const platform::TQELDBTableLabel* chgLabel = platform::TableLabelOfID(0x11408);
    if (!card || !chgLabel) return;
    // The new row is owned here and passed on by reference. It carries just the card's id and,
    // where the column exists, the login date as bill date.
    std::unique_ptr<platform::TK8CacheItem> head = chgLabel->CreateEmptyCacheItem();
    head->FieldByName("CardID").SetAsInteger(card->FieldByName("RwID").AsInteger());
    if (auto date = head->FindFieldByColumnID(platform::bcBillDate); date.Item())
        date.SetAsDateTime(platform::CurrentUIContext().GetCurrLoginDate());
    DoFilterObject(*head, 5);
    atom.Model->RefreshCtrlColumnSets();
}

// ---- batch copy ------------------------------------------------------------------------------

int TASSERTBusinessModel::MultiCopy(int copies) {
    // copies includes the card already saved, so 4 gives three passes and 1 or less gives none.
    // The result counts the new cards saved, which is fewer when the user stops or a save fails.
    int saved = 0;
    platform::K8Progress("开始复制...", platform::ppaOpen);
    // The designer's messages are accepted silently while copying.
    platform::TNullBillLog nullLog;
    TMsgLogScope quiet(*this, &nullLog);
    // Taken once, before AddBill replaces the current bill, and used as the source for all the
    // copies.
    std::unique_ptr<platform::TK8CacheItem> clone = BillDataObj().CloneHead();
    copying_ = true;
    // Must run on both the normal and the exception path, or the progress window would stay open
    // and copying_ would stay set.
    auto cleanUp = [this] {
        platform::K8Progress("结束复制...", platform::ppaClose);
        copying_ = false;
    };
    try {
        ClearCopiedIdentity(*clone, false);
        bool failed = false;
        for (int i = 1; i < copies; ++i) {
            // A result of 1 ends the loop early. Cards saved so far remain, and because failed is
            // still false suggestVlidtd is still called.
            if (platform::K8Progress(platform::Format("正在复制第[%0:d]...", {i}), platform::ppaStep) == 1) break;
            BeginUpdate(1u << 1);
            try {
                AddBill();
                platform::TQELPrmtrObjFld* code = GetMasterCtrlColumnSets().FindField(int16_t(platform::bcCode));
                // AssignBillData writes the clone over the new bill, so the code AddBill gave that
                // bill is first put into the clone. Without this step each copy would take over
                // the clone's old code.
                if (auto f = clone->FindFieldByColumnID(platform::bcCode); f.Item() && code)
                    f.SetAsString(code->AsString());
                AssignBillData(*clone);
                if (platform::IBillTracerRefresh* r = EventTracer().TracerRefresh()) r->RefreshTracer();
            } catch (...) {
                // The update must be closed before the exception leaves, to match BeginUpdate. On
                // the normal path it is closed before SaveBill, so saving happens outside the
                // update.
                EndUpdate();
                throw;
            }
            EndUpdate();
            if (!SaveBill()) {
                // Stops at the first bill that does not save and skips suggestVlidtd; earlier
                // copies stay saved and counted.
                failed = true;
                break;
            }
            ++saved;
        }
        if (!failed) suggestVlidtd();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
    return saved;
}

}  // namespace assets_models
