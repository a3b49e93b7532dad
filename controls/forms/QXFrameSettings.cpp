/*
 * Holds the process-wide interface settings as plain global variables and moves them between
 * memory and the user's settings key. LoadUISettings first resets the variables to defaults that
 * depend on the installed fonts, then walks one table of value names and variable addresses,
 * reading what is stored and writing what is missing. ApplyFontSettings changes the style at run
 * time and writes back just the values a style governs. Both use UISettingsRegPath at the moment
 * of the call, so it must be set beforehand. GetInstallPath works apart from these, on a key of
 * its own.
 */
#include "controls/forms/QXFrameSettings.h"

#include "platform/core/Errors.h"
#include "platform/core/InstallLayout.h"
#include "platform/core/Settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStyle>

#include <limits>
#include <variant>

namespace QXFrame {

// Until LoadUISettings runs, the values a machine without "华文细黑" gets.
QString CGUIStyle = QString::fromUtf16(DefaultGUIStyle);
QString CFontName = QStringLiteral("Tahoma");
int CFontSize = 8;
int CTLabelPosSize = 0;
int CGridHeaderHeight = 23;
int CGridFooterHeight = 24;
int CGridDataRowHeight = 20;
int CGridLineWidth = 2;
int CBrowseGridLines = 0;
int CFindGridLines = 3;
bool CCellHints = true;
int CBrowseLineHeight = 8;
int CFindTopCount = 2000;
bool CGridDataAutoRefresh = true;
bool CGridIndicator = false;
int CBtnFadeVale = 6;
int CSpeedFadeVale = 5;
int CPanelFadeVale = 5;
int CBtnBorderWidth = 3;
int CCurrencyHorzStyle = 2;
bool CEditNativeStyle = true;
bool CPURImmStocks = false;
bool CSALImmStocks = false;
int CAcctShowType = 4;
int CFormMinWidth = 1024;
int CFormMaxWidth = 1300;
QString CAcctEnterOption = QStringLiteral("100000000000000000000110000100");
QString CUPDATASVR = QStringLiteral("0000");
QString CPRGURL;
int HScrollBarHeight = 17;

QString UISettingsRegPath = QStringLiteral("\\Software\\Brenmark\\Orvex\\NWA\\Client");
QString PartCodeCaption = QStringLiteral("存货编码");
QString PartDescCaption = QStringLiteral("存货名称");
QString PartNameCaption = QStringLiteral("存货");

namespace {

const QString kHuawenXihei = QStringLiteral("华文细黑");

using Target = std::variant<QString*, int*, bool*>;

// One row of the settings table. The pointer type held in target decides how the value is read and
// written, so a new setting needs no code in ReadOrInit, but it does need a row in kStored and a
// default in ResetDefaults.
struct StoredSetting {
    const char* name;
    Target target;
};

// The stored values in the order they are read.
const StoredSetting kStored[] = {
    {"CAcctShowType", &CAcctShowType},
    {"CFormMinWidth", &CFormMinWidth},
    {"CFormMaxWidth", &CFormMaxWidth},
    {"CAcctEnterOption", &CAcctEnterOption},
    {"CUPDATASVR", &CUPDATASVR},
    {"CGridDataAutoRefresh", &CGridDataAutoRefresh},
    {"CGridIndicator", &CGridIndicator},
    {"CGUIStyle", &CGUIStyle},
    {"CFontName", &CFontName},
    {"CFontSize", &CFontSize},
    {"CTLabelPosSize", &CTLabelPosSize},
    {"CGridHeaderHeight", &CGridHeaderHeight},
    {"CGridFooterHeight", &CGridFooterHeight},
    {"CGridDataRowHeight", &CGridDataRowHeight},
    {"CGridLineWidth", &CGridLineWidth},
    {"CBrowseGridLines", &CBrowseGridLines},
    {"CFindGridLines", &CFindGridLines},
    {"CCellHints", &CCellHints},
    {"CBrowseLineHeight", &CBrowseLineHeight},
    {"CFindTopCount", &CFindTopCount},
    {"CBtnFadeVale", &CBtnFadeVale},
    {"CSpeedFadeVale", &CSpeedFadeVale},
    {"CPanelFadeVale", &CPanelFadeVale},
    {"CBtnBorderWidth", &CBtnBorderWidth},
    {"CCurrencyHorzStyle", &CCurrencyHorzStyle},
    {"CEditNativeStyle", &CEditNativeStyle},
    {"CPURImmStocks", &CPURImmStocks},
    {"CSALImmStocks", &CSALImmStocks},
    {"CPRGURL", &CPRGURL},
};

// Reads one stored value into its setting, or writes the setting's current
// (default) value when it is missing. A value that does not parse as the
// setting's type keeps the default and is left as stored.
void ReadOrInit(platform::Settings& key, const StoredSetting& s)
{
    const QString name = QString::fromLatin1(s.name);
    if (!key.ValueExists(name)) {
        // What gets stored is whatever the variable holds now, so ResetDefaults must have run
        // before; otherwise a value left from an earlier load would be written as the default.
        std::visit([&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // The branches must be if constexpr: the lambda is compiled once per pointer type, and
            // a call meant for another type would not compile.
            if constexpr (std::is_same_v<T, QString>)
                key.WriteString(name, *p);
            else if constexpr (std::is_same_v<T, int>)
                key.WriteInteger(name, *p);
            else
                key.WriteBool(name, *p);
        }, s.target);
        return;
    }
    std::visit([&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, QString>) {
            *p = key.ReadString(name);
        } else if constexpr (std::is_same_v<T, int>) {
            const std::optional<qint64> v = key.TryReadInteger(name);
            // The range is checked before narrowing. A stored 3000000000 fits qint64 but exceeds
            // the int maximum 2147483647, so the setting keeps its default instead of taking a
            // converted, wrong number.
            if (v && *v >= std::numeric_limits<int>::min() && *v <= std::numeric_limits<int>::max())
                *p = int(*v);
        } else {
            *p = key.ReadBool(name, *p);
        }
    }, s.target);
}

// Covers every row of kStored, so that a second load, perhaps under another UISettingsRegPath,
// carries nothing over from the first.
void ResetDefaults()
{
    const bool hasXihei = IsFontInstalled(kHuawenXihei);
    if (hasXihei) {
        CGUIStyle = kHuawenXihei;
        CFontName = kHuawenXihei;
        CFontSize = 10;
        CGridFooterHeight = 25;
        CFindGridLines = 3;
        CBrowseGridLines = 3;
    } else {
        CGUIStyle = QString::fromUtf16(DefaultGUIStyle);
        CFontName = QStringLiteral("Tahoma");
        CFontSize = 8;
        CGridFooterHeight = 24;
        CBrowseGridLines = 0;
        CFindGridLines = 3;
    }
    if (IsOldSystemVersion())
        CGridFooterHeight += 2;

    CTLabelPosSize = 0;
    CGridHeaderHeight = 23;
    CGridDataRowHeight = 20;
    CGridLineWidth = 2;
    CCellHints = true;
    CBrowseLineHeight = 8;
    CFindTopCount = 2000;
    CGridDataAutoRefresh = true;
    CGridIndicator = false;
    CBtnFadeVale = 6;
    CSpeedFadeVale = 5;
    CPanelFadeVale = 5;
    CBtnBorderWidth = 3;
    CCurrencyHorzStyle = 2;
    CEditNativeStyle = true;
    CPURImmStocks = false;
    CSALImmStocks = false;
    CAcctShowType = 4;
    CFormMinWidth = 1024;
    CFormMaxWidth = 1300;
    CAcctEnterOption = QStringLiteral("100000000000000000000110000100");
    CUPDATASVR = QStringLiteral("0000");
    CPRGURL.clear();

    // Widget styles need a QApplication. Under a plain core application, or with none, the cast
    // gives null and the height stays as it was, 17 at start.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        HScrollBarHeight = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Holds what differs from style to style. The grid line settings are the same for each style and
// the footer height comes from the caller, so ApplyFontSettings sets those itself.
struct FontStyle {
    const char16_t* style;
    const char16_t* fontName;
    int fontSize;
    bool cellHints;
    int labelPos;
    int headerHeight;
    int dataRowHeight;
};

const FontStyle kFontStyles[] = {
    {u"微软雅黑", u"微软雅黑", 9, false, 1, 25, 23},
    {u"华文细黑", u"华文细黑", 10, true, 0, 23, 20},
    {u"宋体中号", u"宋体中号", 10, true, 0, 23, 20},
    {u"默认样式", u"Tahoma", 8, true, 0, 23, 20},
};

} // namespace

bool IsOldSystemVersion()
{
    return false;
}

bool IsFontInstalled(const QString& name)
{
    // QFontDatabase needs a GUI application. Without one, ResetDefaults therefore takes the Tahoma
    // branch even where the other font is installed.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QFontDatabase::families().contains(name, Qt::CaseSensitive);
}

void LoadUISettings()
{
    ResetDefaults();
    try {
        platform::Settings key(platform::SettingsScope::User, UISettingsRegPath);
        for (const StoredSetting& s : kStored)
            ReadOrInit(key, s);
        key.Flush();
    } catch (const platform::IoError&) {
        // The defaults could not be written: the values read stay in force.
    }
    // Placed after the try block so that it holds on both the normal and the failed path. A stored
    // false is overridden in memory only.
    CEditNativeStyle = true;
}

void ApplyFontSettings(const QString& styleName, int footerBase)
{
    // The style name alone is compared, so a new footerBase with the current style has no effect.
    if (styleName == CGUIStyle)
        return;
    CGUIStyle = styleName;
    CGridFooterHeight = IsOldSystemVersion() ? footerBase + 2 : footerBase;

    const FontStyle* chosen = nullptr;
    for (const FontStyle& f : kFontStyles) {
        if (styleName == QString::fromUtf16(f.style)) {
            chosen = &f;
            break;
        }
    }
    // Leaving here skips the writes, so after an unknown name the next LoadUISettings brings back
    // the stored style.
    if (!chosen)
        return;
    // For example, "微软雅黑" with footerBase 25 gives font size 9, no cell hints, labels moved by 1,
    // header height 25, row height 23 and footer height 25.
    CFontName = QString::fromUtf16(chosen->fontName);
    CFontSize = chosen->fontSize;
    CCellHints = chosen->cellHints;
    CTLabelPosSize = chosen->labelPos;
    CGridHeaderHeight = chosen->headerHeight;
    CGridDataRowHeight = chosen->dataRowHeight;
    CFindGridLines = 3;
    CBrowseGridLines = 3;

    try {
        platform::Settings key(platform::SettingsScope::User, UISettingsRegPath);
        // These names must match the ones in kStored, or the next load would not find the values.
        // The ten writes cover exactly the settings changed above.
        key.WriteString(QStringLiteral("CGUIStyle"), CGUIStyle);
        key.WriteString(QStringLiteral("CFontName"), CFontName);
        key.WriteInteger(QStringLiteral("CFontSize"), CFontSize);
        key.WriteInteger(QStringLiteral("CGridHeaderHeight"), CGridHeaderHeight);
        key.WriteInteger(QStringLiteral("CGridFooterHeight"), CGridFooterHeight);
        key.WriteInteger(QStringLiteral("CGridDataRowHeight"), CGridDataRowHeight);
        key.WriteInteger(QStringLiteral("CFindGridLines"), CFindGridLines);
        key.WriteInteger(QStringLiteral("CBrowseGridLines"), CBrowseGridLines);
        key.WriteInteger(QStringLiteral("CTLabelPosSize"), CTLabelPosSize);
        key.WriteBool(QStringLiteral("CCellHints"), CCellHints);
        key.Flush();
    } catch (const platform::IoError&) {
        // Not written: the new style stays in force for this run.
    }
}

QString GetInstallPath()
{
    const QString programFolder = platform::InstallLayout::WritableProgramFolder();
    const platform::Settings key(platform::SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
    if (!key.KeyExists())
        return programFolder;
    QString installPath = key.ReadString(QStringLiteral("InstallPath"));
    const QString localAppData = key.ReadString(QStringLiteral("LocalAppData"));
    if (installPath.isEmpty())
        installPath = programFolder;
    // LocalAppData wins even when InstallPath is set: with "/a" as InstallPath and "/b" as
    // LocalAppData the result is "/b". If both are empty, the program folder is returned.
    return localAppData.isEmpty() ? installPath : localAppData;
}

} // namespace QXFrame
