/*
 * Saves PNG pictures of dialogs. A running dialog is grabbed as it is now. A template is built
 * into a temporary window that is shown off screen just long enough to grab it.
 */
#include "platform/ui/UiRender.h"

#include "platform/ui/UiDialog.h"
#include "platform/ui/UiDialogWindow.h"
#include "platform/ui/UiResourceTables.h"

#include <QPixmap>

bool RenderDialogToPng(const CUiDialog& dialog, const char* pngPath)
{
    CUiDialogWindow* window = dialog.GetWindow();
    // Gives false when the dialog has no window yet or the file cannot be saved.
    return window && window->grab().save(QString::fromUtf8(pngPath), "PNG");
}

bool RenderTemplateToPng(int templateId, const char* pngPath)
{
    const UiDialogTemplate* dialogTemplate = FindUiDialogTemplate(templateId);
    if (!dialogTemplate)
        return false;
    CUiDialog owner(*dialogTemplate);
    CUiDialogWindow window(owner, *dialogTemplate, nullptr);
    // With WA_DontShowOnScreen the window is laid out and painted for the grab but never appears.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    bool saved = window.grab().save(QString::fromUtf8(pngPath), "PNG");
    window.hide();
    return saved;
}
