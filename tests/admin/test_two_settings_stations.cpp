// Two stations with the settings window open on one database file, each
// deleting or taking the settings right from one of its last two holders:
// whatever the order of their steps, at least one account keeps the right,
// and the station whose step would have left none is told why.
#include "admin_support.h"

#include "core/RecordServices.h"
#include "support/StationClient.h"

#include <functional>
#include <utility>

namespace {

const QString kLastHolder = QStringLiteral(
    "Pengguna ini tidak dapat dihapus: harus tetap ada paling sedikit satu pengguna dengan hak Pengaturan");
const QString kLastRight = QStringLiteral(
    "Hak Pengaturan harus tetap dimiliki paling sedikit satu pengguna: tanpa hak itu tidak ada yang dapat membuka "
    "Pengaturan lagi");

// The second station: tests/admin/station/settings_station.cpp.
class Station : public StationClient {
public:
    explicit Station(const QString& database) : StationClient(QStringLiteral(SETTINGS_STATION), database) {}
};

}  // namespace

class SettingsStations : public AdminWindowTest {
protected:
    void SetUp() override {
        AdminWindowTest::SetUp();
        // This station's boxes: the delete's question runs what another
        // station does meanwhile, then is answered Yes.
        MessageBox::setHandler([this](const MessageBox::Shown& s) {
            if (s.buttons != MessageBox::Buttons::YesNo) {
                told << s.text;
                return MessageBox::Answer::Ok;
            }
            if (duringQuestion) std::exchange(duringQuestion, nullptr)();
            return MessageBox::Answer::Yes;
        });
    }
    // Budi and Cici hold the settings right, Ani does not; this station is
    // logged in as Budi with the settings window open.
    void startAccounts() {
        db().exec("DELETE FROM MasterUser");
        addAccount("Budi", "", {"Pengaturan"});
        addAccount("Cici", "", {"Pengaturan"});
        addAccount("Ani", "", {"Siswa"});
        logInAs("Budi");
        if (!settings) openSettings();
        settings->IsiLV1();
        told.clear();
    }
    // This station deletes the account `kode` with "Hapus" and answers Yes.
    void deleteHere(const QString& kode) {
        const int row = static_cast<int>(shownColumn(1).indexOf(kode));
        ASSERT_GE(row, 0) << qPrintable(kode);
        clickRow(row);
        click(settings, "CmdUserHapus");
    }
    // The accounts holding the settings right, as the program reads a flag.
    QStringList holders() const {
        QStringList out;
        const RecordSet rs = db().query("SELECT Kode, Pengaturan FROM MasterUser ORDER BY rowid");
        for (int i = 0; i < rs.count(); ++i)
            if (sqlBool(rs.rows[static_cast<size_t>(i)][1])) out << rs.text(i, 0);
        return out;
    }

    std::function<void()> duringQuestion;
    QStringList told;
};

// While this station's question is open, another connection to the file
// changes the other holder's row; Yes then deletes only when another holder
// remains, and the refusal leaves the line in the list.
TEST_F(SettingsStations, TheDeleteReadsTheOtherHoldersAgainInsideTheWrite) {
    auto other = Database::open(DatabasePath, {});
    ASSERT_TRUE(other);
    const struct {
        const char* what;
        const char* change;  // done by the other station on Budi's row
        bool deleted;        // whether Cici is deleted after it
    } cases[] = {
        {"the other holder deleted", "DELETE FROM MasterUser WHERE Kode = 'Budi'", false},
        {"the other holder's right taken", "UPDATE MasterUser SET Pengaturan = 0 WHERE Kode = 'Budi'", false},
        {"the right as a text other than 1", "UPDATE MasterUser SET Pengaturan = 'ya' WHERE Kode = 'Budi'", false},
        {"the right as a number other than 1", "UPDATE MasterUser SET Pengaturan = 0.5 WHERE Kode = 'Budi'", true},
        {"a third holder added", "INSERT INTO MasterUser (Kode, Nama, Pengaturan) VALUES ('Dodi', 'Dodi', 1)", true},
        {"the other holder renamed", "UPDATE MasterUser SET Nama = 'Pak Budi' WHERE Kode = 'Budi'", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAccounts();
        duringQuestion = [&] { ASSERT_TRUE(other->exec(QString::fromLatin1(c.change)).ok()); };
        deleteHere("Cici");
        EXPECT_FALSE(duringQuestion);  // the question was asked
        EXPECT_FALSE(holders().isEmpty());
        EXPECT_EQ(holders().contains("Cici"), !c.deleted);
        EXPECT_EQ(shownColumn(1).contains("Cici"), !c.deleted);
        EXPECT_EQ(told, c.deleted ? QStringList() : QStringList{kLastHolder});
        EXPECT_FALSE(db().inTransaction());
    }
}

// The same as two processes, in every order of their steps that matters:
// while this station deletes Cici, the other one deletes Budi (logged in as
// Cici) or takes Budi's right in the user dialog (logged in as Budi).
TEST_F(SettingsStations, TwoStationProcessesNeverLeaveTheSettingsWithoutAHolder) {
    Station b(DatabasePath);
    ASSERT_TRUE(b.started());
    const struct {
        const char* command;  // the other station's step
        const char* waiting;  // what it says while it waits: its question asked, its dialog filled
        const char* goOn;     // what lets it go on
        QString refusal;      // what it is told when its step would leave no holder
    } steps[] = {
        {"delete Cici Budi", "asked", "yes", kLastHolder},
        {"untick Budi Budi", "ready", "save", kLastRight},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.command);
        // The other station's whole step while this station's question is open.
        startAccounts();
        QStringList said;
        duringQuestion = [&] {
            b.send(s.command);
            said = b.until(s.waiting);
            b.send(s.goOn);
            said += b.until("done");
        };
        deleteHere("Cici");
        EXPECT_EQ(said, (QStringList{s.waiting, "done 1"}));
        EXPECT_EQ(told, QStringList{kLastHolder});
        EXPECT_EQ(holders(), QStringList{"Cici"});
        EXPECT_TRUE(shownColumn(1).contains("Cici"));

        // This station's whole delete while the other station waits.
        startAccounts();
        b.send(s.command);
        EXPECT_EQ(b.until(s.waiting), QStringList{s.waiting});
        deleteHere("Cici");
        EXPECT_TRUE(told.isEmpty()) << qPrintable(told.join('|'));
        b.send(s.goOn);
        EXPECT_EQ(b.until("done"), (QStringList{"message " + s.refusal, "done 0"}));
        EXPECT_EQ(holders(), QStringList{"Budi"});

        // Both go on at once: the two writes meet in the file in either
        // order, and exactly one of them is refused.
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            startAccounts();
            b.send(s.command);
            ASSERT_EQ(b.until(s.waiting), QStringList{s.waiting});
            duringQuestion = [&] { b.send(s.goOn); };
            deleteHere("Cici");
            const QStringList saidByB = b.until("done");
            EXPECT_EQ(holders().size(), 1);
            EXPECT_EQ(told.size() + saidByB.filter("message").size(), 1) << qPrintable(saidByB.join('|'));
        }
    }
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}

// The other station asks about "guru"; while its question is open this one
// deletes "guru" and adds an account, which takes guru's rowid. Yes then
// finds guru gone, as asked, and leaves the new account alone, whatever the
// last-holder rule says of it.
TEST_F(SettingsStations, YesAtAnotherStationNeverDeletesTheAccountThatTookTheAskedOnesPlace) {
    Station b(DatabasePath);
    ASSERT_TRUE(b.started());
    const struct {
        const char* what;
        QString kode;  // the account added in guru's place
        QStringList rights;
        const char* meanwhile;  // besides, on Budi's row
    } cases[] = {
        {"an account without the settings right", "kepala", {"Siswa"}, ""},
        {"the last holder of the settings right", "kepala", {"Pengaturan"},
         "UPDATE MasterUser SET Pengaturan = 0 WHERE Kode = 'Budi'"},
        {"the same code in other letters", "GURU", {"Siswa"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM MasterUser");
        addAccount("Budi", "", {"Pengaturan"});
        addAccount("guru", "", {"Siswa", "SiswaA"});
        const QString place = scalar("SELECT rowid FROM MasterUser WHERE Kode = 'guru'");
        b.send("delete Budi guru");
        ASSERT_EQ(b.until("asked"), QStringList{"asked"});
        ASSERT_TRUE(db().exec("DELETE FROM MasterUser WHERE Kode = 'guru'").ok());
        addAccount(c.kode, "", c.rights);
        if (*c.meanwhile) {
            ASSERT_TRUE(db().exec(QString::fromLatin1(c.meanwhile)).ok());
        }
        ASSERT_EQ(scalar("SELECT rowid FROM MasterUser WHERE Kode = ? COLLATE BINARY", {c.kode}), place);
        b.send("yes");
        // Gone as asked: the line leaves the list, and nothing is refused.
        EXPECT_EQ(b.until("done"), QStringList{"done 1"});
        EXPECT_EQ(column("SELECT Kode FROM MasterUser ORDER BY rowid"), (QStringList{"Budi", c.kode}));
    }
    EXPECT_EQ(scalar("PRAGMA integrity_check"), "ok");
}
