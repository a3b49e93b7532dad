-- Advance receipt notices (the list "预收款通知", object type 2304): the
-- status a notice keeps of its own, one row per sales order (T0810100,
-- DocEntry) and line (DocIt 0: the order's whole advance). Only "A"
-- (withdrawn) is ever stored for good: QX_FINListGathpre writes the row,
-- the server's check of its delta (ServiceReceivables.cpp) first puts the
-- status the list showed, then the resolver sets "A" where it still is.
-- "N", "Y" and "C" are computed from the order and its receipts.
CREATE TABLE T0230440 (
    DocEntry int NOT NULL,
    DocIt int NOT NULL DEFAULT 0,
    ItStatus nvarchar(1) NOT NULL DEFAULT 'N'
);
CREATE UNIQUE INDEX UX_T0230440_Notice ON T0230440 (DocEntry, DocIt);
