/*
 * Exercises the loading, storing and applying of the user interface settings against the real
 * settings store of the current user. The values live in two places that the tests compare: the
 * QXFrame globals and the texts under UISettingsRegPath. LoadUISettings goes from the store to the
 * globals and writes the defaults of a fresh profile, while ApplyFontSettings changes the globals
 * and stores a group of them. Because both places outlive a single test, the fixture clears the
 * keys before each test and brings the globals back to their defaults afterwards. The font lookup
 * and the install path, which later start-up values depend on, are checked at the end.
 */
#include "controls/forms/QXFrameSettings.h"

#include "platform/core/Settings.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <gtest/gtest.h>

using namespace QXFrame;
using platform::Settings;
using platform::SettingsScope;

namespace {

// Works on the user's own keys, not on a private copy, so a test must not rely on anything stored
// there before it began. The globals are not reset in SetUp; a test that depends on them loads or
// assigns them first.
class UISettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Settings(SettingsScope::User, UISettingsRegPath).DeleteKey();
        Settings(SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
    }
    void TearDown() override
    {
        Settings(SettingsScope::User, UISettingsRegPath).DeleteKey();
        Settings(SettingsScope::User, QStringLiteral("SHKEYCONFIG")).DeleteKey();
        // The order matters: with the keys gone the load puts the defaults into the globals, but
        // it also writes them to the store, so the key is deleted once more below to leave a fresh
        // profile behind.
        LoadUISettings();
        Settings(SettingsScope::User, UISettingsRegPath).DeleteKey();
    }
    static QString Stored(const char* name)
    {
        // Reads through a Settings object of its own, so the result is what the store holds and
        // not what a global or an earlier object remembers.
        return Settings(SettingsScope::User, UISettingsRegPath).ReadString(QString::fromLatin1(name));
    }
    static void Store(const char* name, const QString& text)
    {
        Settings key(SettingsScope::User, UISettingsRegPath);
        key.WriteString(QString::fromLatin1(name), text);
        // Flushed at once, since LoadUISettings and Stored do not share this object.
        key.Flush();
    }
};

TEST_F(UISettingsTest, FreshProfileGetsEveryDefaultWritten)
{
    LoadUISettings();
    // Several defaults depend on whether this font is installed, so the expected table is built
    // for the machine at hand: font size 10 with it, 8 with Tahoma.
    const bool xihei = IsFontInstalled(QStringLiteral("华文细黑"));
    const struct {
        const char* name;
        QString text;
    } expected[] = {
        {"CGUIStyle", xihei ? QStringLiteral("华文细黑") : QStringLiteral("默认样式")},
        {"CFontName", xihei ? QStringLiteral("华文细黑") : QStringLiteral("Tahoma")},
        {"CFontSize", xihei ? QStringLiteral("10") : QStringLiteral("8")},
        {"CTLabelPosSize", "0"},
        {"CGridHeaderHeight", "23"},
        {"CGridFooterHeight", xihei ? QStringLiteral("25") : QStringLiteral("24")},
        {"CGridDataRowHeight", "20"},
        {"CGridLineWidth", "2"},
        {"CBrowseGridLines", xihei ? QStringLiteral("3") : QStringLiteral("0")},
        {"CFindGridLines", "3"},
        {"CCellHints", "1"},
        {"CBrowseLineHeight", "8"},
        {"CFindTopCount", "2000"},
        {"CGridDataAutoRefresh", "1"},
        {"CGridIndicator", "0"},
        {"CBtnFadeVale", "6"},
        {"CSpeedFadeVale", "5"},
        {"CPanelFadeVale", "5"},
        {"CBtnBorderWidth", "3"},
        {"CCurrencyHorzStyle", "2"},
        {"CEditNativeStyle", "1"},
        {"CPURImmStocks", "0"},
        {"CSALImmStocks", "0"},
        {"CAcctShowType", "4"},
        {"CFormMinWidth", "1024"},
        {"CFormMaxWidth", "1300"},
        {"CAcctEnterOption", "100000000000000000000110000100"},
        {"CUPDATASVR", "0000"},
        {"CPRGURL", ""},
    };
    Settings key(SettingsScope::User, UISettingsRegPath);
    ASSERT_TRUE(key.KeyExists());
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(key.ValueExists(QString::fromLatin1(e.name)));
        EXPECT_EQ(key.ReadString(QString::fromLatin1(e.name)), e.text);
    }
    // The loop above proves that each listed value exists; the equal count proves that the load
    // wrote no value beyond the list. A new setting therefore needs a row in the table.
    EXPECT_EQ(key.ValueNames().size(), qsizetype(std::size(expected)));

    // A second load reads the same values back and changes nothing stored.
    CFontSize = 99;
    // The globals are spoiled on purpose, so that the checks after the second load can pass only
    // if the values really came back from the store.
    CCellHints = false;
    CAcctEnterOption.clear();
    LoadUISettings();
    EXPECT_EQ(CFontSize, xihei ? 10 : 8);
    EXPECT_TRUE(CCellHints);
    EXPECT_EQ(CAcctEnterOption, QStringLiteral("100000000000000000000110000100"));
    EXPECT_EQ(Stored("CFontSize"), xihei ? QStringLiteral("10") : QStringLiteral("8"));
}

TEST_F(UISettingsTest, StoredValuesAreRead)
{
    Store("CSpeedFadeVale", "9");
    Store("CFontName", "Noto Sans CJK SC");
    Store("CCellHints", "0");
    Store("CGridIndicator", "true");
    Store("CEditNativeStyle", "0");
    Store("CFindTopCount", "-1");
    LoadUISettings();
    // The stored 9 differs from the default 5, so this cannot pass by a load that ignores the
    // store.
    EXPECT_EQ(CSpeedFadeVale, 9);
    EXPECT_EQ(CBtnFadeVale, 6);  // the bit buttons' value is separate
    EXPECT_EQ(CFontName, QStringLiteral("Noto Sans CJK SC"));
    EXPECT_FALSE(CCellHints);
    EXPECT_TRUE(CGridIndicator);
    EXPECT_TRUE(CEditNativeStyle);  // always on after a load
    // The load forces the global on but leaves the user's stored 0 alone.
    EXPECT_EQ(Stored("CEditNativeStyle"), QStringLiteral("0"));
    EXPECT_EQ(CFindTopCount, -1);
}

TEST_F(UISettingsTest, WrongTypedValueFallsBackAndLoadGoesOn)
{
    Store("CFormMinWidth", "wide");        // first value read
    // Not a whole number, so it is refused as a whole rather than cut to 10; the default of the
    // installed font applies.
    Store("CFontSize", "10.5");
    Store("CCellHints", "maybe");
    // This is 2 to the power of 32. Cut to 32 bits it would become 0, so the 23 expected below
    // shows that the value is rejected and not truncated.
    Store("CGridHeaderHeight", "4294967296");  // beyond a 32-bit number
    Store("CSALImmStocks", "1");           // read after the bad ones
    Store("CPRGURL", "http://example.invalid/");
    LoadUISettings();
    EXPECT_EQ(CFormMinWidth, 1024);
    EXPECT_EQ(CFontSize, IsFontInstalled(QStringLiteral("华文细黑")) ? 10 : 8);
    EXPECT_TRUE(CCellHints);
    EXPECT_EQ(CGridHeaderHeight, 23);
    EXPECT_TRUE(CSALImmStocks);
    EXPECT_EQ(CPRGURL, QStringLiteral("http://example.invalid/"));
    // The damaged texts are left for the user to see, not overwritten.
    EXPECT_EQ(Stored("CFormMinWidth"), QStringLiteral("wide"));
    EXPECT_EQ(Stored("CCellHints"), QStringLiteral("maybe"));
}

TEST_F(UISettingsTest, ApplyFontSettingsSetsAndWritesEachStyle)
{
    const struct {
        QString style;
        QString font;
        int size;
        bool hints;
        int labelPos;
        int header;
        int row;
    } cases[] = {
        {"微软雅黑", "微软雅黑", 9, false, 1, 25, 23},
        {"华文细黑", "华文细黑", 10, true, 0, 23, 20},
        {"宋体中号", "宋体中号", 10, true, 0, 23, 20},
        {"默认样式", "Tahoma", 8, true, 0, 23, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style.toStdString());
        // Each style starts from an empty key, so that the count of stored values below covers
        // this one call.
        Settings(SettingsScope::User, UISettingsRegPath).DeleteKey();
        // A style name that matches no case; without it a case equal to the current style would be
        // skipped as unchanged. The grid line globals are set to 0 so that the 3 expected later
        // must come from the call.
        CGUIStyle = QStringLiteral("none yet");
        CBrowseGridLines = 0;
        CFindGridLines = 0;
        // A marker in a setting that the call must leave alone; it is checked again at the end of
        // the case.
        CGridLineWidth = 7;
        ApplyFontSettings(c.style, 30);
        EXPECT_EQ(CGUIStyle, c.style);
        EXPECT_EQ(CFontName, c.font);
        EXPECT_EQ(CFontSize, c.size);
        EXPECT_EQ(CCellHints, c.hints);
        EXPECT_EQ(CTLabelPosSize, c.labelPos);
        EXPECT_EQ(CGridHeaderHeight, c.header);
        EXPECT_EQ(CGridDataRowHeight, c.row);
        EXPECT_EQ(CGridFooterHeight, 30);
        EXPECT_EQ(CBrowseGridLines, 3);
        EXPECT_EQ(CFindGridLines, 3);

        Settings key(SettingsScope::User, UISettingsRegPath);
        EXPECT_EQ(key.ReadString("CGUIStyle"), c.style);
        EXPECT_EQ(key.ReadString("CFontName"), c.font);
        EXPECT_EQ(key.ReadInteger("CFontSize"), c.size);
        EXPECT_EQ(key.ReadInteger("CGridHeaderHeight"), c.header);
        EXPECT_EQ(key.ReadInteger("CGridFooterHeight"), 30);
        EXPECT_EQ(key.ReadInteger("CGridDataRowHeight"), c.row);
        EXPECT_EQ(key.ReadInteger("CFindGridLines"), 3);
        EXPECT_EQ(key.ReadInteger("CBrowseGridLines"), 3);
        EXPECT_EQ(key.ReadInteger("CTLabelPosSize"), c.labelPos);
        EXPECT_EQ(key.ReadString("CCellHints"), c.hints ? QStringLiteral("1") : QStringLiteral("0"));
        // The ten are the values read just above, from CGUIStyle to CCellHints.
        EXPECT_EQ(key.ValueNames().size(), 10);  // nothing else is written
        EXPECT_EQ(CGridLineWidth, 7);
    }
}

TEST_F(UISettingsTest, ApplyFontSettingsSameOrUnknownStyleWritesNothing)
{
    // Puts a known style and footer height of 30 in the globals; the key is then deleted so that
    // any later write would make it exist again.
    ApplyFontSettings(QStringLiteral("微软雅黑"), 30);
    Settings(SettingsScope::User, UISettingsRegPath).DeleteKey();

    // The same style again returns without effect: even the new footer height 40 is ignored and 30
    // stays.
    ApplyFontSettings(QStringLiteral("微软雅黑"), 40);
    EXPECT_EQ(CGridFooterHeight, 30);
    EXPECT_FALSE(Settings(SettingsScope::User, UISettingsRegPath).KeyExists());

    // An unknown style is taken by name, together with the footer height 41, but font, size and
    // header height stay those of the style before it, and nothing is stored.
    ApplyFontSettings(QStringLiteral("楷体"), 41);
    EXPECT_EQ(CGUIStyle, QStringLiteral("楷体"));
    EXPECT_EQ(CGridFooterHeight, 41);
    EXPECT_EQ(CFontName, QStringLiteral("微软雅黑"));
    EXPECT_EQ(CFontSize, 9);
    EXPECT_EQ(CGridHeaderHeight, 25);
    EXPECT_FALSE(Settings(SettingsScope::User, UISettingsRegPath).KeyExists());
}

TEST_F(UISettingsTest, IsFontInstalledComparesExactly)
{
    EXPECT_FALSE(IsFontInstalled(QString()));
    EXPECT_FALSE(IsFontInstalled(QStringLiteral("No Such Font Family 9")));
    // Gives an empty string when the list is empty, which leads to the skip below.
    const QString family = QFontDatabase::families().value(0);
    if (family.isEmpty())
        GTEST_SKIP() << "no fonts on this machine";
    EXPECT_TRUE(IsFontInstalled(family));
    // Swaps the case of a name known to be installed, choosing lower case when the name is already
    // all upper case, to show that the comparison is case-sensitive.
    EXPECT_FALSE(IsFontInstalled(family.toUpper() == family ? family.toLower() : family.toUpper()));
}

TEST_F(UISettingsTest, GetInstallPath)
{
    const QString program = QCoreApplication::applicationDirPath();
    EXPECT_EQ(GetInstallPath(), program);  // no key

    const struct {
        QString install;
        QString localAppData;
        QString expected;
    } cases[] = {
        {"", "", program},
        {"/opt/tally", "", "/opt/tally"},
        {"", "/home/u/.local/share/tally", "/home/u/.local/share/tally"},
        {"/opt/tally", "/home/u/.local/share/tally", "/home/u/.local/share/tally"},
    };
    for (const auto& c : cases) {
        Settings key(SettingsScope::User, QStringLiteral("SHKEYCONFIG"));
        key.DeleteKey();
        // Separates two situations that both end in the program's folder: no key at all, checked
        // above, and a key that lacks both paths.
        key.WriteString("Marker", "x");  // the key exists even without the two values
        if (!c.install.isEmpty())
            key.WriteString("InstallPath", c.install);
        if (!c.localAppData.isEmpty())
            key.WriteString("LocalAppData", c.localAppData);
        key.Flush();
        // LocalAppData wins over InstallPath when both are stored, as the last case shows; the
        // program's folder is the last resort.
        EXPECT_EQ(GetInstallPath(), c.expected) << c.install.toStdString() << " | " << c.localAppData.toStdString();
    }
    EXPECT_FALSE(program.endsWith(u'/'));
}

} // namespace
