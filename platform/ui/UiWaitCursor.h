#pragma once
// Shows the wait cursor for its lifetime.

class CUiWaitCursor
{
public:
    CUiWaitCursor();
    ~CUiWaitCursor();
    CUiWaitCursor(const CUiWaitCursor&) = delete;
    CUiWaitCursor& operator=(const CUiWaitCursor&) = delete;

    // How many wait cursors are shown now (tests).
    static int GetDepth();
};
