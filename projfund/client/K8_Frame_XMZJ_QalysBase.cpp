/*
 * Holds the condition screens and result screens for project payment queries. Each condition box
 * is mapped to a code and name pair inside the query's condition object, and filling, picking and
 * typing all go through that mapping. Stored values flow into the controls in FillCtlsValue, and
 * events wired by SetCtlsEvent carry changes back through CtlsChangeValue and EditChangeValue. The
 * result screens create the condition object, define the query columns, and colour the filled
 * grid. Without a condition object the mappings give null pairs and the condition handlers store
 * nothing.
 */
#include "K8_Frame_XMZJ_QalysBase.h"

#include <fmt/format.h>

#include "K8_Const_XMZJ.h"
#include "K8_Frame_XMZJ_QalysTable.h"
#include "platform/analysis/queryfiller.h"
#include "platform/core/filter.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"

namespace projfund_client {

using platform::TControl;

K8_REGISTER_FRAMES(TK8_Frame_Condic_Base, TK8_Frame_Qalys_Base, TK8_Frame_Qalys_XMSFKZZ, TK8_Frame_Condic_XMSFKZZ,
                   TK8_Frame_XMZJ_DetailZCGC);

namespace {

// Both the single and the multiple pick read these two columns whatever table the box names, so
// every table given to a box must keep its code in column 6 and its name in column 8.
constexpr int16_t kCodeColumn = 6;
constexpr int16_t kNameColumn = 8;

// The units of the unit box: the items of a list, else the text without
// quotes split at commas.
std::vector<std::string> OrgCodesOf(const std::string& text) {
    // A result of exactly one item equal to the whole text means the list reading changed nothing,
    // so the text may still be a plain comma list. Only then is it split by hand: "101, 102" gives
    // "101" and "102", the blank being trimmed off.
    std::vector<std::string> items = XMZJListItems(text);
    if (items.size() != 1 || items.front() != text) return items;
    std::vector<std::string> codes;
    for (const std::string& code :
         platform::SplitString(platform::StringReplace(text, "'", "", platform::rfReplaceAll), ','))
        codes.push_back(platform::Trim(code));
    return codes;
}

// A box and the code and name fields it edits.
struct TBoxFields {
    // Boxes are compared by address, so an entry belongs to one control of one screen instance.
    // The string pointers lead into the condition's data and do not own it.
    const TControl* Box;
    std::string *Code, *Name;
};

// The first entry whose box is the given control wins. A control outside the table gives a pair of
// nulls, which callers must test before dereferencing.
template <size_t N>
std::pair<std::string*, std::string*> FieldsOfBox(const TBoxFields (&pairs)[N], const TControl& c) {
    for (const TBoxFields& p : pairs)
        if (p.Box == &c) return {p.Code, p.Name};
    return {nullptr, nullptr};
}

}  // namespace

// ---- the condition screen base

TK8_Frame_Condic_Base::TK8_Frame_Condic_Base() {
    K8LabeledComboBox_SFKType.SetCaption("类型");
    K8LabeledComboBox_SFKType.Style = platform::csDropDownList;
    K8SEstrMonth.SetCaption("月");
    K8SEtilYear.SetCaption("到");
    K8DPEstrDate.SetCaption("单据日期");
    K8DPEtilDate.SetCaption("到");
    K8SECodeLevel.SetCaption("级    次");
    K8LCE_MoneyFrom.SetCaption("金额(从)");
    K8LCE_MoneyTo.SetCaption("(到)");
    K8Label_UnitFrom.SetVisible(false);
    K8Label_UnitTo.SetVisible(false);
    K8LE_PactMark.SetCaption("合同编号");
    // These boxes start hidden and disabled. A derived screen that needs one brings it back
    // through ShowOnly, which sets both properties, as TK8_Frame_Condic_XMSFKZZ does for
    // K8LBE_Content.
    for (TControl* c : std::initializer_list<TControl*>{&K8LE_PactMark, &K8LBE_CtrctItem, &K8LBE_Content}) {
        c->SetVisible(false);
        c->SetEnabled(false);
    }
}

// Found by control type rather than from a fixed list, so a button box added to the panel is
// picked up by FillCtlsValue without a change here. It still needs an entry in FieldsOf to be
// filled or stored.
std::vector<TK8XMZJButtonEdit*> TK8_Frame_Condic_Base::ButtonEdits() {
    std::vector<TK8XMZJButtonEdit*> boxes;
    K8Panel_Client.ForEachControl([&](TControl& c) {
        if (auto* b = dynamic_cast<TK8XMZJButtonEdit*>(&c)) boxes.push_back(b);
    });
    return boxes;
}

// Although the method is const, the returned pointers allow writing: storing through them changes
// the query's condition directly. They hold only as long as that condition object, so fetch them
// anew for each use instead of keeping them.
std::pair<std::string*, std::string*> TK8_Frame_Condic_Base::FieldsOf(const TControl& c) const {
    TQlysXMSFKBase* q = Condition();
    if (!q) return {nullptr, nullptr};
    TCondicXMSFKZZ& d = q->Data;
    const TBoxFields pairs[] = {
        {&K8LBEXMID, &d.ProjCodes, &d.ProjNames},
        {&K8BEEndXMID, &d.EndProjCode, &d.EndProjName},
        {&K8LabeledButtonEdit_WLDW, &d.WLDWCode, &d.WLDWName},
        {&K8LBEXMLX, &d.XMLXCode, &d.XMLXName},
        {&K8LBEJHLB, &d.JHLBCode, &d.JHLBName},
        {&K8LBEXMYT, &d.XMYTCode, &d.XMYTName},
        {&K8BEJSDW, &d.JSDWCode, &d.JSDWName},
        {&K8LBEXMXZ, &d.XMXZCode, &d.XMXZName},
        {&K8LBEXMGM, &d.XMGMCode, &d.XMGMName},
        {&K8LBE_ProjWay, &d.ProjWayCode, &d.ProjWayName},
        {&K8LBE_CfmUnit, &d.CfmUnitCode, &d.CfmUnitName},
        {&K8LBE_BuildArea, &d.BuildAreaCode, &d.BuildAreaName},
        {&K8LBE_MoneySrc, &d.MoneySrcCodes, &d.MoneySrcNames},
        {&K8LBE_MoneyUse, &d.MoneyUseCode, &d.MoneyUseName},
        {&K8LBE_JSZT, &d.JSZTCode, &d.JSZTName},
        {&K8LBE_HTLX, &d.HTLXCode, &d.HTLXName},
        {&K8LBE_CtrctItem, &d.CtrctItemCode, &d.CtrctItemName},
        {&K8LBE_Content, &d.ContentCode, &d.ContentName},
        {&K8LBE_BudgetKM, &d.BudgetKMCode, &d.BudgetKMName},
        {&K8LBE_NewBudgetKM, &d.NewBudgetKMCode, &d.NewBudgetKMName},
        {&K8LBE_Org, &d.OrgCodes, &d.OrgNames},
        {&K8LBE_PlanNum, &d.PlanNumCodes, &d.PlanNumNames},
    };
    return FieldsOfBox(pairs, c);
}

void TK8_Frame_Condic_Base::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    TQlysXMSFKBase* q = Condition();
    if (!q) return;
    const TCondicXMSFKZZ& d = q->Data;
    auto& ctx = GetK8Context();
    if (ctx.GetAppFlag(projfund_jobs::AppVer_XMZJA)) K8LBEXMID.SetCaption("项    目");
    K8LabeledComboBox_SFKType.Clear();
    // The position in SFKTZTypes is cast to the enum value, so the order of the texts must follow
    // the order of TSFKType. The items must also exist before SetSFKType runs, because it searches
    // them for the stored kind.
    for (size_t i = 0; i < SFKTZTypes.size(); ++i) K8LabeledComboBox_SFKType.AddItem(SFKTZTypes[i], TSFKType(i));
    SetSFKType(d.SFKType);
    for (TK8XMZJButtonEdit* b : ButtonEdits()) {
        auto [code, name] = FieldsOf(*b);
        if (!code) continue;
        // A single-choice box shows code and name together, while a multiple-choice box shows the
        // names alone. The unit box is the exception and shows codes, since DoFilterXMItem reads
        // its text back as unit codes.
        if (!b->Multi) b->SetText(FmtCodeName(*code, *name));
        else b->SetText(b == &K8LBE_Org ? *code : *name);
    }
    for (platform::TSpinEdit* month : {&K8SEstrMonth, &K8SEtilMonth}) {
        month->MinValue = 1;
        month->MaxValue = 12;  // the periods of a year
    }
    // The limits are set before the stored level is put into the box below, as with the months
    // above.
    K8SECodeLevel.MinValue = 1;
    K8SECodeLevel.MaxValue = 30;
    K8SEstrYear.SetValue(d.StrYear);
    K8SEstrMonth.SetValue(d.StrMonth);
    K8SEtilYear.SetValue(d.TilYear);
    K8SEtilMonth.SetValue(d.TilMonth);
    K8SECodeLevel.SetValue(d.CodeLevel);
    K8DPEstrDate.SetDate(d.StrDate);
    K8DPEtilDate.SetDate(d.TilDate);
    K8LCE_MoneyFrom.SetValue(d.MoneyFrom);
    K8LCE_MoneyTo.SetValue(d.MoneyTo);
    K8LE_PactMark.SetText(d.PactMark);
}

// The pointer form of any_cast gives null instead of throwing when the selected object is empty or
// of another type, and the kind then falls back to sfktAll.
TSFKType TK8_Frame_Condic_Base::GetSFKType() const {
    const std::any& o = K8LabeledComboBox_SFKType.SelectedObject();
    const TSFKType* kind = std::any_cast<TSFKType>(&o);
    return kind ? *kind : sfktAll;
}

// The selection is cleared first, so a kind that matches no item leaves the box unselected instead
// of keeping the previous choice.
void TK8_Frame_Condic_Base::SetSFKType(TSFKType kind) {
    K8LabeledComboBox_SFKType.SetItemIndex(-1);
    for (int i = 0; i < K8LabeledComboBox_SFKType.Count(); ++i) {
        const TSFKType* k = std::any_cast<TSFKType>(&K8LabeledComboBox_SFKType.Items(i).Object);
        if (k && *k == kind) {
            K8LabeledComboBox_SFKType.SetItemIndex(i);
            return;
        }
    }
}

// Button boxes open a pick, which writes the condition itself only when something is chosen. The
// other controls are told apart by address and their value is copied straight into the matching
// field.
void TK8_Frame_Condic_Base::CtlsChangeValue(TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    TQlysXMSFKBase* q = Condition();
    if (!q) return;
    TCondicXMSFKZZ& d = q->Data;
    if (auto* b = dynamic_cast<TK8XMZJButtonEdit*>(&c)) {
        if (b->Multi) PickMany(*b);
        else PickOne(*b);
    } else if (&c == &K8SEstrYear) d.StrYear = K8SEstrYear.Value();
    else if (&c == &K8SEstrMonth) d.StrMonth = K8SEstrMonth.Value();
    else if (&c == &K8SEtilYear) d.TilYear = K8SEtilYear.Value();
    else if (&c == &K8SEtilMonth) d.TilMonth = K8SEtilMonth.Value();
    else if (&c == &K8SECodeLevel) d.CodeLevel = K8SECodeLevel.Value();
    else if (&c == &K8DPEstrDate) d.StrDate = K8DPEstrDate.Date();
    else if (&c == &K8DPEtilDate) d.TilDate = K8DPEtilDate.Date();
    else if (&c == &K8LCE_MoneyFrom) d.MoneyFrom = K8LCE_MoneyFrom.Value();
    else if (&c == &K8LCE_MoneyTo) d.MoneyTo = K8LCE_MoneyTo.Value();
    else if (&c == &K8LE_PactMark) d.PactMark = K8LE_PactMark.Text();
    else if (&c == &K8LabeledComboBox_SFKType) d.SFKType = GetSFKType();
}

// The text serves as the starting value of the search in the box's table. When no row comes back,
// the code, the name and the box text all stay as they were, so a cancelled pick loses nothing.
// Otherwise the three are updated together.
void XMZJPickOne(TK8XMZJButtonEdit& box, const std::string& text, std::string& code, std::string& name) {
    using Base = platform::TK8AbsFixQAlysCondiBaseFrame;
    platform::TK8CacheItem* row = Base::SelectBaseData(box.TableID, kCodeColumn, text);
    if (!row) return;
    code = row->FieldByColumnID(kCodeColumn).AsString();
    name = row->FieldByColumnID(kNameColumn).AsString();
    box.SetText(Base::FmtCodeName(code, name));
}

void TK8_Frame_Condic_Base::PickOne(TK8XMZJButtonEdit& box) {
    auto [code, name] = FieldsOf(box);
    // A box without an entry in FieldsOf has nowhere to keep its choice, so no pick is opened for
    // it.
    if (!code) return;
    // The construction unit is looked for with the project box's text.
    XMZJPickOne(box, &box == &K8BEJSDW ? K8LBEXMID.Text() : box.Text(), *code, *name);
}

// Lets the user choose several rows and stores their codes and names as two quoted lists in the
// same row order. Only the project box narrows the offered rows, by its own text and the chosen
// units.
void TK8_Frame_Condic_Base::PickMany(TK8XMZJButtonEdit& box) {
    auto [code, name] = FieldsOf(box);
    if (!code) return;
    platform::TBaseDataListFilterAtom pick(box.TableID);
    // The row counter lives as long as the pick that calls the filter.
    int index = 0;
    if (&box == &K8LBEXMID) {
        // The unit identifiers found by DoFilterXMItem are kept for one pick only. Emptying them
        // here makes each new pick read the units afresh, while the rows within a pick share the
        // result.
        orgRows_.clear();
        pick.SetUserDynamicFilter(
            [this, &index](platform::TBaseDataAtom&, platform::TK8CacheItem& row) { return DoFilterXMItem(row, index++); });
    }
    platform::DoFilterObject(pick, 1);
    // Anything but a confirmed pick leaves the condition and the box unchanged.
    if (pick.ResultCode != platform::brConfirmed) return;
    std::vector<std::string> codes, names;
    for (platform::TK8CacheItem* row : pick.Rows()) {
        codes.push_back(row->FieldByColumnID(kCodeColumn).AsString());
        names.push_back(row->FieldByColumnID(kNameColumn).AsString());
    }
    *code = XMZJQuotedList(codes);
    *name = XMZJQuotedList(names);
    // This must follow the same display rule as FillCtlsValue, or the unit box would hold names
    // where the project filter expects codes.
    box.SetText(&box == &K8LBE_Org ? *code : *name);
}

// Typed text is stored as the code without being looked up. The name is emptied because the
// earlier one may no longer belong to it; only the project box stores the text as its name as
// well.
void TK8_Frame_Condic_Base::EditChangeValue(TControl& c, uint16_t key, platform::TShiftState) {
    // Key 13 is Enter, which adds no text, so what a pick stored is not overwritten.
    if (key == 13) return;
    auto [code, name] = FieldsOf(c);
    auto* box = dynamic_cast<platform::TEdit*>(&c);
    if (!code || !box) return;
    *code = box->Text();
    *name = &c == &K8LBEXMID ? box->Text() : std::string();
}

// Decides whether a project row is offered in the pick. The row must contain the project text in
// its StdName, and must belong to one of the chosen units when at least one of them exists. An
// empty text sets no restriction.
bool TK8_Frame_Condic_Base::DoFilterXMItem(platform::TK8CacheItem& row, int) {
    const std::string projText = platform::StringReplace(K8LBEXMID.Text(), "'", "", platform::rfReplaceAll);
    if (!projText.empty() && row.FieldByName("StdName").AsString().find(projText) == std::string::npos) return false;
    const std::string orgText = K8LBE_Org.Text();
    if (orgText.empty()) return true;
    const int64_t projectOrg = row.FieldByName("OrgID").AsInteger();
    // Records whether any chosen code is a known unit. Say 01 has identifier 5 and 99 is unknown:
    // with both chosen, a project of unit 5 passes and one of unit 7 is refused, but with 99 alone
    // every project reaching this point passes.
    bool found = false;
    for (const std::string& orgCode : OrgCodesOf(orgText)) {
        // The filter runs for each row, so each code is queried once per pick and remembered. An
        // unknown code is remembered as 0, which spares repeating its fruitless query.
        auto at = orgRows_.find(orgCode);
        if (at == orgRows_.end()) {
            auto rs = GetK8Context().OpenRecordSet("select rwid from sys_orgunit where stdcode=" +
                                                   platform::QuotedStr(orgCode));
            rs->First();
            at = orgRows_.emplace(orgCode, rs->Eof() ? 0 : rs->Fields(0).AsInt64()).first;
        }
        // 0 marks an unknown unit. Skipping it before the comparison keeps a project whose OrgID
        // is 0 from matching a code that does not exist.
        if (at->second == 0) continue;
        found = true;
        if (at->second == projectOrg) return true;
    }
    return !found;
}

// Called with false it attaches the handlers, with true it replaces them with empty ones. A
// control takes the first branch that fits its type, so button boxes, tested first, react to the
// click and to key-up and never get the OnChange handler.
void TK8_Frame_Condic_Base::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    K8Panel_Client.ForEachControl([&](TControl& c) {
        // The capture refers to the control itself, not to the loop's parameter, so the handler
        // stays valid after the loop for as long as the control lives.
        auto change = [this, &c](platform::TComponent&) { CtlsChangeValue(c); };
        if (auto* b = dynamic_cast<TK8XMZJButtonEdit*>(&c)) {
            b->OnButtonClick = clear ? platform::TNotifyEvent{} : platform::TNotifyEvent(change);
            b->OnKeyUp = clear ? platform::TKeyEvent{}
                               : [this, b](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
                                     EditChangeValue(*b, key, shift);
                                 };
        } else if (auto* e = dynamic_cast<platform::TEdit*>(&c)) {
            // K8Edit_Org gets no handler: CtlsChangeValue has no field to copy it into.
            if (&c != &K8Edit_Org) e->OnChange = clear ? platform::TNotifyEvent{} : platform::TNotifyEvent(change);
        } else if (auto* combo = dynamic_cast<platform::TComboBox*>(&c)) {
            combo->OnChange = clear ? platform::TNotifyEvent{} : platform::TNotifyEvent(change);
        } else if (auto* date = dynamic_cast<platform::TDateEdit*>(&c)) {
            date->OnChange = clear ? platform::TNotifyEvent{} : platform::TNotifyEvent(change);
        } else if (auto* amount = dynamic_cast<platform::TAmountEdit*>(&c)) {
            amount->OnChange = clear ? platform::TNotifyEvent{} : platform::TNotifyEvent(change);
        }
    });
}

// Every control outside the list is hidden and disabled, and the listed ones get both back. The
// client panel, the unit panel and that panel's direct children are passed over, so they keep
// their present state.
void TK8_Frame_Condic_Base::ShowOnly(const std::vector<TControl*>& controls) {
    K8Panel_Client.ForEachControl([&](TControl& c) {
        if (&c == &K8Panel_Client || &c == &K8Panel_Org || c.Parent() == &K8Panel_Org) return;
        const bool keep = std::find(controls.begin(), controls.end(), &c) != controls.end();
        c.SetVisible(keep);
        c.SetEnabled(keep);
    });
}

// ---- the condition screen of 在建工程详情

std::vector<TK8XMZJButtonEdit*> TK8_Frame_XMZJ_DetailZCGC::Boxes() {
    // This list and the table in FieldsOf must name the same boxes. One listed only here would get
    // handlers but store nothing, and one listed only there would never be filled or wired.
    return {&K8LBEXMID, &K8BEJSDW, &K8LBEXMLX, &K8LBEXMXZ, &K8LBEJHLB, &K8LBEXMGM, &K8LBEXMYT, &K8LBE_JSZT};
}

std::pair<std::string*, std::string*> TK8_Frame_XMZJ_DetailZCGC::FieldsOf(const TControl& c) const {
    TQlysXMSFKBase* q = Condition();
    if (!q) return {nullptr, nullptr};
    TCondicXMSFKZZ& d = q->Data;
    const TBoxFields pairs[] = {
        {&K8LBEXMID, &d.ProjCodes, &d.ProjNames}, {&K8BEJSDW, &d.JSDWCode, &d.JSDWName},
        {&K8LBEXMLX, &d.XMLXCode, &d.XMLXName},   {&K8LBEXMXZ, &d.XMXZCode, &d.XMXZName},
        {&K8LBEJHLB, &d.JHLBCode, &d.JHLBName},   {&K8LBEXMGM, &d.XMGMCode, &d.XMGMName},
        {&K8LBEXMYT, &d.XMYTCode, &d.XMYTName},   {&K8LBE_JSZT, &d.JSZTCode, &d.JSZTName},
    };
    return FieldsOfBox(pairs, c);
}

void TK8_Frame_XMZJ_DetailZCGC::FillCtlsValue() {
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    // Every box of this screen is single-choice in effect, so each shows code and name together.
    for (TK8XMZJButtonEdit* b : Boxes())
        if (auto [code, name] = FieldsOf(*b); code) b->SetText(FmtCodeName(*code, *name));
}

void TK8_Frame_XMZJ_DetailZCGC::CtlsChangeValue(TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    auto* box = dynamic_cast<TK8XMZJButtonEdit*>(&c);
    auto [code, name] = FieldsOf(c);
    if (!box || !code) return;
    // The construction unit is again searched with the project box's text, as in PickOne of the
    // base condition screen.
    XMZJPickOne(*box, box == &K8BEJSDW ? K8LBEXMID.Text() : box->Text(), *code, *name);
}

void TK8_Frame_XMZJ_DetailZCGC::EditChangeValue(TControl& c, uint16_t, platform::TShiftState) {
    auto [code, name] = FieldsOf(c);
    auto* box = dynamic_cast<platform::TEdit*>(&c);
    if (!code || !box) return;
    *code = box->Text();
    // Here the name is emptied for the project box too, so after typing only the code field
    // carries the text.
    name->clear();
}

void TK8_Frame_XMZJ_DetailZCGC::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    for (TK8XMZJButtonEdit* b : Boxes()) {
        // The box pointer is captured by value because the loop variable changes with each round.
        b->OnButtonClick = clear ? platform::TNotifyEvent{} : [this, b](platform::TComponent&) { CtlsChangeValue(*b); };
        if (!clear)
            b->OnKeyUp = [this, b](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
                EditChangeValue(*b, key, shift);
            };
    }
}

// ---- the result screen base

TK8_Frame_Qalys_Base::TK8_Frame_Qalys_Base() : Action_Detail(ActionList1.AddAction("Action_Detail", "明细")) {
    Action_Detail.SetImageIndex(10);
}

// The condition screens reach their data through the object made here. A derived result screen
// overrides this to supply its own query builder, as TK8_Frame_Qalys_XMSFKZZ does.
std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_Base::DefineAbsFixFilterClass() {
    return std::make_unique<TQlysXMSFKBase>();
}

void TK8_Frame_Qalys_Base::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    // The query's base colour is the result grid's.
    query.SetTRColor(K8GridView_Rsut.Color);
    query.SetSubTRColor(K8GridView_Rsut.Color);
}

void TK8_Frame_Qalys_Base::InitFrame() {
    TK8AbsFixQAlysBaseFrame::InitFrame();
    K8Label_Unit.SetVisible(GetK8Context().GetAppFlag(projfund_jobs::AppVer_CZJJXM));
}

void TK8_Frame_Qalys_Base::CustomizeFrame() {
    // Grouping is switched on before the inherited call so that it is already in force while the
    // base sets up the screen.
    GetFilter().Base.Grouped = true;
    TK8AbsFixQAlysBaseFrame::CustomizeFrame();
}

// Shades the cell of the first query column by the row's level: level -1 takes the grid's own
// colour, level 0 a dark grey, and any other level, such as 1 or 2, a light grey.
void TK8_Frame_Qalys_Base::AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) {
    TK8AbsFixQAlysBaseFrame::AfterAppendRow(filler, level, row);
    platform::TK8GridView& grid = filler.Grid();
    const int col = filler.GridColOfColumn(0);
    // The column may have no place in the grid and the row may lie outside it after the inherited
    // call, so both are checked before the cell is touched.
    if (row < 0 || row >= grid.RowCount() || col < 0 || col >= grid.ColCount()) return;
    grid.PutCellColor(col, row,
                      level == -1 ? K8GridView_Rsut.Color
                      : level == 0 ? platform::TColor(0x808080)
                                   : platform::TColor(0xC0C0C0));
}

std::string TK8_Frame_Qalys_Base::CurRowKey(const char* field) { return XMZJRowText(*this, field); }

// Ownership of the builder passes on with the call, so the caller must not use it afterwards.
int TK8_Frame_Qalys_Base::DrillDown(platform::ClassID screen, std::unique_ptr<TQlysXMSFKBase> builder) {
    return XMZJDrillDown(*this, screen, std::move(builder));
}

// ---- 项目付款统计

std::unique_ptr<platform::TAbsFixFilterBase> TK8_Frame_Qalys_XMSFKZZ::DefineAbsFixFilterClass() {
    return std::make_unique<TQualysXMSFKZZ>();
}

void TK8_Frame_Qalys_XMSFKZZ::DefineQuery(platform::TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    query.CreateColumn("项目ID", "ProjID", platform::qctString).SetIsInner(true);
    // No subtotals: a content's amount is also in every ancestor's row, so a
    // sum over the tree would count it once per level.
    query.CreateColumn("项目编码", "ProjCode", platform::qctString);
    query.CreateColumn("项目名称", "ProjName", platform::qctString);
    query.CreateColumn("项目内容编码", "PCCode", platform::qctString);
    query.CreateColumn("项目内容", "PCName", platform::qctString);
    // The budget and unpaid amounts are defined but switched off, leaving the paid amount as the
    // one amount column shown at first.
    query.CreateColumn("预算金额", "DsgnMoney", platform::qctAmount).SetVisibled(false);
    query.CreateColumn("已付金额", "PayMoney", platform::qctAmount);
    query.CreateColumn("未付金额", "UnPayMoney", platform::qctAmount).SetVisibled(false);
}

void TK8_Frame_Qalys_XMSFKZZ::AfterFill() {
    TK8AbsFixQAlysBaseFrame::AfterFill();
    // The caption needs a condition of the TQlysXMSFKBase family. With another filter, or with no
    // project chosen, it is emptied so that the project of an earlier query does not remain. Code
    // 01 with name A reads 项目：01--A.
    const auto* q = dynamic_cast<const TQlysXMSFKBase*>(&GetFilter());
    if (q && !q->Data.ProjCodes.empty())
        K8Label_Proj.SetCaption(platform::Format("项目：%s--%s", {q->Data.ProjCodes, q->Data.ProjNames}));
    else
        K8Label_Proj.SetCaption("");
}

void TK8_Frame_Condic_XMSFKZZ::InitFrame() {
    TK8_Frame_Condic_Base::InitFrame();
    // Runs after the inherited set-up so that its choice of visible controls is the last one
    // applied. K8LBE_Content, hidden by the base constructor, becomes usable here.
    ShowOnly({&K8LBEXMID, &K8LBE_Content, &K8SECodeLevel});
    // The project content beside the project.
    K8LBE_Content.SetTop(K8LBEXMID.Top());
}

}  // namespace projfund_client
