// The user bill messages: per user and bill format, the grid columns the
// user chose in the show-bill frame. One tree, stored in the option store
// under 4098 "GD_UserBillMsg"; the user separation lies inside the tree.
//
//     std::string fields = ReadUserFieldList(ctx, formatID);
//     WriteUserFieldList(ctx, formatID, "BillCode=单据编号\r\nStdName=名称");
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/collection.h"
#include "platform/data/optstore.h"

namespace platform {
class TK8UIContext;
}

namespace assets_client {

inline constexpr int32_t UserBillMsgInfoType = 4098;
inline constexpr char UserBillMsgKey[] = "GD_UserBillMsg";

struct TK8UserBillMsgData {
    std::string UserName;
};
K8_RECORD(TK8UserBillMsgData, UserName);

struct TK8BillMsgData {
    std::string FieldList;     // "name=caption" lines joined by CR LF, in display order
    int32_t BillFormatID = 0;
};
K8_RECORD(TK8BillMsgData, FieldList, BillFormatID);

class TK8UserBillMsgBase : public platform::TQELCollection {
public:
    K8_CLASS(TK8UserBillMsgBase, 0);
    void Assign(const platform::TQELBase& source) override;
};

class TK8BillMsg : public platform::TQELRecordObj<TK8UserBillMsgBase, TK8BillMsgData> {
public:
    K8_CLASS(TK8BillMsg, 0);
    void Assign(const platform::TQELBase& source) override;
};

class TK8UserBillMsgItem : public platform::TQELRecordObj<TK8UserBillMsgBase, TK8UserBillMsgData> {
public:
    K8_CLASS(TK8UserBillMsgItem, 0);
    int AddItem();
    TK8BillMsg& GetMsg(int index) const { return ItemAs<TK8BillMsg>(index); }
    TK8BillMsg* GetMsgByRwID(int32_t billFormatID) const;
    std::unique_ptr<platform::TQELBase> CreateItem() const override;
};

class TK8UserBillMsgs : public TK8UserBillMsgBase {
public:
    K8_CLASS(TK8UserBillMsgs, 0);
    int AddItem();
    TK8UserBillMsgItem& GetMsgItem(int index) const { return ItemAs<TK8UserBillMsgItem>(index); }
    // The entry of the user (exact, case-sensitive); nullptr when none.
    TK8UserBillMsgItem* GetMsgByGuidItem(const std::string& userName) const;
    std::unique_ptr<platform::TQELBase> CreateItem() const override;
};

// Loads in its constructor and writes the tree back in its destructor.
class TK8UserBillMsgOpt {
public:
    explicit TK8UserBillMsgOpt(platform::TK8UIContext* ctx);
    ~TK8UserBillMsgOpt();
    void LoadMsgs();
    void SaveMsgs();
    int GetCount() const { return msgs_.Count(); }
    TK8UserBillMsgs& Msgs() { return msgs_; }

private:
    platform::TK8UIContext* ctx_;
    TK8UserBillMsgs msgs_;
    std::optional<platform::TQELAppOptInfoItem> item_;
};

// The column choice of the current user for a bill format ("" when none).
std::string ReadUserFieldList(platform::TK8UIContext& ctx, int32_t billFormatID);
// Stores the column choice of the current user for a bill format.
void WriteUserFieldList(platform::TK8UIContext& ctx, int32_t billFormatID, const std::string& fieldList);

}  // namespace assets_client
