-- Control mappings of the control-centre pages: further page controls that
-- open a module whose own FaceControl (T0000110) names another control.
-- A control name opens one module.
CREATE TABLE T0000115 (
    FaceControl nvarchar(50) NOT NULL PRIMARY KEY,
    MCode nvarchar(8) NOT NULL
);
