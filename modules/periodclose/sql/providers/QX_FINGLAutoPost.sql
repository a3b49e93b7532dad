-- SysTag: QX
-- SqlTag: FINGLAutoPost
-- rights: 2054 | guarded
-- update: TableName=T0211010 | UpdateMode=1 | KeyFieldList=DocNum

-- The automatic transfer definitions (T0211010), written by the key: a
-- definition's number may be changed, the stored one is compared.
SELECT DocNum, DocDesc, NumCa, NumDesc, CaptionDesc, LastDate, SelectTag
FROM T0211010
