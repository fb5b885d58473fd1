#pragma once
// The window of a running dialog: builds the controls of the template, routes their events to
// the dialog's handlers and does the dialog keyboard: Enter presses the default button, Escape
// and the close box cancel, Alt+letter (or the letter on a button) acts on the control with that
// mnemonic.

#include "platform/ui/UiTemplate.h"

#include <QDialog>
#include <map>
#include <memory>
#include <vector>

class CUiComboBox;
class CUiDialog;
class CUiListView;
class CUiStaticLabel;
class QButtonGroup;

class CUiDialogWindow : public QDialog
{
public:
    struct Control
    {
        const UiControlTemplate* source;
        QWidget* widget;
        QButtonGroup* group;
    };

    CUiDialogWindow(CUiDialog& owner, const UiDialogTemplate& dialogTemplate, QWidget* parent);
    ~CUiDialogWindow() override;

    const UiDialogTemplate& GetTemplate() const { return m_template; }
    // The controls in template order.
    const std::vector<Control>& GetControls() const { return m_controls; }
    // The first control with this id, or null.
    QWidget* FindControl(int id) const;
    const UiControlTemplate* FindControlTemplate(int id) const;
    // The id of a control widget (or of the control that contains it), or 0.
    int GetControlId(const QWidget* widget) const;
    CUiListView* FindListView(int id) const;
    CUiComboBox* FindComboBox(int id) const;
    CUiStaticLabel* FindStatic(int id) const;
    std::vector<CUiStaticLabel*> GetStatics() const;
    // The ids of the radio buttons in the group of radio button id, in template order.
    std::vector<int> GetRadioGroup(int id) const;
    void SetRadioChecked(int id, bool checked);

    void PressEnter();
    void PressEscape();
    // Acts on the next control whose mnemonic is letter; false when none can act.
    bool PressMnemonic(QChar letter);
    void FocusFirstControl();
    void FocusControl(QWidget* widget);

    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    // Accessible names: an input control is named by the label before it on its row, else by
    // the heading of its section, else by the captioned control above it; captions that repeat
    // in a dialog get their row's label.
    void NameControls();
    const Control* FindRowLabel(const Control& control) const;
    const Control* FindHeading(const Control& control) const;
    QWidget* CreateControl(const UiControlTemplate& source);
    // A text that continues the text before it on its row ("For help, " "click here.") starts
    // where that text ends in this font, so that no gap opens between them.
    void FollowLeadIn(const UiControlTemplate& source, QWidget* widget) const;
    void Connect(const UiControlTemplate& source, QWidget* widget);
    bool IsTabStop(const Control& control) const;
    bool IsOwnKeyEvent(QObject* watched) const;

    CUiDialog& m_owner;
    const UiDialogTemplate& m_template;
    std::vector<Control> m_controls;
    std::map<int, std::unique_ptr<CUiListView>> m_lists;
    std::map<int, std::unique_ptr<CUiComboBox>> m_combos;
};
