-- Sales returns, lines: one row per line (DocEntry, DocIt), DocIt the
-- line's position among the document's lines. Source references Base*,
-- follow-up references Target*, order references Ord*; quantities,
-- prices and amounts as on every trade document line.
CREATE TABLE T0810420 (
    -- columns: server/accountset/sql/columns/TradeLine.sql sales
);
CREATE UNIQUE INDEX IX_T0810420_Line ON T0810420 (DocEntry, DocIt);
CREATE INDEX IX_T0810420_Base ON T0810420 (BaseType, BaseEntry, BaseIt);
