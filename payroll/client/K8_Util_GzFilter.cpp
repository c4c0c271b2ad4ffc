/*
 * Makes the payroll atoms and their record types known to the platform, and connects the formula
 * held by the formula editor's atom to the field collection its caller supplies.
 */
#include "K8_Util_GzFilter.h"

#include "K8_Util_GzComm.h"

namespace payroll_client {

TGzFmSetAtom::TGzFmSetAtom() : formula_(std::make_unique<TFormulaBase>()) {}

// Defined here because the header only forward-declares TFormulaBase, and unique_ptr needs the
// complete type to delete it.
TGzFmSetAtom::~TGzFmSetAtom() = default;

void TGzFmSetAtom::SetFields(TFieldCollection* fields) {
    Fields = fields;
    formula_->SetFieldCollection(fields);
    // The lambda keeps its own copy of the pointer, so assigning Fields directly would leave the
    // analyser on the former collection.
    formula_->OnPurseFormula = [fields](TFormulaBase&, const std::string& text, std::string& result) {
        result = TFormulaBase::DefaultPurse(fields, text);
    };
    formula_->OnCheckFormula = nullptr;
}

K8_REGISTER_CLASSES(TGzGetGzLbInfoAtom, TGzSetCurrGzLbAtom, TGzRefreshGzLbInfotom, TGzRefreshGzXmAtom,
                    TGetPfFieldCollection, TGetEmFieldCollection, TGetUnionFieldCollection, TEmployeeModelOpFilterAtom,
                    TEmployeeInfoEditAtom, TAfterSaveEmployeeInfoAtom, TAfterGzLbChangeAtom, TGzLbEditAtom,
                    TGzFmSetAtom, TGzSelCondiSetAtom, TGzSortSetAtom, TGzQrViewSetAtom, TGzGetQueryFaAtom,
                    TGzPayOffWizardAtom, TGzQuickEvaluateAtom, TGzLbChangeAtom, TGzBankExportSchemeEditAtom);

K8_RECORDS_DEFINE(TGzSetCurrGzLbData, TEmployeeModelOpData, TGzOneFieldData, TGzQrViewSetData, TGzGetQueryFaData,
                  TGzPayOffWizardData, TGzBankExportSchemeEditData);

}  // namespace payroll_client
