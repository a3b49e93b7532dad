#pragma once
// The cash plug-in's test account set: four periods of 2026, dollars at
// 6.8321, the cash accounts 1001 (local money), 100102 (dollars) and
// 100103 (every currency), a bank leaf and two payables that must not be
// offered as cash, the object rights of the cash books.

#include "modules/cashbank/tests/CashierFixture.h"

#include <QDate>

namespace tilltest {

using namespace cashiertest;

class TillFixture : public CashierFixture {
protected:
    void SetUp() override
    {
        CashierFixture::SetUp();
        if (IsSkipped())
            return;
        PeriodsOf2026();
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.8321, ',0.00', '美元', 6.8321, 0, 1)");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, IsCash, DC, CurrCode, ACItemFormat) VALUES "
             "(6, '1001', '现金', '现金', 1, 1, '1.01.', '1.', 1, 0, 1, 'D', 'RMB', NULL), "
             "(7, '100102', '美元现金', '现金-美元', 1, 2, '1.01.02.', '1.01.', 1, 0, 1, 'D', 'USD', NULL), "
             "(8, '100103', '外币现金', '现金-外币', 1, 2, '1.01.03.', '1.01.', 1, 0, 1, 'D', NULL, NULL), "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB', NULL), "
             "(20, '220201', '应付甲', '应付账款-应付甲', 2, 2, '2.02.01.', '2.02.', 1, 0, 0, 'C', NULL, 'S:Y'), "
             "(21, '220202', '应付乙', '应付账款-应付乙', 2, 2, '2.02.02.', '2.02.', 1, 0, 0, 'C', NULL, NULL)");
        Exec("UPDATE T0100000 SET GLNowPeriodID = 1");
        for (int type : {2150, 2151, 2154, 2101})
            env->GrantRight(type);
        Relogin();
        SetSessionPeriods(1, 0);
    }
    void SetRight(int objType, int stored) { CashierFixture::SetRight(objType, stored, 1, 0); }
};

} // namespace tilltest
