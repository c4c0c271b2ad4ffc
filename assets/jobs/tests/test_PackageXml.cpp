// The package XML of the data-exchange service: the writer's output for a
// fixture task against a golden file, the reader rebuilding it, the kinds'
// particular rules both ways, and files that are no package XML.

#include <gtest/gtest.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <sstream>

#include "K8_DEC.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_DEC_CIXmlBuilder.h"
#include "PackageTestKit.h"
#include "platform/core/text.h"

namespace test_PackageXml {

using namespace assets_jobs;
using namespace assets_jobs::testkit;

namespace {

constexpr int32_t kBillType = 9001;        // bill format with master and detail tables
constexpr int32_t kMasterOnlyType = 9002;  // bill format without a detail table

// Each test runs against its own in-memory database holding just the two bill formats, so nothing
// carries over between tests. Written and parsed documents are members because a pugi::xml_node is
// only a handle into its document: the nodes that Write and Parse return are valid until the next
// call of the same helper.
class PackageXmlTest : public ::testing::Test {
protected:
    // The connection is built on the database and the service on the connection. Members are
    // initialised in the order they are declared, not in the order of this list, so the three
    // declarations below must keep their order.
    PackageXmlTest() : db_(TSqlDatabase::Open(":memory:")), conn_(db_), service_(conn_) {
        // Bill format 9001 names both a master and a detail table. An approval with this BillType
        // therefore yields a bill package with rows in both tables.
        db_->Execute("insert into jc_billformat (RwID, MasterTableID, DetialTableID) values (?, ?, ?)",
                     {kBillType, int32_t(tbl_TestHead), int32_t(tbl_TestItem)});
        // A detail table ID of 0 means that format 9002 has none. The approval test for that
        // format relies on it to get a detail cache without a table label.
        db_->Execute("insert into jc_billformat (RwID, MasterTableID, DetialTableID) values (?, ?, 0)",
                     {kMasterOnlyType, int32_t(tbl_TestHead)});
    }

    // The package written into the root element of a new document.
    pugi::xml_node Write(TQELDataPackage& package) {
        // The reset destroys the tree of the previous Write, so nodes kept from it must not be
        // used afterwards. Tests that write twice assign their root again for this reason.
        doc_.reset();
        pugi::xml_node root = doc_.append_child(PackageXmlRoot);
        TK8DECCIXmlWriter().DoWrite(&service_, &package, root);
        return root;
    }

    // Returns null when the reader recognises no package, because DoRead leaves the pointer it was
    // given as it was and here it starts out empty.
    std::unique_ptr<TQELDataPackage> Read(pugi::xml_node node) {
        std::unique_ptr<TQELDataPackage> package;
        TK8DECCIXmlReader().DoRead(&service_, node, package);
        return package;
    }

    template <class T>
    std::unique_ptr<T> ReadAs(pugi::xml_node node) {
        // The cast is checked before ownership moves. If the package is of another kind, the local
        // pointer still owns and destroys it and the caller gets null; otherwise it is released
        // and wrapped again under the wanted type, so there is one owner at a time.
        auto package = Read(node);
        auto* typed = dynamic_cast<T*>(package.get());
        if (!typed) return nullptr;
        package.release();
        return std::unique_ptr<T>(typed);
    }

    // Parses a hand-written fragment; answers its document element.
    pugi::xml_node Parse(const std::string& xml) {
        // Hand-written XML goes into a document of its own, so parsing a fragment does not
        // invalidate nodes that came from Write.
        parsed_.reset();
        // EXPECT is used because gtest's ASSERT macros need a function returning void. A fragment
        // with a syntax error is reported with its text, and the test then goes on with whatever
        // the document holds.
        EXPECT_TRUE(parsed_.load_string(xml.c_str())) << xml;
        return parsed_.document_element();
    }

    // Keep the order of database, connection and service: construction follows it, and destruction
    // runs in reverse, so the service goes first and the database last.
    std::shared_ptr<TSqlDatabase> db_;
    TSqlConnection conn_;
    TK8DBService service_;
    pugi::xml_document doc_;
    pugi::xml_document parsed_;
};

// The document as text, one element a line, the common blocks' GUIDs (new on
// every write) replaced by "*".
std::string NormalizedText(const pugi::xml_document& doc) {
    // Traversal visits every node of the tree; returning true keeps it going. The guid to blank is
    // recognised by an executeFlags element right after it. Other guid elements keep their value
    // and so stay part of the comparison.
    struct Walker : pugi::xml_tree_walker {
        bool for_each(pugi::xml_node& node) override {
            if (std::string_view(node.name()) == "guid" &&
                std::string_view(node.next_sibling().name()) == "executeFlags")
                node.text().set("*");
            return true;
        }
    } walker;
    // The walker changes nodes, and the document passed in is const, so the work is done on a deep
    // copy.
    pugi::xml_document copy;
    copy.reset(doc);
    copy.traverse(walker);
    std::ostringstream out;
    // Indentation, tab and encoding are fixed here because the result is compared byte for byte
    // with the golden file. The tree from Write has no declaration node, so pugixml puts its
    // default declaration on top.
    copy.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    return out.str();
}

// The writer test compares with this file, and can also rewrite it, while the reader test loads
// it. A regenerated file therefore changes what both tests check.
std::filesystem::path GoldenFile() {
    return std::filesystem::path(K8_TESTS_DIR) / "data" / "package_task.xml";
}

// Rows are addressed by their position in the collection, so checks through this helper fix the
// order of the rows as well as their text.
std::string FieldText(TQELCollection& rows, int index, const char* column) {
    return rows.ItemAs<TK8CacheItem>(index).FieldByName(column).AsString();
}

// ---- the fixture: a report task with an approval, a table, base-data,
// approval-parameter and base-data group package.
std::unique_ptr<TK8DataPackage> FixtureTask() {
    // GUIDs, dates and texts are constants, so two calls build equal tasks. The golden comparison,
    // the reader test and the streaming test, which builds two of them, depend on that; a value
    // from the clock or a random source would break them.
    auto task = std::make_unique<TK8DataPackage>();
    task->SetGUID(FixedGUID(0x10));
    task->SetCaption("资产数据上报");
    task->SetDescription("上报本单位资产");
    // Stage 2 together with state 1 is chosen for the reader: a state other than 0 moves the stage
    // on, so this task reads back at stage 3.
    task->ResteStage(2);
    task->SetStageState(1);
    task->SetMode(1);
    task->Data.Version = 1;
    // Filled by position, like the other braced records in this function. Reordering the fields of
    // the record would change what is set here without a compile error.
    task->Data.CycleInfo = {1, 0, 2, 3, 4, 5};
    task->Data.IsCycleTask = true;
    task->Data.OrgUnitMode = true;
    task->Data.UsefulLife = EncodeDate(2027, 6, 30);
    TQELCollection own;
    task->AssignSourOrgCacheItem(&AddOrgRow(own, 5, "001", "本单位"));
    task->OrgList.AddOrg(0, "", "001001");
    task->OrgList.AddOrg(0, "", "001002");

    // The approval of two bills of bill type 9001.
    auto& audit = task->Add<TK8AuditDataPackage>();
    // The writer finds the tables for the approval's bills through this type's row in
    // jc_billformat, which the test class's constructor inserts.
    audit.Data.BillType = kBillType;
    audit.Data.BillGUIDs = {FixedGUID(1), FixedGUID(2)};
    // Unlike for the task, no stage state is set here, and the reader test expects the approval to
    // come back at stage 3 unchanged.
    audit.ResteStage(3);
    auto& item = audit.Items.Add<TK8AuditDataItem>();
    // Head A1 gets two steps and A2 one. The uneven numbers show whether the reader has hung the
    // steps under the right head.
    for (const auto& [ident, steps] : {std::pair{"A1", 2}, std::pair{"A2", 1}}) {
        TK8CacheItem& head = AddRow(item.AuditRows, tbl_GD_BillAudit_H);
        head.FieldByName("Ident").SetAsString(ident);
        // The second character of the ident picks the bill: A1 belongs to FixedGUID(1) and A2 to
        // FixedGUID(2), the same two GUIDs that BillGUIDs lists.
        head.FieldByName("BillGUID").SetAsGUID(FixedGUID(ident[1] == '1' ? 1 : 2));
        head.FieldByName("AuditState").SetAsInteger(1);
        for (int s = 1; s <= steps; ++s) {
            TK8CacheItem& step = AddRow(head, tbl_GD_BillAudit_I);
            // The step repeats the ident of its head. Nesting is lost when rows are written flat,
            // and this value is what lets the reader put the step back under its head.
            step.FieldByName("MstrIdent").SetAsString(ident);
            step.FieldByName("AuditUserName").SetAsString("审批人" + std::to_string(s));
            // The step number serves as the day, which makes the steps distinguishable: the second
            // step of A1 is dated 2026-04-02 09:00, the value that the reader test looks for.
            step.FieldByName("AuditDate").SetAsDateTime(EncodeDateTime(2026, 4, s, 9, 0, 0, 0));
        }
    }
    // Bill 1 has details 11 and 12, and bill 2 has detail 21. The number after the detail's own ID
    // names its master, just as MstrIdent does for the steps, so it must match the row it is added
    // under.
    TK8CacheItem& m1 = AddHead(item.BillRows, 1, "ZC-1");
    AddDetail(m1, 11, 1, "明细11");
    AddDetail(m1, 12, 1, "明细12");
    AddDetail(AddHead(item.BillRows, 2, "ZC-2"), 21, 2, "明细21");
    // What the platform's handling put in: the units, and a bill package.
    auto& orgs = audit.Add<TOrgUnitDataPackage>();
    // The inner call returns unit 6, and unit 7 is added beneath it; unit 8 stands beside 6. So
    // there are three units but two top rows, which is the count expected after reading.
    AddOrgRow(AddOrgRow(orgs.OrgRows, 6, "001001", "下级一"), 7, "001001001", "下级一一");
    AddOrgRow(orgs.OrgRows, 8, "001002", "下级二");
    auto& bill = audit.Add<TBillDsgnPackage>();
    bill.Data = {1, kBillType, true, false, 2};
    bill.MasterTable.Label.SetLabel(&TableLabelByID(tbl_TestHead));
    AddHead(bill.MasterTable.Rows, 3, "ZC-3");
    // The brief carries version 2 for the GUID of the bill ZC-3 above. The reader test looks it up
    // by that GUID, so the two must agree.
    bill.MasterTable.AddRecordBrief(FixedGUID(3), 2);
    bill.MasterTable.DeletedGUIDs = {FixedGUID(4)};
    TBaseDataList& list = bill.BaseDataLists.Add();
    list.TableID = 0x7E402;
    // The last argument names the parent by its code. Entry 11 finds "01" in the list and gets a
    // parent link after reading, while entry 12 names "02", which is absent, and stays without
    // one.
    list.AddItem(10, "01");
    list.AddItem(11, "0101", "01");
    list.AddItem(12, "0201", "02");  // its parent is not in the list

    // A balance table with three of its columns.
    auto& table = task->Add<TTableDataPackage>();
    TTableWithData& t = table.AddTableItem(TableLabelByID(0x7E402));
    // The braces select columns by index, here 0 and 2. The package thus carries RwID and StdName
    // but not StdCode, and after reading StdCode is null although the row built below has "01" in
    // it.
    t.TableLabel.SetLabel(TableLabelByID(0x7E402), {0, 2});
    AddCode(t.Rows, 0x7E402, 1, "01", "现金");

    // Base data with its detail table and header row.
    auto& baseData = task->Add<TBaseDataPackage>();
    baseData.Data = {0x7E403, int32_t(tbl_TestItem)};
    AddCode(baseData.MainRows, 0x7E403, 1, "01", "业务");
    AddDetail(baseData.SecondRows, 5, 1, "细目");
    TQELCollection head;
    // The header row is built in a collection of its own, as it belongs to neither the main nor
    // the second rows.
    baseData.SetHeaderRow(AddCode(head, tbl_BaseDataHead, 1, "H", "表头"));

    // Approval parameters: a flow sort and a flow.
    auto& param = task->Add<TK8AuditParamPacking>();
    // Sort rows and flow rows are filled but FlowTradeRows is left empty, so the golden file also
    // covers a table of the package that has no rows.
    AddCode(param.FlowSortRows, 0x7E402, 1, "01", "资产审批");
    AddCode(param.FlowRows, 0x7E404, 2, "0101", "一级审批");

    // A package without content of its own, which shows that its kind alone is enough for it to be
    // written and rebuilt.
    task->Add<TBaseDataGroupPackage>();
    return task;
}

}  // namespace

// ---- the golden file ----------------------------------------------------------------------

TEST_F(PackageXmlTest, WriterOutputMatchesTheGoldenFile) {
    auto task = FixtureTask();
    Write(*task);
    const std::string text = NormalizedText(doc_);
    // With this variable set, whatever its value, the golden file is overwritten first and the
    // comparison below then matches by itself. Such a run proves nothing about the writer: look
    // through the changed file before keeping it.
    if (std::getenv("K8_UPDATE_GOLDEN")) WriteBytes(GoldenFile().string(), text);
    ASSERT_TRUE(std::filesystem::exists(GoldenFile())) << GoldenFile();
    EXPECT_EQ(text, ReadBytes(GoldenFile().string()));
}

// Reads the stored file and not a fresh write, so that the reader keeps understanding the layout
// on record. The expected values come from FixtureTask, partly repeated here as literals and
// partly taken from a second fixture.
TEST_F(PackageXmlTest, ReaderRebuildsTheTaskFromTheGoldenFile) {
    pugi::xml_document golden;
    LoadExchangeXml(golden, ReadBytes(GoldenFile().string()), GoldenFile().string());
    auto task = ReadAs<TK8DataPackage>(golden.document_element());
    // An ASSERT, because everything below dereferences the task; the same holds for the count
    // checks that stand before indexed access.
    ASSERT_NE(task, nullptr);
    const auto original = FixtureTask();

    // The task itself.
    EXPECT_EQ(task->GetGUID(), FixedGUID(0x10));
    EXPECT_EQ(task->GetCaption(), "资产数据上报");
    EXPECT_EQ(task->GetDescription(), "上报本单位资产");
    EXPECT_EQ(task->GetStage(), 3);  // stage 2 was handled (state 1): the next stage
    EXPECT_EQ(task->GetMode(), 1);
    EXPECT_TRUE(RecordEquals(task->Data.CycleInfo, original->Data.CycleInfo));
    EXPECT_EQ(task->Data.Version, 1);
    EXPECT_TRUE(task->Data.IsCycleTask);
    EXPECT_TRUE(task->Data.OrgUnitMode);
    EXPECT_FALSE(task->Data.IsSharedToOffspring);
    EXPECT_EQ(task->Data.UsefulLife, EncodeDate(2027, 6, 30));
    EXPECT_EQ(task->Data.SourOrg.OrgID, 5);  // report up: the task's own unit
    EXPECT_EQ(task->Data.SourOrg.OrgCode, "001");
    ASSERT_EQ(task->OrgList.Count(), 2);
    EXPECT_EQ(task->OrgList[1].Data.OrgCode, "001002");
    // The units of the approval's organisation package, laid out as they travelled.
    EXPECT_EQ(OrgInfoOfRow(task->SourOrgCacheItem()).OrgCode, "001001");
    ASSERT_EQ(task->Count(), 5);

    // The approval: a fresh organisation package first, then the bill packages.
    auto& audit = dynamic_cast<TK8AuditDataPackage&>(*task->ItemPackage(0));
    EXPECT_EQ(audit.GetStage(), 3);
    EXPECT_EQ(audit.Data.BillType, kBillType);
    EXPECT_EQ(audit.Data.BillGUIDs, (std::vector<TGUID>{FixedGUID(1), FixedGUID(2)}));
    // The three are the organisation package made by the reader, the bill package derived from the
    // approval's own bill rows, and the bill package that was among its items. The organisation
    // package in the fixture is not written with the approval; its units travel with the task.
    ASSERT_EQ(audit.Count(), 3);
    auto& orgs = dynamic_cast<TOrgUnitDataPackage&>(*audit.ItemPackage(0));
    ASSERT_EQ(orgs.OrgRows.Count(), 2);
    EXPECT_EQ(FieldText(orgs.OrgRows, 1, "StdCode"), "001002");
    auto& derived = dynamic_cast<TBillDsgnPackage&>(*audit.ItemPackage(1));
    EXPECT_EQ(derived.Data.BillIdentifier, kBillType);
    // The derived package holds the bills as two flat tables: masters ZC-1 and ZC-2, and the
    // details 11, 12 and 21 without regard to their master.
    EXPECT_EQ(derived.MasterTable.Rows.Count(), 2);
    EXPECT_EQ(derived.DetailTable.Rows.Count(), 3);
    auto& bill = dynamic_cast<TBillDsgnPackage&>(*audit.ItemPackage(2));
    // The indexes differ between the two tasks. In the fixture this bill package follows the
    // organisation package, at 1; in the task read, the derived package comes in between and moves
    // it to 2.
    EXPECT_TRUE(RecordEquals(bill.Data, original->ItemAs<TK8AuditDataPackage>(0).ItemAs<TBillDsgnPackage>(1).Data));
    EXPECT_EQ(bill.MasterTable.FindRecordBrief(FixedGUID(3))->Version, 2);
    EXPECT_EQ(bill.MasterTable.DeletedGUIDs, std::vector<TGUID>{FixedGUID(4)});
    ASSERT_EQ(bill.BaseDataLists.Count(), 1);
    const TBaseDataList& list = bill.BaseDataLists[0];
    // Compares addresses: the parent link must point at the entry inside this same list, not at an
    // equal copy elsewhere.
    EXPECT_EQ(list[1].Parent, &list[0]);
    EXPECT_EQ(list[1].Data.ParentCode, "01");
    EXPECT_EQ(list[2].Parent, nullptr);
    // Every value of the bill's master row came back as written.
    TK8CacheItem& row = bill.MasterTable.Rows.ItemAs<TK8CacheItem>(0);
    TQELCollection expected;
    TK8CacheItem& want = AddHead(expected, 3, "ZC-3");
    // The expected row is built by the helper that filled the original, and Photo is then set to
    // null, because the writer puts out the blob column without a value.
    want.SetNull(want.IndexOfName("Photo"));  // large objects do not travel
    EXPECT_TRUE(row.SameValues(want));

    // The approval rows: heads with their steps, masters with their details.
    const std::vector<TK8AuditDataItem*> items = audit.AuditItems();
    ASSERT_EQ(items.size(), 1u);
    TQELCollection& heads = items[0]->AuditRows;
    ASSERT_EQ(heads.Count(), 2);
    EXPECT_EQ(FieldText(heads, 0, "Ident"), "A2");  // laid out from the last head to the first
    EXPECT_EQ(heads.ItemAs<TK8CacheItem>(0).Count(), 1);
    // Heads come back in reverse, A2 and then A1, but the steps under A1 keep their order, 1
    // before 2. Checks on heads and on steps therefore count in different directions.
    TK8CacheItem& a1 = heads.ItemAs<TK8CacheItem>(1);
    ASSERT_EQ(a1.Count(), 2);
    EXPECT_EQ(FieldText(a1, 0, "AuditUserName"), "审批人1");
    EXPECT_EQ(a1.ItemAs<TK8CacheItem>(1).FieldByName("AuditDate").AsDateTime(), EncodeDateTime(2026, 4, 2, 9, 0, 0, 0));
    // The masters of every bill package: the two bills sent, then the one the handling added.
    TQELCollection& masters = items[0]->BillRows;
    ASSERT_EQ(masters.Count(), 3);
    EXPECT_EQ(FieldText(masters, 0, "BillCode"), "ZC-2");
    EXPECT_EQ(masters.ItemAs<TK8CacheItem>(0).Count(), 1);
    // The two approval bills are reversed like the heads, which puts ZC-1 at 1. ZC-3, from the
    // other bill package, follows after them.
    TK8CacheItem& zc1 = masters.ItemAs<TK8CacheItem>(1);
    ASSERT_EQ(zc1.Count(), 2);
    EXPECT_EQ(FieldText(zc1, 0, "ItemName"), "明细11");
    EXPECT_EQ(FieldText(zc1, 1, "ItemName"), "明细12");
    EXPECT_EQ(FieldText(masters, 2, "BillCode"), "ZC-3");

    // The balance table with the columns it carried.
    auto& table = dynamic_cast<TTableDataPackage&>(*task->ItemPackage(1));
    ASSERT_EQ(table.Tables.Count(), 1);
    const TTableWithData& t = table.Tables.GetTableData(0);
    // Two columns, as selected in the fixture. StdName was column 2 of the full table and is
    // column 1 of the label read, so an index into the full table must not be used here.
    ASSERT_EQ(t.TableLabel.ColumnCount(), 2);
    EXPECT_STREQ(t.TableLabel.Columns(1).Name(), "StdName");
    auto& code = t.Rows.ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(code.FieldByName("StdName").AsString(), "现金");
    EXPECT_TRUE(code.FieldByName("StdCode").IsNull());  // not carried

    auto& baseData = dynamic_cast<TBaseDataPackage&>(*task->ItemPackage(2));
    EXPECT_EQ(baseData.Data.MainTableID, 0x7E403);
    EXPECT_EQ(baseData.Data.SecondTableID, int32_t(tbl_TestItem));
    EXPECT_EQ(FieldText(baseData.SecondRows, 0, "ItemName"), "细目");
    ASSERT_NE(baseData.HeaderRow(), nullptr);
    EXPECT_EQ(baseData.HeaderRow()->FieldByName("StdName").AsString(), "表头");

    auto& param = dynamic_cast<TK8AuditParamPacking&>(*task->ItemPackage(3));
    EXPECT_EQ(param.FlowSortRows.Count(), 1);
    EXPECT_EQ(param.FlowTradeRows.Count(), 0);
    EXPECT_EQ(FieldText(param.FlowRows, 0, "StdName"), "一级审批");
    EXPECT_NE(dynamic_cast<TBaseDataGroupPackage*>(task->ItemPackage(4)), nullptr);
}

// ---- files --------------------------------------------------------------------------------

TEST_F(PackageXmlTest, FileRoundTripInGBK) {
    ScratchFolder folder;
    auto task = FixtureTask();
    const std::string file = folder / "任务.xml";
    SavePackageXmlFile(service_, *task, file);
    // The listing must match exactly, so a working file left beside the target would also fail the
    // test.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"任务.xml"});
    const std::string bytes = ReadBytes(file);
    // rfind with start position 0 can match at the very beginning only, which makes this a test
    // for a prefix.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GBK\"?>", 0), 0u);
    // Looks for the caption's GBK bytes, so the text must really be in the encoding that the
    // declaration names.
    EXPECT_NE(bytes.find(platform::toGbk("资产数据上报")), std::string::npos);
    auto back = LoadPackageXmlFile(service_, file);
    auto* read = dynamic_cast<TK8DataPackage*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetCaption(), "资产数据上报");
    EXPECT_EQ(read->Count(), 5);
}

TEST_F(PackageXmlTest, FilesThatAreNoPackageXmlAreRefusedWithAClearError) {
    ScratchFolder folder;
    TTableDataPackage table;
    AddCode(table.AddTableItem(TableLabelByID(0x7E402)).Rows, 0x7E402, 1, "01", "现金");
    const std::string good = folder / "good.xml";
    SavePackageXmlFile(service_, table, good);
    // A properly written file is the base of the truncated case: its first two thirds lack at
    // least the end tag of the root, so the parser has to reject it.
    const std::string text = ReadBytes(good);
    // Each case pairs the bytes of a file with a piece of the message expected for it. The first
    // three are not well-formed XML; the others parse, or could, but have the wrong root, an
    // unknown or absent kind, or an attribute of 100000 characters.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated", text.substr(0, text.size() * 2 / 3), "格式错误"},
        {"malformed", "<dataPackage c=\"TableDataPackage\"><stage>1</dataPackage>", "格式错误"},
        {"empty", "", "格式错误"},
        {"wrong root", "<root><data/></root>", "根元素是 root"},
        {"unknown kind", "<dataPackage c=\"NoSuchPackage\"/>", "NoSuchPackage"},
        {"no kind", "<dataPackage/>", "没有可读取的数据包"},
        {"huge attribute", "<dataPackage c=\"" + std::string(100000, 'T') + "\"/>", "过长"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder / (std::string(c.name) + ".xml");
        WriteBytes(file, c.bytes);
        try {
            LoadPackageXmlFile(service_, file);
            // Without this line a file that loads without an exception would let the case pass
            // unnoticed.
            ADD_FAILURE() << "accepted";
        } catch (const platform::EQELException& e) {
            // The message has to name the file as well as the cause, so that a user with several
            // files can tell which one was refused.
            EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
    }
}

TEST_F(PackageXmlTest, TextOutsideGBKIsRefusedAndNoFileIsLeft) {
    ScratchFolder folder;
    TTableDataPackage table;
    // The emoji has no GBK code, so the text cannot be converted for a file that is declared as
    // GBK.
    AddCode(table.AddTableItem(TableLabelByID(0x7E402)).Rows, 0x7E402, 1, "01", "表情😀");
    EXPECT_THROW(SavePackageXmlFile(service_, table, folder / "t.xml"), platform::EQELException);
    // An empty folder means that neither the target nor a partly written file remains after the
    // failure.
    EXPECT_TRUE(folder.Files().empty());
}

// ---- the writer's rules -------------------------------------------------------------------

TEST_F(PackageXmlTest, ItemsElementOfTasksAndOtherPackages) {
    TK8DataPackage task;
    pugi::xml_node root = Write(task);
    const pugi::xml_node items = root.child("task").child("items");
    // A task gets its items element even with nothing in it. Other packages, as the group package
    // below shows, get one only once they have an item.
    ASSERT_TRUE(items);
    EXPECT_FALSE(items.first_child());
    TBaseDataGroupPackage group;
    // This write resets the document, so root is assigned anew and the items node from the task
    // must not be touched any more.
    root = Write(group);
    EXPECT_STREQ(root.attribute("c").value(), "BaseDataGroupPackage");
    EXPECT_FALSE(root.child("items"));
    group.Add<TBillDsgnDataPackage>();
    // With one item added, the same group now has an items element, and the item's kind is given
    // in its c attribute.
    root = Write(group);
    EXPECT_STREQ(root.child("items").child("item").attribute("c").value(), "BillDsgnDataPackage");
}

TEST_F(PackageXmlTest, TaskWithoutApprovalUnitsWritesItsOwnUnit) {
    TK8DataPackage task;
    // In mode 3 the test expects the source unit to be still unset before writing, which leaves
    // the writer to fill it from the unit rows it puts out.
    task.SetMode(3);
    TQELCollection own;
    task.AssignSourOrgCacheItem(&AddOrgRow(own, 5, "001", "本单位"));
    const pugi::xml_node t = Write(task).child("task");
    const pugi::xml_node records = t.child("sourceOrgCacheItem").child("dataSet").child("records");
    ASSERT_EQ(std::distance(records.begin(), records.end()), 1);
    // Its source unit was not set (mode 3): it takes the first unit written.
    EXPECT_STREQ(t.child("sourOrg").child_value("orgID"), "5");
    EXPECT_STREQ(t.child("sourOrg").child_value("orgName"), "本单位");
    // Writing changes the package itself: the unit found while writing is also stored in the
    // task's Data. Code that compares a task before and after a write has to allow for that.
    EXPECT_EQ(task.Data.SourOrg.OrgCode, "001");
    EXPECT_STREQ(t.child("destOrg").child_value("orgID"), "0");

    task.SetMode(2);  // download: the own unit is the destination
    // The first write has filled SourOrg, so it is emptied to start again. In mode 2 the same unit
    // 5 must then turn up in DestOrg.
    task.Data.SourOrg = {};
    Write(task);
    EXPECT_EQ(task.Data.DestOrg.OrgID, 5);
}

TEST_F(PackageXmlTest, UnitsOfAnApprovalTravelWithTheTaskOnly) {
    TK8AuditDataPackage audit;
    AddOrgRow(audit.Add<TOrgUnitDataPackage>().OrgRows, 6, "001001", "下级");
    audit.Add<TBillDsgnPackage>();
    const pugi::xml_node items = Write(audit).child("items");
    // The derived bill package needs approval items; here only the item bill package is written.
    ASSERT_EQ(std::distance(items.begin(), items.end()), 1);
    // The approval had two items, units and bill. The one item element left is the bill, so the
    // organisation package was skipped altogether and not written as an empty item.
    EXPECT_STREQ(items.first_child().attribute("c").value(), "BillDsgnPackage");

    // Written on its own, an organisation package of an approval leaves its element empty.
    const pugi::xml_node orgElement = Write(audit.ItemAs<TOrgUnitDataPackage>(0));
    EXPECT_FALSE(orgElement.first_child());
    // Being owned by the approval makes the difference: an organisation package that belongs to
    // none, as in the next test, does get its c attribute and its rows.
    EXPECT_FALSE(orgElement.attribute("c"));
}

// The rows come out in the reverse of a walk that takes parents before children. For A with A1 and
// A2, then B with B1, that walk gives A, A1, A2, B, B1, and the file holds B1, B, A2, A1, A.
TEST_F(PackageXmlTest, OrganisationRowsAreLaidOutFlat) {
    TOrgUnitDataPackage org;
    TK8CacheItem& a = AddOrgRow(org.OrgRows, 1, "A", "A");
    AddOrgRow(a, 2, "A1", "A1");
    AddOrgRow(a, 3, "A2", "A2");
    AddOrgRow(AddOrgRow(org.OrgRows, 4, "B", "B"), 5, "B1", "B1");
    const pugi::xml_node root = Write(org);
    EXPECT_STREQ(root.attribute("c").value(), "OrgUnitDataPackage");
    std::vector<std::string> codes;
    const pugi::xml_node records =
        root.child("tableCaches").child("items").child("item").child("dataSet").child("records");
    // Values in a record carry no column name and are known by position alone. The index of the
    // code column therefore comes from the table label, and the loop below steps that many
    // siblings along.
    const int codeColumn = TableLabelByID(tbl_OrgUnit).FindColumnLabel(orgStdCode)->Index();
    for (pugi::xml_node record : records.children()) {
        pugi::xml_node value = record.child("columnItems").first_child();
        for (int i = 0; i < codeColumn; ++i) value = value.next_sibling();
        codes.push_back(value.child_value("value"));
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"B1", "B", "A2", "A1", "A"}));
}

// The text written is the action less one: 0 becomes -1 and 3 becomes 2. For an action outside 0
// to 3, such as 4 or -1, the element is left out, shown here by a null text.
TEST_F(PackageXmlTest, PrepareActionsAndFlags) {
    // clang-format off
    const std::pair<int32_t, const char*> cases[] = {{0, "-1"}, {1, "0"}, {2, "1"}, {3, "2"}, {4, nullptr}, {-1, nullptr}};
    // clang-format on
    for (const auto& [action, text] : cases) {
        SCOPED_TRACE(action);
        TBillDsgnPackage bill;
        bill.Data.PrepareAction = action;
        bill.Data.IncludeBlob = true;
        const pugi::xml_node root = Write(bill);
        if (text)
            EXPECT_STREQ(root.child_value("prepareActions"), text);
        else
            EXPECT_FALSE(root.child("prepareActions"));
        // In these elements true is written as -1 and false as 0, which the reader's boolean
        // conversion has to understand.
        EXPECT_STREQ(root.child_value("includeBlob"), "-1");
        EXPECT_STREQ(root.child_value("getSelfAndSubData"), "0");
    }
}

TEST_F(PackageXmlTest, ColumnsAndValuesByDataType) {
    TBillDsgnPackage bill;
    bill.MasterTable.Label.SetLabel(&TableLabelByID(tbl_TestHead));
    AddHead(bill.MasterTable.Rows, 1, "ZC-1");
    const pugi::xml_node cache = Write(bill).child("masterTableCache");
    // Finds a column's description in the table label by name. An unknown name gives a null node,
    // whose child values all read as empty text.
    const auto column = [&](const char* name) {
        for (pugi::xml_node c : cache.child("tableLabel").child("columns").child("items").children())
            if (std::string_view(c.child_value("columnName")) == name) return c;
        return pugi::xml_node();
    };
    // Takes two steps, as records are positional: it finds the column's index in columnList, then
    // moves the same number of places along the first record's values. It returns the value with
    // its Java type name.
    const auto value = [&](const char* name) {
        int index = 0;
        for (pugi::xml_node c : cache.child("dataSet").child("columnList").children()) {
            if (std::string_view(c.child_value("columnName")) == name) break;
            ++index;
        }
        pugi::xml_node v = cache.child("dataSet").child("records").first_child().child("columnItems").first_child();
        for (int i = 0; i < index; ++i) v = v.next_sibling();
        return std::make_pair(std::string(v.child_value("value")), std::string(v.child_value("datatype")));
    };
    EXPECT_EQ(value("BillGUID"), std::make_pair(GuidToHex(FixedGUID(1)), std::string("java.lang.String")));
    EXPECT_STREQ(column("BillGUID").child_value("isGuidCol"), "true");
    // Two notations share the name datatype: in the table label it is a numeric code, in a
    // record's value the name of a Java class.
    EXPECT_STREQ(column("BillGUID").child_value("datatype"), "12");
    EXPECT_FALSE(column("BillCode").child("isGuidCol"));
    // A blob column is still listed and typed, but its value stays empty, which is why a reader
    // gets null for Photo.
    EXPECT_EQ(value("Photo"), std::make_pair(std::string(), std::string("java.sql.Blob")));
    EXPECT_EQ(value("Amount"), std::make_pair(std::string("12.5"), std::string("java.lang.Double")));
    EXPECT_EQ(value("BillDate").first, "2026-03-01 10:30:00");
    EXPECT_EQ(value("Kind"), std::make_pair(std::string("1"), std::string("java.lang.Integer")));
    EXPECT_STREQ(column("OrgName").child_value("dataFlags"), "5");
    EXPECT_STREQ(column("RwID").child_value("dataFlags"), "3");
    EXPECT_STREQ(column("BillCode").child_value("dataFlags"), "4");
    EXPECT_STREQ(column("OrgName").child_value("refTableName"), "Sys_OrgUnit");
    EXPECT_STREQ(column("OrgName").child_value("refFieldName"), "StdName");
    EXPECT_STREQ(column("Kind").child_value("refFamilyID"), "57");
    EXPECT_STREQ(column("Kind").child_value("refFieldName"), "EnumID");
    EXPECT_TRUE(column("BillCode").child("refTableName"));  // present, empty: no reference
    EXPECT_STREQ(column("BillCode").child_value("refTableName"), "");
    EXPECT_STREQ(cache.child("tableLabel").child_value("detailTableID"), std::to_string(tbl_TestItem).c_str());
    EXPECT_STREQ(cache.child("dataSet").child_value("cursor"), "-1");
}

TEST_F(PackageXmlTest, ATableTheServiceDoesNotKnowIsAnEmptyCache) {
    TK8AuditParamPacking param;
    const pugi::xml_node items = Write(param).child("tableCaches").child("items");
    ASSERT_EQ(std::distance(items.begin(), items.end()), 3);  // always three entries

    // Stands in for a service that finds no table: both lookups, by ID and by name, return null,
    // and everything else behaves as in the base class.
    class TNoTables : public TK8DBService {
    public:
        using TK8DBService::TK8DBService;
        const platform::TQELTableLabel* GetLabelByID(int32_t) override { return nullptr; }
        const platform::TQELTableLabel* GetLabelByName(const std::string&) override { return nullptr; }
    } none(conn_);
    // The row shows that data alone is not enough. Without a label for the table, its entry in the
    // file must stay empty even though there is something to write.
    AddCode(param.FlowRows, 0x7E404, 1, "01", "a");
    pugi::xml_document doc;
    TK8DECCIXmlWriter().DoWrite(&none, &param, doc.append_child("p"));
    for (pugi::xml_node item : doc.child("p").child("tableCaches").child("items").children())
        EXPECT_FALSE(item.first_child());
    TBillDsgnPackage bill;
    // The package's own label is emptied too, so neither the package nor the service can say which
    // columns the master table has.
    bill.MasterTable.Label.Clear();
    TK8DECCIXmlWriter().DoWrite(&none, &bill, doc.append_child("b"));
    const pugi::xml_node cache = doc.child("b").child("masterTableCache");
    EXPECT_FALSE(cache.child("dataSet").child("columnList").first_child());
    EXPECT_FALSE(cache.child("dataSet").child("records").first_child());
    EXPECT_FALSE(cache.child("tableLabel"));
}

TEST_F(PackageXmlTest, ApprovalBillsTravelAsABillPackageOfTheirFormat) {
    TK8AuditDataPackage audit;
    // The master-only format is used on purpose, and the bill below is still given a detail row,
    // so the test shows that the format decides which tables are written.
    audit.Data.BillType = kMasterOnlyType;
    audit.ResteStage(2);
    audit.SetStageState(1);
    auto& item = audit.Items.Add<TK8AuditDataItem>();
    AddDetail(AddHead(item.BillRows, 1, "ZC-1"), 11, 1, "明细");
    const pugi::xml_node root = Write(audit);
    const pugi::xml_node derived = root.child("items").child("item");
    EXPECT_STREQ(derived.attribute("c").value(), "BillDsgnPackage");
    EXPECT_STREQ(derived.child_value("billIdentifier"), "9002");
    // Stage 2 with state 1 is written as 3 already in the derived package, the same step that the
    // reader makes for a stage whose state is not 0.
    EXPECT_STREQ(derived.child_value("stage"), "3");  // the approval's stage was handled
    EXPECT_EQ(std::distance(derived.child("masterTableCache").child("dataSet").child("records").begin(),
                            derived.child("masterTableCache").child("dataSet").child("records").end()),
              1);
    EXPECT_FALSE(derived.child("detailTableCache").child("tableLabel"));  // the format has no detail table
    EXPECT_STREQ(root.child_value("billTag"), "9002");
    // Writing leaves the approval's rows where they were.
    EXPECT_EQ(item.BillRows.Count(), 1);
    // The rows are lent to the derived package for writing only; the master must still be in place
    // with its detail beneath it, or a second write would lose bills.
    EXPECT_EQ(item.BillRows.ItemAs<TK8CacheItem>(0).Count(), 1);
}

TEST_F(PackageXmlTest, ParentOfABaseDataEntryIsWrittenWhenItIsInTheList) {
    TBillDsgnPackage bill;
    TBaseDataList& list = bill.BaseDataLists.Add();
    list.AddItem(1, "01");
    list.AddItem(2, "0101", "01");
    list.AddItem(3, "0201", "02");
    const pugi::xml_node entries = Write(bill).child("baseDataTrees").child("items").child("item").child("items");
    std::vector<std::string> parents;
    for (pugi::xml_node e : entries.children())
        parents.push_back(e.child("parentRwid") ? e.child_value("parentRwid") : "-");
    // The parent is given by row ID, not by code. "0101" names "01", which has ID 1, so it gets 1;
    // the first entry names no parent and the third names one that is absent, and both go without
    // the element.
    EXPECT_EQ(parents, (std::vector<std::string>{"-", "1", "-"}));
}

// ---- the reader's rules -------------------------------------------------------------------

TEST_F(PackageXmlTest, ReaderNeedsAServiceAndANode) {
    std::unique_ptr<TQELDataPackage> package;
    TK8DECCIXmlReader reader;
    const pugi::xml_node node = Parse("<p c=\"BaseDataGroupPackage\"/>");
    try {
        reader.DoRead(nullptr, node, package);
        FAIL();
    } catch (const platform::EQELException& e) {
        // The whole message is compared, so rewording it in the reader breaks this test.
        EXPECT_EQ(e.Message(), "TK8DECCIXmlReader.DoRead(DBService is Nil)");
    }
    try {
        reader.DoRead(&service_, pugi::xml_node(), package);
        FAIL();
    } catch (const platform::EQELException& e) {
        EXPECT_EQ(e.Message(), "TK8DECCIXmlReader.DoRead(XmlNode is Nil)");
    }
    package = std::make_unique<TBaseDataGroupPackage>();
    // The address is kept to prove that an unknown kind leaves the caller's very package in place,
    // and does not replace it with an equal one or with null.
    TQELDataPackage* before = package.get();
    reader.DoRead(&service_, Parse("<p c=\"Unknown\"><stage>1</stage></p>"), package);
    EXPECT_EQ(package.get(), before);  // nothing read: the package stays
}

TEST_F(PackageXmlTest, StageMovesOnUnlessItsStateIsZero) {
    // A stage of 2 stays 2 with state 0 and becomes 3 with state 1. A missing state counts like
    // one that is not 0, hence 3 again, and with no stage at all the result is 1 in both cases.
    const std::pair<const char*, int32_t> cases[] = {
        {"<stage>2</stage><stageState>0</stageState>", 2},
        {"<stage>2</stage><stageState>1</stageState>", 3},
        {"<stage>2</stage>", 3},
        {"<stageState>0</stageState>", 1},
        {"", 1},
    };
    for (const auto& [xml, stage] : cases) {
        SCOPED_TRACE(xml);
        auto p = Read(Parse(std::string("<p c=\"BaseDataGroupPackage\">") + xml + "<mode>2</mode></p>"));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->GetStage(), stage);
        EXPECT_EQ(p->GetMode(), 2);
    }
}

TEST_F(PackageXmlTest, PrepareActionsAreReadBack) {
    // The reverse of the writer's rule: the text plus one, so -1 gives 0 and 2 gives 3. A number
    // out of range or a text that is no number falls back to 0.
    const std::pair<const char*, int32_t> cases[] = {{"-1", 0}, {"0", 1}, {"1", 2}, {"2", 3}, {"7", 0}, {"x", 0}};
    for (const auto& [text, action] : cases) {
        SCOPED_TRACE(text);
        auto bill = ReadAs<TBillDsgnPackage>(
            Parse(std::string("<p c=\"BillDsgnPackage\"><prepareActions>") + text + "</prepareActions></p>"));
        ASSERT_NE(bill, nullptr);
        EXPECT_EQ(bill->Data.PrepareAction, action);
    }
}

TEST_F(PackageXmlTest, ColumnsAreMatchedByIdentifierThenByTrimmedName) {
    // The columns try the ways of matching in turn: 8 is found by its ID, "  stdcode " by name
    // after trimming and without regard to case, and 77 is no known ID, so the name RWID decides.
    // The values in the record follow the order of columnList, with more of them than there are
    // usable columns.
    const std::string xml = R"(<p c="TableDataPackage"><tableCaches><items><item>
      <dataSet><columnList>
        <item><columnID>8</columnID><columnName>StdName</columnName></item>
        <item><columnID>0</columnID><columnName>  stdcode </columnName></item>
        <item><columnID>77</columnID><columnName>RWID</columnName></item>
        <item><columnID>0</columnID><columnName>Nothing</columnName></item>
        <other/>
      </columnList>
      <records><item><columnItems>
        <item><value>名称</value></item><item><value>C1</value></item><item><value>42</value></item>
        <item><value>lost</value></item><item><value>lost too</value></item><item><value>beyond</value></item>
      </columnItems></item></records></dataSet>
      <tableLabel><tableID>0</tableID><tableName>yvam_cfgflowsort</tableName><columns><items>
        <ITEM><columnID>77</columnID><columnName> rwid </columnName></ITEM>
        <item><columnID>8</columnID></item>
        <item><columnID>0</columnID><columnName>Unknown</columnName></item>
      </items></columns></tableLabel>
    </item></items></tableCaches></p>)";
    auto table = ReadAs<TTableDataPackage>(Parse(xml));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->Tables.Count(), 1);
    const TTableWithData& t = table->Tables.GetTableData(0);
    // The table ID in the XML is 0, so the table can be found through its name alone.
    EXPECT_EQ(t.TableID(), 0x7E402u);          // found by its name
    // Three columns are listed in the label and one, Unknown, matches nothing and is dropped. The
    // order is that of the file, RwID before StdName, although the service's table has them the
    // other way of being numbered in the XML.
    ASSERT_EQ(t.TableLabel.ColumnCount(), 2);  // the listed columns, in their order
    EXPECT_STREQ(t.TableLabel.Columns(0).Name(), "RwID");
    EXPECT_STREQ(t.TableLabel.Columns(1).Name(), "StdName");
    auto& row = t.Rows.ItemAs<TK8CacheItem>(0);
    EXPECT_EQ(row.FieldByName("StdName").AsString(), "名称");
    EXPECT_EQ(row.FieldByName("RwID").AsInteger(), 42);
    // The record did hold a value for StdCode, C1, but the label's own column list does not name
    // that column, so the value is not kept.
    EXPECT_TRUE(row.FieldByName("StdCode").IsNull());  // not a column of the label read
}

TEST_F(PackageXmlTest, ApprovalWithoutHeadRowsKeepsItsBills) {
    // The approval has a bill tag and one bill GUID but no head rows. The checks below expect that
    // no approval item is made and that neither the tag nor the GUID reaches Data.
    auto audit = ReadAs<TK8AuditDataPackage>(Parse(R"(<p c="AuditDataPackage"><billTag>5</billTag>
        <billGuidList><item>000102030405060708090A0B0C0D0E0F</item></billGuidList></p>)"));
    ASSERT_NE(audit, nullptr);
    EXPECT_TRUE(audit->Items.IsEmpty());
    EXPECT_EQ(audit->Data.BillType, 0);
    EXPECT_TRUE(audit->Data.BillGUIDs.empty());
}

TEST_F(PackageXmlTest, ApprovalRowsFindTheirHeadsAndMasters) {
    TK8AuditDataPackage audit;
    audit.Data.BillType = kBillType;
    auto& item = audit.Items.Add<TK8AuditDataItem>();
    TK8CacheItem& head = AddRow(item.AuditRows, tbl_GD_BillAudit_H);
    head.FieldByName("Ident").SetAsString("A1");
    // The link that counts is the value: this step names A1 and returns to its head. The orphans
    // further down sit under a head or master in memory but name another one, which matters once
    // the rows are flat.
    AddRow(head, tbl_GD_BillAudit_I).FieldByName("MstrIdent").SetAsString("A1");
    TK8CacheItem& master = AddHead(item.BillRows, 1, "ZC-1");
    AddDetail(master, 11, 1, "留");
    AddDetail(master, 12, 1, "也留");
    // Rows without their head or master.
    TK8CacheItem& orphanHead = AddRow(item.AuditRows, tbl_GD_BillAudit_H);
    orphanHead.FieldByName("Ident").SetAsString("A9");
    AddRow(orphanHead, tbl_GD_BillAudit_I).FieldByName("MstrIdent").SetAsString("nobody");
    // The detail is placed under bill 2 but names master 99, which does not exist, so the reader
    // finds no master to hang it on.
    AddDetail(AddHead(item.BillRows, 2, "ZC-2"), 21, 99, "无主");
    auto back = ReadAs<TK8AuditDataPackage>(Write(audit));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->AuditItems().size(), 1u);
    TQELCollection& heads = back->AuditItems()[0]->AuditRows;
    ASSERT_EQ(heads.Count(), 2);
    EXPECT_EQ(FieldText(heads, 1, "Ident"), "A1");
    EXPECT_EQ(heads.ItemAs<TK8CacheItem>(1).Count(), 1);
    // The orphan head A9 itself survives, and being added last it comes first after reading. Its
    // step named "nobody" and is dropped, and no error is raised.
    EXPECT_EQ(heads.ItemAs<TK8CacheItem>(0).Count(), 0);  // its step named another head
    TQELCollection& masters = back->AuditItems()[0]->BillRows;
    ASSERT_EQ(masters.Count(), 2);
    TK8CacheItem& zc1 = masters.ItemAs<TK8CacheItem>(1);
    ASSERT_EQ(zc1.Count(), 2);
    EXPECT_EQ(FieldText(zc1, 0, "ItemName"), "留");
    EXPECT_EQ(masters.ItemAs<TK8CacheItem>(0).Count(), 0);
    // The bill package read keeps its detail rows.
    auto& bill = dynamic_cast<TBillDsgnPackage&>(*back->ItemPackage(0));
    // Dropping an orphan concerns the approval's tree alone. The flat detail table of the bill
    // package still has all three rows: 11, 12 and 21.
    EXPECT_EQ(bill.DetailTable.Rows.Count(), 3);
}

TEST_F(PackageXmlTest, EveryApprovalOfATaskGetsTheTasksUnits) {
    TK8DataPackage task;
    TQELCollection own;
    task.AssignSourOrgCacheItem(&AddOrgRow(own, 5, "001", "本单位"));
    task.Add<TK8AuditDataPackage>();
    // Puts a task with an approval and a bill package inside the outer task, so that the units
    // have to reach an approval two levels down.
    task.Add<TK8DataPackage>().Add<TK8AuditDataPackage>().Add<TBillDsgnPackage>();
    // Reading starts at the task element and not at the root, and must still give a task package.
    auto back = ReadAs<TK8DataPackage>(Write(task).child("task"));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Count(), 2);
    auto& first = dynamic_cast<TK8AuditDataPackage&>(*back->ItemPackage(0));
    // The first approval was written without items, so the one it has now is the organisation
    // package that the reader added.
    ASSERT_EQ(first.Count(), 1);
    EXPECT_EQ(FieldText(dynamic_cast<TOrgUnitDataPackage&>(*first.ItemPackage(0)).OrgRows, 0, "StdCode"), "001");
    // The task inside the task is read too. Its approval gets units from both
    // tasks (each task gives them to every approval of its tree), the outer
    // task's first, ahead of its bill package.
    auto* inner = dynamic_cast<TK8DataPackage*>(back->ItemPackage(1));
    ASSERT_NE(inner, nullptr);
    auto& second = dynamic_cast<TK8AuditDataPackage&>(*inner->ItemPackage(0));
    // Three items: the units from the outer task, the units from the inner task and the bill
    // package. The order of the checks below matters, as each set of units goes in front of what
    // the approval already had.
    ASSERT_EQ(second.Count(), 3);
    auto* outerUnits = dynamic_cast<TOrgUnitDataPackage*>(second.ItemPackage(0));
    ASSERT_NE(outerUnits, nullptr);
    EXPECT_EQ(FieldText(outerUnits->OrgRows, 0, "StdCode"), "001");
    EXPECT_NE(dynamic_cast<TOrgUnitDataPackage*>(second.ItemPackage(1)), nullptr);
    EXPECT_NE(dynamic_cast<TBillDsgnPackage*>(second.ItemPackage(2)), nullptr);
}

TEST_F(PackageXmlTest, BaseDataEntriesLinkToParentsOfTheirList) {
    auto bill = ReadAs<TBillDsgnPackage>(Parse(R"(<p c="BillDsgnPackage"><baseDataTrees><items>
        <item c="baseDataTree"><tableID>70657</tableID><items>
          <item><rwid>1</rwid><stdCode>01</stdCode><parentRwid>0</parentRwid></item>
          <item><rwid>2</rwid><stdCode>0101</stdCode><parentRwid>1</parentRwid></item>
          <item><rwid>3</rwid><stdCode>0301</stdCode><parentRwid>9</parentRwid></item>
        </items></item>
        <item c="other"><tableID>1</tableID></item>
    </items></baseDataTrees></p>)"));
    ASSERT_NE(bill, nullptr);
    // The second item has another c attribute and is passed over, so one list is read although two
    // items are in the file.
    ASSERT_EQ(bill->BaseDataLists.Count(), 1);
    const TBaseDataList& list = bill->BaseDataLists[0];
    EXPECT_EQ(list.TableID, 70657);
    EXPECT_EQ(list[0].Parent, nullptr);
    EXPECT_EQ(list[1].Parent, &list[0]);
    // The XML holds no parent code. The reader follows parentRwid 1 to the first entry and copies
    // that entry's code, "01", into this one.
    EXPECT_EQ(list[1].Data.ParentCode, "01");
    EXPECT_EQ(list[2].Parent, nullptr);
    // parentRwid 9 matches no entry, so the link stays null and the parent code empty; the entry
    // itself is kept.
    EXPECT_EQ(list[2].Data.ParentCode, "");
}

TEST_F(PackageXmlTest, MissingElementsReadAsDefaults) {
    // A default-constructed node is what pugixml returns for a missing child, so these calls show
    // what a package field gets when its element is absent.
    const pugi::xml_node none;
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToInt(none), 0);
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToStr(none), "");
    EXPECT_FALSE(TK8DECCIXmlReader::NodeValueToBool(none));
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToReal(none), 0.0);
    // A missing date reads as 1899-01-01, not as zero or today. The impossible day 2026-2-30
    // further down gives the same value.
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToDate(none), EncodeDate(1899, 1, 1));
    EXPECT_TRUE(TK8DECCIXmlReader::NodeValueToGuid(none).IsEmpty());
    // Present but unusable texts: x1 is no number, February has no 30th day and four hex digits
    // are too few for a GUID. They read as the defaults and do not raise an error. For a boolean,
    // both -1 and true count as true.
    const pugi::xml_node v = Parse("<v><i>x1</i><b>-1</b><t>true</t><f>2.5</f><d>2026-2-30</d><g>0001</g></v>");
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToInt(v.child("i")), 0);
    EXPECT_TRUE(TK8DECCIXmlReader::NodeValueToBool(v.child("b")));
    EXPECT_TRUE(TK8DECCIXmlReader::NodeValueToBool(v.child("t")));
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToReal(v.child("f")), 2.5);
    EXPECT_EQ(TK8DECCIXmlReader::NodeValueToDate(v.child("d")), EncodeDate(1899, 1, 1));
    EXPECT_TRUE(TK8DECCIXmlReader::NodeValueToGuid(v.child("g")).IsEmpty());
}

TEST(PackageXmlFormat, DataTypeCodes) {
    // clang-format off
    const struct {
        // Several types share a code: 3 and 4 both give 4, while 9, 10, 11 and 13 all give 12. The
        // type can therefore not be worked out from the code, nor from the Java name, which 3, 4
        // and 5 have in common. Type 13 has a code but an empty Java name.
        int type;
        int32_t code;
        const char* java;
    } cases[] = {{0, 16, "java.lang.Boolean"}, {1, 1, "java.lang.String"},  {2, -2, "java.lang.Byte"},
                 {3, 4, "java.lang.Integer"},  {4, 4, "java.lang.Integer"}, {5, -5, "java.lang.Integer"},
                 {6, 91, "java.sql.Date"},     {7, 6, "java.lang.Float"},   {8, 8, "java.lang.Double"},
                 {9, 12, "java.lang.String"},  {10, 12, "java.lang.String"}, {11, 12, "java.lang.String"},
                 {12, 2004, "java.sql.Blob"},  {13, 12, ""}};
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(TK8DECCIXmlFilter::GetCIDataType(c.type), c.code) << c.type;
        EXPECT_EQ(TK8DECCIXmlFilter::GetJavaDataType(c.type), c.java) << c.type;
    }
    EXPECT_EQ(FindClassIDByCiClassName("AuditDataPackage"), TK8AuditDataPackage::K8ClassID);
    EXPECT_EQ(FindClassIDByCiClassName("K8DataPackage"), TK8DataPackage::K8ClassID);
    // The lookup by class name is case-sensitive, unlike the matching of column names, and answers
    // 0 for a name that it does not find.
    EXPECT_EQ(FindClassIDByCiClassName("auditdatapackage"), 0u);
}

// ---- the streamed file ------------------------------------------------------------------------

namespace {

// The text with the random group GUIDs blanked.
std::string WithoutGuids(std::string text) {
    // Does on plain text what NormalizedText does on a tree. The closing pattern runs straight
    // from guid into executeFlags, so it fits output without line breaks between elements;
    // indented text would not match.
    const std::string open = "<guid c=\"string\">", close = "</guid><executeFlags";
    // The search goes on one character after the last hit. Replacing shortens the text behind that
    // position and does not shift it, so no later guid is skipped.
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const size_t end = text.find("</guid>", at);
        // A guid followed by some other element is left alone, and so is one without an end tag;
        // the test for npos must come first, since compare would throw on such a position.
        if (end != std::string::npos && text.compare(end, close.size(), close) == 0)
            text.replace(at + open.size(), end - at - open.size(), "*");
    }
    return text;
}

// The text of a package XML file with the random group GUIDs blanked.
std::string FileText(const std::string& file) { return WithoutGuids(platform::fromGbk(ReadBytes(file))); }

struct TextOut final : pugi::xml_writer {
    // pugixml hands over its output in pieces, so each call has to append; assigning would keep
    // the last piece only.
    void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
    std::string Text;
};

}  // namespace

TEST_F(PackageXmlTest, StreamedRowsAreTheBytesTheTreePrintsForEveryKindOfText) {
    // Texts of every escaping case: markup characters, quotes, the control
    // characters pugixml spells as references and the three it keeps, text
    // after a NUL (dropped), an entity's own text, non-ASCII.
    const std::string texts[] = {"",
                                 "plain",
                                 "a & b",
                                 "<tag/>",
                                 "a > b ]]>",
                                 "\"double\" 'single'",
                                 "&amp; &#60;",
                                 "tab\tlf\ncr\r",
                                 "\x01\x08\x0b\x0c\x1f\x7f",
                                 std::string("前\0后", 7),
                                 std::string("\0", 1),
                                 "  名称 <&> \"'  ",
                                 "表情😀"};
    TTableDataPackage package;
    TQELCollection& rows = package.AddTableItem(TableLabelByID(0x7E402)).Rows;
    int32_t id = 1;
    // Each text is used as both code and name, so each case is printed in two columns.
    for (const std::string& text : texts) AddCode(rows, 0x7E402, id++, text, text);
    // Uses the next free ID, 14 after the 13 texts, and then clears it, so that the record has an
    // empty number and an empty name beside a filled code.
    AddCode(rows, 0x7E402, id, "code", "").FieldByName("RwID").Clear();  // an empty value among filled ones

    TextOut streamed;
    // UTF-8 is needed here since the texts include an emoji, which a GBK document could not hold.
    TK8DECCIXmlWriter().DoWriteText(&service_, package, PackageXmlRoot, "UTF-8", streamed);
    pugi::xml_document doc;
    // The streamed text starts with its own declaration, so the tree gets one with the same
    // version and encoding; otherwise the two would differ before the first row.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    TK8DECCIXmlWriter().DoWrite(&service_, &package, doc.append_child(PackageXmlRoot));
    TextOut whole;
    // format_raw adds no indentation or line breaks, which is the form that the streaming writer
    // produces.
    doc.save(whole, "", pugi::format_raw, pugi::encoding_utf8);
    // The references are decimal with at least two digits: byte 0x01 gives &#01; and 0x0b gives
    // &#11;. Finding them proves that the control characters were in the output being compared and
    // had not been lost earlier.
    ASSERT_NE(whole.Text.find("&#01;&#08;&#11;&#12;&#31;"), std::string::npos);  // the cases reach the rows
    EXPECT_EQ(WithoutGuids(streamed.Text), WithoutGuids(whole.Text));
}

TEST_F(PackageXmlTest, TheStreamedFileHasTheBytesOfTheWholeTreeSaved) {
    ScratchFolder folder;
    // The fixture's table has one row of its own, so these counts give tables of 1, 2 and 701
    // rows.
    for (int extra : {0, 1, 700}) {
        SCOPED_TRACE(extra);
        // Writing can fill in a task's source unit, as another test shows, so each of the two ways
        // starts from a fresh task and does not see what the other left behind.
        std::unique_ptr<TK8DataPackage> tasks[2] = {FixtureTask(), FixtureTask()};
        for (auto& task : tasks)
            for (int i = 0; i < task->Count(); ++i)
                if (auto* table = dynamic_cast<TTableDataPackage*>(task->ItemPackage(i)))
                    for (int r = 0; r < extra; ++r)
                        AddCode(table->Tables.GetTableData(0).Rows, 0x7E402, 100 + r, std::to_string(r),
                                r % 3 ? "名称 <&> \"'" : "");
        // Both files are needed side by side: the first is printed row by row, the second saved
        // from a complete tree, and FileText compares them without the random GUIDs.
        const std::string streamed = folder / "streamed.xml", whole = folder / "whole.xml";
        SavePackageXmlFile(service_, *tasks[0], streamed);
        pugi::xml_document doc;
        pugi::xml_node decl = doc.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "GBK";
        TK8DECCIXmlWriter().DoWrite(&service_, tasks[1].get(), doc.append_child(PackageXmlRoot));
        SaveExchangeXmlFile(doc, false, whole);
        EXPECT_EQ(FileText(streamed), FileText(whole));
        // Equal bytes could be equally unreadable, so the streamed file is also read back.
        auto back = LoadPackageXmlFile(service_, streamed);
        ASSERT_NE(dynamic_cast<TK8DataPackage*>(back.get()), nullptr);
    }
}

TEST_F(PackageXmlTest, TheReaderRefusesPackagesNestedTooDeep) {
    ScratchFolder folder;
    const std::string kind = cK8CiClassRegiters[0].CiClassName;  // tasks nest in tasks' items
    std::string xml = "<dataPackage c=\"" + kind + "\">";
    // 200 levels are opened here and closed again by the next line, so the XML is well-formed and
    // the depth is the one ground for refusing it.
    for (int i = 0; i < 200; ++i) xml += "<items><item c=\"" + kind + "\">";
    for (int i = 0; i < 200; ++i) xml += "</item></items>";
    xml += "</dataPackage>";
    const std::string file = folder / "deep.xml";
    WriteBytes(file, xml);
    try {
        LoadPackageXmlFile(service_, file);
        ADD_FAILURE() << "accepted";
    } catch (const platform::EQELException& e) {
        EXPECT_NE(e.Message().find("嵌套"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
    }
}

// ---- rows read a part at a time ------------------------------------------------------------

namespace {

// A table package of n code rows, saved to file.
void SaveCodeTable(IDBService& service, const std::string& file, int n) {
    TTableDataPackage table;
    auto& rows = table.AddTableItem(TableLabelByID(0x7E402)).Rows;
    // Rows with an odd number get a name with markup characters and quotes, and those with an even
    // number an empty name. Row 0 thus reads back as "C0|", and row 8999 ends in its own number.
    for (int r = 0; r < n; ++r)
        AddCode(rows, 0x7E402, r + 1, "C" + std::to_string(r), r % 2 ? "名称 <&> \"'" + std::to_string(r) : "");
    SavePackageXmlFile(service, table, file);
}

// The code and name of every row of the package read from file.
std::vector<std::string> CodeRows(IDBService& service, const std::string& file) {
    auto package = LoadPackageXmlFile(service, file);
    auto& table = dynamic_cast<TTableDataPackage&>(*package);
    std::vector<std::string> rows;
    // Goes through all tables of the package, so rows that a reader put into a second table by
    // mistake would show up in the result.
    for (int t = 0; t < table.Tables.Count(); ++t) {
        TQELCollection& list = table.Tables.GetTableData(t).Rows;
        for (int r = 0; r < list.Count(); ++r)
            rows.push_back(FieldText(list, r, "StdCode") + "|" + FieldText(list, r, "StdName"));
    }
    return rows;
}

// The same file read as one tree, the way any exchange XML is read.
std::vector<std::string> CodeRowsOfWholeTree(IDBService& service, const std::string& file) {
    // The whole file is parsed into one document before DoRead sees it. This gives the reference
    // to which the rows from LoadPackageXmlFile are compared.
    pugi::xml_document doc;
    LoadExchangeXml(doc, ReadBytes(file), file);
    std::unique_ptr<platform::TQELDataPackage> package;
    TK8DECCIXmlReader().DoRead(&service, doc.document_element(), package);
    auto& table = dynamic_cast<TTableDataPackage&>(*package);
    std::vector<std::string> rows;
    for (int t = 0; t < table.Tables.Count(); ++t) {
        TQELCollection& list = table.Tables.GetTableData(t).Rows;
        for (int r = 0; r < list.Count(); ++r)
            rows.push_back(FieldText(list, r, "StdCode") + "|" + FieldText(list, r, "StdName"));
    }
    return rows;
}

}  // namespace

TEST_F(PackageXmlTest, RowsReadInPartsAreTheRowsOfTheWholeTree) {
    ScratchFolder folder;
    const std::string file = folder / "rows.xml";
    // Enough rows for several parts of the records' text, and the small cases.
    for (int n : {0, 1, 9000}) {
        SCOPED_TRACE(n);
        SaveCodeTable(service_, file, n);
        if (n == 9000) {
            // Guards the purpose of the test: the file must exceed 3 MiB, or 3,145,728 bytes, so
            // that the rows do not fit into one part. If the rows became much shorter, this would
            // fail and the count would have to grow.
            ASSERT_GT(ReadBytes(file).size(), size_t(3) << 20);
        }
        const auto rows = CodeRows(service_, file);
        // The count is asserted first, because the checks below index up to 8999.
        ASSERT_EQ(rows.size(), size_t(n));
        EXPECT_EQ(rows, CodeRowsOfWholeTree(service_, file));
        if (n == 9000) {
            EXPECT_EQ(rows[0], "C0|");
            EXPECT_EQ(rows[8999], "C8999|名称 <&> \"'8999");
        }
    }
}

TEST_F(PackageXmlTest, RecordsTextsOfEveryShapeReadTheSameRows) {
    ScratchFolder folder;
    const std::string file = folder / "rows.xml";
    SaveCodeTable(service_, file, 40);
    const std::string text = ReadBytes(file);
    // Read before the file is overwritten, so the expected rows are those of the untouched file.
    const auto expected = CodeRows(service_, file);
    const std::string open = "<records c=\"list\">";
    const size_t at = text.find(open);
    ASSERT_NE(at, std::string::npos);
    // The position just behind the opening tag of the records, where the cases insert their extra
    // text ahead of the first row.
    const size_t inside = at + open.size();
    // Each case adds something that holds no row but could mislead a search for tags: a comment
    // with a records tag in it, a CDATA section with the closing tag, and attribute values with
    // "/>" and ">". The rows must come out as if it were not there.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"comment and instruction among the rows",
         text.substr(0, inside) + "<!-- " + platform::toGbk("注释 <records>") + " --><?pi x?>" + text.substr(inside)},
        {"a CDATA section among the rows (read as one tree)",
         text.substr(0, inside) + "<![CDATA[</records>]]>" + text.substr(inside)},
        {"an attribute holding '>' and '/'",
         text.substr(0, inside) + "<note a=\"x/>y\" b='>'/>" + text.substr(inside)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(file, c.bytes);
        EXPECT_EQ(CodeRows(service_, file), expected);
    }
}

TEST_F(PackageXmlTest, AFaultAmongTheRowsIsReportedAsInTheWholeFile) {
    ScratchFolder folder;
    const std::string file = folder / "rows.xml";
    SaveCodeTable(service_, file, 9000);
    std::string text = ReadBytes(file);
    // Each case replaces one tag by a faulty one: an end tag that does not match, an attribute
    // value without quotes, and a missing end tag of an item.
    const struct {
        const char* name;
        std::string from, to;
        const char* says;
    } cases[] = {
        {"mismatched end tag", "</columnItems>", "</columnItemz>", "格式错误"},
        {"unquoted attribute", "<columnItems c=\"list\">", "<columnItems c=list>", "格式错误"},
        {"unbalanced rows", "</item></columnItems>", "</columnItems>", "格式错误"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bad = text;
        // Searching from the middle of the file puts the fault well after the first rows, when the
        // reader has already taken in a good number of them.
        const size_t at = bad.find(c.from, bad.size() / 2);  // in a later part of the rows
        ASSERT_NE(at, std::string::npos);
        bad.replace(at, c.from.size(), c.to);
        WriteBytes(file, bad);
        pugi::xml_document doc;
        std::string whole;
        try {
            // Parsing the faulty text as one document gives the reference message; the assertion
            // below makes sure that this way fails too.
            LoadExchangeXml(doc, bad, file);
        } catch (const platform::EQELException& e) {
            whole = e.Message();
        }
        ASSERT_FALSE(whole.empty());
        try {
            LoadPackageXmlFile(service_, file);
            ADD_FAILURE() << "accepted";
        } catch (const platform::EQELException& e) {
            // The messages must be equal in full. Whatever they say about the fault must refer to
            // the whole file and not to the part being read at the time.
            EXPECT_EQ(e.Message(), whole);
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
    }
}

TEST_F(PackageXmlTest, AMissingOrUnreadableFileIsNamedInTheError) {
    ScratchFolder folder;
    // One path names a file that does not exist, the other joins an empty name to the folder and
    // so names no file at all.
    for (const std::string& file : {folder / "none.xml", std::string(folder / "")}) {
        SCOPED_TRACE(file);
        try {
            LoadPackageXmlFile(service_, file);
            ADD_FAILURE() << "accepted";
        } catch (const platform::EQELException& e) {
            // The path stands in brackets behind a fixed text, so both cases must come out in the
            // same form.
            EXPECT_NE(e.Message().find("数据包 XML 文件[" + file + "]"), std::string::npos) << e.Message();
        }
    }
}

}  // namespace test_PackageXml
