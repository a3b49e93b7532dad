-- The lock row of statement template saves: taken first in every saving
-- transaction of the template list and the item editor, before the
-- highest-id reads of TempID and ItemID (modules/statementbook/TemplateStore.h).
INSERT INTO T0000039 (LockName, Remark) VALUES ('StatementTemplet', '财务报表模板与报表项编号');
