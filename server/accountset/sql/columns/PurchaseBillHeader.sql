-- The columns of the purchase credit notes' headers
-- (T0330700) as far as the stock issues and the posting read and
-- write them; each table gives ObjType its own default by a "with:" line.
-- Posting: currency, totals, what was paid or offset on the document with
-- its account (AcctPayment on PayAcctID: paid out on an invoice, received
-- back on a credit note; DocLoanNote credit notes and DocAdvance
-- prepayments offset on an invoice, DocInvoice invoices offset on a credit
-- note), the payable account DocAcctID (written by the posting) or the
-- supplier's SuppAcctID, IncludeTax (the lines' tax is booked), the buyer
-- and the voucher JrnlID.
-- T0330700 (the credit note) takes them all; the invoice's T0330300 is
-- on the trade header set (TradeHeader.sql, tag purchase-invoice).

DocEntry int NOT NULL PRIMARY KEY,
ObjType int NOT NULL DEFAULT 3303,
DocNum nvarchar(40) NULL,
DocDate datetime NULL,
DocStatus nvarchar(2) NOT NULL DEFAULT 'CG',
StatusDesc nvarchar(30) NULL,
Printed bit NOT NULL DEFAULT 0,
SupplierID int NULL,
SuppCode nvarchar(30) NULL,
DocSuppName nvarchar(100) NULL,
FTCode nvarchar(20) NULL,
WHCode nvarchar(20) NULL,
PONum nvarchar(40) NULL,
Remark nvarchar(500) NULL,
WHOpening nvarchar(1) NOT NULL DEFAULT '0',
UpdOpening nvarchar(1) NOT NULL DEFAULT '0',
ReturnOpening nvarchar(1) NOT NULL DEFAULT '0',
DlvStatus nvarchar(1) NOT NULL DEFAULT '0',
MakerID nvarchar(38) NULL,
DocCur nvarchar(10) NULL,
DocRate numeric(19,6) NULL,
DeciDigit int NULL,
IncludeTax bit NOT NULL DEFAULT 1,
DiscSum numeric(19,6) NULL,
DiscSumFC numeric(19,6) NULL,
TaxSum numeric(19,6) NULL,
TaxSumFC numeric(19,6) NULL,
Rounding numeric(19,6) NULL,
RoundingFC numeric(19,6) NULL,
DocTotal numeric(19,6) NULL,
DocTotalFC numeric(19,6) NULL,
FeeSum numeric(19,6) NULL,
FeeSumFC numeric(19,6) NULL,
PayMethod nvarchar(10) NULL,
PayNum nvarchar(30) NULL,
BuyerID int NULL,
DeptID int NULL,
POCode nvarchar(10) NULL,
JrnlID int NULL,
JrnlMemo nvarchar(200) NULL,
Project nvarchar(30) NULL,
AcctPayment numeric(19,6) NULL,
AcctPaymentFC numeric(19,6) NULL,
PayAcctID int NULL,
DocLoanNote numeric(19,6) NULL,
DocLoanNoteFC numeric(19,6) NULL,
LoanNoteAcctID int NULL,
DocAdvance numeric(19,6) NULL,
DocAdvanceFC numeric(19,6) NULL,
AdvanceAcctID int NULL,
DocInvoice numeric(19,6) NULL,
DocInvoiceFC numeric(19,6) NULL,
InvoiceAcctID int NULL,
DocAcctID int NULL,
SuppAcctID int NULL,
