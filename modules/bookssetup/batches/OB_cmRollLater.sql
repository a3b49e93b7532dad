-- rights: 2003
-- writes: T0211007, T0211008, T0211018
-- The roll of the openings in '@CurrCode' into every later period holding
-- balance rows, on the server (P0211007) in the caller's transaction:
-- the accounts '@AcctID' (ids with commas; 0: all) of T0211007 and, with
-- @ItemTable 1, of T0211008.
EXEC P0211007 @PeriodID, '@CurrCode', '@AcctID', @ItemTable
