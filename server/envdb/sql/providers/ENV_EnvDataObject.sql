-- SysTag: ENV
-- SqlTag: EnvDataObject

SELECT * FROM TDataObject
