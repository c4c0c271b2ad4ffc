// A departmental-budget screen under test: an in-memory database with the
// units, subjects and projects, a logged-in unit, the current batch and
// login unit answered as the client data module answers them, a fake
// treasury service, the scripted formula provider, the bill list stored for
// the user, and a fake hosted bill model answering the notify filters from
// a script.
#pragma once

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "test_coder_path.h"
#include "K8_Frame_YS_Base.h"
#include "K8_TBLB_JZZF.h"
#include "K8_job_JYLR.h"
#include "K8_job_JZZF.h"
#include "K8_job_YSLR.h"
#include "K8_job_ZFXM.h"
#include "platform/core/filter.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/screens/framemgr.h"
#include "platform/testing/fixture.h"
#include "platform/testing/scriptedformulas.h"

namespace budgettest {

using namespace platform;
using namespace treasury_client;
using namespace treasury_jobs;
namespace ZFXM = treasury_jobs::K8_job_ZFXM;

// The current batch and the login unit, as the client data module answers them.
class TBudgetEnvironment : public TQELBase, public TQELFilterParticipant {
public:
    TYSPCInfoData Batch;
    TBudgetEnvironment() { RegisterObjFilter(); }
    ~TBudgetEnvironment() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TBudgetEnvironment::AnswerBatch);
        d.Define(this, &TBudgetEnvironment::AnswerOrg);
    }
    void AnswerBatch(TQELFilterEvent& e, TYSPCInfoFilter& atom) {
        if (e.Mode != 1) return;
        atom.Data = Batch;
        e.Handled = true;
    }
    void AnswerOrg(TQELFilterEvent& e, TOrgInfoFilter& atom) {
        if (e.Mode != 1) return;
        auto& ctx = CurrentUIContext();
        atom.OrgID = ctx.GetOrgRwID();
        atom.OrgName = ctx.GetOrgName();
        atom.OrgCode = ctx.GetOrgCode();
        atom.OrgLevel = ctx.GetOrgLevel();
        atom.IsDetailOrg = atom.OrgLevel < 0;
        atom.IsTopOrg = atom.OrgLevel == 1;
        e.Handled = true;
    }
};

// The hosted bill models of the formats: answer the operations, the bill
// opener and the row locator from a script, and record what came.
class TScriptedBillModels : public TQELBase, public TQELFilterParticipant {
public:
    struct Bill {
        int32_t RwID = 0;
        std::string State = "01";
    };
    std::set<int32_t> Formats;             // formats answered
    std::map<int32_t, Bill> Bills;         // by unit; a missing unit's bill is created when entering
    std::map<int, bool> OpAnswers;         // op code -> Succeed (default true)
    int32_t CurRow = 0;
    bool CanOptRow = true;
    bool LockAtCurCol = false;
    int32_t NextRwID = 900;
    // What came: "op <code> <format>", "open <unit> <format> <entry> <multi>", "locate <field> <value> <format>".
    std::vector<std::string> Log;
    std::vector<int32_t> Created;          // units whose bill was created
    std::vector<std::vector<int32_t>> Shown;  // units of each several-unit view

    TScriptedBillModels() { RegisterObjFilter(); }
    ~TScriptedBillModels() override { UnregisterObjFilter(); }
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TQELFilterParticipant::DefineObjFilter(d);
        d.Define(this, &TScriptedBillModels::OnOp);
        d.Define(this, &TScriptedBillModels::OnOpen);
        d.Define(this, &TScriptedBillModels::OnLocate);
    }
    void OnOp(TQELFilterEvent& e, TYSLRBillOpNotifyFilter& atom) {
        if (e.Mode != 5) return;
        const bool everyone = atom.OpType == eibotClearLock;
        if (!everyone && !Formats.count(atom.BillFormatID)) return;
        Log.push_back("op " + std::to_string(int(atom.OpType)) + " " + std::to_string(atom.BillFormatID));
        if (atom.OpType == eibotQuery) {
            atom.CurRow = CurRow;
            atom.CanOptRow = CanOptRow;
            atom.LockAtCurCol = LockAtCurCol;
        }
        auto found = OpAnswers.find(int(atom.OpType));
        atom.Succeed = found == OpAnswers.end() ? true : found->second;
        e.Handled = true;
    }
    void OnOpen(TQELFilterEvent& e, TYSLRFilter& atom) {
        if (e.Mode != 5 || !Formats.count(atom.BillFormatID)) return;
        Log.push_back("open " + std::to_string(atom.OrgID) + " " + std::to_string(atom.BillFormatID) + " " +
                      std::to_string(int(atom.EntryMode)) + " " + std::to_string(int(atom.MultiOrg)));
        if (atom.MultiOrg) {
            Shown.push_back(atom.ChildOrgs);
            e.Handled = true;
            return;
        }
        auto bill = Bills.find(atom.OrgID);
        if (bill == Bills.end()) {
            if (!atom.EntryMode) {
                atom.MultiOrg = true;  // no bill of its own: the combined view
                atom.BillRwID = 0;
                atom.BillState.clear();
                e.Handled = true;
                return;
            }
            Created.push_back(atom.OrgID);
            bill = Bills.emplace(atom.OrgID, Bill{NextRwID++, "01"}).first;
        }
        atom.BillRwID = bill->second.RwID;
        atom.BillState = bill->second.State;
        e.Handled = true;
    }
    void OnLocate(TQELFilterEvent& e, TGridLocateFilter& atom) {
        if (e.Mode != 5 || !Formats.count(atom.BillFormatID)) return;
        Log.push_back("locate " + atom.FieldName + " " + atom.FieldValue + " " + std::to_string(atom.BillFormatID));
        e.Handled = true;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : Log) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

struct TUnit {
    int32_t ID;
    std::string Code;
    std::string Name;
    int Level;
    std::string State;
};

struct BudgetScreenFixture {
    // The test coder stands in for the exchange coder the summary frames bind.
    platform::testing::TTestSession session{platform::TAppSettings{{"BMYSCoderLibrary", K8_TEST_CODER}}};
    TFakeService& treasury;
    TBudgetEnvironment environment;
    TScriptedBillModels models;
    std::shared_ptr<TScriptedFormulaProvider> formulas;
    std::vector<TUnit> children;  // answered by the organisation query
    std::string ownState;         // the login unit's own state (the root-state query)

    // loginLevel: level of unit 1 (1 top, 2 intermediate, negative a detail unit).
    explicit BudgetScreenFixture(int loginLevel = 2, std::string batch = "二上")
        : treasury(session.Service(JZZFServiceID)) {
        auto& db = *session.Database();
        for (const char* t : {"JC_YSKM", "JC_YSXM"})
            db.ExecScript(CreateTableSql(*FindTreasuryTableByName(t)));
        db.Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, \"LEVEL\", IndustryTypeName) values "
                   "(1, '001', '教育局', ?, '行政单位'), (2, '001001', '一中', -2, '事业单位'), "
                   "(3, '001002', '二中', -2, '事业单位'), (4, '001003', '三中', -2, '事业单位')",
                   {loginLevel});
        db.Execute("insert into JC_YSKM (RwID, StdCode, StdName) values (31, '2050201', '学前教育')");
        db.Execute("insert into JC_YSXM (RwID, StdCode, StdName) values (71, 'XM071', '校舍维修')");
        session.Login(EncodeDate(2026, 3, 10), 1);
        environment.Batch.YSND = 2026;
        environment.Batch.YSPCID = 5;
        environment.Batch.SBPCID = 6;
        environment.Batch.YSPCName = std::move(batch);
        environment.Batch.JYND = 2025;
        models.Formats = {11, 12};
        formulas = TScriptedFormulaProvider::Install(session.Context());
        children = {{2, "001001", "一中", -2, "01"}, {3, "001002", "二中", -2, "02"}, {4, "001003", "三中", -2, "04"}};
        auto answerOrgs = [this](ZFXM::TOrgQueryJob& job) {
            job.Clear();
            if (job.IsBJ) {
                auto& it = static_cast<ZFXM::TOrgQueryJobItem&>(job.Add());
                it.Data.OrgID = job.OrgParent;
                it.Data.OrgCode = "001";
                it.Data.OrgName = "教育局";
                it.Data.YSZTCode = ownState;
                return;
            }
            for (const auto& u : children) {
                auto& it = static_cast<ZFXM::TOrgQueryJobItem&>(job.Add());
                it.Data.OrgID = u.ID;
                it.Data.OrgCode = u.Code;
                it.Data.OrgName = u.Name;
                it.Data.YSZTCode = u.State;
                it.Data.Level = u.Level;
            }
        };
        treasury.Answer<ZFXM::TOrgQueryJob>(ZFXM::jm_YSOrgQuery_Load, answerOrgs);
        treasury.Answer<ZFXM::TOrgQueryJob>(ZFXM::jm_JYOrgQuery_Load, answerOrgs);
        // Audit statistics: one parameter set per unit asked, with subject 31 and project 71.
        auto statistics = [](auto& job) {
            std::string units;
            std::string kms, xms;
            for (const auto& u : TextLines(job.Data.DWList)) {
                units += u + "\r\n";
                kms += "31\r\n";
                xms += "71\r\n";
            }
            job.Data.DWCodes = units;
            job.Data.KMCodes = kms;
            job.Data.XMCodes = xms;
            job.Data.Count = int32_t(TextLines(units).size());
            job.Data.IsSucceed = true;
        };
        treasury.Answer<TYSSHTJJob>(jm_YSSH_GetYSLRSHTJ, statistics);
        treasury.Answer<TJYSHTJJob>(jm_JYSH_GetJYLRSHTJ, statistics);
        // A state change reaches the unit's bill.
        treasury.Answer<TYSLRJob>(jm_YSLR_Update, [this](TYSLRJob& job) {
            job.Data.IsSucceed = true;
            if (auto b = models.Bills.find(job.Data.OrgID); b != models.Bills.end()) b->second.State = job.Data.YSZT;
        });
        treasury.Answer<TJYLRJob>(jm_JYLR_Update, [this](TJYLRJob& job) {
            job.Data.IsSucceed = true;
            if (auto b = models.Bills.find(job.Data.OrgID); b != models.Bills.end()) b->second.State = job.Data.JYZT;
        });
        StoreBillList("1901");
        StoreBillList("1907");
    }
    ~BudgetScreenFixture() { GetFrameMgr().CloseAll(); }

    // Formats 11 ("01" 收入预算, YSLR01_SR) and 12 ("02" 基本支出, YSLR02_JBZC).
    void StoreBillList(const char* key) {
        TYSLRBillInfoItems list;
        for (auto [id, code, name, table] : {std::tuple{11, "01", "收入预算", "YSLR01_SR"},
                                             std::tuple{12, "02", "基本支出", "YSLR02_JBZC"}}) {
            auto& item = list.Add<TYSLRBillInfoItem>();
            item.Data.BillID = id;
            item.Data.BillCode = code;
            item.Data.BillName = name;
            item.Data.TableName = table;
        }
        auto& ctx = session.Context();
        auto& store = ctx.GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(kBillListOptionType, key, ctx.GetCurrUserGUID());
        item.SetObject(list);
        store.SaveItem(item);
    }

    template <class F>
    F& Open(ClassID id) {
        EXPECT_EQ(GetUIMgr().OpenFrame(nullptr, omNonModal, id), 1);
        return dynamic_cast<F&>(*GetFrameMgr().FrameWindows().back()->HostedFrame());
    }
};

}  // namespace budgettest
