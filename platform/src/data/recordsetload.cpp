/*
 * Copies a TQELRecordSet into a client dataset: field definitions first, then the dataset itself,
 * then one appended and posted row per record. An empty record set still yields a dataset with its
 * fields.
 */
#include "platform/data/recordsetload.h"

#include "platform/data/tabledesc.h"

namespace platform {

TFieldType FieldTypeOfDataType(int dataType) {
    switch (dataType) {
        case 0: return ftBoolean;
        case 1: return ftFixedChar;
        case 2: return ftBytes;
        case 3: return ftSmallint;
        case 4:
        case 5: return ftInteger;
        case 6: return ftDateTime;
        case 7: return ftFloat;
        case 8: return ftCurrency;
        case 9: return ftGuid;
        case 10: return ftString;
        case 11: return ftMemo;
        case 12: return ftBlob;
        default: return ftUnknown;
    }
}

void LoadRecordSet(TClientDataSet& ds, const TQELRecordSet& rs) {
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const int type = rs.FieldType(i);
        // Integers and GUID text ignore the size the record set reports.
        const int width = type == dtInteger ? 0 : type == dtGuidText ? 38 : rs.FieldSize(i);
        ds.AddFieldDef(rs.FieldName(i), FieldTypeOfDataType(type), width, false);
    }
    ds.CreateDataSet();
    for (int row = 0; row < rs.RecordCount(); ++row) {
        ds.Append();
        // Fields are addressed by position, which relies on the definitions having been added in
        // the same order above.
        for (int i = 0; i < rs.FieldCount(); ++i) ds.Fields(i).SetValue(sqlvalue::AsVariant(rs.Cell(row, i), rs.FieldType(i)));
        ds.Post();
    }
    // Appending leaves the cursor on the last row, so it is moved back for readers.
    ds.First();
}

}  // namespace platform
