// Module functions of the treasury module: the option readers, the
// organisation classification of the login unit, the operation codes of the
// reconciliation, year-end and direct-payment bill models and the filter
// atoms by which their screens drive them.
//
// The readers decide the defaults of the options written by the settings
// screen: GetFSQYZT and GetJHYF never fail (false and 12); GetFWHFOrgLevel
// is strict and so is everything that calls it; GetJEDWMC lets the errors of
// its query through.
//
// GUIDs go into SQL through the platform's ChangeGuidToStr (sqlcompat.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/datetime.h"
#include "platform/core/filter.h"
#include "platform/core/guid.h"
#include "platform/core/registry.h"

namespace platform {
class TK8UIContext;
class TK8GridView;
}  // namespace platform

namespace treasury_models {

// Authority of the login unit for a fund nature (GetJZZFOrgAthrztn).
inline constexpr uint8_t athNone = 1;      // no right for this fund nature
inline constexpr uint8_t athEntry = 2;     // entry unit
inline constexpr uint8_t athSummary = 3;   // between the top and the starting level
inline constexpr uint8_t athTop = 4;       // top unit

// The year key of the module: the year of the date as decimal digits.
std::string GetJZZFCurrYear(platform::TDateTime date);

// Whether the review step is part of the direct-payment workflow (option
// "FSQYZT"); false when there is no row or anything fails.
bool GetFSQYZT(platform::TK8UIContext& context);
// The balancing months of the spending plans (option "JHYF"); 12 when there
// is no row or anything fails.
int GetJHYF(platform::TK8UIContext& context);
// Starting organisation level of fund nature "11" ("YBYSORGLEVEL") or "12"
// ("JJORGLEVEL"). Raises for any other code, a missing row or a value that
// is not a whole number.
int GetFWHFOrgLevel(platform::TK8UIContext& context, const std::string& fundNature);
// Authority of the login unit for the fund nature: athNone .. athTop.
uint8_t GetJZZFOrgAthrztn(platform::TK8UIContext& context, const std::string& fundNature);
// The organisation is found and is a detail unit (LEVEL < 0).
bool IsMxOrgUnit(platform::TK8UIContext& context, int32_t orgRwID);
// The organisation is found and is the top unit (LEVEL = 1).
bool IsZJOrgUnit(platform::TK8UIContext& context, int32_t orgRwID);
// Money-unit name of the spending plans for the login year: "元" or "万元".
std::string GetJEDWMC(platform::TK8UIContext& context);

// The operation code of the operation-notify filters.
enum class TModelOpType : uint8_t {
    motNew = 0,
    motModify = 1,
    motSave = 2,
    motAdd = 3,
    motCancel = 4,
    motQuery = 5,
    motPrint = 6,
    motPreview = 7,
    motZJZFOpen = 8,
    motZJZFReturn = 9,
    motZJZFCheckPass = 10,
    motReCheck = 11,
    motAddRow = 12,
    motDelRow = 13,
    motDel = 14,
    motShB = 15,
    motBH = 16,
    motUnSB = 17,
    motGetGridView = 18,
    motQueryBillSate = 19,
    motZJZFCheck = 20,
    motZJZFShow = 21,
    motZJZFCanSBCZ = 22,
    motZJZFBegin = 23,
    motShbAll = 24,
    motFSSave = 25,
    motZJZFCXHZ = 26,
    motZJZFSBCZ = 27,
    motZJZFZPFS = 28,
    motZJZFCZSave = 29,
    motZJZFQRSave = 30,
    motZJZFTDSave = 31,
    motZJZFBHCheck = 32,
    CheckDataM = 33,
    motZJZFCXSBCZ = 34,
    motZJZFCXSH = 35,
    motZJZFCXSS = 36,
    motZJZFZHZ = 37,
    motZJZFZHD = 38,
    motZJZFFZXZ = 39,
};
inline constexpr int ModelOpTypeCount = 40;
// The declared name of a code ("motNew"); "" outside 0..39.
const char* ModelOpTypeName(TModelOpType op);

// Print information a model hands back for motGetGridView.
struct TBillPrintInfo {
    // The bill's detail grid view: the model's, not owned by the record.
    platform::TK8GridView* Grid = nullptr;
    std::string Title;
    std::string SubTitle;
    std::string StateText;
    std::string MoneyUnit;
};

enum class TCZDZBHYYShowType : uint8_t { fbBrowse = 0, fbEdit = 1 };

// Drives the reconciliation and year-end bill models. Kept by the sender for
// the life of the hosted bill and reused: an operation that does not set
// OpResult leaves the previous answer in it.
class TCZDZModelOpNotifyFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TCZDZModelOpNotifyFilter, "an atom of the screens, made by the screen that sends it");
    TModelOpType OpType = TModelOpType::motNew;
    bool OpResult = false;
    platform::TGUID OrgGuid;
    std::string OrgName;
    std::string Year;
    std::string Month;
    bool IsEntryUnit = false;
    TBillPrintInfo PrintInfo;

    // From a filter of this class every field; from anything else nothing.
    void Assign(const platform::TQELBase& source) override;
};

// Drives the direct-payment application model (in: set by the sender; out:
// set by the model).
class TZJZFSQModelOpNotifyFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TZJZFSQModelOpNotifyFilter, "an atom of the screens, made by the screen that sends it");
    TModelOpType OpType = TModelOpType::motNew;  // in
    bool OpResult = false;                       // out
    platform::TGUID OrgGuid;                     // in
    std::string OrgName;                         // in
    std::string Year;                            // in
    std::string Month;                           // in
    int32_t BillID = 0;                          // in: application to open
    bool UnitMode = false;                       // in: the screen works as the drafting unit
    int32_t EditState = 0;                       // out: 1 editing, 2 browsing
    std::string FuncKind;                        // in: "ZJZFSQ" or "ZJZFFS"
    std::string ScreenKind;                      // in: "ZJZFSQBZ", "ZJZFSQHZ", "ZJZFFSBZ", "ZJZFHDBZ"
    std::string ReceiptState;                    // in: "WCL", "YQR", "YTD"
    bool ShowBill = false;                       // out
    bool Reported = false;                       // out
    std::string ReviewState;                     // out: FSZT_DM
    bool OwnLevelBack = false;                   // out
    bool Audited = false;                        // out
    int32_t StateLevel = 0;                      // out: DZZT_DM, 999999 when empty
    std::string ToSummaryFlag;                   // out: ZHZ_BZ

    void Assign(const platform::TQELBase& source) override;
};

// Reject or return of an application with its reason.
class TZJZFSQBackFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TZJZFSQBackFilter, "an atom of the screens, made by the screen that sends it");
    std::string BackKind;     // "SQBH" reject, "SQTH" return
    std::string Reason;
    bool ShowOnly = false;
    std::string BillNo;       // SQDBH
    int32_t Rejected = 0;     // BH_BZ
    std::string ReviewState;  // FSZT_DM
    bool CanReject = false;

    void Assign(const platform::TQELBase& source) override;
};

class TZJZFSQCheckFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TZJZFSQCheckFilter, "an atom of the screens, made by the screen that sends it");
    std::string BillNo;
    bool CheckPassed = false;

    void Assign(const platform::TQELBase& source) override;
};

class TZJZFSQSBCZFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TZJZFSQSBCZFilter, "an atom of the screens, made by the screen that sends it");
    std::string BillNo;
    bool Succeeded = false;
    bool Handled = false;

    void Assign(const platform::TQELBase& source) override;
};

class TCZDZBHYYFilter : public platform::TQELFilterAtom {
public:
    K8_NOT_REGISTERED(TCZDZBHYYFilter, "an atom of the screens, made by the screen that sends it");
    TCZDZBHYYShowType ShowType = TCZDZBHYYShowType::fbBrowse;
    std::string Reason;  // at most 400 characters when typed

    void Assign(const platform::TQELBase& source) override;
};

}  // namespace treasury_models
