// The module's messages and call records: defaults, copying, the layout the
// service expects, streaming, the paging protocol, the server job and the
// silent bill log.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AssetsTestKit.h"
#include "K8_Job_ASSERT.h"
#include "K8_Util_ASSERT_DPRCT.h"
#include "K8_Util_ASSERT_Filter.h"
#include "platform/remote/request.h"
#include "platform/testing/testkit.h"
#include "platform/testing/recordlayout.h"

namespace assets_jobs::test_Messages {
namespace {

using platform::testing::ServiceRecordLayoutOf;
using platform::testing::TRecordLayout;

using testkit::FilledRecord;
using testkit::NewCard;

// ---- messages ---------------------------------------------------------------------------------

TEST(AssetMessages, NewCardMessageHasItsListingSwitchesSet) {
    // Nothing is assigned before the checks, so they pin what construction alone sets.
    TASSERTFilter msg;
    const TASSERTFilterData& d = msg.Data;
    EXPECT_TRUE(d.Flag0 && d.Flag1 && d.Flag2 && d.Modal && d.NormalFilter);
    // One switch that is on makes the whole expression true, so a failure says that some default
    // changed, not which one.
    EXPECT_FALSE(d.NoUI || d.SingleSel || d.ForCardEquipment || d.CallerSelects || d.Flag69);
    EXPECT_EQ(d.CardID, 0);
    EXPECT_EQ(d.PageInfo.PageSize, 0);
    EXPECT_TRUE(d.CondSQL.empty());
}

TEST(AssetMessages, AssigningACardMessageCopiesTheRecordOnly) {
    TASSERTFilter source;
    // The source gets filled data, a row, a card pointer and a callback, so that each thing Assign
    // must leave behind is really there to be copied.
    source.Data = FilledRecord<TASSERTFilterData>();
    source.Add(NewCard());
    auto card = NewCard();
    // Card takes a plain pointer; the local unique_ptr stays the owner.
    source.Card = card.get();
    int selected = 0;
    source.OnSelected = [&](platform::TQELBase*) { ++selected; };

    TASSERTFilter target;
    target.Assign(source);
    // The data arrives in full, while the target stays without rows, card and callback.
    EXPECT_TRUE(platform::RecordEquals(target.Data, source.Data));
    EXPECT_EQ(target.Count(), 0);
    EXPECT_EQ(target.Card, nullptr);
    EXPECT_FALSE(target.OnSelected);
    // Add checks the type of the object it is given: a card is accepted above, a tab message
    // raises an exception.
    EXPECT_THROW(target.Add(std::make_unique<TK8AssetTabsFilter>()), platform::EQELException);  // rows only
}

TEST(AssetMessages, TableLabelByIDPrefersTheBillsOwnTables) {
    // These are references, so the expectations can compare addresses and tell two labels of the
    // same table apart.
    const platform::TQELTableLabel& card = platform::TableLabelByID(tbl_GD_AssetCard_H);
    const platform::TQELTableLabel& decHead = platform::TableLabelByID(tbl_GD_AssetDec_H);
    const platform::TQELTableLabel& decItem = platform::TableLabelByID(tbl_GD_AssetDec_I);

    // Two labels of one table: a second one stands in the detail list.
    platform::TQELDBTableLabel decHeadCopy(decHead.Info());
    // The copy starts from the same table info and has its columns filled from the default column
    // data through the callback.
    decHeadCopy.LoadDefaultInfo([](platform::TQELDBColumnLabel& column, const platform::TQELColumnLabelData& d) {
        column.AssignColumnData(d);
    });
    // The rest of the test means something only if the copy really carries the same table ID as
    // decHead, hence the ASSERT.
    ASSERT_EQ(decHeadCopy.TableID(), tbl_GD_AssetDec_H);
    TK8BillCfgFilter msg;
    msg.MasterLabels = {&decHead, &decItem};
    msg.DetailLabels = {&decHeadCopy, &card};
    // This table stands in both lists; getting decHead and not decHeadCopy shows that the master
    // labels win.
    EXPECT_EQ(msg.TableLabelByID(tbl_GD_AssetDec_H), &decHead);
    // No master label has this table, so the search has to go on into the detail labels, past
    // decHeadCopy.
    EXPECT_EQ(msg.TableLabelByID(tbl_GD_AssetCard_H), &card);
    // An ID that is in neither list gives a null pointer, not an exception.
    EXPECT_EQ(msg.TableLabelByID(0x11408), nullptr);
}

TEST(AssetMessages, ShowBlockStreamsBackByteForByte) {
    TK8AssetTabsShowTypeFileter msg;
    msg.Data = FilledRecord<TK8AssetTabsData>();
    // Writes a running pattern over the raw bytes, 0xA0, 0xA1 and so on, wrapping to 0x00 at index
    // 96. A shifted or dropped byte then shows up in the memcmp, including bytes that belong to no
    // named field.
    for (size_t i = 0; i < sizeof(msg.Show); ++i) reinterpret_cast<uint8_t*>(&msg.Show)[i] = uint8_t(0xA0 + i);
    // Both references are made non-null before saving, so the nulls expected after loading cannot
    // be left over from the sender.
    msg.ShowObject = &msg;
    msg.Data.Sender = &msg;

    TK8AssetTabsShowTypeFileter loaded;
    platform::LoadObjectFromBlob(platform::SaveObjectToBlob(msg), loaded);
    EXPECT_EQ(std::memcmp(&loaded.Show, &msg.Show, sizeof(msg.Show)), 0);
    // Sender is set in msg and null in loaded, yet the records must count as equal: RecordEquals
    // has to leave this reference out, and that is why Sender gets its own check.
    EXPECT_TRUE(platform::RecordEquals(loaded.Data, msg.Data));
    EXPECT_EQ(loaded.ShowObject, nullptr);  // references do not travel
    EXPECT_EQ(loaded.Data.Sender, nullptr);
}

TEST(AssetMessages, CardTabMessagesCopyWhatBothHold) {
    TK8AssetTabsShowTypeFileter show;
    show.Data = FilledRecord<TK8AssetTabsData>();
    show.Data.Sender = &show;
    // 7 here and 3 in the other message make it visible whose show block survives each Assign.
    show.Show.ShowInt1 = 7;
    show.ShowObject = &show;

    TK8AssetTabsFilter tabs;
    tabs.Assign(show);  // the card-tab record of the derived message
    EXPECT_TRUE(platform::RecordEquals(tabs.Data, show.Data));
    // Assign within the process keeps the Sender address, unlike streaming, which drops it.
    EXPECT_EQ(tabs.Data.Sender, &show);

    TK8AssetTabsShowTypeFileter other;
    other.Show.ShowInt1 = 3;
    // Changed after the first Assign, so that other can only get ntYes from tabs and not from
    // show.
    tabs.Data.NotifyType = ntYes;
    other.Assign(tabs);  // the record; the show block stays
    EXPECT_EQ(other.Data.NotifyType, ntYes);
    EXPECT_EQ(other.Show.ShowInt1, 3);

    // Between two messages of the same derived type the show block and ShowObject are copied as
    // well: ShowInt1 goes from 3 to 7.
    other.Assign(show);
    EXPECT_EQ(other.Show.ShowInt1, 7);
    EXPECT_EQ(other.ShowObject, &show);
}

TEST(AssetMessages, UserMessageItemCopiesFlagAndFieldChoice) {
    TK8UserMsgItem item;
    item.ItemFlag = 1;
    // The field choice is one comma-separated string and has to come through the copy unsplit.
    item.Data = {70662, "BillCode,StdName"};
    TK8UserMsgItem copy;
    copy.Assign(item);
    EXPECT_EQ(copy.ItemFlag, 1);
    EXPECT_EQ(copy.Data.TableID, 70662);
    EXPECT_EQ(copy.Data.FieldName, "BillCode,StdName");
}

TEST(AssetMessages, PlainMessagesHaveTheirDefaults) {
    // The bill type can be given on construction or set later with SetBillMngType; both ways must
    // end up in BillMngType.
    EXPECT_EQ(TK8AssetBillMngFilter(btGRTVchr).BillMngType, btGRTVchr);
    TK8AssetBillMngFilter mng;
    mng.SetBillMngType(btBillDel);
    EXPECT_EQ(mng.BillMngType, btBillDel);

    TAssetSelectFilter select;
    // Without a caller's choice both card IDs are 0 and several cards may be selected.
    EXPECT_EQ(select.ShowCardID, 0);
    EXPECT_EQ(select.ExcludeCardID, 0);
    EXPECT_TRUE(select.MultiSel);

    TAuditProcFilter audit;
    EXPECT_FALSE(audit.Result);
    EXPECT_EQ(audit.AuditData.ProcMode, tpuProcAudit);
}

// ---- the layout the service expects ---------------------------------------------------------------

struct LayoutCase {
    const char* name;
    TRecordLayout layout;
    uint32_t size;
    std::vector<std::pair<const char*, uint32_t>> offsets;
};

// The numbers are byte positions and have to agree with each other where records are nested.
// TPageInfoData takes 20 bytes; placed at 96 in TASSERTFilterData it ends at 116, where Int5
// starts, and four more bytes give 120. A field added to a nested record therefore moves the
// numbers of every record in the table that holds it. TK8ASSERTConfirmSPCData is laid out without
// padding: ConfirmText1 follows two one-byte flags directly at 38, and the total of 86 is no
// multiple of four.
TEST(AssetCallRecords, KeepTheServicesLayout) {
    const LayoutCase cases[] = {
        {"TPageInfoData", ServiceRecordLayoutOf<TPageInfoData>(), 20, {{"PageSize", 8}, {"PageKeys", 12}, {"PageOpe", 16}}},
        {"TASSERTFilterData", ServiceRecordLayoutOf<TASSERTFilterData>(), 120,
         {{"CondSQL", 4}, {"NoUI", 8}, {"ForCardEquipment", 10}, {"CardID", 12}, {"Modal", 16}, {"CallerSelects", 17},
          {"ModelID", 20}, {"Text2", 28}, {"Value1", 32}, {"Value4", 56}, {"Text3", 64}, {"NormalFilter", 68},
          {"Flag69", 69}, {"Int1", 72}, {"Int2", 76}, {"Int3", 84}, {"Int4", 88}, {"CfgText", 92}, {"PageInfo", 96},
          {"Int5", 116}}},
        {"TK8ASSERTConfirmSPCData", ServiceRecordLayoutOf<TK8ASSERTConfirmSPCData>(true), 86,
         {{"BillIDs", 16}, {"Text0", 20}, {"ConfirmDate", 28}, {"UnConfirm", 36}, {"SingleBill", 37},
          {"ConfirmText1", 38}, {"UnConfirmText2", 50}, {"ResultMsg", 54}, {"OrgID", 58}, {"BillCfgData", 62}}},
        {"TK8ASSERTGRTVchrSPCData", ServiceRecordLayoutOf<TK8ASSERTGRTVchrSPCData>(), 64,
         {{"DateFrom", 8}, {"DateTo", 16}, {"AllDates", 24}, {"SPCType", 25}, {"CondSQL", 28}, {"Text32", 32},
          {"ResultMsg", 36}, {"OrderText", 40}, {"PageInfo", 44}}},
        {"TK8ASSETMonthEndSPCData", ServiceRecordLayoutOf<TK8ASSETMonthEndSPCData>(), 16,
         {{"Period", 4}, {"CheckOnly", 8}, {"Success", 9}, {"Msg", 12}}},
        {"TK8ASSETForecastSPCData", ServiceRecordLayoutOf<TK8ASSETForecastSPCData>(), 16,
         {{"ForeCastCount", 4}, {"OrgID", 8}, {"Msg", 12}}},
        {"TK8ASSETCardHistoryData", ServiceRecordLayoutOf<TK8ASSETCardHistoryData>(), 32,
         {{"ToDate", 8}, {"BillTag", 16}, {"BillCode", 20}, {"Text2", 24}, {"Text3", 28}}},
        {"TK8ASSETTblbALLSQLSPCData", ServiceRecordLayoutOf<TK8ASSETTblbALLSQLSPCData>(), 32,
         {{"AllSQL", 4}, {"Text2", 8}, {"PageInfo", 12}}},
        {"TCondiData", ServiceRecordLayoutOf<TCondiData>(), 12, {{"CondSQL", 4}, {"Fields", 8}}},
        {"TK8AssetBillAllDetailData", ServiceRecordLayoutOf<TK8AssetBillAllDetailData>(), 36,
         {{"Detail", 12}, {"Assist", 24}}},
        {"TBillDelRecData", ServiceRecordLayoutOf<TBillDelRecData>(), 40,
         {{"RowIntValue", 16}, {"ModelID", 20}, {"DelFlag", 24}, {"UnConfirmFlag", 25}, {"TableID", 28},
          {"ActType", 32}, {"Text", 36}}},
        {"TAssetZCXImportData", ServiceRecordLayoutOf<TAssetZCXImportData>(), 8, {{"Text1", 4}}},
        {"TSvrInfo", ServiceRecordLayoutOf<TSvrInfo>(), 20, {{"Port", 8}, {"UserName", 12}, {"Password", 16}}},
        {"TK8DECParamServiceData", ServiceRecordLayoutOf<TK8DECParamServiceData>(), 92,
         {{"SendFolder", 16}, {"RecvFolder", 28}, {"UserInfo", 32}, {"RemoteSvr", 60}, {"RequestCycle", 80},
          {"RecvPollCycle", 88}}},
        {"TK8DECParamServiceActData", ServiceRecordLayoutOf<TK8DECParamServiceActData>(), 96, {{"Action", 92}}},
        {"TK8AuditDataPackageData", ServiceRecordLayoutOf<TK8AuditDataPackageData>(), 36,
         {{"BillType", 4}, {"IsTakeOrgBack", 8}, {"BillIDs", 16}, {"BillGUIDs", 20}, {"Text2", 28}, {"IsFiling", 32}}},
        {"TChkBlncItemData", ServiceRecordLayoutOf<TChkBlncItemData>(), 40,
         {{"KMID", 4}, {"KMCode", 8}, {"KMIDText", 16}, {"AssetValue", 24}, {"GLValue", 32}}},
    };
    for (const LayoutCase& c : cases) {
        // Adds the record's name to each failure, since the expectations in this loop are shared
        // by all cases.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.layout.Size, c.size);
        // Fields are looked up by name; EXPECT instead of ASSERT lets one run report every wrong
        // offset.
        for (const auto& [field, offset] : c.offsets) EXPECT_EQ(c.layout.OffsetOf(field), offset) << field;
    }
}

// ---- streaming --------------------------------------------------------------------------------------

// A record filled in every field comes back equal.
template <platform::K8Record R>
std::function<void()> RecordRoundTrip() {
    // Only builds the check; it runs when the table's loop calls it, under the trace of its name.
    return [] {
        const R sent = FilledRecord<R>();
        // Without this guard a record that the filler does not touch would pass even if nothing
        // were written, because the reader starts from the same defaults.
        ASSERT_FALSE(platform::RecordEquals(sent, R{})) << "the filler left the record as it was";
        platform::TQELBlob bytes;
        {
            // The inner block ends the writer's life before a reader is opened on the same bytes.
            platform::TQELWriter writer(bytes);
            platform::WriteRecord(writer, sent);
        }
        R read{};
        platform::TQELReader reader(bytes);
        platform::ReadRecord(reader, read);
        // Bytes left over mean that writing and reading disagree on the format, which the
        // comparison of the fields alone could miss.
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_TRUE(platform::RecordEquals(read, sent));
    };
}

// A persistent object comes back with the same data (and rows, when it holds some).
template <class T>
std::function<void()> ObjectRoundTrip(std::function<void(T&)> fill) {
    // The fill function is captured by value, because the check runs long after the table entry
    // was built.
    return [fill] {
        T sent;
        fill(sent);
        auto read = std::make_unique<T>();
        platform::LoadObjectFromBlob(platform::SaveObjectToBlob(sent), *read);
        EXPECT_TRUE(read->SameData(sent));
        // Decided at compile time, so message types without rows need no Count or Items for this
        // template to compile.
        if constexpr (std::is_base_of_v<platform::TQELCollection, T>) {
            // ASSERT leaves the check here; the loop would otherwise ask for rows that were not
            // read.
            ASSERT_EQ(read->Count(), sent.Count());
            for (int i = 0; i < sent.Count(); ++i) {
                // Rows come in two kinds with different comparisons: cache items compare their
                // field values, parameter objects their data. The sent row decides which one is
                // used, and ItemAs fetches the read row as the same kind.
                if (auto* row = dynamic_cast<platform::TQELCacheItem*>(sent.Items(i))) {
                    EXPECT_TRUE(row->SameValues(read->template ItemAs<platform::TQELCacheItem>(i)));
                } else if (auto* item = dynamic_cast<platform::TQELParameterObj*>(sent.Items(i))) {
                    EXPECT_TRUE(item->SameData(read->template ItemAs<platform::TQELParameterObj>(i)));
                }
            }
        }
    };
}

// The id goes into both RwID and BillCode, so SampleCard(3) holds 3 and "ZC-3", and rows that were
// swapped or mixed up no longer match. 1234.5 has an exact binary form and survives streaming
// without rounding.
std::unique_ptr<platform::TK8CacheItem> SampleCard(int id) {
    auto card = NewCard();
    card->FieldByName("RwID").SetAsInteger(id);
    card->FieldByName("BillCode").SetAsString("ZC-" + std::to_string(id));
    card->FieldByName("OrgnValue").SetAsFloat(1234.5);
    return card;
}

TEST(AssetCallRecords, EveryMessageAndRecordStreamsBack) {
    // Pairs a name for the failure trace with a check to run later. A new record needs one line
    // here, a new message also a function that fills it with values other than its defaults.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"TPageInfoData", RecordRoundTrip<TPageInfoData>()},
        {"TCodeInfoRec", RecordRoundTrip<TCodeInfoRec>()},
        {"TASSERTFilterData", RecordRoundTrip<TASSERTFilterData>()},
        {"TK8AssetTabsData", RecordRoundTrip<TK8AssetTabsData>()},
        {"TK8SelFieldItemData", RecordRoundTrip<TK8SelFieldItemData>()},
        {"TBillsFilterData", RecordRoundTrip<TBillsFilterData>()},
        {"TAthrConditionFilterData", RecordRoundTrip<TAthrConditionFilterData>()},
        {"TK8AuditDataPackageData", RecordRoundTrip<TK8AuditDataPackageData>()},
        {"TK8ASSERTConfirmSPCData", RecordRoundTrip<TK8ASSERTConfirmSPCData>()},
        {"TK8ASSERTGRTVchrSPCData", RecordRoundTrip<TK8ASSERTGRTVchrSPCData>()},
        {"TK8ASSETMonthEndSPCData", RecordRoundTrip<TK8ASSETMonthEndSPCData>()},
        {"TK8ASSETForecastSPCData", RecordRoundTrip<TK8ASSETForecastSPCData>()},
        {"TK8ASSETCardHistoryData", RecordRoundTrip<TK8ASSETCardHistoryData>()},
        {"TK8ASSETTblbALLSQLSPCData", RecordRoundTrip<TK8ASSETTblbALLSQLSPCData>()},
        {"TCondiData", RecordRoundTrip<TCondiData>()},
        {"TK8AssetBillAllDetailData", RecordRoundTrip<TK8AssetBillAllDetailData>()},
        {"TBillDelRecData", RecordRoundTrip<TBillDelRecData>()},
        {"TAssetZCXImportData", RecordRoundTrip<TAssetZCXImportData>()},
        {"TSvrInfo", RecordRoundTrip<TSvrInfo>()},
        {"TK8DECParamServiceData", RecordRoundTrip<TK8DECParamServiceData>()},
        {"TK8DECParamServiceActData", RecordRoundTrip<TK8DECParamServiceActData>()},
        {"TChkBlncItemData", RecordRoundTrip<TChkBlncItemData>()},
        {"TASSERTFilter", ObjectRoundTrip<TASSERTFilter>([](TASSERTFilter& m) {
             m.Data = FilledRecord<TASSERTFilterData>();
             // Two different cards, so that the order of the rows is checked along with their
             // number.
             m.Add(SampleCard(1));
             m.Add(SampleCard(2));
         })},
        {"TK8AssetTabsFilter", ObjectRoundTrip<TK8AssetTabsFilter>([](TK8AssetTabsFilter& m) {
             m.Data = FilledRecord<TK8AssetTabsData>();
         })},
        {"TK8AssetTabsShowTypeFileter", ObjectRoundTrip<TK8AssetTabsShowTypeFileter>([](TK8AssetTabsShowTypeFileter& m) {
             m.Data = FilledRecord<TK8AssetTabsData>();
             m.Show.ShowInt2 = 5;
             m.Show.ShowKind = 2;
         })},
        {"TK8UserMsgItem", ObjectRoundTrip<TK8UserMsgItem>([](TK8UserMsgItem& m) {
             m.ItemFlag = 1;
             m.Data = FilledRecord<TK8SelFieldItemData>();
         })},
        {"TBillsFilter", ObjectRoundTrip<TBillsFilter>([](TBillsFilter& m) {
             m.Data = FilledRecord<TBillsFilterData>();
             m.Add(SampleCard(3));
         })},
        {"TAthrConditionFilter", ObjectRoundTrip<TAthrConditionFilter>([](TAthrConditionFilter& m) {
             m.Data = FilledRecord<TAthrConditionFilterData>();
         })},
        {"TK8AssetChkBlnc", ObjectRoundTrip<TK8AssetChkBlnc>([](TK8AssetChkBlnc& m) {
             // The items are reached by index without any Add; the object brings its own.
             m.GetItems(0).SetKMID(1601);
             m.GetItems(0).Data.KMCode = "1601";
             m.GetItems(1).Data.GLValue = 12.5;
         })},
        {"TGDASSERTDPRCTor", ObjectRoundTrip<TGDASSERTDPRCTor>([](TGDASSERTDPRCTor& m) { m.Digits = {3, 5}; })},
        {"TK8SaveCacheItemJob", ObjectRoundTrip<TK8SaveCacheItemJob>([](TK8SaveCacheItemJob& m) {
             // The job is filled in its own field, its method and its rows, so all three parts
             // take part in the round trip.
             m.Int1 = 42;
             m.SetMethod(jm_scimSave);
             m.Add(SampleCard(4));
         })},
    };
    for (const auto& [name, check] : cases) {
        SCOPED_TRACE(name);
        // A fatal failure inside a check ends only that check; the loop goes on with the remaining
        // types.
        check();
    }
}

TEST(AssetCallRecords, ReconciliationReadsBackWithItsAccounts) {
    TK8AssetChkBlnc stored;
    stored.GetItems(0).SetKMID(1601);
    stored.GetItems(0).Data.KMName = "固定资产";
    stored.GetItems(1).SetKMID(1602);
    TK8AssetChkBlnc loaded;
    // Takes the route through hex text, where the table above uses the binary blob.
    platform::LoadObjectFromHexStr(platform::SaveObjectToHexStr(stored), loaded);
    // Nothing was added to either object, so the count of two comes from the accounts themselves.
    ASSERT_EQ(loaded.Count(), 2);
    // Only SetKMID(1601) was called, so the text form of the ID is derived there and then has to
    // travel with it.
    EXPECT_EQ(loaded.GetItems(0).Data.KMIDText, "1601");
    EXPECT_EQ(loaded.GetItems(0).Data.KMName, "固定资产");
    // The test never sets ChkType; the second account has this type by its position.
    EXPECT_EQ(loaded.GetItems(1).Data.ChkType, TChkType::ctAssetDPRCT);
    EXPECT_EQ(loaded.GetItems(1).Data.KMIDText, "1602");
}

// ---- calls to the module service -------------------------------------------------------------------

TEST(AssetCallRecords, PagedListingSendsBackTheServicesState) {
    // Answers calls to this service ID inside the test and records what was sent.
    platform::TFakeService service(AssetServiceID);
    service.AnswerCall<TK8ASSERTGRTVchrSPCData>([](TK8ASSERTGRTVchrSPCData& rec, platform::TQELSimpleCallContext& call) {
        TPageInfoData& page = rec.PageInfo;
        page.PageCount = 3;
        // The handler keeps no state between calls and works out the page from what the caller
        // sends. The first call gives page 1 and keys {100}; the second arrives with PageNo 1 and
        // becomes page 2 with keys {100, 200}.
        page.PageNo = page.PageOpe == potFirst ? 1 : page.PageNo + 1;
        page.PageKeys.push_back(page.PageNo * 100);
        // This one record set is what the caller receives as the single entry in first.
        auto& rows = call.AddRecordSet();
        rows.AddField("RwID", platform::dtInteger);
        rows.AppendRow({platform::Variant(page.PageNo)});
    });

    TK8ASSERTGRTVchrSPCData listing;
    listing.TableID = int32_t(tbl_GD_AssetDec_H);
    listing.SPCType = gstData;
    // Starts the paging: size 50, operation potFirst, page number 0 and no keys, as the recorded
    // first call shows.
    listing.PageInfo = NewPageInfo();
    auto first = platform::SimpleCall(listing, 0, AssetServiceID, {}, {0, 1, 3});
    ASSERT_EQ(first.size(), 1u);
    // The answer is written back into the record that was passed in, so the page state is now in
    // listing.
    EXPECT_EQ(listing.PageInfo.PageNo, 1);

    // Has to start from the answered state: it changes the operation and keeps number, count, keys
    // and size. With a fresh page info the service would lose its place.
    listing.PageInfo = NextPageInfo(listing.PageInfo, potNext);
    platform::SimpleCall(listing, 0, AssetServiceID, {}, {0, 1, 3});
    EXPECT_EQ(listing.PageInfo.PageNo, 2);

    // The recorded calls hold the records as they were sent, before the handler changed them. That
    // is why the first still has page number 0 although the handler set it to 1.
    const auto sent = service.SentCalls<TK8ASSERTGRTVchrSPCData>();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].PageInfo.PageSize, 50);
    EXPECT_EQ(sent[0].PageInfo.PageOpe, potFirst);
    EXPECT_EQ(sent[0].PageInfo.PageNo, 0);
    EXPECT_TRUE(sent[0].PageInfo.PageKeys.empty());
    EXPECT_EQ(sent[1].PageInfo.PageOpe, potNext);
    EXPECT_EQ(sent[1].PageInfo.PageNo, 1);
    EXPECT_EQ(sent[1].PageInfo.PageCount, 3);
    // The one key is 1 * 100 from the first answer; the 200 that the handler adds in the second
    // call is not in what was sent.
    EXPECT_EQ(sent[1].PageInfo.PageKeys, std::vector<int32_t>{100});
    EXPECT_EQ(sent[1].PageInfo.PageSize, 50);
}

TEST(AssetCallRecords, ConfirmationAnswersInPlace) {
    platform::TFakeService service(AssetServiceID);
    service.AnswerCall<TK8ASSERTConfirmSPCData>([](TK8ASSERTConfirmSPCData& rec) {
        // A refusal comes back as text in the record; an empty ResultMsg means that there was no
        // objection.
        rec.ResultMsg = rec.UnConfirm ? "单据已被引用，不能取消确认！" : "";
        rec.Text0 = "11,12";
    });
    TK8ASSERTConfirmSPCData rec;
    rec.ModelID = 176;
    rec.BillIDs = {11, 12};
    rec.UnConfirm = true;
    // Set in the nested configuration record to show that it is sent along with the outer one.
    rec.BillCfgData.PeriodLimit = 12;
    platform::SimpleCall(rec, 0, AssetServiceID);
    // The call changed rec itself, so the answer is read from the same object that carried the
    // question.
    EXPECT_EQ(rec.ResultMsg, "单据已被引用，不能取消确认！");
    EXPECT_EQ(rec.Text0, "11,12");
    EXPECT_EQ(service.SentCalls<TK8ASSERTConfirmSPCData>().at(0).BillCfgData.PeriodLimit, 12);
}

TEST(AssetCallRecords, SaveJobCarriesRowsToTheService) {
    platform::TFakeService service(AssetServiceID);
    // The handler is chosen by job type and method together, so the job must be added with the
    // same jm_scimSave to reach it.
    service.Answer<TK8SaveCacheItemJob>(jm_scimSave, [](TK8SaveCacheItemJob& job) {
        for (int i = 0; i < job.Count(); ++i)
            job.ItemAs<platform::TK8CacheItem>(i).FieldByName("RwID").SetAsInteger(900 + i);
    });
    platform::IQELRequest request(AssetServiceID);
    // Add hands back a reference to the request's own job; it is filled before Execute and read
    // again after it.
    auto& job = request.Add<TK8SaveCacheItemJob>(jm_scimSave);
    job.Int1 = 1;
    // The card leaves with RwID 0, so the 900 expected later can only come from the service, as
    // 900 + 0 for the first row.
    job.Add(SampleCard(0));
    request.Execute();
    EXPECT_EQ(job.ItemAs<platform::TK8CacheItem>(0).FieldByName("RwID").AsInteger(), 900);
    // Looks at the job as the service received it, whereas the line before looks at the job after
    // the answer.
    EXPECT_EQ(service.LastSent<TK8SaveCacheItemJob>(jm_scimSave).Int1, 1);
    EXPECT_TRUE(platform::BaseRegistry().Contains(0x12610024));
}

TEST(AssetMessages, NullBillLogAgreesSilently) {
    TNullBillLog log;
    // Questions are answered without asking anyone: yes to AskMsg, and choice 1 to QueryMsg.
    EXPECT_TRUE(log.AskMsg("是否继续？"));
    EXPECT_EQ(log.QueryMsg("请选择"), 1);
    // Starts as true, so that the false expected afterwards proves LogMsg wrote to the flag it was
    // given.
    bool flag = true;
    log.LogMsg(2, "提示", flag);
    EXPECT_FALSE(flag);
}

}  // namespace
}  // namespace assets_jobs
