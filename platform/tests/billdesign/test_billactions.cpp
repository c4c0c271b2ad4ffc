// Actions, formulas with function sets through the event tracer, and the
// refile copy (sink swap, bulk bracket, tracer refresh).

#include <gtest/gtest.h>

#include "billfixture.h"
#include "test_util.h"
#include "platform/billdesign/billcode.h"
#include "platform/billdesign/billformula.h"

namespace test_billactions {

using namespace platform;
using namespace billtest;

namespace {

// The action list of a project-fund bill: liquidate item after 新增, print
// items after 附件, separators, hidden items.
class TActModel : public TAllFunctionBillBusinessModel {
public:
    K8_BILLMODEL(TActModel, 0x7E620101, 9101);
    // Handler calls in the order they happened, each with its mode, so a test can compare the
    // whole sequence.
    std::vector<std::string> Calls;
    void DefineObjFilter(TQELObjFilterDefiner& d) override {
        TAllFunctionBillBusinessModel::DefineObjFilter(d);
        // Mode 1 is the update pass and mode 2 the execution: UpdateActions logs "confirm 1",
        // ExecuteAction "confirm 2". This handler sets Enabled in the update pass alone, by
        // whether a stored bill is loaded.
        BindAction(0x2001, [this](TBizModel&, TQELUIActionInfo& info, int mode) {
            Calls.push_back("confirm " + std::to_string(mode));
            if (mode == 1) info.Enabled = LoadedRowID() > 0;
        });
        BindAction(9232, [this](TBizModel&, TQELUIActionInfo&, int mode) { Calls.push_back("9232 " + std::to_string(mode)); });
        // Bound to the ID the card item is defined with. AfterActionDefined renumbers that item to
        // 9232, so a 9219 entry in Calls would mean the old ID was still being used.
        BindAction(9219, [this](TBizModel&, TQELUIActionInfo&, int mode) { Calls.push_back("9219 " + std::to_string(mode)); });
    }
    // The two Reg calls insert platform items at the point where they are made: a drop-down after
    // 新增, print and preview after 附件. The eleven items and separators added directly thus become
    // fourteen entries.
    void DefineActionData(TActionItemDefiner& d) override {
        d.AddItem(baAdd, "新增", 45, "Ctrl+N");
        d.RegLiquidateActionData(1);
        d.AddItem(baModify, "修改", 42, "Ctrl+E");
        d.AddItem(baDelete, "删除", 33, "Ctrl+D");
        // The trailing false hides the item without leaving it out; FindAction still returns it,
        // with Visible off.
        d.AddItem(0x200B, "投资", 48, "Ctrl+N", false);
        d.AddItem(0x2001, "确认", 44, "Ctrl+Q");
        d.AddItem(9219, "卡片", 48, "Ctrl+K");
        d.AddSeparator();
        d.AddItem(baSave, "保存", 13, "Ctrl+S");
        d.AddItem(baAttachments, "附件", 20);
        d.RegPrintActionData(2);
        d.AddSeparator();
        d.AddItem(baDeleteRow, "删行", 61);
    }
    // The card action takes another ID so that the base's handler is not bound to it.
    void AfterActionDefined(TActionCollectionItem& item) override {
        // The item is still open to change here, and the new ID is the one FindAction and
        // ExecuteAction go by afterwards.
        if (item.ActionID == 9219) item.ActionID = 9232;
        if (item.ActionID == baDeleteRow) item.ShortCut.clear();
    }
};

// 合计 function set of a bill.
class THeJiFunctions : public TFunctions {
public:
    // The declaration text gives the name and parameter by which a stored formula calls the
    // function; the lambda receives the model being calculated, so the set itself keeps no state.
    void InitFunctions() override {
        AddFunction("function CZDZ_GetHeJiValue(ASJLX:String): Double",
                    [](TBizModel& m, const std::vector<Variant>& args, Variant& result) {
                        double sum = 0;
                        auto& d = m.GetDetailCtrlColumnSets();
                        // Rows are read by index from the bill data, so the loop does not have to
                        // move the detail set's current row. With rows a 40, b 500 and a 20 the
                        // argument 'a' gives 60; a kind without rows gives 0.
                        for (int i = 0; i < d.RowCount(); ++i) {
                            auto& row = m.BillDataObj().DetailItem(i);
                            if (row.FieldByName("Kind").AsString() == args.at(0).AsString())
                                sum += row.FieldByName("Amount").AsFloat();
                        }
                        result = Variant(sum);
                    });
    }
};

// Registers its function set through the tracer (when offered).
class TFormulaModel : public TBizVTBillModel {
public:
    K8_BILLMODEL(TFormulaModel, 0x7E620102, 9102);
    TFormulaModel() {
        // Style 0 registers the function set and style 1 releases it, so the two must stay paired
        // for the same model. Ownership of the set passes to the registry with the unique_ptr.
        EventTracer().RegisterNotify([this](int style, TBizEventTracer& tracer) {
            // The registry is optional: when the tracer offers none, the pointer is null and the
            // model goes on without functions.
            IBillFunctionRegistry* reg = tracer.FunctionRegistry();
            if (!reg) return;
            if (style == 0) reg->RegisterFunctions(*this, std::make_unique<THeJiFunctions>());
            else if (style == 1) reg->ReleaseFunctions(*this);
        });
    }
};

}  // namespace

// The tests create these models by K8ClassID, so the classes have to be registered before any test
// runs.
K8_REGISTER_BILLMODELS(TActModel, TFormulaModel);

namespace {

// GoogleTest builds a new object for each test, so bills, formulas and code numbers from one test
// do not reach the next.
class BillActionTest : public ::testing::Test, public BillFixture {};

TEST_F(BillActionTest, ItemsComeInOrderWithPlatformItemsAtTheirPlaces) {
    auto m = CreateBillModel(TActModel::K8ClassID, nullptr, &format);
    std::vector<std::pair<int, int>> got;  // id, style
    for (const auto& a : m->ActionItems()) got.emplace_back(a->ActionID, a->Style);
    // Separators carry ID 0, and the card item shows up as 9232, its number after
    // AfterActionDefined.
    const std::vector<std::pair<int, int>> expected = {
        {baAdd, aisButton},   {baLiquidate, aisDropDown}, {baModify, aisButton}, {baDelete, aisButton},
        {0x200B, aisButton},  {0x2001, aisButton},        {9232, aisButton},     {0, aisSeparator},
        {baSave, aisButton},  {baAttachments, aisButton}, {baPrint, aisButton},  {baPreview, aisButton},
        {0, aisSeparator},    {baDeleteRow, aisButton}};
    EXPECT_EQ(got, expected);
    // Hidden items stay defined; the adjustment ran per item.
    ASSERT_NE(m->FindAction(0x200B), nullptr);
    EXPECT_FALSE(m->FindAction(0x200B)->Visible);
    EXPECT_EQ(m->FindAction(baDeleteRow)->ShortCut, "");
    EXPECT_EQ(m->FindAction(baAdd)->ShortCut, "Ctrl+N");
}

TEST_F(BillActionTest, UpdateAndExecuteReachTheHandlerOfTheCurrentID) {
    auto m = CreateBillModel(TActModel::K8ClassID, nullptr, &format);
    auto& am = static_cast<TActModel&>(*m);
    am.UpdateActions();
    EXPECT_FALSE(am.FindAction(0x2001)->Enabled);  // nothing loaded
    EXPECT_TRUE(am.FindAction(baAdd)->Enabled);     // the designer's rule
    EXPECT_FALSE(am.FindAction(baSave)->Enabled);
    EXPECT_FALSE(am.ExecuteAction(0x2001));          // disabled: nothing runs
    const int32_t id = StoreBill("X", {});
    ASSERT_TRUE(am.Load(id));
    // Drops what the first update pass logged, so the list below holds one update pass followed by
    // two executions.
    am.Calls.clear();
    am.UpdateActions();
    EXPECT_TRUE(am.FindAction(0x2001)->Enabled);
    EXPECT_TRUE(am.ExecuteAction(0x2001));
    EXPECT_TRUE(am.ExecuteAction(9232));
    EXPECT_FALSE(am.ExecuteAction(9219));  // no item carries the old ID any more
    const std::vector<std::string> expected = {"confirm 1", "9232 1", "confirm 2", "9232 2"};
    EXPECT_EQ(am.Calls, expected);
    // Standard actions without a bound handler run the designer's operations.
    EXPECT_TRUE(am.ExecuteAction(baModify));
    EXPECT_EQ(am.GetState(), bmsEditing);
    // Needed before saving: the earlier pass left baSave disabled, and a disabled action does not
    // run.
    am.UpdateActions();
    EXPECT_TRUE(am.FindAction(baSave)->Enabled);
    EXPECT_TRUE(am.ExecuteAction(baSave));
    EXPECT_EQ(am.GetState(), bmsBrowsing);
}

TEST_F(BillActionTest, TracerRegistersFunctionsCallableFromAFormatFormula) {
    // 0x8 is a trigger mask tested against the number given to ExecuteFormular: 10 (8 + 2), 42 (32
    // + 8 + 2) and 12 (8 + 4) contain it, 2 does not. The value after it is 0 for a formula that
    // writes the named column and 1 for a check, whose text is the message shown when it fails.
    TBillFormula value{0, format.RwID, tblHead, 0x8, 0, "Total", "CZDZ_GetHeJiValue('a') + 1"};
    TBillFormula check{0, format.RwID, tblHead, 0x8, 1, "合计不能超过100", "CZDZ_GetHeJiValue('a') <= 100"};
    SaveBillFormula(value);
    SaveBillFormula(check);
    auto m = CreateBillModel(TFormulaModel::K8ClassID, nullptr, &format);
    ASSERT_EQ(m->FunctionSets().size(), 1u);
    EXPECT_EQ(m->FunctionSets()[0]->Declarations(),
              std::vector<std::string>{"function CZDZ_GetHeJiValue(ASJLX:String): Double"});
    TSilentBizDialog sink;  // collects the messages as the import log does
    m->SetMsgLog(&sink);
    ASSERT_TRUE(m->Add());
    m->InsertItem(0, -1, 3);
    // The b row must stay out of the sum: 40 + 20 = 60, and the formula adds 1 to reach 61. With
    // 500 counted in, the check against 100 would fail too.
    const struct { const char* kind; double amount; } rows[] = {{"a", 40}, {"b", 500}, {"a", 20}};
    for (int i = 0; i < 3; ++i) {
        m->GetDetailCtrlColumnSets().LocateIndex(i);
        m->GetDetailCtrlColumnSets().FieldByName("Kind").SetAsString(rows[i].kind);
        m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(rows[i].amount);
    }
    EXPECT_TRUE(ExecuteFormular(*m, tblHead, 10, 0));  // 10 has bit 3
    EXPECT_DOUBLE_EQ(m->GetMasterCtrlColumnSets().FieldByName("Total").AsFloat(), 61);
    EXPECT_TRUE(ExecuteFormular(*m, tblHead, 42, 1));
    EXPECT_TRUE(sink.Messages.empty());
    EXPECT_TRUE(ExecuteFormular(*m, tblHead, 2, 1));  // trigger set not met: nothing runs
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    // Brings the a rows to 90 + 20 = 110, over the limit, so the check answers false and its text
    // reaches the sink.
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(90);
    EXPECT_FALSE(ExecuteFormular(*m, tblHead, 12, 1));
    ASSERT_EQ(sink.Messages.size(), 1u);
    EXPECT_EQ(sink.Text(), "合计不能超过100");
    // Release (tracer event 1) takes the set away.
    m->Finalize();
    EXPECT_TRUE(m->FunctionSets().empty());
}

TEST_F(BillActionTest, WithoutTheRegistryInterfaceNoFunctionIsRegistered) {
    // Created and initialised in separate steps because the flag has to be off before Initialize,
    // when the model would otherwise register its functions.
    auto m = ModelRegistry().TryCreateAs<TBizModel>(TFormulaModel::K8ClassID);
    m->EventTracer().OffersFunctionRegistry = false;
    m->Initialize(nullptr, &format);
    EXPECT_TRUE(m->FunctionSets().empty());
    TBillFormula f{0, format.RwID, tblHead, 0x8, 0, "Total", "CZDZ_GetHeJiValue('a')"};
    SaveBillFormula(f);
    ASSERT_TRUE(m->Add());
    // Trigger 8 meets the mask, so the formula does run, and it fails on the unregistered function
    // instead of being passed over.
    EXPECT_THROW(ExecuteFormular(*m, tblHead, 8, 0), EQELException);
}

// A stored formula the evaluator refuses raises the platform's message
// exception and writes nothing; the head's columns and the set's
// functions are reached by name.
TEST_F(BillActionTest, AStoredFormulaIsEvaluatedByTheExpressionParser) {
    TBillFormula f{0, format.RwID, tblHead, 0x8, 0, "Total", ""};
    auto m = CreateBillModel(TFormulaModel::K8ClassID, nullptr, &format);
    ASSERT_TRUE(m->Add());
    m->InsertItem(0, -1, 1);
    m->GetDetailCtrlColumnSets().LocateIndex(0);
    m->GetDetailCtrlColumnSets().FieldByName("Kind").SetAsString("a");
    m->GetDetailCtrlColumnSets().FieldByName("Amount").SetAsFloat(40);
    m->GetMasterCtrlColumnSets().FieldByName("SQDBH").SetAsString("S-1");
    // The cases share one model and Total carries over, so their order matters: 40 * 2 + 0 = 80,
    // then a true condition counts as 1 and 1 + 80 = 81. The third, 1e20 / 1e19 = 10, has a
    // literal too large for a 64-bit integer. The refused cases must then leave that 10 in place.
    const struct {
        std::string Expression;
        double Total;        // written when no error is expected
        const char* Error;   // part of the message
    } cases[] = {
        {"CZDZ_GetHeJiValue('a') * 2 + 单据.Field.Total", 80, nullptr},  // Total is still empty: 0
        {"(SQDBH = 'S-1' and Amount > 39) + Total", 81, nullptr},
        {"99999999999999999999 / 1e19", 10, nullptr},
        {std::string(5000, '(') + "1" + std::string(5000, ')'), 0, "嵌套层次过深"},
        {"1.2.3", 0, "数字格式不正确"},
        {"Nope + 1", 0, "未知的名称“Nope”"},
        {"单据.Details.Amount", 0, "未知的名称"},
        {"CZDZ_GetHeJiValue('a', 2)", 0, "参数过多"},
    };
    for (const auto& c : cases) {
        // Cut short because the nested case is 10001 characters long.
        SCOPED_TRACE(c.Expression.substr(0, 40));
        f.Expression = c.Expression;
        SaveBillFormula(f);
        const double before = m->GetMasterCtrlColumnSets().FieldByName("Total").AsFloat();
        if (c.Error) {
            const std::string error = platform::testing::ErrorOf([&] { ExecuteFormular(*m, tblHead, 8, 0); });
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
            EXPECT_DOUBLE_EQ(m->GetMasterCtrlColumnSets().FieldByName("Total").AsFloat(), before);
        } else {
            EXPECT_TRUE(ExecuteFormular(*m, tblHead, 8, 0));
            EXPECT_DOUBLE_EQ(m->GetMasterCtrlColumnSets().FieldByName("Total").AsFloat(), c.Total);
        }
    }
}

// The refile copy of a rejected bill, as the asset bills do it.
bool Refile(TAbstractBillBusinessModel& m, bool failInside, uint32_t& kindsInside) {
    // Declared before scope, which is given its address: destruction runs in reverse, so the model
    // has its own sink back before nullLog goes.
    TNullBillLog nullLog;
    TBizModel::TMsgLogScope scope(m, &nullLog);
    // Copied before AddBill, which starts a new bill in the same model.
    auto clone = m.BillDataObj().CloneHead();
    // With the IDs at zero the copy counts as unstored, so saving it adds new rows beside the
    // original ones; MstrID is cleared too, or the details would still point at the old head.
    clone->FieldByName("RwID").SetAsInteger(0);
    for (int i = 0; i < clone->Count(); ++i) {
        clone->ItemAs<TK8CacheItem>(i).FieldByName("RwID").SetAsInteger(0);
        clone->ItemAs<TK8CacheItem>(i).FieldByName("MstrID").SetAsInteger(0);
    }
    m.BeginUpdate(1);
    try {
        if (!m.AddBill()) throw EQELException("新增失败");
        // Read while the bracket is open; the caller expects 2, the bit of the kind 1 given to
        // BeginUpdate.
        kindsInside = m.UpdateKinds();
        m.AssignBillData(*clone);
        if (auto* r = m.EventTracer().TracerRefresh()) r->RefreshTracer();
        // Fails after the refresh, which is why the failed run still raises RefreshCount to 2.
        if (failInside) throw EQELException("公式计算失败");
        m.SetState(bmsNew);
    } catch (...) {
        // Closes the bracket before the exception goes on. The normal path has its own EndUpdate
        // after the try block, so either way one BeginUpdate meets one EndUpdate.
        m.EndUpdate();
        throw;
    }
    m.EndUpdate();
    return true;
}

class TRefileModel : public TBillBusinessModel {
public:
    K8_BILLMODEL(TRefileModel, 0x7E620103, 9103);
};

}  // namespace

K8_REGISTER_BILLMODELS(TRefileModel);

namespace {

TEST_F(BillActionTest, RefileSwapsTheSinkAndCopiesInsideABulkBracket) {
    const int32_t id = StoreBill("RF", {{"RF", 2026, 1, "a", 5}, {"RF", 2026, 2, "b", 6}});
    auto m = CreateBillModel(TRefileModel::K8ClassID, nullptr, &format);
    auto& bm = static_cast<TRefileModel&>(*m);
    TSilentBizDialog own;
    bm.SetMsgLog(&own);
    ASSERT_TRUE(bm.FindBill(id));
    uint32_t kinds = 0;
    ASSERT_TRUE(Refile(bm, false, kinds));
    EXPECT_EQ(kinds, 1u << 1);  // kind 1 open around the copy
    EXPECT_FALSE(bm.Updating());
    EXPECT_EQ(bm.GetMsgLog(), &own);
    EXPECT_EQ(bm.EventTracer().RefreshCount(), 1);
    EXPECT_EQ(bm.GetDetailCtrlColumnSets().RowCount(), 2);
    EXPECT_EQ(bm.GetMasterCtrlColumnSets().FieldByName("SQDBH").AsString(), "RF");
    EXPECT_EQ(bm.LoadedRowID(), 0);
    ASSERT_TRUE(bm.SaveBill(nullptr));
    // Two rows from StoreBill plus two from the saved copy.
    EXPECT_EQ(Count("select count(*) from BD_Item"), 4);
    // An exception inside the copy still puts the sink back and closes the bracket.
    EXPECT_THROW(Refile(bm, true, kinds), EQELException);
    EXPECT_EQ(bm.GetMsgLog(), &own);
    EXPECT_FALSE(bm.Updating());
    EXPECT_EQ(bm.EventTracer().RefreshCount(), 2);
}

}  // namespace

namespace {

TEST_F(BillActionTest, CodeRuleJobReservesNumbersPerTypeOrganisationAndYear) {
    // Sends one request with count builders of the same type and year, and returns the codes they
    // build. The builders are added to the job, so the pointers are used before request goes out
    // of scope.
    auto read = [](int32_t type, int32_t org, int32_t year, int count) {
        IQELRequest request(BillStoreServiceID);
        auto& job = request.Add<TBillCodeRuleReadJob>(bcmReadRule);
        job.Data.OrgID = org;
        std::vector<TBillCodeBuilder*> builders;
        for (int i = 0; i < count; ++i) {
            auto& b = job.Add<TBillCodeBuilder>();
            b.Data.BillType = type;
            b.Data.Year = year;
            b.Data.Prefix = "P";
            builders.push_back(&b);
        }
        request.Execute();
        std::vector<std::string> codes;
        for (auto* b : builders) codes.push_back(b->BuildCode());
        return codes;
    };
    // Two builders in one request get consecutive numbers, and the next request goes on at 3
    // although no bill was saved: reading the rule already reserves the number.
    EXPECT_EQ(read(176, 1, 2026, 2), (std::vector<std::string>{"P0001", "P0002"}));
    EXPECT_EQ(read(176, 1, 2026, 1), std::vector<std::string>{"P0003"});
    EXPECT_EQ(read(176, 2, 2026, 1), std::vector<std::string>{"P0001"});  // another organisation
    EXPECT_EQ(read(176, 1, 2027, 1), std::vector<std::string>{"P0001"});  // another year
    EXPECT_EQ(read(177, 1, 2026, 1), std::vector<std::string>{"P0001"});  // another type
    TBillCodeBuilder unread;
    // Without a number from the service there is nothing to build from, so the builder throws
    // instead of giving a code.
    EXPECT_THROW(unread.BuildCode(), EQELException);
    unread.Data.NextNo = 123456;
    EXPECT_EQ(unread.BuildCode(), "123456");  // longer than the sequence part: never cut
}

TEST_F(BillActionTest, BuildBillCodeWritesTheNextCodeIntoTheHead) {
    auto m = CreateBillModel(TRefileModel::K8ClassID, nullptr, &format);
    auto& bm = static_cast<TRefileModel&>(*m);
    ASSERT_TRUE(bm.AddBill());
    // The code is 01, then 202603, then 0001. A second call takes the next number even though the
    // first code was never saved, so calling this twice leaves a gap.
    EXPECT_EQ(bm.BuildBillCode(), "012026030001");  // format 01, login 2026-03, first number
    EXPECT_EQ(bm.GetMasterCtrlColumnSets().FieldByName("BillCode").AsString(), "012026030001");
    EXPECT_EQ(bm.BuildBillCode(), "012026030002");
}

}  // namespace

}  // namespace test_billactions
