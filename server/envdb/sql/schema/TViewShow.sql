-- Grid layouts: the show numbers (named layouts) of a form object.
CREATE TABLE TViewShow (
    ObjNo nvarchar(120) NOT NULL,
    ShowNo nvarchar(10) NOT NULL DEFAULT '0',
    ShowDesc nvarchar(100) NULL
);
CREATE UNIQUE INDEX IX_TViewShow ON TViewShow (ObjNo, ShowNo);
