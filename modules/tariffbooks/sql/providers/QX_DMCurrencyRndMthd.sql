-- SysTag: QX
-- SqlTag: DMCurrencyRndMthd
-- rights: open

-- The rounding methods a price list (and a currency) may take, in the
-- codes RoundByMethod reads: "N" none, a whole number d to d decimals,
-- "d.5" to steps of 5 in the d-th decimal. SortNo orders the list.
SELECT M.RndMthd, M.RndMthdDesc, M.SortNo
FROM (SELECT CAST('N' AS nvarchar(10)) AS RndMthd, CAST('不舍入' AS nvarchar(30)) AS RndMthdDesc, 1 AS SortNo
      UNION ALL SELECT '2', '舍入到分', 2
      UNION ALL SELECT '2.5', '舍入到五分', 3
      UNION ALL SELECT '1', '舍入到角', 4
      UNION ALL SELECT '1.5', '舍入到五角', 5
      UNION ALL SELECT '0', '舍入到元', 6
      UNION ALL SELECT '0.5', '舍入到五元', 7) M
