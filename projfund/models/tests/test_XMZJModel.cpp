// The common project-funds bill model on the estimate tables: the action
// table and its bindings, saving (detail check, the rows' projects, the
// year), the rows' project rule, paste, the confirmed bill, the attachment
// flag, the joined project name and the bill list of the sector edition.

#include <gtest/gtest.h>

#include "K8_Util_XMZJModel.h"
#include "K8_Util_XMZJ_Filter.h"
#include "XMZJFixture.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/datetime.h"
#include "platform/remote/sqlcallinfo.h"

namespace test_XMZJModel {

using namespace projfund_models;
using projfund_jobs::testkit::TXMZJFixture;

// An estimate on the common model: details required, rows with the bill's project.
class TPlanBaseModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TPlanBaseModel, 0x7E5A0101, 9101);
    bool MustCheckDtl() const override { return true; }
};
// The same bill whose rows carry projects of their own.
class TItemProjModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TItemProjModel, 0x7E5A0102, 9102);
    TItemProjModel() { ItemProjects = true; }
};

}  // namespace test_XMZJModel

K8_REGISTER_BILLMODELS(test_XMZJModel::TPlanBaseModel, test_XMZJModel::TItemProjModel);

namespace test_XMZJModel {

// Catches the requests the model broadcasts.
class TRequestCatcher : public platform::TQELFilterParticipant {
public:
    std::vector<projfund_jobs::TXMZJAcsrisData> Acsris;
    std::vector<std::string> ProjInfos;
    TRequestCatcher() { RegisterObjFilter(); }
    ~TRequestCatcher() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        d.Define(this, &TRequestCatcher::OnAcsris);
        d.Define(this, &TRequestCatcher::OnInfos);
    }

private:
    void OnAcsris(platform::TQELFilterEvent& e, projfund_jobs::TXMZJAcsrisFilter& f) {
        if (e.Mode == 1) Acsris.push_back(f.Data);
    }
    void OnInfos(platform::TQELFilterEvent& e, projfund_jobs::TXMZJProjInfosFilter& f) {
        if (e.Mode == 1) ProjInfos.push_back(f.Data.ProjectCode);
    }
};

class XMZJModelTest : public ::testing::Test {
protected:
    template <class T>
    std::unique_ptr<T> Open() {
        auto& format = f.PlanFormat(T::K8ClassID, T::K8ModelID);
        auto m = platform::CreateBillModel(T::K8ClassID, nullptr, &format);
        return std::unique_ptr<T>(static_cast<T*>(m.release()));
    }
    // A new bill of project 01 with detail rows holding (code, name) pairs
    // ("" for a row without project; the ID is the project's).
    template <class T>
    std::unique_ptr<T> NewBill(const std::vector<std::pair<std::string, std::string>>& rows) {
        auto m = Open<T>();
        EXPECT_TRUE(m->AddBill());
        auto& h = m->GetMasterCtrlColumnSets();
        h.FieldByName("ProjectID").SetAsInteger(1);
        h.FieldByName("ProjectCode").SetAsString("01");
        h.FieldByName("ProjectName").SetAsString("主楼工程");
        h.FieldByName("BillDate").SetAsDateTime(platform::EncodeDate(2010, 12, 31));
        h.FieldByName("ZTYear").SetAsInteger(2026);
        auto& d = m->GetDetailCtrlColumnSets();
        for (const auto& [code, name] : rows) {
            EXPECT_TRUE(m->InsertItem(0, -1));
            d.SetIndexSilently(d.RowCount() - 1);
            d.FieldByName("Money").SetAsFloat(10);
            if (code.empty()) continue;
            d.FieldByName("IProjectID").SetAsInteger(code == "02" ? 3 : code == "0105" ? 2 : 1);
            d.FieldByName("IProjectCode").SetAsString(code);
            d.FieldByName("IProjectName").SetAsString(name);
        }
        return m;
    }
    static std::vector<std::string> RowProjects(platform::TBizModel& m) {
        std::vector<std::string> out;
        for (int i = 0; i < m.BillDataObj().DetailCount(); ++i) {
            auto& row = m.BillDataObj().DetailItem(i);
            out.push_back(row.FieldByName("IProjectID").AsString() + " " + row.FieldByName("IProjectCode").AsString() +
                          " " + row.FieldByName("IProjectName").AsString());
        }
        return out;
    }

    TXMZJFixture f;
};

TEST_F(XMZJModelTest, ModelIdentity) {
    auto m = Open<TPlanBaseModel>();
    TXMZJBusinessModel& base = *m;
    EXPECT_EQ(base.TXMZJBusinessModel::ModelId(), 0);
    EXPECT_EQ(base.GetDefaultSvcID(), 0x12580010u);
    EXPECT_EQ(base.TXMZJBusinessModel::ModelDescription(), "项目资金管理－基建业务基本模型");
    EXPECT_EQ(base.DefineConfirmResID(), 0x7000);
    EXPECT_EQ(base.DefineAuditResID(), 0x7200);
    EXPECT_FALSE(base.ItemProjects);
    EXPECT_TRUE(platform::ModelRegistry().Contains(TXMZJBusinessModel::K8ClassID));
}

// The action table in definition order: ID, "-" for the hidden, "|" for a
// separator; the platform's liquidate and print items at their places; a
// bill with lines offers 增行 and 插行 beside 删行.
TEST_F(XMZJModelTest, ActionTableInDefinitionOrder) {
    auto m = Open<TPlanBaseModel>();
    std::string table;
    for (const auto& item : m->ActionItems()) {
        if (item->Style == platform::aisSeparator) table += "| ";
        else table += (item->Visible ? "" : "-") + fmt::format("{:X} ", item->ActionID);
    }
    EXPECT_EQ(table,
              "401 41E 402 403 -200B -2012 -200E -200F 2001 -2010 -2011 -200C -200D -2009 -200A -2003 | 404 -2004 "
              "-2007 41A 405 41C | 40B 40C 40D | 40E 40F 410 411 412 413 | 414 ");
    struct Row { int id; const char* caption; int image; const char* shortcut; };
    const Row rows[] = {{xaVlidtd, "确认", 44, "Ctrl+Q"},     {xaMoneyState, "用款资料查询", 54, "Ctrl+K"},
                        {xaUnAudit, "反审批", 77, "Ctrl+Y"},  {xaSave, "保存", 13, "Ctrl+S"},
                        {platform::baAttachments, "附件", 20, ""}, {platform::baClose, "关闭", 21, "ESC"}};
    for (const Row& r : rows) {
        auto* a = m->FindAction(r.id);
        ASSERT_NE(a, nullptr) << r.caption;
        EXPECT_EQ(a->Caption, r.caption);
        EXPECT_EQ(a->ImageIndex, r.image);
        EXPECT_EQ(a->ShortCut, r.shortcut);
    }
}

// AfterDefineAction sees every item, separators included, and may change it.
class TShowingModel : public TXMZJBusinessModel {
public:
    K8_BILLMODEL(TShowingModel, 0x7E5A0103, 9103);
    int Seen = 0;
    void AfterDefineAction(platform::TActionCollectionItem& item) override {
        ++Seen;
        if (item.ActionID == xaProjInfos) item.Visible = true;
    }
    // The attachments of the bill as the derived models define them.
    void DefineActionData(platform::TActionItemDefiner& definer) override {
        TXMZJBusinessModel::DefineActionData(definer);
        definer.AddItem(xaAcsris, "附件", 20);
    }
};

}  // namespace test_XMZJModel
K8_REGISTER_BILLMODELS(test_XMZJModel::TShowingModel);
namespace test_XMZJModel {

TEST_F(XMZJModelTest, AfterDefineActionPerItem) {
    auto m = Open<TShowingModel>();
    EXPECT_EQ(m->Seen, 33);  // the module's items and separators, not the platform's
    EXPECT_TRUE(m->FindAction(xaProjInfos)->Visible);
}

// The bound handlers in modes 1 and 2: the attachments of a stored bill and
// the funds overview of the bill's project.
TEST_F(XMZJModelTest, AttachmentAndHintHandlers) {
    TRequestCatcher catcher;
    auto m = Open<TShowingModel>();
    ASSERT_TRUE(m->AddBill());
    auto& h = m->GetMasterCtrlColumnSets();
    h.FieldByName("ProjectCode").SetAsString("01");
    m->UpdateActions();
    EXPECT_FALSE(m->FindAction(xaAcsris)->Enabled);  // no row ID yet
    EXPECT_TRUE(m->FindAction(xaProjInfos)->Enabled);
    EXPECT_TRUE(m->ExecuteAction(xaProjInfos));
    EXPECT_EQ(catcher.ProjInfos, std::vector<std::string>{"01"});
    ASSERT_TRUE(m->SaveBill());
    m->UpdateActions();
    ASSERT_TRUE(m->FindAction(xaAcsris)->Enabled);
    EXPECT_TRUE(m->ExecuteAction(xaAcsris));
    ASSERT_EQ(catcher.Acsris.size(), 1u);
    EXPECT_EQ(catcher.Acsris[0].TableID, int32_t(projfund_jobs::tbl_JJ_ProjPlan_H));
    EXPECT_EQ(catcher.Acsris[0].RowID, h.FieldByName("RwID").AsInteger());
    EXPECT_GT(catcher.Acsris[0].RowID, 0);
}

// Saving: every row takes the bill's project while ItemProjects is false;
// the year follows the bill date.
TEST_F(XMZJModelTest, SavingGivesRowsTheBillsProjectAndTheYear) {
    auto m = NewBill<TPlanBaseModel>({{"0105", "地基"}, {"02", "附属工程"}, {"", ""}});
    ASSERT_TRUE(m->SaveBill());
    EXPECT_EQ(RowProjects(*m), (std::vector<std::string>{"1 01 主楼工程", "1 01 主楼工程", "1 01 主楼工程"}));
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("ZTYear").AsInteger(), 2010);
    EXPECT_EQ(f.Count("select count(*) from JJ_ProjPlan_I where IProjectCode = '01'"), 3);
}

TEST_F(XMZJModelTest, EmptyBillThatNeedsDetailsIsRefused) {
    auto m = NewBill<TPlanBaseModel>({});
    f.session.User().ExpectHint(MsgEmptyDetail);
    EXPECT_FALSE(m->SaveBill());
    EXPECT_EQ(m->GetMasterCtrlColumnSets().FieldByName("ZTYear").AsInteger(), 2026);
    EXPECT_EQ(f.Count("select count(*) from JJ_ProjPlan_H"), 0);
    f.session.User().Verify();
}

// The rows' own projects against head project 01, as the user leaves a
// row (the rule runs when another column of the row changes).
TEST_F(XMZJModelTest, RowProjectsAgainstTheHeadsProject) {
    struct Case { const char* code; const char* name; const char* expected; };
    const Case cases[] = {
        {"0105", "地基", "2 0105 地基"},        // below the head's project: kept
        {"02", "附属工程", "1 01 主楼工程"},     // another project: the head's
        {"01", "改名的工程", "1 01 主楼工程"},   // the head's code with another name: the head's name
        {"", "", "1 01 主楼工程"},               // no project: the head's
    };
    for (const Case& c : cases) {
        auto m = NewBill<TItemProjModel>({{c.code, c.name}});
        auto& d = m->GetDetailCtrlColumnSets();
        d.SetIndexSilently(0);
        d.FindColumnSet("Money")->SetValue(platform::Variant(20.0));
        EXPECT_EQ(RowProjects(*m), std::vector<std::string>{c.expected}) << c.code;
        ASSERT_TRUE(m->SaveBill());
        EXPECT_EQ(RowProjects(*m), std::vector<std::string>{c.expected}) << c.code << " saved";
    }
}

// Editing a row's project code does not reset it; the next change of the row does.
TEST_F(XMZJModelTest, EditingTheRowsCodeIsCheckedOnTheNextChange) {
    auto m = NewBill<TItemProjModel>({{"0105", "地基"}});
    auto& d = m->GetDetailCtrlColumnSets();
    d.SetIndexSilently(0);
    d.FieldByName("IProjectID").SetAsInteger(3);
    d.FieldByName("IProjectName").SetAsString("附属工程");
    d.FindColumnSet("IProjectCode")->SetValue(platform::Variant("02"));
    EXPECT_EQ(RowProjects(*m), std::vector<std::string>{"3 02 附属工程"});
    d.FindColumnSet("Money")->SetValue(platform::Variant(5.0));
    EXPECT_EQ(RowProjects(*m), std::vector<std::string>{"1 01 主楼工程"});
}

// A change of the head's project runs the rule over every row.
TEST_F(XMZJModelTest, HeadProjectChangeRunsOverEveryRow) {
    auto m = NewBill<TItemProjModel>({{"0105", "地基"}, {"01", "主楼工程"}});
    auto& h = m->GetMasterCtrlColumnSets();
    h.FieldByName("ProjectID").SetAsInteger(3);
    h.FieldByName("ProjectName").SetAsString("附属工程");
    h.FindColumnSet("ProjectCode")->SetValue(platform::Variant("02"));
    EXPECT_EQ(RowProjects(*m), (std::vector<std::string>{"3 02 附属工程", "3 02 附属工程"}));
}

TEST_F(XMZJModelTest, ConfirmedBillIsNotModifiedNorDeletedAndPastesUnconfirmed) {
    auto m = NewBill<TPlanBaseModel>({{"", ""}});
    auto& h = m->GetMasterCtrlColumnSets();
    EXPECT_TRUE(m->CheckIsCanModify());
    h.FieldByName("ConfirmFlag").SetAsBoolean(true);
    h.FieldByName("Confirmer").SetAsString("张三");
    h.FieldByName("ConfirmDate").SetAsDateTime(platform::EncodeDate(2026, 3, 1));
    EXPECT_FALSE(m->CheckIsCanModify());
    EXPECT_FALSE(m->CheckIsCanDelete());
    ASSERT_TRUE(m->CopyBill());
    auto copy = Open<TPlanBaseModel>();
    ASSERT_TRUE(copy->AddBill());
    ASSERT_TRUE(copy->PasteBill());
    auto& c = copy->GetMasterCtrlColumnSets();
    EXPECT_FALSE(c.FieldByName("ConfirmFlag").AsBoolean());
    EXPECT_EQ(c.FieldByName("Confirmer").AsString(), "");
    EXPECT_TRUE(c.FieldByName("ConfirmDate").IsNull());
    EXPECT_EQ(c.FieldByName("ProjectCode").AsString(), "01");
}

// The attachment flag follows the count and is written only when it changes.
TEST_F(XMZJModelTest, AttachmentFlagFollowsTheCount) {
    auto m = NewBill<TPlanBaseModel>({{"", ""}});
    ASSERT_TRUE(m->SaveBill());
    const auto flag = [&] { return f.Count("select AcrisFlag from JJ_ProjPlan_H"); };
    m->AfterBillAcsris(1);
    EXPECT_EQ(flag(), 1);
    f.session.Context().ExecuteSQL("update JJ_ProjPlan_H set AcrisFlag = 0");
    m->AfterBillAcsris(2);  // the flag stands: nothing is written
    EXPECT_EQ(flag(), 0);
    m->AfterBillAcsris(0);
    EXPECT_EQ(flag(), 0);
    EXPECT_FALSE(m->GetMasterCtrlColumnSets().FieldByName("AcrisFlag").AsBoolean());
}

// The project's name from the top: 0105 under 01; a code with a quote is a
// code like any other (no row, the statement intact).
TEST_F(XMZJModelTest, JoinedProjectName) {
    auto m = Open<TPlanBaseModel>();
    EXPECT_EQ(m->JoinedProjectName("0105"), "主楼工程-地基");
    EXPECT_EQ(m->JoinedProjectName("02"), "附属工程");
    EXPECT_EQ(m->JoinedProjectName("0' or '1'='1"), "");
    EXPECT_GE(f.service.CallCount<platform::TK8SQLRSSmplCallInfo>(), 3);
    ASSERT_TRUE(m->AddBill());
    auto& h = m->GetMasterCtrlColumnSets();
    h.FieldByName("ProjectCode").SetAsString("0105");
    EXPECT_EQ(h.FindColumnSet("ProjectName")->DisplayText(), "主楼工程-地基");
}

// Any notification gives the detail grid and its header cells the colour
// of the grid's parent.
TEST_F(XMZJModelTest, DetailGridTakesItsParentsColour) {
    f.PlanFormat(TPlanBaseModel::K8ClassID, TPlanBaseModel::K8ModelID);
    platform::TPanel host;
    platform::TBillReferenceFilterAtom atom;
    atom.Data.FormatID = f.plan.RwID;
    atom.Data.ModelClassID = TPlanBaseModel::K8ClassID;
    atom.Parent = &host;
    platform::TBillView& view = platform::OpenBillReference(atom, nullptr, &host);
    ASSERT_NE(view.Model(), nullptr);
    auto* model = dynamic_cast<TPlanBaseModel*>(view.Model());
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(model->AddBill());
    ASSERT_TRUE(model->InsertItem(0, -1));
    view.Color = platform::TColor(0x00E0F0);
    platform::TK8GridView& grid = view.Grid();
    ASSERT_EQ(grid.RowCount(), 2);
    ASSERT_EQ(grid.Parent(), &view);
    EXPECT_NE(grid.Color, view.Color);
    view.Model()->Notify(7);
    EXPECT_EQ(grid.Color, 0x00E0F0);
    EXPECT_EQ(grid.Cell(0, 0).Color, 0x00E0F0);
    EXPECT_EQ(grid.Cell(0, 1).Color, 0x00E0F0);
    view.Grid();  // shown again: the colours stay
    EXPECT_EQ(grid.Cell(0, 1).Color, 0x00E0F0);
}

TEST_F(XMZJModelTest, ReplaceStringEscapesBrackets) {
    EXPECT_EQ(TXMZJBusinessModel::ReplaceString("A[1]"), "A[[]1]");
    EXPECT_EQ(TXMZJBusinessModel::ReplaceString("A1"), "A1");
}

TEST_F(XMZJModelTest, ProjectLookupShowsAllCodes) {
    auto m = Open<TPlanBaseModel>();
    ASSERT_TRUE(m->AddBill());
    auto& h = m->GetMasterCtrlColumnSets();
    platform::TBaseDataVisualAtom atom(projfund_jobs::tbl_JC_Project);
    bool accept = true;
    m->CCSBeforeQueryRefData(h.TableID(), *h.FindColumnSet("ProjectCode"), atom, accept);
    EXPECT_EQ(atom.Data.Options & platform::boShowAllCodes, platform::boShowAllCodes);
    platform::TBaseDataVisualAtom other(projfund_jobs::tbl_JC_Project);
    m->CCSBeforeQueryRefData(h.TableID(), *h.FindColumnSet("OrgCode"), other, accept);
    EXPECT_EQ(other.Data.Options, 0u);
}

// The sector edition lists the bills of the login unit and those below it.
TEST(XMZJModelEdition, SectorEditionRestrictsTheBillList) {
    TXMZJFixture f({{projfund_jobs::AppVer_UVJJXM, "1"}});
    auto& format = f.PlanFormat(TPlanBaseModel::K8ClassID, TPlanBaseModel::K8ModelID);
    auto m = platform::CreateBillModel(TPlanBaseModel::K8ClassID, nullptr, &format);
    auto& model = static_cast<TPlanBaseModel&>(*m);
    bool flag = true;
    std::string filter;
    EXPECT_EQ(model.GetBrowseBillFilter("A", flag, filter),
              " (select StdCode From Sys_OrgUnit where RwID = A.OrgID) like '001%' ");
    for (int org : {1, 2, 3, 4}) {
        f.session.Context().ExecuteSQL("insert into JJ_ProjPlan_H (RwID, OrgID, BillTag) values (?, ?, ?)",
                                       {platform::Variant(org), platform::Variant(org), platform::Variant(format.RwID)});
    }
    EXPECT_EQ(model.BrowseBillIDs(), (std::vector<int32_t>{1, 2, 3}));
}

// Edition A fills the organisation of a new bill.
TEST(XMZJModelEdition, EditionAFillsTheOrganisation) {
    TXMZJFixture f({{projfund_jobs::AppVer_XMZJA, "1"}});
    auto& format = f.PlanFormat(TPlanBaseModel::K8ClassID, TPlanBaseModel::K8ModelID);
    auto m = platform::CreateBillModel(TPlanBaseModel::K8ClassID, nullptr, &format);
    auto& model = static_cast<TPlanBaseModel&>(*m);
    ASSERT_TRUE(model.AddBill());
    auto& h = model.GetMasterCtrlColumnSets();
    EXPECT_EQ(h.FieldByName("OrgID").AsInteger(), 1);
    EXPECT_EQ(h.FieldByName("OrgCode").AsString(), "001");
    EXPECT_EQ(h.FieldByName("OrgName").AsString(), "本单位");
}

}  // namespace test_XMZJModel

namespace test_XMZJModel {

// The text ReplaceString makes matches only codes beginning with A[1] on
// the embedded database in SQL type 2.
TEST_F(XMZJModelTest, ReplacedTextFeedsLikeLiterally) {
    f.session.Context().ExecuteSQL("insert into JC_Project (RwID, StdCode, StdName) values "
                                   "(11, 'A[1]', '甲'), (12, 'A[1]05', '乙'), (13, 'A1', '丙'), (14, 'A105', '丁')");
    auto m = Open<TPlanBaseModel>();
    auto rs = m->OpenRecordSet("select StdName from JC_Project where StdCode like '" +
                               TXMZJBusinessModel::ReplaceString("A[1]") + "%' order by RwID");
    std::vector<std::string> names;
    for (rs->First(); !rs->Eof(); rs->Next()) names.push_back(rs->Fields(0).AsString());
    EXPECT_EQ(names, (std::vector<std::string>{"甲", "乙"}));
}

}  // namespace test_XMZJModel
