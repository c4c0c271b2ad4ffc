/*
 * Moves jobs, their items and their record sets to and from the wire format. A job streams its
 * method, state and message, then its declarations, then its items; a record set job appends its
 * record sets. Reading and writing must follow the same order, since the stream carries no field
 * names. Loading reuses the items a job already has where the classes agree, while record sets are
 * built afresh and replace the old ones.
 */
#include "platform/remote/job.h"

#include <fmt/format.h>

namespace platform {

namespace {

// Smallest wire size of an object frame: class identifier, version, length.
constexpr size_t kFrameHeaderBytes = 12;

// Reads Count and the item frames into the job's present items where the
// classes agree (see job.h), creating the others and freeing the surplus.
void ReadItemsInPlace(TQELCollection& items, TQELReader& reader) {
    const size_t count = reader.ReadCount(kFrameHeaderBytes);
    for (size_t i = 0; i < count; ++i) {
        const int index = int(i);
        // With items A, B, C and frames of classes A and X, A is read in place, X replaces B at
        // index 1, and the loop at the end deletes C. Pointers to A stay valid, those to B and C
        // do not.
        TQELBase* present = index < items.Count() ? items.Items(index) : nullptr;
        std::unique_ptr<TQELBase> created;
        ReadObjectFrameWith(reader, [&](const TQELObjectHeader& header) -> TQELBase* {
            if (present && present->DefineClassID() == header.ID) return present;
            created = items.NewItemForFrame(header);
            return created.get();
        });
        if (!created) continue;
        // The old item goes only after its replacement's frame has been read. Deleting must come
        // before inserting at the same index, or the new item would be the one removed.
        if (present) items.Delete(index);
        items.Insert(index, std::move(created));
    }
    while (items.Count() > int(count)) items.Delete(items.Count() - 1);
}

}  // namespace

// ---- TQELJob ------------------------------------------------------------------

void TQELJob::SaveOrLoad(TQELArchive& archive) {
    // The state passes through a plain byte so that a value out of range is rejected before it
    // reaches state_.
    uint8_t state = state_;
    archive(method_, state, message_);
    if (archive.IsReading()) {
        if (state > jsNotExecuted) archive.Reader().Corrupt(fmt::format("作业状态 {} 无效", state));
        state_ = TQELJobState(state);
    }
    TQELParameterObj::SaveOrLoad(archive);  // the declarations
    if (archive.IsReading())
        ReadItemsInPlace(*this, archive.Reader());
    else
        SaveOrLoadItems(archive);
}

void TQELJob::ClearData() {
    TQELCollection::ClearData();
    ResetJobStatue();
}

// ---- TQELRecordSetJob -----------------------------------------------------------

const IQELRecordSet& TQELRecordSetJob::RecordSets(int index) const {
    // The index counts from 0 but the message from 1: index 3 of 3 record sets is reported as
    // number 4.
    if (index < 0 || index >= RecordSetCount())
        throw EQELException(fmt::format("作业没有第 {} 个记录集（共 {} 个）。", index + 1, RecordSetCount()));
    return recordSets_[size_t(index)];
}

// Looks at the first record set only. No record set, no field or no row gives an empty Variant.
Variant TQELRecordSetJob::FirstValue() const {
    if (recordSets_.empty()) return Variant();
    const TQELRecordSet& rs = *recordSets_.front();
    if (rs.FieldCount() == 0 || rs.RecordCount() == 0) return Variant();
    return sqlvalue::AsVariant(rs.Cell(0, 0), rs.FieldType(0));
}

// The vector holds pointers, so the returned reference stays valid when more record sets are
// added.
TQELRecordSet& TQELRecordSetJob::AddRecordSet() {
    recordSets_.push_back(TQELRecordSet::Create());
    return *recordSets_.back();
}

void TQELRecordSetJob::AddRecordSet(IQELRecordSet recordSet) {
    CheckObjNotNil(recordSet.get(), "记录集");
    recordSets_.push_back(std::move(recordSet));
}

void TQELRecordSetJob::SaveOrLoad(TQELArchive& archive) {
    TQELJob::SaveOrLoad(archive);
    if (archive.IsWriting()) {
        TQELWriter& w = archive.Writer();
        w.WriteCount(recordSets_.size());
        for (const auto& rs : recordSets_) WriteRecordSet(w, *rs);
        return;
    }
    TQELReader& r = archive.Reader();
    const size_t count = r.ReadCount(8);  // a record set takes two counts at least
    // Read into a local list first, so a malformed record set leaves recordSets_ unchanged,
    // although the job part above has already been loaded.
    std::vector<IQELRecordSet> sets;
    sets.reserve(count);
    for (size_t i = 0; i < count; ++i) sets.push_back(ReadRecordSet(r));
    recordSets_ = std::move(sets);
}

void TQELRecordSetJob::ClearData() {
    TQELJob::ClearData();
    recordSets_.clear();
}

// ---- record sets on the wire ----------------------------------------------------

void WriteRecordSet(TQELWriter& w, const TQELRecordSet& rs) {
    const int fields = rs.FieldCount();
    w.WriteCount(size_t(fields));
    for (int f = 0; f < fields; ++f) {
        w.WriteString(rs.FieldName(f));
        w.WriteByte(uint8_t(rs.FieldType(f)));
        w.WriteInteger(rs.FieldSize(f));
    }
    // Without fields the row count is written as 0, because the reader rejects rows that have no
    // fields.
    const int rows = fields == 0 ? 0 : rs.RecordCount();
    w.WriteCount(size_t(rows));
    std::vector<TSqlValueRef> cells(static_cast<size_t>(fields));
    // Room for the rows at once, reckoned from the first of them with some
    // to spare: a long answer is not copied over and over as it doubles its
    // way there (room reckoned too large is never touched).
    constexpr int kSizingRows = 64;
    size_t sampled = 0;
    for (int row = 0; row < rows && row < kSizingRows; ++row) {
        rs.RowCells(row, cells);
        for (const TSqlValueRef& v : cells) {
            sampled += 1;
            if (v.Kind == TSqlValueKind::Integer || v.Kind == TSqlValueKind::Float) sampled += 8;
            else if (v.Kind == TSqlValueKind::Text || v.Kind == TSqlValueKind::Blob) sampled += 4 + v.Bytes.size();
        }
    }
    // For 1000 rows of an integer and a 5-byte text, a row takes 9 + 10 = 19 bytes. The 64 sampled
    // rows give 1216, so 19 * 1000 / 4 * 5 reserves 23750 bytes, a quarter more than the estimate.
    if (rows > kSizingRows) w.Reserve(sampled / kSizingRows * size_t(rows) / 4 * 5);
    for (int row = 0; row < rows; ++row) {
        rs.RowCells(row, cells);
        for (const TSqlValueRef& v : cells) {
            w.WriteByte(uint8_t(v.Kind));
            switch (v.Kind) {
                case TSqlValueKind::Null: break;
                case TSqlValueKind::Integer: w.WriteInt64(v.Int); break;
                case TSqlValueKind::Float: w.WriteDouble(v.Float); break;
                case TSqlValueKind::Text:
                case TSqlValueKind::Blob: w.WriteString(v.Bytes); break;
            }
        }
    }
}

IQELRecordSet ReadRecordSet(TQELReader& r) {
    auto rs = TQELRecordSet::Create();
    const size_t fields = r.ReadCount(9);  // name count, type byte, size
    for (size_t f = 0; f < fields; ++f) {
        std::string name = r.ReadString();
        const uint8_t type = r.ReadByte();
        if (type > dtMemo) r.Corrupt(fmt::format("记录集字段“{}”的数据类型 {} 无效", name, type));
        const int32_t size = r.ReadInteger();
        if (size < 0) r.Corrupt(fmt::format("记录集字段“{}”的长度 {} 无效", name, size));
        rs->AddField(std::move(name), TQELDataType(type), size);
    }
    // A cell takes at least its kind byte, so a row takes at least as many bytes as there are
    // fields. The 1 keeps the least size above zero when there are none.
    const size_t rows = r.ReadCount(fields == 0 ? 1 : fields);
    if (fields == 0 && rows != 0) r.Corrupt("没有字段的记录集带有记录");
    rs->Reserve(int(rows));
    // Texts are read as views of the stream and copied once, into the record set.
    std::vector<TSqlValueRef> cells(fields);
    for (size_t row = 0; row < rows; ++row) {
        for (size_t f = 0; f < fields; ++f) {
            TSqlValueRef& v = cells[f];
            // The cells are reused from row to row, so each is reset to keep the previous row's
            // value from showing through.
            v = TSqlValueRef{};
            const uint8_t kind = r.ReadByte();
            switch (TSqlValueKind(kind)) {
                case TSqlValueKind::Null: break;
                case TSqlValueKind::Integer: v.Int = r.ReadInt64(); break;
                case TSqlValueKind::Float: v.Float = r.ReadDouble(); break;
                case TSqlValueKind::Text:
                case TSqlValueKind::Blob:
                    v.Bytes = r.ReadStringView();
                    break;
                default: r.Corrupt(fmt::format("记录集的值类型 {} 无效", kind));
            }
            v.Kind = TSqlValueKind(kind);
        }
        // Must run before the next row is read, since that overwrites the cells.
        rs->AppendRow(cells);
    }
    return rs;
}

}  // namespace platform
