/*
 * Opens, edits, saves and exports one unit's bill, made of a head row and its detail rows. An open
 * request is first copied into open_; BuildAndOpen then loads the bill, in one case after a remote
 * job has built its data. In TFWHF_LRModel loading also writes open_ into the head row, and saving
 * writes part of it again, so open_ must be filled before either. Later requests from the hosting
 * screen act on the bill already open, and its reported state blocks editing and saving.
 */
#include "K8_Util_FWHFModel.h"
#include "platform/data/platformtables.h"

#include "K8_TBLB_JZZF.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_job_FWHF.h"
#include "platform/billdesign/billformula.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/data/uicontext.h"
#include "platform/remote/request.h"
#include "platform/screens/gridview.h"
#include "platform/screens/msgbox.h"
#include "platform/sheet/gridsheet.h"
#include "platform/sheet/workbook.h"

#include <filesystem>

using namespace platform;
using namespace treasury_jobs;

namespace treasury_models {

namespace {
// Bit 2 (value 4) of GetOptions(); the query operation runs the check formulas only when it is
// set.
constexpr uint32_t kDataValidOption = 1u << 2;
}  // namespace

bool TFWHF_BaseModel::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JZZF_FWHFZY;
    detail = tbl_JZZF_FWHFMX;
    assist = 0;
    return true;
}

void TFWHF_BaseModel::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TBizVTBillModel::DefineObjFilter(definer);
    definer.Define(this, &TFWHF_BaseModel::FilterOpenFWHF);
    definer.Define(this, &TFWHF_BaseModel::FilterBillOpNotify);
}

void TFWHF_BaseModel::DoInitialize() {
    TBizVTBillModel::DoInitialize();
    // A unit's bill is made of the rows of its unit, year, batch, adjustment
    // and fund nature.
    GetBillQuery().SetSelectExpression(
        "单据.Field.DWID=单据.Details.DWID and 单据.Field.ND=单据.Details.ND and "
        "单据.Field.FWHFPCID=单据.Details.FWHFPCID and 单据.Field.FWHFTZCount=单据.Details.FWHFTZCount and "
        "单据.Field.ZJXZID=单据.Details.ZJXZID");
}

TYSDetailGrid& TFWHF_BaseModel::DetailGrid() {
    // The column count is refreshed on each call because the lock operation compares against it;
    // the frozen column stays in grid_ between calls.
    grid_.ColCount = HasDetail() ? GetDetailCtrlColumnSets().Count() : 0;
    return grid_;
}

bool TFWHF_BaseModel::GetOrgLevelByOrgID(int32_t id, int32_t& level) {
    TK8CacheItem* org = GetK8Context().LookUpBaseData(platform::tbl_OrgUnit, 1, Variant(id));
    // An unknown unit leaves level untouched, so callers must test the result before using it.
    if (!org) return false;
    level = ysentry::IntOf(*org, "LEVEL");
    return true;
}

bool TFWHF_BaseModel::IsMxOrgUnit(int32_t id) {
    int32_t level = 0;
    // Only a unit that is found and has a negative level counts: -1 gives true, while 0, 3 or an
    // unknown id give false.
    return GetOrgLevelByOrgID(id, level) && level < 0;
}

bool TFWHF_BaseModel::GetBaseDataCodeAndName(uint32_t table, int16_t keyColumn, std::string& name, std::string& code,
                                             int32_t& rowID, const Variant& key) {
    TK8CacheItem* row = GetK8Context().LookUpBaseData(table, keyColumn, key);
    if (!row) return false;
    name = ysentry::TextOf(*row, "StdName");
    code = ysentry::TextOf(*row, "StdCode");
    rowID = ysentry::IntOf(*row, "RwID");
    return true;
}

std::string TFWHF_BaseModel::GetBillName() {
    // A separate flag marks the name as read, so an empty name is cached as well; a later change
    // of GetName() is not picked up.
    if (!billNameRead_) {
        billName_ = GetName();
        billNameRead_ = true;
    }
    return billName_;
}

std::string TFWHF_BaseModel::GetCaption() const {
    // The cast gives null both for no owner frame and for a frame that is no TControl; the caption
    // is then empty.
    auto* frame = dynamic_cast<TControl*>(GetOwnerFrame());
    return frame ? frame->Caption() : std::string();
}

void TFWHF_BaseModel::SetCaption(const std::string& caption) {
    if (auto* frame = dynamic_cast<TControl*>(GetOwnerFrame())) frame->SetCaption(caption);
}

bool TFWHF_BaseModel::ValidateBeforeOpen() {
    TK8CacheItem* head = GetMasterCacheItem();
    // Without a head row there is nothing to fill, and loading goes on.
    if (!head) return true;
    std::string name, code;
    int32_t id = 0;
    // The three unit fields change only when the unit is found; the fields below are written in
    // either case.
    if (GetBaseDataCodeAndName(platform::tbl_OrgUnit, 1, name, code, id, Variant(open_.OrgID))) {
        ysentry::SetField(*head, "DWID", Variant(id));
        ysentry::SetField(*head, "DWMC", Variant(name));
        ysentry::SetField(*head, "DWDM", Variant(code));
    }
    // DWID, ND, FWHFPCID, FWHFTZCount and ZJXZID are the fields by which DoInitialize ties details
    // to the head, so a wrong value here would select another bill's rows.
    ysentry::SetField(*head, "ND", Variant(open_.ND));
    ysentry::SetField(*head, "FWHFPCID", Variant(open_.FWHFPCID));
    ysentry::SetField(*head, "FWHFPCName", Variant(open_.PCMC));
    ysentry::SetField(*head, "FWHFPCCode", Variant(open_.PCDM));
    ysentry::SetField(*head, "FWHFTZCount", Variant(open_.FWHFTZCount));
    ysentry::SetField(*head, "ZJXZID", Variant(open_.ZJXZID));
    return true;
}

bool TFWHF_BaseModel::BuildAndOpen(const TOpenFWHFFilter& filter) {
    try {
        // The bill shown before (another unit's) is not the one to find.
        ClearBill();
        bool opened = false;
        // open_.OrgLevel is the unit's real level, filter.OrgLevel the one the screen asks for.
        // With a unit of level 3, a filter level of 2 only opens what is stored, while 3 has the
        // job build the data first; ForceOpen skips the job in both cases.
        if (filter.ForceOpen || open_.OrgLevel != filter.OrgLevel) {
            opened = CanLoad(0) && Open();
        } else {
            IQELRequest request(GetDefaultSvcID(), 0, 3);
            auto& job = request.Add<TFWHFJob>(jm_FWHF_BuildHZData);
            job.Data.ZJXZID = open_.ZJXZID;
            job.Data.OrgID = open_.OrgID;
            job.Data.ND = open_.ND;
            job.Data.FWHFPCID = open_.FWHFPCID;
            job.Data.PCMC = open_.PCMC;
            job.Data.PCDM = open_.PCDM;
            job.Data.FWHFTZCount = open_.FWHFTZCount;
            request.Execute();
            // The bill is opened only after the job succeeded. CanLoad runs before Open because
            // TFWHF_LRModel fills the head row there.
            if (job.Data.IsSucceed) opened = CanLoad(0) && Open();
        }
        // A bill found nowhere is a new head row of the open context.
        if (opened && GetState() == bmsNew) DoAdded();
        // Success is measured by detail rows, so a bill that opens empty counts as failed. A new
        // bill with rows is saved at once, while an empty one is not stored.
        const int rows = BillDataObj().DetailCount();
        if (rows > 0 && GetState() == bmsNew) Save();
        return rows > 0;
    } catch (const std::exception&) {
        // An exception from the request, the opening or the saving ends as a plain failure; its
        // text is dropped and the caller shows its own message.
        return false;
    }
}

void TFWHF_BaseModel::FilterOpenFWHF(TQELFilterEvent& e, TOpenFWHFFilter& filter) {
    if (e.Mode != 5) return;
    open_.OrgID = filter.OrgID;
    int32_t level = 0;
    if (!GetOrgLevelByOrgID(filter.OrgID, level)) {
        MsgLog().LogMsg(1, "未知单位级次!");
        return;
    }
    open_.OrgLevel = level;
    open_.ND = filter.ND;
    open_.FWHFPCID = filter.FWHFPCID;
    open_.PCMC = filter.PCMC;
    open_.PCDM = filter.PCDM;
    open_.FWHFTZCount = filter.FWHFTZCount;
    open_.ZJXZID = filter.ZJXZID;
    open_.ZJXZMC = filter.ZJXZMC;
    open_.ZJXZDM = filter.ZJXZDM;
    const bool success = BuildAndOpen(filter);
    // Failure is reported, and the bill reset, only when the screen asked for the unit's own
    // level; at another level a bill without rows stays silent.
    if (level == filter.OrgLevel && !success) {
        MsgLog().LogMsg(1, "汇总本单位数据出现错误!");
        Reset(0);
    }
}

void TFWHF_BaseModel::FilterBillOpNotify(TQELFilterEvent& e, TFWHFBillOpNotifyFilter& filter) {
    if (e.Mode != 5) return;
    TYSDetailGrid& grid = DetailGrid();
    // Taken before the operation runs, so the cases below judge the state the request found.
    const uint8_t state = GetState();
    switch (filter.OpType) {
        case fbotMod:
            filter.Succeed = Edit();
            break;
        case fbotSave:
            filter.Succeed = Save();
            break;
        case fbotPreview:
            break;
        case fbotPrint:
            PrintBill(0);
            break;
        case fbotExit:
            // Only a new or edited bill with changed data raises the question; otherwise leaving
            // succeeds at once.
            if ((state == bmsEditing || state == bmsNew) && DataIsChanged()) {
                filter.Succeed = MsgLog().AskMsg(GetBillName() + "数据已经改变，是否保存吗？") ? Save() : false;
            } else {
                filter.Succeed = true;
            }
            break;
        case fbotLock:
            // CurrentCol counts from 0 and FrozenCol is a number of columns. With 8 columns,
            // column 7 is refused since 7 + 1 = 8 would freeze them all; column 2 sets FrozenCol
            // to 3, and locking there again finds 3 = 3 and returns it to 1.
            if (grid.CurrentCol + 1 == grid.ColCount)
                MsgLog().LogMsg(1, "锁定列无效。");
            else if (grid.FrozenCol == grid.CurrentCol + 1)
                grid.FrozenCol = 1;
            else
                grid.FrozenCol = grid.CurrentCol + 1;
            break;
        case fbotQuery:
            filter.LockAtCurCol = grid.FrozenCol == grid.CurrentCol + 1;
            filter.CanOptRow = (state == bmsEditing || state == bmsNew) && BillDataObj().DetailCount() > 0;
            // The tests run left to right, so the formulas are executed only with the option set
            // and the bill neither edited, new nor in design.
            filter.DataValid = (GetOptions() & kDataValidOption) != 0 && state != bmsEditing && state != bmsNew &&
                               state != bmsDesign && ExecuteFormular(*this, 0, ~0u, 1);
            break;
        case fbotReload:
            // Opens again without the build job that BuildAndOpen may run.
            Open();
            break;
        case fbotExport:
            Export();
            break;
    }
}

void TFWHF_BaseModel::Export() {
    TSaveDialog dialog;
    dialog.Filter = "Excel文件|*.xlsx|所有文件|*.*";
    dialog.DefaultExt = "xlsx";
    dialog.Options = ofPathMustExist;
    if (!dialog.Execute()) return;
    // The question comes only for an existing file; declining it leaves before anything is
    // written.
    if (std::filesystem::exists(dialog.FileName) &&
        !MsgLog().AskMsg("您所选择的文件已经存在，程序会将数据存入新增页签!\r\n是否继续？"))
        return;
    if (!View()) return;
    SaveToXls(GridToSheet(View()->Grid()), dialog.FileName, GetBillName());
}

// ---- TFWHF_LRModel -------------------------------------------------------------------------

bool TFWHF_LRModel::Reported() {
    TK8CacheItem* head = GetMasterCacheItem();
    const std::string state = head ? ysentry::TextOf(*head, "SBZTCode") : std::string();
    // Codes 11 and 12 lock the bill. Without a head row the code is empty, which counts as not
    // reported.
    return state == "11" || state == "12";
}

bool TFWHF_LRModel::CanEdit() {
    if (Reported()) {
        MsgLog().LogMsg(1, "数据已上报，无法修改！");
        return false;
    }
    return TFWHF_BaseModel::CanEdit();
}

bool TFWHF_LRModel::CanSave() {
    if (Reported()) {
        MsgLog().LogMsg(1, "数据已上报，无法保存！");
        return false;
    }
    // The head fields are written before the base check, so that check already sees them.
    return ValidateBeforeSave() && TFWHF_BaseModel::CanSave();
}

// The base check comes first; the head is filled only if it agrees, and as ValidateBeforeOpen
// returns true, the base alone decides.
bool TFWHF_LRModel::CanLoad(int32_t rowID) { return TFWHF_BaseModel::CanLoad(rowID) && ValidateBeforeOpen(); }

void TFWHF_LRModel::DoAdded() {
    TFWHF_BaseModel::DoAdded();
    // Needs a head row to exist once the base call has returned.
    TK8CacheItem& head = *GetMasterCacheItem();
    ysentry::SetField(head, "HFZT", Variant(open_.OrgLevel));
    // A new bill starts at 01, which Reported() does not treat as locked, so it can be edited and
    // saved.
    ysentry::SetField(head, "SBZTCode", Variant("01"));
    // The state's id and name come from the base data; if 01 is not found there, the head carries
    // the code alone.
    if (TK8CacheItem* state = GetK8Context().LookUpBaseData(tbl_JC_FWHFSBZT, 6, Variant("01"))) {
        ysentry::SetField(head, "SBZTID", Variant(ysentry::IntOf(*state, "RwID")));
        ysentry::SetField(head, "SBZTName", Variant(ysentry::TextOf(*state, "StdName")));
    }
}

bool TFWHF_LRModel::ValidateBeforeSave() {
    TK8CacheItem& head = *GetMasterCacheItem();
    // Set again on every save attempt, so the field holds the time of the latest one, not that of
    // creation.
    ysentry::SetField(head, "BZRQ", Variant::FromDateTime(Now()));
    ysentry::SetField(head, "ZJXZID", Variant(open_.ZJXZID));
    return true;
}

K8_REGISTER_BILLMODELS(TFWHF_LRModel);

}  // namespace treasury_models
