-- The supplier statement's session table dropped before a load (the
-- statement batch drops its own work table itself).
IF OBJECT_ID('tempdb..#TPurPaymentCheck') IS NOT NULL DROP TABLE #TPurPaymentCheck
