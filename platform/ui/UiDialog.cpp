/*
 * Runs a dialog built from a resource template. DoModal creates the window and calls OnInitDialog,
 * then either runs a Qt modal loop or hands control to a test driver. It destroys the window once
 * EndDialog has set the result. Handlers are stored in maps by control id and dispatched only
 * while the window exists and the dialog has not ended. Item accessors find the widget for an id
 * and do nothing for an unknown id, while GetListView, GetComboBox and AttachStatic abort the
 * process.
 */
#include "platform/ui/UiDialog.h"

#include "platform/ui/UiComboBox.h"
#include "platform/ui/UiDataExchange.h"
#include "platform/ui/UiDialogWindow.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiQt.h"
#include "platform/ui/UiResourceTables.h"
#include "platform/ui/UiStatic.h"
#include "platform/ui/UiStaticLabel.h"
#include "platform/ui/UiTestDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>

namespace
{
// Control access on a control that does not exist is a mistake in the program.
[[noreturn]] void MissingControl(const char* kind, int id, int dialogId)
{
    std::fprintf(stderr, "Dialog %d has no %s control %d\n", dialogId, kind, id);
    std::abort();
}
} // namespace

CUiDialog::CUiDialog(int templateId, CUiDialog* parent)
    : m_template(FindUiDialogTemplate(templateId)), m_parent(parent)
{
}

CUiDialog::CUiDialog(const UiDialogTemplate& dialogTemplate, CUiDialog* parent)
    : m_template(&dialogTemplate), m_parent(parent)
{
}

CUiDialog::~CUiDialog() = default;

int CUiDialog::GetTemplateId() const
{
    return m_template ? m_template->id : 0;
}

int CUiDialog::DoModal()
{
    // Returns -1 when there is no template or this object is already running. Otherwise the result
    // stays IDCANCEL unless EndDialog sets another one.
    if (!m_template || m_window)
        return -1;
    // Without a parent window, the active modal widget becomes the parent, so nested dialogs stack
    // above it.
    QWidget* parentWidget = m_parent && m_parent->m_window ? m_parent->m_window.get()
                                                           : QApplication::activeModalWidget();
    m_window = std::make_unique<CUiDialogWindow>(*this, *m_template, parentWidget);
    m_ended = FALSE;
    m_result = IDCANCEL;
    // OnInitDialog returns FALSE when it has set the focus itself. It may also end the dialog, in
    // which case the loop below is skipped.
    if (OnInitDialog())
        m_window->FocusFirstControl();
    if (!m_ended)
        RunWindow();
    // Releasing the window and clearing pending posts lets the same object run DoModal again.
    m_window.reset();
    m_posted.clear();
    return m_result;
}

void CUiDialog::RunWindow()
{
    // Under a test driver, the window is shown without a modal loop and the driver operates it
    // synchronously. EndDialog then only sets the flags.
    if (CUiTestDriver* driver = CUiTestDriver::GetCurrent())
    {
        m_window->show();
        RunPostedCommands();
        if (!m_ended)
            driver->Drive(*this);
        m_window->hide();
        return;
    }
    // The queued call makes posted commands run after exec has entered its loop, not before the
    // window is up.
    QMetaObject::invokeMethod(
        m_window.get(), [this] { RunPostedCommands(); }, Qt::QueuedConnection);
    m_window->exec();
}

void CUiDialog::EndDialog(int result)
{
    m_result = result;
    m_ended = TRUE;
    // done ends exec; under the test driver there is no exec loop to end.
    if (m_window && !CUiTestDriver::GetCurrent())
        m_window->done(result);
}

BOOL CUiDialog::UpdateData(BOOL saveAndValidate)
{
    if (!m_window)
        return FALSE;
    CUiDataExchange dx(*this, saveAndValidate);
    DoDataExchange(dx);
    return dx.HasFailed() ? FALSE : TRUE;
}

void CUiDialog::OnCommand(int id, Handler handler)
{
    m_commands[id] = std::move(handler);
}

void CUiDialog::OnEditChange(int id, Handler handler)
{
    m_editChanges[id] = std::move(handler);
}

void CUiDialog::OnSelectionConfirmed(int id, Handler handler)
{
    m_confirmations[id] = std::move(handler);
}

void CUiDialog::OnRowChanged(int id, Handler handler)
{
    m_rowChanges[id] = std::move(handler);
}

void CUiDialog::PostCommand(int id)
{
    m_posted.push_back(id);
    if (m_window && !CUiTestDriver::GetCurrent())
        QMetaObject::invokeMethod(
            m_window.get(), [this] { RunPostedCommands(); }, Qt::QueuedConnection);
}

void CUiDialog::RunPostedCommands()
{
    // The loop stops as soon as a command ends the dialog. Posts still queued are discarded by
    // DoModal.
    while (!m_posted.empty() && m_window && !m_ended)
    {
        int id = m_posted.front();
        m_posted.pop_front();
        DispatchCommand(id);
    }
}

void CUiDialog::Dispatch(const std::map<int, Handler>& handlers, int id)
{
    if (!m_window || m_ended)
        return;
    auto found = handlers.find(id);
    if (found != handlers.end() && found->second)
        found->second();
}

void CUiDialog::DispatchCommand(int id)
{
    if (!m_window || m_ended)
        return;
    // A registered IDOK or IDCANCEL handler replaces the default OnOK or OnCancel.
    if (m_commands.count(id))
        Dispatch(m_commands, id);
    else if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CUiDialog::DispatchEditChange(int id)
{
    Dispatch(m_editChanges, id);
}

void CUiDialog::DispatchSelectionConfirmed(int id)
{
    Dispatch(m_confirmations, id);
}

void CUiDialog::DispatchRowChanged(int id)
{
    Dispatch(m_rowChanges, id);
}

BOOL CUiDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CUiDialog::OnOK()
{
    // Refused data keeps the dialog open; the failing field already has the focus.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CUiDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CUiDialog::DoDataExchange(CUiDataExchange&) {}

void CUiDialog::SetItemText(int id, const char* text)
{
    QWidget* widget = m_window ? m_window->FindControl(id) : nullptr;
    QString value = QString::fromUtf8(text ? text : "");
    // Static labels take the raw text. For buttons, the shortcut Qt derives from an '&' in the new
    // text is cleared, so texts set by the program carry no mnemonic key.
    if (auto* label = qobject_cast<CUiStaticLabel*>(widget))
        label->SetRawText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(value);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        combo->setEditText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
    {
        button->setText(value);
        button->setShortcut(QKeySequence());
    }
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(StripMnemonic(text));
}

std::string CUiDialog::GetItemText(int id) const
{
    QWidget* widget = m_window ? m_window->FindControl(id) : nullptr;
    if (auto* label = qobject_cast<CUiStaticLabel*>(widget))
        return label->GetRawText();
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return group->title().toStdString();
    return "";
}

void CUiDialog::SetItemInt(int id, LONG value, BOOL isSigned)
{
    // The unsigned form reinterprets the bits, so -1 is shown as 4294967295.
    std::string text = isSigned ? std::to_string(value) : std::to_string(static_cast<DWORD>(value));
    SetItemText(id, text.c_str());
}

void CUiDialog::CheckItem(int id, int state)
{
    QWidget* widget = m_window ? m_window->FindControl(id) : nullptr;
    if (qobject_cast<QRadioButton*>(widget))
        m_window->SetRadioChecked(id, state == BST_CHECKED);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setChecked(state == BST_CHECKED);
}

int CUiDialog::IsItemChecked(int id) const
{
    auto* button = qobject_cast<QAbstractButton*>(m_window ? m_window->FindControl(id) : nullptr);
    // Non-checkable buttons and unknown ids both read as unchecked.
    return button && button->isCheckable() && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CUiDialog::CheckRadioButton(int firstId, int lastId, int id)
{
    if (!m_window)
        return;
    // Every radio button in the template whose id lies between firstId and lastId is set, and only
    // the one equal to id is checked. If id is outside the range, all of them are cleared.
    for (const UiControlTemplate& control : m_template->controls)
    {
        if (control.kind == UiControlKind::RadioButton && control.id >= firstId &&
            control.id <= lastId)
            m_window->SetRadioChecked(control.id, control.id == id);
    }
}

int CUiDialog::GetCheckedRadioButton(int firstId, int lastId) const
{
    for (const UiControlTemplate& control : m_template->controls)
    {
        if (control.kind == UiControlKind::RadioButton && control.id >= firstId &&
            control.id <= lastId && IsItemChecked(control.id))
            return control.id;
    }
    // Returns 0 when no radio button in the range is checked.
    return 0;
}

void CUiDialog::EnableItem(int id, BOOL enable)
{
    if (QWidget* widget = m_window ? m_window->FindControl(id) : nullptr)
        widget->setEnabled(enable != FALSE);
}

BOOL CUiDialog::IsItemEnabled(int id) const
{
    QWidget* widget = m_window ? m_window->FindControl(id) : nullptr;
    return widget && widget->isEnabled() ? TRUE : FALSE;
}

void CUiDialog::ShowItem(int id, BOOL show)
{
    if (QWidget* widget = m_window ? m_window->FindControl(id) : nullptr)
        widget->setVisible(show != FALSE);
}

BOOL CUiDialog::IsItemVisible(int id) const
{
    QWidget* widget = m_window ? m_window->FindControl(id) : nullptr;
    // isHidden reports the item's own flag, so an item counts as visible even while its dialog
    // window is hidden.
    return widget && !widget->isHidden() ? TRUE : FALSE;
}

void CUiDialog::SetItemFocus(int id)
{
    if (QWidget* widget = m_window ? m_window->FindControl(id) : nullptr)
        m_window->FocusControl(widget);
}

int CUiDialog::GetFocusItemId() const
{
    return m_window ? m_window->GetControlId(m_window->focusWidget()) : 0;
}

CUiListView& CUiDialog::GetListView(int id)
{
    CUiListView* list = m_window ? m_window->FindListView(id) : nullptr;
    // A missing control ends the process, so the reference returned below always refers to a real
    // control.
    if (!list)
        MissingControl("list view", id, GetTemplateId());
    return *list;
}

CUiComboBox& CUiDialog::GetComboBox(int id)
{
    CUiComboBox* combo = m_window ? m_window->FindComboBox(id) : nullptr;
    if (!combo)
        MissingControl("combo box", id, GetTemplateId());
    return *combo;
}

void CUiDialog::AttachStatic(int id, CUiStatic& control)
{
    CUiStaticLabel* label = m_window ? m_window->FindStatic(id) : nullptr;
    if (!label)
        MissingControl("static", id, GetTemplateId());
    control.Attach(id, *label);
}

void CUiDialog::SetIcon(int iconId)
{
    if (m_window)
        m_window->setWindowIcon(GetResourceIcon(iconId));
}

void CUiDialog::Invalidate()
{
    if (m_window)
        m_window->update();
}
