// Record sets into client datasets: the field kinds of the record-set data
// types and the copy of a record set's rows into a new client dataset.
#pragma once

#include <memory>

#include "platform/data/clientdataset.h"
#include "platform/sql/recordset.h"

namespace platform {

class TQELUIDataSet {
public:
    // 0 boolean, 1 fixed char, 2 bytes, 3 small int, 4/5 integer, 6 date-time,
    // 7 float, 8 currency, 9 GUID text (38), 10 string, 11 memo, 12 blob.
    static TFieldType FieldTypeOfDataType(int dataType);
    // A new active client dataset with the record set's fields and rows,
    // cursor on the first row.
    static std::unique_ptr<TClientDataSet> CreateClientDSCache(const TQELRecordSet& recordSet);
    // The structure of source into target (closed first), and with copyRows
    // the visible rows of source in their order.
    static void RecordBatchMove(TClientDataSet& source, TClientDataSet& target, bool copyRows);
};

}  // namespace platform
