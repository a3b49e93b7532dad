#pragma once
// The purchase query lists' tests: a logged-in shell on an in-process
// server with a temporary account set (SQLite or PostgreSQL), this
// program's copy of the plug-in, full rights on the lists' object types and
// a seed of purchase documents of every kind:
//
//   suppliers V01 华东钢铁 (group 10), V02 奥'凯五金 (group 2), V11 联合钢铁
//             (group 10); offices P1 采购一部, P2 采购二部; buyers E01 张三,
//             E02 李四
//   3301 orders   1 PO001 2026-03-01 CG V01 P1 张三  line A01 100
//                 2 PO002 2026-03-03 AC V02 P2 李四  line B01 50
//   3302 receipt  3 RC003 2026-03-08 AC V01          line A01 30
//   3303 bills    4 PI004 2026-03-02 AC V01 (UpdOpening Y) lines A01 10.01, B01 20.02
//                 5 PI005 2026-03-05 CL V02          line A01 0.07
//                 9 PI009 2026-03-06 AC V11          line B01 3.33
//                10 PI010 2026-03-07 CG V11          line A01 5
//   3304 return   6 PR006 2026-03-09 CA V01
//   3305 rfq      7 RQ007 2026-02-28 AC V02
//   3307 credit   8 CN008 2026-03-04 AC V01
//
// No two documents share a date (names of kinds sort by the backend's
// collation). Group ids 2 and 10 sort apart as numbers and as texts, so a
// break taken as text would split or join the wrong rows.

#include "modules/querykit/tests/QueryListFixture.h"

namespace buyplustest {

using platform::Variant;
using querykittest::Values;

inline constexpr int ListTypes[] = {3398, 3362, 3363, 3364, 3367, 3368, 3369};

class Fixture : public querykittest::ListFixture {
protected:
    Fixture() : ListFixture({std::begin(ListTypes), std::end(ListTypes)}) {}

    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四')"));
        Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部'), ('P2', '采购二部')"));
        Execute(QStringLiteral("INSERT INTO T0103011 (SuppGroupID, SuppGroupName) VALUES (2, '配件组'), (10, '原料组')"));
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppGroupID) VALUES "
                               "(1, 'V01', '华东钢铁', 10), (2, 'V02', '奥''凯五金', 2), (3, 'V11', '联合钢铁', 10)"));
        Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode) VALUES (1, 10, 'M1', '紧固件', '01')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID) VALUES (1, 'A01', '螺栓', NULL), "
                               "(2, 'B01', '垫片', 1)"));
        const QString header = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocSuppName, POCode, "
            "BuyerID, DocCur, DocTotal, DocTotalFC, Remark, LinkMan, LinkPhone, UpdOpening) VALUES (%2)");
        const struct {
            const char* table;
            const char* values;
        } headers[] = {
            {"T0330100", "1, 3301, 'PO001', '2026-03-01', 'CG', 1, 'V01', '华东钢铁', 'P1', 1, 'RMB', 100, 100, NULL, '王工', '111', 'N'"},
            {"T0330100", "2, 3301, 'PO002', '2026-03-03', 'AC', 2, 'V02', '奥''凯五金', 'P2', 2, 'RMB', 50, 50, '加急', '赵经理', '222', 'N'"},
            {"T0330200", "3, 3302, 'RC003', '2026-03-08', 'AC', 1, 'V01', '华东钢铁', 'P1', 1, 'RMB', 30, 30, NULL, '王工', '111', 'N'"},
            {"T0330300", "4, 3303, 'PI004', '2026-03-02', 'AC', 1, 'V01', '华东钢铁', 'P1', 1, 'RMB', 30.03, 30.03, NULL, '王工', '111', 'Y'"},
            {"T0330300", "5, 3303, 'PI005', '2026-03-05', 'CL', 2, 'V02', '奥''凯五金', 'P2', 2, 'RMB', 0.07, 0.07, NULL, '赵经理', '222', 'C'"},
            {"T0330300", "9, 3303, 'PI009', '2026-03-06', 'AC', 3, 'V11', '联合钢铁', 'P2', 2, 'RMB', 3.33, 3.33, NULL, '钱工', '333', 'N'"},
            {"T0330300", "10, 3303, 'PI010', '2026-03-07', 'CG', 3, 'V11', '联合钢铁', 'P2', 2, 'RMB', 5, 5, NULL, '钱工', '333', 'N'"},
            {"T0330400", "6, 3304, 'PR006', '2026-03-09', 'CA', 1, 'V01', '华东钢铁', 'P1', 1, 'RMB', 5, 5, NULL, NULL, NULL, 'N'"},
            {"T0330500", "7, 3305, 'RQ007', '2026-02-28', 'AC', 2, 'V02', '奥''凯五金', 'P2', 2, 'RMB', 60, 60, NULL, NULL, NULL, 'N'"},
            {"T0330700", "8, 3307, 'CN008', '2026-03-04', 'AC', 1, 'V01', '华东钢铁', 'P1', 1, 'RMB', 8, 8, NULL, NULL, NULL, 'N'"},
        };
        for (const auto& h : headers)
            Execute(header.arg(QLatin1String(h.table), QString::fromUtf8(h.values)));
        const QString line = QStringLiteral(
            "INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMName, Qty, Price, ItTotal, ItTotalFC, "
            "ItStatus) VALUES %2");
        Execute(line.arg(QStringLiteral("T0330120"),
                         QStringLiteral("(1, 1, 1, 1, 'A01', '螺栓', '个', 1, 100, 100, 100, '0'), "
                                        "(2, 1, 1, 2, 'B01', '垫片', '个', 5, 10, 50, 50, 'N')")));
        Execute(line.arg(QStringLiteral("T0330220"), QStringLiteral("(3, 1, 1, 1, 'A01', '螺栓', '个', 3, 10, 30, 30, 'N')")));
        Execute(line.arg(QStringLiteral("T0330320"),
                         QStringLiteral("(4, 1, 1, 1, 'A01', '螺栓', '个', 1, 10.01, 10.01, 10.01, 'N'), "
                                        "(4, 2, 2, 2, 'B01', '垫片', '个', 2, 10.01, 20.02, 20.02, 'Y'), "
                                        "(5, 1, 1, 1, 'A01', '螺栓', '个', 7, 0.01, 0.07, 0.07, 'C'), "
                                        "(9, 1, 1, 2, 'B01', '垫片', '个', 3, 1.11, 3.33, 3.33, 'N'), "
                                        "(10, 1, 1, 1, 'A01', '螺栓', '个', 1, 5, 5, 5, '0')")));
    }
};

} // namespace buyplustest

#define BUYPLUS_BACKENDS(Suite) QUERYLIST_BACKENDS(Suite)
