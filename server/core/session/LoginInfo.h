#pragma once
// The session record of a logged-in user: who, where from, and the
// account-set options the session's calls read. One per remote data module;
// a new record has every text empty, every number 0 and Language "CH".

#include "platform/core/DateTime.h"

#include <QString>
#include <cstdint>

struct TLoginInfo {
    platform::DateTime LoginTime;
    QString CompName;
    QString IPAddres;
    QString MacNo;
    QString SysTag;
    QString LoginID;
    QString UserID;
    QString UserName;
    QString RightNum;
    QString Language = QStringLiteral("CH");
    std::int32_t UserDocID = 0;
    std::int32_t UserDocID2 = 0;
    std::int32_t UserGroup = 0;
    QString SysCur;
    QString RndMthd;
    std::int32_t DeciDigit = 0;
    double FixPrcnt = 0;
    QString FormatStr;
    std::int32_t Quantities = 0;
    QString QuantitiesFormat;
    std::int32_t Rates = 0;
    QString RatesFormat;
    std::int32_t Percentv = 0;
    QString PercentFormat;
    std::int32_t EmpID = 0;
    QString EmpCode;
    QString EmpName;
    std::int32_t DeptID = 0;
    QString DeptCode;
    QString DeptName;
    QString FTCode;
    QString SOCode;
    QString SGCode;
    QString POCode;
    QString WHCode;
    std::int32_t ProdLineID = 0;
    QString ProdLineCode;
    QString ProdLineName;
    std::int32_t ModifyLimit = 0;      // 0/1 flags from the user's row
    std::int32_t CostShowLimit = 0;
    std::int32_t PriceShowLimit = 0;
    QString AccountingLimit;           // a condition on accounts
    std::int32_t CtrQty = 0;
    std::int32_t CtrCredit = 0;
    std::int32_t CtrPrice = 0;
    double MaxDisc = 0;
    double MaxDocTotal = 0;
    std::int32_t CtrDocTotal = 0;

    bool operator==(const TLoginInfo&) const = default;
};
