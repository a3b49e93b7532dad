#pragma once
// Process-wide user-interface settings of the client and its plug-ins: the
// font, grid metrics, looks of buttons and panels, the row limit of list
// queries and a few options of the voucher and trade modules. They are kept
// under the user's client key (UISettingsRegPath), one value per setting;
// LoadUISettings writes the default of every missing value.
//
// Part of the QXFrame unit; QXFrame.h includes this header, and code that
// needs no form may include it alone.
// They are read and changed on the interface thread only.

#include <QString>

namespace QXFrame {

// ---- Stored settings (value name = variable name) --------------------------

extern QString CGUIStyle;          // font style chosen at log-in
extern QString CFontName;          // font of all forms, styles and editors
extern int CFontSize;
extern int CTLabelPosSize;         // pixels by which labels move up
extern int CGridHeaderHeight;      // grid header and band header height
extern int CGridFooterHeight;
extern int CGridDataRowHeight;
extern int CGridLineWidth;
extern int CBrowseGridLines;       // grid lines of list forms
extern int CFindGridLines;         // grid lines of find forms
extern bool CCellHints;            // hints for cut-off grid cells
extern int CBrowseLineHeight;
extern int CFindTopCount;          // row limit of list queries
extern bool CGridDataAutoRefresh;
extern bool CGridIndicator;        // indicator column of grids
extern int CBtnFadeVale;           // border fade value of bit buttons
extern int CSpeedFadeVale;         // border fade value of speed buttons
extern int CPanelFadeVale;         // border fade value of tagged panels
extern int CBtnBorderWidth;        // border width of bit and speed buttons
extern int CCurrencyHorzStyle;     // currency editors: 0 centred, 1 left, other right
extern bool CEditNativeStyle;      // always true once loaded
extern bool CPURImmStocks;
extern bool CSALImmStocks;
extern int CAcctShowType;
extern int CFormMinWidth;
extern int CFormMaxWidth;
extern QString CAcctEnterOption;   // voucher entry options, one "0"/"1" each
extern QString CUPDATASVR;
extern QString CPRGURL;

// Height of a horizontal scroll bar, from the style at each load; not stored.
extern int HScrollBarHeight;

// ---- Texts not read from the settings key ----------------------------------

// Key of the settings under the user scope; plug-ins set it from the
// session variable REGPATH before loading.
extern QString UISettingsRegPath;

// Item captions of the account set, set at log-in (client) or by the
// plug-in entry. They start as the system's own words.
extern QString PartCodeCaption;    // "存货编码"
extern QString PartDescCaption;    // "存货名称"
extern QString PartNameCaption;    // "存货"

// The font style of a machine without "华文细黑" (the usual case on Linux).
inline constexpr const char16_t* DefaultGUIStyle = u"默认样式";

// ---- Operations ------------------------------------------------------------

// Sets every setting to its default, then reads each stored value under
// UISettingsRegPath, writing the default of a missing one. A stored value
// of the wrong type (not a whole number, not 0/1/true/false) leaves that
// setting at its default and the stored text untouched; the load goes on.
// When the settings file cannot be written the defaults stay in force.
// CEditNativeStyle is true afterwards whatever was stored.
void LoadUISettings();

// Switches to the font style styleName ("微软雅黑", "华文细黑", "宋体中号" or
// "默认样式") and writes the style's values. footerBase becomes
// CGridFooterHeight (plus 2 on an old system). Nothing happens when the
// style is already in force; an unknown name changes only CGUIStyle and
// CGridFooterHeight, in memory.
void ApplyFontSettings(const QString& styleName, int footerBase);

// True when name is one of the font families of the system (exact match).
// False without a GUI application.
bool IsFontInstalled(const QString& name);

// The client's data folder: LocalAppData of the user key SHKEYCONFIG when
// set, else its InstallPath, else the program's folder (no trailing slash;
// installed: $XDG_DATA_HOME/tally/client).
QString GetInstallPath();

// The settings rule for operating systems of major version 5 or lower
// (two more pixels of grid footer). No system this program runs on is
// one, so this is always false; it keeps the rule in one place.
bool IsOldSystemVersion();

} // namespace QXFrame
