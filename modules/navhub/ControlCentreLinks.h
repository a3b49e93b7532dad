#pragma once
// The control names of the control-centre pages and what each page shows
// (ControlCentreLinks.cpp holds the table). A name is "lk" + the planned
// module code (area, "T" tile or "L" link, number: lkGLT01 is the first
// tile of the general ledger, planned module GLT01); the set-up controls
// keep their own names (asb10202 parameters, asb10206 start, sbZZQR
// posting accounts, AdvSmoothButton90 users, AdvSmoothButton83 rights
// groups) and the account-book menu links are lk_ + the menu's name.

#include "modules/navhub/ControlCentreForm.h"

#include <QHash>
#include <QList>
#include <QString>

namespace navhub {

struct LinkDef {
    QString name;
    QString caption;   // as on the pager pages
    QString planned;   // the module code the control is meant to open; empty for set-up and menu links
    bool tile;
};

struct MenuDef {
    QString link;      // the control name of the link text that opens it
    QString name;      // the menu's name (pmCustomer ...)
    QString caption;
    QList<MenuItem> items;
};

const QList<LinkDef>& Links();
const QList<MenuDef>& Menus();
QList<Area> ProfessionalAreas();
QList<Area> NormalAreas();
QList<Area> NormalNWDAreas();
QList<Area> SpreadAreas();
// Captions that differ from the table's on the two pages.
QHash<QString, QString> NormalCaptions();
QHash<QString, QString> SpreadCaptions();

} // namespace navhub
