/*
 * Merges the group rows into the main list after each load and dresses the grid for the result.
 * AfterLoadData turns Levels and the check boxes into a GroupRun for MergeGroups, whose DataType
 * values the row style handler later reads. Levels must therefore be set before a load, while
 * ShowAmountPairs and ShowStatusWords belong after it, because the merge builds the fields anew
 * and their text handlers go with the old ones. The name column helpers share the visibilities
 * recorded in m_firstVisible.
 */
#include "modules/querykit/GroupedQueryForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace {

// Red sits in the lowest byte, blue in the third: 0x460000 becomes QColor(0, 0, 70), a dark blue.
QColor FromTColor(std::uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

} // namespace

TGroupedQueryForm::TGroupedQueryForm(QWidget* parent) : TQueryBrowseForm(parent)
{
    // The sales items are only the default; a form that groups by other items, dates included,
    // puts them into Spec itself.
    Spec.items = querykit::SalesGroupItems();
    Fetch = querykit::ServerReportFetch();
    cdsSUM = CreateClientDataSet(QStringLiteral("cdsSUM"));
}

TGroupedQueryForm::~TGroupedQueryForm() = default;

QWidget* TGroupedQueryForm::AddGroupSwitches(QBoxLayout* layout, const QString& docStateText,
                                             const std::function<void()>& reload)
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("plCK"));
    auto* line = new QHBoxLayout(panel);
    line->setContentsMargins(4, 2, 4, 2);
    // Boxes appear in the order of the calls. The reload hangs on clicked, which setChecked does
    // not emit, so code can preset a box without starting a load.
    const auto box = [&](const char* name, const QString& text, bool checked, bool reloads) {
        auto* b = new QCheckBox(text, panel);
        b->setObjectName(QLatin1String(name));
        b->setChecked(checked);
        line->addWidget(b);
        if (reloads)
            connect(b, &QCheckBox::clicked, this, [this, reload] { ListFormBars::Run(this, reload); });
        return b;
    };
    ckRed = box("ckRed", QStringLiteral("红字单据用红色显示"), true, false);
    line->addStretch(1);
    // Without a text ckDocState stays null, so its users must test the pointer.
    if (!docStateText.isEmpty())
        ckDocState = box("ckDocState", docStateText, false, true);
    ckSumVisible = box("ckSumVisible", QStringLiteral("显示分组小计行"), false, true);
    ckTitleVisible = box("ckTitleVisible", QStringLiteral("显示分组标题行"), false, true);
    ckMGroupBy = box("ckMGroupBy", QStringLiteral("按多级分组显示"), false, true);
    layout->addWidget(panel);
    return panel;
}

void TGroupedQueryForm::AfterLoadData()
{
    TQueryBrowseForm::AfterLoadData();
    ClientDataSet* data = GetMainDataSet();
    // Cleared before the early return, so a closed list does not keep the error or counts of the
    // load before.
    LastMerge = {};
    if (!data || !data->Active())
        return;
    QString where;
    GetWhereText(where);
    // A form that made no switches has null boxes, which count as unchecked: only the last level
    // is asked for, and no title or subtotal rows are wanted.
    querykit::GroupRun run{Levels,
                           data->ProviderName(),
                           where,
                           ckMGroupBy && ckMGroupBy->isChecked(),
                           ckTitleVisible && ckTitleVisible->isChecked(),
                           ckSumVisible && ckSumVisible->isChecked()};
    LastMerge = querykit::MergeGroups(*data, *cdsSUM, Spec, run, Fetch, [] { return QXDllExport::GetServerErrorText(); });
}

void TGroupedQueryForm::AttachGroupRows(platform::ui::GridView* view, ClientDataSet* data)
{
    // The focused row and the red detail rows by the red-row rule; group
    // rows in their own colours before it, never red.
    AttachRedRows(view, data, ckRed);
    // Copied before the member is replaced, so detail rows go on to the red-row handler instead of
    // back into this one.
    const auto detail = view->OnGetContentStyle;
    view->OnGetContentStyle = [this, view, data, detail](int row,
                                                         const platform::ui::GridColumn* column) -> platform::ui::GridStyle* {
        // The focused row and a closed list leave type null and so take the detail path, where the
        // red-row handler decides their colours.
        const Field* type = data->Active() && row != view->FocusedRow() ? data->FindField(QStringLiteral("DataType")) : nullptr;
        const int kind = type ? querykit::RowKind(data->ValueAt(row, type->Index())) : querykit::DetailRow;
        if (kind == querykit::DetailRow)
            return detail(row, column);
        // One style per DataType, made on first use, owned by the form and shared by its views:
        // rows of kinds -1, 1 and 1000 need three objects however many rows are drawn.
        platform::ui::GridStyle*& style = m_groupStyles[kind];
        if (!style) {
            style = new platform::ui::GridStyle(this);
            style->SetTextColor(FromTColor(querykit::GroupRowColor(kind)));
        }
        return style;
    };
}

void TGroupedQueryForm::RecordNameColumns()
{
    // Dropping the flag sends the next call into its recording branch, which overwrites the
    // earlier visibilities.
    m_namesRecorded = false;
    RestoreNameColumns(true);
}

void TGroupedQueryForm::RestoreNameColumns(bool recordFirst, const QHash<QString, QString>& closeCodes)
{
    platform::ui::GridView* view = GridView();
    if (!view)
        return;
    // The recording call changes no column; restoring starts with the call after it.
    if (!m_namesRecorded) {
        if (!recordFirst)
            return;
        for (const auto& [name, code] : NameColumns)
            if (const platform::ui::GridColumn* c = view->ColumnByFieldName(name))
                m_firstVisible.insert(name, c->Visible());
        m_namesRecorded = true;
        return;
    }
    for (const auto& [name, code] : NameColumns) {
        platform::ui::GridColumn* c = view->ColumnByFieldName(name);
        if (!c || !m_firstVisible.contains(name))
            continue;
        // closeCodes counts only for a name column whose own code entry is empty; a code given in
        // NameColumns wins.
        const QString codeName = code.isEmpty() ? closeCodes.value(name) : code;
        const platform::ui::GridColumn* codeColumn = codeName.isEmpty() ? nullptr : view->ColumnByFieldName(codeName);
        // A name hidden at first shows while its code column is visible and hides again with it;
        // one visible at first stays visible.
        c->SetVisible(m_firstVisible.value(name) || (codeColumn && codeColumn->Visible()));
    }
}

void TGroupedQueryForm::ArrangeGroupColumns(const QStringList& noLevel)
{
    platform::ui::GridView* view = GridView();
    if (!view)
        return;
    int at = 0;
    // The position advances only for columns the grid has, so a missing one leaves no gap. With
    // show false the column is moved but keeps its visibility. Levels CustGroupID and DocYear,
    // both in Spec, give the group's name at 0, DocYear at 1 and DocNum at 2.
    const auto place = [&](const QString& field, bool show) {
        platform::ui::GridColumn* c = view->ColumnByFieldName(field);
        if (!c)
            return;
        c->SetIndex(at++);
        if (show)
            c->SetVisible(true);
    };
    if (Levels.isEmpty()) {
        if (noLevel.size() == 2) {
            place(noLevel[0], false);
            place(noLevel[1], true);
        }
        return;
    }
    for (const QString& level : Levels) {
        const querykit::GroupItem* item = Spec.Item(level);
        if (!item)
            continue;
        if (item->name.isEmpty()) {
            place(item->key, true);
            continue;
        }
        if (!NameOnlyItems.contains(item->key))
            place(item->key, false);
        place(item->name, true);
    }
    place(QStringLiteral("DocNum"), true);
}

void TGroupedQueryForm::ShowAmountPairs(const QList<QPair<QString, QString>>& pairs, bool local,
                                        const QString& amountFormat)
{
    platform::ui::GridView* view = GridView();
    ClientDataSet* data = GetMainDataSet();
    if (!view || !data || !data->Active())
        return;
    for (const auto& [home, foreign] : pairs) {
        platform::ui::GridColumn* h = view->ColumnByFieldName(home);
        platform::ui::GridColumn* f = view->ColumnByFieldName(foreign);
        if (!h || !f || !data->FindField(home) || !data->FindField(foreign))
            continue;
        // Read before either column is changed. With only the home column visible and local false,
        // the foreign one takes its place; a pair the user hid entirely stays hidden.
        const bool shown = h->Visible() || f->Visible();
        h->SetVisible(shown && local);
        f->SetVisible(shown && !local);
        // FormatStr is looked up each time a text is asked for, since every row can carry its own
        // format.
        if (Field* field = data->FindField(foreign))
            field->OnGetText = [this, data, amountFormat](Field& value, QString& text, bool) {
                text = value.IsNull() ? QString() : value.AsString();
                const Field* format = data->FindField(QStringLiteral("FormatStr"));
                const QString rowFormat = format ? format->AsString() : QString();
                FormatNumberText(text, rowFormat.isEmpty() ? amountFormat : rowFormat);
            };
    }
}

QString TGroupedQueryForm::StatusWord(const QString& letter, const QString& yWord)
{
    return querykit::StatusLetterText(letter, yWord);
}

void TGroupedQueryForm::ShowStatusWords(const QStringList& fields)
{
    ClientDataSet* data = GetMainDataSet();
    if (!data || !data->Active())
        return;
    // The Y word is copied into the handler, so a later change of StatusYWord shows only after
    // another call. NULL and blank letters both arrive as empty text.
    for (const QString& name : fields)
        if (Field* f = data->FindField(name))
            f->OnGetText = [yWord = StatusYWord](Field& value, QString& text, bool) {
                text = StatusWord(value.IsNull() ? QString() : value.AsString().trimmed(), yWord);
            };
}
