#pragma once
// The dialog base of the server's windows (QXConst::TQXCustomForm) and the
// look settings it applies. The base is smaller than the client's form base
// of the same name (controls/forms/QXFrame.h): it makes Enter move the focus,
// gives the window the font of the look settings, keeps three grid styles
// and applies fonts, borders and grid metrics to the window's components.
//
// The look settings are read once per process from the client's user key
// (ClientKey), so that the server's windows look like the client's; nothing
// is written there, and a missing key leaves every default.

#include "platform/ui/GridStyle.h"

#include <QDialog>
#include <QFont>
#include <QString>
#include <functional>

class QLabel;

namespace platform::ui {
class GridView;
}

namespace QXFrame {
template <class Form>
class FormKeyPreview;
}

namespace QXConst {

// The client's user key, read without creating it.
inline const QString ClientKey = QStringLiteral("\\SOFTWARE\\Brenmark\\Orvex\\NWA\\Client");

struct LookSettings {
    QString FontName;          // CFontName
    int FontSize = 8;          // CFontSize
    int GridHeaderHeight = 23; // CGridHeaderHeight
    int GridDataRowHeight = 20;// CGridDataRowHeight
    int GridLineWidth = 2;     // CGridLineWidth
    bool CellHints = true;     // CCellHints
    int PanelFadeVale = 5;     // CPanelFadeVale
    int BtnFadeVale = 5;       // CBtnFadeVale
    int BtnBorderWidth = 3;    // CBtnBorderWidth
};

// The defaults ("华文细黑" 10 where that font is installed, else "Tahoma"
// 8), then every value the client key holds. Runs by itself at the first
// use of Looks(); tests call it again after changing the key.
void LoadLookSettings();
const LookSettings& Looks();
// The look-settings font.
QFont LooksFont();
// The white title band at the top of a dialog ("lbTitle", tag -101, the
// looks font at 12 points bold); the caller places it.
QLabel* CreateTitleBand(QWidget* parent, const QString& text);

// The form base of the server's windows. Descendants build their widgets in
// their constructors; the looks are applied to them once, when the window
// is first shown or when a descendant calls EnsureLooks().
class TQXCustomForm : public QDialog {
    Q_OBJECT
public:
    explicit TQXCustomForm(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~TQXCustomForm() override;

    // Applies the looks to every component under owner (tags below -100
    // are skipped; label tags -1 to -100 change the size, see the .cpp).
    virtual void ApplyLooks(QObject* owner);
    // Key preview: the window sees the keys of its controls first. The
    // base calls the window's own handlers (OnKeyDown, OnKeyPress); Enter
    // then moves the focus to the next control and is consumed, except on
    // buttons, grids, lists and multi-line texts, which take Enter.
    virtual void DoKeyPress(QChar& key);
    virtual void DoKeyDown(int& key, Qt::KeyboardModifiers shift);

    std::function<void(int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QChar& key)> OnKeyPress;

    void EnsureLooks();
    bool LooksApplied() const { return m_looksApplied; }

    // Whole-row height of a grid area: the height minus what does not fill
    // a whole row below the header.
    static int SpareGridHeight(int gridHeight);

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class QXFrame::FormKeyPreview<TQXCustomForm>;
    bool PreviewKey(QKeyEvent* event);
    void ApplyLooksToView(platform::ui::GridView* view);

    platform::ui::GridStyle* m_headerStyle;
    platform::ui::GridStyle* m_contentStyle;
    bool m_looksApplied = false;
};

} // namespace QXConst
