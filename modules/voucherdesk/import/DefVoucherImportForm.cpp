/*
 * Reads vouchers from an Excel sheet into an editable grid, checks the lines against the server's
 * master lists and saves them as new vouchers with headers. ReadSheet maps sheet columns to fields
 * through cdsCaption, StoreCell converts the cells, CompleteAmounts and CheckRow fill the derived
 * fields, and SortLines brings the lines of a voucher together. The import then runs
 * CheckAllLines, Groups, Refusal and Save in that order: the groups rest on the PeriodID that
 * CheckRow writes, and Save needs the ids put into the groups before it. The lookups share one
 * dataset, m_public, and the Checking flag decides whether posting a line checks it.
 */
#include "modules/voucherdesk/import/DefVoucherImportForm.h"

#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/voucherdesk/entry/FinVoucherDM.h"
#include "modules/voucherdesk/import/VoucherExchangeColumns.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/workbook/Workbook.h"
#include "ledger/rules/LockRows.h"
#include "ledger/rules/VoucherIndex.h"
#include "ledger/rules/VoucherNumberText.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QShowEvent>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

// A replaceable hook, so that a file can be chosen without the dialog. An empty function or an
// empty path counts as a cancelled choice.
std::function<QString(QWidget*)> TDefVoucherImportForm::RunOpenDialog = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QStringLiteral("打开"), QString(),
                                        QStringLiteral("Microsoft Excel文件 (*.xls *.xlsx)"));
};

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// Upper limit of values in one IN list; longer sets are split over several queries. HeldNumber
// uses the same limit for voucher numbers.
constexpr int CodesPerLookup = 500;

// One master list: its rows by the text of each field it is looked up by.
struct MasterList {
    MasterList(QString p, QString w, QStringList k, bool codes = false)
        : provider(std::move(p)), where(std::move(w)), keys(std::move(k)), byCodes(codes)
    {
    }
    QString provider;
    QString where;         // fixed condition (without WHERE), may be empty
    QStringList keys;      // fields it is looked up by (the first: the code)
    bool byCodes = false;  // read only for the codes asked, else whole
    QList<QHash<QString, Variant>> rows;
    // Holds row numbers and not pointers, because rows grows with each further read and may move
    // its elements.
    QHash<QString, QHash<QString, int>> index;   // key field -> text -> row
    // Codes already queried, found or not, so that an unknown code costs one query and not one per
    // line.
    QSet<QString> asked;
    // Set for lists read whole. Pair also takes it as the sign that the two-field key has been
    // built.
    bool loaded = false;

    // Appends the dataset's rows to those already held and indexes them by each lookup field. When
    // two rows share a text, the first one read keeps it; this also makes it harmless to read the
    // same row twice.
    void Take(ClientDataSet& ds)
    {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QHash<QString, Variant> row;
            for (int i = 0; i < ds.FieldCount(); ++i)
                row.insert(ds.Fields(i).FieldName(), ds.Fields(i).Value());
            const int n = int(rows.size());
            rows << row;
            for (const QString& key : keys) {
                const QString text = row.value(key).ToString();
                if (!index[key].contains(text))
                    index[key].insert(text, n);
            }
        }
    }
    // Runs one query through the list's provider and adds the result to the rows. The fixed
    // condition is put in parentheses before the codes' condition is added, so that an OR inside
    // it could not widen the result.
    void Read(ClientDataSet& ds, const QString& condition)
    {
        ds.Close();
        ds.SetProviderName(provider);
        QString text = where;
        if (!condition.isEmpty())
            text = text.isEmpty() ? condition : u'(' + text + QStringLiteral(") AND ") + condition;
        ds.SetCommandText(text.isEmpty() ? QString() : QStringLiteral("WHERE ") + text);
        ds.Open();
        Take(ds);
        ds.Close();
    }
    // Makes sure the rows needed for the codes are in memory. A whole list is read on the first
    // call and the codes are ignored; a list by codes queries just those that are neither empty
    // nor asked before. With 1200 new codes this takes three queries, of 500, 500 and 200.
    void Prefetch(ClientDataSet& ds, const QSet<QString>& codes)
    {
        if (!byCodes) {
            if (!loaded)
                Read(ds, QString());
            loaded = true;
            return;
        }
        QStringList fresh;
        for (const QString& c : codes)
            if (!c.isEmpty() && !asked.contains(c))
                fresh << c;
        for (qsizetype at = 0; at < fresh.size(); at += CodesPerLookup) {
            QStringList quoted;
            for (const QString& c : fresh.mid(at, CodesPerLookup))
                quoted << EntryData::Quoted(c);
            Read(ds, keys.constFirst() + QStringLiteral(" IN (") + quoted.join(u',') + u')');
        }
        // Marked after the reads have succeeded: if one of them throws, the codes are asked again
        // next time.
        for (const QString& c : fresh)
            asked.insert(c);
    }
    // Returns the row whose key field has this exact text, or null. In a list read by codes, a
    // missing row is fetched only when the key is the first one, the code. The pointer goes into
    // rows, so it holds only until the same list reads more rows.
    const QHash<QString, Variant>* Find(ClientDataSet& ds, const QString& key, const QString& text)
    {
        Prefetch(ds, key == keys.constFirst() ? QSet<QString>{text} : QSet<QString>{});
        const auto it = index.value(key).constFind(text);
        if (it == index.value(key).constEnd())
            return nullptr;
        return &rows[*it];
    }
};

} // namespace

// The master lists behind the line check, each read on first need and then kept. ReadSheet
// replaces the whole object, so a newly read file is checked against fresh lists, while edits and
// the import after it use the ones already held.
struct TDefVoucherImportForm::Lists {
    MasterList numCa{QStringLiteral("QX_BMListNumCa"), QStringLiteral("ObjType = 2101"), {S("NumCa"), S("NumDesc")}};
    MasterList cur{QStringLiteral("QX_BMListCurrency"), QString(), {S("CurrCode"), S("CurrName")}};
    MasterList payMethod{QStringLiteral("QX_BMListPayMethod"), QString(), {S("PayMethod"), S("PayMthDesc")}};
    MasterList acct{QStringLiteral("QX_BMListAccounting"), QStringLiteral("IsNode = 1"), {S("AcctCode")}};
    MasterList um{QStringLiteral("QX_BMListUM"), QString(), {S("UMCode")}};
    MasterList tax{QStringLiteral("QX_DMTax"), QString(), {S("TaxID")}};
    MasterList plant{QStringLiteral("QX_BMListPlant"), QString(), {S("FTCode")}};
    // WHKey is not read from the server but built by AddPairKey from FTCode and WHCode. The same
    // goes for DefKey in defRef, so these two lists must be read through Pair.
    MasterList wh{QStringLiteral("QX_BMListWH"), QString(), {S("WHKey")}};
    MasterList supplier{QStringLiteral("QX_BMListSupplier"), QString(), {S("SuppCode")}, true};
    MasterList customer{QStringLiteral("QX_BMListCustomer"), QString(), {S("CustCode")}, true};
    MasterList emp{QStringLiteral("QX_BMListEmp"), QString(), {S("EmpCode")}, true};
    MasterList dept{QStringLiteral("QX_BMListDept"), QString(), {S("DeptCode")}, true};
    MasterList defRef{QStringLiteral("QX_FINBaseACheckItem"), QString(), {S("DefKey")}};
    MasterList so{QStringLiteral("QX_BMListSO"), QString(), {S("SOCode")}};
    MasterList po{QStringLiteral("QX_BMListPO"), QString(), {S("POCode")}};
    MasterList project{QStringLiteral("QX_BMListProject"), QString(), {S("ProjCode")}};
    MasterList part{QStringLiteral("QX_BMListMateriel"), QString(), {S("PartCode")}, true};
    struct Period {
        int id;
        QDate from, to;
    };
    QList<Period> periods;
    bool periodsRead = false;
    // Borrowed from the form. The lists and the periods take turns with it, and each reader closes
    // it before setting its own provider.
    ClientDataSet* ds = nullptr;

    // The lists whose rows are looked up by a key made of two fields.
    static void AddPairKey(MasterList& list, const char* key, const char* a, const char* b)
    {
        for (auto& row : list.rows)
            row.insert(S(key), Variant(row.value(S(a)).ToString() + u'\x1f' + row.value(S(b)).ToString()));
        // Take has already indexed the rows under this key, before the key had a value. That index
        // is dropped and built anew; here the last row with a given pair wins.
        QHash<QString, int>& index = list.index[S(key)];
        index.clear();
        for (int n = 0; n < list.rows.size(); ++n)
            index.insert(list.rows[n].value(S(key)).ToString(), n);
    }
    // Finds a row by two fields joined with a control character. The separator keeps pairs apart:
    // "1" with "23" and "12" with "3" would both read "123" without it. The joined key is built
    // right after the list's first read, so a list used here must not have been loaded through
    // Find or Prefetch before.
    const QHash<QString, Variant>* Pair(MasterList& list, const char* key, const char* a, const char* b,
                                        const QString& first, const QString& second)
    {
        if (!list.loaded) {
            list.Prefetch(*ds, {});
            AddPairKey(list, key, a, b);
        }
        const auto it = list.index.value(S(key)).constFind(first + u'\x1f' + second);
        return it == list.index.value(S(key)).constEnd() ? nullptr : &list.rows[*it];
    }
    // Returns the id of the first posting period that contains the date, both ends included, or 0
    // when none does. The periods are read once per Lists object, and only the day counts, since
    // the times are cut off when they are stored.
    int PeriodOf(const QDate& date)
    {
        if (!periodsRead) {
            ds->Close();
            ds->SetProviderName(QStringLiteral("QX_FINPostingPeriods"));
            ds->SetCommandText(QString());
            ds->Open();
            for (ds->First(); !ds->Eof(); ds->Next())
                periods << Period{ds->FieldByName(S("PeriodID")).AsInteger(),
                                  ds->FieldByName(S("PostingFrom")).AsDateTime().Date(),
                                  ds->FieldByName(S("PostingTo")).AsDateTime().Date()};
            ds->Close();
            periodsRead = true;
        }
        for (const Period& p : periods)
            if (p.from <= date && date <= p.to)
                return p.id;
        return 0;
    }
};

// One voucher as a run of neighbouring lines in cdsData, with its totals. The record numbers are
// 1-based as SetRecNo wants them, while ValueAt counts from 0. The entry stays 0 until btnOkClick
// takes an id for the voucher, just before Save.
struct TDefVoucherImportForm::Group {
    int first = 0;   // record numbers, 1-based
    int last = 0;
    int numCa = 0;
    QString numDesc;
    QString docNum;
    int periodID = 0;
    platform::DateTime date;
    Decimal debit, credit;
    int entry = 0;
};

TDefVoucherImportForm::TDefVoucherImportForm(QWidget* owner)
    : TSelListForm(QStringLiteral(" 记账凭证批量导入"), QStringLiteral("QX_FINDocVoucherItList"), QStringLiteral("RowID"),
                   false, owner),
      m_lists(std::make_unique<Lists>())
{
    setObjectName(QStringLiteral("DefVoucherImportForm"));
    setWindowTitle(QStringLiteral("批量导入"));
    TopText = QStringLiteral("TOP 200 ");
    // A condition that is never true: the provider delivers the field structure but no rows, and
    // the lines come from the sheet.
    SetFixedWhere(QStringLiteral("1=-1"));
    OrderText.clear();
    cdsEntry = CreateClientDataSet(QStringLiteral("cdsEntry"));
    cdsEntry->SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    m_public = CreateClientDataSet(QStringLiteral("cdsPublic"));
    m_lists->ds = m_public;
    // Kept in memory only. Each row ties a field to its caption in the exchange files and to the
    // sheet column that was matched to it, or -1.
    cdsCaption = CreateClientDataSet(QStringLiteral("cdsCaption"));
    cdsCaption->AddField(QStringLiteral("FieldName"), platform::FieldType::String, 64);
    cdsCaption->AddField(QStringLiteral("FieldDesc"), platform::FieldType::String, 64);
    cdsCaption->AddField(QStringLiteral("Index"), platform::FieldType::Integer);
    cdsCaption->CreateDataSet();

    // The file line in place of the search bar.
    plIf->hide();
    auto* fileLine = new QWidget(this);
    fileLine->setObjectName(QStringLiteral("plFile"));
    auto* row = new QHBoxLayout(fileLine);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(QStringLiteral("选择需要导入的文件 - "), fileLine);
    row->addWidget(label);
    edFileName = new QLineEdit(fileLine);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    label->setBuddy(edFileName);
    row->addWidget(edFileName, 1);
    btnBrowse = AddBarButton(fileLine, row, QStringLiteral("..."), QStringLiteral("btnBrowse"));
    connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { edFileNamePropertiesButtonClick(); }); });
    // Relies on the base form's layout being a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, fileLine);

    // Navigation, the count and the check before the bottom buttons.
    int at = 0;
    // Inserts the buttons from the left end of the row, with the counter keeping them in the order
    // of the calls. The count label uses the same counter and so follows the last of them.
    auto add = [&](const QString& caption, const char* name) {
        TQXBitBtn* b = AddBarButton(plBottom, m_bottomRow, caption, QLatin1String(name));
        m_bottomRow->insertWidget(at++, b);
        return b;
    };
    btnFrist = add(QStringLiteral("|<"), "btnFrist");
    btnPrior = add(QStringLiteral("<"), "btnPrior");
    btnNext = add(QStringLiteral(">"), "btnNext");
    btnLast = add(QStringLiteral(">|"), "btnLast");
    lbCount = new QLabel(plBottom);
    lbCount->setObjectName(QStringLiteral("lbCount"));
    m_bottomRow->insertWidget(at++, lbCount);
    btnCheck = AddBarButton(plBottom, m_bottomRow, QStringLiteral("数据检查"), QStringLiteral("btnCheck"));
    m_bottomRow->insertWidget(m_bottomRow->count() - 2, btnCheck);
    connect(btnFrist, &QPushButton::clicked, this, [this] { cdsData->First(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { cdsData->Prior(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { cdsData->Next(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { cdsData->Last(); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { Guarded([this] { btnCheckClick(); }); });
    GuardChoose();
    btnOk->SetCaption(QStringLiteral("导入凭证"));
    btnOk->setDefault(false);

    tvData->SetEditing(true);
    tvData->SetRowSelect(false);
    tvData->SetGridLines(platform::ui::GridLines::Both);
    tvData->SetShowFooter(true);
    BuildColumns();

    // An edited line is checked when it is posted (a refusal keeps it in edit).
    cdsData->BeforePost = [this](ClientDataSet&) {
        if (Checking)
            CheckRow();
    };
    resize(930, 460);
}

// Defined here because the unique_ptr to Lists needs the complete type when it is destroyed.
TDefVoucherImportForm::~TDefVoucherImportForm() = default;

// Creates the grid columns from the tables of the exchange format, so that the grid, the caption
// map and the files agree on fields and captions. Fields the import hides still get a column. The
// footer sums come last because they look up columns made by the loops.
void TDefVoucherImportForm::BuildColumns()
{
    for (const VoucherExchangeColumns::Column& c : VoucherExchangeColumns::Columns)
        AddEditColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width, false,
                      !VoucherExchangeColumns::HiddenInImport(QLatin1String(c.field)));
    for (const VoucherExchangeColumns::Column& c : VoucherExchangeColumns::TailColumns)
        AddEditColumn(QLatin1String(c.field), QString::fromUtf8(c.caption), c.width);
    for (const char* sum : {"ItDebit", "ItCredit"})
        tvData->ColumnByFieldName(QLatin1String(sum))->SetSummary(platform::ui::SummaryKind::Sum);
}

// ---- show and load ----------------------------------------------------------

void TDefVoucherImportForm::FormShow()
{
    QXDllExport::WaitScope wait;
    PeriodIndexes = TFinVoucherDM::FinanceOption(VoucherIndex::PeriodOption);
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* codes = init && init->Active() ? init->FindField(QStringLiteral("IncludeAcctCode")) : nullptr;
    IncludeAcctCode = codes && !codes->IsNull() && codes->AsBoolean();
    edFileName->clear();
    resize(930, height());
    KeyValue = Variant::Null();
    LoadData(true);
}

void TDefVoucherImportForm::showEvent(QShowEvent* event)
{
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored. Resetting the form then would throw away the lines already read.
    if (!event->spontaneous())
        FormShow();
    TSelListForm::showEvent(event);
}

void TDefVoucherImportForm::SortLines()
{
    // Once, stably: a line edited later keeps its place (an index would move
    // it behind the lines of equal keys when posted), so the lines of one
    // voucher stay in the sheet's order.
    ClientDataSet& d = *cdsData;
    const int date = d.FieldByName(QStringLiteral("DocDate")).Index();
    const int numCa = d.FieldByName(QStringLiteral("NumCa")).Index();
    const int docNum = d.FieldByName(QStringLiteral("DocNum")).Index();
    QList<platform::VariantArray> rows;
    rows.reserve(d.RecordCount());
    for (int r = 0; r < d.RecordCount(); ++r) {
        platform::VariantArray values;
        values.reserve(d.FieldCount());
        for (int f = 0; f < d.FieldCount(); ++f)
            values << d.ValueAt(r, f);
        rows << values;
    }
    // Compares date, then word, then number, and goes to the next field only on a tie. A voucher
    // whose lines carry one date thus becomes one unbroken run, which Groups depends on. Lines
    // equal in all three count as equal, and the stable sort leaves them in the order of the
    // sheet.
    std::stable_sort(rows.begin(), rows.end(), [&](const platform::VariantArray& a, const platform::VariantArray& b) {
        for (int f : {date, numCa, docNum})
            if (const int c = Variant::Compare(a[f], b[f]); c != 0)
                return c < 0;
        return false;
    });
    // The records are replaced by their sorted copies, so values must have been collected in full
    // before this point. ReadSheet calls this while Checking is off, so lines that failed their
    // check are kept as well.
    d.EmptyDataSet();
    for (const platform::VariantArray& values : rows)
        d.AppendRecord(values);
}

void TDefVoucherImportForm::SetupPartColumns()
{
    TSelListForm::SetupPartColumns();
    if (auto* c = tvData->ColumnByFieldName(QStringLiteral("ItDesc")))
        c->SetCaption(QStringLiteral("分录描述"));
}

void TDefVoucherImportForm::LoadData(bool reload)
{
    TSelListForm::LoadData(reload);
    // From here on a posted line is checked. The sheet is read later and switches this off for as
    // long as it fills the dataset.
    Checking = true;
    // Every field takes the sheet's values (the header's too: they go to
    // the new vouchers, not back to this provider).
    for (int i = 0; i < cdsData->FieldCount(); ++i)
        cdsData->Fields(i).SetReadOnly(false);
    try {
        if (isVisible())
            tvData->setFocus();
        // Needs the open dataset and its grid columns, so it follows the base class's load. An
        // error here does not keep the form from opening.
        RebuildCaptions();
    } catch (const platform::Error&) {
    }
}

void TDefVoucherImportForm::RebuildCaptions()
{
    // Starts the map afresh with one row per field that has a grid column. The index -1 means that
    // no sheet column has been matched to the field.
    cdsCaption->EmptyDataSet();
    for (int i = 0; i < cdsData->FieldCount(); ++i) {
        const QString name = cdsData->Fields(i).FieldName();
        // The exchange files' captions, whatever captions the grid took
        // from the account set (the item columns).
        if (tvData->ColumnByFieldName(name))
            cdsCaption->AppendRecord({Variant(name), Variant(VoucherExchangeColumns::CaptionOf(name)), Variant(-1)});
    }
}

// Returns the field a sheet column goes into, or an empty string for a column to be ignored. A
// caption match recorded in the map wins over a header that is itself a field name, so the name
// match is only returned after the loop has seen the whole map. It moves the cursor of cdsCaption.
QString TDefVoucherImportForm::FieldOfColumn(int column, const QString& header) const
{
    QString byName;
    for (cdsCaption->First(); !cdsCaption->Eof(); cdsCaption->Next()) {
        if (cdsCaption->FieldByName(QStringLiteral("Index")).AsInteger() == column)
            return cdsCaption->FieldByName(QStringLiteral("FieldName")).AsString();
        const QString name = cdsCaption->FieldByName(QStringLiteral("FieldName")).AsString();
        if (byName.isEmpty() && name.compare(header, Qt::CaseInsensitive) == 0)
            byName = name;
    }
    return byName;
}

// ---- reading ----------------------------------------------------------------

void TDefVoucherImportForm::edFileNamePropertiesButtonClick()
{
    const QString chosen = RunOpenDialog ? RunOpenDialog(this) : QString();
    if (chosen.isEmpty())
        return;
    edFileName->setText(chosen);
    ReadSheet(chosen);
}

// Puts one sheet cell into the current record, which must be in insert or edit state. Words,
// currencies and payment methods are translated into their codes through the lists; other cells
// are converted by the type of their field. What cannot be translated or converted leaves the
// field as it was, and CheckRow decides whether the line can do without it.
void TDefVoucherImportForm::StoreCell(const QString& field, const Variant& cell)
{
    try {
        if (cell.IsEmpty())
            return;
        const QString text = platform::Workbook::CellText(cell).trimmed();
        if (field == QLatin1String("NumDesc")) {
            Lists& l = *m_lists;
            // The column may hold the word's description or its code, and the description is tried
            // first. Both fields are written from the row found, so they match whichever of them
            // the sheet gave.
            const auto* word = l.numCa.Find(*l.ds, QStringLiteral("NumDesc"), text);
            if (!word)
                word = l.numCa.Find(*l.ds, QStringLiteral("NumCa"), text);
            if (word) {
                cdsData->FieldByName(QStringLiteral("NumCa")).SetValue(word->value(S("NumCa")));
                cdsData->FieldByName(QStringLiteral("NumDesc")).SetValue(word->value(S("NumDesc")));
            }
            return;
        }
        if (field == QLatin1String("ItCur")) {
            Lists& l = *m_lists;
            const auto* cur = l.cur.Find(*l.ds, QStringLiteral("CurrCode"), text);
            if (!cur)
                cur = l.cur.Find(*l.ds, QStringLiteral("CurrName"), text);
            // The system currency is accepted even when the list has no row for it. CheckRow makes
            // the same exception.
            if (cur)
                cdsData->FieldByName(field).SetValue(cur->value(S("CurrCode")));
            else if (text == QXDllExport::SysValues.SysCur)
                cdsData->FieldByName(field).SetValue(Variant(text));
            return;
        }
        if (field == QLatin1String("PayMethod")) {
            Lists& l = *m_lists;
            // Only the description is looked up here, and the field gets the code. CheckRow later
            // looks the code up again.
            if (const auto* pay = l.payMethod.Find(*l.ds, QStringLiteral("PayMthDesc"), text))
                cdsData->FieldByName(field).SetValue(pay->value(S("PayMethod")));
            return;
        }
        Field& f = cdsData->FieldByName(field);
        const platform::FieldType type = f.DataType();
        if (platform::IsTextType(type)) {
            f.SetValue(Variant(platform::Workbook::CellText(cell)));
        } else if (type == platform::FieldType::Date || type == platform::FieldType::DateTime) {
            // A date column may hold the date as its serial number or as text.
            if (cell.IsNumeric())
                f.SetValue(Variant(platform::DateTime::FromOADate(cell.ToDouble())));
            else if (cell.Type() == platform::VariantType::DateTime)
                f.SetValue(cell);
            else if (const auto date = QXUtils::TryParseSystemDate(text))
                f.SetValue(Variant(*date));
        } else {
            f.SetValue(cell);
        }
    } catch (const platform::Error&) {
        // A cell its field cannot hold is skipped.
    }
}

// Replaces the lines in the grid with those of the file's first sheet. It matches the columns,
// fetches the master rows in bulk, then stores, completes and checks each row. A line that fails
// its check is kept, so that the user can correct it in the grid. A file that cannot be opened
// leaves the present lines untouched.
void TDefVoucherImportForm::ReadSheet(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    platform::WorkbookSheet sheet;
    {
        QXDllExport::WaitScope wait;
        try {
            sheet = platform::Workbook::ReadFirstSheet(path.trimmed());
        } catch (const platform::Error&) {
            QXUtils::ShowErrorInfo(QStringLiteral("打开导入文件失败，无法读取记账凭证文件！"));
            return;
        }
    }
    {
        // The block ends before the closing message, so the grid is live again and the wait state
        // is over when the message box opens.
        QXDllExport::WaitScope wait;
        // Lines are posted below even when they fail the check; with checking on, the post would
        // refuse them.
        Checking = false;
        struct Done {
            TDefVoucherImportForm* form;
            ~Done()
            {
                form->cdsData->EnableControls();
                form->Checking = true;
            }
        } done{this};
        // The column map: the first caption row equal to the header.
        for (cdsCaption->First(); !cdsCaption->Eof(); cdsCaption->Next()) {
            // Forgets the matches of a file read before.
            cdsCaption->Edit();
            cdsCaption->FieldByName(QStringLiteral("Index")).SetAsInteger(-1);
            cdsCaption->Post();
        }
        for (int c = 0; c < sheet.headers.size(); ++c) {
            const QString header = sheet.headers[c].trimmed().toUpper();
            for (cdsCaption->First(); !cdsCaption->Eof(); cdsCaption->Next()) {
                // Only an unmatched caption row can be taken, and each header takes one. If two
                // fields share a caption, the first sheet column with it goes to the first field
                // and the second column to the second. Both sides are compared trimmed and in
                // upper case.
                if (cdsCaption->FieldByName(QStringLiteral("Index")).AsInteger() == -1 &&
                    cdsCaption->FieldByName(QStringLiteral("FieldDesc")).AsString().trimmed().toUpper() == header) {
                    cdsCaption->Edit();
                    cdsCaption->FieldByName(QStringLiteral("Index")).SetAsInteger(c);
                    cdsCaption->Post();
                    break;
                }
            }
        }
        // Worked out once per column, after all headers have been matched, and used for every row
        // below.
        QStringList fields;
        for (int c = 0; c < sheet.headers.size(); ++c)
            fields << FieldOfColumn(c, sheet.headers[c].trimmed());

        // The lists the sheet's codes need, in a few look-ups.
        m_lists = std::make_unique<Lists>();
        m_lists->ds = m_public;
        // Collects the different codes in the column mapped to a field, or none when the sheet has
        // no such column. Prefetch drops the empty ones.
        auto codesOf = [&](const char* field) {
            QSet<QString> codes;
            const int c = int(fields.indexOf(QLatin1String(field)));
            if (c >= 0)
                for (const platform::VariantArray& cells : sheet.rows)
                    codes.insert(platform::Workbook::CellText(cells[c]).trimmed());
            return codes;
        };
        Lists& l = *m_lists;
        // These four are used by nearly all lines and are read whole. The lists by codes follow
        // with just the codes of this sheet, so that checking the rows does not send a query for
        // each new code.
        for (MasterList* whole : {&l.numCa, &l.cur, &l.payMethod, &l.acct})
            whole->Prefetch(*l.ds, {});
        l.supplier.Prefetch(*l.ds, codesOf("SuppCode"));
        l.customer.Prefetch(*l.ds, codesOf("CustCode"));
        l.emp.Prefetch(*l.ds, codesOf("EmpCode"));
        l.dept.Prefetch(*l.ds, codesOf("DeptCode"));
        l.part.Prefetch(*l.ds, codesOf("PartCode"));

        cdsData->DisableControls();
        // Closing and opening with the condition that is never true empties the dataset before the
        // new lines are added.
        cdsData->Close();
        cdsData->Open();
        for (const platform::VariantArray& cells : sheet.rows) {
            cdsData->Append();
            // The sheet has no row key, so each line gets a new unique one.
            cdsData->FieldByName(QStringLiteral("RowID")).SetAsString(QUuid::createUuid().toString());
            for (int c = 0; c < fields.size() && c < cells.size(); ++c)
                if (!fields[c].isEmpty())
                    StoreCell(fields[c], cells[c]);
            try {
                // Runs before the check for two reasons: a blank currency must be filled before
                // CheckRow looks it up, and the amounts should be there even if the check stops at
                // its first rule.
                CompleteAmounts();
                CheckRow();
            } catch (const platform::Error&) {
                // Reported by the check button and the import.
            }
            // Posted whether or not the check threw. The values CheckRow had set before it failed
            // stay in the line.
            cdsData->Post();
        }
        SortLines();
        cdsData->First();
        // A leading line with no account, number and date comes from a blank sheet row. If kept,
        // it would stop the check and the import, which ask for all three.
        if (!cdsData->IsEmpty() && cdsData->FieldByName(QStringLiteral("ItAcctCode")).AsString().isEmpty() &&
            cdsData->FieldByName(QStringLiteral("DocNum")).AsString().isEmpty() &&
            cdsData->FieldByName(QStringLiteral("DocDate")).IsNull())
            cdsData->Delete();
        cdsData->First();
    }
    lbCount->clear();
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    QXUtils::ShowInformation(QStringLiteral("完成记账凭证的读取！"));
}

// ---- the line check ---------------------------------------------------------

void TDefVoucherImportForm::CompleteAmounts()
{
    ClientDataSet& d = *cdsData;
    PartLineRules::EnsureEdit(d);
    Field& cur = d.FieldByName(QStringLiteral("ItCur"));
    Field& rate = d.FieldByName(QStringLiteral("ExchRate"));
    // A line without a currency is in the system currency and takes its rate, replacing any rate
    // from the sheet. With a currency but a zero rate, the rate becomes 1, which also keeps the
    // division below from having a zero divisor.
    if (cur.AsString().isEmpty()) {
        cur.SetAsString(QXDllExport::SysValues.SysCur);
        rate.SetAsFloat(QXDllExport::SysValues.CurRates);
    } else if (PartLineRules::Exact(&rate).IsZero()) {
        rate.SetAsFloat(1.0);
    }
    const int digits = QXDllExport::SysValues.CurDigit;
    const Decimal r = PartLineRules::Exact(&rate);
    for (const auto& [side, fc] : {std::pair{"ItDebit", "ItDebitFC"}, std::pair{"ItCredit", "ItCreditFC"}}) {
        Field& amount = d.FieldByName(QLatin1String(side));
        const Decimal value = PartLineRules::Exact(&amount);
        // A zero amount is stored as null, so that a line shows an amount only on the side it
        // uses.
        if (value.IsZero()) {
            amount.Clear();
            continue;
        }
        const Decimal total = PartLineRules::SafeQuotient(value, r, digits);
        PartLineRules::Store(d.FieldByName(QStringLiteral("ItTotalFC")), total);
        PartLineRules::Store(d.FieldByName(QLatin1String(fc)), total);
    }
}

// Checks the current line and fills in what the lists know about it. It throws platform::Error
// with the message of the first rule broken and returns normally only when all of them hold.
// Values set before the throw stay in the edit buffer; the caller decides whether to cancel them,
// as CheckAllLines does, or to keep them, as ReadSheet does. It does not post.
void TDefVoucherImportForm::CheckRow()
{
    ClientDataSet& d = *cdsData;
    Lists& l = *m_lists;
    if (!l.ds)
        l.ds = m_public;
    auto text = [&](const char* field) { return d.FieldByName(QLatin1String(field)).AsString(); };
    auto set = [&](const char* field, const Variant& value) { d.FieldByName(QLatin1String(field)).SetValue(value); };
    auto fail = [](const char* message) { throw platform::Error(QString::fromUtf8(message)); };
    PartLineRules::EnsureEdit(d);

    // The empty word is tested on its own, because a list row could be indexed under an empty
    // text.
    if (!l.numCa.Find(*l.ds, QStringLiteral("NumCa"), text("NumCa")) || text("NumCa").isEmpty())
        fail("输入凭证字无效！");
    const QString cur = text("ItCur");
    // The row is used again at the end of the method. It stays valid that long because the
    // currency list is read whole and gets no further rows. It is null for a system currency that
    // is not in the list.
    const auto* curRow = l.cur.Find(*l.ds, QStringLiteral("CurrCode"), cur);
    if (!curRow && cur != QXDllExport::SysValues.SysCur)
        fail("输入货币无效！");
    if (d.FieldByName(QStringLiteral("DocDate")).IsNull())
        fail("必须输入凭证日期。");
    if (text("DocNum").isEmpty())
        fail("必须输入凭证号。");
    // An explanation is demanded only of a line whose ItNum is 1.
    if (d.FieldByName(QStringLiteral("ItNum")).AsInteger() == 1 && text("ItExplanation").isEmpty())
        fail("必须输入分录摘要。");
    // Either side will do; only a line with neither a debit nor a credit is refused.
    if (PartLineRules::Exact(&d.FieldByName(QStringLiteral("ItDebit"))).IsZero() &&
        PartLineRules::Exact(&d.FieldByName(QStringLiteral("ItCredit"))).IsZero())
        fail("必须输入分录金额。");
    if (!text("PayMethod").isEmpty() && !l.payMethod.Find(*l.ds, QStringLiteral("PayMethod"), text("PayMethod")))
        fail("输入付款方式无效。");
    // The period follows from the date alone and is stored in the line. Groups reads it from
    // there, so the lines must have passed this point before vouchers are formed.
    const int period = l.PeriodOf(d.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date());
    if (period <= 0)
        fail("输入凭证日期无效。");
    set("PeriodID", Variant(period));

    // The code must exist and the name must fit it, which catches a code mistyped into that of
    // another account. The short and the full name are both accepted, and the full name is stored.
    // A second check of the same line therefore finds the full name and passes again.
    const auto* acct = l.acct.Find(*l.ds, QStringLiteral("AcctCode"), text("ItAcctCode"));
    if (!acct || (text("ItAcctName") != acct->value(S("AcctName")).ToString() &&
                  text("ItAcctName") != acct->value(S("FullName")).ToString()))
        fail("输入分录科目无效。");
    set("ItAcctID", acct->value(S("AcctID")));
    set("ItAcctCode", acct->value(S("AcctCode")));
    set("ItAcctName", acct->value(S("FullName")));
    // The account's kind, as the voucher form stores it on its lines.
    set("AcctDC", acct->value(S("DC")));
    set("AcctIsCash", acct->value(S("IsCash")));
    set("AcctIsBank", acct->value(S("IsBank")));
    set("AcctJournal", acct->value(S("Journal")));
    set("AcctIsCashFlow", acct->value(S("IsCashFlow")));

    if (!text("UMCode").isEmpty()) {
        const auto* um = l.um.Find(*l.ds, QStringLiteral("UMCode"), text("UMCode"));
        if (!um || um->value(S("UMName")).ToString() != text("UMName"))
            fail("输入计量单位无效。");
        set("UMCode", um->value(S("UMCode")));
        set("UMName", um->value(S("UMName")));
    }
    // 0 stands for a line without a tax rate and is not looked up.
    const int taxID = d.FieldByName(QStringLiteral("TaxID")).AsInteger();
    if (taxID != 0 && !l.tax.Find(*l.ds, QStringLiteral("TaxID"), QString::number(taxID)))
        fail("输入税率无效。");
    if (!text("FTCode").isEmpty() && !l.plant.Find(*l.ds, QStringLiteral("FTCode"), text("FTCode")))
        fail("输入场所代码无效。");
    // A warehouse code counts only together with its plant: the same WHCode under another FTCode
    // is another warehouse.
    if (!text("WHCode").isEmpty() && !l.Pair(l.wh, "WHKey", "FTCode", "WHCode", text("FTCode"), text("WHCode")))
        fail("输入仓库代码无效。");

    // Describes one check by field names: code and name on the line, the name in the list, and the
    // id copied from the list to the line when both agree.
    struct Member {
        MasterList* list;
        const char *code, *name, *listName, *id, *listId, *message;
    };
    const Member members[] = {
        {&l.supplier, "SuppCode", "SuppName", "SuppName", "SupplierID", "SupplierID", "输入供应商无效。"},
        {&l.customer, "CustCode", "CustName", "CustName", "CustomerID", "CustomerID", "输入客户无效。"},
        {&l.emp, "EmpCode", "EmpName", "EmpName", "EmpID", "EmpID", "输入职员无效。"},
        {&l.dept, "DeptCode", "DeptName", "DeptName", "DeptID", "DeptID", "输入部门无效。"},
    };
    for (const Member& m : members) {
        if (text(m.code).isEmpty())
            continue;
        // Each pass uses its row before the next lookup, since a list read by codes may grow and
        // move its rows.
        const auto* row = m.list->Find(*l.ds, S(m.code), text(m.code));
        if (!row || row->value(S(m.listName)).ToString() != text(m.name))
            fail(m.message);
        set(m.id, row->value(S(m.listId)));
    }
    // The item's number, 1 to 8, is the first half of the key: the same code may exist under
    // several items, and only the one with this number is meant.
    for (int i = 1; i <= 8; ++i) {
        const QString code = d.FieldByName(QStringLiteral("DefRef%1Code").arg(i)).AsString();
        if (code.isEmpty())
            continue;
        const auto* row = l.Pair(l.defRef, "DefKey", "ACheckID", "DacvCode", QString::number(i), code);
        if (!row || row->value(S("DacvName")).ToString() != d.FieldByName(QStringLiteral("DefRef%1Name").arg(i)).AsString())
            throw platform::Error(QStringLiteral("输入自定义核算项%1无效。").arg(i));
        d.FieldByName(QStringLiteral("DefRef%1").arg(i)).SetValue(row->value(S("DacvID")));
    }
    // The business units are the shell's list (there is no master table of
    // them on the server): without it no code is valid.
    if (!text("OGCode").isEmpty()) {
        // Stays null when the shell has no list data or the named dataset is not there, and the
        // line is then refused like one with an unknown code.
        ClientDataSet* og = nullptr;
        try {
            og = QXDllExport::ListData ? &QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SalOG")) : nullptr;
        } catch (const platform::Error&) {
        }
        if (!og || !og->Active() || !og->Locate(QStringLiteral("OGCode"), Variant(text("OGCode"))) ||
            og->FieldByName(QStringLiteral("OGName")).AsString() != text("OGName"))
            fail("输入事业部无效。");
    }
    // The same pairing of code and name as above, but without a common id. Only the project and
    // the part have one, and they are told apart by the address of their list.
    struct Named {
        MasterList* list;
        const char *code, *name, *listName, *message;
    };
    const Named named[] = {
        {&l.so, "SOCode", "SOName", "SOName", "输入销售部门无效。"},
        {&l.po, "POCode", "POName", "POName", "输入采购部门无效。"},
        {&l.project, "ProjCode", "ProjTitle", "ProjTitle", "输入工程项目无效。"},
        {&l.part, "PartCode", "PartDesc", "PartDesc", "输入存货无效。"},
    };
    for (const Named& n : named) {
        if (text(n.code).isEmpty())
            continue;
        const auto* row = n.list->Find(*l.ds, S(n.code), text(n.code));
        if (!row || row->value(S(n.listName)).ToString() != text(n.name))
            fail(n.message);
        if (n.list == &l.project)
            set("Project", row->value(S("Project")));
        else if (n.list == &l.part)
            set("PartID", row->value(S("PartID")));
    }

    // Repeated here because the user may have changed the amount, currency or rate since the line
    // was read; the foreign amounts must follow.
    CompleteAmounts();
    const int digits = QXDllExport::SysValues.CurDigit;
    for (const char* fc : {"ItDebitFC", "ItCreditFC"})
        if (PartLineRules::Exact(&d.FieldByName(QLatin1String(fc))).IsZero())
            d.FieldByName(QLatin1String(fc)).Clear();
    const Decimal price = PartLineRules::Exact(&d.FieldByName(QStringLiteral("Price")));
    PartLineRules::StoreOrNull(d.FieldByName(QStringLiteral("Price")), price.Round(digits));
    if (PartLineRules::Exact(&d.FieldByName(QStringLiteral("Qty"))).IsZero())
        d.FieldByName(QStringLiteral("Qty")).Clear();
    if (!text("ItExplanation").isEmpty())
        set("ItExExplanation", Variant(text("ItExplanation")));
    // Without a tax date of its own, the line takes the voucher's date, which is known to be
    // filled at this point.
    if (d.FieldByName(QStringLiteral("TaxDate")).IsNull())
        set("TaxDate", d.FieldByName(QStringLiteral("DocDate")).Value());
    // The side and the currency's display, as the voucher form keeps them.
    set("ItDC", Variant(PartLineRules::Exact(&d.FieldByName(QStringLiteral("ItDebit"))).IsZero() ? QStringLiteral("C")
                                                                                              : QStringLiteral("D")));
    if (curRow) {
        set("DeciDigit", curRow->value(S("DeciDigit")));
        set("FormatStr", curRow->value(S("FormatStr")));
    }
    // Comes last, as it uses the account name replaced above with the full one.
    BuildLineDescription();
}

// Builds ItDesc from the account and the codes filled on the line, in a fixed order and joined by
// slashes. With IncludeAcctCode, account 1002 "Bank" and department D05 "Sales" give "1002 -
// Bank/D05 - Sales"; without it, "Bank/Sales". A line without an account code keeps the
// description it has.
void TDefVoucherImportForm::BuildLineDescription()
{
    ClientDataSet& d = *cdsData;
    auto text = [&](const QString& field) { return d.FieldByName(field).AsString(); };
    if (text(QStringLiteral("ItAcctCode")).isEmpty())
        return;
    QList<std::pair<QString, QString>> items;   // code, name
    auto item = [&](const char* code, const char* name) {
        if (!text(QLatin1String(code)).isEmpty())
            items << std::pair{text(QLatin1String(code)), text(QLatin1String(name))};
    };
    item("ProjCode", "ProjTitle");
    item("SuppCode", "SuppName");
    item("CustCode", "CustName");
    item("DeptCode", "DeptName");
    if (!text(QStringLiteral("POCode")).isEmpty())
        items << std::pair{VoucherLineRules::OfficeCode(OfficeCodes::PurchaseDepartments, text(QStringLiteral("POCode"))),
                           text(QStringLiteral("POName"))};
    item("OGCode", "OGName");
    if (!text(QStringLiteral("SOCode")).isEmpty())
        items << std::pair{VoucherLineRules::OfficeCode(OfficeCodes::SalesOffices, text(QStringLiteral("SOCode"))),
                           text(QStringLiteral("SOName"))};
    item("EmpCode", "EmpName");
    // The warehouse is shown with its plant in front, such as "F1 - W2", because its code means
    // nothing without it.
    if (!text(QStringLiteral("WHCode")).isEmpty())
        items << std::pair{text(QStringLiteral("FTCode")) + QStringLiteral(" - ") + text(QStringLiteral("WHCode")),
                           text(QStringLiteral("WHName"))};
    item("PartCode", "PartDesc");
    for (int i = 1; i <= 8; ++i)
        if (!text(QStringLiteral("DefRef%1Code").arg(i)).isEmpty())
            items << std::pair{text(QStringLiteral("DefRef%1Code").arg(i)), text(QStringLiteral("DefRef%1Name").arg(i))};
    QString desc = IncludeAcctCode ? text(QStringLiteral("ItAcctCode")) + QStringLiteral(" - ") + text(QStringLiteral("ItAcctName"))
                                   : text(QStringLiteral("ItAcctName"));
    for (const auto& [code, name] : items)
        desc += IncludeAcctCode ? u'/' + code + QStringLiteral(" - ") + name : u'/' + name;
    d.FieldByName(QStringLiteral("ItDesc")).SetAsString(desc);
}

void TDefVoucherImportForm::Focus(int row)
{
    // A row of 0 or one past the end is ignored and leaves the cursor where it is.
    if (row > 0 && row <= cdsData->RecordCount())
        cdsData->SetRecNo(row);
}

// Checks and posts the lines from first to last and stops at the first one that fails. Lines
// before it keep their completed values; the failing one is cancelled back to what it was, and the
// cursor is put on it so that the user sees which line the error means. Callers switch Checking
// off, otherwise the post would run CheckRow a second time.
void TDefVoucherImportForm::CheckAllLines()
{
    for (int r = 1; r <= cdsData->RecordCount(); ++r) {
        cdsData->SetRecNo(r);
        try {
            CheckRow();
            cdsData->Post();
        } catch (const platform::Error&) {
            if (cdsData->State() != platform::dsBrowse)
                cdsData->Cancel();
            cdsData->SetRecNo(r);
            throw;
        }
    }
}

void TDefVoucherImportForm::btnCheckClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QXDllExport::WaitScope wait;
    cdsData->DisableControls();
    const bool checking = Checking;
    Checking = false;
    // Restores the grid and the flag also when CheckAllLines throws. The error itself goes on to
    // the caller.
    struct Done {
        TDefVoucherImportForm* form;
        bool checking;
        ~Done()
        {
            form->cdsData->EnableControls();
            form->Checking = checking;
        }
    } done{this, checking};
    CheckAllLines();
}

// ---- the import -------------------------------------------------------------

QList<TDefVoucherImportForm::Group> TDefVoucherImportForm::Groups()
{
    QList<Group> groups;
    ClientDataSet& d = *cdsData;
    const int numCa = d.FieldByName(QStringLiteral("NumCa")).Index();
    const int docNum = d.FieldByName(QStringLiteral("DocNum")).Index();
    const int period = d.FieldByName(QStringLiteral("PeriodID")).Index();
    const int debit = d.FieldByName(QStringLiteral("ItDebit")).Index();
    const int credit = d.FieldByName(QStringLiteral("ItCredit")).Index();
    const int date = d.FieldByName(QStringLiteral("DocDate")).Index();
    const int desc = d.FieldByName(QStringLiteral("NumDesc")).Index();
    for (int r = 0; r < d.RecordCount(); ++r) {
        const int w = d.ValueAt(r, numCa).ToInt();
        const QString n = d.ValueAt(r, docNum).ToString();
        const int p = d.ValueAt(r, period).ToInt();
        if (groups.isEmpty() || groups.last().numCa != w || groups.last().docNum != n || groups.last().periodID != p) {
            // The date and the word's description come from the group's first line; later lines
            // only add to the totals and move the end.
            Group g;
            g.first = r + 1;
            g.numCa = w;
            g.numDesc = d.ValueAt(r, desc).ToString();
            g.docNum = n;
            g.periodID = p;
            g.date = d.ValueAt(r, date).ToDateTime();
            groups << g;
        }
        Group& g = groups.last();
        g.last = r + 1;
        g.debit += PartLineRules::Exact(d.ValueAt(r, debit));
        g.credit += PartLineRules::Exact(d.ValueAt(r, credit));
    }
    return groups;
}

QList<int> TDefVoucherImportForm::VoucherStarts()
{
    QList<int> starts;
    for (const Group& g : Groups())
        starts << g.first;
    return starts;
}

namespace {

QString LineText(int row)
{
    return QStringLiteral("第 %1 行：").arg(row);
}

QString VoucherName(const QString& word, const QString& number)
{
    return QStringLiteral("凭证“%1-%2”").arg(word, number);
}

} // namespace

// Returns the index in groups of the first voucher whose number already exists on the server in
// the same period and under the same word, or -1. It queries per period and word instead of per
// voucher. It borrows the lists' dataset and closes it again when done.
int TDefVoucherImportForm::HeldNumber(const QList<Group>& groups)
{
    // The numbers of each period and word, read in lists of 500.
    QHash<std::pair<int, int>, QStringList> asked;
    for (const Group& g : groups)
        asked[{g.periodID, g.numCa}] << g.docNum;
    QSet<QString> held;
    ClientDataSet& ds = *m_lists->ds;
    ds.Close();
    ds.SetProviderName(QStringLiteral("QX_FINDocVoucher"));
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        for (qsizetype at = 0; at < it.value().size(); at += CodesPerLookup) {
            QStringList quoted;
            for (const QString& n : it.value().mid(at, CodesPerLookup))
                quoted << EntryData::Quoted(n);
            ds.Close();
            ds.SetCommandText(QStringLiteral("WHERE PeriodID = %1 AND NumCa = %2 AND DocNum IN (%3)")
                                  .arg(it.key().first)
                                  .arg(it.key().second)
                                  .arg(quoted.join(u',')));
            ds.Open();
            for (ds.First(); !ds.Eof(); ds.Next())
                held.insert(QStringLiteral("%1|%2|%3").arg(it.key().first).arg(it.key().second).arg(
                    ds.FieldByName(QStringLiteral("DocNum")).AsString()));
        }
    }
    ds.Close();
    // Goes through the groups in their own order, since the hash is in no useful order; the
    // voucher reported is thus the topmost one in the grid.
    for (int i = 0; i < groups.size(); ++i)
        if (held.contains(QStringLiteral("%1|%2|%3").arg(groups[i].periodID).arg(groups[i].numCa).arg(groups[i].docNum)))
            return i;
    return -1;
}

// Returns why the vouchers cannot be imported, or an empty string. The row is set to the first
// line of the voucher at fault, or to the line itself for a closed period, and is left alone when
// nothing is wrong. The tests that need only the lines in memory come first and the query for used
// numbers last.
QString TDefVoucherImportForm::Refusal(const QList<Group>& groups, int& row)
{
    // A draft dated in a closed period, as the voucher form refuses it.
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* stop = init && init->Active() ? init->FindField(QStringLiteral("StopAutoPost")) : nullptr;
    const Field* from = init && init->Active() ? init->FindField(QStringLiteral("GLNowPostingFrom")) : nullptr;
    // The test is skipped when StopAutoPost is on or no opening date is known. A line dated on the
    // opening day itself passes.
    if (!(stop && stop->AsBoolean()) && from && !from->IsNull()) {
        const QDate open = from->AsDateTime().Date();
        const int date = cdsData->FieldByName(QStringLiteral("DocDate")).Index();
        for (int r = 0; r < cdsData->RecordCount(); ++r)
            if (cdsData->ValueAt(r, date).ToDateTime().Date() < open) {
                row = r + 1;
                return LineText(row) + EntryData::ClosedPeriodText();
            }
    }
    for (const Group& g : groups) {
        // Compared after rounding to six places, so a smaller remainder does not count:
        // 100.0000004 against 100 is balanced.
        if (g.debit.Round(6) != g.credit.Round(6)) {
            row = g.first;
            return LineText(row) + VoucherName(g.numDesc, g.docNum) +
                   QStringLiteral("借贷金额不平衡（借方 %1，贷方 %2），不能导入。").arg(g.debit.ToString(), g.credit.ToString());
        }
    }
    QSet<QString> seen;
    for (const Group& g : groups) {
        const QString key = QStringLiteral("%1|%2|%3").arg(g.periodID).arg(g.numCa).arg(g.docNum);
        if (seen.contains(key)) {
            row = g.first;
            return LineText(row) + VoucherName(g.numDesc, g.docNum) +
                   QStringLiteral("在导入文件的同一会计期间出现了两次，不能导入。");
        }
        seen.insert(key);
    }
    if (const int held = HeldNumber(groups); held >= 0) {
        row = groups[held].first;
        return LineText(row) + VoucherName(groups[held].numDesc, groups[held].docNum) +
               QStringLiteral("的凭证字号在其会计期间已被使用，不能导入。");
    }
    return QString();
}

// Appends the header record of one voucher to cdsEntry and posts it in memory. The values come
// from the group's first line, so differing header values on later lines have no effect. The group
// must already have its entry. DocIndex is left to Save.
void TDefVoucherImportForm::FillHeader(const Group& group)
{
    ClientDataSet& e = *cdsEntry;
    ClientDataSet& d = *cdsData;
    d.SetRecNo(group.first);
    e.Append();
    // A default for sheets without this column; a value on the line replaces it in the loop below.
    e.FieldByName(QStringLiteral("AccesCount")).SetAsInteger(0);
    for (const char* name : {"DocDate", "NumCa", "NumDesc", "DocNum", "PeriodID", "Handler", "AccesCount", "RefInfo1",
                             "RefInfo2", "Remark"})
        if (!d.FieldByName(QLatin1String(name)).IsNull())
            e.FieldByName(QLatin1String(name)).SetValue(d.FieldByName(QLatin1String(name)).Value());
    e.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(group.entry);
    // The display number of the sheet's word and number.
    const QString sNum = VoucherNumberText::Of(e.FieldByName(QStringLiteral("NumDesc")).AsString(),
                                               e.FieldByName(QStringLiteral("DocNum")).AsString());
    if (!sNum.isEmpty())
        e.FieldByName(QStringLiteral("DocSNum")).SetAsString(sNum);
    for (const char* off : {"HandWrtten", "Printed", "CheckTag", "DueTag", "Reverse", "AdjustmentTran", "FixedExRate",
                            "ApproveTag"})
        e.FieldByName(QLatin1String(off)).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("AutoTag")).SetAsString(QStringLiteral("N"));
    e.FieldByName(QStringLiteral("ObjType")).SetAsInteger(2101);
    if (Field* type = e.FindField(QStringLiteral("DocType")))
        type->SetAsString(QStringLiteral("01"));
    // The header's tax date comes from DocTaxDate, not from the line's own TaxDate, and falls back
    // to the voucher date.
    const Variant taxDate = d.FieldByName(QStringLiteral("DocTaxDate")).IsNull()
                                ? d.FieldByName(QStringLiteral("DocDate")).Value()
                                : d.FieldByName(QStringLiteral("DocTaxDate")).Value();
    e.FieldByName(QStringLiteral("TaxDate")).SetValue(taxDate);
    // The sums over the voucher's lines, not values from the sheet. Refusal has already found them
    // equal to six places.
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocDebit")), group.debit);
    PartLineRules::Store(e.FieldByName(QStringLiteral("DocCredit")), group.credit);
    e.FieldByName(QStringLiteral("UserDocID")).Clear();
    e.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CG"));
    e.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("导入"));
    const QString user = QXDllExport::GetUserName();
    const QString userID = QXDllExport::GetUserID();
    const platform::DateTime now = QXDllExport::GetSysDateTime();
    for (const char* name : {"Ratifier", "Maker"})
        e.FieldByName(QLatin1String(name)).SetAsString(user);
    for (const char* id : {"RatifierID", "MakerID"})
        e.FieldByName(QLatin1String(id)).SetAsString(userID);
    for (const char* date : {"ApproveDate", "MakeDate"})
        e.FieldByName(QLatin1String(date)).SetAsDateTime(now);
    e.Post();
}

// Writes the headers and lines inside the caller's transaction. The voucher lock comes first, then
// the numbers are tested again: Refusal tested them before the lock, and another user may have
// saved one of them since. An error leaves undoing the changes to btnOkClick.
void TDefVoucherImportForm::Save(QList<Group>& groups)
{
    ClientDataSet& d = *cdsData;
    QXDllExport::ExecuteBatch(QStringLiteral("-- rights: 2101\n-- writes: T0000039\n") +
                              LockRows::Statement(LockRows::Voucher));
    if (const int held = HeldNumber(groups); held >= 0)
        throw platform::Error(LineText(groups[held].first) + VoucherName(groups[held].numDesc, groups[held].docNum) +
                              QStringLiteral("的凭证字号在其会计期间已被使用，不能导入。"));
    QHash<QString, int> nextIndex;   // scope (VoucherIndex::Scope::Where) -> next DocIndex
    for (const Group& g : groups) {
        const QString scope = VoucherIndex::Scope{PeriodIndexes, g.periodID}.Where();
        // The highest index is read once per scope and then counted on here. The new headers reach
        // the server only at the end, so a second query would return the same maximum. If the
        // scope starts at 18, its three vouchers get 18, 19 and 20.
        if (!nextIndex.contains(scope))
            nextIndex.insert(scope, VoucherIndex::Next(QXDllExport::QueryFieldMaxValue(
                                        QStringLiteral("T0210100"), QStringLiteral("DocIndex"), scope, QStringLiteral("I"))));
        FillHeader(g);
        cdsEntry->Edit();
        cdsEntry->FieldByName(QStringLiteral("DocIndex")).SetAsInteger(nextIndex[scope]++);
        cdsEntry->Post();
        for (int r = g.first, n = 1; r <= g.last; ++r, ++n) {
            d.SetRecNo(r);
            d.Edit();
            d.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(g.entry);
            d.FieldByName(QStringLiteral("ItNum")).SetAsInteger(n);
            d.FieldByName(QStringLiteral("DocIt")).SetAsInteger(n);
            if (d.FieldByName(QStringLiteral("TaxDate")).IsNull())
                d.FieldByName(QStringLiteral("TaxDate")).SetValue(d.FieldByName(QStringLiteral("DocDate")).Value());
            if (d.FieldByName(QStringLiteral("DocTaxDate")).IsNull())
                d.FieldByName(QStringLiteral("DocTaxDate")).SetValue(d.FieldByName(QStringLiteral("DocDate")).Value());
            d.Post();
        }
    }
    // Headers are sent before the lines that refer to them.
    QXDllExport::ApplyUpdatesChecked(*cdsEntry, false);
    QXDllExport::ApplyUpdatesChecked(d, false);
}

// Runs the whole import: check, group, refuse or save. Up to the save nothing is written to the
// server, and a fault found there is shown and leaves the form open for correction. A failed save
// puts the lines back as they were after the check. The dialog closes only on success.
void TDefVoucherImportForm::btnOkClick()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    // Save posts the lines while numbering them, and those posts must not start the line check
    // again.
    Checking = false;
    QXDllExport::WaitScope wait;
    struct Done {
        TDefVoucherImportForm* form;
        ~Done()
        {
            form->Checking = true;
            form->cdsData->EnableControls();
        }
    } done{this};
    cdsEntry->Close();
    // Opens the header dataset without rows, which also removes headers from an earlier attempt.
    cdsEntry->SetCommandText(QStringLiteral("WHERE -1=1"));
    cdsEntry->Open();
    cdsData->DisableControls();
    try {
        CheckAllLines();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
        return;
    }
    QList<Group> groups = Groups();
    int row = 0;
    if (const QString refusal = Refusal(groups, row); !refusal.isEmpty()) {
        Focus(row);
        QXUtils::ShowErrorInfo(refusal);
        return;
    }
    // The lines as they stand, put back when the save fails.
    const platform::DataSetSnapshot lines = cdsData->TakeSnapshot();
    try {
        // The voucher ids and the numbering counter (one number a voucher;
        // the vouchers keep the sheet's numbers) are taken first, in
        // transactions of TakesPerCommit vouchers: one transaction updating
        // a counter row thousands of times makes every later take slower
        // (PostgreSQL keeps each version of the row to the commit), and a
        // commit per take waits for the disk each time (SQLite). Taken ids
        // and numbers stay taken when the save fails, as with any failed
        // save. The lock order holds: numbers before the voucher lock.
        constexpr int TakesPerCommit = 100;
        std::optional<QXDllExport::ServerTransaction> takes;
        // With 250 vouchers, transactions start at 0, 100 and 200 and commit after 99, 199 and
        // 249. The second part of the commit condition closes the last, shorter batch.
        for (int i = 0; i < groups.size(); ++i) {
            if (i % TakesPerCommit == 0)
                takes.emplace();
            QXDllExport::GetNextDocNum(2101, groups[i].numCa, true, groups[i].date);
            // Must be filled before Save, which writes it to the header and to the lines.
            groups[i].entry = QXDllExport::GetNewEntityID(QStringLiteral("2101"), true);
            if (i % TakesPerCommit == TakesPerCommit - 1 || i == groups.size() - 1)
                takes->Commit();
        }
        QXDllExport::ServerTransaction transaction;
        Save(groups);
        transaction.Commit();
    } catch (const std::exception& failure) {
        const auto* error = dynamic_cast<const platform::Error*>(&failure);
        const QString text = error ? error->Message() : QString::fromUtf8(failure.what());
        // A line may have been left in edit state where Save broke off; that edit is ended before
        // the snapshot is restored.
        if (cdsData->State() != platform::dsBrowse)
            cdsData->Cancel();
        cdsData->RestoreSnapshot(lines);
        cdsEntry->CancelUpdates();
        QXUtils::ShowErrorInfo(QStringLiteral("记账凭证导入失败，失败原因：") + text);
        return;
    }
    // The change logs are merged only after the commit. Until then the failure branch still needs
    // the one of cdsEntry for CancelUpdates.
    cdsEntry->MergeChangeLog();
    cdsData->MergeChangeLog();
    QXUtils::ShowInformation(QStringLiteral("记账凭证导入成功。"));
    accept();
}
