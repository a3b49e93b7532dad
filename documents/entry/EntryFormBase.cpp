/*
 * Runs the shared part of a document entry form: it passes toolbar commands to the form's module,
 * paints and arranges the line grid, sets the shell's action states and hands data to other
 * modules. The shell reaches commands through QueryFormInterface, which gives out two forwarding
 * objects that look up the module on each call. Column layouts make a round trip: SaveColumnLayout
 * writes nine values per column by position, and ApplyItemLayout reads them back by the same
 * positions before it applies the captions and counts of the account set. m_layoutFile remembers
 * which file the grid's columns belong to, so a change of path first saves the old layout.
 * ReleaseLineGrid has to be called while the view and the module still exist, because the
 * destructor neither restores the painter nor saves the layout.
 */
#include "documents/entry/EntryFormBase.h"

#include "client/IQXActions.h"
#include "client/IQXShell.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "documents/entry/LayoutIniFile.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QDir>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QPalette>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

using EntryData::HasRow;

// An absent shell and an empty value both read as 0, so a limit that was never set counts as off.
int SessionInt(const QString& name)
{
    Variant value;
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->GetVar(name, value);
    return value.IsEmpty() ? 0 : value.ToInt();
}

void SetAction(const char* name, bool enabled)
{
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->SetActionState(QLatin1String(name), enabled, true);
}

// The class name without its namespaces, so "a::b::Column" gives "Column". SaveColumnLayout writes
// this name into the section headings and ApplyItemLayout compares against it, so a change here
// makes existing layout files stop matching.
QString ClassName(const QObject* object)
{
    QString name = QString::fromLatin1(object->metaObject()->className());
    const qsizetype colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

} // namespace

// ------------------------------------------------------------------ command interfaces

// IQXDataActions and IQXRowActions: every call goes to the module's own.
class TEntryFormBase::RowForward final : public IQXRowActions {
public:
    explicit RowForward(TEntryFormBase& form) : f(form) {}
    int QueryInterface(const QUuid& iid, void** object) override
    {
        // The query goes back to the form, so a caller holding one command interface can ask it
        // for the other. The result is 0 when found and -1 when not.
        return f.QueryFormInterface(iid, object) ? 0 : -1;
    }
    // The counts are constant because the form owns this object through m_rowForward. Release
    // frees nothing, and a pointer to the object is valid only as long as the form lives.
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    void Find() override { Row().Find(); }
    void Append() override { Row().Append(); }
    void Delete() override { Row().Delete(); }
    void Cancel() override { Row().Cancel(); }
    void Resume() override { Row().Resume(); }
    void Close() override { Row().Close(); }
    void Copy() override { Row().Copy(); }
    void First() override { Row().First(); }
    void Next() override { Row().Next(); }
    void Prior() override { Row().Prior(); }
    void Last() override { Row().Last(); }
    void RowAppend() override { Row().RowAppend(); }
    void RowDelete() override { Row().RowDelete(); }
    void RowCopy() override { Row().RowCopy(); }
    void RowColCopyForPrior() override { Row().RowColCopyForPrior(); }
    void RowColCopyForNext() override { Row().RowColCopyForNext(); }
    void DemandList() override { Row().DemandList(); }
    void RowMultiEnter() override { Row().RowMultiEnter(); }
    void PickSupplierItems() override { Row().PickSupplierItems(); }
    void PickCustomerItems() override { Row().PickCustomerItems(); }
    void UpdateLineProcessingFees() override { Row().UpdateLineProcessingFees(); }
    void EnterBatchInfoPrice() override { Row().EnterBatchInfoPrice(); }
    void RowEnterMultiQty() override { Row().RowEnterMultiQty(); }
    void RowExport() override { Row().RowExport(); }
    void RowImport() override { Row().RowImport(); }
    void RowInsert() override { Row().RowInsert(); }

private:
    // Looks up the module on every call instead of keeping a reference, so a command issued before
    // the module exists, or after it has gone, raises an error and does not reach a stale object.
    IQXRowActions& Row()
    {
        if (!f.HasModule())
            throw platform::Error(QStringLiteral("单据没有数据模块。"));
        return f.ModuleRowActions();
    }
    TEntryFormBase& f;
};

// IQXDocActions: the module's own, except approval (method 15), which runs
// the form's approval (the child-form interface's first method) so that
// the toolbar and the form approve alike.
class TEntryFormBase::DocForward final : public IQXDocActions {
public:
    explicit DocForward(TEntryFormBase& form) : f(form) {}
    int QueryInterface(const QUuid& iid, void** object) override
    {
        return f.QueryFormInterface(iid, object) ? 0 : -1;
    }
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    void RowList() override { Doc().RowList(); }
    void ExtraCommand() override { Doc().ExtraCommand(); }
    void PartQuery() override { Doc().PartQuery(); }
    void Setup() override { Doc().Setup(); }
    void GrossProfit() override { Doc().GrossProfit(); }
    void PayType() override { Doc().PayType(); }
    void VolumeAndWeight() override { Doc().VolumeAndWeight(); }
    void BookOfAccount() override { Doc().BookOfAccount(); }
    void PrintDoc() override { Doc().PrintDoc(); }
    void LastPrice() override { Doc().LastPrice(); }
    void BaseDoc() override { Doc().BaseDoc(); }
    void TargetDoc() override { Doc().TargetDoc(); }
    void NewContact() override { Doc().NewContact(); }
    void ShowContact() override { Doc().ShowContact(); }
    void ToText() override
    {
        Doc();   // refuses without a module
        f.Audit();
    }
    void UnToText() override { Doc().UnToText(); }
    void StateReport() override { Doc().StateReport(); }
    void SerialReport() override { Doc().SerialReport(); }
    void BatchReport() override { Doc().BatchReport(); }
    void ShowSaveTo() override { Doc().ShowSaveTo(); }

private:
    // The same check as in RowForward: the module is looked up per call, and its absence is raised
    // as an error.
    IQXDocActions& Doc()
    {
        if (!f.HasModule())
            throw platform::Error(QStringLiteral("单据没有数据模块。"));
        return f.ModuleDocActions();
    }
    TEntryFormBase& f;
};

// ------------------------------------------------------------------ life

TEntryFormBase::TEntryFormBase(QWidget* parent)
    : TQXCustomChildForm(parent), m_rowForward(std::make_unique<RowForward>(*this)),
      m_docForward(std::make_unique<DocForward>(*this))
{
    SetFormKind(2);
}

// Defined here and not in the class because the unique_ptr members need the complete RowForward
// and DocForward types to delete them.
TEntryFormBase::~TEntryFormBase() = default;

// Undoes InstallCellPainter and saves the layout. The installed painter captures this form, so a
// view that outlives the form must get its former painter back first. Clearing the flag lets a
// later InstallCellPainter run again. Errors of the save stop here, so closing a form does not
// fail over its layout.
void TEntryFormBase::ReleaseLineGrid()
{
    if (m_painterInstalled && ItemView())
        ItemView()->OnGetContentStyle = m_previousCellPainter;
    m_painterInstalled = false;
    try {
        SaveColumnLayout();
    } catch (const std::exception&) {
        // A layout that cannot be written keeps the file as it was.
    }
}

// The view is set before the hook runs, so ItemViewAttached can already use ItemView().
void TEntryFormBase::SetItemView(platform::ui::GridView* view)
{
    SetGridView(view);
    ItemViewAttached();
}

bool TEntryFormBase::QueryFormInterface(const QUuid& iid, void** object)
{
    // Both row interface ids get the same object. The cast selects the interface base before the
    // address becomes a void pointer, since the caller reads it back as that interface and not as
    // RowForward.
    if (iid == QUuid(IID_IQXDataActions) || iid == QUuid(IID_IQXRowActions)) {
        *object = static_cast<IQXRowActions*>(m_rowForward.get());
        return true;
    }
    if (iid == QUuid(IID_IQXDocActions)) {
        *object = static_cast<IQXDocActions*>(m_docForward.get());
        return true;
    }
    return TQXCustomChildForm::QueryFormInterface(iid, object);
}

void TEntryFormBase::FocusFirstControl()
{
    if (m_firstControl && m_firstControl->isEnabled())
        m_firstControl->setFocus();
}

void TEntryFormBase::FocusColumn(const QString& fieldName)
{
    if (!ItemView())
        return;
    if (GridColumn* column = ItemView()->ColumnByFieldName(fieldName))
        ItemView()->SetFocusedColumn(column);
}

// ------------------------------------------------------------------ cell painter

void TEntryFormBase::InstallCellPainter(bool shadeReadOnly)
{
    platform::ui::GridView* view = ItemView();
    // A second installation must not get past this test: it would keep the form's own painter as
    // the previous one, and PaintItemCell would then call itself without end.
    if (QXFrame::CGridIndicator || !view || m_painterInstalled)
        return;
    view->BeginUpdate();
    m_painterInstalled = true;
    m_shadeReadOnly = shadeReadOnly;
    m_previousCellPainter = view->OnGetContentStyle;
    QFont bold = view->font();
    bold.setBold(true);
    const QPalette palette = view->palette();
    // A null font or color leaves that part of the style unset, so m_focusedRowStyle only makes
    // the text bold and keeps the cell's color.
    const auto style = [this](const QFont* font, const QColor* color) {
        auto* s = new platform::ui::GridStyle(this);
        if (font)
            s->SetFont(*font);
        if (color)
            s->SetColor(*color);
        return s;
    };
    const QColor face = palette.color(QPalette::Button);
    const QColor window = palette.color(QPalette::Base);
    m_focusedRowStyle = style(&bold, nullptr);
    m_readCellStyle = style(nullptr, &face);
    m_readFocusedStyle = style(&bold, &face);
    m_writeCellStyle = style(nullptr, &window);
    m_writeFocusedStyle = style(&bold, &window);
    view->OnGetContentStyle = [this](int row, const GridColumn* column) { return PaintItemCell(row, column); };
    // Selected rows keep their normal look.
    QPalette plain = palette;
    plain.setColor(QPalette::Highlight, palette.color(QPalette::Base));
    plain.setColor(QPalette::HighlightedText, palette.color(QPalette::WindowText));
    view->setPalette(plain);
    // The bold font depends on the focused row, so a move changes the look of both the row left
    // and the row entered. The whole viewport is repainted to cover both.
    if (view->selectionModel())
        connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view->viewport(),
                [view] { view->viewport()->update(); });
    view->EndUpdate();
}

// Picks the style in order of precedence: a style from the previous painter wins outright, then
// the focused row and the shading are combined. Without shading, or without a column, only the
// focused row gets a style and null leaves the rest as they are. With shading, a read-only cell in
// the focused row gets m_readFocusedStyle, bold on the button color.
platform::ui::GridStyle* TEntryFormBase::PaintItemCell(int row, const GridColumn* column)
{
    platform::ui::GridStyle* previous = m_previousCellPainter ? m_previousCellPainter(row, column) : nullptr;
    if (previous)
        return previous;
    const bool focused = ItemView() && row == ItemView()->FocusedRow();
    if (!m_shadeReadOnly || !column)
        return focused ? m_focusedRowStyle : nullptr;
    // A column with a style of its own is shaded like a read-only one, even when it can be edited.
    const bool readOnly = column->ReadOnly() || column->Style() != nullptr;
    if (readOnly)
        return focused ? m_readFocusedStyle : m_readCellStyle;
    return focused ? m_writeFocusedStyle : m_writeCellStyle;
}

// ------------------------------------------------------------------ line grid

void TEntryFormBase::SetGridEditing(bool on)
{
    if (ItemView())
        ItemView()->SetEditing(on);
}

// Moves the focus to the item code when the current line has a number but no code yet. A row whose
// number is still null is left alone, and so is a grid already focused on that column, which
// avoids a needless focus change.
void TEntryFormBase::FocusEmptyItemCode()
{
    GridColumn* code = PartCodeColumn();
    GridColumn* number = ItemNoColumn();
    const ClientDataSet* lines = ModuleLines();
    if (!code || !number || !lines || !HasRow(*lines))
        return;
    const Field* partCode = lines->FindField(code->FieldName());
    const Field* itNum = lines->FindField(number->FieldName());
    if (partCode && itNum && partCode->AsString().isEmpty() && !itNum->IsNull() && ItemView()->FocusedColumn() != code)
        ItemView()->SetFocusedColumn(code);
}

void TEntryFormBase::AddItemPropertyColumns()
{
    platform::ui::GridView* view = ItemView();
    // The flag is set only once a view with a PartCode column is there, so an earlier call does
    // nothing and can be repeated. The call that passes this test is the only one that builds
    // columns, so SysInitInfoData should be open by then.
    if (m_columnsBuilt || !view || !view->ColumnByFieldName(QStringLiteral("PartCode")))
        return;
    m_columnsBuilt = true;
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const Field* count = init && init->Active() ? init->FindField(QStringLiteral("PartFixcolCount")) : nullptr;
    const ClientDataSet* custom = QXDllExport::PartCustomData;
    // A PartFixcolCount of 3 creates PartProp1 to PartProp3. When the count field is not available
    // the loop does not run at all. The columns are read-only, and they take their captions from
    // PartCustomData where it has a field of the same name.
    for (int i = 1; count && i <= count->AsInteger(); ++i) {
        const QString field = QStringLiteral("PartProp%1").arg(i);
        GridColumn* column = view->CreateColumn(field);
        column->setObjectName(view->objectName() + field);
        column->SetWidth(78);
        column->SetVisible(true);
        column->SetReadOnly(true);
        if (custom && custom->Active())
            if (const Field* caption = custom->FindField(field))
                column->SetCaption(caption->AsString());
    }
}

// This only hides columns and shows none again. A layout applied afterwards sets Visible from its
// file and could bring a hidden column back, so the limits have to be applied after the layout.
void TEntryFormBase::HideLimitedColumns()
{
    platform::ui::GridView* view = ItemView();
    if (!view)
        return;
    const auto hide = [view](std::initializer_list<const char*> fields) {
        for (const char* name : fields) {
            if (GridColumn* column = view->ColumnByFieldName(QLatin1String(name)))
                column->SetVisible(false);
        }
    };
    // Each limit acts only at the value 1 and only when its leading column exists: without
    // GrosProfit, the other profit columns are not touched either. Within a list, names the view
    // lacks are skipped.
    if (SessionInt(QStringLiteral("CostShowLimit")) == 1 && view->ColumnByFieldName(QStringLiteral("GrosProfit")))
        hide({"GrosProfit", "GrossBuyPr", "GrosProfitFC", "GrosProfitPrcnt"});
    if (SessionInt(QStringLiteral("PriceShowLimit")) == 1 && view->ColumnByFieldName(QStringLiteral("Price")))
        hide({"Price", "FixPrice", "InfPrice", "FeePrice", "DiscPrcnt", "TaxPrice", "ItTotal", "ItTotalFC", "TaxTotal",
              "TaxTotalFC", "TaxSum", "TaxSumFC", "OpenSum", "OpenSumFC", "PostPrice", "PostTotal", "PostTotalFC",
              "FactCost", "FactCostFC"});
}

// Builds one file per language, document type and view: type 13 with view tag 2 ends in "13_2.its"
// in the folder of the language. An empty language or folder gives an empty path, which callers
// take as having no layout file.
QString TEntryFormBase::ColumnLayoutPath(const QString& folder, const QString& language, int objType, int viewTag)
{
    const QString lang = EntryModule::PlainLanguage(language);
    if (lang.isEmpty() || folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("env/format/%1/%2_%3.its").arg(lang).arg(objType).arg(viewTag));
}

QString TEntryFormBase::ColumnLayoutPath() const
{
    if (!ItemView() || !HasModule())
        return QString();
    return ColumnLayoutPath(QXFrame::GetInstallPath(), QXDllExport::SysValues.Language, ModuleObjType(),
                            QXFrame::Tag(ItemView()));
}

// Swaps the last four characters, so "13_2.its" becomes "13_2.itx". This relies on
// ColumnLayoutPath ending in a dot and three letters.
QString TEntryFormBase::SummaryFilePath() const
{
    QString path = ColumnLayoutPath();
    if (!path.isEmpty())
        path.replace(path.size() - 4, 4, QStringLiteral(".itx"));
    return path;
}

void TEntryFormBase::ApplyItemLayout()
{
    platform::ui::GridView* view = ItemView();
    if (!view || !HasModule())
        return;
    const QXDllExport::WaitScope wait;
    const QString path = ColumnLayoutPath();
    // The columns still show the layout of the former file, so they are saved there before the new
    // one overwrites them. The old path is passed explicitly because ColumnLayoutPath() already
    // answers with the new one. An error from this save leaves the method before anything is
    // applied.
    if (!m_layoutFile.isEmpty() && m_layoutFile != path)
        SaveColumnLayout(m_layoutFile);
    const bool lock = !ModuleLoading();
    if (lock)
        view->BeginUpdate();
    // Ends the update on every way out, including an exception, so the view is not left locked.
    // While the module is loading no update was begun, and none is ended.
    struct Unlock {
        platform::ui::GridView* v;
        bool on;
        ~Unlock()
        {
            if (on)
                v->EndUpdate();
        }
    } unlock{view, lock};
    TLayoutIniFile file;
    if (!path.isEmpty() && file.Load(path)) {
        // "<view>/<n>: <column class>", spaces ignored; values by position.
        // A section of another view or of another kind of column (banded
        // columns) applies nothing.
        const QString prefix = view->objectName() + u'/';
        for (const TLayoutIniFile::Section& section : file.sections) {
            QString name = section.name;
            name.remove(u' ');
            const qsizetype colon = name.indexOf(u':');
            // With a view named "view", the section "view/3: Column" becomes "view/3:Column" and
            // passes. The heading section of the view has no slash after the name and only two
            // values, so it is skipped. Nine values are required because the field name is read at
            // position 8.
            if (!name.startsWith(prefix, Qt::CaseInsensitive) || colon < 0 || section.values.size() < 9)
                continue;
            // The column is found by its field name and not by the number in the heading, so a
            // layout still fits after columns were added or removed. A section whose field is gone
            // is ignored.
            GridColumn* column = view->ColumnByFieldName(section.values.at(8).second.trimmed());
            if (!column || name.mid(colon + 1).compare(ClassName(column), Qt::CaseInsensitive) != 0)
                continue;
            bool ok = false;
            const int index = section.values.at(1).second.toInt(&ok);
            // Index and width are checked separately: a position beyond the present columns is
            // ignored, while the width, visibility and caption of the same section still apply.
            if (ok && index >= 0 && index < view->ColumnCount())
                column->SetIndex(index);
            const int width = section.values.at(7).second.toInt(&ok);
            if (ok && width > 0)
                column->SetWidth(width);
            // Any text other than "True", in whatever case, hides the column.
            column->SetVisible(section.values.at(2).second.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
            column->SetCaption(section.values.at(3).second);
        }
    }
    // Item captions, custom properties and factors of the account set, and
    // the cost and price limits, with or without a layout file: a column the
    // account set does not use stays hidden whatever a layout says.
    const ClientDataSet* init = QXDllExport::SysInitInfoData;
    const auto initText = [init](const char* field, const char* fallback) {
        const Field* f = init && init->Active() ? init->FindField(QLatin1String(field)) : nullptr;
        const QString text = f ? f->AsString() : QString();
        return text.isEmpty() ? QString::fromUtf8(fallback) : text;
    };
    const auto initInt = [init](const char* field) {
        const Field* f = init && init->Active() ? init->FindField(QLatin1String(field)) : nullptr;
        return f ? f->AsInteger() : 0;
    };
    if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartCode")))
        c->SetCaption(initText("CaptionPartCode", "存货编码"));
    GridColumn* desc = view->ColumnByFieldName(QStringLiteral("ItDesc"));
    if (GridColumn* c = desc ? desc : view->ColumnByFieldName(QStringLiteral("PartDesc")))
        c->SetCaption(initText("CaptionPartDesc", "存货名称"));
    const ClientDataSet* custom = QXDllExport::PartCustomData;
    const bool packet = custom && custom->Active() && !custom->IsEmpty();
    const int props = initInt("PartPropCount");
    const int factors = initInt("PartFactorCount");
    const int fixcols = initInt("PartFixcolCount");
    // Visibility can only be narrowed here: a column the layout has hidden stays hidden even when
    // the account set uses it.
    const auto apply = [&](GridColumn* c, const QString& field, bool shown) {
        if (const Field* f = packet ? custom->FindField(field) : nullptr)
            c->SetCaption(f->AsString());
        c->SetVisible(c->Visible() && shown);
    };
    // DefProp and Factor are numbered from 0, so a count of 3 keeps numbers 0 to 2 and hides 3 to
    // 9. With SysInitInfoData closed the counts are 0 and all of these columns are hidden.
    for (int i = 0; i <= 9; ++i) {
        if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("DefProp%1").arg(i)))
            apply(c, QStringLiteral("DefProp%1").arg(i), i < props);
        if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("Factor%1").arg(i)))
            apply(c, QStringLiteral("Factor%1").arg(i), i < factors);
    }
    // Places the item columns right behind ItDesc, overriding their positions from the layout.
    // With ItDesc at index 4, Marque goes to 5 and PartProp1 to 6; without Marque, PartProp1 takes
    // 5. The property positions are capped at the last column.
    if (QXDllExport::SysValues.DesignModule && desc) {
        int at = desc->Index() + 1;
        if (GridColumn* marque = view->ColumnByFieldName(QStringLiteral("Marque")))
            marque->SetIndex(at++);
        for (int i = 1; i <= 20; ++i) {
            if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartProp%1").arg(i)))
                c->SetIndex(std::min(at++, view->ColumnCount() - 1));
        }
    }
    // PartProp is numbered from 1, hence the comparison including the count: a count of 3 keeps
    // PartProp1 to PartProp3.
    for (int i = 1; i <= 20; ++i) {
        if (GridColumn* c = view->ColumnByFieldName(QStringLiteral("PartProp%1").arg(i)))
            apply(c, QStringLiteral("PartProp%1").arg(i), i <= fixcols);
    }
    AfterLayoutApplied();
    // Recorded last, so the next call can tell whether the path has changed. An empty path is
    // recorded too, and then there is no former file to save to.
    m_layoutFile = path;
}

// An empty path means the current layout file, and without one nothing is written. A folder that
// cannot be created raises IoError, which ReleaseLineGrid catches but ApplyItemLayout passes on.
void TEntryFormBase::SaveColumnLayout(const QString& path)
{
    platform::ui::GridView* view = ItemView();
    if (!view)
        return;
    const QString target = path.isEmpty() ? ColumnLayoutPath() : path;
    if (target.isEmpty())
        return;
    const QXDllExport::WaitScope wait;
    // Each missing folder of the path, one level after another.
    const QString folder = QFileInfo(target).absolutePath();
    QString built;
    for (const QString& part : folder.split(u'/')) {
        // An absolute path such as "/opt/app" splits into an empty first part, which becomes the
        // root "/", followed by "/opt/" and "/opt/app/". Only folders that do not exist yet are
        // created.
        built += part.isEmpty() && built.isEmpty() ? QStringLiteral("/") : part + u'/';
        if (!part.isEmpty() && !QFileInfo(built).isDir() && !QDir().mkdir(built))
            throw platform::IoError(QStringLiteral("创建目录%1失败").arg(QDir::toNativeSeparators(QDir::cleanPath(built))));
    }
    TLayoutIniFile file;
    TLayoutIniFile::Section& head = file.AddSection(view->objectName() + QStringLiteral(": ") + ClassName(view));
    head.Write(QStringLiteral("GroupByBox"), QStringLiteral("False"));
    head.Write(QStringLiteral("NewItemRow"), QStringLiteral("False"));
    for (int i = 0; i < view->ColumnCount(); ++i) {
        const GridColumn* c = view->Columns(i);
        TLayoutIniFile::Section& s =
            file.AddSection(QStringLiteral("%1/%2: %3").arg(view->objectName()).arg(i).arg(ClassName(c)));
        // The order of these nine writes is the file format: ApplyItemLayout reads Index at
        // position 1, Visible at 2, Caption at 3, Width at 7 and FieldName at 8. The sort and
        // group entries are constants it does not read, but they hold the later positions in
        // place.
        s.Write(QStringLiteral("Tag"), QString::number(QXFrame::Tag(c)));
        s.Write(QStringLiteral("Index"), QString::number(c->Index()));
        s.Write(QStringLiteral("Visible"), c->Visible() ? QStringLiteral("True") : QStringLiteral("False"));
        s.Write(QStringLiteral("Caption"), c->Caption());
        s.Write(QStringLiteral("SortOrder"), QStringLiteral("soNone"));
        s.Write(QStringLiteral("SortIndex"), QStringLiteral("-1"));
        s.Write(QStringLiteral("GroupIndex"), QStringLiteral("-1"));
        s.Write(QStringLiteral("Width"), QString::number(c->Width()));
        s.Write(QStringLiteral("FieldName"), c->FieldName());
    }
    file.Save(target);
}

// ------------------------------------------------------------------ shell actions, voucher, attachments

void TEntryFormBase::UpdateEntryActions(const ActionFacts& facts)
{
    const int level = facts.level;
    const int state = facts.state;
    const bool entry = level == 1 || level == 2;
    // A header without a current row counts as absent, so the tests below read its fields only
    // when there is a row.
    const bool header = facts.header && HasRow(*facts.header);
    // Two stages of a new document: usInserted marks a header row that is inserted but not yet
    // applied, dsInsert one still being entered. Attachments are refused in both, deletion only on
    // the update status because it already requires state 1.
    const bool headerInserted = header && facts.header->GetUpdateStatus() == platform::usInserted;
    const bool headerInserting = facts.header && facts.header->State() == platform::dsInsert;
    SetAction("sbEnter", level == 1 && (state == 1 || state == 2));
    SetAction("sbSave", entry && state >= 1 && state <= 3);
    SetAction("sbCancel", entry && state >= 1 && state <= 3);
    SetAction("DataDelete", entry && state == 1 && !headerInserted && header &&
                                facts.header->FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("CG"));
    SetAction("DataRowAppend", entry && state == 1);
    SetAction("DataRowDelete", entry && state == 1);
    SetAction("sbAppend", entry);
    const ClientDataSet* lines = facts.lines;
    // True only when the current line refers to another document by a number above 0. A missing
    // field, a null or an empty list turns the command off.
    const auto lineRef = [&](const char* field) {
        const Field* f = lines && lines->Active() ? lines->FindField(QLatin1String(field)) : nullptr;
        return facts.lineCount > 0 && f && !lines->IsEmpty() && f->AsInteger() > 0;
    };
    SetAction("sbTarget", lineRef("TargetEntry"));
    SetAction("sbBase", lineRef("BaseEntry"));
    SetAction("sbAccessories", level >= 1 && level <= 3 && facts.lineCount >= 1 && !headerInserting && !headerInserted);
    const Field* jrnl = header ? facts.header->FindField(QStringLiteral("JrnlID")) : nullptr;
    SetAction("sbKJDoc", jrnl && jrnl->AsInteger() > 0);
    // This branch only turns the three item commands off. When the lines do offer items their
    // states are left as they are, so enabling them is up to the caller.
    if (!facts.itemCommands || !lines || !lines->Active() || !lines->FindField(QStringLiteral("PartID"))) {
        SetAction("sbDemandList", false);
        SetAction("sbPartQuery", false);
        SetAction("sbLastPrice", false);
    }
    const ClientDataSet* nav = facts.navigation;
    // On row 1 of 3, first and prior are off while next and last are on; on row 3 it is the other
    // way round. A closed or empty list turns all four off.
    const bool navOpen = nav && nav->Active() && !nav->IsEmpty();
    const int row = navOpen ? nav->RecNo() : 0;
    SetAction("DataFirst", navOpen && row > 1);
    SetAction("DataPrior", navOpen && row > 1);
    SetAction("DataNext", navOpen && row < nav->RecordCount());
    SetAction("DataLast", navOpen && row < nav->RecordCount());
    SetAction("sbShowSaveTo", true);
}

// Does nothing without a row, without the field or with a JrnlID of 0 or less, and also when no
// module code is found, so it can be called without checking first.
void TEntryFormBase::OpenHeaderVoucher(const ClientDataSet& header)
{
    const Field* jrnl = HasRow(header) ? header.FindField(QStringLiteral("JrnlID")) : nullptr;
    if (!jrnl || jrnl->AsInteger() <= 0)
        return;
    const QString code = QXDllExport::ObjTypeToModuleCode(2101);
    if (!code.isEmpty())
        QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(jrnl->AsInteger()));
}

// Both the type and the key of the document must be above 0, so a header that has no key yet
// returns 0 and opens nothing.
int TEntryFormBase::ShowHeaderAttachments(const ClientDataSet& header)
{
    if (!HasRow(header))
        return 0;
    const Field* objType = header.FindField(QStringLiteral("ObjType"));
    const Field* docEntry = header.FindField(QStringLiteral("DocEntry"));
    if (!objType || !docEntry || objType->AsInteger() <= 0 || docEntry->AsInteger() <= 0)
        return 0;
    return ShowAccessories(objType->AsInteger(), docEntry->AsInteger(), QString(), 0);
}

// Answer 6 runs save and answer 7 goes on without it. Any other answer gives Stay, and so does a
// save that returns false, so a caller does not leave a document whose changes were not stored.
TEntryFormBase::SaveAnswer TEntryFormBase::AskSave(const std::function<bool()>& save)
{
    const int answer = QXUtils::AskSave(QStringLiteral("已经修改凭证，是否保存？"));
    if (answer == 7)
        return SaveAnswer::No;
    if (answer != 6)
        return SaveAnswer::Stay;
    return save() ? SaveAnswer::Saved : SaveAnswer::Stay;
}

void TEntryFormBase::DropPendingChanges(const QList<ClientDataSet*>& dataSets)
{
    for (ClientDataSet* ds : dataSets) {
        if (!ds->Active())
            continue;
        // The row being edited is cancelled first, then CancelUpdates drops the changes already
        // posted to the dataset. Closed datasets are passed over, but the list must not hold null
        // pointers.
        if (ds->State() == platform::dsEdit || ds->State() == platform::dsInsert)
            ds->Cancel();
        ds->CancelUpdates();
    }
}

// Opens the print module and passes it each open dataset as XML under its name. A null or closed
// dataset is skipped, and without a module, a valid handle or a shell nothing is sent.
void TEntryFormBase::HandToPrinting(const QList<std::pair<QString, const ClientDataSet*>>& packets)
{
    if (!HasModule())
        return;
    const int handle = QXDllExport::OpenModule(QStringLiteral("PRTD"), Handle(), QStringLiteral("O"), GetTitle(),
                                               Variant(ModuleObjType()));
    if (handle <= 0 || !QXDllExport::ShellIntf)
        return;
    IQXShell& shell = *QXDllExport::ShellIntf;
    for (const auto& [name, dataSet] : packets) {
        if (dataSet && dataSet->Active())
            shell.SetFormParams(handle, QStringLiteral("D"), name, Variant(dataSet->XMLData()));
    }
    // Sent once, after the last packet, so the order matters: a packet added below this call would
    // arrive after it.
    shell.SetFormParams(handle, QStringLiteral("R"), QString(), Variant());
}
