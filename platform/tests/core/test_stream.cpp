/*
 * Checks the binary form of values and persistent objects, and its hexadecimal text form. A writer
 * appends to a blob, and a reader walks over a view of those bytes, so values must be read in the
 * order and with the types they were written. The object tests save a sample job with items and
 * load it into a fresh one. The error tests shorten, extend or alter such bytes and expect
 * EStreamError rather than a crash or a huge allocation.
 */
#include <gtest/gtest.h>

#include <random>

#include "core_test_classes.h"
#include "platform/core/persist.h"
#include "platform/core/stream.h"

namespace test_stream {

using namespace platform;
using coretest::TPlanJob;

namespace {

// Fills the job of the caller and returns the same reference, so the call can stand inside another
// call. Items are added to what is there, so a fresh job is expected.
TPlanJob& SampleJob(TPlanJob& job) {
    job.Data.JHZYBH = "JH-0001";
    job.Data.ND = 2024;
    job.Data.DelMxBHs = {"M1", "M2"};
    job.AddItem("2080501", 12.5).Data.Kmmc = "离退休费";
    job.AddItem("2140301", -3);
    return job;
}

TQELBlob SampleBlob() {
    TPlanJob job;
    return SaveObjectToBlob(SampleJob(job));
}

}  // namespace

TEST(StreamPrimitives, RoundTripInOrder) {
    TQELBlob blob = "prefix";
    {
        // The inner scope ends the writer before the blob is examined, because a writer can hold
        // room in the blob beyond the bytes written.
        TQELWriter w(blob);
        w.WriteBoolean(true);
        w.WriteByte(0xAB);
        w.WriteSmallInt(-2);
        w.WriteWord(0xBEEF);
        w.WriteInteger(-100000);
        w.WriteCardinal(0xDEADBEEF);
        // The cast comes before the shift: shifting a 32-bit int by 50 would be undefined. The
        // value also needs more than 32 bits, so a narrower write would show.
        w.WriteInt64(-(int64_t(1) << 50));
        // 0.25 and -1.75 are exact in binary, so the reads below can be compared for equality.
        w.WriteSingle(0.25f);
        w.WriteDouble(-1.75);
        w.WriteCurrency(Currency::FromRaw(-99));
        w.WriteDateTime(45000.25);
        w.WriteGUID(TGUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}});
        w.WriteString("文本");
        w.WriteVariant(Variant(int64_t(5)));
        w.WriteCount(3);
        // Writes the three bytes alone; the reader has to know the length, here from the count
        // written just before.
        w.WriteBuffer("xyz", 3);
    }
    ASSERT_EQ(blob.substr(0, 6), "prefix");  // a writer appends
    // The reader looks into the blob without the six bytes of "prefix"; the blob must stay alive
    // and unchanged while it reads.
    TQELReader r(std::string_view(blob).substr(6));
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_EQ(r.ReadSmallInt(), -2);
    EXPECT_EQ(r.ReadWord(), 0xBEEF);
    EXPECT_EQ(r.ReadInteger(), -100000);
    EXPECT_EQ(r.ReadCardinal(), 0xDEADBEEF);
    EXPECT_EQ(r.ReadInt64(), -(int64_t(1) << 50));
    EXPECT_EQ(r.ReadSingle(), 0.25f);
    EXPECT_EQ(r.ReadDouble(), -1.75);
    EXPECT_EQ(r.ReadCurrency().Value, -99);
    EXPECT_EQ(r.ReadDateTime(), 45000.25);
    EXPECT_EQ(r.ReadGUID(), (TGUID{1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}}));
    EXPECT_EQ(r.ReadString(), "文本");
    EXPECT_EQ(r.ReadVariant(), Variant(int64_t(5)));
    EXPECT_EQ(r.ReadCount(1), 3u);
    char buf[3];
    r.ReadBuffer(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "xyz");
    // Shows that the reads together consumed exactly what the writes produced.
    EXPECT_TRUE(r.AtEnd());
}

TEST(StreamPrimitives, GuidTravelsInMemoryLayout) {
    TQELBlob blob;
    {
        TQELWriter w(blob);
        w.WriteGUID(TGUID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}});
    }
    // The first three fields appear with their bytes reversed, as a little-endian machine holds
    // them: 6F9619FF becomes FF19966F and 8B86 becomes 868B. The last eight bytes keep their
    // order.
    EXPECT_EQ(BlobToHexStr(blob), "FF19966F868B11D0B42D00C04FC964FF");
}

// A collection makes room for its items from the first ones it writes: the
// bytes must be the same whether the reckoning is too small (texts that grow
// item by item), too large (texts that shrink) or not made (a few items), and
// whatever the blob held before stays.
TEST(StreamPrimitives, CollectionsWriteTheSameBytesWhateverRoomTheyReckon) {
    for (const int items : {3, 9, 200, 3000}) {
        for (const bool growing : {true, false}) {
            TPlanJob job;
            job.Data.JHZYBH = "JH-0002";
            // With 3 items the texts have lengths 0, 1, 2 when growing and 3, 2, 1 when shrinking,
            // so the first items mislead any estimate in one direction or the other.
            for (int i = 0; i < items; ++i)
                job.AddItem(std::to_string(i), i * 0.5).Data.Kmmc =
                    std::string(size_t(growing ? i : items - i), 'k');
            const TQELBlob alone = SaveObjectToBlob(job);
            TQELBlob blob = "prefix";
            {
                TQELWriter w(blob);
                w.WriteString("before");
                WriteObjectFrame(w, job);
                w.WriteString("after");
            }
            ASSERT_EQ(blob.substr(0, 6), "prefix");
            TQELReader r(std::string_view(blob).substr(6));
            EXPECT_EQ(r.ReadString(), "before");
            TPlanJob back;
            ReadObjectFrame(r, back);
            // Reads correctly only if the object frame ended exactly where its items did.
            EXPECT_EQ(r.ReadString(), "after");
            EXPECT_TRUE(r.AtEnd());
            ASSERT_EQ(back.Count(), items);
            for (int i = 0; i < items; ++i) {
                const auto& item = back.ItemAs<coretest::TPlanItem>(i);
                ASSERT_EQ(item.Data.Kmbm, std::to_string(i));
                ASSERT_EQ(item.Data.Kmmc.size(), size_t(growing ? i : items - i));
            }
            // The frame starts after "prefix" (6), the length of the string (4) and "before" (6),
            // at offset 16, and must equal the object saved on its own.
            EXPECT_EQ(blob.substr(6 + 4 + 6, alone.size()), alone);
        }
    }
}

// Room made at once and then written in pieces smaller and larger than the
// writer's step: the bytes are the ones written, the room beyond them never
// shows, and a blob reused with spare room keeps its prefix.
TEST(StreamPrimitives, RoomMadeAheadHoldsExactlyWhatIsWritten) {
    // Each run writes 2162412 bytes: no room asked for, far too little, and 3145728, more than
    // needed.
    for (const size_t reserved : {size_t(0), size_t(100), size_t(3) << 20}) {
        SCOPED_TRACE(reserved);
        TQELBlob blob = "head";
        // One mebibyte of capacity is less than the total, so the blob still has to grow during
        // the writing.
        blob.reserve(size_t(1) << 20);
        const std::string big(size_t(700) << 10, 'b');
        {
            TQELWriter w(blob);
            w.Reserve(reserved);
            for (int i = 0; i < 3; ++i) {
                w.WriteString(big);
                for (int k = 0; k < 1000; ++k) w.WriteInteger(k);
            }
            // Position counts from where this writer began, so the four bytes of "head" are not in
            // it; the size of the blob below includes them.
            EXPECT_EQ(w.Position(), 3 * (4 + big.size() + 4000));
        }
        ASSERT_EQ(blob.size(), 4 + 3 * (4 + big.size() + 4000));
        EXPECT_EQ(blob.substr(0, 4), "head");
        TQELReader r(std::string_view(blob).substr(4));
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(r.ReadString(), big);
            for (int k = 0; k < 1000; ++k) ASSERT_EQ(r.ReadInteger(), k);
        }
        EXPECT_TRUE(r.AtEnd());
    }
}

TEST(StreamErrors, ReadingPastTheEndRaisesWithThePosition) {
    const std::string data("\x01\x02", 2);
    TQELReader r(data);
    EXPECT_EQ(r.ReadByte(), 1);
    try {
        // An integer needs four bytes and one is left. The position reported is the start of the
        // failed read, counted from zero.
        r.ReadInteger();
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find("位置 1"), std::string::npos) << e.what();
    }
}

TEST(StreamErrors, AbsurdCountsAreRefusedBeforeAllocating) {
    // A string of 4 GB, an array of 4 billion records: refused at once.
    const std::string hugeString("\xFF\xFF\xFF\xFF" "abc", 7);
    TQELReader r1(hugeString);
    EXPECT_THROW(r1.ReadString(), EStreamError);

    TQELBlob blob;
    {
        TQELWriter w(blob);
        coretest::TAllRec rec;
        WriteRecord(w, rec);
    }
    // Corrupt the count of Subs (an array of records) to 0x7FFFFFFF; Subs
    // is followed by Grid (a count) and Nested (an Integer and a String).
    coretest::TAllRec probe;
    // The record ends in four fields of four bytes, as Grid and the string are empty: count of
    // Subs, count of Grid, integer, string length. The count of Subs therefore starts 16 bytes
    // from the end. A field added to the end of the record moves it.
    blob.replace(blob.size() - 16, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    TQELReader r2(blob);
    EXPECT_THROW(ReadRecord(r2, probe), EStreamError);
}

TEST(StreamErrors, EveryTruncationOfAnObjectIsRefused) {
    const TQELBlob blob = SampleBlob();
    // Runs from the empty blob to one byte short of the whole, with a new job each time so that no
    // half-loaded state carries over.
    for (size_t n = 0; n < blob.size(); ++n) {
        TPlanJob job;
        EXPECT_THROW(LoadObjectFromBlob(std::string_view(blob).substr(0, n), job), EStreamError) << n;
    }
}

TEST(StreamErrors, TrailingBytesAreRefused) {
    TQELBlob blob = SampleBlob() + "x";
    TPlanJob job;
    EXPECT_THROW(LoadObjectFromBlob(blob, job), EStreamError);
}

TEST(StreamErrors, UnknownVariantKindIsRefused) {
    const std::string data("\x09", 1);
    TQELReader r(data);
    EXPECT_THROW(r.ReadVariant(), EStreamError);
}

namespace {

// Items are plain collections, so streams may nest as deep as they say.
class TNestingCollection : public TQELCollection {
public:
    // Ignores the class identifier, so the frames of class 0 built below each produce another
    // collection that can hold the next.
    std::unique_ptr<TQELBase> CreateItemOfClass(ClassID) const override {
        return std::make_unique<TNestingCollection>();
    }
};

// Frames of collections nested depth deep: each holds a count of one and
// the next frame; the innermost holds no items.
std::string NestedFrames(int depth) {
    std::string blob;
    // Offsets and not pointers, since the appends may move the buffer.
    std::vector<size_t> lengthAt;
    for (int i = 0; i < depth; ++i) {
        blob.append("\0\0\0\0" "\0\0\0\0", 8);  // class 0, version 0
        lengthAt.push_back(blob.size());
        blob.append("\0\0\0\0" "\x01\0\0\0", 8);  // length (patched below), count 1
    }
    // The innermost frame: class 0, version 0, a length of 4, and the count of zero which that
    // length covers.
    blob.append("\0\0\0\0" "\0\0\0\0" "\x04\0\0\0" "\0\0\0\0", 16);
    for (int i = depth - 1; i >= 0; --i) {
        // Each frame is the last thing in its parent, so its content runs to the end of the blob.
        // For depth 1 the blob has 32 bytes and the length field sits at 8: 32 - 8 - 4 = 20, a
        // count of 4 bytes and an inner frame of 16.
        uint32_t len = uint32_t(blob.size() - lengthAt[size_t(i)] - 4);
        // Copies the length in the byte order of the machine, which matches the literals above on
        // a little-endian one.
        std::memcpy(&blob[lengthAt[size_t(i)]], &len, 4);
    }
    return blob;
}

}  // namespace

TEST(StreamErrors, DeepNestingIsRefusedNotOverflowingTheStack) {
    TNestingCollection fine;
    // The limit on depth must lie above this; ordinary nesting is not to be refused.
    EXPECT_NO_THROW(LoadObjectFromBlob(NestedFrames(150), fine));
    TNestingCollection root;
    try {
        LoadObjectFromBlob(NestedFrames(100000), root);
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        // The message has to speak of nesting, so that some other stream error does not pass for
        // the depth check.
        EXPECT_NE(std::string(e.what()).find("嵌套"), std::string::npos) << e.what();
    }
}

TEST(StreamErrors, RandomCorruptionRaisesOnlyStreamErrors) {
    const TQELBlob good = SampleBlob();
    // A fixed seed repeats the same 3000 corruptions in each run, so a failure can be reproduced.
    std::mt19937 rng(20240601);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        TQELBlob bad = good;
        int flips = 1 + int(rng() % 4);
        for (int i = 0; i < flips; ++i) bad[rng() % bad.size()] = char(rng());
        TPlanJob job;
        // Only EStreamError is caught; another exception leaves the loop and fails the test. A
        // load may also succeed, since a changed byte inside a number or a text can still be
        // valid.
        try {
            LoadObjectFromBlob(bad, job);
        } catch (const EStreamError&) {
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST(StreamHex, UpperCaseRoundTrip) {
    // The length is given because the data begins with a zero byte, which would end a plain C
    // string.
    const std::string bytes("\x00\x01\xAB\xFF\x7F", 5);
    EXPECT_EQ(BlobToHexStr(bytes), "0001ABFF7F");
    EXPECT_EQ(HexStrToBlob("0001ABFF7F"), bytes);
    EXPECT_EQ(HexStrToBlob("0001abff7f"), bytes);
    EXPECT_EQ(BlobToHexStr(""), "");
    EXPECT_EQ(HexStrToBlob(""), "");
}

TEST(StreamHex, MalformedTextIsRefused) {
    // Odd lengths, a letter beyond F, a blank, a prefix, full-width letters and a line break:
    // nothing is skipped or trimmed.
    const char* bad[] = {"0", "ABC", "0G", "AB CD", "0x12", "ＡＢ", "12\n"};
    for (const char* text : bad) EXPECT_THROW(HexStrToBlob(text), EStreamError) << text;
    try {
        HexStrToBlob("00Z1");
        FAIL();
    } catch (const EStreamError& e) {
        // Z is the third character; positions in hexadecimal text count from one, unlike the byte
        // positions of the reader.
        EXPECT_NE(std::string(e.what()).find("位置 3"), std::string::npos) << e.what();
    }
}

TEST(StreamHex, PersistedTextFormRoundTrips) {
    TPlanJob job;
    SampleJob(job);
    const std::string hex = SaveObjectToHexStr(job);
    EXPECT_EQ(hex, BlobToHexStr(SaveObjectToBlob(job)));
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    TPlanJob back;
    LoadObjectFromHexStr(hex, back);
    EXPECT_TRUE(back.SameData(job));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.ItemAs<coretest::TPlanItem>(0).Data.Kmmc, "离退休费");
    // Dropping one digit leaves an odd number of them.
    EXPECT_THROW(LoadObjectFromHexStr(hex.substr(1), back), EStreamError);
}

}  // namespace test_stream

namespace test_stream {

TEST(BlobToSqlHexStr, LiteralOfEachSqlType) {
    using platform::BlobToSqlHexStr;
    // The second argument chooses the SQL form: 2 gives a 0x literal, 1 a hextoraw call, and 3 is
    // refused.
    EXPECT_EQ(BlobToSqlHexStr(std::string_view("\x00\x1f\xff", 3), 2), "0x001FFF");
    EXPECT_EQ(BlobToSqlHexStr("", 2), "0x");
    EXPECT_EQ(BlobToSqlHexStr("AB", 1), "hextoraw('4142')");
    EXPECT_THROW(BlobToSqlHexStr("AB", 3), platform::EQELException);
}

}  // namespace test_stream
