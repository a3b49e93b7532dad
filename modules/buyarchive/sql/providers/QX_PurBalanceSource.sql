-- SysTag: QX
-- SqlTag: PurBalanceSource
-- rights: 3340 | guarded
{sql: modules/recordkit/sql/fragments/PartyBalanceSource.sql PartyID=SupplierID Own=Credit Other=Debit Settled=AcctPayment OpeningTable=T0331300 OpeningType=3313 InvoiceTable=T0330300 InvoiceType=3303 CreditTable=T0330700 CreditType=3307 SettleTable=T0220200 SettleLineTable=T0220220 SettleType=2202 RefundTable=T0220300 RefundLineTable=T0220320 RefundType=2203 PaymentCaseA=11 PaymentCaseB=12 GatheringCaseA=13 GatheringCaseB=14 DeliveryTable=T0330200 DeliveryType=3302 DeliveryOpening=> ReturnTable=T0330400 ReturnType=3304}
-- The source rows of the supplier balance table (read only), the shared text
-- of modules/recordkit/sql/fragments/PartyBalanceSource.sql with the supplier
-- side's tables, types and columns. The balance batch
-- (modules/recordkit/BalanceBatch.cpp) reads this provider through its
-- token, so the session's access filters hold.
