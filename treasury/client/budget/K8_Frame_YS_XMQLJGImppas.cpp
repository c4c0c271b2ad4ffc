/*
 * Turns a coded clean-up file into four lists of text lines and writes two of them to the database
 * as SQL blocks. Opening the frame reads the budget year, sets up the grids and loads the file
 * into sections_, which is what the import reads; the grids are just a view of it. The import
 * button compares the file's year and unit with the session, builds both blocks, and runs them in
 * one transaction. After the commit it compares the subordinate units with the system and asks for
 * a restart. loaded_ guards this path, so a cancelled or failed load leaves nothing to import.
 */
#include "K8_Frame_YS_XMQLJGImppas.h"

#include <filesystem>
#include <set>

#include "K8_job_JZZF.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/guid.h"
#include "platform/core/tempfile.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/screens/clientsession.h"
#include "platform/screens/msgbox.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The order is the order of the fields in a project line, since TLine finds a value by the
// position of its name. A name added or moved here shifts the fields after it, and the 33 titles
// that SetGridProp gives gridXM must be changed to match.
const std::vector<std::string> kXMFields = {
    "ysnf", "xmdm", "km",   "xmmc", "zgdwdm", "xmfzr", "zw",   "xmlx", "xmsx",  "qsnf",  "jsnf",
    "cgfs", "psfs", "kpjy", "pfwh", "pfrq",   "xmqk",  "xmpx", "xmzt", "by1",   "ysbz",  "xmdm0",
    "zgmc", "sx",   "dmbz", "xmpx2", "xmpx3", "grop",  "xfsj", "xmlb", "sjk",   "jys",   "dwdm"};
// Same rule for a summary mark line: 11 names by position, matching the 11 titles of gridHZBS. The
// upper case does not matter, because the lookup ignores case and the builders ask for "dm" or
// "km".
const std::vector<std::string> kHZFields = {"DM", "MC", "SJ", "BZ", "YSNF", "TMP1", "TMP2", "KM", "DWDM", "JYS", "XMLB"};
// These fields reach the SQL without quotes, through Num. A field newly passed to Num belongs in
// the matching list as well, or its text would enter the statement unchecked.
const std::vector<std::string> kXMNumeric = {"ysnf", "qsnf", "jsnf", "xmpx", "jys", "xfsj"};
const std::vector<std::string> kHZNumeric = {"ysnf", "jys"};
constexpr char CR = '\r';

std::string Q(const std::string& value) { return QuotedStr(value); }

// A field of a line by its name (any case).
struct TLine {
    // A reference, so the name list has to outlive the TLine; the lists used here are constants of
    // the file.
    const std::vector<std::string>& Names;
    std::vector<std::string> Values;
    // An unknown name and a missing value both give an empty string and raise nothing, so a
    // misspelt name reads like an empty field.
    std::string operator[](std::string_view name) const {
        for (size_t i = 0; i < Names.size(); ++i)
            if (SameText(Names[i], name)) return i < Values.size() ? Values[i] : std::string();
        return {};
    }
};

// A number as it goes into a statement: an empty field is null.
std::string Num(const std::string& value) { return Trim(value).empty() ? std::string("null") : Trim(value); }

// Looks through the tables of the service first and then tries the single table registered under
// 0x10227, which is accepted only if its name matches too. Returns null when neither fits;
// GetRWIDFrmCode turns that into an error.
const TQELDBTableLabel* FindLabel(const std::string& tableName) {
    const std::string wanted = Trim(tableName);
    for (const auto* label : TableLabelsOfService(treasury_jobs::JZZFServiceID))
        if (SameText(label->TableName(), wanted)) return label;
    if (const auto* org = TableLabelOfID(0x10227); org && SameText(org->TableName(), wanted)) return org;
    return nullptr;
}

void WriteLog(const fs::path& path, const std::string& text) { WriteFileReplacing(path, toGbk(text)); }

}  // namespace

// Names and values are paired by position up to the end of the shorter list. The value is trimmed
// before the test, so " 12 " passes, while "12a" in a numeric field raises and stops the whole
// import.
void CheckNumericFields(const std::vector<std::string>& fieldNames, const std::vector<std::string>& values,
                        const std::vector<std::string>& numeric, const std::string& line) {
    for (size_t i = 0; i < fieldNames.size() && i < values.size(); ++i) {
        bool isNumeric = false;
        for (const auto& n : numeric) isNumeric = isNumeric || SameText(n, fieldNames[i]);
        const std::string v = Trim(values[i]);
        double d = 0;
        if (isNumeric && !v.empty() && !TryStrToFloat(v, d))
            throw EQELException(fieldNames[i] + "的值[" + v + "]不是数字，该行数据不能导入：" + line);
    }
}

TFrm_YS_XMQLJGImp::TFrm_YS_XMQLJGImp() {
    SetBounds(0, 0, 900, 560);
    PageControl1.SetAlign(alClient);
    plBottom.SetAlign(alBottom);
    tsText.TabVisible = false;
    for (auto* g : {&gridOrg, &gridXM, &gridHZBS, &gridSub}) {
        g->SetAlign(alClient);
        // An edited cell would have no effect on the import, which takes its data from sections_.
        g->ReadOnly = true;
    }
    memoText.SetAlign(alClient);
    // One step each for the summary marks, the projects and the check of the subordinate units.
    ProgressBar1.Max = 3;
    K8Button1.OnClick = [this](TComponent&) { K8Button1Click(); };
    K8Button2.OnClick = [this](TComponent&) {
        SetModalResult(mrNone);
        CloseParentForm();
    };
}

void TFrm_YS_XMQLJGImp::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    coder_.Bind([](const std::string& m) { K8MsgHint(m); }, [](const std::string& m) { K8MsgHint(m); });
}

void TFrm_YS_XMQLJGImp::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("清理结果导入");
    ysnd_ = GetYSND();
    // Has to come before the load: FillGridWithData drops fields that lie beyond the column count
    // set here.
    SetGridProp();
    LoadDataToUI();
    PageControl1.SetActivePage(&tsOrg);
}

int TFrm_YS_XMQLJGImp::GetYSND() {
    TYSPCInfoFilter info;
    DoFilterObject(info, 1);
    return info.Data.YSND;
}

void TFrm_YS_XMQLJGImp::SetGridProp() {
    // Column 0 is the fixed one, so title i belongs to column i + 1. An empty title hides its
    // column but keeps the place, so that later fields still land under their own titles: in
    // gridOrg the third field is hidden and the name stays in column 4.
    auto captions = [](TK8GridView& g, const std::vector<const char*>& titles) {
        g.SetColCount(int(titles.size()) + 1);
        g.SetRowCount(2);
        g.SetFixedRows(1);
        g.SetFixedCols(1);
        for (size_t i = 0; i < titles.size(); ++i) {
            g.SetCells(int(i) + 1, 0, titles[i]);
            g.Columns(int(i) + 1).Visible = *titles[i] != 0;
        }
    };
    captions(gridOrg, {"年度", "代码", "", "名称"});
    captions(gridXM, {"预算年份", "项目代码", "科目", "项目名称", "主管单位代码", "项目负责人", "职务", "项目类型",
                      "项目属性", "起始年份", "结束年份", "采购方式", "评审方式", "考评建议", "汇总标识", "批复日期",
                      "上报状态", "项目排序", "项目状态", "文本类别", "", "项目代码", "主管名称", "", "", "", "", "",
                      "", "项目类别", "项目库设置", "建议数", "单位代码"});
    captions(gridHZBS, {"编码", "名称", "", "", "帐套年度", "", "", "科目ID", "上级单位ID", "建议数", "项目类别ID"});
    captions(gridSub, {"年度", "", "", "编码", "名称", "上级编码"});
}

void TFrm_YS_XMQLJGImp::LoadDataToUI() {
    TOpenDialog dialog;
    dialog.Filter = "项目清理结果(*.tx_)|*.tx_";
    // Cancelling keeps the frame open with loaded_ still false, and the import button then refuses
    // to run.
    if (!dialog.Execute()) return;
    std::error_code ec;
    if (!fs::is_regular_file(dialog.FileName, ec)) {
        K8MsgHint("数据文件不存在，请重新指定路径！");
        return;
    }
    // The decoded text is read back from this path. The file is temporary: it is removed after a
    // failed decode, after reading, and in the last handler, with an error code so that a failed
    // removal does not throw.
    const std::string partner = GetParentName(dialog.FileName);
    try {
        if (!coder_.DoTranscode(lzwDecode, dialog.FileName)) {
            fs::remove(partner, ec);
            return;
        }
        const std::string text = ReadTextTable(partner);
        fs::remove(partner, ec);
        memoText.SetText(text);
        RegulateData(text);
        // Set last, so that an exception while splitting the text or filling the grids cannot
        // leave the data marked as loaded.
        loaded_ = true;
    } catch (const EUIScriptFailure&) {
        // Passed on as it is; this handler stands before the general one, which would report a
        // wrong file format instead.
        throw;
    } catch (const std::exception&) {
        fs::remove(partner, ec);
        // RegulateData may have filled sections_ before a grid failed, so the lists are emptied
        // along with the flag.
        for (auto& s : sections_) s.clear();
        loaded_ = false;
        K8MsgHint("数据文件格式不正确，请检查文件格式！");
        SetModalResult(mrCancel);
    }
}

void TFrm_YS_XMQLJGImp::RegulateData(const std::string& text) {
    // Index 0 is the own unit, 1 the projects, 2 the summary marks and 3 the subordinate units.
    // The rest of the class relies on this order.
    sections_ = SplitCleanupSections(text);
    FillGridWithData(sections_[0], gridOrg);
    FillGridWithData(sections_[1], gridXM);
    FillGridWithData(sections_[2], gridHZBS);
    FillGridWithData(sections_[3], gridSub);
}

void TFrm_YS_XMQLJGImp::FillGridWithData(const std::vector<std::string>& lines, TK8GridView& grid) {
    // Keeps at least one row under the titles: no lines give 2 rows, 5 lines give 6.
    grid.SetRowCount(std::max<int>(2, int(lines.size()) + 1));
    // Blanks the old cells first, because a line may have fewer fields than the grid has columns.
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 1; c < grid.ColCount(); ++c) grid.SetCells(c, r, "");
    for (size_t r = 0; r < lines.size(); ++r) {
        const auto fields = SplitFields(lines[r]);
        for (size_t k = 0; k < fields.size() && int(k) + 1 < grid.ColCount(); ++k)
            grid.SetCells(int(k) + 1, int(r) + 1, fields[k]);
    }
}

bool TFrm_YS_XMQLJGImp::CheckCanImpData() {
    // The first line of section 0 carries the year in field 0 and the unit code in field 1. An
    // empty section gives no fields and is refused with the message about the year.
    const auto fields = sections_[0].empty() ? std::vector<std::string>{} : SplitFields(sections_[0].front());
    if (fields.empty() || Trim(fields[0]) != std::to_string(ysnd_)) {
        K8MsgHint("当前预算年度与要导入的数据文件中的预算年度不一致，不能完成导入！");
        return false;
    }
    auto& ctx = GetK8Context();
    const Variant id = ctx.OpenValue("select RwID from Sys_OrgUnit where StdCode = ?",
                                     {Variant(fields.size() > 1 ? Trim(fields[1]) : std::string())});
    // Null means that no unit has this code; a line without a code is looked up with an empty one.
    if (id.IsNull()) {
        K8MsgHint("要导入的数据文件中的单位在系统中未找到，不能完成导入！");
        return false;
    }
    if (id.AsInteger() != ctx.GetOrgRwID()) {
        K8MsgHint("当前登陆单位与要导入的数据文件中的单位不一致，不能完成导入！");
        return false;
    }
    return true;
}

void TFrm_YS_XMQLJGImp::SetStatus(const std::string& text) {
    lbStatus.SetCaption(text);
    // The import runs inside the click handler, so without this the label would not repaint
    // between the steps.
    ProcessMessages();
}

void TFrm_YS_XMQLJGImp::K8Button1Click() {
    if (!K8MsgAsk("导入清理结果后，数据表中的清理项目数据将被删除，您确认要继续吗?")) return;
    if (!loaded_) {
        K8MsgHint("没有载入数据，不能完成导入");
        return;
    }
    if (!CheckCanImpData()) return;
    auto& ctx = GetK8Context();
    ProgressBar1.Max = 3;
    try {
        // Every statement is built (and every line checked) before anything is written.
        SetStatus("正在导入汇总标识表……");
        const std::string hzbs = ImportData(1);
        const std::string xm = ImportData(0);
        {
            TSqlDatabase::Transaction tx(ctx.Database());
            if (!hzbs.empty()) ctx.ExecuteSQL(hzbs);
            SetStatus("汇总标识表导入完毕！");
            ProgressBar1.SetPosition(1);
            SetStatus("正在导入预算项目表……");
            if (!xm.empty()) ctx.ExecuteSQL(xm);
            // Reached only when both blocks have run, so an exception in the second one also keeps
            // the summary marks from being committed.
            tx.Commit();
        }
        SetStatus("预算项目表导入完毕！");
        ProgressBar1.SetPosition(2);
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const EQELException& e) {
        // A refused line or a reported database error ends here, which skips the unit check and
        // the restart.
        SetStatus("");
        K8MsgHint(e.what());
        return;
    }
    SetStatus("正在检查组织机构表……");
    // Runs after the commit, so differences found here are reported but do not undo the import.
    CheckOrgInfo();
    SetStatus("组织机构表检查完毕！");
    ProgressBar1.SetPosition(3);
    RestartSys();
}

std::string TFrm_YS_XMQLJGImp::ImportData(int section) {
    const bool marks = section == 1;
    // The argument is not an index into sections_: 1 selects sections_[2] and 0 selects
    // sections_[1].
    const auto& lines = marks ? sections_[2] : sections_[1];
    const auto& names = marks ? kHZFields : kXMFields;
    std::vector<std::string> statements;
    std::vector<std::string> codes;
    std::set<std::string> years;
    for (const auto& line : lines) {
        TLine l{names, SplitFields(line)};
        if (l.Values.size() < names.size()) throw EQELException("文本格式中列数不正确，请检查!");
        // Cuts fields beyond the known names; a project line with 35 fields keeps its first 33.
        // Shorter lines were refused above, since their missing fields would read as empty.
        l.Values.resize(names.size());
        CheckNumericFields(names, l.Values, marks ? kHZNumeric : kXMNumeric, line);
        if (marks) {
            // Whether the code already has a row decides between an update and an insert.
            statements.push_back(BuildHZMarkImpSQL(l.Values, CheckCodeHad(l["dm"], "JC_HZBS", "StdCode")));
        } else {
            statements.push_back(BuildXMImpSQL(l.Values, CheckCodeHad(l["xmdm"], "JC_YSXM", "StdCode")));
            codes.push_back(Q(l["xmdm"]));
            years.insert(Q(l["ysnf"]));
        }
    }
    if (!marks && !codes.empty()) {
        // Clears the flag of projects missing from the file, limited to the years that occur in
        // it. With projects A1 and A2 of 2008 the condition is StdCode not in ('A1','A2') and ND
        // in ('2008'), so other years stay untouched. Without projects it is left out, as an empty
        // list would not be valid SQL.
        std::string retire = "Update jc_ysxm set StartFlag = 0 \r\nWhere StdCode not in (";
        for (size_t i = 0; i < codes.size(); ++i) retire += (i ? "," : "") + codes[i];
        retire += ")\r\n      and ND in (";
        size_t i = 0;
        for (const auto& y : years) retire += (i++ ? "," : "") + y;
        retire += ");";
        statements.push_back(retire);
    }
    if (statements.empty()) return {};
    // The block lets a single ExecuteSQL call run all the statements, so each of them must bring
    // its own closing semicolon.
    std::string block = "begin\r\n";
    for (const auto& s : statements) block += s + "\r\n";
    block += "end;";
    const fs::path log = BMYSPath(marks ? "ImpSQLLog_HZBS.txt" : "ImpSQLLog_XM.txt");
    // Written before the block is run, so the log also shows what a failed import tried. The time
    // is appended as an SQL comment and is not part of the returned block.
    WriteLog(log, block + "\r\n--" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "\r\n");
    return block;
}

// The table and column names are put into the query text, so both are first looked up in the table
// labels; the code is bound as a parameter.
int32_t TFrm_YS_XMQLJGImp::GetRWIDFrmCode(const std::string& tableName, const std::string& code,
                                          const std::string& keyColumn) {
    const auto* label = FindLabel(tableName);
    if (!label) throw EQELException("没有找到表" + tableName + "对应的TableID。");
    if (!label->FindColumnLabelByName(keyColumn)) throw EQELException("没有找到表" + tableName + "对应的TableID。");
    const Variant id = GetK8Context().OpenValue(
        std::string("select RwID from ") + label->TableName() + " where " + keyColumn + " = ?", {Variant(code)});
    // 0 stands for "no such code". CheckCodeHad tests for it, and the builders write it into the
    // ID columns without refusing the line.
    return id.IsNull() ? 0 : id.AsInteger();
}

bool TFrm_YS_XMQLJGImp::CheckCodeHad(const std::string& code, const std::string& tableName,
                                     const std::string& keyColumn) {
    return GetRWIDFrmCode(tableName, code, keyColumn) != 0;
}

std::string TFrm_YS_XMQLJGImp::BuildHZMarkImpSQL(const std::vector<std::string>& values, bool exists) {
    TLine l{kHZFields, values};
    const std::string km = std::to_string(GetRWIDFrmCode("JC_YSKM", l["km"], "StdCode"));
    const std::string xmlb = std::to_string(GetRWIDFrmCode("JC_XMLB", l["xmlb"], "StdCode"));
    std::string s;
    if (exists) {
        s = std::string("Update JC_HZBS set ") + CR;
        s += "StdName=" + Q(l["mc"]) + "," + CR;
        // Quoted because LEVEL is a reserved word in Oracle SQL.
        s += std::string("\"LEVEL\"=-1,") + CR;
        s += "ZTYear=" + Num(l["ysnf"]) + "," + CR;
        s += "KMID=" + km + "," + CR;
        s += "XMLBID=" + xmlb + "," + CR;
        s += "JYS=" + Num(l["jys"]) + "," + CR;
        s += "IsImport= 1  where StdCode= " + Q(l["dm"]) + ";";
        return s;
    }
    // Not tested for null here: ImportData has called CheckCodeHad for this table before, which
    // raises if the label is missing.
    const auto* label = FindLabel("JC_HZBS");
    s = std::string("Insert into JC_HZBS( ") + CR;
    for (const char* c : {"RwID", "StdCode", "StdName", "\"LEVEL\"", "ZTYear", "KMID", "XMLBID", "JYS"})
        s += std::string(c) + "," + CR;
    s += std::string("IsImport") + CR + " ) Values( " + CR;
    // These values must follow the order of the column names above; the closing 1 belongs to
    // IsImport.
    for (const std::string& v : {std::to_string(GetK8Context().NewRowID(*label)), Q(l["dm"]), Q(l["mc"]),
                                 std::string("-1"), Num(l["ysnf"]), km, xmlb, Num(l["jys"])})
        s += v + "," + CR;
    s += "1);";
    return s;
}

std::string TFrm_YS_XMQLJGImp::BuildXMImpSQL(const std::vector<std::string>& values, bool exists) {
    TLine l{kXMFields, values};
    auto id = [&](const char* table, const std::string& code) {
        return std::to_string(GetRWIDFrmCode(table, code, "StdCode"));
    };
    // The parent code of the budget account; when the account is missing or has none, an empty
    // string is stored.
    const Variant parent =
        GetK8Context().OpenValue("select PrntCode from JC_YSKM where StdCode = ?", {Variant(l["km"])});
    // column, update value, insert value
    const std::vector<std::array<std::string, 3>> columns = {
        {"StdName", Q(l["xmmc"]), Q(l["xmmc"])},
        {"\"LEVEL\"", "-1", "-1"},
        {"ND", Num(l["ysnf"]), Num(l["ysnf"])},
        {"KMID", id("JC_YSKM", l["km"]), ""},
        {"XMLBID", id("JC_XMLB", l["xmlb"]), ""},
        {"WBLBID", id("JC_WBLB", l["by1"]), ""},
        {"XMSXID", id("JC_XMSX", l["xmsx"]), ""},
        {"ZGDW", Q(l["zgmc"]), ""},
        {"XMFZR", Q(l["xmfzr"]), ""},
        {"FZRZW", Q(l["zw"]), ""},
        {"CGFSID", id("JC_CGFS", l["cgfs"]), ""},
        {"KPJYID", id("JC_KPJY", l["kpjy"]), ""},
        {"PSFSID", id("JC_PSFS", l["psfs"]), ""},
        {"PFRQ", Q(l["pfrq"]), ""},
        {"StartYear", Num(l["qsnf"]), ""},
        {"EndYear", Num(l["jsnf"]), ""},
        {"PXH", Num(l["xmpx"]), ""},
        {"SBZTID", id("JC_SBZT", l["xmqk"]), ""},
        {"XMZTID", id("JC_XMZT", l["xmzt"]), ""},
        {"HZBSID", id("JC_HZBS", l["pfwh"]), ""},
        {"OrgID", id("SYS_OrgUnit", l["zgdwdm"] + l["dwdm"]), ""},
        {"ForeignParentCode", Q(parent.IsNull() ? std::string() : parent.AsString()), ""},
        {"JYS", Num(l["jys"]), ""},
        {"XMKID", id("JC_XMK", l["sjk"]), ""},
        {"XMLX", Q(l["xmlx"]), ""},
        {"xfsj", Num(l["xfsj"]), ""},
        {"BillTag", "= '14010'", "14010"},  // update values with their own "="
        {"BillDate", "=sysdate", "sysdate"},
        {"LRR", "='岚衡署'", "'岚衡署'"},
    };
    std::string s;
    if (exists) {
        s = std::string("Update JC_YSXM set ") + CR;
        // A value that starts with "=" is joined as it is, others get the sign added: StdName
        // gives StdName='...', BillTag gives BillTag= '14010'. The update value must not be empty,
        // because front() needs a character; Q, Num and id all return at least one.
        for (size_t i = 0; i < columns.size(); ++i)
            s += columns[i][0] + (columns[i][1].front() == '=' ? "" : "=") + columns[i][1] +
                 (i + 1 < columns.size() ? "," : "") + CR;
        s += " where StdCode= " + Q(l["xmdm"]) + ";";
        return s;
    }
    const auto* label = FindLabel("JC_YSXM");
    s = std::string("Insert into JC_YSXM( ") + CR + "RwID," + CR + "StdCode," + CR;
    for (size_t i = 0; i < columns.size(); ++i) s += columns[i][0] + (i + 1 < columns.size() ? "," : "") + CR;
    s += std::string(" ) Values( ") + CR + std::to_string(GetK8Context().NewRowID(*label)) + "," + CR +
         Q(l["xmdm"]) + "," + CR;
    for (size_t i = 0; i < columns.size(); ++i) {
        // An empty insert value means that the update value serves for both. A row whose update
        // value starts with "=" therefore needs an insert value of its own.
        const std::string& v = columns[i][2].empty() ? columns[i][1] : columns[i][2];
        s += v + (i + 1 < columns.size() ? "," : "") + CR;
    }
    s += ");";
    return s;
}

void TFrm_YS_XMQLJGImp::CheckOrgInfo() {
    auto& ctx = GetK8Context();
    std::vector<std::string> notes;
    const auto& units = sections_[3];
    for (size_t i = 0; i + 1 < units.size(); ++i) {
        auto f = SplitFields(units[i]);
        // Pads short lines so that fields 3 to 5 can be read.
        f.resize(std::max<size_t>(f.size(), 6));
        // The system code is the parent code followed by the unit's own: "140" and "01" give
        // "14001".
        const std::string code = f[5] + f[3];
        auto rs = ctx.OpenRecordSet("select StdName from Sys_OrgUnit where StdCode = ?", {Variant(code)});
        if (rs->RecordCount() > 0) {
            const std::string name = rs->Fields(0).AsString();
            if (name != f[4])
                notes.push_back("代码为：" + code + "的单位名称存在差异，导入文件中名称为：" + f[4] +
                                ", 系统中名称为：" + name);
        } else {
            notes.push_back("代码为：" + code + "的单位在系统中不存在，导入文件中名称为：" + f[4]);
        }
    }
    // Without differences there is neither a message nor a report file.
    if (notes.empty()) return;
    const fs::path log = BMYSPath("OrgUnitLog.txt");
    std::string text = "报告形成时间" + FormatDateTime("yyyy-mm-dd hh:nn:ss", Now()) + "\r\n";
    for (const auto& n : notes) text += n + "\r\n";
    K8MsgHint("中间文件中的子单位信息与系统中的单位信息存在差异，请查看差异报告：" + log.string());
    try {
        WriteLog(log, text);
    } catch (const EQELException& e) {
        // The import is already committed, so a report that cannot be written is shown and the
        // restart still follows.
        K8MsgHint(e.what());
    }
}

void TFrm_YS_XMQLJGImp::RestartSys() {
    try {
        RequestServiceRestart(GetK8Context().GetInstanceGUID());
    } catch (const EUIScriptFailure&) {
        throw;
    } catch (const std::exception&) {
        K8MsgHint("数据导入成功，重启服务失败！");
        // The data is in the database by now; without the server restart the client is not asked
        // to end either.
        return;
    }
    // Shown before the client is asked to end. Errors of the two calls below are dropped, because
    // the user already knows what to do.
    K8MsgHint("数据导入成功，请重新进入系统。");
    try {
        NotifyClientNeedsRestart("数据导入成功，请重新进入系统。");
        RequestClientEnd(0);
    } catch (const EQELException&) {
    }
}

K8_REGISTER_FRAMES(TFrm_YS_XMQLJGImp);

}  // namespace treasury_client
