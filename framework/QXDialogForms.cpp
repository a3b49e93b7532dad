#include "framework/QXDialogForms.h"
#include "client/ShellText.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/SetWhereForm.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QRegularExpression>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

using platform::ClientDataSet;
using platform::Variant;
using platform::VariantArray;
using namespace QXFrame;
using QXUtils::ShowErrorInfo;
using QXUtils::ShowWarningInfo;

namespace {

// " ORDER BY " and the order, or the order alone when it already starts
// with ORDER BY (any case and spacing); empty without an order.
QString OrderClause(const QString& order)
{
    if (order.trimmed().isEmpty())
        return QString();
    static const QRegularExpression ordered(QStringLiteral("^\\s*ORDER\\s+BY\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    return ordered.match(order).hasMatch() ? QLatin1Char(' ') + order.trimmed() : QStringLiteral(" ORDER BY ") + order;
}

// The shell's wait cursor; a dialog made before the plug-in has a shell
// (the tests' recording server) has none to show.
void Wait()
{
    if (QXDllExport::ShellIntf)
        QXDllExport::BeginWait();
}
void EndWait()
{
    if (QXDllExport::ShellIntf)
        QXDllExport::EndWait(false);
}

using ShellText::Quoted;

platform::ui::GridLines FindGridLines()
{
    switch (CFindGridLines) {
    case 1:
        return platform::ui::GridLines::Horizontal;
    case 2:
        return platform::ui::GridLines::None;
    case 3:
        return platform::ui::GridLines::Vertical;
    default:
        break;
    }
    return platform::ui::GridLines::Both;
}

// The grid looks of find and lookup dialogs.
void StyleFindGrid(TQXCustomForm& form)
{
    if (auto* view = form.GridView()) {
        view->SetNativeStyle(true);
        view->setSortingEnabled(true);
        view->SetGridLines(FindGridLines());
    }
}

// Grows form so that its grid shows whole rows.
void FitRows(TQXCustomForm& form)
{
    auto* grid = form.GridControl();
    auto* view = form.GridView();
    if (!grid || !view)
        return;
    int b = grid->height();
    if (view->ShowFooter())
        b -= CGridFooterHeight;
    if (auto* banded = qobject_cast<platform::ui::BandedGridView*>(view); banded && banded->ShowBandHeaders())
        b -= CGridHeaderHeight;
    if (view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        b -= QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int extra = TChildDialogForm::WholeRowsExtra(b, view->frameWidth(), CFindGridLines == 2 || CFindGridLines == 3);
    if (extra > 0)
        form.resize(form.width(), form.height() + extra);
}

} // namespace

// ---- TChildDialogForm

TChildDialogForm::TChildDialogForm(QWidget* parent) : TQXCustomForm(parent)
{
    // Given to every client dataset of the dialog when the looks are applied,
    // which also opens those tagged 1.
    SetConnection(QXDllExport::ShellConnection);
    // A plain dialog window; a descendant that sets its own flags (and its
    // Tag to -1) keeps them. Set here, not when the looks are applied: a
    // dialog first shown by exec() gets its looks in its show event, where
    // changing the flags would hide it again.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

TChildDialogForm::~TChildDialogForm() = default;

QString TChildDialogForm::BuildLookupAccountText(const QString& code, const QString& condition)
{
    QString text = QStringLiteral("Top 1 WHERE AcctCode = ") + Quoted(code) + QStringLiteral(" AND IsNode = 1");
    if (!condition.isEmpty())
        text += QStringLiteral(" AND ") + condition;
    return text + QStringLiteral(" ORDER BY AcctCode");
}

ClientDataSet& TChildDialogForm::LookupAccount(const QString& code, const QString& condition)
{
    if (!m_lookupDataSet) {
        m_lookupDataSet = std::make_unique<ClientDataSet>(QStringLiteral("LookupDataSet"));
        m_lookupDataSet->SetRemoteServer(QXDllExport::ShellConnection);
    }
    ClientDataSet& ds = *m_lookupDataSet;
    ds.Close();
    ds.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    ds.SetCommandText(BuildLookupAccountText(code, condition));
    ds.Open();
    return ds;
}

void TChildDialogForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    TQXCustomForm::DoKeyDown(key, shift);
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    if (key == Qt::Key_L && (shift & all) == all && GridControl() && GridView() && GetMainDataSet() &&
        GetMainDataSet()->Active() && QXDllExport::SysValues.DesignModule)
        ApplyCatalogueLayout();
}

void TChildDialogForm::ApplyCatalogueLayout()
{
    platform::ui::GridView* view = GridView();
    ClientDataSet* main = GetMainDataSet();
    if (!view || !main)
        return;
    ClientDataSet catalogue(QStringLiteral("cdsDataObject"));
    catalogue.SetRemoteServer(QXDllExport::ShellConnection);
    catalogue.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    catalogue.SetCommandText(QStringLiteral("WHERE DataObject = ") + Quoted(main->ProviderName()) +
                             QStringLiteral(" ORDER BY Index"));
    catalogue.Open();
    view->BeginUpdate();
    struct Finish {
        platform::ui::GridView* view;
        ~Finish() { view->EndUpdate(); }
    } finish{view};
    for (catalogue.First(); !catalogue.Eof(); catalogue.Next()) {
        platform::ui::GridColumn* column =
            view->ColumnByFieldName(catalogue.FieldByName(QStringLiteral("ColumnName")).AsString());
        if (!column)
            continue;
        column->SetIndex(catalogue.FieldByName(QStringLiteral("Index")).AsInteger());
        column->SetWidth(catalogue.FieldByName(QStringLiteral("Width")).AsInteger());
        column->SetVisible(catalogue.FieldByName(QStringLiteral("IsVisible")).AsBoolean() &&
                           !catalogue.FieldByName(QStringLiteral("InnerTag")).AsBoolean());
        column->SetCaption(catalogue.FieldByName(QStringLiteral("Caption")).AsString());
    }
}

QRect TChildDialogForm::HostMainWindowRect()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QXShellMainForm"))
            return w->frameGeometry();
    if (QWidget* w = QApplication::activeWindow())
        return w->frameGeometry();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return QRect(0, 0, 800, 600);
}

QSize TChildDialogForm::HostMainWindowSize()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("QXShellMainForm"))
            return w->size();
    if (QWidget* w = QApplication::activeWindow())
        return w->size();
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableSize();
    return QSize(800, 600);
}

int TChildDialogForm::WholeRowsExtra(int gridHeight, int borderWidth, bool gridLinesOff)
{
    int c = gridHeight - CGridLineWidth - CGridHeaderHeight - 2 * borderWidth;
    if (gridLinesOff)
        --c;
    if (CGridDataRowHeight <= 0)
        return 0;
    const int r = c % CGridDataRowHeight;
    return r > 0 ? CGridDataRowHeight - r : 0;
}

// ---- TFindDialogForm

TFindDialogForm::TFindDialogForm(QWidget* parent) : TChildDialogForm(parent) {}

QSize TFindDialogForm::SizeAfterMainWindow(const QSize& mainWindow, const QSize& dialog)
{
    QSize size = dialog;
    const int fifthW = mainWindow.width() / 5;
    if (fifthW <= 164)
        size.setWidth(660);
    else if (fifthW * 4 > dialog.width() && fifthW * 4 < mainWindow.width())
        size.setWidth(fifthW * 4);
    const int fifthH = mainWindow.height() / 5;
    if (fifthH <= 115)
        size.setHeight(348);
    else if (fifthH * 3 > dialog.height() && fifthH * 3 < mainWindow.height())
        size.setHeight(fifthH * 3);
    return size;
}

void TFindDialogForm::InitForm()
{
    TChildDialogForm::InitForm();
    // A grid the form made itself is sized and styled before the looks.
    SizeAndStyleGrid();
}

void TFindDialogForm::LooksApplied()
{
    TChildDialogForm::LooksApplied();
    // The grid the looks attached: sized after the main window and styled.
    SizeAndStyleGrid();
}

void TFindDialogForm::SizeAndStyleGrid()
{
    if (!GridControl() || m_gridSized)
        return;
    m_gridSized = true;
    if (QXFrame::Tag(GridControl()) != 100 && QXFrame::Tag(this) == 0)
        resize(SizeAfterMainWindow(HostMainWindowSize(), size()));
    StyleFindGrid(*this);
}

void TChildDialogForm::FitToWholeRows()
{
    FitRows(*this);
}

void TFindDialogForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && GridControl() && GridView()) {
        GridView()->SetNoDataText(QStringLiteral(" "));
        FitToWholeRows();
    }
    TChildDialogForm::showEvent(event);
}

// ---- TDocFindForm

TDocFindForm::TDocFindForm(QWidget* parent) : TChildDialogForm(parent)
{
    TopText = QStringLiteral("TOP ") + QString::number(CFindTopCount) + QLatin1Char(' ');
}

TDocFindForm::~TDocFindForm()
{
    delete FilterDialog;
    delete FindDialog;
}

void TDocFindForm::FindData()
{
    QString title = QStringLiteral("凭证");
    if (auto* label = findChild<QLabel*>(QStringLiteral("lbTitle")))
        title = label->text();
    if (FindDialogClass) {
        if (!FindDialog)
            FindDialog = FindDialogClass(this);
        if (FindDialog->exec() == QDialog::Accepted) {
            WhereText = FindDialog->WhereText;
            LoadData(true);
        }
        return;
    }
    platform::ui::GridView* view = GridView();
    if (!HasDBGridView() || !view)
        return;
    if (!FilterDialog)
        FilterDialog = TQXCustomForm::Create<TSetWhereForm>(this);
    if (FilterDialog->lbTitle)
        FilterDialog->lbTitle->setText(title);
    FilterDialog->WhereText = WhereText;
    FilterDialog->ListGridView = qobject_cast<platform::ui::BandedGridView*>(view) ? nullptr : view;
    FilterDialog->ListDataSet = GetMainDataSet();
    if (FilterDialog->ShowModal() == mrOk) {
        WhereText = FilterDialog->WhereText;
        LoadData(true);
    }
}

void TDocFindForm::SetFixedWhere(const QString& text)
{
    FixedWhereText = text;
}

QString TDocFindForm::BuildCommandText(const QString& topText, const QString& fixedWhere, const QString& keyWhere,
                                       const QString& extraWhere, const QString& where, const QString& order)
{
    QString text = topText.isEmpty() ? QString() : topText + QLatin1Char(' ');
    QString condition;
    if (!fixedWhere.isEmpty() && !keyWhere.isEmpty())
        condition = QStringLiteral(" (") + fixedWhere + QStringLiteral(") AND (") + keyWhere + QStringLiteral(") ");
    else
        condition = fixedWhere.isEmpty() ? keyWhere : fixedWhere;
    if (!extraWhere.isEmpty())
        condition = condition.isEmpty() ? extraWhere : condition + QStringLiteral(" AND (") + extraWhere + u')';
    if (!condition.isEmpty()) {
        text += QStringLiteral("WHERE (") + condition + QStringLiteral(") ");
        if (!where.isEmpty())
            text += QStringLiteral(" AND (") + where + QStringLiteral(") ");
    } else if (!where.isEmpty()) {
        text += QStringLiteral(" WHERE (") + where + QStringLiteral(") ");
    }
    if (condition.isEmpty() && where.isEmpty() && keyWhere.isEmpty() && !order.isEmpty())
        text += QStringLiteral(" WHERE 1=1");
    text += OrderClause(order);
    return text.trimmed();
}

QString TDocFindForm::CommandText() const
{
    return BuildCommandText(TopText, FixedWhereText, KeyWhereText, ExtraWhereText, WhereText, OrderText);
}

void TDocFindForm::LoadData(bool reload)
{
    ClientDataSet* ds = GetMainDataSet();
    if (!ds)
        return;
    platform::ui::GridView* view = GridView();
    Wait();
    const bool updating = view && !view->IsUpdateLocked();
    if (updating)
        view->BeginUpdate();
    if (reload)
        ds->DisableControls();
    struct Finish {
        ClientDataSet* ds;
        platform::ui::GridView* view;
        bool updating, reload;
        ~Finish()
        {
            if (reload)
                ds->EnableControls();
            if (updating)
                view->EndUpdate();
            EndWait();
        }
    } finish{ds, view, updating, reload};

    const int recNo = ds->Active() ? ds->RecNo() : 0;
    Variant key = Variant::Null();
    const QString keyNames =
        view && !qobject_cast<platform::ui::BandedGridView*>(view) ? view->KeyFieldNames() : QString();
    if (ds->Active() && !keyNames.isEmpty()) {
        bool all = true;
        for (const QString& name : keyNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            all = all && ds->FindField(name.trimmed());
        if (all && !ds->IsEmpty())
            key = ds->FieldValues(keyNames);
    }
    ds->Close();
    ds->SetCommandText(CommandText());
    ds->Open();
    ShowNoDataHint(ds->IsEmpty() ? QStringLiteral("[:D]") : QString());
    if (key.IsNull() || !ds->Locate(keyNames, key)) {
        if (recNo <= 0)
            ds->First();
        else if (ds->RecordCount() < recNo)
            ds->Last();
        else
            ds->SetRecNo(recNo);
    }
}

namespace {

void CopyColumnLooks(const platform::ui::GridColumn* from, platform::ui::GridColumn* to)
{
    if (!from || !to)
        return;
    to->SetCaption(from->Caption());
    to->SetVisible(from->Visible());
    to->SetWidth(from->Width());
}

QString PacketText(const QString& field)
{
    ClientDataSet* packet = QXDllExport::PartCustomData;
    platform::Field* f = packet && packet->Active() && !packet->IsEmpty() ? packet->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

int SysInitInt(const QString& field)
{
    ClientDataSet* info = QXDllExport::SysInitInfoData;
    platform::Field* f = info && info->Active() ? info->FindField(field) : nullptr;
    return f ? f->AsInteger() : 0;
}

} // namespace

void TDocFindForm::SetupPartColumns()
{
    ColumnsReady = true;
    platform::ui::GridView* view = GridView();
    if (!view)
        return;
    ClientDataSet* ds = GetMainDataSet() ? GetMainDataSet() : view->DataSet();
    auto templateColumn = [&](const QString& name) {
        return TemplateView ? TemplateView->ColumnByFieldName(name) : nullptr;
    };
    platform::ui::GridColumn* partCode = view->ColumnByFieldName(QStringLiteral("PartCode"));
    if (partCode) {
        partCode->SetCaption(PartCodeCaption);
        if (auto* t = templateColumn(QStringLiteral("PartCode")))
            partCode->SetWidth(t->Width());
    }
    platform::ui::GridColumn* desc = view->ColumnByFieldName(QStringLiteral("ItDesc"));
    if (!desc)
        desc = view->ColumnByFieldName(QStringLiteral("PartDesc"));
    int j = 0;
    if (desc) {
        desc->SetCaption(PartDescCaption);
        if (auto* t = templateColumn(QStringLiteral("ItDesc")))
            desc->SetWidth(t->Width());
        j = desc->Index();
    }

    platform::ui::GridColumn* marque = view->ColumnByFieldName(QStringLiteral("Marque"));
    platform::ui::GridColumn* templateMarque = templateColumn(QStringLiteral("Marque"));
    if (!marque && templateMarque && templateMarque->Visible() && ds && ds->FindField(QStringLiteral("Marque"))) {
        marque = view->CreateColumn(QStringLiteral("Marque"));
        marque->setObjectName(view->objectName() + QStringLiteral("Marque"));
    }
    if (marque) {
        if (partCode && partCode->Style())
            marque->SetStyle(partCode->Style());
        marque->SetIndex(++j);
        CopyColumnLooks(templateMarque, marque);
    }

    const int propCount = SysInitInt(QStringLiteral("PartPropCount"));
    const int fixColCount = SysInitInt(QStringLiteral("PartFixcolCount"));
    const bool open = ds && ds->Active();
    if (open && ds->FindField(QStringLiteral("PartProp1")) && fixColCount > 0) {
        for (int i = 1; i <= fixColCount; ++i) {
            const QString name = QStringLiteral("PartProp%1").arg(i);
            platform::ui::GridColumn* column = view->CreateColumn(name);
            column->SetWidth(78);
            column->SetVisible(true);
            column->SetCaption(PacketText(name));
            column->SetReadOnly(true);
            if (j > 0) {
                column->SetIndex(++j);
                CopyColumnLooks(templateColumn(name), column);
            }
        }
    }
    const bool packetLoaded = QXDllExport::PartCustomData && QXDllExport::PartCustomData->Active();
    if (open && ds->FindField(QStringLiteral("DefProp0")) && packetLoaded) {
        for (int i = 0; i <= 9; ++i) {
            const QString name = QStringLiteral("DefProp%1").arg(i);
            platform::ui::GridColumn* column = view->ColumnByFieldName(name);
            if (!column) {
                column = view->CreateColumn(name);
                column->SetWidth(78);
            }
            column->SetCaption(PacketText(name));
            column->SetVisible(i < propCount);
            if (j > 0) {
                column->SetIndex(++j);
                CopyColumnLooks(templateColumn(name), column);
            }
        }
    }
    if (TemplateView)
        for (const char* name : {"UMName", "PackUMName", "Price", "Qty", "ItTotal", "ItTotalFC", "OpenQty"})
            CopyColumnLooks(templateColumn(QLatin1String(name)), view->ColumnByFieldName(QLatin1String(name)));
}

QSize TDocFindForm::SizeAfterMainWindow(const QSize& mainWindow, const QSize& dialog, int maxWidth)
{
    QSize size = dialog;
    int w = (mainWindow.width() / 6) * 5;
    if (w > 980 && maxWidth <= 980)
        w = 980;
    if (w < 660)
        size.setWidth(660);
    else if (w > dialog.width() && w < mainWindow.width())
        size.setWidth(w);
    const int h = (mainWindow.height() / 6) * 4;
    if (h < 348)
        size.setHeight(348);
    else if (h > dialog.height() && h < mainWindow.height())
        size.setHeight(h);
    return size;
}

void TDocFindForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && GridControl() && GridView()) {
        GridView()->SetNoDataText(QStringLiteral(" "));
        const QSize host = HostMainWindowSize();
        for (int pass = 0; pass < 2; ++pass) {
            resize(SizeAfterMainWindow(host, size(), maximumWidth() >= QWIDGETSIZE_MAX ? 0 : maximumWidth()));
            FitRows(*this);
        }
    }
    TChildDialogForm::showEvent(event);
    if (event->spontaneous())
        return;
    if (!ColumnsReady)
        SetupPartColumns();
    if (GridView() && GridView()->DataSet() && GridView()->DataSet()->Active() && !GridView()->DataSet()->IsEmpty())
        if (GridView()->FocusedRow() >= 0)
            GridView()->selectRow(GridView()->FocusedRow());
}

// ---- TDefDialogForm

TDefDialogForm::TDefDialogForm(QWidget* parent) : TChildDialogForm(parent) {}

QString TDefDialogForm::BuildCommandText(const QString& fixedWhere, const QString& where, const QString& order)
{
    QString text;
    if (!fixedWhere.isEmpty()) {
        text = QStringLiteral("WHERE (") + fixedWhere + QStringLiteral(") ");
        if (!where.isEmpty())
            text += QStringLiteral(" AND (") + where + QStringLiteral(") ");
    } else if (!where.isEmpty()) {
        text = QStringLiteral(" WHERE (") + where + QStringLiteral(") ");
    }
    if (!order.isEmpty() && text.isEmpty())
        text = QStringLiteral(" WHERE 1=1");
    text += OrderClause(order);
    return text.trimmed();
}

void TDefDialogForm::LoadData()
{
    if (!DataSet)
        return;
    Wait();
    struct Finish {
        ~Finish() { EndWait(); }
    } finish;
    DataSet->Close();
    DataSet->SetCommandText(BuildCommandText(FixedWhereText, WhereText, OrderText));
    DataSet->Open();
}

void TDefDialogForm::Save()
{
    if (!DataSet)
        return;
    ClientDataSet& ds = *DataSet;
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
    Wait();
    try {
        QXDllExport::ServerTransaction transaction;
        if (AutoNumber) {
            const int recNo = ds.RecNo();
            ds.DisableControls();
            try {
                platform::Field& key = ds.FieldByName(KeyField);
                for (ds.First(); !ds.Eof(); ds.Next()) {
                    double value = 0;
                    if (key.IsNull())
                        value = 0;
                    else if (!platform::TextToDouble(key.AsString(), &value))
                        continue;   // a text key that is no number is left alone
                    if (value > 0)
                        continue;
                    const int id = QXDllExport::GetNewEntityID(KeyField, true);
                    ds.Edit();
                    if (key.DataType() == platform::FieldType::String || key.DataType() == platform::FieldType::WideString)
                        key.SetAsString(QString::number(id));
                    else
                        key.SetAsInteger(id);
                    ds.Post();
                }
            } catch (...) {
                ds.EnableControls();
                throw;
            }
            ds.EnableControls();
            if (recNo > 0)
                ds.SetRecNo(recNo);
        }
        QXDllExport::ApplyUpdatesChecked(ds, false);
        transaction.Commit();
        ds.MergeChangeLog();
        EndWait();
    } catch (const platform::Error& e) {
        EndWait();
        if (QXDllExport::SysValues.DesignModule)
            throw platform::Error(e.Message());
        throw platform::Error(QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    }
}

void TDefDialogForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous() && GridControl() && GridView()) {
        GridView()->SetNoDataText(QStringLiteral(" "));
        resize(TFindDialogForm::SizeAfterMainWindow(HostMainWindowSize(), size()));
        FitRows(*this);
    }
    TChildDialogForm::showEvent(event);
}

// ---- TEditDialogForm

TEditDialogForm::TEditDialogForm(QWidget* parent) : TChildDialogForm(parent) {}

void TEditDialogForm::InitForm()
{
    TChildDialogForm::InitForm();
    if (EditMode() == emNone)
        SetEditMode(emInsert);
    InitEditMode(EditMode());
}

// ---- TRecordDialogForm

TRecordDialogForm::TRecordDialogForm(QWidget* parent) : TChildDialogForm(parent) {}

TRecordDialogForm::~TRecordDialogForm()
{
    DataSets.clear();
    MainDataSet = nullptr;
    delete FindDialog;
}

void TRecordDialogForm::InitForm()
{
    TChildDialogForm::InitForm();
    move(CentredOn(HostMainWindowRect(), frameGeometry().size()));
    InitDialog();
}

QPoint TRecordDialogForm::CentredOn(const QRect& host, const QSize& dialog)
{
    return QPoint(host.x() + qMax(0, (host.width() - dialog.width()) / 2),
                  host.y() + qMax(0, (host.height() - dialog.height()) / 2));
}

void TRecordDialogForm::SetDataSets(const std::vector<ClientDataSet*>& dataSets)
{
    DataSets = dataSets;
    MainDataSet = DataSets.empty() ? nullptr : DataSets.front();
}

void TRecordDialogForm::PostAll()
{
    for (ClientDataSet* ds : DataSets)
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert) {
            ds->Post();
            ds->Edit();
        }
}

void TRecordDialogForm::AcceptAll()
{
    for (ClientDataSet* ds : DataSets)
        ds->MergeChangeLog();
}

bool TRecordDialogForm::IsModified()
{
    bool modified = false;
    for (ClientDataSet* ds : DataSets) {
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert)
            ds->Post();
        modified = modified || ds->ChangeCount() > 0;
    }
    return modified;
}

bool TRecordDialogForm::MasterRowDeleted() const
{
    if (!MainDataSet || !MainDataSet->Active())
        return false;
    if (MainDataSet->GetUpdateStatus() == platform::usDeleted)
        return true;
    // A deleted row leaves the cursor: look for it among the deleted rows.
    const unsigned filter = MainDataSet->StatusFilter();
    MainDataSet->SetStatusFilter(platform::usfDeleted);
    const bool deleted = !MainDataSet->IsEmpty();
    MainDataSet->SetStatusFilter(filter);
    return deleted;
}

void TRecordDialogForm::ApplyAll()
{
    Variant owner;
    for (ClientDataSet* ds : DataSets)
        if (ds->BeforeApplyUpdates)
            ds->BeforeApplyUpdates(*ds, owner);
    const bool deleting = MasterRowDeleted();
    if (deleting)
        for (auto it = DataSets.rbegin(); it != DataSets.rend(); ++it)
            QXDllExport::ApplyUpdatesChecked(**it, false);
    else
        for (ClientDataSet* ds : DataSets)
            QXDllExport::ApplyUpdatesChecked(*ds, false);
    for (ClientDataSet* ds : DataSets)
        if (ds->AfterApplyUpdates)
            ds->AfterApplyUpdates(*ds, owner);
}

bool TRecordDialogForm::SaveRecord()
{
    PostAll();
    if (!CanSave())
        return false;
    Wait();
    struct Finish {
        ~Finish() { EndWait(); }
    } finish;
    if (!Validate()) {
        QApplication::beep();
        ShowWarningInfo(QStringLiteral("必须输入完整数据！"));
        return false;
    }
    const bool newRow = MainDataSet && MainDataSet->GetUpdateStatus() == platform::usInserted;
    try {
        QXDllExport::ServerTransaction transaction;
        ApplyAll();
        transaction.Commit();
    } catch (const platform::Error& e) {
        if (QXDllExport::SysValues.DesignModule || newRow)
            throw;
        throw platform::Error(QStringLiteral("保存数据错误。"));
    }
    AcceptAll();
    SetEditMode(emEdit);
    UpdateState();
    Saved = true;
    return true;
}

QStringList TRecordDialogForm::SplitKeyFields(const QString& keyFields)
{
    QStringList names;
    for (const QString& part : keyFields.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (name.isEmpty())
            break;
        names << name;
    }
    return names;
}

QString TRecordDialogForm::BuildKeyWhere(const QString& keyFields, const Variant& key)
{
    if (key.Type() == platform::VariantType::Array) {
        const QStringList names = SplitKeyFields(keyFields);
        const VariantArray values = key.ToArray();
        QStringList terms;
        for (int i = 0; i < names.size() && i < values.size(); ++i) {
            const Variant& v = values[i];
            if (v.Type() == platform::VariantType::String)
                terms << names[i] + QStringLiteral(" = ") + Quoted(v.ToString());
            else if (v.IsOrdinal())
                terms << names[i] + QStringLiteral(" = ") + QString::number(v.ToInt64());
        }
        return QStringLiteral("WHERE ") + terms.join(QStringLiteral(" AND "));
    }
    if (key.IsOrdinal())
        return QStringLiteral("WHERE ") + keyFields + QStringLiteral(" = ") + QString::number(key.ToInt64());
    return QStringLiteral("WHERE ") + keyFields + QStringLiteral(" = ") + Quoted(key.ToString());
}

void TRecordDialogForm::LoadRecord(const Variant& key)
{
    if (!MainDataSet)
        return;
    Loading = true;
    try {
        MainDataSet->Close();
        MainDataSet->SetCommandText(BuildKeyWhere(KeyFields, key));
        MainDataSet->Open();
        if (MainDataSet->IsEmpty())
            MainDataSet->Append();
    } catch (...) {
        Loading = false;
        throw;
    }
    SetEditMode(MainDataSet->State() == platform::dsInsert ? emInsert : emEdit);
    Loading = false;
}

void TRecordDialogForm::NewRecord()
{
    Wait();
    struct Finish {
        ~Finish() { EndWait(); }
    } finish;
    try {
        for (ClientDataSet* ds : DataSets) {
            ds->Close();
            ds->SetCommandText(QStringLiteral("WHERE -1=1"));
            ds->Open();
        }
        if (MainDataSet && MainDataSet->IsEmpty())
            MainDataSet->Append();
        if (EditMode() != emBrowse)
            InitEditMode(emInsert);
    } catch (const platform::Error& e) {
        Loading = false;
        ShowErrorInfo(e.Message());
    }
}

void TRecordDialogForm::FindRecord()
{
    if (!FindDialogClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    if (!FindDialog)
        FindDialog = FindDialogClass(this);
    if (FindDialog->exec() != QDialog::Accepted)
        return;
    if (KeyFields.contains(QLatin1Char(';'))) {
        VariantArray key = KeyTemplate.ToArray();
        const QStringList names = SplitKeyFields(KeyFields);
        ClientDataSet* found = FindDialog->GetMainDataSet();
        for (int i = 0; i < names.size() && i < key.size(); ++i)
            if (found)
                key[i] = found->FieldByName(names[i]).Value();
        LoadRecord(Variant(key));
    } else {
        LoadRecord(FindDialog->KeyValue);
    }
}

void TRecordDialogForm::FindByText(const QString& text)
{
    if (!FindDialogClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    if (!FindDialog)
        FindDialog = FindDialogClass(this);
    FindDialog->WhereText = text;
    FindRecord();
}
