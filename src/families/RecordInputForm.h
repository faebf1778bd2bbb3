#pragma once
// RecordInputForm: the add/edit dialog of one register row, built once and
// driven by a description of each member (table, key, fields with their
// columns, value lists, places and looks, required fields, field-changed
// hooks, code rule).
//
// The opener (the member's RecordListForm) creates it, shows exactly one of
// its save buttons ("Simpan" to add, CmdSimpanEdit to edit), fills the fields
// for an edit, and shows it window-modal to the main window; closing it lets
// the main window work again. The dialog knows no list: it reports a stored
// save by `saved` and its activation by `activated`, and its opener decides
// what they mean for the list.
//
// Variant A (students, holidays) checks the required boxes in order, writes
// the row, reports it and closes. Variant B (daily, monthly attendance) checks
// its required boxes, writes the row and then stays open, locked, until it is
// closed. In both, a refused write says why and leaves the dialog open with
// what was typed.
#include "families/CategoryTable.h"
#include "families/FormKit.h"

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class CandyButton;
class RecordInputForm;
class RecordSet;
class ValueListEditor;

enum class InputVariant { MasterData, Attendance };

enum class FieldKind {
    Text,      // a text box (at most 250 characters)
    Combo,     // an editable combo box offering a value list (at most 250)
    Memo,      // a multi-line text box without limit
    DateTime,  // a date-time picker (hidden carriers of a row's dates)
};

struct InputField {
    QString name;     // "TxtKode"
    QString column;   // the column it carries; empty: none
    FieldKind kind = FieldKind::Text;
    QString label;    // "LblKode"; empty: no label
    QString caption;  // "Kode/NISN"
    int left = 0, top = 0, width = 0, height = 0;  // twips
    int labelLeft = 240;
    bool hidden = false;
    // The value list a combo offers, refilled each time it takes the focus.
    std::optional<CategoryTable> values;
    QString valueButton;  // "CmdKelas": opens the value-list editor; empty: none
    bool valueButtonShown = true;
    int buttonLeft = 0, buttonTop = 0;
    // The box's and the label's look; empty: the dialog's font and colours.
    ControlLook look;
    ControlLook labelLook;
    // Runs after every change of the box's text or value (typing, a pick, a
    // fill by the opener): the holiday dialog rebuilds its code from the date.
    std::function<void(RecordInputForm&)> changed;
};

// The field <prefix><field> carrying the column <field>, labelled Lbl<field>,
// its box at the given place; a combo's value button is Cmd<field>.
InputField NamedField(const QString& field, const QString& caption, FieldKind kind, int left, int top, int width,
                      int height, const QString& prefix = QStringLiteral("Txt"));

// When a required box is checked.
enum class RequiredOn {
    Always,   // on adding and on saving an edit
    AddOnly,  // on adding only ("Update" checks nothing)
};

// A box that must not be empty on saving (its length is checked, untrimmed).
struct RequiredField {
    QString field;
    QString message;  // "Isikan Kode"
    RequiredOn on = RequiredOn::Always;
};

enum class CodeRule {
    None,              // typed, or made by the member's own hook
    PrefixAndCounter,  // "Auto" / "-": the stored prefix and four counter digits
    ManualRecordCode,  // AturFaktur: "PRE-" yyyyMMddHHmm "-" four counter digits
};

struct RecordInputDescription {
    InputVariant variant = InputVariant::MasterData;
    QString name;     // "AaSiswaInput"
    QString caption;  // "Siswa"
    int clientWidth = 0, clientHeight = 0;  // twips
    QString table;
    QString keyColumn;  // the key of the table ("Kode", "Faktur")
    QString codeField;  // the box holding the key ("TxtKode", "txtFaktur")
    std::vector<InputField> fields;  // the edit fills them in this order
    std::vector<RequiredField> required;  // in check order
    // The code box's first three characters go to this IniValueFile on every change.
    QString prefixFile;
    CodeRule codeRule = CodeRule::None;
    QString counterKey;  // the SequenceCounter of the code
    bool autoButtonsShown = false;  // "Auto" and "-" beside the code box
    int autoLeft = 0, autoTop = 0;  // twips, the "Auto" button; "-" right of it
    QString editorName;  // the value-list editor member: "AaSiswaKategori"
    // The buttons: CmdSimpan and CmdSimpanEdit on one place, then the close button.
    QString saveEditCaption = QStringLiteral("Simpan");
    QString closeName = QStringLiteral("CmdKeluar");
    QString closeCaption = QStringLiteral("Keluar");
    int buttonsTop = 0, saveLeft = 0, closeLeft = 0;  // twips
    int saveWidth = 1220, closeWidth = 1220, buttonHeight = 380;
    // The look of CmdSimpan, CmdSimpanEdit and the close button.
    ControlLook buttonLook;
};

class RecordInputForm : public QDialog {
    Q_OBJECT
public:
    explicit RecordInputForm(RecordInputDescription description, QWidget* parent = nullptr);
    ~RecordInputForm() override;

    const RecordInputDescription& description() const { return d_; }

    // The opener's steps.
    void setAddMode();
    void setEditMode(const QString& key);  // the key of the row being edited
    bool editMode() const;
    // The rights area of the opening list: a save checks its add or edit
    // right again at that moment. A dialog opened by no list checks none.
    void setRightsArea(const QString& area) { rightsArea_ = area; }
    // Puts each field's column of the row into the field; a Null leaves it.
    void fillFrom(const RecordSet& row);

    // A field and its text (a date-time field gives its value as text). A
    // text put into a text box or a combo shows from its first character
    // (BoxFill::Fill), whoever puts it: the opener's fill, a hook, "Auto".
    QWidget* field(const QString& name) const;
    QString text(const QString& name) const;
    void setText(const QString& name, const QString& text);
    void setDateTime(const QString& name, const QDateTime& value);

    // The procedures.
    void AturFaktur();  // a new ManualRecordCode into the code box
    void EnableIsian();   // the input boxes take typing again
    void DisableIsian();  // locks the boxes, their value buttons and "Simpan" (after a stored add)
    void Tampilkan(const QString& field);  // refills one combo from its value list

    ValueListEditor* editor() const;

signals:
    // A row was stored (added, or an edit saved): the write is in the file.
    void saved(bool edit);
    // The dialog became the active window (on opening, or back from its
    // value-list editor).
    void activated();

protected:
    bool event(QEvent* e) override;

    // The handlers.
    void CmdAutoPlus_Click();    // the next code of the member's counter, with its prefix
    void CmdAutoMin_Click();     // the code before it (the counter steps back)
    void CmdSimpan_Click();      // stores a new row
    void CmdSimpanEdit_Click();  // stores the changes to the row being edited
    void OpenValueList(CategoryTable table);

private:
    void build();
    void watchChanges(QWidget* box, const std::function<void(RecordInputForm&)>& hook);
    bool checkRequired(bool edit);
    void save(bool edit);
    void stepCode(bool up);
    QStringList columns() const;
    QVariantList values() const;
    const InputField* fieldDescription(const QString& name) const;

    RecordInputDescription d_;
    QString rightsArea_;
    CandyButton* cmdSimpan_ = nullptr;
    CandyButton* cmdSimpanEdit_ = nullptr;
    CandyButton* cmdClose_ = nullptr;
    std::vector<CandyButton*> valueButtons_;
    QPointer<ValueListEditor> editor_;
    QString editKey_;
};
