-- SysTag: QX
-- SqlTag: SalBalanceSource
-- rights: 8140 | guarded
{sql: modules/recordkit/sql/fragments/PartyBalanceSource.sql PartyID=CustomerID Own=Debit Other=Credit Settled=AcctGathering OpeningTable=T0811300 OpeningType=8113 InvoiceTable=T0810300 InvoiceType=8103 CreditTable=T0810700 CreditType=8107 SettleTable=T0230200 SettleLineTable=T0230220 SettleType=2302 RefundTable=T0230300 RefundLineTable=T0230320 RefundType=2303 PaymentCaseA=13 PaymentCaseB=14 GatheringCaseA=11 GatheringCaseB=12 DeliveryTable=T0810200 DeliveryType=8102 DeliveryOpening=<> ReturnTable=T0810400 ReturnType=8104}
-- The source rows of the customer balance table (read only), the shared text
-- of modules/recordkit/sql/fragments/PartyBalanceSource.sql with the customer
-- side's tables, types and columns. The balance batch
-- (modules/recordkit/BalanceBatch.cpp) reads this provider through its
-- token, so the session's access filters hold.
