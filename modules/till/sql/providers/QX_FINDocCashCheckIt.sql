-- SysTag: QX
-- SqlTag: FINDocCashCheckIt
-- rights: 2152 | guarded
-- update: TableName=T0211910 | UpdateMode=1 | UpdateFieldList=CheckID,CashParCode,CurrCode,PackQty1,PackQty2,PackQty3,PackQty4,PackQty5,PackQty6,PackQty7,PackQty8,PackQty9,CheckValue | KeyFieldList=CheckID,CashParCode

-- The lines of the cash count sheets (T0211910) with, read-only, the
-- denomination's caption, face value and order (T0211920) and the sheet
-- currency's decimals and format; read "WHERE CheckID = … ORDER BY ParOrder".
SELECT CheckID, CurrCode, CashParCode, CashParDesc, CashParValue, ParOrder, PackQty1, PackQty2, PackQty3, PackQty4,
       PackQty5, PackQty6, PackQty7, PackQty8, PackQty9, CheckValue, FormatStr, DeciDigit
FROM (SELECT L.CheckID, L.CurrCode, L.CashParCode, P.CashParDesc, P.CashParValue, P.ParOrder, L.PackQty1, L.PackQty2,
             L.PackQty3, L.PackQty4, L.PackQty5, L.PackQty6, L.PackQty7, L.PackQty8, L.PackQty9, L.CheckValue,
             C.FormatStr, C.DeciDigit
      FROM T0211910 L
      LEFT JOIN T0211920 P ON P.CashParCode = L.CashParCode
      LEFT JOIN T0211900 H ON H.CheckID = L.CheckID
      LEFT JOIN T0100035 C ON C.CurrCode = H.DocCur) TX
