// TDocEntryDM: the line summary (the "汇总" page and the "Sum" packet of a
// printed document) and the copy of a source document's line into the
// current line.
//
// The summary runs the documents' one summary engine
// (EntryLineTools::SummarizeLines) over the counted lines with the layout
// file the column set-up writes beside the line layout (.itx); the frame
// (wait cursor, FReady, FLineEvents, FLoading, controls, the current line)
// is restored also when it fails.
//
// The copy computes exactly (platform::Decimal): the price of a partly
// processed source line is its total over its quantity, taken back before
// its discount; a source in another currency is converted at the line rate
// over the document rate to 6 decimals.

#include "documents/entry/DocEntryDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "documents/entry/EntryFormBase.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/DocSetupForm.h"
#include "controls/forms/QXFrameSettings.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

namespace {

using namespace DocArithmetic;

bool HasBoth(const ClientDataSet& line, const ClientDataSet& source, const char* name)
{
    return line.FindField(QLatin1String(name)) && source.FindField(QLatin1String(name));
}

using EntryData::CopyIf;

// Stores a price rounded to 6 decimals; 0 is written as empty.
void SetPrice(ClientDataSet& line, const char* name, const Decimal& value)
{
    if (Field* f = line.FindField(QLatin1String(name)))
        PartLineRules::StoreOrNull(*f, value.Round(6));
}

} // namespace

// ------------------------------------------------------------------ line summary

void TDocEntryDM::BuildLineSummary()
{
    const QXDllExport::WaitScope wait;
    const QScopedValueRollback<bool> ready(m_ready, false);
    const QScopedValueRollback<bool> events(m_lineEvents, false);
    const QScopedValueRollback<bool> loading(m_loading, true);
    const int lineRow = cdsItem.Active() ? cdsItem.RecNo() : -1;
    for (ClientDataSet* ds : std::as_const(m_registered))
        ds->DisableControls();
    cdsSum.DisableControls();
    const auto finish = [this, lineRow] {
        if (cdsItem.Active() && lineRow > 0 && lineRow <= cdsItem.RecordCount())
            cdsItem.SetRecNo(lineRow);
        if (m_host) {
            try {
                m_host->RefreshShellActions();
            } catch (const std::exception&) {
                // The summary's own failure is the one to report.
            }
        }
        if (cdsSum.ControlsDisabled())
            cdsSum.EnableControls();
        for (ClientDataSet* ds : std::as_const(m_registered)) {
            if (ds->ControlsDisabled())
                ds->EnableControls();
        }
    };
    try {
        // The layout file beside the line layout of the form's line view;
        // without a form that of line view 0.
        QString path = m_host ? m_host->SummaryLayoutPath() : QString();
        if (!m_host) {
            const QString layout =
                TEntryFormBase::ColumnLayoutPath(QXFrame::GetInstallPath(), QXDllExport::SysValues.Language, m_objType, 0);
            path = layout.isEmpty() ? QString() : TDocSetupForm::SetupFileName(layout);
        }
        EntryLineTools::SummarizeLines(cdsItem, cdsSum, cdsSumFormat, path, m_lineCount, QStringLiteral("DocEntry"),
                                     m_host ? m_host->SummaryView() : nullptr);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ------------------------------------------------------------------ source-line copy

void TDocEntryDM::CopySourceLine(ClientDataSet& source, bool useDocumentRate)
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    if (!line.Active() || !source.Active() || source.IsEmpty())
        return;
    EnsureEdit(line);
    // The item, its units and the open quantity as the line's quantities.
    for (const char* name : {"PartCode", "ItDesc", "UMCode", "UMName", "PackUMRate", "PackUM", "PackUMName"})
        CopyIf(line, source, name);
    const Decimal open = Value(source, "OpenQty");
    for (const char* name : {"WaitQty", "Qty", "OpenQty"}) {
        if (Field* f = line.FindField(QLatin1String(name)))
            PartLineRules::Store(*f, open);
    }
    // The pack quantity from the quantity and the pack rate.
    if (Field* pack = line.FindField(QStringLiteral("PackQty"))) {
        const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
        const int qd = digits && !digits->IsNull() ? digits->AsInteger() : SessionDigits().quantities;
        PartLineRules::Store(*pack, PartLineRules::SafeQuotient(Value(line, "Qty"), Value(line, "PackUMRate"), qd));
    }
    // Prices, from a source line that has one.
    if (HasBoth(line, source, "FixPrice") && !Value(source, "FixPrice").IsZero()) {
        // Currency.
        if (source.FindField(QStringLiteral("ItCur"))) {
            for (const char* name : {"ItCur", "FormatStr", "DeciDigit", "ExchRate", "TaxPrice"})
                CopyIf(line, source, name);
        } else {
            const QXFrame::TSysValues& sys = QXDllExport::SysValues;
            for (const auto& [name, value] : {std::pair{"ItCur", Variant(sys.SysCur)}, std::pair{"FormatStr", Variant(sys.CurFormat)},
                                              std::pair{"DeciDigit", Variant(sys.CurDigit)},
                                              std::pair{"ExchRate", Variant(sys.CurRates)}}) {
                if (Field* f = line.FindField(QLatin1String(name)))
                    f->SetValue(value);
            }
        }
        // A processed source line: its amount over its quantity, taken
        // back before the discount (a discount of 100 % keeps the source's
        // list price, which no net price can give back).
        const Decimal srcQty = Value(source, "Qty");
        const Decimal srcTotal = Value(source, "ItTotal");
        const Decimal srcFix = Value(source, "FixPrice");
        const Decimal srcPrice = Value(source, "Price");
        const Decimal disc = Value(source, "DiscPrcnt");
        Decimal price = srcPrice;
        Decimal fix = srcFix;
        if (source.FindField(QStringLiteral("ItTotal")) && source.FindField(QStringLiteral("Qty")) && !srcTotal.IsZero() &&
            !srcQty.IsZero()) {
            const Decimal total = source.FindField(QStringLiteral("ItTotalFC")) ? Value(source, "ItTotalFC") : srcTotal;
            price = Decimal::Divide(total, srcQty, 6);
            const Decimal keep = Hundred() - disc;
            if (srcFix == srcPrice)
                fix = price;
            else if (!keep.IsZero())
                fix = Decimal::Divide(price * Hundred(), keep, 6);
        }
        SetPrice(line, "Price", price);
        SetPrice(line, "FixPrice", fix);
        // The discount, the other prices and the tax code.
        CopyIf(line, source, "DiscPrcnt");
        for (const char* name : {"InfPrice", "FeePrice", "BaseItPrice"})
            CopyIf(line, source, name);
        CopyIf(line, source, "TaxID");
        CopyIf(line, source, "TaxPrcnt");
        // A rate of 0 counts as 1.
        if (Field* rate = line.FindField(QStringLiteral("ExchRate")); rate && Value(line, "ExchRate").IsZero())
            rate->SetAsInteger(1);
        // Into the document's currency.
        const Decimal docRate = RateOf(h, "DocRate");
        if (Text(line, "ItCur") != Text(h, "DocCur")) {
            const Decimal exch = Value(line, "ExchRate");
            const auto convert = [&](const char* name) {
                if (line.FindField(QLatin1String(name)))
                    SetPrice(line, name, Decimal::Divide(Value(line, name) * exch, docRate, 6));
            };
            convert("FixPrice");
            convert("Price");
            convert("BaseItPrice");
            if (line.FindField(QStringLiteral("TaxPrice")))
                SetPrice(line, "TaxPrice",
                         Decimal::Divide((Value(line, "TaxPrcnt") + Hundred()) * Value(line, "Price"), Hundred(), 6));
            for (const auto& [to, from] : {std::pair{"ItCur", "DocCur"}, std::pair{"FormatStr", "FormatStr"},
                                           std::pair{"DeciDigit", "DeciDigit"}}) {
                Field* f = line.FindField(QLatin1String(to));
                const Field* value = h.FindField(QLatin1String(from));
                if (f && value)
                    f->SetValue(value->Value());
            }
            Set(line, "ExchRate", docRate);
        } else if (useDocumentRate && line.FindField(QStringLiteral("ExchRate"))) {
            Set(line, "ExchRate", docRate);
        }
    }
    // Batch and serial data.
    if (HasBoth(line, source, "SerialBegin")) {
        for (const char* name : {"SerialNum", "SerialBegin", "SerialEnd", "BatchNo", "BatchBegin", "BatchEnd", "BatchDays"})
            CopyIf(line, source, name);
    }
    // The base reference; an order's line is the order reference too.
    if (line.FindField(QStringLiteral("BaseType")) && source.FindField(QStringLiteral("ObjType"))) {
        line.FieldByName(QStringLiteral("BaseType")).SetValue(source.FieldByName(QStringLiteral("ObjType")).Value());
        if (Field* f = line.FindField(QStringLiteral("BaseRef")))
            f->SetAsString(Text(source, "DocNum") + u'-' + Text(source, "ItNum"));
        if (Field* f = line.FindField(QStringLiteral("BaseEntry")); f && source.FindField(QStringLiteral("DocEntry")))
            f->SetValue(source.FieldByName(QStringLiteral("DocEntry")).Value());
        if (Field* f = line.FindField(QStringLiteral("BaseIt")); f && source.FindField(QStringLiteral("DocIt")))
            f->SetValue(source.FieldByName(QStringLiteral("DocIt")).Value());
        if (line.FindField(QStringLiteral("OrdEntry"))) {
            const int baseType = line.FieldByName(QStringLiteral("BaseType")).AsInteger();
            if (baseType == 8101 || baseType == 3301) {
                for (const auto& [to, from] : {std::pair{"OrdEntry", "BaseEntry"}, std::pair{"OrdIt", "BaseIt"},
                                               std::pair{"OrdRef", "BaseRef"}}) {
                    Field* f = line.FindField(QLatin1String(to));
                    const Field* value = line.FindField(QLatin1String(from));
                    if (f && value)
                        f->SetValue(value->Value());
                }
                if (Field* f = line.FindField(QStringLiteral("OrdDate")); f && source.FindField(QStringLiteral("DocDate")))
                    f->SetValue(source.FieldByName(QStringLiteral("DocDate")).Value());
            } else if (source.FindField(QStringLiteral("OrdEntry"))) {
                for (const char* name : {"OrdEntry", "OrdIt", "OrdRef", "OrdDate"})
                    CopyIf(line, source, name);
            }
        }
    }
    // The property values.
    if (HasBoth(line, source, "DefProp0")) {
        for (int i = 0; i < 10; ++i)
            CopyIf(line, source, PartLineRules::PropField(i).toLatin1().constData());
    }
    // Factors only of an untouched source line.
    if (HasBoth(line, source, "Factor0") && Value(source, "Qty") == Value(source, "OpenQty")) {
        for (int i = 0; i < 10; ++i)
            CopyIf(line, source, QByteArray("Factor" + QByteArray::number(i)).constData());
    }
    // The plant and warehouse when the source names both.
    if (HasBoth(line, source, "WHCode") && HasBoth(line, source, "FTCode")) {
        CopyIf(line, source, "FTCode");
        CopyIf(line, source, "WHCode");
        CopyIf(line, source, "WHName");
    }
}
