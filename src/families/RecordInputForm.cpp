/*
 * Builds and runs a data-entry dialog wholly from a RecordInputDescription. build creates one
 * widget per InputField, with its label and value button, then the code buttons and the save and
 * close buttons, all given object names so that field() finds them again. The opener picks add or
 * edit mode, which decides the visible save button and the key an update targets, and may fill the
 * boxes from a RecordSet. A save checks the rights area and the required fields, then passes
 * columns() and values(), both walked in field order, to RecordStore. When the write is stored it
 * emits saved, and the variant decides whether the dialog locks or closes. Code boxes are filled
 * from counter values, with a prefix kept in an ini value file.
 */
#include "families/RecordInputForm.h"

#include "core/Connection.h"
#include "core/Globals.h"
#include "core/RecordKeys.h"
#include "core/RecordServices.h"
#include "core/TextFiles.h"
#include "core/WindowLook.h"
#include "families/FormKit.h"
#include "families/RecordStore.h"
#include "families/ValueListEditor.h"
#include "platform/BoxFill.h"
#include "platform/CandyButton.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Vb.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

// With field "Kode" and the default prefix "Txt", the box is TxtKode carrying column Kode,
// labelled LblKode; a combo also gets the value button CmdKode.
InputField NamedField(const QString& field, const QString& caption, FieldKind kind, int left, int top, int width,
                      int height, const QString& prefix) {
    InputField f;
    f.name = prefix + field;
    f.column = field;
    f.kind = kind;
    f.label = QStringLiteral("Lbl") + field;
    f.caption = caption;
    f.left = left;
    f.top = top;
    f.width = width;
    f.height = height;
    if (kind == FieldKind::Combo) f.valueButton = QStringLiteral("Cmd") + field;
    return f;
}

RecordInputForm::RecordInputForm(RecordInputDescription description, QWidget* parent)
    : QDialog(parent), d_(std::move(description)) {
    setObjectName(d_.name);
    // Closing the dialog deletes it, so a pointer kept by the opener is dangling after close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(FormKit::FixedDialogFlags());
    // Load: caption, colours, then (variant A) the connection.
    setWindowTitle(d_.caption);
    build();
    FormKit::TakeBaseColor(this);
    // The value buttons keep their blue face; flat, lighter under the mouse.
    for (CandyButton* b : valueButtons_)
        FormKit::ApplyLook(b, ControlLook{}
                                  .withFace(DesignColour::kBlue)
                                  .withHover(DesignColour::kLightBlue)
                                  .withDown(DesignColour::kBlue)
                                  .withStyle(0));
    // Only variant A opens the connection when the dialog is built.
    if (d_.variant == InputVariant::MasterData) OpenConnection();
}

RecordInputForm::~RecordInputForm() {
    // Deletes the direct child widgets before QDialog's own teardown.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

void RecordInputForm::build() {
    // The description's sizes are in twips; Units::px converts them to pixels.
    setFixedSize(Units::px(d_.clientWidth), Units::px(d_.clientHeight));
    for (const InputField& f : d_.fields) {
        QWidget* box = nullptr;
        switch (f.kind) {
        case FieldKind::Text:
            box = FormKit::TextBox(this, f.name);
            break;
        case FieldKind::Combo: {
            QComboBox* combo = FormKit::Combo(this, f.name);
            // Only a combo with a value list refills itself from that list each time it takes the
            // focus.
            if (f.values) FormKit::OnFocusIn(combo, [this, name = f.name] { Tampilkan(name); });
            box = combo;
            break;
        }
        case FieldKind::Memo: {
            auto* memo = new QPlainTextEdit(this);
            memo->setObjectName(f.name);
            box = memo;
            break;
        }
        case FieldKind::DateTime: {
            auto* picker = new QDateTimeEdit(this);
            picker->setObjectName(f.name);
            picker->setDisplayFormat(QStringLiteral("dd-MMM-yyyy HH:mm:ss"));
            picker->setCalendarPopup(true);  // a date picker drops down its calendar
            FormKit::EnglishDates(picker);
            box = picker;
            break;
        }
        }
        PlaceTwips(box, f.left, f.top, f.width, f.height);
        FormKit::ApplyLook(box, f.look);
        if (!f.label.isEmpty()) {
            QLabel* label = PlainLabel(f.caption, this, f.label);
            // The label spans from labelLeft to 60 twips short of the box, never negative, and is
            // at least 300 twips high. With labelLeft 240 and box left 1800, its width is 1500
            // twips.
            PlaceTwips(label, f.labelLeft, f.top, std::max(0, f.left - f.labelLeft - 60), std::max(f.height, 300));
            FormKit::ApplyLook(label, f.labelLook);
            label->setHidden(f.hidden);
        }
        if (f.changed) watchChanges(box, f.changed);
        box->setHidden(f.hidden);
        if (!f.valueButton.isEmpty()) {
            CandyButton* b = FormKit::Button(this, f.valueButton, QString());
            PlaceTwips(b, f.buttonLeft, f.buttonTop, 260, 260);
            b->setHidden(!f.valueButtonShown);
            // The CategoryTable is copied into the handler, so the click does not depend on the
            // description entry.
            if (f.values) connect(b, &CandyButton::clicked, this, [this, t = *f.values] { OpenValueList(t); });
            // Collected for the shared button look and for DisableIsian.
            valueButtons_.push_back(b);
        }
    }

    // The code box's first three characters are kept in its IniValueFile.
    if (auto* code = qobject_cast<QLineEdit*>(field(d_.codeField)); code && !d_.prefixFile.isEmpty())
        connect(code, &QLineEdit::textChanged, this,
                [this](const QString& t) { WriteIniValue(d_.prefixFile, Vb::Left(t, 3)); });

    // PrefixAndCounter gets "Auto" and "-" to step the counter up and down; ManualRecordCode gets
    // "Auto" alone, wired to AturFaktur.
    if (d_.codeRule != CodeRule::None) {
        CandyButton* plus = FormKit::Button(this, QStringLiteral("CmdAutoPlus"), QStringLiteral("Auto"));
        PlaceTwips(plus, d_.autoLeft, d_.autoTop, 615, 300);
        plus->setHidden(!d_.autoButtonsShown);
        if (d_.codeRule == CodeRule::PrefixAndCounter) {
            CandyButton* minus = FormKit::Button(this, QStringLiteral("CmdAutoMin"), QStringLiteral("-"));
            // "-" sits 660 twips right of "Auto", which is 615 wide, leaving a 45-twip gap.
            PlaceTwips(minus, d_.autoLeft + 660, d_.autoTop, 300, 300);
            minus->setHidden(!d_.autoButtonsShown);
            connect(plus, &CandyButton::clicked, this, &RecordInputForm::CmdAutoPlus_Click);
            connect(minus, &CandyButton::clicked, this, &RecordInputForm::CmdAutoMin_Click);
        } else {
            connect(plus, &CandyButton::clicked, this, &RecordInputForm::AturFaktur);
        }
    }

    cmdSimpan_ = FormKit::Button(this, QStringLiteral("CmdSimpan"), QStringLiteral("Simpan"));
    cmdSimpanEdit_ = FormKit::Button(this, QStringLiteral("CmdSimpanEdit"), d_.saveEditCaption);
    cmdClose_ = FormKit::Button(this, d_.closeName, d_.closeCaption);
    // Both save buttons share one place; setAddMode or setEditMode shows exactly one of them.
    PlaceTwips(cmdSimpan_, d_.saveLeft, d_.buttonsTop, d_.saveWidth, d_.buttonHeight);
    PlaceTwips(cmdSimpanEdit_, d_.saveLeft, d_.buttonsTop, d_.saveWidth, d_.buttonHeight);
    PlaceTwips(cmdClose_, d_.closeLeft, d_.buttonsTop, d_.closeWidth, d_.buttonHeight);
    connect(cmdSimpan_, &CandyButton::clicked, this, &RecordInputForm::CmdSimpan_Click);
    connect(cmdSimpanEdit_, &CandyButton::clicked, this, &RecordInputForm::CmdSimpanEdit_Click);
    connect(cmdClose_, &CandyButton::clicked, this, &QDialog::close);
    for (CandyButton* b : {cmdSimpan_, cmdSimpanEdit_, cmdClose_}) FormKit::ApplyLook(b, d_.buttonLook);
}

void RecordInputForm::watchChanges(QWidget* box, const std::function<void(RecordInputForm&)>& hook) {
    auto run = [this, hook] { hook(*this); };
    // A combo reports typed and picked text through editTextChanged; any other widget type gets no
    // hook.
    if (auto* e = qobject_cast<QLineEdit*>(box)) connect(e, &QLineEdit::textChanged, this, run);
    else if (auto* c = qobject_cast<QComboBox*>(box)) connect(c, &QComboBox::editTextChanged, this, run);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(box)) connect(m, &QPlainTextEdit::textChanged, this, run);
    else if (auto* p = qobject_cast<QDateTimeEdit*>(box)) connect(p, &QDateTimeEdit::dateTimeChanged, this, run);
}

const InputField* RecordInputForm::fieldDescription(const QString& name) const {
    for (const InputField& f : d_.fields)
        if (f.name == name) return &f;
    // An unknown name gives nullptr, which Tampilkan treats as nothing to do.
    return nullptr;
}

QWidget* RecordInputForm::field(const QString& name) const {
    // An empty name gives nullptr without searching; the search covers direct children only.
    return name.isEmpty() ? nullptr : findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
}

QString RecordInputForm::text(const QString& name) const {
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return m->toPlainText();
    // A picker gives its value in sqlDateTime's text form; an unknown name gives empty text, so
    // checkRequired treats it as empty.
    if (auto* p = qobject_cast<QDateTimeEdit*>(w)) return sqlDateTime(p->dateTime());
    return {};
}

void RecordInputForm::setText(const QString& name, const QString& text) {
    QWidget* w = field(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) BoxFill::Fill(e, text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) BoxFill::Fill(c, text);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) m->setPlainText(text);
    else if (auto* p = qobject_cast<QDateTimeEdit*>(w)) {
        QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A stored date without time falls back to midnight; text that parses neither way leaves
        // the picker unchanged.
        if (!dt.isValid()) dt = QDateTime(QDate::fromString(text, QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (dt.isValid()) p->setDateTime(dt);
    }
}

void RecordInputForm::setDateTime(const QString& name, const QDateTime& value) {
    if (auto* p = qobject_cast<QDateTimeEdit*>(field(name))) p->setDateTime(value);
}

void RecordInputForm::setAddMode() {
    cmdSimpan_->show();
    cmdSimpanEdit_->hide();
    // Clearing the key keeps a later add from carrying the key of an earlier edit.
    editKey_.clear();
}

void RecordInputForm::setEditMode(const QString& key) {
    cmdSimpan_->hide();
    cmdSimpanEdit_->show();
    editKey_ = key;
}

// The mode is read from the SimpanEdit button's explicit hidden state, which holds even before the
// dialog is shown.
bool RecordInputForm::editMode() const { return !cmdSimpanEdit_->isHidden(); }

void RecordInputForm::fillFrom(const RecordSet& row) {
    // Only row 0 is used; a failed or empty query changes nothing.
    if (!row.ok || row.empty()) return;
    for (const InputField& f : d_.fields) {
        if (f.column.isEmpty()) continue;
        const QVariant v = row.value(0, f.column);
        // A Null keeps what the box already holds; fields without a column are skipped.
        if (!v.isNull()) setText(f.name, v.toString());
    }
}

void RecordInputForm::Tampilkan(const QString& name) {
    const InputField* f = fieldDescription(name);
    auto* combo = qobject_cast<QComboBox*>(field(name));
    if (!f || !f->values || !combo) return;
    // The current text is passed along so the refill can keep it.
    BoxFill::Refill(combo, CategoryValues(*f->values), combo->currentText());
}

void RecordInputForm::OpenValueList(CategoryTable table) {
    // The editor is made once; the QPointer turns null if it is deleted, and a new one is then
    // made.
    if (!editor_) editor_ = new ValueListEditor(d_.editorName, this);
    editor_->open(table);
}

ValueListEditor* RecordInputForm::editor() const { return editor_; }

void RecordInputForm::stepCode(bool up) {
    auto* code = qobject_cast<QLineEdit*>(field(d_.codeField));
    if (!code) return;
    // The code is the prefix stored in prefixFile joined with Vb::Last4Digits of the counter
    // value.
    const QString prefix = ReadIniValue(d_.prefixFile);
    const std::optional<QString> n = up ? NextCounterValue(d_.counterKey) : PreviousCounterValue(d_.counterKey);
    // No value means the counter could not be read: a message is shown and the code box stays as
    // it was.
    if (!n) {
        MessageBox::show(QStringLiteral("Kode otomatis tidak dapat dibuat: database tidak dapat diakses."),
                         MessageBox::Buttons::Ok, MessageBox::Icon::None, QString(), MessageBox::Answer::Ok, this);
        return;
    }
    BoxFill::Fill(code, prefix + Vb::Last4Digits(*n));
}

void RecordInputForm::CmdAutoPlus_Click() { stepCode(true); }
void RecordInputForm::CmdAutoMin_Click() { stepCode(false); }

void RecordInputForm::AturFaktur() {
    // The time is taken before the counter is stepped, and both go into ManualRecordCode.
    const QDateTime now = Clock::now();
    const std::optional<QString> n = NextCounterValue(d_.counterKey);
    if (!n) {
        MessageBox::show(QStringLiteral("Kode transaksi tidak dapat dibuat: database tidak dapat diakses."),
                         MessageBox::Buttons::Ok, MessageBox::Icon::None, QString(), MessageBox::Answer::Ok, this);
        return;
    }
    setText(d_.codeField, ManualRecordCode(now, *n));
}

bool RecordInputForm::checkRequired(bool edit) {
    for (const RequiredField& r : d_.required) {
        // AddOnly fields are skipped when an edit is saved.
        if (edit && r.on == RequiredOn::AddOnly) continue;
        // The text is not trimmed, so a box holding only spaces passes.
        if (!text(r.field).isEmpty()) continue;
        MessageBox::show(r.message, MessageBox::Buttons::Ok, MessageBox::Icon::None, QString(), MessageBox::Answer::Ok,
                         this);
        QWidget* w = field(r.field);
        // Focus moves only to a visible box; the first empty field stops the check.
        if (w && !w->isHidden()) w->setFocus();
        return false;
    }
    return true;
}

QStringList RecordInputForm::columns() const {
    QStringList c;
    for (const InputField& f : d_.fields)
        if (!f.column.isEmpty()) c << f.column;
    return c;
}

// Same order as columns(), since both skip fields without a column.
QVariantList RecordInputForm::values() const {
    QVariantList v;
    for (const InputField& f : d_.fields) {
        if (f.column.isEmpty()) continue;
        if (f.kind == FieldKind::DateTime) {
            auto* p = qobject_cast<QDateTimeEdit*>(field(f.name));
            // Date-time fields give a QDateTime rather than text; a missing picker gives a Null.
            v << (p ? QVariant(p->dateTime()) : QVariant());
        } else {
            v << text(f.name);
        }
    }
    return v;
}

void RecordInputForm::save(bool edit) {
    // The right is checked only when a rights area was set; a refusal ends the save before any
    // check or write.
    if (!rightsArea_.isNull() &&
        !FormKit::StillGranted(rightsArea_, edit ? FormKit::Act::Edit : FormKit::Act::Add, this))
        return;
    if (!checkRequired(edit)) return;
    const RecordStore::Outcome outcome =
        edit ? RecordStore::Update(d_.table, columns(), values(), d_.keyColumn, editKey_)
             : RecordStore::Insert(d_.table, columns(), values());
    if (outcome != RecordStore::Outcome::Stored) {
        // Refused: say why, and keep the dialog open with what was typed.
        MessageBox::show(RecordStore::OutcomeMessage(outcome), MessageBox::Buttons::Ok, MessageBox::Icon::None,
                         QString(), MessageBox::Answer::Ok, this);
        return;
    }
    // Attendance locks its boxes after a stored write and stays open.
    if (d_.variant == InputVariant::Attendance) DisableIsian();
    // Emitted before close(), so the receivers run while the dialog still exists; close() deletes
    // it.
    emit saved(edit);
    if (d_.variant == InputVariant::MasterData) close();
}

void RecordInputForm::CmdSimpan_Click() { save(false); }
void RecordInputForm::CmdSimpanEdit_Click() { save(true); }

void RecordInputForm::EnableIsian() {
    // Only the field widgets are enabled again; the Simpan button and the value buttons keep the
    // state DisableIsian gave them.
    for (const InputField& f : d_.fields)
        if (QWidget* w = field(f.name)) w->setEnabled(true);
}

void RecordInputForm::DisableIsian() {
    cmdSimpan_->setEnabled(false);
    for (const InputField& f : d_.fields)
        if (QWidget* w = field(f.name)) w->setEnabled(false);
    for (CandyButton* b : valueButtons_) b->setEnabled(false);
}

bool RecordInputForm::event(QEvent* e) {
    // Emitted before the base handling, on each activation, including the return from the
    // value-list editor.
    if (e->type() == QEvent::WindowActivate) emit activated();
    return QDialog::event(e);
}
