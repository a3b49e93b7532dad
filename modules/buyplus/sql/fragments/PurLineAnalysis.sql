-- The columns the purchase analysis batches take from a purchase line row
-- after its detail columns (H L PT: header, line and item): the party
-- keys, the warehouse's factory, item and item class keys, the line's
-- units and package quantity, the follow-up quantities, the item's factors
-- and property values.
       H.SupplierID, H.BuyerID, L.FTCode, L.PartID, PT.MCID, L.UMCode, L.PackUM, L.PackQty,
       L.ReceiveQty, L.InvoiceQty, L.ReturnQty, L.InOrder,
       L.Factor0, L.Factor1, L.Factor2, L.Factor3, L.Factor4, L.Factor5, L.Factor6, L.Factor7, L.Factor8, L.Factor9,
       L.DefProp0, L.DefProp1, L.DefProp2, L.DefProp3, L.DefProp4, L.DefProp5, L.DefProp6, L.DefProp7, L.DefProp8, L.DefProp9
