-- SysTag: QX
-- SqlTag: TillPack
-- rights: open

-- The bundle sizes of the cash count (T0211930), read "WHERE 1=1 ORDER BY
-- PackOrder", with the writable numeric column CashPackSUM the count sheet
-- forms fill on the client (the money of quantity column N over the open
-- sheet); it is never sent back.
SELECT PackOrder, CashPackDesc, CashPackValue, CashPackSUM
FROM (SELECT PackOrder, CashPackDesc, CashPackValue, CAST(NULL AS numeric(19,6)) AS CashPackSUM FROM T0211930) TX
