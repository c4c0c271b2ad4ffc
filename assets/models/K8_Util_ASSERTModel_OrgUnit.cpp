// The organisation unit bill model and its unit.

#include "K8_Util_ASSERTModel_OrgUnit.h"

#include <fmt/format.h>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billview.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/orgchange.h"
#include "platform/data/uicontext.h"
#include "platform/local/orgunitservice.h"
#include "platform/remote/request.h"
#include "platform/screens/msgbox.h"

namespace assets_models {

using namespace assets_jobs;

namespace {

// Gives the id of the login unit, or 0 when there is no user interface context or nobody is logged
// in. CanCleanup and AfterSaveEx test for a value above 0 before they rely on it, so 0 must keep
// meaning "no unit".
int32_t LoginOrgRwID() {
    platform::TK8UIContext* context = platform::FindCurrentUIContext();
    return context && context->IsLoggedIn() ? context->GetOrgRwID() : 0;
}

bool SummaryAccountSet() { return CurrentAccountSetKind() == AccountSetKindSummary; }

// A missing row, a missing column and a null field all read as empty text, so callers need no
// checks of their own but cannot tell the three apart. HeadInt does the same with 0.
std::string HeadText(platform::TK8CacheItem* head, int16_t column) {
    auto f = head ? head->FindFieldByColumnID(column) : platform::TQELPrmtrObjFld();
    return f.Item() && !f.IsNull() ? f.AsString() : std::string();
}

int32_t HeadInt(platform::TK8CacheItem* head, int16_t column) {
    auto f = head ? head->FindFieldByColumnID(column) : platform::TQELPrmtrObjFld();
    return f.Item() && !f.IsNull() ? f.AsInteger() : 0;
}

// The unit code the finance-ministry edition puts in front of card codes.
constexpr char kCardCodeUnitColumn[] = "NationalCode";

// The asset module's business data of units: their cards.
const platform::TOperationDataCheckRegistrar kAssetCardsOfUnits(
    "assets.cards", [](platform::TK8UIContext& context, const std::vector<int32_t>& orgIDs) {
        std::string ids;
        // Units 3 and 7 become "3,7" for the in list. The ids are integers, so they need no
        // quoting.
        for (int32_t id : orgIDs) ids += (ids.empty() ? "" : ",") + std::to_string(id);
        // Without ids the query would contain "in ()", which standard SQL does not allow, so the
        // answer is given before it is built.
        if (ids.empty()) return false;
        return context.OpenValue("select count(*) from GD_AssetCard_H where OrgID in (" + ids + ")").AsInteger() > 0;
    });

}  // namespace

// Reads 0 while the bill has no row or the row has no id yet. For a new unit the id is there only
// once OnSaveActionExcute has copied the service's row back.
int32_t TASSERTBsnsModel_OrgUnit::HeadRwID() { return HeadInt(GetMasterCacheItem(), platform::orgRwID); }

void TASSERTBsnsModel_OrgUnit::AfterActionDefined(platform::TActionCollectionItem& item) {
    TASSERTBusinessModel::AfterActionDefined(item);
    const TAssetEditions ed = TAssetEditions::Current();
    // The shortcut goes together with the visibility, so that no key is left assigned to a hidden
    // action.
    auto hide = [&item] {
        item.Visible = false;
        item.ShortCut.clear();
    };
    switch (item.ActionID) {
    case aaConfirm:
    case aaCard:
    case platform::baDeleteRow: hide(); break;
    case platform::baAdd:
        if (ed.FilterOrg) hide();
        break;
    // From here the item carries aaOrgSave, which DefineObjFilter binds to OnSaveActionExcute.
    // That is how the save button reaches the organisation service.
    case platform::baSave: item.ActionID = aaOrgSave; break;
    default: break;
    }
    // Outside a summary account set UpdateView opens one unit, the account set's own, so adding,
    // deleting and moving between units are hidden.
    if (!SummaryAccountSet()) switch (item.ActionID) {
        case platform::baAdd:
        case platform::baDelete:
        case platform::baFirst:
        case platform::baPrior:
        case platform::baNext:
        case platform::baLast: hide(); break;
        default: break;
        }
}

void TASSERTBsnsModel_OrgUnit::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TASSERTBusinessModel::DefineObjFilter(d);
    BindAction(aaOrgSave, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        // Mode 1 asks for the action's state and mode 2 runs it. Saving is offered in every bill
        // state except browsing.
        if (mode == 1) info.Enabled = GetBillState() != platform::bsBrowsing;
        else if (mode == 2) OnSaveActionExcute();
    });
}

void TASSERTBsnsModel_OrgUnit::AfterFind(int32_t rowID) {
    TASSERTBusinessModel::AfterFind(rowID);
    // Keeps the flow as it was loaded. AfterSaveEx compares the saved row with it to see whether
    // the flow has changed.
    flow_ = HeadInt(GetMasterCacheItem(), platform::orgAssetFlow);
}

bool TASSERTBsnsModel_OrgUnit::BeforeAdd() {
    if (!CheckRight(DefineAddResID(), MsgNoRight)) return false;
    // Editions with FilterOrg refuse new units here as well as hiding the button in
    // AfterActionDefined, because UpdateView calls AddBill without going through the button.
    return !TAssetEditions::Current().FilterOrg;
}

bool TASSERTBsnsModel_OrgUnit::BeforeDelete() {
    // The account set's unit is ruled out first. IsCurrZtOrg also answers true when no valid unit
    // is recorded, so in that state no unit can be deleted.
    if (IsCurrZtOrg()) {
        platform::K8MsgHint(MsgCurrOrgNoDelete);
        return false;
    }
    if (platform::HasOperationData(platform::CurrentUIContext(), HeadRwID())) {
        platform::K8MsgHint(MsgOrgHasData);
        return false;
    }
    return true;
}

std::string TASSERTBsnsModel_OrgUnit::GetBrowseBillFilter(const std::string& alias, bool& flag, std::string& filter) {
    filter.clear();
    const TAssetEditions ed = TAssetEditions::Current();
    if (ed.RAHM) {
        platform::Variant prnt = platform::CurrentUIContext().OpenValue(
            platform::Format("select PrntCode from sys_orgunit where rwid = %0:d", {LoginOrgRwID()}));
        const std::string code = platform::Trim(prnt.IsNull() ? std::string() : prnt.AsString());
        std::string quoted;
        // Doubles each single quote, so that a quote inside the code does not end the SQL literal
        // it is placed in.
        for (char c : code) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        // Limits the list to units whose parent code starts with that of the login unit. With
        // alias M and parent code 001 the condition reads " M.PrntCode like '001%'"; the doubled
        // percent sign stands for a single one.
        filter = platform::Format(" %0:s.PrntCode like '%1:s%%'", {alias, quoted});
    }
    flag = true;
    if (ed.FilterOrg) {
        // The result of the base class replaces the filter here, and flag is cleared after the
        // call so that the base class cannot leave it set.
        filter = TASSERTBusinessModel::GetBrowseBillFilter(alias, flag, filter);
        flag = false;
    }
    return filter;
}

bool TASSERTBsnsModel_OrgUnit::CanCleanup() {
    const TAssetEditions ed = TAssetEditions::Current();
    if (!ed.FilterOrg && !ed.SupOrgDownToUp) return true;
    const int32_t login = LoginOrgRwID();
    if (login <= 0) return false;
    // Only the login unit's own bill is held to the formulas; with any other unit on screen the
    // bill may close at once.
    if (HeadRwID() != login) return true;
    // The login unit must pass its formulas; their messages tell the user
    // what to correct, and the bill stays open.
    return platform::ExecuteFormular(*this, GetMasterCtrlColumnSets().TableID(), 12, 1);
}

void TASSERTBsnsModel_OrgUnit::UpdateView(bool shown) {
    TASSERTBusinessModel::UpdateView(shown);
    if (!shown || SummaryAccountSet()) return;
    // Takes the unit recorded in the accounts only if it still exists in Sys_OrgUnit. If there is
    // none, a new bill is started so that the user can enter it.
    platform::Variant id = platform::CurrentUIContext().OpenValue(
        "select Rwid from Sys_OrgUnit where Rwid in (select ZtOrgid from sys_Accounts)");
    if (id.IsNull() || id.AsInteger() < 1) AddBill();
    else FindBill(id.AsInteger());
    if (platform::TBillView* view = View()) {
        view->SetActionsVisible("导航", false);
        view->SetActionsVisible("基本", false, {"新增", "删除"});
    }
}

bool TASSERTBsnsModel_OrgUnit::IsCurrZtOrg() {
    platform::TK8UIContext& context = platform::CurrentUIContext();
    platform::Variant zt = context.OpenValue("select ZtOrgid from sys_accounts");
    // True has three causes: no unit is recorded, the recorded unit is this one, or the recorded
    // unit no longer exists. If the accounts hold 5 and unit 5 is gone, any unit on screen counts
    // as the account set's own, which lets a new unit take its place on saving.
    if (zt.IsNull() || zt.AsInteger() <= 0) return true;
    if (zt.AsInteger() == HeadRwID()) return true;
    return context.OpenValue(platform::Format("select rwid from sys_orgunit where Rwid = %0:d", {zt.AsInteger()})).IsNull();
}

bool TASSERTBsnsModel_OrgUnit::HasSameUnitCode(const std::string& code, int32_t rowID) {
    // The row's own id is left out, otherwise saving an existing unit with its code unchanged
    // would find itself as a duplicate.
    return !platform::CurrentUIContext()
                .OpenValue("select rwid from sys_orgunit where stdcode = ? and rwid <> ?",
                           {platform::Variant(code), platform::Variant(rowID)})
                .IsNull();
}

bool TASSERTBsnsModel_OrgUnit::BeforeSaveEx() {
    if (!CheckRight(DefineSaveResID(), MsgNoRight)) return false;
    const std::string code = HeadText(GetMasterCacheItem(), platform::orgStdCode);
    // The first failed check decides the message. The code must consist of groups of three bytes:
    // "001002" has 6 and passes, "0010" has 4 and is refused. Three blanks have the right length
    // but are caught by the test for spaces.
    const char* refusal = nullptr;
    if (code.empty()) refusal = MsgOrgCodeEmpty;
    else if (code.find(' ') != std::string::npos) refusal = MsgOrgCodeSpace;
    else if (code.size() % 3 != 0) refusal = MsgOrgCodeFormat;
    if (refusal) {
        platform::K8MsgHint(refusal);
        return false;
    }
    if (HasSameUnitCode(code, HeadRwID())) {
        platform::K8MsgHint("预算单位层次代码" + code + "已经存在!");
        return false;
    }
    return true;
}

void TASSERTBsnsModel_OrgUnit::OnSaveActionExcute() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    const uint32_t master = GetMasterCtrlColumnSets().TableID();
    if (!platform::ExecuteFormular(*this, master, 12, 0) || !platform::ExecuteFormular(*this, master, 12, 0)) return;
    if (!BeforeSaveEx()) return;
    // The list of bills and the state are read before the save, because the state is set to
    // browsing further down and the list is written back at the end.
    std::vector<int32_t> ids = View() ? View()->BillIDs : std::vector<int32_t>{};
    const uint8_t state = GetBillState();
    platform::IQELRequest request(platform::PlatformOrgUnitServiceID, 6, 3);
    platform::TJobMethodOrgUnit method = platform::jm_OrgUnit_Modify;
    if (state == platform::bsNew) {
        // These values go into the bill's row before it is copied, so the job sent to the service
        // carries them.
        head->FieldByColumnID(platform::orgSummary).SetAsBoolean(SummaryAccountSet());
        head->FieldByColumnID(platform::orgLevel).SetAsInteger(-1);
        head->FieldByColumnID(platform::orgGuid).SetAsString("");
        method = platform::jm_OrgUnit_Add;
    }
    auto& job = request.Add<platform::TBaseDataOrgUnitJob>(method);
    std::unique_ptr<platform::TQELBase> copy = head->NewInstance();
    copy->Assign(*head);
    job.Add(std::move(copy));
    request.Execute();
    // If the request does not complete, the method stops before any follow-up, and the bill keeps
    // its state so the user can try again.
    if (request.State() != platform::rsCompleted) return;
    // The row as the service stored it goes back into the bill.
    if (job.Count() > 0) head->Assign(*job.Items(0));
    platform::TK8UIContext& context = platform::CurrentUIContext();
    if (state == platform::bsNew) {
        // Must run after the service's row is back in the bill, since both updates need the new
        // id. Once the accounts point to this unit, the second IsCurrZtOrg call below is true as
        // well and the login context is renewed.
        if (IsCurrZtOrg())
            context.ExecuteSQL("update Sys_Accounts set ZtOrgid = ?, ZtUnitName = ?",
                               {platform::Variant(HeadRwID()), platform::Variant(HeadText(head, platform::orgStdName))});
        context.ExecuteSQL("update Sys_OrgUnit set Orgid = rwid where rwid = ?", {platform::Variant(HeadRwID())});
        ids.push_back(HeadRwID());
    }
    if (IsCurrZtOrg()) RefreshOrgInfo();
    platform::TBaseDataGetProviderAtom atom(platform::tbl_OrgUnit);
    DoFilterObject(atom, 1);
    // Without a provider to mark as outdated, the base data of the units is reset through the
    // context instead.
    if (platform::TBaseDataProvider* provider = atom.Provider()) provider->ResetDataVersion();
    else context.ResetBaseData(platform::tbl_OrgUnit);
    CleanOriginalData();
    SetState(platform::bmsBrowsing);
    RefreshDataObj(master);
    AfterSaveEx();
    if (View()) View()->BillIDs = ids;
}

void TASSERTBsnsModel_OrgUnit::RefreshOrgInfo() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    platform::TK8OrganizationInfo info;
    info.RwID = HeadRwID();
    info.StdCode = HeadText(head, platform::orgStdCode);
    info.StdName = HeadText(head, platform::orgStdName);
    if (head) {
        auto text3 = head->FindField(kCardCodeUnitColumn);
        if (text3.Item() && !text3.IsNull()) info.Text3 = text3.AsString();
    }
    platform::TGUID guid;
    // Text that does not parse as a GUID leaves the member at its default rather than stopping the
    // refresh.
    if (platform::TryStringToGUID(HeadText(head, platform::orgGuid), guid)) info.OrgGuid = guid;
    platform::TK8UIContext& context = platform::CurrentUIContext();
    // The new details are set first, and the GUID for the restart is read from the context after
    // that.
    platform::SetNewOrgInfo(context, info);
    platform::RestartInstByID(context.GetOrgGUID());
}

void TASSERTBsnsModel_OrgUnit::AfterSaveEx() {
    platform::TK8CacheItem* head = GetMasterCacheItem();
    if (!head) return;
    const TAssetEditions ed = TAssetEditions::Current();
    // Card codes and the flow notice concern this edition alone; in the others a save ends here
    // without further work.
    if (!ed.KVD) return;
    const int32_t login = LoginOrgRwID();
    auto unitCode = head->FindField(kCardCodeUnitColumn);
    const std::string code = unitCode.Item() && !unitCode.IsNull() ? unitCode.AsString() : std::string();
    if (login > 0 && !code.empty()) {
        platform::TK8UIContext& context = platform::CurrentUIContext();
        // The two statements differ only in how they join text, + or ||. With unit code 123 and
        // BillStdCode 000000045 the card code becomes 123000000045. RwVrsn rises with it, so the
        // changed rows get a new version number.
        const char* sql = context.GetSqlType() == 2
                              ? " update GD_AssetCard_H set RwVrsn = RwVrsn + 1, BillCode = ? + BillStdCode where OrgID = ?"
                              : " update GD_AssetCard_H set RwVrsn = RwVrsn + 1, BillCode = ? || BillStdCode where OrgID = ?";
        context.ExecuteSQL(sql, {platform::Variant(code), platform::Variant(login)});
    }
    const int32_t flow = HeadInt(head, platform::orgAssetFlow);
    if (flow != flow_) {
        TK8OrgNotifyFlowChangeFilter msg;
        msg.FlowID = flow;
        DoFilterObject(msg, 0);
        // Remembers the flow just reported, so that saving again without changing it sends no
        // second notice.
        flow_ = flow;
    }
}

TAssetModelUnit& AssetOrgUnitUnit() {
    // Built on first use, so it exists whenever kOrgUnitLoad or a caller in another source file
    // asks for it, whatever the order of static initialisation.
    static TAssetModelUnit unit = [] {
        TAssetModelUnit u("K8_Util_ASSERTModel_OrgUnit");
        u.Pair<TASSERTBsnsModel_OrgUnit>();
        return u;
    }();
    return unit;
}

namespace {

struct TUnitLoad {
    // The first call builds the static unit inside this constructor. C++ destroys statics in
    // reverse order of completion, so the unit is still alive when the destructor below finalizes
    // it.
    TUnitLoad() { AssetOrgUnitUnit().Initialize(); }
    ~TUnitLoad() { AssetOrgUnitUnit().Finalize(); }
} const kOrgUnitLoad;

}  // namespace

}  // namespace assets_models
