#pragma once
// The focus when an owned window goes away. A window manager gives the focus
// back to the owner of a dialog, an editor, a picker or a message box when it
// closes; without one (a kiosk station) nobody does, and the keys typed next
// reach no window. These hand it back themselves.
class QWidget;

// Watches an owned window: hidden while it has the focus, with no other
// window taking it, it activates its owner (or, when the owner is hidden as
// well, the nearest shown window that owns it). Set once on the owned window;
// setting it again changes nothing.
void ReturnFocusToOwner(QWidget* owned);

// After a modal window shown over `window` has closed: activates `window` (or
// the nearest shown window that owns it) once events are processed, unless
// another window has become active meanwhile.
void ActivateAfterModal(QWidget* window);
