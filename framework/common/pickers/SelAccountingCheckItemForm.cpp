/*
 * Shows the items of one check class in a grid whose columns are arranged from a definition read
 * at run time. The constructor creates a hidden column for each field a definition may name;
 * SetCheckClass then loads one class's definition into m_definition and restricts the rows to that
 * class. At each showing that the program causes, showEvent first saves the current column widths
 * into the definition, lets the base class load and size the dialog, and then lays the columns out
 * again. m_laidOut records whether the widths in the grid belong to the current definition.
 */
#include "framework/common/pickers/SelAccountingCheckItemForm.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QLayout>
#include <QShowEvent>

using platform::Variant;

namespace {

const QString LevelField = QStringLiteral("DacvLevel");
const QString LevelTextField = QStringLiteral("DacvClassDesc");
const QString FillerField = QStringLiteral("NullStr");

// More columns than this scroll instead of being squeezed into the grid.
constexpr int MaxFittedColumns = 5;
// Room left over beyond which the filler column shows.
constexpr int FillerRoom = 100;

} // namespace

TSelAccountingCheckItemForm::TSelAccountingCheckItemForm(QWidget* parent)
    : TSelListForm(QStringLiteral(" 辅助核算项"), QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("DacvID"),
                   false, parent)
{
    setObjectName(QStringLiteral("SelAccountingCheckItemForm"));
    OrderText = QStringLiteral("ACheckID, DacvCode, SortCode");
    m_searchFields = {{QStringLiteral("DacvCode"), Match::Begins},
                      {QStringLiteral("DacvName"), Match::Contains},
                      {LevelTextField, Match::Contains}};

    // Every column hidden until a class definition shows it.
    QStringList fields = {QStringLiteral("DacvID"),       QStringLiteral("ACheckID"),  QStringLiteral("DacvNum"),
                          QStringLiteral("SortCode"),     QStringLiteral("DacvCode"),  QStringLiteral("DacvName"),
                          QStringLiteral("DacvDC"),       LevelField,                  QStringLiteral("DacvLevels"),
                          QStringLiteral("DacvLevelCode"), LevelTextField};
    // Each pool stands for numbered fields counted from 1, so the first gives DacvSField1 to
    // DacvSField20. A field without a column here is skipped by LayOutColumns, even if a
    // definition names it.
    const struct {
        const char* prefix;
        int count;
    } pools[] = {{"DacvSField", 20}, {"DacvIField", 6}, {"DacvFField", 9}, {"DacvDField", 9}, {"DacvBField", 6}};
    for (const auto& pool : pools) {
        for (int i = 1; i <= pool.count; ++i)
            fields << QString::fromLatin1(pool.prefix) + QString::number(i);
    }
    for (const QString& field : fields) {
        platform::ui::GridColumn* c = AddColumn(field, field, field == u"DacvName" ? 160 : 90, false);
        if (field.startsWith(u"DacvBField"))
            c->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    // LayOutColumns uses this column without a null check, so it must be created here.
    AddColumn(FillerField, QStringLiteral(" "), 0, false);   // blank header

    cdsClass = CreateClientDataSet(QStringLiteral("cdsClass"));
    cdsClass->SetProviderName(QStringLiteral("QX_FINBaseACheckClass"));
    cdsClass->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckCode"));
    cdsClass->SetRemoteServer(Connection());
    if (Connection())
        cdsClass->Open();
    // Left closed, because its condition needs a class; SetCheckClass opens it.
    cdsClassDef = CreateClientDataSet(QStringLiteral("cdsClassDef"));
    cdsClassDef->SetProviderName(QStringLiteral("QX_FINBaseACheckClassDef"));
    cdsClassDef->SetRemoteServer(Connection());
}

void TSelAccountingCheckItemForm::SetCheckClass(int classId)
{
    // The class number alone is not enough. If an earlier load threw halfway, m_definitionLoaded
    // is still false and the same class is read again.
    if (classId == m_classId && m_definitionLoaded)
        return;
    if (cdsClass->Active() && cdsClass->Locate(QStringLiteral("ACheckID"), Variant(classId)))
        lbTitle->setText(QStringLiteral(" 辅助核算项目：") + cdsClass->FieldByName(QStringLiteral("ACheckName")).AsString());
    m_definitionLoaded = false;
    // The grid still has the previous class's widths, and KeepUserWidths must not copy them into
    // the new definition.
    m_laidOut = false;
    m_definition.clear();
    cdsClassDef->Close();
    cdsClassDef->SetCommandText(QStringLiteral("WHERE ACheckID = ") + QString::number(classId) +
                                QStringLiteral(" ORDER BY FieldIndex"));
    cdsClassDef->Open();
    // The order of FieldIndex becomes the order of m_definition, and that is the order of the
    // columns.
    cdsClassDef->SetIndexFieldNames(QStringLiteral("ACheckID;FieldIndex"));
    for (cdsClassDef->First(); !cdsClassDef->Eof(); cdsClassDef->Next()) {
        ColumnDef def;
        def.fieldName = cdsClassDef->FieldByName(QStringLiteral("FieldName")).AsString();
        def.caption = cdsClassDef->FieldByName(QStringLiteral("FieldDesc")).AsString();
        def.width = cdsClassDef->FieldByName(QStringLiteral("FieldWidth")).AsInteger();
        def.show = cdsClassDef->FieldByName(QStringLiteral("IsShow")).AsBoolean();
        m_definition.append(def);
    }
    m_definitionLoaded = true;
    SetFixedWhere(QStringLiteral("ACheckID = ") + QString::number(classId));
    // Set last, so that after a failed load CheckClass() still names the earlier class.
    m_classId = classId;
}

void TSelAccountingCheckItemForm::KeepUserWidths()
{
    // the columns of another class's layout are not this class's widths
    if (!m_laidOut)
        return;
    for (ColumnDef& def : m_definition) {
        // The category's width is read from the description column, because LayOutColumns shows
        // that one in its place and gives it the width.
        const QString shownBy = def.fieldName.compare(LevelField, Qt::CaseInsensitive) == 0 ? LevelTextField
                                                                                            : def.fieldName;
        const platform::ui::GridColumn* c = tvData->ColumnByFieldName(shownBy);
        // A hidden column keeps the width from its definition. For a visible one the width saved
        // is the one on screen, including any change made by the fitting in LayOutColumns.
        if (c && c->Visible())
            def.width = c->Width();
    }
}

void TSelAccountingCheckItemForm::LayOutColumns()
{
    tvData->BeginUpdate();
    // Columns of the class shown before would otherwise stay visible, since the loop below touches
    // only those the new definition names.
    for (int i = 0; i < tvData->ColumnCount(); ++i)
        tvData->Columns(i)->SetVisible(false);
    int position = 0;
    for (const ColumnDef& def : m_definition) {
        platform::ui::GridColumn* c = tvData->ColumnByFieldName(def.fieldName);
        if (!c)
            continue;
        // The position advances only for columns that exist, so an unknown field leaves no gap.
        // Columns defined as hidden still take a place.
        c->SetIndex(position++);
        if (def.fieldName.compare(LevelField, Qt::CaseInsensitive) == 0) {
            // the category shows through its description, right after it
            c = tvData->ColumnByFieldName(LevelTextField);
            // From here c is the description column, so the caption, visibility and width below go
            // to it while the category column itself stays hidden. If the category is at 3, its
            // description is at 4.
            c->SetIndex(position++);
        }
        c->SetCaption(def.caption);
        c->SetVisible(def.show);
        // A width of 0 leaves the column as wide as it already is.
        if (def.width > 0)
            c->SetWidth(def.width);
    }
    platform::ui::GridColumn* filler = tvData->ColumnByFieldName(FillerField);
    filler->SetIndex(position);

    // Fitting to the grid's width.
    if (QLayout* l = layout())
        l->activate();
    // Measured after the layout has been activated, so that it is the width for this showing and
    // not one from before the dialog was sized.
    const int gridWidth = tvData->viewport()->width();
    QList<platform::ui::GridColumn*> shown;
    int total = 0;
    for (int i = 0; i < tvData->ColumnCount(); ++i) {
        platform::ui::GridColumn* c = tvData->Columns(i);
        if (c->Visible()) {
            shown << c;
            total += c->Width();
        }
    }
    if (total > gridWidth && shown.size() > MaxFittedColumns) {
        // wide layouts keep their widths and scroll
    } else if (total + FillerRoom < gridWidth) {
        // With a grid of 800 and columns totalling 600, more than 100 is left over, so the filler
        // takes 200. Columns totalling 750 would be stretched instead.
        filler->SetWidth(gridWidth - total);
        filler->SetVisible(true);
    } else if (total > 0) {
        // squeezed or stretched to the grid, the last column taking the rounding
        int left = gridWidth;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // Three columns of 100 in a grid of 400 get 133, 133 and 134: the last takes what is
            // left, so rounding leaves no gap. The product is formed in 64 bits to keep it from
            // overflowing.
            const int w = i + 1 == shown.size() ? left : int(qint64(shown[i]->Width()) * gridWidth / total);
            shown[i]->SetWidth(std::max(w, 8));
            left -= w;
        }
    }
    tvData->EndUpdate();
    m_laidOut = true;
}

// Spontaneous events come from the window system, for example when a minimised window is restored;
// they must not reload the rows or undo widths the user has just dragged.
void TSelAccountingCheckItemForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        cdsData->Close();
        KeepUserWidths();
    }
    // loads and takes the dialog's size for this showing
    TSelListForm::showEvent(event);
    // This has to follow the base class, because the fitting needs the dialog's size for this
    // showing.
    if (!event->spontaneous())
        LayOutColumns();
}
