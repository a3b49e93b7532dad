-- Bundle sizes of the cash count: bundle size N (PackOrder 1 … 9, numbered
-- without gaps) holds CashPackValue pieces and heads quantity column N of
-- the count sheets with CashPackDesc.
CREATE TABLE T0211930 (
    PackOrder int NOT NULL PRIMARY KEY,
    CashPackDesc nvarchar(30) NULL,
    CashPackValue int NOT NULL
);
