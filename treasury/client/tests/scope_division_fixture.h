// A scope-division screen under test: an in-memory database with the
// fund-nature levels, the batches and the state names, the entry format of
// the scope-division model, the data module, a fake treasury service
// answering the state list from a table of units, and a fake bill model
// answering the notify filters (mode 5) from a script.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "K8_DM_JZZF.h"
#include "K8_Frame_JZZF_FWHF.h"
#include "K8_Util_FWHF_Filter.h"
#include "K8_job_FWHF.h"
#include "K8_job_JZZF.h"
#include "platform/billdesign/billview.h"
#include "platform/data/basedataatoms.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace fwhftest {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_client;

// The hosted bill model's stand-in: answers the bill reference (a panel in
// the parent), the open filter and the operations from its script.
class TFakeFWHFModel : public TQELFilterParticipant {
public:
    std::map<TFWHFBillOpType, bool> Results;  // result flag per operation (false when absent)
    // Returned by the state query under other names: Frozen as LockAtCurCol, CanSave as CanOptRow
    // and CanModify as DataValid.
    bool Frozen = false, CanSave = false, CanModify = false;
    std::vector<TFWHFBillOpType> Ops;         // every operation but the state query
    // Filled by position in OnOpen, so the order of the fields has to match the braces there.
    struct Open { int32_t OrgID, Format; bool Summary; int32_t Level; };
    std::vector<Open> Opens;
    TYSPCInfoData Batch;                      // answer of the batch question

    // Registers on construction, so the model answers filters from then on, before any screen is
    // opened.
    TFakeFWHFModel() { RegisterObjFilter(); }
    // Adds five handlers to those of the base class. Each handler acts in a single mode and
    // returns without marking the event handled in the others.
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TFakeFWHFModel::OnOp);
        d.Define(this, &TFakeFWHFModel::OnOpen);
        d.Define(this, &TFakeFWHFModel::OnRef);
        d.Define(this, &TFakeFWHFModel::OnBatch);
        d.Define(this, &TFakeFWHFModel::OnCondition);
    }
    // A state query hands out the three flags and is not recorded; any other operation is appended
    // to Ops, so a test can check both which operations came and their order.
    void OnOp(TQELFilterEvent& e, TFWHFBillOpNotifyFilter& f) {
        if (e.Mode != 5) return;
        if (f.OpType == fbotQuery) {
            f.LockAtCurCol = Frozen;
            f.CanOptRow = CanSave;
            f.DataValid = CanModify;
        } else {
            Ops.push_back(f.OpType);
        }
        // Tests with count first, because operator[] alone would add a false entry for every
        // operation asked about. The event is handled even when the result is false: a refused
        // operation is still an answered one.
        f.Succeed = Results.count(f.OpType) ? Results[f.OpType] : false;
        e.Handled = true;
    }
    // Records the request and accepts it without building anything, so opening the same bill twice
    // leaves two entries.
    void OnOpen(TQELFilterEvent& e, TOpenFWHFFilter& f) {
        if (e.Mode != 5) return;
        Opens.push_back({f.OrgID, f.BillIndex, f.ForceOpen, f.OrgLevel});
        e.Handled = true;
    }
    void OnRef(TQELFilterEvent& e, TBillReferenceFilterAtom& a) {
        // Without a parent there is nowhere to put the panel, and the event stays unhandled.
        if (e.Mode != 0 || !a.Parent) return;
        // The running number keeps names apart when several views are asked for: billView1, then
        // billView2.
        a.Parent->Create<TPanel>("billView" + std::to_string(++views_));
        e.Handled = true;
    }
    void OnBatch(TQELFilterEvent& e, TYSPCInfoFilter& f) {
        if (e.Mode != 1) return;
        f.Data = Batch;
        e.Handled = true;
    }

    // Keeps the values rather than the filter, so the record does not depend on how long the
    // filter lives.
    void OnCondition(TQELFilterEvent& e, TFWHFCondiFilter& f) {
        if (e.Mode != 1) return;
        Conditions.push_back({f.ZJXZID, f.ZJXZDM, f.ZJXZMC, f.ND, f.FWHFPCID, f.FWHFTZCount, f.PCMC, f.PCDM});
        e.Handled = true;
    }
    // The push_back in OnCondition fills this by position. ND, FWHFPCID and FWHFTZCount are
    // neighbouring integers, so swapping two of them would still compile and silently mix up the
    // values.
    struct Choice {
        int32_t ZJXZID;
        std::string ZJXZDM, ZJXZMC;
        int32_t ND, FWHFPCID, FWHFTZCount;
        std::string PCMC, PCDM;
    };
    std::vector<Choice> Conditions;  // choices broadcast

private:
    int views_ = 0;
};

// Code and Name are plain pointers that are not owned; use literals or strings that outlive the
// units. State and Reason are held by value and may be built on the fly.
struct Unit {
    int32_t ID;
    const char* Code;
    const char* Name;
    std::string State;
    std::string Reason;
};

// The session comes first, so the data module and the model are built after it and destroyed
// before it. The service answer captures this object, which therefore must not move.
struct ScopeDivisionFixture {
    platform::testing::TTestSession session;
    TBaseDataPicker picker;
    TFakeService& service;
    TJZZFDataModule dm;
    // Takes part in every test, whereas the data module registers only when withDataModule is set.
    TFakeFWHFModel model;
    std::vector<Unit> units;  // the login unit first
    TFWHFCondiFilter cond;

    // loginLevel: LEVEL of the login unit; the initiating level of "11" is 3.
    explicit ScopeDivisionFixture(int loginLevel = 2, bool withFormat = true, bool withDataModule = true)
        : service(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        // Replaces a row that already has this key instead of failing on it; the two units below
        // are plain inserts.
        db.Execute("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid) values "
                   "(1, '001', '本单位', ?, '{00000000-0000-0000-0000-000000000001}')",
                   {loginLevel});
        // This unit has its contacts and telephone filled in while the next one leaves them null,
        // which gives tests both cases.
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgManager, HrManager, HrSoftManager, "
                   "OrgTel) values (2, '001001', '单位一', 3, '张一', '李一', '王一', '6001')");
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\") values (3, '001002', '单位二', 3)");
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS) values (1, 'YBYSORGLEVEL', '一般预算', '3'), "
                   "(2, 'JJORGLEVEL', '基金', '2')");
        db.Execute("insert into jc_zjxz (RwID, StdCode, StdName) values (1, '11', '一般预算'), (2, '12', '基金预算'), "
                   "(3, '13', '其他')");
        db.Execute("insert into jc_yspc (RwID, StdCode, StdName) values (1, '01', '一下'), (2, '02', '二下'), "
                   "(3, '03', '一上')");
        db.Execute("insert into jc_fwhfsbzt (RwID, StdCode, StdName) values (1, '01', '未上报'), (2, '02', '驳回'), "
                   "(3, '03', '已汇总'), (4, '11', '已上报'), (5, '12', '已阅')");
        session.Login(EncodeDate(2008, 5, 10), 1);
        if (withDataModule) dm.RegisterObjFilter();
        if (withFormat) {
            // The bill type and both formats are tied together by model 2509. Without withFormat
            // neither is stored, which leaves the database with no entry format from this fixture.
            GetBillStorage().SaveBillType({40, "范围划分", 2509, 0});
            db.Execute("insert into jc_billformat (RwID, StdCode, BillName, ModelID, BillType) values "
                       "(31, '01', '范围划分编制', 2509, 1), (32, '02', '范围划分打印', 2509, 1)");
        }
        // The condition repeats the rows inserted above by hand: fund nature 1 is code 11, and
        // batch 2 is code 02. Change the two places together.
        cond.ZJXZID = 1;
        cond.ZJXZDM = "11";
        cond.ZJXZMC = "一般预算";
        cond.ND = 2008;
        cond.FWHFPCID = 2;
        cond.PCMC = "二下";
        cond.PCDM = "02";
        cond.FWHFTZCount = 2;
        // The ids match the Sys_OrgUnit rows. The state answer reads this list on each call, so a
        // test can alter a unit's state between two refreshes.
        units = {{1, "001", "本单位", "01", ""}, {2, "001001", "单位一", "11", ""}, {3, "001002", "单位二", "12", ""}};
        service.Answer<TFWHFJob>(jm_FWHF_SXOrgZT, [this](TFWHFJob& job) {
            job.Data.IsSucceed = true;
            for (const Unit& u : units) {
                // The cast is unchecked and relies on the job creating items of this type.
                auto& item = static_cast<K8_job_FWHF::TOrgZTJobItem&>(job.Add());
                item.Data.OrgID = u.ID;
                item.Data.OrgCode = u.Code;
                item.Data.OrgName = u.Name;
                item.Data.SBZTCode = u.State;
                item.Data.BHYY = u.Reason;
                // Just a unit in state "02" gets an operation date, 3 May 2008, a week before the
                // login date. The others carry 0.
                item.Data.CZSJ = u.State == "02" ? EncodeDate(2008, 5, 3) : 0;
            }
        });
        // These operations succeed without changing units, so a refresh after them shows the old
        // states unless the test sets new ones.
        for (auto m : {jm_FWHF_SB, jm_FWHF_YY, jm_FWHF_CXSB, jm_FWHF_HZ, jm_FWHF_CXHZ, jm_FWHF_BH})
            service.Answer<TFWHFJob>(m, [](TFWHFJob& job) { job.Data.IsSucceed = true; });
    }
    // The destructor body runs before the members are destroyed, so the screens close while the
    // model, the data module and the session still exist.
    ~ScopeDivisionFixture() { GetFrameMgr().CloseAll(); }

    // Hands over the fixture's own condition, so changes to cond must be made before this call.
    // The result is null when no screen of this class came up.
    TK8FrmJZZF_FWHF* Open() {
        return dynamic_cast<TK8FrmJZZF_FWHF*>(GetFrameMgr().ShowFrame(nullptr, nullptr, FWHFFrameID, &cond));
    }
    // Gives the newest entry as "Caption|LogText", or an empty string when nothing has been
    // logged. The newest is the one with the highest rowid.
    std::string LastLog() {
        auto rs = session.Context().OpenRecordSet("select Caption, LogText from Sys_OperationLog order by rowid desc");
        if (rs->Eof()) return {};
        return rs->FieldByName("Caption").AsString() + "|" + rs->FieldByName("LogText").AsString();
    }
};

}  // namespace fwhftest
