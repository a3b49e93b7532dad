-- The columns the sales analysis batches take from a sales document
-- header row after its summary columns (H: the header): the party keys,
-- the document's year and month, discount and rounding.
       H.CustomerID, H.SpID, CAST(YEAR(H.DocDate) AS int) AS DocYear, CAST(MONTH(H.DocDate) AS int) AS DocMonth,
       H.DiscSum, H.DiscSumFC, H.Rounding, H.RoundingFC
