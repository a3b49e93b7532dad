/*
 * Lets the user edit a report definition on a canvas of band strips, with a tree of data names at
 * the left, a property form at the right, and dialogs for expressions, files and preview. The
 * designer works on m_definition, its own copy of the report's definition. Edits run through
 * Change, which puts the definition before and after on the undo stack and ends in Refresh, so
 * canvas and form are redrawn from the same state. m_band and m_object name the selection by
 * index, with -1 for none. Save hands the definition back to the report.
 */
#include "platform/ui/ReportDesigner.h"

#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Expression.h"
#include "platform/report/PrmFormat.h"
#include "platform/ui/ReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>

namespace platform::ui {

using report::Band;
using report::BandType;
using report::ObjectType;
using report::ReportObject;

namespace {

constexpr int kBandCaption = 16;   // pixels above each band's strip

QString BandCaption(BandType type)
{
    switch (type) {
    case BandType::ReportTitle: return QStringLiteral("报表标题");
    case BandType::ReportSummary: return QStringLiteral("报表合计");
    case BandType::PageHeader: return QStringLiteral("页眉");
    case BandType::PageFooter: return QStringLiteral("页脚");
    case BandType::ColumnHeader: return QStringLiteral("栏头");
    case BandType::ColumnFooter: return QStringLiteral("栏脚");
    case BandType::MasterData: return QStringLiteral("主数据");
    case BandType::DetailData: return QStringLiteral("明细数据");
    case BandType::GroupHeader: return QStringLiteral("分组头");
    case BandType::GroupFooter: return QStringLiteral("分组尾");
    case BandType::Child: return QStringLiteral("子数据带");
    }
    return QString();
}

// The order matters: AddBand uses a type's place in this table as its rank when it looks for the
// position of a new band, and the menu for adding bands lists the types in the same order.
const BandType kBandTypes[] = {BandType::ReportTitle, BandType::PageHeader, BandType::ColumnHeader,
                               BandType::GroupHeader, BandType::MasterData, BandType::DetailData,
                               BandType::GroupFooter, BandType::ColumnFooter, BandType::PageFooter,
                               BandType::ReportSummary, BandType::Child};

// The built-in functions the data tree offers.
const char* const kFunctions[] = {"IIF(Cond, A, B)", "FormatFloat(Format, Value)", "FormatDateTime(Format, Date)",
                                  "Copy(Text, From, Count)", "Pos(Sub, Text)", "Length(Text)", "Trim(Text)",
                                  "UpperCase(Text)", "LowerCase(Text)", "IntToStr(Value)", "FloatToStr(Value)",
                                  "DateToStr(Date)", "Round(Value)", "Abs(Value)", "SUM(Expr)", "COUNT()",
                                  "AVG(Expr)", "MIN(Expr)", "MAX(Expr)"};

} // namespace

// ------------------------------------------------------------------ expression editor

ExpressionEditor::ExpressionEditor(const QString& text, bool isTemplate, const QStringList& nameList, QWidget* parent)
    : QDialog(parent), m_template(isTemplate)
{
    setObjectName(QStringLiteral("ExpressionEditor"));
    setWindowTitle(isTemplate ? QStringLiteral("文本编辑") : QStringLiteral("表达式编辑"));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(this);
    editor = new QPlainTextEdit(text, split);
    editor->setObjectName(QStringLiteral("edText"));
    names = new QTreeWidget(split);
    names->setObjectName(QStringLiteral("tvNames"));
    names->setHeaderHidden(true);
    for (const QString& n : nameList)
        names->addTopLevelItem(new QTreeWidgetItem(QStringList{n}));
    // A template is plain text with expressions in square brackets, so a name goes in as [Date];
    // in an expression the same double click inserts Date alone. The text lands at the cursor and
    // replaces a selection.
    connect(names, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        editor->insertPlainText(m_template ? u'[' + item->text(0) + u']' : item->text(0));
    });
    layout->addWidget(split, 1);
    status = new QLineEdit(this);
    status->setObjectName(QStringLiteral("edStatus"));
    status->setReadOnly(true);
    layout->addWidget(status);
    auto* buttons = new QHBoxLayout;
    auto* check = new QPushButton(QStringLiteral("检查"), this);
    check->setObjectName(QStringLiteral("btnCheck"));
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(check);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(check, &QPushButton::clicked, this, [this] {
        const QStringList errors = Check();
        status->setText(errors.isEmpty() ? QStringLiteral("表达式正确。") : errors.join(QStringLiteral("；")));
    });
    connect(ok, &QPushButton::clicked, this, &ExpressionEditor::accept);
    connect(cancel, &QPushButton::clicked, this, &ExpressionEditor::reject);
    resize(560, 320);
}

QString ExpressionEditor::Text() const
{
    return editor->toPlainText();
}

// Template errors are collected in the list passed to Parse, while an expression throws and so
// gives at most one message. An expression of blanks only is accepted without parsing, which lets
// the user clear a condition.
QStringList ExpressionEditor::Check() const
{
    QStringList errors;
    if (m_template) {
        report::TextTemplate::Parse(Text(), &errors);
    } else if (!Text().trimmed().isEmpty()) {
        try {
            report::Expression::Parse(Text());
        } catch (const platform::Error& e) {
            errors << e.Message();
        }
    }
    return errors;
}

// Refuses to close while Check finds errors: they go to the status line and the dialog stays open,
// so a caller that sees Accepted gets text that passed Check.
void ExpressionEditor::accept()
{
    const QStringList errors = Check();
    if (!errors.isEmpty()) {
        status->setText(errors.join(QStringLiteral("；")));
        return;
    }
    QDialog::accept();
}

// ------------------------------------------------------------------ canvas

class ReportDesigner::BandCanvas : public QWidget {
public:
    explicit BandCanvas(ReportDesigner* owner) : m_owner(owner)
    {
        setObjectName(QStringLiteral("BandCanvas"));
        setMouseTracking(false);
        setFocusPolicy(Qt::ClickFocus);
    }

    // Adds up the same parts as BandTop: a margin of 4 pixels, then caption, strip and a gap of 4
    // for each band. The two must change together, with int() applied band by band in both, or the
    // canvas height would not fit the strips. One band of height 100 at 96 dpi gives 4 + 16 + 37 +
    // 4 = 61, raised to the minimum of 200.
    void Relayout()
    {
        const double s = m_owner->Scale();
        int h = 4;
        for (const Band& b : m_owner->m_definition.bands)
            h += kBandCaption + int(b.height * s) + 4;
        resize(int(m_owner->m_definition.PageWidth() * s) + 8, std::max(h, 200));
        update();
    }

    // The band and object under a point; object -1 for the band itself, band -1 for none.
    std::pair<int, int> HitTest(const QPoint& p, QPoint* inBand = nullptr) const
    {
        const double s = m_owner->Scale();
        const auto& bands = m_owner->m_definition.bands;
        for (int b = 0; b < bands.size(); ++b) {
            const int top = m_owner->BandTop(b);
            const QRect strip(4, top, int(m_owner->m_definition.PageWidth() * s), int(bands[b].height * s));
            if (!strip.contains(p))
                continue;
            // Pixels go back to tenths of a millimetre, counted from the left page margin and the
            // top of the strip, the origin that object positions use. At 96 dpi a point 100 pixels
            // right of the strip's edge is about 264 units in; with a left margin of 100 its x is
            // 164.
            const QPoint local((p.x() - 4) / s - m_owner->m_definition.page.left, (p.y() - top) / s);
            if (inBand)
                *inBand = local;
            // Backwards, because paintEvent draws later objects over earlier ones and the one on
            // top should be hit first. The minimum of 10 units (1 mm) keeps thin objects
            // clickable: a horizontal line has height 0, and its rectangle would contain no point.
            for (int o = int(bands[b].objects.size()) - 1; o >= 0; --o) {
                const ReportObject& obj = bands[b].objects[o];
                if (QRect(obj.x, obj.y, std::max(obj.w, 10), std::max(obj.h, 10)).contains(local))
                    return {b, o};
            }
            return {b, -1};
        }
        return {-1, -1};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xe0, 0xe0, 0xe0));
        const double s = m_owner->Scale();
        const auto& d = m_owner->m_definition;
        const int width = int(d.PageWidth() * s);
        const int left = 4 + int(d.page.left * s);
        for (int b = 0; b < d.bands.size(); ++b) {
            const Band& band = d.bands[b];
            const int top = m_owner->BandTop(b);
            p.fillRect(QRect(4, top - kBandCaption, width, kBandCaption - 1),
                       b == m_owner->m_band && m_owner->m_object < 0 ? QColor(0x9c, 0xc3, 0xe6) : QColor(0xc8, 0xd4, 0xe0));
            p.setPen(Qt::black);
            QString caption = BandCaption(band.type);
            if (!band.dataSet.isEmpty())
                caption += QStringLiteral("：") + band.dataSet;
            if (!band.condition.isEmpty())
                caption += QStringLiteral("  ") + band.condition;
            p.drawText(QRect(8, top - kBandCaption, width - 8, kBandCaption - 1), Qt::AlignVCenter, caption);
            const QRect strip(4, top, width, int(band.height * s));
            p.fillRect(strip, Qt::white);
            if (m_owner->m_snap) {
                p.setPen(QColor(0xc0, 0xc0, 0xc0));
                for (int gy = 0; gy < band.height; gy += ReportDesigner::kGrid)
                    for (int gx = 0; gx < d.PageWidth() - d.page.left; gx += ReportDesigner::kGrid)
                        p.drawPoint(left + int(gx * s), top + int(gy * s));
            }
            p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1, Qt::DashLine));
            p.drawLine(left, top, left, strip.bottom());
            for (int o = 0; o < band.objects.size(); ++o) {
                const ReportObject& obj = band.objects[o];
                const QRect r(left + int(obj.x * s), top + int(obj.y * s), std::max(2, int(obj.w * s)), std::max(2, int(obj.h * s)));
                const bool selected = b == m_owner->m_band && o == m_owner->m_object;
                switch (obj.type) {
                case ObjectType::Line:
                    p.setPen(QPen(obj.color, 1));
                    // The end point is computed from the object and not taken from r, whose
                    // minimum of 2 pixels would tilt a horizontal line.
                    p.drawLine(r.topLeft(), QPoint(left + int((obj.x + obj.w) * s), top + int((obj.y + obj.h) * s)));
                    break;
                default: {
                    p.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 1, Qt::DotLine));
                    p.drawRect(r);
                    QFont f = font();
                    // fontSize is in tenths of a point, and 0 stands for the page's font size.
                    // Points become tenths of a millimetre by 254 / 72, then pixels by the scale:
                    // 100 is 10 points, 35.3 units, and 13 pixels at 96 dpi. 8 pixels is the
                    // floor.
                    f.setPixelSize(std::max(8, int((obj.fontSize ? obj.fontSize : d.page.fontSize) / 10.0 * 254 / 72 * s)));
                    f.setBold(obj.bold);
                    p.setFont(f);
                    p.setPen(obj.color);
                    QString label = obj.text;
                    if (obj.type == ObjectType::Picture)
                        label = QStringLiteral("图片");
                    else if (obj.type == ObjectType::Chart)
                        label = QStringLiteral("图表");
                    else if (obj.type == ObjectType::CrossTab)
                        label = QStringLiteral("交叉表");
                    else if (obj.type == ObjectType::BarCode)
                        label = QStringLiteral("条码 ") + obj.text;
                    else if (obj.type == ObjectType::CheckBox)
                        label = QStringLiteral("☑ ") + obj.text;
                    p.drawText(r.adjusted(2, 1, -2, -1),
                               (obj.hAlign == 2 ? Qt::AlignRight : obj.hAlign == 1 ? Qt::AlignHCenter : Qt::AlignLeft) |
                                   Qt::AlignVCenter | Qt::TextWordWrap,
                               label);
                    p.setFont(font());
                    break;
                }
                }
                if (selected) {
                    p.setPen(QPen(QColor(0x20, 0x60, 0xd0), 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(r.adjusted(-1, -1, 1, 1));
                }
            }
        }
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        QPoint local;
        const auto [band, object] = HitTest(e->pos(), &local);
        if (band < 0)
            return;
        // A tool is good for one object: after placing it the designer returns to Select.
        // PlaceObject selects the new object itself, and no drag is started.
        if (m_owner->m_tool != Tool::Select) {
            m_owner->PlaceObject(band, m_owner->m_tool, local.x(), local.y());
            m_owner->m_tool = Tool::Select;
            return;
        }
        m_owner->Select(band, object);
        m_drag = object >= 0;
        m_pressed = local;
        m_moved = {0, 0};
    }

    // Only records the distance; the definition changes once, at release, which makes a whole drag
    // one undo step. Positions over another band are ignored, so the last distance inside the
    // selected band counts.
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!m_drag || !(e->buttons() & Qt::LeftButton))
            return;
        QPoint local;
        const auto hit = HitTest(e->pos(), &local);
        if (hit.first != m_owner->m_band)
            return;
        m_moved = local - m_pressed;
        update();
    }

    void mouseReleaseEvent(QMouseEvent*) override
    {
        // Less than 5 units (0.5 mm) in both directions counts as a plain click and pushes no undo
        // step. A distance of (3, 6) is a move, because one direction is enough.
        if (m_drag && (std::abs(m_moved.x()) >= 5 || std::abs(m_moved.y()) >= 5))
            m_owner->MoveSelected(m_moved.x(), m_moved.y());
        m_drag = false;
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        const auto [band, object] = HitTest(e->pos());
        if (band < 0 || object < 0)
            return;
        m_owner->Select(band, object);
        ReportObject* obj = m_owner->SelectedObjectDef();
        if (!obj)
            return;
        QStringList names;
        for (int i = 0; i < m_owner->m_tree->topLevelItemCount(); ++i)
            for (int c = 0; c < m_owner->m_tree->topLevelItem(i)->childCount(); ++c)
                names << m_owner->m_tree->topLevelItem(i)->child(c)->data(0, Qt::UserRole).toString();
        names.removeAll(QString());
        // Text and RichText objects hold templates; the text of other types is edited as a bare
        // expression. The editor works on a copy, and SetObjectText writes the result back as one
        // undo step only when the dialog was accepted.
        ExpressionEditor editor(obj->text, obj->type == ObjectType::Text || obj->type == ObjectType::RichText, names, this);
        if (editor.exec() == QDialog::Accepted)
            m_owner->SetObjectText(editor.Text());
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Delete) {
            m_owner->DeleteSelected();
            return;
        }
        // With snapping on, MoveSelected could round a smaller step back to the old grid point, so
        // an arrow key moves by a whole grid step. Each key press is an undo step of its own.
        const int step = m_owner->m_snap ? ReportDesigner::kGrid : 1;
        switch (e->key()) {
        case Qt::Key_Left: m_owner->MoveSelected(-step, 0); break;
        case Qt::Key_Right: m_owner->MoveSelected(step, 0); break;
        case Qt::Key_Up: m_owner->MoveSelected(0, -step); break;
        case Qt::Key_Down: m_owner->MoveSelected(0, step); break;
        default: QWidget::keyPressEvent(e);
        }
    }

private:
    ReportDesigner* m_owner;
    bool m_drag = false;
    // Both in tenths of a millimetre, not pixels: the press point inside its band and the distance
    // dragged since.
    QPoint m_pressed, m_moved;
};

// ------------------------------------------------------------------ designer

QStringList& ReportDesigner::RecentFiles()
{
    static QStringList files;
    return files;
}

ReportDesigner::ReportDesigner(report::Report& report, const DesignerRestrictions& restrictions, QWidget* parent)
    : QDialog(parent), m_report(report), m_definition(report.Definition()), m_restrictions(restrictions)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowTitle(QStringLiteral("报表设计"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setModal(true);
    m_undo = new QUndoStack(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* bar = new QHBoxLayout;
    const auto button = [&](const QString& name, const QString& text, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("btnNew"), QStringLiteral("新建"), [this] { NewReport(); })->setEnabled(!restrictions.noNewReport);
    button(QStringLiteral("btnOpen"), QStringLiteral("打开"), [this] { OpenReport(); })->setEnabled(!restrictions.noLoadReport);
    // Stays enabled under noSaveReport, because Save then still hands the definition to m_report
    // and merely writes no file.
    button(QStringLiteral("btnSave"), QStringLiteral("保存"), [this] { Save(); });
    button(QStringLiteral("btnSaveAs"), QStringLiteral("另存为"), [this] { SaveReportAs(); })->setEnabled(!restrictions.noSaveReport);
    QToolButton* recent = button(QStringLiteral("btnRecent"), QStringLiteral("最近文件"), [] {});
    recent->setVisible(!restrictions.noRecentFiles);
    recent->setEnabled(!restrictions.noRecentFiles && !RecentFiles().isEmpty());
    if (!restrictions.noRecentFiles) {
        auto* menu = new QMenu(recent);
        // The menu holds the list as it stands when the dialog is built. A chosen file is loaded
        // before Change runs, so one that cannot be read leaves the definition, the undo stack and
        // m_fileName untouched.
        for (const QString& f : RecentFiles())
            menu->addAction(f, this, [this, f] {
                try {
                    const report::ReportDefinition d = report::LoadDefinition(f);
                    Change([this, d] { m_definition = d; });
                    m_fileName = f;
                } catch (const platform::Error& e) {
                    QMessageBox::warning(this, windowTitle(), e.Message());
                }
            });
        recent->setMenu(menu);
        recent->setPopupMode(QToolButton::InstantPopup);
    }
    bar->addSpacing(10);
    button(QStringLiteral("btnUndo"), QStringLiteral("撤销"), [this] { Undo(); });
    button(QStringLiteral("btnRedo"), QStringLiteral("重做"), [this] { Redo(); });
    auto* grid = new QCheckBox(QStringLiteral("网格"), this);
    grid->setObjectName(QStringLiteral("ckGrid"));
    grid->setChecked(true);
    connect(grid, &QCheckBox::toggled, this, [this](bool on) { SetSnapToGrid(on); });
    bar->addWidget(grid);
    button(QStringLiteral("btnPreview"), QStringLiteral("预览"), [this] { ShowPreview(); });
    bar->addSpacing(10);
    QToolButton* addBand = button(QStringLiteral("btnAddBand"), QStringLiteral("添加数据带"), [] {});
    auto* bandMenu = new QMenu(addBand);
    for (BandType t : kBandTypes)
        bandMenu->addAction(BandCaption(t), this, [this, t] { AddBand(t); });
    addBand->setMenu(bandMenu);
    addBand->setPopupMode(QToolButton::InstantPopup);
    const std::pair<Tool, const char*> tools[] = {{Tool::Select, "选择"}, {Tool::Text, "文本"}, {Tool::Line, "线条"},
                                                 {Tool::Rect, "矩形"}, {Tool::Picture, "图片"}, {Tool::CheckBox, "复选框"},
                                                 {Tool::BarCode, "条码"}, {Tool::RichText, "富文本"}};
    int n = 0;
    for (const auto& [tool, caption] : tools) {
        // A structured binding cannot be captured by a lambda before C++20, hence the copy.
        const Tool t = tool;
        button(QStringLiteral("tool%1").arg(n++), QString::fromUtf8(caption), [this, t] { m_tool = t; });
    }
    bar->addStretch(1);
    button(QStringLiteral("btnClose"), QStringLiteral("关闭"), [this] { reject(); });
    layout->addLayout(bar);

    auto* split = new QSplitter(this);
    m_tree = new QTreeWidget(split);
    m_tree->setObjectName(QStringLiteral("tvData"));
    m_tree->setHeaderLabel(QStringLiteral("数据"));
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // This role holds the data set's name and is filled by FillTree for fields only, so a
        // double click on a set, a variable or a function binds nothing.
        const QString ds = item->data(0, Qt::UserRole + 1).toString();
        if (!ds.isEmpty())
            BindField(ds, item->text(0));
    });
    m_scroll = new QScrollArea(split);
    m_canvas = new BandCanvas(this);
    m_scroll->setWidget(m_canvas);
    m_properties = new QWidget(split);
    m_properties->setObjectName(QStringLiteral("plProperties"));
    m_form = new QFormLayout(m_properties);
    split->setStretchFactor(1, 1);
    split->setSizes({240, 680, 280});
    m_properties->setMinimumWidth(240);
    layout->addWidget(split, 1);
    // These come last, since FillTree needs the tree, and Refresh needs the canvas and the form to
    // exist.
    FillTree();
    Refresh();
    resize(1200, 760);
}

ReportDesigner::~ReportDesigner() = default;

// Pixels per definition unit. A unit is a tenth of a millimetre, 254 to the inch, so at 96 dpi the
// scale is about 0.378 and an object 300 units wide takes 113 pixels. The vertical dpi serves both
// directions, which keeps proportions where the two differ.
double ReportDesigner::Scale() const
{
    return logicalDpiY() / 254.0;
}

// Returns the top of the band's strip, below its caption. At 96 dpi band 0 starts at 4 + 16 = 20;
// if its height is 100 it takes 37 pixels, so band 1 starts at 4 + (16 + 37 + 4) + 16 = 77.
int ReportDesigner::BandTop(int band) const
{
    const double s = Scale();
    int top = 4;
    for (int b = 0; b < band && b < m_definition.bands.size(); ++b)
        top += kBandCaption + int(m_definition.bands[b].height * s) + 4;
    return top + kBandCaption;
}

QWidget* ReportDesigner::Canvas() const
{
    return m_canvas;
}

QToolButton* ReportDesigner::Button(const QString& objectName) const
{
    return findChild<QToolButton*>(objectName);
}

// Rounds to the nearest multiple of the grid, halves away from zero; if kGrid were 10, 14 would
// give 10 and 15 would give 20. With snapping off the value passes unchanged.
int ReportDesigner::Snap(int v) const
{
    return m_snap ? int(std::lround(v / double(kGrid))) * kGrid : v;
}

namespace {

// An undo step: the definition and selection before and after an edit.
class DefinitionChange : public QUndoCommand {
public:
    // Keeps both definitions whole instead of the edit itself, so no edit needs an inverse. The
    // target is held by reference and must still exist whenever undo or redo runs. The command
    // does not store m_band and m_object, so refresh has to cope with indexes that no longer fit.
    DefinitionChange(report::ReportDefinition& target, report::ReportDefinition before,
                     report::ReportDefinition after, std::function<void()> refresh)
        : m_target(target), m_before(std::move(before)), m_after(std::move(after)), m_refresh(std::move(refresh))
    {
    }
    void undo() override
    {
        m_target = m_before;
        m_refresh();
    }
    void redo() override
    {
        m_target = m_after;
        m_refresh();
    }

private:
    report::ReportDefinition& m_target;
    report::ReportDefinition m_before, m_after;
    std::function<void()> m_refresh;
};

} // namespace

// The edit runs at once on m_definition; push then calls redo, which assigns the same state again
// and ends in Refresh. An edit may set m_band and m_object itself, and the form then shows the new
// selection. A change made to m_definition without this method would be overwritten by the next
// undo or redo.
void ReportDesigner::Change(const std::function<void()>& edit)
{
    const report::ReportDefinition before = m_definition;
    edit();
    m_undo->push(new DefinitionChange(m_definition, before, m_definition, [this] {
        // Runs on undo and redo as well. If the last of three bands is selected and undo brings
        // back a definition with two, m_band 2 no longer fits, so it and m_object become -1.
        // FillProperties relies on this: it indexes the objects by m_object without checking the
        // upper bound.
        if (m_band >= m_definition.bands.size())
            m_band = -1;
        if (m_band < 0 || m_object >= m_definition.bands[m_band].objects.size())
            m_object = -1;
        Refresh();
    }));
}

void ReportDesigner::Refresh()
{
    m_canvas->Relayout();
    FillProperties();
    if (QToolButton* undo = Button(QStringLiteral("btnUndo")))
        undo->setEnabled(m_undo->canUndo());
    if (QToolButton* redo = Button(QStringLiteral("btnRedo")))
        redo->setEnabled(m_undo->canRedo());
}

void ReportDesigner::FillTree()
{
    m_tree->clear();
    auto* sets = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("数据集")});
    // Sets named by the definition come first, then sets bound to the report that it does not
    // name. Names are compared without case, so Orders and ORDERS give one entry, spelled as in
    // the definition.
    QStringList names = m_definition.dataSets;
    for (const QString& n : m_report.DataSetNames())
        if (!names.contains(n, Qt::CaseInsensitive))
            names << n;
    for (const QString& n : names) {
        auto* set = new QTreeWidgetItem(sets, QStringList{n});
        if (platform::ClientDataSet* ds = m_report.DataSet(n); ds && ds->Active())
            for (int i = 0; i < ds->FieldCount(); ++i) {
                auto* f = new QTreeWidgetItem(set, QStringList{ds->Fields(i).FieldName()});
                // The first role holds the field as an expression writes it, for example
                // <Orders."Amount">; the second marks the item as a field and names its set for
                // BindField.
                f->setData(0, Qt::UserRole, QStringLiteral("<%1.\"%2\">").arg(n, ds->Fields(i).FieldName()));
                f->setData(0, Qt::UserRole + 1, n);
            }
    }
    auto* variables = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("变量")});
    for (const report::VariableCategory& c : m_definition.categories) {
        auto* cat = new QTreeWidgetItem(variables, QStringList{c.name.isEmpty() ? QStringLiteral("（无类别）") : c.name});
        for (const report::Variable& v : c.variables) {
            auto* item = new QTreeWidgetItem(cat, QStringList{v.name});
            item->setData(0, Qt::UserRole, QStringLiteral("<%1>").arg(v.name));
        }
    }
    for (const char* system : {"Page#", "TotalPages#", "Line#", "Date", "Time"}) {
        auto* item = new QTreeWidgetItem(variables, QStringList{QString::fromLatin1(system)});
        item->setData(0, Qt::UserRole, QString::fromLatin1(system));
    }
    auto* functions = new QTreeWidgetItem(m_tree, QStringList{QStringLiteral("函数")});
    for (const char* f : kFunctions) {
        auto* item = new QTreeWidgetItem(functions, QStringList{QString::fromLatin1(f)});
        item->setData(0, Qt::UserRole, QString::fromLatin1(f));
    }
    for (const report::UserFunction& f : m_report.Functions()) {
        auto* item = new QTreeWidgetItem(functions, QStringList{f.declaration});
        item->setToolTip(0, f.category + QStringLiteral("：") + f.description);
        item->setData(0, Qt::UserRole, f.Name() + QStringLiteral("()"));
    }
    m_tree->expandToDepth(1);
}

void ReportDesigner::FillProperties()
{
    // Deleting a row can take the focus from its editor, and the editingFinished sent then must
    // not count as an edit. Each way out of the method has to clear the flag again, or the form
    // would ignore input from then on.
    m_filling = true;
    while (m_form->rowCount() > 0)
        m_form->removeRow(0);
    const auto textRow = [this](const QString& label, const QString& value, const QString& name,
                                std::function<void(const QString&)> set) {
        auto* edit = new QLineEdit(value, m_properties);
        edit->setObjectName(name);
        // The signal comes on Enter and when the focus leaves, so typing a word is one undo step
        // and not one for each letter.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, set] {
            if (!m_filling)
                set(edit->text());
        });
        m_form->addRow(label, edit);
    };
    const auto numberRow = [this](const QString& label, int value, const QString& name, std::function<void(int)> set) {
        auto* spin = new QSpinBox(m_properties);
        spin->setObjectName(name);
        spin->setRange(-10000, 30000);
        spin->setValue(value);
        connect(spin, &QSpinBox::editingFinished, this, [this, spin, set] {
            if (!m_filling)
                set(spin->value());
        });
        m_form->addRow(label, spin);
    };
    if (m_band < 0 || m_band >= m_definition.bands.size()) {
        m_form->addRow(new QLabel(QStringLiteral("选择一个数据带或对象。"), m_properties));
        m_filling = false;
        return;
    }
    // The rows capture indexes and not a reference to the band, since each undo step assigns
    // m_definition anew. The indexes keep fitting because Select and Change both rebuild the form.
    const int b = m_band;
    if (m_object < 0) {
        const Band& band = m_definition.bands[b];
        m_form->addRow(QStringLiteral("数据带"), new QLabel(BandCaption(band.type), m_properties));
        textRow(QStringLiteral("名称"), band.name, QStringLiteral("edBandName"),
                [this, b](const QString& v) { Change([this, b, v] { m_definition.bands[b].name = v; }); });
        numberRow(QStringLiteral("高度"), band.height, QStringLiteral("edBandHeight"),
                  [this, b](int v) { Change([this, b, v] { m_definition.bands[b].height = std::max(0, v); }); });
        textRow(QStringLiteral("数据集"), band.dataSet, QStringLiteral("edDataSet"),
                [this, b](const QString& v) { Change([this, b, v] { m_definition.bands[b].dataSet = v; }); });
        // The editor is never shown here; it only lends its Check. An invalid condition is
        // reported, and FillProperties puts the stored one back into the row. An empty condition
        // passes and so can be used to clear it.
        textRow(QStringLiteral("分组条件"), band.condition, QStringLiteral("edCondition"), [this, b](const QString& v) {
            ExpressionEditor check(v, false, {}, this);
            if (!check.Check().isEmpty()) {
                QMessageBox::warning(this, windowTitle(), check.Check().join(u'\n'));
                FillProperties();
                return;
            }
            Change([this, b, v] { m_definition.bands[b].condition = v; });
        });
        m_filling = false;
        return;
    }
    const int o = m_object;
    const ReportObject& obj = m_definition.bands[b].objects[o];
    // Wraps the change of a single property in Change, which makes it one undo step. The object is
    // looked up when the edit runs, by the indexes that were selected when the row was built.
    const auto set = [this, b, o](std::function<void(ReportObject&)> f) {
        Change([this, b, o, f] { f(m_definition.bands[b].objects[o]); });
    };
    textRow(QStringLiteral("名称"), obj.name, QStringLiteral("edName"), [set](const QString& v) { set([v](ReportObject& x) { x.name = v; }); });
    numberRow(QStringLiteral("左"), obj.x, QStringLiteral("edX"), [set](int v) { set([v](ReportObject& x) { x.x = v; }); });
    numberRow(QStringLiteral("上"), obj.y, QStringLiteral("edY"), [set](int v) { set([v](ReportObject& x) { x.y = v; }); });
    numberRow(QStringLiteral("宽"), obj.w, QStringLiteral("edW"), [set](int v) { set([v](ReportObject& x) { x.w = v; }); });
    numberRow(QStringLiteral("高"), obj.h, QStringLiteral("edH"), [set](int v) { set([v](ReportObject& x) { x.h = v; }); });
    textRow(QStringLiteral("内容"), obj.text, QStringLiteral("edText"), [this](const QString& v) { SetObjectText(v); });
    textRow(QStringLiteral("显示格式"), obj.displayFormat, QStringLiteral("edFormat"),
            [set](const QString& v) { set([v](ReportObject& x) { x.displayFormat = v; }); });
    // Negative input becomes 0, which the canvas reads as the page's font size.
    numberRow(QStringLiteral("字号(0.1磅)"), obj.fontSize, QStringLiteral("edFontSize"),
              [set](int v) { set([v](ReportObject& x) { x.fontSize = std::max(0, v); }); });
    auto* align = new QComboBox(m_properties);
    align->setObjectName(QStringLiteral("cbAlign"));
    // The index is stored as hAlign, so the order is fixed: 0 left, 1 centred, 2 right, as
    // paintEvent reads it. The current value is set before the signal is connected and is
    // therefore not taken for an edit.
    align->addItems({QStringLiteral("左对齐"), QStringLiteral("居中"), QStringLiteral("右对齐")});
    align->setCurrentIndex(obj.hAlign);
    connect(align, &QComboBox::currentIndexChanged, this, [this, set](int i) {
        if (!m_filling)
            set([i](ReportObject& x) { x.hAlign = i; });
    });
    m_form->addRow(QStringLiteral("对齐"), align);
    auto* bold = new QCheckBox(QStringLiteral("粗体"), m_properties);
    bold->setObjectName(QStringLiteral("ckBold"));
    bold->setChecked(obj.bold);
    connect(bold, &QCheckBox::toggled, this, [this, set](bool on) {
        if (!m_filling)
            set([on](ReportObject& x) { x.bold = on; });
    });
    m_form->addRow(bold);
    auto* frame = new QCheckBox(QStringLiteral("边框"), m_properties);
    frame->setObjectName(QStringLiteral("ckFrame"));
    // Checked only for a full frame. Another value shows as unchecked and stays as it is until the
    // box is toggled, which sets all sides or none.
    frame->setChecked(obj.frame == report::FrameAll);
    connect(frame, &QCheckBox::toggled, this, [this, set](bool on) {
        if (!m_filling)
            set([on](ReportObject& x) { x.frame = on ? report::FrameAll : 0; });
    });
    m_form->addRow(frame);
    m_filling = false;
}

void ReportDesigner::AddBand(BandType type)
{
    Change([this, type] {
        Band band;
        band.type = type;
        band.height = type == BandType::MasterData || type == BandType::DetailData ? 60 : 100;
        // Takes the lowest free number in the whole definition: if the stem is already used with 1
        // and 3, the new band gets 2.
        int n = 1;
        const QString stem = QString::fromLatin1(report::BandTypeName(type));
        while (m_definition.FindBand(stem + QString::number(n)))
            ++n;
        band.name = stem + QString::number(n);
        // Bands keep the order the layout reads: after the last band of an earlier kind.
        const int rank = int(std::find(std::begin(kBandTypes), std::end(kBandTypes), type) - std::begin(kBandTypes));
        // Stays at the end unless a band of a later kind is found. The test is strict, so a band
        // goes behind those of its own kind. With ReportTitle, MasterData and PageFooter (ranks 0,
        // 4, 8) a new DetailData of rank 5 is inserted at index 2, before the footer. Child has
        // the last rank and is always appended.
        int at = int(m_definition.bands.size());
        for (int i = 0; i < m_definition.bands.size(); ++i) {
            const int r = int(std::find(std::begin(kBandTypes), std::end(kBandTypes), m_definition.bands[i].type) -
                              std::begin(kBandTypes));
            if (r > rank) {
                at = i;
                break;
            }
        }
        m_definition.bands.insert(at, band);
        // The selection is set inside the edit, because the refresh at the end of Change already
        // shows it.
        m_band = at;
        m_object = -1;
    });
}

void ReportDesigner::PlaceObject(int band, Tool tool, int x, int y)
{
    if (band < 0 || band >= m_definition.bands.size() || tool == Tool::Select)
        return;
    Change([this, band, tool, x, y] {
        ReportObject o;
        // x and y come in the band's units. A click left of the page margin gives a negative x,
        // which becomes 0.
        o.x = std::max(0, Snap(x));
        o.y = std::max(0, Snap(y));
        o.w = 300;
        o.h = 50;
        switch (tool) {
        case Tool::Text: o.type = ObjectType::Text; o.text = QStringLiteral("文本"); break;
        case Tool::Line: o.type = ObjectType::Line; o.h = 0; break;
        case Tool::Rect: o.type = ObjectType::Rect; o.frame = report::FrameAll; break;
        case Tool::Picture: o.type = ObjectType::Picture; o.w = o.h = 200; break;
        case Tool::CheckBox: o.type = ObjectType::CheckBox; o.w = o.h = 40; o.text = QStringLiteral("1"); break;
        // The text of a bar code is an expression, hence the inner quotes round the sample value;
        // the check box above starts with the expression 1.
        case Tool::BarCode: o.type = ObjectType::BarCode; o.w = 400; o.h = 150; o.text = QStringLiteral("'123456'"); break;
        case Tool::RichText: o.type = ObjectType::RichText; o.text = QStringLiteral("<p>文本</p>"); o.h = 100; break;
        case Tool::Select: break;
        }
        Band& b = m_definition.bands[band];
        int n = 1;
        const auto taken = [&b](const QString& name) {
            return std::any_of(b.objects.begin(), b.objects.end(), [&](const ReportObject& other) { return other.name == name; });
        };
        while (taken(QString::fromLatin1(report::ObjectTypeName(o.type)) + QString::number(n)))
            ++n;
        o.name = QString::fromLatin1(report::ObjectTypeName(o.type)) + QString::number(n);
        b.objects << o;
        // The band grows to hold the object and does not shrink: a text placed at y = 80 in a band
        // of height 100 makes it 80 + 50 = 130.
        b.height = std::max(b.height, o.y + o.h);
        m_band = band;
        m_object = int(b.objects.size()) - 1;
    });
}

void ReportDesigner::Select(int band, int object)
{
    m_band = band;
    m_object = object;
    Refresh();
}

// Null when nothing or only a band is selected. The pointer leads into m_definition, so use it
// before the next edit, undo or redo and do not keep it.
report::ReportObject* ReportDesigner::SelectedObjectDef()
{
    if (m_band < 0 || m_band >= m_definition.bands.size() || m_object < 0 ||
        m_object >= m_definition.bands[m_band].objects.size())
        return nullptr;
    return &m_definition.bands[m_band].objects[m_object];
}

void ReportDesigner::BindField(const QString& dataSet, const QString& field)
{
    if (!SelectedObjectDef())
        return;
    // Replaces the object's whole text: set Orders and field Amount give [<Orders."Amount">]. The
    // square brackets mark an expression inside a template.
    SetObjectText(QStringLiteral("[<%1.\"%2\">]").arg(dataSet, field));
}

void ReportDesigner::SetObjectText(const QString& text)
{
    if (!SelectedObjectDef())
        return;
    const int b = m_band, o = m_object;
    Change([this, b, o, text] { m_definition.bands[b].objects[o].text = text; });
}

void ReportDesigner::MoveSelected(int dx, int dy)
{
    if (!SelectedObjectDef())
        return;
    const int b = m_band, o = m_object;
    Change([this, b, o, dx, dy] {
        ReportObject& x = m_definition.bands[b].objects[o];
        // The target is snapped and not the distance, so with snapping on an object off the grid
        // lands on it at its first move. Positions left of or above the origin end at 0: x = 30
        // moved by -50 gives 0. There is no limit to the right or downwards.
        x.x = std::max(0, Snap(x.x + dx));
        x.y = std::max(0, Snap(x.y + dy));
    });
}

void ReportDesigner::DeleteSelected()
{
    if (m_band < 0)
        return;
    const int b = m_band, o = m_object;
    Change([this, b, o] {
        // Without a selected object the band itself goes, together with the objects in it.
        // Deleting an object leaves its band selected.
        if (o >= 0)
            m_definition.bands[b].objects.removeAt(o);
        else
            m_definition.bands.removeAt(b);
        m_object = -1;
        if (o < 0)
            m_band = -1;
    });
}

void ReportDesigner::Undo()
{
    m_undo->undo();
}

void ReportDesigner::Redo()
{
    m_undo->redo();
}

bool ReportDesigner::CanUndo() const
{
    return m_undo->canUndo();
}

void ReportDesigner::SetSnapToGrid(bool on)
{
    // Objects already placed stay where they are; the setting acts on later moves and placements.
    m_snap = on;
    m_canvas->update();
}

bool ReportDesigner::Save()
{
    // The file is written first, so a failed write returns false with the report unchanged.
    // Without a file name, or where noSaveReport is set, the definition is only handed to
    // m_report, and that counts as saved too.
    if (!m_fileName.isEmpty() && !m_restrictions.noSaveReport) {
        try {
            report::SaveDefinition(m_definition, m_fileName);
        } catch (const platform::Error& e) {
            QMessageBox::warning(this, windowTitle(), e.Message());
            return false;
        }
    }
    m_report.SetDefinition(m_definition);
    m_saved = true;
    return true;
}

void ReportDesigner::ShowPreview()
{
    // Prepared on a separate report, so edits not yet saved can be seen while m_report keeps its
    // own definition. The data sets are the same objects, not copies. They, the definition and the
    // functions have to be in place before Prepare.
    report::Report copy;
    copy.SetDefinition(m_definition);
    for (const QString& n : m_report.DataSetNames())
        copy.BindDataSet(n, m_report.DataSet(n));
    for (const report::UserFunction& f : m_report.Functions())
        copy.AddFunction(f);
    copy.OnUserFunction = m_report.OnUserFunction;
    copy.Prepare();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DesignerPreview"));
    dialog.setWindowTitle(QStringLiteral("预览"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* preview = new ReportPreview(&dialog);
    // The preview gets a pointer into copy. Since copy is declared before dialog it is destroyed
    // after it; swapping the two would let the preview outlive the pages it points to.
    preview->SetModel(&copy.Prepared());
    layout->addWidget(preview);
    if (!copy.Warnings().isEmpty()) {
        auto* warnings = new QLabel(copy.Warnings().join(u'\n'), &dialog);
        warnings->setObjectName(QStringLiteral("lbWarnings"));
        warnings->setWordWrap(true);
        layout->addWidget(warnings);
    }
    dialog.resize(900, 700);
    dialog.exec();
}

void ReportDesigner::NewReport()
{
    if (m_restrictions.noNewReport)
        return;
    Change([this] {
        m_definition = report::ReportDefinition();
        m_band = m_object = -1;
    });
    // With no name set, the next Save does not write over the file of the previous report.
    m_fileName.clear();
}

void ReportDesigner::OpenReport()
{
    if (m_restrictions.noLoadReport)
        return;
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("打开报表"), QString(),
                                                      QStringLiteral("打印模板 (*.prm)"));
    if (file.isEmpty())
        return;
    try {
        // Loaded into a local first: if this throws, definition, selection, file name and recent
        // list are as before. The edit clears the selection because its indexes belong to the old
        // definition.
        const report::ReportDefinition d = report::LoadDefinition(file);
        Change([this, d] {
            m_definition = d;
            m_band = m_object = -1;
        });
        m_fileName = file;
        RememberFile(file);
    } catch (const platform::Error& e) {
        QMessageBox::warning(this, windowTitle(), e.Message());
    }
}

void ReportDesigner::RememberFile(const QString& file)
{
    if (m_restrictions.noRecentFiles)
        return;
    // Removing first keeps one entry per path and brings a file used again to the front: with A, B
    // in the list, B gives B, A. Paths are compared as plain text.
    RecentFiles().removeAll(file);
    RecentFiles().prepend(file);
}

void ReportDesigner::SaveReportAs()
{
    if (m_restrictions.noSaveReport)
        return;
    const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("另存为"), m_fileName,
                                                      QStringLiteral("打印模板 (*.prm)"));
    if (file.isEmpty())
        return;
    try {
        // Writes only the file; the report itself gets the definition through Save. If this
        // throws, m_fileName keeps its old value, so a later Save still goes to the old file.
        report::SaveDefinition(m_definition, file);
        m_fileName = file;
        RememberFile(file);
    } catch (const platform::Error& e) {
        QMessageBox::warning(this, windowTitle(), e.Message());
    }
}

} // namespace platform::ui
