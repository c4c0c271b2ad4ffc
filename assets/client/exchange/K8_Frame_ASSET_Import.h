// The legacy asset-database import ("栖梧学院数据导入"): the login unit's
// cards replaced by the houses, vehicles, equipment and land of an older
// desktop asset system kept as dBASE files in a fixed folder layout, after
// its departments and persons were loaded as base data.
//
// The whole import runs in one transaction: a damaged file or a failing
// statement leaves the unit's cards and base data as they were. New card
// rows take their identifiers from the platform's row counter of the card
// table; values reach the database bound, never spliced into the text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/analysis/dbfimporter.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

// Kinds of card files, in import order.
enum TLegacyCardKind { lckHouse = 0, lckVehicle = 1, lckEquipment = 2, lckLand = 3 };

// The classification code shortened to its significant part: six-character
// codes ending in "0000", "000" or "00" lose those zeros; other lengths stay.
std::string FixGBFL(const std::string& code);
// The level of a code under level lengths such as "222222" (the "|" removed):
// the number of leading lengths whose sum is the code's length; -1 when none.
int LegacyCodeLevel(const std::string& code, const std::string& levelLengths);
// The card type of a kind by its shortened classification code.
int LegacyCardType(TLegacyCardKind kind, const std::string& shortCode);
// The last character of a card code: the last digit of |416 - digit sum|.
char LegacyCardCheckDigit(const std::string& text);
// Legacy codes mapped onto this system's base data.
int LegacyUsedWay(int code);
int LegacySource(int code);
int LegacyFundSource(int code);

class TK8AssetImportFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8AssetImportFrame, 0x12630049);
    TK8AssetImportFrame();

    void InitFrame() override;

    // Shows the card files of an existing folder with their record counts
    // and the total; a card file the folder lacks is passed over.
    void SetDBPath(const std::string& folder);
    const std::string& DBPath() const { return folder_; }
    // The import of the chosen folder; false without one.
    bool ImportDatas();
    // The next card code of the year: unit code, year, sequence, check digit.
    std::string GetCardCode(int year);

    platform::TButtonEdit PathEdit{this, "K8ButtonEdit_Path", ""};
    platform::TMemo InfoMemo{this, "Memo_Info", ""};
    platform::TButton ButtonImport{this, "Button_Import", "导入(&I)"};
    platform::TButton ButtonCancel{this, "Button_Cancel", "取消(&C)"};

private:
    struct TFileDef {
        const char* Caption;
        std::vector<const char*> Path;  // below the folder
    };
    static const TFileDef kBaseFiles[2];
    static const TFileDef kCardFiles[4];
    // The file below the folder, its names matched in any case; empty when absent.
    std::filesystem::path FindFile(const TFileDef& def) const;

    void Import();
    void ImportBaseData(int kind, const std::filesystem::path& file);
    void ImportCards(TLegacyCardKind kind, const std::filesystem::path& file);
    void ImportCard(TLegacyCardKind kind, const platform::TQELRecordSet& rs, int sequence);
    int32_t InsBaseData(const std::string& table, std::string code, const std::string& levels,
                        const std::string& name);
    void SetPersonDept(int32_t person, const std::string& deptCode);
    int32_t PersonRwID(const std::string& deptCode, const std::string& person);
    void RebuildBaseDataPrntCode(const std::string& table);
    int32_t RwIDByCode(const std::string& table, const std::string& code);
    // The identifier the next card follows: the seed of group 1, else the
    // unit's range; never below an identifier in use.
    int64_t CardSeed();
    const std::vector<std::string>& TableColumns(const std::string& table);
    void InsertRow(const std::string& table, const std::vector<std::pair<std::string, platform::Variant>>& row);

    std::string folder_;
    int year_ = 0;
    int64_t seed_ = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> columns_;
};

}  // namespace assets_client
