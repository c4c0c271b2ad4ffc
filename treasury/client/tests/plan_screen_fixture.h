// A plan screen under test: an in-memory database with the module options,
// a logged-in unit, the base-data picker, a fake treasury service answering
// the plan list and the plans of a small table, and the scripted user.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "K8_Frame_YKJHBase.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_JZZF.h"
#include "K8_job_ZFXM.h"
#include "platform/core/format.h"
#include "platform/data/tablelabel.h"
#include "platform/local/basedatapicker.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"

namespace plantest {

using namespace platform;
using namespace treasury_jobs;

// One row of a plan as the fake service reports it. The arrays are zero-based, so sb[0] and kz[0]
// belong to month 1 and index 2 to month 3.
struct RowSetup {
    double kzzb = 1200;
    double ljsb = 0;
    double sb[3] = {100, 100, 100};
    double kz[3] = {0, 0, 0};
};

// The state of one plan. The load answer copies it field by field into the job, so a field added
// here reaches the screen only once it is copied there too.
struct PlanSetup {
    std::string JHZT = "01";
    std::string FSZT = "01";
    std::string ZT1;
    std::string JHXZ = "01";
    std::string HZBHZT;
    std::string SJBH_BZ;
    std::string ZSB_BZ;
    std::string JHWZ = "03";
    std::string ZKZS_BZ;
    // A new plan has one default row; a test that wants an empty plan has to clear the vector.
    std::vector<RowSetup> Rows{RowSetup{}};
};

// Picks the field by month. Any value other than 1 or 2 lands in MXBH3, so callers keep the month
// within 1 to 3.
inline void SetMxbh(TYKJHItemData& d, int month, std::string v) {
    switch (month) {
        case 1: d.MXBH1 = std::move(v); break;
        case 2: d.MXBH2 = std::move(v); break;
        default: d.MXBH3 = std::move(v); break;
    }
}

// The answers given to the service capture this object, so it has to stay where it was built. The
// session is declared first because the service reference is taken from it.
struct PlanScreenFixture {
    platform::testing::TTestSession session;
    TBaseDataPicker picker;
    TFakeService& service;
    // Looked up by JHZYBH on every load, so a change made here before a load is what the screen
    // receives.
    std::map<std::string, PlanSetup> plans;
    // Plan list: type "101" 月度计划 with its units (code, name) and their plans.
    struct Listed { std::string Unit, UnitName, Plan; };
    // What the tree shows, kept apart from the plans map: a plan listed here also needs an entry
    // in plans under the same key, or its load brings nothing.
    std::vector<Listed> listed{{"U1", "单位一", "P1"}};

    // orgLevel becomes the LEVEL of unit 1, and needFs switches the FSQYZT option on. Both are
    // written before the login, so they cannot be changed through the constructor's arguments
    // later.
    explicit PlanScreenFixture(int orgLevel = 2, bool needFs = false, TAppSettings settings = {})
        : session(std::move(settings)), service(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        // These tables have to exist before the inserts below. The lookup result is dereferenced
        // unchecked, so a name added here must be one the table library knows.
        for (const char* t : {"JC_XTPZ", "JC_JEDWPZ", "JC_JHSBSJPZ", "JC_ZJXZ", "JZZF_YKJHZY"})
            db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", OrgGuid, NationalCode) "
                   "values (1, '001', '本单位', ?, '{00000000-0000-0000-0000-000000000001}', 'ORG001')",
                   {orgLevel});
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", NationalCode) "
                   "values (2, '001001', '单位一', -3, 'ORG002')");
        // Just the third option varies: its QY_BZ is "Y" with needFs and "N" without, while the
        // first two stay enabled.
        db.Execute("insert into jc_xtpz (RwID, StdCode, StdName, PZCS, QY_BZ) values "
                   "(1, 'YBYSORGLEVEL', '一般预算起始级次', '3', 'Y'), (2, 'JHZHSBSJ', '截止日', '31', 'Y'), "
                   "(3, 'FSQYZT', '复审', '', ?)",
                   {std::string(needFs ? "Y" : "N")});
        db.Execute("insert into jc_jedwpz (RwID, StdCode, StdName, MKBS, ND, JEDW_BZ, XSWCD) values "
                   "(1, '1', '用款计划', 'ykjhglCen', '2026', '01', 2)");
        // Gives every month one row per plan nature, 24 in all. The ids run on across both loops:
        // month 3 gets id 5 for "01" and id 6 for "02".
        int id = 0;
        for (int m = 1; m <= 12; ++m)
            for (const char* xz : {"01", "02"}) {
                ++id;
                db.Execute("insert into jc_jhsbsjpz (RwID, StdCode, StdName, JHXZ_DM, YF, KZZT_DM) values (?, ?, ?, ?, ?, ?)",
                           {id, std::to_string(id), std::string("月"), std::string(xz), std::to_string(m),
                            std::string("01")});
            }
        // The row ids 7 and 8 differ from the codes 11 and 13, so a test can tell whether an id or
        // a code was passed on.
        db.Execute("insert into JC_ZJXZ (RwID, StdCode, StdName) values (7, '11', '一般预算'), (8, '13', '其他')");
        session.Login(EncodeDate(2026, 1, 10), 1);
        plans["P1"] = PlanSetup{};
        // Builds the tree afresh on each call, parents before children: the type, then the units,
        // then the plans. The default list gives three nodes when IsDB is set (type, U1, P1) and
        // two when it is not.
        service.Answer<TYKJHTreeJob>(jm_YKJHTree_LoadYKJH, [this](TYKJHTreeJob& job) {
            job.Clear();
            // The level of a node shows in its blanks: the type has neither unit nor plan, a unit
            // has no plan, and a plan node has its plan number.
            auto add = [&](std::string name, std::string dwbh, std::string plan) {
                auto& it = job.Add<TYKJHTreeNodeItem>();
                it.Data.StdName = std::move(name);
                it.Data.JHLX_DM = "101";
                it.Data.DWBH = std::move(dwbh);
                it.Data.JHZYBH = std::move(plan);
            };
            add("月度计划", "", "");
            std::vector<std::string> units;
            // Units appear once, in the order of their first plan, and only with IsDB. Two entries
            // for U1 give one unit node and two plan nodes.
            for (const auto& l : listed)
                if (job.Data.IsDB && std::find(units.begin(), units.end(), l.Unit) == units.end()) {
                    units.push_back(l.Unit);
                    add(l.UnitName, l.Unit, "");
                }
            // Without IsDB there are no unit nodes, so the plan's unit is left blank as well.
            for (const auto& l : listed) add("计划" + l.Plan, job.Data.IsDB ? l.Unit : "", l.Plan);
        });
        // Fills the head from the setup and adds one item per row; the texts that no test setup
        // varies are fixed.
        service.Answer<TYKJHJob>(jm_YKJH_Load, [this](TYKJHJob& job) {
            auto found = plans.find(job.Data.JHZYBH);
            // An unknown plan number leaves the job as it came, without setting IsSucceed or
            // adding rows.
            if (found == plans.end()) return;
            const PlanSetup& p = found->second;
            auto& d = job.Data;
            d.IsSucceed = true;
            d.JHText1 = "t1";
            d.JHText2 = "t2";
            d.JHZT = p.JHZT;
            d.FSZT = p.FSZT;
            d.ZT1 = p.ZT1;
            d.JHXZ = p.JHXZ;
            d.HZBHZT = p.HZBHZT;
            d.SJBH_BZ = p.SJBH_BZ;
            d.ZSB_BZ = p.ZSB_BZ;
            d.JHWZ = p.JHWZ;
            d.ZKZS_BZ = p.ZKZS_BZ;
            d.DWMC = "单位一";
            d.JHDH = "JH-" + d.JHZYBH;
            d.JHZTName = "编辑";
            d.JEDWName = "元";
            d.JHMC = "计划" + d.JHZYBH;
            d.JHLXName = "2026年第三季度基本支出直接支付";
            // Rows are numbered from 1, and the number goes into the generated names, so that rows
            // with equal amounts can still be told apart.
            int r = 0;
            for (const auto& row : p.Rows) {
                ++r;
                auto& it = job.Add<TYKJHJobItem>();
                it.Data.Kmbm = "2010101";
                it.Data.Kmmc = "科目" + std::to_string(r);
                it.Data.Zfxmbm = "XM" + std::to_string(r);
                it.Data.Zfxmmc = "项目" + std::to_string(r);
                it.Data.SQFL_DM = "1";
                it.Data.kzzb = row.kzzb;
                it.Data.ljsb = row.ljsb;
                // Months count from 1 and the setup arrays from 0, hence m - 1.
                for (int m = 1; m <= 3; ++m) {
                    it.Setsb(m, row.sb[m - 1]);
                    it.Setkz(m, row.kz[m - 1]);
                    // The detail key names row and month: row 2 in month 3 gets "MX2_3".
                    SetMxbh(it.Data, m, "MX" + std::to_string(r) + "_" + std::to_string(m));
                }
            }
        });
        // Saving, reporting and deleting report success but leave plans untouched. A reload
        // afterwards still returns the setup, so a test that needs a new state has to change plans
        // itself.
        service.Answer<TYKJHJob>(jm_YKJH_Save, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
        service.Answer<TYKJHJob>(jm_YKJH_SB, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
        service.Answer<TYKJHJob>(jm_YKJH_DeleteBill, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
        service.Answer<TYKJHJob>(jm_YKJH_DeleteRow, [](TYKJHJob& job) { job.Data.IsSucceed = true; });
    }

    // Opens a plan screen: the fund-nature dialog is answered with "11".
    template <class Frame>
    Frame& Open() {
        // The answer must be scripted before ShowFrame, because the dialog comes up while the
        // screen is opening.
        session.User().ExpectModalFrame(treasury_client::ZJXZCondiFrameID, [](TQELClientBaseFrame& d) {
            d.Execute("确定");
        });
        auto* frame = dynamic_cast<Frame*>(GetFrameMgr().ShowFrame(nullptr, nullptr, Frame::K8ClassID));
        // The cast gives null both for no frame and for a frame of another class, so one check
        // covers the two. The scripted user's failure text goes into the exception to show what
        // stopped the opening.
        if (!frame) throw std::logic_error("the screen did not open: " + session.User().Failure());
        return *frame;
    }

    // The grid column of the reported amount of a month.
    static int Col(const treasury_client::TK8FrmYKJHBase& frame, int month) {
        // Searches the title rather than computing the column, since the columns depend on the
        // months the title holds. A month that is not there gives -1, which must not be used as a
        // column index.
        for (const auto& m : frame.GridLogic().Title().YFCols)
            if (m.YF == month) return m.SbsCol;
        return -1;
    }
};

}  // namespace plantest
