-- SysTag: QX
-- SqlTag: SMListItShow
-- rights: open
SELECT CAST(0 AS int) AS ItShow, CAST(NULL AS nvarchar(50)) AS ItShowDesc, CAST(0 AS bit) AS DefItem
FROM T0100000
WHERE 1 = 0
-- The structure of a user's named line layouts, which live in the client's
-- layout list file (.itd) and never in the account set: no rows.
