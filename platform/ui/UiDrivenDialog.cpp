/*
 * Carries out a test driver's actions on a running dialog and reads its controls' state, reaching
 * widgets through the dialog's CUiDialogWindow by control id. Actions first pass Reach, which
 * reports a test failure when the control is missing, hidden or disabled. They then move the
 * focus, act on the widget or send it synthetic key or mouse events, and end with AfterAction so
 * the commands the dialog posted run at once. Reads go through Find, or straight to the dialog,
 * list and combo wrappers, and give empty or zero when the window or control is absent. One
 * file-wide pointer remembers which control the pointer last entered.
 */
#include "platform/ui/UiDrivenDialog.h"

#include "platform/ui/UiComboBox.h"
#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDialogWindow.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiRender.h"
#include "platform/ui/UiStatic.h"
#include "platform/ui/UiStaticLabel.h"
#include "platform/ui/UiTestDriver.h"
#include "platform/ui/UiTestFailure.h"

#include <QAbstractButton>
#include <QAbstractItemDelegate>
#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>

namespace
{
// The control that last got an enter event from MovePointerOver. As a QPointer it turns null by
// itself if that widget is destroyed, so a later leave is never sent to a dead widget.
QPointer<QWidget> g_hovered;

// A key press followed by its release, delivered synchronously through sendEvent, so the handlers
// have run by the time this returns.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}
} // namespace

CUiDrivenDialog::CUiDrivenDialog(CUiDialog& dialog) : m_dialog(dialog) {}

int CUiDrivenDialog::GetTemplateId() const
{
    return m_dialog.GetTemplateId();
}

std::string CUiDrivenDialog::GetCaption() const
{
    // An empty caption rather than a dereference when the dialog has no window.
    return m_dialog.GetWindow() ? Window().windowTitle().toStdString() : "";
}

BOOL CUiDrivenDialog::IsEnded() const
{
    return m_dialog.IsEnded();
}

CUiDialogWindow& CUiDrivenDialog::Window() const
{
    return *m_dialog.GetWindow();
}

QWidget* CUiDrivenDialog::Find(int id) const
{
    // Null both before the window exists and once the dialog has ended, so no action or read
    // reaches the controls of a finished run.
    return m_dialog.GetWindow() && !m_dialog.IsEnded() ? Window().FindControl(id) : nullptr;
}

// Checks run in the order missing, hidden, then disabled, and only the first that applies is
// reported. The failure text names the action and the dialog's template id, for example " (click
// in dialog 101)".
QWidget* CUiDrivenDialog::Reach(int id, const char* action) const
{
    QWidget* widget = Find(id);
    std::string where =
        " (" + std::string(action) + " in dialog " + std::to_string(GetTemplateId()) + ")";
    if (!widget)
        ReportUiTestFailure("No control " + std::to_string(id) + where);
    else if (widget->isHidden())
        ReportUiTestFailure("Control " + std::to_string(id) + " is hidden" + where);
    else if (!widget->isEnabled())
        ReportUiTestFailure("Control " + std::to_string(id) + " is disabled" + where);
    else
        return widget;
    return nullptr;
}

void CUiDrivenDialog::AfterAction()
{
    // Posted commands run only while the dialog is still running; an action that ended it leaves
    // them unrun.
    if (!m_dialog.IsEnded())
        m_dialog.RunPostedCommands();
}

void CUiDrivenDialog::Click(int id)
{
    // A button gets the focus before the click, as it would under the mouse, so handlers that read
    // the focus see it there. A static label has its own Click. Any other reachable widget is
    // reported, while an unreachable one was already reported by Reach.
    QWidget* widget = Reach(id, "click");
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
    {
        Window().FocusControl(button);
        button->click();
    }
    else if (auto* label = qobject_cast<CUiStaticLabel*>(widget))
        label->Click();
    else if (widget)
        ReportUiTestFailure("Control " + std::to_string(id) + " cannot be clicked");
    AfterAction();
}

void CUiDrivenDialog::SetText(int id, const char* text)
{
    QWidget* widget = Reach(id, "type");
    auto* combo = qobject_cast<QComboBox*>(widget);
    // An editable combo box is typed into through its line edit; a read-only edit or a widget with
    // no edit counts as taking no typing.
    auto* edit = combo ? combo->lineEdit() : qobject_cast<QLineEdit*>(widget);
    if (!edit || edit->isReadOnly())
    {
        if (widget)
            ReportUiTestFailure("Control " + std::to_string(id) + " takes no typing");
        return;
    }
    Window().FocusControl(widget);
    // setText replaces the whole text in one step rather than sending one key per character.
    edit->setText(QString::fromUtf8(text));
    AfterAction();
}

void CUiDrivenDialog::ChooseComboItem(int id, int index)
{
    auto* combo = qobject_cast<QComboBox*>(Reach(id, "choose"));
    // Covers a control that is not a combo box as well as an index outside 0..count-1.
    if (!combo || index < 0 || index >= combo->count())
    {
        ReportUiTestFailure("No choice " + std::to_string(index) + " in combo box " +
                            std::to_string(id));
        return;
    }
    Window().FocusControl(combo);
    combo->setCurrentIndex(index);
    // activated is emitted by hand because setCurrentIndex alone emits only currentIndexChanged,
    // and handlers that answer a user's choice listen to activated.
    emit combo->activated(index);
    AfterAction();
}

void CUiDrivenDialog::ChooseComboItem(int id, const char* text)
{
    // Find, not Reach: a missing combo gives -1, and the index overload then reports the
    // unreachable control itself.
    auto* combo = qobject_cast<QComboBox*>(Find(id));
    int index = combo ? combo->findText(QString::fromUtf8(text), Qt::MatchExactly) : -1;
    if (combo && index < 0)
    {
        ReportUiTestFailure("No choice \"" + std::string(text) + "\" in combo box " +
                            std::to_string(id));
        return;
    }
    ChooseComboItem(id, index);
}

void CUiDrivenDialog::SelectRows(int id, const std::vector<int>& rows)
{
    auto* table = qobject_cast<QTableWidget*>(Reach(id, "select rows"));
    if (!table)
        return;
    // Every row is checked before anything changes, so a bad row leaves the selection as it was.
    for (int row : rows)
    {
        if (row < 0 || row >= table->rowCount())
        {
            ReportUiTestFailure("No row " + std::to_string(row) + " in list " + std::to_string(id));
            return;
        }
    }
    CUiListView* list = Window().FindListView(id);
    // List reports are held while the focus and the selection change in several steps.
    // ResumeReports then sends the row changes in one pass.
    list->SuspendReports();
    Window().FocusControl(table);
    QItemSelection selection;
    for (int row : rows)
        selection.select(table->model()->index(row, 0), table->model()->index(row, 0));
    if (!rows.empty())
        table->selectionModel()->setCurrentIndex(table->model()->index(rows.front(), 0),
                                                 QItemSelectionModel::NoUpdate);
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    list->ResumeReports();
    AfterAction();
}

void CUiDrivenDialog::ToggleRowCheck(int id, int row)
{
    auto* table = qobject_cast<QTableWidget*>(Reach(id, "toggle a row check box"));
    QTableWidgetItem* item = table ? table->item(row, 0) : nullptr;
    // Fails both for a row with no first-cell item, which covers an out-of-range row, and for a
    // list without check boxes.
    if (!item || !(item->flags() & Qt::ItemIsUserCheckable))
    {
        ReportUiTestFailure("Row " + std::to_string(row) + " of list " + std::to_string(id) +
                            " has no check box");
        return;
    }
    // Changing the check state fires the table's itemChanged signal, which is the path the list
    // view's row-change report takes.
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    AfterAction();
}

void CUiDrivenDialog::PressEnter()
{
    // The key goes to the widget with the focus, or to the dialog itself when nothing has focus,
    // as real keyboard input would.
    SendKey(Window().focusWidget() ? Window().focusWidget() : &Window(), Qt::Key_Return,
            Qt::NoModifier, QStringLiteral("\r"));
    AfterAction();
}

void CUiDrivenDialog::PressKey(int virtualKey)
{
    // The only keys a test can press by virtual-key code, each with the text a real press carries.
    // Any other code is reported and sends nothing.
    static const struct
    {
        int virtualKey;
        Qt::Key key;
        const char* text;
    } keys[] = {{VK_TAB, Qt::Key_Tab, "\t"},
                {VK_RETURN, Qt::Key_Return, "\r"},
                {VK_SPACE, Qt::Key_Space, " "},
                {VK_F1, Qt::Key_F1, ""}};
    for (const auto& entry : keys)
    {
        if (entry.virtualKey != virtualKey)
            continue;
        SendKey(Window().focusWidget() ? Window().focusWidget() : &Window(), entry.key,
                Qt::NoModifier, QString::fromLatin1(entry.text));
        AfterAction();
        return;
    }
    ReportUiTestFailure("No key " + std::to_string(virtualKey) + " for a test to press");
}

void CUiDrivenDialog::ClickRowCell(int id, int row, int column)
{
    auto* table = qobject_cast<QTableWidget*>(Reach(id, "click a cell"));
    if (!table)
        return;
    if (row < 0 || row >= table->rowCount() || column < 0 || column >= table->columnCount())
    {
        ReportUiTestFailure("No cell " + std::to_string(row) + "," + std::to_string(column) +
                            " in list " + std::to_string(id));
        return;
    }
    Window().FocusControl(table);
    // The centre of the cell in the viewport's coordinates. A table view takes its mouse input on
    // the viewport, so the events go there and not to the table.
    QPointF centre = table->visualRect(table->model()->index(row, column)).center();
    QPointF global = table->viewport()->mapToGlobal(centre);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
    {
        // The press carries the left button in the buttons held and the release carries none, as
        // the pair from a real click does.
        QMouseEvent event(type, centre, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    }
    AfterAction();
}

void CUiDrivenDialog::PressEscape()
{
    SendKey(Window().focusWidget() ? Window().focusWidget() : &Window(), Qt::Key_Escape,
            Qt::NoModifier, QStringLiteral("\x1b"));
    AfterAction();
}

void CUiDrivenDialog::PressMnemonic(char letter)
{
    QChar upper = QChar(letter).toUpper();
    // Qt's letter key codes are the upper-case letters, so 'o' and 'O' both send the same key; the
    // event's text keeps the letter as it was given.
    SendKey(Window().focusWidget() ? Window().focusWidget() : &Window(), upper.unicode(),
            Qt::AltModifier, QString(QChar(letter)));
    AfterAction();
}

void CUiDrivenDialog::Close()
{
    // A close event as the title bar's close box sends it; what it does is left to the window's
    // own close handling.
    QCloseEvent close;
    QApplication::sendEvent(&Window(), &close);
    AfterAction();
}

void CUiDrivenDialog::RunPostedCommands()
{
    m_dialog.RunPostedCommands();
}

void CUiDrivenDialog::MovePointerOver(int id)
{
    QWidget* widget = Reach(id, "point at");
    if (!widget)
        return;
    // Moving onto a different control first sends a leave to the old one, so no two controls think
    // they are hovered.
    if (g_hovered && g_hovered != widget)
        MovePointerAway();
    QPoint local = widget->rect().center();
    QPoint global = widget->mapToGlobal(local);
    // The driver's pointer position is set before the events are sent, so code that asks where the
    // pointer is during them gets the control's centre.
    if (CUiTestDriver* driver = CUiTestDriver::GetCurrent())
        driver->SetPointer(global.x(), global.y());
    // The enter event is sent only on the first move onto a control; a repeat over the same
    // control sends the move alone.
    if (g_hovered != widget)
    {
        QEnterEvent enter(local, local, global);
        QApplication::sendEvent(widget, &enter);
        g_hovered = widget;
    }
    QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
    AfterAction();
}

void CUiDrivenDialog::MovePointerAway()
{
    if (CUiTestDriver* driver = CUiTestDriver::GetCurrent())
        driver->SetPointer(-10000, -10000);
    if (g_hovered)
    {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(g_hovered, &leave);
        g_hovered = nullptr;
    }
    AfterAction();
}

void CUiDrivenDialog::RunTimers()
{
    // Only static labels bound to a CUiStatic have timers to fire; unbound labels are skipped.
    for (CUiStaticLabel* label : Window().GetStatics())
    {
        if (label->GetBound())
            label->GetBound()->FireTimers();
    }
    AfterAction();
}

void CUiDrivenDialog::End(int result)
{
    m_dialog.EndDialog(result);
}

std::string CUiDrivenDialog::GetText(int id) const
{
    return m_dialog.GetItemText(id);
}

int CUiDrivenDialog::IsChecked(int id) const
{
    return m_dialog.IsItemChecked(id);
}

BOOL CUiDrivenDialog::IsEnabled(int id) const
{
    return m_dialog.IsItemEnabled(id);
}

BOOL CUiDrivenDialog::IsVisible(int id) const
{
    return m_dialog.IsItemVisible(id);
}

int CUiDrivenDialog::GetFocusId() const
{
    return m_dialog.GetFocusItemId();
}

namespace
{
CUiListView* ListOf(const CUiDialog& dialog, int id)
{
    // The list wrapper for id from the dialog's window, or null when there is no window or no list
    // with that id. The reads below turn null into 0, empty or FALSE.
    return dialog.GetWindow() ? dialog.GetWindow()->FindListView(id) : nullptr;
}

CUiComboBox* ComboOf(const CUiDialog& dialog, int id)
{
    return dialog.GetWindow() ? dialog.GetWindow()->FindComboBox(id) : nullptr;
}
} // namespace

int CUiDrivenDialog::GetRowCount(int id) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetItemCount() : 0;
}

std::string CUiDrivenDialog::GetRowText(int id, int row, int column) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetItemText(row, column) : "";
}

BOOL CUiDrivenDialog::IsRowChecked(int id, int row) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetCheck(row) : FALSE;
}

std::vector<int> CUiDrivenDialog::GetSelectedRows(int id) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetSelectedRows() : std::vector<int>();
}

int CUiDrivenDialog::GetColumnCount(int id) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetColumnCount() : 0;
}

std::string CUiDrivenDialog::GetColumnHeading(int id, int column) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetColumnHeading(column) : "";
}

int CUiDrivenDialog::GetColumnWidth(int id, int column) const
{
    CUiListView* list = ListOf(m_dialog, id);
    return list ? list->GetColumnWidth(column) : 0;
}

int CUiDrivenDialog::GetComboCount(int id) const
{
    CUiComboBox* combo = ComboOf(m_dialog, id);
    return combo ? combo->GetCount() : 0;
}

std::string CUiDrivenDialog::GetComboText(int id, int index) const
{
    CUiComboBox* combo = ComboOf(m_dialog, id);
    return combo ? combo->GetLBText(index) : "";
}

int CUiDrivenDialog::GetComboSelection(int id) const
{
    CUiComboBox* combo = ComboOf(m_dialog, id);
    // CB_ERR, the same answer a combo box gives when nothing is selected, when there is no such
    // combo box.
    return combo ? combo->GetCurSel() : CB_ERR;
}

namespace
{
CUiStatic* BoundStatic(const CUiDialog& dialog, int id)
{
    CUiStaticLabel* label = dialog.GetWindow() ? dialog.GetWindow()->FindStatic(id) : nullptr;
    return label ? label->GetBound() : nullptr;
}
} // namespace

COLORREF CUiDrivenDialog::GetTextColor(int id) const
{
    // Black (0) when there is no window or no static label with this id.
    CUiStaticLabel* label = m_dialog.GetWindow() ? Window().FindStatic(id) : nullptr;
    if (!label)
        return 0;
    QColor colour = label->palette().color(QPalette::WindowText);
    // The label's palette colour for its text, packed as a COLORREF.
    return RGB(colour.red(), colour.green(), colour.blue());
}

BOOL CUiDrivenDialog::IsUnderlined(int id) const
{
    QWidget* widget = Find(id);
    // The font's underline flag only; a control that cannot be found reads as not underlined.
    return widget && widget->font().underline() ? TRUE : FALSE;
}

std::string CUiDrivenDialog::GetToolTip(int id) const
{
    QWidget* widget = Find(id);
    return widget ? widget->toolTip().toStdString() : "";
}

BOOL CUiDrivenDialog::HasLinkCursor(int id) const
{
    CUiStatic* bound = BoundStatic(m_dialog, id);
    return bound ? bound->HasLinkCursor() : FALSE;
}

UiRect CUiDrivenDialog::GetRect(int id) const
{
    QWidget* widget = Find(id);
    if (!widget)
        return {};
    QRect geometry = widget->geometry();
    // Geometry is the control's box relative to its parent widget.
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

UiRect CUiDrivenDialog::GetClientRect() const
{
    return m_dialog.GetWindow() ? UiRect{0, 0, Window().width(), Window().height()} : UiRect{};
}

int CUiDrivenDialog::GetCellContentWidth(int id, int row, int column) const
{
    auto* table = qobject_cast<QTableWidget*>(Find(id));
    if (!table)
        return 0;
    QStyleOptionViewItem option;
    // The same delegate size hint the list view uses when it fits a column, so a test can check
    // that a column's width fits its widest cell.
    option.initFrom(table->viewport());
    option.font = table->font();
    return table->itemDelegate()->sizeHint(option, table->model()->index(row, column)).width();
}

UiRect CUiDrivenDialog::GetCellRect(int id, int row, int column) const
{
    auto* table = qobject_cast<QTableWidget*>(Find(id));
    if (!table)
        return {};
    QRect cell = table->visualRect(table->model()->index(row, column));
    // An invalid rect, as visualRect gives for an index outside the table, yields an empty rect.
    if (!cell.isValid())
        return {};
    // From the viewport's coordinates into the dialog window's, so header height and scroll offset
    // are counted in.
    QPoint topLeft = table->viewport()->mapTo(&Window(), cell.topLeft());
    return {topLeft.x(), topLeft.y(), cell.width(), cell.height()};
}

std::vector<SUiAccessibleControl> CUiDrivenDialog::GetAccessibleControls() const
{
    std::vector<SUiAccessibleControl> found;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&Window());
    std::vector<QAccessibleInterface*> pending;
    // Only the root's direct children are gathered; matching them against the control list keeps
    // template order and leaves out accessible objects that are no control of the dialog.
    for (int child = 0; root && child < root->childCount(); ++child)
        pending.push_back(root->child(child));
    // Only the dialog's own controls: their inner parts (cells, headers) belong to them.
    for (const CUiDialogWindow::Control& control : Window().GetControls())
    {
        for (QAccessibleInterface* item : pending)
        {
            if (!item || item->object() != control.widget)
                continue;
            found.push_back({control.source->id, item->text(QAccessible::Name).toStdString(),
                             item->role() == QAccessible::Link, item->state().focusable != 0});
        }
    }
    return found;
}

std::vector<SUiControlBox> CUiDrivenDialog::GetControlBoxes() const
{
    std::vector<SUiControlBox> boxes;
    for (const CUiDialogWindow::Control& control : Window().GetControls())
    {
        QWidget* widget = control.widget;
        // Hidden controls get no box.
        if (widget->isHidden())
            continue;
        SUiControlBox box;
        box.id = control.source->id;
        QRect geometry = widget->geometry();
        box.rect = {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
        // Controls other than static labels keep their whole box as the text box.
        box.textRect = box.rect;
        box.isFrame = control.source->kind == UiControlKind::GroupBox;
        if (auto* label = qobject_cast<CUiStaticLabel*>(widget))
        {
            box.text = label->text().toStdString();
            box.isText = true;
            box.isLink = label->IsLink();
            // Blanks at the end take no visible room.
            QString shown = label->text();
            while (shown.endsWith(u' '))
                shown.chop(1);
            QFontMetrics metrics = label->fontMetrics();
            // A wrapping label spans its full width at the height it needs for that width. A
            // single-line label takes the width of its trimmed text and one line's height.
            QSize text = label->wordWrap()
                             ? QSize(geometry.width(), label->heightForWidth(geometry.width()))
                             : QSize(metrics.horizontalAdvance(shown), metrics.height());
            // The text box is placed inside the label by its alignment. Example: a 100x20 label at
            // (10,5) with 40x14 text aligned right and centred vertically gives an inside offset
            // of (60,3), so textRect is (70,8,40,14).
            QRect inside = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), text,
                                               QRect(QPoint(0, 0), geometry.size()));
            box.textRect = {geometry.x() + inside.x(), geometry.y() + inside.y(), text.width(),
                            text.height()};
        }
        boxes.push_back(box);
    }
    return boxes;
}

BOOL CUiDrivenDialog::Render(const char* pngPath) const
{
    // Any value from RenderDialogToPng that counts as true becomes TRUE.
    return RenderDialogToPng(m_dialog, pngPath) ? TRUE : FALSE;
}
