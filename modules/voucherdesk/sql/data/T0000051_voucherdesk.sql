-- The types of voucher templates: "01" a proportional template (its lines
-- hold shares of one amount, no recurrence), "02" a recurring template (made
-- into a voucher by the recurring run when NextDate is due).
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (2102, '01', '比例模板');
INSERT INTO T0000051 (ObjType, DocType, DocDesc) VALUES (2102, '02', '定期模板');
