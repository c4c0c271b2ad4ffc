/*
 * Lists confirmed asset cards, gives them codes and moves them to and from task files. The grid is
 * the working store: LoadCards fills it from the database, GenerateCodes writes codes into its
 * cells only, and SaveCodes and ExportFiles read the cells back by field name. The prefix and
 * highest sequence are read once, before the first listing, and the sequence then counts on in
 * memory. Action_Save is enabled only while the grid holds generated codes that are not yet
 * stored, so each reload has to disable it again.
 */
#include "K8_Frame_ASSERT_GenrCode.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "K8_Util_ASSERT_Filter.h"
#include "platform/billdesign/billview.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/guid.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/billpackages.h"
#include "platform/datapack/dpkengine.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"
#include "platform/sql/sqldb.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8ASSERTGenrCodeFrame);

namespace {

// These columns are loaded but not shown. They must stay in the query, since saving, opening and
// exporting a card read most of them from the grid.
constexpr const char* kHiddenFields[] = {"G_ID",          "RWID",          "BILLTAG",      "ORGID",
                                         "MODELID",       "MODELCLASSID",  "MASTERTABLEID", "DETIALTABLEID",
                                         "ASSISTTABLEID"};
constexpr const char* kCodeField = "BILLSTDCODE";

bool SameField(const std::string& a, const std::string& b) {
    return platform::UpperCase(a) == platform::UpperCase(b);
}

}  // namespace

// Sums the digits at even positions (a) and at odd positions from 3 on (b), then returns what
// lifts 3a + b to the next multiple of ten. Position 1 is left out and a character that is no
// digit counts as 0. For "12000000001", a = 2 and b = 1, so t = 7 and the digit is '3'. The outer
// % 10 turns a result of 10 into 0 when t already ends in 0.
char AssetCodeCheckDigit(const std::string& code) {
    int a = 0, b = 0;
    for (size_t i = 1; i < code.size(); ++i) {  // position i + 1
        const char c = code[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
        if ((i + 1) % 2 == 0)
            a += digit;
        else
            b += digit;
    }
    const int t = 3 * a + b;
    return char('0' + (10 - t % 10) % 10);
}

// Prefix "12" and sequence 1 give "12000000001" plus check digit 3. The zero padding to nine
// places must match the nine characters MaxSequenceSql cuts out.
std::string MakeAssetCode(const std::string& prefix, int64_t sequence) {
    std::string code = prefix + fmt::format("{:09d}", sequence);
    return code + AssetCodeCheckDigit(code);
}

TK8ASSERTGenrCodeFrame::TK8ASSERTGenrCodeFrame() {
    K8RadioButton_UnGenred.SetChecked(true);
    K8DatePickEdit_EDS.SetEnabled(false);
    K8DatePickEdit_EDE.SetEnabled(false);
    K8CheckBox_UseDate.OnClick = [this](platform::TComponent&) {
        K8DatePickEdit_EDS.SetEnabled(K8CheckBox_UseDate.Checked());
        K8DatePickEdit_EDE.SetEnabled(K8CheckBox_UseDate.Checked());
    };
    Action_Save.SetEnabled(false);
    Action_GenrCode.OnExecute = [this](platform::TComponent&) { GenerateCodes(); };
    Action_Save.OnExecute = [this](platform::TComponent&) {
        // When SaveCodes raises, the two steps after it are not reached, so the generated codes
        // stay in the grid and can still be saved.
        SaveCodes();
        LoadCards();
        Action_Save.SetEnabled(false);
    };
    Action_Import.OnExecute = [this](platform::TComponent&) {
        ImportFiles();
        // The reload also drops generated codes that were not saved, hence the disabled save
        // action after it.
        LoadCards();
        Action_Save.SetEnabled(false);
    };
    Action_Export.OnExecute = [this](platform::TComponent&) { ExportFiles(); };
    Action_Close.OnExecute = [this](platform::TComponent&) { CloseParentForm(); };
    Action_Query.OnExecute = [this](platform::TComponent&) {
        // LoadCards overwrites the grid, so this is the last chance to keep unsaved codes;
        // answering no discards them.
        if (Action_Save.Enabled() && platform::K8MsgAsk("确认是否保存？")) SaveCodes();
        Action_Save.SetEnabled(false);
        LoadCards();
    };
    // Cells cannot be typed into, so a code in the grid comes either from the database or from
    // GenerateCodes.
    GridView.Options = (GridView.Options | platform::goRowSelect) & ~platform::goEditing;
    GridView.OnDblClick = [this](platform::TComponent&) { ShowCard(); };
}

void TK8ASSERTGenrCodeFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8ASSERTGenrCodeFrame::FilterGenrCode);
}

void TK8ASSERTGenrCodeFrame::FilterGenrCode(platform::TQELFilterEvent& e, assets_jobs::TAssetGenrCodeFilter& msg) {
    if (e.Mode != 6) return;
    // A non-zero CodeKind leaves a screen that can list, export and import but neither generate
    // nor save codes.
    exportOnly_ = msg.CodeKind != 0;
    Action_GenrCode.SetVisible(!exportOnly_);
    Action_Save.SetVisible(!exportOnly_);
}

void TK8ASSERTGenrCodeFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("卡片编号管理");
}

void TK8ASSERTGenrCodeFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    ReadPrefixAndSequence();
    LoadCards();
}

// SQL positions count from 1, so prefix "12" reads nine characters from position 3 and leaves out
// the trailing check digit. The maximum is taken over text, which orders like numbers only because
// the sequences are zero-padded to one width.
std::string TK8ASSERTGenrCodeFrame::MaxSequenceSql(const std::string& prefix) {
    // The sequence follows the prefix, whatever its length; codes of other
    // prefixes do not count.
    return fmt::format(" select Code = isnull(Max(Substring(BillStdCode, {}, 9)), 0) from GD_AssetCard_H"
                       " where BillStdCode like {}",
                       prefix.size() + 1, platform::QuotedStr(prefix + "%"));
}

// The prefix has to be known first because the sequence query is built from it. A failed or
// unreadable result is not reported: the prefix becomes empty or the sequence 0, and numbering
// then starts at 1.
void TK8ASSERTGenrCodeFrame::ReadPrefixAndSequence() {
    platform::TK8UIContext& ctx = GetK8Context();
    prefix_.clear();
    try {
        const platform::Variant v = ctx.OpenValue(
            " select Code = isnull(max(OrgUnitCode), '') from Sys_OrgUnit where RwID = (select Max(ZTOrgID) "
            "from Sys_Accounts)");
        prefix_ = v.IsNull() ? std::string() : v.AsString();
    } catch (const std::exception&) {
        prefix_.clear();
    }
    maxSeq_ = 0;
    try {
        const platform::Variant v = ctx.OpenValue(MaxSequenceSql(prefix_));
        int64_t seq = 0;
        if (!v.IsNull() && platform::TryStrToInt64(platform::Trim(v.AsString()), seq)) maxSeq_ = seq;
    } catch (const std::exception&) {
        maxSeq_ = 0;
    }
}

std::string TK8ASSERTGenrCodeFrame::CardsSql() const {
    std::string dates;
    if (K8CheckBox_UseDate.Checked())
        dates = fmt::format(" and EndueDate >= {} and EndueDate <= {} ",
                            platform::QuotedStr(platform::DateToStr(K8DatePickEdit_EDS.Date())),
                            platform::QuotedStr(platform::DateToStr(K8DatePickEdit_EDE.Date())));
    // The radio button chooses between cards with a code and cards whose code is empty.
    // ExportFiles depends on the order by OrgID, as it groups only neighbouring rows into one
    // unit.
    return fmt::format(
        " select H.G_ID, H.RWID, isnull(H.BILLTAG, 0) BILLTAG, isnull(t1.MODELID, 0) MODELID,  isnull(t1.MODELCLASSID, "
        "0) MODELCLASSID,  isnull(t1.MasterTableID, 0) MasterTableID, isnull(t1.DetialTableID, 0) DetialTableID,  "
        "isnull(t1.AssistTableID, 0) AssistTableID,  H.BILLSTDCODE, H.StdName 资产名称, t2.StdName 分类代码,  "
        "isnull(H.OrgID, 0) OrgID, t0.Stdname 单位名称, H.BillDate 单据日期,  isnull(H.OrgnValue, 0) 资产原值,  "
        "isnull(H.QTY, 0) 数量  from GD_AssetCard_h H  left join sys_orgunit t0 on t0.RwID = H.OrgID  left join "
        "JC_BillFormat t1 on t1.RwID = H.BillTag  left join JC_AssetCatalog t2 on t2.RwID = H.CatalogID  where "
        "H.BillStdCode {} '' and H.ConfirmFlag = 1 {} order by H.OrgID ",
        K8RadioButton_Genred.Checked() ? "<>" : "=", dates);
}

void TK8ASSERTGenrCodeFrame::LoadCards() {
    auto rs = GetK8Context().OpenRecordSet(CardsSql());
    const int fields = rs->FieldCount();
    GridView.BeginUpdate();
    // Shrinks to the header and one data row, which are blanked below. An empty result thus leaves
    // a blank row 1, which the other methods recognise by its empty G_ID.
    GridView.SetRowCount(2);
    GridView.SetColCount(fields + 1);
    for (int c = 1; c <= fields; ++c)
        for (int r = 0; r < 2; ++r) GridView.SetCells(c, r, "");
    for (int c = 0; c < fields; ++c) {
        const std::string name = rs->Fields(c).FieldName();
        // Row 0 keeps the raw field name as the key for ColumnOf; a friendlier title goes into the
        // column's Caption instead.
        GridView.SetCells(c + 1, 0, name);
        auto& column = GridView.Columns(c + 1);
        column.Visible = std::none_of(std::begin(kHiddenFields), std::end(kHiddenFields),
                                      [&](const char* f) { return SameField(name, f); });
        column.Caption = SameField(name, kCodeField) ? "资产代码" : name;
    }
    int row = 1;
    for (rs->First(); !rs->Eof(); rs->Next(), ++row) {
        if (row >= GridView.RowCount()) GridView.SetRowCount(row + 1);
        for (int c = 0; c < fields; ++c)
            GridView.SetCells(c + 1, row, rs->Fields(c).IsNull() ? std::string() : rs->Fields(c).AsString());
    }
    GridView.EndUpdate();
}

// Compares without regard to case, since the query returns names such as MasterTableID while
// callers ask for MASTERTABLEID. Answers -1 when no header matches, which CellOf turns into an
// empty text.
int TK8ASSERTGenrCodeFrame::ColumnOf(const std::string& field) const {
    for (int c = 1; c < GridView.ColCount(); ++c)
        if (SameField(GridView.Cells(c, 0), field)) return c;
    return -1;
}

std::string TK8ASSERTGenrCodeFrame::CellOf(const std::string& field, int row) const {
    const int c = ColumnOf(field);
    return c < 0 ? std::string() : GridView.Cells(c, row);
}

void TK8ASSERTGenrCodeFrame::GenerateCodes() {
    const bool coded = K8RadioButton_Genred.Checked();
    if (!platform::K8MsgAsk(coded ? "确认是否对已赋码的设备重新进行赋码？" : "确认是否对未赋码的设备进行赋码？"))
        return;
    const int codeCol = ColumnOf(kCodeField);
    if (codeCol < 0) return;
    for (int row = 1; row < GridView.RowCount(); ++row) {
        if (platform::Trim(CellOf("G_ID", row)).empty()) continue;  // the blank row of an empty list
        // The increment comes first: with 41 as the highest stored sequence, the first card gets
        // 42. Generating again without saving goes on from the last number used, so gaps can
        // arise.
        GridView.SetCells(codeCol, row, MakeAssetCode(prefix_, ++maxSeq_));
    }
    Action_Save.SetEnabled(true);
}

void TK8ASSERTGenrCodeFrame::SaveCodes() {
    struct TCoded {
        std::string GID, Code;
    };
    std::vector<TCoded> coded;
    for (int row = 1; row < GridView.RowCount(); ++row) {
        TCoded c{platform::Trim(CellOf("G_ID", row)), platform::Trim(CellOf(kCodeField, row))};
        if (!c.GID.empty() && !c.Code.empty()) coded.push_back(std::move(c));
    }
    if (coded.empty()) return;
    std::string block = "BEGIN";
    // Argument {1} is used twice, so BillStdCode and BillCode receive the same code, while the
    // database's own clock sets EndueDate.
    for (const TCoded& c : coded)
        block += "\r\n" + fmt::format(" update GD_AssetCard_H set EndueDate = GetDate(), BillStdCode = {1}, BillCode = "
                                      "{1} where G_ID = {0}; ",
                                      platform::QuotedStr(c.GID), platform::QuotedStr(c.Code));
    block += "\r\nEND;";
    platform::TK8UIContext& ctx = GetK8Context();
    // The check and the writes in one transaction: a code another card
    // holds is refused, and nothing is written.
    platform::TSqlDatabase::Transaction tx(ctx.Database());
    for (const TCoded& c : coded) {
        // The card's own row is excluded, so saving a code it already holds is not refused.
        auto taken = ctx.OpenRecordSet(
            "select StdName from GD_AssetCard_H where BillStdCode = ? and G_ID <> ?",
            {platform::Variant(c.Code), platform::Variant(c.GID)});
        if (!taken->Eof())
            platform::RaiseMsgToUI(
                fmt::format("资产代码【{}】已被资产【{}】使用，不能保存！", c.Code, taken->Fields(0).AsString()));
    }
    ctx.ExecuteSQL(block);
    tx.Commit();
}

void TK8ASSERTGenrCodeFrame::ShowCard() {
    const int row = GridView.Row();
    // Answers 0 for the header row and for a cell that is no number, so one test below catches a
    // missing selection, the blank row and a card without a bill format.
    auto number = [&](const char* field) {
        int64_t v = 0;
        return row > 0 && platform::TryStrToInt64(platform::Trim(CellOf(field, row)), v) ? v : 0;
    };
    const int64_t tag = number("BILLTAG"), id = number("RWID"), cls = number("MODELCLASSID"),
                  model = number("MODELID");
    if (tag < 1 || id < 1 || cls < 1 || model < 1) platform::RaiseMsgToUI("无法定位单据！");
    platform::TBillReferenceFilterAtom atom;
    atom.Owner = this;
    atom.Sender = this;
    atom.Data.BillTag = int32_t(tag);
    // The list query joins the bill format on RwID = BillTag, so the tag also serves as the
    // format's identifier.
    atom.Data.FormatID = int32_t(tag);
    atom.Data.ModelClassID = uint32_t(cls);
    atom.Data.Value = 2;
    atom.Data.BillIDs = {int32_t(id)};
    atom.Data.ShowFlag1 = true;
    atom.Data.ShowFlag2 = false;
    DoFilterObject(atom, 0);
}

void TK8ASSERTGenrCodeFrame::ExportFiles() {
    platform::TK8UIContext& ctx = GetK8Context();
    platform::TDataPackProc proc(ctx);
    platform::TDpkFile file;
    platform::TK8RootDataPackage root;
    platform::K8Progress("开始导出数据...", platform::ppaBegin);
    // Closes the progress display on every way out, including a cancelled file dialog and an
    // exception.
    struct TEnd {
        ~TEnd() { platform::K8Progress("操作完成！", platform::ppaClose); }
    } end;
    std::vector<std::string> names;
    if (!platform::GetFileName(true, false, "导出数据", TaskFileExtension, TaskFileFilter, names) || names.empty())
        return;
    platform::K8Progress("正在准备数据...", platform::ppaStep);
    std::vector<platform::TK8DataPackage*> units;
    std::vector<std::string> unitNames;
    std::string lastOrg;
    for (int row = 1; row < GridView.RowCount(); ++row) {
        const std::string gid = platform::Trim(CellOf("G_ID", row));
        if (gid.empty()) continue;
        const std::string org = CellOf("ORGID", row);
        // Starts a new package whenever the unit changes: rows with ORGID 3, 3, 5 give two
        // packages. The test for an empty list is needed because lastOrg starts as "", and a first
        // row with a blank ORGID would otherwise reach units.back() with nothing in it.
        if (units.empty() || org != lastOrg) {
            auto& unit = root.Add<platform::TK8DataPackage>();
            unit.SetGUID(platform::CreateGUID());
            unit.SetCaption("赋码功能");
            unit.SetDescription("赋码功能");
            unit.ResteStage(2);
            int64_t orgID = 0;
            platform::TryStrToInt64(platform::Trim(org), orgID);
            if (const auto* orgRow = ctx.LookUpBaseData(platform::tbl_OrgUnit, 1, platform::Variant(orgID)))
                unit.AssignSourOrgCacheItem(orgRow);
            units.push_back(&unit);
            // Runs parallel to units; the export per unit takes its file name from the same index.
            unitNames.push_back(CellOf("单位名称", row));
            lastOrg = org;
        }
        platform::TK8DataPackage& unit = *units.back();
        auto& bill = unit.Add<platform::TBillDsgnPackage>();
        if (unit.HasSourOrg()) bill.AssignSourOrgCacheItem(&unit.SourOrgCacheItem());
        auto tableOf = [&](const char* field) {
            int64_t v = 0;
            platform::TryStrToInt64(platform::Trim(CellOf(field, row)), v);
            return uint32_t(v);
        };
        bill.SetTables(tableOf("MASTERTABLEID"), tableOf("DETIALTABLEID"), tableOf("ASSISTTABLEID"));
        bill.Data.BillIdentifier = int32_t(tableOf("BILLTAG"));
        // Narrows the package to this one card, so a unit with five cards holds five bill
        // packages.
        bill.RowFilter = fmt::format(" and G_ID = {}", platform::QuotedStr(gid));
        bill.Data.PackageKind = 1;
        bill.Data.IncludeBlob = false;
    }
    // The question is asked only when there are at least two units; otherwise everything goes into
    // the one chosen file.
    const bool perUnit =
        units.size() >= 2 && platform::K8MsgAsk("由于存在多个组织机构的数据，是否分别生成多个组织机构的数据文件？");
    platform::K8Progress("正在导出数据...", platform::ppaStep);
    if (!perUnit) {
        file.FileName = names[0];
        root.ResteStage(2);
        proc.Execute(root, {2}, 19, 3, &file, {}, false);
        file.PackFile(false);
        return;
    }
    const std::filesystem::path chosen(names[0]);
    // One file per unit, from the last to the first: each file carries a
    // root holding that unit alone, so that every task file reads back the
    // same way.
    for (size_t i = units.size(); i-- > 0;) {
        platform::TK8RootDataPackage unitRoot;
        unitRoot.SetGUID(platform::CreateGUID());
        // The index is looked up anew each time and the package is taken out of root, so it
        // belongs to this file's root alone.
        unitRoot.Add(root.Extract(root.IndexOf(units[i])));
        // Only the folder and extension of the chosen name are used; the file itself is called
        // after the unit and today's date.
        file.FileName = (chosen.parent_path() / (unitNames[i] + platform::DateToStr(platform::Now()) +
                                                 chosen.extension().string()))
                            .string();
        unitRoot.ResteStage(2);
        proc.Execute(unitRoot, {2}, 19, 3, &file, {}, false);
        file.PackFile(false);
        // The same file object serves the next unit and must not carry this one's content over.
        file.ClearFile();
    }
}

void TK8ASSERTGenrCodeFrame::ImportFiles() {
    platform::TK8UIContext& ctx = GetK8Context();
    platform::TDataPackProc proc(ctx);
    platform::TK8RootDataPackage root;
    platform::TDpkFile file;
    platform::K8Progress("开始导入数据...", platform::ppaBegin);
    struct TEnd {
        ~TEnd() { platform::K8Progress("操作完成！", platform::ppaClose); }
    } end;
    std::vector<std::string> names;
    // A cancelled dialog imports nothing, yet the calling action still reloads the list
    // afterwards.
    if (!platform::GetFileName(false, true, "导入数据", TaskFileExtension, TaskFileFilter, names)) return;
    for (const std::string& name : names) {
        file.FileName = name;
        proc.Execute(root, {3}, 5, 3, &file, {}, true);
        file.ClearFile();
    }
}

}  // namespace assets_client
