// The fixed-asset query and analysis screens: the shared condition screen
// and result screen, and the standard kinds (asset, depreciation, detail,
// bill, occupation, maintenance, non-operating use, gather and
// configuration queries). Each kind is a result screen naming its condition
// class and condition screen; the navigation opens the result screen by its
// class identifier.
#pragma once

#include <memory>
#include <string>

#include "K8_Util_ASSET_QalysFilter.h"
#include "platform/analysis/fixqalys.h"
#include "platform/screens/controls.h"

namespace assets_client {

// An edit with an ellipsis button: typing sets the code (key release), the
// button (a click) chooses a base-data row for the typed text.
class TK8LabeledButtonEdit : public platform::TEdit {
public:
    using TEdit::TEdit;
    const char* Kind() const override { return "ButtonEdit"; }
    uint32_t TableID = 0;  // the base-data table chosen from
};

// ---- the condition screen base -------------------------------------------------------

// The help context of a query kind, by its result or condition screen's class identifier;
// 0 for a kind without one (and for other screens).
int QalysHelpContext(platform::ClassID screen);

class TK8_Frame_Condic_ASSERT_Base : public platform::TK8AbsFixQAlysCondiBaseFrame {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_Base, 0x12630015);
    TK8_Frame_Condic_ASSERT_Base();
    // The help context of the query kind (QalysHelpContext).
    int GetHelpContext() const { return QalysHelpContext(DefineClassID()); }

    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    void SetCtlsEvent(bool clear) override;
    virtual void EditChangeValue(platform::TControl& control, uint16_t key, platform::TShiftState shift);

    // The enumeration entries of a type after "（无）" (value 0).
    static void FillEnumValues(platform::TComboBox& combo, int32_t enumType);
    // -1 when nothing is selected, else the selected entry's value.
    static int32_t GetEnumValue(const platform::TComboBox& combo);
    static void SetEnumValue(platform::TComboBox& combo, int32_t value);

    // The condition edited (nullptr when opened without one).
    TQalysASSERT_Base* Condition() const { return dynamic_cast<TQalysASSERT_Base*>(GetFilter()); }

    platform::TLabel K8Label1{&K8Panel_Client, "K8Label1"};
    platform::TSpinEdit K8SpinEdit_SYear{&K8Panel_Client, "K8SpinEdit_SYear"};
    platform::TLabel K8Label2{&K8Panel_Client, "K8Label2"};
    platform::TSpinEdit K8SpinEdit_SPeriod{&K8Panel_Client, "K8SpinEdit_SPeriod"};
    platform::TLabel K8Label3{&K8Panel_Client, "K8Label3"};
    platform::TLabel K8Label6{&K8Panel_Client, "K8Label6"};
    platform::TSpinEdit K8SpinEdit_EYear{&K8Panel_Client, "K8SpinEdit_EYear"};
    platform::TLabel K8Label4{&K8Panel_Client, "K8Label4"};
    platform::TSpinEdit K8SpinEdit_EPeriod{&K8Panel_Client, "K8SpinEdit_EPeriod"};
    platform::TLabel K8Label5{&K8Panel_Client, "K8Label5"};
    platform::TEdit K8LabeledEdit_SCardNO{&K8Panel_Client, "K8LabeledEdit_SCardNO"};
    platform::TEdit K8LabeledEdit_ECardNO{&K8Panel_Client, "K8LabeledEdit_ECardNO"};
    TK8LabeledButtonEdit K8LabeledButtonEdit_ASSETType{&K8Panel_Client, "K8LabeledButtonEdit_ASSETType"};
    TK8LabeledButtonEdit K8LBE_ASSETTypeTO{&K8Panel_Client, "K8LBE_ASSETTypeTO"};
    platform::TLabel K8Label7{&K8Panel_Client, "K8Label7"};
    platform::TSpinEdit K8SE_TypeLevel{&K8Panel_Client, "K8SE_TypeLevel"};
    platform::TComboBox K8LabeledComboBox_DPRCTMtd{&K8Panel_Client, "K8LabeledComboBox_DPRCTMtd"};
    TK8LabeledButtonEdit K8LabeledButtonEdit_BM{&K8Panel_Client, "K8LabeledButtonEdit_BM"};
    TK8LabeledButtonEdit K8LBE_BMTo{&K8Panel_Client, "K8LBE_BMTo"};
    TK8LabeledButtonEdit K8LabeledButtonEdit_Place{&K8Panel_Client, "K8LabeledButtonEdit_Place"};
    TK8LabeledButtonEdit K8LabeledButtonEdit_Src{&K8Panel_Client, "K8LabeledButtonEdit_Src"};
    platform::TComboBox K8LabeledComboBox_DPRCTState{&K8Panel_Client, "K8LabeledComboBox_DPRCTState"};
    platform::TComboBox K8LabeledComboBox_UseState{&K8Panel_Client, "K8LabeledComboBox_UseState"};
    platform::TCheckBox K8CheckBox_IcldDECed{&K8Panel_Client, "K8CheckBox_IcldDECed", "包括已减少的卡片"};
    TK8LabeledButtonEdit K8LBE_strCatalog{&K8Panel_Client, "K8LBE_strCatalog"};
    TK8LabeledButtonEdit K8LBE_tilCatalog{&K8Panel_Client, "K8LBE_tilCatalog"};
    platform::TEdit K8LabeledEdit_AssertCode{&K8Panel_Client, "K8LabeledEdit_AssertCode"};
    platform::TEdit K8LabeledEdit_AssertName{&K8Panel_Client, "K8LabeledEdit_AssertName"};

protected:
    // Shows exactly these controls of the base (with their labels), hides the rest.
    void ShowOnly(std::initializer_list<platform::TControl*> controls);
    // The code and name fields a button edit is bound to; nullptr when none.
    virtual std::pair<std::string*, std::string*> CodeNameOf(platform::TControl& control);
    // The enumeration type of a combo (its fill); 0 for none.
    virtual int32_t EnumTypeOf(const platform::TComboBox& combo) const;
    // The field a combo is bound to.
    virtual int32_t* EnumFieldOf(const platform::TComboBox& combo);
    std::vector<TK8LabeledButtonEdit*> ButtonEdits();

    bool attached_ = false;
};

// ---- the result screen base --------------------------------------------------------------

class TK8_Frame_Qalys_ASSERT_Base : public platform::TK8AbsFixQAlysBaseFrame {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_Base, 0x12630016);
    TK8_Frame_Qalys_ASSERT_Base();
    // The help context of the query kind (QalysHelpContext).
    int GetHelpContext() const { return QalysHelpContext(DefineClassID()); }

    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_Base>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630015; }
    void DefineQuery(platform::TQELQueryDef& query) override;

    TQalysASSERT_Base& Condition() { return dynamic_cast<TQalysASSERT_Base&>(GetFilter()); }
    // The cell of the current row in the column of the field ("" when absent).
    std::string RowValue(const char* field);
    int32_t RowInt(const char* field);
    // Whether the current row is a data row below the head.
    bool OnDataRow();

    // The result columns of a kind: one "field|caption|type|marks" per
    // line, marks from H hidden, I inner, S summed, G grouped, K sort key.
    static void AddColumns(platform::TQELQueryDef& query, const char* columns);
    // The card columns every card query starts with, in two pieces so a
    // query can put its own columns between them.
    static const char* const CardColumnsHead;
    static const char* const CardColumnsTail;
    // The residual value, depreciation, workload and state columns of the
    // card queries that list them all.
    static const char* const CardDepreciationColumns;

    platform::TAction& Action_ExportCustom;
    platform::TAction& Action_BatchPrint;

protected:
    // A drill-down: the condition marked given, the screen opened in mode 4.
    void DrillDown(platform::ClassID classID, std::unique_ptr<TQalysASSERT_Base> condition);
};

// The screens are declared in the unit's .cpp and registered by class
// identifier; the class identifiers of the kinds:
inline constexpr platform::ClassID QalysCardFrameID = 0x12630018;
inline constexpr platform::ClassID QalysDPRCTFrameID = 0x1263001a;
inline constexpr platform::ClassID QalysDtlFrameID = 0x1263001c;
inline constexpr platform::ClassID QalysDPRCTDtlFrameID = 0x1263001e;
inline constexpr platform::ClassID QalysCHGFrameID = 0x12630020;
inline constexpr platform::ClassID QalysDECFrameID = 0x12630022;
inline constexpr platform::ClassID QalysLOADFrameID = 0x12630024;
inline constexpr platform::ClassID QalysSPLITFrameID = 0x12630026;
inline constexpr platform::ClassID QalysBMUsedFrameID = 0x1263002a;
inline constexpr platform::ClassID QalysTypeUsedFrameID = 0x1263002c;
inline constexpr platform::ClassID QalysSrcUsedFrameID = 0x1263002e;
inline constexpr platform::ClassID QalysUseStateUsedFrameID = 0x12630030;
inline constexpr platform::ClassID QalysForceCastFrameID = 0x12630032;
inline constexpr platform::ClassID QalysTreeCardFrameID = 0x12630034;
inline constexpr platform::ClassID QalysWXFrameID = 0x12630037;
inline constexpr platform::ClassID QalysFZJFrameID = 0x12630039;
inline constexpr platform::ClassID QalysGatherAlysFrameID = 0x12630053;
inline constexpr platform::ClassID QalysWUFCardFrameID = 0x12630054;
inline constexpr platform::ClassID QalysCardHistoryFrameID = 0x12630056;
inline constexpr platform::ClassID QalysAssertConfigFrameID = 0x1263005a;

// The condition screen of the maintenance query reads a cost so: a text
// that is no number counts as 0.
double ReadCostText(const std::string& text);

}  // namespace assets_client
