-- SysTag: QX
-- SqlTag: FINBaseACheckItem
-- rights: 1006, 2001, 2101 | open
-- update: TableName=T0102055 | UpdateMode=1 | UpdateFieldList=DacvID,ACheckID,DacvCode,DacvName,DacvLevel,DacvDC,DacvSField1,DacvSField2,DacvSField3,DacvSField4,DacvSField5,DacvIField1,DacvIField2,DacvIField3,DacvFField1,DacvFField2,DacvFField3,DacvDField1,DacvDField2,DacvDField3,DacvBField1,DacvBField2,DacvBField3 | KeyFieldList=DacvID
-- update: TableName=T0102056 | UpdateMode=1 | UpdateFieldList=DacvID,DacvSField6,DacvSField7,DacvSField8,DacvSField9,DacvSField10,DacvIField4,DacvIField5,DacvIField6,DacvFField4,DacvFField5,DacvFField6,DacvDField4,DacvDField5,DacvDField6,DacvBField4,DacvBField5,DacvBField6 | KeyFieldList=DacvID
-- update: TableName=T0102057 | UpdateMode=1 | UpdateFieldList=DacvID,DacvSField11,DacvSField12,DacvSField13,DacvSField14,DacvSField15,DacvSField16,DacvSField17,DacvSField18,DacvSField19,DacvSField20,DacvFField7,DacvFField8,DacvFField9,DacvDField7,DacvDField8,DacvDField9 | KeyFieldList=DacvID

-- Check items: the three item tables joined one to one on DacvID, with the
-- item's category. DacvNum is the item's DacvID (the form marks new items
-- with -1), SortCode the category's level code.
SELECT i.DacvID, i.ACheckID, i.DacvCode, i.DacvName, i.DacvLevel, i.DacvDC, i.DacvSField1, i.DacvSField2, i.DacvSField3, i.DacvSField4, i.DacvSField5, i.DacvIField1, i.DacvIField2, i.DacvIField3, i.DacvFField1, i.DacvFField2, i.DacvFField3, i.DacvDField1, i.DacvDField2, i.DacvDField3, i.DacvBField1, i.DacvBField2, i.DacvBField3,
       i2.DacvSField6, i2.DacvSField7, i2.DacvSField8, i2.DacvSField9, i2.DacvSField10, i2.DacvIField4, i2.DacvIField5, i2.DacvIField6, i2.DacvFField4, i2.DacvFField5, i2.DacvFField6, i2.DacvDField4, i2.DacvDField5, i2.DacvDField6, i2.DacvBField4, i2.DacvBField5, i2.DacvBField6,
       i3.DacvSField11, i3.DacvSField12, i3.DacvSField13, i3.DacvSField14, i3.DacvSField15, i3.DacvSField16, i3.DacvSField17, i3.DacvSField18, i3.DacvSField19, i3.DacvSField20, i3.DacvFField7, i3.DacvFField8, i3.DacvFField9, i3.DacvDField7, i3.DacvDField8, i3.DacvDField9,
       i.DacvID AS DacvNum, c.DacvLevelCode AS SortCode, c.DacvLevels, c.DacvLevelCode, c.DacvClassDesc,
       '' AS NullStr
FROM T0102055 i
LEFT JOIN T0102056 i2 ON i2.DacvID = i.DacvID
LEFT JOIN T0102057 i3 ON i3.DacvID = i.DacvID
LEFT JOIN T0102053 c ON c.DacvLevel = i.DacvLevel
