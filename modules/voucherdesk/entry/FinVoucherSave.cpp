// Saving a GL voucher: the validation inside the base's check before
// saving, the header's before-apply handler (sequence number, carried
// explanations, offsetting accounts, payment details) and the server's
// after-hook that every voucher save ends with.
//
// The totals are exact decimal sums of the lines, rounded once to
// CURDIGIT before they are compared and stored: 100.004 against 100.00
// balances, 100.005 does not.

#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"
#include "modules/voucherdesk/lines/VoucherCheckItems.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/remote/DocumentSave.h"
#include "ledger/rules/VoucherIndex.h"
#include "ledger/rules/VoucherNumberText.h"
#include "ledger/rules/VoucherPeriod.h"
#include "documents/entry/EntrySave.h"

#include <QHash>

#include <utility>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

bool Empty(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(FinVoucherFlowRows::FieldName(field));
    return !f || f->IsNull() || f->AsString().trimmed().isEmpty();
}

// Rate 1 on system-currency lines; the foreign amounts of a line that has
// none, or of a system-currency line whose foreign amounts differ from its
// base amounts, follow the base amounts.
void MakeCurrencyFieldsConsistent(ClientDataSet& line)
{
    const bool systemCurrency = TFinVoucherDM::IsSystemCurrency(line.FieldByName(QStringLiteral("ItCur")).AsString());
    if (systemCurrency && PartLineRules::Value(line, "ExchRate") != Decimal::FromInteger(1)) {
        PartLineRules::EnsureEdit(line);
        PartLineRules::Store(line.FieldByName(QStringLiteral("ExchRate")), Decimal::FromInteger(1));
    }
    const Decimal debit = PartLineRules::Value(line, "ItDebit");
    const Decimal credit = PartLineRules::Value(line, "ItCredit");
    const Decimal debitFC = PartLineRules::Value(line, "ItDebitFC");
    const Decimal creditFC = PartLineRules::Value(line, "ItCreditFC");
    if ((!debitFC.IsZero() || !creditFC.IsZero()) && (!systemCurrency || (debit == debitFC && credit == creditFC)))
        return;
    PartLineRules::EnsureEdit(line);
    Field& dFC = line.FieldByName(QStringLiteral("ItDebitFC"));
    Field& cFC = line.FieldByName(QStringLiteral("ItCreditFC"));
    if (debitFC.IsZero())
        dFC.SetValue(line.FieldByName(QStringLiteral("ItDebit")).Value());
    if (creditFC.IsZero())
        cFC.SetValue(line.FieldByName(QStringLiteral("ItCredit")).Value());
    const bool debitSide = !PartLineRules::Exact(&dFC).IsZero();
    line.FieldByName(QStringLiteral("ItTotalFC")).SetValue(debitSide ? dFC.Value() : cFC.Value());
}

} // namespace

bool TFinVoucherDM::OpenPeriodRow(const QDate& date)
{
    // The date goes as a parameter: one text for every date, which the
    // server rewrites and prepares once a session.
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
    cdsPublic.SetCommandText(QStringLiteral("WHERE PostingFrom <= @PeriodDay AND PostingTo >= @PeriodDay"));
    platform::Params& params = cdsPublic.GetParams();
    platform::Param* day = params.FindParam(QStringLiteral("PeriodDay"));
    if (!day)
        day = &params.CreateParam(platform::FieldType::DateTime, QStringLiteral("PeriodDay"), platform::ParamDirection::Input);
    day->SetValue(Variant(platform::DateTime::FromDate(date)));
    cdsPublic.Open();
    return !cdsPublic.IsEmpty();
}

bool TFinVoucherDM::HoldsPeriodRow(const QDate& date) const
{
    if (!cdsPublic.Active() || cdsPublic.IsEmpty() || cdsPublic.ProviderName() != QLatin1String("QX_FINPostingPeriods"))
        return false;
    const Field* from = cdsPublic.FindField(QStringLiteral("PostingFrom"));
    const Field* to = cdsPublic.FindField(QStringLiteral("PostingTo"));
    return from && to && !from->IsNull() && !to->IsNull() && from->AsDateTime().Date() <= date &&
           date <= to->AsDateTime().Date();
}

QString TFinVoucherDM::PeriodRowRefusal() const
{
    return VoucherPeriod::NewVoucherRefusal(cdsPublic.FieldByName(QStringLiteral("Active")).AsString(),
                                            cdsPublic.FieldByName(QStringLiteral("Locked")).AsString(),
                                            cdsPublic.FieldByName(QStringLiteral("GLPost")).AsBoolean());
}

bool TFinVoucherDM::SavesInOneCall()
{
    // The payment details go as one more delta of the call (AddReloadReads).
    return true;
}

void TFinVoucherDM::AddReloadReads(EntrySave::OneCallReads& reads)
{
    TAccEntryDM::AddReloadReads(reads);
    // The payment details the before-apply handler kept and keyed, after
    // the voucher's own deltas; a new voucher's take its id in
    // KeepAccounts.
    ClientDataSet& pay = cdsItemPayInfo;
    if (pay.Active() && !pay.IsEmpty()) {
        PostChanges(pay);
        if (pay.ChangeCount() > 0) {
            platform::remote::DocumentSave::Request::Delta delta;
            delta.provider = pay.ProviderName();
            delta.data = std::make_shared<platform::DataPacket>(pay.Delta());
            delta.keyed = reads.request.takeId;
            delta.keyField = QStringLiteral("KeepAccounts");
            reads.request.deltas.append(std::move(delta));
        }
    }
    reads.AddKeyRead(cdsItemPayInfo, QStringLiteral("KeepAccounts"));
    reads.AddRead(cdsNumCa);
    const ClientDataSet& e = cdsEntry;
    const VoucherIndex::Scope scope{FinanceOption(VoucherIndex::PeriodOption),
                                    e.FieldByName(QStringLiteral("PeriodID")).AsInteger()};
    reads.request.sequenceField = QStringLiteral("DocIndex");
    reads.request.sequenceTable = QStringLiteral("T0210100");
    // The server finds the date's period inside the save and refuses as
    // Validate does (a period locked or closed since the row was read);
    // the sequence's scope is then the period it found.
    const bool checked = !(e.FieldByName(QStringLiteral("DueTag")).AsBoolean() &&
                           e.FieldByName(QStringLiteral("ApproveTag")).AsBoolean());
    reads.request.periodCheck = checked;
    reads.request.sequenceByPeriod = checked && scope.perPeriod;
    reads.request.sequenceCondition = reads.request.sequenceByPeriod ? QString() : scope.Where();
}

QList<ClientDataSet*> TFinVoucherDM::EmptyReaders()
{
    QList<ClientDataSet*> readers = TAccEntryDM::EmptyReaders();
    readers.append(&cdsItemPayInfo);
    return readers;
}

bool TFinVoucherDM::Validate()
{
    m_periodFromHeld = false;
    ClientDataSet& e = cdsEntry;
    ClientDataSet& line = cdsItem;
    if (!HasRow(e))
        return true;
    const bool posted = e.FieldByName(QStringLiteral("DueTag")).AsBoolean();
    const int noted = line.Active() && !line.IsEmpty() ? line.RecNo() : 0;
    const auto backToNoted = [&] {
        if (noted > 0 && noted <= line.RecordCount())
            line.SetRecNo(noted);
    };
    bool result = true;
    Decimal debit;
    Decimal credit;
    bool firstLineAmount = false;
    const int lines = line.Active() ? std::min(m_lineCount, line.RecordCount()) : 0;
    for (int row = 1; row <= lines && result; ++row) {
        line.SetRecNo(row);
        MakeCurrencyFieldsConsistent(line);
        if (line.State() != platform::dsBrowse)
            line.Post();
        debit += PartLineRules::Value(line, "ItDebit");
        credit += PartLineRules::Value(line, "ItCredit");
        if (row == 1)
            firstLineAmount = !debit.IsZero() || !credit.IsZero();
        if (row == 1 && Empty(line, "ItExplanation"))
            result = false;
        else if (line.FieldByName(QStringLiteral("ItAcctID")).AsInteger() <= 0)
            result = false;
        else if (PartLineRules::Value(line, "ItDebit").IsZero() && PartLineRules::Value(line, "ItCredit").IsZero())
            result = false;
        else if (RequireSettlement && !posted && line.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean() &&
                 (Empty(line, "PayMethod") || Empty(line, "PayDate")))
            result = false;
        else if (!posted) {
            const QString format = line.FieldByName(QStringLiteral("ACItemFormat")).AsString();
            for (const VoucherCheckItems::RequiredItem& item : VoucherCheckItems::kRequiredItems) {
                if (VoucherCheckItems::Requires(format, item) && Empty(line, item.field)) {
                    result = false;
                    break;
                }
            }
        }
        // A failing line stays current: the form's save check names it.
    }
    if (result)
        backToNoted();
    const int digits = QXDllExport::SysValues.CurDigit;
    const Decimal debitTotal = debit.Round(digits);
    const Decimal creditTotal = credit.Round(digits);
    if (result && debitTotal != creditTotal) {
        m_checkErrorText = QStringLiteral("记账凭证借贷金额不平衡，不能保存。");
        backToNoted();
        return false;
    }
    if (debitTotal.IsZero() && creditTotal.IsZero() && !firstLineAmount) {
        m_checkErrorText = QStringLiteral("必须输入凭证借贷金额。");
        if (lines > 0)
            line.SetRecNo(1);
        return false;
    }
    if (!result)
        return false;
    if (posted && e.FieldByName(QStringLiteral("ApproveTag")).AsBoolean()) {
        m_checkErrorText.clear();
        return true;
    }
    const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
    QString refusal;
    // The row the last save read serves when it covers the date and lets
    // the voucher in (the save checks it again: the server inside a save in
    // one call, cdsEntryBeforeApplyUpdates otherwise); a refusal is only
    // given on a row read now.
    m_periodFromHeld = !docDate.IsNull() && HoldsPeriodRow(docDate.AsDateTime().Date()) && PeriodRowRefusal().isEmpty();
    if (!m_periodFromHeld) {
        if (docDate.IsNull() || !OpenPeriodRow(docDate.AsDateTime().Date()))
            refusal = QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。");
        else
            refusal = PeriodRowRefusal();
    }
    if (!refusal.isEmpty()) {
        m_checkErrorText = refusal;
        backToNoted();
        return false;
    }
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("PeriodID")).SetValue(cdsPublic.FieldByName(QStringLiteral("PeriodID")).Value());
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocDebit")), debitTotal);
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocCredit")), creditTotal);
    PostChanges(e);
    m_checkErrorText.clear();
    return true;
}

void TFinVoucherDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    if (e.Active() && e.RecordCount() > 1)
        throw platform::Error(QStringLiteral("系统凭证重复错误。"));
    if (!HasRow(e))
        return;
    const bool posted = e.FieldByName(QStringLiteral("DueTag")).AsBoolean();
    // Separate calls: the period row Validate took from the last save is
    // read again, so that a period locked or closed since still refuses.
    if (std::exchange(m_periodFromHeld, false) && !m_oneCall) {
        const Field& docDate = e.FieldByName(QStringLiteral("DocDate"));
        if (docDate.IsNull() || !OpenPeriodRow(docDate.AsDateTime().Date()))
            throw platform::Error(QStringLiteral("记账凭证记账日期所在期间不存在，不能保存。"));
        if (const QString refusal = PeriodRowRefusal(); !refusal.isEmpty())
            throw platform::Error(refusal);
        const Variant period = cdsPublic.FieldByName(QStringLiteral("PeriodID")).Value();
        if (e.FieldByName(QStringLiteral("PeriodID")).Value() != period) {
            if (e.State() == platform::dsBrowse)
                e.Edit();
            e.FieldByName(QStringLiteral("PeriodID")).SetValue(period);
            e.Post();
        }
    }
    // The sequence number of a first save: the largest of the scope plus 1
    // (the server's hook takes it again under the voucher lock); a save in
    // one call asks the server for it (AddReloadReads).
    if (e.FieldByName(QStringLiteral("DocIndex")).AsInteger() == 0 && !m_oneCall) {
        const VoucherIndex::Scope scope{FinanceOption(VoucherIndex::PeriodOption),
                                        e.FieldByName(QStringLiteral("PeriodID")).AsInteger()};
        const int index = VoucherIndex::Next(QXDllExport::QueryFieldMaxValue(
            QStringLiteral("T0210100"), QStringLiteral("DocIndex"), scope.Where(), QStringLiteral("I")));
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("DocIndex")).SetAsInteger(index);
        e.Post();
    }
    // The word's text and the display number (word-number) the lists and
    // books show and sort by; the server's after-hook writes the same.
    {
        QString word = e.FieldByName(QStringLiteral("NumDesc")).AsString().trimmed();
        if (cdsNumCa.Active() && cdsNumCa.Locate(QStringLiteral("NumCa"), e.FieldByName(QStringLiteral("NumCa")).Value()))
            word = cdsNumCa.FieldByName(QStringLiteral("NumDesc")).AsString().trimmed();
        const QString sNum = VoucherNumberText::Of(word, e.FieldByName(QStringLiteral("DocNum")).AsString());
        Field& numDesc = e.FieldByName(QStringLiteral("NumDesc"));
        Field& docSNum = e.FieldByName(QStringLiteral("DocSNum"));
        if (numDesc.AsString() != word || docSNum.AsString() != sNum) {
            if (e.State() == platform::dsBrowse)
                e.Edit();
            if (word.isEmpty())
                numDesc.Clear();
            else
                numDesc.SetAsString(word);
            if (sNum.isEmpty())
                docSNum.Clear();
            else
                docSNum.SetAsString(sNum);
            e.Post();
        }
    }
    ClientDataSet& line = cdsItem;
    const int current = line.Active() && !line.IsEmpty() ? line.RecNo() : 0;
    const int lines = line.Active() ? line.RecordCount() : 0;
    if (!posted && lines > 0) {
        // Each line carries the nearest explanation at or above it and the
        // account and description of the line it offsets.
        QHash<int, std::pair<Variant, Variant>> byDocIt;
        for (int row = 1; row <= lines; ++row) {
            line.SetRecNo(row);
            byDocIt.insert(line.FieldByName(QStringLiteral("DocIt")).AsInteger(),
                           {line.FieldByName(QStringLiteral("ItAcctID")).Value(), line.FieldByName(QStringLiteral("ItDesc")).Value()});
        }
        QString carried;
        for (int row = 1; row <= lines; ++row) {
            line.SetRecNo(row);
            const QString own = line.FieldByName(QStringLiteral("ItExplanation")).AsString();
            if (!own.isEmpty())
                carried = own;
            line.Edit();
            Field& ex = line.FieldByName(QStringLiteral("ItExExplanation"));
            if (ex.AsString() != carried)
                ex.SetAsString(carried);
            const int offsets = line.FieldByName(QStringLiteral("OffsettingDocIt")).AsInteger();
            const auto it = offsets != 0 ? byDocIt.constFind(offsets) : byDocIt.constEnd();
            if (it != byDocIt.constEnd()) {
                Field& acct = line.FieldByName(QStringLiteral("OffsettingAcctID"));
                Field& desc = line.FieldByName(QStringLiteral("OffsettingItDesc"));
                if (acct.Value() != it->first)
                    acct.SetValue(it->first);
                if (desc.Value() != it->second)
                    desc.SetValue(it->second);
            }
            PostChanges(line);
        }
        line.SetRecNo(current);
    }
    // The cash-flow working sets follow the lines being saved.
    if (!posted)
        BuildCashFlowSummary();
    // The payment details belong to the voucher; a row whose line is gone
    // goes with it.
    ClientDataSet& pay = cdsItemPayInfo;
    if (!pay.Active() || pay.IsEmpty())
        return;
    QList<Variant> payIDs;
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        const Variant id = line.FieldByName(QStringLiteral("PayID")).Value();
        if (!id.IsEmpty())
            payIDs << id;
    }
    if (current > 0)
        line.SetRecNo(current);
    const Variant docEntry = e.FieldByName(QStringLiteral("DocEntry")).Value();
    for (int row = pay.RecordCount(); row >= 1; --row) {
        pay.SetRecNo(row);
        if (!payIDs.contains(pay.FieldByName(QStringLiteral("PayID")).Value())) {
            pay.Delete();
        } else if (pay.FieldByName(QStringLiteral("KeepAccounts")).Value() != docEntry) {
            pay.Edit();
            pay.FieldByName(QStringLiteral("KeepAccounts")).SetValue(docEntry);
            pay.Post();
        }
    }
    // A save in one call sends them with the voucher (AddReloadReads).
    if (!m_oneCall)
        QXDllExport::ApplyUpdatesChecked(pay);
}
