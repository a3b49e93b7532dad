/*
 * Lays down the rows that the buyer, purchase organisation and supplier tests start from, on top
 * of the log-in and database of the partner fixture. Tests refer to these rows by fixed id and
 * compare literal values, so a change here also changes what they expect.
 */
#pragma once
// The purchase master tests' fixture (framework/common's partner test
// fixture with the rights on 1310, 1311 and 1312). Seed: purchase department
// P1 with buyers 1 and 2, suppliers 5 (S00005 华北钢铁, one contact, two
// addresses, an attachment row) and 6 (S00006 南方五金, disabled, no rows).

#include "framework/common/masterdata/tests/PartnerTestFixture.h"

namespace buymasterstest {

using partnertest::Messages;
using partnertest::Values;
using platform::Variant;

class Fixture : public partnertest::Fixture {
protected:
    // Each pair is a module's object number and the right granted on it. A test that needs other
    // rights logs in again with its own pairs.
    Fixture() : partnertest::Fixture({{1310, 1}, {1311, 1}, {1312, 1}}) {}
    void Seed() override
    {
        auto& db = Db();
        db.Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '采购一部')"));
        db.Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName) VALUES (1, 'E01', '张三'), (2, 'E02', '李四')"));
        // BuyerID repeats the EmpID of the employee, so a buyer saved by a test must get an id
        // above 2.
        db.Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode) VALUES (1, 'P1'), (2, 'P1')"));
        db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, IsNode) VALUES (21, '2121', '应付账款', 1)"));
        // The balance 77 is compared after another user's delta tries to change it. Supplier 6
        // leaves its department, buyer, contact and terms NULL.
        db.Execute(QStringLiteral(
            "INSERT INTO T0103010 (SupplierID, SuppCode, SuppSName, SuppName, SuppEName, POCode, BuyerID, SuppGroupID, "
            "LinkManID, LinkMan, AddressID, Address, Telephone, SuppStatus, LastPurDate, WebPage, DocCur, EnterpriseKind, "
            "DealInCase, Industry, PayTerm, PayMethod, TrnspCode, BizTerm, DealAcctID, SuppBalance) VALUES "
            "(5, 'S00005', '华北', '华北钢铁', 'North Steel', 'P1', 2, 2, 51, '王强', 501, '天津市河西', '022-2888', 'AC', "
            "'2026-03-01', 'www.example.com', 'RMB', 'E1', 'D1', 'I1', 'P1', 'M1', 'T1', 'B1', 21, 77), "
            "(6, 'S00006', '南方', '南方五金', 'South Tools', NULL, NULL, 2, NULL, NULL, NULL, '广州市越秀', '020-1234', "
            "'CL', '2026-02-01', NULL, 'RMB', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        db.Execute(QStringLiteral("INSERT INTO T0100096 (LinkManID, SupplierID, FirstName, LastName, ShowName, IsTemp) VALUES "
                                  "(51, 5, '王', '强', '王强', 0)"));
        db.Execute(QStringLiteral(
            "INSERT INTO T0100095 (AddressID, SupplierID, Relation, AddrDesc, AddPhone, DefPayTo, DefShipTo, CtryCode) VALUES "
            "(501, 5, '总部', '天津市河西', '022-2888', 1, 1, 'CN'), (502, 5, '仓库', '天津市北辰', NULL, 0, 0, 'CN')"));
        // With this row, one file added to supplier 5 brings the saved AccesCount to 2.
        db.Execute(QStringLiteral("INSERT INTO T0000060 (AccessoriesID, ObjType, EntryID, IndexNo, Caption, BeStatus) VALUES "
                                  "('{A5}', 1310, 5, 1, '营业执照', 'Y')"));
    }
};

} // namespace buymasterstest

#define BUYMASTERS_BACKENDS(Suite) PARTNER_BACKENDS(Suite)
