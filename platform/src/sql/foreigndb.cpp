/*
 * Runs SQL against an outside database through ODBC and hands results back as in-memory record
 * sets. One connection is held at a time; each call prepares its own statement, binds the
 * parameters, executes and frees the statement on leaving. Texts going out and coming in are
 * converted when the encoding is set to GBK. Result values are fetched as text and then turned
 * into the type their column reports. Open must succeed before a statement can run, and ODBC
 * failures that stop a call are thrown with the driver's own messages.
 */
#include "platform/sql/foreigndb.h"

#include <sql.h>
#include <sqlext.h>

#include <cstring>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// Collects the diagnostic records of a handle, numbered from 1, until the driver has no more. The
// records belong to the handle, so this has to run before the handle is freed.
std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle) {
    std::string out;
    SQLCHAR state[6] = {}, text[1024] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT i = 1; SQLGetDiagRec(type, handle, i, state, &native, text, sizeof text, &length) == SQL_SUCCESS;
         ++i) {
        if (!out.empty()) out += "；";
        out += reinterpret_cast<const char*>(text);
    }
    return out.empty() ? std::string("未知错误") : out;
}

// SQL_NO_DATA is not covered; callers for which it is a normal outcome test for it themselves.
bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }

// Decides both the field type in the record set and how the fetched text is converted. Exact
// decimals become floating point, and types not named here stay text. The old and the new ODBC
// codes for dates are both accepted.
TQELDataType TypeOf(SQLSMALLINT sqlType) {
    switch (sqlType) {
    case SQL_BIT: return dtBoolean;
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: return dtInteger;
    case SQL_BIGINT: return dtLargeInt;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_NUMERIC:
    case SQL_DECIMAL: return dtFloat;
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIMESTAMP:
    case SQL_DATE:
    case SQL_TIMESTAMP: return dtDateTime;
    default: return dtString;
    }
}

}  // namespace

// Owns the two handles. ODBC wants them released from the inside out: disconnect, free the
// connection, then free the environment.
struct TK8ForeignDB::TImpl {
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;

    ~TImpl() {
        close();
        if (env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, env);
    }
    // May be called repeatedly, and also after a failed connect: then the handle exists but
    // connected is false, so it is freed without a disconnect.
    void close() {
        if (dbc == SQL_NULL_HDBC) return;
        if (connected) SQLDisconnect(dbc);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        dbc = SQL_NULL_HDBC;
        connected = false;
    }
};

TK8ForeignDB::TK8ForeignDB() : impl_(std::make_unique<TImpl>()) {
    // The version has to be set before a connection handle is allocated from the environment. If
    // this throws, impl_ is already built and its destructor frees what was allocated.
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &impl_->env)) ||
        !Ok(SQLSetEnvAttr(impl_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        throw EQELException("数据库连接失败：ODBC 环境无法建立。");
}

TK8ForeignDB::~TK8ForeignDB() = default;

bool TK8ForeignDB::Connected() const { return impl_->connected; }

void TK8ForeignDB::Close() { impl_->close(); }

// An earlier connection is closed first, so after a failed Open the object is unconnected, not
// back on the old database.
void TK8ForeignDB::Open(const std::string& connectionString) {
    impl_->close();
    // No connection handle exists when this fails, so the message is read from the environment.
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, impl_->env, &impl_->dbc)))
        throw EQELException("数据库连接失败：" + Diagnostic(SQL_HANDLE_ENV, impl_->env));
    // Waits at most 15 seconds for the login. The result is not checked, so a driver that does not
    // know the attribute can still connect.
    SQLSetConnectAttr(impl_->dbc, SQL_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    // SQLDriverConnect takes a non-const, zero-terminated text, hence the copy.
    std::vector<SQLCHAR> text(connectionString.begin(), connectionString.end());
    text.push_back(0);
    const SQLRETURN r = SQLDriverConnect(impl_->dbc, nullptr, text.data(), SQL_NTS, nullptr, 0, nullptr,
                                         SQL_DRIVER_NOPROMPT);
    if (!Ok(r)) {
        // Closing frees the handle that holds the message, so the text is taken first.
        const std::string why = Diagnostic(SQL_HANDLE_DBC, impl_->dbc);
        impl_->close();
        throw EQELException("数据库连接失败：" + why);
    }
    impl_->connected = true;
}

namespace {

// A statement handle with its bound parameters, freed on every path.
struct TStatement {
    SQLHSTMT h = SQL_NULL_HSTMT;
    // SQLBindParameter stores addresses, not values, and the driver reads them at SQLExecute.
    // These vectors therefore must not move their elements or be destroyed before the statement
    // has run.
    std::vector<std::string> texts;
    std::vector<int64_t> ints;
    std::vector<double> doubles;
    std::vector<SQLLEN> lengths;
    ~TStatement() {
        if (h != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h);
    }
    [[noreturn]] void fail() const { throw EQELException("执行语句失败：" + Diagnostic(SQL_HANDLE_STMT, h)); }
};

// Leaves the executed statement in st, from which the caller reads the row count or the result.
// Failures throw, and st frees the handle.
void Run(SQLHDBC dbc, bool connected, TForeignEncoding encoding, std::string_view sql, const TSqlParams& params,
         TStatement& st) {
    if (!connected) throw EQELException("数据库连接未打开。");
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &st.h)))
        throw EQELException("执行语句失败：" + Diagnostic(SQL_HANDLE_DBC, dbc));
    std::string statement(encoding == feGBK ? toGbk(sql) : std::string(sql));
    if (!Ok(SQLPrepare(st.h, reinterpret_cast<SQLCHAR*>(statement.data()), SQL_NTS))) st.fail();
    // Room for the largest possible number of each kind is taken up front. Without it a later
    // push_back could reallocate and leave earlier parameters bound to freed memory.
    st.texts.reserve(params.size());
    st.ints.reserve(params.size());
    st.doubles.reserve(params.size());
    st.lengths.assign(params.size(), 0);
    for (size_t i = 0; i < params.size(); ++i) {
        const Variant& v = params[i];
        // ODBC numbers parameters from 1.
        const auto n = SQLUSMALLINT(i + 1);
        SQLRETURN r;
        if (v.IsNull()) {
            st.lengths[i] = SQL_NULL_DATA;
            r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0, nullptr, 0, &st.lengths[i]);
        } else if (v.Type() == VarType::Integer || v.Type() == VarType::Int64 || v.Type() == VarType::Boolean) {
            st.ints.push_back(v.AsInt64());
            r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &st.ints.back(), 0, nullptr);
        } else if (v.Type() == VarType::Double || v.Type() == VarType::Currency) {
            st.doubles.push_back(v.AsDouble());
            r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &st.doubles.back(), 0, nullptr);
        } else {
            st.texts.push_back(encoding == feGBK ? toGbk(v.AsString()) : v.AsString());
            std::string& t = st.texts.back();
            // The length is counted in bytes after conversion: two Chinese characters take 6 bytes
            // in UTF-8 but 4 in GBK. An empty text declares size 1, since a zero size may be
            // refused, while its length stays 0.
            st.lengths[i] = SQLLEN(t.size());
            r = SQLBindParameter(st.h, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, t.empty() ? 1 : t.size(), 0,
                                 t.data(), SQLLEN(t.size()), &st.lengths[i]);
        }
        if (!Ok(r)) st.fail();
    }
    const SQLRETURN r = SQLExecute(st.h);
    // ODBC 3 reports SQL_NO_DATA for an update or delete that matched no row, which is no error.
    if (!Ok(r) && r != SQL_NO_DATA) st.fail();
}

}  // namespace

// Returns the number of affected rows, or -1 when the driver cannot tell.
int64_t TK8ForeignDB::Execute(std::string_view sql, const TSqlParams& params) {
    TStatement st;
    Run(impl_->dbc, impl_->connected, Encoding, sql, params, st);
    SQLLEN rows = -1;
    if (!Ok(SQLRowCount(st.h, &rows))) rows = -1;
    return int64_t(rows);
}

// Reads the whole result into memory before returning, so the record set no longer depends on the
// statement or the connection.
IQELRecordSet TK8ForeignDB::OpenRecordSet(std::string_view sql, const TSqlParams& params) {
    TStatement st;
    Run(impl_->dbc, impl_->connected, Encoding, sql, params, st);
    auto rs = TQELRecordSet::Create();
    SQLSMALLINT columns = 0;
    if (!Ok(SQLNumResultCols(st.h, &columns))) st.fail();
    std::vector<TQELDataType> types;
    for (SQLSMALLINT c = 1; c <= columns; ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!Ok(SQLDescribeCol(st.h, SQLUSMALLINT(c), name, sizeof name, &nameLength, &type, &size, &digits, &nullable)))
            st.fail();
        std::string text(reinterpret_cast<const char*>(name));
        if (Encoding == feGBK) text = fromGbk(text);
        types.push_back(TypeOf(type));
        rs->AddField(text, types.back(), types.back() == dtString ? int(size) : 0);
    }
    std::vector<Variant> row(static_cast<size_t>(columns));
    for (;;) {
        const SQLRETURN f = SQLFetch(st.h);
        if (f == SQL_NO_DATA) break;
        if (!Ok(f)) st.fail();
        for (SQLSMALLINT c = 1; c <= columns; ++c) {
            // every value is read as text, in pieces, and converted by its column's type
            std::string text;
            bool null = false;
            for (;;) {
                char buffer[4096];
                SQLLEN got = 0;
                // Each call continues where the last one stopped. A value of 10,000 bytes arrives
                // as 4095, 4095 and 1810 bytes; the last call returns SQL_SUCCESS and ends the
                // loop.
                const SQLRETURN g = SQLGetData(st.h, SQLUSMALLINT(c), SQL_C_CHAR, buffer, sizeof buffer, &got);
                if (g == SQL_NO_DATA) break;
                if (!Ok(g)) st.fail();
                if (got == SQL_NULL_DATA) {
                    null = true;
                    break;
                }
                // got is the length still outstanding before this call, or SQL_NO_TOTAL if
                // unknown, and so can exceed the buffer. A full buffer holds one byte less than
                // its size because of the closing zero.
                const size_t piece = got == SQL_NO_TOTAL || got >= SQLLEN(sizeof buffer) ? sizeof buffer - 1 : size_t(got);
                text.append(buffer, piece);
                if (g == SQL_SUCCESS) break;
            }
            Variant& v = row[size_t(c - 1)];
            const TQELDataType type = types[size_t(c - 1)];
            // row is reused for the next record, so a null has to overwrite the value left from
            // the previous one.
            if (null) {
                v = Variant();
                continue;
            }
            // a value its column's type cannot hold (a typeless database) stays text
            v = Variant(Encoding == feGBK ? fromGbk(text) : text);
            try {
                size_t used = 0;
                if (type == dtInteger || type == dtLargeInt || type == dtBoolean) {
                    const int64_t n = std::stoll(text, &used);
                    // For "12abc" stoll stops after 2 of 5 characters, so the value stays text
                    // instead of becoming 12; "abc" throws and stays text as well.
                    if (used == text.size()) v = Variant(n);
                } else if (type == dtFloat) {
                    const double d = std::stod(text, &used);
                    if (used == text.size()) v = Variant(d);
                } else if (type == dtDateTime) {
                    v = Variant::FromDateTime(Variant(text).AsDateTime());
                }
            } catch (const std::exception&) {
            }
        }
        rs->AppendRow(row);
    }
    return rs;
}

// The full result is read even though only its first value is used. No row gives an empty Variant,
// as a null does.
Variant TK8ForeignDB::OpenValue(std::string_view sql, const TSqlParams& params) {
    auto rs = OpenRecordSet(sql, params);
    if (rs->Eof() || rs->FieldCount() == 0) return Variant();
    return rs->Fields(0).Value();
}

}  // namespace platform
