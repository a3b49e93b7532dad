-- Advance payment requests (the list "预付款请求", rights of 2204): the
-- status a request keeps of its own, one row per purchase order (T0330100,
-- DocEntry) and line (DocIt 0: the order's whole advance). Only "A"
-- (withdrawn) is ever stored for good: QX_FINListPaypre writes the row,
-- the server's check of its delta (ServiceReceivables.cpp) first puts the
-- status the list showed, then the resolver sets "A" where it still is.
-- "N", "Y" and "C" are computed from the order and its payments.
CREATE TABLE T0220440 (
    DocEntry int NOT NULL,
    DocIt int NOT NULL DEFAULT 0,
    ItStatus nvarchar(1) NOT NULL DEFAULT 'N'
);
CREATE UNIQUE INDEX UX_T0220440_Request ON T0220440 (DocEntry, DocIt);
