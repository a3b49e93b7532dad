-- The stock price bases of stock issues (the header's PriceList; a new
-- other stock issue takes "A").
INSERT INTO T0100006 (PropID, PropType, PropValue, FixTag, SortNo, Remark) VALUES
(25, 'StockPrice', 'A', 1, 1, '库存均价');
