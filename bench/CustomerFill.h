#pragma once
// The customers of the customer benchmarks (bench_customerpicker,
// bench_customerlist): 100 000 customers with their districts, addresses
// and the deliveries of every 7th, for PostgreSQL and for SQLite.

namespace CustomerFill {

constexpr int Customers = 100000;

// Districts: 20 provinces of 10 cities each. Customer i: code C000001…,
// the latest sale i days ago, every 7th with goods delivered not invoiced
// (an approved delivery with an open line),
// every 10th a trading company (商贸), every 3rd with an address in a city.
inline const char* const Pg[] = {
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
    "SELECT 'P' || p, 10, 12, lpad(p::text, 2, '0'), '省' || p, '省' || p, lpad(p::text, 2, '0') || '.', NULL, 1, 0 "
    "FROM generate_series(1, 20) AS p",
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
    "SELECT 'C' || p || '.' || c, 10, 13, lpad(p::text, 2, '0') || '.' || lpad(c::text, 2, '0'), '市' || c, "
    "'省' || p || '市' || c, lpad(p::text, 2, '0') || '.' || lpad(c::text, 2, '0') || '.', lpad(p::text, 2, '0') || '.', "
    "2, 1 FROM generate_series(1, 20) AS p, generate_series(1, 10) AS c",
    "INSERT INTO T0100095 (AddressID, CustomerID, DistrictID) "
    "SELECT g, g, 'C' || (g % 20 + 1) || '.' || (g % 10 + 1) FROM generate_series(3, 100000, 3) AS g",
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustEName, CustStatus, CustBalance, DlvBalance, Advance, "
    "LastSalDate, LinkMan, Telephone, Fax, Address, AddressID, Remark) "
    "SELECT g, 'C' || lpad(g::text, 6, '0'), CASE WHEN g % 10 = 0 THEN '商贸公司' ELSE '客户' END || g, 'Customer ' || g, "
    "CASE WHEN g % 50 = 0 THEN 'CL' ELSE 'AC' END, g % 13 * 100.5, CASE WHEN g % 7 = 0 THEN 250 ELSE 0 END, 0, "
    "timestamp '2026-12-31' - g * interval '1 minute', '联系人' || g, '021-' || g, NULL, '地址' || g, "
    "CASE WHEN g % 3 = 0 THEN g END, NULL FROM generate_series(1, 100000) AS g",
    // The goods delivered, not invoiced, of every 7th customer: an approved
    // delivery with one open line (the balances are summed from documents).
    "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, CustomerID, DocStatus, DocTotal) "
    "SELECT g, 8102, 'SD' || g, g, 'AC', 250 FROM generate_series(7, 100000, 7) AS g",
    "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) SELECT g, 1, 1, 1, 250 FROM generate_series(7, 100000, 7) AS g",
};

// The same fill on SQLite (recursive CTEs in place of generate_series),
// run by ServerBench::SqliteExecute in one transaction.
inline const char* const Sqlite[] = {
    "WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < 20) "
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
    "SELECT 'P' || n, 10, 12, printf('%02d', n), '省' || n, '省' || n, printf('%02d.', n), NULL, 1, 0 FROM p",
    "WITH RECURSIVE p(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM p WHERE n < 20), "
    "c(m) AS (SELECT 1 UNION ALL SELECT m + 1 FROM c WHERE m < 10) "
    "INSERT INTO T0110100 (ID, GroupID, TypeID, Code, Name, FullName, LevelCode, PLevelCode, Levels, IsLeaf) "
    "SELECT 'C' || n || '.' || m, 10, 13, printf('%02d.%02d', n, m), '市' || m, '省' || n || '市' || m, "
    "printf('%02d.%02d.', n, m), printf('%02d.', n), 2, 1 FROM p, c",
    "WITH RECURSIVE g(n) AS (SELECT 3 UNION ALL SELECT n + 3 FROM g WHERE n + 3 <= 100000) "
    "INSERT INTO T0100095 (AddressID, CustomerID, DistrictID, DefPayTo, DefShipTo) "
    "SELECT n, n, 'C' || (n % 20 + 1) || '.' || (n % 10 + 1), 0, 1 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM g WHERE n < 100000) "
    "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustEName, CustStatus, CustBalance, DlvBalance, "
    "Advance, LastSalDate, LinkMan, Telephone, Fax, Address, AddressID, Remark, Bailment, CustPart) "
    "SELECT n, printf('C%06d', n), CASE WHEN n % 10 = 0 THEN '商贸公司' ELSE '客户' END || n, 'Customer ' || n, "
    "CASE WHEN n % 50 = 0 THEN 'CL' ELSE 'AC' END, n % 13 * 100.5, CASE WHEN n % 7 = 0 THEN 250 ELSE 0 END, 0, "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-12-31', '-' || n || ' minutes'), '联系人' || n, '021-' || n, NULL, "
    "'地址' || n, CASE WHEN n % 3 = 0 THEN n END, NULL, 0, 0 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 7 UNION ALL SELECT n + 7 FROM g WHERE n + 7 <= 100000) "
    "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, CustomerID, DocStatus, DocTotal) "
    "SELECT n, 8102, 'SD' || n, n, 'AC', 250 FROM g",
    "WITH RECURSIVE g(n) AS (SELECT 7 UNION ALL SELECT n + 7 FROM g WHERE n + 7 <= 100000) "
    "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) SELECT n, 1, 1, 1, 250 FROM g",
};

} // namespace CustomerFill
