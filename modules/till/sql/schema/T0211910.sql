-- Lines of the cash count sheets: per sheet (CheckID) and denomination
-- (CashParCode, T0211920; 40 characters, room for the total row's GUID) the bundles counted of each bundle size
-- (PackQty1 … PackQty9: bundle sizes 1 … 9 of T0211930, NULL when none)
-- and the money they make, CheckValue (NULL when zero). CurrCode is the
-- sheet's currency. No total row is ever stored.
CREATE TABLE T0211910 (
    CheckID int NOT NULL,
    CashParCode nvarchar(40) NOT NULL,
    CurrCode nvarchar(10) NULL,
    PackQty1 int NULL,
    PackQty2 int NULL,
    PackQty3 int NULL,
    PackQty4 int NULL,
    PackQty5 int NULL,
    PackQty6 int NULL,
    PackQty7 int NULL,
    PackQty8 int NULL,
    PackQty9 int NULL,
    CheckValue numeric(19,6) NULL
);
CREATE UNIQUE INDEX IX_T0211910_Line ON T0211910 (CheckID, CashParCode);
