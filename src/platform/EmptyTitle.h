#pragma once
// A window whose title is empty shows an empty title bar.
//
// Qt's X11 platform puts the application's name into the title a window
// manager reads (_NET_WM_NAME) whenever a window's own title is empty. For a
// window given to KeepEmptyTitle, the empty title is written to the window
// manager's properties (WM_NAME and _NET_WM_NAME) each time the window is
// made, shown, or given an empty title again; a title that is not empty is
// left to Qt. On other platforms (offscreen, Wayland) it does nothing.
class QWidget;

void KeepEmptyTitle(QWidget* window);
