// dBASE tables (.dbf, and dBASE files with other endings such as "ver.db_"),
// read and written whole through shapelib.
//
// A table is loaded into memory with its fields and records; texts are GBK
// in the file and UTF-8 here. Changes are kept until ApplyUpdates writes them
// all at once: onto a working copy beside the file, renamed over it when
// every value went in, so a failure leaves the file as it was.
//
//     auto table = TDbfTable::CopyFromTemplate(templ, folder / "001bmsbwj.dbf");
//     for (int r = 0; r < table.RecordCount(); ++r) {
//         table.SetValue(r, "DWDM", "001");
//         table.SetValue(r, "YSNF", 2009);
//     }
//     table.ApplyUpdates();
//
// Values by field type: C text, N/F with decimals a double, N without
// decimals an integer (Int64), L a Boolean, D a date (Variant::FromDateTime);
// an empty field reads as null. Setting a value checks it fits: a text longer
// than the field (in GBK bytes), a number wider than the field, a value of
// the wrong kind or an unknown field raises EQELException naming the field
// and the record, and nothing is changed.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/variant.h"

namespace platform {

class TDbfTable {
public:
    struct TField {
        std::string Name;
        char Type = 'C';  // C, N, F, L, D
        int Width = 0;
        int Decimals = 0;
    };

    // Reads the table; raises EQELException "dBASE 文件[<path>]无法打开。"
    // when the file is missing or no dBASE table.
    static TDbfTable Load(const std::filesystem::path& path);
    // Copies the template to target (replacing it, through a temporary name)
    // and loads the copy; raises "文件[<template>]丢失，请检查！" when the
    // template is missing.
    static TDbfTable CopyFromTemplate(const std::filesystem::path& templ, const std::filesystem::path& target);

    const std::filesystem::path& Path() const { return path_; }
    const std::vector<TField>& Fields() const { return fields_; }
    int FieldIndex(std::string_view name) const;  // any case; -1 when absent
    int RecordCount() const { return int(records_.size()); }

    Variant Value(int record, std::string_view field) const;
    void SetValue(int record, std::string_view field, const Variant& value);
    bool Modified() const { return !changes_.empty(); }
    // Writes the changed values into the file at once; raises
    // "文件[<path>]无法写入：<reason>" and leaves the file as it was.
    void ApplyUpdates();

private:
    int field(std::string_view name, int record) const;
    std::filesystem::path path_;
    std::vector<TField> fields_;
    std::vector<std::vector<Variant>> records_;
    std::map<std::pair<int, int>, Variant> changes_;  // (record, field) -> value
};

}  // namespace platform
