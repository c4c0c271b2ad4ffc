/*
 * Holds the payroll client's working data in one place and serves it to other screens through
 * filter events. Nothing is read until something asks: the accessors and data handlers go through
 * EnsureLoaded, which loads the wage categories, picks the current one and then builds the field
 * collections. That order matters, because the pay-off fields depend on the category and the union
 * on both field sets. Switching or refreshing reruns the steps that depend on the category. Two
 * handlers serve the navigation menu from kGzMenu, and one turns personnel changes into payroll
 * jobs for the current category.
 */
#include "K8_DataModuleGz.h"

#include "K8_Util_GzCommFunc.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/remote/service.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/basedataframes.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TQELFilterEvent;

namespace {

// The name column of a referenced base-data table, shown for the reference.
constexpr int32_t kGzRefShowColumnID = 8;

// The payroll menu, in registration order: the screens the console opens by
// class identifier, each under the caption its window shows, and the tax
// rates' base data. The month-end wizard's creating code chooses the month
// end (0) or the year end (1).
struct TGzNavEntry {
    const char* Group;
    const char* Caption;
    uint32_t ClassID;  // the frame; the table for the base data
    // Registered as the menu parameter and passed on when the frame is opened; base-data entries
    // leave it unused.
    int32_t Code;
    // Chooses the route in both menu handlers: true means ClassID is a table to maintain, false a
    // frame to open.
    bool BaseData;
    bool NeedsCategory = false;  // works on the current wage category
};

constexpr TGzNavEntry kGzMenu[] = {
    {"设置", "工资类别", 0x12420014, 0, false},
    {"设置", "设置当前工资类别", 0x12420011, 0, false},
    {"设置", "工资项目设置", 0x12420016, 0, false},
    {"设置", "工资税率", GzTaxRateBaseDataID, 0, true},
    {"日常业务", "员工信息录入", 0x12420012, 0, false, true},
    {"日常业务", "工资发放", 0x12420017, 0, false, true},
    {"日常业务", "工资凭证", 0x12420044, 0, false, true},
    {"日常业务", "月末结账", 0x12420024, 0, false},
    {"日常业务", "年末结账", 0x12420024, 1, false},
    {"日常业务", "反月结", 0x12420036, 0, false},
    {"工资查询", "工资发放表", 0x12420027, 0, false},
    {"工资查询", "工资自定义汇总表", 0x12420021, 0, false},
    {"工资查询", "工资月度发放表", 0x12420028, 0, false},
    {"工资查询", "工资年度汇总表", 0x12420029, 0, false},
    {"工资查询", "工资部门汇总表", 0x12420032, 0, false},
    {"工资查询", "个人所得税", 0x12420030, 0, false},
    {"工资查询", "银行代发", 0x12420031, 0, false},
    {"工资查询", "个人台帐", 0x12420051, 0, false},
};

// Searches by caption because month end and year end share a ClassID; a duplicate caption would
// hide the later row. The pointer refers to the static table, so it stays valid, and null means
// the caption is not in the menu.
const TGzNavEntry* FindGzNavEntry(std::string_view caption) {
    for (const auto& entry : kGzMenu)
        if (platform::SameText(entry.Caption, caption)) return &entry;
    return nullptr;
}

// The module's title, which the console shows above its entries.
const platform::TServiceCaption kGzServiceCaption(pj::GzServiceID, "工资管理");

}  // namespace

TK8GzDm::TK8GzDm() : gzLbList_(std::make_unique<platform::TQELCollection>()) {}

TK8GzDm::~TK8GzDm() {
    // Handlers are detached before the members they use go away. The save is guarded because an
    // exception leaving a destructor would end the program.
    UnregisterObjFilter();
    try {
        // Writes nothing if the module was never loaded, as the category and the option item are
        // then both unset.
        SaveCurrGzLbItem();
    } catch (const std::exception&) {
        // The choice is kept only as long as the database takes it.
    }
}

void TK8GzDm::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TK8GzDm::FilterGetGzLbInfo);
    d.Define(this, &TK8GzDm::FilterSetCurrGzLb);
    d.Define(this, &TK8GzDm::FilterGetEmFields);
    d.Define(this, &TK8GzDm::FilterGetPfFields);
    d.Define(this, &TK8GzDm::FilterGetUnionFields);
    d.Define(this, &TK8GzDm::FilterRefreshGzLbInfo);
    d.Define(this, &TK8GzDm::FilterRefreshGzXm);
    d.Define(this, &TK8GzDm::FilterGetCurrGzLb);
    d.Define(this, &TK8GzDm::FilterNvgtReg);
    d.Define(this, &TK8GzDm::FilterNvgtNotify);
    d.Define(this, &TK8GzDm::FilterEmpInfoFromHr);
}

// ---- loading ------------------------------------------------------------------------------------

void TK8GzDm::EnsureLoaded() {
    if (loaded_) return;
    // Set before the work starts, so that an accessor reached during loading returns at once
    // instead of starting the load again.
    loaded_ = true;
    try {
        LoadGzLbInfo();
        SetCurrGzLb();
        LoadEmFieldCollection();
        // Swallows std::exception itself, so a failed field read still leaves the module loaded;
        // TGzRefreshGzXmAtom reads the fields again.
        LoadPfFieldCollection(CurrGzLbID());
        LoadUnionFieldCollection();
    } catch (...) {
        loaded_ = false;  // asked again next time
        throw;
    }
}

// The accessors hand out the module's own objects, which reloads clear and refill in place, so
// rows taken from them should not be kept across a refresh.
const platform::TQELCollection& TK8GzDm::GzLbList() {
    EnsureLoaded();
    return *gzLbList_;
}

// Null after loading only when the category list is empty, since SetCurrGzLb falls back to the
// first row.
platform::TK8CacheItem* TK8GzDm::CurrGzLb() {
    EnsureLoaded();
    return currGzLb_;
}

TFieldCollection& TK8GzDm::EmFields() {
    EnsureLoaded();
    return emFields_;
}

TFieldCollection& TK8GzDm::PfFields() {
    EnsureLoaded();
    return pfFields_;
}

TFieldCollection& TK8GzDm::UnionFields() {
    EnsureLoaded();
    return unionFields_;
}

// Triggers no load, so the loading steps can call it themselves; 0 stands for no current category.
int32_t TK8GzDm::CurrGzLbID() const {
    return currGzLb_ ? currGzLb_->FieldByColumnID(pj::gzlbRwID).AsInteger() : 0;
}

void TK8GzDm::LoadGzLbInfo() {
    // The pointer refers to a row of the list, so it is dropped before the rows are cleared.
    // SetCurrGzLb must run afterwards to set it again.
    currGzLb_ = nullptr;
    gzLbList_->Clear();
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGzLbInfoMngJob>(pj::jm_GzLbInfo_List);
    request.Execute();
    // Without a record set the list stays empty, and so there is no current category.
    if (job.RecordSet()) platform::TableLabelByID(pj::tbl_Gz_GzLB).LoadCacheItems(*job.RecordSet(), *gzLbList_);
}

// Matches the stored category ID against the loaded rows. With categories 3 and 5, a stored 5
// selects the second row, while a stored 9 matches nothing and falls back to 3.
void TK8GzDm::SetCurrGzLb() {
    // The option item is fetched once and kept, so later calls compare with the IntValue held in
    // memory.
    if (!currItem_) {
        auto& ctx = GetK8Context();
        currItem_ = ctx.GetAppOptInfoProvider().GetOrCreateItem(GzCurrLbInfoType, GzCurrLbKey, ctx.GetCurrUserGUID());
    }
    currGzLb_ = nullptr;
    // An item without a positive ID skips the search and goes straight to the fallback.
    if (currItem_->ID > 0)
        for (platform::TQELBase* item : *gzLbList_) {
            auto& row = dynamic_cast<platform::TK8CacheItem&>(*item);
            if (row.FieldByColumnID(pj::gzlbRwID).AsInteger() == currItem_->IntValue) {
                currGzLb_ = &row;
                break;
            }
        }
    if (!currGzLb_ && !gzLbList_->IsEmpty()) currGzLb_ = &gzLbList_->ItemAs<platform::TK8CacheItem>(0);
}

void TK8GzDm::SaveCurrGzLbItem() {
    // With no current row the stored choice is left as it was instead of being overwritten with 0.
    if (!currGzLb_ || !currItem_) return;
    currItem_->IntValue = CurrGzLbID();
    GetK8Context().GetAppOptInfoProvider().SaveItem(*currItem_);
}

// Built from the table label and not from the category, so neither a switch nor a refresh reruns
// it.
void TK8GzDm::LoadEmFieldCollection() {
    emFields_.Clear();
    const auto& label = platform::TableLabelByID(pj::tbl_Gz_EmployeeInfo);
    for (const platform::TQELDBColumnLabel& column : label.GetColumns()) {
        auto& field = emFields_.Add<TFieldItem>();
        field.Data.FieldName = column.Name();
        field.Data.Caption = column.Caption();
        field.Data.DataType = uint8_t(column.DataType());
        field.Data.TableName = "Gz_EmployeeInfo";
        field.Data.RefTableID = int32_t(column.RefTableID());
        field.Data.RefColumnID = column.RefColumnID();
        // Columns without a reference carry 0 here instead of the name column's ID.
        field.Data.RefShowColumnID = column.RefTableID() ? kGzRefShowColumnID : 0;
        field.Data.TableLabel = GzLabelEmployeeInfo;
        field.Data.ColumnID = column.ColumnID();
        // Bit 0 of the flags hides a column: 0x03 gives false, 0x02 gives true.
        field.Data.UserVisible = (column.Flags() & 0x01) == 0;
    }
}

void TK8GzDm::LoadPfFieldCollection(int32_t gzLbID) {
    pfFields_.Clear();
    // The collection is already cleared, so having no category gives an empty set and not the
    // former category's fields.
    if (!currGzLb_) return;
    try {
        auto items = GetGzXmList(GetK8Context(), gzLbID, true, true);
        for (platform::TQELBase* item : *items) {
            auto& row = dynamic_cast<platform::TK8CacheItem&>(*item);
            auto& field = pfFields_.Add<TFieldItem>();
            field.Data.FieldName = row.FieldByColumnID(pj::gzfsFieldName).AsString();
            field.Data.Caption = row.FieldByColumnID(pj::gzfsFieldCaption).AsString();
            field.Data.DataType = uint8_t(row.FieldByColumnID(pj::gzfsDataType).AsInteger());
            field.Data.TableName = "Gz_SalaryDetail";
            field.Data.TableLabel = GzLabelSalaryDetail;
            field.Data.ColumnID = row.FieldByColumnID(pj::gzfsColumnID).AsInteger();
            field.Data.UserVisible = row.FieldByColumnID(pj::gzfsIsVisible).AsBoolean();
            field.Data.Locked = row.FieldByColumnID(pj::gzfsIsLocked).AsBoolean();
            const int32_t id = field.Data.ColumnID;
            // These three columns are shown even when their row marks them hidden.
            if (id == pj::gzsdEmployeeNum || id == pj::gzsdSumOfShouldPayOff || id == pj::gzsdSumOfRealPayOff) field.Data.UserVisible = true;
            // Both conditions must hold: a locked field of type 8 is not editable, nor is an
            // unlocked field of another type.
            field.Data.CanEdit = field.Data.DataType == 8 && !field.Data.Locked;
        }
    } catch (const std::exception&) {
        // The fields read so far stay; the screens show what there is.
    }
}

// Joins both sets, pay-off fields first. It has to run again after either set is reloaded, and it
// clears first so that a rerun adds no duplicates.
void TK8GzDm::LoadUnionFieldCollection() {
    unionFields_.Clear();
    unionFields_.AddCollection(pfFields_);
    unionFields_.AddCollection(emFields_);
}

// ---- handlers -----------------------------------------------------------------------------------

void TK8GzDm::FilterGetGzLbInfo(TQELFilterEvent& e, TGzGetGzLbInfoAtom& atom) {
    if (e.Mode != 1) return;
    EnsureLoaded();
    // Both pointers stay owned by the module, and the row is good only until the categories are
    // next reloaded.
    atom.GzLbList = gzLbList_.get();
    atom.CurrGzLb = currGzLb_;
    e.Handled = true;
}

void TK8GzDm::FilterSetCurrGzLb(TQELFilterEvent& e, TGzSetCurrGzLbAtom& atom) {
    // The broadcast further down carries Mode 5, which this test turns away, so the handler does
    // not run the switch a second time.
    if (e.Mode != 0) return;
    // Loading also fetches the option item, which the next step dereferences.
    EnsureLoaded();
    currItem_->IntValue = atom.Data.GzLbID;
    // The stored choice is what SetCurrGzLb reads back.
    GetK8Context().GetAppOptInfoProvider().SaveItem(*currItem_);
    SetCurrGzLb();
    // The ID comes from CurrGzLbID() and not from the atom, because a requested ID missing from
    // the list ends on the first category.
    LoadPfFieldCollection(CurrGzLbID());
    // Every payroll screen of the old category closes itself.
    DoFilterObject(atom, 5);
    LoadPfFieldCollection(CurrGzLbID());
    LoadUnionFieldCollection();
    e.Handled = true;
}

void TK8GzDm::FilterGetEmFields(TQELFilterEvent& e, TGetEmFieldCollection& atom) {
    if (e.Mode != 1) return;
    atom.Fields = &EmFields();
}

void TK8GzDm::FilterGetPfFields(TQELFilterEvent& e, TGetPfFieldCollection& atom) {
    if (e.Mode != 1) return;
    atom.Fields = &PfFields();
}

void TK8GzDm::FilterGetUnionFields(TQELFilterEvent& e, TGetUnionFieldCollection& atom) {
    if (e.Mode != 1) return;
    atom.Fields = &UnionFields();
    e.Handled = true;
}

void TK8GzDm::FilterRefreshGzLbInfo(TQELFilterEvent& e, TGzRefreshGzLbInfotom&) {
    if (e.Mode != 0) return;
    if (!loaded_) {
        EnsureLoaded();
    } else {
        // Saved first because LoadGzLbInfo drops the current row; SetCurrGzLb then finds the same
        // category again by its ID, or takes the first if it is gone.
        SaveCurrGzLbItem();
        LoadGzLbInfo();
        SetCurrGzLb();
        LoadPfFieldCollection(CurrGzLbID());
        LoadUnionFieldCollection();
    }
    e.Handled = true;
}

void TK8GzDm::FilterRefreshGzXm(TQELFilterEvent& e, TGzRefreshGzXmAtom&) {
    if (e.Mode != 0) return;
    EnsureLoaded();
    // Only the field definitions are read again; the categories and the current choice stay as
    // they are.
    LoadPfFieldCollection(CurrGzLbID());
    LoadUnionFieldCollection();
}

void TK8GzDm::FilterGetCurrGzLb(TQELFilterEvent& e, platform::TGzGetCurrGzLbAtom& atom) {
    if (e.Mode != 1) return;
    EnsureLoaded();
    // With no category the atom is left unchanged and the event unhandled.
    if (!currGzLb_) return;
    atom.Data.GzLbName = currGzLb_->FieldByColumnID(pj::gzlbStdName).AsString();
    atom.Data.GzPeriod = currGzLb_->FieldByColumnID(pj::gzlbGzPeriod).AsInteger();
    e.Handled = true;
}

void TK8GzDm::FilterNvgtReg(TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom) {
    if (e.Mode != 3) return;
    int16_t order = 0;
    for (const auto& entry : kGzMenu) {
        platform::TQELUINvgtInfoRec rec;
        rec.Group = entry.Group;
        rec.Caption = entry.Caption;
        rec.FrameClassID = int32_t(entry.ClassID);
        rec.ServiceID = pj::GzServiceID;
        // Counts from 1 in table order: month end gets Order 8 with Param 0, year end Order 9 with
        // Param 1, both with the same FrameClassID.
        rec.Order = ++order;
        if (entry.BaseData) {
            rec.Flags = 1;
            rec.Param = 773;
        } else {
            rec.Param = entry.Code;
        }
        // The owner passed here is what FilterNvgtNotify compares with to recognise its own
        // entries.
        atom.RegNvgtInfo(rec, this, 1);
    }
}

void TK8GzDm::FilterNvgtNotify(TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    if (e.Mode != 5 || atom.Owner != this) return;
    const TGzNavEntry* entry = FindGzNavEntry(atom.Caption);
    if (!entry) return;
    // Only entries with NeedsCategory call CurrGzLb(), which may start the first load; the others
    // open without it.
    if (entry->BaseData) {
        platform::TBaseDataMaintainAtom maintain;
        // ClassID holds a table number here, 66091 for the tax rates.
        maintain.Data.TableID = entry->ClassID;
        // Where no one answers the request, the platform's maintenance list opens.
        if (!DoFilterObject(maintain, 1).Handled)
            GetUIMgr().OpenFrame(this, platform::omNonModal, platform::TFrmComplexSupply::K8ClassID, &maintain, 0);
    } else if (entry->NeedsCategory && !CurrGzLb()) {
        // Nothing to show before the first wage category: say so, open nothing.
        platform::K8MsgHint("尚未设置工资类别，请先在“工资类别”中增加工资类别。");
    } else {
        GetUIMgr().OpenFrame(this, platform::omNonModal, entry->ClassID, nullptr, entry->Code);
    }
    // Reached after the hint as well, so a click without a category still counts as dealt with.
    e.Result = true;
    e.Handled = true;
}

void TK8GzDm::FilterEmpInfoFromHr(TQELFilterEvent& e, platform::TGzGetEmpInfoFromHrAtom& atom) {
    if (e.Mode != 0 || !atom.Data.SyncWithPayroll) return;
    EnsureLoaded();
    // Checked before a job is built, since new, modify and delete jobs all carry the category ID.
    if (!currGzLb_) platform::RaiseMsgToUI("尚未设置工资类别，人员信息无法同步到工资。");
    const auto& in = atom.Data;
    platform::IQELRequest request(pj::GzServiceID);
    switch (in.ChangeKind) {
    case platform::ecNewEmployee:
    case platform::ecModifiedEmployee: {
        // New and modified employees share one job layout and differ only in the job mode and the
        // bank fields.
        const bool isNew = in.ChangeKind == platform::ecNewEmployee;
        auto& job = request.Add<pj::TGzEmpInfoFromHrJob>(isNew ? pj::jm_GzEmpFromHr_New : pj::jm_GzEmpFromHr_Modify);
        auto& out = job.Data;
        out.GzLbID = CurrGzLbID();
        out.EmployeeCode = in.EmpCode;
        out.EmpGuids = in.EmpGuids;
        out.EmployeeName = in.EmpName;
        out.DeptID = in.DeptID;
        if (isNew) {
            // A modified employee keeps the bank data payroll holds.
            out.BankID = in.BankID;
            out.BankAccount = in.BankAccount;
        }
        out.IDCardNum = in.IDCard;
        out.Mobile = in.Mobile;
        out.SexID = in.SexID;
        out.SalaryStop = in.SalaryStopFlag;
        break;
    }
    case platform::ecDeletedEmployees: {
        auto& job = request.Add<pj::TGzEmpInfoFromHrJob>(pj::jm_GzEmpFromHr_Delete);
        job.Data.GzLbID = CurrGzLbID();
        job.Data.EmpGuids = in.EmpGuids;
        break;
    }
    default:
        // Any other change kind leaves before Execute, so nothing is sent and the event stays
        // unhandled.
        return;
    }
    request.Execute();
    // Set after the call, so an exception from the request leaves the event unhandled.
    e.Handled = true;
}

K8_REGISTER_DATAMODULES(TK8GzDm);

}  // namespace payroll_client
