-- Grid layouts: one row per form object (a list or document grid) with the
-- view options a layout restores.
CREATE TABLE TViewObject (
    ObjNO nvarchar(120) NOT NULL,
    FormName nvarchar(100) NULL,
    BandHeaders bit NULL DEFAULT 0,
    Footer bit NULL DEFAULT 0,
    AutoWidth bit NULL DEFAULT 0
);
CREATE UNIQUE INDEX IX_TViewObject ON TViewObject (ObjNO);
