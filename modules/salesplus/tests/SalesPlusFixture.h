#pragma once
// The sales query lists' tests: a logged-in shell on an in-process server
// with a temporary account set (SQLite or PostgreSQL), this program's copy
// of the plug-in, full rights on the lists' object types and a seed of
// sales documents of every kind:
//
//   8101 orders  1 SO001 2026-03-01 CG 华东贸易 (C01, office S1, 张三)
//                2 SO002 2026-03-03 AC 奥'凯商行 (C02, office S2, 李四), 205 lines
//   8102 delivery 3 DL003 2026-03-03 AC 华东贸易
//   8103 invoice  4 IV004 2026-03-02 CL 华南商行 (C03)
//   8104 return   5 RT005 2026-03-02 CA 华东贸易
//   8105 quotation 6 QT006 2026-03-01 AC 华东贸易
//   8109 retail   7 RS007 2026-03-04 CG 散客, no total
//
// Order 1's line is a draft ("0"); order 2's lines 1..205 are "N" but for
// line 2 ("Y"), 205 (a draft) and line 3 (item B01 of class 紧固件, serial
// SN-9). Each other document has one line: the delivery "Y", the invoice
// "Y", the return "C", the quotation "N", the retail sale "N".

#include "modules/querykit/tests/QueryListFixture.h"

namespace salesplustest {

using platform::Variant;
using querykittest::Values;

inline constexpr int ListTypes[] = {8198, 8199, 8181, 8182, 8183, 8184, 8185, 8187, 8189};

class Fixture : public querykittest::ListFixture {
protected:
    Fixture() : ListFixture({std::begin(ListTypes), std::end(ListTypes)}) {}

    void Seed() override
    {
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四')"));
        Execute(QStringLiteral("INSERT INTO T0108104 (SOCode, SOName) VALUES ('S1', '华东办'), ('S2', '华南办')"));
        Execute(QStringLiteral("INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode) VALUES (1, 10, 'M1', '紧固件', '01')"));
        Execute(QStringLiteral("INSERT INTO T0101010 (PartID, PartCode, PartDesc, MCID) VALUES (1, 'A01', '螺栓', NULL), "
                               "(2, 'B01', '垫片', 1)"));
        const QString header = QStringLiteral(
            "INSERT INTO %1 (DocEntry, ObjType, DocNum, DocDate, DocStatus, CustomerID, CustCode, DocCustName, SOCode, "
            "OGCode, SpID, DocCur, DocTotalFC, Remark) VALUES (%2)");
        const struct {
            const char* table;
            const char* values;
        } headers[] = {
            {"T0810100", "1, 8101, 'SO001', '2026-03-01', 'CG', 1, 'C01', '华东贸易', 'S1', 'G1', 1, 'RMB', 100, NULL"},
            {"T0810100", "2, 8101, 'SO002', '2026-03-03', 'AC', 2, 'C02', '奥''凯商行', 'S2', 'G1', 2, 'RMB', 2050, '加急'"},
            {"T0810200", "3, 8102, 'DL003', '2026-03-03', 'AC', 1, 'C01', '华东贸易', 'S1', 'G1', 1, 'RMB', 30, NULL"},
            {"T0810300", "4, 8103, 'IV004', '2026-03-02', 'CL', 3, 'C03', '华南商行', 'S2', 'G1', 2, 'RMB', 40, NULL"},
            {"T0810400", "5, 8104, 'RT005', '2026-03-02', 'CA', 1, 'C01', '华东贸易', 'S1', 'G1', 1, 'RMB', 5, NULL"},
            {"T0810500", "6, 8105, 'QT006', '2026-03-01', 'AC', 1, 'C01', '华东贸易', 'S1', 'G1', 1, 'RMB', 60, NULL"},
            {"T0810900", "7, 8109, 'RS007', '2026-03-04', 'CG', NULL, NULL, '散客', 'S1', 'G1', 1, 'RMB', NULL, NULL"},
        };
        for (const auto& h : headers)
            Execute(header.arg(QLatin1String(h.table), QString::fromUtf8(h.values)));

        const QString line = QStringLiteral(
            "INSERT INTO %1 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMName, Qty, OpenQty, Price, ItTotal, "
            "ItTotalFC, ItStatus, SerialNum) VALUES %2");
        QStringList orderLines{QStringLiteral("(1, 1, 1, 1, 'A01', '螺栓', '个', 1, 1, 100, 100, 100, '0', NULL)")};
        for (int i = 1; i <= 205; ++i) {
            const QString status = i == 2 ? QStringLiteral("Y") : i == 205 ? QStringLiteral("0") : QStringLiteral("N");
            orderLines << (i == 3 ? QStringLiteral("(2, 3, 3, 2, 'B01', '垫片', '个', 10, 10, 1, 10, 10, 'N', 'SN-9')")
                                  : QStringLiteral("(2, %1, %1, 1, 'A01', '螺栓', '个', 10, 10, 1, 10, 10, '%2', NULL)")
                                        .arg(i)
                                        .arg(status));
        }
        Execute(line.arg(QStringLiteral("T0810120"), orderLines.join(QStringLiteral(", "))));
        const struct {
            const char* table;
            int doc;
            const char* status;
        } lines[] = {{"T0810220", 3, "Y"}, {"T0810320", 4, "Y"}, {"T0810420", 5, "C"},
                     {"T0810520", 6, "N"}, {"T0810920", 7, "N"}};
        for (const auto& l : lines)
            Execute(line.arg(QLatin1String(l.table),
                             QStringLiteral("(%1, 1, 1, 1, 'A01', '螺栓', '个', 3, 3, 10, 30, 30, '%2', NULL)")
                                 .arg(l.doc)
                                 .arg(QLatin1String(l.status))));
    }
};

} // namespace salesplustest

#define SALESPLUS_BACKENDS(Suite) QUERYLIST_BACKENDS(Suite)
