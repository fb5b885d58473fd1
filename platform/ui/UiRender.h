#pragma once
// Pictures of dialogs for review and documentation.

class CUiDialog;

// A running dialog as it is now.
bool RenderDialogToPng(const CUiDialog& dialog, const char* pngPath);
// A dialog template of resources/ as built from its template, without its program's data.
bool RenderTemplateToPng(int templateId, const char* pngPath);
