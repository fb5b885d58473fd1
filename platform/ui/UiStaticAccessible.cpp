/*
 * Gives Qt's accessibility layer an interface for each CUiStaticLabel, built on demand by the
 * factory that InstallStaticAccessibleFactory registers. Role, linked state and the press action
 * all follow the label's IsLink at the time of each query, so turning a label into a link changes
 * what assistive technology reports without building a new interface.
 */
#include "platform/ui/UiStaticAccessible.h"

#include "platform/ui/UiStaticLabel.h"

namespace
{
QAccessibleInterface* MakeStaticAccessible(const QString& className, QObject* object)
{
    // Any other class yields null, which lets Qt fall back to its other factories and its own
    // interfaces.
    if (className != QLatin1String(CUiStaticLabel::staticMetaObject.className()))
        return nullptr;
    return new CUiStaticAccessible(static_cast<CUiStaticLabel*>(object));
}
} // namespace

CUiStaticAccessible::CUiStaticAccessible(CUiStaticLabel* label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

CUiStaticLabel* CUiStaticAccessible::Label() const
{
    return static_cast<CUiStaticLabel*>(widget());
}

QAccessible::Role CUiStaticAccessible::role() const
{
    return Label()->IsLink() ? QAccessible::Link : QAccessible::StaticText;
}

QAccessible::State CUiStaticAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = Label()->IsLink();
    return state;
}

QString CUiStaticAccessible::text(QAccessible::Text kind) const
{
    CUiStaticLabel* label = Label();
    switch (kind)
    {
    case QAccessible::Name:
        return label->accessibleName().isEmpty() ? label->text() : label->accessibleName();
    case QAccessible::Description:
        return label->toolTip();
    default:
        return QAccessibleWidget::text(kind);
    }
}

QStringList CUiStaticAccessible::actionNames() const
{
    return Label()->IsLink() ? QStringList{pressAction()} : QStringList{};
}

void CUiStaticAccessible::doAction(const QString& actionName)
{
    // Ignored unless the label is still a link and enabled, so a press on a disabled control does
    // nothing.
    if (actionName == pressAction() && Label()->IsLink() && Label()->isEnabled())
        Label()->Click();
}

void InstallStaticAccessibleFactory()
{
    static const bool installed = (QAccessible::installFactory(MakeStaticAccessible), true);
    (void)installed;
}
