-- Processing fees of a customer by item property value: from FeeDate on,
-- a line of the customer whose property PropID (0 to 9) of type PropType
-- (0 the input properties of document lines) holds PropValue costs the
-- extra unit fee FeePrice. PartID -1 is a fee for every item. FeeID is
-- the row's own key (entity class "FeeID"; a set upgraded to it numbers its
-- rows 1 … n); PropIndex numbers the rows of one customer and property from
-- 1 and is no key, so renumbering a customer's rows never collides.
CREATE TABLE T0108150 (
    FeeID int NOT NULL DEFAULT 0,
    CustomerID int NOT NULL,
    PropType int NOT NULL DEFAULT 0,
    PropID int NOT NULL DEFAULT 0,
    PropIndex int NOT NULL,
    PropValue nvarchar(100) NULL,
    FeeDate datetime NULL,
    FeePrice numeric(19,6) NULL,
    PartID int NOT NULL DEFAULT -1,
    Remark nvarchar(200) NULL
);
CREATE UNIQUE INDEX UX_T0108150_FeeID ON T0108150 (FeeID);
CREATE INDEX IX_T0108150_Row ON T0108150 (CustomerID, PropType, PropID, PropIndex);
