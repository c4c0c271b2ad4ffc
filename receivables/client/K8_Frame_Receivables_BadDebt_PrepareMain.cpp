/*
 * Runs the bad-debt provision screen: a grid shows one year's settings, the controls edit a copy
 * of the current one, and an embedded frame handles its provision method. Buttons call the model,
 * which calls back through OnCurrRowChange, OnSaveData and OnSaveSetting. The edit state arrives
 * in an atom and decides which buttons and panels are enabled. Input goes into the model's edit
 * copy, and the method frame is then notified with an atom. The model lives from InitFrame to
 * FinalFrame, and its ScreenMode must be set before CustomizeFrame reads it.
 */
#include "K8_Frame_Receivables_BadDebt_PrepareMain.h"

#include <fmt/format.h>

#include "K8_Frame_Receivables_BadDebt_JTZLAlys.h"
#include "K8_Frame_Receivables_BadDebt_Occur.h"
#include "K8_Util_Receivables_BadDebtRows.h"
#include "K8_Util_Receivables_Organize.h"
#include "platform/core/errors.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/navatoms.h"

namespace receivables_client {

K8_REGISTER_FRAMES(TFrmBDPrepareMain);

using namespace baddebt_rows;

namespace {

// Account columns of a setting: the ID and the code and name the edits show.
struct TAccountCols {
    int16_t ID, Code, Name;
};
// The order is shared with the edits arrays in InitFormCtrls and ShowRow and with TakeAccount's
// which: 0 accrual, 1 provision, 2 expense account. Reordering one means reordering all.
constexpr TAccountCols kAccounts[3] = {{bdcol::JTKM, 41, 42}, {bdcol::ZBKM, 43, 44}, {bdcol::FYKM, 45, 46}};

std::string AccountText(const TK8CacheItem& row, const TAccountCols& c) {
    const std::string code = Text(row, c.Code), name = Text(row, c.Name);
    return name.empty() ? code : code + " " + name;
}

}  // namespace

TFrmBDPrepareMain::TFrmBDPrepareMain() {
    GvJTDetails.SetAlign(platform::alClient);
    PnlBottom.SetAlign(platform::alBottom);
    FillBadDebtToolBar(ToolBar, {&ActAddNew, &ActModify, &ActDelSetting, &ActCancel, &ActSingleJT, &ActMutileJT,
                                 &ActCancelJT, &ActSaveMethod, &ActExit});

    // Tests model_ at click time, because the buttons exist before InitFrame creates the model and
    // after FinalFrame destroys it. fn is copied into the handler, so it outlives this
    // constructor.
    auto guarded = [this](auto&& fn) { return [this, fn](platform::TComponent&) { if (model_) fn(); }; };
    ActAddNew.OnExecute = guarded([this] { model_->AddNewJTKM(); });
    ActModify.OnExecute = guarded([this] { model_->ModifyCurrJTKM(); });
    ActDelSetting.OnExecute = guarded([this] { model_->DoDelSettingWork(); });
    ActCancel.OnExecute = guarded([this] { model_->CancelCurrChange(); });
    ActSingleJT.OnExecute = guarded([this] { model_->DoSingleJTWork(); });
    ActMutileJT.OnExecute = guarded([this] { model_->DoMutilJTWork(); });
    ActCancelJT.OnExecute = guarded([this] { model_->DoCancelJTWork(); });
    ActSaveMethod.OnExecute = guarded([this] { model_->SaveCurrSetting(); });
    ActExit.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };

    auto open = [] { return BadDebtLoginNotBeforeModule(); };
    // IsJT of 1 marks a setting as accrued: it can then be neither modified nor deleted, but its
    // accrual can be cancelled.
    auto accrued = [this] { return model_ && Int(model_->EditCopy(), bdcol::IsJT) == 1; };
    ActAddNew.OnUpdate = [this, open](platform::TComponent&) {
        ActAddNew.SetVisible(model_ && model_->ScreenMode == 0);
        ActAddNew.SetEnabled(Browsing() && open());
    };
    ActModify.OnUpdate = [this, open, accrued](platform::TComponent&) {
        ActModify.SetEnabled(Browsing() && CurrentIsSetting() && !accrued() && open());
    };
    ActDelSetting.OnUpdate = [this, open, accrued](platform::TComponent&) {
        ActDelSetting.SetVisible(model_ && model_->ScreenMode == 0);
        ActDelSetting.SetEnabled(Browsing() && !accrued() && CurrentIsSetting() && open());
    };
    ActCancel.OnUpdate = [this](platform::TComponent&) { ActCancel.SetEnabled(!Browsing()); };
    // Accruing needs the modify state, so in mode 1 this button and 全部计提 stay disabled while
    // browsing.
    ActSingleJT.OnUpdate = [this, open](platform::TComponent&) {
        ActSingleJT.SetVisible(model_ && model_->ScreenMode == 1);
        ActSingleJT.SetEnabled(state_ == bdbfaModify && open());
    };
    ActMutileJT.OnUpdate = [this](platform::TComponent&) {
        ActMutileJT.SetVisible(model_ && model_->ScreenMode == 1);
        ActMutileJT.SetEnabled(state_ == bdbfaModify);
    };
    ActCancelJT.OnUpdate = [this, open, accrued](platform::TComponent&) {
        ActCancelJT.SetVisible(model_ && model_->ScreenMode == 1);
        ActCancelJT.SetEnabled(Browsing() && accrued() && open());
    };
    ActSaveMethod.OnUpdate = [this, open](platform::TComponent&) {
        ActSaveMethod.SetVisible(model_ && model_->ScreenMode == 0);
        ActSaveMethod.SetEnabled(!Browsing() && open());
    };
    // Exit itself has no condition; its update refreshes two controls that are not actions. The
    // year is locked while a setting is being added or when no row is shown.
    ActExit.OnUpdate = [this](platform::TComponent&) {
        SpeZTYear.SetEnabled(state_ != bdbfaAddNew && model_ && model_->ShownRow());
        CbbJTMethod.SetEnabled(PnlTop.Enabled());
    };
}

TFrmBDPrepareMain::~TFrmBDPrepareMain() = default;

void TFrmBDPrepareMain::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8ClientBaseFrame::DefineObjFilter(definer);
    definer.Define<TBadDebtJTMainCommunicationAtom>(
        [this](platform::TQELFilterEvent& e, TBadDebtJTMainCommunicationAtom& atom) {
            // The pointer comparison leaves atoms about another screen's model unhandled.
            if (e.Mode == 2 && model_ && atom.Model == model_.get()) {
                model_->SaveCurrSetting();
                e.Handled = true;
            }
        });
    // Works both ways: a query copies the state out, otherwise the sent state is taken over and
    // the panels follow at once. After construction state_ changes only here.
    definer.Define<TBadDebtBMToFrameAtom>([this](platform::TQELFilterEvent& e, TBadDebtBMToFrameAtom& atom) {
        if (e.Mode != 2) return;
        if (atom.Query) {
            atom.State = state_;
        } else {
            state_ = atom.State;
            SetPanels();
        }
        e.Handled = true;
    });
    // Maps the entry's ModelClassID to the mode: 1 gives ScreenMode 0 (settings), 2 gives 1
    // (accrual), others raise. It writes through model_, so it must come after InitFrame.
    definer.Define<platform::TQELUINvgtNotifyFilterAtom>(
        [this](platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
            if (e.Mode != 6) return;
            switch (atom.Entry.ModelClassID) {
                case 1: model_->ScreenMode = 0; break;
                case 2: model_->ScreenMode = 1; break;
                default: RaiseNotSupport("BadDebtJTState");
            }
            e.Handled = true;
        });
}

void TFrmBDPrepareMain::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    model_ = std::make_unique<TBadDebtJTMainTransactor>(this);
    model_->Initialize(this);
    model_->SetJTGrid(&GvJTDetails);
}

void TFrmBDPrepareMain::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption(model_->ScreenMode == 0 ? "坏账初始设置" : "坏账计提");
    // The callbacks are wired before the model loads the year, so a row change reported during the
    // load reaches CurrItemChange.
    InitFormCtrls();
    model_->InitializeTranscator();
    model_->DoLoadYearData(RcvModuleContext().GetCurrYear());
}

void TFrmBDPrepareMain::FinalFrame() {
    // Dropped first, so that no change event during teardown writes to the model.
    CbbJTMethod.OnChange = nullptr;
    SpeZTYear.OnChange = nullptr;
    CrePrepareYE.OnChange = nullptr;
    // The method frame goes before the model, whose pointer it received in its opening atom. The
    // member is cleared before the free so that nothing can reach the frame while it is being
    // destroyed.
    if (methodFrame_) {
        TFrmJTDetailBase* f = methodFrame_;
        methodFrame_ = nullptr;
        PnlBottom.FreeComponent(*f);
    }
    if (model_) {
        model_->Finalize();
        model_.reset();
    }
    TK8ClientBaseFrame::FinalFrame();
}

void TFrmBDPrepareMain::InitFormCtrls() {
    model_->OnCurrRowChange = [this](TK8CacheItem& row) { CurrItemChange(&row); };
    model_->OnSaveData = [this] { SaveData(); };
    model_->OnSaveSetting = [this] { SaveSetting(); };
    platform::TK8UIContext& ctx = RcvModuleContext();
    SpeZTYear.MinValue = ctx.GetStartYear();
    SpeZTYear.MaxValue = ctx.GetCurrYear();
    CbbJTMethod.Clear();
    CbbJTMethod.Style = platform::csDropDownList;
    // The item index is stored as the method and set from it, so the items must stay in the order
    // of the method values.
    for (int m : {bdjtmYE, bdjtmZL, bdjtmXH}) CbbJTMethod.AddItem(BadDebtJTMethodText(m));
    CbbJTMethod.SetItemIndex(0);

    platform::TButtonEdit* edits[3] = {&BueJTKM, &BuePrepareKM, &BueFYKm};
    for (int k = 0; k < 3; ++k) {
        edits[k]->OnButtonClick = [this, k](platform::TComponent&) {
            TakeAccount(k, PickBaseDataRow(*this, platform::tbl_Account));
        };
        edits[k]->OnTextEntered = [this, k](platform::TButtonEdit&, const std::string& text) {
            // Column 6 is the account code. An unknown code is reported here, whereas a picker
            // that returns no row is silently ignored by TakeAccount.
            TK8CacheItem* row = RcvModuleContext().LookUpBaseData(platform::tbl_Account, 6, text);
            if (!row) platform::RaiseMsgToUI("科目代码" + text + "不存在!");
            TakeAccount(k, row);
        };
    }
    // Ignores changes made by ShowRow itself and changes while browsing. A real one goes into the
    // edit copy first, and then the method frame is told that its input changed.
    CrePrepareYE.OnChange = [this](platform::TComponent&) {
        if (showing_ || Browsing()) return;
        SetMoney(model_->EditCopy(), bdcol::SQYE, platform::Currency::FromDouble(CrePrepareYE.Value()));
        model_->VisitorModified = true;
        AskMethodFrame(bdcnaChange);
    };
    SpeZTYear.OnChange = [this](platform::TComponent&) {
        if (showing_) return;
        const int year = SpeZTYear.Value();
        // While browsing, the year is a filter that loads another year's settings; while editing,
        // it is a field of the setting.
        if (Browsing())
            model_->DoLoadYearData(year);
        else
            model_->EditCopy().FieldByColumnID(bdcol::Year).SetAsInteger(year);
    };
    CbbJTMethod.OnChange = [this](platform::TComponent&) {
        if (showing_ || Browsing()) return;
        TK8CacheItem& e = model_->EditCopy();
        e.FieldByColumnID(bdcol::Method).SetAsInteger(CbbJTMethod.ItemIndex());
        e.Clear();
        model_->VisitorModified = true;
        CreateNewFrame(&e);
    };
}

// Settings start at grid row 2: row 1 gives index -1 and is refused, and with three settings rows
// 2 to 4 pass while row 5 gives 3 and fails.
bool TFrmBDPrepareMain::CurrentIsSetting() const {
    if (!model_) return false;
    const int index = GvJTDetails.Row() - 2;
    return index >= 0 && index < model_->Settings().Count();
}

void TFrmBDPrepareMain::SetPanels() {
    const bool editing = !Browsing();
    PnlBottom.SetEnabled(editing);
    // Accounts, balance and method can be edited only in the settings mode; the method frame below
    // is open to editing in both modes.
    PnlTop.SetEnabled(editing && model_ && model_->ScreenMode == 0);
}

void TFrmBDPrepareMain::ShowRow(TK8CacheItem* row) {
    // Stops the OnChange handlers from taking the values set below for user input and writing them
    // back to the edit copy.
    showing_ = true;
    platform::TButtonEdit* edits[3] = {&BueJTKM, &BuePrepareKM, &BueFYKm};
    for (int k = 0; k < 3; ++k) edits[k]->SetText(row ? AccountText(*row, kAccounts[k]) : "");
    SpeZTYear.SetValue(row && Int(*row, bdcol::Year) > 0 ? Int(*row, bdcol::Year) : RcvModuleContext().GetCurrYear());
    CrePrepareYE.SetValue(row ? Float(*row, bdcol::SQYE) : 0);
    const int method = row ? Int(*row, bdcol::Method) : bdjtmYE;
    // A method outside the list is shown as the first item, whereas CreateNewFrame raises on it.
    CbbJTMethod.SetItemIndex(method >= 0 && method <= bdjtmXH ? method : 0);
    showing_ = false;
}

// Without a row the controls are emptied, both panels are disabled, and a frame of the default
// method is still embedded.
void TFrmBDPrepareMain::CurrItemChange(TK8CacheItem* row) {
    ShowRow(row);
    if (!row) {
        PnlTop.SetEnabled(false);
        PnlBottom.SetEnabled(false);
    }
    CreateNewFrame(row);
}

void TFrmBDPrepareMain::CreateNewFrame(TK8CacheItem* setting) {
    TBadDebtJTMainCommunicationAtom atom(model_.get());
    atom.Setting = setting;
    // The cast keeps the low byte, so -1 becomes 255 and ends in the default branch. That raise
    // comes before the old frame is freed.
    atom.Method = setting ? uint8_t(Int(*setting, bdcol::Method)) : uint8_t(bdjtmYE);
    platform::ClassID id = 0;
    switch (atom.Method) {
        case bdjtmYE: id = TFrmJTYE::K8ClassID; break;
        case bdjtmZL: id = TFrmJTZL::K8ClassID; break;
        case bdjtmXH: id = TFrmJTXH::K8ClassID; break;
        default: RaiseNotSupport("CannotSetJTMethod");
    }
    if (methodFrame_) {
        TFrmJTDetailBase* old = methodFrame_;
        methodFrame_ = nullptr;
        PnlBottom.FreeComponent(*old);
    }
    // The cast yields null if no frame came back or it is of another type; methodFrame_ then stays
    // null, which SaveData and AskMethodFrame allow for.
    auto* frame = dynamic_cast<TFrmJTDetailBase*>(platform::GetFrameMgr().EmbedFrame(this, id, PnlBottom, &atom, 1));
    if (!frame) return;
    methodFrame_ = frame;
    PnlBottom.SetHeight(frame->FrameHeight());
}

// Puts the chosen account into the edit copy. Needs an edit in progress; a null account changes
// nothing.
void TFrmBDPrepareMain::TakeAccount(int which, TK8CacheItem* account) {
    if (!account || !model_ || Browsing()) return;
    TK8CacheItem& e = model_->EditCopy();
    const TAccountCols& c = kAccounts[which];
    auto put = [&](int32_t id, const std::string& code, const std::string& name) {
        e.FieldByColumnID(c.ID).SetAsInteger(id);
        e.FieldByColumnID(c.Code).SetAsString(code);
        e.FieldByColumnID(c.Name).SetAsString(name);
        // The accrual account also names the setting itself, so KMCode and KMName are kept equal
        // to its code and name.
        if (which == 0) {
            e.FieldByColumnID(bdcol::KMCode).SetAsString(code);
            e.FieldByColumnID(bdcol::KMName).SetAsString(name);
        }
        model_->VisitorModified = true;
        ShowRow(&e);
    };
    const std::string name = Text(*account, 8);
    if (which == 0) {
        TK8CacheItem* existing = nullptr;
        // Checked before put, while the edit copy still holds the previous account. On a conflict,
        // existing gives the parent or child account named in the message.
        const TBadDebtKMCheckResult check = model_->GetNewKMValid(*account, existing);
        if (check != bdkcrSuccess) {
            // Empties the fields before raising, so the refused account does not stay; its ID of 0
            // then fails CheckEditCopy.
            put(0, "", "");
            const std::string other = existing ? Text(*existing, bdcol::KMName) : "";
            platform::RaiseMsgToUI(
                platform::Format(check == bdkcrHasParent ? "您所选择的科目:%s已存在父科目:%s,请重新选择!"
                                                         : "您所选择的科目:%s已存在子科目:%s,请重新选择!",
                                 {name, other}));
        }
    }
    put(Int(*account, 1), Text(*account, 6), name);
    if (which == 0) AskMethodFrame(bdcnaChange);
}

// Sends the method frame its own setting and method along with the action. Without a frame nothing
// is sent and no error is raised.
void TFrmBDPrepareMain::AskMethodFrame(TBadDebtCommNotifyAction action) {
    if (!methodFrame_) return;
    TBadDebtJTMainCommunicationAtom atom(model_.get());
    atom.Action = action;
    atom.Setting = methodFrame_->Setting();
    atom.Method = methodFrame_->Method();
    methodFrame_->DoFilterObject(atom, 5);
}

void TFrmBDPrepareMain::CheckEditCopy() {
    const TK8CacheItem& e = model_->EditCopy();
    if (Int(e, bdcol::JTKM) <= 0) platform::RaiseMsgToUI("请选择一个坏账计提科目!");
    if (Int(e, bdcol::ZBKM) <= 0) platform::RaiseMsgToUI("请选择一个坏账准备科目!");
    if (Int(e, bdcol::FYKM) <= 0) platform::RaiseMsgToUI("请选择一个费用科目!");
}

void TFrmBDPrepareMain::SaveData() {
    CheckEditCopy();
    // An ageing setting without groups has no frame to compute it.
    if (!methodFrame_ && Int(model_->EditCopy(), bdcol::Method) == bdjtmZL)
        platform::RaiseMsgToUI("您尚未确定账龄分组规则，请在\"坏账设置\"中填写!");
    // Reached only with all three accounts chosen; the method frame is asked for its data here,
    // while SaveSetting asks for the setting.
    AskMethodFrame(bdcnaNeedData);
}

void TFrmBDPrepareMain::SaveSetting() {
    CheckEditCopy();
    AskMethodFrame(bdcnaNeedSetting);
}

}  // namespace receivables_client
