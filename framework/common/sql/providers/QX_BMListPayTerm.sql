-- SysTag: QX
-- SqlTag: BMListPayTerm
-- rights: open
-- InitTag: true
-- DocTag: PayTerm

-- Payment terms, the shell's list PayTerm (reloaded after the payment term dialog saves).
SELECT PayTerm, TermDesc, PayTermCase, DiscDays, DueDays, DiscPrcnt, FeePrcnt
FROM T0100043
