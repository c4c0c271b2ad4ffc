/*
 * Wraps a persisted object as hex text in an XML envelope, unwraps such an envelope again, and
 * locates and deletes the two work folders. Writing goes from object to blob to hex to the data
 * element; reading reverses that path and checks the structure before it touches the target
 * object. No state is kept between calls: the folder paths are worked out anew each time.
 */
#include "K8_Util_ForFZDEC.h"

#include <dlfcn.h>

#include <filesystem>
#include <pugixml.hpp>

#include "K8_DEC.h"
#include "platform/core/format.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"

namespace assets_jobs {

namespace fs = std::filesystem;
using platform::EQELException;
using platform::Format;

std::string ModuleFolder() {
    Dl_info info{};
    // dladdr maps this function's own address to the loaded file that contains it, so a shared
    // library finds its own folder, not the host program's. If the lookup fails, the current
    // directory serves instead.
    if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) && info.dli_fname)
        return fs::absolute(fs::path(info.dli_fname)).parent_path().string();
    return fs::current_path().string();
}

std::string DECUploadFolder() { return (fs::path(ModuleFolder()) / DECUploadFolderName).string(); }

std::string DECDownloadFolder() { return (fs::path(ModuleFolder()) / DECDownloadFolderName).string(); }

void WriteXMLToDoc(const std::string& FileName, const std::string& DataType, const std::string& Name,
                   const std::string& SendApp, const std::string& AdmDivCode, const platform::TQELBase& Obj) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "GB2312";
    pugi::xml_node root = doc.append_child("root");
    pugi::xml_node header = root.append_child("header");
    // One clock reading feeds both sendTime and year, so the two cannot disagree when the year
    // changes during the call.
    const platform::TDateTime now = platform::Now();
    const std::pair<const char*, std::string> children[] = {
        {"version", ""},
        {"compressCode", ""},
        {"encrptCode", ""},
        {"name", Name},
        {"description", ""},
        {"exchangeId", ""},
        {"responseFlag", ""},
        {"sendTime", platform::DateToStr(now) + " " + platform::TimeToStr(now)},
        {"year", platform::FormatDateTime("yyyy", now)},
        {"sendApp", SendApp},
        {"sender", ""},
        {"receivers", ""},
        {"dataType", DataType},
        {"agencyCode", ""},
        {"admDivCode", AdmDivCode},
        {"payBankCode", ""},
        {"clearBankCode", ""},
    };
    // Entries with empty text still get their element, and the array order is the element order.
    for (const auto& [element, text] : children) header.append_child(element).text().set(text.c_str());
    const std::string hex = platform::BlobToHexStr(platform::SaveObjectToBlob(Obj));
    root.append_child("data").text().set(hex.c_str());
    SaveExchangeXmlFile(doc, true, FileName);
}

void DoFileProc(const std::string& FileName, platform::TQELBase& Obj) {
    std::error_code ec;
    // With the error code overload, a path that cannot be examined counts as missing: the call
    // returns silently and Obj is untouched.
    if (FileName.empty() || !fs::exists(FileName, ec)) return;
    const std::string what = "交换中心数据文件";
    pugi::xml_document doc;
    LoadExchangeXml(doc, ReadExchangeFile(FileName, what), FileName);
    const pugi::xml_node root = doc.document_element();
    // A document without a root element yields a null node whose name is "", so it is refused here
    // too.
    if (std::string_view(root.name()) != "root")
        throw EQELException(Format("%s[%s]的根元素是 %s，不是 root。", {what, FileName, root.name()}));
    const pugi::xml_node data = root.child("data");
    if (!data) throw EQELException(Format("%s[%s]中没有数据节点 root/data。", {what, FileName}));
    try {
        platform::LoadObjectFromBlob(platform::HexStrToBlob(platform::Trim(data.text().get())), Obj);
    } catch (const EQELException& e) {
        // Rethrown to add the file name; exceptions of other types pass through unchanged.
        throw EQELException(Format("%s[%s]中的数据无法读取：%s", {what, FileName, e.Message()}));
    }
}

std::string GetFileName(const std::string& Line) {
    for (const std::string& pair : platform::SplitDelimitedText(Line, ' ', '"')) {
        // Only the first "=" splits a pair, so data_url=/in/a.xml?x=1 gives /in/a.xml?x=1. Parts
        // without "=" are skipped and the first match wins.
        const size_t eq = pair.find('=');
        if (eq != std::string::npos && platform::SameText(pair.substr(0, eq), "data_url")) return pair.substr(eq + 1);
    }
    return {};
}

std::string getRealFileName(const std::string& Path) {
    const size_t cut = Path.rfind('/');
    return cut == std::string::npos ? Path : Path.substr(cut + 1);
}

bool DelectDirectory(const std::string& Dir) {
    if (platform::Trim(Dir).empty()) return false;
    std::error_code ec;
    const fs::path path = fs::absolute(Dir, ec);
    // remove_all would empty a whole file system if given its root, hence the comparison; a
    // missing path or a plain file also ends here with false.
    if (ec || path == path.root_path() || !fs::is_directory(path, ec)) return false;
    fs::remove_all(path, ec);
    // False can also mean a partial deletion, since remove_all may stop after removing some
    // entries.
    return !ec;
}

void DeleteOldFile() {
    std::error_code ec;
    for (const std::string& folder : {DECUploadFolder(), DECDownloadFolder()})
        if (fs::exists(folder, ec)) DelectDirectory(folder);
}

}  // namespace assets_jobs
