// The test kit itself: the session puts everything back, the record filler
// reaches every field, the layout check computes the service's offsets.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/currency.h"
#include "platform/core/guid.h"
#include "platform/core/persist.h"
#include "platform/core/variant.h"
#include "platform/screens/msgbox.h"
#include "platform/testing/fixture.h"
#include "platform/testing/recordfill.h"
#include "platform/testing/recordlayout.h"

namespace test_testkit {

using namespace platform;
using platform::testing::TTestSession;

namespace {

// The layout test counts on this order of fields: four bytes of Code and then a four-byte string
// slot put Name at offset 4 and make the record 8 bytes.
struct TInner {
    int32_t Code = 0;
    std::string Name;
};
K8_RECORD(TInner, Code, Name);
K8_RECORDS_DEFINE(TInner);

// One field for each kind the filler has to handle. The filler test walks the record's
// description, so a new member is tested only once it is listed in K8_RECORD below as well. Number
// and Text begin with values of their own, so a filler that merely leaves them alone is caught.
struct TEveryKind {
    bool Flag = false;
    uint8_t Kind = 0;
    int16_t Small = 0;
    int32_t Number = 5;
    int64_t Big = 0;
    double Rate = 0;
    Currency Money;
    std::string Text = "有";
    TGUID Guid;
    Variant Any;
    std::array<uint8_t, 6> Block{};
    TInner Inner;
    std::vector<int32_t> List;
    std::vector<TInner> Items;
};
K8_RECORD(TEveryKind, Flag, Kind, Small, Number, Big, Rate, Money, Text, Guid, Any, Block, Inner, List, Items);
K8_RECORDS_DEFINE(TEveryKind);

// An object with a record of its own and a second object of the same record type inside it, so a
// filler that stops at the outer record is found out.
class TProbeObj : public TQELRecordObj<TQELParameterObj, TInner> {
public:
    K8_CLASS(TProbeObj, 0x7E600001);
    TQELRecordObj<TQELParameterObj, TInner> Nested;
    void DefineRecord(IQELFilter& f) override {
        TQELRecordObj::DefineRecord(f);
        // Nested is no part of the record TInner, so it has to be declared here for a filter to
        // reach it.
        f.DefineObject(Nested);
    }
};

}  // namespace

TEST(TestKitSession, PutsBackContextUserSinkAndServicesAlsoWhenTheScopeThrows) {
    // The outer session gives the test a known context, user and sink to compare with once the
    // inner session has ended.
    TTestSession outer;
    TK8UIContext* outerContext = &CurrentUIContext();
    IK8UserInteraction* outerUser = &CurrentUser();
    TPrintSink* outerSink = CurrentPrintSink();
    try {
        TTestSession inner({{"Key", "1"}});
        inner.Service(0x7E600010);
        EXPECT_EQ(&CurrentUIContext(), &inner.Context());
        EXPECT_EQ(&CurrentUser(), &inner.User());
        EXPECT_NE(FindService(0x7E600010), nullptr);
        EXPECT_EQ(&inner.Service(0x7E600010), &inner.Service(0x7E600010)) << "one fake per identifier";
        // The throw leaves the block, so inner is destroyed by unwinding before the handler runs.
        // The checks after it see only what its destructor put back.
        throw std::runtime_error("the test failed half way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(&CurrentUIContext(), outerContext);
    EXPECT_EQ(&CurrentUser(), outerUser);
    EXPECT_EQ(CurrentPrintSink(), outerSink);
    // The outer session never asked for this service, so the null shows that the inner session's
    // registration is gone.
    EXPECT_EQ(FindService(0x7E600010), nullptr);
}

TEST(TestKitSession, LogsInOnItsOwnDatabase) {
    TTestSession session;
    session.Database()->Execute("insert into Sys_OrgUnit (RwID, StdCode, StdName, LEVEL) values (1, '001', '本单位', 1)");
    // A day in March, which the context must then report as period 3.
    session.Login(EncodeDate(2026, 3, 31));
    EXPECT_TRUE(session.Context().IsLoggedIn());
    EXPECT_EQ(session.Context().GetCurrPeriod(), 3);
}

TEST(TestKitRecordFill, GivesEveryFieldAValueOfItsOwn) {
    const TEveryKind blank{};
    const TEveryKind filled = platform::testing::FilledRecord<TEveryKind>();
    const RecordDesc& desc = RecordOf<TEveryKind>();
    for (const FieldDesc& f : desc.Fields()) {
        // This one field copied from the filled record makes a difference.
        TEveryKind one = blank;
        // Offset and type descriptor are enough to copy a field of whatever kind. CopyValue is
        // needed because strings, vectors and variants can't be copied as raw bytes.
        CopyValue(reinterpret_cast<char*>(&one) + f.Offset, reinterpret_cast<const char*>(&filled) + f.Offset,
                  *f.Type);
        EXPECT_FALSE(RecordEquals(one, blank)) << f.Name;
    }
    EXPECT_EQ(filled.Items.size(), 2u);
    EXPECT_NE(filled.Items[0].Name, filled.Items[1].Name);
    // Kind is held to small values, 1 to 3, and is never left at its default 0.
    EXPECT_GE(filled.Kind, 1);
    EXPECT_LE(filled.Kind, 3);
    EXPECT_FALSE(RecordEquals(filled, platform::testing::FilledRecord<TEveryKind>(100))) << "the seed changes the values";
    EXPECT_NE(filled.Text, "有") << "texts move away from the value they had";
}

TEST(TestKitRecordFill, FillsEveryDeclarationOfAnObjectNestedOnesToo) {
    TProbeObj obj;
    platform::testing::FillObject(obj);
    EXPECT_NE(obj.Data.Code, 0);
    EXPECT_FALSE(obj.Data.Name.empty());
    EXPECT_NE(obj.Nested.Data.Code, 0);
    // Both records have the same type, so only different values prove that the two were filled
    // separately.
    EXPECT_NE(obj.Nested.Data.Code, obj.Data.Code);
}

TEST(TestKitRecordLayout, ComputesAlignedAndPackedOffsets) {
    const auto aligned = platform::testing::ServiceRecordLayoutOf<TInner>();
    EXPECT_EQ(aligned.Size, 8u);
    // The lookup ignores case: "name" finds the field Name. A name that isn't there raises an
    // error instead of giving an offset.
    EXPECT_EQ(aligned.OffsetOf("name"), 4u);
    EXPECT_THROW(aligned.OffsetOf("Missing"), EQELException);

    // The expected layout is the size, a flag, and then an offset and a kind letter for each field
    // in order: 'i' for the integer, 's' for the string.
    platform::testing::ExpectLayout(RecordOf<TInner>(), {8, false, {{0, 'i'}, {4, 's'}}});
    // The macro passes only when the statement gives exactly one nonfatal failure holding the
    // text. So the wrong offset 6 must be reported once, with the field's name, and nothing else
    // may fail.
    EXPECT_NONFATAL_FAILURE(platform::testing::ExpectLayout(RecordOf<TInner>(), {8, false, {{0, 'i'}, {6, 's'}}}), "offset of Name");
    EXPECT_NONFATAL_FAILURE(platform::testing::ExpectLayout(RecordOf<TInner>(), {8, false, {{0, 's'}, {4, 's'}}}), "field Code");
}

}  // namespace test_testkit
