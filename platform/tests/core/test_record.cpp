/*
 * Checks how plain structs are written, read, compared, reset and reached by field name once
 * K8_RECORD has listed their fields. Most stream tests turn a record into bytes with one helper
 * and back with another, which also insists that no byte is left over. One filled sample record
 * with many kinds of field serves as common input, and a small one pins the exact byte layout. The
 * last tests cover conversions between variant kinds, on which setting a field by name relies.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core_test_classes.h"
#include "platform/core/record.h"

using namespace platform;

namespace coretest {

// Values are picked so that a wrong width or sign would show: 200 does not fit a signed byte,
// 60000 a signed 16-bit integer, nor 4000000000 a signed 32-bit one. The arrays include an empty
// text, an empty row and rows of unequal length, so zero counts are covered too.
TAllRec FilledAllRec() {
    TAllRec r;
    r.Text = "用款计划 A";
    r.Int = -123456;
    r.Big = 0x123456789ALL;
    r.Float = 3.25;
    r.Money = Currency::FromRaw(123456789);
    r.When = 45000.5;
    r.Flag = true;
    r.Byte = 200;
    r.Kind = kTwo;
    r.Wide = TWide::Big;
    r.Small = -300;
    r.Word = 60000;
    r.Card = 4000000000u;
    r.Single = 1.5f;
    r.Guid = TGUID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};
    r.Var = Variant(std::string("变体"));
    r.Block = {1, 2, 3, 4, 5};
    r.Ints = {1, -2, 3};
    r.Texts = {"", "一", "two"};
    r.Doubles = {0.5, -1e300};
    r.Guids = {r.Guid, TGUID{}};
    r.Subs = {{1, "a"}, {2, "乙"}};
    r.Grid = {{"r0c0", "r0c1"}, {}, {"r2c0"}};
    r.Nested = {7, "nested"};
    return r;
}

}  // namespace coretest

using coretest::FilledAllRec;
using coretest::TAllRec;
using coretest::TSubRec;

namespace {

// The flush comes before the blob is returned, so that whatever the writer still holds is in it.
template <class T>
TQELBlob Bytes(const T& rec) {
    TQELBlob blob;
    TQELWriter w(blob);
    WriteRecord(w, rec);
    w.Flush();
    return blob;
}

// Reading must use up the blob exactly; a field read too short would otherwise go unnoticed when
// it is the last one.
template <class T>
T ReadBack(const TQELBlob& blob) {
    T rec;
    TQELReader r(blob);
    ReadRecord(r, rec);
    EXPECT_TRUE(r.AtEnd());
    return rec;
}

}  // namespace

TEST(RecordStream, EveryFieldKindRoundTrips) {
    const TAllRec in = FilledAllRec();
    const TAllRec out = ReadBack<TAllRec>(Bytes(in));
    // The comparison of whole records comes first, then single fields are checked directly, so
    // that a fault in RecordEquals cannot hide a lost value.
    EXPECT_TRUE(RecordEquals(in, out));
    EXPECT_EQ(out.Text, "用款计划 A");
    EXPECT_EQ(out.Int, -123456);
    EXPECT_EQ(out.Big, 0x123456789ALL);
    EXPECT_EQ(out.Money.Value, 123456789);
    EXPECT_EQ(out.When, 45000.5);
    EXPECT_TRUE(out.Flag);
    EXPECT_EQ(out.Kind, coretest::kTwo);
    EXPECT_EQ(out.Wide, coretest::TWide::Big);
    EXPECT_EQ(out.Word, 60000);
    EXPECT_EQ(out.Card, 4000000000u);
    EXPECT_EQ(out.Guid, in.Guid);
    EXPECT_EQ(out.Var, Variant(std::string("变体")));
    EXPECT_EQ(out.Block, in.Block);
    EXPECT_EQ(out.Ints, in.Ints);
    EXPECT_EQ(out.Texts, in.Texts);
    EXPECT_EQ(out.Doubles, in.Doubles);
    EXPECT_EQ(out.Guids, in.Guids);
    EXPECT_EQ(out.Subs, in.Subs);
    EXPECT_EQ(out.Grid, in.Grid);
    EXPECT_EQ(out.Nested, in.Nested);
}

TEST(RecordStream, VariantOfEveryKindRoundTrips) {
    const Variant values[] = {Variant(),
                              Variant(true),
                              Variant(int32_t(-5)),
                              Variant(int64_t(1) << 40),
                              Variant(2.5),
                              Variant(Currency::FromRaw(-15)),
                              Variant::FromDateTime(45123.25),
                              Variant(std::string("文本"))};
    // Variants are equal only if kind and value agree, so an integer that came back as a double
    // would fail here.
    for (const Variant& v : values) {
        TAllRec rec;
        rec.Var = v;
        EXPECT_EQ(ReadBack<TAllRec>(Bytes(rec)).Var, v) << v.Describe();
    }
}

// A record read into again (a job's answer read over the job that was sent)
// reads its arrays' texts into the elements already there: whatever the
// arrays held before, longer, shorter or empty, with texts of other lengths,
// the result is what a read into a new record gives.
TEST(RecordStream, ReadingIntoAFilledRecordEqualsAFreshRead) {
    // Gives n texts whose added length runs from 0 to 39 and then starts over. Text 27, for
    // example, is the stem and 27 times the letter b, since 27 % 26 is 1. Neighbouring elements
    // thus differ in length and content.
    auto texts = [](size_t n, const std::string& stem) {
        std::vector<std::string> v;
        for (size_t i = 0; i < n; ++i) v.push_back(stem + std::string(i % 40, char('a' + i % 26)));
        return v;
    };
    std::vector<TAllRec> shapes(6);
    shapes[0] = FilledAllRec();
    shapes[1].Texts = texts(300, "第一批");               // more, and past the first growth step
    shapes[2].Texts = texts(300, "x");                    // as many, every text of another length
    shapes[3].Texts = texts(3, "长一些的文本，超过短文本的长度");  // fewer
    shapes[4] = FilledAllRec();                           // back to a few, plus records and nested arrays
    shapes[4].Subs = {{9, "九"}};
    shapes[4].Grid = {{"a"}, {"b", "c", "d"}};
    // shapes[5]: every array empty
    for (auto& shape : shapes) shape.Var = Variant(int32_t(shape.Texts.size()));
    // The same record is read into on every round and never cleared, so each shape meets what the
    // one before it left behind. The order of the shapes therefore matters: arrays grow, keep
    // their count, shrink and end up empty.
    TAllRec reused = FilledAllRec();
    reused.Grid = {{"old", "old", "old"}, {"old"}, {}, {"old"}};
    for (size_t k = 0; k < shapes.size(); ++k) {
        SCOPED_TRACE(k);
        const TQELBlob blob = Bytes(shapes[k]);
        TQELReader r(blob);
        ReadRecord(r, reused);
        EXPECT_TRUE(r.AtEnd());
        EXPECT_TRUE(RecordEquals(reused, shapes[k]));
        EXPECT_EQ(reused.Texts, shapes[k].Texts);
        EXPECT_EQ(reused.Grid, shapes[k].Grid);
        // Writing the reused record again must give the same bytes, which would expose leftover
        // elements or texts even if the comparison missed them.
        EXPECT_EQ(Bytes(reused), blob);
    }
    // A stream cut short inside the texts fails.
    const TQELBlob blob = Bytes(shapes[1]);
    // The 300 texts make up most of this blob, so half of it ends among them. The reader looks at
    // the blob's own memory, which must outlive it.
    TQELReader cut(std::string_view(blob).substr(0, blob.size() / 2));
    EXPECT_THROW(ReadRecord(cut, reused), EStreamError);
}

// The byte layout is the stored format: pin it on a small record.
struct TWireRec {
    int32_t ND = 0;
    std::string Code;
    bool Flag = false;
    coretest::TKind Kind = coretest::kNone;
    std::vector<int16_t> Small;
};
K8_RECORD(TWireRec, ND, Code, Flag, Kind, Small);
K8_RECORDS_DEFINE(TWireRec);

TEST(RecordStream, WireLayoutIsLittleEndianInDeclarationOrder) {
    TWireRec rec{0x01020304, "ab", true, coretest::kTwo, {-1, 2}};
    // The total is 4 for ND, 4 + 2 for Code, 1 for Flag, 1 for Kind and 4 + 2 * 2 for Small, which
    // makes 20. That length is passed because the bytes contain zeros. The literal is split before
    // "ab" since a and b are hexadecimal digits and would be taken into the escape before them.
    const std::string expected("\x04\x03\x02\x01"  // ND
                               "\x02\x00\x00\x00" "ab"  // Code: length, bytes
                               "\x01"  // Flag
                               "\x02"  // Kind: one byte
                               "\x02\x00\x00\x00" "\xFF\xFF\x02\x00",  // Small: count, elements
                               20);
    EXPECT_EQ(Bytes(rec), expected);
    EXPECT_TRUE(RecordEquals(ReadBack<TWireRec>(expected), rec));
}

TEST(RecordEquality, EachFieldTakesPart) {
    // Each entry makes one small change to one field. Some are chosen to be easy to miss: the last
    // byte of the Guid, the last byte of the Block, or an empty text added to an empty row, which
    // alters nothing but a count.
    const std::vector<std::pair<const char*, std::function<void(TAllRec&)>>> changes = {
        {"Text", [](TAllRec& r) { r.Text += "x"; }},
        {"Int", [](TAllRec& r) { r.Int++; }},
        {"Big", [](TAllRec& r) { r.Big++; }},
        {"Float", [](TAllRec& r) { r.Float = -r.Float; }},
        {"Money", [](TAllRec& r) { r.Money.Value++; }},
        {"When", [](TAllRec& r) { r.When += 1; }},
        {"Flag", [](TAllRec& r) { r.Flag = false; }},
        {"Kind", [](TAllRec& r) { r.Kind = coretest::kOne; }},
        {"Card", [](TAllRec& r) { r.Card--; }},
        {"Guid", [](TAllRec& r) { r.Guid.D4[7] ^= 1; }},
        {"Var", [](TAllRec& r) { r.Var = Variant(1.0); }},
        {"Block", [](TAllRec& r) { r.Block[4] = 9; }},
        {"Ints", [](TAllRec& r) { r.Ints.push_back(0); }},
        {"Texts", [](TAllRec& r) { r.Texts[1] = "二"; }},
        {"Subs", [](TAllRec& r) { r.Subs[1].Name = "b"; }},
        {"Grid", [](TAllRec& r) { r.Grid[1].push_back(""); }},
        {"Nested", [](TAllRec& r) { r.Nested.Code = 8; }},
    };
    const TAllRec base = FilledAllRec();
    for (const auto& [name, change] : changes) {
        // A new copy for each change keeps the changes from adding up, so a failure points at the
        // named field alone.
        TAllRec other = base;
        EXPECT_TRUE(RecordEquals(base, other));
        change(other);
        EXPECT_FALSE(RecordEquals(base, other)) << name;
    }
}

// The operator == would give the opposite answers: a NaN never equals itself, while 0.0 equals
// -0.0. Comparing bits means that a record with a NaN still equals its copy.
TEST(RecordEquality, DoublesCompareByTheirBits) {
    TAllRec a, b;
    a.Float = b.Float = std::nan("");
    EXPECT_TRUE(RecordEquals(a, b));
    a.Float = 0.0;
    b.Float = -0.0;
    EXPECT_FALSE(RecordEquals(a, b));
}

TEST(RecordDescriptor, ListsFieldsInDeclarationOrder) {
    const RecordDesc& d = RecordOf<TWireRec>();
    EXPECT_STREQ(d.Name(), "TWireRec");
    ASSERT_EQ(d.Fields().size(), 5u);
    EXPECT_STREQ(d.Fields()[0].Name, "ND");
    EXPECT_STREQ(d.Fields()[4].Name, "Small");
    // An enumeration is described by its storage type, here one unsigned byte, in line with the
    // single byte it takes in the stream.
    EXPECT_EQ(d.Fields()[3].Type->Kind, FieldKind::UInt8);
    EXPECT_EQ(d.FindField("code"), &d.Fields()[1]);
    EXPECT_EQ(d.FindField("Missing"), nullptr);
    EXPECT_EQ(TypeOpsName(*d.Fields()[4].Type), "array of SmallInt");
}

// The two names differ only in case. Lookup by name ignores case, so it could not tell them apart,
// and the descriptor is refused on its first use.
struct TTwice {
    int32_t A = 0;
    int32_t a = 0;
};
K8_RECORD(TTwice, A, a);
K8_RECORDS_DEFINE(TTwice);

TEST(RecordDescriptor, SameNameTwiceIsRefused) { EXPECT_THROW(RecordOf<TTwice>(), EQELException); }

TEST(RecordDescriptor, ResetRestoresTheInitialValues) {
    TAllRec r = FilledAllRec();
    // Reset gets a bare address, so the caller must pass a record of exactly the type the
    // descriptor belongs to.
    RecordOf<TAllRec>().Reset(&r);
    EXPECT_TRUE(RecordEquals(r, TAllRec{}));
}

TEST(RecordFieldAccess, GetsAndSetsScalarsByName) {
    TAllRec r = FilledAllRec();
    EXPECT_EQ(GetRecordField(r, "text").AsString(), "用款计划 A");
    EXPECT_EQ(GetRecordField(r, "INT"), Variant(int32_t(-123456)));
    // The value is above the 32-bit signed range, so an unsigned field is handed out as a 64-bit
    // integer, whereas an enumeration comes as a 32-bit one.
    EXPECT_EQ(GetRecordField(r, "Card"), Variant(int64_t(4000000000u)));
    EXPECT_EQ(GetRecordField(r, "Kind"), Variant(int32_t(2)));
    EXPECT_EQ(GetRecordField(r, "Money"), Variant(Currency::FromRaw(123456789)));
    EXPECT_EQ(GetRecordField(r, "Guid").AsString(), "{6F9619FF-8B86-D011-B42D-00C04FC964FF}");

    SetRecordField(r, "Int", Variant("42"));
    EXPECT_EQ(r.Int, 42);
    SetRecordField(r, "Int", Variant(2.5));  // rounds half away from zero
    EXPECT_EQ(r.Int, 3);
    SetRecordField(r, "Flag", Variant(int32_t(0)));
    EXPECT_FALSE(r.Flag);
    SetRecordField(r, "Text", Variant(int32_t(7)));
    EXPECT_EQ(r.Text, "7");
    SetRecordField(r, "Kind", Variant(int32_t(1)));
    EXPECT_EQ(r.Kind, coretest::kOne);
    SetRecordField(r, "Money", Variant("12.5"));
    // Currency counts ten-thousandths, so 12.5 is stored as 125000.
    EXPECT_EQ(r.Money.Value, 125000);
    SetRecordField(r, "Var", Variant());
    EXPECT_TRUE(r.Var.IsNull());
}

// Two kinds of failure are told apart: EConvertError for a value that does not fit or cannot be
// parsed, EQELException for a field that is missing or holds no single value. The closing checks
// show that a refused value leaves the field as it was.
TEST(RecordFieldAccess, RefusesWhatDoesNotFit) {
    TAllRec r;
    EXPECT_THROW(SetRecordField(r, "Int", Variant(int64_t(1) << 40)), EConvertError);
    EXPECT_THROW(SetRecordField(r, "Byte", Variant(int32_t(256))), EConvertError);
    EXPECT_THROW(SetRecordField(r, "Word", Variant(int32_t(-1))), EConvertError);
    EXPECT_THROW(SetRecordField(r, "Int", Variant("abc")), EConvertError);
    EXPECT_THROW(SetRecordField(r, "Missing", Variant(1)), EQELException);
    EXPECT_THROW(GetRecordField(r, "Ints"), EQELException);
    EXPECT_THROW(GetRecordField(r, "Nested"), EQELException);
    EXPECT_THROW(SetRecordField(r, "Block", Variant(1)), EQELException);
    EXPECT_EQ(r.Int, 0);
    EXPECT_EQ(r.Byte, 0);
}

TEST(RecordVariant, ConvertsBetweenKinds) {
    EXPECT_EQ(Variant("12").AsInteger(), 12);
    EXPECT_EQ(Variant(" 1.5 ").AsDouble(), 1.5);
    EXPECT_EQ(Variant(-2.5).AsInt64(), -3);
    // The raw value 25000 is 2.5 and rounds to 3; its negative rounds to -3, so halves move away
    // from zero on both sides.
    EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInteger(), 3);
    EXPECT_EQ(Variant(Currency::FromRaw(-25000)).AsInteger(), -3);
    EXPECT_EQ(Variant(int32_t(3)).AsCurrency().Value, 30000);
    EXPECT_TRUE(Variant("TRUE").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(int64_t(-7)).AsString(), "-7");
    // Null converts to an empty text or 0 without an error, so callers who must tell it from a
    // real zero have to ask IsNull.
    EXPECT_EQ(Variant().AsString(), "");
    EXPECT_EQ(Variant().AsInteger(), 0);
    EXPECT_TRUE(Variant().IsNull());
    EXPECT_NE(Variant(int32_t(1)), Variant(1.0));  // equality is kind and value
    EXPECT_THROW(Variant(int64_t(1) << 40).AsInteger(), EConvertError);
    EXPECT_THROW(Variant("x").AsBoolean(), EConvertError);
    EXPECT_THROW(Variant("x").AsDouble(), EConvertError);
    EXPECT_THROW(Variant(1e300).AsInt64(), EConvertError);
}
