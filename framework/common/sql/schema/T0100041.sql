-- Trade (delivery) terms: id, code (unique), description.
CREATE TABLE T0100041 (
    BizTerm int NOT NULL PRIMARY KEY,
    BizTermCode nvarchar(20) NOT NULL,
    BizTermDesc nvarchar(100) NULL
);
CREATE UNIQUE INDEX UX_T0100041_Code ON T0100041 (BizTermCode);
