#pragma once
// The small pieces every window of the families is built from, on top of
// core/WindowLook.h (places in twips, plain-text labels, colours): buttons
// and boxes with the system's names, text boxes that hold at most 250
// characters, and the GotFocus / Enter reactions.
#include <QColor>
#include <QString>
#include <QtCore/qnamespace.h>
#include <functional>

class CandyButton;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QWidget;

// The look a design gives one control: its font and its caption (text)
// colour, and a button's faces and caption under the mouse. An empty family
// keeps the window's font; an invalid colour keeps the control's own, so a
// look laid over another changes only what it sets.
struct ControlLook {
    QString font;        // "Arial"
    qreal points = 0;    // 10
    bool bold = false;
    QColor caption;      // a button's caption, a box's or a label's text
    QColor hover;        // a button's face under the mouse (ColorButtonHover)
    QColor down;         // a button's face while pressed (ColorButtonDown)
    QColor captionHover; // a button's caption under the mouse (CaptionHighLiteColor)
    QColor face;         // a button's resting face (ColorButtonUp), a box's background
    int style = -1;      // a button's drawing style; -1 keeps the button's
    bool empty() const {
        return font.isEmpty() && !caption.isValid() && !hover.isValid() && !down.isValid() &&
               !captionHover.isValid() && !face.isValid() && style < 0;
    }
    // The same look with the given colours (a colour number &H00BBGGRR, -1: unset).
    ControlLook withCaption(long long bgr) const;
    ControlLook withHover(long long bgr) const;
    ControlLook withDown(long long bgr) const;
    ControlLook withCaptionHover(long long bgr) const;
    ControlLook withFace(long long bgr) const;
    ControlLook withStyle(int buttonStyle) const;
};
ControlLook Look(const QString& font, qreal points, bool bold = false, const QColor& caption = QColor());

// The design's colour numbers (&H00BBGGRR) that the looks of several windows share.
namespace DesignColour {
constexpr long long kBlue = 15309136;       // RGB(80, 153, 233): a blue button's face, and faces pressed
constexpr long long kLightBlue = 16760976;  // RGB(144, 192, 255): a button's face under the mouse
constexpr long long kNavy = 8388608;        // RGB(0, 0, 128): captions
constexpr long long kWhite = 16777215;
}  // namespace DesignColour

namespace FormKit {

// The longest text a register column holds.
constexpr int kTextLimit = 250;

CandyButton* Button(QWidget* parent, const QString& name, const QString& caption);
// An editable combo box: any typed text, its list only offers values; only
// a pick from the list is a Click (QComboBox::activated). Its text, and a
// value picked from the list, show from their first character (BoxFill).
QComboBox* Combo(QWidget* parent, const QString& name, const QString& text = QString());
// A text box holding `text`, shown from its first character (BoxFill).
QLineEdit* TextBox(QWidget* parent, const QString& name, const QString& text = QString());

// A date picker (DTPicker) showing its date in `format` with a calendar
// popup. Its text and its calendar are in English (United States), whatever
// the desktop's language, as every date the program shows.
QDateEdit* DatePicker(QWidget* parent, const QString& name, const QString& format);
// Gives a date-time picker, and its calendar popup when it has one, the
// English (United States) names of months and days, and the calendar's weeks
// from Sunday.
void EnglishDates(QDateTimeEdit* picker);

// Calls `f` each time `w` takes the focus from another control or window
// (GotFocus); the focus handed back by a closing popup (dropdown list,
// context menu) does not count.
void OnFocusIn(QWidget* w, std::function<void()> f);
// Calls `f` each time the window `w` becomes the active window, or, inside
// the main window, the active child window (Form_Activate).
void OnActivate(QWidget* w, std::function<void()> f);
// Calls `f` on Enter or Return in `w` (KeyPress 13); the key goes no further.
void OnEnter(QWidget* w, std::function<void()> f);

// Moves a control to a top or a left given in twips, keeping the other axis.
void MoveTop(QWidget* w, int top);
void MoveLeft(QWidget* w, int left);

// Gives the control what the look sets; a CandyButton takes the colours as
// its caption and face colours, a box takes `face` as its background.
void ApplyLook(QWidget* w, const ControlLook& look);

// The frame of the families' dialogs (fixed single border): a title and a
// close box, never a minimise or maximise box, whatever the platform adds by
// default; the dialog fixes its own size.
Qt::WindowFlags FixedDialogFlags();

// The dialogs' look: BaseFormColor as background and as the face of the buttons.
void TakeBaseColor(QWidget* dialog);

// A register's add, edit or delete right at the moment of the act.
enum class Act { Add, Edit, Delete };
// True when the session holds the right of `area` ("Siswa": SiswaA, SiswaB,
// SiswaC) for `act`, read afresh from the account's row; otherwise says so
// (on `parent`) and answers false. A right taken away while a window is
// open, or a button reached though hidden, so does nothing.
bool StillGranted(const QString& area, Act act, QWidget* parent = nullptr);

}  // namespace FormKit
