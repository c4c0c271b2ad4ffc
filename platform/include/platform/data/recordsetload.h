// Loading a record set into a client dataset with the column types the
// record set declares.
//
//     platform::TClientDataSet ds;
//     platform::LoadRecordSet(ds, *job.RecordSet());   // fields, rows, first row current
#pragma once

#include "platform/data/clientdataset.h"
#include "platform/sql/recordset.h"

namespace platform {

// The dataset field type of a record-set column type (TQELDataType 0..12);
// ftUnknown for any other number.
TFieldType FieldTypeOfDataType(int dataType);

// Defines one field per column (integers without a width, GUID texts 38
// wide, others the column's size), creates the dataset, appends every row
// and makes the first row current. The dataset must be inactive and
// without fields.
void LoadRecordSet(TClientDataSet& ds, const TQELRecordSet& rs);

}  // namespace platform
