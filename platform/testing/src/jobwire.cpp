/*
 * Checks a job's streamed form against bytes assembled from its documented layout, then checks
 * that it survives saving and loading. The expected bytes are written field by field by documented
 * kind, so a changed declaration shows up as a difference.
 */
#include "platform/testing/jobwire.h"

#include <gtest/gtest.h>

#include "platform/core/currency.h"
#include "platform/testing/recordfill.h"

namespace platform::testing {

TQELBlob ExpectedRecordBytes(const void* rec, const RecordDesc& desc, const TDocumentedLayout& layout) {
    TQELBlob out;
    TQELWriter w(out);
    const auto fields = desc.Fields();
    for (size_t k = 0; k < layout.Fields.size() && k < fields.size(); ++k) {
        const char kind = layout.Fields[k].Kind;
        // Must come before the switch: the casts there trust the kind, and a mismatch would read
        // the field as another type.
        if (DocumentedKindOf(*fields[k].Type) != kind) {
            ADD_FAILURE() << "field " << fields[k].Name << " is not of the documented kind " << kind;
            break;
        }
        const char* v = static_cast<const char*>(rec) + fields[k].Offset;
        switch (kind) {
            case 'i': w.WriteInteger(*reinterpret_cast<const int32_t*>(v)); break;
            case 's': w.WriteString(*reinterpret_cast<const std::string*>(v)); break;
            case 'd': w.WriteDouble(*reinterpret_cast<const double*>(v)); break;
            case 'c': w.WriteCurrency(*reinterpret_cast<const Currency*>(v)); break;
            case 'b': w.WriteBoolean(*reinterpret_cast<const bool*>(v)); break;
            case 'y': w.WriteByte(*reinterpret_cast<const uint8_t*>(v)); break;
            case 'w': w.WriteSmallInt(*reinterpret_cast<const int16_t*>(v)); break;
            case 'r':
                for (size_t i = 0; i < layout.Fields[k].Size; ++i) w.WriteByte(reinterpret_cast<const uint8_t*>(v)[i]);
                break;
            // Array elements go through the platform's own WriteValue, as the layout gives no
            // element kinds.
            case 'a': WriteValue(w, v, *fields[k].Type); break;
            default: ADD_FAILURE() << "no bytes for the documented kind " << kind; break;
        }
    }
    w.Flush();
    return out;
}

void CheckRecordJob(const RecordJobCase& c) {
    EXPECT_EQ(c.MethodCount, c.ExpectedMethodCount) << "methods of the enumeration";
    const platform::RecordDesc& desc = c.Desc();
    ExpectLayout(desc, c.Layout);

    auto job = c.Make();
    EXPECT_EQ(job->DefineClassID(), c.ID);
    // The highest method when numbering starts at 0: a count of 5 gives method 4.
    job->SetMethod(c.MethodCount - 1);
    FillRecord(c.Record(*job), desc);

    platform::TQELBlob expected = JobHead(*job) + ExpectedRecordBytes(c.Record(*job), desc, c.Layout) + CountBytes(0);
    // A record-set job ends with two zero counts, other jobs with one.
    if (dynamic_cast<platform::TQELRecordSetJob*>(job.get())) expected += CountBytes(0);
    EXPECT_EQ(Hex(OwnStream(*job)), Hex(expected));

    EXPECT_EQ(platform::BaseRegistry().NameOf(c.ID), c.Name);
    const platform::TQELBlob blob = platform::SaveObjectToBlob(*job);
    auto loaded = platform::LoadObjectFromBlobAs<platform::TQELJob>(blob);
    // Leaves the function on null, so the dereferences below are not reached.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Method(), c.MethodCount - 1);
    EXPECT_TRUE(desc.Equal(c.Record(*loaded), c.Record(*job)));
    EXPECT_EQ(platform::SaveObjectToBlob(*loaded), blob);

    // Had FillRecord left the defaults, a load that dropped the record would still compare equal
    // above.
    auto fresh = c.Make();
    EXPECT_FALSE(desc.Equal(c.Record(*fresh), c.Record(*job))) << "every field was set";
}


}  // namespace platform::testing
