/*
 * Shows an account balance table in a grid whose bands, columns and options come from a
 * TableTraits description, so SetTraits must come before BuildGrid. A load runs through LoadRows
 * and AfterLoadData, which rewrites the names of total, type and account rows in cdsData and
 * installs the display texts. DataLoaded then sets the option boxes from what the grid shows. The
 * option handlers switch bands and columns on or off and lay the grid out again, often taking a
 * column's or band's visibility as the current state. Painting asks CellStyle for colours and
 * underlines, and a focused account row can open its detailed ledger.
 */
#include "modules/bookbase/BalanceTableForm.h"

#include "client/IQXShell.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "client/QXListDataDM.h"
#include "ledger/BookBatch.h"
#include "modules/bookbase/BookLooks.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridBand;
using platform::ui::GridColumn;
using platform::ui::GridStyle;

namespace {

// CurrCode value that stands for no single currency; ForeignCurrency also falls back to it when
// there is no open condition record or no such field.
const QString kAllCurrencies = QStringLiteral("ALLCUR");
// U+3000 is the full-width space, as wide as one Chinese character, so each level of indent moves
// a name by a whole character.
const QChar kIndent(0x3000);
const QString kCodeJoin = QStringLiteral(" - ");

// The base-currency amount columns, shown in the system amount format.
const QStringList kBaseAmounts = {QStringLiteral("InitBalance"), QStringLiteral("InitDebit"),  QStringLiteral("InitCredit"),
                                  QStringLiteral("Debit"),       QStringLiteral("Credit"),     QStringLiteral("YearDebit"),
                                  QStringLiteral("YearCredit"),  QStringLiteral("Balance"),    QStringLiteral("BalanceDebit"),
                                  QStringLiteral("BalanceCredit")};

QString TextOf(const Variant& v)
{
    return v.IsEmpty() ? QString() : v.ToString();
}

// An empty value reads as 0, so a row with an empty AcctID falls into the same branch as the total
// row in the naming pass and in RowColour.
int IntOf(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// A field that is missing or null reads as false, so a condition record without the field behaves
// like one with the option off.
bool FlagOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

int NumberOf(const ClientDataSet& ds, const char* name)
{
    const Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QColor Olive()
{
    return QXCommon::ToQColor(QXCommon::RGB(128, 128, 0));
}

using bookbase::GLStartPeriod;
using bookbase::Guarded;
using bookbase::InnerAccountColour;

} // namespace

TBalanceTableForm::TBalanceTableForm(QWidget* parent) : TGLBookForm(parent)
{
    // Option clicks do nothing until the first (empty) load is through.
    Querying = true;
    btnShowIfBar->move(1, btnShowIfBar->y());
    btnHideIfBar->move(1, btnHideIfBar->y());
    cdsAcctType = CreateClientDataSet(QStringLiteral("cdsAcctType"));
    // The shell's account types, copied once; a shell without the list
    // leaves the copy closed and the type rows keep their numbers.
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& types = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Accttype"));
            if (types.Active())
                cdsAcctType->SetData(types.Data());
        } catch (const platform::Error&) {
        }
    }
}

// The style callback captures this, so it is cleared first, before the rest of the form is torn
// down.
TBalanceTableForm::~TBalanceTableForm()
{
    if (grdData)
        grdData->OnGetContentStyle = nullptr;
    // The result table goes with the form; a failure (no session any more)
    // is of no matter here.
    if (ConditionRecord() && !m_traits.dropResultText.isEmpty()) {
        try {
            Batches().Run(m_traits.dropResultText, {}, BookBatch::BatchRunner::Check::Ignore);
        } catch (const std::exception&) {
        }
    }
    delete Frame;
    Frame = nullptr;
}

// The provider of cdsData is replaced only when the traits name one; otherwise the one already set
// stays in use.
void TBalanceTableForm::SetTraits(const TableTraits& traits)
{
    m_traits = traits;
    setWindowTitle(traits.caption);
    SetObjType(traits.objType);
    if (!traits.provider.isEmpty())
        cdsData->SetProviderName(traits.provider);
}

// ---- the naming rules -------------------------------------------------------------

TBalanceTableForm::RowNames TBalanceTableForm::AccountNames(const QString& code, const QString& acctName,
                                                            const QString& fullName, int levels, const Naming& naming)
{
    RowNames names{acctName, fullName};
    if (naming.detailOnly) {
        names.acctName = fullName;
        if (!fullName.contains(code))
            names.fullName = code + kCodeJoin + fullName;
        return names;
    }
    // The short name decides whether the code is put in front, also where the full name is the
    // text used below.
    const bool nameHasCode = acctName.contains(code);
    // n is the depth counted from the start level, which itself has n = 1. With startLevel 2, a
    // level 2 account gives n = 1, a level 3 account gives 2, and a level 1 account gives 0 and
    // takes the aboveStart rule.
    const int n = levels + 1 - naming.startLevel;
    if (n < 1) {
        switch (naming.aboveStart) {
        case AboveStart::IndentOne:
            // With a begin account chosen, even IndentOne leaves the full name as it was loaded.
            if (!naming.beginAccountChosen)
                names.fullName = QString(kIndent) + (nameHasCode ? fullName : code + kCodeJoin + fullName);
            break;
        case AboveStart::Keep:
            break;
        case AboveStart::CodeUnlessInName:
            if (!nameHasCode)
                names.fullName = code + kCodeJoin + fullName;
            break;
        }
        return names;
    }
    // The first level shown carries the full name, since its parents may not be in the table;
    // deeper rows use the short name. For startLevel 1, code 100201, name "Cash" and level 2, the
    // result is two full-width spaces followed by "100201 - Cash".
    const QString base = n == 1 ? fullName : acctName;
    names.fullName = QString(n, kIndent) + (nameHasCode ? base : code + kCodeJoin + base);
    return names;
}

QString TBalanceTableForm::DirectionText(const QString& dc)
{
    return bookbase::DirectionText(dc);
}

// Builds a filter that keeps rows without an account code, which a level condition alone could
// drop. When balanceRowWhere is given, those rows must meet it as well. The outer brackets let the
// text be joined to other conditions with AND.
QString TBalanceTableForm::FixedRowWhere(const QString& levelWhere, const QString& balanceRowWhere)
{
    if (balanceRowWhere.isEmpty())
        return QStringLiteral("((") + levelWhere + QStringLiteral(") OR (AcctCode IS NULL))");
    return QStringLiteral("((") + levelWhere + QStringLiteral(") OR (AcctCode IS NULL AND ") + balanceRowWhere +
           QStringLiteral("))");
}

TBalanceTableForm::Naming TBalanceTableForm::NamingRules() const
{
    Naming n;
    n.startLevel = StartLevel;
    n.detailOnly = DetailOnly;
    n.beginAccountChosen = BeginAccountChosen;
    n.aboveStart = m_traits.aboveStart;
    return n;
}

// The start level is the larger of the condition's BeginLevels and the begin account's own level:
// BeginLevels 1 with a level 3 account gives 3. The values kept here feed NamingRules, so they
// have to be read before the rows are named.
void TBalanceTableForm::ReadStartLevel(const ClientDataSet& where, int beginAccountLevels)
{
    StartLevel = NumberOf(where, "BeginLevels");
    const int beginAcct = NumberOf(where, "BeginAcctID");
    if (beginAccountLevels > StartLevel)
        StartLevel = beginAccountLevels;
    DetailOnly = FlagOf(where, "OnlyIsNode");
    // An account counts as chosen from ID 1 upwards; a missing or null BeginAcctID reads as 0 and
    // so means none.
    BeginAccountChosen = beginAcct >= 1;
}

// ---- grid and options ---------------------------------------------------------------

void TBalanceTableForm::BuildGrid()
{
    grdData->BeginUpdate();
    grdData->SetShowBandHeaders(true);
    for (const BandDef& def : m_traits.bands) {
        GridBand* band = grdData->CreateBand(def.caption);
        band->SetFixed(def.fixedLeft);
        band->SetVisible(def.visible);
        m_bands.append(band);
        for (const ColumnDef& c : def.columns) {
            GridColumn* column = grdData->CreateColumn(c.field);
            column->setObjectName(QStringLiteral("grdData") + c.field);
            column->SetCaption(c.caption);
            column->SetWidth(c.width);
            column->SetVisible(c.visible);
            column->SetBand(band);
            // Later lookups go through this map by field name, so a second definition with the
            // same field would hide the first from Column and BandOf.
            m_columns.insert(c.field, column);
        }
    }
    for (const QString& field : m_traits.directionColumns)
        if (GridColumn* c = Column(field))
            c->SetAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    grdData->EndUpdate();
    // The grid calls back with a row and column and gets a shared style, or null for the default
    // look. The callback holds this, which is why the destructor clears it.
    grdData->OnGetContentStyle = [this](int row, const GridColumn* column) { return CellStyle(row, column); };

    // Without drillDown the button is never made, so btnShow stays null and UpdateState and
    // GridDoubleClick have to test for it.
    if (!m_traits.drillDown)
        return;
    // "明细账" sits with the navigation buttons at the right of the bar.
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    btnShow = new TQXSpeedButton(plCK);
    btnShow->setObjectName(QStringLiteral("btnShow"));
    btnShow->SetCaption(QStringLiteral("明细账"));
    btnShow->setToolTip(QStringLiteral("查阅明细账"));
    btnShow->setFixedSize(64, 24);
    btnShow->setEnabled(false);
    row->insertWidget(row->count() - 1, btnShow);
    connect(btnShow, &TQXSpeedButton::OnClick, this, [this] { Guarded([this] { ShowDetailedLedger(); }); });
}

// A field the traits did not define yields null, and callers use that to skip columns this table
// does not have.
GridColumn* TBalanceTableForm::Column(const QString& field) const
{
    return m_columns.value(field);
}

GridBand* TBalanceTableForm::BandOf(const QString& field) const
{
    const GridColumn* c = Column(field);
    return c ? c->Band() : nullptr;
}

platform::ui::CheckBox* TBalanceTableForm::AddUnboundOption(const QString& name, const QString& caption)
{
    auto* box = new platform::ui::CheckBox(caption, plCK);
    box->setObjectName(name);
    box->SetEditValue(Variant(false));
    auto* row = static_cast<QHBoxLayout*>(plCK->layout());
    // Before the stretch that keeps the buttons at the right.
    row->insertWidget(row->count() - 2, box);
    return box;
}

// The handler does nothing while a query is running; ApplyQtyBands compares the box with the
// trigger band, so calling it again in the same state changes nothing.
platform::ui::CheckBox* TBalanceTableForm::AddQtyOption(const QString& caption)
{
    ckShowQty = AddUnboundOption(QStringLiteral("ckShowQty"), caption);
    connect(ckShowQty, &QCheckBox::clicked, this, [this] {
        if (!Querying)
            ApplyQtyBands();
    });
    return ckShowQty;
}

platform::ui::CheckBox* TBalanceTableForm::AddFullNameOption()
{
    ckFullName = AddUnboundOption(QStringLiteral("ckFullName"), QStringLiteral("科目分级显示"));
    connect(ckFullName, &QCheckBox::clicked, this, [this] { ApplyFullName(); });
    return ckFullName;
}

platform::ui::CheckBox* TBalanceTableForm::AddYearOption()
{
    ckYearSum = AddUnboundOption(QStringLiteral("ckYearSum"), QStringLiteral("显示本年累计列"));
    connect(ckYearSum, &QCheckBox::clicked, this, [this] {
        if (!Querying)
            ApplyYearColumns();
    });
    return ckYearSum;
}

void TBalanceTableForm::RelayoutGrid()
{
    TQXCustomForm::Relayout(0);
    FitGridToRows();
}

// ---- loading --------------------------------------------------------------------------

void TBalanceTableForm::LoadRows(const QString& fixedWhere)
{
    FixedWhereText = fixedWhere;
    FixedOrderText = QStringLiteral("ORDER BY AcctType, LevelCode");
    LoadList();
    if (UpdateFCColumns(true)) {
        grdData->EndUpdate();
        RelayoutGrid();
    }
}

void TBalanceTableForm::AfterLoadData()
{
    TGLBookForm::AfterLoadData();
    ClientDataSet& ds = *cdsData;
    if (!ds.Active())
        return;
    // The naming pass writes into the loaded fields, so their read-only flags are lifted first.
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i).SetReadOnly(false);
    InstallDisplayTexts();
    Field* acctID = ds.FindField(QStringLiteral("AcctID"));
    Field* fullName = ds.FindField(QStringLiteral("FullName"));
    Field* acctName = ds.FindField(QStringLiteral("AcctName"));
    Field* acctCode = ds.FindField(QStringLiteral("AcctCode"));
    Field* acctDC = ds.FindField(QStringLiteral("AcctDC"));
    const Field* levels = ds.FindField(QStringLiteral("Levels"));
    // The naming pass needs all six fields. Without one of them the rows keep their loaded texts,
    // but AfterNamingPass still runs so that its own work is not lost.
    if (!acctID || !fullName || !acctName || !acctCode || !acctDC || !levels) {
        AfterNamingPass();
        return;
    }
    const Naming naming = NamingRules();

    // Rows the table does not show: the type rows, a total row alone.
    if (naming.dropTypeRows || naming.dropLoneTotal) {
        // AcctID tells the kinds of row apart: 0 is the total, a negative number is an account
        // type, a positive one is an account.
        ds.DisableControls();
        ds.First();
        while (!ds.Eof()) {
            // Delete leaves the cursor on the following row, so Next is called only when the row
            // is kept; doing both would skip a row.
            if (naming.dropTypeRows && acctID->AsInteger() < 0)
                ds.Delete();
            else
                ds.Next();
        }
        // This comes after the type rows are gone, so a total left alone by their removal is
        // dropped too. The AcctID test keeps a single account row.
        if (naming.dropLoneTotal && ds.RecordCount() == 1) {
            ds.First();
            if (acctID->AsInteger() == 0)
                ds.Delete();
        }
        ds.EnableControls();
    }

    struct TypeNames {
        QString desc;
        QString dc;
    };
    // Types are looked up by number. If the shell's copy is closed or lacks the type or
    // description field, the map stays empty and the type rows show numbers; a missing AcctTypeDC
    // only leaves the direction blank.
    QHash<int, TypeNames> types;
    if (cdsAcctType->Active()) {
        const Field* t = cdsAcctType->FindField(QStringLiteral("AcctType"));
        const Field* desc = cdsAcctType->FindField(QStringLiteral("AcctTypeDesc"));
        const Field* dc = cdsAcctType->FindField(QStringLiteral("AcctTypeDC"));
        if (t && desc)
            for (int row = 0; row < cdsAcctType->RecordCount(); ++row)
                types.insert(IntOf(cdsAcctType->ValueAt(row, t->Index())),
                             {TextOf(cdsAcctType->ValueAt(row, desc->Index())),
                              dc ? TextOf(cdsAcctType->ValueAt(row, dc->Index())).trimmed() : QString()});
    }

    if (!ds.IsEmpty()) {
        const int iAcct = acctID->Index();
        const int iLevels = levels->Index();
        // values: FullName, AcctName, AcctCode, AcctDC.
        ds.SetFieldsInRows({fullName, acctName, acctCode, acctDC}, [&](int row, QList<Variant>& values) {
            const int acct = IntOf(ds.ValueAt(row, iAcct));
            if (acct == 0) {
                values[0] = Variant(QStringLiteral("合计"));
                values[1] = Variant(QString());
                values[2] = Variant(QStringLiteral("合计"));
                // Returning true hands back the changed values; AcctDC of the total row is left as
                // loaded.
                return true;
            }
            // The type number is the negated ID: a row with AcctID -3 takes the description of
            // type 3, or shows "3" when the list has no such type.
            if (acct < 0) {
                // A type missing from the shell's list shows its number.
                const auto found = types.constFind(-acct);
                const QString number = QString::number(-acct);
                const QString desc = found != types.constEnd() ? found->desc : number;
                values[0] = Variant(desc);
                values[1] = Variant(desc);
                values[2] = Variant(number);
                values[3] = found != types.constEnd() ? Variant(found->dc) : Variant(QString());
                return true;
            }
            // The values arrive in the order of the field list above: index 2 is the code, 1 the
            // short name and 0 the full name. Code and direction of an account row are not
            // altered.
            const RowNames names = AccountNames(TextOf(values[2]), TextOf(values[1]), TextOf(values[0]),
                                                IntOf(ds.ValueAt(row, iLevels)), naming);
            values[0] = Variant(names.fullName);
            values[1] = Variant(names.acctName);
            return true;
        });
    }
    AfterNamingPass();
    // Goes back to the first row, then folds the rewritten names into the data so they do not
    // stand as pending edits.
    ds.First();
    ds.MergeChangeLog();
}

// Sets how fields are shown without changing the stored values. A field that the dataset lacks is
// skipped, so one set of traits can list columns that a given result does not return.
void TBalanceTableForm::InstallDisplayTexts()
{
    ClientDataSet& ds = *cdsData;
    for (const QString& name : m_traits.directionColumns)
        if (Field* f = ds.FindField(name))
            f->OnGetText = [](Field& self, QString& text, bool) { text = DirectionText(self.AsString().trimmed()); };
    const QString qtyFormat = QXDllExport::SysDecimal.QuantitiesFormat.isEmpty()
                                  ? bookbase::DefaultAmountFormat()
                                  : QXDllExport::SysDecimal.QuantitiesFormat;
    const bool withUnit = m_traits.quantityWithUnit;
    for (const QString& name : m_traits.quantityColumns)
        if (Field* f = ds.FindField(name))
            f->OnGetText = [this, &ds, qtyFormat, withUnit](Field& self, QString& text, bool) {
                // A null quantity becomes an empty text. The unit is added only if text is left
                // after formatting, so a blank cell does not show a unit on its own.
                text = self.IsNull() ? QString() : self.AsString();
                FormatNumberText(text, qtyFormat);
                if (withUnit && !text.isEmpty())
                    if (const Field* unit = ds.FindField(QStringLiteral("UMName")))
                        text += unit->AsString();
            };
    bookbase::ShowInRowFormat(*this, ds, m_traits.formatStrColumns);
    bookbase::ShowInMoneyFormat(ds, kBaseAmounts);
}

// Brings the option boxes in line with the columns the grid shows after the load. Signals are
// blocked meanwhile, as setting a box must not run the handler that would change those columns.
void TBalanceTableForm::DataLoaded()
{
    TGLBookForm::DataLoaded();
    if (ckFullName)
        if (GridColumn* full = Column(QStringLiteral("FullName"))) {
            const QSignalBlocker block(ckFullName);
            ckFullName->SetEditValue(Variant(full->Visible()));
        }
    if (ckYearSum)
        if (GridColumn* year = Column(QStringLiteral("YearDebit"))) {
            const QSignalBlocker block(ckYearSum);
            ckYearSum->SetEditValue(Variant(year->Visible()));
            if (GridBand* band = year->Band())
                band->SetVisible(ckYearSum->isChecked());
            // The yearly quantity band needs both options, so it stays hidden if either box is
            // off.
            if (GridBand* band = BandOf(QStringLiteral("YearDebitQty")))
                band->SetVisible(ckYearSum->isChecked() && QtyShown());
        }
}

// ---- columns ------------------------------------------------------------------------

QString TBalanceTableForm::SystemCurrency() const
{
    return QXDllExport::SysValues.SysCur;
}

// True only for one named currency other than the system one. An empty code, the all-currencies
// value or a missing condition counts as not foreign, which hides the foreign amount columns.
bool TBalanceTableForm::ForeignCurrency() const
{
    const ClientDataSet* where = ConditionRecord();
    const Field* f = where && where->Active() ? where->FindField(QStringLiteral("CurrCode")) : nullptr;
    const QString curr = f ? f->AsString().trimmed() : kAllCurrencies;
    return !curr.isEmpty() && curr != kAllCurrencies && curr != SystemCurrency();
}

// Returns true only if it changed something. With bracket set it opens a grid update and leaves it
// open, so after a true result the caller must call EndUpdate; without it the caller does its own
// bracketing.
bool TBalanceTableForm::UpdateFCColumns(bool bracket)
{
    if (m_traits.foreignColumns.isEmpty())
        return false;
    GridColumn* first = Column(m_traits.foreignColumns.first().field);
    if (!first)
        return false;
    const bool foreign = ForeignCurrency();
    // The first foreign column stands for the state of the whole group: if it already matches the
    // currency, nothing is done.
    if (foreign == first->Visible())
        return false;
    if (bracket)
        grdData->BeginUpdate();
    for (const ForeignColumn& fc : m_traits.foreignColumns) {
        GridColumn* c = Column(fc.field);
        if (!c)
            continue;
        // A foreign column with a partner appears only while that partner is visible, so
        // InitBalanceFC stays hidden when InitBalance is. An empty or unknown partner sets no
        // condition.
        const GridColumn* with = fc.shownWith.isEmpty() ? nullptr : Column(fc.shownWith);
        c->SetVisible(foreign && (!with || with->Visible()));
    }
    for (const CaptionSwap& swap : m_traits.currencyCaptions)
        if (GridColumn* c = Column(swap.field))
            c->SetCaption(foreign ? swap.other : swap.plain);
    return true;
}

bool TBalanceTableForm::QtyShown() const
{
    return ckShowQty && ckShowQty->isChecked();
}

// Uses the trigger field's band as the record of the present state, and returns if that already
// agrees with the box. Yearly quantity bands also need the year option; a form without that box
// treats it as on.
void TBalanceTableForm::ApplyQtyBands()
{
    QXDllExport::WaitScope wait;
    const QtyBands& q = m_traits.qtyBands;
    GridBand* trigger = BandOf(q.triggerField);
    if (!trigger)
        return;
    const bool shown = QtyShown();
    if (shown == trigger->Visible())
        return;
    grdData->BeginUpdate();
    for (const QString& field : q.columns)
        if (GridColumn* c = Column(field))
            c->SetVisible(shown);
    for (const QString& field : q.bandFields)
        if (GridBand* b = BandOf(field))
            b->SetVisible(shown);
    const bool years = !ckYearSum || ckYearSum->isChecked();
    for (const QString& field : q.yearBandFields)
        if (GridBand* b = BandOf(field))
            b->SetVisible(shown && years);
    for (const CaptionSwap& swap : q.bandCaptions)
        if (GridBand* b = BandOf(swap.field))
            b->SetCaption(shown ? swap.other : swap.plain);
    grdData->EndUpdate();
    RelayoutGrid();
}

void TBalanceTableForm::ApplyYearColumns()
{
    if (!ckYearSum)
        return;
    const bool on = ckYearSum->isChecked();
    const bool qty = QtyShown();
    auto visible = [this](const char* field) {
        const GridColumn* c = Column(QLatin1String(field));
        return c && c->Visible();
    };
    auto show = [this](const char* field, bool value) {
        if (GridColumn* c = Column(QLatin1String(field)))
            c->SetVisible(value);
    };
    grdData->BeginUpdate();
    // Both are read before the columns change: the yearly foreign columns follow whether the
    // period's foreign columns are showing, so they do not appear for the system currency.
    const bool debitFC = visible("DebitFC");
    const bool creditFC = visible("CreditFC");
    if (GridBand* b = BandOf(QStringLiteral("YearDebit")))
        b->SetVisible(on);
    if (GridBand* b = BandOf(QStringLiteral("YearDebitQty")))
        b->SetVisible(on && qty);
    show("YearDebitQty", on && qty);
    show("YearCreditQty", on && qty);
    show("YearDebit", on);
    show("YearCredit", on);
    show("YearDebitFC", on && debitFC);
    show("YearCreditFC", on && creditFC);
    grdData->EndUpdate();
    RelayoutGrid();
}

// Swaps the code and name columns for the single full name column, or back. It needs all three
// columns, and does nothing when neither the code nor the full name is visible.
void TBalanceTableForm::ApplyFullName()
{
    GridColumn* code = Column(QStringLiteral("AcctCode"));
    GridColumn* name = Column(QStringLiteral("AcctName"));
    GridColumn* full = Column(QStringLiteral("FullName"));
    if (!ckFullName || !code || !name || !full || (!code->Visible() && !full->Visible()))
        return;
    grdData->BeginUpdate();
    if (ckFullName->isChecked()) {
        // The total width is kept across the swap. Code 80 and name 120 give a full name of 200;
        // switching back gives the name 200 - 80 = 120. The floor of 20 below keeps the name
        // column usable if the full name was made narrow.
        full->SetWidth(code->Width() + name->Width());
        code->SetVisible(false);
        name->SetVisible(false);
        full->SetVisible(true);
    } else {
        code->SetVisible(true);
        name->SetVisible(true);
        full->SetVisible(false);
        name->SetWidth(qMax(20, full->Width() - code->Width()));
    }
    grdData->EndUpdate();
    RelayoutGrid();
}

// ---- looks ------------------------------------------------------------------------------

QColor TBalanceTableForm::RowColour(int row) const
{
    ClientDataSet& ds = *cdsData;
    auto value = [&ds, row](const char* name) {
        const Field* f = ds.FindField(QLatin1String(name));
        return f ? ds.ValueAt(row, f->Index()) : Variant();
    };
    const int acct = IntOf(value("AcctID"));
    const bool leaf = IntOf(value("IsNode")) == 1;
    const int levels = IntOf(value("Levels"));
    if (m_traits.rowColours == RowColours::TotalAndTypeRows) {
        if (acct == 0)
            return Olive();
        if (acct < 0)
            return QXCommon::ToQColor(QXCommon::LighterColor(QXCommon::RGB(0, 0, 70), 15));
        return leaf ? QColor() : InnerAccountColour(levels);
    }
    if (leaf)
        return {};
    return levels <= 0 ? Olive() : InnerAccountColour(levels);
}

// Styles are created once per combination of colour and underline and then reused, since this is
// asked for again and again while painting.
GridStyle* TBalanceTableForm::CellStyle(int row, const GridColumn* column)
{
    ClientDataSet& ds = *cdsData;
    // The focused row keeps the selection's colours.
    if (!ds.Active() || row < 0 || row >= ds.RecordCount() || row == ds.RecNo() - 1)
        return nullptr;
    const QColor colour = RowColour(row);
    bool underline = false;
    const QString field = column ? column->FieldName() : QString();
    for (const auto& pair : m_traits.underlines) {
        if (pair.first != field)
            continue;
        const Field* dir = ds.FindField(pair.second);
        const Field* normal = ds.FindField(QStringLiteral("AcctDC"));
        if (!dir || !normal)
            break;
        const QString dc = TextOf(ds.ValueAt(row, dir->Index())).trimmed();
        const QString acctDC = TextOf(ds.ValueAt(row, normal->Index())).trimmed();
        // Marks a balance lying on the side opposite to the account's normal one. No line is drawn
        // when the normal side is blank or either side is E.
        underline = !acctDC.isEmpty() && acctDC != QLatin1String("E") && dc != QLatin1String("E") && dc != acctDC;
        break;
    }
    if (!colour.isValid() && !underline)
        return nullptr;
    // The low 24 bits hold the colour, the next bit says that there is one, so black differs from
    // no colour, and the bit after that is the underline. Colour 0x808000 gives 0x1808000, and
    // 0x3808000 when underlined.
    const quint32 key = (colour.isValid() ? (colour.rgb() & 0xFFFFFFu) | 0x1000000u : 0u) | (underline ? 0x2000000u : 0u);
    GridStyle*& style = m_styles[key];
    if (!style)
        style = bookbase::NewCellStyle(this, QColor(), colour, underline, grdData->font());
    return style;
}

// ---- state and the detailed ledger ---------------------------------------------------

void TBalanceTableForm::UpdateState()
{
    TGLBookForm::UpdateState();
    if (!btnShow)
        return;
    bool on = false;
    if (cdsData && cdsData->Active() && !cdsData->IsEmpty()) {
        const Field* acct = cdsData->FindField(QStringLiteral("AcctID"));
        const ClientDataSet* where = ConditionRecord();
        // The button needs a focused account row, not a total or type row, and a begin period no
        // earlier than the ledger's start period. Missing period data reads as 0.
        on = acct && !acct->IsNull() && acct->AsInteger() > 0 && where && where->Active() &&
             NumberOf(*where, "BeginPeriodID") >= GLStartPeriod();
    }
    btnShow->setEnabled(on);
}

void TBalanceTableForm::UpdateShellActions()
{
    TGLBookForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillSetup"), QXDllExport::SysValues.DesignModule, true);
}

void TBalanceTableForm::ShowDetailedLedger()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // The ID is copied from the focused row first, then written as the begin account into the
    // condition record of the ledger being opened.
    const Variant acct = cdsData->FieldByName(QStringLiteral("AcctID")).Value();
    OpenLinked(QStringLiteral("F062"), QStringLiteral("GL"),
               [&](ClientDataSet& openWhere) { openWhere.FieldByName(QStringLiteral("BeginAcctID")).SetValue(acct); });
}

void TBalanceTableForm::GridDoubleClick()
{
    // The button's enabled state carries the checks made in UpdateState, so a double click opens
    // the ledger under the same conditions as the button.
    if (btnShow && btnShow->isEnabled())
        Guarded([this] { ShowDetailedLedger(); });
}

// ---- the columns of #TAcctBalance ------------------------------------------------

void TBalanceTableForm::AcctBalanceColumns(TableTraits& traits)
{
    traits.provider = QStringLiteral("QX_FINAcctBalance");
    traits.dropResultText = BalanceBatches::DropResultText();
    // DebitFC stands first for a reason: UpdateFCColumns takes the first entry as the state of the
    // group, and having no partner it follows the currency alone. An entry with a hidden partner
    // would stay hidden for a foreign currency, and the state would never match.
    traits.foreignColumns = {{QStringLiteral("DebitFC"), {}},
                           {QStringLiteral("CreditFC"), {}},
                           {QStringLiteral("YearDebitFC"), {}},
                           {QStringLiteral("YearCreditFC"), {}},
                           {QStringLiteral("InitBalanceFC"), QStringLiteral("InitBalance")},
                           {QStringLiteral("InitDebitFC"), QStringLiteral("InitDebit")},
                           {QStringLiteral("InitCreditFC"), QStringLiteral("InitDebit")},
                           {QStringLiteral("BalanceFC"), QStringLiteral("Balance")},
                           {QStringLiteral("BalanceDebitFC"), QStringLiteral("BalanceDebit")},
                           {QStringLiteral("BalanceCreditFC"), QStringLiteral("BalanceDebit")}};
    traits.quantityColumns = {QStringLiteral("InitBalanceQty"), QStringLiteral("DebitQty"),     QStringLiteral("CreditQty"),
                            QStringLiteral("YearDebitQty"),   QStringLiteral("YearCreditQty"), QStringLiteral("BalanceQty")};
    traits.formatStrColumns = {QStringLiteral("InitBalancePrice"), QStringLiteral("InitDebitFC"),     QStringLiteral("InitCreditFC"),
                             QStringLiteral("InitBalanceFC"),    QStringLiteral("DebitFC"),         QStringLiteral("CreditFC"),
                             QStringLiteral("YearDebitFC"),      QStringLiteral("YearCreditFC"),    QStringLiteral("BalancePrice"),
                             QStringLiteral("BalanceDebitFC"),   QStringLiteral("BalanceCreditFC"), QStringLiteral("BalanceFC")};
}
