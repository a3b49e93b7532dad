-- The code keys as the key step wrote them, before the name step rewrites
-- ItemCode (a sales office's code becomes its department's, a warehouse's
-- key its code without the plant); ItemID and StatID of the types keyed by
-- id are never rewritten. One row per key (#TGLItemDetailedKey), not per line.
UPDATE #TGLItemDetailedKey SET ItemKey = ItemCode, StatKey = StatCode
