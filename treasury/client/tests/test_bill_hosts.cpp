// The bill hosts of the treasury screens: the bill-list settings, the budget,
// balance and project-text hosts with their stored lists, and the
// reconciliation and direct-payment hosts driving their models by
// operation code. Real bill models of the treasury on the bill store of
// the embedded database, a fake treasury service, the scripted user, and
// doubles of the dialogs the hosts open (registered here only): the
// bill-list settings dialog and the project-text frame, each keeping its
// contract.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "K8_TBLB_JZZF.h"
#include "K8_Util_BMYSModel.h"
#include "K8_Util_CZDZModel.h"
#include "K8_Util_JYLRBaseModel.h"
#include "K8_Util_JYLRModel.h"
#include "K8_Util_YSEntrySteps.h"
#include "K8_Util_YSLRBaseModel.h"
#include "K8_Frame_XMInfoBrowse.h"
#include "K8_Frame_YSLRBillLstSetting.h"
#include "K8_Util_YSLRBillUICtrl.h"
#include "K8_Util_YSLRModel.h"
#include "K8_Util_YSXMModel.h"
#include "K8_job_YSLR.h"
#include "platform/billdesign/billview.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/registry.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/local/billstoreservice.h"
#include "platform/screens/controls.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/frames.h"
#include "platform/screens/msgbox.h"
#include "platform/testing/fixture.h"

namespace test_bill_hosts {

using namespace platform;
using namespace treasury_jobs;
using namespace treasury_models;
using namespace treasury_client;
namespace ys = treasury_models::K8_Util_YSLRModel;
namespace jy = treasury_models::K8_Util_JYLRModel;

namespace {

// Identifies the treasury service in the session; the base fixture uses it to fetch the fake that
// stands in for the server.
constexpr uint32_t kTreasurySvc = 0x13210001;

// ---- doubles of the dialogs ---------------------------------------------------------------------

// The bill-list settings dialog driven as a person would: the formats
// offered, the formats chosen in order, OK and cancel.
struct TBillListSettingsDouble {
    // Frame and List point into the open dialog, so a double is good only inside the handler that
    // received the frame.
    TYSLRBillLstSettingFrame& Frame;
    TYSLRBillInfoItems* List;
    std::vector<TBillData> Offered;  // 可选项
    std::vector<TBillData> Chosen;   // 已选项

    // Casting to a reference makes a wrong frame class throw at once instead of yielding null.
    // Offered and Chosen are copies taken when the dialog opens, and Choose does not refresh them,
    // so they keep telling what was shown at the start.
    explicit TBillListSettingsDouble(TQELClientBaseFrame& f)
        : Frame(dynamic_cast<TYSLRBillLstSettingFrame&>(f)), List(Frame.BillInfos()) {
        Offered = Rows(Frame.AllListView);
        Chosen = Rows(Frame.SelectedListView);
    }
    // Turns list rows back into bill data: the caption is the code, the first two sub-items are
    // name and table, and the attached data is the format's identifier as int32_t. Missing
    // sub-items or another data type throw, so a changed column layout fails loudly.
    static std::vector<TBillData> Rows(const TListView& list) {
        std::vector<TBillData> rows;
        for (const auto& item : list.Items) {
            TBillData d;
            d.BillCode = item.Caption;
            d.BillName = item.SubItems.at(0);
            d.TableName = item.SubItems.at(1);
            d.BillID = std::any_cast<int32_t>(item.Data);
            rows.push_back(d);
        }
        return rows;
    }
    std::vector<std::string> OfferedCodes() const {
        std::vector<std::string> codes;
        for (const auto& d : Offered) codes.push_back(d.BillCode);
        return codes;
    }
    // The chosen formats become these, in this order.
    void Choose(const std::vector<std::string>& codes) {
        // Formats already chosen are first moved back, since Select looks for each code among the
        // offered ones. They are then moved one at a time, so the final order is that of codes.
        // With 01 listed, Choose of 03, 01, 02 returns 01 and then builds exactly that sequence.
        // The guard skips the move when nothing is chosen.
        if (!Frame.SelectedListView.Items.empty()) Frame.Execute("AllLeftMoveAction");
        for (const auto& code : codes) {
            Frame.Select("AllListView", code);
            Frame.Execute("RightMoveAction");
        }
    }
    void Ok() { Frame.Execute("确定(&O)"); }
    void Cancel() { Frame.Execute("取消(&C)"); }
};


// Stands in for a direct-payment application model: answers the codes it
// knows as the fields in Answers say, leaves OpResult alone for the others.
class TFakeZJZFModel : public TBizVTBillModel {
public:
    K8_BILLMODEL(TFakeZJZFModel, 0x13FF0034, 0);
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override {
        master = tbl_JZZF_CZDZ;
        detail = tbl_JZZF_CZDZSJ;
        assist = 0;
        return true;
    }
    // The base definitions are registered first and FilterOp is added to them, so the fake keeps
    // the bill model's own handling and also receives the direct-payment atoms.
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        TBizVTBillModel::DefineObjFilter(definer);
        definer.Define(this, &TFakeZJZFModel::FilterOp);
    }
    TZJZFSQModelOpNotifyFilter Answers;  // the out-fields of motQueryBillSate
    std::vector<TModelOpType> Received;
    std::vector<const TQELFilterParticipant*> Senders;

private:
    // Atoms of other modes are ignored. The operation and its sender are logged before the switch,
    // so codes the fake does not handle are counted too. The default branch leaves OpResult as it
    // came in, which lets a test see whether the host clears it between operations.
    void FilterOp(TQELFilterEvent& e, TZJZFSQModelOpNotifyFilter& f) {
        if (e.Mode != 5) return;
        Received.push_back(f.OpType);
        Senders.push_back(e.Sender);
        switch (f.OpType) {
            case TModelOpType::motQueryBillSate:
                f.EditState = Answers.EditState;
                f.Reported = Answers.Reported;
                f.ReviewState = Answers.ReviewState;
                f.OwnLevelBack = Answers.OwnLevelBack;
                f.Audited = Answers.Audited;
                f.StateLevel = Answers.StateLevel;
                f.ToSummaryFlag = Answers.ToSummaryFlag;
                break;
            // ShowBill is computed from the screen kind, so IsShow of the host can be tested in
            // both directions.
            case TModelOpType::motZJZFBegin:
                f.ShowBill = f.ScreenKind == "ZJZFHDBZ";
                f.OpResult = true;
                break;
            // A missing unit name is the fake's way to refuse a save and produce a false OpResult
            // on demand.
            case TModelOpType::motSave: f.OpResult = !f.OrgName.empty(); break;
            default: break;
        }
    }
};
K8_REGISTER_MODELS(TFakeZJZFModel);

// A bare participant playing the screen that owns the hosts; tests compare its address with the
// sender of an atom and use it to send filters.
class TScreen : public TQELFilterParticipant {};

// Records the bill references (mode 0) before the designer answers them,
// with the project-text host's Building flag at that moment.
class TReferenceProbe : public TQELFilterParticipant {
public:
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        TQELFilterParticipant::DefineObjFilter(definer);
        definer.Define(this, &TReferenceProbe::Seen);
    }
    std::vector<int32_t> Formats;
    std::vector<bool> WhileBuilding;
    TXMBillUtil* Watched = nullptr;

private:
    // Only mode 0 is a bill reference. Building is read at that very moment, because by the time a
    // test can look the host has finished. While Watched is null, false is recorded, as happens
    // for views built inside a host's creation.
    void Seen(TQELFilterEvent& e, TBillReferenceFilterAtom& atom) {
        if (e.Mode != 0) return;
        Formats.push_back(atom.Data.FormatID);
        WhileBuilding.push_back(Watched && Watched->Building);
    }
};

// ---- the session -----------------------------------------------------------------------------------

const TGUID kOwn = StringToGUID("{11111111-2222-3333-4444-555555555555}");
const TGUID kSub = StringToGUID("{99999999-2222-3333-4444-555555555555}");

class BillHostTest : public ::testing::Test {
protected:
    // Sets up two units, 001 and its subordinate 001001, with the lookup rows the entry models
    // need. Everything is stored before Login, and the bill store service is installed before a
    // test can save a format. The budget batch row pairs budget year 2025 with balance year 2024.
    BillHostTest() {
        Exec("insert into Jc_IndustryType (RwID, StdCode, StdName) values (4, '04', '事业')");
        Exec("insert into Jc_IndustryType (RwID, StdCode, StdName) values (5, '05', '行政')");
        // Written as insert or replace so that a unit already stored under row 1 does not cause a
        // key conflict.
        Exec("insert or replace into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, IndustryTypeId, "
             "IndustryTypeCode, IndustryTypeName, OrgGuid, OrgParent) values (1, '001', '主管局', '|1|', 1, 4, '04', "
             "'事业', '" + GUIDToHex32(kOwn) + "', '" + GUIDToHex32(kOwn) + "')");
        Exec("insert into Sys_OrgUnit (RwID, StdCode, StdName, PrntCode, LEVEL, OrgGuid, OrgParent, OrgTel) values "
             "(2, '001001', '下属分局', '|1|2|', -2, '" + GUIDToHex32(kSub) + "', '" + GUIDToHex32(kOwn) +
             "', '010-1')");
        Exec("insert into JC_YSPC (RwID, StdCode, StdName) values (1, '01', '一上')");
        Exec("insert into JC_ZCFL (RwID, StdCode, StdName) values (21, '301', '工资福利支出')");
        Exec("insert into JC_DQYSPC (RwID, YSND, JYND, YSPCID, SBPCID) values (1, 2025, 2024, 1, 1)");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName) values (11, '201', '一般公共服务')");
        Exec("insert into JC_YSKM (RwID, StdCode, StdName) values (13, '2010101', '行政运行')");
        session.Login(EncodeDate(2025, 3, 20), 1);
        session.Local().Install<TK8BillStoreService>();
        service = &session.Service(kTreasurySvc);
        probe.RegisterObjFilter();
        screen.RegisterObjFilter();
    }
    // Frames close first, then the hosts go, then the panels carrying their views. The screen is
    // unregistered after the hosts placed under it are gone. Derived fixtures with a host of their
    // own finalize it in their destructor, which runs before this one.
    ~BillHostTest() override {
        GetFrameMgr().CloseAll();
        hosts.clear();
        panels.clear();
        screen.UnregisterObjFilter();
        probe.UnregisterObjFilter();
    }
    void Exec(const std::string& sql) { session.Database()->Execute(sql); }
    std::string Stored(const std::string& sql) { return session.Database()->QueryValue(sql).AsString(); }

    // A format of the model class on its tables (the class's own, else the given ones).
    template <class M>
    int32_t Format(const std::string& code, const std::string& name, uint32_t master = 0, uint32_t detail = 0) {
        // Stores a bill type and a format for the model class and returns the format's identifier.
        // Without a master table the class is asked for its tables, and its answer also replaces
        // detail. The relation is 1 when there is a detail table, else 0. The identifier is read
        // after SaveBillFormat, which fills it in.
        TBillFormat f;
        f.StdCode = code;
        f.BillName = name;
        f.ModelID = M::K8ModelID;
        f.ModelClassID = M::K8ClassID;
        GetBillStorage().SaveBillType({M::K8ModelID, name, M::K8ModelID, detail});
        uint32_t assist = 0;
        if (!master) M().DefDefTable(master, detail, assist);
        f.MasterTableID = master;
        f.DetialTableID = detail;
        f.TableRelation = detail ? 1 : 0;
        SaveBillFormat(f);
        return f.RwID;
    }
    // A host by class identifier under the screen.
    template <class H>
    H& Host(TPageControl* pages = nullptr) {
        // The fixture owns the host and the caller gets a reference. It stays valid when more
        // hosts are added, since the vector moves only the pointers. A class that does not fit H
        // throws in the cast.
        hosts.push_back(CreateBillUtil(H::K8ClassID, &screen, pages));
        return dynamic_cast<H&>(*hosts.back());
    }
    TPanel& Panel() {
        // Views are placed on the panel by address, so each panel lives in its own allocation and
        // does not move when the vector grows.
        panels.push_back(std::make_unique<TPanel>());
        return *panels.back();
    }
    // The list stored for the host's key, as the hosts store it.
    std::optional<TQELAppOptInfoItem> StoredList(const char* key) {
        return session.Context().GetAppOptInfoProvider().FindItem(kBillListOptionType, key,
                                                                  session.Context().GetCurrUserGUID());
    }
    // Writes a list the way a user's confirmed settings would leave it. Hosts read their list
    // while they are created, so this has to come before Host. The code is looked up in the stored
    // format, whereas the name is taken as given.
    void StoreList(const char* key, const std::vector<std::pair<int32_t, std::string>>& entries) {
        TYSLRBillInfoItems list;
        for (const auto& [id, name] : entries) {
            auto& item = list.Add<TYSLRBillInfoItem>();
            item.Data.BillID = id;
            item.Data.BillName = name;
            item.Data.BillCode = Stored("select StdCode from jc_billformat where RwID = " + std::to_string(id));
        }
        auto& store = session.Context().GetAppOptInfoProvider();
        auto item = store.GetOrCreateItem(kBillListOptionType, key, session.Context().GetCurrUserGUID());
        item.SetObject(list);
        store.SaveItem(item);
    }
    static std::vector<int32_t> Ids(const TYSLRBillInfoItems& list) {
        std::vector<int32_t> ids;
        for (int i = 0; i < list.Count(); ++i) ids.push_back(list.GetYSLRBillInfoItem(i).Data.BillID);
        return ids;
    }
    // Returns the last bill view directly on the control, or null when there is none. Tests that
    // care about duplicates use ViewsOn, which adds one for every component that is a view.
    static TBillView* ViewOn(TControl& control) {
        TBillView* found = nullptr;
        for (TComponent* c : control.Components())
            if (auto* v = dynamic_cast<TBillView*>(c)) found = v;
        return found;
    }
    static int ViewsOn(TControl& control) {
        int n = 0;
        for (TComponent* c : control.Components()) n += dynamic_cast<TBillView*>(c) != nullptr;
        return n;
    }

    // Declared first and therefore destroyed last: service points into it, and the participants
    // and hosts below work on its database.
    platform::testing::TTestSession session;
    TFakeService* service = nullptr;
    TReferenceProbe probe;
    TBillReferenceHandler references;
    TScreen screen;
    std::vector<std::unique_ptr<TPanel>> panels;
    std::vector<std::unique_ptr<TBillListUtil>> hosts;
};

// ---- classes and the bill-list collection ------------------------------------------------------------

TEST_F(BillHostTest, RegisteredByClassIdentifierExceptTheDirectPaymentHost) {
    EXPECT_NE(BaseRegistry().TryCreate(0x13220043), nullptr);
    EXPECT_NE(BaseRegistry().TryCreate(0x13220044), nullptr);
    for (ClassID id : {0x13220045u, 0x13220049u, 0x13220058u, 0x13220023u})
        EXPECT_NE(ModelRegistry().TryCreate(id), nullptr) << std::hex << id;
    // The direct-payment host knows its class identifier but is not registered under it, so it has
    // to be constructed directly, as its tests do.
    EXPECT_EQ(ModelRegistry().TryCreate(0x13220034), nullptr);
    EXPECT_EQ(TZJZFSQModelUtil().DefineClassID(), 0x13220034u);
    // Only the bill-list hosts are created with a page control.
    EXPECT_THROW(CreateBillUtil(TCZDZModelUtil::K8ClassID, &screen), EQELException);
}

TEST_F(BillHostTest, FindItemByBillIdOfAnUnlistedFormatAnswersMinusOne) {
    TYSLRBillInfoItems items;
    // Identifier 7 is listed twice to pin down that the first position is answered. An empty list
    // gives -1 even for 0, the value of an unset identifier.
    for (int32_t id : {7, 9, 7}) items.Add<TYSLRBillInfoItem>().Data.BillID = id;
    EXPECT_EQ(items.FindItemByBillId(7), 0);
    EXPECT_EQ(items.FindItemByBillId(9), 1);
    EXPECT_EQ(items.FindItemByBillId(8), -1);
    EXPECT_EQ(TYSLRBillInfoItems().FindItemByBillId(0), -1);
}

TEST_F(BillHostTest, TheListKeepsItsOrderAndFieldsButNotTheCreatedFlag) {
    TYSLRBillInfoItems list;
    const TBillData entries[] = {{"项目申报书", "03", 12, "BMYS_XMSBS_B"}, {"基本支出预算", "01", 4, "YSLR02_JBZC"}};
    for (const auto& d : entries) list.Add<TYSLRBillInfoItem>().Data = d;
    // Both the created flag and the model class are set before saving, so finding them cleared
    // afterwards shows that they are not part of the stored form. They belong to the running host,
    // and a loaded list has no tabs yet.
    list.SetCreated(true);
    list.ModelClass = &typeid(TYSLRBaseModel);
    TYSLRBillInfoItems read;
    LoadObjectFromBlob(SaveObjectToBlob(list), read);
    ASSERT_EQ(read.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        const TBillData& d = read.GetYSLRBillInfoItem(i).Data;
        EXPECT_EQ(d.BillName + d.BillCode + d.TableName, entries[i].BillName + entries[i].BillCode + entries[i].TableName);
        EXPECT_EQ(d.BillID, entries[i].BillID);
        EXPECT_FALSE(read.GetYSLRBillInfoItem(i).Created);
    }
    EXPECT_EQ(read.ModelClass, nullptr);
    // Two entries give the positions 0 and 1, so 2 is the first one outside.
    EXPECT_THROW(read.GetYSLRBillInfoItem(2), EQELException);
    // Only bill-list entries are held.
    EXPECT_THROW(read.Add(std::make_unique<TYSLRBillInfoItems>()), EQELException);
    // The refused element was not added before the exception.
    EXPECT_EQ(read.Count(), 2);
}

// ---- the stored lists and the settings dialog ----------------------------------------------------------

TEST_F(BillHostTest, EachHostStoresItsListUnderItsKeyAndOffersItsModelsFormats) {
    // Two classes named TJBZCModel are used, one from the budget and one from the balance
    // namespace. Each host must offer only the format whose model derives from its own base class,
    // which is why every case expects exactly one of the four stored formats.
    const int32_t basic = Format<ys::TJBZCModel>("01", "基本支出预算", tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    const int32_t balance = Format<jy::TJBZCModel>("11", "基本支出结余", tbl_JYLR_ZY, tbl_JYLR01_JBZC);
    const int32_t declaration = Format<TXMSBModel>("21", "项目申报书");
    Format<TYSXMModel>("31", "预算项目");  // a project, not a project text
    struct Case {
        ClassID Host;
        const char* Key;
        const char* Description;
        const std::type_info* Models;
        int32_t Offered;
        const char* Name;
        const char* Table;
    };
    const Case cases[] = {
        {TYSLRBillUtil::K8ClassID, "1901", "预算录入单据列表信息", &typeid(TYSLRBaseModel), basic, "基本支出预算",
         "YSLR02_JBZC"},
        {TJYLRBillUtil::K8ClassID, "1907", "结余录入单据列表信息", &typeid(TJYLRBaseModel), balance, "基本支出结余",
         "JYLR01_JBZC"},
        {TXMBillUtil::K8ClassID, "1904", "项目文本单据列表信息", &typeid(TYSXMBaseModel), declaration, "项目申报书",
         "BMYS_XMSBS_I"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Key);
        // Local to the loop, so the host is removed at the end of the round, before its page
        // control goes out of scope.
        TPageControl pages;
        hosts.push_back(CreateBillUtil(c.Host, &screen, &pages));
        TBillListUtil& host = *hosts.back();
        EXPECT_FALSE(host.OptionItem.has_value());
        session.User().ExpectModalFrame(0x13220042, [&](TQELClientBaseFrame& f) {
            TBillListSettingsDouble d(f);
            // The dialog works with the host's own list object, not a copy, so the host has the
            // new choice as soon as SetBillList returns.
            EXPECT_EQ(d.List, host.BillInfos.get());
            EXPECT_EQ(d.List->ModelClass, c.Models);
            ASSERT_EQ(d.Offered.size(), 1u);
            d.Choose({d.Offered[0].BillCode});
            d.Ok();
        });
        EXPECT_TRUE(host.SetBillList());
        session.User().Verify();
        auto stored = StoredList(c.Key);
        ASSERT_TRUE(stored.has_value());
        EXPECT_EQ(stored->Description, c.Description);
        TYSLRBillInfoItems read;
        stored->LoadObject(read);
        ASSERT_EQ(Ids(read), std::vector<int32_t>{c.Offered});
        EXPECT_EQ(read.GetYSLRBillInfoItem(0).Data.BillName, c.Name);
        EXPECT_EQ(read.GetYSLRBillInfoItem(0).Data.TableName, c.Table);
        hosts.pop_back();
    }
}

TEST_F(BillHostTest, OkStoresTheChosenOrderAndTheNextHostLoadsIt) {
    const int32_t basic = Format<ys::TJBZCModel>("01", "基本支出预算", tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    const int32_t project = Format<ys::TXMZCModel>("02", "项目支出预算", tbl_YSLR_ZY, tbl_YSLR03_XMZC);
    const int32_t fund = Format<ys::TJJZCModel>("03", "政府性基金支出", tbl_YSLR_ZY, tbl_YSLR07_JJZC);
    // Starts with one stored format so that both sides of the dialog are in use: 01 is chosen, 02
    // and 03 are offered.
    StoreList("1901", {{basic, "基本支出预算"}});
    auto& host = Host<TYSLRBillUtil>();
    ASSERT_EQ(Ids(*host.BillInfos), std::vector<int32_t>{basic});
    session.User().ExpectModalFrame(0x13220042, [&](TQELClientBaseFrame& f) {
        TBillListSettingsDouble d(f);
        EXPECT_EQ(d.OfferedCodes(), (std::vector<std::string>{"02", "03"}));  // the listed one is not offered
        // The order differs both from the code order and from the order of creation, so a host
        // that sorted its list would be noticed.
        d.Choose({"03", "01", "02"});
        d.Ok();
    });
    ASSERT_TRUE(host.SetBillList());
    session.User().Verify();
    EXPECT_EQ(Ids(*host.BillInfos), (std::vector<int32_t>{fund, basic, project}));
    auto& next = Host<TYSLRBillUtil>();
    EXPECT_EQ(Ids(*next.BillInfos), (std::vector<int32_t>{fund, basic, project}));
    EXPECT_EQ(next.BillInfos->GetYSLRBillInfoItem(2).Data.BillName, "项目支出预算");
    EXPECT_EQ(next.BillInfos->GetYSLRBillInfoItem(2).Data.BillCode, "02");
    EXPECT_EQ(next.BillInfos->GetYSLRBillInfoItem(2).Data.TableName, "YSLR03_XMZC");
    // The list is the user's own.
    session.Context().Login(EncodeDate(2025, 3, 20), 1, "另一用户",
                            StringToGUID("{AAAAAAAA-0000-0000-0000-000000000001}"));
    EXPECT_TRUE(Host<TYSLRBillUtil>().BillInfos->IsEmpty());
}

TEST_F(BillHostTest, CancelledSettingsLeaveTheStoredListAndTheHostsList) {
    const int32_t basic = Format<ys::TJBZCModel>("01", "基本支出预算", tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    Format<ys::TXMZCModel>("02", "项目支出预算", tbl_YSLR_ZY, tbl_YSLR03_XMZC);
    // Without a stored list nothing is written.
    auto& fresh = Host<TJYLRBillUtil>();
    // No list was stored for this host, so cancelling must create neither the option item in the
    // store nor the one held by the host.
    session.User().ExpectModalFrame(0x13220042, [](TQELClientBaseFrame& f) {
        TBillListSettingsDouble(f).Cancel();
    });
    EXPECT_FALSE(fresh.SetBillList());
    EXPECT_FALSE(StoredList("1907").has_value());
    EXPECT_FALSE(fresh.OptionItem.has_value());
    // With one, it stays as it was; so does the host's list.
    StoreList("1901", {{basic, "基本支出预算"}});
    // The raw stored text is compared, so even rewriting the same list in another form would show.
    const std::string before = StoredList("1901")->BlobText;
    auto& host = Host<TYSLRBillUtil>();
    session.User().ExpectModalFrame(0x13220042, [](TQELClientBaseFrame& f) {
        TBillListSettingsDouble d(f);
        // A format is moved before cancelling. The host's list is the one the dialog was given, so
        // this proves that moves reach it only through OK.
        d.Choose({"02"});
        d.Cancel();
    });
    EXPECT_FALSE(host.SetBillList());
    session.User().Verify();
    EXPECT_EQ(StoredList("1901")->BlobText, before);
    EXPECT_EQ(Ids(*host.BillInfos), std::vector<int32_t>{basic});
    EXPECT_EQ(host.BillInfos->GetYSLRBillInfoItem(0).Data.BillName, "基本支出预算");
}

TEST_F(BillHostTest, AnUnreadableStoredListShowsEmptyAndIsKeptUntilNewSettings) {
    auto& store = session.Context().GetAppOptInfoProvider();
    auto item = store.GetOrCreateItem(kBillListOptionType, "1901", session.Context().GetCurrUserGUID());
    // The text cannot be read back as a list. The warning is queued before the host is made
    // because loading happens during creation. Showing an empty list must not overwrite the stored
    // text, which stays until the user confirms new settings.
    item.BlobText = "0102";
    store.SaveItem(item);
    session.User().ExpectWarning("保存的预算录入单据列表信息无法读取，本次按空列表显示。");
    auto& host = Host<TYSLRBillUtil>();
    session.User().Verify();
    EXPECT_TRUE(host.BillInfos->IsEmpty());
    EXPECT_EQ(StoredList("1901")->BlobText, "0102");
}

// ---- the project-text host and its tabs -------------------------------------------------------------

class ProjectTextHostTest : public BillHostTest {
protected:
    // The base fixture has already logged in and installed the bill store when this runs. Project
    // 70 belongs to the subordinate unit, and formats keeps the identifiers in list order, so
    // position i in it is also the tab position.
    ProjectTextHostTest() {
        Exec("insert into JC_YSXM (RwID, StdCode, StdName, OrgID, OrgName, OrgCode, KMID, KMCode, KMName) values "
             "(70, '0012556001', '项目70', 2, '下属分局', '001001', 13, '2010101', '行政运行')");
        formats = {Format<TXMSBModel>("21", "项目申报书"), Format<TXMZCMXModel>("22", "项目支出预算明细表"),
                   Format<TXMPSModel>("23", "项目评审报告")};
        StoreList("1904", {{formats[0], "项目申报书"}, {formats[1], "项目支出预算明细表"}, {formats[2], "项目评审报告"}});
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (int i = 0; i < pages.PageCount(); ++i) captions.push_back(pages.Pages(i)->Caption());
        return captions;
    }
    std::vector<int32_t> formats;
    TPageControl pages;
};

TEST_F(ProjectTextHostTest, CreateBillListBuildsOneTabPerEntryOnceAndKeepsTheActiveTab) {
    auto& host = Host<TXMBillUtil>(&pages);
    // Set only after creation, so the first round of WhileBuilding holds no useful values; it is
    // cleared before the rebuild that is checked.
    probe.Watched = &host;
    // Created: three tabs in list order, each with its bill view built once.
    EXPECT_EQ(Captions(), (std::vector<std::string>{"项目申报书", "项目支出预算明细表", "项目评审报告"}));
    EXPECT_EQ(probe.Formats, formats);
    EXPECT_FALSE(host.Building);
    const ClassID classes[] = {TXMSBModel::K8ClassID, TXMZCMXModel::K8ClassID, TXMPSModel::K8ClassID};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The tab carries its format identifier in Tag, which ties a page to its list entry
        // without relying on the caption.
        EXPECT_EQ(pages.Pages(i)->Tag, formats[size_t(i)]);
        EXPECT_TRUE(host.BillInfos->GetYSLRBillInfoItem(i).Created);
        ASSERT_EQ(ViewsOn(*pages.Pages(i)), 1);
        EXPECT_EQ(ViewOn(*pages.Pages(i))->Model()->DefineClassID(), classes[i]);
    }
    // A tab already built is not built again; indexes outside build nothing.
    for (int index : {1, -1, 3}) host.ChangeBill(index);
    EXPECT_EQ(probe.Formats.size(), 3u);
    // Rebuilt: the active tab stays, each view is built once more, while Building.
    ASSERT_TRUE(pages.SetActivePageIndex(2));
    probe.Formats.clear();
    probe.WhileBuilding.clear();
    host.CreateBillList();
    EXPECT_EQ(pages.PageCount(), 3);
    EXPECT_EQ(pages.ActivePageIndex(), 2);
    EXPECT_EQ(probe.Formats, formats);
    EXPECT_EQ(probe.WhileBuilding, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(host.Building);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ViewsOn(*pages.Pages(i)), 1);
    // The active tab is gone: the first becomes active.
    host.BillInfos->Delete(2);
    host.BillInfos->Delete(1);
    host.CreateBillList();
    EXPECT_EQ(Captions(), std::vector<std::string>{"项目申报书"});
    EXPECT_EQ(pages.ActivePageIndex(), 0);
    // An empty list leaves no tab.
    host.BillInfos->Clear();
    host.CreateBillList();
    EXPECT_EQ(pages.PageCount(), 0);
}

TEST_F(ProjectTextHostTest, AFailedBuildClearsBuilding) {
    StoreList("1904", {{formats[0], "项目申报书"}, {9999, "不存在的格式"}});
    // Creation builds the tabs at once and so fails on format 9999, leaving no host to inspect.
    // The second one is therefore set up by hand, step by step: the qualified call runs only the
    // base class's step, so the failing CreateBillList can be called separately and its aftermath
    // examined.
    EXPECT_THROW(Host<TXMBillUtil>(&pages), EQELException);
    TXMBillUtil host(&pages);
    host.RegisterObjFilter(&screen);
    host.InitModel();
    host.TBillListUtil::CustomizeModel();
    EXPECT_THROW(host.CreateBillList(), EQELException);
    EXPECT_FALSE(host.Building);
    // Both tabs exist although the second bill could not be built. Created is what tells them
    // apart: the entry before the failure keeps its view, the failed one stays unmarked.
    EXPECT_EQ(pages.PageCount(), 2);
    EXPECT_TRUE(host.BillInfos->GetYSLRBillInfoItem(0).Created);
    EXPECT_FALSE(host.BillInfos->GetYSLRBillInfoItem(1).Created);
}

TEST_F(ProjectTextHostTest, TheProjectTextFrameShowsTheProjectsTextsThroughTheHost) {
    // The whole check runs inside the handler, since the frame exists only while the modal dialog
    // is open. CloseParentForm at its end lets OpenFrame return. The handler is queued first
    // because OpenFrame does not come back before that.
    session.User().ExpectModalFrame(0x13220059, [&](TQELClientBaseFrame& f) {
        auto& frame = dynamic_cast<TK8XMInfoBrowseFrame&>(f);
        EXPECT_EQ(frame.Caption(), "项目申报文本");
        ASSERT_EQ(frame.K8PageControl_XMInfo.PageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            TBizModel* model = ViewOn(*frame.K8PageControl_XMInfo.Pages(i))->Model();
            EXPECT_EQ(model->GetState(), bmsEditing);
            EXPECT_EQ(ysentry::TextOf(*model->GetMasterCacheItem(), "XMName"), "项目70");
        }
        auto& host = frame.BillUtil();
        EXPECT_TRUE(host.BillOp(eibotSave, formats[1], ""));
        // With no model to answer for the format, the result must be false and not the true left
        // over from the save just before.
        EXPECT_FALSE(host.BillOp(eibotSave, 9999, ""));  // no model of that format: not saved
        // The text is the folder the review report is exported to.
        const auto folder = std::filesystem::temp_directory_path() / ("k8_hosts_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(host.BillOp(eibotToWord, formats[2], folder.string()));
        // The file name is made of the project name and the report name, so 项目70 gives
        // 项目70项目评审报告.doc in the given folder.
        EXPECT_TRUE(std::filesystem::exists(folder / "项目70项目评审报告.doc"));
        std::filesystem::remove_all(folder);
        frame.CloseParentForm();
    });
    TXMFilter filter;
    filter.XMID = 70;
    GetUIMgr().OpenFrame(&screen, omModal, 0x13220059, &filter);
    session.User().Verify();
    // Only one text was saved by an explicit call, yet each of the three head tables ends with
    // exactly one row for project 70.
    for (const char* t : {"BMYS_XMSBS_H", "BMYS_XMZCMX_H", "BMYS_XMPSBG_H"})
        EXPECT_EQ(Stored(std::string("select count(*) from ") + t + " where XMID = 70"), "1") << t;
}

// ---- budget and balance entry through the operation atom ------------------------------------------

TEST_F(BillHostTest, TheBudgetHostDrivesTheBudgetEntryModelOfItsFormat) {
    const int32_t basic = Format<ys::TJBZCModel>("01", "基本支出预算", tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    const int32_t project = Format<ys::TXMZCModel>("02", "项目支出预算", tbl_YSLR_ZY, tbl_YSLR03_XMZC);
    auto& host = Host<TYSLRBillUtil>();
    // Both formats are open at the same time under one screen, so each operation below can be
    // checked to reach the bill of its format and leave the other untouched.
    TPanel& basicPanel = Panel();
    TPanel& projectPanel = Panel();
    host.CreateBill(&basicPanel, basic);
    host.CreateBill(&projectPanel, project);
    auto& model = dynamic_cast<ys::TJBZCModel&>(*ViewOn(basicPanel)->Model());
    auto& other = dynamic_cast<ys::TXMZCModel&>(*ViewOn(projectPanel)->Model());
    // The screen opens the unit's bill; none is stored yet, so it is created.
    TYSLRFilter open;
    open.OrgID = 1;
    open.Year = 2025;
    open.BatchID = 1;
    open.EntryMode = true;
    open.BillFormatID = basic;
    // Mode 5 is the operation mode the models listen to. The screen is the sender, as it is when a
    // user opens a unit, and the filter names the format so that only the basic bill opens.
    screen.DoFilterObject(open, 5);
    ASSERT_EQ(model.GetState(), bmsEditing);
    const int before = other.BillDataObj().DetailCount();

    host.BillOp(eibotAddItem, basic);
    ASSERT_EQ(model.BillDataObj().DetailCount(), 1);
    EXPECT_EQ(other.BillDataObj().DetailCount(), before);
    // The variables start with values opposite to the expected answers, so an unanswered query
    // would fail the checks.
    int32_t row = -1;
    bool canOpt = false, locked = true;
    host.BillStateQuery(basic, row, canOpt, locked);
    EXPECT_EQ(row, 0);
    EXPECT_TRUE(canOpt);
    // The lock follows the current column.
    model.DetailGrid().CurrentCol = 2;
    host.BillStateQuery(basic, row, canOpt, locked);
    EXPECT_FALSE(locked);
    host.BillOp(eibotLock, basic);
    host.BillStateQuery(basic, row, canOpt, locked);
    EXPECT_TRUE(locked);
    // The unit nature of the current row.
    host.ChangeDWXZ(basic, 5);
    EXPECT_EQ(ysentry::TextOf(model.BillDataObj().DetailItem(0), "DWXZName"), "行政");
    // The wrong row is marked in the bill of that format only.
    ysentry::SetField(model.BillDataObj().DetailItem(0), "ZCFLID", Variant(int32_t(21)));
    // The row is searched by field name and value: the only detail row was given 21 just above, so
    // row 0 is marked.
    host.LocatewrongRow("ZCFLID", "21", basic);
    const TYSGridMark* mark = model.DetailGrid().FindMark("WrongRow");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Row, 0);
    EXPECT_EQ(other.DetailGrid().FindMark("WrongRow"), nullptr);
    // Saved: the host answers the head's row ID.
    const int32_t id = host.SaveAndGetID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(id, ysentry::IntOf(*model.GetMasterCacheItem(), "RwID"));
    EXPECT_EQ(Stored("select count(*) from YSLR02_JBZC where MstrID = " + std::to_string(id)), "1");
    EXPECT_EQ(model.GetState(), bmsBrowsing);
    // Modify answers the model's answer.
    EXPECT_TRUE(host.BillOp(eibotMod, basic));
    EXPECT_EQ(model.GetState(), bmsEditing);
    EXPECT_TRUE(host.BillOp(eibotCancel, basic));
}

TEST_F(BillHostTest, SaveAndGetIDOfAFormatNobodyShowsAnswersMinusOneAfterASuccess) {
    const int32_t basic = Format<ys::TJBZCModel>("01", "基本支出预算", tbl_YSLR_ZY, tbl_YSLR02_JBZC);
    auto& host = Host<TYSLRBillUtil>();
    // The model that shows the format supplies the identifier. Before any operation the format is
    // 0, which no model shows, so -1 is what remains.
    EXPECT_EQ(host.SaveAndGetID(), -1);  // right after creation: format 0, nobody answers
    EXPECT_EQ(host.GetOpFilter().BillFormatID, 0);
    TPanel& panel = Panel();
    host.CreateBill(&panel, basic);
    TYSLRFilter open;
    open.OrgID = 1;
    open.Year = 2025;
    open.BatchID = 1;
    open.EntryMode = true;
    screen.DoFilterObject(open, 5);
    // Besides adding a row, this call leaves its format in the operation filter, which
    // SaveAndGetID then uses.
    host.BillOp(eibotAddItem, basic);
    const int32_t id = host.SaveAndGetID();
    ASSERT_GT(id, 0);
    ASSERT_TRUE(host.BillOp(eibotMod, basic));
    // The bill view goes; a save of its format is no longer answered.
    panel.FreeComponent(*ViewOn(panel));
    // The identifier of the earlier successful save must not reappear: each call has to start from
    // -1 and not from the previous answer.
    EXPECT_EQ(host.SaveAndGetID(), -1);
}

TEST_F(BillHostTest, TheBalanceHostHandsOutTheBillsDetailGrid) {
    const int32_t basic = Format<jy::TJBZCModel>("11", "基本支出结余", tbl_JYLR_ZY, tbl_JYLR01_JBZC);
    auto& host = Host<TJYLRBillUtil>();
    TPanel& panel = Panel();
    host.CreateBill(&panel, basic);
    auto& model = dynamic_cast<jy::TJBZCModel&>(*ViewOn(panel)->Model());
    std::any data = host.GetData(basic);
    // The pointer form of any_cast gives null for another type instead of throwing. The type has
    // to match exactly, so the host must hand out a plain TYSDetailGrid pointer; the next line
    // checks that it is the model's own grid and not a copy.
    ASSERT_TRUE(std::any_cast<TYSDetailGrid*>(&data));
    EXPECT_EQ(std::any_cast<TYSDetailGrid*>(data), &model.DetailGrid());
}

// ---- reconciliation through the owner screen ---------------------------------------------------------

// Records who sent the reconciliation atoms.
class TSenderProbe : public TQELFilterParticipant {
public:
    void DefineObjFilter(TQELObjFilterDefiner& definer) override {
        TQELFilterParticipant::DefineObjFilter(definer);
        definer.Define(this, &TSenderProbe::Seen);
    }
    std::vector<const TQELFilterParticipant*> Senders;

private:
    // Records every reconciliation atom whatever its mode. It only looks on, so the model still
    // gives the answer.
    void Seen(TQELFilterEvent& e, TCZDZModelOpNotifyFilter&) { Senders.push_back(e.Sender); }
};

class ReconciliationHostTest : public BillHostTest {
protected:
    ReconciliationHostTest() {
        TBillFormat f;
        f.StdCode = "01";
        f.BillName = "财政对账表";
        f.ModelID = TCZDZModel::K8ModelID;
        f.ModelClassID = TCZDZModel::K8ClassID;
        f.MasterTableID = tbl_JZZF_CZDZ;
        f.DetialTableID = tbl_JZZF_CZDZSJ;
        f.TableRelation = 1;
        SaveBillFormat(f);
        format = f.RwID;
        Exec("insert into JZZF_CZDZ (RwID, DZBH, DWBH, DWMC, ND, YF, SBZT_DM, SBZT, HZZT_DM) values (10, 'DZ10', '" +
             GUIDToHex32(kSub) + "', '下属分局', '2025', 3, '03', '', '02')");
        senders.RegisterObjFilter();
        // Initialize creates the filter, so the fields can be set only after it. The panel made
        // here is the last in panels, which is where a test finds the view again. Row 10 belongs
        // to the subordinate unit and to March 2025, matching the filter, so a query finds it.
        util.Initialize(&screen);
        util.CreateBill(&Panel(), format);
        util.Filter->OrgGuid = kSub;
        util.Filter->OrgName = "下属分局";
        util.Filter->Year = "2025";
        util.Filter->Month = "3";
    }
    ~ReconciliationHostTest() override {
        // Finalized here because the base destructor unregisters the screen afterwards, and the
        // host was initialized with that screen as its owner.
        util.Finalize();
        senders.UnregisterObjFilter();
    }
    int32_t format = 0;
    TSenderProbe senders;
    TCZDZModelUtil util;
};

TEST_F(ReconciliationHostTest, OperationsGoThroughTheOwnerScreen) {
    ASSERT_NE(util.Filter, nullptr);
    EXPECT_TRUE(util.BillOp(TModelOpType::motQuery));
    ASSERT_EQ(senders.Senders.size(), 1u);
    EXPECT_EQ(senders.Senders[0], &screen);
    auto* model = dynamic_cast<TCZDZModel*>(ViewOn(*panels.back())->Model());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Head("DZBH"), "DZ10");
    // The model keeps the very filter object of the host, not a copy, so it must not be used
    // beyond the host's Finalize.
    EXPECT_EQ(model->LastFilter(), util.Filter.get());
    // Without an owner the atom goes out without a sender.
    TCZDZModelUtil alone;
    // The filter is copied from the first host so that the only difference is the missing owner.
    // The query still reaches the model and succeeds; just the sender is null.
    alone.Initialize(nullptr);
    alone.Filter->Assign(*util.Filter);
    EXPECT_TRUE(alone.BillOp(TModelOpType::motQuery));
    EXPECT_EQ(senders.Senders.back(), nullptr);
}

TEST_F(ReconciliationHostTest, TheOwnBillIsReportedAndTheReportWithdrawn) {
    Exec("insert into JZZF_CZDZ (RwID, DZBH, DWBH, DWMC, ND, YF, SBZT_DM, SBZT, HZZT_DM) values (11, 'DZ11', '" +
         GUIDToHex32(kOwn) + "', '主管局', '2025', 3, '01', '', '02')");
    util.Filter->OrgGuid = kOwn;
    util.Filter->OrgName = "主管局";
    // Marks the filter's unit as the one that enters its own bill; this test reports row 11, whose
    // state starts at 01.
    util.Filter->IsEntryUnit = true;
    ASSERT_TRUE(util.BillOp(TModelOpType::motQuery));
    session.User().ExpectHint("上报成功！");
    EXPECT_TRUE(util.BillOp(TModelOpType::motShB));
    EXPECT_EQ(Stored("select SBZT_DM from JZZF_CZDZ where RwID = 11"), "03");
    // Declining returns false and the report stands. Only the second, confirmed call resets the
    // state from 03 to 01.
    session.User().ExpectAsk("只有接到上级正式通知才需要进行撤消上报，确认要撤消上报吗？", false);
    EXPECT_FALSE(util.BillOp(TModelOpType::motUnSB));
    session.User().ExpectAsk("只有接到上级正式通知才需要进行撤消上报，确认要撤消上报吗？", true);
    EXPECT_TRUE(util.BillOp(TModelOpType::motUnSB));
    session.User().Verify();
    EXPECT_EQ(Stored("select SBZT_DM from JZZF_CZDZ where RwID = 11"), "01");
    // Row 10 has the same year and month and started at 03, so a withdrawal that ignored the unit
    // would have changed it.
    EXPECT_EQ(Stored("select SBZT_DM from JZZF_CZDZ where RwID = 10"), "03");  // the other unit's stays
    for (const auto* sender : senders.Senders) EXPECT_EQ(sender, &screen);
}

// ---- direct payment through the host itself -------------------------------------------------------------

class DirectPaymentHostTest : public BillHostTest {
protected:
    DirectPaymentHostTest() {
        // No tables are passed, so Format takes them from the fake's DefDefTable. The view then
        // creates the fake through its registration, and the fixture keeps a pointer to that
        // instance for setting answers.
        format = Format<TFakeZJZFModel>("01", "直接支付申请书");
        util.Initialize(&screen);
        util.CreateBill(&Panel(), format);
        model = dynamic_cast<TFakeZJZFModel*>(ViewOn(*panels.back())->Model());
    }
    ~DirectPaymentHostTest() override { util.Finalize(); }
    int32_t format = 0;
    TZJZFSQModelUtil util;
    TFakeZJZFModel* model = nullptr;
};

TEST_F(DirectPaymentHostTest, OperationsGoThroughTheHostAndAnswerOpResultAsTheModelLeftIt) {
    ASSERT_NE(model, nullptr);
    util.Filter->ScreenKind = "ZJZFHDBZ";
    // OpResult is carried from one operation to the next. The begin sets true, the save without a
    // unit name sets false, and the print, which the fake ignores, still reports that false. After
    // the name is filled in, save and print both give true.
    EXPECT_TRUE(util.BillOp(TModelOpType::motZJZFBegin));
    EXPECT_TRUE(util.IsShow());
    EXPECT_FALSE(util.BillOp(TModelOpType::motSave));  // no unit name
    EXPECT_FALSE(util.BillOp(TModelOpType::motPrint));  // not set by the model: as the save left it
    util.Filter->OrgName = "下属分局";
    EXPECT_TRUE(util.BillOp(TModelOpType::motSave));
    EXPECT_TRUE(util.BillOp(TModelOpType::motPrint));
    util.Filter->ScreenKind = "ZJZFSQBZ";
    util.BillOp(TModelOpType::motZJZFBegin);
    EXPECT_FALSE(util.IsShow());
    // Begin, save and print, then save, print and begin again make six, the ignored prints
    // included. Unlike the reconciliation host, this one sends the atoms in its own name and not
    // in the screen's.
    EXPECT_EQ(model->Received.size(), 6u);
    for (const auto* sender : model->Senders) EXPECT_EQ(sender, &util);
}

TEST_F(DirectPaymentHostTest, BillStateQueryCopiesTheSevenAnswers) {
    struct Case {
        int32_t EditState;
        bool Reported;
        const char* ReviewState;
        bool OwnLevelBack;
        bool Audited;
        int32_t StateLevel;
        const char* ToSummary;
    };
    // The two rows differ in all seven fields, so an answer left over from the first round would
    // be noticed in the second.
    const Case cases[] = {{1, false, "01", false, false, 999999, ""}, {2, true, "03", true, true, 3, "Y"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.StateLevel);
        model->Answers.EditState = c.EditState;
        model->Answers.Reported = c.Reported;
        model->Answers.ReviewState = c.ReviewState;
        model->Answers.OwnLevelBack = c.OwnLevelBack;
        model->Answers.Audited = c.Audited;
        model->Answers.StateLevel = c.StateLevel;
        model->Answers.ToSummaryFlag = c.ToSummary;
        int32_t editState = -1, stateLevel = -1;
        // Each variable starts with something other than the expected answer, the flags with the
        // opposite value, so a field that is not copied fails its check.
        bool reported = !c.Reported, ownLevelBack = !c.OwnLevelBack, audited = !c.Audited;
        std::string review = "old", summary = "old";
        util.BillStateQuery(editState, reported, review, ownLevelBack, audited, stateLevel, summary);
        EXPECT_EQ(model->Received.back(), TModelOpType::motQueryBillSate);
        EXPECT_EQ(editState, c.EditState);
        EXPECT_EQ(reported, c.Reported);
        EXPECT_EQ(review, c.ReviewState);
        EXPECT_EQ(ownLevelBack, c.OwnLevelBack);
        EXPECT_EQ(audited, c.Audited);
        EXPECT_EQ(stateLevel, c.StateLevel);
        EXPECT_EQ(summary, c.ToSummary);
    }
}

TEST_F(DirectPaymentHostTest, TheFilterLivesFromCustomizeToFinal) {
    TZJZFSQModelUtil fresh;
    EXPECT_EQ(fresh.Filter, nullptr);
    // Without a filter IsShow simply answers false, whereas BillOp throws: it needs the filter to
    // carry the operation. Initialize creates the filter and Finalize drops it, so a host is
    // usable only between the two.
    EXPECT_FALSE(fresh.IsShow());
    EXPECT_THROW(fresh.BillOp(TModelOpType::motQuery), EQELException);
    fresh.Initialize(&screen);
    ASSERT_NE(fresh.Filter, nullptr);
    fresh.Finalize();
    EXPECT_EQ(fresh.Filter, nullptr);
}

}  // namespace

}  // namespace test_bill_hosts
