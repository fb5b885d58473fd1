/*
 * Sets one palette for the whole application. The choices are the desktop default, the current
 * style's standard light palette, or a hand-built dark palette whose window, base, text,
 * highlight, link and bevel colours are all set explicitly.
 */
#include "platform/ui/UiColourScheme.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

namespace
{
QPalette MakeDarkPalette()
{
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor disabledText(128, 128, 128);
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    for (QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::ButtonText, QPalette::Text, QPalette::ToolTipText})
    {
        palette.setColor(role, text);
        // Each text role gets mid grey only in the Disabled group, so active and inactive text
        // stay light while disabled text is visibly dimmer.
        palette.setColor(QPalette::Disabled, role, disabledText);
    }
    palette.setColor(QPalette::BrightText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(90, 170, 255));
    palette.setColor(QPalette::LinkVisited, QColor(190, 150, 255));
    // The bevel shades step down from Light to Shadow, so raised and sunken frames still show
    // their edges against the dark window colour.
    palette.setColor(QPalette::Light, QColor(90, 90, 90));
    palette.setColor(QPalette::Midlight, QColor(70, 70, 70));
    palette.setColor(QPalette::Mid, QColor(40, 40, 40));
    palette.setColor(QPalette::Dark, QColor(25, 25, 25));
    palette.setColor(QPalette::Shadow, Qt::black);
    return palette;
}
} // namespace

void SetUiColourScheme(UiColourScheme scheme)
{
    switch (scheme)
    {
    case UiColourScheme::System:
        // A palette without colours of its own resolves to the desktop's.
        QApplication::setPalette(QPalette());
        break;
    case UiColourScheme::Light:
        QApplication::setPalette(QApplication::style()->standardPalette());
        break;
    case UiColourScheme::Dark:
        QApplication::setPalette(MakeDarkPalette());
        break;
    }
}
