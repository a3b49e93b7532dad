-- SysTag: ENV
-- SqlTag: EnvDataObject
-- rights: open

SELECT * FROM TDataObject
