-- Planning data of an item (one row per item, PlanPartID = PartID): the
-- planning unit, the planner (T0100040 employee) and the planning rules of
-- a new item (order, lot and issue policies, merge and rounding flags,
-- safety time, order multiple, low-level code). Columns are nullable: a
-- row made for an item that had none holds what the item's read showed.
CREATE TABLE T0101016 (
    PlanPartID int NOT NULL PRIMARY KEY,
    PlanUM nvarchar(8) NULL,
    PlannerID int NULL,
    Msched bit NULL,
    PlanOrd bit NULL,
    KeyPart bit NULL,
    OrdPol nvarchar(1) NULL,
    LotPol nvarchar(10) NULL,
    IssPol nvarchar(1) NULL,
    OrderMerge bit NULL,
    PlanRounding bit NULL,
    SafeTime int NULL,
    OrlMult numeric(19,6) NULL,
    LLC nvarchar(2) NULL
);
