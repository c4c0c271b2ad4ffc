/*
 * Provides the asset module's fixed query screens: a base for condition screens, a base for result
 * screens, and a pair of classes for each kind of query. A condition screen copies the condition
 * object into its controls with FillCtlsValue and stores each edit back with CtlsChangeValue,
 * while virtual lookups tell which field belongs to which control. A result screen names its
 * condition class and condition screen, then builds its columns, largely from compact text lists.
 * Several results open a further query on double-click, passing a newly built condition with the
 * row's values.
 */
#include "K8_Frame_ASSET_Qalys.h"

#include <cstdlib>

#include "platform/analysis/qalysenum.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace assets_client {

using platform::TComboBox;
using platform::TControl;
using platform::TQELQueryDef;

namespace {

// The whole trimmed text must be a number: " 42 " gives 42, while "42a" and an empty text give 0.
// For card numbers 0 means no limit, so unreadable input lifts the limit instead of raising an
// error.
int32_t TrimmedTextToInt(const std::string& text) {
    const std::string t = platform::Trim(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    return end && *end == 0 ? int32_t(v) : 0;
}

}  // namespace

// Both screens of a pair lead to the same help context. For example 0x12630019 matches the
// Condition member of the second entry and returns 9060100, as 0x1263001a does through Result. An
// ID that is not in the table returns 0.
int QalysHelpContext(platform::ClassID screen) {
    // Result screen, condition screen, help context.
    static constexpr struct {
        platform::ClassID Result, Condition;
        int Help;
    } kinds[] = {
        {0x12630018, 0x12630017, 9050100}, {0x1263001a, 0x12630019, 9060100}, {0x1263001c, 0x1263001b, 9060200},
        {0x1263001e, 0x1263001d, 9060300}, {0x12630020, 0x1263001f, 9050200}, {0x12630022, 0x12630021, 9060400},
        {0x12630024, 0x12630023, 9050300}, {0x12630026, 0x12630025, 9050400}, {0x1263002a, 0x12630029, 9070100},
        {0x1263002c, 0x1263002b, 9070200}, {0x1263002e, 0x1263002d, 9070300}, {0x12630030, 0x1263002f, 9070400},
        {0x12630032, 0x12630031, 9020800}, {0x12630053, 0x12630052, 9070500},
    };
    for (const auto& k : kinds)
        if (k.Result == screen || k.Condition == screen) return k.Help;
    return 0;
}

// Follows the same rule as the card number reader, but for amounts: "12.5" gives 12.5, and text
// with anything left over after the number gives 0. Since strtod does the parsing, "1e3" is
// accepted as 1000.
double ReadCostText(const std::string& text) {
    const std::string t = platform::Trim(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    return end && *end == 0 ? v : 0;
}

// ---- the condition screen base ----------------------------------------------------------

TK8_Frame_Condic_ASSERT_Base::TK8_Frame_Condic_ASSERT_Base() {
    // Captions, table IDs and limits set here are defaults. A derived constructor runs afterwards
    // and may give the same control another caption or another table, as the change and disposal
    // screens do.
    K8Label1.SetCaption("会计期间");
    K8Label2.SetCaption("年");
    K8Label3.SetCaption("月");
    K8Label4.SetCaption("年");
    K8Label5.SetCaption("月");
    K8Label6.SetCaption("到");
    for (auto* y : {&K8SpinEdit_SYear, &K8SpinEdit_EYear}) {
        // Provisional limits: FillCtlsValue replaces them once a condition and the context's
        // settings can be read.
        y->MinValue = 1900;
        y->MaxValue = 2999;
    }
    for (auto* p : {&K8SpinEdit_SPeriod, &K8SpinEdit_EPeriod}) {
        p->MinValue = 1;
        p->MaxValue = 12;
    }
    K8LabeledEdit_SCardNO.SetCaption("卡片编号");
    K8LabeledEdit_ECardNO.SetCaption("到");
    K8LabeledButtonEdit_ASSETType.SetCaption("资产类别");
    K8LabeledButtonEdit_ASSETType.TableID = 0x11400;
    K8LBE_ASSETTypeTO.SetCaption("资产类别（到）");
    K8LBE_ASSETTypeTO.TableID = 0x11400;
    K8Label7.SetCaption("类别级次");
    K8SE_TypeLevel.MinValue = 1;
    K8SE_TypeLevel.MaxValue = 20;
    K8SE_TypeLevel.SetValue(1);
    K8LabeledComboBox_DPRCTMtd.SetCaption("折旧方法");
    K8LabeledButtonEdit_BM.SetCaption("使用部门");
    K8LabeledButtonEdit_BM.TableID = 0x10202;
    K8LBE_BMTo.SetCaption("使用部门（到）");
    K8LBE_BMTo.TableID = 0x10202;
    K8LabeledButtonEdit_Place.SetCaption("存放地点");
    K8LabeledButtonEdit_Place.TableID = 0x11401;
    K8LabeledButtonEdit_Src.SetCaption("资产来源");
    K8LabeledButtonEdit_Src.TableID = 0x11402;
    K8LabeledComboBox_DPRCTState.SetCaption("折旧状态");
    K8LabeledComboBox_UseState.SetCaption("使用状态");
    K8LBE_strCatalog.SetCaption("资产目录（从）");
    K8LBE_strCatalog.TableID = 0x11413;
    K8LBE_tilCatalog.SetCaption("到");
    K8LBE_tilCatalog.TableID = 0x11413;
    K8LabeledEdit_AssertCode.SetCaption("资产编码");
    K8LabeledEdit_AssertName.SetCaption("资产名称");
    // A drop-down list takes no free text, so what is stored can only come from an item's attached
    // value.
    for (auto* c : {&K8LabeledComboBox_DPRCTMtd, &K8LabeledComboBox_DPRCTState, &K8LabeledComboBox_UseState})
        c->Style = platform::csDropDownList;
    // Hidden and disabled in the base form.
    for (TControl* c : std::initializer_list<TControl*>{&K8LBE_ASSETTypeTO, &K8LBE_BMTo, &K8Label7, &K8SE_TypeLevel,
                                                       &K8LBE_strCatalog, &K8LBE_tilCatalog, &K8CheckBox_IcldDECed}) {
        // A derived screen brings back the ones it needs by naming them in ShowOnly or Show, which
        // set both properties together.
        c->SetVisible(false);
        c->SetEnabled(false);
    }
}

// FillCtlsValue walks this list to show codes and names. A further button edit must be added here
// and also be known to CodeNameOf, or its stored choice will not appear.
std::vector<TK8LabeledButtonEdit*> TK8_Frame_Condic_ASSERT_Base::ButtonEdits() {
    return {&K8LabeledButtonEdit_ASSETType, &K8LBE_ASSETTypeTO, &K8LabeledButtonEdit_BM, &K8LBE_BMTo,
            &K8LabeledButtonEdit_Place,     &K8LabeledButtonEdit_Src, &K8LBE_strCatalog, &K8LBE_tilCatalog};
}

// Sets every control on the client panel, not just the named ones, so a call undoes earlier
// visibility choices. Controls that a derived class creates on this panel before the call must be
// named too, or they are hidden.
void TK8_Frame_Condic_ASSERT_Base::ShowOnly(std::initializer_list<TControl*> controls) {
    for (TControl* c : K8Panel_Client.Controls()) {
        // The organization panel is left as it is, whatever the caller lists.
        if (c == &K8Panel_Org) continue;
        bool shown = false;
        for (TControl* s : controls) shown = shown || s == c;
        c->SetVisible(shown);
        c->SetEnabled(shown);
    }
}

// Returns pointers into the condition itself, so writing through them changes the query. Either
// both are set or both are null, which is why callers test only the code pointer. Null means there
// is no condition or the control is not a base-data edit. A derived screen that reuses an edit for
// another purpose overrides this, and filling, selecting and typing all follow.
std::pair<std::string*, std::string*> TK8_Frame_Condic_ASSERT_Base::CodeNameOf(TControl& c) {
    TQalysASSERT_Base* q = Condition();
    if (!q) return {nullptr, nullptr};
    auto& d = q->Data;
    if (&c == &K8LabeledButtonEdit_ASSETType) return {&d.TypeCode, &d.TypeName};
    if (&c == &K8LBE_ASSETTypeTO) return {&d.TypeToCode, &d.TypeToName};
    if (&c == &K8LabeledButtonEdit_BM) return {&d.BMCode, &d.BMName};
    if (&c == &K8LBE_BMTo) return {&d.BMToCode, &d.BMToName};
    if (&c == &K8LabeledButtonEdit_Place) return {&d.PlaceCode, &d.PlaceName};
    if (&c == &K8LabeledButtonEdit_Src) return {&d.SrcCode, &d.SrcName};
    if (&c == &K8LBE_strCatalog) return {&d.StrCatalogCode, &d.StrCatalogName};
    if (&c == &K8LBE_tilCatalog) return {&d.TilCatalogCode, &d.TilCatalogName};
    return {nullptr, nullptr};
}

// Works as a pair with EnumFieldOf: this one tells which enumeration fills the combo, the other
// where the choice is stored. A screen that gives a combo a new meaning has to override both, or
// the listed values and the stored field will not belong together.
int32_t TK8_Frame_Condic_ASSERT_Base::EnumTypeOf(const TComboBox& combo) const {
    if (&combo == &K8LabeledComboBox_DPRCTMtd) return 38;
    if (&combo == &K8LabeledComboBox_DPRCTState) return 34;
    if (&combo == &K8LabeledComboBox_UseState) return 35;
    return 0;
}

// The pointer leads into the current condition. It is null without a condition or for a combo this
// class does not know, and callers then skip the combo.
int32_t* TK8_Frame_Condic_ASSERT_Base::EnumFieldOf(const TComboBox& combo) {
    TQalysASSERT_Base* q = Condition();
    if (!q) return nullptr;
    if (&combo == &K8LabeledComboBox_DPRCTMtd) return &q->Data.DPRCTWayID;
    if (&combo == &K8LabeledComboBox_DPRCTState) return &q->Data.DPRCTState;
    if (&combo == &K8LabeledComboBox_UseState) return &q->Data.UseState;
    return nullptr;
}

void TK8_Frame_Condic_ASSERT_Base::FillEnumValues(TComboBox& combo, int32_t enumType) {
    combo.Clear();
    // The explicit int32_t matters, because GetEnumValue and SetEnumValue look for exactly that
    // type inside the std::any. The first item carries 0 and stands for no choice.
    combo.AddItem("（无）", int32_t(0));
    for (const auto& e : platform::K8_Enum_List(enumType)) combo.AddItem(e.Caption, e.ID);
}

// Three outcomes: -1 when nothing is selected, the attached number of the selected item, or 0 when
// the item carries no int32_t. The pointer form of any_cast yields null on a type mismatch instead
// of throwing.
int32_t TK8_Frame_Condic_ASSERT_Base::GetEnumValue(const TComboBox& combo) {
    if (combo.ItemIndex() < 0) return -1;
    const std::any& o = combo.Items(combo.ItemIndex()).Object;
    const int32_t* v = std::any_cast<int32_t>(&o);
    return v ? *v : 0;
}

// Selects the first item carrying the value, or none if no item does. A stored -1 therefore
// survives a round trip: it matches no item, leaves the combo unselected, and GetEnumValue reads
// -1 again.
void TK8_Frame_Condic_ASSERT_Base::SetEnumValue(TComboBox& combo, int32_t value) {
    for (int i = 0; i < combo.Count(); ++i) {
        const int32_t* v = std::any_cast<int32_t>(&combo.Items(i).Object);
        if (v && *v == value) {
            combo.SetItemIndex(i);
            return;
        }
    }
    combo.SetItemIndex(-1);
}

void TK8_Frame_Condic_ASSERT_Base::FillCtlsValue() {
    // The platform's own filling comes first. Without a condition of this family the method then
    // stops and leaves the controls below as they are.
    TK8AbsFixQAlysCondiBaseFrame::FillCtlsValue();
    TQalysASSERT_Base* q = Condition();
    if (!q) return;
    const auto& d = q->Data;
    // The period range the context allows: the first period of the books to the current one.
    auto& ctx = GetK8Context();
    // Without the setting the range starts at 1900.
    const int first = int(ctx.Settings().GetInt("AssetBooksFirstYear", 1900));
    for (auto* y : {&K8SpinEdit_SYear, &K8SpinEdit_EYear}) {
        // Taking the smaller and the larger value keeps the current year inside the range even
        // when the setting lies after it. With a first year of 2015 and a current year of 2024 the
        // range is 2015 to 2999; with a first year of 2030 it starts at 2024.
        y->MinValue = std::min(first, ctx.GetCurrYear());
        y->MaxValue = std::max(2999, ctx.GetCurrYear());
    }
    K8SpinEdit_SYear.SetValue(d.SYear);
    K8SpinEdit_EYear.SetValue(d.EYear);
    K8SpinEdit_SPeriod.SetValue(d.SPeriod);
    K8SpinEdit_EPeriod.SetValue(d.EPeriod);
    K8SE_TypeLevel.SetValue(d.TypeLevel);
    // No card number (0) is no limit: the edit stays empty, not "0".
    K8LabeledEdit_SCardNO.SetText(d.SCardID ? std::to_string(d.SCardID) : std::string());
    // The upper card number follows the same rule: 0 becomes an empty edit, which TrimmedTextToInt
    // reads back as 0.
    K8LabeledEdit_ECardNO.SetText(d.ECardID ? std::to_string(d.ECardID) : std::string());
    K8LabeledEdit_AssertCode.SetText(d.AssertCode);
    K8LabeledEdit_AssertName.SetText(d.AssertName);
    // CodeNameOf is virtual, so an edit that a derived screen has redirected shows that screen's
    // own field here.
    for (TK8LabeledButtonEdit* b : ButtonEdits()) {
        auto [code, name] = CodeNameOf(*b);
        if (code) b->SetText(FmtCodeName(*code, *name));
    }
    for (TComboBox* c : {&K8LabeledComboBox_DPRCTMtd, &K8LabeledComboBox_DPRCTState, &K8LabeledComboBox_UseState}) {
        // The list has to be rebuilt before the selection is set, because SetEnumValue searches
        // the items already in the combo.
        FillEnumValues(*c, EnumTypeOf(*c));
        if (int32_t* f = EnumFieldOf(*c)) SetEnumValue(*c, *f);
    }
    K8CheckBox_IcldDECed.SetChecked(d.IcldDECed);
}

// The reverse of FillCtlsValue, for one control at a time. The sender is recognised by its
// address; only combos and button edits are then handled by type, through the virtual lookups. A
// control that matches nothing changes nothing, so derived screens can pass every control through
// here and treat their own separately.
void TK8_Frame_Condic_ASSERT_Base::CtlsChangeValue(TControl& c) {
    TK8AbsFixQAlysCondiBaseFrame::CtlsChangeValue(c);
    TQalysASSERT_Base* q = Condition();
    if (!q) return;
    auto& d = q->Data;
    if (&c == &K8SpinEdit_SYear) d.SYear = K8SpinEdit_SYear.Value();
    else if (&c == &K8SpinEdit_EYear) d.EYear = K8SpinEdit_EYear.Value();
    else if (&c == &K8SpinEdit_SPeriod) d.SPeriod = K8SpinEdit_SPeriod.Value();
    else if (&c == &K8SpinEdit_EPeriod) d.EPeriod = K8SpinEdit_EPeriod.Value();
    else if (&c == &K8SE_TypeLevel) d.TypeLevel = K8SE_TypeLevel.Value();
    else if (&c == &K8LabeledEdit_SCardNO) d.SCardID = TrimmedTextToInt(K8LabeledEdit_SCardNO.Text());
    else if (&c == &K8LabeledEdit_ECardNO) d.ECardID = TrimmedTextToInt(K8LabeledEdit_ECardNO.Text());
    else if (&c == &K8LabeledEdit_AssertCode) d.AssertCode = K8LabeledEdit_AssertCode.Text();
    else if (&c == &K8LabeledEdit_AssertName) d.AssertName = K8LabeledEdit_AssertName.Text();
    else if (&c == &K8CheckBox_IcldDECed) d.IcldDECed = K8CheckBox_IcldDECed.Checked();
    else if (auto* combo = dynamic_cast<TComboBox*>(&c)) {
        // A combo without a field in the condition is ignored here, so a derived screen must store
        // its own extra combos.
        if (int32_t* f = EnumFieldOf(*combo)) *f = GetEnumValue(*combo);
    } else if (auto* b = dynamic_cast<TK8LabeledButtonEdit*>(&c)) {
        // The base-data choice for the typed text.
        auto [code, name] = CodeNameOf(*b);
        if (!code) return;
        // The trimmed text is handed to the selection. The chosen row's column 6 becomes the code
        // and column 8 the name.
        platform::TK8CacheItem* row = SelectBaseData(b->TableID, 6, platform::Trim(b->Text()));
        if (row) {
            *code = row->FieldByColumnID(6).AsString();
            *name = row->FieldByColumnID(8).AsString();
        } else {
            // No row chosen means no limit: code and name are emptied, and the typed text
            // disappears with them when the edit is rewritten below.
            code->clear();
            name->clear();
        }
        // A button edit's text change reaches no handler (typing goes by key release).
        b->SetText(FmtCodeName(*code, *name));
    }
}

// Stores the typed text as the code on each key release, without opening the selection, so a code
// typed by hand takes effect even if the button is never pressed. Emptying the edit also clears
// the name, so that no name remains without a code.
void TK8_Frame_Condic_ASSERT_Base::EditChangeValue(TControl& c, uint16_t, platform::TShiftState) {
    auto [code, name] = CodeNameOf(c);
    auto* edit = dynamic_cast<platform::TEdit*>(&c);
    if (!code || !edit) return;
    const std::string text = platform::Trim(edit->Text());
    *code = text;
    if (text.empty()) name->clear();
}

// Attaches the handlers, or removes them when clear is true. Walking the panel instead of a fixed
// list means that edits, combos and the like which a derived screen creates on K8Panel_Client are
// connected without further code.
void TK8_Frame_Condic_ASSERT_Base::SetCtlsEvent(bool clear) {
    TK8AbsFixQAlysCondiBaseFrame::SetCtlsEvent(clear);
    attached_ = !clear;
    K8Panel_Client.ForEachControl([&](TControl& c) {
        // This test must come before the one for TEdit: a button edit is also a TEdit and would
        // otherwise get an OnChange handler.
        if (auto* b = dynamic_cast<TK8LabeledButtonEdit*>(&c)) {
            // With a change handler, the SetText at the end of CtlsChangeValue would call
            // CtlsChangeValue again and reopen the selection.
            b->OnChange = nullptr;
            b->OnClick = clear ? platform::TNotifyEvent{} : [this, b](platform::TComponent&) { CtlsChangeValue(*b); };
            b->OnKeyUp = clear ? platform::TKeyEvent{}
                               : [this, b](platform::TComponent&, uint16_t& key, platform::TShiftState shift) {
                                     EditChangeValue(*b, key, shift);
                                 };
        } else if (auto* e = dynamic_cast<platform::TEdit*>(&c)) {
            // The return leaves only this callback, so the walk goes on with the next control. The
            // organization edit gets no handler here.
            if (&c == &K8Edit_Org) return;
            e->OnChange = clear ? platform::TNotifyEvent{} : [this, e](platform::TComponent&) { CtlsChangeValue(*e); };
        } else if (auto* combo = dynamic_cast<TComboBox*>(&c)) {
            combo->OnChange =
                clear ? platform::TNotifyEvent{} : [this, combo](platform::TComponent&) { CtlsChangeValue(*combo); };
        } else if (auto* check = dynamic_cast<platform::TCheckBox*>(&c)) {
            check->OnClick =
                clear ? platform::TNotifyEvent{} : [this, check](platform::TComponent&) { CtlsChangeValue(*check); };
        } else if (auto* radio = dynamic_cast<platform::TRadioGroup*>(&c)) {
            radio->OnClick =
                clear ? platform::TNotifyEvent{} : [this, radio](platform::TComponent&) { CtlsChangeValue(*radio); };
        } else if (auto* date = dynamic_cast<platform::TDateEdit*>(&c)) {
            date->OnChange =
                clear ? platform::TNotifyEvent{} : [this, date](platform::TComponent&) { CtlsChangeValue(*date); };
        }
    });
}

// ---- the result screen base --------------------------------------------------------------

TK8_Frame_Qalys_ASSERT_Base::TK8_Frame_Qalys_ASSERT_Base()
    : Action_ExportCustom(ActionList1.AddAction("Action_ExportCustom", "自定义导出")),
      Action_BatchPrint(ActionList1.AddAction("Action_BatchPrint", "批量打印")) {
    // The platform action's handler is looked up when the user clicks, not copied now, so a
    // handler assigned later is the one that runs.
    Action_ExportCustom.OnExecute = [this](platform::TComponent& c) { Action_ExportExcel.OnExecute(c); };
    Action_BatchPrint.OnExecute = [this](platform::TComponent& c) { Action_Print.OnExecute(c); };
}

void TK8_Frame_Qalys_ASSERT_Base::DefineQuery(TQELQueryDef& query) {
    TK8AbsFixQAlysBaseFrame::DefineQuery(query);
    query.NotModifyBills = true;  // the family's display option
}

// Gives the text of the current row's cell. A column absent from the grid, or no valid current
// row, gives an empty string, so callers need no bounds checks of their own.
std::string TK8_Frame_Qalys_ASSERT_Base::RowValue(const char* field) {
    const int col = ColByColumnName(field);
    const int row = GetGridView().Row();
    if (col < 0 || row < 0 || row >= GetGridView().RowCount()) return {};
    return GetGridView().Cells(col, row);
}

// The value passes through a double, which represents every int32_t exactly. Callers that read a
// card number treat 0 as no card.
int32_t TK8_Frame_Qalys_ASSERT_Base::RowInt(const char* field) {
    return int32_t(CellDataAsFloat(RowValue(field), 0));
}

// Guards the double-click handlers. Heading rows fail the first test, and a row to which the
// filler assigns a level of 0 or more is not a plain data row, so it opens nothing.
bool TK8_Frame_Qalys_ASSERT_Base::OnDataRow() {
    const int row = GetGridView().Row();
    return row > GetHeadRowCount() && row < GetGridView().RowCount() &&
           platform::TQELQueryFiller::LevelOfRow(GetGridView(), row) < 0;
}

void TK8_Frame_Qalys_ASSERT_Base::AddColumns(TQELQueryDef& query, const char* columns) {
    for (const std::string& line : platform::SplitString(columns, '\n')) {
        if (platform::Trim(line).empty()) continue;
        auto parts = platform::SplitString(platform::Trim(line), '|');
        // A line with fewer than three parts is passed over without a message, so a mistyped
        // separator shows up only as a missing column.
        if (parts.size() < 3) continue;
        // The text lists the field first, whereas CreateColumn takes the caption first, hence the
        // swapped indexes.
        auto& col = query.CreateColumn(parts[1], parts[0], std::atoi(parts[2].c_str()));
        const std::string marks = parts.size() > 3 ? parts[3] : "";
        if (marks.find('H') != std::string::npos) col.SetVisibled(false);
        if (marks.find('I') != std::string::npos) col.SetIsInner(true);
        if (marks.find('S') != std::string::npos) col.SetGathered(true);
        if (marks.find('G') != std::string::npos) col.SetGrouped(true);
        // Several K marks add their orderings in the order of the lines.
        if (marks.find('K') != std::string::npos) query.QueryOrders().AddOrderByColumn(parts[0], 0);
    }
}

// Takes over the condition. The mark must be set before the move, because the local pointer is
// null afterwards.
void TK8_Frame_Qalys_ASSERT_Base::DrillDown(platform::ClassID classID, std::unique_ptr<TQalysASSERT_Base> condition) {
    condition->SetGivenObject(true);
    platform::ShowFixQueryFrame(this, 4, classID, std::move(condition));
}

// =====================================================================================
// The kinds
// =====================================================================================

// Card columns shared by the asset query, the layered query and the card tree.
const char* const TK8_Frame_Qalys_ASSERT_Base::CardColumnsHead = R"(RwID|卡片编号|4|K
BillTag|单据标识|4|H
BillCode|资产代码|10|
StdName|资产名称|10|
TypeID|资产类别ID|4|H
TypeCode|资产类别编码|10|H
TypeName|资产类别|10|)";

// Line breaks inside the raw string separate the columns for AddColumns, so each column has to
// stay on one line. The workload quantities are marked both S and H: they are gathered but not
// shown.
const char* const TK8_Frame_Qalys_ASSERT_Base::CardDepreciationColumns = R"(RMValueRate|残值率|8|H
RMValue|预计残值|8|S
DPRCTRate|折旧率|8|H
DPRCTValue|折旧金额|8|S
DPRCTTotal|累计折旧|8|S
CurrValue|账面净值|8|S
ExptLoad|预计工作量|8|SH
CmpltLoad|已完成工作量|8|SH
LoadUnit|工作量单位|10|H
UseState|使用状态编码|4|H
UseStateName|使用状态|10|
DPRCTState|折旧状态编码|4|H
DPRCTStateName|折旧状态|10|)";

// ID and code columns are hidden companions of the visible names. Hidden or not, each one is
// created under its field name.
const char* const TK8_Frame_Qalys_ASSERT_Base::CardColumnsTail = R"(SrcID|资产来源ID|4|H
SrcCode|资产来源编码|10|H
SrcName|资产来源|10|
BillDate|建卡日期|6|H
BuildDate|构建日期|6|H
UseDate|使用日期|6|H
PlaceID|存放地点ID|4|H
PlaceCode|存放地点编码|10|H
PlaceName|存放地点|10|
BMID|使用部门ID|4|H
BMCode|使用部门编码|10|H
BMName|使用部门|10|
Spec|型号规格|10|H
QTYUnit|单位|10|H
QTY|数量|8|H
Price|单价|8|H
DPRCTWayID|折旧方法编号|4|H
DPRCTWayName|折旧方法|10|
OrgnValue|资产原值|8|S
DeValue|减值准备|8|S)";

// ---- asset query

class TK8_Frame_Condic_ASSERT_Card : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_Card, 0x12630017);
    TK8_Frame_Condic_ASSERT_Card() {
        // K8LabeledEdit_AssertName is not named and therefore stays hidden on this screen.
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8Label2, &K8SpinEdit_SPeriod, &K8Label3, &K8Label6, &K8SpinEdit_EYear,
                  &K8Label4, &K8SpinEdit_EPeriod, &K8Label5, &K8LabeledEdit_SCardNO, &K8LabeledEdit_ECardNO,
                  &K8LabeledButtonEdit_ASSETType, &K8LBE_ASSETTypeTO, &K8Label7, &K8SE_TypeLevel,
                  &K8LabeledButtonEdit_BM, &K8LBE_BMTo, &K8LabeledButtonEdit_Place, &K8LabeledButtonEdit_Src,
                  &K8LabeledComboBox_DPRCTMtd, &K8LabeledComboBox_UseState, &K8LabeledComboBox_DPRCTState,
                  &K8LBE_strCatalog, &K8LBE_tilCatalog, &K8CheckBox_IcldDECed, &K8LabeledEdit_AssertCode});
        K8Label1.SetCaption("建卡期间");
        K8Label7.SetCaption("级次");
        // The asset code edit is reused under another caption. What is typed still goes to
        // Data.AssertCode, so for this query that member holds the name asked for by the new
        // caption.
        K8LabeledEdit_AssertCode.SetCaption("制单人");
    }
};

class TK8_Frame_Qalys_ASSERT_Card : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_Card, QalysCardFrameID);
    TK8_Frame_Qalys_ASSERT_Card() {
        Action_RefBill.SetCaption("卡片");
        // Only the caption differs: the action still forwards to the Excel export, as the base
        // constructor arranged.
        Action_ExportCustom.SetCaption("条码数据导出");
    }
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_Card>();
    }
    // Must equal the ID given to K8_CLASS in the matching condition screen. Nothing checks the two
    // numbers against each other at compile time, and the same holds for the other result screens.
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630017; }
    void DefineQuery(TQELQueryDef& q) override {
        TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
        // Added with |= so that options already set by the base definition are kept.
        q.Options |= 1;
        AddColumns(q, CardColumnsHead);
        // The only column of this query marked for grouping.
        AddColumns(q, "MstrTypeName|资产大类|10|G");
        AddColumns(q, CardColumnsTail);
        AddColumns(q, R"(ExptMonth|使用寿命（月）|4|
UsedMonth1|已使用月数|4|)");
        AddColumns(q, CardDepreciationColumns);
        // The card's stored count is the months already depreciated; the
        // months since the use date above carry the caption 已使用月数, so
        // the two headings (and an export's header row) stay apart.
        AddColumns(q, R"(Remark|备注|10|
Period|录入期间|4|
ZTYear|录入年度|4|
UsedMonth|已计提月数|4|
OrgID|组织ID|4|H)");
    }
};

// ---- depreciation query

class TK8_Frame_Condic_ASSERT_DPRCT : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_DPRCT, 0x12630019);
    TK8_Frame_Condic_ASSERT_DPRCT() {
        // Only the start year is offered. The period edits stay hidden because the result always
        // has a column for each of the twelve months.
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8LabeledEdit_SCardNO, &K8LabeledEdit_ECardNO,
                  &K8LabeledButtonEdit_ASSETType, &K8LBE_ASSETTypeTO, &K8Label7, &K8SE_TypeLevel});
        K8Label1.SetCaption("年    度");
        K8Label7.SetCaption("级次");
    }
};

class TK8_Frame_Qalys_ASSERT_DPRCT : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_DPRCT, QalysDPRCTFrameID);
    TK8_Frame_Qalys_ASSERT_DPRCT() {
        Action_RefBill.SetCaption("明细");
        // Replaces the action's handler, so the button and a double-click open the same detail.
        Action_RefBill.OnExecute = [this](platform::TComponent&) { OpenDetail(); };
    }
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_DPRCT>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630019; }
    void DefineQuery(TQELQueryDef& q) override {
        TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
        q.Options |= 1;
        AddColumns(q, R"(RwID|卡片编号|4|
BillCode|资产代码|10|
StdName|资产名称|10|
MstrTypeName|资产大类|10|G)");
        // Creates DPRCT1 to DPRCT12. For p = 3 the field is DPRCT3 and the caption 3月折旧额. The
        // field names must match those the query delivers.
        for (int p = 1; p <= 12; ++p)
            q.CreateColumn(std::to_string(p) + "月折旧额", "DPRCT" + std::to_string(p), platform::qctAmount)
                .SetGathered(true);
        q.CreateColumn("合计", "DPRCTYear", platform::qctAmount).SetGathered(true);
    }
    void DoGridViewDblClick(bool& handled) override {
        handled = false;
        OpenDetail();
    }
    // Opens the depreciation bills behind one row. The year comes from the condition that produced
    // the result, the periods cover the whole year, and equal start and end card numbers limit it
    // to one card. With year 2023 and card 57 the detail runs from 2023/1 to 2023/12 for cards 57
    // to 57.
    void OpenDetail() {
        if (!OnDataRow()) return;
        const int32_t card = RowInt("RwID");
        // 0 would mean no card limit in the new condition, so the detail would cover all cards.
        if (card == 0) return;
        auto& src = Condition();
        auto& ctx = GetK8Context();
        auto dtl = std::make_unique<TQalysASSERT_DPRCTDtl>();
        dtl->SetUIContext(&ctx);
        dtl->Data.SYear = dtl->Data.EYear = src.Data.SYear;
        dtl->Data.SPeriod = 1;
        dtl->Data.EPeriod = 12;
        dtl->Data.SCardID = dtl->Data.ECardID = card;
        // Keeps the detail within the organization of the query it was opened from.
        dtl->SetOrgID(src.OrgID());
        DrillDown(QalysDPRCTDtlFrameID, std::move(dtl));
    }
};

// ---- asset detail query

class TK8_Frame_Condic_ASSERT_Dtl : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_Dtl, 0x1263001b);
    TK8_Frame_Condic_ASSERT_Dtl() {
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8Label2, &K8SpinEdit_SPeriod, &K8Label3, &K8Label6, &K8SpinEdit_EYear,
                  &K8Label4, &K8SpinEdit_EPeriod, &K8Label5, &K8LabeledEdit_SCardNO, &K8LabeledButtonEdit_ASSETType,
                  &K8LabeledComboBox_DPRCTMtd, &K8LabeledButtonEdit_BM, &K8LabeledButtonEdit_Place,
                  &K8LabeledButtonEdit_Src, &K8LabeledComboBox_DPRCTState, &K8LabeledComboBox_UseState});
    }
    // More than one period may be queried only for a named card. The platform's checks run first,
    // and their refusal stands.
    bool CheckCanOk() override {
        if (!TK8_Frame_Condic_ASSERT_Base::CheckCanOk()) return false;
        TQalysASSERT_Base* q = Condition();
        if (!q) return true;
        const auto& d = q->Data;
        // Year and period are joined into one comparable number: 2023/11 becomes 202311 and 2024/2
        // becomes 202402. Periods reach at most 12, so two digits are enough. Equal numbers mean a
        // single period, and then no card is needed.
        if (d.SYear * 100 + d.SPeriod != d.EYear * 100 + d.EPeriod && d.SCardID <= 0) {
            platform::K8MsgHint("期间选择了范围，需要指定卡片编号");
            return false;
        }
        return true;
    }
};

class TK8_Frame_Qalys_ASSERT_Dtl : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_Dtl, QalysDtlFrameID);
    TK8_Frame_Qalys_ASSERT_Dtl() { Action_RefBill.SetVisible(false); }
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_Dtl>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x1263001b; }
    void DefineQuery(TQELQueryDef& q) override {
        TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
        // The card number is in AssetID here, not in RwID as in the card query; the double-click
        // below depends on that name.
        AddColumns(q, R"(AssetID|卡片编号|4|
BillCode|资产代码|10|
StdName|资产名称|10|
TypeID|资产类别ID|4|H
TypeCode|资产类别编码|10|H
TypeName|资产类别|10|
SrcID|资产来源ID|4|H
SrcCode|资产来源编码|10|H
SrcName|资产来源|10|
PlaceID|存放地点ID|4|H
PlaceCode|存放地点编码|10|H
PlaceName|存放地点|10|
BMID|使用部门ID|4|H
BMCode|使用部门编码|10|H
BMName|使用部门|10|
DPRCTWayID|折旧方法编号|4|H
DPRCTWayName|折旧方法|10|
OrgnValue|资产原值|8|S
DeValue|减值准备|8|S
ExptMonth|使用寿命（月）|8|
UsedMonth|已使用月数|8|
RMValueRate|残值率|8|H
RMValue|预计残值|8|S
DPRCTRate|折旧率|8|H
DPRCTValue|计算折旧金额|8|S
CurrDPRCT|本期折旧金额|8|S
DPRCTTotal|累计折旧|8|S
CurrValue|账面净值|8|S
ExptLoad|预计工作量|8|SH
CmpltLoad|已完成工作量|8|SH
UseState|使用状态编码|4|H
UseStateName|使用状态|10|
DPRCTState|折旧状态编码|4|H
DPRCTStateName|折旧状态|10|
Period|折旧期间|4|
ZTYear|折旧年度|4|
OrgID|组织ID|4|H)");
    }
    // A condition naming one card shows no balances on its rows.
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override {
        TK8_Frame_Qalys_ASSERT_Base::AfterAppendRow(filler, level, row);
        const auto& d = Condition().Data;
        // A start and end of 57 name one card and blank the cells; 0 and 0 name no card and leave
        // them.
        if (d.SCardID == 0 || d.SCardID != d.ECardID) return;
        // The period's own depreciation, in DPRCTValue and CurrDPRCT, is not in this list and
        // stays visible.
        for (const char* f : {"OrgnValue", "DeValue", "RMValue", "DPRCTTotal", "CurrValue", "ExptLoad", "CmpltLoad"}) {
            const int col = ColByColumnName(f);
            if (col >= 0 && row >= 0 && row < GetGridView().RowCount()) GetGridView().SetCells(col, row, "");
        }
    }
    void DoGridViewDblClick(bool& handled) override {
        handled = false;
        if (!OnDataRow()) return;
        auto& src = Condition();
        auto dtl = std::make_unique<TQalysASSERT_DPRCTDtl>();
        dtl->SetUIContext(&GetK8Context());
        // Year and period come from the row, not from the condition: in a result covering several
        // periods, a double-click on the row of 2023/5 opens the bills of that period alone.
        dtl->Data.SYear = dtl->Data.EYear = RowInt("ZTYear");
        dtl->Data.SPeriod = dtl->Data.EPeriod = RowInt("Period");
        // Without the AssetID column the detail is not limited to a card.
        if (ColByColumnName("AssetID") >= 0) dtl->Data.SCardID = dtl->Data.ECardID = RowInt("AssetID");
        dtl->SetOrgID(src.OrgID());
        DrillDown(QalysDPRCTDtlFrameID, std::move(dtl));
    }
};

// ---- the bill queries (the platform's bill of the row)

#define K8_ASSET_BILL_QUERY(Name, ResultID, CondiID, Filter, Columns)                                 \
    class TK8_Frame_Qalys_ASSERT_##Name : public TK8_Frame_Qalys_ASSERT_Base {                       \
    public:                                                                                           \
        K8_CLASS(TK8_Frame_Qalys_ASSERT_##Name, ResultID);                                            \
        std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {             \
            return std::make_unique<Filter>();                                                        \
        }                                                                                             \
        platform::ClassID DefineCondiFrameClassID() override { return CondiID; }                      \
        void DefineQuery(TQELQueryDef& q) override {                                                  \
            TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);                                              \
            AddColumns(q, Columns);                                                                   \
        }                                                                                             \
    }

// The period range and the card range; kinds add their own.
class TK8_Frame_Condic_ASSERT_Range : public TK8_Frame_Condic_ASSERT_Base {
public:
    TK8_Frame_Condic_ASSERT_Range() {
        // Runs before any derived constructor body, so derived kinds begin with just these
        // controls and add theirs with Show. Calling ShowOnly again would discard this set.
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8Label2, &K8SpinEdit_SPeriod, &K8Label3, &K8Label6, &K8SpinEdit_EYear,
                  &K8Label4, &K8SpinEdit_EPeriod, &K8Label5, &K8LabeledEdit_SCardNO, &K8LabeledEdit_ECardNO});
    }
    // Unlike ShowOnly, this hides nothing, so it can be called after it to add controls.
    void Show(std::initializer_list<TControl*> controls) {
        for (TControl* c : controls) {
            c->SetVisible(true);
            c->SetEnabled(true);
        }
    }
};

class TK8_Frame_Condic_ASSERT_DPRCTDtl : public TK8_Frame_Condic_ASSERT_Range {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_DPRCTDtl, 0x1263001d);
    TK8_Frame_Condic_ASSERT_DPRCTDtl() {
        // The use state combo serves here for the depreciation type. Caption, enumeration and
        // target field are each redirected, and the three have to be changed together.
        Show({&K8LabeledComboBox_UseState});
        K8LabeledComboBox_UseState.SetCaption("折旧方式");
    }

protected:
    // Called from FillCtlsValue after construction is complete, so the override takes effect. The
    // other combos keep their usual enumerations.
    int32_t EnumTypeOf(const TComboBox& c) const override {
        return &c == &K8LabeledComboBox_UseState ? 36 : TK8_Frame_Condic_ASSERT_Range::EnumTypeOf(c);
    }
    int32_t* EnumFieldOf(const TComboBox& c) override {
        // The cast gives null for a missing condition or one of another class, and the base lookup
        // then decides.
        auto* q = dynamic_cast<TQalysASSERT_DPRCTDtl*>(Condition());
        if (q && &c == &K8LabeledComboBox_UseState) return &q->Own.DPRCTType;
        return TK8_Frame_Condic_ASSERT_Range::EnumFieldOf(c);
    }
};
// The macro generates a complete result screen class, in which only the ID, the condition class,
// the condition screen and the columns vary. It adds no constructor, so the base class's actions
// stay as they are. The raw string counts as one macro argument, since text within a literal is
// not split at commas.
K8_ASSET_BILL_QUERY(DPRCTDtl, QalysDPRCTDtlFrameID, 0x1263001d, TQalysASSERT_DPRCTDtl, R"(RwID|单据ID|4|IH
BillTag|单据标识|4|IH
BillDate|折旧日期|6|
DPRCTType|折旧方式编码|4|H
DPRCTWayName|折旧方式|10|
Period|折旧期间|4|
ZTYear|折旧年度|4|
ConfirmFlag|折旧确认|0|
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
OrgnDPRCTValue|计算折旧额|8|S
CurrDPRCTValue|本次折旧额|8|S
DPRCTTotal|累计折旧|8|
Remark|备注|10|)");

class TK8_Frame_Condic_ASSERT_CHG : public TK8_Frame_Condic_ASSERT_Range {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_CHG, 0x1263001f);
    TK8_Frame_Condic_ASSERT_CHG() {
        Show({&K8LabeledButtonEdit_ASSETType});
        K8LabeledButtonEdit_ASSETType.SetCaption("变动项目");
        // The asset type edit now selects from another base table, and CodeNameOf below sends the
        // result to the change item's fields instead of Data.TypeCode.
        K8LabeledButtonEdit_ASSETType.TableID = 0x11405;
    }

protected:
    // This one override serves display, selection and typing, since all three ask it where the
    // code and name are kept.
    std::pair<std::string*, std::string*> CodeNameOf(TControl& c) override {
        auto* q = dynamic_cast<TQalysASSERT_CHG*>(Condition());
        if (q && &c == &K8LabeledButtonEdit_ASSETType) return {&q->Own.CHGItmCode, &q->Own.CHGItmName};
        return TK8_Frame_Condic_ASSERT_Range::CodeNameOf(c);
    }
};
K8_ASSET_BILL_QUERY(CHG, QalysCHGFrameID, 0x1263001f, TQalysASSERT_CHG, R"(RwID|单据ID|4|IH
BillTag|单据标识|4|IH
BillDate|变动日期|6|
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
Period|变动期间|4|
ZTYear|变动年度|4|
ConfirmFlag|变动标志|0|
CHGItmID|变动项目ID|4|H
CHGItemCode|变动项目编码|10|H
CHGItmName|变动项目|10|
BeforeValue|变动前值|10|
AfterValue|变动后值|10|)");

class TK8_Frame_Condic_ASSERT_DEC : public TK8_Frame_Condic_ASSERT_Range {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_DEC, 0x12630021);
    TK8_Frame_Condic_ASSERT_DEC() {
        // The asset type edit and the depreciation state combo keep their usual meaning; only the
        // storage place edit is reused, for the way of disposal.
        Show({&K8LabeledButtonEdit_ASSETType, &K8LabeledButtonEdit_Place, &K8LabeledComboBox_DPRCTState});
        K8LabeledButtonEdit_Place.SetCaption("减少方式");
        K8LabeledButtonEdit_Place.TableID = 0x11403;
    }

protected:
    // Data.PlaceCode and Data.PlaceName are never touched from this screen, because the place edit
    // resolves to the kind's own fields whenever the condition is of this class.
    std::pair<std::string*, std::string*> CodeNameOf(TControl& c) override {
        auto* q = dynamic_cast<TQalysASSERT_DEC*>(Condition());
        if (q && &c == &K8LabeledButtonEdit_Place) return {&q->Own.DeTypeCode, &q->Own.DeTypeName};
        return TK8_Frame_Condic_ASSERT_Range::CodeNameOf(c);
    }
};
K8_ASSET_BILL_QUERY(DEC, QalysDECFrameID, 0x12630021, TQalysASSERT_DEC, R"(RwID|单据ID|4|IH
BillTag|单据标识|4|IH
BillDate|减少日期|6|
Period|减少期间|4|
ZTYear|减少年度|4|
ConfirmFlag|减少标志|4|
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
DeTypeID|减少方式ID|4|H
DeTypeCode|减少方式编码|10|H
DeTypeName|减少方式|10|
OrgnValue|资产原值|8|S
RMValue|预计残值|8|S
DeValue|减值准备|8|S
DPRCTTotal|累计折旧|8|S
CurrValue|账面净值|8|S
GainValue|回收价值|8|S)");

class TK8_Frame_Condic_ASSERT_LOAD : public TK8_Frame_Condic_ASSERT_Range {
public:
    // Adds no controls: the period and card ranges from the base are the whole condition.
    K8_CLASS(TK8_Frame_Condic_ASSERT_LOAD, 0x12630023);
};
K8_ASSET_BILL_QUERY(LOAD, QalysLOADFrameID, 0x12630023, TQalysASSERT_LOAD, R"(RwID|单据ID|4|IH
BillTag|单据标识|4|IH
BillDate|单据日期|6|
Period|工作量期间|4|
ZTYear|工作量年度|4|
ConfirmFlag|工作量标志|4|
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
ExptLoad|预计工作量|7|S
CmpltLoad|已完成工作量|7|S
LoadUnit|工作量单位|10|
CurrLoad|本次工作量|7|S)");

class TK8_Frame_Condic_ASSERT_SPLIT : public TK8_Frame_Condic_ASSERT_Range {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_SPLIT, 0x12630025);
    TK8_Frame_Condic_ASSERT_SPLIT() {
        // The use state combo is reused once more, here for the way of splitting, with the same
        // three redirections as in the depreciation detail.
        Show({&K8LabeledComboBox_UseState});
        K8LabeledComboBox_UseState.SetCaption("拆分方式");
    }

protected:
    int32_t EnumTypeOf(const TComboBox& c) const override {
        return &c == &K8LabeledComboBox_UseState ? 37 : TK8_Frame_Condic_ASSERT_Range::EnumTypeOf(c);
    }
    // While the condition is of this class, Data.UseState is not written from this screen.
    int32_t* EnumFieldOf(const TComboBox& c) override {
        auto* q = dynamic_cast<TQalysASSERT_SPLIT*>(Condition());
        if (q && &c == &K8LabeledComboBox_UseState) return &q->Own.SplitType;
        return TK8_Frame_Condic_ASSERT_Range::EnumFieldOf(c);
    }
};
K8_ASSET_BILL_QUERY(SPLIT, QalysSPLITFrameID, 0x12630025, TQalysASSERT_SPLIT, R"(RwID|单据ID|4|IH
BillTag|单据标识|4|IH
BillDate|拆分日期|6|
Period|拆分期间|4|
ZTYear|拆分年度|4|
ConfirmFlag|拆分标志|4|
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
OrgnValue|资产原值|8|S
RMValue|预计残值|8|S
DeValue|减值准备|8|S
DPRCTTotal|累计折旧|8|S
CurrValue|账面净值|8|S
DPRCTValue|折旧金额|8|S
SplitType|拆分方式编码|4|H
SplitTypeName|拆分方式|10|
SplitQTY|拆分数量|7|S)");

// ---- occupation analyses

class TK8_Frame_Condic_ASSERT_Used : public TK8_Frame_Condic_ASSERT_Base {
public:
    TK8_Frame_Condic_ASSERT_Used() {
        // One period only: the end year and end period stay hidden. The four occupation conditions
        // derive from this class and differ only in their class IDs.
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8Label2, &K8SpinEdit_SPeriod, &K8Label3});
        K8Label1.SetCaption("会计期间");
    }
};

namespace {

void AddUsedQuantities(TQELQueryDef& q) {
    // The values and their totals are amounts (shown as the bills show money);
    // the shares are percentages.
    auto amount = [&](const char* field, const char* top, const char* line) {
        // The two captions form a two-level heading: the first names the value, the second the
        // part of it, so columns with equal first captions belong under one heading.
        q.CreateColumn(line, field, platform::qctAmount).AddCptns({top, line}).SetGathered(true);
    };
    auto share = [&](const char* field, const char* top) {
        // Unlike the amounts, a share is not marked as gathered, since adding up percentages would
        // not give the percentage of the sum.
        q.CreateColumn("占用比例(%)", field, platform::qctQuantity).AddCptns({top, "占用比例(%)"});
    };
    amount("OrgnValue", "资产原值", "合计");
    share("OrgnRate", "资产原值");
    amount("OOrgnValue", "资产原值", "其中：逾龄资产");
    amount("NOrgnValue", "资产原值", "其中：新增资产");
    amount("CurrValue", "资产净值", "合计");
    share("CurrRate", "资产净值");
    amount("OCurrValue", "资产净值", "其中：逾龄资产");
    amount("NCurrValue", "资产净值", "其中：新增资产");
}

}  // namespace

// Generates both screens of one occupation analysis. Name is pasted into the class names and into
// TQalysASSERT_Name, so a condition class of that name must exist. Columns holds only what
// identifies the rows, since the value columns are the same for each and follow from
// AddUsedQuantities. RefBill decides whether the detail action is offered or hidden.
#define K8_ASSET_USED_QUERY(Name, ResultID, CondiID, RefBill, Columns)                                \
    class TK8_Frame_Condic_ASSERT_##Name : public TK8_Frame_Condic_ASSERT_Used {                     \
    public:                                                                                           \
        K8_CLASS(TK8_Frame_Condic_ASSERT_##Name, CondiID);                                            \
    };                                                                                                \
    class TK8_Frame_Qalys_ASSERT_##Name : public TK8_Frame_Qalys_ASSERT_Base {                       \
    public:                                                                                           \
        K8_CLASS(TK8_Frame_Qalys_ASSERT_##Name, ResultID);                                            \
        TK8_Frame_Qalys_ASSERT_##Name() {                                                             \
            if (RefBill) {                                                                            \
                Action_RefBill.SetCaption("明细");                                                    \
                Action_RefBill.SetHint("联查相关明细");                                               \
            } else {                                                                                  \
                Action_RefBill.SetVisible(false);                                                     \
            }                                                                                         \
        }                                                                                             \
        std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {             \
            return std::make_unique<TQalysASSERT_##Name>();                                           \
        }                                                                                             \
        platform::ClassID DefineCondiFrameClassID() override { return CondiID; }                      \
        void DefineQuery(TQELQueryDef& q) override {                                                  \
            TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);                                              \
            AddColumns(q, Columns);                                                                   \
            AddUsedQuantities(q);                                                                     \
        }                                                                                             \
    }

// The only one of the four with RefBill set, so it alone keeps the detail action visible. The
// escaped line breaks separate columns just as those in a raw string do.
K8_ASSET_USED_QUERY(BMUsed, QalysBMUsedFrameID, 0x12630029, true, "BMID|部门ID|4|IH\nBMCode|部门代码|10|\nBMName|部门名称|10|");
K8_ASSET_USED_QUERY(TypeUsed, QalysTypeUsedFrameID, 0x1263002b, false,
                    "TypeID|类别ID|4|IH\nTypeCode|类别代码|10|\nTypeName|类别名称|10|");
K8_ASSET_USED_QUERY(SrcUsed, QalysSrcUsedFrameID, 0x1263002d, false,
                    "SrcID|来源ID|4|IH\nSrcCode|来源代码|10|\nSrcName|来源名称|10|");
// Use states are identified by ID and name alone; there is no code column.
K8_ASSET_USED_QUERY(UseStateUsed, QalysUseStateUsedFrameID, 0x1263002f, false,
                    "UseState|使用情况ID|4|IH\nUseStateName|使用情况名称|10|");

// ---- maintenance query

class TK8_Frame_Condic_ASSERT_WX : public TK8_Frame_Condic_ASSERT_Range {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_WX, 0x12630036);
    // Created on the client panel, so SetCtlsEvent finds and connects both edits. The inherited
    // constructor has already run its ShowOnly by then, so they are not hidden and Show need not
    // name them.
    platform::TEdit K8LabeledEdit_SWXRate{&K8Panel_Client, "K8LabeledEdit_SWXRate"};
    platform::TEdit K8LabeledEdit_EWXRate{&K8Panel_Client, "K8LabeledEdit_EWXRate"};
    TK8_Frame_Condic_ASSERT_WX() {
        Show({&K8LabeledButtonEdit_ASSETType});
        K8LabeledEdit_SWXRate.SetCaption("维修费用 ");
        K8LabeledEdit_EWXRate.SetCaption("到");
    }
    void FillCtlsValue() override {
        TK8_Frame_Condic_ASSERT_Range::FillCtlsValue();
        // The cost limits are in the kind's own fields, so a condition of another class leaves
        // both edits unchanged.
        if (auto* q = dynamic_cast<TQalysASSERT_WX*>(Condition())) {
            K8LabeledEdit_SWXRate.SetText(platform::FloatToStr(q->Own.SWXRate));
            K8LabeledEdit_EWXRate.SetText(platform::FloatToStr(q->Own.EWXRate));
        }
    }
    void CtlsChangeValue(TControl& c) override {
        // The base call has no branch for the two cost edits and leaves them to the lines below;
        // the other controls are finished by it.
        TK8_Frame_Condic_ASSERT_Range::CtlsChangeValue(c);
        auto* q = dynamic_cast<TQalysASSERT_WX*>(Condition());
        if (!q) return;
        // Stored at every change of the text, so half-typed input passes through too: "12."
        // already reads as 12, and a text that is no number reads as 0 until it is corrected.
        if (&c == &K8LabeledEdit_SWXRate) q->Own.SWXRate = ReadCostText(K8LabeledEdit_SWXRate.Text());
        if (&c == &K8LabeledEdit_EWXRate) q->Own.EWXRate = ReadCostText(K8LabeledEdit_EWXRate.Text());
    }
};
K8_ASSET_BILL_QUERY(WX, QalysWXFrameID, 0x12630036, TQalysASSERT_WX, R"(RwID|单据ID|4|IH
BillTag|单据标识|4|IH
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
TypeName|资产类别|10|
WXRate|维修费用|8|S
WXReason|维修原因|10|
WXContent|维修内容|10|
StartDay|维修开始日期|6|
EndDay|维修结束日期|6|
Remark|备注|10|)");

// ---- non-operating to operating

class TK8_Frame_Condic_ASSERT_FZJ : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_FZJ, 0x12630038);
    platform::TComboBox K8LabeledComboBox_DealMtd{&K8Panel_Client, "K8LabeledComboBox_DealMtd"};
    platform::TEdit K8LabeledEdit_FZJCode{&K8Panel_Client, "K8LabeledEdit_FZJCode"};
    TK8_Frame_Condic_ASSERT_FZJ() {
        // The two members above are built before this body runs and are already on the panel, so
        // ShowOnly would hide them if they were not named.
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8Label2, &K8SpinEdit_SPeriod, &K8Label3, &K8Label6, &K8SpinEdit_EYear,
                  &K8Label4, &K8SpinEdit_EPeriod, &K8Label5, &K8LabeledButtonEdit_ASSETType,
                  &K8LabeledComboBox_DealMtd, &K8LabeledEdit_FZJCode});
        K8LabeledComboBox_DealMtd.SetCaption("处置方式 ");
        K8LabeledComboBox_DealMtd.Style = platform::csDropDownList;
        K8LabeledEdit_FZJCode.SetCaption("非转经批文号 ");
    }
    void FillCtlsValue() override {
        TK8_Frame_Condic_ASSERT_Base::FillCtlsValue();
        // The base fills just its own three combos. The list is built before the condition is
        // tested, so the choices are present even without one.
        FillEnumValues(K8LabeledComboBox_DealMtd, 42);
        if (auto* q = dynamic_cast<TQalysASSERT_FZJ*>(Condition())) {
            SetEnumValue(K8LabeledComboBox_DealMtd, q->Own.DealMethod);
            K8LabeledEdit_FZJCode.SetText(q->Own.FZJCode);
        }
    }
    void CtlsChangeValue(TControl& c) override {
        auto* q = dynamic_cast<TQalysASSERT_FZJ*>(Condition());
        // The kind's own controls are stored here and go no further. The base would not store
        // either of them: its lookup has no field for this combo and no branch for this edit.
        if (q && &c == &K8LabeledComboBox_DealMtd) q->Own.DealMethod = GetEnumValue(K8LabeledComboBox_DealMtd);
        else if (q && &c == &K8LabeledEdit_FZJCode) q->Own.FZJCode = K8LabeledEdit_FZJCode.Text();
        else TK8_Frame_Condic_ASSERT_Base::CtlsChangeValue(c);
    }
};

class TK8_Frame_Qalys_ASSERT_FZJ : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_FZJ, QalysFZJFrameID);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_FZJ>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630038; }
    void DefineQuery(TQELQueryDef& q) override {
        TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
        // Rows are grouped by the way of disposal. Of the amounts only PayCost is gathered; the
        // original value and the appraised value are shown for each row without a total.
        AddColumns(q, R"(DealMethodName|处置方式|10|G
RwID|单据ID|4|IH
BillTag|单据标识|4|IH
CardID|卡片编号|4|
AssetCode|资产代码|10|
AssetName|资产名称|10|
TypeName|资产类别|10|
OrgnValue|资产原值|8|
AssetEvalValue|资产评估价值|8|
BillDate|非转经日期|6|
FZJCode|非转经批文号|10|
PayCost|应交占用费金额|10|S)");
    }
};

// ---- gather analysis

class TK8_Frame_Condic_ASSERT_GatherAlys : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_GatherAlys, 0x12630052);
    platform::TComboBox K8LCB_TCTypes{&K8Panel_Client, "K8LCB_TCTypes"};
    platform::TSpinEdit K8SE_GroupLvl{&K8Panel_Client, "K8SE_GroupLvl"};
    TK8_Frame_Condic_ASSERT_GatherAlys() {
        // A single period is queried, so the end year and end period are not named. The two
        // members above must be, as they already sit on the panel.
        ShowOnly({&K8Label1, &K8SpinEdit_SYear, &K8Label2, &K8SpinEdit_SPeriod, &K8Label3, &K8LCB_TCTypes,
                  &K8SE_GroupLvl, &K8LabeledButtonEdit_ASSETType, &K8LabeledButtonEdit_BM, &K8LBE_strCatalog,
                  &K8LabeledButtonEdit_Place, &K8LabeledButtonEdit_Src});
        K8LCB_TCTypes.SetCaption("统计类别");
        K8LCB_TCTypes.Style = platform::csDropDownList;
        // The items carry no attached value: the position in the list is itself the stored
        // GatherType. TreeCardTypes must therefore keep the order of the constants used in the
        // double-click's switch.
        for (const char* t : TreeCardTypes) K8LCB_TCTypes.AddItem(t);
        K8SE_GroupLvl.SetCaption("统计级次");
        K8SE_GroupLvl.MinValue = 1;
        K8SE_GroupLvl.MaxValue = 20;
        K8LBE_strCatalog.SetCaption("资产目录");
    }
    void FillCtlsValue() override {
        TK8_Frame_Condic_ASSERT_Base::FillCtlsValue();
        if (auto* q = dynamic_cast<TQalysASSERT_GatherAlys*>(Condition())) {
            // A stored type outside the list shows as no selection instead of an invalid index.
            K8LCB_TCTypes.SetItemIndex(q->Own.GatherType >= 0 && q->Own.GatherType < TreeCardTypeCount
                                           ? q->Own.GatherType
                                           : -1);
            K8SE_GroupLvl.SetValue(q->Own.GroupLevel);
        }
    }
    void CtlsChangeValue(TControl& c) override {
        auto* q = dynamic_cast<TQalysASSERT_GatherAlys*>(Condition());
        // With nothing selected the index is -1, which is stored as 0, the first grouping.
        if (q && &c == &K8LCB_TCTypes) q->Own.GatherType = std::max(0, K8LCB_TCTypes.ItemIndex());
        else if (q && &c == &K8SE_GroupLvl) q->Own.GroupLevel = K8SE_GroupLvl.Value();
        else TK8_Frame_Condic_ASSERT_Base::CtlsChangeValue(c);
    }
};

class TK8_Frame_Qalys_ASSERT_GatherAlys : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_GatherAlys, QalysGatherAlysFrameID);
    TK8_Frame_Qalys_ASSERT_GatherAlys() {
        Action_RefBill.SetCaption("明细");
        // The action is hidden, but a double-click still opens the detail.
        Action_RefBill.SetVisible(false);
    }
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_GatherAlys>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630052; }
    // The first two columns are captioned by the grouping of the run.
    void SetGroupCaptions(TQELQueryDef& q) {
        // The reference form of dynamic_cast throws std::bad_cast if the condition is of another
        // class, so this may run only with a gather condition in place.
        auto& g = dynamic_cast<TQalysASSERT_GatherAlys&>(Condition());
        // An out-of-range type falls back to the first grouping, which keeps the array index
        // valid.
        const int t = g.Own.GatherType >= 0 && g.Own.GatherType < TreeCardTypeCount ? g.Own.GatherType : 0;
        std::string caption = TreeCardTypes[size_t(t)];
        // Drops a leading 按, so a grouping text 按X yields the captions X代码 and X. The length is
        // taken from the literal because the character occupies several bytes in UTF-8.
        if (caption.rfind("按", 0) == 0) caption = caption.substr(std::string("按").size());
        if (auto* c = q.QueryColumns().ColumnByName("StdCode")) c->Caption = caption + "代码";
        if (auto* c = q.QueryColumns().ColumnByName("StdName")) c->Caption = caption;
    }
    void BeforeProcessRqst(platform::IQELRequest& request) override {
        TK8_Frame_Qalys_ASSERT_Base::BeforeProcessRqst(request);
        // Repeated before each request, because the user may choose another grouping after the
        // columns were defined, and the old captions would then stand over the new data.
        SetGroupCaptions(Query());
    }
    void DefineQuery(TQELQueryDef& q) override {
        TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
        q.CreateColumn("代码", "StdCode", platform::qctString);
        q.CreateColumn("名称", "StdName", platform::qctString).SetColumnWidth(150);
        // Must follow the two CreateColumn calls, since the columns are looked up by name and a
        // missing one is skipped.
        SetGroupCaptions(q);
        AddColumns(q, R"(OrgnValue|资产原值|8|S
DeValue|减值准备|8|S
RMValue|预计残值|8|S
DPRCTValue|计算折旧金额|8|S
CurrDPRCT|实际折旧金额|8|S
DPRCTTotal|累计折旧|8|S
CurrValue|账面净值|8|S)");
    }
    void DoGridViewDblClick(bool& handled) override {
        handled = false;
        if (!OnDataRow() || ColByColumnName("StdCode") < 0 || ColByColumnName("StdName") < 0) return;
        auto& g = dynamic_cast<TQalysASSERT_GatherAlys&>(Condition());
        auto dtl = std::make_unique<TQalysASSERT_Dtl>();
        dtl->SetUIContext(&GetK8Context());
        // The gather query covers one period, so start and end of the detail are set to the same
        // year and period.
        dtl->Data.SYear = dtl->Data.EYear = g.Data.SYear;
        dtl->Data.SPeriod = dtl->Data.EPeriod = g.Data.SPeriod;
        dtl->SetOrgID(g.OrgID());
        const std::string code = RowValue("StdCode");
        const std::string name = platform::Trim(RowValue("StdName"));
        auto& d = dtl->Data;
        // The grouping tells what the row's code stands for, and so which limit of the detail
        // query it becomes: a row grouped by department sets BMCode and BMName. A type without a
        // case adds no limit, leaving year, period and organization.
        switch (g.Own.GatherType) {
            case tctCatalog: d.StrCatalogCode = code, d.StrCatalogName = name; break;
            case tctType: d.TypeCode = code, d.TypeName = name; break;
            case tctBM: d.BMCode = code, d.BMName = name; break;
            case tctPlace: d.PlaceCode = code, d.PlaceName = name; break;
            case tctSrc: d.SrcCode = code, d.SrcName = name; break;
            default: break;
        }
        DrillDown(QalysDtlFrameID, std::move(dtl));
    }
};

// ---- asset configuration

class TK8_Frame_Condic_ASSERT_AssertConfig : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_AssertConfig, 0x12630059);
    // No period or card range is offered, only the code and the name.
    TK8_Frame_Condic_ASSERT_AssertConfig() { ShowOnly({&K8LabeledEdit_AssertCode, &K8LabeledEdit_AssertName}); }
};

class TK8_Frame_Qalys_ASSERT_AssertConfig : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_AssertConfig, QalysAssertConfigFrameID);
    TK8_Frame_Qalys_ASSERT_AssertConfig() { Action_RefBill.SetCaption("卡片"); }
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_AssertConfig>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630059; }
    void DefineQuery(TQELQueryDef& q) override {
        TK8_Frame_Qalys_ASSERT_Base::DefineQuery(q);
        // The columns come from the card table's description instead of a text list, so they
        // follow its fields and captions. Without a description the query gets no columns of its
        // own here.
        const platform::TQELDBTableLabel* label = GetK8Context().TableLabelOfID(assets_jobs::tbl_GD_AssetCard_H);
        if (!label) return;
        for (int i = 0; i < label->ColumnCount(); ++i) {
            const auto& c = label->Columns(i);
            const int16_t id = c.ColumnID();
            // The casts are needed because ColumnID is a signed 16-bit number: 0xFFFE is held as
            // -2 and 0xFFF2 as -14, and neither would ever equal the positive literal. Columns
            // with these IDs are left out only if they are keys or refer to column 1 or 6; the
            // others are kept.
            if ((id == int16_t(0xFFFE) || id == int16_t(0xFFF2)) &&
                (c.HasFlag(platform::cfKey) || c.RefColumnID() == 1 || c.RefColumnID() == 6))
                continue;
            auto& col = q.CreateColumn(c.Caption(), c.Name(), platform::ColumnTypeOfDataType(c.DataType()));
            // These two are still created, so their values can be read by name, but they are
            // marked inner.
            if (id == 1 || id == 13) col.SetIsInner(true);
        }
    }
    void DoGridViewDblClick(bool& handled) override {
        handled = false;
        if (!OnDataRow()) return;
        const int32_t id = RowInt("RwID");
        if (id == 0) return;
        auto cfg = std::make_unique<TQalysASSERT_AssertConfig>();
        cfg->SetUIContext(&GetK8Context());
        // Opens the same kind of query again, this time limited to the row's card.
        cfg->Data.SCardID = id;
        DrillDown(QalysAssertConfigFrameID, std::move(cfg));
    }
};

// Each class with a K8_CLASS ID in this file is listed, and a new screen has to be added as well.
// The shared Range and Used bases have no ID of their own and are therefore absent.
K8_REGISTER_FRAMES(TK8_Frame_Condic_ASSERT_Base, TK8_Frame_Qalys_ASSERT_Base, TK8_Frame_Condic_ASSERT_Card,
                   TK8_Frame_Qalys_ASSERT_Card, TK8_Frame_Condic_ASSERT_DPRCT, TK8_Frame_Qalys_ASSERT_DPRCT,
                   TK8_Frame_Condic_ASSERT_Dtl, TK8_Frame_Qalys_ASSERT_Dtl, TK8_Frame_Condic_ASSERT_DPRCTDtl,
                   TK8_Frame_Qalys_ASSERT_DPRCTDtl, TK8_Frame_Condic_ASSERT_CHG, TK8_Frame_Qalys_ASSERT_CHG,
                   TK8_Frame_Condic_ASSERT_DEC, TK8_Frame_Qalys_ASSERT_DEC, TK8_Frame_Condic_ASSERT_LOAD,
                   TK8_Frame_Qalys_ASSERT_LOAD, TK8_Frame_Condic_ASSERT_SPLIT, TK8_Frame_Qalys_ASSERT_SPLIT,
                   TK8_Frame_Condic_ASSERT_BMUsed, TK8_Frame_Qalys_ASSERT_BMUsed, TK8_Frame_Condic_ASSERT_TypeUsed,
                   TK8_Frame_Qalys_ASSERT_TypeUsed, TK8_Frame_Condic_ASSERT_SrcUsed, TK8_Frame_Qalys_ASSERT_SrcUsed,
                   TK8_Frame_Condic_ASSERT_UseStateUsed, TK8_Frame_Qalys_ASSERT_UseStateUsed,
                   TK8_Frame_Condic_ASSERT_WX, TK8_Frame_Qalys_ASSERT_WX, TK8_Frame_Condic_ASSERT_FZJ,
                   TK8_Frame_Qalys_ASSERT_FZJ, TK8_Frame_Condic_ASSERT_GatherAlys, TK8_Frame_Qalys_ASSERT_GatherAlys,
                   TK8_Frame_Condic_ASSERT_AssertConfig, TK8_Frame_Qalys_ASSERT_AssertConfig);

}  // namespace assets_client
