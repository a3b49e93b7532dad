/*
 * Builds the condition bar of an ageing report and keeps its choices in small datasets: cdsDays
 * holds the buckets, and the single row of cdsWhere holds the currency and the code range. The
 * constructor only creates and wires the controls; InitFrame must run before the conditions have
 * values. Editor signals write into cdsWhere and may call OnReload, while the setters block those
 * signals so that code can change a condition without a reload. Bucket edits go through m_editor,
 * whose callback refreshes the shown text and saves the file.
 */
#include "modules/recordkit/DaysIfFrame.h"

#include "modules/recordkit/BucketEditor.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelListForm.h"
#include "ledger/BookBatch.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Marks the combined-currency choice in both cdsCur and cdsWhere. It is not a real currency code,
// so CurrencyFormat replaces it before looking up a format.
const QString AllCur = QStringLiteral("ALLCUR");

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QLabel* AddLabel(QWidget* parent, QHBoxLayout* row, const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    row->addWidget(label);
    row->addWidget(buddy);
    return label;
}

} // namespace

// The party is kept by reference and must outlive the frame, as the static objects from
// SupplierSide and CustomerSide do.
TDaysIfDBFrame::TDaysIfDBFrame(const recordkit::PartySide& party, QWidget* parent) : QWidget(parent), m_party(party)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);

    cdsDays = new ClientDataSet(QStringLiteral("cdsDays"));
    // The editor refers to cdsDays, so the dataset has to exist first. Both optional rules stay
    // off here, which means the validator itself accepts a whole number on the first spare slot.
    m_editor = std::make_unique<recordkit::BucketEditor>(*cdsDays, recordkit::BucketRules{});
    cdsCur = new ClientDataSet(QStringLiteral("cdsCur"));
    cdsCur->SetProviderName(QStringLiteral("QX_BMListCurrency"));
    cdsWhere = new ClientDataSet(QStringLiteral("cdsWhere"));
    cdsLookup = new ClientDataSet(QStringLiteral("cdsLookup"));

    edDays = new platform::ui::PopupEdit(this);
    edDays->setObjectName(QStringLiteral("edDays"));
    edDays->setFixedWidth(150);
    edDays->SetReadOnly(true);
    // The grid host has no parent widget, so the destructor deletes it explicitly.
    grdDaysHost = new platform::ui::Grid(nullptr);
    grdDaysHost->setObjectName(QStringLiteral("cxgDays"));
    grdDays = grdDaysHost->CreateView();
    grdDays->setObjectName(QStringLiteral("grdDays"));
    grdDays->SetKeyFieldNames(QStringLiteral("RowID"));
    grdDays->SetEditing(true);
    grdDaysHost->resize(220, 12 * 20 + 23);
    edDays->SetPopupControl(grdDaysHost);
    AddLabel(this, row, QStringLiteral("账龄段"), edDays);

    edItemCode = new platform::ui::ButtonEdit(this);
    edItemCode->setObjectName(QStringLiteral("edItemCode"));
    edEndItemCode = new platform::ui::ButtonEdit(this);
    edEndItemCode->setObjectName(QStringLiteral("edEndItemCode"));
    for (auto* e : {edItemCode, edEndItemCode})
        e->setFixedWidth(100);
    AddLabel(this, row, Utf8(party.codeCaption), edItemCode);
    AddLabel(this, row, QStringLiteral("至"), edEndItemCode);

    edCur = new platform::ui::LookupComboBox(this);
    edCur->setObjectName(QStringLiteral("edCur"));
    edCur->setFixedWidth(120);
    edCur->SetListDataSet(cdsCur);
    edCur->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edCur->SetListFieldNames(QStringLiteral("CurrName"));
    edCur->SetShowListHeader(false);
    edCur->SetDropDownRows(18);
    AddLabel(this, row, QStringLiteral("货币"), edCur);

    edEndDate = new platform::ui::DateEdit(this);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    edEndDate->SetShowTime(false);
    edEndDate->SetSaveTime(false);
    edEndDate->SetDisplayFormat(QStringLiteral("yyyy-mm-dd"));
    edEndDate->setFixedWidth(100);
    AddLabel(this, row, QStringLiteral("截止日期"), edEndDate);

    btnRefresh = new TQXSpeedButton(this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    btnRefresh->SetCaption(QStringLiteral("刷新"));
    btnRefresh->setToolTip(QStringLiteral("刷新数据"));
    btnRefresh->SetFlat(true);
    btnRefresh->setFixedSize(44, 22);
    row->addWidget(btnRefresh);
    row->addStretch(1);

    connect(btnRefresh, &TQXSpeedButton::OnClick, this, [this] { Reload(); });
    connect(edCur, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        // The row does not exist until InitFrame has created it, so earlier changes of the editor
        // are not stored.
        if (cdsWhere->Active()) {
            cdsWhere->Edit();
            cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(edCur->EditValue());
            cdsWhere->Post();
        }
        // InitFrame sets this editor itself; the flag keeps that from starting a reload before the
        // cut-off date is set.
        if (!m_initializing && !CurrCode().isEmpty() && !BucketText().isEmpty())
            Reload();
    });
    for (int field : {0, 1}) {
        platform::ui::ButtonEdit* edit = field == 0 ? edItemCode : edEndItemCode;
        connect(edit, &platform::ui::CustomEdit::EditValueChanged, this, [this, field, edit] {
            QString error;
            // CodeEntered writes the completed code back with signals blocked, so this handler
            // does not run a second time for the same entry.
            if (!CodeEntered(field, edit->EditText(), error)) {
                QXUtils::ShowWarningInfo(error);
                edit->setFocus();
            }
        });
        connect(edit, &platform::ui::CustomEdit::ButtonClick, this, [this, field](int) { PickCode(field); });
    }
    connect(edDays, &platform::ui::PopupEdit::InitPopup, this, [this] { OpenBucketEditor(); });
    connect(edDays, &platform::ui::PopupEdit::PopupClosed, this, [this](bool) {
        try {
            CloseBucketEditor();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    m_editor->GuardFocus(*grdDays, this);
}

TDaysIfDBFrame::~TDaysIfDBFrame()
{
    // The combo box and the grid view let go of their datasets before these are deleted; otherwise
    // they would hold dangling pointers while being torn down.
    FreePicker();
    edCur->SetListDataSet(nullptr);
    grdDays->SetDataSet(nullptr);
    delete grdDaysHost;
    delete cdsDays;
    delete cdsCur;
    delete cdsWhere;
    delete cdsLookup;
}

void TDaysIfDBFrame::InitFrame()
{
    m_initializing = true;
    // The destructor clears the flag on every way out, including an exception from opening the
    // currency list. A flag left set would stop currency changes from reloading.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_initializing};
    if (!recordkit::LoadBuckets(*cdsDays, FilePath, FallbackPath)) {
        recordkit::FillDefaultBuckets(*cdsDays);
        // A file that cannot be written is reported; the reports still run
        // on the default list in memory.
        try {
            recordkit::SaveBuckets(*cdsDays, FilePath);
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    }
    // This has to follow the loading or the default fill, because Attach looks up the fields
    // DayDesc and Days by name. The default list was saved above without the hook for the same
    // reason.
    AttachBucketList();
    RebuildState();
    cdsDays->First();

    // A second InitFrame call keeps the open currency list, so the combined entry is not inserted
    // twice.
    if (!cdsCur->Active()) {
        cdsCur->SetRemoteServer(QXDllExport::ShellConnection);
        cdsCur->Open();
        cdsCur->First();
        cdsCur->Insert();
        cdsCur->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(AllCur));
        cdsCur->FieldByName(QStringLiteral("CurrName")).SetValue(Variant(QStringLiteral("(综合本位币)")));
        cdsCur->Post();
        // Folds the inserted row into the base data, so it does not remain as a pending change.
        cdsCur->MergeChangeLog();
    }
    if (!cdsWhere->Active()) {
        cdsWhere->AddField(QStringLiteral("CurrCode"), platform::FieldType::String, 8);
        cdsWhere->AddField(QStringLiteral("ItemCode"), platform::FieldType::String, 64);
        cdsWhere->AddField(QStringLiteral("EndItemCode"), platform::FieldType::String, 64);
        cdsWhere->CreateDataSet();
        // The one condition row starts with both range codes null, which means no limit on the
        // party.
        cdsWhere->Append();
        cdsWhere->FieldByName(QStringLiteral("CurrCode")).SetValue(Variant(AllCur));
        cdsWhere->Post();
    }
    // On a repeated call this shows the currency chosen earlier, while the cut-off date below goes
    // back to the session date.
    edCur->SetEditValue(Variant(CurrCode()));
    edEndDate->SetEditValue(Variant(platform::DateTime::FromDate(QXDllExport::GetSysDate().Date())));
}

void TDaysIfDBFrame::AttachBucketList()
{
    grdDays->SetDataSet(cdsDays);
    recordkit::BucketEditor::AddColumns(*grdDays);
    // The height follows the rows: 12 slots need 12 row heights plus the header, so the list fits
    // without scrolling.
    grdDaysHost->resize(220, cdsDays->RecordCount() * QXFrame::CGridDataRowHeight + QXFrame::CGridHeaderHeight);
    // After every post the text, the count and the file follow the list.
    m_editor->Attach([this] {
        // Runs inside the editor's AfterPost, after the last bucket was adjusted. The posts made
        // for that adjustment do not come here, so one user edit writes the file once.
        RebuildState();
        recordkit::SaveBuckets(*cdsDays, FilePath);
    });
}

void TDaysIfDBFrame::RebuildState()
{
    m_editor->Rebuild();
    // The text is derived from the list, so showing it must not look like an entry by the user.
    const QSignalBlocker block(edDays);
    edDays->SetEditValue(Variant(BucketText()));
}

int TDaysIfDBFrame::BucketCount() const
{
    return m_editor->State().count;
}

bool TDaysIfDBFrame::BucketEditorOpen() const
{
    return m_editor->open;
}

bool TDaysIfDBFrame::CheckConditions()
{
    const auto fail = [](QWidget* editor, const char* message) {
        // Focus goes only to a visible editor, so the check also works while the bar is hidden.
        // The first failed condition ends the check, in the order buckets, date, currency.
        if (editor->isVisible())
            editor->setFocus();
        QXUtils::ShowInformation(Utf8(message));
        return false;
    };
    if (BucketText().isEmpty())
        return fail(edDays, "必须选择账龄段！");
    if (!EndDate().isValid())
        return fail(edEndDate, "必须输入截止日期！");
    if (CurrCode().isEmpty())
        return fail(edCur, "必须选择货币！");
    return true;
}

recordkit::BucketSql TDaysIfDBFrame::Sql() const
{
    recordkit::BucketSql sql;
    sql.count = BucketCount();
    // The bounds are read from the rows at the time of the call, for the first count buckets only,
    // so the spare slots take no part.
    sql.bounds = recordkit::BucketBounds(*cdsDays, sql.count);
    sql.cutoff = EndDate();
    sql.debitType = m_party.debitType;
    sql.creditType = m_party.creditType;
    return sql;
}

void TDaysIfDBFrame::FreePicker()
{
    delete Picker;
    // The null pointer makes the next PickCode create a new picker, and makes a second FreePicker
    // call harmless.
    Picker = nullptr;
}

QString TDaysIfDBFrame::BucketText() const
{
    return m_editor->State().text;
}

QStringList TDaysIfDBFrame::BucketTitles() const
{
    return m_editor->State().titles;
}

namespace {

QString WhereValue(ClientDataSet* where, const char* field)
{
    // Without a condition row the answer is an empty string, the same as for a null or blank
    // field, so callers need just one test.
    if (!where->Active() || where->IsEmpty())
        return {};
    return where->FieldByName(QLatin1String(field)).AsString().trimmed();
}

void SetWhereValue(ClientDataSet* where, const char* field, const QString& value)
{
    // Does nothing until InitFrame has made the row. An empty value is stored as null rather than
    // as an empty text.
    if (!where->Active() || where->IsEmpty())
        return;
    where->Edit();
    where->FieldByName(QLatin1String(field)).SetValue(value.isEmpty() ? Variant() : Variant(value));
    where->Post();
}

} // namespace

QString TDaysIfDBFrame::CurrCode() const
{
    return WhereValue(cdsWhere, "CurrCode");
}

QString TDaysIfDBFrame::RangeStart() const
{
    return WhereValue(cdsWhere, "ItemCode");
}

QString TDaysIfDBFrame::RangeEnd() const
{
    return WhereValue(cdsWhere, "EndItemCode");
}

QDate TDaysIfDBFrame::EndDate() const
{
    const Variant value = edEndDate->EditValue();
    // An empty editor gives an invalid QDate, which is what CheckConditions tests for.
    return value.IsEmpty() ? QDate() : value.ToDateTime().Date();
}

void TDaysIfDBFrame::SetRange(const QString& start, const QString& end)
{
    SetWhereValue(cdsWhere, "ItemCode", start);
    SetWhereValue(cdsWhere, "EndItemCode", end);
    // With signals on, each assignment would run CodeEntered, which could replace the given code
    // by a completed one and reload on the end code. Here both codes are taken exactly as passed.
    const QSignalBlocker a(edItemCode);
    const QSignalBlocker b(edEndItemCode);
    edItemCode->SetEditValue(Variant(start));
    edEndItemCode->SetEditValue(Variant(end));
}

void TDaysIfDBFrame::SetCurrCode(const QString& code)
{
    SetWhereValue(cdsWhere, "CurrCode", code);
    // The blocked signal means no reload follows; the caller starts one if it wants the new
    // currency shown.
    const QSignalBlocker block(edCur);
    edCur->SetEditValue(Variant(code));
}

void TDaysIfDBFrame::SetEndDate(const QDate& date)
{
    edEndDate->SetEditValue(date.isValid() ? Variant(platform::DateTime::FromDate(date)) : Variant());
}

QString TDaysIfDBFrame::CurrencyFormat() const
{
    // With "ALLCUR" chosen the session currency's format is looked up, since the inserted row was
    // given no FormatStr of its own.
    const QString code = CurrCode() == AllCur ? QXDllExport::SysValues.SysCur : CurrCode();
    if (cdsCur->Active()) {
        const Variant format = cdsCur->Lookup(QStringLiteral("CurrCode"), Variant(code), QStringLiteral("FormatStr"));
        if (!format.IsEmpty() && !format.ToString().isEmpty())
            return format.ToString();
    }
    // Used when the currency list is closed, the code is not found or its format is empty: at
    // least two and at most six decimals, with thousands separators.
    return QStringLiteral(",0.00####;-,0.00####");
}

bool TDaysIfDBFrame::TitleEntered(int row, const QString& title, QString& errorText)
{
    const int count = BucketCount();
    // With 4 buckets, rows 1 to 5 may be titled and row 6 is refused, which keeps the list free of
    // gaps. Locate also makes the row current, as Post edits the current row.
    if (row < 1 || row > count + 1 || !cdsDays->Locate(QStringLiteral("RowID"), Variant(row))) {
        errorText = QStringLiteral("输入标题无效！");
        return false;
    }
    // A blank title on the spare slot changes nothing, so it succeeds without a post and without
    // writing the file.
    if (row == count + 1 && title.trimmed().isEmpty())
        return true;
    // A blank title is stored as null. On the last bucket this removes it; on an earlier one the
    // validator throws, and Post returns that message in errorText.
    return m_editor->Post([&] { cdsDays->FieldByName(QStringLiteral("DayDesc")).SetValue(title.trimmed().isEmpty() ? Variant() : Variant(title)); },
                errorText);
}

bool TDaysIfDBFrame::DaysEntered(int row, const QString& days, QString& errorText)
{
    // Stricter than for titles: with 4 buckets row 5 is refused, because a slot has to get its
    // title before it can have days.
    if (row < 1 || row > BucketCount() || !cdsDays->Locate(QStringLiteral("RowID"), Variant(row))) {
        errorText = QStringLiteral("输入天数无效！");
        return false;
    }
    return m_editor->Post([&] { cdsDays->FieldByName(QStringLiteral("Days")).SetValue(days.trimmed().isEmpty() ? Variant() : Variant(days.trimmed())); },
                errorText);
}

QPair<int, int> TDaysIfDBFrame::AllowedCell(int row, int column) const
{
    return m_editor->AllowedCell(row, column);
}

void TDaysIfDBFrame::OpenBucketEditor()
{
    grdDays->SetHeaderHeight(QXFrame::CGridHeaderHeight);
    grdDays->SetDataRowHeight(QXFrame::CGridDataRowHeight);
    grdDays->setFont(font());
    // The cursor and focus are placed while open is still false, so the focus rules do not
    // interfere.
    cdsDays->First();
    grdDays->SetFocusedColumn(grdDays->ColumnByFieldName(QStringLiteral("DayDesc")));
    m_editor->open = true;
}

void TDaysIfDBFrame::CloseBucketEditor()
{
    // Cleared first, so that cursor moves during the post or the cancel are no longer redirected
    // by the AfterScroll rule.
    m_editor->open = false;
    try {
        // Posts an edit still pending in the grid, which runs the validators and, on success, the
        // saving callback.
        cdsDays->CheckBrowseMode();
    } catch (...) {
        // A refused value: every change not yet saved goes.
        if (cdsDays->State() != platform::dsBrowse)
            cdsDays->Cancel();
        cdsDays->CancelUpdates();
        // After the rollback the count and titles are read again, so they match the restored rows.
        RebuildState();
        return;
    }
    RebuildState();
}

bool TDaysIfDBFrame::CodeEntered(int field, const QString& typed, QString& errorText)
{
    const QString text = typed.trimmed();
    const char* name = field == 0 ? "ItemCode" : "EndItemCode";
    platform::ui::ButtonEdit* edit = field == 0 ? edItemCode : edEndItemCode;
    // Clearing a code always succeeds and lifts that end of the range, with no query and no
    // reload.
    if (text.isEmpty()) {
        SetWhereValue(cdsWhere, name, QString());
        return true;
    }
    const QString code = Utf8(m_party.codeField);
    cdsLookup->Close();
    cdsLookup->SetRemoteServer(QXDllExport::ShellConnection);
    cdsLookup->SetProviderName(Utf8(m_party.completeProvider));
    // With codes 0999, 1001 and 1002, typing "10" finds 1001, the lowest match. Both texts go into
    // one arg call on purpose: chained calls would also replace a "%1" inside the typed text.
    cdsLookup->SetCommandText(QStringLiteral("TOP 1 WHERE %1 Like '%2%' ORDER BY %1").arg(code, BookBatch::SqlText(text)));
    cdsLookup->Open();
    // On a miss the condition row keeps its former code, while the editor still shows what was
    // typed.
    if (cdsLookup->IsEmpty()) {
        cdsLookup->Close();
        errorText = Utf8(m_party.notFound);
        return false;
    }
    // Copied before Close, since the field has no current row afterwards.
    const QString found = cdsLookup->FieldByName(code).AsString();
    cdsLookup->Close();
    SetWhereValue(cdsWhere, name, found);
    {
        const QSignalBlocker block(edit);
        edit->SetEditValue(Variant(found));
    }
    if (field == 1)
        Reload();
    return true;
}

void TDaysIfDBFrame::PickCode(int field)
{
    // The picker is created on first use and then reused until FreePicker. Cancelling it, or
    // accepting an empty list, leaves the range as it was.
    if (!Picker)
        Picker = m_party.createPicker(this);
    if (Picker->exec() != QDialog::Accepted || !Picker->cdsData->Active() || Picker->cdsData->IsEmpty())
        return;
    const QString found = Picker->cdsData->FieldByName(Utf8(m_party.codeField)).AsString();
    SetWhereValue(cdsWhere, field == 0 ? "ItemCode" : "EndItemCode", found);
    platform::ui::ButtonEdit* edit = field == 0 ? edItemCode : edEndItemCode;
    {
        const QSignalBlocker block(edit);
        edit->SetEditValue(Variant(found));
    }
    if (field == 1)
        Reload();
}

void TDaysIfDBFrame::Reload()
{
    // Calling an empty std::function throws, so a frame without an owner's callback simply skips
    // the reload.
    if (OnReload)
        OnReload();
}
