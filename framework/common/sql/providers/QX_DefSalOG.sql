-- SysTag: QX
-- SqlTag: DefSalOG
-- rights: 1801 | open
-- update: TableName=T0108101 | UpdateMode=1 | UpdateFieldList=OGCode,OGName,OGType,OGAddressID,OGRemark,Status | KeyFieldList=OGCode
-- update: TableName=T0100095 | UpdateMode=1 | UpdateFieldList=AddressID,CtryCode,AddPhone,AddPhone2,AddPhone3,Fax,EMail | KeyFieldList=AddressID

-- Sales organisations with their address row (phones, fax, e-mail): one
-- dataset written to both tables. A new organisation takes its address id
-- (entity class "1095") at its first save, OGAddressID = AddressID. A new
-- organisation whose code is the number (1801, 1) proposes today takes
-- that number on the server. The auxiliary-item books read the names.
SELECT OGCode, OGName, OGType, OGAddressID, AddressID, CtryCode, AddPhone, AddPhone2, AddPhone3, Fax, EMail, OGRemark,
       Status
FROM (SELECT G.OGCode, G.OGName, G.OGType, G.OGAddressID, ISNULL(A.AddressID, ISNULL(G.OGAddressID, -1)) AS AddressID,
             A.CtryCode, A.AddPhone, A.AddPhone2, A.AddPhone3, A.Fax, A.EMail, G.OGRemark, G.Status
      FROM T0108101 G
      LEFT JOIN T0100095 A ON A.AddressID = G.OGAddressID) TX
