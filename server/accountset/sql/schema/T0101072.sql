-- Batch allocation records: an issuing line's batch document record
-- (BatchOutDoc) took OutQty from the stock-in record BatchRecID (of the
-- receipt's document record BatchDocID). One row per stock-in record and
-- issuing record.
CREATE TABLE T0101072 (
    -- The row's own key, by which the batch movements list it.
    AllocID int IDENTITY(1,1) PRIMARY KEY,
    BatchRecID int NOT NULL,
    BatchDocID int NOT NULL,
    BatchOutDoc int NOT NULL,
    OutQty numeric(19,6) NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_T0101072_Out ON T0101072 (BatchOutDoc, BatchRecID);
CREATE INDEX IX_T0101072_Rec ON T0101072 (BatchRecID);
