/*
 * Reads the treasury module's settings, derives from them what the login unit may do, and copies
 * the filter atoms that screens and bill models exchange. The classification functions share one
 * lookup of the unit's level, whose sign marks a detail unit and whose absolute value is its
 * depth. The authority check compares that depth with the starting level configured for the fund
 * nature.
 */
#include "K8_Util_JZZFCtrl.h"

#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"

namespace treasury_models {

using platform::TK8UIContext;

namespace {

// The unit's LEVEL; false when the organisation is not found.
bool FindOrgLevel(TK8UIContext& context, int32_t orgRwID, int& level) {
    auto* row = context.LookUpBaseData(platform::tbl_OrgUnit, platform::orgRwID, platform::Variant(orgRwID));
    // On failure level is left untouched, so callers must test the result before using it.
    if (!row) return false;
    level = row->FieldByColumnID(platform::orgLevel).AsInteger();
    return true;
}

// Indexed by the numeric value of TModelOpType, so the order must match the enum exactly. A new
// code needs its name at the same position and a higher ModelOpTypeCount; a forgotten name would
// leave a null pointer at the end.
constexpr const char* kOpNames[ModelOpTypeCount] = {
    "motNew", "motModify", "motSave", "motAdd", "motCancel", "motQuery", "motPrint", "motPreview",
    "motZJZFOpen", "motZJZFReturn", "motZJZFCheckPass", "motReCheck", "motAddRow", "motDelRow", "motDel",
    "motShB", "motBH", "motUnSB", "motGetGridView", "motQueryBillSate", "motZJZFCheck", "motZJZFShow",
    "motZJZFCanSBCZ", "motZJZFBegin", "motShbAll", "motFSSave", "motZJZFCXHZ", "motZJZFSBCZ", "motZJZFZPFS",
    "motZJZFCZSave", "motZJZFQRSave", "motZJZFTDSave", "motZJZFBHCheck", "CheckDataM", "motZJZFCXSBCZ",
    "motZJZFCXSH", "motZJZFCXSS", "motZJZFZHZ", "motZJZFZHD", "motZJZFFZXZ",
};

}  // namespace

std::string GetJZZFCurrYear(platform::TDateTime date) { return std::to_string(platform::YearOf(date)); }

bool GetFSQYZT(TK8UIContext& context) {
    try {
        auto rs = context.OpenRecordSet("select QY_BZ from jc_xtpz where Upper(stdcode)=Upper('FSQYZT') ");
        if (rs->Eof()) return false;
        // Case does not matter: "y" and "Y" both switch the step on, and any other value counts as
        // off.
        return platform::UpperCase(rs->FieldByName("QY_BZ").AsString()) == "Y";
    } catch (const std::exception&) {
        return false;
    }
}

int GetJHYF(TK8UIContext& context) {
    try {
        auto rs = context.OpenRecordSet("select PZCS from jc_xtpz where Upper(stdcode)=Upper('JHYF') ");
        if (rs->Eof()) return 12;
        // Text that is not a whole number makes StrToInt throw, which the handler below turns into
        // 12.
        return platform::StrToInt(rs->FieldByName("PZCS").AsString());
    } catch (const std::exception&) {
        return 12;
    }
}

int GetFWHFOrgLevel(TK8UIContext& context, const std::string& fundNature) {
    // The pointer gets no value in the last branch, so the code relies on RaiseMsgToUI not
    // returning. The fund nature is only compared; just one of two fixed keys enters the
    // statement.
    const char* key;
    if (fundNature == "11")
        key = "YBYSORGLEVEL";
    else if (fundNature == "12")
        key = "JJORGLEVEL";
    else
        platform::RaiseMsgToUI("未知资金性质，无法获取发起单位级次！");
    auto rs = context.OpenRecordSet(std::string("select PZCS from jc_xtpz where Upper(stdcode)=Upper('") + key + "') ");
    // A missing setting has no default: it is named, with where it is set.
    if (rs->Eof())
        platform::RaiseMsgToUI(std::string("没有设置") + (fundNature == "11" ? "一般预算" : "基金预算") +
                               "发起单位级次（系统配置 " + key + "），请先在“系统配置”中设置。");
    // No handler surrounds this, so a malformed setting reaches the caller as an error.
    return platform::StrToInt(rs->FieldByName("PZCS").AsString());
}

// With a starting level of 3, level 1 gives athTop, 2 gives athSummary, 3 gives athEntry, -2 gives
// athEntry, and both 4 and -4 give athNone. An unknown unit returns athNone before the setting is
// read, so a missing setting raises nothing in that case.
uint8_t GetJZZFOrgAthrztn(TK8UIContext& context, const std::string& fundNature) {
    int level = 0;
    if (!FindOrgLevel(context, context.GetOrgRwID(), level)) return athNone;
    const int start = GetFWHFOrgLevel(context, fundNature);
    const int depth = level < 0 ? -level : level;
    if (start < depth) return athNone;
    // Tested before the entry rule, so a top unit stays athTop even when the starting level is 1.
    if (level == 1) return athTop;
    if (level < 0 || level == start) return athEntry;
    return athSummary;
}

bool IsMxOrgUnit(TK8UIContext& context, int32_t orgRwID) {
    int level = 0;
    return FindOrgLevel(context, orgRwID, level) && level < 0;
}

bool IsZJOrgUnit(TK8UIContext& context, int32_t orgRwID) {
    int level = 0;
    // The comparison keeps the sign: a detail unit at level -1 is not a top unit.
    return FindOrgLevel(context, orgRwID, level) && level == 1;
}

std::string GetJEDWMC(TK8UIContext& context) {
    // The year is made of digits only.
    const std::string year = GetJZZFCurrYear(context.GetCurrLoginDate());
    auto rs = context.OpenRecordSet("select JEDW_BZ from jc_jedwpz where MKBS='ykjhglCen' and ND='" + year + "'");
    // A year without a row falls back to 元. With a row, "01" means 元 and every other value 万元.
    if (rs->RecordCount() <= 0) return "元";
    return rs->FieldByName("JEDW_BZ").AsString() == "01" ? "元" : "万元";
}

const char* ModelOpTypeName(TModelOpType op) {
    const auto i = static_cast<unsigned>(op);
    // One unsigned comparison guards the table, so a value such as 40 cast to the enum gives an
    // empty text.
    return i < unsigned(ModelOpTypeCount) ? kOpNames[i] : "";
}

void TCZDZModelOpNotifyFilter::Assign(const platform::TQELBase& source) {
    // The pointer cast yields null for a filter of another class, and this object then stays
    // unchanged. Fields are copied by hand, so a new one must be added here too. Of PrintInfo.Grid
    // only the pointer is copied; both filters then refer to the same view.
    if (auto* s = dynamic_cast<const TCZDZModelOpNotifyFilter*>(&source)) {
        OpType = s->OpType;
        OpResult = s->OpResult;
        OrgGuid = s->OrgGuid;
        OrgName = s->OrgName;
        Year = s->Year;
        Month = s->Month;
        IsEntryUnit = s->IsEntryUnit;
        PrintInfo = s->PrintInfo;
    }
}

void TZJZFSQModelOpNotifyFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TZJZFSQModelOpNotifyFilter*>(&source);
    if (!s) return;
    // Inputs and answers are both copied, so the target also takes over results the source still
    // holds from an earlier operation.
    OpType = s->OpType;
    OpResult = s->OpResult;
    OrgGuid = s->OrgGuid;
    OrgName = s->OrgName;
    Year = s->Year;
    Month = s->Month;
    BillID = s->BillID;
    UnitMode = s->UnitMode;
    EditState = s->EditState;
    FuncKind = s->FuncKind;
    ScreenKind = s->ScreenKind;
    ReceiptState = s->ReceiptState;
    ShowBill = s->ShowBill;
    Reported = s->Reported;
    ReviewState = s->ReviewState;
    OwnLevelBack = s->OwnLevelBack;
    Audited = s->Audited;
    StateLevel = s->StateLevel;
    ToSummaryFlag = s->ToSummaryFlag;
}

void TZJZFSQBackFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TZJZFSQBackFilter*>(&source);
    if (!s) return;
    // The reason travels with the state that governs it, ShowOnly and CanReject included, so a
    // copy can stand in for the source.
    BackKind = s->BackKind;
    Reason = s->Reason;
    ShowOnly = s->ShowOnly;
    BillNo = s->BillNo;
    Rejected = s->Rejected;
    ReviewState = s->ReviewState;
    CanReject = s->CanReject;
}

void TZJZFSQCheckFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TZJZFSQCheckFilter*>(&source);
    if (!s) return;
    BillNo = s->BillNo;
    CheckPassed = s->CheckPassed;
}

void TZJZFSQSBCZFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TZJZFSQSBCZFilter*>(&source);
    if (!s) return;
    BillNo = s->BillNo;
    // Succeeded and Handled are separate answers and both must be carried over.
    Succeeded = s->Succeeded;
    Handled = s->Handled;
}

void TCZDZBHYYFilter::Assign(const platform::TQELBase& source) {
    auto* s = dynamic_cast<const TCZDZBHYYFilter*>(&source);
    if (!s) return;
    ShowType = s->ShowType;
    Reason = s->Reason;
}

}  // namespace treasury_models
