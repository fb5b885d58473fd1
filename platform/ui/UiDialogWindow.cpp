/*
 * Builds a Qt dialog from a dialog template and routes its widgets' signals and the dialog keys to
 * the owning CUiDialog's Dispatch methods. m_controls keeps each template entry, its widget and
 * its radio group in template order, and lead-in placement, naming, lookups by id and mnemonic
 * search all depend on that order. After creation, controls without a caption of their own get
 * accessible names from a label to their left or from a heading above them. Combo boxes and list
 * views get wrapper objects keyed by id. The destructor detaches bound statics and silences all
 * signals before it deletes the widgets.
 */
#include "platform/ui/UiDialogWindow.h"

#include "platform/ui/UiComboBox.h"
#include "platform/ui/UiComboModel.h"
#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDialogUnits.h"
#include "platform/ui/UiListView.h"
#include "platform/ui/UiQt.h"
#include "platform/ui/UiStatic.h"
#include "platform/ui/UiStaticLabel.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace
{
using K = UiControlKind;
// The height of a closed combo box, in dialog units.
constexpr int kComboHeight = 12;

QRect ToPixels(const UiControlTemplate& source)
{
    UiRect pixels = DialogUnitsToPixels({source.x, source.y, source.cx, source.cy});
    return QRect(pixels.x, pixels.y, pixels.cx, pixels.cy);
}

QAbstractButton* MakeButton(const UiControlTemplate& source, QWidget* parent)
{
    QAbstractButton* button = nullptr;
    if (source.kind == K::CheckBox)
        button = new QCheckBox(parent);
    else if (source.kind == K::RadioButton)
        button = new QRadioButton(parent);
    else
    {
        auto* push = new QPushButton(parent);
        // With auto-default off, focusing a push button does not make it the default; Enter is
        // handled by PressEnter instead.
        push->setAutoDefault(false);
        push->setDefault(source.kind == K::DefaultButton);
        button = push;
    }
    button->setText(QString::fromUtf8(source.caption));
    // The dialog does the mnemonics itself, the same way for users and for tests.
    button->setShortcut(QKeySequence());
    return button;
}

QLineEdit* MakeEdit(const UiControlTemplate& source, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setText(QString::fromUtf8(source.caption));
    // A read-only edit takes the window colour as its base, so it does not look like a field that
    // can be typed in.
    if (source.style & ES_READONLY)
    {
        edit->setReadOnly(true);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
    }
    return edit;
}

QComboBox* MakeCombo(const UiControlTemplate& source, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setModel(new CUiComboModel(combo));
    // Masking with CBS_DROPDOWNLIST keeps only the type bits, so only the CBS_DROPDOWN type gets
    // an editable field. A CBS_DROPDOWNLIST combo stays select-only, and with NoInsert typed text
    // is never added as an item.
    combo->setEditable((source.style & CBS_DROPDOWNLIST) == CBS_DROPDOWN);
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->isEditable())
        combo->setCompleter(nullptr);
    combo->setMaxVisibleItems(10);
    return combo;
}

// An icon fills the square of its template rectangle; a theme that has the image only in a
// smaller size gets it scaled, so that all icons of a dialog have one size.
QWidget* MakeIcon(const UiControlTemplate& source, QRect& geometry, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // The icon takes the smaller side of the rectangle: for 32 x 20 pixels it gets 20, a 16-pixel
    // image is scaled to 20, and the geometry shrinks to 20 x 20.
    int side = std::min(geometry.width(), geometry.height());
    QPixmap pixmap = GetResourceIcon(source.iconId).pixmap(side, side);
    if (!pixmap.isNull() && pixmap.width() != side)
        pixmap = pixmap.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    geometry.setSize(QSize(side, side));
    return label;
}

// A text of one line is never wrapped; one that is a few pixels wider than its rectangle in this
// font gets the room (the gaps between controls leave it), so that no caption is cut.
QWidget* MakeStatic(const UiControlTemplate& source, QRect& geometry, QWidget* parent)
{
    auto* label = new CUiStaticLabel(source.caption, source.style, parent);
    // A rectangle lower than two font lines counts as one line; with a font height of 13, a height
    // of 20 is one line and 26 would be two.
    bool oneLine = geometry.height() < 2 * label->fontMetrics().height();
    label->setWordWrap(!oneLine);
    int textWidth = label->fontMetrics().horizontalAdvance(label->text().trimmed());
    // Only left-aligned text is widened, to the width of its trimmed text; other alignments keep
    // the template width.
    if (oneLine && (source.style & 0x3) == SS_LEFT && textWidth > geometry.width())
        geometry.setWidth(textWidth);
    return label;
}

QWidget* MakeLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

// The window size is fixed from the template's cx and cy. The controls are all created before any
// is named, because naming searches the whole control list for labels and headings.
CUiDialogWindow::CUiDialogWindow(CUiDialog& owner, const UiDialogTemplate& dialogTemplate,
                                 QWidget* parent)
    : QDialog(parent), m_owner(owner), m_template(dialogTemplate)
{
    setFont(GetDialogFont());
    setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    UiRect size = DialogUnitsToPixels({0, 0, dialogTemplate.cx, dialogTemplate.cy});
    setFixedSize(size.cx, size.cy);
    CreateControls();
    NameControls();
    // The filter is installed on the application, so key presses aimed at any child widget reach
    // eventFilter before the widget handles them.
    qApp->installEventFilter(this);
}

CUiDialogWindow::~CUiDialogWindow()
{
    qApp->removeEventFilter(this);
    // Each CUiStatic bound to a label is detached first, while its label still exists.
    for (CUiStaticLabel* label : GetStatics())
    {
        if (CUiStatic* bound = label->GetBound())
            bound->Detach();
    }
    // No control may report to the dialog while the window is taken apart.
    for (Control& control : m_controls)
    {
        control.widget->blockSignals(true);
        if (auto* table = qobject_cast<QTableWidget*>(control.widget))
        {
            // A table's selection model and item model emit their own signals, which blocking the
            // widget does not cover, so they are blocked as well.
            table->selectionModel()->blockSignals(true);
            table->model()->blockSignals(true);
        }
    }
    // The wrappers go before the widgets they wrap. The widgets are deleted here, before the
    // QDialog base destructor runs.
    m_lists.clear();
    m_combos.clear();
    for (Control& control : m_controls)
        delete control.widget;
    m_controls.clear();
}

// FollowLeadIn runs before the push, so m_controls.back() is still the previous control. A radio
// button joins the current group until a control with WS_GROUP resets it. A WS_GROUP radio button
// therefore starts a new group, and other kinds in between do not end one.
void CUiDialogWindow::CreateControls()
{
    QButtonGroup* group = nullptr;
    for (const UiControlTemplate& source : m_template.controls)
    {
        QWidget* widget = CreateControl(source);
        FollowLeadIn(source, widget);
        if (source.style & WS_GROUP)
            group = nullptr;
        QButtonGroup* buttonGroup = nullptr;
        if (source.kind == K::RadioButton)
        {
            if (!group)
                group = new QButtonGroup(this);
            group->addButton(static_cast<QAbstractButton*>(widget));
            buttonGroup = group;
        }
        if (source.style & WS_DISABLED)
            widget->setEnabled(false);
        // The stored source points into m_template's control list, which must outlive the window.
        m_controls.push_back({&source, widget, buttonGroup});
        Connect(source, widget);
    }
}

namespace
{
// Edits, combo boxes and list views carry no caption, so only they take their names from labels or
// headings.
bool HasOwnCaption(UiControlKind kind)
{
    return kind != K::Edit && kind != K::ComboBox && kind != K::ListView;
}

bool IsLabel(const UiControlTemplate& source)
{
    // A label is a static with a non-empty caption whose style lacks SS_NOPREFIX.
    return source.kind == K::Static && !(source.style & SS_NOPREFIX) && *source.caption;
}

// A caption as a name: without its mnemonic, blanks and closing colon.
QString ToName(const char* caption)
{
    // A closing colon is dropped together with the blanks around it: after the mnemonic is
    // stripped, "Port :" becomes "Port".
    QString name = StripMnemonic(caption).trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name.trimmed();
}

bool IsOneLineLeftText(const UiControlTemplate& source, const QWidget* widget)
{
    auto* label = qobject_cast<const QLabel*>(widget);
    return source.kind == K::Static && (source.style & 0x3) == SS_LEFT && label &&
           !label->wordWrap();
}
} // namespace

// A one-line left text that continues the previous one-line left text on the same row, 0 to 4
// dialog units after it in the template, is moved to start right after that text's rendered width
// plus a space. The two then read as one sentence in any font. For example, a text at x 10 that is
// 60 pixels wide, with a 3-pixel space, puts the next text at x 73; only x changes.
void CUiDialogWindow::FollowLeadIn(const UiControlTemplate& source, QWidget* widget) const
{
    // At most this many dialog units between a text and the one that continues it.
    constexpr int kMaxTemplateGap = 4;
    if (m_controls.empty())
        return;
    const Control& before = m_controls.back();
    const UiControlTemplate& leadIn = *before.source;
    int templateGap = source.x - (leadIn.x + leadIn.cx);
    // Two controls share a row when their vertical ranges overlap.
    bool sameRow = leadIn.y < source.y + source.cy && source.y < leadIn.y + leadIn.cy;
    if (!sameRow || templateGap < 0 || templateGap > kMaxTemplateGap ||
        !IsOneLineLeftText(leadIn, before.widget) || !IsOneLineLeftText(source, widget))
        return;
    auto* label = static_cast<QLabel*>(before.widget);
    QString text = label->text();
    QFontMetrics metrics = label->fontMetrics();
    int end = before.widget->x() + metrics.horizontalAdvance(text);
    if (!text.endsWith(u' '))
        end += metrics.horizontalAdvance(u' ');
    widget->move(end, widget->y());
}

// Returns the nearest label to the left on the same row: the one with the largest x whose vertical
// range overlaps the control. Links are never taken. For a combo box at y 20 with a dropped height
// of 60, the closed height of 12 is used, so a label at y 40 does not match because 40 is not
// below 32.
const CUiDialogWindow::Control* CUiDialogWindow::FindRowLabel(const Control& control) const
{
    const UiControlTemplate& source = *control.source;
    // A combo box's template height is its dropped list's.
    int height = source.kind == K::ComboBox ? kComboHeight : source.cy;
    const Control* label = nullptr;
    for (const Control& other : m_controls)
    {
        const UiControlTemplate& candidate = *other.source;
        bool sameRow = candidate.y < source.y + height && source.y < candidate.y + candidate.cy;
        if (IsLabel(candidate) && sameRow && candidate.x < source.x &&
            !qobject_cast<CUiStaticLabel*>(other.widget)->IsLink() &&
            (!label || candidate.x > label->source->x))
            label = &other;
    }
    return label;
}

// Only controls before this one are searched. The last label directly followed by a horizontal
// line wins; failing that, the last earlier non-static control with a caption is used, and
// otherwise the result is null.
const CUiDialogWindow::Control* CUiDialogWindow::FindHeading(const Control& control) const
{
    const Control* heading = nullptr;
    const Control* captioned = nullptr;
    for (const Control& other : m_controls)
    {
        if (&other == &control)
            break;
        size_t next = static_cast<size_t>(&other - m_controls.data()) + 1;
        if (IsLabel(*other.source) && m_controls[next].source->kind == K::HorizontalLine)
            heading = &other;
        if (*other.source->caption && other.source->kind != K::Static)
            captioned = &other;
    }
    return heading ? heading : captioned;
}

// The first pass names the controls that have no caption. The second pass makes names unique among
// captioned non-static controls: when two or more share a name, each one that has a row label gets
// the label appended. Two "Browse..." buttons beside "Source:" and "Target:" become "Browse
// Source" and "Browse Target". Buttons without a row label keep the shared name.
void CUiDialogWindow::NameControls()
{
    for (Control& control : m_controls)
    {
        if (HasOwnCaption(control.source->kind))
            continue;
        if (const Control* label = FindRowLabel(control))
        {
            control.widget->setAccessibleName(ToName(label->source->caption));
            // The relation assistive technology reads; the mnemonic stays the dialog's.
            static_cast<QLabel*>(label->widget)->setBuddy(control.widget);
        }
        else if (const Control* heading = FindHeading(control))
            control.widget->setAccessibleName(ToName(heading->source->caption));
    }
    std::map<QString, int> uses;
    for (const Control& control : m_controls)
    {
        if (HasOwnCaption(control.source->kind) && control.source->kind != K::Static)
            ++uses[ToName(control.source->caption)];
    }
    for (Control& control : m_controls)
    {
        if (!HasOwnCaption(control.source->kind) || control.source->kind == K::Static ||
            uses[ToName(control.source->caption)] < 2)
            continue;
        if (const Control* label = FindRowLabel(control))
        {
            QString caption = ToName(control.source->caption);
            // Trailing dots are cut, so "Browse..." becomes "Browse" before the label is added.
            while (caption.endsWith(u'.'))
                caption.chop(1);
            control.widget->setAccessibleName(caption + u' ' + ToName(label->source->caption));
        }
    }
}

// Statics and icons may adjust the pixel geometry before it is set. A horizontal line is always 2
// pixels high.
QWidget* CUiDialogWindow::CreateControl(const UiControlTemplate& source)
{
    QWidget* widget = nullptr;
    QRect geometry = ToPixels(source);
    switch (source.kind)
    {
    case K::Static:
        widget = MakeStatic(source, geometry, this);
        break;
    case K::HorizontalLine:
        widget = MakeLine(this);
        geometry.setHeight(2);
        break;
    case K::Icon:
        widget = MakeIcon(source, geometry, this);
        break;
    case K::Button:
    case K::DefaultButton:
    case K::CheckBox:
    case K::RadioButton:
        widget = MakeButton(source, this);
        break;
    case K::Edit:
        widget = MakeEdit(source, this);
        break;
    case K::GroupBox:
        widget = new QGroupBox(StripMnemonic(source.caption), this);
        break;
    case K::ListView:
        widget = new QTableWidget(this);
        break;
    case K::ComboBox:
        widget = MakeCombo(source, this);
        // The template height covers the dropped list, so the widget gets the closed height of 12
        // dialog units.
        geometry.setHeight(DialogUnitsToPixels({0, 0, 0, kComboHeight}).cy);
        break;
    }
    widget->setGeometry(geometry);
    return widget;
}

// Buttons report clicked, which fires on a user click or click() but not on setChecked. Edits
// report every text change, including ones made by the program. Combo boxes report only activated
// choices. A table reports row changes through its CUiListView. Only the first combo box or list
// view with a given id gets a wrapper. The connections use this window as context, so they end
// with it.
void CUiDialogWindow::Connect(const UiControlTemplate& source, QWidget* widget)
{
    int id = source.id;
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        connect(button, &QAbstractButton::clicked, this,
                [this, id] { m_owner.DispatchCommand(id); });
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        connect(edit, &QLineEdit::textChanged, this,
                [this, id] { m_owner.DispatchEditChange(id); });
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
    {
        connect(combo, &QComboBox::activated, this,
                [this, id] { m_owner.DispatchSelectionConfirmed(id); });
        if (!m_combos.count(id))
            m_combos[id] = std::make_unique<CUiComboBox>(*combo);
    }
    else if (auto* table = qobject_cast<QTableWidget*>(widget))
    {
        if (!m_lists.count(id))
            m_lists[id] = std::make_unique<CUiListView>(
                *table, [this, id] { m_owner.DispatchRowChanged(id); }, source.style);
    }
}

// The first control with the id in template order is returned; later controls with the same id are
// never found by this lookup.
QWidget* CUiDialogWindow::FindControl(int id) const
{
    for (const Control& control : m_controls)
    {
        if (control.source->id == id)
            return control.widget;
    }
    return nullptr;
}

const UiControlTemplate* CUiDialogWindow::FindControlTemplate(int id) const
{
    for (const Control& control : m_controls)
    {
        if (control.source->id == id)
            return control.source;
    }
    return nullptr;
}

// The walk climbs through parents, so an inner child, such as a combo box's line edit, maps to the
// control that holds it; outside this window the result is 0.
int CUiDialogWindow::GetControlId(const QWidget* widget) const
{
    for (; widget && widget != this; widget = widget->parentWidget())
    {
        for (const Control& control : m_controls)
        {
            if (control.widget == widget)
                return control.source->id;
        }
    }
    return 0;
}

CUiListView* CUiDialogWindow::FindListView(int id) const
{
    auto found = m_lists.find(id);
    return found == m_lists.end() ? nullptr : found->second.get();
}

CUiComboBox* CUiDialogWindow::FindComboBox(int id) const
{
    auto found = m_combos.find(id);
    return found == m_combos.end() ? nullptr : found->second.get();
}

CUiStaticLabel* CUiDialogWindow::FindStatic(int id) const
{
    for (const Control& control : m_controls)
    {
        if (control.source->id == id && control.source->kind == K::Static)
            return static_cast<CUiStaticLabel*>(control.widget);
    }
    return nullptr;
}

std::vector<CUiStaticLabel*> CUiDialogWindow::GetStatics() const
{
    std::vector<CUiStaticLabel*> statics;
    for (const Control& control : m_controls)
    {
        if (control.source->kind == K::Static)
            statics.push_back(static_cast<CUiStaticLabel*>(control.widget));
    }
    return statics;
}

// The group is taken from the last radio button with this id. The ids of all its members come back
// in template order, and the list is empty when the id is not a radio button.
std::vector<int> CUiDialogWindow::GetRadioGroup(int id) const
{
    QButtonGroup* group = nullptr;
    for (const Control& control : m_controls)
    {
        if (control.source->id == id && control.group)
            group = control.group;
    }
    std::vector<int> ids;
    for (const Control& control : m_controls)
    {
        if (group && control.group == group)
            ids.push_back(control.source->id);
    }
    return ids;
}

void CUiDialogWindow::SetRadioChecked(int id, bool checked)
{
    for (const Control& control : m_controls)
    {
        if (control.source->id != id || !control.group)
            continue;
        // An exclusive group refuses to clear its checked button.
        control.group->setExclusive(false);
        // setChecked emits no clicked signal, so no command handler runs; only the first radio
        // button with the id is changed.
        static_cast<QAbstractButton*>(control.widget)->setChecked(checked);
        control.group->setExclusive(true);
        return;
    }
}

// Order of choice: a focused link is clicked, then a focused, enabled push button of this dialog
// is clicked, then the first default button in the template. IDOK is dispatched only when the
// template has no default button at all.
void CUiDialogWindow::PressEnter()
{
    if (auto* link = qobject_cast<CUiStaticLabel*>(focusWidget()); link && link->IsLink())
    {
        link->Click();
        return;
    }
    auto* focused = qobject_cast<QPushButton*>(focusWidget());
    if (focused && focused->isEnabled() && GetControlId(focused))
    {
        focused->click();
        return;
    }
    for (const Control& control : m_controls)
    {
        if (control.source->kind != K::DefaultButton)
            continue;
        auto* button = static_cast<QPushButton*>(control.widget);
        if (button->isEnabled() && !button->isHidden())
            button->click();
        // A disabled or hidden default button still ends the search, so Enter then does nothing.
        return;
    }
    m_owner.DispatchCommand(IDOK);
}

// A disabled Cancel control blocks Escape; when the dialog has no Cancel control, IDCANCEL is
// still dispatched.
void CUiDialogWindow::PressEscape()
{
    QWidget* cancel = FindControl(IDCANCEL);
    if (cancel && !cancel->isEnabled())
        return;
    m_owner.DispatchCommand(IDCANCEL);
}

// Statics, lines, icons and group boxes never take the focus; other controls take it when enabled
// and not explicitly hidden.
bool CUiDialogWindow::IsTabStop(const Control& control) const
{
    switch (control.source->kind)
    {
    case K::Static:
    case K::HorizontalLine:
    case K::Icon:
    case K::GroupBox:
        return false;
    default:
        return control.widget->isEnabled() && !control.widget->isHidden();
    }
}

// With no control focused, focusIndex stays -1 and the search starts at index 0. Returns whether
// some control acted.
bool CUiDialogWindow::PressMnemonic(QChar letter)
{
    int count = static_cast<int>(m_controls.size());
    int focusIndex = -1;
    for (int i = 0; i < count; ++i)
    {
        if (m_controls[i].widget == focusWidget() ||
            m_controls[i].widget->isAncestorOf(focusWidget()))
            focusIndex = i;
    }
    // Search after the focused control first, then from the top, as Windows does.
    for (int step = 1; step <= count; ++step)
    {
        // The search starts after the focused control and wraps: with 5 controls and the focus at
        // index 3, it visits 4, 0, 1, 2 and 3.
        const Control& control = m_controls[(focusIndex + step + count) % count];
        if (GetMnemonic(control.source->caption) != letter.toUpper() ||
            control.widget->isHidden() || !control.widget->isEnabled())
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(control.widget))
        {
            // Check boxes and radio buttons take the focus as well as toggling; push buttons are
            // clicked and the focus stays where it was.
            if (control.source->kind != K::Button && control.source->kind != K::DefaultButton)
                FocusControl(button);
            button->click();
            return true;
        }
        // A label or group box moves the focus to the next control that takes it.
        int index = static_cast<int>(&control - m_controls.data());
        for (int next = index + 1; next < count; ++next)
        {
            if (IsTabStop(m_controls[next]))
            {
                FocusControl(m_controls[next].widget);
                return true;
            }
        }
        return false;
    }
    return false;
}

void CUiDialogWindow::FocusFirstControl()
{
    for (const Control& control : m_controls)
    {
        if (IsTabStop(control))
        {
            FocusControl(control.widget);
            return;
        }
    }
}

void CUiDialogWindow::FocusControl(QWidget* widget)
{
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->selectAll();
}

// The close box arrives here, and it goes through DispatchCommand so that a registered Cancel
// handler or OnCancel decides whether the dialog ends.
void CUiDialogWindow::reject()
{
    m_owner.DispatchCommand(IDCANCEL);
}

// The filter sees events for every object in the application; only widgets whose top-level window
// is this dialog are handled, so another dialog's keys are left alone.
bool CUiDialogWindow::IsOwnKeyEvent(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == this;
}

bool CUiDialogWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsOwnKeyEvent(watched))
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is ignored, so keypad Enter counts the same as Return.
    Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier)
    {
        PressEnter();
        return true;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier)
    {
        PressEscape();
        return true;
    }
    if (key->key() == Qt::Key_F1 && modifiers == Qt::NoModifier)
    {
        m_owner.DispatchCommand(IDHELP);
        return true;
    }
    bool letter = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_Z;
    // Keys such as a bare Alt lie outside the character range: only letters make a mnemonic.
    const QChar mnemonic = letter ? QChar(key->key()) : QChar();
    // Alt with any key code from Key_0 to Key_Z is consumed even when no control has that
    // mnemonic.
    if (letter && modifiers == Qt::AltModifier)
    {
        PressMnemonic(mnemonic);
        return true;
    }
    // A bare letter typed while a button has the focus acts as a mnemonic and is consumed only
    // when it matches; in an edit it stays ordinary text.
    if (letter && modifiers == Qt::NoModifier && qobject_cast<QAbstractButton*>(watched))
        return PressMnemonic(mnemonic);
    return QDialog::eventFilter(watched, event);
}
