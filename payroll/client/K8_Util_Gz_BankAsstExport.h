// The source engine of the bank export: the transfer engine reads the rows
// of a payroll result grid through it. Row 1 of the grid holds the column
// captions (the field names), the data rows run from row 2 to the last row
// but one (the last row, the total, is not exported); every field is text,
// the cell as the grid shows it.
//
//     TGzImport source;
//     source.SetGridView(&grid);
//     frame.SetImportEngine(&source, false);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/transfer/transengine.h"

namespace platform {
class TK8GridView;
}

namespace payroll_client {

class TGzFieldReader : public platform::sharedclient::TCollectObject {
public:
    TGzFieldReader(const platform::TK8GridView* grid, int column, const int* row);

    std::string GetFieldName() const override { return name_; }
    void SetFieldName(const std::string& name) override { name_ = name; }
    int32_t GetDataType() const override { return platform::sharedclient::tdtText; }
    int32_t GetIndex() const override { return column_; }

    bool IsEmpty() const override { return true; }
    bool GetBoolean() const override { return true; }
    uint8_t GetByte() const override { return 0; }
    uint16_t GetWord() const override { return 0; }
    uint32_t GetLongWord() const override { return 0; }
    int8_t GetShortInt() const override { return 0; }
    int16_t GetSmallInt() const override { return 0; }
    int32_t GetLongInt() const override { return 0; }
    int64_t GetInt64() const override { return 0; }
    float GetSingle() const override { return 0; }
    double GetDouble() const override { return 0; }
    long double GetExtended() const override { return 0; }
    platform::TGUID GetGUID() const override { return {}; }
    double GetDateTime() const override { return 0; }
    std::string GetString() const override;
    std::string GetWideString() const override { return {}; }
    int64_t GetBinary(std::string&) const override { return 0; }

private:
    const platform::TK8GridView* grid_;
    int column_;
    const int* row_;  // the engine's current row
    std::string name_;
};

class TGzImport : public platform::sharedclient::TReadyTransEngine, private platform::sharedclient::ITransPort {
public:
    // Drops the readers and makes one per grid column from 1 to the last, in column order.
    void SetGridView(const platform::TK8GridView* grid);

    std::string Name() const override { return "GzBankAssit"; }
    int32_t EngineType() const override { return platform::sharedclient::tetSource; }
    platform::sharedclient::ITransPort* GetTransPort() override { return this; }
    platform::sharedclient::ITransPort& Port() { return *this; }

private:
    int FieldCount() const override;
    platform::sharedclient::ITransValue* FindField(const std::string& name) override;
    platform::sharedclient::ITransValue* Fields(int index) override;
    int DataCount() const override;
    void MoveFirst() override { row_ = 2; }
    void MoveNext() override { ++row_; }
    bool IsEof() const override;

    const platform::TK8GridView* grid_ = nullptr;
    std::vector<std::unique_ptr<TGzFieldReader>> readers_;
    int row_ = 2;
};

}  // namespace payroll_client
