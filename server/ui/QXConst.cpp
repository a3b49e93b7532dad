#include "server/ui/QXConst.h"

#include "controls/forms/FormLooks.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXFrameSettings.h"
#include "controls/widgets/QXCommon.h"
#include "controls/widgets/QXCtrls.h"
#include "controls/widgets/QXExtCtrls.h"
#include "controls/widgets/QXStdCtrls.h"
#include "platform/core/Settings.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/CustomEdit.h"
#include "platform/ui/EditStyle.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace QXConst {

namespace {

const QString HuawenXihei = QStringLiteral("华文细黑");

LookSettings& Store()
{
    static LookSettings looks;
    return looks;
}

bool& Loaded()
{
    static bool loaded = false;
    return loaded;
}

} // namespace

void LoadLookSettings()
{
    LookSettings looks;
    if (QXFrame::IsFontInstalled(HuawenXihei)) {
        looks.FontName = HuawenXihei;
        looks.FontSize = 10;
    } else {
        looks.FontName = QStringLiteral("Tahoma");
        looks.FontSize = 8;
    }
    const platform::Settings key(platform::SettingsScope::User, ClientKey);
    if (key.KeyExists()) {
        // Each value only when it exists; nothing is written.
        const auto integer = [&](const char* name, int& target) {
            if (const auto value = key.TryReadInteger(QLatin1String(name)))
                target = int(*value);
        };
        if (key.ValueExists(QStringLiteral("CFontName"))) {
            const QString name = key.ReadString(QStringLiteral("CFontName")).trimmed();
            if (!name.isEmpty())
                looks.FontName = name;
        }
        integer("CFontSize", looks.FontSize);
        integer("CGridHeaderHeight", looks.GridHeaderHeight);
        integer("CGridDataRowHeight", looks.GridDataRowHeight);
        integer("CGridLineWidth", looks.GridLineWidth);
        if (key.ValueExists(QStringLiteral("CCellHints")))
            looks.CellHints = key.ReadBool(QStringLiteral("CCellHints"), looks.CellHints);
        integer("CPanelFadeVale", looks.PanelFadeVale);
        integer("CBtnFadeVale", looks.BtnFadeVale);
        integer("CBtnBorderWidth", looks.BtnBorderWidth);
    }
    if (looks.FontSize <= 0)
        looks.FontSize = 8;
    if (looks.GridDataRowHeight <= 0)
        looks.GridDataRowHeight = 20;
    Store() = looks;
    Loaded() = true;
}

const LookSettings& Looks()
{
    if (!Loaded())
        LoadLookSettings();
    return Store();
}

QFont LooksFont()
{
    QFont f;
    f.setFamily(Looks().FontName);
    f.setPointSize(Looks().FontSize);
    return f;
}

QLabel* CreateTitleBand(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lbTitle"));
    QXFrame::SetTag(label, -101);
    QFont titleFont = LooksFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    label->setFont(titleFont);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::white);
    label->setPalette(pal);
    return label;
}

TQXCustomForm::TQXCustomForm(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    QXFrame::FormKeyPreview<TQXCustomForm>::Install();
    const QFont looksFont = LooksFont();
    QXFrame::ApplyFormFace(this, looksFont.family(), looksFont.pointSize());
    const QColor face = QXCommon::ToQColor(clBtnFace);

    // Each style: the looks font on the button face, tag 8.
    const auto style = [&] {
        auto* s = new platform::ui::GridStyle(this);
        s->SetFont(looksFont);
        s->SetColor(face);
        QXFrame::SetTag(s, 8);
        return s;
    };
    m_headerStyle = style();
    m_contentStyle = style();
}

TQXCustomForm::~TQXCustomForm() = default;

int TQXCustomForm::SpareGridHeight(int gridHeight)
{
    const int row = Looks().GridDataRowHeight;
    const int rest = (gridHeight - Looks().GridHeaderHeight - 4) % row;
    return rest < 0 ? rest + row : rest;
}

void TQXCustomForm::EnsureLooks()
{
    if (m_looksApplied)
        return;
    m_looksApplied = true;
    ApplyLooks(this);
}

void TQXCustomForm::showEvent(QShowEvent* event)
{
    EnsureLooks();
    QDialog::showEvent(event);
}

void TQXCustomForm::ApplyLooksToView(platform::ui::GridView* view)
{
    const LookSettings& looks = Looks();
    view->BeginUpdate();
    view->SetStyle(platform::ui::GridView::Header, m_headerStyle);
    view->SetCellEndEllipsis(true);
    view->SetHeaderEndEllipsis(true);
    view->SetCellHints(looks.CellHints);
    view->SetHeaderHeight(looks.GridHeaderHeight);
    view->SetDataRowHeight(looks.GridDataRowHeight);
    for (int i = 0; i < view->ColumnCount(); ++i) {
        platform::ui::GridColumn* column = view->Columns(i);
        if (QXFrame::Tag(column) < -100)
            continue;
        if (column->Style())
            column->SetStyle(m_contentStyle);
    }
    view->EndUpdate();
}

void TQXCustomForm::ApplyLooks(QObject* owner)
{
    const LookSettings& looks = Looks();
    for (QObject* component : owner->children()) {
        const int tag = QXFrame::Tag(component);
        if (tag < -100)
            continue;
        if (component->isWidgetType() && static_cast<QWidget*>(component)->isWindow())
            continue;   // another window styles its own components
        const bool label = qobject_cast<QLabel*>(component) || qobject_cast<TQXCustomLabel*>(component);
        if (label) {
            auto* w = static_cast<QWidget*>(component);
            QFont f = w->font();
            f.setFamily(looks.FontName);
            if (tag >= 0)
                f.setPointSize(looks.FontSize);
            else if (tag >= -49)
                f.setPointSize(looks.FontSize - tag);
            else if (tag >= -99)
                f.setPointSize(std::max(1, looks.FontSize + tag + 50));
            w->setFont(f);
        } else if (auto* button = qobject_cast<TQXBitBtn*>(component)) {
            button->BorderShape()->SetDrawLine(true);
            button->BorderShape()->SetFadeVale(looks.BtnFadeVale);
            button->BorderShape()->SetBorderWidth(looks.BtnBorderWidth + 1);
        } else if (auto* panel = qobject_cast<TQXPanel*>(component)) {
            if (tag >= 0)
                panel->BorderShape()->SetFadeVale(looks.PanelFadeVale);
        } else if (auto* grid = qobject_cast<platform::ui::Grid*>(component)) {
            if (grid->parentWidget())
                grid->setFont(grid->parentWidget()->font());
        } else if (auto* edit = qobject_cast<platform::ui::EditStyle*>(component)) {
            edit->SetFont(LooksFont());
            edit->SetNativeStyle(false);
        }
        if (auto* view = qobject_cast<platform::ui::GridView*>(component)) {
            ApplyLooksToView(view);
            continue;   // the view's own parts are not components of the window
        }
        if (qobject_cast<platform::ui::CustomEdit*>(component) || qobject_cast<TQXCustomLabel*>(component))
            continue;
        ApplyLooks(component);
    }
}

void TQXCustomForm::DoKeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(key);
}

void TQXCustomForm::DoKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (OnKeyDown)
        OnKeyDown(key, shift);
}

bool TQXCustomForm::PreviewKey(QKeyEvent* event)
{
    int key = event->key();
    DoKeyDown(key, event->modifiers());
    if (key == 0)
        return true;
    const QString text = event->text();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (text.size() == 1 || enter) {
        QChar c = enter ? QChar(13) : text.at(0);
        DoKeyPress(c);
        if (c.isNull())
            return true;
        if (c == QChar(13) && !(event->modifiers() & Qt::ControlModifier)) {
            const QWidget* focus = QApplication::focusWidget();
            bool takesEnter = !focus;
            for (const QWidget* w = focus; w && w != this; w = w->parentWidget()) {
                if (qobject_cast<const platform::ui::GridView*>(w) || qobject_cast<const QAbstractItemView*>(w)
                    || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)) {
                    takesEnter = true;
                    break;
                }
            }
            if (focus && qobject_cast<const QAbstractButton*>(focus) && !qobject_cast<const platform::ui::CheckBox*>(focus)
                && !qobject_cast<const QCheckBox*>(focus) && !qobject_cast<const QRadioButton*>(focus))
                takesEnter = true;
            if (!takesEnter) {
                focusNextChild();
                return true;
            }
        }
    }
    return false;
}

} // namespace QXConst
