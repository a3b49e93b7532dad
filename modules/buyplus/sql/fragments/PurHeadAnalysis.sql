-- The columns the purchase analysis batches take from a purchase document
-- header row after its summary columns (H: the header): the party keys and
-- the document's year and month.
       H.SupplierID, H.BuyerID, CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth
