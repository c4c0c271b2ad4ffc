// The payroll filter atoms: what the payroll screens, the payroll data
// module and the payroll employee model hand each other through the
// object-filter dispatch or as a modal frame's input. The sender creates the
// atom, posts it in the mode its answerer acts on and frees it:
//
//     payroll_client::TGzGetGzLbInfoAtom atom;
//     platform::DoFilterObject(atom, 1);              // the data module answers
//     const platform::TQELCollection* list = atom.GzLbList;
//
// Collections and rows an answer points at belong to the answerer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/filter.h"
#include "platform/core/record.h"

namespace platform {
class TQELCollection;
class TK8CacheItem;
class TK8GridView;
}

namespace payroll_client {

class TFieldCollection;
class TSelFieldCollection;
class TOrderFieldCollection;
class TFormulaBase;
class TQueryFaSet;

// The category list and the current category (mode 1; the data module answers).
class TGzGetGzLbInfoAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzGetGzLbInfoAtom, 0x12420120);
    const platform::TQELCollection* GzLbList = nullptr;  // answer
    platform::TK8CacheItem* CurrGzLb = nullptr;          // answer; nullptr when there is none
};

struct TGzSetCurrGzLbData {
    int32_t GzLbID = 0;
};
K8_RECORD(TGzSetCurrGzLbData, GzLbID);

// Another category becomes the current one (mode 0 to the data module,
// which passes it on in mode 5 to every payroll frame).
class TGzSetCurrGzLbAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzSetCurrGzLbData> {
public:
    K8_CLASS(TGzSetCurrGzLbAtom, 0x12420121);
};

// The categories changed: read them again (mode 0).
class TGzRefreshGzLbInfotom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzRefreshGzLbInfotom, 0x12420122);
};

// The wage items changed: read the pay-off fields again (mode 0).
class TGzRefreshGzXmAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzRefreshGzXmAtom, 0x12420123);
};

// The field collections of the data module (mode 1).
class TGzFieldCollectionAtom : public platform::TQELFilterAtom {
public:
    TFieldCollection* Fields = nullptr;  // answer
};
class TGetPfFieldCollection : public TGzFieldCollectionAtom {
public:
    K8_CLASS(TGetPfFieldCollection, 0x12420124);
};
class TGetEmFieldCollection : public TGzFieldCollectionAtom {
public:
    K8_CLASS(TGetEmFieldCollection, 0x12420125);
};
class TGetUnionFieldCollection : public TGzFieldCollectionAtom {
public:
    K8_CLASS(TGetUnionFieldCollection, 0x12420126);
};

enum TOperatorState : uint8_t { oAdd = 0, oModify = 1, oDelete = 2, oBrowse = 3 };

struct TEmployeeModelOpData {
    int32_t DeptID = 0;
    std::string DeptCode;
    std::string DeptCodePath;
    std::string DeptName;
    TOperatorState Operation = oBrowse;
    int32_t EmployeeID = 0;
    int32_t GzLbID = 0;
    int32_t DeleteResult = 0;  // 1 = deleted
    int32_t GzYear = 0;
    int32_t GzPeriod = 0;
};
K8_RECORD(TEmployeeModelOpData, DeptID, DeptCode, DeptCodePath, DeptName, Operation, EmployeeID, GzLbID, DeleteResult,
          GzYear, GzPeriod);

// The employee list's operation on the payroll employee model (mode 5).
class TEmployeeModelOpFilterAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TEmployeeModelOpData> {
public:
    K8_CLASS(TEmployeeModelOpFilterAtom, 0x12420127);
};

// The payroll employee model saved an employee row.
class TEmployeeInfoEditAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TEmployeeInfoEditAtom, 0x12420128);
    platform::TK8CacheItem* EmployeeRow = nullptr;
    TOperatorState Operation = oBrowse;
};

struct TGzOneFieldData {
    int32_t Value = 0;
};
K8_RECORD(TGzOneFieldData, Value);

class TAfterSaveEmployeeInfoAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzOneFieldData> {
public:
    K8_CLASS(TAfterSaveEmployeeInfoAtom, 0x12420129);
};
class TAfterGzLbChangeAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzOneFieldData> {
public:
    K8_CLASS(TAfterGzLbChangeAtom, 0x1242012A);
};

// The category row the category editor edits.
class TGzLbEditAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzLbEditAtom, 0x1242012B);
    platform::TK8CacheItem* GzLbRow = nullptr;
};

// The formula editor's input: the fields offered and the formula edited.
// The formula's analyser is the default one over those fields; it has no
// checker.
class TGzFmSetAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzFmSetAtom, 0x1242012C);
    TGzFmSetAtom();
    ~TGzFmSetAtom() override;
    TFieldCollection* Fields = nullptr;
    TFormulaBase& Formula() { return *formula_; }
    // Gives the formula the fields and the atom's own default analyser.
    void SetFields(TFieldCollection* fields);

private:
    std::unique_ptr<TFormulaBase> formula_;
};

// The condition dialog's input: fields offered, the caller's scheme, whether the scheme name is shown.
class TGzSelCondiSetAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzSelCondiSetAtom, 0x1242012D);
    TFieldCollection* Fields = nullptr;
    TQueryFaSet* Scheme = nullptr;
    bool ShowFaName = false;
};

// The sort dialog's input.
class TGzSortSetAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzSortSetAtom, 0x1242012E);
    TSelFieldCollection* SelFields = nullptr;
    TOrderFieldCollection* OrderFields = nullptr;
};

struct TGzQrViewSetData {
    int32_t GroupDepth = 1;
    bool AvgRows = false;
    bool SubTotalRows = false;
    bool MergeTexts = false;
    int32_t GroupFieldCount = 0;
};
K8_RECORD(TGzQrViewSetData, GroupDepth, AvgRows, SubTotalRows, MergeTexts, GroupFieldCount);

class TGzQrViewSetAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzQrViewSetData> {
public:
    K8_CLASS(TGzQrViewSetAtom, 0x1242012F);
};

struct TGzGetQueryFaData {
    int32_t GzLbID = 0;
    std::string FaName;  // answer
    int32_t QueryType = 0;
};
K8_RECORD(TGzGetQueryFaData, GzLbID, FaName, QueryType);

class TGzGetQueryFaAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzGetQueryFaData> {
public:
    K8_CLASS(TGzGetQueryFaAtom, 0x12420130);
};

struct TGzPayOffWizardData {
    std::string CopyFaName;
    bool Chosen = false;
    int32_t SrcYear = 0;
    int32_t SrcPeriod = 0;
    int32_t SrcSerialNo = 0;
};
K8_RECORD(TGzPayOffWizardData, CopyFaName, Chosen, SrcYear, SrcPeriod, SrcSerialNo);

class TGzPayOffWizardAtom : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzPayOffWizardData> {
public:
    K8_CLASS(TGzPayOffWizardAtom, 0x12420131);
};

// The quick evaluation's input: the pay-off grid and the expression.
class TGzQuickEvaluateAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzQuickEvaluateAtom, 0x12420132);
    platform::TK8GridView* Grid = nullptr;
    std::string Expression;
};

// The category change's input: two lists of texts.
class TGzLbChangeAtom : public platform::TQELFilterAtom {
public:
    K8_CLASS(TGzLbChangeAtom, 0x12420133);
    std::vector<std::string> List1;
    std::vector<std::string> List2;
};

struct TGzBankExportSchemeEditData {
    std::string Mode;  // "GzAdd" or "GzModify"
    std::string SchemeName;
    std::string Remark;
    std::string Config;
};
K8_RECORD(TGzBankExportSchemeEditData, Mode, SchemeName, Remark, Config);

// The bank export scheme editor's input: the mode, the scheme and the result grid its design reads.
class TGzBankExportSchemeEditAtom
    : public platform::TQELRecordObj<platform::TQELFilterAtom, TGzBankExportSchemeEditData> {
public:
    K8_CLASS(TGzBankExportSchemeEditAtom, 0x12420134);
    platform::TK8GridView* Grid = nullptr;
};

}  // namespace payroll_client
