#include "families/FormKit.h"

#include "core/RecordServices.h"
#include "core/WindowLook.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>

ControlLook Look(const QString& font, qreal points, bool bold, const QColor& caption) {
    ControlLook look;
    look.font = font;
    look.points = points;
    look.bold = bold;
    look.caption = caption;
    return look;
}

namespace {
ControlLook with(ControlLook look, QColor ControlLook::*colour, long long bgr) {
    look.*colour = bgr < 0 ? QColor() : Units::bgr(bgr);
    return look;
}
}  // namespace

ControlLook ControlLook::withCaption(long long bgr) const { return with(*this, &ControlLook::caption, bgr); }
ControlLook ControlLook::withHover(long long bgr) const { return with(*this, &ControlLook::hover, bgr); }
ControlLook ControlLook::withDown(long long bgr) const { return with(*this, &ControlLook::down, bgr); }
ControlLook ControlLook::withCaptionHover(long long bgr) const { return with(*this, &ControlLook::captionHover, bgr); }
ControlLook ControlLook::withFace(long long bgr) const { return with(*this, &ControlLook::face, bgr); }
ControlLook ControlLook::withStyle(int buttonStyle) const {
    ControlLook look = *this;
    look.style = buttonStyle;
    return look;
}

namespace FormKit {
namespace {

// One filter object per watched widget; it lives as the widget's child.
class Reaction : public QObject {
public:
    Reaction(QWidget* w, QEvent::Type type, std::function<void()> f) : QObject(w), type_(type), f_(std::move(f)) {
        w->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != type_) return false;
        if (type_ == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            f_();
            return true;
        }
        // The focus coming back from a popup that closed (a dropdown list,
        // a context menu) never left the control: that is no GotFocus. Under
        // a window system a pick from the dropdown hands the focus back
        // before the picked item is set; a refill there would lose the pick.
        if (type_ == QEvent::FocusIn && static_cast<QFocusEvent*>(e)->reason() == Qt::PopupFocusReason)
            return false;
        f_();
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> f_;
};

// Form_Activate: the window's own activation when it stands alone, the
// sub-window's inside the main window's MDI area.
class Activation : public QObject {
public:
    Activation(QWidget* w, std::function<void()> f) : QObject(w), w_(w), f_(std::move(f)) {
        w->installEventFilter(this);
        follow();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate && w_->isWindow()) f_();
        else if (e->type() == QEvent::ParentChange) follow();
        return false;
    }

private:
    void follow() {
        disconnect(state_);
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w_->parentWidget()))
            state_ = connect(sub, &QMdiSubWindow::windowStateChanged, this,
                             [this](Qt::WindowStates before, Qt::WindowStates now) {
                                 if ((now & Qt::WindowActive) && !(before & Qt::WindowActive)) f_();
                             });
    }
    QWidget* w_;
    std::function<void()> f_;
    QMetaObject::Connection state_;
};

}  // namespace

CandyButton* Button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new CandyButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QComboBox* Combo(QWidget* parent, const QString& name, const QString& text) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setCompleter(nullptr);
    c->lineEdit()->setMaxLength(kTextLimit);
    // Leaving the box or pressing Enter on a typed text that matches an
    // entry would pick that entry: that is no Click.
    QObject::disconnect(c->lineEdit(), SIGNAL(editingFinished()), c, nullptr);
    QObject::disconnect(c->lineEdit(), SIGNAL(returnPressed()), c, nullptr);
    BoxFill::PicksShowTheirStart(c);
    BoxFill::Fill(c, text);
    return c;
}

QLineEdit* TextBox(QWidget* parent, const QString& name, const QString& text) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(kTextLimit);
    BoxFill::Fill(e, text);
    return e;
}

QDateEdit* DatePicker(QWidget* parent, const QString& name, const QString& format) {
    auto* p = new QDateEdit(parent);
    p->setObjectName(name);
    p->setDisplayFormat(format);
    p->setCalendarPopup(true);
    EnglishDates(p);
    return p;
}

void EnglishDates(QDateTimeEdit* picker) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    picker->setLocale(us);
    // The popup is a window of its own: it would take the process's locale,
    // not its picker's. A calendar takes the first day of its weeks from the
    // locale it was made under and keeps it when given another locale, so
    // the weeks start on the day English (United States) starts them: Sunday.
    if (picker->calendarPopup())
        if (QCalendarWidget* calendar = picker->calendarWidget()) {
            calendar->setLocale(us);
            calendar->setFirstDayOfWeek(us.firstDayOfWeek());
        }
}

void OnFocusIn(QWidget* w, std::function<void()> f) { new Reaction(w, QEvent::FocusIn, std::move(f)); }
void OnActivate(QWidget* w, std::function<void()> f) { new Activation(w, std::move(f)); }
void OnEnter(QWidget* w, std::function<void()> f) { new Reaction(w, QEvent::KeyPress, std::move(f)); }

void MoveTop(QWidget* w, int top) { w->move(w->x(), Units::px(top)); }
void MoveLeft(QWidget* w, int left) { w->move(Units::px(left), w->y()); }

void ApplyLook(QWidget* w, const ControlLook& look) {
    if (!w) return;
    if (!look.font.isEmpty()) w->setFont(DesignFont(look.font, look.points, look.bold));
    if (auto* b = qobject_cast<CandyButton*>(w)) {
        if (look.caption.isValid()) b->setCaptionColor(look.caption);
        if (look.face.isValid()) b->setColorButtonUp(look.face);
        if (look.hover.isValid()) b->setColorButtonHover(look.hover);
        if (look.down.isValid()) b->setColorButtonDown(look.down);
        if (look.captionHover.isValid()) b->setCaptionHighLiteColor(look.captionHover);
        if (look.style >= 0) b->setButtonStyle(look.style);
        return;
    }
    if (!look.caption.isValid() && !look.face.isValid()) return;
    QPalette p = w->palette();
    if (look.caption.isValid())
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, look.caption);
    if (look.face.isValid()) p.setColor(QPalette::Base, look.face);
    w->setPalette(p);
}

Qt::WindowFlags FixedDialogFlags() {
    return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

void TakeBaseColor(QWidget* dialog) {
    const QColor base = BaseColor();
    SetBackColor(dialog, base);
    for (CandyButton* b : dialog->findChildren<CandyButton*>()) b->setColorButtonUp(base);
}

bool StillGranted(const QString& area, Act act, QWidget* parent) {
    const AreaRights r = ReadAreaRights(area);
    const bool granted = act == Act::Add ? r.add : act == Act::Edit ? r.edit : r.remove;
    if (granted) return true;
    const QString caption = act == Act::Add    ? QStringLiteral("Tambah")
                            : act == Act::Edit ? QStringLiteral("Ubah")
                                               : QStringLiteral("Hapus");
    MessageBox::show(QStringLiteral("Anda tidak mempunyai hak akses %1 %2").arg(caption, area), MessageBox::Buttons::Ok,
                     MessageBox::Icon::Warning, QString(), MessageBox::Answer::Ok, parent);
    return false;
}

}  // namespace FormKit
