/*
 * Turns query results into client data sets and copies one client data set into another. Both
 * define the fields first, then create the set, then append and post row by row, and end on the
 * first row.
 */
#include "platform/analysis/uidataset.h"

namespace platform {

TFieldType TQELUIDataSet::FieldTypeOfDataType(int dataType) {
    switch (dataType) {
        case dtBoolean: return ftBoolean;
        case dtFixedString: return ftFixedChar;
        case dtBytes: return ftBytes;
        case dtSmallInt: return ftSmallint;
        case dtInteger:
        case dtLargeInt: return ftInteger;
        case dtDateTime: return ftDateTime;
        case dtFloat: return ftFloat;
        case dtCurrency: return ftCurrency;
        case dtGuidText: return ftGuid;
        case dtString: return ftString;
        case dtWideMemo: return ftMemo;
        case dtMemo: return ftBlob;
        default: return ftUnknown;
    }
}

std::unique_ptr<TClientDataSet> TQELUIDataSet::CreateClientDSCache(const TQELRecordSet& rs) {
    auto ds = std::make_unique<TClientDataSet>();
    for (int i = 0; i < rs.FieldCount(); ++i) {
        int type = rs.FieldType(i);
        // Integer fields carry no size and GUID text gets 38, the length of a GUID in braces; the
        // rest keep the record set's size.
        int size = type == dtInteger ? 0 : type == dtGuidText ? 38 : rs.FieldSize(i);
        ds->AddFieldDef(rs.FieldName(i), FieldTypeOfDataType(type), size, false);
    }
    ds->CreateDataSet();
    for (int row = 0; row < rs.RecordCount(); ++row) {
        ds->Append();
        for (int i = 0; i < rs.FieldCount(); ++i)
            ds->Fields(i).SetValue(sqlvalue::AsVariant(rs.Cell(row, i), rs.FieldType(i)));
        ds->Post();
    }
    ds->First();
    return ds;
}

void TQELUIDataSet::RecordBatchMove(TClientDataSet& source, TClientDataSet& target, bool copyRows) {
    // The target's old fields and rows go before the new definitions are added.
    target.Close();
    target.ClearFieldDefs();
    for (int i = 0; i < source.FieldDefCount(); ++i) {
        const TFieldDef& def = source.FieldDefs(i);
        target.AddFieldDef(def.Name, def.DataType, def.Size, false);
    }
    target.CreateDataSet();
    // The structure is copied even when the rows are not wanted or the source is closed.
    if (!copyRows || !source.Active()) return;
    TBookmark mark = source.GetBookmark();
    for (source.First(); !source.Eof(); source.Next()) {
        target.Append();
        for (int i = 0; i < source.FieldCount(); ++i) target.Fields(i).SetValue(source.Fields(i).Value());
        target.Post();
    }
    // The loop moved the source's cursor, so its former place is put back.
    if (mark != 0 && source.BookmarkValid(mark)) source.GotoBookmark(mark);
    target.First();
}

}  // namespace platform
