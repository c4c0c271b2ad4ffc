// The package XML of the data-exchange service: a data package of the
// platform's data-collection engine as an XML element tree, and back.
//
// TK8DECCIXmlWriter.DoWrite writes a package into an element, by its kind
// (task, base data, organisation, base-data group, bill, bill group,
// approval parameters, table, approval); TK8DECCIXmlReader.DoRead rebuilds
// the package from such an element. Table labels are found, and the one
// query of the approval writer is run, through the exchange side's database
// service IDBService (TK8DBService serves them from the embedded database).
//
// Every element is made from a descriptor (element name, attribute name and
// value); the element holding a package carries in attribute "c" the
// exchange class name of its kind. A task is written into a new child
// element "task". GUIDs travel as 32 hex digits, the Boolean flags of task
// and bill packages as "-1" / "0".
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/datapack/datapack.h"
#include "platform/sql/recordset.h"

namespace platform {
class TQELTableLabel;
class TSqlConnection;
}  // namespace platform

namespace assets_jobs {

class TK8AuditDataPackage;
class TK8AuditParamPacking;
class TTableDataPackage;

// ---- the database service of the exchange side ---------------------------------------

inline constexpr platform::TGUID IID_IDBService = {
    0xF6997080, 0x7CC8, 0x4B48, {0x98, 0x8D, 0x08, 0x79, 0x18, 0x48, 0x9F, 0x5A}};

class IDBService {
public:
    virtual ~IDBService() = default;
    // The table label; nullptr when the service does not know the table.
    virtual const platform::TQELTableLabel* GetLabelByID(int32_t TableID) = 0;
    virtual const platform::TQELTableLabel* GetLabelByName(const std::string& TableName) = 0;
    // The rows of a query.
    virtual platform::IQELRecordSet OpenQuery(const std::string& SQL) = 0;
};

// The service on the embedded database: the labels of the registered
// tables and queries through the connection.
class TK8DBService : public IDBService {
public:
    explicit TK8DBService(platform::TSqlConnection& Connection) : connection_(&Connection) {}
    const platform::TQELTableLabel* GetLabelByID(int32_t TableID) override;
    const platform::TQELTableLabel* GetLabelByName(const std::string& TableName) override;
    platform::IQELRecordSet OpenQuery(const std::string& SQL) override;

private:
    platform::TSqlConnection* connection_;
};

// ---- the format's definitions -----------------------------------------------------------

// An element descriptor: element name, attribute name and attribute value.
struct TCIPropDes {
    const char* Name;
    const char* AttrName;
    const char* AttrValue;
};

// The exchange class names of the package kinds, in registry order: 0 task,
// 1 base-data group, 2 base data, 3 bill, 4 bill group, 5 table,
// 6 organisation, 7 approval parameters, 8 approval.
struct TCIClassRegEntry {
    const char* CiClassName;
    platform::ClassID ClassID;
};
extern const TCIClassRegEntry cK8CiClassRegiters[9];
// The class identifier of an exchange class name; 0 when it names none.
platform::ClassID FindClassIDByCiClassName(std::string_view Name);

// Table ids the format names.
inline constexpr int32_t CITableOrgUnit = 66087;       // organisation units
inline constexpr int32_t CITableBaseDataHead = 66074;  // the base-data package's header row
inline constexpr int32_t CITableAuditHead = 70707;     // approval head rows
inline constexpr int32_t CITableAuditBody = 70708;     // approval body rows

// ---- writer and reader ----------------------------------------------------------------

class TK8DECCIXmlFilter {
public:
    // The JDBC type code of a column data type (TQELDataType ordinal).
    static int32_t GetCIDataType(int DataType);
    // The Java class of a column data type's values.
    static std::string GetJavaDataType(int DataType);

protected:
    IDBService* DBService_ = nullptr;
};

class TK8DECCIXmlWriter : public TK8DECCIXmlFilter {
public:
    // Writes Package into Node by its kind (a package of another kind writes
    // nothing). Writing an approval package leaves its rows in place;
    // writing a task fills its source organisation (see WriteDpk).
    void DoWrite(IDBService* DBService, platform::TQELDataPackage* Package, pugi::xml_node Node);
    // The same as the text of a whole document: Package under a declaration
    // and a root element named Root, handed to Out piece by piece (UTF-8,
    // no indentation; the bytes pugixml saves of DoWrite's tree). Only the
    // frame of the package is held as a tree: the rows of its table caches
    // are written straight out as text when their element goes out.
    void DoWriteText(IDBService* DBService, platform::TQELDataPackage& Package, const char* Root, const char* Encoding,
                     pugi::xml_writer& Out);

private:
    using TRows = std::vector<const platform::TQELCacheItem*>;
    // The rows of one "records" element, written when the text goes out.
    struct TDeferredRows {
        pugi::xml_node Records;
        std::vector<std::pair<int, std::string>> Types;  // position, Java type
        TRows Rows;
    };
    static void WriteRecord(pugi::xml_node Records, const platform::TQELCacheItem& Row,
                            const std::vector<std::pair<int, std::string>>& Types);
    void WriteNodeText(pugi::xml_node Node, pugi::xml_writer& Out) const;
    // Set while DoWriteText builds the frame.
    std::vector<TDeferredRows>* Deferred_ = nullptr;
    std::vector<std::unique_ptr<platform::TQELDataPackage>> KeepAlive_;  // packages made for the writing
    // While DoWriteText writes the text: the deferred rows by their element,
    // and the elements on the way to them (both sorted by node).
    const std::vector<TDeferredRows*>* pending_ = nullptr;
    const std::vector<const void*>* ways_ = nullptr;
    void SwitchItemToWrite(platform::TQELDataPackage& Package, pugi::xml_node Node);
    void WriteBaseDpk(const platform::TQELDataPackage& Package, pugi::xml_node Node, bool WithItems);
    void WriteItems(const platform::TQELDataPackage& Package, pugi::xml_node Node);
    void WriteDpk(platform::TK8DataPackage& Package, pugi::xml_node Node);
    void WriteBaseDataDpk(const platform::TBaseDataPackage& Package, pugi::xml_node Node);
    void WriteOrgDpk(const platform::TOrgUnitDataPackage& Package, pugi::xml_node Node);
    void WriteBillDpk(const platform::TBillDsgnPackage& Package, pugi::xml_node Node);
    void WriteParamDpk(const TK8AuditParamPacking& Package, pugi::xml_node Node);
    void WriteTableDpk(const TTableDataPackage& Package, pugi::xml_node Node);
    void WriteAuditDpk(const TK8AuditDataPackage& Package, pugi::xml_node Node);
    void WriteTablecache(const platform::TQELTableLabelCopy* Label, const TRows& Rows, pugi::xml_node Node);
    void WriteTablecache(const platform::TQELTableLabel* Label, const TRows& Rows, pugi::xml_node Node);
    void WriteColumn(const platform::TQELTableLabelCopy& Label, int Index, pugi::xml_node Parent);
};

// The rows of "records" elements held out of the element tree (a package
// XML file read a part at a time, see LoadPackageXmlFile).
class TK8DECRecordSource {
public:
    virtual ~TK8DECRecordSource() = default;
    // Calls Each for every child of Records, whose children are held out of
    // the tree; answers false (calling nothing) for any other element.
    virtual bool ForEachRecord(pugi::xml_node Records, const std::function<void(pugi::xml_node)>& Each) = 0;
};

class TK8DECCIXmlReader : public TK8DECCIXmlFilter {
public:
    // Reads Node as one package; Package takes it when one was made (else
    // stays as it was). Raises "TK8DECCIXmlReader.DoRead(DBService is Nil)" /
    // "TK8DECCIXmlReader.DoRead(XmlNode is Nil)" without service or node.
    void DoRead(IDBService* DBService, pugi::xml_node Node, std::unique_ptr<platform::TQELDataPackage>& Package);

    // Element texts; a missing element gives the default.
    static int32_t NodeValueToInt(pugi::xml_node Node);               // 0 when missing or not a number
    static std::string NodeValueToStr(pugi::xml_node Node);           // ""
    static bool NodeValueToBool(pugi::xml_node Node);                 // "-1"/"0", numbers, "true"/"false"; else false
    static double NodeValueToReal(pugi::xml_node Node);               // 0
    static platform::TDateTime NodeValueToDate(pugi::xml_node Node);  // a date (and time); else 1899-01-01
    static platform::TGUID NodeValueToGuid(pugi::xml_node Node);      // 32 hex digits; else the null GUID

    // The file read, named in the messages of the limit checks: the reader
    // refuses, on every element it takes, nesting deeper and class
    // attributes longer than exchange XML allows (K8_DEC.h), so that the
    // document need not be walked for them beforehand.
    std::string Source;
    // Where the rows of the "records" elements are when the tree does not
    // hold them (nullptr: it holds them all).
    TK8DECRecordSource* Records = nullptr;

private:
    void SwitchItemToRead(pugi::xml_node Node, platform::TQELCollection& Owner);
    void ReadBaseDpk(platform::TQELDataPackage& Package, pugi::xml_node Node);
    void ReadDpk(platform::TK8DataPackage& Package, pugi::xml_node Node);
    void ReadBaseDataDpk(platform::TBaseDataPackage& Package, pugi::xml_node Node);
    void ReadOrgDpk(platform::TOrgUnitDataPackage& Package, pugi::xml_node Node);
    void ReadBillDpk(platform::TBillDsgnPackage& Package, pugi::xml_node Node);
    void ReadBaseDataTrees(platform::TBaseDataLists& Lists, pugi::xml_node Node);
    void ReadParamDpk(TK8AuditParamPacking& Package, pugi::xml_node Node);
    void ReadTableDpk(TTableDataPackage& Package, pugi::xml_node Node);
    void ReadAuditDpk(TK8AuditDataPackage& Package, pugi::xml_node Node);
    // Reads the rows of a table cache into List; answers the label read
    // (nullptr when there is none, and then no row is read).
    std::unique_ptr<platform::TQELTableLabelCopy> ReadTablecache(platform::TQELCollection& List, pugi::xml_node Node);
    std::unique_ptr<platform::TQELTableLabelCopy> ReadTableLabel(pugi::xml_node Node);
};

// ---- package XML files ------------------------------------------------------------------

// A package XML file: declaration (encoding "GBK", the file in GBK), the
// root element "dataPackage" holding the package as the writer writes it.
inline constexpr const char* PackageXmlRoot = "dataPackage";

// Writes Package to FileName (a temporary file renamed into place). Raises
// EQELException when a text cannot be written in GBK or the file cannot be
// written; no file is left then.
void SavePackageXmlFile(IDBService& DBService, platform::TQELDataPackage& Package, const std::string& FileName);
// Reads the package of FileName. Raises EQELException naming the file for a
// text that is not XML (truncated, malformed, hostile: see LoadExchangeXml),
// another root element, or a root that holds no package of a known kind.
std::unique_ptr<platform::TQELDataPackage> LoadPackageXmlFile(IDBService& DBService, const std::string& FileName);

}  // namespace assets_jobs
