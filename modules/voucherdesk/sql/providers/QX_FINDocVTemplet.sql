-- SysTag: QX
-- SqlTag: FINDocVTemplet
-- rights: 2102 | open
-- bill: header
-- update: TableName=T0210200 | UpdateMode=0 | KeyFieldList=DocEntry

SELECT DocEntry, ObjType, NumCa, NumDesc, DocNum, HandWrtten, UserDocID, Printed, DocDate, TaxDate, PeriodID,
       TempletDesc, DocDebit, DocCredit, DocType, Frequency, FrequencyValue, NextDate, VTempletID, VTempletCode,
       VTempletName, VTempletFullName, VLevelCode, RefInfo1, RefInfo2, FactorIndic, AccesCount, ApproveTag, CheckTag,
       DueTag, SelectTag, AutoTag, DocCur, DocRate, Reverse, AdjustmentTran, FixedExRate, BaseType, BaseEntry,
       Handler, MakerID, Maker, MakeDate, ModifierID, Modifier, ModifiyDate, RatifierID, Ratifier, ApproveDate,
       DocSNum, DocStatus, StatusDesc
FROM T0210200
-- Voucher template headers: the template entry form's header, its
-- navigation and find lists, and the class use check of the template class
-- tree (VLevelCode). Reads are open, so the class tree and the chart's
-- in-use checks see every template whoever asks; writes need level 1 or 2
-- on 2102 and follow the bill rules of the header's state. Updates carry
-- every old value in their WHERE clause, so of two sessions writing one
-- template the later fails its apply.
