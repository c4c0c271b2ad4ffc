// The exchange-centre envelopes, single-file zip archives, the exchange
// utilities and log, the exchange-centre entry points, and the transfer
// items and job.

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <pugixml.hpp>
#include <regex>
#include <thread>

#include "AssetsTestKit.h"
#include "K8_DEC.h"
#include "K8_Job_TransData.h"
#include "K8_Util_ASSERT_DataPackage.h"
#include "K8_Util_DataExchangeCenter.h"
#include "K8_Util_ForFZDEC.h"
#include "K8_Util_TransportData.h"
#include "PackageTestKit.h"
#include "platform/testing/testkit.h"
#include "platform/core/text.h"

namespace test_Exchange {

using namespace assets_jobs;
using namespace assets_jobs::testkit;

namespace {

// A balance-table package with a row of Chinese text.
std::unique_ptr<TTableDataPackage> SamplePackage() {
    // Caption, row and organisation carry Chinese text, so a mistake in a code page on the way out
    // or back shows up as a difference in the package.
    auto p = std::make_unique<TTableDataPackage>();
    p->SetCaption("余额表数据");
    AddHead(p->AddTableItem(TableLabelByID(tbl_TestHead)).Rows, 1, "余额-01");
    p->Orgs.AddOrg(5, "本单位", "001");
    return p;
}

// A context whose diagnostic log is a file of the scratch folder.
struct LoggedContext {
    explicit LoggedContext(const ScratchFolder& folder)
        : log(folder / "诊断.log"), context(platform::TAppSettings{{DECLogFileSetting, log}}) {}
    // Gives an empty text while nothing has been logged, so a test can search it without first
    // asking for the file. The log is stored in GBK and decoded here for comparison with the UTF-8
    // literals.
    std::string LogText() const { return std::filesystem::exists(log) ? platform::fromGbk(ReadBytes(log)) : ""; }
    // Has to stay declared before context: members are initialised in this order, and the settings
    // of the session are built from this path.
    std::string log;
    platform::testing::TTestSession context;
};

// A zip archive of the given entries (stored name, content), made with libzip.
void MakeZip(const std::string& file, const std::vector<std::pair<std::string, std::string>>& entries) {
    // Builds archives that CompressFileToZip would not make, with several entries or with paths in
    // their names. A failed ASSERT leaves only this helper, and the calling test goes on.
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, content] : entries) {
        // The last argument 0 leaves the buffer with the caller. libzip reads it only in
        // zip_close, so entries has to live until then.
        zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_RAW), 0);
    }
    // The archive is written to disk only here, so errors in reading the sources or writing the
    // file appear as a failed close.
    ASSERT_EQ(zip_close(zip), 0);
}

// Reads the name of the only entry as raw bytes, without conversion, so a test can tell a UTF-8
// name from a GBK one. The texts in angle brackets stand in for a name and make a failed
// comparison explain itself.
std::string StoredName(const std::string& zipFile) {
    int error = 0;
    zip_t* zip = zip_open(zipFile.c_str(), ZIP_RDONLY, &error);
    if (!zip) return "<no archive>";
    // Copied into a string before zip_discard, because the pointer from zip_get_name belongs to
    // the open archive.
    std::string name = zip_get_num_entries(zip, 0) == 1 ? zip_get_name(zip, 0, ZIP_FL_ENC_RAW) : "<not one item>";
    zip_discard(zip);
    return name;
}

}  // namespace

// ---- envelopes ----------------------------------------------------------------------------

TEST(ExchangeEnvelope, WritesTheHeaderAndThePackageInGB2312) {
    ScratchFolder folder;
    const std::string file = folder / "envelope.xml";
    const auto package = SamplePackage();
    WriteXMLToDoc(file, "02", "余额表数据", "K8ZC", "110000", *package);

    const std::string bytes = ReadBytes(file);
    // rfind from position 0 can match only at the start, so this checks that the file begins with
    // the declaration.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"GB2312\"?>", 0), 0u);
    EXPECT_NE(bytes.find(platform::toGbk("余额表数据")), std::string::npos);  // written in the Chinese code page
    // The bytes are parsed by the program's own reader, which converts the encoding. The literals
    // below can therefore be compared as UTF-8.
    pugi::xml_document doc;
    LoadExchangeXml(doc, bytes, file);
    const pugi::xml_node root = doc.child("root");
    // Collects the element names in document order, since a lookup by name would not notice a
    // changed order.
    std::vector<std::string> order;
    for (pugi::xml_node child : root.child("header").children()) order.push_back(child.name());
    EXPECT_EQ(order,
              (std::vector<std::string>{"version", "compressCode", "encrptCode", "name", "description", "exchangeId",
                                        "responseFlag", "sendTime", "year", "sendApp", "sender", "receivers",
                                        "dataType", "agencyCode", "admDivCode", "payBankCode", "clearBankCode"}));
    const pugi::xml_node header = root.child("header");
    EXPECT_STREQ(header.child_value("name"), "余额表数据");
    EXPECT_STREQ(header.child_value("sendApp"), "K8ZC");
    EXPECT_STREQ(header.child_value("dataType"), "02");
    EXPECT_STREQ(header.child_value("admDivCode"), "110000");
    // child_value gives an empty text for a missing element too. The list of names above is what
    // shows that version is present and merely empty.
    EXPECT_STREQ(header.child_value("version"), "");
    EXPECT_TRUE(std::regex_match(header.child_value("sendTime"), std::regex(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2})")));
    EXPECT_EQ(header.child_value("year"), std::to_string(platform::YearOf(platform::Now())));
    // The body is the package's blob as hexadecimal text, so the binary data passes through XML
    // and the code page unchanged.
    EXPECT_EQ(root.child_value("data"), platform::BlobToHexStr(SaveObjectToBlob(*package)));
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"envelope.xml"});  // no temporary file left
}

TEST(ExchangeEnvelope, WrittenZippedUnzippedAndReadBackByteForByte) {
    ScratchFolder folder;
    const std::string file = folder / "余额表.xml";
    const auto package = SamplePackage();
    WriteXMLToDoc(file, "02", "余额表数据", "K8ZC", "110000", *package);

    // zipName goes in empty and comes back as the name chosen: the source file's, with the
    // extension .zip, in the same folder.
    std::string zipName;
    ASSERT_TRUE(CompressFileToZip(file, zipName, true));
    EXPECT_EQ(zipName, folder / "余额表.zip");
    EXPECT_EQ(StoredName(zipName), "余额表.xml");

    // Unpacking happens in a folder of its own; next to the source it would write to the same
    // name, and the comparison would have nothing to compare with.
    std::filesystem::create_directory(folder.Path() / "in");
    std::string unzipped;
    // The archive is renamed to got.zip, so the name of the unpacked file can only come from the
    // entry stored inside.
    const std::string zipCopy = (folder.Path() / "in" / "got.zip").string();
    std::filesystem::copy_file(zipName, zipCopy);
    ASSERT_TRUE(DecompressZipToFile(zipCopy, unzipped, true));
    EXPECT_EQ(unzipped, (folder.Path() / "in" / "余额表.xml").string());
    EXPECT_EQ(ReadBytes(unzipped), ReadBytes(file));

    TTableDataPackage back;
    DoFileProc(unzipped, back);
    // Both packages are compared through their saved form, which covers all they store without
    // listing the fields.
    EXPECT_EQ(SaveObjectToBlob(back), SaveObjectToBlob(*package));
}

// A missing file is no error here: the call returns without an exception and the object keeps what
// it held. A file that exists but cannot be read as an envelope is refused, as the next test
// shows.
TEST(ExchangeEnvelope, MissingFileLoadsNothing) {
    ScratchFolder folder;
    auto package = SamplePackage();
    const auto before = SaveObjectToBlob(*package);
    EXPECT_NO_THROW(DoFileProc(folder / "none.xml", *package));
    EXPECT_EQ(SaveObjectToBlob(*package), before);
}

TEST(ExchangeEnvelope, RefusesFilesThatAreNoEnvelopeAndLeavesTheObject) {
    ScratchFolder folder;
    const std::string good = folder / "good.xml";
    WriteXMLToDoc(good, "02", "余额表数据", "K8ZC", "110000", *SamplePackage());
    const std::string envelope = ReadBytes(good);
    // Correct hexadecimal text of a correct blob, but of a different class. It gets past the hex
    // step and has to be refused when the object is loaded.
    const std::string otherClass =
        "<root><data>" + platform::BlobToHexStr(SaveObjectToBlob(TK8AuditDataPackage())) + "</data></root>";
    // 300 nested elements, to pass the reader's limit on depth.
    std::string deep;
    for (int i = 0; i < 300; ++i) deep += "<a>";
    for (int i = 0; i < 300; ++i) deep += "</a>";
    // The field says holds a part of the expected message, so each file must fail for its own
    // reason and not by accident for another. The two undecodable cases differ in their
    // declaration: FF FF is no GBK character, and a lone C3 begins a UTF-8 sequence that never
    // ends.
    const struct {
        const char* name;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"truncated", envelope.substr(0, envelope.size() / 2), "格式错误"},
        {"malformed", "<root><data>00</root>", "格式错误"},
        {"empty", "", "格式错误"},
        {"wrong root", "<rot><data>00</data></rot>", "根元素是 rot"},
        {"no data", "<root><header/></root>", "root/data"},
        {"bad hex", "<root><data>XYZ</data></root>", "数据无法读取"},
        {"another class", otherClass, "数据无法读取"},
        {"huge attribute", "<root a=\"" + std::string(5000, 'x') + "\"><data/></root>", "过长"},
        {"deep nesting", "<root>" + deep + "<data/></root>", "嵌套"},
        {"not GBK", "<?xml version=\"1.0\" encoding=\"GB2312\"?><root><data>\xFF\xFF</data></root>", "GB2312"},
        {"not UTF-8", "<root><data>\xC3</data></root>", "UTF-8"},
        {"other encoding", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><root/>", "不受支持"},
    };
    auto package = SamplePackage();
    const auto before = SaveObjectToBlob(*package);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder / (std::string(c.name) + ".xml");
        WriteBytes(file, c.bytes);
        try {
            DoFileProc(file, *package);
            // Records the failure but lets the loop go on to the remaining files.
            ADD_FAILURE() << "accepted";
        } catch (const platform::EQELException& e) {
            // The message has to name the file as well as the reason, so that a bad file can be
            // found among many.
            EXPECT_NE(e.Message().find(file), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.says), std::string::npos) << e.Message();
        }
        // Checked after every file, because one package is used for all: a half-finished load
        // would otherwise spoil the cases after it.
        EXPECT_EQ(SaveObjectToBlob(*package), before);
    }
}

TEST(ExchangeEnvelope, TextOutsideTheCodePageIsRefusedAndNothingIsWritten) {
    ScratchFolder folder;
    // The emoji has no place in GBK. The call must throw instead of writing a substitute
    // character, and the empty folder afterwards shows that no temporary file stays behind either.
    EXPECT_THROW(WriteXMLToDoc(folder / "e.xml", "02", "表情😀", "K8ZC", "110000", *SamplePackage()),
                 platform::EQELException);
    EXPECT_TRUE(folder.Files().empty());
}

// ---- zip archives -------------------------------------------------------------------------

TEST(ExchangeZip, StoresTheNameInTheCodePageAskedFor) {
    ScratchFolder folder;
    const std::string file = folder / "数据.txt";
    WriteBytes(file, "abc");
    // Filled in beforehand, these names are used as they are. With two empty ones, both archives
    // would get the same name derived from the source.
    std::string utf8Zip = folder / "u.zip", gbkZip = folder / "g.zip";
    ASSERT_TRUE(CompressFileToZip(file, utf8Zip, true));
    // The last argument selects the code page of the stored name, true for UTF-8 and false for
    // GBK. The content is not affected.
    ASSERT_TRUE(CompressFileToZip(file, gbkZip, false));
    EXPECT_EQ(StoredName(utf8Zip), "数据.txt");
    EXPECT_EQ(StoredName(gbkZip), platform::toGbk("数据.txt"));

    // Unpacked with the matching setting, both give the file its name back.
    for (const auto& [zipName, fromUtf8] : {std::pair{utf8Zip, true}, std::pair{gbkZip, false}}) {
        // The source is removed first, so the file read below must have come out of the archive.
        std::filesystem::remove(file);
        // An empty name asks for the stored one; the file then goes into the folder of the
        // archive.
        std::string name;
        ASSERT_TRUE(DecompressZipToFile(zipName, name, fromUtf8));
        EXPECT_EQ(name, file);
        EXPECT_EQ(ReadBytes(file), "abc");
    }
}

// A missing source is reported by the return value alone. The name stays empty, so no caller is
// given the path of a file that does not exist.
TEST(ExchangeZip, MissingFileGivesFalseAndCreatesNothing) {
    ScratchFolder folder;
    std::string zipName;
    EXPECT_FALSE(CompressFileToZip(folder / "none.txt", zipName, true));
    EXPECT_TRUE(zipName.empty());
    EXPECT_FALSE(DecompressZipToFile(folder / "none.zip", zipName, true));
    EXPECT_TRUE(folder.Files().empty());
}

TEST(ExchangeZip, GivenFileNameNamesTheUnpackedFile) {
    ScratchFolder folder;
    const std::string file = folder / "a.txt";
    WriteBytes(file, "content");
    std::string zipName;
    ASSERT_TRUE(CompressFileToZip(file, zipName, true));
    std::filesystem::create_directory(folder.Path() / "out");
    // A name that is not empty decides folder and file name, and the stored name a.txt is ignored.
    std::string target = (folder.Path() / "out" / "b.dat").string();
    ASSERT_TRUE(DecompressZipToFile(zipName, target, true));
    EXPECT_EQ(target, (folder.Path() / "out" / "b.dat").string());
    EXPECT_EQ(ReadBytes(target), "content");
}

TEST(ExchangeZip, CorruptArchivesAreRefusedWithTheReasonLoggedAndNothingWritten) {
    ScratchFolder folder;
    // The log lies in the scratch folder itself, which is why it appears in the list of files
    // expected below.
    LoggedContext logged(folder);
    std::filesystem::create_directory(folder.Path() / "z");
    const std::string source = folder / "z/data.txt";
    WriteBytes(source, std::string(20000, 'k') + "尾");
    std::string good;
    ASSERT_TRUE(CompressFileToZip(source, good, true));
    // Removed so that a partly unpacked data.txt would stand out in the folder.
    std::filesystem::remove(source);
    const std::string archive = ReadBytes(good);
    std::string flipped = archive;
    // The local header takes 30 bytes and the name data.txt 8 more, so offset 40 lies behind both.
    // The archive still opens normally, and the damage shows only when the entry is unpacked.
    flipped[40] = char(flipped[40] ^ 0x5A);  // inside the compressed data
    // The first row begins with the signature of a zip entry, so a look at the first bytes is not
    // enough to refuse it. The second has lost its end, where the directory of a zip file is kept.
    const std::pair<const char*, std::string> cases[] = {
        {"garbage", "PK\x03\x04 not really a zip"},
        {"truncated", archive.substr(0, archive.size() / 2)},
        {"damaged data", flipped},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        // Overwrites the same archive in each round, so data.zip remains the only file expected in
        // the folder.
        WriteBytes(good, bytes);
        std::string fileName;
        EXPECT_FALSE(DecompressZipToFile(good, fileName, true));
        EXPECT_TRUE(fileName.empty());
        EXPECT_EQ(folder.Files(), (std::vector<std::string>{"z", "诊断.log"}));
        std::vector<std::string> inZ;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path() / "z"))
            inZ.push_back(e.path().filename());
        EXPECT_EQ(inZ, std::vector<std::string>{"data.zip"});
        EXPECT_NE(logged.LogText().find("Data=DecompressZipToFile:"), std::string::npos);
    }
}

TEST(ExchangeZip, StoredPathsCannotLeaveTheTargetFolder) {
    ScratchFolder folder;
    std::filesystem::create_directory(folder.Path() / "in");
    const std::string archive = folder / "in/evil.zip";
    // The stored path climbs two folders up. Only its last part, evil.txt, may be used for the
    // name, and the file goes next to the archive.
    MakeZip(archive, {{"../../evil.txt", "x"}});
    std::string name;
    ASSERT_TRUE(DecompressZipToFile(archive, name, true));
    EXPECT_EQ(name, (folder.Path() / "in" / "evil.txt").string());
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "evil.txt"));
}

TEST(ExchangeZip, AnArchiveOfTwoItemsIsNotASingleFile) {
    ScratchFolder folder;
    const std::string archive = folder / "two.zip";
    MakeZip(archive, {{"a.txt", "a"}, {"b.txt", "b"}});
    std::string name;
    // False here does not mean that nothing was written. The entries are on disk, but no single
    // name can be returned, so fileName stays empty and a caller has to clear the folder itself.
    EXPECT_FALSE(DecompressZipToFile(archive, name, true));
    EXPECT_TRUE(name.empty());
    EXPECT_EQ(ReadBytes(folder / "b.txt"), "b");  // every item is unpacked all the same
}

// ---- utilities --------------------------------------------------------------------------

TEST(ExchangeUtilities, GuidHexTextInMemoryOrder) {
    // The sample's bytes count up from 00 to 0F, so any reordering shows. The usual text form of a
    // GUID prints its first fields as numbers, which swaps their bytes on little-endian machines;
    // this form does not.
    const platform::TGUID g = FixedGUID(0);
    EXPECT_EQ(GuidToHex(g), "000102030405060708090A0B0C0D0E0F");
    // Lower-case digits are read as well, though GuidToHex writes upper case.
    EXPECT_EQ(HexToGUID("000102030405060708090a0b0c0d0e0f"), g);
    EXPECT_THROW(HexToGUID("0001"), platform::EConvertError);
}

TEST(ExchangeUtilities, IntervalsInMilliseconds) {
    // One day, one hour, one minute, one second and one millisecond. The record ends at seconds,
    // so the way back gives one millisecond less.
    const uint32_t ms = 86400000u + 3600000u + 60000u + 1000u + 1u;
    const TTimeRec rec = MilliSecondToTimeRec(ms);
    EXPECT_EQ(rec, (TTimeRec{1, 1, 1, 1}));
    EXPECT_EQ(TimeRecToMilliSecond(rec), int32_t(ms - 1));
    // 4294967295 ms are 49 days, 17 hours, 2 minutes and 47 seconds; read as a signed number it
    // would be -1.
    EXPECT_EQ(MilliSecondToTimeRec(0xFFFFFFFFu), (TTimeRec{49, 17, 2, 47}));             // taken as unsigned
    // 25 days are 2160000000 ms, more than the 2147483647 an int32_t can hold, so the result is
    // -2134967296. Durations of this length cannot be compared by their sign.
    EXPECT_EQ(TimeRecToMilliSecond({25, 0, 0, 0}), int32_t(uint32_t(25u * 86400000u)));  // wraps at 32 bits
}

TEST(ExchangeUtilities, FileTimeStamps) {
    EXPECT_EQ(FormatFileDateTime(platform::EncodeDateTime(2026, 3, 5, 7, 8, 9, 12)), "_20260305-070809012");
    // Without an argument there is no fixed text to expect, so only the shape is checked. The
    // pattern accepts a blank in place of a leading digit.
    EXPECT_TRUE(
        std::regex_match(FormatFileDateTime(), std::regex(R"(_\d{4}[ \d]\d[ \d]\d-[ \d]\d[ \d]\d[ \d]\d[ \d]{2}\d)")));
}

TEST(ExchangeUtilities, FileNamesOfDownloadEntries) {
    // The value runs from data_url= to the next blank or the end of the entry, and the key is
    // found in either case. An entry without the key gives an empty text.
    EXPECT_EQ(GetFileName("name=a data_url=/x/y/z.xml"), "/x/y/z.xml");
    EXPECT_EQ(GetFileName("DATA_URL=/a.xml size=3"), "/a.xml");
    EXPECT_EQ(GetFileName("name=a size=3"), "");
    EXPECT_EQ(getRealFileName("/x/y/z.xml"), "z.xml");
    EXPECT_EQ(getRealFileName("z.xml"), "z.xml");
    // Nothing follows the last slash, so the name is empty; callers have to expect that for a
    // folder path.
    EXPECT_EQ(getRealFileName("/x/"), "");
}

TEST(ExchangeUtilities, WorkFoldersAreDeletedWithTheirContent) {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.Path() / "w" / "sub");
    WriteBytes(folder / "w/sub/f.txt", "x");
    EXPECT_TRUE(DelectDirectory(folder / "w"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "w"));
    // False covers both a folder that is already gone and the paths that must never be deleted,
    // the empty one and the root.
    EXPECT_FALSE(DelectDirectory(folder / "w"));
    EXPECT_FALSE(DelectDirectory(""));
    EXPECT_FALSE(DelectDirectory("/"));

    // These are the module's real work folders and not part of the scratch folder. DeleteOldFile
    // removes them with all they contain, so nothing worth keeping may lie there when the test
    // runs.
    std::filesystem::create_directories(std::filesystem::path(DECUploadFolder()) / "x");
    std::filesystem::create_directories(DECDownloadFolder());
    EXPECT_EQ(std::filesystem::path(DECUploadFolder()).parent_path(), std::filesystem::path(ModuleFolder()));
    DeleteOldFile();
    EXPECT_FALSE(std::filesystem::exists(DECUploadFolder()));
    EXPECT_FALSE(std::filesystem::exists(DECDownloadFolder()));
    EXPECT_NO_THROW(DeleteOldFile());  // nothing to delete
}

TEST(ExchangeUtilities, PoolRemovesObjectsInPlaceAndIsSafeAcrossThreads) {
    TResPool pool;
    // Plain pointers kept for comparison only; the pool owns the objects.
    std::vector<platform::TQELBase*> objects;
    for (int i = 0; i < 3; ++i) {
        auto obj = std::make_unique<TResBase>();
        objects.push_back(obj.get());
        pool.Add(std::move(obj));
    }
    // Remove hands the object back to the caller, while Delete destroys it. The others move up and
    // keep their order.
    auto middle = pool.Remove(objects[1]);
    EXPECT_EQ(middle.get(), objects[1]);
    ASSERT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.GetItems(0), objects[0]);
    EXPECT_EQ(pool.GetItems(1), objects[2]);
    // The object is no longer in the pool but still alive in middle. Asking for it again is no
    // error and gives a null pointer.
    EXPECT_EQ(pool.Remove(objects[1]), nullptr);
    pool.Delete(0);
    EXPECT_EQ(pool.GetItems(0), objects[2]);
    EXPECT_THROW(pool.GetItems(1), platform::EQELException);

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&pool] {
            for (int i = 0; i < 500; ++i) {
                auto obj = std::make_unique<TResBase>();
                // Taken before the move, which leaves obj empty. The pointer stays valid until the
                // Delete below, because no other thread knows this object.
                platform::TQELBase* raw = obj.get();
                pool.Add(std::move(obj));
                if (i % 2 == 0) pool.Delete(raw);
            }
        });
    for (auto& t : threads) t.join();
    // One object is left from the first part. Each thread adds 500 and deletes the 250 with an
    // even number, so 1 + 4 * 250 = 1001 remain.
    EXPECT_EQ(pool.GetCount(), 1 + 4 * 250);
    pool.ClearAll();
    EXPECT_EQ(pool.GetCount(), 0);
}

// ---- the diagnostic log -----------------------------------------------------------------

TEST(ExchangeLog, FileIsASettingWithADefaultInTheUsersDataFolder) {
    ScratchFolder folder;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied at once, because setenv may invalidate the text that getenv returned. Afterwards
    // saved is only asked whether the variable was set at all.
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", folder.Path().c_str(), 1);
    // The checks up to the restore are EXPECTs on purpose useful here: a failed one continues, so
    // the variable is still put back for the tests that follow.
    EXPECT_EQ(DECLogFileName(), folder / "k8/Log.txt");
    WriteDECLog("默认位置");
    // The folder k8 did not exist before, so writing the log has to create it.
    EXPECT_TRUE(std::filesystem::exists(folder / "k8/Log.txt"));
    {
        // The setting takes the place of the default for as long as this session lives, hence the
        // block of its own.
        platform::testing::TTestSession context(platform::TAppSettings{{DECLogFileSetting, folder / "set.log"}});
        EXPECT_EQ(DECLogFileName(), folder / "set.log");
    }
    // An unset variable is removed again, as an empty value would not be the same as none.
    if (saved)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(ExchangeLog, WritesDataIntoASectionOfTheTimeInGBK) {
    ScratchFolder folder;
    LoggedContext logged(folder);
    // The line break in the text has to become two blanks, one for each character. Left in, it
    // would split the Data entry and damage the section format.
    WriteDECLog("CompressFileToZip:无法\r\n读取");
    // The raw bytes show the code page; the expression below works on the decoded text and could
    // not tell.
    const std::string bytes = ReadBytes(logged.log);
    EXPECT_NE(bytes.find(platform::toGbk("无法")), std::string::npos);
    EXPECT_TRUE(std::regex_search(
        logged.LogText(),
        std::regex(R"(\[Log\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\]\r\nData=CompressFileToZip:无法  读取\r\n)")));
}

// ---- the exchange-centre client --------------------------------------------------------

TEST(ExchangeCentre, EntryPointsContactNothingAndKeepPasswordsToThemselves) {
    // The calls give empty results, and 0 for the password change. The password contains Chinese
    // characters as well, and the log is searched for it after all four calls.
    ScratchFolder folder;
    LoggedContext logged(folder);
    const std::string password = "Pa55-秘密";
    EXPECT_EQ(uploadFile("host", "8080", "user", password, "K8/110000/02", "2026", folder / "a.xml"), "");
    EXPECT_EQ(getDownloadFileList("host", "8080", "user", password, "K8/110000/02", "2026"), "");
    EXPECT_EQ(downloadFile("host", "8080", "user", password, "K8/110000/02", "2026", folder.Path(), "/x/a.xml"), "");
    EXPECT_EQ(updatePassword("127.0.0.1", "8080", "user", password, password), 0);
    EXPECT_EQ(logged.LogText().find(password), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "a.xml"));
}

// ---- transfers ------------------------------------------------------------------------------

TEST(Transport, CaptionsOfKindsAndDirections) {
    // The caption arrays are indexed by the enum values, so inserting a value in the middle of an
    // enum would shift the captions. These samples would notice it.
    EXPECT_STREQ(CTransportType[tptImport], "接收");
    EXPECT_STREQ(CTransDataType[tdtNone], "无数据");
    EXPECT_STREQ(CTransDataType[tdtBusiData], "业务数据");
    EXPECT_STREQ(CTransDataType[tdtInfBusiData], "下级业务数据");
}

TEST(Transport, TableArraysAndTheKindsTheyHold) {
    // Two tables of the same kind and one of another, so the set of kinds is smaller than the
    // number of tables.
    const TTranDataRec table[] = {{70662, tdtBaseData, true, false, "资产卡片"},
                                  {70663, tdtBaseData, false, false, "附属设备"},
                                  {70664, tdtBusiData, false, true, "变动单"}};
    TTranDataArray arr;
    // The second argument is the last index and not a count: 0 copies one row and 2 copies three.
    BuildTDArray(table, 0, arr);
    ASSERT_EQ(arr.size(), 1u);
    EXPECT_EQ(arr[0].Caption, "资产卡片");
    BuildTDArray(table, 2, arr);
    // Three and not four: the array is filled anew and does not keep the row from the call before.
    EXPECT_EQ(arr.size(), 3u);
    // Index 3 lies behind the last of the three rows and is refused instead of being read.
    EXPECT_THROW(BuildTDArray(table, 3, arr), platform::EQELException);

    TK8TransportDataFilter filter(arr, {});
    EXPECT_EQ(filter.ReportItems.Count(), 3);
    EXPECT_EQ(filter.ReportItems.GetTDataItem(2).Data.TableID, 70664);
    EXPECT_EQ(filter.ReportItems.GetTDTSet(), (TTransDataTypeSet{tdtBaseData, tdtBusiData}));
    // A list without tables answers with the set holding tdtNone, not with an empty set.
    EXPECT_EQ(filter.ReceiveItems.GetTDTSet(), TTransDataTypeSet{tdtNone});

    // The message travels with its sets and tables.
    filter.ReportItems.DefaultTypes = {tdtReportData, tdtBusiData};
    filter.ReportItems.ChosenTypes = {tdtBusiData};
    TK8TransportDataFilter back;
    LoadObjectFromBlob(SaveObjectToBlob(filter), back);
    // Compares the raw mask, 32 + 128 = 160. The bits are the enum positions and travel in the
    // blob, so renumbering the enum would change what stored messages mean.
    EXPECT_EQ(back.ReportItems.DefaultTypes.Bits, (1u << 5) | (1u << 7));
    EXPECT_TRUE(back.ReportItems.ChosenTypes.Has(tdtBusiData));
    EXPECT_EQ(back.ReportItems.GetTDataItem(0).Data.Caption, "资产卡片");
}

TEST(Transport, JobReadsATableFromTheTransferService) {
    platform::TFakeService service(TransportServiceID);
    // This handler plays the server. What it changes in the job is what the client sees after
    // Execute, and its checks show that the request arrived complete.
    service.Answer<TK8TransportDataJob>(jm_td_GetAllData, [](TK8TransportDataJob& job) {
        EXPECT_EQ(job.Data.TableID, 70662);
        ASSERT_NE(job.NativeObject, nullptr);
        AddHead(job, 1, "B1");
        // The length is given because the data begins with a zero byte; without it the string
        // would end there and be empty.
        job.Data.Data = std::string("\x00\x01raw", 5);
        job.Data.Failed = true;
        job.Data.FailMsg = "部分失败";
    });
    platform::IQELRequest request(TransportServiceID);
    // The reference stays usable after Execute, since the answer is written into this same job and
    // the request holds it.
    auto& job = request.Add<TK8TransportDataJob>(jm_td_GetAllData);
    job.Data.TableID = 70662;
    job.Data.DataType = tdtBaseData;
    job.Data.OrgID = 5;
    job.Data.Year = 2026;
    job.NativeObject = std::make_unique<platform::TOrgInfo>();
    request.Execute();
    // The failure is part of the data and raises no exception, so a caller has to look at Failed.
    // Rows and raw data arrive together with it.
    EXPECT_TRUE(job.Data.Failed);
    EXPECT_EQ(job.Data.FailMsg, "部分失败");
    EXPECT_EQ(job.Data.Data, std::string("\x00\x01raw", 5));
    ASSERT_EQ(job.Count(), 1);
    EXPECT_EQ(job.ItemAs<TK8CacheItem>(0).FieldByName("BillCode").AsString(), "B1");
    // Looks at the job as it was sent, while the lines above look at the answer.
    EXPECT_EQ(service.LastSent<TK8TransportDataJob>(jm_td_GetAllData).Data.Year, 2026);
    EXPECT_THROW(job.Add(std::make_unique<platform::TOrgInfo>()), platform::EQELException);  // rows only
}

}  // namespace test_Exchange
