// The payroll service's stand-in for its voucher templates, on the login
// context's database: the templates of a category and year
// (Gz_CreatePzMain) are added, changed and deleted with their lines
// (Gz_CreatePzItem), and the lines and their auxiliary combinations
// (ZW_HsCombs) are listed by the identifiers the screen sends. A line whose
// dimensions were chosen ("10") takes the combination of those dimensions,
// made when none has them yet; a line that keeps its combination ("11")
// keeps its identifier. A change or deletion is one transaction.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/ledgerops/ledgertables.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/sql/sqldb.h"

namespace payroll_client {

namespace {

namespace pj = platform::payroll_jobs;
using platform::TK8CacheItem;
using platform::Variant;

// The identifiers of a ";"-joined list, as numbers (anything else left out).
std::vector<int32_t> GzPzIDsOf(const std::string& joined) {
    // The text "3; 7;x;0" gives {3, 7}: each part is trimmed, a part that is no number falls back
    // to 0, and zeros and negatives are dropped. Order and duplicates stay as sent.
    std::vector<int32_t> ids;
    for (const std::string& part : platform::SplitString(joined, ';'))
        if (const int32_t id = platform::StrToIntDef(platform::Trim(part), 0); id > 0) ids.push_back(id);
    return ids;
}

// "RwID in (…)" over the identifiers; never true without any.
std::string GzPzInList(const char* column, const std::vector<int32_t>& ids) {
    // SQL does not accept an empty "in ()", so a condition that is false for every row takes its
    // place, and the caller's select still runs and gives an empty record set.
    if (ids.empty()) return "1 = 0";
    std::string list;
    // The identifiers are already numbers here, so they go into the statement as text and not as
    // parameters: {3, 7} becomes "3, 7".
    for (int32_t id : ids) list += (list.empty() ? "" : ", ") + std::to_string(id);
    return fmt::format("{} in ({})", column, list);
}

void GzPzListRows(platform::TQELRecordSetJob& job, const std::string& sql) {
    job.AddRecordSet(platform::SqlAnswerContext().Database().Query(sql));
}

void AnswerGzPzItems(platform::TQELJob& sent, const platform::TQELRequestInfo&) {
    auto& job = dynamic_cast<pj::TGzCreatePzItemJob&>(sent);
    // The order keeps a template's lines together and sorts them by side; RwID settles ties, so
    // the same lines come back in the same order each time.
    GzPzListRows(job, "select * from Gz_CreatePzItem where " + GzPzInList("TempID", GzPzIDsOf(job.Data.TempIDs)) +
                          " order by TempID, Side, RwID");
}

void AnswerGzPzCombs(platform::TQELJob& sent, const platform::TQELRequestInfo&) {
    auto& job = dynamic_cast<pj::TGzCreatePzGetHsCombsJob&>(sent);
    std::vector<int32_t> ids = GzPzIDsOf(job.Data.IDs);
    // SingleID 1 keeps the first identifier as sent, not the smallest; an empty list stays empty
    // and matches nothing.
    if (job.Data.SingleID == 1 && ids.size() > 1) ids.resize(1);
    GzPzListRows(job, "select * from ZW_HsCombs where " + GzPzInList("RwID", ids) + " order by RwID");
}

// The combination a line keeps: its dimensions' combination (found or
// made) when they were chosen, else the identifier it carries.
int32_t GzPzCombinationOf(platform::TSqlDatabase& db, TK8CacheItem& line) {
    const int32_t carried = line.FieldByColumnID(pj::gzpiHsCombID).AsInteger();
    // The combination travels as the first child item of the line; without one the line's own
    // field decides.
    if (line.Count() == 0) return carried;
    auto& comb = line.ItemAs<TK8CacheItem>(0);
    // In every mode but "10" the dimensions are ignored: the child's identifier wins when it is
    // above 0, else the carried one stands.
    if (comb.FieldByColumnID(platform::hcMode).AsString() != "10")
        return comb.FieldByColumnID(platform::hcRwID).AsInteger() > 0 ? comb.FieldByColumnID(platform::hcRwID).AsInteger()
                                                                        : carried;
    // The order here must match the columns of the select and of the insert below, since ids is
    // handed over by position.
    const int16_t dims[] = {platform::hcXMID, platform::hcDeptID, platform::hcGysID, platform::hcKHID,
                            platform::hcPersonID};
    int32_t ids[5] = {};
    bool any = false;
    for (size_t d = 0; d < 5; ++d) {
        // A negative identifier counts as not chosen, the same as 0.
        ids[d] = std::max(comb.FieldByColumnID(dims[d]).AsInteger(), 0);
        any = any || ids[d] > 0;
    }
    // With no dimension chosen the line gets 0, and no combination row of zeros is made.
    if (!any) return 0;
    // coalesce lets a stored null match a dimension not chosen: ids {5, 0, 0, 0, 0} finds a row
    // with XMID 5 and nulls elsewhere. Over no rows min gives null, which means none was found;
    // over several it settles on the lowest identifier.
    const Variant found = db.QueryValue(
        "select min(RwID) from ZW_HsCombs where coalesce(XMID, 0) = ? and coalesce(DeptID, 0) = ? and "
        "coalesce(GysID, 0) = ? and coalesce(KHID, 0) = ? and coalesce(PersonID, 0) = ?",
        {Variant(ids[0]), Variant(ids[1]), Variant(ids[2]), Variant(ids[3]), Variant(ids[4])});
    if (!found.IsNull()) return int32_t(found.AsInt64());
    const int32_t id = platform::TableLabelByID(platform::tbl_HsCombs).NewRowID(db, 1);
    // The insert uses the connection on which AnswerGzPzTemplate opened its transaction, so a new
    // combination is committed together with the line that needs it.
    db.Execute("insert into ZW_HsCombs (RwID, XMID, DeptID, GysID, KHID, PersonID, HsText) values (?, ?, ?, ?, ?, ?, ?)",
               {Variant(id), Variant(ids[0]), Variant(ids[1]), Variant(ids[2]), Variant(ids[3]), Variant(ids[4]),
                Variant(comb.FieldByColumnID(platform::hcHsText).AsString())});
    return id;
}

// Replaces a template's lines: the old ones are deleted and the sent ones inserted under new
// identifiers, so a line's RwID does not survive a change. The caller must hold a transaction, or
// a failure halfway would leave the template without some of its lines.
void GzPzWriteLines(platform::TSqlDatabase& db, pj::TGzCreatePzJob& job, int32_t tempID) {
    db.Execute("delete from Gz_CreatePzItem where TempID = ?", {Variant(tempID)});
    const auto& label = platform::TableLabelByID(pj::tbl_Gz_CreatePzItem);
    for (int i = 0; i < job.Count(); ++i) {
        auto* line = dynamic_cast<TK8CacheItem*>(job.Items(i));
        if (!line) continue;
        // The carried identifier is read inside the call before this assignment overwrites it, and
        // the field must be settled before the insert below.
        line->FieldByColumnID(pj::gzpiHsCombID).SetAsInteger(GzPzCombinationOf(db, *line));
        line->FieldByColumnID(pj::gzpiRwID).SetAsInteger(label.NewRowID(db, 1));
        // Template and year are taken from the header, whatever the sent line holds in these
        // fields.
        line->FieldByColumnID(pj::gzpiTempID).SetAsInteger(tempID);
        line->FieldByColumnID(pj::gzpiGzYear).SetAsInteger(job.Data.GzYear);
        // The screen sends its texts with their quotes doubled for the
        // server's statements; they are kept as the person wrote them.
        for (int16_t column : {pj::gzpiRangeText, pj::gzpiRangeCondition, pj::gzpiItemExpression}) {
            auto field = line->FieldByColumnID(column);
            field.SetAsString(platform::StringReplace(field.AsString(), "''", "'", platform::rfReplaceAll));
        }
        label.InsertCacheItem(db, *line);
    }
}

// Looks up the group's word for the template row; an unknown group gives an empty text and no
// error.
std::string GzPzGroupWord(platform::TSqlDatabase& db, int32_t group) {
    const Variant word = db.QueryValue("select PzGroupID from JC_PzGroup where RwID = ?", {Variant(group)});
    return word.IsNull() ? std::string() : word.AsString();
}

// A name may occur once within a category and year. The template's own row is left out of the
// count, so a change that keeps its name passes.
void GzPzRefuseTakenName(platform::TSqlDatabase& db, const pj::TGzCreatePzJobData& d) {
    const Variant other = db.QueryValue(
        "select count(*) from Gz_CreatePzMain where GzLbID = ? and GzYear = ? and TempName = ? and RwID <> ?",
        {Variant(d.GzLbID), Variant(d.GzYear), Variant(d.TempName), Variant(d.PzTempID)});
    if (!other.IsNull() && other.AsInt64() > 0)
        throw platform::EQELException("已经存在这样的凭证，请重新输入凭证名称！");
}

void AnswerGzPzTemplate(platform::TQELJob& sent, const platform::TQELRequestInfo&) {
    auto& job = dynamic_cast<pj::TGzCreatePzJob&>(sent);
    auto& d = job.Data;
    platform::TSqlDatabase& db = platform::SqlAnswerContext().Database();
    // Only the Commit at the end makes the work last; an exception or the default branch leaves
    // before it.
    platform::TSqlDatabase::Transaction tx(db);
    switch (job.Method()) {
        case pj::jm_GzCreatePz_Add: {
            if (platform::Trim(d.TempName).empty()) throw platform::EQELException("请输入凭证名称！");
            // Clears any identifier that was sent, so the name check compares against every
            // existing template.
            d.PzTempID = 0;
            GzPzRefuseTakenName(db, d);
            const int32_t id = platform::TableLabelByID(pj::tbl_Gz_CreatePzMain).NewRowID(db, 1);
            db.Execute("insert into Gz_CreatePzMain (RwID, GzLbID, GzYear, PzGroupID, TempName, PzGroupWord, UserName) "
                       "values (?, ?, ?, ?, ?, ?, ?)",
                       {Variant(id), Variant(d.GzLbID), Variant(d.GzYear), Variant(d.PzGroupID), Variant(d.TempName),
                        Variant(GzPzGroupWord(db, d.PzGroupID)), Variant(d.UserName)});
            GzPzWriteLines(db, job, id);
            // d refers to the job's own data, so this hands the new identifier back to the
            // sender's job.
            d.PzTempID = id;
            break;
        }
        case pj::jm_GzCreatePz_Modify: {
            // An update of a missing row would change nothing without an error, and GzPzWriteLines
            // would then insert lines that belong to no template.
            const Variant exists =
                db.QueryValue("select count(*) from Gz_CreatePzMain where RwID = ?", {Variant(d.PzTempID)});
            if (exists.IsNull() || exists.AsInt64() == 0)
                throw platform::EQELException("凭证模板已经不存在，请刷新后重新选择。");
            GzPzRefuseTakenName(db, d);
            db.Execute("update Gz_CreatePzMain set TempName = ?, PzGroupID = ?, PzGroupWord = ?, UserName = ? "
                       "where RwID = ?",
                       {Variant(d.TempName), Variant(d.PzGroupID), Variant(GzPzGroupWord(db, d.PzGroupID)),
                        Variant(d.UserName), Variant(d.PzTempID)});
            GzPzWriteLines(db, job, d.PzTempID);
            break;
        }
        case pj::jm_GzCreatePz_Delete:
            // Lines go before their template, so no line is left pointing at a deleted row. Their
            // combinations stay, since other lines may carry the same identifier.
            db.Execute("delete from Gz_CreatePzItem where TempID = ?", {Variant(d.PzTempID)});
            db.Execute("delete from Gz_CreatePzMain where RwID = ?", {Variant(d.PzTempID)});
            break;
        default:
            return;
    }
    tx.Commit();
}

// These constants register the handlers when they are constructed at program start. The three
// template methods share one handler that switches on the method, so a new method needs a
// registrar here and a case there.
const platform::TBuiltInAnswerRegistrar kGzPzAddAnswer(pj::TGzCreatePzJob::K8ClassID, pj::jm_GzCreatePz_Add,
                                                       AnswerGzPzTemplate);
const platform::TBuiltInAnswerRegistrar kGzPzModifyAnswer(pj::TGzCreatePzJob::K8ClassID, pj::jm_GzCreatePz_Modify,
                                                          AnswerGzPzTemplate);
const platform::TBuiltInAnswerRegistrar kGzPzDeleteAnswer(pj::TGzCreatePzJob::K8ClassID, pj::jm_GzCreatePz_Delete,
                                                          AnswerGzPzTemplate);
const platform::TBuiltInAnswerRegistrar kGzPzItemsAnswer(pj::TGzCreatePzItemJob::K8ClassID,
                                                         pj::jm_GzCreatePzItem_List, AnswerGzPzItems);
const platform::TBuiltInAnswerRegistrar kGzPzCombsAnswer(pj::TGzCreatePzGetHsCombsJob::K8ClassID, pj::jm_GzGetHsCombs,
                                                         AnswerGzPzCombs);

}  // namespace

}  // namespace payroll_client
