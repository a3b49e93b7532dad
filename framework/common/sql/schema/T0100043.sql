-- Payment terms: the rule PayTermCase (1 cash on delivery, 2 prepaid, 3
-- within days, 4 by a day of the month, 5 days after the month's end, 6 by
-- a day of the next month), the discount and due limits (days, or a day of
-- the month for rules 4 and 6), the early-payment discount and the monthly
-- late fee in percent, and the description built from them.
CREATE TABLE T0100043 (
    PayTerm int NOT NULL PRIMARY KEY,
    TermDesc nvarchar(100) NULL,
    PayTermCase int NOT NULL DEFAULT 1,
    DiscDays int NOT NULL DEFAULT 0,
    DueDays int NOT NULL DEFAULT 0,
    DiscPrcnt numeric(19,6) NOT NULL DEFAULT 0,
    FeePrcnt numeric(19,6) NOT NULL DEFAULT 0,
    Remark nvarchar(200) NULL
);
