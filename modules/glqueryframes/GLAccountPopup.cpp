/*
 * Builds the account drop-down, a one-column grid over a list dataset with leaf, frozen and level
 * options below it, and supplies the rules that shape its content. Choices travel outwards as
 * signals: the popup writes no levels itself, so a listener must call TakeLevel on the record and
 * then ShowLevels to bring the corrected range back. AccountFilter and AccountNameText are free
 * functions without state, fed with the record's values by the caller. The m_showing flag keeps
 * values set by ShowLevels from being reported as user input.
 */
#include "modules/glqueryframes/GLAccountPopup.h"

#include "controls/forms/QXFrame.h"
#include "modules/glqueryframes/GLFrameFields.h"
#include "modules/glqueryframes/GLFrameStyles.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

using platform::ClientDataSet;
using platform::Variant;

namespace glqueryframes {

namespace {

// The pattern also matches an empty text, which matters because QLineEdit emits editingFinished
// only for acceptable input: a cleared edit still reports, and TakeLevel turns it into 2. Three
// digits let 999 through, which TakeLevel then cuts to 100.
QLineEdit* LevelEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
    edit->setFixedWidth(30);
    return edit;
}

// The range matches the clamp in TakeLevel. At 18 pixels there is room for little more than the
// arrows; the number is read in the edit beside it.
QSpinBox* LevelSpin(QWidget* parent, const char* name)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(1, 100);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    spin->setFixedWidth(18);
    return spin;
}

} // namespace

AccountPopup::AccountPopup(QWidget* owner, ClientDataSet& accounts, const QString& panelName,
                           std::function<QString()> nameText)
    : QObject(owner), m_accounts(accounts)
{
    accounts.AddCalculatedField(QStringLiteral("ShowName"), platform::FieldType::WideString, 200);
    // The callback is moved into the dataset's handler and asked again whenever the field is
    // calculated, so the text follows the options in force at that moment.
    accounts.OnCalcFields = [nameText = std::move(nameText)](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("ShowName")).SetValue(Variant(nameText()));
    };
    panel = new QWidget;
    panel->setObjectName(panelName);
    panel->resize(420, 300);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* frame = new platform::ui::Grid(panel);
    frame->setObjectName(QStringLiteral("grdAccount"));
    grid = frame->CreateView();
    grid->setObjectName(QStringLiteral("grdData"));
    grid->SetShowHeader(false);
    grid->SetRowSelect(true);
    grid->SetDataRowHeight(QXFrame::CGridDataRowHeight > 0 ? QXFrame::CGridDataRowHeight : 18);
    options = new QWidget(panel);
    options->setObjectName(QStringLiteral("plOptions"));
    options->setFixedHeight(48);
    auto* rows = new QVBoxLayout(options);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* flags = new QHBoxLayout;
    ckOnlyIsNode = new platform::ui::CheckBox(QStringLiteral("仅显示明细科目"), options);
    ckOnlyIsNode->setObjectName(QStringLiteral("ckOnlyIsNode"));
    ckFrozen = new platform::ui::CheckBox(QStringLiteral("显示封存科目"), options);
    ckFrozen->setObjectName(QStringLiteral("ckFrozen"));
    flags->addWidget(ckOnlyIsNode);
    flags->addWidget(ckFrozen);
    flags->addStretch(1);
    auto* levels = new QHBoxLayout;
    edBeginLevels = LevelEdit(options, "edBeginLevels");
    sbBeginLevels = LevelSpin(options, "sbBeginLevels");
    edEndLevels = LevelEdit(options, "edEndLevels");
    sbEndLevels = LevelSpin(options, "sbEndLevels");
    levels->addWidget(Label(options, QStringLiteral("显示科目级次"), "lbLevels"));
    levels->addWidget(edBeginLevels);
    levels->addWidget(sbBeginLevels);
    levels->addWidget(Label(options, QStringLiteral("至"), "lbLevelsTo"));
    levels->addWidget(edEndLevels);
    levels->addWidget(sbEndLevels);
    levels->addStretch(1);
    rows->addLayout(flags);
    rows->addLayout(levels);
    column->addWidget(frame, 1);
    column->addWidget(options);
    panel->hide();

    // Inner accounts in the navy of their level, except on the focused row
    // (one style per level, made on first use).
    grid->OnGetContentStyle = [this](int at, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (at == grid->FocusedRow() || !m_accounts.Active())
            return nullptr;
        const Variant leaf = m_accounts.ValueAt(at, m_accounts.FieldByName(QStringLiteral("IsNode")).Index());
        if (!leaf.IsEmpty() && leaf.ToBool())
            return nullptr;
        const int level = m_accounts.ValueAt(at, m_accounts.FieldByName(QStringLiteral("Levels")).Index()).ToInt();
        // Levels from 6 on share one style: levels 6 and 9 both give key 6, so the map stays small
        // however deep the chart goes.
        const int key = std::min(level, 6);
        if (!m_levelStyles.contains(key)) {
            auto* style = new platform::ui::GridStyle;
            style->SetTextColor(AccountColour(key, false, QColor()));
            m_levelStyles.insert(key, style);
        }
        return m_levelStyles.value(key);
    };

    for (platform::ui::CheckBox* box : {ckOnlyIsNode, ckFrozen})
        connect(box, &platform::ui::CheckBox::EditValueChanged, this, &AccountPopup::OptionToggled);
    connect(edBeginLevels, &QLineEdit::editingFinished, this, [this] {
        if (!m_showing)
            emit LevelEntered(true);
    });
    connect(edEndLevels, &QLineEdit::editingFinished, this, [this] {
        if (!m_showing)
            emit LevelEntered(false);
    });
    connect(sbBeginLevels, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_showing)
            return;
        // The text must be set before the signal goes out, because the level is read back from the
        // edit and not from the spin button.
        edBeginLevels->setText(QString::number(v));
        emit LevelEntered(true);
    });
    connect(sbEndLevels, &QSpinBox::valueChanged, this, [this](int v) {
        if (m_showing)
            return;
        edEndLevels->setText(QString::number(v));
        emit LevelEntered(false);
    });
}

// The check boxes and the grid let go of their datasets before the panel is deleted. The styles go
// last, since the grid is handed bare pointers to them and must not outlive them.
AccountPopup::~AccountPopup()
{
    Bind(nullptr);
    grid->SetDataSet(nullptr);
    delete panel;
    qDeleteAll(m_levelStyles);
}

void AccountPopup::ShowList()
{
    grid->SetDataSet(&m_accounts);
    grid->ClearColumns();
    grid->CreateColumn(QStringLiteral("ShowName"))->SetWidth(400);
}

void AccountPopup::Bind(ClientDataSet* where)
{
    ckOnlyIsNode->SetDataBinding(where, where ? QStringLiteral("OnlyIsNode") : QString());
    ckFrozen->SetDataBinding(where, where ? QStringLiteral("Frozen") : QString());
}

// The previous flag is restored rather than cleared, so a call made while another display is under
// way does not end its silence early. The spin buttons hold their value to 1..100 while the edits
// show the record's number as it is: a stored 0 appears as "0" beside a spin value of 1.
void AccountPopup::ShowLevels(const ClientDataSet& where)
{
    const bool was = m_showing;
    m_showing = true;
    const int b = Number(where, "BeginLevels");
    const int e = Number(where, "EndLevels");
    sbBeginLevels->setValue(b);
    sbEndLevels->setValue(e);
    edBeginLevels->setText(QString::number(b));
    edEndLevels->setText(QString::number(e));
    m_showing = was;
}

void AccountPopup::ShowLevelState(bool onlyIsNode, const platform::ui::EditStyle& write, const platform::ui::EditStyle& read)
{
    for (QLineEdit* e : {edBeginLevels, edEndLevels}) {
        e->setReadOnly(onlyIsNode);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, onlyIsNode ? read.Color() : write.Color());
        e->setPalette(p);
    }
    sbBeginLevels->setEnabled(!onlyIsNode);
    sbEndLevels->setEnabled(!onlyIsNode);
}

// A closed list counts as zero rows, so the height can be asked for before the accounts are read.
int AccountPopup::Height() const
{
    return AccountPopupHeight(m_accounts.Active() ? m_accounts.RecordCount() : 0, grid->DataRowHeight(), options->height());
}

void AccountPopup::Fit(const QFont& font)
{
    grid->setFont(font);
    panel->setMinimumWidth(420);
    panel->setFixedHeight(Height());
}

// Text that is no number converts to 0 and so also becomes 2. With a range of 2 to 3, a begin of
// "5" gives 5 to 5, and an end of "1" gives 1 to 1. The record is put into edit only if it is not
// there yet, and is left unposted for the caller.
void TakeLevel(ClientDataSet& where, bool begin, const QString& typed)
{
    int value = typed.trimmed().toInt();
    if (value == 0)
        value = 2;
    value = std::clamp(value, 1, 100);
    if (where.State() != platform::dsEdit && where.State() != platform::dsInsert)
        where.Edit();
    platform::Field& own = where.FieldByName(begin ? QStringLiteral("BeginLevels") : QStringLiteral("EndLevels"));
    platform::Field& other = where.FieldByName(begin ? QStringLiteral("EndLevels") : QStringLiteral("BeginLevels"));
    own.SetValue(Variant(value));
    if (begin ? value > other.AsInteger() : value < other.AsInteger())
        other.SetValue(Variant(value));
}

// With onlyIsNode the levels play no part. Otherwise levels 2 to 3 without frozen accounts give
// "(Levels >= 2 AND Levels <= 3 AND Frozen = 0) ", and leavesAlways appends "OR (IsNode = 1)"
// outside the brackets, which is why neither the range nor the frozen test holds back a leaf
// there.
QString AccountFilter(bool onlyIsNode, bool frozen, int beginLevels, int endLevels, bool leavesAlways)
{
    if (onlyIsNode)
        return frozen ? QStringLiteral("IsNode = 1") : QStringLiteral("IsNode = 1 AND Frozen = 0");
    const QString range = QStringLiteral("(Levels >= %1 AND Levels <= %2%3)")
                              .arg(beginLevels)
                              .arg(endLevels)
                              .arg(frozen ? QString() : QStringLiteral(" AND Frozen = 0"));
    return leavesAlways ? range + QStringLiteral(" OR (IsNode = 1)") : range + u' ';
}

// The indent is relative to the first level shown: with beginLevels 1 a level 3 account gets two
// full-width spaces and its short name, while a level 1 account gets its full name unindented. The
// code counts as present wherever it occurs in the name, not just at the start.
QString AccountNameText(const ClientDataSet& accounts, bool onlyIsNode, int beginLevels)
{
    const QString code = Text(accounts, "AcctCode");
    const QString name = Text(accounts, "AcctName");
    const QString full = Text(accounts, "FullName");
    if (onlyIsNode)
        return code + QStringLiteral(" - ") + full;
    const int n = Number(accounts, "Levels") - beginLevels;
    if (n > 0)
        return QString(n, QChar(0x3000)) + (name.contains(code) ? name : code + QStringLiteral(" - ") + name);
    return full.contains(code) ? full : code + QStringLiteral(" - ") + full;
}

} // namespace glqueryframes
