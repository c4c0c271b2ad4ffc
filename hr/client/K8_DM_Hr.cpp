/*
 * Puts the personnel menu in the console, answers the requests other screens send as filter atoms,
 * and gathers an employee's register data through SQL. DefineObjFilter binds the Filter methods,
 * and each one checks the event's mode before it acts. Registration computes the organisation
 * range and reads the visit switch before the entries go out; a later notification finds its entry
 * again by group and caption and hands the stored range to the frame. That range is shared state,
 * replaced at registration and on a refresh request. Register data runs from a select template
 * through the quoted GUID and a service request to printable text.
 */
#include "K8_DM_Hr.h"

#include <cmath>
#include <string_view>

#include "K8_Frame_Details_Area.h"
#include "K8_Frame_Details_PostTitle.h"
#include "platform/data/columnlist.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/hr_tables.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/datetime.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/remote/request.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/framemgr.h"

namespace hr_client {

using platform::TQELFilterEvent;

namespace {

using K = THrNavKind;

// The personnel menu, in registration order.
constexpr THrNavEntry kHrMenu[] = {
    {"组织机构", "组织机构", 0x12760011, 1, 0x30101, platform::omNonModal, K::FrameWithRange},
    {"组织机构", "数据上报", 0x12760038, 2, 0x30321, platform::omModal, K::FrameWithRange},
    {"人事档案", "人员管理", 0x12760014, 11, 0x30301, platform::omNonModal, K::FrameWithRange},
    {"人事档案", "信息批量操作", 0x12760015, 12, 0x30303, platform::omNonModal, K::FrameWithRange},
    {"人事档案", "人员考核", 0x12760043, 13, 0, platform::omNonModal, K::FrameWithRange},
    {"劳动合同", "合同管理", 0x12760032, 11, 0x30401, platform::omNonModal, K::FrameWithRange},
    {"访谈管理", "访问记录", 0x12770029, 20, 0x30337, platform::omNonModal, K::BillRef},
    {"我的查询", "查询管理", 0x11320025, 14, 0x30305, platform::omNonModal, K::Generic},
    // Base data: the extra identifier is the table; its right is the table's own resource.
    {"基础数据维护", "职称", 0x11808, 1, 0x11808, platform::omNonModal, K::BaseData},
    {"基础数据维护", "区域", 0x1022d, 2, 0x1022d, platform::omNonModal, K::BaseData},
    {"基础数据维护", "新增和调入类别", 0x1180e, 3, 0x1180e, platform::omNonModal, K::BaseData},
    {"基础数据维护", "调出类别", 0x1180f, 4, 0x1180f, platform::omNonModal, K::BaseData},
    {"基础数据维护", "国名经济行业代码", 0x1022e, 5, 0x1022e, platform::omNonModal, K::BaseData},
    {"基础数据维护", "经济类型", 0x1022f, 6, 0x1022f, platform::omNonModal, K::BaseData},
    {"基础数据维护", "行业类别", 0x10230, 7, 0x10230, platform::omNonModal, K::BaseData},
    {"基础数据维护", "职务序列", 0x11813, 8, 0x11813, platform::omNonModal, K::BaseData},
    {"基础数据维护", "工种(职位)", 0x11814, 9, 0x11814, platform::omNonModal, K::BaseData},
    {"基础数据维护", "人员类别", 0x11815, 10, 0x11815, platform::omNonModal, K::BaseData},
    {"基础数据维护", "批量处理功能设置", 0x12760023, 15, 0x30219, platform::omModal, K::Frame},
};

// Opened by name though never registered as an entry of their own.
constexpr THrNavEntry kHrOtherTargets[] = {
    {"人事档案", "信息查询", 0, 0, 0, platform::omNonModal, K::Frame},
};

// The code tables of the menu's base data that only the personnel module
// keeps: the duty series and the kinds of work (positions).
constexpr platform::TQELTableLabelData kHrDutySeriesTable = {"Hr_DutySeries", "职务序列", 0x11813, 0, 0, 0x12761001,
                                                             0, platform::tkCode, 4, 0};
// The third value must match the identifier of the menu's base-data entry for the same table:
// 0x11814 here, 0x11813 for the duty series. Changing one side alone would leave the entry naming
// a table this catalogue does not describe.
constexpr platform::TQELTableLabelData kHrJobKindTable = {"Hr_JobKind", "工种(职位)", 0x11814, 0, 0, 0x12761003, 0,
                                                          platform::tkCode, 4, 0};
// The constinit keyword makes the compiler prove that the array is filled before any constructor
// runs at start-up, so the registrar below never receives half-built definitions.
constinit const platform::TQELTableDef kHrMenuTables[] = {
    {&kHrDutySeriesTable, platform::StdCodeColumns},
    {&kHrJobKindTable, platform::StdCodeColumns},
};
// Nothing reads this object by name; it exists for what its construction does, and it needs static
// lifetime because it is given the array above.
const platform::TTableCatalogueRegistrar kHrMenuCatalogue(kHrMenuTables, 0, platform::hr_jobs::HrServiceID);

// Registered entries are searched first, so they win over an equal pair in the second list. The
// result points into a static array and stays valid for the whole run; an unknown pair gives null,
// which FilterNvgtNotify treats as Generic.
const THrNavEntry* FindHrNavEntry(std::string_view group, std::string_view caption) {
    auto same = [&](const THrNavEntry& e) {
        return platform::SameText(e.Group, group) && platform::SameText(e.Caption, caption);
    };
    for (const auto& e : kHrMenu)
        if (same(e)) return &e;
    for (const auto& e : kHrOtherTargets)
        if (same(e)) return &e;
    return nullptr;
}

// The =* operator is the old Transact-SQL outer join that keeps the rows of the right-hand table,
// so an employee without a marriage status or title still yields a row. Aliases and order are both
// relied on: FillRegisterInfo uses each alias as the entry's key, joins three columns by alias,
// and takes the photo from column 7, counted from 0.
constexpr const char* kHrRegisterFieldsSql =
    "select empname \"现名\",evername \"曾用名\",ed1.EnumValue \"性别\",ed2.EnumValue \"婚姻状况\", ed3.EnumValue "
    "\"民族\",ed4.EnumValue \"政治面貌\",e.birthday \"出生日\",e.Photo \"照片\", e.FamilyAddress \"家庭住址\",IdCard "
    "\"身份证号\",JoinWorkTime \"参加工作时间\",e.BillCode \"员工编号\", e.AttendMyCompanyTime \"进入本单位时间\",Email "
    "\"Email\",JoinTime \"加入组织时间\", p.stdname \"专业技术职称\",JobTitileDate \"职称评审时间\", "
    "d.stdname \"部门\", duty \"岗位\", ed5.enumValue \"职务\", RegisterBookStreet \"户口所在地街道\",Area.StdName "
    "\"原籍\" from hr_empbaseinfo e,jc_enumdict ed1,jc_enumdict ed2,jc_EmpArea Area, jc_enumdict "
    "ed3,jc_enumdict ed4,jc_enumdict ed5,hr_empposition p,jc_bm d where ed1.enumfamily=1 and ed1.enumid "
    "=* e.sexid and ed2.enumfamily=62 and ed2.enumid =* e.MarriageID and ed3.enumfamily=59 and "
    "ed3.enumid =* e.nationID and ed4.enumfamily=60 and ed4.enumid =* e.PolityStatusId and "
    "d.orgguid=*e.deptguid and Area.rwid =* e.HomeplaceId and ed5.enumfamily=78 and ed5.enumid =* "
    "e.PositionId and p.rwid=*e.JobTitileId and e.EmpGuid = '%s'";
// ReadRegisterRows places columns by position, not by name. The seven columns here are also the
// most it takes, so an eighth would be dropped.
constexpr const char* kHrRegisterEduSql =
    "select begintime,endtime,GraduateSchool,Speciality,ed1.enumvalue, ed2.enumvalue,edu.remark from "
    "Hr_Empenducation edu ,jc_enumdict ed1,jc_enumdict ed2 where ed1.enumid=*edu.EducationLevelId and "
    "ed2.enumid=*edu.degreeid and edu.EmpGuid = '%s' Order by rwid";
constexpr const char* kHrRegisterWorkSql =
    "select begintime,endtime,CompanyName,DeptName,Position,Remark from hr_EmpworkExperience Where "
    "EmpGuid = '%s' Order by rwid";
// The first column becomes the key of each entry, here the family relationship, so reordering the
// columns changes both the keys and the text positions.
constexpr const char* kHrRegisterFamilySql =
    "select FamilyShip,FamilyMemberName,BirthDay,CompanyForWork from hr_EmpFamilyShip Where EmpGuid = "
    "'%s' Order by rwid";

// The search text includes the quotes around the placeholder, four characters in all, because the
// GUID arrives already quoted: EmpGuid = '%s' becomes EmpGuid = 'X', not EmpGuid = ''X''. Only the
// first placeholder is replaced, so a template must hold exactly one.
std::string WithHrGuid(const char* sql, const std::string& quotedGuid) {
    std::string text(sql);
    const auto at = text.find("'%s'");
    return text.replace(at, 4, quotedGuid);
}

// One select of the register: a select the service refuses is told to the
// person (the register is never printed blank for it).
platform::IQELRecordSet RegisterRows(const std::string& sql) {
    // Stays empty when the request runs but the job reports no success; the final message then
    // ends with a full stop instead of a reason.
    std::string message;
    try {
        platform::IQELRequest request(platform::hr_jobs::HrServiceID);
        auto& job = request.Add<platform::hr_jobs::TExcuteSqlJob>(platform::hr_jobs::jm_ExcuteSql_Open);
        job.Data.SqlText = sql;
        request.Execute();
        if (job.Data.Success) return job.RecordSet();
    } catch (const platform::EQELException& e) {
        message = e.what();
    }
    // Both kinds of failure meet here, outside the try block, so the handler above cannot catch
    // what this call raises.
    platform::RaiseMsgToUI("读取员工登记表数据失败" + (message.empty() ? std::string("。") : "：" + message));
}

// A value as the register prints it: a date without its midnight time.
std::string RegisterText(const platform::TQELRecordSetField& field) {
    if (field.IsNull()) return {};
    if (field.DataType() == platform::dtDateTime) {
        const platform::TDateTime value = field.AsDateTime();
        // Whole numbers are midnight in a TDateTime: 36526.0 prints as a date only, while 36526.5
        // falls through and keeps its time.
        if (value == std::floor(value)) return platform::DateToStr(value);
    }
    std::string text = field.AsString();
    // a date the database keeps as text, "yyyy-mm-dd 00:00:00"
    static constexpr std::string_view midnight = " 00:00:00";
    // The text must be exactly 19 characters, 10 for the date and 9 for the midnight part.
    // "1990-05-01 00:00:00" is cut to "1990-05-01"; with any other time it stays whole.
    if (text.size() == 10 + midnight.size() && text.compare(10, midnight.size(), midnight) == 0 && text[4] == '-')
        text.resize(10);
    return text;
}

// One register record per row: the columns into the second and later
// texts, keyed by the first column.
void ReadRegisterRows(const platform::IQELRecordSet& rs, TEmpRegisterList& list) {
    // Cleared before the null check, so a missing record set gives an empty list and not the rows
    // of an earlier call.
    list.clear();
    if (!rs) return;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        TEmpRegisterEntry entry;
        // Column 0 goes to Texts[1] and column 6 to Texts[7]; Texts[0] is left alone. In the work
        // select, CompanyName is column 2 and so lands in Texts[3].
        for (int c = 0; c < rs->FieldCount() && c < 7; ++c) entry.Data.Texts[size_t(c + 1)] = RegisterText(rs->Fields(c));
        entry.Key = entry.Data.Texts[1];
        list.push_back(std::move(entry));
    }
}

}  // namespace

std::vector<THrNavEntry> HrMenuEntries(bool visitRecords) {
    std::vector<THrNavEntry> out;
    // The switch works on the kind, not on the caption, so another BillRef entry added to the menu
    // would also depend on it.
    for (const auto& e : kHrMenu)
        if (e.Kind != K::BillRef || visitRecords) out.push_back(e);
    return out;
}

THrRegisterSelects HrRegisterSelects(const std::string& empGuid) {
    platform::TGUID parsed;
    // The text is about to become part of four SQL statements, so anything that does not parse as
    // a GUID stops here. The parsed value serves only this check; the caller's own spelling is
    // what gets quoted.
    if (!platform::TryStringToGUID(empGuid, parsed)) platform::RaiseMsgToUI("员工GUID“" + empGuid + "”无效。");
    const std::string quoted = platform::QuotedStr(empGuid);
    return {WithHrGuid(kHrRegisterFieldsSql, quoted), WithHrGuid(kHrRegisterEduSql, quoted),
            WithHrGuid(kHrRegisterWorkSql, quoted), WithHrGuid(kHrRegisterFamilySql, quoted)};
}

// The body runs before the members are destroyed, so the filters are withdrawn while the store and
// the range they use still exist.
TK8DMHr::~TK8DMHr() { UnregisterObjFilter(); }

// A filter method is bound only by its line here, so a new one needs its own Define call. The base
// class's filters are defined first.
void TK8DMHr::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientDataModule::DefineObjFilter(d);
    d.Define(this, &TK8DMHr::FilterNvgtReg);
    d.Define(this, &TK8DMHr::FilterNvgtNotify);
    d.Define(this, &TK8DMHr::FilterOrgStruct);
    d.Define(this, &TK8DMHr::FilterRegisterInfo);
    d.Define(this, &TK8DMHr::FilterRefreshOrgRange);
    d.Define(this, &TK8DMHr::FilterEmpInfoBrowse);
}

int TK8DMHr::OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, openMode, classID, atom);
}

// Rights are checked by row number, but the range lists GUIDs, so both columns are read. Without
// rows or a certificate no unit is granted.
std::string TK8DMHr::ComputeOrgRange() {
    auto rows = HrOpenSql("Select Rwid,Orgguid From JC_BM");
    std::string range;
    platform::rightskit::TAuthCert* cert = platform::rightskit::FindAuthCert(GetK8Context());
    if (rows && cert) {
        const platform::TGUID& user = GetK8Context().GetCurrUserGUID();
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const int64_t rwID = rows->Fields(0).AsInt64();
            // A row without a GUID is no unit of the organisation (nothing can be placed under it).
            if (platform::Trim(rows->Fields(1).AsString()).empty()) continue;
            bool granted = false;
            try {
                // Either right, read or change, is enough to put the unit in the range.
                granted = cert->HasAnyRight(user, platform::rightskit::TableRowObject(HrOrgRightTable, rwID),
                                            {platform::rightskit::ar_Read, platform::rightskit::ar_Change});
            } catch (const platform::EQELException&) {
                granted = false;  // a row the rights cannot place is not in the range
            }
            if (granted) range += "," + platform::QuotedStr(rows->Fields(1).AsString());
        }
    }
    // Each granted unit adds a comma in front, so two units give ,'A','B' and dropping the first
    // character leaves 'A','B'. The result is never an empty string.
    return range.empty() ? EmptyOrgRange : range.substr(1);
}

void TK8DMHr::FilterNvgtReg(TQELFilterEvent&, platform::TQELUINvgtRegFilterAtom& atom) {
    // Computed before the entries are registered, because opening an entry later uses the stored
    // range and does not work it out again.
    orgRange_ = ComputeOrgRange();
    auto item = GetK8Context().GetAppOptInfoProvider().FindItem(VisitSwitchInfoType, VisitSwitchKey);
    // A missing option item leaves the switch empty, which hides the visit-records entry just as
    // any text other than 111 does.
    visitSwitch_ = item ? item->Text : std::string();
    for (const THrNavEntry& e : HrMenuEntries(platform::SameText(visitSwitch_, "111"))) {
        platform::TQELUINvgtInfoRec rec;
        rec.Group = e.Group;
        rec.Caption = e.Caption;
        rec.OpenMode = e.OpenMode;
        rec.FrameClassID = static_cast<int32_t>(e.ClassID);
        rec.Order = e.Order;
        rec.ServiceID = platform::hr_jobs::HrServiceID;
        rec.RightID = e.RightID;
        rec.Flags = 1;  // visible
        atom.RegNvgtInfo(rec, this, 1);
    }
}

void TK8DMHr::FilterNvgtNotify(TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom) {
    // Ownership matters as well as the mode: RegNvgtInfo is given this module, and a notification
    // for another owner's entry is left unhandled.
    if (e.Mode != 5 || atom.Owner != this) return;
    TOrgRange range;
    range.Data.OrgRange = orgRange_;
    const THrNavEntry* entry = FindHrNavEntry(atom.Group, atom.Caption);
    // A null entry becomes Generic, so the cases that read entry->OpenMode always have an entry.
    // The class comes from the atom throughout, which is why an entry listed with class 0 can
    // still be opened.
    const THrNavKind kind = entry ? entry->Kind : K::Generic;
    const auto classID = static_cast<platform::ClassID>(atom.ClassID);
    switch (kind) {
        // The range object is local to this method, so the pointer passed here is valid only until
        // the method returns.
        case K::FrameWithRange: OpenFrame(entry->OpenMode, classID, &range); break;
        case K::Frame: OpenFrame(entry->OpenMode, classID, nullptr); break;
        case K::BillRef: {
            platform::TBillReferenceFilterAtom bill;
            bill.Data.ModelClassID = classID;
            bill.Sender = this;
            DoFilterObject(bill, 0);
            break;
        }
        case K::BaseData: {
            platform::TBaseDataMaintainAtom maintain;
            maintain.Data.TableID = classID;
            // Post titles and areas have detail pages of their own.
            if (classID == platform::hr_jobs::tbl_Hr_EmpPosition) maintain.Data.DetailFrameID = TFrmPostTitleSet::K8ClassID;
            if (classID == platform::tbl_EmpArea) maintain.Data.DetailFrameID = TFrmAreaSet::K8ClassID;
            DoFilterObject(maintain, 1);
            break;
        }
        case K::Generic: OpenFrame(atom.OpenMode, classID, nullptr); break;
    }
    // Set after every kind, whatever OpenFrame or DoFilterObject returned, so the result does not
    // tell whether a frame opened.
    e.Result = true;
    e.Handled = true;
}

void TK8DMHr::FilterOrgStruct(TQELFilterEvent& e, hr_models::TOrgStructNotifyFilter& msg) {
    if (e.Mode != hr_models::TOrgStructNotifyFilter::DispatchMode) return;
    // Hands out a pointer to the module's own store, not a copy: changes made by one screen are
    // seen by the others, and the pointer must not outlive the module.
    msg.SetOrgStruct(&orgStruct_);
    e.Handled = true;
}

void TK8DMHr::FilterRegisterInfo(TQELFilterEvent& e, TEmpRegisterInfo& info) {
    if (e.Mode != 1) return;
    FillRegisterInfo(info);
    // Reached also for an empty GUID, where nothing is filled. An exception on the way, such as
    // the one for an invalid GUID, leaves the event unhandled.
    e.Handled = true;
}

void TK8DMHr::FillRegisterInfo(TEmpRegisterInfo& info) {
    // Returns before the clearing, so info keeps whatever it held.
    if (info.EmpGuid.empty()) return;
    info.Clear();
    const THrRegisterSelects selects = HrRegisterSelects(info.EmpGuid);
    // When no employee row is found, no fields are added, not even the joined one below, but the
    // three lists are still read.
    if (auto rs = RegisterRows(selects.Fields); rs && !rs->Eof()) {
        rs->First();
        std::string post;  // the department, post and duty a person has, joined
        for (int c = 0; c < rs->FieldCount(); ++c) {
            TEmpRegisterEntry entry;
            entry.Key = rs->FieldName(c);
            entry.Data.Texts[1] = RegisterText(rs->Fields(c));
            if (c == 7) info.Photo = entry.Data.Texts[1];
            if ((entry.Key == "部门" || entry.Key == "岗位" || entry.Key == "职务") && !entry.Data.Texts[1].empty())
                post += (post.empty() ? "" : "、") + entry.Data.Texts[1];
            info.Fields.push_back(std::move(entry));
        }
        TEmpRegisterEntry entry;
        entry.Key = "部门、岗位、职务";
        entry.Data.Texts[1] = post;
        info.Fields.push_back(std::move(entry));
    }
    ReadRegisterRows(RegisterRows(selects.Education), info.EduRows);
    ReadRegisterRows(RegisterRows(selects.Work), info.WorkRows);
    ReadRegisterRows(RegisterRows(selects.Family), info.FamilyRows);
}

void TK8DMHr::FilterRefreshOrgRange(TQELFilterEvent& e, hr_models::TRefreshOrgRangeFilter& msg) {
    if (e.Mode != hr_models::TRefreshOrgRangeFilter::DispatchMode) return;
    // Stored as well as returned, so frames opened from the menu afterwards receive the new range
    // too.
    orgRange_ = ComputeOrgRange();
    msg.Data.OrgRange = orgRange_;
    msg.Data.Answered = true;
    e.Handled = true;
}

void TK8DMHr::FilterEmpInfoBrowse(TQELFilterEvent& e, platform::THREmpInfoBrowseAtom& atom) {
    if (e.Mode != 1) return;
    hr_models::TBrowseEmpInfoFilter browse;
    browse.SetRwid(atom.Data.RwID);
    browse.SetEmpGuid(atom.Data.EmpGuid);
    OpenFrame(platform::omNonModal, EmpBrowseFrameID, &browse);
    e.Handled = true;
}

K8_REGISTER_DATAMODULES(TK8DMHr);

}  // namespace hr_client
