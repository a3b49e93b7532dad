/*
 * Frames a single view that fills the whole control, swaps it on request and hands its own native
 * style setting to whichever view is shown.
 */
#include "platform/ui/Grid.h"

#include "platform/ui/GridView.h"

#include <QVBoxLayout>

namespace platform::ui {

Grid::Grid(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

Grid::~Grid() = default;

void Grid::SetView(GridView* view)
{
    if (m_view == view)
        return;
    if (m_view) {
        layout()->removeWidget(m_view);
        m_view->hide();
    }
    m_view = view;
    if (m_view) {
        // Reparenting hides a widget, and a view brought back was hidden when it was replaced, so
        // show() comes last.
        m_view->setParent(this);
        m_view->setFrameShape(QFrame::NoFrame);
        // SetNativeStyle reaches only the current view; a view shown later catches up here.
        m_view->SetNativeStyle(m_nativeStyle);
        layout()->addWidget(m_view);
        m_view->show();
    }
}

GridView* Grid::CreateView()
{
    auto* view = new GridView(this);
    SetView(view);
    return view;
}

BandedGridView* Grid::CreateBandedView()
{
    auto* view = new BandedGridView(this);
    SetView(view);
    return view;
}

void Grid::SetNativeStyle(bool on)
{
    m_nativeStyle = on;
    if (m_view)
        m_view->SetNativeStyle(on);
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    emit Resized();
}

} // namespace platform::ui
