// TKeyFindForm: search, choice and showing of the document finders, and
// the dialog of a finder kind.

#include "documents/dialogs/KeyFindForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/dialogs/DialogParts.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;


// Builds a document finder from a kind description and returns the DocEntry of the row the user
// picks. The constructor wires the list, search box and buttons, and takes the starting condition
// and order from the kind. Each non-spontaneous show clears KeyValue and loads the list; Enter in
// the search box turns the text into a new WhereText and loads again. OK and double-click both end
// in Choose, which sets KeyValue before accepting, so a caller should read KeyValue only after an
// accepted dialog.
TKeyFindForm::TKeyFindForm(const KeyFinderKind& kind, QWidget* parent)
    : TDocFindForm(parent), m_kind(kind), m_hasKind(true)
{
    setObjectName(kind.objectName);
    setWindowTitle(kind.caption.isEmpty() ? kind.title : kind.caption);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(kind.provider);
    cdsData->SetCommandText(QStringLiteral("TOP 50 WHERE 1=1 ORDER BY DocDate DESC"));
    WhereText = kind.where;
    OrderText = kind.order;
    // The handler is attached after every open and looks the fields up by name, so a listed field
    // that the result lacks is skipped. It reads the member copy m_kind, because the kind
    // parameter may be gone by the time the list opens.
    if (!kind.rowFormatted.isEmpty()) {
        cdsData->AfterOpen = [this](ClientDataSet& ds) {
            for (const QString& name : std::as_const(m_kind.rowFormatted)) {
                if (Field* f = ds.FindField(name))
                    f->OnGetText = DialogParts::RowFormatText;
            }
        };
    }

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    lbTitle = DialogParts::TitleLabel(this, top, kind.title);
    top->addStretch(1);
    AddSearchBox(top, kind.searchLabel);
    layout->addLayout(top);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("DocEntry"));
    tvData->SetEditing(false);
    tvData->SetRowSelect(true);
    tvData->SetDataRowHeight(18);
    for (const KeyFinderColumn& c : kind.columns) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tvData") + QLatin1String(c.field));
        column->SetCaption(c.caption);
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
        if (QLatin1String(c.field) == QLatin1String("Printed"))
            column->SetEditorKind(platform::ui::EditorKind::CheckBox);
    }
    // A format whose field has no column in the list is ignored.
    for (const auto& [field, format] : kind.formats) {
        if (platform::ui::GridColumn* column = tvData->ColumnByFieldName(field))
            column->SetDisplayFormat(format);
    }
    // Choose rejects on a closed or empty list, so without this test a double-click on the blank
    // grid would close the dialog.
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        if (cdsData->Active() && !cdsData->IsEmpty())
            Choose();
    });
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    SetMainDataSet(cdsData);

    auto* buttons = new QHBoxLayout;
    btnFind = DialogParts::BottomButton(this, buttons, QStringLiteral("查找..."), QStringLiteral("btnFind"), false);
    buttons->addStretch(1);
    btnOk = DialogParts::BottomButton(this, buttons, kind.okCaption, QStringLiteral("btnOk"), false);
    btnCancel = DialogParts::BottomButton(this, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel"), false);
    connect(btnFind, &QPushButton::clicked, this, [this] { FindData(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { Choose(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    layout->addLayout(buttons);
    resize(860, 420);
}

QString TKeyFindForm::SearchCondition(const KeyFinderKind& kind, const QString& text)
{
    return text.isEmpty() ? QString() : TSelListForm::BuildSearchCondition(kind.search, text);
}

// Search calls this virtual method, so a derived finder can supply its own condition. A finder
// built without a kind gets an empty condition here whatever was typed.
QString TKeyFindForm::SearchFor(const QString& text) const
{
    return m_hasKind ? SearchCondition(m_kind, text) : QString();
}

void TKeyFindForm::AddSearchBox(QHBoxLayout* row, const QString& label)
{
    // The label's "(&B)" is the search box's mnemonic: with its buddy set
    // the label shows the letter underlined and Alt+B focuses the box.
    auto* caption = new QLabel(label, this);
    row->addWidget(caption);
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setFixedWidth(200);
    caption->setBuddy(edValue);
    connect(edValue, &QLineEdit::returnPressed, this, [this] {
        // The error is caught here because an exception must not travel out of a slot through Qt's
        // event loop; the dialog stays open for another try.
        try {
            Search();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    });
    row->addWidget(edValue);
}

void TKeyFindForm::Search()
{
    const QString text = edValue->text();
    // With a starting condition and an empty box, the first Enter clears WhereText and reloads; a
    // second Enter finds both empty and returns without loading.
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = SearchFor(text);
    LoadData(true);
}

void TKeyFindForm::Choose()
{
    if (!cdsData->Active() || cdsData->IsEmpty()) {
        reject();
        return;
    }
    KeyValue = cdsData->FieldByName(QStringLiteral("DocEntry")).Value();
    accept();
}

void TKeyFindForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the current list and row instead of loading again.
    if (!event->spontaneous()) {
        // Cleared before the load, so a failed load or a cancelled dialog cannot leave the key of
        // an earlier showing behind.
        KeyValue = platform::Variant::Null();
        try {
            LoadData(true);
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
        tvData->setFocus();
    }
    TDocFindForm::showEvent(event);
}
