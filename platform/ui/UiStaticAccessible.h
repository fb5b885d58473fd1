#pragma once
// What assistive technology sees of a dialog's static text: a link (with a press action) when
// the static is one, else static text; its name is the accessible name set, else its text.

#include <QAccessibleWidget>

class CUiStaticLabel;

class CUiStaticAccessible : public QAccessibleWidget
{
public:
    explicit CUiStaticAccessible(CUiStaticLabel* label);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

private:
    CUiStaticLabel* Label() const;
};

// Registers the interface for the framework's statics with Qt (once).
void InstallStaticAccessibleFactory();
