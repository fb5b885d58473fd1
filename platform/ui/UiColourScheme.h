#pragma once
// The colours of every window of the process: the desktop's, the style's own light colours or a
// dark scheme
// (for pictures of the dialogs and for checking that they stay readable on dark desktops).

enum class UiColourScheme
{
    System, // the desktop's
    Light,
    Dark,
};

void SetUiColourScheme(UiColourScheme scheme);
