/*
 * Turns one row per column of a document's line grid into a change of that grid and a saved .itx
 * file. LoadColumns takes the line dataset's provider name as catalogue key, reads saved sum
 * settings into m_sumDef, lets the base class build the rows in cdsShowData and copies the saved
 * settings over them. Confirm goes the other way: the rows go onto the grid, then SaveSetup
 * resolves the typed replacement texts and writes the file. LineDataSet, ObjTypeCode and any known
 * LayoutFileName must therefore be set before LoadColumns. The header dataset takes no part in
 * this; it only fills a read-only page.
 */
#include "framework/common/doctools/DocSetupForm.h"

#include "client/ShellText.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTabWidget>

#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// These names are the fields of the rows and so of every saved set-up file. LoadColumns looks them
// up by name in files written earlier, so a renamed field would lose the settings stored there.
const QString FColumn = QStringLiteral("ColumnName");
const QString FIndex = QStringLiteral("Index");
const QString FCaption = QStringLiteral("Caption");
const QString FVisible = QStringLiteral("IsVisible");
const QString FInner = QStringLiteral("InnerTag");
const QString FSumTag = QStringLiteral("SumTag");
const QString FSumCase = QStringLiteral("SumCase");
// SumNullToDesc holds the text the user types, SumNullTo what SaveSetup resolves it to. Only the
// first has a grid column.
const QString FNullTo = QStringLiteral("SumNullTo");
const QString FNullToDesc = QStringLiteral("SumNullToDesc");

// Makes a folder level by level; the first level that cannot be made
// raises "创建目录 <path> 失败".
void MakeFolders(const QString& folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    // An absolute path starting with "/" loses that slash in the split, so it is put back here.
    // "/a/b" then grows as "/a", "/a/b"; a path starting with a drive grows from the drive.
    QString path = absolute.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        path = path.isEmpty() || path.endsWith(u'/') ? path + part : path + u'/' + part;
        const QFileInfo info(path);
        if (info.isDir())
            continue;
        // Something that exists here but is no folder, such as a plain file of that name, fails
        // like a refused mkdir.
        if (info.exists() || !QDir().mkdir(path))
            throw platform::IoError(QStringLiteral("创建目录 %1 失败").arg(QDir::toNativeSeparators(path)));
    }
}

bool BoolOf(const ClientDataSet& ds, const QString& field)
{
    // A null value counts as false, so a row whose flag was never set needs no special case in the
    // callers.
    const Variant v = ds.FieldByName(field).Value();
    return !v.IsEmpty() && v.ToBool();
}

} // namespace

TDocSetupForm::TDocSetupForm(QWidget* parent, platform::remote::ServerConnection* connection)
    : TBrowseSetupForm(parent, connection)
{
    setObjectName(QStringLiteral("DocSetupForm"));
    setWindowTitle(QStringLiteral("设置 - 凭证"));
    btnToSystem()->setVisible(false);
    chkUpdateConfig()->setVisible(false);

    // The choices for "汇总取值", built in memory. SumCase stores the code ("SUM") while the lookup
    // column shows the name ("求和"), so captions can change without touching saved files.
    m_sumCase = CreateClientDataSet(QStringLiteral("cdsSumCase"));
    m_sumCase->AddField(QStringLiteral("code"), platform::FieldType::WideString, 8);
    m_sumCase->AddField(QStringLiteral("name"), platform::FieldType::WideString, 32);
    m_sumCase->CreateDataSet();
    for (const auto& [code, name] : {std::pair{"None", "无"}, {"SUM", "求和"}, {"AVG", "平均值"},
                                     {"COUNT", "总笔数"}, {"MAX", "最大值"}, {"MIN", "最小值"}}) {
        m_sumCase->Append();
        m_sumCase->FieldByName(QStringLiteral("code")).SetAsString(QString::fromUtf8(code));
        m_sumCase->FieldByName(QStringLiteral("name")).SetAsString(QString::fromUtf8(name));
        m_sumCase->Post();
    }
    // Makes the six rows the base data instead of pending inserts.
    m_sumCase->MergeChangeLog();
    // Left without fields: its structure comes from the set-up file that LoadColumns reads. Until
    // then it is inactive, which LoadColumns takes as "no saved settings".
    m_sumDef = CreateClientDataSet(QStringLiteral("cdsSumDef"));

    // The grid: "序" hidden, "列" and "编辑" in design mode only, then the
    // summary settings.
    platform::ui::GridView* v = grdDataView();
    v->ColumnByFieldName(FIndex)->SetVisible(false);
    v->ColumnByFieldName(FColumn)->SetCaption(QStringLiteral("列"));
    const auto add = [v](const QString& field, const QString& caption, int width) {
        GridColumn* c = v->CreateColumn(field);
        c->setObjectName(QStringLiteral("grdDataView") + field);
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    add(FSumTag, QStringLiteral("汇总"), 40)->SetEditorKind(platform::ui::EditorKind::CheckBox);
    add(FNullToDesc, QStringLiteral("空替换为"), 70);
    GridColumn* sumCase = add(FSumCase, QStringLiteral("汇总取值"), 70);
    sumCase->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties p;
    // The combo reads its list from m_sumCase for as long as the grid exists, so that dataset has
    // to stay open.
    p.listDataSet = m_sumCase;
    p.keyFieldNames = QStringLiteral("code");
    p.listFieldNames = QStringLiteral("name");
    p.showListHeader = false;
    sumCase->SetProperties(p);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PopupMenu"));
    QAction* all = m_menu->addAction(QStringLiteral("选择全部(&A)"));
    all->setObjectName(QStringLiteral("menAll"));
    QAction* none = m_menu->addAction(QStringLiteral("取消全部选择(&L)"));
    none->setObjectName(QStringLiteral("menCancelSel"));
    connect(all, &QAction::triggered, this, [this] { SelectAll(); });
    connect(none, &QAction::triggered, this, [this] { SelectNone(); });
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(v, &QWidget::customContextMenuRequested, this,
            [this, v](const QPoint& at) { m_menu->exec(v->viewport()->mapToGlobal(at)); });

    // The page "凭证": the header's state, read-only.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsDoc"));
    Pages()->addTab(page, QStringLiteral("凭证"));
    m_headerPanel = new QWidget(page);
    m_headerPanel->setObjectName(QStringLiteral("pnlMaker"));
    // Each field name serves twice: it names the edit box and is the key FillHeader looks up in
    // the header dataset. The order here is the order on the page, left to right and then down.
    const struct {
        const char* field;
        const char* label;
    } fields[] = {{"StatusDesc", "凭证状态"}, {"Printed", "已打印"},     {"Maker", "制单人"},
                  {"MakeDate", "制单日期"},   {"Ratifier", "确认人"},   {"ApproveDate", "确认日期"},
                  {"Modifier", "变更人"},     {"ModifiyDate", "变更日期"}};
    int row = 0;
    for (const auto& f : fields) {
        auto* label = new QLabel(QString::fromUtf8(f.label), m_headerPanel);
        // Two fields to a row. The fourth, MakeDate, has row = 3, so y = 4 + 1 * 30 = 34 and x = 1
        // * 170 = 170.
        const int y = 4 + (row / 2) * 30;
        const int x = (row % 2) * 170;
        label->setGeometry(x + 4, y + 3, 60, 20);
        if (QLatin1String(f.field) == QLatin1String("Printed")) {
            m_printed = new QCheckBox(m_headerPanel);
            m_printed->setObjectName(QStringLiteral("chkPrinted"));
            m_printed->setEnabled(false);
            m_printed->setGeometry(x + 66, y, 90, 22);
        } else {
            auto* edit = new QLineEdit(m_headerPanel);
            edit->setObjectName(QStringLiteral("ed") + QLatin1String(f.field));
            edit->setReadOnly(true);
            edit->setGeometry(x + 66, y, 96, 22);
            // Only text fields enter this list. "Printed" is a check box and is filled separately
            // in FillHeader.
            m_headerEdits.append({QLatin1String(f.field), edit});
        }
        ++row;
    }
    // Eight fields in pairs make four rows of 30 pixels, hence 4 + 4 * 30 = 124. A ninth field
    // would need a taller panel.
    m_headerPanel->resize(340, 4 + 4 * 30);
    Arrange();
}

void TDocSetupForm::Arrange()
{
    // The base class lays the controls out first and the rest adjusts its result. Sizes are
    // computed from BaseWidth and not from the present size, so the method can run repeatedly
    // (constructor, LoadColumns, showEvent) without the dialog growing.
    LayOutAgain();
    constexpr int margin = 8;
    constexpr int buttonWidth = 80;
    constexpr int buttonHeight = 25;
    // Design mode shows more columns and gets a third more width: 481 * 4 / 3 = 641 in whole
    // pixels.
    const int width = DesignMode() ? BaseWidth() * 4 / 3 : BaseWidth();
    QRect pages = Pages()->geometry();
    pages.setWidth(width - 2 * margin);
    Pages()->setGeometry(pages);
    platform::ui::Grid* grid = grdData();
    const int gridWidth = pages.width() - margin - 4;
    grid->resize(gridWidth, grid->height());
    // "显示为" takes what the other columns leave.
    platform::ui::GridView* v = grdDataView();
    // Starts with what is not column space: the frame on both sides, a vertical scroll bar and two
    // spare pixels. Hidden columns add nothing, so this must run after column visibility is
    // settled.
    int others = 2 * grid->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    for (int i = 0; i < v->ColumnCount(); ++i) {
        const GridColumn* c = v->Columns(i);
        if (c->FieldName() != FCaption && c->Visible())
            others += c->Width();
    }
    // Never below 80 pixels, even when the other columns already fill the grid.
    v->ColumnByFieldName(FCaption)->SetWidth(std::max(80, gridWidth - others));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the first row
    // below the pages.
    const int y = pages.bottom() + 1 + margin;
    int x = margin;
    for (QPushButton* b : {btnUp(), btnDown()}) {
        b->setGeometry(x, y, 36, buttonHeight);
        x += 40;
    }
    // Places the three buttons so that the last one ends at the right margin. With width 481 they
    // start at 221, 307 and 393, and 393 + 80 = 473 = 481 - 8.
    x = width - margin - 3 * buttonWidth - 2 * 6;
    for (QPushButton* b : {btnDefault(), btnOK(), btnCancel()}) {
        b->setGeometry(x, y, buttonWidth, buttonHeight);
        x += buttonWidth + 6;
    }
    setFixedSize(width, y + buttonHeight + margin);
}

TDocSetupForm::~TDocSetupForm() = default;

int TDocSetupForm::BaseWidth() const
{
    return 481;
}

int TDocSetupForm::ShownRows(int rowCount) const
{
    // An empty list still keeps room for one row, and 40 rows are shown as 25.
    return std::clamp(rowCount, 1, MaxShownRows);
}

QString TDocSetupForm::CatalogueCommand() const
{
    // DataObject is filled by LoadColumns from the line dataset's provider name, so the condition
    // is only meaningful from then on.
    return QStringLiteral("WHERE DataObject = ") + ShellText::Quoted(DataObject) + QStringLiteral(" ORDER BY Index");
}

QString TDocSetupForm::SetupFileName(const QString& layoutFileName)
{
    // Only the three letters go, the dot stays: "7_2.its" becomes "7_2.itx". A name shorter than
    // three characters gives just "itx"; LoadColumns tests for an empty name before calling.
    return layoutFileName.left(std::max<qsizetype>(0, layoutFileName.size() - 3)) + QStringLiteral("itx");
}

QString TDocSetupForm::DefaultLayoutFileName(const QString& installPath, const QString& language,
                                             const QString& objType, int gridTag)
{
    bool ok = false;
    // The type is parsed and written back as a number, so " 007 " and "7" name the same file,
    // "7_2.its" for grid tag 2. Text that is no number, or a negative one, throws before any path
    // is built.
    const qint64 type = objType.trimmed().toLongLong(&ok);
    if (!ok || type < 0)
        throw platform::DataError(QStringLiteral("单据类型“%1”不是有效的数字。").arg(objType));
    return QDir(installPath).filePath(QStringLiteral("env/format/%1/%2_%3.its")
                                          .arg(PlainLanguage(language))
                                          .arg(type)
                                          .arg(gridTag));
}

QString TDocSetupForm::TemplateFile()
{
    const QString install = QXFrame::GetInstallPath();
    const QString language = QXDllExport::SysValues.Language;
    const QString found = TemplatePath(install, platform::InstallLayout::ShareFolder(), language);
    if (QFileInfo(found).isFile())
        return found;
    // Neither folder has it: made empty from the catalogue's structure in
    // the client data folder.
    const QString made = QDir(install).filePath(QStringLiteral("env/format/") + PlainLanguage(language) +
                                                QStringLiteral("/0000.itf"));
    MakeFolders(QFileInfo(made).absolutePath());
    ClientDataSet structure;
    structure.SetRemoteServer(Server());
    structure.SetProviderName(QStringLiteral("ENV_EnvDataObject"));
    // A condition no row meets: the server returns the field structure without data, which is all
    // a template needs.
    structure.SetCommandText(QStringLiteral("WHERE -1=1"));
    structure.Open();
    structure.SaveToFile(made);
    return made;
}

void TDocSetupForm::SetDataSet(ClientDataSet* headerDataSet)
{
    // The pointer is kept, not owned. FillHeader reads it again at every show, so the dataset has
    // to outlive the dialog's use. This overload hides the base class's SetDataSet, which takes
    // the line dataset in LoadColumns.
    m_header = headerDataSet;
    FillHeader();
}

void TDocSetupForm::FillHeader()
{
    // A missing, closed or empty header blanks every box instead of leaving the values of the
    // document shown before. A field the dataset lacks is blank too.
    const bool open = m_header && m_header->Active() && !m_header->IsEmpty();
    for (const auto& [field, edit] : m_headerEdits) {
        const platform::Field* f = open ? m_header->FindField(field) : nullptr;
        edit->setText(f ? f->AsString() : QString());
    }
    const platform::Field* printed = open ? m_header->FindField(QStringLiteral("Printed")) : nullptr;
    m_printed->setChecked(printed && !printed->IsNull() && printed->AsBoolean());
}

void TDocSetupForm::LoadColumns(platform::ui::GridView* view)
{
    // Called with the class name because SetDataSet of this class means the header. Dataset and
    // DataObject are set before the base class loads, since the catalogue condition is built from
    // DataObject.
    TBrowseSetupForm::SetDataSet(LineDataSet);
    DataObject = LineDataSet ? LineDataSet->ProviderName() : QString();

    // The saved set-up, whose sum settings the rows keep. A file that cannot
    // be read counts as none: the next "确认" writes it again.
    m_sumDef->Close();
    const QString saved = LayoutFileName.isEmpty() ? QString() : SetupFileName(LayoutFileName);
    if (!saved.isEmpty() && QFileInfo(saved).isFile()) {
        try {
            m_sumDef->LoadFromFile(saved);
        } catch (const platform::Error&) {
            // Closing leaves the dataset inactive after a half-finished load, so the test below
            // skips the copying.
            m_sumDef->Close();
        }
    }

    TBrowseSetupForm::LoadColumns(view);
    // The columns and their visibility may have changed with the load, and the caption column's
    // width depends on them.
    Arrange();

    ClientDataSet* rows = cdsShowData();
    // Without these fields the sum settings cannot be matched or held, and the rows stay as the
    // base class made them. The test comes before DisableControls, so this exit leaves nothing
    // switched off.
    if (!m_sumDef->Active() || !rows->FindField(FNullTo) || !m_sumDef->FindField(FNullTo) ||
        !m_sumDef->FindField(FColumn))
        return;
    rows->DisableControls();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString name = rows->FieldByName(FColumn).AsString();
        // Names match in any letter case. A column the saved file does not know, such as one added
        // since, keeps its values from the load.
        if (!m_sumDef->Locate(FColumn, Variant(name), platform::loCaseInsensitive))
            continue;
        rows->Edit();
        // Each field is copied only when both sides have it, so a file with fewer fields still
        // gives what it holds.
        for (const QString& f : {FSumTag, FSumCase, FNullTo, FNullToDesc})
            if (rows->FindField(f) && m_sumDef->FindField(f))
                rows->FieldByName(f).SetValue(m_sumDef->FieldByName(f).Value());
        rows->Post();
    }
    // The copied settings become the base data and do not count as the user's changes.
    rows->MergeChangeLog();
    rows->First();
    rows->EnableControls();
}

QString TDocSetupForm::ResolveNullTo(const QString& typed)
{
    // Plain text and text starting with "[[" are literal values and pass through unchanged.
    if (!typed.startsWith(u'[') || typed.startsWith(QStringLiteral("[[")))
        return typed;
    // Cuts the brackets off: "[Qty]" has 5 characters, so 3 are taken from position 1, giving
    // "Qty".
    const QString key = typed.mid(1, typed.size() - 2);
    ClientDataSet* rows = cdsShowData();
    QString byCaption;
    // Moves the cursor of the rows and leaves it where the search ended; a caller has to restore
    // its own position.
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString name = rows->FieldByName(FColumn).AsString();
        if (!key.isEmpty() && name.compare(key, Qt::CaseInsensitive) == 0)
            return name;
        // The first caption match is only remembered, because a later row may still match by
        // ColumnName, which goes first. Captions are compared with letter case, names without.
        if (byCaption.isEmpty() && rows->FieldByName(FCaption).AsString() == key)
            byCaption = name;
    }
    return byCaption;
}

void TDocSetupForm::SaveSetup()
{
    ClientDataSet* rows = cdsShowData();
    // Ends an edit still open in the grid before the rows are walked.
    rows->CheckBrowseMode();
    if (rows->FindField(FNullTo) && rows->FindField(FNullToDesc)) {
        // Resolved against all rows first, then written: a lookup walks the rows.
        QList<std::pair<platform::Bookmark, QString>> resolved;
        // Walks by record number, counted from 1, because ResolveNullTo moves the same cursor and
        // an Eof loop would lose its place.
        for (int n = 1; n <= rows->RecordCount(); ++n) {
            rows->SetRecNo(n);
            const platform::Bookmark mark = rows->GetBookmark();
            resolved.append({mark, ResolveNullTo(rows->FieldByName(FNullToDesc).AsString())});
        }
        for (const auto& [mark, value] : resolved) {
            rows->GotoBookmark(mark);
            const platform::Field& f = rows->FieldByName(FNullTo);
            // A row already holding its value is not edited. An empty result is stored as null, so
            // an empty text that is not null is still cleared.
            if ((value.isEmpty() && f.IsNull()) || (!value.isEmpty() && f.AsString() == value))
                continue;
            rows->Edit();
            if (value.isEmpty())
                rows->FieldByName(FNullTo).Clear();
            else
                rows->FieldByName(FNullTo).SetAsString(value);
            rows->Post();
        }
        rows->First();
    }
    // The built name is kept in the member, so later saves and loads of this dialog use the same
    // file.
    if (LayoutFileName.isEmpty())
        LayoutFileName = DefaultLayoutFileName(QXFrame::GetInstallPath(), QXDllExport::SysValues.Language,
                                               ObjTypeCode, LineGridView() ? QXFrame::Tag(LineGridView()) : 0);
    MakeFolders(QFileInfo(LayoutFileName).absolutePath());
    // Merged first so that the packet holds the final rows rather than rows plus a log of edits.
    rows->MergeChangeLog();
    rows->SaveToFile(SetupFileName(LayoutFileName));
}

void TDocSetupForm::Confirm()
{
    // Without a line grid there is nothing to apply or save, and the dialog just closes with OK.
    if (LineGridView()) {
        ApplyToGrid();
        SaveSetup();
    }
    done(mrOk);
}

void TDocSetupForm::SelectAll()
{
    ClientDataSet* rows = cdsShowData();
    rows->CheckBrowseMode();
    const platform::Bookmark here = rows->GetBookmark();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        rows->Edit();
        // IsVisible takes the value of InnerTag row by row, a null InnerTag giving false. Rows
        // shown before can therefore become hidden here.
        rows->FieldByName(FVisible).SetAsBoolean(BoolOf(*rows, FInner));
        rows->Post();
    }
    // The walk ends behind the last row; this brings the user back to the row chosen before. With
    // no rows there may be no valid bookmark, hence the test.
    if (rows->BookmarkValid(here))
        rows->GotoBookmark(here);
}

void TDocSetupForm::SelectNone()
{
    ClientDataSet* rows = cdsShowData();
    rows->CheckBrowseMode();
    const platform::Bookmark here = rows->GetBookmark();
    for (rows->First(); !rows->Eof(); rows->Next()) {
        rows->Edit();
        // Unlike SelectAll this ignores InnerTag.
        rows->FieldByName(FVisible).SetAsBoolean(false);
        rows->Post();
    }
    if (rows->BookmarkValid(here))
        rows->GotoBookmark(here);
}

void TDocSetupForm::showEvent(QShowEvent* event)
{
    TBrowseSetupForm::showEvent(event);
    // Runs after the base class so that this dialog's own arrangement is the one shown. The header
    // is read again too, as its data may have changed since SetDataSet.
    Arrange();
    FillHeader();
    // The maker's panel ends 50 pixels above the grid's height.
    const int bottom = std::max(m_headerPanel->height(), grdData()->height() - 50);
    m_headerPanel->move(8, bottom - m_headerPanel->height());
}
