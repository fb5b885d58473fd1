#pragma once
// Qt helpers shared inside the framework (never included by the program's dialogs).

#include "platform/ui/UiTemplate.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>
#include <QVariant>

#include <functional>

QFont GetDialogFont();
// A value that stays the same while the application runs, made once and kept as the named
// application property; a new application makes it anew, and without one it is made each time.
QVariant KeepForApplication(const char* name, const std::function<QVariant()>& make);
QIcon GetStockIcon(UiStockIcon image);
// The icon of a resource id; a null icon when the id is unknown.
QIcon GetResourceIcon(int iconId);
QColor ToQColor(COLORREF colour);
COLORREF ToColorRef(const QColor& colour);
// A control caption without its mnemonic marks ("&&" stays one '&').
QString StripMnemonic(const char* caption);
// The mnemonic letter of a caption (upper case), or 0.
QChar GetMnemonic(const char* caption);
