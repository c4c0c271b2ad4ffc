// Filter atoms of the departmental budget and balance screens and their
// hosted bill models: the login organisation unit, the child units, the
// entry-bill opener, the bill operation notice, project and grid-locate
// notices, the state-list atom, and the persisted layout of the budget
// base screen.
//
// The atoms hold plain fields; their Assign rules are their own (below).
// None of these classes is registered (K8_NOT_REGISTERED); TYSBaseFrmSysOption
// carries a class identifier because it is persisted. The atoms hold plain
// fields (TYSLRFilter carries a pointer to the caller's list).
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "K8_job_JZZF.h"
#include "platform/core/filter.h"
#include "platform/sql/recordset.h"

namespace treasury_jobs {

// The login organisation unit (answered by the client data module).
class TOrgInfoFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TOrgInfoFilter, "an atom of the screens, made by the screen that sends it");
    int32_t OrgID = 0;
    std::string OrgName;
    std::string OrgCode;
    int32_t OrgLevel = 0;      // the organisation table's level
    bool IsDetailOrg = false;  // level < 0
    bool IsTopOrg = false;     // level = 1

    // From a TOrgInfoFilter all six fields; from anything else the inherited assignment.
    void Assign(const platform::TQELBase& source) override;
};

// Organisation row ids of the child units.
class TChildOrgInfoFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TChildOrgInfoFilter, "an atom of the screens, made by the screen that sends it");
    std::vector<int32_t> ChildOrgs;

    // Appends and answers the new length.
    int AddChildOrg(int32_t orgID);
    bool OrgIDExist(int32_t orgID) const;
    // From a TChildOrgInfoFilter takes its array; other sources change nothing.
    void Assign(const platform::TQELBase& source) override;
};

// Opens a budget or balance entry bill.
class TYSLRFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYSLRFilter, "an atom of the screens, made by the screen that sends it");
    bool MultiOrg = false;            // several units chosen: summary view
    int32_t BatchID = 0;              // budget batch
    int32_t Year = 0;
    std::vector<int32_t> ChildOrgs;
    std::vector<int32_t> SelectOrgs;
    int32_t OrgID = 0;                // unit whose bill is opened
    int32_t OrgLevel = 0;             // level of the unit of an export
    int32_t Reserved = 0;
    int32_t BillRwID = 0;             // answer: head row id of the opened bill
    std::string BillState;            // answer: state code
    int32_t BillLevel = 0;            // answer: position of the head
    int32_t BillFormatID = 0;         // bill format the atom is meant for; 0 = any
    bool EntryMode = false;           // create the bill when missing; edit in states "01" and "04"
    bool EditSummary = false;
    // The caller's list of unit ids: not copied, not owned; null until set.
    std::vector<std::string>* SelectedUnitIDs = nullptr;
    std::string GetStdName;           // name of the selected root unit
    std::string GetSelStdCode;        // its code

    int AddChildOrg(int32_t orgID);
    int AddSelectOrg(int32_t orgID);
    void ClearChildOrg() { ChildOrgs.clear(); }
    void ClearSelectOrg() { SelectOrgs.clear(); }
    bool OrgIDExist(int32_t orgID) const;  // in ChildOrgs
    void SetGetStdName(std::string v) { GetStdName = std::move(v); }
    void SetGetSelStdCode(std::string v) { GetSelStdCode = std::move(v); }
    void SetSelectedUnitIDs(std::vector<std::string>* list) { SelectedUnitIDs = list; }
    // From a TChildOrgInfoFilter takes its array as ChildOrgs; other sources
    // (a TYSLRFilter too) change nothing.
    void Assign(const platform::TQELBase& source) override;
};

enum TYSLRBillOpType : uint8_t {
    eibotMod = 0,
    eibotSave = 1,
    eibotAddItem = 2,
    eibotDelItem = 3,
    eibotCancel = 4,
    eibotPreview = 5,
    eibotPrint = 6,
    eibotExit = 7,
    eibotLock = 8,
    eibotQuery = 9,
    eibotClearLock = 10,
    eibotChangeDWXZ = 11,
    eibotToWord = 12,
    eibotGetData = 13,
};

// Drives a hosted budget, balance or project-text bill model.
class TYSLRBillOpNotifyFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYSLRBillOpNotifyFilter, "an atom of the screens, made by the screen that sends it");
    TYSLRBillOpType OpType = eibotMod;
    bool Succeed = false;          // answer
    int32_t BillRwID = 0;          // answer of a save
    int32_t BillFormatID = 0;
    bool LockAtCurCol = false;     // answer
    bool CanOptRow = false;        // answer
    int32_t CurRow = 0;            // answer
    int32_t DWXZID = 0;            // input of eibotChangeDWXZ
    std::string FilePath;          // input of eibotToWord
    std::any Data;                 // answer of eibotGetData: the detail grid (not owned)
};

// A budget project (row id).
class TXMFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TXMFilter, "an atom of the screens, made by the screen that sends it");
    int32_t XMID = 0;
};

// Marks the first detail row whose field equals the value, in the bill of that format.
class TGridLocateFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TGridLocateFilter, "an atom of the screens, made by the screen that sends it");
    std::string FieldValue;
    std::string FieldName;
    int32_t BillFormatID = 0;
};

// A server record set and a caption for the state list frame.
class TYSLRZTQuery : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TYSLRZTQuery, "an atom of the screens, made by the screen that sends it");
    platform::IQELRecordSet RecordSet;
    std::string Caption;
};

// ---- persisted layout of the budget base screen ------------------------------------------------

struct TYSBaseFrmOptionData {
    int32_t LeftPanelWidth = 0;
    int32_t OrgPanelHeight = 0;
    int32_t ListCol1Width = 0;
    int32_t ListCol2Width = 0;
    int32_t Int5 = 0, Int6 = 0, Int7 = 0, Int8 = 0, Int9 = 0, Int10 = 0, Int11 = 0;
    std::string Text1, Text2, Text3, Text4;
    int32_t Int12 = 0;
};
K8_RECORD(TYSBaseFrmOptionData, LeftPanelWidth, OrgPanelHeight, ListCol1Width, ListCol2Width, Int5, Int6, Int7, Int8,
          Int9, Int10, Int11, Text1, Text2, Text3, Text4, Int12);

class TYSBaseFrmSysOption : public platform::TQELRecordObj<platform::TQELParameterObj, TYSBaseFrmOptionData> {
public:
    K8_CLASS(TYSBaseFrmSysOption, 0x13200018);
    K8_NOT_REGISTERED(TYSBaseFrmSysOption, "persisted by the budget base screen, which reads it by its own class");
};

}  // namespace treasury_jobs
