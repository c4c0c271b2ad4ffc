// Loading a record set into a client dataset with the record set's column types.
#include <gtest/gtest.h>

#include "platform/data/recordsetload.h"
#include "platform/data/tabledesc.h"

namespace test_recordsetload {

using namespace platform;

TEST(RecordSetLoad, TakesColumnsTypesWidthsAndRowsAndStandsOnTheFirstRow) {
    TQELRecordSet rs;
    // The width isn't simply copied for a GUID: declared as 40, it becomes 38, the length of a
    // GUID's text with braces and hyphens. The string column keeps its 30.
    rs.AddField("OrgGuid", dtGuidText, 40);
    rs.AddField("StdCode", dtString, 30);
    rs.AddField("NodeTypeId", dtSmallInt, 2);
    rs.AddField("RwID", dtInteger, 4);
    rs.AddField("Amount", dtCurrency, 8);
    rs.AppendRow({Variant("{G-1}"), Variant("01"), Variant(int32_t(4062)), Variant(int32_t(7)), Variant(12.5)});
    rs.AppendRow({Variant("{G-2}"), Variant("0101"), Variant(int32_t(4063)), Variant(int32_t(8)), Variant()});

    TClientDataSet ds;
    LoadRecordSet(ds, rs);
    ASSERT_EQ(ds.FieldDefCount(), 5);
    EXPECT_EQ(ds.FieldDefs(0).DataType, ftGuid);
    EXPECT_EQ(ds.FieldDefs(0).Size, 38);
    EXPECT_EQ(ds.FieldDefs(1).DataType, ftString);
    EXPECT_EQ(ds.FieldDefs(1).Size, 30);
    EXPECT_EQ(ds.FieldDefs(2).DataType, ftSmallint);
    EXPECT_EQ(ds.FieldDefs(3).DataType, ftInteger);
    // Numeric types have a fixed size, so the record set's width of 4 is dropped.
    EXPECT_EQ(ds.FieldDefs(3).Size, 0);
    EXPECT_EQ(ds.FieldDefs(4).DataType, ftCurrency);
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(ds.FieldByName("StdCode").AsString(), "01") << "the first row is current";
    // A single Next reaches the second row, as loading leaves the dataset on the first and not
    // behind the last one appended.
    ds.Next();
    EXPECT_EQ(ds.FieldByName("RwID").AsInteger(), 8);
    // The empty amount has to stay null and not turn into 0.
    EXPECT_TRUE(ds.FieldByName("Amount").Value().IsNull());
}

TEST(RecordSetLoad, MapsEveryColumnTypeAndNothingElse) {
    // Indexed by the data type's number, so the order matters. Numbers 4 and 5 both map to
    // ftInteger, so the field type alone doesn't lead back to the data type.
    const TFieldType expected[] = {ftBoolean, ftFixedChar, ftBytes,    ftSmallint, ftInteger, ftInteger, ftDateTime,
                                   ftFloat,   ftCurrency,  ftGuid,     ftString,   ftMemo,    ftBlob};
    for (int t = 0; t <= 12; ++t) EXPECT_EQ(FieldTypeOfDataType(t), expected[t]) << t;
    // The first numbers beyond either end give ftUnknown instead of reading outside the mapping.
    EXPECT_EQ(FieldTypeOfDataType(13), ftUnknown);
    EXPECT_EQ(FieldTypeOfDataType(-1), ftUnknown);
}

}  // namespace test_recordsetload
