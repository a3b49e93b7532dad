-- Print-template catalogue: one row per template of an object type. The
-- template's definition is the file TemplatesID + ".prm" in the server's
-- template folder (GetPrintTemplate, SavePrintTemplate); IndexNo orders the
-- templates of a type.
CREATE TABLE TPrintTemplates (
    TemplatesID nvarchar(64) NOT NULL PRIMARY KEY,
    ObjType int NOT NULL DEFAULT 0,
    IndexNo int NULL DEFAULT 0,
    TemplatesName nvarchar(100) NULL
);
CREATE INDEX IX_TPrintTemplates ON TPrintTemplates (ObjType, IndexNo);
