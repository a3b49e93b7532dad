/*
 * Shows a report's pages one at a time on a grey desk, under a bar of print, export, zoom and
 * paging buttons. Page, model and zoom changes store their new state and then call Relayout, which
 * works out the zoom, sizes the canvas to the page and brings the label and buttons up to date.
 * The canvas keeps no state of its own: when painting it reads the model, page and scale back from
 * the preview. Lengths in the model are in 0.1 mm and become pixels through Scale.
 */
#include "platform/ui/ReportPreview.h"

#include "platform/report/Output.h"
#include "platform/ui/ReportPrint.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
constexpr int kMargin = 12;   // desk around the page, pixels
}

// Draws the current page of its owner. Its size is set by Relayout, so the sheet computed when
// painting has to use the same scale and margin.
class ReportPreview::PageCanvas : public QWidget {
public:
    explicit PageCanvas(ReportPreview* owner) : QWidget(nullptr), m_owner(owner)
    {
        setObjectName(QStringLiteral("ReportCanvas"));
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        const report::PageModel* model = m_owner->m_model;
        // Without a model, or with a page number past its end, only the grey desk is painted.
        if (!model || m_owner->m_page >= model->PageCount())
            return;
        const report::Page& page = model->Pages()[m_owner->m_page];
        const double scale = m_owner->Scale();
        const QRect sheet(kMargin, kMargin, int(page.width * scale), int(page.height * scale));
        // The shadow is offset by 3 pixels, which stays inside the 12 pixel margin.
        p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
        p.fillRect(sheet, Qt::white);
        p.save();
        p.translate(sheet.topLeft());
        // Set after the translate, so the clip is in sheet coordinates and keeps objects that
        // overrun the page off the desk.
        p.setClipRect(QRect(QPoint(0, 0), sheet.size()));
        report::DrawPage(p, *model, m_owner->m_page, scale);
        p.restore();
    }

private:
    ReportPreview* m_owner;
};

ReportPreview::ReportPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportPreview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    const auto button = [&](const QString& name, const QString& text, auto slot) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(b, &QToolButton::clicked, this, slot);
        bar->addWidget(b);
        return b;
    };
    button(QStringLiteral("btnPrint"), QStringLiteral("打印"), [this] { Print(); });
    // The click handler is empty because InstantPopup opens the format menu on press.
    QToolButton* exportButton = button(QStringLiteral("btnExport"), QStringLiteral("导出"), [] {});
    auto* menu = new QMenu(exportButton);
    for (ReportExportFormat f : {ReportExportFormat::Pdf, ReportExportFormat::Xlsx, ReportExportFormat::Rtf,
                                 ReportExportFormat::Html, ReportExportFormat::Xml, ReportExportFormat::Csv,
                                 ReportExportFormat::Text, ReportExportFormat::Ods, ReportExportFormat::Png,
                                 ReportExportFormat::Bmp, ReportExportFormat::Jpeg, ReportExportFormat::Tiff})
        menu->addAction(ReportExportCaption(f), this, [this, f] {
            if (m_model)
                ExportReportWithDialog(*m_model, f, m_title, this);
        });
    exportButton->setMenu(menu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    bar->addSpacing(12);
    button(QStringLiteral("btnZoom100"), QStringLiteral("100%"), [this] { SetZoom(1.0); });
    button(QStringLiteral("btnWholePage"), QStringLiteral("整页"), [this] { ZoomWholePage(); });
    button(QStringLiteral("btnPageWidth"), QStringLiteral("页宽"), [this] { ZoomPageWidth(); });
    bar->addSpacing(12);
    button(QStringLiteral("btnFirst"), QStringLiteral("首页"), [this] { FirstPage(); });
    button(QStringLiteral("btnPrior"), QStringLiteral("上页"), [this] { PriorPage(); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lbPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_pageLabel);
    button(QStringLiteral("btnNext"), QStringLiteral("下页"), [this] { NextPage(); });
    button(QStringLiteral("btnLast"), QStringLiteral("末页"), [this] { LastPage(); });
    bar->addStretch(1);
    layout->addLayout(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_canvas = new PageCanvas(this);
    // The canvas was made without a parent; the scroll area takes ownership here and deletes it.
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->installEventFilter(this);   // whole page and page width follow the viewport
    layout->addWidget(m_scroll, 1);
    setFocusPolicy(Qt::StrongFocus);
    // Comes last because it uses the scroll area, the canvas, the label and the named buttons.
    Relayout();
}

ReportPreview::~ReportPreview() = default;

void ReportPreview::SetModel(const report::PageModel* model)
{
    // Only the pointer is kept, so the model must outlive its use here or be replaced first by
    // another SetModel or by BeginBatch.
    m_model = model;
    m_page = 0;
    Relayout();
    emit PageChanged(m_page);
}

int ReportPreview::PageCount() const
{
    return m_model ? m_model->PageCount() : 0;
}

void ReportPreview::SetPage(int page)
{
    // The inner max keeps the upper bound at 0 when there are no pages. With 5 pages, a request
    // for 9 gives 4.
    const int clamped = std::clamp(page, 0, std::max(0, PageCount() - 1));
    // Asking for the page already shown neither scrolls to the top nor emits PageChanged.
    if (clamped == m_page)
        return;
    m_page = clamped;
    Relayout();
    m_scroll->verticalScrollBar()->setValue(0);
    emit PageChanged(m_page);
}

double ReportPreview::Scale() const
{
    // 254 tenths of a millimetre make an inch. At 96 dpi and zoom 1.0 this is about 0.378, so a
    // width of 2100 takes 793 pixels.
    return m_zoom * logicalDpiY() / 254.0;
}

void ReportPreview::SetZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    // An explicit zoom ends the fitting modes; otherwise Relayout would overwrite it.
    m_mode = ZoomMode::Custom;
    Relayout();
}

void ReportPreview::ZoomWholePage()
{
    m_mode = ZoomMode::WholePage;
    Relayout();
}

void ReportPreview::ZoomPageWidth()
{
    m_mode = ZoomMode::PageWidth;
    Relayout();
}

void ReportPreview::BeginBatch()
{
    m_batch = true;
    // Dropped before the Relayout, so the old pages are neither drawn nor exported until EndBatch
    // hands over a model.
    m_model = nullptr;
    setEnabled(false);
    Relayout();
}

void ReportPreview::EndBatch(const report::PageModel* model)
{
    m_batch = false;
    setEnabled(true);
    SetModel(model);
}

QWidget* ReportPreview::Canvas() const
{
    return m_canvas;
}

QToolButton* ReportPreview::Button(const QString& objectName) const
{
    // Gives null when no button has that name. Relayout finds its buttons this way, so its names
    // must match those set in the constructor.
    return findChild<QToolButton*>(objectName);
}

void ReportPreview::Relayout()
{
    // A4 portrait in 0.1 mm, the size of the empty canvas when there is no page to measure.
    int w = 2100, h = 2970;
    if (m_model && m_page < m_model->PageCount()) {
        w = m_model->Pages()[m_page].width;
        h = m_model->Pages()[m_page].height;
    }
    const QSize view = m_scroll->viewport()->size() - QSize(2 * kMargin, 2 * kMargin);
    const double unit = logicalDpiY() / 254.0;
    // The tighter direction decides. At 96 dpi, an A4 page in 800 by 600 free pixels allows 1.01
    // across and 0.53 down, so the zoom is 0.53. A viewport with no room left keeps the previous
    // zoom.
    if (m_mode == ZoomMode::WholePage && view.width() > 0 && view.height() > 0)
        m_zoom = std::max(0.1, std::min(view.width() / (w * unit), view.height() / (h * unit)));
    else if (m_mode == ZoomMode::PageWidth && view.width() > 0)
        m_zoom = std::max(0.1, (view.width() - m_scroll->verticalScrollBar()->sizeHint().width()) / (w * unit));
    // Read only now, since Scale depends on the zoom just fitted.
    const double scale = Scale();
    m_canvas->resize(int(w * scale) + 2 * kMargin, int(h * scale) + 2 * kMargin);
    m_canvas->update();
    m_pageLabel->setText(PageCount() ? QStringLiteral("第 %1 / %2 页").arg(m_page + 1).arg(PageCount())
                                     : QStringLiteral("无页"));
    for (const char* name : {"btnFirst", "btnPrior"})
        if (QToolButton* b = Button(QLatin1String(name)))
            b->setEnabled(m_page > 0);
    for (const char* name : {"btnNext", "btnLast"})
        if (QToolButton* b = Button(QLatin1String(name)))
            b->setEnabled(m_page + 1 < PageCount());
    for (const char* name : {"btnPrint", "btnExport"})
        if (QToolButton* b = Button(QLatin1String(name)))
            b->setEnabled(PageCount() > 0);
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_mode != ZoomMode::Custom)
        Relayout();
}

bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport can change size without the preview doing so, for instance when a scroll bar
    // appears. The event is only observed and still reaches the viewport.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_mode != ZoomMode::Custom)
        Relayout();
    return QWidget::eventFilter(watched, event);
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: NextPage(); break;
    case Qt::Key_PageUp: PriorPage(); break;
    case Qt::Key_Home: FirstPage(); break;
    case Qt::Key_End: LastPage(); break;
    // Other keys go to the base class and skip the accept below, so a parent can still handle
    // them.
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

void ReportPreview::Print()
{
    if (!m_model)
        return;
    PrintOptions options;
    options.jobName = m_title;
    QString error;
    // Only a failure is reported; any other result ends silently.
    if (PrintReport(*m_model, options, this, &error) == PrintResult::Failed)
        QMessageBox::warning(this, QStringLiteral("打印"), error);
}

} // namespace platform::ui
