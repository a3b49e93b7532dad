// TDocPosting::SaveVoucher: numbers the voucher, completes its lines
// (voucher id, explanations filled down, foreign amounts by side, opposite
// lines), applies the voucher and the document, links the payment record
// and marks the document's rows and the documents it settles.
//
// Everything runs in one server transaction (nested in the posting's and
// the caller's): the voucher DocIndex is taken under the voucher lock row
// after the id and number, and any failure rolls the whole save back and
// puts the document's datasets back as they were before it, so a later
// posting gets the same id and number again.

#include "client/docvouchers/DocPostingDM.h"

#include "client/docvouchers/PostingHandles.h"

#include "client/ShellText.h"
#include "client/docvouchers/PostingValues.h"
#include "platform/core/Errors.h"
#include "platform/data/RowReader.h"
#include "platform/remote/DocumentSave.h"
#include "platform/remote/ServerConnection.h"
#include "ledger/rules/LockRows.h"
#include "ledger/rules/VoucherIndex.h"
#include "ledger/rules/VoucherNumberText.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using namespace PostingValues;

namespace {

// The server method that saves a posting's voucher.
constexpr char PostVoucherMethod[] = "PostVoucher";
// The mark the voucher's id is written over (PostVoucher) until it is known.
constexpr int PendingId = -1;

// Whether PostingValues::Exact takes the value without a check (it refuses
// only what is no finite number: a double's NaN or infinity, a text that is
// no number, a type without a number).
bool ExactAsItIs(const Variant& value)
{
    switch (value.Type()) {
    case platform::VariantType::Unassigned:
    case platform::VariantType::Null:
    case platform::VariantType::Boolean:
    case platform::VariantType::Integer:
    case platform::VariantType::Int64:
    case platform::VariantType::Currency: return true;
    default: return false;
    }
}

// A payment's posting may mark the documents it settles after the save
// (WriteBackLinks).
bool WritesBackLinks(int objType, const ClientDataSet* lines)
{
    return (objType == 2202 || objType == 2302) && lines;
}

bool IsPayBill(int objType)
{
    return (objType >= 2202 && objType <= 2204) || (objType >= 2302 && objType <= 2304);
}

// A new voucher's lines listed in their line order (DocIt) rather than in
// the order they were made (a cost line, its stock line, the next cost
// line …): the merge numbers like lines together, so the delta then holds
// long runs of rows that give the same fields, which the save writes as
// one multi-row INSERT a run on SQLite instead of one INSERT a line. The
// rows and their values are the same; a delta holding anything but new
// rows, or a row without a line number, stays as it is.
void InLineOrder(platform::DataPacket& delta)
{
    // The field list is read through a const reference: the packet shares
    // it with the dataset's store, and a write access would copy it (and
    // the copy is no longer the list the packet code knows already).
    const QList<platform::FieldDesc>& fields = delta.fields;
    qsizetype docItAt = -1;
    for (qsizetype i = 0; i < fields.size() && docItAt < 0; ++i)
        if (fields[i].name.compare(QLatin1String("DocIt"), Qt::CaseInsensitive) == 0)
            docItAt = i;
    std::vector<std::pair<qint64, std::size_t>> order;
    order.reserve(delta.rows.size());
    bool sorted = true;
    for (const platform::PacketRow& row : delta.rows) {
        if (row.state != platform::rsInserted || docItAt < 0 || docItAt >= row.Size() ||
            !row.Value(docItAt).IsOrdinal())
            return;
        const qint64 docIt = row.Value(docItAt).ToInt64();
        sorted = sorted && (order.empty() || order.back().first <= docIt);
        order.emplace_back(docIt, order.size());
    }
    if (sorted)
        return;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<platform::PacketRow> rows;
    rows.reserve(delta.rows.size());
    for (const auto& [docIt, at] : order)
        rows.push_back(std::move(delta.rows[at]));
    delta.rows = std::move(rows);
}

// A document dataset as it was before the save, put back after a failure.
struct Restorable {
    ClientDataSet* dataSet = nullptr;
    platform::DataSetSnapshot snapshot;
    int recNo = -1;

    explicit Restorable(ClientDataSet* d) : dataSet(d)
    {
        if (!dataSet || !dataSet->Active())
            return;
        dataSet->CheckBrowseMode();
        snapshot = dataSet->TakeSnapshot();
        recNo = dataSet->RecNo();
    }
    void Restore()
    {
        if (!dataSet || snapshot.IsEmpty())
            return;
        if (dataSet->State() == platform::dsEdit || dataSet->State() == platform::dsInsert)
            dataSet->Cancel();
        dataSet->RestoreSnapshot(snapshot);
        if (recNo > 0 && recNo <= dataSet->RecordCount())
            dataSet->SetRecNo(recNo);
    }
};

} // namespace

Variant TDocPosting::GetMaxFieldValue(const QString& table, const QString& field, const QString& condition)
{
    const Variant value = CallServer(QStringLiteral("GetFieldMaxValue"), {Variant(table), Variant(field), Variant(condition)});
    if (value.IsEmpty())
        return Variant(0);
    if (value.ToInt() == -1) {
        const QString error = LastServerError();
        throw platform::Error(error.isEmpty() ? QStringLiteral("读取 %1.%2 的最大值失败。").arg(table, field) : error);
    }
    return value;
}

bool TDocPosting::FindOffsetLine(int acctID, const QString& side)
{
    const bool debit = side == u"D";
    const Field& acct = cdsVIt.FieldByName(S("ItAcctID"));
    const Field* debitField = cdsVIt.FindField(S("ItDebit"));
    for (cdsVIt.First(); !cdsVIt.Eof(); cdsVIt.Next()) {
        if (acct.AsInteger() != acctID)
            continue;
        const bool isDebit = !Exact(debitField).IsZero();
        if (isDebit == debit)
            return true;
    }
    return false;
}

void TDocPosting::ApplyOrRaise(ClientDataSet& dataSet)
{
    dataSet.CheckBrowseMode();
    if (dataSet.ChangeCount() == 0)
        return;
    QString rowError;
    auto saved = dataSet.OnReconcileError;
    dataSet.OnReconcileError = [&rowError](ClientDataSet&, const platform::ReconcileError& error, platform::UpdateKind,
                                           platform::ReconcileAction& action) {
        if (rowError.isEmpty())
            rowError = error.message;
        action = platform::raSkip;
    };
    int failed = 0;
    try {
        ++m_serverCalls;
        failed = dataSet.ApplyUpdates(-1);
    } catch (...) {
        dataSet.OnReconcileError = saved;
        throw;
    }
    dataSet.OnReconcileError = saved;
    if (failed == 0)
        return;
    QString message = LastServerError();
    if (message.isEmpty())
        message = rowError;
    if (message.isEmpty())
        message = QStringLiteral("保存记账凭证失败：有 %1 行数据没有写入服务器。").arg(failed);
    throw platform::Error(message);
}

bool TDocPosting::SaveVoucher()
{
    // 1. Nothing to store: fewer than two lines or no debit total.
    cdsV.CheckBrowseMode();
    cdsVIt.CheckBrowseMode();
    using namespace PostingHandles;
    // The fields of the voucher, its lines and the document, looked up
    // once per layout (a missing one fails as FieldByName fails).
    auto& v = m_handles->header.Of(cdsV);
    auto& it = m_handles->line.Of(cdsVIt);
    if (Exact(v.Find(HDocDebit)).IsZero() || cdsVIt.RecordCount() < 2) {
        cdsV.Edit();
        CheckPostingPeriod();
        cdsV.Post();
        return false;
    }
    ClientDataSet& head = *HeadData;
    auto& headFields = m_handles->Source(head);
    const Field* docNumField = headFields.Find(SDocNum);
    const QString docNum = (docNumField ? docNumField->Value() : Variant()).ToString();

    // Every stored voucher balances: the totals are the line sums.
    platform::Decimal debit, credit;
    const Field* debitField = it.Find(LItDebit);
    const Field* creditField = it.Find(LItCredit);
    const std::array<const Field*, 4> checked{it.Find(LItTotalFC), it.Find(LBaseAmount), it.Find(LQty),
                                              it.Find(LPrice)};
    // A field's value in a row of the reader (null for a missing field).
    const auto valueIn = [](const platform::RowReader::Row& r, const Field* field) {
        return field ? r.Value(field->Index()) : Variant::Null();
    };
    // Each line's debit and credit, read once: the lines do not change
    // until the line pass (4.), which takes them from here.
    std::vector<platform::Decimal> lineDebit, lineCredit;
    {
        const platform::RowReader reader(cdsVIt);
        lineDebit.reserve(std::size_t(reader.RowCount()));
        lineCredit.reserve(std::size_t(reader.RowCount()));
        for (int row = 0; row < reader.RowCount(); ++row) {
            const platform::RowReader::Row r = reader.At(row);
            lineDebit.push_back(Exact(debitField, valueIn(r, debitField)));
            lineCredit.push_back(Exact(creditField, valueIn(r, creditField)));
            debit += lineDebit.back();
            credit += lineCredit.back();
            // Refuses a value that is no finite number; a null, an integer
            // or a currency is one.
            for (const Field* amount : checked)
                if (const Variant value = valueIn(r, amount); !ExactAsItIs(value))
                    Exact(amount, value);
        }
    }
    debit = debit.Round(6);
    credit = credit.Round(6);
    if (debit != credit)
        throw platform::Error(QStringLiteral("单据 '%1' 生成的记账凭证借贷不平衡（借方 %2，贷方 %3），记账失败！")
                                  .arg(docNum, debit.ToString(), credit.ToString()));

    Restorable headState(&head);
    Restorable linesState(LinesData);
    // The writes go into the posting's transaction level; a save called
    // outside RunPosting opens its own.
    const bool ownLevel = !m_bracketOpen;
    if (ownLevel)
        CallServer(QStringLiteral("BeginTrans"));
    bool committed = false;
    try {
        // 2. The header's word and totals. The id, the number, the period,
        // the index and the display number are the server's (PostVoucher):
        // it writes the voucher's id into the voucher's rows, the
        // document's JrnlID and the payment record's KeepAccounts.
        const Variant numCa = v[HNumCa].Value();
        const QString word = VoucherWord(numCa.ToInt());
        cdsV.Edit();
        v[HNumDesc].SetValue(word.isEmpty() ? Variant::Null() : Variant(word));
        Store(v[HDocDebit], debit);
        Store(v[HDocCredit], credit);
        cdsV.Post();

        // 3. The document's voucher link: a mark the server replaces by
        // the id, so that the header's row goes with its change.
        head.Edit();
        headFields[SJrnlID].SetValue(Variant(PendingId));
        head.Post();

        // 4. Line pass. A line with an opposite account pairs with the
        // first line of that account on the other side (FindOffsetLine's
        // walk): the first line of each account and side is noted once,
        // as the pass changes neither accounts, amounts, DocIt nor ItDesc.
        // The lines are read from their rows and written in one pass
        // (SetFieldsInRows: the same checks as an edit and post of each
        // line, all lines checked before any is written). Each line is
        // given only the values it takes: a line without a pair keeps its
        // pair fields, a side its other side's amount. The values are read
        // from fields of the lines; where each written field has the type
        // and size of the field it is read from they are stored as they
        // are, else converted.
        const Field& acctField = it[LItAcctID];
        const Field& offsetAcct = it[LOffsettingAcctID];
        const Field& lineExplanation = it[LItExplanation];
        Field& lineExExplanation = it[LItExExplanation];
        const Field& lineTotalFC = it[LItTotalFC];
        const int docItAt = it[LDocIt].Index();
        const int itDescAt = it[LItDesc].Index();
        Field& offsetDocIt = it[LOffsettingDocIt];
        Field& offsetItDesc = it[LOffsettingItDesc];
        Field& debitFC = it[LItDebitFC];
        Field& creditFC = it[LItCreditFC];
        const auto sideKey = [](int acct, bool onDebit) { return std::int64_t(acct) * 2 + (onDebit ? 1 : 0); };
        int largestDebit = -1, largestCredit = -1;
        {
            const platform::RowReader reader(cdsVIt);
            std::unordered_map<std::int64_t, int> firstOfSide;
            std::vector<unsigned char> onDebit(std::size_t(reader.RowCount()));
            for (int row = 0; row < reader.RowCount(); ++row) {
                const platform::RowReader::Row r = reader.At(row);
                onDebit[std::size_t(row)] = !lineDebit[std::size_t(row)].IsZero();
                firstOfSide.try_emplace(sideKey(r.Value(acctField.Index()).ToInt(), onDebit[std::size_t(row)] != 0), row);
            }
            QString carried;
            platform::Decimal maxDebit, maxCredit;
            const auto sameColumn = [](const Field& to, const Field& from) {
                return to.DataType() == from.DataType() && to.Size() == from.Size();
            };
            const Field& docItField = it[LDocIt];
            const Field& itDescField = it[LItDesc];
            const bool asStored = sameColumn(offsetDocIt, docItField) && sameColumn(offsetItDesc, itDescField) &&
                                  sameColumn(lineExExplanation, lineExplanation) &&
                                  sameColumn(debitFC, lineTotalFC) && sameColumn(creditFC, lineTotalFC);
            // In the order of fields below.
            enum { PairDocIt, PairDesc, ExExplanation, DebitFC, CreditFC };
            cdsVIt.SetFieldsInRows(
                {&offsetDocIt, &offsetItDesc, &lineExExplanation, &debitFC, &creditFC},
                [&](int row, QList<Variant>& values) {
                    const platform::RowReader::Row r = reader.At(row);
                    const bool isDebit = onDebit[std::size_t(row)] != 0;
                    const int offset = r.Value(offsetAcct.Index()).ToInt();
                    if (offset >= 1) {
                        const auto pair = firstOfSide.find(sideKey(offset, !isDebit));
                        if (pair != firstOfSide.end()) {
                            const platform::RowReader::Row other = reader.At(pair->second);
                            values[PairDocIt] = other.Value(docItAt);
                            values[PairDesc] = other.Value(itDescAt);
                        }
                    }
                    // An explanation equal to the one carried is not copied again.
                    const QStringView explanation = r.Text(lineExplanation.Index());
                    if (!explanation.isEmpty() && explanation != carried)
                        carried = explanation.toString();
                    values[ExExplanation] = Variant(carried);
                    // The side's foreign amount, and the largest line of the
                    // side (the first of equal ones; a line without amount
                    // never).
                    values[isDebit ? DebitFC : CreditFC] = r.Value(lineTotalFC.Index());
                    const platform::Decimal& amount = (isDebit ? lineDebit : lineCredit)[std::size_t(row)];
                    const platform::Decimal size = amount.Sign() < 0 ? -amount : amount;
                    platform::Decimal& largest = isDebit ? maxDebit : maxCredit;
                    if (size > largest) {
                        largest = size;
                        (isDebit ? largestDebit : largestCredit) = row;
                    }
                    return true;
                },
                asStored ? ClientDataSet::RowFill::GivenConverted : ClientDataSet::RowFill::Given);
        }

        // 5. The largest lines of the two sides pair up where they have no pair yet.
        if (largestDebit >= 0 && largestCredit >= 0) {
            Field& offsetAcctID = it[LOffsettingAcctID];
            const auto values = [&](int row) {
                cdsVIt.SetRecNo(row + 1);
                return std::array<Variant, 3>{cdsVIt.Fields(docItAt).Value(), acctField.Value(),
                                              cdsVIt.Fields(itDescAt).Value()};
            };
            const auto pair = [&](int row, const std::array<Variant, 3>& other) {
                cdsVIt.SetRecNo(row + 1);
                if (offsetDocIt.AsInteger() != 0)
                    return;
                cdsVIt.Edit();
                offsetDocIt.SetValue(other[0]);
                offsetAcctID.SetValue(other[1]);
                offsetItDesc.SetValue(other[2]);
                cdsVIt.Post();
            };
            const std::array<Variant, 3> creditValues = values(largestCredit);
            pair(largestDebit, creditValues);
            const std::array<Variant, 3> debitValues = values(largestDebit);
            pair(largestCredit, debitValues);
        }

        // 6. The payment record keeps the voucher id; nothing without one.
        const int objType = headFields[SObjType].AsInteger();
        bool payInfo = false;
        if (IsPayBill(objType)) {
            cdsPayInfo.Close();
            cdsPayInfo.SetCommandText(QStringLiteral("WHERE PayID = %1")
                                          .arg(ShellText::Quoted(headFields[SPayID].AsString())));
            ++m_serverCalls;
            cdsPayInfo.Open();
            if (!cdsPayInfo.IsEmpty()) {
                cdsPayInfo.First();
                cdsPayInfo.Edit();
                cdsPayInfo.FieldByName(S("KeepAccounts")).SetValue(Variant(PendingId));
                cdsPayInfo.Post();
                payInfo = true;
            }
        }

        // 7. Voucher, lines, details, the document, its lines and the
        // payment record in one call.
        const VoucherIndex::Scope scope{FinanceOption(VoucherIndex::PeriodOption),
                                        v[HPeriodID].AsInteger()};
        namespace DocumentSave = platform::remote::DocumentSave;
        DocumentSave::Request request;
        request.objType = 2101;
        request.takeId = true;
        request.numbering = DocumentSave::Numbering::NextFree;
        request.numCa = numCa.ToInt();
        request.docDate = v[HDocDate].AsDateTime();
        // The voucher's date and period are the server's: the document
        // date's period when it is not closed, else today's.
        request.fallbackDate = Var(S("DATE")).ToDateTime().DateOnly();
        request.sequenceField = QStringLiteral("DocIndex");
        request.sequenceTable = QStringLiteral("T0210100");
        request.sequenceByPeriod = scope.perPeriod;
        request.sequenceCondition = scope.perPeriod ? QString() : scope.Where();
        // The document's receivable, payable and stock records take the
        // voucher's id (8.).
        request.linkTables = {QStringLiteral("T0101051"), QStringLiteral("T0101052"), QStringLiteral("T0101058")};
        request.linkObjType = objType;
        request.linkDocEntry = headFields[SDocEntry].AsLargeInt();
        // The level ends with this call unless a payment's back-links (9.)
        // follow it: those are the posting's last writes then, and the
        // CommitTrans after them commits.
        request.endsTransaction = !WritesBackLinks(objType, LinesData);
        // keyField: the field of each row the voucher's id goes into.
        const auto add = [&request, this](ClientDataSet& dataSet, bool header, const QString& keyField) {
            dataSet.CheckBrowseMode();
            if (!dataSet.Active() || dataSet.ChangeCount() == 0)
                return false;
            const bool keyed = !keyField.isEmpty() && dataSet.FindField(keyField);
            auto delta = std::make_shared<platform::DataPacket>(dataSet.Delta());
            if (&dataSet == &cdsVIt)
                InLineOrder(*delta);
            request.deltas.append(DocumentSave::Request::Delta(dataSet.ProviderName(), {}, header, keyed,
                                                               keyed ? keyField : QString(), std::move(delta)));
            return true;
        };
        const QString entryField = QStringLiteral("DocEntry");
        std::array<ClientDataSet*, 6> applied{};
        std::size_t sent = 0;
        for (auto [dataSet, header, keyField] :
             {std::tuple{&cdsV, true, entryField}, std::tuple{&cdsVIt, false, entryField},
              std::tuple{&cdsVDetail, false, entryField}, std::tuple{&head, false, QStringLiteral("JrnlID")},
              std::tuple{LinesData, false, QString()},
              std::tuple{payInfo ? &cdsPayInfo : nullptr, false, QStringLiteral("KeepAccounts")}}) {
            if (dataSet && add(*dataSet, header, keyField))
                applied[sent++] = dataSet;
        }
        DocumentSave::Answer answer;
        {
            std::optional<DocumentSave::HandedDeltas> handed;
            if (Connection().InProcess())
                handed.emplace(request);
            answer = DocumentSave::DecodeAnswer(
                CallServer(QLatin1String(PostVoucherMethod), DocumentSave::EncodeRequest(request)));
        }
        if (answer.outcome != DocumentSave::Outcome::Saved)
            throw platform::Error(answer.message.isEmpty() ? QStringLiteral("保存记账凭证失败。") : answer.message);
        committed = answer.committed;
        // The id and the number the save gave, as stored.
        const Variant entry(answer.docEntry);
        cdsV.Edit();
        v[HDocEntry].SetValue(entry);
        v[HDocNum].SetValue(Variant(answer.docNum));
        v[HDocSNum].SetValue(Variant(VoucherNumberText::Of(word, answer.docNum)));
        cdsV.Post();
        for (ClientDataSet* keyed : {&cdsVIt, &cdsVDetail})
            if (keyed->Active() && !keyed->IsEmpty())
                if (Field* field = keyed->FindField(entryField))
                    keyed->SetFieldInAllRows(*field, entry);
        head.Edit();
        headFields[SJrnlID].SetValue(entry);
        head.Post();
        if (payInfo) {
            cdsPayInfo.Edit();
            cdsPayInfo.FieldByName(S("KeepAccounts")).SetValue(entry);
            cdsPayInfo.Post();
        }
        cdsV.MergeChangeLog();
        for (std::size_t i = 0; i < sent; ++i)
            applied[i]->MergeChangeLog();

        // 9. The documents a payment settles.
        WriteBackLinks();
        if (ownLevel && !committed)
            CallServer(QStringLiteral("CommitTrans"));
    } catch (...) {
        // Once committed the voucher is stored: the datasets keep what
        // they were given of it.
        if (committed)
            throw;
        // RunPosting's level is rolled back by RunPosting (a roll-back
        // undoes the whole transaction).
        if (ownLevel) {
            try {
                CallServer(QStringLiteral("RollbackTrans"));
            } catch (const std::exception&) {
                // The failure that stopped the save is the one to report.
            }
        }
        headState.Restore();
        linesState.Restore();
        throw;
    }
    return committed;
}

QString TDocPosting::VoucherWord(int numCa)
{
    if (const auto known = m_voucherWords.constFind(numCa); known != m_voucherWords.constEnd())
        return *known;
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListNumCa"));
    cdsPublic.SetCommandText(QStringLiteral("WHERE ObjType = 2101 AND NumCa = %1").arg(numCa));
    ++m_serverCalls;
    cdsPublic.Open();
    if (cdsPublic.IsEmpty())
        throw platform::Error(QStringLiteral("没有定义序号为 %1 的凭证字，记账失败！").arg(numCa));
    const QString word = cdsPublic.FieldByName(S("NumDesc")).AsString().trimmed();
    m_voucherWords.insert(numCa, word);
    return word;
}

QString TDocPosting::BatchHead(const QString& writes)
{
    // The batch runs under the posted document's type and declares the
    // tables it writes besides the providers' own.
    return QStringLiteral("-- rights: %1\n-- writes: %2\n").arg(HeadData->FieldByName(S("ObjType")).AsInteger()).arg(writes);
}

void TDocPosting::WriteBackLinks()
{
    ClientDataSet& head = *HeadData;
    const QString v = QString::number(cdsV.FieldByName(S("DocEntry")).AsInteger());
    const int objType = head.FieldByName(S("ObjType")).AsInteger();
    cmExecSQL.clear();
    if (!WritesBackLinks(objType, LinesData))
        return;
    ClientDataSet& lines = *LinesData;
    const Field& trnsType = lines.FieldByName(S("TrnsObjType"));
    const Field& trnsEntry = lines.FieldByName(S("TrnsEntry"));
    const Field& baseEntry = lines.FieldByName(S("BaseEntry"));
    QStringList statements;
    QString lastKey;
    // The settled document keeps a voucher link it has of its own.
    const QString unlinked = QStringLiteral(" AND ISNULL(JrnlID,0) = 0");
    for (int row = 0; row < lines.RecordCount(); ++row) {
        const int type = lines.ValueAt(row, trnsType.Index()).ToInt();
        const QString trns = QString::number(lines.ValueAt(row, trnsEntry.Index()).ToInt64());
        const QString base = QString::number(lines.ValueAt(row, baseEntry.Index()).ToInt64());
        if (type == 3301 || type == 8101) {
            statements << QStringLiteral("UPDATE %1 SET JrnlID = %2 WHERE DocEntry = %3")
                                  .arg(type == 3301 ? QStringLiteral("T0330100") : QStringLiteral("T0810100"), v, trns) +
                              unlinked;
            continue;
        }
        const char* table = type == 3302   ? "T0330200"
                            : type == 3304 ? "T0330400"
                            : type == 8102 ? "T0810200"
                            : type == 8104 ? "T0810400"
                                           : nullptr;
        if (!table)
            continue;
        const QString key = QString::number(type) + u'-' + base;
        if (key == lastKey)
            continue;
        lastKey = key;
        statements << QStringLiteral("UPDATE %1 SET JrnlID = %2 WHERE DocEntry = %3").arg(QLatin1String(table), v, base) +
                          unlinked;
    }
    if (statements.isEmpty())
        return;
    cmExecSQL = statements.join(QStringLiteral("\r\n"));
    ExecuteBatch(BatchHead(QStringLiteral("T0330100, T0330200, T0330400, T0810100, T0810200, T0810400")) + cmExecSQL);
}
