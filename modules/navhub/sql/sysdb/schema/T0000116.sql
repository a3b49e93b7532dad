-- Menu definitions of the control-centre pages' account-book menus: what
-- the menu item of a six-digit code opens (module, the object type whose
-- right it needs and the parameter handed to the module).
CREATE TABLE T0000116 (
    PMCode int NOT NULL PRIMARY KEY,
    MCode nvarchar(8) NOT NULL,
    ObjType int NOT NULL DEFAULT 0,
    CommandData nvarchar(max) NULL
);
