// The personnel client's data module: it registers the personnel menu with
// the console and opens what an entry names, keeps the one organisation
// store every personnel screen works on, works out the organisation range
// the user may see, fills the employee register forms for printing and
// opens an employee's personnel file for other modules.
//
//     hr_models::TOrgStructNotifyFilter msg;                 // any personnel screen
//     frame.DoFilterObject(msg, msg.DispatchMode);           // the module's store answers
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Hr_TreeStrucMgr.h"
#include "K8_Util_HrComm.h"
#include "K8_Util_HrFilter.h"
#include "platform/jobs/bizatoms.h"
#include "platform/screens/datamodule.h"
#include "platform/screens/navatoms.h"

namespace hr_client {

// Frames the data module opens itself.
inline constexpr platform::ClassID EmpBrowseFrameID = 0x12760042;
// The rights an organisation of the range needs.
inline constexpr uint32_t HrOrgRightTable = 0x10202;
// The quoted empty GUID: the range that matches nothing.
inline const std::string EmptyOrgRange = std::string("'") + platform::hr_jobs::EmptyGuidStr + "'";
// The option item of the visit records' menu entry (information type, key).
inline constexpr int32_t VisitSwitchInfoType = -1;
inline constexpr const char* VisitSwitchKey = "111";

// What an entry of the personnel menu opens.
enum class THrNavKind : uint8_t {
    FrameWithRange,  // the entry's frame with the organisation range
    Frame,           // the entry's frame without it
    BillRef,         // a bill of the entry's model
    BaseData,        // the base-data maintenance of the entry's table
    Generic,         // the frame of the entry's extra identifier, in its own mode
};

struct THrNavEntry {
    const char* Group;
    const char* Caption;
    uint32_t ClassID;  // frame or model class, or the extra identifier (table, frame)
    int16_t Order;
    int32_t RightID;
    uint8_t OpenMode;
    THrNavKind Kind;
};

// The personnel menu in registration order; the visit-records entry only
// with the switch on.
std::vector<THrNavEntry> HrMenuEntries(bool visitRecords);

// The register selects of one employee, with the GUID quoted in place.
struct THrRegisterSelects {
    std::string Fields, Education, Work, Family;
};
// Raises the message "员工GUID“…”无效。" for a text that is no GUID.
THrRegisterSelects HrRegisterSelects(const std::string& empGuid);

class TK8DMHr : public platform::TK8ClientDataModule {
public:
    K8_CLASS(TK8DMHr, 0x12760010);
    ~TK8DMHr() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;

    hr_models::TOrgStruStore& OrgStruct() { return orgStruct_; }
    const std::string& OrgRange() const { return orgRange_; }
    const std::string& VisitSwitch() const { return visitSwitch_; }

    // The quoted GUIDs of the organisation units the user holds the view
    // right on, comma-separated; the quoted empty GUID when none passes or
    // the units cannot be read.
    std::string ComputeOrgRange();
    // The register data of info's employee (nothing for an empty GUID).
    void FillRegisterInfo(TEmpRegisterInfo& info);

    void FilterNvgtReg(platform::TQELFilterEvent& e, platform::TQELUINvgtRegFilterAtom& atom);
    void FilterNvgtNotify(platform::TQELFilterEvent& e, platform::TQELUINvgtNotifyFilterAtom& atom);
    void FilterOrgStruct(platform::TQELFilterEvent& e, hr_models::TOrgStructNotifyFilter& msg);
    void FilterRegisterInfo(platform::TQELFilterEvent& e, TEmpRegisterInfo& info);
    void FilterRefreshOrgRange(platform::TQELFilterEvent& e, hr_models::TRefreshOrgRangeFilter& msg);
    void FilterEmpInfoBrowse(platform::TQELFilterEvent& e, platform::THREmpInfoBrowseAtom& atom);

protected:
    // Opens a frame through the UI manager, owned by the module.
    virtual int OpenFrame(int openMode, platform::ClassID classID, platform::TQELBase* atom);

private:
    hr_models::TOrgStruStore orgStruct_;
    std::string orgRange_;
    std::string visitSwitch_;
};

}  // namespace hr_client
