// A connection to a database of another system over ODBC (unixODBC): SQL
// Server through FreeTDS's driver, or any database with an ODBC driver.
//
//     TK8ForeignDB db;
//     db.Open("Driver=FreeTDS;Server=host;Port=1433;Database=ZCQC_CARD;UID=sa;PWD=...");
//     auto rs = db.OpenRecordSet("select RwID, StdName from JC_BM where StdCode = ?", {code});
//     db.Execute("update ...", {...});
//     db.Close();
//
// Statements run as they are written (the other database's own dialect);
// values are bound, never spliced. Texts are UTF-8 here; a database whose
// texts are GBK is read and written through Encoding = feGBK. A record set
// holds every row read at once: integers, floats, dates, Booleans and texts
// by the column types the driver reports. Any failure raises EQELException
// with the driver's own diagnostic; nothing is retried.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/sql/recordset.h"
#include "platform/sql/sqldb.h"

namespace platform {

enum TForeignEncoding { feUTF8 = 0, feGBK = 1 };

class TK8ForeignDB {
public:
    TK8ForeignDB();
    ~TK8ForeignDB();
    TK8ForeignDB(const TK8ForeignDB&) = delete;
    TK8ForeignDB& operator=(const TK8ForeignDB&) = delete;

    TForeignEncoding Encoding = feUTF8;

    // Opens the connection (an ODBC connection string); an open connection is
    // closed first. Raises "数据库连接失败：<diagnostic>".
    void Open(const std::string& connectionString);
    bool Connected() const;
    void Close();

    // Runs a statement; the rows it changed (-1 when the driver does not say).
    // Raises "执行语句失败：<diagnostic>" naming no values; without an open
    // connection "数据库连接未打开。".
    int64_t Execute(std::string_view sql, const TSqlParams& params = {});
    IQELRecordSet OpenRecordSet(std::string_view sql, const TSqlParams& params = {});
    // First column of the first row; null when no row comes back.
    Variant OpenValue(std::string_view sql, const TSqlParams& params = {});

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace platform
