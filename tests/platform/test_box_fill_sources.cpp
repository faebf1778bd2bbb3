// Every window puts a value into a text box or an editable combo's text the
// one way, BoxFill: written straight with setText (or a combo's setEditText,
// setCurrentText, an entry made current, a line edit made with its text) the
// box keeps its cursor after the value, and a value wider than the box shows
// its end. The sources
// are read as a reviewer reads them: a write of a text to a name the file
// (or a header of the program it includes) declares as a QLineEdit or a
// QComboBox is a box filled another way.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <functional>

namespace {

const QString kSources = QStringLiteral(TANDARA_SOURCE_DIR);
// The one place that writes a box's text.
const QString kTheOnePlace = QStringLiteral("platform/BoxFill.cpp");

// The code of a source: comments say what the code does; only the code counts.
QString code(QString text) {
    static const QRegularExpression comment(QStringLiteral(R"(//[^\n]*)"));
    return text.replace(comment, QString());
}

QString read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? code(QString::fromUtf8(f.readAll())) : QString();
}

// The names a source declares as text boxes or combos: members, variables,
// parameters and functions of type QLineEdit* or QComboBox*, and the `auto`
// names made, cast or found as one. A combo's own box is always a box, and
// so is a widget cast or found as one on the spot (receiver() names it by
// its type).
struct Names {
    QSet<QString> boxes{QStringLiteral("lineEdit"), QStringLiteral("QLineEdit"), QStringLiteral("QComboBox")};
    QSet<QString> combos{QStringLiteral("QComboBox")};
    void unite(const Names& other) {
        boxes.unite(other.boxes);
        combos.unite(other.combos);
    }
};

Names namesIn(const QString& text) {
    Names names;
    auto add = [&](const QString& name, const QString& type) {
        names.boxes.insert(name);
        if (type.contains(QStringLiteral("Combo"))) names.combos.insert(name);
    };
    static const QRegularExpression declared(QStringLiteral(R"(\b(QLineEdit|QComboBox)\s*\*\s*(?:const\s+)?(\w+))"));
    for (auto it = declared.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m.captured(2), m.captured(1));
    }
    static const QRegularExpression made(QStringLiteral(
        R"(\bauto\s*\*?\s*(\w+)\s*=\s*(?:new\s+(QLineEdit|QComboBox)\b|FormKit::(TextBox|Combo)\b|)"
        R"(qobject_cast<\s*(QLineEdit|QComboBox)\s*\*\s*>|[^;]*findChild<\s*(QLineEdit|QComboBox)\s*\*\s*>))"));
    for (auto it = made.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        add(m.captured(1), m.captured(2) + m.captured(3) + m.captured(4) + m.captured(5));
    }
    return names;
}

// The name a call is made on: `c.nama->setText(` gives "nama",
// `sheet_->TxtKode(card)->setText(` gives "TxtKode", `boxes[i]->setText(` "boxes";
// a widget cast or found on the spot gives its type:
// `w->findChild<QLineEdit*>("TxtNama")->setText(` gives "QLineEdit".
QString receiver(const QString& text, qsizetype end) {
    qsizetype i = end;
    auto skipBlanks = [&] {
        while (i > 0 && text.at(i - 1).isSpace()) --i;
    };
    skipBlanks();
    while (i > 0 && (text.at(i - 1) == QLatin1Char(')') || text.at(i - 1) == QLatin1Char(']'))) {
        const QChar close = text.at(i - 1);
        const QChar open = close == QLatin1Char(')') ? QLatin1Char('(') : QLatin1Char('[');
        int depth = 0;
        do {
            --i;
            if (text.at(i) == close) ++depth;
            else if (text.at(i) == open) --depth;
        } while (i > 0 && depth > 0);
        skipBlanks();
    }
    if (i > 0 && text.at(i - 1) == QLatin1Char('>')) {
        static const QRegularExpression cast(QStringLiteral(R"(<\s*(\w+)\s*\*\s*>$)"));
        const QRegularExpressionMatch m = cast.match(text.left(i));
        return m.hasMatch() ? m.captured(1) : QString();
    }
    qsizetype start = i;
    while (start > 0 && (text.at(start - 1).isLetterOrNumber() || text.at(start - 1) == QLatin1Char('_'))) --start;
    return text.mid(start, i - start);
}

int lineOf(const QString& text, qsizetype at) { return static_cast<int>(text.left(at).count(QLatin1Char('\n'))) + 1; }

// The code of a header of the program a source includes ("students/CardStore.h").
using Header = std::function<QString(const QString& include)>;
QString programHeader(const QString& include) { return read(kSources + QLatin1Char('/') + include); }

// The writes of a box's text in the code of one source file, as "file:line: what".
QStringList directWrites(const QString& relative, const QString& text, const Header& header = programHeader) {
    Names names = namesIn(text);
    static const QRegularExpression include(QStringLiteral(R"re(#include\s+"([^"]+\.h)")re"));
    for (auto it = include.globalMatch(text); it.hasNext();) names.unite(namesIn(header(it.next().captured(1))));

    QStringList found;
    auto report = [&](qsizetype at, const QString& what) {
        found << QStringLiteral("%1:%2: %3").arg(relative).arg(lineOf(text, at)).arg(what);
    };
    // A combo's text is only ever a box's text.
    static const QRegularExpression comboText(QStringLiteral(R"((?:->|\.)\s*(setEditText|setCurrentText)\s*\()"));
    for (auto it = comboText.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        report(m.capturedStart(), m.captured(1));
    }
    static const QRegularExpression write(QStringLiteral(R"((?:->|\.)\s*(setText|insert)\s*\()"));
    for (auto it = write.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString on = receiver(text, m.capturedStart());
        if (names.boxes.contains(on)) report(m.capturedStart(), on + QStringLiteral(" ") + m.captured(1));
    }
    // An entry of an editable combo's list made current writes its text into
    // the box; no entry (-1) empties it.
    static const QRegularExpression current(QStringLiteral(R"((?:->|\.)\s*setCurrentIndex\s*\(\s*(?!-1\s*\)))"));
    for (auto it = current.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QString on = receiver(text, m.capturedStart());
        if (names.combos.contains(on)) report(m.capturedStart(), on + QStringLiteral(" setCurrentIndex"));
    }
    static const QRegularExpression madeWithText(QStringLiteral(R"(new\s+QLineEdit\s*\(\s*[^,()]*(?:\([^()]*\))?[^,()]*,)"));
    for (auto it = madeWithText.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        report(m.capturedStart(), QStringLiteral("a QLineEdit made with its text"));
    }
    return found;
}

QStringList sources() {
    QStringList out;
    for (QDirIterator it(kSources, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString relative = it.next().mid(kSources.size() + 1);
        if (relative != kTheOnePlace) out << relative;
    }
    out.sort();
    return out;
}

}  // namespace

// The check finds each way a box's text is written straight: on a box the
// source declares, one a header it includes declares (as most windows
// declare their boxes), one cast or found as a box, and a combo's text set
// by name; it passes a fill through BoxFill, a label's caption, a list's
// insert, a combo emptied and a tab bar's current tab.
TEST(FilledBoxSources, TheCheckFindsABoxWrittenStraight) {
    const QString source = QStringLiteral(R"probe(
        #include "students/ProbeSheet.h"
        QLineEdit* TxtLokasi = nullptr;
        QLabel* TxtJudul = nullptr;
        struct Card { QLineEdit* nama = nullptr; };
        QLineEdit* TxtKode(int card) const;
        void f(Card& c, QComboBox* combo, QStringList& list, QWidget* w) {
            auto* e = FormKit::TextBox(this, "TxtCari");
            TxtLokasi->setText(DatabasePath);
            c.nama->setText(s->nama);
            sheet_->TxtKode(card)->setText(code);
            combo->lineEdit()->setText(text);
            combo->setEditText(text);
            e->insert(text);
            auto* made = new QLineEdit(text, parent);
            BoxFill::Fill(TxtLokasi, DatabasePath);  // TxtLokasi->setText(x) in a comment
            TxtJudul->setText(title);
            list.insert(0, text);
            auto* plain = new QLineEdit(parent);
            combo->setCurrentIndex(combo->count() - 1);
            combo->setCurrentIndex(-1);
            tabs->setCurrentIndex(1);
            TxtNamaProbe->setText(s->nama);
            combo->setCurrentText(text);
            auto* found = w->findChild<QLineEdit*>("TxtNama");
            found->setText(name);
            auto* cast = qobject_cast<QComboBox*>(w);
            cast->setCurrentIndex(2);
            w->findChild<QLineEdit*>("TxtKelas")->setText(kelas);
            qobject_cast<QComboBox *>(w)->setCurrentIndex(1);
            w->findChild<QLabel*>("Label1")->setText(caption);
        }
    )probe");
    // The header the probe includes, as a window's header declares its boxes.
    const Header header = [](const QString& include) {
        return include == QLatin1String("students/ProbeSheet.h")
                   ? QStringLiteral("class ProbeSheet { QLineEdit* TxtNamaProbe = nullptr; };")
                   : QString();
    };
    const QString relative = QStringLiteral("students/Probe.cpp");
    const QStringList found = directWrites(relative, code(source), header);
    EXPECT_EQ(found, (QStringList{relative + ":13: setEditText", relative + ":24: setCurrentText",
                                  relative + ":9: TxtLokasi setText", relative + ":10: nama setText",
                                  relative + ":11: TxtKode setText", relative + ":12: lineEdit setText",
                                  relative + ":14: e insert", relative + ":23: TxtNamaProbe setText",
                                  relative + ":26: found setText", relative + ":29: QLineEdit setText",
                                  relative + ":20: combo setCurrentIndex", relative + ":28: cast setCurrentIndex",
                                  relative + ":30: QComboBox setCurrentIndex",
                                  relative + ":15: a QLineEdit made with its text"}));

    // The same check as it reads the real sources: the boxes a window's own
    // header declares come from the program's header, read from the sources.
    const QString window = QStringLiteral(R"probe(
        #include "admin/AaUserInput.h"
        void AaUserInput::probe(const QString& code) {
            TxtKode->setText(code);
        }
    )probe");
    EXPECT_EQ(directWrites(QStringLiteral("admin/Probe.cpp"), code(window)),
              QStringList{QStringLiteral("admin/Probe.cpp:4: TxtKode setText")});
}

TEST(FilledBoxSources, EveryWindowFillsItsBoxesThroughBoxFill) {
    const QStringList files = sources();
    ASSERT_GT(files.size(), 50) << "the sources are not at " << kSources.toStdString();
    QStringList found;
    for (const QString& relative : files) found << directWrites(relative, read(kSources + QLatin1Char('/') + relative));
    EXPECT_TRUE(found.isEmpty()) << "a box filled without BoxFill shows the end of a long value:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}
