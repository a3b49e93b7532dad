/*
 * Edits property values one category at a time, over a single client dataset loaded for one
 * PropType and PartID. Showing the dialog reloads the rows and fills the category box; choosing a
 * category then moves the filter on PropID and sets the fee controls from FeeFlags. Rows added in
 * the grid carry provisional keys of zero or below until Save numbers them inside a server
 * transaction. The caller sets the public inputs before the dialog is shown and reads Result and
 * FeeFlags after it is accepted.
 */
#include "framework/common/masterdata/DefPropValueMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <algorithm>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <vector>

using platform::Variant;

namespace {

TQXBitBtn* Button(QWidget* parent, const QString& caption, const QString& name)
{
    auto* b = new TQXBitBtn(parent);
    b->SetCaption(caption);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise. This is turned off so that
    // Enter pressed in the grid or a combo box does not click one of them.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TDefPropValueMForm::TDefPropValueMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("DefPropValueMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 自定义属性值：编辑"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("自定义属性类别"), this));
    edProp = new QComboBox(this);
    edProp->setObjectName(QStringLiteral("edProp"));
    edProp->setMinimumWidth(160);
    top->addWidget(edProp);
    top->addSpacing(12);
    lbCalprice = new QLabel(QStringLiteral("价格处理"), this);
    top->addWidget(lbCalprice);
    edCalprice = new QComboBox(this);
    edCalprice->setObjectName(QStringLiteral("edCalprice"));
    // The item order matters: SetFeeKind selects index 0 or 1 directly, while ChooseCategory looks
    // the item up by its data.
    edCalprice->addItem(QStringLiteral("无价格处理"), QStringLiteral("0"));
    edCalprice->addItem(QStringLiteral("加工费处理"), QStringLiteral("1"));
    top->addWidget(edCalprice);
    top->addStretch(1);
    layout->addLayout(top);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsData);
    tvData->SetEditing(true);
    const auto column = [this](const char* field, const QString& caption, int width) {
        platform::ui::GridColumn* c = tvData->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(caption);
        c->SetWidth(width);
        return c;
    };
    column("PropCode", QStringLiteral("代码"), 90);
    column("PropValue", QStringLiteral("名称"), 160);
    colAddPrice = column("PropAddPrice", QStringLiteral("加工费"), 90);
    colAddPrice->SetDisplayFormat(QStringLiteral(",0.00####;-,0.00####"));
    colAddPrice->SetVisible(false);
    column("PropRemark", QStringLiteral("备注"), 160);
    tvData->installEventFilter(this);
    // Save takes Result from the current row, so a double-click has to go through it just as OK
    // does; accept alone would close the dialog without picking up the row.
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        if (PickOnly && Save())
            accept();
    });
    layout->addWidget(grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnOk = Button(this, QStringLiteral("确认"), QStringLiteral("btnOk"));
    btnCancel = Button(this, QStringLiteral("取消"), QStringLiteral("btnCancel"));
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    layout->addLayout(bottom);

    // PropIndex counts down from zero (0, -1, -2), so a new row is told from a stored one by a key
    // that is not positive. PartID is provisional too: item 7 gives -7 and PartID 0 gives -1. Save
    // replaces both. With no category chosen Category() is -1, and PropID is held at 0.
    cdsData->OnNewRecord = [this](platform::ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("PropID")).SetValue(Variant(std::max(Category(), 0)));
        ds.FieldByName(QStringLiteral("PartID")).SetValue(Variant(PartID == 0 ? -1 : -PartID));
        ds.FieldByName(QStringLiteral("PropIndex")).SetValue(Variant(-m_added));
        ds.FieldByName(QStringLiteral("PropType")).SetValue(Variant(PropType));
        ++m_added;
    };
    // A value is required once the user posts a row; a row whose code and
    // value are both cleared posts and is deleted by the next OK (also a
    // saved one).
    cdsData->BeforePost = [this](platform::ClientDataSet& ds) {
        // m_appending lifts the check while AppendValue posts a blank row and while Save rewrites
        // keys. At other times a row with a code but only spaces as its value is refused.
        if (m_appending || !ds.FieldByName(QStringLiteral("PropValue")).AsString().trimmed().isEmpty())
            return;
        if (!ds.FieldByName(QStringLiteral("PropCode")).AsString().trimmed().isEmpty())
            throw platform::Error(QStringLiteral("必须输入属性值。"));
    };

    // Filling the box in FormShow changes its index more than once; m_loading keeps those changes
    // from setting the filter before the list is complete.
    connect(edProp, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ChooseCategory(edProp->currentData().isValid() ? edProp->currentData().toInt() : -1);
    });
    connect(edCalprice, &QComboBox::currentIndexChanged, this,
            [this] { SetFeeKind(edCalprice->currentData().toString()); });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(560, 380);
}

// Selects the rows held under PartID 0 together with those of the given item. For propType 1 and
// partID 7 the condition reads PropType = 1 AND (PartID = 0 OR PartID = 7). Both arguments are
// integers, so no quoting is needed.
QString TDefPropValueMForm::BuildCommandText(int propType, int partID)
{
    return QStringLiteral("WHERE PropType = ") + QString::number(propType) + QStringLiteral(" AND (PartID = 0 OR PartID = ") +
           QString::number(partID) + QStringLiteral(") ORDER BY PropID, PartID, PropCode, PropIndex");
}

int TDefPropValueMForm::Category() const
{
    const QVariant v = edProp->currentData();
    return v.isValid() ? v.toInt() : -1;
}

void TDefPropValueMForm::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Reloading then would throw away unsaved rows.
    if (!event->spontaneous())
        FormShow();
    TEditDialogForm::showEvent(event);
}

void TDefPropValueMForm::FormShow()
{
    m_loading = true;
    m_added = 0;
    cdsData->Close();
    cdsData->SetCommandText(BuildCommandText(PropType, PartID));
    cdsData->Open();
    cdsData->SetFilter(QStringLiteral("PropID = 0"));
    cdsData->SetFiltered(true);

    platform::ClientDataSet names;
    if (PropNames)
        names.SetData(*PropNames);
    edProp->clear();
    for (int i = 0; i < PropCount; ++i) {
        // PropType 1 numbers its caption fields from one, the other types from zero, but the item
        // data is i in both cases: category 0 is PartProp1 or DefProp0. Without a packet or field
        // the caption is blank and the category can still be chosen.
        const QString field = PropType == 1 ? QStringLiteral("PartProp") + QString::number(i + 1)
                                            : QStringLiteral("DefProp") + QString::number(i);
        platform::Field* f = names.Active() && !names.IsEmpty() ? names.FindField(field) : nullptr;
        edProp->addItem(f ? f->AsString() : QString(), i);
    }
    // QComboBox selects the first item added to an empty box by itself. Going back to -1 while
    // m_loading is set makes the selection further down a real change of index, so the signal
    // fires and ChooseCategory runs for category 0 as well.
    edProp->setCurrentIndex(-1);
    lbCalprice->setVisible(PropType != 1);
    edCalprice->setVisible(PropType != 1);
    m_loading = false;
    Result.clear();
    edProp->setEnabled(!PickOnly);
    edCalprice->setEnabled(!FeeKindFixed);
    // An InitialCategory out of range falls back to 0: with PropCount 5, both 5 and -1 open
    // category 0. With no categories at all, SetFeeKind just hides the fee column and leaves
    // FeeFlags alone.
    if (PropCount > 0)
        edProp->setCurrentIndex(InitialCategory >= 0 && InitialCategory < PropCount ? InitialCategory : 0);
    else
        SetFeeKind(QStringLiteral("0"));
}

// PropType is read as it stands at the moment of the call: it decides the count field, the upper
// limit of 20 or 10 and whether fee flags are taken. A missing dataset, field or value gives a
// PropCount of 0.
void TDefPropValueMForm::UseSessionSetup()
{
    platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    const auto field = [info](const char* name) -> const platform::Field* {
        return info && info->Active() && !info->IsEmpty() ? info->FindField(QLatin1String(name)) : nullptr;
    };
    const platform::Field* count = field(PropType == 1 ? "PartFixcolCount" : "PartPropCount");
    PropCount = count && !count->IsNull() ? std::clamp(count->AsInteger(), 0, PropType == 1 ? 20 : 10) : 0;
    PropNames.reset();
    if (platform::ClientDataSet* names = QXDllExport::PartCustomData; names && names->Active())
        PropNames = names->Data();
    const platform::Field* tags = field("TagInfo");
    FeeFlags = PropType == 1 || !tags ? QString() : tags->AsString();
    FeeKindFixed = true;
}

void TDefPropValueMForm::ChooseCategory(int category)
{
    cdsData->CheckBrowseMode();
    // The index is tested as well because an empty selection has invalid data, which converts to 0
    // and would pass for category 0. Signals are blocked, since the change of index would
    // otherwise call this method again.
    if (edProp->currentData().toInt() != category || edProp->currentIndex() < 0) {
        const QSignalBlocker block(edProp);
        edProp->setCurrentIndex(edProp->findData(category));
    }
    cdsData->SetFilter(QStringLiteral("PropID = ") + QString::number(category));
    cdsData->First();
    QString kind = QStringLiteral("0");
    // FeeFlags holds one character per category: with "010" only category 1 carries a fee. A
    // category past the end of the string counts as having none.
    if (PropType != 1 && category >= 0 && category < FeeFlags.size())
        kind = FeeFlags.at(category);
    // Unblocked, this selection would run SetFeeKind, which writes to FeeFlags; looking at a
    // category must not change or lengthen the string.
    const QSignalBlocker block(edCalprice);
    edCalprice->setCurrentIndex(edCalprice->findData(kind == u"1" ? QStringLiteral("1") : QStringLiteral("0")));
    ShowFeeColumn(PropType != 1 && kind == u"1");
}

void TDefPropValueMForm::SetFeeKind(const QString& kind)
{
    const bool fee = PropType != 1 && kind == u"1";
    {
        const QSignalBlocker block(edCalprice);
        edCalprice->setCurrentIndex(fee ? 1 : 0);
    }
    ShowFeeColumn(fee);
    const int category = Category();
    if (PropType == 1 || category < 0)
        return;
    // The string is padded with zeros up to the category before its character is set: "1" with a
    // fee for category 3 grows to "1000" and ends as "1001".
    while (FeeFlags.size() <= category)
        FeeFlags += u'0';
    FeeFlags[category] = fee ? u'1' : u'0';
}

void TDefPropValueMForm::ShowFeeColumn(bool on)
{
    // The dialog grows and shrinks by the column's width, 560 to 650 and back with the starting
    // sizes. Without this return, repeated calls with the same value would keep resizing it.
    if (colAddPrice->Visible() == on)
        return;
    colAddPrice->SetVisible(on);
    resize(width() + (on ? colAddPrice->Width() : -colAddPrice->Width()), height());
}

void TDefPropValueMForm::AppendValue()
{
    cdsData->CheckBrowseMode();
    m_appending = true;
    // Read before Append, because OnNewRecord uses this number for the new row and then moves
    // m_added on.
    const int provisional = -m_added;
    try {
        cdsData->Append();
        cdsData->Post();
    } catch (...) {
        m_appending = false;
        throw;
    }
    m_appending = false;
    // The posted row is the one the user fills in, wherever the filtered
    // view put the cursor.
    cdsData->Locate(QStringLiteral("PropIndex"), Variant(provisional));
}

bool TDefPropValueMForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == tvData && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Down adds a row only from the last row or an empty list, and only in browse state, so it
        // keeps its usual meaning while a row is being edited.
        const bool atEnd = cdsData->Active() && (cdsData->IsEmpty() || cdsData->RecNo() == cdsData->RecordCount());
        try {
            if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && atEnd && cdsData->State() == platform::dsBrowse)) {
                AppendValue();
                return true;
            }
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier) && !cdsData->IsEmpty()) {
                cdsData->Delete();
                return true;
            }
        } catch (...) {
            // Qt does not support exceptions leaving an event handler, so a refused post is
            // reported here and the key counts as handled.
            platform::ui::ReportCurrentException(this);
            return true;
        }
    }
    return TEditDialogForm::eventFilter(watched, event);
}

bool TDefPropValueMForm::Save()
{
    if (Category() < 0) {
        edProp->setFocus();
        QXUtils::ShowWarningInfo(QStringLiteral("必须指定自定义属性类别。"));
        return false;
    }
    try {
        cdsData->CheckBrowseMode();
    } catch (...) {
        platform::ui::ReportCurrentException(this);
        return false;
    }
    // Taken while the user's row is still current; the loops below move the cursor, and both ways
    // out end on the first row.
    Result = cdsData->IsEmpty() ? QString() : cdsData->FieldByName(QStringLiteral("PropValue")).AsString();
    const QString filter = cdsData->Filter();
    // Rows of the other categories may be new or empty too, so the clean-up and numbering run over
    // the unfiltered set. The filter text is kept to restore the view afterwards.
    cdsData->SetFiltered(false);
    platform::Field& index = cdsData->FieldByName(QStringLiteral("PropIndex"));
    platform::Field& part = cdsData->FieldByName(QStringLiteral("PartID"));
    // Empty rows go; the new ones are remembered so that a failed save can
    // give them their provisional keys back.
    for (cdsData->First(); !cdsData->Eof();) {
        // After Delete the cursor is already on the following row, so Next is called only for a
        // row that stays; doing both would skip one.
        if (cdsData->FieldByName(QStringLiteral("PropValue")).AsString().trimmed().isEmpty() &&
            cdsData->FieldByName(QStringLiteral("PropCode")).AsString().trimmed().isEmpty())
            cdsData->Delete();
        else
            cdsData->Next();
    }
    // What is needed to undo the numbering of one row: the new key to find it by, and the two
    // values it had before.
    struct Numbered {
        int index;
        int provisional;
        Variant partID;
    };
    std::vector<Numbered> numbered;
    bool saved = false;
    try {
        QXDllExport::ServerTransaction transaction;
        const int largest = QXDllExport::QueryFieldMaxValue(QStringLiteral("T0101020"), QStringLiteral("PropIndex"),
                                                            QString(), QStringLiteral("I"))
                                .ToInt();
        if (largest < 0)
            throw platform::Error(QStringLiteral("无法读取属性值的最大编号，属性值未保存。"));
        // With a largest key of 120, three new rows get 121, 122 and 123 in the order the loop
        // meets them.
        int next = largest + 1;
        for (cdsData->First(); !cdsData->Eof(); cdsData->Next()) {
            if (index.AsInteger() > 0)
                continue;
            numbered.push_back({next, index.AsInteger(), part.Value()});
            cdsData->Edit();
            index.SetValue(Variant(next));
            part.SetValue(Variant(PartID));
            cdsData->FieldByName(QStringLiteral("PropType")).SetValue(Variant(PropType));
            m_appending = true;   // numbering only: the value check ran when the row was posted
            cdsData->Post();
            m_appending = false;
            ++next;
        }
        RowsNumbered();
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        transaction.Commit();
        // Done only after the commit, so that after a failure the changes are still pending for
        // the next attempt.
        cdsData->MergeChangeLog();
        saved = true;
    } catch (...) {
        // The exception may have come from the Post in the numbering loop, with the flag still
        // set.
        m_appending = false;
        for (const Numbered& n : numbered)
            if (cdsData->Locate(QStringLiteral("PropIndex"), Variant(n.index))) {
                // With their old keys back, these rows count as new again, and the next Save
                // numbers them from a freshly read maximum. The flag lifts the value check, since
                // only the keys change here.
                m_appending = true;
                cdsData->Edit();
                index.SetValue(Variant(n.provisional));
                part.SetValue(n.partID);
                cdsData->Post();
                m_appending = false;
            }
        cdsData->SetFilter(filter);
        cdsData->SetFiltered(true);
        cdsData->First();
        platform::ui::ReportCurrentException(this);
        return false;
    }
    cdsData->SetFilter(filter);
    cdsData->SetFiltered(true);
    cdsData->First();
    return saved;
}
