#pragma once
// What the splash window and the about box say about the program: its title, version, account
// name and notices, and where the splash window stands on the screen.
#include <QPoint>
#include <QSize>
#include <QString>

namespace ombrix::AppInfo {

QString title();          // "Ombrix"
int versionRevision();    // the third number of the version (0 for this release)
QString versionNumbers(); // "<major>.<minor>.<revision>"
QString copyright();      // the maker's rights notice
QString webAddress();     // the maker's web site
QString description();
QString ownershipNotice();
QString liabilityNotice();

// Account name of the user running the program, from the account database; empty when unknown.
QString GetWindowsUserName();

// Top-left corner of the splash face (in twips) on a screen of the given size (in twips):
// centred horizontally, 500 twips above the vertical centre, halves truncated.
QPoint splashTopLeft(QSize screenTwips, QSize faceTwips = QSize(7335, 5325));

} // namespace ombrix::AppInfo
