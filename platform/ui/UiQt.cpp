/*
 * Qt helpers for the framework: the dialog font, stock icons, COLORREF conversion and mnemonic
 * parsing of captions. An icon resource id is looked up in the program's resource table, its stock
 * image is mapped to a style standard icon, and that icon is kept as an application property. Each
 * image is therefore built once per application and reused by every dialog.
 */
#include "platform/ui/UiQt.h"

#include "platform/ui/UiResourceTables.h"

#include <QApplication>
#include <QStyle>

QFont GetDialogFont()
{
    QFont font;
    // The families are tried in order. The SansSerif style hint picks a fallback when neither is
    // installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

namespace
{
QStyle::StandardPixmap ToStandardPixmap(UiStockIcon image)
{
    // Starts at the desktop icon, which a value that matches no case below also keeps.
    QStyle::StandardPixmap pixmap = QStyle::SP_DesktopIcon;
    switch (image)
    {
    case UiStockIcon::Application:
        pixmap = QStyle::SP_DesktopIcon;
        break;
    case UiStockIcon::Computer:
        pixmap = QStyle::SP_ComputerIcon;
        break;
    case UiStockIcon::Folder:
        pixmap = QStyle::SP_DirIcon;
        break;
    case UiStockIcon::DetailedList:
        pixmap = QStyle::SP_FileDialogDetailedView;
        break;
    case UiStockIcon::Information:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    case UiStockIcon::ContentsList:
        pixmap = QStyle::SP_FileDialogContentsView;
        break;
    case UiStockIcon::File:
        pixmap = QStyle::SP_FileIcon;
        break;
    case UiStockIcon::Reload:
        pixmap = QStyle::SP_BrowserReload;
        break;
    case UiStockIcon::Network:
        pixmap = QStyle::SP_DriveNetIcon;
        break;
    }
    return pixmap;
}
} // namespace

QVariant KeepForApplication(const char* name, const std::function<QVariant()>& make)
{
    QCoreApplication* application = QCoreApplication::instance();
    // Without an application there is nowhere to keep the value, so make runs on every call.
    if (application == nullptr)
        return make();
    QVariant value = application->property(name);
    // An invalid variant counts as not made yet, so a make that returns an invalid value is called
    // again next time.
    if (!value.isValid())
    {
        value = make();
        application->setProperty(name, value);
    }
    return value;
}

// The style reads its image files again for every icon it is asked for, and every dialog asks.
QIcon GetStockIcon(UiStockIcon image)
{
    // Each enum value gets its own property name, so the images are kept apart.
    const QByteArray name = "vhStockIcon" + QByteArray::number(static_cast<int>(image));
    return KeepForApplication(name.constData(),
                              [image] {
                                  return QVariant::fromValue(
                                      QApplication::style()->standardIcon(ToStandardPixmap(image)));
                              })
        .value<QIcon>();
}

QIcon GetResourceIcon(int iconId)
{
    const UiIconResource* icon = FindUiIcon(iconId);
    return icon ? GetStockIcon(icon->image) : QIcon();
}

QColor ToQColor(COLORREF colour)
{
    // Only red, green and blue are carried over, so the QColor is fully opaque.
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF ToColorRef(const QColor& colour)
{
    return RGB(colour.red(), colour.green(), colour.blue());
}

QString StripMnemonic(const char* caption)
{
    // "&File" gives "File", "A&&B" gives "A&B", and a trailing lone '&' is dropped. After an '&',
    // the index skips the next character, which is added only if it is not a second '&'.
    QString text = QString::fromUtf8(caption ? caption : "");
    QString result;
    for (int i = 0; i < text.size(); ++i)
    {
        if (text[i] == u'&')
        {
            if (i + 1 < text.size() && text[i + 1] == u'&')
                result += u'&';
            ++i;
            if (i < text.size() && text[i] != u'&')
                result += text[i];
            continue;
        }
        result += text[i];
    }
    return result;
}

QChar GetMnemonic(const char* caption)
{
    QString text = QString::fromUtf8(caption ? caption : "");
    // Each "&&" pair is skipped as a whole. For example, "Save && &Quit" gives 'Q', while a
    // caption ending in a lone '&' gives a null QChar.
    for (int i = 0; i + 1 < text.size(); ++i)
    {
        if (text[i] != u'&')
            continue;
        if (text[i + 1] != u'&')
            return text[i + 1].toUpper();
        ++i;
    }
    return QChar();
}
