-- The code keys as the key step wrote them, before the name step rewrites
-- ItemCode (a sales office's code becomes its department's, a warehouse's
-- key its code without the plant); ItemID and StatID of the types keyed by
-- id are never rewritten.
UPDATE #TGLItemDetailedLine SET ItemKey = ItemCode, StatKey = StatCode
